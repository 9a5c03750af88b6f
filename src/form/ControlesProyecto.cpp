// Sub-page "Dades generals" of the project: the description in three languages, the summary, the
// number of participating companies, the dates with the duration and the project type.
#include "form/ControlesFormulario.h"

namespace {
using enum TTipoControl;

constexpr const char* kDescripcion = "Descripció del projecte";
constexpr const char* kDatos = "Dades del projecte";

// clang-format off
constexpr TFilaControl kDadesGenerals[] = {
    {.Nombre = "projdescrip", .Tipo = Edit, .Caption = "Títol (català)", .Seccion = kDescripcion, .NombreCampo = "descripció del projecte", .Obligado = true, .LongitudMaxima = 100},
    {.Nombre = "projdescrip2", .Tipo = Edit, .Caption = "Títol (castellà)", .Seccion = kDescripcion, .NombreCampo = "descripción del proyecto", .Obligado = true, .LongitudMaxima = 100},
    {.Nombre = "projdescrip3", .Tipo = Edit, .Caption = "Títol (anglès)", .Seccion = kDescripcion, .NombreCampo = "description of the project", .Obligado = true, .LongitudMaxima = 100},
    {.Nombre = "dadgmem", .Tipo = Memo, .Caption = "Breu resum del projecte (15 línies com a màxim)", .Seccion = kDescripcion, .NombreCampo = "breu resum del projecte", .Obligado = true, .LongitudMaxima = 4000, .Ayuda = 26, .Banderas = bfCaptionArriba, .Lineas = 15},

    // The count is read back as an integer of at most two digits.
    {.Nombre = "dadgnemp", .Tipo = Edit, .Caption = "Nombre d'empreses participants", .Seccion = kDatos, .NombreCampo = "nombre d'empreses participants", .Obligado = true, .LongitudMaxima = 2, .Ayuda = 22},
    {.Nombre = "dginiral", .Tipo = Edit, .Caption = "Data d'inici", .Seccion = kDatos, .NombreCampo = "data d'inici del projecte", .Obligado = true, .LongitudMaxima = 10, .Ayuda = 23},
    {.Nombre = "dgfinral", .Tipo = Edit, .Caption = "Data d'acabament", .Seccion = kDatos, .NombreCampo = "data d'acabament del projecte", .Obligado = true, .LongitudMaxima = 10, .Banderas = bfMismaLinea},
    {.Nombre = "projdurada", .Tipo = Edit, .Caption = "Durada (anys)", .Seccion = kDatos, .NombreCampo = "Durada (mesos)", .LongitudMaxima = 5, .Habilitado = false, .Banderas = bfSoloLectura},
    {.Nombre = "projambit", .Tipo = Edit, .Caption = "Tipus de projecte", .Seccion = kDatos, .NombreCampo = "tipus projecte", .Obligado = true, .Ayuda = 28, .Tag = 10, .CompoFoco = "BitBtnprojambit", .Habilitado = false, .Banderas = bfSoloLectura},
    {.Nombre = "BitBtnprojambit", .Tipo = Boton, .Caption = "V", .Banderas = bfMismaLinea, .Ancho = 28},
    {.Nombre = "projsubsector", .Tipo = Edit, .Caption = "Subsector tecnològic", .Seccion = kDatos, .NombreCampo = "subsector tecnològic del projecte", .Ayuda = 29, .CompoFoco = "BitBtnprojsubsector", .Habilitado = false, .Visible = false},
    {.Nombre = "BitBtnprojsubsector", .Tipo = Boton, .Caption = "V", .Habilitado = false, .Visible = false, .Banderas = bfMismaLinea, .Ancho = 28},
};
// clang-format on
}  // namespace

std::span<const TFilaControl> ControlesDadesGenerals() { return kDadesGenerals; }
