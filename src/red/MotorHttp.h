#pragma once
// The network library's own calls beside its entry point (red/Red.h): a test's trust in its own
// certificate authority and the mapping of Qt's transfer errors to socket-style numbers. Only code
// that links the library (the checker, the tests) includes this header.
#include "red/ApiRed.h"

#include <QList>
#include <QSslCertificate>

// Test hook: certificate authorities trusted besides the system's (a test's own CA). Every check of
// the chain and of the host name still applies.
ZERIVA_RED_API void EstablecerCAsAdicionales(const QList<QSslCertificate>& cas);

// The socket-style error number the checker reports for a failure before any answer (Qt's
// QNetworkReply::NetworkError in, the Winsock / WinINet number of the same failure out).
ZERIVA_RED_API int NumeroErrorSistema(int errorRed);
