// The HTTP wrapper against the agency double in its own process: direct, through a proxy, over
// verified TLS, the failure codes and texts, the form encoding and the bounded life of an exchange.
#include "red/MotorHttp.h"
#include "submission/UThttpRTC.h"
#include "submission/test_http_doble.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QTimer>
#include <gtest/gtest.h>

using doble::TDobleAgencia;

namespace {

// Loopback address where every double in these tests is reached, so the exchanges stay on this
// machine.
const QString kHost = QStringLiteral("127.0.0.1");
// Text expected when an exchange ends without a usable answer: refused, closed, cut short, timed
// out or stopped by a failed certificate check. An HTTP status brings its own text or none, and
// the size limit has another.
const QString kSinConexion = QStringLiteral("No se ha podido conectar con el servidor.");

// Listener that only records. The counts start at -1, so a report of zero bytes can be told from
// no report at all.
class Grafico : public IhttpGrafico {
public:
    void recibirDatos(int recibidos, int total, bool completo) override {
        ultimoRecibidos = recibidos;
        // Counted rather than flagged, so that a completion told twice fails a test that expects
        // exactly 1.
        if (completo) ++completos;
        (void)total;
    }
    void enviarDatos(int enviados) override { ultimoEnviados = enviados; }
    int ultimoRecibidos = -1;
    int ultimoEnviados = -1;
    int completos = 0;
};

// Copy of what one exchange left in the wrapper, still usable after the wrapper is destroyed or
// used again.
struct Resultado {
    bool ok;
    QString codigo, texto;
    QByteArray cuerpo;
    // Tells a null answer pointer from an answer with an empty body; both leave cuerpo empty.
    bool hayCuerpo;
};

// Handles pending events on every report, as the connection window does to repaint its counts, and
// keeps what it was told, in order.
class GraficoQueProcesa : public IhttpGrafico {
public:
    void recibirDatos(int recibidos, int, bool completo) override {
        // The wording is matched by the tests: they filter on "enviados" and "completo" and
        // compare whole entries such as "completo 11".
        avisos << (completo ? QStringLiteral("completo %1") : QStringLiteral("recibidos %1")).arg(recibidos);
        procesar();
    }
    void enviarDatos(int enviados) override {
        avisos << QStringLiteral("enviados %1").arg(enviados);
        procesar();
    }
    // Runs the event loop again from inside the wrapper's own callback, so an exchange has to
    // stand being re-entered while it reports. Several passes are made because handling one event
    // can queue another.
    static void procesar() {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }
    QStringList avisos;
};

// Runs one POST to the local double and gathers its outcome. The code and text are read after Post
// returns, since they describe the exchange just finished.
Resultado post(ThttpRTC& h, quint16 puerto, const QStringList* campos,
               const QString& ruta = QStringLiteral("/zeriva/obtener")) {
    // Starts null, so a failed exchange that leaves no body is seen as null and is never
    // dereferenced below.
    const QByteArray* r = nullptr;
    const bool ok = h.Post(kHost, QString::number(puerto), r, campos, ruta);
    return {ok, h.FCodigo(), h.FTexto(), r ? *r : QByteArray(), r != nullptr};
}

// A package's field far longer than one upload chunk; the body is 600004 bytes.
const QStringList kPaqueteGrande{QStringLiteral("xml=") + QString(600000, QLatin1Char('p'))};

// An exchange that ended before any answer.
void EsperarSinConexion(const Resultado& r) {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.codigo, QStringLiteral("0"));
    EXPECT_EQ(r.texto, kSinConexion);
}

}  // namespace

