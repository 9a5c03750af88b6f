#pragma once
// The reader of one HTTP/1.x answer as its bytes arrive from the connection: the status, the
// headers and a body that ends where its framing says (the length announced, the last chunk, or the
// server's close). It holds no more than the body it may keep, and it decides alone, from the bytes
// and the close, whether the answer is whole: a body that stops short, framings that contradict
// each other, or a body past its limit are never an answer.
#include "red/ApiRed.h"

#include <QByteArray>
#include <QList>
#include <QPair>

namespace red {

class ZERIVA_RED_API TLectorRespuesta {
public:
    enum class TEstado {
        Cabecera,  // the status line and headers are still coming
        Cuerpo,    // the body is coming
        Completa,  // the answer is whole
        Cortada,   // the connection ended before the answer was whole
        Invalida,  // the bytes are no HTTP answer, or its framing is contradictory
        Excedida,  // the body is past the limit
    };

    // What the answer is to: a request, whose answer has a body in its framing, or a proxy's
    // CONNECT, whose answer ends with its headers (RFC 9110, 9.3.6): what follows them belongs to
    // the tunnel, and no framing header of the proxy's counts.
    enum class TPregunta { Peticion, Tunel };

    explicit TLectorRespuesta(qint64 limite, TPregunta pregunta = TPregunta::Peticion)
        : limite_(limite), tunel_(pregunta == TPregunta::Tunel) {}

    // The next bytes from the connection; bytes past a whole answer are ignored. Gives how many of
    // them were read: fewer than `n` only when the reading ended inside them (Terminada()).
    qint64 Leer(const char* datos, qint64 n);
    qint64 Leer(const QByteArray& b) { return Leer(b.constData(), b.size()); }
    // The connection ended: a chunked body past its last chunk is now whole, and so is a body that
    // ends with the connection when the connection ended `limpia` (an orderly close, and over TLS
    // the closing alert): a reset, or a TCP close that no TLS alert announced, may have been anyone's
    // and leaves such a body cut short, like anything else still coming.
    void Cerrada(bool limpia = true);

    TEstado Estado() const { return estado_; }
    bool Terminada() const { return estado_ != TEstado::Cabecera && estado_ != TEstado::Cuerpo; }
    // The status, once its headers have arrived (0 before).
    int Codigo() const { return codigo_; }
    // The body's announced Content-Length; 0 when none counts (none given, or the body is chunked).
    qint64 Anunciado() const { return anunciado_; }
    const QByteArray& Cuerpo() const { return cuerpo_; }
    // The value of a header of the answer, the values of repeated ones joined by ", ".
    QByteArray Cabecera(const char* nombre) const;

    // Bytes the status line with its headers (and those of a chunk line, or the trailers) may hold.
    // The interim answers (100 Continue) count against the same bytes as the real one's headers.
    static constexpr qint64 kLimiteCabecera = 64 * 1024;
    // Interim answers an answer may come after: a server sends one or two.
    static constexpr int kMaxInterinas = 8;

private:
    enum class TMarco { Ninguno, Longitud, Troceado, Cierre };
    enum class TTrozo { Tamano, Datos, FinDatos, Remolque };

    void LeerCabecera(const char*& p, const char* fin);
    bool FinCabecera();
    void LeerCuerpo(const char*& p, const char* fin);
    void LeerTroceado(const char*& p, const char* fin);
    // One line (without its LF, a CR before it dropped) into `linea_`; false while it is not whole.
    bool Linea(const char*& p, const char* fin);
    bool Anadir(const char* p, qint64 n);
    // Takes what is still due of a run of announced length; true once the whole run has arrived.
    bool TomarPendiente(const char*& p, const char* fin);
    void Fallo(TEstado e) { estado_ = e; }

    qint64 limite_;
    bool tunel_;
    TEstado estado_ = TEstado::Cabecera;
    QByteArray linea_;
    qint64 cabeceraLeida_ = 0;  // bytes of the current header block or chunk-line run
    bool primeraLinea_ = true;
    int interinas_ = 0;  // interim answers passed over
    int codigo_ = 0;
    QList<QPair<QByteArray, QByteArray>> cabeceras_;
    TMarco marco_ = TMarco::Ninguno;
    TTrozo trozo_ = TTrozo::Tamano;
    qint64 anunciado_ = 0;
    qint64 pendiente_ = 0;  // bytes of the current chunk, or of the announced length, still to come
    QByteArray cuerpo_;
};

}  // namespace red
