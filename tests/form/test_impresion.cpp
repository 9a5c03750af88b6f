// The printout commands over the real main window and application form, with the fake Java
// launcher playing the converter: output paths, the checks before the wait window, failures, and
// the main window while the converter runs.
#include "PrincipalZEMVOPrueba.h"
#include "test_impresion_entorno.h"

#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "common/UBuscarJava.h"
#include "form/UZEMVO.h"
#include "framework/PBEditEx.h"
#include "printout/UAcrobat.h"
#include "printout/UServiciosImpresion.h"
#include "printout/UTXMLQORVAS.h"
#include "shell/UFJava.h"
#include "framework/UBarraEspera.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

using namespace testing_support;

namespace {

// The form as the printout sees it, with the page set given by the test (or its build failing).
class FormularioConPaginas : public IFormularioImpresion {
public:
    // Keeps a reference and not a copy, so the form given here must outlive this object. The tests
    // pass the fixture's *f and let this object die with the test body.
    explicit FormularioConPaginas(TFZEMVO& f) : F(f) {}
    QWidget* Formulario() override { return F.Formulario(); }
    QString NombreSolicitud() const override { return F.NombreSolicitud(); }
    QString TextoControl(const QString& n) const override { return F.TextoControl(n); }
    QString CodigoCabecera() const override { return F.CodigoCabecera(); }
    void IniciarEspera(const QString& t) override { F.IniciarEspera(t); }
    void FinalizarEspera() override { F.FinalizarEspera(); }
    void PermitirCancelarEspera(std::function<void()> alCancelar) override { F.PermitirCancelarEspera(std::move(alCancelar)); }
    // Stands in for building the pages. The request is logged before the failure is thrown, so a
    // build that fails still leaves its line in pedidos. A draft asked without a code reads
    // "conCodigo borrador []".
    TConjuntoPaginas ConjuntoPaginas(bool sinCodigo, bool borrador, const QString& codigo) override {
        pedidos
            << QStringLiteral("%1 %2 [%3]").arg(sinCodigo ? "sinCodigo" : "conCodigo", borrador ? "borrador" : "final", codigo);
        // The text of this exception is what the error box has to show: an error of "1001" ends up
        // as "S'ha produït el següent error: 1001".
        if (!error.isEmpty()) throw std::runtime_error(error.toStdString());
        return Paginas();
    }
    // Static, so that a test can also hand the set straight to the form's own GenerarPDF without
    // making one of these objects.
    static TConjuntoPaginas Paginas() {
        auto q = std::make_shared<TXMLQORVAS>();
        q->agregarDocumento("<qorva><name>P0</name></qorva>");
        return q;
    }
    // All but the page set is forwarded to this real form, so the wait window the printout opens
    // is the one the tests look at through f->VentanaEspera().
    TFZEMVO& F;
    // One line for each page set asked for. An empty list after a run shows that it stopped before
    // any page was built.
    QStringList pedidos;
    // Empty means the page set is returned; any other text is thrown.
    QString error;
};

// Opens the main window on a saved, nearly empty application whose tax number, company and code
// feed the expected file names and header texts. The launcher's environment is a member, so it is
// in place before SetUp opens the window.
struct Impresion : PrincipalZEMVO {
    EntornoImpresion entorno{QStringLiteral(ZERIVA_FAKE_JAVA)};
    TImpresionZERIVA impresion;
    TFZEMVO* f = nullptr;
    // Accents, a middle dot, an apostrophe, blanks and brackets, all of which a file name may
    // hold: the name must come through unchanged in folders, PDF names and messages.
    const QString kNombre = QStringLiteral("Sol·licitud d'en Joan (2)");

