// The environment's proxy exclusions (no_proxy) as curl and wget read them, applied to the address
// the program is about to ask.
#include "submission/UConfProxy.h"

#include <gtest/gtest.h>

namespace {

class TNoProxy {
public:
    explicit TNoProxy(const QByteArray& valor) : habia_(qEnvironmentVariableIsSet("no_proxy")), antes_(qgetenv("no_proxy")) {
        qputenv("no_proxy", valor);
    }
    ~TNoProxy() { habia_ ? qputenv("no_proxy", antes_) : qunsetenv("no_proxy"); }

private:
    bool habia_;
    QByteArray antes_;
};

}  // namespace

TEST(ProxySistema, TheExclusionsNameHostsDomainsAddressesAndPorts) {
    struct Caso {
        const char* noProxy;
        const char* url;
        bool excluido;
    };
    const Caso casos[] = {
        {"agencia.example", "https://agencia.example/zeriva", true},
        {"agencia.example", "https://www.agencia.example/", true},  // its domain
        {".agencia.example", "http://agencia.example/", true},
        {"*.agencia.example", "http://serveis.agencia.example/", true},
        {"agencia.example", "http://altraagencia.example/", false},  // a suffix, not the domain
        {"agencia.example", "http://agencia.example.net/", false},
        {"AGENCIA.example.", "http://agencia.EXAMPLE/", true},
        {"altra, agencia.example", "http://agencia.example/", true},
        {"agencia.example:8443", "https://agencia.example:8443/", true},
        {"agencia.example:8443", "https://agencia.example/", false},
        {"agencia.example:443", "https://agencia.example/", true},  // the scheme's port
        {"127.0.0.1", "http://127.0.0.1:8080/", true},
        {"0.0.1", "http://127.0.0.1/", false},  // addresses match whole
        {"[::1]:80", "http://[::1]/", true},
        {"::1", "http://[::1]/", true},
        {"*", "http://qualsevol.example/", true},
        {"", "http://agencia.example/", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.noProxy) + " " + c.url);
        TNoProxy e(c.noProxy);
        EXPECT_EQ(ExcluidoDelProxy(QUrl(QString::fromLatin1(c.url))), c.excluido);
    }
}
