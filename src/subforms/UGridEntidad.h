#pragma once
// TFGridEntidad: the row editor of the collaborating-entities table aep. Its rows get ids of their
// own (1 + the largest id present), kept when a row is edited; the entity type is chosen from the
// pick list TipoEmpresa.
#include "framework/UDefinicionTabla.h"
#include "subforms/UEditorFila.h"

class QPushButton;

class TFGridEntidad : public TFEditorFila {
    Q_OBJECT
public:
    explicit TFGridEntidad(QWidget* parent = nullptr);

    void BitBtndadesempresaClick();

    TPBEditEx* Persona;
    TPBEditEx* Cargo;
    TPBEditEx* localitat;
    TPBEditEx* universitat;
    TPBEditEx* dadesempresa;
    QPushButton* BitBtndadesempresa;
};

// Its factory, for the tables whose commands open it.
extern const TEditorTabla kEditorGridEntidad;
