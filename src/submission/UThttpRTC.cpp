/*
 * Sends form parameters by HTTP GET or POST through a network library that is loaded on first
 * need, and turns the outcome into a code, a text and an answer. Post and Get both go through
 * Ejecutar, which builds the URL and the request, obtains an engine from RedQt() and hands it
 * over; the engine reports back through Terminado, which fills in the result fields. The library's
 * entry point is searched for once and shared by the whole process, while each ThttpRTC keeps its
 * own engine and allows one request at a time.
 */
#include "submission/UThttpRTC.h"

#include "red/Red.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QUrl>
#include <cstring>
#include <dlfcn.h>
#include <stdexcept>

// Weak: null unless the network library is linked into the process (the checker, the tests).
extern "C" red::IRed* zeriva_red() __attribute__((weak));

namespace {

const char kSinConexion[] = "No se ha podido conectar con el servidor.";

// Characters a value keeps as they are; every other byte is percent-encoded, a blank becomes "+".
bool seQueda(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminating zero of the list, so a zero byte would count as kept
    // without the second test.
    return std::strchr("$()*,-./:@_", c) != nullptr && c != 0;
}

// Encodes the Windows-1252 bytes, not UTF-8: "año 1" becomes "a%F1o+1", one escape for the ñ
// instead of two.
QByteArray codificarValor(const QString& valor) {
    QStringEncoder cp1252("windows-1252");
    const QByteArray bytes = cp1252.encode(valor);
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    // The worst case is three bytes out for one in.
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += '+';
        } else if (seQueda(c)) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// Where the network library comes from: the test hook's folder, when set.
struct TOrigenRed {
    QString carpeta;
    // Set by the first search whatever its result, so a failed load is not tried again on each
    // request.
    bool buscado = false;
    red::IRed* entrada = nullptr;
    QString error;  // why there is no entry point
};

TOrigenRed& origenRed() {
    static TOrigenRed o;
    return o;
}

// dlerror() forgets its message once read, so call this once per failure and keep the text.
QString errorCargador() {
    const char* e = dlerror();
    return e ? QString::fromLocal8Bit(e) : QString();
}

red::IRed* cargarRed(const QString& carpeta, QString& error) {
    // Only the program's own folder (or the test's): never a name the loader would look up.
    if (carpeta.isEmpty()) {
        error = QStringLiteral("no se conoce la carpeta del programa");
        return nullptr;
    }
    const QString ruta = QDir(carpeta).filePath(QStringLiteral(ZERIVA_RED_FICHERO));
    // Drops any message left by earlier loader calls, so that the one read below belongs to this
    // attempt.
    dlerror();
    // RTLD_NOW resolves the library's functions at load time, so a missing dependency fails here
    // with a message instead of during a request. RTLD_LOCAL keeps its symbols from serving
    // libraries loaded later.
    void* h = dlopen(QFile::encodeName(ruta).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        error = errorCargador();
        if (error.isEmpty()) error = ruta;
        return nullptr;
    }
    // Kept loaded for the life of the process: its engines and Qt's network state live in it.
    using TFabrica = red::IRed* (*)();
    const auto fabrica = reinterpret_cast<TFabrica>(dlsym(h, ZERIVA_RED_FABRICA));
    if (!fabrica) {
        error = errorCargador();
        if (error.isEmpty()) error = ruta + QStringLiteral(": falta " ZERIVA_RED_FABRICA);
        return nullptr;
    }
    red::IRed* entrada = fabrica();
    if (!entrada) error = ruta + QStringLiteral(": " ZERIVA_RED_FABRICA " no da nada");
    return entrada;
}

}  // namespace

// Picks the entry point in order: a folder set with EstablecerCarpetaRedQt, then the factory
// linked into the process, then the library in the program's folder. The result, null included,
// stays until the folder is set again.
red::IRed* RedQt() {
    TOrigenRed& o = origenRed();
    if (!o.buscado) {
        o.buscado = true;
        // The address of the weak symbol is null when nothing linked defines it, so it must be
        // tested before the call.
        if (o.carpeta.isEmpty() && zeriva_red) o.entrada = zeriva_red();
        else
            o.entrada = cargarRed(
                o.carpeta.isEmpty() && QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : o.carpeta,
                o.error);
    }
    return o.entrada;
}

