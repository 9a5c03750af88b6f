// The connection window against the agency double: shown and hidden runs, the progress it shows,
// its closing, cancel, the normalising of server and proxy, and the reply texts.
#include "TestSupport.h"
#include "submission/UAnimacionEspera.h"
#include "submission/UFSocket.h"
#include "submission/test_http_doble.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using doble::TDobleAgencia;

namespace {

// Compared whole, so the trailing space counts. The same text is expected for code "0" in the
// table below, for a cancelled run, and for a connection the double closes without an answer.
const QString kTexto0 =
    QStringLiteral("Error transferint dades amb el servidor. Comprove que la seva connexió a internet està habilitada. ");

// A reply cut short also ends with code "0", so the text is what tells it apart from a connection
// that gave nothing.
const QString kTextoCortada = QStringLiteral(
    "Error transferint dades amb el servidor. La connexió s'ha tallat abans que arribés sencera la resposta de "
    "l'agència, i no se n'ha desat res. Comprove que la seva connexió a internet està habilitada.");

// The answer with its announced length left unmet: the connection closes after three bytes.
QJsonObject Cortada(QJsonObject respuesta) {
    // The object was taken by value, so the caller's answer keeps its full length. With the
    // 11-byte body "<empreses/>" the double stops after "<em".
    respuesta.insert(QStringLiteral("cortar"), 3);
    return respuesta;
}

// A redirection to `destino` (none when empty).
QJsonObject Redirigida(int estado, const QString& destino) {
    // The header goes in only when there is a target, which lets a case cover a redirection status
    // that has no Location at all.
    QJsonObject r = doble::Respuesta(estado, QStringLiteral("mogut"));
    if (!destino.isEmpty()) r.insert(QStringLiteral("cabeceras"), QJsonObject{{QStringLiteral("Location"), destino}});
    return r;
}

// A POST with two parameters that travel joined by '&' as "proyecto=TAVEK_2010&cif=B1", 26 bytes.
// Tests rely on that count, so a change to the parameters here alters the expected totals that
// spell the body out.
tfConexion conexion(const TDobleAgencia& agencia, const QString& ruta) {
    tfConexion c;
    c.servidor = QStringLiteral("127.0.0.1");
    c.puerto = agencia.puertoTexto();
    c.ruta = ruta;
    c.metodo = QStringLiteral("POST");
    c.parametros = QStringList{QStringLiteral("proyecto=TAVEK_2010"), QStringLiteral("cif=B1")};
    return c;
}

// Calls `cada` every few milliseconds while the window is open (a watcher inside its own loop).
void vigilar(QObject* contexto, std::function<void()> cada) {
    // The timer is a child of the watched window and the window is also the connection's context,
    // so the callback stops when the window is destroyed. It ticks only while events are
    // processed, which the callers' wait for closing provides.
    auto* t = new QTimer(contexto);
    QObject::connect(t, &QTimer::timeout, contexto, std::move(cada));
    t->start(5);
}

}  // namespace

// The rows fix how codes are matched: "1404" still gives the 404 text, while "00" gives nothing
// although it contains "0", so code 0 has to match exactly.
TEST(FSocketTextos, FailureCodesGiveTheirCatalanTexts) {
    const std::pair<const char*, QString> filas[] = {
        {"0", kTexto0},
        {"403",
         QStringLiteral("No es pot accedir al servidor, comprove que el seu usuari i contrasenya del Proxy son correctes.")},
        {"407",
         QStringLiteral("No es pot accedir al servidor, comprove que el seu usuari i contrasenya del Proxy son correctes.")},
        {"504", QStringLiteral("El servidor remot no pot ser trobat a causa de la configuració del Proxy.")},
        {"200", QStringLiteral("Correcte: HTTP 1.1 200 OK")},
        {"404", QStringLiteral("No s'ha tobat la direcció indicada")},
        {"500", QStringLiteral("Error intern al servidor")},
        {"502", QStringLiteral("No s'ha trobat la direcció indicada (gateway o proxy)")},
        {"503", QStringLiteral("Servici no disponible")},
        {"1404", QStringLiteral("No s'ha tobat la direcció indicada")},  // "contains"
        {"00", QString()},
        {"301", QString()},
        {"401", QString()},
    };
    for (const auto& [codigo, texto] : filas) {
        // Starting from a non-empty text shows that a code with no message, such as 301, empties
        // the string instead of leaving the old one in place.
        QString t = QStringLiteral("antes");
        TFSocket::TextoRespuesta(QString::fromLatin1(codigo), t);
        EXPECT_EQ(t, texto) << codigo;
    }
}

