#pragma once
// The screen's side of a table of the big forms: what its columns are called and how wide they are,
// how it is drawn, the row editor its commands open, what its add command asks for first and which
// gestures run it. What the table's data is (its name, where it lives, its columns' roles and
// totals) is its entry of the data description, which the definition points at.
// A grid's row in a control table points at its definition; the builder hands it to the
// grid (DefinicionDe), and the titles, the drawing, the commands and the totals read it from there.
//
// The framework knows the shape only; the owners of the tables write the definitions.
#include "common/DescripcionDatos.h"

#include <memory>
#include <span>

struct TAjustesDibujo;

class QDialog;
class QWidget;
class TStringAlignGrid;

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
    const TDescripcionTabla* Datos = nullptr;   // the table's data: name, scope, column roles, totals
    std::span<const TColumnaTabla> Columnas{};  // row 0's titles; empty: titled by its own rules
    bool AjustarFilas = true;                   // row heights recomputed once titled
    int ColumnasAltoFila = 0;                   // row heights measure this many first columns; 0: all
    const TAjustesDibujo* Dibujo = nullptr;     // nullptr: the grid's own drawing
    const TEditorTabla* Editor = nullptr;       // the row editor (or declaration dialog) of its commands
    bool ComandosPropios = false;               // its commands are its rules' own, not the common ones
    unsigned Precondiciones = 0;                // what its add command asks for, in the order of the bits
    const char* Personal = "";                  // the staff list a staff precondition reads
    const char* EtiquetaCaption = "";           // the label whose text the editor's window takes
    const char* Caption = "";                   // the editor's caption while that label has none
    TGestoTabla Gesto = TGestoTabla::Ninguno;
    const char* Sufijos = "";   // the actions' name endings "add|delete|edit"; ""
                                // _nuevo|_eliminar|_editar
    const char* Comandos = "";  // a declaration table's commands "add|delete|edit"
    bool Numerada = false;      // a delete renumbers the rows (column 0)
    bool MarcaCambio = false;   // its commands mark the participant changed

    const char* Nombre() const { return Datos->Nombre; }
    TAmbitoTabla Ambito() const { return Datos->Ambito; }
    const TColumnasDatos& Roles() const { return Datos->Columnas; }
    const char* Total() const { return Datos->Total; }
};

// The definition a grid was built with (or handed later); nullptr for a grid without one.
void AsignarDefinicion(TStringAlignGrid* grid, const TDefinicionTabla* definicion);
const TDefinicionTabla* DefinicionDe(const TStringAlignGrid* grid);

// The factory of an editor class, for its TEditorTabla.
template <class T>
std::unique_ptr<QDialog> CrearEditor(QWidget* parent) {
    return std::make_unique<T>(parent);
}
