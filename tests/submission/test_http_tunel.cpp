// The TLS road through a proxy's tunnel, and a TLS road whose other end speaks plain text: an answer
// comes only out of the encrypted connection with the server, so bytes the proxy (or anyone on the
// plain hop to it) writes past its answer to the CONNECT, and plain text where TLS was asked, end
// the exchange at once as a connection failure; interim answers before the proxy's are passed over.
#include "red/LectorRespuesta.h"
#include "red/MotorHttp.h"
#include "submission/UThttpRTC.h"
#include "submission/test_http_doble.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using doble::TDobleAgencia;

namespace {

const QString kHost = QStringLiteral("127.0.0.1");
const QString kSinConexion = QStringLiteral("No se ha podido conectar con el servidor.");
// A whole plain answer with a code of nobody's agency.
const QByteArray kAnswerPlana = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nOK\r\nEVIL01";

struct TFin {
    bool ok;
    QString codigo, texto;
    bool hayCuerpo;
    QByteArray cuerpo;
    qint64 ms;
};

TFin Post(ThttpRTC& h, quint16 puerto) {
    const QStringList campos{QStringLiteral("origen=B1")};
    const QByteArray* r = nullptr;
    QElapsedTimer reloj;
    reloj.start();
    const bool ok = h.Post(kHost, QString::number(puerto), r, &campos, QStringLiteral("/zeriva/obtener"));
    return {ok, h.FCodigo(), h.FTexto(), r != nullptr, r ? *r : QByteArray(), reloj.elapsed()};
}

ThttpRTC* PorProxy(ThttpRTC& h, const TDobleAgencia& proxy) {
    h.AsignarSSL(true);
    h.AsignarProxy(QStringLiteral("http://127.0.0.1:") + proxy.puertoTexto(), QString(), QString());
    return &h;
}

// A server that writes a plain answer as soon as a connection comes, before it reads anything,
// then closes it or leaves it open.
class TServidorPlano {
public:
    explicit TServidorPlano(bool cerrar) {
        servidor_.listen(QHostAddress::LocalHost);
        QObject::connect(&servidor_, &QTcpServer::newConnection, [this, cerrar] {
            while (QTcpSocket* s = servidor_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QTcpSocket::readyRead, s, [s] { s->readAll(); });
                s->write(kAnswerPlana);
                if (cerrar) s->disconnectFromHost();
            }
        });
    }
    quint16 puerto() const { return servidor_.serverPort(); }

private:
    QTcpServer servidor_;
};

void EsFalloDeConexion(const TFin& r) {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.codigo, QStringLiteral("0"));
    EXPECT_EQ(r.texto, kSinConexion);
    EXPECT_FALSE(r.hayCuerpo) << r.cuerpo.toStdString();
    // At once, not at the end of a time-out.
    EXPECT_LT(r.ms, 5000);
}

class HttpTunel : public ::testing::Test {
protected:
    void SetUp() override { EstablecerCAsAdicionales(doble::TCertificados::Uno().cas()); }
    void TearDown() override { EstablecerCAsAdicionales({}); }
};

}  // namespace

// A proxy that writes a plain answer in the same piece as its 200 to the CONNECT, then closes or
// goes on tunnelling to the real server: the plain bytes are nobody's answer, no request reaches
// the server, and the exchange fails as any connection failure does.
TEST_F(HttpTunel, BytesAfterTheProxysAnswerToConnectAreAFailureOfTheProxy) {
    TDobleAgencia agencia({doble::TCertificados::Uno().servidor(), {}, {}});
    agencia.responder(QStringLiteral("/zeriva/obtener"), doble::Respuesta(200, QStringLiteral("OK\r\nA1B2C3")));
    for (const bool cerrar : {true, false}) {
        SCOPED_TRACE(cerrar ? "closed" : "kept open, tunnelling");
        TDobleAgencia proxy;
        proxy.responder(QStringLiteral("CONNECT"),
                        QJsonObject{{QStringLiteral("tras_connect"), QString::fromLatin1(kAnswerPlana)},
                                    {QStringLiteral("cerrar"), cerrar}});
        ThttpRTC h;
        EsFalloDeConexion(Post(*PorProxy(h, proxy), agencia.puerto()));
        ASSERT_EQ(proxy.peticiones().size(), 1);
        EXPECT_EQ(proxy.peticiones()[0].value(QStringLiteral("metodo")).toString(), QStringLiteral("CONNECT"));
        EXPECT_EQ(agencia.peticiones().size(), 0);
    }
}

// A server that speaks plain text where TLS was asked, reached directly or through a tunnel, closing
// after its answer or keeping the connection open: never an answer.
TEST_F(HttpTunel, APlainSpeakingServerOnATlsRoadIsNoAnswer) {
    TDobleAgencia proxy;
    for (const bool cerrar : {true, false}) {
        TServidorPlano plano(cerrar);
        for (const bool tunel : {false, true}) {
            SCOPED_TRACE(std::string(cerrar ? "closed" : "kept open") + (tunel ? ", through the tunnel" : ", direct"));
            ThttpRTC h;
            h.AsignarSSL(true);
            if (tunel) PorProxy(h, proxy);
            EsFalloDeConexion(Post(h, plano.puerto()));
        }
    }
}

// Interim answers of the proxy before its 200 are passed over, as many as an answer may come after;
// a flood of them ends the exchange at once.
TEST_F(HttpTunel, InterimAnswersBeforeTheProxysAnswerArePassedOver) {
    TDobleAgencia agencia({doble::TCertificados::Uno().servidor(), {}, {}});
    agencia.responder(QStringLiteral("/zeriva/obtener"), doble::Respuesta(200, QStringLiteral("OK\r\nA1B2C3")));
    TDobleAgencia proxy;
    for (const int n : {1, red::TLectorRespuesta::kMaxInterinas}) {
        SCOPED_TRACE(n);
        proxy.responder(QStringLiteral("CONNECT"), QJsonObject{{QStringLiteral("interinas"), n}});
        ThttpRTC h;
        const TFin r = Post(*PorProxy(h, proxy), agencia.puerto());
        EXPECT_TRUE(r.ok) << r.codigo.toStdString() << " " << r.texto.toStdString();
        EXPECT_EQ(r.cuerpo, QByteArray("OK\r\nA1B2C3"));
    }
    EXPECT_EQ(agencia.peticiones().size(), 2);
    proxy.responder(QStringLiteral("CONNECT"),
                    QJsonObject{{QStringLiteral("interinas"), red::TLectorRespuesta::kMaxInterinas + 1}});
    ThttpRTC h(TRevisionHttp::Verificador);
    const TFin r = Post(*PorProxy(h, proxy), agencia.puerto());
    EXPECT_FALSE(r.ok);
    EXPECT_LT(r.ms, 5000);
    EXPECT_EQ(agencia.peticiones().size(), 2);
}
