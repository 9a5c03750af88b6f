// The personnel pages' work space in memory: its rows read at once are the rows read cell by cell.
#include "LecturaFormularioPrueba.h"
#include "printout/TrabajoMemoria.h"

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Every work grid, in any letter case, read both ways; a grid of the form has no rows at once.
void Comparar(const TTrabajoMemoria& m, const char* paso, std::initializer_list<const char*> otras = {}) {
    SCOPED_TRACE(paso);
    QList<const char*> nombres{"gridImp", "GRIDIMP", "gridImp2", "GridImp3"};
    nombres << QList<const char*>(otras);
    for (const char* g : nombres) {
        SCOPED_TRACE(g);
        const std::optional<TFilasTexto> deUnaVez = m.FilasRejilla(QLatin1String(g));
        ASSERT_TRUE(deUnaVez.has_value());
        EXPECT_EQ(*deUnaVez, FilasDeGrid(m, QLatin1String(g)));
    }
    EXPECT_FALSE(m.FilasRejilla(QStringLiteral("per")).has_value());
    // A grid of the form, read whole through the form, is what the cells read here give.
    for (const char* g : {"per", "PER", "noexisteix"})
        EXPECT_EQ(FilasDeGrid(m, QLatin1String(g)), m.ILecturaFormulario::FilasCuerpo(QLatin1String(g))) << g;
}

TEST(TrabajoMemoria, RowsReadAtOnceAreTheRowsReadCellByCell) {
    TLecturaPrueba form;
    // The form's rows: short ones, long ones, none at all.
    form.Grid(QStringLiteral("gridImp"), 5,
              {{QStringLiteral("a")}, {QStringLiteral("b"), QStringLiteral("c"), {}, {}, {}, QStringLiteral("x")}})
        .Grid(QStringLiteral("gridImp2"), 4, {})
        .Grid(QStringLiteral("gridImp3"), 0, {{QStringLiteral("z")}})
        .Grid(QStringLiteral("per"), 5, {{QStringLiteral("p")}});
    TTrabajoMemoria m(form);
    Comparar(m, "as read from the form");
    EXPECT_FALSE(m.FilasRejilla(QStringLiteral("gridImp4")).has_value());

    m.VaciarGrid(QStringLiteral("gridImp"));
    m.VaciarGrid(QStringLiteral("GRIDIMP2"));
    m.VaciarGrid(QStringLiteral("gridImp3"));
    Comparar(m, "emptied");

    // The first row takes the blank one's place, fewer values are padded, more are cut.
    m.AnyadirFila(QStringLiteral("gridImp"), {QStringLiteral("Anna"), QStringLiteral("Tècnica")});
    m.AnyadirFila(QStringLiteral("gridimp"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                              QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")});
    m.AnyadirFila(QStringLiteral("gridImp2"), {});
    m.AnyadirFila(QStringLiteral("gridImp2"), {QStringLiteral("A1"), {}, QStringLiteral("10"), QStringLiteral("#tot1#")});
    m.AnyadirFila(QStringLiteral("gridImp3"), {QStringLiteral("y")});
    Comparar(m, "rows added");

    // A grid the form lacks, written and read back.
    m.VaciarGrid(QStringLiteral("gridImp4"));
    m.AnyadirFila(QStringLiteral("gridImp4"), {QStringLiteral("w")});
    m.VaciarGrid(QStringLiteral("gridImp2"));
    Comparar(m, "emptied again", {"gridImp4"});
}

}  // namespace
