/*
 * Registers components in fixed positions and answers look-ups by name or by object address.
 * Registrar appends to the parallel arrays FRegistros and FClaves, then Indexar folds the name
 * into FTexto and puts its position in the hash table FRanuras; BuscarPosicion goes the opposite
 * way, from a name to a position. Removal and deletion leave a hole in place, because the slots,
 * FPorObjeto and FFrames all hold positions. Renames and deletions arrive through Qt signals
 * connected in Registrar. A name must leave the index before its entry or hash is overwritten,
 * since Desindexar finds the slot through the stored hash.
 */
#include "framework/UComponentes.h"

#include "framework/UCampos.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

TComponentes::TComponentes() : FContexto(std::make_unique<QObject>()) {}

// FContexto is the last member declared, so it is destroyed first: its connections end before the
// arrays their handlers touch. The components themselves are not deleted here.
TComponentes::~TComponentes() = default;

// Null gives -1, since Registrar never enters a null key.
int TComponentes::Posicion(const QObject* componente) const {
    const auto it = FPorObjeto.constFind(componente);
    if (it == FPorObjeto.constEnd()) return -1;
    // A gone component's address may be reused by a new one: the entry must still hold it.
    return FRegistros[*it].Componente == componente ? *it : -1;
}

namespace {
// Component names are ASCII nearly always: those fold without a table look-up.
inline char16_t plegado(char16_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
    // Folding maps one UTF-16 unit to one unit, so a folded name keeps its length, which the key
    // comparisons rely on.
    return QChar::toCaseFolded(c);
}

// Four characters folded at once: when all four are ASCII, the capitals among them gain 0x20 in
// one pass over the word; otherwise each is folded alone.
inline quint64 plegado4(quint64 w) {
    // The mask covers bits 7 to 15 of each lane, so any character from 0x80 on takes the slow
    // path. Below that, the additions that follow stay under 0x100 and cannot carry into the next
    // lane.
    constexpr quint64 kNoAscii = 0xFF80FF80FF80FF80ull;
    if ((w & kNoAscii) == 0) {
        // 'A' is 0x41 and 0x41 + 0x3F = 0x80, which sets bit 7; 'Z' is 0x5A and 0x5A + 0x25 =
        // 0x7F, which does not, while the next character gives 0x80. Bit 7 set in the first sum
        // and clear in the second therefore means a capital, and shifted right by two it becomes
        // the 0x20 to add.
        const quint64 desdeA = w + 0x003F003F003F003Full;  // bit 7 of a lane set from 'A' on
        const quint64 trasZ = w + 0x0025002500250025ull;   // ... and from the one after 'Z' on
        return w | ((desdeA & ~trasZ & 0x0080008000800080ull) >> 2);
    }
    quint64 r = 0;
    for (int k = 0; k < 4; ++k) r |= quint64(plegado(char16_t(w >> (16 * k)))) << (16 * k);
    return r;
}

// The multiplication carries differences upwards only, so the shift brings the high bits back down
// for the next word. Each step is reversible: from the same h, two different words give two
// different results.
inline quint64 mezclar(quint64 h, quint64 w) {
    h ^= w;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// Folded names are kept in words of four characters, the last one padded with zeros, so that
// they are hashed and compared a word at a time.
inline qsizetype palabras(qsizetype n) { return (n + 3) / 4; }

// Folds n characters into palabras(n) words at destino.
inline void plegar(const char16_t* p, qsizetype n, char16_t* destino) {
    // The destination needs room for 4 * palabras(n) characters, not just n. A name of 10
    // characters fills two whole words, then its last two characters go into a third word whose
    // other two lanes are zero.
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        w = plegado4(w);
        std::memcpy(destino + i, &w, 8);
    }
    if (i < n) {
        quint64 w = 0;
        for (int k = 0; i + k < n; ++k) w |= quint64(p[i + k]) << (16 * k);
        w = plegado4(w);
        std::memcpy(destino + i, &w, 8);
    }
}

// The hash of a name over its folded words; a name may come in pieces of whole words.
inline quint64 hashInicio(qsizetype n) { return 0x243F6A8885A308D3ull ^ quint64(n); }
// Whole words are read, so the text must already be folded and zero-padded; stray characters after
// a short name would change its hash.
inline quint64 hashTrozo(quint64 h, const char16_t* p, qsizetype n) {
    for (qsizetype i = 0, k = palabras(n); i < k; ++i) {
        quint64 w;
        std::memcpy(&w, p + 4 * i, 8);
        h = mezclar(h, w);
    }
    return h;
}
// Mixed down into the low bits, which pick the slot.
inline quint64 hashFin(quint64 h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 33);
}
inline quint64 hashPlegado(const char16_t* p, qsizetype n) { return hashFin(hashTrozo(hashInicio(n), p, n)); }

