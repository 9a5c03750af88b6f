/*
 * Keeps a whole input in memory and moves one read position over it, which all the reading methods
 * share. The file and device channels differ only in how they fill the buffer; after that, each
 * read starts at the current position and advances it past what it took. Reads that run out of
 * bytes throw instead of returning a short result, except the scan for a separator, which simply
 * stops at the end.
 */
#include "pdf/UCanal.h"

#include <QFile>
#include <QIODevice>
#include <cstring>

namespace {
// Whitespace and delimiters of the PDF syntax.
constexpr bool esSeparador(uint8_t b) {
    switch (b) {
    case 0x00:
    case 0x09:
    case 0x0A:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case '%':
    case '(':
    case ')':
    case '/':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}': return true;
    default: return false;
    }
}
}  // namespace

// A position before the start becomes 0, so going 1024 bytes back from the end of a 300-byte file
// lands on its first byte. One past the end is kept, and the next `leerByte` throws.
void TCanal::irA(int64_t desplazamiento) { FPos = desplazamiento < 0 ? 0 : desplazamiento; }

void TCanal::irDesdeFinal(int64_t desplazamiento) { irA(FDatos.size() + desplazamiento); }

uint8_t TCanal::leerByte() {
    if (FPos >= FDatos.size()) throw TEEof(QStringLiteral("Fin de fichero alcanzado."));
    return uint8_t(FDatos.constData()[FPos++]);
}

QByteArray TCanal::leerCadena() {
    const char* d = FDatos.constData();
    const int64_t n = FDatos.size();
    const int64_t inicio = FPos;
    int profundidad = 1;
    int barras = 0;  // backslashes right before the current byte
    for (int64_t i = FPos; i < n; ++i) {
        const char c = d[i];
        if (c == '\\') {
            ++barras;
            continue;
        }
        // An odd run of backslashes escapes the parenthesis and an even run is only escaped
        // backslashes: \) continues the string, \\) can close it.
        if ((barras & 1) == 0) {
            if (c == '(') {
                ++profundidad;
            } else if (c == ')' && --profundidad == 0) {
                FPos = i + 1;
                return QByteArray(d + inicio, qsizetype(FPos - inicio));
            }
        }
        barras = 0;
    }
    FPos = n;
    throw TEEof(QStringLiteral("Fin de fichero alcanzado leyendo cadena PDF."));
}

QByteArray TCanal::leerBytes(int64_t n) {
    // Compared by subtraction, since adding a huge `n` to the position could overflow.
    if (n < 0 || n > FDatos.size() - FPos) throw EPDF(QStringLiteral("No se han podido leer %1 bytes del Stream.").arg(n));
    QByteArray r(FDatos.constData() + FPos, qsizetype(n));
    FPos += n;
    return r;
}

QByteArray TCanal::leerHastaEndstream() {
    const qsizetype fin = FDatos.indexOf("endstream", qsizetype(FPos));
    if (fin < 0) throw EPDF(QStringLiteral("No se encuentra el \"endstream\" de un stream sin longitud."));
    qsizetype n = fin - qsizetype(FPos);
    // Removes one end of line at most, be it LF, CR or CR LF; further ones belong to the data.
    if (n > 0 && FDatos[fin - 1] == '\n') --n;
    if (n > 0 && FDatos[FPos + n - 1] == '\r') --n;
    QByteArray r(FDatos.constData() + FPos, n);
    FPos = fin;
    return r;
}

QByteArray TCanal::leerHastaSeparador() { return verHastaSeparador().toByteArray(); }

// On a separator the result is empty and the position stays put, so the caller must consume that
// byte itself to make progress.
QByteArrayView TCanal::verHastaSeparador() {
    const char* d = FDatos.constData();
    const int64_t n = FDatos.size();
    int64_t i = FPos;
    while (i < n && !esSeparador(uint8_t(d[i]))) ++i;
    const QByteArrayView r(d + FPos, qsizetype(i - FPos));
    FPos = i;
    return r;
}

TCanalArchivo::TCanalArchivo(const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) throw EPDF(f.errorString());
    FDatos = f.readAll();
    // `readAll` returns what it got even when reading fails midway; only the error state tells.
    if (f.error() != QFileDevice::NoError) throw EPDF(f.errorString());
}

TCanalMemoria::TCanalMemoria(QIODevice& dispositivo) {
    // A device that was already open stays open for its owner; one opened here is closed again.
    const bool abierto = dispositivo.isOpen();
    if (!abierto && !dispositivo.open(QIODevice::ReadOnly)) throw EPDF(dispositivo.errorString());
    dispositivo.seek(0);
    FDatos = dispositivo.readAll();
    dispositivo.seek(0);
    if (!abierto) dispositivo.close();
}