// Spaces become "+", while letters, digits and $()*,-./:@_ pass unchanged. Other characters become
// %XX from their Windows-1252 byte, not from UTF-8: "·" gives the single %B7 and "€" gives %80.
TEST(HttpCodificar, ValuesAreUrlEncodedOverTheirWindows1252Bytes) {
    struct Caso {
        QString valor, esperado;
    };
    const Caso casos[] = {
        {QStringLiteral("abc XYZ 019"), QStringLiteral("abc+XYZ+019")},
        {QStringLiteral("$()*,-./:@_"), QStringLiteral("$()*,-./:@_")},
        {QStringLiteral("a&b=c+d;e?f"), QStringLiteral("a%26b%3Dc%2Bd%3Be%3Ff")},
        {QStringLiteral("Sol·licitud àéç"), QStringLiteral("Sol%B7licitud+%E0%E9%E7")},
        {QStringLiteral("€ ~%\"#'"), QStringLiteral("%80+%7E%25%22%23%27")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    for (const Caso& c : casos) {
        // The encoder takes whole "name=value" lines, so each value is given a name and the
        // expected text carries the same "x=" in front.
        const QStringList l{QStringLiteral("x=") + c.valor};
        EXPECT_EQ(ThttpRTC::CodificarParametros(&l), QStringLiteral("x=") + c.esperado) << c.valor.toStdString();
    }
    // Names go as they are, only the first "=" separates, "&" joins the lines without a trailing one.
    const QStringList varios{QStringLiteral("proyecto=TAVEK_2010"), QStringLiteral("xml=a=b"), QStringLiteral("solo")};
    // In "xml=a=b" the second "=" belongs to the value and becomes %3D. "solo" has no "=" at all
    // and is sent as a name with an empty value, "solo=".
    EXPECT_EQ(ThttpRTC::CodificarParametros(&varios), QStringLiteral("proyecto=TAVEK_2010&xml=a%3Db&solo="));
    // A null list is accepted and encodes to nothing. Qt compares a null and an empty string as
    // equal, so either passes here.
    EXPECT_EQ(ThttpRTC::CodificarParametros(nullptr), QString());
}

TEST(HttpTextos, StatusTexts) {
    const std::pair<int, const char*> filas[] = {
        {400, "Petición erronea"},
        {401, "Es necesario autentificarse"},
        {403, "Acceso no permitido"},
        {404, "No se ha encontrado la dirección indicada"},
        {407, "Es necesario autentificarse con el servidor proxy"},
        {500, "Error interno en el servidor"},
        {502, "No se ha encontrado la dirección indicada (gateway o proxy)"},
        {503, "Servicio no disponible"},
    };
    for (const auto& [estado, texto] : filas) {
        // Filled beforehand, so a status whose text is not written would leave "antes" and fail
        // the comparison.
        QString t = QStringLiteral("antes");
        ThttpRTC::TextoEstadoHTTP(estado, t);
        EXPECT_EQ(t, QString::fromUtf8(texto));
    }
    QString t = QStringLiteral("antes");
    ThttpRTC::TextoEstadoHTTP(301, t);
    // A status outside the table leaves the caller's string as it was, so the caller must start
    // from a known value. This is why a 301 further down is expected with an empty text.
    EXPECT_EQ(t, QStringLiteral("antes"));
}

TEST(Http, PostSendsTheFormBodyAndKeepsTheAnswer) {
    TDobleAgencia agencia;
    agencia.responder(QStringLiteral("/zeriva/obtener"), doble::Respuesta(200, QStringLiteral("OK\r\n18000123")));
    ThttpRTC h;
    Grafico g;
    h.AsignarGrafico(&g);
    const QStringList campos{QStringLiteral("proyecto=TAVEK_2010"), QStringLiteral("aplicacion=ZVK18"),
                             QStringLiteral("version=1.0"), QStringLiteral("origen=B 12&3")};
    const Resultado r = post(h, agencia.puerto(), &campos);
    EXPECT_TRUE(r.ok);
    // On success the code is empty; it is not "200". A caller that looks for a failure in the code
    // relies on that.
    EXPECT_EQ(r.codigo, QString());
    EXPECT_EQ(r.cuerpo, QByteArray("OK\r\n18000123"));
    // The body as it should travel: in "B 12&3" the space becomes "+" and the "&" becomes %26,
    // giving "B+12%263", so the value cannot be taken for a further field.
    const QByteArray cuerpo = "proyecto=TAVEK_2010&aplicacion=ZVK18&version=1.0&origen=B+12%263";
    EXPECT_EQ(g.ultimoEnviados, cuerpo.size());
    // Bytes of the body alone, without headers: "OK" is 2, the line break 2 and the number 8, 12
    // in all.
    EXPECT_EQ(g.ultimoRecibidos, 12);
    EXPECT_EQ(g.completos, 1);

    const auto ps = agencia.peticiones();
    // Stops the test here when the count is wrong, because the next lines index the list.
    ASSERT_EQ(ps.size(), 1);
    EXPECT_EQ(ps[0].value("metodo").toString(), QStringLiteral("POST"));
    EXPECT_EQ(ps[0].value("destino").toString(), QStringLiteral("/zeriva/obtener"));
    // A direct request names just the path. Through a proxy the destination is the full address,
    // as the proxy test checks.
    EXPECT_FALSE(ps[0].value("proxy").toBool());
    EXPECT_EQ(TDobleAgencia::cuerpo(ps[0]), cuerpo);
    EXPECT_EQ(TDobleAgencia::cabecera(ps[0], "Content-Type"), QStringLiteral("application/x-www-form-urlencoded"));
}

TEST(Http, PostWithoutFieldsHasAnEmptyBodyAndGetCarriesTheQuery) {
    TDobleAgencia agencia;
    agencia.responder(QStringLiteral("/a"), doble::Respuesta(200, QStringLiteral("hola")));
    {
        // A null list and an empty list have to give the same request, so each is sent once, by
        // its own wrapper.
        ThttpRTC h;
        EXPECT_TRUE(post(h, agencia.puerto(), nullptr, QStringLiteral("/a")).ok);
        const QStringList buida;
        ThttpRTC h2;
        EXPECT_TRUE(post(h2, agencia.puerto(), &buida, QStringLiteral("/a")).ok);
    }
    ThttpRTC h;
    const QStringList campos{QStringLiteral("cif=B1 2"), QStringLiteral("n=à")};
    const QByteArray* r = nullptr;
    // The path is given without its leading slash, and the double still receives "/a". The fields
    // go in the query with the same encoding as a form body, so "à" is %E0.
    ASSERT_TRUE(h.Get(kHost, agencia.puertoTexto(), r, &campos, QStringLiteral("a")));
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, QByteArray("hola"));
    const auto ps = agencia.peticiones();
    ASSERT_EQ(ps.size(), 3);
    for (int i : {0, 1}) {
        EXPECT_EQ(TDobleAgencia::cuerpo(ps[i]), QByteArray());
        // An empty POST still announces its length, as 0, rather than leaving the header out.
        EXPECT_EQ(TDobleAgencia::cabecera(ps[i], "Content-Length"), QStringLiteral("0"));
    }
    EXPECT_EQ(ps[2].value("metodo").toString(), QStringLiteral("GET"));
    EXPECT_EQ(ps[2].value("destino").toString(), QStringLiteral("/a?cif=B1+2&n=%E0"));
    // A GET has no body, so it must not carry the form content type that a POST does.
    EXPECT_EQ(TDobleAgencia::cabecera(ps[2], "Content-Type"), QString());
}

TEST(Http, StatusesOtherThan200FailWithTheirCodeAndKeepTheBody) {
    TDobleAgencia agencia;
    struct Caso {
        int estado;
        QString texto;
    };
    const Caso casos[] = {
        {301, QString()},
        {404, QStringLiteral("No se ha encontrado la dirección indicada")},
        {500, QStringLiteral("Error interno en el servidor")},
    };
    for (const Caso& c : casos) {
        QJsonObject resp = doble::Respuesta(c.estado, QStringLiteral("<html>pàgina %1</html>").arg(c.estado));
        // The redirect leads to another port and path, so following it could not end with the
        // double's own 301 page, which is what the checks below expect.
        if (c.estado == 301) resp.insert("cabeceras", QJsonObject{{"Location", "http://127.0.0.1:1/altre"}});
        // The same path is registered again on each turn, and the newest answer is the one given.
        agencia.responder(QStringLiteral("/p"), resp);
        ThttpRTC h;
        const QStringList campos{QStringLiteral("a=1")};
        const Resultado r = post(h, agencia.puerto(), &campos, QStringLiteral("/p"));
        EXPECT_FALSE(r.ok) << c.estado;
        EXPECT_TRUE(h.FFallo());
        EXPECT_EQ(r.codigo, QString::number(c.estado));
        EXPECT_EQ(r.texto, c.texto);
        // The body is kept although the exchange failed, so a caller can still look at the
        // server's error page.
        EXPECT_EQ(QString::fromUtf8(r.cuerpo), QStringLiteral("<html>pàgina %1</html>").arg(c.estado));
    }
    // The redirect was not followed: three requests, all to /p.
    const auto ps = agencia.peticiones();
    ASSERT_EQ(ps.size(), 3);
    for (const auto& p : ps) EXPECT_EQ(p.value("destino").toString(), QStringLiteral("/p"));
}

TEST(Http, AConnectionClosedWithoutStatusFailsOnceAndIsNotSentAgain) {
    TDobleAgencia agencia;
    agencia.responder(QStringLiteral("/zeriva/procesar"), doble::Cerrar());
    ThttpRTC h;
    const QStringList campos{QStringLiteral("xml=paquet")};
    const Resultado r = post(h, agencia.puerto(), &campos, QStringLiteral("/zeriva/procesar"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.codigo, QStringLiteral("0"));
    EXPECT_EQ(r.texto, kSinConexion);
    // With no answer the pointer stays null, unlike a failure with a status, which keeps its body.
    EXPECT_FALSE(r.hayCuerpo);
    // The count is taken at the double, the one place where a silent repeat would show. A POST
    // sent twice could have its package processed twice.
    EXPECT_EQ(agencia.peticiones().size(), 1);

    // A package of many chunks is not sent again either, with a listener that handles events.
    ThttpRTC gran;
    GraficoQueProcesa g;
    gran.AsignarGrafico(&g);
    EsperarSinConexion(post(gran, agencia.puerto(), &kPaqueteGrande, QStringLiteral("/zeriva/procesar")));
    // Two in total: the short package above and this one, each sent once.
    ASSERT_EQ(agencia.peticiones().size(), 2);
    // Four bytes of "xml=" and 600000 letters that the encoding leaves alone, so the whole package
    // had gone out before the double closed.
    EXPECT_EQ(TDobleAgencia::cuerpo(agencia.peticiones()[1]).size(), 600004);
}

TEST(Http, ABodyOfAnySizeArrivesWholeWhileTheListenerHandlesEvents) {
    TDobleAgencia agencia;
    agencia.responder(QStringLiteral("/zeriva/procesar"), doble::Respuesta(200, QStringLiteral("DECATEGORIA")));
    // Whole bodies ("x=" and a value): the shortest with a value, around the network layer's upload
    // chunk of 16 KB, a package and a large one.
    const int tamanos[] = {3, 16383, 16384, 16385, 600000, 5000000};
    int enviadas = 0;
    // Both revisions must send and report alike here; what sets them apart in these tests is the
    // code given for failures without a status.
    for (const TRevisionHttp revision : {TRevisionHttp::Principal, TRevisionHttp::Verificador}) {
        for (const int tamano : tamanos) {
            SCOPED_TRACE(tamano);
            QByteArray valor;
            // Joins growing multiples, "0x7919x15838x" and so on, so a chunk lost, repeated or out
            // of order changes the text. Digits and "x" are not altered by the encoding, so the
            // body keeps the asked size. The counter has 64 bits because the products pass the
            // 32-bit range before 5000000 bytes are filled.
            for (qint64 i = 0; valor.size() < tamano - 2; ++i) valor += QByteArray::number(i * 7919) + 'x';
            // Leaves room for the two bytes of "x=". For size 3 the value "0x" is cut to "0" and
            // the body is "x=0".
            valor.truncate(tamano - 2);
            const QStringList campos{QStringLiteral("x=") + QString::fromLatin1(valor)};
            ThttpRTC h(revision);
            GraficoQueProcesa g;
            h.AsignarGrafico(&g);
            const Resultado r = post(h, agencia.puerto(), &campos, QStringLiteral("/zeriva/procesar"));
            ++enviadas;
            EXPECT_TRUE(r.ok) << r.codigo.toStdString() << ' ' << r.texto.toStdString();
            EXPECT_EQ(r.cuerpo, QByteArray("DECATEGORIA"));
            const auto ps = agencia.peticiones();
            // The double keeps its requests across the loop, so the total must grow by exactly one
            // per exchange, up to 12 for six sizes in two revisions.
            ASSERT_EQ(ps.size(), enviadas);
            EXPECT_EQ(TDobleAgencia::cuerpo(ps.last()), "x=" + valor);
            EXPECT_EQ(TDobleAgencia::cabecera(ps.last(), "Content-Length"), QString::number(tamano));

            // The counts rise to the whole body, which is told before the answer, and the complete
            // answer is told last, once.
            ASSERT_GE(g.avisos.size(), 2);
            // The answer "DECATEGORIA" is 11 bytes long.
            EXPECT_EQ(g.avisos.last(), QStringLiteral("completo 11"));
            EXPECT_EQ(g.avisos.filter(QStringLiteral("completo")).size(), 1);
            const QStringList envios = g.avisos.filter(QStringLiteral("enviados"));
            ASSERT_FALSE(envios.isEmpty());
            EXPECT_EQ(envios.last(), QStringLiteral("enviados %1").arg(tamano));
            // The first position is enough for both: the sent counts never repeat, as checked
            // below, and there is a single completion.
            EXPECT_LT(g.avisos.indexOf(envios.last()), g.avisos.indexOf(QStringLiteral("completo 11")));
            int antes = 0;
            for (const QString& e : envios) {
                const int n = e.section(' ', 1).toInt();
                // Each count must be strictly higher than the one before, starting above 0. A body
                // started over would make the count fall, and a repeated report would leave it
                // equal.
                EXPECT_GT(n, antes) << e.toStdString();
                antes = n;
            }
        }
    }
}

// A body that ends with the connection (HTTP/1.0, or "Connection: close" without length) is as much
// an answer as one with a length or in chunks: hundreds of exchanges in each framing, none failed
// and none sent twice.
TEST(HttpMarcos, EveryFramingReadsWholeExchangeAfterExchange) {
    TDobleAgencia agencia;
    const QString xml = QStringLiteral("<empreses><empresa><nif>B1</nif><nom>Indústries</nom></empresa></empreses>");
    const QStringList campos{QStringLiteral("cif=B1")};
    constexpr int kVeces = 250;
    int enviadas = 0;
    for (const QString& marco : doble::Marcos()) {
        SCOPED_TRACE(marco.toStdString());
        agencia.responder(QStringLiteral("/d"), doble::EnMarco(doble::Respuesta(200, xml), marco));
        int fallos = 0;
        for (int i = 0; i < kVeces; ++i) {
            // The revisions take turns, so each one gets 125 of the 250 exchanges in every
            // framing.
            ThttpRTC h(i % 2 ? TRevisionHttp::Verificador : TRevisionHttp::Principal);
            Grafico g;
            h.AsignarGrafico(&g);
            const Resultado r = post(h, agencia.puerto(), &campos, QStringLiteral("/d"));
            // An exchange is good only if it succeeds, brings the whole body and tells the
            // listener of completion exactly once.
            if (!r.ok || r.cuerpo != xml.toUtf8() || g.completos != 1) {
                // Every failure is counted, but only the first three of a framing are described,
                // so a broken framing does not flood the output.
                if (++fallos <= 3)
                    ADD_FAILURE() << "exchange " << i << ": " << r.codigo.toStdString() << ' ' << r.texto.toStdString();
            }
        }
        EXPECT_EQ(fallos, 0);
        enviadas += kVeces;
        // Cumulative over the framings: 250 after the first, 500 after the second. A higher number
        // would mean that something was sent again.
        EXPECT_EQ(agencia.peticiones().size(), enviadas);
    }
}

// An answer whose connection closes before the body it announced is no answer, whatever its
// status; nor is an answer past the size limit, nor one still trickling in at the deadline.
TEST(HttpMarcos, AnAnswerCutShortIsAFailureWithoutStatus) {
    TDobleAgencia agencia;
    const QStringList campos{QStringLiteral("xml=paquet")};
    for (const QString& marco : {QStringLiteral("longitud"), QStringLiteral("troceado")}) {
        for (const int estado : {200, 500}) {
            SCOPED_TRACE(marco.toStdString() + ' ' + std::to_string(estado));
            QJsonObject tallada = doble::EnMarco(doble::Respuesta(estado, QStringLiteral("DECATEGORIA\r\nrebuda")), marco);
            // The double closes early although the framing promised more: a larger length, or
            // further chunks.
            tallada.insert(QStringLiteral("cortar"), 4);
            agencia.responder(QStringLiteral("/p"), tallada);
            for (const TRevisionHttp revision : {TRevisionHttp::Principal, TRevisionHttp::Verificador}) {
                ThttpRTC h(revision);
                const Resultado r = post(h, agencia.puerto(), &campos, QStringLiteral("/p"));
                EXPECT_FALSE(r.ok);
                EXPECT_FALSE(r.hayCuerpo);
                EXPECT_EQ(r.texto, kSinConexion);
                // The request did go out before the answer broke off, and this stays true after
                // the failure. The server may therefore have acted on it, which a caller must
                // weigh before sending it again.
                EXPECT_TRUE(h.FEnviado());
                if (revision == TRevisionHttp::Principal) {
                    // The status that did arrive is dropped, so a 500 cut short gives "0" just as
                    // a 200 does.
                    EXPECT_EQ(r.codigo, QStringLiteral("0"));
                } else {
                    EXPECT_GT(r.codigo.toInt(), 10000) << r.codigo.toStdString();  // a socket-style number
                }
            }
        }
    }
    // Two framings, two statuses and two revisions make 8 exchanges, none repeated.
    EXPECT_EQ(agencia.peticiones().size(), 8);
}

TEST(HttpMarcos, AnAnswerPastTheLimitIsCutOffWithItsOwnFailure) {
    TDobleAgencia agencia;
    struct Caso {
        QString marco;
        qint64 tamano;
    };
    // Announced too long, or growing too long without a length; and one right at the limit.
    for (const QString& marco : doble::Marcos()) {
        SCOPED_TRACE(marco.toStdString());
        QJsonObject grande = doble::EnMarco(doble::Respuesta(200, QStringLiteral("0123456789")), marco);
        // The double fills the body up to this size by repeating the ten digits, three times the
        // limit set below.
        grande.insert(QStringLiteral("tamano"), 300000);
        agencia.responder(QStringLiteral("/g"), grande);
        ThttpRTC h;
        h.AsignarLimite(100000);
        const Resultado r = post(h, agencia.puerto(), nullptr, QStringLiteral("/g"));
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.hayCuerpo);
        EXPECT_EQ(r.codigo, QStringLiteral("0"));
        // The code "0" is shared with connection failures, so this value is what tells an answer
        // over the limit from them.
        EXPECT_EQ(h.FFalloLocal(), TFalloLocal::Limite);
        EXPECT_EQ(r.texto, QStringLiteral("La respuesta del servidor supera los 8 MB que puede tener; no se ha leído."));

        grande.insert(QStringLiteral("tamano"), 100000);
        agencia.responder(QStringLiteral("/g"), grande);
        ThttpRTC justo;
        justo.AsignarLimite(100000);
        const Resultado r2 = post(justo, agencia.puerto(), nullptr, QStringLiteral("/g"));
        // The limit is inclusive: a body of exactly 100000 bytes is accepted whole, also in the
        // framings that announce no length.
        EXPECT_TRUE(r2.ok) << r2.codigo.toStdString();
        EXPECT_EQ(r2.cuerpo.size(), 100000);
        EXPECT_TRUE(r2.cuerpo.startsWith("01234567890123"));
    }
    // The same failure has a Catalan text, chosen here by the false in the last argument; the
    // wrapper above gave the Spanish one.
    EXPECT_EQ(TextoFalloLocal(TFalloLocal::Limite, {}, false),
              QStringLiteral("La resposta del servidor passa dels 8 MB que pot tenir; no s'ha llegit."));

    // A body of 1.5 GB under the real limit: refused on its announced length, or cut off a little
    // past the limit when nothing announces it, in moments either way.
    for (const QString& marco : {QStringLiteral("longitud"), QStringLiteral("cierre")}) {
        SCOPED_TRACE(marco.toStdString());
        QJsonObject enorme = doble::EnMarco(doble::Respuesta(200, QStringLiteral("<empreses>")), marco);
        enorme.insert(QStringLiteral("tamano"), 1.5e9);
        agencia.responder(QStringLiteral("/g"), enorme);
        ThttpRTC h;
        QElapsedTimer reloj;
        reloj.start();
        const Resultado r = post(h, agencia.puerto(), nullptr, QStringLiteral("/g"));
        EXPECT_FALSE(r.ok);
        // No limit is assigned to this wrapper, so it is the default one that stops the answer.
        EXPECT_EQ(h.FFalloLocal(), TFalloLocal::Limite);
        EXPECT_LT(reloj.elapsed(), 10000);
    }
}

TEST(HttpMarcos, TheDeadlineEndsAnAnswerThatKeepsTrickling) {
    TDobleAgencia agencia;
    QJsonObject goteo = doble::Respuesta(200, QString(200, QLatin1Char('g')));
    // At this pace the 200 bytes would take about 20 s. The receive time-out of 1 s restarts with
    // each byte and never fires, so only the 2 s deadline can end the exchange.
    goteo.insert(QStringLiteral("goteo_ms"), 100);  // a byte every 0.1 s: never a second of silence
    agencia.responder(QStringLiteral("/g"), goteo);
    ThttpRTC h;
    h.AsignarTimeout(1);
    h.AsignarPlazo(2);
    QElapsedTimer reloj;
    reloj.start();
    EsperarSinConexion(post(h, agencia.puerto(), nullptr, QStringLiteral("/g")));
    // The lower bound sits a little under 2 s to allow for timer precision. The upper one is far
    // below the 20 s of the full answer, so passing both shows that the deadline ended it.
    EXPECT_GE(reloj.elapsed(), 1900);
    EXPECT_LT(reloj.elapsed(), 6000);
    EXPECT_TRUE(h.FEnviado());
    // The default deadline leaves a slow but steady answer alone.
    goteo.insert(QStringLiteral("goteo_ms"), 5);
    agencia.responder(QStringLiteral("/g"), goteo);
    ThttpRTC sin;
    sin.AsignarTimeout(1);
    EXPECT_TRUE(post(sin, agencia.puerto(), nullptr, QStringLiteral("/g")).ok);
}

TEST(Http, ARefusedConnectionFailsWithTheConnectionCode) {
    // Declared outside the block because the port number must outlive the double, whose end is
    // what closes the port.
    quint16 libre;
    {
        TDobleAgencia agencia;  // a port that was free a moment ago and is closed now
        libre = agencia.puerto();
    }
    ThttpRTC h;
    const Resultado r = post(h, libre, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.codigo, QStringLiteral("0"));
    EXPECT_EQ(r.texto, kSinConexion);
}

TEST(Http, AHeldAnswerEndsAtTheReceiveTimeOutAndDisconnectEndsItAtOnce) {
    TDobleAgencia agencia;
    agencia.responder(QStringLiteral("/r"), doble::Retener());
    QElapsedTimer reloj;
    const QStringList campos{QStringLiteral("a=1")};
    // A short body, and one of many chunks: the receive time-out begins once its last byte is out,
    // so the wait is the second asked for, not the 20 s of the sending phase.
    int enviadas = 0;
    // The requests are held without an answer, so each wait can end only by time-out.
    for (const QStringList* cuerpo : {&campos, &kPaqueteGrande}) {
        ThttpRTC h;
        h.AsignarTimeout(1);
        reloj.restart();
        EsperarSinConexion(post(h, agencia.puerto(), cuerpo, QStringLiteral("/r")));
        // The lower bound shows that the wrapper really waited its second, and the upper one that
        // it did not wait out the sending phase.
        EXPECT_GE(reloj.elapsed(), 900);
        EXPECT_LT(reloj.elapsed(), 10000);
        ASSERT_EQ(agencia.peticiones().size(), ++enviadas);
        // The encoded text is plain ASCII, so turning it into Latin-1 loses nothing and the bytes
        // can be compared directly.
        EXPECT_EQ(TDobleAgencia::cuerpo(agencia.peticiones().last()), ThttpRTC::CodificarParametros(cuerpo).toLatin1());
    }

    // A cancel from inside the wait (as the connection window's button does).
    ThttpRTC h2;
    // Once the double holds the request, a cancel from inside the wait.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        // Two requests are already held from the loop above, so the third is this one. Cancelling
        // earlier would test a cancel before sending instead of one during the wait. The timer
        // runs in this same thread, which works because Post handles events while it waits.
        if (agencia.peticiones().size() == 3) h2.Desconectar();
    });
    vigia.start(5);
    reloj.restart();
    const Resultado r = post(h2, agencia.puerto(), &campos, QStringLiteral("/r"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.codigo, QStringLiteral("0"));
    EXPECT_LT(reloj.elapsed(), 5000);
    EXPECT_EQ(agencia.peticiones().size(), 3);
}

