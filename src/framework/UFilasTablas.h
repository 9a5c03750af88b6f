#pragma once
// Row heights and column sums of the application form's tables, shared by the form, the participant
// frame and the declaration dialogs: rows are 18 pixels per line of their wrapped text, amounts are
// texts in the amount format, and the shareholders' percentages must add up to exactly 100.
#include <QString>
#include <QStringList>

class TStringAlignGrid;

// Lines row fila of the grid needs (over the columns its ColumnasAltoFila leaves measured).
int LineasFila(int fila, const TStringAlignGrid* grid);
// Every row, the title row included, 18 pixels per line; text colour black.
void AjustarFilas(TStringAlignGrid* grid);

// The sum of a column's cells 1 to Count - 1 (item 0 is the title); empty cells are skipped. A cell
// that is no amount throws the conversion error ("1001").
double SumaColumna(const QStringList& columna);
// The cells of the grid's column, title included, as the sum above takes them.
QStringList ColumnaGrid(const TStringAlignGrid* grid, int col);
double SumaColumna(const TStringAlignGrid* grid, int col);

// The participation percentages of the shareholders (column 3 of the data rows), added and taken
// to 15 significant digits, so that shares adding up to 100 on paper give exactly 100; 0 for none.
double SumaParticipacion(const TStringAlignGrid* grid);
