/*
 * Draws a wrapping row of tabs above a stack of pages, keeps the two in step and reports the tabs
 * to screen readers. A press on a tab, by mouse or by a reader's action, comes out of the row as
 * Pulsada; the page control then checks where the focus ended up and calls setCurrentIndex, which
 * moves the stack, then the row, then emits currentChanged. Row and stack share nothing but the
 * index, so pages must enter through addTab, which appends to both. Painting, hit testing, size
 * hints and accessible rectangles take their geometry from the same style-based measures, computed
 * afresh instead of stored. The free functions build scroll boxes, find them again and bring a
 * control's pages to the front.
 */
#include "framework/UPaginas.h"

#include "framework/UNombresAccesibles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QPointer>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QVBoxLayout>

// ---- Accessibility ------------------------------------------------------------------------------

namespace {

// One tab of the row: no widget of its own, so an interface that answers from the row's state.
class TAccesiblePestanya : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TAccesiblePestanya(TFilaPestanyas* fila, int indice) : FFila(fila), FIndice(indice) {}

    int Indice() const { return FIndice; }
    // The bridge may hold this interface after the row is gone; the QPointer is then null, and the
    // other answers lean on this test before they touch the row.
    bool isValid() const override { return FFila && FIndice < FFila->Count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FFila ? FFila->window()->windowHandle() : nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        s.selectable = true;
        s.selected = FFila->Actual() == FIndice;
        // Two causes: the tab itself is hidden, or the whole row is not on screen. actionNames
        // reads this flag, so a tab that cannot be seen offers no press.
        s.invisible = !FFila->Visible(FIndice) || !FFila->isVisible();
        s.disabled = !FFila->isEnabled();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        return isValid() && t == QAccessible::Name ? SinMnemonico(FFila->Texto(FIndice)) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Screen coordinates, as the bridge expects. A hidden tab has a null rectangle in the layout
    // and is passed on as an empty one, not mapped, so that childAt cannot hit it.
    QRect rect() const override {
        if (!isValid() || !FFila->isVisible()) return {};
        const QRect r = FFila->RectPestanya(FIndice);
        return r.isNull() ? QRect() : QRect(FFila->mapToGlobal(r.topLeft()), r.size());
    }
    // Qt's own cache gives the row's interface, so parent and child agree on one object for the
    // row.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FFila.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        const QAccessible::State s = state();
        return isValid() && !s.invisible && !s.disabled ? QStringList{pressAction()} : QStringList{};
    }
    // Asks actionNames again, since the tab may have been hidden or disabled after the reader
    // listed its actions. That test also guarantees the row still exists before it is used.
    void doAction(const QString& accion) override {
        if (accion == pressAction() && actionNames().contains(accion)) FFila->PulsarPestanya(FIndice);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<TFilaPestanyas> FFila;
    int FIndice;
};

// The row as a list whose children are made on first request and kept by index. Keying by index
// holds because the row only appends tabs: hiding one leaves the positions of the others as they
// were.
class TAccesibleFilaPestanyas : public QAccessibleWidget {
public:
    explicit TAccesibleFilaPestanyas(TFilaPestanyas* fila) : QAccessibleWidget(fila, QAccessible::PageTabList) {}
    // The tabs have no QObject whose end would make Qt drop their interfaces, so the list deletes
    // the ones it registered.
    ~TAccesibleFilaPestanyas() override {
        for (QAccessible::Id id : std::as_const(FHijos)) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return Fila()->Count(); }
    QAccessibleInterface* child(int indice) const override {
        if (indice < 0 || indice >= childCount()) return nullptr;
        // Id 0 is no valid id, so the default of value() means "not made yet". Returning the
        // registered object keeps a tab's identity stable between calls, which indexOfChild relies
        // on when it compares pointers.
        if (const QAccessible::Id id = FHijos.value(indice)) return QAccessible::accessibleInterface(id);
        auto* hijo = new TAccesiblePestanya(Fila(), indice);
        // Registering hands the interface to Qt's cache, which owns it from here on; only the id
        // is kept, to find it and to delete it in the destructor. The hash is mutable because
        // child() is const.
        FHijos.insert(indice, QAccessible::registerAccessibleInterface(hijo));
        return hijo;
    }
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        for (auto it = FHijos.cbegin(); it != FHijos.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == hijo) return it.key();
        return -1;
    }
    // Takes screen coordinates and asks the tabs one by one, creating their interfaces on the way
    // if need be.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* h = child(i); h->rect().contains(x, y)) return h;
        return nullptr;
    }

