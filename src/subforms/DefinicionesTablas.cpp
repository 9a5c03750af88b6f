/*
 * Holds the constant description of each table in the application form and the participant frame:
 * its data, columns, drawing scheme, editing dialog, commands and what must be filled in first.
 * Each definition points to shared parts higher up, so one scheme, column list or dialog serves
 * several tables and a change to it reaches all of them. The definitions are constinit and store
 * only addresses and literals, but the schemes behind them are filled when the program starts, so
 * other static initialisers must not read them. Callers get the definitions as lists, from
 * DefinicionesTablas or, for the declaration tables of one scope, from DefinicionesDeclaracion.
 */
#include "subforms/DefinicionesTablas.h"

#include "framework/UDibujoTablas.h"

#include "subforms/UFCapital.h"
#include "subforms/UFmem2_5.h"
#include "subforms/UFmem2_6.h"
#include "subforms/UFmem2_7.h"

#include "subforms/UGridActivitats.h"
#include "subforms/UGridAltres.h"
#include "subforms/UGridColaboracion.h"
#include "subforms/UGridDifAud.h"
#include "subforms/UGridEntidad.h"
#include "subforms/UGridLliurables.h"
#include "subforms/UGridPersonalPropi.h"
#include "subforms/UGridPersonalSimple.h"
#include "subforms/UGridPlantes.h"
#include "subforms/UGridmaterial.h"

