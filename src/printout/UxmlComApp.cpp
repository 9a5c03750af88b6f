/*
 * Checks a document's root before handing out a typed handle; a document without any root raises
 * too.
 */
#include "printout/UxmlComApp.h"

#include <stdexcept>

TXMLComAppType GetComApp(QDomDocument& doc) {
    const QDomElement raiz = doc.documentElement();
    if (raiz.isNull() || raiz.tagName() != QLatin1String("comApp"))
        throw std::runtime_error("El documento no tiene el elemento raíz comApp");
    return TXMLComAppType(raiz);
}
