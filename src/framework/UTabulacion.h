#pragma once
// Tab and Shift+Tab in the program's dialogs stop at every control that takes the focus by Tab,
// buttons included, whatever the desktop says. A desktop may ask for Tab to go through text fields
// and lists only; the toolkit then skips every control that takes the focus by Tab alone, such as
// the tool-bar buttons (Accepta, Cancel·la, the panel's commands), which a click does not focus so
// that a field keeps the keyboard while a command is clicked. A dialog's focusNextPrevChild answers
// with Pasar, and its tool bars' buttons are made Tab stops with BotonesEnTabulacion.
class QToolBar;
class QWidget;

namespace tabulacion {

// Whether Tab stops at the control in its window: it takes the focus by Tab, is shown and enabled,
// and passes the focus to no other control.
bool Parada(const QWidget* w);
// The control that Tab (siguiente) or Shift+Tab moves to from the window's focus widget, in the
// window's tab order; nullptr when there is none.
QWidget* Siguiente(QWidget* ventana, bool siguiente);
// Moves the focus there, as Tab or Shift+Tab does; true when a control took it.
bool Pasar(QWidget* ventana, bool siguiente);
// The first Tab stop of the window's tab order, or nullptr.
QWidget* Primera(QWidget* ventana);
// The buttons of the tool bar's actions become Tab stops that a click does not focus.
void BotonesEnTabulacion(QToolBar* barra);

}  // namespace tabulacion
