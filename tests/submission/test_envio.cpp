// The submission client against the agency double in its own process: the code request, the
// package and the company-data lookup, their reply words and failures, and what each leaves in the
// application's data file, on the form and as the last error.
#include "DispositivoFallido.h"
#include "TestSupport.h"
#include "common/UUtilB64.h"
#include "submission/UConUsuario.h"
#include "submission/UEnvioDatos.h"
#include "red/MotorHttp.h"
#include "submission/UThttpRTC.h"
#include "platform/ProgramFolder.h"
#include "submission/UPresentar.h"
#include "test_envio_prueba.h"
#include "test_generador_formulario.h"

#include <QAction>
#include <QFile>
#include <QTextBrowser>
#include <QTimer>
#include <zlib.h>

using namespace testing_support;
using namespace prueba_envio;
using doble::TDobleAgencia;

namespace {

// The form double reports this name and the tests read the data file under it, so what the client
// stores and what LeerCabecera checks are the same file.
const QString kNombre = QStringLiteral("prova");
// Paths serve two purposes: agencia.responder scripts a reply for a path, and Peticiones picks the
// recorded requests whose "destino" equals it. They have to match the paths in the configuration
// that EscribirConf writes.
const QString kObtener = QStringLiteral("/zeriva/obtener");
const QString kProcesar = QStringLiteral("/zeriva/procesar");
const QString kDatos = QStringLiteral("/zeriva/datosempresa");

// compressBound gives a size the output cannot exceed. largo goes into compress as the room
// available and comes out as the bytes written. Without the truncate, the unused zero bytes would
// travel as part of the package and of its check value.
QByteArray Zlib(const QByteArray& texto) {
    QByteArray out(int(compressBound(uLong(texto.size()))), '\0');
    uLongf largo = uLongf(out.size());
    compress(reinterpret_cast<Bytef*>(out.data()), &largo, reinterpret_cast<const Bytef*>(texto.constData()),
             uLong(texto.size()));
    out.truncate(qsizetype(largo));
    return out;
}

// The application form as the submission sees it, each call recorded.
class FormEnvio : public IFormularioEnvio {
public:
    // The document starts with a new header, and two fields give the requests something
    // recognisable: solnif "123A" goes out as the origin 00000123A, and solproject ends up in the
    // titolproj element of the submission document.
    FormEnvio() : documento(DocumentoVacio()) {
        EscribirCabeceraNueva(GetSolicitud(documento));
        mapa.Edit(QStringLiteral("solnif"), QStringLiteral("123A"));
        mapa.Edit(QStringLiteral("solproject"), QStringLiteral("Projecte de prova"));
    }
    QWidget* Formulario() override { return nullptr; }
    QString NombreSolicitud() const override { return kNombre; }
    QString Estado() const override { return estado; }
    void AsignarEstado(const QString& e) override { estado = e; }
    // Code and status go into the log as "Cabecera code|status". The hash is kept apart so that
    // the log can be compared with fixed text, while the hash is compared with the one read back
    // from the file.
    void AsignarCabeceraEnvio(const QString& c, const QString& e, const QString& h) override {
        llamadas << QStringLiteral("Cabecera ") + c + '|' + e;
        hash = h;
    }
    // The marks are written into the form's own document, separate from those in the data file, so
    // a test can check both places. An empty list clears them and is logged as "SinRespuesta "
    // with nothing after the blank.
    void AsignarPaquetesSinRespuesta(const QStringList& c) override {
        llamadas << QStringLiteral("SinRespuesta ") + c.join(',');
        SetPaquetesSinRespuesta(GetSolicitud(documento).Get_Cabecera(), c);
    }
    // The call is logged before the simulated failure throws, so an attempted save is visible too.
    // A successful save reads the stored file again and changes just its status. That keeps the
    // code and marks the client wrote there, which this double's documento may not hold.
    void GuardarSolicitud() override {
        llamadas << QStringLiteral("Guardar ") + estado;
        if (fallarGuardar) throw std::runtime_error("disc ple");
        QDomDocument doc = LeerSolicitud(kNombre);
        GetSolicitud(doc).Get_Cabecera().Set_Estado(estado);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(kNombre));
    }
    std::shared_ptr<TXMLQORVAS> GenerarPlantillas(bool, const QString&) override { return nullptr; }
    void GenerarPDFSinCodigo() override {}
    void MostrarCodigoConBarras(const QString& c) override { llamadas << QStringLiteral("Barras ") + c; }
    void MostrarCodigo(const QString& c) override { llamadas << QStringLiteral("Codigo ") + c; }
    void BloquearFormulario() override { llamadas << QStringLiteral("Bloquear"); }
    void BorrarCodigo() override { llamadas << QStringLiteral("Borrar"); }
    void IniciarEspera() override { llamadas << QStringLiteral("IniciarEspera"); }
    void FinalizarEspera() override { llamadas << QStringLiteral("FinalizarEspera"); }
    // The map is copied anew on each call, so a field edited between two requests shows up in the
    // next one. The second map is empty, and the header handle refers to the form's own document.
    TLecturasEnvio LecturasEnvio() override {
        return TLecturasEnvio{std::make_unique<TFormularioMapa>(mapa), std::make_unique<TFormularioMapa>(),
                              GetSolicitud(documento)};
    }
    // The steps run in this order so that a failed build still leaves its log entry and the
    // observation of the plain file. The attachments are kept for the tests, and the bytes
    // returned are the ones the client has to encode and post.
    QByteArray PaqueteEnvio(const QString& codigo, const QList<QPair<QString, QByteArray>>& a) override {
        llamadas << QStringLiteral("Paquete ") + codigo;
        // The generator's plain copy exists while the package is built.
        xmlEnvioDuranteElPaquete = QFile::exists(plat::programFolder() + QLatin1String(kFicheroXMLEnvio));
        if (fallarPaquete) throw std::runtime_error("sense plantilles");
        anexos = a;
        return paquete;
    }

    TFormularioMapa mapa;
    QDomDocument documento;
    // This status is the form's, separate from the one in the data file. After an accepted package
    // whose save failed, it says "Presentada" without the file having been written by the form.
    QString estado, hash;
    // Tests compare this log with exact lists, order included, so an override that starts to
    // record its calls changes what those lists must hold. Loops over several replies clear it
    // before each request.
    QStringList llamadas;
    QList<QPair<QString, QByteArray>> anexos;
    QByteArray paquete = Zlib("<qorvas>paquet de prova</qorvas>");
    bool fallarPaquete = false;
    bool fallarGuardar = false;
    bool xmlEnvioDuranteElPaquete = false;
};

