#include "common/UNodoXML.h"

#include <QXmlStreamReader>
#include <atomic>
#include <stdexcept>
#include <string>

namespace {
// Changes made through the binding. Inserting or removing items shifts the items after them, so
// every remembered position is forgotten; appending one leaves positions as they were and only
// changes a count. A missing child created on first touch is no item and changes neither.
// Atomic: an open reads and digests its file on a thread of its own while the form is made.
std::atomic<quint64> g_estructura = 1;
std::atomic<quint64> g_anyadidos = 1;
std::atomic<quint64> g_textos = 1;  // texts changed: they move no item, so the positions above stay
void cambioEstructura() { ++g_estructura; }
void itemAnyadido() { ++g_anyadidos; }

[[noreturn]] void fueraDeLimites(int indice) {
    throw std::out_of_range("Índex de llista fora de límits (" + std::to_string(indice) + ")");
}
}  // namespace

quint64 GeneracionXML() { return g_estructura + g_anyadidos + g_textos; }

QString TextoElemento(const QDomElement& e) {
    QString t;
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isText() || n.isCDATASection()) t += n.toCharacterData().data();
    return t;
}

void SetTextoElemento(QDomElement e, const QString& texto) {
    // A lone text child is rewritten in place: a save that changes little allocates little.
    QDomNode primero = e.firstChild();
    if (!texto.isEmpty() && !primero.isNull() && primero.isText() && !primero.isCDATASection() &&
        primero.nextSibling().isNull()) {
        QDomText t = primero.toText();
        if (t.data() != texto) {
            t.setData(texto);
            ++g_textos;
        }
        return;
    }
    if (primero.isNull() && texto.isEmpty()) return;  // already without content
    while (!e.firstChild().isNull()) e.removeChild(e.firstChild());
    if (!texto.isEmpty()) e.appendChild(e.ownerDocument().createTextNode(texto));
    ++g_textos;
}

QDomElement PrimerHijo(const QDomElement& padre, const QString& nombre) {
    // namedItem walks the children inside the DOM, without a handle made per child; the first node
    // of the name is the first element of it unless it is some other node of that name (a
    // processing instruction may be), and only then are the elements searched one by one.
    if (nombre.isEmpty()) return padre.firstChildElement(nombre);
    const QDomNode n = padre.namedItem(nombre);
    if (n.isNull()) return {};
    return n.isElement() ? n.toElement() : padre.firstChildElement(nombre);
}

QDomElement TNodoXML::Hijo(const QString& nombre) const {
    if (FElemento.isNull()) throw std::runtime_error("Element XML inexistent.");
    QDomElement h = PrimerHijo(FElemento, nombre);
    if (h.isNull()) {
        h = FElemento.ownerDocument().createElement(nombre);
        QDomElement(FElemento).appendChild(h);
    }
    return h;
}

QString TNodoXML::TextoHijo(const QString& nombre) const { return TextoElemento(Hijo(nombre)); }

void TNodoXML::SetTextoHijo(const QString& nombre, const QString& texto) const { SetTextoElemento(Hijo(nombre), texto); }

int TColeccionXML::Count() const {
    if (FCursor && FCursor->Estructura == g_estructura && FCursor->Anyadidos == g_anyadidos && FCursor->Cuenta >= 0)
        return FCursor->Cuenta;
    int n = 0;
    for (QDomElement e = FElemento.firstChildElement(FItem); !e.isNull(); e = e.nextSiblingElement(FItem)) ++n;
    if (FCursor) {
        if (FCursor->Estructura != g_estructura) *FCursor = TCursor();
        FCursor->Estructura = g_estructura;
        FCursor->Anyadidos = g_anyadidos;
        FCursor->Cuenta = n;
    }
    return n;
}

QDomElement TColeccionXML::Buscar(int indice) const {
    if (indice < 0 || FElemento.isNull()) return {};
    int n = 0;
    QDomElement e;
    // Onwards from where the last look-up of this handle landed, when nothing moved since.
    if (FCursor && FCursor->Estructura == g_estructura && !FCursor->Elemento.isNull() && FCursor->Indice <= indice) {
        n = FCursor->Indice;
        e = FCursor->Elemento;
    } else {
        e = FElemento.firstChildElement(FItem);
    }
    for (; !e.isNull() && n < indice; ++n) e = e.nextSiblingElement(FItem);
    if (e.isNull()) return {};
    if (FCursor) {
        if (FCursor->Estructura != g_estructura) *FCursor = TCursor();
        FCursor->Estructura = g_estructura;
        FCursor->Indice = indice;
        FCursor->Elemento = e;
    }
    return e;
}

QDomElement TColeccionXML::Item(int indice) const {
    QDomElement e = Buscar(indice);
    if (e.isNull()) fueraDeLimites(indice);
    return e;
}

QList<QDomElement> TColeccionXML::Items() const {
    QList<QDomElement> l;
    for (QDomElement e = FElemento.firstChildElement(FItem); !e.isNull(); e = e.nextSiblingElement(FItem)) l.append(e);
    return l;
}

void TColeccionXML::Clear() const {
    QDomElement e = FElemento.firstChildElement(FItem);
    while (!e.isNull()) {
        QDomElement siguiente = e.nextSiblingElement(FItem);
        QDomElement(FElemento).removeChild(e);
        e = siguiente;
    }
    cambioEstructura();
}

void TColeccionXML::Delete(int indice) const {
    QDomElement(FElemento).removeChild(Item(indice));
    cambioEstructura();
}

void TColeccionXML::Remove(const TNodoXML& item) const {
    QDomElement e = item.Elemento();
    if (!e.isNull() && e.parentNode() == FElemento) QDomElement(FElemento).removeChild(e);
    cambioEstructura();
}

QDomElement TColeccionXML::AddItem() const {
    if (FElemento.isNull()) throw std::runtime_error("Element XML inexistent.");
    QDomElement e = FElemento.ownerDocument().createElement(FItem);
    QDomElement(FElemento).appendChild(e);
    itemAnyadido();
    return e;
}

QDomElement TColeccionXML::InsertItem(int indice) const {
    if (indice < 0) fueraDeLimites(indice);
    QDomElement ref = Buscar(indice);
    if (ref.isNull()) return AddItem();
    QDomElement e = FElemento.ownerDocument().createElement(FItem);
    QDomElement(FElemento).insertBefore(e, ref);
    cambioEstructura();
    return e;
}

// ---- Nesting ------------------------------------------------------------------------------------

QString MensajeProfundidadXML() {
    return QStringLiteral("El document XML té més de %1 nivells d'elements imbricats.").arg(kProfundidadMaximaXML);
}

namespace {
void comprobarProfundidad(QXmlStreamReader& r) {
    int profundidad = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++profundidad > kProfundidadMaximaXML) throw std::runtime_error(MensajeProfundidadXML().toStdString());
            break;
        case QXmlStreamReader::EndElement: --profundidad; break;
        default: break;
        }
    }
}
}  // namespace

void ComprobarProfundidadXML(const QByteArray& texto) {
    QXmlStreamReader r(texto);
    comprobarProfundidad(r);
}

void ComprobarProfundidadXML(const QString& texto) {
    QXmlStreamReader r(texto);
    comprobarProfundidad(r);
}
