#pragma once
// The help service: every "help on entry" of a field and every help button opens the help window
// through here, on a page of the help folder and a window size. Page names are resolved without
// regard to case, since the forms spell them both "ajuda12.rvf" and "Ajuda55.rvf".
//
// Tests install an observer that sees each request (page and size) and decides whether the window
// is shown; without one, the window is shown modally when the page exists.
#include <QSize>
#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace ayuda {

struct TPeticionAyuda {
    QString Fichero;  // the page's name as the caller gives it
    int Alto = 0;
    int Ancho = 0;
    bool Existe = false;  // the page is in the help folder (in some spelling)
    bool Junto = false;   // shown beside a field, without modality (the help on entering it)
};

// The page name of a field's help number: "ajuda" + number + ".rvf".
QString FicheroAyudaCampo(int numero);
// Height and width of the help window of a field's help number; an invalid size for a number that
// has no entry in the table.
QSize TamanyoAyudaCampo(int numero);
// The page's path in the help folder, in the spelling found on disk.
QString RutaAyuda(const QString& fichero);

// Shows the page in a help window of that size when the page exists; true when it was shown.
// `conPropietario`: the help buttons give the window the application's active window as owner,
// caption "Ajuda" and the accept caption "&Accepta"; help on entry opens it without owner.
// Failures of the help window are ignored.
bool MostrarAyuda(const QString& fichero, int alto, int ancho, bool conPropietario = false);
// The help on entering a field: the page beside the field, in a window that leaves the keyboard
// to the field and closes with its button, with Escape or when the field is left.
bool MostrarAyudaJunto(QWidget* campo, const QString& fichero, int alto, int ancho);
// Help on entry: the page of the field's help number at the size of the table, beside the field;
// nothing for 0.
bool MostrarAyudaCampo(int numero, QWidget* campo);

// A control's help number: its "Ayuda" property (the control tables set it), 0 when it has none.
int NumeroAyuda(const QObject* control);
void SetNumeroAyuda(QObject* control, int numero);

// Test hook: sees every request; its answer says whether the window is shown (only when the page exists).
using ObservadorAyuda = std::function<bool(const TPeticionAyuda&)>;
void SetObservadorAyuda(ObservadorAyuda observador);

}  // namespace ayuda
