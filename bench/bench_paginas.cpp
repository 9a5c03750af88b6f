// The page set of a full application (eleven participants, every table of the form and of the
// annexes twenty rows long, every field filled: twenty staff members and twenty dedication rows
// each for the applicant and every participant). Its reference is the save of an application of
// the same application measured in the same run (BM_GuardarSolicitudPaginas); the build must cost
// less than three saves.
#include "BenchComun.h"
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

void Llenar(const TComponentes& componentes) {
    for (QObject* o : componentes.Lista()) {
        if (auto* e = qobject_cast<QLineEdit*>(o)) {
            e->setText(QStringLiteral("1.234,56"));
        } else if (auto* g = qobject_cast<TStringAlignGrid*>(o); g && g->objectName() != QLatin1String("empresaspp")) {
            g->SetRowCount(kFilas + 1);
            for (int r = 1; r <= kFilas; ++r)
                for (int c = 0; c <= g->ColCount(); ++c) g->SetCells(c, r, QStringLiteral("%1").arg(r));
        }
    }
}

std::unique_ptr<TFZEMVO> AbrirCompleta() {
    {
        TFZEMVO plantilla;
        TFrame_empresas* frame = plantilla.Participantes()->Frame();
        Llenar(frame->ComponentesFrame());
        QDomDocument doc = DocumentoVacio();
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        EscribirCabeceraNueva(raiz);
        raiz.Get_Cabecera().Set_CodigoTAVEK(QStringLiteral("2018/000001"));
        bench::AnyadirParticipantes(frame, raiz.Get_Datos().Get_Anexos(), kParticipantes);
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(kNombre));
    }
    auto f = std::make_unique<TFZEMVO>();
    f->AbrirSolicitud(kNombre);
    Llenar(f->Componentes());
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

void BM_GenerarPlantillasCompleta(benchmark::State& st) {
    Carpeta carpeta;
    Silencio silencio;
    auto f = AbrirCompleta();
    int paginas = 0;
    for (auto _ : st) {
        const TConjuntoPaginas p = f->GenerarPlantillas(false, QString());
        paginas = p->numDocumentos();
        benchmark::DoNotOptimize(paginas);
    }
    st.counters["paginas"] = paginas;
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

}  // namespace

BENCHMARK(BM_GenerarPlantillasCompleta)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GuardarSolicitudPaginas)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PaginasAlternado)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AgregarPaginasCompleta)->Unit(benchmark::kMillisecond);
