#include "pdf/UUtilPDF.h"

#include "pdf/HashTables.h"
#include "pdf/UCanal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>

namespace {

// Windows-1252 0x80-0x9F; the five unassigned bytes map to the C1 controls of the same value.
constexpr std::array<char16_t, 32> kAlto1252 = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Windows-1252 byte -> PDFDocEncoding byte where they differ; 0 means "copy unchanged".
// LF (dropped) and the escapes are handled before the table is consulted.
constexpr std::array<uint8_t, 256> tablaPDFDoc() {
    std::array<uint8_t, 256> t{};
    t[0x80] = 0xA0;  // euro
    t[0xA0] = 0x20;  // no-break space: PDFDocEncoding has the euro there
    t[0x95] = 0x80;
    t[0x86] = 0x81;
    t[0x87] = 0x82;
    t[0x85] = 0x83;
    t[0x97] = 0x84;
    t[0x96] = 0x85;
    t[0x83] = 0x86;
    t[0x8B] = 0x88;
    t[0x9B] = 0x89;
    t[0x89] = 0x8B;
    t[0x84] = 0x8C;
    t[0x93] = 0x8D;
    t[0x94] = 0x8E;
    t[0x91] = 0x8F;
    t[0x92] = 0x90;
    t[0x82] = 0x91;
    t[0x99] = 0x92;
    t[0x9A] = 0x9D;
    t[0x88] = 0x1A;
    t[0x98] = 0x1F;
    // Capitals with caron, the ligature and Y with diaeresis sit elsewhere in PDFDocEncoding.
    t[0x8A] = 0x97;  // S caron
    t[0x8C] = 0x96;  // OE
    t[0x8E] = 0x99;  // Z caron
    t[0x9F] = 0x98;  // Y diaeresis
    return t;
}
constexpr std::array<uint8_t, 256> kPDFDoc = tablaPDFDoc();

// The largest magnitude a PDF reader is required to take (PDF 1.7, implementation limits).
constexpr double kMaximoReal = 3.403e38;

}  // namespace

namespace pdf {

QByteArray aWindows1252(const QString& texto) {
    QByteArray r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r.append(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kAlto1252[i] == u) {
                b = char(0x80 + i);
                break;
            }
        r.append(b);
    }
    return r;
}

QString desdeWindows1252(const QByteArray& bytes) {
    QString r;
    r.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = uint8_t(ch);
        r.append(b >= 0x80 && b < 0xA0 ? QChar(kAlto1252[b - 0x80]) : QChar(b));
    }
    return r;
}

bool parteEntera(double v, int64_t minimo, int64_t maximo, int64_t& resultado) {
    if (!(v >= double(minimo) - 1.0 && v <= double(maximo) + 1.0)) return false;  // NaN fails too
    const double t = std::trunc(v);
    if (t < double(minimo) || t > double(maximo)) return false;
    resultado = int64_t(t);
    return resultado >= minimo && resultado <= maximo;
}

int64_t parteEnteraAcotada(double v, int64_t minimo, int64_t maximo) {
    if (std::isnan(v)) v = 0;
    if (v <= double(minimo)) return minimo;
    if (v >= double(maximo)) return maximo;
    const auto r = int64_t(std::trunc(v));
    return r < minimo ? minimo : (r > maximo ? maximo : r);
}

QString mensajeFueraDeRango(const char* que, double valor) {
    return QString::fromUtf8(que) + QStringLiteral(" fuera de rango: ") + QString::fromLatin1(numeroPDF(valor)) +
           QLatin1Char('.');
}

void relanzarConPrefijo(const QString& prefijo) {
    const std::string p = prefijo.toStdString();
    try {
        throw;
    } catch (const TEEof& e) {
        throw TEEof(p + e.what());
    } catch (const EHashTableError& e) {
        throw EHashTableError(p + e.what());
    } catch (const std::exception& e) {
        throw EPDF(p + e.what());
    }
}

}  // namespace pdf

QByteArray codificarCadenaPDF(const QByteArray& texto) {
    QByteArray r;
    r.reserve(texto.size() + 8);
    r.append('(');
    for (const char ch : texto) {
        const auto b = uint8_t(ch);
        switch (b) {
        case '(': r.append("\\(", 2); break;
        case ')': r.append("\\)", 2); break;
        case '\\': r.append("\\\\", 2); break;
        case '\r': r.append("\\r", 2); break;
        case '\n': break;  // line breaks are CR LF and travel as the one escape \r
        case '\t': r.append("\\t", 2); break;
        case '\b': r.append("\\b", 2); break;
        case '\f': r.append("\\f", 2); break;
        default: r.append(kPDFDoc[b] ? char(kPDFDoc[b]) : ch);
        }
    }
    r.append(')');
    return r;
}

