// The HTTP exchange engine: one request at a time on a connection of its own, the bounded life of
// every phase, verified TLS, the configured proxy and the progress told to the listener from the
// event loop. It writes the request and reads the answer itself (red/LectorRespuesta.h), so that
// the connection's close, the answer's framing and its size are all seen as they happen. What the
// outcome means to the program is its caller's business.
#include "red/MotorHttp.h"
#include "red/LectorRespuesta.h"
#include "red/Red.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kTimeoutSegundos = red::kTimeoutSegundos;
// Bytes read from the connection at a time, and the most the socket may hold unread: the answer's
// bytes wait in the network, not in memory, until the reader has taken the ones before.
constexpr qint64 kPiezaLectura = 64 * 1024;
// Bytes of the request handed to the socket ahead of what it has sent.
constexpr qint64 kPiezaEscritura = 64 * 1024;

QList<QSslCertificate>& casAdicionales() {
    static QList<QSslCertificate> cas;
    return cas;
}

// The transfer error that names a socket's failure, for the socket-style numbers.
QNetworkReply::NetworkError ErrorRed(QAbstractSocket::SocketError e) {
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError: return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError: return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError: return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError: return QNetworkReply::SslHandshakeFailedError;
    case QAbstractSocket::NetworkError: return QNetworkReply::TemporaryNetworkFailureError;
    case QAbstractSocket::ProxyConnectionRefusedError: return QNetworkReply::ProxyConnectionRefusedError;
    case QAbstractSocket::ProxyConnectionClosedError: return QNetworkReply::ProxyConnectionClosedError;
    case QAbstractSocket::ProxyNotFoundError: return QNetworkReply::ProxyNotFoundError;
    case QAbstractSocket::ProxyConnectionTimeoutError: return QNetworkReply::ProxyTimeoutError;
    case QAbstractSocket::ProxyAuthenticationRequiredError: return QNetworkReply::ProxyAuthenticationRequiredError;
    default: return QNetworkReply::UnknownNetworkError;
    }
}

// The request's target and Host header: the path and query as the address has them, or the whole
// address for a plain request through a proxy.
QByteArray Destino(const QUrl& url, bool absoluto) {
    QByteArray d = url.path(QUrl::FullyEncoded).toLatin1();
    if (d.isEmpty()) d = "/";
    if (url.hasQuery()) d += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    if (!absoluto) return d;
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toEncoded() + d;
}

// The proxy's credentials as a header (RFC 7617: user and password as UTF-8), the same on a plain
// request and on the tunnel's CONNECT; nothing without a user.
QByteArray CredencialesProxy(const red::TPeticion& p) {
    if (p.proxyUsuario.isEmpty()) return {};
    return "Proxy-Authorization: Basic " + (p.proxyUsuario + QLatin1Char(':') + p.proxyPassword).toUtf8().toBase64() + "\r\n";
}

QByteArray Anfitrion(const QUrl& url, bool ssl) {
    QByteArray h = url.host(QUrl::FullyEncoded).toLatin1();
    if (h.contains(':')) h = '[' + h + ']';
    const int porDefecto = ssl ? 443 : 80;
    if (url.port(porDefecto) != porDefecto) h += ':' + QByteArray::number(url.port());
    return h;
}

class TMotorHttp : public QObject, public red::IMotorHttp {
public:
    TMotorHttp() {
        vigia_ = new QTimer(this);
        vigia_->setSingleShot(true);
        connect(vigia_, &QTimer::timeout, this, [this] { Abortar(TFin::Caducado); });
        plazo_ = new QTimer(this);
        plazo_->setSingleShot(true);
        // A coarse timer may fire up to a twentieth early: the deadline the user set is never cut.
        plazo_->setTimerType(Qt::PreciseTimer);
        connect(plazo_, &QTimer::timeout, this, [this] { Abortar(TFin::Caducado); });
    }
    ~TMotorHttp() override { Desconectar(); }

