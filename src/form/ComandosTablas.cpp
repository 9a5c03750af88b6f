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
    return *sufijos ? QString::fromLatin1(sufijos).split('|') : QStringList{"_nuevo", "_eliminar", "_editar"};
}

const QString kSinEmpresa = QStringLiteral("<nova empresa>");

}  // namespace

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

bool PrecondicionesCumplidas(IContextoReglas& f, const TDefinicionTabla& t) {
    const TStringAlignGrid* act = tablas::Grid(f, "act");
    for (unsigned bit = 1; bit <= pcPersonal; bit <<= 1) {
        if (!(t.Precondiciones & bit)) continue;
        bool cumple = true;
        switch (bit) {
        case pcTipoProyecto: cumple = !tablas::Texto(f.Componente(datos::TTipoProyecto::Campo, F)).isEmpty(); break;
        case pcActividad: cumple = act && !act->Cells(0, 1).isEmpty(); break;
        case pcFinActividad: cumple = act && !act->Cells(3, 1).isEmpty(); break;
        case pcPersonal: {
            const TStringAlignGrid* personal = tablas::Grid(f, t.Personal, t.Ambito());
            cumple = personal && !personal->Cells(0, 1).isEmpty();
            break;
        }
        }
        if (!cumple) {
            plat::information(MensajePrecondicion(TPrecondicionTabla(bit)));
            return false;
        }
    }
    return true;
}

TComandosTablas::TComandosTablas(IContextoReglas& form, QObject* parent)
    : TComandosTablas(form, DefinicionesTablas(), parent) {}

TComandosTablas::TComandosTablas(IContextoReglas& form, std::span<const TDefinicionTabla* const> definiciones, QObject* parent)
    : QObject(parent), FForm(form), FDefiniciones(definiciones) {
    setObjectName(QStringLiteral("ComandosTablas"));
}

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
    using tablas::TIconoComando;
    auto acciones = [this](const QString& grid, TAmbitoTabla ambito, std::function<void()> nuevo,
                           std::function<void()> eliminar, std::function<void()> editar, const char* sufijos = "") {
        QToolBar* barra = FForm.BarraTabla(grid, ambito);
        const QStringList s = Sufijos(sufijos);
        tablas::CrearAccion(FForm, this, grid + s[0], "Afegir", TIconoComando::Afegir, barra, std::move(nuevo));
        tablas::CrearAccion(FForm, this, grid + s[1], "Eliminar", TIconoComando::Eliminar, barra, std::move(eliminar));
        tablas::CrearAccion(FForm, this, grid + s[2], "Editar", TIconoComando::Editar, barra, std::move(editar));
    };
    acciones(
        "aep", F, [this] { aep_nuevoExecute(); }, [this] { aep_eliminarExecute(); }, [this] { aep_editarExecute(); });
    for (const TDefinicionTabla* d : FDefiniciones) {
        if (!ConComandos(*d)) continue;
        const TComandoTabla& t = *d;
        acciones(
            t.Nombre(), t.Ambito(), [this, &t] { Nuevo(t); }, [this, &t] { Eliminar(t); }, [this, &t] { Editar(t); },
            t.Sufijos);
        tablas::MarcarTotal(FForm.Componente(t.Total(), t.Ambito()));
    }

    for (const TDefinicionTabla* d : FDefiniciones) {
        TStringAlignGrid* grid = tablas::Grid(FForm, d->Nombre(), d->Ambito());
        if (!grid) continue;
        // Row heights: the entities measure their name only, activities and staff their first two columns.
        if (d->ColumnasAltoFila > 0) grid->SetColumnasAltoFila(d->ColumnasAltoFila);
        if (d->Gesto == TGestoTabla::Ninguno) continue;
        const QString nombre = d->Nombre();
        const TAmbitoTabla ambito = d->Ambito();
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
        if (g->ColCount() < columnas) g->SetColCount(columnas);
        for (int c = 0; c < columnas; ++c) {
            g->SetColWidths(c, d->Columnas[c].Ancho);
            g->SetCells(c, 0, QString::fromUtf8(d->Columnas[c].Titulo));
        }
        g->SetCells(g->ColCount(), 0, QStringLiteral("ID"));
        if (d->AjustarFilas) AjustarFilas(g);
        g->viewport()->update();
    }
}

QString TComandosTablas::CaptionEditor(const TComandoTabla& t) const { return tablas::CaptionEditor(FForm, t, t.Ambito()); }

void TComandosTablas::Nuevo(const TComandoTabla& t) {
    TStringAlignGrid* grid = tablas::Grid(FForm, t.Nombre(), t.Ambito());
    if (!grid) return;
    if (!PrecondicionesCumplidas(FForm, t)) return;
    FForm.AbrirEditorTabla(*t.Editor, grid, 0, CaptionEditor(t));
    Despues(t);
}

