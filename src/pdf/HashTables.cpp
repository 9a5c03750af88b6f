/*
 * Maps non-negative integer keys to untyped pointers in one flat array, and builds a name table on
 * it whose nodes keep the full name, because different names can share a hash. A name lookup goes
 * through StringHash and Find, then FindNext until the stored name matches. Lookups, insertions
 * and iteration share FCursor, so Next and FindNext continue from wherever the last call left it.
 */
#include "pdf/HashTables.h"

#include <cmath>

namespace {
int redondear(double v) { return int(std::nearbyint(v)); }  // to nearest, ties to even
}  // namespace

THashTable::THashTable() : FMultiplier((std::sqrt(5.0) - 1.0) / 2.0) {}

int THashTable::Hash(int32_t clave) const {
    if (clave < 0) throw EHashTableError(QStringLiteral("Keys must be positive"));
    // The fractional part of the product spreads consecutive keys: with 256 slots, key 1 gives
    // 0.618 and slot 158, key 2 gives 0.236 and slot 60.
    const double x = double(clave) * FMultiplier;
    return int(std::trunc((x - std::trunc(x)) * double(Capacity())));
}

int THashTable::Sondear(int32_t clave) const {
    const int inicio = Hash(clave);
    if (FPares.empty()) return inicio;
    const int cap = int(FPares.size());
    int i = inicio;
    // Removed slots are stepped over, since the key may lie beyond them. Removals can leave no
    // never-used slot, so the loop is bounded; callers compare the key at the returned slot to
    // tell a hit.
    for (int n = 0; n < cap; ++n) {
        const int32_t k = FPares[i].clave;
        if (k == clave || k == kNuncaUsado) return i;
        if (++i == cap) i = 0;
    }
    return inicio;
}

void* THashTable::Find(int32_t clave) {
    FCursor = Sondear(clave);
    if (FPares.empty()) return nullptr;
    return FPares[FCursor].clave == clave ? FPares[FCursor].valor : nullptr;
}

// Does not look for the key first: a repeated key gets a second pair, which is how names with
// equal hashes coexist.
void THashTable::Insert(int32_t clave, void* valor) {
    if (FPares.empty()) FPares.assign(size_t(FCapacidad), TPar{kNuncaUsado, nullptr});
    // With 256 slots the limit is 205, so the insertion that would make 205 live entries doubles
    // the table first.
    if (FCount + 1 >= redondear(double(FPares.size()) * kMaxLoad)) Grow();
    const int cap = int(FPares.size());
    int i = Hash(clave);
    while (FPares[i].clave != kNuncaUsado && FPares[i].clave != kBorrado)
        if (++i == cap) i = 0;
    ++FCount;
    FPares[i] = {clave, valor};
    FCursor = i;
}

void THashTable::Put(int32_t clave, void* valor) {
    const int i = Sondear(clave);
    if (!FPares.empty() && FPares[i].clave == clave) {
        FPares[i].valor = valor;
        FCursor = i;
    } else {
        Insert(clave, valor);
    }
}

void* THashTable::Remove(int32_t clave) {
    const int i = Sondear(clave);
    FCursor = i;
    if (FPares.empty() || FPares[i].clave != clave) return nullptr;
    // Marking the slot never used instead would cut the probe chain and hide colliding keys stored
    // farther on.
    FPares[i].clave = kBorrado;
    --FCount;
    return FPares[i].valor;
}

void THashTable::Grow() { SetCapacity(Capacity() * 2); }

void THashTable::SetCapacity(int n) {
    if (n > kCapacidadMaxima || FCount >= redondear(double(n) * kMaxLoad))
        throw EHashTableError(QStringLiteral("Invalid capacity"));
    if (n == Capacity()) return;
    FCapacidad = n;
    if (FPares.empty()) return;
    std::vector<TPar> viejos(n);
    viejos.swap(FPares);
    // The new pairs are zero-filled and 0 is a valid key, so they must be marked never used before
    // reinserting. Removed slots are left behind here.
    THashTable::Clear();
    for (const TPar& p : viejos)
        if (p.clave >= 0) Insert(p.clave, p.valor);
}

void THashTable::Clear() {
    FCount = 0;
    FCursor = -1;
    for (TPar& p : FPares) p = {kNuncaUsado, nullptr};
}

void* THashTable::Current() const {
    if (FCursor < 0 || FCursor >= int(FPares.size()) || FPares[FCursor].clave < 0) return nullptr;
    return FPares[FCursor].valor;
}

void* THashTable::First() {
    FCursor = -1;
    return Next();
}

void* THashTable::Next() {
    const int cap = int(FPares.size());
    while (++FCursor < cap)
        if (FPares[FCursor].clave >= 0) return FPares[FCursor].valor;
    FCursor = cap;
    return nullptr;
}

// Starts one slot after FCursor, so a Find or FindNext of the same key must come just before.
void* THashTable::FindNext(int32_t clave) {
    if (FPares.empty()) {
        FCursor = (FCursor + 1) % FCapacidad;
        return nullptr;
    }
    const int cap = int(FPares.size());
    const int inicio = (FCursor + 1) % cap;
    int i = inicio;
    do {
        if (FPares[i].clave == clave || FPares[i].clave == kNuncaUsado) break;
        if (++i == cap) i = 0;
    } while (i != inicio);
    FCursor = i;
    return FPares[i].clave == clave ? FPares[i].valor : nullptr;
}

TStringTable::~TStringTable() { TStringTable::Clear(); }

int32_t TStringTable::StringHash(const QByteArray& nombre) {
    uint32_t h = 0;
    for (const char c : nombre) h = h * 131u + uint8_t(c);
    // The absolute value, masked so that the one value without a positive counterpart is a key too.
    const auto s = int32_t(h);
    return s == INT32_MIN ? 0 : (s < 0 ? -s : s);
}

void TStringTable::Add(const QByteArray& nombre, void* valor) {
    Insert(StringHash(nombre), new TStringTableNode{nombre, valor});
}

TStringTableNode* TStringTable::FindNode(const QByteArray& nombre) {
    const int32_t clave = StringHash(nombre);
    auto* n = static_cast<TStringTableNode*>(Find(clave));
    while (n && n->nombre != nombre) n = static_cast<TStringTableNode*>(FindNext(clave));
    return n;
}

void* TStringTable::Get(const QByteArray& nombre) {
    TStringTableNode* n = FindNode(nombre);
    return n ? n->valor : nullptr;
}

void TStringTable::Clear() {
    // Deletes the nodes while the slots still point to them; the objects in valor are not owned.
    for (void* v = First(); v; v = Next()) delete static_cast<TStringTableNode*>(v);
    THashTable::Clear();
}

void THashObj::agregar(const QByteArray& nombre, TObjetoPDF* objeto) { FTabla.Add(nombre, objeto); }

TObjetoPDF* THashObj::obtener(const QByteArray& nombre) { return static_cast<TObjetoPDF*>(FTabla.Get(nombre)); }

// Counts slots, not entries: after reservar(1000) on an empty index, the 800th insertion still
// grows it.
void THashObj::reservar(int n) {
    if (n > FTabla.Count() && n > FTabla.Capacity()) FTabla.SetCapacity(n);
}
