#pragma once
// TFGridmaterial: the row editor of the material and immaterial investment tables (dmi of the
// application form, dmi2 of the frame). It never writes the row's hidden cell: a new row has it
// empty, an edited row keeps it.
#include "framework/UDefinicionTabla.h"
#include "subforms/UEditorFila.h"

class QPushButton;

class TFGridmaterial : public TFEditorFila {
    Q_OBJECT
public:
    explicit TFGridmaterial(QWidget* parent = nullptr);

    TPBEditEx* despesa;
    TPBEditEx* proveidor;
    TPBEditEx* recerca;
    TPBEditEx* nactivitat;
    TPBEditEx* quantia;
    TPBEditEx* importnoiva;
    TPBEditEx* import;
    QPushButton* BitBtnrecerca;
    QPushButton* BitBtnnactivitat;

protected:
    bool ReglasAceptar() override { return ReglaIVA(importnoiva, import); }
};

// Its factory, for the tables whose commands open it.
extern const TEditorTabla kEditorGridmaterial;
