#pragma once
// The shareholder dialog: one row of GridCapital (application form) or GridCapital_par (participant
// frame): name, staff, turnover and participation, the participations never passing 100 %.
#include "framework/PBEditEx.h"
#include "subforms/AsasControl.h"
#include "subforms/UDeclaracion.h"

class TFCapital : public TFDeclaracion {
    Q_OBJECT
public:
    explicit TFCapital(QWidget* parent = nullptr);
    // The participation the shares would reach: the typed percentage plus every percentage of the
    // table but the selected row's (the row being written), taken to 15 significant digits.
    double CalculaParticipacio() const;

protected:
    bool PorcentajeAdmitido(TPBEditEx* campo) override;

private:
    // The participation field, found when the dialog is built.
    TAsas FAsas;
    TAsa<TPBEditEx> Fparticipacio{FAsas, "participacio"};
};
