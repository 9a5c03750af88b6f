// The template text operations on small texts whose result is worked out by hand.
#include "LecturaFormularioPrueba.h"
#include "printout/UPlantillas.h"
#include "common/FicheroDatos.h"

#include <QBuffer>
#include <QDomDocument>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>
#include <random>

// Readable failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

QString P(const char* marca, const char* clase = "texto0") {
    return QStringLiteral("<p class=\"%1\"><span class=\"v\">%2</span></p>").arg(QLatin1String(clase), QLatin1String(marca));
}

TEST(Plantillas, ParagraphOfAMarkerFirstLastAndMissing) {
    const QString html =
        QStringLiteral("<body>") + P("#a#") + QStringLiteral("\r\n<pre>x</pre>") + P("#b#") + QStringLiteral("</body>");
    EXPECT_EQ(ParrafoMarca(QStringLiteral("#a#"), html), P("#a#"));
    EXPECT_EQ(ParrafoMarca(QStringLiteral("#b#"), html), P("#b#"));
    EXPECT_EQ(ParrafoMarca(QStringLiteral("#c#"), html), QString());
    // No paragraph start before the marker, or no end after it.
    EXPECT_EQ(ParrafoMarca(QStringLiteral("#a#"), QStringLiteral("<div>#a#</p>")), QString());
    EXPECT_EQ(ParrafoMarca(QStringLiteral("#a#"), QStringLiteral("<p class=\"x\">#a#")), QString());
    EXPECT_EQ(UltimaPosicion(QStringLiteral("ab"), QStringLiteral("abxab")), 4);
    EXPECT_EQ(UltimaPosicion(QStringLiteral("zz"), QStringLiteral("abxab")), 0);
}

const QString kTabla =
    QStringLiteral("<table><tr><th>t</th></tr>\r\n<tr><td>#g_1#</td><td>#g_2#</td><td>#g_10#</td></tr>\r\n</table>");