namespace {

using G = TGestoTabla;

// ---- Drawing schemes ----------------------------------------------------------------------------

const QColor kRosaFuerte(216, 213, 249);  // $F9D5D8
// The value after the $ has its bytes in blue, green, red order, the reverse of QColor's
// arguments: $FBE3E6 gives red 0xE6 = 230, green 0xE3 = 227 and blue 0xFB = 251.
const QColor kRosaSuave(230, 227, 251);   // $FBE3E6
// Only the collaboration scheme uses it, for the selection of a disabled table.
const QColor kGrisTitulos(0xF0, 0xF0, 0xF0);

// Sets the part of TAjustesDibujo that differs between tables; members not named here, such as
// SeleccionInactiva and PixelIzquierdo, keep their defaults. The two column sets are neighbouring
// quint32 arguments, centred first and right-aligned second, so swapping them compiles without a
// word. The font name goes through QLatin1String and must be plain Latin-1.
TAjustesDibujo Esquema(const char* fuente, bool titulosCentrados, quint32 centradas, quint32 derecha, const QColor& seleccion,
                       bool desplaza = false) {
    TAjustesDibujo a;
    a.FuenteDatos = QLatin1String(fuente);
    a.TitulosCentrados = titulosCentrados;
    a.Centradas = centradas;
    a.Derecha = derecha;
    a.Seleccion = seleccion;
    a.DesplazaConBarra = desplaza;
    return a;
}

// Must stay above the schemes that use it: constants in one source file are initialised from top
// to bottom, and a scheme placed earlier would copy a zero. The same holds for the colours.
const quint32 kUnoANueve = Columnas({1, 2, 3, 4, 5, 6, 7, 8, 9});
// clang-format off
const TAjustesDibujo kDibujoMem2_5 = Esquema("Courier New", true, Columnas({3, 5}), Columnas({4, 6, 7, 8, 9}), kRosaFuerte);
// Column numbers count from 0. This scheme and the next align the same columns; here the titles
// aren't centred and the table scrolls with its bar, while the frame's variant centres the titles
// and doesn't.
const TAjustesDibujo kDibujoDeclaracion = Esquema("Courier New", false, Columnas({5, 6}), Columnas({3, 4}), kRosaFuerte, true);
const TAjustesDibujo kDibujoDeclaracionFrame = Esquema("Courier New", true, Columnas({5, 6}), Columnas({3, 4}), kRosaFuerte);
// For kColCapital this right-aligns columns 1 to 3, the staff, the turnover and the percentage.
// Columns 7 and 8 don't exist in that list; several schemes name columns beyond the end of a table
// they serve.
const TAjustesDibujo kDibujoCapital = Esquema("Courier New", false, Columnas({7, 8}), Columnas({1, 2, 3}), kRosaFuerte, true);
const TAjustesDibujo kDibujoPrototipos = Esquema("Arial", true, Columnas({1, 11}), Columnas({2, 3, 4, 5, 9}), kRosaSuave);
// Follows kColAltres: columns 1 and 2, expense type and activity, are centred, and the two
// amounts, 3 and 4, go to the right.
const TAjustesDibujo kDibujoAltres = Esquema("Arial", true, Columnas({1, 2}), Columnas({3, 4}), kRosaSuave);
const TAjustesDibujo kDibujoAuditoria = Esquema("Arial", true, Columnas({1}), Columnas({2, 3}), kRosaSuave);
const TAjustesDibujo kDibujoPersonal = Esquema("Arial", true, Columnas({2, 11}), Columnas({3, 4, 5, 9}), kRosaSuave);
// One scheme for tables whose first two columns are text: in kColCostesPersonal, 2 and 3 are
// expense type and activity, and 4, 5 and 6 are hours, cost per hour and amount. The collaboration
// scheme below starts as a copy of it, so a change here reaches those tables too.
const TAjustesDibujo kDibujoGastos = Esquema("Arial", true, Columnas({2, 3}), Columnas({4, 5, 6, 9}), kRosaSuave);
const TAjustesDibujo kDibujoMaterial = Esquema("Arial", true, Columnas({2, 3}), Columnas({4, 5, 6}), kRosaSuave);
const TAjustesDibujo kDibujoActividades = Esquema("Arial", true, Columnas({0, 11}), Columnas({2, 3, 4, 5, 9}), kRosaSuave);
const TAjustesDibujo kDibujoResumen = Esquema("Arial", true, Columnas({0, 11}), kUnoANueve, kRosaSuave);
// A default-built QColor is invalid in Qt, so this scheme carries no selection colour; the tables
// that use it have no editor either.
const TAjustesDibujo kDibujoFinanciacion = Esquema("Arial", true, Columnas({10, 11}), kUnoANueve, QColor());
// clang-format on
// The collaboration tables grey their selection while disabled and keep column 0's left edge.
const TAjustesDibujo kDibujoColaboracion = [] {
    // A full copy is taken when the program starts, so kDibujoGastos has to be initialised earlier
    // in this same file.
    TAjustesDibujo a = kDibujoGastos;
    a.SeleccionInactiva = kGrisTitulos;
    a.PixelIzquierdo = false;
    return a;
}();

// ---- The declaration dialogs ------------------------------------------------------------------

const TEditorTabla kDialogoFmem2_5{"TFmem2_5", &CrearEditor<TFmem2_5>};
const TEditorTabla kDialogoFmem2_6{"TFmem2_6", &CrearEditor<TFmem2_6>};
const TEditorTabla kDialogoFmem2_7{"TFmem2_7", &CrearEditor<TFmem2_7>};
// Each of the four dialogs serves a pair of tables, one in the form and one in the frame: this one
// opens for GridCapital and GridCapital_par. The entry holds a name and the address of a function,
// so no dialog is built until that function is called.
const TEditorTabla kDialogoFCapital{"TFCapital", &CrearEditor<TFCapital>};

// ---- Columns ------------------------------------------------------------------------------------

// clang-format off
constexpr TColumnaTabla kColPersonal[] = {{"Nom", 341}, {"Càrrec", 261}, {"Nova contractació", 0},
                                          {"Hores anuals totals", 0}, {"Breu curriculum vitae", 0}};
constexpr TColumnaTabla kColPrototipos[] = {{"Nom del prototip o planta pilot", 382}, {"Data prevista comercialització", 100},
                                            {"Cost total prototip o planta pilot", 100}, {"Previsió preu de venda", 100}};
// The widths add up to 682 (582 + 100), as do those of the prototypes, the entities and the
// activities. When one column grows, take the same amount from another to keep the tables equally
// wide.
constexpr TColumnaTabla kColLliurables[] = {{"Nom lliurable", 582}, {"Data finalització", 100}};
// Columns of width 0 take no room but still hold a place in the numbering. Removing one would
// shift the indexes of those after it.
constexpr TColumnaTabla kColEntidades[] = {{"Nom de l'entitat", 682}, {"Localitat", 0}, {"Tipus entitat", 0}, {"Universitat", 0}};
constexpr TColumnaTabla kColActividades[] = {{"Núm", 30}, {"Nom", 652}, {"Data inici", 0}, {"Data fi", 0}, {"Durada", 0},
                                             {"Descripció", 0}, {"Resultat / Lliurables", 0}};
constexpr TColumnaTabla kColCostesPersonal[] = {{"Nom de la persona", 152}, {"Càrrec que ocupa a l'empresa", 152},
                                                {"Tipus despesa", 70}, {"Activitat", 70}, {"Hores dedicades", 70},
                                                {"Cost / hora (€)", 70}, {"Import (€)", 117}};
// The first column has width 1, not 0, and its left edge is governed by PixelIzquierdo in
// kDibujoColaboracion. The whole comes to 702: 1 + 257 + 3 × 70 + 2 × 117.
constexpr TColumnaTabla kColColaboracion[] = {{"Nom de l'entitat", 1}, {"Actuació subcontractada", 257},
                                              {"Tipus despesa", 70}, {"Activitat", 70}, {"Hores dedicades", 70},
                                              {"Import sense IVA (€)", 117}, {"Import amb IVA (€)", 117}};
// "Proveïdor" has width 0 yet keeps index 1, so expense type and activity stay at 2 and 3, where
// kDibujoMaterial and kDibujoGastos centre them.
constexpr TColumnaTabla kColMaterial[] = {{"Descripció despesa", 297}, {"Proveïdor", 0}, {"Tipus despesa", 50}, {"Activitat", 60},
                                          {"Quantitat", 60}, {"Import sense IVA(€)", 117}, {"Import amb IVA(€)", 117}};
// With no supplier column, expense type and activity move down to 1 and 2, which is why these
// tables need kDibujoAltres and not the scheme of the material tables.
constexpr TColumnaTabla kColAltres[] = {{"Descripció despesa", 327}, {"Tipus despesa", 70}, {"Activitat", 70},
                                        {"Import sense IVA (€)", 117}, {"Import amb IVA (€)", 117}};
constexpr TColumnaTabla kColAuditoria[] = {{"Descripció despesa", 514}, {"Activitat", 70}, {"Import (€)", 117}};
// 290 + 9 × 88 = 1082, the same width as kColPlan with 524 + 6 × 93.
constexpr TColumnaTabla kColFinanciacion[] = {{"Nom de l'empresa", 290}, {"Personal propi i contractat (€)", 88},
                                              {"Col·laboracions externes (€)", 88}, {"Adquisició equipaments (€)", 88},
                                              {"Altres despeses (€)", 88}, {"Assessorament en innovació (€)", 88},
                                              {"Costos indirectes(€)", 88}, {"Despeses de gestió (€)", 88},
                                              {"Despeses de gestió personal(€)", 88}, {"Total despesa (€)", 88}};
constexpr TColumnaTabla kColPlan[] = {{"Nom de l'empresa", 524}, {"2018 (€)", 93}, {"2019 (€)", 93}, {"2020 (€)", 93},
                                      {"2021 (€)", 93}, {"2022 (€)", 93}, {"Total (€)", 93}};
constexpr TColumnaTabla kColResumenProyecto[] = {{"Act.", 40}, {"Personal propi i contractat (€)", 111},
                                                 {"Col·laboracions externes (€)", 111}, {"Adquisició equipaments (€)", 111},
                                                 {"Altres despeses (€)", 111}, {"Assessorament en innovació (€)", 111},
                                                 {"Costos indirectes (€)", 111}, {"Despeses de gestió (€)", 111},
                                                 {"Despeses de gestió personal(€)", 111}, {"Total (€)", 111}};
constexpr TColumnaTabla kColResumenSolicitante[] = {{"Act.", 22}, {"Personal propi i contractat (€)", 78},
                                                    {"Col·laboracions externes (€)", 85}, {"Adquisició d'equipaments (€)", 85},
                                                    {"Altres despeses (€)", 72}, {"Assessorament en innovació (€)", 85},
                                                    {"Costos indirectes (€)", 72}, {"Despeses de gestió (€)", 72},
                                                    {"Despeses de gestió personal(€)", 75}, {"Total", 75}};
// The participant's summary has 8 columns, without the two for management costs that the other
// summaries have. Its total is therefore column 7, while theirs is column 9, so code that fills or
// reads the total can't use one index for all three.
constexpr TColumnaTabla kColResumenParticipante[] = {{"Act.", 40}, {"Personal propi i contractat (€)", 105},
                                                     {"Col·laboracions externes (€)", 103}, {"Adquisició d'equipaments (€)", 103},
                                                     {"Altres despeses (€)", 95}, {"Assesorament en innovació (€)", 87},
                                                     {"Costos indirectes (€)", 88}, {"Total", 86}};
// The declaration and shareholder tables, alike in the form and in the frame.
constexpr TColumnaTabla kColOtrasAyudas[] = {{"Organisme atorgant", 76}, {"Núm Expedient", 95}, {"Títol projecte", 109},
                                             {"Data sol·licitud", 82}, {"Cost previst", 95}, {"Data concessió", 82},
                                             {"Cost subvencionable atorgat", 95}, {"Import subvenció atorgat", 95},
                                             {"Cost crèdit atorgat", 95}, {"Import crèdit atorgat", 95}, {"Observacions", 109}};
// The frame's totals for this table are named by number, so a column added before the amounts
// breaks the match between names and titles in the minimis page.
constexpr TColumnaTabla kColMinimis[] = {{"Núm Expedient", 143}, {"Títol projecte", 201}, {"Tipus ajut", 0},
                                         {"Cost subvencionable sol·licitat/atorgat", 105}, {"Import ajut atorgat", 105},
                                         {"Import crèdit atorgat", 105}, {"Subvenció Bruta Equivalent (SBE)", 105},
                                         {"Data sol·licitud", 80}, {"Data concessió", 80}, {"Organisme atorgant", 130},
                                         {"Observacions", 158}};
// 50 + 1162 = 1212, the width of kColMinimis. Both tables with this list set Numerada, which goes
// with the "Núm." column, and turn off AjustarFilas.
constexpr TColumnaTabla kColMedidas[] = {{"Núm.", 50}, {"Descripció", 1162}};
constexpr TColumnaTabla kColCapital[] = {{"Nom de l'accionista", 349}, {"Plantilla", 100}, {"Facturació (€)", 175},
                                         {"% Participació", 100}};
// clang-format on

}  // namespace

