// The participant frame's declaration pages: other aid, minimis aid, the harassment-measures table,
// the harassment measures and the questionnaire on non-economic activities.
#include "subforms/ControlesFrame.h"
#include "subforms/DefinicionesTablas.h"

namespace controles_frame {
namespace {
// In kOtrosAyudas, the last number in the name of a total is the zero-based column of
// kColOtrasAyudas that it goes with: mem2_7_11_4 goes with column 4, "Cost previst", and
// mem2_7_11_9 with column 9, "Import crèdit atorgat". Moving a column there means renaming or
// moving the total here. The totals of the minimis page carry this same section text, so new
// wording changes both pages.
constexpr const char* kTotals = "Totals";
// A row belongs to a section by repeating its text, so the group row, the ten boxes and the memo
// of kAcosoMedidas all use this one constant. A box with a text of its own would leave the section
// of its group. The apostrophe and accents are part of the text and need the source kept in UTF-8.
constexpr const char* kMesures = "Mitjans adoptats per prevenir i detectar casos d'assetjament sexual i per raó de sexe";
// Shared by every row of kCuestionario, both the questions and their answers, for the same reason.
constexpr const char* kQuestionari = "Qüestionari sobre activitats de caràcter no econòmic";

// clang-format off
constexpr TFilaControl kOtrosAyudas[] = {
    {.Nombre = "codTAVEK_S_5", .Habilitado = false, .Banderas = bfSinCaption | bfSoloLectura | bfSoloConTexto | bfCodigoAgencia, .Desbloqueo = TDesbloqueo::Intacto},
    {.Nombre = "mem2_7", .Tipo = TTipoControl::Grid, .Caption = "Full adjunt de la declaració de les ajudes rebudes/sol·licitades per a les mateixes despeses", .Seccion = "Declaració d'altres ajuts", .Columnas = 11, .Lineas = 6, .Tabla = &definicion::mem2_7p},
    {.Nombre = "BtnMateixes2", .Tipo = TTipoControl::Boton, .Caption = "AJUDA", .Seccion = "Declaració d'altres ajuts"},
    {.Nombre = "mem2_7_11_4", .Caption = "Total cost previst (€)", .Seccion = kTotals, .Habilitado = false, .Banderas = bfSoloLectura | bfImporte, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "mem2_7_11_6", .Caption = "Total cost subvencionable atorgat (€)", .Seccion = kTotals, .Habilitado = false, .Banderas = bfSoloLectura | bfImporte, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "mem2_7_11_7", .Caption = "Total import subvenció atorgat (€)", .Seccion = kTotals, .Habilitado = false, .Banderas = bfSoloLectura | bfImporte, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "mem2_7_11_8", .Caption = "Total cost crèdit atorgat (€)", .Seccion = kTotals, .Habilitado = false, .Banderas = bfSoloLectura | bfImporte, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "mem2_7_11_9", .Caption = "Total import crèdit atorgat (€)", .Seccion = kTotals, .Habilitado = false, .Banderas = bfSoloLectura | bfImporte, .Desbloqueo = TDesbloqueo::SoloLectura},
};

// The numbers in these totals' names run one behind the columns of kColMinimis, because column 2,
// "Tipus ajut", has width 0 and no total. So mem2_8_11_2 goes with column 3, the eligible cost,
// and mem2_8_11_5 with column 6, the gross grant equivalent. Don't carry over the rule of the
// other-aid page, where the two numbers are equal. The grid's Columnas must stay at 11, the number
// of titles in kColMinimis. The designators follow the member order of TFilaControl, which C++20
// demands; a swapped pair doesn't compile.
constexpr TFilaControl kMinimis[] = {
    {.Nombre = "codTAVEK_S_10", .Habilitado = false, .Banderas = bfSinCaption | bfSoloLectura | bfSoloConTexto | bfCodigoAgencia, .Desbloqueo = TDesbloqueo::Intacto},
    {.Nombre = "mem2_8", .Tipo = TTipoControl::Grid, .Caption = "Declaració d'ajuts de minimis", .Seccion = "Ajuts de minimis", .Columnas = 11, .Lineas = 6, .Tabla = &definicion::mem2_8p},
    {.Nombre = "BtnMinimis", .Tipo = TTipoControl::Boton, .Caption = "AJUDA", .Seccion = "Ajuts de minimis", .Ayuda = 62},
    {.Nombre = "mem2_8_11_2", .Caption = "Total cost subvencionable (€)", .Seccion = kTotals, .Habilitado = false, .Banderas = bfSoloLectura | bfImporte, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "mem2_8_11_3", .Caption = "Total import ajut atorgat (€)", .Seccion = kTotals, .Habilitado = false, .Banderas = bfSoloLectura | bfImporte, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "mem2_8_11_4", .Caption = "Total import crèdit atorgat (€)", .Seccion = kTotals, .Habilitado = false, .Banderas = bfSoloLectura | bfImporte},
    {.Nombre = "mem2_8_11_5", .Caption = "Total subvenció bruta equivalent (€)", .Seccion = kTotals, .Habilitado = false, .Banderas = bfSoloLectura | bfImporte},
};

// The control is called mem2_9 but its definition is mem2_9p, as the frame's declaration tables
// carry a "p" in the definition names: mem2_7 without it is the form's own table of measures, not
// the frame's other aid. Columnas is 2 to match kColMedidas, the number and the description.
// PBEditEx2 has no caption or section and is both disabled and hidden, so it takes no part in what
// the user fills in.
constexpr TFilaControl kAcosoTabla[] = {
    {.Nombre = "mem2_9", .Tipo = TTipoControl::Grid, .Caption = "Mitjans adoptats per prevenir l'assetjament sexual", .Seccion = "Assetjament sexual", .Columnas = 2, .Lineas = 6, .Tabla = &definicion::mem2_9p},
    {.Nombre = "PBEditEx2", .Habilitado = false, .Visible = false, .Banderas = bfOculto},
};

// The measures are one group (several may be ticked); each goes on a line of its own, so the frame
// joins them to the group once they are built.
// "Altres mesures" is required while fmesura10 is ticked; the box's own rule makes it so (a box's
// caption is text, so it cannot be the memo's required-if control).
constexpr TFilaControl kAcosoMedidas[] = {
    {.Nombre = "fmesures", .Tipo = TTipoControl::Grupo, .Caption = "Mesures a què es compromet l'empresa (en pot marcar més d'una)", .Seccion = kMesures, .NombreCampo = "Mesures assetjament sexual"},
    {.Nombre = "fmesura1", .Tipo = TTipoControl::Check, .Caption = "Protocol d'actuació davant l'assetjament", .Seccion = kMesures},
    {.Nombre = "fmesura2", .Tipo = TTipoControl::Check, .Caption = "Declaració de principis de tolerància zero", .Seccion = kMesures},
    {.Nombre = "fmesura3", .Tipo = TTipoControl::Check, .Caption = "Formació i sensibilització de la plantilla", .Seccion = kMesures},
    {.Nombre = "fmesura4", .Tipo = TTipoControl::Check, .Caption = "Persona o comissió de referència", .Seccion = kMesures},
    {.Nombre = "fmesura5", .Tipo = TTipoControl::Check, .Caption = "Canal confidencial de denúncia", .Seccion = kMesures},
    {.Nombre = "fmesura6", .Tipo = TTipoControl::Check, .Caption = "Procediment d'investigació de les denúncies", .Seccion = kMesures},
    {.Nombre = "fmesura7", .Tipo = TTipoControl::Check, .Caption = "Règim disciplinari específic", .Seccion = kMesures},
    {.Nombre = "fmesura8", .Tipo = TTipoControl::Check, .Caption = "Suport a les persones afectades", .Seccion = kMesures},
    {.Nombre = "fmesura9", .Tipo = TTipoControl::Check, .Caption = "Avaluació i seguiment de les mesures", .Seccion = kMesures},
    {.Nombre = "fmesura10", .Tipo = TTipoControl::Check, .Caption = "Altres mesures", .Seccion = kMesures},
    {.Nombre = "faltres_mesures", .Tipo = TTipoControl::Memo, .Caption = "Altres mesures a què es compromet l'empresa", .Seccion = kMesures, .NombreCampo = "altres mesures a què es compromet l'empresa", .LongitudMaxima = 4000, .Habilitado = false, .Banderas = bfCaptionArriba, .Lineas = 4, .Desbloqueo = TDesbloqueo::EditableBlanco},
};

// Each question is a group row followed by its answers, and an answer finds its question by the
// name in Grupo, which must equal the group's Nombre letter for letter. The answers are numbered
// straight through, not per question: frespsol1 and frespsol2 answer the first, frespsol11 to
// frespsol13 the last. Only the first question starts enabled; from frespsol3 on, the boxes and
// the faltra_activitat edit start disabled and stay so until other code enables them. A new answer
// in the middle would shift the later numbers, so add it with a fresh number.
constexpr TFilaControl kCuestionario[] = {
    {.Nombre = "forganisme_inv", .Tipo = TTipoControl::Grupo, .Caption = "És un organisme d'investigació?", .Seccion = kQuestionari, .NombreCampo = "Organisme d'investigació"},
    {.Nombre = "frespsol1", .Tipo = TTipoControl::Check, .Caption = "Sí", .Seccion = kQuestionari, .Grupo = "forganisme_inv"},
    {.Nombre = "frespsol2", .Tipo = TTipoControl::Check, .Caption = "No", .Seccion = kQuestionari, .Grupo = "forganisme_inv"},
    {.Nombre = "fact_nno", .Tipo = TTipoControl::Grupo, .Caption = "Les activitats del projecte són de naturalesa econòmica?", .Seccion = kQuestionari, .NombreCampo = "activitats de naturalesa no econòmica"},
    {.Nombre = "frespsol3", .Tipo = TTipoControl::Check, .Caption = "Sí", .Seccion = kQuestionari, .Grupo = "fact_nno", .Habilitado = false},
    {.Nombre = "frespsol4", .Tipo = TTipoControl::Check, .Caption = "No", .Seccion = kQuestionari, .Grupo = "fact_nno", .Habilitado = false},
    {.Nombre = "fcomtabilitat", .Tipo = TTipoControl::Grupo, .Caption = "Disposa de comptabilitat separada per a les activitats no econòmiques?", .Seccion = kQuestionari, .NombreCampo = "comptabilitat separada"},
    {.Nombre = "frespsol5", .Tipo = TTipoControl::Check, .Caption = "Sí", .Seccion = kQuestionari, .Grupo = "fcomtabilitat", .Habilitado = false},
    {.Nombre = "frespsol6", .Tipo = TTipoControl::Check, .Caption = "No", .Seccion = kQuestionari, .Grupo = "fcomtabilitat", .Habilitado = false},
    {.Nombre = "fvolum", .Tipo = TTipoControl::Grupo, .Caption = "Les activitats econòmiques superen el 20 % del volum d'activitat?", .Seccion = kQuestionari, .NombreCampo = "volum activitats"},
    {.Nombre = "frespsol7", .Tipo = TTipoControl::Check, .Caption = "Sí", .Seccion = kQuestionari, .Grupo = "fvolum", .Habilitado = false},
    {.Nombre = "frespsol8", .Tipo = TTipoControl::Check, .Caption = "No", .Seccion = kQuestionari, .Grupo = "fvolum", .Habilitado = false},
    {.Nombre = "festatals", .Tipo = TTipoControl::Grupo, .Caption = "Coneix el marc sobre ajudes estatals a la recerca, el desenvolupament i la innovació?", .Seccion = kQuestionari, .NombreCampo = "marc sobre ajudes estatals"},
    {.Nombre = "frespsol9", .Tipo = TTipoControl::Check, .Caption = "Sí", .Seccion = kQuestionari, .Grupo = "festatals", .Habilitado = false},
    {.Nombre = "frespsol10", .Tipo = TTipoControl::Check, .Caption = "No", .Seccion = kQuestionari, .Grupo = "festatals", .Habilitado = false},
    {.Nombre = "ftipus_act", .Tipo = TTipoControl::Grupo, .Caption = "Tipus d'activitat no econòmica", .Seccion = kQuestionari, .NombreCampo = "tipus d'activitat"},
    {.Nombre = "frespsol11", .Tipo = TTipoControl::Check, .Caption = "Formació", .Seccion = kQuestionari, .Grupo = "ftipus_act", .Habilitado = false},
    {.Nombre = "frespsol12", .Tipo = TTipoControl::Check, .Caption = "Recerca independent", .Seccion = kQuestionari, .Grupo = "ftipus_act", .Habilitado = false},
    {.Nombre = "frespsol13", .Tipo = TTipoControl::Check, .Caption = "Altra", .Seccion = kQuestionari, .Grupo = "ftipus_act", .Habilitado = false},
    {.Nombre = "faltra_activitat", .Caption = "Altra activitat", .Seccion = kQuestionari, .NombreCampo = "altra activitat", .LongitudMaxima = 100, .Habilitado = false},
};
// clang-format on
}  // namespace

// The span is a view of a constexpr array with static storage, so it stays valid for the whole run
// and the caller owns nothing. Its length comes from the array, so adding a row needs no change
// here, and the rows are seen in the order written above.
std::span<const TFilaControl> OtrosAyudas() { return kOtrosAyudas; }
// Rows are constants: a caller that enables or fills a control must keep that state in the control
// itself, not in the row.
std::span<const TFilaControl> Minimis() { return kMinimis; }
// Kept apart from AcosoMedidas, so the table and the commitments can be built as separate blocks
// although both deal with harassment.
std::span<const TFilaControl> AcosoTabla() { return kAcosoTabla; }
// The boxes in these rows have no Grupo, unlike those of Cuestionario, so a caller must join
// fmesura1 to fmesura10 to fmesures after building them. Until then the group has no members.
std::span<const TFilaControl> AcosoMedidas() { return kAcosoMedidas; }
// Here the link between box and question is already in the rows through Grupo, so no joining step
// like that of AcosoMedidas is needed.
std::span<const TFilaControl> Cuestionario() { return kCuestionario; }
}  // namespace controles_frame
