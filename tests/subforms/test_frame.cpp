// The participant frame: its pages and fields, and its annex binding (write, load, clear, show).
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UCampos.h"
#include "framework/UPaginas.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFrame_empresas.h"

#include <QLabel>
#include <functional>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// The frame calls back into its owner for clearing grids and for recalculating totals. Here only
// the grid clearing does real work, so these tests see the frame's own behaviour without totals or
// summaries being written into its fields.
class PropietarioPrueba : public IPropietarioFrameEmpresas {
public:
    // The grid is really emptied, not just counted: the load test expects a three-row grid to be
    // back at two rows after LimpiarCampos, and that happens through this callback.
    void LimpiarGrid(TStringAlignGrid* grid) override {
        VaciarGrid(grid);
        ++limpiados;
    }
    // Constant false, so the frame is told that no participant load is under way. The damaged
    // annex test raises the frame's own Cargando flag instead.
    bool CargandoParticipante() const override { return false; }
    void TotalesParticipante() override {}
    void ResumenActividades() override {}
    // Counts calls, not distinct grids, and is not reset during a test, so any clearing since the
    // fixture was built adds to it. That is why it is checked with "at least".
    int limpiados = 0;
};

// One empty annex inside a request document of its own. A test writes into it through campos() and
// tablas() and reads it back through the same calls, so what it checks is the document's content
// and not a copy kept by the frame.
struct Anexo {
    QDomDocument doc = DocumentoVacio();
    TXMLAnexoType anexo;
    // The annex is added in the body because it has to be created inside doc, which is already
    // constructed by then.
    Anexo() { anexo = GetSolicitud(doc).Get_Datos().Get_Anexos().Add(); }
    // Although const, this returns a handle onto the document: fields added or changed through it
    // are seen by the next call. The unchanged check relies on that, altering the annex through a
    // const reference.
    TXMLCamposType campos() const { return anexo.Get_Datos_anexo().Get_Campos(); }
    TXMLTablasType tablas() const { return anexo.Get_Datos_anexo().Get_Tablas(); }
    // Keeps document order and repeated names. The repeats matter, because a field stored twice is
    // detected by comparing the length of this list with the size of a set made from it.
    QStringList nombresCampos() const {
        QStringList r;
        for (int i = 0; i < campos().Count(); ++i) r << campos().Get_Campo(i).Get_Nombre();
        return r;
    }
    // Ids come in stored order, so comparing them with kTablas checks the order of the tables as
    // well as their presence.
    QStringList idsTablas() const {
        QStringList r;
        for (int i = 0; i < tablas().Count(); ++i) r << tablas().Get_Tabla(i).Get_Id();
        return r;
    }
};

// GoogleTest builds a new fixture for every test, so each one starts from a freshly constructed
// frame with its initial texts, ticks and row counts, and nothing a test changes reaches the next.
class FrameTest : public ::testing::Test {
protected:
    FrameTest() {
        frame.SetPropietario(&propietario);
        frame.resize(1200, 800);
    }
    // Declared before the frame so that it is destroyed after it: the frame holds a pointer to
    // this owner, which must stay valid while the frame is being torn down.
    PropietarioPrueba propietario;
    TFrame_empresas frame;
};

