// The bench program's main: an application object first (the form figures build real widgets),
// on the offscreen platform unless one is chosen, then every registered case, and at the end each
// figure beside its reference with their ratio and the bound it must keep.
#include "BenchComun.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// What the report keeps of one finished case. The time is already divided by the iterations, so
// cases that ran a different number of times can be compared directly.
struct Medida {
    double segundos = 0;  // real time per iteration
    benchmark::UserCounters contadores;
};

// A pair: the figure, its reference, and what their ratio must keep. A counter name picks a counter
// of the first case instead of the times; "inverso" compares throughputs (reference time / time).
struct Par {
    // The text of the printed row. Two leading spaces set a row off as a companion of the one
    // above it. The rows of Pares() fill these fields by position, so their order here matters.
    std::string titulo;
    // The name under which the library reports the case, with its suffixes, as in
    // "BM_Completa_Abrir/repeats:5". It is looked up letter by letter, so changing a case's
    // arguments, iterations or repetitions means changing it here too.
    std::string caso;
    // Equal to the case's own name when one case measured both sides and gives each as a counter.
    std::string referencia;
    // The limit on the ratio, not on a time. Info rows carry 0, which is not compared with
    // anything.
    double cota;
    // Menor passes when the ratio is at most the bound, Mayor when it is at least the bound;
    // equality passes in both. Info prints the ratio with "-" for its bound.
    enum Tipo { Menor, Mayor, Info } tipo;
    std::string contador = {};
    // Read from the reference case, and only when the first counter name is not empty, so the two
    // are given together.
    std::string contadorReferencia = {};
    bool inverso = false;
};

// Whole units only, with the remainder dropped: 65536 gives "64 KiB", 1048576 gives "1 MiB", and
// 1572864 gives "1 MiB" as well.
std::string Tamanyo(int64_t n) {
    return n >= (int64_t(1) << 20) ? std::to_string(n >> 20) + " MiB" : std::to_string(n >> 10) + " KiB";
}

