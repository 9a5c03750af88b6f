#include "submission/UThttpRTC.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStringEncoder>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <cstring>
#include <stdexcept>

namespace {

const char kSinConexion[] = "No se ha podido conectar con el servidor.";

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

// Characters a value keeps as they are; every other byte is percent-encoded, a blank becomes "+".
bool seQueda(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::strchr("$()*,-./:@_", c) != nullptr && c != 0;
}

QByteArray codificarValor(const QString& valor) {
    QStringEncoder cp1252("windows-1252");
    const QByteArray bytes = cp1252.encode(valor);
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += '+';
        } else if (seQueda(c)) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// A failure before a complete answer: the connection did not come up, broke off, timed out or
// was cancelled (HTTP-level errors with a status are complete answers).
bool esAbortada(const QNetworkReply* r) {
    const QVariant estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int e = r->error();
    if (!estado.isValid()) return true;
    return (e >= 1 && e <= 99) || e == QNetworkReply::ProtocolFailure || e == QNetworkReply::ContentReSendError;
}

}  // namespace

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

void NormalizarServidor(tfConexion& c) {
    c.servidor.remove(QStringLiteral("https://"), Qt::CaseInsensitive);
    c.servidor.remove(QStringLiteral("http://"), Qt::CaseInsensitive);
    if (c.puerto.isEmpty()) c.puerto = QStringLiteral("80");
}

void AsignarProxyConexion(ThttpRTC& http, tfConexion& c) {
    if (c.proxyServidor.isEmpty()) return;
    if (!c.proxyServidor.contains(QLatin1String("http://"))) c.proxyServidor.prepend(QLatin1String("http://"));
    if (c.proxyPuerto.isEmpty()) c.proxyPuerto = QStringLiteral("80");
    http.AsignarProxy(c.proxyServidor + QLatin1Char(':') + c.proxyPuerto, c.proxyUsuario, c.proxyPassword);
}

void ThttpRTC::EstablecerCAsAdicionales(const QList<QSslCertificate>& cas) { casAdicionales() = cas; }

ThttpRTC::ThttpRTC(TRevisionHttp revision) : revision_(revision), FCliente(new QNetworkAccessManager(this)) {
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

ThttpRTC::~ThttpRTC() { Desconectar(); }

void ThttpRTC::AsignarProxy(const QString& direccion, const QString& usuario, const QString& password) {
    QString d = direccion.trimmed();
    if (!d.contains(QLatin1String("://"))) d.prepend(QLatin1String("http://"));
    const QUrl u(d);
    proxyHost_ = u.host();
    proxyPort_ = quint16(u.port(80));
    proxyUsuario_ = usuario;
    proxyPassword_ = password;
}

void ThttpRTC::AsignarTimeout(int segundos) {
    if (segundos > 0) recepcion_ = segundos;
}

QString ThttpRTC::CodificarParametros(const QStringList* parametros) {
    if (!parametros) return {};
    QByteArray out;
    for (qsizetype i = 0; i < parametros->size(); ++i) {
        const QString& linea = parametros->at(i);
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (i > 0) out += '&';
        if (igual < 0) {
            out += linea.toLatin1();
            out += '=';
            continue;
        }
        out += linea.left(igual).toLatin1();
        out += '=';
        out += codificarValor(linea.mid(igual + 1));
    }
    return QString::fromLatin1(out);
}

void ThttpRTC::TextoEstadoHTTP(int estado, QString& texto) {
    switch (estado) {
    case 400: texto = QStringLiteral("Petición erronea"); break;
    case 401: texto = QStringLiteral("Es necesario autentificarse"); break;
    case 403: texto = QStringLiteral("Acceso no permitido"); break;
    case 404: texto = QStringLiteral("No se ha encontrado la dirección indicada"); break;
    case 407: texto = QStringLiteral("Es necesario autentificarse con el servidor proxy"); break;
    case 500: texto = QStringLiteral("Error interno en el servidor"); break;
    case 502: texto = QStringLiteral("No se ha encontrado la dirección indicada (gateway o proxy)"); break;
    case 503: texto = QStringLiteral("Servicio no disponible"); break;
    default: break;
    }
}

bool ThttpRTC::Post(const QString& servidor, const QString& puerto, const QByteArray*& respuesta,
                    const QStringList* parametros, const QString& ruta) {
    return Ejecutar(true, servidor, puerto, respuesta, parametros, ruta);
}

bool ThttpRTC::Get(const QString& servidor, const QString& puerto, const QByteArray*& respuesta,
                   const QStringList* parametros, const QString& ruta) {
    return Ejecutar(false, servidor, puerto, respuesta, parametros, ruta);
}

void ThttpRTC::Rearmar(int segundos) { vigia_->start(segundos * 1000); }

bool ThttpRTC::Ejecutar(bool post, const QString& servidor, const QString& puerto, const QByteArray*& respuesta,
                        const QStringList* parametros, const QString& ruta) {
    fallo_ = false;
    try {
        if (reply_) throw std::runtime_error("ya hay una petición en curso");
        bool ok = false;
        const int port = (puerto.isEmpty() ? QStringLiteral("80") : puerto).toInt(&ok);
        if (!ok || port <= 0 || port > 65535) throw std::runtime_error(("puerto no válido: " + puerto).toStdString());
        QUrl url;
        url.setScheme(FSSL ? QStringLiteral("https") : QStringLiteral("http"));
        url.setHost(servidor);
        url.setPort(port);
        QString camino = ruta.isEmpty() || ruta.startsWith(QLatin1Char('/')) ? ruta : QLatin1Char('/') + ruta;
        const qsizetype q = camino.indexOf(QLatin1Char('?'));
        if (q >= 0) {
            url.setQuery(camino.mid(q + 1), QUrl::TolerantMode);
            camino.truncate(q);
        }
        url.setPath(camino.isEmpty() ? QStringLiteral("/") : camino, QUrl::TolerantMode);
        const QString codificado = CodificarParametros(parametros);
        if (!post && !codificado.isEmpty()) url.setQuery(codificado, QUrl::TolerantMode);
        if (!url.isValid()) throw std::runtime_error(("dirección no válida: " + servidor).toStdString());

        QNetworkRequest req(url);
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        if (FSSL) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
            if (!casAdicionales().isEmpty()) tls.addCaCertificates(casAdicionales());
            req.setSslConfiguration(tls);
        }
        if (proxyHost_.isEmpty()) {
            FCliente->setProxy(QNetworkProxy::NoProxy);
        } else if (FSSL) {
            // The tunnel is set up before anything of the request goes out; it answers a
            // challenge with the credentials itself.
            FCliente->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxyHost_, proxyPort_, proxyUsuario_, proxyPassword_));
        } else {
            // A plain request goes to the proxy as it is: the credentials travel with it, so that no
            // challenge can make the body go out a second time; a refusal is the proxy's 407.
            FCliente->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxyHost_, proxyPort_));
            if (!proxyUsuario_.isEmpty())
                req.setRawHeader("Proxy-Authorization",
                                 "Basic " + (proxyUsuario_ + QLatin1Char(':') + proxyPassword_).toUtf8().toBase64());
        }

        respuesta_.reset();
        completo_.reset();
        avisos_ = {};
        caducado_ = false;
        enviado_ = false;
        recibidos_ = 0;
        anunciado_ = 0;
        qint64 tamano = 0;
        if (post) {
            const QByteArray cuerpo = codificado.toLatin1();
            tamano = cuerpo.size();
            req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
            req.setHeader(QNetworkRequest::ContentLengthHeader, tamano);
            req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            auto* dispositivo = new TCuerpoUnaVez(cuerpo, this);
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
        if (!post) connect(r, &QNetworkReply::requestSent, this, enviado);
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
        Rearmar(post && tamano == 0 ? qMax(kTimeoutSegundos, recepcion_) : kTimeoutSegundos);
        if (reply_) espera.exec();
        // The end of the exchange, told once it is over: what is still pending first, then the
        // complete answer.
        Notificar();
        if (FGrafico && completo_) FGrafico->recibirDatos(int(completo_->first), int(completo_->second), true);
        completo_.reset();
    } catch (const std::exception& e) {
        fallo_ = true;
        texto_ = (post ? QStringLiteral("Error en Post:") : QStringLiteral("Error en Get:")) + QString::fromUtf8(e.what());
    }
    respuesta = FRespuesta();
    return !fallo_;
}

