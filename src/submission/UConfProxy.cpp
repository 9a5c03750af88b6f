#include "submission/UConfProxy.h"

#include "red/Red.h"
#include "submission/UThttpRTC.h"

#include <QUrl>

namespace {

std::function<QString()>& fuente() {
    static std::function<QString()> f;
    return f;
}

QString hostPuerto(const QString& host, int port) {
    if (host.isEmpty()) return {};
    return port > 0 ? host + QLatin1Char(':') + QString::number(port) : host;
}

// An environment proxy such as "http://user:pw@proxy.local:3128/" or "proxy.local:3128".
QString desdeEntorno(const char* nombre) {
    QByteArray v = qgetenv(nombre);
    if (v.isEmpty()) v = qgetenv(QByteArray(nombre).toUpper().constData());
    if (v.isEmpty()) return {};
    QString s = QString::fromLocal8Bit(v).trimmed();
    if (!s.contains(QLatin1String("://"))) s.prepend(QLatin1String("http://"));
    const QUrl u(s);
    return hostPuerto(u.host(), u.port(-1));
}

// Qt's view of the system settings, through the network library; none without it.
QString delSistema(const QString& esquema) {
    red::IRed* r = RedQt();
    if (!r) return {};
    const red::TProxy p = r->ProxySistema(esquema);
    return hostPuerto(p.host, p.puerto);
}

QString proxySistemaLinux() {
    QString http = delSistema(QStringLiteral("http"));
    if (http.isEmpty()) http = desdeEntorno("http_proxy");
    QString https = delSistema(QStringLiteral("https"));
    if (https.isEmpty()) https = desdeEntorno("https_proxy");
    if (http.isEmpty() && https.isEmpty()) return {};
    if (https.isEmpty() || https == http) return http;
    if (http.isEmpty()) return QLatin1String("https=") + https;
    return QLatin1String("http=") + http + QLatin1String(";https=") + https;
}

}  // namespace

void EstablecerFuenteProxySistema(std::function<QString()> f) { fuente() = std::move(f); }

QString LeerProxySistema() { return fuente() ? fuente()() : proxySistemaLinux(); }

TProxyProtocolo ObtenerProxyProtocolo(const QString& esquema) {
    TProxyProtocolo r;
    QString text = LeerProxySistema();
    if (text.isEmpty()) return r;
    const QString clave = esquema + QLatin1Char('=');
    const qsizetype at = text.indexOf(clave);
    if (at >= 0) {
        text = text.mid(at + clave.size());
        const qsizetype semi = text.indexOf(QLatin1Char(';'));
        if (semi >= 0) text.truncate(semi);
    } else if (text.contains(QLatin1Char('='))) {
        // A list of other schemes' proxies ("ftp=f:21"): none for this scheme.
        return r;
    }
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) return r;
    r.host = text.left(colon);
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok);  // digits only: toInt is locale-independent
    r.port = ok ? port : 0;
    return r;
}

TProxyProtocolo ObtenerProxyHttp() { return ObtenerProxyProtocolo(QStringLiteral("http")); }
