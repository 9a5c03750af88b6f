#pragma once
// The lock of a presented application over a form's or a frame's registry, and the unlock that
// gives each component back the state its row declares (TDesbloqueo, bfSinBloqueo, bfBotonTabla):
// no name of a form is known here. The lock leaves every field disabled and white, tables and
// buttons disabled and a table's command buttons hidden; a component registered with ocSinBloqueo
// is left as it is by both.
#include "framework/UComponentes.h"
#include "framework/UTablaControles.h"

#include <QStringList>

namespace bloqueo {

void Bloquear(const TComponentes& registro);
// The unlock of every component of the registry, from the rows they were built from (a component
// of no row unlocks as editable). The names of those that fail are appended to fallidos.
void Desbloquear(const TComponentes& registro, const TConstructorControles& filas, QStringList& fallidos);

}  // namespace bloqueo
