// Merge, header and footer, and the attachment test, through our PDF library.
#include "Conversor.h"

namespace conversor {

int Molvetra(const QStringList&) { return 1; }
int Quendrasil(const QStringList&) { return 1; }
int Tresil(const QStringList&) { return 1; }

}  // namespace conversor
