// A 40-page printout through the whole converter pipeline with the real JVM (page converter,
// merge, header and footer), beside the same 40 pages rendered in this process by Qt's rich text
// into PDF files: the gap is what the three Java starts, the files and the merge cost.
#include "platform/CodePage.h"
#include "printout/UTXMLQORVAS.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPaginas = 40;

// Builds page i as a heading and 25 rows. Each arg call replaces the lowest-numbered marker left,
// in all its places, so i goes in before f: page 3, row 7 reads "Camp 3.7" and "Valor de la
// sol·licitud 7".
QString Html(int i) {
    QString filas;
    for (int f = 0; f < 25; ++f)
        filas += QStringLiteral("<tr><td class=\"cel\">Camp %1.%2</td><td class=\"ombra\">Valor de la sol·licitud %2</td></tr>")
                     .arg(i)
                     .arg(f);
    // The rows go in last, so their text is not searched for markers again.
    return QStringLiteral(
               "<html><head><style>.cel { background-color:#FFFFFF; } .ombra { background-color:#EFEFEF; }"
               " .buttonimprimir { display:none; }</style></head><body><p>Pàgina %1</p>"
               "<p class=\"buttonimprimir\">amagat</p><table border=\"1\" cellspacing=\"0\" width=\"100%\">%2</table>"
               "</body></html>")
        .arg(i)
        .arg(filas);
}

TXMLQORVAS PaginasDeProva() {
    TXMLQORVAS q;
    for (int i = 0; i < kPaginas; ++i)
        q.agregarDocumento(plat::toCp1252(QStringLiteral("<qorva><name>p%1</name>%2</qorva>").arg(i).arg(Html(i))));
    return q;
}

void BM_ImpresionCompletaJava40Paginas(benchmark::State& st) {
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    // Returning here also skips the folder set-up and the page building.
    if (java.isEmpty()) {
        st.SkipWithError("no java");
        return;
    }
    QTemporaryDir dir;
    // The closing slash matters: file names are appended to this string as they are.
    const QString carpeta = dir.filePath(QStringLiteral("java/"));
    // Creates both folder levels, and must precede the copies, as QFile::copy makes no
    // directories.
    QDir().mkpath(carpeta + QStringLiteral("temporals"));
    const QDir origen(QStringLiteral(ZERIVA_BIN_DIR "/java"));
    for (const QString& n : origen.entryList(QDir::Files)) QFile::copy(origen.filePath(n), carpeta + n);
    // Built before the loop, so page building stays out of the figure; the Qt benchmark builds its
    // HTML inside the timed loop.
    const TXMLQORVAS q = PaginasDeProva();
    for (auto _ : st) q.generarPDF(java, carpeta, dir.filePath(QStringLiteral("Prova.pdf")), false, QStringLiteral("ZV 1"));
}

void BM_BaseQtRenderizar40Paginas(benchmark::State& st) {
    QTemporaryDir dir;
    for (auto _ : st)
        for (int i = 0; i < kPaginas; ++i) {
            QTextDocument doc;
            doc.setHtml(Html(i));
            QPdfWriter w(dir.filePath(QStringLiteral("p%1.pdf").arg(i)));
            // Set before printing, since the text is paginated to this page: A4 less the margins
            // leaves 180 by 261 mm.
            w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 18, 15, 18),
                                        QPageLayout::Millimeter));
            doc.print(&w);
        }
}

}  // namespace

// A fixed count replaces the library's own search for one.
BENCHMARK(BM_ImpresionCompletaJava40Paginas)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BaseQtRenderizar40Paginas)->Unit(benchmark::kMillisecond)->Iterations(5);
