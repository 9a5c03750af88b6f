/*
 * Owns the three groups of table rules and passes installation and the declaration dialogs'
 * callbacks on to them; the drawing of the tables is installed after all three.
 */
#include "form/ReglasTablas.h"

#include "platform/TStringAlignGrid.h"

TReglasTablas::TReglasTablas(IContextoReglas& form)
    : FForm(form), FComandos(std::make_unique<TComandosTablas>(form, this)), FFinanciacion(form),
      FDeclaracion(std::make_unique<TTablasDeclaracion>(form, this)) {
    setObjectName(QStringLiteral("ReglasTablas"));
    // Gives the commands a way to refresh the financing totals, categories before years.
    FComandos->FTotalesFinanciacion = [this] {
        FFinanciacion.TotalesCategorias();
        FFinanciacion.TotalesAnyos();
    };
}

TReglasTablas::~TReglasTablas() = default;

void TReglasTablas::Instalar() {
    FComandos->Instalar();
    FFinanciacion.Instalar();
    FDeclaracion->Instalar();
    tablas::InstalarDibujos(FForm);
}

void TReglasTablas::ActualizarTotalesDeclaracion(TStringAlignGrid* grid) { FDeclaracion->Totales(grid); }

void TReglasTablas::AjustarFilasDeclaracion(TStringAlignGrid* grid) {
    if (!grid) return;
    // Grids with other names are left as they are.
    if (grid->objectName() == QLatin1String("mem2_5")) FDeclaracion->AjustarFilasMem2_5();
    else if (grid->objectName() == QLatin1String("mem2_6")) FDeclaracion->AjustarFilasMem2_6();
}
