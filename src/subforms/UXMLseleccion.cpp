/*
 * Adds text cells to a pick-list row, at its end or at an index, and checks a document's root
 * before binding it.
 */
#include "subforms/UXMLseleccion.h"

#include <stdexcept>

namespace UXMLseleccion {

QDomElement TXMLFilaType::Add(const QString& texto) const {
    QDomElement c = AddItem();
    SetTextoElemento(c, texto);
    return c;
}

QDomElement TXMLFilaType::Insert(int indice, const QString& texto) const {
    QDomElement c = InsertItem(indice);
    SetTextoElemento(c, texto);
    return c;
}

TXMLFormType GetForm(QDomDocument& documento) {
    QDomElement raiz = documento.documentElement();
    // An empty document yields a null root and is refused like one with another tag or a
    // namespace.
    if (raiz.isNull() || raiz.tagName() != QLatin1String("form") || !raiz.namespaceURI().isEmpty())
        throw std::runtime_error("El document no és una llista de selecció (falta l'element \"form\").");
    return TXMLFormType(raiz);
}

}  // namespace UXMLseleccion
