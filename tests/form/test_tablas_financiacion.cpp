/*
 * Runs the calculation of the two financing tables, in which the applicant's amounts go to row 1,
 * the participants' stored annexes fill the rows below, and each column is added into a total
 * field. The fixture creates the fields and grids and only then installs the rules. A test with
 * participants adds annexes to the form's document and sizes the participant list before it calls
 * TotalesCategorias and TotalesAnyos, because both inputs are read during the calls. The last test
 * works on a real TFZEMVO, where changing a field is enough to start the calculation.
 */
#include "FormularioTablasPrueba.h"
#include "TestSupport.h"
#include "common/UUtilidades.h"
#include "form/TotalesFinanciacion.h"
#include "form/UZEMVO.h"

#include <gtest/gtest.h>

namespace {

// Paired by position with kTotalesDsp: without participants the total at index i has to equal the
// applicant's field at index i, so both lists keep the same order and length.
const QStringList kSolicitante = {"perstotalsol", "coltotalsol", "adqtotalsol",    "alttotalsol", "destotalsol",
                                  "indtotalsol",  "gestotalsol", "gespertotalsol", "totcostsub"};
const QStringList kTotalesDsp = {"finperstotal", "fincoltotal", "finadqtotal",    "finalttotal", "findastotal",
                                 "finindtotal",  "findertotal", "finderpertotal", "fintotal"};
// Paired by position with kTotalesPlan in the same way, the sum over the years coming last.
const QStringList kAnyos = {"despesa2018", "despesa2019", "despesa2020", "despesa2021", "despesa2022", "despesatotalanys"};
const QStringList kTotalesPlan = {"des2018total", "des2019total", "des2020total",
                                  "des2021total", "des2022total", "destotalanys"};

// Annexes are appended, so the order of the calls fixes each one's index, whatever its id. The
// document is const, yet the additions reach the caller's, because QDom objects are handles on
// shared nodes.
void anexo(const QDomDocument& doc, const QString& id, const QList<std::pair<QString, QString>>& campos) {
    TXMLAnexoType a = GetSolicitud(doc).Get_Datos().Get_Anexos().Add();
    a.Set_Id(id);
    for (const auto& [n, v] : campos) {
        TXMLCampoType c = a.Get_Datos_anexo().Get_Campos().Add();
        c.Set_Nombre(n);
        c.Set_Valor(v);
    }
}

struct Fixture {
    TFormularioTablasPrueba f;
    TTotalesFinanciacion t{f};
    TStringAlignGrid* dsp = f.grid("dsp", 10);
    TStringAlignGrid* plan = f.grid("plan", 7);
    TStringAlignGrid* lista = f.grid("empresaspp", 1);
    Fixture() {
        f.edit("solemp", "Empresa sol·licitant amb un nom de cinquanta lletres");  // 52 characters
        // Every amount is different, 1.000,00 to 9.000,00 here and 100,00 to 600,00 for the years,
        // so a value that lands in the wrong column changes a total.
        for (int i = 0; i < kSolicitante.size(); ++i) f.edit(kSolicitante[i], FormatearImporte(1000 * (i + 1)));
        for (int i = 0; i < kAnyos.size(); ++i) f.edit(kAnyos[i], FormatearImporte(100 * (i + 1)));
        for (const QString& n : kTotalesDsp + kTotalesPlan) f.edit(n, "0,00");
        dsp->SetColWidths(0, 290);
        for (int c = 1; c < 10; ++c) dsp->SetColWidths(c, 88);
        t.Instalar();
    }
    QStringList totales(const QStringList& noms) {
        QStringList out;
        for (const QString& n : noms) out << f.texto(n);
        return out;
    }
};

}  // namespace

TEST(TablasFinanciacion, WithoutParticipantsEveryTotalIsTheApplicants) {
    Fixture x;
    // A list holding only this entry counts as no participant, so the table keeps its title and
    // the applicant's row.
    x.lista->SetCells(0, 1, "<nova empresa>");
    x.t.TotalesCategorias();
    x.t.TotalesAnyos();
    EXPECT_EQ(x.dsp->RowCount(), 2);
    EXPECT_EQ(x.dsp->Cells(0, 1), "Empresa sol·licitant amb un nom de cinquant");  // 43 characters
    EXPECT_EQ(x.plan->Cells(0, 1), "Empresa sol·licitant amb un nom de cinquanta lletres");
    EXPECT_EQ(x.totales(kTotalesDsp), x.totales(kSolicitante));
    EXPECT_EQ(x.totales(kTotalesPlan), x.totales(kAnyos));
    EXPECT_EQ(x.f.Componente("fintotal", TAmbitoTabla::Formulario)->property("Tag").toInt(), 10);
    EXPECT_EQ(x.f.Componente("dsp", TAmbitoTabla::Formulario)->property("Tag").toInt(), 10);
}

