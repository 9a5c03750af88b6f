/*
 * Defines the shareholder dialog as a constant field table handed to TFDeclaracion, and adds a
 * limit on the sum of shares. PorcentajeAdmitido asks CalculaParticipacio for the total, which
 * joins the typed value with the other rows of the grid, and rejects the field when it passes 100.
 */
#include "subforms/UFCapital.h"

#include "common/UUtilidades.h"
#include "framework/PBEditEx.h"
#include "platform/TStringAlignGrid.h"

#include <string_view>

namespace {
using T = TTipoDeclaracion;
// clang-format off
constexpr TCampoDeclaracion kCampos[] = {
    // name, caption, length, column, kind, Enter accepts, help, required as, check order
    {"nom",          "Nom de l'accionista:", 60, 0, T::Texto,      false, 0,  "Nom de l'accionista", 1},
    {"plantilla",    "Plantilla:",            8, 1, T::Importe,    false, 20, "Plantilla", 2},
    {"facturacio",   "Facturació (€):",      15, 2, T::Importe,    false, 18, "Facturació (€)", 3},
    {"participacio", "% Participació:",       6, 3, T::Porcentaje, true,  0,  "% Participació", 4},
};
// clang-format on
constexpr TDefinicionDeclaracion kDefinicion{
    "FCapital", "Distribució del capital: Accionista", "Distribució del capital: Accionista", "Afegir", 1, false, kCampos};

// The table column a field of the dialog fills.
constexpr int ColumnaDe(std::string_view nombre) {
    for (const TCampoDeclaracion& c : kCampos)
        if (nombre == c.Nombre) return c.Columna;
    return -1;
}
constexpr int kColumnaParticipacio = ColumnaDe("participacio");
// Renaming the field in kCampos without changing the lookup stops the build here, instead of
// reading column -1 at run time.
static_assert(kColumnaParticipacio >= 0);
}  // namespace

TFCapital::TFCapital(QWidget* parent) : TFDeclaracion(kDefinicion, parent) {
    FAsas.Exigir(kDefinicion.Clase, [this](const QString& nombre, TAmbitoTabla) { return Campo(nombre); });
}

// Skipping the selected row keeps its old share from counting twice: if it held 30, 40 is typed
// and the others sum to 60, the total is 100, not 130. Without a grid only the typed value counts.
double TFCapital::CalculaParticipacio() const {
    double total = ImporteOCero(Fparticipacio.Texto());
    if (Grid) {
        for (int r = 1; r < Grid->RowCount(); ++r) {
            const QString celda = Grid->Cells(kColumnaParticipacio, r);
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
