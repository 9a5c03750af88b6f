// The HTTP/1.x answer reader; RFC 9112 gives the message framing it follows.
#include "red/LectorRespuesta.h"

#include <cstring>
#include <limits>
#include <utility>

namespace red {

namespace {

bool esToken(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also matches the string's closing NUL, so a zero byte has to be ruled out apart.
    return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}

bool esBlanco(char c) { return c == ' ' || c == '\t'; }

// A Content-Length value: digits only, none past what a qint64 holds; -1 otherwise.
qint64 Longitud(const QByteArray& v) {
    // Eighteen digits reach at most 999999999999999999, which fits a qint64; some nineteen-digit
    // numbers do not, so the length test makes an overflow check in the loop needless.
    if (v.isEmpty() || v.size() > 18) return -1;
    qint64 n = 0;
    for (const char c : v) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The comma-separated elements of a header's value, trimmed, empty ones left out.
QList<QByteArray> Elementos(const QByteArray& valor) {
    QList<QByteArray> out;
    for (const QByteArray& e : valor.split(','))
        if (const QByteArray t = e.trimmed(); !t.isEmpty()) out << t;
    return out;
}

}  // namespace

// Repeated fields are joined in order of arrival: "a" and "b" give "a, b". The name is matched
// without regard to case.
QByteArray TLectorRespuesta::Cabecera(const char* nombre) const {
    QByteArray out;
    bool hay = false;
    for (const auto& c : cabeceras_) {
        if (c.first.compare(nombre, Qt::CaseInsensitive) != 0) continue;
        if (hay) out += ", ";
        out += c.second;
        hay = true;
    }
    return out;
}

// Takes bytes in pieces of any size, since a half-read line, the state and the pending count live
// in the object. Returns how many bytes were used: those after the end of the answer are left to
// the caller.
qint64 TLectorRespuesta::Leer(const char* datos, qint64 n) {
    const char* p = datos;
    const char* fin = datos + n;
    while (p < fin && !Terminada()) {
        if (estado_ == TEstado::Cabecera) LeerCabecera(p, fin);
        else LeerCuerpo(p, fin);
    }
    return p - datos;
}

// Tells the reader that the connection has ended. A body without length or chunks ends only this
// way, so it counts as whole just when the close was clean; an answer still in its headers, or
// short of its announced length, becomes Cortada.
void TLectorRespuesta::Cerrada(bool limpia) {
    if (Terminada()) return;
    // Past the last chunk's line the body is whole; only the trailers' end is missing.
    const bool entero = estado_ == TEstado::Cuerpo &&
                        ((marco_ == TMarco::Cierre && limpia) || (marco_ == TMarco::Troceado && trozo_ == TTrozo::Remolque));
    estado_ = entero ? TEstado::Completa : TEstado::Cortada;
}

// Gathers one line into linea_, possibly over several calls. False means that the line is
// unfinished or the limit was passed; the state tells which. On true, the caller must empty
// linea_, or the next line would be appended to this one.
bool TLectorRespuesta::Linea(const char*& p, const char* fin) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(fin - p)));
    const qint64 n = (lf ? lf : fin) - p;
    // Counted before anything is stored, so a line that never ends cannot grow linea_ past the
    // limit.
    cabeceraLeida_ += n + (lf ? 1 : 0);
    if (cabeceraLeida_ > kLimiteCabecera) {
        Fallo(TEstado::Invalida);
        p = fin;
        return false;
    }
    linea_.append(p, n);
    p += n;
    if (!lf) return false;
    ++p;
    // The CR is dropped only once the line is complete, so a CR and LF that arrive in separate
    // pieces still work; a bare LF is accepted too.
    if (linea_.endsWith('\r')) linea_.chop(1);
    return true;
}

