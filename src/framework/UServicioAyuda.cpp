/*
 * Turns help requests into windows that show a page of the help folder. A field's number becomes a
 * page name and a size, then takes the same route as a named page shown beside a field; modal
 * windows have a route of their own. Both routes look for the file first, then ask the shared
 * observer, and only then open a window, so the observer also sees requests for absent pages.
 */
#include "framework/UServicioAyuda.h"

#include "common/UConstantes.h"
#include "framework/UAyuda00.h"
#include "platform/ModalForms.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QVariant>
#include <exception>

namespace ayuda {
namespace {

ObservadorAyuda& observador() {
    static ObservadorAyuda o;
    return o;
}

struct TFilaTamanyo {
    int desde, hasta, alto, ancho;
};

// Window sizes of the field help pages by help number.
// clang-format off
constexpr TFilaTamanyo kTamanyos[] = {
    {11, 14, 205, 328}, {18, 19, 205, 328}, {21, 21, 205, 328}, {24, 25, 205, 328}, {27, 30, 205, 328},
    {51, 52, 205, 328}, {54, 54, 205, 328}, {60, 61, 205, 328},
    {15, 15, 260, 328}, {23, 23, 260, 328}, {33, 34, 260, 328},
    {16, 16, 250, 450}, {20, 20, 250, 450},
    {17, 17, 300, 450}, {26, 26, 300, 450}, {80, 88, 300, 450}, {94, 115, 300, 450}, {117, 118, 300, 450},
    {22, 22, 300, 500},
    {40, 44, 700, 800},
};
// clang-format on

}  // namespace

QString FicheroAyudaCampo(int numero) { return QStringLiteral("ajuda%1.rvf").arg(numero); }

// The first row whose inclusive range holds the number wins: 16 passes over 15 to 15, matches 16
// to 16 and gives 450 wide by 250 high. QSize takes the width first, the reverse of the table's
// order.
QSize TamanyoAyudaCampo(int numero) {
    for (const TFilaTamanyo& f : kTamanyos)
        if (numero >= f.desde && numero <= f.hasta) return QSize(f.ancho, f.alto);
    // A default QSize is -1 by -1 and so invalid, which MostrarAyudaCampo tests for before falling
    // back to 350 by 200.
    return {};
}

QString RutaAyuda(const QString& fichero) { return plat::programPath(constantes::CarpetaAyuda() + fichero); }

int NumeroAyuda(const QObject* control) { return control ? control->property("Ayuda").toInt() : 0; }

void SetNumeroAyuda(QObject* control, int numero) {
    if (control) control->setProperty("Ayuda", numero);
}

bool MostrarAyuda(const QString& fichero, int alto, int ancho, bool conPropietario) {
    TPeticionAyuda peticion{fichero, alto, ancho, QFileInfo(RutaAyuda(fichero)).isFile()};
    if (observador() && !observador()(peticion)) return false;
    if (!peticion.Existe) return false;
    try {
        TFAyuda00 ventana(conPropietario ? QApplication::activeWindow() : nullptr);
        ventana.CargarAyuda(alto, ancho, fichero);
        if (conPropietario) {
            ventana.setWindowTitle(QStringLiteral("Ajuda"));
            ventana.Accepta()->setText(QStringLiteral("&Accepta"));
        }
        plat::execModal(&ventana);
    } catch (const std::exception&) {
        // A help page that cannot be shown costs the user nothing but the page.
        return false;
    }
    return true;
}

bool MostrarAyudaJunto(QWidget* campo, const QString& fichero, int alto, int ancho) {
    TPeticionAyuda peticion{fichero, alto, ancho, QFileInfo(RutaAyuda(fichero)).isFile(), true};
    if (observador() && !observador()(peticion)) return false;
    // The field is tested only after the observer has run, so a request without a field is still
    // observed.
    if (!peticion.Existe || !campo) return false;
    try {
        TFAyuda00::MostrarJunto(campo, alto, ancho, fichero);
    } catch (const std::exception&) {
        return false;  // as for the modal window: the page is all the user loses
    }
    return true;
}

bool MostrarAyudaCampo(int numero, QWidget* campo) {
    if (numero == 0) return false;
    QSize t = TamanyoAyudaCampo(numero);
    // A number outside the table gets the help window's usual size.
    if (!t.isValid()) t = QSize(350, 200);
    return MostrarAyudaJunto(campo, FicheroAyudaCampo(numero), t.height(), t.width());
}

// An empty function removes the observer, since both routes test it before calling.
void SetObservadorAyuda(ObservadorAyuda o) { observador() = std::move(o); }

}  // namespace ayuda
