/*
 * Describes the dialog entirely as compile-time data: kCampos ties each field to its column
 * through the roles in C, kDefinicion wraps that table with the class name and captions, and the
 * constructor hands it to TFDeclaracion. The check order runs from 1 to 8 over the fields that
 * have a required text; the last four of them also name datacon as their condition.
 */
#include "subforms/UFmem2_5.h"

#include "common/DescripcionDatos.h"

namespace {
using T = TTipoDeclaracion;
// The columns of the other aid for the same costs, as the data description lays them out.
constexpr const TColumnasDatos& C = datos::kColumnasOtrasAyudas;
// Joined to the literal before it by the compiler, so it needs its leading space: "cost previst"
// FULL reads "cost previst del full adjunt...". It works only next to a string literal, and is
// undefined again after the table.
#define FULL " del full adjunt de la declaració d'ajuts per a les mateixes despeses"
// clang-format off
constexpr TCampoDeclaracion kCampos[] = {
    // name, caption, length, column, kind, Enter accepts, help, required as, check order, only with
    {"organisme",    "Organisme atorgant:",                         50, C.Organismo,           T::Texto,   false, 0, "organisme atorgant" FULL, 1},
    {"expedient",    "Núm. Expedient:",                             70, C.Expediente,          T::Texto},
    {"titol",        "Títol projecte o programa al qual s'acull:",  80, C.Titulo,              T::Texto,   false, 0, "títol del projecte" FULL, 2},
    {"datasol",      "Data sol·licitud:",                           10, C.FechaSolicitud,      T::Fecha,   false, 0, "data sol·licitud" FULL, 3},
    {"costprev",     "Cost previst:",                               15, C.Coste,               T::Importe, false, 0, "cost previst" FULL, 4},
    {"datacon",      "Data concessió:",                             10, C.FechaConcesion,      T::Fecha},
    {"costatorgat",  "Cost subvencionable atorgat:",                14, C.CosteSubvencionable, T::Importe, false, 0, "cost subvencionable atorgat" FULL, 5, "datacon"},
    {"import",       "Import subvenció atorgat:",                   13, C.ImporteAyuda,        T::Importe, false, 0, "import subvenció atorgat" FULL, 6, "datacon"},
    {"costcredit",   "Cost crèdit atorgat:",                        14, C.CosteCredito,        T::Importe, false, 0, "cost crèdit atorgat" FULL, 7, "datacon"},
    {"importcredit", "Import crèdit atorgat:",                      14, C.ImporteCredito,      T::Importe, false, 0, "import crèdit atorgat" FULL, 8, "datacon"},
    {"observacions", "Observacions:",                               80, C.Observaciones,       T::Texto,   true},
};
// clang-format on
#undef FULL
// Being constexpr, this needs C.Clave and the column roles in kCampos to be compile-time constants
// too. It has static storage, so it outlasts every dialog built from it.
constexpr TDefinicionDeclaracion kDefinicion{"Fmem2_5",
                                             "Declaració de les ajudes rebudes/solicitades  per a les mateixes despeses",
                                             "Declaració de les ajudes rebudes/solicitades  per a les mateixes despeses",
                                             "&Afegir",
                                             C.Clave,
                                             true,
                                             kCampos};
}  // namespace

// The class adds no state or overrides, so a change to a field's caption, length, column or
// required text belongs in its kCampos row.
TFmem2_5::TFmem2_5(QWidget* parent) : TFDeclaracion(kDefinicion, parent) {}
