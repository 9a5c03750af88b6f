#pragma once
// The add, delete and edit commands and the column totals of the declaration and shareholder
// tables, one implementation for the form's four and the frame's four: each table's definition
// gives its key column and totals (from its data entry), its dialog, whether a delete renumbers
// its rows and whether its changes mark the participant changed. The scope (the form or the frame)
// says only how a dialog opens under it and where a total is written.
//
// The add command appends a row only when the last row is filled, so an empty row is never left
// between data rows, and drops the dialog's trailing empty row when the dialog ends.
#include "framework/UDefinicionTabla.h"

#include <QString>
#include <span>

class IPropietarioDeclaracion;
class QWidget;
class TStringAlignGrid;

class IAmbitoDeclaracion {
public:
    virtual ~IAmbitoDeclaracion() = default;
    // Runs the table's dialog on the grid: a new row (nueva) or the selected one; true when it
    // closed by accepting an edit.
    virtual bool AbrirDeclaracion(const TDefinicionTabla& tabla, TStringAlignGrid* grid, bool nueva) = 0;
    // Writes a total field of the scope.
    virtual void PonerTotal(const QString& campo, const QString& texto) = 0;
    // A command of a table whose definition asks for it (MarcaCambio) changed the table.
    virtual void TrasCambio(const TDefinicionTabla&) {}
};

class TComandosDeclaracion {
public:
    TComandosDeclaracion(IAmbitoDeclaracion& ambito, std::span<const TDefinicionTabla* const> tablas)
        : FAmbito(ambito), FTablas(tablas) {}

    // The definition of the scope's table of that grid's name; nullptr for any other grid.
    const TDefinicionTabla* TablaDe(const TStringAlignGrid* grid) const;
    std::span<const TDefinicionTabla* const> Tablas() const { return FTablas; }

    // Each does nothing on a grid that is none of the scope's tables.
    void Anyadir(TStringAlignGrid* grid);
    void Eliminar(TStringAlignGrid* grid);
    void Editar(TStringAlignGrid* grid);
    // The column sums into the table's total fields. Every sum first: a cell that is no amount
    // throws the conversion error and every total keeps its text.
    void Totales(TStringAlignGrid* grid);

private:
    IAmbitoDeclaracion& FAmbito;
    std::span<const TDefinicionTabla* const> FTablas;
};

// Opens a declaration dialog from its factory on the grid, under `parent`, for that owner (nullptr:
// the nearest owner above the parent): a new row or the selected one. True when it closed by
// accepting an edit; std::logic_error when the factory makes no declaration dialog.
bool EjecutarDialogoDeclaracion(const TEditorTabla& dialogo, QWidget* parent, IPropietarioDeclaracion* propietario,
                                TStringAlignGrid* grid, bool nueva);
