/*
 * Builds the row commands of the budget tables from their definitions and keeps dependent figures
 * in step with them. Instalar resolves the table handles, creates the actions and connects the
 * grid gestures; from then on the tool bar and EjecutarGesto reach the same handlers. Add, edit
 * and delete of an ordinary table end in Despues, which passes the change on to its total. The
 * "aep" handlers go further: an entity's hidden ID leads them to the collaboration rows of the
 * applicant and of each participant, which are renamed or removed with it.
 */
#include "form/ComandosTablas.h"

#include "framework/UDespachadorSalida.h"
#include "framework/UFilasTablas.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/MessageBoxes.h"
#include "platform/TStringAlignGrid.h"

#include <QAction>
#include <QToolBar>

namespace {

using A = TAmbitoTabla;
constexpr A F = A::Formulario;
constexpr A P = A::Frame;

// The tables whose add, delete and edit are the common commands, in their definitions' order.
bool ConComandos(const TDefinicionTabla& d) { return d.Editor && !d.ComandosPropios; }

// The name endings of a table's add, delete and edit actions.
QStringList Sufijos(const char* sufijos) {
    // Callers index the result as 0 add, 1 delete, 2 edit, so a definition's own list needs three
    // parts in that order, separated by '|'. An empty list gives the defaults: "aep" becomes
    // "aep_nuevo", "aep_eliminar" and "aep_editar".
    return *sufijos ? QString::fromLatin1(sufijos).split('|') : QStringList{"_nuevo", "_eliminar", "_editar"};
}

const QString kSinEmpresa = QStringLiteral("<nova empresa>");

using R = TColumnasDatos;

}  // namespace

// Takes a single flag. Both activity flags share one text because the user fills them in the same
// section; pcNinguna or a combination of flags gives an empty string.
QString MensajePrecondicion(TPrecondicionTabla p) {
    const QString inicio = QStringLiteral("Per tal de poder introduir aquest quadre, primerament cal que consigni ");
    switch (p) {
    case pcTipoProyecto: return inicio + QStringLiteral("el camp \"Tipus projecte\" ");
    case pcActividad:
    case pcFinActividad: return inicio + QStringLiteral("l'apartat \"Activitats\"");
    case pcPersonal: return inicio + QStringLiteral("l'apartat \"Personal intern\"");
    case pcNinguna: break;
    }
    return {};
}

namespace {

// The data entry of the staff list a definition names, in the definition's scope; nullptr for a
// list the data description does not hold.
const TDescripcionTabla* DatosPersonal(const TDefinicionTabla& t) {
    for (const TDescripcionTabla* d : datos::Tablas())
        if (d->Ambito == t.Ambito() && qstrcmp(d->Nombre, t.Personal) == 0) return d;
    return nullptr;
}

}  // namespace

bool PrecondicionesCumplidas(IContextoReglas& f, const TDefinicionTabla& t, const TAsaTabla& act, const TAsaTabla* personal) {
    // The bit doubles from 1 up to pcPersonal, so pcPersonal must stay the highest flag: one above
    // it would never be tested. A flag in this range without a case below counts as met.
    for (unsigned bit = 1; bit <= pcPersonal; bit <<= 1) {
        if (!(t.Precondiciones & bit)) continue;
        bool cumple = true;
        switch (bit) {
        case pcTipoProyecto: cumple = !tablas::Texto(f.Componente(datos::TTipoProyecto::Campo, F)).isEmpty(); break;
        case pcActividad: cumple = !act.Celda(1, &R::Actividad).isEmpty(); break;
        case pcFinActividad: cumple = !act.Celda(1, &R::FechaFin).isEmpty(); break;
        // A staff list that was not handed over counts as missing, just like one without rows.
        case pcPersonal: cumple = personal && personal->ConFilas(); break;
        }
        if (!cumple) {
            plat::information(MensajePrecondicion(TPrecondicionTabla(bit)));
            return false;
        }
    }
    return true;
}

// Propia is declared before Asa and so is already built when Asa's initializer falls back on it.
TComandosTablas::TListaPersonal::TListaPersonal(TAsas& asas, const TDefinicionTabla& t)
    : Propia{.Nombre = t.Personal, .Ambito = t.Ambito()}, Asa(asas, DatosPersonal(t) ? *DatosPersonal(t) : Propia) {}

