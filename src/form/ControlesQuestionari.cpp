// Page " Qüestionari ane ": the questionnaire on the non-economic activities of a research
// organisation. Each question opens the next ones only for the answer that leads there; every box
// but the first question's starts disabled and no group starts required.
#include "form/ControlesFormulario.h"

namespace {
using enum TTipoControl;

// Only the first group carries this section; the later groups and the closing edit leave Seccion
// unset. A check belongs to its question through Grupo, which must equal the group's Nombre letter
// for letter, so the spelling "comtabilitat" has to stay the same in the group and in both of its
// checks. The compiler doesn't notice a mismatch between these strings.
constexpr const char* kQuestionari = "Activitats de caràcter no econòmic";

// clang-format off
constexpr TFilaControl kQuestionari9[] = {
    {.Nombre = "organisme_inv", .Tipo = Grupo, .Caption = "L'entitat és un organisme d'investigació i difusió de coneixements?", .Seccion = kQuestionari, .NombreCampo = "Organisme d'investigació"},
    {.Nombre = "respsol1", .Tipo = Check, .Caption = "Sí", .Grupo = "organisme_inv", .Banderas = bfReaplicar},
    {.Nombre = "respsol2", .Tipo = Check, .Caption = "No", .Grupo = "organisme_inv", .Banderas = bfReaplicar},
    {.Nombre = "act_nno", .Tipo = Grupo, .Caption = "A més de les activitats de naturalesa no econòmica, en realitza d'econòmiques?", .NombreCampo = "activitats de naturalesa no econòmica"},
    {.Nombre = "respsol3", .Tipo = Check, .Caption = "No", .Grupo = "act_nno", .Habilitado = false, .Banderas = bfReaplicar},
    {.Nombre = "respsol4", .Tipo = Check, .Caption = "Sí", .Grupo = "act_nno", .Habilitado = false, .Banderas = bfReaplicar},
    {.Nombre = "comtabilitat", .Tipo = Grupo, .Caption = "Porta una comptabilitat separada de les activitats econòmiques i de les no econòmiques?", .NombreCampo = "comptabilitat separada"},
    {.Nombre = "respsol5", .Tipo = Check, .Caption = "Sí", .Grupo = "comtabilitat", .Habilitado = false, .Banderas = bfReaplicar},
    {.Nombre = "respsol6", .Tipo = Check, .Caption = "No", .Grupo = "comtabilitat", .Habilitado = false, .Banderas = bfReaplicar},
    {.Nombre = "volum", .Tipo = Grupo, .Caption = "Les activitats econòmiques superen el 20% de la capacitat anual de l'entitat?", .NombreCampo = "volum activitats"},
    {.Nombre = "respsol7", .Tipo = Check, .Caption = "Sí", .Grupo = "volum", .Habilitado = false, .Banderas = bfReaplicar},
    {.Nombre = "respsol8", .Tipo = Check, .Caption = "No", .Grupo = "volum", .Habilitado = false, .Banderas = bfReaplicar},
    {.Nombre = "estatals", .Tipo = Grupo, .Caption = "Les activitats del projecte es fan dins del marc sobre ajudes estatals de recerca, desenvolupament i innovació?", .NombreCampo = "marc sobre ajudes estatals"},
    {.Nombre = "respsol9", .Tipo = Check, .Caption = "Sí", .Grupo = "estatals", .Habilitado = false, .Banderas = bfReaplicar},
    {.Nombre = "respsol10", .Tipo = Check, .Caption = "No", .Grupo = "estatals", .Habilitado = false, .Banderas = bfReaplicar},
    {.Nombre = "tipus_act", .Tipo = Grupo, .Caption = "De quin tipus d'activitat es tracta?", .NombreCampo = "tipus d'activitat"},
    {.Nombre = "respsol11", .Tipo = Check, .Caption = "Transferència de coneixement", .Grupo = "tipus_act", .Habilitado = false, .Banderas = bfReaplicar},
    {.Nombre = "respsol12", .Tipo = Check, .Caption = "Activitat auxiliar", .Grupo = "tipus_act", .Habilitado = false, .Banderas = bfReaplicar},
    {.Nombre = "respsol13", .Tipo = Check, .Caption = "Altra activitat", .Grupo = "tipus_act", .Habilitado = false, .Banderas = bfReaplicar},
    {.Nombre = "altra_activitat", .Tipo = Edit, .Caption = "Quina altra activitat?", .NombreCampo = "altra activitat", .LongitudMaxima = 100, .Habilitado = false},
    {.Nombre = "shp16", .Tipo = Etiqueta, .Visible = false, .Banderas = bfNoGuardar},
};
// clang-format on

}  // namespace

// Code that reads the answers can't tell yes from no by the number of a check. In most groups the
// lower number is "Sí", as respsol1 and respsol5, but in act_nno respsol3 is "No" and respsol4 is
// "Sí". The last group isn't a yes or no question at all: respsol11 to respsol13 are three kinds
// of activity, and altra_activitat, disabled at first, takes the text for the third. The span
// refers to the constant array itself, so it stays valid for the whole run and follows added rows
// without a count to update.
std::span<const TFilaControl> ControlesQuestionari() { return kQuestionari9; }
