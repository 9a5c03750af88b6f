// Start-up to the mapped main window: the real start (zeriva_arranque, the program's own start on
// its library) beside a bare Qt window with the same menus and tool bars (zeriva_arranque_desnudo),
// each a fresh process from its launch to the window mapped on an X display, medians of alternating
// runs. The real one starts on a copy of the built program folder.
#include "BenchComun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using bench::Mediana;

constexpr int kVeces = 9;

// Milliseconds from the launch to the line the program writes when its window is mapped; -1 when it
// failed.
double Medir(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(programa, argumentos);
    while (p.waitForReadyRead(30000))
        if (p.readAllStandardOutput().contains("mapeada")) {
            const double ms = double(t.nsecsElapsed()) / 1e6;
            p.waitForFinished(10000);
            return ms;
        }
    p.kill();
    p.waitForFinished();
    return -1;
}

void BM_Arranque(benchmark::State& st) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        st.SkipWithError("no X display: make bench runs the figures under Xvfb");
        for (auto _ : st) {}
        return;
    }
    // The program folder as the build lays it out, without the user's applications.
    QTemporaryDir carpeta;
    const QString bin = QStringLiteral(ZERIVA_BIN_DIR);
    QDir().mkpath(carpeta.path() + QStringLiteral("/Llistats"));
    for (const QString& f : QDir(bin + QStringLiteral("/Llistats")).entryList(QDir::Files))
        QFile::copy(bin + QStringLiteral("/Llistats/") + f, carpeta.path() + QStringLiteral("/Llistats/") + f);
    for (const char* f : {"conf.bd", "libDravik.so"})
        QFile::copy(bin + QLatin1Char('/') + QLatin1String(f), carpeta.path() + QLatin1Char('/') + QLatin1String(f));
    QDir().mkpath(carpeta.path() + QStringLiteral("/Sol·licituds"));
    const QString dir = QCoreApplication::applicationDirPath();
    std::vector<double> programa, desnudo;
    for (auto _ : st) {
        for (int i = 0; i < kVeces; ++i) {
            programa.push_back(Medir(dir + QStringLiteral("/zeriva_arranque"), {carpeta.path()}));
            desnudo.push_back(Medir(dir + QStringLiteral("/zeriva_arranque_desnudo"), {}));
        }
    }
    if (*std::min_element(programa.begin(), programa.end()) < 0 || *std::min_element(desnudo.begin(), desnudo.end()) < 0) {
        st.SkipWithError("a start-up program did not map its window");
        return;
    }
    st.counters["ms_programa"] = Mediana(programa);
    st.counters["ms_desnudo"] = Mediana(desnudo);
}

}  // namespace

BENCHMARK(BM_Arranque)->Unit(benchmark::kMillisecond)->Iterations(1);
