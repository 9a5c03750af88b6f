#include "framework/UNombresAccesibles.h"

#include "framework/FocoCampo.h"
#include "framework/UTablaControles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

// What a label says, as plain text: no mnemonic mark, markup or closing colon.
QString TextoEtiqueta(const QLabel* l) {
    QString t = l->text();
    if (Qt::mightBeRichText(t)) t = QTextDocumentFragment::fromHtml(t).toPlainText();
    t.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(1), QLatin1Char('&'));
    t = t.simplified();
    while (t.endsWith(QLatin1Char(':'))) t.chop(1);
    return t.trimmed();
}

bool EsControl(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

// The label text at a cell of a grid layout, if a label sits there.
QString EtiquetaEn(const QGridLayout* g, int fila, int columna) {
    const QLayoutItem* it = g->itemAtPosition(fila, columna);
    const auto* l = it ? qobject_cast<const QLabel*>(it->widget()) : nullptr;
    return l ? TextoEtiqueta(l) : QString();
}

// Names the cells of every matrix laid out below a layout: a field at (r, c) with a row title at
// (r, 0) and a column title in the first row.
void NombrarMatrices(QLayout* l) {
    if (!l) return;
    if (auto* g = qobject_cast<QGridLayout*>(l); g && g->rowCount() > 1 && g->columnCount() > 1) {
        for (int r = 1; r < g->rowCount(); ++r)
            for (int c = 1; c < g->columnCount(); ++c) {
                QLayoutItem* it = g->itemAtPosition(r, c);
                QWidget* w = it ? it->widget() : nullptr;
                if (!w || !EsControl(w) || qobject_cast<QAbstractButton*>(w)) continue;
                const QString fila = EtiquetaEn(g, r, 0), columna = EtiquetaEn(g, 0, c);
                if (!fila.isEmpty() && !columna.isEmpty()) w->setAccessibleName(fila + QStringLiteral(", ") + columna);
            }
    }
    for (int i = 0; i < l->count(); ++i) NombrarMatrices(l->itemAt(i)->layout());
}

QString Nombre(QWidget* w, const QHash<const QWidget*, const QLabel*>& captions, const TConstructorControles* c) {
    if (const QLabel* l = captions.value(w)) {
        const QString t = TextoEtiqueta(l);
        if (!t.isEmpty()) return t;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        QString t = b->text();
        t.remove(QLatin1Char('&'));
        t = t.trimmed();
        // "..." opens a picker: the tool tip says which.
        if (!t.isEmpty() && t != QLatin1String("...") && t != QStringLiteral("…")) return t;
        if (!b->toolTip().isEmpty()) return b->toolTip();
    }
    if (const TFilaControl* f = c ? c->Fila(w) : nullptr) {
        const QString t = TConstructorControles::TextoCaption(*f);
        if (!t.isEmpty()) return t;
    }
    if (const auto* d = dynamic_cast<const TDatosCampo*>(w); d && !d->NombreCampo().isEmpty()) {
        QString t = d->NombreCampo();
        t[0] = t[0].toUpper();
        return t;
    }
    return w->toolTip();
}

}  // namespace

void NombrarControles(QWidget* raiz, const TConstructorControles* constructor) {
    if (!raiz) return;
    QHash<const QWidget*, const QLabel*> captions;
    for (const QLabel* l : raiz->findChildren<QLabel*>())
        if (l->buddy() && !captions.contains(l->buddy())) captions.insert(l->buddy(), l);
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
        if (!EsControl(w) || !w->accessibleName().isEmpty()) continue;
        // A combo box's own line edit and a view's inner parts are named with their owner.
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
        const QString n = Nombre(w, captions, constructor);
        if (!n.isEmpty()) w->setAccessibleName(n);
    }
    NombrarMatrices(raiz->layout());
    for (QWidget* w : raiz->findChildren<QWidget*>())
        if (w->layout()) NombrarMatrices(w->layout());
}
