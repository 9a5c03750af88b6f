// The real question box with three answers, without a responder: its buttons as the user reads
// them, and what Escape and the box's own close answer.
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;

TEST(CajaTresRespuestas, ButtonsAndTheAnswerOfEscapeAndOfTheClose) {
    // The responder outlives this test, so it is emptied here and the default one is set again on
    // the last line. The checks in between are EXPECT, which record a failure without leaving the
    // test early.
    plat::setMessageResponder({});
    struct Caso {
        const char* como;
        std::function<void(QMessageBox*)> cerrar;
        plat::MsgResult esperada;
    };
    const Caso casos[] = {
        {"Escape", [](QMessageBox* c) { QTest::keyClick(c, Qt::Key_Escape); }, plat::MsgResult::Cancel},
        {"its close", [](QMessageBox* c) { c->close(); }, plat::MsgResult::Cancel},
        {"Enter", [](QMessageBox* c) { QTest::keyClick(c, Qt::Key_Return); }, plat::MsgResult::Yes},
        {"No", [](QMessageBox* c) { c->button(QMessageBox::No)->click(); }, plat::MsgResult::No},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        QStringList botones;
        QString texto;
        // Queued before showMessage, which returns only once the box is closed: the timer fires
        // inside the box's own event loop, when the box is already the active modal widget. The
        // locals captured by reference are still alive then.
        QTimer::singleShot(0, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja) return;  // the expectations below fail
            texto = caja->text();
            for (QAbstractButton* b : caja->buttons()) botones << b->text();
            c.cerrar(caja);
        });
        const plat::MsgResult r = plat::showMessage(plat::MsgKind::Information, plat::MsgButtons::YesNoCancel,
                                                    QStringLiteral("Desitja guardar les dades de A?"));
        EXPECT_EQ(texto, QStringLiteral("Desitja guardar les dades de A?"));
        // The order of the buttons depends on the desktop's style, so they are sorted before the
        // comparison; the expected list is written in sorted order.
        botones.sort();
        EXPECT_EQ(botones, (QStringList{QStringLiteral("Cancel·la"), QStringLiteral("No"), QStringLiteral("Sí")}));
        EXPECT_EQ(r, c.esperada);
    }
    installDefaultMessageResponder();
}
