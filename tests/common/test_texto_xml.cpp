#include "common/FicheroDatos.h"
#include "common/UTCrypto.h"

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

namespace {

// The serialiser as it was written before it wrote into one buffer and wrote large documents in
// parts: one append per piece, one pass over the whole tree. Every text it gives is the one the
// data files have always held.
void referenciaTexto(QString& out, const QString& texto) {
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        switch (c) {
        case '&': out += QLatin1String("&amp;"); continue;
        case '<': out += QLatin1String("&lt;"); continue;
        case '>': out += QLatin1String("&gt;"); continue;
        case '\r': out += QLatin1String("&#xD;"); continue;
        case '\t':
        case '\n': out += QChar(c); continue;
        default: break;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && QChar::isLowSurrogate(texto[i + 1].unicode())) {
            out += texto[i];
            out += texto[i + 1];
            ++i;
        } else if (QChar::isSurrogate(c)) {
            out += QChar(0xFFFD);
        } else if (c >= 0x20 && c != 0xFFFE && c != 0xFFFF) {
            out += QChar(c);
        }
    }
}

void referencia(QString& out, const QDomNode& e) {
    out += QLatin1Char('<') + e.nodeName();
    if (e.firstChild().isNull()) {
        out += QLatin1String("/>");
        return;
    }
    out += QLatin1Char('>');
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement()) referencia(out, n);
        else if (n.isText()) referenciaTexto(out, n.nodeValue());  // CDATA sections included
    }
    out += QLatin1String("</") + e.nodeName() + QLatin1Char('>');
}

QString referencia(const QDomElement& e) {
    QString out;
    referencia(out, e);
    return out;
}

// An application holding every kind of node: elements empty and full, attributes, text with every
// character that needs an entity or is left out, letters beyond Latin-1 and emoji, CDATA, comments
// and processing instructions, at every depth, in annexes long enough that a whole document is
// written in parts.
QDomDocument documentoDeTodo(int anexos) {
    QDomDocument doc = DocumentoVacio();
    const TXMLSolicitudType raiz = GetSolicitud(doc);
    EscribirCabeceraNueva(raiz);
    const QString textos[] = {
        QStringLiteral("plain"),
        QStringLiteral("&a<b>&& \"quoted\" 'single'"),
        QStringLiteral("a\r\n\tb\r"),
        QStringLiteral("\x01"
                       "c\x1F"
                       "d\x08"),
        QStringLiteral("Sol·licitud € Ω Привіт 中文 ") + QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x91\x8D"),
        QString(QChar(0xD83D)) + QStringLiteral("x") + QChar(0xDE00) + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xE000),
        QString(),
    };
    QDomElement datos = raiz.Get_Datos().Elemento();
    auto hoja = [&](QDomElement padre, const QString& nombre, const QString& texto) {
        QDomElement e = doc.createElement(nombre);
        if (!texto.isEmpty()) e.appendChild(doc.createTextNode(texto));
        padre.appendChild(e);
        return e;
    };
    QDomElement campos = raiz.Get_Datos().Get_Campos().Elemento();
    int k = 0;
    for (const QString& t : textos) {
        QDomElement campo = doc.createElement(QStringLiteral("campo"));
        campos.appendChild(campo);
        hoja(campo, QStringLiteral("nombre"), QStringLiteral("c%1").arg(k++));
        hoja(campo, QStringLiteral("valor"), t).setAttribute(QStringLiteral("a"), QStringLiteral("<\"&\r\n\t'>"));
    }
    campos.appendChild(doc.createComment(QStringLiteral("a comment")));
    campos.appendChild(doc.createProcessingInstruction(QStringLiteral("pi"), QStringLiteral("data")));
    QDomElement lista = raiz.Get_Datos().Get_Anexos().Elemento();
    for (int a = 0; a < anexos; ++a) {
        QDomElement anexo = doc.createElement(QStringLiteral("anexo"));
        lista.appendChild(anexo);
        hoja(anexo, QStringLiteral("id"), QString::number(a + 1));
        QDomElement filas = doc.createElement(QStringLiteral("filas"));
        anexo.appendChild(filas);
        for (int f = 0; f < 400; ++f) {
            QDomElement fila = hoja(filas, QStringLiteral("fila"), QString());
            for (const QString& t : textos) hoja(fila, QStringLiteral("celda"), t);
            QDomElement mixta = hoja(fila, QStringLiteral("mixta"), QStringLiteral("before"));
            mixta.appendChild(doc.createCDATASection(QStringLiteral("<cdata & ]]")));
            hoja(mixta, QStringLiteral("dentro"), textos[f % 6]);
            mixta.appendChild(doc.createTextNode(QStringLiteral(" after\r")));
        }
    }
    hoja(datos, QStringLiteral("vacio"), QString());
    return doc;
}

}  // namespace

// Small and large documents, the large one written several times (after the first, in parts on
// several threads), then a smaller one in the parts the large one left: every text, the digest and
// the data file's text are the ones the one-pass serialiser gives.
TEST(TextoXML, EveryNodeKindIsWrittenAsTheOnePassSerialiserWroteIt) {
    for (const int anexos : {0, 1, 12, 4}) {
        SCOPED_TRACE(anexos);
        QDomDocument doc = documentoDeTodo(anexos);
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        for (int vez = 0; vez < 3; ++vez) {
            SCOPED_TRACE(vez);
            raiz.Get_Cabecera().Set_Hash(QString());
            const QString vacio = referencia(raiz.Elemento());
            ASSERT_EQ(TextoXML(raiz.Elemento()), vacio);
            QByteArray comparacion, fichero;
            const QString hash = CalcularHashes(raiz, &comparacion, &fichero);
            EXPECT_EQ(hash, TCrypto::HashSHA256(vacio));
            EXPECT_EQ(comparacion, vacio.toUtf8());
            EXPECT_EQ(TextoComparacion(raiz), vacio.toUtf8());
            const QByteArray esperado =
                QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + referencia(raiz.Elemento()).toUtf8();
            EXPECT_EQ(fichero, esperado);
            EXPECT_EQ(TextoFichero(doc), esperado);
            EXPECT_EQ(CalcularHash(raiz), hash);
            // Every part of the document alone, as well.
            const QDomElement anexo = raiz.Get_Datos().Get_Anexos().Elemento();
            EXPECT_EQ(TextoXML(anexo), referencia(anexo));
        }
    }
}
