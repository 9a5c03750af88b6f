#include "common/UUtilidades.h"
#include "framework/UDibujoTablas.h"
#include "framework/UFilasTablas.h"
#include "subforms/DefinicionesTablas.h"
#include "platform/TStringAlignGrid.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QColor kBlanco(Qt::white);
const QColor kNegro(Qt::black);
const QColor kGris(0xF0, 0xF0, 0xF0);
const QColor kRosaFuerte(216, 213, 249);
const QColor kRosaSuave(230, 227, 251);

// A shown grid of three 100-pixel columns named as a table of the family, two data rows.
std::unique_ptr<TStringAlignGrid> grid(const QString& nombre) {
    auto g = std::make_unique<TStringAlignGrid>();
    g->setObjectName(nombre);
    g->SetColCount(3);
    for (int c = 0; c < 3; ++c) g->SetColWidths(c, 100);
    g->SetRowCount(3);
    g->SetRows(0, {"Títol", "Import", "Altre"});
    g->SetRows(1, {"primera", "1.234,50", "x"});
    g->SetRows(2, {"segona", "10,00", "y"});
    for (int r = 0; r < 3; ++r) g->SetRowHeights(r, 18);
    g->resize(360, 160);
    return g;
}

// The settings of the table of that name (wherever it lives), and a loose grid drawn by them.
const TDefinicionTabla* definicio(const QString& nom) {
    for (const TDefinicionTabla* d : DefinicionesTablas())
        if (nom == QLatin1String(d->Nombre())) return d;
    return nullptr;
}
const TAjustesDibujo* AjustesDibujoTabla(const QString& nom) {
    const TDefinicionTabla* d = definicio(nom);
    return d ? d->Dibujo : nullptr;
}
TDibujoTablas* InstalarDibujoPorNombre(TStringAlignGrid* g) {
    AsignarDefinicion(g, definicio(g->objectName()));
    return TDibujoTablas::InstalarDe(g);
}

QImage cos(TStringAlignGrid* g) { return g->viewport()->grab().toImage(); }
QImage titols(TStringAlignGrid* g) { return g->horizontalHeader()->viewport()->grab().toImage(); }
QColor px(const QImage& im, int x, int y) { return QColor(im.pixel(x, y)); }

// The background of an inner rectangle, away from any text: its bottom-left inner pixel.
QColor fons(const QImage& im, const QRect& cella) { return px(im, cella.x() + 2, cella.bottom() - 1); }

// Leftmost and rightmost columns of the cell holding ink (darker than the background).
std::pair<int, int> tinta(const QImage& im, const QRect& r) {
    int esquerra = -1, dreta = -1;
    for (int x = r.x() + 1; x < r.right(); ++x)
        for (int y = r.y() + 1; y < r.bottom(); ++y)
            if (qGray(im.pixel(x, y)) < 128) {
                if (esquerra < 0) esquerra = x;
                dreta = x;
            }
    return {esquerra, dreta};
}

}  // namespace

