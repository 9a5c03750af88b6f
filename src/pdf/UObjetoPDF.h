#pragma once
// The objects of a PDF file as the library holds them: names, numbers, strings, booleans, null,
// arrays, dictionaries, streams and indirect references, each with its written form and its deep
// copy; and the owning list that holds them. Every object owns its children, so freeing a root
// frees its tree; a reference points at a cross-reference entry, which its table owns.
#include "pdf/UUtilPDF.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TTablaRefCru;
class TReferencia;

enum class TClaseObjeto : uint8_t {
    Nombre,
    Numero,
    Cadena,
    Booleano,
    Null,
    Vector,
    Diccionario,
    Flujo,
    Ref,
    RefNoEn,
    Referencia,
    Trailer,
    TablaRefCru,
    PDF,
    InfoImagen,
    InfoFirma,
    InfoCampo
};

class TObjetoPDF {
public:
    explicit TObjetoPDF(TClaseObjeto clase) : FClase(clase) {}
    virtual ~TObjetoPDF() = default;
    TObjetoPDF(const TObjetoPDF&) = delete;
    TObjetoPDF& operator=(const TObjetoPDF&) = delete;

    // Appends the object's written form.
    virtual void escribir(QByteArray& salida) = 0;
    // A new, independent deep copy whose references resolve in `tabla`.
    virtual std::unique_ptr<TObjetoPDF> copiar(const TTablaRefCru& tabla) const = 0;

    TClaseObjeto clase() const { return FClase; }

    // Objects come from a pool of their own: a document holds hundreds of small objects per page,
    // which the general allocator would scatter among everything else and free one by one.
    static void* operator new(std::size_t tamanyo);
    static void operator delete(void* p, std::size_t tamanyo) noexcept;

private:
    const TClaseObjeto FClase;
};

// The object as T when it is one (T names its class in kClase), else nothing.
template <class T>
T* como(TObjetoPDF* o) {
    return o && o->clase() == T::kClase ? static_cast<T*>(o) : nullptr;
}
template <class T>
const T* como(const TObjetoPDF* o) {
    return o && o->clase() == T::kClase ? static_cast<const T*>(o) : nullptr;
}

using PObjeto = std::unique_ptr<TObjetoPDF>;

// An owning ordered list; the index operations do nothing at or past the end.
class TListaObj {
public:
    void agregar(PObjeto o) { FElementos.push_back(std::move(o)); }
    int cantidad() const { return int(FElementos.size()); }
    int capacidad() const { return int(FElementos.capacity()); }
    TObjetoPDF* elemento(int i) const { return i >= 0 && i < cantidad() ? FElementos[size_t(i)].get() : nullptr; }
    void reemplazar(int i, PObjeto o);
    // Puts an object (or nothing) at the index and hands the previous item back without freeing it.
    PObjeto colocar(int i, PObjeto o);
    void borrar(int i);
    PObjeto quitar(int i);
    void reservar(int n) { FElementos.reserve(size_t(n > 0 ? n : 0)); }
    void vaciar() { FElementos.clear(); }
    TListaObj copiar(const TTablaRefCru& tabla) const;
    // Moves every item of `otra` to the end of this list (or to the front), leaving `otra` empty.
    void anexar(TListaObj& otra);
    void anteponer(TListaObj& otra);
    void escribir(QByteArray& salida);

    auto begin() const { return FElementos.begin(); }
    auto end() const { return FElementos.end(); }

private:
    std::vector<PObjeto> FElementos;
};

class TNombre final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::Nombre;
    explicit TNombre(QByteArray nombre) : TObjetoPDF(kClase), FNombre(std::move(nombre)) {}
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru&) const override { return std::make_unique<TNombre>(FNombre); }
    const QByteArray& nombre() const { return FNombre; }

private:
    QByteArray FNombre;  // without "/", "#" escapes as read
};

class TNumero final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::Numero;
    explicit TNumero(double valor) : TObjetoPDF(kClase), FValor(valor) {}
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru&) const override { return std::make_unique<TNumero>(FValor); }
    double valor() const { return FValor; }

private:
    double FValor;
};

class TCadena final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::Cadena;
    explicit TCadena(QByteArray cadena) : TObjetoPDF(kClase), FCadena(std::move(cadena)) {}
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru&) const override { return std::make_unique<TCadena>(FCadena); }
    const QByteArray& cadena() const { return FCadena; }  // as written, delimiters included