    void SetUp() override {
        AbrirPrincipal(true);
        // Empty files are enough: the printout checks that they exist, and the tests supply the
        // pages themselves.
        for (const QString& p : PlantillasComprobadas()) carpeta.write(QStringLiteral("Plantillas/") + p, "");
        // The three header files carry the placeholder that a run replaces. The result of this one
        // is read back as ini_t.xtf to see which code was written.
        carpeta.write(QStringLiteral("java/xml_p_ini_codigo.xtf"), "ini #codigoTAVEK#\r\n");
        carpeta.write(QStringLiteral("java/xml_p_par_codigo.xtf"), "par #codigoTAVEK#\r\n");
        carpeta.write(QStringLiteral("java/xml_p_imp_codigo.xtf"), "imp #codigoTAVEK#\r\n");
        // The application must be on disk, with its header and its folder, before it can be opened
        // by name below.
        QDomDocument doc = DocumentoVacio();
        EscribirCabeceraNueva(GetSolicitud(doc));
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(kNombre));
        QDir().mkpath(CarpetaSolicitud(kNombre));
        f = dynamic_cast<TFZEMVO*>(w->AbrirSolicitudPorNombre(kNombre));
        // A fatal failure in SetUp keeps the test body from running, so the tests use f without
        // checking it again.
        ASSERT_TRUE(f);
        f->Edit(QStringLiteral("solnif"))->setText(QStringLiteral("B1234567Z"));
        // Holds all nine characters a file name cannot have. Once the field has made it capitals
        // and the path has dropped them, "ACME S.L. GRUP" is left.
        f->Edit(QStringLiteral("solemp"))->setText(QStringLiteral("Acme: S.L. <Grup>|*?\"/\\"));
        f->Raiz().Get_Cabecera().Set_CodigoTAVEK(QStringLiteral("2018/000123"));
    }
    // Nothing of a failed or stopped run is left showing, and the main window works again.
    void ComprobarRestablecido() {
        EXPECT_TRUE(w->isEnabled());
        EXPECT_FALSE(f->VentanaEspera());
    }
    // Paths relative to PDF, looking one folder deep, because the final printout goes into a
    // subfolder named after the application. A missing PDF folder gives an empty list.
    QStringList Pdfs() const {
        QStringList r;
        QDir pdf(carpeta.file(QStringLiteral("PDF")));
        for (const QString& e : pdf.entryList(QDir::Files)) r << e;
        for (const QString& d : pdf.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& e : QDir(pdf.filePath(d)).entryList(QDir::Files)) r << d + QLatin1Char('/') + e;
        return r;
    }
};

}  // namespace

TEST(RutaImpresion, TheThreePrintoutsAndTheNamesAFileCannotHold) {
    TempProgramFolder carpeta;
    const QString pdf = carpeta.file(QStringLiteral("PDF/"));
    EXPECT_EQ(RutaImpresion(TTipoImpresion::Borrador, "Prova", "B1234567Z", "Acme: S.L."), pdf + "Esborrany_Prova.pdf");
    // The dots of the company stay and only the colon goes, so "S.L." followed by the extension
    // gives "S.L..pdf". The draft and the locally coded names use neither tax number nor company.
    EXPECT_EQ(RutaImpresion(TTipoImpresion::Final, "Prova", "B1234567Z", "Acme: S.L."),
              pdf + "Prova/000 B1234567Z Acme S.L..pdf");
    EXPECT_EQ(RutaImpresion(TTipoImpresion::SinCodigo, "Prova", "B1234567Z", "Acme: S.L."), pdf + "Prova.pdf");
    // Every character a file name cannot hold goes from the company, and from the tax number too.
    EXPECT_EQ(RutaImpresion(TTipoImpresion::Final, "P", "B1/2", "a\\b/c:d*e?f\"g<h>i|j"), pdf + "P/000 B12 abcdefghij.pdf");
}

