// The checker's window against the agency double: the proxy comparison, the internet probe and the
// service probes, the result list, cancel and closing, and the start without a request.
#include "TestSupport.h"
#include "checker/UFVigrel.h"
#include "common/UutilsRegistre.h"
#include "red/MotorHttp.h"
#include "submission/UConfProxy.h"
#include "submission/UAnimacionEspera.h"
#include "submission/test_http_doble.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>
#include <tuple>

using doble::TDobleAgencia;
using E = TFConfig::TEntrada;

namespace {

// Writes check requests as XML files, runs the real window over them and compares its result list,
// progress bar and buttons with what local HTTP doubles received. The fixture sends the internet
// probe to a double and replaces the computer's proxy by a text, so results don't hang on the real
// network. Comprobar returns only when the run has ended but handles events meanwhile, which lets
// timers in the tests cancel or close it. The proxy source, probe address, extra CAs and key
// source are global, so each is put back after use. The start tests check how bad requests are
// refused.
struct Url {
    QString servidor, port, ssl, ruta, metodo, descripcion;
};

// The tests fill this by position, so the order of the fields matters: language, proxy flag, proxy
// server, proxy port, addresses, certificates. The two checks at the end are mostly left at "N".
struct Peticion {
    QString idioma = QStringLiteral("cat");
    QString proxy = QStringLiteral("N"), proxyServidor, proxyPort;
    QList<Url> urls;
    // Only a number: this many certificate entries, all named "c", are written to the request.
    int certificados = 0;
    QString acrobat = QStringLiteral("N"), java = QStringLiteral("N");
};

// A check request file with the given contents (no reader or Java checks).
class FicheroPeticion {
public:
    // The minimum versions "5.0" and "1.4" are written even when their checks are off, and the
    // Java result line repeats the second one.
    explicit FicheroPeticion(const Peticion& p) {
        QDomDocument doc = checkxml::NuevoDocumentoVigrel();
        // This is a handle onto the document, not a copy: it is const, yet what is set through it
        // appears when the document is written out below.
        const checkxml::TXMLVigrelType v = checkxml::GetVigrel(doc);
        v.Set_Idioma(p.idioma);
        v.Get_Acrobat().Set_Check(p.acrobat);
        v.Get_Acrobat().Set_Version(QStringLiteral("5.0"));
        v.Get_Java().Set_Check(p.java);
        v.Get_Java().Set_Version(QStringLiteral("1.4"));
        v.Get_Conf_internet().Set_Proxy(p.proxy);
        v.Get_Conf_internet().Set_Servidor(p.proxyServidor);
        v.Get_Conf_internet().Set_Port(p.proxyPort);
        for (const Url& u : p.urls) {
            // Add puts a new element into the document and returns its handle, so the addresses
            // keep the order of the list, and the run probes them in that order.
            const checkxml::TXMLUrlType x = v.Get_Urls().Add();
            x.Set_Servidor(u.servidor);
            x.Set_Port(u.port);
            x.Set_Ssl(u.ssl);
            x.Set_Ruta(u.ruta);
            x.Set_Metodo(u.metodo);
            x.Set_Descripcion(u.descripcion);
        }
        for (int i = 0; i < p.certificados; ++i) v.Get_Certificados().Add().Set_Nombre(QStringLiteral("c"));
        // The file is closed when the constructor ends, so its content is complete on disk before
        // a window opens it.
        QFile f(ruta());
        f.open(QIODevice::WriteOnly);
        f.write(checkxml::SerializarVigrel(doc));
    }
    // The file lives only as long as this object, because the temporary folder is removed with it.
    QString ruta() const { return dir_.filePath(QStringLiteral("check.xml")); }

private:
    QTemporaryDir dir_;
};

// The computer's proxy and the internet probe pointed at the test's double, for one test.
class Vigrel : public ::testing::Test {
protected:
    // The function reads the member at each call, so a test can set or change the computer's proxy
    // after this point and between windows.
    void SetUp() override {
        EstablecerFuenteProxySistema([this] { return sistema; });
        EstablecerSondaInternet(QStringLiteral("127.0.0.1"), internet.puertoTexto());
    }
    // Empty arguments bring back the normal sources. The function set above holds a pointer to the
    // fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override {
        EstablecerFuenteProxySistema({});
        EstablecerSondaInternet({}, {});
    }
    // The pause is set to 0 before any run so that the tests don't wait. The caller owns the
    // window.
    std::unique_ptr<TFConfig> ventana(const FicheroPeticion& f) {
        auto w = std::make_unique<TFConfig>(f.ruta());
        w->AsignarPausa(0);
        return w;
    }
    // Reduces the list to its kinds of entry, so that one comparison checks both the order and the
    // number of entries.
    static QList<E::Tipo> tipos(const TFConfig& w) {
        QList<E::Tipo> t;
        for (const E& e : w.Entradas()) t << e.tipo;
        return t;
    }
    QString sistema;         // the computer's proxy text ("host:port"), empty: none
    TDobleAgencia internet;  // the internet probe's server
};

// The address as a result line shows it when the request gives no description for it.
QString urlDe(const TDobleAgencia& d, const QString& ruta) {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(d.puerto()).arg(ruta);
}

}  // namespace

