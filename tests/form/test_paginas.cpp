// The page set's rules over plain maps and small templates: the personnel figures worked out by
// hand, the participants' templates, shading, numbering and other aid, the page order, the
// applicant's shading and escaping, the template files.
#include "PaginasPrueba.h"
#include "TestSupport.h"
#include "common/UTCrypto.h"
#include "common/UUtilidades.h"
#include "platform/Settings.h"
#include "printout/LecturaFormularioPrueba.h"
#include "printout/UPlantillas.h"

#include <QDir>

using namespace paginas_prueba;
using TClase = ILecturaFormulario::TClase;

// Pages are built from in-memory maps that stand for the form and the participant frame, and from
// templates small enough for expected text to be written out whole. The fixture fills the maps
// with a minimal application, a test alters fields or adds annexes, and each build produces a new
// page set that is read by position. The work controls write into the same map the form is read
// from, so a build leaves traces there. Personnel figures are also tested alone, and template
// files against a temporary folder. The printer below sits in Qt's namespace because googletest
// finds it through its argument's type.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// The combinations used are a draft, a final with the header's code, a final with a code of its
// own, and a final of a locally coded application, which passes an empty code and `sinCodigo`.
TOpcionesImpresion Opciones(bool borrador, const QString& codigo = {}, bool sinCodigo = false) {
    TOpcionesImpresion o;
    o.Borrador = borrador;
    o.Codigo = codigo;
    o.SinCodigo = sinCodigo;
    return o;
}

// The work controls over the map, as the form's grids, memo and edits take them.
class TTrabajoPrueba : public IEspacioTrabajo {
public:
    // The map is held by reference and must outlive this object. What is written here is what the
    // reader returns afterwards.
    explicit TTrabajoPrueba(TLecturaPrueba& l) : L(l) {}
    void VaciarGrid(const QString& g) override {
        // Row 0 is the heading, so an emptied grid still has two rows: the heading and one blank
        // row as wide as the grid.
        auto& c = L[g];
        c.Filas = {QStringList(), QStringList(c.Columnas, QString())};
    }
    void AnyadirFila(const QString& g, const QStringList& v) override {
        auto& c = L[g];
        // The blank row left by emptying is filled first instead of staying above the data. After
        // a clear, adding A and then B gives heading, A, B. The test is on content, so a lone row
        // of empty cells is overwritten too.
        const bool vacia = c.Filas.size() == 2 && c.Filas[1].join(QString()).isEmpty();
        if (vacia) c.Filas[1] = v;
        else c.Filas << v;
    }
    void AsignarTexto(const QString& n, const QString& t) override {
        auto& c = L[n];
        // A memo is read by lines and not as one text, so the value has to be split when it is
        // stored.
        if (c.Clase == TClase::Memo) c.Lineas = LineasMemo(t);
        else c.Texto = t;
    }

private:
    TLecturaPrueba& L;
};

// The name inside the template is the one a built page reports. Every template carries the
// `.texto0` rule, since page one is expected to gain the `.textomio1` rule right behind it.
QString Pagina(TPlantilla p, const QString& cuerpo, const QString& estilo = {}) {
    return QStringLiteral("<qorva><name>") + StemPlantilla(p) +
           QStringLiteral("</name><html><head><style>.texto0{white-space:pre;}") + estilo +
           QStringLiteral("</style></head><body>") + cuerpo + QStringLiteral("</body></html></qorva>");
}

// One table row with 1-based column placeholders: for "act" and 2 it holds #act_1# and #act_2#.
// The builder repeats that row for each row of data.
QString Celdas(const QString& tabla, int n) {
    QString r = QStringLiteral("<tr>");
    for (int i = 1; i <= n; ++i) r += QStringLiteral("<td class=\"v\">#%1_%2#</td>").arg(tabla).arg(i);
    return r + QStringLiteral("</tr>");
}

