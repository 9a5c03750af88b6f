// The reader: what it accepts from a file, and each rejection with its positioned text.
#include "FicherosPrueba.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pruebas_pdf;

namespace {

// Feeds PDF files built in memory to the reader and checks the outcome, either the exact error
// text or the objects, references and stream bytes of the loaded document. Each rejection test
// holds a table of cases; a case's file is broken by hand or by a small edit to a valid one,
// loaded through a helper that turns the thrown message into a string, and compared with the
// expected text. The acceptance tests load a file, inspect its table or its written form, and
// mostly load that written form again to see that a second save changes nothing. Expected
// positions are byte offsets, so changing the length of a fixture's text means recomputing them.
QString mensajeCarga(const QByteArray& bytes) {
    const QString m = mensaje([&] { cargar(bytes); });
    // A load that throws nothing comes back as "(sin error)"; renaming it makes an unexpected
    // success readable when it is compared with a rejection text.
    return m == QStringLiteral("(sin error)") ? QStringLiteral("(cargado)") : m;
}

// A body followed by startxref pointing at the first occurrence of `desde`.
QByteArray crudo(const QByteArray& cuerpo, const QByteArray& desde = "xref") {
    // The index within the body is also the offset in the file, because the body comes first. If
    // `desde` is missing the number written is -1, so a body without "xref" must name another
    // mark, as the "trailer" case does.
    return cuerpo + "\nstartxref\n" + QByteArray::number(cuerpo.indexOf(desde)) + "\n%%EOF\n";
}

// Nine bytes long, so what follows it in a hand-written body starts at offset 9, the base of the
// positions in those cases.
const QByteArray kCabecera = "%PDF-1.4\n";
const QByteArray kPagina = "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";

// A one-page file whose object 5 has the given text (object 5 hangs from the page's Contents).
QByteArray conObjeto5(const QByteArray& texto) {
    // Starting from a complete page file means that only object 5 can cause the error. Its text
    // begins at offset 131 in the expected messages: a lone "]" is reported at 132, just after the
    // character was consumed.
    Objetos o = paginas({"x"});
    o[5] = texto;
    return construir(o);
}

// Filled by position in the tables below, so the order of the fields matters. `caso` is printed
// only when a comparison fails.
struct Rechazo {
    const char* caso;
    QByteArray fichero;
    QString mensaje;
};

}  // namespace

