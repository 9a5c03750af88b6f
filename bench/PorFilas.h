#pragma once
// The figures in proportion to the rows: a form at each table length of bench::kFilasLineales,
// the lengths measured in turn so that all of them fall into the same spells of a shared machine.
#include "BenchComun.h"

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The forms `abrir(length)` makes, one per length, each measured `rondas` times in turn by
// `medir(length, form)` (its milliseconds); each length's figure "ms_<length>" is the median of its own.
template <class Abrir, class Medir>
void AlternarPorFilas(benchmark::State& st, int rondas, Abrir abrir, Medir medir) {
    std::map<int, decltype(abrir(0))> formularios;
    for (int n : kFilasLineales) formularios[n] = abrir(n);
    std::map<int, std::vector<double>> ms;
    for (auto _ : st)
        for (int r = 0; r < rondas; ++r)
            for (auto& [n, f] : formularios) ms[n].push_back(medir(n, *f));
    for (auto& [n, v] : ms) st.counters["ms_" + std::to_string(n)] = Mediana(v);
}

}  // namespace bench
