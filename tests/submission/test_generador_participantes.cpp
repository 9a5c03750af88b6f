// The participant companies of the submission document, from the annexes of the data document.
#include "TestSupport.h"
#include "test_generador_formulario.h"

using namespace prueba_envio;

namespace {

// Generates whole submission documents from annexes placed in the data document and checks the
// participant companies that come out. The fixture holds the form and the participant frame in
// maps, and a test appends annexes to Datos; Participantes then generates, parses the text back
// and returns the `empresa` elements after the first, which is the applicant's. Datos keeps its
// annexes for the length of a test, so loops that want one company per pass assign a new empty
// document first. The frame's controls stay blank, which means that the values found in the output
// come from the annexes.
const QString kRDI = QStringLiteral("Projectes col·laboratius de recerca, desenvolupament experimental i innovació");

// The frame's fields the tests store, by kind; a stored name outside this list is no frame field.
const char* const kEditsFrame[] = {"fitxempnom",
                                   "fitxemnif",
                                   "fitxempdadesnom_2",
                                   "fitxempdirecc",
                                   "fitxempdadesdirecc_2",
                                   "dadgdirecc_par",
                                   "fitxempact",
                                   "fitxempsenyor",
                                   "fitxemppersocon",
                                   "fitxempConTecnic",
                                   "fitxempConTecnicnom",
                                   "fitxempEmailTecnic",
                                   "fitxemprepresentant",
                                   "fitxempcorreoreplegal",
                                   "dimensio_par",
                                   "persgen",
                                   "persgenane",
                                   "colgen",
                                   "gesai",
                                   "indgen",
                                   "facumind12017",
                                   "fdespesa2018"};
// The frame has these as check boxes, while an annex stores their state as the text "S" or "N".
const char* const kChecksFrame[] = {"fitxemppj2", "fsol2", "fsol7"};

// Form plays the main form and Frame the participant frame, which tells the generator what fields
// an annex may have. A control left out of Frame changes results: its stored value is written as
// "-".
class GeneradorParticipantes : public ::testing::Test {
protected:
    // Registers the frame's controls with blank values before any test runs. A test adds its data
    // through annexes, not by editing Frame.
    GeneradorParticipantes() : Datos(DocumentoVacio()) {
        for (const char* n : kEditsFrame) Frame.Edit(QString::fromLatin1(n), QString());
        for (const char* n : kChecksFrame) Frame.Check(QString::fromLatin1(n), false);
        Frame.Combo(QStringLiteral("fitxempsoltip"), QString());
        Frame.Memo(QStringLiteral("fmemfeder"), {});
        // Registers the grid's name and class with no rows or columns, since the shareholder rows
        // are read from the annex's stored table.
        Frame.Componente(QStringLiteral("GridCapital_par"), ILecturaFormulario::TClase::Rejilla);
        // With a count of zero or less the generator writes no participant at all, so the tests
        // need a positive number here.
        Form.Edit(QStringLiteral("dadgnemp"), QStringLiteral("1"));
    }

    // Appends to Datos with the default 11 columns: a stored row gets 12 cells, and a blank row is
    // added at the end of the table.
    void Anexo(const TAnexoPrueba& a) { AnyadirAnexo(GetSolicitud(Datos), a); }
    // The participants' `empresa` elements, after the applicant's.
    QList<QDomElement> Participantes() {
        // Runs a full generation and parses its text, so a call reflects the annexes present at
        // that moment. It also checks that the first company is the applicant and that the others
        // are participants, and leaves the applicant in Solicitante for later comparison.
        QString xml;
        GenerarXMLSolicitud(TOrigenEnvio{Form, Frame, GetSolicitud(Datos)}, QString(), xml);
        const QList<QDomElement> e =
            Elementos(Leer(xml).documentElement().firstChildElement("projecte").firstChildElement("empreses"), "empresa");
        // value(0) gives a null element when the list is empty; En then returns "<absent>" and the
        // check fails without reading out of range.
        EXPECT_EQ(En(e.value(0), "tipusparticip"), "Sol·licitant");
        for (const QDomElement& p : e.mid(1)) EXPECT_EQ(En(p, "tipusparticip"), "Participant");
        Solicitante = e.value(0);
        return e.mid(1);
    }
    // Needs a document with no participant annex yet, because it appends one and expects exactly
    // one company back. A loop must therefore renew Datos before calling it again.
    QDomElement Unico(const TAnexoPrueba& a) {
        Anexo(a);
        const QList<QDomElement> p = Participantes();
        EXPECT_EQ(p.size(), 1);
        return p.value(0);
    }

