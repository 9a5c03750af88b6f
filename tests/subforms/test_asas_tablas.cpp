// A table handle reads by role, and what it reads is checked when its rules install: a table the
// form does not have, or a role its data entry has no column for, fails the install by name
// instead of reading "". The row editors' tables are held that way by their owner.
#include "TestSupport.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/AsasControl.h"
#include "subforms/UEditoresFila.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using R = TColumnasDatos;

// Grids by name and scope, as a form and its frame hold them.
struct TTablasPrueba {
    QWidget w;
    QHash<QString, QObject*> formulario, frame;
    TStringAlignGrid* grid(const char* nombre, TAmbitoTabla a = TAmbitoTabla::Formulario) {
        auto* g = new TStringAlignGrid(&w);
        g->setObjectName(QLatin1String(nombre));
        g->SetColCount(8);
        g->SetRowCount(2);
        (a == TAmbitoTabla::Frame ? frame : formulario).insert(g->objectName(), g);
        return g;
    }
    TAsas::TBuscador buscador() {
        return [this](const QString& n, TAmbitoTabla a) { return (a == TAmbitoTabla::Frame ? frame : formulario).value(n); };
    }
};

std::string Error(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(AsasTablas, AMissingTableOrARoleItsEntryLacksFailsTheInstallByName) {
    TTablasPrueba t;
    TStringAlignGrid* act = t.grid("act");
    act->SetCells(datos::act.Columnas.FechaFin, 1, "31/12/2019");

    TAsas asas;
    TAsaTabla activitats{asas, datos::act, {&R::Actividad, &R::FechaFin}};
    EXPECT_TRUE(asas.Resolver(t.buscador()).isEmpty());
    EXPECT_EQ(activitats.Celda(1, &R::FechaFin), "31/12/2019");

    // The activities have no hours, and the entities' table is not there: both are named, the
    // missing controls first, each once.
    TAsas malas;
    TAsaTabla conErrata{malas, datos::act, {&R::Actividad, &R::Horas, &R::Horas}};
    TAsaTabla entitats{malas, datos::aep, {&R::Entidad}};
    EXPECT_EQ(malas.Resolver(t.buscador()), (QStringList{"aep", "act.Horas"}));
    EXPECT_EQ(Error([&] { malas.Exigir("TReglasPrueba", t.buscador()); }),
              "rules TReglasPrueba name no such control: aep; no such column: act.Horas");
    t.grid("aep");
    EXPECT_EQ(Error([&] { malas.Exigir("TReglasPrueba", t.buscador()); }),
              "rules TReglasPrueba name no such column: act.Horas");

    // Code that holds no handle resolves a role's column once, and a role the table lacks throws.
    EXPECT_EQ(ColumnaDe(datos::act, &R::FechaFin), 3);
    EXPECT_EQ(Error([] { ColumnaDe(datos::per, &R::Importe); }), "table per has no column of role Importe");
    // A row written by role puts each value in its role's column and empties the others.
    EXPECT_EQ(FilaPorRoles(datos::rolActivitat, 5, {{&R::Rol, "Cap"}, {&R::Actividad, "2"}}),
              (QStringList{"2", "", "Cap", "", ""}));
    EXPECT_EQ(Error([] {
                  FilaPorRoles(datos::rolActivitat, 5, {{&R::Horas, "8"}});
              }),
              "table rolActivitat has no column of role Horas");
}

TEST(AsasTablas, TheRowEditorsTablesResolveWithTheirOwnersRules) {
    TTablasPrueba t;
    for (const char* n : {"act", "per", "dpc", "dpcp", "rolActivitat", "rolActivitatGes"}) t.grid(n);
    TStringAlignGrid* perp = t.grid("perp", TAmbitoTabla::Frame);
    t.grid("dpc2", TAmbitoTabla::Frame);

    TAsas asas;
    TAsasEditores editores{asas};
    // Before the install an editor finds no table.
    EXPECT_EQ(editores.Grid(datos::act), nullptr);
    EXPECT_EQ(Error([&] { asas.Exigir("TContextoZEMVO", t.buscador()); }),
              "rules TContextoZEMVO name no such control: rolActivitatp");
    t.grid("rolActivitatp", TAmbitoTabla::Frame);
    asas.Exigir("TContextoZEMVO", t.buscador());
    EXPECT_EQ(editores.Grid(datos::act), t.formulario.value("act"));
    EXPECT_EQ(editores.Grid(datos::perp), perp);  // the frame's, by the entry's scope
    // A table no editor declared is no silent miss either.
    EXPECT_EQ(Error([&] { editores.Grid(datos::aep); }), "table aep is none of the row editors' tables");
}
