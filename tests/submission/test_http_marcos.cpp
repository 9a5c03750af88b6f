// The engine's reading of an answer's framing, against a server of the test that writes exact
// bytes: framings that contradict each other, connections cut anywhere in a chunked body, bodies
// past the limit in every framing, and the same cuts against the agency double exchange after
// exchange.
#include "red/LectorRespuesta.h"
#include "submission/UThttpRTC.h"
#include "submission/test_http_doble.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <functional>

namespace {

const QString kHost = QStringLiteral("127.0.0.1");
const QString kSinConexion = QStringLiteral("No se ha podido conectar con el servidor.");
const QString kLimite = QStringLiteral("La respuesta del servidor supera los 8 MB que puede tener; no se ha leído.");

// One answer a connection: once the request is in, `responder` writes to the socket as it likes.
class TServidorCrudo {
public:
    using TResponder = std::function<void(QTcpSocket*)>;
    explicit TServidorCrudo(TResponder responder) : responder_(std::move(responder)) {
        servidor_.listen(QHostAddress::LocalHost);
        QObject::connect(&servidor_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection()) {
                auto* leido = new QByteArray;
                QObject::connect(s, &QObject::destroyed, [leido] { delete leido; });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, leido] {
                    const bool antes = leido->contains("\r\n\r\n");
                    *leido += s->readAll();
                    if (!antes && leido->contains("\r\n\r\n")) responder_(s);
                });
            }
        });
    }
    quint16 puerto() const { return servidor_.serverPort(); }

    // Writes the bytes, then closes the connection or leaves it open.
    static TResponder Bytes(const QByteArray& bytes, bool cerrar) {
        return [bytes, cerrar](QTcpSocket* s) {
            s->write(bytes);
            if (cerrar) s->disconnectFromHost();
        };
    }

private:
    QTcpServer servidor_;
    TResponder responder_;
};

struct TFin {
    bool ok;
    QString codigo, texto;
    QByteArray cuerpo;
    qint64 ms;
};

TFin Post(ThttpRTC& h, quint16 puerto, const QString& ruta = QStringLiteral("/p")) {
    const QStringList campos{QStringLiteral("xml=paquet")};
    const QByteArray* r = nullptr;
    QElapsedTimer reloj;
    reloj.start();
    const bool ok = h.Post(kHost, QString::number(puerto), r, &campos, ruta);
    return {ok, h.FCodigo(), h.FTexto(), r ? *r : QByteArray(), reloj.elapsed()};
}

const QByteArray kCabecera = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";

}  // namespace

// Chunked overrides any Content-Length; lengths that differ leave the end unknown; a body cut
// short is no answer, whatever length it matched.
TEST(HttpRespuestaCruda, FramingsThatContradictEachOtherAreReadAsChunkedOrRefused) {
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        bool cerrar;
        bool ok;
        QByteArray cuerpo;
    };
    const Caso casos[] = {
        {"chunked with a length, cut after its first chunk",
         kCabecera + "Transfer-Encoding: chunked\r\nContent-Length: 6\r\n\r\n6\r\nacceso\r\n",
         true,
         false,
         {}},
        {"chunked with a length of 0",
         kCabecera + "Content-Length: 0\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nOK\r\n0\r\n\r\n", false, true, "OK"},
        {"chunked with a shorter length",
         kCabecera + "Content-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\nb\r\nDECATEGORIA\r\n0\r\n\r\n", false, true,
         "DECATEGORIA"},
        {"two different lengths", kCabecera + "Content-Length: 6\r\nContent-Length: 11\r\n\r\nDECATEGORIA", true, false, {}},
        {"two different lengths in one header", kCabecera + "Content-Length: 11, 6\r\n\r\nDECATEGORIA", true, false, {}},
        {"the same length twice", kCabecera + "Content-Length: 11\r\nContent-Length: 11\r\n\r\nDECATEGORIA", false, true,
         "DECATEGORIA"},
        {"a coding that was not asked for",
         kCabecera + "Transfer-Encoding: gzip, chunked\r\n\r\n2\r\nOK\r\n0\r\n\r\n",
         false,
         false,
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TServidorCrudo servidor(TServidorCrudo::Bytes(c.bytes, c.cerrar));
        ThttpRTC h;
        const TFin r = Post(h, servidor.puerto());
        EXPECT_EQ(r.ok, c.ok) << r.codigo.toStdString();
        EXPECT_LT(r.ms, 2000);
        if (c.ok) {
            EXPECT_EQ(r.cuerpo, c.cuerpo);
        } else {
            EXPECT_EQ(r.codigo, QStringLiteral("0"));
            EXPECT_EQ(r.texto, kSinConexion);
            EXPECT_TRUE(r.cuerpo.isEmpty());
        }
    }
}

