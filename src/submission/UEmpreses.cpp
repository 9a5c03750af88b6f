#include "submission/UEmpreses.h"

#include "common/UNodoXML.h"

std::unique_ptr<TXMLEmpresesType> GetEmpreses(const QString& xml) {
    QDomDocument doc;
    try {
        ComprobarProfundidadXML(xml);
    } catch (const std::runtime_error&) {
        return nullptr;  // as any other text that is no company list
    }
    if (!doc.setContent(xml)) return nullptr;
    QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("empreses")) return nullptr;
    return std::make_unique<TXMLEmpresesType>(doc, root);
}

std::unique_ptr<TXMLEmpresesType> NewEmpreses() {
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("empreses"));
    doc.appendChild(root);
    return std::make_unique<TXMLEmpresesType>(doc, root);
}
