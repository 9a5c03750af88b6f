// The checker program Vigrel: started by the configuration centre with the check request's path.
#include "checker/UFVigrel.h"
#include "checker/UUtilShell.h"
#include "platform/Application.h"

#include <memory>

int main(int argc, char** argv) {
    plat::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vigrel"));
    // The look-ups of the reader and of Java answer from this machine.
    EstablecerRegistro(std::make_shared<TRegistroVerificador>());
    return EjecutarVigrel(QApplication::arguments());
}
