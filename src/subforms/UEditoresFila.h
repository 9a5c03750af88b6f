#pragma once
// The row editors by their factory (TEditorTabla, registered beside each editor; by class name for
// walks over every editor), and the opening protocol in one call: a fresh editor for each opening,
// its owner, its caption, its grid and mode, shown modally, freed.
#include "framework/UDefinicionTabla.h"
#include "subforms/AsasControl.h"
#include "subforms/UEditorFila.h"

#include <functional>
#include <memory>
#include <vector>

class IPropietarioEditor;

// A new editor of that class ("TFGridEntidad", "TFGridActivitats", ...), or nullptr for a name no
// editor has.
std::unique_ptr<TFEditorFila> CrearEditorFila(const QString& clase, QWidget* parent = nullptr);
// A new editor from its factory; std::logic_error when the factory makes no row editor.
std::unique_ptr<TFEditorFila> CrearEditorFila(const TEditorTabla& editor, QWidget* parent = nullptr);

// Opens the editor of that factory on the grid: the owner and the caption (when not empty) are set,
// then `preparar` runs (presets such as a fixed expense type), then AsignarGrid and AsignarModo,
// and the editor is shown modally and freed.
void EjecutarEditorFila(const TEditorTabla& editor, QWidget* parent, IPropietarioEditor* formulario, TStringAlignGrid* grid,
                        int modo, const QString& caption = {}, const std::function<void(TFEditorFila*)>& preparar = {});

// The owner's tables the row editors read (the activities, the staff lists, their costs and their
// roles), with the roles the editors read of them. An owner declares them among the handles of its
// rules, so that a missing table or role fails its install; it answers IPropietarioEditor::Tabla
// with them.
class TAsasEditores {
public:
    explicit TAsasEditores(TAsas& asas);
    // The grid of that data entry; nullptr before the install. A table not declared here throws
    // std::logic_error naming it: an editor reads no table its owner's install did not check.
    TStringAlignGrid* Grid(const TDescripcionTabla& datos) const;

private:
    std::vector<std::unique_ptr<TAsaTabla>> FTablas;
};