// Follows one successful run from opening to closing through the labels a user sees, then checks
// what was left in the connection record. Nothing is clicked, so both the start and the closing
// come from the window itself.
TEST(FSocket, AShownRunShowsItsProgressAndClosesItself) {
    TDobleAgencia agencia;
    QJsonObject lenta = doble::Respuesta(200, QStringLiteral("OK\r\n18000001"));
    // Holding the answer for more than a second lets the clock label reach "0:01", which is
    // checked at the end.
    lenta.insert(QStringLiteral("retener_ms"), 1300);
    agencia.responder(QStringLiteral("/zeriva/obtener"), lenta);
    tfConexion c = conexion(agencia, QStringLiteral("/zeriva/obtener"));

    testing_support::ModalDriver modal;
    QStringList tiempos, mensajes;
    QString enviados, recibidos;
    bool animadoDurante = false;
    modal.then([&](QDialog* d) {
        auto* w = static_cast<TFSocket*>(d);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Connexió"));
        EXPECT_EQ(w->Cabecera->title(), QStringLiteral("Dades de la connexió:"));
        EXPECT_EQ(w->Label1->text(), QStringLiteral("Temps transcorregut (m:ss):"));
        EXPECT_EQ(w->Label2->text(), QStringLiteral("Bytes enviats:"));
        EXPECT_EQ(w->Label3->text(), QStringLiteral("Bytes rebuts:"));
        EXPECT_EQ(w->BAceptar->text(), QStringLiteral("Connectar"));
        EXPECT_EQ(w->BCancelar->text(), QStringLiteral("Sortir"));
        vigilar(w, [&, w] {
            // A text is stored only when it differs from the last one, so each list is the
            // sequence of states shown and not one entry per 5 ms tick.
            if (tiempos.isEmpty() || tiempos.last() != w->Ltiempo->text()) tiempos << w->Ltiempo->text();
            if (mensajes.isEmpty() || mensajes.last() != w->Lmensaje->text()) mensajes << w->Lmensaje->text();
            if (w->EnCurso() && w->gif->Activa()) animadoDurante = true;
            // Totals are read while no run is going and the button is enabled. Later ticks
            // overwrite earlier ones, so what remains is the last value seen before the window
            // closed.
            if (!w->EnCurso() && w->BAceptar->isEnabled()) {
                enviados = w->Lenviados->text();
                recibidos = w->Lrecibidos->text();
            }
        });
        // The handler stays here until the window has hidden itself, which keeps the watcher
        // running for the whole exchange.
        ZTRY_VERIFY(!w->isVisible());
    });
    TFSocket::EjecutarModal(c, 3);

    EXPECT_EQ(modal.count(), 1);
    EXPECT_TRUE(tiempos.contains(QStringLiteral("0:01"))) << tiempos.join(' ').toStdString();
    EXPECT_TRUE(animadoDurante);
    // The sent counter covers the body alone, 26 bytes here, with no request line or headers.
    EXPECT_EQ(enviados, QString::number(QByteArray("proyecto=TAVEK_2010&cif=B1").size()));
    // "OK", a two-byte line end and eight digits make 12 bytes, so the received counter also
    // leaves headers out.
    EXPECT_EQ(recibidos, QStringLiteral("12"));
    EXPECT_TRUE(mensajes.contains(QStringLiteral("Conectado con el servido.")));
    EXPECT_EQ(mensajes.last(), QStringLiteral("Conexión finalizada."));
    ASSERT_TRUE(c.respuesta);
    EXPECT_EQ(*c.respuesta, QByteArray("OK\r\n18000001"));
    // An empty code is how success is reported. The status "200" is not stored.
    EXPECT_EQ(c.codigo, QString());
    EXPECT_EQ(agencia.peticiones().size(), 1);
}

