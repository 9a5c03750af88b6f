// Loading, saving and appending whole documents, checked by our own reader and by independent ones.
#include "FicherosPrueba.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

using namespace pruebas_pdf;

namespace {

// A document of pages with the given texts and one text field per page, named <prefijo><i>.
QByteArray conCampos(const QStringList& textos, const QByteArray& prefijo) {
    Objetos o = paginas(textos);
    QList<int> campos;
    for (int i = 0; i < textos.size(); ++i) {
        // The field takes a number free between pages: for i = 1 it is object 25, named with the
        // prefix and 2, on page object 20. The page's own content and font come right after 20.
        const int c = 10 * (i + 1) + 5;
        campos << c;
        o[c] = "<< /FT /Tx /T (" + prefijo + QByteArray::number(i + 1) +
               ") /Type /Annot /Subtype /Widget /Rect [50 50 200 70] /P " + QByteArray::number(10 * (i + 1)) + " 0 R >>";
    }
    conFormulario(o, campos);
    return construir(o);
}

QStringList nombres(TPDF& doc) {
    QStringList r;
    // Names come in catalogue order, which the tests compare as well. Latin-1 maps each byte to
    // one character, so nothing is lost.
    for (int i = 0; i < doc.campos().cantidad(); ++i) r << QString::fromLatin1(doc.campos().campo(i)->nombre());
    return r;
}

// The written document checked by qpdf and read back by our reader.
std::unique_ptr<TLibPDF> comprobado(TLibPDF& pdf, const QString& nombre) {
    const QString f = guardarTemporal(pdf, nombre);
    const Salida check = ejecutar(QStringLiteral("qpdf"), {QStringLiteral("--check"), f});
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
    // void. The file is still loaded after a failed check, and the result does not depend on pdf.
    EXPECT_TRUE(check.ok) << check.texto.toStdString();
    return std::make_unique<TLibPDF>(f);
}

}  // namespace

TEST(DocumentoPDF, UnFicheroDeQPdfWriterSeCargaGuardaYVuelveACargar) {
    auto pdf = cargar(pdfQt(3));
    const QString f = guardarTemporal(*pdf, QStringLiteral("qt.pdf"));
    const Salida check = ejecutar(QStringLiteral("qpdf"), {QStringLiteral("--check"), f});
    EXPECT_TRUE(check.ok) << check.texto.toStdString();
    EXPECT_EQ(paginasPdfinfo(f), 3);
    EXPECT_TRUE(textoPaginas(f).contains(QStringLiteral("Pagina 3")));
    TLibPDF otra(f);
    // Writing must be stable: a file this library has written, once loaded and written again, may
    // not change by a byte.
    EXPECT_EQ(escrito(otra), escrito(*pdf));  // a rewritten file reads back to the same bytes
}

TEST(DocumentoPDF, ElFicheroEscritoSeNumeraDesdeUnoConUnaSolaSeccion) {
    Objetos o;
    // The numbers 3, 7 and 12 leave gaps, so that renumbering shows in the output.
    o[3] = "<< /Type /Catalog /Pages 7 0 R >>";
    o[7] = "<< /Type /Pages /Kids [12 0 R] /Count 1 >>";
    o[12] = "<< /Type /Page /Parent 7 0 R /MediaBox [0 0 612 792] >>";
    QByteArray b = construir(o, "/Root 3 0 R /ID [<AB> <AB>]");
    // The update replaces page 12 by one of 300 x 300 and adds a second section, which gives the
    // trailer a Prev and a changed ID to leave out.
    b = actualizar(b, {{12, "<< /Type /Page /Parent 7 0 R /MediaBox [0 0 300 300] >>"}}, "/Root 3 0 R /ID [<AB> <CD>]");
    auto pdf = cargar(b);
    const QByteArray s = escrito(*pdf);
    EXPECT_EQ(s.count("\nxref\n"), 1);
    // Entries 0 to 3: the free head of the list and the three objects. The gaps and the replaced
    // page are gone.
    EXPECT_TRUE(s.contains("xref\n0 4\n0000000000 65535 f \n"));
    EXPECT_FALSE(s.contains("/Prev"));
    EXPECT_FALSE(s.contains("/ID"));
    // The newest section is read first, so page 12 becomes 1, catalog 3 becomes 2 and page tree 7
    // becomes 3. Hence Root is 2 0 R and Size 4.
    EXPECT_TRUE(s.contains("trailer\n<<\n/Size\n4\n/Root\n2 0 R\n>>\n"));  // the newer page came first
    // The comment with four bytes above 127 tells other programs to treat the file as binary.
    EXPECT_TRUE(s.startsWith("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<\n/Type\n/Page\n/Parent\n3 0 R\n"));
    EXPECT_TRUE(s.contains("\n2 0 obj\n<<\n/Type\n/Catalog\n/Pages\n3 0 R\n>>\nendobj\n3 0 obj\n"));
    EXPECT_EQ(escrito(*pdf), s);  // writing twice gives the same bytes
    // and leaves the document as it was read: the trailer keeps what the written file leaves out.
    const TDiccionario& trailer = pdf->documento().trailer().diccionario();
    EXPECT_TRUE(trailer.existe("Prev") && trailer.existe("ID"));
    EXPECT_EQ(trailer.obtenerNumero("Size"), 100);
    auto otra = comprobado(*pdf, QStringLiteral("renumerado.pdf"));
    EXPECT_EQ(escrito(*otra), s);
    const QString f = guardarTemporal(*pdf, QStringLiteral("renumerado.pdf"));
    // An independent reader has to see the newer page size, not that of the page it replaced.
    EXPECT_TRUE(ejecutar(QStringLiteral("pdfinfo"), {f}).texto.contains(QStringLiteral("300 x 300 pts")));
}