TEST_F(Impresion, DraftFinalAndLocallyCodedPrintoutsWriteTheirFileOpenItAndCleanUp) {
    MessageRecorder mensajes;
    FormularioConPaginas form(*f);
    // One kind of printout with its file below PDF, the page set request it must make and the code
    // it must write in the header.
    struct Caso {
        TTipoImpresion tipo;
        QString fichero;
        QString pedido;
        QString codigo;  // as the header copy shows it
    };
    const QString empresa = QStringLiteral("ACME S.L. GRUP");  // the field writes capitals
    const Caso casos[] = {
        {TTipoImpresion::Borrador, "Esborrany_" + kNombre + ".pdf", "conCodigo borrador []", ""},
        {TTipoImpresion::Final, kNombre + "/000 B1234567Z " + empresa + ".pdf", "conCodigo final []", "ZV 2018/000123"},
        {TTipoImpresion::SinCodigo, kNombre + ".pdf", "sinCodigo final []", "ZV 2018/000123"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero.toStdString());
        // Laid down again on each round, because the successful run before it has deleted them.
        for (const QString& p : PlantillasImpresion()) carpeta.write(QStringLiteral("Plantillas/") + p + ".xml", "copia");
        carpeta.write(QStringLiteral("Llistats/barras.jpg"), "x");
        carpeta.write(QStringLiteral("Plantillas/PlantillaBorrador.xml"), "x");
        form.pedidos.clear();
        entorno.abiertos.clear();
        // With no page set given, the run has to ask the form for one, which is what pedidos
        // checks below. The locally coded printout has a command of its own.
        if (c.tipo == TTipoImpresion::SinCodigo) impresion.GenerarPDFSinCodigo(form);
        else impresion.GenerarPDF(form, c.tipo == TTipoImpresion::Borrador, nullptr);

        EXPECT_TRUE(mensajes.texts().isEmpty()) << mensajes.texts().join('|').toStdString();
        EXPECT_EQ(form.pedidos, QStringList{c.pedido});
        const QString pdf = carpeta.file(QStringLiteral("PDF/") + c.fichero);
        EXPECT_TRUE(carpeta.read(QStringLiteral("PDF/") + c.fichero).startsWith("%PDF-"));
        EXPECT_EQ(entorno.abiertos, QStringList{pdf});
        // A draft carries no code although the application has one: the placeholder gives way to
        // nothing and the line reads "ini " and its line break.
        EXPECT_EQ(entorno.leer(QStringLiteral("ini_t.xtf")), QStringLiteral("ini ") + c.codigo + QStringLiteral("\r\n"));
        ComprobarRestablecido();
        for (const QString& p : PlantillasImpresion())
            EXPECT_FALSE(QFile::exists(carpeta.file(QStringLiteral("Plantillas/") + p + ".xml"))) << p.toStdString();
        EXPECT_FALSE(QFile::exists(carpeta.file(QStringLiteral("Llistats/barras.jpg"))));
        EXPECT_FALSE(QFile::exists(carpeta.file(QStringLiteral("Plantillas/PlantillaBorrador.xml"))));
        // The templates themselves stay.
        EXPECT_TRUE(QFile::exists(carpeta.file(QStringLiteral("Plantillas/ZERIVA18_formulari_pag1.bd"))));
    }
    // One beep for each successful run, and three different paths, so no printout overwrote
    // another.
    EXPECT_EQ(entorno.pitidos, 3);
    EXPECT_EQ(Pdfs().size(), 3);
}

// Goes through the real form's GenerarPDF with a ready page set, first as draft and then as final,
// and expects the same paths as when the printout object is called directly.
TEST_F(Impresion, TheFormsOwnCommandsReachThePrintoutWithTheGivenPageSet) {
    MessageRecorder mensajes;
    f->GenerarPDF(true, FormularioConPaginas::Paginas());
    f->GenerarPDF(false, FormularioConPaginas::Paginas());
    EXPECT_TRUE(mensajes.texts().isEmpty()) << mensajes.texts().join('|').toStdString();
    EXPECT_EQ(entorno.abiertos, QStringList({carpeta.file("PDF/Esborrany_" + kNombre + ".pdf"),
                                             carpeta.file("PDF/" + kNombre + "/000 B1234567Z ACME S.L. GRUP.pdf")}));
}

// Two templates are removed but a single message names the first, so the check stops at the first
// one it misses. No page set is asked for either.
TEST_F(Impresion, AMissingTemplateIsNamedBeforeAnyWaitWindow) {
    MessageRecorder mensajes;
    mensajes.answer(plat::MsgResult::Ok);
    QFile::remove(carpeta.file(QStringLiteral("Plantillas/ZERIVA18_formulari_pag8.bd")));
    QFile::remove(carpeta.file(QStringLiteral("Plantillas/ZERIVA18_personal.bd")));
    FormularioConPaginas form(*f);
    impresion.GenerarPDF(form, true, nullptr);
    // Fatal, since the lines below index the first message.
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].kind, plat::MsgKind::Error);
    EXPECT_EQ(mensajes.shown()[0].text,
              "Formulari No Generat\nS'ha produït el següent error: la plantilla 'ZERIVA18_formulari_pag8.bd' no existeix.");
    EXPECT_TRUE(form.pedidos.isEmpty());
    EXPECT_TRUE(Pdfs().isEmpty());
    EXPECT_TRUE(entorno.abiertos.isEmpty());
    ComprobarRestablecido();
}

