#pragma once
// Byte-string, Base64 and zlib helpers for the documents that travel as text (the compressed
// submission document, attachments inside process documents). Streams are byte arrays here.
#include <QByteArray>
#include <QString>
#include <future>

QByteArray StreamATexto(const QByteArray& stream);
void TextoAStream(QByteArray& stream, const QByteArray& texto);  // the stream then holds exactly texto
QByteArray StreamABase64(const QByteArray& stream);
QByteArray StreamABase64Alternativo(const QByteArray& stream);
void Base64AStream(const QByteArray& texto, QByteArray& stream);
QByteArray TextoABase64(const QByteArray& texto);
// A zlib stream (header, deflate data, Adler-32) at zlib's default level, not encoded.
QByteArray ComprimirTexto(const QByteArray& texto);
QByteArray ComprimirTextoBase64(const QByteArray& texto);
QByteArray ComprimirStreamBase64(const QByteArray& stream);
// Raises std::runtime_error when the file cannot be read.
QByteArray ComprimirFicheroBase64(const QString& fichero);
// ComprimirFicheroBase64 on a worker thread started now (the file is read then), so that the caller
// works meanwhile: get() gives its result, or raises its error with the same message. The future
// waits for the worker when it goes unasked.
std::future<QByteArray> ComprimirFicheroBase64EnCurso(const QString& fichero);
// The most a decompression may give: far beyond any document or attachment of the program.
constexpr qsizetype kMaximoDescomprimido = qsizetype(256) * 1024 * 1024;
// Decodes and inflates; raises std::runtime_error("Error al descomprimir cadena ZLIB:" + zlib's
// message) when the bytes are no complete zlib stream, and as well when the output would pass
// `maximo` bytes (a damaged or hostile input).
QByteArray DescomprimirBase64(const QByteArray& texto, qsizetype maximo = kMaximoDescomprimido);
