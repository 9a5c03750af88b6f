// A local stand-in for the agency's submission service, for tests and for trying the program by
// hand: it answers the code request, the package and the company-data request over HTTP or HTTPS,
// records every request it receives, can hold an answer or drop the connection, and can act as an
// HTTP proxy (with or without credentials). It listens on 127.0.0.1 only.
#include "common/UTCrypto.h"
#include "common/Uxmlini.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <cstdio>

namespace {

const char kAyuda[] =
    "Doble local del servei de presentació de l'agència (proves i ús manual).\n"
    "\n"
    "Escolta només a 127.0.0.1. En arrencar escriu a la sortida estàndard una línia\n"
    "\"PUERTO <n>\" amb el port on escolta (amb --puerto 0, el valor per defecte, un port lliure).\n"
    "\n"
    "Respon, sobre els camins configurats:\n"
    "  --obtener CAMÍ       (defecte /zeriva/obtener)      \"OK\" CR LF i un codi nou\n"
    "  --procesar CAMÍ      (defecte /zeriva/procesar)     \"DECATEGORIA\"\n"
    "  --datosempresa CAMÍ  (defecte /zeriva/datosempresa) un document empreses per al cif=\n"
    "  --conf FITXER        pren els tres camins del conf.bd xifrat indicat\n"
    "L'arrel / respon una pàgina 200 (com un servidor web qualsevol); un altre camí respon 404.\n"
    "\n"
    "  --tls CERT.pem,CLAU.pem   serveix HTTPS amb aquest certificat i clau (el client verifica\n"
    "                            la cadena i el nom: el certificat ha de ser per a 127.0.0.1 o\n"
    "                            localhost i d'una autoritat en què el client confiï)\n"
    "  --respuestas FITXER  respostes triades per camí, rellegides a cada petició (JSON):\n"
    "      {\"/zeriva/obtener\": {\"estado\": 500, \"cuerpo\": \"...\", \"cabeceras\": {\"Location\": \"...\"},\n"
    "                           \"retener_ms\": 1500, \"retener\": true, \"cerrar\": true}}\n"
    "      retener: no respon mai (per a cancel·lar i per als temps d'espera);\n"
    "      cerrar: tanca la connexió sense respondre cap estat\n"
    "  --registro FITXER    afegeix una línia JSON per petició rebuda (mètode, destí, capçaleres,\n"
    "                       cos en Base64, si ha arribat com a proxy, si era TLS)\n"
    "  --proxy-usuario U --proxy-password P   com a proxy, exigeix aquestes credencials (Basic)\n"
    "Tota petició en forma absoluta (\"POST http://host:port/camí\") o CONNECT es tracta com a proxy.\n"
    "\n"
    "Ús manual: arrenqueu, per exemple,\n"
    "  agencia_doble --puerto 8080\n"
    "i al programa, a Panell de configuració > Configurar Internet, poseu el servidor 127.0.0.1,\n"
    "el port 8080 i el mode Estàndard (HTTP), amb connexió directa. Per provar el proxy, arrenqueu\n"
    "un segon doble i poseu-lo com a servidor PROXY (127.0.0.1 i el seu port). Perquè el\n"
    "comprovador (Vigrel) faci la prova d'accés a internet contra el doble, arrenqueu el programa\n"
    "amb ZERIVA_SONDA_INTERNET=127.0.0.1:8080.\n";

struct TOpciones {
    QString obtener = QStringLiteral("/zeriva/obtener");
    QString procesar = QStringLiteral("/zeriva/procesar");
    QString datosempresa = QStringLiteral("/zeriva/datosempresa");
    QString respuestas;
    QString registro;
    QString proxyUsuario;
    QString proxyPassword;
    QSslCertificate certificado;
    QSslKey clave;
    bool tls = false;
};

TOpciones g;
int gCodigos = 0;

QByteArray frase(int estado) {
    switch (estado) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

struct TPeticion {
    QByteArray metodo, destino, version;
    QList<QPair<QByteArray, QByteArray>> cabeceras;
    QByteArray cuerpo;
    QByteArray cabecera(const char* nombre) const {
        for (const auto& c : cabeceras)
            if (c.first.compare(nombre, Qt::CaseInsensitive) == 0) return c.second;
        return {};
    }
};

void registrar(const TPeticion& p, bool proxy, bool tls) {
    if (g.registro.isEmpty()) return;
    QJsonObject o;
    o.insert(QStringLiteral("metodo"), QString::fromLatin1(p.metodo));
    o.insert(QStringLiteral("destino"), QString::fromLatin1(p.destino));
    QJsonArray cab;
    for (const auto& c : p.cabeceras) cab.append(QJsonArray{QString::fromLatin1(c.first), QString::fromLatin1(c.second)});
    o.insert(QStringLiteral("cabeceras"), cab);
    o.insert(QStringLiteral("cuerpo"), QString::fromLatin1(p.cuerpo.toBase64()));
    o.insert(QStringLiteral("proxy"), proxy);
    o.insert(QStringLiteral("tls"), tls);
    QFile f(g.registro);
    if (f.open(QIODevice::Append)) {
        f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        f.flush();
    }
}

QJsonObject respuestaElegida(const QString& camino) {
    if (g.respuestas.isEmpty()) return {};
    QFile f(g.respuestas);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object().value(camino).toObject();
}

QByteArray respuestaHttp(int estado, const QByteArray& cuerpo, const QJsonObject& cabeceras = {},
                         const QByteArray& tipo = "text/plain; charset=windows-1252") {
    QByteArray r = "HTTP/1.1 " + QByteArray::number(estado) + ' ' + frase(estado) + "\r\n";
    r += "Content-Type: " + tipo + "\r\n";
    r += "Content-Length: " + QByteArray::number(cuerpo.size()) + "\r\n";
    r += "Connection: close\r\n";
    for (auto it = cabeceras.begin(); it != cabeceras.end(); ++it)
        r += it.key().toLatin1() + ": " + it.value().toString().toLatin1() + "\r\n";
    return r + "\r\n" + cuerpo;
}

// Form fields of a request's body or query, decoded from their Windows-1252 bytes.
QHash<QString, QString> campos(const TPeticion& p) {
    QByteArray texto = p.cuerpo;
    const qsizetype q = p.destino.indexOf('?');
    if (p.metodo == "GET" && q >= 0) texto = p.destino.mid(q + 1);
    QHash<QString, QString> out;
    for (const QByteArray& par : texto.split('&')) {
        const qsizetype igual = par.indexOf('=');
        if (igual < 0) continue;
        QByteArray v = par.mid(igual + 1);
        v.replace('+', ' ');
        out.insert(QString::fromLatin1(par.left(igual)), QString::fromLatin1(QByteArray::fromPercentEncoding(v)));
    }
    return out;
}

// What the agency answers when the test chose nothing for the path.
QByteArray respuestaAgencia(const TPeticion& p, const QString& camino) {
    const QHash<QString, QString> c = campos(p);
    if (camino == g.obtener || camino == g.procesar || camino == g.datosempresa) {
        if (c.value(QStringLiteral("version"), QStringLiteral("1.0")) != QLatin1String("1.0"))
            return respuestaHttp(200, "version");
    }
    if (camino == g.obtener) return respuestaHttp(200, "OK\r\n" + QByteArray::number(18000000 + ++gCodigos));
    if (camino == g.procesar) return respuestaHttp(200, "DECATEGORIA");
    if (camino == g.datosempresa) {
        const QString cif = c.value(QStringLiteral("cif")).toHtmlEscaped();
        const QString xml = QStringLiteral(
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><empreses><empresa><nif>%1</nif>"
                                "<nom>Empresa de prova %1</nom><animlucre>S</animlucre></empresa></empreses>")
                                .arg(cif);
        return respuestaHttp(200, xml.toUtf8(), {}, "text/xml; charset=utf-8");
    }
    // The root stands in for a public web server (the checker's internet probe).
    if (camino == QLatin1String("/"))
        return respuestaHttp(200, "<html><body><p>Doble de l'agència</p></body></html>", {}, "text/html");
    return respuestaHttp(404, "<html><body><h1>404 Not Found</h1><p>" + camino.toHtmlEscaped().toUtf8() +
                                  "</p></body></html>",
                         {}, "text/html");
}

bool credencialesProxyValidas(const TPeticion& p) {
    if (g.proxyUsuario.isEmpty() && g.proxyPassword.isEmpty()) return true;
    const QByteArray esperado =
        "Basic " + (g.proxyUsuario + QLatin1Char(':') + g.proxyPassword).toUtf8().toBase64();
    return p.cabecera("Proxy-Authorization") == esperado;
}

const QByteArray kPide407 =
    "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"doble\"\r\n"
    "Content-Length: 0\r\nConnection: close\r\n\r\n";

// One client connection: one request, one answer, then the connection closes.
class TConexion : public QObject {
public:
    TConexion(QTcpSocket* s, bool tls) : QObject(s), s_(s), tls_(tls) {
        connect(s_, &QTcpSocket::readyRead, this, [this] { Leer(); });
        connect(s_, &QTcpSocket::disconnected, s_, &QObject::deleteLater);
    }

private:
    void Leer() {
        if (tunel_) {
            tunel_->write(s_->readAll());
            return;
        }
        if (hecho_) {
            s_->readAll();
            return;
        }
        buf_ += s_->readAll();
        const qsizetype fin = buf_.indexOf("\r\n\r\n");
        if (fin < 0) return;
        TPeticion p;
        const QList<QByteArray> lineas = buf_.left(fin).split('\n');
        const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
        p.metodo = primera.value(0);
        p.destino = primera.value(1);
        p.version = primera.value(2);
        for (qsizetype i = 1; i < lineas.size(); ++i) {
            const QByteArray l = lineas[i].trimmed();
            const qsizetype dp = l.indexOf(':');
            if (dp > 0) p.cabeceras.append({l.left(dp).trimmed(), l.mid(dp + 1).trimmed()});
        }
        const qsizetype largo = p.cabecera("Content-Length").toLongLong();
        if (buf_.size() - (fin + 4) < largo) return;
        p.cuerpo = buf_.mid(fin + 4, largo);
        hecho_ = true;
        if (p.metodo == "CONNECT") return Tunel(p);
        if (p.destino.startsWith("http://")) return Reenviar(p);
        Servir(p);
    }

    void Servir(const TPeticion& p) {
        registrar(p, false, tls_);
        QString camino = QString::fromLatin1(p.destino);
        camino.truncate(camino.indexOf(QLatin1Char('?')) >= 0 ? camino.indexOf(QLatin1Char('?')) : camino.size());
        const QJsonObject elegida = respuestaElegida(camino);
        if (elegida.value(QStringLiteral("cerrar")).toBool()) {
            s_->disconnectFromHost();
            return;
        }
        if (elegida.value(QStringLiteral("retener")).toBool()) return;  // until the client gives up
        QByteArray r;
        if (elegida.contains(QStringLiteral("estado")) || elegida.contains(QStringLiteral("cuerpo")))
            r = respuestaHttp(elegida.value(QStringLiteral("estado")).toInt(200),
                              elegida.value(QStringLiteral("cuerpo")).toString().toUtf8(),
                              elegida.value(QStringLiteral("cabeceras")).toObject());
        else
            r = respuestaAgencia(p, camino);
        const int demora = elegida.value(QStringLiteral("retener_ms")).toInt(0);
        if (demora <= 0) return Responder(r);
        QPointer<TConexion> yo(this);
        QTimer::singleShot(demora, this, [yo, r] {
            if (yo) yo->Responder(r);
        });
    }

    void Responder(const QByteArray& r) {
        s_->write(r);
        s_->disconnectFromHost();  // after the pending bytes are written
    }

    // A proxy request "METHOD http://host:port/path": passed on to the host, its answer passed back.
    void Reenviar(const TPeticion& p) {
        registrar(p, true, tls_);
        if (!credencialesProxyValidas(p)) return Responder(kPide407);
        const QUrl url(QString::fromLatin1(p.destino));
        QByteArray salida = p.metodo + ' ' + url.path(QUrl::FullyEncoded).toLatin1();
        if (url.hasQuery()) salida += '?' + url.query(QUrl::FullyEncoded).toLatin1();
        salida += " HTTP/1.1\r\n";
        for (const auto& c : p.cabeceras) {
            if (c.first.startsWith("Proxy-") || c.first.compare("Connection", Qt::CaseInsensitive) == 0) continue;
            salida += c.first + ": " + c.second + "\r\n";
        }
        salida += "Connection: close\r\n\r\n" + p.cuerpo;
        Conectar(url.host(), quint16(url.port(80)), salida);
    }

    void Tunel(const TPeticion& p) {
        registrar(p, true, tls_);
        if (!credencialesProxyValidas(p)) return Responder(kPide407);
        const QList<QByteArray> hp = p.destino.split(':');
        Conectar(QString::fromLatin1(hp.value(0)), quint16(hp.value(1).toUInt()), {},
                 "HTTP/1.1 200 Connection established\r\n\r\n");
    }

    void Conectar(const QString& host, quint16 puerto, const QByteArray& salida, const QByteArray& alConectar = {}) {
        tunel_ = new QTcpSocket(this);
        connect(tunel_, &QTcpSocket::connected, this, [this, salida, alConectar] {
            if (!alConectar.isEmpty()) s_->write(alConectar);
            tunel_->write(salida);
        });
        connect(tunel_, &QTcpSocket::readyRead, this, [this] { s_->write(tunel_->readAll()); });
        connect(tunel_, &QTcpSocket::disconnected, this, [this] { s_->disconnectFromHost(); });
        connect(tunel_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            if (e != QAbstractSocket::RemoteHostClosedError) Responder(respuestaHttp(502, "Bad Gateway"));
        });
        connect(s_, &QTcpSocket::disconnected, tunel_, [t = tunel_] { t->disconnectFromHost(); });
        tunel_->connectToHost(host, puerto);
    }

    QTcpSocket* s_;
    QTcpSocket* tunel_ = nullptr;
    bool tls_;
    bool hecho_ = false;
    QByteArray buf_;
};

class TServidor : public QTcpServer {
protected:
    void incomingConnection(qintptr descriptor) override {
        if (!g.tls) {
            auto* s = new QTcpSocket(this);
            s->setSocketDescriptor(descriptor);
            new TConexion(s, false);
            return;
        }
        auto* s = new QSslSocket(this);
        s->setLocalCertificate(g.certificado);
        s->setPrivateKey(g.clave);
        s->setPeerVerifyMode(QSslSocket::VerifyNone);  // the client is not asked for a certificate
        if (!s->setSocketDescriptor(descriptor)) {
            delete s;
            return;
        }
        connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QSslSocket::encrypted, s, [s] { new TConexion(s, true); });
        s->startServerEncryption();
    }
};