// The caller compares the lengths first. With equal lengths, the zero padding makes the last words
// comparable as they are.
inline bool mismasPalabras(const char16_t* a, const char16_t* b, qsizetype n) {
    for (qsizetype i = 0, k = palabras(n); i < k; ++i) {
        quint64 x, y;
        std::memcpy(&x, a + 4 * i, 8);
        std::memcpy(&y, b + 4 * i, 8);
        if (x != y) return false;
    }
    return true;
}

// Room on the stack for a name folded once; longer names are hashed and compared in pieces.
constexpr qsizetype kPlegadoPila = 128;

// Must give the same hash as hashPlegado, which Indexar uses for names of any length. It does
// because a full piece is 128 characters, exactly 32 words: a name of 300 characters is mixed as
// 32 + 32 + 11 words, the same 75 as in one go.
quint64 hashLargo(QStringView s) {
    char16_t trozo[kPlegadoPila];
    quint64 h = hashInicio(s.size());
    for (qsizetype i = 0; i < s.size(); i += kPlegadoPila) {
        const qsizetype n = std::min(kPlegadoPila, s.size() - i);
        plegar(s.utf16() + i, n, trozo);
        h = hashTrozo(h, trozo, n);
    }
    return hashFin(h);
}
}  // namespace

bool TComponentes::MismaClave(size_t pos, const char16_t* plegadoNombre, qsizetype n) const noexcept {
    const TClave k = FClaves[pos];
    return qsizetype(k.Longitud) == n && mismasPalabras(FTexto.data() + k.Inicio, plegadoNombre, n);
}

bool TComponentes::MismaClaveLarga(size_t pos, QStringView nombre) const noexcept {
    const TClave k = FClaves[pos];
    if (qsizetype(k.Longitud) != nombre.size()) return false;
    const char16_t* clave = FTexto.data() + k.Inicio;
    for (quint32 i = 0; i < k.Longitud; ++i)
        if (clave[i] != plegado(nombre[i].unicode())) return false;
    return true;
}

// With 8 position bits, position 5 is stored as 7 in the low byte, under bits 40 to 63 of the
// hash. Passing -2 leaves the low bits at zero, which gives the bare tag to compare with.
quint32 TComponentes::Ranura(quint64 hash, int pos) const noexcept {
    return ((quint32(hash >> 32) >> FBitsPosicion) << FBitsPosicion) | quint32(pos + 2);
}

int TComponentes::BuscarPosicion(QStringView nombre) const {
    const qsizetype n = nombre.size();
    if (n == 0 || FRanuras.empty()) return -1;
    char16_t pila[kPlegadoPila];
    const bool corto = n <= kPlegadoPila;
    quint64 h;
    if (corto) {
        // An entry that is gone or not indexed has length 0 and cannot match, as n is above 0
        // here. A hit skips the hash altogether. The cursor is written even in this const method,
        // so look-ups change shared state.
        plegar(nombre.utf16(), n, pila);
        // Indexed names are unique, so a match there is the answer.
        if (FSiguiente < FClaves.size() && MismaClave(FSiguiente, pila, n)) return int(FSiguiente++);
        h = hashPlegado(pila, n);
    } else {
        h = hashLargo(nombre);
    }
    const quint32 bajos = (quint32(1) << FBitsPosicion) - 1;
    const quint32 etiqueta = Ranura(h, -2);
    const size_t mascara = FRanuras.size() - 1;
    // The table is at most half used, so a free slot exists and ends the probe. A freed slot does
    // not end it: the name may lie further on.
    for (size_t i = size_t(h) & mascara;; i = (i + 1) & mascara) {
        const quint32 r = FRanuras[i];
        if (r == 0) return -1;
        if ((r & ~bajos) == etiqueta && (r & bajos) >= 2) {
            const size_t pos = (r & bajos) - 2;
            // Equal tags only make a match likely; the name itself decides.
            if (corto ? MismaClave(pos, pila, n) : MismaClaveLarga(pos, nombre)) {
                FSiguiente = pos + 1;
                return int(pos);
            }
        }
    }
}

