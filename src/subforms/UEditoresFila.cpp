#include "subforms/UEditoresFila.h"

#include "platform/ModalForms.h"
#include "subforms/UGridActivitats.h"
#include "subforms/UGridAltres.h"
#include "subforms/UGridColaboracion.h"
#include "subforms/UGridDetallPersonal.h"
#include "subforms/UGridDifAud.h"
#include "subforms/UGridEntidad.h"
#include "subforms/UGridLliurables.h"
#include "subforms/UGridMembres.h"
#include "subforms/UGridPersonalPropi.h"
#include "subforms/UGridPersonalSimple.h"
#include "subforms/UGridPlantes.h"
#include "subforms/UGridmaterial.h"

namespace {
template <class T>
std::unique_ptr<TFEditorFila> crear(QWidget* parent) {
    return std::make_unique<T>(parent);
}

struct TEditorRegistrado {
    const char* clase;
    std::unique_ptr<TFEditorFila> (*crear)(QWidget*);
};

// The editors that table commands open (the role editor is opened by the staff-detail editor).
// clang-format off
const TEditorRegistrado kEditores[] = {
    {"TFGridEntidad",      &crear<TFGridEntidad>},
    {"TFGridColaboracion", &crear<TFGridColaboracion>},
    {"TFGridmaterial",     &crear<TFGridmaterial>},
    {"TFGridAltres",       &crear<TFGridAltres>},
    {"TFGridPlantes",      &crear<TFGridPlantes>},
    {"TFGridLliurables",   &crear<TFGridLliurables>},
    {"TFGridDifAud",       &crear<TFGridDifAud>},
    {"TFGridActivitats",   &crear<TFGridActivitats>},
    {"TFGridPersonalPropi",   &crear<TFGridPersonalPropi>},
    {"TFGridPersonalSimple",  &crear<TFGridPersonalSimple>},
    {"TFGridDetallPersonal",  &crear<TFGridDetallPersonal>},
    {"TFGridMembres",      &crear<TFGridMembres>},
};
// clang-format on
}  // namespace

std::unique_ptr<TFEditorFila> CrearEditorFila(const QString& clase, QWidget* parent) {
    for (const TEditorRegistrado& e : kEditores) {
        if (clase == QLatin1String(e.clase)) return e.crear(parent);
    }
    return nullptr;
}

bool EjecutarEditorFila(const QString& clase, QWidget* parent, IPropietarioEditor* formulario, TStringAlignGrid* grid,
                        int modo, const QString& caption, const std::function<void(TFEditorFila*)>& preparar) {
    std::unique_ptr<TFEditorFila> editor = CrearEditorFila(clase, parent);
    if (!editor) return false;
    editor->Formulario = formulario;
    if (!caption.isEmpty()) editor->setWindowTitle(caption);
    if (preparar) preparar(editor.get());
    editor->AsignarGrid(grid);
    editor->AsignarModo(modo);
    plat::execModal(editor.get());
    return true;
}
