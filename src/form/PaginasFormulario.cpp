// The application form's page tree, the tables of the pages whose fields come with later work
// (for now their grids, so that every table of the application is stored), and the agency-code
// labels with their pages.
#include "form/ControlesFormulario.h"
#include "form/TotalesCategoriasCoste.h"
#include "subforms/DefinicionesTablas.h"

#include <cstring>
#include <vector>

namespace {
using enum TTipoControl;

// clang-format off
constexpr TPaginaFormulario kPaginas[] = {
    {"pagina1", "Sol·licitud", "AdvPageControl1", "sc1", true},
    {"pagina2", "Empresa", "AdvPageControl1", "sc2", true},
    {"pagina2b", "Projecte", "AdvPageControl1", "", true, "AdvPageControl3"},
    {"AdvTabSheet10", "Dades generals", "AdvPageControl3", "ScrollBox8", true},
    {"AdvTabSheet11", "Prototipus/Lliurables", "AdvPageControl3", "ScrollBox3", false},
    {"AdvTabSheet12", "Entitats externes", "AdvPageControl3", "sc3", false},
    {"AdvTabSheet7", "Activitats", "AdvPageControl3", "ScrollBox4", true},
    {"AdvTabSheet15", "Indicadors", "AdvPageControl3", "ScrollBox12", false},
    {"AdvTabSheet8", "Pressupost subv. projecte", "AdvPageControl3", "ScrollBox5", true},
    {"AdvTabSheet9", "Finaçament participants", "AdvPageControl3", "ScrollBox1", true},
    {"AdvTabSheet18", "Pla de finançament participants", "AdvPageControl3", "ScrollBox17", true},
    {"pagina4a", "Pressupost i desglossaments sol·licitant", "AdvPageControl1", "", true, "AdvPageControl2"},
    {"AdvTabSheet1", "Pressupost", "AdvPageControl2", "ScrollBox2", true},
    {"AdvTabSheet6", "Desglos. Personal", "AdvPageControl2", "ScrollBox10", true},
    {"AdvTabSheet3", "Desglos. col·laboracions/equipaments", "AdvPageControl2", "sc9", true},
    {"AdvTabSheet13", "Desglos. altres/serveis assessorament", "AdvPageControl2", "ScrollBox6", true},
    {"AdvTabSheet5", "Desglos. despeses de gestió", "AdvPageControl2", "ScrollBox9", true},
    {"AdvTabSheet4", "Desglos. difusió (personal) / despeses auditoria", "AdvPageControl2", "ScrollBox7", false},
    {"AdvTabSheet14", "Impressió", "AdvPageControl2", "ScrollBox11", false},
    {"AdvTabSheet16", "Indicadors", "AdvPageControl2", "ScrollBox15", true},
    {"AdvTabSheet17", "Pla de finançament", "AdvPageControl2", "ScrollBox16", true},
    // The participants page: its two panels and their scroll boxes are made by the form.
    {"pagina5", "Pressupost Participants", "AdvPageControl1", "", true},
    {"pagina6", "Decl. altres ajuts", "AdvPageControl1", "sc7", false},
    {"pagina7", "Ajuts Mínimis", "AdvPageControl1", "sc6", false},
    {"pagina6b", "Assetjament sexual", "AdvPageControl1", "sc6b", false},
    {"pagina6c", "Assetjament sexual", "AdvPageControl1", "ScrollBox13", false},
    {"pagina9", "Qüestionari ane", "AdvPageControl1", "ScrollBox14", false},
    {"AdvTabSheet2", "Memòria", "AdvPageControl1", "sc8", true},
};

// Rows refer to each other by name, and the compiler does not check those strings: both boxes give
// "prop" as their Grupo, and the ppp grid, which starts disabled, names the "Sí" box prop1 in
// AbiertoSi. Renaming a row means renaming it in the rows that point at it. The designated
// initialisers must also keep the order in which TFilaControl declares its members.
constexpr TFilaControl kPrototipos[] = {
    {.Nombre = "BitBtn5", .Tipo = Boton, .Caption = "AJUDA"},
    {.Nombre = "BitBtn8", .Tipo = Boton, .Caption = "AJUDA", .Banderas = bfMismaLinea},
    {.Nombre = "prop", .Tipo = Grupo, .Caption = "Contempla el desenvolupament de prototips o plantes pilot?", .NombreCampo = "contempla el desenvolupament de prototips o plantes pilot?"},
    {.Nombre = "prop1", .Tipo = Check, .Caption = "Sí", .Grupo = "prop"},
    {.Nombre = "prop2", .Tipo = Check, .Caption = "No", .Grupo = "prop"},
    {.Nombre = "ppp", .Tipo = Grid, .Caption = "Desenvolupament de prototipus o plantes pilot", .Habilitado = false, .NombreCaption = "Label17", .Tabla = &definicion::ppp, .AbiertoSi = "prop1"},
    {.Nombre = "edt_totppp_1", .Caption = "Cost total prototips o plantes pilot (€)", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "edt_totppp_2", .Caption = "Previsió total preu de venda (€)", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "lliu", .Tipo = Grid, .Caption = "Lliurables", .Tabla = &definicion::lliu},
};
// The table is constexpr and stores the address of definicion::aep, so the definition must be an
// object with static storage; the same holds for each grid below that gives a Tabla.
constexpr TFilaControl kEntidades[] = {
    {.Nombre = "BitBtn14", .Tipo = Boton, .Caption = "AJUDA"},
    {.Nombre = "aep", .Tipo = Grid, .Caption = "Entitats externes col·laboradores", .Tabla = &definicion::aep},
};
// The activities grid asks for 8 lines, while the grids of the two tables above leave Lineas at
// its default.
constexpr TFilaControl kActividades[] = {
    {.Nombre = "BitBtn1", .Tipo = Boton, .Caption = "AJUDA"},
    {.Nombre = "act", .Tipo = Grid, .Caption = "Activitats del projecte", .Lineas = 8, .Tabla = &definicion::act},
};
// These rows are the middle part of ScrollBox5. Tablas() puts the project's category fields in an
// entry before this one and the totals of the summary in an entry after it, so a row added here
// lands between the two, not at the end of the page.
constexpr TFilaControl kResumenProyecto[] = {
    {.Nombre = "BitBtn9", .Tipo = Boton, .Caption = "AJUDA", .Ayuda = 57},
    {.Nombre = "gridResumActivitats", .Tipo = Grid, .Caption = "Pressupost subvencionable del projecte per activitats", .Banderas = bfSinBarra, .Lineas = 8, .Tabla = &definicion::gridResumActivitats},
};
// The grid comes first and its totals follow in one "Totals" section, disabled and read-only
// because they are not meant for typing. Nine of them are shown. The last three carry Visible =
// false together with bfOculto and have neither caption nor section: they are fields of the form
// that take no part in what the user sees, so their names must stay although no label mentions
// them.
constexpr TFilaControl kFinanciacion[] = {
    {.Nombre = "BitBtn4", .Tipo = Boton, .Caption = "AJUDA", .Ayuda = 57},
    {.Nombre = "dsp", .Tipo = Grid, .Caption = "Finançament de la despesa subvencionable de tots els participants del projecte", .Banderas = bfSinBarra, .Lineas = 8, .Tabla = &definicion::dsp},
    {.Nombre = "finperstotal", .Tipo = Edit, .Caption = "Personal propi i contractat (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "fincoltotal", .Tipo = Edit, .Caption = "Col·laboracions externes (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "finadqtotal", .Tipo = Edit, .Caption = "Adquisició equipaments (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "finalttotal", .Tipo = Edit, .Caption = "Altres despeses (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "findastotal", .Tipo = Edit, .Caption = "Assessorament en innovació (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "finindtotal", .Tipo = Edit, .Caption = "Costos indirectes (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "findertotal", .Tipo = Edit, .Caption = "Despeses de gestió (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "finderpertotal", .Tipo = Edit, .Caption = "Despeses de gestió personal (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "fintotal", .Tipo = Edit, .Caption = "Total despesa (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "finviattotal", .Tipo = Edit, .Tag = 10, .Habilitado = false, .Visible = false, .Banderas = bfImporte | bfSoloLectura | bfOculto},
    {.Nombre = "finaudtotal", .Tipo = Edit, .Tag = 10, .Habilitado = false, .Visible = false, .Banderas = bfImporte | bfSoloLectura | bfOculto},
    {.Nombre = "finviatpertotal", .Tipo = Edit, .Tag = 10, .Habilitado = false, .Visible = false, .Banderas = bfImporte | bfSoloLectura | bfOculto},
};
// The years are written out here, one total for each from 2018 to 2022 and then their overall
// total. The applicant's own plan makes its year fields in a loop in ControlesPlanSolicitante, so
// a change of the range has to be made in both places, and in the grid's definition if that has a
// column per year.
constexpr TFilaControl kPlan[] = {
    {.Nombre = "plan", .Tipo = Grid, .Caption = "Pla de finançament per anys de tots els participants del projecte", .Banderas = bfSinBarra, .Lineas = 8, .Tabla = &definicion::plan},
    {.Nombre = "des2018total", .Tipo = Edit, .Caption = "2018 (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "des2019total", .Tipo = Edit, .Caption = "2019 (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "des2020total", .Tipo = Edit, .Caption = "2020 (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "des2021total", .Tipo = Edit, .Caption = "2021 (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "des2022total", .Tipo = Edit, .Caption = "2022 (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "destotalanys", .Tipo = Edit, .Caption = "Total (€)", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
};
// Like the project summary, this is the middle entry of its box: Tablas() surrounds it with the
// applicant's category fields before and the summary's totals after, all three under the name
// ScrollBox2.
constexpr TFilaControl kPresupuesto[] = {
    {.Nombre = "BitBtn10", .Tipo = Boton, .Caption = "AJUDA", .Ayuda = 48},
    {.Nombre = "gridResActSol", .Tipo = Grid, .Caption = "Pressupost del sol·licitant per activitats", .Banderas = bfSinBarra, .Lineas = 8, .Tabla = &definicion::gridResActSol},
};
// The two role grids at the end have Visible = false but keep their Tabla, so they remain tables
// of the form without showing on the page. They are no leftovers to be removed: the form's data
// for them hangs on these rows.
constexpr TFilaControl kPersonal[] = {
    {.Nombre = "BitBtn11", .Tipo = Boton, .Caption = "AJUDA", .Ayuda = 121},
    {.Nombre = "per", .Tipo = Grid, .Caption = "Personal propi", .Tabla = &definicion::per},
    {.Nombre = "dpc", .Tipo = Grid, .Caption = "Despeses de personal propi i contractat", .Tabla = &definicion::dpc},
    {.Nombre = "Imp2", .Tipo = Edit, .Caption = "Total personal propi i contractat (€)", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    // The staff's roles per activity, kept by the staff-detail editor.
    {.Nombre = "rolActivitat", .Tipo = Grid, .Visible = false, .Banderas = bfSinBarra, .Columnas = 4, .Tabla = &definicion::rolActivitat},
    {.Nombre = "rolActivitatGes", .Tipo = Grid, .Visible = false, .Banderas = bfSinBarra, .Columnas = 4, .Tabla = &definicion::rolActivitatGes},
};
// Each grid is followed directly by its total, dcd2 by Imp3 and dmi by Imp6. The numbers of the
// Imp fields do not run in page order (the next table has 4 and 7), so a total has to be found by
// its name and not by counting grids.
constexpr TFilaControl kColaboraciones[] = {
    {.Nombre = "BitBtn12", .Tipo = Boton, .Caption = "AJUDA", .Ayuda = 64},
    {.Nombre = "dcd2", .Tipo = Grid, .Caption = "Desglossament de les despeses de subcontractació i col·laboracions externes del projecte", .NombreCaption = "Label20", .Tabla = &definicion::dcd2},
    {.Nombre = "Imp3", .Tipo = Edit, .Caption = "Total col·laboracions externes (€)", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "dmi", .Tipo = Grid, .Caption = "Desglossament de les despeses d'equipament i instrumental del projecte", .NombreCaption = "Label15", .Tabla = &definicion::dmi},
    {.Nombre = "Imp6", .Tipo = Edit, .Caption = "Total equipaments i material (€)", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
};
// The same pairing as above: Imp4 closes dad and Imp7 closes das. The caption of das contains a
// line break, which splits that long title over two lines; it is part of the text and must survive
// an edit of the wording.
constexpr TFilaControl kOtros[] = {
    {.Nombre = "dad", .Tipo = Grid, .Caption = "Desglossament de les altres despeses del projecte", .NombreCaption = "Label_dad", .Tabla = &definicion::dad},
    {.Nombre = "Imp4", .Tipo = Edit, .Caption = "Total altres despeses (€)", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "das", .Tipo = Grid, .Caption = "Desglossament de les despeses per les activitats d'assessorament i suport en matèria d'innovació per a pimes\ndel projecte", .NombreCaption = "Label16", .Tabla = &definicion::das},
    {.Nombre = "Imp7", .Tipo = Edit, .Caption = "Total serveis d'assessorament (€)", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
};
// Management costs come in two grids with a total each, general costs in ddg with Imp5 and staff
// costs in dpcp with Imp_gesper. No field here adds the two totals up.
constexpr TFilaControl kGestion[] = {
    {.Nombre = "BitBtn15", .Tipo = Boton, .Caption = "AJUDA", .Ayuda = 70},
    {.Nombre = "ddg", .Tipo = Grid, .Caption = "Desglossament de les despeses derivades de la gestió del projecte", .NombreCaption = "Label_ddg", .Tabla = &definicion::ddg},
    {.Nombre = "Imp5", .Tipo = Edit, .Caption = "Total despeses de gestió (€)", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "dpcp", .Tipo = Grid, .Caption = "Desglossament de les despeses derivades de la gestió del projecte (Personal)", .NombreCaption = "Label26", .Tabla = &definicion::dpcp},
    {.Nombre = "Imp_gesper", .Tipo = Edit, .Caption = "Total personal de gestió (€)", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
};
// The page that holds this box also names diffusion staff in its title, but the rows cover the
// audit costs alone.
constexpr TFilaControl kAuditoria[] = {
    {.Nombre = "BitBtn17", .Tipo = Boton, .Caption = "AJUDA", .Ayuda = 73},
    {.Nombre = "daud", .Tipo = Grid, .Caption = "Desglossament de les despeses d'auditoria del projecte", .NombreCaption = "Label_daud", .Tabla = &definicion::daud},
    {.Nombre = "Imp8", .Tipo = Edit, .Caption = "Total despeses d'auditoria (€)", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
};
// No page in kPaginas names sc5, the box of this table: the participants page leaves its box empty
// there because the form makes the scroll boxes itself. The grid is flagged bfNoGuardar and has no
// Tabla, so its number of columns is stated here.
constexpr TFilaControl kParticipantes[] = {
    {.Nombre = "empresaspp", .Tipo = Grid, .Caption = "Empreses participants", .Banderas = bfNoGuardar, .Columnas = 3, .Lineas = 4},
};
// The totals take the grid's name as their prefix, mem2_5_11_4 going with mem2_5. The last number
// is not a running count, as it goes from 4 to 6, so a new total cannot simply take the next one.
constexpr TFilaControl kOtrasAyudas[] = {
    {.Nombre = "BtnMateixes", .Tipo = Boton, .Caption = "AJUDA"},
    {.Nombre = "mem2_5", .Tipo = Grid, .Caption = "Ajuts sol·licitats o rebuts per a les mateixes despeses", .Columnas = 11, .Lineas = 6, .Tabla = &definicion::mem2_5},
    {.Nombre = "mem2_5_11_4", .Tipo = Edit, .Caption = "Total cost previst", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "mem2_5_11_6", .Tipo = Edit, .Caption = "Total cost subvencionable atorgat", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "mem2_5_11_7", .Tipo = Edit, .Caption = "Total import subvenció atorgat", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "mem2_5_11_8", .Tipo = Edit, .Caption = "Total cost crèdit atorgat", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "mem2_5_11_9", .Tipo = Edit, .Caption = "Total import crèdit atorgat", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
};
// Built like the table of other grants above, with mem2_6 as prefix and suffixes 2 to 5. The two
// tables have separate grids and totals, so a change of layout in one does not reach the other.
constexpr TFilaControl kMinimis[] = {
    {.Nombre = "BtnMinimis", .Tipo = Boton, .Caption = "AJUDA", .Ayuda = 62},
    {.Nombre = "mem2_6", .Tipo = Grid, .Caption = "Ajuts de minimis", .Columnas = 11, .Lineas = 6, .Tabla = &definicion::mem2_6},
    {.Nombre = "mem2_6_11_2", .Tipo = Edit, .Caption = "Total cost subvencionable", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "mem2_6_11_3", .Tipo = Edit, .Caption = "Total import ajut atorgat", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "mem2_6_11_4", .Tipo = Edit, .Caption = "Total import crèdit atorgat", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "mem2_6_11_5", .Tipo = Edit, .Caption = "Total subvenció bruta equivalent", .Seccion = "Totals", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
};
// Two pages share the title "Assetjament sexual": this grid belongs to pagina6b through the box
// sc6b, while the check boxes below belong to pagina6c through ScrollBox13. The box name is what
// tells them apart.
constexpr TFilaControl kAcoso[] = {
    {.Nombre = "mem2_7", .Tipo = Grid, .Caption = "Mesures contra l'assetjament sexual", .Columnas = 2, .Lineas = 6, .Tabla = &definicion::mem2_7},
};
// The measures read as a list under their question, as on the participant frame.
constexpr const char* kMesures = "Mitjans adoptats per prevenir i detectar casos d'assetjament sexual i per raó de sexe";
// All ten boxes name "mesures" as their Grupo, which ties them to the first row. The last box,
// mesura10, governs the free text: altres_mesures starts disabled, holds at most 200 characters
// and names mesura10 in ObligadoSi. If "other measures" ever gets another number, that reference
// has to move with it.
constexpr TFilaControl kMesuras[] = {
    {.Nombre = "mesures", .Tipo = Grupo, .Caption = "Mesures a què es compromet l'empresa (en pot marcar més d'una)", .Seccion = kMesures, .NombreCampo = "Mesures assetjament sexual"},
    {.Nombre = "mesura1", .Tipo = Check, .Caption = "Protocol d'actuació davant l'assetjament", .Grupo = "mesures"},
    {.Nombre = "mesura2", .Tipo = Check, .Caption = "Declaració de principis de tolerància zero", .Grupo = "mesures", .Banderas = bfLineaPropia},
    {.Nombre = "mesura3", .Tipo = Check, .Caption = "Formació i sensibilització de la plantilla", .Grupo = "mesures", .Banderas = bfLineaPropia},
    {.Nombre = "mesura4", .Tipo = Check, .Caption = "Persona o comissió de referència", .Grupo = "mesures", .Banderas = bfLineaPropia},
    {.Nombre = "mesura5", .Tipo = Check, .Caption = "Canal confidencial de denúncia", .Grupo = "mesures", .Banderas = bfLineaPropia},
    {.Nombre = "mesura6", .Tipo = Check, .Caption = "Procediment d'investigació de les denúncies", .Grupo = "mesures", .Banderas = bfLineaPropia},
    {.Nombre = "mesura7", .Tipo = Check, .Caption = "Règim disciplinari específic", .Grupo = "mesures", .Banderas = bfLineaPropia},
    {.Nombre = "mesura8", .Tipo = Check, .Caption = "Suport a les persones afectades", .Grupo = "mesures", .Banderas = bfLineaPropia},
    {.Nombre = "mesura9", .Tipo = Check, .Caption = "Avaluació i seguiment de les mesures", .Grupo = "mesures", .Banderas = bfLineaPropia},
    {.Nombre = "mesura10", .Tipo = Check, .Caption = "Altres mesures", .Grupo = "mesures", .Banderas = bfLineaPropia | bfReaplicar},
    {.Nombre = "altres_mesures", .Tipo = Memo, .Caption = "altres mesures a què es compromet l'empresa", .NombreCampo = "altres mesures a què es compromet l'empresa", .LongitudMaxima = 200, .ObligadoSi = "mesura10", .Habilitado = false, .Banderas = bfCaptionArriba, .Lineas = 4, .Desbloqueo = TDesbloqueo::NoAplica},
};
// TMemoriaAdjunta binds its handles to ruta, rutacodificada, bt_ruta, bt_visor and BitBtn3 by
// these very names, so none can be renamed here alone. Since ruta is disabled, its CompoFoco
// points at the search button instead. The 15 MB in the text repeats memoria::kTamanoMaximo and
// must be changed with it. The text row needs no Nombre, as nothing refers to it.
constexpr TFilaControl kMemoria[] = {
    {.Nombre = "BitBtn19", .Tipo = Boton, .Caption = "AJUDA", .Ayuda = 116},
    {.Tipo = Texto, .Caption = "Adjunti la memòria del projecte en format PDF, d'un màxim de 15 MB, seguint el model publicat al web de l'OXALU.", .Seccion = "Adjuntar arxiu"},
    {.Nombre = "ruta", .Tipo = Edit, .Caption = "Arxiu:", .Seccion = "Adjuntar arxiu", .NombreCampo = "Ruta", .CompoFoco = "bt_ruta", .Habilitado = false, .Banderas = bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "bt_ruta", .Tipo = Boton, .Caption = "Buscar arxiu...", .Banderas = bfMismaLinea},
    {.Nombre = "bt_visor", .Tipo = Boton, .Caption = "Visualitzar arxiu", .Banderas = bfMismaLinea | bfSinBloqueo},
    {.Nombre = "BitBtn3", .Tipo = Boton, .Caption = "Suprimir arxiu", .Banderas = bfMismaLinea},
    {.Nombre = "rutacodificada", .Tipo = Edit, .Habilitado = false, .Visible = false, .Banderas = bfOculto},
};

// Pairs each scroll box with its rows. An empty list marks rows that come from a function and
// cannot stand in a constant table; Tablas() puts them in. It reaches the first three entries by
// position, so sc1, sc2 and ScrollBox8 must stay first and in this order, while the other empty
// ones are found by name and may move.
constexpr TTablaCaja kTablas[] = {
    {"sc1", {}},  // filled below: the page tables live in their own files
    {"sc2", {}},
    {"ScrollBox8", {}},
    {"ScrollBox3", kPrototipos},
    {"sc3", kEntidades},
    {"ScrollBox4", kActividades},
    {"ScrollBox12", {}},  // generated below
    {"ScrollBox5", kResumenProyecto},
    {"ScrollBox1", kFinanciacion},
    {"ScrollBox17", kPlan},
    {"ScrollBox2", kPresupuesto},
    {"ScrollBox10", kPersonal},
    {"sc9", kColaboraciones},
    {"ScrollBox6", kOtros},
    {"ScrollBox9", kGestion},
    {"ScrollBox7", kAuditoria},
    {"ScrollBox11", {}},  // the printout's work space (ControlesImpresion.cpp)
    {"sc5", kParticipantes},
    {"sc7", kOtrasAyudas},
    {"sc6", kMinimis},
    {"sc6b", kAcoso},
    {"ScrollBox13", kMesuras},
    {"sc8", kMemoria},
    {"ScrollBox14", {}},
    {"ScrollBox15", {}},
    {"ScrollBox16", {}},
};

// The codes 1 to 24 occur once each, and each names a box of kTablas. They do not follow the order
// of the pages: ScrollBox17 has 23 and ScrollBox16 has 24. The boxes ScrollBox11 and sc5 have no
// code.
constexpr TEtiquetaCodigo kCodigos[] = {
    {1, "sc1"},          {2, "sc2"},          {3, "ScrollBox3"},   {4, "sc3"},
    {5, "ScrollBox4"},   {6, "ScrollBox5"},   {7, "ScrollBox1"},   {8, "ScrollBox2"},
    {9, "ScrollBox6"},   {10, "sc6"},         {11, "sc8"},         {12, "sc7"},
    {13, "ScrollBox7"},  {14, "sc9"},         {15, "ScrollBox8"},  {16, "ScrollBox9"},
    {17, "sc6b"},        {18, "ScrollBox12"}, {19, "ScrollBox10"}, {20, "ScrollBox13"},
    {21, "ScrollBox14"}, {22, "ScrollBox15"}, {23, "ScrollBox17"}, {24, "ScrollBox16"},
};
// clang-format on

// Sub-page "Indicadors" of the project: the project's budget, then each of its twelve indicators
// with the observations that explain it.
std::span<const TFilaControl> ControlesIndicadoresProyecto() {
    // Built on the first call and kept for the life of the program. The span handed out looks into
    // this object, so it would dangle if `filas` were an ordinary local.
    static const TFilasGeneradas filas = [] {
        TFilasGeneradas g;
        g.Anyadir({.Nombre = "prestotproj",
                   .Caption = "Pressupost total del projecte (€)",
                   .Seccion = "Pressupost del projecte",
                   .NombreCampo = "pressupost total del projecte",
                   .LongitudMaxima = 13,
                   .Banderas = bfImporte});
        // Adds two rows per turn, which with the budget row makes 25. For n = 7 they are
        // indicador7, in the section "Indicador 7" with at most 6 characters, and obsindicador7;
        // for n = 8 the amount may have 13.
        for (int n = 1; n <= 12; ++n) {
            // Indicator 7 is a percentage; the others are amounts bounded by their length.
            const bool porcentaje = n == 7;
            // Names and titles put together at run time go through g.Texto, because a row refers
            // to its texts and a temporary string would be gone after this statement. Literals
            // need no such keeping.
            g.Anyadir({.Nombre = g.Texto(QStringLiteral("indicador%1").arg(n)),
                       .Caption = porcentaje ? "Previsió d'increment d'ingressos d'exportacions (%)" : "Valor previst",
                       .Seccion = g.Texto(QStringLiteral("Indicador %1").arg(n)),
                       .NombreCampo = g.Texto(QStringLiteral("indicador %1 del projecte").arg(n)),
                       .LongitudMaxima = porcentaje ? 6 : 13,
                       .Banderas = bfImporte});
            // The observations follow their indicator at once and give no section of their own;
            // the order of the two calls is what keeps each text beside its value.
            g.Anyadir({.Nombre = g.Texto(QStringLiteral("obsindicador%1").arg(n)),
                       .Tipo = Memo,
                       .Caption = "Observacions",
                       .NombreCampo = g.Texto(QStringLiteral("observacions de l'indicador %1 del projecte").arg(n)),
                       .LongitudMaxima = 4000,
                       .Lineas = 2});
        }
        return g;
    }();
    return filas.Filas();
}

// Sub-page "Pla de finançament" of the applicant's budget: the subsidisable expense of each year and
// their sum.
std::span<const TFilaControl> ControlesPlanSolicitante() {
    // The same pattern as the project's indicators: one static object, filled once, whose rows the
    // returned span refers to. It holds seven rows, the help button, five years and the total.
    static const TFilasGeneradas filas = [] {
        constexpr const char* kSeccion = "Despesa subvencionable per anys";
        TFilasGeneradas g;
        g.Anyadir({.Nombre = "BitBtn7", .Tipo = Boton, .Caption = "AJUDA", .Ayuda = 120});
        // Both ends are included. 2018 gives the field despesa2018 with the caption "2018 (€)",
        // and 2022 gives the last one. Each year is obligatory, unlike the total below.
        for (int y = 2018; y <= 2022; ++y)
            g.Anyadir({.Nombre = g.Texto(QStringLiteral("despesa%1").arg(y)),
                       .Caption = g.Texto(QStringLiteral("%1 (€)").arg(y)),
                       .Seccion = kSeccion,
                       .NombreCampo = g.Texto(QStringLiteral("despesa subvencionable %1").arg(y)),
                       .Obligado = true,
                       .LongitudMaxima = 15,
                       .Banderas = bfImporte});
        // The total uses the same kSeccion as the years, so they share one section. It is disabled
        // and read-only, because it is derived from the year fields and not entered.
        g.Anyadir({.Nombre = "despesatotalanys",
                   .Caption = "Total despesa subvencionable per anys (€)",
                   .Seccion = kSeccion,
                   .NombreCampo = "Total despesa subvencionable per anys",
                   .LongitudMaxima = 15,
                   .Tag = 10,
                   .Habilitado = false,
                   .Banderas = bfImporte | bfSoloLectura});
        return g;
    }();
    return filas.Filas();
}

// Turns the constant list into the complete one in three steps: a copy, the rows that come from
// functions, and the extra entries around the two summary grids. It is meant to run once, through
// TablasFormulario, since the static objects filled here would be handed to their fillers again on
// a second run.
std::vector<TTablaCaja> Tablas() {
    std::vector<TTablaCaja> r(std::begin(kTablas), std::end(kTablas));
    // These positions rely on the first three entries of kTablas; another box put in front of them
    // would receive the wrong page's rows without any error.
    r[0].Filas = ControlesPagina1();
    r[1].Filas = ControlesPagina2();
    r[2].Filas = ControlesDadesGenerals();
    for (TTablaCaja& t : r) {
        // QLatin1String compares the characters; comparing the two pointers would depend on
        // whether equal literals share one address.
        if (QLatin1String(t.Caja) == QLatin1String("ScrollBox14")) t.Filas = ControlesQuestionari();
        if (QLatin1String(t.Caja) == QLatin1String("ScrollBox15")) t.Filas = ControlesIndicadores();
        if (QLatin1String(t.Caja) == QLatin1String("ScrollBox12")) t.Filas = ControlesIndicadoresProyecto();
        if (QLatin1String(t.Caja) == QLatin1String("ScrollBox16")) t.Filas = ControlesPlanSolicitante();
        if (QLatin1String(t.Caja) == QLatin1String("ScrollBox11")) t.Filas = ControlesImpresion();
    }
    // The category tables above their summary grids, the grids' totals below them.
    static TFilasGeneradas categoriasSolicitante, categoriasProyecto;
    // The rows must exist before Filas() is called on these objects below. They are static because
    // the entries of the result keep only spans into them.
    ControlesCategoriasSolicitante(categoriasSolicitante);
    ControlesCategoriasProyecto(categoriasProyecto);
    // Finds the first entry of the box and leaves three in its place: the rows given first, the
    // entry that was there, and the rows given last. A box name that is not found changes nothing
    // and raises nothing.
    auto antes = [&r](const char* caja, std::span<const TFilaControl> filas, std::span<const TFilaControl> despues) {
        for (auto it = r.begin(); it != r.end(); ++it) {
            if (std::strcmp(it->Caja, caja) != 0) continue;
            // Inserting may move the vector's storage, so `it` is replaced by the iterator
            // returned, which points at the new entry. The old entry is then at it + 1, and it + 2
            // is the place right behind it. The second insertion makes `it` stale again, hence the
            // return straight after.
            it = r.insert(it, TTablaCaja{caja, filas});
            r.insert(it + 2, TTablaCaja{caja, despues});
            return;
        }
    };
    // ScrollBox2 stands at index 10 and becomes 10, 11 and 12. The next call splits ScrollBox5
    // from index 7 into 7, 8 and 9 and pushes the former to 12, 13 and 14, which does no harm
    // because the search goes by name. The list grows from 26 to 30 entries, and a reader of it
    // must expect these two boxes three times each.
    antes("ScrollBox2", categoriasSolicitante.Filas(), ControlesTotalesResumenSolicitante());
    antes("ScrollBox5", categoriasProyecto.Filas(), ControlesTotalesResumenProyecto());
    return r;
}
}  // namespace

// A row that brings a nested tab control names it last, and the pages inside that control come
// after it: pagina2b names AdvPageControl3 before AdvTabSheet10 uses it as parent. New rows should
// keep parents ahead of their pages.
std::span<const TPaginaFormulario> PaginasFormulario() { return kPaginas; }

// The first call builds the list and later calls return the same one, so spans taken earlier stay
// valid as long as the program runs.
std::span<const TTablaCaja> TablasFormulario() {
    static const std::vector<TTablaCaja> tablas = Tablas();
    return tablas;
}

std::span<const TEtiquetaCodigo> EtiquetasCodigo() { return kCodigos; }
