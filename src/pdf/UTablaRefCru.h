#pragma once
// The cross-reference table: its entries own every indirect object of a document. After loading
// and after every edit the entries after the free head carry the numbers 1, 2, 3, ... with
// generation 0, in table order; the writer and the copy rely on it. Also the trailer.
#include "pdf/HashTables.h"
#include "pdf/UObjetoPDF.h"

class TImagenesPDF;
class TFirmasPDF;

class TReferencia final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::Referencia;
    TReferencia(int32_t desplazamiento, int32_t numero, int32_t generacion, char tipo)
        : TObjetoPDF(kClase), FDesplazamiento(desplazamiento), FNumero(numero), FGeneracion(generacion), FTipo(tipo) {}
    // The 20-byte cross-reference line.
    void escribir(QByteArray& salida) override;
    // An entry with the same data and no object.
    PObjeto copiar(const TTablaRefCru& tabla) const override;

    // An entry in use whose object lies in an object stream: the stream's number and the object's
    // index in it; the object is read from there, and written like any other.
    static std::unique_ptr<TReferencia> comprimida(int32_t numero, int32_t contenedor, int32_t indice) {
        auto e = std::make_unique<TReferencia>(0, numero, 0, 'n');
        e->FContenedor = contenedor;
        e->FIndiceEnFlujo = indice;
        return e;
    }

    // The free head of every table (offset 0, number 0, generation 65535, "f"). One object serves
    // all tables, so references to it stay valid when objects move from one document to another.
    static TReferencia* cabezaLibre();

    int32_t desplazamiento() const { return FDesplazamiento; }
    int32_t numero() const { return FNumero; }
    int32_t generacion() const { return FGeneracion; }
    char tipo() const { return FTipo; }
    bool libre() const { return FTipo == 'f'; }
    bool comprimida() const { return FContenedor >= 0; }
    int32_t contenedor() const { return FContenedor; }
    int32_t indiceEnFlujo() const { return FIndiceEnFlujo; }
    TObjetoPDF* objeto() const { return FObjeto.get(); }
    void ponerObjeto(PObjeto o) { FObjeto = std::move(o); }
    PObjeto tomarObjeto() { return std::move(FObjeto); }

private:
    friend class TTablaRefCru;
    int32_t FDesplazamiento;
    int32_t FNumero;
    int32_t FGeneracion;
    char FTipo;
    int32_t FContenedor = -1;
    int32_t FIndiceEnFlujo = 0;
    PObjeto FObjeto;
};

class TTablaRefCru final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::TablaRefCru;
    TTablaRefCru();
    // The cross-reference section: one subsection from object 0 over every entry.
    void escribir(QByteArray& salida) override;
    // A new table of copied entries and objects, numbered from 1 (returned as TTablaRefCru).
    PObjeto copiar(const TTablaRefCru& tabla) const override;
    std::unique_ptr<TTablaRefCru> copiarTabla() const;

    int cantidad() const { return int(FEntradas.size()) + 1; }  // the free head included
    int capacidad() const { return int(FEntradas.capacity()) + 1; }
    TReferencia* entrada(int i) const;
    void reservar(int n);
    // Adds an entry in use whose number and generation are new; any other entry is freed.
    void agregarEntrada(std::unique_ptr<TReferencia> entrada);
    bool contiene(const TReferencia& entrada);
    bool contiene(int32_t numero, int32_t generacion) const;
    // The entry of that number and generation; the free head when there is none.
    TReferencia* buscar(int32_t numero, int32_t generacion) const;
    void renumerar(int32_t primero);
    // Moves every entry of `otra` to the end of this table, numbered on from this table's.
    void fusionar(TTablaRefCru& otra);
    // Every object, each at its offset in the output, which the entry records.
    void escribirObjetos(QByteArray& salida);
    void recogerImagenes(TImagenesPDF& imagenes) const;
    void recogerFirmas(TFirmasPDF& firmas) const;
    // Appends a new object under the next number and returns its entry (for callers that build pages).
    TReferencia* agregarObjeto(PObjeto objeto);

private:
    // The key of the index: number and generation side by side.
    static int64_t clave(int32_t numero, int32_t generacion) {
        return int64_t(uint64_t(uint32_t(numero)) << 32 | uint32_t(generacion));
    }
    TReferencia* enIndice(int32_t numero, int32_t generacion) const;
    void indexar(TReferencia* entrada);
    void crearIndice();
    void numerarDesde(int32_t primero);

    std::vector<std::unique_ptr<TReferencia>> FEntradas;  // entries 1 .. n
    // While every entry carries its place's number and generation 0 (after loading and every edit)
    // the place is the index; only a table read with other numbers keeps a hash index of them, by
    // open addressing (an empty slot has no entry), its size a power of two.
    bool FDensa = true;
    std::vector<std::pair<int64_t, TReferencia*>> FIndice;
    size_t FEnIndice = 0;
    int FReserva = 0;
};

class TTrailer final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::Trailer;
    explicit TTrailer(std::unique_ptr<TDiccionario> diccionario, int32_t inicioXref = 0)
        : TObjetoPDF(kClase), FDiccionario(std::move(diccionario)), FInicioXref(inicioXref) {}
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru& tabla) const override;
    std::unique_ptr<TTrailer> copiarTrailer(const TTablaRefCru& tabla) const;

    TDiccionario& diccionario() const { return *FDiccionario; }
    int32_t inicioXref() const { return FInicioXref; }
    void ponerInicioXref(int32_t v) { FInicioXref = v; }

private:
    std::unique_ptr<TDiccionario> FDiccionario;
    int32_t FInicioXref;
};
