// Page "Sol·licitud": the applicant, the requested amount, the declarations and the place and date
// of the declaration. The agency-code label and the barcode stand above these rows (UZEMVO.cpp).
#include "form/ControlesFormulario.h"

namespace {
using enum TTipoControl;

// clang-format off
constexpr TFilaControl kPagina1[] = {
    {.Nombre = "Image1", .Tipo = Imagen, .Visible = false},
    {.Nombre = "Button1", .Tipo = Boton, .Caption = "Button1", .Banderas = bfOculto},

    {.Nombre = "solemp", .Tipo = Edit, .Caption = "Nom de l'empresa", .Seccion = "Dades del sol·licitant", .NombreCampo = "nom de l'empresa", .Obligado = true, .LongitudMaxima = 80, .Ayuda = 11, .Caracteres = tcMayusculas},
    {.Nombre = "solnif", .Tipo = Edit, .Caption = "NIF de l'empresa", .Seccion = "Dades del sol·licitant", .NombreCampo = "NIF de l'empresa", .Obligado = true, .LongitudMaxima = 9},
    {.Nombre = "solnombre", .Tipo = Edit, .Caption = "Nom del sol·licitant", .Seccion = "Dades del sol·licitant", .NombreCampo = "nom del sol·licitant", .LongitudMaxima = 45, .Ayuda = 61, .Tag = 10, .Habilitado = false},
    {.Nombre = "soldni", .Tipo = Edit, .Caption = "DNI del sol·licitant", .Seccion = "Dades del sol·licitant", .NombreCampo = "DNI del sol·licitant", .Obligado = true, .LongitudMaxima = 9},
    {.Nombre = "dadesmida", .Tipo = Combo, .Caption = "Tipus d'empresa", .Seccion = "Dades del sol·licitant", .NombreCampo = "Tipus d'empresa", .Obligado = true, .Banderas = bfReaplicar, .Elementos = "micro|petita|mitjana|gran"},

    {.Nombre = "solproject", .Tipo = Edit, .Caption = "Nom del projecte", .Seccion = "Projecte", .NombreCampo = "nom del projecte", .LongitudMaxima = 80, .Ayuda = 13, .Tag = 10, .Habilitado = false},
    {.Nombre = "dginiral2", .Tipo = Edit, .Caption = "Data d'inici del projecte", .Seccion = "Projecte", .NombreCampo = "data d'inici del projecte", .LongitudMaxima = 10, .Ayuda = 23, .Tag = 10, .Habilitado = false},
    {.Nombre = "dgfinral2", .Tipo = Edit, .Caption = "Data d'acabament", .Seccion = "Projecte", .NombreCampo = "data d'acabament del projecte", .LongitudMaxima = 10, .Tag = 10, .Habilitado = false, .Banderas = bfMismaLinea},
    {.Nombre = "nomcomunitat", .Tipo = Edit, .Caption = "Nom de la comunitat", .Seccion = "Projecte", .NombreCampo = "nom de la comunitat", .LongitudMaxima = 100, .Tag = 10, .Habilitado = false},
    {.Nombre = "solinvpre", .Tipo = Edit, .Caption = "Cost previst (€)", .Seccion = "Projecte", .NombreCampo = "cost previst", .LongitudMaxima = 14, .Tag = 10, .Habilitado = false, .Banderas = bfImporte, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "solimport", .Tipo = Edit, .Caption = "Import sol·licitat (€)", .Seccion = "Projecte", .NombreCampo = "import sol·licitat", .Obligado = true, .LongitudMaxima = 13, .Ayuda = 12, .Banderas = bfImporte},

    {.Nombre = "Manifesta", .Tipo = Grupo, .Caption = "Ha rebut altres ajuts per a les mateixes despeses?", .Seccion = "Declaracions responsables", .NombreCampo = "ha rebut altres ajuts", .Obligado = true},
    {.Nombre = "sol1", .Tipo = Check, .Caption = "No", .Grupo = "Manifesta"},
    {.Nombre = "sol2", .Tipo = Check, .Caption = "Sí", .Ayuda = 36, .Grupo = "Manifesta"},
    {.Nombre = "manifesta3", .Tipo = Grupo, .Caption = "Disposa d'una plantilla igual o superior a 25 treballadors?", .Seccion = "Declaracions responsables", .NombreCampo = "que disposa d'una plantilla igual o superior a 25 treballadors", .Obligado = true},
    {.Nombre = "sol3", .Tipo = Check, .Caption = "No", .Grupo = "manifesta3"},
    {.Nombre = "sol4", .Tipo = Check, .Caption = "Sí", .Ayuda = 79, .Grupo = "manifesta3"},
    {.Nombre = "Seguretat", .Tipo = Grupo, .Caption = "Autoritza OXALU a obtenir per interoperabilitat les dades disponibles al Catàleg de dades i documents electrònics?", .Seccion = "Declaracions responsables", .NombreCampo = "dóna autorització a OXALU per poder obtenir per interoperabilitat les dades disponibles al Catàleg de dades i documents electrònics?", .Obligado = true},
    {.Nombre = "sol7", .Tipo = Check, .Caption = "Sí", .Grupo = "Seguretat"},
    {.Nombre = "sol8", .Tipo = Check, .Caption = "No", .Grupo = "Seguretat"},
    {.Nombre = "GDocuments", .Tipo = Grupo, .Caption = "Els documents de la sol·licitud, execució i justificació del projecte romandran a les instal·lacions del beneficiari", .Seccion = "Declaracions responsables", .NombreCampo = "els documents relatius a la sol·licitud, execució i justificació del projecte romandran a les instal·lacions del beneficiari", .Obligado = true},
    {.Nombre = "sol5", .Tipo = Check, .Caption = "Sí", .Grupo = "GDocuments"},
    {.Nombre = "GIgualtat", .Tipo = Grupo, .Caption = "Compleix l'obligació de respectar la igualtat de tracte i d'oportunitats, la no discriminació i l'accessibilitat", .Seccion = "Declaracions responsables", .NombreCampo = "compleix amb l'obligació de respectar la igualtat de tracte i d'oportunitats a l'àmbit laboral, de no discriminació, d'accessibilitat per a persones discapacitades, i amb aquesta finalitat adoptar mesures adreçades a evitar qualsevol tipus de discriminació laboral", .Obligado = true},
    {.Nombre = "sol6", .Tipo = Check, .Caption = "Sí", .Grupo = "GIgualtat"},
    {.Nombre = "data_dec", .Tipo = Grupo, .Caption = "Té previst dur a terme una actuació que requereix resolució d'exempció?", .Seccion = "Declaracions responsables", .NombreCampo = "té previst dur a terme una actuació que requereix resolució d'exempció", .Obligado = true},
    {.Nombre = "sol14", .Tipo = Check, .Caption = "Sí", .Grupo = "data_dec"},
    {.Nombre = "sol15", .Tipo = Check, .Caption = "No", .Grupo = "data_dec"},
    {.Nombre = "GAntifrau", .Tipo = Grupo, .Caption = "Ha pres les mesures antifrau en l'execució de les operacions", .Seccion = "Declaracions responsables", .NombreCampo = "ha pres les mesures antifrau en l'execució de les operacions", .Obligado = true},
    {.Nombre = "sol13", .Tipo = Check, .Caption = "Sí", .Grupo = "GAntifrau"},
    {.Nombre = "GAmbiental", .Tipo = Grupo, .Caption = "Està subjecte a la normativa sobre impacte ambiental?", .Seccion = "Declaracions responsables", .NombreCampo = "está subjecte a la normativa sobre impacte ambiental", .Obligado = true},
    {.Nombre = "sol11", .Tipo = Check, .Caption = "Sí", .Grupo = "GAmbiental"},
    {.Nombre = "sol12", .Tipo = Check, .Caption = "No", .Grupo = "GAmbiental"},
    {.Nombre = "decimpamb", .Tipo = Grupo, .Caption = "Té previst dur a terme una actuació que requereix declaració d'impacte ambiental?", .Seccion = "Declaracions responsables", .NombreCampo = "té previst dur a terme una actuació que requereix declaració d'impacte ambiental", .Obligado = true},
    {.Nombre = "sol22", .Tipo = Check, .Caption = "Sí", .Grupo = "decimpamb"},
    {.Nombre = "sol23", .Tipo = Check, .Caption = "No", .Grupo = "decimpamb"},
    {.Nombre = "rednatura2000", .Tipo = Grupo, .Caption = "Té afectació a la xarxa Natura 2000?", .Seccion = "Declaracions responsables", .NombreCampo = "té afectació xarxa natura", .Obligado = true},
    {.Nombre = "sol25", .Tipo = Check, .Caption = "Sí", .Grupo = "rednatura2000"},
    {.Nombre = "sol26", .Tipo = Check, .Caption = "No", .Grupo = "rednatura2000"},
    {.Nombre = "contaminacio", .Tipo = Grupo, .Caption = "Està subjecte a la normativa de control integrat de contaminació?", .Seccion = "Declaracions responsables", .NombreCampo = "està subjecte a la normativa de control integrat de contaminació", .Obligado = true},
    {.Nombre = "sol16", .Tipo = Check, .Caption = "Sí", .Grupo = "contaminacio"},
    {.Nombre = "sol17", .Tipo = Check, .Caption = "No", .Grupo = "contaminacio"},
    {.Nombre = "GContractacio", .Tipo = Grupo, .Caption = "Està subjecte a la normativa sobre contractació pública?", .Seccion = "Declaracions responsables", .NombreCampo = "está subjecte a la normativa sobre contractació pública", .Obligado = true},
    {.Nombre = "sol9", .Tipo = Check, .Caption = "Sí", .Grupo = "GContractacio"},
    {.Nombre = "sol10", .Tipo = Check, .Caption = "No", .Grupo = "GContractacio"},
    {.Nombre = "GNosancionat", .Tipo = Grupo, .Caption = "Declara que no ha estat sancionat", .Seccion = "Declaracions responsables", .NombreCampo = "Que no ha estat sancionat", .Obligado = true},
    {.Nombre = "solsancionat1", .Tipo = Check, .Caption = "Sí", .Grupo = "GNosancionat"},
    {.Nombre = "solsancionat2", .Tipo = Check, .Caption = "No", .Grupo = "GNosancionat"},
    {.Nombre = "etic", .Tipo = Grupo, .Caption = "S'adhereix al codi ètic", .Seccion = "Declaracions responsables", .NombreCampo = "s'adhereix al codi ètic", .Obligado = true},
    {.Nombre = "sol18", .Tipo = Check, .Caption = "Sí", .Grupo = "etic"},
    {.Nombre = "autoxalu", .Tipo = Grupo, .Caption = "Du a terme activitats de caràcter no econòmic?", .Seccion = "Declaracions responsables", .NombreCampo = "activitats de caràcter no conòmic", .Obligado = true},
    {.Nombre = "sol43", .Tipo = Check, .Caption = "Sí", .Grupo = "autoxalu", .Banderas = bfReaplicar},
    {.Nombre = "sol44", .Tipo = Check, .Caption = "No", .Grupo = "autoxalu"},
    {.Nombre = "vincaltresempreses", .Tipo = Grupo, .Caption = "Existeix vinculació amb altres empreses participants en el projecte?", .Seccion = "Declaracions responsables", .NombreCampo = "existeix vinculació amb d'altres empreses participants en el projecte", .Obligado = true},
    {.Nombre = "sol41", .Tipo = Check, .Caption = "Sí", .Grupo = "vincaltresempreses", .Banderas = bfReaplicar},
    {.Nombre = "sol42", .Tipo = Check, .Caption = "No", .Grupo = "vincaltresempreses"},
    {.Nombre = "observacions1", .Tipo = Memo, .Caption = "Observacions sobre la vinculació", .Seccion = "Declaracions responsables", .NombreCampo = "observacions vinculació amb d'altres empreses participants en el projecte", .LongitudMaxima = 600, .Habilitado = false, .Lineas = 3},

    {.Nombre = "importremuneracio", .Tipo = Edit, .Caption = "Import total de remuneracions (€)", .Seccion = "Remuneracions", .NombreCampo = "import total de remuneracions", .Obligado = true, .LongitudMaxima = 15, .Banderas = bfImporte},
    {.Nombre = "observacions2", .Tipo = Edit, .Caption = "Observacions", .Seccion = "Remuneracions", .NombreCampo = "observacions remuneracions", .LongitudMaxima = 110},

    {.Nombre = "Glopd", .Tipo = Grupo, .Caption = "He llegit, entenc i accepto la Política de Privacitat", .Seccion = "Protecció de dades", .NombreCampo = "He llegit, entenc i accepto la següent Política de Privacitat", .Obligado = true},
    {.Nombre = "lopd", .Tipo = Check, .Caption = "Accepto", .Grupo = "Glopd"},

    {.Nombre = "solmunif", .Tipo = Edit, .Caption = "Municipi", .Seccion = "Lloc i data de la declaració", .NombreCampo = "municipi", .Obligado = true, .LongitudMaxima = 43},
    {.Nombre = "soldiaf", .Tipo = Edit, .Caption = "Dia", .Seccion = "Lloc i data de la declaració", .NombreCampo = "dia", .Obligado = true, .LongitudMaxima = 2},
    {.Nombre = "solmesf", .Tipo = Edit, .Caption = "Mes", .Seccion = "Lloc i data de la declaració", .NombreCampo = "mes", .Obligado = true, .LongitudMaxima = 12, .CompoFoco = "BitBtnMes", .Habilitado = false, .Banderas = bfMismaLinea | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "BitBtnMes", .Tipo = Boton, .Caption = "V", .Banderas = bfMismaLinea, .Ancho = 28},
    {.Nombre = "solanyof", .Tipo = Edit, .Caption = "Any", .Seccion = "Lloc i data de la declaració", .NombreCampo = "any", .LongitudMaxima = 8, .CompoFoco = "btnAny", .Habilitado = false, .Visible = false, .Banderas = bfMismaLinea},
    {.Nombre = "btnAny", .Tipo = Boton, .Caption = "V", .Visible = false, .Banderas = bfMismaLinea, .Ancho = 28},
    {.Nombre = "BitBtn_1_sol", .Tipo = Boton, .Caption = "AJUDA", .Seccion = "Lloc i data de la declaració"},
    {.Nombre = "BG1", .Tipo = Boton, .Caption = "BG1", .Visible = false, .Banderas = bfMismaLinea},

    // Flags the rules and the validation keep; never shown.
    {.Nombre = "C_700", .Tipo = Edit, .NombreCampo = "dia", .LongitudMaxima = 2, .Banderas = bfOculto},
    {.Nombre = "C_710", .Tipo = Edit, .NombreCampo = "dia", .LongitudMaxima = 2, .Banderas = bfOculto},
    {.Nombre = "C_152", .Tipo = Edit, .NombreCampo = "dia", .LongitudMaxima = 2, .Banderas = bfOculto},
};
// clang-format on
}  // namespace

// Hands out a view of the constexpr array, so nothing is built or copied, the view stays valid for
// the whole run and its length follows the array when a row is added. Rows refer to one another by
// plain text that the compiler does not check: sol1 and sol2 name "Manifesta" in Grupo, and
// solmesf names "BitBtnMes" in CompoFoco. Renaming a control therefore means changing each row
// that names it. In this table a group row stands before its checks, and rows flagged bfMismaLinea
// depend on the row just before them, so move such rows together.
std::span<const TFilaControl> ControlesPagina1() { return kPagina1; }
