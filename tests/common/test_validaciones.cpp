#include "common/UValidaciones.h"

#include "CasosImporte.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// One row: input, expected validity, expected CodError, expected rewritten value (nullptr: unchanged).
struct Case {
    const char* in;
    bool ok;
    const char* cod;
    const char* out = nullptr;
};

using InOut = std::function<bool(QString&, QString&)>;

void run(const char* name, const InOut& v, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        QString valor = QString::fromUtf8(c.in);
        QString cod = QStringLiteral("stale");
        const bool ok = v(valor, cod);
        EXPECT_EQ(ok, c.ok) << name << "(" << c.in << ")";
        EXPECT_EQ(cod, QString::fromUtf8(c.cod)) << name << "(" << c.in << ")";
        EXPECT_EQ(valor, QString::fromUtf8(c.out ? c.out : c.in)) << name << "(" << c.in << ")";
    }
}

InOut ro(bool (*f)(const QString&, QString&)) {
    return [f](QString& v, QString& c) { return f(v, c); };
}

}  // namespace

TEST(Validaciones, DigitosYEnteros) {
    run("vEntero", ro(vEntero),
        {{"123", true, ""},
         {"-5", true, ""},
         {"", true, ""},
         {"2147483647", true, ""},
         {"2147483648", false, "2002"},
         {"12a", false, "2002"},
         {"1,5", false, "2002"},
         {" 1", false, "2002"}});
    run("vTelefono", ro(vTelefono),
        {{"934567890", true, ""},
         {"", true, ""},
         {"93456789", false, "2003"},
         {"93 456789", false, "2003"},
         {"9345678901", false, "2003"}});
    run("vFax", ro(vFax), {{"934567890", true, ""}, {"93456789a", false, "2016"}});
    run("vCodigoPostal", ro(vCodigoPostal),
        {{"08080", true, ""}, {"", true, ""}, {"8080", false, "2010"}, {"0808a", false, "2010"}});
    run("vDia", ro(vDia),
        {{"1", true, ""}, {"31", true, ""}, {"0", false, "2020"}, {"32", false, "2020"}, {"x", false, "2020"}});
}

TEST(Validaciones, NIF) {
    run("vNIF", vNIF,
        {
            {"12345678z", true, "", "12345678Z"},
            {"12345678-Z", true, "", "12345678Z"},
            {"12345678A", false, "2005"},
            {"x1234567l", true, "", "X1234567L"},
            {"Y1234567X", true, "", "Y1234567X"},
            {"z 1234567-r", true, "", "Z1234567R"},
            {"---", true, "", ""},
            // Exactly nine characters for a foreigner's number: no extra digit before the letter.
            {"X12345678L", false, "2005"},
            {"X123456L", false, "2005"},
            {"K1234567L", true, ""},
            {"K1234567A", false, "2005"},
            {"B12345674", false, "2005"},
            {"Z", false, "2005"},
            {"9", false, "2005"},
            {"1234567890123Z", false, "2005"},
        });
}

TEST(Validaciones, NIFCIF) {
    run("vNIFCIF", vNIFCIF,
        {
            {"B12345674", true, ""},
            {"b-1234567-d", true, "", "B1234567D"},
            {"B1234567I", false, "2006"},
            {"B12345670", false, "2006"},
            {"N1234567D", true, ""},
            {"N1234567X", false, "2006"},
            {"N12345674", true, ""},  // no digit check for N
            {"T1234567X", true, ""},
            {"P12345678", true, ""},
            {"B123456740", false, "2006"},
            {"B1234A674", false, "2006"},
            {"12345678Z", true, ""},
            {"12345678A", false, "2006"},
            {"X12345678L", false, "2006"},
            {"K1234567A", false, "2006"},
            {"", true, ""},
            {"T1234567!", false, "2006"},
        });
}

TEST(Validaciones, Mail) {
    run("vMail", ro(vMail),
        {
            {"a@b.c", true, ""},
            {"", true, ""},
            {"abc", false, "2009"},
            {"@b.c", false, "2009"},
            {"a@.c", false, "2009"},
            {"a@b.", false, "2009"},
            {"a@bc", false, "2009"},
            {"a@b.c@d.e", false, "No pot haver més d'un mail al camp mail"},
            {"a@b@c.d", false, "No pot haver més d'un mail al camp mail"},
        });
}