// The fields of the frame as its pages list them, generated families aside.
const QStringList kCamposListados = {"validada",
                                     "validat",
                                     "fitxemprepresentant",
                                     "fitxemppersocon",
                                     "fitxempConTecnic",
                                     "fitxemppj1",
                                     "fitxemppj2",
                                     "fitxempnom",
                                     "fitxemnif",
                                     "fitxemptipus",
                                     "fitxempsigla",
                                     "fitxempdirecc",
                                     "fitxempfax",
                                     "fitxempcp",
                                     "fitxempmuni",
                                     "fitxempcomar",
                                     "fitxemprepresentantnom",
                                     "fitxemprepresentantcognom1",
                                     "fitxemprepresentantcognom2",
                                     "fitxempcarrec",
                                     "fitxempcorreoreplegal",
                                     "fitxemppersoconnom",
                                     "fitxemppersoconcognom1",
                                     "fitxemppersoconcognom2",
                                     "fitxemptel",
                                     "fitxempcorreo",
                                     "fitxempConTecnicnom",
                                     "fitxempConTecniccognom1",
                                     "fitxempConTecniccognom2",
                                     "fitxempEmailTecnic",
                                     "fitxempdadestelfmobil",
                                     "fitxempweb",
                                     "fitxempanyf",
                                     "fitxempiae",
                                     "fitxempcnae",
                                     "fitxempact1",
                                     "fitxemptanc",
                                     "fitxempfac",
                                     "fitxempact",
                                     "fitxempporccapital",
                                     "fitxempdadesdespesard",
                                     "fitxempdadesfactinter",
                                     "fitxempinnovacio_si",
                                     "fitxempinnovacio_no",
                                     "fep1",
                                     "fep2",
                                     "fitxemplantilla",
                                     "fitxempanim1",
                                     "fitxempanim2",
                                     "fitxempdadesnom_2",
                                     "fitxempdadessigla_1",
                                     "fitxempdadesdirecc_2",
                                     "fitxempdadescp_1",
                                     "fitxempdadesmunici_1",
                                     "fitxempdadescomarca_1",
                                     "fitxempdadescnae_1",
                                     "fitxempdadesact1_1",
                                     "fitxempdadestel1_1",
                                     "accionista1",
                                     "accionista4",
                                     "plantilla1",
                                     "plantilla4",
                                     "facturacion1",
                                     "facturacion4",
                                     "participacion1",
                                     "participacion4",
                                     "fitxempsenyor",
                                     "fitxempdni",
                                     "fitxempempresa",
                                     "fitxempproj",
                                     "fitxempinvpre",
                                     "fsol1",
                                     "fsol2",
                                     "fsol3",
                                     "fsol4",
                                     "fsolsancionat1",
                                     "fsolsancionat2",
                                     "fitxempsoltip",
                                     "fsol7",
                                     "fsol8",
                                     "fimportremuneracio",
                                     "fobservacions",
                                     "fsol18",
                                     "fsol5",
                                     "fsol6",
                                     "fsol9",
                                     "fsol10",
                                     "fsol11",
                                     "fsol12",
                                     "fsol23",
                                     "fsol24",
                                     "fsol14",
                                     "fsol15",
                                     "fsol16",
                                     "fsol17",
                                     "fsol25",
                                     "fsol26",
                                     "fsol13",
                                     "fsol39",
                                     "fsol40",
                                     "fobservacions1",
                                     "fsol41",
                                     "fsol42",
                                     "fitxempdginiral",
                                     "fitxempdgfinral",
                                     "fanyf",
                                     "fmunif",
                                     "fdiaf",
                                     "fmesf",
                                     "flopd",
                                     "dimensio_par",
                                     "dadgdirecc_par",
                                     "dadgcp_par",
                                     "dadgmunici_par",
                                     "dadgcomarca_par",
                                     "ea1",
                                     "ea2",
                                     "ea3",
                                     "ea4",
                                     "ea5",
                                     "ea6",
                                     "ea7",
                                     "ea8",
                                     "perstotal",
                                     "indtotal",
                                     "colai",
                                     "adqgenane",
                                     "viatrecerca",
                                     "viatdesen",
                                     "viatgen",
                                     "viattotal",
                                     "audrecerca",
                                     "auddesen",
                                     "audgen",
                                     "audtotal",
                                     "total_dvp",
                                     "total_aud",
                                     "total_dgp",
                                     "total_ppcp",
                                     "total_cep",
                                     "total_aep",
                                     "total_adp",
                                     "total_dasp",
                                     "total_indp",
                                     "total_resActPar",
                                     "ftresofer_si",
                                     "Imp2",
                                     "Imp5",
                                     "Imp6",
                                     "Imp7",
                                     "Imp8",
                                     "Imp4",
                                     "Imp_7par",
                                     "PBEditEx1",
                                     "PBEditEx2",
                                     "mem2_7_11_4",
                                     "mem2_7_11_6",
                                     "mem2_7_11_9",
                                     "mem2_8_11_2",
                                     "mem2_8_11_5",
                                     "fmesura1",
                                     "fmesura10",
                                     "faltres_mesures",
                                     "frespsol1",
                                     "frespsol13",
                                     "faltra_activitat",
                                     "fmemfeder",
                                     "fmemris",
                                     "fdespesa2018",
                                     "fdespesa2022",
                                     "fdespesatotalanys",
                                     "codTAVEK_S_5",
                                     "codTAVEK_S_10",
                                     "codTAVEK_S_18"};

// The order is part of the check, since the stored ids are compared as a list. The positions are
// also used elsewhere: index 14, the last, is mem2_9, the table that the unchanged check removes
// from the annex. A table added to the frame needs its id here, at the place where it is saved.
const QStringList kTablas = {"GridCapital_par",
                             "gridResActPar",
                             "perp",
                             "dpc2",
                             "rolActivitatp",
                             "rolActivitatGesp",
                             "dcd3",
                             "dmi2",
                             "ddv",
                             "daud2",
                             "dad2",
                             "dasp",
                             "mem2_7",
                             "mem2_8",
                             "mem2_9"};

