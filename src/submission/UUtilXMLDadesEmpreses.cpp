#include "submission/UUtilXMLDadesEmpreses.h"

#include "common/UNodoXML.h"

#include <exception>

std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType> LeerEmpreses(const QByteArray& respuesta) {
    // The parser takes the encoding from the declaration when it is handed bytes, not text.
    QDomDocument documento;
    try {
        // An answer nested far too deep is no company list either (UNodoXML.h).
        ComprobarProfundidadXML(respuesta);
        if (respuesta.isEmpty() || !documento.setContent(respuesta)) return nullptr;
        return std::make_unique<UXMLDadesEmpreses::TXMLEmpresesType>(UXMLDadesEmpreses::GetEmpreses(documento));
    } catch (const std::exception&) {
        return nullptr;
    }
}
