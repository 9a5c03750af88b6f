// The program's long steps on the realistic full application (AplicacionCompleta.h), each beside
// the bare Qt floor from the same run: opening it from the panel, switching participants, saving,
// validating, recomputing the totals, deleting an activity, and the peak memory with it open.
// The floors are the same controls (same kinds, same names) created bare, and created and filled
// from the same parsed XML.
#include "AplicacionCompleta.h"
#include "BenchComun.h"
#include "Desnudos.h"
#include "common/UTCrypto.h"
#include "form/ReglasZEMVO.h"
#include "form/ReglasTablas.h"
#include "framework/UFilasTablas.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/ModalForms.h"
#include "shell/Tabla.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QProcess>
#include <QTextStream>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

using bench::CrearDesnudos;
using bench::LlenarDesnudos;
using bench::Mediana;
using bench::TDesnudos;

const QString kNombre = QStringLiteral("completa");

// The application's enciphered bytes and the controls' names, made once for the whole run.
struct TFixture {
    QByteArray fichero;
    bench::TNombresControles nombres;
};

const TFixture& Fixture() {
    static const TFixture f = [] {
        bench::Carpeta carpeta;
        TFixture r;
        r.nombres = bench::EscribirAplicacionCompleta(kNombre);
        QFile fi(RutaFicheroSolicitud(kNombre));
        fi.open(QIODevice::ReadOnly);
        r.fichero = fi.readAll();
        return r;
    }();
    return f;
}

// A program folder holding the application as written; every box is answered and every dialog
// closed, so the figures measure the program and never wait for a user.
struct Carpeta : bench::Carpeta {
    int preguntas = 0;
    Carpeta() {
        Fixture();  // made in a folder of its own, the first time
        plat::setProgramFolder(dir.path());
        QDir().mkpath(dir.path() + QStringLiteral("/Sol·licituds/") + kNombre);
        Restaurar();
        plat::setMessageResponder([this](const plat::MsgRequest& r) {
            ++preguntas;
            if (qEnvironmentVariableIsSet("ZERIVA_BENCH_AVISOS")) qWarning("%s", qPrintable(r.text));
            return r.buttons == plat::MsgButtons::Ok ? plat::MsgResult::Ok : plat::MsgResult::Yes;
        });
        plat::setModalHook([](QDialog* d) { d->reject(); });
    }
    ~Carpeta() {
        plat::setModalHook(nullptr);
        plat::setMessageResponder(nullptr);
    }
    void Restaurar() const {
        QFile f(RutaFicheroSolicitud(kNombre));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(Fixture().fichero);
    }
};

// The open as the panel does it: header check, the form made, the application read into it.
std::unique_ptr<TFSolicitud> AbrirDesdePanel(const QString& nombre = kNombre) {
    static const bool instalado = (InstalarFormularioZEMVO(), true);
    (void)instalado;
    TFSolicitud* f = nullptr;
    AbrirSolicitudComprobada(nombre, &f);
    return std::unique_ptr<TFSolicitud>(f);
}

// The same open straight from the file: the header checked, the form made, then the application
// read into it by the form itself, with no reading ahead.
std::unique_ptr<TFSolicitud> AbrirDirecta(const QString& nombre = kNombre) {
    static const bool instalado = (InstalarFormularioZEMVO(), true);
    (void)instalado;
    LeerCabeceraCifrada(RutaFicheroSolicitud(nombre));
    std::unique_ptr<TFSolicitud> f(CrearFormularioSolicitud(nullptr));
    f->AbrirSolicitud(nombre);
    return f;
}

std::unique_ptr<TFZEMVO> AbrirCompleta() {
    std::unique_ptr<TFSolicitud> f = AbrirDesdePanel();
    return std::unique_ptr<TFZEMVO>(static_cast<TFZEMVO*>(f.release()));
}

void BM_Completa_Abrir(benchmark::State& st) {
    Carpeta carpeta;
    for (auto _ : st) {
        std::unique_ptr<TFSolicitud> f = AbrirDesdePanel();
        benchmark::DoNotOptimize(f.get());
        st.PauseTiming();
        if (!f) {
            st.SkipWithError("the full application did not open");
            break;
        }
        f.reset();
        st.ResumeTiming();
    }
    st.counters["avisos"] = carpeta.preguntas;
}