// An answer that trickles in keeps the window running, its clock and animation going, until its
// last byte; only then is the connection finished.
TEST(FSocket, AnAnswerThatTricklesInShowsTheExchangeRunningUntilItEnds) {
    TDobleAgencia agencia;
    QJsonObject goteo = doble::Respuesta(200, QStringLiteral("DECATEGORIA"));
    goteo.insert(QStringLiteral("goteo_ms"), 130);  // about 1.4 s for the body
    agencia.responder(QStringLiteral("/zeriva/procesar"), goteo);
    tfConexion c = conexion(agencia, QStringLiteral("/zeriva/procesar"));

    testing_support::ModalDriver modal;
    QStringList tiemposRecibiendo;
    QString mensajeRecibiendo, mensajeFinal;
    // Starts true and is combined with every sample, so one tick with the animation stopped makes
    // it false. If no sample were taken it would stay true, but then the message check below would
    // fail on an empty string.
    bool animadoRecibiendo = true;
    modal.then([&](QDialog* d) {
        auto* w = static_cast<TFSocket*>(d);
        vigilar(w, [&, w] {
            const int recibidos = w->Lrecibidos->text().toInt();
            // "DECATEGORIA" has 11 bytes, so a count from 1 to 10 means the body has begun to
            // arrive and is not complete.
            if (w->EnCurso() && recibidos > 0 && recibidos < 11) {
                mensajeRecibiendo = w->Lmensaje->text();
                animadoRecibiendo = animadoRecibiendo && w->gif->Activa();
                // The bytes are spread over more than a second, so the distinct clock texts
                // gathered here should number at least two, for example "0:00" and "0:01".
                if (tiemposRecibiendo.isEmpty() || tiemposRecibiendo.last() != w->Ltiempo->text())
                    tiemposRecibiendo << w->Ltiempo->text();
            }
            if (!w->EnCurso() && w->BAceptar->isEnabled()) mensajeFinal = w->Lmensaje->text();
        });
        ZTRY_VERIFY(!w->isVisible());
    });
    TFSocket::EjecutarModal(c, 3);

    ASSERT_TRUE(c.respuesta);
    EXPECT_EQ(*c.respuesta, QByteArray("DECATEGORIA"));
    EXPECT_EQ(mensajeRecibiendo, QStringLiteral("Conectado con el servido."));
    EXPECT_TRUE(animadoRecibiendo);
    // The clock went on while the body came: it showed more than one time meanwhile.
    EXPECT_GE(tiemposRecibiendo.size(), 2) << tiemposRecibiendo.join(' ').toStdString();
    EXPECT_EQ(mensajeFinal, QStringLiteral("Conexión finalizada."));
}

TEST(FSocket, APackageOfManyChunksIsSentWholeAndItsCountShown) {
    TDobleAgencia agencia;
    agencia.responder(QStringLiteral("/zeriva/procesar"), doble::Respuesta(200, QStringLiteral("DECATEGORIA")));
    tfConexion c = conexion(agencia, QStringLiteral("/zeriva/procesar"));
    // The letter q needs no percent-encoding, so the length on the wire can be worked out
    // beforehand.
    c.parametros << QStringLiteral("xml=") + QString(600000, QLatin1Char('q'));
    // The fixed part is 31 bytes, which gives 600031. The label and the body recorded by the
    // double are both held to this number.
    const qsizetype cuerpo = QByteArray("proyecto=TAVEK_2010&cif=B1&xml=").size() + 600000;

    testing_support::ModalDriver modal;
    QString enviados;
    QStringList vistos;
    modal.then([&](QDialog* d) {
        auto* w = static_cast<TFSocket*>(d);
        vigilar(w, [&, w] {
            // These intermediate counts are not asserted. They are printed if the final count is
            // wrong, to show how far sending got.
            if (vistos.isEmpty() || vistos.last() != w->Lenviados->text()) vistos << w->Lenviados->text();
            if (!w->EnCurso() && w->BAceptar->isEnabled()) enviados = w->Lenviados->text();
        });
        ZTRY_VERIFY(!w->isVisible());
    });
    TFSocket::EjecutarModal(c, 3);

    EXPECT_EQ(enviados, QString::number(cuerpo)) << vistos.join(' ').toStdString();
    ASSERT_TRUE(c.respuesta);
    EXPECT_EQ(*c.respuesta, QByteArray("DECATEGORIA"));
    EXPECT_EQ(c.codigo, QString());
    ASSERT_EQ(agencia.peticiones().size(), 1);
    EXPECT_EQ(TDobleAgencia::cuerpo(agencia.peticiones()[0]).size(), cuerpo);
}