// The last error is state kept by the client between calls, handed out through a reference. Read
// it before the next request, which replaces or empties it.
QString Error() {
    QString e;
    UltimoErrorEnvio(e);
    return e;
}

// Members are built in this order and destroyed in reverse, so the temporary program folder exists
// before the agency double and the form, and outlasts them. Googletest builds a new fixture for
// each test, which gives every test its own folder, request log and form.
struct EnvioDatos : ::testing::Test {
    TempProgramFolder carpeta;
    TModales modales;
    TDobleAgencia agencia;
    FormEnvio form;
    // The configuration needs the double's port, known once the members are built. The data file
    // starts without a code, so tests that send a package write it again with one.
    void SetUp() override {
        EscribirConf(agencia.puerto());
        EscribirSolicitud(kNombre);
    }
    // One double serves the code, package and lookup paths. Filtering by path lets a test count
    // the package posts without the code requests that came before them.
    QList<QJsonObject> Peticiones(const QString& camino) const {
        QList<QJsonObject> out;
        for (const QJsonObject& p : agencia.peticiones())
            if (p.value(QStringLiteral("destino")).toString() == camino) out << p;
        return out;
    }
};

const QString kVersionCodigo =
    QStringLiteral("Vostè té instal·lada la versió 1.0 és necessari que es descarregui la darrera versió que trobarà a ");
const QString kErrorContacto = QStringLiteral("Error al contactar amb el servidor, si us plau intenteu-ho més tard. Error: ");

}  // namespace

TEST_F(EnvioDatos, TheCodeRequestPostsItsFieldsAndStoresAMultiLineCodeWithoutStatus) {
    // The blanks and line ends around the reply are dropped and its first line is the verdict. The
    // rest is the code with its inner line break kept, so this reply stores "1800\r\n0042".
    agencia.responder(kObtener, doble::Respuesta(200, QStringLiteral("  OK\r\n1800\r\n0042 \r\n")));
    EXPECT_EQ(ObtenerCodigo(form), 1);

    const QList<QJsonObject> p = Peticiones(kObtener);
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].value(QStringLiteral("metodo")).toString(), QStringLiteral("POST"));
    // The origin is solnif padded with zeros on the left to nine characters: "123A" has four, so
    // five zeros go in front.
    EXPECT_EQ(TDobleAgencia::cuerpo(p[0]), QByteArray("proyecto=TAVEK_2010&aplicacion=ZVK18&version=1.0&origen=00000123A"));
    EXPECT_FALSE(p[0].value(QStringLiteral("tls")).toBool());

    // The code is every line after the first; "Presentada" waits for the accepted package.
    const TCabecera c = LeerCabecera(kNombre);
    EXPECT_EQ(c.codigo, QStringLiteral("1800\r\n0042"));
    EXPECT_EQ(c.estado, QString());
    EXPECT_TRUE(c.hashCorrecto);
    // Nothing follows the bar because the status handed to the form is still empty. No lock or
    // save is logged either, since the client stores the code in the file itself.
    EXPECT_EQ(form.llamadas, QStringList{QStringLiteral("Cabecera 1800\r\n0042|")});
    EXPECT_EQ(form.hash, c.hash);
    EXPECT_EQ(form.estado, QString());
    EXPECT_EQ(Error(), QString());
}

TEST_F(EnvioDatos, EveryOtherCodeReplyGivesItsTextAndLeavesTheFileWithoutCode) {
    struct Caso {
        QJsonObject respuesta;
        QString error;
    };
    // The verdict is matched with its case, so "ok" is an unknown reply, and so is "OK 77", where
    // no line break ends the word. "acceso" is recognised with more text after it. An HTTP failure
    // outranks the body: a 500 carrying a valid code still gives the server error. A status
    // without a text of its own, such as 418, shows just the number, and a closed connection shows
    // 0.
    const Caso casos[] = {
        {doble::Respuesta(200, QStringLiteral("version")), kVersionCodigo + WebAgencia()},
        {doble::Respuesta(200, QStringLiteral("acceso\r\nmés")),
         QStringLiteral("Vosté no està autoritzat per a usar aquest servei.")},
        {doble::Respuesta(200, QStringLiteral("ok\r\n77")), QStringLiteral("S'ha produït el següent error:.ok\r\n77")},
        {doble::Respuesta(200, QStringLiteral("OK 77")), QStringLiteral("S'ha produït el següent error:.OK 77")},
        {doble::Respuesta(200, QString()), QStringLiteral("S'ha produït el següent error:.")},
        {doble::Respuesta(500, QStringLiteral("OK\r\n77")), QStringLiteral("Error intern al servidor (500)")},
        {doble::Respuesta(404), QStringLiteral("No s'ha tobat la direcció indicada (404)")},
        {doble::Respuesta(418), QStringLiteral(" (418)")},
        {doble::Cerrar(), QStringLiteral("Error transferint dades amb el servidor. Comprove que la seva connexió a internet "
                                         "està habilitada.  (0)")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QJsonDocument(c.respuesta).toJson(QJsonDocument::Compact).toStdString());
        agencia.responder(kObtener, c.respuesta);
        form.llamadas.clear();
        EXPECT_EQ(ObtenerCodigo(form), 0);
        EXPECT_EQ(Error(), c.error);
        // The same data file serves the whole loop, so a code stored by one case would also show
        // up in the cases after it.
        EXPECT_EQ(LeerCabecera(kNombre).codigo, QString());
        EXPECT_TRUE(form.llamadas.isEmpty()) << form.llamadas.join(',').toStdString();
    }
}

