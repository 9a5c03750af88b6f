#pragma once
// Field names as the participant annexes are read by them: compared as their lower-case forms
// (QString::toLower) compare and hashed over those forms. A name that is ASCII, as every name of
// the program is, is compared and hashed without a lower-cased copy; any other takes the copy.
#include <QString>
#include <QStringView>
#include <cstring>
#include <vector>

namespace nombres_campo {

inline char16_t MinusculaAscii(char16_t c) { return char16_t(c | (unsigned(c - u'A') < 26u ? 0x20u : 0u)); }

// The hash of the code units, four at a time; with `bajar`, of the units as ASCII lower case has
// them, which is right only when `ascii` comes back true (no unit above 0x7F).
inline size_t HashUnidades(QStringView s, bool bajar, bool& ascii) {
    constexpr quint64 kAltos = 0xFF80FF80FF80FF80ull, kBit7 = 0x0080008000800080ull;
    constexpr quint64 kDesdeA = 0x0080u - u'A', kTrasZ = 0x0080u - u'Z' - 1;
    constexpr quint64 kSumaA = kDesdeA * 0x0001000100010001ull, kSumaZ = kTrasZ * 0x0001000100010001ull;
    size_t h = 1469598103934665603ull ^ size_t(s.size());
    const char16_t* p = s.utf16();
    qsizetype n = s.size();
    quint64 todos = 0;
    const auto sumar = [&](quint64 w) {
        todos |= w;
        if (bajar) {
            // In each 16-bit lane below 0x80: bit 7 of v + (0x80 - 'A') tells v >= 'A', of
            // v + (0x80 - 'Z' - 1) tells v > 'Z'; a capital gains 0x20.
            const quint64 mayusculas = ((w + kSumaA) & ~(w + kSumaZ)) & kBit7;
            w |= mayusculas >> 2;
        }
        h = (h ^ w) * 1099511628211ull;
    };
    for (; n >= 4; p += 4, n -= 4) {
        quint64 w;
        std::memcpy(&w, p, sizeof w);
        sumar(w);
    }
    if (n > 0) {
        quint64 w = 0;
        for (qsizetype i = 0; i < n; ++i) w |= quint64(p[i]) << (16 * i);
        sumar(w);
    }
    ascii = (todos & kAltos) == 0;
    // The slots are picked by the low bits, which the multiplications alone leave to the first units.
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return h;
}

// Alike for names of one lower-case form.
inline size_t HashMinusculas(QStringView s) {
    bool ascii;
    const size_t h = HashUnidades(s, true, ascii);
    if (ascii) return h;
    return HashUnidades(s.toString().toLower(), false, ascii);
}

// a.toLower() == b.toLower().
inline bool MismoNombre(QStringView a, QStringView b) {
    if (a == b) return true;
    char16_t todos = 0;
    if (a.size() == b.size()) {
        bool iguales = true;
        for (qsizetype i = 0; i < a.size(); ++i) {
            const char16_t x = a[i].unicode(), y = b[i].unicode();
            todos |= x | y;
            iguales = iguales && MinusculaAscii(x) == MinusculaAscii(y);
        }
        if (todos < 0x80) return iguales;
    } else {
        // Names of different lengths may still have the same lower-case form only beyond ASCII.
        for (const QChar c : a) todos |= c.unicode();
        for (const QChar c : b) todos |= c.unicode();
        if (todos < 0x80) return false;
    }
    return a.toString().toLower() == b.toString().toLower();
}
inline bool MismoTexto(QStringView a, QStringView b) { return a == b; }

// Values by name in insertion order, open addressing over the entries; the caller gives each
// name's hash (HashMinusculas), alike for the names that `Igual` takes for one.
template <class TValor, bool (*Igual)(QStringView, QStringView)>
class TTablaNombres {
public:
    explicit TTablaNombres(size_t huecos) : FHuecos(huecos, -1) { FEntradas.reserve(huecos / 2); }

    // The value of that name, or null.
    const TValor* Buscar(QStringView nombre, size_t hash) const {
        size_t hueco;
        const int i = Entrada(nombre, hash, hueco);
        return i < 0 ? nullptr : &FEntradas[size_t(i)].Valor;
    }
    const TValor& Valor(int entrada) const { return FEntradas[size_t(entrada)].Valor; }
    // The entries in insertion order, from 0.
    int Entradas() const { return int(FEntradas.size()); }
    const QString& Nombre(int entrada) const { return FEntradas[size_t(entrada)].Nombre; }
    // The entry of that name, or -1 and the free slot where it would go.
    int Entrada(QStringView nombre, size_t hash, size_t& hueco) const {
        const size_t mascara = FHuecos.size() - 1;
        for (hueco = hash & mascara;; hueco = (hueco + 1) & mascara) {
            const int i = FHuecos[hueco];
            if (i < 0) return -1;
            const TEntrada& e = FEntradas[size_t(i)];
            if (e.Hash == hash && Igual(e.Nombre, nombre)) return i;
        }
    }
    // Adds a name Entrada did not find, at the slot it gave.
    void Anyadir(size_t hueco, size_t hash, const QString& nombre, const TValor& valor) {
        if ((FEntradas.size() + 1) * 2 > FHuecos.size()) {
            Crecer();
            Entrada(nombre, hash, hueco);
        }
        FHuecos[hueco] = int(FEntradas.size());
        FEntradas.push_back(TEntrada{nombre, hash, valor});
    }
    // Adds the name unless the table holds it; false when it did.
    bool Insertar(const QString& nombre, const TValor& valor) {
        const size_t hash = HashMinusculas(nombre);
        size_t hueco;
        if (Entrada(nombre, hash, hueco) >= 0) return false;
        Anyadir(hueco, hash, nombre, valor);
        return true;
    }

private:
    struct TEntrada {
        QString Nombre;
        size_t Hash;
        TValor Valor;
    };
    void Crecer() {
        std::vector<int> huecos(FHuecos.size() * 2, -1);
        const size_t mascara = huecos.size() - 1;
        for (size_t i = 0; i < FEntradas.size(); ++i) {
            size_t h = FEntradas[i].Hash & mascara;
            while (huecos[h] >= 0) h = (h + 1) & mascara;
            huecos[h] = int(i);
        }
        FHuecos.swap(huecos);
    }
    std::vector<int> FHuecos;  // a power of two
    std::vector<TEntrada> FEntradas;
};

}  // namespace nombres_campo