// Clearing first gives known contents, so each table is in its empty form when saved. The field
// names are then checked in three parts: the fixed list, the indicator families by year, and the
// personnel and cost families by category.
TEST_F(FrameTest, AnnexOfAClearedFrameHoldsEveryFieldButTheCountAndExactlyTheFifteenTables) {
    frame.LimpiarCampos();
    Anexo a;
    frame.GuardarCampos(a.campos(), true);
    frame.GuardarTablas(a.tablas());
    const QStringList campos = a.nombresCampos();
    // A set drops repeats, so it is smaller than the list as soon as one name occurs twice. It
    // also serves the many lookups below.
    const QSet<QString> conjunto(campos.begin(), campos.end());
    EXPECT_EQ(conjunto.size(), campos.size()) << "a field stored twice";
    // The participant count is left out of the save on purpose; the load test relies on the same
    // rule when it finds this edit still empty after loading.
    EXPECT_FALSE(conjunto.contains("fitxempnum"));
    for (const QString& n : kCamposListados) EXPECT_TRUE(conjunto.contains(n)) << n.toStdString();
    // Each family has 33 indicators over 7 years, so 231 names. The number and the year are simply
    // joined: indicator 12 in 2021 gives find122021. The year always has four digits, so the last
    // four are the year and no two pairs share a name.
    for (int i = 1; i <= 33; ++i)
        for (int y = 2017; y <= 2023; ++y) {
            EXPECT_TRUE(conjunto.contains(QStringLiteral("find%1%2").arg(i).arg(y))) << i << " " << y;
            EXPECT_TRUE(conjunto.contains(QStringLiteral("facumind%1%2").arg(i).arg(y))) << i << " " << y;
        }
    // Six categories by eight suffixes give 48 names, such as persrecerca or indgenane. Each
    // combination must be stored, including those whose edit is disabled.
    for (const char* c : {"pers", "col", "adq", "alt", "ges", "ind"})
        for (const char* f : {"recerca", "desen", "gen", "ai", "recercaane", "desenane", "genane", "total"})
            EXPECT_TRUE(conjunto.contains(QString::fromUtf8(c) + QString::fromUtf8(f))) << c << f;
    EXPECT_EQ(a.idsTablas(), kTablas);
    // An empty table is stored as its empty row and the row past its end, each with the hidden cell.
    for (int t = 0; t < a.tablas().Count(); ++t) {
        // The grid is looked up by the stored id, which ties each saved table to the grid it came
        // from whatever its number of columns.
        const TXMLTablaType tabla = a.tablas().Get_Tabla(t);
        const TStringAlignGrid* g = frame.Grid(tabla.Get_Id());
        // Fatal rather than a plain expectation, because the next line reads row 0 and needs it to
        // exist.
        ASSERT_EQ(tabla.Get_Filas().Count(), 2) << tabla.Get_Id().toStdString();
        EXPECT_EQ(tabla.Get_Filas().Get_Fila(0).Count(), g->ColCount() + 1);
    }
}

// The steps are set, save, clear, load, compare. Clearing in between is what gives the test its
// meaning: without it the values would still be in the frame and a load that did nothing would
// pass.
TEST_F(FrameTest, AnnexLoadsBackIntoTheSameValues) {
    // One value of every kind, hidden fields and hidden grids included.
    frame.Edit("fitxempnom")->setText("Empresa Prova SL");
    frame.Edit("validada")->setText("SÍ");
    frame.Edit("facumind52019")->setText("12,00");
    // The line break is a carriage return plus a line feed, and it must come back as exactly that
    // pair. A save or load that reduced it to a single line feed would fail the comparison below.
    frame.Control<TMemoEx>("fobservacions1")->SetText("línia 1\r\nlínia 2");
    frame.Control<TCheckBoxEx>("fsol15")->setChecked(true);
    frame.Control<TComboBoxExt>("fitxempsoltip")->setCurrentIndex(2);
    // Row 0 holds the titles, so three rows mean two rows of data, and the cell written next,
    // column 0 of row 2, is in the second. After clearing, the grid has two rows, so loading has
    // to add one before "Anna" has a place.
    frame.Grid("dpc2")->SetRowCount(3);
    frame.Grid("dpc2")->SetCells(0, 2, "Anna");
    frame.Grid("rolActivitatp")->SetCells(2, 1, "Directora");
    // A value that must not survive: it is not saved, so after clearing and loading the edit has
    // to be empty and not "3".
    frame.Edit("fitxempnum")->setText("3");
    Anexo a;
    frame.GuardarCampos(a.campos(), true);
    frame.GuardarTablas(a.tablas());

    frame.LimpiarCampos();
    EXPECT_EQ(frame.Edit("fitxempnom")->text(), "");
    EXPECT_EQ(frame.Grid("dpc2")->RowCount(), 2);
    // One call for each of the fifteen tables at least, which shows that the frame hands its grids
    // to the owner for clearing instead of emptying them by itself.
    EXPECT_GE(propietario.limpiados, 15);

    frame.CargarCampos(a.campos());
    frame.CargarTablas(a.tablas());
    EXPECT_EQ(frame.Edit("fitxempnom")->text(), "Empresa Prova SL");
    EXPECT_EQ(frame.Edit("validada")->text(), "SÍ");
    EXPECT_EQ(frame.Edit("facumind52019")->text(), "12,00");
    EXPECT_EQ(frame.Control<TMemoEx>("fobservacions1")->Text(), "línia 1\r\nlínia 2");
    EXPECT_TRUE(frame.Control<TCheckBoxEx>("fsol15")->isChecked());
    // The other box of the same group as fsol15. It was never ticked, so loading must bring back
    // the tick on the right box only.
    EXPECT_FALSE(frame.Control<TCheckBoxEx>("fsol14")->isChecked());
    EXPECT_EQ(frame.Control<TComboBoxExt>("fitxempsoltip")->currentIndex(), 2);
    EXPECT_EQ(frame.Grid("dpc2")->RowCount(), 3);
    EXPECT_EQ(frame.Grid("dpc2")->Cells(0, 2), "Anna");
    EXPECT_EQ(frame.Grid("rolActivitatp")->Cells(2, 1), "Directora");
    EXPECT_EQ(frame.Edit("fitxempnum")->text(), "") << "the count is never stored, so it stays as cleared";

    // Saving twice with clearing leaves one entry per field.
    const int n = a.campos().Count();
    // The annex already holds n fields here. The true argument makes the save clear them first; a
    // save that merely appended would leave 2n entries.
    frame.GuardarCampos(a.campos(), true);
    EXPECT_EQ(a.campos().Count(), n);
}

