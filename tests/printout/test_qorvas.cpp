// The process document: its exact serialisation, its analysis, attachments and encodings.
#include "printout/UTXMLQORVAS.h"

#include "common/UUtilB64.h"
#include "platform/CodePage.h"
#include "printout/UUtilMSXML.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <zlib.h>

namespace {

// The same bytes that generarXML writes first. Comparisons against it are byte for byte, so
// quotes, spacing and letter case all count; the tests also put it in front of hand-written pages
// so that these are read as Windows-1252.
const QByteArray kDecl = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";

// Runs f and returns the text of the exception it throws. The text is copied into the result while
// the exception is still alive. A call that does not throw gives "(no error)", which matches no
// expected message, so a missing exception fails the comparison. Exceptions not derived from
// std::exception pass through to the test framework.
std::string errorDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// DescomprimirBase64 takes Base64 text, so raw zlib bytes are encoded first and then go through
// the same decoder as the other compressed forms.
QByteArray inflar(const QByteArray& z) { return DescomprimirBase64(TextoABase64(z)); }

}  // namespace

TEST(ProcesoQORVAS, NewDocumentSerialisesToTheEmptyFrame) {
    const TXMLQORVAS q;
    EXPECT_EQ(q.numDocumentos(), 0);
    EXPECT_EQ(q.numAnexos(), 0);
    EXPECT_EQ(q.instancia(), nullptr);
    // The empty containers are written too, in a fixed order: procedure, workflow, instance,
    // attachments, security. Lines end in CRLF whatever the platform, so any change to the
    // writer's layout shows up here.
    EXPECT_EQ(q.generarXML(), kDecl +
                                  "\r\n<qorvas>\r\n"
                                  "<procedure></procedure>\r\n"
                                  "<workflow>\r\n</workflow>\r\n"
                                  "<instance>\r\n</instance>\r\n"
                                  "<attachments>\r\n</attachments>\r\n"
                                  "<security>\r\n <signatures>\r\n </signatures>\r\n</security>\r\n"
                                  "</qorvas>\r\n");
}

TEST(ProcesoQORVAS, FilledDocumentSerialisesPagesAndAttachmentsInOrder) {
    TXMLQORVAS q;
    // A page that carries the declaration loses it; its Windows-1252 bytes stay as they are.
    q.agregarDocumento(kDecl + "<qorva><name>P\xe0gina 1</name><label>L1</label><p>Sol\xb7licitud</p></qorva>");
    q.agregarDocumento("<qorva><name>P2</name></qorva>");
    q.agregarAnexo(QStringLiteral("memoria.pdf"), "eJwDAAAAAAE=", TAnexo::kFormatoZlibB64);
    q.agregarAnexo(QStringLiteral("foto.jpg"), "aG9sYQ==", TAnexo::kFormatoB64);
    // 7 is not one of the named formats. The attachment is still written, but the expected text
    // below has no format element for it, only name and data.
    q.agregarAnexo(QStringLiteral("altre.bin"), "xyz", 7);
    // Pages come before procedure, each framed by a CRLF on both sides. That is why a blank line
    // precedes every page: one CRLF closes the previous line and the next opens the page's frame.
    EXPECT_EQ(q.generarXML(), kDecl +
                                  "\r\n<qorvas>\r\n"
                                  "\r\n<qorva><name>P\xe0gina 1</name><label>L1</label><p>Sol\xb7licitud</p></qorva>\r\n"
                                  "\r\n<qorva><name>P2</name></qorva>\r\n"
                                  "<procedure></procedure>\r\n"
                                  "<workflow>\r\n</workflow>\r\n"
                                  "<instance>\r\n</instance>\r\n"
                                  "<attachments>\r\n"
                                  "\t<attachment>\r\n\t\t<name>memoria.pdf</name>\r\n\t\t<format>ZLIB_B64</format>\r\n"
                                  "\t\t<data>eJwDAAAAAAE=</data>\r\n\t</attachment>\r\n"
                                  "\t<attachment>\r\n\t\t<name>foto.jpg</name>\r\n\t\t<format>B64</format>\r\n"
                                  "\t\t<data>aG9sYQ==</data>\r\n\t</attachment>\r\n"
                                  "\t<attachment>\r\n\t\t<name>altre.bin</name>\r\n"
                                  "\t\t<data>xyz</data>\r\n\t</attachment>\r\n"
                                  "</attachments>\r\n"
                                  "<security>\r\n <signatures>\r\n </signatures>\r\n</security>\r\n"
                                  "</qorvas>\r\n");
    // A declaration is legal only at the very start of an XML document, so the copy that came with
    // the first page must not reach the output.
    EXPECT_EQ(q.generarXML().count(kDecl), 1);
    ASSERT_NE(q.documento(0), nullptr);
    // The name comes out as Unicode text: byte 0xE0 of the page has become à, while the page's own
    // bytes above are written unchanged.
    EXPECT_EQ(q.documento(0)->nombre(), QStringLiteral("Pàgina 1"));
    EXPECT_EQ(q.documento(0)->etiqueta(), QStringLiteral("L1"));
    EXPECT_EQ(q.documento(1)->etiqueta(), QString());
    // xmlDocumento gives the page with the CRLF frame that generarXML puts round it; texto() gives
    // it without.
    EXPECT_EQ(q.xmlDocumento(1), "\r\n<qorva><name>P2</name></qorva>\r\n");
}

