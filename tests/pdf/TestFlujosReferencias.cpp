// Files whose cross-reference data are streams (alone, beside a classic table, or mixed along a
// chain of updates) and whose objects lie in object streams: read, rewritten with a classic table
// and checked by the independent readers; and hostile forms of them refused with a reason.
#include "FicherosPrueba.h"
#include "pdf/USemPDF.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace pruebas_pdf;

namespace {

// FlateDecode expects a bare zlib stream, while qCompress puts four bytes with the uncompressed
// length in front of it, hence the cut.
QByteArray flate(const QByteArray& datos) { return qCompress(datos).mid(4); }  // without Qt's length prefix

// Rows of a cross-reference stream behind PNG "up" filter bytes, as most producers write them
// (any other filter byte goes in front of the rows as they are).
QByteArray predecirArriba(const QByteArray& datos, int columnas, char tipo = '\x02') {
    // The row before the first one counts as all zeros, so the first row goes out unchanged even
    // with the "up" filter. A tail shorter than `columnas` is dropped by the loop condition, so
    // `datos` has to be a whole number of rows.
    QByteArray r, anterior(columnas, '\0');
    for (qsizetype i = 0; i + columnas <= datos.size(); i += columnas) {
        r += tipo;
        // The difference wraps modulo 256: a 3 under a 5 is written as 254, and the reader's
        // addition brings back the 3.
        for (int k = 0; k < columnas; ++k) r += char(uint8_t(datos[i + k]) - (tipo == '\x02' ? uint8_t(anterior[k]) : 0));
        // The next row is compared with the plain bytes of this one, not with the differences just
        // written, because the decoder adds to rows it has already restored.
        anterior = datos.mid(i, columnas);
    }
    return r;
}

// One cross-reference entry as the stream will hold it. Type 1 is a loose object with `a` its
// offset and `b` its generation; type 2 is an object inside an object stream with `a` the number
// of that stream and `b` its index there; type 0 is a free number.
struct Fila {
    int tipo;
    uint64_t a, b;
};

// A file under construction: objects go in one after another; the cross-reference data are then
// written as a stream (or a classic table) over what was recorded.
struct Libro {
    // Offsets are taken as the size of this buffer, so the header has to be in it from the start:
    // its 15 bytes put the first object at offset 15.
    QByteArray s = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    // Keyed by object number, so the last key gives the highest number for Size. Recording a
    // number again replaces its row, which is how a later copy of an object takes over from an
    // earlier one.
    std::map<int, Fila> filas;
    // The filter byte put before each row of a compressed cross-reference stream; 2 is PNG "up". A
    // test sets another value to make the rows invalid.
    char tipoFila = '\x02';