// Templates of a few placeholders each.
TTextosPlantillas Plantillas() {
    TTextosPlantillas t;
    // Every template gets an empty but well-formed page first, so those without placeholders of
    // interest still give a page with the right name.
    for (int i = 0; i < kNumPlantillas; ++i) t[i] = Pagina(TPlantilla(i), QString());
    // Both spellings of the applicant's name stand side by side, since page one fills the
    // upper-case one as well. The barcode image starts without content, which shows whether the
    // build put one in.
    t[int(TPlantilla::Pag1)] =
        Pagina(TPlantilla::Pag1,
               QStringLiteral("<imagen><name>codigobarras.jpg</name><content></content></imagen>"
                              "<p class=\"textomio1\">#xmlexp#</p><p>#codTAVEK_S_1#|#solemp#|#SOLEMP#|#sol2#</p>"
                              "<p class=\"texto0\"><span>#observacions1#</span></p>"),
               QStringLiteral(".buttonimprimir{border:0px;}"));
    // Each cell has its own white background rule. Shading shows as a changed colour in that rule,
    // not in the cell.
    t[int(TPlantilla::Pag2_4)] =
        Pagina(TPlantilla::Pag2_4,
               QStringLiteral(
                   "<table><tr><td class=\"c_dadesempresa_c\">#dadesempresa#</td><td class=\"c_dadesnatu_c\">#dadesnatu#</td>"
                   "<td class=\"c_projsubsector_c\">#projsubsector#</td><td class=\"c_dadesnom_2_c\">#dadesnom_2#</td>"
                   "<td class=\"c_dadgcp_c\">#dadgcp#</td></tr></table>"),
               QStringLiteral(".c_dadesempresa_c{background-color:#FFFFFF;}.c_dadesnatu_c{background-color:#FFFFFF;}"
                              ".c_projsubsector_c{background-color:#FFFFFF;}.c_dadesnom_2_c{background-color:#FFFFFF;}"
                              ".c_dadgcp_c{background-color:#FFFFFF;}"));
    // The same two spellings as on page one, to show that here the upper-case one is left as it
    // is.
    t[int(TPlantilla::Pag5)] = Pagina(TPlantilla::Pag5, QStringLiteral("<p>#solemp#|#SOLEMP#</p>"));
    // The paragraphs with #inicio_personal# and #fin_personal# enclose the block that is repeated
    // for each staff member. The text before and after them must come out once.
    t[int(TPlantilla::Personal)] = Pagina(
        TPlantilla::Personal,
        QStringLiteral("<p>Personal</p>\r\n<p class=\"m\">#inicio_personal#</p>\r\n<table>") +
            Celdas(QStringLiteral("gridImp"), 4) + QStringLiteral("</table><table>") + Celdas(QStringLiteral("gridImp2"), 4) +
            QStringLiteral("</table><table>") + Celdas(QStringLiteral("gridImp3"), 4) +
            QStringLiteral("</table><p>T #tot1#/#tot2#/#tot3#/#tot4#</p><p class=\"texto0\"><span>#curriculum#</span></p>\r\n"
                           "<p class=\"m\">#fin_personal#</p>\r\n<p>fi</p>"));
    // Both participant templates share this body and differ in name, so the name of the built page
    // tells which of them was chosen.
    const QString empresa = QStringLiteral("<p>N #fitxempnum# #fitxempnom# [#fitxempsoltip#] #fsol2# #fmemfeder#</p><table>") +
                            Celdas(QStringLiteral("GridCapital_par"), 1) +
                            QStringLiteral(
                                "<tr><td class=\"c_fitxempporccapital_c\">#fitxempporccapital#</td>"
                                "<td class=\"c_fitxempdadesnom_2_c\">#fitxempdadesnom_2#</td>"
                                "<td class=\"c_dadgcp_par_c\">#dadgcp_par#</td></tr></table>");
    const QString estiloEmpresa = QStringLiteral(
        ".c_fitxempporccapital_c{background-color:#FFFFFF;}"
        ".c_fitxempdadesnom_2_c{background-color:#FFFFFF;}.c_dadgcp_par_c{background-color:#FFFFFF;}");
    t[int(TPlantilla::Pag12_14)] = Pagina(TPlantilla::Pag12_14, empresa, estiloEmpresa);
    t[int(TPlantilla::Pag12_14_2)] = Pagina(TPlantilla::Pag12_14_2, empresa, estiloEmpresa);
    // These are the applicant's names for table and total. A participant stores its own under
    // mem2_7, so this page also shows whether they are renamed.
    t[int(TPlantilla::Pag9_15)] = Pagina(TPlantilla::Pag9_15, QStringLiteral("<table>") + Celdas(QStringLiteral("mem2_5"), 2) +
                                                                  QStringLiteral("</table><p>Total #mem2_5_11_4#</p>"));
    // The memo sits in a `.texto0` paragraph here and in running text on the participant's main
    // page, so the two ways of writing its lines can be compared.
    t[int(TPlantilla::Pag5emp)] =
        Pagina(TPlantilla::Pag5emp, QStringLiteral("<p>#fitxempnom#</p><p class=\"texto0\"><span>#fmemfeder#</span></p>"));
    return t;
}

// The applicant's form: the work controls, the activities and the duration.
struct Paginas : ::testing::Test {
    // `trabajo` refers to `form`, which is therefore declared before it. The templates belong to
    // the fixture, so a test may change them without touching another test.
    TLecturaPrueba form, frame;
    TTrabajoPrueba trabajo{form};
    QDomDocument doc;
    TTextosPlantillas plantillas = Plantillas();
    // Angle brackets and quotes are there to be escaped when the block is embedded in a page.
    QString envio = QStringLiteral("<d a=\"1\"/>");

    void SetUp() override {
        // The name holds characters that must be escaped. The ticks that bring optional pages are
        // off and the staff table is empty, so a test sees an optional page just when it asks for
        // one.
        form.Edit(QStringLiteral("solemp"), QStringLiteral("A<B & Cia"))
            .Edit(QStringLiteral("codTAVEK_S_1"), QString())
            .Edit(QStringLiteral("projdurada"), QStringLiteral("2"))
            .Edit(QStringLiteral("dadestipus"), QString())
            .Edit(QStringLiteral("projsubsector"), QString())
            .Check(QStringLiteral("sol2"), false)
            .Check(QStringLiteral("sol4"), false)
            .Check(QStringLiteral("sol43"), false)
            .Memo(QStringLiteral("observacions1"), {QStringLiteral("u<"), QStringLiteral("dos")})
            .Grid(QStringLiteral("act"), 7, {{QStringLiteral("1")}, {QStringLiteral("2")}, {QStringLiteral("3")}})
            .Grid(QStringLiteral("per"), 5, {})
            .Grid(QStringLiteral("dpc"), 7, {})
            .Grid(QStringLiteral("rolActivitat"), 4, {})
            .Grid(QStringLiteral("dpcp"), 7, {})
            .Grid(QStringLiteral("rolActivitatGes"), 4, {})
            .Grid(QStringLiteral("gridImp"), 5, {})
            .Grid(QStringLiteral("gridImp2"), 4, {})
            .Grid(QStringLiteral("gridImp3"), 4, {})
            .Memo(QStringLiteral("curriculum"), {})
            .Edit(QStringLiteral("tot1"), QString())
            .Edit(QStringLiteral("tot2"), QString())
            .Edit(QStringLiteral("tot3"), QString())
            .Edit(QStringLiteral("tot4"), QString());
        // The list of sizes matters by position: an annex stores the index, and the page prints
        // the text found there.
        frame.Edit(QStringLiteral("fitxempnom"), QString())
            .Check(QStringLiteral("fitxemppj1"), false)
            .Check(QStringLiteral("fitxemppj2"), false)
            .Check(QStringLiteral("fsol2"), false)
            .Check(QStringLiteral("fsol4"), false)
            .Check(QStringLiteral("fsol41"), false)
            .Memo(QStringLiteral("fmemfeder"), {})
            .Combo(QStringLiteral("fitxempsoltip"), QString(),
                   {QStringLiteral("micro"), QStringLiteral("petita"), QStringLiteral("mitjana"), QStringLiteral("gran")});
        doc.setContent(QStringLiteral("<datos><anexos/></datos>"));
    }

