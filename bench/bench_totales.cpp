// Recomputing every total of the budget tables of a full application after one edit (eleven
// participants, every table 20 rows): the expense tables' total fields, the financing tables rebuilt
// from the eleven stored annexes with their row heights, the declaration totals and the shareholders'
// sum. Beside it, one save of the same application's document (serialised, enciphered, written).
#include "common/FicheroDatos.h"
#include "common/UUtilidades.h"
#include "form/ComandosTablas.h"
#include "form/TablasDeclaracion.h"
#include "form/TotalesFinanciacion.h"
#include "framework/PBEditEx.h"
#include "framework/UFilasTablas.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"

#include <QHash>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int kParticipantes = 11;
constexpr int kFilas = 20;

// The form as the table rules see it, filled like a full application.
class TFormularioBench : public QWidget, public IFormularioTablas {
public:
    TFormularioBench() {
        FDoc = DocumentoVacio();
        const TXMLDatosType datos = GetSolicitud(FDoc).Get_Datos();
        // The applicant's fields and tables.
        for (int i = 0; i < 1000; ++i) {
            TXMLCampoType c = datos.Get_Campos().Add();
            c.Set_Nombre(QString("campo%1").arg(i));
            c.Set_Valor(FormatearImporte(i * 10.5));
        }
        for (const char* g : {"dpc", "dcd2", "dmi", "dad", "ddg", "dpcp", "das", "daud", "per", "act", "aep", "ppp",
                              "lliu", "mem2_5", "mem2_6", "mem2_7", "GridCapital"})
            tabla(g, 11, datos.Get_Tablas(), TAmbitoTabla::Formulario);
        for (const char* g : {"dpc2", "dcd3", "dmi2", "dad2", "perp", "dasp", "daud2", "ddv"})
            tabla(g, 11, {}, TAmbitoTabla::Frame);
        for (const char* g : {"dsp", "plan"})
            tabla(g, 10, datos.Get_Tablas(), TAmbitoTabla::Formulario, false);
        auto* lista = tabla("empresaspp", 1, {}, TAmbitoTabla::Formulario, false);
        lista->SetRowCount(kParticipantes + 3);
        for (const char* e : {"Imp2", "Imp3", "Imp4", "Imp5", "Imp6", "solemp", "perstotalsol", "coltotalsol", "adqtotalsol",
                              "alttotalsol", "destotalsol", "indtotalsol", "gestotalsol", "gespertotalsol", "totcostsub",
                              "finperstotal", "fincoltotal", "finadqtotal", "finalttotal", "findastotal", "finindtotal",
                              "findertotal", "finderpertotal", "fintotal", "despesa2018", "despesa2019", "despesa2020",
                              "despesa2021", "despesa2022", "despesatotalanys", "des2018total", "des2019total",
                              "des2020total", "des2021total", "des2022total", "destotalanys", "mem2_5_11_4",
                              "mem2_5_11_6", "mem2_5_11_7", "mem2_5_11_8", "mem2_5_11_9", "mem2_6_11_2", "mem2_6_11_3",
                              "mem2_6_11_4", "mem2_6_11_5"})
            edit(e, TAmbitoTabla::Formulario)->setText("1.234,56");
        for (const char* e : {"Imp2", "Imp4", "Imp5", "Imp6"})
            edit(e, TAmbitoTabla::Frame);
        // The participants' annexes: the frame's 750 fields and 15 tables each.
        for (int p = 0; p < kParticipantes; ++p) {
            TXMLAnexoType a = datos.Get_Anexos().Add();
            a.Set_Id(QString::number(p + 1));
            for (int i = 0; i < 750; ++i) {
                TXMLCampoType c = a.Get_Datos_anexo().Get_Campos().Add();
                c.Set_Nombre(i < 16 ? kCamposAnexo[i] : QString("fcampo%1").arg(i));
                c.Set_Valor(i == 0 ? QString("Participant %1 amb nom de societat").arg(p + 1) : FormatearImporte(i * 3.25));
            }
            for (int t = 0; t < 15; ++t)
                guardarFilas(a.Get_Datos_anexo().Get_Tablas(), QString("t%1").arg(t), 8);
        }
    }

    QObject* ComponenteTablas(const QString& n, TAmbitoTabla a) const override {
        return (a == TAmbitoTabla::Frame ? FFrame : FForm).value(n);
    }
    QToolBar* BarraTabla(const QString&, TAmbitoTabla) const override { return nullptr; }
    void RegistrarComponenteTablas(QObject* c) override { FOrden << c; }
    QList<QObject*> ComponentesTablas() const override { return FOrden; }
    void AbrirEditorFila(const QString&, TStringAlignGrid*, int, const QString&) override {}
    bool AbrirDialogoDeclaracion(const QString&, TStringAlignGrid*, bool) override { return false; }
    void TotalesSolicitante() override {}
    void TotalesParticipante() override {}
    void ResumenActividades() override {}
    void RecorrerParticipantes(const std::function<void()>&) override {}
    void GuardarParticipante() override {}
    TXMLSolicitudType RaizSolicitud() const override { return GetSolicitud(FDoc); }

