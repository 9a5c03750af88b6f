// The indicator table of the applicant's budget: its layout, the input checks as the user types,
// the computed indicators and the cumulative lines over the years.
#include "FormularioEmpresaPrueba.h"
#include "common/UMensajes.h"
#include "form/Indicadores.h"
#include "form/ReglasZEMVO.h"
#include "framework/UTablaControles.h"

#include <QLabel>
#include <algorithm>

using namespace empresa_prueba;

namespace {

QString Ind(int n, int y) { return indicadores::NombreEntrada(n, y); }
QString Acum(int n, int y) { return indicadores::NombreAcumulado(n, y); }

}  // namespace

TEST_F(FormularioEmpresa, IndicatorsAreATableOfYearsWithTheCumulativeLineBeneath) {
    f->MostrarControl(e(Ind(3, 2017)));
    for (const indicadores::TIndicador& ind : indicadores::Tabla()) {
        int xAnterior = -1;
        const int yEntrada = e(Ind(ind.Numero, 2017))->geometry().center().y();
        const int yAcum = e(Acum(ind.Numero, 2017))->geometry().center().y();
        EXPECT_GT(yAcum, yEntrada) << ind.Numero;
        for (int y = indicadores::kPrimerAnyo; y <= indicadores::kUltimoAnyo; ++y) {
            TPBEditEx* entrada = e(Ind(ind.Numero, y));
            TPBEditEx* acum = e(Acum(ind.Numero, y));
            ASSERT_TRUE(entrada && acum) << ind.Numero << " " << y;
            // One line per indicator, one column per year, the cumulative value under its year.
            EXPECT_EQ(entrada->geometry().center().y(), yEntrada) << ind.Numero << " " << y;
            EXPECT_GT(entrada->x(), xAnterior) << ind.Numero << " " << y;
            EXPECT_EQ(acum->x(), entrada->x()) << ind.Numero << " " << y;
            xAnterior = entrada->x();
            EXPECT_FALSE(acum->isEnabled());
            const bool calculado = ind.Tipo == indicadores::TTipo::Calculado;
            EXPECT_EQ(entrada->isEnabled(), !calculado) << ind.Numero;
            EXPECT_EQ(entrada->Obligado(), !calculado) << ind.Numero;
            EXPECT_EQ(entrada->LongitudMaxima(), ind.LongitudMaxima) << ind.Numero;
            EXPECT_EQ(entrada->NombreCampo(), QString::fromUtf8(ind.Etiqueta) + ", dins de la taula d'indicadors");
        }
        QLabel* caption = f->Controles().CaptionDe(e(Ind(ind.Numero, 2017)));
        ASSERT_TRUE(caption) << ind.Numero;
        EXPECT_EQ(caption->text(), QStringLiteral("%1. %2").arg(ind.Numero).arg(QString::fromUtf8(ind.Etiqueta)));
    }
    // Each year heads its column.
    auto* titulo = f->Control<QLabel>(QStringLiteral("lbanys1_2019"));
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->text(), "2019");
    EXPECT_EQ(titulo->geometry().center().x(), e(Ind(1, 2019))->geometry().center().x());
    // The help numbers of the 2017 edits run 80-88, 94-115, 117-118.
    EXPECT_EQ(e(Ind(1, 2017))->property("Ayuda").toInt(), 80);
    EXPECT_EQ(e(Ind(9, 2017))->property("Ayuda").toInt(), 88);
    EXPECT_EQ(e(Ind(10, 2017))->property("Ayuda").toInt(), 94);
    EXPECT_EQ(e(Ind(33, 2017))->property("Ayuda").toInt(), 118);
    EXPECT_EQ(e(Ind(1, 2018))->property("Ayuda").toInt(), 0);
}