// A connection that ends anywhere in a chunked body ends the exchange at once: past the last
// chunk's line the body is whole; before it, the answer is cut short.
TEST(HttpRespuestaCruda, AChunkedBodyCutAnywhereEndsTheExchangeAtOnce) {
    struct Caso {
        const char* final;
        bool ok;
    };
    const QByteArray inicio = kCabecera + "Transfer-Encoding: chunked\r\n\r\nb\r\nDECATEGORIA\r\n";
    for (const Caso& c : {Caso{"0\r\n", true}, Caso{"0\r\nX-Fi: 1\r\n", true}, Caso{"0\r", false}, Caso{"5\r\n", false},
                          Caso{"5\r\nDEC", false}, Caso{"", false}}) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.final)));
        TServidorCrudo servidor(TServidorCrudo::Bytes(inicio + c.final, true));
        ThttpRTC h;
        h.AsignarTimeout(1800);  // as the package and the company lookup wait
        const TFin r = Post(h, servidor.puerto());
        EXPECT_LT(r.ms, 2000);
        EXPECT_EQ(r.ok, c.ok) << r.codigo.toStdString();
        if (c.ok) {
            EXPECT_EQ(r.cuerpo, QByteArray("DECATEGORIA"));
        } else {
            EXPECT_EQ(r.codigo, QStringLiteral("0"));
            EXPECT_EQ(r.texto, kSinConexion);
        }
    }
}

constexpr qint64 kPieza = 64 * 1024;

// An endless body is cut off the moment it passes the limit in every framing: the server manages
// to send a few times the limit at most, not the body.
TEST(HttpRespuestaCruda, AnEndlessBodyStopsAtTheLimitInEveryFraming) {
    enum class TMarco { Longitud, Troceado, Cierre };
    for (const TMarco marco : {TMarco::Longitud, TMarco::Troceado, TMarco::Cierre}) {
        SCOPED_TRACE(int(marco));
        qint64 escritos = 0;
        TServidorCrudo servidor([&](QTcpSocket* s) {
            QByteArray cab = kCabecera;
            if (marco == TMarco::Longitud) cab += "Content-Length: 1500000000\r\n";
            if (marco == TMarco::Troceado) cab += "Transfer-Encoding: chunked\r\n";
            if (marco == TMarco::Cierre) cab += "Connection: close\r\n";
            s->write(cab + "\r\n");
            const QByteArray pieza = (marco == TMarco::Troceado ? QByteArray::number(kPieza, 16) + "\r\n" : QByteArray()) +
                                     QByteArray(kPieza, 'x') + (marco == TMarco::Troceado ? "\r\n" : "");
            const auto bombear = [s, pieza] {
                while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 4 * kPieza) s->write(pieza);
            };
            QObject::connect(s, &QTcpSocket::bytesWritten, s, [&escritos, bombear](qint64 n) {
                escritos += n;
                bombear();
            });
            bombear();
        });
        ThttpRTC h;
        const TFin r = Post(h, servidor.puerto());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(h.FFalloLocal(), TFalloLocal::Limite);
        EXPECT_EQ(r.codigo, QStringLiteral("0"));
        EXPECT_EQ(r.texto, kLimite);
        EXPECT_LT(r.ms, 5000);
        EXPECT_LT(escritos, 4 * red::kLimiteRespuesta) << escritos;
    }
}

