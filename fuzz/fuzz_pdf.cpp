// The PDF reader: load, save twice, load the output again; a document the writer made must read
// back to the same bytes, and writing it twice must give them twice. Field edits and an append of the document to itself take
// the copy and merge paths over the same hostile trees, and the page walk over the merged tree.
#include "FuzzComun.h"
#include "pdf/ULibPDF.h"
#include "pdf/UPDF.h"

#include <QBuffer>

namespace {

QByteArray escrito(TLibPDF& pdf) {
    QByteArray s;
    pdf.documento().escribir(s);
    return s;
}

std::unique_ptr<TLibPDF> cargar(QByteArray bytes) {
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    return std::make_unique<TLibPDF>(b);
}

}  // namespace

ZERIVA_FUZZ_CUERPO({
    auto pdf = cargar(entrada);
    const QByteArray salida = escrito(*pdf);
    // Writing leaves the document as it was: written again, it gives the same bytes.
    if (escrito(*pdf) != salida) __builtin_trap();
    auto releido = cargar(salida);
    if (escrito(*releido) != salida) __builtin_trap();
    TCamposPDF& campos = releido->documento().campos();
    for (int i = 0; i < campos.cantidad() && i < 4; ++i) {
        const QString nombre = QString::fromLatin1(campos.campo(i)->nombre());
        releido->valorCampo(nombre, QStringLiteral("Sí (1)\r\n"));
        releido->fondoColor(nombre, 0.5, 1, 0);
    }
    pdf->anexar(*releido, 1, entrada.size() % 2 == 0);
    (void)pdf->documento().listaPaginas();
    (void)escrito(*pdf);
})
