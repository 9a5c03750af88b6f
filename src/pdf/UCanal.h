#pragma once
// Input channels of the PDF reader: the bytes of a file or of a device, read once into memory so
// that the lexer seeks and scans without further system calls. Reading past the end raises TEEof.
#include "pdf/UUtilPDF.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

class QIODevice;

// The end of the input.
class TEEof : public EPDF {
public:
    using EPDF::EPDF;
};

class TCanal {
public:
    virtual ~TCanal() = default;
    void irA(int64_t desplazamiento);
    void irDesdeFinal(int64_t desplazamiento);  // the offset is negative
    int64_t posicion() const { return FPos; }
    int64_t tamanyo() const { return FDatos.size(); }
    bool alFinal() const { return FPos >= FDatos.size(); }
    uint8_t leerByte();
    // After an opening "(": the rest of the literal string up to the ")" that closes it, included.
    QByteArray leerCadena();
    QByteArray leerBytes(int64_t n);
    // A stream's data when its dictionary gives no length: the bytes up to the next "endstream",
    // less the end of line before it; the position is left at "endstream".
    QByteArray leerHastaEndstream();
    // The bytes from the current position up to (not including) the first whitespace or delimiter.
    QByteArray leerHastaSeparador();
    // The same bytes seen in place, valid while the channel lives and its bytes stay as they are.
    QByteArrayView verHastaSeparador();
    const QByteArray& datos() const { return FDatos; }

protected:
    QByteArray FDatos;
    int64_t FPos = 0;
};

class TCanalArchivo final : public TCanal {
public:
    // Fails with the file system's message when the file cannot be read.
    explicit TCanalArchivo(const QString& fichero);
};

// Over bytes already in memory (a decoded object stream, or a second look at the file's bytes).
class TCanalBytes final : public TCanal {
public:
    explicit TCanalBytes(QByteArray datos) { FDatos = std::move(datos); }
};

class TCanalMemoria final : public TCanal {
public:
    // The device's bytes from its start; the device is left at position 0.
    explicit TCanalMemoria(QIODevice& dispositivo);
};
