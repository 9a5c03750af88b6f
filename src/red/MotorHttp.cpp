// The HTTP exchange engine over Qt Network: one request at a time on its own access manager, the
// bounded life of every phase, verified TLS, the configured proxy and the progress told to the
// listener from the event loop. What the outcome means to the program is its caller's business.
#include "red/MotorHttp.h"
#include "red/Red.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <cstring>
#include <optional>
#include <utility>

namespace {

constexpr int kTimeoutSegundos = red::kTimeoutSegundos;

QList<QSslCertificate>& casAdicionales() {
    static QList<QSslCertificate> cas;
    return cas;
}

// The body of a POST, handed to the transfer once: it cannot be rewound, so the network layer can
// never send the request a second time on its own (a resend fails the exchange instead).
class TCuerpoUnaVez : public QIODevice {
public:
    TCuerpoUnaVez(QByteArray datos, QObject* parent) : QIODevice(parent), datos_(std::move(datos)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return datos_.size() - pos_ + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return pos_ >= datos_.size() && QIODevice::bytesAvailable() == 0; }

protected:
    qint64 readData(char* destino, qint64 maximo) override {
        if (pos_ >= datos_.size()) return -1;
        const qint64 n = qMin(maximo, qint64(datos_.size()) - pos_);
        std::memcpy(destino, datos_.constData() + pos_, size_t(n));
        pos_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray datos_;
    qint64 pos_ = 0;
};

// Whether the reply that ended holds the whole answer. `propio`: the engine itself ended it (time-out,
// size limit, cancel), so whatever arrived is cut short.
//
// An answer is whole when its status came and its body ended where its framing says: the length
// announced, the last chunk, or, for a body without either (HTTP/1.0, or "Connection: close" with
// neither), the server's close. Qt ends such a close-delimited answer now without error, now with
// the close as an error or with a failed attempt to send the request again (ContentReSendError: the
// body can be sent once only), although status and body are in; all three are the same answer.
bool esCompleta(const QNetworkReply* r, bool propio) {
    if (propio) return false;
    if (!r->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return false;
    const QVariant largo = r->header(QNetworkRequest::ContentLengthHeader);
    const qint64 recibidos = r->bytesAvailable();
    if (largo.isValid() && recibidos < largo.toLongLong()) return false;  // closed in the middle of the body
    const int e = r->error();
    if (e == QNetworkReply::RemoteHostClosedError || e == QNetworkReply::ContentReSendError) {
        if (largo.isValid()) return true;
        return !r->rawHeader("Transfer-Encoding").toLower().contains("chunked");
    }
    // Transport failures; HTTP-level errors (404, 500, the proxy's 407...) are answers with a status.
    return !((e >= 1 && e <= 99) || (e >= QNetworkReply::ProxyConnectionRefusedError && e <= QNetworkReply::ProxyTimeoutError) ||
             e == QNetworkReply::ProtocolFailure);
}

class TMotorHttp : public QObject, public red::IMotorHttp {
public:
    TMotorHttp() : FCliente(new QNetworkAccessManager(this)) {
        // The configuration names the proxy; the desktop's is never used behind the user's back.
        FCliente->setProxy(QNetworkProxy::NoProxy);
        vigia_ = new QTimer(this);
        vigia_->setSingleShot(true);
        connect(vigia_, &QTimer::timeout, this, [this] { Abortar(TFin::Caducado); });
        plazo_ = new QTimer(this);
        plazo_->setSingleShot(true);
        connect(plazo_, &QTimer::timeout, this, [this] { Abortar(TFin::Caducado); });
    }
    ~TMotorHttp() override { Desconectar(); }

    void Ejecutar(const red::TPeticion& p, IhttpGrafico* grafico,
                  const std::function<void(const red::TResultado&)>& terminado) override;
    bool EnCurso() const override { return reply_ != nullptr; }
    void Desconectar() override;

private:
    // Why the engine itself ends an exchange.
    enum class TFin { Caducado, Excedida, Cancelado };
    void Abortar(TFin motivo);
    void Terminado();
    void Rearmar(int segundos) { vigia_->start(segundos * 1000); }
    // The listener hears of progress from the event loop, never from inside Qt's progress signals:
    // Qt emits them in the middle of its own bookkeeping of the upload, and a listener that
    // processes events there (the connection window repaints its counts) re-enters the transfer
    // before that step is done, and the body stalls after its first chunk. Reports that come while
    // one is pending are merged into it.
    enum class TAviso { Enviados, Recibidos };
    void Avisar(TAviso aviso, qint64 bytes);
    void Notificar();

    struct TAvisos {
        std::optional<qint64> enviados;
        std::optional<qint64> recibidos;
    };

    QNetworkAccessManager* FCliente;
    IhttpGrafico* FGrafico = nullptr;
    std::function<void(const red::TResultado&)> terminado_;
    int recepcion_ = kTimeoutSegundos;
    QNetworkReply* reply_ = nullptr;
    QTimer* vigia_ = nullptr;     // the time-out of the current phase
    QTimer* plazo_ = nullptr;     // the deadline of the whole exchange
    qint64 limite_ = red::kLimiteRespuesta;
    std::optional<TFin> abortada_;  // the engine ended the exchange, and why
    bool enviado_ = false;        // the request is out: the receive phase is on
    qint64 recibidos_ = 0;
    qint64 anunciado_ = 0;  // the answer's Content-Length, 0 while none is known
    TAvisos avisos_;                                  // progress not yet told to the listener
    std::optional<std::pair<qint64, qint64>> completo_;  // a complete answer: its bytes and Content-Length
};

void TMotorHttp::Ejecutar(const red::TPeticion& p, IhttpGrafico* grafico,
                          const std::function<void(const red::TResultado&)>& terminado) {
    FGrafico = grafico;
    terminado_ = terminado;
    recepcion_ = p.recepcion;
    QNetworkRequest req(p.url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The body as sent, so that the announced length is the one received.
    req.setRawHeader("Accept-Encoding", "identity");
    if (p.ssl) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!casAdicionales().isEmpty()) tls.addCaCertificates(casAdicionales());
        req.setSslConfiguration(tls);
    }
    if (p.proxyHost.isEmpty()) {
        FCliente->setProxy(QNetworkProxy::NoProxy);
    } else if (p.ssl) {
        // The tunnel is set up before anything of the request goes out; it answers a
        // challenge with the credentials itself.
        FCliente->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, p.proxyHost, p.proxyPort, p.proxyUsuario, p.proxyPassword));
    } else {
        // A plain request goes to the proxy as it is: the credentials travel with it, so that no
        // challenge can make the body go out a second time; a refusal is the proxy's 407.
        FCliente->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, p.proxyHost, p.proxyPort));
        if (!p.proxyUsuario.isEmpty())
            req.setRawHeader("Proxy-Authorization",
                             "Basic " + (p.proxyUsuario + QLatin1Char(':') + p.proxyPassword).toUtf8().toBase64());
    }

    completo_.reset();
    avisos_ = {};
    abortada_.reset();
    limite_ = p.limite;
    enviado_ = false;
    recibidos_ = 0;
    anunciado_ = 0;
    qint64 tamano = 0;
    if (p.post) {
        tamano = p.cuerpo.size();
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        req.setHeader(QNetworkRequest::ContentLengthHeader, tamano);
        req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* dispositivo = new TCuerpoUnaVez(p.cuerpo, this);
        reply_ = FCliente->post(req, dispositivo);
        dispositivo->setParent(reply_);
    } else {
        reply_ = FCliente->get(req);
    }

    QNetworkReply* r = reply_;
    QEventLoop espera;
    connect(r, &QNetworkReply::socketStartedConnecting, this, [this] { Rearmar(kTimeoutSegundos); });
    // The receive phase begins once the whole request is out: for a body, the upload's report of
    // its last byte (Qt cannot know the size of the once-only body, so its own total is no
    // measure; the body's is), an empty body's only report of 0 bytes; without a body,
    // requestSent (for a body it comes as soon as the header is out).
    const auto enviado = [this, tamano] {
        if (enviado_) return;
        enviado_ = true;
        Rearmar(recepcion_);
        Avisar(TAviso::Enviados, tamano);
    };
    connect(r, &QNetworkReply::uploadProgress, this, [this, enviado, tamano](qint64 enviados, qint64) {
        if (enviados >= tamano) {
            enviado();
        } else if (enviados > 0) {  // not the transfer's closing report of 0 bytes
            Rearmar(kTimeoutSegundos);
            Avisar(TAviso::Enviados, enviados);
        }
    });
    if (!p.post) connect(r, &QNetworkReply::requestSent, this, enviado);
    connect(r, &QNetworkReply::metaDataChanged, this, [this, r] {
        Rearmar(recepcion_);
        if (r->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limite_) Abortar(TFin::Excedida);
    });
    connect(r, &QNetworkReply::downloadProgress, this, [this, r](qint64 recibidos, qint64) {
        if (recibidos > limite_) return Abortar(TFin::Excedida);
        Rearmar(recepcion_);
        recibidos_ = recibidos;
        anunciado_ = r->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (!r->isFinished()) Avisar(TAviso::Recibidos, recibidos);
    });
    connect(r, &QNetworkReply::finished, &espera, [this, &espera] {
        Terminado();
        espera.quit();
    });
    // An empty body gives no sign of having gone out, so such a request waits for the longer of
    // the two limits from the start.
    Rearmar(p.post && tamano == 0 ? qMax(kTimeoutSegundos, recepcion_) : kTimeoutSegundos);
    if (p.plazo > 0) plazo_->start(p.plazo * 1000);
    if (reply_) espera.exec();
    // The end of the exchange, told once it is over: what is still pending first, then the
    // complete answer.
    Notificar();
    if (FGrafico && completo_) FGrafico->recibirDatos(int(completo_->first), int(completo_->second), true);
    completo_.reset();
}

