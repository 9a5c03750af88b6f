#include "TestSupport.h"
#include "common/UTCrypto.h"
#include "platform/CodePage.h"
#include "platform/Settings.h"

#include <QFile>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <map>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace testing_support;

namespace {

// The test's passphrase and its Windows-1252 bytes written out by hand.
const QString kFrase = QStringLiteral("Frase de prova amb accents: àç·€");
const QByteArray kFraseCp1252("Frase de prova amb accents: \xE0\xE7\xB7\x80");

QByteArray bytesDe(int n) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) b[i] = char(i * 7 + 3);
    return b;
}

// An independent reading of the container, from OpenSSL's raw primitives: the key is SHA-256 of the
// salt and the passphrase bytes, every whole block is AES-256-ECB after XOR with the chaining value,
// and a final partial block is XORed with AES of the chaining value.
QByteArray aesEcb(const QByteArray& key, const QByteArray& block) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    unsigned char out[32];
    int len = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, out, &len, reinterpret_cast<const unsigned char*>(block.constData()), 16);
    EVP_CIPHER_CTX_free(ctx);
    return QByteArray(reinterpret_cast<const char*>(out), 16);
}

QByteArray expectedCiphertext(const QByteArray& container, const QByteArray& plain) {
    const QByteArray salt = container.left(8);
    QByteArray chain = container.mid(8, 16);
    QByteArray keyInput = salt + kFraseCp1252;
    unsigned char key[32];
    SHA256(reinterpret_cast<const unsigned char*>(keyInput.constData()), size_t(keyInput.size()), key);
    const QByteArray k(reinterpret_cast<const char*>(key), 32);
    QByteArray out;
    qsizetype pos = 0;
    for (; pos + 16 <= plain.size(); pos += 16) {
        QByteArray x(16, 0);
        for (int i = 0; i < 16; ++i) x[i] = char(plain[pos + i] ^ chain[i]);
        chain = aesEcb(k, x);
        out += chain;
    }
    if (pos < plain.size()) {
        const QByteArray ks = aesEcb(k, chain);
        for (qsizetype i = pos; i < plain.size(); ++i) out += char(plain[i] ^ ks[i - pos]);
    }
    return out;
}

}  // namespace

TEST(TCrypto, ContainerSizesAndCiphertextMatchTheRawPrimitive) {
    const TCrypto c(kFrase);
    struct Case {
        int plain;
        int container;
    };
    for (const Case k : {Case{0, 24}, Case{5, 29}, Case{16, 40}, Case{17, 41}, Case{33, 57}}) {
        const QByteArray plain = bytesDe(k.plain);
        const QByteArray box = c.EncriptarStream(plain);
        ASSERT_EQ(box.size(), k.container) << k.plain;
        EXPECT_EQ(box.mid(24), expectedCiphertext(box, plain)) << k.plain;
        EXPECT_EQ(c.DesencriptarStream(box), plain) << k.plain;
    }
}

TEST(TCrypto, TwoEncipheringsDifferAndBothDecipher) {
    const TCrypto c(kFrase);
    const QByteArray plain("<ini><proxy><activo>no</activo></proxy></ini>");
    const QByteArray a = c.EncriptarStream(plain), b = c.EncriptarStream(plain);
    EXPECT_NE(a.left(24), b.left(24));
    EXPECT_NE(a.mid(24), b.mid(24));
    EXPECT_EQ(c.DesencriptarStream(a), plain);
    EXPECT_EQ(c.DesencriptarStream(b), plain);
    // Another passphrase gives other bytes of the same length, without any error.
    const QByteArray wrong = TCrypto(QStringLiteral("una altra")).DesencriptarStream(a);
    EXPECT_EQ(wrong.size(), plain.size());
    EXPECT_NE(wrong, plain);
}

TEST(TCrypto, LargeTextChainsAcrossSlices) {
    const TCrypto c(kFrase);
    const QByteArray plain = bytesDe(3 * 8192 + 11);
    const QByteArray box = c.EncriptarStream(plain);
    EXPECT_EQ(box.mid(24), expectedCiphertext(box, plain));
    EXPECT_EQ(c.DesencriptarStream(box), plain);
}