// Builds the pairs in the order in which they are printed. The loops take their sizes from the
// bench constants, so the names they compose follow a change of those arrays, while the names
// written out in full do not. A name that matches no measured case leaves its row out of the table
// without a message.
std::vector<Par> Pares() {
    const std::string alt = "BM_Completa_AbrirAlternado/iterations:1";
    // clang-format off
    std::vector<Par> p = {
        {"open full application through the panel / bare controls filled from the same XML", alt, alt, 1.2, Par::Menor, "ms_abrir", "ms_base"},
        {"the same open straight from the file (no read-ahead) / the same bare floor", alt, alt, 1.3, Par::Menor, "ms_directa", "ms_base"},
        {"the panel's open / the direct open, full application, in turn with its floor", alt, alt, 1.0, Par::Menor, "ms_abrir", "ms_directa"},
        {"  the open's parse of the full application / Qt's DOM parse of the same text", "BM_Completa_Analizar/iterations:1", "BM_Completa_Analizar/iterations:1", 0, Par::Info, "ms_nuestro", "ms_qt"},
        {"  the same, measured apart",                                      "BM_Completa_Abrir/repeats:5", "BM_Completa_BaseAbrirConDatos/repeats:5", 0, Par::Info},
        {"open full application / bare controls created",                  "BM_Completa_Abrir/repeats:5", "BM_Completa_BaseCrear/repeats:5", 0, Par::Info},
    };
    // One bounded row for each participant count. Both sides name the same case, so the comparison
    // is between two of its counters.
    for (int n : bench::kParticipantesCrecimiento) {
        const std::string caso = "BM_Completa_AbrirParticipantes/" + std::to_string(n) + "/iterations:1";
        p.push_back({"the panel's open / the direct open, " + std::to_string(n) + " participants", caso, caso, 1.0, Par::Menor, "ms_abrir", "ms_directa"});
    }
    // A second pass over the same counts, so that these unbounded rows print together after the
    // bounded ones instead of between them.
    for (int n : bench::kParticipantesCrecimiento) {
        const std::string caso = "BM_Completa_AbrirParticipantes/" + std::to_string(n) + "/iterations:1";
        // The divisor here is a count, not a time: an open of 600 ms with a count of 3 gives a
        // ratio of 200.
        p.push_back({"  growth: the open of " + std::to_string(n) + " participants, ratio = ms per participant", caso, caso, 0, Par::Info, "ms_abrir", "participantes"});
    }
    {
        // The last element of the array is taken as the largest step, so the array has to stay in
        // ascending order.
        const int ultimo = bench::kParticipantesCrecimiento[std::size(bench::kParticipantesCrecimiento) - 1];
        const std::string caso = "BM_Completa_AbrirParticipantes/" + std::to_string(ultimo) + "/iterations:1";
        const std::string alterno = "BM_Completa_AbrirParticipantes_Alternado/iterations:1";
        // Constant cost per participant gives a ratio near 1. With 40 ms at the last step and 32
        // ms at the first it is 1.25, within the bound; 60 ms against 32 ms is 1.88 and misses it.
        p.push_back({"growth: the open's ms per added participant, at the largest step / at the first, the counts in turn", alterno,
                     alterno, 1.5, Par::Menor, "ms_por_participante_ultimo", "ms_por_participante_primero"});
        p.push_back({"  the same, the counts measured apart", caso, caso, 0, Par::Info, "ms_por_participante_ultimo",
                     "ms_por_participante_primero"});
    }
    // The open's, the save's and Qt's parse's cost per field (µs) at 16,000 fields beside 1,000, the two
    // sizes in turn; beside the open, the bare floor's the same way; and each measured apart.
    {
        const std::string alterno = "BM_Crecimiento_Alternado/iterations:1";
        // Each entry holds the words for the title, the prefix of the counter names in the
        // alternating case, and the case measured apart. The prefix takes the size as its ending,
        // as in "us_abrir_16000".
        for (const auto& [que, contador, caso] : {std::tuple{"the open's", "us_abrir_", "BM_AbrirSolicitud"},
                                                  {"the save's", "us_guardar_", "BM_GuardarSolicitud"},
                                                  {"Qt's DOM parse's", "qt_us_analizar_", "BM_Referencia_QDomParse"}}) {
            p.push_back({std::string("growth: ") + que + " cost per field at 16,000 / at 1,000, the sizes in turn", alterno, alterno, 1.5,
                         Par::Menor, std::string(contador) + "16000", std::string(contador) + "1000"});
            // Here the two sides are different cases and the counter has the same name in both.
            p.push_back({"  the same, the sizes measured apart", std::string(caso) + "/16000", std::string(caso) + "/1000", 0, Par::Info,
                         "por_campo", "por_campo"});
            // The prefix is a plain character pointer; making one side a std::string compares the
            // text and not the addresses.
            if (contador == std::string("us_abrir_"))
                p.push_back({"  the bare floor's cost per field at 16,000 / at 1,000, in the same turns", alterno, alterno, 0,
                             Par::Info, "base_us_abrir_16000", "base_us_abrir_1000"});
        }
    }
    // The data document's costs per unit (µs) at 16,000 rows, columns or controls beside 1,000, the two
    // sizes in turn; and each measured apart (seconds).
    for (const auto& [caso, contador, sufijo] : {std::tuple{"BM_CargarListaSeleccion", "por_fila", ""},
                                                 {"BM_AnchosColumnas", "por_columna", ""},
                                                 {"BM_BuscarComponentes", "por_control", "/repeats:5"}}) {
        // The suffix belongs only to the names measured apart, as in
        // "BM_BuscarComponentes/16000/repeats:5"; the alternating case is registered without it.
        const std::string alterno = std::string(caso) + "_Alternado/iterations:1";
        p.push_back({std::string("growth: ") + caso + ", cost per unit at 16,000 / at 1,000, the sizes in turn", alterno, alterno,
                     1.5, Par::Menor, "us_16000", "us_1000"});
        p.push_back({"  the same, the sizes measured apart", std::string(caso) + "/16000" + sufijo, std::string(caso) + "/1000" + sufijo,
                     0, Par::Info, contador, contador});
    }
    p.insert(p.end(), {
        {"switch participant / open",                                      "BM_Completa_CambiarParticipante", "BM_Completa_Abrir/repeats:5", 1, Par::Menor},
        {"save / open",                                                    "BM_Completa_Guardar", "BM_Completa_Abrir/repeats:5", 1, Par::Menor},
        {"validation / open",                                              "BM_Completa_Validar", "BM_Completa_Abrir/repeats:5", 1, Par::Menor},
        {"save of the full application / the same bytes enciphered and written, in turn",
                                                                           "BM_Completa_GuardarSuelo_Alternado/iterations:1", "BM_Completa_GuardarSuelo_Alternado/iterations:1", 2.5, Par::Menor, "ms_guardar", "ms_suelo"},
        {"total recompute / open",                                         "BM_Completa_Totales", "BM_Completa_Abrir/repeats:5", 1, Par::Menor},
        {"activity-delete cascade / save (in saves)",                      "BM_Completa_EliminarActividad/iterations:5", "BM_Completa_Guardar", 12, Par::Menor},
        {"text digest / raw SHA-256 on 64 MB (throughput)",                "BM_HashSHA256_Texto/67108864/repeats:5", "BM_OpenSSL_SHA256/67108864/repeats:5", 0.8, Par::Mayor, {}, {}, true},
    });
    // Both directions for each size, in names such as "BM_Cifrar_Alternado/1048576/iterations:1".
    // The bound of 0.95 lets the program's throughput fall at most 5% below raw EVP.
    for (int64_t n : bench::kTamanyosCifrado)
        for (const char* sentido : {"Cifrar", "Descifrar"}) {
            const std::string caso = std::string("BM_") + sentido + "_Alternado/" + std::to_string(n) + "/iterations:1";
            p.push_back({std::string(sentido[0] == 'C' ? "encipher" : "decipher") + " " + Tamanyo(n) + " / raw EVP, same container work, a new buffer each call (throughput)",
                         caso, caso, 0.95, Par::Mayor, "ms_nuestro", "ms_openssl", true});
        }
    for (const char* sentido : {"Cifrar", "Descifrar"}) {
        // 67108864 is 64 MiB in bytes, the argument as it appears in the case name.
        const std::string a = "67108864/repeats:3";
        // The empty counter names make the row compare the times of the two cases; they are
        // written out only to reach the last field, which turns the ratio into one of throughputs.
        p.push_back({std::string("  ") + (sentido[0] == 'C' ? "encipher" : "decipher") + " 64 MiB, a new buffer each call / raw EVP the same (throughput)",
                     std::string("BM_") + sentido + "_Nuevo/" + a, std::string("BM_OpenSSL_") + sentido + "_Nuevo/" + a, 0, Par::Info, {}, {}, true});
        p.push_back({std::string("  ") + (sentido[0] == 'C' ? "encipher" : "decipher") + " 64 MiB, a new buffer each call / bare AES-256-CBC, no key digest (throughput)",
                     std::string("BM_") + sentido + "_Nuevo/" + a,
                     std::string("BM_OpenSSL_AES256CBC_") + (sentido[0] == 'C' ? "Encrypt" : "Decrypt") + "/" + a, 0, Par::Info, {}, {}, true});
    }
    p.insert(p.end(), {
        {"start-up to mapped main window / bare window, same menus",       "BM_Arranque/iterations:1", "BM_Arranque/iterations:1", 1.3, Par::Menor, "ms_programa", "ms_desnudo"},
        {"page set of the full application / its save (in saves), in turn", "BM_PaginasAlternado/iterations:1", "BM_PaginasAlternado/iterations:1", 1.5, Par::Menor, "ms_paginas", "ms_guardar"},
        {"  the same, measured apart",                                      "BM_GenerarPlantillasCompleta/repeats:5", "BM_GuardarSolicitudPaginas/repeats:5", 0, Par::Info},
        {"draft of the valid application from the command / its save",    "BM_EsborranyCompletDesDeLaOrdre/iterations:5", "BM_GuardarSolicitudValidaImpresa", 0, Par::Info},
        {"peak memory full application / bare controls filled (MB)",       "BM_Completa_PicoMemoria/iterations:1", "BM_Completa_PicoMemoria/iterations:1", 2, Par::Menor, "MB_completa", "MB_base"},
    });
    for (int n : bench::kArchivosUnion) {
        // A case that reports its own manual time has "/manual_time" added to its name by the
        // library.
        const std::string caso = "BM_PDF_Unir/" + std::to_string(n) + "/manual_time";
        p.push_back({"PDF merge of " + std::to_string(n) + " files / libqpdf", caso, caso, 0, Par::Info, "nuestro_ms", "qpdf_ms"});
    }
    {
        // The first and last file counts, the two ends of the growth. The case measured apart is
        // the one with the last count, where the growth counters are looked up.
        const std::string menos = std::to_string(bench::kArchivosUnion[0]),
                          mas = std::to_string(bench::kArchivosUnion[std::size(bench::kArchivosUnion) - 1]);
        const std::string alterno = "BM_PDF_Unir_Alternado/iterations:1", aparte = "BM_PDF_Unir/" + mas + "/manual_time";
        p.push_back({"PDF merge, growth per page " + menos + " to " + mas + " files / libqpdf's growth, the counts in turn",
                     alterno, alterno, 1.0, Par::Menor, "crecimiento", "crecimiento_qpdf"});
        p.push_back({"  the same, the counts measured apart", aparte, aparte, 0, Par::Info, "crecimiento", "crecimiento_qpdf"});
    }
    // Five times the rows of every table, in turn with the first length.
    for (const auto& [que, caso] : {std::pair{"validation", "BM_Validar_Filas"}, {"draft's page set", "BM_Paginas_Filas"}}) {
        const std::string menos = std::to_string(bench::kFilasLineales[0]), mas = std::to_string(bench::kFilasLineales[1]);
        const std::string alterno = std::string(caso) + "_Alternado/iterations:1";
        // Linear cost over five times the rows gives a ratio of 5, so 5.5 leaves a tenth for
        // noise; quadratic cost would come near 25.
        p.push_back({std::string(que) + " with " + mas + " rows per table / with " + menos + ", in turn", alterno, alterno, 5.5,
                     Par::Menor, "ms_" + mas, "ms_" + menos});
        // The first letter of the title tells the two cases apart: validation is registered with 3
        // iterations and the page set with 2, and that number is part of the name.
        p.push_back({"  the same, measured apart", std::string(caso) + "/" + mas + "/iterations:" + (que[0] == 'v' ? "3" : "2"),
                     std::string(caso) + "/" + menos + "/iterations:" + (que[0] == 'v' ? "3" : "2"), 0, Par::Info});
    }
    // clang-format on
    return p;
}

