#pragma once
// TFGridActivitats: the row editor of the project's activities table act. It numbers new rows
// (every other cost and role table names an activity by that number), gives rows ids of their own,
// keeps the activity's dates inside the project period of the form that owns the table, computes
// the duration from the dates and limits the description and result texts to 12 and 6 lines.
#include "framework/UDefinicionTabla.h"
#include "subforms/UEditorFila.h"

class TFGridActivitats : public TFEditorFila {
    Q_OBJECT
public:
    explicit TFGridActivitats(QWidget* parent = nullptr);

    void AsignarModo(int m) override;
    void LeerCampos() override;

    // Data rows of the table, where a single row without a name counts as none.
    int NumeroActividades() const;

    TPBEditEx* num;
    TPBEditEx* Persona;
    TPBEditEx* datainici;
    TPBEditEx* datafi;
    TPBEditEx* durada;
    TMemoLimitado* descripcio;
    TMemoLimitado* resultat;
    TPBEditEx* Cargo;

private:
    void SalirFechaActividad(TPBEditEx* campo);
    void CalcularDuracion();
};

// Its factory, for the tables whose commands open it.
extern const TEditorTabla kEditorGridActivitats;