// An answer the connection's end cut short, and a redirection, say what happened; the redirection is
// never followed, and the request went out once.
TEST_F(EnvioDatos, AnAnswerCutShortOrARedirectionSaysWhatWentWrong) {
    const QString cortada = QStringLiteral(
        "Error transferint dades amb el servidor. La connexió s'ha tallat abans que arribés sencera la resposta de "
        "l'agència, i no se n'ha desat res. Comprove que la seva connexió a internet està habilitada. (0)");
    // The body has ten bytes. Cut at 7 it reads "OK\r\nA1B", which has the form of a good reply
    // with a shorter code, so the client has to notice the missing bytes and not judge by the
    // text.
    QJsonObject corta = doble::Respuesta(200, QStringLiteral("OK\r\nA1B2C3"));
    corta.insert(QStringLiteral("cortar"), 7);  // the length announced is never met
    // With this framing no length is announced and the end of the connection ends the body. The
    // text itself is complete here, so the reset is the one sign that the answer may have been
    // cut.
    QJsonObject reiniciada = doble::EnMarco(doble::Respuesta(200, QStringLiteral("OK\r\nA1B2C3")), QStringLiteral("cierre"));
    reiniciada.insert(QStringLiteral("tancar"), QStringLiteral("reinici"));
    QJsonObject redirigida = doble::Respuesta(302, QStringLiteral("<a href=\"/zeriva/altre\">aquí</a>"));
    // The Location is relative, and the expected error shows it resolved against the double's
    // address and port.
    redirigida.insert(QStringLiteral("cabeceras"), QJsonObject{{QStringLiteral("Location"), QStringLiteral("/zeriva/altre")}});
    struct Caso {
        QJsonObject respuesta;
        QString error;
    };
    const Caso casos[] = {
        {corta, cortada},
        {reiniciada, cortada},
        {redirigida, QStringLiteral("El servidor ha respost amb una redirecció cap a http://127.0.0.1:%1/zeriva/altre. No "
                                    "s'ha seguit: la petició no s'ha enviat a aquesta adreça. (302)")
                         .arg(agencia.puerto())},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QJsonDocument(c.respuesta).toJson(QJsonDocument::Compact).toStdString());
        agencia.responder(kObtener, c.respuesta);
        // The double's log grows through the loop, so the count is taken before each case. Exactly
        // one more afterwards rules out a silent retry, which could make the agency issue two
        // codes.
        const qsizetype antes = Peticiones(kObtener).size();
        EXPECT_EQ(ObtenerCodigo(form), 0);
        EXPECT_EQ(Error(), c.error);
        EXPECT_EQ(Peticiones(kObtener).size(), antes + 1);
        EXPECT_EQ(LeerCabecera(kNombre).codigo, QString());
        EXPECT_TRUE(form.llamadas.isEmpty()) << form.llamadas.join(',').toStdString();
    }
    EXPECT_EQ(Peticiones(QStringLiteral("/zeriva/altre")).size(), 0);
}

// An "OK" that carries no code is no code: nothing is written and no package could go under it.
TEST_F(EnvioDatos, AnOkWithoutCodeIsAnUnreadableAnswerAndAnEmptySolnifAnEmptyOrigin) {
    form.mapa.Edit(QStringLiteral("solnif"), QString());
    // The two replies cover both ways of having no code: no second line at all, and a second line
    // that is blank once trimmed.
    for (const QString& respuesta : {QStringLiteral("OK"), QStringLiteral("OK\r\n  \r\n")}) {
        SCOPED_TRACE(respuesta.toStdString());
        agencia.responder(kObtener, doble::Respuesta(200, respuesta));
        EXPECT_EQ(ObtenerCodigo(form), 0);
        EXPECT_EQ(Error(), QStringLiteral("La resposta del servidor no es pot llegir: diu \"OK\" sense cap codi OXALU."));
        EXPECT_TRUE(form.llamadas.isEmpty()) << form.llamadas.join(',').toStdString();
        const TCabecera c = LeerCabecera(kNombre);
        EXPECT_EQ(c.codigo, QString());
        EXPECT_EQ(c.estado, QString());
    }
    // An empty solnif is sent as an empty origin and not as nine zeros.
    EXPECT_TRUE(TDobleAgencia::cuerpo(Peticiones(kObtener).value(0)).endsWith("&origen="));
}

// A code with a control character inside is not the agency's code once stored (the data file
// cannot keep a NUL): refused as unreadable; the line breaks between its lines stay allowed.
TEST_F(EnvioDatos, ACodeWithAControlCharacterInsideIsNoCode) {
    // The escape case is written as two adjacent literals because \x takes all the hexadecimal
    // digits that follow it, and "B2C" would become part of the character. In each case the
    // control character stands between letters and digits, where trimming the ends cannot remove
    // it.
    for (const QString& codigo : {QStringLiteral("A1") + QChar(0) + QStringLiteral("B2C"),
                                  QStringLiteral("A1\x1b"
                                                 "B2C"),
                                  QStringLiteral("A1\tB2C")}) {
        SCOPED_TRACE(codigo.toStdString());
        agencia.responder(kObtener, doble::Respuesta(200, QStringLiteral("OK\r\n") + codigo));
        form.llamadas.clear();
        EXPECT_EQ(ObtenerCodigo(form), 0);
        EXPECT_EQ(Error(), QStringLiteral("La resposta del servidor no es pot llegir: diu \"OK\" amb un codi OXALU que conté "
                                          "caràcters de control."));
        EXPECT_TRUE(form.llamadas.isEmpty()) << form.llamadas.join(',').toStdString();
        EXPECT_EQ(LeerCabecera(kNombre).codigo, QString());
    }
}

TEST_F(EnvioDatos, ACodeThatCannotBeStoredIsNoSuccessAndTheErrorNamesTheFailure) {
    // An earlier failure's text must not survive into this request.
    agencia.responder(kObtener, doble::Respuesta(200, QStringLiteral("acceso")));
    // This refusal leaves a text in the last error, so the checks below can tell whether the next
    // failure replaced it.
    ASSERT_EQ(ObtenerCodigo(form), 0);
    agencia.responder(kObtener, doble::Respuesta(200, QStringLiteral("OK\r\n99")));
    int r = -1;
    {
        // Writes fail until the closing brace. The request itself succeeds and the storing of its
        // code does not, while the checks after the block read the file with the device working
        // again. The starting value -1 of r shows that the call returned a result.
        const EscrituraFallida discPle(QStringLiteral("disc ple"));
        r = ObtenerCodigo(form);
    }
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(Error().startsWith(QStringLiteral("No s'ha pogut completar l'operació: "))) << Error().toStdString();
    EXPECT_TRUE(Error().contains(QStringLiteral("disc ple"))) << Error().toStdString();
    EXPECT_EQ(LeerCabecera(kNombre).codigo, QString());
    // The form hears of a code after it has been stored, so a failed write leaves it without one,
    // in agreement with the file.
    EXPECT_TRUE(form.llamadas.isEmpty());

    // The same for a configuration that cannot be read: no request goes out.
    QFile::remove(carpeta.file(QStringLiteral("conf.bd")));
    // The count is taken here because the two requests above did reach the agency. The missing
    // configuration has to stop the third before it adds to them.
    const qsizetype antes = agencia.peticiones().size();
    EXPECT_EQ(ObtenerCodigo(form), 0);
    EXPECT_TRUE(Error().startsWith(QStringLiteral("No s'ha pogut completar l'operació: "))) << Error().toStdString();
    EXPECT_EQ(agencia.peticiones().size(), antes);
}

