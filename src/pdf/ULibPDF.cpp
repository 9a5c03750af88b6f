/*
 * Passes each request on to the loaded document, converting field names and values to
 * Windows-1252, the encoding in which fields are looked up, and checking colours first.
 */
#include "pdf/ULibPDF.h"

#include "pdf/UPDF.h"
#include "pdf/USemPDF.h"

#include <QIODevice>
#include <QSaveFile>

TLibPDF::TLibPDF(const QString& fichero) : FDocumento(TSemPDF().leerArchivo(fichero)) {}

TLibPDF::TLibPDF(QIODevice& stream) : FDocumento(TSemPDF().leerMemoria(stream)) {}

// Defined here, where TPDF is a complete type, as the unique_ptr needs in order to delete it.
TLibPDF::~TLibPDF() = default;

void TLibPDF::guardar(const QString& fichero) {
    try {
        // Numbers are written by our own formatter, which knows no locale: "." whatever the settings.
        QByteArray salida;
        // The whole output is built before the file is opened, and QSaveFile replaces the target
        // only on commit, so a failure leaves an existing file as it was.
        FDocumento->escribir(salida);
        QSaveFile f(fichero);
        if (!f.open(QIODevice::WriteOnly)) throw EPDF(f.errorString());
        if (f.write(salida) != salida.size() || !f.commit()) throw EPDF(f.errorString());
    } catch (const std::exception&) {
        pdf::relanzarConPrefijo(QStringLiteral("Error generando PDF: "));
    }
}

void TLibPDF::valorCampo(const QString& campo, const QString& valor) {
    FDocumento->campos().ponerValor(pdf::aWindows1252(campo), pdf::aWindows1252(valor));
}

void TLibPDF::fondoColor(const QString& campo, double r, double g, double b) {
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    for (const double c : {r, g, b})
        if (!(c >= 0.0 && c <= 1.0))
            throw EPDF(QStringLiteral("fondoColor: Debe indicar una componente de color entre 0.0 y 1.0"));
    FDocumento->campos().ponerFondo(pdf::aWindows1252(campo), r, g, b);
}

void TLibPDF::anexar(const TLibPDF& otro, int veces, bool alPrincipio) {
    FDocumento->anexar(*otro.FDocumento, veces, alPrincipio);
}

TPDF& TLibPDF::documento() { return *FDocumento; }

const TPDF& TLibPDF::documento() const { return *FDocumento; }
