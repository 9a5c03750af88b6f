#pragma once
// What the two classification-code pickers (TFCnae, TFCodiSic) share: a note panel, a search field
// with its search command, the code grid and the accept and cancel actions; the incremental search,
// the filter over the kept list and the row heights.
#include "subforms/UListadosInicio.h"

#include <QDialog>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextBrowser;
class QToolButton;
class TStringAlignGrid;

class TFListaCodigos : public QDialog {
    Q_OBJECT
public:
    explicit TFListaCodigos(QWidget* parent = nullptr);

    // Selects the first row whose code begins with the search text (any case) and brings it to the top.
    void abuscarChange();
    // The search command: the rows of the kept list whose code or description contain the search
    // text, or every row with a message when none does.
    void Buscar();
    // Enter in the search field: the search, or, once the list shows the rows this text finds, the
    // chosen row taken as Accepta takes it.
    void IntroEnBusqueda();
    virtual void Aceptar() = 0;
    void Cancelar();

    bool Aceptado = false;
    QString Codigo;
    QString Descripcion;

    QFrame* Panel4;
    QTextBrowser* RichView1;
    QLabel* Label1;
    QLineEdit* abuscar;
    QAction* busca;
    QToolButton* BtnBusca;
    QRadioButton* a1;
    QRadioButton* a2;
    QPushButton* Button1;
    TStringAlignGrid* StringGrid1;
    QAction* aceptar;
    QAction* cancelar;

protected:
    void showEvent(QShowEvent* e) override;
    // Down in the search field moves into the list, on the chosen row.
    bool eventFilter(QObject* o, QEvent* e) override;
    // Tab stops at the search field, the search command, the list and both buttons, whatever the
    // desktop's Tab setting.
    bool focusNextPrevChild(bool siguiente) override;

    // Rebuilds the grid with the title row and one row per entry, then sizes and repaints it.
    void Llenar(const L_registros& lista);
    virtual void LlenarFila(int fila, const registro& r);
    virtual void FilaActualCambiada() {}
    virtual void PintarCelda(QPainter* p, const QRect& r, int col, int row) const = 0;
    void PintarTitulo(QPainter* p, const QRect& r, int col) const;
    // Every row: 18 pixels per line of its description wrapped at the description column's width.
    void AjustarAlturas();

    L_registros lista_;

private:
    std::optional<QString> FBuscado;  // the search text whose rows the list shows
};