TComandosTablas::TComandosTablas(IContextoReglas& form, QObject* parent)
    : TComandosTablas(form, DefinicionesTablas(), parent) {}

TComandosTablas::TComandosTablas(IContextoReglas& form, std::span<const TDefinicionTabla* const> definiciones, QObject* parent)
    : QObject(parent), FForm(form), FDefiniciones(definiciones) {
    setObjectName(QStringLiteral("ComandosTablas"));
    // Personal searches the lists made so far, so tables naming the same staff list in the same
    // scope share one handle. They are created here to be present when Instalar resolves FAsas,
    // and held by pointer so that the addresses Personal returns survive the vector's growth.
    for (const TDefinicionTabla* d : FDefiniciones)
        if (ConComandos(*d) && (d->Precondiciones & pcPersonal) && !Personal(*d))
            FPersonal.push_back(std::make_unique<TListaPersonal>(FAsas, *d));
}

const TAsaTabla* TComandosTablas::Personal(const TDefinicionTabla& t) const {
    for (const auto& p : FPersonal)
        if (p->Asa.Ambito() == t.Ambito() && p->Asa.Nombre() == QLatin1String(t.Personal)) return &p->Asa;
    return nullptr;
}

// Searches the definitions this object serves, with or without common commands, and needs the
// scope to match; Comando instead searches the application's definitions by name alone and takes
// the first with common commands.
const TDefinicionTabla* TComandosTablas::Definicion(const QString& grid, TAmbitoTabla ambito) const {
    for (const TDefinicionTabla* d : FDefiniciones)
        if (d->Ambito() == ambito && grid == QLatin1String(d->Nombre())) return d;
    return nullptr;
}

const TComandoTabla* TComandosTablas::Comando(const QString& grid) {
    for (const TDefinicionTabla* d : DefinicionesTablas())
        if (ConComandos(*d) && grid == QLatin1String(d->Nombre())) return d;
    return nullptr;
}

void TComandosTablas::Instalar() {
    FAsas.Resolver(FForm);
    using tablas::TIconoComando;
    auto acciones = [this](const QString& grid, TAmbitoTabla ambito, std::function<void()> nuevo,
                           std::function<void()> eliminar, std::function<void()> editar, const char* sufijos = "") {
        QToolBar* barra = FForm.BarraTabla(grid, ambito);
        const QStringList s = Sufijos(sufijos);
        tablas::CrearAccion(FForm, this, grid + s[0], "Afegir", TIconoComando::Afegir, barra, std::move(nuevo));
        tablas::CrearAccion(FForm, this, grid + s[1], "Eliminar", TIconoComando::Eliminar, barra, std::move(eliminar));
        tablas::CrearAccion(FForm, this, grid + s[2], "Editar", TIconoComando::Editar, barra, std::move(editar));
    };
    // "aep" has handlers of its own because its edit and delete also touch the collaboration
    // tables.
    acciones(
        "aep", F, [this] { aep_nuevoExecute(); }, [this] { aep_eliminarExecute(); }, [this] { aep_editarExecute(); });
    for (const TDefinicionTabla* d : FDefiniciones) {
        if (!ConComandos(*d)) continue;
        const TComandoTabla& t = *d;
        // The handlers refer to the definition itself, not to a copy, so the definitions must
        // outlive these actions.
        acciones(
            t.Nombre(), t.Ambito(), [this, &t] { Nuevo(t); }, [this, &t] { Eliminar(t); }, [this, &t] { Editar(t); },
            t.Sufijos);
        tablas::MarcarTotal(FForm.Componente(t.Total(), t.Ambito()));
    }

    // This pass covers the tables with commands of their own too, since EjecutarGesto finds an
    // action by its name, whoever created it.
    for (const TDefinicionTabla* d : FDefiniciones) {
        TStringAlignGrid* grid = tablas::Grid(FForm, d->Nombre(), d->Ambito());
        if (!grid) continue;
        // Row heights: the entities measure their name only, activities and staff their first two columns.
        if (d->ColumnasAltoFila > 0) grid->SetColumnasAltoFila(d->ColumnasAltoFila);
        if (d->Gesto == TGestoTabla::Ninguno) continue;
        const QString nombre = d->Nombre();
        const TAmbitoTabla ambito = d->Ambito();
        // Nothing prevents a repeated connection: running Instalar twice would make each gesture
        // act twice.
        if (d->Gesto == TGestoTabla::DobleClicYEnter)
            connect(grid, &TStringAlignGrid::DblClick, this, [this, nombre, ambito] { EjecutarGesto(nombre, ambito); });
        connect(grid, &TStringAlignGrid::EnterKey, this, [this, nombre, ambito] { EjecutarGesto(nombre, ambito); });
    }
}