TEST(ProcesoQORVAS, IndexesOutsideTheListsGiveNothing) {
    TXMLQORVAS q;
    q.agregarDocumento("<qorva/>");
    q.agregarAnexo(QStringLiteral("a.pdf"), "aG9sYQ==", TAnexo::kFormatoB64);
    q.agregarAnexo(QStringLiteral("buit.pdf"), QByteArray(), TAnexo::kFormatoB64);
    // With one page the only valid index is 0, so -1 and 1 are the nearest misses on each side.
    // For the attachments below there are two, which makes 2 the first index past the end.
    for (int i : {-1, 1}) {
        EXPECT_EQ(q.documento(i), nullptr);
        EXPECT_EQ(q.xmlDocumento(i), QByteArray());
    }
    for (int i : {-1, 2}) EXPECT_FALSE(q.datosAnexo(i).has_value());
    EXPECT_FALSE(q.datosAnexo(1).has_value());  // empty data: no stream
    EXPECT_EQ(q.datosAnexo(0).value(), "hola");
}

TEST(ProcesoQORVAS, AttachmentFormatTextsAndTheirDecoding) {
    // The byte 0xE9 is not valid UTF-8 where it stands, so the round trip fails if any step treats
    // the content as text instead of bytes.
    const QByteArray b64 = TextoABase64("hola \xe9s");
    const QByteArray zlib = ComprimirTextoBase64("hola \xe9s");
    // Each case gives the text of the format element and the constant it must be read as. B64 is
    // recognised in either letter case; in the other cases (a blank inside, another word, or no
    // element) the data is read as zlib in Base64.
    struct Caso {
        const char* format;  // nullptr: no format element
        QByteArray datos;
        int formato;
    } casos[] = {
        {"B64", b64, TAnexo::kFormatoB64},        {"b64", b64, TAnexo::kFormatoB64},
        {"b6 4", zlib, TAnexo::kFormatoZlibB64},  {"ZLIB_B64", zlib, TAnexo::kFormatoZlibB64},
        {nullptr, zlib, TAnexo::kFormatoZlibB64}, {"GZIP", zlib, TAnexo::kFormatoZlibB64},
    };
    for (const Caso& c : casos) {
        // The null format stands for a missing element and must not be streamed as a C string, so
        // the trace gets a text of its own.
        SCOPED_TRACE(c.format ? c.format : "(none)");
        QByteArray xml = "<attachment><name>f.pdf</name>";
        if (c.format) xml += QByteArray("<format>") + c.format + "</format>";
        xml += "<data>" + c.datos + "</data></attachment>";
        TXMLQORVAS q;
        q.agregarAnexoXML(xml);
        const TAnexo* a = q.anexo(0);
        // Stops the test here if the attachment was not added, because the lines below dereference
        // the pointer.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->nombre(), QStringLiteral("f.pdf"));
        EXPECT_EQ(a->formato(), c.formato);
        EXPECT_EQ(a->xml(), xml);
        EXPECT_EQ(q.datosAnexo(0).value(), "hola \xe9s");
    }
    // A format the writers do not know decodes to an empty stream.
    const TAnexo otro(QStringLiteral("x.pdf"), b64, 5);
    // The optional does hold a value here, an empty array. This differs from an attachment whose
    // encoded data is empty, for which datosAnexo gives no value at all.
    EXPECT_EQ(otro.datos().value(), QByteArray());
    // Damaged compressed data says so.
    const TAnexo roto(QStringLiteral("x.pdf"), TextoABase64("no es zlib"), TAnexo::kFormatoZlibB64);
    // rfind with position 0 matches only at the start, so it tests the prefix without scanning the
    // rest. The text after the prefix is left open.
    EXPECT_EQ(errorDe([&] { roto.datos(); }).rfind("Error al descomprimir cadena ZLIB:", 0), 0u);
}

