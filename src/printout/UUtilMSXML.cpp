#include "printout/UUtilMSXML.h"

#include "platform/CodePage.h"

#include <QRegularExpression>
#include <QTextStream>
#include <QXmlStreamReader>

namespace {

// The encoding the XML declaration names, lower-cased; empty when there is none.
QString codificacionDeclarada(const QByteArray& bytes) {
    static const QRegularExpression decl(QStringLiteral(R"(^\s*<\?xml\s[^>]*?encoding\s*=\s*["']([^"']+)["'])"));
    const QRegularExpressionMatch m = decl.match(QString::fromLatin1(bytes.left(200)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

bool esCp1252(const QString& enc) {
    return enc == QLatin1String("windows-1252") || enc == QLatin1String("cp1252") ||
           enc == QLatin1String("iso-8859-1") || enc == QLatin1String("latin1");
}

// Windows-1252 as Latin-1 with the 32 characters where the two differ put right: one fast pass
// instead of one append per character over documents of many megabytes.
QString desdeCp1252(const QByteArray& bytes) {
    QString s = QString::fromLatin1(bytes);
    QChar* p = s.data();
    for (qsizetype i = 0, n = s.size(); i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x80 && c <= 0x9F) p[i] = plat::fromCp1252(QByteArray(1, char(c))).at(0);
    }
    return s;
}

void construir(QDomDocument& doc, QXmlStreamReader& r) {
    r.setNamespaceProcessing(false);
    QDomNode actual = doc;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            QDomElement e = doc.createElement(r.qualifiedName().toString());
            for (const QXmlStreamAttribute& a : r.attributes())
                e.setAttribute(a.qualifiedName().toString(), a.value().toString());
            actual.appendChild(e);
            actual = e;
            break;
        }
        case QXmlStreamReader::EndElement:
            actual = actual.parentNode();
            break;
        case QXmlStreamReader::Characters: {
            if (actual.isDocument()) break;  // blanks around the root element
            if (r.isCDATA()) {
                actual.appendChild(doc.createCDATASection(r.text().toString()));
                break;
            }
            // One text node per run of text, as a parser of the whole text would give.
            QDomNode ultimo = actual.lastChild();
            if (ultimo.isText() && !ultimo.isCDATASection())
                ultimo.toText().appendData(r.text().toString());
            else
                actual.appendChild(doc.createTextNode(r.text().toString()));
            break;
        }
        case QXmlStreamReader::Comment:
            actual.appendChild(doc.createComment(r.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            actual.appendChild(doc.createProcessingInstruction(r.processingInstructionTarget().toString(),
                                                               r.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            actual.appendChild(doc.createEntityReference(r.name().toString()));
            break;
        default:
            break;
        }
    }
}

}  // namespace

bool CargarXML(QDomDocument& doc, const QByteArray& bytes, QString* error) {
    // A default QDomDocument has no document behind it yet (it creates no nodes); a parse of a bare
    // root gives one, which then loses that root.
    doc = QDomDocument();
    doc.setContent(QByteArray("<x/>"));
    doc.removeChild(doc.documentElement());
    // Windows-1252 is decoded here, so that the result does not depend on the codecs Qt was built with.
    const QString texto = esCp1252(codificacionDeclarada(bytes)) ? desdeCp1252(bytes) : QString();
    QXmlStreamReader r;
    if (texto.isNull())
        r.addData(bytes);
    else
        r.addData(texto);
    construir(doc, r);
    if (!r.hasError() && doc.documentElement().isNull())
        r.raiseError(QStringLiteral("no hay elemento raíz"));
    if (r.hasError()) {
        if (error)
            *error = QStringLiteral("%1 (línea %2, columna %3)").arg(r.errorString()).arg(r.lineNumber()).arg(r.columnNumber());
        doc = QDomDocument();
        return false;
    }
    return true;
}

bool LeerRaizXML(const QByteArray& bytes, QString& raiz, const QStringList& hijos, QStringList& textos, QString* error) {
    const QString texto = esCp1252(codificacionDeclarada(bytes)) ? desdeCp1252(bytes) : QString();
    QXmlStreamReader r;
    r.setNamespaceProcessing(false);
    if (texto.isNull())
        r.addData(bytes);
    else
        r.addData(texto);
    raiz.clear();
    textos = QStringList(hijos.size(), QString());
    QList<bool> vistos(hijos.size(), false);
    // The child being read (-1: none), and whether its text is still being gathered: its first
    // node must be text, and adjacent runs of plain text make one node, as the tree would hold.
    int nivel = 0, actual = -1;
    bool leyendo = false, cdata = false;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (leyendo) {
            const bool sigue = t == QXmlStreamReader::Characters && !cdata && !r.isCDATA();
            const bool primero = t == QXmlStreamReader::Characters && textos[actual].isNull();
            if (sigue || primero) {
                cdata = r.isCDATA();
                textos[actual] += r.text();
                continue;
            }
            leyendo = false;
        }
        if (t == QXmlStreamReader::StartElement) {
            ++nivel;
            if (nivel == 1) {
                raiz = r.qualifiedName().toString();
            } else if (nivel == 2) {
                actual = hijos.indexOf(r.qualifiedName().toString());
                if (actual >= 0 && !vistos[actual]) {
                    vistos[actual] = true;
                    leyendo = true;
                    cdata = false;
                }
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --nivel;
        }
    }
    for (QString& t : textos)
        if (t.isNull()) t = QString();
    if (!r.hasError() && raiz.isEmpty()) r.raiseError(QStringLiteral("no hay elemento raíz"));
    if (r.hasError()) {
        if (error)
            *error = QStringLiteral("%1 (línea %2, columna %3)").arg(r.errorString()).arg(r.lineNumber()).arg(r.columnNumber());
        return false;
    }
    return true;
}

QString TextoNodo(const QDomNode& nodo) {
    if (nodo.isNull()) return {};
    const QDomNode primero = nodo.firstChild();
    if (primero.isNull() || !primero.isText()) return {};
    return primero.toCharacterData().data();
}

QString XMLNodo(const QDomNode& nodo, bool entero) {
    if (nodo.isNull()) return {};
    QString s;
    {
        QTextStream ts(&s);
        nodo.save(ts, -1);
    }
    if (entero || !nodo.isElement()) return s;
    const QString nombre = nodo.toElement().tagName();
    const QString apertura = QLatin1Char('<') + nombre + QLatin1Char('>');
    const QString cierre = QStringLiteral("</") + nombre + QLatin1Char('>');
    const qsizetype a = s.indexOf(apertura);
    const qsizetype c = s.lastIndexOf(cierre);
    if (a < 0 || c < a + apertura.size()) return {};
    return s.mid(a + apertura.size(), c - a - apertura.size());
}

QByteArray XMLACp1252(const QString& texto) {
    const QChar* p = texto.constData();
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n && p[i].unicode() < 0x80) ++i;
    if (i == n) return texto.toLatin1();  // ASCII, the usual case (Base64, markup)
    QByteArray out = texto.left(i).toLatin1();
    out.reserve(n);
    for (; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        const bool par = QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate();
        const QString uno = par ? texto.mid(i, 2) : QString(p[i]);
        const QByteArray b = plat::toCp1252(uno);
        if (!par && plat::fromCp1252(b) == uno)
            out += b;
        else
            out += "&#" + QByteArray::number(uno.toUcs4().value(0)) + ';';
        if (par) ++i;
    }
    return out;
}
