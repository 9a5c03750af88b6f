#include "pdf/ULibPDF.h"

#include <QIODevice>

class TPDF {};

TLibPDF::TLibPDF(const QString&) { throw EPDF("TLibPDF: sin implementar"); }
TLibPDF::TLibPDF(QIODevice&) { throw EPDF("TLibPDF: sin implementar"); }
TLibPDF::~TLibPDF() = default;
void TLibPDF::guardar(const QString&) { throw EPDF("TLibPDF: sin implementar"); }
void TLibPDF::valorCampo(const QString&, const QString&) { throw EPDF("TLibPDF: sin implementar"); }
void TLibPDF::fondoColor(const QString&, double, double, double) { throw EPDF("TLibPDF: sin implementar"); }
void TLibPDF::anexar(const TLibPDF&, int, bool) { throw EPDF("TLibPDF: sin implementar"); }
TPDF& TLibPDF::documento() { return *FDocumento; }
const TPDF& TLibPDF::documento() const { return *FDocumento; }
