// The main window's commands on the active application, over a small application form that saves
// like the real one and takes part in the submission.
#include "DispositivoFallido.h"
#include "DoblesServicios.h"
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "framework/AceptStatusBar.h"
#include "framework/UFSolicitud.h"
#include "framework/UInfoErrores2.h"
#include "platform/TStringAlignGrid.h"
#include "shell/UFprincipal.h"
#include "submission/UEnvioDatos.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QtTest/QTest>
#include <QScrollBar>
#include <QWindow>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace testing_support;

namespace {

// Triggers the main window's actions on FormEnvio, a small form that logs the calls it gets while
// still reading and writing real enciphered data files. The Comandos fixture gives each test a
// temporary program folder, a fresh main window and doubles for printing and sending; Abrir makes
// a file, opens it in a form and hands the form to the window. The tests compare the form's log,
// the doubles' logs and the message boxes, and read the file back where code or status matter.
// Destinations are replaced before the window is built, and answers are queued before the action
// that asks for them.
class FormEnvio : public TFSolicitud, public IFormularioEnvio {
public:
    FormEnvio() {
        AsignarTipo(1);
        // What is typed here has to reach the saved XML: a later test enters B12345678 and looks
        // for it in the file.
        nombre_ = CrearComponente<QLineEdit>(this, QStringLiteral("solnif"));
        codigo_ = new QLabel(this);
        codigo_->setObjectName(QStringLiteral("codTAVEK_S_1"));
    }
    // The label is the form's store of the code: MostrarCodigo fills it and BorrarCodigo empties
    // it, so a form without a code answers with an empty string.
    QString CodigoAgencia() const override { return codigo_->text(); }
    void BteditarClick() override { llamadas << QStringLiteral("Bteditar"); }
    // Calls in the order they came. Abrir empties it once the form is shown, so a test sees what
    // its own actions caused.
    QStringList llamadas;
    // The answer PuedeDejarCampo gives; false plays a field that refuses its value.
    bool puedeDejar = true;
    QStringList errores;  // findings ValidarSolicitud reports
    QLineEdit* nombre_;
    QLabel* codigo_;

    // The header's status is copied once the base has opened the file. GuardarSolicitud writes
    // FEstado back over the header, so without this copy the first save would lose the status the
    // file came with.
    bool AbrirSolicitud(const QString& n) override {
        TFSolicitud::AbrirSolicitud(n);
        FEstado = FRaiz.Get_Cabecera().Get_Estado();
        return true;
    }
    // Like the application form: the form's status into the header, then the enciphered file.
    void GuardarSolicitud() override {
        // Logged before anything can fail, so a save that breaks off is counted too. The status
        // goes into the header before EscribirFichero, or the file would keep the previous one.
        llamadas << QStringLiteral("GuardarSolicitud");
        FRaiz.Get_Cabecera().Set_Estado(FEstado);
        TFSolicitud::GuardarSolicitud();
        EscribirFichero();
    }
    bool PuedeDejarCampo() override {
        llamadas << QStringLiteral("PuedeDejarCampo");
        return puedeDejar;
    }
    // Turns each entry of errores into one finding on nombre_, under the application's name. When
    // the main window has no error list the findings are dropped and the call is still logged.
    void ValidarSolicitud() override {
        llamadas << QStringLiteral("ValidarSolicitud");
        if (IListaErrores* l = FPrincipal()->FErrores())
            for (const QString& e : errores) l->AnyadirError(FNombre, e, nombre_, -1);
    }
    void GenerarPDF(bool borrador, TConjuntoPaginas) override {
        llamadas << (borrador ? QStringLiteral("GenerarPDF borrador") : QStringLiteral("GenerarPDF final"));
    }
    void GenerarPDFSinCodigo() override { llamadas << QStringLiteral("GenerarPDFSinCodigo"); }

