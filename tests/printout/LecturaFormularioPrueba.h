/*
 * Keeps a form in memory behind the ILecturaFormulario interface. The chained setters build one
 * component and pass it to Poner, which stores it under its lower-cased name; the readers lower
 * the name in the same way, so case never matters in a lookup. Reading a name that was never set
 * is no error: it gives empty texts and lists, false or zero. The list of names keeps the spelling
 * and the order in which the setters first gave them.
 */
#pragma once
// A form as the printout reads it, made of plain maps: the tests of the text operations and of the
// pages set it up by hand, without widgets.
#include "common/ULecturaFormulario.h"

#include <QHash>
#include <QList>
#include <QStringList>

class TLecturaPrueba : public ILecturaFormulario {
public:
    struct TComponente {
        // Edit() relies on this default and sets only the text.
        TClase Clase = TClase::Edit;
        QString Texto;
        bool Marcado = false;
        QStringList Lineas;
        QStringList Elementos;
        int Tag = 0;
        QList<QStringList> Filas;  // a grid: row 0 titles, then the body rows
        int Columnas = 0;
    };

    TLecturaPrueba& Edit(const QString& n, const QString& texto) {
        TComponente c;
        c.Texto = texto;
        return Poner(n, c);
    }
    TLecturaPrueba& Check(const QString& n, bool marcado) {
        TComponente c;
        c.Clase = TClase::Check;
        c.Marcado = marcado;
        return Poner(n, c);
    }
    TLecturaPrueba& Memo(const QString& n, const QStringList& lineas) {
        TComponente c;
        c.Clase = TClase::Memo;
        c.Lineas = lineas;
        return Poner(n, c);
    }
    TLecturaPrueba& Combo(const QString& n, const QString& texto, const QStringList& elementos = {}) {
        TComponente c;
        c.Clase = TClase::Combo;
        c.Texto = texto;
        c.Elementos = elementos;
        return Poner(n, c);
    }
    // Body rows only; the title row is added. A grid of no body rows has RowCount 1.
    TLecturaPrueba& Grid(const QString& n, int columnas, const QList<QStringList>& cuerpo) {
        TComponente c;
        c.Clase = TClase::Rejilla;
        c.Columnas = columnas;
        // The title row is an empty list, so its cells read as empty text. Body row i is read as
        // row i + 1: a body of two rows gives Filas 3.
        c.Filas << QStringList();
        c.Filas << cuerpo;
        return Poner(n, c);
    }
    // Reaches the fields that no setter takes, such as Tag. Place the component with a setter
    // first, since only Poner adds a name to FOrden. The reference holds only until the map next
    // changes.
    TComponente& operator[](const QString& n) { return FMapa[n.toLower()]; }

    // The one reader that tells a missing component, Ninguna, from one that is merely empty.
    TClase Clase(const QString& n) const override {
        auto it = FMapa.constFind(n.toLower());
        return it == FMapa.cend() ? TClase::Ninguna : it->Clase;
    }
    QStringList Nombres() const override { return FOrden; }
    QString Texto(const QString& n) const override { return FMapa.value(n.toLower()).Texto; }
    bool Marcado(const QString& n) const override { return FMapa.value(n.toLower()).Marcado; }
    QString TextoCombo(const QString& n) const override { return FMapa.value(n.toLower()).Texto; }
    QStringList ElementosCombo(const QString& n) const override { return FMapa.value(n.toLower()).Elementos; }
    QStringList Lineas(const QString& n) const override { return FMapa.value(n.toLower()).Lineas; }
    int Tag(const QString& n) const override { return FMapa.value(n.toLower()).Tag; }
    int Filas(const QString& g) const override { return int(FMapa.value(g.toLower()).Filas.size()); }
    int Columnas(const QString& g) const override { return FMapa.value(g.toLower()).Columnas; }
    QString Celda(const QString& g, int c, int f) const override {
        const TComponente x = FMapa.value(g.toLower());
        // Rows may be shorter than Columnas says: with 3 columns and the body row {"a"}, column 0
        // of row 1 is "a" and column 2 is empty text.
        return f >= 0 && f < x.Filas.size() && c >= 0 && c < x.Filas[f].size() ? x.Filas[f][c] : QString();
    }

private:
    TLecturaPrueba& Poner(const QString& n, const TComponente& c) {
        // Setting a name again replaces the component whole but keeps its first place and spelling
        // in the list.
        if (!FMapa.contains(n.toLower())) FOrden << n;
        FMapa.insert(n.toLower(), c);
        return *this;
    }
    QHash<QString, TComponente> FMapa;
    QStringList FOrden;
};