TEST(ProcesoQORVAS, AttachmentNamesAreEscapedAndReadBackUnchanged) {
    // The agency's parser must be able to read the package whatever the report's file name.
    TXMLQORVAS q;
    const QString nombres[] = {QStringLiteral("R&D <final> \"v2\" l'annex.pdf"), QStringLiteral("memòria 5€ Győr.pdf")};
    for (const QString& n : nombres) q.agregarAnexo(n, TextoABase64("x"), TAnexo::kFormatoB64);
    q.agregarAnexo(QStringLiteral("dades.bin"), "no <base64> & co", 9);  // data escaped alike
    const QByteArray xml = q.generarXML();
    // All five characters with predefined XML entities are replaced, including the quotes, which
    // element content would not strictly need.
    EXPECT_TRUE(xml.contains("<name>R&amp;D &lt;final&gt; &quot;v2&quot; l&apos;annex.pdf</name>"));
    // Characters of the code page become single bytes: ò is 0xF2 and € is 0x80. The letter ő has
    // no place in Windows-1252 and goes out as a numeric reference, 337 being its code point
    // U+0151.
    EXPECT_TRUE(xml.contains("<name>mem\xf2ria 5\x80 Gy&#337;r.pdf</name>"));
    QDomDocument dom;
    // The bytes are decoded first, so the parser works on characters. This proves that the output
    // is well formed, independently of the class that reads it back next.
    ASSERT_TRUE(dom.setContent(plat::fromCp1252(xml)));
    const TXMLQORVAS leido(xml);
    ASSERT_EQ(leido.numAnexos(), 3);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(leido.anexo(i)->nombre(), nombres[i]);
    // The escaped data of an unknown format comes back with its entities resolved, just like the
    // names.
    EXPECT_EQ(leido.anexo(2)->datosCodificados(), "no <base64> & co");
}

TEST(ProcesoQORVAS, ParsedDocumentKeepsPagesInstanceAndAttachments) {
    TXMLQORVAS original;
    // Blanks between inline elements are part of what the page shows.
    const QByteArray pagina1 = "<qorva><name>U</name><p><b>a</b> <i>b</i>\r\n<span>\xe9</span></p></qorva>";
    original.agregarDocumento(pagina1);
    original.agregarDocumento("<qorva><name>D</name><label>dos</label></qorva>");
    original.agregarAnexo(QStringLiteral("m.pdf"), ComprimirTextoBase64("%PDF"), TAnexo::kFormatoZlibB64);
    QByteArray xml = original.generarXML();
    // generarXML writes the instance empty, so the content is put in by editing its output. The
    // replacement needs the exact CRLF between the two tags; if the writer's layout changes,
    // nothing is replaced and the instance checks below fail.
    xml.replace("<instance>\r\n</instance>", "<instance><id>7</id></instance>");

    const TXMLQORVAS q(xml);
    ASSERT_EQ(q.numDocumentos(), 2);
    // Parsing normalises the page's line break to LF, as any XML parser does; the rest is as written.
    QByteArray esperado = pagina1;
    esperado.replace("\r\n", "\n");
    // Besides the page's bytes, this checks that the blank between the b and i elements survives,
    // which a parser set to drop whitespace-only text would lose.
    EXPECT_EQ(q.documento(0)->texto(), esperado);
    EXPECT_EQ(q.documento(1)->nombre(), QStringLiteral("D"));
    EXPECT_EQ(q.documento(1)->etiqueta(), QStringLiteral("dos"));
    ASSERT_NE(q.instancia(), nullptr);
    EXPECT_EQ(q.instancia()->texto(), "<instance><id>7</id></instance>");
    ASSERT_EQ(q.numAnexos(), 1);
    EXPECT_EQ(q.anexo(0)->formato(), TAnexo::kFormatoZlibB64);
    EXPECT_EQ(q.datosAnexo(0).value(), "%PDF");
    // The instance is never written back.
    EXPECT_TRUE(q.generarXML().contains("<instance>\r\n</instance>"));
}