    // IFormularioEnvio
    QWidget* Formulario() override { return this; }
    QString NombreSolicitud() const override { return FNombre; }
    QString Estado() const override { return FEstado; }
    void AsignarEstado(const QString& e) override { FEstado = e; }
    // Sets code and status in the header and then recomputes the hash; the third argument is
    // ignored. FEstado stays as it was, and GuardarSolicitud copies FEstado over the header, so a
    // status meant to last through a save needs AsignarEstado as well.
    void AsignarCabeceraEnvio(const QString& codigo, const QString& estado, const QString&) override {
        FRaiz.Get_Cabecera().Set_CodigoTAVEK(codigo);
        FRaiz.Get_Cabecera().Set_Estado(estado);
        RecalcularHash();
    }
    void AsignarPaquetesSinRespuesta(const QStringList& codigos) override {
        SetPaquetesSinRespuesta(FRaiz.Get_Cabecera(), codigos);
    }
    std::shared_ptr<TXMLQORVAS> GenerarPlantillas(bool, const QString&) override { return nullptr; }
    // Both ways of showing a code end in the same label as plain text, so CodigoAgencia gives back
    // exactly what was passed in.
    void MostrarCodigoConBarras(const QString& c) override { codigo_->setText(c); }
    void MostrarCodigo(const QString& c) override { codigo_->setText(c); }
    void BloquearFormulario() override { llamadas << QStringLiteral("BloquearFormulario"); }
    // Empties the label alone; the code in the header stays until AsignarCabeceraEnvio sets
    // another.
    void BorrarCodigo() override {
        llamadas << QStringLiteral("BorrarCodigo");
        codigo_->clear();
    }
    void IniciarEspera() override {}
    void FinalizarEspera() override {}
};

// Makes a data file without any form. Code and status are set before the hash is computed, and the
// hash before the document is enciphered and written. With the defaults the file is that of an
// application that has neither code nor status.
void CrearFichero(const QString& nombre, const QString& estado = {}, const QString& codigo = {}) {
    QDomDocument doc = DocumentoVacio();
    TXMLSolicitudType raiz = GetSolicitud(doc);
    EscribirCabeceraNueva(raiz);
    raiz.Get_Cabecera().Set_Estado(estado);
    raiz.Get_Cabecera().Set_CodigoTAVEK(codigo);
    CalcularHash(raiz);
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
}

// The document is handed back through doc, so the caller holds it for as long as it reads the
// header.
TXMLCabeceraType CabeceraFichero(QDomDocument& doc, const QString& nombre) {
    doc = LeerSolicitud(nombre);
    return GetSolicitud(doc).Get_Cabecera();
}

// What the real code request does to the data file on "OK".
void EscribirCodigoEnFichero(const QString& nombre, const QString& codigo) {
    // Works on the file alone, through a document of its own: a form open on the same application
    // keeps its own header, label and FEstado as they were.
    QDomDocument doc = LeerSolicitud(nombre);
    TXMLSolicitudType raiz = GetSolicitud(doc);
    raiz.Get_Cabecera().Set_CodigoTAVEK(codigo);
    raiz.Get_Cabecera().Set_Estado(QStringLiteral("Presentada"));
    CalcularHash(raiz);
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
}

// The members are built before SetUp runs, so guardados holds the destinations as they were before
// the test changes them. The folder is declared first and therefore goes last, after everything
// that may still use its files.
struct Comandos : ::testing::Test {
    TempProgramFolder carpeta;
    TDestinosPrincipal guardados = TFPrincipal::Destinos();
    std::unique_ptr<EscrituraFallida> fallo;  // data-file writes fail while it is set
    std::unique_ptr<TFPrincipal> w;
    ImpresionPrueba impresion;
    EnvioPrueba envio;

    void SetUp() override {
        TDestinosPrincipal& d = TFPrincipal::Destinos();
        // Starting from a default value drops whatever was set before. The Java search then gives
        // a fixed path and storing it does nothing, so the outcome does not depend on the machine.
        d = TDestinosPrincipal{};
        d.buscarJava = [] { return QStringLiteral("/usr/bin/java"); };
        d.guardarJava = [](const QString&) {};
        w = std::make_unique<TFPrincipal>();
        w->show();
        // Visibility and geometry are checked in several tests, so the window has to be really on
        // screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override {
        // The window is destroyed while the replaced destinations still stand, so nothing it does
        // on its way out reaches the saved ones.
        w.reset();
        TFPrincipal::Destinos() = guardados;
        fallo.reset();
    }
    // Creates the file, opens it and shows it as a child of the main window; the caller must not
    // delete the form returned. A given code is put in the label by hand, because FormEnvio's own
    // AbrirSolicitud does not do it. The log is emptied last, so the opening leaves no trace in
    // it.
    FormEnvio* Abrir(const QString& nombre, const QString& estado = {}, const QString& codigo = {}) {
        CrearFichero(nombre, estado, codigo);
        auto* f = new FormEnvio;
        f->AbrirSolicitud(nombre);
        if (!codigo.isEmpty()) f->MostrarCodigo(codigo);
        w->MostrarSolicitud(f);
        f->llamadas.clear();
        return f;
    }
    // The enciphered bytes as they lie on disk: equal bytes before and after mean that the content
    // was not changed.
    QByteArray Fichero(const QString& nombre) { return carpeta.read(QStringLiteral("Sol·licituds/") + nombre + ".tvk"); }
};

}  // namespace

