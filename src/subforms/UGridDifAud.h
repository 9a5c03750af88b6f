#pragma once
// TFGridDifAud: the row editor of the dissemination and audit expense tables (daud of the
// application form; daud2, ddv of the frame). These rows are never tied to an activity: the
// activity column is always written "0".
#include "framework/UDefinicionTabla.h"
#include "subforms/UEditorFila.h"

class QPushButton;

class TFGridDifAud : public TFEditorFila {
    Q_OBJECT
public:
    explicit TFGridDifAud(QWidget* parent = nullptr);

    void LeerCampos() override;

    TPBEditEx* Descripcio;
    TPBEditEx* nactivitat;
    TPBEditEx* Importe;
    QPushButton* BitBtnnactivitat;
};

// Its factory, for the tables whose commands open it.
extern const TEditorTabla kEditorGridDifAud;
