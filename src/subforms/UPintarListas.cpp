/*
 * Builds the common parts of the list pickers and assembles them into the base dialog
 * TFListaSimple. The grid hands each cell to a painting callback, which in TFListaSimple leads to
 * the derived class's PintarCelda. Accepting by button, double click or Enter ends in the derived
 * class's Aceptar, and cancelling by button ends in reject(). Two event filters, each owned by the
 * widget it serves, fit the last column to the list's width and pass navigation keys from a search
 * field to the list.
 */
#include "subforms/UPintarListas.h"

#include "framework/UServicios.h"
#include "platform/UTabulacion.h"
#include "platform/TStringAlignGrid.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace pintar_listas {

QFont FuenteTahoma(bool negrita) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    f.setBold(negrita);
    return f;
}

QFont FuenteTitulo() { return FuenteTahoma(true); }

QFont FuenteDatos(bool negrita) {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(8);
    f.setBold(negrita);
    return f;
}

QRect PintarFondo(QPainter* p, const QRect& celda, const QColor& fondo) {
    p->fillRect(celda, Qt::black);
    // The inset leaves a black frame one pixel wide: a cell of 142 by 18 keeps an inner area of
    // 140 by 16.
    const QRect dentro = celda.adjusted(1, 1, -1, -1);
    p->fillRect(dentro, fondo);
    return dentro;
}

void CentrarEnPantalla(QDialog* dialogo) {
    QScreen* s = dialogo->screen() ? dialogo->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    // The frame's rectangle is used, title bar included, because move() also places a window by
    // the corner of its frame.
    QRect r = dialogo->frameGeometry();
    r.moveCenter(s->availableGeometry().center());
    dialogo->move(r.topLeft());
}

void CentrarEnVentanaPrincipal(QDialog* dialogo) {
    QWidget* mw = VentanaPrincipal();
    // A hidden main window gives no useful centre, for instance when a dialog opens before it is
    // shown.
    if (!mw || !mw->isVisible()) {
        CentrarEnPantalla(dialogo);
        return;
    }
    QRect r = dialogo->frameGeometry();
    r.moveCenter(mw->frameGeometry().center());
    dialogo->move(r.topLeft());
}

QToolButton* BotonDeAccion(QAction* accion, QWidget* parent, const QString& nombre) {
    auto* b = new QToolButton(parent);
    b->setObjectName(nombre);
    b->setDefaultAction(accion);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

namespace {
// Keeps the last shown column of a list ending at the right edge of the list, whatever room the
// vertical scroll bar takes.
class UltimaColumnaAlBorde : public QObject {
public:
    explicit UltimaColumnaAlBorde(TStringAlignGrid* grid) : QObject(grid), grid_(grid) {
        // The viewport is watched rather than the grid, because it is the viewport that narrows
        // when the vertical scroll bar appears. The grid as parent frees the filter.
        grid->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show) Ajustar();
        return false;
    }

private:
    void Ajustar() {
        int ultima = -1, anteriores = 0;
        // Finds the last visible column and sums the visible ones before it; a column is added
        // only once a later one turns up. With widths 88, 197 and 117 and a viewport of 420, the
        // sum is 285 and the last column gets 135.
        for (int c = 0; c < grid_->columnCount(); ++c) {
            if (grid_->isColumnHidden(c) || grid_->columnWidth(c) <= 0) continue;
            if (ultima >= 0) anteriores += grid_->columnWidth(ultima);
            ultima = c;
        }
        const int ancho = ultima < 0 ? 0 : grid_->viewport()->width() - anteriores;
        // When the earlier columns already fill the viewport, the last one keeps its width, as
        // zero or less would make it vanish. An unchanged width is not set again.
        if (ancho > 0 && ancho != grid_->columnWidth(ultima)) grid_->setColumnWidth(ultima, ancho);
    }
    TStringAlignGrid* grid_;
};
}  // namespace

TStringAlignGrid* GridLista(QWidget* parent, PintarCeldaFn pintar) {
    auto* g = new TStringAlignGrid(parent);
    g->setObjectName(QStringLiteral("StringGrid1"));
    g->SetFixedRows(1);
    g->SetRowSelect(true);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new UltimaColumnaAlBorde(g);
    // The callback is captured by value, so it outlives this call; whatever it refers to must live
    // as long as the grid can paint.
    g->SetOnDrawCell([pintar](QPainter& p, int c, int f, const QRect& r, bool) { pintar(&p, r, c, f); });
    return g;
}