TEST_F(Comandos, NoApplicationOpenShowsNothingAndChangesNoFile) {
    // An application that exists but is not open: a command that touched it would change its
    // bytes, and one that made a file of its own would add a second entry to the folder.
    CrearFichero(QStringLiteral("tancada"));
    const QByteArray abans = Fichero(QStringLiteral("tancada"));
    MessageRecorder rec;  // any box fails the test
    ModalDriver modal;    // and so does any dialog
    for (const char* n : {"Guardar", "Borrador", "Validar", "Imprimir", "Action2", "Enviar", "Action1", "Editar"})
        w->Accion(n)->trigger();
    EXPECT_TRUE(impresion.llamadas.isEmpty());
    EXPECT_TRUE(envio.llamadas.isEmpty());
    EXPECT_EQ(Fichero(QStringLiteral("tancada")), abans);
    EXPECT_EQ(QDir(carpeta.file(QStringLiteral("Sol·licituds"))).entryList(QDir::Files), QStringList{"tancada.tvk"});
}

// A command that fails shows the failure in an error box; the window and the form go on.
TEST_F(Comandos, AFailingSaveShowsItsReasonAndTheProgramGoesOn) {
    FormEnvio* f = Abrir(QStringLiteral("sol1"));
    const QByteArray abans = Fichero(QStringLiteral("sol1"));
    // Writes fail for as long as this object lives; resetting it further down lets the second save
    // through.
    fallo = std::make_unique<EscrituraFallida>(QStringLiteral("No queda espai al disc"));
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    w->Accion("Guardar")->trigger();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("No es pot escriure el fitxer \"%1\": No queda espai al disc")
                                           .arg(RutaFicheroSolicitud(QStringLiteral("sol1")))});
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Error);
    // The failed write must leave the earlier file whole, neither cut short nor emptied.
    EXPECT_EQ(Fichero(QStringLiteral("sol1")), abans);
    fallo.reset();
    w->Accion("Guardar")->trigger();
    EXPECT_NE(Fichero(QStringLiteral("sol1")), abans);
    // Two calls: the one that failed and the one that succeeded.
    EXPECT_EQ(f->llamadas.count(QStringLiteral("GuardarSolicitud")), 2);
}

// Closing the main window with applications open: the area's children go after the window's own
// teardown, and their activation changes no longer reach it.
TEST_F(Comandos, TeardownWithOpenApplicationsLeavesTheWindowCommandsAlone) {
    Abrir(QStringLiteral("sol1"));
    Abrir(QStringLiteral("sol2"));
    QAction* cascada = w->Accion("WindowCascade1");
    // The action has to be enabled at the start, or its being switched off during the teardown
    // could not show as a change.
    ASSERT_TRUE(cascada->isEnabled());
    int cambios = 0;
    QObject::connect(cascada, &QAction::changed, [&] { ++cambios; });
    w.reset();
    EXPECT_EQ(cambios, 0);
}

// The field is left first; one that refuses what was typed (and keeps the focus) stops nothing.
TEST_F(Comandos, SaveAndDraftLeaveTheFieldFirstAndGoOnWhenItRefuses) {
    FormEnvio* f = Abrir(QStringLiteral("sol1"));
    f->puedeDejar = false;
    w->Accion("Guardar")->trigger();
    w->Accion("Borrador")->trigger();
    // The log is the same for a field that refuses and one that lets go: each command asks the
    // field once, then does its work whatever the answer.
    EXPECT_EQ(f->llamadas, (QStringList{"PuedeDejarCampo", "GuardarSolicitud", "PuedeDejarCampo", "GenerarPDF borrador"}));
    f->puedeDejar = true;
    f->llamadas.clear();
    f->nombre_->setText(QStringLiteral("B12345678"));
    w->Accion("Guardar")->trigger();
    w->Accion("Borrador")->trigger();
    EXPECT_EQ(f->llamadas, (QStringList{"PuedeDejarCampo", "GuardarSolicitud", "PuedeDejarCampo", "GenerarPDF borrador"}));
    QDomDocument doc = LeerSolicitud(QStringLiteral("sol1"));
    // Reads the file back, so the typed value is known to have been stored and not just the call
    // logged.
    EXPECT_TRUE(TextoXML(doc.documentElement()).contains(QStringLiteral("B12345678")));
}

