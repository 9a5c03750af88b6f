#include "common/checkxml.h"

#include <QTextStream>
#include <stdexcept>

namespace checkxml {

TXMLVigrelType GetVigrel(QDomDocument& doc) {
    const QDomElement raiz = doc.documentElement();
    if (raiz.isNull() || raiz.tagName() != QLatin1String("Vigrel") || !raiz.namespaceURI().isEmpty())
        throw std::runtime_error("El document no és una petició de comprovació (Vigrel).");
    return TXMLVigrelType(raiz);
}

QDomDocument NuevoDocumentoVigrel() {
    QDomDocument doc;
    doc.setContent(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Vigrel/>"));
    return doc;
}

QByteArray SerializarVigrel(const QDomDocument& doc) {
    QString texto;
    QTextStream flujo(&texto);
    doc.documentElement().save(flujo, 2);
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + texto.toUtf8();
}

}  // namespace checkxml
