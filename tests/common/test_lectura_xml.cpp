// The quick reading of a data file's text against the general one: where the quick one reads a
// text, the tree is the same node for node; where it gives up, the general one reads or refuses.
#include "common/FicheroDatos.h"

#include <QDomDocument>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Every node of a tree: its kind, its name and, for character data, its text in code units.
void describir(const QDomNode& n, QString& out) {
    for (QDomNode h = n.firstChild(); !h.isNull(); h = h.nextSibling()) {
        if (h.isElement()) {
            out += QLatin1Char('<') + h.nodeName() + QLatin1Char('>');
            describir(h, out);
            out += QLatin1String("</>");
        } else if (h.isText() || h.isCDATASection()) {
            out += (h.isCDATASection() ? QLatin1String("[C") : QLatin1String("[T"));
            for (QChar c : h.toCharacterData().data()) out += QString::number(c.unicode(), 16) + QLatin1Char(' ');
            out += QLatin1Char(']');
        } else {
            out += QStringLiteral("{%1 %2}").arg(int(h.nodeType())).arg(h.nodeName());
        }
    }
}

QString arbol(const QDomDocument& d) {
    QString s;
    describir(d, s);
    return s;
}

QString error(const QByteArray& texto) {
    try {
        CargarDocumentoGeneral(texto);
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

struct TCasoLectura {
    const char* caso;
    QByteArray texto;
    bool rapida;  // read by the quick road
};

}  // namespace

TEST(LecturaXML, TheQuickReadingBuildsTheTreeTheGeneralOneBuilds) {
    const TCasoLectura casos[] = {
        {"as the program writes it",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<solicitud><cabecera><hash>AB</hash><estado/></cabecera>"
         "<datos><campos><campo><nombre>n</nombre><valor>Sol\xC2\xB7licitud \xE2\x82\xAC \xF0\x9F\x98\x80</valor>"
         "</campo></campos></datos></solicitud>",
         true},
        {"no declaration, other declarations of UTF-8", "<a><b>x</b></a>", true},
        {"declaration in single quotes, lower case, standalone",
         "<?xml version='1.0' encoding='utf-8' standalone='yes'?><a>x</a>", true},
        {"declaration without encoding", "<?xml version=\"1.0\"?>\n<a/>", true},
        {"indented, blank text between elements dropped, blank values kept", "<a>\n  <b>  </b>\n\t<c>\r\n</c>\n  <d/>\n</a>\n",
         true},
        {"text beside elements kept whole, blanks beside them dropped", "<a> x <b/> \n <c>y</c>z </a>", true},
        {"blank text of Unicode spaces between elements dropped, alone kept", "<a>\xC2\xA0<b>\xE3\x80\x80</b>\xE2\x80\xA8</a>",
         true},
        {"predefined entities and character references",
         "<a>&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x10FFFF;&#xD;&#9;&#0065;</a>", true},
        {"a reference of a blank between elements is layout too", "<a>&#32;<b/>&#x20;&#xA;</a>", true},
        {"line ends as line feeds, a referenced return kept", "<a>1\r\n2\r3\n4&#xD;\r</a>", true},
        {"CDATA joins the text around it", "<a>x<![CDATA[<&>]]]]>y\r\nz<![CDATA[]]></a>", true},
        {"empty CDATA alone", "<a><b><![CDATA[]]></b></a>", true},
        {"blank CDATA between elements", "<a><![CDATA[ ]]><b/></a>", true},
        {"spaces inside tags", "<a ><b\n/><c\t></c >x</a\r\n>", true},
        {"names with digits, dots, dashes and underscores", "<_a.b-c1><d_2/></_a.b-c1>", true},
        {"empty element with both tags", "<a><b></b></a>", true},
        {"close bracket alone and doubled", "<a>]] ] >]</a>", true},
        {"blank before and after the root", "\n\r\n <a/> \n\t", true},

        {"a comment joins the text around it", "<a>x<!-- c -->y</a>", false},
        {"processing instruction", "<a>x<?p d?>y</a>", false},
        {"attributes left out of the tree", "<a k=\"v\"><b j='w'/></a>", false},
        {"a namespace", "<p:a xmlns:p=\"urn:x\"><p:b/></p:a>", false},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE0</a>", false},
        {"a byte-order mark", "\xEF\xBB\xBF<a>x</a>", false},
        {"a DTD with an entity", "<!DOCTYPE a [<!ENTITY e \"v\">]><a>&e;</a>", false},
        {"a name beyond ASCII", "<\xC3\xA0>x</\xC3\xA0>", false},
        {"a non-character beyond the basic plane", "<a>\xF0\x9F\xBF\xBE</a>", true},
        {"a non-character of the basic plane", "<a>\xEF\xB7\x90</a>", true},
    };
    for (const TCasoLectura& c : casos) {
        SCOPED_TRACE(c.caso);
        const QDomDocument general = CargarDocumentoGeneral(c.texto);
        QDomDocument rapida;
        EXPECT_EQ(CargarDocumentoRapido(c.texto, rapida), c.rapida);
        if (c.rapida) {
            EXPECT_EQ(arbol(rapida), arbol(general));
        }
        EXPECT_EQ(arbol(CargarDocumento(c.texto)), arbol(general));
    }
}

TEST(LecturaXML, WhatTheQuickReadingCannotTakeIsTheGeneralOnesToRefuse) {
    const TCasoLectura casos[] = {
        {"unclosed", "<a><b>x</b>", false},
        {"tags crossed", "<a><b></a></b>", false},
        {"a second root", "<a/><b/>", false},
        {"text after the root", "<a/>x", false},
        {"text before the root", "x<a/>", false},
        {"empty", "", false},
        {"only a declaration", "<?xml version=\"1.0\"?>", false},
        {"an unknown entity", "<a>&nbsp;</a>", false},
        {"an entity left open", "<a>&amp</a>", false},
        {"a bare ampersand", "<a>a & b</a>", false},
        {"a reference to no character", "<a>&#0;</a>", false},
        {"a reference to a control character", "<a>&#x1;</a>", false},
        {"a reference to a half of a pair", "<a>&#xD800;</a>", false},
        {"a reference beyond Unicode", "<a>&#x110000;</a>", false},
        {"a control character", "<a>\x01</a>", false},
        {"a non-character", "<a>\xEF\xBF\xBE</a>", false},
        {"broken UTF-8", "<a>\xC3(</a>", false},
        {"a CDATA end in text", "<a>x]]>y</a>", false},
        {"a CDATA left open", "<a><![CDATA[x</a>", false},
        {"a name starting with a digit", "<1a/>", false},
        {"version 1.1", "<?xml version=\"1.1\"?><a/>", false},
        {"a declaration not first", " <?xml version=\"1.0\"?><a/>", false},
    };
    for (const TCasoLectura& c : casos) {
        SCOPED_TRACE(c.caso);
        QDomDocument rapida;
        EXPECT_FALSE(CargarDocumentoRapido(c.texto, rapida));
        const QString motivo = error(c.texto);
        EXPECT_FALSE(motivo.isEmpty());
        try {
            CargarDocumento(c.texto);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), motivo);
        }
    }
}