TEST(FSocket, AnActivationDuringARunStartsNothingAndConnectarRunsAgain) {
    TDobleAgencia agencia;
    QJsonObject lenta = doble::Respuesta(200, QStringLiteral("DECATEGORIA"));
    lenta.insert(QStringLiteral("retener_ms"), 400);
    agencia.responder(QStringLiteral("/zeriva/procesar"), lenta);
    tfConexion c = conexion(agencia, QStringLiteral("/zeriva/procesar"));

    testing_support::ModalDriver modal;
    int activaciones = 0;
    bool reejecutado = false;
    modal.then([&](QDialog* d) {
        auto* w = static_cast<TFSocket*>(d);
        vigilar(w, [&, w] {
            // Waiting for the connected message puts the events in the middle of an exchange, and
            // the limit of three keeps later ticks from flooding the window with them.
            if (w->EnCurso() && activaciones < 3 && w->Lmensaje->text() == QStringLiteral("Conectado con el servido.")) {
                // A switch between windows and a repaint while the answer is awaited.
                ++activaciones;
                // sendEvent delivers before it returns, so the events can live on the stack.
                QEvent activar(QEvent::WindowActivate);
                QApplication::sendEvent(w, &activar);
                QEvent cambio(QEvent::ActivationChange);
                QApplication::sendEvent(w, &cambio);
                w->repaint();
                QShowEvent mostrar;
                QApplication::sendEvent(w, &mostrar);
            }
            // The click must land between the end of the first run and the window closing itself.
            // Without the flag, the end of the second run would trigger a third.
            if (!w->EnCurso() && w->BAceptar->isEnabled() && !reejecutado) {
                reejecutado = true;
                QTest::mouseClick(w->BAceptar, Qt::LeftButton);
            }
        });
        // Both conditions are needed: a window that closed before the second run was started would
        // otherwise pass this wait.
        ZTRY_VERIFY(reejecutado && !w->isVisible());
    });
    TFSocket::EjecutarModal(c, 3);

    EXPECT_GE(activaciones, 1);
    // One request from the first showing, one from "Connectar".
    EXPECT_EQ(agencia.peticiones().size(), 2);
    ASSERT_TRUE(c.respuesta);
    EXPECT_EQ(*c.respuesta, QByteArray("DECATEGORIA"));
}

