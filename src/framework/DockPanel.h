#pragma once
// A small docking framework over Qt's dock widgets.
//
// TDockPanel is one dock area of a main window (the error list's panel is the bottom area): it
// remembers its size, comes back at that size (at least its minimum) when a window docks into it,
// and collapses to nothing while it shows no window. TDockableForm is a window that floats, docks
// into a panel, or is joined with others as pages of a TPageControlHost. TDockHandler keeps them all,
// re-lays out the panels after every change (raising OnUpdate) and saves and restores the whole
// arrangement as one text. The sizes, previews, tab widths, the layout text and the update lock are
// plain logic, testable without a window; dragging and floating windows are Qt's.
#include <QDockWidget>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <optional>

class QLabel;
class QMainWindow;
class QVBoxLayout;
class TDockCliente;
class TDockPanel;
class TDockableForm;
class TPageControlHost;

enum class TAlineacion { alNone, alTop, alBottom, alLeft, alRight };
enum class TPosPestanas { tpTop = 0, tpBottom = 1, tpLeft = 2, tpRight = 3 };

namespace dockpanel {
QString BoolToStr(bool b);         // "TRUE" / "FALSE"
bool StrToBool(const QString& s);  // false only for exactly "FALSE"
// The string-list comma text: items separated by commas, an item holding a blank, a comma, a
// double quote or a control character written in double quotes with inner quotes doubled.
QString CommaText(const QStringList& items);
QStringList FromCommaText(const QString& text);
// Value of the first name=value item whose name matches (without regard to case); empty when none.
QString Valor(const QStringList& items, const QString& nombre);
int ValorEntero(const QStringList& items, const QString& nombre, int defecto);
QString AHex(const QByteArray& bytes);  // two upper-case digits a byte
QByteArray DeHex(const QString& texto);

// The preview strip of an empty panel, in panel coordinates: as deep as `tam` along its aligned edge.
QRect RectPrevio(TAlineacion a, const QSize& panel, const QSize& cliente, int tam);
// Dropping over the middle three fifths of a docked window joins the two: that area, when the point
// lies inside it.
std::optional<QRect> RectUnion(const QRect& control, const QPoint& punto);
// Width of a page-control host's tab.
int AnchoPestana(TPosPestanas pos, int estilo, bool compacto);
// Where the splitter goes: just inside the panel, on the side of the window's client area; the top
// (top or bottom panels) or left (left or right panels) coordinate.
int PosicionSeparador(TAlineacion a, const QRect& panel);
}  // namespace dockpanel

class TDockHandler : public QObject {
    Q_OBJECT
public:
    ~TDockHandler() override;

    QWidget* Owner() const { return owner_; }
    QWidget* ParkingSite() const { return parking_; }

    void BeginUpdate();
    void EndUpdate();
    void UpdateLayout();
    int UpdateLock() const { return lock_; }
    bool Cargando() const { return cargando_; }

    virtual void SetStyle(int estilo);
    int Style() const { return estilo_; }
    void SetCompactTabs(bool on) { compacto_ = on; }
    bool CompactTabs() const { return compacto_; }

    virtual void DoUpdateLayout();
    virtual QString SaveLayout();
    virtual void LoadLayout(const QString& texto);
    virtual void AddDockPanel(TDockPanel* p);
    virtual void RemoveDockPanel(TDockPanel* p);
    virtual void RemovePageControlHost(TPageControlHost* h);
    virtual void AddPageControlHost(TPageControlHost* h);
    virtual void AddDockableForm(TDockableForm* f);
    virtual void RemoveDockableForm(TDockableForm* f);

    QList<TDockPanel*> DockPanels() const;
    QList<TPageControlHost*> PageControlHosts() const;
    QList<TDockableForm*> DockableForms() const;

    std::function<void()> OnUpdate;
    std::function<QString()> OnSaveOtherHosts;
    std::function<void(const QString&)> OnLoadOtherHosts;

    // Frees the handler (end of the run, and between tests).
    static void Liberar();

private:
    friend TDockHandler* GetDockHandler(QWidget* owner);
    explicit TDockHandler(QWidget* owner);
    static QString Clave(const QObject* o);
    TDockableForm* FormPorNombre(const QString& nombre) const;
    void CargarFormatoAntiguo(const QStringList& items);

