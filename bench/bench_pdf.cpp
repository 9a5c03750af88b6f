// The PDF library beside libqpdf on the same work in the same run: loading and saving a document
// drawn by QPdfWriter, and appending one such document to another, at 50, 200 and 800 pages.
// Each case times both libraries in every iteration and reports "nuestro_ms", "qpdf_ms", their
// ratio, and our cost per page ("por_pagina_us"), which stays level when growth is linear. Both
// write to memory with stream data left as read and a classic cross-reference table.
#include "BenchComun.h"
#include "pdf/ULibPDF.h"
#include "pdf/UPDF.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#define POINTERHOLDER_TRANSITION 4  // the current interface, without the old holder
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

using Reloj = std::chrono::steady_clock;

// A document of n pages as the converter's pages look: a heading, a table of text and lines.
const QByteArray& documento(int n) {
    static std::map<int, QByteArray> hechos;
    QByteArray& b = hechos[n];
    if (!b.isEmpty()) return b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    w.setResolution(72);
    QPainter p(&w);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) w.newPage();
        p.drawText(60, 60, QStringLiteral("Sol·licitud ZERIVA 2018, pàgina %1").arg(i));
        for (int f = 0; f < 20; ++f) {
            p.drawLine(60, 90 + 30 * f, 540, 90 + 30 * f);
            p.drawText(70, 110 + 30 * f, QStringLiteral("Fila %1 de la taula: import 12.345,67 €").arg(f));
        }
    }
    p.end();
    return b;
}

std::unique_ptr<TLibPDF> cargarNuestro(const QByteArray& bytes) {
    QByteArray copia = bytes;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    return std::make_unique<TLibPDF>(b);
}

size_t escribirQpdf(QPDF& q) {
    QPDFWriter w(q);
    w.setOutputMemory();
    w.setStreamDataMode(qpdf_s_preserve);
    w.setObjectStreamMode(qpdf_o_disable);
    w.write();
    return w.getBufferSharedPointer()->getSize();
}

// glibc defers part of the work of small frees (their coalescing) to the next large allocation,
// whoever makes it: without this, each library's timing would take on the other's teardown.
// Called at the end of each library's timed work, it settles that library's own frees there.
void asentarMemoria() {
    void* volatile p = std::malloc(4096);
    std::free(p);
}

