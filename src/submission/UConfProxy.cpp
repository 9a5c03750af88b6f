#include "submission/UConfProxy.h"

#include "common/Uxmlini.h"
#include "red/Red.h"
#include "submission/UThttpRTC.h"

#include <exception>
#include <optional>

namespace {

std::function<QString()>& fuente() {
    static std::function<QString()> f;
    return f;
}

QString hostPuerto(const QString& host, int port) {
    if (host.isEmpty()) return {};
    return port > 0 ? host + QLatin1Char(':') + QString::number(port) : host;
}

bool esSocks(const QString& esquema) { return esquema.startsWith(QLatin1String("socks"), Qt::CaseInsensitive); }

// An environment proxy such as "http://user:pw@proxy.local:3128/", "proxy.local:3128" or
// "socks5://proxy.local:1080".
TProxyProtocolo desdeEntorno(const char* nombre) {
    QByteArray v = qgetenv(nombre);
    if (v.isEmpty()) v = qgetenv(QByteArray(nombre).toUpper().constData());
    if (v.isEmpty()) return {};
    QString s = QString::fromLocal8Bit(v).trimmed();
    if (!s.contains(QLatin1String("://"))) s.prepend(QLatin1String("http://"));
    const QUrl u(s);
    if (u.host().isEmpty()) return {};
    return {u.host(), u.port(esSocks(u.scheme()) ? 1080 : 0), esSocks(u.scheme())};
}

// The desktop's proxy for the address: Qt's view of the system settings through the network
// library, else the environment; none when the exclusions name the address.
TProxyProtocolo delSistema(const QUrl& destino) {
    if (ExcluidoDelProxy(destino)) return {};
    if (red::IRed* r = RedQt()) {
        const red::TProxy p = r->ProxySistema(destino);
        if (!p.host.isEmpty()) return {p.host, p.puerto, p.socks};
    }
    return desdeEntorno(destino.scheme() == QLatin1String("https") ? "https_proxy" : "http_proxy");
}

// The agency's host as conf.bd names it; a neutral one where it cannot be read.
QString hostAgencia() {
    try {
        QDomDocument doc = LeerConfiguracion();
        QString h = GetIni(doc).Get_Servlet().Get_Servidor().trimmed();
        h.remove(QStringLiteral("https://"), Qt::CaseInsensitive);
        h.remove(QStringLiteral("http://"), Qt::CaseInsensitive);
        if (!h.isEmpty()) return h;
    } catch (const std::exception&) {}
    return QStringLiteral("www.example.com");
}

QString texto(const TProxyProtocolo& p) {
    if (p.host.isEmpty()) return {};
    return (p.socks ? QStringLiteral("socks=") : QString()) + hostPuerto(p.host, p.port);
}

QString proxySistemaLinux() {
    const QString host = hostAgencia();
    const TProxyProtocolo ph = delSistema(QUrl(QStringLiteral("http://") + host + QLatin1Char('/')));
    const TProxyProtocolo ps = delSistema(QUrl(QStringLiteral("https://") + host + QLatin1Char('/')));
    if (ph.host.isEmpty() && ps.host.isEmpty()) return {};
    if (ph.socks || ps.socks) {
        // A SOCKS proxy stands for the schemes that have no proxy of their own.
        QStringList partes;
        if (!ph.host.isEmpty() && !ph.socks) partes << QLatin1String("http=") + hostPuerto(ph.host, ph.port);
        if (!ps.host.isEmpty() && !ps.socks) partes << QLatin1String("https=") + hostPuerto(ps.host, ps.port);
        partes << texto(ph.socks ? ph : ps);
        return partes.join(QLatin1Char(';'));
    }
    const QString http = hostPuerto(ph.host, ph.port);
    const QString https = hostPuerto(ps.host, ps.port);
    if (https.isEmpty() || https == http) return http;
    if (http.isEmpty()) return QLatin1String("https=") + https;
    return QLatin1String("http=") + http + QLatin1String(";https=") + https;
}

// The text's entry for a scheme; a SOCKS entry stands for every scheme without one.
TProxyProtocolo leerTexto(QString text, const QString& esquema) {
    TProxyProtocolo r;
    if (text.isEmpty()) return r;
    const auto entrada = [&text](const QString& clave) -> std::optional<QString> {
        const qsizetype at = text.indexOf(clave + QLatin1Char('='));
        if (at < 0) return std::nullopt;
        QString t = text.mid(at + clave.size() + 1);
        const qsizetype semi = t.indexOf(QLatin1Char(';'));
        if (semi >= 0) t.truncate(semi);
        return t;
    };
    if (const auto e = entrada(esquema)) {
        text = *e;
    } else if (const auto s = entrada(QStringLiteral("socks"))) {
        text = *s;
        r.socks = true;
    } else if (text.contains(QLatin1Char('='))) {
        // A list of other schemes' proxies ("ftp=f:21"): none for this scheme.
        return r;
    }
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) return {};
    r.host = text.left(colon);
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok);  // digits only: toInt is locale-independent
    r.port = ok ? port : 0;
    return r;
}

