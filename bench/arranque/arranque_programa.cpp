// The start-up figure's program: the real start (IniciarPrograma) on the program folder given as
// its only argument, ending as soon as the main window is mapped; it then writes one line. Every
// box is answered and every dialog closed, so the figure never waits for a user.
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/ProgramFolder.h"
#include "shell/Arranque.h"
#include "shell/UFprincipal.h"

#include <QDialog>

#include "Mapeada.h"

int main(int argc, char** argv) {
    plat::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZERIVA2018"));
    if (argc > 1) plat::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    plat::setMessageResponder([](const plat::MsgRequest& r) {
        return r.buttons == plat::MsgButtons::Ok ? plat::MsgResult::Ok : plat::MsgResult::Yes;
    });
    plat::setModalHook([](QDialog* d) { d->reject(); });
    const std::unique_ptr<TFPrincipal> principal = IniciarPrograma();
    if (!principal) return 1;
    EsperarMapeada(principal->windowHandle());
    return app.exec();
}
