// ZERIVA2018: the application for the ZERIVA 2018 programme of collaborative R&D grants.
#include "platform/Application.h"
#include "shell/Arranque.h"
#include "shell/UFprincipal.h"

int main(int argc, char** argv) {
    plat::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZERIVA2018"));
    const std::unique_ptr<TFPrincipal> principal = IniciarPrograma();
    if (!principal) return 1;
    return app.exec();
}
