/*
 * Builds the list of addresses to test and runs an HTTP request for each one asked for.
 * ConstruirListaURL puts the internet probe at index 0 and the requested services after it, and
 * ComprobarInternet relies on that position. It first compares the application's proxy with the
 * computer's, then probes if that makes sense; ComprobarURL tests a single service. Both go
 * through Sondear, which leaves the outcome in the entry's connection, where an empty code means
 * success, and the callers turn it into the entry's code and text.
 */
#include "checker/UModuloTest.h"

#include "platform/MessageBoxes.h"
#include "submission/UConfProxy.h"

#include <stdexcept>

namespace {

const char kSondaPorDefecto[] = "example.com";

// A local static is built on first use, so it does not depend on initialisation order between
// source files. Empty means no host has been set.
QString& sondaHost() {
    static QString h;
    return h;
}
QString& sondaPuerto() {
    static QString p;
    return p;
}

// Surrounding blanks are accepted, anything else is not: " 8080 " gives 8080, while "80a" or an
// empty text raises std::invalid_argument.
int enteroEstricto(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok) throw std::invalid_argument(("'" + texto + "' is not a valid integer value").toStdString());
    return n;
}

}  // namespace

// An empty host returns the choice to the environment variable or the default, and the port given
// with it is then ignored.
void EstablecerSondaInternet(const QString& host, const QString& puerto) {
    sondaHost() = host;
    sondaPuerto() = puerto;
}

// A host set by the program wins over the environment variable, which wins over the built-in
// default. The variable has the form host:port, so "prova:8080" gives "prova" here.
QString HostSondaInternet() {
    if (!sondaHost().isEmpty()) return sondaHost();
    const QString env = qEnvironmentVariable("ZERIVA_SONDA_INTERNET");
    if (!env.isEmpty()) return env.section(QLatin1Char(':'), 0, 0);
    return QString::fromLatin1(kSondaPorDefecto);
}

// The port comes from the same source as the host. A host set without a port gets 80 even if the
// variable names another one, so the two sources are not mixed.
QString PuertoSondaInternet() {
    if (!sondaHost().isEmpty()) return sondaPuerto().isEmpty() ? QStringLiteral("80") : sondaPuerto();
    const QString env = qEnvironmentVariable("ZERIVA_SONDA_INTERNET");
    const QString p = env.section(QLatin1Char(':'), 1, 1);
    return p.isEmpty() ? QStringLiteral("80") : p;
}

TListaURLObj ConstruirListaURL(const checkxml::TXMLVigrelType& vigrel, const QString& proxyServidor, const QString& proxyPuerto,
                               const QString& proxyUsuario, const QString& proxyPassword) {
    const auto conProxy = [&](tfConexion& c) {
        c.proxyServidor = proxyServidor;
        c.proxyPuerto = proxyPuerto;
        c.proxyUsuario = proxyUsuario;
        c.proxyPassword = proxyPassword;
    };
    TListaURLObj lista;
    TURLObj sonda;
    sonda.conexion->servidor = HostSondaInternet();
    sonda.conexion->puerto = PuertoSondaInternet();
    sonda.conexion->metodo = QStringLiteral("GET");
    conProxy(*sonda.conexion);
    // The probe must go in before the services, since ComprobarInternet reads and writes lista[0].
    lista.append(sonda);

    const checkxml::TXMLUrlsType urls = vigrel.Get_Urls();
    for (int i = 0; i < urls.Count(); ++i) {
        const checkxml::TXMLUrlType u = urls.Get_Item(i);
        TURLObj e;
        tfConexion& c = *e.conexion;
        c.servidor = u.Get_Servidor();
        c.puerto = u.Get_Port().isEmpty() ? QStringLiteral("80") : u.Get_Port();
        c.ruta = u.Get_Ruta();
        // Just "S" or "s" turns SSL on; an empty or different value leaves it off.
        c.SSL = u.Get_Ssl().toUpper() == QLatin1String("S");
        e.descripcion = u.Get_Descripcion();
        c.metodo = u.Get_Metodo().isEmpty() ? QStringLiteral("GET") : u.Get_Metodo().toUpper();
        conProxy(c);
        const checkxml::TXMLParametrosType ps = u.Get_Parametros();
        for (int k = 0; k < ps.Count(); ++k)
            c.parametros << ps.Get_Item(k).Get_Nombre() + QLatin1Char('=') + ps.Get_Item(k).Get_Valor();
        lista.append(e);
    }
    return lista;
}