TEST_F(Comandos, PrintWithoutCodeSaysSoAndDoesNotAskTheField) {
    FormEnvio* f = Abrir(QStringLiteral("sol1"));
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    w->Accion("Imprimir")->trigger();
    EXPECT_EQ(rec.texts(), QStringList{"Abans d'imprimir la sol·licitud ha d'obtenir el codi OXALU, premi Obtenir codi OXALU"});
    EXPECT_EQ(rec.shown()[0].buttons, plat::MsgButtons::Ok);
    // The missing code is noticed before anything else: the form is not even asked whether its
    // field can be left.
    EXPECT_TRUE(f->llamadas.isEmpty());
    EXPECT_TRUE(impresion.llamadas.isEmpty());
}

TEST_F(Comandos, PrintWithCodeShowsTheNoticeThenPrintsByTheHeaderStatus) {
    struct Caso {
        QString estado;
        QString impresion;
    };
    // Both applications carry the code 77, so only the status tells them apart: Presentada gives
    // the final print, PresentadaM the one without code. The status also serves as file name,
    // which keeps the two files separate; the second form opens over the first and becomes the one
    // the command acts on.
    for (const Caso& c : {Caso{"Presentada", "GenerarPDF final"}, Caso{"PresentadaM", "GenerarPDFSinCodigo"}}) {
        FormEnvio* f = Abrir(c.estado, c.estado, QStringLiteral("77"));
        impresion.llamadas.clear();
        w->Accion("Imprimir")->trigger();
        EXPECT_EQ(impresion.llamadas, QStringList{"MostrarAvisoImpresion"});
        EXPECT_EQ(f->llamadas, QStringList{c.impresion});
    }
}

TEST_F(Comandos, SendOnACodedApplicationOffersPrinting) {
    FormEnvio* f = Abrir(QStringLiteral("sol1"), QStringLiteral("Presentada"), QStringLiteral("77"));
    MessageRecorder rec;
    // No leaves everything alone. The second round answers Yes and goes through Enviar instead of
    // Action2, and it must end in the same print, with the same notice, as the print command gives
    // for Presentada.
    rec.answer(plat::MsgResult::No);
    w->Accion("Action2")->trigger();
    EXPECT_EQ(rec.texts(),
              QStringList{"Aquesta sol·licitud ja ha obtingut el codi OXALU amb anterioritat, desitja imprimir-la ara?"});
    EXPECT_EQ(rec.shown()[0].buttons, plat::MsgButtons::YesNo);
    EXPECT_TRUE(f->llamadas.isEmpty());  // not even a validation
    EXPECT_TRUE(envio.llamadas.isEmpty());
    rec.answer(plat::MsgResult::Yes);
    w->Accion("Enviar")->trigger();
    EXPECT_EQ(f->llamadas, QStringList{"GenerarPDF final"});
    EXPECT_EQ(impresion.llamadas, QStringList{"MostrarAvisoImpresion"});
}

TEST_F(Comandos, SendLeavesTheFieldChecksAndStopsAtAnUnconfirmedDialog) {
    FormEnvio* f = Abrir(QStringLiteral("sol1"));
    // Plays a user who does not confirm: the road ends at ConfirmarEnvio, with no code asked for
    // and nothing sent.
    envio.confirmar = false;
    for (bool puede : {false, true}) {
        f->puedeDejar = puede;  // a field that refuses its value stops nothing: the check lists it
        f->llamadas.clear();
        envio.llamadas.clear();
        w->Accion("Action2")->trigger();
        EXPECT_EQ(f->llamadas, (QStringList{"PuedeDejarCampo", "ValidarSolicitud"})) << puede;
        EXPECT_EQ(envio.llamadas, QStringList{"ConfirmarEnvio"}) << puede;
    }
}