void TComponentes::InsertarIndice(quint64 hash, int pos) {
    // Freed slots count as used, since they lengthen probes too. The first insertion finds an
    // empty table and makes 64 slots; the 33rd used slot would pass half of 64 and causes a
    // rebuild.
    if (size_t(FUsadas + 1) * 2 > FRanuras.size()) Reindexar(std::max<qsizetype>(64, qsizetype(FRanuras.size()) * 2));
    const size_t mascara = FRanuras.size() - 1;
    size_t i = size_t(hash) & mascara;
    while (FRanuras[i] != 0) i = (i + 1) & mascara;
    // Packed only now, because Reindexar may have widened the position bits.
    FRanuras[i] = Ranura(hash, pos);
    ++FUsadas;
}

void TComponentes::Reindexar(qsizetype ranuras) {
    // Taken before FBitsPosicion grows: the old slots must be decoded with the width they were
    // packed with.
    const quint32 bajos = (quint32(1) << FBitsPosicion) - 1;
    // Fewer live entries than the table was sized for: freed slots go, the size may stay.
    qsizetype vivas = 0;
    // Halving while fewer than a quarter would be live still leaves room for one more entry within
    // half the table. Asked for 128 slots with 20 live names, it settles on 64.
    for (const quint32 r : FRanuras) vivas += (r & bajos) >= 2;
    while (ranuras > 64 && vivas * 4 < ranuras) ranuras /= 2;
    // Positions may have outgrown their bits: the slots are packed anew.
    while (FBitsPosicion < 31 && quint64(FRegistros.size()) + 2 > (quint32(1) << FBitsPosicion) - 1) ++FBitsPosicion;
    std::vector<quint32> viejas(size_t(ranuras), 0u);
    viejas.swap(FRanuras);
    FUsadas = 0;
    const size_t mascara = size_t(ranuras) - 1;
    for (const quint32 r : viejas) {
        if ((r & bajos) < 2) continue;
        const int pos = int(r & bajos) - 2;
        // A slot keeps only part of the hash, so the full one comes from the entry.
        const quint64 h = FRegistros[pos].Hash;
        size_t i = size_t(h) & mascara;
        while (FRanuras[i] != 0) i = (i + 1) & mascara;
        FRanuras[i] = Ranura(h, pos);
        ++FUsadas;
    }
}

// Moves the live names together in position order and corrects each Inicio. The slots hold
// positions and not text offsets, so the table needs no change.
void TComponentes::CompactarTexto() {
    std::vector<char16_t> texto;
    texto.reserve(FTexto.size() - FTextoLibre);
    for (TClave& k : FClaves) {
        if (k.Longitud == 0) continue;
        const quint32 inicio = quint32(texto.size());
        texto.insert(texto.end(), FTexto.begin() + k.Inicio, FTexto.begin() + k.Inicio + 4 * palabras(k.Longitud));
        k.Inicio = inicio;
    }
    FTexto.swap(texto);
    FTextoLibre = 0;
}

// Expects the entry to be out of the index, with length 0. An entry left out because its name is
// taken is tried again only when its own name changes.
void TComponentes::Indexar(int pos) {
    const QString nombre = FRegistros[pos].Componente->objectName();
    if (nombre.isEmpty()) return;
    // A name that an earlier live component holds stays that one's.
    if (BuscarPosicion(nombre) >= 0) return;
    // Waiting until gaps exceed half the text keeps the copying rare: 10000 characters with 5001
    // in gaps are compacted, with 5000 they are not. It must precede the append, as it moves the
    // end of the text.
    if (FTextoLibre > 4096 && FTextoLibre * 2 > FTexto.size()) CompactarTexto();
    TClave& k = FClaves[size_t(pos)];
    k.Inicio = quint32(FTexto.size());
    k.Longitud = quint32(nombre.size());
    FTexto.resize(FTexto.size() + size_t(4 * palabras(nombre.size())));
    // Taken after the resize, which may move the array.
    char16_t* clave = FTexto.data() + k.Inicio;
    plegar(QStringView(nombre).utf16(), nombre.size(), clave);
    const quint64 h = hashPlegado(clave, nombre.size());
    FRegistros[pos].Hash = h;
    InsertarIndice(h, pos);
}