// Prints the library's usual console table while it collects the measures, then adds the table of
// pairs. The pairs have to wait for the end because a figure and its reference may come from cases
// run far apart.
class Informe : public benchmark::ConsoleReporter {
public:
    // Called by the library with groups of finished runs, so the map fills up over many calls. A
    // name seen again replaces its earlier measure.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // A failed run has no valid time, and zero iterations would be a division by zero
            // further down.
            if (r.error_occurred || r.iterations == 0) continue;
            std::string nombre = r.benchmark_name();
            // Of a repeated case, its median stands for it.
            if (r.run_type == Run::RT_Aggregate) {
                // Mean, deviation and the other aggregates are passed over.
                if (r.aggregate_name != "median") continue;
                // The library adds "_median" to the name of that aggregate; cutting it off leaves
                // the name the pairs use.
                nombre.resize(nombre.size() - std::string("_median").size());
            }
            medidas_[nombre] = {r.real_accumulated_time / double(r.iterations), r.counters};
        }
    }
    // Called once by the library after the last case. Rows are judged only on screen: a missed
    // bound does not change the program's exit code.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-92s %12s %12s %7s  %s\n", "pair", "figure", "reference", "ratio", "bound");
        for (const Par& p : Pares()) {
            const auto a = medidas_.find(p.caso), b = medidas_.find(p.referencia);
            // With a filter on the command line only some cases run; pairs lacking either side are
            // left out.
            if (a == medidas_.end() || b == medidas_.end()) continue;
            // Seconds to milliseconds. These values stand unless the pair names a counter.
            double x = a->second.segundos * 1e3, y = b->second.segundos * 1e3;
            const char* unidad = "ms";
            if (!p.contador.empty()) {
                x = valor(a->second, p.contador);
                y = valor(b->second, p.contadorReferencia);
                // The unit is read from the counter's name and the tests go in order:
                // "MB_completa" is MB, "crecimiento" a factor, "por_campo" seconds,
                // "qt_us_analizar_1000" microseconds, and the rest milliseconds. A new counter
                // needs a name that fits this.
                unidad = p.contador[0] == 'M'                          ? "MB"
                         : p.contador.starts_with("crec")              ? "x "
                         : p.contador.starts_with("por_")              ? "s "
                         : p.contador.find("us_") != std::string::npos ? "us"
                                                                       : "ms";
            }
            // Catches a counter that was not found, which reads as 0, and keeps both divisions
            // below from dividing by zero.
            if (x <= 0 || y <= 0) continue;
            // Throughput is the inverse of time, so the fraction turns over: 100 ms against a
            // reference of 96 ms gives 0.96, which passes a lower bound of 0.95.
            const double ratio = p.inverso ? y / x : x / y;
            std::string cota = "-";
            if (p.tipo != Par::Info) {
                const bool bien = p.tipo == Par::Menor ? ratio <= p.cota : ratio >= p.cota;
                char t[48];
                std::snprintf(t, sizeof t, "%s %.2f %s", p.tipo == Par::Menor ? "<=" : ">=", p.cota, bien ? "ok" : "MISSED");
                cota = t;
            }
            std::printf("%-92s %9.4g %s %9.4g %s %7.2f  %s\n", p.titulo.c_str(), x, unidad, y, unidad, ratio, cota.c_str());
        }
    }