TEST_F(Vigrel, ARequestWithoutChecksGivesAnEmptyListAndTancar) {
    FicheroPeticion f({QStringLiteral("cat"), QStringLiteral("N"), {}, {}, {}, 3});
    auto w = ventana(f);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Revisió del sistema 1.1"));
    EXPECT_EQ(w->BAceptar->text(), QStringLiteral("Cancel·la"));
    EXPECT_EQ(w->Biniciar->text(), QStringLiteral("Inicia"));
    // The button can't be used before the run; afterwards it is enabled and its text changes to
    // the word for closing.
    EXPECT_FALSE(w->BAceptar->isEnabled());
    w->Comprobar();
    EXPECT_TRUE(w->Entradas().isEmpty());
    // With no addresses there is no internet step either, so the three certificates alone make up
    // the steps.
    EXPECT_EQ(w->AdvProgressBar1->maximum(), 3);
    EXPECT_EQ(w->AdvProgressBar1->value(), 3);
    EXPECT_EQ(w->BAceptar->text(), QStringLiteral("Tancar"));
    EXPECT_TRUE(w->BAceptar->isEnabled());
    // The internet probe belongs to the address checks: without addresses nothing is sent.
    EXPECT_TRUE(internet.peticiones().isEmpty());

    // Activated again after the run: the whole run starts again two seconds later.
    EXPECT_FALSE(w->Timer2->isActive());
    // Only the starting of the timer is checked; the window is destroyed at the end of the test
    // without waiting for the second run.
    w->FormActivate();
    EXPECT_TRUE(w->Timer2->isActive());

    FicheroPeticion es({QStringLiteral("es"), QStringLiteral("N"), {}, {}, {}, 0});
    auto w2 = ventana(es);
    EXPECT_EQ(w2->windowTitle(), QStringLiteral("Revisión del sistema 1.1"));
    w2->Comprobar();
    EXPECT_EQ(w2->BAceptar->text(), QStringLiteral("Cerrar"));
}

TEST_F(Vigrel, AFailingAndASuccessfulAddress) {
    TDobleAgencia agencia;
    // Only this path gets a reply here. The other one, "/no", is answered by the double with a
    // 404.
    agencia.responder(QStringLiteral("/zeriva/obtener"), doble::Respuesta(200, QStringLiteral("OK")));
    FicheroPeticion f({QStringLiteral("cat"),
                       QStringLiteral("N"),
                       {},
                       {},
                       {{QStringLiteral("127.0.0.1"), agencia.puertoTexto(), QStringLiteral("N"), QStringLiteral("/no"),
                         QStringLiteral("GET"), QStringLiteral("Presentar Sol·licitud")},
                        {QStringLiteral("http://127.0.0.1"), agencia.puertoTexto(), QStringLiteral("n"),
                         QStringLiteral("/zeriva/obtener"), QStringLiteral("post"), QString()}},
                       0});
    auto w = ventana(f);
    w->Comprobar();
    // One step for the internet probe and one for each of the two addresses.
    EXPECT_EQ(w->AdvProgressBar1->maximum(), 3);
    EXPECT_EQ(w->AdvProgressBar1->value(), 3);
    // One heading, then three results, each followed by a separator: 1 + 3 + 3.
    ASSERT_EQ(w->Entradas().size(), 7);
    EXPECT_EQ(tipos(*w), (QList<E::Tipo>{E::Encabezado, E::Resultado, E::Separador, E::Resultado, E::Separador, E::Resultado,
                                         E::Separador}));
    EXPECT_EQ(w->Entradas()[0].texto, QStringLiteral("Connexió a internet"));
    // Icon 0 marks a success, 1 a failure and, in the proxy tests, 4 a warning.
    EXPECT_EQ(w->Entradas()[1].icono, 0);
    EXPECT_EQ(w->Entradas()[1].texto, QStringLiteral(" Accés a internet"));
    EXPECT_EQ(w->Entradas()[3].icono, 1);
    // A description takes the place of the address in the line. A failure adds the text for the
    // code and then the code itself in brackets.
    EXPECT_EQ(w->Entradas()[3].texto,
              QStringLiteral(" Accés a URL Presentar Sol·licitud: No s'ha trobat la direcció indicada (404)"));
    EXPECT_EQ(w->Entradas()[5].icono, 0);
    EXPECT_EQ(w->Entradas()[5].texto, QStringLiteral(" Accés a URL ") + urlDe(agencia, "/zeriva/obtener"));
    EXPECT_TRUE(w->rv1->toPlainText().contains(QStringLiteral("Accés a URL Presentar Sol·licitud: No s'ha trobat")));

    const auto ps = agencia.peticiones();
    ASSERT_EQ(ps.size(), 2);
    EXPECT_EQ(ps[0].value("metodo").toString(), QStringLiteral("GET"));
    EXPECT_EQ(ps[1].value("metodo").toString(), QStringLiteral("POST"));
    // The internet probe is made once for the run, not once for each address.
    EXPECT_EQ(internet.peticiones().size(), 1);
}

