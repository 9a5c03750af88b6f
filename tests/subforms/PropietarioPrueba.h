#pragma once
// What the row-editor tests share: a stand-in for the application form that editors are opened on
// (a widget holding the tables the test asks for, created on first use as empty tables with
// titles, the project's dates, duration and scope, and the opening flag), and the steps of a user
// at an editor on screen.
#include "TestSupport.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UEditorFila.h"
#include "subforms/UPropietarioEditor.h"

#include <QApplication>
#include <QHash>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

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

    TStringAlignGrid* Tabla(const TDescripcionTabla& datos) const override { return Grid(QLatin1String(datos.Nombre)); }
    // The table of that name, or nullptr when none was asked for.
    TStringAlignGrid* Grid(const QString& nombre) const { return grids_.value(nombre); }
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

// The required-field message of a field name.
inline QString CampoVacio(const QString& nombre) {
    return QStringLiteral("El camp \"") + nombre + QStringLiteral("\" no pot estar buit.");
}

inline QWidget* Foco() { return QApplication::focusWidget(); }

// Offscreen windows are not activated by being shown, nor again when a dialog over them closes (a
// window manager does that); focus changes need an active window.
inline void Activar(QWidget* w) {
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Focuses the field as the user does and types the text.
inline void Teclear(QWidget* campo, const QString& texto) {
    campo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(campo, texto);
}

// Gives the editor its grid and mode, shows it modally and runs the steps while it is on screen
// and active; returns the modal result.
inline int AbrirEditor(TFEditorFila& editor, TStringAlignGrid* grid, int modo, testing_support::ModalDriver& modal,
                       std::function<void(TFEditorFila*)> pasos) {
    editor.AsignarGrid(grid);
    editor.AsignarModo(modo);
    modal.then([pasos](QDialog* d) {
        Activar(d);
        pasos(static_cast<TFEditorFila*>(d));
    });
    return plat::execModal(&editor);
}

}  // namespace editores_prueba