TEST(LecturaXML, NestingBeyondTheLimitIsRefusedByTheGeneralReading) {
    auto anidado = [](int niveles) {
        QByteArray t = "<solicitud>";
        for (int i = 1; i < niveles; ++i) t += "<a>";
        for (int i = 1; i < niveles; ++i) t += "</a>";
        return t + "</solicitud>";
    };
    QDomDocument d;
    EXPECT_TRUE(CargarDocumentoRapido(anidado(256), d));
    EXPECT_EQ(arbol(d), arbol(CargarDocumentoGeneral(anidado(256))));
    EXPECT_FALSE(CargarDocumentoRapido(anidado(257), d));
}

namespace {

// The digests of a text as the open took them before it read the saved text itself: the tree read
// by the general reading, serialised again.
TLecturaSolicitud conHashesSerializando(const QByteArray& texto) {
    TLecturaSolicitud l;
    l.Documento = CargarDocumentoGeneral(texto);
    const TXMLSolicitudType raiz = GetSolicitud(l.Documento);
    l.Hash = raiz.Get_Cabecera().Get_Hash();
    if (!l.Hash.isEmpty()) {
        QByteArray comparacion;
        if (CalcularHashes(raiz, &comparacion) == l.Hash) l.TextoComparacion = comparacion;
        raiz.Get_Cabecera().Set_Hash(l.Hash);
    }
    return l;
}

// A document's file text as a save writes it, its digest taken.
QByteArray guardado(const QString& xml) {
    QDomDocument d = CargarDocumentoGeneral(xml.toUtf8());
    CalcularHash(GetSolicitud(d));
    return TextoFichero(d);
}

}  // namespace