// A screen reader reads every heading and result line, and whether it succeeded, from the list on
// the accessibility bus; a new run replaces the items.
TEST_F(Vigrel, TheResultListIsReadOnTheAccessibilityBus) {
    TDobleAgencia agencia;
    FicheroPeticion f({QStringLiteral("cat"),
                       QStringLiteral("N"),
                       {},
                       {},
                       {{QStringLiteral("127.0.0.1"), agencia.puertoTexto(), QStringLiteral("N"), QStringLiteral("/no"),
                         QStringLiteral("GET"), QStringLiteral("Presentar Sol·licitud")},
                        {QStringLiteral("127.0.0.1"), agencia.puertoTexto(), QStringLiteral("N"),
                         QStringLiteral("/zeriva/obtener"), QStringLiteral("GET"), QString()}},
                       0});
    auto w = ventana(f);
    // The window has to be on screen because the rectangles read below are screen positions.
    w->show();
    struct Item {
        QAccessible::Role rol;
        QString nombre, descripcion;
    };
    // Four items for seven entries: the separators are left out, and the space that starts each
    // result text is removed. The icon, which can't be heard, becomes the description.
    const QList<Item> esperados = {
        {QAccessible::Heading, QStringLiteral("Connexió a internet"), QString()},
        {QAccessible::ListItem, QStringLiteral("Accés a internet"), QStringLiteral("Correcte")},
        {QAccessible::ListItem, QStringLiteral("Accés a URL Presentar Sol·licitud: No s'ha trobat la direcció indicada (404)"),
         QStringLiteral("Error")},
        {QAccessible::ListItem, QStringLiteral("Accés a URL ") + urlDe(agencia, "/zeriva/obtener"), QStringLiteral("Correcte")},
    };
    // The second round would find eight items if a new run added to the list instead of replacing
    // it.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        w->Comprobar();
        QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(w->rv1);
        ASSERT_TRUE(lista);
        EXPECT_EQ(lista->role(), QAccessible::List);
        EXPECT_EQ(lista->text(QAccessible::Name), QStringLiteral("Resultats de la comprovació"));
        ASSERT_EQ(lista->childCount(), esperados.size());
        for (int i = 0; i < esperados.size(); ++i) {
            QAccessibleInterface* item = lista->child(i);
            ASSERT_TRUE(item && item->isValid());
            EXPECT_EQ(item->role(), esperados[i].rol) << i;
            EXPECT_EQ(item->text(QAccessible::Name), esperados[i].nombre);
            EXPECT_EQ(item->text(QAccessible::Description), esperados[i].descripcion);
            // The links must agree in both directions, from item to list and from list to item, or
            // a screen reader would lose its place.
            EXPECT_EQ(item->parent(), lista);
            EXPECT_EQ(lista->indexOfChild(item), i);
            // Looking up the item at the centre of its own rectangle must lead back to the same
            // object, which checks that the rectangle is where the line is drawn.
            const QRect r = item->rect();
            EXPECT_FALSE(r.isEmpty()) << i;
            EXPECT_EQ(lista->childAt(r.center().x(), r.center().y()), item) << i;
        }
    }

    // A warning, in Spanish.
    sistema = QStringLiteral("proxy.local:3128");
    // Both sides name a proxy, but not the same one, which gives a warning followed by a failure
    // without any request being sent.
    FicheroPeticion es({QStringLiteral("es"),
                        QStringLiteral("S"),
                        QStringLiteral("proxy.altre"),
                        QStringLiteral("8080"),
                        {{QStringLiteral("127.0.0.1"), agencia.puertoTexto(), QStringLiteral("N"), QStringLiteral("/a"),
                          QStringLiteral("GET"), QString()}},
                        0});
    auto w2 = ventana(es);
    w2->Comprobar();
    QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(w2->rv1);
    EXPECT_EQ(lista->text(QAccessible::Name), QStringLiteral("Resultados de la comprobación"));
    // The heading, the warning and the failure; the separator between them is no item.
    ASSERT_EQ(lista->childCount(), 3);
    EXPECT_EQ(lista->child(1)->text(QAccessible::Description), QStringLiteral("Aviso"));
    EXPECT_TRUE(lista->child(1)->text(QAccessible::Name).startsWith(QStringLiteral("Configuración: Los datos de Proxy")));
    // The brackets are empty because no probe was made, so there is neither a text nor a code to
    // show.
    EXPECT_EQ(lista->child(2)->text(QAccessible::Name), QStringLiteral("Acceso a internet: ()"));
    EXPECT_EQ(lista->child(2)->text(QAccessible::Description), QStringLiteral("Error"));
}

