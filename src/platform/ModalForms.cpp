/*
 * Runs modal dialogs and file choosers, each with a process-wide hook that can drive or replace
 * it, and puts activation and focus back afterwards. A dialog hook works on the real dialog from
 * inside its event loop, whereas a chooser hook answers in place of the window. ActivationKeeper
 * takes its record when built and acts on it when destroyed, so it has to be created just before
 * exec() and live until that returns.
 */
#include "platform/ModalForms.h"

#include "platform/UTabulacion.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace plat {
namespace {
ModalHook& modalHook() {
    static ModalHook h;
    return h;
}
ChooserHook& chooserHook() {
    static ChooserHook h;
    return h;
}
}  // namespace

ActivationKeeper::ActivationKeeper() : previous_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {
    if (!previous_) return;
    // findChildren leaves out the widget it is called on, so a window that is itself an MDI area
    // is added by hand.
    QList<QMdiArea*> areas = previous_->findChildren<QMdiArea*>();
    if (auto* propia = qobject_cast<QMdiArea*>(previous_.data())) areas.prepend(propia);
    for (QMdiArea* area : areas) {
        QMdiSubWindow* activa = area->activeSubWindow();
        if (!activa) continue;
        // The first area with an active child sets child_, and a later area replaces it only if
        // its active child holds the focus. With areas A and B and the focus in B's child, A's
        // child is taken first and then gives way to B's.
        if (!child_ || (focus_ && activa->isAncestorOf(focus_))) child_ = activa;
        for (QMdiSubWindow* w : area->subWindowList()) children_ << w;
    }
    // Focus in a dock beside the child makes this false, and the destructor then moves no focus.
    focusInChild_ = child_ && (!focus_ || child_->isAncestorOf(focus_));
}

// The recorded widgets may have been deleted or hidden while the modal window was up; the
// QPointers are then null, and a child that has left its area or is hidden is passed over.
ActivationKeeper::~ActivationKeeper() {
    if (child_ && child_->mdiArea() && child_->isVisible()) {
        QMdiArea* area = child_->mdiArea();
        QMdiSubWindow* ahora = area->activeSubWindow();
        // An active child missing from the recorded list was opened meanwhile, so neither the
        // front nor the focus is touched. No active child at all counts as nothing new.
        const bool habia = !ahora || children_.contains(QPointer<QMdiSubWindow>(ahora));
        if (habia) {
            if (ahora != child_) area->setActiveSubWindow(child_);
            // The field only when the window's focus left the child (a field the child moved the
            // focus to meanwhile stays). Also while the window is not active yet: the field is then
            // the one it focuses once it is.
            QWidget* actual = previous_ ? previous_->focusWidget() : nullptr;
            const bool perdido = !actual || !child_->isAncestorOf(actual) || !actual->isEnabled();
            QWidget* foco = focus_;
            // A recorded field that fails any of these tests is replaced by the child window
            // itself as the target of the focus.
            const bool usable = foco && child_->isAncestorOf(foco) && foco->isVisible() && foco->isEnabled() &&
                                foco->focusPolicy() != Qt::NoFocus;
            if (focusInChild_ && perdido)
                (usable ? foco : static_cast<QWidget*>(child_))->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    // Once the modal window is gone (the platform may still count it as the active one until then).
    QTimer::singleShot(0, [previo = previous_] {
        // Runs when the keeper no longer exists, hence the captured copy of the QPointer instead
        // of the member.
        if (!previo || !previo->isVisible() || !previo->isEnabled()) return;
        QWidget* activa = QApplication::activeWindow();
        // Another visible active window keeps the activation; one already hidden does not count.
        if (!activa || !activa->isVisible()) previo->activateWindow();
    });
}

void setModalHook(ModalHook hook) { modalHook() = std::move(hook); }
bool hasModalHook() { return static_cast<bool>(modalHook()); }

int execModal(QDialog* dialog) {
    if (!dialog) return QDialog::Rejected;
    tabulacion::Completa(dialog);
    if (modalHook()) {
        ModalHook hook = modalHook();  // the hook may replace itself while it runs
        QPointer<QDialog> guard(dialog);
        // Queued before exec(), so it fires once the dialog's own loop turns. With the dialog as
        // context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, dialog, [hook, guard]() {
            if (!guard) return;
            hook(guard.data());
            // The hook may have closed or deleted the dialog. One left open would keep exec()
            // waiting for a user.
            if (guard && guard->isVisible()) guard->reject();
        });
    }
    ActivationKeeper keeper;
    return dialog->exec();
}

void setChooserHook(ChooserHook hook) { chooserHook() = std::move(hook); }

// The hook's text is returned as it is, so an empty answer reads as a cancelled chooser.
static QString choose(ChooserKind kind, QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    if (chooserHook()) return chooserHook()(ChooserRequest{kind, caption, dir, filter});
    switch (kind) {
    case ChooserKind::OpenFile: return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    case ChooserKind::SaveFile: return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    case ChooserKind::Folder: return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
    return {};
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    return choose(ChooserKind::OpenFile, parent, caption, dir, filter);
}
QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    if (chooserHook()) {
        const QString r = chooserHook()(ChooserRequest{ChooserKind::OpenFile, caption, dir, filter});
        // "a\nb\n" gives two paths; an empty answer gives an empty list, the same as cancelling.
        return r.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    return choose(ChooserKind::SaveFile, parent, caption, dir, filter);
}
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) {
    return choose(ChooserKind::Folder, parent, caption, dir, {});
}

}  // namespace plat