TEST(TablasFinanciacion, ParticipantsComeFromTheirStoredAnnexes) {
    Fixture x;
    const QString cinquanta = "Participant amb un nom llarg de cinquanta lletres.";
    ASSERT_EQ(cinquanta.size(), 50);
    // Annex 0 and 2 are participants; annex 1 is not (its id holds "pag") and its row is left alone.
    anexo(x.f.FDoc, "1",
          {{"fitxempnom", cinquanta},
           {"perstotal", ""},
           {"coltotal", "1.000,00"},
           {"adqtotal", "2,00"},
           {"alttotal", "3,00"},
           {"gestotal", "4,00"},
           {"indtotal", "5,00"},
           {"ea5", "1.014,00"},
           {"fdespesa2018", "7,00"},
           {"fdespesatotalanys", "7,00"},
           {"altre", "99,00"}});
    anexo(x.f.FDoc, "pag1", {{"fitxempnom", "No és cap participant"}, {"perstotal", "500,00"}});
    anexo(x.f.FDoc, "2", {{"fitxempnom", "Segona"}, {"coltotal", "2.345,67"}});
    // The title, one row for each annex and the new-company entry make five. Annex k goes to row k
    // + 2 of the financing table, after the title and the applicant.
    x.lista->SetRowCount(5);
    x.lista->SetCells(0, 4, "<nova empresa>");
    // Written before TotalesCategorias sizes the table, so the text has to survive both the
    // resizing and the pass over the skipped annex.
    x.dsp->SetCells(0, 3, "fila del full");
    x.t.TotalesCategorias();
    x.t.TotalesAnyos();

    ASSERT_EQ(x.dsp->RowCount(), 5);
    EXPECT_EQ(x.dsp->Rows(2), QStringList({cinquanta.left(43), "0,00", "1.000,00", "2,00", "3,00", "4,00", "5,00", "0,00",
                                           "0,00", "1.014,00", ""}));
    EXPECT_EQ(x.dsp->Cells(0, 3), "fila del full");
    EXPECT_EQ(x.dsp->Cells(1, 3), "");
    // A field the annex does not store leaves its cell as it was; columns 7 and 8 are always "0,00".
    EXPECT_EQ(x.dsp->Rows(4), QStringList({"Segona", "", "2.345,67", "", "", "", "", "0,00", "0,00", "", ""}));
    EXPECT_EQ(x.f.texto("fincoltotal"), "5.345,67");  // 2.000,00 + 1.000,00 + 2.345,67
    // The 4,00 stored as gestotal went to column 5, and column 7 is "0,00" for participants, so
    // this total stays at the applicant's 7.000,00.
    EXPECT_EQ(x.f.texto("findertotal"), x.f.texto("gestotalsol"));
    // The empty perstotal counts as zero, the second participant stores none, and the 500,00 of
    // the skipped annex stays out.
    EXPECT_EQ(x.f.texto("finperstotal"), "1.000,00");
    EXPECT_EQ(x.plan->Cells(0, 2), cinquanta);
    EXPECT_EQ(x.plan->Cells(1, 2), "7,00");
    EXPECT_EQ(x.f.texto("des2018total"), "107,00");
    EXPECT_EQ(x.dsp->RowHeights(2), 36);  // 43 characters in a 290-pixel column wrap at 41

    // A damaged stored amount: the cells are written and it adds nothing to the totals.
    anexo(x.f.FDoc, "3", {{"adqtotal", "3,0x"}});
    // Annex 3 needs this extra list row to reach row 5 of the table.
    x.lista->SetRowCount(6);
    EXPECT_NO_THROW(x.t.TotalesCategorias());
    EXPECT_EQ(x.dsp->Cells(3, 5), "3,0x");
    EXPECT_EQ(x.f.texto("fincoltotal"), "5.345,67");
    // 3.000,00 from the applicant plus 2,00 from the first annex, without the damaged "3,0x".
    EXPECT_EQ(x.f.texto("finadqtotal"), "3.002,00");
}

// The form as made, before any application is open: its totals start at "0,00", and a total the
// user changes reaches the financing tables with nothing stored to add (no error box).
TEST(TablasFinanciacion, BeforeAnApplicationIsOpenTheApplicantsTotalsStillAddUp) {
    testing_support::TempProgramFolder carpeta;
    testing_support::MessageRecorder rec;  // any box fails the test
    TFZEMVO f;
    for (const QString& n : QStringList{"despesatotalanys"} + kTotalesDsp + kTotalesPlan)
        EXPECT_EQ(f.Edit(n)->text(), "0,00") << n.toStdString();
    f.Edit("perstotalsol")->setText("1.500,00");
    f.Edit("despesa2019")->setText("250,00");
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(" | ").toStdString();
    // Neither calculation method is called here: setting the text alone has filled row 1 and the
    // total.
    EXPECT_EQ(f.Grid("dsp")->Cells(1, 1), "1.500,00");
    EXPECT_EQ(f.Edit("finperstotal")->text(), "1.500,00");
    EXPECT_EQ(f.Grid("plan")->Cells(2, 1), "250,00");
    EXPECT_EQ(f.Edit("des2019total")->text(), "250,00");
}
