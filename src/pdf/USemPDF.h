#pragma once
// The PDF parser: the header comment, the last cross-reference section found from the end of the
// file, its trailer, the older sections of the Prev chain, then every object in use read at the
// offset its entry gives; the objects are renumbered 1, 2, 3, ... and the document is created.
// Only classic cross-reference tables are read; stream data stay raw. The input is the user's, so
// every number that becomes an offset, count, length or object number is checked, the Prev chain
// may not loop and nesting is bounded.
#include "pdf/UALexPDF.h"
#include "pdf/UPDF.h"

#include <unordered_set>

class QIODevice;

class TSemPDF {
public:
    static constexpr int kProfundidadMaxima = 256;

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
    void enlazarTrailer();
    void leerObjetos();
    PObjeto leerObjetoIndirecto(TReferencia& entrada);
    PObjeto leerObjeto();
    PObjeto leerDiccionario();
    int64_t longitudIndirecta(const TRef& ref);

    std::unique_ptr<TALexPDF> FLex;
    QByteArray FCabecera;
    std::unique_ptr<TTablaRefCru> FTabla;
    std::unique_ptr<TTrailer> FTrailer;
    TToken FToken;
    bool FModoTrailer = false;
    int FProfundidad = 0;
    std::vector<const TReferencia*> FLeyendo;  // entries whose object is being read
};