// Escape closes the window once its run has ended, wherever the focus is, as "Tancar" does.
TEST_F(Vigrel, EscapeClosesTheWindowAfterTheRun) {
    TDobleAgencia agencia;
    FicheroPeticion f({QStringLiteral("cat"),
                       QStringLiteral("N"),
                       {},
                       {},
                       {{QStringLiteral("127.0.0.1"), agencia.puertoTexto(), QStringLiteral("N"), QStringLiteral("/a"),
                         QStringLiteral("GET"), QString()}},
                       0});
    // One round for each place the focus can be: the result list, the button and the window
    // itself. The list is the delicate one, since a text widget could take the key for itself.
    for (int foco = 0; foco < 3; ++foco) {
        SCOPED_TRACE(foco);
        auto w = ventana(f);
        bool cerrado = false;
        QObject::connect(w.get(), &QDialog::finished, [&] { cerrado = true; });
        w->show();
        w->activateWindow();
        // Without an active window the application has no focus widget, and the focus set below
        // would mean nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // Showing the window activates it, and activation starts this timer. Left running, it
        // would begin another run while the test waits for the window to close.
        w->Timer2->stop();
        w->Comprobar();
        ASSERT_EQ(w->BAceptar->text(), QStringLiteral("Tancar"));
        QWidget* const destinos[] = {w->rv1, w->BAceptar, w.get()};
        QWidget* destino = destinos[foco];
        destino->setFocus();
        // The window is the fallback for the case where no widget holds the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Escape);
        ZTRY_VERIFY(cerrado);
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(Vigrel, ProxyMismatches) {
    TDobleAgencia agencia;
    // The same service address is used in all three cases and must not be asked in any of them,
    // which the last line of the test checks.
    const Url servicio{QStringLiteral("127.0.0.1"), agencia.puertoTexto(), QStringLiteral("N"),
                       QStringLiteral("/a"),        QStringLiteral("GET"), QString()};
    // 1. The application uses none, the computer does: the message, the probe (direct) succeeds and
    //    replaces it; the list is cut, so the service is not probed.
    sistema = QStringLiteral("proxy.local:3128");
    {
        FicheroPeticion f({QStringLiteral("cat"), QStringLiteral("N"), {}, {}, {servicio}, 0});
        auto w = ventana(f);
        w->Comprobar();
        // A list with the service probed would have five entries, as when the proxies agree.
        EXPECT_EQ(tipos(*w), (QList<E::Tipo>{E::Encabezado, E::Resultado, E::Separador}));
        EXPECT_EQ(w->Entradas()[1].texto, QStringLiteral(" Accés a internet"));
        // The double keeps counting through the whole test, so the next case compares with 1 again
        // instead of 0.
        EXPECT_EQ(internet.peticiones().size(), 1);
    }
    // 2. Both use one, different servers: no request at all; warning and an empty failure.
    {
        FicheroPeticion f(
            {QStringLiteral("cat"), QStringLiteral("S"), QStringLiteral("proxy.altre"), QStringLiteral("8080"), {servicio}, 0});
        auto w = ventana(f);
        w->Comprobar();
        EXPECT_EQ(tipos(*w), (QList<E::Tipo>{E::Encabezado, E::Resultado, E::Separador, E::Resultado}));
        EXPECT_EQ(w->Entradas()[1].icono, 4);
        EXPECT_EQ(w->Entradas()[1].texto,
                  QStringLiteral(" Configuració: Les dades de Proxy configurades a l'aplicació (Servidor: proxy.altre "
                                 "Port: 8080) no coincideixen amb la configuració Proxy del seu ordinador (Servidor: "
                                 "proxy.local Port: 3128)."));
        EXPECT_EQ(w->Entradas()[3].icono, 1);
        EXPECT_EQ(w->Entradas()[3].texto, QStringLiteral(" Accés a internet: ()"));
        // The bar is filled to its end even though the remaining steps were skipped.
        EXPECT_EQ(w->AdvProgressBar1->value(), w->AdvProgressBar1->maximum());
        EXPECT_EQ(internet.peticiones().size(), 1);  // still only the first case's probe
    }
    // 3. The application uses one, the computer none: the message, the probe through the
    //    application's proxy fails (nothing listens there): warning and the probe's failure.
    sistema.clear();
    quint16 cerrado;
    {
        // The double takes a free port and gives it up at the end of this block. The number stays
        // behind as a port where a connection is refused.
        TDobleAgencia d;
        cerrado = d.puerto();
    }
    {
        FicheroPeticion f(
            {QStringLiteral("es"), QStringLiteral("S"), QStringLiteral("127.0.0.1"), QString::number(cerrado), {servicio}, 0});
        auto w = ventana(f);
        w->Comprobar();
        EXPECT_EQ(tipos(*w), (QList<E::Tipo>{E::Encabezado, E::Resultado, E::Separador, E::Resultado}));
        EXPECT_EQ(w->Entradas()[1].texto,
                  QStringLiteral(" Configuración: La aplicación se ha configurado para utilizar un Proxy (Servidor: "
                                 "127.0.0.1 Puerto: %1) y sin embargo su ordenador no dispone de una configuración "
                                 "a traves de un Proxy.")
                      .arg(cerrado));
        // The refused connection gives code 10061 and its text. The internet line puts the bracket
        // straight after the text, while the address lines leave a space before it.
        EXPECT_EQ(
            w->Entradas()[3].texto,
            QStringLiteral(" Acceso a internet: Error transfiriendo datos con el servidor. Es posible que el servidor "
                           "no se encuentre disponible en este momento. Pruebe a realizar la connexión mas tarde.(10061)"));
    }
    EXPECT_TRUE(agencia.peticiones().isEmpty());
}

// Environment variables set for a scope, put back as they were.
class TEntorno {
public:
    // The old state is saved before the change. Only the pointer to the name is kept, so the name
    // must outlive this object; the tests pass literals.
    void poner(const char* nombre, const QByteArray& valor) {
        antes_.append({nombre, qEnvironmentVariableIsSet(nombre), qgetenv(nombre)});
        qputenv(nombre, valor);
    }
    // Goes backwards so that a name set twice ends as it was before the first change. If an unset
    // variable becomes "a" and then "b", the first step puts back "a" and the second removes it;
    // the other way round "a" would remain.
    ~TEntorno() {
        for (auto it = antes_.rbegin(); it != antes_.rend(); ++it)
            std::get<1>(*it) ? qputenv(std::get<0>(*it), std::get<2>(*it)) : qunsetenv(std::get<0>(*it));
    }

private:
    // Name, whether it was set, and its old value. The flag is needed because an unset variable
    // and an empty one both read as an empty value.
    QList<std::tuple<const char*, bool, QByteArray>> antes_;
};

// A SOCKS proxy of the computer cannot be used by the application: the message says so, and no
// probe goes direct past it.
TEST_F(Vigrel, AComputerProxyOfAnotherTypeIsNamedAndNothingGoesDirect) {
    // The service address points at the internet double as well, so one look at its requests
    // covers both the internet probe and the service probe.
    const auto comprobar = [this](const QString& host, const QString& puerto) {
        FicheroPeticion f({QStringLiteral("cat"),
                           QStringLiteral("N"),
                           {},
                           {},
                           {{QStringLiteral("127.0.0.1"), internet.puertoTexto(), QStringLiteral("N"), QStringLiteral("/"),
                             QStringLiteral("GET"), QString()}},
                           0});
        auto w = ventana(f);
        w->Comprobar();
        EXPECT_EQ(tipos(*w), (QList<E::Tipo>{E::Encabezado, E::Resultado, E::Separador, E::Resultado}));
        // Reading through value gives an empty entry when the list is too short, so a wrong list
        // fails the test without reading past its end.
        EXPECT_EQ(w->Entradas().value(1).icono, 4);
        EXPECT_EQ(w->Entradas().value(1).texto,
                  QStringLiteral(" Configuració: El seu ordinador disposa d'una configuració a través d'un Proxy SOCKS "
                                 "(Servidor: %1 Port: %2), que l'aplicació no pot utilitzar.")
                      .arg(host, puerto));
        EXPECT_EQ(w->Entradas().value(3).texto, QStringLiteral(" Accés a internet: ()"));
        EXPECT_TRUE(internet.peticiones().isEmpty());
    };
    {
        SCOPED_TRACE("the text form");
        // The text form names the protocol before the server, which tells this proxy from an HTTP
        // one.
        sistema = QStringLiteral("socks=socks.local:1080");
        comprobar(QStringLiteral("socks.local"), QStringLiteral("1080"));
    }
    {
        SCOPED_TRACE("the desktop's settings");
        // Without a source of its own the checker reads the desktop's settings, which the
        // variables set below then decide.
        EstablecerFuenteProxySistema({});
        TEntorno e;
        // Emptied first, because an exclusion inherited from the environment could hide the proxy.
        // The port differs from the one in the text form, so the message shows which source was
        // read.
        e.poner("no_proxy", {});
        e.poner("http_proxy", "socks5://socks.local:1081");
        comprobar(QStringLiteral("socks.local"), QStringLiteral("1081"));
    }
}

// The computer's proxy is asked for the probed address itself, so that its exclusions apply: a
// no_proxy naming the probe's host (and port) leaves no proxy to compare, and the services are
// probed; one naming another port does not apply.
TEST_F(Vigrel, TheComputersProxyIsAskedForTheProbedAddressWithItsExclusions) {
    // The exclusions belong to the desktop's settings and not to the fixture's text, so the
    // fixture's source is switched off.
    EstablecerFuenteProxySistema({});
    TDobleAgencia agencia;
    const Url servicio{QStringLiteral("127.0.0.1"), agencia.puertoTexto(), QStringLiteral("N"),
                       QStringLiteral("/a"),        QStringLiteral("GET"), QString()};
    struct Caso {
        QByteArray noProxy;
        bool excluido;
    };
    // A host alone excludes it on every port. With a port, only that port is excluded: the second
    // row names the probe's own port after another host, the third names port 1. The empty row is
    // the plain case with no exclusion.
    for (const Caso& c : {Caso{"127.0.0.1", true}, Caso{"otro.local, 127.0.0.1:" + internet.puertoTexto().toLatin1(), true},
                          Caso{"127.0.0.1:1", false}, Caso{"", false}}) {
        SCOPED_TRACE(c.noProxy.toStdString());
        // Made anew in each round, so the variables are restored before the next row sets them.
        TEntorno e;
        e.poner("http_proxy", "http://proxy.local:3128");
        // The spelling in capitals is emptied too, so that a value inherited from the environment
        // can't exclude the address.
        e.poner("NO_PROXY", {});
        e.poner("no_proxy", c.noProxy);
        FicheroPeticion f({QStringLiteral("cat"), QStringLiteral("N"), {}, {}, {servicio}, 0});
        auto w = ventana(f);
        w->Comprobar();
        // The probe goes direct and succeeds either way; only without a proxy message is the list
        // left whole and the service probed.
        EXPECT_EQ(w->Entradas().value(1).texto, QStringLiteral(" Accés a internet"));
        // Five entries when excluded: the heading, then the internet and the service results, each
        // with its separator. Otherwise the list is cut after the first three.
        EXPECT_EQ(w->Entradas().size(), c.excluido ? 5 : 3);
    }
    // Only the two excluded rows reach the service.
    EXPECT_EQ(agencia.peticiones().size(), 2);
}

// A request far past any real one's size is refused unread, with the message of a request that
// is no XML; one of the largest size allowed is read.
TEST(VigrelInicio, ARequestPastTheSizeBoundIsRefusedAtOnceAsNoXml) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("check.xml"));
    // Fills the document with spaces up to exactly the size asked for: the two ends take 27 and 9
    // bytes, so the padding is the size less 36. The XML stays well formed, which leaves the size
    // as the only reason to refuse it.
    const auto escribir = [&ruta](qint64 tamano) {
        const QByteArray inicio = "<Vigrel><idioma>es</idioma>";
        const QByteArray fin = "</Vigrel>";
        QFile f(ruta);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(inicio + QByteArray(tamano - inicio.size() - fin.size(), ' ') + fin);
    };
    escribir(kTamanoMaximoPeticion + 1);
    try {
        TFConfig w(ruta);
        // Reached only if the window accepted the file; the constructor is expected to throw
        // before this.
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("El fichero ") + ruta + QStringLiteral(" no es un documento XML."));
    }
    // One byte less than before, exactly the limit. The Spanish title then proves that the
    // language was read from the file.
    escribir(kTamanoMaximoPeticion);
    TFConfig w(ruta);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Revisión del sistema 1.1"));
}

