// Loading, saving and appending whole documents, checked by our own reader and by independent ones.
#include "FicherosPrueba.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pruebas_pdf;

namespace {

QString nombreCampo(TPDF& doc, int i) { return QString::fromLatin1(doc.campos().campo(i)->nombre()); }

}  // namespace

TEST(DocumentoPDF, UnFicheroDeQPdfWriterSeCargaGuardaYVuelveACargar) {
    auto pdf = cargar(pdfQt(3));
    const QString f = guardarTemporal(*pdf, QStringLiteral("qt.pdf"));
    const Salida check = ejecutar(QStringLiteral("qpdf"), {QStringLiteral("--check"), f});
    EXPECT_TRUE(check.ok) << check.texto.toStdString();
    EXPECT_EQ(paginasPdfinfo(f), 3);
    EXPECT_TRUE(textoPaginas(f).contains(QStringLiteral("Pagina 3")));
    TLibPDF otra(f);
    EXPECT_EQ(escrito(otra), escrito(*pdf));  // a rewritten file reads back to the same bytes
}