TEST_F(FormularioEmpresa, IndicatorInputsAreCheckedAsTheUserLeavesThem) {
    MessageRecorder rec;
    const struct {
        int n;
        const char* tecleado;
        QString mensaje;  // empty: accepted
        const char* queda;
    } casos[] = {
        {1, "2", QStringLiteral("Només poden posar 0 o 1"), "2"},
        {1, "1", {}, "1"},
        {4, "1", QStringLiteral("Només poden posar 0"), "1"},
        {4, "0", {}, "0"},
        {23, "0", QStringLiteral("Només poden posar 1"), "0"},
        {23, "1", {}, "1"},
        {3, "1000", {}, "1.000,00"},
        // Typing stops at the field's nine characters.
        {5, "1234567890", QStringLiteral("El valor introduït ha de ser menor o igual que 999.999,99."), "123456789"},
        {8, "9999999999,99", {}, "9.999.999.999,99"},
    };
    for (const auto& c : casos) {
        rec.clear();
        if (!c.mensaje.isEmpty()) rec.answer(plat::MsgResult::Ok);
        const QString nombre = Ind(c.n, 2018);
        e(nombre)->clear();
        teclear(nombre, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(rec.texts(), c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje}) << c.n << " " << c.tecleado;
        EXPECT_EQ(texto(nombre), QString::fromUtf8(c.queda)) << c.n << " " << c.tecleado;
        if (!c.mensaje.isEmpty()) {
            EXPECT_TRUE(e(nombre)->hasFocus()) << c.n;
            e(nombre)->clear();  // or leaving it would refuse it again
        }
    }
    // A pasted letter is no integer.
    rec.clear();
    rec.answer(plat::MsgResult::Ok);
    entrar(e(Ind(2, 2017)));
    e(Ind(2, 2017))->setText(QStringLiteral("a"));
    salir(e(Ind(2, 2017)));
    EXPECT_EQ(rec.texts(), QStringList{ObtenerMensaje(QStringLiteral("2002"))});
    e(Ind(2, 2017))->clear();
    // The key filters: digits only in flags, every key in amounts; entering shows the bare amount.
    e(Ind(14, 2017))->clear();
    entrar(e(Ind(14, 2017)));
    QTest::keyClicks(e(Ind(14, 2017)), QStringLiteral("x,7"));
    EXPECT_EQ(texto(Ind(14, 2017)), "7");
    e(Ind(14, 2017))->clear();
    entrar(e(Ind(3, 2018)));
    EXPECT_EQ(texto(Ind(3, 2018)), "1000");
    QTest::keyClick(e(Ind(3, 2018)), Qt::Key_End);
    QTest::keyClicks(e(Ind(3, 2018)), QStringLiteral(",5,5"));
    EXPECT_EQ(texto(Ind(3, 2018)), "1000,5,5");
    e(Ind(3, 2018))->clear();
}

TEST_F(FormularioEmpresa, CumulativeIndicatorsOverTheYears) {
    auto fijar = [&](int n, const QStringList& anyos) {
        for (int i = 0; i < anyos.size(); ++i) e(Ind(n, 2017 + i))->setText(anyos[i]);
    };
    auto acumulados = [&](int n) {
        QStringList r;
        for (int y = indicadores::kPrimerAnyo; y <= indicadores::kUltimoAnyo; ++y) r << texto(Acum(n, y));
        return r;
    };
    fijar(1, {"0", "1", "0"});
    fijar(2, {"1", "1", "1", "", "1"});
    fijar(3, {"1.000,00", "", "500,00"});
    fijar(4, {"0", "0"});
    fijar(23, {"", "1"});
    fijar(5, {"", "5,00", "2,50"});
    fijar(6, {"", "", "1,25"});
    fijar(12, {"3,00"});
    f->Reglas().Indicadores().CalcularIndicadores();
    EXPECT_EQ(acumulados(1), QStringList({"0", "1", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(acumulados(2), QStringList({"1", "1", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(acumulados(3), QStringList({"1.000,00", "1.000,00", "1.500,00", "1.500,00", "1.500,00", "1.500,00", "1.500,00"}));
    EXPECT_EQ(acumulados(4), QStringList({"0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(acumulados(23), QStringList({"0", "1", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(acumulados(9), QStringList({"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}));
    // Indicator 7 adds indicators 5 and 6 of its year, and stays empty where both are.
    const QStringList siete{texto(Ind(7, 2017)), texto(Ind(7, 2018)), texto(Ind(7, 2019)), texto(Ind(7, 2020))};
    EXPECT_EQ(siete, QStringList({"", "5,00", "3,75", ""}));
    EXPECT_EQ(acumulados(7), QStringList({"0,00", "5,00", "8,75", "8,75", "8,75", "8,75", "8,75"}));
    EXPECT_EQ(texto(Ind(11, 2017)), "3,00");
    EXPECT_EQ(texto(Ind(11, 2018)), "");

    // Every exit recomputes, whatever its outcome: a refused value stays in its field and counts as
    // empty, also where it could not be read as a number at all.
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    e(Ind(1, 2017))->clear();
    teclear(Ind(1, 2017), QStringLiteral("5"));
    EXPECT_EQ(texto(Ind(1, 2017)), "5");
    EXPECT_EQ(acumulados(1), QStringList({"0", "1", "1", "1", "1", "1", "1"}));
    e(Ind(1, 2017))->clear();
    rec.answer(plat::MsgResult::Ok);
    entrar(e(Ind(3, 2019)));
    e(Ind(3, 2019))->setText(QStringLiteral("1,2,3"));  // pasted
    salir(e(Ind(3, 2019)));
    EXPECT_EQ(rec.texts().size(), 2);
    EXPECT_EQ(texto(Ind(3, 2019)), "1,2,3");
    EXPECT_EQ(acumulados(3), QStringList({"1.000,00", "1.000,00", "1.000,00", "1.000,00", "1.000,00", "1.000,00", "1.000,00"}));
    e(Ind(3, 2019))->clear();
    teclear(Ind(6, 2017), QStringLiteral("4"));
    EXPECT_EQ(texto(Ind(7, 2017)), "4,00");
    EXPECT_EQ(texto(Acum(7, 2023)), "12,75");
}
