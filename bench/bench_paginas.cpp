// The page set of a full application (eleven participants, every table of the form and of the
// annexes twenty rows long, every field filled: twenty staff members and twenty dedication rows
// each for the applicant and every participant). Its reference is the save of an application of
// the same application measured in the same run (BM_GuardarSolicitudPaginas); the build must cost
// less than three saves.
#include "BenchComun.h"
#include "PorFilas.h"
#include "common/FicheroDatos.h"
#include "form/UParticipantes.h"
#include "form/UZEMVO.h"
#include "platform/MessageBoxes.h"
#include "platform/TStringAlignGrid.h"
#include "printout/UTXMLQORVAS.h"
#include "subforms/UFrame_empresas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

const QString kNombre = QStringLiteral("paginas");
constexpr int kParticipantes = 11;
constexpr int kFilas = 20;

// The program folder with the shipped templates and the application's attachment folder.
struct Carpeta : bench::Carpeta {
    Carpeta() {
        const QString destino = dir.path() + QStringLiteral("/Plantillas/");
        QDir().mkpath(destino);
        QDir().mkpath(dir.path() + QStringLiteral("/Sol·licituds/") + kNombre);
        const QDir origen(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Plantillas"));
        for (const QString& f : origen.entryList({QStringLiteral("*.bd")})) QFile::copy(origen.filePath(f), destino + f);
        QFile m(dir.path() + QStringLiteral("/Sol·licituds/") + kNombre + QStringLiteral("/memoria.pdf"));
        if (m.open(QIODevice::WriteOnly)) m.write(QByteArray(200 * 1024, 'x'));
    }
};

// Every table `filas` rows long, each cell its row's number: row r of the staff, dedication and role
// tables names person r and activity r.
void Llenar(const TComponentes& componentes, int filas = kFilas) {
    for (QObject* o : componentes.Lista()) {
        if (auto* e = qobject_cast<QLineEdit*>(o)) {
            e->setText(QStringLiteral("1.234,56"));
        } else if (auto* g = qobject_cast<TStringAlignGrid*>(o); g && g->objectName() != QLatin1String("empresaspp")) {
            g->SetRowCount(filas + 1);
            for (int r = 1; r <= filas; ++r)
                for (int c = 0; c <= g->ColCount(); ++c) g->SetCells(c, r, QStringLiteral("%1").arg(r));
        }
    }
}

std::unique_ptr<TFZEMVO> AbrirCompleta(int filas = kFilas, const QString& nombre = kNombre) {
    {
        TFZEMVO plantilla;
        TFrame_empresas* frame = plantilla.Participantes()->Frame();
        Llenar(frame->ComponentesFrame(), filas);
        QDomDocument doc = DocumentoVacio();
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        EscribirCabeceraNueva(raiz);
        raiz.Get_Cabecera().Set_CodigoTAVEK(QStringLiteral("2018/000001"));
        bench::AnyadirParticipantes(frame, raiz.Get_Datos().Get_Anexos(), kParticipantes);
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
    }
    auto f = std::make_unique<TFZEMVO>();
    f->AbrirSolicitud(nombre);
    Llenar(f->Componentes(), filas);
    f->Edit(QStringLiteral("projdurada"))->setText(QStringLiteral("2"));
    f->Edit(QStringLiteral("dadgnemp"))->setText(QString::number(kParticipantes));
    f->Edit(QStringLiteral("ruta"))->setText(QStringLiteral("memoria.pdf"));
    return f;
}

struct Silencio {
    Silencio() {
        plat::setMessageResponder([](const plat::MsgRequest&) { return plat::MsgResult::Ok; });
    }
    ~Silencio() { plat::setMessageResponder(nullptr); }
};

// The final page set of the form built at every iteration; its page count the figure's counter.
void MedirPaginas(benchmark::State& st, TFZEMVO& f) {
    int paginas = 0;
    for (auto _ : st) {
        const TConjuntoPaginas p = f.GenerarPlantillas(false, QString());
        paginas = p->numDocumentos();
        benchmark::DoNotOptimize(paginas);
    }
    st.counters["paginas"] = paginas;
}

void BM_GenerarPlantillasCompleta(benchmark::State& st) {
    Carpeta carpeta;
    Silencio silencio;
    auto f = AbrirCompleta();
    MedirPaginas(st, *f);
}

// The reference: one save of the same application.
void BM_GuardarSolicitudPaginas(benchmark::State& st) {
    Carpeta carpeta;
    Silencio silencio;
    auto f = AbrirCompleta();
    for (auto _ : st) f->GuardarSolicitud();
}

// The two in turn on one form, many times, each figure the median of its own runs: the cases
// measured apart fall into different spells of a shared machine.
void BM_PaginasAlternado(benchmark::State& st) {
    constexpr int kVeces = 15;
    Carpeta carpeta;
    Silencio silencio;
    auto f = AbrirCompleta();
    std::vector<double> paginas, guardar;
    for (auto _ : st)
        for (int i = 0; i < kVeces; ++i) {
            QElapsedTimer t;
            t.start();
            {
                const TConjuntoPaginas p = f->GenerarPlantillas(false, QString());
                benchmark::DoNotOptimize(p->numDocumentos());
            }
            paginas.push_back(double(t.nsecsElapsed()) / 1e6);
            t.start();
            f->GuardarSolicitud();
            guardar.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    st.counters["ms_paginas"] = bench::Mediana(paginas);
    st.counters["ms_guardar"] = bench::Mediana(guardar);
}

// The part of the build that is the process document's reading of each page it is given (its
// name and label, from the parsed page): the same pages added to a new page set.
void BM_AgregarPaginasCompleta(benchmark::State& st) {
    Carpeta carpeta;
    Silencio silencio;
    auto f = AbrirCompleta();
    const TConjuntoPaginas p = f->GenerarPlantillas(false, QString());
    QList<QByteArray> paginas;
    qint64 bytes = 0;
    for (int i = 0; i < p->numDocumentos(); ++i) {
        paginas << p->documento(i)->texto();
        bytes += paginas.back().size();
    }
    for (auto _ : st) {
        TXMLQORVAS q;
        for (const QByteArray& b : paginas) q.agregarDocumento(b);
        benchmark::DoNotOptimize(q.numDocumentos());
    }
    st.counters["KB"] = double(bytes) / 1024;
}

// The page set of the same application with every table of the form and of the annexes `filas`
// rows long: `filas` staff members, each with their dedication and role rows, on the applicant's
// personnel page and on each participant's.
std::unique_ptr<TFZEMVO> AbrirConFilas(int filas) {
    const QString nombre = kNombre + QString::number(filas);
    QDir().mkpath(CarpetaSolicitud(nombre));
    QFile::copy(CarpetaSolicitud(kNombre) + QStringLiteral("/memoria.pdf"),
                CarpetaSolicitud(nombre) + QStringLiteral("/memoria.pdf"));
    return AbrirCompleta(filas, nombre);
}

void BM_Paginas_Filas(benchmark::State& st) {
    Carpeta carpeta;
    Silencio silencio;
    auto f = AbrirConFilas(int(st.range(0)));
    MedirPaginas(st, *f);
}

// The page set at each table length, the lengths in turn, each figure the median of its own
// builds ("ms_100", "ms_500"): five times the rows must cost about five times as much.
void BM_Paginas_Filas_Alternado(benchmark::State& st) {
    constexpr int kRondas = 5;
    Carpeta carpeta;
    Silencio silencio;
    bench::AlternarPorFilas(st, kRondas, AbrirConFilas, [](int, TFZEMVO& f) {
        QElapsedTimer t;
        t.start();
        const TConjuntoPaginas p = f.GenerarPlantillas(false, QString());
        benchmark::DoNotOptimize(p->numDocumentos());
        return double(t.nsecsElapsed()) / 1e6;  // the page set's release is not timed
    });
}

}  // namespace

BENCHMARK(BM_Paginas_Filas)
    ->Arg(bench::kFilasLineales[0])
    ->Arg(bench::kFilasLineales[1])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_Paginas_Filas_Alternado)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GenerarPlantillasCompleta)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GuardarSolicitudPaginas)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PaginasAlternado)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AgregarPaginasCompleta)->Unit(benchmark::kMillisecond);
