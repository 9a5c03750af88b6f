// Form fields: their kinds, values, backgrounds and names, through the facade and the catalogue.
#include "FicherosPrueba.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace pruebas_pdf;

namespace {

// Two pages and a form of a field of every kind. The radio group has two widgets: one keeps its
// appearance characteristics inside, the other as an object of its own (38).
QByteArray formulario() {
    // Two texts take page objects 10 and 20 with their content and font after them, so the fields
    // can start at 30; a third page would collide with them.
    Objetos o = paginas({"uno", "dos"});
    // Only top-level fields are listed. Objects 36, 37 and 44 are widgets reached through the Kids
    // of 32 and 33, so the catalogue holds nine fields.
    conFormulario(o, {30, 31, 32, 33, 34, 35, 41, 42, 43});
    const QByteArray widget = " /Type /Annot /Subtype /Widget /P 10 0 R /Rect [50 50 200 70]";
    // Flag 4096 is 2^12, bit 13 counted from one: a multiline text field. The appearance is there
    // so that a test can see it dropped when the value changes.
    o[30] = "<< /FT /Tx /T (nom) /Ff 4096 /V (antic) /AP << /N 40 0 R >>" + widget + " >>";
    o[31] = "<< /FT /Btn /T (si) /V /Off" + widget + " >>";
    // Flag 32768 is bit 16, a radio group. Option A stands at positions 0 and 2 on purpose, to
    // show which of two equal options wins.
    o[32] = "<< /FT /Btn /Ff 32768 /T (grup) /Opt [(A) (B) (A)] /Kids [36 0 R 37 0 R] >>";
    o[33] = "<< /FT /Ch /Ff 2228224 /T (combo) /I [1] /TI 0 /Opt [(u) (dos)] /Kids [44 0 R] >>";
    o[34] = "<< /FT /Ch /T (llista)" + widget + " >>";
    // Same push-button flag, 65536, as object 43; only the icon in MK makes the two classes
    // differ.
    o[35] = "<< /FT /Btn /Ff 65536 /T (icona) /MK << /I 39 0 R >>" + widget + " >>";
    o[36] = "<< /Parent 32 0 R /MK << /BC [0 0 1] >> /AP << /N << /0 40 0 R >> >>" + widget + " >>";
    o[37] = "<< /Parent 32 0 R /MK 38 0 R" + widget + " >>";
    o[38] = "<< /BC [1 0 0] /CA (x) >>";
    o[39] = "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 0 >>\nstream\n\nendstream";
    o[40] = "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 0 >>\nstream\n\nendstream";
    o[41] = "<< /FT /Sig /T (signa)" + widget + " >>";
    o[42] = "<< /FT /Xx /T (rar)" + widget + " >>";
    o[43] = "<< /FT /Btn /Ff 65536 /T (boto)" + widget + " >>";
    o[44] = "<< /Parent 33 0 R /AP << /N 40 0 R >>" + widget + " >>";
    return construir(o);
}

TInfoCampoPDF& campo(TLibPDF& pdf, const char* nombre) {
    TInfoCampoPDF* c = pdf.documento().campos().buscar(nombre);
    // Throwing makes a misspelt name fail the test with a message instead of dereferencing null.
    // The reference returned belongs to the document, so pdf must outlive it.
    if (!c) throw std::runtime_error(std::string("sin campo ") + nombre);
    return *c;
}

QByteArray valor(TLibPDF& pdf, const char* nombre, const char* clave = "V") {
    TObjetoPDF* v = campo(pdf, nombre).diccionario()->obtener(clave);
    // Written objects end in a line feed, so "(nada)" without one cannot be mistaken for a stored
    // value.
    return v ? escrito(*v) : QByteArray("(nada)");
}

}  // namespace

TEST(CamposPDF, ClaseDeCadaCampo) {
    auto pdf = cargar(formulario());
    const std::pair<const char*, const char*> casos[] = {
        {"nom", "Memo"},    {"si", "Check"},     {"grup", "Radio"},
        {"combo", "Combo"}, {"llista", "Lista"}, {"icona", "BotonSoloIcono"},
        {"boto", "Boton"},  {"signa", "Firma"},  {"rar", ""},
    };
    for (const auto& [nombre, clase] : casos) EXPECT_EQ(campo(*pdf, nombre).clase(), QByteArray(clase)) << nombre;
    EXPECT_EQ(campo(*pdf, "grup").hijos().size(), 2u);
    EXPECT_EQ(pdf->documento().campos().cantidad(), 9);
    // A text field without flags is a single line.
    Objetos o = paginas({"x"});
    conFormulario(o, {30});
    o[30] = "<< /FT /Tx /T (t) >>";
    // The document is a temporary that lives until the end of this full expression, just long
    // enough for clase() to be read from its field.
    EXPECT_EQ(campo(*cargar(construir(o)), "t").clase(), "Texto");
}