// The characters written as entities at the start, the end, side by side and between runs of
// other text, beside non-ASCII text that must come through unchanged.
TEST(Plantillas, EscapingAtEveryPlaceOfTheText) {
    const std::pair<QString, QString> casos[] = {
        {QString(), QString()},
        {QStringLiteral("Sol·licitud núm. 1"), QStringLiteral("Sol·licitud núm. 1")},
        {QStringLiteral("<a>"), QStringLiteral("&lt;a&gt;")},
        {QStringLiteral("\"'&"), QStringLiteral("&quot;&apos;&amp;")},
        {QStringLiteral("R+D & I <b>\"Innovació\"</b> l'any"),
         QStringLiteral("R+D &amp; I &lt;b&gt;&quot;Innovació&quot;&lt;/b&gt; l&apos;any")},
        {QStringLiteral("1.234,56 €&"), QStringLiteral("1.234,56 €&amp;")},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(EscaparTexto(texto), esperado) << texto.toStdString();
}

TEST(Plantillas, RowsFromAGrid) {
    TLecturaPrueba f;
    QStringList fila1;
    for (int c = 1; c <= 10; ++c) fila1 << QStringLiteral("v%1").arg(c);
    f.Grid(QStringLiteral("g"), 10, {fila1, QStringList{QStringLiteral("a<b&c"), QStringLiteral("\"q'")}});
    const QString r = FilasTablaGrid(f, QStringLiteral("g"), QStringLiteral("#g_1#"), kTabla);
    EXPECT_EQ(r, QStringLiteral("<table><tr><th>t</th></tr>\r\n"
                                "<tr><td>v1</td><td>v2</td><td>v10</td></tr>"
                                "<tr><td>a&lt;b&amp;c</td><td>&quot;q&apos;</td><td></td></tr>\r\n</table>"));

    // A blank only row prints one row of empty cells; no body rows remove the row.
    f.Grid(QStringLiteral("g"), 10, {QStringList(10, QString())});
    EXPECT_EQ(FilasTablaGrid(f, QStringLiteral("g"), QStringLiteral("#g_1#"), kTabla),
              QStringLiteral("<table><tr><th>t</th></tr>\r\n<tr><td></td><td></td><td></td></tr>\r\n</table>"));
    f.Grid(QStringLiteral("g"), 10, {});
    EXPECT_EQ(FilasTablaGrid(f, QStringLiteral("g"), QStringLiteral("#g_1#"), kTabla),
              QStringLiteral("<table><tr><th>t</th></tr>\r\n\r\n</table>"));
    // A missing marker, or a marker outside a row, changes nothing.
    EXPECT_EQ(FilasTablaGrid(f, QStringLiteral("g"), QStringLiteral("#h_1#"), kTabla), kTabla);
    EXPECT_EQ(FilasTablaGrid(f, QStringLiteral("g"), QStringLiteral("#g_1#"), QStringLiteral("<p>#g_1#</p>")),
              QStringLiteral("<p>#g_1#</p>"));
}

TEST(Plantillas, ARowTemplateThatOccursTwiceIsReplacedInBoth) {
    TLecturaPrueba f;
    f.Grid(QStringLiteral("g"), 1, {{QStringLiteral("x")}, {QStringLiteral("y")}});
    const QString fila = QStringLiteral("<tr><td>#g_1#</td></tr>");
    EXPECT_EQ(FilasTablaGrid(f, QStringLiteral("g"), QStringLiteral("#g_1#"), fila + QStringLiteral("|") + fila),
              QStringLiteral("<tr><td>x</td></tr><tr><td>y</td></tr>|<tr><td>x</td></tr><tr><td>y</td></tr>"));
    // In any letter case.
    EXPECT_EQ(
        FilasTablaGrid(f, QStringLiteral("g"), QStringLiteral("#g_1#"), fila + QStringLiteral("|<TR><TD>#G_1#</TD></TR>")),
        QStringLiteral("<tr><td>x</td></tr><tr><td>y</td></tr>|<tr><td>x</td></tr><tr><td>y</td></tr>"));
}

// Tables filled together give what filling one after the other (FilasTabla) gives; where the two
// could part, they are filled one after the other.
TEST(Plantillas, TablesFilledTogetherAsOneAfterTheOther) {
    const TFilasTexto dos = {{QStringLiteral("x"), QStringLiteral("y&")}, {QStringLiteral("z"), QString()}};
    const TFilasTexto uno = {{QStringLiteral("1")}};
    const TFilasTexto ninguna;
    struct Caso {
        const char* html;
        std::vector<std::pair<const char*, TFilasTexto>> tablas;
        bool juntas;  // filled together
    } casos[] = {
        {"<table><tr><td>#a_1#</td><td>#a_2#</td></tr>\n</table><table><tr><td>#b_1#</td></tr>\n</table>",
         {{"a", dos}, {"b", uno}},
         true},
        // A row that repeats, in other letter case too, beyond ASCII as well (the Kelvin sign folds to "k").
        {"<tr><td>#a_1#</td></tr>|<TR><TD>#A_1#</TD></TR>|<tr><td>#a_1#</td></tr>|<tr>#k_1#</tr>|<tr>#\u212A_1#</tr>",
         {{"a", dos}, {"k", uno}},
         true},
        // Occurrences that overlap: the first is taken, and the next after it.
        {"<tr>#a_1#</TR><TR>#a_1#</tr>\n<tr>#a_1#</TR><TR>#a_1#</TR><TR>#a_1#</TR>", {{"a", dos}}, true},
        // Adjacent rows; a table with no rows takes its row out.
        {"<tr>#a_1#</tr><tr>#b_1#</tr>", {{"a", dos}, {"b", uno}}, true},
        {"\n<tr>#a_1#</tr>\n<tr>#b_1#</tr>\n", {{"a", ninguna}, {"b", ninguna}}, true},
        // A table whose marker is not there, or whose rows are empty cells.
        {"<tr>#b_1#</tr>", {{"a", dos}, {"b", {{QString()}}}}, true},
        // Two empty tables side by side: the text on either side meets.
        {"x<tr>#a_1#</tr><tr>#b_1#</tr>y", {{"a", ninguna}, {"b", ninguna}}, false},
        // ... and could form a later table's marker.
        {"<tr>x#b_<tr>#a_1#</tr>1#</tr>\n<tr>#b_1#</tr>", {{"a", ninguna}, {"b", uno}}, false},
        // A cell that brings the next table's marker, or a lone "#".
        {"<tr><td>#a_1#</td></tr>\n<tr><td>#b_1#</td></tr>", {{"a", {{QStringLiteral("#b_1#")}}}, {"b", uno}}, false},
        {"<tr><td>#a_1#</td></tr>b_1#</td></tr>", {{"a", {{QStringLiteral("#")}}}, {"b", uno}}, false},
        // The marker of another table inside the row.
        {"<tr><td>#a_1#</td><td>#b_1#</td></tr>", {{"a", {{QStringLiteral("1")}, {QStringLiteral("2")}}}, {"b", uno}}, false},
        // Rows of two tables that share text.
        {"<tr>#a_1#<tr>x</tr>#b_1#</tr>", {{"a", dos}, {"b", uno}}, false},
        // A fill that makes an occurrence of a later table's row.
        {"<tr>x</tr>#b_1#</tr>\n<tr>#a_1#</tr>#B_1#</tr>", {{"a", {{QStringLiteral("x")}}}, {"b", uno}}, false},
        // The same table twice; two tables whose names differ in letter case only.
        {"<tr>#a_1#</tr>", {{"a", dos}, {"a", uno}}, false},
        {"<tr>#a_1#</tr>\n<TR>#A_1#</TR>", {{"a", dos}, {"A", uno}}, false},
        // A marker outside a row.
        {"#a_1#</tr>", {{"a", dos}}, false},
        {"<tr>#a_1#", {{"a", dos}}, false},
        {"<p>nothing</p>", {{"a", dos}}, true},
    };
    for (const Caso& c : casos) {
        const QString html = QString::fromUtf8(c.html);
        std::vector<TTablaPagina> tablas;
        QString esperado = html;
        for (const auto& [n, filas] : c.tablas) {
            tablas.push_back({QString::fromUtf8(n), QLatin1Char('#') + QString::fromUtf8(n) + QStringLiteral("_1#")});
            esperado = FilasTabla(filas, tablas.back().Nombre, tablas.back().Marca, esperado);
        }
        bool juntas = !c.juntas;
        EXPECT_EQ(FilasTablas(
                      tablas, [&](qsizetype k) { return c.tablas[size_t(k)].second; }, html, &juntas),
                  esperado)
            << c.html;
        EXPECT_EQ(juntas, c.juntas) << c.html;
    }
}

// Random texts of rows, markers in either letter case and stray "#", with random tables: filling
// them together, and a page's OperarTablas with its waiting substitutions and its candidates, give
// what one fill after the other gives.
TEST(Plantillas, TablesFilledTogetherMatchOneAfterTheOtherOnRandomTexts) {
    const QStringList piezas = {QStringLiteral("<tr>"),  QStringLiteral("</tr>"), QStringLiteral("<TR>"),
                                QStringLiteral("</tr>"), QStringLiteral("#a_1#"), QStringLiteral("#A_1#"),
                                QStringLiteral("#b_1#"), QStringLiteral("#a_2#"), QStringLiteral("#b_2#"),
                                QStringLiteral("#x#"),   QStringLiteral("x"),     QStringLiteral("\n"),
                                QStringLiteral("#"),     QStringLiteral("_1#"),   QStringLiteral("#b_"),
                                QStringLiteral("<td>"),  QStringLiteral("\u212A")};
    const QStringList nombres = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("A")};
    const QStringList celdas = {QString(),           QStringLiteral("v"),          QStringLiteral("#b_1#"),
                                QStringLiteral("#"), QStringLiteral("<tr>x</tr>"), QStringLiteral("1"),
                                QStringLiteral("x")};
    const QStringList valores = {QString(), QStringLiteral("v"), QStringLiteral("#a_1#"), QStringLiteral("<tr>")};
    std::mt19937 azar(48);
    const auto una = [&azar](const QStringList& l) { return l.at(int(azar() % unsigned(l.size()))); };
    int juntas = 0, paginas = 0;
    for (int vuelta = 0; vuelta < 20000; ++vuelta) {
        QString html;
        for (int k = int(azar() % 16); k > 0; --k) html += una(piezas);
        std::vector<TTablaPagina> tablas;
        std::vector<TFilasTexto> filas;
        QString esperado = html;
        for (int k = 1 + int(azar() % 3); k > 0; --k) {
            const QString n = una(nombres);
            TFilasTexto f;
            for (int r = int(azar() % 3); r > 0; --r) {
                QStringList c;
                for (int i = int(azar() % 3); i > 0; --i) c << una(celdas);
                f << c;
            }
            tablas.push_back({n, QLatin1Char('#') + n + QStringLiteral("_1#")});
            filas.push_back(f);
            esperado = FilasTabla(f, n, tablas.back().Marca, esperado);
        }
        const auto leer = [&](qsizetype k) { return filas[size_t(k)]; };
        bool juntasAhora = false;
        ASSERT_EQ(FilasTablas(tablas, leer, html, &juntasAhora), esperado) << html.toStdString();
        juntas += juntasAhora;

        // The same on a page with substitutions waiting, against OperarEn table by table.
        const QSet<QString> candidatos = Candidatos(html, kLargoCandidatos);
        TTextoPlantilla unaAUna(html), todas(html);
        unaAUna.AsignarCandidatos(&candidatos);
        todas.AsignarCandidatos(&candidatos);
        for (int k = int(azar() % 3); k > 0; --k) {
            const QString n = una(QStringList{QStringLiteral("a_1"), QStringLiteral("x"), QStringLiteral("b_2")});
            const QString v = una(valores);
            unaAUna.Sustituir(n, v);
            todas.Sustituir(n, v);
        }
        for (size_t k = 0; k < tablas.size(); ++k)
            unaAUna.OperarEn(tablas[k].Marca,
                             [&](const QString& h, qsizetype p) { return FilasTablaDesde(filas[k], tablas[k].Nombre, p, h); });
        todas.OperarTablas(tablas, leer);
        ASSERT_EQ(todas.Texto(), unaAUna.Texto()) << html.toStdString();
        ++paginas;
    }
    // Enough of the texts take the way that fills the tables together.
    EXPECT_GT(juntas, paginas / 10);
}

