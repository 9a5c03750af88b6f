#pragma once
// The element binding every hand-written XML document type of the program stands on: the
// application data document, the check request and connection configuration, the pick-list
// document and the company data. One element per handle (copies share it), text-only leaves and
// collections of repeated items, with one behaviour for all of them:
// - a child is created, empty, when it is first read or written, so a written document shows its
//   elements in the order in which they were first touched;
// - a text is the element's own text (its text and CDATA children); setting an empty text leaves
//   the element without content, so it is written in its short form;
// - an index outside a collection (Item, Delete, a negative Insert) throws std::out_of_range;
//   Insert past the end appends;
// - a handle remembers where its last look-up landed, so an indexed loop over one handle walks the
//   children once; a change made through any handle forgets what every handle remembered.
#include <QDomElement>
#include <QList>
#include <QString>
#include <memory>

class TNodoXML {
public:
    TNodoXML() = default;
    explicit TNodoXML(const QDomElement& e) : FElemento(e) {}
    QDomElement Elemento() const { return FElemento; }
    bool EsNulo() const { return FElemento.isNull(); }

protected:
    // The first child element of that name, appended empty when missing. Throws std::runtime_error
    // on a null handle.
    QDomElement Hijo(const QString& nombre) const;
    QString TextoHijo(const QString& nombre) const;
    void SetTextoHijo(const QString& nombre, const QString& texto) const;

    QDomElement FElemento;
};

// A count of the changes made to any document through the binding: items added, removed or
// inserted, and texts that changed. A reader that keeps what it read of a document compares it to
// tell whether that may have changed since (nodes replaced outside the binding it checks itself).
quint64 GeneracionXML();

// The first child element of that name (any child element for an empty name), as
// QDomNode::firstChildElement finds it, in less time; null when there is none.
QDomElement PrimerHijo(const QDomElement& padre, const QString& nombre);

// The own text of an element (empty for a null one) and its replacement.
QString TextoElemento(const QDomElement& e);
void SetTextoElemento(QDomElement e, const QString& texto);

// A collection: the element's children named FItem, in document order.
class TColeccionXML : public TNodoXML {
public:
    TColeccionXML() = default;
    TColeccionXML(const QDomElement& e, const QString& item) : TNodoXML(e), FItem(item), FCursor(std::make_shared<TCursor>()) {}
    int Count() const;
    QDomElement Item(int indice) const;  // throws std::out_of_range
    // Every item in document order, in one pass: what loops over a whole collection should use.
    QList<QDomElement> Items() const;
    void Clear() const;
    void Delete(int indice) const;  // throws std::out_of_range
    void Remove(const TNodoXML& item) const;

protected:
    QDomElement AddItem() const;
    QDomElement InsertItem(int indice) const;
    QString FItem;

private:
    QDomElement Buscar(int indice) const;  // null when out of range
    struct TCursor {
        quint64 Estructura = 0;  // the change counters it was taken at; 0 = nothing known
        quint64 Anyadidos = 0;
        int Indice = -1;  // Elemento is item Indice
        QDomElement Elemento;
        int Cuenta = -1;
    };
    std::shared_ptr<TCursor> FCursor;
};

// Nesting of XML documents the program reads. No document of the program nests deeper than about
// fifteen elements; a text nesting far deeper (made to harm) is refused before a tree is built of
// it, since building and writing such a tree costs minutes and its recursive writer the stack.
constexpr int kProfundidadMaximaXML = 256;
// The refusal's text.
QString MensajeProfundidadXML();
// Throws std::runtime_error with that text when the text's elements nest deeper than the limit.
// A text that is not well-formed is left for the parser to report.
void ComprobarProfundidadXML(const QByteArray& texto);
void ComprobarProfundidadXML(const QString& texto);