void TComponentes::Desindexar(int pos) {
    TClave& k = FClaves[size_t(pos)];
    if (k.Longitud == 0) return;
    const quint64 h = FRegistros[pos].Hash;
    const size_t mascara = FRanuras.size() - 1;
    // The position is part of the slot value, so this value belongs to one entry and no name has
    // to be compared.
    const quint32 ranura = Ranura(h, pos);
    for (size_t i = size_t(h) & mascara; FRanuras[i] != 0; i = (i + 1) & mascara) {
        if (FRanuras[i] == ranura) {
            // Marked freed and not free: a zero would cut the probe path to names placed after it.
            // FUsadas stays as it is until a rebuild drops the slot.
            FRanuras[i] = 1;
            break;
        }
    }
    FTextoLibre += size_t(4 * palabras(k.Longitud));
    k.Inicio = k.Longitud = 0;
}

void TComponentes::Registrar(QObject* componente, unsigned opciones) {
    if (!componente || Posicion(componente) >= 0) return;
    ++FCambios;
    const QString nombre = componente->objectName();
    // An unnamed component passes, since an empty name is never found. On a refusal no entry has
    // been added, though FCambios has already grown.
    if (BuscarPosicion(nombre) >= 0)
        throw std::invalid_argument(QStringLiteral("Ja hi ha un component anomenat «%1».").arg(nombre).toStdString());
    TRegistro r;
    r.Componente = componente;
    // The wrapper its kind's factory made with it; a component made by hand is wrapped after its class.
    r.Campo = EnvoltorioCompartido(componente);
    if (!r.Campo) r.Campo = std::shared_ptr<TCampo>(CrearEnvoltorio(componente).release());
    r.Opciones = opciones;
    // A plain pointer into the component, so the loops over FFrames test Componente before they
    // use it.
    r.Frame = dynamic_cast<IFrameComponentes*>(componente);
    const int pos = int(FRegistros.size());
    if (r.Frame) FFrames.push_back(pos);
    FRegistros.append(std::move(r));
    FClaves.push_back({componente, 0, 0});
    // Replaces the old position if a gone component left the same address here.
    FPorObjeto.insert(componente, pos);
    // With 8 bits, position 253 is stored as 255 and still fits; position 254 needs a ninth bit.
    // Widening must come before Indexar, or the position would spill into the hash tag.
    if (quint64(pos) + 2 > (quint32(1) << FBitsPosicion) - 1) Reindexar(qsizetype(FRanuras.size()));
    Indexar(pos);
    QObject::connect(componente, &QObject::objectNameChanged, FContexto.get(), [this, componente] { Renombrado(componente); });
    // Bound to the position, because Qt clears the QPointer before it emits destroyed and Posicion
    // would no longer find the component.
    QObject::connect(componente, &QObject::destroyed, FContexto.get(), [this, pos] { Destruido(pos); });
}

void TComponentes::Renombrado(QObject* componente) {
    const int pos = Posicion(componente);
    if (pos < 0) return;
    ++FCambios;
    // Works from the stored hash, as the object already bears its new name. Without this step, a
    // change of case alone would make Indexar find the entry's own old name and stop. Unlike
    // Registrar, a rename to a taken name does not throw; the component just goes unindexed.
    Desindexar(pos);
    Indexar(pos);
}

void TComponentes::Destruido(int pos) {
    if (pos < 0 || pos >= FRegistros.size()) return;
    ++FCambios;
    Desindexar(pos);
    FClaves[size_t(pos)].Objeto = nullptr;
    FRegistros[pos].Campo.reset();
}

void TComponentes::Quitar(QObject* componente) {
    const int pos = Posicion(componente);
    if (pos < 0) return;
    ++FCambios;
    // Cut first, so that a later rename or deletion of the component no longer reaches this
    // registry.
    QObject::disconnect(componente, nullptr, FContexto.get(), nullptr);
    Desindexar(pos);
    FPorObjeto.remove(componente);
    // Releases the registry's share of the wrapper and clears Frame, so the position left in
    // FFrames is skipped. Registered again, the component goes to the end of the order.
    FRegistros[pos] = TRegistro();
    FClaves[size_t(pos)].Objeto = nullptr;
}