TEST(ProcesoQORVAS, PageMadeFromAWholeProcessDocumentKeepsItsFirstPage) {
    // The root here is qorvas, not qorva. The page becomes the first qorva child, written without
    // its siblings or the outer root, and the name is taken from that child.
    const TDocumento d(kDecl + "<qorvas><qorva><name>Primera</name></qorva><qorva><name>Segona</name></qorva></qorvas>");
    EXPECT_EQ(d.texto(), "<qorva><name>Primera</name></qorva>");
    EXPECT_EQ(d.nombre(), QStringLiteral("Primera"));
}

TEST(ProcesoQORVAS, UnparsableTextsAndForeignRoots) {
    const std::string prefijo = "Error al abrir el XML del proceso: ";
    EXPECT_EQ(errorDe([] { TXMLQORVAS q("<qorvas><qorva>"); }).rfind(prefijo, 0), 0u);
    EXPECT_EQ(errorDe([] { TXMLQORVAS q(""); }).rfind(prefijo, 0), 0u);
    // Well-formed XML with another root gets a message of its own, without the parse prefix, so it
    // is compared in full.
    EXPECT_EQ(errorDe([] { TXMLQORVAS q(kDecl + "<solicitud/>"); }), "El XML no se corresponde con un XML QORVAS.");
    TXMLQORVAS q;
    EXPECT_EQ(errorDe([&] { q.agregarDocumento("<qorva><name>x</qorva>"); }).rfind(prefijo, 0), 0u);
    EXPECT_EQ(errorDe([&] { q.agregarAnexoXML("<attachment>"); }).rfind(prefijo, 0), 0u);
    // A page with a declaration of its own that is not the code page's gets a second one.
    EXPECT_EQ(errorDe([&] { q.agregarDocumento("<?xml version=\"1.0\" encoding=\"UTF-8\"?><qorva/>"); }).rfind(prefijo, 0), 0u);
    // The failed calls above must leave both lists as they were: a page or attachment that cannot
    // be parsed is not added halfway.
    EXPECT_EQ(q.numDocumentos(), 0);
    EXPECT_EQ(q.numAnexos(), 0);
}

TEST(ProcesoQORVAS, EncodingModesAndSaving) {
    TXMLQORVAS q;
    q.agregarDocumento("<qorva><name>\xe7</name></qorva>");
    q.agregarAnexo(QStringLiteral("a.pdf"), TextoABase64("x"), TAnexo::kFormatoB64);
    const QByteArray texto = q.generarXML();
    EXPECT_EQ(q.generarXMLCodificado(0), texto);
    // Mode 0 is the plain text, 1 its Base64, 2 its raw zlib stream and 3 that compression in
    // Base64. Each is undone below and must give the text of mode 0.
    const QByteArray m1 = q.generarXMLCodificado(1), m2 = q.generarXMLCodificado(2), m3 = q.generarXMLCodificado(3);
    QByteArray b;
    Base64AStream(m1, b);
    EXPECT_EQ(b, texto);
    EXPECT_EQ(inflar(m2), texto);
    EXPECT_EQ(DescomprimirBase64(m3), texto);
    // at() returns a char, which may be signed; the cast makes the comparison work on the byte's
    // value from 0 to 255.
    EXPECT_EQ(quint8(m2.at(0)), 0x78);  // a zlib header: raw bytes
    // The range excludes blanks, line breaks and bytes above ASCII, so the Base64 must come as one
    // unbroken run. Where char is signed, high bytes are negative and fail the first half of the
    // test.
    for (const QByteArray& ascii : {m1, m3})
        EXPECT_TRUE(std::all_of(ascii.begin(), ascii.end(), [](char c) { return c > ' ' && c < 127; }));
    // An unknown mode gives an empty array and does not throw, on either side of the valid range 0
    // to 3.
    EXPECT_EQ(q.generarXMLCodificado(4), QByteArray());
    EXPECT_EQ(q.generarXMLCodificado(-1), QByteArray());

    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("aux_xml.bd"));
    q.guardar(ruta, 2);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), m2);
    q.guardar(ruta, 0);  // replaces
    // open() fails on a QFile that is already open, so it is closed first. Opening it again reads
    // the file that now stands at the path, from its start.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), texto);
    EXPECT_EQ(errorDe([&] { q.guardar(QString(), 0); }), "guardar:debe indicar una ruta");
    // The parent folders do not exist in the fresh temporary directory, so opening for writing
    // fails with ENOENT, the system reason expected at the end of the message.
    const QString imposible = dir.filePath(QStringLiteral("no/existeix/aux.bd"));
    EXPECT_EQ(errorDe([&] { q.guardar(imposible, 0); }),
              ("Error escribiendo archivo: " + imposible).toStdString() + ": " + std::strerror(ENOENT));
}

