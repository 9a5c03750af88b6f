/*
 * Checks the Base64 encoders and the lenient decoder against fixed tables and Qt's own toBase64,
 * then the zlib layer that builds on them. Data there goes from text or file to a zlib stream, to
 * Base64, and back through DescomprimirBase64, so a fault in the lower layer also shows in the
 * later tests. Failures are compared by the text of a std::runtime_error, which makes the wording
 * part of what is fixed. The tests share no state; those that need a file make a temporary folder
 * of their own.
 */
#include "TestSupport.h"
#include "common/DIMime.h"
#include "common/UUtilB64.h"

#include <gtest/gtest.h>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>

using namespace testing_support;

TEST(DIMime, EncodersInBothAlphabets) {
    struct Case {
        QByteArray in, standard, alternative;
    };
    const Case cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg.."},
        {"fo", "Zm8=", "Zm8."},
        {"foo", "Zm9v", "Zm9v"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
        {"???", "Pz8/", "Pz8*"},
        {"??", "Pz8=", "Pz8."},
        {"~~~", "fn5+", "fn5-"},
        {"a", "YQ==", "YQ.."},
        {QByteArray("\x00\xFF\xFE", 3), "AP/+", "AP*-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MimeEncodeString(c.in), c.standard) << c.in.constData();
        EXPECT_EQ(MimeEncodeStringAlternativo(c.in), c.alternative) << c.in.constData();
        EXPECT_EQ(MimeDecodeString(c.standard), c.in) << c.standard.constData();
    }
    // Agrees with RFC 4648 over every byte value and every tail length.
    QByteArray all;
    for (int i = 0; i < 256; ++i) all += char(i);
    // Divided by three these lengths leave 2, 0 and 1, so the tail is padded with one '=', none
    // and two.
    for (int n : {254, 255, 256}) {
        EXPECT_EQ(MimeEncodeString(all.left(n)), all.left(n).toBase64());
        EXPECT_EQ(MimeDecodeString(all.left(n).toBase64()), all.left(n));
    }
}

TEST(DIMime, LenientDecoder) {
    struct Case {
        QByteArray text, bytes;
    };
    // Characters outside the alphabet are skipped, '=' included wherever it stands: "=Y=Q=" is
    // read as "YQ", 12 bits, whose first eight give 'a' and whose last four are dropped.
    const Case cases[] = {
        {"YW Jj", "abc"},
        {"YWJj\r\n", "abc"},
        {"YWJj", "abc"},
        {"YWI", "ab"},
        {"YQ", "a"},
        {"Y", ""},
        {"YWJjZ", "abc"},  // a final group of one character gives nothing
        {"Pz8*", "??"},    // '*' is no standard character: skipped
        {"=Y=Q=", "a"},
        {"", ""},
        {"Zm9v\nYmFy", "foobar"},
    };
    for (const Case& c : cases) EXPECT_EQ(MimeDecodeString(c.text), c.bytes) << c.text.constData();
}

TEST(UUtilB64, StreamsAndTexts) {
    QByteArray s("contingut antic");
    // The new text replaces a longer one, so a conversion that appended or left the old tail would
    // show.
    TextoAStream(s, "nou");
    EXPECT_EQ(StreamATexto(s), QByteArray("nou"));
    Base64AStream("YWJj", s);
    EXPECT_EQ(s, QByteArray("abc"));
    EXPECT_EQ(StreamABase64("???"), QByteArray("Pz8/"));
    EXPECT_EQ(StreamABase64Alternativo("???"), QByteArray("Pz8*"));
    EXPECT_EQ(TextoABase64("a"), QByteArray("YQ=="));
}

TEST(UUtilB64, CompressionRoundTrips) {
    TempProgramFolder folder;
    QByteArray big;
    // 10007 is prime, so the 4000 numbers are all different and offer no long repeats; with only
    // digits and ';' in use, they still shrink to less than half.
    for (int i = 0; i < 4000; ++i) big += QByteArray::number(i * 7919 % 10007) + ';';
    // The bytes B7 and 80 are not valid UTF-8 here: a passage through QString on the way would
    // change them.
    for (const QByteArray& t : {QByteArray(), QByteArray("<solicitud/>"), QByteArray("Sol\xB7licitud \x80"), big}) {
        const QByteArray z = ComprimirTexto(t);
        // Stops the test on a shorter result, since the next lines index the first two bytes.
        ASSERT_GE(z.size(), 2);
        // 78 9C is the zlib header for a 32 KiB window and the default level; another level or a
        // raw deflate stream would fail here.
        EXPECT_EQ(quint8(z[0]), 0x78);
        EXPECT_EQ(quint8(z[1]), 0x9C);
        EXPECT_EQ(ComprimirTextoBase64(t), MimeEncodeString(z));
        EXPECT_EQ(ComprimirStreamBase64(t), MimeEncodeString(z));
        EXPECT_EQ(DescomprimirBase64(ComprimirTextoBase64(t)), t);
    }
    EXPECT_LT(ComprimirTexto(big).size(), big.size() / 2);
    folder.write(QStringLiteral("adjunt.pdf"), big);
    EXPECT_EQ(DescomprimirBase64(ComprimirFicheroBase64(folder.file(QStringLiteral("adjunt.pdf")))), big);
    EXPECT_THROW(ComprimirFicheroBase64(folder.file(QStringLiteral("no_hi_es.pdf"))), std::runtime_error);
}

// The compression on a worker gives what the compression in place gives, its error too.
TEST(UUtilB64, FileCompressedOnAWorkerGivesTheSameBytesAndError) {
    TempProgramFolder folder;
    QByteArray big;
    for (int i = 0; i < 20000; ++i) big += QByteArray::number(i * 7919 % 10007) + ';';
    folder.write(QStringLiteral("adjunt.pdf"), big);
    const QString fichero = folder.file(QStringLiteral("adjunt.pdf"));
    std::future<QByteArray> enCurso = ComprimirFicheroBase64EnCurso(fichero);
    EXPECT_EQ(enCurso.get(), ComprimirFicheroBase64(fichero));
    const QString falta = folder.file(QStringLiteral("no_hi_es.pdf"));
    // Gives the message as a value so that both ways can be compared. Other exception types pass
    // through and fail the test.
    const auto error = [](const std::function<QByteArray()>& f) {
        try {
            f();
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("(no error)");
    };
    const std::string esperado = error([&] { return ComprimirFicheroBase64(falta); });
    // Needed besides the comparison below: if neither call threw, both would give "(no error)" and
    // be equal. rfind from position 0 can match only at the start.
    EXPECT_EQ(esperado.rfind("No es pot obrir el fitxer ", 0), 0u);
    EXPECT_EQ(error([&] { return ComprimirFicheroBase64EnCurso(falta).get(); }), esperado);
    // One never asked for is waited for, not left running.
    { const std::future<QByteArray> olvidado = ComprimirFicheroBase64EnCurso(fichero); }
}

TEST(UUtilB64, DamagedStreamsRaiseTheZlibError) {
    const QByteArray good = ComprimirTexto("un text prou llarg per comprimir, un text prou llarg per comprimir");
    QByteArray flipped = good;
    flipped[good.size() - 1] = char(flipped[good.size() - 1] ^ 0x55);  // Adler-32 no longer matches
    // Each input fails at another point: a wrong header, a stream that ends early, a wrong
    // checksum, and no bytes at all.
    const QByteArray cases[] = {
        TextoABase64("no es cap flux zlib"),
        MimeEncodeString(good.left(good.size() / 2)),  // cut short
        MimeEncodeString(flipped),
        QByteArray(),
    };
    for (const QByteArray& c : cases) {
        try {
            DescomprimirBase64(c);
            ADD_FAILURE() << "no error for " << c.constData();
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("Error al descomprimir cadena ZLIB:", 0), 0u) << what;
            // Something must follow the fixed prefix, so that the reason is not lost.
            EXPECT_GT(what.size(), std::string("Error al descomprimir cadena ZLIB:").size()) << what;
        }
    }
}

// A small text that inflates past the limit is a damaged input, reported as such; the default
// limit (256 MiB) is far above any document of the program.
TEST(UUtilB64, OutputBeyondTheLimitIsADamagedInput) {
    const QByteArray mucho(1 << 20, 'a');
    const QByteArray z = ComprimirTextoBase64(mucho);
    EXPECT_LT(z.size(), 4096);
    // The limit is inclusive: 1048576 bytes pass a limit of 1048576, and one less is refused below
    // with that limit in the message.
    EXPECT_EQ(DescomprimirBase64(z, mucho.size()), mucho);
    try {
        DescomprimirBase64(z, mucho.size() - 1);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error al descomprimir cadena ZLIB:les dades descomprimides superen el límit de 1048575 bytes");
    }
}
