// The submission document of the complete, valid application, generated from the real form, its
// participant frame and its data document, checked against the values the application was filled with.
#include "FormularioZEMVOPrueba.h"
#include "SolicitudValidaPrueba.h"
#include "framework/ULecturaComponentes.h"
#include "submission/UGeneradorXMLSolicitud.h"

using namespace zemvo_prueba;
using namespace testing_support;
using namespace solicitud_valida;

namespace {

// Finds the expected text for a field by a linear search that stops at the first row with that
// name. Taking the table by reference to an array lets the compiler deduce its length, so the
// tables need no end marker, but a pointer will not do. Names are compared as Latin-1 and values
// decoded as UTF-8, which keeps accented text intact.
template <std::size_t N>
QString Valor(const TValor (&tabla)[N], const char* campo) {
    for (const TValor& v : tabla)
        if (QLatin1String(v.Campo) == QLatin1String(campo)) return QString::fromUtf8(v.Valor);
    // A mistyped field name must fail here: the empty string returned below would equal the text
    // of an empty element, and the check using it would pass.
    ADD_FAILURE() << "no value for " << campo;
    return {};
}

// Follows a slash-separated path of child names, taking the first match at each step. A missing
// step gives a null element, whose children are null too, so the loop needs no test of its own.
// The "<absent>" result tells a missing element from one that is present but empty.
QString En(const QDomElement& e, const char* ruta) {
    QDomElement x = e;
    for (const QString& p : QString::fromLatin1(ruta).split(QLatin1Char('/'))) x = x.firstChildElement(p);
    return x.isNull() ? QStringLiteral("<absent>") : x.text();
}

// Collects the direct children with that name, in document order; deeper ones are not counted. A
// null parent gives an empty list, so a missing container shows up as a wrong size.
QList<QDomElement> Items(const QDomElement& padre, const char* nombre) {
    QList<QDomElement> l;
    for (QDomElement h = padre.firstChildElement(QLatin1String(nombre)); !h.isNull();
         h = h.nextSiblingElement(QLatin1String(nombre)))
        l << h;
    return l;
}

// Leaves the filled form in f before the test body starts, so the body can use it without checking
// it again.
struct EnvioValida : FormularioPrueba {
    TFZEMVO* f = nullptr;

    void SetUp() override {
        FormularioPrueba::SetUp();
        PrepararCarpeta(carpeta);
        f = CrearYOmplir(*this);
        ASSERT_TRUE(f);
        // An ASSERT that fails inside CrearYOmplir only leaves that function, so it has to be
        // looked for here. A fatal failure in SetUp keeps the test body from running on a
        // half-filled form.
        ASSERT_FALSE(HasFatalFailure());
    }
};

}  // namespace

