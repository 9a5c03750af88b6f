// The company-data answer: its reader's null cases, its encodings and its binding.
#include "submission/UUtilXMLDadesEmpreses.h"

#include <QDomDocument>
#include <gtest/gtest.h>

using namespace UXMLDadesEmpreses;

// An answer that cannot be used comes back as a result that tests false, so a caller checks it
// before dereferencing. The cases fail in different ways: no text, plain words, a root left open,
// well-formed XML under another root name, and a declaration with no root after it.
TEST(Empreses, AnAnswerThatIsNoCompanyDocumentGivesNull) {
    const char* const casos[] = {
        "",
        "wserror: no trobat",
        "<empreses><empresa><nif>B1</nif></empresa>",
        "<dades><empresa/></dades>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    };
    for (const char* c : casos) EXPECT_FALSE(LeerEmpreses(QByteArray(c))) << c;
    // Nested far too deep: refused before it is parsed.
    EXPECT_FALSE(
        LeerEmpreses("<empreses>" + QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) + "</empreses>"));
}

// The same accented letter arrives as different bytes: 0xE9 in both single-byte encodings, 0xC3
// 0xA9 in UTF-8, which XML assumes when no declaration is given. 0x80 tells the first two apart,
// since it is the euro sign in windows-1252 but a control character in ISO-8859-1.
TEST(Empreses, TheAnswerIsReadInTheEncodingItsDeclarationNames) {
    const struct {
        QByteArray Respuesta;
        const char* Nom;
    } casos[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><empreses><empresa><nom>Tallers Rib\xe9 "
         "\x80</nom></empresa></empreses>",
         "Tallers Ribé €"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><empreses><empresa><nom>Tallers Rib\xe9</nom></empresa></empreses>",
         "Tallers Ribé"},
        {"<empreses><empresa><nom>Tallers Rib\xc3\xa9</nom></empresa></empreses>", "Tallers Ribé"},
    };
    for (const auto& c : casos) {
        const auto d = LeerEmpreses(c.Respuesta);
        ASSERT_TRUE(d) << c.Respuesta.toStdString();
        EXPECT_EQ(d->Get_Empresa().Get_Nom(), QString::fromUtf8(c.Nom));
    }
}

TEST(Empreses, MissingElementsReadEmptyAndAreThenInTheDocument) {
    const auto d = LeerEmpreses(QByteArrayLiteral(
        "<empreses><empresa><nif>B12345678</nif><animlucre>S</animlucre><dadeseco><exercici><any>2017</any>"
        "<facturacio>1250000.50</facturacio><distribcap><accionista><anom>Joan</anom><apercent>60</apercent></accionista>"
        "<accionista><anom>Maria</anom><apercent>40</apercent></accionista></distribcap></exercici></dadeseco>"
        "</empresa></empreses>"));
    ASSERT_TRUE(d);
    const TXMLEmpresaType e = d->Get_Empresa();
    EXPECT_EQ(e.Get_Nif(), QStringLiteral("B12345678"));
    EXPECT_EQ(e.Get_Animlucre(), QStringLiteral("S"));
    EXPECT_EQ(e.Get_Fax(), QString());
    // The read just above created this child, so a getter changes the document even through a
    // const handle. This check has to follow that read.
    EXPECT_FALSE(e.Elemento().firstChildElement(QStringLiteral("fax")).isNull());
    const TXMLExerciciType ex = e.Get_Dadeseco().Get_Exercici();
    // Values stay text, so "1250000.50" keeps its decimals. The missing plantilla adds nothing
    // after the last bar.
    EXPECT_EQ(ex.Get_Any() + '|' + ex.Get_Facturacio() + '|' + ex.Get_Plantilla(), QStringLiteral("2017|1250000.50|"));
    const TXMLDistribcapType dc = ex.Get_Distribcap();
    ASSERT_EQ(dc.Count(), 2);
    // Index 1 is the second accionista in document order.
    EXPECT_EQ(
        dc.Get_Accionista(1).Get_Anom() + '|' + dc.Get_Accionista(1).Get_Apercent() + '|' + dc.Get_Accionista(0).Get_Afact(),
        QStringLiteral("Maria|40|"));

    const auto sin = LeerEmpreses(
        QByteArrayLiteral("<empreses><empresa><dadeseco><exercici><distribcap/></exercici></dadeseco></empresa></empreses>"));
    ASSERT_TRUE(sin);
    // A distribcap element without accionista children counts 0.
    EXPECT_EQ(sin->Get_Empresa().Get_Dadeseco().Get_Exercici().Get_Distribcap().Count(), 0);
}
