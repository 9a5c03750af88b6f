#pragma once
// Binding of the company-data document `empreses` that the agency's company-data service answers
// for a tax number: one company with its registered data, its last financial year and the
// shareholders of that year. All values are text, bound through the common element binding
// (UNodoXML.h): a child element is created on first access, so a missing element reads as an
// empty text and is then in the document, empty.
//
// The submission document (UXML2012.h) has element types of the same names with other children;
// each binding keeps to its own namespace.
#include "common/UNodoXML.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace UXMLDadesEmpreses {

// clang-format off
#define UXMLDADESEMPRESES_HOJA(Id, elemento)                                             \
    QString Get_##Id() const { return TextoHijo(QStringLiteral(elemento)); }             \
    void Set_##Id(const QString& v) const { SetTextoHijo(QStringLiteral(elemento), v); }

#define UXMLDADESEMPRESES_HOJAS_EMPRESA(X) \
    X(Nif, "nif") X(Nom, "nom") X(Sigla, "sigla") X(Formjurid, "formjurid") X(Adreca, "adreca") X(Cp, "cp") \
    X(Municipi, "municipi") X(Comarca, "comarca") X(Web, "web") X(Telefon, "telefon") X(Fax, "fax") \
    X(Anyfund, "anyfund") X(Activitat, "activitat") X(Ccae, "ccae") X(Iae, "iae") X(Animlucre, "animlucre")
#define UXMLDADESEMPRESES_HOJAS_EXERCICI(X) \
    X(Any, "any") X(Plantilla, "plantilla") X(Facturacio, "facturacio") X(Export, "export") X(Actiu, "actiu") \
    X(Pressupost, "pressupost")
#define UXMLDADESEMPRESES_HOJAS_ACCIONISTA(X) \
    X(Anom, "anom") X(Aplant, "aplant") X(Afact, "afact") X(Apercent, "apercent")
// clang-format on

class TXMLAccionistaType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    UXMLDADESEMPRESES_HOJAS_ACCIONISTA(UXMLDADESEMPRESES_HOJA)
};

// The shareholders `distribcap`: a collection of `accionista`.
class TXMLDistribcapType : public TColeccionXML {
public:
    TXMLDistribcapType() = default;
    explicit TXMLDistribcapType(const QDomElement& e) : TColeccionXML(e, QStringLiteral("accionista")) {}
    TXMLAccionistaType Get_Accionista(int indice) const { return TXMLAccionistaType(Item(indice)); }
    TXMLAccionistaType Add() const { return TXMLAccionistaType(AddItem()); }
    TXMLAccionistaType Insert(int indice) const { return TXMLAccionistaType(InsertItem(indice)); }
};

class TXMLExerciciType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    UXMLDADESEMPRESES_HOJAS_EXERCICI(UXMLDADESEMPRESES_HOJA)
    TXMLDistribcapType Get_Distribcap() const { return TXMLDistribcapType(Hijo(QStringLiteral("distribcap"))); }
};

class TXMLDadesecoType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    TXMLExerciciType Get_Exercici() const { return TXMLExerciciType(Hijo(QStringLiteral("exercici"))); }
};

class TXMLEmpresaType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    UXMLDADESEMPRESES_HOJAS_EMPRESA(UXMLDADESEMPRESES_HOJA)
    TXMLDadesecoType Get_Dadeseco() const { return TXMLDadesecoType(Hijo(QStringLiteral("dadeseco"))); }
};

#undef UXMLDADESEMPRESES_HOJA

// The root `empreses`. It holds its document, so a bound root keeps the document alive.
class TXMLEmpresesType : public TNodoXML {
public:
    TXMLEmpresesType() = default;
    TXMLEmpresesType(const QDomDocument& documento, const QDomElement& raiz) : TNodoXML(raiz), FDocumento(documento) {}
    TXMLEmpresaType Get_Empresa() const { return TXMLEmpresaType(Hijo(QStringLiteral("empresa"))); }
    QDomDocument Documento() const { return FDocumento; }

private:
    QDomDocument FDocumento;
};

using IXMLEmpresesType = TXMLEmpresesType;
using IXMLEmpresaType = TXMLEmpresaType;
using IXMLDadesecoType = TXMLDadesecoType;
using IXMLExerciciType = TXMLExerciciType;
using IXMLDistribcapType = TXMLDistribcapType;
using IXMLAccionistaType = TXMLAccionistaType;

// Binds the document's root element by the name "empreses". Throws std::runtime_error when the
// document has no root of that name.
TXMLEmpresesType GetEmpreses(const QDomDocument& documento);

}  // namespace UXMLDadesEmpreses