TEST(ProcesoQORVAS, DomHelpers) {
    QDomDocument doc;
    QString razon;
    ASSERT_TRUE(CargarXML(doc, kDecl + "<a><b>t\xe8xt</b><c><d/>x</c><e k=\"1\">y</e><f/></a>", &razon));
    const QDomElement a = doc.documentElement();
    EXPECT_EQ(TextoNodo(a.firstChildElement("b")), QStringLiteral("tèxt"));
    // TextoNodo looks at the first child only: the x that follows the d element is not found. An
    // empty element and a null node give an empty string too.
    EXPECT_EQ(TextoNodo(a.firstChildElement("c")), QString());  // first child is an element
    EXPECT_EQ(TextoNodo(a.firstChildElement("f")), QString());
    EXPECT_EQ(TextoNodo(a.firstChildElement("zz")), QString());
    EXPECT_EQ(XMLNodo(a.firstChildElement("c")), QStringLiteral("<c><d/>x</c>"));
    // With false, the element's own opening and closing tags are left out and only its content
    // remains.
    EXPECT_EQ(XMLNodo(a.firstChildElement("c"), false), QStringLiteral("<d/>x"));
    EXPECT_EQ(XMLNodo(a.firstChildElement("e"), false), QString());  // its opening tag has attributes
    EXPECT_EQ(XMLNodo(QDomNode()), QString());
    EXPECT_FALSE(CargarXML(doc, "<a><b></a>", &razon));
    EXPECT_TRUE(razon.contains(QStringLiteral("(línea 1, columna")));
    EXPECT_FALSE(CargarXML(doc, "", &razon));
    // The emoji takes two UTF-16 units in the QString but must give one reference, 128512, which
    // is U+1F600. Converting unit by unit would produce two invalid references.
    EXPECT_EQ(XMLACp1252(QStringLiteral("a€ő😀")), "a\x80&#337;&#128512;");
    // A '?' of the text stays; half a surrogate pair is no character a reference may name.
    EXPECT_EQ(XMLACp1252(QStringLiteral("¿?") + QChar(0xD800) + QStringLiteral("Łx") + QChar(0xDC00)),
              "\xBF?&#65533;&#321;x&#65533;");
}

