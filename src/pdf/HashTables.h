#pragma once
// The indexes of the PDF library: an open-addressing hash table of non-negative 32-bit keys with
// linear probing (THashTable), a table of names over it (TStringTable) and the name index of
// objects (THashObj) used by the cross-reference table and the document's catalogues.
#include "pdf/UUtilPDF.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <vector>

class TObjetoPDF;

class EHashTableError : public EPDF {
public:
    using EPDF::EPDF;
};

class THashTable {
public:
    static constexpr int kCapacidadInicial = 256;
    static constexpr int kCapacidadMaxima = 67108863;  // 2^26 - 1

    THashTable();
    virtual ~THashTable() = default;
    THashTable(const THashTable&) = delete;
    THashTable& operator=(const THashTable&) = delete;

    void* Find(int32_t clave);
    void Grow();
    int Hash(int32_t clave) const;
    void Put(int32_t clave, void* valor);
    virtual void Clear();
    void* Current() const;
    void* First();
    void Insert(int32_t clave, void* valor);
    void* Next();
    void* Remove(int32_t clave);
    void SetCapacity(int n);
    void* FindNext(int32_t clave);

    int Count() const { return FCount; }
    int Capacity() const { return FCapacidad; }

protected:
    static constexpr int32_t kNuncaUsado = -1;
    static constexpr int32_t kBorrado = -2;
    struct TPar {
        int32_t clave;
        void* valor;
    };
    // The pair where a probe for the key stops: the key's own pair or the first never-used one.
    int Sondear(int32_t clave) const;

    const double FMultiplier;
    static constexpr double kMaxLoad = 0.8;
    // Allocated at the first insertion: a document has several indexes that often stay empty.
    std::vector<TPar> FPares;
    int FCapacidad = kCapacidadInicial;
    int FCount = 0;
    int FCursor = -1;
};

struct TStringTableNode {
    QByteArray nombre;
    void* valor;
};

class TStringTable : public THashTable {
public:
    ~TStringTable() override;
    static int32_t StringHash(const QByteArray& nombre);
    void Add(const QByteArray& nombre, void* valor);
    TStringTableNode* FindNode(const QByteArray& nombre);
    void* Get(const QByteArray& nombre);
    void Clear() override;
};

class THashObj {
public:
    void agregar(const QByteArray& nombre, TObjetoPDF* objeto);
    TObjetoPDF* obtener(const QByteArray& nombre);
    void reservar(int n);
    void vaciar() { FTabla.Clear(); }
    int cantidad() const { return FTabla.Count(); }
    int capacidad() const { return FTabla.Capacity(); }

private:
    TStringTable FTabla;
};