private:
    TFilaPestanyas* Fila() const { return static_cast<TFilaPestanyas*>(widget()); }
    mutable QHash<int, QAccessible::Id> FHijos;
};

// Qt calls this with class names while it looks for an interface; nullptr leaves the object to
// other factories. The name is compared as text, so renaming the class without changing this
// string would silently lose the tabs.
QAccessibleInterface* FabricaAccesible(const QString& clase, QObject* objeto) {
    if (clase == QLatin1String("TFilaPestanyas") && objeto && objeto->isWidgetType())
        return new TAccesibleFilaPestanyas(static_cast<TFilaPestanyas*>(objeto));
    return nullptr;
}

// Tells the bridge that a tab changed, when a reader listens.
void AvisarPestanya(TFilaPestanyas* fila, int indice, QAccessible::Event tipo) {
    // A negative index means no current tab, for which there is no child to report.
    if (!QAccessible::isActive() || indice < 0) return;
    QAccessibleEvent e(fila, tipo);
    // The event is sent on the row with a child number; the bridge resolves it through child(), so
    // the tab must already be in the list when this is called.
    e.setChild(indice);
    QAccessible::updateAccessibility(&e);
}

}  // namespace

// ---- Row of tabs --------------------------------------------------------------------------------

TFilaPestanyas::TFilaPestanyas(QWidget* parent) : QWidget(parent) {
    // A static local runs its initialiser once, so the factory is installed with the first row
    // built and not again for later ones; the comma expression only supplies a value to store.
    static const bool fabrica = (QAccessible::installFactory(FabricaAccesible), true);
    Q_UNUSED(fabrica);
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Lets the layout ask heightForWidth, without which the row would keep the height of a single
    // line when its tabs wrap.
    p.setHeightForWidth(true);
    setSizePolicy(p);
    // With no focus of its own, a click on the row gives the focus to the page control behind it,
    // and this happens before the press is delivered.
    setFocusPolicy(Qt::NoFocus);
}

// A new tab starts visible. The notice goes out after the append, when Count() - 1 is its index.
void TFilaPestanyas::Anyadir(const QString& texto) {
    FPestanyas.append({texto, true});
    updateGeometry();
    update();
    AvisarPestanya(this, Count() - 1, QAccessible::ObjectCreated);
}

// A longer or shorter caption can change how the tabs wrap, hence the new geometry as well as the
// repaint.
void TFilaPestanyas::SetTexto(int indice, const QString& texto) {
    if (indice < 0 || indice >= Count()) return;
    FPestanyas[indice].Texto = texto;
    updateGeometry();
    update();
    AvisarPestanya(this, indice, QAccessible::NameChanged);
}

// Leaves FActual alone: hiding the current tab does not choose another page. A call that changes
// nothing returns early, so readers get no repeated show or hide events.
void TFilaPestanyas::SetVisible(int indice, bool visible) {
    if (indice < 0 || indice >= Count() || FPestanyas[indice].Visible == visible) return;
    FPestanyas[indice].Visible = visible;
    updateGeometry();
    update();
    AvisarPestanya(this, indice, visible ? QAccessible::ObjectShow : QAccessible::ObjectHide);
}

// Takes the index unchecked; TPaginas::setCurrentIndex has tested the range before it calls this.
void TFilaPestanyas::SetActual(int indice) {
    const bool cambia = indice != FActual;
    FActual = indice;
    update();
    if (cambia) AvisarPestanya(this, indice, QAccessible::Selection);
}

void TFilaPestanyas::PulsarPestanya(int indice) {
    if (indice < 0 || indice >= Count() || !FPestanyas[indice].Visible || !isEnabled()) return;
    // Does by hand what Qt does for a mouse click: the nearest ancestor that accepts click focus
    // gets it, looking no further than the window. The field left thus runs its exit checks before
    // Pulsada is handled.
    for (QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->focusPolicy() & Qt::ClickFocus) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
    emit Pulsada(indice);
}

