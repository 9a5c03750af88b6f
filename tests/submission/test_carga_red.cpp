// The program's side of the network library: loaded from a folder on the first exchange when it is
// not linked in (as in the program), and an exchange without it failing as a refused connection.
// This binary links the library, so the tests point the loader at a folder of their own.
#include "red/Red.h"
#include "submission/UFSocket.h"
#include "submission/UThttpRTC.h"
#include "submission/test_http_doble.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using doble::TDobleAgencia;

namespace {

const QString kHost = QStringLiteral("127.0.0.1");
const QString kSinConexion = QStringLiteral("No se ha podido conectar con el servidor.");

struct Resultado {
    bool ok;
    QString codigo, texto;
    bool hayCuerpo;
    QByteArray cuerpo;
};

Resultado post(TRevisionHttp revision, quint16 puerto, const QStringList* campos, const QString& ruta) {
    ThttpRTC h(revision);
    const QByteArray* r = nullptr;
    const bool ok = h.Post(kHost, QString::number(puerto), r, campos, ruta);
    return {ok, h.FCodigo(), h.FTexto(), r != nullptr, r ? *r : QByteArray()};
}

// A port nobody listens on: the double's, once it has stopped.
quint16 puertoLibre() {
    TDobleAgencia d;
    return d.puerto();
}

class CargaRed : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(conLibreria_.isValid() && sinLibreria_.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZERIVA_BIN_DIR "/" ZERIVA_RED_FICHERO),
                                conLibreria_.filePath(QStringLiteral(ZERIVA_RED_FICHERO))));
    }
    void TearDown() override { EstablecerCarpetaRedQt({}); }

    QTemporaryDir conLibreria_;
    QTemporaryDir sinLibreria_;
};

}  // namespace

TEST_F(CargaRed, TheLibraryOfTheGivenFolderRunsTheExchange) {
    EstablecerCarpetaRedQt(conLibreria_.path());
    red::IRed* cargada = RedQt();
    ASSERT_NE(cargada, nullptr);
    // Its own copy, not the one this binary links.
    EXPECT_NE(cargada, zeriva_red());
    EXPECT_EQ(RedQt(), cargada);

    TDobleAgencia agencia;
    agencia.responder(QStringLiteral("/zeriva/obtener"), doble::Respuesta(200, QStringLiteral("OK\r\n18000123")));
    const QStringList campos{QStringLiteral("proyecto=TAVEK_2010"), QStringLiteral("origen=B 12&3")};
    const Resultado r = post(TRevisionHttp::Principal, agencia.puerto(), &campos, QStringLiteral("/zeriva/obtener"));
    EXPECT_TRUE(r.ok) << r.codigo.toStdString();
    EXPECT_EQ(r.cuerpo, QByteArray("OK\r\n18000123"));
    const auto ps = agencia.peticiones();
    ASSERT_EQ(ps.size(), 1);
    EXPECT_EQ(TDobleAgencia::cuerpo(ps[0]), QByteArray("proyecto=TAVEK_2010&origen=B+12%263"));

    // A status of the server is still the server's answer.
    agencia.responder(QStringLiteral("/n"), doble::Respuesta(404, QStringLiteral("no")));
    const Resultado n = post(TRevisionHttp::Principal, agencia.puerto(), nullptr, QStringLiteral("/n"));
    EXPECT_FALSE(n.ok);
    EXPECT_EQ(n.codigo, QStringLiteral("404"));
    EXPECT_EQ(n.texto, QStringLiteral("No se ha encontrado la dirección indicada"));
    EXPECT_EQ(n.cuerpo, QByteArray("no"));
}

// A missing or damaged library is the program's fault, not the network's: the exchange says that
// the library could not be loaded and why, where a refused connection would send the user to check
// the internet.
TEST_F(CargaRed, WithoutTheLibraryAnExchangeSaysSoWithTheLoadersReason) {
    const quint16 libre = puertoLibre();
    const Resultado rechazada = post(TRevisionHttp::Principal, libre, nullptr, QStringLiteral("/a"));
    EXPECT_FALSE(rechazada.ok);
    EXPECT_EQ(rechazada.codigo, QStringLiteral("0"));
    EXPECT_EQ(rechazada.texto, kSinConexion);

    QTemporaryDir danada;
    ASSERT_TRUE(danada.isValid());
    {
        QFile f(danada.filePath(QStringLiteral(ZERIVA_RED_FICHERO)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'z'));
    }
    struct Caso {
        QString carpeta;
        QString motivo;  // what the loader says, in part
    };
    const Caso casos[] = {{sinLibreria_.path(), QStringLiteral("cannot open shared object file")},
                          {danada.path(), QStringLiteral("invalid ELF header")}};
    TDobleAgencia agencia;
    agencia.responder(QStringLiteral("/a"), doble::Respuesta(200, QStringLiteral("hola")));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.carpeta.toStdString());
        EstablecerCarpetaRedQt(c.carpeta);
        EXPECT_EQ(RedQt(), nullptr);
        const QString motivo = ErrorCargaRedQt();
        EXPECT_TRUE(motivo.contains(c.motivo)) << motivo.toStdString();
        EXPECT_TRUE(motivo.contains(c.carpeta)) << motivo.toStdString();
        for (const TRevisionHttp revision : {TRevisionHttp::Principal, TRevisionHttp::Verificador}) {
            const Resultado r = post(revision, agencia.puerto(), nullptr, QStringLiteral("/a"));
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.codigo, QStringLiteral("0"));
            EXPECT_EQ(r.texto,
                      QStringLiteral("No se ha podido cargar la biblioteca de red del programa (libZerivaRed.so): ") + motivo);
            EXPECT_FALSE(r.hayCuerpo);
        }
        // What the connection window hands the submission, in the program's language.
        tfConexion con;
        con.servidor = kHost;
        con.puerto = agencia.puertoTexto();
        con.ruta = QStringLiteral("/a");
        con.metodo = QStringLiteral("POST");
        TFSocket::EjecutarOculto(con, 3);
        EXPECT_FALSE(con.respuesta);
        EXPECT_EQ(con.codigo, QStringLiteral("0"));
        EXPECT_EQ(con.texto,
                  QStringLiteral("No s'ha pogut carregar la biblioteca de xarxa del programa (libZerivaRed.so): ") + motivo);
        EXPECT_FALSE(con.enviado);
    }
    EXPECT_TRUE(agencia.peticiones().isEmpty());
}

TEST_F(CargaRed, TheLoadedLibraryAnswersTheSystemProxy) {
    const bool habia = qEnvironmentVariableIsSet("http_proxy");
    const QByteArray antes = qgetenv("http_proxy");
    qputenv("http_proxy", "http://proxy.local:3128");
    EstablecerCarpetaRedQt(conLibreria_.path());
    ASSERT_NE(RedQt(), nullptr);
    const red::TProxy p = RedQt()->ProxySistema(QUrl(QStringLiteral("http://agencia.example/")));
    EXPECT_EQ(p.host, QStringLiteral("proxy.local"));
    EXPECT_EQ(p.puerto, 3128);
    habia ? qputenv("http_proxy", antes) : qunsetenv("http_proxy");
}
