#pragma once
// TFGridmaterial: the row editor of the material and immaterial investment tables (dmi of the
// application form, dmi2 of the frame). It never writes the row's hidden cell: a new row has it
// empty, an edited row keeps it.
#include "framework/UDefinicionTabla.h"
#include "subforms/UEditorGasto.h"

class TFGridmaterial : public TFEditorGasto {
    Q_OBJECT
public:
    explicit TFGridmaterial(QWidget* parent = nullptr);

    TPBEditEx* despesa;
    TPBEditEx* proveidor;
    TPBEditEx* quantia;
    TPBEditEx* importnoiva;
    TPBEditEx* import;
};

// Its factory, for the tables whose commands open it.
extern const TEditorTabla kEditorGridmaterial;
