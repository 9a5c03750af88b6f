/*
 * Undoes a stream's filters so that its bytes can be parsed. The filter names and their parameters
 * are gathered into two parallel lists, then each filter in turn inflates the data and reverses
 * the predictor, its output feeding the next. One size limit applies to the raw data and to each
 * decompression, and reaching past it sets a shared flag that is never cleared again during the
 * call. Parameters come from the file, so they are range-checked before any size is computed from
 * them.
 */
#include "pdf/UFiltrosPDF.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

namespace pdf {
namespace {

QByteArray inflar(const QByteArray& entrada, int64_t maximo, bool* cortado) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw EPDF(QStringLiteral("No se ha podido iniciar la descompresión."));
    QByteArray salida;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada.constData()));
    z.avail_in = uInt(entrada.size());
    char trozo[65536];
    int r = Z_OK;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(trozo);
        z.avail_out = sizeof trozo;
        r = inflate(&z, Z_NO_FLUSH);
        const qsizetype n = qsizetype(sizeof trozo - z.avail_out);
        // Only the part that fits is kept: with a limit of 100000 the first piece adds 65536 bytes
        // and a full second one just 34464. Output of exactly the limit does not count as cut.
        if (salida.size() + n > maximo) {
            salida.append(trozo, qsizetype(maximo - salida.size()));
            *cortado = true;
            break;
        }
        salida.append(trozo, n);
        if (r == Z_STREAM_END) break;
        // Data that stop short of the end of the compressed stream: what came out is kept, as
        // readers do with a stream cut off by its producer.
        if (r == Z_BUF_ERROR || (r == Z_OK && z.avail_in == 0 && n == 0)) break;
        if (r != Z_OK) {
            // zlib's state is freed by hand here, because the exception skips the call after the
            // loop.
            inflateEnd(&z);
            throw EPDF(QStringLiteral("Datos comprimidos (FlateDecode) no válidos."));
        }
    }
    inflateEnd(&z);
    return salida;
}

// An absent or non-numeric entry gives the default, while a number outside the range is an error.
// References are followed.
int64_t parametro(const TDiccionario* d, const char* nombre, int64_t omision, int64_t minimo, int64_t maximo) {
    const auto* n = d ? como<TNumero>(resolver(d->obtener(nombre))) : nullptr;
    if (!n) return omision;
    int64_t v = 0;
    if (!parteEntera(n->valor(), minimo, maximo, v)) throw EPDF(mensajeFueraDeRango(nombre, n->valor()));
    return v;
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a=10, b=20, c=12 the
// estimate is 18, the distances are 8, 2 and 6, and the result is 20.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

QByteArray deshacerPredictor(const QByteArray& datos, const TDiccionario* parametros) {
    const int64_t predictor = parametro(parametros, "Predictor", 1, 0, 15);
    if (predictor <= 1) return datos;
    const int64_t colores = parametro(parametros, "Colors", 1, 1, 32);
    const int64_t bits = parametro(parametros, "BitsPerComponent", 8, 1, 16);
    const int64_t columnas = parametro(parametros, "Columns", 1, 1, 1 << 24);
    // Rows are padded to whole bytes: 10 columns of one 1-bit component take 2 bytes. The largest
    // admitted values give about 2^33 bits, which needs the 64-bit arithmetic.
    const int64_t fila = (colores * bits * columnas + 7) / 8;
    const int64_t porPixel = std::max<int64_t>(1, (colores * bits + 7) / 8);
    const auto* d = reinterpret_cast<const uint8_t*>(datos.constData());
    const int64_t n = datos.size();
    QByteArray salida;
    if (predictor == 2) {
        if (bits != 8) throw EPDF(QStringLiteral("Predictor TIFF con %1 bits por componente no admitido.").arg(bits));
        salida = datos;
        auto* s = reinterpret_cast<uint8_t*>(salida.data());
        // Each sample is stored as the difference from the same component of the pixel to its
        // left. Going left to right in place adds values already restored: with one component, 5 1
        // 1 becomes 5 6 7. The first pixel of a row stays as it is.
        for (int64_t inicio = 0; inicio < n; inicio += fila)
            for (int64_t i = colores; i < fila && inicio + i < n; ++i)
                s[inicio + i] = uint8_t(s[inicio + i] + s[inicio + i - colores]);
        return salida;
    }
    // Values 10 to 15 are all treated alike, since each row names its own filter.
    if (predictor < 10) throw EPDF(QStringLiteral("Predictor %1 no admitido.").arg(predictor));
    // The row length comes from the file: the rows are only made once the data are known to hold
    // a whole one, so that a length past the data never becomes an allocation.
    if (fila + 1 > n) {
        if (n == 0) return {};
        throw EPDF(QStringLiteral("Los datos del predictor PNG (%1 bytes) no llegan a una fila de %2 bytes.").arg(n).arg(fila));
    }
    // PNG: every row starts with its own filter byte; a last incomplete row is dropped.
    salida.reserve(qsizetype(n / (fila + 1) * fila));
    // The first row has none above it, and the PNG filters take the missing row as zeros.
    std::vector<uint8_t> anterior(size_t(fila), 0);
    std::vector<uint8_t> actual(size_t(fila), 0);
    for (int64_t inicio = 0; inicio + 1 + fila <= n; inicio += fila + 1) {
        const uint8_t tipo = d[inicio];
        const uint8_t* f = d + inicio + 1;
        for (int64_t i = 0; i < fila; ++i) {
            // Left, above and upper left, all from restored rows and not from the filtered input;
            // pixels beyond the left edge count as 0.
            const int a = i >= porPixel ? actual[size_t(i - porPixel)] : 0;
            const int b = anterior[size_t(i)];
            const int c = i >= porPixel ? anterior[size_t(i - porPixel)] : 0;
            switch (tipo) {
            case 0: actual[size_t(i)] = f[i]; break;
            case 1: actual[size_t(i)] = uint8_t(f[i] + a); break;
            case 2: actual[size_t(i)] = uint8_t(f[i] + b); break;
            // The sum is made in int before halving: 200 and 100 average 150, where an 8-bit sum
            // would have wrapped.
            case 3: actual[size_t(i)] = uint8_t(f[i] + (a + b) / 2); break;
            case 4: actual[size_t(i)] = uint8_t(f[i] + paeth(a, b, c)); break;
            default: throw EPDF(QStringLiteral("Tipo de fila PNG no válido: %1.").arg(tipo));
            }
        }
        salida.append(reinterpret_cast<const char*>(actual.data()), qsizetype(fila));
        // The finished row becomes the one above, and the older buffer is wholly overwritten by
        // the next row.
        std::swap(anterior, actual);
    }
    return salida;
}

}  // namespace

