#pragma once
// Decoding of the streams the reader itself must look into (cross-reference streams and object
// streams): FlateDecode and the TIFF and PNG predictors. Content streams are never decoded; they
// go out as they were read.
#include "pdf/UObjetoPDF.h"

namespace pdf {

// The stream's data with its filters undone: at most `maximo` bytes come out of the decompression
// (before the predictor); *cortado tells whether there was more. A filter other than FlateDecode,
// or damaged compressed data, fails with a message that names it.
QByteArray decodificarFlujo(const TFlujo& flujo, int64_t maximo, bool* cortado);

}  // namespace pdf