// Positions tell where the reader stood when it gave up, not where the fault starts. After a name
// it stands right behind it: "/A" at 14 gives 16. After a word it has also taken the next
// character: "trailer" covers 9 to 15 and gives 17. After a number it may have read further,
// looking for a reference: in "<< 0 0 /a 1 >>" the error comes at 140, past "/a".
TEST(LectorPDF, RechazosConSuPosicion) {
    // Takes 49 bytes, so after the nine-byte header "trailer" starts at 58 and its value at 66.
    // The "[1]" case is reported at 80, past the following startxref, which shows that the word is
    // read before the kind of the trailer's value is checked.
    const QByteArray xrefTres = "xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \n";
    const Rechazo casos[] = {
        {"sin cabecera", "<< /A 1 >>\nstartxref 0", "Error en desplazamiento: 2. No se encuentra la version del PDF."},
        {"vacío", "", "Error en desplazamiento: 0. No se encuentra la version del PDF."},
        {"sin desplazamiento final", "%PDF-a\ntrailer",
         "Error en desplazamiento: 0. Deberia estar el desplazamiento a la tabla de referencia final."},
        {"sin xref", crudo(kCabecera + "trailer << >>", "trailer"), "Error en desplazamiento: 17. Se esperaba un \"xref\"."},
        {"startxref en un objeto que no es tabla de referencias",
         crudo(kCabecera + "7 0 obj << /Type /Catalog >>\nendobj", "7 0 obj"),
         "Error en desplazamiento: 9. Se esperaba una tabla de referencias: ni \"xref\" ni un stream /XRef."},
        {"sección sin primer número", crudo(kCabecera + "xref\n/A 3\ntrailer"),
         "Error en desplazamiento: 16. Se esperaba un \"numero de seccion primero\"."},
        {"sección sin segundo número", crudo(kCabecera + "xref\n0 /A\ntrailer"),
         "Error en desplazamiento: 18. Se esperaba un \"numero de seccion segundo\"."},
        {"entrada sin desplazamiento", crudo(kCabecera + "xref\n0 1\n(x) 65535 f \ntrailer"),
         "Error en desplazamiento: 21. Se esperaba un \"numero de desplazamiento de referencia a objeto\"."},
        {"entrada sin generación", crudo(kCabecera + "xref\n0 1\n0000000000 /G f \ntrailer"),
         "Error en desplazamiento: 31. Se esperaba un \"numero de generacion de referencia a objeto\"."},
        {"entrada sin tipo", crudo(kCabecera + "xref\n0 1\n0000000000 65535 true \ntrailer"),
         "Error en desplazamiento: 40. Se esperaba un \"tipo de referencia a objeto\"."},
        {"trailer que no es diccionario", crudo(kCabecera + xrefTres + "trailer\n[1]\nstartxref"),
         "Error en desplazamiento: 80. El trailer debe tener un diccionario"},
        {"trailer sin startxref", crudo(kCabecera + xrefTres + "trailer\n<< /Size 3 >>\nxref"),
         "Error en desplazamiento: 85. Se esperaba un \"startxref\"."},
        {"palabra desconocida", conObjeto5("<< /A nada >>"), "Error en desplazamiento: 142. Palabra no reconocida: nada"},
        {"fin de diccionario", conObjeto5("<< /A 1 >) >>"), "Error en desplazamiento: 141. Fin de diccionario erróneo."},
        {"clave repetida", conObjeto5("<< /A 1 /B 2 /A 3 >>"),
         "Error en desplazamiento: 146. Clave repetida en el diccionario: /A."},
        {"clave repetida en un diccionario largo",
         [] {
             QByteArray d = "<<";
             // Twenty different keys come first, so the repetition is found in a dictionary of
             // some size and not only among two or three keys. The keys take 130 bytes after "<<",
             // which puts the end of the repeated /k17 at 131 + 2 + 130 + 5 = 268.
             for (int i = 0; i < 20; ++i) d += " /k" + QByteArray::number(i) + " 0";
             return conObjeto5(d + " /k17 1 >>");
         }(),
         "Error en desplazamiento: 268. Clave repetida en el diccionario: /k17."},
        {"clave que no es un nombre", conObjeto5("<< 0 0 /a 1 >>"),
         "Error en desplazamiento: 140. La clave del diccionario no es un nombre."},
        {"Prev dos veces en el trailer", actualizar(construir(paginas({"x"})), {{5, "null"}}, "/Root 1 0 R /Prev 406"),
         "Error en desplazamiento: 828. Clave repetida en el diccionario: /Prev."},
        {"ID dos veces en un trailer anterior",
         actualizar(construir(paginas({"x"}), "/Root 1 0 R /ID [<01> <01>] /ID [<02> <02>]"), {{5, "null"}}),
         "Error en desplazamiento: 727. Clave repetida en el diccionario: /ID."},
        {"carácter no válido", conObjeto5("{ }"), "Error en desplazamiento: 132. Caracter no válido."},
        {"objeto no válido", conObjeto5("]"), "Error en desplazamiento: 132. Objeto no válido."},
        {"stream seguido de espacio", conObjeto5("<< /Length 1 >>\nstream x\nendstream"),
         "Error en desplazamiento: 154. Error en comienzo de stream."},
        {"stream sin endstream", conObjeto5("<< /Length 1 >>\nstream\nx 5\nendstream"),
         "Error en desplazamiento: 168. Se esperaba un \"endstream\"."},
        {"stream más largo que el fichero", conObjeto5("<< /Length 99999 >>\nstream\nx\nendstream"),
         "Error en desplazamiento: 158. No se han podido leer 99999 bytes del Stream."},
        {"longitud que no es número", conObjeto5("<< /Length /Dos >>\nstream\nxy\nendstream"),
         "Error en desplazamiento: 149. Se esperaba un número o referencia para la longitud del stream."},
        {"longitud indirecta que no es número",
         [] {
             Objetos o = paginas({"x"});
             // The length is in another object, so the failure happens while that object is being
             // fetched. That is why the expected text carries a prefix before the usual positioned
             // message.
             o[5] = "<< /Length 6 0 R >>\nstream\nxy\nendstream";
             o[6] = "(dos)";
             return construir(o);
         }(),
         "Error obteniendo objeto de longitud de stream: Error en desplazamiento: 199. La longitud del stream no es un "
         "numero."},
        {"sin endobj", conObjeto5("<< >> 6"), "Error en desplazamiento: 146. Se esperaba un \"endobj\"."},
        {"sin obj",
         [] {
             QByteArray b = construir(paginas({"x"}));
             // This edit and the next three put seven bytes in place of seven, so the offsets in
             // the reference table still hold and the reader reaches object 2 at 64. The word ends
             // at 70 and its delimiter is consumed too, giving 72.
             b.replace("2 0 obj", "2 0 ojo");
             return b;
         }(),
         "Error en desplazamiento: 72. Palabra no reconocida: ojo"},
        {"número de objeto distinto",
         [] {
             QByteArray b = construir(paginas({"x"}));
             b.replace("2 0 obj", "3 0 obj");
             return b;
         }(),
         "Error en desplazamiento: 72. El numero de objeto indirecto no se corresponde con su referencia."},
        {"generación distinta",
         [] {
             QByteArray b = construir(paginas({"x"}));
             b.replace("2 0 obj", "2 1 obj");
             return b;
         }(),
         "Error en desplazamiento: 72. El numero de generacion de objeto indirecto no se corresponde con su referencia."},
        {"sin número de objeto",
         [] {
             QByteArray b = construir(paginas({"x"}));
             // A name stands where the object number belongs, so the reader stops right behind
             // "/A0", at 67, without getting to the word "obj".
             b.replace("2 0 obj", "/A0 obj");
             return b;
         }(),
         "Error en desplazamiento: 67. Se esperaba un numero de objeto indirecto."},
        {"anterior sin diccionario de trailer",
         [] {
             QByteArray b = construir(paginas({"x"}));
             // The edit is made before the update is appended, so the broken trailer belongs to
             // the older section. Its message differs from the one for a newest trailer that is
             // not a dictionary.
             b.replace("trailer\n<<", "trailer\n[  ");
             return actualizar(b, {{5, "null"}});
         }(),
         "Error en desplazamiento: 685. Se esperaba un diccionario de trailer."},
        {"Prev sin número",
         [] {
             // The bad Prev sits in the older trailer and is reported with a position, 406, the
             // offset of that older table. The same kind of fault in the only trailer gives a
             // message without position, tested in RechazosSinPosicion.
             QByteArray b = construir(paginas({"x"}), "/Root 1 0 R /Prev /No");
             return actualizar(b, {{5, "null"}});
         }(),
         "Error en desplazamiento: 406. Se esperaba el desplazamiento a la siguiente tabla de referencias."},
    };
    // EXPECT rather than ASSERT, so one wrong text does not hide the cases after it.
    for (const Rechazo& c : casos) EXPECT_EQ(mensajeCarga(c.fichero).toStdString(), c.mensaje.toStdString()) << c.caso;
}

