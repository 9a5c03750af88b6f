#pragma once
// The proxy the desktop is set to use, in the text form "host:port" (one proxy for every scheme) or
// "scheme=host:port;scheme=host:port" (one per scheme, "socks=" for a SOCKS proxy), and its reading
// for one scheme or for one address.
#include <QString>
#include <QUrl>
#include <functional>

struct TProxyProtocolo {
    QString host;        // empty when there is none
    int port = 0;        // 0 when there is none or it is no number
    bool socks = false;  // a SOCKS proxy, which the program cannot go through
};

// The system proxy text for the agency's service as conf.bd names it, or empty for a direct
// connection: from Qt's view of the system settings, else the http_proxy / https_proxy
// environment, with the environment's exclusions (no_proxy) applied.
QString LeerProxySistema();
// The scheme's HTTP proxy in that text (none for a SOCKS one).
TProxyProtocolo ObtenerProxyProtocolo(const QString& esquema);
TProxyProtocolo ObtenerProxyHttp();
// The system proxy for exactly the address to be requested (its scheme, host and port).
TProxyProtocolo ObtenerProxyPara(const QUrl& destino);
// Whether the environment's exclusions (no_proxy, else NO_PROXY) name the address.
bool ExcluidoDelProxy(const QUrl& destino);

// Tests give the system proxy text; an empty function goes back to the system's.
void EstablecerFuenteProxySistema(std::function<QString()> fuente);