TEST(DocumentoPDF, DiccionarioDeFormularioYNeedAppearances) {
    Objetos o = paginas({"x"});
    // The form is a dictionary inside the catalog, not a reference. It is not taken as the
    // document's form, so there are no fields and no NeedAppearances is added.
    o[1] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>";
    o[5] = "<< /FT /Tx /T (a) >>";
    auto directo = cargar(construir(o));
    EXPECT_EQ(directo->documento().acroForm(), nullptr);
    EXPECT_EQ(directo->documento().campos().cantidad(), 0);
    EXPECT_FALSE(escrito(*directo).contains("NeedAppearances"));

    conFormulario(o, {5});
    // An existing false has to be replaced, not kept or doubled. Values are changed without
    // drawing new appearances, so viewers must be told to build them.
    o[3] = "<< /Fields [5 0 R] /NeedAppearances false >>";
    auto referido = cargar(construir(o));
    EXPECT_TRUE(escrito(*referido).contains("/NeedAppearances\ntrue\n"));
    EXPECT_FALSE(escrito(*referido).contains("false"));
}

TEST(DocumentoPDF, AnexarPaginasDetrasDelanteYDosVeces) {
    auto anfitrion = cargar(conCampos({"Host 1", "Host 2"}, "h"));
    auto otro = cargar(conCampos({"Otro 1", "Otro 2", "Otro 3"}, "o"));
    const QByteArray otroAntes = escrito(*otro);
    // One copy, after the host's pages (false); true puts the copies in front.
    anfitrion->anexar(*otro, 1, false);
    EXPECT_EQ(escrito(*otro), otroAntes);  // the other document is not changed
    TPDF& doc = anfitrion->documento();
    EXPECT_EQ(doc.paginas()->obtenerNumero("Count"), 5);
    const auto* kids = como<TVector>(doc.paginas()->obtener("Kids"));
    ASSERT_EQ(kids->elementos().cantidad(), 5);
    // Parents are compared by table entry, not by number: every page, host's or appended, must
    // point to the very entry the catalog uses as page tree.
    const TReferencia* raiz = como<TRef>(doc.raiz()->obtener("Pages"))->entrada();
    for (const PObjeto& k : kids->elementos())
        EXPECT_EQ(como<TRef>(como<TDiccionario>(resolver(k.get()))->obtener("Parent"))->entrada(), raiz);
    // Only appended fields get a suffix, the number of the copy. Without it, two fields from
    // different copies would share a name.
    EXPECT_EQ(nombres(doc), (QStringList{"h1", "h2", "o1_1", "o2_1", "o3_1"}));
    auto leido = comprobado(*anfitrion, QStringLiteral("anexado.pdf"));
    EXPECT_EQ(nombres(leido->documento()), (QStringList{"h1", "h2", "o1_1", "o2_1", "o3_1"}));
    const QString f = guardarTemporal(*anfitrion, QStringLiteral("anexado.pdf"));
    EXPECT_EQ(paginasPdfinfo(f), 5);
    // The dot must match line ends too, because the pages come out as many lines separated by form
    // feeds.
    EXPECT_TRUE(textoPaginas(f).contains(QRegularExpression(QStringLiteral("Host 1.*Host 2.*Otro 1.*Otro 2.*Otro 3"),
                                                            QRegularExpression::DotMatchesEverythingOption)));

    auto delante = cargar(conCampos({"Host 1", "Host 2"}, "h"));
    delante->anexar(*otro, 2, true);
    // Two host pages and two copies of three: 2 + 2 x 3 = 8.
    EXPECT_EQ(delante->documento().paginas()->obtenerNumero("Count"), 8);
    // The pages go in front but the fields do not: the host's come first in the list whichever
    // side is chosen.
    EXPECT_EQ(nombres(delante->documento()), (QStringList{"h1", "h2", "o1_1", "o2_1", "o3_1", "o1_2", "o2_2", "o3_2"}));
    const QString g = guardarTemporal(*delante, QStringLiteral("delante.pdf"));
    EXPECT_EQ(paginasPdfinfo(g), 8);
    EXPECT_TRUE(textoPaginas(g).contains(QRegularExpression(QStringLiteral("Otro 1.*Otro 3.*Otro 1.*Otro 3.*Host 1.*Host 2"),
                                                            QRegularExpression::DotMatchesEverythingOption)));
    // Object numbers continue without gaps: 1 .. Size - 1, each once, in order.
    const QByteArray s = escrito(*delante);
    const int size = delante->documento().tabla().cantidad();
    qsizetype desde = 0;
    for (int n = 1; n < size; ++n) {
        // Each search starts where the last number was found, so the loop proves the order too.
        // The assertion must stop it on -1, since a negative start would count from the end.
        desde = s.indexOf("\n" + QByteArray::number(n) + " 0 obj\n", desde);
        ASSERT_GE(desde, 0) << n;
    }
    anfitrion->anexar(*otro, 0, false);  // nothing happens
    EXPECT_EQ(anfitrion->documento().paginas()->obtenerNumero("Count"), 5);
}

