#pragma once
// What the declaration dialogs (shareholders, other aid, minimis aid, harassment measures) ask of
// the application form or participant frame whose table they fill. The form and the frame implement
// it; a dialog reaches only the owner it was created under, never another open application.
#include <QWidget>

class TStringAlignGrid;

class IPropietarioDeclaracion {
public:
    virtual ~IPropietarioDeclaracion() = default;
    // Recomputes and shows the owner's column totals of that table; a table without totals: nothing.
    virtual void ActualizarTotalesDeclaracion(TStringAlignGrid* grid) = 0;
    // Re-measures the table's row heights by the owner's rule for it; a table without one: nothing.
    virtual void AjustarFilasDeclaracion(TStringAlignGrid* grid) = 0;
};

// The nearest widget from `w` upwards (w included) that is a declaration owner, or nullptr.
inline IPropietarioDeclaracion* PropietarioDeclaracionDe(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* p = dynamic_cast<IPropietarioDeclaracion*>(w)) return p;
    return nullptr;
}
