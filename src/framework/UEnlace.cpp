#include "framework/UEnlace.h"

#include <QHash>
#include <QSet>
#include <stdexcept>

namespace enlace {

// Both loads walk the collection's items in place, with no list of them made first: on a large
// document such a list touches every item once more before the load reads it.
void CargarCampos(const TComponentes& componentes, const TXMLCamposType& campos, bool malformadoEsError) {
    campos.Recorrer([&](const TXMLCampoType& campo) {
        TCampo* c = componentes.Campo(campo.Get_Nombre());
        if (!EsCampoGuardado(c)) return true;
        const QString valor = campo.Get_Valor();
        if (!c->SetValor(valor) && malformadoEsError)
            throw std::runtime_error(QStringLiteral("'%1' no és un valor enter vàlid").arg(valor).toStdString());
        return true;
    });
}

void CargarTablas(const TComponentes& componentes, const TXMLTablasType& tablas, bool primeraCopia) {
    QSet<const TCampoRejilla*> cargadas;
    tablas.Recorrer([&](const TXMLTablaType& tabla) {
        TCampo* c = componentes.Campo(tabla.Get_Id());
        TCampoRejilla* rejilla = c ? c->Rejilla() : nullptr;
        if (!rejilla || (primeraCopia && cargadas.contains(rejilla))) return true;
        if (primeraCopia) cargadas.insert(rejilla);
        const QList<QDomElement> filas = tabla.Get_Filas().Items();
        rejilla->EmpezarCarga(int(filas.size()));
        // A stored table holds one row more than the grid's data rows: the last one lands past the
        // grid's end, where it stays aside.
        for (int i = 0; i < filas.size(); ++i) rejilla->CargarFila(i, TXMLFilaType(filas[i]).Columnas());
        return true;
    });
}

namespace {
// A "campo" of exactly "nombre" and "valor", in this order, each of text only: what a save writes,
// and so what a save may rewrite in place.
bool campoCanonico(const QDomElement& e) {
    const QDomNode n = e.firstChild();
    if (!n.isElement() || n.toElement().tagName() != QLatin1String("nombre")) return false;
    const QDomNode v = n.nextSibling();
    if (!v.isElement() || v.toElement().tagName() != QLatin1String("valor") || !v.nextSibling().isNull()) return false;
    for (const QDomNode& h : {n, v}) {
        const QDomNode t = h.firstChild();
        if (!t.isNull() && (!t.isText() || t.isCDATASection() || !t.nextSibling().isNull())) return false;
    }
    return true;
}

// Whether the collection holds nothing but canonical "campo" items.
bool soloCamposCanonicos(const TXMLCamposType& campos) {
    for (QDomNode n = campos.Elemento().firstChild(); !n.isNull(); n = n.nextSibling())
        if (!n.isElement() || n.toElement().tagName() != QLatin1String("campo") || !campoCanonico(n.toElement())) return false;
    return true;
}
}  // namespace

void GuardarCampos(const TComponentes& componentes, const TXMLCamposType& campos, bool limpiar) {
    // A collection as the last save left it is rewritten item by item, which gives the same text
    // as clearing it and adding every field again, without rebuilding thousands of elements.
    QDomElement reutilizable;
    if (limpiar) {
        if (soloCamposCanonicos(campos)) reutilizable = campos.Elemento().firstChildElement();
        else campos.Clear();
    }
    for (const TComponentes::TEntrada& en : componentes.Entradas()) {
        if (!EsCampoGuardado(en.Campo) || (en.Opciones & ocNoGuardar)) continue;
        TXMLCampoType campo;
        if (!reutilizable.isNull()) {
            campo = TXMLCampoType(reutilizable);
            reutilizable = reutilizable.nextSiblingElement();
        } else {
            campo = campos.Add();
        }
        campo.Set_Nombre(en.Componente->objectName());
        campo.Set_Valor(en.Campo->Valor());
    }
    // Items the registry no longer fills go.
    while (!reutilizable.isNull()) {
        const QDomElement siguiente = reutilizable.nextSiblingElement();
        campos.Remove(TXMLCampoType(reutilizable));
        reutilizable = siguiente;
    }
}

void GuardarTablas(const TComponentes& componentes, const TXMLTablasType& tablas) {
    // The last table of each name, found in one pass.
    QHash<QString, QDomElement> porId;
    for (const QDomElement& e : tablas.Items()) porId.insert(TXMLTablaType(e).Get_Id(), e);
    for (const TComponentes::TEntrada& en : componentes.Entradas()) {
        TCampoRejilla* rejilla = en.Campo ? en.Campo->Rejilla() : nullptr;
        if (!rejilla || (en.Opciones & ocNoGuardar)) continue;
        const QString id = en.Componente->objectName();
        TXMLTablaType tabla(porId.value(id));
        if (tabla.EsNulo()) {
            tabla = tablas.Add();
            porId.insert(id, tabla.Elemento());
        }
        tabla.Set_Id(id);
        tabla.Get_Filas().Reescribir(rejilla->NumeroFilas(), [rejilla](int i) { return rejilla->Fila(i); });
    }
}

void ValidarObligados(const VectorControles& controles, const TContextoObligados& contexto) {
    for (QWidget* w : controles) {
        if (!w) continue;
        if (const std::unique_ptr<TCampo> c = CrearCampo(w)) c->ComprobarObligado(contexto);
    }
}

}  // namespace enlace