TEST(FSocket, CancelDuringAHeldAnswerGivesTheCancelCodeAndText) {
    TDobleAgencia agencia;
    // The double holds its answer back, so the cancel is what ends this run.
    agencia.responder(QStringLiteral("/zeriva/procesar"), doble::Retener());
    tfConexion c = conexion(agencia, QStringLiteral("/zeriva/procesar"));
    c.timeout = 1800;

    testing_support::ModalDriver modal;
    QString mensajeTrasCancelar;
    modal.then([&](QDialog* d) {
        auto* w = static_cast<TFSocket*>(d);
        bool pulsado = false;
        vigilar(w, [&, w] {
            if (!pulsado && w->EnCurso() && w->Lmensaje->text() == QStringLiteral("Conectado con el servido.")) {
                pulsado = true;
                QTest::mouseClick(w->BCancelar, Qt::LeftButton);
                // mouseClick handles the press before returning, so this reads the message shown
                // while the cancel is still under way.
                mensajeTrasCancelar = w->Lmensaje->text();
            }
        });
        ZTRY_VERIFY(!w->isVisible());
    });
    TFSocket::EjecutarModal(c, 3);

    EXPECT_EQ(mensajeTrasCancelar, QStringLiteral("Cancelando ... "));
    // A cancel is reported like a failed connection, with code "0" and no reply, so callers cannot
    // tell the two apart from these fields.
    EXPECT_EQ(c.codigo, QStringLiteral("0"));
    EXPECT_EQ(c.texto, kTexto0);
    EXPECT_FALSE(c.respuesta);
    EXPECT_EQ(agencia.peticiones().size(), 1);
}

TEST(FSocket, EscapeDuringARunCancelsItInsteadOfHidingTheWindow) {
    TDobleAgencia agencia;
    agencia.responder(QStringLiteral("/zeriva/procesar"), doble::Retener());
    tfConexion c = conexion(agencia, QStringLiteral("/zeriva/procesar"));
    testing_support::ModalDriver modal;
    bool visibleTrasEscape = false;
    modal.then([&](QDialog* d) {
        auto* w = static_cast<TFSocket*>(d);
        bool pulsado = false;
        vigilar(w, [&, w] {
            // Waits until the double has recorded the request, so Escape arrives with an exchange
            // really open.
            if (!pulsado && w->EnCurso() && agencia.peticiones().size() == 1) {
                pulsado = true;
                QTest::keyClick(w, Qt::Key_Escape);
                // A QDialog normally hides on Escape. Still being visible right after the key
                // shows that it was turned into a cancel, and the window closes later when the run
                // ends.
                visibleTrasEscape = w->isVisible();
            }
        });
        ZTRY_VERIFY(!w->isVisible());
    });
    TFSocket::EjecutarModal(c, 3);
    EXPECT_TRUE(visibleTrasEscape);
    EXPECT_EQ(c.codigo, QStringLiteral("0"));
    EXPECT_EQ(c.texto, kTexto0);
}

