#include "form/ComandosTablas.h"

#include "framework/UFilasTablas.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/MessageBoxes.h"
#include "platform/TStringAlignGrid.h"

#include <QAction>
#include <QToolBar>
#include <vector>

namespace {

using A = TAmbitoTabla;
constexpr A F = A::Formulario;
constexpr A P = A::Frame;

// clang-format off
constexpr TComandoTabla kComandos[] = {
    {"dpc",  F, "TFGridPersonalPropi", pcTipoProyecto | pcActividad | pcPersonal, "per", "", "", 0, 6, "Imp2"},
    {"dcd2", F, "TFGridColaboracion",  pcTipoProyecto | pcFinActividad, "", "Label20",
     "Desglossament de les despeses de subcontractació i col·laboracions externes del projecte", 3, 5, "Imp3"},
    {"dmi",  F, "TFGridmaterial",      pcTipoProyecto | pcActividad, "", "Label15",
     "Desglossament de les despeses d'equipament i instrumental del projecte", 0, 5, "Imp6"},
    {"dad",  F, "TFGridAltres",        pcTipoProyecto | pcActividad, "", "Label_dad",
     "Desglossament de les altres despeses del projecte", 0, 3, "Imp4"},
    {"ddg",  F, "TFGridAltres",        pcActividad, "", "Label_ddg",
     "Desglossament de les despeses derivades de la gestió del projecte", 0, 3, "Imp5"},
    {"dpc2", P, "TFGridPersonalPropi", pcTipoProyecto | pcActividad | pcPersonal, "perp", "", "", 0, 6, "Imp2"},
    {"dcd3", P, "TFGridColaboracion",  pcTipoProyecto | pcFinActividad, "", "Label20",
     "Desglossament de les despeses de subcontractació i col·laboracions externes del participant", 3, 5, "Imp5"},
    {"dmi2", P, "TFGridmaterial",      pcTipoProyecto | pcActividad, "", "Label6",
     "Desglossament de les despeses d'equipament i instrumental del participant", 0, 5, "Imp6"},
    {"dad2", P, "TFGridAltres",        pcTipoProyecto | pcActividad, "", "Label_dad2",
     "Desglossament de les altres despeses del participant", 0, 3, "Imp4"},
    {"dpcp", F, "TFGridPersonalPropi", pcActividad | pcPersonal, "per", "Label26",
     "Desglossament de les despeses derivades de la gestió del projecte (Personal)", 0, 6, "Imp_gesper"},
    {"daud", F, "TFGridDifAud",        pcNinguna, "", "Label_daud",
     "Desglossament de les despeses d'auditoria del projecte", 0, 2, "Imp8", "_Afegir|_Eliminar|_Editar"},
    {"daud2", P, "TFGridDifAud",       pcNinguna, "", "Label17",
     "Desglossament de les despeses d'auditoria del participant", 0, 2, "Imp8", "_Afegir|_Eliminar|_Editar"},
    {"ddv",  P, "TFGridDifAud",        pcNinguna, "", "",
     "Desglossament de les despeses de campanyes de comunicació i difusió dels resultats del participant", 0, 2, "Imp7"},
};
// clang-format on

struct TColumna {
    const char* Titulo;
    int Ancho;
};
struct TTitulosGrid {
    std::vector<const char*> Grids;  // grids sharing the columns; a name "frame:x" is the frame's grid x
    std::vector<TColumna> Columnas;
    bool Ajustar = true;             // row heights recomputed
};

const std::vector<TTitulosGrid>& Titulos() {
    // clang-format off
    static const std::vector<TTitulosGrid> t = {
        {{"per", "frame:perp"}, {{"Nom", 341}, {"Càrrec", 261}, {"Nova contractació", 0}, {"Hores anuals totals", 0},
                                 {"Breu curriculum vitae", 0}}},
        {{"ppp"}, {{"Nom del prototip o planta pilot", 382}, {"Data prevista comercialització", 100},
                   {"Cost total prototip o planta pilot", 100}, {"Previsió preu de venda", 100}}},
        {{"lliu"}, {{"Nom lliurable", 582}, {"Data finalització", 100}}},
        {{"aep"}, {{"Nom de l'entitat", 682}, {"Localitat", 0}, {"Tipus entitat", 0}, {"Universitat", 0}}},
        {{"act"}, {{"Núm", 30}, {"Nom", 652}, {"Data inici", 0}, {"Data fi", 0}, {"Durada", 0}, {"Descripció", 0},
                   {"Resultat / Lliurables", 0}}},
        {{"dpc", "dpcp", "frame:dpc2"}, {{"Nom de la persona", 152}, {"Càrrec que ocupa a l'empresa", 152},
                                         {"Tipus despesa", 70}, {"Activitat", 70}, {"Hores dedicades", 70},
                                         {"Cost / hora (€)", 70}, {"Import (€)", 117}}},
        {{"dcd2", "das", "frame:dcd3", "frame:dasp"}, {{"Nom de l'entitat", 1}, {"Actuació subcontractada", 257},
                                                       {"Tipus despesa", 70}, {"Activitat", 70}, {"Hores dedicades", 70},
                                                       {"Import sense IVA (€)", 117}, {"Import amb IVA (€)", 117}}},
        {{"dmi", "frame:dmi2"}, {{"Descripció despesa", 297}, {"Proveïdor", 0}, {"Tipus despesa", 50}, {"Activitat", 60},
                                 {"Quantitat", 60}, {"Import sense IVA(€)", 117}, {"Import amb IVA(€)", 117}}},
        {{"dad", "ddg", "frame:dad2"}, {{"Descripció despesa", 327}, {"Tipus despesa", 70}, {"Activitat", 70},
                                        {"Import sense IVA (€)", 117}, {"Import amb IVA (€)", 117}}},
        {{"daud", "frame:daud2"}, {{"Descripció despesa", 514}, {"Activitat", 70}, {"Import (€)", 117}}},
        {{"dsp"}, {{"Nom de l'empresa", 290}, {"Personal propi i contractat (€)", 88}, {"Col·laboracions externes (€)", 88},
                   {"Adquisició equipaments (€)", 88}, {"Altres despeses (€)", 88}, {"Assessorament en innovació (€)", 88},
                   {"Costos indirectes(€)", 88}, {"Despeses de gestió (€)", 88}, {"Despeses de gestió personal(€)", 88},
                   {"Total despesa (€)", 88}}},
        {{"plan"}, {{"Nom de l'empresa", 524}, {"2018 (€)", 93}, {"2019 (€)", 93}, {"2020 (€)", 93}, {"2021 (€)", 93},
                    {"2022 (€)", 93}, {"Total (€)", 93}}},
        {{"gridResumActivitats"}, {{"Act.", 40}, {"Personal propi i contractat (€)", 111}, {"Col·laboracions externes (€)", 111},
                                   {"Adquisició equipaments (€)", 111}, {"Altres despeses (€)", 111},
                                   {"Assessorament en innovació (€)", 111}, {"Costos indirectes (€)", 111},
                                   {"Despeses de gestió (€)", 111}, {"Despeses de gestió personal(€)", 111}, {"Total (€)", 111}},
         false},
        {{"gridResActSol"}, {{"Act.", 22}, {"Personal propi i contractat (€)", 78}, {"Col·laboracions externes (€)", 85},
                             {"Adquisició d'equipaments (€)", 85}, {"Altres despeses (€)", 72},
                             {"Assessorament en innovació (€)", 85}, {"Costos indirectes (€)", 72},
                             {"Despeses de gestió (€)", 72}, {"Despeses de gestió personal(€)", 75}, {"Total", 75}}},
        {{"frame:gridResActPar"}, {{"Act.", 40}, {"Personal propi i contractat (€)", 105}, {"Col·laboracions externes (€)", 103},
                                   {"Adquisició d'equipaments (€)", 103}, {"Altres despeses (€)", 95},
                                   {"Assesorament en innovació (€)", 87}, {"Costos indirectes (€)", 88}, {"Total", 86}}},
    };
    // clang-format on
    return t;
}

// The tables whose double click and Enter run their edit or add action, and those with Enter only
// (their double click has a handler of its own); the collaboration tables test column 3.
struct TGesto {
    const char* Grid;
    TAmbitoTabla Ambito;
    bool DobleClic;
};
// clang-format off
constexpr TGesto kGestos[] = {
    {"ppp", F, true}, {"lliu", F, true}, {"aep", F, true}, {"act", F, true}, {"per", F, true}, {"dpc", F, true},
    {"dmi", F, true}, {"dad", F, true}, {"dpcp", F, true}, {"ddg", F, true}, {"daud", F, true},
    {"perp", P, true}, {"dpc2", P, true}, {"dmi2", P, true}, {"daud2", P, true}, {"ddv", P, true}, {"dad2", P, true},
    {"dcd2", F, false}, {"das", F, false}, {"dcd3", P, false}, {"dasp", P, false},
};
// clang-format on

int ColumnaGesto(const QString& grid) {
    static const QStringList colaboracion{"dcd2", "das", "dcd3", "dasp"};
    return colaboracion.contains(grid) ? 3 : 0;
}

const QString kSinEmpresa = QStringLiteral("<nova empresa>");

}  // namespace

