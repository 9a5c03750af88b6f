#pragma once
// What the list pickers share: the cell painting scheme (black grid lines, cream and white rows,
// the focus colour on the selected row), their list grid and bottom panel of actions, centring a
// dialog on the main window, and the frame of the small pickers (months and years, towns).
#include <QColor>
#include <QDialog>
#include <QFont>
#include <functional>

class QAction;
class QFrame;
class QPainter;
class QPushButton;
class QToolButton;
class TStringAlignGrid;

namespace pintar_listas {

inline const QColor ColorCrema{255, 251, 240};
inline const QColor ColorFoco{216, 213, 249};
inline const QColor ColorCategoria{227, 207, 206};  // colour number 13553635

QFont FuenteTitulo();                     // Tahoma bold, 8 points
QFont FuenteDatos(bool negrita = false);  // Courier New, 8 points
QFont FuenteTahoma(bool negrita = true);

// Fills the whole cell black, then the cell inset by one pixel with the background; returns the
// inset rectangle, in which the content is drawn.
QRect PintarFondo(QPainter* p, const QRect& celda, const QColor& fondo);

// Centres the dialog on the program's main window when there is one on screen, else on the screen.
void CentrarEnVentanaPrincipal(QDialog* dialogo);
void CentrarEnPantalla(QDialog* dialogo);

// A tool button that shows its action's text.
QToolButton* BotonDeAccion(QAction* accion, QWidget* parent, const QString& nombre);

// The list "StringGrid1" of a picker: a title row, whole-row selection, not editable, its cells
// painted by pintar (column, row). The last column takes the width left beside the scroll bar, so
// that no column is cut and no horizontal scroll bar appears.
using PintarCeldaFn = std::function<void(QPainter* p, const QRect& r, int col, int row)>;
TStringAlignGrid* GridLista(QWidget* parent, PintarCeldaFn pintar);

// The arrow and page keys typed in a picker's search field move the selection of its list, so that
// the row Enter accepts can be chosen without leaving the field. With abajoALista, Down moves the
// keyboard into the list instead, on the row the search chose.
void FlechasEnLista(QWidget* busqueda, TStringAlignGrid* lista, bool abajoALista = false);

// The bottom panel "Panel2": the actions "Accepta" (aceptar) and "Cancel·la" (cancelar), owned by
// the dialog, as buttons at its right.
QFrame* PanelAcciones(QDialog* dialogo, QAction*& aceptar, QAction*& cancelar);

}  // namespace pintar_listas

// The small list pickers: a list, and below it the actions "Accepta" and "Cancel·la", which work
// through the hidden buttons bttAceptF2 (result OK) and bttSalirF2 (result Cancel). Enter or a
// double click in the list accepts. Shown centred on the main window.
class TFListaSimple : public QDialog {
    Q_OBJECT
public:
    explicit TFListaSimple(QWidget* parent = nullptr);

    virtual void Aceptar() = 0;
    void Cancelar();

    TStringAlignGrid* StringGrid1;
    QAction* aceptar;
    QAction* cancelar;
    QPushButton* bttAceptF2;
    QPushButton* bttSalirF2;

protected:
    // Puts the picker's heading panel above the list.
    void PonerCabecera(QWidget* panel);
    void showEvent(QShowEvent* e) override;
    // Tab stops at the list and both buttons, whatever the desktop's Tab setting.
    bool focusNextPrevChild(bool siguiente) override;
    virtual void PintarCelda(QPainter* p, const QRect& r, int col, int row) const = 0;
};
