// The submission document of the project and the applicant, generated from a form held in maps.
#include "TestSupport.h"
#include "test_generador_formulario.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

using namespace prueba_envio;

namespace {

// Generates the submission document from a form held in maps and checks the project data, the
// applicant company, its budget and its indicators, then the file left on disk and the errors that
// stop the work. A test sets controls in Form and calls Projecte or Solicitante, which generate
// again and return the parsed part, so an element fetched earlier does not follow later edits. Xml
// keeps the raw text of the latest generation for checks that parsing would blur, such as line
// ends and escapes. Controls that a test leaves out read as blank, and their values are mostly
// written as "-".
const QString kRDI = QStringLiteral("Projectes col·laboratius de recerca, desenvolupament experimental i innovació");
// The project type is recognised by this whole text, so a changed character here would turn the
// type into "-".
const QString kInnovacion = QStringLiteral("Projectes col·laboratius d'innovació en matèria de processos i d'organització");

// Form and Frame start without any control, unlike a real form, so a test states just the fields
// it depends on.
class GeneradorSolicitud : public ::testing::Test {
protected:
    GeneradorSolicitud() : Datos(DocumentoVacio()) {}

    // Generates from the current state of Form, Frame and Datos, leaves the text in Xml and
    // returns it parsed. If the generation throws, the parse is not reached, and Xml holds
    // whatever had been assigned by then.
    QDomDocument Generar(const QString& codigo = QStringLiteral("C1")) {
        GenerarXMLSolicitud(TOrigenEnvio{Form, Frame, GetSolicitud(Datos)}, codigo, Xml);
        return Leer(Xml);
    }
    // Runs a new generation on each call. Take the result once into a variable when several checks
    // must look at the same document.
    QDomElement Projecte() { return Generar().documentElement().firstChildElement(QStringLiteral("projecte")); }
    // Relies on the applicant being the first company; participants, if any, follow it.
    QDomElement Solicitante() { return Projecte().firstChildElement(QStringLiteral("empreses")).firstChildElement(); }

