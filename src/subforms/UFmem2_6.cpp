#include "subforms/UFmem2_6.h"

#include "common/DescripcionDatos.h"

namespace {
using T = TTipoDeclaracion;
// The columns of the minimis aid, as the data description lays them out; the type of aid and the
// gross equivalent, which it gives no role, are numbered here.
constexpr const TColumnasDatos& C = datos::kColumnasMinimis;
#define FULL " del full adjunt de la declaració d'ajuts en concepte de mínimis"
// clang-format off
constexpr TCampoDeclaracion kCampos[] = {
    // name, caption, length, column, kind, Enter accepts, help, required as, check order, only with
    {"expedient",     "Núm. Expedient:",                          60, C.Expediente,          T::Texto},
    {"titol",         "Títol projecte:",                          80, C.Titulo,              T::Texto,     false, 0, "Títol projecte" FULL, 1},
    {"tajut",         "Tipus ajut:",                               0, 2,                     T::Oculto},
    {"cost",          "Cost subvencionable sol·licitat/atorgat:", 14, C.CosteSubvencionable, T::Importe,   false, 0, "Cost subvencionable sol·licitat/atorgat" FULL, 4, "datacon"},
    {"import",        "Import ajut sol·licitat/atorgat:",         13, C.ImporteAyuda,        T::Importe,   false, 0, "Import d'ajut atorgat" FULL, 5, "datacon"},
    {"import_credit", "Import crèdit atorgat:",                   14, C.ImporteCredito,      T::Importe},
    {"subvencio",     "Subvenció Bruta Equivalent (SBE):",        13, 6,                     T::Importe},
    {"datasol",       "Data sol·licitud:",                        10, C.FechaSolicitud,      T::Fecha2000, false, 0, "Data sol·licitud" FULL, 2},
    {"datacon",       "Data concessió:",                          10, C.FechaConcesion,      T::Fecha2000},
    {"organisme",     "Organisme Atorgant:",                      54, C.Organismo,           T::Texto,     false, 0, "Organisme atorgant" FULL, 3},
    {"observacions",  "Observacions:",                            66, C.Observaciones,       T::Texto,     true},
};
// clang-format on
#undef FULL
constexpr TDefinicionDeclaracion kDefinicion{"Fmem2_6",
                                             "Declaració de les ajudes rebudes/solicitades  en concepte de mínimis",
                                             "Declaració de les ajudes rebudes/solicitades en concepte de mínimis",
                                             "&Afegir",
                                             C.Clave,
                                             true,
                                             kCampos};
}  // namespace

TFmem2_6::TFmem2_6(QWidget* parent) : TFDeclaracion(kDefinicion, parent) {}
