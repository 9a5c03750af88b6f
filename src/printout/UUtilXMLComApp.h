#pragma once
// Making, loading and saving the converter's command document, clear or enciphered with the file
// cipher. None of these raises: a failure gives no document or false, and its reason (the system's,
// the cipher's or the parser's) in *motivo when asked for.
#include "printout/UxmlComApp.h"

#include <QDomDocument>
#include <QString>
#include <optional>

// A new document: the UTF-8 declaration and an empty "comApp" root.
std::optional<QDomDocument> NuevoComApp();
// The document of the file (enciphered: deciphered first, with the padded variant when relleno);
// none when the file is missing, cannot be deciphered, is no well-formed XML or has another root.
std::optional<QDomDocument> CargarComApp(const QString& fichero, bool encriptado = false, bool relleno = false,
                                         QString* motivo = nullptr);
// Writes the document as UTF-8 behind its declaration (enciphered when asked), creating or
// replacing the file; false on any failure.
bool GuardarComApp(const QDomDocument& doc, const QString& fichero, bool encriptar = false, bool relleno = false,
                   QString* motivo = nullptr);