    void Ejecutar(const red::TPeticion& p, IhttpGrafico* grafico,
                  const std::function<void(const red::TResultado&)>& terminado) override;
    bool EnCurso() const override { return socket_ != nullptr; }
    void Desconectar() override;

private:
    // Why the engine itself ends an exchange.
    enum class TFin { Caducado, Excedida, Cancelado };
    // The tunnel through a proxy for a TLS exchange.
    enum class TTunel { Ninguno, Pedido, Abierto };
    void Abierto();
    void LeerTunel();
    bool Reiniciada();
    void Conectado();
    void Escribir();
    void Escrito(qint64 bytes);
    void LeerSocket();
    void Cerrado();
    void FalloSocket(QAbstractSocket::SocketError e);
    void Abortar(TFin motivo);
    // Ends the exchange: a whole answer, or a failure as the transfer error `error` with its text.
    void Terminar(std::optional<QNetworkReply::NetworkError> error, const QString& texto = {});
    void Rearmar(int segundos) { vigia_->start(segundos * 1000); }
    // The listener hears of progress from the event loop, never from inside the socket's signals: a
    // listener that processes events there (the connection window repaints its counts) would
    // re-enter the reading before its step is done. Reports that come while one is pending are
    // merged into it.
    enum class TAviso { Enviados, Recibidos };
    void Avisar(TAviso aviso, qint64 bytes);
    void Notificar();

    struct TAvisos {
        std::optional<qint64> enviados;
        std::optional<qint64> recibidos;
    };

    IhttpGrafico* FGrafico = nullptr;
    std::function<void(const red::TResultado&)> terminado_;
    int recepcion_ = kTimeoutSegundos;
    QTcpSocket* socket_ = nullptr;
    QEventLoop* espera_ = nullptr;
    QTimer* vigia_ = nullptr;  // the time-out of the current phase
    QTimer* plazo_ = nullptr;  // the deadline of the whole exchange
    std::optional<red::TLectorRespuesta> lector_;
    QByteArray salida_;                                  // the request as it goes out
    qint64 entregados_ = 0;                              // bytes of it handed to the socket
    qint64 escritos_ = 0;                                // bytes of it the socket has sent
    qint64 cabeceraSalida_ = 0;                          // bytes of it before the body
    bool enviado_ = false;                               // the request is out: the receive phase is on
    qint64 anunciado_ = 0;                               // the answer's Content-Length, 0 while none is known
    TAvisos avisos_;                                     // progress not yet told to the listener
    std::optional<std::pair<qint64, qint64>> completo_;  // a complete answer: its bytes and Content-Length
    TTunel tunel_ = TTunel::Ninguno;
    QByteArray peticionTunel_;                          // the CONNECT
    std::optional<red::TLectorRespuesta> lectorTunel_;  // the proxy's answer to it
    bool cifrado_ = false;                              // the TLS handshake with the server is done
    qint64 recibidos_ = 0;                              // bytes of the answer read
    bool cortada_ = false;                              // the connection ended inside the answer
    bool cierreTls_ = false;                            // the server's TLS closing alert has arrived
    bool reiniciada_ = false;                           // the server reset the connection
    int descriptor_ = -1;                               // the engine's copy of the connection's descriptor
};