// The quick unchanged check answers "equal" only for the annex the frame would write now; any
// change of a value, a cell, a row or the annex's own shape is "not known to be equal".
TEST_F(FrameTest, AnnexMatchesTheFrameOnlyWhenItHoldsExactlyWhatTheFrameWrites) {
    // The ampersand and the angle brackets have to be escaped in XML text, so the "as written"
    // case also shows that a value containing them still compares as equal.
    frame.Edit("fitxempnom")->setText("Empresa & <Prova>");
    frame.Grid("dpc2")->SetRowCount(3);
    frame.Grid("dpc2")->SetCells(0, 2, "Anna");
    // Each case is a label for the failure message, a change made after the save and before the
    // comparison, and the expected answer. The change gets both sides, so it can alter the frame
    // or the stored annex; a difference on either must be noticed.
    const struct {
        const char* cas;
        std::function<void(TFrame_empresas&, const Anexo&)> canvi;
        bool igual;
    } casos[] = {
        {"as written", [](TFrame_empresas&, const Anexo&) {}, true},
        {"an edit", [](TFrame_empresas& f, const Anexo&) { f.Edit("fitxemnif")->setText("B1"); }, false},
        {"an edit emptied", [](TFrame_empresas& f, const Anexo&) { f.Edit("fitxempnom")->setText(""); }, false},
        {"a box", [](TFrame_empresas& f, const Anexo&) { f.Control<TCheckBoxEx>("fsol15")->setChecked(true); }, false},
        {"a cell", [](TFrame_empresas& f, const Anexo&) { f.Grid("dpc2")->SetCells(1, 2, "x"); }, false},
        {"a row", [](TFrame_empresas& f, const Anexo&) { f.Grid("mem2_9")->SetRowCount(3); }, false},
        {"a stored value", [](TFrame_empresas&, const Anexo& a) { a.campos().Get_Campo(3).Set_Valor("x"); }, false},
        {"a stored field more", [](TFrame_empresas&, const Anexo& a) { a.campos().Add().Set_Nombre("otro"); }, false},
        {"a stored table less", [](TFrame_empresas&, const Anexo& a) { a.tablas().Remove(a.tablas().Get_Tabla(14)); }, false},
        // Text that a save never writes: an empty text node where the short form stands.
        {"an empty text node",
         [](TFrame_empresas&, const Anexo& a) {
             // Searches by name because the position of this field in the annex is not fixed here.
             // The field is empty in this test, which the assertion below depends on.
             for (int i = 0; i < a.campos().Count(); ++i)
                 if (a.campos().Get_Campo(i).Get_Nombre() == "fitxemnif") {
                     QDomElement v = a.campos().Get_Campo(i).Elemento().firstChildElement("valor");
                     // An empty value is stored as an element with no children. The assertion
                     // confirms that form before it is altered; when it fails it leaves only this
                     // lambda, and the comparison still runs.
                     ASSERT_TRUE(v.firstChild().isNull());
                     // The value still reads as an empty string after this; only the shape of the
                     // XML differs. The expected answer is nevertheless false, since the check may
                     // say "equal" only for what a save would write.
                     v.appendChild(v.ownerDocument().createTextNode(""));
                 }
         },
         false},
    };
    // Every pass saves into a new annex, applies its change, compares and then restores the frame.
    // Annex changes need no undoing, as the annex goes out of scope with the pass.
    for (const auto& c : casos) {
        // Read before the change, so that the restoring lines can put back whatever the edits
        // held.
        const QString nom = frame.Edit("fitxempnom")->text(), nif = frame.Edit("fitxemnif")->text();
        Anexo a;
        frame.GuardarCampos(a.campos(), true);
        frame.GuardarTablas(a.tablas());
        c.canvi(frame, a);
        EXPECT_EQ(frame.CoincideConAnexo(a.campos(), a.tablas()), c.igual) << c.cas;
        // Back to the frame every case starts from.
        frame.Edit("fitxempnom")->setText(nom);
        // A new case that changes the frame needs its undo among these lines. If "B1" stayed here
        // after the "an edit" case, the empty text node case would find a text child under the
        // value and its assertion would fail.
        frame.Edit("fitxemnif")->setText(nif);
        frame.Control<TCheckBoxEx>("fsol15")->setChecked(false);
        frame.Grid("dpc2")->SetCells(1, 2, "");
        // Two rows are the empty state of a grid: the titles and one blank row.
        frame.Grid("mem2_9")->SetRowCount(2);
    }
}

