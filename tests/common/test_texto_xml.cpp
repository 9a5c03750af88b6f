#include "common/FicheroDatos.h"

#include <QDomDocument>
#include <gtest/gtest.h>

namespace {

// A value as the document holds it (set in the tree, so that characters no parser would let in are
// there too) and as the serialiser writes it between its element's tags.
struct TCasoTexto {
    const char* caso;
    QString valor;
    QString escrito;
};

}  // namespace

TEST(TextoXML, TextIsEscapedAndWhatXmlCannotHoldIsLeftOut) {
    const QChar alta(0xD83D), baja(0xDE00);
    const TCasoTexto casos[] = {
        {"empty", QString(), QString()},
        {"plain text and letters beyond Latin-1", QStringLiteral("Sol·licitud € Ω"), QStringLiteral("Sol·licitud € Ω")},
        {"markup characters, alone and in runs", QStringLiteral("&a<b>&&"), QStringLiteral("&amp;a&lt;b&gt;&amp;&amp;")},
        {"carriage return, tab and line feed", QStringLiteral("a\r\n\tb\r"), QStringLiteral("a&#xD;\n\tb&#xD;")},
        {"control characters left out",
         QStringLiteral("\x01"
                        "a\x1F"
                        "b\x08"),
         QStringLiteral("ab")},
        {"a pair of halves kept", QStringLiteral("x") + alta + baja + QStringLiteral("y"),
         QStringLiteral("x") + alta + baja + QStringLiteral("y")},
        {"lone halves replaced", QString(alta) + QStringLiteral("a") + baja, QStringLiteral("\uFFFDa\uFFFD")},
        {"a high half last", QStringLiteral("a") + alta, QStringLiteral("a\uFFFD")},
        {"non-characters left out, the last valid one kept",
         QStringLiteral("a") + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xFFFD) + QChar(0xE000),
         QStringLiteral("a") + QChar(0xFFFD) + QChar(0xE000)},
    };
    for (const TCasoTexto& c : casos) {
        SCOPED_TRACE(c.caso);
        QDomDocument doc;
        QDomElement e = doc.createElement(QStringLiteral("valor"));
        doc.appendChild(e);
        if (!c.valor.isEmpty()) e.appendChild(doc.createTextNode(c.valor));
        const QString esperado = c.escrito.isEmpty() && c.valor.isEmpty()
                                     ? QStringLiteral("<valor/>")
                                     : QStringLiteral("<valor>") + c.escrito + QStringLiteral("</valor>");
        EXPECT_EQ(TextoXML(e), esperado);
    }
}
