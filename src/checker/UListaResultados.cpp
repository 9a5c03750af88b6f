/*
 * Presents a rich-text viewer to assistive technology as a list with one item per entry. Anotar
 * and Vaciar maintain FElementos beside the document's paragraphs; a factory hands Qt a list
 * interface for the widget, which makes item interfaces on demand and remembers their ids. An item
 * holds just the viewer and an index, so its name, role and rectangle are looked up in FElementos
 * at each call. An entry must therefore be stored before its item is requested, and items are
 * dropped when the list is emptied.
 */
#include "checker/UListaResultados.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QWindow>

namespace {

// One heading or result line. It reads the list live, so it never shows a stale text; once its
// entry is gone it is no longer valid.
class TAccesibleElemento : public QAccessibleInterface {
public:
    TAccesibleElemento(TListaResultados* lista, int indice) : FLista(lista), FIndice(indice) {}

    // Needs both the viewer and the entry: the QPointer turns null when the widget is destroyed,
    // and once a list of five is emptied, index 3 is out of range. text and rect test this first
    // and then return empty values.
    bool isValid() const override { return FLista && FIndice < FLista->Elementos().size(); }
    // An item has no QObject of its own; Qt reaches it through the id it is registered under.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FLista ? FLista->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return FLista ? QAccessible::queryAccessibleInterface(FLista.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const TListaResultados::TElemento& e = FLista->Elementos().at(FIndice);
        if (t == QAccessible::Name) return e.texto;
        if (t == QAccessible::Description) return FLista->Descripcion(e.clase);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? FLista->RectanguloGlobal(FIndice) : QRect(); }
    QAccessible::Role role() const override {
        return isValid() && FLista->Elementos().at(FIndice).clase == TListaResultados::TClase::Encabezado
                   ? QAccessible::Heading
                   : QAccessible::ListItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        if (!FLista || !FLista->isVisible()) s.invisible = true;
        return s;
    }

private:
    QPointer<TListaResultados> FLista;
    int FIndice;
};

// The viewer as a list whose items are the entries (its scroll bars are not offered).
class TAccesibleLista : public QAccessibleWidget {
public:
    explicit TAccesibleLista(TListaResultados* lista) : QAccessibleWidget(lista, QAccessible::List) {}
    // Going with the viewer: its items go too, unannounced.
    ~TAccesibleLista() override { Olvidar(0, false); }

    int childCount() const override { return int(Lista()->Elementos().size()); }
    // Items are made at the first request and reused while their id still resolves. FIds is padded
    // with 0 for entries not yet asked for: requesting child 3 first leaves 0, 0, 0 and one real
    // id.
    QAccessibleInterface* child(int i) const override {
        if (i < 0 || i >= childCount()) return nullptr;
        while (FIds.size() <= i) FIds.append(0);
        if (FIds[i])
            if (QAccessibleInterface* a = QAccessible::accessibleInterface(FIds[i])) return a;
        auto* a = new TAccesibleElemento(Lista(), i);
        // Registration hands the item to Qt's accessibility cache, so it is not deleted directly;
        // Olvidar releases it through its id.
        FIds[i] = QAccessible::registerAccessibleInterface(a);
        return a;
    }
    // Compares with items already made and creates none; an unknown interface gives -1.
    int indexOfChild(const QAccessibleInterface* c) const override {
        for (int i = 0; i < FIds.size(); ++i)
            if (FIds[i] && QAccessible::accessibleInterface(FIds[i]) == c) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (Lista()->RectanguloGlobal(i).contains(x, y)) return child(i);
        return nullptr;
    }

    // The items of the entries from `desde` on are dropped (their entries are gone), told to the
    // bus when `avisar`.
    void Olvidar(int desde, bool avisar = true) {
        for (int i = desde; i < FIds.size(); ++i) {
            if (!FIds[i]) continue;
            if (avisar && QAccessible::isActive())
                if (QAccessibleInterface* a = QAccessible::accessibleInterface(FIds[i])) {
                    // The event has to go out before the deletion below, which frees the interface
                    // it refers to.
                    QAccessibleEvent ev(a, QAccessible::ObjectDestroyed);
                    QAccessible::updateAccessibility(&ev);
                }
            QAccessible::deleteAccessibleInterface(FIds[i]);
        }
        // Truncating keeps ids and entries aligned, so a new entry at the same index gets a fresh
        // item.
        if (desde < FIds.size()) FIds.resize(desde);
    }

private:
    TListaResultados* Lista() const { return static_cast<TListaResultados*>(widget()); }
    mutable QList<QAccessible::Id> FIds;
};

// Returning nullptr for other classes leaves them to Qt's remaining factories.
QAccessibleInterface* fabrica(const QString& clase, QObject* objeto) {
    if (clase == QLatin1String("TListaResultados"))
        if (auto* l = qobject_cast<TListaResultados*>(objeto)) return new TAccesibleLista(l);
    return nullptr;
}

}  // namespace

TListaResultados::TListaResultados(QWidget* parent) : QTextBrowser(parent) {
    // installFactory returns nothing, so the comma expression supplies a value for the static,
    // whose single initialisation keeps further viewers from installing the factory again.
    static const bool instalada = (QAccessible::installFactory(fabrica), true);
    (void)instalada;
}

TListaResultados::~TListaResultados() = default;

// The entry is appended first because child() refuses an index beyond FElementos. With
// accessibility inactive nothing is announced, but the item can still be made later on request.
void TListaResultados::Anotar(TClase clase, const QString& texto, int bloque) {
    FElementos.append({clase, texto, bloque});
    if (!QAccessible::isActive()) return;
    if (QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(this))
        if (QAccessibleInterface* hijo = lista->child(int(FElementos.size()) - 1)) {
            QAccessibleEvent ev(hijo, QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&ev);
        }
}

void TListaResultados::Vaciar() {
    FElementos.clear();
    if (auto* lista = dynamic_cast<TAccesibleLista*>(QAccessible::queryAccessibleInterface(this))) lista->Olvidar(0);
}

QString TListaResultados::Descripcion(TClase clase) const {
    switch (clase) {
    case TClase::Correcte: return FEspanol ? QStringLiteral("Correcto") : QStringLiteral("Correcte");
    case TClase::Error: return QStringLiteral("Error");
    case TClase::Avis: return FEspanol ? QStringLiteral("Aviso") : QStringLiteral("Avís");
    case TClase::Encabezado: break;
    }
    // Headings carry no icon and end here with an empty description.
    return {};
}

QRect TListaResultados::RectanguloGlobal(int indice) const {
    if (indice < 0 || indice >= FElementos.size()) return {};
    const QTextBlock b = document()->findBlockByNumber(FElementos.at(indice).bloque);
    if (!b.isValid()) return {};
    QRectF r = document()->documentLayout()->blockBoundingRect(b);
    // Layout coordinates are relative to the whole document; subtracting the scroll offsets makes
    // them relative to the viewport. A paragraph at y 300 with the view scrolled by 250 lies at y
    // 50.
    r.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRect v = r.toAlignedRect();
    return QRect(viewport()->mapToGlobal(v.topLeft()), v.size());
}
