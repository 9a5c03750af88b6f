#pragma once
// Tab and Shift+Tab in the program's dialogs stop at every control that takes the focus by Tab,
// buttons included, whatever the desktop says. A desktop may ask for Tab to go through text fields
// and lists only; the toolkit then skips every control that takes the focus by Tab alone, such as
// the tool-bar buttons (Accepta, Cancel·la, the panel's commands), which a click does not focus so
// that a field keeps the keyboard while a command is clicked. Every modal dialog gets it through
// plat::execModal, a window that is no modal dialog where it is made (Completa); a dialog that
// orders its stops itself answers focusNextPrevChild with Pasar.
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
// For the window's life: the buttons of its tool bars become Tab stops, and Tab and Shift+Tab
// there stop at every Tab stop, as Pasar does, whatever the desktop says. A control that takes Tab
// itself (a grid moving between its cells, a text that takes tabs) still does; where it gives Tab
// on, the window's stops are the same.
void Completa(QWidget* ventana);

}  // namespace tabulacion