TEST_F(EnvioDatos, AFieldTheDocumentCannotBeBuiltFromStopsTheSendBeforeAnyRequest) {
    // The participant count has to be a whole number. The submission document is tried out before
    // a code is asked for, so a bad field does not use up a code, and the message names the field
    // by its label.
    form.mapa.Edit(QStringLiteral("dadgnemp"), QStringLiteral("tres"));
    EXPECT_EQ(ObtenerCodigo(form), 0);
    EXPECT_EQ(Error(), QStringLiteral("El camp \"Nombre d'empreses participants\" ha de contenir un nombre enter."));
    EXPECT_TRUE(agencia.peticiones().isEmpty());
}

TEST_F(EnvioDatos, TheSecureModeAndTheProxyComeFromTheConfigurationOfEachRequest) {
    struct Caso {
        QString modo;
        bool tls;
    };
    // The client has to accept the double's own certificate authority for the encrypted case. The
    // setting stays in force until it is emptied below, so later requests would keep trusting it
    // without that call.
    EstablecerCAsAdicionales(doble::TCertificados::Uno().cas());
    doble::TOpciones conTls;
    conTls.tls = doble::TCertificados::Uno().servidor();
    TDobleAgencia segura(conTls);
    // Encryption is on for the exact text "False" and off for "True", for lower-case "false" and
    // for an empty value. The setting therefore reads the opposite way from "secure", and its case
    // matters.
    for (const Caso& c : {Caso{QStringLiteral("False"), true}, Caso{QStringLiteral("True"), false},
                          Caso{QStringLiteral("false"), false}, Caso{QString(), false}}) {
        SCOPED_TRACE(c.modo.toStdString());
        TConf conf;
        conf.modo = c.modo;
        // The port follows the expected transport. A client that chose the wrong one would reach a
        // double speaking the other and get no code. The file is rewritten between requests with
        // no restart, so a configuration remembered from an earlier request would fail here.
        EscribirConf(c.tls ? segura.puerto() : agencia.puerto(), conf);
        // No reply is scripted, so the double answers with a code of its own.
        EXPECT_EQ(ObtenerCodigo(form), 1) << Error().toStdString();
        const QList<QJsonObject> p = (c.tls ? segura : agencia).peticiones();
        ASSERT_FALSE(p.isEmpty());
        // The last request is the one to look at, because the plain double serves three of the
        // four cases and keeps them all.
        EXPECT_EQ(p.last().value(QStringLiteral("tls")).toBool(), c.tls);
    }
    EstablecerCAsAdicionales({});

    // An active proxy without user: the request goes through it, without credentials.
    TDobleAgencia proxy;
    TConf conf;
    conf.proxyActivo = QStringLiteral("si");
    conf.proxyServidor = QStringLiteral("127.0.0.1");
    conf.proxyPuerto = proxy.puertoTexto();
    // The password is set without a user, to show that it stays out of the request. The missing
    // header is read back below as an empty text.
    conf.proxyPassword = QStringLiteral("no-s-envia");
    EscribirConf(agencia.puerto(), conf);
    EXPECT_EQ(ObtenerCodigo(form), 1) << Error().toStdString();
    ASSERT_EQ(proxy.peticiones().size(), 1);
    EXPECT_TRUE(proxy.peticiones()[0].value(QStringLiteral("proxy")).toBool());
    EXPECT_EQ(TDobleAgencia::cabecera(proxy.peticiones()[0], QStringLiteral("Proxy-Authorization")), QString());
}

