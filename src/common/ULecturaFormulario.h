#pragma once
// What the printout and the submission read of an application form or of its participant frame:
// controls by component name (any letter case), one read call per kind, never a widget type test.
// The form and the frame implement it over their field wrappers; tests hand in a plain map.
#include <QString>
#include <QStringList>

class ILecturaFormulario {
public:
    // The kinds a reader tells apart; a derived control counts as its base kind.
    enum class TClase { Ninguna, Edit, Memo, Check, Combo, Rejilla, Etiqueta, Otra };

    virtual ~ILecturaFormulario() = default;

    // The component's kind; Ninguna when no component has that name.
    virtual TClase Clase(const QString& nombre) const = 0;
    // Every component name in creation order (the order a page pass walks them).
    virtual QStringList Nombres() const = 0;

    // An edit's or a label's text; empty for a name no component has.
    virtual QString Texto(const QString& nombre) const = 0;
    // Whether the component is an amount field, whose stored value is given as the fields write it
    // (TextoImporte); false for any other name.
    virtual bool Importe(const QString&) const { return false; }
    // A check box's state; false for a name no component has.
    virtual bool Marcado(const QString& nombre) const = 0;
    // A combo box's shown text, and its item list.
    virtual QString TextoCombo(const QString& nombre) const = 0;
    virtual QStringList ElementosCombo(const QString& nombre) const = 0;
    // A memo's lines.
    virtual QStringList Lineas(const QString& nombre) const = 0;
    // A component's Tag (0 when none).
    virtual int Tag(const QString& nombre) const = 0;

    // A grid as the old string grid counts it: RowCount includes the title row 0, ColCount the
    // shown columns; cells outside the grid read as empty.
    virtual int Filas(const QString& rejilla) const = 0;
    virtual int Columnas(const QString& rejilla) const = 0;
    virtual QString Celda(const QString& rejilla, int columna, int fila) const = 0;
    // A grid's body rows (row 1 on), each with Columnas cells, as Celda reads them one by one; a
    // reader that holds the grid itself gives them without a look-up per cell.
    virtual QList<QStringList> FilasCuerpo(const QString& rejilla) const {
        QList<QStringList> filas;
        // Reading a cell changes no grid: the counts are asked once.
        const int columnas = Columnas(rejilla);
        const int total = Filas(rejilla);
        if (total > 1) filas.reserve(total - 1);
        for (int r = 1; r < total; ++r) {
            QStringList celdas;
            celdas.reserve(qMax(columnas, 0));
            for (int c = 0; c < columnas; ++c) celdas << Celda(rejilla, c, r);
            filas << celdas;
        }
        return filas;
    }
};