// ---- The bare floors ------------------------------------------------------------------------------

// The same controls filled from the application's plain text: the form's fields and tables, then
// the first participant's into the frame's.
TDesnudos AbrirDesnudos(const bench::TNombresControles& n, const QByteArray& plano) {
    TDesnudos d = CrearDesnudos(n);
    QDomDocument doc;
    doc.setContent(plano);
    const QDomElement datos = doc.documentElement().firstChildElement(QStringLiteral("datos"));
    LlenarDesnudos(d, datos);
    LlenarDesnudos(d, datos.firstChildElement(QStringLiteral("anexos"))
                          .firstChildElement(QStringLiteral("anexo"))
                          .firstChildElement(QStringLiteral("datos_anexo")));
    return d;
}

void BM_Completa_BaseCrear(benchmark::State& st) {
    const bench::TNombresControles& n = Fixture().nombres;
    st.counters["campos"] = n.Campos();
    st.counters["tablas"] = double(n.tablas.size());
    for (auto _ : st) {
        TDesnudos d = CrearDesnudos(n);
        benchmark::DoNotOptimize(d.raiz.get());
        st.PauseTiming();
        d.raiz.reset();
        st.ResumeTiming();
    }
}

void BM_Completa_BaseAbrirConDatos(benchmark::State& st) {
    const QByteArray plano = TCrypto().DesencriptarStream(Fixture().fichero);
    st.counters["bytes"] = double(plano.size());
    for (auto _ : st) {
        TDesnudos d = AbrirDesnudos(Fixture().nombres, plano);
        benchmark::DoNotOptimize(d.raiz.get());
        st.PauseTiming();
        d.raiz.reset();
        st.ResumeTiming();
    }
}

// The open through the panel, the same open straight from the file and the bare controls filled
// from the same XML, in turn, many times: a busy or shared machine has slow spells of seconds,
// which separate runs of the cases can fall into apart. Each figure is the median of its own runs.
void BM_Completa_AbrirAlternado(benchmark::State& st) {
    constexpr int kVeces = 11;
    Carpeta carpeta;
    const QByteArray plano = TCrypto().DesencriptarStream(Fixture().fichero);
    std::vector<double> abrir, directa, base;
    for (auto _ : st) {
        for (int i = 0; i < kVeces; ++i) {
            QElapsedTimer t;
            t.start();
            std::unique_ptr<TFSolicitud> f = AbrirDesdePanel();
            abrir.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!f) {
                st.SkipWithError("the full application did not open");
                return;
            }
            f.reset();
            t.start();
            f = AbrirDirecta();
            directa.push_back(double(t.nsecsElapsed()) / 1e6);
            f.reset();
            t.start();
            TDesnudos d = AbrirDesnudos(Fixture().nombres, plano);
            base.push_back(double(t.nsecsElapsed()) / 1e6);
            d.raiz.reset();
        }
    }
    st.counters["ms_abrir"] = Mediana(abrir);
    st.counters["ms_directa"] = Mediana(directa);
    st.counters["ms_base"] = Mediana(base);
    st.counters["avisos"] = carpeta.preguntas;
}

