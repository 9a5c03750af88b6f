#pragma once
// TComponentes: the ordered registry of a form's or a frame's own components (controls and
// non-visual groups). The order is the component order the binding stores fields in; a name index
// beside it answers look-ups without regard to case, as the old component look-up did, and refuses
// a second component of a name in constant time. Each entry carries the field wrapper of its kind
// (UCampos.h: the one its kind's factory made with it) and the options its owner declared for it.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

class TCampo;
class IFrameComponentes;

// What the owner declares about a component when it registers it.
enum TOpcionComponente : unsigned {
    ocNinguna = 0,
    ocNoGuardar = 1,   // never stored in the document (computed or shown-only fields and tables)
    ocSinBloqueo = 2,  // usable on a locked application too: a lock and an unlock leave it as it is
    ocBotonTabla = 4,  // a table's command button: hidden while the application is locked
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
    // A control among the components and the controls of the embedded frames registered here, in
    // registration order: a frame answers through its own look-up, any other component when its
    // name is exactly nombre. nullptr when none.
    QObject* BuscarControl(const QString& nombre) const;
    int Count() const;  // live components
    // The embedded frames registered here, in order, and a component of one of them (the first
    // frame that has the name, any case); nullptr when none.
    QList<QObject*> Frames() const;
    QObject* BuscarEnFrames(const QString& nombre) const;

    struct TEntrada {
        QObject* Componente;
        TCampo* Campo;       // its field wrapper; nullptr for what is no field (groups, frames, buttons)
        TCampo* Envoltorio;  // its wrapper of any kind (labels and buttons too); nullptr for groups and frames
        unsigned Opciones;
    };
    // Live entries, in order.
    QList<TEntrada> Entradas() const;
    // The entry of a registered component; Componente is nullptr when it is not registered.
    TEntrada Entrada(const QObject* componente) const;
    TCampo* Campo(const QString& nombre) const;       // a field's wrapper, by name
    TCampo* Envoltorio(const QString& nombre) const;  // the wrapper of any kind, by name
    // The wrapper of a registered component, here or in an embedded frame registered here.
    TCampo* CampoDe(const QObject* componente) const;
    void SetOpciones(QObject* componente, unsigned opciones);
    // Grows with every registration, removal, rename, deletion and change of options.
    quint64 Cambios() const { return FCambios; }

private:
    struct TRegistro {
        QPointer<QObject> Componente;
        std::shared_ptr<TCampo> Campo;
        unsigned Opciones = 0;
        IFrameComponentes* Frame = nullptr;  // set when it is an embedded frame as it is registered
        quint64 Hash = 0;                    // of the name it is indexed under, while it is indexed
    };
    // The name index answers a look-up from three compact arrays, so that a probe touches no
    // component, no QString and no entry: an open-addressing table of slots of four bytes, the
    // case-folded names one after another in one character array (each padded to whole words of
    // four characters, which are hashed and compared a word at a time), and per position its name's
    // place there and the object to answer. A slot packs a position (its low FBitsPosicion bits:
    // 0 free, 1 freed, else the position + 2) under the top bits of the name's hash, which settle
    // nearly every probe that is not the name without reading a name. Names are compared without
    // regard to case, each character case-folded.
    struct TClave {
        QObject* Objeto = nullptr;  // what a look-up answers; nullptr once gone
        quint32 Inicio = 0;
        quint32 Longitud = 0;  // 0: not indexed (no name, or a name an earlier component holds)
    };
    // Whether the entry at pos is indexed under these case-folded characters.
    bool MismaClave(size_t pos, const char16_t* plegado, qsizetype n) const noexcept;
    bool MismaClaveLarga(size_t pos, QStringView nombre) const noexcept;  // folds as it compares
    int BuscarPosicion(QStringView nombre) const;                         // -1 when no live component has that name
    void InsertarIndice(quint64 hash, int pos);
    void Reindexar(qsizetype ranuras);
    quint32 Ranura(quint64 hash, int pos) const noexcept;
    void CompactarTexto();
    int Posicion(const QObject* componente) const;  // -1 when not registered (or gone)
    static TEntrada EntradaDe(const TRegistro& r);
    void Indexar(int pos);
    void Desindexar(int pos);
    void Renombrado(QObject* componente);
    void Destruido(int pos);

    QList<TRegistro> FRegistros;  // removed entries stay as holes, so positions hold
    quint64 FCambios = 0;
    QHash<const QObject*, int> FPorObjeto;
    // Per position, beside FRegistros: what a look-up answers and where its name is.
    std::vector<TClave> FClaves;
    std::vector<int> FFrames;      // positions of the embedded frames, in order
    std::vector<char16_t> FTexto;  // the indexed names, case-folded; renamed and gone ones leave gaps
    size_t FTextoLibre = 0;        // characters in those gaps
    // Look-ups mostly come in registration order (a document stores its fields in that order):
    // the entry after the last one found is tried before the table, which keeps such a walk on
    // memory it reads in sequence.
    mutable size_t FSiguiente = 0;
    std::vector<quint32> FRanuras;  // a power of two in size, at most half of it used (freed included)
    int FBitsPosicion = 8;          // enough bits for every position + 2
    qsizetype FUsadas = 0;
    std::unique_ptr<QObject> FContexto;  // ends the connections with the registry
};

// An embedded frame: its controls belong to it, not to the form that holds it.
class IFrameComponentes {
public:
    virtual ~IFrameComponentes() = default;
    virtual const TComponentes& ComponentesFrame() const = 0;
};