// With no connection given and no run started, the same button that cancels an exchange closes the
// window within the click.
TEST(FSocket, SortirWithoutARunClosesAtOnce) {
    TFSocket w;
    w.show();
    QTest::mouseClick(w.BCancelar, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

TEST(FSocket, HiddenRunsGiveTheStatusCodesAndTexts) {
    TDobleAgencia agencia;
    struct Caso {
        QJsonObject respuesta;
        QString codigo, texto;
    };
    // The double must exist before this table, since the 307 row uses its port: the relative
    // "/altre" is expected in the message as a full address resolved against the request.
    const Caso casos[] = {
        {doble::Respuesta(500, QStringLiteral("error")), QStringLiteral("500"), QStringLiteral("Error intern al servidor")},
        {doble::Respuesta(401, QStringLiteral("no")), QStringLiteral("401"), QString()},
        {doble::Respuesta(404, QStringLiteral("no")), QStringLiteral("404"),
         QStringLiteral("No s'ha tobat la direcció indicada")},
        {doble::Cerrar(), QStringLiteral("0"), kTexto0},
        {Cortada(doble::Respuesta(200, QStringLiteral("<empreses/>"))), QStringLiteral("0"), kTextoCortada},
        {Redirigida(301, QStringLiteral("https://altre.example/dades?cif=B1")), QStringLiteral("301"),
         QStringLiteral("El servidor ha respost amb una redirecció cap a https://altre.example/dades?cif=B1. No s'ha "
                        "seguit: la petició no s'ha enviat a aquesta adreça.")},
        {Redirigida(307, QStringLiteral("/altre")), QStringLiteral("307"),
         QStringLiteral("El servidor ha respost amb una redirecció cap a http://127.0.0.1:%1/altre. No s'ha seguit: la "
                        "petició no s'ha enviat a aquesta adreça.")
             .arg(agencia.puerto())},
        {Redirigida(303, QString()), QStringLiteral("303"),
         QStringLiteral("El servidor ha respost amb una redirecció sense indicar cap a on. No s'ha seguit.")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(QJsonDocument(k.respuesta).toJson(QJsonDocument::Compact).toStdString());
        agencia.responder(QStringLiteral("/zeriva/datosempresa"), k.respuesta);
        tfConexion c = conexion(agencia, QStringLiteral("/zeriva/datosempresa"));
        // A leftover text must not survive the run. The 401 row depends on this, as its expected
        // text is empty.
        c.texto = QStringLiteral("abans");
        // The double keeps its requests from earlier rows, so each row checks the increase and not
        // the total.
        const qsizetype antes = agencia.peticiones().size();
        // The return value is 0 even for these failures, so the outcome has to be read from the
        // code and text in the record.
        EXPECT_EQ(TFSocket::EjecutarOculto(c, 3), 0);
        EXPECT_EQ(c.codigo, k.codigo);
        EXPECT_EQ(c.texto, k.texto);
        EXPECT_FALSE(c.respuesta);
        // Once, and a redirection is never followed.
        EXPECT_EQ(agencia.peticiones().size(), antes + 1);
    }
    // Success: the body, and an empty code.
    agencia.responder(QStringLiteral("/zeriva/datosempresa"), doble::Respuesta(200, QStringLiteral("<empreses/>")));
    tfConexion c = conexion(agencia, QStringLiteral("/zeriva/datosempresa"));
    // A stale code from an earlier use must be cleared by a successful run, because an empty code
    // means success.
    c.codigo = QStringLiteral("vell");
    TFSocket::EjecutarOculto(c, 3);
    EXPECT_EQ(c.codigo, QString());
    ASSERT_TRUE(c.respuesta);
    EXPECT_EQ(*c.respuesta, QByteArray("<empreses/>"));
}

TEST(FSocket, ServerAndProxyAreNormalisedAndWrittenBack) {
    TDobleAgencia agencia;
    agencia.responder(QStringLiteral("/a"), doble::Respuesta(200, QStringLiteral("ok")));
    // A second double plays the proxy, so what it records shows the request as a proxy receives
    // it.
    TDobleAgencia proxy;
    tfConexion c = conexion(agencia, QStringLiteral("/a"));
    c.servidor = QStringLiteral("HTTPS://127.0.0.1");  // TLS comes only from SSL
    c.proxyServidor = QStringLiteral("127.0.0.1");
    c.proxyPuerto = proxy.puertoTexto();
    TFSocket::EjecutarOculto(c, 3);
    EXPECT_EQ(c.servidor, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(c.proxyServidor, QStringLiteral("http://127.0.0.1"));
    EXPECT_EQ(c.codigo, QString());
    ASSERT_EQ(proxy.peticiones().size(), 1);
    // A proxy is asked for the full address, and its "http" shows that the HTTPS prefix typed in
    // the server field did not switch TLS on.
    EXPECT_EQ(proxy.peticiones()[0].value("destino").toString(), QStringLiteral("http://127.0.0.1:%1/a").arg(agencia.puerto()));

    // Empty ports become 80, written back; nothing is asked of a host that is not there.
    tfConexion v;
    v.servidor = QStringLiteral("http://127.0.0.1");
    v.metodo = QStringLiteral("GET");
    // This proxy already has its scheme and must come back unchanged, not with a second prefix.
    v.proxyServidor = QStringLiteral("http://127.0.0.2");
    TFSocket::EjecutarOculto(v, 3);
    // Only the written-back fields are checked. The code and reply are left alone, as they depend
    // on what answers at that address.
    EXPECT_EQ(v.puerto, QStringLiteral("80"));
    EXPECT_EQ(v.proxyPuerto, QStringLiteral("80"));
    EXPECT_EQ(v.servidor, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(v.proxyServidor, QStringLiteral("http://127.0.0.2"));
}