double ms(Reloj::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void informar(benchmark::State& st, double nuestro, double qpdf, int paginas) {
    const double n = double(st.iterations());
    st.counters["nuestro_ms"] = nuestro / n;
    st.counters["qpdf_ms"] = qpdf / n;
    st.counters["ratio"] = nuestro / qpdf;
    st.counters["por_pagina_us"] = 1000.0 * nuestro / n / paginas;
}

void BM_PDF_CargarGuardar(benchmark::State& st) {
    const int paginas = int(st.range(0));
    const QByteArray& entrada = documento(paginas);
    double nuestro = 0, qpdf = 0;
    for (auto _ : st) {
        auto t0 = Reloj::now();
        {
            auto pdf = cargarNuestro(entrada);
            QByteArray salida;
            pdf->documento().escribir(salida);
            benchmark::DoNotOptimize(salida.size());
        }
        asentarMemoria();
        auto t1 = Reloj::now();
        {
            QPDF q;
            q.processMemoryFile("bench", entrada.constData(), size_t(entrada.size()));
            benchmark::DoNotOptimize(escribirQpdf(q));
        }
        asentarMemoria();
        auto t2 = Reloj::now();
        nuestro += ms(t1 - t0);
        qpdf += ms(t2 - t1);
        st.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    informar(st, nuestro, qpdf, paginas);
}

// `archivos` copies of one document, each appended to the first, then written: ours, then
// libqpdf's; returns each one's time in ms.
std::pair<double, double> Unir(const QByteArray& entrada, int archivos) {
    auto t0 = Reloj::now();
    {
        auto anfitrion = cargarNuestro(entrada);
        for (int i = 1; i < archivos; ++i) {
            auto otro = cargarNuestro(entrada);
            anfitrion->anexar(*otro, 1, false);
        }
        QByteArray salida;
        anfitrion->documento().escribir(salida);
        benchmark::DoNotOptimize(salida.size());
    }
    asentarMemoria();
    auto t1 = Reloj::now();
    {
        QPDF anfitrion;
        anfitrion.processMemoryFile("anfitrion", entrada.constData(), size_t(entrada.size()));
        QPDFPageDocumentHelper destino(anfitrion);
        std::vector<std::unique_ptr<QPDF>> otros;  // their streams are read when the merge is written
        for (int i = 1; i < archivos; ++i) {
            otros.push_back(std::make_unique<QPDF>());
            otros.back()->processMemoryFile("otro", entrada.constData(), size_t(entrada.size()));
            for (QPDFPageObjectHelper& pagina : QPDFPageDocumentHelper(*otros.back()).getAllPages())
                destino.addPage(pagina, false);
        }
        benchmark::DoNotOptimize(escribirQpdf(anfitrion));
    }
    asentarMemoria();
    auto t2 = Reloj::now();
    return {ms(t1 - t0), ms(t2 - t1)};
}

void BM_PDF_Anexar(benchmark::State& st) {
    const int paginas = int(st.range(0));
    const QByteArray& entrada = documento(paginas);
    double nuestro = 0, qpdf = 0;
    for (auto _ : st) {
        const auto [n, q] = Unir(entrada, 2);
        nuestro += n;
        qpdf += q;
        st.SetIterationTime(n / 1000.0);
    }
    informar(st, nuestro, qpdf, 2 * paginas);
}

// The printout's merge: n one-page files appended one after the other to the first, then written.
// Beside each library's time its cost per page, and at the largest count the growth of that cost
// from the smallest count, ours beside libqpdf's (linear growth keeps it near 1).
void BM_PDF_Unir(benchmark::State& st) {
    static std::map<int, std::pair<double, double>> porPagina;  // files -> (ours, qpdf) per page
    const int archivos = int(st.range(0));
    const QByteArray& entrada = documento(1);
    double nuestro = 0, qpdf = 0;
    for (auto _ : st) {
        const auto [n, q] = Unir(entrada, archivos);
        nuestro += n;
        qpdf += q;
        st.SetIterationTime(n / 1000.0);
    }
    informar(st, nuestro, qpdf, archivos);
    const double n = double(st.iterations());
    porPagina[archivos] = {nuestro / n / archivos, qpdf / n / archivos};
    st.counters["qpdf_por_pagina_us"] = 1000.0 * qpdf / n / archivos;
    if (porPagina.size() > 1 && archivos == porPagina.rbegin()->first) {
        const auto& [a, b] = porPagina.begin()->second;
        st.counters["crecimiento"] = (nuestro / n / archivos) / a;
        st.counters["crecimiento_qpdf"] = (qpdf / n / archivos) / b;
    }
}

// The merge's growth with the two counts in turn: the largest merge once, then the smallest as many
// times as it takes to merge as many files, each library timed alone on every merge; the growth is
// the median cost per page at the largest count over the median at the smallest, ours beside
// libqpdf's. Separate cases fall into different spells of a shared machine. The printout merges in
// the converter tool's process of its own, so the merges run in a fresh process too (this program
// once more, see bench::UnionPDF): after the other cases, libqpdf's cost per page at the smallest
// count, its objects coming from the general allocator, rose nearly to its cost at the largest, and
// the growth measured this process's heap rather than either library.
void BM_PDF_Unir_Alternado(benchmark::State& st) {
    QByteArray salida;
    for (auto _ : st) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--union-pdf")});
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            st.SkipWithError("the merge's child process gave no figures");
            return;
        }
        salida = p.readAllStandardOutput();
    }
    for (const QByteArray& l : salida.split('\n'))
        if (const QList<QByteArray> c = l.trimmed().split(' '); c.size() == 2)
            st.counters[c[0].toStdString()] = c[1].toDouble();
    const auto crecimiento = [&](const char* mas, const char* menos) {
        return st.counters.count(mas) && st.counters.count(menos) ? double(st.counters[mas]) / double(st.counters[menos]) : 0.0;
    };
    st.counters["crecimiento"] = crecimiento("us_pagina_mas", "us_pagina_menos");
    st.counters["crecimiento_qpdf"] = crecimiento("qpdf_us_pagina_mas", "qpdf_us_pagina_menos");
}

}  // namespace

int bench::UnionPDF() {
    constexpr int kRondas = 9;
    constexpr int kMenos = bench::kArchivosUnion[0], kMas = bench::kArchivosUnion[std::size(bench::kArchivosUnion) - 1];
    const QByteArray& entrada = documento(1);
    std::vector<double> nuestroMenos, nuestroMas, qpdfMenos, qpdfMas;  // µs per page of each merge
    for (int r = 0; r < kRondas; ++r) {
        const auto [n, q] = Unir(entrada, kMas);
        nuestroMas.push_back(1000.0 * n / kMas);
        qpdfMas.push_back(1000.0 * q / kMas);
        for (int i = 0; i < kMas / kMenos; ++i) {
            const auto [a, b] = Unir(entrada, kMenos);
            nuestroMenos.push_back(1000.0 * a / kMenos);
            qpdfMenos.push_back(1000.0 * b / kMenos);
        }
    }
    QTextStream(stdout) << "us_pagina_menos " << bench::Mediana(nuestroMenos) << "\nus_pagina_mas "
                        << bench::Mediana(nuestroMas) << "\nqpdf_us_pagina_menos " << bench::Mediana(qpdfMenos)
                        << "\nqpdf_us_pagina_mas " << bench::Mediana(qpdfMas) << '\n';
    return 0;
}

BENCHMARK(BM_PDF_Unir)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int n : bench::kArchivosUnion) b->Arg(n);
    })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PDF_CargarGuardar)->Arg(50)->Arg(200)->Arg(800)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PDF_Anexar)->Arg(50)->Arg(100)->Arg(200)->Arg(800)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PDF_Unir_Alternado)->Unit(benchmark::kMillisecond)->Iterations(1);
