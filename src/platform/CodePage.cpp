#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {
// The 0x80..0x9F range of Windows-1252; 0 marks the five unassigned bytes.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of every character below U+0100: itself, but '?' for the C1 controls that the code
// page gives to other characters (the five unassigned ones stay themselves).
constexpr std::array<char, 256> kBajo = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<char>(c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] != 0 ? '?' : c);
    return t;
}();

// The characters above U+00FF that the code page holds, by a hash without collisions among them:
// one look-up and one comparison, no search.
constexpr unsigned hashAlto(char16_t c) { return ((unsigned(c) * 985u) & 0xFFFFu) >> 10; }
struct Alto {
    char16_t c = 0;
    char byte = '?';
};
constexpr std::array<Alto, 64> kAlto = [] {
    std::array<Alto, 64> t{};
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] > 0xFF) t[hashAlto(kHigh[k])] = {kHigh[k], static_cast<char>(0x80 + k)};
    return t;
}();
constexpr bool sinColisiones() {
    int n = 0;
    for (const Alto& a : kAlto) n += a.c != 0;
    int m = 0;
    for (char16_t c : kHigh) m += c > 0xFF;
    return n == m;
}
static_assert(sinColisiones());

char deTabla(char16_t c) {
    const Alto& a = kAlto[hashAlto(c)];
    return a.c == c ? a.byte : '?';
}

// Any character but a surrogate.
char byteDe(char16_t c) { return c < 0x100 ? kBajo[c] : deTabla(c); }
}  // namespace

// A table of our own rather than the ICU codec: the result must not depend on how Qt was built.
// The five unassigned bytes decode to the control characters of the same value and encode back.
qsizetype toCp1252(QStringView text, char* out) {
    const char16_t* p = text.utf16();
    const qsizetype len = text.size();
    qsizetype i = 0, n = 0;
    while (i < len) {
#if defined(__SSE2__)
        // Sixteen characters at a time, narrowed with saturation: a character below U+0100 that is
        // no C1 control is its own byte. The lanes put right through the table afterwards are those
        // that narrowed to a C1 byte or to 0xFF (saturated from above U+00FF, or 'ÿ' itself), and
        // those from U+8000 up (narrowed to 0). A block with a surrogate (whose pair gives one byte)
        // goes through the table one by one, below.
        const __m128i e0 = _mm_set1_epi8(static_cast<char>(0xE0));
        const __m128i b80 = _mm_set1_epi8(static_cast<char>(0x80));
        const __m128i ff = _mm_set1_epi8(static_cast<char>(0xFF));
        bool surrogado = false;
        while (len - i >= 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8));
            const __m128i r = _mm_packus_epi16(a, b);
            const __m128i dudosos = _mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(r, e0), b80), _mm_cmpeq_epi8(r, ff));
            unsigned mal = unsigned(_mm_movemask_epi8(dudosos) | _mm_movemask_epi8(_mm_packs_epi16(a, b)));
            // out has room: n <= i and 16 characters remain.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), r);
            for (; mal; mal &= mal - 1) {
                const int k = __builtin_ctz(mal);
                const char16_t c = p[i + k];
                if (QChar::isSurrogate(c)) break;
                out[n + k] = byteDe(c);
            }
            if (mal) {
                surrogado = true;
                break;
            }
            i += 16;
            n += 16;
        }
        if (i >= len) break;
        // Up to sixteen characters one by one (the rest of the text or a block with a surrogate).
        const qsizetype fin = surrogado ? std::min(len, i + 16) : len;
#else
        const qsizetype fin = len;
#endif
        while (i < fin) {
            const char16_t c = p[i];
            if (QChar::isHighSurrogate(c) && i + 1 < len && QChar::isLowSurrogate(p[i + 1])) ++i;
            out[n++] = byteDe(c);
            ++i;
        }
    }
    return n;
}

QByteArray toCp1252(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    out.truncate(toCp1252(QStringView(text), out.data()));
    return out;
}

QString fromCp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F) {
            const char16_t u = kHigh[b - 0x80];
            out.append(QChar(u ? u : char16_t(b)));
        } else {
            out.append(QChar(char16_t(b)));
        }
    }
    return out;
}
}  // namespace plat
