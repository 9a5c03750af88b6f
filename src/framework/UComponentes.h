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
#include <QStringView>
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
        QObject* Objeto = nullptr;  // the same, cleared when it is destroyed (what look-ups answer)
        std::shared_ptr<TCampo> Campo;
        unsigned Opciones = 0;
        QString Clave;  // the name it is indexed under; empty when none
    };
    // The name index: an open-addressing table of (folded-name hash, position), small enough to
    // stay in the processor's cache at tens of thousands of names; a hit is confirmed against the
    // entry's own name. Names are compared without regard to case, each character case-folded.
    struct TRanura {
        quint64 Hash = 0;
        qint32 Posicion = -1;  // -1 free, -2 freed (the probe goes on past it)
    };
    static quint64 HashNombre(QStringView s) noexcept;
    static bool MismoNombre(QStringView a, QStringView b) noexcept;
    int BuscarPosicion(QStringView nombre) const;  // -1 when no live component has that name
    void InsertarIndice(quint64 hash, int pos);
    void Reindexar(qsizetype ranuras);
    int Posicion(const QObject* componente) const;  // -1 when not registered (or gone)
    void Indexar(int pos);
    void Desindexar(int pos);
    void Renombrado(QObject* componente);
    void Destruido(int pos);

    QList<TRegistro> FRegistros;          // removed entries stay as holes, so positions hold
    QHash<const QObject*, int> FPorObjeto;
    QList<TRanura> FRanuras;  // a power of two in size, at most half of it used (freed included)
    qsizetype FUsadas = 0;
    std::unique_ptr<QObject> FContexto;   // ends the connections with the registry
};

// An embedded frame: its controls belong to it, not to the form that holds it.
class IFrameComponentes {
public:
    virtual ~IFrameComponentes() = default;
    virtual const TComponentes& ComponentesFrame() const = 0;
};