TEST_F(Vigrel, AProxyPortThatIsNoNumberEndsTheInternetStepWithAnError) {
    // Message boxes are recorded and answered at once with Ok, so the run doesn't stop to wait for
    // a user.
    testing_support::MessageRecorder cajas;
    cajas.answer(plat::MsgResult::Ok);
    FicheroPeticion f({QStringLiteral("cat"),
                       QStringLiteral("S"),
                       QStringLiteral("proxy"),
                       QStringLiteral("80a"),
                       {{QStringLiteral("127.0.0.1"), QStringLiteral("1"), QStringLiteral("N"), QStringLiteral("/"),
                         QStringLiteral("GET"), QString()}},
                       1});
    auto w = ventana(f);
    w->Comprobar();
    ASSERT_EQ(cajas.shown().size(), 1u);
    EXPECT_EQ(cajas.shown()[0].kind, plat::MsgKind::Error);
    EXPECT_EQ(cajas.texts()[0], QStringLiteral("'80a' is not a valid integer value"));
    // The heading was already in the list when the port was converted, and nothing was added after
    // it.
    EXPECT_EQ(tipos(*w), QList<E::Tipo>{E::Encabezado});
    EXPECT_EQ(w->BAceptar->text(), QStringLiteral("Cancel·la"));  // the rest of the run did not run
    // The run counts as over even though it ended early, so the window is not left in a state
    // where it believes it is still working.
    EXPECT_FALSE(w->EnCurso());
    EXPECT_TRUE(internet.peticiones().isEmpty());
}

