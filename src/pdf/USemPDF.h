#pragma once
// The PDF parser: the header comment, the last cross-reference section found from the end of the
// file, its trailer, the older sections of the Prev chain, then every object in use read at the
// offset its entry gives; the objects are renumbered 1, 2, 3, ... and the document is created.
// Classic cross-reference tables and cross-reference streams are read (also both in one file, and
// chains of updates mixing them); objects inside object streams are read out of their decoded
// stream. Other stream data stay raw. The input is the user's, so every number that becomes an
// offset, count, length or object number is checked, the Prev chain may not loop, nesting is
// bounded and so is the amount of data decompressed.
#include "pdf/UALexPDF.h"
#include "pdf/UPDF.h"

#include <unordered_map>
#include <unordered_set>

class QIODevice;

class TSemPDF {
public:
    static constexpr int kProfundidadMaxima = 256;
    // The most bytes one load decompresses, over all its cross-reference and object streams.
    static constexpr int64_t kMaximoDescomprimido = int64_t(256) << 20;
    // The most entries the cross-reference streams of one load may list.
    static constexpr int64_t kMaximoEntradasFlujo = int64_t(1) << 22;
    // Object streams opened one inside another's reading (a Length kept in another object stream).
    static constexpr int kMaximoFlujosAbiertos = 8;

    std::unique_ptr<TPDF> leerArchivo(const QString& fichero);
    std::unique_ptr<TPDF> leerMemoria(QIODevice& dispositivo);

private:
    std::unique_ptr<TPDF> leer(std::unique_ptr<TCanal> canal);
    void esperar();
    [[noreturn]] void error(const QString& mensaje) const { FLex->error(mensaje); }
    int64_t entero(const char* que, double v, int64_t minimo, int64_t maximo) const;
    void leerTablaRefCru();
    void leerTrailer();
    void leerTablasAnteriores(int64_t desplazamiento, std::unordered_set<int64_t>& vistos);
    // The cross-reference stream whose object starts at the current token: its entries go into the
    // table; its dictionary is returned (its references not yet resolved).
    std::unique_ptr<TDiccionario> leerFlujoRefCru(int64_t inicio);
    void leerFlujoRefCruEn(int64_t desplazamiento, std::unordered_set<int64_t>& vistos);
    [[noreturn]] static void errorEn(int64_t posicion, const QString& mensaje);
    // The object of an entry read away from where the parser stands (a second lexer over the same
    // bytes, or over a decoded object stream), so that nothing of the current state is disturbed.
    void leerAparte(TReferencia& entrada);
    void leerComprimido(TReferencia& entrada);
    struct TFlujoObjetos {
        QByteArray datos;
        std::vector<std::pair<int64_t, int64_t>> objetos;  // number and offset from the start of datos
    };
    const TFlujoObjetos& flujoObjetos(int32_t numero);
    void enlazarTrailer();
    void leerObjetos();
    PObjeto leerObjetoIndirecto(TReferencia& entrada);
    PObjeto leerObjeto();
    PObjeto leerDiccionario();
    int64_t longitudIndirecta(const TRef& ref);

    std::unique_ptr<TALexPDF> FLex;
    QByteArray FFichero;  // the bytes of the file (shared with its channel)
    QByteArray FCabecera;
    std::unique_ptr<TTablaRefCru> FTabla;
    std::unique_ptr<TTrailer> FTrailer;
    TToken FToken;
    bool FModoTrailer = false;
    int FProfundidad = 0;
    std::vector<const TReferencia*> FLeyendo;  // entries whose object is being read
    bool FEnFlujoObjetos = false;              // parsing inside a decoded object stream
    int64_t FDescomprimido = 0;
    int64_t FEntradasFlujo = 0;
    std::unordered_map<int32_t, TFlujoObjetos> FFlujos;
    std::vector<int32_t> FAbriendo;  // object streams being opened, innermost last
    // The items of the arrays and dictionaries being read, innermost last: each container takes
    // its own at its end, in one allocation of the right size.
    std::vector<PObjeto> FPila;
    struct TTramoPila {
        std::vector<PObjeto>& pila;
        const size_t base;
        explicit TTramoPila(std::vector<PObjeto>& p) : pila(p), base(p.size()) {}
        ~TTramoPila() { pila.resize(base); }
        size_t cantidad() const { return pila.size() - base; }
    };
    friend struct TCambioLexico;
};