TEST(HttpProxy, ThroughTheDoubleAsProxyWithAndWithoutCredentials) {
    TDobleAgencia agencia;
    agencia.responder(QStringLiteral("/zeriva/obtener"), doble::Respuesta(200, QStringLiteral("OK\r\n7")));
    const QStringList campos{QStringLiteral("origen=B1")};
    {
        TDobleAgencia proxy;
        ThttpRTC h;
        h.AsignarProxy(QStringLiteral("http://127.0.0.1:") + proxy.puertoTexto(), QString(), QString());
        const Resultado r = post(h, agencia.puerto(), &campos);
        EXPECT_TRUE(r.ok) << r.codigo.toStdString();
        EXPECT_EQ(r.cuerpo, QByteArray("OK\r\n7"));
        const auto ps = proxy.peticiones();
        ASSERT_EQ(ps.size(), 1);
        EXPECT_TRUE(ps[0].value("proxy").toBool());
        // A plain HTTP request through a proxy carries the absolute address, from which the proxy
        // knows where to pass it on.
        EXPECT_EQ(ps[0].value("destino").toString(),
                  QStringLiteral("http://127.0.0.1:%1/zeriva/obtener").arg(agencia.puerto()));
        EXPECT_EQ(TDobleAgencia::cabecera(ps[0], "Proxy-Authorization"), QString());
    }
    {
        // The three values are the certificate pair, empty for plain HTTP, and the user and
        // password that the proxy demands. The "·" in the password also exercises credentials
        // outside ASCII.
        TDobleAgencia proxy({QString(), QStringLiteral("usuari"), QStringLiteral("clau·secreta")});
        ThttpRTC h;
        h.AsignarProxy(QStringLiteral("http://127.0.0.1:") + proxy.puertoTexto(), QStringLiteral("usuari"),
                       QStringLiteral("clau·secreta"));
        const Resultado r = post(h, agencia.puerto(), &campos);
        EXPECT_TRUE(r.ok) << r.codigo.toStdString();
        EXPECT_EQ(proxy.peticiones().size(), 1);  // no challenge, so the body went out once

        ThttpRTC mal;
        mal.AsignarProxy(QStringLiteral("http://127.0.0.1:") + proxy.puertoTexto(), QStringLiteral("usuari"),
                         QStringLiteral("una altra"));
        const Resultado r2 = post(mal, agencia.puerto(), &campos);
        EXPECT_FALSE(r2.ok);
        // The proxy's refusal comes through as an ordinary HTTP status, with its text from the
        // status table, and not as a connection failure.
        EXPECT_EQ(r2.codigo, QStringLiteral("407"));
        EXPECT_EQ(r2.texto, QStringLiteral("Es necesario autentificarse con el servidor proxy"));
    }
    // Only the three proxied requests that passed reached the agency.
    EXPECT_EQ(agencia.peticiones().size(), 2);
}

