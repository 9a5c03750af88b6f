#pragma once
// The application data document: one XML document with the root "solicitud" per application,
// stored enciphered as "Sol·licituds/<name>.tvk". The typed binding below wraps the DOM elements;
// every getter creates a missing child on first access, so a document keeps its elements in the
// order in which they were first touched; an index outside a collection throws std::out_of_range.
//
// One serialiser (TextoXML) gives the text of the root element; the data file and both digests are
// computed from it, so a save, a reopen and the unchanged check always agree.
#include "common/UNodoXML.h"
#include "platform/EscrituraAtomica.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>
#include <new>

// The element binding under every type below (UNodoXML.h).
using TXMLNodo = TNodoXML;
using TXMLColeccion = TColeccionXML;

// A walk along a node's children with one handle. Every handle copy takes and drops a reference
// (an atomic count) and QDomNode has no move, so `n = n.nextSibling()` costs two copies more than
// the step needs; the walk makes each step's handle in the place of the one before. The walks over
// every field and every stored cell of every annex use it.
class THijosDom {
public:
    explicit THijosDom(const QDomNode& padre) { new (FHueco[0]) QDomNode(padre.firstChild()); }
    THijosDom(const THijosDom&) = delete;
    THijosDom& operator=(const THijosDom&) = delete;
    ~THijosDom() { Actual().~QDomNode(); }
    const QDomNode& operator*() const { return Actual(); }
    const QDomNode* operator->() const { return &Actual(); }
    bool Fin() const { return Actual().isNull(); }
    void Siguiente() {
        const int otro = 1 - FCual;
        new (FHueco[otro]) QDomNode(Actual().nextSibling());
        Actual().~QDomNode();
        FCual = otro;
    }
    // Whether the node is an element of that name. The program's documents hold no prefixed names,
    // so an element's node name is its tag name.
    bool Es(const QString& nombre) const { return Actual().isElement() && Actual().nodeName() == nombre; }
    bool Es(QLatin1String nombre) const { return Actual().isElement() && Actual().nodeName() == nombre; }

private:
    QDomNode& Actual() const { return *std::launder(reinterpret_cast<QDomNode*>(FHueco[FCual])); }
    alignas(QDomNode) mutable unsigned char FHueco[2][sizeof(QDomNode)];
    int FCual = 0;
};

// A collection whose items are bound as TItem: Recorrer walks them in document order, as Items()
// lists them, and stops when `paso` returns false. The loops over every field of every annex
// (list, status check, totals, summaries, the printout: some ten thousand fields a pass) use it.
template <class TItem>
class TColeccionDe : public TXMLColeccion {
public:
    using TXMLColeccion::TXMLColeccion;
    template <class F>
    void Recorrer(F paso) const {
        for (THijosDom n(FElemento); !n.Fin(); n.Siguiente())
            if (n.Es(FItem) && !paso(TItem(n->toElement()))) return;
    }
};

// A field, "nombre" then "valor". Both getters read a field of the shape every save writes (each
// leaf holding one text or none) straight from its nodes, and any other shape by tag name, which
// completes a missing leaf as every getter does.
class TXMLCampoType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    QString Get_Nombre() const;
    QString Get_Valor() const;
    void Set_Nombre(const QString& v) const { SetTextoHijo(QStringLiteral("nombre"), v); }
    void Set_Valor(const QString& v) const { SetTextoHijo(QStringLiteral("valor"), v); }
};

class TXMLCamposType : public TColeccionDe<TXMLCampoType> {
public:
    TXMLCamposType() = default;
    explicit TXMLCamposType(const QDomElement& e) : TColeccionDe(e, QStringLiteral("campo")) {}
    TXMLCampoType Get_Campo(int i) const { return TXMLCampoType(Item(i)); }
    TXMLCampoType Add() const { return TXMLCampoType(AddItem()); }
    TXMLCampoType Insert(int i) const { return TXMLCampoType(InsertItem(i)); }
};