// Size by the current style and font: caption plus the style's padding, then whatever the style
// adds for a tab. The index must be valid, as it is not tested here.
QSize TFilaPestanyas::TamanyoPestanya(int indice) const {
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.shape = QTabBar::RoundedNorth;
    opt.text = FPestanyas[indice].Texto;
    const QFontMetrics fm = fontMetrics();
    const int h = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
    const int v = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
    const QSize contenido(fm.horizontalAdvance(opt.text) + h, fm.height() + v);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, contenido, this);
}

// The result has one entry per tab, hidden ones included as null rectangles, so that its indices
// match those of FPestanyas. With a width of 200 and tabs 90, 80 and 60 wide, the first two start
// at 0 and 90; the third would end at 230, so it goes to x = 0 on the next row.
QList<QRect> TFilaPestanyas::Disponer(int ancho) const {
    QList<QRect> r;
    r.reserve(Count());
    int x = 0, y = 0, alto = 0;
    for (int i = 0; i < Count(); ++i) {
        if (!FPestanyas[i].Visible) {
            r.append(QRect());
            continue;
        }
        const QSize s = TamanyoPestanya(i);
        alto = qMax(alto, s.height());
        // A tab that does not fit starts a new row, unless it is the first of its row.
        if (x > 0 && x + s.width() > ancho) {
            x = 0;
            y += alto;
        }
        r.append(QRect(QPoint(x, y), s));
        x += s.width();
    }
    // Every tab of a row as tall as the tallest.
    for (QRect& q : r)
        if (!q.isNull()) q.setHeight(alto);
    return r;
}

// QRect::bottom() is top + height - 1, hence the + 1 inside the loop. The one added at the end
// leaves a pixel for the line paintEvent draws below the tabs: one row 24 high gives bottom 23,
// fondo 24 and a result of 25. With no visible tab only that pixel remains.
int TFilaPestanyas::heightForWidth(int ancho) const {
    int fondo = 0;
    for (const QRect& q : Disponer(ancho))
        if (!q.isNull()) fondo = qMax(fondo, q.bottom() + 1);
    return fondo + 1;
}

// The preferred width puts the visible tabs side by side on one row.
QSize TFilaPestanyas::sizeHint() const {
    int ancho = 0;
    for (int i = 0; i < Count(); ++i)
        if (FPestanyas[i].Visible) ancho += TamanyoPestanya(i).width();
    return QSize(ancho, heightForWidth(ancho));
}

// Can shrink to the widest single tab, since the others wrap. The height is that of the present
// width once there is one; using the narrowest width instead would reserve room for one tab per
// row.
QSize TFilaPestanyas::minimumSizeHint() const {
    int ancho = 0;
    for (int i = 0; i < Count(); ++i)
        if (FPestanyas[i].Visible) ancho = qMax(ancho, TamanyoPestanya(i).width());
    return QSize(ancho, heightForWidth(width() > 0 ? width() : ancho));
}

// value() turns an index out of range into a null rectangle, the same answer as for a hidden tab.
QRect TFilaPestanyas::RectPestanya(int indice) const { return Disponer(width()).value(indice); }

// Tabs of one row share their top, so the number of different tops is the number of rows.
int TFilaPestanyas::Filas() const {
    QList<int> ys;
    for (const QRect& q : Disponer(width()))
        if (!q.isNull() && !ys.contains(q.top())) ys.append(q.top());
    return int(ys.size());
}