// Empty after a successful load and also before the first search, so ask only after RedQt() has
// returned null.
QString ErrorCargaRedQt() { return origenRed().error; }

QString TextoFalloLocal(TFalloLocal fallo, const QString& detalle, bool espanol) {
    switch (fallo) {
    case TFalloLocal::Biblioteca:
        return (espanol
                    ? QStringLiteral("No se ha podido cargar la biblioteca de red del programa (" ZERIVA_RED_FICHERO "): ")
                    : QStringLiteral("No s'ha pogut carregar la biblioteca de xarxa del programa (" ZERIVA_RED_FICHERO "): ")) +
               detalle;
    case TFalloLocal::Limite: {
        // Integer division: the limit is shown in whole megabytes, rounded down.
        const QString mb = QString::number(red::kLimiteRespuesta / (1024 * 1024));
        return espanol ? QStringLiteral("La respuesta del servidor supera los %1 MB que puede tener; no se ha leído.").arg(mb)
                       : QStringLiteral("La resposta del servidor passa dels %1 MB que pot tenir; no s'ha llegit.").arg(mb);
    }
    case TFalloLocal::Ninguno: break;
    }
    return {};
}

void EstablecerCarpetaRedQt(const QString& carpeta) {
    // Replacing the whole record also clears the search mark, the entry point and the error, so
    // the next RedQt() searches again. A ThttpRTC that already has an engine goes on using it; the
    // library it came from is not unloaded.
    origenRed() = TOrigenRed();
    origenRed().carpeta = carpeta;
}

// The scheme is removed because Ejecutar takes a bare host and chooses http or https from FSSL.
void NormalizarServidor(tfConexion& c) {
    c.servidor.remove(QStringLiteral("https://"), Qt::CaseInsensitive);
    c.servidor.remove(QStringLiteral("http://"), Qt::CaseInsensitive);
    if (c.puerto.isEmpty()) c.puerto = QStringLiteral("80");
}

// Completes the proxy fields in the caller's connection itself, so a second call finds scheme and
// port in place. With server "proxy" and no port, the address handed over ends in "proxy:80". An
// empty server leaves the proxy already set in `http` as it is.
void AsignarProxyConexion(ThttpRTC& http, tfConexion& c) {
    if (c.proxyServidor.isEmpty()) return;
    if (!c.proxyServidor.contains(QLatin1String("http://"))) c.proxyServidor.prepend(QLatin1String("http://"));
    if (c.proxyPuerto.isEmpty()) c.proxyPuerto = QStringLiteral("80");
    http.AsignarProxy(c.proxyServidor + QLatin1Char(':') + c.proxyPuerto, c.proxyUsuario, c.proxyPassword);
}

ThttpRTC::ThttpRTC(TRevisionHttp revision) : revision_(revision) {}

// The engine's callback captures this object, so the request is dropped before the members go.
ThttpRTC::~ThttpRTC() { Desconectar(); }

bool ThttpRTC::EnCurso() const { return motor_ && motor_->EnCurso(); }

void ThttpRTC::AsignarProxy(const QString& direccion, const QString& usuario, const QString& password) {
    QString d = direccion.trimmed();
    // Without a scheme QUrl would take the "proxy" of "proxy:3128" for one; with it, host and port
    // separate properly. A missing port becomes 80.
    if (!d.contains(QLatin1String("://"))) d.prepend(QLatin1String("http://"));
    const QUrl u(d);
    proxyHost_ = u.host();
    proxyPort_ = quint16(u.port(80));
    proxyUsuario_ = usuario;
    proxyPassword_ = password;
}

void ThttpRTC::AsignarTimeout(int segundos) {
    // Zero or a negative number keeps the earlier value.
    if (segundos > 0) recepcion_ = segundos;
}

