// The element binding under the program's XML documents: one behaviour for empty texts and bad
// indexes, and indexed access that stays right while the collection changes.
#include "common/FicheroDatos.h"
#include "common/Uxmlini.h"
#include "common/checkxml.h"

#include <QRandomGenerator>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {
QString texto(const QDomElement& e) {
    QString s;
    QTextStream t(&s);
    e.save(t, -1);
    return s;
}
}  // namespace

TEST(NodoXML, EmptyTextsAndBadIndexesBehaveAlikeInEveryDocument) {
    // The data document: a row of cells.
    QDomDocument d = DocumentoVacio();
    TXMLFilaType fila = GetSolicitud(d).Get_Datos().Get_Tablas().Add().Get_Filas().Add();
    fila.Add(QStringLiteral("x"));
    // The check request: parameters of an address.
    QDomDocument v = checkxml::NuevoDocumentoVigrel();
    checkxml::TXMLParametrosType params = checkxml::GetVigrel(v).Get_Urls().Add().Get_Parametros();
    params.Add().Set_Nombre(QStringLiteral("x"));
    // The configuration.
    QDomDocument c = CargarDocumentoIni("<ini><proxy><pwd>p</pwd></proxy></ini>");
    TXMLProxyType proxy = GetIni(c).Get_Proxy();

    // An empty text leaves an element without content, written in its short form.
    GetSolicitud(d).Get_Cabecera().Set_Estado(QStringLiteral("Presentada"));
    GetSolicitud(d).Get_Cabecera().Set_Estado(QString());
    EXPECT_EQ(texto(GetSolicitud(d).Get_Cabecera().Elemento()), QStringLiteral("<cabecera><estado/></cabecera>"));
    params.Get_Item(0).Set_Nombre(QString());
    EXPECT_EQ(texto(params.Get_Item(0).Elemento()), QStringLiteral("<parametro><nombre/></parametro>"));
    proxy.Set_Pwd(QString());
    EXPECT_EQ(texto(proxy.Elemento()), QStringLiteral("<proxy><pwd/></proxy>"));
    EXPECT_EQ(proxy.Get_Pwd(), QString());

    // An index outside a collection is an error, for reading, deleting and a negative insert.
    EXPECT_THROW(fila.Get_Columna(1), std::out_of_range);
    EXPECT_THROW(fila.Get_Columna(-1), std::out_of_range);
    EXPECT_THROW(fila.Delete(1), std::out_of_range);
    EXPECT_THROW(fila.Insert(-1, QStringLiteral("y")), std::out_of_range);
    EXPECT_THROW(params.Get_Item(1), std::out_of_range);
    EXPECT_THROW(params.Delete(5), std::out_of_range);
    EXPECT_THROW(GetSolicitud(d).Get_Datos().Get_Anexos().Get_Anexo(0), std::out_of_range);
    // Inserting past the end appends.
    fila.Insert(7, QStringLiteral("z"));
    EXPECT_EQ(fila.Columnas(), (QStringList{"x", "z"}));
}

// A handle remembers where its last look-up landed; whatever changes the collection through any
// handle, every look-up answers what a walk from the first item answers.
TEST(NodoXML, IndexedAccessFollowsEveryChange) {
    QDomDocument d = DocumentoVacio();
    const TXMLCamposType a = GetSolicitud(d).Get_Datos().Get_Campos();
    const TXMLCamposType b = GetSolicitud(d).Get_Datos().Get_Campos();
    QStringList modelo;
    auto nuevo = [n = 0]() mutable { return QString::number(n++); };
    QRandomGenerator rng(14);
    for (int paso = 0; paso < 3000; ++paso) {
        const TXMLCamposType& h = rng.bounded(2) ? a : b;
        const int n = int(modelo.size());
        switch (rng.bounded(6)) {
        case 0: {
            const QString v = nuevo();
            h.Add().Set_Nombre(v);
            modelo.append(v);
            break;
        }
        case 1: {
            const int i = rng.bounded(n + 1);
            const QString v = nuevo();
            h.Insert(i).Set_Nombre(v);
            modelo.insert(i, v);
            break;
        }
        case 2:
            if (n > 0) {
                const int i = rng.bounded(n);
                h.Delete(i);
                modelo.removeAt(i);
            }
            break;
        case 3:
            if (n > 0) {
                const int i = rng.bounded(n);
                h.Remove(h.Get_Campo(i));
                modelo.removeAt(i);
            }
            break;
        default:
            // Reads, mostly onwards from the last one, sometimes back.
            ASSERT_EQ(h.Count(), n) << paso;
            for (int k = 0; k < 3 && n > 0; ++k) {
                const int i = rng.bounded(n);
                ASSERT_EQ(h.Get_Campo(i).Get_Nombre(), modelo[i]) << paso;
                // A read that creates a missing child ("valor") moves no item.
                h.Get_Campo(i).Get_Valor();
            }
        }
        if (modelo.size() > 40 && rng.bounded(50) == 0) {
            h.Clear();
            modelo.clear();
        }
    }
    ASSERT_EQ(a.Count(), modelo.size());
    for (int i = 0; i < modelo.size(); ++i) EXPECT_EQ(a.Get_Campo(i).Get_Nombre(), modelo[i]);
}

// The quick look-up of a child by name finds what the element-by-element search finds: among
// children of every kind (a processing instruction, text, comment or CDATA sharing the name,
// namespaced and repeated elements), for an empty name, and while children come, go and change name.
TEST(NodoXML, FirstChildByNameFindsWhatTheElementSearchFinds) {
    QDomDocument d;
    ASSERT_TRUE(
        d.setContent(QByteArrayLiteral("<r xmlns:p=\"u\">texto<?a x?><!--a--><a>1</a><b/><a>2</a>"
                                       "<![CDATA[a]]><p:a>3</p:a><c><a>4</a></c><b>5</b></r>")));
    QDomElement r = d.documentElement();
    const QStringList nombres{"a", "b", "c", "p:a", "x", "#text", "#comment", "#cdata-section", "", "A", "r"};
    const auto comprobar = [&](const char* paso) {
        for (const QString& n : nombres) {
            const QDomElement esperado = r.firstChildElement(n);
            const QDomElement h = PrimerHijo(r, n);
            EXPECT_EQ(h.isNull(), esperado.isNull()) << paso << " " << n.toStdString();
            EXPECT_TRUE(h == esperado) << paso << " " << n.toStdString();
        }
    };
    comprobar("parsed");
    // A processing instruction of the name before every element of it.
    r.insertBefore(d.createProcessingInstruction(QStringLiteral("b"), QStringLiteral("y")), r.firstChild());
    comprobar("instruction first");
    r.removeChild(r.firstChildElement(QStringLiteral("a")));
    comprobar("first a removed");
    r.firstChildElement(QStringLiteral("b")).setTagName(QStringLiteral("x"));
    comprobar("first b renamed");
    r.insertBefore(d.createElement(QStringLiteral("c")), r.firstChild());
    comprobar("c inserted first");
    while (!r.firstChildElement(QStringLiteral("a")).isNull()) r.removeChild(r.firstChildElement(QStringLiteral("a")));
    comprobar("every a removed");
    r.appendChild(d.createElement(QStringLiteral("a")));
    comprobar("a appended");
    EXPECT_TRUE(PrimerHijo(QDomElement(), QStringLiteral("a")).isNull());
}