    QPointer<QWidget> owner_;
    QPointer<QWidget> parking_;
    QMap<QString, QPointer<TDockPanel>> panels_;
    QMap<QString, QPointer<TPageControlHost>> hosts_;
    QMap<QString, QPointer<TDockableForm>> forms_;
    int lock_ = 0;
    int estilo_ = 0;
    bool compacto_ = false;
    bool cargando_ = false;
};

// The single handler, created with the given owner on the first call.
TDockHandler* GetDockHandler(QWidget* owner = nullptr);
// The handler when one exists; never creates it.
TDockHandler* DockHandlerActual();
// Visible dock clients of a panel.
int VisibleDockClients(const TDockPanel* panel);

// What docks: a dockable form or a page-control host. Keeps where it is docked.
class TDockCliente : public QDockWidget {
    Q_OBJECT
public:
    enum class Sitio { Flotando, Panel, Host, Parking };

    Sitio DondeEsta() const { return sitio_; }
    TDockPanel* Panel() const { return panel_; }
    TPageControlHost* Host() const { return host_; }
    bool Visible() const { return visible_; }
    bool Floating() const { return sitio_ == Sitio::Flotando; }
    // The class name of the current dock site, empty while floating.
    QString ClaseSitio() const;
    // The rectangle on screen.
    QRect RectPantalla() const;

    void ManualDock(TDockPanel* panel);
    void ManualDock(TPageControlHost* host);
    void DockEnParking();
    void ManualFloat(const QRect& pantalla);

    void setVisible(bool visible) override;

protected:
    TDockCliente(QWidget* owner, const QString& nombre);
    virtual void AlMostrar() {}
    virtual void AlOcultar() {}
    virtual void AlTerminarDock() {}
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    QMainWindow* Principal() const;

    // Takes the window out of wherever it is docked (the site's undock handling runs first).
    void Desacoplar();

private:
    friend class TDockPanel;
    friend class TPageControlHost;
    void SincronizarConQt();
    void PonerEnPantalla();

    Sitio sitio_ = Sitio::Flotando;
    QPointer<TDockPanel> panel_;
    QPointer<TPageControlHost> host_;
    bool visible_ = false;
    bool operando_ = false;
    // Shown while floating before the window that owns it was on screen: kept off screen until
    // hidden, or put on screen when that window shows.
    bool fueraDePantalla_ = false;
    QPointer<QWidget> duenyo_;
};

class TDockPanel : public QObject {
    Q_OBJECT
public:
    // One dock area of the owner, registered with the handler (which it creates when none exists).
    TDockPanel(QMainWindow* owner, Qt::DockWidgetArea area, const QString& nombre);
    ~TDockPanel() override;

    QMainWindow* Owner() const { return owner_; }
    Qt::DockWidgetArea Area() const { return area_; }
    TAlineacion Align() const;
    bool Horizontal() const;  // aligned left or right: its size is a width

    // The panel's size across its edge (height of a bottom panel); 0 while it shows nothing.
    int Tamano() const { return tam_; }
    void SetTamano(int t);
    int Width() const;
    int Height() const;
    void SetWidth(int w);
    void SetHeight(int h);
    int iWidth() const { return iWidth_; }
    void SetiWidth(int w) { iWidth_ = w; }
    int MinSize() const { return min_; }
    void SetMinSize(int m) { min_ = m; }
    TPosPestanas TabPosition() const { return tabPos_; }
    void SetTabPosition(TPosPestanas p) { tabPos_ = p; }

    bool TieneSeparador() const { return separador_; }
    int PosicionSeparador() const;  // valid while the panel has a splitter
    bool JoinOnDrop() const { return unir_; }
    // The panel's rectangle inside its owner.
    QRect Rect() const;

    QList<TDockCliente*> DockClients() const;