TEST(DocumentoPDF, AnfitrionSinFormularioTomaElDeLaPrimeraCopia) {
    auto anfitrion = cargar(construir(paginas({"Host"})));
    auto otro = cargar(conCampos({"Otro"}, "o"));
    // The host has no form. The first copy's form becomes the host's, and the second copy's field
    // must join that one rather than bring another.
    anfitrion->anexar(*otro, 2, false);
    TPDF& doc = anfitrion->documento();
    ASSERT_TRUE(doc.acroForm());
    // The Fields array in the file and the catalogue in memory are separate lists; both must hold
    // the two fields.
    EXPECT_EQ(como<TVector>(doc.acroForm()->obtener("Fields"))->elementos().cantidad(), 2);
    EXPECT_EQ(nombres(doc), (QStringList{"o1_1", "o1_2"}));
    auto leido = comprobado(*anfitrion, QStringLiteral("tomado.pdf"));
    EXPECT_EQ(nombres(leido->documento()), (QStringList{"o1_1", "o1_2"}));
}

TEST(DocumentoPDF, AnexarDocumentosDeQPdfWriter) {
    // The prefixes A and B make the pages of each document recognisable in the extracted text.
    auto anfitrion = cargar(pdfQt(2, QStringLiteral("A")));
    auto otro = cargar(pdfQt(3, QStringLiteral("B")));
    anfitrion->anexar(*otro, 1, false);
    auto leido = comprobado(*anfitrion, QStringLiteral("qt5.pdf"));
    const QString f = guardarTemporal(*anfitrion, QStringLiteral("qt5.pdf"));
    EXPECT_EQ(paginasPdfinfo(f), 5);
    EXPECT_TRUE(
        textoPaginas(f).contains(QRegularExpression(QStringLiteral("Pagina A1.*Pagina A2.*Pagina B1.*Pagina B2.*Pagina B3"),
                                                    QRegularExpression::DotMatchesEverythingOption)));
}

