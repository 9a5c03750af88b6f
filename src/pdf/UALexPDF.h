#pragma once
// The PDF lexer: tokens of the PDF syntax from a channel, with a look-ahead ring of three tokens
// that turns "number number R" into one reference token, and a direct mode (after a jump to an
// offset) that lexes without the look-ahead.
#include "pdf/UCanal.h"
#include "pdf/UUtilPDF.h"

#include <QByteArray>
#include <memory>
#include <vector>

enum class TTipoToken : uint8_t {
    Ninguno = 0,
    Comentario = 1,
    True,
    False,
    Numero,
    Cadena,
    Nombre,
    AbreVector,
    CierraVector,
    AbreDiccionario,
    CierraDiccionario,
    Stream,
    EndStream,
    Null,
    Obj,
    EndObj,
    R,
    Xref,
    Trailer,
    StartXref,
    Referencia,
    TipoEntrada
};

struct TToken {
    TTipoToken tipo = TTipoToken::Ninguno;
    QByteArray texto;
    double valor = 0;         // the number, or the generation of a reference
    double numeroObjeto = 0;  // the object number of a reference
    QByteArray datos;         // a stream's bytes
};

struct TPilaTokens {
    TToken fichas[3];
    int primero = 0;
    int cantidad = 0;
    void vaciar() { primero = cantidad = 0; }
    TToken& en(int i) { return fichas[(primero + i) % 3]; }
};

struct TEstadoAlexPDF {
    int64_t posicion;
    bool pendiente;
    uint8_t byte;
};

class TALexPDF {
public:
    explicit TALexPDF(std::unique_ptr<TCanal> canal);

    void reiniciar(int64_t desplazamiento);
    TToken siguienteToken();
    void saltar(int64_t desplazamiento);
    void volver();
    int64_t buscarInicioXref();
    [[noreturn]] void error(const QString& mensaje) const;

    void ponerComentarios(bool si) { FComentarios = si; }
    bool modoDirecto() const { return FDirecto; }
    // The data bytes of the next stream, as its own dictionary gives them; negative when it gives
    // none (the data then end at "endstream"). The parser sets it for each dictionary it closes.
    int64_t longitudFlujo = -1;
    int64_t posicion() const { return FCanal->posicion(); }
    int64_t tamanyo() const { return FCanal->tamanyo(); }
    const QByteArray& datos() const { return FCanal->datos(); }

private:
    void leerToken(TToken& t);
    uint8_t siguienteByte();

    std::unique_ptr<TCanal> FCanal;
    uint8_t FByte = ' ';
    bool FPendiente = false;
    bool FComentarios = false;
    bool FDirecto = false;
    TPilaTokens FPila;
    std::vector<TEstadoAlexPDF> FSaltos;  // nested jumps return in reverse order
};
