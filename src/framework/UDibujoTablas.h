#pragma once
// The one drawing scheme of the application form's tables and of the participant frame's: black grid
// lines left around each cell's inner rectangle, bold Tahoma titles on light grey, white data cells,
// some columns centred or right-aligned (drawn as one blank followed by the cell), the others
// wrapped, and the selected row bold on the table's selection colour.
//
// The tables differ only in a settings record (TAjustesDibujo), which a table's definition
// (UDefinicionTabla.h) carries. TDibujoTablas is the delegate that paints a grid by its settings; the
// geometry of a cell is DisponerCelda, a plain function, so that its rules can be checked alone.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <initializer_list>

class QPainter;
class TStringAlignGrid;

struct TAjustesDibujo {
    QString FuenteDatos;  // family of the data rows' font ("Arial", "Courier New")
    bool TitulosCentrados = true;
    quint32 Centradas = 0;          // bit c: column c drawn centred
    quint32 Derecha = 0;            // bit c: column c right-aligned
    QColor Seleccion;               // invalid: the selected row is drawn like any other
    QColor SeleccionInactiva;       // while the table is disabled; invalid: same as Seleccion
    bool DesplazaConBarra = false;  // right-aligned and centred texts step left of a vertical scroll bar
    bool PixelIzquierdo = true;     // column 0's inner rectangle starts one pixel in

    bool Centrada(int col) const { return col >= 0 && col < 32 && (Centradas >> col & 1u); }
    bool Alineada(int col) const { return col >= 0 && col < 32 && (Derecha >> col & 1u); }
};

// Bit set of columns, for the settings above.
constexpr quint32 Columnas(std::initializer_list<int> cols) {
    quint32 m = 0;
    for (int c : cols) m |= 1u << c;
    return m;
}

enum class TAlineacionCelda { Envuelta, Centrada, Derecha };

// Where one cell's parts go.
struct TDisposicionCelda {
    QRect Interior;  // filled with the cell's background; the rest of the cell stays black
    TAlineacionCelda Alineacion = TAlineacionCelda::Envuelta;
    bool CentrarTitulo = false;  // a wrapped title centred horizontally
    QPoint Origen;               // top-left of the text of a centred or right-aligned cell
    QString Texto;               // what is drawn: the cell, after one blank when centred or aligned
};

// The geometry of cell (col, row) drawn in rectangle celda. anchoTexto is the width of the cell's text
// (without the blank) in the font it is drawn with; barraVertical whether the table shows its
// vertical scroll bar.
TDisposicionCelda DisponerCelda(const TAjustesDibujo& ajustes, int col, int row, const QRect& celda, const QString& texto,
                                int anchoTexto, bool barraVertical);

// The titles' font: bold Tahoma at 8 points, narrowed and then made smaller where a word of the
// title would not fit the width of its inner rectangle, so that narrow columns show whole words.
QFont FuenteTitulo(const QString& titulo, int anchoInterior);

// Paints a grid by its settings. Owned by the grid; installing replaces the grid's own drawing.
class TDibujoTablas : public QObject {
    Q_OBJECT
public:
    // Installs (or re-sets) the delegate on the grid; whole-row selection.
    static TDibujoTablas* Instalar(TStringAlignGrid* grid, const TAjustesDibujo& ajustes);
    // By the grid's definition (DefinicionDe); nullptr (nothing installed) for a grid whose
    // definition draws it by no scheme, or that has none.
    static TDibujoTablas* InstalarDe(TStringAlignGrid* grid);
    static TDibujoTablas* De(const TStringAlignGrid* grid);

    const TAjustesDibujo& Ajustes() const { return FAjustes; }
    void SetAjustes(const TAjustesDibujo& ajustes);

    // The selection colour in use now (the table's enabled state decides for the greyed member).
    QColor ColorSeleccion() const;

private:
    TDibujoTablas(TStringAlignGrid* grid, const TAjustesDibujo& ajustes);
    void PintarCelda(QPainter& p, int col, int row, const QRect& celda) const;

    TStringAlignGrid* FGrid;
    TAjustesDibujo FAjustes;
};