void TComandosTablas::Editar(const TComandoTabla& t) {
    TStringAlignGrid* grid = tablas::Grid(FForm, t.Nombre(), t.Ambito());
    if (!grid || grid->Cells(t.Roles().Prueba, 1).isEmpty()) return;
    FForm.AbrirEditorTabla(*t.Editor, grid, 1, CaptionEditor(t));
    Despues(t);
}

void TComandosTablas::Eliminar(const TComandoTabla& t) {
    TStringAlignGrid* grid = tablas::Grid(FForm, t.Nombre(), t.Ambito());
    if (!grid || grid->Row() < 1) return;
    EliminarFilaGrid(grid, grid->Row());
    Despues(t);
}

void TComandosTablas::Despues(const TComandoTabla& t) {
    tablas::TrasCambioImporte(FForm, t.Ambito(), t.Nombre(), t.Total(), t.Roles().Importe);
}

bool TComandosTablas::EjecutarGesto(const QString& grid, TAmbitoTabla ambito) {
    const TStringAlignGrid* g = tablas::Grid(FForm, grid, ambito);
    if (!g) return true;
    const TDefinicionTabla* d = Definicion(grid, ambito);
    const QStringList sufijos = Sufijos(d ? d->Sufijos : "");
    const bool llena = !g->Cells(d ? d->Roles().Prueba : 0, 1).isEmpty();
    QAction* accion = tablas::BuscarAccion(FForm, grid + sufijos[llena ? 2 : 0]);
    if (!accion) return true;
    // Our own actions report their failures themselves; this catches those of the others' actions,
    // so that a gesture reports a failure as the tool bar does.
    return EjecutarProtegido([accion] { accion->trigger(); });
}

bool TComandosTablas::HayParticipantes() const {
    const TStringAlignGrid* lista = tablas::Grid(FForm, "empresaspp");
    return lista && lista->Cells(0, 1) != kSinEmpresa;
}

void TComandosTablas::aep_nuevoExecute() {
    if (TStringAlignGrid* aep = tablas::Grid(FForm, "aep")) FForm.AbrirEditorTabla(*definicion::aep.Editor, aep, 0, {});
}

void TComandosTablas::aep_editarExecute() {
    TStringAlignGrid* aep = tablas::Grid(FForm, "aep");
    if (!aep || aep->Cells(0, 1).isEmpty()) return;
    FForm.AbrirEditorTabla(*definicion::aep.Editor, aep, 1, {});
    const int fila = aep->Row();
    const QString nombre = aep->Cells(definicion::aep.Roles().Entidad, fila);
    const QString id = aep->Cells(aep->ColCount(), fila);
    // The collaboration rows take the entity's new name.
    const TDefinicionTabla& dcd2 = definicion::dcd2;
    const TDefinicionTabla& dcd3 = definicion::dcd3;
    if (TStringAlignGrid* g = tablas::Grid(FForm, dcd2.Nombre())) ModificarCeldaPorId(g, id, dcd2.Roles().Entidad, nombre);
    if (HayParticipantes()) {
        FForm.RecorrerParticipantes([&] {
            if (TStringAlignGrid* g = tablas::Grid(FForm, dcd3.Nombre(), P))
                ModificarCeldaPorId(g, id, dcd3.Roles().Entidad, nombre);
            FForm.GuardarParticipante();
        });
    }
}

void TComandosTablas::aep_eliminarExecute() {
    TStringAlignGrid* aep = tablas::Grid(FForm, "aep");
    if (!aep || aep->Row() < 1) return;
    if (!plat::confirmDeletion(QStringLiteral("Aquest canvi suposa esborrar les dades introduïdes al desglossament de "
                                              "col·laboracions externes per aquesta entitat, desitja continuar?")))
        return;
    const int fila = aep->Row();
    const QString id = aep->Cells(aep->ColCount(), fila);
    const TDefinicionTabla& dcd2 = definicion::dcd2;
    const TDefinicionTabla& dcd3 = definicion::dcd3;
    if (TStringAlignGrid* g = tablas::Grid(FForm, dcd2.Nombre())) {
        EliminarFilasPorId(g, id);
        tablas::PonerTexto(FForm.Componente(dcd2.Total(), F), SumarColumnaGrid(g, dcd2.Roles().Importe));
    }
    if (HayParticipantes()) {
        FForm.RecorrerParticipantes([&] {
            if (TStringAlignGrid* g = tablas::Grid(FForm, dcd3.Nombre(), P)) {
                EliminarFilasPorId(g, id);
                tablas::PonerTexto(FForm.Componente(dcd3.Total(), P), SumarColumnaGrid(g, dcd3.Roles().Importe));
            }
            FForm.TotalesParticipante();
            FForm.GuardarParticipante();
        });
    }
    EliminarFilaGrid(aep, fila);
    // The category totals first: the summaries read the indirect figures they write.
    FForm.TotalesSolicitante();
    FForm.ResumenActividades();
    if (FTotalesFinanciacion) FTotalesFinanciacion();
}