void TMotorHttp::Ejecutar(const red::TPeticion& p, IhttpGrafico* grafico,
                          const std::function<void(const red::TResultado&)>& terminado) {
    FGrafico = grafico;
    terminado_ = terminado;
    recepcion_ = p.recepcion;
    completo_.reset();
    avisos_ = {};
    enviado_ = false;
    entregados_ = escritos_ = 0;
    anunciado_ = 0;
    lector_.emplace(p.limite);
    recibidos_ = 0;
    cortada_ = false;
    cifrado_ = false;

    const bool porProxy = !p.proxyHost.isEmpty();
    QByteArray peticion = (p.post ? "POST " : "GET ") + Destino(p.url, porProxy && !p.ssl) + " HTTP/1.1\r\n";
    peticion += "Host: " + Anfitrion(p.url, p.ssl) + "\r\n";
    if (p.post) {
        peticion += "Content-Type: application/x-www-form-urlencoded\r\n";
        peticion += "Content-Length: " + QByteArray::number(p.cuerpo.size()) + "\r\n";
    }
    // The body as sent, so that the announced length is the one received; one exchange a connection.
    peticion += "Accept-Encoding: identity\r\nConnection: close\r\n";
    // A plain request goes to the proxy as it is: the credentials travel with it, so that no
    // challenge can make the body go out a second time; a refusal is the proxy's 407.
    if (porProxy && !p.ssl) peticion += CredencialesProxy(p);
    peticion += "\r\n";
    cabeceraSalida_ = peticion.size();
    salida_ = peticion + (p.post ? p.cuerpo : QByteArray());

    // Through a proxy, a TLS exchange first asks it for a tunnel to the server (CONNECT), on the
    // same connection, with the same credentials as a plain request; TLS starts once it is open.
    tunel_ = porProxy && p.ssl ? TTunel::Pedido : TTunel::Ninguno;
    lectorTunel_.reset();
    if (tunel_ == TTunel::Pedido) {
        lectorTunel_.emplace(0, red::TLectorRespuesta::TPregunta::Tunel);
        QByteArray destino = p.url.host(QUrl::FullyEncoded).toLatin1();
        if (destino.contains(':')) destino = '[' + destino + ']';
        destino += ':' + QByteArray::number(p.url.port(443));
        peticionTunel_ = "CONNECT " + destino + " HTTP/1.1\r\nHost: " + destino + "\r\n" + CredencialesProxy(p) + "\r\n";
    }
    cierreTls_ = false;
    reiniciada_ = false;

    QTcpSocket* s = nullptr;
    if (p.ssl) {
        auto* tls = new QSslSocket(this);
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!casAdicionales().isEmpty()) conf.addCaCertificates(casAdicionales());
        tls->setSslConfiguration(conf);
        // Through a tunnel the connection is the proxy's; the certificate must still be the server's.
        tls->setPeerVerifyName(p.url.host());
        connect(tls, &QSslSocket::encrypted, this, [this] {
            cifrado_ = true;
            Conectado();
        });
        // The closing alert says the server itself ended a body that ends with the connection.
        connect(tls, &QSslSocket::alertReceived, this, [this](QSsl::AlertLevel, QSsl::AlertType tipo, const QString&) {
            if (tipo == QSsl::AlertType::CloseNotify) cierreTls_ = true;
        });
        s = tls;
    } else {
        s = new QTcpSocket(this);
    }
    connect(s, &QAbstractSocket::connected, this, [this] { Abierto(); });
    socket_ = s;
    s->setReadBufferSize(kPiezaLectura);
    // The configuration names the proxy; the desktop's is never used behind the user's back.
    s->setProxy(QNetworkProxy::NoProxy);
    connect(s, &QIODevice::bytesWritten, this, [this](qint64 n) {
        if (tunel_ != TTunel::Pedido) Escrito(n);  // the CONNECT is no part of the request
    });
    connect(s, &QIODevice::readyRead, this, [this] { LeerSocket(); });
    connect(s, &QAbstractSocket::disconnected, this, [this] { Cerrado(); });
    connect(s, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) { FalloSocket(e); });

    QEventLoop espera;
    espera_ = &espera;
    Rearmar(kTimeoutSegundos);
    if (p.plazo > 0) plazo_->start(p.plazo * 1000);
    const QString host = porProxy ? p.proxyHost : p.url.host();
    const quint16 puerto = porProxy ? p.proxyPort : quint16(p.url.port(p.ssl ? 443 : 80));
    if (p.ssl && tunel_ == TTunel::Ninguno) static_cast<QSslSocket*>(s)->connectToHostEncrypted(host, puerto);
    else s->connectToHost(host, puerto);
    if (socket_) espera.exec();
    espera_ = nullptr;
    // The end of the exchange, told once it is over: what is still pending first, then the
    // complete answer.
    Notificar();
    if (FGrafico && completo_) FGrafico->recibirDatos(int(completo_->first), int(completo_->second), true);
    completo_.reset();
}

// The TCP connection is up: its own copy of the descriptor lets the engine see, once the socket
// has been closed, whether the server ended it in order or reset it.
void TMotorHttp::Abierto() {
    if (!socket_) return;
    if (descriptor_ < 0 && socket_->socketDescriptor() >= 0) descriptor_ = ::dup(int(socket_->socketDescriptor()));
    Rearmar(kTimeoutSegundos);
    if (tunel_ == TTunel::Pedido) {
        socket_->write(peticionTunel_);
        return;
    }
    // A TLS socket goes on once encrypted.
    if (!qobject_cast<QSslSocket*>(socket_)) Conectado();
}

void TMotorHttp::Conectado() {
    Rearmar(kTimeoutSegundos);
    Escribir();
}

