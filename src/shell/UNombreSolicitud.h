#pragma once
// The rule for the characters of an application's name, shared by the new-application, rename and
// name dialogs: the name is also a file and a folder name.
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QToolBar;
class QWidget;

// Drops the nine characters a file name cannot hold (" * / : < > ? \ |) from every edit of the
// user's, typed or pasted; keeps the accept action enabled exactly while the field has text, and
// lets Enter in the field run it then.
void AplicarReglaNombre(QLineEdit* campo, QAction* aceptar);
bool CaracterProhibidoEnNombre(QChar c);
// Shown when a name cannot be an application's name (see NombreSolicitudValido).
QString MensajeNombreNoValido();

// The dialogs' name field: no border, its maximum length, the caption's buddy.
QLineEdit* CrearCampoNombre(QWidget* dialogo, const QString& nombreObjeto, int longitud, QLabel* etiqueta);
// The dialogs' tool bar with the accept action `Accepta` and the cancel action `cancelar2`.
// Its buttons are Tab stops; the dialogs' focusNextPrevChild answers with tabulacion::Pasar.
QToolBar* CrearBarraNombre(QWidget* dialogo, const QString& textoAceptar, const QString& textoCancelar, QAction*& accepta,
                           QAction*& cancelar2);
