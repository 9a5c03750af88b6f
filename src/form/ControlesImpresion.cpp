// Page "Impressió", never shown: the work space of the printout's personnel pages. For each staff
// member in turn the printout writes the member's row, dedication tables and totals here and
// fills the personnel template from these controls. They are work space only: never stored, so
// printing leaves the application unchanged.
#include "form/ControlesFormulario.h"

namespace {
using enum TTipoControl;

constexpr unsigned kTrabajo = bfOculto | bfNoGuardar | bfSoloLectura;

// clang-format off
constexpr TFilaControl kImpresion[] = {
    {.Nombre = "gridImp", .Tipo = Grid, .Caption = "Persona", .Banderas = kTrabajo | bfSinBarra, .Columnas = 5},
    {.Nombre = "gridImp2", .Tipo = Grid, .Caption = "Dedicació a recerca i desenvolupament", .Banderas = kTrabajo | bfSinBarra, .Columnas = 4},
    {.Nombre = "gridImp3", .Tipo = Grid, .Caption = "Dedicació a la gestió", .Banderas = kTrabajo | bfSinBarra, .Columnas = 4},
    {.Nombre = "curriculum", .Tipo = Memo, .Caption = "Breu curriculum vitae", .Banderas = kTrabajo},
    {.Nombre = "tot1", .Tipo = Edit, .Caption = "Hores de recerca", .Habilitado = false, .Banderas = kTrabajo},
    {.Nombre = "tot2", .Tipo = Edit, .Caption = "% de recerca", .Habilitado = false, .Banderas = kTrabajo},
    {.Nombre = "tot3", .Tipo = Edit, .Caption = "Hores de gestió", .Habilitado = false, .Banderas = kTrabajo},
    {.Nombre = "tot4", .Tipo = Edit, .Caption = "% de gestió", .Habilitado = false, .Banderas = kTrabajo},
};
// clang-format on
}  // namespace

std::span<const TFilaControl> ControlesImpresion() { return kImpresion; }