TEST_F(EnvioDatos, TheAcceptedPackageCarriesTheCodeThePackageAndItsCheckValue) {
    // The package goes out under the code found in the data file, so a sending test writes one
    // first. The last argument leaves the status empty, as it is after a code request.
    EscribirSolicitud(kNombre, QStringLiteral("18000077"), QString());
    // The first line decides. The text after it does not change the outcome.
    agencia.responder(kProcesar, doble::Respuesta(200, QStringLiteral("DECATEGORIA\r\nrebuda")));
    MessageRecorder cajas;
    // The reply to the message box is set before the send, because EnviarSolicitud shows the box
    // itself and waits for an answer.
    cajas.answer(plat::MsgResult::Ok);
    EnviarSolicitud(form);

    const QList<QJsonObject> p = Peticiones(kProcesar);
    ASSERT_EQ(p.size(), 1);
    const QByteArray cuerpo = TDobleAgencia::cuerpo(p[0]);
    QStringList nombres;
    for (const auto& [n, v] : Campos(cuerpo)) nombres << n;
    // The comparison fixes the order of the fields as well as their names.
    EXPECT_EQ(nombres.join(','), QStringLiteral("proyecto,aplicacion,version,codTAVEK,xml,comprobacion"));
    EXPECT_EQ(Campo(cuerpo, QStringLiteral("codTAVEK")), QByteArray("18000077"));
    const QByteArray xml = Campo(cuerpo, QStringLiteral("xml"));
    // In a form body a plus sign stands for a blank, so the package uses a Base64 alphabet without
    // plus and slash. Ordinary Base64 would need further escaping to arrive unchanged, and the
    // reader has to use the matching decoder.
    EXPECT_EQ(xml.indexOf('+'), -1);
    EXPECT_EQ(xml.indexOf('/'), -1);
    const QByteArray bytes = DecodificarAlternativo(xml);
    EXPECT_EQ(bytes, form.paquete);
    EXPECT_EQ(Inflar(bytes), QByteArray("<qorvas>paquet de prova</qorvas>"));
    // The check value is taken over the compressed bytes, not over their encoded text, so the
    // field has to be decoded before the two can be compared.
    EXPECT_EQ(Campo(cuerpo, QStringLiteral("comprobacion")), MD5Agencia(bytes));

    // The attachments handed to the page set: the submission document, then the compressed empty text.
    ASSERT_EQ(form.anexos.size(), 2);
    EXPECT_EQ(form.anexos[0].first, QStringLiteral("xmltavek.xml"));
    // Attachments use standard Base64 over zlib data, unlike the package field, so each needs its
    // own decoder.
    const QByteArray documento = Inflar(QByteArray::fromBase64(form.anexos[0].second));
    EXPECT_TRUE(documento.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << documento.left(80).toStdString();
    EXPECT_TRUE(documento.contains("<titolproj>Projecte de prova</titolproj>")) << documento.left(400).toStdString();
    EXPECT_EQ(form.anexos[1].first, QStringLiteral("xmltavek2.xml"));
    EXPECT_EQ(form.anexos[1].second, ComprimirTextoBase64(QByteArray()));
    EXPECT_EQ(Inflar(QByteArray::fromBase64(form.anexos[1].second)), QByteArray());
    EXPECT_TRUE(form.xmlEnvioDuranteElPaquete);
    // The plain copy is there for the page set to be built and has to be gone once the send ends.
    EXPECT_FALSE(QFile::exists(plat::programFolder() + QLatin1String(kFicheroXMLEnvio)));

    // The wait window through the form being sent, closed before the exchange; then the code, the
    // lock, the status and the save.
    EXPECT_EQ(form.llamadas, (QStringList{QStringLiteral("IniciarEspera"), QStringLiteral("Paquete 18000077"),
                                          QStringLiteral("FinalizarEspera"), QStringLiteral("Barras 18000077"),
                                          QStringLiteral("Bloquear"), QStringLiteral("Guardar Presentada")}));
    // This status reached the file through the form's save, the last call in the list above.
    EXPECT_EQ(LeerCabecera(kNombre).estado, QStringLiteral("Presentada"));
    EXPECT_EQ(cajas.texts(), QStringList{QStringLiteral("Sol·licitud enviada amb èxit, ara pot imprimir la sol·licitud.")});
    EXPECT_EQ(cajas.shown().at(0).kind, plat::MsgKind::Information);
    EXPECT_EQ(Error(), QString());
}

// A real package is far longer than one upload chunk of the network layer (16 KB), and the
// connection window repaints its counts between the chunks.
TEST_F(EnvioDatos, APackageOfManyChunksArrivesWhole) {
    EscribirSolicitud(kNombre, QStringLiteral("18000077"), QString());
    QByteArray texto;
    // The text runs "0 7919 15838 " and so on up to 600000 characters. Changing digits compress
    // poorly, so the package still spans many chunks. A repeated word would shrink to less than
    // one chunk and test nothing.
    for (int i = 0; texto.size() < 600000; ++i) texto += QByteArray::number(i * 7919) + ' ';
    form.paquete = Zlib(texto);
    MessageRecorder cajas;
    cajas.answer(plat::MsgResult::Ok);
    EnviarSolicitud(form);
    ASSERT_EQ(Peticiones(kProcesar).size(), 1);
    const QByteArray cuerpo = TDobleAgencia::cuerpo(Peticiones(kProcesar)[0]);
    // Decoding and inflating back to the same text shows that no chunk was lost, doubled or moved.
    EXPECT_EQ(Inflar(DecodificarAlternativo(Campo(cuerpo, QStringLiteral("xml")))), texto);
    EXPECT_EQ(form.estado, QStringLiteral("Presentada"));
}

TEST_F(EnvioDatos, ARefusedPackageLocksNothingAndGivesItsText) {
    EscribirSolicitud(kNombre, QStringLiteral("18000077"), QString());
    struct Caso {
        QJsonObject respuesta;
        QString error;
    };
    // The texts differ from those of the code request even for the same word: "version" ends in
    // another wording here, so kVersionCodigo does not fit. The acceptance word in lower case is
    // an unknown reply and is quoted after the contact error. A 503 wins over a body that says the
    // package was accepted.
    const Caso casos[] = {
        {doble::Respuesta(200, QStringLiteral("version")),
         QStringLiteral("Vostè té instal·lada la versió 1.0 és necessari que es descarregui la darrera versió en ") +
             WebAgencia()},
        {doble::Respuesta(200, QStringLiteral("acceso")),
         QStringLiteral("Vostè no està autoritzat per a usar aquest servei. Vostè ha de posar-se en contacte amb "
                        "l'administrador, perquè li doni permís d'accés")},
        {doble::Respuesta(200, QStringLiteral("HASHROIN")),
         QStringLiteral("Error al comprovar les dades amb el servidor, hi ha hagut una fallada quan s'estaven enviant les "
                        "dades, per favor, torni a internar-lo més tard.")},
        {doble::Respuesta(200, QStringLiteral("decategoria")), kErrorContacto + QStringLiteral("decategoria")},
        {doble::Respuesta(200, QString()), kErrorContacto},
        {doble::Respuesta(503, QStringLiteral("DECATEGORIA")), QStringLiteral("Servici no disponible (503)")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QJsonDocument(c.respuesta).toJson(QJsonDocument::Compact).toStdString());
        agencia.responder(kProcesar, c.respuesta);
        form.llamadas.clear();
        EnviarSolicitud(form);
        EXPECT_EQ(Error(), c.error);
        EXPECT_EQ(form.estado, QString());
        EXPECT_EQ(form.llamadas.size(), 3) << form.llamadas.join(',').toStdString();  // wait, package, wait closed
        // The file keeps its code and an empty status, so the same application can be sent again.
        EXPECT_EQ(LeerCabecera(kNombre).estado, QString());
    }
}

TEST_F(EnvioDatos, AnAcceptedPackageThatCannotBeSavedSaysSo) {
    EscribirSolicitud(kNombre, QStringLiteral("18000077"), QString());
    // The double throws from the save, which comes after the agency has accepted. By then the
    // submission cannot be undone, so the client reports the exception's text in a message box and
    // leaves the form's status in place.
    form.fallarGuardar = true;
    MessageRecorder cajas;
    cajas.answer(plat::MsgResult::Ok);
    EnviarSolicitud(form);
    // The agency has it: the form stays locked under "Presentada" and the user is told of the file.
    EXPECT_EQ(form.estado, QStringLiteral("Presentada"));
    EXPECT_EQ(cajas.texts(), QStringList{QStringLiteral("La sol·licitud s'ha enviat, però no s'ha pogut desar: disc ple")});
    EXPECT_EQ(cajas.shown().at(0).kind, plat::MsgKind::Error);
}

TEST_F(EnvioDatos, APackageThatCannotBeBuiltSendsNothingAndClosesTheWaitWindow) {
    EscribirSolicitud(kNombre, QStringLiteral("18000077"), QString());
    form.fallarPaquete = true;
    EnviarSolicitud(form);
    EXPECT_TRUE(Peticiones(kProcesar).isEmpty());
    // The text thrown while building the package follows the general prefix, so the user sees the
    // cause.
    EXPECT_EQ(Error(), QStringLiteral("No s'ha pogut completar l'operació: sense plantilles"));
    // The wait window is closed on the way out of a failed build as well, and the plain copy is
    // removed.
    EXPECT_EQ(form.llamadas.last(), QStringLiteral("FinalizarEspera"));
    EXPECT_FALSE(QFile::exists(plat::programFolder() + QLatin1String(kFicheroXMLEnvio)));
}

TEST_F(EnvioDatos, TheCompanyDataAnswers) {
    struct Caso {
        QString cuerpo;
        bool documento;
        QString error;
    };
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><empreses><empresa><nif>B1</nif>"
        "<nom>Indústries</nom></empresa></empreses>");
    // A null result is the sign of failure, not the error text: the last two cases give null with
    // no text at all. "wserror:" counts at the start of the reply, where the marks and surrounding
    // blanks are removed to leave "El NIF no consta". In the middle of a broken document it is
    // just part of XML that does not parse.
    const Caso casos[] = {
        {xml, true, QString()},
        {QStringLiteral("version"), false, kVersionCodigo + WebAgencia()},
        {QStringLiteral("acceso"), false, QStringLiteral("Vosté no està autoritzat per a usar aquest servei.")},
        {QStringLiteral("wsacceso"), false, QStringLiteral("No s'ha pogut contactar amb el servei de càrrega de dades.")},
        {QStringLiteral("wserror:   El NIF no consta wserror:"), false, QStringLiteral("El NIF no consta")},
        {QStringLiteral("<empreses>wserror: mig"), false, QString()},
        {QStringLiteral("<empreses><empresa>"), false, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuerpo.toStdString());
        agencia.responder(kDatos, doble::Respuesta(200, c.cuerpo));
        const auto r = ConsultarEmpresa(QStringLiteral("B1"));
        EXPECT_EQ(bool(r), c.documento);
        if (r) {
            EXPECT_EQ(r->Get_Empresa().Get_Nom(), QStringLiteral("Indústries"));
        }
        EXPECT_EQ(Error(), c.error);
    }
    // The lookup sends the number as given, without the zero padding of the code request.
    EXPECT_EQ(TDobleAgencia::cuerpo(Peticiones(kDatos).value(0)),
              QByteArray("proyecto=TAVEK_2010&aplicacion=ZVK18&version=1.0&cif=B1"));
    agencia.responder(kDatos, doble::Respuesta(500));
    EXPECT_FALSE(ConsultarEmpresa(QStringLiteral("B1")));
    EXPECT_EQ(Error(), QStringLiteral("Error intern al servidor (500)"));
}

