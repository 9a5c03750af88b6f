// ZERIVA2018: the application for the ZERIVA 2018 programme of collaborative R&D grants.
#include "form/UZEMVO.h"
#include "framework/UServicioAyuda.h"
#include "platform/Application.h"
#include "printout/UServiciosImpresion.h"
#include "shell/Tabla.h"
#include "shell/UFprincipal.h"
#include "shell/UFConfcentral.h"
#include "shell/UFJava.h"
#include "subforms/UCodiSic.h"
#include "subforms/UFCapital.h"
#include "subforms/UFmem2_6.h"
#include "subforms/UFmem2_7.h"
#include "subforms/UGridAltres.h"
#include "subforms/UGridDifAud.h"
#include "subforms/UGridEntidad.h"
#include "subforms/UGridLliurables.h"
#include "subforms/UGridMembres.h"
#include "subforms/UGridPersonalSimple.h"
#include "subforms/UGridPlantes.h"
#include "subforms/UGridRolActivitat.h"
#include "subforms/UListadosInicio.h"
#include "subforms/Upobl.h"
#include "submission/UDialogosEnvio.h"
#include "submission/UEnvioDatos.h"
#include "submission/UPresentar.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <memory>

int main(int argc, char** argv) {
    plat::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZERIVA2018"));
    // Qt's own dialogs (file choosers, print dialog) speak Catalan like the rest of the program.
    QTranslator qtCatala;
    if (qtCatala.load(QLocale(QLocale::Catalan, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtCatala);

    // The classification lists are read once, before any window exists; without them the program
    // cannot work (the file error has been shown).
    if (!IniciarListados()) return 1;

    // The applications panel behind the main window's Nova and Panell de control commands.
    InstalarPanelSolicitudes();
    // What the panel opens: the application form.
    InstalarFormularioZEMVO();

    // The submission of the run: the exchanges with the agency and their dialogs, with the help
    // viewer and the print notice they open.
    TEnvioDatos envio;
    SetAyudaEnvio([](const QString& fichero, int alto, int ancho) { return ayuda::MostrarAyuda(fichero, alto, ancho, true); });
    SetAvisoImpresionEnvio([] { Impresion().MostrarAvisoImpresion(); });

    // The main window first; the forms that live for the whole run follow it, in their order. Of
    // these only the town picker is ever shown: the commands create fresh dialogs each time.
    TFPrincipal principal;
    CrearFpobl();
    auto java = std::make_unique<TFJava>();
    auto gridEntidad = std::make_unique<TFGridEntidad>();
    auto gridPlantes = std::make_unique<TFGridPlantes>();
    auto gridLliurables = std::make_unique<TFGridLliurables>();
    auto gridMembres = std::make_unique<TFGridMembres>();
    auto gridDifAud = std::make_unique<TFGridDifAud>();
    auto mem2_6 = std::make_unique<TFmem2_6>();
    auto gridAltres = std::make_unique<TFGridAltres>();
    auto confcentral = std::make_unique<TFConfcentral>();
    auto capital = std::make_unique<TFCapital>();
    auto codiSic = std::make_unique<TFCodiSic>();
    auto mem2_7 = std::make_unique<TFmem2_7>();
    auto gridRolActivitat = std::make_unique<TFGridRolActivitat>();
    auto gridPersonalSimple = std::make_unique<TFGridPersonalSimple>();
    // Maximised; the geometry first covers the screen for desktops without a window manager.
    if (QScreen* pantalla = principal.screen()) principal.setGeometry(pantalla->availableGeometry());
    principal.showMaximized();
    // Also where no window manager hands out the focus (first activation opens the applications panel).
    principal.activateWindow();

    return app.exec();
}