    QDomDocument FDoc;

private:
    static inline const QString kCamposAnexo[16] = {
        "fitxempnom", "perstotal", "coltotal", "adqtotal", "alttotal", "gestotal", "indtotal", "ea5",
        "fdespesa2018", "fdespesa2019", "fdespesa2020", "fdespesa2021", "fdespesa2022", "fdespesatotalanys", "x1", "x2"};

    TPBEditEx* edit(const QString& n, TAmbitoTabla a) {
        auto* e = new TPBEditEx(this);
        e->setObjectName(n);
        (a == TAmbitoTabla::Frame ? FFrame : FForm).insert(n, e);
        return e;
    }
    // A grid of 20 rows of amounts (also stored into the document when tablas is given).
    TStringAlignGrid* tabla(const QString& n, int columnas, const TXMLTablasType& tablas, TAmbitoTabla a,
                            bool llenar = true) {
        auto* g = new TStringAlignGrid(this);
        g->setObjectName(n);
        g->SetColCount(columnas);
        g->SetRowCount(kFilas + 1);
        for (int c = 0; c < columnas; ++c)
            g->SetColWidths(c, 90);
        if (llenar)
            for (int r = 1; r <= kFilas; ++r)
                for (int c = 0; c < columnas; ++c)
                    g->SetCells(c, r, c == 0 ? QString("Concepte de la fila %1 del quadre").arg(r) : FormatearImporte(r * 12.5 + c));
        (a == TAmbitoTabla::Frame ? FFrame : FForm).insert(n, g);
        if (!tablas.EsNulo())
            guardarFilas(tablas, n, columnas + 1);
        return g;
    }
    static void guardarFilas(const TXMLTablasType& tablas, const QString& id, int celdas) {
        TXMLTablaType t = tablas.Add();
        t.Set_Id(id);
        for (int r = 0; r < kFilas; ++r) {
            TXMLFilaType f = t.Get_Filas().Add();
            for (int c = 0; c < celdas; ++c)
                f.Add(c == 0 ? QString("Concepte de la fila %1 del quadre").arg(r) : FormatearImporte(r * 12.5 + c));
        }
    }

    QHash<QString, QObject*> FForm, FFrame;
    QList<QObject*> FOrden;
};

// One edit (an amount of the applicant's personnel table), then every total of the tables again.
void BM_RecalcularTotales(benchmark::State& st) {
    TFormularioBench f;
    TComandosTablas comandos(f);
    TTotalesFinanciacion financiacion(f);
    TTablasDeclaracion declaracion(f);
    int n = 0;
    for (auto _ : st) {
        tablas::Grid(f, "dpc")->SetCells(6, 1, FormatearImporte(++n));
        for (const char* g : {"dpc", "dcd2", "dmi", "dad", "ddg"}) {
            const TComandoTabla* t = TComandosTablas::Comando(g);
            tablas::PonerTexto(f.ComponenteTablas(t->Total, t->Ambito), SumarColumnaGrid(tablas::Grid(f, g), t->ColumnaImporte));
        }
        for (const char* g : {"dpc2", "dcd3", "dmi2", "dad2"}) {
            const TComandoTabla* t = TComandosTablas::Comando(g);
            tablas::PonerTexto(f.ComponenteTablas(t->Total, t->Ambito),
                               SumarColumnaGrid(tablas::Grid(f, g, t->Ambito), t->ColumnaImporte));
        }
        financiacion.TotalesCategorias();
        financiacion.TotalesAnyos();
        declaracion.Totales(tablas::Grid(f, "mem2_5"));
        declaracion.Totales(tablas::Grid(f, "mem2_6"));
        benchmark::DoNotOptimize(declaracion.SumaParticipacion());
    }
}
BENCHMARK(BM_RecalcularTotales)->Unit(benchmark::kMillisecond);

// The reference: one save of the same document.
void BM_GuardarSolicitudCompleta(benchmark::State& st) {
    TFormularioBench f;
    QTemporaryDir dir;
    const QString ruta = dir.filePath("completa.tvk");
    for (auto _ : st) {
        CalcularHash(GetSolicitud(f.FDoc));
        GuardarDocumentoCifrado(f.FDoc, ruta);
    }
}
BENCHMARK(BM_GuardarSolicitudCompleta)->Unit(benchmark::kMillisecond);

}  // namespace