// The additional CAs are shared by the whole process, so they are set before each test and removed
// after it; otherwise tests outside this fixture would run with them too.
class HttpTls : public ::testing::Test {
protected:
    void SetUp() override { EstablecerCAsAdicionales(doble::TCertificados::Uno().cas()); }
    void TearDown() override { EstablecerCAsAdicionales({}); }
};

TEST_F(HttpTls, AVerifiedServerAnswersAndAWrongNameOrAnUntrustedOneFails) {
    const auto& certs = doble::TCertificados::Uno();
    {
        TDobleAgencia agencia({certs.servidor(), {}, {}});
        agencia.responder(QStringLiteral("/s"), doble::Respuesta(200, QStringLiteral("DECATEGORIA")));
        ThttpRTC h;
        h.AsignarSSL(true);
        const Resultado r = post(h, agencia.puerto(), nullptr, QStringLiteral("/s"));
        EXPECT_TRUE(r.ok) << r.codigo.toStdString();
        EXPECT_EQ(r.cuerpo, QByteArray("DECATEGORIA"));
        ASSERT_EQ(agencia.peticiones().size(), 1);
        EXPECT_TRUE(agencia.peticiones()[0].value("tls").toBool());
    }
    // One certificate is for another name and the other comes from an issuer that is not trusted.
    // Both must end the connection during the handshake, so no answer is registered for them.
    for (const QString& par : {certs.otroNombre(), certs.sinConfianza()}) {
        TDobleAgencia agencia({par, {}, {}});
        ThttpRTC h;
        h.AsignarSSL(true);
        const Resultado r = post(h, agencia.puerto(), nullptr, QStringLiteral("/s"));
        EXPECT_FALSE(r.ok) << par.toStdString();
        EXPECT_EQ(r.codigo, QStringLiteral("0"));
        EXPECT_EQ(r.texto, kSinConexion);
        EXPECT_TRUE(agencia.peticiones().isEmpty());  // nothing was sent to it
    }
    // Without the test's CA the right certificate is not trusted either.
    EstablecerCAsAdicionales({});
    TDobleAgencia agencia({certs.servidor(), {}, {}});
    ThttpRTC h;
    h.AsignarSSL(true);
    EXPECT_FALSE(post(h, agencia.puerto(), nullptr, QStringLiteral("/s")).ok);
}

