#include "form/TotalesFinanciacion.h"

#include "framework/UFilasTablas.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"

#include <QHash>
#include <QLineEdit>
#include <vector>

namespace {

struct TColumnaFinanciacion {
    const char* Solicitante;  // the applicant's field
    const char* Participante; // the annex field; "" always "0,00"
    const char* Total;        // the field under the table
};

struct TTablaFinanciacion {
    const char* Grid;
    int LargoNombre;
    std::vector<TColumnaFinanciacion> Columnas;  // columns 1, 2, ...
};

// clang-format off
const TTablaFinanciacion kCategorias{"dsp", 43, {
    {"perstotalsol", "perstotal", "finperstotal"},
    {"coltotalsol", "coltotal", "fincoltotal"},
    {"adqtotalsol", "adqtotal", "finadqtotal"},
    {"alttotalsol", "alttotal", "finalttotal"},
    {"destotalsol", "gestotal", "findastotal"},  // a participant's advisory total is held in gestotal
    {"indtotalsol", "indtotal", "finindtotal"},
    {"gestotalsol", "", "findertotal"},          // participants have no management costs
    {"gespertotalsol", "", "finderpertotal"},
    {"totcostsub", "ea5", "fintotal"},
}};
const TTablaFinanciacion kAnyos{"plan", 73, {
    {"despesa2018", "fdespesa2018", "des2018total"},
    {"despesa2019", "fdespesa2019", "des2019total"},
    {"despesa2020", "fdespesa2020", "des2020total"},
    {"despesa2021", "fdespesa2021", "des2021total"},
    {"despesa2022", "fdespesa2022", "des2022total"},
    {"despesatotalanys", "fdespesatotalanys", "destotalanys"},
}};
// clang-format on

const QString kCero = QStringLiteral("0,00");

void Reconstruir(IContextoReglas& f, const TTablaFinanciacion& t) {
    TStringAlignGrid* g = tablas::Grid(f, t.Grid);
    if (!g)
        return;
    const int n = int(t.Columnas.size());
    g->SetCells(0, 1, tablas::Texto(f.Componente("solemp", TAmbitoTabla::Formulario)).left(t.LargoNombre));
    for (int c = 0; c < n; ++c)
        g->SetCells(c + 1, 1, tablas::Texto(f.Componente(t.Columnas[c].Solicitante, TAmbitoTabla::Formulario)));

    QHash<QString, int> columnaDe;
    for (int c = 0; c < n; ++c)
        if (*t.Columnas[c].Participante)
            columnaDe.insert(QString::fromLatin1(t.Columnas[c].Participante), c + 1);
    // Before a document is open there are no stored participants: the applicant's row alone.
    const TXMLSolicitudType raiz = f.Raiz();
    const TXMLAnexosType anexos = raiz.EsNulo() ? TXMLAnexosType() : raiz.Get_Datos().Get_Anexos();
    for (int k = 0; k < anexos.Count(); ++k) {
        const TXMLAnexoType anexo = anexos.Get_Anexo(k);
        if (anexo.Get_Id().contains(QLatin1String("pag")))
            continue;
        const int fila = k + 2;
        // Every field of every annex, read in place.
        anexo.Get_Datos_anexo().Get_Campos().Recorrer([&](const TXMLCampoType& campo) {
            const QString nombre = campo.Get_Nombre();
            if (nombre == QLatin1String("fitxempnom")) {
                g->SetCells(0, fila, campo.Get_Valor().left(t.LargoNombre));
            } else if (const auto it = columnaDe.constFind(nombre); it != columnaDe.cend()) {
                const QString v = campo.Get_Valor();
                g->SetCells(*it, fila, v.isEmpty() ? kCero : v);
            }
            return true;
        });
        for (int c = 0; c < n; ++c)
            if (!*t.Columnas[c].Participante)
                g->SetCells(c + 1, fila, kCero);
    }
    // One row per row of the participant list: the applicant and each participant, in list order.
    if (const TStringAlignGrid* lista = tablas::Grid(f, "empresaspp"))
        g->SetRowCount(lista->RowCount());
    for (int c = 0; c < n; ++c) {
        QObject* total = f.Componente(t.Columnas[c].Total, TAmbitoTabla::Formulario);
        tablas::PonerTexto(total, SumarColumnaGrid(g, c + 1));
    }
    AjustarFilas(g);
    g->viewport()->update();
}

void Marcar(IContextoReglas& f, const TTablaFinanciacion& t) {
    tablas::MarcarCalculado(f.Componente(t.Grid, TAmbitoTabla::Formulario));
    for (const TColumnaFinanciacion& c : t.Columnas)
        tablas::MarcarTotal(f.Componente(c.Total, TAmbitoTabla::Formulario));
}

}  // namespace

void TTotalesFinanciacion::Instalar() {
    Marcar(FForm, kCategorias);
    Marcar(FForm, kAnyos);
    // The applicant's sum of its years shows "0,00" like every other total until a year is entered.
    // The three below are kept on the page, never written.
    for (const char* n : {"despesatotalanys", "finviattotal", "finaudtotal", "finviatpertotal"})
        tablas::MarcarTotal(FForm.Componente(n, TAmbitoTabla::Formulario));
    // Any change of the applicant's name or of one of its totals reaches both tables at once.
    QStringList fuentes{"solemp", "despertotalsol"};
    for (const TColumnaFinanciacion& c : kCategorias.Columnas)
        fuentes << QString::fromLatin1(c.Solicitante);
    for (int i = 1; i <= 7; ++i)
        fuentes << QStringLiteral("a%1").arg(i);
    for (const QString& n : fuentes)
        if (auto* e = qobject_cast<QLineEdit*>(FForm.Componente(n, TAmbitoTabla::Formulario)))
            QObject::connect(e, &QLineEdit::textChanged, e, [this] { totcostsubChange(); });
}

void TTotalesFinanciacion::totcostsubChange() {
    // The opening rebuilds both tables once its fields are in.
    if (FForm.Cargando() || FForm.RetenerFinanciacion())
        return;
    tablas::Ejecutar([this] {
        TotalesCategorias();
        TotalesAnyos();
    });
}

void TTotalesFinanciacion::TotalesCategorias() { Reconstruir(FForm, kCategorias); }

void TTotalesFinanciacion::TotalesAnyos() { Reconstruir(FForm, kAnyos); }
