#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace plat {
namespace {
// The 0x80..0x9F range of Windows-1252; 0 marks the five unassigned bytes.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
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

// The whole characters from i to fin one by one (a surrogate pair gives one byte); gives the new n.
[[gnu::always_inline]] inline qsizetype unoAUno(const char16_t* p, qsizetype len, qsizetype& i, qsizetype fin, char* out,
                                                qsizetype n) {
    while (i < fin) {
        const char16_t c = p[i];
        if (QChar::isHighSurrogate(c) && i + 1 < len && QChar::isLowSurrogate(p[i + 1])) ++i;
        out[n++] = byteDe(c);
        ++i;
    }
    return n;
}

#if defined(__x86_64__)
// Blocks of characters narrowed with saturation: a character below U+0100 that is no C1 control is
// its own byte. A block's mask marks the lanes to put right through the table afterwards: those
// that narrowed to a C1 byte or to 0xFF (saturated from above U+00FF, or 'ÿ' itself), and those
// from U+8000 up (narrowed to 0). A block with a surrogate (whose pair gives one byte) goes through
// the table one by one. The block's width is the vector's: sixteen characters with SSE2, which
// every x86-64 has, thirty-two with AVX2 where the processor has it.
struct Sse2 {
    static constexpr qsizetype kAncho = 16;
    [[gnu::always_inline]] static unsigned bloque(const char16_t* p, char* out) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        const __m128i r = _mm_packus_epi16(a, b);
        const __m128i dudosos =
            _mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(r, _mm_set1_epi8(char(0xE0))), _mm_set1_epi8(char(0x80))),
                         _mm_cmpeq_epi8(r, _mm_set1_epi8(char(0xFF))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), r);
        return unsigned(_mm_movemask_epi8(dudosos) | _mm_movemask_epi8(_mm_packs_epi16(a, b)));
    }
};

struct Avx2 {
    static constexpr qsizetype kAncho = 32;
    [[gnu::target("avx2")]] static unsigned bloque(const char16_t* p, char* out) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16));
        // The packs work within each half of the register: the quarter swap restores the order.
        const __m256i r = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8);
        const __m256i altos = _mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), 0xD8);
        const __m256i dudosos =
            _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_and_si256(r, _mm256_set1_epi8(char(0xE0))), _mm256_set1_epi8(char(0x80))),
                            _mm256_or_si256(_mm256_cmpeq_epi8(r, _mm256_set1_epi8(char(0xFF))), altos));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), r);
        return unsigned(_mm256_movemask_epi8(dudosos));
    }
};

template <class V>
qsizetype porBloques(const char16_t* p, qsizetype len, char* out) {
    qsizetype i = 0, n = 0;
    while (i < len) {
        bool surrogado = false;
        while (len - i >= V::kAncho) {
            // out has room: n <= i and a whole block of characters remains.
            unsigned mal = V::bloque(p + i, out + n);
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
            i += V::kAncho;
            n += V::kAncho;
        }
        if (i >= len) break;
        // Up to a block one by one (the rest of the text, or a block with a surrogate).
        n = unoAUno(p, len, i, surrogado ? std::min(len, i + V::kAncho) : len, out, n);
    }
    return n;
}

// Flattened so that the block and its loop are compiled for AVX2 here, and only here.
[[gnu::target("avx2"), gnu::flatten]] qsizetype conAvx2(const char16_t* p, qsizetype len, char* out) {
    return porBloques<Avx2>(p, len, out);
}
[[gnu::flatten]] qsizetype conSse2(const char16_t* p, qsizetype len, char* out) { return porBloques<Sse2>(p, len, out); }

bool hayAvx2() {
    static const bool si = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return si;
}
#endif
}  // namespace

// A table of our own rather than the ICU codec: the result must not depend on how Qt was built.
// The five unassigned bytes decode to the control characters of the same value and encode back.
qsizetype toCp1252(QStringView text, char* out) {
    const char16_t* p = text.utf16();
    const qsizetype len = text.size();
#if defined(__x86_64__)
    return hayAvx2() ? conAvx2(p, len, out) : conSse2(p, len, out);
#else
    qsizetype i = 0;
    return unoAUno(p, len, i, len, out, 0);
#endif
}

qsizetype toCp1252Estrecho(QStringView text, char* out) {
#if defined(__x86_64__)
    return conSse2(text.utf16(), text.size(), out);
#else
    return toCp1252(text, out);
#endif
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