QString MensajePrecondicion(TPrecondicionTabla p) {
    const QString inicio = QStringLiteral("Per tal de poder introduir aquest quadre, primerament cal que consigni ");
    switch (p) {
    case pcTipoProyecto:
        return inicio + QStringLiteral("el camp \"Tipus projecte\" ");
    case pcActividad:
    case pcFinActividad:
        return inicio + QStringLiteral("l'apartat \"Activitats\"");
    case pcPersonal:
        return inicio + QStringLiteral("l'apartat \"Personal intern\"");
    case pcNinguna:
        break;
    }
    return {};
}

TComandosTablas::TComandosTablas(IContextoReglas& form, QObject* parent) : QObject(parent), FForm(form) {
    setObjectName(QStringLiteral("ComandosTablas"));
}

const TComandoTabla* TComandosTablas::Comando(const QString& grid) {
    for (const TComandoTabla& t : kComandos)
        if (grid == QLatin1String(t.Grid))
            return &t;
    return nullptr;
}

void TComandosTablas::Instalar() {
    using tablas::TIconoComando;
    auto acciones = [this](const QString& grid, TAmbitoTabla ambito, std::function<void()> nuevo,
                           std::function<void()> eliminar, std::function<void()> editar, const char* sufijos = "") {
        QToolBar* barra = FForm.BarraTabla(grid, ambito);
        const QStringList s = *sufijos ? QString::fromLatin1(sufijos).split('|') : QStringList{"_nuevo", "_eliminar", "_editar"};
        tablas::CrearAccion(FForm, this, grid + s[0], "Afegir", TIconoComando::Afegir, barra, std::move(nuevo));
        tablas::CrearAccion(FForm, this, grid + s[1], "Eliminar", TIconoComando::Eliminar, barra, std::move(eliminar));
        tablas::CrearAccion(FForm, this, grid + s[2], "Editar", TIconoComando::Editar, barra, std::move(editar));
    };
    acciones("aep", F, [this] { aep_nuevoExecute(); }, [this] { aep_eliminarExecute(); }, [this] { aep_editarExecute(); });
    for (const TComandoTabla& t : kComandos) {
        acciones(t.Grid, t.Ambito, [this, &t] { Nuevo(t); }, [this, &t] { Eliminar(t); }, [this, &t] { Editar(t); }, t.Sufijos);
        tablas::MarcarTotal(FForm.Componente(t.Total, t.Ambito));
    }

    // Row heights: the entities measure their name only, activities and staff their first two columns.
    const std::pair<const char*, TAmbitoTabla> medidas[] = {{"aep", F}, {"act", F}, {"per", F}, {"perp", P}};
    for (const auto& [nombre, ambito] : medidas)
        if (TStringAlignGrid* g = tablas::Grid(FForm, nombre, ambito))
            g->SetColumnasAltoFila(QLatin1String(nombre) == QLatin1String("aep") ? 1 : 2);

    for (const TGesto& g : kGestos) {
        TStringAlignGrid* grid = tablas::Grid(FForm, g.Grid, g.Ambito);
        if (!grid)
            continue;
        const QString nombre = g.Grid;
        const TAmbitoTabla ambito = g.Ambito;
        if (g.DobleClic)
            connect(grid, &TStringAlignGrid::DblClick, this, [this, nombre, ambito] { EjecutarGesto(nombre, ambito); });
        connect(grid, &TStringAlignGrid::EnterKey, this, [this, nombre, ambito] { EjecutarGesto(nombre, ambito); });
    }
}

