// The PDF tools of the converter helper, run as the pipeline and the report attachment run them:
// the header and footer stamp on page trees that loop (it must end and stamp each page once), and
// the attachment test on a file with cross-reference and object streams.
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <map>

using namespace testing_support;

namespace {

// A whole PDF from its objects (by number), with a classic cross-reference table.
QByteArray pdf(const std::map<int, QByteArray>& objetos) {
    QByteArray s = "%PDF-1.4\n";
    std::map<int, qsizetype> desplazamientos;
    for (const auto& [n, texto] : objetos) {
        desplazamientos[n] = s.size();
        s += QByteArray::number(n) + " 0 obj\n" + texto + "\nendobj\n";
    }
    const int tope = objetos.rbegin()->first;
    const qsizetype xref = s.size();
    s += "xref\n0 " + QByteArray::number(tope + 1) + "\n0000000000 65535 f \n";
    for (int n = 1; n <= tope; ++n) {
        const auto it = desplazamientos.find(n);
        s += it == desplazamientos.end() ? QByteArray("0000000000 00000 f \n")
                                         : QByteArray::number(it->second).rightJustified(10, '0') + " 00000 n \n";
    }
    return s + "trailer\n<< /Size " + QByteArray::number(tope + 1) + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) +
           "\n%%EOF\n";
}

struct Resultado {
    bool acabado;
    int codigo;
    QString error;
};

Resultado ejecutar(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    const bool acabado = p.waitForFinished(20000);
    if (!acabado) {
        p.kill();
        p.waitForFinished();
    }
    return {acabado, p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput())};
}

const QString kConversor = QStringLiteral(ZERIVA_BIN_DIR "/java/zeriva_conversor");

Resultado estampar(const TempProgramFolder& dir, const QByteArray& entrada) {
    dir.write(QStringLiteral("entrada.pdf"), entrada);
    dir.write(QStringLiteral("cap.xtf"),
              "<capsalera><esquerra>Capsalera de prova</esquerra><pagina>Pagina %1 de %2</pagina></capsalera>");
    const QString cap = dir.file(QStringLiteral("cap.xtf"));
    QStringList args{QStringLiteral("quendrasil"), QString()};
    for (int i = 1; i < 10; ++i) args << (i >= 4 && i <= 6 ? cap : QStringLiteral("-"));
    args << dir.file(QStringLiteral("entrada.pdf")) << dir.file(QStringLiteral("sortida.pdf"));
    return ejecutar(kConversor, args);
}

}  // namespace

TEST(EstampaDeCabecera, AcabaEnUnArbolDePaginasQueSeCierraSobreSiMismo) {
    const QByteArray contenido = "BT /F1 20 Tf 72 700 Td (Cos) Tj ET";
    const QByteArray pagina = "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>";
    const QByteArray flujo = "<< /Length " + QByteArray::number(contenido.size()) + " >>\nstream\n" + contenido + "\nendstream";
    const struct {
        const char* caso;
        std::map<int, QByteArray> objetos;
    } casos[] = {
        // No box and no resources anywhere: the look-up goes up the Parent chain 2 -> 5 -> 2.
        {"Parent en ciclo",
         {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Parent 5 0 R >>"},
          {3, pagina},
          {4, flujo},
          {5, "<< /Type /Pages /Kids [2 0 R] /Count 1 /Parent 2 0 R >>"}}},
        // The root among its own kids, twice at every level.
        {"Kids que se contienen",
         {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [2 0 R 2 0 R 3 0 R] /Count 1 /MediaBox [0 0 595 842] >>"},
          {3, pagina},
          {4, flujo}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempProgramFolder dir;
        const Resultado r = estampar(dir, pdf(c.objetos));
        EXPECT_TRUE(r.acabado);
        if (!r.acabado) continue;
        EXPECT_EQ(r.codigo, 0) << r.error.toStdString();
        // The page keeps its own drawing and is stamped once (the stream data are written as they are).
        const QByteArray salida = dir.read(QStringLiteral("sortida.pdf"));
        EXPECT_EQ(salida.count("(Cos) Tj"), 1);
        EXPECT_EQ(salida.count("(Capsalera de prova) Tj"), 1);
        EXPECT_EQ(salida.count("(Pagina 1 de 1) Tj"), 1);
    }
}

TEST(PruebaDeAdjunto, AceptaUnPdfConStreamsDeReferenciasYDeObjetos) {
    TempProgramFolder dir;
    const QByteArray contenido = "BT /F1 20 Tf 72 700 Td (Memoria del projecte) Tj ET";
    dir.write(QStringLiteral("clasico.pdf"),
              pdf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                   {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 595 842] >>"},
                   {3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>"},
                   {4, "<< /Length " + QByteArray::number(contenido.size()) + " >>\nstream\n" + contenido + "\nendstream"},
                   {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}}));
    // As current producers write it: a cross-reference stream, the dictionaries in object streams.
    const QString moderno = dir.file(QStringLiteral("memoria.pdf"));
    ASSERT_EQ(ejecutar(QStringLiteral("qpdf"),
                       {QStringLiteral("--object-streams=generate"), dir.file(QStringLiteral("clasico.pdf")), moderno})
                  .codigo,
              0);
    ASSERT_TRUE(dir.read(QStringLiteral("memoria.pdf")).contains("/ObjStm"));

    const QString salida = dir.file(QStringLiteral("tmp_memoria.pdf"));
    const Resultado r = ejecutar(kConversor, {QStringLiteral("tresil"), salida, moderno});
    ASSERT_TRUE(r.acabado);
    EXPECT_EQ(r.codigo, 0) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(salida + QStringLiteral(".txt")));
    const Resultado check = ejecutar(QStringLiteral("qpdf"), {QStringLiteral("--check"), salida});
    EXPECT_EQ(check.codigo, 0) << check.error.toStdString();
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {salida, QStringLiteral("-")});
    texto.waitForFinished(20000);
    EXPECT_TRUE(texto.readAllStandardOutput().contains("Memoria del projecte"));
}
