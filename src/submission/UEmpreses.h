#pragma once
// Binding of the company-data document `empreses` that the agency's company-data service answers.
// All values are text, bound through the common element binding (UNodoXML.h): a child element is
// created on first access, so a missing element reads as an empty text and a writer's elements
// follow the order in which it first touches them.
#include "common/UNodoXML.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <memory>

using TXMLNodoEmpreses = TNodoXML;

class TXMLAccionistaType : public TXMLNodoEmpreses {
public:
    using TXMLNodoEmpreses::TXMLNodoEmpreses;
    QString Anom() const { return TextoHijo(QStringLiteral("anom")); }
    QString Aplant() const { return TextoHijo(QStringLiteral("aplant")); }
    QString Afact() const { return TextoHijo(QStringLiteral("afact")); }
    QString Apercent() const { return TextoHijo(QStringLiteral("apercent")); }
    void SetAnom(const QString& v) const { SetTextoHijo(QStringLiteral("anom"), v); }
    void SetAplant(const QString& v) const { SetTextoHijo(QStringLiteral("aplant"), v); }
    void SetAfact(const QString& v) const { SetTextoHijo(QStringLiteral("afact"), v); }
    void SetApercent(const QString& v) const { SetTextoHijo(QStringLiteral("apercent"), v); }
};

// The list of shareholders `distribcap`.
class TXMLDistribcapType : public TColeccionXML {
public:
    TXMLDistribcapType() = default;
    explicit TXMLDistribcapType(const QDomElement& e) : TColeccionXML(e, QStringLiteral("accionista")) {}
    TXMLAccionistaType Accionista(int i) const { return TXMLAccionistaType(Item(i)); }
    TXMLAccionistaType Add() const { return TXMLAccionistaType(AddItem()); }
};

class TXMLExerciciType : public TXMLNodoEmpreses {
public:
    using TXMLNodoEmpreses::TXMLNodoEmpreses;
    QString Any() const { return TextoHijo(QStringLiteral("any")); }
    QString Plantilla() const { return TextoHijo(QStringLiteral("plantilla")); }
    QString Facturacio() const { return TextoHijo(QStringLiteral("facturacio")); }
    QString Export() const { return TextoHijo(QStringLiteral("export")); }
    QString Actiu() const { return TextoHijo(QStringLiteral("actiu")); }
    QString Pressupost() const { return TextoHijo(QStringLiteral("pressupost")); }
    TXMLDistribcapType Distribcap() const { return TXMLDistribcapType(Hijo(QStringLiteral("distribcap"))); }
    void SetAny(const QString& v) const { SetTextoHijo(QStringLiteral("any"), v); }
    void SetPlantilla(const QString& v) const { SetTextoHijo(QStringLiteral("plantilla"), v); }
    void SetFacturacio(const QString& v) const { SetTextoHijo(QStringLiteral("facturacio"), v); }
    void SetExport(const QString& v) const { SetTextoHijo(QStringLiteral("export"), v); }
    void SetActiu(const QString& v) const { SetTextoHijo(QStringLiteral("actiu"), v); }
    void SetPressupost(const QString& v) const { SetTextoHijo(QStringLiteral("pressupost"), v); }
};

class TXMLDadesecoType : public TXMLNodoEmpreses {
public:
    using TXMLNodoEmpreses::TXMLNodoEmpreses;
    TXMLExerciciType Exercici() const { return TXMLExerciciType(Hijo(QStringLiteral("exercici"))); }
};

class TXMLEmpresaType : public TXMLNodoEmpreses {
public:
    using TXMLNodoEmpreses::TXMLNodoEmpreses;
#define ZERIVA_CAMPO_EMPRESA(Nombre, elemento)                                                   \
    QString Nombre() const { return TextoHijo(QStringLiteral(elemento)); }                           \
    void Set##Nombre(const QString& v) const { SetTextoHijo(QStringLiteral(elemento), v); }
    ZERIVA_CAMPO_EMPRESA(Nif, "nif")
    ZERIVA_CAMPO_EMPRESA(Nom, "nom")
    ZERIVA_CAMPO_EMPRESA(Sigla, "sigla")
    ZERIVA_CAMPO_EMPRESA(Formjurid, "formjurid")
    ZERIVA_CAMPO_EMPRESA(Adreca, "adreca")
    ZERIVA_CAMPO_EMPRESA(Cp, "cp")
    ZERIVA_CAMPO_EMPRESA(Municipi, "municipi")
    ZERIVA_CAMPO_EMPRESA(Comarca, "comarca")
    ZERIVA_CAMPO_EMPRESA(Web, "web")
    ZERIVA_CAMPO_EMPRESA(Telefon, "telefon")
    ZERIVA_CAMPO_EMPRESA(Fax, "fax")
    ZERIVA_CAMPO_EMPRESA(Anyfund, "anyfund")
    ZERIVA_CAMPO_EMPRESA(Activitat, "activitat")
    ZERIVA_CAMPO_EMPRESA(Ccae, "ccae")
    ZERIVA_CAMPO_EMPRESA(Iae, "iae")
    ZERIVA_CAMPO_EMPRESA(Animlucre, "animlucre")  // "S" when the company has a profit motive
#undef ZERIVA_CAMPO_EMPRESA
    TXMLDadesecoType Dadeseco() const { return TXMLDadesecoType(Hijo(QStringLiteral("dadeseco"))); }
};

// The root `empreses`; owns its document.
class TXMLEmpresesType : public TXMLNodoEmpreses {
public:
    TXMLEmpresesType(const TXMLEmpresesType&) = delete;
    TXMLEmpresesType& operator=(const TXMLEmpresesType&) = delete;
    TXMLEmpresesType(QDomDocument doc, const QDomElement& root) : TXMLNodoEmpreses(root), doc_(std::move(doc)) {}
    TXMLEmpresaType Empresa() const { return TXMLEmpresaType(Hijo(QStringLiteral("empresa"))); }
    QDomDocument& Documento() { return doc_; }
    QString XML() const { return doc_.toString(-1); }

private:
    QDomDocument doc_;
};

// Binds a document read from text; nullptr when it is not XML or its root is not `empreses`.
std::unique_ptr<TXMLEmpresesType> GetEmpreses(const QString& xml);
// A new, empty document.
std::unique_ptr<TXMLEmpresesType> NewEmpreses();