    // The origin is assembled on each call, so changes to maps, annexes or `envio` since the last
    // build take effect. Errors from the builder pass through to the test.
    std::unique_ptr<TXMLQORVAS> Construir(const TOpcionesImpresion& op = Opciones(true)) {
        const TOrigenImpresion o{.Form = form,
                                 .Frame = frame,
                                 .Trabajo = trabajo,
                                 .Datos = doc.documentElement(),
                                 .CodigoCabecera = QStringLiteral("777"),
                                 .CarpetaAdjuntos = QString(),
                                 .DocumentoEnvio = envio};
        return GenerarPaginas(plantillas, o, op);
    }

    // A participant annex: fields (name, value) and tables (id, stored rows).
    void Anexo(const QString& id, const QList<std::pair<QString, QString>>& campos,
               const QList<std::pair<QString, QList<QStringList>>>& tablas) {
        QDomElement anexos = doc.documentElement().firstChildElement(QStringLiteral("anexos"));
        QDomElement a = doc.createElement(QStringLiteral("anexo"));
        // A null text adds no text node, while an empty but non-null one would. The returned
        // element is a handle to the node already in the tree, so children added to it later still
        // land in the document.
        const auto hijo = [this](QDomElement& padre, const QString& n, const QString& texto = QString()) {
            QDomElement e = doc.createElement(n);
            if (!texto.isNull()) e.appendChild(doc.createTextNode(texto));
            padre.appendChild(e);
            return e;
        };
        hijo(a, QStringLiteral("id"), id);
        QDomElement da = hijo(a, QStringLiteral("datos_anexo"));
        QDomElement cs = hijo(da, QStringLiteral("campos"));
        for (const auto& [n, v] : campos) {
            QDomElement c = hijo(cs, QStringLiteral("campo"));
            hijo(c, QStringLiteral("nombre"), n);
            hijo(c, QStringLiteral("valor"), v);
        }
        QDomElement ts = hijo(da, QStringLiteral("tablas"));
        for (const auto& [tid, filas] : tablas) {
            QDomElement t = hijo(ts, QStringLiteral("tabla"));
            hijo(t, QStringLiteral("id"), tid);
            QDomElement fs = hijo(t, QStringLiteral("filas"));
            for (const QStringList& f : filas) {
                QDomElement fe = hijo(fs, QStringLiteral("fila"));
                for (const QString& c : f) hijo(fe, QStringLiteral("columna"), c);
            }
        }
        // Annexes keep the order of the calls, and the participant's printed number depends on
        // that order.
        anexos.appendChild(a);
    }
};

// ---- Personnel figures ----

TEST(Dedicacion, HoursRolesAndPercentagesWorkedOutByHand) {
    // The fourth column holds the yearly hours. The project's duration multiplies them to give the
    // total that percentages are taken of.
    const QStringList anna{QStringLiteral("Anna"), QStringLiteral("Cap"), QStringLiteral("No"), QStringLiteral("800")};
    // Name, activity and hours are the first, fourth and fifth columns. Pere's 100 hours must not
    // leak into Anna's figures.
    const QList<QStringList> dedicacion{
        {QStringLiteral("Anna"), {}, {}, QStringLiteral("1"), QStringLiteral("12")},
        {QStringLiteral("Anna"), {}, {}, QStringLiteral("2"), QStringLiteral("5")},
        {QStringLiteral("Anna"), {}, {}, QStringLiteral("2"), QStringLiteral("3")},
        {QStringLiteral("Pere"), {}, {}, QStringLiteral("1"), QStringLiteral("100")},
    };
    const QList<QStringList> roles{{QStringLiteral("1"), QStringLiteral("Anna"), QStringLiteral("Investigadora")},
                                   {QStringLiteral("1"), QStringLiteral("Anna"), QStringLiteral("Cap de projecte")},
                                   {QStringLiteral("2"), QStringLiteral("Pere"), QStringLiteral("Tècnic")}};
    // Nobody gave hours to activity 3, so it yields no row.
    const QStringList actividades{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    // 12 / (2 x 800) x 100 = 0,75; 8 / 1600 x 100 = 0,5; the later role row wins; no hours, no row.
    const TDedicacion d = CalcularDedicacion(anna, actividades, dedicacion, roles, QStringLiteral("2"));
    EXPECT_EQ(d.Filas, (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("Cap de projecte"), QStringLiteral("12"),
                                            QStringLiteral("0,75")},
                                           {QStringLiteral("2"), QString(), QStringLiteral("8"), QStringLiteral("0,5")}}));
    // The totals add up the rows: 12 + 8 hours and 0,75 + 0,5 per cent.
    EXPECT_EQ(d.Horas, QStringLiteral("20"));
    EXPECT_EQ(d.Porcentaje, QStringLiteral("1,25"));

    // Halves go to the even hundredth: 1 / 32 x 100 = 3,125 and 3 / 32 x 100 = 9,375.
    const QList<QStringList> mitad{{QStringLiteral("Anna"), {}, {}, QStringLiteral("1"), QStringLiteral("1")},
                                   {QStringLiteral("Anna"), {}, {}, QStringLiteral("2"), QStringLiteral("3")}};
    const TDedicacion m =
        CalcularDedicacion({QStringLiteral("Anna"), {}, {}, QStringLiteral("32")}, actividades, mitad, {}, QStringLiteral("1"));
    // In 3,125 the even neighbour is the lower one and in 9,375 the upper, so rounding halves
    // always up or always down would fail one of the two. Both values are exact in binary, so no
    // representation error decides the result.
    EXPECT_EQ(m.Filas.value(0).value(3), QStringLiteral("3,12"));
    EXPECT_EQ(m.Filas.value(1).value(3), QStringLiteral("9,38"));

    // No yearly hours: empty percentages, counted as 0.
    for (const char* anuales : {"", "0"}) {
        // Hours are still listed and added up without a yearly figure; the percentages alone go
        // missing.
        const TDedicacion s = CalcularDedicacion({QStringLiteral("Anna"), {}, {}, QLatin1String(anuales)}, actividades,
                                                 dedicacion, {}, QStringLiteral("2"));
        EXPECT_EQ(s.Filas.value(0).value(3), QString()) << anuales;
        EXPECT_EQ(s.Horas, QStringLiteral("20"));
        EXPECT_EQ(s.Porcentaje, QStringLiteral("0"));
    }
}

