#include "submission/UXML2012.h"

#include <cstring>
#include <stdexcept>

namespace UXML2012 {

namespace {

// The one text child of a leaf, given one when the leaf has no content.
QDomText TextoUnico(QDomElement hoja) {
    QDomNode n = hoja.firstChild();
    if (n.isNull()) return hoja.appendChild(hoja.ownerDocument().createTextNode(QString())).toText();
    if (n.isText() && !n.isCDATASection() && n.nextSibling().isNull()) return n.toText();
    throw std::runtime_error("L'element \"" + hoja.tagName().toStdString() + "\" no és un element de text.");
}

// The runs between the characters written as entities go in whole: the document's texts are long.
void Escapar(QString& salida, const QString& texto) {
    const QChar* d = texto.constData();
    const qsizetype n = texto.size();
    qsizetype copiado = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c != u'&' && c != u'<' && c != u'>') continue;
        salida.append(d + copiado, i - copiado);
        salida += c == u'&' ? QLatin1String("&amp;") : c == u'<' ? QLatin1String("&lt;") : QLatin1String("&gt;");
        copiado = i + 1;
    }
    salida.append(d + copiado, n - copiado);
}

// With `rellenar`, every element written as RellenarNodosVacios would have left it.
void EscribirNodo(QString& salida, const QDomNode& nodo, bool rellenar) {
    if (nodo.isElement()) {
        const QString nombre = nodo.nodeName();
        salida += u'<';
        salida += nombre;
        const QDomNode primero = nodo.firstChild();
        if (primero.isNull()) {
            salida += QLatin1String("/>");
            return;
        }
        salida += u'>';
        if (rellenar && primero.nextSibling().isNull() && primero.isText() && primero.nodeValue().isEmpty()) {
            if (primero.isCDATASection()) salida += QLatin1String("<![CDATA[-]]>");
            else salida += u'-';
        } else {
            for (QDomNode n = primero; !n.isNull(); n = n.nextSibling()) EscribirNodo(salida, n, rellenar);
        }
        salida += QLatin1String("</");
        salida += nombre;
        salida += u'>';
    } else if (nodo.isCDATASection()) {
        salida += QLatin1String("<![CDATA[");
        salida += nodo.nodeValue();
        salida += QLatin1String("]]>");
    } else if (nodo.isText()) {
        Escapar(salida, nodo.nodeValue());
    }
    // The document holds nothing else: no comments, processing instructions or entities.
}

}  // namespace

QString TNodoDades::Hoja(const QString& nombre) const { return TextoUnico(TNodoXML::Hijo(nombre)).data(); }

void TNodoDades::SetHoja(const QString& nombre, const QString& texto) const {
    QDomElement hoja = TNodoXML::Hijo(nombre);
    // A new leaf takes its text at once, not an empty one rewritten.
    if (hoja.firstChild().isNull()) {
        hoja.appendChild(hoja.ownerDocument().createTextNode(texto));
        return;
    }
    QDomText t = TextoUnico(hoja);
    if (t.data() != texto) t.setData(texto);
}