// Takes lines of the form name=value: "a=x y" and "b" give "a=x+y&b=". Names go out as they are
// and only values are encoded, so a name must not contain characters with a meaning in a query. A
// null list gives the empty text.
QString ThttpRTC::CodificarParametros(const QStringList* parametros) {
    if (!parametros) return {};
    QByteArray out;
    for (qsizetype i = 0; i < parametros->size(); ++i) {
        const QString& linea = parametros->at(i);
        // Only the first "=" separates; a later one belongs to the value and goes out as "%3D".
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (i > 0) out += '&';
        if (igual < 0) {
            out += linea.toLatin1();
            out += '=';
            continue;
        }
        out += linea.left(igual).toLatin1();
        out += '=';
        out += codificarValor(linea.mid(igual + 1));
    }
    return QString::fromLatin1(out);
}

// A status without a case leaves `texto` untouched, so the caller decides its initial value.
void ThttpRTC::TextoEstadoHTTP(int estado, QString& texto) {
    switch (estado) {
    case 400: texto = QStringLiteral("Petición erronea"); break;
    case 401: texto = QStringLiteral("Es necesario autentificarse"); break;
    case 403: texto = QStringLiteral("Acceso no permitido"); break;
    case 404: texto = QStringLiteral("No se ha encontrado la dirección indicada"); break;
    case 407: texto = QStringLiteral("Es necesario autentificarse con el servidor proxy"); break;
    case 500: texto = QStringLiteral("Error interno en el servidor"); break;
    case 502: texto = QStringLiteral("No se ha encontrado la dirección indicada (gateway o proxy)"); break;
    case 503: texto = QStringLiteral("Servicio no disponible"); break;
    default: break;
    }
}

bool ThttpRTC::Post(const QString& servidor, const QString& puerto, const QByteArray*& respuesta, const QStringList* parametros,
                    const QString& ruta) {
    return Ejecutar(true, servidor, puerto, respuesta, parametros, ruta);
}

bool ThttpRTC::Get(const QString& servidor, const QString& puerto, const QByteArray*& respuesta, const QStringList* parametros,
                   const QString& ruta) {
    return Ejecutar(false, servidor, puerto, respuesta, parametros, ruta);
}

// Exceptions raised while preparing or starting the request end here as a false result with the
// text in texto_. `respuesta` and the return value are read right after the engine's Ejecutar,
// from what Terminado has stored by then.
bool ThttpRTC::Ejecutar(bool post, const QString& servidor, const QString& puerto, const QByteArray*& respuesta,
                        const QStringList* parametros, const QString& ruta) {
    fallo_ = false;
    falloLocal_ = TFalloLocal::Ninguno;
    detalle_.clear();
    enviado_ = false;
    cortada_ = false;
    ubicacion_.clear();
    try {
        // Answer, state and engine belong to the object, so a second request during the first
        // would mix their results.
        if (EnCurso()) throw std::runtime_error("ya hay una petición en curso");
        bool ok = false;
        const int port = (puerto.isEmpty() ? QStringLiteral("80") : puerto).toInt(&ok);
        // toInt gives 0 for text that is not a number, and the accepted range is 1 to 65535.
        if (!ok || port <= 0 || port > 65535) throw std::runtime_error(("puerto no válido: " + puerto).toStdString());
        QUrl url;
        url.setScheme(FSSL ? QStringLiteral("https") : QStringLiteral("http"));
        url.setHost(servidor);
        url.setPort(port);
        // With a host set, QUrl needs a path that starts with a slash.
        QString camino = ruta.isEmpty() || ruta.startsWith(QLatin1Char('/')) ? ruta : QLatin1Char('/') + ruta;
        // The query is split off first because setPath would escape the "?" as part of the path:
        // "a/b?x=1" becomes path "/a/b" and query "x=1".
        const qsizetype q = camino.indexOf(QLatin1Char('?'));
        if (q >= 0) {
            url.setQuery(camino.mid(q + 1), QUrl::TolerantMode);
            camino.truncate(q);
        }
        url.setPath(camino.isEmpty() ? QStringLiteral("/") : camino, QUrl::TolerantMode);
        const QString codificado = CodificarParametros(parametros);
        // For a GET the parameters replace any query that came with `ruta`; without parameters
        // that query stays. A POST keeps it and carries the parameters in the body.
        if (!post && !codificado.isEmpty()) url.setQuery(codificado, QUrl::TolerantMode);
        if (!url.isValid()) throw std::runtime_error(("dirección no válida: " + servidor).toStdString());

        url_ = url;
        red::TPeticion p;
        p.post = post;
        p.url = url;
        p.ssl = FSSL;
        p.recepcion = recepcion_;
        // A positive plazo_ wins; otherwise it follows the receive time, so a recepcion_ of 60
        // gives 60 + 2 * kTimeoutSegundos.
        p.plazo = plazo_ > 0 ? plazo_ : recepcion_ + 2 * kTimeoutSegundos;
        p.limite = limite_;
        p.proxyHost = proxyHost_;
        p.proxyPort = proxyPort_;
        p.proxyUsuario = proxyUsuario_;
        p.proxyPassword = proxyPassword_;
        if (post) p.cuerpo = codificado.toLatin1();

        // Dropped before sending, so a request that fails from here on does not hand back the
        // earlier answer.
        respuesta_.reset();
        // The engine is made on the first request and reused by later ones.
        if (!motor_)
            if (red::IRed* r = RedQt()) motor_ = r->CrearMotor();
        if (motor_) {
            motor_->Ejecutar(p, FGrafico, [this](const red::TResultado& fin) { Terminado(fin); });
        } else {
            // Nothing went out: the failure is the program's, and says so.
            fallo_ = true;
            falloLocal_ = TFalloLocal::Biblioteca;
            detalle_ = ErrorCargaRedQt();
            codigo_ = QStringLiteral("0");
            texto_ = TextoFalloLocal(falloLocal_, detalle_, true);
        }
    } catch (const std::exception& e) {
        fallo_ = true;
        texto_ = (post ? QStringLiteral("Error en Post:") : QStringLiteral("Error en Get:")) + QString::fromUtf8(e.what());
    }
    respuesta = FRespuesta();
    return !fallo_;
}