// The caller-buffer forms: the container and the text are those of the returning forms, whatever
// the buffer held before (longer, shorter, the input itself), and on threads of their own.
TEST(TCrypto, CallerBuffersHoldExactlyTheContainerAndTheTextOnAnyThread) {
    const TCrypto c(kFrase);
    QByteArray caja, texto;
    for (const int n : {100000, 17, 0, 4096, 33, 65536 + 5}) {
        const QByteArray plain = bytesDe(n);
        c.EncriptarStream(plain, caja);
        ASSERT_EQ(caja.size(), n + 24) << n;
        EXPECT_EQ(caja.mid(24), expectedCiphertext(caja, plain)) << n;
        c.DesencriptarStream(caja, texto);
        EXPECT_EQ(texto, plain) << n;
    }
    QByteArray mismo = bytesDe(40);
    const QByteArray original = mismo;
    c.EncriptarStream(mismo, mismo);
    EXPECT_EQ(c.DesencriptarStream(mismo), original);
    c.DesencriptarStream(mismo, mismo);
    EXPECT_EQ(mismo, original);
    EXPECT_THROW(c.DesencriptarStream(QByteArray(23, 'x'), texto), std::runtime_error);

    std::vector<QByteArray> resultados(4);
    std::vector<std::thread> hilos;
    for (int h = 0; h < 4; ++h)
        hilos.emplace_back([&, h] {
            QByteArray b, t;
            for (int i = 0; i < 50; ++i) {
                c.EncriptarStream(bytesDe(1000 + h * 37 + i), b);
                c.DesencriptarStream(b, t);
                if (t != bytesDe(1000 + h * 37 + i)) return;
            }
            resultados[size_t(h)] = t;
        });
    for (std::thread& t : hilos) t.join();
    for (int h = 0; h < 4; ++h) EXPECT_EQ(resultados[size_t(h)], bytesDe(1000 + h * 37 + 49)) << h;
}

TEST(TCrypto, ShortContainerRaises) {
    const TCrypto c(kFrase);
    EXPECT_THROW(c.DesencriptarStream(QByteArray(23, 'x')), std::runtime_error);
    EXPECT_EQ(c.DesencriptarStream(c.EncriptarStream({})), QByteArray());
}

TEST(TCrypto, DefaultPassphraseIsTheBuildSetting) {
    const QByteArray box = TCrypto().EncriptarStream("dades");
    EXPECT_EQ(TCrypto(plat::passphrase()).DesencriptarStream(box), QByteArray("dades"));
    EXPECT_EQ(plat::passphrase().size(), 50);
}

TEST(TCrypto, PaddedVariant) {
    const TCrypto c(kFrase);
    const QByteArray plain = bytesDe(16);
    EXPECT_EQ(TCrypto::Rellenar(plain), plain + QByteArray(16, char(16)));
    EXPECT_EQ(TCrypto::Rellenar("abc"), QByteArray("abc") + QByteArray(13, char(13)));
    const QByteArray box = c.EncriptarStreamRelleno(plain);
    ASSERT_EQ(box.size(), 24 + 32);
    EXPECT_EQ(c.DesencriptarStream(box), plain + QByteArray(16, char(16)));
    EXPECT_EQ(c.DesencriptarStreamRelleno(box), plain);
    // A last byte of 0 or above 16 is no pad: everything is kept.
    struct Case {
        QByteArray in, out;
    };
    for (const Case& k : {Case{QByteArray("abc\x00", 4), QByteArray("abc\x00", 4)}, Case{"abc\x11", "abc\x11"},
                          Case{"abc\x02", "ab"}, Case{"ab\x05", ""}, Case{"", ""}})
        EXPECT_EQ(TCrypto::QuitarRelleno(k.in), k.out);
    EXPECT_EQ(c.DesencriptarStreamRelleno("short"), QByteArray());  // failure: no result, no exception
}