    // Comes before the other members so that the program folder is already the temporary one when
    // they are built, and goes away last.
    testing_support::TempProgramFolder Carpeta;
    TFormularioMapa Form, Frame;
    QDomDocument Datos;
    QString Xml;
};

// Covers the order of the project's children and the texts that no control supplies, such as
// "ZERIVA" and the "S" of modalitat. There is no activity grid, hence no activitats between docs
// and empreses.
TEST_F(GeneradorSolicitud, WritesTheProjectInItsOrderWithItsFixedTexts) {
    Form.Edit(QStringLiteral("solproject"), QStringLiteral("Peces & parts"));
    Form.Edit(QStringLiteral("dginiral"), QStringLiteral("01/01/2019"));
    Form.Edit(QStringLiteral("solimport"), QStringLiteral("4.000,00"));
    Form.Memo(QStringLiteral("dadgmem"), {QStringLiteral("Línia u"), QStringLiteral("Línia dos")});
    const QDomElement p = Projecte();
    EXPECT_EQ(Hijos(p), QStringList({"codipls",   "titolproj",     "datasol",      "nemp",     "iniciproj",   "fiproj",
                                     "tipusproj", "tipussol",      "modalitat",    "codisic",  "ambitestrat", "tecnologia",
                                     "importsol", "costprevist",   "sap",          "cdti",     "inicontract", "entcol",
                                     "comunitat", "titolprojcast", "titolprojang", "breudesc", "docs",        "empreses"}));
    EXPECT_EQ(En(p, "codipls"), "ZERIVA");
    EXPECT_EQ(En(p, "titolproj"), "Peces & parts");
    EXPECT_EQ(En(p, "iniciproj"), "01/01/2019");
    // No control named for the end date was set, and a blank value is written as a dash, not as an
    // empty element.
    EXPECT_EQ(En(p, "fiproj"), "-");
    EXPECT_EQ(En(p, "modalitat"), "S");
    EXPECT_EQ(En(p, "importsol"), "4.000,00");
    // Written with CR LF (a parser reads them back as LF).
    EXPECT_TRUE(Xml.contains(QStringLiteral("<breudesc>Línia u\r\nLínia dos\r\n</breudesc>")));
    // Looks at the raw text, since the parsed title above has its "&" back and could not show the
    // escape.
    EXPECT_TRUE(Xml.contains(QStringLiteral("<titolproj>Peces &amp; parts</titolproj>")));
    EXPECT_TRUE(Xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<dades><projecte>")));
}

// One blank added at the end of a known text is enough to get "-", the same as for a blank field,
// so the text is compared without trimming.
TEST_F(GeneradorSolicitud, TheProjectTypeComesFromTheExactTextOfProjambit) {
    const struct {
        QString Ambito;
        const char* Tipus;
    } casos[] = {
        {kRDI, "R+D+I"},
        {kInnovacion, "Innovació en processos i organització"},
        {kRDI + QLatin1Char(' '), "-"},
        {QString(), "-"},
    };
    for (const auto& c : casos) {
        Form.Edit(QStringLiteral("projambit"), c.Ambito);
        EXPECT_EQ(En(Projecte(), "tipusproj"), QString::fromUtf8(c.Tipus)) << c.Ambito.toStdString();
    }
}

// Compares the complete texts of two generations that differ in the code alone; even one character
// of difference would fail.
TEST_F(GeneradorSolicitud, TheAgencyCodeDoesNotChangeTheDocument) {
    Form.Edit(QStringLiteral("solemp"), QStringLiteral("EMPRESA SA"));
    Generar(QStringLiteral("A"));
    const QString primero = Xml;
    Generar(QStringLiteral("B"));
    EXPECT_EQ(Xml, primero);
}

// The indirect costs become an extra activity when their total is neither blank nor zero, numbered
// one above the filled rows: three rows and "0,5" give 4. A single blank row is no activity, so
// "1.000,00" alone gives number 1. A blank row after a filled one is still written, with "-" as
// its number.
TEST_F(GeneradorSolicitud, ActivitiesFromTheGridAndTheIndirectCosts) {
    const struct {
        QList<QStringList> Filas;
        const char* TotalInd;
        QStringList Numeros;
    } casos[] = {
        {{{}}, "0,00", {}},
        {{{}}, "", {}},
        {{{}}, "1.000,00", {"1"}},
        {{{"1", "A"}, {"2", "B"}, {"3", "C"}}, "0,5", {"1", "2", "3", "4"}},
        {{{"1", "A"}, {}}, "0,00", {"1", "-"}},
    };
    for (const auto& c : casos) {
        // Setting the grid again replaces the rows of the previous case under the same name, so
        // the cases do not add up.
        Form.Rejilla(QStringLiteral("act"), 7, c.Filas);
        Form.Edit(QStringLiteral("total_ind"), QString::fromLatin1(c.TotalInd));
        const QDomElement p = Projecte();
        QStringList numeros;
        for (const QDomElement& a : Elementos(p.firstChildElement(QStringLiteral("activitats")), QStringLiteral("activitat")))
            numeros << En(a, "numact");
        EXPECT_EQ(numeros, c.Numeros) << c.TotalInd;
        // Present only with an activity, and then between the documents and the companies.
        EXPECT_EQ(Hijos(p).contains(QStringLiteral("activitats")), !c.Numeros.isEmpty());
        if (!c.Numeros.isEmpty()) {
            // The element's place is checked as well as its presence, because the position of a
            // child is part of the expected document.
            EXPECT_EQ(Hijos(p).indexOf(QStringLiteral("activitats")), Hijos(p).indexOf(QStringLiteral("docs")) + 1);
        }
    }
}

// Seven columns feed six elements: column 4, here "2", is not written, and description and result
// come from columns 5 and 6. The indirect costs follow as number 2 with a fixed name and dashes
// for dates and result.
TEST_F(GeneradorSolicitud, AnActivityRowTakesItsColumnsAndTheIndirectCostsAreNamed) {
    Form.Rejilla(QStringLiteral("act"), 7, {{"1", "Disseny", "01/01/2019", "31/12/2020", "2", "Dissenyar", "Prototip"}});
    Form.Edit(QStringLiteral("total_ind"), QStringLiteral("10,00"));
    const QList<QDomElement> a =
        Elementos(Projecte().firstChildElement(QStringLiteral("activitats")), QStringLiteral("activitat"));
    // Stops the test before a[1] is read if the second activity is missing.
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(Hijos(a[0]), QStringList({"numact", "nomact", "datainiact", "datafiact", "descact", "resultact"}));
    EXPECT_EQ(QStringList({En(a[0], "nomact"), En(a[0], "datainiact"), En(a[0], "datafiact"), En(a[0], "descact"),
                           En(a[0], "resultact")}),
              QStringList({"Disseny", "01/01/2019", "31/12/2020", "Dissenyar", "Prototip"}));
    EXPECT_EQ(QStringList({En(a[1], "numact"), En(a[1], "nomact"), En(a[1], "datainiact"), En(a[1], "resultact")}),
              QStringList({"2", "Costos indirectes", "-", "-"}));
}

// A path in "ruta" adds the annex document after the application form. The path itself does not
// appear: refdoc is "-" for both.
TEST_F(GeneradorSolicitud, OneDocumentAndASecondWithTheReport) {
    for (const bool memoria : {false, true}) {
        Form.Edit(QStringLiteral("ruta"), memoria ? QStringLiteral("memoria.pdf") : QString());
        QStringList tipos;
        for (const QDomElement& d : Elementos(Projecte().firstChildElement(QStringLiteral("docs")), QStringLiteral("doc"))) {
            tipos << En(d, "tipdoc");
            EXPECT_EQ(En(d, "refdoc"), "-");
        }
        EXPECT_EQ(tipos,
                  memoria ? QStringList({"Imprès Sol·licitud", "Annex sol·licitud"}) : QStringList({"Imprès Sol·licitud"}));
    }
}

// The count acts as a switch and not as a quantity. With a single annex, "2" gives the applicant
// and one participant, and "-1" is written as it stands but gives the applicant alone.
TEST_F(GeneradorSolicitud, TheParticipantCountDecidesWhetherParticipantsAreWritten) {
    // The annex is present in every case, so the number of companies can change only through the
    // count.
    AnyadirAnexo(GetSolicitud(Datos), {QStringLiteral("1"), {{"fitxemnif", "B1"}}, {}});
    Frame.Edit(QStringLiteral("fitxemnif"), QString());
    const struct {
        const char* Nemp;
        const char* Escrito;
        int Empresas;
    } casos[] = {{"", "0", 1}, {"0", "0", 1}, {"-1", "-1", 1}, {"2", "2", 2}};
    for (const auto& c : casos) {
        Form.Edit(QStringLiteral("dadgnemp"), QString::fromLatin1(c.Nemp));
        const QDomElement p = Projecte();
        EXPECT_EQ(En(p, "nemp"), QString::fromLatin1(c.Escrito));
        const QList<QDomElement> e = Elementos(p.firstChildElement(QStringLiteral("empreses")), QStringLiteral("empresa"));
        ASSERT_EQ(e.size(), c.Empresas) << c.Nemp;
        EXPECT_EQ(En(e[0], "tipusparticip"), "Sol·licitant");
    }
}

// With pj2 checked, the project's address, postcode, town and district, the CNAE code and the
// activity come from the centre's fields: the postcode goes from "08003" to "08002". The name
// becomes the centre's followed by the company's in brackets, while adreca stays the company's.
// The order of the children is the same in both cases.
TEST_F(GeneradorSolicitud, TheApplicantInTheCommonOrderWithOrWithoutItsCentre) {
    const QList<QPair<const char*, const char*>> campos = {
        {"solemp", "EMPRESA SA"},      {"dadesnom_2", "CENTRE"},
        {"dadesdirecc", "C. Major"},   {"dadesdirecc_2", "C. Centre"},
        {"dadgdirecc", "C. Projecte"}, {"dadescp_1", "08002"},
        {"dadgcp", "08003"},           {"dadesmunici_1", "Vic"},
        {"dadgmunici", "Reus"},        {"dadescomarca_1", "Osona"},
        {"dadgcomarca", "Baix Camp"},  {"dadescnae", "2511"},
        {"dadescnae_1", "2512"},       {"dadesact1", "Peces"},
        {"dadesact1_1", "Assaigs"},    {"dadesfac", "1.000,00"},
    };
    for (const auto& [n, v] : campos) Form.Edit(QString::fromLatin1(n), QString::fromUtf8(v));
    Form.Check(QStringLiteral("sol7"), true);
    // The 46 children of a company without shareholders or other aid. Participants follow the same
    // order, and their test compares against the applicant, so a change here affects both.
    const QStringList orden = {"tipusparticip",
                               "nom",
                               "nif",
                               "adreca",
                               "cp",
                               "municipi",
                               "comarca",
                               "adrecaproj",
                               "cpproj",
                               "municipiproj",
                               "comarcaproj",
                               "sigla",
                               "tipusempresa",
                               "midaempresa",
                               "email",
                               "telfmobil",
                               "web",
                               "telefon",
                               "fax",
                               "anyfund",
                               "cnae",
                               "activitat",
                               "iae",
                               "altresajutssol",
                               "ajutsminimis",
                               "autoritzacio",
                               "lopd",
                               "notificacions",
                               "darrerextancat",
                               "facturacio",
                               "pressupost",
                               "plantilla",
                               "valoractiu",
                               "despesard",
                               "facturaciointernacional",
                               "departamentinnovacio",
                               "animlucre",
                               "seguretatsalut",
                               "empresapublica",
                               "dimensioter",
                               "contractpub",
                               "normambient",
                               "datanormamb",
                               "contactes",
                               "fases",
                               "indicadors"};
    const struct {
        bool Centro;
        QStringList Valores;  // nom, adrecaproj, cpproj, municipiproj, comarcaproj, cnae, activitat
    } casos[] = {
        {false, {"EMPRESA SA", "C. Projecte", "08003", "Reus", "Baix Camp", "2511", "Peces"}},
        {true, {"CENTRE (EMPRESA SA)", "C. Centre", "08002", "Vic", "Osona", "2512", "Assaigs"}},
    };
    for (const auto& c : casos) {
        // Set in both passes, since the box keeps its state from one case to the next.
        Form.Check(QStringLiteral("pj2"), c.Centro);
        const QDomElement e = Solicitante();
        EXPECT_EQ(Hijos(e), orden);
        EXPECT_EQ(QStringList({En(e, "nom"), En(e, "adrecaproj"), En(e, "cpproj"), En(e, "municipiproj"), En(e, "comarcaproj"),
                               En(e, "cnae"), En(e, "activitat")}),
                  c.Valores);
        EXPECT_EQ(En(e, "adreca"), "C. Major");
        // "S" comes from the checked sol7, and "N" from a box that the form does not have, which
        // reads as unchecked. The turnover goes to facturacio and leaves pressupost as "-".
        EXPECT_EQ(QStringList({En(e, "autoritzacio"), En(e, "lopd"), En(e, "fax"), En(e, "pressupost"), En(e, "facturacio")}),
                  QStringList({"S", "N", "-", "-", "1.000,00"}));
    }
}

// The applicant's size comes from the combo's text, not from an index as in the participants. Only
// the exact lower-case words have a code, so "Gran" passes through as it is.
TEST_F(GeneradorSolicitud, SizeAndTerritorialDimensionCodes) {
    const struct {
        const char* Mida;
        const char* Codigo;
    } midas[] = {{"", "-"}, {"micro", "MI"}, {"petita", "PE"}, {"mitjana", "ME"}, {"gran", "GR"}, {"Gran", "Gran"}};
    for (const auto& m : midas) {
        Form.Combo(QStringLiteral("dadesmida"), QString::fromLatin1(m.Mida));
        EXPECT_EQ(En(Solicitante(), "midaempresa"), QString::fromLatin1(m.Codigo)) << m.Mida;
    }
    // A null code means that the element must be absent. A blank text gives "-", but an unknown
    // one, or a known one with a blank at its end, removes dimensioter.
    const struct {
        const char* Texto;
        const char* Codigo;
    } dimensiones[] = {
        {"", "-"},
        {"Grans zones urbanes (densament poblades > 50.000)", "01"},
        {"Petites zones urbanes (mitjanament poblades > 5.000)", "02"},
        {"Zones rurals (poc poblades)", "03"},
        {"Catalunya", nullptr},
        {"Zones rurals (poc poblades) ", nullptr},
    };
    for (const auto& d : dimensiones) {
        Form.Edit(QStringLiteral("dadesgdimensio"), QString::fromUtf8(d.Texto));
        const QDomElement e = Solicitante();
        const QStringList h = Hijos(e);
        if (d.Codigo) {
            EXPECT_EQ(En(e, "dimensioter"), QString::fromLatin1(d.Codigo));
        } else {
            EXPECT_FALSE(h.contains(QStringLiteral("dimensioter"))) << d.Texto;
            // With the element gone its two neighbours must touch, so nothing was written in its
            // place.
            EXPECT_EQ(h.indexOf(QStringLiteral("contractpub")), h.indexOf(QStringLiteral("empresapublica")) + 1);
        }
    }
}

// The contacts: the representative first, then whom the three names call for.
struct TCasoContacto {
    // The three names that are compared to decide who is the same person. The names written in the
    // contacts come from other fields.
    const char *Firmante, *Administrativo, *Tecnico;
    QStringList Esperado;  // per contact: kind / e-mail / representative
};

// Compares signer, administrative and technical names and merges those that are equal, with the
// representative as first contact. Three different names give three contacts, the first with "-"
// as its kind. A representative who is just the administrative contact loses the e-mail: "Contacte
// administratiu/-/S".
TEST_F(GeneradorSolicitud, ContactsFollowWhichOfTheThreeNamesAreOnePerson) {
    for (const auto& [n, v] : QList<QPair<const char*, const char*>>{{"dadesreplegal", "Anna Puig"},
                                                                     {"dadescorreoreplegal", "anna@e.cat"},
                                                                     {"dadescarrec", "Gerent"},
                                                                     {"soldni", "1Z"},
                                                                     {"dadesConTecnicnom", " Marta "},
                                                                     {"dadesEmailTecnic", "marta@e.cat"},
                                                                     {"dadespersocontnom", " Pere "}})
        Form.Edit(QString::fromLatin1(n), QString::fromLatin1(v));
    const TCasoContacto casos[] = {
        {"Anna", "Anna", "Anna", {"Contacte tècnic i administratiu/anna@e.cat/S"}},
        {"Anna", "Pere", "Marta", {"-/anna@e.cat/S", "Contacte administratiu/-/N", "Contacte tècnic/marta@e.cat/N"}},
        {"Anna", "Marta", "Marta", {"-/anna@e.cat/S", "Contacte tècnic i administratiu/marta@e.cat/N"}},
        {"Anna", "Pere", "Anna", {"Contacte tècnic/anna@e.cat/S", "Contacte administratiu/-/N"}},
        {"Anna", "Anna", "Marta", {"Contacte administratiu/-/S", "Contacte tècnic/marta@e.cat/N"}},
        // Upper case as the code page has it, accents included; blanks count.
        {"josé ñ", "JOSÉ Ñ", "José Ñ", {"Contacte tècnic i administratiu/anna@e.cat/S"}},
        {"Anna", "Anna", "Anna ", {"Contacte administratiu/-/S", "Contacte tècnic/marta@e.cat/N"}},
        // "ÿ" has its capital in the code page; "µ" has not (its capital is Greek), so it stays.
        {"ÿ", "Ÿ", "ÿ", {"Contacte tècnic i administratiu/anna@e.cat/S"}},
        {"µ", "Μ", "µ", {"Contacte tècnic/anna@e.cat/S", "Contacte administratiu/-/N"}},
    };
    for (const TCasoContacto& c : casos) {
        // These literals are UTF-8 and have accents, so they need fromUtf8; read as Latin-1, "é"
        // would become two characters and the comparison would test something else.
        Form.Edit(QStringLiteral("solnombre"), QString::fromUtf8(c.Firmante));
        Form.Edit(QStringLiteral("dadespersocont"), QString::fromUtf8(c.Administrativo));
        Form.Edit(QStringLiteral("dadesConTecnic"), QString::fromUtf8(c.Tecnico));
        const QList<QDomElement> l =
            Elementos(Solicitante().firstChildElement(QStringLiteral("contactes")), QStringLiteral("contacte"));
        QStringList obtenido;
        for (const QDomElement& e : l) obtenido << En(e, "tipuscont") + '/' + En(e, "contemail") + '/' + En(e, "representant");
        EXPECT_EQ(obtenido, c.Esperado) << c.Firmante << "|" << c.Administrativo << "|" << c.Tecnico;
        // Guards the l[0] reads below, which need at least one contact.
        ASSERT_FALSE(l.isEmpty());
        EXPECT_EQ(Hijos(l[0]), QStringList({"contnomcomplet", "contnom", "contcognom1", "contcognom2", "contnif", "contemail",
                                            "tipuscont", "representant", "carrec"}));
        // The representative's data stay the same in all the cases, even when the signer is "josé
        // ñ": solnombre takes part in the comparison and not in the output.
        EXPECT_EQ(En(l[0], "contnomcomplet") + '/' + En(l[0], "contnif") + '/' + En(l[0], "carrec"), "Anna Puig/1Z/Gerent");
        for (const QDomElement& e : l.mid(1)) {
            // The position belongs to the representative alone, and other contacts lack the
            // element instead of having a dash.
            EXPECT_FALSE(Hijos(e).contains(QStringLiteral("carrec")));
            EXPECT_EQ(En(e, "contnif"), "-");
            // The technical contact's names lose their outer blanks; the administrative one's stay.
            EXPECT_EQ(En(e, "contnom"), En(e, "tipuscont") == QStringLiteral("Contacte administratiu") ? " Pere " : "Marta");
        }
    }
}

// The applicant's aid rows are written one by one, blank ones included, whereas a participant's
// row without an expedient is passed over. Both lists disappear when they have nothing to show or,
// for the aid, when its box is unchecked.
TEST_F(GeneradorSolicitud, ShareholdersAndOtherAidRowByRow) {
    Form.Rejilla(QStringLiteral("GridCapital"), 4, {{"SÒCIA U SL", "3", "150000", "60"}, {"SOCI DOS SA", "2", "90000", "40"}});
    Form.Rejilla(
        QStringLiteral("mem2_5"), 11,
        {{"OXALU", "EXP-1", "Títol", "01/02/2017", "100,00", "01/03/2017", "90,00", "50,00", "10,00", "5,00", "Obs"}, {}});
    // The rows of mem2_5 are written only while this box is checked.
    Form.Check(QStringLiteral("sol2"), true);
    QDomElement e = Solicitante();
    const QList<QDomElement> acc =
        Elementos(e.firstChildElement(QStringLiteral("distribcapital")), QStringLiteral("accionista"));
    ASSERT_EQ(acc.size(), 2);
    EXPECT_EQ(
        QStringList({En(acc[1], "dcnom"), En(acc[1], "dcplantilla"), En(acc[1], "dcfacturacio"), En(acc[1], "dcpercent")}),
        QStringList({"SOCI DOS SA", "2", "90000", "40"}));
    // Exactly one other element stands between the two lists.
    EXPECT_EQ(Hijos(e).indexOf(QStringLiteral("distribcapital")) + 2, Hijos(e).indexOf(QStringLiteral("altresajuts")));
    const QList<QDomElement> ajuts = Elementos(e.firstChildElement(QStringLiteral("altresajuts")), QStringLiteral("altreajut"));
    ASSERT_EQ(ajuts.size(), 2);
    QStringList primero, vacio;
    for (QDomElement h = ajuts[0].firstChildElement(); !h.isNull(); h = h.nextSiblingElement())
        primero << h.tagName() + '=' + h.text();
    for (QDomElement h = ajuts[1].firstChildElement(); !h.isNull(); h = h.nextSiblingElement()) vacio << h.text();
    // The output does not follow the column order: column 0, the granting body, comes next to
    // last, and the dates in columns 3 and 5 come after the amounts. The two dashes are elements
    // with no column behind them.
    EXPECT_EQ(primero, QStringList({"mateixprojaj=S", "tipusregimaj=-", "codiexpaj=EXP-1", "titolprojaj=Títol",
                                    "costprevistaj=100,00", "costsubvenaj=90,00", "importajutaj=50,00", "costcreditaj=10,00",
                                    "importcreditaj=5,00", "ajutequiv=-", "datasolaj=01/02/2017", "dataconcessioaj=01/03/2017",
                                    "orgatorgantaj=OXALU", "observacionsaj=Obs"}));
    // A blank row still yields the full set of 14 elements, with "S" first and dashes for the
    // rest.
    EXPECT_EQ(vacio, QStringList({"S", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));

    // The aid rows stay in the grid, so it is the unchecked box that removes the list. The capital
    // grid is instead left with its title row alone.
    Form.Check(QStringLiteral("sol2"), false);
    Form.Rejilla(QStringLiteral("GridCapital"), 4, {});
    // A new generation is needed, because e still holds the document made before the two changes.
    e = Solicitante();
    EXPECT_EQ(En(e, "altresajutssol"), "N");
    EXPECT_FALSE(Hijos(e).contains(QStringLiteral("altresajuts")));
    EXPECT_FALSE(Hijos(e).contains(QStringLiteral("distribcapital")));
}

// ---- Budget and indicators ----

QStringList Lineas(const QDomElement& empresa) {
    // Summarises each budget line as concept, category, amount and number of details, in document
    // order. A company without phases gives an empty list, because searching below a null element
    // finds nothing.
    QStringList l;
    for (const QDomElement& c :
         Elementos(En(empresa, "fases") == "<absent>" ? QDomElement()
                                                      : empresa.firstChildElement(QStringLiteral("fases"))
                                                            .firstChildElement(QStringLiteral("fase"))
                                                            .firstChildElement(QStringLiteral("pressupost")),
                   QStringLiteral("catcon")))
        l << En(c, "concepte") + '|' + En(c, "categoria") + '|' + En(c, "costsubvenprevist") + '|' +
                 QString::number(
                     Elementos(c.firstChildElement(QStringLiteral("detallscostos")), QStringLiteral("detallcost")).size());
    return l;
}

// The research type has 24 + 1 + 18 = 43 lines and innovation 8 + 1 + 6 = 15, and a blank type
// falls back to the shorter layout. The applicant's budget ends with management lines that the
// participants' lacks.
TEST_F(GeneradorSolicitud, TheBudgetLayoutFollowsTheProjectType) {
    const struct {
        QString Ambito;
        int Lineas;
    } casos[] = {{kRDI, 43}, {kInnovacion, 15}, {QString(), 15}};
    for (const auto& c : casos) {
        Form.Edit(QStringLiteral("projambit"), c.Ambito);
        const QDomElement e = Solicitante();
        const QDomElement fase = e.firstChildElement(QStringLiteral("fases")).firstChildElement(QStringLiteral("fase"));
        EXPECT_EQ(Hijos(fase), QStringList({"nomfase", "numfase", "anyfase", "incocupacio", "pressupost"}));
        // The joined text reads as name "2018", number "1", year "2018" and "-" for the last
        // value.
        EXPECT_EQ(En(fase, "nomfase") + En(fase, "numfase") + En(fase, "anyfase") + En(fase, "incocupacio"), "201812018-");
        const QStringList l = Lineas(e);
        ASSERT_EQ(l.size(), c.Lineas);
        // A new application: every line "0,00" without details, the advice line once, between the
        // other expenses and the indirect costs.
        for (const QString& x : l) EXPECT_TRUE(x.endsWith(QLatin1String("|0,00|0"))) << x.toStdString();
        const int ai = l.indexOf(QStringLiteral("Assessorament en innovació|Assessorament en innovació|0,00|0"));
        // The index equals the lines before the advice: four concepts with six categories each, or
        // with two.
        EXPECT_EQ(ai, c.Lineas == 43 ? 24 : 8);
        EXPECT_TRUE(l[ai - 1].startsWith(QStringLiteral("Altres despeses|Innovació ane")));
        EXPECT_TRUE(l[ai + 1].startsWith(QLatin1String("Costos indirectes|")));
        EXPECT_TRUE(l.last().startsWith(QStringLiteral("Despeses de personal gestió|Innovació ane")));
    }
    Form.Edit(QStringLiteral("projambit"), kRDI);
    const QStringList l = Lineas(Solicitante());
    // Within a concept, the three plain categories come first and then their three "ane"
    // counterparts, not in pairs.
    EXPECT_EQ(l.mid(0, 6),
              QStringList({"Despeses de personal|Recerca|0,00|0", "Despeses de personal|Desenvolupament|0,00|0",
                           "Despeses de personal|Innovació|0,00|0", "Despeses de personal|Recerca ane|0,00|0",
                           "Despeses de personal|Desenvolupament ane|0,00|0", "Despeses de personal|Innovació ane|0,00|0"}));
}

TEST_F(GeneradorSolicitud, AnAmountBringsTheRowsOfItsExactType) {
    // Personnel: name, position, type, activity, hours, cost per hour, amount.
    Form.Rejilla(QStringLiteral("dpc"), 7,
                 {{"Anna", "Enginyera", "I", "1", "100", "30,00", "3.000,00"},
                  {"Pere", "Tècnic", "I (ane)", "1", "5", "1", "5"},
                  {"Laia", "Cap", "R", "1", "5", "1", "5"},
                  {"Joan", "Becari", "I", "2", "10", "20,00", "200,00"},
                  {"Eva", "x", "i", "1", "1", "1", "1"}});
    // The amount is copied from its field and not added up from the rows: "0" is written although
    // the rows come to 3.200,00. Details are left out for a blank amount and for the exact text
    // "0,00"; "0" and "0,0" are also zero but still bring both rows.
    const struct {
        const char* Importe;
        const char* Linea;
    } casos[] = {{"3.200,00", "3.200,00|2"}, {"0,00", "0,00|0"}, {"", "0,00|0"}, {"0", "0|2"}, {"0,0", "0,0|2"}};
    for (const auto& c : casos) {
        Form.Edit(QStringLiteral("persgensol"), QString::fromLatin1(c.Importe));
        // With no project type set, the first line is personnel in the innovation category, the
        // one that persgensol fills.
        EXPECT_EQ(Lineas(Solicitante())[0], "Despeses de personal|Innovació|" + QString::fromLatin1(c.Linea)) << c.Importe;
    }
    Form.Edit(QStringLiteral("persgensol"), QStringLiteral("3.200,00"));
    const QDomElement catcon = Solicitante()
                                   .firstChildElement("fases")
                                   .firstChildElement("fase")
                                   .firstChildElement("pressupost")
                                   .firstChildElement("catcon");
    EXPECT_EQ(Hijos(catcon), QStringList({"categoria", "concepte", "costsubvenprevist", "detallscostos"}));
    const QList<QDomElement> d = Elementos(catcon.firstChildElement("detallscostos"), "detallcost");
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(En(d[0], "detallnom") + ',' + En(d[1], "detallnom"), "Anna,Joan");
}

// A detail has eight values for all concepts, and a dash holds the place of those that a concept
// lacks. The total comes before the cost without it, the reverse of the table: the "Material" row
// has 100,00 and then 121,00, and is written as 121,00,100,00.
TEST_F(GeneradorSolicitud, EachConceptWritesItsDetailLayout) {
    Form.Edit(QStringLiteral("projambit"), kInnovacion);
    // Columns 0..6 of each table; the type sits in column 2, in column 1 for the other expenses.
    Form.Rejilla(QStringLiteral("dpc"), 7, {{"Anna", "Enginyera", "I", "Act1", "100", "30,00", "3.000,00"}});
    Form.Rejilla(QStringLiteral("dcd2"), 7, {{"Lab", "Assaigs", "I", "Act1", "10", "800,00", "968,00"}});
    Form.Rejilla(QStringLiteral("dmi"), 7, {{"Premsa", "Proveïdor", "I", "Act1", "2", "5.000,00", "6.050,00"}});
    Form.Rejilla(QStringLiteral("dad"), 5, {{"Material", "I", "Act1", "100,00", "121,00"}});
    // The advice line takes rows of type "AI", so "Altre", with type "I", must not appear in the
    // result.
    Form.Rejilla(
        QStringLiteral("das"), 7,
        {{"Consultor", "Assessorar", "AI", "Act1", "4", "400,00", "484,00"}, {"Altre", "x", "I", "Act1", "4", "1", "1"}});
    Form.Rejilla(QStringLiteral("ddg"), 5, {{"Gestió", "I", "Act1", "50,00", "60,50"}});
    // The amounts just have to differ from "0,00", since a line with that amount would show no
    // details.
    for (const char* n : {"persgensol", "colgensol", "adqgensol", "altgensol", "desaisol", "indgensol", "gesgensol"})
        Form.Edit(QString::fromLatin1(n), QStringLiteral("1,00"));
    QStringList detalles;
    for (const QDomElement& c : Elementos(
             Solicitante().firstChildElement("fases").firstChildElement("fase").firstChildElement("pressupost"), "catcon"))
        for (const QDomElement& d : Elementos(c.firstChildElement("detallscostos"), "detallcost")) {
            QStringList hojas;
            // Reads the leaves by position and not by name, so a value that moves to another
            // element changes the joined text.
            for (QDomElement h = d.firstChildElement(); !h.isNull(); h = h.nextSiblingElement()) hojas << h.text();
            detalles << En(c, "concepte") + ": " + hojas.join(',');
        }
    // Here the collaborator "Lab" is written in the first place, while a participant's line has
    // "-" there.
    EXPECT_EQ(detalles, QStringList({
                            "Despeses de personal: Anna,-,-,3.000,00,Enginyera,30,00,100,Act1",
                            "Col·laboracions externes: Lab,Assaigs,968,00,800,00,-,-,10,Act1",
                            "Adquisició d'equipaments: -,Premsa,6.050,00,5.000,00,Proveïdor,-,2,Act1",
                            "Altres despeses: -,Material,121,00,100,00,-,-,-,Act1",
                            "Assessorament en innovació: Consultor,Assessorar,484,00,400,00,-,-,4,Act1",
                            "Despeses de gestió: -,Gestió,60,50,50,00,-,-,-,Act1",
                        }));
    // The indirect costs have an amount and never details.
    EXPECT_TRUE(Lineas(Solicitante()).contains(QStringLiteral("Costos indirectes|Innovació|1,00|0")));
}

// The number after "acumind" is the indicator's, followed by the year before the one written:
// acumind122023 is indicator 12 in 2024. The expense uses its own year, so despesa2022 lands in
// 2022.
TEST_F(GeneradorSolicitud, SevenYearsOfIndicatorsEachTheYearAfter) {
    Form.Edit(QStringLiteral("acumind12017"), QStringLiteral("1"));
    Form.Edit(QStringLiteral("acumind332017"), QStringLiteral("33"));
    Form.Edit(QStringLiteral("acumind122023"), QStringLiteral("12"));
    Form.Edit(QStringLiteral("despesa2018"), QStringLiteral("0,00"));
    Form.Edit(QStringLiteral("despesa2022"), QStringLiteral("5,00"));
    Form.Memo(QStringLiteral("memfeder"), {QStringLiteral("u"), QStringLiteral("dos")});
    const QDomElement ind = Solicitante().firstChildElement(QStringLiteral("indicadors"));
    // Xml was filled by the Solicitante call just above. The raw text is needed to see that each
    // memo line ends in CR LF, the last one included.
    EXPECT_TRUE(Xml.contains(QStringLiteral("<obsfeder>u\r\ndos\r\n</obsfeder><obsveskora>-</obsveskora>")));
    EXPECT_EQ(En(ind, "obsveskora"), "-");
    const QList<QDomElement> anys = Elementos(ind, QStringLiteral("anys"));
    ASSERT_EQ(anys.size(), 7);
    QStringList any, plafina;
    for (const QDomElement& a : anys) {
        any << En(a, "any");
        plafina << En(a, "plafina");
        // The year, 33 indicators and plafina make 35, and years without data have them too.
        EXPECT_EQ(Hijos(a).size(), 35);
    }
    EXPECT_EQ(any, QStringList({"2018", "2019", "2020", "2021", "2022", "2023", "2024"}));
    EXPECT_EQ(plafina, QStringList({"0,00", "-", "-", "-", "5,00", "-", "-"}));
    EXPECT_EQ(Hijos(anys[0]).mid(0, 3), QStringList({"any", "CO01", "CO02"}));
    EXPECT_EQ(Hijos(anys[0]).last(), "plafina");
    // Three values run together: "1", "33" and "-". Indicator 33 goes to RIS3-42, so the element's
    // name does not follow from the field's number.
    EXPECT_EQ(En(anys[0], "CO01") + En(anys[0], "RIS3-42") + En(anys[0], "CO02"), "133-");
    EXPECT_EQ(En(anys[6], "RIS3-05_1"), "12");
}

// ---- What the generation leaves behind, and what stops it ----

TEST_F(GeneradorSolicitud, TheFileBesideTheProgramIsTheTextForItsOwnerOnlyUntilRemoved) {
    Form.Edit(QStringLiteral("solemp"), QStringLiteral("INDÚSTRIES VÀLIDES SA"));
    Generar();
    const QString ruta = Carpeta.file(QStringLiteral("xml_envio.xml"));
    EXPECT_EQ(Carpeta.read(QStringLiteral("xml_envio.xml")), Xml.toUtf8());
    EXPECT_TRUE(Xml.contains(QStringLiteral("INDÚSTRIES VÀLIDES SA")));
    // Masks the permissions down to those of group and others and expects none of them; the
    // owner's bits are not examined.
    EXPECT_EQ(QFileInfo(ruta).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    BorrarXMLEnvio();
    EXPECT_FALSE(QFile::exists(ruta));
    BorrarXMLEnvio();  // none left: nothing happens
}

// The text reaches the caller before the file is written, so a failure on disk throws but leaves
// Xml complete, from the declaration to the closing tag.
TEST_F(GeneradorSolicitud, AFileThatCannotBeWrittenFailsAfterTheTextIsBuilt) {
    // A program folder below a plain file: nothing can be created there, not even by root.
    Carpeta.write(QStringLiteral("fitxer"), "x");
    // The path runs through "fitxer", which is a file, so no folder can exist below it.
    plat::setProgramFolder(Carpeta.file(QStringLiteral("fitxer/carpeta")));
    EXPECT_THROW(Generar(), std::runtime_error);
    // Puts the temporary folder back, because the program folder is global state that outlives
    // this generation.
    plat::setProgramFolder(Carpeta.path());
    EXPECT_TRUE(Xml.startsWith(QStringLiteral("<?xml")));
    EXPECT_TRUE(Xml.endsWith(QStringLiteral("</dades>\r\n")));
}

// ComprobarCamposEnvio and the generation must report the same message, so a caller can check the
// form first and see the text that the exception would carry. The count accepts whole numbers
// without blanks, so "1,5" and " 2" are refused.
TEST_F(GeneradorSolicitud, AFieldThatIsNoNumberStopsTheGenerationNamingIt) {
    const struct {
        const char* Nemp;
        const char* TotalInd;
        const char* Mensaje;
    } casos[] = {
        {"abc", "0,00", "El camp \"Nombre d'empreses participants\" ha de contenir un nombre enter."},
        {"1,5", "0,00", "El camp \"Nombre d'empreses participants\" ha de contenir un nombre enter."},
        {" 2", "0,00", "El camp \"Nombre d'empreses participants\" ha de contenir un nombre enter."},
        {"2", "x", "El camp \"Total costos indirectes (€)\" ha de contenir un import."},
    };
    for (const auto& c : casos) {
        Form.Edit(QStringLiteral("dadgnemp"), QString::fromLatin1(c.Nemp));
        Form.Edit(QStringLiteral("total_ind"), QString::fromLatin1(c.TotalInd));
        EXPECT_EQ(ComprobarCamposEnvio(Form), QString::fromUtf8(c.Mensaje));
        // Emptied before the attempt, so that finding it empty afterwards shows that no text was
        // handed over in this case.
        Xml.clear();
        try {
            Generar();
            // Reached only if Generar returns normally, which would mean that a wrong field went
            // through.
            ADD_FAILURE() << c.Nemp << " " << c.TotalInd;
        } catch (const EGeneracionEnvio& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QString::fromUtf8(c.Mensaje));
        }
        EXPECT_TRUE(Xml.isEmpty());
        // A wrong field stops the work before the file is created, unlike a disk failure, which
        // comes after the text is built.
        EXPECT_FALSE(QFile::exists(Carpeta.file(QStringLiteral("xml_envio.xml"))));
    }
    // The count is still "2" from the last case, so correcting the total leaves both fields valid.
    // An empty message means that there is nothing to report, and thousands points are accepted.
    Form.Edit(QStringLiteral("total_ind"), QStringLiteral("1.234,50"));
    EXPECT_EQ(ComprobarCamposEnvio(Form), QString());
}

}  // namespace