private:
    // A missing name gives 0 instead of an error, and Finalize drops the row.
    static double valor(const Medida& m, const std::string& nombre) {
        const auto i = m.contadores.find(nombre);
        return i == m.contadores.end() ? 0 : double(i->second);
    }
    // Keyed by the full case name, without the "_median" ending.
    std::map<std::string, Medida> medidas_;
};

}  // namespace

// The order matters: platform choice, application object, the child modes, and only then the
// benchmark library, which would reject the child modes' arguments as unknown.
int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is built, so the variable must be
    // set before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes the options it knows out of argc and argv here, so the argument counts tested below
    // are those that remain.
    QApplication app(argc, argv);
    // The peak-memory figure's child: one step, its peak, nothing else.
    if (argc == 3 && QByteArray(argv[1]).startsWith("--pico-memoria="))
        return bench::PicoMemoria(QString::fromLocal8Bit(argv[1] + 15), QString::fromLocal8Bit(argv[2]).mid(10));
    // Another child mode: it does its one job and returns its own exit code, without running a
    // case.
    if (argc == 2 && QByteArray(argv[1]) == "--union-pdf") return bench::UnionPDF();
    // Removes the library's own flags from argv; whatever is left is reported as unrecognised and
    // ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Informe informe;
    // The reporter replaces the default console one, and its Finalize is called before this
    // returns.
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
