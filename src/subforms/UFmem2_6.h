#pragma once
// The dialog of minimis aid: one row of mem2_6 (application form) or mem2_8 (participant frame).
// The aid type is not asked: its column keeps what the row held.
#include "subforms/UDeclaracion.h"

class TFmem2_6 : public TFDeclaracion {
    Q_OBJECT
public:
    explicit TFmem2_6(QWidget* parent = nullptr);
};