// These faults are noticed when an entry is looked up by name or when nothing is left to read, and
// their messages carry no offset. The edits either keep the length or touch only text after the
// reference table, so the offsets to the objects stay valid.
TEST(LectorPDF, RechazosSinPosicion) {
    const Rechazo casos[] = {
        {"sin Size", construir(paginas({"x"})).replace("/Size 13 ", ""),
         "No hay en el diccionario un numero con el nombre: Size"},
        {"Prev que no es número", construir(paginas({"x"}), "/Root 1 0 R /Prev (0)"),
         "No hay en el diccionario un numero con el nombre: Prev"},
        {"fin de fichero",
         [] {
             // The last object's entry points at the final comment: nothing follows it.
             QByteArray b = construir(paginas({"x"}));
             // Picks the ten digits in front of the last " 00000 n", the offset of the last entry
             // in use, and puts the offset of "%%EOF" there. Padding to ten digits keeps the
             // entry's width, so the rest of the table does not shift.
             return b.replace(b.mid(b.lastIndexOf(" 00000 n") - 10, 10),
                              QByteArray::number(b.indexOf("%%EOF")).rightJustified(10, '0'));
         }(),
         "Fin de fichero alcanzado."},
        {"sin Root", construir(paginas({"x"}), ""), "No se encuentra el objeto \"Root\"."},
        {"Root que no es diccionario",
         construir(paginas({"x"}), "/Root 2 0 R")
             .replace("<< /Type /Pages", "[  /Type /Pages")
             .replace("/Count 1 >>", "/Count 1  ]"),
         "El objeto \"Root\" no es un diccionario."},
        {"sin páginas", construir(paginas({"x"})).replace("/Pages 2 0 R", "/Pages 9 0 R"),
         "Error: No hay paginas en el documento."},
    };
    for (const Rechazo& c : casos) EXPECT_EQ(mensajeCarga(c.fichero).toStdString(), c.mensaje.toStdString()) << c.caso;
}

