#include "FormularioTablasPrueba.h"
#include "TestSupport.h"
#include "form/TablasDeclaracion.h"
#include "framework/MemoEx.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using plat::MsgResult;

namespace {

constexpr auto F = TAmbitoTabla::Formulario;

const QStringList kTotales5 = {"mem2_5_11_4", "mem2_5_11_6", "mem2_5_11_7", "mem2_5_11_8", "mem2_5_11_9"};
const QStringList kTotales6 = {"mem2_6_11_2", "mem2_6_11_3", "mem2_6_11_4", "mem2_6_11_5"};

struct Fixture {
    TempProgramFolder carpeta;
    TFormularioTablasPrueba f;
    TTablasDeclaracion t{f};
    TStringAlignGrid* m5 = f.grid("mem2_5", 11);
    TStringAlignGrid* m6 = f.grid("mem2_6", 11);
    TStringAlignGrid* m7 = f.grid("mem2_7", 2);
    TStringAlignGrid* capital = f.grid("GridCapital", 4);
    // The rows a dialog in add mode accepts before the user closes it.
    QList<QStringList> aceptadas;
    Fixture() {
        carpeta.copyFromBuild("libDravik.so");
        for (const QString& n : kTotales5 + kTotales6) f.edit(n, "0,00");
        t.Instalar();
        // The widths the form gives the columns measured below.
        m5->SetColWidths(2, 109);
        m5->SetColWidths(6, 95);
        m6->SetColWidths(2, 0);
        // The dialogs' protocol: in add mode each accepted row is written into the selected row, a
        // fresh row is appended and selected, and closing returns false; an edit returns true.
        f.FDialogo = [this](TStringAlignGrid* g, bool nueva) {
            if (!nueva) {
                g->SetCells(0, g->Row(), "editada");
                return true;
            }
            for (const QStringList& r : aceptadas) {
                g->SetRows(g->Row(), r);
                g->SetRowCount(g->RowCount() + 1);
                g->SetRow(g->RowCount() - 1);
            }
            return false;
        };
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    QAction* accio(const QString& n) { return qobject_cast<QAction*>(f.Componente(n, F)); }
    QStringList columna(TStringAlignGrid* g, int c) {
        QStringList out;
        for (int r = 1; r < g->RowCount(); ++r) out << g->Cells(c, r);
        return out;
    }
};

QStringList ajut(const QString& titol, const QString& cost) {
    return {"Agència", "EXP-1", titol, "01/02/2018", cost, "", "10,00", "", "", "", ""};
}

}  // namespace

TEST(TablasDeclaracion, AddReusesAnEmptyLastRowAndDropsTheDialogsTrailingRow) {
    Fixture x;
    // Two rows in one opening of the dialog: exactly two data rows remain.
    x.aceptadas = {ajut("Primer", "1.234,50"), ajut("Segon", "10,00")};
    x.accio("Action4")->trigger();
    EXPECT_EQ(x.m5->RowCount(), 3);
    EXPECT_EQ(x.columna(x.m5, 2), QStringList({"Primer", "Segon"}));
    EXPECT_EQ(x.f.texto("mem2_5_11_4"), "1.244,50");
    EXPECT_EQ(x.f.texto("mem2_5_11_6"), "20,00");
    EXPECT_EQ(x.f.texto("mem2_5_11_9"), "0,00");
    EXPECT_EQ(x.f.Componente("mem2_5_11_4", F)->property("Tag").toInt(), 10);

    // Cancelled at once: nothing added, on a filled table as on the empty one.
    x.aceptadas.clear();
    x.accio("Action4")->trigger();
    EXPECT_EQ(x.m5->RowCount(), 3);
    x.accio("mem2_6_Afegir")->trigger();
    EXPECT_EQ(x.m6->RowCount(), 2);
    EXPECT_TRUE(GridVacio(x.m6));

    // A table whose last row was left empty (an older file): the add fills that row, so no empty
    // row stays between the data rows.
    x.m6->SetRowCount(3);
    x.m6->SetRows(1, {"EXP-2", "Minimis", "Subvenció", "100,00", "50,00", "", "", "", "", "", ""});
    x.aceptadas = {{"EXP-3", "Altre", "Subvenció", "200,00", "80,00", "", "", "", "", "", ""}};
    x.accio("mem2_6_Afegir")->trigger();
    EXPECT_EQ(x.columna(x.m6, 1), QStringList({"Minimis", "Altre"}));
    EXPECT_EQ(x.f.texto("mem2_6_11_2"), "300,00");  // column 3
    EXPECT_EQ(x.f.texto("mem2_6_11_3"), "130,00");  // column 4
}

TEST(TablasDeclaracion, DeleteAndEdit) {
    Fixture x;
    // Deleting from a three-row measures table renumbers it.
    x.m7->SetRowCount(4);
    for (int r = 1; r <= 3; ++r) x.m7->SetRows(r, {QString::number(r), QString("Mesura %1").arg(r)});
    x.m7->SetRow(2);
    x.accio("Action2")->trigger();
    EXPECT_EQ(x.m7->RowCount(), 3);
    EXPECT_EQ(x.m7->Rows(1).mid(0, 2), QStringList({"1", "Mesura 1"}));
    EXPECT_EQ(x.m7->Rows(2).mid(0, 2), QStringList({"2", "Mesura 3"}));
    // The only data row is emptied, the table keeps its empty row.
    x.m7->SetRow(1);
    x.accio("Action2")->trigger();
    x.accio("Action2")->trigger();
    EXPECT_EQ(x.m7->RowCount(), 2);
    EXPECT_TRUE(GridVacio(x.m7));
    // Edit and delete on an empty table do nothing.
    x.f.FLlamadas.clear();
    x.accio("Action3")->trigger();
    x.accio("Action2")->trigger();
    EXPECT_TRUE(x.f.FLlamadas.isEmpty());

    // A double click edits the row under it and refreshes the totals.
    x.m5->SetRowCount(3);
    x.m5->SetRows(1, ajut("Primer", "5,00"));
    x.m5->SetRows(2, ajut("Segon", "7,00"));
    QTest::mouseDClick(x.m5->viewport(), Qt::LeftButton, {}, x.m5->CellRect(1, 2).center());
    EXPECT_EQ(x.f.FLlamadas, QStringList{"TFmem2_5 EditarFila"});
    EXPECT_EQ(x.m5->Cells(0, 2), "editada");
    EXPECT_EQ(x.f.texto("mem2_5_11_4"), "12,00");

    // A damaged amount: no box, and it adds nothing (the whole-application check lists its row).
    x.m5->SetCells(6, 1, "1,0x");
    MessageRecorder msgs;
    x.accio("Action6")->trigger();
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(x.f.texto("mem2_5_11_4"), "12,00");
    EXPECT_EQ(x.f.texto("mem2_5_11_6"), "10,00");
}

TEST(TablasDeclaracion, RowHeights) {
    Fixture x;
    x.m5->SetCells(6, 0, "Cost subvencionable atorgat");

    // Three nine-letter words in a 109-pixel column (wrapped at 16 characters) take three lines; the
    // aid type in the hidden column takes a line a word.
    x.m5->SetRows(1, {"", "", "Recerques formació innovació", "", "", "", "", "", "", "", ""});
    x.m6->SetRows(1, {"EXP", "Títol", "Ajut de minimis", "", "", "", "", "", "", "", ""});
    x.t.AjustarFilasMem2_5();
    x.t.AjustarFilasMem2_6();
    EXPECT_EQ(x.m5->RowHeights(1), 54);
    EXPECT_EQ(x.m6->RowHeights(1), 54);
    EXPECT_GE(x.m5->RowHeights(0), 36);  // "Cost subvencionable atorgat" in 95 pixels
}

TEST(TablasDeclaracion, CapitalTable) {
    Fixture x;
    x.aceptadas = {
        {"Soci A", "10", "1.000,00", "75,76"}, {"Soci B", "4", "500,00", "16,34"}, {"Soci C", "1", "200,00", "7,90"}};
    x.accio("btnCapitalAfegir")->trigger();
    EXPECT_EQ(x.capital->RowCount(), 4);
    EXPECT_EQ(x.t.SumaParticipacion(), 100.0);
    EXPECT_EQ(x.f.FLlamadas, QStringList{"TFCapital NuevaFila"});

    // Double-clicking the title row does nothing; a data row is edited.
    x.f.FLlamadas.clear();
    QTest::mouseDClick(x.capital->horizontalHeader()->viewport(), Qt::LeftButton, {}, x.capital->CellRect(1, 0).center());
    EXPECT_TRUE(x.f.FLlamadas.isEmpty());
    QTest::mouseDClick(x.capital->viewport(), Qt::LeftButton, {}, x.capital->CellRect(1, 3).center());
    EXPECT_EQ(x.f.FLlamadas, QStringList{"TFCapital EditarFila"});

    // Deleting every shareholder leaves the empty table.
    for (int i = 0; i < 3; ++i) x.accio("btnCapitalEliminar")->trigger();
    EXPECT_EQ(x.capital->RowCount(), 2);
    EXPECT_TRUE(GridVacio(x.capital));
    EXPECT_EQ(x.t.SumaParticipacion(), 0.0);
}

TEST(TablasDeclaracion, OtherMeasuresFollowTheTenthBox) {
    TFormularioTablasPrueba f, sin;
    auto* memo = new TMemoEx(&f);
    memo->setObjectName("altres_mesures");
    memo->setEnabled(false);
    f.anyadir(memo);
    QList<QCheckBox*> caixes;
    for (int i = 1; i <= 10; ++i) {
        caixes << new QCheckBox(&f);
        caixes.last()->setObjectName(QString("mesura%1").arg(i));
        f.anyadir(caixes.last());
    }
    for (TFormularioTablasPrueba* formulario : {&f, &sin}) {
        formulario->grid("mem2_5", 11);
        formulario->grid("mem2_6", 11);
        formulario->grid("GridCapital", 4);
    }
    TTablasDeclaracion t{f};
    t.Instalar();
    caixes[0]->setChecked(true);  // the other boxes are free
    EXPECT_FALSE(memo->isEnabled());
    caixes[9]->setChecked(true);
    EXPECT_TRUE(memo->isEnabled());
    EXPECT_TRUE(memo->Obligado());
    EXPECT_EQ(memo->Color(), QColor(254, 244, 205));
    memo->SetText("Formació anual");
    // The untick would empty what was typed: asked first, No keeps the box and the text.
    MessageRecorder rec;
    rec.answer(plat::MsgResult::No);
    caixes[9]->setChecked(false);
    EXPECT_EQ(
        rec.texts(),
        QStringList{QStringLiteral("Si canvia aquesta resposta s'esborraran les dades de les altres mesures. Vol continuar?")});
    EXPECT_TRUE(caixes[9]->isChecked());
    EXPECT_EQ(memo->Text(), "Formació anual");
    EXPECT_TRUE(memo->isEnabled());
    rec.answer(plat::MsgResult::Yes);
    caixes[9]->setChecked(false);
    EXPECT_EQ(rec.texts().size(), 2);
    EXPECT_FALSE(caixes[9]->isChecked());
    EXPECT_FALSE(memo->isEnabled());
    EXPECT_FALSE(memo->Obligado());
    EXPECT_EQ(memo->Text(), "");
    EXPECT_EQ(memo->Color(), QColor(239, 239, 239));
    EXPECT_NO_THROW(t.ExigirComponentes());

    // A form without one of the boxes fails the check of the install, naming what it missed.
    auto* otraMemo = new TMemoEx(&sin);
    otraMemo->setObjectName("altres_mesures");
    sin.anyadir(otraMemo);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 10}) {
        auto* caja = new QCheckBox(&sin);
        caja->setObjectName(QString("mesura%1").arg(i));
        sin.anyadir(caja);
    }
    TTablasDeclaracion otra{sin};
    otra.Instalar();
    try {
        otra.ExigirComponentes();
        ADD_FAILURE() << "a missing measure box went unnoticed";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "rules TTablasDeclaracion name no such control: mesura5");
    }
}

TEST(TablasDeclaracion, FrameItemsPressTheFramesButtons) {
    TFormularioTablasPrueba f;
    QStringList premuts;
    for (const char* b : {"SpeedButton1", "SpeedButton8"}) {
        auto* boto = new QPushButton(&f);
        boto->setObjectName(b);
        QObject::connect(boto, &QPushButton::clicked, [&premuts, b] { premuts << b; });
        f.anyadir(boto, TAmbitoTabla::Frame);
    }
    TTablasDeclaracion t{f};
    t.Instalar();
    qobject_cast<QAction*>(f.Componente("mem2_8_Afegir", F))->trigger();
    qobject_cast<QAction*>(f.Componente("Action8", F))->trigger();
    qobject_cast<QAction*>(f.Componente("Action9", F))->trigger();  // no such button: nothing
    EXPECT_EQ(premuts, QStringList({"SpeedButton1", "SpeedButton8"}));
}