TEST_F(EnvioDatos, ALookupAskedWhileAnotherWaitsIsRefusedWithoutARequest) {
    QJsonObject lenta = doble::Respuesta(200, QStringLiteral("<empreses><empresa><nif>B1</nif></empresa></empreses>"));
    // The answer is held for 300 ms and the timer below fires after 50, so the second lookup
    // starts inside the event loop in which the first one waits. Both run on the same thread, one
    // nested in the other.
    lenta.insert(QStringLiteral("retener_ms"), 300);
    agencia.responder(kDatos, lenta);
    bool segundaNula = false;
    bool pedida = false;
    QTimer::singleShot(50, [&] {
        pedida = true;
        segundaNula = !ConsultarEmpresa(QStringLiteral("B2"));
    });
    const auto primera = ConsultarEmpresa(QStringLiteral("B1"));
    EXPECT_TRUE(primera);
    // This shows that the timer did fire during the first lookup. Without it, a failure of the
    // next check could also mean that the second call was not made.
    EXPECT_TRUE(pedida);
    EXPECT_TRUE(segundaNula);
    EXPECT_EQ(Peticiones(kDatos).size(), 1);
    // Once it is over, the next lookup runs.
    EXPECT_TRUE(ConsultarEmpresa(QStringLiteral("B1")));
}

TEST_F(EnvioDatos, TheSubmissionOfTheRunShowsTheConfirmationAndTheOfflineDialogWithTheLastError) {
    {
        TEnvioDatos envio;
        // Constructing the object makes it the one Envio() returns, for as long as it lives. The
        // check after the block shows that its end puts something of another type back in its
        // place.
        EXPECT_EQ(&Envio(), &envio);
        agencia.responder(kObtener, doble::Respuesta(200, QStringLiteral("acceso")));
        EXPECT_EQ(Envio().ObtenerCodigo(form), 0);
        EXPECT_EQ(Envio().UltimoErrorEnvio(), QStringLiteral("Vosté no està autoritzat per a usar aquest servei."));

        TModales& modal = modales;
        QString titulo;
        // The handler is queued before the call because ConfirmarEnvio does not return until its
        // dialog closes. The title is copied inside the handler, while the dialog still exists,
        // and triggering Aceptar is what makes the call return true.
        modal.then([&](QDialog* d) {
            titulo = d->windowTitle();
            auto* c = static_cast<TFConfirmacion*>(d);
            c->Aceptar->trigger();
        });
        EXPECT_TRUE(Envio().ConfirmarEnvio());
        EXPECT_EQ(titulo, QStringLiteral("Confirmació d'obtenció del codi OXALU."));

        QString texto;
        modal.then([&](QDialog* d) {
            texto = static_cast<TFPresentar*>(d)->ayuda->toPlainText();
            d->reject();
        });
        // The dialog takes its text from the last error, here the refusal received at the start of
        // this block. A request in between would change what it shows.
        Envio().MostrarErrorCodigo(form);
        EXPECT_TRUE(texto.contains(QStringLiteral("Vosté no està autoritzat per a usar aquest servei.")))
            << texto.toStdString();
        EXPECT_EQ(modal.otros, 2);
    }
    EXPECT_EQ(dynamic_cast<TEnvioDatos*>(&Envio()), nullptr);
}