QString caminoDe(const QDomDocument& doc, const QString& elemento) {
    return doc.documentElement().firstChildElement(QStringLiteral("servlet")).firstChildElement(elemento).text();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("agencia_doble"));
    QCommandLineParser cl;
    cl.setApplicationDescription(QString::fromUtf8(kAyuda));
    cl.addHelpOption();
    const QCommandLineOption oPuerto(QStringLiteral("puerto"), QStringLiteral("Port d'escolta (0: un de lliure)."),
                                     QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption oObtener(QStringLiteral("obtener"), QStringLiteral("Camí de la petició de codi."), QStringLiteral("camí"));
    const QCommandLineOption oProcesar(QStringLiteral("procesar"), QStringLiteral("Camí del paquet."), QStringLiteral("camí"));
    const QCommandLineOption oDatos(QStringLiteral("datosempresa"), QStringLiteral("Camí de les dades d'empresa."), QStringLiteral("camí"));
    const QCommandLineOption oConf(QStringLiteral("conf"), QStringLiteral("conf.bd xifrat d'on prendre els camins."), QStringLiteral("fitxer"));
    const QCommandLineOption oTls(QStringLiteral("tls"), QStringLiteral("Certificat i clau PEM, separats per una coma."), QStringLiteral("cert,clau"));
    const QCommandLineOption oResp(QStringLiteral("respuestas"), QStringLiteral("Respostes triades (JSON)."), QStringLiteral("fitxer"));
    const QCommandLineOption oReg(QStringLiteral("registro"), QStringLiteral("Registre de peticions (JSON per línia)."), QStringLiteral("fitxer"));
    const QCommandLineOption oPU(QStringLiteral("proxy-usuario"), QStringLiteral("Usuari exigit com a proxy."), QStringLiteral("u"));
    const QCommandLineOption oPP(QStringLiteral("proxy-password"), QStringLiteral("Contrasenya exigida com a proxy."), QStringLiteral("p"));
    cl.addOptions({oPuerto, oObtener, oProcesar, oDatos, oConf, oTls, oResp, oReg, oPU, oPP});
    cl.process(app);

    if (cl.isSet(oConf)) {
        try {
            QFile f(cl.value(oConf));
            if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("no es pot llegir");
            TCrypto c;
            QDomDocument doc = CargarDocumentoIni(c.DesencriptarStream(f.readAll()));
            if (!caminoDe(doc, QStringLiteral("obtener")).isEmpty()) g.obtener = caminoDe(doc, QStringLiteral("obtener"));
            if (!caminoDe(doc, QStringLiteral("procesar")).isEmpty()) g.procesar = caminoDe(doc, QStringLiteral("procesar"));
            if (!caminoDe(doc, QStringLiteral("datosempresa")).isEmpty())
                g.datosempresa = caminoDe(doc, QStringLiteral("datosempresa"));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "agencia_doble: %s: %s\n", qPrintable(cl.value(oConf)), e.what());
            return 2;
        }
    }
    if (cl.isSet(oObtener)) g.obtener = cl.value(oObtener);
    if (cl.isSet(oProcesar)) g.procesar = cl.value(oProcesar);
    if (cl.isSet(oDatos)) g.datosempresa = cl.value(oDatos);
    g.respuestas = cl.value(oResp);
    g.registro = cl.value(oReg);
    g.proxyUsuario = cl.value(oPU);
    g.proxyPassword = cl.value(oPP);
    if (cl.isSet(oTls)) {
        const QStringList par = cl.value(oTls).split(QLatin1Char(','));
        QFile cf(par.value(0)), kf(par.value(1));
        if (!cf.open(QIODevice::ReadOnly) || !kf.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "agencia_doble: no es poden llegir el certificat i la clau\n");
            return 2;
        }
        g.certificado = QSslCertificate(cf.readAll(), QSsl::Pem);
        g.clave = QSslKey(kf.readAll(), QSsl::Rsa, QSsl::Pem);
        if (g.certificado.isNull() || g.clave.isNull()) {
            std::fprintf(stderr, "agencia_doble: certificat o clau no vàlids\n");
            return 2;
        }
        g.tls = true;
    }

    TServidor servidor;
    if (!servidor.listen(QHostAddress::LocalHost, quint16(cl.value(oPuerto).toUInt()))) {
        std::fprintf(stderr, "agencia_doble: %s\n", qPrintable(servidor.errorString()));
        return 1;
    }
    std::printf("PUERTO %u\n", unsigned(servidor.serverPort()));
    std::fflush(stdout);
    return app.exec();
}