void TFilaPestanyas::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    const QList<QRect> rects = Disponer(width());
    // The row cannot have the focus itself; the page control has it, and the current tab shows it
    // on its behalf.
    const bool foco = parentWidget() && parentWidget()->hasFocus();
    for (int i = 0; i < Count(); ++i) {
        if (rects[i].isNull()) continue;
        QStyleOptionTab opt;
        opt.initFrom(this);
        opt.shape = QTabBar::RoundedNorth;
        opt.rect = rects[i];
        opt.text = FPestanyas[i].Texto;
        opt.position = QStyleOptionTab::Middle;
        // The focus mark is cleared first and set again below for the current tab alone.
        opt.state &= ~QStyle::State_HasFocus;
        if (i == FActual) {
            opt.state |= QStyle::State_Selected;
            if (foco) opt.state |= QStyle::State_HasFocus;
        }
        p.drawControl(QStyle::CE_TabBarTab, opt);
    }
    p.setPen(palette().color(QPalette::Mid));
    // Drawn on the last pixel line, the one heightForWidth adds under the tabs.
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void TFilaPestanyas::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QList<QRect> rects = Disponer(width());
    for (int i = 0; i < rects.size(); ++i)
        if (!rects[i].isNull() && rects[i].contains(e->position().toPoint())) {
            // Unlike PulsarPestanya, this does not move the focus: Qt has already done so for the
            // click.
            emit Pulsada(i);
            return;
        }
}

// Asks for a new layout only while the height does not suit the width. Once the layout has granted
// it the test is false, which ends the round of resizes.
void TFilaPestanyas::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The number of rows follows the width.
    if (height() != heightForWidth(width())) updateGeometry();
}

// ---- Page control -------------------------------------------------------------------------------

TPaginas::TPaginas(QWidget* parent) : QWidget(parent), FFila(new TFilaPestanyas(this)), FPila(new QStackedWidget(this)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(FFila);
    // The stretch of 1 gives the stack the height that the tab rows leave over.
    l->addWidget(FPila, 1);
    FPila->setFrameShape(QFrame::StyledPanel);
    // Accepts both Tab and clicks. The click part is what PulsarPestanya searches for among its
    // ancestors, and what lets a click on the row take the focus out of a field.
    setFocusPolicy(Qt::StrongFocus);
    connect(FFila, &TFilaPestanyas::Pulsada, this, [this](int i) {
        // The click has given this control the focus already, and the field left ran its exit
        // checks; one that refused its value took the focus back and keeps its page in front.
        if (window()->isActiveWindow() && !hasFocus() && isAncestorOf(QApplication::focusWidget())) return;
        setCurrentIndex(i);
        setFocus(Qt::MouseFocusReason);
    });
}

// Stack and row grow together, so one index serves for both. Adding a page to only one of them
// would shift the captions against the pages.
int TPaginas::addTab(QWidget* pagina, const QString& titulo) {
    const int i = FPila->addWidget(pagina);
    FFila->Anyadir(titulo);
    // The stack makes its first page current by itself, but the row still has -1; this call brings
    // the row into line and emits currentChanged(0).
    if (FPila->count() == 1) setCurrentIndex(0);
    return i;
}

// The page is built without a parent; the stack takes ownership in addTab. What comes back is the
// scrolled widget, not the page, which Pagina finds by its name.
QWidget* TPaginas::AnyadirPaginaConCaja(const QString& nombrePagina, const QString& titulo, const QString& nombreCaja) {
    auto* pagina = new QWidget;
    pagina->setObjectName(nombrePagina);
    QWidget* caja = CrearCaja(pagina, nombreCaja);
    addTab(pagina, titulo);
    return caja;
}

TPaginas* TPaginas::AnyadirPaginaConPaginas(const QString& nombrePagina, const QString& titulo, const QString& nombrePaginas) {
    auto* pagina = new QWidget;
    pagina->setObjectName(nombrePagina);
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(2, 2, 2, 2);
    auto* dentro = new TPaginas(pagina);
    dentro->setObjectName(nombrePaginas);
    l->addWidget(dentro);
    addTab(pagina, titulo);
    return dentro;
}

int TPaginas::count() const { return FPila->count(); }
QWidget* TPaginas::widget(int indice) const { return FPila->widget(indice); }
int TPaginas::indexOf(const QWidget* pagina) const { return FPila->indexOf(const_cast<QWidget*>(pagina)); }

// The first match wins if two pages share a name. Only the pages of this control are searched, not
// those of a nested one.
QWidget* TPaginas::Pagina(const QString& nombre) const {
    for (int i = 0; i < count(); ++i)
        if (widget(i)->objectName() == nombre) return widget(i);
    return nullptr;
}