QList<QObject*> TComponentes::Lista() const {
    QList<QObject*> l;
    l.reserve(FRegistros.size());
    for (const TRegistro& r : FRegistros)
        if (r.Componente) l.append(r.Componente.data());
    return l;
}

int TComponentes::Count() const {
    int n = 0;
    for (const TRegistro& r : FRegistros)
        if (r.Componente) ++n;
    return n;
}

QList<TComponentes::TEntrada> TComponentes::Entradas() const {
    QList<TEntrada> l;
    l.reserve(FRegistros.size());
    for (const TRegistro& r : FRegistros)
        if (r.Componente) l.append(EntradaDe(r));
    return l;
}

TComponentes::TEntrada TComponentes::Entrada(const QObject* componente) const {
    const int pos = Posicion(componente);
    if (pos < 0) return {nullptr, nullptr, nullptr, ocNinguna};
    return EntradaDe(FRegistros[pos]);
}

QObject* TComponentes::Buscar(const QString& nombre) const {
    const int pos = BuscarPosicion(nombre);
    return pos < 0 ? nullptr : FClaves[size_t(pos)].Objeto;
}

QObject* TComponentes::BuscarControl(const QString& nombre) const {
    int propio = BuscarPosicion(nombre);
    // A frame does not answer to its own name, and a name differing in case is dropped here;
    // either way all the frames are then asked.
    if (propio >= 0 && (FRegistros[propio].Frame || FClaves[size_t(propio)].Objeto->objectName() != nombre)) propio = -1;
    // Frames registered before the component of that name answer first.
    for (const int pos : FFrames) {
        // With the component at position 3 and frames at 1 and 5, frame 1 is asked first and frame
        // 5 never is.
        if (propio >= 0 && pos > propio) break;
        const TRegistro& r = FRegistros[pos];
        if (!r.Componente || !r.Frame) continue;
        if (QObject* c = r.Frame->ComponentesFrame().Buscar(nombre)) return c;
    }
    return propio >= 0 ? FClaves[size_t(propio)].Objeto : nullptr;
}

TCampo* TComponentes::Campo(const QString& nombre) const {
    TCampo* c = Envoltorio(nombre);
    return c && c->Guardado() ? c : nullptr;
}

TCampo* TComponentes::Envoltorio(const QString& nombre) const {
    const int pos = BuscarPosicion(nombre);
    return pos < 0 ? nullptr : FRegistros[pos].Campo.get();
}

TComponentes::TEntrada TComponentes::EntradaDe(const TRegistro& r) {
    TCampo* c = r.Campo.get();
    return {r.Componente.data(), c && c->Guardado() ? c : nullptr, c, r.Opciones};
}

QList<QObject*> TComponentes::Frames() const {
    QList<QObject*> r;
    for (const int pos : FFrames)
        if (FRegistros[pos].Componente && FRegistros[pos].Frame) r.append(FRegistros[pos].Componente.data());
    return r;
}

QObject* TComponentes::BuscarEnFrames(const QString& nombre) const {
    for (const int pos : FFrames) {
        const TRegistro& r = FRegistros[pos];
        if (!r.Componente || !r.Frame) continue;
        // Buscar looks only at that frame's own components, so frames nested inside it are not
        // searched.
        if (QObject* c = r.Frame->ComponentesFrame().Buscar(nombre)) return c;
    }
    return nullptr;
}

TCampo* TComponentes::CampoDe(const QObject* componente) const {
    const int pos = Posicion(componente);
    // Being registered here settles the answer, even when it has no wrapper.
    if (pos >= 0) return FRegistros[pos].Campo.get();
    for (const int f : FFrames) {
        const TRegistro& r = FRegistros[f];
        if (!r.Componente || !r.Frame) continue;
        // Recursive, so this search does reach frames nested in frames.
        if (TCampo* c = r.Frame->ComponentesFrame().CampoDe(componente)) return c;
    }
    return nullptr;
}

void TComponentes::SetOpciones(QObject* componente, unsigned opciones) {
    const int pos = Posicion(componente);
    if (pos < 0) return;
    // Replaces the whole set of flags; to add one, the caller must pass the existing ones too.
    FRegistros[pos].Opciones = opciones;
    ++FCambios;
}
