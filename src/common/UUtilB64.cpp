/*
 * Moves byte arrays between raw, Base64 and zlib-compressed form. On the way out, a file is read
 * whole, compressed in one call and then encoded, and the stream, text and file variants share
 * that path. The way back decodes first and inflates in blocks, because the final size is not
 * known beforehand. Failures of zlib or of opening the file come out as std::runtime_error.
 */
#include "common/UUtilB64.h"

#include "common/DIMime.h"

#include <QFile>
#include <stdexcept>
#include <string>
#include <zlib.h>

QByteArray StreamATexto(const QByteArray& stream) { return stream; }

void TextoAStream(QByteArray& stream, const QByteArray& texto) { stream = texto; }

QByteArray StreamABase64(const QByteArray& stream) { return MimeEncodeString(stream); }

QByteArray StreamABase64Alternativo(const QByteArray& stream) { return MimeEncodeStringAlternativo(stream); }

void Base64AStream(const QByteArray& texto, QByteArray& stream) { TextoAStream(stream, MimeDecodeString(texto)); }

QByteArray TextoABase64(const QByteArray& texto) { return MimeEncodeString(texto); }

QByteArray ComprimirTexto(const QByteArray& texto) {
    // compressBound() gives the worst-case size, so incompressible input fits too. compress2()
    // then overwrites len with the size really used, and the array is cut to it below.
    uLongf len = compressBound(uLong(texto.size()));
    QByteArray out(qsizetype(len), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(texto.constData()),
                             uLong(texto.size()), Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK) throw std::runtime_error(std::string("Error al comprimir cadena ZLIB:") + zError(rc));
    out.truncate(qsizetype(len));
    return out;
}

QByteArray ComprimirTextoBase64(const QByteArray& texto) { return MimeEncodeString(ComprimirTexto(texto)); }

QByteArray ComprimirStreamBase64(const QByteArray& stream) { return ComprimirTextoBase64(stream); }

QByteArray ComprimirFicheroBase64(const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("No es pot obrir el fitxer " + fichero + ": " + f.errorString()).toStdString());
    return ComprimirStreamBase64(f.readAll());
}

std::future<QByteArray> ComprimirFicheroBase64EnCurso(const QString& fichero) {
    // Where no thread can be started, the work is done at get().
    return std::async(std::launch::async | std::launch::deferred, [fichero] { return ComprimirFicheroBase64(fichero); });
}

QByteArray DescomprimirBase64(const QByteArray& texto, qsizetype maximo) {
    const QByteArray in = MimeDecodeString(texto);
    // Zeroed fields select zlib's default allocators and give inflateInit() an empty input.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw std::runtime_error(std::string("Error al descomprimir cadena ZLIB:") + (zs.msg ? zs.msg : ""));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    QByteArray out;
    char buf[65536];
    int rc;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            // A stream that ends before its end marker reports a buffer error: say so plainly.
            const std::string why = zs.msg ? zs.msg : (rc == Z_BUF_ERROR ? "unexpected end of stream" : zError(rc));
            inflateEnd(&zs);
            throw std::runtime_error("Error al descomprimir cadena ZLIB:" + why);
        }
        const qsizetype n = qsizetype(sizeof buf - zs.avail_out);
        // Checked before appending, so the result never grows past maximo. With a maximo of
        // 100000, a first full block gives 65536 bytes and a second would make 131072, which
        // raises.
        if (out.size() + n > maximo) {
            // No document of the program comes near: the input is damaged or hostile.
            inflateEnd(&zs);
            throw std::runtime_error("Error al descomprimir cadena ZLIB:les dades descomprimides superen el límit de " +
                                     std::to_string(maximo) + " bytes");
        }
        out.append(buf, n);
    } while (rc != Z_STREAM_END);
    inflateEnd(&zs);
    return out;
}
