#pragma once
// The one definition of a table of the big forms: what its columns are called and how wide they
// are, how it is drawn, which of its columns hold the amount, the expense kind and the activity, the
// row editor its commands open, what its add command asks for first and the field its amounts add
// up into. A grid's row in a control table points at its definition; the builder hands it to the
// grid (DefinicionDe), and the titles, the drawing, the commands and the totals read it from there.
//
// The framework knows the shape only; the owners of the tables write the definitions.
#include "framework/UDibujoTablas.h"

#include <memory>
#include <span>

class QDialog;
class QWidget;
class TStringAlignGrid;

// Where a table lives: the form itself, or the participant frame it embeds (whose components may
// share names with the form's: Label20, M_2, Imp2 ...).
enum class TAmbitoTabla { Formulario, Frame };

struct TColumnaTabla {
    const char* Titulo;
    int Ancho;  // pixels; 0 leaves the grid's width
};

// Makes a fresh row editor for one opening; Clase names it in logs and test records.
struct TEditorTabla {
    const char* Clase;
    std::unique_ptr<QDialog> (*Crear)(QWidget* parent);
};

// Which gestures on the table run its edit (or, while empty, its add) action.
enum class TGestoTabla : unsigned char { Ninguno, Enter, DobleClicYEnter };

struct TDefinicionTabla {
    const char* Nombre = "";                  // the grid's component name
    TAmbitoTabla Ambito = TAmbitoTabla::Formulario;
    std::span<const TColumnaTabla> Columnas;  // row 0's titles; empty: titled by its own rules
    bool AjustarFilas = true;                 // row heights recomputed once titled
    int ColumnasAltoFila = 0;                 // row heights measure this many first columns; 0: all
    const TAjustesDibujo* Dibujo = nullptr;   // nullptr: the grid's own drawing
    int ColumnaTipo = -1;                     // the expense kind ("R", "D", "I", ...); -1 none
    int ColumnaActividad = -1;                // the activity number; -1 none
    int ColumnaImporte = -1;                  // the amount added into Total; -1 none
    const char* Total = "";                   // the total field beside the grid
    const TEditorTabla* Editor = nullptr;     // the row editor of its add and edit commands
    bool ComandosPropios = false;             // its commands are its rules' own, not the common ones
    unsigned Precondiciones = 0;              // what its add command asks for, in the order of the bits
    const char* Personal = "";                // the staff list a staff precondition reads
    const char* EtiquetaCaption = "";         // the label whose text the editor's window takes
    const char* Caption = "";                 // the editor's caption while that label has none
    int ColumnaPrueba = 0;                    // the cell of row 1 that tells a filled table
    TGestoTabla Gesto = TGestoTabla::Ninguno;
    const char* Sufijos = "";                 // the actions' name endings "add|delete|edit"; ""
                                              // _nuevo|_eliminar|_editar
};

// The definition a grid was built with (or handed later); nullptr for a grid without one.
void AsignarDefinicion(TStringAlignGrid* grid, const TDefinicionTabla* definicion);
const TDefinicionTabla* DefinicionDe(const TStringAlignGrid* grid);

// The factory of an editor class, for its TEditorTabla.
template <class T>
std::unique_ptr<QDialog> CrearEditor(QWidget* parent) {
    return std::make_unique<T>(parent);
}