QByteArray decodificarFlujo(const TFlujo& flujo, int64_t maximo, bool* cortado) {
    *cortado = false;
    const TDiccionario& d = flujo.diccionario();
    std::vector<const TNombre*> filtros;
    std::vector<const TDiccionario*> parametros;
    const TObjetoPDF* f = resolver(d.obtener("Filter"));
    const TObjetoPDF* p = resolver(d.obtener("DecodeParms"));
    if (const auto* v = como<TVector>(f)) {
        const auto* pv = como<TVector>(p);
        for (int i = 0; i < v->elementos().cantidad(); ++i) {
            const auto* nombre = como<TNombre>(resolver(v->elementos().elemento(i)));
            if (!nombre) throw EPDF(QStringLiteral("Filtro de stream no válido."));
            filtros.push_back(nombre);
            // Pushed for every filter, even when null, so that both lists keep the same indices;
            // null parameters mean the defaults, hence no predictor.
            parametros.push_back(pv ? como<TDiccionario>(resolver(pv->elementos().elemento(i))) : nullptr);
        }
    } else if (const auto* nombre = como<TNombre>(f)) {
        filtros.push_back(nombre);
        parametros.push_back(como<TDiccionario>(p));
    } else if (f && !como<TNull>(f)) {
        throw EPDF(QStringLiteral("Filtro de stream no válido."));
    }
    QByteArray datos = flujo.datos();
    // The limit also covers a stream without filters, whose data would otherwise pass through
    // whole.
    if (int64_t(datos.size()) > maximo) {
        datos.truncate(qsizetype(maximo));
        *cortado = true;
    }
    for (size_t i = 0; i < filtros.size(); ++i) {
        const QByteArray& nombre = filtros[i]->nombre();
        if (nombre != "FlateDecode" && nombre != "Fl")
            throw EPDF(QStringLiteral("Filtro de stream no admitido: ") + desdeWindows1252(nombre) + QLatin1Char('.'));
        // The predictor belongs to its own filter, so it is reversed before the next filter sees
        // the data.
        datos = deshacerPredictor(inflar(datos, maximo, cortado), parametros[i]);
    }
    return datos;
}

}  // namespace pdf