TEST(DocumentoPDF, PaginasAnexadasConservanLoQueHeredabanDeSuArbol) {
    // The appended document keeps resources, media box and rotation on its page-tree root: its
    // page would lose them when re-parented under the host's root.
    Objetos o;
    o[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    o[2] =
        "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 300 400] /Rotate 90 /Resources << /Font << /F1 12 0 R >> >> >>";
    o[10] = "<< /Type /Page /Parent 2 0 R /Contents 11 0 R >>";
    const QByteArray contenido = "BT /F1 24 Tf 20 200 Td (Heredada) Tj ET";
    o[11] = "<< /Length " + QByteArray::number(contenido.size()) + " >>\nstream\n" + contenido + "\nendstream";
    o[12] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    auto anfitrion = cargar(construir(paginas({"Host"})));
    // The appended document is a temporary destroyed at the end of this statement, so saving below
    // works only if the host owns everything it took over.
    anfitrion->anexar(*cargar(construir(o)), 1, false);
    const QString f = guardarTemporal(*anfitrion, QStringLiteral("heredado.pdf"));
    // With a page range pdfinfo prints a size and rotation line for each page, which the
    // expressions below rely on.
    const QString info = ejecutar(QStringLiteral("pdfinfo"),
                                  {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), f})
                             .texto;
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +300 x 400 pts"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +2 rot: +90"))));
    // The host's page must not pick up the box of the appended tree.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +612 x 792 pts"))));
    EXPECT_TRUE(textoPaginas(f).contains(QStringLiteral("Heredada")));
}

TEST(DocumentoPDF, ErroresAlAnexar) {
    struct Caso {
        QByteArray anfitrionPaginas;
        QByteArray otroPaginas;
        const char* mensaje;
    };
    // Each row spoils one entry of one page tree. In the third the host has Kids but no page in
    // them, so there is no first page whose Parent could be used; in the last, Count is a string
    // and is treated as absent.
    const Caso casos[] = {
        {"<< /Type /Pages /Kids [10 0 R] /Count 1 >>", "<< /Type /Pages /Count 1 >>", "Error adjuntando PDF: no existe Kids."},
        {"<< /Type /Pages /Count 1 >>", "<< /Type /Pages /Kids [10 0 R] /Count 1 >>",
         "Error adjuntando PDF: no existe Kids en pdf anfitrión."},
        {"<< /Type /Pages /Kids [] /Count 0 >>", "<< /Type /Pages /Kids [10 0 R] /Count 1 >>",
         "No hay referencia padre de páginas."},
        {"<< /Type /Pages /Kids [10 0 R] /Count 1 >>", "<< /Type /Pages /Kids [10 0 R] >>",
         "Error adjuntando PDF: no existe Count."},
        {"<< /Type /Pages /Kids [10 0 R] /Count (1) >>", "<< /Type /Pages /Kids [10 0 R] /Count 1 >>",
         "Error adjuntando PDF: no existe Count en pdf anfitrión."},
    };
    for (const Caso& c : casos) {
        Objetos a = paginas({"a"});
        a[2] = c.anfitrionPaginas;
        Objetos b = paginas({"b"});
        b[2] = c.otroPaginas;
        auto anfitrion = cargar(construir(a));
        auto otro = cargar(construir(b));
        EXPECT_EQ(mensaje([&] { anfitrion->anexar(*otro, 1, false); }).toStdString(), c.mensaje);
    }
    // A first kid without a Parent: the appended pages hang from the catalog's page tree.
    Objetos a = paginas({"a"});
    // This has to match the text paginas writes, trailing space included; otherwise nothing is
    // removed and the ordinary case is tested instead.
    a[10].replace("/Parent 2 0 R ", "");
    auto anfitrion = cargar(construir(a));
    anfitrion->anexar(*cargar(construir(paginas({"b"}))), 1, false);
    const auto* kids = como<TVector>(anfitrion->documento().paginas()->obtener("Kids"));
    // Element 0 is the host's page and 1 the appended one. With no Parent to copy, its reference
    // must still lead to the host's page tree.
    EXPECT_EQ(como<TRef>(como<TDiccionario>(resolver(kids->elementos().elemento(1)))->obtener("Parent"))->objeto(),
              anfitrion->documento().paginas());
}

