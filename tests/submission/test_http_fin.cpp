// When an answer is whole: a body that ends with the connection ends only with an orderly close (not
// a reset, and over TLS not without the closing alert); interim answers are bounded like the
// headers; and the proxy's credentials go out as the same bytes on a plain request and on a tunnel.
#include "red/LectorRespuesta.h"
#include "red/MotorHttp.h"
#include "submission/UThttpRTC.h"
#include "submission/test_http_doble.h"

#include <gtest/gtest.h>

using doble::TDobleAgencia;

namespace {

const QString kHost = QStringLiteral("127.0.0.1");
const QString kSinConexion = QStringLiteral("No se ha podido conectar con el servidor.");

struct TFin {
    bool ok;
    QString codigo, texto;
    QByteArray cuerpo;
};

TFin Post(ThttpRTC& h, quint16 puerto, const QString& ruta) {
    const QStringList campos{QStringLiteral("origen=B1")};
    const QByteArray* r = nullptr;
    const bool ok = h.Post(kHost, QString::number(puerto), r, &campos, ruta);
    return {ok, h.FCodigo(), h.FTexto(), r ? *r : QByteArray()};
}

// An answer in a framing, ended as `tancar` says ("": in order, with the TLS alert).
QJsonObject Acabada(const QString& marco, const QString& tancar) {
    QJsonObject r = doble::EnMarco(doble::Respuesta(200, QStringLiteral("OK\r\nA1B2C3")), marco);
    if (!tancar.isEmpty()) r.insert(QStringLiteral("tancar"), tancar);
    return r;
}

class HttpFinTls : public ::testing::Test {
protected:
    void SetUp() override { EstablecerCAsAdicionales(doble::TCertificados::Uno().cas()); }
    void TearDown() override { EstablecerCAsAdicionales({}); }
};

}  // namespace

