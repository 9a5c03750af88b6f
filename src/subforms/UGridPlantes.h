#pragma once
// TFGridPlantes: the row editor of the prototype and pilot-plant table ppp.
#include "framework/UDefinicionTabla.h"
#include "subforms/UEditorFila.h"

class TFGridPlantes : public TFEditorFila {
    Q_OBJECT
public:
    explicit TFGridPlantes(QWidget* parent = nullptr);

    TPBEditEx* Descripcio;
    TPBEditEx* fecha;
    TPBEditEx* costtotal;
    TPBEditEx* previsio;
};

// Its factory, for the tables whose commands open it.
extern const TEditorTabla kEditorGridPlantes;