TEST_F(Vigrel, TheSameProxyOnBothSidesProbesThroughIt) {
    TDobleAgencia proxy;
    TDobleAgencia agencia;
    // The computer's proxy is given for each protocol. Only the part for http is compared with the
    // application's proxy, so the different server for https causes no warning.
    sistema = QStringLiteral("http=127.0.0.1:%1;https=otro:443").arg(proxy.puerto());
    // The address carries neither a method nor a description: it is still probed, and its line
    // shows the address.
    FicheroPeticion f({QStringLiteral("cat"),
                       QStringLiteral("S"),
                       QStringLiteral("127.0.0.1"),
                       proxy.puertoTexto(),
                       {{QStringLiteral("127.0.0.1"), agencia.puertoTexto(), QStringLiteral("N"),
                         QStringLiteral("/zeriva/obtener"), QString(), QString()}},
                       0});
    auto w = ventana(f);
    w->Comprobar();
    ASSERT_EQ(w->Entradas().size(), 5);
    EXPECT_EQ(w->Entradas()[1].texto, QStringLiteral(" Accés a internet"));
    EXPECT_EQ(w->Entradas()[3].texto, QStringLiteral(" Accés a URL ") + urlDe(agencia, "/zeriva/obtener"));
    EXPECT_EQ(proxy.peticiones().size(), 2);  // the probe and the service, both through the proxy
    // The proxy passed the service request on, so the agency saw it once. The internet probe went
    // to the other double.
    EXPECT_EQ(agencia.peticiones().size(), 1);
}

TEST_F(Vigrel, AnAddressThatCouldNotBeAskedIsAFailure) {
    testing_support::MessageRecorder cajas;
    cajas.answer(plat::MsgResult::Ok);
    // PUT is not one of the methods the checker accepts, so the address fails before there is any
    // HTTP status to report.
    FicheroPeticion f({QStringLiteral("cat"),
                       QStringLiteral("N"),
                       {},
                       {},
                       {{QStringLiteral("127.0.0.1"), QStringLiteral("80"), QStringLiteral("N"), QStringLiteral("/"),
                         QStringLiteral("PUT"), QStringLiteral("Servei")}},
                       0});
    auto w = ventana(f);
    w->Comprobar();
    // The failure shows twice: in this box, whose text has nothing after the prefix, and in the
    // result line, which carries the reason.
    ASSERT_EQ(cajas.texts(), QStringList{QStringLiteral("Error:\n\r")});
    ASSERT_EQ(w->Entradas().size(), 5);
    EXPECT_EQ(w->Entradas()[3].icono, 1);
    // Where a status or an error number would stand, the bracket holds the word ERROR.
    EXPECT_EQ(w->Entradas()[3].texto, QStringLiteral(" Accés a URL Servei: Mètode no admès: PUT (ERROR)"));
}

