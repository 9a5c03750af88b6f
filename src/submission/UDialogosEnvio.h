#pragma once
// What the submission's dialogs share: a rich-text view of paragraphs, the action bars at its foot,
// and the help viewer the shell registers (the submission does not reach the framework's).
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QBoxLayout;
class QTextBrowser;
class QWidget;

namespace envio_dialogos {

// Paragraphs into the view: each one a block with that alignment, bold in Arial for headings.
void Parrafos(QTextBrowser* vista, const QStringList& parrafos, bool justificados, bool titulo);
// A rich-text view named `nombre` in a lowered panel appended to the layout; the view is announced
// by the dialog's title.
QTextBrowser* Vista(QWidget* dueno, QBoxLayout* columna, const QString& nombre, int alto = 0);
// An action shown on a tool bar of its own, appended to the layout.
QAction* Accion(QWidget* dueno, QBoxLayout* fila, const QString& nombre, const QString& caption, int icono);

}  // namespace envio_dialogos

// The help viewer of the program: page, height and width; false when the page is not there.
using TMostrarAyudaEnvio = std::function<bool(const QString& fichero, int alto, int ancho)>;
void SetAyudaEnvio(TMostrarAyudaEnvio ayuda);
bool MostrarAyudaEnvio(const QString& fichero, int alto, int ancho);