TEST(DocumentoPDF, ImagenesYMarcasDeFirma) {
    Objetos o = paginas({"x"});
    // 4 x 2 pixels of 8 bits in one grey component make the 8 bytes given as Length.
    o[5] =
        "<< /Type /XObject /Subtype /Image /Width 4 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray /Length 8 "
        ">>\nstream\n12345678\nendstream";
    // The two marks differ in Contenido: both are catalogued on loading, but only the one without
    // it is carried over when appending.
    o[6] = "<< /Firma /Libre /Nombre (vacia) >>";
    o[7] = "<< /Firma /Libre /Nombre (plena) /Contenido (x) >>";
    auto pdf = cargar(construir(o));
    TPDF& doc = pdf->documento();
    ASSERT_EQ(doc.imagenes().cantidad(), 1);
    EXPECT_EQ(doc.imagenes().buscar("im0")->ancho, 4);
    EXPECT_EQ(doc.imagenes().buscar("im0")->alto, 2);
    EXPECT_EQ(doc.firmas().cantidad(), 2);
    auto anfitrion = cargar(construir(paginas({"h"})));
    anfitrion->anexar(*pdf, 1, false);
    // The host had no images, so the appended one can be found there as im0.
    EXPECT_EQ(anfitrion->documento().imagenes().buscar("im0")->ancho, 4);
    EXPECT_EQ(anfitrion->documento().firmas().cantidad(), 1);  // only the empty placeholder joins
    // The name joined the host with the first append, so a second one would duplicate it and is
    // refused.
    EXPECT_EQ(mensaje([&] { anfitrion->anexar(*pdf, 1, false); }).toStdString(),
              "Error adjuntando firmas vacias: El nombre de firma ya existe.");

    const std::pair<QByteArray, const char*> malas[] = {
        {"<< /Firma /Libre /Nombre /x >>", "Error en nombre de firma."},
        {"<< /Firma /Libre >>", "Error en nombre de la firma. El nombre es vacio."},
        {"<< /Firma /Libre /Nombre () >>", "Error en nombre de la firma. El nombre es vacio."},
        {"<< /Firma /Libre /Nombre (a) >> ", "(sin error)"},
    };
    for (const auto& [firma, texto] : malas) {
        Objetos m = paginas({"x"});
        m[6] = firma;
        // The second mark is valid and has another name, so an error can only come from the first,
        // and the last row loads two marks without conflict.
        m[7] = "<< /Firma /Libre /Nombre (b) >>";
        EXPECT_EQ(mensaje([&] { cargar(construir(m)); }).toStdString(), texto);
    }
    Objetos c = paginas({"x"});
    // A Contenido that is a number passes when loading; the error appears only when the mark is
    // examined for appending.
    c[6] = "<< /Firma /Libre /Nombre (a) /Contenido 5 >>";
    auto conContenido = cargar(construir(c));
    EXPECT_EQ(mensaje([&] { cargar(construir(paginas({"h"})))->anexar(*conContenido, 1, false); }).toStdString(),
              "Error en contenido de firma.");
}

TEST(DocumentoPDF, UnPdfCifradoSeRechaza) {
    Objetos o = paginas({"x"});
    o[5] = "<< /Filter /Standard /V 1 /R 2 /O <00> /U <00> /P -4 >>";
    // An Encrypt key in the trailer is enough to be refused, and already on loading, before there
    // is a document to change or append.
    EXPECT_EQ(mensaje([&] { cargar(construir(o, "/Root 1 0 R /Encrypt 5 0 R /ID [<AB> <AB>]")); }).toStdString(),
              "El documento PDF está cifrado: no se puede modificar ni adjuntar.");
}

TEST(FachadaPDF, GuardarEnElMismoFicheroYFallos) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("mismo.pdf"));
    {
        // The inner block closes the file, so that all its bytes are on disk before it is loaded.
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(conCampos({"a"}, "c"));
    }
    TLibPDF pdf(f);
    pdf.valorCampo(QStringLiteral("c1"), QStringLiteral("nou"));
    // The target is the file the document came from. Saving must not depend on reading it any more
    // once it is opened for writing.
    pdf.guardar(f);
    TLibPDF otra(f);
    EXPECT_EQ(escrito(*otra.documento().campos().buscar("c1")->diccionario()->obtener("V")), "(nou)\n");

    // Only the first 21 characters, the fixed prefix, are compared; what follows is left out of
    // the comparison.
    EXPECT_EQ(mensaje([&] { pdf.guardar(dir.filePath(QStringLiteral("no/hi/es/x.pdf"))); }).left(21).toStdString(),
              "Error generando PDF: ");
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no/hi/es/x.pdf"))));
    EXPECT_EQ(mensaje([&] { TLibPDF x(dir.filePath(QStringLiteral("cap.pdf"))); }).toStdString(), "No such file or directory");

    QByteArray bytes = conCampos({"a"}, "c");
    QBuffer buf(&bytes);
    ASSERT_TRUE(buf.open(QIODevice::ReadOnly));
    // Moved away from the start on purpose: loading has to find the header even if the caller left
    // the device elsewhere.
    buf.seek(10);
    TLibPDF enMemoria(buf);
    EXPECT_EQ(buf.pos(), 0);  // read from the start, left at the start
    EXPECT_EQ(enMemoria.documento().campos().cantidad(), 1);
}