TEST_F(Vigrel, TlsProbesVerifyTheServer) {
    // The extra authorities make the first double's certificate acceptable. The second double's
    // certificate must fail in spite of them.
    EstablecerCAsAdicionales(doble::TCertificados::Uno().cas());
    TDobleAgencia bo({doble::TCertificados::Uno().servidor(), {}, {}});
    TDobleAgencia dolent({doble::TCertificados::Uno().sinConfianza(), {}, {}});
    // A small "s" and a capital "S" both mean a secure connection, in the same way as "n" and "N"
    // both mean a plain one.
    FicheroPeticion f({QStringLiteral("cat"),
                       QStringLiteral("N"),
                       {},
                       {},
                       {{QStringLiteral("127.0.0.1"), bo.puertoTexto(), QStringLiteral("s"), QStringLiteral("/zeriva/obtener"),
                         QStringLiteral("GET"), QString()},
                        {QStringLiteral("127.0.0.1"), dolent.puertoTexto(), QStringLiteral("S"),
                         QStringLiteral("/zeriva/obtener"), QStringLiteral("GET"), QStringLiteral("Dolent")}},
                       0});
    auto w = ventana(f);
    w->Comprobar();
    // Put back before the checks, because a failing ASSERT leaves the test at once and the setting
    // would stay for the tests that follow.
    EstablecerCAsAdicionales({});
    ASSERT_EQ(w->Entradas().size(), 7);
    EXPECT_EQ(w->Entradas()[3].texto, QStringLiteral(" Accés a URL https://127.0.0.1:%1/zeriva/obtener").arg(bo.puerto()));
    EXPECT_EQ(w->Entradas()[5].texto,
              QStringLiteral(" Accés a URL Dolent: Error a l'intentar realitzar una connexió pel port segur (12157)"));
    // The connection was given up while the certificate was being verified, so no request was sent
    // to this server.
    EXPECT_TRUE(dolent.peticiones().isEmpty());
}

TEST_F(Vigrel, CancelDuringTheSecondProbeAndClosingDuringAProbe) {
    TDobleAgencia agencia;
    // The reply to this path is held back, which keeps the second probe waiting until the test
    // interrupts it.
    agencia.responder(QStringLiteral("/b"), doble::Retener());
    const auto url = [&](const char* ruta) {
        return Url{QStringLiteral("127.0.0.1"), agencia.puertoTexto(), QStringLiteral("N"),
                   QString::fromLatin1(ruta),   QStringLiteral("GET"), QString()};
    };
    // Six steps in all: the internet probe, three addresses and two certificates.
    FicheroPeticion f({QStringLiteral("cat"), QStringLiteral("N"), {}, {}, {url("/a"), url("/b"), url("/c")}, 2});
    {
        auto w = ventana(f);
        QTimer vigia;
        // Two requests mean that "/a" has been asked and "/b" has arrived and is waiting. Clicking
        // by the number of requests instead of after a fixed time makes the moment the same on
        // slow and fast machines.
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (agencia.peticiones().size() == 2 && w->EnCurso()) QTest::mouseClick(w->BAceptar, Qt::LeftButton);
        });
        vigia.start(5);
        w->Comprobar();
        vigia.stop();
        // The first address has its line; none for the cancelled one or the third.
        EXPECT_EQ(tipos(*w), (QList<E::Tipo>{E::Encabezado, E::Resultado, E::Separador, E::Resultado, E::Separador}));
        EXPECT_EQ(w->AdvProgressBar1->value(), 2);  // 0 and the certificates
        EXPECT_EQ(w->BAceptar->text(), QStringLiteral("Tancar"));
        EXPECT_TRUE(w->Biniciar->isEnabled());
        // No third request: cancelling also stops the addresses that had not been started.
        EXPECT_EQ(agencia.peticiones().size(), 2);
    }
    {
        // Closing while a probe waits: the window stays until the run has unwound, then closes.
        auto w = ventana(f);
        // Shown because the checks below depend on whether the window is visible, which it would
        // never be otherwise.
        w->show();
        QTimer vigia;
        bool cerrado = false;
        QObject::connect(w.get(), &QDialog::finished, [&] { cerrado = true; });
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            // Four, because the agency already counted two requests in the first block. "/a" and
            // "/b" are asked again here.
            if (agencia.peticiones().size() == 4 && w->EnCurso()) {
                // Stopped before closing so that the close is asked for once only.
                vigia.stop();
                w->close();
                // The close request is put off: the run is still on the stack inside Comprobar,
                // and the window must not go away beneath it.
                EXPECT_TRUE(w->isVisible());
            }
        });
        vigia.start(5);
        w->Comprobar();
        // By the time Comprobar returns the run is over, and the close that was put off can take
        // effect.
        EXPECT_FALSE(w->EnCurso());
        ZTRY_VERIFY(cerrado);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(agencia.peticiones().size(), 4);
    }
}