// Most checks are EXPECT, so one run reports every wrong value; ASSERT is kept for what later
// lines depend on, such as a list's size before it is indexed.
TEST_F(EnvioValida, TheDocumentCarriesTheProjectTheApplicantAndTheParticipant) {
    const TLecturaComponentes form(f->Componentes());
    const TLecturaComponentes frame(f->Participantes()->Frame()->ComponentesFrame());
    QString xml;
    GenerarXMLSolicitud(TOrigenEnvio{form, frame, f->Raiz()}, QStringLiteral("1234"), xml);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml));
    const QDomElement p = doc.documentElement().firstChildElement(QStringLiteral("projecte"));
    // Adds the start of the document to every failure from here to the end of the test, cut at
    // 4000 characters to keep the message readable.
    SCOPED_TRACE(xml.left(4000).toStdString());

    // The project.
    EXPECT_EQ(En(p, "nemp"), Valor(kProyecto, "dadgnemp"));
    EXPECT_EQ(En(p, "iniciproj"), Valor(kProyecto, "dginiral"));
    EXPECT_EQ(En(p, "fiproj"), Valor(kProyecto, "dgfinral"));
    EXPECT_EQ(En(p, "titolprojcast"), Valor(kProyecto, "projdescrip2"));
    EXPECT_EQ(En(p, "titolprojang"), Valor(kProyecto, "projdescrip3"));
    EXPECT_EQ(En(p, "tipusproj"), "-");  // "Recerca industrial" is neither of the two project types
    EXPECT_EQ(En(p, "importsol"), Valor(kSolicitud, "solimport"));
    // Looked for in the raw text because an XML parser turns CR LF into a single LF, so the parsed
    // element could not show this line ending.
    EXPECT_TRUE(xml.contains("<breudesc>" + QString::fromUtf8(kResumen) + "\r\n</breudesc>"));
    EXPECT_EQ(Items(p.firstChildElement("docs"), "doc").size(), 2);  // the form and its attached memory
    const QDomElement act = p.firstChildElement("activitats").firstChildElement("activitat");
    // The five values are joined so that one comparison covers the row in order. The expected
    // number is the literal 1, and kActividad[1] to [4] fill the rest; arg() with four values
    // replaces them in one pass, so a "%2" inside a value would stay as it is.
    EXPECT_EQ(En(act, "numact") + '|' + En(act, "datainiact") + '|' + En(act, "datafiact") + '|' + En(act, "descact") + '|' +
                  En(act, "resultact"),
              QStringLiteral("1|%1|%2|%3|%4")
                  .arg(QString::fromUtf8(kActividad[1]), QString::fromUtf8(kActividad[2]), QString::fromUtf8(kActividad[3]),
                       QString::fromUtf8(kActividad[4])));

    const QList<QDomElement> empresas = Items(p.firstChildElement("empreses"), "empresa");
    // The applicant is expected at index 0 and the participant at index 1.
    ASSERT_EQ(empresas.size(), 2);

    // The applicant.
    const QDomElement s = empresas[0];
    EXPECT_EQ(En(s, "tipusparticip"), "Sol·licitant");
    EXPECT_EQ(En(s, "nom"), Valor(kSolicitud, "solemp"));
    EXPECT_EQ(En(s, "nif"), Valor(kSolicitud, "solnif"));
    // Pairs each element with the field it must come from. The first row spells out std::pair
    // because the list's type is deduced from it; the plain braces after it convert to that type.
    for (const auto& [hoja, campo] : {std::pair{"adreca", "dadesdirecc"},
                                      {"cp", "dadescp"},
                                      {"municipi", "dadesmunici"},
                                      {"comarca", "dadescomarca"},
                                      {"adrecaproj", "dadgdirecc"},
                                      {"email", "dadescorreo"},
                                      {"telefon", "dadestel1"},
                                      {"anyfund", "anyf"},
                                      {"facturacio", "dadesfac"},
                                      {"valoractiu", "dadesact"},
                                      {"plantilla", "dadesplantilla"}})
        EXPECT_EQ(En(s, hoja), Valor(kEmpresa, campo)) << hoja;
    EXPECT_EQ(En(s, "cnae"), Valor(kElegidosEmpresa, "dadescnae"));
    EXPECT_EQ(En(s, "tipusempresa"), Valor(kElegidosEmpresa, "dadestipus"));
    EXPECT_EQ(En(s, "midaempresa"), "MI");        // the first size of the list
    EXPECT_EQ(En(s, "dimensioter"), "<absent>");  // "Catalunya" is no territorial type
    // One letter per element in the order read: lopd S, autoritzacio S, altresajutssol N,
    // seguretatsalut S, empresapublica N. A missing element would put "<absent>" in its place.
    EXPECT_EQ(
        En(s, "lopd") + En(s, "autoritzacio") + En(s, "altresajutssol") + En(s, "seguretatsalut") + En(s, "empresapublica"),
        "SSNSN");
    const QList<QDomElement> acc = Items(s.firstChildElement("distribcapital"), "accionista");
    ASSERT_EQ(acc.size(), 2);
    EXPECT_EQ(En(acc[0], "dcnom") + '|' + En(acc[1], "dcnom"),
              QString::fromUtf8(kAccionistas[0][0]) + '|' + QString::fromUtf8(kAccionistas[1][0]));
    // Representative, administrative and technical contact: three people.
    const QList<QDomElement> cont = Items(s.firstChildElement("contactes"), "contacte");
    ASSERT_EQ(cont.size(), 3);
    // The representative's NIF is the only one of these four values that comes from kSolicitud and
    // not from kEmpresa.
    EXPECT_EQ(
        En(cont[0], "contnom") + '|' + En(cont[0], "contemail") + '|' + En(cont[0], "carrec") + '|' + En(cont[0], "contnif"),
        Valor(kEmpresa, "dadesreplegalnom") + '|' + Valor(kEmpresa, "dadescorreoreplegal") + '|' +
            Valor(kEmpresa, "dadescarrec") + '|' + Valor(kSolicitud, "soldni"));
    EXPECT_EQ(En(cont[1], "contnom"), Valor(kEmpresa, "dadespersocontnom"));
    EXPECT_EQ(En(cont[2], "contnom") + '|' + En(cont[2], "contemail"),
              Valor(kEmpresa, "dadesConTecnicnom") + '|' + Valor(kEmpresa, "dadesEmailTecnic"));
    // Its budget in the innovation layout, and the years' amounts.
    EXPECT_EQ(Items(s.firstChildElement("fases").firstChildElement("fase").firstChildElement("pressupost"), "catcon").size(),
              15);
    const QList<QDomElement> anys = Items(s.firstChildElement("indicadors"), "anys");
    ASSERT_EQ(anys.size(), 7);
    // Index 0 is 2018, so index 2 is 2020; the other four entries are only counted.
    EXPECT_EQ(En(anys[0], "plafina") + '|' + En(anys[1], "plafina") + '|' + En(anys[2], "plafina"),
              Valor(kAnyosSolicitante, "despesa2018") + '|' + Valor(kAnyosSolicitante, "despesa2019") + '|' +
                  Valor(kAnyosSolicitante, "despesa2020"));

    // The participant.
    const QDomElement q = empresas[1];
    EXPECT_EQ(En(q, "tipusparticip"), "Participant");
    for (const auto& [hoja, campo] : {std::pair{"nom", "fitxempnom"},
                                      {"nif", "fitxemnif"},
                                      {"adreca", "fitxempdirecc"},
                                      {"cp", "fitxempcp"},
                                      {"adrecaproj", "dadgdirecc_par"},
                                      {"email", "fitxempcorreo"},
                                      {"facturacio", "fitxempfac"},
                                      {"valoractiu", "fitxempact"}})
        EXPECT_EQ(En(q, hoja), Valor(kParticipante, campo)) << hoja;
    EXPECT_EQ(En(q, "iae"), Valor(kElegidosParticipante, "fitxempiae"));
    EXPECT_EQ(En(q, "midaempresa"), "MI");
    // This is the participant's own direct child, not the budget nested under fases and fase that
    // is counted further down.
    EXPECT_EQ(En(q, "pressupost"), "-");
    EXPECT_EQ(En(q, "lopd"), "S");
    const QList<QDomElement> pacc = Items(q.firstChildElement("distribcapital"), "accionista");
    ASSERT_EQ(pacc.size(), 1);
    EXPECT_EQ(En(pacc[0], "dcnom"), QString::fromUtf8(kAccionistasParticipante[0][0]));
    const QList<QDomElement> pcont = Items(q.firstChildElement("contactes"), "contacte");
    // The number of contacts is left open here, but first and last need at least one.
    ASSERT_FALSE(pcont.isEmpty());
    EXPECT_EQ(En(pcont[0], "contnom") + '|' + En(pcont[0], "contemail"),
              Valor(kParticipante, "fitxemprepresentantnom") + '|' + Valor(kParticipante, "fitxempcorreoreplegal"));
    EXPECT_EQ(En(pcont.last(), "contnom") + '|' + En(pcont.last(), "contemail"),
              Valor(kParticipante, "fitxempConTecnicnom") + '|' + Valor(kParticipante, "fitxempEmailTecnic"));
    EXPECT_EQ(Items(q.firstChildElement("fases").firstChildElement("fase").firstChildElement("pressupost"), "catcon").size(),
              11);
    const QList<QDomElement> panys = Items(q.firstChildElement("indicadors"), "anys");
    ASSERT_EQ(panys.size(), 7);
    // The same year order as the applicant's, checked from index 1, which is 2019.
    EXPECT_EQ(En(panys[1], "plafina") + '|' + En(panys[2], "plafina"),
              Valor(kAnyosParticipante, "fdespesa2019") + '|' + Valor(kAnyosParticipante, "fdespesa2020"));

    // The totals: the project's cost is the applicant's and the participant's expense rows.
    EXPECT_EQ(En(p, "costprevist"), "8.000,00");
    BorrarXMLEnvio();
}