QString TVigrel::Correcte() const {
    return FIdioma == QLatin1String("es") ? QStringLiteral("Correcto") : QStringLiteral("Correcte");
}

// Returns true only when the probe ran and its connection has no error code. The list must hold at
// least the probe. A configured proxy port that is not a number raises std::invalid_argument
// before the list is changed.
bool TVigrel::ComprobarInternet(const QString& proxyServidor, const QString& proxyPuerto, const QString& proxyUsuario,
                                const QString& proxyPassword, TListaURLObj& lista, IhttpGrafico* grafico) {
    FGrafico = grafico;
    TProxy app;
    if (!proxyServidor.isEmpty()) {
        app.usa = true;
        app.servidor = proxyServidor;
        app.puerto = proxyPuerto.isEmpty() ? 80 : enteroEstricto(proxyPuerto);
        if (!proxyUsuario.isEmpty()) {
            app.autentica = true;
            app.usuario = proxyUsuario;
            app.password = proxyPassword;
        }
    }
    // The computer's proxy for the very address the probe asks.
    tfConexion destino = *lista[0].conexion;
    // destino is a copy, so normalising it leaves the probe's own connection as it was.
    NormalizarServidor(destino);
    const TProxyProtocolo sistema =
        ObtenerProxyPara(QUrl((destino.SSL ? QStringLiteral("https://") : QStringLiteral("http://")) + destino.servidor +
                              QLatin1Char(':') + destino.puerto + QLatin1Char('/')));
    const QString H = sistema.host;
    const QString N = QString::number(sistema.port);
    const QString S = app.servidor;
    const QString P = QString::number(app.puerto);
    const bool es = FIdioma == QLatin1String("es");

    QString mensaje;
    bool sondear = true;
    // SOCKS is tested first because such a proxy also has a host and would otherwise fall into one
    // of the HTTP cases below.
    if (sistema.socks) {
        // The application can only go through an HTTP proxy: a probe would go direct instead.
        mensaje = es ? "Su ordenador dispone de una configuración a través de un Proxy SOCKS (Servidor: " + H +
                           " Puerto: " + N + "), que la aplicación no puede utilizar."
                     : "El seu ordinador disposa d'una configuració a través d'un Proxy SOCKS (Servidor: " + H + " Port: " + N +
                           "), que l'aplicació no pot utilitzar.";
        sondear = false;
    } else if (!H.isEmpty() && !app.usa) {
        // Probing continues here: a direct connection may still work, and its success replaces
        // this message.
        mensaje = es ? "La aplicación no se ha configurado para utilizar ningún Proxy y sin embargo su ordenador si que "
                       "dispone de una configuración a través de un Proxy (Servidor: " +
                           H + " Puerto: " + N + ")."
                     : "L'aplicació no està configurada per a utilitzar servidor Proxy i no obstant això el seu ordinador "
                       "si que disposa d'una configuració a través de Proxy (Servidor: " +
                           H + " Port: " + N + ").";
    } else if (!H.isEmpty() && (S != H || app.puerto != sistema.port)) {
        // The application does use a proxy here, as the case above took the others. Same host but
        // 8080 against 3128 is already a mismatch, and the probe is skipped.
        mensaje = es ? "Los datos de Proxy con los que ha configurado la aplicación (Servidor: " + S + " Puerto: " + P +
                           ") no coinciden con la configuración Proxy de su ordenador (Servidor: " + H + " Puerto: " + N + ")."
                     : "Les dades de Proxy configurades a l'aplicació (Servidor: " + S + " Port: " + P +
                           ") no coincideixen amb la configuració Proxy del seu ordinador (Servidor: " + H + " Port: " + N +
                           ").";
        sondear = false;
    } else if (H.isEmpty() && app.usa) {
        // The probe still runs, through the application's proxy, and decides whether this message
        // stays.
        mensaje = es ? "La aplicación se ha configurado para utilizar un Proxy (Servidor: " + S + " Puerto: " + P +
                           ") y sin embargo su ordenador no dispone de una configuración a traves de un Proxy."
                     : "L'aplicació està configurada per a utilitzar servidor Proxy (Servidor: " + S + " Port: " + P +
                           ") i no obstant això el seu ordinador no disposa d'una configuració a través de Proxy.";
    }
    if (!mensaje.isEmpty()) {
        // Any proxy message removes the service entries and leaves just the probe, so a caller
        // walking the list afterwards finds no services to test.
        lista.erase(lista.begin() + 1, lista.end());
        lista[0].codigo = QStringLiteral("PROXY");
        lista[0].texto = mensaje;
    }
    if (!sondear) return false;

    TURLObj& sonda = lista[0];
    // When the request could not run, Sondear has already written the failure, or kept the proxy
    // message.
    if (!Sondear(sonda)) return false;
    // Success clears a PROXY code too, so the two warnings that allow probing appear only if the
    // probe fails.
    if (sonda.conexion->codigo.isEmpty()) {
        sonda.codigo.clear();
        sonda.texto = Correcte();
        return true;
    }
    // With a proxy message present, that likely cause stays visible and the request's own error
    // remains in the connection.
    if (sonda.codigo != QLatin1String("PROXY")) {
        sonda.codigo = sonda.conexion->codigo;
        sonda.texto = sonda.conexion->texto;
    }
    return false;
}