TEST(LectorPDF, EntradaHostil) {
    // Numbers from the file never become offsets, counts, lengths or object numbers unchecked; the
    // Prev chain may not loop, and nesting is bounded instead of exhausting the stack.
    QByteArray prevCiclico = construir(paginas({"x"}));
    // The 10 skips "startxref" and its line break; the text up to the next line break is the
    // table's offset in decimal. It has to be taken before the update is appended, since
    // lastIndexOf would then find the newer one.
    const QByteArray primera = prevCiclico.mid(prevCiclico.lastIndexOf("startxref") + 10).split('\n').first();
    prevCiclico = actualizar(prevCiclico, {{5, "null"}}, "/Root 1 0 R");
    const QByteArray segunda = prevCiclico.mid(prevCiclico.lastIndexOf("startxref") + 10).split('\n').first();
    QByteArray aSiMisma = prevCiclico;
    // The newest trailer now names its own table as the previous one, the shortest possible loop.
    // The edit lies behind that table, so the final startxref still points to it.
    aSiMisma.replace("/Prev " + primera, "/Prev " + segunda);
    // The error is expected at 388, that is 131 + 257: 256 open levels are accepted and the 257th
    // bracket is refused. The closing brackets make the text well formed, so depth is its only
    // fault.
    const QByteArray profundo = QByteArray(300, '[') + QByteArray(300, ']');
    const Rechazo casos[] = {
        {"Prev que vuelve a la misma tabla", aSiMisma,
         QStringLiteral("Error en desplazamiento: 836. La cadena de tablas de referencias anteriores (Prev) vuelve a la tabla "
                        "del desplazamiento %1.")
             .arg(QString::fromLatin1(segunda))},
        {"anidamiento excesivo", conObjeto5(profundo),
         "Error en desplazamiento: 388. Demasiados niveles de vectores y diccionarios anidados."},
        {"desplazamiento de entrada fuera del fichero",
         construir(paginas({"x"})).replace("0000000064 00000 n", "9999999999 00000 n"),
         "Error en desplazamiento: 475. Desplazamiento fuera de rango: 9999999999."},
        {"generación negativa", construir(paginas({"x"})).replace("0000000064 00000 n", "0000000064 -0001 n"),
         "Error en desplazamiento: 475. Número de generación fuera de rango: -1."},
        {"sección de demasiadas entradas", construir(paginas({"x"})).replace("xref\n0 13", "xref\n0 99999999"),
         "Error en desplazamiento: 439. Número de entradas fuera de rango: 99999999."},
        {"startxref fuera del fichero", construir(paginas({"x"})).replace("startxref\n406", "startxref\n40600"),
         "Error en desplazamiento: 727. Desplazamiento fuera de rango: 40600."},
        {"Prev fuera del fichero", construir(paginas({"x"}), "/Root 1 0 R /Prev 123456789"),
         "Error en desplazamiento: 737. Desplazamiento fuera de rango: 123456789."},
        {"referencia negativa", conObjeto5("[-1 0 R]"), "Error en desplazamiento: 139. Número de objeto fuera de rango: -1."},
        {"longitud negativa", conObjeto5("<< /Length -5 >>\nstream\n\nendstream"),
         "Error en desplazamiento: 147. Longitud de stream fuera de rango: -5."},
        {"longitud en su propio stream", conObjeto5("<< /Length 5 0 R >>\nstream\nx\nendstream"),
         "Error obteniendo objeto de longitud de stream: Error en desplazamiento: 150. La longitud del stream se refiere al "
         "objeto que la contiene."},
    };
    for (const Rechazo& c : casos) EXPECT_EQ(mensajeCarga(c.fichero).toStdString(), c.mensaje.toStdString()) << c.caso;
    // A Size far beyond what the file could hold reserves no more than the file allows.
    EXPECT_EQ(mensajeCarga(construir(paginas({"x"})).replace("/Size 13", "/Size 999999999999")), QStringLiteral("(cargado)"));
    // A negative Size does not stop the load either. Only a trailer without Size is refused, as
    // the "sin Size" case checks.
    EXPECT_EQ(mensajeCarga(construir(paginas({"x"})).replace("/Size 13", "/Size -4")), QStringLiteral("(cargado)"));
}