void TComandosTablas::TitulosGrids() {
    for (const TDefinicionTabla* d : FDefiniciones) {
        // The declaration tables (those with commands of their own names) the form lays out itself.
        if (d->Columnas.empty() || *d->Comandos) continue;
        TStringAlignGrid* g = tablas::Grid(FForm, d->Nombre(), d->Ambito());
        if (!g) continue;
        const int columnas = int(d->Columnas.size());
        // The grid is only ever widened here, and before the ID title is placed, because that
        // position depends on the column count.
        if (g->ColCount() < columnas) g->SetColCount(columnas);
        for (int c = 0; c < columnas; ++c) {
            g->SetColWidths(c, d->Columnas[c].Ancho);
            g->SetCells(c, 0, QString::fromUtf8(d->Columnas[c].Titulo));
        }
        // The ID sits one past the counted columns: with 5 columns, 0 to 4 carry titles and the ID
        // goes in column 5. The "aep" handlers read it from the same place, so a later change of
        // the column count would make them look elsewhere.
        g->SetCells(g->ColCount(), 0, QStringLiteral("ID"));
        if (d->AjustarFilas) AjustarFilas(g);
        g->viewport()->update();
    }
}

QString TComandosTablas::CaptionEditor(const TComandoTabla& t) const { return tablas::CaptionEditor(FForm, t, t.Ambito()); }

void TComandosTablas::Nuevo(const TComandoTabla& t) {
    TStringAlignGrid* grid = tablas::Grid(FForm, t.Nombre(), t.Ambito());
    if (!grid) return;
    if (!PrecondicionesCumplidas(FForm, t, Fact, Personal(t))) return;
    // The 0 asks for a new row, where Editar passes 1 for an existing one. No result is checked,
    // so the total is refreshed whatever happened in the editor.
    FForm.AbrirEditorTabla(*t.Editor, grid, 0, CaptionEditor(t));
    Despues(t);
}

void TComandosTablas::Editar(const TComandoTabla& t) {
    TStringAlignGrid* grid = tablas::Grid(FForm, t.Nombre(), t.Ambito());
    // An empty test cell in row 1 means the table has no data yet, so there is nothing to edit.
    if (!grid || grid->Cells(t.Roles().Prueba, 1).isEmpty()) return;
    FForm.AbrirEditorTabla(*t.Editor, grid, 1, CaptionEditor(t));
    Despues(t);
}

void TComandosTablas::Eliminar(const TComandoTabla& t) {
    TStringAlignGrid* grid = tablas::Grid(FForm, t.Nombre(), t.Ambito());
    // Row 0 holds the titles and must not be deleted.
    if (!grid || grid->Row() < 1) return;
    EliminarFilaGrid(grid, grid->Row());
    Despues(t);
}

void TComandosTablas::Despues(const TComandoTabla& t) {
    tablas::TrasCambioImporte(FForm, t.Ambito(), t.Nombre(), t.Total(), t.Roles().Importe);
}

