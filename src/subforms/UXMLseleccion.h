#pragma once
// The pick-list description document: the dialog's settings and the rows of one pick list.
//
//   form / config (caption, idioma, duplicados, columnas / columna* (nombre, tamanyo, exportacion,
//                  busqueda, oculto)),
//          datos / fila* / col*
//
// Every value is text, bound through the common element binding (UNodoXML.h): a child element is
// created on first access (also by a getter), so a missing element reads as empty text. Its own namespace keeps TXMLDatosType
// and TXMLFilaType apart from the application data document's types of the same names.
#include "common/UNodoXML.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace UXMLseleccion {

using TXMLNodo = TNodoXML;
using TXMLColeccion = TColeccionXML;

class TXMLColumnaType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    QString Get_Nombre() const { return TextoHijo(QStringLiteral("nombre")); }
    QString Get_Tamanyo() const { return TextoHijo(QStringLiteral("tamanyo")); }
    QString Get_Exportacion() const { return TextoHijo(QStringLiteral("exportacion")); }
    QString Get_Busqueda() const { return TextoHijo(QStringLiteral("busqueda")); }
    QString Get_Oculto() const { return TextoHijo(QStringLiteral("oculto")); }
    void Set_Nombre(const QString& v) const { SetTextoHijo(QStringLiteral("nombre"), v); }
    void Set_Tamanyo(const QString& v) const { SetTextoHijo(QStringLiteral("tamanyo"), v); }
    void Set_Exportacion(const QString& v) const { SetTextoHijo(QStringLiteral("exportacion"), v); }
    void Set_Busqueda(const QString& v) const { SetTextoHijo(QStringLiteral("busqueda"), v); }
    void Set_Oculto(const QString& v) const { SetTextoHijo(QStringLiteral("oculto"), v); }
};

class TXMLColumnasType : public TXMLColeccion {
public:
    explicit TXMLColumnasType(QDomElement e) : TXMLColeccion(std::move(e), QStringLiteral("columna")) {}
    TXMLColumnaType Get_Columna(int indice) const { return TXMLColumnaType(Item(indice)); }
    TXMLColumnaType Add() const { return TXMLColumnaType(AddItem()); }
    TXMLColumnaType Insert(int indice) const { return TXMLColumnaType(InsertItem(indice)); }
};

class TXMLConfigType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    QString Get_Caption() const { return TextoHijo(QStringLiteral("caption")); }
    QString Get_Idioma() const { return TextoHijo(QStringLiteral("idioma")); }
    QString Get_Duplicados() const { return TextoHijo(QStringLiteral("duplicados")); }
    TXMLColumnasType Get_Columnas() const { return TXMLColumnasType(Hijo(QStringLiteral("columnas"))); }
    void Set_Caption(const QString& v) const { SetTextoHijo(QStringLiteral("caption"), v); }
    void Set_Idioma(const QString& v) const { SetTextoHijo(QStringLiteral("idioma"), v); }
    void Set_Duplicados(const QString& v) const { SetTextoHijo(QStringLiteral("duplicados"), v); }
};

// One row: a collection of text items "col".
class TXMLFilaType : public TXMLColeccion {
public:
    explicit TXMLFilaType(QDomElement e) : TXMLColeccion(std::move(e), QStringLiteral("col")) {}
    QString Get_Col(int indice) const { return TextoElemento(Item(indice)); }
    QDomElement Add(const QString& texto) const;
    QDomElement Insert(int indice, const QString& texto) const;
};

class TXMLDatosType : public TXMLColeccion {
public:
    explicit TXMLDatosType(QDomElement e) : TXMLColeccion(std::move(e), QStringLiteral("fila")) {}
    TXMLFilaType Get_Fila(int indice) const { return TXMLFilaType(Item(indice)); }
    TXMLFilaType Add() const { return TXMLFilaType(AddItem()); }
    TXMLFilaType Insert(int indice) const { return TXMLFilaType(InsertItem(indice)); }
};

class TXMLFormType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    TXMLConfigType Get_Config() const { return TXMLConfigType(Hijo(QStringLiteral("config"))); }
    TXMLDatosType Get_Datos() const { return TXMLDatosType(Hijo(QStringLiteral("datos"))); }
};

// Binds the document's root element "form" (no namespace). Throws std::runtime_error when the
// document has another root.
TXMLFormType GetForm(QDomDocument& documento);

}  // namespace UXMLseleccion