// The annex is built by hand with bad entries placed among good ones. No entry may throw, and none
// may stop the ones after it from being loaded.
TEST_F(FrameTest, DamagedAnnexLoadsAsFarAsItCan) {
    Anexo a;
    // Appends an entry without checking the name, so it can store names the frame does not know or
    // spells differently. Entries stay in the order of the calls.
    auto campo = [&](const QString& n, const QString& v) {
        const TXMLCampoType c = a.campos().Add();
        c.Set_Nombre(n);
        c.Set_Valor(v);
    };
    // Not a usable choice for the combo box; loading it must leave nothing selected, index -1.
    campo("fitxempsoltip", "x");
    campo("FITXEMPNOM", "Nom en majúscules");  // names are matched without regard to case
    campo("fsol2", "sí");                      // anything but "S" is unticked
    // No control has this name, so loading has to pass over it. The valid entry that follows shows
    // that the load went on.
    campo("nocampo", "1");
    campo("fitxemnif", "B12345678");
    // The combo box and the tick box are first given the opposite of what is expected, so that
    // index -1 and the unticked state can only come from the load and not from the initial state.
    frame.Control<TComboBoxExt>("fitxempsoltip")->setCurrentIndex(1);
    frame.Control<TCheckBoxEx>("fsol2")->setChecked(true);
    const TXMLTablaType t = a.tablas().Add();
    // The id finds a component, but not a grid. The load must skip this table, and the edit must
    // keep the text that the field entry gave it.
    t.Set_Id("fitxempnom");  // a table named after an edit
    t.Get_Filas().Add().Add("x");
    const TXMLTablaType t2 = a.tablas().Add();
    // A real table with short rows: the first has a single cell although the grid has more
    // columns, and the second has none. Stored row 0 goes to grid row 1, below the titles, so its
    // "1" is read back from column 0 of row 1.
    t2.Set_Id("mem2_9");
    t2.Get_Filas().Add().Add("1");
    t2.Get_Filas().Add();

    frame.Cargando = true;  // as the form raises it around a load
    EXPECT_NO_THROW(frame.CargarCampos(a.campos()));
    EXPECT_NO_THROW(frame.CargarTablas(a.tablas()));
    frame.Cargando = false;
    EXPECT_EQ(frame.Control<TComboBoxExt>("fitxempsoltip")->currentIndex(), -1);
    EXPECT_EQ(frame.Edit("fitxempnom")->text(), "Nom en majúscules");
    EXPECT_FALSE(frame.Control<TCheckBoxEx>("fsol2")->isChecked());
    EXPECT_EQ(frame.Edit("fitxemnif")->text(), "B12345678");
    EXPECT_EQ(frame.Grid("mem2_9")->Cells(0, 1), "1");
}