namespace definicion {
// clang-format off
// The expense tables of the applicant, then of the participant, with their common commands.
constinit const TDefinicionTabla dpc{.Datos = &datos::dpc, .Columnas = kColCostesPersonal, .Dibujo = &kDibujoGastos, .Editor = &kEditorGridPersonalPropi,
    .Precondiciones = pcTipoProyecto | pcActividad | pcPersonal, .Personal = "per", .Gesto = G::DobleClicYEnter};
// The collaboration tables differ from the other expense tables in two ways: they ask for
// pcFinActividad in place of pcActividad, and their gesture is Enter alone, without the double
// click. The same goes for dcd3, das and dasp, so keep the four alike.
constinit const TDefinicionTabla dcd2{.Datos = &datos::dcd2, .Columnas = kColColaboracion, .Dibujo = &kDibujoColaboracion, .Editor = &kEditorGridColaboracion,
    .Precondiciones = pcTipoProyecto | pcFinActividad, .EtiquetaCaption = "Label20",
    .Caption = "Desglossament de les despeses de subcontractació i col·laboracions externes del projecte", .Gesto = G::Enter};
constinit const TDefinicionTabla dmi{.Datos = &datos::dmi, .Columnas = kColMaterial, .Dibujo = &kDibujoMaterial, .Editor = &kEditorGridmaterial,
    .Precondiciones = pcTipoProyecto | pcActividad, .EtiquetaCaption = "Label15",
    .Caption = "Desglossament de les despeses d'equipament i instrumental del projecte", .Gesto = G::DobleClicYEnter};
constinit const TDefinicionTabla dad{.Datos = &datos::dad, .Columnas = kColAltres, .Dibujo = &kDibujoAltres, .Editor = &kEditorGridAltres,
    .Precondiciones = pcTipoProyecto | pcActividad, .EtiquetaCaption = "Label_dad",
    .Caption = "Desglossament de les altres despeses del projecte", .Gesto = G::DobleClicYEnter};
// Management expenses reuse the columns, scheme and editor of dad but don't ask for
// pcTipoProyecto. dpcp, the staff side of management, leaves it out as well.
constinit const TDefinicionTabla ddg{.Datos = &datos::ddg, .Columnas = kColAltres, .Dibujo = &kDibujoAltres, .Editor = &kEditorGridAltres,
    .Precondiciones = pcActividad, .EtiquetaCaption = "Label_ddg",
    .Caption = "Desglossament de les despeses derivades de la gestió del projecte", .Gesto = G::DobleClicYEnter};
// Personal names the staff list that the table depends on: "perp" for the participant, "per" for
// the applicant's dpc and dpcp. It is text, so the compiler won't notice if the list's name
// changes.
constinit const TDefinicionTabla dpc2{.Datos = &datos::dpc2, .Columnas = kColCostesPersonal, .Dibujo = &kDibujoGastos, .Editor = &kEditorGridPersonalPropi,
    .Precondiciones = pcTipoProyecto | pcActividad | pcPersonal, .Personal = "perp", .Gesto = G::DobleClicYEnter};
constinit const TDefinicionTabla dcd3{.Datos = &datos::dcd3, .Columnas = kColColaboracion, .Dibujo = &kDibujoColaboracion, .Editor = &kEditorGridColaboracion,
    .Precondiciones = pcTipoProyecto | pcFinActividad, .EtiquetaCaption = "Label20",
    .Caption = "Desglossament de les despeses de subcontractació i col·laboracions externes del participant", .Gesto = G::Enter};
// Drawn with kDibujoGastos where dmi uses kDibujoMaterial. The two differ only in column 9, which
// kColMaterial doesn't have, so both tables come out alike.
constinit const TDefinicionTabla dmi2{.Datos = &datos::dmi2, .Columnas = kColMaterial, .Dibujo = &kDibujoGastos, .Editor = &kEditorGridmaterial,
    .Precondiciones = pcTipoProyecto | pcActividad, .EtiquetaCaption = "Label6",
    .Caption = "Desglossament de les despeses d'equipament i instrumental del participant", .Gesto = G::DobleClicYEnter};
constinit const TDefinicionTabla dad2{.Datos = &datos::dad2, .Columnas = kColAltres, .Dibujo = &kDibujoAltres, .Editor = &kEditorGridAltres,
    .Precondiciones = pcTipoProyecto | pcActividad, .EtiquetaCaption = "Label_dad2",
    .Caption = "Desglossament de les altres despeses del participant", .Gesto = G::DobleClicYEnter};
constinit const TDefinicionTabla dpcp{.Datos = &datos::dpcp, .Columnas = kColCostesPersonal, .Dibujo = &kDibujoGastos, .Editor = &kEditorGridPersonalPropi,
    .Precondiciones = pcActividad | pcPersonal, .Personal = "per", .EtiquetaCaption = "Label26",
    .Caption = "Desglossament de les despeses derivades de la gestió del projecte (Personal)", .Gesto = G::DobleClicYEnter};
// Sufijos gives the endings for the add, delete and edit commands, in that order and parted by
// bars. No preconditions are set for the audit tables.
constinit const TDefinicionTabla daud{.Datos = &datos::daud, .Columnas = kColAuditoria, .Dibujo = &kDibujoAuditoria, .Editor = &kEditorGridDifAud, .EtiquetaCaption = "Label_daud",
    .Caption = "Desglossament de les despeses d'auditoria del projecte", .Gesto = G::DobleClicYEnter,
    .Sufijos = "_Afegir|_Eliminar|_Editar"};
constinit const TDefinicionTabla daud2{.Datos = &datos::daud2, .Columnas = kColAuditoria, .Dibujo = &kDibujoAuditoria, .Editor = &kEditorGridDifAud, .EtiquetaCaption = "Label17",
    .Caption = "Desglossament de les despeses d'auditoria del participant", .Gesto = G::DobleClicYEnter,
    .Sufijos = "_Afegir|_Eliminar|_Editar"};
// Has no Columnas and no EtiquetaCaption, so both stay at their defaults; the caption text is
// there without a label to name.
constinit const TDefinicionTabla ddv{.Datos = &datos::ddv, .Dibujo = &kDibujoAuditoria, .Editor = &kEditorGridDifAud,
    .Caption = "Desglossament de les despeses de campanyes de comunicació i difusió dels resultats del participant",
    .Gesto = G::DobleClicYEnter};

// The advisory services: the collaboration editor, opened by their own commands with the kind preset.
constinit const TDefinicionTabla das{.Datos = &datos::das, .Columnas = kColColaboracion, .Dibujo = &kDibujoColaboracion, .Editor = &kEditorGridColaboracion,
    .ComandosPropios = true, .Precondiciones = pcTipoProyecto | pcFinActividad, .EtiquetaCaption = "Label16",
    .Caption = "Desglossament de les despeses per les activitats d'assessorament i suport en matèria d'innovació per a pimes\n"
               "del projecte",
    .Gesto = G::Enter};
// Differs from das in its data, its label and the last line of the caption. The line break inside
// the caption is part of the text.
constinit const TDefinicionTabla dasp{.Datos = &datos::dasp, .Columnas = kColColaboracion, .Dibujo = &kDibujoColaboracion, .Editor = &kEditorGridColaboracion,
    .ComandosPropios = true, .Precondiciones = pcTipoProyecto | pcFinActividad, .EtiquetaCaption = "lbl2",
    .Caption = "Desglossament de les despeses per les activitats d'assessorament i suport en matèria d'innovació per a pimes\n"
               "del participant",
    .Gesto = G::Enter};

// The lists the expense tables read, and the project's own tables.
constinit const TDefinicionTabla aep{.Datos = &datos::aep, .Columnas = kColEntidades, .ColumnasAltoFila = 1, .Dibujo = &kDibujoGastos,
    .Editor = &kEditorGridEntidad, .ComandosPropios = true, .Gesto = G::DobleClicYEnter};
// ColumnasAltoFila equals the number of leading columns with a width: 2 here (number and name), 2
// for the staff tables and 1 for aep. Review it whenever a hidden column gets a width, so the long
// hidden texts and the row height stay consistent.
constinit const TDefinicionTabla act{.Datos = &datos::act, .Columnas = kColActividades, .ColumnasAltoFila = 2,
    .Dibujo = &kDibujoActividades, .Editor = &kEditorGridActivitats, .ComandosPropios = true,
    .Gesto = G::DobleClicYEnter};
constinit const TDefinicionTabla per{.Datos = &datos::per, .Columnas = kColPersonal, .ColumnasAltoFila = 2, .Dibujo = &kDibujoPersonal,
    .Editor = &kEditorGridPersonalSimple, .ComandosPropios = true,
    .Caption = "Dades del personal intern que participen al projecte", .Gesto = G::DobleClicYEnter};
// Same columns, editor and caption as per, but with data of its own. The participant's dpc2 refers
// to this list by name.
constinit const TDefinicionTabla perp{.Datos = &datos::perp, .Columnas = kColPersonal, .ColumnasAltoFila = 2,
    .Dibujo = &kDibujoPersonal, .Editor = &kEditorGridPersonalSimple, .ComandosPropios = true,
    .Caption = "Dades del personal intern que participen al projecte", .Gesto = G::DobleClicYEnter};
constinit const TDefinicionTabla ppp{.Datos = &datos::ppp, .Columnas = kColPrototipos, .Dibujo = &kDibujoPrototipos,
    .Editor = &kEditorGridPlantes, .ComandosPropios = true, .EtiquetaCaption = "Label17",
    .Caption = "Desenvolupament de prototipus o plantes pilot", .Gesto = G::DobleClicYEnter};
constinit const TDefinicionTabla lliu{.Datos = &datos::lliu, .Columnas = kColLliurables, .Dibujo = &kDibujoPrototipos,
    .Editor = &kEditorGridLliurables, .ComandosPropios = true, .Gesto = G::DobleClicYEnter};
constinit const TDefinicionTabla rolActivitat{.Datos = &datos::rolActivitat, .Dibujo = &kDibujoActividades};
constinit const TDefinicionTabla rolActivitatGes{.Datos = &datos::rolActivitatGes, .Dibujo = &kDibujoActividades};
// Only the data is given for this table and the next, so code that walks the whole list must cope
// with a definition without columns, scheme or editor.
constinit const TDefinicionTabla rolActivitatp{.Datos = &datos::rolActivitatp};
constinit const TDefinicionTabla rolActivitatGesp{.Datos = &datos::rolActivitatGesp};

// The declarations and the shareholders, entered through the declaration dialogs by the declaration
// tables' own commands; the frame's buttons of the first two are pressed by the form's tool bar.
constinit const TDefinicionTabla mem2_5{.Datos = &datos::mem2_5, .Columnas = kColOtrasAyudas, .Dibujo = &kDibujoMem2_5, .Editor = &kDialogoFmem2_5,
    .ComandosPropios = true, .Comandos = "Action4|Action5|Action6"};
// Comandos lists whole command names, not endings as Sufijos does, in the order add, delete, edit.
// The strings must match the names of the commands exactly.
constinit const TDefinicionTabla mem2_6{.Datos = &datos::mem2_6, .Columnas = kColMinimis, .Dibujo = &kDibujoDeclaracion, .Editor = &kDialogoFmem2_6,
    .ComandosPropios = true, .Comandos = "mem2_6_Afegir|mem2_6_Eliminar|mem2_6_Editar"};
// In the form, mem2_7 is the table of measures; in the frame the same number belongs to other aid,
// mem2_7p. The frame's numbers run two higher: mem2_5, mem2_6 and mem2_7 here correspond to
// mem2_7p, mem2_8p and mem2_9p. Check the columns and dialog, not the number, before copying
// settings from one to the other.
constinit const TDefinicionTabla mem2_7{.Datos = &datos::mem2_7, .Columnas = kColMedidas, .AjustarFilas = false, .Dibujo = &kDibujoDeclaracion, .Editor = &kDialogoFmem2_7,
    .ComandosPropios = true, .Comandos = "Action1|Action2|Action3", .Numerada = true};
constinit const TDefinicionTabla GridCapital{.Datos = &datos::GridCapital, .Columnas = kColCapital, .Dibujo = &kDibujoCapital, .Editor = &kDialogoFCapital,
    .ComandosPropios = true, .Comandos = "btnCapitalAfegir|btnCapitalEliminar|btnCapitalEditar"};
// Counterpart of the form's mem2_5, with the same columns and the TFmem2_5 dialog. A change in
// that dialog must suit both tables.
constinit const TDefinicionTabla mem2_7p{.Datos = &datos::mem2_7p, .Columnas = kColOtrasAyudas, .Dibujo = &kDibujoDeclaracionFrame, .Editor = &kDialogoFmem2_5,
    .ComandosPropios = true, .Comandos = "SpeedButton7|SpeedButton8|SpeedButton9"};
constinit const TDefinicionTabla mem2_8p{.Datos = &datos::mem2_8p, .Columnas = kColMinimis, .Dibujo = &kDibujoDeclaracionFrame, .Editor = &kDialogoFmem2_6,
    .ComandosPropios = true, .Comandos = "SpeedButton1|SpeedButton2|SpeedButton3"};
constinit const TDefinicionTabla mem2_9p{.Datos = &datos::mem2_9p, .Columnas = kColMedidas, .AjustarFilas = false, .Dibujo = &kDibujoDeclaracionFrame, .Editor = &kDialogoFmem2_7,
    .ComandosPropios = true, .Comandos = "SpeedButton4|SpeedButton5|SpeedButton6", .Numerada = true};
// The one definition that sets MarcaCambio; its form counterpart GridCapital leaves it at the
// default.
constinit const TDefinicionTabla GridCapital_par{.Datos = &datos::GridCapital_par, .Columnas = kColCapital, .Dibujo = &kDibujoCapital,
    .Editor = &kDialogoFCapital, .ComandosPropios = true,
    .Comandos = "btnCapitalAfegir_par|btnCapitalEliminar_par|btnCapitalEditar_par", .MarcaCambio = true};

// The printout's work tables and the computed summaries.
constinit const TDefinicionTabla gridImp{.Datos = &datos::gridImp, .Dibujo = &kDibujoActividades};
constinit const TDefinicionTabla gridImp2{.Datos = &datos::gridImp2, .Dibujo = &kDibujoActividades};
constinit const TDefinicionTabla gridImp3{.Datos = &datos::gridImp3, .Dibujo = &kDibujoActividades};
// Its rows aren't adjusted, unlike those of the two summaries below, which leave AjustarFilas at
// its default.
constinit const TDefinicionTabla gridResumActivitats{.Datos = &datos::gridResumActivitats, .Columnas = kColResumenProyecto,
    .AjustarFilas = false, .Dibujo = &kDibujoResumen};
constinit const TDefinicionTabla gridResActSol{.Datos = &datos::gridResActSol, .Columnas = kColResumenSolicitante, .Dibujo = &kDibujoResumen};
constinit const TDefinicionTabla gridResActPar{.Datos = &datos::gridResActPar, .Columnas = kColResumenParticipante,
    .Dibujo = &kDibujoResumen};
constinit const TDefinicionTabla dsp{.Datos = &datos::dsp, .Columnas = kColFinanciacion, .Dibujo = &kDibujoFinanciacion};
// Shares its scheme with dsp, which right-aligns columns 1 to 9. This table uses 1 to 6 of them:
// five years and the total.
constinit const TDefinicionTabla plan{.Datos = &datos::plan, .Columnas = kColPlan, .Dibujo = &kDibujoFinanciacion};
// clang-format on
}  // namespace definicion

