// The indicator checks and the cumulative computation that the applicant's budget page and the
// participant frame share: the same routine over each side's edit names.
#include "TestSupport.h"
#include "common/UMensajes.h"
#include "common/UUtilidades.h"
#include "framework/UIndicadores.h"

#include <QHash>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Every input and cumulative edit of one side, found by name.
struct Tabla {
    Tabla(const QString& entrada, const QString& acumulado) : FEntrada(entrada), FAcumulado(acumulado) {
        for (const indicadores::TIndicador& ind : indicadores::Tabla())
            for (int y = indicadores::kPrimerAnyo; y <= indicadores::kUltimoAnyo; ++y)
                for (const QString& n : {indicadores::NombreEntrada(ind.Numero, y, entrada),
                                         indicadores::NombreAcumulado(ind.Numero, y, acumulado)})
                    FEdits.insert(n, new QLineEdit(&FPadre));
    }
    void Fijar(int n, const QStringList& anyos) {
        for (int i = 0; i < anyos.size(); ++i)
            FEdits[indicadores::NombreEntrada(n, indicadores::kPrimerAnyo + i, FEntrada)]->setText(anyos[i]);
    }
    QStringList Fila(int n, bool acumulada) const {
        QStringList r;
        for (int y = indicadores::kPrimerAnyo; y <= indicadores::kUltimoAnyo; ++y)
            r << FEdits
                     .value(acumulada ? indicadores::NombreAcumulado(n, y, FAcumulado)
                                      : indicadores::NombreEntrada(n, y, FEntrada))
                     ->text();
        return r;
    }
    void Calcular() {
        indicadores::Calcular([this](const QString& n) { return FEdits.value(n); }, FEntrada, FAcumulado);
    }

    QWidget FPadre;
    QString FEntrada, FAcumulado;
    QHash<QString, QLineEdit*> FEdits;
};

TEST(IndicadoresCompartidos, BothSidesCumulateTheSameWayAndAnEmptyYearCountsZero) {
    for (const auto& [entrada, acumulado] : {std::pair{"ind", "acumind"}, std::pair{"find", "facumind"}}) {
        SCOPED_TRACE(entrada);
        Tabla t{QString::fromLatin1(entrada), QString::fromLatin1(acumulado)};
        t.Fijar(1, {"0", "", "1", "1"});       // flag: 1 from the first 1, never 2
        t.Fijar(4, {"0", "", "0"});            // only 0
        t.Fijar(3, {"10,00", "", "5,00"});     // amount: running sum over an empty year
        t.Fijar(5, {"2,00", "", "1.000,00"});  // computed 7 = 5 + 6
        t.Fijar(6, {"", "3,00"});
        t.Calcular();
        EXPECT_EQ(t.Fila(1, true), QStringList({"0", "0", "1", "1", "1", "1", "1"}));
        EXPECT_EQ(t.Fila(4, true), QStringList({"0", "0", "0", "0", "0", "0", "0"}));
        EXPECT_EQ(t.Fila(3, true), QStringList({"10,00", "10,00", "15,00", "15,00", "15,00", "15,00", "15,00"}));
        EXPECT_EQ(t.Fila(7, false), QStringList({"2,00", "3,00", "1.000,00", "", "", "", ""}));
        EXPECT_EQ(t.Fila(7, true), QStringList({"2,00", "5,00", "1.005,00", "1.005,00", "1.005,00", "1.005,00", "1.005,00"}));
        // A value its check refuses stays in its field for the user to correct and counts as an
        // empty year until then, also one that is no number at all.
        t.Fijar(1, {"x", "", "2", "1"});
        t.Fijar(3, {"1,2,3", "", "5,00"});
        t.Calcular();
        EXPECT_EQ(t.Fila(1, true), QStringList({"0", "0", "0", "1", "1", "1", "1"}));
        EXPECT_EQ(t.Fila(3, true), QStringList({"0,00", "0,00", "5,00", "5,00", "5,00", "5,00", "5,00"}));
    }
}

TEST(IndicadoresCompartidos, ChecksGiveTheirExactTexts) {
    const struct {
        int n;
        const char* valor;
        QString mensaje;
        const char* queda;
    } casos[] = {
        {1, "2", QStringLiteral("Només poden posar 0 o 1"), "2"},
        {16, "1", QStringLiteral("Només poden posar 0"), "1"},
        {23, "0", QStringLiteral("Només poden posar 1"), "0"},
        {2, "a", ObtenerMensaje(QStringLiteral("2002")), "a"},
        // A refused amount has the amount validator's text, not a date's.
        {3, "-5", ObtenerMensaje(QStringLiteral("2024")), "-5"},
        {5, "1234567", QStringLiteral("El valor introduït ha de ser menor o igual que 999.999,99."), "1234567"},
        {3, "1000", {}, "1.000,00"},
        {7, "abc", {}, "abc"},  // computed: never typed, never checked
    };
    for (const auto& c : casos) {
        QString v = QString::fromUtf8(c.valor);
        EXPECT_EQ(indicadores::Comprobar(indicadores::Indicador(c.n), v), c.mensaje) << c.n << " " << c.valor;
        EXPECT_EQ(v, QString::fromUtf8(c.queda)) << c.n << " " << c.valor;
    }
}

}  // namespace
