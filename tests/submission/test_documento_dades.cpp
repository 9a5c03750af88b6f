// The submission document's binding: creation on first touch, the "-" filler and the exact text.
#include "submission/UXML2012.h"

#include <QDomDocument>
#include <gtest/gtest.h>

using namespace UXML2012;

namespace {

QByteArray Final(const QDomDocument& d) {
    RellenarNodosVacios(d.documentElement());
    return TextoDades(d);
}

const QByteArray kDeclaracion = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

}  // namespace

TEST(DocumentoDades, ANewDocumentIsTheDeclarationAndAnEmptyRoot) {
    const QDomDocument d = NuevoDocumentoDades();
    EXPECT_EQ(TextoDades(d), kDeclaracion + "<dades/>\r\n");
    EXPECT_EQ(GetDades(d).Count(), 0);
    QDomDocument otro;
    otro.setContent(QByteArrayLiteral("<empreses/>"));
    EXPECT_THROW(GetDades(otro), std::runtime_error);
}

TEST(DocumentoDades, ChildrenStandInFirstTouchOrderAndEmptyLeavesBecomeADash) {
    const QDomDocument d = NuevoDocumentoDades();
    const TXMLProjecteType p = GetDades(d).Add();
    p.Set_Titolproj(QStringLiteral("Peces & <compòsits>"));
    p.Set_Codipls(QString());         // set empty: "-"
    (void)p.Get_Datasol();            // only read: created, then "-"
    p.Set_Nemp(QStringLiteral(" "));  // a blank stays
    p.Set_Iniciproj(QStringLiteral("0"));
    p.Set_Titolproj(QStringLiteral("Títol"));  // set twice: first place, last value
    (void)p.Get_Docs();                        // a collection without items: empty element
    p.Get_Activitats().Add();                  // an item without leaves: empty element
    const TXMLEmpresaType e = p.Get_Empreses().Add();
    e.Set_Pressupost(QString());  // the leaf `pressupost` of a company is filled...
    const TXMLFaseType f = e.Get_Fases().Add();
    f.Get_Pressupost().Add().Set_Categoria(QStringLiteral("Recerca"));  // ...the collection of a phase is not
    const TXMLAnysType a = e.Get_Indicadors().Get_Anys().Add();
    a.Set_RIS3_05_1(QStringLiteral("7"));
    e.Get_Indicadors().Set_Obsfeder(QStringLiteral("a\r\nb\r\n"));

    EXPECT_EQ(Final(d), kDeclaracion +
                            "<dades><projecte><titolproj>Títol</titolproj><codipls>-</codipls><datasol>-</datasol>"
                            "<nemp> </nemp><iniciproj>0</iniciproj><docs/><activitats><activitat/></activitats>"
                            "<empreses><empresa><pressupost>-</pressupost><fases><fase><pressupost><catcon>"
                            "<categoria>Recerca</categoria></catcon></pressupost></fase></fases><indicadors><anys>"
                            "<RIS3-05_1>7</RIS3-05_1></anys><obsfeder>a\r\nb\r\n</obsfeder></indicadors></empresa>"
                            "</empreses></projecte></dades>\r\n");
}

TEST(DocumentoDades, CollectionsKeepTheirItemsInOrderAndCountThem) {
    const QDomDocument d = NuevoDocumentoDades();
    const TXMLDocsType docs = GetDades(d).Add().Get_Docs();
    docs.Add().Set_Tipdoc(QStringLiteral("B"));
    docs.Insert(0).Set_Tipdoc(QStringLiteral("A"));
    docs.Add().Set_Tipdoc(QStringLiteral("C"));
    ASSERT_EQ(docs.Count(), 3);
    EXPECT_EQ(docs.Get_Doc(0).Get_Tipdoc(), QStringLiteral("A"));
    EXPECT_EQ(docs.Get_Doc(2).Get_Tipdoc(), QStringLiteral("C"));
    EXPECT_THROW(docs.Get_Doc(3), std::out_of_range);
}

TEST(DocumentoDades, ALeafHoldingAnElementCannotBeReadOrWritten) {
    QDomDocument d;
    d.setContent(QByteArrayLiteral("<dades><projecte><codipls><x/></codipls></projecte></dades>"));
    const TXMLProjecteType p = GetDades(d).Get_Projecte(0);
    EXPECT_THROW(p.Get_Codipls(), std::runtime_error);
    EXPECT_THROW(p.Set_Codipls(QStringLiteral("Z")), std::runtime_error);
}

TEST(DocumentoDades, TheFillerLeavesElementsWithElementChildrenAlone) {
    QDomDocument d;
    d.setContent(QByteArrayLiteral("<dades><a></a><b><c/></b><d>x</d></dades>"));
    // <a></a> has no child at all, as an element nobody read: it is not filled.
    EXPECT_EQ(Final(d), kDeclaracion + "<dades><a/><b><c/></b><d>x</d></dades>\r\n");
}

// The text written with the filler in one walk is the text of the filled document, whatever the
// leaves hold: empty text or CDATA alone or beside other nodes, the root's own, nested ones.
TEST(DocumentoDades, TheFillerWrittenInOneWalkGivesTheFilledDocumentsText) {
    const auto vacio = [](QDomDocument& d, QDomElement e, bool cdata) {
        e.appendChild(cdata ? QDomNode(d.createCDATASection(QString())) : QDomNode(d.createTextNode(QString())));
    };
    const char* const kTextos[] = {
        "<dades/>",
        "<dades><a/><b>x</b><c><![CDATA[y]]></c><d><e/></d></dades>",
        "<dades><p><q><r/></q><s>1 &amp; 2</s></p></dades>",
    };
    for (const char* t : kTextos)
        for (int caso = 0; caso < 6; ++caso) {
            QDomDocument d;
            ASSERT_TRUE(d.setContent(QByteArray(t)));
            QDomElement raiz = d.documentElement();
            QDomElement hoja = d.createElement(QStringLiteral("hoja"));
            raiz.appendChild(hoja);
            switch (caso) {
            case 0: vacio(d, hoja, false); break;  // an empty text alone
            case 1: vacio(d, hoja, true); break;   // an empty CDATA alone
            case 2:
                vacio(d, hoja, false);
                vacio(d, hoja, false);
                break;  // two empty texts
            case 3:
                vacio(d, hoja, false);
                hoja.appendChild(d.createElement(QStringLiteral("x")));  // beside an element
                break;
            case 4: {
                QDomElement dentro = d.createElement(QStringLiteral("dentro"));
                hoja.appendChild(dentro);
                vacio(d, dentro, false);  // nested deeper
                break;
            }
            default:
                raiz.removeChild(hoja);
                while (raiz.hasChildNodes()) raiz.removeChild(raiz.firstChild());
                vacio(d, raiz, false);  // the root's own
            }
            const QByteArray enUnaPasada = TextoDadesRellenado(d);
            EXPECT_EQ(enUnaPasada, Final(d)) << t << " " << caso;
        }
}
