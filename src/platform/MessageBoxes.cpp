/*
 * Puts a message to the user either through an installed responder or through a modal QMessageBox,
 * and gives the answer as a MsgResult in both cases. The short forms at the end all go through
 * showMessage. It settles caption, default button and Escape answer before it looks for a
 * responder, so a test sees the values the window would use. The responder is one value for the
 * whole process, held without a lock, and has to be set before the box is asked for.
 */
#include "platform/MessageBoxes.h"

#include "platform/ModalForms.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>

namespace plat {
namespace {
// Returned by reference so that the setter can write into it. It is built on first use and stays
// empty until a responder is set.
MsgResponder& responder() {
    static MsgResponder r;
    return r;
}
QMessageBox::StandardButton BotonEstandar(MsgResult r) {
    switch (r) {
    case MsgResult::Ok: return QMessageBox::Ok;
    case MsgResult::Cancel: return QMessageBox::Cancel;
    case MsgResult::Yes: return QMessageBox::Yes;
    case MsgResult::No: return QMessageBox::No;
    }
    // Reached only by a value outside the enumerators.
    return QMessageBox::Ok;
}
}  // namespace

// An empty function takes the responder away, and real windows are shown again.
void setMessageResponder(MsgResponder r) { responder() = std::move(r); }
bool hasMessageResponder() { return static_cast<bool>(responder()); }

QString applicationTitle() {
    QString t = QApplication::applicationDisplayName();
    return t.isEmpty() ? QApplication::applicationName() : t;
}

// Each answer has to be a button the box really has: showMessage gives it to setEscapeButton,
// which ignores a button that is not in the box.
MsgResult escapeAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel: return MsgResult::Cancel;
    }
    return MsgResult::Ok;
}

MsgResult showMessage(MsgKind kind, MsgButtons buttons, const QString& text, const QString& caption, QWidget* parent,
                      std::optional<MsgResult> defaultButton) {
    const QString cap = caption.isEmpty() ? applicationTitle() : caption;
    const bool siNo = buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel;
    const bool cancelar = buttons == MsgButtons::OkCancel || buttons == MsgButtons::YesNoCancel;
    MsgResult defecto = siNo ? MsgResult::Yes : MsgResult::Ok;
    // A default the box has no button for is dropped without notice: No is kept for a YesNo box,
    // but Cancel there leaves Yes as the default.
    if (defaultButton) {
        const MsgResult d = *defaultButton;
        if ((siNo && (d == MsgResult::Yes || d == MsgResult::No)) || (!siNo && d == MsgResult::Ok) ||
            (cancelar && d == MsgResult::Cancel))
            defecto = d;
    }
    const MsgResult escape = escapeAnswer(buttons);
    // Answers before any widget is made; the parent is not part of the request.
    if (responder()) return responder()(MsgRequest{kind, buttons, text, cap, defecto, escape});

    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case MsgKind::Information: icon = QMessageBox::Information; break;
    case MsgKind::Question: icon = QMessageBox::Question; break;
    case MsgKind::Warning: icon = QMessageBox::Warning; break;
    case MsgKind::Error: icon = QMessageBox::Critical; break;
    }
    QMessageBox::StandardButtons std = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::Ok: std = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: std = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: std = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: std = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    // Without a parent the box attaches to the active window; when there is none either, it stands
    // alone.
    QMessageBox box(icon, cap, text, std, parent ? parent : QApplication::activeWindow());
    box.setEscapeButton(BotonEstandar(escape));
    // button() gives null for a button the box lacks, so these conditions have to follow the sets
    // chosen in the switch above.
    if (buttons == MsgButtons::Ok) box.button(QMessageBox::Ok)->setText(QStringLiteral("D'acord"));
    if (buttons == MsgButtons::OkCancel) {
        box.button(QMessageBox::Ok)->setText(QStringLiteral("D'acord"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel·la"));
    }
    if (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Sí"));
        box.button(QMessageBox::No)->setText(QStringLiteral("No"));
        if (buttons == MsgButtons::YesNoCancel) box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel·la"));
    }
    box.setDefaultButton(BotonEstandar(defecto));
    // Has to exist before exec(), while the active window and focus are still those the user
    // worked in. Declared after the box, it is also destroyed before it.
    ActivationKeeper keeper;
    const int r = box.exec();
    switch (r) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default: return MsgResult::Ok;
    }
}

void information(const QString& text, const QString& caption, QWidget* parent) {
    showMessage(MsgKind::Information, MsgButtons::Ok, text, caption, parent);
}
// Enter gives true here, since Yes is the default; Escape gives false.
bool question(const QString& text, const QString& caption, QWidget* parent) {
    return showMessage(MsgKind::Question, MsgButtons::YesNo, text, caption, parent) == MsgResult::Yes;
}
// Enter and Escape both end in No, the first through the default passed here and the second
// through escapeAnswer, so true takes a deliberate Yes.
bool confirmDeletion(const QString& text, MsgKind kind, QWidget* parent) {
    return showMessage(kind, MsgButtons::YesNo, text, {}, parent, MsgResult::No) == MsgResult::Yes;
}
void error(const QString& text, const QString& caption, QWidget* parent) {
    showMessage(MsgKind::Error, MsgButtons::Ok, text, caption, parent);
}
void warning(const QString& text, const QString& caption, QWidget* parent) {
    showMessage(MsgKind::Warning, MsgButtons::Ok, text, caption, parent);
}

}  // namespace plat