// The direct scan of a page against the parser: whenever the scan answers, the parser accepts the
// same bytes and reads the same root and children; every malformed text is left to the parser; the
// shapes the program writes are answered by the scan.
TEST(ProcesoQORVAS, DirectScanOfAPageAnswersOnlyWhatTheParserWouldAnswer) {
    // Si demands an answer from the scan. No demands that both scan and parser refuse. Cualquiera
    // leaves the scan free to decline, but if it does answer, the result is still compared with
    // the parser's.
    enum Toma { Si, No, Cualquiera };  // whether the scan must answer
    // Among the cases that must be answered, the one with "hondo" shows that only direct children
    // of the root count: the nested name comes first in the text, yet the name read is "arriba".
    // The one with a repeated name makes scan and parser agree on which copy is taken.
    const std::pair<QByteArray, Toma> casos[] = {
        {kDecl + "<qorva><name>ZERIVA18_formulari_pag1</name><label>Sol\xb7licitud</label><html><p class=\"a\" "
                 "style='b:c'>t&amp;u &lt;&gt;&quot;&apos; &#233;&#x20AC;\x80</p></html></qorva>",
         Si},
        {kDecl + "\r\n<!-- c --><qorva>\r\n<name>a</name>\r\n<imagen><name>img</name><content/></imagen><!-- c -->"
                 "<x><![CDATA[<b>&]]></x></qorva>\r\n<!---->\r\n",
         Si},
        {kDecl + "<qorva><label/><name></name></qorva>", Si},
        {kDecl + "<qorva/>", Si},
        {kDecl + "<otro><name>x</name></otro>", Si},
        {kDecl + "<qorva><x><name>hondo</name></x><name>arriba</name></qorva>", Si},
        {kDecl + "<qorva><name>primero</name><name>segundo</name><label>&#128512; x</label></qorva>", Si},
        // Well-formed, beyond the scan.
        {kDecl + "<qorva><name>a<!--c-->b</name></qorva>", Cualquiera},
        {kDecl + "<qorva><name><![CDATA[x]]></name></qorva>", Cualquiera},
        {kDecl + "<qorva><name>a\r\nb</name></qorva>", Cualquiera},
        {kDecl + "<qorva><n\xe8m>x</n\xe8m></qorva>", Cualquiera},
        {kDecl + "<a:b xmlns:a=\"u\"/>", Cualquiera},
        {kDecl + "<?pi x?><qorva/>", Cualquiera},
        {kDecl + "<qorva><!DOCTYPE x></qorva>", Cualquiera},  // the parser lets it pass
        {kDecl + "<qorva>\x7f\x81</qorva>", Cualquiera},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><qorva/>", Cualquiera},
        {"<qorva/>", Cualquiera},
        // Malformed.
        {kDecl + "<qorva><name>x</qorva>", No},
        {kDecl + "<qorva></qorvb>", No},
        {kDecl + "<qorva>", No},
        {kDecl, No},
        {kDecl + "<qorva/><qorva/>", No},
        {kDecl + "<qorva/>text", No},
        {kDecl + "text<qorva/>", No},
        {kDecl + "<qorva a=\"1\" a=\"2\"/>", No},
        {kDecl + "<qorva a=\"1\"b=\"2\"/>", No},
        {kDecl + "<qorva a=1/>", No},
        {kDecl + "<qorva a=\"<\"/>", No},
        {kDecl + "<qorva a=\"&bad;\"/>", No},
        {kDecl + "<qorva>&nbsp;</qorva>", No},
        {kDecl + "<qorva>&amp</qorva>", No},
        {kDecl + "<qorva><p>&lt&gt;</p></qorva>", No},
        {kDecl + "<qorva><p>x&gt</p></qorva>", No},
        {kDecl + "<qorva><p>&lt;&gt;&lt</p></qorva>", No},
        {kDecl + "<qorva><p><!x></p></qorva>", No},
        {kDecl + "<qorva>&#0;</qorva>", No},
        {kDecl + "<qorva>&#xD800;</qorva>", No},
        {kDecl + "<qorva>&#X41;</qorva>", No},
        {kDecl + "<qorva>a]]>b</qorva>", No},
        {kDecl + "<qorva><!-- a -- b --></qorva>", No},
        {kDecl + "<qorva><!-- a ---></qorva>", No},
        {kDecl + "<qorva>\x01</qorva>", No},
        {kDecl + "<qorva><![CDATA[x</qorva>", No},
        {kDecl + "<qorva>< x/></qorva>", No},
        {kDecl + "<qorva></ qorva>", No},
        {kDecl + "<qorva><name>x</name></qorva>" + kDecl, No},
        {kDecl + "<1a/>", No},
    };
    // The texts come back in the order of this list, so index 0 is the name and index 1 the label.
    const QStringList hijos = {QStringLiteral("name"), QStringLiteral("label")};
    for (const auto& [texto, toma] : casos) {
        const std::string caso = texto.toStdString();
        QString raiz, razon;
        QStringList esperados;
        // The parser's reading is the reference for the rest of the loop; CargarXML must agree
        // with it on which texts are well formed.
        const bool bienFormado = LeerRaizXMLAnalizador(texto, raiz, hijos, esperados, &razon);
        QDomDocument doc;
        EXPECT_EQ(CargarXML(doc, texto), bienFormado) << caso;

        QString r;
        QStringList t;
        const bool directa = LeerRaizXMLDirecta(texto, r, hijos, t);
        if (toma != Cualquiera) {
            EXPECT_EQ(directa, toma == Si) << caso;
        }
        if (toma == No) {
            EXPECT_FALSE(bienFormado) << caso;
        }
        // An answer from the scan is final, as no parser runs behind it. For that reason this
        // check applies to every case, including those where an answer was not required.
        if (directa) {
            EXPECT_TRUE(bienFormado) << caso;
            EXPECT_EQ(r, raiz) << caso;
            EXPECT_EQ(t, esperados) << caso;
        }
        // Through whichever path, the reading gives what the parser gives, its reason too.
        QString r2, razon2;
        QStringList t2;
        EXPECT_EQ(LeerRaizXML(texto, r2, hijos, t2, &razon2), bienFormado) << caso;
        if (bienFormado) {
            EXPECT_EQ(r2, raiz) << caso;
            EXPECT_EQ(t2, esperados) << caso;
        } else {
            EXPECT_EQ(razon2, razon) << caso;
        }
    }
}