QDomDocument NuevoDocumentoDades() {
    QDomDocument documento;
    // Parsed without whitespace-only text, so `dades` starts with no children.
    documento.setContent(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<dades>\r\n</dades>"));
    return documento;
}

TXMLDadesType GetDades(const QDomDocument& documento) {
    const QDomElement raiz = documento.documentElement();
    if (raiz.isNull() || raiz.tagName() != QLatin1String("dades"))
        throw std::runtime_error("El document no és un document d'enviament (dades).");
    return TXMLDadesType(raiz);
}

void RellenarNodoVacio(const QDomNode& nodo) {
    const QDomNode hijo = nodo.firstChild();
    if (!hijo.isNull() && hijo.nextSibling().isNull() && hijo.isText() && hijo.nodeValue().isEmpty())
        QDomNode(hijo).setNodeValue(QStringLiteral("-"));
}

void RellenarNodosVacios(const QDomNode& nodo) {
    if (!nodo.hasChildNodes()) return;
    RellenarNodoVacio(nodo);
    for (QDomNode n = nodo.firstChild(); !n.isNull(); n = n.nextSibling()) RellenarNodosVacios(n);
}

namespace {
QByteArray Texto(const QDomDocument& documento, bool rellenar) {
    QString salida = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    const QDomElement raiz = documento.documentElement();
    if (!raiz.isNull()) EscribirNodo(salida, raiz, rellenar);
    salida += QLatin1String("\r\n");
    return salida.toUtf8();
}
}  // namespace

QByteArray TextoDades(const QDomDocument& documento) { return Texto(documento, false); }

QByteArray TextoDadesRellenado(const QDomDocument& documento) { return Texto(documento, true); }

namespace arbol {

namespace {
[[noreturn]] void ElementoInexistente() { throw std::runtime_error("Element XML inexistent."); }
[[noreturn]] void NoEsTexto(TNombre nombre) {
    throw std::runtime_error("L'element \"" + nombre.Texto.toString().toStdString() + "\" no és un element de text.");
}
bool MismoNombre(TNombre a, TNombre b) {
    // The binding's names are literals: one name is mostly one pointer.
    return a.Hash == b.Hash && (a.Texto.data() == b.Texto.data() || a.Texto == b.Texto);
}
// A name's bit in the mask of its parent's children.
quint64 BitNombre(TNombre n) { return quint64(1) << (n.Hash & 63u); }
}  // namespace

TArbolDades::TArbolDades() {
    FNodos.reserve(4096);
    FNodos.push_back(TNodo{TNombre(u"dades"), QString()});
}

TArbolDades::TNodo& TArbolDades::Nodo(int n) { return FNodos[size_t(n)]; }

int TArbolDades::Anyadir(int padre, TNombre nombre) {
    // No element of the document holds both a text and elements.
    if (Nodo(padre).EsHoja) NoEsTexto(Nodo(padre).Nombre);
    const int n = int(FNodos.size());
    FNodos.push_back(TNodo{nombre, QString()});
    TNodo& p = Nodo(padre);
    if (p.Ultimo < 0) p.Primero = n;
    else Nodo(p.Ultimo).Siguiente = n;
    p.Ultimo = n;
    p.Nombres |= BitNombre(nombre);
    return n;
}

int TArbolDades::Hijo(int padre, TNombre nombre) {
    // Without the name's bit among its children's, the element has no child of that name.
    if (!(FNodos[size_t(padre)].Nombres & BitNombre(nombre))) return Anyadir(padre, nombre);
    for (int c = FNodos[size_t(padre)].Primero; c >= 0; c = FNodos[size_t(c)].Siguiente)
        if (MismoNombre(FNodos[size_t(c)].Nombre, nombre)) return c;
    return Anyadir(padre, nombre);
}

int TArbolDades::Item(int padre, TNombre nombre, int indice) const {
    for (int c = FNodos[size_t(padre)].Primero; c >= 0; c = FNodos[size_t(c)].Siguiente)
        if (MismoNombre(FNodos[size_t(c)].Nombre, nombre) && indice-- == 0) return c;
    return -1;
}

namespace {
// The text is written in two walks: its exact length first, then every character in place.
qsizetype LongitudEscapada(const QString& texto, bool& sustitutos) {
    qsizetype n = texto.size();
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'&') n += 4;
        else if (u == u'<' || u == u'>') n += 3;
        else if ((u & 0xF800u) == 0xD800u) sustitutos = true;
    }
    return n;
}
char16_t* Poner(char16_t* d, QStringView s) {
    std::memcpy(d, s.data(), size_t(s.size()) * sizeof(char16_t));
    return d + s.size();
}
char16_t* PonerEscapado(char16_t* d, const QString& texto) {
    const char16_t* s = reinterpret_cast<const char16_t*>(texto.constData());
    const qsizetype n = texto.size();
    qsizetype copiado = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c != u'&' && c != u'<' && c != u'>') continue;
        std::memcpy(d, s + copiado, size_t(i - copiado) * sizeof(char16_t));
        d += i - copiado;
        d = Poner(d, c == u'&' ? QStringView(u"&amp;") : c == u'<' ? QStringView(u"&lt;") : QStringView(u"&gt;"));
        copiado = i + 1;
    }
    std::memcpy(d, s + copiado, size_t(n - copiado) * sizeof(char16_t));
    return d + (n - copiado);
}
}  // namespace