// A row: a collection of text items "columna".
class TXMLFilaType : public TXMLColeccion {
public:
    TXMLFilaType() = default;
    explicit TXMLFilaType(const QDomElement& e) : TXMLColeccion(e, QStringLiteral("columna")) {}
    QString Get_Columna(int i) const;
    QStringList Columnas() const;  // every cell's text, in one pass
    QDomElement Add(const QString& texto) const;
    QDomElement Insert(int i, const QString& texto) const;
};

class TXMLFilasType : public TColeccionDe<TXMLFilaType> {
public:
    TXMLFilasType() = default;
    explicit TXMLFilasType(const QDomElement& e) : TColeccionDe(e, QStringLiteral("fila")) {}
    TXMLFilaType Get_Fila(int i) const { return TXMLFilaType(Item(i)); }
    TXMLFilaType Add() const { return TXMLFilaType(AddItem()); }
    TXMLFilaType Insert(int i) const { return TXMLFilaType(InsertItem(i)); }
    // The collection made to hold `filas` rows, row i the cells celdas(i): the same text as clearing
    // it and adding every row again. Rows as a save writes them (nothing but rows of cells of text)
    // are rewritten in place, which spares a save rebuilding every cell of every table.
    void Reescribir(int filas, const std::function<QStringList(int)>& celdas) const;
};

class TXMLTablaType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    QString Get_Id() const { return TextoHijo(QStringLiteral("id")); }
    TXMLFilasType Get_Filas() const { return TXMLFilasType(Hijo(QStringLiteral("filas"))); }
    void Set_Id(const QString& v) const { SetTextoHijo(QStringLiteral("id"), v); }
};

class TXMLTablasType : public TColeccionDe<TXMLTablaType> {
public:
    TXMLTablasType() = default;
    explicit TXMLTablasType(const QDomElement& e) : TColeccionDe(e, QStringLiteral("tabla")) {}
    TXMLTablaType Get_Tabla(int i) const { return TXMLTablaType(Item(i)); }
    TXMLTablaType Add() const { return TXMLTablaType(AddItem()); }
    TXMLTablaType Insert(int i) const { return TXMLTablaType(InsertItem(i)); }
};

class TXMLDatos_anexoPersonalType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    TXMLCamposType Get_Campos() const { return TXMLCamposType(Hijo(QStringLiteral("campos"))); }
    TXMLTablasType Get_Tablas() const { return TXMLTablasType(Hijo(QStringLiteral("tablas"))); }
};

class TXMLAnexoPersonalType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    QString Get_Id() const { return TextoHijo(QStringLiteral("id")); }
    TXMLDatos_anexoPersonalType Get_Datos_anexoPersonal() const {
        return TXMLDatos_anexoPersonalType(Hijo(QStringLiteral("datos_anexoPersonal")));
    }
    void Set_Id(const QString& v) const { SetTextoHijo(QStringLiteral("id"), v); }
};

class TXMLAnexosPersonalType : public TColeccionDe<TXMLAnexoPersonalType> {
public:
    TXMLAnexosPersonalType() = default;
    explicit TXMLAnexosPersonalType(const QDomElement& e) : TColeccionDe(e, QStringLiteral("anexoPersonal")) {}
    TXMLAnexoPersonalType Get_AnexoPersonal(int i) const { return TXMLAnexoPersonalType(Item(i)); }
    TXMLAnexoPersonalType Add() const { return TXMLAnexoPersonalType(AddItem()); }
    TXMLAnexoPersonalType Insert(int i) const { return TXMLAnexoPersonalType(InsertItem(i)); }
};

class TXMLDatos_anexoType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    TXMLCamposType Get_Campos() const { return TXMLCamposType(Hijo(QStringLiteral("campos"))); }
    TXMLTablasType Get_Tablas() const { return TXMLTablasType(Hijo(QStringLiteral("tablas"))); }
};

class TXMLAnexoType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    QString Get_Id() const { return TextoHijo(QStringLiteral("id")); }
    TXMLDatos_anexoType Get_Datos_anexo() const { return TXMLDatos_anexoType(Hijo(QStringLiteral("datos_anexo"))); }
    void Set_Id(const QString& v) const { SetTextoHijo(QStringLiteral("id"), v); }
};

