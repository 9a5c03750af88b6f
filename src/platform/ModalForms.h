#pragma once
// Every modal dialog of the system is shown through execModal, and every file or folder chooser
// through the choosers below, so that tests can drive them.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QDialog;
class QMdiSubWindow;

namespace plat {

// For the life of a modal window: when it closes, the window that was active before gets the
// activation back if no other took it. Without a window manager that does it (a bare X server, some
// remote desktops) no window would be active, the keyboard would reach nothing and the field left
// behind would keep its focus colour until the user clicked the window.
// Inside that window the MDI child the user worked in (the one the command acts on) is made active
// again, with its focus field when it can still take the focus: a window that lost its focus field
// meanwhile (disabled during a wait, a field locked) would otherwise give the focus to the first
// field of its tab chain once active again, and bring that field's child to the front. A child
// opened while the modal window was up keeps the front.
class ActivationKeeper {
public:
    ActivationKeeper();
    ~ActivationKeeper();
    ActivationKeeper(const ActivationKeeper&) = delete;
    ActivationKeeper& operator=(const ActivationKeeper&) = delete;

private:
    QPointer<QWidget> previous_;
    QPointer<QMdiSubWindow> child_;
    QPointer<QWidget> focus_;
    bool focusInChild_ = false;                // the focus was in that child (or nowhere), not in a dock beside it
    QList<QPointer<QMdiSubWindow>> children_;  // the children there were when it opened
};

// Shows the dialog modally and returns its result (QDialog::Accepted / Rejected or done()'s code).
// With a hook installed, the dialog is shown for real and the hook is called once it is on screen,
// inside the dialog's own event loop; a dialog the hook leaves open is rejected. Tab there stops at
// every control Tab can reach, buttons included, whatever the desktop says (tabulacion::Completa).
int execModal(QDialog* dialog);

using ModalHook = std::function<void(QDialog*)>;
void setModalHook(ModalHook hook);
bool hasModalHook();

// File and folder choosers. An empty result means the user cancelled.
enum class ChooserKind { OpenFile, SaveFile, Folder };
struct ChooserRequest {
    ChooserKind kind;
    QString caption;
    QString directory;
    QString filter;
};
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
// Several existing files (an import). A chooser hook answers them as one text, one path per line,
// in a request of kind OpenFile.
QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir);

using ChooserHook = std::function<QString(const ChooserRequest&)>;
void setChooserHook(ChooserHook hook);

}  // namespace plat