QByteArray decodificarCadenaPDF(const QByteArray& cadena) {
    if (cadena.size() < 2 || !cadena.startsWith('(') || !cadena.endsWith(')')) return cadena;
    const QByteArray cuerpo = cadena.mid(1, cadena.size() - 2);
    try {
        QByteArray r;
        r.reserve(cuerpo.size());
        const qsizetype n = cuerpo.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char c = cuerpo[i];
            if (c != '\\') {
                r.append(c);
                continue;
            }
            if (i + 1 >= n) throw EPDF(QStringLiteral("Codigo de cadena PDF no reconocido: ") + pdf::desdeWindows1252(cuerpo));
            const char s = cuerpo[++i];
            switch (s) {
            case '(':
            case ')':
            case '\\': r.append(s); break;
            case 'r': r.append("\r\n", 2); break;
            case 'n': break;
            case 't': r.append('\t'); break;
            case 'b': r.append('\b'); break;
            case 'f': r.append('\f'); break;
            case '\r':
                if (i + 1 < n && cuerpo[i + 1] == '\n') ++i;
                break;
            case '\n': break;
            default:
                if (s >= '0' && s <= '7') {
                    int v = s - '0';
                    for (int k = 0; k < 2 && i + 1 < n && cuerpo[i + 1] >= '0' && cuerpo[i + 1] <= '7'; ++k)
                        v = v * 8 + (cuerpo[++i] - '0');
                    r.append(char(v & 0xFF));
                } else {
                    throw EPDF(QStringLiteral("Codigo de cadena PDF no reconocido: ") + pdf::desdeWindows1252(cuerpo));
                }
            }
        }
        return r;
    } catch (const std::exception&) {
        pdf::relanzarConPrefijo(QStringLiteral("Error decodificando cadena PDF. "));
    }
}

QByteArray codificarNombrePDF(const QByteArray& texto) {
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray r;
    r.reserve(texto.size());
    for (const char ch : texto) {
        const auto b = uint8_t(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) {
            r.append(ch);
        } else {
            r.append('#');
            r.append(kHex[b >> 4]);
            r.append(kHex[b & 0xF]);
        }
    }
    return r;
}

QByteArray rellenarCeros(const QByteArray& texto, int ancho) {
    if (texto.size() > ancho) throw EPDF(QStringLiteral("La cadena es mas ancha de lo permitido."));
    return QByteArray(ancho - texto.size(), '0') + texto;
}

void escribirEntero(QByteArray& salida, int64_t valor) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, valor);
    salida.append(buf, res.ptr - buf);
}

void escribirNumeroPDF(QByteArray& salida, double valor) {
    // PDF has no exponent notation: plain decimals, clamped to the range readers must accept.
    if (std::isnan(valor)) valor = 0;
    if (valor > kMaximoReal) valor = kMaximoReal;
    if (valor < -kMaximoReal) valor = -kMaximoReal;
    if (valor == std::trunc(valor) && std::fabs(valor) < 1e15) {  // whole, at most 15 digits
        escribirEntero(salida, int64_t(valor));
        return;
    }
    // Round to 15 significant digits first, then write at most ten fraction digits.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific, 14);
    double redondeado = valor;
    std::from_chars(buf, res.ptr, redondeado);
    if (std::fabs(redondeado) >= 1e15) {
        // No fraction is left: the fifteen digits of the mantissa, then zeros up to the exponent.
        const char* p = buf;
        if (*p == '-') salida.append(*p++);
        const char* e = std::find(p, static_cast<const char*>(res.ptr), 'e');
        int exponente = 0;
        std::from_chars(e + 1 + (e[1] == '+'), res.ptr, exponente);
        QByteArray digitos;
        for (const char* q = p; q < e; ++q)
            if (*q != '.') digitos.append(*q);
        digitos = digitos.leftJustified(exponente + 1, '0', true);
        salida.append(digitos);
        return;
    }
    res = std::to_chars(buf, buf + sizeof buf, redondeado, std::chars_format::fixed, 10);
    char* fin = res.ptr;
    while (fin > buf && fin[-1] == '0') --fin;
    if (fin > buf && fin[-1] == '.') --fin;
    if (fin - buf == 2 && buf[0] == '-' && buf[1] == '0') {  // -0.00000000001 rounds to zero
        salida.append('0');
        return;
    }
    salida.append(buf, fin - buf);
}

QByteArray numeroPDF(double valor) {
    QByteArray r;
    escribirNumeroPDF(r, valor);
    return r;
}

bool bitActivo(uint32_t flags, int n) { return n >= 1 && n <= 32 && (flags & (uint32_t(1) << (n - 1))) != 0; }

uint32_t cambiarBit(uint32_t flags, int n, bool activo) {
    if (n < 1 || n > 32) return flags;
    const uint32_t m = uint32_t(1) << (n - 1);
    return activo ? (flags | m) : (flags & ~m);
}
