#pragma once
// The row editors by class name, for the table commands that name the editor of each table, and
// the opening protocol in one call: a fresh editor for each opening, its owner, its caption, its
// grid and mode, shown modally, freed.
#include "subforms/UEditorFila.h"

#include <functional>
#include <memory>

class IPropietarioEditor;

// A new editor of that class ("TFGridEntidad", "TFGridActivitats", ...), or nullptr for a name no
// editor has.
std::unique_ptr<TFEditorFila> CrearEditorFila(const QString& clase, QWidget* parent = nullptr);

// Opens an editor of that class on the grid: the owner and the caption (when not empty) are set,
// then `preparar` runs (presets such as a fixed expense type), then AsignarGrid and AsignarModo,
// and the editor is shown modally and freed. False when no editor has that class name.
bool EjecutarEditorFila(const QString& clase, QWidget* parent, IPropietarioEditor* formulario, TStringAlignGrid* grid,
                        int modo, const QString& caption = {},
                        const std::function<void(TFEditorFila*)>& preparar = {});