class TXMLAnexosType : public TColeccionDe<TXMLAnexoType> {
public:
    TXMLAnexosType() = default;
    explicit TXMLAnexosType(const QDomElement& e) : TColeccionDe(e, QStringLiteral("anexo")) {}
    TXMLAnexoType Get_Anexo(int i) const { return TXMLAnexoType(Item(i)); }
    TXMLAnexoType Add() const { return TXMLAnexoType(AddItem()); }
    TXMLAnexoType Insert(int i) const { return TXMLAnexoType(InsertItem(i)); }
};

class TXMLDatosType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    TXMLCamposType Get_Campos() const { return TXMLCamposType(Hijo(QStringLiteral("campos"))); }
    TXMLTablasType Get_Tablas() const { return TXMLTablasType(Hijo(QStringLiteral("tablas"))); }
    TXMLAnexosType Get_Anexos() const { return TXMLAnexosType(Hijo(QStringLiteral("anexos"))); }
};

class TXMLCabeceraType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    QString Get_Versionform() const { return TextoHijo(QStringLiteral("versionform")); }
    QString Get_Versionproy() const { return TextoHijo(QStringLiteral("versionproy")); }
    QString Get_Version() const { return TextoHijo(QStringLiteral("version")); }
    QString Get_Hash() const { return TextoHijo(QStringLiteral("hash")); }
    QString Get_Estado() const { return TextoHijo(QStringLiteral("estado")); }
    QString Get_CodigoTAVEK() const { return TextoHijo(QStringLiteral("codigoTAVEK")); }
    QString Get_Cdnumrefdocum() const { return TextoHijo(QStringLiteral("cdnumrefdocum")); }
    QString Get_Fcregistro() const { return TextoHijo(QStringLiteral("fcregistro")); }
    QString Get_Dsdestino() const { return TextoHijo(QStringLiteral("dsdestino")); }
    QString Get_CodigoSeguro() const { return TextoHijo(QStringLiteral("codigoSeguro")); }
    void Set_Versionform(const QString& v) const { SetTextoHijo(QStringLiteral("versionform"), v); }
    void Set_Versionproy(const QString& v) const { SetTextoHijo(QStringLiteral("versionproy"), v); }
    void Set_Version(const QString& v) const { SetTextoHijo(QStringLiteral("version"), v); }
    void Set_Hash(const QString& v) const { SetTextoHijo(QStringLiteral("hash"), v); }
    void Set_Estado(const QString& v) const { SetTextoHijo(QStringLiteral("estado"), v); }
    void Set_CodigoTAVEK(const QString& v) const { SetTextoHijo(QStringLiteral("codigoTAVEK"), v); }
    void Set_Cdnumrefdocum(const QString& v) const { SetTextoHijo(QStringLiteral("cdnumrefdocum"), v); }
    void Set_Fcregistro(const QString& v) const { SetTextoHijo(QStringLiteral("fcregistro"), v); }
    void Set_Dsdestino(const QString& v) const { SetTextoHijo(QStringLiteral("dsdestino"), v); }
    void Set_CodigoSeguro(const QString& v) const { SetTextoHijo(QStringLiteral("codigoSeguro"), v); }
};

class TXMLSolicitudType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    TXMLCabeceraType Get_Cabecera() const { return TXMLCabeceraType(Hijo(QStringLiteral("cabecera"))); }
    TXMLDatosType Get_Datos() const { return TXMLDatosType(Hijo(QStringLiteral("datos"))); }
};

