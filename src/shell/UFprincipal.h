#pragma once
// TFPrincipal: the main window "Sol·licitud al programa d'ajuts ZERIVA 2018", an MDI frame whose
// children are the open application forms. It owns the menu bar, the seven tool bars, the bottom dock
// area DockPanel3 with the error list, the status bar and the program constants, and offers the
// commands on the active application.
#include "framework/UServicios.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <functional>
#include <utility>

class QAction;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QPushButton;
class QToolBar;
class TAceptStatusBar;
class TDockPanel;
class TFErrores;
class QLabel;
enum class TIcono;

// Where the commands whose windows belong to other modules go. Each is empty until that module is
// plugged in; an empty target makes its command do nothing. Tests replace them freely.
struct TDestinosPrincipal {
    std::function<void()> panel;           // the applications panel, modal
    std::function<void()> nuevaSolicitud;  // the new-application dialog, then the panel
    std::function<void()> ayudaWeb;        // the web-help window (default: TFAjudaWeb)
    std::function<void()> configCentral;   // the configuration centre (default: TFConfcentral)
    std::function<void()> confInternet;    // the connection settings dialog (default: TFConexionInternet)
    std::function<void()> configJava;      // the Java settings dialog of Button2 (default: TFJava)
    // Start-up Java look-up: the launcher's path, empty when none is found (default: TFJava::BuscarJava).
    std::function<QString()> buscarJava;
    // Start-up storing of a found Java path (default: the Java dialog's search and accept, as if clicked).
    std::function<void(const QString&)> guardarJava;
};

// Plugs the applications panel (Tabla) into the Panell de control and Nova targets.
void InstalarPanelSolicitudes();

class TFPrincipal : public QMainWindow, public IVentanaPrincipal {
    Q_OBJECT
public:
    explicit TFPrincipal(QWidget* parent = nullptr);
    ~TFPrincipal() override;

    static TDestinosPrincipal& Destinos();
    // The agency's web site opened by the Web command (a build setting, overridable through the
    // environment variable ZERIVA_WEB_AGENCIA).
    static QString WebAgencia();

    // Program constants.
    static QString CarpetaAyuda();
    static QString CarpetaListados();
    static QString CarpetaSolicitudes();
    static QString RutaSolicitudes();
    static bool Encriptado();
    static QString ExtensionFichero();
    static QString Proyecto();
    static QString CodigoAplicacion();
    static QString FechaVersion();
    static QString Version();

    // The language flag: true from creation on.
    void AsignarIdiomaCatalan(bool valor) { fIdiomaCatalan_ = valor; }
    bool FIdiomaCatalan() const { return fIdiomaCatalan_; }
    bool FPrimeraActivacion() const { return fPrimeraActivacion_; }

    // IVentanaPrincipal
    IListaErrores* FErrores() override;
    void SetEditarEnabled(bool enabled) override;
    void SetCierreCancelado(bool cancelado) override { fCierreCancelado_ = cancelado; }
    bool CierreCancelado() const override { return fCierreCancelado_; }
    QList<TFSolicitud*> Solicitudes() const override;
    void MostrarSolicitud(TFSolicitud* form) override;
    TFSolicitud* AbrirSolicitudPorNombre(const QString& nombre) override;
    void AjustarBarraEstado() override;
    QWidget* Ventana() override { return this; }

    QMdiArea* AreaMDI() const { return mdi_; }
    TDockPanel* DockPanel3() const { return dockPanel3_; }
    TFErrores* ListaErrores() const;
    TAceptStatusBar* barra() const;
    QAction* Accion(const QString& nombre) const;
    QToolBar* BarraHerramientas(const QString& nombre) const;
    // Adds any widget as an MDI child (what MostrarSolicitud does for application forms), at the size
    // it was given (resize) or its size hint, inside the area; maximised when the widget asked for it
    // beforehand with setWindowState(Qt::WindowMaximized) (how the application form opens maximised).
    QMdiSubWindow* AnyadirHijo(QWidget* w);

    // Handlers of the form.
    void FormCreate();
    void FormActivate();
    bool FormCloseQuery();
    void CerrarSolicitudes();

    // Commands.
    void NuevaExecute();
    void PanelExecute();
    void SalirExecute();
    void EditCutExecute();
    void EditCopyExecute();
    void EditPasteExecute();
    void ContenidosExecute();
    void FuncajudaExecute();
    void WebExecute();
    void ConfigCentralExecute();
    void ConfIntExecute();
    void Action3Execute();
    void Button2Click();
    void AcercadeExecute();
    void WindowCascadeExecute();
    void WindowTileHorizontalExecute();
    void WindowTileVerticalExecute();

    // Commands on the active application.
    void GuardarExecute();
    void BorradorExecute();
    void ValidarExecute();
    void ImprimirExecute();
    void EnviarExecute();
    void Action1Execute();
    void EditarExecute();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The active application form (the current MDI child), or nullptr.
    TFSolicitud* Activa() const;
    void Imprimir(TFSolicitud* f);  // the print command from its code check on
    void ValidarEnLista(TFSolicitud* f);
    static void DejarCampo(TFSolicitud& f);
    bool PreguntaSalir();
    void ErroresLimpiar() override;
    bool ErroresConFilas() const override;
    bool ErroresVisibles() const;
    void ErroresMostrar() override;
    void ErroresOcultar() override;
    void ErroresImprimir();
    // The error list's height: the one it opens at (its rows, at most a quarter of the window, or
    // the one the user dragged it to), never more than leaves the forms' area its share.
    int AlturaErrores() const;
    int AlturaMaximaErrores() const;
    void AjustarAlturaErrores();
    // The last tiling chosen, laid again while every tiled window keeps the place it was given.
    enum class TMosaico { Ninguno, Horizontal, Vertical };
    void AplicarMosaico(TMosaico m, const QList<QMdiSubWindow*>& ventanas);
    bool MosaicoIntacto() const;

    void CrearAcciones();
    void CrearMenus();
    void ListarVentanas(QMenu* menu);  // the Finestra menu's list of open applications
    void CrearBarras();
    void CrearBarraEstado();
    void ActualizarAccionesVentana();
    QAction* NuevaAccion(const QString& nombre, const QString& texto, const QString& pista, TIcono icono,
                         void (TFPrincipal::*handler)());

    QMdiArea* mdi_ = nullptr;
    QPushButton* button2_ = nullptr;
    TAceptStatusBar* barra_ = nullptr;
    TDockPanel* dockPanel3_ = nullptr;
    QPointer<TFErrores> fErrores_;
    bool fIdiomaCatalan_ = false;
    bool fPrimeraActivacion_ = true;
    bool fCierreCancelado_ = false;
    bool activando_ = false;
    bool destruyendo_ = false;
    TMosaico mosaico_ = TMosaico::Ninguno;
    QList<std::pair<QPointer<QMdiSubWindow>, QRect>> mosaicadas_;  // in the order tiled
};
