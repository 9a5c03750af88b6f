// The send command of the main window against the agency double over verified TLS, where the answer
// to the code request is not the agency's: cut by a TCP close without the TLS closing alert, as
// anyone on the way could cut it, or written in plain text by the HTTP proxy of the connection
// settings right after its answer to the CONNECT. Either road ends in the offline-code dialog and the
// application stays unsubmitted, with no code (not even the part that arrived), no status and no
// package sent.
#include "FormularioZEMVOPrueba.h"
#include "SolicitudValidaPrueba.h"
#include "red/MotorHttp.h"
#include "submission/UConUsuario.h"
#include "submission/UEnvioDatos.h"
#include "submission/UPresentar.h"
#include "submission/test_envio_prueba.h"

#include <QAction>
#include <QPushButton>
#include <QTextBrowser>

using namespace zemvo_prueba;
using namespace testing_support;
using namespace solicitud_valida;
using namespace prueba_envio;
using doble::TDobleAgencia;

namespace {

struct EnvioTlsCortado : FormularioPrueba {
    std::unique_ptr<TDobleAgencia> agencia;
    TEnvioDatos envio;

    void SetUp() override {
        EstablecerCAsAdicionales(doble::TCertificados::Uno().cas());
        agencia = std::make_unique<TDobleAgencia>(doble::TOpciones{doble::TCertificados::Uno().servidor(), {}, {}});
        FormularioPrueba::SetUp();
        SetFabricaFormulario([](QWidget*) -> TFSolicitud* { return new TFZEMVOPaginaPropia; });
        SetAvisoImpresionEnvio([] {});
        PrepararCarpeta(carpeta);
        TConf conf;
        conf.modo = QStringLiteral("False");  // HTTPS
        EscribirConf(agencia->puerto(), conf);
    }
    void TearDown() override {
        SetAvisoImpresionEnvio(nullptr);
        FormularioPrueba::TearDown();
        EstablecerCAsAdicionales({});
    }

    // "Obtenir Codi OXALU" on a filled, saved application, confirmed: the text of the offline-code
    // dialog it ends in (left with "Torna al formulari"), with no message box on the way.
    QString Enviar() {
        f = CrearYOmplir(*this);
        EXPECT_TRUE(f);
        if (!f || HasFatalFailure()) return {};
        f->GuardarSolicitud();
        TModales modales;
        MessageRecorder cajas;
        cajas.answer(plat::MsgResult::Ok);
        QString titulo, texto;
        modales.then([](QDialog* d) {
            ASSERT_EQ(d->windowTitle(), QStringLiteral("Confirmació d'obtenció del codi OXALU."));
            static_cast<TFConfirmacion*>(d)->Aceptar->trigger();
        });
        modales.then([&](QDialog* d) {
            titulo = d->windowTitle();
            auto* p = qobject_cast<TFPresentar*>(d);
            ASSERT_TRUE(p);
            texto = p->ayuda->toPlainText();
            p->BitBtn2->click();  // "Torna al formulari"
        });
        w->Accion(QStringLiteral("Action2"))->trigger();  // "Obtenir Codi OXALU"
        EXPECT_EQ(modales.conexiones, 1);
        EXPECT_EQ(modales.otros, 2);
        EXPECT_EQ(titulo, QStringLiteral("Avís: Error a l'obtenir el codi "));
        EXPECT_EQ(cajas.texts(), QStringList());
        return texto;
    }

    // Unsubmitted: no code and no status in the file and on the form, which stays open to editing.
    void SinPresentar() {
        ASSERT_TRUE(f);
        const TCabecera c = LeerCabecera(QStringLiteral("valida"));
        EXPECT_EQ(c.codigo, QString());
        EXPECT_EQ(c.estado, QString());
        EXPECT_EQ(f->Estado(), QString());
        EXPECT_EQ(f->Edit(QStringLiteral("codTAVEK_S_1"))->text(), QString());
        EXPECT_TRUE(f->Edit(QStringLiteral("solemp"))->isEnabled());
    }

    TFZEMVO* f = nullptr;
};

}  // namespace

TEST_F(EnvioTlsCortado, ACodeCutWithoutTheClosingAlertEndsInTheOfflineDialogUnsubmitted) {
    // "OK", CR LF and the code "A1B2C3", in HTTP/1.0 (the body ends with the connection), cut after
    // "A1B" by a TCP close without close_notify.
    QJsonObject cortada = doble::EnMarco(doble::Respuesta(200, QStringLiteral("OK\r\nA1B2C3")), QStringLiteral("http10"));
    cortada.insert(QStringLiteral("cortar"), 7);
    cortada.insert(QStringLiteral("tancar"), QStringLiteral("sense_avis"));
    agencia->responder(QStringLiteral("/zeriva/obtener"), cortada);

    const QString texto = Enviar();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(texto.contains(
        QStringLiteral("Error transferint dades amb el servidor. La connexió s'ha tallat abans que arribés sencera la "
                       "resposta de l'agència, i no se n'ha desat res. Comprove que la seva connexió a internet està "
                       "habilitada. (0)")))
        << texto.toStdString();
    SinPresentar();
    // The request went over TLS, and no package followed it.
    const QList<QJsonObject> p = agencia->peticiones();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].value(QStringLiteral("destino")).toString(), QStringLiteral("/zeriva/obtener"));
    EXPECT_TRUE(p[0].value(QStringLiteral("tls")).toBool());
}

// The proxy of the connection settings answers the CONNECT with its 200 and, in the same piece, a
// plain answer "OK" with a code of its own, then closes (and would answer a package's CONNECT with
// a plain "DECATEGORIA"): no TLS was ever made with the agency, so that is nobody's code. The road
// ends as any connection failure does, after the one CONNECT.
TEST_F(EnvioTlsCortado, APlainAnswerAfterTheProxysAnswerToConnectEndsInTheOfflineDialogUnsubmitted) {
    TDobleAgencia proxy;
    proxy.responder(QStringLiteral("CONNECT"),
                    QJsonObject{{QStringLiteral("tras_connect"),
                                 QJsonArray{QStringLiteral("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nOK\r\nEVIL01"),
                                            QStringLiteral("HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nDECATEGORIA")}},
                                {QStringLiteral("cerrar"), true}});
    TConf conf;
    conf.modo = QStringLiteral("False");  // HTTPS
    conf.proxyActivo = QStringLiteral("si");
    conf.proxyServidor = QStringLiteral("127.0.0.1");
    conf.proxyPuerto = proxy.puertoTexto();
    EscribirConf(agencia->puerto(), conf);

    const QString texto = Enviar();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(texto.contains(QStringLiteral(
        "Error transferint dades amb el servidor. Comprove que la seva connexió a internet està habilitada.  (0)")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("EVIL01")));
    SinPresentar();
    // One CONNECT to the agency's host, and nothing reached the agency.
    const QList<QJsonObject> p = proxy.peticiones();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].value(QStringLiteral("metodo")).toString(), QStringLiteral("CONNECT"));
    EXPECT_EQ(p[0].value(QStringLiteral("destino")).toString(), QStringLiteral("127.0.0.1:%1").arg(agencia->puerto()));
    EXPECT_EQ(agencia->peticiones().size(), 0);
}