TEST_F(FrameTest, PagesCaptionsAndInitialTabs) {
    TPaginas* p = frame.AdvPageControl2();
    // Fatal, because the loop below runs up to the page count and indexes the expected list, which
    // has thirteen entries.
    ASSERT_EQ(p->count(), 13);
    // Object name, tab text and whether the tab is shown, in page order. The texts are compared
    // exactly, so the leading and trailing spaces count.
    const QList<std::tuple<QString, QString, bool>> esperadas = {
        {"AdvTabSheet1", "Sol·licitud ", true},
        {"AdvTabSheet2", "Pressupost", true},
        {"AdvTabSheet8", "Desglos. Personal", true},
        {"AdvTabSheet4", " Desglos. col·laboracions/equipaments ", true},
        {"AdvTabSheet6", " Desglos. difusió/auditoria", false},
        {"advtbsht1", "Desglos. altres/serveis assessorament", true},
        {"AdvTabSheet3", "Declaració d'altres ajuts ", false},
        {"AdvTabSheet5", " Ajuts mínimis", false},
        {"AdvTabSheet7", " Assetjament sexual ", false},
        {"AdvTabSheet9", "Assetjament sexual", false},
        {"AdvTabSheet10", " Qüestionari ane ", false},
        {"AdvTabSheet11", " Indicadors ", true},
        {"AdvTabSheet12", "Pla de finançament ", true},
    };
    for (int i = 0; i < p->count(); ++i) {
        const auto& [nombre, titulo, visible] = esperadas[i];
        EXPECT_EQ(p->widget(i)->objectName(), nombre);
        EXPECT_EQ(p->tabText(i), titulo);
        EXPECT_EQ(p->isTabVisible(i), visible) << nombre.toStdString();
    }
    EXPECT_TRUE(frame.Constructor().Marcadores().isEmpty());
}

TEST_F(FrameTest, ANewFrameShowsTheTitlesAndWidthsOfItsTables) {
    // Tables titled from their definitions and tables titled by the frame alone, hidden columns too.
    const QList<std::tuple<QString, int, QString, int>> casos = {
        {"perp", 0, "Nom", 341},
        {"perp", 4, "Breu curriculum vitae", 0},
        {"dpc2", 6, "Import (€)", 117},
        {"dcd3", 0, "Nom de l'entitat", 1},
        {"dmi2", 1, "Proveïdor", 0},
        {"dad2", 3, "Import sense IVA (€)", 117},
        {"daud2", 1, "Activitat", 70},
        {"dasp", 1, "Actuació subcontractada", 257},
        {"gridResActPar", 5, "Assesorament en innovació (€)", 87},
        {"ddv", 0, "Descripció despesa", 514},
        {"GridCapital_par", 2, "Facturació (€)", 175},
        {"mem2_8", 10, "Observacions", 158},
        {"mem2_9", 1, "Descripció", 1162},
    };
    // Row 0 is the title row. A column of width 0 or 1 is out of sight but still carries its
    // title, so such columns are checked like the rest.
    for (const auto& [grid, columna, titulo, ancho] : casos) {
        TStringAlignGrid* g = frame.Grid(grid);
        ASSERT_TRUE(g) << grid.toStdString();
        EXPECT_EQ(g->Cells(columna, 0), titulo) << grid.toStdString() << " " << columna;
        EXPECT_EQ(g->ColWidths(columna), ancho) << grid.toStdString() << " " << columna;
    }
}

