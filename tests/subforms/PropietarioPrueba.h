#pragma once
// A stand-in for the application form that row editors are opened on: a widget holding the tables
// the test asks for (created on first use, as empty tables with titles), the project's dates,
// duration and scope, and the opening flag.
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UPropietarioEditor.h"

#include <QHash>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

namespace editores_prueba {

class TPropietarioPrueba : public QWidget, public IPropietarioEditor {
public:
    TPropietarioPrueba() { new QVBoxLayout(this); }

    // The table of that name, with its visible columns' titles (the hidden cell follows them).
    TStringAlignGrid* Tabla(const QString& nombre, const QStringList& titulos) {
        if (TStringAlignGrid* g = grids_.value(nombre)) return g;
        auto* g = new TStringAlignGrid(this);
        g->setObjectName(nombre);
        g->SetColCount(int(titulos.size()));
        g->SetRowCount(2);
        g->SetRows(0, titulos);
        for (int c = 0; c < titulos.size(); ++c) g->SetColWidths(c, 120);
        layout()->addWidget(g);
        grids_.insert(nombre, g);
        return g;
    }
    // Fills the table with these rows (each ColCount + 1 cells), replacing what it held.
    static void Llenar(TStringAlignGrid* g, const QList<QStringList>& filas) {
        VaciarGrid(g);
        for (const QStringList& f : filas) AnyadirFilaGrid(g, f);
    }

    TStringAlignGrid* GridPorNombre(const QString& nombre) const override { return grids_.value(nombre); }
    QString dginiral() const override { return inicio; }
    QString dgfinral() const override { return fin; }
    QString projdurada() const override { return durada; }
    QString AmbitoProyecto() const override { return ambito; }
    bool Cargando() const override { return cargando; }
    void LimpiarGrid(TStringAlignGrid* grid) override { VaciarGrid(grid); }

    QString inicio, fin, durada, ambito;
    bool cargando = false;

private:
    QHash<QString, TStringAlignGrid*> grids_;
};

}  // namespace editores_prueba
