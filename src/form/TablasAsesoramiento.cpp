#include "form/TablasAsesoramiento.h"

#include "form/ComandosTablas.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/MessageBoxes.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UEditoresFila.h"
#include "subforms/UGridColaboracion.h"

#include <QAction>
#include <QColor>
#include <QPushButton>
#include <QToolBar>

namespace {

constexpr auto F = TAmbitoTabla::Formulario;
constexpr auto P = TAmbitoTabla::Frame;

struct TAsesoramiento {
    const char* Grid;
    const char* Total;
    const char* Etiqueta;
    const char* Caption;
};
const TAsesoramiento kSolicitante{"das", "Imp7", "Label16",
                                  "Desglossament de les despeses per les activitats d'assessorament i suport en matèria "
                                  "d'innovació per a pimes\ndel projecte"};
const TAsesoramiento kParticipante{"dasp", "Imp_7par", "lbl2",
                                   "Desglossament de les despeses per les activitats d'assessorament i suport en matèria "
                                   "d'innovació per a pimes\ndel participant"};
const TAsesoramiento& De(TAmbitoTabla a) { return a == F ? kSolicitante : kParticipante; }

// The expense tables whose research and development rows go: grid, kind column, total, amount column.
struct TTablaRD {
    TAmbitoTabla Ambito;
    const char* Grid;
    int ColumnaTipo;
    const char* Total;
    int ColumnaImporte;
};
// clang-format off
constexpr TTablaRD kTablasRD[] = {
    {F, "dpc", 2, "Imp2", 6}, {F, "dcd2", 2, "Imp3", 5}, {F, "dmi", 2, "Imp6", 5},
    {F, "dad", 1, "Imp4", 3}, {F, "ddg", 1, "Imp5", 3}, {F, "dpcp", 2, "Imp_gesper", 6},
    {P, "dpc2", 2, "Imp2", 6}, {P, "dcd3", 2, "Imp5", 5}, {P, "dmi2", 2, "Imp6", 5}, {P, "dad2", 1, "Imp4", 3},
};
// clang-format on

}  // namespace

TTablasAsesoramiento::TTablasAsesoramiento(IContextoReglas& form, QObject* parent) : QObject(parent), FForm(form) {
    setObjectName(QStringLiteral("TablasAsesoramiento"));
}

void TTablasAsesoramiento::Instalar() {
    using tablas::TIconoComando;
    for (TAmbitoTabla a : {F, P}) {
        const QString grid = QString::fromLatin1(De(a).Grid);
        QToolBar* barra = FForm.BarraTabla(grid, a);
        tablas::CrearAccion(FForm, this, grid + "_nuevo", "Afegir", TIconoComando::Afegir, barra, [this, a] { Nuevo(a); });
        tablas::CrearAccion(FForm, this, grid + "_eliminar", "Eliminar", TIconoComando::Eliminar, barra, [this, a] { Eliminar(a); });
        tablas::CrearAccion(FForm, this, grid + "_editar", "Editar", TIconoComando::Editar, barra, [this, a] { Editar(a); });
        tablas::MarcarTotal(FForm.Componente(De(a).Total, a));
    }
    for (const auto& [grid, ambito] : {std::pair{"dcd2", F}, {"das", F}, {"dcd3", P}, {"dasp", P}}) {
        TStringAlignGrid* g = tablas::Grid(FForm, grid, ambito);
        if (!g) continue;
        const QString nombre = QString::fromLatin1(grid);
        const TAmbitoTabla a = ambito;
        connect(g, &TStringAlignGrid::DblClick, this, [this, nombre, a] { dcd2DblClick(nombre, a); });
    }
}

void TTablasAsesoramiento::dcd2DblClick(const QString& grid, TAmbitoTabla ambito) {
    const TStringAlignGrid* g = tablas::Grid(FForm, grid, ambito);
    if (!g) return;
    QAction* accion = tablas::BuscarAccion(FForm, grid + (g->Cells(3, 1).isEmpty() ? "_nuevo" : "_editar"));
    if (accion) accion->trigger();
}