void TComandosTablas::TitulosGrids() {
    for (const TTitulosGrid& t : Titulos()) {
        for (const char* nombre : t.Grids) {
            QString n = QString::fromUtf8(nombre);
            TAmbitoTabla ambito = F;
            if (n.startsWith(QLatin1String("frame:"))) {
                n = n.mid(6);
                ambito = P;
            }
            TStringAlignGrid* g = tablas::Grid(FForm, n, ambito);
            if (!g)
                continue;
            const int columnas = int(t.Columnas.size());
            if (g->ColCount() < columnas)
                g->SetColCount(columnas);
            for (int c = 0; c < columnas; ++c) {
                g->SetColWidths(c, t.Columnas[c].Ancho);
                g->SetCells(c, 0, QString::fromUtf8(t.Columnas[c].Titulo));
            }
            g->SetCells(g->ColCount(), 0, QStringLiteral("ID"));
            if (t.Ajustar)
                AjustarFilas(g);
            g->viewport()->update();
        }
    }
}

QString TComandosTablas::CaptionEditor(const TComandoTabla& t) const {
    if (!*t.EtiquetaCaption)
        return QString::fromUtf8(t.Caption);
    const QString deEtiqueta = tablas::Texto(FForm.Componente(t.EtiquetaCaption, t.Ambito));
    return deEtiqueta.isEmpty() ? QString::fromUtf8(t.Caption) : deEtiqueta;
}

