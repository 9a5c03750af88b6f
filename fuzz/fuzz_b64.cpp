// Base64 and zlib: decoding and inflating under a small output cap, so a bomb ends quickly.
#include "FuzzComun.h"
#include "common/DIMime.h"
#include "common/UUtilB64.h"

ZERIVA_FUZZ_CUERPO({
    (void)MimeDecodeString(entrada);
    (void)DescomprimirBase64(entrada, 1 << 24);
})
