#pragma once
// The bare Qt floors of the open figures: plain Qt controls under the form's names, filled from
// Qt's own DOM parse of the same text.
#include "AplicacionCompleta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVBoxLayout>
#include <memory>

namespace bench {

// The same controls as the form and its frame, bare, under the same names, each edit with its
// label, laid out on one page; tables of eight columns.
struct TDesnudos {
    std::unique_ptr<QWidget> raiz = std::make_unique<QWidget>();
    QHash<QString, QWidget*> porNombre;
};

inline TDesnudos CrearDesnudos(const TNombresControles& n) {
    TDesnudos d;
    auto* l = new QVBoxLayout(d.raiz.get());
    auto anyadir = [&](QWidget* w, const QString& nombre) {
        w->setObjectName(nombre);
        d.porNombre.insert(nombre, w);
        l->addWidget(w);
    };
    for (const QString& nombre : n.edits) {
        auto* e = new QLineEdit(d.raiz.get());
        auto* t = new QLabel(nombre, d.raiz.get());
        t->setBuddy(e);
        l->addWidget(t);
        anyadir(e, nombre);
    }
    for (const QString& nombre : n.casillas) anyadir(new QCheckBox(QStringLiteral("Sí"), d.raiz.get()), nombre);
    for (const QString& nombre : n.listas) anyadir(new QComboBox(d.raiz.get()), nombre);
    for (const QString& nombre : n.memos) anyadir(new QPlainTextEdit(d.raiz.get()), nombre);
    for (const QString& nombre : n.tablas) anyadir(new QTableWidget(2, 8, d.raiz.get()), nombre);
    l->activate();
    return d;
}

// The fields and tables of one "datos" element into the bare controls of those names.
inline void LlenarDesnudos(const TDesnudos& d, const QDomElement& datos) {
    const QDomElement campos = datos.firstChildElement(QStringLiteral("campos"));
    for (QDomElement c = campos.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        QWidget* w = d.porNombre.value(c.firstChildElement(QStringLiteral("nombre")).text());
        const QString v = c.firstChildElement(QStringLiteral("valor")).text();
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(v);
        else if (auto* b = qobject_cast<QCheckBox*>(w)) b->setChecked(v == QLatin1String("S"));
        else if (auto* x = qobject_cast<QComboBox*>(w)) x->setCurrentIndex(v.toInt());
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(v);
    }
    const QDomElement tablas = datos.firstChildElement(QStringLiteral("tablas"));
    for (QDomElement t = tablas.firstChildElement(); !t.isNull(); t = t.nextSiblingElement()) {
        auto* g = qobject_cast<QTableWidget*>(d.porNombre.value(t.firstChildElement(QStringLiteral("id")).text()));
        if (!g) continue;
        const QDomElement filas = t.firstChildElement(QStringLiteral("filas"));
        g->setRowCount(int(filas.childNodes().size()) + 1);
        int r = 1;
        for (QDomElement f = filas.firstChildElement(); !f.isNull(); f = f.nextSiblingElement(), ++r) {
            g->setColumnCount(int(f.childNodes().size()));
            int col = 0;
            for (QDomElement c = f.firstChildElement(); !c.isNull(); c = c.nextSiblingElement(), ++col)
                g->setItem(r, col, new QTableWidgetItem(c.text()));
        }
    }
}

}  // namespace bench
