#include "form/MatrizCategorias.h"

#include "framework/UTablaControles.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

namespace {

bool Contiene(QLayout* l, const QSet<QWidget*>& campos) {
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* it = l->itemAt(i);
        if (it->widget() && campos.contains(it->widget())) return true;
        if (it->layout() && Contiene(it->layout(), campos)) return true;
    }
    return false;
}

// The section boxes drawn behind the fields, found in the layout being taken apart, are hidden;
// every other widget of it is collected in order.
void Desmontar(QLayout* l, QList<QWidget*>& otros) {
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* it = l->itemAt(i);
        if (auto* g = qobject_cast<QGroupBox*>(it->widget())) g->hide();
        else if (it->widget()) otros << it->widget();
        if (it->layout()) Desmontar(it->layout(), otros);
    }
}

}  // namespace

void MostrarEnMatriz(QWidget* caja, const QString& titulo, const QList<QWidget*>& campos, const QStringList& filas,
                     const QStringList& columnas, const std::function<QLabel*(QWidget*)>& caption) {
    auto* raiz = caja ? qobject_cast<QVBoxLayout*>(caja->layout()) : nullptr;
    if (!raiz || campos.isEmpty() || columnas.isEmpty()) return;
    const QSet<QWidget*> mios(campos.cbegin(), campos.cend());
    QSet<QWidget*> captions;
    for (QWidget* w : campos)
        if (QLabel* l = caption ? caption(w) : nullptr) captions << l;
    int lugar = -1;
    QList<QWidget*> otros;  // rows that had joined the sections (a grid without a heading of its own)
    for (int i = raiz->count() - 1; i >= 0; --i) {
        QLayout* l = raiz->itemAt(i)->layout();
        if (!l || !Contiene(l, mios)) continue;
        QList<QWidget*> deEsta;
        Desmontar(l, deEsta);
        otros = deEsta + otros;
        delete raiz->takeAt(i);  // the layout only: the widgets stay children of the box
        lugar = i;
    }
    if (lugar < 0) return;
    auto* resto = new QVBoxLayout;
    for (QWidget* w : otros)
        if (!mios.contains(w) && !captions.contains(w)) resto->addWidget(w);
    raiz->insertLayout(lugar, resto);

    QGridLayout* tabla = TConstructorControles::MarcoDeTabla(caja, titulo, raiz, lugar);
    for (int c = 0; c < columnas.size(); ++c) {
        auto* t = new QLabel(columnas[c], caja);
        t->setAlignment(Qt::AlignCenter);
        t->setWordWrap(true);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        tabla->addWidget(t, 0, c + 1);
    }
    for (int i = 0; i < campos.size(); ++i) {
        QWidget* w = campos[i];
        const int fila = i / int(columnas.size()), columna = i % int(columnas.size());
        if (QLabel* l = caption ? caption(w) : nullptr) {
            // The caption keeps naming its field (its buddy, for screen readers) but takes no room:
            // the builder shows it with its field, the table's titles say it on screen.
            const QString nombre = filas.value(fila) + QStringLiteral(": ") + columnas[columna];
            w->setAccessibleName(nombre);
            l->setText(nombre);
            l->setFixedSize(0, 0);
            l->hide();
        }
        if (columna == 0) {
            auto* t = new QLabel(filas.value(fila), caja);
            t->setBuddy(w);
            tabla->addWidget(t, fila + 1, 0);
        }
        w->setMinimumWidth(80);
        w->setMaximumWidth(130);
        tabla->addWidget(w, fila + 1, columna + 1);
    }
    tabla->setColumnStretch(int(columnas.size()) + 1, 1);
}
