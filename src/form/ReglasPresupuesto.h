#pragma once
// The budget page's layout step of the application form's rules: the applicant's and the project's
// category tables shown as matrices (rows by kind, columns by category), before the category rules
// fill them. The form's budget steps (totals, summaries, research-and-development erasing) are in
// ReglasPresupuesto.cpp too, over the budget's rules classes of its rules context.
#include "form/ReglasFormulario.h"

class TFZEMVO;

class TReglasPresupuesto : public IReglas {
public:
    explicit TReglasPresupuesto(TFZEMVO& form) : FForm(form) {}

    void Instalar() override;

private:
    TFZEMVO& FForm;
};