TEST(CamposPDF, Valores) {
    auto pdf = cargar(formulario());
    pdf->valorCampo(QStringLiteral("nom"), QStringLiteral("línia 1\r\nlínia (2)"));
    // CR LF becomes the single escape \r, the accented letter one byte (ED), and the parentheses
    // get a backslash even though they are balanced.
    EXPECT_EQ(valor(*pdf, "nom"), "(l\xEDnia 1\\rl\xEDnia \\(2\\))\n");
    EXPECT_FALSE(campo(*pdf, "nom").diccionario()->existe("AP"));  // a field without kids is its own widget

    pdf->valorCampo(QStringLiteral("si"), QStringLiteral("Sí"));
    // The value of a check box is a name, not a string, so the byte ED is written as #ED.
    EXPECT_EQ(valor(*pdf, "si"), "/S#ED\n");
    pdf->valorCampo(QStringLiteral("si"), QString());
    EXPECT_EQ(valor(*pdf, "si"), "/Off\n");

    pdf->valorCampo(QStringLiteral("grup"), QStringLiteral("A"));
    EXPECT_EQ(valor(*pdf, "grup"), "/2\n");                     // the last equal option
    EXPECT_TRUE(campo(*pdf, "grup").hijos()[0]->existe("AP"));  // buttons keep their appearances
    pdf->valorCampo(QStringLiteral("grup"), QStringLiteral("C"));
    // C is not among the options A, B, A, so the group is switched off rather than given an
    // unknown state.
    EXPECT_EQ(valor(*pdf, "grup"), "/Off\n");

    pdf->valorCampo(QStringLiteral("combo"), QStringLiteral("dos"));
    EXPECT_EQ(valor(*pdf, "combo"), "(dos)\n");
    EXPECT_EQ(valor(*pdf, "combo", "DV"), "(dos)\n");
    TInfoCampoPDF& combo = campo(*pdf, "combo");
    EXPECT_FALSE(combo.diccionario()->existe("I"));
    EXPECT_FALSE(combo.diccionario()->existe("TI"));
    EXPECT_FALSE(combo.hijos()[0]->existe("AP"));
    // 2228224 - 2097152 = 131072. The reference was taken after the value was set, and reads the
    // flags as they are left in the dictionary.
    EXPECT_EQ(combo.leerFlags(), 131072u);  // combo kept, multiple selection cleared

    pdf->valorCampo(QStringLiteral("llista"), QStringLiteral("x"));
    // This list had no Ff at all; setting a value clears the multiple-selection bit and writes the
    // result, here 0.
    EXPECT_EQ(valor(*pdf, "llista", "Ff"), "0\n");

    pdf->valorCampo(QStringLiteral("boto"), QStringLiteral("x"));
    // Push buttons and signature fields hold no value that can be set this way: the call is
    // ignored without an error, and V is not created.
    EXPECT_EQ(valor(*pdf, "boto"), "(nada)");
    pdf->valorCampo(QStringLiteral("signa"), QStringLiteral("x"));
    EXPECT_EQ(valor(*pdf, "signa"), "(nada)");
    const QByteArray antes = escrito(*pdf);
    pdf->valorCampo(QStringLiteral("no existeix"), QStringLiteral("x"));
    EXPECT_EQ(escrito(*pdf), antes);
}

TEST(CamposPDF, OpcionSoloComoCadena) {
    Objetos o = paginas({"x"});
    conFormulario(o, {30});
    // Opt is one string instead of an array, so it counts as a single option with index 0. The
    // expected values are therefore /0 on a match and /Off otherwise.
    o[30] = "<< /FT /Btn /T (c) /Opt (S\xED) >>";
    auto pdf = cargar(construir(o));
    pdf->valorCampo(QStringLiteral("c"), QStringLiteral("Sí"));  // compared in the encoding of the file
    EXPECT_EQ(valor(*pdf, "c"), "/0\n");
    pdf->valorCampo(QStringLiteral("c"), QStringLiteral("No"));
    EXPECT_EQ(valor(*pdf, "c"), "/Off\n");
}

TEST(CamposPDF, FondoEnCadaWidget) {
    auto pdf = cargar(formulario());
    pdf->fondoColor(QStringLiteral("grup"), 1.0, 0.0, 0.5);
    TInfoCampoPDF& grup = campo(*pdf, "grup");
    // The background is added after the border already there, since the dictionary is written in
    // the order its keys were put.
    EXPECT_EQ(escrito(*grup.hijos()[0]->obtener("MK")), "<<\n/BC\n[\n0\n0\n1\n]\n/BG\n[\n1\n0\n0.5\n]\n>>\n");
    // The widget whose characteristics are an object of their own keeps its caption and border.
    const auto* mk = como<TRef>(grup.hijos()[1]->obtener("MK"));
    ASSERT_TRUE(mk);
    EXPECT_EQ(escrito(*mk->objeto()), "<<\n/BC\n[\n1\n0\n0\n]\n/CA\n(x)\n/BG\n[\n1\n0\n0.5\n]\n>>\n");
    // With widgets present the colour goes to each of them and not to the parent field.
    EXPECT_FALSE(grup.diccionario()->existe("MK"));
    // Without widgets and without MK, the field dictionary gets one holding only the background.
    pdf->fondoColor(QStringLiteral("llista"), 0.25, 0.5, 0.75);
    EXPECT_EQ(valor(*pdf, "llista", "MK"), "<<\n/BG\n[\n0.25\n0.5\n0.75\n]\n>>\n");
}

