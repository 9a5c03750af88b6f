#include "framework/UFilasTablas.h"

#include "common/UUtilidades.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"

int LineasFila(int fila, const TStringAlignGrid* grid) { return LineasFilaGrid(grid, fila); }

void AjustarFilas(TStringAlignGrid* grid) { AjustarFilasGrid(grid); }

double SumaColumna(const QStringList& columna) {
    double suma = 0;
    for (qsizetype i = 1; i < columna.size(); ++i) {
        if (!columna[i].isEmpty()) suma += ImporteOCero(columna[i]);
    }
    return suma;
}

QStringList ColumnaGrid(const TStringAlignGrid* grid, int col) {
    QStringList out;
    out.reserve(grid->RowCount());
    for (int r = 0; r < grid->RowCount(); ++r) out << grid->Cells(col, r);
    return out;
}

double SumaColumna(const TStringAlignGrid* grid, int col) { return SumaColumna(ColumnaGrid(grid, col)); }

double SumaParticipacion(const TStringAlignGrid* grid) {
    const double suma = SumaColumna(grid, 3);
    if (!(suma > 0)) return 0;
    // The general format keeps 15 significant digits: the binary error of the additions falls away.
    return TextoANumero(NumeroATexto(suma));
}
