#pragma once
// The proxy the desktop is set to use, in the text form "host:port" (one proxy for every scheme) or
// "scheme=host:port;scheme=host:port" (one per scheme), and its reading for one scheme.
#include <QString>
#include <functional>

struct TProxyProtocolo {
    QString host;  // empty when there is none
    int port = 0;  // 0 when there is none or it is no number
};

// The system proxy text, or empty for a direct connection: from Qt's view of the system settings
// for an http:// address, else the http_proxy / https_proxy environment.
QString LeerProxySistema();
TProxyProtocolo ObtenerProxyProtocolo(const QString& esquema);
TProxyProtocolo ObtenerProxyHttp();

// Tests give the system proxy text; an empty function goes back to the system's.
void EstablecerFuenteProxySistema(std::function<QString()> fuente);
