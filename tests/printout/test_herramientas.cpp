// The converter tools for real: the program folder's jars started by the system's java, behind the
// printout pipeline, on a hand-made page set.
#include "printout/UTXMLQORVAS.h"

#include "TestSupport.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using testing_support::TempProgramFolder;

namespace {

// Runs a program to its end, for at most 60 seconds, and gives its standard output decoded as
// UTF-8. A program that cannot be started gives an empty text rather than an error, so the callers
// see it as no pages.
QString Salida(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes the number behind "Pages:" in what pdfinfo prints. Without a match the capture is null and
// toInt gives 0, so a missing or unreadable PDF counts as 0 pages.
int Paginas(const QString& pdf) {
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    return re.match(Salida(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

QStringList TextoPorPagina(const QString& pdf) {
    // The "-" sends the text to standard output, where pdftotext ends each page with a form feed.
    // Three pages therefore split into four pieces, and the blank last one is dropped below so
    // that the index is the page number less one.
    QStringList p = Salida(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    if (!p.isEmpty() && p.last().trimmed().isEmpty()) p.removeLast();
    return p;
}

// One page in the templates' form: a style block, a shaded cell, a paragraph hidden by its class.
QByteArray Pagina(int i) {
    // Each %1 takes the same page number; the "100%" of the table stays as it is, since no digit
    // follows its percent sign.
    const QString html = QStringLiteral(
                             "<qorva><name>pag%1</name><label>Pàgina %1</label><html><head><style>\n"
                             ".cel { background-color:#FFFFFF; }\n.ombra { background-color:#EFEFEF; }\n"
                             ".buttonimprimir { display:none; }\n</style></head><body>\n"
                             "<p>Pàgina de prova %1 — Indústries Àlfa</p>\n"
                             "<p class=\"buttonimprimir\">TEXT AMAGAT</p>\n"
                             "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">"
                             "<tr><td class=\"cel\">NIF</td><td class=\"ombra\">B12345678</td></tr></table>\n"
                             "</body></html></qorva>")
                             .arg(i);
    return plat::toCp1252(html);
}

class Herramientas : public ::testing::Test {
protected:
    // A skip or a failed assertion in here keeps the test's body from running, so the bodies can
    // rely on java and the copied folder.
    void SetUp() override {
        java = QStandardPaths::findExecutable(QStringLiteral("java"));
        if (java.isEmpty()) GTEST_SKIP() << "no java on this machine";
        // The program folder's converter folder, copied: jars, the helper and the templates.
        carpeta = tp.file(QStringLiteral("java/"));
        // Makes the converter folder and its work folder in one call; it must come before the
        // copying, because QFile::copy does not create folders.
        QDir().mkpath(carpeta + QStringLiteral("temporals"));
        const QDir origen(QStringLiteral(ZERIVA_BIN_DIR "/java"));
        for (const QString& n : origen.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(origen.filePath(n), carpeta + n)) << n.toStdString();
        QDir().mkpath(tp.file(QStringLiteral("PDF")));
    }

    // Turns the outcome of a printout into text: empty for success, otherwise the message of the
    // exception. The tests compare it with "" or with the expected message.
    std::string Correr(const TXMLQORVAS& q, const QString& pdf, const QString& codigo) {
        try {
            q.generarPDF(java, carpeta, pdf, false, codigo);
            return {};
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    TempProgramFolder tp;
    // Both are filled in SetUp. The folder's path ends in "/", so file names are appended to it
    // directly.
    QString java, carpeta;
};

TXMLQORVAS TresPaginas() {
    TXMLQORVAS q;
    for (int i = 1; i <= 3; ++i) q.agregarDocumento(Pagina(i));
    return q;
}

}  // namespace

TEST_F(Herramientas, FinalAndDraftPrintoutsAreRealPdfsStampedOnEveryPage) {
    struct Caso {
        QString codigo, marca;
    };
    // Both rounds write to the same path, so the second must replace the PDF of the first, and the
    // file left for the grey check is the draft. An empty code is what asks for the draft mark.
    for (const Caso& c : {Caso{"ZV 000123", "ZV 000123"}, Caso{"", "ESBORRANY"}}) {
        SCOPED_TRACE(c.marca.toStdString());
        const QString pdf = tp.file(QStringLiteral("PDF/Prova.pdf"));
        ASSERT_EQ(Correr(TresPaginas(), pdf, c.codigo), "");
        EXPECT_EQ(Paginas(pdf), 3);
        const QStringList paginas = TextoPorPagina(pdf);
        // Stops the test on a wrong count, as the loop below indexes three pages.
        ASSERT_EQ(paginas.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(paginas[i].contains(c.marca)) << paginas[i].toStdString();
            EXPECT_TRUE(paginas[i].contains(QStringLiteral("Pàgina de prova %1").arg(i + 1)));
            // The pages' own HTML holds no "de 3", so this text has to be added by the pipeline,
            // with the total counted over the whole set.
            EXPECT_TRUE(paginas[i].contains(QStringLiteral("Pàgina %1 de 3").arg(i + 1)));
            EXPECT_FALSE(paginas[i].contains(QStringLiteral("TEXT AMAGAT")));
        }
        // With a code both sides are false, and without one both are true: a draft must not show a
        // "ZV " number.
        EXPECT_EQ(c.codigo.isEmpty(), !paginas[0].contains(QStringLiteral("ZV ")));
        EXPECT_TRUE(QDir(carpeta + QStringLiteral("temporals")).isEmpty());
        // A work folder removed by hand is made again by the next printout.
        QDir(carpeta + QStringLiteral("temporals")).removeRecursively();
    }
    // The shaded cell is drawn in its grey.
    const QString pdf = tp.file(QStringLiteral("PDF/Prova.pdf"));
    // Draws only page 1, at 40 dpi. The last argument is a prefix, to which pdftoppm adds the page
    // number, giving p-1.png for a PDF of three pages.
    Salida(QStringLiteral("pdftoppm"),
           {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
            QStringLiteral("1"), QStringLiteral("-png"), pdf, tp.file(QStringLiteral("p"))});
    QImage imagen(tp.file(QStringLiteral("p-1.png")));
    ASSERT_FALSE(imagen.isNull());
    // Counts exact matches of the #EFEFEF in the page's style, so white cells and blended edges do
    // not count.
    int grises = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (imagen.pixel(x, y) == qRgb(0xEF, 0xEF, 0xEF)) ++grises;
    EXPECT_GT(grises, 50);
}

TEST_F(Herramientas, ADamagedPageGivesTheConvertersAnswerAsThePrintoutsMessage) {
    // A page without its XHTML body: the converter refuses it and answers so.
    const QString pdf = tp.file(QStringLiteral("PDF/Prova.pdf"));
    const std::string error = [&] {
        try {
            TXMLQORVAS danyada = TresPaginas();
            // This is the fourth page, and the message names it "03" because the temporary files
            // are numbered from 00.
            danyada.agregarDocumento("<qorva><name>buida</name></qorva>");
            danyada.generarPDF(java, carpeta, pdf, false, QStringLiteral("ZV 1"));
            return std::string();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
    }();
    EXPECT_EQ(error, "No s'ha pogut convertir la pàgina «Provatemp03.xml»: La pàgina no té cos XHTML.");
    // The three good pages before the damaged one must not leave a partial PDF, and the work
    // folder is emptied after a failure too.
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(QDir(carpeta + QStringLiteral("temporals")).isEmpty());
}

TEST_F(Herramientas, AnOutputThatCannotBeWrittenAsksToCloseIt) {
    // A folder where the output should go cannot be replaced by the stamped PDF.
    const QString pdf = tp.file(QStringLiteral("PDF/Prova.pdf"));
    ASSERT_TRUE(QDir().mkpath(pdf));
    // The box's own text, then how the step ended and the last of what it wrote to its error output
    // (the runtime may put notices of its own between them).
    const QString error = QString::fromStdString(Correr(TresPaginas(), pdf, QStringLiteral("ZV 1")));
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("Comprovi que l'arxiu\r'") + pdf +
                         QStringLiteral("'\rno estiga sent utilitzat.\nQuendrasil: terminó con el código de salida 1.\n")))
        << error.toStdString();
    EXPECT_TRUE(
        error.endsWith(QStringLiteral("\nquendrasil: El proceso no tiene acceso al archivo «") + pdf + QStringLiteral("».")))
        << error.toStdString();
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".txt")));
}

TEST_F(Herramientas, TheAttachmentTestWritesItsReportForABrokenPdf) {
    const QString bueno = tp.file(QStringLiteral("bo.pdf")), malo = tp.file(QStringLiteral("dolent.pdf"));
    ASSERT_EQ(Correr(TresPaginas(), bueno, QStringLiteral("ZV 1")), "");
    {
        // The inner block closes the file, so its bytes are on disk before java reads it.
        QFile f(malo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n1 0 obj << /Type /Catalog >>\nbroken");
    }
    for (const auto& [elegido, valido] : {std::pair{bueno, true}, std::pair{malo, false}}) {
        SCOPED_TRACE(elegido.toStdString());
        const QString salida = tp.file(QStringLiteral("tmp_x.pdf"));
        // Both rounds share the output name; without these removals the good PDF's result would
        // still be there when the broken one is checked.
        QFile::remove(salida);
        QFile::remove(salida + QStringLiteral(".txt"));
        QProcess p;
        // The class path below names the jars relative to this folder.
        p.setWorkingDirectory(carpeta);
        p.start(java, {QStringLiteral("-Xmx64M"), QStringLiteral("-cp"),
                       QStringLiteral(".:itextpdf-5.1.3.jar:itext-xtra-5.1.3.jar:Tresil2.jar:"),
                       QStringLiteral("com/vornak/tresil/Main"), salida, elegido, tp.file(QStringLiteral("pdf_x.pdf"))});
        ASSERT_TRUE(p.waitForFinished(60000));
        // The outcome is read from the files and not from the exit code: a good PDF leaves just
        // the output, a broken one just the ".txt" report.
        EXPECT_EQ(QFile::exists(salida), valido);
        EXPECT_EQ(QFile::exists(salida + QStringLiteral(".txt")), !valido);
        if (valido) {
            EXPECT_EQ(Paginas(salida), 3);
        }
    }
}