TEST(DocumentoPDF, SellarPaginasConObjetosNuevos) {
    // How the converter's tools stamp a page: a new content stream and a standard font, each a
    // new object of the table, added to the page's Contents and Resources.
    auto pdf = cargar(pdfQt(2));
    TPDF& doc = pdf->documento();
    const std::vector<TDiccionario*> pags = doc.listaPaginas();
    ASSERT_EQ(pags.size(), 2u);
    auto fuente = std::make_unique<TDiccionario>();
    fuente->poner("Type", std::make_unique<TNombre>("Font"));
    fuente->poner("Subtype", std::make_unique<TNombre>("Type1"));
    fuente->poner("BaseFont", std::make_unique<TNombre>("Helvetica"));
    // The table takes ownership and returns the entry that references are made from. One font
    // object serves both pages.
    TReferencia* f = doc.tabla().agregarObjeto(std::move(fuente));
    for (TDiccionario* p : pags) {
        const QByteArray texto = "BT /FSello 12 Tf 300 20 Td (ZVK18-0001) Tj ET";
        auto d = std::make_unique<TDiccionario>();
        // Length counts bytes, which the byte array's size gives directly; it must agree with the
        // stream's data.
        d->poner("Length", std::make_unique<TNumero>(texto.size()));
        TReferencia* c = doc.tabla().agregarObjeto(std::make_unique<TFlujo>(std::move(d), texto));
        auto contenidos = std::make_unique<TVector>();
        // extraer takes the old value out with its ownership, so it can go first in the new array
        // and the stamp is drawn over the page. It should be a single stream reference, as an
        // array would end up nested.
        contenidos->elementos().agregar(p->extraer("Contents"));
        contenidos->elementos().agregar(std::make_unique<TRef>(c));
        p->poner("Contents", std::move(contenidos));
        // Resources and Font may each be a direct dictionary or a reference; the resolved lookup
        // handles both.
        auto* recursos = como<TDiccionario>(p->obtenerResuelto("Resources"));
        ASSERT_TRUE(recursos);
        auto* fuentes = como<TDiccionario>(recursos->obtenerResuelto("Font"));
        if (!fuentes) {
            recursos->poner("Font", std::make_unique<TDiccionario>());
            // Fetched again because ownership of the new dictionary has passed to the resources.
            fuentes = como<TDiccionario>(recursos->obtener("Font"));
        }
        // The key must be the name used by Tf in the stamp's stream, or the text would have no
        // font.
        fuentes->poner("FSello", std::make_unique<TRef>(f));
    }
    auto leido = comprobado(*pdf, QStringLiteral("sellado.pdf"));
    EXPECT_EQ(textoPaginas(guardarTemporal(*pdf, QStringLiteral("sellado.pdf"))).count(QStringLiteral("ZVK18-0001")), 2);
}

TEST(DocumentoPDF, UnirCientosDePaginasUnaAUnaNoCopiaLaTablaEnCadaUnion) {
    // As the merge step joins a printout: one page document after another onto the first. The
    // table and the tree's Kids must grow geometrically, not to the exact size at every append.
    auto total = cargar(construir(paginas({"p0"})));
    auto pagina = cargar(construir(paginas({"p"})));
    // Sets keep distinct capacities, so their size tells how often the storage grew. Growing to
    // the exact size would give a new value at every one of the 639 appends, far above the limit
    // of 16.
    std::set<int> tabla, kids;
    TPDF& doc = total->documento();
    for (int i = 1; i < 640; ++i) {
        // The same one-page document is appended every time, as copy number 1. It has no fields or
        // signature marks whose names could clash.
        total->anexar(*pagina, 1, false);
        tabla.insert(doc.tabla().capacidad());
        kids.insert(como<TVector>(doc.paginas()->obtener("Kids"))->elementos().capacidad());
    }
    EXPECT_EQ(doc.listaPaginas().size(), 640u);
    // About log2 of the final sizes (3,200 entries, 640 kids).
    EXPECT_LE(tabla.size(), 16u);
    EXPECT_LE(kids.size(), 16u);
    const QString f = guardarTemporal(*total, QStringLiteral("640.pdf"));
    // The host's own page and 639 appended ones, counted by an independent reader in the saved
    // file.
    EXPECT_EQ(paginasPdfinfo(f), 640);
}
