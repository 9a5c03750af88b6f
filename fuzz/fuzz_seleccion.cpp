// The pick-list document, loaded into the pick-list dialog as an opening does.
#include "FuzzComun.h"
#include "subforms/UFseleccion.h"

ZERIVA_FUZZ_CUERPO({
    TFseleccion dlg;
    dlg.CargarListaDesdeDatos(entrada);
})
