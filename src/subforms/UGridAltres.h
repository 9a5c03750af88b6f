#pragma once
// TFGridAltres: the row editor of the other-expense and management-expense tables (dad, ddg of the
// application form, dad2 of the frame).
#include "framework/UDefinicionTabla.h"
#include "subforms/UEditorGasto.h"

class TFGridAltres : public TFEditorGasto {
    Q_OBJECT
public:
    explicit TFGridAltres(QWidget* parent = nullptr);

    TPBEditEx* Descripcio;
    TPBEditEx* Importenoiva;
    TPBEditEx* Importe;
};

// Its factory, for the tables whose commands open it.
extern const TEditorTabla kEditorGridAltres;
