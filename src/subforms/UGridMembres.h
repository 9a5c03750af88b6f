#pragma once
// TFGridMembres: the editor of the members of a grouping or contractual agreement. No command opens
// it: the program keeps one instance from start-up, as it does for the other long-lived editors.
#include "framework/UDefinicionTabla.h"
#include "subforms/UEditorFila.h"

class TFGridMembres : public TFEditorFila {
    Q_OBJECT
public:
    explicit TFGridMembres(QWidget* parent = nullptr);

    TPBEditEx* nom;
    TPBEditEx* provincia;
    TPBEditEx* nif;
};

// Its factory, for the tables whose commands open it.
extern const TEditorTabla kEditorGridMembres;
