// Sub-page "Dades generals" of the project: the description in three languages, the summary, the
// number of participating companies, the dates with the duration, the project type, and the
// project's classification: its technological field, its technologies and its community.
#include "form/ControlesFormulario.h"

namespace {
using enum TTipoControl;

// Shared by the three title edits and the summary memo, all four Obligado; the help button ahead
// of them carries no section. Each title's NombreCampo is written in that title's own language, so
// a message that quotes it tells the user which of the three is meant. The memo states its fifteen
// lines twice, in Caption and in Lineas, so a change to one needs the other.
constexpr const char* kDescripcion = "Descripció del projecte";
// An edit filled through a button names that button in CompoFoco: projambit points to
// BitBtnprojambit, projsubsector to BitBtnprojsubsector. These are plain strings that the compiler
// doesn't check, so renaming a button means changing both rows. The subsector edit and its button
// start hidden and disabled together and share the same Desbloqueo, so they have to change as a
// pair.
constexpr const char* kDatos = "Dades del projecte";
// No row of this section is Obligado. The technological field and the technologies start disabled
// and read-only, with a button row after each, while nomcomunitat2 is the one edit here without
// bfSoloLectura. The hidden codi_sic_xml has neither caption nor section, as it holds the bare
// code and has nothing to show.
constexpr const char* kClasificacion = "Classificació del projecte";

// clang-format off
constexpr TFilaControl kDadesGenerals[] = {
    {.Nombre = "BitBtn16", .Tipo = Boton, .Caption = "AJUDA"},
    {.Nombre = "projdescrip", .Tipo = Edit, .Caption = "Títol (català)", .Seccion = kDescripcion, .NombreCampo = "descripció del projecte", .Obligado = true, .LongitudMaxima = 100},
    {.Nombre = "projdescrip2", .Tipo = Edit, .Caption = "Títol (castellà)", .Seccion = kDescripcion, .NombreCampo = "descripción del proyecto", .Obligado = true, .LongitudMaxima = 100},
    {.Nombre = "projdescrip3", .Tipo = Edit, .Caption = "Títol (anglès)", .Seccion = kDescripcion, .NombreCampo = "description of the project", .Obligado = true, .LongitudMaxima = 100},
    {.Nombre = "dadgmem", .Tipo = Memo, .Caption = "Breu resum del projecte (15 línies com a màxim)", .Seccion = kDescripcion, .NombreCampo = "breu resum del projecte", .Obligado = true, .LongitudMaxima = 4000, .Ayuda = 26, .Banderas = bfCaptionArriba, .Lineas = 15},

    // The count is read back as an integer of at most two digits.
    {.Nombre = "dadgnemp", .Tipo = Edit, .Caption = "Nombre d'empreses participants", .Seccion = kDatos, .NombreCampo = "nombre d'empreses participants", .Obligado = true, .LongitudMaxima = 3, .Ayuda = 22, .Desbloqueo = TDesbloqueo::SinTextoNoAplica},
    {.Nombre = "dginiral", .Tipo = Edit, .Caption = "Data d'inici", .Seccion = kDatos, .NombreCampo = "data d'inici del projecte", .Obligado = true, .LongitudMaxima = 10, .Ayuda = 23},
    {.Nombre = "dgfinral", .Tipo = Edit, .Caption = "Data d'acabament", .Seccion = kDatos, .NombreCampo = "data d'acabament del projecte", .Obligado = true, .LongitudMaxima = 10, .Banderas = bfMismaLinea},
    {.Nombre = "projdurada", .Tipo = Edit, .Caption = "Durada (anys)", .Seccion = kDatos, .NombreCampo = "Durada (mesos)", .LongitudMaxima = 5, .Habilitado = false, .Banderas = bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "projambit", .Tipo = Edit, .Caption = "Tipus de projecte", .Seccion = kDatos, .NombreCampo = "tipus projecte", .Obligado = true, .Ayuda = 28, .Tag = 10, .CompoFoco = "BitBtnprojambit", .Habilitado = false, .Banderas = bfSoloLectura | bfComprobarSiempre},
    {.Nombre = "BitBtnprojambit", .Tipo = Boton, .Caption = "V", .Banderas = bfMismaLinea, .Ancho = 28},
    {.Nombre = "projsubsector", .Tipo = Edit, .Caption = "Subsector tecnològic", .Seccion = kDatos, .NombreCampo = "subsector tecnològic del projecte", .Ayuda = 29, .CompoFoco = "BitBtnprojsubsector", .Habilitado = false, .Visible = false, .Banderas = bfComprobarSiempre, .Desbloqueo = TDesbloqueo::SegunTexto},
    {.Nombre = "BitBtnprojsubsector", .Tipo = Boton, .Caption = "V", .Habilitado = false, .Visible = false, .Banderas = bfMismaLinea, .Ancho = 28, .Desbloqueo = TDesbloqueo::SegunTexto},

    // The code picker writes "code - description" for the user and the bare code beside it.
    {.Nombre = "codi_sic", .Tipo = Edit, .Caption = "Àmbit tecnològic", .Seccion = kClasificacion, .NombreCampo = "àmbit tecnològic del projecte", .Tag = 10, .CompoFoco = "Bcodi_sic", .Habilitado = false, .Banderas = bfSoloLectura},
    {.Nombre = "Bcodi_sic", .Tipo = Boton, .Caption = "V", .Banderas = bfMismaLinea, .Ancho = 28},
    {.Nombre = "codi_sic_xml", .Tipo = Edit, .Tag = 10, .Habilitado = false, .Visible = false, .Banderas = bfSoloLectura | bfOculto},
    {.Nombre = "tecnologia", .Tipo = Edit, .Caption = "Tecnologies", .Seccion = kClasificacion, .NombreCampo = "tecnologies del projecte", .Tag = 10, .CompoFoco = "Btecnologies", .Habilitado = false, .Banderas = bfSoloLectura},
    {.Nombre = "Btecnologies", .Tipo = Boton, .Caption = "V", .Banderas = bfMismaLinea, .Ancho = 28},
    {.Nombre = "nomcomunitat2", .Tipo = Edit, .Caption = "Nom de la comunitat", .Seccion = kClasificacion, .NombreCampo = "nom de la comunitat", .LongitudMaxima = 100},
};
// clang-format on
}  // namespace

// The table has internal linkage, so other files reach it only through this function. The span
// copies nothing and stays valid for the whole run, and it takes its length from the array, so a
// new row needs no count changed. Order matters: each bfMismaLinea row stands directly after the
// row it belongs with, as dgfinral after dginiral, so nothing may be inserted between them.
std::span<const TFilaControl> ControlesDadesGenerals() { return kDadesGenerals; }
