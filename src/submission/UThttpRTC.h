#pragma once
// The HTTP plumbing of the program's exchanges with the agency: the description of one exchange
// (tfConexion), the listener that follows its progress (IhttpGrafico) and the wrapper that runs one
// form-encoded POST or one GET (ThttpRTC).
//
// Every exchange has a bounded life: 20 s to connect, 20 s without progress while sending and the
// receive time-out (20 s unless the caller lengthens it) without progress while waiting for the
// answer, and a deadline for the whole of it, so that an answer trickling in cannot keep it alive;
// a connection error ends it as a failure and a POST is never sent a second time. An answer is
// read whole in every framing HTTP allows, and one larger than the service ever gives is cut off.
// TLS always verifies the server's chain and host name; a TLS failure is a failed exchange.
//
// The transfer itself runs in the network library (red/Red.h), the only part of the program on Qt
// Network: the wrapper finds it on its first exchange, linked into the process or beside the
// program. Without it every exchange fails, saying that the library could not be loaded and why.
//
// The configuration checker runs the same wrapper in its own revision (TRevisionHttp::Verificador):
// failures without a whole answer carry socket-style error numbers instead of "0", and its
// disconnection waits a bounded number of rounds.
#include "red/Red.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

// One exchange, filled by the caller and completed by the connection window.
struct tfConexion {
    QString servidor;       // host; an "http://" or "https://" prefix is removed before use
    QString puerto;         // empty means "80"
    QString ruta;           // path of the request on the server
    bool SSL = false;       // connect with TLS
    QString metodo;         // "POST" or "GET"
    QString proxyServidor;  // empty: no proxy
    QString proxyPuerto;    // empty means "80"
    QString proxyUsuario;
    QString proxyPassword;
    QStringList parametros;               // name=value lines: the POST body or the GET query
    std::optional<QByteArray> respuesta;  // after success: a copy of the body
    QString codigo;                       // after a failure: the HTTP status, "0" when none arrived
    QString texto;                        // message for a non-empty codigo
    int timeout = 0;                      // receive time-out in seconds; 0 or less keeps 20
    bool enviado = false;                 // after the exchange: the whole request had gone out
};

enum class TRevisionHttp { Principal, Verificador };

// A failure on the program's own side, which no HTTP status or connection text describes.
enum class TFalloLocal {
    Ninguno,
    Biblioteca,  // the network library could not be loaded (FDetalle: the loader's reason)
    Limite,      // the answer grew past the size an answer of the service may have
};
// The text of such a failure, in Catalan or, with `espanol`, in Spanish.
QString TextoFalloLocal(TFalloLocal fallo, const QString& detalle, bool espanol);

class ThttpRTC : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutSegundos = red::kTimeoutSegundos;

    explicit ThttpRTC(TRevisionHttp revision = TRevisionHttp::Principal);
    ~ThttpRTC() override;  // disconnects first

    void AsignarGrafico(IhttpGrafico* grafico) { FGrafico = grafico; }
    // Proxy address "http://host:port"; user and password may be empty.
    void AsignarProxy(const QString& direccion, const QString& usuario, const QString& password);
    void AsignarSSL(bool ssl) { FSSL = ssl; }
    // Receive time-out in seconds, when above 0.
    void AsignarTimeout(int segundos);
    // Seconds the whole exchange may last, when above 0; otherwise the receive time-out plus the
    // time to connect and to send.
    void AsignarPlazo(int segundos) { plazo_ = segundos; }
    // Bytes the answer's body may hold, when above 0 (tests use small ones).
    void AsignarLimite(qint64 bytes) { limite_ = bytes > 0 ? bytes : red::kLimiteRespuesta; }

    // One exchange, waited for while the user interface keeps running. True when it did not fail.
    // `respuesta` points at the body of the last complete response (owned here, may be null).
    bool Post(const QString& servidor, const QString& puerto, const QByteArray*& respuesta, const QStringList* parametros,
              const QString& ruta);
    bool Get(const QString& servidor, const QString& puerto, const QByteArray*& respuesta, const QStringList* parametros,
             const QString& ruta);
    // Ends the exchange in progress (it then ends as aborted) and waits for it to wind down.
    void Desconectar();

    // name=value lines as a form body: names as they are, values URL-encoded over their
    // Windows-1252 bytes; "&" between the lines.
    static QString CodificarParametros(const QStringList* parametros);
    // Spanish text of an HTTP status; `texto` is left as it was for statuses without one.
    static void TextoEstadoHTTP(int estado, QString& texto);

    const QString& FCodigo() const { return codigo_; }
    const QString& FTexto() const { return texto_; }
    bool FFallo() const { return fallo_; }
    TFalloLocal FFalloLocal() const { return falloLocal_; }
    const QString& FDetalle() const { return detalle_; }
    // The whole request had gone out before the exchange ended (the server may have it).
    bool FEnviado() const { return enviado_; }
    // The exchange failed because the connection ended after part of the answer had arrived (a
    // length left unmet, a reset, a TLS close without its alert): what came is no answer.
    bool FCortada() const { return cortada_; }
    // A complete answer's Location (a redirection's target) against the request's address; empty
    // when it gave none. The wrapper never follows it.
    const QString& FUbicacion() const { return ubicacion_; }
    const QByteArray* FRespuesta() const { return respuesta_ ? &*respuesta_ : nullptr; }
    bool EnCurso() const;

private:
    bool Ejecutar(bool post, const QString& servidor, const QString& puerto, const QByteArray*& respuesta,
                  const QStringList* parametros, const QString& ruta);
    void Terminado(const red::TResultado& fin);

    TRevisionHttp revision_;
    std::unique_ptr<red::IMotorHttp> motor_;  // made on the first exchange
    IhttpGrafico* FGrafico = nullptr;
    QString codigo_;
    QString texto_;
    bool fallo_ = false;
    TFalloLocal falloLocal_ = TFalloLocal::Ninguno;
    QString detalle_;
    bool enviado_ = false;
    bool cortada_ = false;
    QString ubicacion_;
    QUrl url_;  // the address of the exchange
    std::optional<QByteArray> respuesta_;
    bool FSSL = false;
    int recepcion_ = kTimeoutSegundos;
    int plazo_ = 0;
    qint64 limite_ = red::kLimiteRespuesta;
    QString proxyHost_;  // empty: no proxy
    quint16 proxyPort_ = 80;
    QString proxyUsuario_;
    QString proxyPassword_;
};

// What both runners of a tfConexion do before an exchange: the server without its "http://" or
// "https://" prefix (any letter case) and an empty port as "80"; a proxy host given without
// "http://" gets it and an empty proxy port becomes "80". The changes are written back.
void NormalizarServidor(tfConexion& c);
// Sets the wrapper's proxy from the description when it names one (normalising it first).
void AsignarProxyConexion(ThttpRTC& http, tfConexion& c);

// The network library's entry point: the one linked into the process, else the one of the program
// folder's library, loaded on the first call; null when neither can be had.
red::IRed* RedQt();
// Why RedQt() gave null: the loader's reason (empty while it has not).
QString ErrorCargaRedQt();
// Test hook: from now on the library is loaded from `carpeta`, even where one is linked in; empty
// goes back to the usual search. Either way the next call of RedQt() looks anew.
void EstablecerCarpetaRedQt(const QString& carpeta);
