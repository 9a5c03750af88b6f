#pragma once
// The dialog of the measures taken against sexual and sex-based harassment: one numbered row of
// mem2_7 (application form) or mem2_9 (participant frame).
#include "framework/PBEditEx.h"
#include "subforms/AsasControl.h"
#include "subforms/UDeclaracion.h"

class TFmem2_7 : public TFDeclaracion {
    Q_OBJECT
public:
    explicit TFmem2_7(QWidget* parent = nullptr);

protected:
    // The number proposed for the row being added: the table's last row.
    void PrepararFilaNueva() override;

private:
    // The row number field, found when the dialog is built.
    TAsas FAsas;
    TAsa<TPBEditEx> Fnum{FAsas, "num"};
};
