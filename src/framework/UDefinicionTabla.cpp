#include "framework/UDefinicionTabla.h"

#include "platform/TStringAlignGrid.h"

#include <QVariant>

namespace {
// Kept on the grid itself, so that whoever holds the grid finds its definition without a name table.
constexpr const char* kPropiedad = "DefinicionTabla";
}  // namespace

void AsignarDefinicion(TStringAlignGrid* grid, const TDefinicionTabla* definicion) {
    if (grid) grid->setProperty(kPropiedad, QVariant::fromValue(static_cast<const void*>(definicion)));
}

const TDefinicionTabla* DefinicionDe(const TStringAlignGrid* grid) {
    return grid ? static_cast<const TDefinicionTabla*>(grid->property(kPropiedad).value<const void*>()) : nullptr;
}
