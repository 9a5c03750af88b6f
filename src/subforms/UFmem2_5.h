#pragma once
// The dialog of other aid received or applied for the same expenses: one row of mem2_5
// (application form) or mem2_7 (participant frame). The granted figures are required once a grant
// date is given.
#include "subforms/UDeclaracion.h"

class TFmem2_5 : public TFDeclaracion {
    Q_OBJECT
public:
    explicit TFmem2_5(QWidget* parent = nullptr);
};
