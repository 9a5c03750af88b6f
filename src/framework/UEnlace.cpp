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

namespace {
bool seGuarda(const TComponentes::TEntrada& en) { return EsCampoGuardado(en.Campo) && !(en.Opciones & ocNoGuardar); }

TCampoRejilla* rejillaGuardada(const TComponentes::TEntrada& en) {
    TCampoRejilla* rejilla = en.Campo ? en.Campo->Rejilla() : nullptr;
    return rejilla && !(en.Opciones & ocNoGuardar) ? rejilla : nullptr;
}

// The fields' values into the items the last save wrote them in, those that changed since; false
// when the registry's saved fields are not those of the last save, in the same order, and the
// caller writes them all again (over what this wrote, which a full write rewrites too).
bool guardarCambiosCampos(const TComponentes& componentes, const QList<TComponentes::TEntrada>& entradas,
                          const TXMLCamposType& campos, TUltimoGuardado& ultimo) {
    if (ultimo.Registro != &componentes || ultimo.CambiosCampos != componentes.Cambios()) return false;
    // Neither cleared nor added to since: it still ends with the node it ended with.
    if (ultimo.Campos.isNull() || ultimo.Campos != campos.Elemento() || ultimo.Campos.lastChild() != ultimo.FinCampos)
        return false;
    size_t k = 0;
    for (const TComponentes::TEntrada& en : entradas) {
        if (!seGuarda(en)) continue;
        if (k == ultimo.EnCampos.size() || ultimo.EnCampos[k].Componente != en.Componente) return false;
        TUltimoGuardado::TCampoEscrito& escrito = ultimo.EnCampos[k++];
        QString valor = en.Campo->Valor();
        if (valor == escrito.Valor) continue;
        TXMLCampoType(escrito.Campo).Set_Valor(valor);
        escrito.Valor = std::move(valor);
    }
    return k == ultimo.EnCampos.size();
}

void guardarCampos(const QList<TComponentes::TEntrada>& entradas, const TXMLCamposType& campos, bool limpiar,
                   TUltimoGuardado* ultimo) {
    if (ultimo) {
        ultimo->Campos = QDomElement();
        ultimo->EnCampos.clear();
    }
    // A collection as the last save left it is rewritten item by item, which gives the same text
    // as clearing it and adding every field again, without rebuilding thousands of elements.
    QDomElement reutilizable;
    if (limpiar) {
        if (soloCamposCanonicos(campos)) reutilizable = campos.Elemento().firstChildElement();
        else campos.Clear();
    }
    for (const TComponentes::TEntrada& en : entradas) {
        if (!seGuarda(en)) continue;
        TXMLCampoType campo;
        if (!reutilizable.isNull()) {
            campo = TXMLCampoType(reutilizable);
            reutilizable = reutilizable.nextSiblingElement();
        } else {
            campo = campos.Add();
        }
        QString valor = en.Campo->Valor();
        campo.Set_Nombre(en.Componente->objectName());
        campo.Set_Valor(valor);
        if (ultimo) ultimo->EnCampos.push_back({en.Componente, campo.Elemento(), std::move(valor)});
    }
    // Items the registry no longer fills go.
    while (!reutilizable.isNull()) {
        const QDomElement siguiente = reutilizable.nextSiblingElement();
        campos.Remove(TXMLCampoType(reutilizable));
        reutilizable = siguiente;
    }
    if (ultimo) {
        ultimo->Campos = campos.Elemento();
        ultimo->FinCampos = ultimo->Campos.lastChild();
    }
}

void escribirFilas(const TXMLTablaType& tabla, const TCampoRejilla* rejilla) {
    tabla.Get_Filas().Reescribir(rejilla->NumeroFilas(), [rejilla](int i) { return rejilla->Fila(i); });
}

// The grids that changed since the last save into the tables it wrote them in; false as
// guardarCambiosCampos gives it.
bool guardarCambiosTablas(const TComponentes& componentes, const QList<TComponentes::TEntrada>& entradas,
                          const TXMLTablasType& tablas, TUltimoGuardado& ultimo) {
    if (ultimo.Registro != &componentes || ultimo.CambiosTablas != componentes.Cambios()) return false;
    if (ultimo.Tablas.isNull() || ultimo.Tablas != tablas.Elemento() || ultimo.Tablas.lastChild() != ultimo.FinTablas)
        return false;
    size_t k = 0;
    for (const TComponentes::TEntrada& en : entradas) {
        const TCampoRejilla* rejilla = rejillaGuardada(en);
        if (!rejilla) continue;
        if (k == ultimo.EnTablas.size() || ultimo.EnTablas[k].Componente != en.Componente) return false;
        TUltimoGuardado::TTablaEscrita& escrita = ultimo.EnTablas[k++];
        const quint64 version = rejilla->Version();
        if (version == escrita.Version) continue;
        escribirFilas(TXMLTablaType(escrita.Tabla), rejilla);
        escrita.Version = version;
    }
    return k == ultimo.EnTablas.size();
}

void guardarTablas(const QList<TComponentes::TEntrada>& entradas, const TXMLTablasType& tablas, TUltimoGuardado* ultimo) {
    if (ultimo) {
        ultimo->Tablas = QDomElement();
        ultimo->EnTablas.clear();
    }
    // The last table of each name, found in one pass.
    QHash<QString, QDomElement> porId;
    for (const QDomElement& e : tablas.Items()) porId.insert(TXMLTablaType(e).Get_Id(), e);
    bool compartida = false;
    for (const TComponentes::TEntrada& en : entradas) {
        const TCampoRejilla* rejilla = rejillaGuardada(en);
        if (!rejilla) continue;
        const QString id = en.Componente->objectName();
        TXMLTablaType tabla(porId.value(id));
        if (tabla.EsNulo()) {
            tabla = tablas.Add();
            porId.insert(id, tabla.Elemento());
        } else if (ultimo) {
            // Two grids of one name write one table, the last of them winning: only writing both
            // again gives that.
            for (const TUltimoGuardado::TTablaEscrita& t : ultimo->EnTablas)
                compartida = compartida || t.Tabla == tabla.Elemento();
        }
        const quint64 version = rejilla->Version();
        tabla.Set_Id(id);
        escribirFilas(tabla, rejilla);
        if (ultimo) ultimo->EnTablas.push_back({en.Componente, tabla.Elemento(), version});
    }
    if (!ultimo) return;
    if (compartida) {
        ultimo->EnTablas.clear();
        return;
    }
    ultimo->Tablas = tablas.Elemento();
    ultimo->FinTablas = ultimo->Tablas.lastChild();
}
}  // namespace

