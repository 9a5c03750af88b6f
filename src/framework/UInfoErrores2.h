#pragma once
// TFErrores "Errors": the dockable list of a validation's findings. Each row holds three cells: the
// text shown ("[Error] " + message + "-Sol·licitud: " + application), the name of the control to
// focus and the table row to select ("-1" for none); the last two travel hidden with the row.
// A double click on a row, or Enter on it, takes the user to the field.
#include "framework/DockPanel.h"
#include "framework/UHint.h"
#include "framework/UServicios.h"

#include <QPointer>

class QPrinter;
class TStringAlignGrid;

// The per-row hint of the error list: Arial italic 10 on yellow.
class THintConFont : public THintWindow {
    Q_OBJECT
public:
    explicit THintConFont(QWidget* parent = nullptr);
};

class TFErrores : public TDockableForm, public IListaErrores {
    Q_OBJECT
public:
    explicit TFErrores(QWidget* owner);
    ~TFErrores() override;

    // IListaErrores
    void AnyadirError(const QString& Solicitud, const QString& Mensaje, QWidget* Control, int Fila) override;
    void Limpiar() override;
    bool GetFormVisible() const override { return TDockableForm::GetFormVisible(); }
    void SetFormVisible(bool visible) override { TDockableForm::SetFormVisible(visible); }

    // The application name inside a row's text: what follows the first "-Sol·licitud: ".
    static QString NombreSolicitud(const QString& texto);
    // Text lines of a row at the grid's current width.
    int LineasFila(int fila) const;
    void AjustarFilas();
    void VaciarFilas();
    // The height that shows every row with the window's title and frame.
    int AlturaFilas() const;
    // The height the window asks for where it docks (0: its contents' own); the dock layout gives a
    // window just shown its asked-for size.
    void SetAlturaPreferida(int alto) {
        alturaPreferida_ = alto;
        updateGeometry();
    }
    QSize sizeHint() const override;
    // Whether the list holds no finding (its single row has an empty first cell).
    bool Vacia() const;

    void gridDblClick();
    // The hint of the row under a point of the grid's viewport; false when none is shown.
    bool gridShowHintCell(const QPoint& posViewport, const QPoint& global);
    void FormResize();
    void Imprimir1Click();

    TStringAlignGrid* grid() const { return grid_; }
    THintConFont* Hint() const { return hint_; }

    // The printer the list goes to. By default the system's default printer, or where the machine
    // has none the one chosen in the print dialog; a printer set here is used as it is.
    static void SetImpresora(QPrinter* impresora);

    QString FIdioma = QStringLiteral("cat");

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void ActualizarTitulo();  // "Errors", with the number of findings while there are any

    TStringAlignGrid* grid_;
    THintConFont* hint_;
    int alturaPreferida_ = 0;
    // The control of each row's finding, while it lives: form and participant frame share names
    // (mem2_7, Imp2 ...), so the name alone cannot tell a frame finding from the form's.
    QList<QPointer<QWidget>> controles_;
};
