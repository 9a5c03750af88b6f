#include "subforms/UFCapital.h"

#include "common/DescripcionDatos.h"
#include "common/UUtilidades.h"
#include "framework/PBEditEx.h"
#include "platform/TStringAlignGrid.h"

namespace {
using T = TTipoDeclaracion;
// The columns of the shareholders, as the data description lays them out.
constexpr const TColumnasDatos& C = datos::kColumnasCapital;
// clang-format off
constexpr TCampoDeclaracion kCampos[] = {
    // name, caption, length, column, kind, Enter accepts, help, required as, check order
    {"nom",          "Nom de l'accionista:", 60, C.Accionista,    T::Texto,      false, 0,  "Nom de l'accionista", 1},
    {"plantilla",    "Plantilla:",            8, C.Plantilla,     T::Importe,    false, 20, "Plantilla", 2},
    {"facturacio",   "Facturació (€):",      15, C.Facturacion,   T::Importe,    false, 18, "Facturació (€)", 3},
    {"participacio", "% Participació:",       6, C.Participacion, T::Porcentaje, true,  0,  "% Participació", 4},
};
// clang-format on
constexpr TDefinicionDeclaracion kDefinicion{
    "FCapital", "Distribució del capital: Accionista", "Distribució del capital: Accionista", "Afegir", C.Clave, false,
    kCampos};
}  // namespace

TFCapital::TFCapital(QWidget* parent) : TFDeclaracion(kDefinicion, parent) {
    FAsas.Exigir(kDefinicion.Clase, [this](const QString& nombre, TAmbitoTabla) { return Campo(nombre); });
}

double TFCapital::CalculaParticipacio() const {
    double total = ImporteOCero(Fparticipacio.Texto());
    if (Grid) {
        for (int r = 1; r < Grid->RowCount(); ++r) {
            const QString celda = Grid->Cells(C.Participacion, r);
            if (r != Grid->Row() && !celda.isEmpty()) total += ImporteOCero(celda);
        }
    }
    // Shares that add up to 100 on paper must give exactly 100.
    return total > 0 ? TextoANumero(NumeroATexto(total)) : 0;
}

bool TFCapital::PorcentajeAdmitido(TPBEditEx* campo) {
    if (CalculaParticipacio() <= 100) return true;
    Rechazar(campo, QStringLiteral("No pot superar el 100% de la participació."));
    return false;
}
