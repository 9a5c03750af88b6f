/*
 * Checks small services of the platform layer: text to and from code page 1252, paths below the
 * program folder, message boxes, modal dialogs and exceptions thrown in event handlers. Calls that
 * would wait for a user are given a helper first: MessageRecorder takes the boxes and hands out
 * queued answers, and ModalDriver runs a queued step on the dialog that execModal shows. The
 * helper has to exist, with its answers or steps queued, before the call under test. What was
 * shown or typed is checked once that call returns.
 */
#include "TestSupport.h"
#include "platform/Application.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace testing_support;

TEST(CodePage, HighRangeAndLatin1) {
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("€"), QByteArray("\x80", 1)},
        {QStringLiteral("·"), QByteArray("\xB7", 1)},
        {QStringLiteral("Sol·licitud"), QByteArray("Sol\xB7licitud")},
        {QStringLiteral("‘’“”–—…"), QByteArray("\x91\x92\x93\x94\x96\x97\x85")},
        {QStringLiteral("ŒœŠšŽžŸƒ"), QByteArray("\x8C\x9C\x8A\x9A\x8E\x9E\x9F\x83")},
        {QStringLiteral("àèéíòóúç"), QByteArray("\xE0\xE8\xE9\xED\xF2\xF3\xFA\xE7")},
        // The five unassigned bytes stand for the control characters of their value, both ways.
        {QStringLiteral("\u0081\u008D\u008F\u0090\u009D"), QByteArray("\x81\x8D\x8F\x90\x9D")},
    };
    // Both directions are checked, so these pairs have to be exact inverses; text that turns into
    // '?' cannot be among them and is tested below in one direction only.
    for (const auto& c : cases) {
        EXPECT_EQ(plat::toCp1252(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(plat::fromCp1252(c.bytes), c.text) << c.text.toStdString();
    }
    // Outside the code page, one '?' per character (also for a surrogate pair).
    EXPECT_EQ(plat::toCp1252(QStringLiteral("a€ł😀b")), QByteArray("a\x80??b"));
    // A control character whose byte the code page gives to another character has no form either.
    EXPECT_EQ(plat::toCp1252(QStringLiteral("\u0080\u009F")), QByteArray("??"));
}

TEST(ProgramFolder, CaseInsensitiveLookupBelowTheFolder) {
    TempProgramFolder folder;
    folder.write(QStringLiteral("Llistats/cnae.bd"), "x");
    folder.write(QStringLiteral("Ajuda/ajuda12.rvf"), "y");
    EXPECT_EQ(plat::programFolder(), folder.path());
    EXPECT_EQ(plat::programPath(QStringLiteral("llistats\\cnae.bd")), folder.file(QStringLiteral("Llistats/cnae.bd")));
    EXPECT_EQ(plat::programPath(QStringLiteral("AJUDA/Ajuda12.RVF")), folder.file(QStringLiteral("Ajuda/ajuda12.rvf")));
    // A name that does not exist keeps the spelling given, below the spelling found on disk.
    EXPECT_EQ(plat::programPath(QStringLiteral("llistats/nou/a.bd")), folder.file(QStringLiteral("Llistats/nou/a.bd")));
    // The trailing slash survives the lookup, and a name with a character outside ASCII is matched
    // without regard to case as well.
    EXPECT_EQ(plat::programPath(QStringLiteral("sol·licituds/")), folder.file(QStringLiteral("Sol·licituds/")));
}

TEST(MessageBoxes, RecorderSeesTextsAndAnswersInOrder) {
    MessageRecorder rec;
    // Answers are used up in the order queued: No goes to the question, which returns false for
    // it, and Ok to the information box.
    rec.answer(plat::MsgResult::No);
    rec.answer(plat::MsgResult::Ok);
    EXPECT_FALSE(plat::question(QStringLiteral("Desitja sortir?"), QStringLiteral("Confirmació")));
    plat::information(QStringLiteral("Fet."));
    ASSERT_EQ(rec.shown().size(), 2u);
    EXPECT_EQ(rec.shown()[0].text, QStringLiteral("Desitja sortir?"));
    EXPECT_EQ(rec.shown()[0].caption, QStringLiteral("Confirmació"));
    EXPECT_EQ(rec.shown()[0].buttons, plat::MsgButtons::YesNo);
    // The information box was given no caption, so it takes the application's title.
    EXPECT_EQ(rec.shown()[1].caption, plat::applicationTitle());
}

TEST(ModalForms, HookReceivesTheShownDialog) {
    ModalDriver driver;
    QDialog dlg;
    auto* edit = new QLineEdit(&dlg);
    auto* ok = new QPushButton(QStringLiteral("D'acord"), &dlg);
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(edit);
    lay->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    // The step is queued first because execModal blocks until the dialog closes; the click on the
    // button accepts the dialog and so ends that call.
    driver.then([&](QDialog* d) {
        EXPECT_EQ(d, &dlg);
        EXPECT_TRUE(d->isVisible());
        QTest::keyClicks(edit, QStringLiteral("hola"));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Accepted);
    EXPECT_EQ(edit->text(), QStringLiteral("hola"));
    EXPECT_EQ(driver.count(), 1);
}

TEST(ModalForms, DialogLeftOpenByTheHookIsRejected) {
    ModalDriver driver;
    QDialog dlg;
    // The step closes nothing, so execModal can only return because the dialog is rejected once
    // the step is over.
    driver.then([](QDialog*) {});
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Rejected);
}

namespace {
// Throws for QEvent::User only; other events go to QObject as usual.
class Thrower : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("No s'ha pogut llegir el fitxer.");
        return QObject::event(e);
    }
};
}  // namespace

TEST(Application, ExceptionInAHandlerBecomesAnErrorBox) {
    MessageRecorder rec(true);
    Thrower t;
    QEvent ev(QEvent::User);
    // sendEvent passes through the application's notify, where the exception can be caught;
    // calling t.event directly would let it out into the test.
    QCoreApplication::sendEvent(&t, &ev);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Error);
    EXPECT_EQ(rec.shown()[0].text, QStringLiteral("No s'ha pogut llegir el fitxer."));
}