namespace {
// Watches a search field and serves its list. The list is held by a QPointer, so if it is
// destroyed before the field, the keys simply go back to the field.
class FlechasAListaFiltro : public QObject {
public:
    FlechasAListaFiltro(QObject* padre, TStringAlignGrid* lista, bool abajoALista)
        : QObject(padre), FLista(lista), FAbajoALista(abajoALista) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !FLista) return QObject::eventFilter(o, e);
        auto* k = static_cast<QKeyEvent*>(e);
        // With Alt or Ctrl held, Down does not move the focus; it falls through to the switch and
        // is sent to the list like the other navigation keys.
        if (FAbajoALista && k->key() == Qt::Key_Down && !(k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
            FLista->setFocus(Qt::OtherFocusReason);  // on the row the search chose
            return true;
        }
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // sendEvent delivers before it returns, so a copy on the stack is enough. Returning
            // true keeps the field from handling the key as well, and the focus stays in the
            // field.
            QKeyEvent copia(k->type(), k->key(), k->modifiers(), k->text());
            QCoreApplication::sendEvent(FLista, &copia);
            return true;
        }
        default: return QObject::eventFilter(o, e);
        }
    }

private:
    QPointer<TStringAlignGrid> FLista;
    bool FAbajoALista;
};
}  // namespace

void FlechasEnLista(QWidget* busqueda, TStringAlignGrid* lista, bool abajoALista) {
    busqueda->installEventFilter(new FlechasAListaFiltro(busqueda, lista, abajoALista));
}

QFrame* PanelAcciones(QDialog* dialogo, QAction*& aceptar, QAction*& cancelar) {
    auto* panel = new QFrame(dialogo);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto* lay = new QHBoxLayout(panel);
    lay->setContentsMargins(6, 4, 6, 4);
    // Both actions are assigned to the caller's pointers before their buttons are made, since
    // BotonDeAccion takes its text and trigger from the action.
    aceptar = new QAction(QStringLiteral("Accepta"), dialogo);
    aceptar->setObjectName(QStringLiteral("aceptar"));
    cancelar = new QAction(QStringLiteral("Cancel·la"), dialogo);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    lay->addStretch(1);
    lay->addWidget(BotonDeAccion(aceptar, panel, QStringLiteral("BtnAceptar")));
    lay->addWidget(BotonDeAccion(cancelar, panel, QStringLiteral("BtnCancelar")));
    return panel;
}

}  // namespace pintar_listas

using namespace pintar_listas;

TFListaSimple::TFListaSimple(QWidget* parent) : QDialog(parent) {
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    // The lambda calls a pure virtual method, so no cell may be painted until the derived
    // constructor has begun. The derived class gives the grid its columns and rows.
    StringGrid1 = GridLista(this, [this](QPainter* p, const QRect& r, int c, int f) { PintarCelda(p, r, c, f); });
    principal->addWidget(StringGrid1, 1);

    QFrame* abajo = PanelAcciones(this, aceptar, cancelar);
    bttAceptF2 = new QPushButton(abajo);
    bttAceptF2->setObjectName(QStringLiteral("bttAceptF2"));
    bttSalirF2 = new QPushButton(abajo);
    bttSalirF2->setObjectName(QStringLiteral("bttSalirF2"));
    for (QPushButton* b : {bttAceptF2, bttSalirF2}) {
        // Dialog push buttons are auto-default unless told otherwise; without this, Enter could be
        // routed to one of them instead of the list or search field.
        b->setAutoDefault(false);
        b->hide();
        abajo->layout()->addWidget(b);
    }
    principal->addWidget(abajo);

    // The visible buttons trigger the actions, which click the hidden buttons, which call the
    // methods. click() works on a hidden button but does nothing on a disabled one, so disabling
    // bttAceptF2 also stops the action.
    connect(aceptar, &QAction::triggered, bttAceptF2, &QPushButton::click);
    connect(cancelar, &QAction::triggered, bttSalirF2, &QPushButton::click);
    connect(bttAceptF2, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(bttSalirF2, &QPushButton::clicked, this, &TFListaSimple::Cancelar);
    connect(StringGrid1, &TStringAlignGrid::DblClick, this, [this] { Aceptar(); });
    connect(StringGrid1, &TStringAlignGrid::EnterKey, this, [this] { Aceptar(); });
    // The painters highlight the whole current row, so a change of cell repaints the full
    // viewport; otherwise parts of the former row could keep the highlight.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this] { StringGrid1->viewport()->update(); });
}

// The cast relies on the constructor having installed a QVBoxLayout; a different layout there
// would break it.
void TFListaSimple::PonerCabecera(QWidget* panel) { static_cast<QVBoxLayout*>(layout())->insertWidget(0, panel); }

void TFListaSimple::Cancelar() { reject(); }

bool TFListaSimple::focusNextPrevChild(bool siguiente) { return tabulacion::Pasar(this, siguiente); }

void TFListaSimple::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Done at each showing, when the derived class has already set the size, so a reused dialog
    // follows a main window that has moved.
    CentrarEnVentanaPrincipal(this);
}