TEST(TCrypto, FilesAreReplacedInPlace) {
    TempProgramFolder folder;
    const TCrypto c(kFrase);
    const QString f = folder.file(QStringLiteral("Sol·licituds/prova.tvk"));
    const QByteArray plain("<solicitud>contingut</solicitud>\r\n");
    folder.write(QStringLiteral("Sol·licituds/prova.tvk"), plain);
    EXPECT_TRUE(c.EncriptarFichero(f, f));
    const QByteArray box = folder.read(QStringLiteral("Sol·licituds/prova.tvk"));
    EXPECT_EQ(box.size(), plain.size() + 24);
    EXPECT_EQ(c.DesencriptarStream(box), plain);
    EXPECT_EQ(c.DesencriptarFicheroEnMemoria(f), plain);
    EXPECT_TRUE(c.DesencriptarFichero(f, f));
    EXPECT_EQ(folder.read(QStringLiteral("Sol·licituds/prova.tvk")), plain);

    // A missing source raises and leaves the destination as it was.
    const QString dest = folder.file(QStringLiteral("desti.bd"));
    folder.write(QStringLiteral("desti.bd"), "vell");
    EXPECT_THROW(c.EncriptarFichero(folder.file(QStringLiteral("no_hi_es")), dest), std::runtime_error);
    EXPECT_THROW(c.DesencriptarFichero(dest, dest), std::runtime_error);  // 4 bytes: too short
    EXPECT_EQ(folder.read(QStringLiteral("desti.bd")), QByteArray("vell"));
    EXPECT_EQ(c.DesencriptarFicheroEnMemoria(dest), std::nullopt);
    EXPECT_EQ(c.DesencriptarFicheroEnMemoria(folder.file(QStringLiteral("no_hi_es"))), std::nullopt);
}

// A long text goes through the digest in slices and through the conversion sixteen characters at a
// time: characters outside ASCII at every offset of a block, and a surrogate pair across the
// boundary of a slice, give the bytes of converting each character alone.
TEST(TCrypto, DigestOfALongTextMatchesTheCharacterByCharacterForm) {
    QString texto;
    const QStringList raros = {QStringLiteral("€"), QStringLiteral("ł"),  QStringLiteral("\u0081"), QStringLiteral("\u0090"),
                               QStringLiteral("ÿ"), QStringLiteral("中"), QStringLiteral("\uFFFD"), QStringLiteral("’")};
    for (int i = 0; texto.size() < 40000; ++i) {
        texto += QStringLiteral("Sol·licitud de R+D 12.345,67 ").left(i % 29);
        texto += raros.at(i % raros.size());
    }
    texto.replace(16383, 2, QStringLiteral("😀"));  // the pair's halves on both sides of 16384
    texto.replace(32766, 2, QStringLiteral("😀"));
    QByteArray esperado;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        esperado += plat::toCp1252(texto.mid(i, n));
        i += n - 1;
    }
    EXPECT_EQ(plat::toCp1252(texto), esperado);
    EXPECT_EQ(TCrypto::HashSHA256(texto), TCrypto::HashSHA256Bytes(esperado));
    // Given in pieces, cut anywhere (between a pair's halves too, and into empty pieces), the text
    // has the same digest.
    for (const std::vector<qsizetype>& cortes :
         std::vector<std::vector<qsizetype>>{{16384}, {1, 1, 16384, 16384, 32767}, {4095, 4096, 4097, 39999}}) {
        TCrypto::TResumenSHA256 resumen;
        qsizetype desde = 0;
        for (qsizetype c : cortes) {
            resumen.Anyadir(QStringView(texto).sliced(desde, c - desde));
            desde = c;
        }
        resumen.Anyadir(QStringView(texto).sliced(desde));
        EXPECT_EQ(resumen.Final(), TCrypto::HashSHA256Bytes(esperado));
    }
    // A pair's first half that ends the text stands alone.
    const QString mitad = QStringLiteral("a") + QChar(char16_t(0xD83D));
    TCrypto::TResumenSHA256 solo;
    solo.Anyadir(mitad);
    EXPECT_EQ(solo.Final(), TCrypto::HashSHA256(mitad));
    const QString ascii(70000, QLatin1Char('a'));
    EXPECT_EQ(TCrypto::HashSHA256(ascii), TCrypto::HashSHA256Bytes(ascii.toLatin1()));
}