private:
    QByteArray FCadena;
};

class TBooleano final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::Booleano;
    explicit TBooleano(bool valor) : TObjetoPDF(kClase), FValor(valor) {}
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru&) const override { return std::make_unique<TBooleano>(FValor); }
    bool valor() const { return FValor; }

private:
    bool FValor;
};

class TNull final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::Null;
    TNull() : TObjetoPDF(kClase) {}
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru&) const override { return std::make_unique<TNull>(); }
};

class TDiccionario;

class TVector final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::Vector;
    TVector() : TObjetoPDF(kClase) {}
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru& tabla) const override;

    TListaObj& elementos() { return FElementos; }
    const TListaObj& elementos() const { return FElementos; }
    // The index of the last string item written as codificarCadenaPDF(texto), or -1.
    int indiceCadena(const QByteArray& texto) const;
    void anexarElementos(TVector& otro) { FElementos.anexar(otro.FElementos); }
    void anteponerElementos(TVector& otro) { FElementos.anteponer(otro.FElementos); }
    // In every dictionary an item refers to: `nombre` := a fresh copy of `objeto`.
    void ponerEnDiccionarios(const QByteArray& nombre, const TObjetoPDF& objeto, const TTablaRefCru& tabla);

private:
    TListaObj FElementos;
};

class TDiccionario final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::Diccionario;
    TDiccionario() : TObjetoPDF(kClase) {}
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru& tabla) const override;
    std::unique_ptr<TDiccionario> copiarDiccionario(const TTablaRefCru& tabla) const;

    // Only name keys are searched; the first pair with the name wins.
    bool existe(QByteArrayView nombre) const { return indice(nombre) >= 0; }
    TObjetoPDF* obtener(QByteArrayView nombre) const;
    double obtenerNumero(QByteArrayView nombre) const;
    bool tieneNombre(QByteArrayView nombre, QByteArrayView texto) const;
    void poner(QByteArrayView nombre, PObjeto objeto);
    void eliminar(QByteArrayView nombre);
    PObjeto extraer(QByteArrayView nombre);
    // A pair as read: the key may be of any kind.
    void agregarPar(PObjeto clave, PObjeto valor);
    void reservarPares(int n) {
        FClaves.reservar(n);
        FValores.reservar(n);
    }
    void reemplazarValor(int i, PObjeto valor) { FValores.reemplazar(i, std::move(valor)); }

    // The value followed through a reference when it is one.
    TObjetoPDF* obtenerResuelto(QByteArrayView nombre) const;

    const TListaObj& claves() const { return FClaves; }
    const TListaObj& valores() const { return FValores; }

private:
    int indice(QByteArrayView nombre) const;
    TListaObj FClaves;
    TListaObj FValores;
};

class TFlujo final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::Flujo;
    TFlujo(std::unique_ptr<TDiccionario> diccionario, QByteArray datos)
        : TObjetoPDF(kClase), FDiccionario(std::move(diccionario)), FDatos(std::move(datos)) {}
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru& tabla) const override;

    TDiccionario& diccionario() const { return *FDiccionario; }
    const QByteArray& datos() const { return FDatos; }  // raw, never decoded
    void ponerDatos(QByteArray datos) { FDatos = std::move(datos); }
    bool esImagen() const;
    bool esFormulario() const;

private:
    std::unique_ptr<TDiccionario> FDiccionario;
    QByteArray FDatos;
};

class TRef final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::Ref;
    explicit TRef(TReferencia* entrada) : TObjetoPDF(kClase), FEntrada(entrada) {}
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru& tabla) const override;

    TReferencia* entrada() const { return FEntrada; }
    TObjetoPDF* objeto() const;

private:
    TReferencia* FEntrada;  // not owned
};

// A reference read before the cross-reference table was complete (the trailer's, while parsing).
class TRefNoEn final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::RefNoEn;
    TRefNoEn(int32_t numero, int32_t generacion) : TObjetoPDF(kClase), FNumero(numero), FGeneracion(generacion) {}
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru&) const override { return std::make_unique<TRefNoEn>(FNumero, FGeneracion); }
    int32_t numero() const { return FNumero; }
    int32_t generacion() const { return FGeneracion; }

private:
    int32_t FNumero;
    int32_t FGeneracion;
};

// The object itself, or the object a reference points at.
TObjetoPDF* resolver(TObjetoPDF* o);
