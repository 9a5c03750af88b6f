/*
 * Turns a parsed answer into its typed root, refusing other documents before anything is bound.
 */
#include "submission/UXMLDadesEmpreses.h"

#include <stdexcept>

namespace UXMLDadesEmpreses {

TXMLEmpresesType GetEmpreses(const QDomDocument& documento) {
    const QDomElement raiz = documento.documentElement();
    // The match is case-sensitive and counts a namespace prefix: `Empreses` and `x:empreses` both
    // throw.
    if (raiz.isNull() || raiz.tagName() != QLatin1String("empreses"))
        throw std::runtime_error("El document no és una resposta de dades d'empresa (empreses).");
    return TXMLEmpresesType(documento, raiz);
}

}  // namespace UXMLDadesEmpreses