int TPaginas::currentIndex() const { return FPila->currentIndex(); }
QWidget* TPaginas::currentWidget() const { return FPila->currentWidget(); }

// An index out of range is ignored, but a hidden tab is accepted on purpose: callers can show its
// page.
void TPaginas::setCurrentIndex(int indice) {
    if (indice < 0 || indice >= count()) return;
    // Compared before either side changes, and against both: after the first addTab the stack is
    // already at 0 while the row is at -1, which still counts as a change. The signal comes last,
    // so that its receivers find stack and row in agreement.
    const bool cambia = indice != FPila->currentIndex() || FFila->Actual() != indice;
    FPila->setCurrentIndex(indice);
    FFila->SetActual(indice);
    if (cambia) emit currentChanged(indice);
}

// A widget that is not one of the pages gives -1, which setCurrentIndex ignores.
void TPaginas::setCurrentWidget(QWidget* pagina) { setCurrentIndex(indexOf(pagina)); }
bool TPaginas::isTabVisible(int indice) const { return FFila->Visible(indice); }
void TPaginas::setTabVisible(int indice, bool visible) { FFila->SetVisible(indice, visible); }
QString TPaginas::tabText(int indice) const { return FFila->Texto(indice); }
void TPaginas::setTabText(int indice, const QString& texto) { FFila->SetTexto(indice, texto); }

QStringList TPaginas::TitulosVisibles() const {
    QStringList r;
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i)) r.append(tabText(i));
    return r;
}

void TPaginas::keyPressEvent(QKeyEvent* e) {
    // Ctrl+Tab and Ctrl+PgDn move to the next visible page, Ctrl+Shift+Tab and Ctrl+PgUp to the one
    // before, round the row, from anywhere in the control (the fields leave these keys to it).
    if (e->modifiers() & Qt::ControlModifier) {
        const int k = e->key();
        int vuelta = 0;
        // Shift+Tab may arrive as Backtab or as Tab with the Shift modifier, so either form means
        // backwards.
        if (k == Qt::Key_Tab || k == Qt::Key_Backtab)
            vuelta = k == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier) ? -1 : 1;
        else if (k == Qt::Key_PageDown) vuelta = 1;
        else if (k == Qt::Key_PageUp) vuelta = -1;
        if (vuelta != 0) {
            PasarPagina(vuelta);
            return;
        }
    }
    // Left and right move between the visible tabs, as on a tab bar.
    const int paso = e->key() == Qt::Key_Right ? 1 : e->key() == Qt::Key_Left ? -1 : 0;
    if (paso == 0) {
        // The base class ignores keys it has no use for, which lets them travel on to the parent.
        QWidget::keyPressEvent(e);
        return;
    }
    // Stops at the ends, whereas PasarPagina goes round: with no visible tab further on, the page
    // stays.
    for (int i = currentIndex() + paso; i >= 0 && i < count(); i += paso)
        if (isTabVisible(i)) {
            setCurrentIndex(i);
            return;
        }
}

void TPaginas::PasarPagina(int paso) {
    const int n = count();
    int destino = -1;
    for (int i = 1; i < n && destino < 0; ++i) {
        // The remainder of a negative number is negative in C++, so n is added before the second
        // one. With 4 pages, page 0 current and paso -1, the first try is -1 % 4 = -1, plus 4 is
        // 3: the last page. As i stops at n - 1, the current page is not tried again.
        const int j = ((currentIndex() + paso * i) % n + n) % n;
        if (isTabVisible(j)) destino = j;
    }
    // No other visible page: return before the focus is touched, so the user stays in the field.
    if (destino < 0) return;
    // As a click on the tab: the control takes the focus first, so that the field left runs its
    // exit checks; one that refused its value keeps the focus, and its page stays in front.
    if (!hasFocus()) {
        setFocus(Qt::TabFocusReason);
        if (!hasFocus() && isAncestorOf(QApplication::focusWidget())) return;
    }
    setCurrentIndex(destino);
}

// The focus mark is painted by the row from this control's state, and the row gets no focus event
// of its own; without the repaint here and in focusOutEvent the mark would be out of date.
void TPaginas::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    FFila->update();
}

