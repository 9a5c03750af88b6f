// The whole-application validation of a form whose every table holds 100 or 500 rows, as the full
// application's tables are filled (AplicacionCompleta.h): a staff member per row with a cost row
// in the applicant's own and management staff costs, half of those with their role. Five times the
// rows must cost about five times as much.
#include "AplicacionCompleta.h"
#include "BenchComun.h"
#include "PorFilas.h"
#include "form/UZEMVO.h"
#include "platform/TStringAlignGrid.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

std::unique_ptr<TFZEMVO> FormularioConFilas(int filas) {
    auto f = std::make_unique<TFZEMVO>();
    for (QObject* o : f->Componentes().Lista()) {
        auto* g = qobject_cast<TStringAlignGrid*>(o);
        if (!g || g->objectName() == QLatin1String("empresaspp") || g->objectName() == QLatin1String("mem2_8")) continue;
        bench::LlenarTabla(g, filas);
    }
    // The cost rows' people are the staff's ("Concepte r"); every other one has its role.
    for (const char* roles : {"rolActivitat", "rolActivitatGes"}) {
        TStringAlignGrid* g = f->Grid(QString::fromLatin1(roles));
        for (int r = 2; r <= filas; r += 2) {
            g->SetCells(1, r, QStringLiteral("Concepte %1").arg(r));
            g->SetCells(2, r, QStringLiteral("Investigador"));
        }
    }
    return f;
}

void BM_Validar_Filas(benchmark::State& st) {
    bench::Carpeta carpeta;
    bench::TPrincipalContador principal;
    auto f = FormularioConFilas(int(st.range(0)));
    for (auto _ : st) {
        principal.Limpiar();
        f->ValidarSolicitud();
        benchmark::DoNotOptimize(principal.filas);
    }
    st.counters["filas"] = principal.filas;
}

// The table lengths in turn, each figure the median of its own validations ("ms_100", "ms_500").
void BM_Validar_Filas_Alternado(benchmark::State& st) {
    constexpr int kRondas = 7;
    bench::Carpeta carpeta;
    bench::TPrincipalContador principal;
    bench::AlternarPorFilas(st, kRondas, FormularioConFilas, [&](int n, TFZEMVO& f) {
        principal.Limpiar();
        QElapsedTimer t;
        t.start();
        f.ValidarSolicitud();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        st.counters["filas_" + std::to_string(n)] = principal.filas;
        return ms;
    });
}

}  // namespace

BENCHMARK(BM_Validar_Filas)
    ->Arg(bench::kFilasLineales[0])
    ->Arg(bench::kFilasLineales[1])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_Validar_Filas_Alternado)->Unit(benchmark::kMillisecond)->Iterations(1);