TEST(Plantillas, RowsFromAStoredTableSkipTheLastRowAndTheRowId) {
    QDomDocument d;
    ASSERT_TRUE(
        d.setContent(QStringLiteral("<tabla><id>perp</id><filas>"
                                    "<fila><columna>Anna</columna><columna>800</columna><columna>7</columna></fila>"
                                    "<fila><columna>Pere</columna><columna>900</columna><columna>8</columna></fila>"
                                    "<fila><columna></columna><columna></columna><columna></columna></fila>"
                                    "</filas></tabla>")));
    const QString html = QStringLiteral("<tr><td>#perp_1#</td><td>#perp_2#</td><td>#perp_3#</td></tr>");
    EXPECT_EQ(FilasTablaXML(d.documentElement(), QStringLiteral("#perp_1#"), QString(), html),
              QStringLiteral(
                  "<tr><td>Anna</td><td>800</td><td>#perp_3#</td></tr><tr><td>Pere</td><td>900</td><td>#perp_3#</td></tr>"));
    // Named after another table: the participant's other aid printed as the applicant's.
    const QString otra = QStringLiteral("<tr><td>#x_1#</td></tr>");
    EXPECT_EQ(FilasTablaXML(d.documentElement(), QStringLiteral("#x_1#"), QStringLiteral("x"), otra),
              QStringLiteral("<tr><td>Anna</td></tr><tr><td>Pere</td></tr>"));
}

