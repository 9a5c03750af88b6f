#include "form/TotalesFinanciacion.h"

#include "framework/UDespachadorSalida.h"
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

const QString kNombreEmpresa = QStringLiteral("fitxempnom");

// The annex fields both tables read: the company name first, then each table's columns.
std::vector<QString> NombresAnexo() {
    std::vector<QString> n{kNombreEmpresa};
    for (const TTablaFinanciacion* t : {&kCategorias, &kAnyos})
        for (const TColumnaFinanciacion& c : t->Columnas)
            if (*c.Participante) n.push_back(QString::fromLatin1(c.Participante));
    return n;
}

void Reconstruir(IContextoReglas& f, const TTablaFinanciacion& t, TIndiceAnexos& indice) {
    TStringAlignGrid* g = tablas::Grid(f, t.Grid);
    if (!g)
        return;
    const int n = int(t.Columnas.size());
    g->SetCells(0, 1, tablas::Texto(f.Componente("solemp", TAmbitoTabla::Formulario)).left(t.LargoNombre));
    for (int c = 0; c < n; ++c)
        g->SetCells(c + 1, 1, tablas::Texto(f.Componente(t.Columnas[c].Solicitante, TAmbitoTabla::Formulario)));

    // The column of each indexed annex field in this table (0 for none; the name is field 0).
    static const std::vector<QString> nombres = NombresAnexo();
    std::vector<int> columnaDe(nombres.size(), 0);
    for (size_t k = 1; k < nombres.size(); ++k)
        for (int c = 0; c < n; ++c)
            if (nombres[k] == QLatin1String(t.Columnas[c].Participante)) columnaDe[k] = c + 1;
    // Before a document is open there are no stored participants: the applicant's row alone.
    const TXMLSolicitudType raiz = f.Raiz();
    const TIndiceAnexos::TLectura leidos = indice.Anexos(raiz.EsNulo() ? TXMLAnexosType() : raiz.Get_Datos().Get_Anexos());
    const std::vector<TIndiceAnexos::TAnexo>& anexos = *leidos;
    for (size_t k = 0; k < anexos.size(); ++k) {
        if (anexos[k].Id.contains(QLatin1String("pag")))
            continue;
        const int fila = int(k) + 2;
        for (const TIndiceAnexos::TCampo& campo : anexos[k].Campos) {
            if (campo.Nombre == 0)
                g->SetCells(0, fila, campo.Valor.left(t.LargoNombre));
            else if (const int col = columnaDe[size_t(campo.Nombre)])
                g->SetCells(col, fila, campo.Valor.isEmpty() ? kCero : campo.Valor);
        }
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

TTotalesFinanciacion::TTotalesFinanciacion(IContextoReglas& form) : FForm(form), FAnexos(NombresAnexo()) {}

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
    EjecutarProtegido([this] {
        TotalesCategorias();
        TotalesAnyos();
    });
}

void TTotalesFinanciacion::TotalesCategorias() { Reconstruir(FForm, kCategorias, FAnexos); }

void TTotalesFinanciacion::TotalesAnyos() { Reconstruir(FForm, kAnyos, FAnexos); }
