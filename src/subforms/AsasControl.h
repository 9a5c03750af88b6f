#pragma once
// Handles to the controls a rules class uses. A rules class declares each control it reaches as a
// handle member (its component name written once, beside its class) and resolves all of them when
// it is installed: a name that finds no control, or a control of another class, then fails the
// install exactly as a binding to a missing name does, instead of a rule that reads "" or writes
// nothing. A handle gives the field wrapper's operations (text, value, state, required mark), so a
// rule never reaches past the wrapper to the widget. Before its install (a test building part of a
// form) a handle is empty: it reads as empty and its writes do nothing.
#include "framework/UCampos.h"
#include "framework/UDefinicionTabla.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TAsas;

class TAsaBase {
public:
    TAsaBase(const TAsaBase&) = delete;
    TAsaBase& operator=(const TAsaBase&) = delete;
    ~TAsaBase();

    const QString& Nombre() const { return FNombre; }
    TAmbitoTabla Ambito() const { return FAmbito; }
    explicit operator bool() const { return !FObjeto.isNull(); }
    QObject* Objeto() const { return FObjeto.data(); }
    QWidget* Widget() const { return qobject_cast<QWidget*>(FObjeto.data()); }
    // The control's field wrapper: its owner's, else one the handle made after the control's kind;
    // nullptr before the install and for a component that is no field.
    TCampo* Campo() const { return FObjeto ? FCampo : nullptr; }

    // The wrapper's operations; empty or nothing without a wrapper.
    QString Texto() const;
    void SetTexto(const QString& texto) const;
    QString Valor() const;
    bool SetValor(const QString& valor) const;
    bool Vacio() const;
    void Vaciar() const;
    bool Habilitado() const;
    void SetEstado(bool habilitado, const QColor& color) const;
    void Desbloquear() const;
    void NoAplica() const;
    // The field's required mark (kinds without the metadata ignore it).
    void SetObligado(bool obligado) const;

protected:
    TAsaBase(TAsas& asas, QString nombre, TAmbitoTabla ambito, const QMetaObject& clase);

private:
    friend class TAsas;
    TAsas* FAsas;
    QString FNombre;
    TAmbitoTabla FAmbito;
    const QMetaObject* FClase;
    QPointer<QObject> FObjeto;
    TCampo* FCampo = nullptr;
    std::unique_ptr<TCampo> FPropio;
};

// A handle to a control of class T (or derived from it).
template <class T>
class TAsa : public TAsaBase {
public:
    TAsa(TAsas& asas, const char* nombre, TAmbitoTabla ambito = TAmbitoTabla::Formulario)
        : TAsaBase(asas, QString::fromUtf8(nombre), ambito, T::staticMetaObject) {}
    TAsa(TAsas& asas, const QString& nombre, TAmbitoTabla ambito = TAmbitoTabla::Formulario)
        : TAsaBase(asas, nombre, ambito, T::staticMetaObject) {}
    // The class was checked when the handle was resolved.
    T* get() const { return static_cast<T*>(Objeto()); }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }
};

// The handles of a family whose member a rule picks at run time (years, rows, numbered boxes),
// resolved together with the others.
template <class T>
class TFamiliaAsas {
public:
    TFamiliaAsas(TAsas& asas, const QStringList& nombres, TAmbitoTabla ambito = TAmbitoTabla::Formulario) {
        for (const QString& n : nombres) {
            FIndice.insert(n, int(FAsas.size()));
            FAsas.push_back(std::make_unique<TAsa<T>>(asas, n, ambito));
        }
    }
    int size() const { return int(FAsas.size()); }
    const TAsa<T>& operator[](int i) const { return *FAsas[std::size_t(i)]; }
    // The member of that name, or nullptr for a name outside the family.
    const TAsa<T>* De(const QString& nombre) const {
        const auto it = FIndice.constFind(nombre);
        return it == FIndice.constEnd() ? nullptr : FAsas[std::size_t(*it)].get();
    }
    auto begin() const { return FAsas.begin(); }
    auto end() const { return FAsas.end(); }

private:
    std::vector<std::unique_ptr<TAsa<T>>> FAsas;
    QHash<QString, int> FIndice;
};

// The handles of one rules class, in declaration order.
class TAsas {
public:
    TAsas() = default;
    TAsas(const TAsas&) = delete;
    TAsas& operator=(const TAsas&) = delete;

    using TBuscador = std::function<QObject*(const QString& nombre, TAmbitoTabla ambito)>;
    // The owner's wrapper of a component, or nullptr for one it keeps none of.
    using TEnvoltorio = std::function<TCampo*(QObject*)>;
    // Resolves every handle; answers the names that found no control or a control of another
    // class (each once, in declaration order).
    QStringList Resolver(const TBuscador& buscar, const TEnvoltorio& envoltorio = {});
    // Resolves and throws std::logic_error naming the misses of the rules class `clase`.
    void Exigir(const char* clase, const TBuscador& buscar, const TEnvoltorio& envoltorio = {});

private:
    friend class TAsaBase;
    std::vector<TAsaBase*> FAsas;
};

// The error an install throws for names its rules use and the controls do not have.
[[noreturn]] void FallarInstalacion(const char* clase, const QStringList& nombres);