// Sets its own timeout on the entry's connection before the request starts. If Sondear returns
// false the entry already holds its failure line, so there is nothing to copy.
void TVigrel::ComprobarURL(IhttpGrafico* grafico, TURLObj& entrada) {
    FGrafico = grafico;
    entrada.conexion->timeout = 15;
    if (!Sondear(entrada)) return;
    if (entrada.conexion->codigo.isEmpty()) {
        entrada.codigo.clear();
        entrada.texto = Correcte();
    } else {
        entrada.codigo = entrada.conexion->codigo;
        entrada.texto = entrada.conexion->texto;
    }
}

// Returns whether the request ran, not whether the server answered well; for that, callers read
// the connection's code. FGrafico must be set before each call, because it is cleared at the end.
bool TVigrel::Sondear(TURLObj& entrada) {
    if (FIdioma.isEmpty()) FIdioma = QStringLiteral("es");
    TPeticionHTTP peticion(FIdioma);
    peticion.AsignarGrafico(FGrafico);
    peticion.AsignarConexion(entrada.conexion.get());
    // The request lives on this stack frame, so FPeticion points to it only while it runs;
    // Cancelar reaches it through this pointer.
    FPeticion = &peticion;
    bool ok = peticion.iniciar();
    // Ejecutar is called only after iniciar has succeeded.
    if (ok) ok = peticion.Ejecutar();
    FPeticion = nullptr;
    if (!ok) {
        plat::information(QStringLiteral("Error:\n\r") + peticion.Error());
        // The request never ran: a failure line, not an empty result that would read as a success.
        // (A proxy message already in the entry stays, and the description keeps the failure.)
        const QString codigo = QStringLiteral("ERROR");
        QString texto = peticion.Error();
        if (texto.isEmpty())
            texto = (FIdioma == QLatin1String("es") ? QStringLiteral("Método no admitido: ")
                                                    : QStringLiteral("Mètode no admès: ")) +
                    entrada.conexion->metodo;
        // The connection gets the failure as well, because an empty code there counts as success.
        entrada.conexion->codigo = codigo;
        entrada.conexion->texto = texto;
        if (entrada.codigo != QLatin1String("PROXY")) {
            entrada.codigo = codigo;
            entrada.texto = texto;
        }
    } else {
        peticion.Liberar();
    }
    FGrafico = nullptr;
    return ok;
}

// Stops a request only while Sondear is running one; at other times FPeticion is null and just the
// progress receiver is dropped.
void TVigrel::Cancelar() {
    if (FPeticion) FPeticion->Cancelar();
    FGrafico = nullptr;
}
