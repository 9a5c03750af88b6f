// Reading stored fields: for every shape a "campo" or a row may have in a file, the binding's fast
// reading gives the same answers as a reading by tag name, and the same document afterwards.
#include "common/FicheroDatos.h"

#include <gtest/gtest.h>

namespace {

// A document whose "campos" holds one item written as given, through the file reader.
QDomDocument Documento(const QString& campos) {
    return CargarDocumento(("<solicitud><datos><campos>" + campos + "</campos></datos></solicitud>").toUtf8());
}

TXMLCamposType Campos(const QDomDocument& d) { return GetSolicitud(d).Get_Datos().Get_Campos(); }

// The text of the first child element of that name, created empty when missing: the reading by tag
// name that every getter of the binding stands for.
QString PorNombre(QDomElement e, const QString& hijo) {
    QDomElement h = e.firstChildElement(hijo);
    if (h.isNull()) h = e.appendChild(e.ownerDocument().createElement(hijo)).toElement();
    return TextoElemento(h);
}

}  // namespace

TEST(LecturaCampos, EveryShapeReadsAsTheBindingReadsIt) {
    const char* const formas[] = {
        "<campo><nombre>fitxempnom</nombre><valor>Empresa &amp; Cia</valor></campo>",
        "<campo><nombre>fsol14</nombre><valor/></campo>",
        "<campo><nombre>a</nombre><valor><![CDATA[x<y]]></valor></campo>",
        "<campo><nombre>a</nombre><valor>un<![CDATA[ dos]]></valor></campo>",  // two text nodes
        "<campo><valor>v</valor><nombre>n</nombre></campo>",                   // valor first
        "<campo><valor>v</valor></campo>",                                     // no nombre
        "<campo><nombre>n</nombre></campo>",                                   // no valor
        "<campo><otro/><nombre>n</nombre><valor>v</valor></campo>",
        "<campo><nombre>n</nombre><otro/><valor>v</valor></campo>",
        "<campo><nombre>n<b/></nombre><valor>v<b/>w</valor></campo>",
        "<campo/>",
    };
    for (const char* forma : formas) {
        QDomDocument rapido = Documento(QString::fromUtf8(forma)), enlace = Documento(QString::fromUtf8(forma));
        const TXMLCampoType r = Campos(rapido).Get_Campo(0);
        const QDomElement e = Campos(enlace).Item(0);
        EXPECT_EQ(r.Get_Nombre(), PorNombre(e, QStringLiteral("nombre"))) << forma;
        EXPECT_EQ(r.Get_Valor(), PorNombre(e, QStringLiteral("valor"))) << forma;
        // What the reading by name adds while it reads, the fast reading adds too.
        EXPECT_EQ(TextoXML(rapido.documentElement()), TextoXML(enlace.documentElement())) << forma;
    }
}

TEST(LecturaCampos, ItemsAndRowsAreWalkedAsTheCollectionsListThem) {
    const QDomDocument d = Documento(
        "<campo><nombre>a</nombre></campo> <otro/><campo><nombre>b</nombre></campo>"
        "<campo><nombre>c</nombre></campo>");
    QStringList vistos;
    Campos(d).Recorrer([&](const TXMLCampoType& c) {
        vistos << c.Get_Nombre();
        return vistos.size() < 2;
    });
    EXPECT_EQ(vistos, QStringList({"a", "b"}));
    int todos = 0;
    Campos(d).Recorrer([&](const TXMLCampoType&) { return ++todos, true; });
    EXPECT_EQ(todos, Campos(d).Count());

    const QDomDocument t = CargarDocumento(
        "<fila><columna>1</columna><columna/><x>no</x><columna>a<![CDATA[b]]></columna><columna>&lt;</columna></fila>");
    QStringList porNombre;
    for (const QDomElement& c : TXMLFilaType(t.documentElement()).Items()) porNombre << TextoElemento(c);
    EXPECT_EQ(TXMLFilaType(t.documentElement()).Columnas(), porNombre);
    EXPECT_EQ(TXMLFilaType(t.documentElement()).Columnas(), QStringList({"1", "", "ab", "<"}));
}
