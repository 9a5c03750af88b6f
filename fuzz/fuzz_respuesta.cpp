// The engine's reader of HTTP answers, fed the bytes of a connection in pieces and then its close.
// Input: a byte giving the size of the pieces, a byte choosing the body limit, then the bytes the
// server sent. Whatever the pieces, the reader must reach the same outcome as when it is given all
// the bytes at once, and a whole answer must fit its limit and its announced length. A close that
// was not orderly (a reset, a TLS close without its alert) can only leave an answer cut short that
// an orderly one would have made whole, never change anything else. The same bytes are read as the
// answer to a request and as a proxy's answer to a CONNECT, which ends with its headers: the bytes
// it says were its own are the same whatever the pieces, and the rest is never taken.
#include "FuzzComun.h"
#include "red/LectorRespuesta.h"

#include <cstdlib>

namespace {

using red::TLectorRespuesta;
using TPregunta = TLectorRespuesta::TPregunta;

struct TLectura {
    TLectorRespuesta lector;
    qint64 tomados = 0;  // bytes the reader said were the answer's
};

TLectura Leer(const QByteArray& bytes, qint64 limite, qsizetype pieza, bool limpia = true,
              TPregunta pregunta = TPregunta::Peticion) {
    TLectura r{TLectorRespuesta(limite, pregunta)};
    for (qsizetype i = 0; i < bytes.size() && !r.lector.Terminada(); i += pieza) {
        const qint64 n = qMin(pieza, bytes.size() - i);
        const qint64 t = r.lector.Leer(bytes.constData() + i, n);
        if (t < 0 || t > n || (t < n && !r.lector.Terminada())) std::abort();
        r.tomados += t;
    }
    r.lector.Cerrada(limpia);
    return r;
}

}  // namespace

ZERIVA_FUZZ_CUERPO({
    if (entrada.size() < 2) return 0;
    const qsizetype pieza = qsizetype(uint8_t(entrada[0])) + 1;
    const qint64 limite = uint8_t(entrada[1]) < 128 ? 64 : 1024 * 1024;
    const QByteArray bytes = entrada.mid(2);
    const TLectorRespuesta entera = Leer(bytes, limite, qMax<qsizetype>(bytes.size(), 1)).lector;
    const TLectorRespuesta troceada = Leer(bytes, limite, pieza).lector;
    // Past the limit the body read so far depends on where the pieces end; it is thrown away anyway.
    const bool entera_completa = entera.Estado() == TLectorRespuesta::TEstado::Completa;
    if (entera.Estado() != troceada.Estado() || entera.Codigo() != troceada.Codigo() ||
        (entera_completa && entera.Cuerpo() != troceada.Cuerpo()) || entera.Anunciado() != troceada.Anunciado())
        std::abort();
    if (!entera.Terminada()) std::abort();
    const TLectorRespuesta sucia = Leer(bytes, limite, pieza, false).lector;
    if (sucia.Estado() != entera.Estado() && (sucia.Estado() != TLectorRespuesta::TEstado::Cortada || !entera_completa))
        std::abort();
    if (sucia.Estado() == TLectorRespuesta::TEstado::Completa && sucia.Cuerpo() != entera.Cuerpo()) std::abort();
    if (entera_completa) {
        if (entera.Cuerpo().size() > limite || entera.Codigo() < 200 || entera.Codigo() > 999) std::abort();
        if (entera.Anunciado() > 0 && entera.Cuerpo().size() != entera.Anunciado()) std::abort();
    }

    // As a CONNECT's answer: whole once its final headers are in, without any body, and the bytes it
    // took end at the same place however they came.
    const TLectura tunel = Leer(bytes, 0, qMax<qsizetype>(bytes.size(), 1), true, TPregunta::Tunel);
    const TLectura tunelTroceado = Leer(bytes, 0, pieza, true, TPregunta::Tunel);
    const TLectorRespuesta& t = tunel.lector;
    if (t.Estado() != tunelTroceado.lector.Estado() || t.Codigo() != tunelTroceado.lector.Codigo()) std::abort();
    if (t.Estado() == TLectorRespuesta::TEstado::Completa) {
        if (tunel.tomados != tunelTroceado.tomados || !t.Cuerpo().isEmpty() || t.Codigo() < 200) std::abort();
        if (!QByteArray(bytes.left(tunel.tomados)).endsWith('\n')) std::abort();
    } else if (t.Estado() != TLectorRespuesta::TEstado::Cortada && t.Estado() != TLectorRespuesta::TEstado::Invalida) {
        std::abort();
    }
})
