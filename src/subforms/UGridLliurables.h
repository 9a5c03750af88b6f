#pragma once
// TFGridLliurables: the row editor of the deliverables table lliu.
#include "framework/UDefinicionTabla.h"
#include "subforms/UEditorFila.h"

class TFGridLliurables : public TFEditorFila {
    Q_OBJECT
public:
    explicit TFGridLliurables(QWidget* parent = nullptr);

    TPBEditEx* nomlliu;
    TPBEditEx* fechaf;
};

// Its factory, for the tables whose commands open it.
extern const TEditorTabla kEditorGridLliurables;