// The reader alone on the cases the connection tests cannot reach: an interim answer before the
// real one, an answer without body, a status line that is no HTTP, and headers without end.
TEST(HttpRespuestaCruda, TheReaderKeepsTheRealAnswerAndRefusesWhatIsNoHttp) {
    using red::TLectorRespuesta;
    using E = TLectorRespuesta::TEstado;
    struct Caso {
        QByteArray bytes;
        E estado;
        int codigo;
        QByteArray cuerpo;
    };
    const Caso casos[] = {
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK", E::Completa, 200, "OK"},
        {"HTTP/1.1 204 No Content\r\n\r\n", E::Completa, 204, {}},
        {"HTTP/1.0 200 OK\n\nacceso", E::Completa, 200, "acceso"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\nOK", E::Cortada, 200, "OK"},
        {"<html>OK</html>\r\n", E::Invalida, 0, {}},
        {"HTTP/1.1 200 OK\r\nContent Length: 2\r\n\r\nOK", E::Invalida, 200, {}},
        {"HTTP/1.1 200 OK\r\nContent-Length: -2\r\n\r\nOK", E::Invalida, 200, {}},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", E::Invalida, 200, {}},
        {"HTTP/1.1 200 OK\r\nX: " + QByteArray(TLectorRespuesta::kLimiteCabecera, 'a'), E::Invalida, 200, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bytes.left(60).toStdString());
        TLectorRespuesta l(1000);
        for (const char b : c.bytes) l.Leer(&b, 1);  // byte by byte, the hardest split
        l.Cerrada();
        EXPECT_EQ(l.Estado(), c.estado);
        EXPECT_EQ(l.Codigo(), c.codigo);
        if (c.estado == E::Completa) {
            EXPECT_EQ(l.Cuerpo(), c.cuerpo);
        }
    }
}

// Against the agency double, exchange after exchange: each cut of a chunked body and each framing
// of a body past the limit ends every exchange within moments.
TEST(HttpRespuestaCruda, EveryCutAndEveryOversizedBodyEndsExchangeAfterExchange) {
    doble::TDobleAgencia agencia;
    constexpr int kVeces = 100;
    struct Caso {
        QJsonObject respuesta;
        bool ok;
    };
    QList<Caso> casos;
    for (const char* final : {"0\r\n", "0\r", "5\r\n", "5\r\nDEC"}) {
        QJsonObject r = doble::EnMarco(doble::Respuesta(200, QStringLiteral("DECATEGORIA")), QStringLiteral("troceado"));
        r.insert(QStringLiteral("fin_troceado"), QString::fromLatin1(final));
        casos.append({r, QByteArray(final) == "0\r\n"});
    }
    for (const QString& marco : doble::Marcos()) {
        QJsonObject r = doble::EnMarco(doble::Respuesta(200, QStringLiteral("x")), marco);
        r.insert(QStringLiteral("tamano"), 400000);
        casos.append({r, false});
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(QJsonDocument(c.respuesta).toJson(QJsonDocument::Compact).toStdString());
        agencia.responder(QStringLiteral("/p"), c.respuesta);
        QElapsedTimer reloj;
        reloj.start();
        int distintas = 0;
        qint64 maximo = 0;
        for (int i = 0; i < kVeces; ++i) {
            ThttpRTC h;
            h.AsignarTimeout(1800);
            h.AsignarLimite(100000);
            const TFin r = Post(h, agencia.puerto());
            maximo = qMax(maximo, r.ms);
            if (r.ok != c.ok && ++distintas <= 3) ADD_FAILURE() << "exchange " << i << ": " << r.codigo.toStdString();
        }
        EXPECT_EQ(distintas, 0);
        EXPECT_LT(maximo, 2000);
        EXPECT_LT(reloj.elapsed(), 15000);
    }
}