    // Declared first, so the temporary program folder is set up before the other members and
    // destroyed after them; generating writes a file beside the program.
    testing_support::TempProgramFolder Carpeta;
    TFormularioMapa Form, Frame;
    QDomDocument Datos;
    // Null until Participantes runs, and replaced on every call.
    QDomElement Solicitante;
};

// An annex whose id contains "pag" in lower case, at the start or the end, is no participant. The
// other annexes are written even when they outnumber dadgnemp.
TEST_F(GeneradorParticipantes, OneCompanyPerParticipantAnnexInAnnexOrder) {
    EXPECT_TRUE(Participantes().isEmpty());
    Anexo({"pag_memoria", {{"fitxemnif", "X"}}, {}});
    Anexo({"3pag", {{"fitxemnif", "Y"}}, {}});
    EXPECT_TRUE(Participantes().isEmpty());
    // The count in dadgnemp does not limit them; "Pag" is no "pag".
    for (const char* nif : {"B3", "B1", "B2"}) Anexo({nif[1] == '1' ? "Pag1" : "7", {{"fitxemnif", nif}}, {}});
    // The ids added are "7", "Pag1" and "7": a repeated id still gives two companies, and the
    // order is that of the annexes, not of ids or tax numbers.
    QStringList nifs;
    for (const QDomElement& p : Participantes()) nifs << En(p, "nif");
    EXPECT_EQ(nifs, QStringList({"B3", "B1", "B2"}));
}

// Stored names match the frame's in any letter case, and the first of two equal names wins:
// "FITXEMPNOM" gives the name and the later "fitxempnom" is ignored.
TEST_F(GeneradorParticipantes, FieldsOfTheFrameOnlyInAnyLetterCase) {
    const QDomElement p = Unico({"1",
                                 {{"FITXEMPNOM", "Participant SL"},
                                  {"fitxempnom", "second of the name"},
                                  {"fitxempcp", "17001"},  // no field of this frame
                                  {"fitxempConTecnic", "Oriol"},
                                  {"fitxempEmailTecnic", "oriol@p.cat"},
                                  {"fitxempsenyor", "Joan"},
                                  {"fitxemppersocon", "Joan"}},
                                 {}});
    EXPECT_EQ(En(p, "nom"), "Participant SL");
    // The annex does store "17001", but under a name that Frame lacks, so it is treated as no
    // value.
    EXPECT_EQ(En(p, "cp"), "-");
    EXPECT_EQ(En(p, "datanormamb"), "-");
    const QList<QDomElement> c = Elementos(p.firstChildElement("contactes"), "contacte");
    ASSERT_EQ(c.size(), 2);  // representative = administrative, technical apart
    EXPECT_EQ(En(c[0], "tipuscont"), "Contacte administratiu");
    EXPECT_EQ(En(c[1], "contnomcomplet") + "/" + En(c[1], "contemail") + "/" + En(c[1], "tipuscont"),
              "Oriol/oriol@p.cat/Contacte tècnic");
}

// The size arrives as a combo index and leaves as a code, with "-1" passed through unchanged.
// Index 4 also moves the amount of fitxempact from valoractiu to pressupost: "300.000,00" appears
// in one of them and "-" in the other.
TEST_F(GeneradorParticipantes, TheCompanyInTheCommonOrderWithItsCentreAndSizeCodes) {
    const struct {
        const char* Indice;
        const char* Mida;
        const char* Pressupost;
        const char* Valoractiu;
    } casos[] = {{"", "-", "-", "300.000,00"},   {"0", "MI", "-", "300.000,00"}, {"2", "ME", "-", "300.000,00"},
                 {"3", "GR", "-", "300.000,00"}, {"4", "OI", "300.000,00", "-"}, {"-1", "-1", "-", "300.000,00"}};
    for (const auto& c : casos) {
        // Without a new document the annex of the previous case would stay and Unico would find
        // two companies.
        Datos = DocumentoVacio();
        const QDomElement p = Unico({"1",
                                     {{"fitxempsoltip", c.Indice},
                                      {"fitxempact", "300.000,00"},
                                      {"fitxempnom", "EMPRESA SL"},
                                      {"fitxempdadesnom_2", "CENTRE"},
                                      {"fitxemppj2", c.Indice[0] == '4' ? "S" : "N"},
                                      {"fitxempdirecc", "C. Nou"},
                                      {"fitxempdadesdirecc_2", "C. Centre"},
                                      {"dadgdirecc_par", "C. Projecte"},
                                      {"fsol7", "S"},
                                      {"dimensio_par", "Zones rurals (poc poblades)"}},
                                     {}});
        EXPECT_EQ(En(p, "midaempresa") + "|" + En(p, "pressupost") + "|" + En(p, "valoractiu"),
                  QString::fromLatin1(c.Mida) + "|" + c.Pressupost + "|" + c.Valoractiu)
            << c.Indice;
        // Only the index 4 case stores fitxemppj2 as "S", so the same pass checks the centre's
        // name and project address. The company's own address must not change with it.
        const bool centro = c.Indice[0] == '4';
        EXPECT_EQ(En(p, "nom"), centro ? "CENTRE (EMPRESA SL)" : "EMPRESA SL");
        EXPECT_EQ(En(p, "adrecaproj"), centro ? "C. Centre" : "C. Projecte");
        EXPECT_EQ(En(p, "adreca"), "C. Nou");
        // Four values run together: "S" from fsol7, "-" for the unstored fsol2, "-" for the fax
        // and "03" for the rural zone.
        EXPECT_EQ(En(p, "autoritzacio") + En(p, "altresajutssol") + En(p, "fax") + En(p, "dimensioter"), "S--03");
    }
    // The written order is the applicant's (neither has shareholders or other aid here).
    const QStringList h = Hijos(Participantes().value(0));
    EXPECT_EQ(h, Hijos(Solicitante));
    EXPECT_EQ(h.size(), 46);
}

// A dimension text with no code drops the element altogether instead of writing "-", so
// contractpub comes straight after empresapublica.
TEST_F(GeneradorParticipantes, AnOtherDimensionIsLeftOut) {
    const QStringList h = Hijos(Unico({"1", {{"dimensio_par", "Catalunya"}}, {}}));
    EXPECT_FALSE(h.contains("dimensioter"));
    EXPECT_EQ(h.indexOf("contractpub"), h.indexOf("empresapublica") + 1);
}

TEST_F(GeneradorParticipantes, ShareholdersAndOtherAidFromTheStoredTables) {
    const QStringList ajut = {"OXALU", "EXP-1", "Títol", "01/02/2017", "100,00", "01/03/2017",
                              "90,00", "50,00", "10,00", "5,00",       "Obs"};
    // The aid table has three body rows, and the middle one alone has an expedient code in column
    // 1. The capital table has one blank body row, which still counts as a shareholder.
    QDomElement p = Unico({"1", {{"fsol2", "S"}}, {{"GridCapital_par", {{}}}, {"mem2_7", {{"sense expedient"}, ajut, {}}}}});
    const QList<QDomElement> acc = Elementos(p.firstChildElement("distribcapital"), "accionista");
    ASSERT_EQ(acc.size(), 1);  // the blank data row, not the blank stored row after it
    EXPECT_EQ(En(acc[0], "dcnom") + En(acc[0], "dcplantilla") + En(acc[0], "dcfacturacio") + En(acc[0], "dcpercent"), "----");
    const QList<QDomElement> a = Elementos(p.firstChildElement("altresajuts"), "altreajut");
    ASSERT_EQ(a.size(), 1);  // rows without an expedient are passed over
    EXPECT_EQ(En(a[0], "codiexpaj") + "|" + En(a[0], "orgatorgantaj") + "|" + En(a[0], "observacionsaj") + "|" +
                  En(a[0], "mateixprojaj"),
              "EXP-1|OXALU|Obs|S");

    // Whatever fsol2 says, a row with a title but no expedient gives no altresajuts element. A
    // capital table without body rows gives no distribcapital either.
    for (const char* sol2 : {"S", "N"}) {
        Datos = DocumentoVacio();
        p = Unico({"1", {{"fsol2", sol2}}, {{"GridCapital_par", {}}, {"mem2_7", {{"", "", "Sense expedient"}}}}});
        EXPECT_EQ(En(p, "altresajutssol"), sol2);
        EXPECT_FALSE(Hijos(p).contains("altresajuts"));
        EXPECT_FALSE(Hijos(p).contains("distribcapital"));
    }
}

// Flattens a company's budget to one text per line: concept, category, amount and, if there are
// details, their leaf values in brackets. Values are joined by commas and amounts have commas too,
// so "30,00" is one value. A missing element on the way down gives an empty list.
QStringList Lineas(const QDomElement& empresa) {
    QStringList l;
    for (const QDomElement& c :
         Elementos(empresa.firstChildElement("fases").firstChildElement("fase").firstChildElement("pressupost"), "catcon")) {
        QStringList detalles;
        for (const QDomElement& d : Elementos(c.firstChildElement("detallscostos"), "detallcost")) {
            QStringList hojas;
            for (QDomElement h = d.firstChildElement(); !h.isNull(); h = h.nextSiblingElement()) hojas << h.text();
            detalles << hojas.join(',');
        }
        l << En(c, "concepte") + '|' + En(c, "categoria") + '|' + En(c, "costsubvenprevist") +
                 (detalles.isEmpty() ? QString() : " [" + detalles.join("; ") + "]");
    }
    return l;
}

// Rows without a name or an activity are dropped, and details depend on the amount's exact text:
// "0,00" hides Pere's row, while "0" still brings Lab's. The project type comes from the main
// form: blank gives 8 + 1 + 2 = 11 lines.
TEST_F(GeneradorParticipantes, BudgetLinesOfTheFormsProjectTypeWithTheirTestedDetails) {
    const TAnexoPrueba a{
        "1",
        {{"persgen", "3.000,00"}, {"persgenane", "0,00"}, {"colgen", "0"}, {"gesai", "400,00"}, {"indgen", "9,00"}},
        {{"dpc2",
          {{"Anna", "Enginyera", "I", "Act1", "100,00", "30,00", "3.000,00"},
           {"", "Sense nom", "I", "Act1", "1", "1", "1"},
           {"Pere", "Tècnic", "I (ane)", "Act1", "1", "1", "1"}}},
         {"dcd3",
          {{"Lab", "Assaigs", "I", "Act1", "10,00", "800,00", "968,00"}, {"Lab2", "Sense activitat", "I", "", "1", "1", "1"}}},
         {"dasp", {{"Consultor", "Assessorar", "AI", "Act1", "4,00", "400,00", "484,00"}}},
         {"dmi2", {}},
         {"dad2", {}}}};
    const QDomElement p = Unico(a);
    EXPECT_EQ(Lineas(p),
              QStringList({
                  "Despeses de personal|Innovació|3.000,00 [Anna,-,-,3.000,00,Enginyera,30,00,100,00,Act1]",
                  "Despeses de personal|Innovació ane|0,00",
                  "Col·laboracions externes|Innovació|0 [-,Assaigs,968,00,800,00,-,-,10,00,Act1]",
                  "Col·laboracions externes|Innovació ane|0,00",
                  "Adquisició d'equipaments|Innovació|0,00",
                  "Adquisició d'equipaments|Innovació ane|0,00",
                  "Altres despeses|Innovació|0,00",
                  "Altres despeses|Innovació ane|0,00",
                  "Assessorament en innovació|Assessorament en innovació|400,00 [-,Assessorar,484,00,400,00,-,-,4,00,Act1]",
                  "Costos indirectes|Innovació|9,00",
                  "Costos indirectes|Innovació ane|0,00",
              }));
    // The annex stays the same and the form's project type alone changes the layout, now to 24 + 1
    // + 6 = 31 lines. The advice line moves from index 8 to 24.
    Form.Edit(QStringLiteral("projambit"), kRDI);
    const QStringList l = Lineas(Participantes().value(0));
    ASSERT_EQ(l.size(), 31);
    EXPECT_EQ(l[0], "Despeses de personal|Recerca|0,00");
    EXPECT_EQ(l[24].left(l[24].indexOf(" [")), "Assessorament en innovació|Assessorament en innovació|400,00");
    EXPECT_EQ(l[30], "Costos indirectes|Innovació ane|0,00");
}

// An indicator's field name carries the year before the one it is written under, and the expense
// field the same year: facumind12017 and fdespesa2018 both land in 2018.
TEST_F(GeneradorParticipantes, SevenYearsOfIndicatorsFromTheFramesFields) {
    const QDomElement p = Unico({"1", {{"facumind12017", "5"}, {"fdespesa2018", "1.000,00"}, {"fmemfeder", "Obs"}}, {}});
    const QDomElement ind = p.firstChildElement("indicadors");
    EXPECT_EQ(En(ind, "obsfeder") + "|" + En(ind, "obsveskora"), "Obs|-");
    const QList<QDomElement> anys = Elementos(ind, "anys");
    ASSERT_EQ(anys.size(), 7);
    EXPECT_EQ(En(anys[0], "any") + "|" + En(anys[0], "CO01") + "|" + En(anys[0], "plafina"), "2018|5|1.000,00");
    EXPECT_EQ(En(anys[6], "any") + "|" + En(anys[6], "CO01") + "|" + En(anys[6], "plafina"), "2024|-|-");
}

TEST_F(GeneradorParticipantes, TheDataDocumentIsOnlyRead) {
    Anexo({"1", {{"fitxempnom", "EMPRESA SL"}}, {}});
    // Taken after the annex is added, so a difference could come only from the generation. Both
    // texts cover the whole tree under the root.
    const QString antes = TextoXML(Datos.documentElement());
    Participantes();
    EXPECT_EQ(TextoXML(Datos.documentElement()), antes);
}

}  // namespace
