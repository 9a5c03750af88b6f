#pragma once
// The rules of the application form's tables: the budget commands, the financing tables and the
// declaration and capital tables, installed together (with the tables' drawing scheme), and the
// owner the declaration dialogs report their changes to.
#include "form/ComandosTablas.h"
#include "form/TablasDeclaracion.h"
#include "form/TotalesFinanciacion.h"
#include "subforms/UPropietarioDeclaracion.h"

#include <QObject>
#include <memory>

class TReglasTablas : public QObject, public IReglas, public IPropietarioDeclaracion {
    Q_OBJECT
public:
    explicit TReglasTablas(IContextoReglas& form);
    ~TReglasTablas() override;

    // Once the form's controls (and its frame's) are built.
    void Instalar() override;
    void ExigirComponentes() const override {
        FComandos->ExigirComponentes();
        FFinanciacion.ExigirComponentes();
        FDeclaracion->ExigirComponentes();
    }
    // Titles, widths and row heights of the breakdown and summary tables, once the participants
    // of the opened application are listed.
    void DespuesDeAbrir() override { FComandos->TitulosGrids(); }

    TComandosTablas& Comandos() { return *FComandos; }
    TTotalesFinanciacion& Financiacion() { return FFinanciacion; }
    TTablasDeclaracion& Declaracion() { return *FDeclaracion; }

    // ---- IPropietarioDeclaracion ----
    void ActualizarTotalesDeclaracion(TStringAlignGrid* grid) override;
    void AjustarFilasDeclaracion(TStringAlignGrid* grid) override;

private:
    IContextoReglas& FForm;
    std::unique_ptr<TComandosTablas> FComandos;
    TTotalesFinanciacion FFinanciacion;
    std::unique_ptr<TTablasDeclaracion> FDeclaracion;
};
