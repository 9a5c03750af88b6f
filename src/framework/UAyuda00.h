#pragma once
// The help window: one page of the help folder in a rich-text viewer, closed by its button or by
// Enter, Escape or the space bar. Callers create it, call CargarAyuda, show it modally and free it.
//
// The help on entering a field is the same window shown beside the field instead (MostrarJunto):
// it never takes the keyboard, so that what the user types goes on reaching the field, and it closes
// with its button, with Escape in the field or when the field is left.
#include <QDialog>
#include <QPointer>

class QAction;
class QTextBrowser;
class QToolBar;
class QWidget;

class TFAyuda00 : public QDialog {
    Q_OBJECT
public:
    explicit TFAyuda00(QWidget* parent = nullptr);

    // Window height and width, and the page's file name inside the help folder.
    void CargarAyuda(int Alto, int Ancho, const QString& Fichero);
    void CentrarBotones();

    QTextBrowser* Memo() const { return memo_; }
    QAction* Accepta() const { return accepta_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QWidget* PanelInferior() const { return panel_; }

    // The help pages' styles (the viewer's style table as CSS).
    static QString HojaEstilo();

    // Shows the page beside the field, without modality and without taking the focus; one such
    // window at a time (a new one replaces the last). Returns the window, which frees itself on closing.
    static TFAyuda00* MostrarJunto(QWidget* campo, int Alto, int Ancho, const QString& Fichero);
    // The window MostrarJunto shows now, or nullptr.
    static TFAyuda00* Junto();
    // The field a window of MostrarJunto belongs to (nullptr for a modal one).
    QWidget* Campo() const { return campo_; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Where the window stands beside the field: to its right, else to its left, else below it,
    // always inside the screen.
    void Colocar();

    QPointer<QWidget> campo_;
    bool apartada_ = false;  // hidden while the field's window is not the active one
    QTextBrowser* memo_;
    QWidget* panel_;
    QToolBar* toolBar_;
    QAction* accepta_;
};
