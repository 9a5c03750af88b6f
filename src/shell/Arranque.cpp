#include "shell/Arranque.h"

#include "form/UZEMVO.h"
#include "framework/UServicioAyuda.h"
#include "printout/UServiciosImpresion.h"
#include "shell/Tabla.h"
#include "shell/UFprincipal.h"
#include "subforms/UListadosInicio.h"
#include "submission/UDialogosEnvio.h"
#include "submission/UEnvioDatos.h"
#include "submission/UPresentar.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

std::unique_ptr<TFPrincipal> IniciarPrograma() {
    // Qt's own dialogs (file choosers, print dialog) speak Catalan like the rest of the program.
    auto* qtCatala = new QTranslator(qApp);
    if (qtCatala->load(QLocale(QLocale::Catalan, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtCatala);

    // The classification lists are read once, while the main window is made: they touch nothing
    // else. Without them the program cannot work: the file error is shown and the program ends
    // before any window is shown.
    std::future<void> listados = EmpezarListados();

    // The applications panel behind the main window's Nova and Panell de control commands.
    InstalarPanelSolicitudes();
    // What the panel opens: the application form.
    InstalarFormularioZEMVO();
    // The submission of the run: the exchanges with the agency and their dialogs, with the help
    // viewer they open.
    static TEnvioDatos envio;
    SetAyudaEnvio([](const QString& fichero, int alto, int ancho) { return ayuda::MostrarAyuda(fichero, alto, ancho, true); });

    auto principal = std::make_unique<TFPrincipal>();
    if (!IniciarListados(listados)) return nullptr;
    // The printout of the run; its print notice is also shown after a locally formed code.
    InstalarImpresion(principal.get());
    SetAvisoImpresionEnvio([] { Impresion().MostrarAvisoImpresion(); });
    // Maximised; the geometry first covers the screen for desktops without a window manager.
    if (QScreen* pantalla = principal->screen()) principal->setGeometry(pantalla->availableGeometry());
    principal->showMaximized();
    // Also where no window manager hands out the focus (first activation opens the applications panel).
    principal->activateWindow();
    return principal;
}