// The proxy's answer to the CONNECT: interim answers passed over, then its status line and headers;
// a 2xx opens the tunnel and TLS starts on it, any other status ends the exchange as the proxy's
// refusal. The server speaks only once this side's TLS has greeted it, so a byte past the proxy's
// headers is none of the server's: whatever wrote it (the proxy, or anyone on the plain hop to it),
// the exchange ends there, before the handshake could take it for part of the encrypted answer.
void TMotorHttp::LeerTunel() {
    char pieza[4 * 1024];
    red::TLectorRespuesta& l = *lectorTunel_;
    bool sobran = false;
    while (socket_ && !l.Terminada() && socket_->bytesAvailable() > 0) {
        const qint64 n = socket_->read(pieza, sizeof pieza);
        if (n <= 0) break;
        sobran = l.Leer(pieza, n) < n;
        Rearmar(kTimeoutSegundos);
    }
    if (!socket_ || !l.Terminada()) return;
    if (l.Estado() != red::TLectorRespuesta::TEstado::Completa)
        return Terminar(QNetworkReply::ProtocolFailure, QStringLiteral("Respuesta del proxy no válida"));
    const int estado = l.Codigo();
    if (estado >= 200 && estado < 300) {
        if (sobran || socket_->bytesAvailable() > 0)
            return Terminar(QNetworkReply::ProtocolFailure, QStringLiteral("El proxy envía datos antes del TLS"));
        tunel_ = TTunel::Abierto;
        Rearmar(kTimeoutSegundos);
        static_cast<QSslSocket*>(socket_)->startClientEncryption();
        return;
    }
    if (estado == 407)
        return Terminar(QNetworkReply::ProxyAuthenticationRequiredError, QStringLiteral("El proxy pide autenticación"));
    if (estado == 404 || estado == 502 || estado == 504)
        return Terminar(QNetworkReply::HostNotFoundError, QStringLiteral("El proxy no encuentra el servidor"));
    return Terminar(QNetworkReply::ProxyConnectionRefusedError, QStringLiteral("El proxy rechaza la conexión"));
}

// Hands the socket the next piece of the request once it has sent the one before.
void TMotorHttp::Escribir() {
    if (!socket_ || entregados_ >= salida_.size() || entregados_ - escritos_ >= kPiezaEscritura) return;
    const qint64 n = qMin<qint64>(kPiezaEscritura, salida_.size() - entregados_);
    socket_->write(salida_.constData() + entregados_, n);
    entregados_ += n;
}

void TMotorHttp::Escrito(qint64 bytes) {
    escritos_ += bytes;
    if (escritos_ >= salida_.size()) {
        if (enviado_) return;
        enviado_ = true;
        salida_.clear();
        Rearmar(recepcion_);
        Avisar(TAviso::Enviados, escritos_ - cabeceraSalida_);
        return;
    }
    Rearmar(kTimeoutSegundos);
    if (escritos_ > cabeceraSalida_) Avisar(TAviso::Enviados, escritos_ - cabeceraSalida_);
    Escribir();
}

void TMotorHttp::LeerSocket() {
    if (tunel_ == TTunel::Pedido) return LeerTunel();
    // Where TLS was asked, the answer comes only out of the encrypted connection: plain bytes before
    // the handshake is done are no one's answer.
    if (!cifrado_ && qobject_cast<QSslSocket*>(socket_)) {
        if (socket_->bytesAvailable() > 0)
            Terminar(QNetworkReply::ProtocolFailure, QStringLiteral("Datos sin cifrar en una conexión TLS"));
        return;
    }
    char pieza[16 * 1024];
    while (socket_ && socket_->bytesAvailable() > 0) {
        const qint64 n = socket_->read(pieza, sizeof pieza);
        if (n <= 0) break;
        red::TLectorRespuesta& l = *lector_;
        const qint64 antes = l.Cuerpo().size();
        recibidos_ += l.Leer(pieza, n);
        Rearmar(recepcion_);
        switch (l.Estado()) {
        case red::TLectorRespuesta::TEstado::Completa: return Terminar(std::nullopt);
        case red::TLectorRespuesta::TEstado::Excedida: return Abortar(TFin::Excedida);
        case red::TLectorRespuesta::TEstado::Invalida:
            return Terminar(QNetworkReply::ProtocolFailure, QStringLiteral("Respuesta HTTP no válida"));
        default: break;
        }
        anunciado_ = l.Anunciado();
        if (l.Cuerpo().size() != antes) Avisar(TAviso::Recibidos, l.Cuerpo().size());
    }
}

// The server closed: whatever it sent is read, and the answer is whole only if its framing ended.
// A body that ends with the connection ends only with an orderly close: not with a reset, and over
// TLS not without the closing alert, since a TCP close can come from anyone on the way.
void TMotorHttp::Cerrado() {
    if (!socket_) return;
    LeerSocket();
    if (!socket_) return;
    const bool tls = qobject_cast<QSslSocket*>(socket_) != nullptr;
    lector_->Cerrada(!Reiniciada() && (!tls || cierreTls_));
    if (lector_->Estado() == red::TLectorRespuesta::TEstado::Completa) return Terminar(std::nullopt);
    cortada_ = recibidos_ > 0;
    Terminar(QNetworkReply::RemoteHostClosedError, socket_->errorString());
}