TEST(LectorPDF, ActualizacionIncrementalGuardaLaEntradaMasNueva) {
    Objetos o = paginas({"x"});
    o[5] = "(vieja)";
    o[6] = "(seis)";
    // The appended section lists only object 5. Objects 1, 2, 6, 10, 11 and 12 still have to come
    // from the older table, which is reached through Prev.
    QByteArray b = actualizar(construir(o), {{5, "(nueva)"}});
    // A free entry in the newer section does not hide the older entry in use of the same number.
    b.insert(b.lastIndexOf("trailer"), "6 1\n0000000000 00001 f \n");
    auto pdf = cargar(b);
    const QByteArray escrita = escrito(*pdf);
    EXPECT_TRUE(escrita.contains("(nueva)"));
    EXPECT_TRUE(escrita.contains("(seis)"));
    EXPECT_FALSE(escrita.contains("(vieja)"));
    // The order follows the reading: the newest section goes first, so the new 5 precedes 1. The
    // old 5 finds its number already taken and adds nothing, which leaves seven entries plus entry
    // 0.
    EXPECT_EQ(pdf->documento().tabla().cantidad(), 8);  // 0, the new 5, then 1, 2, 6, 10, 11, 12
    // The first save may renumber and reorder objects, so it is compared with a second save and
    // not with the input.
    EXPECT_EQ(escrito(*cargar(escrita)), escrita);      // saved once, it reads back as it was written
}

TEST(LectorPDF, LoQueAcepta) {
    Objetos o = paginas({"x"});
    // Six elements are expected: a dictionary with no stream behind it, two references, an empty
    // name and two strings. In PDF syntax the first string is (a\\), an escaped backslash, so the
    // parenthesis after it closes the string; the second keeps its balanced inner pair.
    o[5] =
        "[<< /Length 6 0 R >>\n"
        "12 0 R 13 0 R / (a\\\\) (b(c)d)]";
    o[6] = "3";
    o[7] = "<< /Length 6 0 R >>\nstream\nabc\nendstream";  // its length comes later in the file
    o[8] = "<< /Length 0 >>\nstream\n\nendstream";
    // The CR LF after "stream" counts as one line end. If only the CR were skipped, the two bytes
    // read would be LF and "x" instead of "xy".
    o[9] = "<< /Length 2 >>\nstream\r\nxy\nendstream";
    // Blanks and a line break come before the header; the reader has to skip them, and the stored
    // header starts at "%PDF".
    auto pdf = cargar(construir(o, "/Root 1 0 R", "  \n%PDF-1.7"));
    TPDF& doc = pdf->documento();
    EXPECT_EQ(doc.cabecera, "%PDF-1.7");
    // In table order: 1, 2, 5, 6, 7, 8, 9, 10, 11, 12 are numbered 1 .. 10.
    const auto* v = como<TVector>(doc.tabla().entrada(3)->objeto());
    ASSERT_TRUE(v);
    const TListaObj& e = v->elementos();
    ASSERT_EQ(e.cantidad(), 6);
    EXPECT_EQ(como<TRef>(e.elemento(1))->entrada(), doc.tabla().entrada(10));     // 12 0 R
    // A reference to an object that does not exist is no error: it is linked to the shared free
    // head entry, which is written as "0 65535 R".
    EXPECT_EQ(como<TRef>(e.elemento(2))->entrada(), TReferencia::cabezaLibre());  // no object 13
    EXPECT_EQ(como<TNombre>(e.elemento(3))->nombre(), "");
    EXPECT_EQ(como<TCadena>(e.elemento(4))->cadena(), "(a\\\\)");
    EXPECT_EQ(como<TCadena>(e.elemento(5))->cadena(), "(b(c)d)");
    EXPECT_EQ(como<TFlujo>(doc.tabla().entrada(5)->objeto())->datos(), "abc");
    EXPECT_EQ(como<TFlujo>(doc.tabla().entrada(6)->objeto())->datos(), "");
    EXPECT_EQ(como<TFlujo>(doc.tabla().entrada(7)->objeto())->datos(), "xy");
    EXPECT_TRUE(escrito(*pdf).contains("0 65535 R\n"));  // the missing object, as a reader takes null
}