// The open's parse of the full application's text beside Qt's own DOM parse of it, in turn.
void BM_Completa_Analizar(benchmark::State& st) {
    constexpr int kVeces = 15;
    const QByteArray plano = TCrypto().DesencriptarStream(Fixture().fichero);
    std::vector<double> nuestro, qt;
    for (auto _ : st) {
        for (int i = 0; i < kVeces; ++i) {
            QElapsedTimer t;
            t.start();
            {
                const QDomDocument d = CargarDocumento(plano);
                benchmark::DoNotOptimize(d.documentElement().isNull());
            }
            nuestro.push_back(double(t.nsecsElapsed()) / 1e6);
            t.start();
            {
                QDomDocument d;
                d.setContent(plano);
                benchmark::DoNotOptimize(d.documentElement().isNull());
            }
            qt.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    st.counters["ms_nuestro"] = Mediana(nuestro);
    st.counters["ms_qt"] = Mediana(qt);
}

// From the open's ms at each count of participants, the cost of one more participant over the first
// and over the last step of counts: linear growth keeps the two level. Nothing while a count is
// missing.
void PorParticipanteAnyadido(benchmark::State& st, const std::map<int, double>& ms) {
    constexpr int kN = int(std::size(bench::kParticipantesCrecimiento));
    constexpr int a = bench::kParticipantesCrecimiento[0], b = bench::kParticipantesCrecimiento[kN - 2],
                  c = bench::kParticipantesCrecimiento[kN - 1];
    if (!ms.count(a) || !ms.count(b) || !ms.count(c)) return;
    st.counters["ms_por_participante_primero"] = (ms.at(b) - ms.at(a)) / (b - a);
    st.counters["ms_por_participante_ultimo"] = (ms.at(c) - ms.at(b)) / (c - b);
}

// The two roads of the open on the full application with more participants (44 of them make a
// file of about 5 MB, 176 one of about 19 MB), in turn, each the median of its own runs.
void BM_Completa_AbrirParticipantes(benchmark::State& st) {
    constexpr int kVeces = 9;  // medians of nine: the two opens differ by a few per cent
    const int participantes = int(st.range(0));
    const QString nombre = QStringLiteral("participants%1").arg(participantes);
    Carpeta carpeta;
    bench::EscribirAplicacionCompleta(nombre, participantes);
    std::vector<double> abrir, directa;
    for (auto _ : st) {
        for (int i = 0; i < kVeces; ++i) {
            QElapsedTimer t;
            t.start();
            std::unique_ptr<TFSolicitud> f = AbrirDesdePanel(nombre);
            abrir.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!f) {
                st.SkipWithError("the application did not open");
                return;
            }
            f.reset();
            t.start();
            f = AbrirDirecta(nombre);
            directa.push_back(double(t.nsecsElapsed()) / 1e6);
            f.reset();
        }
    }
    st.counters["ms_abrir"] = Mediana(abrir);
    st.counters["ms_directa"] = Mediana(directa);
    st.counters["participantes"] = participantes;
    // At the largest count, the cost of one more participant over each step of counts.
    static std::map<int, double> porCuenta;
    porCuenta[participantes] = Mediana(abrir);
    if (participantes == bench::kParticipantesCrecimiento[std::size(bench::kParticipantesCrecimiento) - 1])
        PorParticipanteAnyadido(st, porCuenta);
    st.counters["bytes"] = double(QFileInfo(RutaFicheroSolicitud(nombre)).size());
}

// The open through the panel at each count of participants with the counts in turn, largest first,
// nine rounds: each figure the median of its own opens ("ms_11", "ms_44", "ms_176"), and from them
// the cost of one more participant over the first and over the last step of counts. The counts
// measured apart fall into different spells of a shared machine, which the small differences of
// the first step feel most.
void BM_Completa_AbrirParticipantes_Alternado(benchmark::State& st) {
    constexpr int kRondas = 9;
    constexpr int kN = int(std::size(bench::kParticipantesCrecimiento));
    Carpeta carpeta;
    std::map<int, std::vector<double>> abrir;
    for (int n : bench::kParticipantesCrecimiento)
        bench::EscribirAplicacionCompleta(QStringLiteral("participants%1").arg(n), n);
    for (auto _ : st)
        for (int r = 0; r < kRondas; ++r)
            for (int k = kN - 1; k >= 0; --k) {
                const int n = bench::kParticipantesCrecimiento[k];
                QElapsedTimer t;
                t.start();
                std::unique_ptr<TFSolicitud> f = AbrirDesdePanel(QStringLiteral("participants%1").arg(n));
                abrir[n].push_back(double(t.nsecsElapsed()) / 1e6);
                if (!f) {
                    st.SkipWithError("the application did not open");
                    return;
                }
            }
    std::map<int, double> ms;
    for (auto& [n, v] : abrir) st.counters["ms_" + std::to_string(n)] = ms[n] = Mediana(v);
    PorParticipanteAnyadido(st, ms);
}

// ---- Steps on the open application ---------------------------------------------------------------

// Participant 1, then 2, then 1 ...: the change check, the clearing and the loading of an annex.
void BM_Completa_CambiarParticipante(benchmark::State& st) {
    Carpeta carpeta;
    auto f = AbrirCompleta();
    TParticipantes& p = *f->Participantes();
    const int antes = carpeta.preguntas;
    int fila = 1;
    for (auto _ : st) {
        fila = fila == 1 ? 2 : 1;
        p.empresaspp()->SetRow(fila);
        p.empresasppClick();
    }
    // Nothing was edited, so no question may come up.
    if (carpeta.preguntas > antes) st.SkipWithError("a participant switch without edits asked a question");
}

void BM_Completa_Guardar(benchmark::State& st) {
    Carpeta carpeta;
    auto f = AbrirCompleta();
    for (auto _ : st) f->GuardarSolicitud();
}

// The save of the full application and its floor, the same bytes enciphered and written over the
// same file, in turn on one form, each figure the median of its own runs.
void BM_Completa_GuardarSuelo_Alternado(benchmark::State& st) {
    constexpr int kVeces = 15;
    Carpeta carpeta;
    auto f = AbrirCompleta();
    f->GuardarSolicitud();
    const QByteArray texto = TextoFichero(f->Documento());
    const QString ruta = RutaFicheroSolicitud(kNombre);
    std::vector<double> guardar, suelo;
    for (auto _ : st)
        for (int i = 0; i < kVeces; ++i) {
            QElapsedTimer t;
            t.start();
            f->GuardarSolicitud();
            guardar.push_back(double(t.nsecsElapsed()) / 1e6);
            t.start();
            EscribirFicheroCifrado(texto, ruta);
            suelo.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    st.counters["ms_guardar"] = Mediana(guardar);
    st.counters["ms_suelo"] = Mediana(suelo);
    st.counters["KB"] = double(texto.size()) / 1024;
}

void BM_Completa_Validar(benchmark::State& st) {
    Carpeta carpeta;
    bench::TPrincipalContador principal;
    auto f = AbrirCompleta();
    for (auto _ : st) {
        principal.Limpiar();
        f->ValidarSolicitud();
        benchmark::DoNotOptimize(principal.filas);
    }
    st.counters["filas"] = principal.filas;
}

// Every total of the tables after one amount edited in the applicant's staff costs.
void BM_Completa_Totales(benchmark::State& st) {
    Carpeta carpeta;
    auto f = AbrirCompleta();
    TReglasTablas& reglas = f->Reglas().Tablas();
    int n = 0;
    for (auto _ : st) {
        f->Grid(QStringLiteral("dpc"))->SetCells(6, 1, FormatearImporte(++n));
        for (const char* g : {"dpc", "dcd2", "dmi", "dad", "ddg"}) {
            const TComandoTabla* t = TComandosTablas::Comando(g);
            f->Edit(QString::fromLatin1(t->Total()))
                ->setText(SumarColumnaGrid(f->Grid(QString::fromLatin1(g)), t->Roles().Importe));
        }
        f->TotalesSolicitante();
        f->ResumenActividades();
        f->TotalesCategorias();
        f->TotalesAnyos();
        reglas.Declaracion().Totales(f->Grid(QStringLiteral("mem2_5")));
        reglas.Declaracion().Totales(f->Grid(QStringLiteral("mem2_6")));
        benchmark::DoNotOptimize(reglas.Declaracion().SumaParticipacion());
    }
}

// Activity 2 deleted: its rows go from every table of the applicant and of the eleven participants,
// each participant is stored and the file saved. The data file's writes are counted.
void BM_Completa_EliminarActividad(benchmark::State& st) {
    Carpeta carpeta;
    int escrituras = 0;
    SetDispositivoEscrituraParaPruebas([&](QIODevice&) {
        ++escrituras;
        return std::unique_ptr<QIODevice>();  // the file itself is written
    });
    for (auto _ : st) {
        st.PauseTiming();
        carpeta.Restaurar();
        auto f = AbrirCompleta();
        TStringAlignGrid* act = f->Grid(QStringLiteral("act"));
        act->SetRow(2);
        auto* eliminar = qobject_cast<QAction*>(f->Componente(QStringLiteral("act_eliminar")));
        const int filas = act->RowCount();
        escrituras = 0;
        st.ResumeTiming();
        eliminar->trigger();
        st.PauseTiming();
        const bool borrada = act->RowCount() == filas - 1;
        f.reset();
        st.ResumeTiming();
        if (!borrada) {
            st.SkipWithError("the activity was not deleted");
            break;
        }
    }
    SetDispositivoEscrituraParaPruebas(nullptr);
    st.counters["escrituras"] = escrituras;
}

// ---- Peak memory -----------------------------------------------------------------------------------

// The process's peak resident size in MB (VmHWM).
double PicoMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// This program once more, in a child process that only opens the application (or fills the bare
// controls from it) and reports its peak.
double PicoEnHijo(const QString& modo, const QString& carpeta) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--pico-memoria=") + modo, QStringLiteral("--carpeta=") + carpeta});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return -1;
    return p.readAllStandardOutput().trimmed().toDouble();
}

void BM_Completa_PicoMemoria(benchmark::State& st) {
    Carpeta carpeta;
    // The names of the bare controls, for a child that must not build a form to learn them.
    QFile nombres(carpeta.dir.path() + QStringLiteral("/nombres.txt"));
    nombres.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream s(&nombres);
    const bench::TNombresControles& n = Fixture().nombres;
    for (const auto& [tipo, lista] :
         {std::pair{'e', &n.edits}, {'c', &n.casillas}, {'l', &n.listas}, {'m', &n.memos}, {'t', &n.tablas}})
        for (const QString& nombre : *lista) s << tipo << nombre << '\n';
    s.flush();
    nombres.close();
    double completa = 0, base = 0;
    for (auto _ : st) {
        completa = PicoEnHijo(QStringLiteral("completa"), carpeta.dir.path());
        base = PicoEnHijo(QStringLiteral("base"), carpeta.dir.path());
    }
    if (completa <= 0 || base <= 0) st.SkipWithError("a child process gave no figure");
    st.counters["MB_completa"] = completa;
    st.counters["MB_base"] = base;
}

}  // namespace

