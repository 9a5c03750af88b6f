#pragma once
// The icons of a table's add, delete and edit commands, drawn once here so that the form's tool
// bars and the participant frame's show the same images.
#include <QIcon>

namespace tablas {

// Images 2, 1 and 0 of the tool bars.
enum class TIconoComando { Editar = 0, Eliminar = 1, Afegir = 2 };
QIcon Icono(TIconoComando icono);

}  // namespace tablas
