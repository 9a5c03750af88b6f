#pragma once
// The row picker: shows the rows of a table, or the expense-type list, and returns the chosen row's
// first cell, second cell and row number (for a copied table, the row number in the source table).
#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QPushButton;
class QToolBar;
class TStringAlignGrid;

// What the picker needs of the application form whose table the opening row editor edits.
class IAmbitoProyecto {
public:
    virtual ~IAmbitoProyecto() = default;
    virtual QString AmbitoProyecto() const = 0;  // the text of the project scope field projambit
};

class TFGridCopia : public QDialog {
    Q_OBJECT
public:
    explicit TFGridCopia(QWidget* parent = nullptr);

    // Column 0 width 620; row and fixed-row count of the source; the first n columns of every row,
    // title row included. The picker's column count is left as it is.
    void CopiarGrid(const TStringAlignGrid* origen, int columnas);
    // As above, those columns of the source (by number, in that order) into the picker's first ones.
    void CopiarGrid(const TStringAlignGrid* origen, const QList<int>& columnas);
    // Replaces whatever the picker shows by the expense-type list of the project's scope
    // ("Tiporecerca_materia" when the scope contains "matèria", any case; else "Tiporecerca").
    // Throws EErrorListado when the list cannot be read and std::runtime_error when it holds no
    // entry; the picker is then left with its title row and one empty row, so no row of an earlier
    // content can be chosen.
    void CargarTiposDespesa(const IAmbitoProyecto& formulario);

    void Aceptar();  // chosen values from the current row, closes with OK
    void Cancelar();

    QString CodigoElegido;
    QString TextoElegido;
    int FilaElegida = -1;

    TStringAlignGrid* StringGrid1;
    QPushButton* bttAceptF2;
    QPushButton* bttSalirF2;
    QToolBar* ToolBar1;
    QToolBar* ToolBar2;
    QAction* aceptar;
    QAction* cancelar;

protected:
    void showEvent(QShowEvent* e) override;
    // Tab stops at the list and the two tool-bar buttons, whatever the desktop's Tab setting.
    bool focusNextPrevChild(bool siguiente) override;

private:
    void pintarCelda(QPainter& p, int col, int row, const QRect& r, bool selected) const;
    int altoTexto(const QString& texto, int ancho, bool negrita) const;
};

// The expense-type list a scope selects.
QString ListaTiposDespesa(const QString& ambitoProyecto);
