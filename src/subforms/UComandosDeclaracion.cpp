#include "subforms/UComandosDeclaracion.h"

#include "common/UUtilidades.h"
#include "framework/UFilasTablas.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UDeclaracion.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <memory>
#include <stdexcept>

const TDefinicionTabla* TComandosDeclaracion::TablaDe(const TStringAlignGrid* grid) const {
    if (!grid) return nullptr;
    for (const TDefinicionTabla* t : FTablas)
        if (grid->objectName() == QLatin1String(t->Nombre())) return t;
    return nullptr;
}

void TComandosDeclaracion::Anyadir(TStringAlignGrid* grid) {
    const TDefinicionTabla* t = TablaDe(grid);
    if (!t) return;
    const int clave = t->Roles().Clave;
    const int antes = grid->RowCount();
    // A filled last row gets a new row after it; an empty one (the empty table's) is reused.
    if (!grid->Cells(clave, grid->RowCount() - 1).isEmpty()) grid->SetRowCount(grid->RowCount() + 1);
    grid->SetRow(grid->RowCount() - 1);
    const bool editada = FAmbito.AbrirDeclaracion(*t, grid, true);
    // The dialog leaves an empty row after the last accepted one; the only data row stays.
    if (!editada && grid->RowCount() > 2 && grid->Cells(clave, grid->RowCount() - 1).isEmpty())
        grid->SetRowCount(grid->RowCount() - 1);
    Totales(grid);
    if (t->MarcaCambio && grid->RowCount() != antes) FAmbito.TrasCambio(*t);
}

void TComandosDeclaracion::Eliminar(TStringAlignGrid* grid) {
    const TDefinicionTabla* t = TablaDe(grid);
    if (!t) return;
    const int filas = grid->RowCount();
    const int fila = grid->Row();
    // Rows after the selected one move up; the only data row is emptied instead.
    if (filas > 2 && fila >= 1 && fila < filas) {
        for (int r = fila; r < filas - 1; ++r)
            for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, grid->Cells(c, r + 1));
        grid->SetRowCount(filas - 1);
    } else if (filas == 2 && !grid->Cells(t->Roles().Clave, 1).isEmpty()) {
        for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, 1, QString());
    }
    Totales(grid);
    if (t->Numerada) NumerarFilasGrid(grid);
    if (t->MarcaCambio) FAmbito.TrasCambio(*t);
}

void TComandosDeclaracion::Editar(TStringAlignGrid* grid) {
    const TDefinicionTabla* t = TablaDe(grid);
    if (!t) return;
    const int fila = grid->Row();
    bool editada = false;
    if (fila >= 1 && fila < grid->RowCount() && !grid->Cells(t->Roles().Clave, fila).isEmpty())
        editada = FAmbito.AbrirDeclaracion(*t, grid, false);
    Totales(grid);
    if (t->MarcaCambio && editada) FAmbito.TrasCambio(*t);
}

void TComandosDeclaracion::Totales(TStringAlignGrid* grid) {
    const TDefinicionTabla* t = TablaDe(grid);
    if (!t) return;
    QList<QPair<QString, QString>> textos;
    for (const TTotalColumna& total : t->Datos->Totales)
        textos.append({QString::fromLatin1(total.Campo), FormatearImporte(SumaColumna(grid, total.Columna))});
    for (const auto& [campo, texto] : textos) FAmbito.PonerTotal(campo, texto);
}

bool EjecutarDialogoDeclaracion(const TEditorTabla& dialogo, QWidget* parent, IPropietarioDeclaracion* propietario,
                                TStringAlignGrid* grid, bool nueva) {
    std::unique_ptr<QDialog> d = dialogo.Crear(parent);
    auto* declaracion = qobject_cast<TFDeclaracion*>(d.get());
    if (!declaracion) throw std::logic_error(std::string(dialogo.Clase) + " is no declaration dialog");
    declaracion->Grid = grid;
    if (propietario) declaracion->Propietario = propietario;
    return nueva ? declaracion->NuevaFila() : declaracion->EditarFila();
}