void TTablasAsesoramiento::AbrirEditor(TAmbitoTabla ambito, int modo) {
    const TAsesoramiento& t = De(ambito);
    TStringAlignGrid* grid = tablas::Grid(FForm, t.Grid, ambito);
    const QString etiqueta = tablas::Texto(FForm.Componente(t.Etiqueta, ambito));
    // Every advisory row has the expense type "AI": the type is preset and its button hidden.
    EjecutarEditorFila(QStringLiteral("TFGridColaboracion"), grid->window(), FForm.PropietarioEditor(grid), grid, modo,
                       etiqueta.isEmpty() ? QString::fromUtf8(t.Caption) : etiqueta, [](TFEditorFila* e) {
                           if (auto* c = qobject_cast<TFGridColaboracion*>(e)) {
                               c->recerca->setText(QStringLiteral("AI"));
                               c->BitBtnrecerca->hide();
                           }
                       });
}

void TTablasAsesoramiento::Nuevo(TAmbitoTabla ambito) {
    if (!tablas::Grid(FForm, De(ambito).Grid, ambito)) return;
    if (tablas::Texto(FForm.Componente(QStringLiteral("projambit"), F)).isEmpty()) {
        plat::information(MensajePrecondicion(pcTipoProyecto));
        return;
    }
    const TStringAlignGrid* act = tablas::Grid(FForm, QStringLiteral("act"));
    if (!act || act->Cells(3, 1).isEmpty()) {
        plat::information(MensajePrecondicion(pcFinActividad));
        return;
    }
    AbrirEditor(ambito, 0);
    Despues(ambito);
}

void TTablasAsesoramiento::Editar(TAmbitoTabla ambito) {
    const TStringAlignGrid* g = tablas::Grid(FForm, De(ambito).Grid, ambito);
    if (!g || g->Cells(3, 1).isEmpty()) return;
    AbrirEditor(ambito, 1);
    Despues(ambito);
}

void TTablasAsesoramiento::Eliminar(TAmbitoTabla ambito) {
    TStringAlignGrid* g = tablas::Grid(FForm, De(ambito).Grid, ambito);
    if (!g || g->Row() < 1) return;
    EliminarFilaGrid(g, g->Row());
    Despues(ambito);
}

void TTablasAsesoramiento::Despues(TAmbitoTabla ambito) {
    const TAsesoramiento& t = De(ambito);
    tablas::TrasCambioImporte(FForm, ambito, t.Grid, t.Total, 5);
}

namespace {
void BorrarRD(IContextoReglas& f, TAmbitoTabla ambito, std::initializer_list<const char*> indirectos) {
    for (const TTablaRD& t : kTablasRD) {
        if (t.Ambito != ambito) continue;
        TStringAlignGrid* g = tablas::Grid(f, t.Grid, ambito);
        if (!g) continue;
        for (const char* tipo : {"R", "D", "R (ane)", "D (ane)"}) EliminarFilasPorValor(g, QString::fromLatin1(tipo), t.ColumnaTipo);
        tablas::PonerTexto(f.Componente(t.Total, ambito), SumarColumnaGrid(g, t.ColumnaImporte));
    }
    for (const char* n : indirectos) {
        auto* w = qobject_cast<QWidget*>(f.Componente(QString::fromLatin1(n), ambito));
        if (!w) continue;
        tablas::PonerTexto(w, QStringLiteral("0,00"));
        w->setEnabled(false);
        w->setProperty("Color", QColor(Qt::white));
    }
}
}  // namespace

void TTablasAsesoramiento::BorrarDespesasRD() {
    BorrarRD(FForm, F, {"indrecercasol", "inddesensol", "indrecercaanesol", "inddesenanesol"});
}

void TTablasAsesoramiento::BorrarDespesasRDParticipante() {
    BorrarRD(FForm, P, {"indrecerca", "inddesen", "indrecercaane", "inddesenane"});
}