TEST(DibujoTablas, CellGeometry) {
    TAjustesDibujo a;
    a.Centradas = Columnas({1});
    a.Derecha = Columnas({2});
    a.DesplazaConBarra = true;
    const QRect celda(100, 40, 101, 19);  // 101 wide: inner 100 once the grid line is left
    struct Cas {
        const char* nom;
        int col, row, ample;
        bool barra, pixel;
        TAlineacionCelda al;
        QRect interior;
        QPoint origen;
    };
    const Cas casos[] = {
        {"title col 0", 0, 0, 0, false, true, TAlineacionCelda::Envuelta, {101, 41, 99, 17}, {}},
        {"title col 1", 1, 0, 0, false, true, TAlineacionCelda::Envuelta, {100, 41, 100, 17}, {}},
        {"title col 0, no left pixel", 0, 0, 0, false, false, TAlineacionCelda::Envuelta, {100, 41, 100, 17}, {}},
        {"wrapped col 0", 0, 1, 30, false, true, TAlineacionCelda::Envuelta, {101, 40, 99, 18}, {}},
        {"wrapped col 0, no left pixel", 0, 1, 30, false, false, TAlineacionCelda::Envuelta, {100, 40, 100, 18}, {}},
        {"centred", 1, 1, 30, false, true, TAlineacionCelda::Centrada, {100, 40, 100, 18}, {100 + 30, 42}},
        {"centred, scroll bar", 1, 1, 30, true, true, TAlineacionCelda::Centrada, {100, 40, 100, 18}, {100 + 27, 42}},
        // A text wider than its cell: (100 - 121 - 10) / 2 = -15, rounded toward zero.
        {"centred, too wide", 1, 1, 121, false, true, TAlineacionCelda::Centrada, {100, 40, 100, 18}, {85, 42}},
        {"right", 2, 1, 30, false, true, TAlineacionCelda::Derecha, {100, 40, 100, 18}, {200 - 40, 42}},
        {"right, scroll bar", 2, 1, 30, true, true, TAlineacionCelda::Derecha, {100, 40, 100, 18}, {200 - 60, 42}},
    };
    for (const Cas& c : casos) {
        a.PixelIzquierdo = c.pixel;
        const TDisposicionCelda d = DisponerCelda(a, c.col, c.row, celda, "text", c.ample, c.barra);
        EXPECT_EQ(d.Interior, c.interior) << c.nom;
        EXPECT_EQ(d.Alineacion, c.al) << c.nom;
        if (c.al != TAlineacionCelda::Envuelta) {
            EXPECT_EQ(d.Origen, c.origen) << c.nom;
            EXPECT_EQ(d.Texto, " text") << c.nom;
        } else {
            EXPECT_EQ(d.Texto, "text") << c.nom;
        }
    }
    // The shift applies only to the members that ask for it.
    a.DesplazaConBarra = false;
    EXPECT_EQ(DisponerCelda(a, 2, 1, celda, "t", 30, true).Origen, QPoint(160, 42));
    // Titles are centred by the member's choice.
    a.TitulosCentrados = false;
    EXPECT_FALSE(DisponerCelda(a, 1, 0, celda, "t", 0, false).CentrarTitulo);
    a.TitulosCentrados = true;
    EXPECT_TRUE(DisponerCelda(a, 1, 0, celda, "t", 0, false).CentrarTitulo);
}

TEST(DibujoTablas, SettingsChosenByGrid) {
    struct Cas {
        const char* grid;
        const char* fuente;
        bool titols;
        quint32 centrades, dreta;
        QColor seleccio;
        bool desplaca, pixel;
    };
    const quint32 u9 = Columnas({1, 2, 3, 4, 5, 6, 7, 8, 9});
    const Cas casos[] = {
        {"mem2_5", "Courier New", true, Columnas({3, 5}), Columnas({4, 6, 7, 8, 9}), kRosaFuerte, false, true},
        {"mem2_7", "Courier New", false, Columnas({5, 6}), Columnas({3, 4}), kRosaFuerte, true, true},
        {"GridCapital", "Courier New", false, Columnas({7, 8}), Columnas({1, 2, 3}), kRosaFuerte, true, true},
        {"lliu", "Arial", true, Columnas({1, 11}), Columnas({2, 3, 4, 5, 9}), kRosaSuave, false, true},
        {"dad2", "Arial", true, Columnas({1, 2}), Columnas({3, 4}), kRosaSuave, false, true},
        {"ddv", "Arial", true, Columnas({1}), Columnas({2, 3}), kRosaSuave, false, true},
        {"dasp", "Arial", true, Columnas({2, 3}), Columnas({4, 5, 6, 9}), kRosaSuave, false, false},
        {"perp", "Arial", true, Columnas({2, 11}), Columnas({3, 4, 5, 9}), kRosaSuave, false, true},
        {"dmi2", "Arial", true, Columnas({2, 3}), Columnas({4, 5, 6, 9}), kRosaSuave, false, true},
        {"dmi", "Arial", true, Columnas({2, 3}), Columnas({4, 5, 6}), kRosaSuave, false, true},
        {"gridImp3", "Arial", true, Columnas({0, 11}), Columnas({2, 3, 4, 5, 9}), kRosaSuave, false, true},
        {"gridResActPar", "Arial", true, Columnas({0, 11}), u9, kRosaSuave, false, true},
        {"plan", "Arial", true, Columnas({10, 11}), u9, QColor(), false, true},
    };
    for (const Cas& c : casos) {
        const TAjustesDibujo* a = AjustesDibujoTabla(c.grid);
        ASSERT_NE(a, nullptr) << c.grid;
        EXPECT_EQ(a->FuenteDatos, c.fuente) << c.grid;
        EXPECT_EQ(a->TitulosCentrados, c.titols) << c.grid;
        EXPECT_EQ(a->Centradas, c.centrades) << c.grid;
        EXPECT_EQ(a->Derecha, c.dreta) << c.grid;
        EXPECT_EQ(a->Seleccion, c.seleccio) << c.grid;
        EXPECT_EQ(a->DesplazaConBarra, c.desplaca) << c.grid;
        EXPECT_EQ(a->PixelIzquierdo, c.pixel) << c.grid;
    }
    EXPECT_EQ(AjustesDibujoTabla("dcd3")->SeleccionInactiva, kGris);
    EXPECT_FALSE(AjustesDibujoTabla("dpc")->SeleccionInactiva.isValid());
    EXPECT_EQ(AjustesDibujoTabla("StringGrid1"), nullptr);
    auto g = grid("StringGrid1");
    EXPECT_EQ(InstalarDibujoPorNombre(g.get()), nullptr);
    EXPECT_FALSE(g->OnDrawCell());
}