TEST(Dedicacion, ZeroDurationIsAReadableErrorAndHoursThatDoNotReadCountAsNone) {
    const QList<QStringList> d{{QStringLiteral("Anna"), {}, {}, QStringLiteral("1"), QStringLiteral("12")}};
    // Caught by hand because the exact text is checked, as well as the fact that something is
    // thrown.
    try {
        CalcularDedicacion({QStringLiteral("Anna"), {}, {}, QStringLiteral("800")}, {QStringLiteral("1")}, d, {},
                           QStringLiteral("0"));
        ADD_FAILURE() << "no error for a duration of 0";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "No es pot calcular el percentatge de dedicació del personal: la durada del projecte és buida o zero.");
    }
    // No duration, as a project date that is missing or does not read leaves it: empty
    // percentages, as without yearly hours, and the check lists the date.
    for (const char* durada : {"", "-1", "dos"}) {
        // Zero is an error but an empty, negative or unreadable duration is not: the row keeps its
        // 12 hours and its percentage stays empty.
        const TDedicacion s = CalcularDedicacion({QStringLiteral("Anna"), {}, {}, QStringLiteral("800")}, {QStringLiteral("1")},
                                                 d, {}, QLatin1String(durada));
        EXPECT_EQ(s.Filas, (QList<QStringList>{{QStringLiteral("1"), {}, QStringLiteral("12"), {}}})) << durada;
        EXPECT_EQ(s.Porcentaje, QStringLiteral("0")) << durada;
    }
    // Hours that do not read (a file edited by hand) count as none: the draft is printed, and the
    // whole-application check lists their row.
    const QList<QStringList> mal{{QStringLiteral("Anna"), {}, {}, QStringLiteral("1"), QStringLiteral("dotze")}};
    // The person's row has one column, so a row without the yearly hours column must be accepted
    // as well.
    EXPECT_TRUE(
        CalcularDedicacion({QStringLiteral("Anna")}, {QStringLiteral("1")}, mal, {}, QStringLiteral("2")).Filas.isEmpty());
}

// Several members from the same tables: names and activities match exactly (case and blanks
// count), an activity listed twice gives its row twice, hours of an activity that is not listed or
// that add up to nothing give no row, and the later of two roles counts.
TEST(Dedicacion, EveryMemberOfOneStaffTableFromTheSameTables) {
    const auto q = [](const char* t) { return QString::fromUtf8(t); };
    // Activity 2 is listed twice on purpose, and activity 9, which has hours below, is not listed.
    const QStringList actividades{q("1"), q("2"), q("3"), q("2")};
    // For Anna, activity 3 adds up to 2,5 + 1,5 = 4, with the decimal comma understood, and the 50
    // hours of activity 9 are dropped. Pere's 3 and -3 on activity 2 cancel out, so that row
    // disappears.
    const QList<QStringList> dedicacion{
        {q("Anna"), {}, {}, q("1"), q("10")},  {q("Pere"), {}, {}, q("1"), q("5")},      {q("anna"), {}, {}, q("1"), q("7")},
        {q("Anna"), {}, {}, q("3"), q("2,5")}, {q("Anna"), {}, {}, q("2"), q("4")},      {q("Anna "), {}, {}, q("2"), q("100")},
        {q("Anna"), {}, {}, q("9"), q("50")},  {q("Anna"), {}, {}, q("3"), q("1,5")},    {q("Pere"), {}, {}, q("2"), q("3")},
        {q("Pere"), {}, {}, q("2"), q("-3")},  {q("Marta"), {}, {}, q("1"), q("dotze")},
    };
    // Roles are matched by activity and name together. The role of "anna" is for an activity
    // without hours of hers, and so is not printed anywhere.
    const QList<QStringList> roles{{q("1"), q("Anna"), q("Cap")},
                                   {q("1"), q("Anna"), q("Directora")},
                                   {q("2"), q("anna"), q("X")},
                                   {q("3"), q("Pere"), q("Tècnic")},
                                   {q("2"), q("Pere"), q("Auxiliar")}};
    struct Caso {
        QStringList persona;
        QList<QStringList> filas;
        const char* horas;
        const char* porcentaje;
    };
    // Anna has 10 + 4 + 4 + 4 = 22 hours because activity 2 counts twice. Over 2 x 1000 hours that
    // is 0,5 + 0,2 + 0,2 + 0,2 = 1,1. "Anna " with a trailing blank is another person: 100 of 1600
    // hours is 6,25, twice. Marta's hours do not read and Joan has none, so both get no rows and
    // zero totals.
    const Caso casos[] = {
        {{q("Anna"), {}, {}, q("1000")},
         {{q("1"), q("Directora"), q("10"), q("0,5")},
          {q("2"), {}, q("4"), q("0,2")},
          {q("3"), {}, q("4"), q("0,2")},
          {q("2"), {}, q("4"), q("0,2")}},
         "22",
         "1,1"},
        {{q("anna"), {}, {}, {}}, {{q("1"), {}, q("7"), {}}}, "7", "0"},
        {{q("Anna "), {}, {}, q("800")}, {{q("2"), {}, q("100"), q("6,25")}, {q("2"), {}, q("100"), q("6,25")}}, "200", "12,5"},
        {{q("Pere"), {}, {}, q("500")}, {{q("1"), {}, q("5"), q("0,5")}}, "5", "0,5"},
        {{q("Marta"), {}, {}, q("500")}, {}, "0", "0"},
        {{q("Joan"), {}, {}, q("500")}, {}, "0", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.persona.value(0).toStdString());
        const TDedicacion d = CalcularDedicacion(c.persona, actividades, dedicacion, roles, q("2"));
        EXPECT_EQ(d.Filas, c.filas);
        EXPECT_EQ(d.Horas, q(c.horas));
        EXPECT_EQ(d.Porcentaje, q(c.porcentaje));
    }
}