// A stored table's rows read in one walk are the rows the binding reads, cell by cell, whatever a
// row holds: empty and CDATA cells, cells of mixed content, text, comments, instructions and other
// elements between the cells, rows of no cell.
TEST(Plantillas, StoredRowsReadInOneWalkAreTheRowsTheBindingReads) {
    QDomDocument d;
    ASSERT_TRUE(d.setContent(QStringLiteral(
        "<tabla><id>t</id><filas>"
        "<fila><columna>a</columna><columna/><columna><![CDATA[b<c]]></columna><columna>1 &amp; 2</columna></fila>"
        "<fila> x <columna>d<b>e</b>f</columna><!--c--><otra>g</otra><?columna h?><columna><!--i-->j</columna></fila>"
        "<fila/>"
        "<otra><columna>k</columna></otra>"
        "<fila><columna>l<![CDATA[m]]></columna><columna><x/></columna></fila>"
        "</filas></tabla>")));
    const QDomElement tabla = d.documentElement();
    TFilasTexto esperadas;
    TXMLFilasType(tabla.firstChildElement(QStringLiteral("filas"))).Recorrer([&](const TXMLFilaType& f) {
        esperadas << f.Columnas();
        return true;
    });
    ASSERT_EQ(esperadas.size(), 4);
    EXPECT_EQ(FilasXML(tabla), esperadas);
    EXPECT_EQ(esperadas[0], (QStringList{"a", "", "b<c", "1 & 2"}));
    EXPECT_TRUE(FilasXML(QDomElement()).isEmpty());
}

