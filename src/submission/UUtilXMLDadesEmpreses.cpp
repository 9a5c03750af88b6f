#include "submission/UUtilXMLDadesEmpreses.h"

#include <exception>

std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType> LeerEmpreses(const QByteArray& respuesta) {
    // The parser takes the encoding from the declaration when it is handed bytes, not text.
    QDomDocument documento;
    if (respuesta.isEmpty() || !documento.setContent(respuesta)) return nullptr;
    try {
        return std::make_unique<UXMLDadesEmpreses::TXMLEmpresesType>(UXMLDadesEmpreses::GetEmpreses(documento));
    } catch (const std::exception&) {
        return nullptr;
    }
}