// Random texts of characters of every kind (ASCII, Latin-1, the C1 controls, the code page's high
// characters, characters outside it, surrogate pairs and lone halves) in runs of random length, so
// that the odd ones fall at every offset of a vector block and on slice boundaries: the conversion
// in both vector widths and the digest agree with a plain per-character reading of the code page,
// built here from its decoding.
TEST(TCrypto, DigestAndConversionOfRandomTextsMatchThePlainTable) {
    std::map<char16_t, char> cp;
    for (int b = 0; b < 256; ++b) cp[plat::fromCp1252(QByteArray(1, char(b))).at(0).unicode()] = char(b);
    const auto llano = [&](const QString& t) {
        QByteArray r;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t c = t.at(i).unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < t.size() && QChar::isLowSurrogate(t.at(i + 1).unicode())) ++i;
            const auto it = cp.find(c);
            r += it == cp.end() ? '?' : it->second;
        }
        return r;
    };
    const std::vector<std::vector<char16_t>> clases = {
        {u'a', u'Z', u'0', u' ', u'\n', 0x7F, 0x00},
        {0xA0, 0xB7, 0xE0, 0xE7, 0xFE, 0xFF},
        {0x80, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x9F},
        {0x20AC, 0x201A, 0x0192, 0x2026, 0x0160, 0x0152, 0x2019, 0x201D, 0x2014, 0x2122, 0x0178, 0x017E},
        {0x0100, 0x0142, 0x4E2D, 0x7FFF, 0x8000, 0xFFFD, 0xFFFF, 0x20AD, 0x2000},
        {0xD83D, 0xDE00, 0xD800, 0xDFFF},
    };
    std::mt19937 azar(20180);
    std::vector<char> bytes;
    for (int ronda = 0; ronda < 300; ++ronda) {
        QString t;
        const int largo = ronda < 200 ? int(azar() % 200) : 5000 + int(azar() % 12000);
        while (t.size() < largo) {
            // Mostly long plain runs, as in real texts, with odd characters among them.
            const auto& clase = clases[azar() % 4 == 0 ? azar() % clases.size() : 0];
            for (unsigned k = azar() % 40; k > 0 && t.size() < largo; --k) t += QChar(clase[azar() % clase.size()]);
            if (azar() % 3 == 0) t += QStringLiteral("😀");
        }
        const QByteArray esperado = llano(t);
        bytes.assign(size_t(t.size()) + 1, '\0');
        const qsizetype n = plat::toCp1252Estrecho(t, bytes.data());
        ASSERT_EQ(QByteArray(bytes.data(), n), esperado) << "ronda " << ronda;
        ASSERT_EQ(plat::toCp1252(t), esperado) << "ronda " << ronda;
        ASSERT_EQ(TCrypto::HashSHA256(t), TCrypto::HashSHA256Bytes(esperado)) << "ronda " << ronda;
    }
}

TEST(TCrypto, Digests) {
    // SHA-256 is taken over the Windows-1252 bytes of the text.
    const QString cp = TCrypto::HashSHA256(QStringLiteral("Sol·licitud"));
    EXPECT_EQ(cp, QStringLiteral("C08446CE3D08516C171C0CCC7A3BF6D5AE6D82EFA38B36EB434D4B525AB1B3EF"));
    EXPECT_EQ(cp, TCrypto::HashSHA256Bytes(QByteArray("Sol\xB7licitud")));
    EXPECT_NE(cp, TCrypto::HashSHA256Bytes(QStringLiteral("Sol·licitud").toUtf8()));
    // Characters of the 0x80-0x9F range and outside the code page take the code page's form ('?').
    const QString mixed = QStringLiteral("€ 12,50 — “cometes” Ł 😀 ·fi");
    EXPECT_EQ(TCrypto::HashSHA256(mixed), TCrypto::HashSHA256Bytes(plat::toCp1252(mixed)));
    const QString manyHigh = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ łŁ€Ÿ’ ‚ƒ");
    EXPECT_EQ(TCrypto::HashSHA256(manyHigh), TCrypto::HashSHA256Bytes(plat::toCp1252(manyHigh)));
    EXPECT_EQ(TCrypto::HashSHA256(mixed), TCrypto::HashSHA256Bytes(QByteArray("\x80 12,50 \x97 \x93"
                                                                              "cometes\x94 ? ? \xB7"
                                                                              "fi")));
    EXPECT_EQ(TCrypto::HashSHA256(QString()),
              QStringLiteral("E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"));

    struct Case {
        QByteArray in;
        QString out;
    };
    for (const Case& k : {
             Case{"", QStringLiteral("D41D8CD98F00B204E9800998ECF8427E")},
             Case{"144", QStringLiteral("A09C8844BA8F0936C20BD791130D6B6")},  // 0A...: one zero dropped
             Case{"168", QStringLiteral("6F52E9102A8D3BE2FE5614F42BA989")},   // 00...: both dropped
         })
        EXPECT_EQ(TCrypto::HashMD5(k.in), k.out) << k.in.constData();
}