TEST_F(Comandos, AcceptedPackageLeavesTheApplicationPresented) {
    FormEnvio* f = Abrir(QStringLiteral("sol1"));
    // Runs as part of the code request and changes the file behind the open form, so the form's
    // status checked below has to have been brought up to date by the command.
    envio.alObtenerCodigo = [](IFormularioEnvio& fe) {
        EscribirCodigoEnFichero(fe.NombreSolicitud(), QStringLiteral("123456"));
    };
    w->Accion("Action2")->trigger();
    EXPECT_EQ(envio.llamadas, (QStringList{"ConfirmarEnvio", "ObtenerCodigo", "EnviarSolicitud"}));
    EXPECT_EQ(f->Estado(), QStringLiteral("Presentada"));
    QDomDocument doc;
    TXMLCabeceraType cab = CabeceraFichero(doc, QStringLiteral("sol1"));
    EXPECT_EQ(cab.Get_Estado(), QStringLiteral("Presentada"));
    EXPECT_EQ(cab.Get_CodigoTAVEK(), QStringLiteral("123456"));
    // A code that was accepted must not be wiped on the way.
    EXPECT_FALSE(f->llamadas.contains(QStringLiteral("BorrarCodigo")));
}

TEST_F(Comandos, RefusedPackageClearsTheCodeAndOpensTheOfflineDialog) {
    FormEnvio* f = Abrir(QStringLiteral("sol1"));
    // The package is refused after the code request has already put code and status in the file.
    // By then the code is in several places, so the checks below look at the file's header, the
    // form's own header and the label.
    envio.respuestaPaquete = QStringLiteral("ERROR paquet");
    envio.alObtenerCodigo = [](IFormularioEnvio& fe) {
        EscribirCodigoEnFichero(fe.NombreSolicitud(), QStringLiteral("123456"));
    };
    w->Accion("Action2")->trigger();
    EXPECT_EQ(envio.llamadas, (QStringList{"ConfirmarEnvio", "ObtenerCodigo", "EnviarSolicitud", "MostrarErrorCodigo"}));
    // The text shown is a fixed beginning followed directly by the service's reply, here "ERROR
    // paquet".
    EXPECT_EQ(envio.erroresMostrados, QStringList{"S'ha produït el següent error:.ERROR paquet"});
    QDomDocument doc;
    TXMLCabeceraType cab = CabeceraFichero(doc, QStringLiteral("sol1"));
    EXPECT_EQ(cab.Get_Estado(), QString());
    EXPECT_EQ(cab.Get_CodigoTAVEK(), QString());
    EXPECT_EQ(f->Raiz().Get_Cabecera().Get_CodigoTAVEK(), QString());
    EXPECT_TRUE(f->llamadas.contains(QStringLiteral("BorrarCodigo")));
    EXPECT_TRUE(f->codigo_->text().isEmpty());
}

TEST_F(Comandos, RefusedCodeRequestAlsoEndsInTheOfflineDialog) {
    Abrir(QStringLiteral("sol1"));
    // The refusal comes one step earlier than in the test before: EnviarSolicitud is missing from
    // the calls, yet the same dialog closes the road.
    envio.respuestaCodigo = QStringLiteral("acceso");
    w->Accion("Action2")->trigger();
    EXPECT_EQ(envio.llamadas, (QStringList{"ConfirmarEnvio", "ObtenerCodigo", "MostrarErrorCodigo"}));
    EXPECT_EQ(envio.erroresMostrados, QStringList{"S'ha produït el següent error:.acceso"});
}

