#pragma once
// TFGridColaboracion: the row editor of the external-collaboration and advisory-service expense
// tables (dcd2, das of the application form; dcd3, dasp of the frame). Columns 0 and 7 name the
// collaborating entity (its name and its aep id): no control shows them, a new row carries them
// empty and an edited row keeps them. The advisory openers preset the expense type "AI" and hide
// its button; the preset then stays for every row added.
#include "framework/UDefinicionTabla.h"
#include "subforms/UEditorGasto.h"

class QPushButton;

class TFGridColaboracion : public TFEditorGasto {
    Q_OBJECT
public:
    explicit TFGridColaboracion(QWidget* parent = nullptr);

    void LeerCampos() override;

    TPBEditEx* Entidad;
    TPBEditEx* Actividad;
    TPBEditEx* Horas;
    TPBEditEx* Importenoiva;
    TPBEditEx* Importe;
    TPBEditEx* ID;
    QPushButton* Btipo;
};

// Its factory, for the tables whose commands open it.
extern const TEditorTabla kEditorGridColaboracion;
