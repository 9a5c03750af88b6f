#pragma once
// The checker's side of the HTTP wrapper: the checker runs the program's wrapper in its checker
// revision (socket-style error numbers, bounded disconnection; see submission/UThttpRTC.h), and
// turns the outcome of a failed exchange into the sentence shown beside the address.
#include "submission/UThttpRTC.h"

#include <QString>

// The message for a failure code (an HTTP status, or a socket / WinINet error number) or for a reply
// text of the agency's services, in Spanish for idioma "es" and Catalan otherwise; empty when nothing
// matches. A code that is not a whole number, with a reply that is no reply word, raises
// std::invalid_argument.
void TextoRespuesta(const QString& codigo, const QString& respuesta, const QString& idioma, QString& texto);
