#pragma once
// The lock of a presented application over a form's or a frame's registry, and the unlock that
// gives each component back the state its row declares (TDesbloqueo, bfSinBloqueo, bfBotonTabla):
// no name of a form is known here. The lock leaves every field disabled and white, tables and
// buttons disabled and a table's command buttons hidden; a component registered with ocSinBloqueo
// is left as it is by both. A field out of use also says why, for whoever meets it closed.
#include "framework/UComponentes.h"
#include "framework/UTablaControles.h"

#include <QColor>
#include <QStringList>

namespace bloqueo {

// Why a field of the tables is out of use, said in its tool tip and accessible description for as
// long as it is disabled: a computed or copied field says where its value comes from, a field that
// does not apply (grey) that a question decides it, a field its button fills says so. A check box
// says nothing: closed by an answer or by the lock, it looks the same. A tool tip of its own is left
// alone.
void ExplicarBloqueos(const TConstructorControles& filas);
// The reason a disabled field of that row and colour shows; empty for none.
QString MotivoBloqueo(const TFilaControl& fila, const QColor& color);

void Bloquear(const TComponentes& registro);
// The unlock of every component of the registry, from the rows they were built from (a component
// of no row unlocks as editable). The names of those that fail are appended to fallidos.
void Desbloquear(const TComponentes& registro, const TConstructorControles& filas, QStringList& fallidos);

}  // namespace bloqueo