// Sorts the outcome: an incomplete answer is a failure whose text depends on the cause, and a
// complete one succeeds only with status 200.
void ThttpRTC::Terminado(const red::TResultado& fin) {
    enviado_ = fin.enviado;
    if (!fin.completa) {
        // An answer cut short is no answer, whatever status it began with.
        if (fin.excedida) {
            // The size limit is tested before the revision, so both revisions report it the same
            // way.
            falloLocal_ = TFalloLocal::Limite;
            codigo_ = QStringLiteral("0");
            texto_ = TextoFalloLocal(falloLocal_, {}, true);
        } else if (revision_ == TRevisionHttp::Verificador) {
            // This revision reports the system's error number, and the detailed text only when
            // nothing was sent; the other gives "0" and the fixed text in both cases.
            cortada_ = fin.cortada;
            codigo_ = QString::number(fin.numeroSistema);
            texto_ = fin.enviado ? QString::fromLatin1(kSinConexion) : fin.errorTexto;
        } else {
            cortada_ = fin.cortada;
            codigo_ = QStringLiteral("0");
            texto_ = QString::fromLatin1(kSinConexion);
        }
        fallo_ = true;
    } else {
        // Stored before the status is looked at, so the body of an error page is kept too.
        respuesta_ = fin.respuesta;
        if (!fin.ubicacion.isEmpty()) {
            const QUrl destino = QUrl::fromEncoded(fin.ubicacion, QUrl::TolerantMode);
            // A relative location is resolved against the requested URL: "c" from "/a/b" gives
            // "/a/c". One that does not parse is kept as received.
            ubicacion_ = destino.isValid() ? url_.resolved(destino).toDisplayString() : QString::fromLatin1(fin.ubicacion);
        }
        const int st = fin.estado;
        // Redirects and other 2xx statuses count as failures as well: 302 gives codigo_ "302" and
        // an empty texto_, since TextoEstadoHTTP has no text for it.
        if (st != 200) {
            codigo_ = QString::number(st);
            QString t;
            TextoEstadoHTTP(st, t);
            texto_ = t;
            fallo_ = true;
        }
    }
}

void ThttpRTC::Desconectar() {
    // There is no engine before the first request, or when the library could not be loaded.
    if (motor_) motor_->Desconectar();
}