// The interface names the rest of the system uses.
using IXMLSolicitudType = TXMLSolicitudType;
using IXMLCabeceraType = TXMLCabeceraType;
using IXMLDatosType = TXMLDatosType;
using IXMLCamposType = TXMLCamposType;
using IXMLCampoType = TXMLCampoType;
using IXMLTablasType = TXMLTablasType;
using IXMLTablaType = TXMLTablaType;
using IXMLFilasType = TXMLFilasType;
using IXMLFilaType = TXMLFilaType;
using IXMLAnexosType = TXMLAnexosType;
using IXMLAnexoType = TXMLAnexoType;
using IXMLDatos_anexoType = TXMLDatos_anexoType;
using IXMLAnexosPersonalType = TXMLAnexosPersonalType;
using IXMLAnexoPersonalType = TXMLAnexoPersonalType;
using IXMLDatos_anexoPersonalType = TXMLDatos_anexoPersonalType;

// Binds the root element "solicitud" of a document. Throws std::runtime_error when the document's
// root is missing or has another name.
TXMLSolicitudType GetSolicitud(const QDomDocument& documento);

// ---- Text form ----------------------------------------------------------------------------------

// The serialiser: the element with all its content, no declaration, no indentation, empty elements
// in their short form.
QString TextoXML(const QDomElement& elemento);
// The data file's plain text: the XML declaration (version 1.0, UTF-8) and the root's text, in UTF-8.
QByteArray TextoFichero(const QDomDocument& documento);
// Parses a document's text; every text is kept as written (also blank-only values).
// Throws std::runtime_error with the parser's message when the text is not well-formed XML.
QDomDocument CargarDocumento(const QByteArray& texto);
// CargarDocumento's two roads. The quick one reads the forms of XML the program and ordinary editors
// write (UTF-8, elements without attributes or namespaces, entities, character references, CDATA,
// any layout) and gives false, leaving `documento` as it was, on anything else, faults included;
// the general one reads any XML and reports its faults. Where the quick one reads, both build the
// same tree.
bool CargarDocumentoRapido(const QByteArray& texto, QDomDocument& documento);
QDomDocument CargarDocumentoGeneral(const QByteArray& texto);
// A document holding only an empty "solicitud" element.
QDomDocument DocumentoVacio();

// ---- Header and digest --------------------------------------------------------------------------

// A new application's header: versionform, versionproy, version, hash, estado, codigoTAVEK.
void EscribirCabeceraNueva(const TXMLSolicitudType& raiz);

// The header digest: hash emptied, SHA-256 of the root's text in Windows-1252 (64 upper-case hex),
// stored in hash and returned. Never throws; on failure hash stays empty and an empty text comes back.
QString CalcularHash(const TXMLSolicitudType& raiz);
// The root's UTF-8 text with hash emptied (hash is put back afterwards): what the unchanged check
// keeps of the last open or save and compares byte for byte. Unlike the header digest it tells
// apart characters that Windows-1252 cannot hold, and it is never written anywhere, so a plain
// comparison serves where a digest would cost a pass over the whole text. Never throws; empty on
// failure.
QByteArray TextoComparacion(const TXMLSolicitudType& raiz);

// What a save needs of the document from one serialisation: the header digest, stored in hash and
// returned as CalcularHash does; with comparacion, the text TextoComparacion would give then; with
// fichero, the data file's text TextoFichero would give then. Never throws; on failure an empty
// digest comes back, comparacion and fichero are left empty and hash may stay empty.
QString CalcularHashes(const TXMLSolicitudType& raiz, QByteArray* comparacion, QByteArray* fichero = nullptr);

// ---- Files and folders --------------------------------------------------------------------------

// Whether a text can be an application's name: it names a data file and a folder directly inside
// the applications folder (not empty, not "." or "..", no path separator or reserved character, no
// leading or trailing blank or dot).
bool NombreSolicitudValido(const QString& nombre);
// "Sol·licituds/<name>.tvk" below the program folder. Throws std::runtime_error for an invalid name.
QString RutaFicheroSolicitud(const QString& nombre);
// The companion folder "Sol·licituds/<name>" (no trailing '/'), checked to be a direct child of the
// applications folder. Throws std::runtime_error for an invalid name.
QString CarpetaSolicitud(const QString& nombre);

