#pragma once
// Every message box of the system goes through here, so that tests can see and answer each one.
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace plat {

enum class MsgKind { Information, Question, Warning, Error };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MsgRequest {
    MsgKind kind;
    MsgButtons buttons;
    QString text;
    QString caption;
    MsgResult defaultButton = MsgResult::Ok;  // the button Enter presses
    MsgResult escapeButton = MsgResult::Ok;   // the answer of Escape and of the box's own close
};

// What Escape and the box's close button answer: Cancel where the box has one, No for Yes/No
// boxes, Ok for information boxes.
MsgResult escapeAnswer(MsgButtons buttons);

// Shows a box and returns the button pressed (Escape and the close button: escapeAnswer). Enter
// presses the default button: the first one (Ok, Yes) unless one of the box's buttons is given.
MsgResult showMessage(MsgKind kind, MsgButtons buttons, const QString& text, const QString& caption = {},
                      QWidget* parent = nullptr, std::optional<MsgResult> defaultButton = std::nullopt);

// The usual forms. An empty caption means the application's title.
void information(const QString& text, const QString& caption = {}, QWidget* parent = nullptr);
bool question(const QString& text, const QString& caption = {}, QWidget* parent = nullptr);  // true on Yes
// A question whose Yes deletes or overwrites the user's data: No is the default button, so that
// Enter keeps the data. True on Yes.
bool confirmDeletion(const QString& text, MsgKind kind = MsgKind::Question, QWidget* parent = nullptr);
void error(const QString& text, const QString& caption = {}, QWidget* parent = nullptr);
void warning(const QString& text, const QString& caption = {}, QWidget* parent = nullptr);

// Test hook: when set, no window is shown; the responder sees the request and gives the answer.
using MsgResponder = std::function<MsgResult(const MsgRequest&)>;
void setMessageResponder(MsgResponder responder);
bool hasMessageResponder();

// The caption used when a box is given none.
QString applicationTitle();

}  // namespace plat