void GuardarCampos(const TComponentes& componentes, const TXMLCamposType& campos, bool limpiar) {
    guardarCampos(componentes.Entradas(), campos, limpiar, nullptr);
}

void GuardarTablas(const TComponentes& componentes, const TXMLTablasType& tablas) {
    guardarTablas(componentes.Entradas(), tablas, nullptr);
}

void GuardarCampos(const TComponentes& componentes, const TXMLCamposType& campos, TUltimoGuardado& ultimo) {
    const QList<TComponentes::TEntrada> entradas = componentes.Entradas();
    if (guardarCambiosCampos(componentes, entradas, campos, ultimo)) return;
    guardarCampos(entradas, campos, true, &ultimo);
    ultimo.Registro = &componentes;
    ultimo.CambiosCampos = componentes.Cambios();
}

void GuardarTablas(const TComponentes& componentes, const TXMLTablasType& tablas, TUltimoGuardado& ultimo) {
    const QList<TComponentes::TEntrada> entradas = componentes.Entradas();
    if (guardarCambiosTablas(componentes, entradas, tablas, ultimo)) return;
    guardarTablas(entradas, tablas, &ultimo);
    ultimo.Registro = &componentes;
    ultimo.CambiosTablas = componentes.Cambios();
}

void ValidarObligados(const VectorControles& controles, const TContextoObligados& contexto) {
    for (QWidget* w : controles) {
        if (!w) continue;
        if (const std::unique_ptr<TCampo> c = CrearCampo(w)) c->ComprobarObligado(contexto);
    }
}

}  // namespace enlace
