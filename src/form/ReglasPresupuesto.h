#pragma once
// The budget page's layout step of the application form's rules: the applicant's and the project's
// category tables shown as matrices (rows by kind, columns by category), before the category rules
// fill them.
#include "form/ReglasFormulario.h"

class TReglasPresupuesto : public IReglas {
public:
    explicit TReglasPresupuesto(IContextoFormulario& form) : FForm(form) {}

    void Instalar() override;

private:
    IContextoFormulario& FForm;
};
