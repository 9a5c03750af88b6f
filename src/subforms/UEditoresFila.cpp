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

#include <QApplication>
#include <QPointer>
#include <stdexcept>

namespace {
// The editors that table commands open by class name (the role editor is opened by the staff-detail
// editor).
const TEditorTabla* const kEditores[] = {
    &kEditorGridEntidad,       &kEditorGridColaboracion,   &kEditorGridmaterial,       &kEditorGridAltres,
    &kEditorGridPlantes,       &kEditorGridLliurables,     &kEditorGridDifAud,         &kEditorGridActivitats,
    &kEditorGridPersonalPropi, &kEditorGridPersonalSimple, &kEditorGridDetallPersonal, &kEditorGridMembres,
};
}  // namespace

std::unique_ptr<TFEditorFila> CrearEditorFila(const TEditorTabla& editor, QWidget* parent) {
    std::unique_ptr<QDialog> d = editor.Crear(parent);
    if (!qobject_cast<TFEditorFila*>(d.get())) throw std::logic_error(std::string(editor.Clase) + " is no row editor");
    return std::unique_ptr<TFEditorFila>(static_cast<TFEditorFila*>(d.release()));
}

std::unique_ptr<TFEditorFila> CrearEditorFila(const QString& clase, QWidget* parent) {
    for (const TEditorTabla* e : kEditores)
        if (clase == QLatin1String(e->Clase)) return CrearEditorFila(*e, parent);
    return nullptr;
}

void EjecutarEditorFila(const TEditorTabla& tipo, QWidget* parent, IPropietarioEditor* formulario, TStringAlignGrid* grid,
                        int modo, const QString& caption, const std::function<void(TFEditorFila*)>& preparar) {
    std::unique_ptr<TFEditorFila> editor = CrearEditorFila(tipo, parent);
    editor->Formulario = formulario;
    if (!caption.isEmpty()) editor->setWindowTitle(caption);
    if (preparar) preparar(editor.get());
    editor->AsignarGrid(grid);
    editor->AsignarModo(modo);
    // The keyboard goes back where it was when the editor opened (the table, for Enter on a row):
    // an editor made without owner would otherwise leave it wherever its window's activation puts it.
    const QPointer<QWidget> antes = QApplication::focusWidget();
    plat::execModal(editor.get());
    if (antes && antes->isVisible() && antes->isEnabled()) antes->setFocus(Qt::OtherFocusReason);
}
