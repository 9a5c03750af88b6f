// Recomputing every total of the tables of a full application after one edit, on the real form:
// eleven participants in the document's annexes, every table of the form 20 rows of amounts. The
// totals are the expense tables' total fields, the financing tables rebuilt from the eleven stored
// annexes with their row heights, the declaration totals, the shareholders' sum and the form's own
// budget totals. Beside it, one save of the same application.
#include "common/FicheroDatos.h"
#include "common/UUtilidades.h"
#include "form/ReglasZEMVO.h"
#include "form/ReglasTablas.h"
#include "form/UZEMVO.h"
#include "framework/PBEditEx.h"
#include "framework/UFilasTablas.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/ProgramFolder.h"
#include "platform/TStringAlignGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kParticipantes = 11;
constexpr int kFilas = 20;
const QString kNombre = QStringLiteral("totals");

const char* const kCamposAnexo[] = {"perstotal",    "coltotal",     "adqtotal",         "alttotal",     "gestotal",
                                    "indtotal",     "ea5",          "fdespesa2018",     "fdespesa2019", "fdespesa2020",
                                    "fdespesa2021", "fdespesa2022", "fdespesatotalanys"};

struct TEntorno;
TEntorno& Entorno();

// A temporary program folder and one full application open in a form, made once for the whole run.
struct TEntorno {
    QTemporaryDir dir;
    std::unique_ptr<TFZEMVO> f;

    TEntorno() {
        plat::setProgramFolder(dir.path());
        QDir().mkpath(dir.path() + QStringLiteral("/Sol·licituds/") + kNombre);
        QDomDocument doc = DocumentoVacio();
        EscribirCabeceraNueva(GetSolicitud(doc));
        // The participants' annexes: the frame's 750 fields and 15 tables of 20 rows each.
        const TXMLDatosType datos = GetSolicitud(doc).Get_Datos();
        for (int p = 0; p < kParticipantes; ++p) {
            TXMLAnexoType a = datos.Get_Anexos().Add();
            a.Set_Id(QString::number(p + 1));
            const TXMLCamposType campos = a.Get_Datos_anexo().Get_Campos();
            TXMLCampoType nombre = campos.Add();
            nombre.Set_Nombre(QStringLiteral("fitxempnom"));
            nombre.Set_Valor(QStringLiteral("PARTICIPANT %1 DEL PROJECTE, SOCIETAT LIMITADA").arg(p + 1));
            for (const char* n : kCamposAnexo) {
                TXMLCampoType c = campos.Add();
                c.Set_Nombre(QString::fromLatin1(n));
                c.Set_Valor(FormatearImporte(1234.5 * (p + 1)));
            }
            for (int i = 0; i < 736; ++i) {
                TXMLCampoType c = campos.Add();
                c.Set_Nombre(QStringLiteral("fcampo%1").arg(i));
                c.Set_Valor(QStringLiteral("Valor %1").arg(i));
            }
            for (int t = 0; t < 15; ++t) {
                TXMLTablaType tabla = a.Get_Datos_anexo().Get_Tablas().Add();
                tabla.Set_Id(QStringLiteral("t%1").arg(t));
                for (int r = 0; r < kFilas; ++r) {
                    TXMLFilaType fila = tabla.Get_Filas().Add();
                    for (int c = 0; c < 8; ++c) fila.Add(FormatearImporte(r * 12.5 + c));
                }
            }
        }
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(kNombre));
        f = std::make_unique<TFZEMVO>();
        f->AbrirSolicitud(kNombre);
        for (QObject* o : f->Componentes().Lista()) {
            auto* g = qobject_cast<TStringAlignGrid*>(o);
            if (!g || g->objectName() == QLatin1String("empresaspp")) continue;
            g->SetRowCount(kFilas + 1);
            for (int r = 1; r <= kFilas; ++r)
                for (int c = 0; c < g->ColCount(); ++c)
                    g->SetCells(c, r,
                                c == 0 ? QStringLiteral("Concepte de la fila %1").arg(r) : FormatearImporte(r * 12.5 + c));
        }
        TStringAlignGrid* lista = f->Grid(QStringLiteral("empresaspp"));
        lista->SetRowCount(kParticipantes + 2);
        for (int p = 1; p <= kParticipantes; ++p) lista->SetCells(1, p, QStringLiteral("PARTICIPANT %1").arg(p));
        lista->SetCells(1, kParticipantes + 1, QStringLiteral("<nova empresa>"));
        f->GuardarSolicitud();
        // The form goes with the application object, not after it.
        qAddPostRoutine([] { Entorno().f.reset(); });
    }
};

TEntorno& Entorno() {
    static TEntorno e;
    return e;
}

void BM_TotalesTablasTrasUnaEdicion(benchmark::State& st) {
    TFZEMVO& f = *Entorno().f;
    TReglasTablas& reglas = f.Reglas().Tablas();
    int n = 0;
    for (auto _ : st) {
        f.Grid(QStringLiteral("dpc"))->SetCells(6, 1, FormatearImporte(++n));
        for (const char* g : {"dpc", "dcd2", "dmi", "dad", "ddg"}) {
            const TComandoTabla* t = TComandosTablas::Comando(g);
            f.Edit(QString::fromLatin1(t->Total()))
                ->setText(SumarColumnaGrid(f.Grid(QString::fromLatin1(g)), t->Roles().Importe));
        }
        f.TotalesSolicitante();
        f.ResumenActividades();
        f.TotalesCategorias();
        f.TotalesAnyos();
        reglas.Declaracion().Totales(f.Grid(QStringLiteral("mem2_5")));
        reglas.Declaracion().Totales(f.Grid(QStringLiteral("mem2_6")));
        benchmark::DoNotOptimize(reglas.Declaracion().SumaParticipacion());
    }
}
BENCHMARK(BM_TotalesTablasTrasUnaEdicion)->Unit(benchmark::kMillisecond);

// The reference: one save of the same application (controls into the document, enciphered, written).
void BM_GuardarSolicitudTotales(benchmark::State& st) {
    TFZEMVO& f = *Entorno().f;
    for (auto _ : st) f.GuardarSolicitud();
}
BENCHMARK(BM_GuardarSolicitudTotales)->Unit(benchmark::kMillisecond);

}  // namespace