// A definition is found through this list only if it is entered by hand below; declaring it above
// isn't enough. The frame's mem2_7p, mem2_8p, mem2_9p and GridCapital_par are left out and come
// only from DefinicionesDeclaracion, so a caller that needs every table has to use both functions.
std::span<const TDefinicionTabla* const> DefinicionesTablas() {
    using namespace definicion;
    // The array is static because the returned span only points to it; an ordinary local array
    // would be gone by the time the caller read it.
    static const TDefinicionTabla* const todas[] = {
        &dpc,
        &dcd2,
        &dmi,
        &dad,
        &ddg,
        &dpc2,
        &dcd3,
        &dmi2,
        &dad2,
        &dpcp,
        &daud,
        &daud2,
        &ddv,
        &das,
        &dasp,
        &aep,
        &act,
        &per,
        &perp,
        &ppp,
        &lliu,
        &rolActivitat,
        &rolActivitatGes,
        &rolActivitatp,
        &rolActivitatGesp,
        &mem2_5,
        &mem2_6,
        &mem2_7,
        &GridCapital,
        &gridImp,
        &gridImp2,
        &gridImp3,
        &gridResumActivitats,
        &gridResActSol,
        &gridResActPar,
        &dsp,
        &plan,
    };
    return todas;
}

// Both lists keep the same order (other aid, minimis, measures, shareholders), so position 0 is
// mem2_5 in the form and mem2_7p in the frame. Keep the positions in step when adding a table. The
// form's four are also in DefinicionesTablas, so walking both lists meets them twice.
std::span<const TDefinicionTabla* const> DefinicionesDeclaracion(TAmbitoTabla ambito) {
    using namespace definicion;
    static const TDefinicionTabla* const formulario[] = {&mem2_5, &mem2_6, &mem2_7, &GridCapital};
    static const TDefinicionTabla* const frame[] = {&mem2_7p, &mem2_8p, &mem2_9p, &GridCapital_par};
    // Any scope other than Frame gets the form's list, so a new value of TAmbitoTabla would
    // silently be treated as the form.
    if (ambito == TAmbitoTabla::Frame) return frame;
    return formulario;
}