void TLectorRespuesta::LeerCabecera(const char*& p, const char* fin) {
    while (p < fin && estado_ == TEstado::Cabecera) {
        if (!Linea(p, fin)) return;
        const QByteArray l = std::exchange(linea_, {});
        if (primeraLinea_) {
            // "HTTP/1.x 200 reason"
            if (l.size() < 12 || !l.startsWith("HTTP/1.") || l[7] < '0' || l[7] > '9' || l[8] != ' ')
                return Fallo(TEstado::Invalida);
            // In "HTTP/1.1 200 OK" the code fills positions 9 to 11 and position 12 is a blank or
            // the end of the line. Longitud gives -1 for "2x0" and 99 for "099", and both fall
            // below 100.
            const QByteArray cod = l.mid(9, 3);
            if (Longitud(cod) < 100 || (l.size() > 12 && l[12] != ' ')) return Fallo(TEstado::Invalida);
            codigo_ = int(Longitud(cod));
            primeraLinea_ = false;
            continue;
        }
        if (l.isEmpty()) {
            if (!FinCabecera()) return;
            continue;
        }
        if (esBlanco(l[0])) {
            // An obsolete folded line continues the value before it.
            if (cabeceras_.isEmpty()) return Fallo(TEstado::Invalida);
            // The fold becomes a single blank: "a" followed by a line "   b" gives "a b".
            cabeceras_.last().second += ' ' + l.trimmed();
            continue;
        }
        const qsizetype dp = l.indexOf(':');
        // Covers both a missing colon (-1) and an empty name (0).
        if (dp <= 0) return Fallo(TEstado::Invalida);
        const QByteArray nombre = l.left(dp);
        // A blank is no token character, so "Content-Length : 5" is refused and not taken for a
        // field of another name.
        for (const char c : nombre)
            if (!esToken(c)) return Fallo(TEstado::Invalida);
        cabeceras_.append({nombre, l.mid(dp + 1).trimmed()});
    }
}

// The headers are in: the framing of the body (RFC 9112, 6.3). False when no body follows here.
bool TLectorRespuesta::FinCabecera() {
    if (codigo_ < 200) {
        // An interim answer (100 Continue): the real one follows, within the same bytes.
        if (codigo_ == 101 || ++interinas_ > kMaxInterinas) {
            Fallo(TEstado::Invalida);
            return false;
        }
        // Back to expecting a status line. cabeceraLeida_ is not reset, so interim answers and the
        // final one share a single header limit.
        primeraLinea_ = true;
        cabeceras_.clear();
        codigo_ = 0;
        return true;
    }
    // The same counter next bounds the chunk size lines and the trailers, so it starts afresh.
    cabeceraLeida_ = 0;
    estado_ = TEstado::Cuerpo;
    // These answers end with their headers whatever length they announce; the bytes that follow
    // stay unread, for the caller.
    if (tunel_ || codigo_ == 204 || codigo_ == 304) {
        estado_ = TEstado::Completa;
        return false;
    }
    QList<QByteArray> codificaciones;
    // "identity" means no coding at all, so a field with nothing else falls through to the length.
    for (const QByteArray& e : Elementos(Cabecera("Transfer-Encoding")))
        if (e.compare("identity", Qt::CaseInsensitive) != 0) codificaciones << e;
    if (!Cabecera("Transfer-Encoding").isNull() && !codificaciones.isEmpty()) {
        // Chunked overrides any length; a coding the program did not ask for cannot be read.
        if (codificaciones.size() != 1 || codificaciones[0].compare("chunked", Qt::CaseInsensitive) != 0) {
            Fallo(TEstado::Invalida);
            return false;
        }
        marco_ = TMarco::Troceado;
        trozo_ = TTrozo::Tamano;
        return true;
    }
    bool hayLongitud = false;
    qint64 largo = -1;
    for (const auto& c : cabeceras_) {
        if (c.first.compare("Content-Length", Qt::CaseInsensitive) != 0) continue;
        const QList<QByteArray> valores = Elementos(c.second);
        if (valores.isEmpty()) {
            Fallo(TEstado::Invalida);
            return false;
        }
        for (const QByteArray& v : valores) {
            const qint64 n = Longitud(v);
            // Lengths that differ leave the body's end unknown.
            if (n < 0 || (hayLongitud && n != largo)) {
                Fallo(TEstado::Invalida);
                return false;
            }
            // Repeats of one value are accepted: "5, 5" or two fields of 5 give 5, while "5, 6" is
            // refused.
            largo = n;
            hayLongitud = true;
        }
    }
    if (!hayLongitud) {
        // With neither chunks nor length, the body runs until Cerrada is called.
        marco_ = TMarco::Cierre;
        return true;
    }
    // Tested before the reserve below, so an announced length never makes it ask for more than
    // limite_.
    if (largo > limite_) {
        Fallo(TEstado::Excedida);
        return false;
    }
    marco_ = TMarco::Longitud;
    anunciado_ = largo;
    pendiente_ = largo;
    cuerpo_.reserve(qsizetype(largo));
    // With no body byte to come, LeerCuerpo would never run to complete the answer.
    if (largo == 0) estado_ = TEstado::Completa;
    return largo > 0;
}

