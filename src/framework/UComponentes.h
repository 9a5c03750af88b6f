#pragma once
// TComponentes: the ordered registry of a form's or a frame's own components (controls and
// non-visual groups). The order is the component order the binding stores fields in; a name index
// beside it answers look-ups without regard to case, as the old component look-up did, and refuses
// a second component of a name in constant time. Each entry carries the field wrapper of its kind
// (UCampos.h) and the options its owner declared for it.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class TCampo;

// What the owner declares about a component when it registers it.
enum TOpcionComponente : unsigned {
    ocNinguna = 0,
    ocNoGuardar = 1,  // never stored in the document (computed or shown-only fields and tables)
};

class TComponentes {
public:
    TComponentes();
    ~TComponentes();
    TComponentes(const TComponentes&) = delete;
    TComponentes& operator=(const TComponentes&) = delete;

    // Appended once, in the order of registration (registering it again changes nothing). Throws
    // std::invalid_argument when another live component already has its name (any case).
    void Registrar(QObject* componente, unsigned opciones = ocNinguna);
    void Quitar(QObject* componente);
    QList<QObject*> Lista() const;                 // components still alive, in order
    QObject* Buscar(const QString& nombre) const;  // by name, any case; nullptr when none
    int Count() const;                             // live components

    struct TEntrada {
        QObject* Componente;
        TCampo* Campo;  // its field wrapper; nullptr for what is no field (groups, frames, buttons)
        unsigned Opciones;
    };
    // Live entries, in order.
    QList<TEntrada> Entradas() const;
    // The entry of a registered component; Componente is nullptr when it is not registered.
    TEntrada Entrada(const QObject* componente) const;
    TCampo* Campo(const QString& nombre) const;
    void SetOpciones(QObject* componente, unsigned opciones);

private:
    struct TRegistro {
        QPointer<QObject> Componente;
        std::shared_ptr<TCampo> Campo;
        unsigned Opciones = 0;
        QString Clave;  // the indexed name, folded
    };
    static QString Clave(const QString& nombre) { return nombre.toCaseFolded(); }
    int Posicion(const QObject* componente) const;  // -1 when not registered (or gone)
    void Renombrado(QObject* componente);

    QList<TRegistro> FRegistros;          // removed entries stay as holes, so positions hold
    QHash<const QObject*, int> FPorObjeto;
    QHash<QString, int> FPorNombre;
    std::unique_ptr<QObject> FContexto;   // ends the rename connections with the registry
};

// An embedded frame: its controls belong to it, not to the form that holds it.
class IFrameComponentes {
public:
    virtual ~IFrameComponentes() = default;
    virtual const TComponentes& ComponentesFrame() const = 0;
};