TEST(Validaciones, PorcentajeEImporte) {
    run("vPorcentaje", ro(vPorcentaje),
        {{"100", true, ""},
         {"0", true, ""},
         {"54,61", true, ""},
         {"100,01", false, "2011"},
         {"1,,2", false, "2011"},
         {"50%", false, "2011"},
         {"1.5", false, "2011"},
         {"-1", false, "2011"}});
    // Every amount check reads the amount rule; a refused text stays as typed.
    for (auto v : {vImporte, vImporteDecimales}) {
        run("vImporte", v, {{"", true, ""}});
        for (const casos_importe::TCaso& c : casos_importe::kCasos) {
            QString valor = QString::fromUtf8(c.Tecleado), cod = QStringLiteral("stale");
            EXPECT_EQ(v(valor, cod), c.Queda != nullptr) << c.Tecleado;
            EXPECT_EQ(cod, c.Queda ? QString() : QStringLiteral("2024")) << c.Tecleado;
            EXPECT_EQ(valor, QString::fromUtf8(c.Queda ? c.Queda : c.Tecleado)) << c.Tecleado;
        }
    }
    // A computed amount may be negative; what is no amount has no value.
    EXPECT_EQ(ValorImporte(QStringLiteral("-1.234,50")), -1234.5);
    EXPECT_EQ(ValorImporte(QStringLiteral("12.50")), 12.5);
    EXPECT_EQ(ValorImporte(QStringLiteral("12,345")), std::nullopt);
    EXPECT_EQ(ValorImporte(QString()), std::nullopt);
    // The value of every case is the value of the text the field keeps for it (a field refuses a
    // negative amount, which a computed one may be).
    for (const casos_importe::TCaso& c : casos_importe::kCasos) {
        if (c.Queda) {
            EXPECT_EQ(ValorImporte(QString::fromUtf8(c.Queda)), TextoANumero(QString::fromUtf8(c.Queda))) << c.Queda;
        }
        if (c.Tecleado[0] == '-') continue;
        const std::optional<double> v = ValorImporte(QString::fromUtf8(c.Tecleado));
        EXPECT_EQ(v, c.Queda ? std::optional<double>(TextoANumero(QString::fromUtf8(c.Queda))) : std::nullopt) << c.Tecleado;
    }
    // Digits past what a number holds read as no amount, and the totals take them as nothing.
    EXPECT_EQ(ValorImporte(QString(400, u'9')), std::nullopt);
    for (const char* t : {"-0,50", "123.456.789.012,34", "99999999999999,99", "0001,00", "9.999.999.999.999.999,99"})
        EXPECT_EQ(ValorImporte(QString::fromLatin1(t)), TextoANumero(QString::fromLatin1(t))) << t;
    EXPECT_EQ(ImporteOCero(QString(400, u'9') + QStringLiteral(",50")), 0);
    struct Max {
        const char* in;
        int len;
        bool ok;
        const char* out;
        const char* msg;
    };
    const Max maxs[] = {
        {"999,99", 6, true, "999,99", ""},
        {"1000", 6, false, "", "El valor introduït ha de ser menor o igual que 999,99."},
        {"9999999999,99", 13, true, "9999999999,99", ""},
        {"1", 3, false, "", "El valor introduït ha de ser menor o igual que 0,99."},
        {"12345", 0, true, "12345", ""},
        {"1,2,3", 6, false, "", "Error en la comprobación vLongitudMaxima"},
        {"", 6, true, "", ""},
    };
    for (const auto& m : maxs) {
        QString valor = QString::fromUtf8(m.in), msg = QStringLiteral("stale");
        EXPECT_EQ(vLongitudMaxima(valor, m.len, msg), m.ok) << m.in;
        EXPECT_EQ(valor, QString::fromUtf8(m.out)) << m.in;
        EXPECT_EQ(msg, QString::fromUtf8(m.msg)) << m.in;
    }
    QString valor = QStringLiteral("10000000000000"), msg;
    EXPECT_FALSE(vLongitudMaxima(valor, 13, msg));
    EXPECT_EQ(msg, QStringLiteral("El valor introduït ha de ser menor o igual que 9.999.999.999,99."));
}

