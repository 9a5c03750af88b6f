#pragma once
// What the network library (libZerivaRed.so, in the program folder) offers the program: the engine
// of the HTTP exchanges and the desktop's proxy look-up, the only code that needs Qt Network. The
// program reaches them through these interfaces alone, so that it neither links nor loads Qt Network
// (and the Kerberos stack that comes with it) before its first exchange. Nothing here names a Qt
// Network type.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

// Follows one exchange. Counts are the low 32 bits of the transfer's counts.
class IhttpGrafico {
public:
    virtual ~IhttpGrafico() = default;
    // Response bytes so far, the announced Content-Length (0 when none), and whether it is complete.
    virtual void recibirDatos(int recibidos, int total, bool completo) = 0;
    virtual void enviarDatos(int enviados) = 0;
};

namespace red {

// Seconds to connect, seconds without progress while sending, and the receive time-out unless the
// caller lengthens it.
constexpr int kTimeoutSegundos = 20;
// Bytes an answer may hold: the agency's answers are a few bytes to a few hundred KB, so anything
// past this is no answer of the service, and reading it would only fill the memory.
constexpr qint64 kLimiteRespuesta = 8 * 1024 * 1024;

// One exchange as the engine runs it; the caller has checked and built the address.
struct TPeticion {
    bool post = false;
    QUrl url;
    QByteArray cuerpo;  // the POST body
    bool ssl = false;
    int recepcion = kTimeoutSegundos;  // receive time-out in seconds
    int plazo = 0;                     // seconds the whole exchange may last; 0: no limit of its own
    qint64 limite = kLimiteRespuesta;  // bytes the answer's body may hold
    QString proxyHost;                 // empty: no proxy
    quint16 proxyPort = 80;
    QString proxyUsuario;
    QString proxyPassword;
};

// How an exchange ended.
struct TResultado {
    bool completa = false;  // an answer arrived whole, whatever its status
    int estado = 0;         // complete: its HTTP status
    int numeroSistema = 0;  // cut short: the socket-style number of the failure
    QString errorTexto;     // cut short: the transfer's own description of the failure
    bool enviado = false;   // the whole request had gone out
    bool excedida = false;  // cut short because the answer grew past the limit
    bool cortada = false;   // cut short: the connection ended once part of the answer had arrived
    QByteArray respuesta;   // complete: the body
    QByteArray ubicacion;   // complete: the answer's Location header (a redirection's target), as sent
};

class IMotorHttp {
public:
    virtual ~IMotorHttp() = default;
    // Runs one exchange, waited for while the user interface keeps running. `terminado` hears the
    // outcome as soon as it is known, before the listener (may be null) hears the last progress.
    virtual void Ejecutar(const TPeticion& peticion, IhttpGrafico* grafico,
                          const std::function<void(const TResultado&)>& terminado) = 0;
    virtual bool EnCurso() const = 0;
    // Ends the exchange in progress (it then ends as cut short) and waits for it to wind down.
    virtual void Desconectar() = 0;
};

struct TProxy {
    QString host;  // empty: none
    int puerto = 0;
    bool socks = false;  // a SOCKS proxy, which the engine cannot use
};

class IRed {
public:
    virtual std::unique_ptr<IMotorHttp> CrearMotor() = 0;
    // The proxy the desktop's settings name for `destino`, the address to be requested: an HTTP
    // proxy, or a SOCKS one (marked as such); none when they go direct.
    virtual TProxy ProxySistema(const QUrl& destino) = 0;

protected:
    ~IRed() = default;
};

}  // namespace red

// The library's one entry point, by this name: the process-wide instance.
#define ZERIVA_RED_FABRICA "zeriva_red"
extern "C" red::IRed* zeriva_red();

// The library's file in the program folder.
#define ZERIVA_RED_FICHERO "libZerivaRed.so"