// A missing grid or action answers true, because nothing ran and so nothing failed. A table
// without a definition is still served, with the default endings and the default test cell.
bool TComandosTablas::EjecutarGesto(const QString& grid, TAmbitoTabla ambito) {
    const TStringAlignGrid* g = tablas::Grid(FForm, grid, ambito);
    if (!g) return true;
    const TDefinicionTabla* d = Definicion(grid, ambito);
    const QStringList sufijos = Sufijos(d ? d->Sufijos : "");
    // Row 1 decides, not the selected row: with its test cell filled, ending 2 is used and the
    // edit action runs; otherwise ending 0, the add action.
    const bool llena = !g->Cells(d ? d->Roles().Prueba : TColumnasDatos{}.Prueba, 1).isEmpty();
    QAction* accion = tablas::BuscarAccion(FForm, grid + sufijos[llena ? 2 : 0]);
    if (!accion) return true;
    // Our own actions report their failures themselves; this catches those of the others' actions,
    // so that a gesture reports a failure as the tool bar does.
    return EjecutarProtegido([accion] { accion->trigger(); });
}

// Only row 1 is read: the placeholder text there means that no participant has been entered, and
// the cascades then skip the participants.
bool TComandosTablas::HayParticipantes() const { return Fempresaspp && Fempresaspp.Celda(1, &R::Nif) != kSinEmpresa; }

void TComandosTablas::aep_nuevoExecute() {
    if (TStringAlignGrid* aep = Faep.Grid()) FForm.AbrirEditorTabla(*definicion::aep.Editor, aep, 0, {});
}

void TComandosTablas::aep_editarExecute() {
    TStringAlignGrid* aep = Faep.Grid();
    if (!aep || !Faep.ConFilas()) return;
    FForm.AbrirEditorTabla(*definicion::aep.Editor, aep, 1, {});
    // Row, name and ID are read after the editor returns, so the name is the edited one. The
    // collaboration rows are found by ID, since they still hold the old name.
    const int fila = aep->Row();
    const QString nombre = Faep.Celda(fila, &R::Entidad);
    const QString id = aep->Cells(aep->ColCount(), fila);
    // The collaboration rows take the entity's new name.
    if (TStringAlignGrid* g = Fdcd2.Grid()) ModificarCeldaPorId(g, id, Fdcd2.Datos().Columna(&R::Entidad), nombre);
    if (HayParticipantes()) {
        // Each participant's rows are changed while that participant is being visited, and saved
        // before the next one takes its turn.
        FForm.RecorrerParticipantes([&] {
            if (TStringAlignGrid* g = Fdcd3.Grid()) ModificarCeldaPorId(g, id, Fdcd3.Datos().Columna(&R::Entidad), nombre);
            FForm.GuardarParticipante();
        });
    }
}

void TComandosTablas::aep_eliminarExecute() {
    TStringAlignGrid* aep = Faep.Grid();
    if (!aep || aep->Row() < 1) return;
    if (!plat::confirmDeletion(QStringLiteral("Aquest canvi suposa esborrar les dades introduïdes al desglossament de "
                                              "col·laboracions externes per aquesta entitat, desitja continuar?")))
        return;
    const int fila = aep->Row();
    // The ID is taken before anything is deleted, as it is the only key to the entity's
    // collaboration rows and goes away with the entity's own row.
    const QString id = aep->Cells(aep->ColCount(), fila);
    if (TStringAlignGrid* g = Fdcd2.Grid()) {
        EliminarFilasPorId(g, id);
        // Summed after the deletion: if rows of 100 and 250 belong to different entities, removing
        // the first entity leaves a total of 250.
        tablas::PonerTexto(FForm.Componente(Fdcd2.Datos().Total, F), Fdcd2.Suma(&R::Importe));
    }
    if (HayParticipantes()) {
        FForm.RecorrerParticipantes([&] {
            if (TStringAlignGrid* g = Fdcd3.Grid()) {
                EliminarFilasPorId(g, id);
                tablas::PonerTexto(FForm.Componente(Fdcd3.Datos().Total, P), Fdcd3.Suma(&R::Importe));
            }
            // The participant's totals are recalculated before saving, so that the stored data
            // match the remaining rows.
            FForm.TotalesParticipante();
            FForm.GuardarParticipante();
        });
    }
    EliminarFilaGrid(aep, fila);
    // The category totals first: the summaries read the indirect figures they write.
    FForm.TotalesSolicitante();
    FForm.ResumenActividades();
    // The callback is optional, and calling an empty std::function would throw.
    if (FTotalesFinanciacion) FTotalesFinanciacion();
}