// The one place where the body grows. On reaching past limite_ it adds nothing, not even the part
// that would fit.
bool TLectorRespuesta::Anadir(const char* p, qint64 n) {
    if (cuerpo_.size() + n > limite_) {
        Fallo(TEstado::Excedida);
        return false;
    }
    cuerpo_.append(p, qsizetype(n));
    return true;
}

// Moves what is at hand of the announced bytes into the body; true once none is pending. With 10
// pending and 4 at hand it takes 4, leaves 6 and returns false.
bool TLectorRespuesta::TomarPendiente(const char*& p, const char* fin) {
    const qint64 n = qMin<qint64>(pendiente_, fin - p);
    if (!Anadir(p, n)) return false;  // past the limit: the state says so
    p += n;
    pendiente_ -= n;
    return pendiente_ == 0;
}

void TLectorRespuesta::LeerCuerpo(const char*& p, const char* fin) {
    switch (marco_) {
    case TMarco::Cierre: {
        const qint64 n = fin - p;
        if (Anadir(p, n)) p = fin;
        return;
    }
    case TMarco::Longitud:
        if (TomarPendiente(p, fin)) estado_ = TEstado::Completa;
        return;
    case TMarco::Troceado: return LeerTroceado(p, fin);
    case TMarco::Ninguno: Fallo(TEstado::Invalida); return;
    }
}

// Goes round size line, data and the line end after the data until a chunk of size 0, then through
// the trailers. It returns when the bytes run out, and trozo_ keeps the place for the next call.
void TLectorRespuesta::LeerTroceado(const char*& p, const char* fin) {
    while (p < fin && estado_ == TEstado::Cuerpo) {
        switch (trozo_) {
        case TTrozo::Tamano: {
            if (!Linea(p, fin)) return;
            const QByteArray l = std::exchange(linea_, {});
            // The size in hex, then perhaps extensions after ";".
            qsizetype i = 0;
            qint64 n = 0;
            for (; i < l.size(); ++i) {
                const char c = l[i];
                const int d = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
                if (d < 0) break;
                // The largest n let through is the maximum shifted right by 4; times 16 plus 15 it
                // gives exactly the maximum, so the next line cannot overflow. "1a" gives 1, then
                // 1 * 16 + 10 = 26.
                if (n > (std::numeric_limits<qint64>::max() >> 4)) return Fallo(TEstado::Invalida);
                n = n * 16 + d;
            }
            if (i == 0) return Fallo(TEstado::Invalida);
            while (i < l.size() && esBlanco(l[i])) ++i;
            if (i < l.size() && l[i] != ';') return Fallo(TEstado::Invalida);
            // Compared by subtraction, as adding a huge n to the body's size could overflow. A
            // chunk too large is refused at its size line, before its data arrives.
            if (n > limite_ - cuerpo_.size()) return Fallo(TEstado::Excedida);
            pendiente_ = n;
            trozo_ = n == 0 ? TTrozo::Remolque : TTrozo::Datos;
            break;
        }
        case TTrozo::Datos:
            if (TomarPendiente(p, fin)) trozo_ = TTrozo::FinDatos;
            break;
        case TTrozo::FinDatos: {
            if (!Linea(p, fin)) return;
            // Only the line end may follow the data; anything else means that the size and the
            // data disagree.
            if (!std::exchange(linea_, {}).isEmpty()) return Fallo(TEstado::Invalida);
            // Each chunk gets its own allowance, so a long body of many small chunks does not use
            // up the header limit.
            cabeceraLeida_ = 0;
            trozo_ = TTrozo::Tamano;
            break;
        }
        case TTrozo::Remolque: {
            // Trailer fields, passed over, up to the empty line that ends the answer.
            if (!Linea(p, fin)) return;
            // The trailers share one allowance with the last size line, as the counter is not
            // reset between them.
            if (std::exchange(linea_, {}).isEmpty()) estado_ = TEstado::Completa;
            break;
        }
        }
    }
}

}  // namespace red
