#pragma once
// Reading stored fields in place, for the loops that walk every field of every annex of an
// application (list, status check, totals and summaries: some ten thousand fields a pass).
// A "campo" as every save writes it, "nombre" then "valor", each holding one text or none, is read
// straight from its nodes, without the binding's look-ups by tag name; an item of any other shape
// is read through the binding, so the answer, and what the reading may add to the document (the
// binding completes a missing "nombre" or "valor"), are the same as the binding's.
#include "common/FicheroDatos.h"

#include <QDomNode>
#include <QStringList>

namespace lectura_campos {

namespace detalle {
// The text of a leaf that holds no node or one text node; `ok` false for any other content.
inline QString TextoHoja(const QDomNode& hoja, bool& ok) {
    const QDomNode t = hoja.firstChild();
    ok = t.isNull() || (t.isText() && t.nextSibling().isNull());
    return ok && !t.isNull() ? t.nodeValue() : QString();
}

inline bool Llamado(const QDomNode& n, QLatin1String nombre) { return n.isElement() && n.nodeName() == nombre; }
}  // namespace detalle

// TXMLCampoType(campo).Get_Nombre().
inline QString Nombre(const QDomElement& campo) {
    const QDomNode n = campo.firstChild();
    if (detalle::Llamado(n, QLatin1String("nombre"))) {
        bool ok = false;
        QString t = detalle::TextoHoja(n, ok);
        if (ok) return t;
    }
    return TXMLCampoType(campo).Get_Nombre();
}

// TXMLCampoType(campo).Get_Valor().
inline QString Valor(const QDomElement& campo) {
    // "valor" is the first child element of that name: the first node, or the one after "nombre".
    QDomNode n = campo.firstChild();
    if (detalle::Llamado(n, QLatin1String("nombre"))) n = n.nextSibling();
    if (detalle::Llamado(n, QLatin1String("valor"))) {
        bool ok = false;
        QString t = detalle::TextoHoja(n, ok);
        if (ok) return t;
    }
    return TXMLCampoType(campo).Get_Valor();
}

// Every child element of `coleccion` named `item`, in document order, as TColeccionXML::Items()
// lists them; `paso` returns false to stop.
template <class F>
void Recorrer(const QDomElement& coleccion, QLatin1String item, F paso) {
    for (QDomNode n = coleccion.firstChild(); !n.isNull(); n = n.nextSibling())
        if (detalle::Llamado(n, item) && !paso(n.toElement())) return;
}

// TXMLFilaType(fila).Columnas().
inline QStringList Columnas(const QDomElement& fila) {
    QStringList l;
    Recorrer(fila, QLatin1String("columna"), [&l](const QDomElement& c) {
        bool ok = false;
        QString t = detalle::TextoHoja(c, ok);
        l.append(ok ? t : TextoElemento(c));
        return true;
    });
    return l;
}

}  // namespace lectura_campos
