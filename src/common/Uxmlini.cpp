#include "common/Uxmlini.h"

#include "common/UNodoXML.h"
#include "common/UTCrypto.h"
#include "platform/CodePage.h"
#include "platform/EscrituraAtomica.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <stdexcept>

TXMLIniType GetIni(QDomDocument& doc) {
    QDomElement root = doc.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("ini") || !root.namespaceURI().isEmpty())
        throw std::runtime_error("El document no té l'element arrel ini");
    return TXMLIniType(root);
}

QString RutaConfiguracion() { return plat::programPath(QStringLiteral("conf.bd")); }

namespace {

// The encoding the XML declaration names, lower-cased; empty when there is none.
QString codificacionDeclarada(const QString& head) {
    static const QRegularExpression decl(QStringLiteral(R"(^\s*<\?xml\s[^>]*?encoding\s*=\s*["']([^"']+)["'])"));
    const QRegularExpressionMatch m = decl.match(head);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

bool esCp1252(const QString& enc) {
    return enc == QLatin1String("windows-1252") || enc == QLatin1String("cp1252") || enc == QLatin1String("iso-8859-1") ||
           enc == QLatin1String("latin1");
}

}  // namespace

QDomDocument CargarDocumentoIni(const QByteArray& xml) {
    // Windows-1252 is decoded here rather than by the XML reader, so that the result does not depend
    // on the codecs Qt was built with.
    const QString enc = codificacionDeclarada(QString::fromLatin1(xml.left(200)));
    QDomDocument doc;
    QString err;
    int line = 0, col = 0;
    bool ok;
    if (esCp1252(enc)) {
        const QString texto = plat::fromCp1252(xml);
        ComprobarProfundidadXML(texto);
        ok = doc.setContent(texto, &err, &line, &col);
    } else {
        ComprobarProfundidadXML(xml);
        ok = doc.setContent(xml, &err, &line, &col);
    }
    if (!ok) throw std::runtime_error(QStringLiteral("%1 (línia %2, columna %3)").arg(err).arg(line).arg(col).toStdString());
    GetIni(doc);
    return doc;
}

QDomDocument LeerConfiguracion() {
    const QString ruta = RutaConfiguracion();
    QFile f(ruta);
    if (!f.exists()) throw std::runtime_error(("No existeix el fitxer " + ruta).toStdString());
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("No es pot obrir el fitxer " + ruta + ": " + f.errorString()).toStdString());
    const QByteArray box = f.readAll();
    f.close();
    return CargarDocumentoIni(TCrypto().DesencriptarStream(box));
}

QByteArray SerializarDocumentoIni(const QDomDocument& doc) {
    // The declaration is written by hand: Qt's writer refuses (noisily) the encodings it cannot
    // produce itself, and the text is encoded below anyway.
    QDomDocument copia = doc.cloneNode(true).toDocument();
    QString declaracion;
    const QDomNode primero = copia.firstChild();
    if (primero.isProcessingInstruction() && primero.toProcessingInstruction().target() == QLatin1String("xml")) {
        declaracion = QStringLiteral("<?xml ") + primero.toProcessingInstruction().data() + QStringLiteral("?>\n");
        copia.removeChild(primero);
    }
    QString text = declaracion + copia.toString(2);
    const QString enc = codificacionDeclarada(text);
    if (!esCp1252(enc)) {
        if (enc.isEmpty() || enc == QLatin1String("utf-8") || enc == QLatin1String("utf8")) return text.toUtf8();
        QStringEncoder codificador(enc.toLatin1().constData());
        if (!codificador.isValid()) {
            // An encoding this system cannot write: the declaration is made to say what is written.
            static const QRegularExpression nombre(QStringLiteral(R"((encoding\s*=\s*["'])([^"']+))"));
            const QRegularExpressionMatch m = nombre.match(text);
            text.replace(m.capturedStart(2), m.capturedLength(2), QStringLiteral("UTF-8"));
            return text.toUtf8();
        }
        // The bytes the declaration names; what that encoding lacks goes as character references.
        QByteArray out;
        QStringDecoder vuelta(enc.toLatin1().constData());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool par = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            const QString c = text.mid(i, par ? 2 : 1);
            QStringEncoder uno(enc.toLatin1().constData());
            const QByteArray bytes = uno.encode(c);
            if (!uno.hasError() && QString(vuelta.decode(bytes)) == c) out += bytes;
            else out += QStringLiteral("&#%1;").arg(c.toUcs4().value(0)).toLatin1();
            if (par) ++i;
        }
        return out;
    }
    // Characters the code page lacks go as character references rather than '?'.
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else if (plat::fromCp1252(plat::toCp1252(QString(c))) != QString(c)) {
            safe += QStringLiteral("&#%1;").arg(c.unicode());
        } else {
            safe += c;
        }
    }
    return plat::toCp1252(safe);
}

void GuardarConfiguracion(const QDomDocument& doc) {
    const QByteArray box = TCrypto().EncriptarStream(SerializarDocumentoIni(doc));
    const QString ruta = RutaConfiguracion();
    QString motivo;
    if (!plat::EscribirAtomico(ruta, box, plat::OpcionesSoloPropietario(), &motivo))
        throw std::runtime_error(("No es pot escriure el fitxer " + ruta + ": " + motivo).toStdString());
}
