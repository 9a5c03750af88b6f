#pragma once
// What every module of the PDF library shares: its exception, the encodings of PDF strings and
// names, the written form of numbers, flag bits, and the Windows-1252 boundary to QString.
// Text inside the library is Windows-1252 bytes (QByteArray); the written PDF is a byte stream.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string>

// Every failure of the library; what() is UTF-8 (the messages are Spanish).
class EPDF : public std::runtime_error {
public:
    using runtime_error::runtime_error;
    explicit EPDF(const QString& mensaje) : runtime_error(mensaje.toStdString()) {}
};

namespace pdf {

// Windows-1252 bytes of a text (a character outside the code page becomes "?"), and back.
QByteArray aWindows1252(const QString& texto);
QString desdeWindows1252(const QByteArray& bytes);

// The integer part of v when it lies in [minimo, maximo]; false for NaN and anything outside.
bool parteEntera(double v, int64_t minimo, int64_t maximo, int64_t& resultado);
// The integer part of v clamped to [minimo, maximo] (NaN gives 0 clamped).
int64_t parteEnteraAcotada(double v, int64_t minimo, int64_t maximo);

// "<que> fuera de rango: <valor>." for a number read from a file that cannot serve as an offset,
// count, length or object number.
QString mensajeFueraDeRango(const char* que, double valor);

// Rethrows the exception being handled with `prefijo` in front of its message, keeping its class.
[[noreturn]] void relanzarConPrefijo(const QString& prefijo);

}  // namespace pdf

// The PDF literal string of a Windows-1252 text, parentheses included (PDFDocEncoding bytes).
QByteArray codificarCadenaPDF(const QByteArray& texto);
// The text of a string as written; anything that is not a literal string comes back unchanged.
QByteArray decodificarCadenaPDF(const QByteArray& cadena);
// The body of a PDF name (without "/"): letters and digits as they are, every other byte #XX.
QByteArray codificarNombrePDF(const QByteArray& texto);
QByteArray rellenarCeros(const QByteArray& texto, int ancho);
// The number text of a TNumero: plain decimal, "." separator, at most ten fraction digits.
QByteArray numeroPDF(double valor);
void escribirNumeroPDF(QByteArray& salida, double valor);
void escribirEntero(QByteArray& salida, int64_t valor);
// Flag bits numbered from 1 as in the PDF reference: bit n has the value 2^(n-1).
bool bitActivo(uint32_t flags, int n);
uint32_t cambiarBit(uint32_t flags, int n, bool activo);
