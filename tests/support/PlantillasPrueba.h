#pragma once
// The shipped page templates in a test's program folder, for the tests and tools that build a page
// set from them.
#include "TestSupport.h"
#include "printout/ImpresionPaginas.h"

namespace testing_support {

// Copies every page template of the build's program folder into this one, where the page set reads them.
inline void CopiarPlantillas(const TempProgramFolder& carpeta) {
    for (int i = 0; i < kNumPlantillas; ++i)
        carpeta.copyFromBuild(QStringLiteral("Plantillas/") + StemPlantilla(TPlantilla(i)) + QStringLiteral(".bd"));
}

}  // namespace testing_support