TEST(LecturaXML, TheDigestsOfASavedTextAreThoseOfItsTreeWrittenAgain) {
    const QString datos = QStringLiteral(
        "<datos><campos><campo><nombre>hash</nombre><valor>a&gt;b &amp; c&lt;d&#xD;\n€ x</valor></campo>"
        "<campo><nombre>n</nombre><valor>  </valor></campo></campos></datos>");
    const QByteArray normal = guardado(QStringLiteral("<solicitud><cabecera><versionform>Z</versionform>"
                                                      "<hash/><estado/></cabecera>") +
                                       datos + QStringLiteral("</solicitud>"));
    struct TCaso {
        const char* caso;
        QByteArray texto;
        bool coincide;  // the unchanged check's text is kept
    };
    auto cambiado = [&](const char* de, const char* a) { return QByteArray(normal).replace(de, a); };
    const TCaso casos[] = {
        {"as saved", normal, true},
        {"its digest changed", QByteArray(normal).replace("<hash>", "<hash>0"), false},
        {"indented", cambiado("><", ">\n  <"), true},
        {"an empty element with both tags", cambiado("<estado/>", "<estado></estado>"), true},
        {"a space in a start tag", cambiado("<estado/>", "<estado />"), true},
        {"a space in an end tag", cambiado("</valor>", "</valor >"), true},
        {"a line end as carriage return and line feed", cambiado("\n€", "\r\n€"), true},
        {"a greater-than sign as itself", cambiado("a&gt;b", "a>b"), true},
        {"characters by reference", cambiado("&amp;", "&#38;").replace("&#xD;", "&#13;").replace("€", "&#x20AC;"), true},
        {"a CDATA section", cambiado(" x<", " <![CDATA[x]]><"), true},
        {"the digest's element with an element inside", cambiado("</hash>", "<a/></hash>"), true},
        {"the digest after the data, a second header",
         guardado(
             QStringLiteral("<solicitud>") + datos +
             QStringLiteral(
                 "<cabecera><estado>Presentada</estado><hash/></cabecera><cabecera><hash>X</hash></cabecera></solicitud>")),
         true},
        {"no header", guardado(QStringLiteral("<solicitud>") + datos + QStringLiteral("</solicitud>")), true},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.caso);
        const TLecturaSolicitud esperada = conHashesSerializando(c.texto);
        const TLecturaSolicitud l = LeerTextoConHashes(c.texto);
        EXPECT_EQ(l.Hash, esperada.Hash);
        EXPECT_EQ(l.TextoComparacion, esperada.TextoComparacion);
        EXPECT_EQ(!l.TextoComparacion.isEmpty(), c.coincide);
        EXPECT_EQ(arbol(l.Documento), arbol(esperada.Documento));
    }
}