TEST_F(FrameTest, FieldPropertiesFollowTheirRows) {
    // One row of expected properties for an edit. An empty nombreCampo means that the descriptive
    // name is not checked, as for indgenane.
    struct Caso {
        const char* nombre;
        const char* nombreCampo;
        bool obligado;
        int longitud, ayuda, tag;
        bool habilitado;
    };
    const Caso casos[] = {
        {"fitxempnom", "nom de l'empresa participant", true, 80, 32, 25, true},
        {"fitxemptipus", "Entitat jurídica", true, 17, 0, 25, false},
        {"fitxempweb", "adreça  web de l'empresa", false, 50, 0, 25, true},
        {"fitxempdadesnom_2", "nom del centre de l'entitat participant", true, 80, 0, 26, true},
        {"dadgcp_par", "codi postal del lloc de realització del projecte", true, 5, 0, 27, true},
        {"dimensio_par", "dimensió territorial", true, 0, 0, 10, false},
        {"fitxempsenyor", "nom del representant de l'empresa participant", false, 45, 0, 10, false},
        {"find32017", "Inversió privada, dins de la taula d'indicadors", true, 13, 82, 0, true},
        {"find72020", "Total participant en projectes cofinançats, dins de la taula d'indicadors", true, 9, 86, 10, false},
        {"find332023",
         "Previsió d'empreses que han introduït innovacions per reduir els residus, dins de la taula d'indicadors", true, 1,
         118, 0, true},
        {"facumind12017", "Inversió privada, dins de la taula d'indicadors", false, 18, 0, 0, false},
        {"fdespesa2020", "despesa subvencionable 2020", true, 15, 0, 0, true},
        {"indgenane", "", false, 12, 0, 10, false},
        {"ea5", "contribució al pressupost del projecte", false, 12, 0, 10, false},
        {"Imp_7par",
         "import total de la taula de desglossament de despeses de col·laboracions externes de l'organisme intermedi "
         "sol·licitant (difusió)",
         false, 0, 0, 10, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TPBEditEx* e = frame.Edit(c.nombre);
        ASSERT_NE(e, nullptr);
        if (*c.nombreCampo) {
            EXPECT_EQ(e->NombreCampo(), QString::fromUtf8(c.nombreCampo));
        }
        EXPECT_EQ(e->Obligado(), c.obligado);
        EXPECT_EQ(e->LongitudMaxima(), c.longitud);
        // Qt returns an invalid QVariant for a property that was never set, and its toInt() is 0,
        // so an expected 0 also covers an edit without this property.
        EXPECT_EQ(e->property("Ayuda").toInt(), c.ayuda);
        EXPECT_EQ(e->Tag(), c.tag);
        // isEnabled() is the effective state: an edit is also reported as disabled when one of its
        // parents is.
        EXPECT_EQ(e->isEnabled(), c.habilitado);
    }
    EXPECT_EQ(frame.Edit("validada")->text(), "NO");
    EXPECT_EQ(frame.Edit("persrecerca")->text(), "0,00");
    // The alignment also carries a vertical flag, so it is masked to compare the horizontal part
    // alone.
    EXPECT_EQ(frame.Edit("persrecerca")->alignment() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_FALSE(frame.Edit("fitxempnum")->isEnabled());
    // The order matters as well as the texts, since the choice is set and checked by index
    // elsewhere: index 2, used in the load test, is "mitjana".
    const QStringList tipos = {"micro", "petita", "mitjana", "gran"};
    auto* tipo = frame.Control<TComboBoxExt>("fitxempsoltip");
    ASSERT_EQ(tipo->count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tipo->itemText(i), tipos[i]);
    EXPECT_EQ(frame.Control<QPushButton>("BitBtn_entjur")->text(), "V");
    // The frame is not shown in this test, so isVisible() would be false for every control.
    // isVisibleTo() asks whether the button would appear if the frame were shown.
    EXPECT_FALSE(frame.Control<QPushButton>("btnAny2")->isVisibleTo(&frame));
}

TEST_F(FrameTest, CheckBoxGroupsAskTheirQuestionWithYesAndNo) {
    // The members are compared as an ordered list, so the boxes must be in the group in the order
    // given here, not merely be present.
    struct Caso {
        const char* grupo;
        QStringList miembros;
        const char* nombre;
        bool obligado;
    };
    const Caso casos[] = {
        {"pers_juridica",
         {"fitxemppj1", "fitxemppj2"},
         "disposa de personalitat jurídica i NIF propi de l'entitat participant",
         true},
        {"manifesta2", {"fsol1", "fsol2"}, "declaració d'altres ajuts de l'empresa participant", true},
        {"Fdata_dec", {"fsol14", "fsol15"}, "té previst dur a terme una actuació que requereix resolució d'exempció", true},
        {"Fantifrau", {"fsol13"}, "ha pres les mesures antifrau en l'execució de les operacions", true},
        {"FGlopd", {"flopd"}, "He llegit, entenc i accepto la següent Política de Privacitat de l'empresa participant", true},
        {"ftresofer", {"ftresofer_si"}, "es compromet a presentar les tres o més ofertes dels diferents proveïdors", true},
        {"fmesures",
         {"fmesura1", "fmesura2", "fmesura3", "fmesura4", "fmesura5", "fmesura6", "fmesura7", "fmesura8", "fmesura9",
          "fmesura10"},
         "Mesures assetjament sexual",
         false},
        {"ftipus_act", {"frespsol11", "frespsol12", "frespsol13"}, "tipus d'activitat", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grupo);
        auto* g = frame.Control<TGrupoEx>(c.grupo);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Nombre(), QString::fromUtf8(c.nombre));
        EXPECT_EQ(g->Obligado(), c.obligado);
        QStringList miembros;
        for (TCheckBoxEx* b : g->Miembros()) miembros << b->objectName();
        EXPECT_EQ(miembros, c.miembros);
    }
    // The question is shown beside its boxes; the boxes answer "Sí" and "No" ("yes" second where
    // the answer shows a page).
    EXPECT_EQ(frame.Control<TCheckBoxEx>("fitxemppj1")->text(), "Sí");
    EXPECT_EQ(frame.Control<TCheckBoxEx>("fitxemppj2")->text(), "No");
    EXPECT_EQ(frame.Control<TCheckBoxEx>("fsol1")->text(), "No");
    EXPECT_EQ(frame.Control<TCheckBoxEx>("fsol2")->text(), "Sí");
    // The label is named "lb_" plus the name of the group. Its text is the group's descriptive
    // name with a capital first letter and a question mark added: "té previst ..." becomes "Té
    // previst ...?".
    auto* pregunta = frame.findChild<QLabel*>("lb_Fdata_dec");
    ASSERT_NE(pregunta, nullptr);
    EXPECT_EQ(pregunta->text(), "Té previst dur a terme una actuació que requereix resolució d'exempció?");
    // These groups must exist under their names even though they hold no boxes; a missing one
    // fails the assertion before it is dereferenced.
    for (const char* g : {"FCorreo", "Flegislacio", "GrupoEx1", "manifesta", "Fajutaddi"}) {
        auto* grupo = frame.Control<TGrupoEx>(g);
        ASSERT_NE(grupo, nullptr) << g;
        EXPECT_TRUE(grupo->Miembros().isEmpty());
    }
}

TEST_F(FrameTest, EveryVisibleFieldHasACaption) {
    frame.show();
    for (QObject* o : frame.ComponentesFrame().Lista()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Leaves out components that are not widgets, widgets that CrearCampo does not turn into a
        // field, and fields hidden by themselves or by a parent below the frame.
        if (!w || !CrearCampo(w) || !w->isVisibleTo(&frame)) continue;
        if (qobject_cast<QCheckBox*>(w)) continue;  // a box shows its own text beside its question
        const QLabel* caption = frame.Constructor().CaptionDe(w);
        // A field laid out in a table has no caption of its own and is described by its accessible
        // name instead, so either of the two is enough.
        const bool enTabla = !w->accessibleName().isEmpty();
        EXPECT_TRUE((caption && !caption->text().isEmpty()) || enTabla) << w->objectName().toStdString();
    }
}

TEST_F(FrameTest, ShowingAControlOfAHiddenPageMakesThatPageCurrent) {
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    TPaginas* p = frame.AdvPageControl2();
    // Checks the starting point: the tab must be hidden beforehand, or the test would show nothing
    // about reaching a control on a hidden page.
    ASSERT_FALSE(frame.PaginaVisible("AdvTabSheet5"));
    frame.MostrarControl(frame.Grid("mem2_8"));
    EXPECT_EQ(p->currentWidget()->objectName(), "AdvTabSheet5");
    EXPECT_FALSE(frame.PaginaVisible("AdvTabSheet5")) << "the tab itself stays hidden";
    ZTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(frame.Grid("mem2_8")));

    // A second call from the hidden page to a control on a page with a visible tab, which shows
    // that the frame can leave the hidden page again.
    frame.MostrarControl(frame.Edit("find122021"));
    EXPECT_EQ(p->currentWidget()->objectName(), "AdvTabSheet11");
    ZTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(frame.Edit("find122021")));
}

