// The process document of a long printout: a 200-page page set with a 15 MB attachment, serialised
// and parsed back, beside a bare QDomDocument round trip (parse and write) of the same text.
#include "common/UUtilB64.h"
#include "platform/CodePage.h"
#include "printout/UTXMLQORVAS.h"

#include <QByteArray>
#include <QDomDocument>
#include <QTextStream>
#include <benchmark/benchmark.h>

namespace {

// A filled page as the template filling makes it: XHTML tables of captions and values.
QByteArray pagina(int n) {
    QByteArray p = "<qorva><name>ZERIVA18_" + QByteArray::number(n) + "</name><label>P\xe0gina " + QByteArray::number(n) +
                   "</label><html><head><style>td{border:1px solid}</style></head><body><table>";
    for (int fila = 0; p.size() < 12000; ++fila)
        p += "<tr><td class=\"c\">Sol\xb7licitant " + QByteArray::number(fila) +
             "</td><td class=\"v\">Empresa de prova, S.L. &amp; associats</td> <td>12.345,67 \x80</td></tr>";
    return p + "</table></body></html></qorva>";
}

// 15 MB of an attachment that compresses like a PDF's streams do: hardly.
QByteArray adjunto() {
    QByteArray b(15 * 1024 * 1024, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < b.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = char(x);
    }
    return b;
}

struct Conjunto {
    TXMLQORVAS q;
    QByteArray texto;
    Conjunto() {
        for (int i = 0; i < 200; ++i) q.agregarDocumento(pagina(i));
        q.agregarAnexo(QStringLiteral("memoria.pdf"), ComprimirTextoBase64(adjunto()), TAnexo::kFormatoZlibB64);
        texto = q.generarXML();
    }
};

const Conjunto& conjunto() {
    static const Conjunto c;
    return c;
}

void BM_ProcesoSerializar(benchmark::State& st) {
    const Conjunto& c = conjunto();
    for (auto _ : st) benchmark::DoNotOptimize(c.q.generarXML());
    st.SetBytesProcessed(int64_t(st.iterations()) * c.texto.size());
}

void BM_ProcesoAnalizar(benchmark::State& st) {
    const Conjunto& c = conjunto();
    for (auto _ : st) {
        const TXMLQORVAS leido(c.texto);
        benchmark::DoNotOptimize(leido.numDocumentos());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * c.texto.size());
}

void BM_ProcesoIdaYVuelta(benchmark::State& st) {
    const Conjunto& c = conjunto();
    for (auto _ : st) {
        const TXMLQORVAS leido(c.q.generarXML());
        benchmark::DoNotOptimize(leido.numAnexos());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * c.texto.size());
}

// The reference: Qt's own parse of the same (decoded) text and its write-out.
void BM_QDomDocumentIdaYVuelta(benchmark::State& st) {
    const Conjunto& c = conjunto();
    for (auto _ : st) {
        QDomDocument d;
        d.setContent(plat::fromCp1252(c.texto));
        // The root alone: Qt's writer refuses the code page the declaration names.
        QString s;
        QTextStream ts(&s);
        d.documentElement().save(ts, -1);
        benchmark::DoNotOptimize(s);
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * c.texto.size());
}

}  // namespace

BENCHMARK(BM_ProcesoSerializar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcesoAnalizar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcesoIdaYVuelta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QDomDocumentIdaYVuelta)->Unit(benchmark::kMillisecond);