TEST(CamposPDF, ColorFueraDeRangoNoCambiaNada) {
    auto pdf = cargar(formulario());
    const QByteArray antes = escrito(*pdf);
    // NaN is listed because every ordered comparison with it is false: a test written as "below 0
    // or above 1" would let it through. Each of the three components is wrong in at least one row.
    const double malos[][3] = {{1.01, 0, 0}, {0, -0.1, 0}, {0, 0, std::nan("")}, {0, 0, 2}};
    for (const auto& c : malos) {
        try {
            // The field does not exist, so the exception also shows that the range is checked
            // whether or not there is a field to colour.
            pdf->fondoColor(QStringLiteral("no existeix"), c[0], c[1], c[2]);
            ADD_FAILURE() << c[0] << ' ' << c[1] << ' ' << c[2];
        } catch (const EPDF& e) {
            EXPECT_STREQ(e.what(), "fondoColor: Debe indicar una componente de color entre 0.0 y 1.0");
        }
    }
    // The limits 0 and 1 themselves are valid, and an unknown name is then ignored.
    pdf->fondoColor(QStringLiteral("no existeix"), 0, 1, 0);
    EXPECT_EQ(escrito(*pdf), antes);
}

TEST(CamposPDF, RenombrarConSufijoEnLaCodificacionDelNombre) {
    Objetos o = paginas({"x"});
    conFormulario(o, {30, 31, 32, 33});
    o[30] = "<< /FT /Tx /T (nom) >>";
    o[31] = "<< /FT /Tx /T <FEFF006E00F3006D> >>";            // UTF-16, hexadecimal
    o[32] = "<< /FT /Tx /T (\\376\\377\\000n\\000\\363) >>";  // UTF-16, literal
    o[33] = "<< /FT /Tx /T <6E6F6D> >>";                      // PDFDocEncoding, hexadecimal
    auto pdf = cargar(construir(o));
    TCamposPDF otros;
    TCamposPDF& campos = pdf->documento().campos();
    // The fields move: the source ends empty and the target owns all four, each renamed with the
    // suffix in the encoding and notation of its own T string.
    otros.fusionar(campos, "_1");
    EXPECT_EQ(campos.cantidad(), 0);
    ASSERT_EQ(otros.cantidad(), 4);
    // In UTF-16 the suffix _1 is 005F 0031. The literal form writes each zero byte as \000, always
    // three digits, so that the digit 1 after it is not read as part of the escape.
    const char* escritos[] = {"(nom_1)\n", "<FEFF006E00F3006D005F0031>\n", "(\\376\\377\\000n\\000\\363\\000_\\0001)\n",
                              "<6E6F6D5F31>\n"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(escrito(*otros.campo(i)->diccionario()->obtener("T")), escritos[i]);
    EXPECT_EQ(otros.campo(0)->nombre(), "nom_1");
    // The lookup by name has to follow the renaming, or the merged fields could not be found.
    EXPECT_EQ(otros.buscar("nom_1"), otros.campo(0));
    // The length 10 is given because the name contains zero bytes. The literal is split before the
    // 1, which would otherwise join the preceding \0 as an octal escape.
    EXPECT_EQ(otros.campo(2)->nombre(), QByteArray("\xFE\xFF\0n\0\xF3\0_\0"
                                                   "1",
                                                   10));
}

TEST(CamposPDF, CatalogoMalFormado) {
    struct Caso {
        QByteArray campos;
        QByteArray obj30;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"[5]", "null", "El campo no es una referencia."},
        {"[30 0 R]", "[1]", "Error en referencia: 7 0No es una referencia a diccionario de campo."},
        {"[30 0 R]", "<< /FT /Tx >>", "El campo no tiene nombre \"T\""},
        {"[30 0 R]", "<< /T (a) /FT (Tx) >>", "El campo no tiene tipo \"FT\""},
        {"[30 0 R]", "<< /T (a) /FT /Tx /Kids [5] >>", "El hijo del campo no es una referencia."},
        {"[30 0 R]", "<< /T (a) /FT /Tx /Kids [30 0 R 2 0 R 1 0 R] >>", "(sin error)"},
        {"[30 0 R]", "<< /T (a) /FT /Tx /Kids [31 0 R] >> ", "El hijo del campo no es una referencia a diccionario."},
    };
    for (const Caso& c : casos) {
        Objetos o = paginas({"x"});
        // The catalog and form are written by hand because conFormulario takes field numbers and
        // could not produce an entry such as [5].
        o[1] = "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>";
        o[3] = "<< /Fields " + c.campos + " >>";
        o[30] = c.obj30;
        o[31] = "(no)";
        const QString m = mensaje([&] { cargar(construir(o)); });
        EXPECT_EQ(m.toStdString(), c.mensaje);
    }
}