TEST_F(FrameTest, ShowingAControlScrollsItsScrollBoxToIt) {
    // Half the fixture's usual height, so that fields far down a page begin outside the scrolled
    // view.
    frame.resize(1200, 400);
    frame.show();
    // The window has to be active, because QApplication::focusWidget() reports a widget only while
    // one of the application's windows has the keyboard focus.
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // Finds the nearest scroll area above the widget and asks whether the whole widget lies inside
    // its viewport. Partly cut off counts as not visible: in a viewport 400 high, a field 20 high
    // at y = 390 ends at 409 and gives false. Without a scroll area the answer is also false.
    auto visible = [](QWidget* w) {
        QScrollArea* area = nullptr;
        for (QWidget* p = w->parentWidget(); p && !area; p = p->parentWidget()) area = qobject_cast<QScrollArea*>(p);
        if (!area) return false;
        const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        return area->viewport()->rect().contains(r);
    };
    // Far down the first page, and again on a page not in front.
    for (const char* nombre : {"fobservacions", "find332023"}) {
        QWidget* campo = frame.Control(nombre);
        ASSERT_NE(campo, nullptr) << nombre;
        // Brings the field's page to the front without scrolling to it, and the events are then
        // processed so that the layout is settled before positions are measured. Only the
        // scrolling is left for MostrarControl to do.
        ActivarPaginasDe(campo);
        QApplication::processEvents();
        ASSERT_FALSE(visible(campo)) << nombre << " should start out of sight";
        frame.MostrarControl(campo);
        // Checked straight after the call with no events processed in between, so the scrolling
        // must be finished when MostrarControl returns. Only the focus is given time to arrive.
        EXPECT_TRUE(visible(campo)) << nombre;
        // QTRY_* only returns from a gtest body on a timeout; wait explicitly instead.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == campo; })) << nombre;
    }
}

TEST_F(FrameTest, ComponentsAreFoundByNameWithoutRegardToCase) {
    EXPECT_EQ(frame.BuscarComponente("FITXEMPNOM"), frame.BuscarComponente("fitxempnom"));
    EXPECT_NE(frame.BuscarComponente("Mem2_7"), nullptr);
    // An unknown name gives a null pointer and not an exception, so callers have to test the
    // result.
    EXPECT_EQ(frame.BuscarComponente("noexisteix"), nullptr);
    // The frame's registry holds only its own components.
    for (QObject* o : frame.ComponentesFrame().Lista())
        EXPECT_TRUE(frame.isAncestorOf(qobject_cast<QWidget*>(o)) || !o->isWidgetType());
}

}  // namespace
