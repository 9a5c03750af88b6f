// The complete valid application printed through the real main window with the real converter
// tools and Java: the draft command writes its draft and opens it; the print command of a coded
// application writes the final printout stamped with the code and carrying the barcode on page 1.
// The PDFs are read back with poppler's tools, independent of the program's own PDF library.
#include "ImpresionRealPrueba.h"

#include "common/UUtilidades.h"

using namespace zemvo_prueba;
using namespace testing_support;
using namespace solicitud_valida;
using impresion_real::Ejecutar;

namespace {

struct ImpresionReal : impresion_real::ImpresionRealPrueba {
    // ZERIVA_CONSERVAR_PDF names a folder that keeps a copy of each printout, to look at by hand.
    static void Conservar(const QString& pdf) {
        const QString destino = qEnvironmentVariable("ZERIVA_CONSERVAR_PDF");
        if (!destino.isEmpty()) QFile::copy(pdf, QDir(destino).filePath(QFileInfo(pdf).fileName()));
    }
    QString Texto(const QString& pdf, int pagina) {
        const QString n = QString::number(pagina);
        return Ejecutar(QStringLiteral("pdftotext"), {"-f", n, "-l", n, "-layout", pdf, "-"});
    }
};

}  // namespace

TEST_F(ImpresionReal, TheDraftCommandWritesTheDraftAndOpensIt) {
    MessageRecorder mensajes;
    w->findChild<QAction*>(QStringLiteral("Borrador"))->trigger();
    EXPECT_TRUE(mensajes.texts().isEmpty()) << mensajes.texts().join('|').toStdString();
    const QString pdf = carpeta.file(QStringLiteral("PDF/Esborrany_valida.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(entorno->abiertos, QStringList{pdf});
    EXPECT_EQ(entorno->pitidos, 1);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(f->VentanaEspera());
    EXPECT_TRUE(Ejecutar(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("Pages:")));
    const QString pagina1 = Texto(pdf, 1);
    EXPECT_TRUE(pagina1.contains(QStringLiteral("ESBORRANY")));
    EXPECT_TRUE(pagina1.contains(QStringLiteral("INDÚSTRIES VÀLIDES SA")));
    EXPECT_FALSE(pagina1.contains(QStringLiteral("ZERIVA 2018/")));
    Conservar(pdf);
    for (const QString& p : PlantillasImpresion())
        EXPECT_FALSE(QFile::exists(carpeta.file(QStringLiteral("Plantillas/") + p + ".xml"))) << p.toStdString();
}

TEST_F(ImpresionReal, TheFinalPrintoutOfACodedApplicationCarriesTheCodeAndTheBarcode) {
    const QString codigo = QStringLiteral("2018/004711");
    f->Raiz().Get_Cabecera().Set_CodigoTAVEK(codigo);
    f->Raiz().Get_Cabecera().Set_Estado(QStringLiteral("Presentada"));
    f->MostrarCodigoConBarras(codigo);
    ModalDriver dialogos;
    dialogos.then([&](QDialog* d) {
        EXPECT_EQ(d, &aviso);
        aviso.Action1->trigger();
    });
    MessageRecorder mensajes;
    w->findChild<QAction*>(QStringLiteral("Imprimir"))->trigger();
    EXPECT_TRUE(mensajes.texts().isEmpty()) << mensajes.texts().join('|').toStdString();
    EXPECT_EQ(dialogos.count(), 1);
    const QString nombre = QStringLiteral("000 ") + f->TextoControl(QStringLiteral("solnif")) + QLatin1Char(' ') +
                           LimpiarNombreFichero(f->TextoControl(QStringLiteral("solemp"))) + QStringLiteral(".pdf");
    const QString pdf = carpeta.file(QStringLiteral("PDF/valida/") + nombre);
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    EXPECT_EQ(entorno->abiertos, QStringList{pdf});
    EXPECT_TRUE(Texto(pdf, 1).contains(QStringLiteral("ZERIVA ") + codigo)) << Texto(pdf, 1).toStdString();
    const QStringList imagenes =
        Ejecutar(QStringLiteral("pdfimages"), {"-f", "1", "-l", "1", "-list", pdf}).split('\n', Qt::SkipEmptyParts);
    EXPECT_GE(imagenes.size(), 3) << imagenes.join('\n').toStdString();  // two heading lines, then the barcode
    Conservar(pdf);
}