char16_t* TArbolDades::Escribir(char16_t* d, int i) const {
    const TNodo& n = FNodos[size_t(i)];
    *d++ = u'<';
    d = Poner(d, n.Nombre.Texto);
    if (n.EsHoja) {
        *d++ = u'>';
        if (n.Texto.isEmpty()) *d++ = u'-';
        else d = PonerEscapado(d, n.Texto);
    } else if (n.Primero < 0) {
        *d++ = u'/';
        *d++ = u'>';
        return d;
    } else {
        *d++ = u'>';
        for (int c = n.Primero; c >= 0; c = FNodos[size_t(c)].Siguiente) d = Escribir(d, c);
    }
    *d++ = u'<';
    *d++ = u'/';
    d = Poner(d, n.Nombre.Texto);
    *d++ = u'>';
    return d;
}

QString TArbolDades::Texto(bool& sustitutos) const {
    const QStringView declaracion(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    // Every node of the tree is linked below the root.
    qsizetype longitud = declaracion.size() + 2;
    sustitutos = false;
    for (const TNodo& n : FNodos) {
        if (n.EsHoja)
            longitud += 2 * n.Nombre.Texto.size() + 5 + (n.Texto.isEmpty() ? 1 : LongitudEscapada(n.Texto, sustitutos));
        else if (n.Primero >= 0) longitud += 2 * n.Nombre.Texto.size() + 5;
        else longitud += n.Nombre.Texto.size() + 3;
    }
    QString salida(longitud, Qt::Uninitialized);
    char16_t* const inicio = reinterpret_cast<char16_t*>(salida.data());
    char16_t* d = Poner(inicio, declaracion);
    d = Escribir(d, 0);
    *d++ = u'\r';
    *d++ = u'\n';
    Q_ASSERT(d - inicio == longitud);
    return salida;
}

QByteArray TArbolDades::TextoRellenado() const {
    bool sustitutos;
    return Texto(sustitutos).toUtf8();
}

void TArbolDades::TextoRellenado(QString& texto, QByteArray& utf8) const {
    bool sustitutos;
    QString t = Texto(sustitutos);
    utf8 = t.toUtf8();
    // Without surrogates the UTF-8 reads back as it was (a byte order mark could only be lost at the
    // start, where the declaration stands); a lone surrogate reads back as a replacement.
    texto = sustitutos ? QString::fromUtf8(utf8) : std::move(t);
}

int TNodoDades::NodoHijo(TNombre nombre) const {
    if (!FElemento.Arbol) ElementoInexistente();
    return FElemento.Arbol->Hijo(FElemento.Nodo, nombre);
}

QString TNodoDades::Hoja(TNombre nombre) const {
    // The child first: it refuses a handle to no element before the tree is touched.
    const int hijo = NodoHijo(nombre);
    TArbolDades::TNodo& h = FElemento.Arbol->Nodo(hijo);
    if (h.Primero >= 0) NoEsTexto(h.Nombre);
    h.EsHoja = true;  // a leaf that is read stands there empty
    return h.Texto;
}

void TNodoDades::SetHoja(TNombre nombre, const QString& texto) const {
    const int hijo = NodoHijo(nombre);
    TArbolDades::TNodo& h = FElemento.Arbol->Nodo(hijo);
    if (h.Primero >= 0) NoEsTexto(h.Nombre);
    h.EsHoja = true;
    h.Texto = texto;
}

}  // namespace arbol

}  // namespace UXML2012
