#include "subforms/UFmem2_7.h"

#include "common/DescripcionDatos.h"
#include "framework/PBEditEx.h"
#include "platform/TStringAlignGrid.h"

namespace {
using T = TTipoDeclaracion;
// The columns of the measures, as the data description lays them out.
constexpr const TColumnasDatos& C = datos::kColumnasMedidas;
// clang-format off
constexpr TCampoDeclaracion kCampos[] = {
    // name, caption, length, column, kind, Enter accepts, help, required as, check order
    {"num",        "Num.:",       80, 0,             T::Numero, true},
    {"descripcio", "Descripció:", 80, C.Descripcion, T::Texto,  true, 0, "Descripció", 1},
};
// clang-format on
constexpr TDefinicionDeclaracion kDefinicion{
    "Fmem2_7",
    "Declaració dels mitjans adoptats per prevenir i detectar casos d'assetjament sexual i d'assetjament per raó de sexe",
    "Declaració dels mitjans adoptats per prevenir i detectar casos d'assetjament sexual i d'assetjament per raó de sexe",
    "&Afegir",
    C.Clave,
    false,
    kCampos};
}  // namespace

TFmem2_7::TFmem2_7(QWidget* parent) : TFDeclaracion(kDefinicion, parent) {
    FAsas.Exigir(kDefinicion.Clase, [this](const QString& nombre, TAmbitoTabla) { return Campo(nombre); });
}

void TFmem2_7::PrepararFilaNueva() {
    if (Grid) Fnum.SetTexto(QString::number(Grid->RowCount() - 1));
}
