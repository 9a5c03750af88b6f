// The engine's reader of HTTP answers, fed the bytes of a connection in pieces and then its close.
// Input: a byte giving the size of the pieces, a byte choosing the body limit, then the bytes the
// server sent. Whatever the pieces, the reader must reach the same outcome as when it is given all
// the bytes at once, and a whole answer must fit its limit and its announced length. A close that
// was not orderly (a reset, a TLS close without its alert) can only leave an answer cut short that
// an orderly one would have made whole, never change anything else.
#include "FuzzComun.h"
#include "red/LectorRespuesta.h"

#include <cstdlib>

namespace {

using red::TLectorRespuesta;

TLectorRespuesta Leer(const QByteArray& bytes, qint64 limite, qsizetype pieza, bool limpia = true) {
    TLectorRespuesta l(limite);
    for (qsizetype i = 0; i < bytes.size() && !l.Terminada(); i += pieza)
        l.Leer(bytes.constData() + i, qMin(pieza, bytes.size() - i));
    l.Cerrada(limpia);
    return l;
}

}  // namespace

ZERIVA_FUZZ_CUERPO({
    if (entrada.size() < 2) return 0;
    const qsizetype pieza = qsizetype(uint8_t(entrada[0])) + 1;
    const qint64 limite = uint8_t(entrada[1]) < 128 ? 64 : 1024 * 1024;
    const QByteArray bytes = entrada.mid(2);
    const TLectorRespuesta entera = Leer(bytes, limite, qMax<qsizetype>(bytes.size(), 1));
    const TLectorRespuesta troceada = Leer(bytes, limite, pieza);
    // Past the limit the body read so far depends on where the pieces end; it is thrown away anyway.
    const bool entera_completa = entera.Estado() == TLectorRespuesta::TEstado::Completa;
    if (entera.Estado() != troceada.Estado() || entera.Codigo() != troceada.Codigo() ||
        (entera_completa && entera.Cuerpo() != troceada.Cuerpo()) || entera.Anunciado() != troceada.Anunciado())
        std::abort();
    if (!entera.Terminada()) std::abort();
    const TLectorRespuesta sucia = Leer(bytes, limite, pieza, false);
    if (sucia.Estado() != entera.Estado() && (sucia.Estado() != TLectorRespuesta::TEstado::Cortada || !entera_completa))
        std::abort();
    if (sucia.Estado() == TLectorRespuesta::TEstado::Completa && sucia.Cuerpo() != entera.Cuerpo()) std::abort();
    if (entera_completa) {
        if (entera.Cuerpo().size() > limite || entera.Codigo() < 200 || entera.Codigo() > 999) std::abort();
        if (entera.Anunciado() > 0 && entera.Cuerpo().size() != entera.Anunciado()) std::abort();
    }
})
