/*
 * Adds, edits and deletes the rows of the two advisory tables, one in the form and one in the
 * participant frame, with the same code for both: the scope picks the table definition. Each
 * command ends in the shared step that rewrites the table's total and refreshes the wider ones.
 * The double click of the collaboration tables triggers the add or edit action by its name. A
 * separate routine strips the research and development rows from the expense tables of one scope
 * and sets the related indirect figures to zero.
 */
#include "form/TablasAsesoramiento.h"

#include "form/ComandosTablas.h"
#include "framework/Uoperaciones_grids.h"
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

// Any scope other than the form's gives the frame's table.
const TDefinicionTabla& De(TAmbitoTabla a) { return a == F ? definicion::das : definicion::dasp; }

// The expense tables whose research and development rows go.
const TDefinicionTabla* const kTablasRD[] = {
    &definicion::dpc,  &definicion::dcd2, &definicion::dmi,  &definicion::dad,  &definicion::ddg,
    &definicion::dpcp, &definicion::dpc2, &definicion::dcd3, &definicion::dmi2, &definicion::dad2,
};

}  // namespace

TTablasAsesoramiento::TTablasAsesoramiento(IContextoReglas& form, QObject* parent) : QObject(parent), FForm(form) {
    setObjectName(QStringLiteral("TablasAsesoramiento"));
}

void TTablasAsesoramiento::Instalar() {
    // Comes first because Nuevo reads the activities through Fact and the research and development
    // deletion writes to the indirect figures, all bound here.
    FAsas.Resolver(FForm);
    using tablas::TIconoComando;
    for (TAmbitoTabla a : {F, P}) {
        const QString grid = QString::fromLatin1(De(a).Nombre());
        QToolBar* barra = FForm.BarraTabla(grid, a);
        // The suffixes matter: dcd2DblClick builds the same names, such as "das_nuevo" or
        // "dasp_editar", to find the action to trigger.
        tablas::CrearAccion(FForm, this, grid + "_nuevo", "Afegir", TIconoComando::Afegir, barra, [this, a] { Nuevo(a); });
        tablas::CrearAccion(FForm, this, grid + "_eliminar", "Eliminar", TIconoComando::Eliminar, barra,
                            [this, a] { Eliminar(a); });
        tablas::CrearAccion(FForm, this, grid + "_editar", "Editar", TIconoComando::Editar, barra, [this, a] { Editar(a); });
        tablas::MarcarTotal(FForm.Componente(De(a).Total(), a));
    }
    // The collaboration tables' double click: their Enter is the common gesture.
    for (const TDefinicionTabla* d : {&definicion::dcd2, &definicion::das, &definicion::dcd3, &definicion::dasp}) {
        TStringAlignGrid* g = tablas::Grid(FForm, d->Nombre(), d->Ambito());
        if (!g) continue;
        // The pointer is captured by value and refers to a definition outside this function, so it
        // stays valid after the loop ends.
        connect(g, &TStringAlignGrid::DblClick, this, [this, d] { dcd2DblClick(*d); });
    }
}

void TTablasAsesoramiento::dcd2DblClick(const TDefinicionTabla& d) {
    const TStringAlignGrid* g = tablas::Grid(FForm, d.Nombre(), d.Ambito());
    if (!g) return;
    const QString grid = QString::fromLatin1(d.Nombre());
    // An empty test cell in row 1 means the table has no entries yet, so the double click adds;
    // otherwise it edits. Triggering the action keeps its protected execution.
    QAction* accion = tablas::BuscarAccion(FForm, grid + (g->Cells(d.Roles().Prueba, 1).isEmpty() ? "_nuevo" : "_editar"));
    if (accion) accion->trigger();
}

void TTablasAsesoramiento::AbrirEditor(TAmbitoTabla ambito, int modo) {
    const TDefinicionTabla& t = De(ambito);
    // Nuevo and Editar return early when the grid is missing, which the call to window() below
    // depends on.
    TStringAlignGrid* grid = tablas::Grid(FForm, t.Nombre(), ambito);
    // Every advisory row has the expense type "AI": the type is preset and its button hidden.
    EjecutarEditorFila(*t.Editor, grid->window(), FForm.PropietarioEditor(grid), grid, modo,
                       tablas::CaptionEditor(FForm, t, ambito), [](TFEditorFila* e) {
                           // Other editor classes are left untouched, since only this one has the
                           // type field and its button.
                           if (auto* c = qobject_cast<TFGridColaboracion*>(e)) {
                               c->recerca->setText(QStringLiteral("AI"));
                               c->BitBtnrecerca->hide();
                           }
                       });
}

void TTablasAsesoramiento::Nuevo(TAmbitoTabla ambito) {
    if (!tablas::Grid(FForm, De(ambito).Nombre(), ambito)) return;
    // Checked before the editor opens, so an unmet precondition leaves the table and its totals as
    // they were.
    if (!PrecondicionesCumplidas(FForm, De(ambito), Fact)) return;
    AbrirEditor(ambito, 0);
    Despues(ambito);
}

void TTablasAsesoramiento::Editar(TAmbitoTabla ambito) {
    const TStringAlignGrid* g = tablas::Grid(FForm, De(ambito).Nombre(), ambito);
    if (!g || g->Cells(De(ambito).Roles().Prueba, 1).isEmpty()) return;
    AbrirEditor(ambito, 1);
    // Runs however the dialog ended, because AbrirEditor reports no result.
    Despues(ambito);
}

void TTablasAsesoramiento::Eliminar(TAmbitoTabla ambito) {
    TStringAlignGrid* g = tablas::Grid(FForm, De(ambito).Nombre(), ambito);
    // Row 0 cannot be deleted.
    if (!g || g->Row() < 1) return;
    EliminarFilaGrid(g, g->Row());
    Despues(ambito);
}

void TTablasAsesoramiento::Despues(TAmbitoTabla ambito) {
    const TDefinicionTabla& t = De(ambito);
    tablas::TrasCambioImporte(FForm, ambito, t.Nombre(), t.Total(), t.Roles().Importe);
}

namespace {
// Works on one scope at a time, as kTablasRD mixes tables of both. Only each table's own total is
// rewritten; the wider totals steps are not run here.
void BorrarRD(IContextoReglas& f, TAmbitoTabla ambito, const TFamiliaAsas<QWidget>& indirectos) {
    for (const TDefinicionTabla* t : kTablasRD) {
        if (t->Ambito() != ambito) continue;
        TStringAlignGrid* g = tablas::Grid(f, t->Nombre(), ambito);
        if (!g) continue;
        for (const char* tipo : {"R", "D", "R (ane)", "D (ane)"})
            EliminarFilasPorValor(g, QString::fromLatin1(tipo), t->Roles().Tipo);
        // Summed after the deletions: a table with 100 under "R" and 50 under "AI" is left with a
        // total of 50.
        tablas::PonerTexto(f.Componente(t->Total(), ambito), SumarColumnaGrid(g, t->Roles().Importe));
    }
    // Done even if some tables were not found, since the figures do not depend on them.
    for (const auto& w : indirectos) {
        w->SetTexto(QStringLiteral("0,00"));
        w->SetEstado(false, Qt::white);
    }
}
}  // namespace

void TTablasAsesoramiento::BorrarDespesasRD() { BorrarRD(FForm, F, FIndirectos); }

void TTablasAsesoramiento::BorrarDespesasRDParticipante() { BorrarRD(FForm, P, FIndirectosParticipante); }
