// Reading stored fields in place: for every shape a "campo" or a row may have in a file, the same
// answers as the binding, and the same document afterwards.
#include "common/FicheroDatos.h"
#include "common/ULecturaCampos.h"

#include <gtest/gtest.h>

namespace {

// A document whose "campos" holds one item written as given, through the file reader.
QDomDocument Documento(const QString& campos) {
    return CargarDocumento(("<solicitud><datos><campos>" + campos + "</campos></datos></solicitud>").toUtf8());
}

QDomElement Campos(const QDomDocument& d) { return GetSolicitud(d).Get_Datos().Get_Campos().Elemento(); }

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
        const QDomElement r = Campos(rapido).firstChildElement(), e = Campos(enlace).firstChildElement();
        EXPECT_EQ(lectura_campos::Nombre(r), TXMLCampoType(e).Get_Nombre()) << forma;
        EXPECT_EQ(lectura_campos::Valor(r), TXMLCampoType(e).Get_Valor()) << forma;
        // What the binding adds while it reads, the in-place reading adds too.
        EXPECT_EQ(TextoXML(rapido.documentElement()), TextoXML(enlace.documentElement())) << forma;
    }
}

TEST(LecturaCampos, ItemsAndRowsAreWalkedAsTheCollectionsListThem) {
    const QDomDocument d = Documento("<campo><nombre>a</nombre></campo> <otro/><campo><nombre>b</nombre></campo>"
                                     "<campo><nombre>c</nombre></campo>");
    QStringList vistos;
    lectura_campos::Recorrer(Campos(d), QLatin1String("campo"), [&](const QDomElement& c) {
        vistos << lectura_campos::Nombre(c);
        return vistos.size() < 2;
    });
    EXPECT_EQ(vistos, QStringList({"a", "b"}));
    int todos = 0;
    lectura_campos::Recorrer(Campos(d), QLatin1String("campo"), [&](const QDomElement&) { return ++todos, true; });
    EXPECT_EQ(todos, GetSolicitud(d).Get_Datos().Get_Campos().Count());

    const QDomDocument t = CargarDocumento(
        "<fila><columna>1</columna><columna/><x>no</x><columna>a<![CDATA[b]]></columna><columna>&lt;</columna></fila>");
    EXPECT_EQ(lectura_campos::Columnas(t.documentElement()), TXMLFilaType(t.documentElement()).Columnas());
    EXPECT_EQ(lectura_campos::Columnas(t.documentElement()), QStringList({"1", "", "ab", "<"}));
}
