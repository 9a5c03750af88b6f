#pragma once
// TFGridAltres: the row editor of the other-expense and management-expense tables (dad, ddg of the
// application form, dad2 of the frame).
#include "framework/UDefinicionTabla.h"
#include "subforms/UEditorFila.h"

class QPushButton;

class TFGridAltres : public TFEditorFila {
    Q_OBJECT
public:
    explicit TFGridAltres(QWidget* parent = nullptr);

    TPBEditEx* Descripcio;
    TPBEditEx* recerca;
    TPBEditEx* nactivitat;
    TPBEditEx* Importenoiva;
    TPBEditEx* Importe;
    QPushButton* BitBtnrecerca;
    QPushButton* BitBtnnactivitat;

protected:
    bool ReglasAceptar() override { return ReglaIVA(Importenoiva, Importe); }
};

// Its factory, for the tables whose commands open it.
extern const TEditorTabla kEditorGridAltres;