    // Drag-over: the preview rectangle on screen for a window dragged at the point, optionally over
    // a window docked here (sets the join-on-drop flag when over its middle).
    QRect DockOver(TDockCliente* arrastrado, const QPoint& pantalla, TDockCliente* sobre = nullptr);
    // Drop: docks the window (joined with `sobre` into a new host when the join flag is set).
    void DockDrop(TDockCliente* cliente, TDockCliente* sobre = nullptr);
    // Before a window leaves the panel.
    void DoUnDock(TDockCliente* cliente);

    virtual QString SaveLayout();
    virtual void LoadLayout(const QString& texto);

    // Re-layout of this panel (the handler runs it for every panel).
    void Relayout();

    // No size applied to Qt's dock layout is still waiting for its layout pass.
    bool Asentado() const { return pendientes_ == 0; }
    // Reports the size the user gave a visible docked window by dragging the separator.
    void TamanoReal(int t);
    // The last size the user dragged the panel to; 0 while the user has not dragged it.
    int TamanoUsuario() const { return tamUsuario_; }

private:
    friend class TDockCliente;
    friend class TDockableForm;
    void HacerSeparador();
    void LiberarSeparador();
    void Aplicar();

    QMainWindow* owner_;
    Qt::DockWidgetArea area_;
    QList<QPointer<TDockCliente>> clientes_;
    int tam_ = 0;
    int iWidth_ = 200;
    int min_ = 50;
    int tamUsuario_ = 0;
    TPosPestanas tabPos_ = TPosPestanas::tpBottom;
    bool unir_ = false;
    bool separador_ = false;
    bool aplicando_ = false;
    int pendientes_ = 0;
};

// Tabs of a page-control host: their width follows the handler's style and compact option.
class TTabBarHost : public QTabBar {
    Q_OBJECT
public:
    explicit TTabBarHost(QWidget* parent = nullptr) : QTabBar(parent) {}
    TPosPestanas Posicion() const;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent*) override;
};

class TPageControlHost : public TDockCliente {
    Q_OBJECT
public:
    explicit TPageControlHost(QWidget* owner, const QString& nombre = {});
    ~TPageControlHost() override;

    QTabWidget* PageControl() const { return pc_; }
    QList<TDockCliente*> Paginas() const;
    int VisiblePages() const;
    // Accepting a drop: refused for a window already on a page here and for controls tagged 1 or 2.
    bool AceptaDock(TDockCliente* c) const;
    void PageControlDockDrop(TDockCliente* c);
    void PageControlUnDock(TDockCliente* c);
    void PageControlChange();
    void SetTabPos(TPosPestanas p);
    TPosPestanas TabPos() const;
    // Asked to close: without pages it closes; otherwise the active page's window is hidden.
    bool FormCloseQuery();
    void PaginaOcultada(TDockCliente* c);
    bool Cerrando() const { return cerrando_; }
    QTimer* tmr() const { return tmr_; }

    virtual QString SaveLayout();
    virtual void LoadLayout(const QString& texto);

protected:
    void AlMostrar() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void tmrTimer();
    void ActualizarTitulo();

    QTabWidget* pc_;
    QTimer* tmr_;
    QTimer* Timer1_;
    bool cerrando_ = false;
    bool desacoplando_ = false;
};

class TDockableForm : public TDockCliente {
    Q_OBJECT
public:
    explicit TDockableForm(QWidget* owner, const QString& nombre = {});
    ~TDockableForm() override;

    void SetFormVisible(bool visible);
    bool GetFormVisible() const;
    // The class of the dock site at the last show, hide or end of docking (empty: floating).
    QString ClaseSitioRecordada() const { return claseRecordada_; }
    void OlvidarClaseSitio() { claseRecordada_.clear(); }

    virtual QString SaveLayout();
    virtual void LoadLayout(const QString& texto);
    virtual void UpdateTitlePanel();

    QWidget* TitlePanel() const { return titulo_; }
    void SetTitlePanelVisible(bool on);
    // Where descendants put their controls.
    QVBoxLayout* Cuerpo() const { return cuerpo_; }

protected:
    void AlMostrar() override;
    void AlOcultar() override;
    void AlTerminarDock() override;

private:
    QWidget* titulo_;
    QLabel* tituloTexto_;
    QVBoxLayout* cuerpo_;
    QString claseRecordada_;
};