TEST_F(HttpTls, ThroughAProxyTunnelWithCredentials) {
    TDobleAgencia agencia({doble::TCertificados::Uno().servidor(), {}, {}});
    agencia.responder(QStringLiteral("/s"), doble::Respuesta(200, QStringLiteral("OK")));
    TDobleAgencia proxy({QString(), QStringLiteral("u"), QStringLiteral("p")});
    ThttpRTC h;
    h.AsignarSSL(true);
    h.AsignarProxy(QStringLiteral("http://127.0.0.1:") + proxy.puertoTexto(), QStringLiteral("u"), QStringLiteral("p"));
    const Resultado r = post(h, agencia.puerto(), nullptr, QStringLiteral("/s"));
    EXPECT_TRUE(r.ok) << r.codigo.toStdString();
    EXPECT_EQ(agencia.peticiones().size(), 1);
    const auto ps = proxy.peticiones();
    // The number of proxy requests is left open, so a first CONNECT answered with a challenge
    // would also pass. The agency, however, must have seen the POST just once.
    ASSERT_FALSE(ps.isEmpty());
    EXPECT_EQ(ps.last().value("metodo").toString(), QStringLiteral("CONNECT"));
}

TEST(HttpVerificador, FailuresBeforeAnAnswerCarrySocketStyleNumbers) {
    quint16 libre;
    {
        TDobleAgencia d;
        libre = d.puerto();
    }
    ThttpRTC rechazo(TRevisionHttp::Verificador);
    EXPECT_FALSE(post(rechazo, libre, nullptr).ok);
    // For this same refused connection the Principal revision gives "0".
    EXPECT_EQ(rechazo.FCodigo(), QStringLiteral("10061"));

    TDobleAgencia agencia;
    agencia.responder(QStringLiteral("/c"), doble::Cerrar());
    agencia.responder(QStringLiteral("/n"), doble::Respuesta(404, QStringLiteral("no")));
    ThttpRTC cerrada(TRevisionHttp::Verificador);
    const QStringList campos{QStringLiteral("a=1")};
    EXPECT_FALSE(post(cerrada, agencia.puerto(), &campos, QStringLiteral("/c")).ok);
    // Only a number other than "0" is required for a closed connection, with no exact value,
    // unlike the refusal above.
    EXPECT_NE(cerrada.FCodigo(), QStringLiteral("0"));
    EXPECT_FALSE(cerrada.FCodigo().isEmpty());
    ThttpRTC estado(TRevisionHttp::Verificador);
    EXPECT_FALSE(post(estado, agencia.puerto(), nullptr, QStringLiteral("/n")).ok);
    // Once a complete answer arrives the HTTP status is the code, as in the other revision.
    EXPECT_EQ(estado.FCodigo(), QStringLiteral("404"));
    // Checked on the conversion function directly, so the test needs no failing name lookup.
    EXPECT_EQ(NumeroErrorSistema(QNetworkReply::HostNotFoundError), 12007);
}