TEST_F(Impresion, FailuresAfterTheWaitWindowShowTheirMessageWithTheMainWindowBack) {
    // A failure to provoke: preparar sets it up just before the run, either in the form's page
    // set, in the environment or on disk, and texto is the whole message expected.
    struct Caso {
        const char* nombre;
        std::function<void(FormularioConPaginas&)> preparar;
        QString texto;
    };
    const Caso casos[] = {
        {"tool", [](FormularioConPaginas&) { qputenv("FAKE_JAVA_RESPUESTA", "1|7|El conversor ha fallat"); },
         "Formulari No Generat\nS'ha produït el següent error: El conversor ha fallat"},
        {"page set", [](FormularioConPaginas& form) { form.error = QStringLiteral("1001"); },
         "Formulari No Generat\nS'ha produït el següent error: 1001"},
        // The box's own text, then the system's reason.
        {"output", [this](FormularioConPaginas&) { QDir().mkpath(carpeta.file("PDF/Esborrany_" + kNombre + ".pdf")); },
         "No s'ha pogut crear el Formulari.\nComprove que l'arxiu\n'" + kNombre + ".pdf'\nno estiga sent utilitzat.\n" +
             QString::fromLocal8Bit(std::strerror(EISDIR))},
        // "PDF" itself is a file: its folder cannot be made.
        {"folder",
         [this](FormularioConPaginas&) {
             // Also clears the folder that the case before left in place of the draft's PDF. This
             // case has to come last, as it leaves PDF as a plain file.
             QDir(carpeta.file("PDF")).removeRecursively();
             carpeta.write(QStringLiteral("PDF"), "no és una carpeta");
         },
         "No s'ha pogut crear el Formulari.\nComprove que l'arxiu\n'" + kNombre + ".pdf'\nno estiga sent utilitzat.\n" +
             QString::fromStdString(std::make_error_code(std::errc::not_a_directory).message())},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FormularioConPaginas form(*f);
        c.preparar(form);
        carpeta.write(QStringLiteral("Plantillas/ZERIVA18_formulari_pag1.xml"), "copia");
        // A new recorder for each case, so that the count of one message holds for this run alone.
        MessageRecorder mensajes;
        mensajes.answer(plat::MsgResult::Ok);
        impresion.GenerarPDF(form, true, nullptr);
        ASSERT_EQ(mensajes.shown().size(), 1u);
        EXPECT_EQ(mensajes.shown()[0].kind, plat::MsgKind::Error);
        EXPECT_EQ(mensajes.shown()[0].text, c.texto);
        ComprobarRestablecido();
        EXPECT_TRUE(entorno.abiertos.isEmpty());
        EXPECT_EQ(entorno.pitidos, 0);
        // A failed run keeps the plain template copies for the next successful one.
        EXPECT_TRUE(QFile::exists(carpeta.file(QStringLiteral("Plantillas/ZERIVA18_formulari_pag1.xml"))));
        // The environment outlives the round: left set, the converter would give this answer in
        // the following cases too.
        qunsetenv("FAKE_JAVA_RESPUESTA");
    }
}