TEST(LectorPDF, CadaStreamSeMideConSuPropiaLongitud) {
    // A stream without Length after one with it, and one whose inner dictionary has a Length of
    // its own: each reads its own bytes (up to endstream when it gives none), and so does the copy.
    Objetos o = paginas({"x"});
    o[5] = "<< /Length 3 >>\nstream\nabc\nendstream";
    o[6] = "<< /Type /SinLongitud >>\nstream\nsin longitud\nendstream";
    // The outer Length, 2, must win over the nested 9. Using the inner one would read past "xy"
    // into "endstream".
    o[7] = "<< /Length 2 /Sub << /Length 9 >> >>\nstream\nxy\nendstream";
    // With no Length the data ends before the line break that precedes "endstream", so both bytes
    // of that CR LF are left out and "ab" remains.
    o[8] = "<< >>\nstream\r\nab\r\nendstream";
    auto pdf = cargar(construir(o));
    const QByteArray escrita = escrito(*pdf);
    auto releido = cargar(escrita);
    EXPECT_EQ(escrito(*releido), escrita);
    for (TLibPDF* p : {pdf.get(), releido.get()}) {
        const TTablaRefCru& t = p->documento().tabla();  // 1, 2, then 5 .. 8 numbered 3 .. 6
        const char* datos[] = {"abc", "sin longitud", "xy", "ab"};
        for (int i = 0; i < 4; ++i) {
            const auto* f = como<TFlujo>(t.entrada(3 + i)->objeto());
            ASSERT_TRUE(f) << i;
            EXPECT_EQ(f->datos(), datos[i]);
        }
    }
    // Without a Length the end can only be found by searching for "endstream". When that word is
    // absent the load must fail instead of taking the rest of the file as data.
    EXPECT_EQ(mensajeCarga(construir({{1, "<< /Type /Catalog >>"}, {2, "<< >>\nstream\nsin fin"}})).toStdString(),
              "Error en desplazamiento: 72. No se encuentra el \"endstream\" de un stream sin longitud.");
}

TEST(LectorPDF, TresSeccionesConDiccionariosEnUnTrailerAnterior) {
    // The middle trailer holds dictionaries before its Prev; the catalog lies in the oldest section.
    QByteArray b = actualizar(construir(paginas({"antiga"})), {{5, "(cinc)"}});
    // Only the trailer of the update has "/Size 100 /Prev", so the oldest one is untouched. The
    // text grows behind its table, and the next update is appended afterwards, so the offsets it
    // records already count the added bytes.
    b.replace("trailer\n<< /Size 100 /Prev", "trailer\n<< /Size 100 /Info << /Title (t) >> /Extra [<< /A 1 >>] /Prev");
    // The new Size keeps a trailing space so that both texts have nine characters and the final
    // startxref stays where it was. The replacement reaches both updated trailers.
    b = actualizar(b, {{6, "(sis)"}}).replace("/Size 100", "/Size 13 ");
    QTemporaryDir dir;
    const QString entrada = dir.filePath(QStringLiteral("tres.pdf"));
    QFile f(entrada);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(b) == b.size());
    // Closing flushes the buffered bytes; otherwise qpdf could open an incomplete file.
    f.close();
    const Salida check = ejecutar(QStringLiteral("qpdf"), {QStringLiteral("--check"), entrada});
    // The fixture is edited by hand, so qpdf has to accept it first. A failure here points to the
    // fixture or the tool, not to the reader.
    ASSERT_TRUE(check.ok) << check.texto.toStdString();
    auto pdf = cargar(b);
    const QByteArray escrita = escrito(*pdf);
    EXPECT_TRUE(escrita.contains("(cinc)") && escrita.contains("(sis)"));
    const QString salida = guardarTemporal(*pdf, QStringLiteral("tres_escrito.pdf"));
    EXPECT_EQ(paginasPdfinfo(salida), 1);
    EXPECT_TRUE(textoPaginas(salida).contains(QStringLiteral("antiga")));
}

TEST(LectorPDF, LasReferenciasDentroDelTrailerSeEnlazan) {
    // An Info written in place in the trailer, holding references at two depths.
    Objetos o = paginas({"x"});
    o[5] = "(Autora)";
    // Object 5 is third in table order, after 1 and 2, so both references must come out as "3 0
    // R". One left unlinked, directly in Info or inside the array, would make writing throw.
    auto pdf = cargar(construir(o, "/Root 1 0 R /Info << /Author 5 0 R /Extra [5 0 R] >>"));
    const QByteArray escrita = escrito(*pdf);
    EXPECT_TRUE(escrita.contains("/Info\n<<\n/Author\n3 0 R\n/Extra\n[\n3 0 R\n]\n>>")) << escrita.toStdString();
    EXPECT_EQ(escrito(*cargar(escrita)), escrita);
}
