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
// The socket-style number of a refused connection.
constexpr int kRechazada = 10061;

// Characters a value keeps as they are; every other byte is percent-encoded, a blank becomes "+".
bool seQueda(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::strchr("$()*,-./:@_", c) != nullptr && c != 0;
}

QByteArray codificarValor(const QString& valor) {
    QStringEncoder cp1252("windows-1252");
    const QByteArray bytes = cp1252.encode(valor);
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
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
    bool buscado = false;
    red::IRed* entrada = nullptr;
};

TOrigenRed& origenRed() {
    static TOrigenRed o;
    return o;
}

red::IRed* cargarRed(const QString& carpeta) {
    // Only the program's own folder (or the test's): never a name the loader would look up.
    if (carpeta.isEmpty()) return nullptr;
    const QByteArray fichero = QFile::encodeName(QDir(carpeta).filePath(QStringLiteral(ZERIVA_RED_FICHERO)));
    void* h = dlopen(fichero.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h) return nullptr;
    // Kept loaded for the life of the process: its engines and Qt's network state live in it.
    using TFabrica = red::IRed* (*)();
    const auto fabrica = reinterpret_cast<TFabrica>(dlsym(h, ZERIVA_RED_FABRICA));
    return fabrica ? fabrica() : nullptr;
}

}  // namespace

red::IRed* RedQt() {
    TOrigenRed& o = origenRed();
    if (!o.buscado) {
        o.buscado = true;
        if (o.carpeta.isEmpty() && zeriva_red)
            o.entrada = zeriva_red();
        else
            o.entrada = cargarRed(o.carpeta.isEmpty() && QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                                                  : o.carpeta);
    }
    return o.entrada;
}

void EstablecerCarpetaRedQt(const QString& carpeta) { origenRed() = TOrigenRed{carpeta}; }

void NormalizarServidor(tfConexion& c) {
    c.servidor.remove(QStringLiteral("https://"), Qt::CaseInsensitive);
    c.servidor.remove(QStringLiteral("http://"), Qt::CaseInsensitive);
    if (c.puerto.isEmpty()) c.puerto = QStringLiteral("80");
}

void AsignarProxyConexion(ThttpRTC& http, tfConexion& c) {
    if (c.proxyServidor.isEmpty()) return;
    if (!c.proxyServidor.contains(QLatin1String("http://"))) c.proxyServidor.prepend(QLatin1String("http://"));
    if (c.proxyPuerto.isEmpty()) c.proxyPuerto = QStringLiteral("80");
    http.AsignarProxy(c.proxyServidor + QLatin1Char(':') + c.proxyPuerto, c.proxyUsuario, c.proxyPassword);
}

ThttpRTC::ThttpRTC(TRevisionHttp revision) : revision_(revision) {}

ThttpRTC::~ThttpRTC() { Desconectar(); }

bool ThttpRTC::EnCurso() const { return motor_ && motor_->EnCurso(); }

void ThttpRTC::AsignarProxy(const QString& direccion, const QString& usuario, const QString& password) {
    QString d = direccion.trimmed();
    if (!d.contains(QLatin1String("://"))) d.prepend(QLatin1String("http://"));
    const QUrl u(d);
    proxyHost_ = u.host();
    proxyPort_ = quint16(u.port(80));
    proxyUsuario_ = usuario;
    proxyPassword_ = password;
}

void ThttpRTC::AsignarTimeout(int segundos) {
    if (segundos > 0) recepcion_ = segundos;
}

QString ThttpRTC::CodificarParametros(const QStringList* parametros) {
    if (!parametros) return {};
    QByteArray out;
    for (qsizetype i = 0; i < parametros->size(); ++i) {
        const QString& linea = parametros->at(i);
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

bool ThttpRTC::Post(const QString& servidor, const QString& puerto, const QByteArray*& respuesta,
                    const QStringList* parametros, const QString& ruta) {
    return Ejecutar(true, servidor, puerto, respuesta, parametros, ruta);
}

bool ThttpRTC::Get(const QString& servidor, const QString& puerto, const QByteArray*& respuesta,
                   const QStringList* parametros, const QString& ruta) {
    return Ejecutar(false, servidor, puerto, respuesta, parametros, ruta);
}

bool ThttpRTC::Ejecutar(bool post, const QString& servidor, const QString& puerto, const QByteArray*& respuesta,
                        const QStringList* parametros, const QString& ruta) {
    fallo_ = false;
    try {
        if (EnCurso()) throw std::runtime_error("ya hay una petición en curso");
        bool ok = false;
        const int port = (puerto.isEmpty() ? QStringLiteral("80") : puerto).toInt(&ok);
        if (!ok || port <= 0 || port > 65535) throw std::runtime_error(("puerto no válido: " + puerto).toStdString());
        QUrl url;
        url.setScheme(FSSL ? QStringLiteral("https") : QStringLiteral("http"));
        url.setHost(servidor);
        url.setPort(port);
        QString camino = ruta.isEmpty() || ruta.startsWith(QLatin1Char('/')) ? ruta : QLatin1Char('/') + ruta;
        const qsizetype q = camino.indexOf(QLatin1Char('?'));
        if (q >= 0) {
            url.setQuery(camino.mid(q + 1), QUrl::TolerantMode);
            camino.truncate(q);
        }
        url.setPath(camino.isEmpty() ? QStringLiteral("/") : camino, QUrl::TolerantMode);
        const QString codificado = CodificarParametros(parametros);
        if (!post && !codificado.isEmpty()) url.setQuery(codificado, QUrl::TolerantMode);
        if (!url.isValid()) throw std::runtime_error(("dirección no válida: " + servidor).toStdString());

        red::TPeticion p;
        p.post = post;
        p.url = url;
        p.ssl = FSSL;
        p.recepcion = recepcion_;
        p.proxyHost = proxyHost_;
        p.proxyPort = proxyPort_;
        p.proxyUsuario = proxyUsuario_;
        p.proxyPassword = proxyPassword_;
        if (post) p.cuerpo = codificado.toLatin1();

        respuesta_.reset();
        if (!motor_)
            if (red::IRed* r = RedQt()) motor_ = r->CrearMotor();
        if (motor_) {
            motor_->Ejecutar(p, FGrafico, [this](const red::TResultado& fin) { Terminado(fin); });
        } else {
            // Without the network library nothing can connect: the exchange fails as a refused one.
            red::TResultado fin;
            fin.numeroSistema = kRechazada;
            fin.errorTexto = QString::fromLatin1(kSinConexion);
            Terminado(fin);
        }
    } catch (const std::exception& e) {
        fallo_ = true;
        texto_ = (post ? QStringLiteral("Error en Post:") : QStringLiteral("Error en Get:")) + QString::fromUtf8(e.what());
    }
    respuesta = FRespuesta();
    return !fallo_;
}

void ThttpRTC::Terminado(const red::TResultado& fin) {
    if (!fin.completa) {
        if (revision_ == TRevisionHttp::Verificador) {
            const int st = fin.estado;
            codigo_ = QString::number(st != 0 ? st : fin.numeroSistema);
            texto_ = (st == 0 && !fin.enviado) ? fin.errorTexto : QString::fromLatin1(kSinConexion);
        } else {
            codigo_ = QString::number(fin.estado);
            texto_ = QString::fromLatin1(kSinConexion);
        }
        fallo_ = true;
    } else {
        respuesta_ = fin.respuesta;
        const int st = fin.estado;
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
    if (motor_) motor_->Desconectar();
}
