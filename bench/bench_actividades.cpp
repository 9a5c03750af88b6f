// The activity delete cascade on a full application: eleven participants whose fifteen frame tables
// hold twenty rows (the cost and role tables spread over five activities), the applicant's tables
// as full; deleting activity 2 removes its rows everywhere, lowers the later numbers, stores each
// participant and saves the file once. Beside it, one save of the same application: the cascade
// must stay under eleven saves plus the save itself.
#include "BenchComun.h"
#include "common/FicheroDatos.h"
#include "common/UUtilidades.h"
#include "form/UParticipantes.h"
#include "form/UZEMVO.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFrame_empresas.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kNombre = QStringLiteral("cascada");
constexpr int kParticipantes = 11;
constexpr int kFilas = 20;
constexpr int kActividades = 5;

using bench::Carpeta;

// A cost or role row of activity (r mod 5) + 1, with an amount in every amount column.
void Llenar(TStringAlignGrid* g, bool esActividades) {
    g->SetRowCount(kFilas + 1);
    for (int r = 1; r <= kFilas; ++r) {
        for (int c = 0; c <= g->ColCount(); ++c) g->SetCells(c, r, FormatearImporte(r * 10.0 + c));
        g->SetCells(0, r, QStringLiteral("Concepte %1").arg(r));
        if (esActividades) continue;
        const QString act = QString::number(r % kActividades + 1);
        const QString n = g->objectName();
        if (n.startsWith(QLatin1String("rolActivitat"))) g->SetCells(0, r, act);
        else if (n == QLatin1String("dad") || n == QLatin1String("ddg") || n == QLatin1String("dad2")) {
            g->SetCells(1, r, QStringLiteral("R"));
            g->SetCells(2, r, act);
        } else if (n == QLatin1String("daud") || n == QLatin1String("daud2") || n == QLatin1String("ddv")) {
            g->SetCells(1, r, act);
        } else {
            g->SetCells(2, r, QStringLiteral("D"));
            g->SetCells(3, r, act);
        }
    }
}

void EscribirAplicacion() {
    TFZEMVO plantilla;
    TFrame_empresas* frame = plantilla.Participantes()->Frame();
    for (const char* n : {"perp", "dpc2", "dcd3", "dmi2", "dad2", "dasp", "ddv", "daud2", "rolActivitatp", "rolActivitatGesp"})
        Llenar(frame->Grid(QString::fromLatin1(n)), false);
    TStringAlignGrid* act = plantilla.Grid(QStringLiteral("act"));
    act->SetRowCount(kActividades + 1);
    for (int a = 1; a <= kActividades; ++a) {
        act->SetCells(0, a, QString::number(a));
        act->SetCells(1, a, QStringLiteral("Activitat %1").arg(a));
        act->SetCells(act->ColCount(), a, QString::number(a));
    }
    plantilla.TotalesParticipante();
    QDomDocument doc = DocumentoVacio();
    const TXMLSolicitudType raiz = GetSolicitud(doc);
    EscribirCabeceraNueva(raiz);
    raiz.Get_Datos().Get_Campos();
    const TXMLTablasType tablas = raiz.Get_Datos().Get_Tablas();
    // The applicant's expense and role tables, as full.
    for (QObject* o : plantilla.Componentes().Lista()) {
        auto* g = qobject_cast<TStringAlignGrid*>(o);
        if (!g) continue;
        static const QStringList gastos = {"dpc",          "dcd2",           "dmi", "dad", "das", "ddg", "dpcp",
                                           "rolActivitat", "rolActivitatGes"};
        if (gastos.contains(g->objectName())) Llenar(g, false);
    }
    for (const char* n : {"act", "dpc", "dcd2", "dmi", "dad", "das", "ddg", "dpcp", "rolActivitat", "rolActivitatGes"}) {
        const TStringAlignGrid* g = plantilla.Grid(QString::fromLatin1(n));
        const TXMLTablaType t = tablas.Add();
        t.Set_Id(QString::fromLatin1(n));
        for (int r = 1; r < g->RowCount(); ++r) {
            const TXMLFilaType f = t.Get_Filas().Add();
            for (const QString& c : g->Rows(r)) f.Add(c);
        }
        const TXMLFilaType vacia = t.Get_Filas().Add();
        for (int c = 0; c <= g->ColCount(); ++c) vacia.Add({});
    }
    const TXMLAnexosType anexos = raiz.Get_Datos().Get_Anexos();
    bench::AnyadirParticipantes(frame, anexos, kParticipantes);
    CalcularHash(raiz);
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(kNombre));
}

std::unique_ptr<TFZEMVO> AbrirPreparada() {
    auto f = std::make_unique<TFZEMVO>();
    f->AbrirSolicitud(kNombre);
    // Every annex as the program itself would store it, and participant 1 shown.
    f->Participantes()->RecorrerParticipantes([] {});
    f->Participantes()->empresaspp()->SetRow(1);
    f->Participantes()->empresasppClick();
    return f;
}

void BM_EliminarActividadOnceParticipantes(benchmark::State& st) {
    Carpeta carpeta;
    EscribirAplicacion();
    QString error;
    plat::setMessageResponder([&](const plat::MsgRequest& m) {
        if (!m.text.startsWith(QLatin1String("Aquest canvi"))) error = m.text;
        return plat::MsgResult::Yes;
    });
    // The cascade saves the file: every run starts from the application as written.
    QFile fichero(RutaFicheroSolicitud(kNombre));
    fichero.open(QIODevice::ReadOnly);
    const QByteArray original = fichero.readAll();
    fichero.close();
    for (auto _ : st) {
        st.PauseTiming();
        fichero.open(QIODevice::WriteOnly | QIODevice::Truncate);
        fichero.write(original);
        fichero.close();
        auto f = AbrirPreparada();
        f->Grid(QStringLiteral("act"))->SetRow(2);
        auto* eliminar = qobject_cast<QAction*>(f->Componente(QStringLiteral("act_eliminar")));
        const int filas = f->Grid(QStringLiteral("act"))->RowCount();
        st.ResumeTiming();
        eliminar->trigger();
        st.PauseTiming();
        const bool borrada = f->Grid(QStringLiteral("act"))->RowCount() == filas - 1 && error.isEmpty();
        f.reset();
        st.ResumeTiming();
        if (!borrada) {
            const std::string motivo = ("the activity was not deleted: " + error).toStdString();
            st.SkipWithError(motivo.c_str());
            break;
        }
    }
    plat::setMessageResponder(nullptr);
}
BENCHMARK(BM_EliminarActividadOnceParticipantes)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reference: one save of the same application.
void BM_GuardarSolicitudCascada(benchmark::State& st) {
    Carpeta carpeta;
    EscribirAplicacion();
    auto f = AbrirPreparada();
    for (auto _ : st) f->GuardarSolicitud();
}
BENCHMARK(BM_GuardarSolicitudCascada)->Unit(benchmark::kMillisecond);

}  // namespace
