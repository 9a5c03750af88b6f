#pragma once
// Row operations on the tables of the forms. Every table follows the same conventions: row 0 holds
// the titles, data rows are 1 to RowCount - 1, the empty table is RowCount 2 with an empty row 1,
// and the cell at column ColCount is the hidden cell that travels with its row (a row id, or the id
// of the row referred to). Rows are 18 pixels per line of their wrapped text.
//
// The routines that return bool return true when writing failed (nothing is shown to the user).
#include "platform/TStringAlignGrid.h"

#include <QString>
#include <QStringList>

// True for no grid, or RowCount 2 with row 1 empty in columns 0 to ColCount - 1 (the hidden cell
// is not looked at).
bool GridVacio(const TStringAlignGrid* Grid);
// Into row 1 of the empty table, else into a new last row; Valores normally holds ColCount + 1
// texts, the last one the hidden cell.
bool AnyadirFilaGrid(TStringAlignGrid* Grid, const QStringList& Valores);
// Row 0 is refused (nothing written, no error).
bool ModificarFilaGrid(TStringAlignGrid* Grid, int Fila, const QStringList& Valores);
// Sets the cell of the column in every data row whose hidden cell equals Id.
bool ModificarCeldaPorId(TStringAlignGrid* Grid, const QString& Id, int Columna, const QString& Valor);
// Row 1 of a one-row table is emptied (hidden cell included); otherwise the later rows move up.
// A row that is not a data row of the grid is left alone.
void EliminarFilaGrid(TStringAlignGrid* Grid, int Fila);
void EliminarFilasPorId(TStringAlignGrid* Grid, const QString& Id);
void EliminarFilasPorValor(TStringAlignGrid* Grid, const QString& Valor, int Columna);
// Column 0 := the row number, in every data row whose column 1 is not empty.
void NumerarFilasGrid(TStringAlignGrid* Grid);
// When the column's cell of row 1 is not empty: every integer above Limite in the column goes down
// by one. A cell that is no integer stops the pass and is reported (true).
bool DecrementarNumerosGrid(TStringAlignGrid* Grid, int Limite, int Columna);
// The sum of the amounts of the column's non-empty data cells, as an amount ("1.244,50"); a cell
// that is no number throws the conversion error.
void SumarColumnaGrid(const TStringAlignGrid* Grid, int Columna, QString& Texto);
QString SumarColumnaGrid(const TStringAlignGrid* Grid, int Columna);
// Back to the empty table.
void VaciarGrid(TStringAlignGrid* Grid);
// Ascending by the lower-cased text of the column, compared byte by byte in Windows-1252; only the
// visible columns move, the hidden cell stays with the row position.
void OrdenarGrid(TStringAlignGrid* Grid, int Columna);
// Every row, title row included: word wrap on, height 18 x LineasFilaGrid; text colour black.
void AjustarFilasGrid(TStringAlignGrid* Grid);
// Lines the row needs: the most over the measured columns (the grid's ColumnasAltoFila leading
// columns, or every visible column), each wrapped at ColWidths / 7.2 + 1 characters.
int LineasFilaGrid(const TStringAlignGrid* Grid, int Fila);

// The text wrapped at Longitud characters: a line breaks only after a blank, a comma, a hyphen or a
// point (the break characters that follow a break are dropped); line breaks in the text end a line;
// a run without a break character longer than a line stays whole; break characters at the end of
// the text hang on its last line. Quotes are ordinary characters.
QStringList EnvolverTexto(const QString& Texto, int Longitud);
// Its number of lines; 1 for the empty text.
int LineasTexto(const QString& Texto, int Longitud);
// Characters per line of a column of the given width: the integer part of Ancho / 7.2, plus 1.
int CaracteresPorLinea(int Ancho);
