#include "form/TablasPersonal.h"

#include "framework/Uoperaciones_grids.h"
#include "platform/MessageBoxes.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/DefinicionesTablas.h"
#include "subforms/UGridDetallPersonal.h"

#include <QToolBar>

namespace {

constexpr auto F = TAmbitoTabla::Formulario;
constexpr auto P = TAmbitoTabla::Frame;

const QString kCaptionAddicional = QStringLiteral("Dades addicionals sobre el personal dedicat al projecte");

const TDefinicionTabla& Lista(TAmbitoTabla a) { return a == F ? definicion::per : definicion::perp; }

// The tables that name a person, by their definitions (scope, total field and amount column), and
// the column that holds the name.
struct TDependiente {
    const TDefinicionTabla& Tabla;
    int ColumnaNombre;
};
const TDependiente kDependientes[] = {
    {definicion::dpc, 0},  {definicion::dpcp, 0},          {definicion::rolActivitat, 1}, {definicion::rolActivitatGes, 1},
    {definicion::dpc2, 0}, {definicion::rolActivitatp, 1},
};

}  // namespace

TTablasPersonal::TTablasPersonal(IContextoReglas& form, QObject* parent) : QObject(parent), FForm(form) {
    setObjectName(QStringLiteral("TablasPersonal"));
}

void TTablasPersonal::Instalar() {
    using tablas::TIconoComando;
    for (TAmbitoTabla a : {F, P}) {
        const QString g = Lista(a).Nombre();
        QToolBar* barra = FForm.BarraTabla(g, a);
        tablas::CrearAccion(FForm, this, g + "_nuevo", "Afegir", TIconoComando::Afegir, barra, [this, a] { Nuevo(a); });
        tablas::CrearAccion(FForm, this, g + "_eliminar", "Eliminar", TIconoComando::Eliminar, barra, [this, a] { Eliminar(a); });
        tablas::CrearAccion(FForm, this, g + "_editar", "Editar", TIconoComando::Editar, barra, [this, a] { Editar(a); });
        tablas::CrearAccion(FForm, this, g + "_editar_addicional", "Dades addicionals", TIconoComando::Editar, barra,
                            [this, a] { EditarAddicional(a); });
    }
}

void TTablasPersonal::Despues(TAmbitoTabla ambito) {
    if (ambito == P) FForm.GuardarParticipante();
}

void TTablasPersonal::Nuevo(TAmbitoTabla ambito) {
    const TDefinicionTabla& d = Lista(ambito);
    TStringAlignGrid* g = tablas::Grid(FForm, d.Nombre(), ambito);
    if (!g) return;
    FForm.AbrirEditorTabla(*d.Editor, g, 0, QString::fromUtf8(d.Caption));
    Despues(ambito);
}

void TTablasPersonal::Editar(TAmbitoTabla ambito) {
    const TDefinicionTabla& d = Lista(ambito);
    TStringAlignGrid* g = tablas::Grid(FForm, d.Nombre(), ambito);
    if (!g || g->Cells(0, 1).isEmpty()) return;
    FForm.AbrirEditorTabla(*d.Editor, g, 1, QString::fromUtf8(d.Caption));
    Despues(ambito);
}

void TTablasPersonal::EditarAddicional(TAmbitoTabla ambito) {
    TStringAlignGrid* g = tablas::Grid(FForm, Lista(ambito).Nombre(), ambito);
    if (!g || g->Cells(1, 1).isEmpty()) return;
    // The staff's second editor: not the table's own, so not on its definition.
    FForm.AbrirEditorTabla(kEditorGridDetallPersonal, g, 1, kCaptionAddicional);
    Despues(ambito);
}

void TTablasPersonal::Eliminar(TAmbitoTabla ambito) {
    TStringAlignGrid* g = tablas::Grid(FForm, Lista(ambito).Nombre(), ambito);
    if (!g || g->Row() < 1) return;
    if (!plat::confirmDeletion(QStringLiteral("Aquest canvi suposa esborrar les dades introduides de la persona i els seus "
                                              "desglossaments associats, desitja continuar?")))
        return;
    const int fila = g->Row();
    const QString nombre = g->Cells(0, fila);
    for (const auto& [d, columnaNombre] : kDependientes) {
        if (d.Ambito() != ambito) continue;
        TStringAlignGrid* t = tablas::Grid(FForm, d.Nombre(), ambito);
        if (!t) continue;
        EliminarFilasPorValor(t, nombre, columnaNombre);
        if (*d.Total()) tablas::PonerTexto(FForm.Componente(d.Total(), ambito), SumarColumnaGrid(t, d.Roles().Importe));
    }
    EliminarFilaGrid(g, fila);
    // The category totals first: the summaries read the indirect figures they write.
    if (ambito == F) FForm.TotalesSolicitante();
    else FForm.TotalesParticipante();
    FForm.ResumenActividades();
    FForm.TotalesFinanciacion();
    Despues(ambito);
}