TEST_F(Comandos, SaveFailingMidwayNeverLeavesThePresentedStatus) {
    FormEnvio* f = Abrir(QStringLiteral("sol1"));
    // The code request writes code and status into the file; then the form's save breaks off.
    envio.alObtenerCodigo = [&](IFormularioEnvio& fe) {
        EscribirCodigoEnFichero(fe.NombreSolicitud(), QStringLiteral("123456"));
        // Set after the code has been written, so that write goes through. The count of 1 spends
        // the failure on the form's next save; the save after it, which takes the code out again,
        // succeeds, and so the header read back below is empty.
        fallo = std::make_unique<EscrituraFallida>(QStringLiteral("No queda espai al disc"), 1);
    };
    const QString sinEspacio =
        QStringLiteral("No es pot escriure el fitxer \"%1\": No queda espai al disc").arg(RutaFicheroSolicitud("sol1"));
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    w->Accion("Action2")->trigger();
    EXPECT_EQ(rec.texts(), QStringList{sinEspacio});
    EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Error);
    EXPECT_FALSE(envio.llamadas.contains(QStringLiteral("EnviarSolicitud")));
    QDomDocument doc;
    TXMLCabeceraType cab = CabeceraFichero(doc, QStringLiteral("sol1"));
    EXPECT_EQ(cab.Get_Estado(), QString());
    EXPECT_EQ(cab.Get_CodigoTAVEK(), QString());
    EXPECT_TRUE(f->codigo_->text().isEmpty());

    // When the save that removes the code fails too, the user is told plainly.
    fallo.reset();
    // Without a count the failure lasts: the save with the code breaks off and so does the one
    // meant to remove it, which gives two boxes instead of one. The earlier reset is needed so
    // that the hook's own write still succeeds.
    envio.alObtenerCodigo = [&](IFormularioEnvio& fe) {
        EscribirCodigoEnFichero(fe.NombreSolicitud(), QStringLiteral("123456"));
        fallo = std::make_unique<EscrituraFallida>(QStringLiteral("No queda espai al disc"));
    };
    rec.clear();
    rec.answer(plat::MsgResult::Ok);
    rec.answer(plat::MsgResult::Ok);
    w->Accion("Action2")->trigger();
    // Stops here when a box is missing, since the lines below index the second one.
    ASSERT_EQ(rec.texts().size(), 2);
    EXPECT_EQ(rec.texts()[0], sinEspacio);
    EXPECT_EQ(rec.texts()[1],
              QStringLiteral("La sol·licitud NO s'ha presentat i no s'ha pogut desar sense el codi OXALU. Torni a desar-la "
                             "(Desa) abans de tancar-la; si la tanca sense desar, es tornarà a obrir amb un codi que "
                             "l'OXALU no ha rebut."));
    EXPECT_EQ(rec.shown()[1].kind, plat::MsgKind::Error);
    // The sending double's log was not emptied between the two runs, so this holds for both: a
    // failed save does not lead to the offline dialog.
    EXPECT_FALSE(envio.llamadas.contains(QStringLiteral("MostrarErrorCodigo")));
}

TEST_F(Comandos, EditAsksThenPressesTheHiddenButton) {
    FormEnvio* f = Abrir(QStringLiteral("sol1"), QStringLiteral("Presentada"), QStringLiteral("77"));
    MessageRecorder rec;
    rec.answer(plat::MsgResult::No);
    rec.answer(plat::MsgResult::Yes);
    // An action that was explicitly disabled ignores trigger(), so it is enabled by hand to reach
    // the question.
    w->Accion("Editar")->setEnabled(true);
    w->Accion("Editar")->trigger();
    // After No the hidden button stays unpressed; the second trigger, answered with Yes, presses
    // it once.
    EXPECT_TRUE(f->llamadas.isEmpty());
    w->Accion("Editar")->trigger();
    EXPECT_EQ(f->llamadas, QStringList{"Bteditar"});
    ASSERT_EQ(rec.texts().size(), 2);
    EXPECT_EQ(rec.texts()[0],
              QStringLiteral("Modificar les dades implica que es perdrà el codi OXALU obtingut amb anterioritat, i haurà "
                             "de tornar a enviar les dades un cop fet els canvis oportuns, desitja modificar les dades?"));
}

// ---- With the error list -------------------------------------------------------------------------