TEST(DibujoTablas, PaintsLinesTitlesRowsAndSelection) {
    auto g = grid("dad");
    ASSERT_NE(InstalarDibujoPorNombre(g.get()), nullptr);
    // dad's settings with column 1 right-aligned, so that three columns show every kind.
    TAjustesDibujo a = TDibujoTablas::De(g.get())->Ajustes();
    a.Centradas = 0;
    a.Derecha = Columnas({1});
    TDibujoTablas::De(g.get())->SetAjustes(a);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    // As a table stands when another control has the keyboard: the frame drawn over the current
    // cell of a table that has it is the grid's own.
    g->clearFocus();
    g->SetRow(1);

    QImage im = cos(g.get());
    const QRect r01 = g->CellRect(0, 1), r11 = g->CellRect(1, 1), r12 = g->CellRect(1, 2), r02 = g->CellRect(0, 2);
    // Grid lines: the right and bottom edge of every cell, and the left edge of column 0.
    EXPECT_EQ(px(im, r12.right(), r12.center().y()), kNegro);
    EXPECT_EQ(px(im, r12.center().x(), r12.bottom()), kNegro);
    EXPECT_EQ(px(im, r02.left(), r02.center().y()), kNegro);
    EXPECT_EQ(px(im, r12.left(), r12.bottom() - 1), kBlanco);
    // Data rows white, the current row on the selection colour.
    EXPECT_EQ(fons(im, r12), kBlanco);
    EXPECT_EQ(fons(im, r02), kBlanco);
    EXPECT_EQ(fons(im, r11), kRosaSuave);
    EXPECT_EQ(fons(im, r01), kRosaSuave);
    // The right-aligned amount is placed 10 pixels short of the inner right edge by its own width,
    // then drawn after a blank, so it ends a few pixels further right; the wrapped name starts at
    // the inner left edge.
    const auto [e12, d12] = tinta(im, r12);
    EXPECT_GT(e12, r12.center().x());
    EXPECT_LE(d12, r12.right() - 4);
    EXPECT_GE(d12, r12.right() - 12);
    EXPECT_LE(tinta(im, r02).first, r02.left() + 3);

    QImage cap = titols(g.get());
    const QRect t1 = g->CellRect(1, 0);
    EXPECT_EQ(px(cap, t1.center().x(), t1.top()), kNegro);  // the line above the titles
    EXPECT_EQ(px(cap, t1.right(), t1.center().y()), kNegro);
    EXPECT_EQ(px(cap, t1.left() + 1, t1.bottom() - 1), kGris);

    // Another current row moves the highlight.
    g->SetRow(2);
    im = cos(g.get());
    EXPECT_EQ(fons(im, r11), kBlanco);
    EXPECT_EQ(fons(im, r12), kRosaSuave);

    // The financing tables never highlight; the collaboration tables grey it while disabled and
    // keep column 0's left edge.
    g->setObjectName("plan");
    InstalarDibujoPorNombre(g.get());
    EXPECT_EQ(fons(cos(g.get()), r12), kBlanco);
    g->setObjectName("dcd2");
    InstalarDibujoPorNombre(g.get());
    im = cos(g.get());
    EXPECT_EQ(fons(im, r12), kRosaSuave);
    EXPECT_EQ(px(im, r01.left(), r01.bottom() - 1), kBlanco);
    g->setEnabled(false);
    EXPECT_EQ(fons(cos(g.get()), r12), kGris);
}

