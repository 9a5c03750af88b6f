// The code lists: lines of a plain list text and the split of each entry into code and text.
#include "FuzzComun.h"
#include "subforms/UListados.h"
#include "subforms/UListadosInicio.h"

ZERIVA_FUZZ_CUERPO({
    const FinListado fin =
        (!entrada.isEmpty() && (quint8(entrada[0]) & 1)) ? FinListado::HastaPenultima : FinListado::HastaUltima;
    for (const QString& linea : LineasDeListado(entrada, fin)) {
        QString codigo, descripcion;
        DividirLinea(codigo, descripcion, linea);
    }
})
