/*
 * Fixes how texts become numbers, amounts, dates, durations and versions and how they are written
 * back, plus the helpers for splitting texts and listing files. Most tests run a table of inputs
 * through one function and name the failing row. Unreadable numbers and dates raise EConvertError,
 * told apart by the ids 1001 and 1002. Two tests change state of the whole process, the locale and
 * the program's clock, and must put it back before they end.
 */
#include "common/UUtilidades.h"
#include "platform/Clock.h"

#include <QDir>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Passes only if f throws EConvertError with exactly this id as its text; any other exception
// escapes and fails the calling test.
void expectConvertError(const std::function<void()>& f, const char* id) {
    try {
        f();
        ADD_FAILURE() << "no conversion error, expected " << id;
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), id);
    }
}

// Sets the process locale to one with a decimal comma (when the machine has one) for the test's
// lifetime, so that any hidden dependence on it shows.
class LocaleComa {
public:
    LocaleComa() {
        const char* previo = std::setlocale(LC_ALL, nullptr);
        // Copied because the next setlocale call may overwrite the string that the pointer refers
        // to.
        previo_ = previo ? previo : "C";
        // A failed setlocale leaves the locale unchanged, so on a machine with none of these the
        // tests still run, under the locale they found.
        for (const char* l : {"ca_ES.UTF-8", "es_ES.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_ALL, l)) break;
    }
    ~LocaleComa() { std::setlocale(LC_ALL, previo_.c_str()); }

private:
    std::string previo_;
};

}  // namespace

TEST(Conversiones, TextoANumero) {
    LocaleComa locale;
    struct Case {
        const char* text;
        double value;
    };
    // Dots are dropped as thousands marks and the comma is the decimal mark, so "1.5" reads as 15
    // and "1.234,56" as 1234.56. An empty text, or one of dots alone, is 0 and no error.
    const Case cases[] = {
        {"1.5", 15},
        {"1,5", 1.5},
        {"1.234,56", 1234.56},
        {"", 0},
        {"-2,25", -2.25},
        {"+3", 3},
        {",5", 0.5},
        {"5,", 5},
        {"1,5E3", 1500},
        {" 12 ", 12},
        {"0,1", 0.1},
        {"...", 0},
        {"1.234.567,891", 1234567.891},
    };
    for (const auto& c : cases) EXPECT_EQ(TextoANumero(QString::fromUtf8(c.text)), c.value) << c.text;
    // A lone sign or comma is an error, unlike the empty text. A blank is allowed around the
    // number but not inside it, "1E400" must not become infinity, and "inf", "nan" and "0x10",
    // which strtod would accept, are refused.
    for (const char* bad : {"1,2,3", "abc", "1a", "-", ",", "1E", "1 2", "50%", "1E400", "inf", "nan", "0x10"})
        expectConvertError([&] { TextoANumero(QString::fromUtf8(bad)); }, "1001");
}

TEST(Conversiones, FormatearImporteYNumeroATexto) {
    LocaleComa locale;
    struct Case {
        double value;
        const char* text;
    };
    // Halves go away from zero, judged on the decimal as written: 1.005 is stored slightly below
    // that value, yet must give 1,01, which rounding the exact binary value would miss. An amount
    // that rounds to zero loses its sign, so -0.004 gives "0,00".
    const Case importes[] = {
        {0, "0,00"},
        {1234.5, "1.234,50"},
        {-0.4, "-0,40"},
        {1234567.891, "1.234.567,89"},
        {0.125, "0,13"},
        {-0.125, "-0,13"},
        {1.005, "1,01"},
        {2.675, "2,68"},
        {0.1 + 0.2, "0,30"},
        {999.995, "1.000,00"},
        {-0.004, "0,00"},
        {100, "100,00"},
        {123456789012.34, "123.456.789.012,34"},
        {1e17, "100.000.000.000.000.000,00"},
        {9999999999.99, "9.999.999.999,99"},
    };
    for (const auto& c : importes) EXPECT_EQ(FormatearImporte(c.value), QString::fromUtf8(c.text)) << c.text;

    // At most 15 significant digits and no thousands marks, which hides the binary remainder of
    // 0.1 + 0.2. 123456789012345 has 15 digits and is written out; 1e15 needs 16 and takes an
    // exponent. Among small values, 0.00001 is still written out and 1.5e-6 is not.
    const Case numeros[] = {
        {2.5, "2,5"},
        {3, "3"},
        {0, "0"},
        {-1.25, "-1,25"},
        {0.92, "0,92"},
        {0.1 + 0.2, "0,3"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {0.00001, "0,00001"},
        {1.5e-6, "1,5E-6"},
        {1.0 / 3, "0,333333333333333"},
    };
    for (const auto& c : numeros) EXPECT_EQ(NumeroATexto(c.value), QString::fromUtf8(c.text)) << c.text;

    EXPECT_EQ(FormatearEntero(1234567), QStringLiteral("1.234.567"));
    EXPECT_EQ(FormatearEntero(-1000), QStringLiteral("-1.000"));
    EXPECT_EQ(FormatearEntero(999), QStringLiteral("999"));
}

TEST(Conversiones, TextosDeImporte) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Only an ending of exactly two zero decimals goes: "1,000" has three and stays, while "00"
    // alone leaves nothing.
    const Case decimales[] = {{"12,00", "12"}, {"12,50", "12,50"}, {"12", "12"}, {"00", ""}, {"1,000", "1,000"}};
    for (const auto& c : decimales) EXPECT_EQ(QuitarDecimalesCero(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(LimpiarImporte(QStringLiteral("1.234,00")), QStringLiteral("1234"));
    EXPECT_EQ(LimpiarImporte(QStringLiteral("1.234,50")), QStringLiteral("1234,50"));
    // What does not read as an amount is left for the user to correct, never read anew.
    EXPECT_EQ(LimpiarImporte(QStringLiteral("1.2345")), QStringLiteral("1.2345"));
    EXPECT_EQ(LimpiarImporte(QStringLiteral("12,345")), QStringLiteral("12,345"));
    // Unlike LimpiarImporte, this does not look at how the digits are grouped.
    EXPECT_EQ(QuitarPuntos(QStringLiteral("1.2.3")), QStringLiteral("123"));
    EXPECT_EQ(RellenarCeros(QStringLiteral("123"), 5), QStringLiteral("00123"));
    // The width is a minimum: a longer text is not cut, and an empty one is not filled with zeros.
    EXPECT_EQ(RellenarCeros(QStringLiteral("123456"), 5), QStringLiteral("123456"));
    EXPECT_EQ(RellenarCeros(QString(), 5), QString());
}

TEST(Conversiones, Fechas) {
    // The current date must be fixed, as "24/12" takes its year from it.
    plat::setNow(QDateTime(QDate(2018, 6, 5), QTime(10, 0)));
    struct Case {
        const char* text;
        QDate date;
    };
    // With the clock in 2018, two-digit years fall between 1968 and 2067: 67 gives 2067 and 68
    // gives 1968. A year of three digits is taken as it stands, so "201" is the year 201.
    const Case cases[] = {
        {"5-6-2018", QDate(2018, 6, 5)}, {"05/06/2018", QDate(2018, 6, 5)}, {"29/02/2016", QDate(2016, 2, 29)},
        {"1/2/18", QDate(2018, 2, 1)},   {"1/2/67", QDate(2067, 2, 1)},     {"1/2/68", QDate(1968, 2, 1)},
        {"1/2/80", QDate(1980, 2, 1)},   {"24/12", QDate(2018, 12, 24)},    {" 1 / 2 / 2018 ", QDate(2018, 2, 1)},
        {"1/1/201", QDate(201, 1, 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(TextoAFecha(QString::fromUtf8(c.text)), c.date) << c.text;
    // Besides malformed texts, these include well-formed dates that the calendar lacks, such as 31
    // February, month 13 and day 0.
    for (const char* bad : {"31/02/2018", "", "1/2/3/4", "aa/bb/cccc", "1//2018", "01/13/2018", "1/1/20188", "0/1/2018", "5"})
        expectConvertError([&] { TextoAFecha(QString::fromUtf8(bad)); }, "1002");
    EXPECT_EQ(FechaATexto(QDate(2018, 6, 5)), QStringLiteral("05/06/2018"));
    EXPECT_EQ(FechaATexto(QDate(201, 1, 1)), QStringLiteral("01/01/0201"));
    // The clock outlives this test, so the fixed date must not stay for the ones that follow.
    plat::setNow(QDateTime());
}

TEST(Conversiones, DuracionEnAnyos) {
    struct Case {
        const char* fin;
        const char* inicio;
        const char* anyos;
    };
    // The results fit whole months, with 15 or more days left over counting as one more, divided
    // by 12 to two decimals. From 01/01/2018 to 30/06/2020 is 29 months and 29 days, so 30 / 12 =
    // 2,5; to 15/01/2018 is 14 days, so 0, and one day later 1 / 12 = 0,08. An empty or impossible
    // date gives "-1", and so does a start in 1899.
    const Case cases[] = {
        {"30/06/2020", "01/01/2018", "2,5"},
        {"01/07/2020", "01/01/2018", "2,5"},
        {"01/01/2019", "20/01/2018", "0,92"},
        {"01/01/2019", "01/01/2018", "1"},
        {"", "01/01/2018", "-1"},
        {"01/01/2018", "", "-1"},
        {"31/02/2018", "01/01/2018", "-1"},
        {"01/01/2018", "31/12/1899", "-1"},
        {"15/01/2018", "01/01/2018", "0"},
        {"16/01/2018", "01/01/2018", "0,08"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DuracionEnAnyos(QString::fromUtf8(c.fin), QString::fromUtf8(c.inicio)), QString::fromUtf8(c.anyos))
            << c.fin << " - " << c.inicio;
}

TEST(Conversiones, Textos) {
    EXPECT_EQ(QuitarSeparadores(QStringLiteral(" 12.345,678-Z/:;\\_ ")), QStringLiteral("12345678Z"));
    // The replacement contains the character sought, so inserted text must not be searched again.
    EXPECT_EQ(ReemplazarCaracter(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("--")),
              QStringLiteral("a--b--c"));
    // A search text of more than one character changes nothing.
    EXPECT_EQ(ReemplazarCaracter(QStringLiteral("a-b"), QStringLiteral("-b"), QStringLiteral("x")), QStringLiteral("a-b"));
    EXPECT_EQ(EscaparXML(QStringLiteral("a&b")), QStringLiteral("a&amp;b"));
    // An '&' is escaped even where it begins an entity, so a text must be escaped just once.
    EXPECT_EQ(EscaparXML(QStringLiteral("&amp;")), QStringLiteral("&amp;amp;"));
    EXPECT_EQ(EscaparXML(QStringLiteral("<\"'>")), QStringLiteral("&lt;&quot;&apos;&gt;"));
    EXPECT_EQ(LimpiarNombreFichero(QStringLiteral("a\\b/c:d*e?f\"g<h>i|j")), QStringLiteral("abcdefghij"));
    // Blank parts are left out and the others trimmed, so no double or outer spaces remain.
    EXPECT_EQ(NombreCompleto(QStringLiteral("Joan"), QString(), QStringLiteral("Garcia")), QStringLiteral("Joan Garcia"));
    EXPECT_EQ(NombreCompleto(QStringLiteral("  "), QStringLiteral(" Puig "), QStringLiteral("Vila")),
              QStringLiteral("Puig Vila"));

    // Filled beforehand so that a field the split fails to clear would show its old value.
    QString a = QStringLiteral("x"), b = QStringLiteral("y"), c = QStringLiteral("z");
    SepararTresCampos(a, b, c, QStringLiteral("08001\tBarcelona\tBarcelonès"));
    EXPECT_EQ(QStringList({a, b, c}), QStringList({"08001", "Barcelona", "Barcelonès"}));
    // With too few tabs the last part goes to the last field and the missing ones become empty.
    SepararTresCampos(a, b, c, QStringLiteral("08001\tBarcelona"));
    EXPECT_EQ(QStringList({a, b, c}), QStringList({"08001", "", "Barcelona"}));
    SepararTresCampos(a, b, c, QStringLiteral("sense tab"));
    EXPECT_EQ(QStringList({a, b, c}), QStringList({"", "", "sense tab"}));
    // Only the first tab splits; later ones stay in the second field.
    SepararDosCampos(a, b, QStringLiteral("A\tB\tC"));
    EXPECT_EQ(QStringList({a, b}), QStringList({"A", "B\tC"}));
    SepararDosCampos(a, b, QStringLiteral("AB"));
    EXPECT_EQ(QStringList({a, b}), QStringList({"", "AB"}));
}

TEST(Conversiones, Versiones) {
    // Missing parts count as 0 and a part that is no number becomes 0, but a fifth part makes the
    // whole version unreadable.
    EXPECT_EQ(DividirVersion(QStringLiteral("1.4.2")), QStringList({"1", "4", "2", "0"}));
    EXPECT_EQ(DividirVersion(QStringLiteral("07.x.3.4")), QStringList({"7", "0", "3", "4"}));
    EXPECT_FALSE(DividirVersion(QStringLiteral("1.2.3.4.5")).has_value());
    struct Case {
        const char* a;
        const char* b;
        int r;
    };
    // Parts compare as numbers, so 1.10 is above 1.9. A version that cannot be divided also gives
    // 0, so 0 does not prove that the two are equal.
    const Case cases[] = {{"1.10", "1.9", 1},      {"1.9", "1.10", -1},     {"1.4", "1.4.0.0", 0},
                          {"1.2.3.4.5", "1.0", 0}, {"2.0", "1.2.3.4.5", 0}, {"1.0.0.2", "1.0.0.1", 1}};
    for (const auto& c : cases) EXPECT_EQ(CompararVersiones(c.a, c.b), c.r) << c.a << " vs " << c.b;
}

TEST(Conversiones, ListarFicherosYQuitarRutas) {
    QTemporaryDir dir;
    // Created out of order, with one hidden file and one extension in capitals, to show sorting
    // and matching in any letter case.
    for (const char* n : {"b.TXT", "a.txt", ".oculto.txt", "c.bd"}) {
        QFile f(dir.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The name matches the pattern, but a folder must not be listed.
    QDir(dir.path()).mkdir(QStringLiteral("carpeta.txt"));
    // Results are added after what the list already holds.
    QStringList lista = {QStringLiteral("previ")};
    ListarFicheros(dir.path(), QStringLiteral("*.txt"), lista, true);
    const QString base = dir.path() + '/';
    EXPECT_EQ(lista, QStringList({"previ", base + ".oculto.txt", base + "a.txt", base + "b.TXT"}));
    QStringList tots;
    ListarFicheros(base, QStringLiteral("*.*"), tots, false);
    // The four files without the folder; here the path ends in a slash, which is accepted too.
    EXPECT_EQ(tots.size(), 4);
    // An entry without a path, such as "previ", stays as it is.
    QuitarRutas(lista);
    EXPECT_EQ(lista, QStringList({"previ", ".oculto.txt", "a.txt", "b.TXT"}));
}