TEST(Plantillas, MemoParagraphs) {
    const QString html = QStringLiteral("<td>") + P("#m#") + QStringLiteral("</td>");
    EXPECT_EQ(ParrafosMemo(QStringLiteral("u<\r\ndos\rtres\n"), QStringLiteral("#m#"), html),
              QStringLiteral("<td><p class=\"texto0\"><span class=\"v\"> u&lt; </span></p>"
                             "<p class=\"texto0\"><span class=\"v\"> dos </span></p>"
                             "<p class=\"texto0\"><span class=\"v\"> tres </span></p></td>"));
    EXPECT_EQ(ParrafosMemo(QString(), QStringLiteral("#m#"), html),
              QStringLiteral("<td><p class=\"texto0\"><span class=\"v\"> </span></p></td>"));
    // Without a paragraph only the first line replaces the placeholder.
    EXPECT_EQ(ParrafosMemo(QStringLiteral("u\ndos"), QStringLiteral("#m#"), QStringLiteral("<td>#m#</span></p>")),
              QStringLiteral("<td> u </span></p>"));
    EXPECT_EQ(LineasMemo(QStringLiteral("a\r\n\r\nb\r\n")), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
}

const QString kBloque = QStringLiteral("<body>") + P("#inicio_act#") + QStringLiteral("\r\n") + P("#act_1#") +
                        QStringLiteral("<td>") + P("#act_6#") + QStringLiteral("</td>") + P("#fin_act#") +
                        QStringLiteral("\r\n<p class=\"x\">fi</p></body>");

TEST(Plantillas, BlockRepeatedPerRowAndRemovedWithTheCharacterAfterItsEnd) {
    TLecturaPrueba f;
    QStringList a1(7), a2(7);
    a1[0] = QStringLiteral("1");
    a1[5] = QStringLiteral("l1\nl2");
    a2[0] = QStringLiteral("2&");
    f.Grid(QStringLiteral("act"), 7, {a1, a2});
    const QString copia1 =
        QStringLiteral("\r\n") + P("1") + QStringLiteral("<td>") + P(" l1 ") + P(" l2 ") + QStringLiteral("</td>");
    const QString copia2 = QStringLiteral("\r\n") + P("2&amp;") + QStringLiteral("<td>") + P(" ") + QStringLiteral("</td>");
    EXPECT_EQ(BloqueGrid(f, QStringLiteral("act"), kBloque),
              QStringLiteral("<body>") + copia1 + copia2 + QStringLiteral("\n<p class=\"x\">fi</p></body>"));

    f.Grid(QStringLiteral("act"), 7, {});
    // Of the CR LF behind the end paragraph only the CR goes.
    EXPECT_EQ(BloqueGrid(f, QStringLiteral("act"), kBloque), QStringLiteral("<body>\n<p class=\"x\">fi</p></body>"));

    // Adjacent markers: the block is empty and nothing changes.
    const QString junto = P("#inicio_act#") + P("#fin_act#") + QStringLiteral("!");
    f.Grid(QStringLiteral("act"), 7, {a1});
    EXPECT_EQ(BloqueGrid(f, QStringLiteral("act"), junto), junto);
}

TEST(Plantillas, BlockExtractionAndReplacement) {
    EXPECT_EQ(ExtraerBloque(QStringLiteral("act"), kBloque),
              QStringLiteral("\r\n") + P("#act_1#") + QStringLiteral("<td>") + P("#act_6#") + QStringLiteral("</td>"));
    EXPECT_EQ(ReemplazarBloque(QStringLiteral("N"), QStringLiteral("act"), kBloque),
              QStringLiteral("<body>N\n<p class=\"x\">fi</p></body>"));
    EXPECT_EQ(ExtraerBloque(QStringLiteral("per"), kBloque), QString());
    EXPECT_EQ(ReemplazarBloque(QStringLiteral("N"), QStringLiteral("per"), kBloque), kBloque);
}

TEST(Plantillas, ShadingACellThroughItsClassRule) {
    const QString estilo =
        QStringLiteral("<style>.texto0{white-space:pre;}\r\n.c_a_c{background-color:#FFFFFF;border:1px;}\r\n</style>");
    const QString html = QStringLiteral("<head>") + estilo +
                         QStringLiteral(
                             "</head><table><tr><td class=\"c_a_c\">#a#</td><td>#b#</td>"
                             "<td class=\"nada\">#c#</td></tr></table>#d#");
    EXPECT_EQ(SombrearCelda(ExtraerEstilo(html), html, QStringLiteral("#a#")),
              QStringLiteral("<style>.texto0{white-space:pre;}\r\n.c_a_c{background-color:#EFEFEF;border:1px;}\r\n</style>"));
    // No class, no rule for the class, not in a cell, not there at all: unchanged.
    for (const char* m : {"#b#", "#c#", "#d#", "#e#"}) EXPECT_EQ(SombrearCelda(estilo, html, QLatin1String(m)), estilo) << m;
    EXPECT_EQ(ReemplazarEstilo(html, QStringLiteral("<style></style>")),
              QStringLiteral("<head><style></style></head><table><tr><td class=\"c_a_c\">#a#</td><td>#b#</td>"
                             "<td class=\"nada\">#c#</td></tr></table>#d#"));
    EXPECT_EQ(ReemplazarEstilo(QStringLiteral("<p>x</p>"), estilo), QStringLiteral("<p>x</p>"));
}

TEST(Plantillas, PictureIntoItsElement) {
    const QString html = QStringLiteral("<imagen><name>codigobarras.jpg</name><content>vell</content></imagen>");
    QImage img(300, 37, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QString r = InsertarImagen(html, QStringLiteral("codigobarras.jpg"), img);
    const QString inicio = QStringLiteral("<imagen><name>codigobarras.jpg</name>\r\n<content>");
    ASSERT_TRUE(r.startsWith(inicio));
    ASSERT_TRUE(r.endsWith(QStringLiteral("</content></imagen>")));
    const QByteArray b64 = r.mid(inicio.size(), r.size() - inicio.size() - 19).toLatin1();
    QByteArray jpeg = QByteArray::fromBase64(b64);
    QBuffer buf(&jpeg);
    QImageReader lector(&buf);
    EXPECT_EQ(lector.format(), "jpeg");
    EXPECT_EQ(lector.size(), QSize(300, 37));
    EXPECT_EQ(InsertarImagen(html, QStringLiteral("altra.jpg"), img), html);
}

TEST(Plantillas, SplittingKeepsTheLastEmptyPiece) {
    QStringList l;
    SepararTexto(QStringLiteral("a\nb\n"), QStringLiteral("\n"), l);
    EXPECT_EQ(l, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString()}));
    l.clear();
    SepararTexto(QStringLiteral("ab"), QStringLiteral("\n"), l);
    EXPECT_EQ(l, QStringList{QStringLiteral("ab")});
}

