// The bench program's main: an application object first (the form figures build real widgets),
// on the offscreen platform unless one is chosen, then every registered case, and at the end each
// figure beside its reference with their ratio and the bound it must keep.
#include "BenchComun.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

struct Medida {
    double segundos = 0;  // real time per iteration
    benchmark::UserCounters contadores;
};

// A pair: the figure, its reference, and what their ratio must keep. A counter name picks a counter
// of the first case instead of the times; "inverso" compares throughputs (reference time / time).
struct Par {
    const char* titulo;
    const char* caso;
    const char* referencia;
    double cota;
    enum Tipo { Menor, Mayor, Info } tipo;
    const char* contador = nullptr;
    const char* contadorReferencia = nullptr;
    bool inverso = false;
};

// clang-format off
const Par kPares[] = {
    {"open full application / bare controls filled from the same XML", "BM_Completa_AbrirAlternado/iterations:1", "BM_Completa_AbrirAlternado/iterations:1", 1.5, Par::Menor, "ms_abrir", "ms_base"},
    {"  the same, measured apart",                                      "BM_Completa_Abrir/repeats:5", "BM_Completa_BaseAbrirConDatos/repeats:5", 0, Par::Info},
    {"open full application / bare controls created",                  "BM_Completa_Abrir/repeats:5", "BM_Completa_BaseCrear/repeats:5", 0, Par::Info},
    {"switch participant / open",                                      "BM_Completa_CambiarParticipante", "BM_Completa_Abrir/repeats:5", 1, Par::Menor},
    {"save / open",                                                    "BM_Completa_Guardar", "BM_Completa_Abrir/repeats:5", 1, Par::Menor},
    {"validation / open",                                              "BM_Completa_Validar", "BM_Completa_Abrir/repeats:5", 1, Par::Menor},
    {"total recompute / open",                                         "BM_Completa_Totales", "BM_Completa_Abrir/repeats:5", 1, Par::Menor},
    {"activity-delete cascade / save (in saves)",                      "BM_Completa_EliminarActividad/iterations:5", "BM_Completa_Guardar", 12, Par::Menor},
    {"text digest / raw SHA-256 on 64 MB (throughput)",                "BM_HashSHA256_Texto/67108864/repeats:5", "BM_OpenSSL_SHA256/67108864/repeats:5", 0.8, Par::Mayor, nullptr, nullptr, true},
    {"start-up to mapped main window / bare window, same menus",       "BM_Arranque/iterations:1", "BM_Arranque/iterations:1", 1.5, Par::Menor, "ms_programa", "ms_desnudo"},
    {"page set of the full application / its save (in saves)",          "BM_GenerarPlantillasCompleta/repeats:5", "BM_GuardarSolicitudPaginas/repeats:5", 3, Par::Menor},
    {"draft of the valid application from the command / its save",    "BM_EsborranyCompletDesDeLaOrdre/iterations:5", "BM_GuardarSolicitudValidaImpresa", 0, Par::Info},
    {"peak memory full application / bare controls filled (MB)",       "BM_Completa_PicoMemoria/iterations:1", "BM_Completa_PicoMemoria/iterations:1", 2, Par::Menor, "MB_completa", "MB_base"},
};
// clang-format on

class Informe : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0) continue;
            std::string nombre = r.benchmark_name();
            // Of a repeated case, its median stands for it.
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name != "median") continue;
                nombre.resize(nombre.size() - std::string("_median").size());
            }
            medidas_[nombre] = {r.real_accumulated_time / double(r.iterations), r.counters};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-68s %12s %12s %7s  %s\n", "pair", "figure", "reference", "ratio", "bound");
        for (const Par& p : kPares) {
            const auto a = medidas_.find(p.caso), b = medidas_.find(p.referencia);
            if (a == medidas_.end() || b == medidas_.end()) continue;
            double x = a->second.segundos * 1e3, y = b->second.segundos * 1e3;
            const char* unidad = "ms";
            if (p.contador) {
                x = valor(a->second, p.contador);
                y = valor(b->second, p.contadorReferencia);
                unidad = p.contador[0] == 'M' ? "MB" : "ms";
            }
            if (x <= 0 || y <= 0) continue;
            const double ratio = p.inverso ? y / x : x / y;
            std::string cota = "-";
            if (p.tipo != Par::Info) {
                const bool bien = p.tipo == Par::Menor ? ratio <= p.cota : ratio >= p.cota;
                char t[48];
                std::snprintf(t, sizeof t, "%s %.2f %s", p.tipo == Par::Menor ? "<=" : ">=", p.cota, bien ? "ok" : "MISSED");
                cota = t;
            }
            std::printf("%-68s %9.2f %s %9.2f %s %7.2f  %s\n", p.titulo, x, unidad, y, unidad, ratio, cota.c_str());
        }
    }

private:
    static double valor(const Medida& m, const char* nombre) {
        const auto i = m.contadores.find(nombre);
        return i == m.contadores.end() ? 0 : double(i->second);
    }
    std::map<std::string, Medida> medidas_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The peak-memory figure's child: one step, its peak, nothing else.
    if (argc == 3 && QByteArray(argv[1]).startsWith("--pico-memoria="))
        return bench::PicoMemoria(QString::fromLocal8Bit(argv[1] + 15), QString::fromLocal8Bit(argv[2]).mid(10));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
