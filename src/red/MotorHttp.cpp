// The HTTP exchange engine over Qt Network: one request at a time on its own access manager, the
// bounded life of every phase, verified TLS, the configured proxy and the progress told to the
// listener from the event loop. What the outcome means to the program is its caller's business.
#include "red/MotorHttp.h"
#include "red/Red.h"
#include "submission/UThttpRTC.h"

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

constexpr int kTimeoutSegundos = ThttpRTC::kTimeoutSegundos;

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

// A failure before a complete answer: the connection did not come up, broke off, timed out or
// was cancelled (HTTP-level errors with a status are complete answers).
bool esAbortada(const QNetworkReply* r) {
    const QVariant estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int e = r->error();
    if (!estado.isValid()) return true;
    return (e >= 1 && e <= 99) || e == QNetworkReply::ProtocolFailure || e == QNetworkReply::ContentReSendError;
}

class TMotorHttp : public QObject, public red::IMotorHttp {
public:
    TMotorHttp() : FCliente(new QNetworkAccessManager(this)) {
        // The configuration names the proxy; the desktop's is never used behind the user's back.
        FCliente->setProxy(QNetworkProxy::NoProxy);
        vigia_ = new QTimer(this);
        vigia_->setSingleShot(true);
        connect(vigia_, &QTimer::timeout, this, [this] {
            if (!reply_) return;
            caducado_ = true;
            reply_->abort();
        });
    }
    ~TMotorHttp() override { Desconectar(); }

    void Ejecutar(const red::TPeticion& p, IhttpGrafico* grafico,
                  const std::function<void(const red::TResultado&)>& terminado) override;
    bool EnCurso() const override { return reply_ != nullptr; }
    void Desconectar() override;

private:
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
    bool caducado_ = false;       // the time-out ended the exchange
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
    caducado_ = false;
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
    connect(r, &QNetworkReply::metaDataChanged, this, [this] { Rearmar(recepcion_); });
    connect(r, &QNetworkReply::downloadProgress, this, [this, r](qint64 recibidos, qint64) {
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

void TMotorHttp::Terminado() {
    QNetworkReply* r = reply_;
    if (!r) return;
    vigia_->stop();
    reply_ = nullptr;
    r->disconnect(this);
    const QVariant estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    red::TResultado fin;
    fin.enviado = enviado_;
    if (esAbortada(r)) {
        fin.estado = estado.isValid() ? estado.toInt() : 0;
        fin.numeroSistema = NumeroErrorSistema(caducado_ ? int(QNetworkReply::TimeoutError) : int(r->error()));
        fin.errorTexto = r->errorString();
    } else {
        fin.completa = true;
        fin.estado = estado.toInt();
        fin.respuesta = r->readAll();
        completo_.emplace(qMax<qint64>(recibidos_, fin.respuesta.size()),
                          r->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    }
    r->deleteLater();
    if (terminado_) terminado_(fin);
}

void TMotorHttp::Desconectar() {
    if (!reply_) return;
    reply_->abort();  // finishes the exchange as aborted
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
