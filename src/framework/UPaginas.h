#pragma once
// TPaginas: the page control of the application form and of the participant frame.
//
// A row of tabs above a stack of pages, as QTabWidget has, with the two things these forms need and
// QTabWidget lacks: the tabs wrap onto further rows when the control is narrower than one row, and
// a tab can be hidden while its page can still be made current (the error list reaches the fields of
// hidden pages that way). Each page of the big forms holds one scroll area; the widget the area
// scrolls is the page's "scroll box", named after it (e.g. sc1), and the fields sit on it directly.
//
//   TPaginas* p = new TPaginas(parent);
//   p->setObjectName("AdvPageControl1");
//   QWidget* sc1 = p->AnyadirPaginaConCaja("pagina1", "Sol·licitud", "sc1");
//   p->setTabVisible(p->indexOf(p->Pagina("pagina6")), false);
//   ActivarPaginasDe(campo);   // every page on the way to a control becomes current
//
// The names follow QTabWidget so that code written against it reads the same.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QScrollArea;
class QStackedWidget;

// The wrapping row of tabs. It only paints and reports presses; TPaginas owns the state. Since it
// paints its own tabs, it tells the accessibility bridge about them itself: a page-tab list whose
// children are the page tabs (caption, selected, invisible while hidden) with a press action.
class TFilaPestanyas : public QWidget {
    Q_OBJECT
public:
    explicit TFilaPestanyas(QWidget* parent = nullptr);

    void Anyadir(const QString& texto);
    void SetTexto(int indice, const QString& texto);
    QString Texto(int indice) const { return FPestanyas.value(indice).Texto; }
    void SetVisible(int indice, bool visible);
    bool Visible(int indice) const { return FPestanyas.value(indice).Visible; }
    void SetActual(int indice);
    int Actual() const { return FActual; }
    int Count() const { return int(FPestanyas.size()); }
    // Rectangle of a visible tab for the current width; empty for a hidden one.
    QRect RectPestanya(int indice) const;
    int Filas() const;  // rows of tabs at the current width
    // A press on a visible tab from outside the mouse (a screen reader's press action): the page
    // control takes the focus first, as a click gives it, then the press is reported.
    void PulsarPestanya(int indice);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Pulsada(int indice);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct TPestanya {
        QString Texto;
        bool Visible = true;
    };
    QSize TamanyoPestanya(int indice) const;
    // Tab rectangles laid out for a width (hidden tabs get an empty rectangle).
    QList<QRect> Disponer(int ancho) const;

    QList<TPestanya> FPestanyas;
    int FActual = -1;
};

class TPaginas : public QWidget {
    Q_OBJECT
public:
    explicit TPaginas(QWidget* parent = nullptr);

    // Appends a page under its tab caption; returns its index.
    int addTab(QWidget* pagina, const QString& titulo);
    // Appends a page named `nombrePagina` that a scroll area fills without border; the area scrolls a
    // widget named `nombreCaja`, which is returned (the fields go on it).
    QWidget* AnyadirPaginaConCaja(const QString& nombrePagina, const QString& titulo, const QString& nombreCaja);
    // Appends a page named `nombrePagina` holding a nested page control named `nombrePaginas`.
    TPaginas* AnyadirPaginaConPaginas(const QString& nombrePagina, const QString& titulo, const QString& nombrePaginas);

    int count() const;
    QWidget* widget(int indice) const;
    int indexOf(const QWidget* pagina) const;
    // The page of that objectName, or nullptr.
    QWidget* Pagina(const QString& nombre) const;
    int currentIndex() const;
    QWidget* currentWidget() const;
    // Any page can be made current, also one whose tab is hidden.
    void setCurrentIndex(int indice);
    void setCurrentWidget(QWidget* pagina);
    bool isTabVisible(int indice) const;
    void setTabVisible(int indice, bool visible);
    QString tabText(int indice) const;
    void setTabText(int indice, const QString& texto);
    // The captions of the visible tabs, in order.
    QStringList TitulosVisibles() const;
    TFilaPestanyas* FilaPestanyas() const { return FFila; }

signals:
    void currentChanged(int indice);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

public:
    // The next visible page in that direction (1 or -1), round the row, brought to the front, as
    // Ctrl+Tab and Ctrl+PgDn do (Ctrl+Shift+Tab and Ctrl+PgUp backwards).
    void PasarPagina(int paso);

private:
    TFilaPestanyas* FFila;
    QStackedWidget* FPila;
};

// Ctrl+Tab and Ctrl+Shift+Tab reach the page control the focus is in even inside an MDI area,
// which otherwise takes them to switch windows: an application filter that lives as long as
// `duenyo`. Install it after the MDI area exists, so that it runs before the area's own.
void InstalarTeclasPaginas(QObject* duenyo);

// Fills a container with a borderless scroll area whose scrolled widget, named `nombreCaja`, is
// returned: the scroll box the fields go on.
QWidget* CrearCaja(QWidget* contenedor, const QString& nombreCaja);
// Makes current, outermost first, every page of every TPaginas between the control and its window.
void ActivarPaginasDe(QWidget* control);
// The scroll area that scrolls a scroll box made by AnyadirPaginaConCaja, or nullptr.
QScrollArea* AreaDeCaja(QWidget* caja);
// Every scroll box below a widget (the widgets its scroll areas scroll), in creation order.
QList<QWidget*> CajasDe(QWidget* raiz);
