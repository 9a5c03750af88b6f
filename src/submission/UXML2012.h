#pragma once
// Binding of the submission document `dades`: the XML description of one application that the
// agency receives in the application package and that the printout embeds in its first page.
//
// Every class binds one element type; leaves are text children with a getter and a setter each,
// generated from the name tables below. A child is looked up first-by-name and, when missing,
// created and appended at once, also by a getter that only reads; a leaf that is read is given an
// empty text child. So the written document lists children in the order in which the generator
// first touched them, and a leaf that is only read stands there empty, for the "-" filler.
//
// The element types `empreses`, `empresa` and `accionista` of this document are not those of the
// company-data answer (UXMLDadesEmpreses.h): each binding keeps to its own namespace.
#include "common/UNodoXML.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <stdexcept>
#include <string>
#include <vector>

namespace UXML2012 {

// What a handle of the binding stands on.
using TElemento = QDomElement;

// An element type of the document: leaves with exactly one text child, and named element children.
class TNodoDades : public TNodoXML {
public:
    using TNodoXML::TNodoXML;

protected:
    // The leaf's text; a leaf without content receives an empty text child. Throws
    // std::runtime_error when the leaf holds anything else than one text child.
    QString Hoja(const QString& nombre) const;
    // Replaces the text of the leaf's one text child (created when missing); throws as Hoja.
    void SetHoja(const QString& nombre, const QString& texto) const;
    template <class T>
    T Hijo(const QString& nombre) const {
        return T(TNodoXML::Hijo(nombre));
    }
};

// A collection: every child is an item of one element type, appended in the order of Add.
template <class TItem>
class TColeccionDades : public TColeccionXML {
public:
    TColeccionDades() = default;
    TColeccionDades(const QDomElement& e, const QString& item) : TColeccionXML(e, item) {}
    TItem Get(int indice) const { return TItem(Item(indice)); }
    TItem Add() const { return TItem(AddItem()); }
    TItem Insert(int indice) const { return TItem(InsertItem(indice)); }
};

// clang-format off
// UXML2012_NOMBRE(elemento) is the name's literal as the binding being declared takes it.
#define UXML2012_HOJA(Id, elemento)                                                      \
    QString Get_##Id() const { return Hoja(UXML2012_NOMBRE(elemento)); }                 \
    void Set_##Id(const QString& v) const { SetHoja(UXML2012_NOMBRE(elemento), v); }

#define UXML2012_HOJAS_DETALLCOST(X) \
    X(Detallnom, "detallnom") X(Descdetall, "descdetall") X(Detallimportambiva, "detallimportambiva") \
    X(Detallimport, "detallimport") X(Carrec, "carrec") X(Costhora, "costhora") X(Hores, "hores") \
    X(Detallact, "detallact")
#define UXML2012_HOJAS_CATCON(X) \
    X(Categoria, "categoria") X(Concepte, "concepte") X(Pais, "pais") X(Unitats, "unitats") \
    X(Costsubvenprevist, "costsubvenprevist")
#define UXML2012_HOJAS_FASE(X) \
    X(Nomfase, "nomfase") X(Numfase, "numfase") X(Anyfase, "anyfase") X(Incocupacio, "incocupacio")
// The 33 yearly indicators, in declared order; the generators fill them by position.
#define UXML2012_HOJAS_INDICADORES(X) \
    X(CO01, "CO01") X(CO02, "CO02") X(CO06, "CO06") X(CO26, "CO26") X(E021H, "E021H") X(E021D, "E021D") \
    X(E021, "E021") X(F002, "F002") X(RIS3_01, "RIS3-01") X(RIS3_03, "RIS3-03") X(RIS3_05, "RIS3-05") \
    X(RIS3_05_1, "RIS3-05_1") X(RIS3_05_2, "RIS3-05_2") X(RIS3_06, "RIS3-06") X(RIS3_07, "RIS3-07") \
    X(RIS3_08, "RIS3-08") X(RIS3_10, "RIS3-10") X(RIS3_12, "RIS3-12") X(RIS3_14, "RIS3-14") \
    X(RIS3_16, "RIS3-16") X(RIS3_18, "RIS3-18") X(RIS3_20, "RIS3-20") X(RIS3_22, "RIS3-22") \
    X(RIS3_24, "RIS3-24") X(RIS3_26, "RIS3-26") X(RIS3_28, "RIS3-28") X(RIS3_30, "RIS3-30") \
    X(RIS3_32, "RIS3-32") X(RIS3_34, "RIS3-34") X(RIS3_36, "RIS3-36") X(RIS3_38, "RIS3-38") \
    X(RIS3_40, "RIS3-40") X(RIS3_42, "RIS3-42")
#define UXML2012_HOJAS_ANYS(X) X(Any, "any") UXML2012_HOJAS_INDICADORES(X) X(Plafina, "plafina")
#define UXML2012_HOJAS_INDICADORS(X) X(Obsfeder, "obsfeder") X(Obsveskora, "obsveskora")
#define UXML2012_HOJAS_ALTREAJUT(X) \
    X(Mateixprojaj, "mateixprojaj") X(Tipusregimaj, "tipusregimaj") X(Codiexpaj, "codiexpaj") \
    X(Titolprojaj, "titolprojaj") X(Costprevistaj, "costprevistaj") X(Costsubvenaj, "costsubvenaj") \
    X(Importajutaj, "importajutaj") X(Costcreditaj, "costcreditaj") X(Importcreditaj, "importcreditaj") \
    X(Ajutequiv, "ajutequiv") X(Datasolaj, "datasolaj") X(Dataconcessioaj, "dataconcessioaj") \
    X(Orgatorgantaj, "orgatorgantaj") X(Observacionsaj, "observacionsaj")
#define UXML2012_HOJAS_CONTACTE(X) \
    X(Contnomcomplet, "contnomcomplet") X(Contnom, "contnom") X(Contcognom1, "contcognom1") \
    X(Contcognom2, "contcognom2") X(Contnif, "contnif") X(Contemail, "contemail") X(Tipuscont, "tipuscont") \
    X(Representant, "representant") X(Carrec, "carrec")
#define UXML2012_HOJAS_ACCIONISTA(X) \
    X(Dcnom, "dcnom") X(Dcplantilla, "dcplantilla") X(Dcfacturacio, "dcfacturacio") X(Dcpercent, "dcpercent")
#define UXML2012_HOJAS_EMPRESA(X) \
    X(Tipusparticip, "tipusparticip") X(Subtippart, "subtippart") X(Nom, "nom") X(Nif, "nif") \
    X(Adreca, "adreca") X(Cp, "cp") X(Municipi, "municipi") X(Comarca, "comarca") X(Adrecaproj, "adrecaproj") \
    X(Cpproj, "cpproj") X(Municipiproj, "municipiproj") X(Comarcaproj, "comarcaproj") X(Sigla, "sigla") \
    X(Tipusempresa, "tipusempresa") X(Midaempresa, "midaempresa") X(Email, "email") X(Telfmobil, "telfmobil") \
    X(Web, "web") X(Telefon, "telefon") X(Fax, "fax") X(Anyfund, "anyfund") X(Cnae, "cnae") \
    X(Activitat, "activitat") X(Iae, "iae") X(Altresajutssol, "altresajutssol") X(Ajutsminimis, "ajutsminimis") \
    X(Autoritzacio, "autoritzacio") X(Lopd, "lopd") X(Notificacions, "notificacions") \
    X(Seguretatsalut, "seguretatsalut") X(Empresapublica, "empresapublica") X(Darrerextancat, "darrerextancat") \
    X(Facturacio, "facturacio") X(Pressupost, "pressupost") X(Exportacio, "exportacio") X(Plantilla, "plantilla") \
    X(Valoractiu, "valoractiu") X(Despesard, "despesard") X(Facturaciointernacional, "facturaciointernacional") \
    X(Departamentinnovacio, "departamentinnovacio") X(Animlucre, "animlucre") X(Dimensioter, "dimensioter") \
    X(Contractpub, "contractpub") X(Normambient, "normambient") X(Datanormamb, "datanormamb")
#define UXML2012_HOJAS_PAIS(X) X(Nompais, "nompais") X(Ordre, "ordre")
#define UXML2012_HOJAS_ACTIVITAT(X) \
    X(Numact, "numact") X(Nomact, "nomact") X(Datainiact, "datainiact") X(Datafiact, "datafiact") \
    X(Descact, "descact") X(Resultact, "resultact")
#define UXML2012_HOJAS_DOC(X) X(Tipdoc, "tipdoc") X(Refdoc, "refdoc")
#define UXML2012_HOJAS_PROJECTE(X) \
    X(Codiproj, "codiproj") X(Codipls, "codipls") X(Titolproj, "titolproj") X(Datasol, "datasol") X(Nemp, "nemp") \
    X(Iniciproj, "iniciproj") X(Fiproj, "fiproj") X(Tipusproj, "tipusproj") X(Tipussol, "tipussol") \
    X(Modalitat, "modalitat") X(Codisic, "codisic") X(Ambitestrat, "ambitestrat") X(Tecnologia, "tecnologia") \
    X(Importsol, "importsol") X(Costprevist, "costprevist") X(Sap, "sap") X(Cdti, "cdti") \
    X(Inicontract, "inicontract") X(Entcol, "entcol") X(Comunitat, "comunitat") X(Titolprojcast, "titolprojcast") \
    X(Titolprojang, "titolprojang") X(Breudesc, "breudesc")

// An element type with leaves only, or with leaves and the named children the caller adds.
#define UXML2012_ELEMENTO(Clase, HOJAS, ...)                                             \
    class Clase : public TNodoDades {                                                    \
    public:                                                                              \
        using TNodoDades::TNodoDades;                                                    \
        HOJAS(UXML2012_HOJA)                                                             \
        __VA_ARGS__                                                                      \
    };
// A collection and the getter of its item by position.
#define UXML2012_COLECCION(Clase, TItem, item, Acceso)                                   \
    class Clase : public TColeccionDades<TItem> {                                        \
    public:                                                                              \
        Clase() = default;                                                               \
        explicit Clase(const TElemento& e) : TColeccionDades<TItem>(e, UXML2012_NOMBRE(item)) {} \
        TItem Get_##Acceso(int indice) const { return Get(indice); }                     \
    };
#define UXML2012_HIJO(Clase, Acceso, elemento) \
    Clase Get_##Acceso() const { return Hijo<Clase>(UXML2012_NOMBRE(elemento)); }

// The element types, declared for the binding in scope: `indicadors` holds its two leaves and
// then its `anys` items directly, without a wrapper; the list over them is made with the element
// and handed out by its getter.
#define UXML2012_TIPOS \
UXML2012_ELEMENTO(TXMLDetallcostType, UXML2012_HOJAS_DETALLCOST)                                               \
UXML2012_COLECCION(TXMLDetallscostosType, TXMLDetallcostType, "detallcost", Detallcost)                        \
UXML2012_ELEMENTO(TXMLCatconType, UXML2012_HOJAS_CATCON,                                                       \
                  UXML2012_HIJO(TXMLDetallscostosType, Detallscostos, "detallscostos"))                        \
UXML2012_COLECCION(TXMLPressupostType, TXMLCatconType, "catcon", Catcon)                                       \
UXML2012_ELEMENTO(TXMLFaseType, UXML2012_HOJAS_FASE, UXML2012_HIJO(TXMLPressupostType, Pressupost, "pressupost")) \
UXML2012_COLECCION(TXMLFasesType, TXMLFaseType, "fase", Fase)                                                  \
UXML2012_ELEMENTO(TXMLAnysType, UXML2012_HOJAS_ANYS)                                                           \
UXML2012_COLECCION(TXMLAnysTypeList, TXMLAnysType, "anys", Anys)                                               \
class TXMLIndicadorsType : public TNodoDades {                                                                 \
public:                                                                                                        \
    TXMLIndicadorsType() = default;                                                                            \
    explicit TXMLIndicadorsType(const TElemento& e) : TNodoDades(e), FAnys(e) {}                               \
    UXML2012_HOJAS_INDICADORS(UXML2012_HOJA)                                                                   \
    const TXMLAnysTypeList& Get_Anys() const { return FAnys; }                                                 \
\
private:                                                                                                       \
    TXMLAnysTypeList FAnys;                                                                                    \
};                                                                                                             \
UXML2012_ELEMENTO(TXMLAltreajutType, UXML2012_HOJAS_ALTREAJUT)                                                 \
UXML2012_COLECCION(TXMLAltresajutsType, TXMLAltreajutType, "altreajut", Altreajut)                             \
UXML2012_ELEMENTO(TXMLContacteType, UXML2012_HOJAS_CONTACTE)                                                   \
UXML2012_COLECCION(TXMLContactesType, TXMLContacteType, "contacte", Contacte)                                  \
UXML2012_ELEMENTO(TXMLAccionistaType, UXML2012_HOJAS_ACCIONISTA)                                               \
UXML2012_COLECCION(TXMLDistribcapitalType, TXMLAccionistaType, "accionista", Accionista)                       \
UXML2012_ELEMENTO(TXMLEmpresaType, UXML2012_HOJAS_EMPRESA,                                                     \
                  UXML2012_HIJO(TXMLDistribcapitalType, Distribcapital, "distribcapital")                      \
                  UXML2012_HIJO(TXMLContactesType, Contactes, "contactes")                                     \
                  UXML2012_HIJO(TXMLAltresajutsType, Altresajuts, "altresajuts")                               \
                  UXML2012_HIJO(TXMLFasesType, Fases, "fases")                                                 \
                  UXML2012_HIJO(TXMLIndicadorsType, Indicadors, "indicadors"))                                 \
UXML2012_COLECCION(TXMLEmpresesType, TXMLEmpresaType, "empresa", Empresa)                                      \
UXML2012_ELEMENTO(TXMLPaisType, UXML2012_HOJAS_PAIS)                                                           \
UXML2012_COLECCION(TXMLPaisosType, TXMLPaisType, "pais", Pais)                                                 \
UXML2012_ELEMENTO(TXMLActivitatType, UXML2012_HOJAS_ACTIVITAT)                                                 \
UXML2012_COLECCION(TXMLActivitatsType, TXMLActivitatType, "activitat", Activitat)                              \
UXML2012_ELEMENTO(TXMLDocType, UXML2012_HOJAS_DOC)                                                             \
UXML2012_COLECCION(TXMLDocsType, TXMLDocType, "doc", Doc)                                                      \
UXML2012_ELEMENTO(TXMLProjecteType, UXML2012_HOJAS_PROJECTE,                                                   \
                  UXML2012_HIJO(TXMLDocsType, Docs, "docs")                                                    \
                  UXML2012_HIJO(TXMLActivitatsType, Activitats, "activitats")                                  \
                  UXML2012_HIJO(TXMLPaisosType, Paisos, "paisos")                                              \
                  UXML2012_HIJO(TXMLEmpresesType, Empreses, "empreses"))                                       \
UXML2012_COLECCION(TXMLDadesType, TXMLProjecteType, "projecte", Projecte)

#define UXML2012_NOMBRE(elemento) QStringLiteral(elemento)
UXML2012_TIPOS
#undef UXML2012_NOMBRE

// The same element types over a tree of the binding's own, for a document that is built once and
// written out: its generation. The tree keeps the DOM's rules (a child found first-by-name and
// appended when missing, a leaf's one text, the order of first touch) and writes the text that
// TextoDadesRellenado writes of the same document built through the DOM, without the DOM's costs.
namespace arbol {

class TArbolDades;
// An element name of the binding: its literal and a hash of it, both fixed when compiled.
struct TNombre {
    template <qsizetype N>
    consteval TNombre(const char16_t (&literal)[N]) : Texto(literal, N - 1), Hash(HashDe(literal, N - 1)) {}
    QStringView Texto;
    quint64 Hash;

private:
    static constexpr quint64 HashDe(const char16_t* s, qsizetype n) {
        quint64 h = 1469598103934665603ull;
        for (qsizetype i = 0; i < n; ++i) h = (h ^ s[i]) * 1099511628211ull;
        return h ^ (h >> 29);
    }
};

struct TElemento {
    TArbolDades* Arbol = nullptr;
    int Nodo = -1;
};

class TNodoDades {
public:
    TNodoDades() = default;
    explicit TNodoDades(const TElemento& e) : FElemento(e) {}
    TElemento Elemento() const { return FElemento; }

protected:
    QString Hoja(TNombre nombre) const;
    void SetHoja(TNombre nombre, const QString& texto) const;
    template <class T>
    T Hijo(TNombre nombre) const {
        return T(TElemento{FElemento.Arbol, NodoHijo(nombre)});
    }

private:
    int NodoHijo(TNombre nombre) const;
    TElemento FElemento;
};

template <class TItem>
class TColeccionDades {
public:
    TColeccionDades() = default;
    TColeccionDades(const TElemento& e, TNombre item) : FElemento(e), FItem(item) {}
    TElemento Elemento() const { return FElemento; }
    int Count() const;
    TItem Get(int indice) const { return TItem(TElemento{FElemento.Arbol, NodoItem(indice)}); }
    TItem Add() const { return TItem(TElemento{FElemento.Arbol, NodoNuevo()}); }

private:
    int NodoItem(int indice) const;  // throws std::out_of_range
    int NodoNuevo() const;
    TElemento FElemento;
    TNombre FItem = TNombre(u"");
};

#define UXML2012_NOMBRE(elemento) TNombre(u"" elemento)
UXML2012_TIPOS
#undef UXML2012_NOMBRE

// One document under construction: the root `dades` and every element below it, each naming its
// first and last child and its next sibling; a leaf holds its text instead of children.
class TArbolDades {
public:
    TArbolDades();
    TArbolDades(const TArbolDades&) = delete;
    TArbolDades& operator=(const TArbolDades&) = delete;
    TXMLDadesType Dades() { return TXMLDadesType(TElemento{this, 0}); }
    // The document's text as TextoDadesRellenado writes it.
    QByteArray TextoRellenado() const;
    // The same, and in `texto` that text as QString::fromUtf8 reads it back.
    void TextoRellenado(QString& texto, QByteArray& utf8) const;

private:
    friend class TNodoDades;
    template <class>
    friend class TColeccionDades;
    struct TNodo {
        TNombre Nombre;
        QString Texto;
        bool EsHoja = false;  // holds a text, empty or not
        int Primero = -1, Ultimo = -1, Siguiente = -1;
        quint64 Nombres = 0;  // a bit for each name among the children (BitNombre)
    };
    int Hijo(int padre, TNombre nombre);       // the first of that name, appended when missing
    int Anyadir(int padre, TNombre nombre);    // appended
    int Item(int padre, TNombre nombre, int indice) const;  // -1 past the end
    TNodo& Nodo(int n);
    char16_t* Escribir(char16_t* destino, int n) const;  // returns the end of what it wrote
    QString Texto(bool& sustitutos) const;  // `sustitutos`: whether it holds any surrogate code unit
    std::vector<TNodo> FNodos;
};

template <class TItem>
int TColeccionDades<TItem>::Count() const {
    int n = 0;
    if (!FElemento.Arbol) return 0;
    while (FElemento.Arbol->Item(FElemento.Nodo, FItem, n) >= 0) ++n;
    return n;
}
template <class TItem>
int TColeccionDades<TItem>::NodoItem(int indice) const {
    const int n = indice < 0 || !FElemento.Arbol ? -1 : FElemento.Arbol->Item(FElemento.Nodo, FItem, indice);
    if (n < 0) throw std::out_of_range("Índex de llista fora de límits (" + std::to_string(indice) + ")");
    return n;
}
template <class TItem>
int TColeccionDades<TItem>::NodoNuevo() const {
    if (!FElemento.Arbol) throw std::runtime_error("Element XML inexistent.");
    return FElemento.Arbol->Anyadir(FElemento.Nodo, FItem);
}

}  // namespace arbol

#undef UXML2012_ELEMENTO
#undef UXML2012_COLECCION
#undef UXML2012_HIJO
// clang-format on

// The interface names the rest of the system uses.
using IXMLDadesType = TXMLDadesType;
using IXMLProjecteType = TXMLProjecteType;
using IXMLDocsType = TXMLDocsType;
using IXMLDocType = TXMLDocType;
using IXMLActivitatsType = TXMLActivitatsType;
using IXMLActivitatType = TXMLActivitatType;
using IXMLPaisosType = TXMLPaisosType;
using IXMLPaisType = TXMLPaisType;
using IXMLEmpresesType = TXMLEmpresesType;
using IXMLEmpresaType = TXMLEmpresaType;
using IXMLDistribcapitalType = TXMLDistribcapitalType;
using IXMLAccionistaType = TXMLAccionistaType;
using IXMLContactesType = TXMLContactesType;
using IXMLContacteType = TXMLContacteType;
using IXMLAltresajutsType = TXMLAltresajutsType;
using IXMLAltreajutType = TXMLAltreajutType;
using IXMLFasesType = TXMLFasesType;
using IXMLFaseType = TXMLFaseType;
using IXMLPressupostType = TXMLPressupostType;
using IXMLCatconType = TXMLCatconType;
using IXMLDetallscostosType = TXMLDetallscostosType;
using IXMLDetallcostType = TXMLDetallcostType;
using IXMLIndicadorsType = TXMLIndicadorsType;
using IXMLAnysType = TXMLAnysType;
using IXMLAnysTypeList = TXMLAnysTypeList;

// A new document: the declaration and an empty root `dades`.
QDomDocument NuevoDocumentoDades();
// Binds the root element `dades`. Throws std::runtime_error when the root is missing or named otherwise.
TXMLDadesType GetDades(const QDomDocument& documento);

// The "-" filler: below `nodo`, every element whose one child is an empty text becomes "-".
void RellenarNodosVacios(const QDomNode& nodo);
// Its step for one node.
void RellenarNodoVacio(const QDomNode& nodo);

// The document as the agency reads it: the declaration, CR LF, the root without indentation or
// whitespace between elements (childless elements as <x/>), CR LF; UTF-8.
QByteArray TextoDades(const QDomDocument& documento);
// The same text as after RellenarNodosVacios on the root, in one walk and without changing the document.
QByteArray TextoDadesRellenado(const QDomDocument& documento);

}  // namespace UXML2012
