#pragma once
// The connection configuration: the document "ini" kept only enciphered as conf.bd in the program
// folder. Every element is plain text; a child read or written for the first time is created in the
// document, so a missing element reads as empty text.
//
// Readers load conf.bd afresh for each operation and release it at once (LeerConfiguracion); writers
// set only the elements they own and write the whole document back (GuardarConfiguracion), so every
// other element, and any text the shipped file carries, stays as it was. No plain copy of the
// document ever reaches the disk.
#include "common/checkxml.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// Common ground of the bindings: a handle on the element and its text children, the same node as
// the check request's (only the element types are kept apart).
using TXMLNodoIni = checkxml::TXMLNodo;

class TXMLProxyType : public TXMLNodoIni {
public:
    using TXMLNodoIni::TXMLNodoIni;
    QString Get_Activo() const { return TextoHijo(QStringLiteral("activo")); }
    QString Get_Server() const { return TextoHijo(QStringLiteral("server")); }
    QString Get_Pport() const { return TextoHijo(QStringLiteral("pport")); }
    QString Get_Autentificacion() const { return TextoHijo(QStringLiteral("autentificacion")); }
    QString Get_User() const { return TextoHijo(QStringLiteral("user")); }
    QString Get_Pwd() const { return TextoHijo(QStringLiteral("pwd")); }
    void Set_Activo(const QString& v) const { SetTextoHijo(QStringLiteral("activo"), v); }
    void Set_Server(const QString& v) const { SetTextoHijo(QStringLiteral("server"), v); }
    void Set_Pport(const QString& v) const { SetTextoHijo(QStringLiteral("pport"), v); }
    void Set_Autentificacion(const QString& v) const { SetTextoHijo(QStringLiteral("autentificacion"), v); }
    void Set_User(const QString& v) const { SetTextoHijo(QStringLiteral("user"), v); }
    void Set_Pwd(const QString& v) const { SetTextoHijo(QStringLiteral("pwd"), v); }
};

class TXMLServletType : public TXMLNodoIni {
public:
    using TXMLNodoIni::TXMLNodoIni;
    QString Get_Servidor() const { return TextoHijo(QStringLiteral("servidor")); }
    QString Get_Puerto() const { return TextoHijo(QStringLiteral("puerto")); }
    QString Get_Obtener() const { return TextoHijo(QStringLiteral("obtener")); }
    QString Get_Procesar() const { return TextoHijo(QStringLiteral("procesar")); }
    QString Get_Registrar() const { return TextoHijo(QStringLiteral("registrar")); }
    QString Get_Datosempresa() const { return TextoHijo(QStringLiteral("datosempresa")); }
    // "False" means HTTPS; any other text, also empty, plain HTTP.
    QString Get_Modo() const { return TextoHijo(QStringLiteral("modo")); }
    void Set_Servidor(const QString& v) const { SetTextoHijo(QStringLiteral("servidor"), v); }
    void Set_Puerto(const QString& v) const { SetTextoHijo(QStringLiteral("puerto"), v); }
    void Set_Obtener(const QString& v) const { SetTextoHijo(QStringLiteral("obtener"), v); }
    void Set_Procesar(const QString& v) const { SetTextoHijo(QStringLiteral("procesar"), v); }
    void Set_Registrar(const QString& v) const { SetTextoHijo(QStringLiteral("registrar"), v); }
    void Set_Datosempresa(const QString& v) const { SetTextoHijo(QStringLiteral("datosempresa"), v); }
    void Set_Modo(const QString& v) const { SetTextoHijo(QStringLiteral("modo"), v); }
};

// Named apart from the check request's acrobat and java bindings, which bind other elements.
class TXMLAcrobatType : public TXMLNodoIni {
public:
    using TXMLNodoIni::TXMLNodoIni;
    QString Get_Valor() const { return TextoHijo(QStringLiteral("valor")); }
    void Set_Valor(const QString& v) const { SetTextoHijo(QStringLiteral("valor"), v); }
};

class TXMLJavaType : public TXMLNodoIni {
public:
    using TXMLNodoIni::TXMLNodoIni;
    QString Get_Valor() const { return TextoHijo(QStringLiteral("valor")); }
    void Set_Valor(const QString& v) const { SetTextoHijo(QStringLiteral("valor"), v); }
};

class TXMLIniType : public TXMLNodoIni {
public:
    using TXMLNodoIni::TXMLNodoIni;
    TXMLProxyType Get_Proxy() const { return TXMLProxyType(Hijo(QStringLiteral("proxy"))); }
    TXMLServletType Get_Servlet() const { return TXMLServletType(Hijo(QStringLiteral("servlet"))); }
    TXMLAcrobatType Get_Acrobat() const { return TXMLAcrobatType(Hijo(QStringLiteral("acrobat"))); }
    TXMLJavaType Get_Java() const { return TXMLJavaType(Hijo(QStringLiteral("java"))); }
};

// Binds the root element "ini"; raises std::runtime_error when the document has another root.
TXMLIniType GetIni(QDomDocument& doc);

// conf.bd in the program folder.
QString RutaConfiguracion();

// Reads and deciphers conf.bd in memory. Raises std::runtime_error with the cause when the file is
// missing, unreadable or not a well-formed "ini" document.
QDomDocument LeerConfiguracion();
// The same for bytes already read (deciphered XML text), e.g. a test's document.
QDomDocument CargarDocumentoIni(const QByteArray& xml);
// Serialises the document in the encoding its declaration names (UTF-8 when it names none).
QByteArray SerializarDocumentoIni(const QDomDocument& doc);
// Enciphers the document and replaces conf.bd atomically, readable by its owner only (it holds the
// proxy password). Raises std::runtime_error when it cannot be written; the old file then stays.
void GuardarConfiguracion(const QDomDocument& doc);