TEST_F(Comandos, ErrorListIsCreatedHiddenAndDocksAtTheBottomWithFindings) {
    TFErrores* errores = w->ListaErrores();
    ASSERT_TRUE(errores);
    // The form reports its findings through FErrores(), so it must be the very list whose rows are
    // checked here.
    EXPECT_EQ(w->FErrores(), errores);
    EXPECT_FALSE(errores->GetFormVisible());
    EXPECT_FALSE(errores->isVisible());

    FormEnvio* f = Abrir(QStringLiteral("sol1"));
    f->errores = {QStringLiteral("El camp \"NIF\" no pot estar buit.")};
    w->Accion("Validar")->trigger();
    EXPECT_EQ(f->llamadas, (QStringList{"PuedeDejarCampo", "ValidarSolicitud"}));
    EXPECT_TRUE(errores->GetFormVisible());
    EXPECT_TRUE(errores->isVisible());
    EXPECT_EQ(errores->FIdioma, QStringLiteral("cat"));
    EXPECT_EQ(w->dockWidgetArea(errores), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(errores->isFloating());
    // The row joins the kind in brackets, the finding's text and the application's name: the text
    // passed by ValidarSolicitud sits between "[Error] " and "-Sol·licitud: sol1".
    EXPECT_EQ(errores->grid()->Cells(0, 0), QStringLiteral("[Error] El camp \"NIF\" no pot estar buit.-Sol·licitud: sol1"));
    // The status bar stays the lowest control.
    EXPECT_GE(w->barra()->geometry().top(), errores->geometry().bottom());

    // A validation without findings hides the list and says so.
    f->errores.clear();
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    w->Accion("Validar")->trigger();
    EXPECT_EQ(rec.texts(), QStringList{"Les dades han estat validades amb èxit."});
    EXPECT_EQ(rec.shown()[0].buttons, plat::MsgButtons::Ok);
    EXPECT_FALSE(errores->GetFormVisible());
    EXPECT_TRUE(errores->Vacia());
}

// A long list of findings docks at a quarter of the window, the first time and after a hide.
TEST_F(Comandos, ErrorListDocksAtAQuarterOfTheWindowEveryTimeAValidationFillsIt) {
    w->resize(1200, 900);
    FormEnvio* f = Abrir(QStringLiteral("sol1"));
    // Far more rows than a quarter of the window can show, so the limit and not the rows decides
    // the height.
    for (int i = 0; i < 230; ++i) f->errores << QStringLiteral("El camp \"%1\" no pot estar buit.").arg(i);
    TFErrores* errores = w->ListaErrores();
    for (int vegada = 0; vegada < 2; ++vegada) {
        w->Accion("Validar")->trigger();
        ASSERT_TRUE(errores->isVisible());
        // The layout settles after the event loop has run, hence the polling. With a window 900
        // high the quarter is 225, and 215 to 235 is accepted.
        ZTRY_VERIFY(std::abs(errores->height() - w->height() / 4) <= 10);
        EXPECT_GE(w->barra()->geometry().top(), errores->geometry().bottom());
        errores->SetFormVisible(false);  // as the close of an application hides it
        ASSERT_FALSE(errores->isVisible());
    }
}

// Two findings take the height of their two rows; a size the user dragged the list to is the one
// it comes back at, however many rows the next validation brings.
TEST_F(Comandos, ErrorListFitsFewRowsAndKeepsTheHeightTheUserDragged) {
    w->resize(1280, 720);
    FormEnvio* f = Abrir(QStringLiteral("sol1"));
    f->errores = {QStringLiteral("Falta el NIF."), QStringLiteral("Falta el pressupost.")};
    TFErrores* errores = w->ListaErrores();
    w->Accion("Validar")->trigger();
    ASSERT_TRUE(errores->isVisible());
    // A scroll bar whose maximum is 0 has nothing to scroll, so both rows are in full view while
    // the list stays under a quarter of the window.
    ZTRY_VERIFY(errores->grid()->isVisible() && errores->grid()->verticalScrollBar()->maximum() == 0 &&
                errores->height() < w->height() / 4);
    // The other side of the fit: at most 10 pixels beyond what the rows need, so no empty space is
    // left under them.
    EXPECT_LE(errores->height(), errores->AlturaFilas() + 10);

    // The user drags the separator (in the gap between the forms' area and the list) 150 pixels up.
    const int antes = errores->height();
    const QPoint separador(w->width() / 2, w->centralWidget()->geometry().bottom() + 3);
    // The gap between the docks belongs to no child widget, so the mouse events go to the window
    // itself and not to a control.
    QWindow* ventana = w->windowHandle();
    QTest::mouseMove(ventana, separador);
    QTest::mousePress(ventana, Qt::LeftButton, {}, separador);
    // The pointer moves up in two steps with the button held, 75 and then 150 pixels, as a drag
    // does. The list lies below the separator, so it grows by the full 150.
    QTest::mouseMove(ventana, separador - QPoint(0, 75));
    QTest::mouseMove(ventana, separador - QPoint(0, 150));
    QTest::mouseRelease(ventana, Qt::LeftButton, {}, separador - QPoint(0, 150));
    ZTRY_COMPARE(errores->height(), antes + 150);
    const int arrastrada = errores->height();
    errores->SetFormVisible(false);
    // With the two findings already there this makes 232, which alone would bring the list to a
    // quarter of the window; the dragged height has to win.
    for (int i = 0; i < 230; ++i) f->errores << QStringLiteral("El camp \"%1\" no pot estar buit.").arg(i);
    w->Accion("Validar")->trigger();
    ASSERT_TRUE(errores->isVisible());
    ZTRY_COMPARE(errores->height(), arrastrada);
}

TEST_F(Comandos, SendWithFindingsShowsTheListAndSendsNothing) {
    FormEnvio* f = Abrir(QStringLiteral("sol1"));
    f->errores = {QStringLiteral("Falta el pressupost.")};
    w->Accion("Action2")->trigger();
    EXPECT_TRUE(w->ListaErrores()->GetFormVisible());
    // The send stops before the confirmation, so not one call reaches the double.
    EXPECT_TRUE(envio.llamadas.isEmpty());
    // Without findings the send's validation leaves the (now empty) list visible and goes on.
    f->errores.clear();
    // Ends the second send at its dialog; the single ConfirmarEnvio shows that it got past the
    // validation.
    envio.confirmar = false;
    w->Accion("Action2")->trigger();
    EXPECT_EQ(envio.llamadas, QStringList{"ConfirmarEnvio"});
    EXPECT_TRUE(w->ListaErrores()->Vacia());
    // Here the send differs from Validar, which hides the list when there are no findings.
    EXPECT_TRUE(w->ListaErrores()->GetFormVisible());
}

TEST_F(Comandos, PrintErrorsValidatesOnlyWhileTheListIsHidden) {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(carpeta.file(QStringLiteral("errors.pdf")));
    // The list keeps a pointer to this local printer beyond the test unless it is set back to
    // null, as the last line does. Printing to a PDF in the temporary folder needs no real
    // printer.
    TFErrores::SetImpresora(&impresora);
    FormEnvio* f = Abrir(QStringLiteral("sol1"));

    // Hidden list, no findings: validated, not shown, nothing printed.
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    w->Accion("Action1")->trigger();
    EXPECT_EQ(rec.texts(), QStringList{"Les dades han estat validades amb èxit."});
    EXPECT_EQ(f->llamadas, (QStringList{"PuedeDejarCampo", "ValidarSolicitud"}));

    // Hidden list with findings: validated and printed, still hidden.
    f->llamadas.clear();
    f->errores = {QStringLiteral("Falta el pressupost.")};
    w->Accion("Action1")->trigger();
    EXPECT_EQ(f->llamadas, (QStringList{"PuedeDejarCampo", "ValidarSolicitud"}));
    EXPECT_FALSE(w->ListaErrores()->GetFormVisible());
    EXPECT_TRUE(QFileInfo::exists(carpeta.file(QStringLiteral("errores.html"))));
    EXPECT_TRUE(QFileInfo::exists(carpeta.file(QStringLiteral("errors.pdf"))));

    // The field keeps the focus (it refused its value) and the list is hidden: validated all the
    // same, the check lists the field.
    f->llamadas.clear();
    f->puedeDejar = false;
    w->Accion("Action1")->trigger();
    EXPECT_EQ(f->llamadas, (QStringList{"PuedeDejarCampo", "ValidarSolicitud"}));

    // Visible list: its rows are printed as they are, without a new validation.
    f->puedeDejar = true;
    w->Accion("Validar")->trigger();
    ASSERT_TRUE(w->ListaErrores()->GetFormVisible());
    f->llamadas.clear();
    f->errores.clear();
    // Removed so that its coming back proves a new print and not the one made earlier.
    QFile::remove(carpeta.file(QStringLiteral("errores.html")));
    w->Accion("Action1")->trigger();
    // The form's findings were emptied above, yet the print goes on with the rows already in the
    // list; leaving the field is still asked for.
    EXPECT_EQ(f->llamadas, QStringList{"PuedeDejarCampo"});
    EXPECT_TRUE(QFileInfo::exists(carpeta.file(QStringLiteral("errores.html"))));
    TFErrores::SetImpresora(nullptr);
}

TEST_F(Comandos, OpeningByNameShowsTheApplicationAsAChild) {
    CrearFichero(QStringLiteral("tancada"));
    TFSolicitud* f = w->AbrirSolicitudPorNombre(QStringLiteral("tancada"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Nombre(), QStringLiteral("tancada"));
    // The opened form is the single one the window lists, and it is the same object that was
    // returned.
    EXPECT_EQ(w->Solicitudes(), QList<TFSolicitud*>{f});
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    // A name without a file gives null and one box, and the application opened before remains the
    // only one.
    EXPECT_FALSE(w->AbrirSolicitudPorNombre(QStringLiteral("no_hi_es")));
    EXPECT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(w->Solicitudes().size(), 1);
}
