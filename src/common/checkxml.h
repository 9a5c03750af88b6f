#pragma once
// The check request "check.xml" (root "Vigrel"): what the checker program tests on this computer.
// Shared by the configuration centre, which writes it, and the checker, which reads it.
//
// Every class is a handle on one element of the common element binding (UNodoXML.h): a child is
// created when first touched (a getter creates it too), so a written file has its elements in the
// order the writer first touched them.
// The types live in namespace checkxml: the connection configuration has acrobat and java types of
// its own, which bind other elements.
#include "common/UNodoXML.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace checkxml {

using TXMLNodo = TNodoXML;
using TXMLColeccion = TColeccionXML;

// A collection whose items are bound as T (index from 0).
template <class T>
class TXMLColeccionDe : public TXMLColeccion {
public:
    using TXMLColeccion::TXMLColeccion;
    T Get_Item(int i) const { return T(Item(i)); }
    T Add() const { return T(AddItem()); }
    T Insert(int i) const { return T(InsertItem(i)); }
};

class TXMLConf_internetType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    QString Get_Proxy() const { return TextoHijo(QStringLiteral("proxy")); }
    QString Get_Servidor() const { return TextoHijo(QStringLiteral("servidor")); }
    QString Get_Port() const { return TextoHijo(QStringLiteral("port")); }
    QString Get_Usuario() const { return TextoHijo(QStringLiteral("usuario")); }
    QString Get_Password() const { return TextoHijo(QStringLiteral("password")); }
    void Set_Proxy(const QString& v) const { SetTextoHijo(QStringLiteral("proxy"), v); }
    void Set_Servidor(const QString& v) const { SetTextoHijo(QStringLiteral("servidor"), v); }
    void Set_Port(const QString& v) const { SetTextoHijo(QStringLiteral("port"), v); }
    void Set_Usuario(const QString& v) const { SetTextoHijo(QStringLiteral("usuario"), v); }
    void Set_Password(const QString& v) const { SetTextoHijo(QStringLiteral("password"), v); }
};

class TXMLParametroType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    QString Get_Nombre() const { return TextoHijo(QStringLiteral("nombre")); }
    QString Get_Valor() const { return TextoHijo(QStringLiteral("valor")); }
    void Set_Nombre(const QString& v) const { SetTextoHijo(QStringLiteral("nombre"), v); }
    void Set_Valor(const QString& v) const { SetTextoHijo(QStringLiteral("valor"), v); }
};

class TXMLParametrosType : public TXMLColeccionDe<TXMLParametroType> {
public:
    TXMLParametrosType() = default;
    explicit TXMLParametrosType(const QDomElement& e) : TXMLColeccionDe(e, QStringLiteral("parametro")) {}
};

class TXMLUrlType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    QString Get_Servidor() const { return TextoHijo(QStringLiteral("servidor")); }
    QString Get_Port() const { return TextoHijo(QStringLiteral("port")); }
    QString Get_Ssl() const { return TextoHijo(QStringLiteral("ssl")); }
    QString Get_Ruta() const { return TextoHijo(QStringLiteral("ruta")); }
    QString Get_Metodo() const { return TextoHijo(QStringLiteral("metodo")); }
    QString Get_Descripcion() const { return TextoHijo(QStringLiteral("descripcion")); }
    TXMLParametrosType Get_Parametros() const { return TXMLParametrosType(Hijo(QStringLiteral("parametros"))); }
    void Set_Servidor(const QString& v) const { SetTextoHijo(QStringLiteral("servidor"), v); }
    void Set_Port(const QString& v) const { SetTextoHijo(QStringLiteral("port"), v); }
    void Set_Ssl(const QString& v) const { SetTextoHijo(QStringLiteral("ssl"), v); }
    void Set_Ruta(const QString& v) const { SetTextoHijo(QStringLiteral("ruta"), v); }
    void Set_Metodo(const QString& v) const { SetTextoHijo(QStringLiteral("metodo"), v); }
    void Set_Descripcion(const QString& v) const { SetTextoHijo(QStringLiteral("descripcion"), v); }
};

class TXMLUrlsType : public TXMLColeccionDe<TXMLUrlType> {
public:
    TXMLUrlsType() = default;
    explicit TXMLUrlsType(const QDomElement& e) : TXMLColeccionDe(e, QStringLiteral("url")) {}
};

// The PDF reader's and the Java runtime's probes share their elements: check, version, ruta.
class TXMLProgramaType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    QString Get_Check() const { return TextoHijo(QStringLiteral("check")); }
    QString Get_Version() const { return TextoHijo(QStringLiteral("version")); }
    QString Get_Ruta() const { return TextoHijo(QStringLiteral("ruta")); }
    void Set_Check(const QString& v) const { SetTextoHijo(QStringLiteral("check"), v); }
    void Set_Version(const QString& v) const { SetTextoHijo(QStringLiteral("version"), v); }
    void Set_Ruta(const QString& v) const { SetTextoHijo(QStringLiteral("ruta"), v); }
};

class TXMLAcrobatType : public TXMLProgramaType {
public:
    using TXMLProgramaType::TXMLProgramaType;
};

class TXMLJavaType : public TXMLProgramaType {
public:
    using TXMLProgramaType::TXMLProgramaType;
};

class TXMLCertificadoType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    QString Get_Nombre() const { return TextoHijo(QStringLiteral("nombre")); }
    QString Get_Huella() const { return TextoHijo(QStringLiteral("huella")); }
    QString Get_Nserie() const { return TextoHijo(QStringLiteral("nserie")); }
    void Set_Nombre(const QString& v) const { SetTextoHijo(QStringLiteral("nombre"), v); }
    void Set_Huella(const QString& v) const { SetTextoHijo(QStringLiteral("huella"), v); }
    void Set_Nserie(const QString& v) const { SetTextoHijo(QStringLiteral("nserie"), v); }
};

class TXMLCertificadosType : public TXMLColeccionDe<TXMLCertificadoType> {
public:
    TXMLCertificadosType() = default;
    explicit TXMLCertificadosType(const QDomElement& e) : TXMLColeccionDe(e, QStringLiteral("certificado")) {}
};

class TXMLVigrelType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    // "es" Spanish, any other value Catalan.
    QString Get_Idioma() const { return TextoHijo(QStringLiteral("idioma")); }
    TXMLConf_internetType Get_Conf_internet() const { return TXMLConf_internetType(Hijo(QStringLiteral("conf_internet"))); }
    TXMLUrlsType Get_Urls() const { return TXMLUrlsType(Hijo(QStringLiteral("urls"))); }
    TXMLAcrobatType Get_Acrobat() const { return TXMLAcrobatType(Hijo(QStringLiteral("Acrobat"))); }
    TXMLJavaType Get_Java() const { return TXMLJavaType(Hijo(QStringLiteral("Java"))); }
    TXMLCertificadosType Get_Certificados() const { return TXMLCertificadosType(Hijo(QStringLiteral("Certificados"))); }
    void Set_Idioma(const QString& v) const { SetTextoHijo(QStringLiteral("idioma"), v); }
};

// Binds the root element "Vigrel" (no namespace); throws std::runtime_error when the document's
// root is another element.
TXMLVigrelType GetVigrel(QDomDocument& doc);

// A new request: the declaration (version 1.0, UTF-8) and an empty root "Vigrel".
QDomDocument NuevoDocumentoVigrel();
// The document as UTF-8 text with its declaration, as check.xml is saved.
QByteArray SerializarVigrel(const QDomDocument& doc);

}  // namespace checkxml
