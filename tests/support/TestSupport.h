#pragma once
// Test harness: a temporary program folder, and recorders that answer message boxes, modal dialogs
// and file choosers in order. A box or dialog that a test did not expect fails the test.
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "EsperaGtest.h"

#include <QDialog>
#include <QGuiApplication>
#include <QList>
#include <QStyleHints>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

// A fresh program folder with the system's folders, made the program folder for the test's lifetime.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const;                         // with a trailing '/'
    QString file(const QString& relative) const;  // path() + relative
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;
    // Copies a shipped file of the build's program folder (build/bin) into this one. The
    // configuration and the first-run marker come as shipped instead: once the program has run in
    // build/bin (make run) they are the user's there.
    void copyFromBuild(const QString& relative) const;

private:
    QTemporaryDir dir_;
};

// Records every message box and answers them from a queue (Ok / Yes by default when the queue is
// empty and the recorder was told to accept any). Without answers queued, a box fails the test.
class MessageRecorder {
public:
    explicit MessageRecorder(bool allowUnexpected = false);
    ~MessageRecorder();
    void answer(plat::MsgResult r);  // queue one answer
    void answerEscape();             // queue Escape: the answer the box gives to Escape or its close
    const std::vector<plat::MsgRequest>& shown() const { return shown_; }
    QStringList texts() const;
    void clear() { shown_.clear(); }

private:
    std::vector<plat::MsgRequest> shown_;
    std::deque<std::optional<plat::MsgResult>> answers_;  // nullopt: Escape
    bool allowUnexpected_;
};

// Answers modal dialogs in order: each handler receives the dialog once it is on screen.
// A dialog shown when no handler is left fails the test and is rejected.
class ModalDriver {
public:
    ModalDriver();
    ~ModalDriver();
    void then(std::function<void(QDialog*)> handler);
    int count() const { return shownCount_; }

private:
    std::deque<std::function<void(QDialog*)>> handlers_;
    int shownCount_ = 0;
};

// Answers file and folder choosers in order.
class ChooserDriver {
public:
    ChooserDriver();
    ~ChooserDriver();
    void then(const QString& answer);
    const std::vector<plat::ChooserRequest>& requests() const { return requests_; }

private:
    std::deque<QString> answers_;
    std::vector<plat::ChooserRequest> requests_;
};

// Boxes, dialogs and choosers that no recorder expects fail the test instead of blocking it.
void installDefaultResponders();
void installDefaultMessageResponder();
void installDefaultModalHook();
void installDefaultChooserHook();

// For as long as it lives, the desktop asks Tab to go through text fields and lists only (as some
// desktops' keyboard settings do): the toolkit then skips every control that takes the focus by
// Tab alone.
struct TabSoloEnTextos {
    TabSoloEnTextos() { QGuiApplication::styleHints()->setTabFocusBehavior(Qt::TabFocusTextControls); }
    ~TabSoloEnTextos() { QGuiApplication::styleHints()->setTabFocusBehavior(Qt::TabFocusAllControls); }
    TabSoloEnTextos(const TabSoloEnTextos&) = delete;
    TabSoloEnTextos& operator=(const TabSoloEnTextos&) = delete;
};

// The controls Tab stops at, from the window's focus widget on, until it comes back to it (at most
// 60): the first is the one that had the keyboard.
QList<QWidget*> CicloTab(QWidget* ventana);
// The enabled buttons the user sees in the window, tool-bar buttons included (of a group of radio
// buttons the checked one only, as Tab reaches a group there and the arrow keys choose).
QList<QWidget*> BotonesHabilitados(QWidget* ventana);
// The window's first field in its tab order: the first control Tab can stop at that is no button,
// or the first button of a window that has no field.
QWidget* PrimerCampo(QWidget* ventana);

}  // namespace testing_support
