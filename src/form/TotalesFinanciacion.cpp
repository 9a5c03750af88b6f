#include "form/TotalesFinanciacion.h"

#include "common/UUtilidades.h"

#include "framework/UDespachadorSalida.h"
#include "framework/UFilasTablas.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"

#include <QHash>
#include <QLineEdit>
#include <vector>

namespace {

struct TColumnaFinanciacion {
    const char* Solicitante;   // the applicant's field
    const char* Participante;  // the annex field; "" always "0,00"
    const char* Total;         // the field under the table
};

}  // namespace

struct TTablaFinanciacion {
    const TDescripcionTabla& Datos;
    int LargoNombre;
    std::vector<TColumnaFinanciacion> Columnas;  // the columns after the company's name, in order
};

namespace {

// clang-format off
const TTablaFinanciacion kCategorias{datos::dsp, 43, {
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
const TTablaFinanciacion kAnyos{datos::plan, 73, {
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

// The names of one kind of field of a table's columns, in column order.
QStringList Nombres(const TTablaFinanciacion& t, const char* TColumnaFinanciacion::*campo) {
    QStringList r;
    for (const TColumnaFinanciacion& c : t.Columnas) r << QString::fromLatin1(c.*campo);
    return r;
}

// The applicant's fields whose change rebuilds both tables: its name and its totals.
QStringList Fuentes() {
    QStringList r{QStringLiteral("solemp"), QStringLiteral("despertotalsol")};
    for (const TColumnaFinanciacion& c : kCategorias.Columnas) r << QString::fromLatin1(c.Solicitante);
    for (int i = 1; i <= 7; ++i) r << QStringLiteral("a%1").arg(i);
    return r;
}

}  // namespace

TTotalesFinanciacion::TAsasTabla::TAsasTabla(TAsas& asas, const TTablaFinanciacion& tabla)
    : Tabla(tabla), Grid(asas, tabla.Datos), Solicitante(asas, Nombres(tabla, &TColumnaFinanciacion::Solicitante)),
      Totales(asas, Nombres(tabla, &TColumnaFinanciacion::Total)) {}

void TTotalesFinanciacion::Reconstruir(const TAsasTabla& a) {
    const TTablaFinanciacion& t = a.Tabla;
    TStringAlignGrid* g = a.Grid.Grid();
    if (!g) return;
    const int n = int(t.Columnas.size());
    // The company's name, then the table's columns in their order.
    const int nombre = t.Datos.Columna(&TColumnasDatos::Empresa);
    a.Grid.SetCelda(1, &TColumnasDatos::Empresa, Fsolemp.Texto().left(t.LargoNombre));
    // Each amount as the fields write it, from the value its total reads.
    for (int c = 0; c < n; ++c) g->SetCells(nombre + c + 1, 1, TextoImporte(a.Solicitante[c].Texto()));

    // The column of each indexed annex field in this table (0 for none; the name is field 0).
    static const std::vector<QString> nombres = NombresAnexo();
    std::vector<int> columnaDe(nombres.size(), 0);
    for (size_t k = 1; k < nombres.size(); ++k)
        for (int c = 0; c < n; ++c)
            if (nombres[k] == QLatin1String(t.Columnas[c].Participante)) columnaDe[k] = c + 1;
    // Before a document is open there are no stored participants: the applicant's row alone.
    const TXMLSolicitudType raiz = FForm.Raiz();
    const TIndiceAnexos::TLectura leidos = FAnexos.Anexos(raiz.EsNulo() ? TXMLAnexosType() : raiz.Get_Datos().Get_Anexos());
    const std::vector<TIndiceAnexos::TAnexo>& anexos = *leidos;
    for (size_t k = 0; k < anexos.size(); ++k) {
        if (anexos[k].Id.contains(QLatin1String("pag"))) continue;
        const int fila = int(k) + 2;
        for (const TIndiceAnexos::TCampo& campo : anexos[k].Campos) {
            if (campo.Nombre == 0) a.Grid.SetCelda(fila, &TColumnasDatos::Empresa, campo.Valor.left(t.LargoNombre));
            else if (const int col = columnaDe[size_t(campo.Nombre)])
                g->SetCells(nombre + col, fila, campo.Valor.isEmpty() ? kCero : TextoImporte(campo.Valor));
        }
        for (int c = 0; c < n; ++c)
            if (!*t.Columnas[c].Participante) g->SetCells(nombre + c + 1, fila, kCero);
    }
    // One row per row of the participant list: the applicant and each participant, in list order.
    if (Fempresaspp) g->SetRowCount(Fempresaspp.Filas());
    for (int c = 0; c < n; ++c) a.Totales[c].SetTexto(SumarColumnaGrid(g, nombre + c + 1));
    AjustarFilas(g);
    g->viewport()->update();
}

TTotalesFinanciacion::TTotalesFinanciacion(IContextoReglas& form)
    : FForm(form), FAnexos(NombresAnexo()), FCategorias(FAsas, kCategorias), FAnyos(FAsas, kAnyos), FFuentes(FAsas, Fuentes()) {
}

void TTotalesFinanciacion::Instalar() {
    FAsas.Resolver(FForm);
    for (const TAsasTabla* t : {&FCategorias, &FAnyos}) {
        tablas::MarcarCalculado(t->Grid.Objeto());
        for (const auto& total : t->Totales) tablas::MarcarTotal(total->Objeto());
    }
    // The applicant's sum of its years shows "0,00" like every other total until a year is entered.
    // The three below are kept on the page, never written.
    for (const auto& total : FTotalesFijos) tablas::MarcarTotal(total->Objeto());
    // Any change of the applicant's name or of one of its totals reaches both tables at once.
    for (const auto& fuente : FFuentes)
        if (auto* e = qobject_cast<QLineEdit*>(fuente->Objeto()))
            QObject::connect(e, &QLineEdit::textChanged, e, [this] { totcostsubChange(); });
}

void TTotalesFinanciacion::totcostsubChange() {
    // The opening rebuilds both tables once its fields are in.
    if (FForm.Cargando() || FForm.RetenerFinanciacion()) return;
    EjecutarProtegido([this] {
        TotalesCategorias();
        TotalesAnyos();
    });
}

void TTotalesFinanciacion::TotalesCategorias() { Reconstruir(FCategorias); }

void TTotalesFinanciacion::TotalesAnyos() { Reconstruir(FAnyos); }