// A package that went out whole but whose answer never came may be at the agency: the data file and
// the form keep its code, and the next send asks first, naming it.
TEST_F(EnvioDatos, APackageWithoutAnswerIsMarkedAndTheNextSendAsksFirst) {
    EscribirSolicitud(kNombre, QStringLiteral("18000077"), QString());
    QJsonObject tallada = doble::Respuesta(200, QStringLiteral("DECATEGORIA"));
    // The connection ends after "DE", the beginning of the acceptance word. A partial word counts
    // as no answer, neither accepted nor refused.
    tallada.insert(QStringLiteral("cortar"), 2);
    agencia.responder(kProcesar, tallada);
    EnviarSolicitud(form);
    // The cut connection gives the same text as in a code request, followed by a sentence that is
    // added because the package had gone out whole. It names the code the user needs when asking
    // the agency.
    EXPECT_EQ(Error(), QStringLiteral("Error transferint dades amb el servidor. La connexió s'ha tallat abans que arribés "
                                      "sencera la resposta de l'agència, i no se n'ha desat res. Comprove que la seva "
                                      "connexió a internet està habilitada. (0) El paquet es va enviar sencer, però no "
                                      "n'ha arribat la resposta: és possible que l'agència l'hagi rebut amb el codi OXALU "
                                      "18000077."));
    EXPECT_EQ(form.estado, QString());
    EXPECT_EQ(form.llamadas.last(), QStringLiteral("SinRespuesta 18000077"));
    EXPECT_EQ(PaquetesSinRespuesta(GetSolicitud(form.documento).Get_Cabecera()), QStringList{QStringLiteral("18000077")});
    {
        QDomDocument doc = LeerSolicitud(kNombre);
        EXPECT_EQ(PaquetesSinRespuesta(GetSolicitud(doc).Get_Cabecera()), QStringList{QStringLiteral("18000077")});
        // The marks are written with the file's hash brought up to date, so the changed header
        // still passes its check.
        EXPECT_TRUE(LeerCabecera(kNombre).hashCorrecto);
    }

    const QString pregunta = QStringLiteral(
        "Aquesta sol·licitud ja es va enviar a l'agència amb el codi OXALU 18000077, però la resposta no va arribar: és "
        "possible que l'agència l'hagi rebuda. Si la torna a enviar, es presentarà de nou amb un codi nou. Vol "
        "enviar-la igualment?");
    TEnvioDatos envio;
    {
        // No: nothing is sent and no offline-code dialog follows.
        MessageRecorder cajas;
        cajas.answer(plat::MsgResult::No);
        EXPECT_EQ(Envio().ObtenerCodigo(form), 0);
        EXPECT_EQ(cajas.texts(), QStringList{pregunta});
        EXPECT_EQ(cajas.shown().at(0).kind, plat::MsgKind::Warning);
        EXPECT_EQ(cajas.shown().at(0).buttons, plat::MsgButtons::YesNo);
        // Enter keeps the package from going out a second time.
        EXPECT_EQ(cajas.shown().at(0).defaultButton, plat::MsgResult::No);
        EXPECT_TRUE(Peticiones(kObtener).isEmpty());
        // Declining the question is the user's choice and not a failed request, so the call that
        // normally opens the offline dialog shows none.
        Envio().MostrarErrorCodigo(form);
        EXPECT_EQ(modales.otros, 0);
    }
    // Yes: a new code; a second package lost too joins the first.
    agencia.responder(kObtener, doble::Respuesta(200, QStringLiteral("OK\r\n18000078")));
    MessageRecorder cajas;
    cajas.answer(plat::MsgResult::Yes);
    EXPECT_EQ(Envio().ObtenerCodigo(form), 1);
    EXPECT_EQ(cajas.texts(), QStringList{pregunta});
    // The connection closes with no reply after the request has arrived, which also counts as sent
    // without answer. The package travelled under 18000078, the code just stored, so the list now
    // holds both codes in the order they were lost.
    agencia.responder(kProcesar, doble::Cerrar());
    EnviarSolicitud(form);
    EXPECT_EQ(form.llamadas.last(), QStringLiteral("SinRespuesta 18000077,18000078"));
    // Clearing drops the earlier texts, so the first one read below is the new question. With two
    // codes its wording changes to the plural.
    cajas.clear();
    cajas.answer(plat::MsgResult::Yes);
    agencia.responder(kObtener, doble::Respuesta(200, QStringLiteral("OK\r\n18000079")));
    EXPECT_EQ(Envio().ObtenerCodigo(form), 1);
    EXPECT_TRUE(cajas.texts().value(0).startsWith(
        QStringLiteral("Aquesta sol·licitud ja es va enviar a l'agència amb els codis OXALU 18000077, 18000078, però")))
        << cajas.texts().value(0).toStdString();

    // Accepted at last: the marks go.
    agencia.responder(kProcesar, doble::Respuesta(200, QStringLiteral("DECATEGORIA")));
    cajas.clear();
    cajas.answer(plat::MsgResult::Ok);
    form.llamadas.clear();
    EnviarSolicitud(form);
    EXPECT_EQ(form.estado, QStringLiteral("Presentada"));
    // The lookup matches whole entries, so it finds the call with an empty list and not the
    // earlier ones that carry codes.
    EXPECT_TRUE(form.llamadas.contains(QStringLiteral("SinRespuesta "))) << form.llamadas.join(',').toStdString();
    EXPECT_TRUE(PaquetesSinRespuesta(GetSolicitud(form.documento).Get_Cabecera()).isEmpty());
}

// While the package is at the agency the data file already carries its mark: a program killed then
// (its file as it stood before the answer) leaves the question for the next send. The answer,
// when it comes, takes the mark away again.
TEST_F(EnvioDatos, ThePackageIsMarkedInTheFileWhileItIsAtTheAgency) {
    EscribirSolicitud(kNombre, QStringLiteral("18000077"), QString());
    // The reply is a definite refusal, so the mark has to go while the status stays empty. Holding
    // it for 600 ms gives the watcher time to read the file in between.
    QJsonObject tarda = doble::Respuesta(200, QStringLiteral("HASHROIN"));
    tarda.insert(QStringLiteral("retener_ms"), 600);
    agencia.responder(kProcesar, tarda);
    const QString ruta = RutaFicheroSolicitud(kNombre);
    QByteArray mientras;  // the data file once the double holds the package
    QTimer vigia;
    // The timer runs inside the event loop of the send. It waits until the double has recorded the
    // package and then copies the file once; the test for an empty copy stops later ticks from
    // replacing it with the file as it is after the answer.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (mientras.isEmpty() && !Peticiones(kProcesar).isEmpty()) {
            QFile f(ruta);
            if (f.open(QIODevice::ReadOnly)) mientras = f.readAll();
        }
    });
    vigia.start(5);
    EnviarSolicitud(form);
    vigia.stop();
    // The test stops here without a copy, because the step below would otherwise write an empty
    // data file.
    ASSERT_FALSE(mientras.isEmpty());
    EXPECT_TRUE(PaquetesSinRespuesta(GetSolicitud(LeerSolicitud(kNombre)).Get_Cabecera()).isEmpty());
    // The mark was set and removed in the file alone. The form is told when an answer is really
    // missing, or when marks left from an earlier send are cleared.
    EXPECT_FALSE(form.llamadas.join(',').contains(QStringLiteral("SinRespuesta"))) << form.llamadas.join(',').toStdString();

    // The program killed while the package was out: its file as it stood then.
    {
        // The block closes the file, so its bytes are on disk before they are read again.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(mientras);
    }
    EXPECT_EQ(PaquetesSinRespuesta(GetSolicitud(LeerSolicitud(kNombre)).Get_Cabecera()),
              QStringList{QStringLiteral("18000077")});
    EXPECT_TRUE(LeerCabecera(kNombre).hashCorrecto);
    MessageRecorder cajas;
    cajas.answer(plat::MsgResult::No);
    // The form's document carries no mark here, so the question can come just from the restored
    // file.
    EXPECT_EQ(ObtenerCodigo(form), 0);
    EXPECT_EQ(cajas.texts(),
              QStringList{QStringLiteral(
                  "Aquesta sol·licitud ja es va enviar a l'agència amb el codi OXALU 18000077, però la resposta no va "
                  "arribar: és possible que l'agència l'hagi rebuda. Si la torna a enviar, es presentarà de nou amb "
                  "un codi nou. Vol enviar-la igualment?")});
    EXPECT_TRUE(Peticiones(kObtener).isEmpty());
}

