#pragma once
// TFGridPlantes: the row editor of the prototype and pilot-plant table ppp.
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