int bench::PicoMemoria(const QString& modo, const QString& carpeta) {
    plat::setProgramFolder(carpeta);
    plat::setMessageResponder([](const plat::MsgRequest& r) {
        return r.buttons == plat::MsgButtons::Ok ? plat::MsgResult::Ok : plat::MsgResult::Yes;
    });
    plat::setModalHook([](QDialog* d) { d->reject(); });
    std::unique_ptr<TFSolicitud> f;
    TDesnudos d;
    if (modo == QLatin1String("completa")) {
        f = AbrirDesdePanel();
        if (!f) return 1;
    } else {
        bench::TNombresControles n;
        QFile fi(carpeta + QStringLiteral("/nombres.txt"));
        if (!fi.open(QIODevice::ReadOnly | QIODevice::Text)) return 1;
        for (const QByteArray& l : fi.readAll().split('\n')) {
            if (l.isEmpty()) continue;
            const QString nombre = QString::fromUtf8(l.mid(1));
            switch (l.at(0)) {
            case 'e': n.edits << nombre; break;
            case 'c': n.casillas << nombre; break;
            case 'l': n.listas << nombre; break;
            case 'm': n.memos << nombre; break;
            default: n.tablas << nombre; break;
            }
        }
        QFile xifrat(RutaFicheroSolicitud(kNombre));
        if (!xifrat.open(QIODevice::ReadOnly)) return 1;
        d = AbrirDesnudos(n, TCrypto().DesencriptarStream(xifrat.readAll()));
    }
    QTextStream(stdout) << PicoMB() << '\n';
    return 0;
}

// The open and its floors take the median of repeated runs: one run of each lasts long on a busy machine.
BENCHMARK(BM_Completa_Abrir)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Completa_BaseCrear)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Completa_BaseAbrirConDatos)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Completa_AbrirAlternado)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Completa_Analizar)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Completa_AbrirParticipantes)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int n : bench::kParticipantesCrecimiento) b->Arg(n);
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Completa_AbrirParticipantes_Alternado)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Completa_CambiarParticipante)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Completa_Guardar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Completa_GuardarSuelo_Alternado)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Completa_Validar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Completa_Totales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Completa_EliminarActividad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Completa_PicoMemoria)->Unit(benchmark::kMillisecond)->Iterations(1);