TEST_F(Vigrel, OnlyTheJavaCheckShowsItsLineWithoutHeading) {
    // Only a development kit is present, in the same two keys the finder tests use, so the runtime
    // lookup has to fall through to it.
    auto registro = std::make_shared<TRegistroMemoria>();
    registro->PonerValor(TRaizRegistro::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\JavaSoft\\Java Development Kit"),
                         QStringLiteral("CurrentVersion"), QStringLiteral("17"));
    registro->PonerValor(TRaizRegistro::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\JavaSoft\\Java Development Kit\\17"),
                         QStringLiteral("JavaHome"), QStringLiteral("/opt/jdk"));
    EstablecerRegistro(registro);
    Peticion p;
    p.acrobat = QStringLiteral("s");  // not "S": no reader step, no heading
    p.java = QStringLiteral("S");
    FicheroPeticion f(p);
    auto w = ventana(f);
    w->Comprobar();
    // The key source is global. It is put back before the checks so that a failing ASSERT doesn't
    // leave this one in place.
    EstablecerRegistro(nullptr);
    // The Java check is the only step; with no addresses there is no internet step.
    EXPECT_EQ(w->AdvProgressBar1->maximum(), 1);
    EXPECT_EQ(w->AdvProgressBar1->value(), 1);
    ASSERT_EQ(tipos(*w), (QList<E::Tipo>{E::Resultado, E::Separador}));
    EXPECT_EQ(w->Entradas()[0].icono, 0);  // only a development kit: it counts
    // The "1.4" in the text is the minimum asked for in the request, not the version 17 that was
    // found.
    EXPECT_EQ(w->Entradas()[0].texto,
              QStringLiteral(" Test de configuració de Java. És necessari tenir instal·lat el runtime de Java per al "
                             "correcte funcionament de l'aplicació. Versió 1.4 o superior."));
}

TEST(VigrelInicio, WithoutAnArgumentOnlyTheMessage) {
    testing_support::MessageRecorder cajas;
    cajas.answer(plat::MsgResult::Ok);
    // Counted before and after the call, so a window left behind would show as a difference.
    const int antes = QApplication::topLevelWidgets().size();
    // The list holds only the program's name, as a command line without arguments does. The
    // missing file is reported as information and the result is 0, unlike a file that can't be
    // read, which gives 1.
    EXPECT_EQ(EjecutarVigrel({QStringLiteral("Vigrel")}), 0);
    EXPECT_EQ(cajas.texts(), QStringList{QStringLiteral("No se encuentra el fichero de checkeo.")});
    EXPECT_EQ(cajas.shown().at(0).kind, plat::MsgKind::Information);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), antes);
}

// A request nested far past any real one is refused at once as unreadable, with no window.
TEST(VigrelInicio, ARequestNestedTooDeepIsRefusedAtOnceAsNoXml) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("check.xml"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The elements are all closed again, so the document is well formed and only its depth can be
    // the reason to refuse it.
    constexpr int kNiveles = 100000;
    f.write("<Vigrel><idioma>cat</idioma>");
    for (int i = 0; i < kNiveles; ++i) f.write("<a>");
    for (int i = 0; i < kNiveles; ++i) f.write("</a>");
    f.write("</Vigrel>");
    // Closed by hand because the file object stays in scope while the program reads the file;
    // without this, part of the text could still be in its buffer.
    f.close();
    testing_support::MessageRecorder cajas;
    cajas.answer(plat::MsgResult::Ok);
    const int antes = QApplication::topLevelWidgets().size();
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(EjecutarVigrel({QStringLiteral("Vigrel"), ruta}), 1);
    // A wide limit for slow machines. It catches a reader that works through all the levels at a
    // cost that grows with the depth.
    EXPECT_LT(reloj.elapsed(), 5000);
    // The same words as for a request that is too large: to the user both are simply files that
    // can't be read as XML.
    EXPECT_EQ(cajas.texts(), QStringList{QStringLiteral("El fichero ") + ruta + QStringLiteral(" no es un documento XML.")});
    EXPECT_EQ(cajas.shown().at(0).kind, plat::MsgKind::Error);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), antes);
}

// The checker's window, whatever the desktop's Tab setting: Tab goes round every enabled button
// once the run is over, from the result list.
TEST_F(Vigrel, TabReachesEveryButtonWhateverTheDesktop) {
    FicheroPeticion f({QStringLiteral("cat"), QStringLiteral("N"), {}, {}, {}, 0});
    // Imitates, while it is in scope, a desktop where Tab stops only at text fields. It comes
    // before the window so that the window is built under that setting.
    testing_support::TabSoloEnTextos escritorio;
    auto w = ventana(f);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Stops the run that showing the window has set going, so that it can't disable buttons while
    // the Tab order is being walked.
    w->Timer2->stop();
    w->Comprobar();
    // Collected after the run, because the closing button is disabled before it and would be
    // missing from the list.
    const QList<QWidget*> botones = testing_support::BotonesHabilitados(w.get());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(botones.isEmpty());
    w->rv1->setFocus();
    // The walk starts from the result list, which has just been given the focus.
    const QList<QWidget*> ciclo = testing_support::CicloTab(w.get());
    for (QWidget* b : botones) EXPECT_TRUE(ciclo.contains(b)) << b->objectName().toStdString();
    w->close();
}