void ThttpRTC::Avisar(TAviso aviso, qint64 bytes) {
    if (!FGrafico) return;
    const bool programado = avisos_.enviados || avisos_.recibidos;
    (aviso == TAviso::Enviados ? avisos_.enviados : avisos_.recibidos) = bytes;
    if (!programado) QMetaObject::invokeMethod(this, &ThttpRTC::Notificar, Qt::QueuedConnection);
}

void ThttpRTC::Notificar() {
    const TAvisos a = std::exchange(avisos_, {});
    if (!FGrafico) return;
    if (a.enviados) FGrafico->enviarDatos(int(*a.enviados));
    if (a.recibidos) FGrafico->recibirDatos(int(*a.recibidos), int(anunciado_), false);
}

void ThttpRTC::Terminado() {
    QNetworkReply* r = reply_;
    if (!r) return;
    vigia_->stop();
    reply_ = nullptr;
    r->disconnect(this);
    const QVariant estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (esAbortada(r)) {
        const int error = caducado_ ? int(QNetworkReply::TimeoutError) : int(r->error());
        if (revision_ == TRevisionHttp::Verificador) {
            const int st = estado.isValid() ? estado.toInt() : 0;
            codigo_ = QString::number(st != 0 ? st : NumeroErrorSistema(error));
            texto_ = (st == 0 && !enviado_) ? r->errorString() : QString::fromLatin1(kSinConexion);
        } else {
            codigo_ = QString::number(estado.isValid() ? estado.toInt() : 0);
            texto_ = QString::fromLatin1(kSinConexion);
        }
        fallo_ = true;
    } else {
        respuesta_ = r->readAll();
        const int st = estado.toInt();
        if (st != 200) {
            codigo_ = QString::number(st);
            QString t;
            TextoEstadoHTTP(st, t);
            texto_ = t;
            fallo_ = true;
        }
        completo_.emplace(qMax<qint64>(recibidos_, respuesta_->size()),
                          r->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    }
    r->deleteLater();
}

void ThttpRTC::Desconectar() {
    if (!reply_) return;
    reply_->abort();  // finishes the exchange as aborted
    // Whatever the transfer still does in the background, the wait is bounded.
    for (int ronda = 0; reply_ && ronda < 100; ++ronda) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (reply_) QThread::msleep(10);
    }
    if (reply_) Terminado();
}