// The scan skips plain bytes sixteen at a time: it must stop at exactly the byte the byte-by-byte
// skip stops at, whatever the byte, wherever it stands in or across a block, and wherever the text ends.
TEST(ProcesoQORVAS, BlockSkipsOfTheScanStopWhereTheByteSkipsStop) {
    using Salto = qsizetype (*)(const char*, qsizetype, qsizetype);
    // Each fast skip is paired with its byte-by-byte twin. Both take the data, a start and an end,
    // and return the position where they stop, or the end if nothing stops them.
    const std::pair<Salto, Salto> saltos[] = {{escaneo::SaltarTexto, escaneo::SaltarTextoPorBytes},
                                              {escaneo::SaltarValor, escaneo::SaltarValorPorBytes}};
    // Counts the stops found before the end, so the comparison cannot pass merely because every
    // skip ran to the end of its text.
    int paradas = 0;
    // Plain runs of ASCII, of bytes above ASCII and of blanks (which a block only flags for a look).
    for (const char fondo : {'a', '\xe9', '\t', '\n', '\r', '>', '"'}) {
        for (int v = 0; v < 256; ++v) {
            for (int k = 0; k < 50; ++k) {
                // Fifty bytes hold three blocks of sixteen and two bytes over, so both the block
                // loop and the leftover tail are exercised. The byte under test visits every
                // position.
                QByteArray b(50, fondo);
                b[k] = char(v);
                if (k + 17 < b.size()) b[k + 17] = '<';  // a second stop a block further on
                // The text is cut just before the byte under test, just after it, up to fifteen
                // bytes further on, and at its full length. A skip that reads beyond its end would
                // report the byte at k when n is k.
                for (qsizetype n : {qsizetype(k), qsizetype(k + 1), qsizetype(k + 16), b.size()}) {
                    n = qMin(n, b.size());
                    // The starts lie on and around multiples of sixteen, so the same byte falls at
                    // different places within a block. With start 3, for instance, the first block
                    // covers bytes 3 to 18, and a byte at 19 opens the second.
                    for (qsizetype desde : {0, 1, 2, 3, 15, 16, 17, 31, 33}) {
                        // A start beyond the end is no valid call; a start equal to it is, and
                        // must return at once.
                        if (desde > n) continue;
                        for (const auto& [rapido, lento] : saltos) {
                            const qsizetype esperado = lento(b.constData(), desde, n);
                            ASSERT_EQ(rapido(b.constData(), desde, n), esperado)
                                << "fondo " << int(static_cast<unsigned char>(fondo)) << " byte " << v << " en " << k << " de "
                                << n << " desde " << desde;
                            paradas += esperado < n;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(paradas, 100000);
    // Pages as the program writes them, skipped from every position.
    const QByteArray paginas[] = {
        "<qorva><name>ZERIVA18_formulari_pag1</name><label>Sol\xb7licitud</label><table class=\"caixa\" "
        "border=\"1\" cellspacing='0' width=\"100%\">\r\n<tr><td class=\"e\" width=\"34%\">Facturaci\xf3 (\x80)</td>"
        "<td colspan=\"3\">1.234,56</td></tr>\r\n\t<p>&lt;solicitud&gt;&lt;dades&gt;Adre\xe7"
        "a web&amp;c&#233;"
        "</p><content>/9j/4AAQSkZJRgABAQEAYABgAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4n"
        "</content></qorva>",
        QByteArray("\x81\x8d\x8f\x90\x9d\x7f\x01\x1f\x20\x9e\xff\x00 \"'&<>", 18).repeated(5),
    };
    // Starting from every position, the end included, shifts the blocks over all the markup. The
    // second text repeats 18 bytes, so its pattern moves by two within each block of sixteen; its
    // length is given because it contains a zero byte. The first literal is split after \xe7 since
    // the "a" that follows would otherwise be read as part of the hex escape.
    for (const QByteArray& p : paginas)
        for (qsizetype desde = 0; desde <= p.size(); ++desde)
            for (const auto& [rapido, lento] : saltos)
                ASSERT_EQ(rapido(p.constData(), desde, p.size()), lento(p.constData(), desde, p.size())) << desde;
}

// A page is taken as the program writes it (without a declaration, or with one at its start) by the
// scan alone; what the scan cannot vouch for goes the long way. Either way the page keeps its text
// less every copy of the declaration, and its name and label as the parser reads them.
TEST(ProcesoQORVAS, PagesKeepTheirTextLessTheDeclarationAndTheParsersNameAndLabel) {
    const QByteArray cuerpo = "<qorva><name>N\xe0</name><label>L&amp;1</label><p class=\"a\">x&lt;y&gt;</p></qorva>";
    const QByteArray casos[] = {
        cuerpo,
        kDecl + cuerpo,
        "\r\n" + cuerpo + "\r\n",
        kDecl + "\r\n" + cuerpo,
        "<qorva><!-- " + kDecl + " --><name>c</name></qorva>",
        kDecl + "<qorva><!-- " + kDecl + " --><name>c</name></qorva>",
        "<qorva><x><![CDATA[" + kDecl + "]]></x><label>d</label></qorva>",
        "<!-- c -->" + cuerpo,
        "<otra><name>n</name><label>l</label></otra>",
        kDecl + "<otra/>",
        "\t" + kDecl + cuerpo,  // a declaration after a blank: the parser refuses it
        "<qorva><name>x</name>" + kDecl + "</qorva>",
    };
    const QStringList hijos = {QStringLiteral("name"), QStringLiteral("label")};
    for (const QByteArray& pagina : casos) {
        const std::string caso = pagina.toStdString();
        // The declaration is searched for anywhere in the page, not just at its start. A page that
        // holds it only inside a comment therefore goes to the parser with none added in front.
        const bool declarada = pagina.contains(kDecl);
        QString raiz, razon;
        QStringList textos;
        const bool bien = LeerRaizXMLAnalizador(declarada ? pagina : kDecl + pagina, raiz, hijos, textos, &razon);
        if (!bien) {
            // The message must carry the parser's own reason after the prefix, whichever path
            // refused the page. There is then no page to compare, so the loop moves on.
            EXPECT_EQ(errorDe([&] { TDocumento d(pagina); }), "Error al abrir el XML del proceso: " + razon.toStdString())
                << caso;
            continue;
        }
        const TDocumento d(pagina);
        QByteArray texto = pagina;
        // Copies inside comments and CDATA sections go as well: a CDATA section holding only the
        // declaration ends up empty in texto().
        texto.replace(kDecl, QByteArray());
        EXPECT_EQ(d.texto(), texto) << caso;
        // Name and label count only under a qorva root. The page with root otra has both elements,
        // yet nombre() and etiqueta() must be empty.
        EXPECT_EQ(d.nombre(), raiz == QLatin1String("qorva") ? textos[0] : QString()) << caso;
        EXPECT_EQ(d.etiqueta(), raiz == QLatin1String("qorva") ? textos[1] : QString()) << caso;
    }
}

// A closing tag is matched against the open element in place: a name that is a prefix of it, runs
// longer, or is cut by the end of the text closes nothing.
TEST(ProcesoQORVAS, DirectScanClosesOnlyTheOpenElementsName) {
    // The flag says whether the text is well formed. Blanks or a line break may follow the name in
    // a closing tag but not precede it, and names are case-sensitive, so tD does not close td.
    const std::pair<QByteArray, bool> casos[] = {
        {"<qorva><td.x-1>a</td.x-1></qorva>", true},
        {"<qorva><td>a</td ></qorva>", true},
        {"<qorva><td>a</td\r\n></qorva>", true},
        {"<qorva><td>a</t></qorva>", false},
        {"<qorva><td>a</tdx></qorva>", false},
        {"<qorva><td>a</td.></qorva>", false},
        {"<qorva><td>a</td-1></qorva>", false},
        {"<qorva><td>a</tD></qorva>", false},
        {"<qorva><td>a</td", false},
        {"<qorva><td>a</t", false},
        {"<qorva></qorva", false},
        {"<qorva></qorvas>", false},
        {"<qorva><td>a</ td></qorva>", false},
        {"<qorva><td>a</></qorva>", false},
    };
    const QStringList hijos = {QStringLiteral("name"), QStringLiteral("label")};
    for (const auto& [cuerpo, bien] : casos) {
        const QByteArray texto = kDecl + cuerpo;
        QString r1, r2;
        QStringList t1, t2;
        // Unlike the wider table of cases above, nothing is left open here: the scan must accept
        // exactly the texts the parser accepts.
        EXPECT_EQ(LeerRaizXMLDirecta(texto, r1, hijos, t1), bien) << cuerpo.constData();
        EXPECT_EQ(LeerRaizXMLAnalizador(texto, r2, hijos, t2), bien) << cuerpo.constData();
    }
}