TEST_F(Paginas, PersonnelPageOneBlockPerStaffMemberFromTheWorkControls) {
    // Two members, of whom only Anna has hours, so Pere shows what a block without dedication
    // looks like. Anna's curriculum has two lines and Pere's is empty.
    form.Grid(QStringLiteral("per"), 5,
              {{QStringLiteral("Anna"), QStringLiteral("Cap"), QStringLiteral("No"), QStringLiteral("800"),
                QStringLiteral("cv1\r\ncv2")},
               {QStringLiteral("Pere"), QStringLiteral("Tècnic"), QStringLiteral("Sí"), QStringLiteral("1.000"), QString()}});
    form.Grid(QStringLiteral("dpc"), 7, {{QStringLiteral("Anna"), {}, {}, QStringLiteral("1"), QStringLiteral("12")}});
    // The dpc and dpcp tables are worked out separately: the first fills gridImp2 with tot1 and
    // tot2, the second gridImp3 with tot3 and tot4. Here 16 of 2 x 800 hours is 1 per cent. The
    // role is set for the second table, so the role cell of the first stays empty.
    form.Grid(QStringLiteral("dpcp"), 7, {{QStringLiteral("Anna"), {}, {}, QStringLiteral("2"), QStringLiteral("16")}});
    form.Grid(QStringLiteral("rolActivitatGes"), 4, {{QStringLiteral("2"), QStringLiteral("Anna"), QStringLiteral("Gestora")}});
    const auto p = Construir();
    // Index 6 follows the six pages that come first in every set. The personnel page is there
    // because the staff table has rows.
    ASSERT_EQ(Nombres(*p).value(6), QStringLiteral("ZERIVA18_personal"));
    const QString t = Texto(*p, 6);
    const QString anna = QStringLiteral(
        "\r\n<table><tr><td class=\"v\">Anna</td><td class=\"v\">Cap</td><td class=\"v\">No</td><td class=\"v\">800</td></tr>"
        "</table><table><tr><td class=\"v\">1</td><td class=\"v\"></td><td class=\"v\">12</td><td class=\"v\">0,75</td></tr>"
        "</table><table><tr><td class=\"v\">2</td><td class=\"v\">Gestora</td><td class=\"v\">16</td><td "
        "class=\"v\">1</td></tr>"
        "</table><p>T 12/0,75/16/1</p><p class=\"texto0\"><span> cv1 </span></p><p class=\"texto0\"><span> cv2 "
        "</span></p>\r\n");
    // Without dedication: one blank row in each dedication table and totals 0.
    const QString pere = QStringLiteral(
        "\r\n<table><tr><td class=\"v\">Pere</td><td class=\"v\">Tècnic</td><td class=\"v\">Sí</td><td "
        "class=\"v\">1.000</td></tr>"
        "</table><table><tr><td class=\"v\"></td><td class=\"v\"></td><td class=\"v\"></td><td class=\"v\"></td></tr>"
        "</table><table><tr><td class=\"v\"></td><td class=\"v\"></td><td class=\"v\"></td><td class=\"v\"></td></tr>"
        "</table><p>T 0/0/0/0</p><p class=\"texto0\"><span> </span></p>\r\n");
    // The marker paragraphs are gone from the result. The carriage return behind the closing
    // marker went with it, so the tail starts with a bare line feed although the template has both
    // characters.
    EXPECT_EQ(
        t, Pagina(TPlantilla::Personal, QStringLiteral("<p>Personal</p>\r\n") + anna + pere + QStringLiteral("\n<p>fi</p>")));
    // The work controls keep the last member's figures.
    EXPECT_EQ(form.Celda(QStringLiteral("gridImp"), 0, 1), QStringLiteral("Pere"));
    // Each member's figures replace the previous ones in the same controls, so after the build
    // these hold Pere's zeros and not Anna's 12.
    EXPECT_EQ(form.Texto(QStringLiteral("tot1")), QStringLiteral("0"));
}

// ---- The applicant's pages ----

TEST_F(Paginas, ApplicantPagesInOrderWithTheOptionalOnes) {
    // These six open the page set whatever the applicant has ticked.
    const QString base[] = {QStringLiteral("ZERIVA18_formulari_pag1"), QStringLiteral("ZERIVA18_formulari_pag2-4"),
                            QStringLiteral("ZERIVA18_formulari_pag6"), QStringLiteral("ZERIVA18_formulari_pag61"),
                            QStringLiteral("ZERIVA18_formulari_pag7"), QStringLiteral("ZERIVA18_formulari_pag8")};
    QStringList sin(std::begin(base), std::end(base));
    // The indicators page is also in both sets, but it comes after the personnel page when there
    // is one.
    sin << QStringLiteral("ZERIVA18_formulariindicadors_pag5");
    EXPECT_EQ(Nombres(*Construir()), sin);
    // Three ticks and one staff row add four pages, which takes the set from seven to eleven. The
    // comparison covers their order too.
    form.Check(QStringLiteral("sol2"), true).Check(QStringLiteral("sol4"), true).Check(QStringLiteral("sol43"), true);
    form.Grid(QStringLiteral("per"), 5, {{QStringLiteral("Anna")}});
    QStringList con(std::begin(base), std::end(base));
    con << QStringLiteral("ZERIVA18_personal") << QStringLiteral("ZERIVA18_formulariindicadors_pag5")
        << QStringLiteral("ZERIVA18_formularimateixes_pag9-15") << QStringLiteral("ZERIVA18_formulariplantillasuperior_pag10")
        << QStringLiteral("ZERIVA18_formulariane_pag16");
    EXPECT_EQ(Nombres(*Construir()), con);
}