// An IPv4 or IPv6 address, which only an entry naming it whole excludes.
bool esDireccion(const QString& host) {
    if (host.contains(QLatin1Char(':'))) return true;
    for (const QChar c : host)
        if (!c.isDigit() && c != QLatin1Char('.')) return false;
    return !host.isEmpty();
}

}  // namespace

void EstablecerFuenteProxySistema(std::function<QString()> f) { fuente() = std::move(f); }

QString LeerProxySistema() { return fuente() ? fuente()() : proxySistemaLinux(); }

bool ExcluidoDelProxy(const QUrl& destino) {
    // As curl and wget read it: a comma-separated list of host names, each matching the host itself
    // and every host of its domain (a leading "." or "*." changes nothing), addresses matched
    // whole, "*" matching every address; an entry with ":port" matches that port only.
    QByteArray lista = qgetenv("no_proxy");
    if (lista.isEmpty()) lista = qgetenv("NO_PROXY");
    const QString host = destino.host().toLower();
    if (lista.isEmpty() || host.isEmpty()) return false;
    const int puerto = destino.port(destino.scheme() == QLatin1String("https") ? 443 : 80);
    for (const QByteArray& crudo : lista.split(',')) {
        QString e = QString::fromLocal8Bit(crudo.trimmed()).toLower();
        if (e == QLatin1String("*")) return true;
        if (e.startsWith(QLatin1String("*."))) e.remove(0, 1);
        if (e.startsWith(QLatin1Char('.'))) e.remove(0, 1);
        // "host:port" and "[v6]:port"; a bare IPv6 address has colons of its own.
        const qsizetype dp = e.lastIndexOf(QLatin1Char(':'));
        if (dp > 0 && (e.count(QLatin1Char(':')) == 1 || e.startsWith(QLatin1Char('[')))) {
            bool ok = false;
            const int p = e.mid(dp + 1).toInt(&ok);
            if (!ok || p != puerto) continue;
            e.truncate(dp);
        }
        if (e.startsWith(QLatin1Char('[')) && e.endsWith(QLatin1Char(']'))) e = e.mid(1, e.size() - 2);
        if (e.endsWith(QLatin1Char('.'))) e.chop(1);
        if (e.isEmpty()) continue;
        if (host == e || (!esDireccion(host) && host.endsWith(QLatin1Char('.') + e))) return true;
    }
    return false;
}

TProxyProtocolo ObtenerProxyProtocolo(const QString& esquema) {
    // The scheme's own HTTP proxy only: a SOCKS one is no value for the proxy fields.
    const TProxyProtocolo p = leerTexto(LeerProxySistema(), esquema);
    return p.socks ? TProxyProtocolo{} : p;
}

TProxyProtocolo ObtenerProxyHttp() { return ObtenerProxyProtocolo(QStringLiteral("http")); }

TProxyProtocolo ObtenerProxyPara(const QUrl& destino) {
    if (fuente()) return leerTexto(fuente()(), destino.scheme());
    return delSistema(destino);
}
