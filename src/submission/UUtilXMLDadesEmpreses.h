#pragma once
// The company-data service's answer turned into its bound document (UXMLDadesEmpreses.h).
#include "submission/UXMLDadesEmpreses.h"

#include <QByteArray>
#include <memory>

// The answer's document, or null when the answer is empty, is no well-formed XML or has no root
// `empreses` (the service answers a refusal as plain text). The answer is read as the bytes that
// arrived, in the encoding its XML declaration names (UTF-8 without one). Shows nothing.
std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType> LeerEmpreses(const QByteArray& respuesta);
