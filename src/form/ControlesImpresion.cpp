// Page "Impressió", never shown: the work space of the printout's personnel pages. After a build
// they hold the row, dedication tables and totals of the last staff member printed. They are
// stored with the application like every other control of the form.
#include "form/ControlesFormulario.h"
#include "subforms/DefinicionesTablas.h"

namespace {
using enum TTipoControl;

constexpr unsigned kTrabajo = bfOculto | bfSoloLectura;

// clang-format off
constexpr TFilaControl kImpresion[] = {
    {.Nombre = "gridImp", .Tipo = Grid, .Caption = "Persona", .Banderas = kTrabajo | bfSinBarra, .Columnas = 5, .Tabla = &definicion::gridImp},
    {.Nombre = "gridImp2", .Tipo = Grid, .Caption = "Dedicació a recerca i desenvolupament", .Banderas = kTrabajo | bfSinBarra, .Columnas = 4, .Tabla = &definicion::gridImp2},
    {.Nombre = "gridImp3", .Tipo = Grid, .Caption = "Dedicació a la gestió", .Banderas = kTrabajo | bfSinBarra, .Columnas = 4, .Tabla = &definicion::gridImp3},
    {.Nombre = "curriculum", .Tipo = Memo, .Caption = "Breu curriculum vitae", .Banderas = kTrabajo},
    {.Nombre = "tot1", .Tipo = Edit, .Caption = "Hores de recerca", .Habilitado = false, .Banderas = kTrabajo},
    {.Nombre = "tot2", .Tipo = Edit, .Caption = "% de recerca", .Habilitado = false, .Banderas = kTrabajo},
    {.Nombre = "tot3", .Tipo = Edit, .Caption = "Hores de gestió", .Habilitado = false, .Banderas = kTrabajo},
    {.Nombre = "tot4", .Tipo = Edit, .Caption = "% de gestió", .Habilitado = false, .Banderas = kTrabajo},
};
// clang-format on
}  // namespace

std::span<const TFilaControl> ControlesImpresion() { return kImpresion; }