    void objeto(int n, const QByteArray& texto) {
        // The offset has to be recorded before the text is appended, since it must point at the
        // object's number.
        filas[n] = {1, uint64_t(s.size()), 0};
        s += QByteArray::number(n) + " 0 obj\n" + texto + "\nendobj\n";
    }
    // The objects in one object stream numbered n; `extra` goes into its dictionary.
    void flujoObjetos(int n, const Objetos& o, bool comprimir = true, const QByteArray& extra = {}) {
        QByteArray cabecera, cuerpo;
        int i = 0;
        for (const auto& [numero, texto] : o) {
            // The header pairs each number with an offset counted from First, which is the
            // header's own length. With the objects of unaPagina it reads "1 0 2 34 5 76 ": object
            // 1 takes 33 bytes and a newline, so object 2 starts at 34.
            cabecera += QByteArray::number(numero) + ' ' + QByteArray::number(cuerpo.size()) + ' ';
            cuerpo += texto + '\n';
            // The index counts positions within the stream, not object numbers, so object 5 stored
            // third gets index 2.
            filas[numero] = {2, uint64_t(n), uint64_t(i++)};
        }
        const QByteArray datos = comprimir ? flate(cabecera + cuerpo) : cabecera + cuerpo;
        // The container itself goes in as a loose object and gets a type 1 row; a reader has to
        // find it by offset before it can reach the objects inside.
        objeto(n, "<< /Type /ObjStm /N " + QByteArray::number(o.size()) + " /First " + QByteArray::number(cabecera.size()) +
                      (comprimir ? " /Filter /FlateDecode" : "") + extra + " /Length " + QByteArray::number(datos.size()) +
                      " >>\nstream\n" + datos + "\nendstream");
    }
    // A cross-reference stream numbered n listing `numeros` (every recorded number from 0 when
    // empty), with W [1 4 2]; compressed with the PNG predictor, or plain. Returns its offset.
    qsizetype flujoRefCru(int n, const QByteArray& extra, bool comprimir = true, QList<int> numeros = {}) {
        const qsizetype inicio = s.size();
        // The stream lists itself, so its row must exist before the highest number is taken and
        // the rows are built.
        filas[n] = {1, uint64_t(inicio), 0};
        const int tope = filas.rbegin()->first;
        QByteArray indice;
        if (numeros.isEmpty()) {
            // Numbers with no recorded object are listed too, because without an Index the rows
            // have to cover every number from 0 to Size - 1.
            for (int i = 0; i <= tope; ++i) numeros << i;
        } else {
            // The stream's own number is added here, so callers leave it out of the list. Every
            // number then becomes a section of one entry: {1, 2, 5} with stream 9 gives "1 1 2 1 5
            // 1 9 1".
            numeros << n;
            std::sort(numeros.begin(), numeros.end());
            for (int k : numeros) indice += QByteArray::number(k) + " 1 ";
            indice = " /Index [" + indice + "]";
        }
        QByteArray datos;
        for (int k : numeros) {
            const auto it = filas.find(k);
            // Unrecorded numbers become free entries, and number 0 gets generation 65535 as the
            // head of the free list. Erasing a row from `filas` therefore makes an object vanish
            // from the table while its bytes stay in the file.
            const Fila f = it == filas.end() ? Fila{0, 0, k == 0 ? 65535u : 0u} : it->second;
            datos += char(f.tipo);
            // Fields are big-endian, four bytes for `a` and two for `b`, as W says. A loose object
            // at offset 436 gives the row 01 00 00 01 B4 00 00.
            for (int b = 3; b >= 0; --b) datos += char((f.a >> (8 * b)) & 0xFF);
            for (int b = 1; b >= 0; --b) datos += char((f.b >> (8 * b)) & 0xFF);
        }
        // The predictor works on the plain rows, so it comes before compression. Its width of 7 is
        // 1 + 4 + 2 and has to match both W and the Columns written below.
        if (comprimir) datos = flate(predecirArriba(datos, 7, tipoFila));
        // Size comes from the highest recorded number even when only some are listed. Several
        // tests search for and replace exact pieces of this dictionary, so changing its wording or
        // spacing would leave those edits without effect.
        s += QByteArray::number(n) + " 0 obj\n<< /Type /XRef /Size " + QByteArray::number(tope + 1) + " /W [1 4 2]" + indice +
             (comprimir ? " /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 7 >>" : "") + ' ' + extra +
             " /Length " + QByteArray::number(datos.size()) + " >>\nstream\n" + datos + "\nendstream\nendobj\n";
        return inicio;
    }
    // Returns a finished copy and leaves the book as it was. `startxref` is the offset of the
    // newest cross-reference section, whether stream or table.
    QByteArray cerrar(qsizetype startxref) const { return s + "startxref\n" + QByteArray::number(startxref) + "\n%%EOF\n"; }
};

// A catalog, a page tree and one page saying `texto`, its page dictionary and content loose, the
// rest (catalog, tree, font) in object stream 8; the cross-reference stream is object 9.
Libro unaPagina(const QByteArray& texto, bool comprimir = true) {
    // The order and texts here fix the offsets that the hostile cases expect. With "x" the result
    // is 436 bytes long when stream 8 is compressed and 448 when it is plain, so the
    // cross-reference data start there; the first figure also depends on the size zlib produces.
    Libro l;
    const QByteArray contenido = "BT /F1 24 Tf 72 700 Td (" + texto + ") Tj ET";
    l.objeto(3,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>");
    l.objeto(4, "<< /Length " + QByteArray::number(contenido.size()) + " >>\nstream\n" + contenido + "\nendstream");
    l.flujoObjetos(8,
                   {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                    {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                    {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}},
                   comprimir);
    return l;
}

QByteArray conFlujo(const QByteArray& texto, bool comprimir = true) {
    Libro l = unaPagina(texto, comprimir);
    return l.cerrar(l.flujoRefCru(9, "/Root 1 0 R", comprimir));
}

// qpdf's rewrite of a file with object streams and a compressed cross-reference stream (also
// linearized: a first-page section at the start whose Prev leads to the main one).
QByteArray conStreamsDeObjetos(const QByteArray& entrada, bool linealizado = false) {
    // The directory is shared by all calls and both file names are reused, so each call overwrites
    // the files of the previous one; the result is returned as bytes for that reason.
    static QTemporaryDir dir;
    const QString de = dir.filePath(QStringLiteral("de.pdf")), a = dir.filePath(QStringLiteral("a.pdf"));
    QFile f(de);
    f.open(QIODevice::WriteOnly);
    f.write(entrada);
    // Closing flushes the data, which qpdf, a separate process, has to find on disk.
    f.close();
    QStringList argumentos{QStringLiteral("--object-streams=generate"), de, a};
    if (linealizado) argumentos.prepend(QStringLiteral("--linearize"));
    const Salida s = ejecutar(QStringLiteral("qpdf"), argumentos);
    EXPECT_TRUE(s.ok) << s.texto.toStdString();
    QFile r(a);
    r.open(QIODevice::ReadOnly);
    return r.readAll();
}

void comprobarConQpdf(TLibPDF& pdf, const QString& nombre, int paginas, const QStringList& textos) {
    const QString f = guardarTemporal(pdf, nombre);
    const Salida check = ejecutar(QStringLiteral("qpdf"), {QStringLiteral("--check"), f});
    EXPECT_TRUE(check.ok) << nombre.toStdString() << ": " << check.texto.toStdString();
    // Warnings are looked for in the text as well as through `ok`, because qpdf can repair a
    // damaged file and only warn about it.
    EXPECT_FALSE(check.texto.contains(QLatin1String("WARNING"))) << nombre.toStdString() << ": " << check.texto.toStdString();
    EXPECT_EQ(paginasPdfinfo(f), paginas) << nombre.toStdString();
    const QString texto = textoPaginas(f);
    for (const QString& t : textos) EXPECT_TRUE(texto.contains(t)) << nombre.toStdString() << ": " << t.toStdString();
    QFile escrito(f);
    escrito.open(QIODevice::ReadOnly);
    const QByteArray b = escrito.readAll();
    // Written as now: one classic table, no stale stream of the file it came from.
    EXPECT_TRUE(b.contains("\nxref\n0 ")) << nombre.toStdString();
    EXPECT_FALSE(b.contains("/ObjStm") || b.contains("/XRef") || b.contains("/XRefStm")) << nombre.toStdString();
}

// n zero bytes compressed, made without holding them all.
QByteArray ceros(int64_t n) {
    z_stream z{};
    deflateInit(&z, 1);
    static const QByteArray trozo(1 << 20, '\0');
    QByteArray r;
    char salida[65536];
    for (int64_t hechos = 0; hechos <= n;) {
        const int64_t ahora = std::min<int64_t>(trozo.size(), n - hechos);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(trozo.constData()));
        z.avail_in = uInt(ahora);
        hechos += ahora;
        const bool fin = hechos == n;
        // A full output buffer means deflate may have more to give, so it is called again until it
        // leaves room; moving on earlier would lose input not yet consumed.
        do {
            z.next_out = reinterpret_cast<Bytef*>(salida);
            z.avail_out = sizeof salida;
            deflate(&z, fin ? Z_FINISH : Z_NO_FLUSH);
            r.append(salida, qsizetype(sizeof salida - z.avail_out));
        } while (z.avail_out == 0);
        if (fin) break;
    }
    deflateEnd(&z);
    return r;
}

QString mensajeCarga(const QByteArray& bytes) {
    const QString m = mensaje([&] { cargar(bytes); });
    // A file that loads is reported under a text of its own, so a hostile case that gets through
    // appears in the failed comparison as "(cargado)".
    return m == QStringLiteral("(sin error)") ? QStringLiteral("(cargado)") : m;
}

}  // namespace

TEST(FlujosDeReferencias, LoQueEscribeQpdfSeLeeSeEditaYSeAnexa) {
    // A form whose field and widget, catalog and page tree all end up inside object streams.
    Objetos o = paginas({"uno", "dos"});
    conFormulario(o, {30});
    o[30] = "<< /T (nom) /FT /Tx /V (antic) /Type /Annot /Subtype /Widget /Rect [72 600 300 620] /P 10 0 R >>";
    // The widget names page 10 as its P, so that page has to list it in Annots for the two to
    // agree.
    o[10].replace("/Resources", "/Annots [30 0 R] /Resources");
    const QByteArray formulario = conStreamsDeObjetos(construir(o));
    const QByteArray qt = conStreamsDeObjetos(pdfQt(3, QStringLiteral("Q")));
    const QByteArray lineal = conStreamsDeObjetos(pdfQt(4, QStringLiteral("L")), true);
    for (const QByteArray* b : {&formulario, &qt, &lineal}) {
        // These checks guard the test itself: if qpdf left a classic table or no object streams,
        // the rest would pass without touching the code for streams.
        ASSERT_TRUE(b->contains("/ObjStm") && b->contains("/XRef") && !b->contains("\nxref\n"));
        ASSERT_TRUE(b->contains("/Predictor 12"));
    }

    auto f = cargar(formulario);
    ASSERT_EQ(f->documento().campos().cantidad(), 1);
    f->valorCampo(QStringLiteral("nom"), QStringLiteral("nou"));
    EXPECT_TRUE(escrito(*f).contains("/V\n(nou)"));
    comprobarConQpdf(*f, QStringLiteral("formulario.pdf"), 2, {QStringLiteral("uno"), QStringLiteral("dos")});

    // Either kind of file as host or as the appended document.
    auto clasico = cargar(pdfQt(2, QStringLiteral("C")));
    // The expected page counts show the second argument at work as the number of copies: 2 + 1 × 3
    // pages here, and 3 + 2 × 2 below, where the single form field also ends up as two.
    clasico->anexar(*cargar(qt), 1, false);
    comprobarConQpdf(*clasico, QStringLiteral("clasico_mas_flujos.pdf"), 5,
                     {QStringLiteral("Pagina C2"), QStringLiteral("Pagina Q3")});
    auto conFlujos = cargar(qt);
    conFlujos->anexar(*cargar(formulario), 2, false);
    comprobarConQpdf(*conFlujos, QStringLiteral("flujos_mas_formulario.pdf"), 7,
                     {QStringLiteral("Pagina Q1"), QStringLiteral("dos")});
    EXPECT_EQ(conFlujos->documento().campos().cantidad(), 2);
    comprobarConQpdf(*cargar(lineal), QStringLiteral("linealizado.pdf"), 4,
                     {QStringLiteral("Pagina L1"), QStringLiteral("Pagina L4")});
}

TEST(FlujosDeReferencias, FormasHechasAMano) {
    struct Caso {
        const char* caso;
        QByteArray fichero;
        QStringList textos;
    };
    const Caso casos[] = {
        {"stream comprimido con predictor", conFlujo("Hola"), {QStringLiteral("Hola")}},
        {"sin filtro", conFlujo("Plano", false), {QStringLiteral("Plano")}},
        {"W sin tipo, Index en tramos y filtro en vector",
         [] {
             Libro l = unaPagina("Tramos");
             // Every listed entry is of type 1 when W gives the type no bytes: the objects of
             // stream 8 are written loose again, and the stream is listed nowhere.
             l.objeto(1, "<< /Type /Catalog /Pages 2 0 R >>");
             l.objeto(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
             l.objeto(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
             // Taken after the loose copies are written, because it has to be the offset of the
             // cross-reference stream itself.
             const qsizetype inicio = l.s.size();
             QByteArray datos;
             // Each row is just a two-byte offset, high byte first, so this works only while the
             // offsets stay below 65536. The Index [1 2 3 3] splits the five rows into objects 1
             // to 2 and 3 to 5.
             for (int n : {1, 2, 3, 4, 5}) datos += char(l.filas[n].a >> 8) + QByteArray(1, char(l.filas[n].a & 0xFF));
             datos = flate(datos);
             l.s +=
                 "9 0 obj\n<< /Type /XRef /Size 10 /W [0 2 0] /Index [1 2 3 3] /Filter [/FlateDecode] /DecodeParms [null] "
                 "/Root 1 0 R /Length " +
                 QByteArray::number(datos.size()) + " >>\nstream\n" + datos + "\nendstream\nendobj\n";
             return l.cerrar(inicio);
         }(),
         {QStringLiteral("Tramos")}},
        {"tabla clásica que nombra un stream (XRefStm)",
         [] {
             Libro l = unaPagina("Doble");
             // The objects inside stream 8 are listed only here, and the loose ones, stream 8
             // among them, only in the table. Neither part is enough alone, so the page can be
             // read only if both are combined.
             const qsizetype flujo = l.flujoRefCru(9, "", true, {1, 2, 5});
             const qsizetype tabla = l.s.size();
             l.s += "xref\n0 1\n0000000000 65535 f \n";
             // Classic entries are exactly 20 bytes, including the space before the newline;
             // object 3 gives "0000000015 00000 n ".
             for (int n : {3, 4, 8})
                 l.s +=
                     QByteArray::number(n) + " 1\n" + QByteArray::number(l.filas[n].a).rightJustified(10, '0') + " 00000 n \n";
             l.s += "trailer\n<< /Size 10 /Root 1 0 R /XRefStm " + QByteArray::number(flujo) + " >>\n";
             return l.cerrar(tabla);
         }(),
         {QStringLiteral("Doble")}},
        {"actualización clásica sobre un stream de referencias",
         [] {
             // The old content stays in the file, so finding the new text proves that the newest
             // section wins over the stream it updates.
             QByteArray b = conFlujo("Viejo");
             const QByteArray contenido = "BT /F1 24 Tf 72 700 Td (Nuevo) Tj ET";
             return actualizar(
                 b, {{4, "<< /Length " + QByteArray::number(contenido.size()) + " >>\nstream\n" + contenido + "\nendstream"}});
         }(),
         {QStringLiteral("Nuevo")}},
        {"actualización en stream sobre una tabla clásica",
         [] {
             Libro l;
             // The whole base file replaces the default header, so new offsets count from its
             // start. `filas` stays empty, and the update lists only what is added after it.
             l.s = construir(paginas({"Primero"}));
             // Skips the nine letters of "startxref" and the newline, then takes the line that
             // follows: the offset of the base file's table, needed for Prev.
             const QByteArray prev = l.s.mid(l.s.lastIndexOf("startxref") + 10).split('\n').first();
             l.flujoObjetos(40, {{12, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"}});
             const QByteArray contenido = "BT /F1 24 Tf 72 700 Td (Segundo) Tj ET";
             l.objeto(11, "<< /Length " + QByteArray::number(contenido.size()) + " >>\nstream\n" + contenido + "\nendstream");
             return l.cerrar(l.flujoRefCru(41, "/Root 1 0 R /Prev " + prev, true, {11, 12, 40}));
         }(),
         {QStringLiteral("Segundo")}},
        {"longitud de un stream guardada en un stream de objetos",
         [] {
             Libro l;
             const QByteArray contenido = "BT /F1 24 Tf 72 700 Td (Medida) Tj ET";
             l.objeto(3,
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
                      ">> >> >>");
             // The content's length is object 6, inside stream 8, so reading this loose stream
             // means unpacking another one first. Stream 8 has a direct Length, which keeps the
             // two from depending on each other.
             l.objeto(4, "<< /Length 6 0 R >>\nstream\n" + contenido + "\nendstream");
             l.flujoObjetos(8, {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
                                {6, QByteArray::number(contenido.size())},
                                // Dictionaries that are no streams with a Length, looked up as in any other place.
                                {7, "<< /Length 6 0 R >>"},
                                {13, "<< /Length 14 0 R >>"}});
             l.objeto(14, "5");
             return l.cerrar(l.flujoRefCru(9, "/Root 1 0 R"));
         }(),
         {QStringLiteral("Medida")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        std::unique_ptr<TLibPDF> pdf;
        ASSERT_EQ(mensaje([&] { pdf = cargar(c.fichero); }), QStringLiteral("(sin error)"));
        comprobarConQpdf(*pdf,
                         QStringLiteral("%1.pdf").arg(QString::fromUtf8(c.caso).replace(QLatin1Char(' '), QLatin1Char('_'))), 1,
                         c.textos);
        const QByteArray salida = escrito(*pdf);
        // Writing must be stable: loading what was written and writing it again has to give the
        // same bytes.
        EXPECT_EQ(escrito(*cargar(salida)), salida);
    }
}

TEST(FlujosDeReferencias, EntradaHostil) {
    // Two cross-reference streams whose Prev lead to each other.
    auto prevCiclico = [] {
        Libro l = unaPagina("x");
        // The offset of the second stream is not known yet, so four digits hold its place. The
        // later replacement is padded to the same width (665 becomes 0665), since another length
        // would shift the second stream away from its offset.
        const qsizetype a = l.flujoRefCru(9, "/Root 1 0 R /Prev 0000");
        const qsizetype b = l.flujoRefCru(9, "/Root 1 0 R /Prev " + QByteArray::number(a), false);
        QByteArray r = l.cerrar(b);
        r.replace("/Prev 0000", "/Prev " + QByteArray::number(b).rightJustified(4, '0'));
        return r;
    };
    // Object stream 8's dictionary gets `extra`; its objects are the usual ones, or `objetos`.
    auto conFlujo8 = [](const QByteArray& extra, const Objetos& mas = {}, bool comprimir = true) {
        Libro l;
        l.objeto(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
        Objetos o{{1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}};
        for (const auto& [n, t] : mas) o[n] = t;
        l.flujoObjetos(8, o, comprimir, extra);
        return l;
    };
    // Works on a copy and writes the cross-reference stream last, so its offset accounts for any
    // edits made to the buffer before.
    auto cerrada = [](Libro l) { return l.cerrar(l.flujoRefCru(9, "/Root 1 0 R")); };
    // The cross-reference stream with its dictionary edited.
    auto editada = [](const QByteArray& de, const QByteArray& a) { return conFlujo("x", false).replace(de, a); };
    // Whole messages are compared, offsets included. For an object inside a stream the position
    // counts in the unpacked data: the 109 of the dictionary that is its own length is 14 bytes of
    // header, 34 and 42 of objects 1 and 2, and 19 of the dictionary.
    const struct {
        const char* caso;
        QByteArray fichero;
        QString mensaje;
    } casos[] = {
        {"Prev en ciclo", prevCiclico(),
         "Error en desplazamiento: 665. La cadena de tablas de referencias anteriores (Prev) vuelve a la tabla del "
         "desplazamiento 665."},
        {"XRefStm que vuelve a su tabla",
         [] {
             Libro l = unaPagina("x");
             const qsizetype tabla = l.s.size();
             l.s += "xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 10 /Root 1 0 R /XRefStm " + QByteArray::number(tabla) +
                    " >>\n";
             return l.cerrar(tabla);
         }(),
         "Error en desplazamiento: 523. El stream de referencias de XRefStm vuelve a la tabla del desplazamiento 436."},
        {"stream de objetos dentro de sí mismo",
         [&] {
             Libro l = conFlujo8("");
             // Stream 8 is now listed as the first object inside itself, so no offset leads to it.
             l.filas[8] = {2, 8, 0};
             return cerrada(l);
         }(),
         "Error leyendo el objeto 1 del stream de objetos 8: El stream de objetos 8 está dentro de otro stream de objetos."},
        {"stream de objetos que se mide a sí mismo",
         [&] {
             Libro l = conFlujo8("", {{6, "10"}});
             // Stream 8 now takes its length from object 6, which lies inside it. The old number
             // is kept as the value of a meaningless key L, so the dictionary still parses.
             l.s.replace("/Length", "/Length 6 0 R /L");
             return cerrada(l);
         }(),
         "Error leyendo el objeto 1 del stream de objetos 8: Error obteniendo objeto de longitud de stream: Error leyendo el "
         "objeto 6 del "
         "stream de objetos 8: El stream de objetos 8 necesita de sí mismo para leerse."},
        {"longitud que se refiere a su diccionario", cerrada(conFlujo8("", {{7, "<< /Length 7 0 R >>"}})),
         "Error leyendo el objeto 7 del stream de objetos 8: Error obteniendo objeto de longitud de stream: Error en "
         "desplazamiento: 109. "
         "La longitud del stream se refiere al objeto que la contiene."},
        {"stream de objetos ausente",
         [&] {
             Libro l = conFlujo8("");
             // The stream's bytes remain, but its number is now written as a free entry, while
             // objects 1 and 2 still point to it.
             l.filas.erase(8);
             return cerrada(l);
         }(),
         "Error leyendo el objeto 1 del stream de objetos 8: El stream de objetos 8 no está en la tabla de referencias."},
        {"índice fuera del stream",
         [&] {
             Libro l = conFlujo8("");
             // The stream holds two objects, so the only valid indexes are 0 and 1.
             l.filas[2].b = 7;
             return cerrada(l);
         }(),
         "Error leyendo el objeto 2 del stream de objetos 8: El stream no tiene tantos objetos."},
        {"número distinto en el stream",
         [&] {
             Libro l = conFlujo8("", {}, false);
             // Only possible because the stream is not compressed. The table still sends object 2
             // to index 1, where the header now says 7.
             l.s.replace("1 0 2 ", "1 0 7 ");
             return cerrada(l);
         }(),
         "Error leyendo el objeto 2 del stream de objetos 8: El numero de objeto indirecto no se corresponde con su "
         "referencia."},
        {"stream dentro de un stream de objetos", cerrada(conFlujo8("", {{6, "<< /Length 1 >>\nstream\nx\nendstream"}}, false)),
         "Error leyendo el objeto 6 del stream de objetos 8: Error en desplazamiento: 114. Un stream de objetos no puede "
         "contener streams."},
        {"N desmesurado",
         [&] {
             Libro l = conFlujo8("", {}, false);
             l.s.replace("/N 2", "/N 999999");
             return cerrada(l);
         }(),
         "Error leyendo el objeto 1 del stream de objetos 8: N fuera de rango: 999999."},
        {"descompresión desmesurada",
         [&] {
             Libro l = conFlujo8("", {}, false);
             // One byte over the limit, the smallest size that has to be refused.
             const QByteArray bomba = ceros(TSemPDF::kMaximoDescomprimido + 1);
             l.s.replace("/Length ", "/Filter /FlateDecode /Length " + QByteArray::number(bomba.size()) + " /L ");
             // Stream 8 is the only stream in the buffer at this point, so the first match is its
             // own; the 7 skips "stream" and its newline.
             const qsizetype i = l.s.indexOf("stream\n") + 7;
             l.s.replace(i, l.s.indexOf("\nendstream") - i, bomba);
             return cerrada(l);
         }(),
         "Error leyendo el objeto 1 del stream de objetos 8: Los datos descomprimidos superan el máximo de 268435456 bytes."},
        {"W fuera de rango", editada("/W [1 4 2]", "/W [1 9 2]"), "Error en desplazamiento: 448. W fuera de rango: 9."},
        {"W incompleto", editada("/W [1 4 2]", "/W [1 4]  "),
         "Error en desplazamiento: 448. El stream de referencias no tiene un W de tres números."},
        {"Index impar", editada("/W [1 4 2]", "/W [1 4 2] /Index [0]"),
         "Error en desplazamiento: 448. El stream de referencias tiene un Index que no son pares de números."},
        {"datos cortos", editada("/Size 10", "/Size 90"),
         "Error en desplazamiento: 448. El stream de referencias tiene 70 bytes para 90 entradas de 7."},
        {"demasiadas entradas", editada("/Size 10", "/Size 9999999"),
         "Error en desplazamiento: 448. Los streams de referencias listan más de 4194304 entradas."},
        {"desplazamiento fuera del fichero",
         [] {
             Libro l = unaPagina("x");
             l.filas[3].a = 999999;
             return l.cerrar(l.flujoRefCru(9, "/Root 1 0 R", false));
         }(),
         "Error en desplazamiento: 436. Desplazamiento fuera de rango: 999999."},
        {"filtro no admitido", editada("/Type /XRef", "/Type /XRef /Filter /LZWDecode"),
         "Error en desplazamiento: 448. Filtro de stream no admitido: LZWDecode."},
        {"fila PNG no válida",
         [] {
             Libro l = unaPagina("x");
             // PNG defines filter types 0 to 4 only. With any value but 2 the rows are left
             // undifferenced, so the filter byte is the only thing wrong.
             l.tipoFila = '\x07';
             return l.cerrar(l.flujoRefCru(9, "/Root 1 0 R"));
         }(),
         "Error en desplazamiento: 436. Tipo de fila PNG no válido: 7."},
    };
    // EXPECT rather than ASSERT, so one wrong message does not hide the cases after it.
    for (const auto& c : casos) EXPECT_EQ(mensajeCarga(c.fichero).toStdString(), c.mensaje.toStdString()) << c.caso;
}

TEST(FlujosDeReferencias, UnaFilaDePredictorMasLargaQueLosDatosNoSeReserva) {
    // Rows of a gibibyte each asked for by a few parameters over 80 bytes of data: refused before
    // any row is made. The peak of resident memory is reset first, so only this load counts.
    Libro l = unaPagina("x");
    QByteArray b = l.cerrar(l.flujoRefCru(9, "/Root 1 0 R"));
    // A row becomes 32 × 16 × 16777216 bits, that is 1073741824 bytes, while the data are ten rows
    // of a filter byte and 7 bytes, 80 in all.
    b.replace("/Predictor 12 /Columns 7", "/Predictor 12 /Colors 32 /BitsPerComponent 16 /Columns 16777216");
    QFile reinicio(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" to clear_refs makes Linux reset the resident peak. QFile buffers the write, so a
    // refusal by the kernel may show only at the flush; the test is then skipped, as an earlier
    // peak could hide this one.
    if (!reinicio.open(QIODevice::WriteOnly) || reinicio.write("5") != 1 || !reinicio.flush())
        GTEST_SKIP() << "this system does not let the resident memory peak be reset";
    reinicio.close();
    // Reads the peak in kB from the VmHWM line, or gives -1 when there is none.
    const auto pico = [] {
        QFile f(QStringLiteral("/proc/self/status"));
        f.open(QIODevice::ReadOnly);
        for (const QByteArray& linea : f.readAll().split('\n'))
            if (linea.startsWith("VmHWM:")) return linea.mid(6).trimmed().split(' ').first().toLongLong();
        return -1LL;
    };
    const qint64 antes = pico();
    EXPECT_EQ(mensajeCarga(b).toStdString(),
              "Error en desplazamiento: 436. Los datos del predictor PNG (80 bytes) no llegan a una fila de 1073741824 bytes.");
    // The margin is 64 MiB, roomy enough for ordinary loading but a sixteenth of a single row, so
    // making even one row in memory would exceed it.
    EXPECT_LT(pico() - antes, 64 * 1024) << "kB more resident memory at the peak";
}