TEST_F(Impresion, TheReaderNoticeAndJavaDecideWhetherToPrint) {
    FormularioConPaginas form(*f);
    // Makes the handler that checks the notice and presses one of its buttons. It keeps the
    // pointer and not the text, so it must be given a literal.
    const auto pulsar = [](const char* boton) {
        return [boton](QDialog* d) {
            ASSERT_TRUE(qobject_cast<TFAcrobat*>(d));
            EXPECT_EQ(d->windowTitle(), "Avís: Acrobat ");
            d->findChild<QPushButton*>(QString::fromLatin1(boton))->click();
        };
    };
    {
        // Going on without any reader prints nothing, while the same button with a version 6
        // reader, in the last block, does print.
        SCOPED_TRACE("no reader, Seguir");
        entorno.Lector(QString());
        ModalDriver dialogos;
        dialogos.then(pulsar("BitBtn1"));
        impresion.GenerarPDF(form, true, nullptr);
        EXPECT_EQ(dialogos.count(), 1);
        EXPECT_TRUE(form.pedidos.isEmpty());
    }
    {
        SCOPED_TRACE("Actualitzar Acrobat: the Java settings, then nothing");
        entorno.Lector(QStringLiteral("6.0"));
        ModalDriver dialogos;
        dialogos.then(pulsar("BitBtn2"));
        // The handlers run in the order given: this one answers the settings dialog that the
        // notice's second button opens, and rejecting it ends the run.
        dialogos.then([](QDialog* d) {
            EXPECT_TRUE(qobject_cast<TFJava*>(d));
            EXPECT_EQ(d->windowTitle(), "Configuració");
            d->reject();
        });
        impresion.GenerarPDF(form, true, nullptr);
        EXPECT_EQ(dialogos.count(), 2);
        EXPECT_TRUE(form.pedidos.isEmpty());
    }
    {
        SCOPED_TRACE("no Java");
        // A version 7 reader brings no notice, so the run gets as far as looking for Java.
        entorno.Lector(QStringLiteral("7.0"));
        entorno.SinJava();
        MessageRecorder mensajes;
        mensajes.answer(plat::MsgResult::Ok);
        impresion.GenerarPDF(form, true, nullptr);
        EXPECT_EQ(mensajes.texts(), QStringList{MensajeSinJava()});
        EXPECT_TRUE(form.pedidos.isEmpty());
    }
    EXPECT_TRUE(Pdfs().isEmpty());
    {
        SCOPED_TRACE("a version-6 reader and Seguir print");
        // A new environment, because the fixture's was left without Java above. It keeps its own
        // list of opened files, so the expectation reads otro and not entorno.
        EntornoImpresion otro{QStringLiteral(ZERIVA_FAKE_JAVA)};
        otro.Lector(QStringLiteral("6.0"));
        ModalDriver dialogos;
        dialogos.then(pulsar("BitBtn1"));
        MessageRecorder mensajes;
        impresion.GenerarPDF(form, true, nullptr);
        EXPECT_EQ(otro.abiertos, QStringList{carpeta.file("PDF/Esborrany_" + kNombre + ".pdf")});
    }
    ComprobarRestablecido();
}

// GenerarPDF does not return until the converter ends, but it keeps handling events, so a timer
// can look at the window meanwhile. The converter waits for a signal file, which the timer writes
// once the window has been repainted.
TEST_F(Impresion, WhileTheConverterRunsTheMainWindowIsDisabledRepaintsAndRefusesToClose) {
    const QString senal = entorno.registro.filePath(QStringLiteral("senal"));
    qputenv("FAKE_JAVA_ESPERA", senal.toLocal8Bit());
    struct ContadorPintado : QObject {
        int n = 0;
        // Returning false lets the paint event go on to the window; it is counted, not swallowed.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    } pintado;
    w->installEventFilter(&pintado);
    // Each starts at the value that fails its check, so a timer that never got to look makes the
    // test fail.
    bool deshabilitada = false, esperaVisible = false, cerrada = true;
    QString textoEspera;
    int antes = -1;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        // Nothing to do before the converter has been called, nor after the signal has been given.
        if (QFile::exists(senal) || !QFile::exists(entorno.registro.filePath(QStringLiteral("llamadas.txt")))) return;
        // The first tick with the converter running: notes the state, tries to close, takes the
        // paint count and asks for a repaint. update() only queues it, so the tick must return
        // before it can arrive.
        if (antes < 0) {
            deshabilitada = !w->isEnabled();
            esperaVisible = f->VentanaEspera() && f->VentanaEspera()->isVisible();
            cerrada = w->close() || !w->isVisible();
            antes = pintado.n;
            w->update();
            return;
        }
        // A paint since the first tick shows that the window still redraws; creating the empty
        // file then lets the converter finish.
        if (pintado.n > antes) {
            QFile s(senal);
            s.open(QIODevice::WriteOnly);
        }
    });
    reloj.start(5);
    MessageRecorder mensajes;  // a close request that asked "Desitja sortir?" would fail here
    FormularioConPaginas form(*f);
    impresion.GenerarPDF(form, true, nullptr);
    reloj.stop();
    w->removeEventFilter(&pintado);
    EXPECT_TRUE(deshabilitada);
    EXPECT_TRUE(esperaVisible);
    EXPECT_FALSE(cerrada);
    EXPECT_GT(pintado.n, antes);
    EXPECT_TRUE(mensajes.texts().isEmpty());
    EXPECT_TRUE(w->isVisible());  // the refused request did not come back once the run was over
    EXPECT_EQ(entorno.abiertos.size(), 1);
    ComprobarRestablecido();
}