void TPaginas::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    FFila->update();
}

// ---- Helpers ------------------------------------------------------------------------------------

namespace {
class TFiltroTeclasPaginas : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, it sees the events of all its objects, so the cheap test of
    // the type comes first. Returning true ends the key there; false lets it go its normal way.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(evento);
        if (!(k->modifiers() & Qt::ControlModifier) || (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab)) return false;
        // Only the key as the focused widget receives it, before it travels to its parents.
        QWidget* foco = QApplication::focusWidget();
        if (!foco || objeto != foco) return false;
        // Climbs from the focused widget, so with nested page controls the innermost one turns its
        // page. Outside any page control the key is left alone.
        for (QWidget* w = foco; w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (auto* p = qobject_cast<TPaginas*>(w)) {
                p->PasarPagina(k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier) ? -1 : 1);
                return true;
            }
        return false;
    }
};
}  // namespace

void InstalarTeclasPaginas(QObject* duenyo) {
    // The filter is a child of duenyo and is deleted with it; Qt then drops it from the
    // application by itself.
    if (qApp) qApp->installEventFilter(new TFiltroTeclasPaginas(duenyo));
}

// The container must not have a layout yet, since this one becomes its own. The returned box has
// none, so the caller places the fields.
QWidget* CrearCaja(QWidget* contenedor, const QString& nombreCaja) {
    auto* l = new QVBoxLayout(contenedor);
    l->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(contenedor);
    // The area gets a name derived from the box, sc1 giving sc1_area, so that a search by name for
    // the box does not find the area.
    area->setObjectName(nombreCaja + QStringLiteral("_area"));
    area->setFrameShape(QFrame::NoFrame);
    // The box is stretched to the area when it is smaller, and scrolls only when its minimum size
    // needs more room.
    area->setWidgetResizable(true);
    // The area shows no focus and takes no typing: as a stop of the tab order it would swallow
    // what a user types after Tab. It still scrolls to the field that has the focus.
    area->setFocusPolicy(Qt::NoFocus);
    auto* caja = new QWidget;
    caja->setObjectName(nombreCaja);
    area->setWidget(caja);
    l->addWidget(area);
    return caja;
}

// Builds the chain of widgets from the window down to the control, then lets each page control on
// it show the page that is also on the chain. A null control leaves the chain empty and nothing
// happens. If the control is itself a TPaginas, it ends the chain and its own current page is not
// changed.
void ActivarPaginasDe(QWidget* control) {
    QList<QWidget*> cadena;
    for (QWidget* w = control; w; w = w->parentWidget()) {
        cadena.prepend(w);
        if (w->isWindow()) break;
    }
    // Outermost first, so that a nested page control is current before its own page is chosen.
    for (int i = 0; i + 1 < cadena.size(); ++i) {
        auto* paginas = qobject_cast<TPaginas*>(cadena[i]);
        if (!paginas) continue;
        for (int j = i + 1; j < cadena.size(); ++j) {
            // The widgets between a page control and its page, such as its internal stack, give -1
            // and are passed over; the first hit is the page.
            const int indice = paginas->indexOf(cadena[j]);
            if (indice >= 0) {
                paginas->setCurrentIndex(indice);
                break;
            }
        }
    }
}

// A scroll area puts its widget inside a viewport, so the area is the grandparent. The final
// comparison rules out widgets that sit in the viewport without being the one that is scrolled.
QScrollArea* AreaDeCaja(QWidget* caja) {
    if (!caja) return nullptr;
    QWidget* vista = caja->parentWidget();
    auto* area = vista ? qobject_cast<QScrollArea*>(vista->parentWidget()) : nullptr;
    return area && area->widget() == caja ? area : nullptr;
}

// Searches all levels, so boxes in nested page controls are included, but raiz itself is not
// examined. Areas that have no widget yet are left out, so the list holds no null.
QList<QWidget*> CajasDe(QWidget* raiz) {
    QList<QWidget*> r;
    if (!raiz) return r;
    for (QScrollArea* a : raiz->findChildren<QScrollArea*>())
        if (a->widget()) r.append(a->widget());
    return r;
}