TEST_F(Paginas, PageOneEscapedCaseRulesDraftAndFinal) {
    const QString draft = Texto(*Construir(), 0);
    // Escaped values, the upper-case placeholder filled on page 1 only, no code and no data block.
    EXPECT_TRUE(draft.contains(QStringLiteral("<p class=\"textomio1\"></p><p>|A&lt;B &amp; Cia|A&lt;B &amp; Cia|N</p>")));
    // The memo's paragraph is repeated for each line, with a blank on either side of the text, and
    // each line is escaped on its own.
    EXPECT_TRUE(draft.contains(
        QStringLiteral("<p class=\"texto0\"><span> u&lt; </span></p><p class=\"texto0\"><span> dos </span></p>")));
    EXPECT_TRUE(draft.contains(
        QStringLiteral(".texto0{white-space:pre;}\r\n.textomio1{white-space:pre;font-family:Courier New;font-size:10pt;}")));
    // A draft hides the print button by putting `display:none` into the template's rule. The final
    // page leaves the rule untouched.
    EXPECT_TRUE(draft.contains(QStringLiteral(".buttonimprimir{display:none;border:0px;}")));
    EXPECT_TRUE(Texto(*Construir(), 6).contains(QStringLiteral("<p>A&lt;B &amp; Cia|#SOLEMP#</p>")));

    const auto final = Construir(Opciones(false));
    const QString f = Texto(*final, 0);
    // The data block is escaped as text, quotes included, so the page shows the XML instead of
    // parsing it. With no code given, the one from the header is printed.
    EXPECT_TRUE(f.contains(QStringLiteral("<p class=\"textomio1\">&lt;d a=&quot;1&quot;/&gt;</p><p>ZERIVA 777|")));
    EXPECT_TRUE(f.contains(QStringLiteral(".buttonimprimir{border:0px;}")));
    EXPECT_TRUE(f.contains(QStringLiteral("codigobarras.jpg</name>\r\n<content>/9j/")));  // a JPEG
    // The package's code on the page; the locally coded build draws no barcode.
    EXPECT_TRUE(Texto(*Construir(Opciones(false, QStringLiteral("X-9"))), 0).contains(QStringLiteral("<p>ZERIVA X-9|")));
    // The image element stays in the page with its content empty, as the template has it.
    EXPECT_TRUE(Texto(*Construir(Opciones(false, {}, true)), 0).contains(QStringLiteral("<content></content>")));
}

// A value that holds a placeholder is filled by a later component of that name: in a field's value
// and in the embedded data block alike.
TEST_F(Paginas, AValueHoldingAPlaceholderIsFilledByALaterComponent) {
    // Components are filled one after another over the text produced so far. The name goes in as
    // #sol2#, and the later tick, which is off, turns both copies of it into N.
    form.Edit(QStringLiteral("solemp"), QStringLiteral("#sol2#"));
    EXPECT_TRUE(Texto(*Construir(), 0).contains(QStringLiteral("<p>|N|N|N</p>")));
    // The final set is used because a draft embeds no data block. The duration from SetUp, 2,
    // takes the placeholder's place.
    envio = QStringLiteral("<d a=\"#projdurada#\"/>");
    EXPECT_TRUE(Texto(*Construir(Opciones(false)), 0).contains(QStringLiteral("&lt;d a=&quot;2&quot;/&gt;")));
}

// The report's field names a file of the attachment folder; a path is refused, a missing file fails.
// What a build works out of a template's text is taken again only for the same text: a template
// that changes between two builds is filled as it now stands, and as it stood when it changes back.
TEST_F(Paginas, ATemplateChangedBetweenTwoBuildsIsFilledAsItNowStands) {
    // The page is looked up by name, so optional pages ahead of it do not matter. If it is missing
    // the result is empty and the checks fail.
    const auto pagina5 = [this] {
        const auto p = Construir();
        for (int i = 0; i < p->numDocumentos(); ++i)
            if (p->documento(i)->nombre() == StemPlantilla(TPlantilla::Pag5)) return Texto(*p, i);
        return QString();
    };
    EXPECT_TRUE(pagina5().contains(QStringLiteral("<p>A&lt;B &amp; Cia|#SOLEMP#</p>")));
    const QString antes = plantillas[int(TPlantilla::Pag5)];
    plantillas[int(TPlantilla::Pag5)] = Pagina(TPlantilla::Pag5, QStringLiteral("<p>#solemp#|#projdurada#</p>"));
    EXPECT_TRUE(pagina5().contains(QStringLiteral("<p>A&lt;B &amp; Cia|2</p>")));
    // Going back to the first text shows that nothing worked out for the changed template is
    // applied to the old one.
    plantillas[int(TPlantilla::Pag5)] = antes;
    EXPECT_TRUE(pagina5().contains(QStringLiteral("<p>A&lt;B &amp; Cia|#SOLEMP#</p>")));
}

TEST_F(Paginas, TheReportIsReadOnlyFromTheAttachmentFolder) {
    // Each value leads out of the attachment folder or into a subfolder, and is refused by name
    // with the offending value in the message. Final builds are used because a draft does not read
    // the report.
    for (const char* ruta : {"../conf.bd", "sub/memoria.pdf", ".."}) {
        form.Edit(QStringLiteral("ruta"), QLatin1String(ruta));
        try {
            Construir(Opciones(false));
            ADD_FAILURE() << ruta;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("El nom de la memòria adjunta no és vàlid: ") + QLatin1String(ruta));
        }
    }
    // This name is acceptable, so the error now comes from the file, which is not there.
    form.Edit(QStringLiteral("ruta"), QStringLiteral("memoria.pdf"));
    EXPECT_THROW(Construir(Opciones(false)), std::runtime_error);
    EXPECT_EQ(Construir()->numAnexos(), 0);  // a draft reads no report
}