// Over TLS a TCP close can come from anyone on the way: a body that ends with the connection is
// whole only after the server's closing alert; a length or a last chunk needs none.
TEST_F(HttpFinTls, ABodyEndedByTheCloseIsWholeOnlyAfterTheClosingAlert) {
    TDobleAgencia agencia({doble::TCertificados::Uno().servidor(), {}, {}});
    struct Caso {
        const char* marco;
        const char* tancar;
        bool ok;
    };
    for (const Caso& c :
         {Caso{"http10", "sense_avis", false}, Caso{"cierre", "sense_avis", false}, Caso{"http10", "", true},
          Caso{"cierre", "", true}, Caso{"longitud", "sense_avis", true}, Caso{"troceado", "sense_avis", true}}) {
        SCOPED_TRACE(std::string(c.marco) + " " + c.tancar);
        agencia.responder(QStringLiteral("/s"), Acabada(QString::fromLatin1(c.marco), QString::fromLatin1(c.tancar)));
        ThttpRTC h;
        h.AsignarSSL(true);
        const TFin r = Post(h, agencia.puerto(), QStringLiteral("/s"));
        EXPECT_EQ(r.ok, c.ok) << r.codigo.toStdString();
        if (c.ok) {
            EXPECT_EQ(r.cuerpo, QByteArray("OK\r\nA1B2C3"));
        } else {
            EXPECT_EQ(r.codigo, QStringLiteral("0"));
            EXPECT_EQ(r.texto, kSinConexion);
            EXPECT_TRUE(r.cuerpo.isEmpty());
        }
    }
    // The code cut short, as someone on the way would cut it: never an answer.
    QJsonObject cortada = Acabada(QStringLiteral("http10"), QStringLiteral("sense_avis"));
    cortada.insert(QStringLiteral("cortar"), 7);
    agencia.responder(QStringLiteral("/s"), cortada);
    ThttpRTC h;
    h.AsignarSSL(true);
    const TFin r = Post(h, agencia.puerto(), QStringLiteral("/s"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.codigo, QStringLiteral("0"));
}

// A reset is no end of the body, on plain HTTP too; the checker reports it as the reset it is.
TEST(HttpFin, AResetAfterABodyWithoutLengthIsAFailure) {
    TDobleAgencia agencia;
    for (const char* marco : {"http10", "cierre"}) {
        SCOPED_TRACE(marco);
        agencia.responder(QStringLiteral("/p"), Acabada(QString::fromLatin1(marco), QStringLiteral("reinici")));
        ThttpRTC h;
        const TFin r = Post(h, agencia.puerto(), QStringLiteral("/p"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.codigo, QStringLiteral("0"));
        EXPECT_EQ(r.texto, kSinConexion);
        ThttpRTC v(TRevisionHttp::Verificador);
        EXPECT_FALSE(Post(v, agencia.puerto(), QStringLiteral("/p")).ok);
        EXPECT_EQ(v.FCodigo(), QStringLiteral("10054"));
        // The same body ended in order is whole.
        agencia.responder(QStringLiteral("/p"), Acabada(QString::fromLatin1(marco), {}));
        ThttpRTC b;
        EXPECT_EQ(Post(b, agencia.puerto(), QStringLiteral("/p")).cuerpo, QByteArray("OK\r\nA1B2C3"));
    }
    // A body of announced length is whole before the reset comes.
    agencia.responder(QStringLiteral("/p"), Acabada(QStringLiteral("longitud"), QStringLiteral("reinici")));
    ThttpRTC h;
    EXPECT_TRUE(Post(h, agencia.puerto(), QStringLiteral("/p")).ok);
}

// Interim answers share the headers' bytes and are few: an endless run of them is refused as soon
// as it passes either bound, not read on until the deadline.
TEST(HttpFin, InterimAnswersAreBoundedByCountAndBytes) {
    using red::TLectorRespuesta;
    using E = TLectorRespuesta::TEstado;
    const QByteArray final = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK";
    const QByteArray interina = "HTTP/1.1 100 Continue\r\n\r\n";
    const QByteArray larga =
        "HTTP/1.1 100 Continue\r\nX: " + QByteArray(TLectorRespuesta::kLimiteCabecera / 4, 'a') + "\r\n\r\n";
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        E estado;
    };
    const Caso casos[] = {
        {"two interim answers", interina.repeated(2) + final, E::Completa},
        {"as many as allowed", interina.repeated(TLectorRespuesta::kMaxInterinas) + final, E::Completa},
        {"one too many", interina.repeated(TLectorRespuesta::kMaxInterinas + 1) + final, E::Invalida},
        {"few, but past the headers' bytes together", larga.repeated(5) + final, E::Invalida},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TLectorRespuesta l(1000);
        l.Leer(c.bytes);
        EXPECT_EQ(l.Estado(), c.estado);
        if (c.estado == E::Completa) {
            EXPECT_EQ(l.Cuerpo(), QByteArray("OK"));
        }
    }
}

// RFC 7617: user and password as UTF-8, the same bytes on a plain request through the proxy and on
// the CONNECT of a tunnel, sent at once so that no challenge is needed on either road.
TEST_F(HttpFinTls, ProxyCredentialsWithAccentsAreTheSameUtf8OnBothRoads) {
    const QString usuario = QStringLiteral("uè");
    const QString clau = QStringLiteral("clau·ñ");
    const QString esperada = QStringLiteral("Basic ") + QString::fromLatin1((usuario + ':' + clau).toUtf8().toBase64());
    TDobleAgencia proxy({QString(), usuario, clau});
    TDobleAgencia plana;
    TDobleAgencia segura({doble::TCertificados::Uno().servidor(), {}, {}});
    for (TDobleAgencia* a : {&plana, &segura}) a->responder(QStringLiteral("/s"), doble::Respuesta(200, QStringLiteral("OK")));
    for (TDobleAgencia* destino : {&plana, &segura}) {
        const bool tls = destino == &segura;
        SCOPED_TRACE(tls ? "tunnel" : "plain");
        const qsizetype antes = proxy.peticiones().size();
        ThttpRTC h;
        h.AsignarSSL(tls);
        h.AsignarProxy(QStringLiteral("http://127.0.0.1:") + proxy.puertoTexto(), usuario, clau);
        const TFin r = Post(h, destino->puerto(), QStringLiteral("/s"));
        EXPECT_TRUE(r.ok) << r.codigo.toStdString();
        EXPECT_EQ(r.cuerpo, QByteArray("OK"));
        const QList<QJsonObject> ps = proxy.peticiones().mid(antes);
        ASSERT_EQ(ps.size(), 1);
        EXPECT_EQ(ps[0].value("metodo").toString(), tls ? QStringLiteral("CONNECT") : QStringLiteral("POST"));
        EXPECT_EQ(TDobleAgencia::cabecera(ps[0], QStringLiteral("Proxy-Authorization")), esperada);
        EXPECT_EQ(destino->peticiones().size(), 1);
    }
    // A wrong password is the proxy's refusal on the tunnel as well, and nothing reaches the server.
    ThttpRTC mal(TRevisionHttp::Verificador);
    mal.AsignarSSL(true);
    mal.AsignarProxy(QStringLiteral("http://127.0.0.1:") + proxy.puertoTexto(), usuario, QStringLiteral("clau"));
    EXPECT_FALSE(Post(mal, segura.puerto(), QStringLiteral("/s")).ok);
    EXPECT_EQ(mal.FCodigo(), QStringLiteral("407"));
    EXPECT_EQ(segura.peticiones().size(), 1);
}