TEST_F(Impresion, EveryPrintoutMakesAMissingPdfFolder) {
    MessageRecorder mensajes;
    FormularioConPaginas form(*f);
    for (const bool borrador : {true, false}) {
        SCOPED_TRACE(borrador);
        // Removed before every run, as each one makes it again. The final printout needs two
        // levels, PDF and the application's own folder inside it.
        ASSERT_TRUE(QDir(carpeta.file(QStringLiteral("PDF"))).removeRecursively());
        impresion.GenerarPDF(form, borrador, nullptr);
        EXPECT_TRUE(mensajes.texts().isEmpty()) << mensajes.texts().join('|').toStdString();
    }
    ASSERT_TRUE(QDir(carpeta.file(QStringLiteral("PDF"))).removeRecursively());
    impresion.GenerarPDFSinCodigo(form);
    EXPECT_TRUE(mensajes.texts().isEmpty()) << mensajes.texts().join('|').toStdString();
    EXPECT_EQ(entorno.abiertos, QStringList({carpeta.file("PDF/Esborrany_" + kNombre + ".pdf"),
                                             carpeta.file("PDF/" + kNombre + "/000 B1234567Z ACME S.L. GRUP.pdf"),
                                             carpeta.file("PDF/" + kNombre + ".pdf")}));
}

TEST_F(Impresion, TheWaitWindowsCancelStopsAHungConverterWithoutAWord) {
    qputenv("FAKE_JAVA_FALLA", "Brelmo:colgar");
    QString texto;
    // pulsado limits the timer to one click, since it goes on ticking until the run returns.
    bool principalDeshabilitada = false, esperaHabilitada = false, pulsado = false;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        // Waits for the converter to have been called, so that the cancel stops a running process
        // and not a run that has yet to start it.
        if (pulsado || !f->VentanaEspera() || !QFile::exists(entorno.registro.filePath(QStringLiteral("llamadas.txt")))) return;
        QPushButton* cancelar = f->VentanaEspera()->BotonCancelar();
        if (!cancelar->isVisible()) return;
        texto = cancelar->text();
        // Read before the click, because cancelling enables the main window again and takes the
        // wait window away.
        principalDeshabilitada = !w->isEnabled();
        esperaHabilitada = cancelar->isEnabled();
        // Set before the click, so that a tick arriving while the click is handled does not press
        // again.
        pulsado = true;
        QTest::mouseClick(cancelar, Qt::LeftButton);
    });
    reloj.start(5);
    MessageRecorder mensajes;
    FormularioConPaginas form(*f);
    QElapsedTimer rellotge;
    rellotge.start();
    impresion.GenerarPDF(form, true, nullptr);
    reloj.stop();
    EXPECT_LT(rellotge.elapsed(), 20000);  // the converter would hang for a minute
    EXPECT_TRUE(pulsado);
    EXPECT_EQ(texto, QStringLiteral("Cancel·la"));
    EXPECT_TRUE(principalDeshabilitada);
    EXPECT_TRUE(esperaHabilitada);
    // Cancelling is neither a failure nor a success: no message, no PDF, nothing opened and no
    // beep.
    EXPECT_TRUE(mensajes.texts().isEmpty()) << mensajes.texts().join('|').toStdString();
    EXPECT_TRUE(Pdfs().isEmpty());
    EXPECT_TRUE(entorno.abiertos.isEmpty());
    EXPECT_EQ(entorno.pitidos, 0);
    ComprobarRestablecido();
}