TEST_F(Paginas, ApplicantShading) {
    // Collects the cells whose background rule has turned grey, in the fixed order of this list,
    // so the expected lists must follow the same order. Page index 1 is the one whose template
    // holds those rules.
    const auto grises = [this](const TOpcionesImpresion& op = Opciones(true)) {
        QStringList r;
        const QString t = Texto(*Construir(op), 1);
        for (const char* c : {"dadesempresa", "dadesnatu", "projsubsector", "dadesnom_2", "dadgcp"})
            if (t.contains(QStringLiteral(".c_%1_c{background-color:#EFEFEF;}").arg(QLatin1String(c)))) r << QLatin1String(c);
        return r;
    };
    // With no type chosen, the `dadesnatu` cell is the one in grey. The two types below move the
    // shading to `dadesempresa`.
    EXPECT_EQ(grises(), QStringList{QStringLiteral("dadesnatu")});
    // The second text has blanks around it, so the comparison must ignore them.
    for (const char* tipo : {"Agrupació amb personalitat jurídica pròpia (Constituïda)",
                             "  Agrupació amb personalitat jurídica pròpia (en fase constitució) "}) {
        form.Edit(QStringLiteral("dadestipus"), QString::fromUtf8(tipo));
        EXPECT_EQ(grises(), QStringList{QStringLiteral("dadesempresa")}) << tipo;
    }
    // The decision is taken on the control's tag; its text is still empty.
    form[QStringLiteral("projsubsector")].Tag = 5;
    // The two ticks add `dadesnom_2` and `dadgcp` to the list, and those are the two that a
    // locally coded application drops again.
    form.Check(QStringLiteral("pj1"), true).Check(QStringLiteral("pj2"), true);
    EXPECT_EQ(grises(), (QStringList{QStringLiteral("dadesempresa"), QStringLiteral("projsubsector"),
                                     QStringLiteral("dadesnom_2"), QStringLiteral("dadgcp")}));
    // A locally coded application: no shading by legal personality.
    EXPECT_EQ(grises(Opciones(false, {}, true)),
              (QStringList{QStringLiteral("dadesempresa"), QStringLiteral("projsubsector")}));
}

// ---- Participants ----

QList<QStringList> Filas(int n) {
    // A stored table ends with a blank row, so the list has n + 1 entries. The number of
    // shareholders is n and not the length of the list.
    QList<QStringList> r;
    for (int i = 0; i < n; ++i) r << QStringList{QStringLiteral("Soci %1").arg(i + 1), QString()};
    r << QStringList{QString(), QString()};  // the row after the last
    return r;
}

TEST_F(Paginas, ParticipantsTemplateShadingNumberingAndOtherAid) {
    // This annex is not a participant and gives no page, but it takes up the first position. That
    // is why the next two are printed as numbers 2 and 3.
    Anexo(QStringLiteral("pag9"), {{QStringLiteral("fitxempnom"), QStringLiteral("no")}}, {});
    // Six shareholders, both legal-personality answers "S" (pj2 stored first), a size, other aid.
    Anexo(QStringLiteral("1"),
          {{QStringLiteral("fitxempnom"), QStringLiteral("Primera & Cia")},
           {QStringLiteral("fitxemppj2"), QStringLiteral("S")},
           {QStringLiteral("fitxemppj1"), QStringLiteral("S")},
           {QStringLiteral("fitxempsoltip"), QStringLiteral("2")},
           {QStringLiteral("fsol2"), QStringLiteral("S")},
           {QStringLiteral("fmemfeder"), QStringLiteral("l1\nl2<")},
           {QStringLiteral("mem2_7_11_4"), QStringLiteral("9,00")}},
          {{QStringLiteral("GridCapital_par"), Filas(6)},
           {QStringLiteral("mem2_7"), {{QStringLiteral("Org"), QStringLiteral("E1"), QStringLiteral("id")}, {{}, {}, {}}}},
           {QStringLiteral("perp"), {{{}, {}}}}});
    // Five shareholders, no size chosen, no other aid.
    Anexo(QStringLiteral("2"),
          {{QStringLiteral("fitxempnom"), QStringLiteral("Segona")}, {QStringLiteral("fitxempsoltip"), QStringLiteral("-1")}},
          {{QStringLiteral("GridCapital_par"), Filas(5)}});
    // In the other-aid table the third stored column has no placeholder and is not printed, and
    // the blank second row gives no table row. Its total, mem2_7_11_4, fills #mem2_5_11_4#.
    const auto p = Construir();
    const QStringList n = Nombres(*p);
    // The first seven pages are the applicant's. The first participant has four: the template for
    // six shareholders, the personnel page brought by its perp table, the indicators, and the
    // other-aid page for its ticked fsol2. The second has five shareholders and so the other
    // template, and nothing optional.
    EXPECT_EQ(
        n.mid(7),
        (QStringList{QStringLiteral("ZERIVA18_formulariempresa_pag12-14-2"), QStringLiteral("ZERIVA18_personal"),
                     QStringLiteral("ZERIVA18_formulariindicadors_pag5emp"),
                     QStringLiteral("ZERIVA18_formularimateixes_pag9-15"), QStringLiteral("ZERIVA18_formulariempresa_pag12-14"),
                     QStringLiteral("ZERIVA18_formulariindicadors_pag5emp")}));
    // The size is stored as "2" and the list counts from zero, so the third entry, "mitjana", is
    // printed.
    const QString primera = Texto(*p, 7);
    // Numbered by position among all annexes; the size as the frame's list names it; memos whole.
    EXPECT_TRUE(primera.contains(QStringLiteral("<p>N 2 Primera &amp; Cia [mitjana] S l1\nl2&lt;</p>")));
    EXPECT_TRUE(primera.contains(QStringLiteral("<td class=\"v\">Soci 6</td>")));
    EXPECT_FALSE(primera.contains(QStringLiteral("Soci 7")));
    // Both legal-personality answers are "S" with fitxemppj1 stored last, and the outcome is grey
    // for this cell and the next but white for the third.
    EXPECT_TRUE(primera.contains(QStringLiteral(".c_fitxempporccapital_c{background-color:#EFEFEF;}")));
    EXPECT_TRUE(primera.contains(QStringLiteral(".c_dadgcp_par_c{background-color:#EFEFEF;}")));
    EXPECT_TRUE(primera.contains(QStringLiteral(".c_fitxempdadesnom_2_c{background-color:#FFFFFF;}")));
    // The indicators page: the memo as paragraphs split at line feeds.
    EXPECT_TRUE(Texto(*p, 9).contains(
        QStringLiteral("<p class=\"texto0\"><span> l1 </span></p><p class=\"texto0\"><span> l2&lt; </span></p>")));
    // Other aid under the applicant's table names.
    EXPECT_TRUE(Texto(*p, 10).contains(
        QStringLiteral("<tr><td class=\"v\">Org</td><td class=\"v\">E1</td></tr></table><p>Total 9,00</p>")));
    const QString segona = Texto(*p, 11);
    // Index -1 prints an empty size. Placeholders for fields the annex does not hold stay in the
    // page as they are and are not blanked.
    EXPECT_TRUE(segona.contains(QStringLiteral("<p>N 3 Segona [] #fsol2# #fmemfeder#</p>")));
    EXPECT_TRUE(segona.contains(QStringLiteral(".c_dadgcp_par_c{background-color:#FFFFFF;}")));

    // A locally coded application: only the public-capital cell is shaded.
    const QString local = Texto(*Construir(Opciones(false, {}, true)), 7);
    EXPECT_TRUE(local.contains(QStringLiteral(".c_fitxempporccapital_c{background-color:#EFEFEF;}")));
    EXPECT_TRUE(local.contains(QStringLiteral(".c_dadgcp_par_c{background-color:#FFFFFF;}")));
}

