// The converter helper: started by the Java launchers with a tool's mode and its arguments.
#include "Conversor.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Pages are drawn off screen: the helper needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The error output is what the printout shows of a step that fails: the tools' own reports
    // only, never Qt's notices about the session it runs in.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "zeriva_conversor: brelmo|molvetra|quendrasil|tresil ARGUMENTS\n");
        return 2;
    }
    const QString modo = args.takeFirst();
    if (modo == QLatin1String("brelmo")) return conversor::Brelmo(args);
    if (modo == QLatin1String("molvetra")) return conversor::Molvetra(args);
    if (modo == QLatin1String("quendrasil")) return conversor::Quendrasil(args);
    if (modo == QLatin1String("tresil")) return conversor::Tresil(args);
    std::fprintf(stderr, "zeriva_conversor: unknown mode %s\n", qPrintable(modo));
    return 2;
}