// Whether the server reset the connection (the kernel's TCP state is closed) rather than closing it
// in order (the state waits for this side's close).
bool TMotorHttp::Reiniciada() {
    if (reiniciada_ || descriptor_ < 0) return reiniciada_;
    tcp_info info{};
    socklen_t n = sizeof info;
    if (::getsockopt(descriptor_, IPPROTO_TCP, TCP_INFO, &info, &n) == 0) reiniciada_ = info.tcpi_state == TCP_CLOSE;
    return reiniciada_;
}

void TMotorHttp::FalloSocket(QAbstractSocket::SocketError e) {
    if (!socket_) return;
    if (e == QAbstractSocket::RemoteHostClosedError) return Cerrado();
    // The socket may have read the answer's last bytes before it failed.
    LeerSocket();
    if (!socket_) return;
    cortada_ = recibidos_ > 0;
    Terminar(ErrorRed(e), socket_->errorString());
}

void TMotorHttp::Avisar(TAviso aviso, qint64 bytes) {
    if (!FGrafico) return;
    const bool programado = avisos_.enviados || avisos_.recibidos;
    (aviso == TAviso::Enviados ? avisos_.enviados : avisos_.recibidos) = bytes;
    if (!programado)
        QMetaObject::invokeMethod(
            this, [this] { Notificar(); }, Qt::QueuedConnection);
}

void TMotorHttp::Notificar() {
    const TAvisos a = std::exchange(avisos_, {});
    if (!FGrafico) return;
    if (a.enviados) FGrafico->enviarDatos(int(*a.enviados));
    if (a.recibidos) FGrafico->recibirDatos(int(*a.recibidos), int(anunciado_), false);
}

void TMotorHttp::Abortar(TFin motivo) {
    if (!socket_) return;
    switch (motivo) {
    case TFin::Caducado: return Terminar(QNetworkReply::TimeoutError, QStringLiteral("Tiempo de espera agotado"));
    case TFin::Cancelado: return Terminar(QNetworkReply::OperationCanceledError, QStringLiteral("Operación cancelada"));
    case TFin::Excedida: return Terminar(QNetworkReply::UnknownContentError, QStringLiteral("Respuesta demasiado grande"));
    }
}

void TMotorHttp::Terminar(std::optional<QNetworkReply::NetworkError> error, const QString& texto) {
    QTcpSocket* s = std::exchange(socket_, nullptr);
    if (!s) return;
    vigia_->stop();
    plazo_->stop();
    s->disconnect(this);
    s->abort();
    s->deleteLater();
    if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
    tunel_ = TTunel::Ninguno;
    lectorTunel_.reset();
    salida_.clear();
    red::TResultado fin;
    fin.enviado = enviado_;
    const red::TLectorRespuesta& l = *lector_;
    if (error) {
        fin.excedida = l.Estado() == red::TLectorRespuesta::TEstado::Excedida;
        fin.cortada = cortada_ && !fin.excedida;
        fin.numeroSistema = NumeroErrorSistema(int(*error));
        fin.errorTexto = texto;
    } else {
        fin.completa = true;
        fin.estado = l.Codigo();
        fin.respuesta = l.Cuerpo();
        fin.ubicacion = l.Cabecera("Location");
        completo_.emplace(fin.respuesta.size(), l.Anunciado());
    }
    lector_.reset();
    if (espera_) espera_->quit();
    if (terminado_) terminado_(fin);
}

void TMotorHttp::Desconectar() { Abortar(TFin::Cancelado); }

class TRed final : public red::IRed {
public:
    std::unique_ptr<red::IMotorHttp> CrearMotor() override { return std::make_unique<TMotorHttp>(); }

    red::TProxy ProxySistema(const QUrl& destino) override {
        const QList<QNetworkProxy> list = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(destino));
        for (const QNetworkProxy& p : list) {
            if (p.hostName().isEmpty()) continue;
            if (p.type() == QNetworkProxy::HttpProxy) return {p.hostName(), p.port(), false};
            if (p.type() == QNetworkProxy::Socks5Proxy) return {p.hostName(), p.port(), true};
        }
        return {};
    }
};

}  // namespace

void EstablecerCAsAdicionales(const QList<QSslCertificate>& cas) { casAdicionales() = cas; }

int NumeroErrorSistema(int errorRed) {
    switch (errorRed) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError: return 10061;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError: return 10054;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError: return 12007;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError: return 10060;
    case QNetworkReply::OperationCanceledError: return 10053;
    case QNetworkReply::SslHandshakeFailedError: return 12157;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return 10050;
    case QNetworkReply::ProxyAuthenticationRequiredError: return 407;
    default: return 12029;
    }
}

extern "C" ZERIVA_RED_API red::IRed* zeriva_red() {
    static TRed instancia;
    return &instancia;
}
