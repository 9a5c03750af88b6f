/*
 * Enforces a single choice per check-box group; a nested call for a box being unticked ends at the
 * isChecked test.
 */
#include "framework/URespuestaExclusiva.h"

#include "framework/CheckBoxEx.h"
#include "framework/GrupoEx.h"

namespace casillas {

void RespuestaExclusiva(QWidget* caja) {
    auto* b = qobject_cast<TCheckBoxEx*>(caja);
    if (!b || !b->isChecked() || !b->Grupo()) return;
    for (TCheckBoxEx* m : b->Grupo()->Miembros())
        if (m && m != b && m->isChecked()) m->setChecked(false);
}

}  // namespace casillas