// The one-scan substitution gives what the one-by-one order gives, in the cases where the two
// could part.
TEST(Plantillas, SubstitutionListsActAsIfAppliedOneByOne) {
    struct Caso {
        const char* html;
        std::vector<std::tuple<const char*, const char*, Qt::CaseSensitivity>> subs;
        const char* esperado;
    } casos[] = {
        {"<td>#a#</td><td>#a#</td>", {{"a", "1", Qt::CaseSensitive}}, "<td>1</td><td>1</td>"},
        {"<td>#A#</td><td>#a#</td>", {{"a", "1", Qt::CaseSensitive}}, "<td>#A#</td><td>1</td>"},
        {"<td>#A#</td><td>#a#</td>", {{"a", "1", Qt::CaseInsensitive}}, "<td>1</td><td>1</td>"},
        // The first of two substitutions of one name wins.
        {"<td>#a#</td>", {{"a", "1", Qt::CaseInsensitive}, {"a", "2", Qt::CaseSensitive}}, "<td>1</td>"},
        // A value holding a placeholder is filled by a later substitution of that name, not an earlier one.
        {"<td>#a#</td><td>#b#</td>", {{"a", "#b#", Qt::CaseSensitive}, {"b", "2", Qt::CaseSensitive}}, "<td>2</td><td>2</td>"},
        {"<td>#a#</td><td>#b#</td>",
         {{"b", "2", Qt::CaseSensitive}, {"a", "#b#", Qt::CaseSensitive}},
         "<td>#b#</td><td>2</td>"},
        // Placeholders sharing a "#": whichever is replaced first takes it.
        {"#a#b#", {{"b", "2", Qt::CaseSensitive}, {"a", "1", Qt::CaseSensitive}}, "#a2"},
        {"#a#b#", {{"a", "1", Qt::CaseSensitive}, {"b", "2", Qt::CaseSensitive}}, "1b#"},
        // A replacement joining two neighbours into a name that a later one fills.
        {"#x#y#z#", {{"y", "", Qt::CaseSensitive}, {"xz", "J", Qt::CaseSensitive}}, "J"},
        {"color:#EFEFEF;} <td>#a#</td>", {{"a", "1", Qt::CaseSensitive}}, "color:#EFEFEF;} <td>1</td>"},
        // A placeholder glued to a class name, the texts to the "#" on either side no name.
        {"<p class=\"si#a#\">S</p><p class=\"no#a#\">",
         {{"a", "x", Qt::CaseSensitive}},
         "<p class=\"six\">S</p><p class=\"nox\">"},
        // Glued, with a neighbour that a later substitution names.
        {"<#a#b#>", {{"a", "1", Qt::CaseSensitive}, {"b", "2", Qt::CaseSensitive}}, "<1b#>"},
        {"<#a#b#>", {{"b", "2", Qt::CaseSensitive}, {"a", "1", Qt::CaseSensitive}}, "<#a2>"},
    };
    for (const Caso& c : casos) {
        TSustituciones s;
        for (const auto& [n, v, cs] : c.subs) s.Anyadir(QString::fromUtf8(n), QString::fromUtf8(v), cs);
        EXPECT_EQ(s.Aplicar(QString::fromUtf8(c.html)), QString::fromUtf8(c.esperado)) << c.html;
    }
}