// ---- Template files ----

QByteArray LeerFicheroPrueba(const QString& ruta) {
    // A file that cannot be opened reads as empty, so the comparison with the expected bytes fails
    // and reports it.
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PlantillasFichero, MissingTemplatesAndThePlainCopies) {
    testing_support::TempProgramFolder carpeta;
    // The folder name ends in a slash because file names are simply appended to it, here and in
    // the calls below.
    const QString dir = carpeta.path() + QStringLiteral("Plantillas/");
    QDir().mkpath(dir);
    // The real encrypted templates are used, so the names and their order are checked against the
    // files that the build produces.
    for (int i = 0; i < kNumPlantillas; ++i)
        carpeta.copyFromBuild(QStringLiteral("Plantillas/") + StemPlantilla(TPlantilla(i)) + QStringLiteral(".bd"));
    EXPECT_EQ(PrimeraPlantillaAusente(dir), QString());
    // Loading decrypts each file and leaves a plain .xml copy beside it.
    const TTextosPlantillas t = CargarPlantillas(dir);
    EXPECT_TRUE(t[int(TPlantilla::Pag8)].startsWith(QStringLiteral("<qorva>\r\n<name>ZERIVA18_formulari_pag8</name>")));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("ZERIVA18_formulari_pag8.xml")));
    // A template changed on disk between two builds is read anew, its copy too.
    const QByteArray otra("<qorva>\r\n<name>otra</name>\r\n</qorva>");
    {
        // The file has to be closed before the next load or part of the text might still be
        // buffered, hence the block. It is encrypted with the program's own passphrase because the
        // loader decrypts what it reads.
        QFile f(dir + QStringLiteral("ZERIVA18_formulari_pag8.bd"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(TCrypto(plat::passphrase()).EncriptarStream(otra));
    }
    EXPECT_EQ(CargarPlantillas(dir)[int(TPlantilla::Pag8)], QString::fromLatin1(otra));
    EXPECT_EQ(LeerFicheroPrueba(dir + QStringLiteral("ZERIVA18_formulari_pag8.xml")), otra);
    // The neighbouring template was not touched and must come out the same as in the first load.
    EXPECT_EQ(CargarPlantillas(dir)[int(TPlantilla::Pag5)], t[int(TPlantilla::Pag5)]);
    carpeta.copyFromBuild(QStringLiteral("Plantillas/ZERIVA18_formulari_pag8.bd"));
    EXPECT_EQ(CargarPlantillas(dir)[int(TPlantilla::Pag8)], t[int(TPlantilla::Pag8)]);
    // Cleaning up takes the plain copies alone; the encrypted templates must all still be there.
    BorrarCopiasPlantillas(dir);
    EXPECT_TRUE(QDir(dir).entryList({QStringLiteral("*.xml")}).isEmpty());
    EXPECT_EQ(QDir(dir).entryList({QStringLiteral("*.bd")}).size(), kNumPlantillas);

    // The first missing one of the fourteen tested, in their order; pag16 is not tested and fails the load.
    QFile::remove(dir + QStringLiteral("ZERIVA18_personal.bd"));
    // The personnel template was deleted first, yet pag8 is reported: the order of the check
    // decides, not the order of deletion.
    QFile::remove(dir + QStringLiteral("ZERIVA18_formulari_pag8.bd"));
    EXPECT_EQ(PrimeraPlantillaAusente(dir), QStringLiteral("ZERIVA18_formulari_pag8.bd"));
    EXPECT_EQ(
        MensajePlantillaAusente(PrimeraPlantillaAusente(dir)),
        QStringLiteral(
            "Formulari No Generat\rS'ha produït el següent error: la plantilla 'ZERIVA18_formulari_pag8.bd' no existeix."));
    // Both are put back so that pag16 is the one file missing in the last step.
    carpeta.copyFromBuild(QStringLiteral("Plantillas/ZERIVA18_personal.bd"));
    carpeta.copyFromBuild(QStringLiteral("Plantillas/ZERIVA18_formulari_pag8.bd"));
    QFile::remove(dir + QStringLiteral("ZERIVA18_formulariane_pag16.bd"));
    EXPECT_EQ(PrimeraPlantillaAusente(dir), QString());
    EXPECT_THROW(CargarPlantillas(dir), std::runtime_error);
}

}  // namespace