// Reads a data file, deciphers it in memory and parses it; no plain copy ever reaches the disk.
// Throws std::runtime_error when the file cannot be read or deciphered, or is no XML document.
QDomDocument LeerDocumentoCifrado(const QString& ruta);
QDomDocument LeerSolicitud(const QString& nombre);
// An application's file as an open takes it: the document, the header digest it holds, and the
// unchanged check's text (TextoComparacion) when the document is exactly the one that digest was
// taken of (else empty, so the unchanged check answers false). Throws as LeerSolicitud does, and
// when the root is no "solicitud".
// The digests a reading ahead takes of a large text before it is parsed, taking the root and the
// digest's element to lie where a scan of the text finds them: offsets of the root's first and past
// its last byte, of the byte after the digest element's name and past its end. The parse uses them
// only where it finds the text to be exactly the serialiser's, with both in those places.
struct TDigestosAnticipados {
    qsizetype Raiz = -1, FinRaiz = -1, Hash = -1, FinHash = -1;
    QString Digesto;
    QByteArray Comparacion;
};
struct TLecturaSolicitud {
    QDomDocument Documento;
    QString Hash;
    QByteArray TextoComparacion;
    // Left by a reading ahead of a large file: its deciphered text, not parsed yet, and the digests
    // being taken of it on a thread of their own meanwhile (none when no thread was to be had).
    bool Pendiente = false;
    QByteArray Texto;
    std::shared_future<TDigestosAnticipados> Digestos;
};
TLecturaSolicitud LeerSolicitudConHashes(const QString& nombre);
// The same of a data file's deciphered text: parsed, then digested. A text that is exactly what the
// serialiser writes of the tree it gives (as the program saves its files) is digested as it is,
// with no second serialisation.
TLecturaSolicitud LeerTextoConHashes(const QByteArray& plano);
// The reading ahead of an open, given the file's path: it touches nothing but that file, so it may
// run on a thread of its own while the form is made. The file is read and deciphered; a text of up
// to kLecturaAnticipadaCompleta bytes is parsed and digested too. A larger one is left pending:
// a thread's fresh memory makes building a large document there slower than on the GUI thread,
// slower than the whole form, so it is built by CompletarLectura where the open goes on.
constexpr qsizetype kLecturaAnticipadaCompleta = qsizetype(2) << 20;
TLecturaSolicitud LeerFicheroConHashes(const QString& ruta);
// A reading with nothing pending: the pending text parsed and digested (throwing as
// LeerSolicitudConHashes does), a complete reading given back as it is.
TLecturaSolicitud CompletarLectura(TLecturaSolicitud lectura);
// Only the header of a data file: a document of the root element holding its "cabecera", read
// from the first bytes of the file when they hold the whole header (else from the whole file).
// Throws as LeerDocumentoCifrado does; the rest of the file is not checked.
QDomDocument LeerCabeceraCifrada(const QString& ruta);
// Serialises the document, enciphers it in memory and replaces the file atomically; a failure
// leaves the previous file as it was. Throws std::runtime_error on failure.
void GuardarDocumentoCifrado(const QDomDocument& documento, const QString& ruta);
// Enciphers bytes in memory and replaces the file atomically (throws on failure).
void EscribirFicheroCifrado(const QByteArray& plano, const QString& ruta);

// The device a data file's bytes are written through, made over the save file: by default the
// save file itself. Tests hand in one that fails (a full disk, a write that breaks off); an empty
// function restores the default. Whatever fails, the previous file stays as it was.
using TDispositivoEscritura = std::function<std::unique_ptr<QIODevice>(QIODevice& fichero)>;
void SetDispositivoEscrituraParaPruebas(TDispositivoEscritura fabrica);

// Puts the header and the data first in the root, the header's own elements (versionform,
// versionproy, version, hash, estado, codigoTAVEK) first in the header and campos, tablas, anexos
// first in the data, each in that order and created when missing: the order a new document is
// built in. A save writes this order, so a file whose parts came in another order reads as
// unchanged right after it is saved.
void OrdenFijo(const TXMLSolicitudType& raiz);