void TMotorHttp::Avisar(TAviso aviso, qint64 bytes) {
    if (!FGrafico) return;
    const bool programado = avisos_.enviados || avisos_.recibidos;
    (aviso == TAviso::Enviados ? avisos_.enviados : avisos_.recibidos) = bytes;
    if (!programado) QMetaObject::invokeMethod(this, [this] { Notificar(); }, Qt::QueuedConnection);
}

void TMotorHttp::Notificar() {
    const TAvisos a = std::exchange(avisos_, {});
    if (!FGrafico) return;
    if (a.enviados) FGrafico->enviarDatos(int(*a.enviados));
    if (a.recibidos) FGrafico->recibirDatos(int(*a.recibidos), int(anunciado_), false);
}

void TMotorHttp::Abortar(TFin motivo) {
    if (!reply_ || abortada_) return;
    abortada_ = motivo;
    reply_->abort();  // finishes the exchange as cut short
}

void TMotorHttp::Terminado() {
    QNetworkReply* r = reply_;
    if (!r) return;
    vigia_->stop();
    plazo_->stop();
    reply_ = nullptr;
    r->disconnect(this);
    red::TResultado fin;
    fin.enviado = enviado_;
    if (!esCompleta(r, abortada_.has_value())) {
        fin.excedida = abortada_ == TFin::Excedida;
        fin.numeroSistema =
            NumeroErrorSistema(abortada_ == TFin::Caducado ? int(QNetworkReply::TimeoutError) : int(r->error()));
        fin.errorTexto = r->errorString();
    } else {
        fin.completa = true;
        fin.estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        fin.respuesta = r->readAll();
        completo_.emplace(qMax<qint64>(recibidos_, fin.respuesta.size()),
                          r->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    }
    r->deleteLater();
    if (terminado_) terminado_(fin);
}

void TMotorHttp::Desconectar() {
    if (!reply_) return;
    Abortar(TFin::Cancelado);
    // Whatever the transfer still does in the background, the wait is bounded.
    for (int ronda = 0; reply_ && ronda < 100; ++ronda) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (reply_) QThread::msleep(10);
    }
    if (reply_) Terminado();
}

class TRed final : public red::IRed {
public:
    std::unique_ptr<red::IMotorHttp> CrearMotor() override { return std::make_unique<TMotorHttp>(); }

    red::TProxy ProxySistema(const QString& esquema) override {
        const QList<QNetworkProxy> list = QNetworkProxyFactory::systemProxyForQuery(
            QNetworkProxyQuery(QUrl(esquema + QLatin1String("://www.example.com/"))));
        for (const QNetworkProxy& p : list)
            if (p.type() == QNetworkProxy::HttpProxy && !p.hostName().isEmpty()) return {p.hostName(), p.port()};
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
