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

void TComponentes::Registrar(QObject* componente, unsigned opciones) {
    if (!componente || Posicion(componente) >= 0) return;
    const QString clave = Clave(componente->objectName());
    if (!clave.isEmpty()) {
        const auto it = FPorNombre.constFind(clave);
        if (it != FPorNombre.constEnd() && FRegistros[*it].Componente)
            throw std::invalid_argument(
                QStringLiteral("Ja hi ha un component anomenat «%1».").arg(componente->objectName()).toStdString());
    }
    TRegistro r;
    r.Componente = componente;
    r.Campo = std::shared_ptr<TCampo>(CrearCampo(componente).release());
    r.Opciones = opciones;
    r.Clave = clave;
    const int pos = int(FRegistros.size());
    FRegistros.append(std::move(r));
    FPorObjeto.insert(componente, pos);
    if (!clave.isEmpty()) FPorNombre.insert(clave, pos);
    QObject::connect(componente, &QObject::objectNameChanged, FContexto.get(),
                     [this, componente] { Renombrado(componente); });
}

void TComponentes::Renombrado(QObject* componente) {
    const int pos = Posicion(componente);
    if (pos < 0) return;
    TRegistro& r = FRegistros[pos];
    if (!r.Clave.isEmpty() && FPorNombre.value(r.Clave, -1) == pos) FPorNombre.remove(r.Clave);
    r.Clave = Clave(componente->objectName());
    if (r.Clave.isEmpty()) return;
    // A name that an earlier component holds stays that one's.
    const auto it = FPorNombre.constFind(r.Clave);
    if (it == FPorNombre.constEnd() || !FRegistros[*it].Componente) FPorNombre.insert(r.Clave, pos);
}

void TComponentes::Quitar(QObject* componente) {
    const int pos = Posicion(componente);
    if (pos < 0) return;
    TRegistro& r = FRegistros[pos];
    QObject::disconnect(componente, &QObject::objectNameChanged, FContexto.get(), nullptr);
    if (!r.Clave.isEmpty() && FPorNombre.value(r.Clave, -1) == pos) FPorNombre.remove(r.Clave);
    FPorObjeto.remove(componente);
    r = TRegistro();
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
    if (nombre.isEmpty()) return nullptr;
    const auto it = FPorNombre.constFind(Clave(nombre));
    if (it == FPorNombre.constEnd()) return nullptr;
    return FRegistros[*it].Componente.data();
}

TCampo* TComponentes::Campo(const QString& nombre) const {
    if (nombre.isEmpty()) return nullptr;
    const auto it = FPorNombre.constFind(Clave(nombre));
    if (it == FPorNombre.constEnd() || !FRegistros[*it].Componente) return nullptr;
    return FRegistros[*it].Campo.get();
}

void TComponentes::SetOpciones(QObject* componente, unsigned opciones) {
    const int pos = Posicion(componente);
    if (pos >= 0) FRegistros[pos].Opciones = opciones;
}