// Short texts of placeholders, name characters, markup and non-ASCII letters against random
// substitution lists: the scan must give what the one-by-one order gives in every arrangement.
TEST(Plantillas, SubstitutionListsMatchTheOneByOneOrderOnRandomTexts) {
    const QStringList piezas = {QStringLiteral("#"), QStringLiteral("a"),  QStringLiteral("b"), QStringLiteral("A"),
                                QStringLiteral("<"), QStringLiteral("\""), QStringLiteral("é"), QStringLiteral("ſ"),
                                QStringLiteral("s"), QStringLiteral("_"),  QStringLiteral("-")};
    const QStringList nombres = {QStringLiteral("a"),  QStringLiteral("b"),  QStringLiteral("ab"),
                                 QStringLiteral("ba"), QStringLiteral("A"),  QStringLiteral("é"),
                                 QStringLiteral("s"),  QStringLiteral("-b"), QString()};
    const QStringList valores = {QString(),           QStringLiteral("a"), QStringLiteral("b"),
                                 QStringLiteral("<"), QStringLiteral("x"), QStringLiteral("É")};
    std::mt19937 azar(2018);
    const auto uno = [&azar](const QStringList& l) { return l.at(int(azar() % unsigned(l.size()))); };
    for (int vuelta = 0; vuelta < 20000; ++vuelta) {
        QString html;
        for (int k = int(azar() % 14); k > 0; --k) html += uno(piezas);
        TSustituciones s;
        QString esperado = html;
        for (int k = 1 + int(azar() % 4); k > 0; --k) {
            const QString n = uno(nombres), v = uno(valores);
            const Qt::CaseSensitivity cs = azar() % 2 ? Qt::CaseSensitive : Qt::CaseInsensitive;
            s.Anyadir(n, v, cs);
            esperado.replace(QLatin1Char('#') + n + QLatin1Char('#'), v, cs);
        }
        ASSERT_EQ(s.Aplicar(html), esperado) << html.toStdString();
    }
}

}  // namespace
