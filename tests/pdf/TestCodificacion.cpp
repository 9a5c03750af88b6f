// The text routines of the library: PDF strings, names and numbers as they are written and read.
#include "pdf/UUtilPDF.h"

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Raw bytes on both sides. The literals end at their first zero byte, so no case can contain one.
struct Caso {
    QByteArray entrada;
    QByteArray salida;
};

}  // namespace

TEST(CodificacionPDF, CadenasLiteralesConEscapesYPDFDocEncoding) {
    // The input is Windows-1252 and the output PDFDocEncoding. The two differ mostly in 80 to 9F;
    // the euro moves from 80 to A0, which is why a no-break space (A0) has to become a plain one.
    const Caso casos[] = {
        {"a(b)c\\", "(a\\(b\\)c\\\\)"},
        {"\r\n", "(\\r)"},
        {"\t\b\f", "(\\t\\b\\f)"},
        {"", "()"},
        {"\x80", "(\xA0)"},  // euro
        {"\xA0", "( )"},     // no-break space
        {"\x95\x86\x87\x85\x97\x96\x83", "(\x80\x81\x82\x83\x84\x85\x86)"},
        {"\x8B\x9B\x89\x84\x93\x94\x91\x92\x82\x99", "(\x88\x89\x8B\x8C\x8D\x8E\x8F\x90\x91\x92)"},
        {"\x9A\x88\x98", "(\x9D\x1A\x1F)"},
        // S, Z with caron, OE and Y with diaeresis have codes of their own in PDFDocEncoding.
        {"\x8A\x8C\x8E\x9F", "(\x97\x96\x99\x98)"},
        {"\x9C\x9E\xFF", "(\x9C\x9E\xFF)"},  // oe, z caron, y diaeresis: the same code in both
        {"Sol\xB7licitud \xE0\xE9", "(Sol\xB7licitud \xE0\xE9)"},
    };
    // A failure prints the input in hexadecimal, since many of these bytes are not readable text.
    for (const Caso& c : casos) EXPECT_EQ(codificarCadenaPDF(c.entrada), c.salida) << c.entrada.toHex().constData();
}

TEST(CodificacionPDF, DecodificarCadenas) {
    // \r decodes to CR LF, the reverse of what encoding does. Octal 777 is 511, and 511 - 256 =
    // 255, FF. A backslash before a line end joins the lines, and text lacking the closing
    // parenthesis comes back as it was.
    const Caso casos[] = {
        {"(\\r)", "\r\n"},
        {"(\\101\\60)", "A0"},
        {"(\\0053)",
         "\x05"
         "3"},                // at most three octal digits
        {"(\\777)", "\xFF"},  // modulo 256
        {"(a\\\r\nb)", "ab"},
        {"(a\\\nb\\\rc)", "abc"},
        {"(\\(\\)\\\\\\n\\t\\b\\f)", "()\\\t\b\f"},
        {"<48656C6C6F>", "<48656C6C6F>"},  // a hexadecimal string comes back unchanged
        {"(abc", "(abc"},
    };
    for (const Caso& c : casos) EXPECT_EQ(decodificarCadenaPDF(c.entrada), c.salida) << c.entrada.constData();
    // In the second string the last parenthesis is taken as the closing one, which leaves a
    // backslash with nothing to escape. The message quotes the content without its two delimiters.
    for (const QByteArray& malo : {QByteArray("(\\q)"), QByteArray("(ab\\)")}) {
        try {
            decodificarCadenaPDF(malo);
            ADD_FAILURE() << malo.constData();
        } catch (const EPDF& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Error decodificando cadena PDF. Codigo de cadena PDF no reconocido: ") +
                          QString::fromLatin1(malo.mid(1, malo.size() - 2)));
        }
    }
}

TEST(CodificacionPDF, CadenaCodificadaYDecodificadaDevuelveElTexto) {
    // The line break must be CR LF for the round trip to hold, because that pair is what \r
    // decodes to.
    const QByteArray texto = "L\xEDnea 1 (a) \\ x\r\nL\xEDnea 2\t\xE7";
    EXPECT_EQ(decodificarCadenaPDF(codificarCadenaPDF(texto)), texto);
}

TEST(CodificacionPDF, Nombres) {
    // Everything but letters is escaped in these cases, even the hyphen, as # and two uppercase
    // hexadecimal digits.
    const Caso casos[] = {{"Yes", "Yes"}, {"S\xED", "S#ED"}, {"a b", "a#20b"}, {"\t", "#09"}, {"a-b\n", "a#2Db#0A"}, {"", ""}};
    for (const Caso& c : casos) EXPECT_EQ(codificarNombrePDF(c.entrada), c.salida);
}