// What the check reads is what is sent: an amount either reads, with a value and the fields' form,
// or is refused by every road.
TEST(Validaciones, ImporteLeidoEsElEnviado) {
    // A number holds about 308 digits: more read as no amount, also for the field's own check.
    EXPECT_TRUE(LeerImporte(QString(308, u'9')).has_value());
    for (const QString& largo : {QString(309, u'9'), QString(400, u'9'), QString(400, u'9') + QStringLiteral(",50"),
                                 QStringLiteral("1") + QString(400, u'0') + QStringLiteral(",00")}) {
        EXPECT_EQ(LeerImporte(largo), std::nullopt) << largo.size();
        EXPECT_EQ(ValorImporte(largo), std::nullopt) << largo.size();
        EXPECT_EQ(TextoImporte(largo), largo) << largo.size();
        QString valor = largo, cod;
        EXPECT_FALSE(vImporte(valor, cod));
        EXPECT_EQ(cod, QStringLiteral("2024"));
    }
    // The text given for an amount is the fields' form of the value read, never the stored text.
    const std::pair<QString, QString> textos[] = {
        {QStringLiteral("4000.5"), QStringLiteral("4.000,50")},
        {QStringLiteral("3,000.50"), QStringLiteral("3.000,50")},
        {QStringLiteral("  4.000,00 "), QStringLiteral("4.000,00")},
        {QStringLiteral("\u00a04.000,00\u00a0"), QStringLiteral("4.000,00")},
        {QStringLiteral("1234,56"), QStringLiteral("1.234,56")},
        {QStringLiteral("0012,30"), QStringLiteral("12,30")},
        {QStringLiteral("1.234,56"), QStringLiteral("1.234,56")},
        {QStringLiteral("-1.234,5"), QStringLiteral("-1.234,50")},
        {QStringLiteral("-0,00"), QStringLiteral("0,00")},
        {QStringLiteral("12345678901234567890,12"), QStringLiteral("12.345.678.901.234.567.890,12")},
        // What does not read stays as it stands.
        {QString(), QString()},
        {QStringLiteral("12,345"), QStringLiteral("12,345")},
        {QStringLiteral("abc"), QStringLiteral("abc")},
    };
    for (const auto& [guardado, enviado] : textos) EXPECT_EQ(TextoImporte(guardado), enviado) << guardado.toStdString();
    for (const casos_importe::TCaso& c : casos_importe::kCasos) {
        if (c.Tecleado[0] == '-') continue;
        EXPECT_EQ(TextoImporte(QString::fromUtf8(c.Tecleado)), QString::fromUtf8(c.Queda ? c.Queda : c.Tecleado)) << c.Tecleado;
    }
    // The fields' own form reads as the full rule reads it (a blank in front takes the full rule).
    for (const char* t : {"1.234,56", "1234,56", "0,50", "0001,00", "-0,50", "999.999.999.999,99", "99999999999999,99",
                          "1.234.567.890.123.456,78"}) {
        const QString s = QString::fromLatin1(t);
        EXPECT_EQ(LeerImporte(s), LeerImporte(u' ' + s)) << t;
        EXPECT_EQ(ValorImporte(s), ValorImporte(u' ' + s)) << t;
        EXPECT_EQ(TextoImporte(s), TextoImporte(u' ' + s)) << t;
    }
}

TEST(Validaciones, Anyos) {
    auto anyo = [](QString& v, QString& c) { return vAnyo(v, 2018, c); };
    run("vAnyo", anyo,
        {
            {"2018", true, ""},
            {"2019", false, "2018"},
            {"18", false, "2017"},
            {"20x8", false, "2019"},
            {"", false, "2019"},
            {"12345", false, "2018"},
            // Signs and blanks are no digits of a year.
            {"-201", false, "2019"},
            {"+201", false, "2019"},
            {" 201", false, "2019"},
            {"0999", true, ""},
        });
    auto rango = [](QString& v, QString& c) { return vRangoAnyos(v, 2016, 2017, c); };
    run("vRangoAnyos", rango,
        {{"2016", true, ""},
         {"2017", true, ""},
         {"2018", false, "2022"},
         {"201", false, "2017"},
         {"", false, "2017"},
         {"+201", false, "2017"},
         {"2015", false, "2022"}});
}

TEST(Validaciones, Fechas) {
    run("vFecha", vFecha,
        {
            {"31/12/1899", false, "2007", "31/12/1899"},
            {"30/02/2018", false, "2008"},
            {"1-2-2018", true, "", "01/02/2018"},
            {"01/01/1900", true, ""},
            {"1-2-1850", false, "2007", "01/02/1850"},
            {"", true, ""},
            {"hola", false, "2008"},
        });
    run("vFecha2000", vFecha2000, {{"31/12/1999", false, "2007"}, {"1/1/2000", true, "", "01/01/2000"}, {"x", false, "2008"}});

    struct Mes {
        const char* dia;
        const char* mes;
        const char* anyo;
        const char* idioma;
        bool ok;
        const char* cod;
    };
    const Mes meses[] = {
        {"30", "Febrer ", "2018", "cat", false, "1002"},
        {"29", "Febrer ", "2016", "cat", true, ""},
        {"31", "Desembre ", "2018", "cat", true, ""},
        {"31", "Abril ", "2018", "cat", false, "1002"},
        {"1", "Març ", "2018", "cat", true, ""},
        {"", "Febrer ", "2018", "cat", true, ""},
        {"30", "", "2018", "cat", true, ""},
        {"28", "FEBRERO", "2018", "es", true, ""},
        // The picker writes a name without the blank that older files keep after it: both read.
        {"1", "Gener", "2018", "cat", true, ""},
        {"30", "Febrer", "2018", "cat", false, "1002"},
        {"1", "Gener dia", "2018", "cat", false, "1002"},
    };
    for (const auto& m : meses) {
        QString cod = QStringLiteral("stale");
        EXPECT_EQ(vFechaMes(QString::fromUtf8(m.dia), QString::fromUtf8(m.mes), m.anyo, cod, m.idioma), m.ok) << m.dia << m.mes;
        EXPECT_EQ(cod, QString::fromUtf8(m.cod)) << m.dia << m.mes;
    }
    EXPECT_EQ(LetraNIF(12345678), u'Z');
    EXPECT_EQ(LetraNIF(0), u'T');
    EXPECT_EQ(LetraNIF(22), u'E');
}