void TComandosTablas::Nuevo(const TComandoTabla& t) {
    TStringAlignGrid* grid = tablas::Grid(FForm, t.Grid, t.Ambito);
    if (!grid)
        return;
    const TStringAlignGrid* act = tablas::Grid(FForm, "act");
    for (unsigned bit = 1; bit <= pcPersonal; bit <<= 1) {
        if (!(t.Precondiciones & bit))
            continue;
        bool cumple = true;
        switch (bit) {
        case pcTipoProyecto:
            cumple = !tablas::Texto(FForm.Componente("projambit", F)).isEmpty();
            break;
        case pcActividad:
            cumple = act && !act->Cells(0, 1).isEmpty();
            break;
        case pcFinActividad:
            cumple = act && !act->Cells(3, 1).isEmpty();
            break;
        case pcPersonal: {
            const TStringAlignGrid* personal = tablas::Grid(FForm, t.Personal, t.Ambito);
            cumple = personal && !personal->Cells(0, 1).isEmpty();
            break;
        }
        }
        if (!cumple) {
            plat::information(MensajePrecondicion(TPrecondicionTabla(bit)));
            return;
        }
    }
    FForm.AbrirEditorFila(t.Editor, grid, 0, CaptionEditor(t));
    Despues(t);
}

void TComandosTablas::Editar(const TComandoTabla& t) {
    TStringAlignGrid* grid = tablas::Grid(FForm, t.Grid, t.Ambito);
    if (!grid || grid->Cells(t.ColumnaPrueba, 1).isEmpty())
        return;
    FForm.AbrirEditorFila(t.Editor, grid, 1, CaptionEditor(t));
    Despues(t);
}

void TComandosTablas::Eliminar(const TComandoTabla& t) {
    TStringAlignGrid* grid = tablas::Grid(FForm, t.Grid, t.Ambito);
    if (!grid || grid->Row() < 1)
        return;
    EliminarFilaGrid(grid, grid->Row());
    Despues(t);
}

