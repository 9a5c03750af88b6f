#include "framework/UComponentes.h"

#include "framework/UCampos.h"

#include <stdexcept>

TComponentes::TComponentes() : FContexto(std::make_unique<QObject>()) {}

TComponentes::~TComponentes() = default;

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
    return QChar::toCaseFolded(c);
}
}  // namespace

quint64 TComponentes::HashNombre(QStringView s) noexcept {
    // FNV-1a over the case-folded characters.
    quint64 h = 1469598103934665603ull;
    for (const QChar c : s) {
        h ^= plegado(c.unicode());
        h *= 1099511628211ull;
    }
    // Mixed down into the low bits, which pick the slot.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

bool TComponentes::MismoNombre(QStringView a, QStringView b) noexcept {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && plegado(a[i].unicode()) != plegado(b[i].unicode())) return false;
    return true;
}

int TComponentes::BuscarPosicion(QStringView nombre) const {
    if (nombre.isEmpty() || FRanuras.isEmpty()) return -1;
    const quint64 h = HashNombre(nombre);
    const qsizetype mascara = FRanuras.size() - 1;
    for (qsizetype i = qsizetype(h) & mascara;; i = (i + 1) & mascara) {
        const TRanura& r = FRanuras[i];
        if (r.Posicion == -1) return -1;
        if (r.Posicion >= 0 && r.Hash == h && MismoNombre(FRegistros[r.Posicion].Clave, nombre)) return r.Posicion;
    }
}

void TComponentes::InsertarIndice(quint64 hash, int pos) {
    if ((FUsadas + 1) * 2 > FRanuras.size()) Reindexar(std::max<qsizetype>(64, FRanuras.size() * 2));
    const qsizetype mascara = FRanuras.size() - 1;
    qsizetype i = qsizetype(hash) & mascara;
    while (FRanuras[i].Posicion != -1) i = (i + 1) & mascara;
    FRanuras[i] = {hash, pos};
    ++FUsadas;
}

void TComponentes::Reindexar(qsizetype ranuras) {
    QList<TRanura> viejas;
    viejas.swap(FRanuras);
    // Fewer live entries than the table was sized for: freed slots go, the size may stay.
    qsizetype vivas = 0;
    for (const TRanura& r : viejas) vivas += r.Posicion >= 0;
    while (ranuras > 64 && vivas * 4 < ranuras) ranuras /= 2;
    FRanuras.resize(ranuras);
    FUsadas = 0;
    const qsizetype mascara = ranuras - 1;
    for (const TRanura& r : viejas) {
        if (r.Posicion < 0) continue;
        qsizetype i = qsizetype(r.Hash) & mascara;
        while (FRanuras[i].Posicion != -1) i = (i + 1) & mascara;
        FRanuras[i] = r;
        ++FUsadas;
    }
}

void TComponentes::Indexar(int pos) {
    TRegistro& r = FRegistros[pos];
    r.Clave = r.Componente->objectName();
    if (r.Clave.isEmpty()) return;
    // A name that an earlier live component holds stays that one's.
    if (BuscarPosicion(r.Clave) >= 0) {
        r.Clave.clear();
        return;
    }
    InsertarIndice(HashNombre(r.Clave), pos);
}

void TComponentes::Desindexar(int pos) {
    TRegistro& r = FRegistros[pos];
    if (r.Clave.isEmpty()) return;
    const quint64 h = HashNombre(r.Clave);
    const qsizetype mascara = FRanuras.size() - 1;
    for (qsizetype i = qsizetype(h) & mascara; FRanuras[i].Posicion != -1; i = (i + 1) & mascara) {
        if (FRanuras[i].Posicion == pos) {
            FRanuras[i].Posicion = -2;
            break;
        }
    }
    r.Clave.clear();
}

void TComponentes::Registrar(QObject* componente, unsigned opciones) {
    if (!componente || Posicion(componente) >= 0) return;
    const QString nombre = componente->objectName();
    if (BuscarPosicion(nombre) >= 0)
        throw std::invalid_argument(QStringLiteral("Ja hi ha un component anomenat «%1».").arg(nombre).toStdString());
    TRegistro r;
    r.Componente = componente;
    r.Objeto = componente;
    r.Campo = std::shared_ptr<TCampo>(CrearCampo(componente).release());
    r.Opciones = opciones;
    const int pos = int(FRegistros.size());
    FRegistros.append(std::move(r));
    FPorObjeto.insert(componente, pos);
    Indexar(pos);
    QObject::connect(componente, &QObject::objectNameChanged, FContexto.get(),
                     [this, componente] { Renombrado(componente); });
    QObject::connect(componente, &QObject::destroyed, FContexto.get(), [this, pos] { Destruido(pos); });
}

void TComponentes::Renombrado(QObject* componente) {
    const int pos = Posicion(componente);
    if (pos < 0) return;
    Desindexar(pos);
    Indexar(pos);
}

void TComponentes::Destruido(int pos) {
    if (pos < 0 || pos >= FRegistros.size()) return;
    Desindexar(pos);
    FRegistros[pos].Objeto = nullptr;
    FRegistros[pos].Campo.reset();
}

void TComponentes::Quitar(QObject* componente) {
    const int pos = Posicion(componente);
    if (pos < 0) return;
    QObject::disconnect(componente, nullptr, FContexto.get(), nullptr);
    Desindexar(pos);
    FPorObjeto.remove(componente);
    FRegistros[pos] = TRegistro();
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
        if (r.Componente) l.append({r.Componente.data(), r.Campo.get(), r.Opciones});
    return l;
}

TComponentes::TEntrada TComponentes::Entrada(const QObject* componente) const {
    const int pos = Posicion(componente);
    if (pos < 0) return {nullptr, nullptr, ocNinguna};
    const TRegistro& r = FRegistros[pos];
    return {r.Componente.data(), r.Campo.get(), r.Opciones};
}

QObject* TComponentes::Buscar(const QString& nombre) const {
    const int pos = BuscarPosicion(nombre);
    return pos < 0 ? nullptr : FRegistros[pos].Objeto;
}

TCampo* TComponentes::Campo(const QString& nombre) const {
    const int pos = BuscarPosicion(nombre);
    return pos < 0 ? nullptr : FRegistros[pos].Campo.get();
}

void TComponentes::SetOpciones(QObject* componente, unsigned opciones) {
    const int pos = Posicion(componente);
    if (pos >= 0) FRegistros[pos].Opciones = opciones;
}