TEST(DibujoTablas, RowHeightsOfDeclarationTables) {
    auto g = grid("mem2_6");
    g->SetColWidths(2, 0);
    g->SetRows(1, {"a", "b", "tres paraules juntes"});  // width 0 wraps at one character: a word a line
    g->SetCells(0, 0, "Un títol massa llarg");          // two lines at 14 characters
    AjustarFilas(g.get());
    EXPECT_EQ(LineasFila(1, g.get()), 3);
    EXPECT_EQ(g->RowHeights(1), 54);
    EXPECT_EQ(g->RowHeights(2), 18);
    EXPECT_EQ(g->RowHeights(0), 36);  // the title row is measured too
}

TEST(DibujoTablas, ColumnSums) {
    auto g = grid("mem2_5");
    EXPECT_DOUBLE_EQ(SumaColumna(g.get(), 1), 1244.5);  // the title "Import" is skipped
    EXPECT_EQ(FormatearImporte(SumaColumna(g.get(), 1)), "1.244,50");
    EXPECT_DOUBLE_EQ(SumaColumna(QStringList{"Títol"}), 0);
    EXPECT_DOUBLE_EQ(SumaColumna(QStringList{"Títol", "", "2,5", ""}), 2.5);
    // A damaged amount adds nothing (the whole-application check lists its row), and stops no total.
    g->SetCells(1, 2, "10,0x");
    EXPECT_DOUBLE_EQ(SumaColumna(g.get(), 1), 1234.5);
}

TEST(DibujoTablas, ParticipationAddsUpToExactly100) {
    auto g = std::make_unique<TStringAlignGrid>();
    g->SetColCount(4);
    g->SetRowCount(2);
    EXPECT_EQ(SumaParticipacion(g.get()), 0);  // the empty table
    // In binary floating point these three add up to 100.00000000000001.
    const QStringList parts{"75,76", "16,34", "7,90"};
    double cru = 0;
    for (const QString& p : parts) cru += TextoANumero(p);
    ASSERT_NE(cru, 100.0);
    g->SetRowCount(1 + parts.size());
    for (int i = 0; i < parts.size(); ++i) g->SetRows(i + 1, {"Soci", "3", "1.000,00", parts[i]});
    EXPECT_EQ(SumaParticipacion(g.get()), 100.0);
    g->SetRows(1, {"Soci", "3", "1.000,00", "50,00"});
    g->SetRows(2, {"Soci", "3", "1.000,00", "30,00"});
    g->SetRows(3, {"Soci", "3", "1.000,00", "20,00"});
    EXPECT_EQ(SumaParticipacion(g.get()), 100.0);
    g->SetCells(3, 3, "");
    EXPECT_EQ(SumaParticipacion(g.get()), 80.0);
}

// The activity summaries have columns of 22 and 85 pixels whose titles hold long words: each word
// must show whole, so no ink may touch the cell's inner left and right edges.
TEST(DibujoTablas, TitlesOfNarrowColumnsShowWholeWords) {
    const struct {
        const char* Titulo;
        int Ancho;
    } casos[] = {{"Act.", 22},
                 {"Col·laboracions externes (€)", 85},
                 {"Assessorament en innovació (€)", 85},
                 {"Adquisició d'equipaments (€)", 85},
                 {"Nom de l'entitat", 200}};
    auto g = std::make_unique<TStringAlignGrid>();
    g->setObjectName("gridResActSol");
    g->SetColCount(int(std::size(casos)));
    g->SetRowCount(2);
    for (int c = 0; c < int(std::size(casos)); ++c) {
        g->SetColWidths(c, casos[c].Ancho);
        g->SetCells(c, 0, QString::fromUtf8(casos[c].Titulo));
    }
    g->SetRowHeights(0, 90);
    g->resize(700, 160);
    ASSERT_NE(InstalarDibujoPorNombre(g.get()), nullptr);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    const QImage cap = titols(g.get());
    for (int c = 0; c < int(std::size(casos)); ++c) {
        const QRect r = g->CellRect(c, 0);
        const QRect interior = r.adjusted(c == 0 ? 1 : 0, 1, -1, -1);
        const auto [esquerra, dreta] = tinta(cap, interior.adjusted(-1, 0, 1, 0));
        EXPECT_GT(esquerra, interior.left()) << casos[c].Titulo;
        EXPECT_LT(dreta, interior.right()) << casos[c].Titulo;
    }
    // A title that fits keeps the titles' usual font.
    EXPECT_EQ(FuenteTitulo("Nom de l'entitat", 200).pointSizeF(), 8.0);
    EXPECT_EQ(FuenteTitulo("Nom de l'entitat", 200).stretch(), 100);
}