void TComandosTablas::Despues(const TComandoTabla& t) {
    tablas::TrasCambioImporte(FForm, t.Ambito, t.Grid, t.Total, t.ColumnaImporte);
}

bool TComandosTablas::EjecutarGesto(const QString& grid, TAmbitoTabla ambito) {
    const TStringAlignGrid* g = tablas::Grid(FForm, grid, ambito);
    if (!g)
        return true;
    QAction* accion = nullptr;
    if (!g->Cells(ColumnaGesto(grid), 1).isEmpty()) {
        accion = tablas::BuscarAccion(FForm, grid + "_editar");
    } else {
        accion = tablas::BuscarAccion(FForm, grid + "_nuevo");
        // The audit tables name their add action after its caption.
        if (!accion)
            accion = tablas::BuscarAccion(FForm, grid + "_afegir");
    }
    if (!accion)
        return true;
    // Our own actions report their failures themselves; this catches those of the others' actions,
    // so that a gesture reports a failure as the tool bar does.
    return tablas::Ejecutar([accion] { accion->trigger(); });
}

bool TComandosTablas::HayParticipantes() const {
    const TStringAlignGrid* lista = tablas::Grid(FForm, "empresaspp");
    return lista && lista->Cells(0, 1) != kSinEmpresa;
}

void TComandosTablas::aep_nuevoExecute() {
    if (TStringAlignGrid* aep = tablas::Grid(FForm, "aep"))
        FForm.AbrirEditorFila("TFGridEntidad", aep, 0, {});
}

void TComandosTablas::aep_editarExecute() {
    TStringAlignGrid* aep = tablas::Grid(FForm, "aep");
    if (!aep || aep->Cells(0, 1).isEmpty())
        return;
    FForm.AbrirEditorFila("TFGridEntidad", aep, 1, {});
    const int fila = aep->Row();
    const QString nombre = aep->Cells(0, fila);
    const QString id = aep->Cells(aep->ColCount(), fila);
    if (TStringAlignGrid* dcd2 = tablas::Grid(FForm, "dcd2"))
        ModificarCeldaPorId(dcd2, id, 0, nombre);
    if (HayParticipantes()) {
        FForm.RecorrerParticipantes([&] {
            if (TStringAlignGrid* dcd3 = tablas::Grid(FForm, "dcd3", P))
                ModificarCeldaPorId(dcd3, id, 0, nombre);
            FForm.GuardarParticipante();
        });
    }
}

void TComandosTablas::aep_eliminarExecute() {
    TStringAlignGrid* aep = tablas::Grid(FForm, "aep");
    if (!aep || aep->Row() < 1)
        return;
    if (!plat::question(QStringLiteral("Aquest canvi suposa esborrar les dades introduïdes al desglossament de "
                                       "col·laboracions externes per aquesta entitat, desitja continuar?")))
        return;
    const int fila = aep->Row();
    const QString id = aep->Cells(aep->ColCount(), fila);
    if (TStringAlignGrid* dcd2 = tablas::Grid(FForm, "dcd2")) {
        EliminarFilasPorId(dcd2, id);
        tablas::PonerTexto(FForm.Componente("Imp3", F), SumarColumnaGrid(dcd2, 5));
    }
    if (HayParticipantes()) {
        FForm.RecorrerParticipantes([&] {
            if (TStringAlignGrid* dcd3 = tablas::Grid(FForm, "dcd3", P)) {
                EliminarFilasPorId(dcd3, id);
                tablas::PonerTexto(FForm.Componente("Imp5", P), SumarColumnaGrid(dcd3, 5));
            }
            FForm.TotalesParticipante();
            FForm.GuardarParticipante();
        });
    }
    EliminarFilaGrid(aep, fila);
    // The category totals first: the summaries read the indirect figures they write.
    FForm.TotalesSolicitante();
    FForm.ResumenActividades();
    if (FTotalesFinanciacion)
        FTotalesFinanciacion();
}