TEST_F(EnvioDatos, OnlyAPackageThatWentOutIsMarked) {
    EscribirSolicitud(kNombre, QStringLiteral("18000077"), QString());
    // A definite answer, and a connection that never came up.
    agencia.responder(kProcesar, doble::Respuesta(200, QStringLiteral("HASHROIN")));
    EnviarSolicitud(form);
    quint16 libre;
    {
        // A double is started to obtain a port and destroyed at the end of the block. Nothing
        // listens there any more, so the connection is refused before a byte of the package
        // leaves.
        TDobleAgencia cerrada;
        libre = cerrada.puerto();
    }
    EscribirConf(libre);
    EnviarSolicitud(form);
    // The text ends without the sentence about a package sent whole, since nothing was sent.
    EXPECT_EQ(Error(), QStringLiteral("Error transferint dades amb el servidor. Comprove que la seva connexió a internet "
                                      "està habilitada.  (0)"));
    EXPECT_FALSE(form.llamadas.join(',').contains(QStringLiteral("SinRespuesta"))) << form.llamadas.join(',').toStdString();
    QDomDocument doc = LeerSolicitud(kNombre);
    EXPECT_TRUE(PaquetesSinRespuesta(GetSolicitud(doc).Get_Cabecera()).isEmpty());
}

// A reply of junk reaches the offline-code dialog as a short, printable excerpt; one past the size
// limit is not read at all.
TEST_F(EnvioDatos, ALongOrOversizedReplyGivesAShortError) {
    // The reply opens with control characters and grows past a million characters, so both the
    // cleaning and the shortening have something to do.
    QString basura = QStringLiteral("<html>\x01\x1b[31m");
    while (basura.size() < 1000000) basura += QStringLiteral("brossa\t\x07 ");
    agencia.responder(kObtener, doble::Respuesta(200, basura));
    EXPECT_EQ(ObtenerCodigo(form), 0);
    const QString prefijo = QStringLiteral("S'ha produït el següent error:.");
    ASSERT_TRUE(Error().startsWith(prefijo));
    const QString extracto = Error().mid(prefijo.size());
    // The excerpt is cut at the limit and the one extra character is the ellipsis.
    EXPECT_EQ(extracto.size(), kExtractoRespuesta + 1);
    // Each control character becomes one blank and printable characters stay. The two before
    // "[31m" give two blanks, and the tab, the bell and the blank after "brossa" give three.
    EXPECT_TRUE(extracto.startsWith(QStringLiteral("<html>  [31mbrossa   brossa"))) << extracto.toStdString();
    EXPECT_TRUE(extracto.endsWith(QChar(0x2026)));

    TEnvioDatos envio;
    QString mostrado;
    modales.then([&](QDialog* d) {
        mostrado = static_cast<TFPresentar*>(d)->ayuda->toPlainText();
        d->reject();
    });
    Envio().MostrarErrorCodigo(form);
    EXPECT_TRUE(mostrado.contains(extracto)) << mostrado.left(200).toStdString();
    // The bound covers the whole dialog text, its own wording included, for a reply of a million
    // characters.
    EXPECT_LT(mostrado.size(), 2000);

    QJsonObject enorme = doble::Respuesta(200, QStringLiteral("<empreses>"));
    // At 20 MB the body is well past the 8 MB limit. It is framed by the end of the connection and
    // announces no length, so the client has to count what arrives and stop by itself.
    enorme.insert(QStringLiteral("tamano"), 20.0 * 1024 * 1024);
    enorme.insert(QStringLiteral("marco"), QStringLiteral("cierre"));
    agencia.responder(kDatos, enorme);
    EXPECT_FALSE(ConsultarEmpresa(QStringLiteral("B1")));
    EXPECT_EQ(Error(), QStringLiteral("La resposta del servidor passa dels 8 MB que pot tenir; no s'ha llegit. (0)"));
}

// What "make agencia" runs: the double points the program folder's conf.bd at itself, keeps the
// paths and the rest of the configuration, and answers the program there.
TEST_F(EnvioDatos, TheDoubleAimsTheProgramFoldersConfigurationAtItself) {
    TConf conf;
    conf.modo = QStringLiteral("False");
    conf.servidor = QStringLiteral("agencia.example");
    conf.proxyActivo = QStringLiteral("no");
    conf.proxyServidor = QStringLiteral("proxy.local");
    // Port 1 and the server name are there to be replaced. The proxy is inactive but has a server
    // name, which shows that untouched settings survive.
    EscribirConf(1, conf);
    {
        QDomDocument doc = LeerConfiguracion();
        const TXMLServletType s = GetIni(doc).Get_Servlet();
        // A path unlike the usual one shows that the double keeps the configured paths and does
        // not write its own.
        s.Set_Obtener(QStringLiteral("/altre/obtener"));
        GuardarConfiguracion(doc);
    }
    // Given a folder, the double rewrites the configuration there as it is constructed. The file
    // is read again afterwards because a document loaded earlier would still show the old values.
    TDobleAgencia propia({}, carpeta.path());
    QDomDocument doc = LeerConfiguracion();
    const TXMLIniType ini = GetIni(doc);
    EXPECT_EQ(ini.Get_Servlet().Get_Servidor(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(ini.Get_Servlet().Get_Puerto(), propia.puertoTexto());
    // The mode changes from "False" to "True" because this double speaks plain HTTP. Left as it
    // was, the program would try an encrypted connection.
    EXPECT_EQ(ini.Get_Servlet().Get_Modo(), QStringLiteral("True"));
    EXPECT_EQ(ini.Get_Servlet().Get_Obtener(), QStringLiteral("/altre/obtener"));
    EXPECT_EQ(ini.Get_Servlet().Get_Procesar(), kProcesar);
    EXPECT_EQ(ini.Get_Proxy().Get_Server(), QStringLiteral("proxy.local"));

    EXPECT_EQ(ObtenerCodigo(form), 1) << Error().toStdString();
    const QList<QJsonObject> p = propia.peticiones();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].value(QStringLiteral("destino")).toString(), QStringLiteral("/altre/obtener"));
    // No reply was scripted, so this is the double's own code, which shows that it also answers on
    // the changed path.
    EXPECT_EQ(LeerCabecera(kNombre).codigo, QStringLiteral("18000001"));
}
