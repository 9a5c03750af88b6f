// After a message box or a modal dialog the child window the user was working in is the active one
// again, even when the platform handed the activation elsewhere meanwhile: a main window that lost
// its focus field (it was disabled during a wait) gives the focus, once active again, to the first
// field of its tab chain, and the child holding that field would come to the front.
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;

TEST(ActivacionModal, TheChildTheUserWorkedInIsActiveAgainAfterABoxOrADialog) {
    struct Caso {
        const char* que;
        // Shows the modal window; `mientras` runs while it is up, then it is closed.
        std::function<void(const std::function<void()>& mientras)> mostrar;
    };
    const Caso casos[] = {
        {"message box",
         [](const std::function<void()>& mientras) {
             plat::setMessageResponder({});
             QTimer::singleShot(0, [mientras] {
                 auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                 if (!caja) return;  // the box stays: the test times out
                 mientras();
                 QTest::keyClick(caja, Qt::Key_Return);
             });
             plat::information(QStringLiteral("Sol·licitud enviada amb èxit, ara pot imprimir la sol·licitud."));
             installDefaultMessageResponder();
         }},
        {"modal dialog",
         [](const std::function<void()>& mientras) {
             QDialog d;
             plat::setModalHook([mientras](QDialog* dd) {
                 mientras();
                 dd->accept();
             });
             plat::execModal(&d);
             installDefaultModalHook();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        QMdiArea area;
        area.resize(800, 600);
        QLineEdit* campos[2];
        QMdiSubWindow* hijos[2];
        for (int i = 0; i < 2; ++i) {
            auto* w = new QWidget;
            campos[i] = new QLineEdit(w);
            hijos[i] = area.addSubWindow(w);
            hijos[i]->show();
        }
        area.show();
        QApplication::setActiveWindow(&area);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        area.setActiveSubWindow(hijos[1]);
        campos[1]->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(area.activeSubWindow(), hijos[1]);

        c.mostrar([&] {
            // What a wait that disables the window does to its focus field.
            area.setEnabled(false);
            area.setEnabled(true);
        });
        ZTRY_VERIFY(QApplication::activeWindow() == &area);
        QApplication::processEvents();
        EXPECT_EQ(area.activeSubWindow(), hijos[1]);
        EXPECT_TRUE(campos[1]->hasFocus());
    }
}