TEST(CodificacionPDF, NumerosEnDecimalSinExponente) {
    struct CasoNumero {
        double valor;
        const char* texto;
    };
    // Two limits apply: 15 significant digits, so 9007199254740991 ends in 990, and ten decimals,
    // so 1/3 stops after ten threes. What rounds to zero loses its sign, infinity is clamped like
    // any huge value, and NaN gives 0.
    const CasoNumero casos[] = {
        {612, "612"},
        {0.5, "0.5"},
        {-3.25, "-3.25"},
        {0.1, "0.1"},
        {0, "0"},
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        {-2147483648.0, "-2147483648"},
        {9007199254740991.0, "9007199254740990"},
        {1.0 / 3.0, "0.3333333333"},
        {0.00001, "0.00001"},
        {1e-20, "0"},
        {-1e-12, "0"},
        {123456.7890123456, "123456.789012346"},  // 15 significant digits
        {2.0 / 3.0, "0.6666666667"},
        {12345678901234567890.0, "12345678901234600000"},
        {1e300, "340300000000000000000000000000000000000"},  // clamped to what readers accept
        {-std::numeric_limits<double>::infinity(), "-340300000000000000000000000000000000000"},
        {std::nan(""), "0"},
    };
    for (const CasoNumero& c : casos) EXPECT_EQ(numeroPDF(c.valor), QByteArray(c.texto)) << c.valor;
}

TEST(CodificacionPDF, NumerosConPuntoConCualquierConfiguracionRegional) {
    // A Catalan locale of our own (decimal comma), compiled into a temporary folder.
    QTemporaryDir dir;
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("ca_ES"), QStringLiteral("-f"),
                                                  QStringLiteral("UTF-8"), dir.filePath(QStringLiteral("ca_ES.UTF-8"))});
    // The locale is built by an external program; where that is missing or fails the test is
    // skipped, not failed.
    if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0) GTEST_SKIP() << "localedef no pot compilar ca_ES";
    const QByteArray antesPath = qgetenv("LOCPATH");
    // The C library looks for locales in LOCPATH, so it must be set before the call to setlocale
    // below.
    qputenv("LOCPATH", dir.path().toLocal8Bit());
    // Copied into a string because a later setlocale may overwrite the buffer returned here.
    const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "ca_ES.UTF-8"));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%g", 0.5);
    EXPECT_STREQ(buf, "0,5");  // the locale is in force
    EXPECT_EQ(numeroPDF(0.5), "0.5");
    EXPECT_EQ(numeroPDF(-1234.25), "-1234.25");
    std::setlocale(LC_NUMERIC, antes.c_str());
    // The locale and variable belong to the whole process. A null value means the variable was
    // unset, which differs from set but empty.
    if (antesPath.isNull()) qunsetenv("LOCPATH");
    else qputenv("LOCPATH", antesPath);
}

TEST(CodificacionPDF, RellenarCerosYBits) {
    EXPECT_EQ(rellenarCeros("17", 10), "0000000017");
    EXPECT_EQ(rellenarCeros("", 2), "00");
    try {
        // A text wider than the field is refused, never cut: a shortened offset would point
        // elsewhere.
        rellenarCeros("12345", 4);
        ADD_FAILURE();
    } catch (const EPDF& e) {
        EXPECT_STREQ(e.what(), "La cadena es mas ancha de lo permitido.");
    }
    // Bits are counted from one, as in the PDF specification: 4096 is 2^12, so bit 13. Bit 32 is
    // the highest and needs the unsigned literal.
    EXPECT_TRUE(bitActivo(4096, 13));
    EXPECT_FALSE(bitActivo(4096, 12));
    EXPECT_TRUE(bitActivo(0x80000000u, 32));
    EXPECT_EQ(cambiarBit(0, 18, true), 131072u);
    EXPECT_EQ(cambiarBit((1u << 17) | (1u << 21), 22, false), 1u << 17);
}

TEST(CodificacionPDF, Windows1252) {
    const QString texto = QStringLiteral("Sol·licitud €, Š, “cometes” i ñ");
    // The literal is split after \x93 because the c and e of the next word are hexadecimal digits
    // and would be taken into the escape.
    const QByteArray b = pdf::aWindows1252(texto);
    EXPECT_EQ(b, QByteArray("Sol\xB7licitud \x80, \x8A, \x93"
                            "cometes\x94 i \xF1"));
    EXPECT_EQ(pdf::desdeWindows1252(b), texto);
    // A character outside the code page becomes a question mark, so the conversion cannot be
    // undone for such text.
    EXPECT_EQ(pdf::aWindows1252(QStringLiteral("漢")), "?");
}
