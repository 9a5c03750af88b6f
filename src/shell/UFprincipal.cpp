#include "shell/UFprincipal.h"

#include "common/UBuscarJava.h"
#include "common/UConstantes.h"
#include "framework/AceptStatusBar.h"
#include "framework/DockPanel.h"
#include "framework/UAjudaWeb.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UInfoErrores2.h"
#include "framework/UPaginas.h"
#include "framework/UHint.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/ProgramFolder.h"
#include "framework/UFSolicitud.h"
#include "printout/UAcrobat.h"
#include "printout/UServiciosImpresion.h"
#include "shell/Tabla.h"
#include "shell/UFConfcentral.h"
#include "shell/UFConfiguracion.h"
#include "shell/UFJava.h"
#include "shell/UIconos.h"
#include "submission/UServiciosEnvio.h"
#include "platform/Application.h"
#include "shell/UQuant.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

#ifndef ZERIVA_WEB_AGENCIA_DEFECTO
#define ZERIVA_WEB_AGENCIA_DEFECTO "https://www.oxalu.cat/"
#endif

namespace {
const char* const kTitulo = "Sol·licitud al programa d'ajuts ZERIVA 2018";

void Ejecutar(const std::function<void()>& f) {
    if (f) f();
}
}  // namespace

TDestinosPrincipal& TFPrincipal::Destinos() {
    static TDestinosPrincipal d;
    return d;
}

void InstalarPanelSolicitudes() {
    TFPrincipal::Destinos().panel = MostrarPanelSolicitudes;
    TFPrincipal::Destinos().nuevaSolicitud = NuevaSolicitudYPanel;
}

QString TFPrincipal::WebAgencia() {
    const QString env = qEnvironmentVariable("ZERIVA_WEB_AGENCIA");
    return env.isEmpty() ? QStringLiteral(ZERIVA_WEB_AGENCIA_DEFECTO) : env;
}

QString TFPrincipal::CarpetaAyuda() { return constantes::CarpetaAyuda(); }
QString TFPrincipal::CarpetaListados() { return constantes::CarpetaListados(); }
QString TFPrincipal::CarpetaSolicitudes() { return constantes::CarpetaSolicitudes(); }
QString TFPrincipal::RutaSolicitudes() { return constantes::RutaSolicitudes(); }
bool TFPrincipal::Encriptado() { return constantes::Encriptado(); }
QString TFPrincipal::ExtensionFichero() { return constantes::ExtensionFichero(); }
QString TFPrincipal::Proyecto() { return constantes::Proyecto(); }
QString TFPrincipal::CodigoAplicacion() { return constantes::CodigoAplicacion(); }
QString TFPrincipal::FechaVersion() { return constantes::FechaVersion(); }
QString TFPrincipal::Version() { return constantes::Version(); }

TFPrincipal::TFPrincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FPrincipal"));
    setWindowTitle(QString::fromUtf8(kTitulo));
    IconoVentanaAlMostrarse(this, TIcono::Panel);
    resize(1024, 700);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("AreaMDI"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    // A tiling the user chose is laid again when the area changes size (see eventFilter).
    mdi_->viewport()->installEventFilter(this);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { ActualizarAccionesVentana(); });
    // Ctrl+Tab inside an application's pages moves between them, as in any tab widget; the area
    // would otherwise take it to switch between applications (the Finestra menu does that).
    InstalarTeclasPaginas(this);

    // The bottom dock area DockPanel3 receives the error list; it spans the whole width, above the
    // status bar, with page tabs at the bottom.
    setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    setTabPosition(Qt::BottomDockWidgetArea, QTabWidget::South);
    dockPanel3_ = new TDockPanel(this, Qt::BottomDockWidgetArea, QStringLiteral("DockPanel3"));

    button2_ = new QPushButton(this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setVisible(false);
    connect(button2_, &QPushButton::clicked, this, &TFPrincipal::Button2Click);

    CrearAcciones();
    CrearMenus();
    CrearBarras();
    CrearBarraEstado();
    ActualizarAccionesVentana();

    SetFPrincipal(this);
    // The printout's PDF-reader notice opens the Java settings through Action3.
    SetConfigurarImpresion([this] { Accion(QStringLiteral("Action3"))->trigger(); });
    FormCreate();
}

TFPrincipal::~TFPrincipal() {
    destruyendo_ = true;
    // The area's children go after this body: their activation changes must not reach a window
    // that is half destroyed.
    disconnect(mdi_, nullptr, this, nullptr);
    if (FPrincipal() == this) {
        SetFPrincipal(nullptr);
        SetConfigurarImpresion(nullptr);
    }
    mdi_->viewport()->removeEventFilter(this);
    // The dock panel leaves the handler before the handler goes with this window.
    delete dockPanel3_;
}

QAction* TFPrincipal::NuevaAccion(const QString& nombre, const QString& texto, const QString& pista, TIcono icono,
                                  void (TFPrincipal::*handler)()) {
    auto* a = new QAction(IconoAccion(icono), texto, this);
    a->setObjectName(nombre);
    a->setToolTip(pista);
    a->setIconText(pista);
    // A command that fails shows its message and the program goes on, as a rule handler does.
    if (handler) connect(a, &QAction::triggered, this, [this, handler]() { EjecutarProtegido([&] { (this->*handler)(); }); });
    addAction(a);  // shortcuts work from anywhere in the window, also for actions on no menu
    return a;
}

void TFPrincipal::CrearAcciones() {
    struct Def {
        const char* nombre;
        const char* menu;  // the item's text on its menu (the action's caption when on no menu)
        const char* hint;  // the action's caption: hint and tool-bar text
        TIcono icono;
        void (TFPrincipal::*handler)();
        QKeySequence atajo;
    };
    const Def defs[] = {
        {"Nueva", "&Nova", "Nova", TIcono::Nueva, &TFPrincipal::NuevaExecute, {}},
        {"Panel", "&Panell de control", "Panell de control", TIcono::Panel, &TFPrincipal::PanelExecute, {}},
        {"Guardar", "&Desa", "Desa", TIcono::Guardar, &TFPrincipal::GuardarExecute, {}},
        {"Salir", "&Surt", "Surt", TIcono::Salir, &TFPrincipal::SalirExecute, {}},
        {"EditCut1", "&Retallar", "Retallar", TIcono::Cortar, &TFPrincipal::EditCutExecute,
         QKeySequence(QStringLiteral("Ctrl+X"))},
        {"EditCopy1", "C&opiar", "Copiar", TIcono::Copiar, &TFPrincipal::EditCopyExecute,
         QKeySequence(QStringLiteral("Ctrl+C"))},
        {"EditPaste1", "&Enganxar", "Enganxar", TIcono::Pegar, &TFPrincipal::EditPasteExecute,
         QKeySequence(QStringLiteral("Ctrl+V"))},
        {"Borrador", "&Generar esborrany", "Generar esborrany", TIcono::Borrador, &TFPrincipal::BorradorExecute, {}},
        {"Validar", "&Validar document", "Validar document", TIcono::Validar, &TFPrincipal::ValidarExecute, {}},
        {"Action2", "&Obtenir Codi OXALU", "Obtenir Codi OXALU", TIcono::Codigo, &TFPrincipal::EnviarExecute, {}},
        {"Editar", "&Editar", "Editar", TIcono::Editar, &TFPrincipal::EditarExecute, {}},
        {"Imprimir", "&Imprimir Sol·licitud", "Imprimir Sol·licitud", TIcono::Imprimir, &TFPrincipal::ImprimirExecute, {}},
        {"Action1", "I&mprimir Errors", "Imprimir Errors", TIcono::ImprimirErrores, &TFPrincipal::Action1Execute, {}},
        {"Contenidos",
         "Ajuda per complimentar la sol·licitud",
         "Ajuda per complimentar la sol·licitud",
         TIcono::Ayuda,
         &TFPrincipal::ContenidosExecute,
         {}},
        {"Funcajuda",
         "&Funcionamet de l'aplicació",
         "Funcionamet de l'aplicació",
         TIcono::Ayuda,
         &TFPrincipal::FuncajudaExecute,
         {}},
        {"Web", "&Web de OXALU", "Web de OXALU", TIcono::Web, &TFPrincipal::WebExecute, {}},
        {"ConfigCentral", "Configuració", "Configuració", TIcono::Configuracion, &TFPrincipal::ConfigCentralExecute,
         QKeySequence(QStringLiteral("Ctrl+G"))},
        {"Acercade", "&Quant a l'aplicació ...", "Quant a l'aplicació ...", TIcono::Acerca, &TFPrincipal::AcercadeExecute, {}},
        {"WindowCascade1", "&Trencada", "Trencada", TIcono::Cascada, &TFPrincipal::WindowCascadeExecute, {}},
        {"WindowTileHorizontal1",
         "&Mosaic horitzontal",
         "Mosaic horitzontal",
         TIcono::MosaicoHorizontal,
         &TFPrincipal::WindowTileHorizontalExecute,
         {}},
        {"WindowTileVertical1",
         "M&osaic vertical",
         "Mosaic vertical",
         TIcono::MosaicoVertical,
         &TFPrincipal::WindowTileVerticalExecute,
         {}},
        {"Enviar", "Envío de datos", "Envío de datos", TIcono::Codigo, &TFPrincipal::EnviarExecute, {}},
        {"ConfInt", "Conf. Internet", "Conf. Internet", TIcono::Web, &TFPrincipal::ConfIntExecute, {}},
        {"Action3", "Configurar &Impressió", "Configurar Impressió", TIcono::Imprimir, &TFPrincipal::Action3Execute, {}},
    };
    for (const Def& d : defs) {
        QAction* a =
            NuevaAccion(QString::fromUtf8(d.nombre), QString::fromUtf8(d.menu), QString::fromUtf8(d.hint), d.icono, d.handler);
        if (!d.atajo.isEmpty()) {
            a->setShortcut(d.atajo);
            // Inside an edit the edit's own cut/copy/paste keys win; the action covers the rest.
            a->setShortcutContext(Qt::WindowShortcut);
        }
    }
    // Tool-bar captions that differ from the menu text. The print button's caption underlines no
    // letter: Alt+I belongs to the Finestra menu, and a button's mnemonic would take it from the bar.
    Accion(QStringLiteral("Imprimir"))->setIconText(QStringLiteral("Imprimir Sol·licitud"));
    Accion(QStringLiteral("ConfigCentral"))->setIconText(QStringLiteral("&Configuració"));
    // The hidden help command: on the Help menu and its tool bar, never shown.
    Accion(QStringLiteral("Contenidos"))->setVisible(false);
    // Enabled by the application forms when they become active.
    Accion(QStringLiteral("Editar"))->setEnabled(false);
    // The PDF-reader notice of the printout reaches the Java settings through Action3.
}

void TFPrincipal::CrearMenus() {
    QMenuBar* mb = menuBar();
    mb->setObjectName(QStringLiteral("Menu"));
    auto anyadir = [this](QMenu* m, const char* nombre) { m->addAction(Accion(QString::fromUtf8(nombre))); };

    QMenu* fitxer = mb->addMenu(QStringLiteral("&Fitxer"));
    fitxer->setObjectName(QStringLiteral("MenuFitxer"));
    for (const char* n : {"Nueva", "Panel", "Guardar", "Salir"}) anyadir(fitxer, n);

    QMenu* modif = mb->addMenu(QStringLiteral("&Modificació"));
    modif->setObjectName(QStringLiteral("MenuModificacio"));
    for (const char* n : {"EditCut1", "EditCopy1", "EditPaste1"}) anyadir(modif, n);

    QMenu* sol = mb->addMenu(QStringLiteral("&Sol·licitud"));
    sol->setObjectName(QStringLiteral("MenuSolicitud"));
    for (const char* n : {"Borrador", "Validar", "Action2", "Editar"}) anyadir(sol, n);
    sol->addSeparator();
    for (const char* n : {"Imprimir", "Action1"}) anyadir(sol, n);

    QMenu* ajuda = mb->addMenu(QStringLiteral("&Ajuda"));
    ajuda->setObjectName(QStringLiteral("MenuAjuda"));
    for (const char* n : {"Contenidos", "Funcajuda", "Web", "ConfigCentral"}) anyadir(ajuda, n);
    ajuda->addSeparator();
    anyadir(ajuda, "Acercade");

    QMenu* fin = mb->addMenu(QStringLiteral("F&inestra"));
    fin->setObjectName(QStringLiteral("MenuFinestra"));
    for (const char* n : {"WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1"}) anyadir(fin, n);
    // Below the window commands, the open applications, the active one checked.
    connect(fin, &QMenu::aboutToShow, this, [this, fin] { ListarVentanas(fin); });
}

void TFPrincipal::ListarVentanas(QMenu* menu) {
    const QList<QAction*> fijas = {Accion(QStringLiteral("WindowCascade1")), Accion(QStringLiteral("WindowTileHorizontal1")),
                                   Accion(QStringLiteral("WindowTileVertical1"))};
    for (QAction* a : menu->actions())
        if (!fijas.contains(a)) {
            menu->removeAction(a);
            a->deleteLater();
        }
    const QList<QMdiSubWindow*> hijos = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (hijos.isEmpty()) return;
    menu->addSeparator();
    auto* grupo = new QActionGroup(menu);
    for (int i = 0; i < hijos.size(); ++i) {
        QMdiSubWindow* sw = hijos[i];
        // The first nine get their number as the menu key.
        const QString texto = (i < 9 ? QStringLiteral("&%1 ") : QStringLiteral("%1 ")).arg(i + 1) + sw->windowTitle();
        QAction* a = menu->addAction(texto);
        a->setCheckable(true);
        a->setChecked(sw == mdi_->activeSubWindow());
        grupo->addAction(a);
        QPointer<QMdiSubWindow> destino(sw);
        connect(a, &QAction::triggered, this, [this, destino] {
            if (destino) mdi_->setActiveSubWindow(destino);
        });
    }
}

void TFPrincipal::CrearBarras() {
    struct Barra {
        const char* nombre;
        const char* titulo;
        std::initializer_list<const char*> acciones;
        Qt::ToolButtonStyle estilo;
    };
    const Barra barras[] = {
        {"MArchivo", "Fitxer", {"Salir", "Nueva", "Panel", "Guardar"}, Qt::ToolButtonIconOnly},
        {"ActionToolBar1", "Modificació", {"EditPaste1", "EditCopy1", "EditCut1"}, Qt::ToolButtonIconOnly},
        {"MValidar", "Validació", {"Validar", "Borrador"}, Qt::ToolButtonIconOnly},
        {"MImprimir", "Sol·licitud", {"Action2", "Imprimir", "Action1", "Editar"}, Qt::ToolButtonTextBesideIcon},
        {"Merrores", "Configuració", {"ConfigCentral"}, Qt::ToolButtonTextBesideIcon},
        {"MVentana", "Finestra", {"WindowTileVertical1", "WindowTileHorizontal1", "WindowCascade1"}, Qt::ToolButtonIconOnly},
        {"MAyuda", "Ajuda", {"Contenidos"}, Qt::ToolButtonIconOnly},
    };
    for (const Barra& b : barras) {
        auto* tb = new QToolBar(QString::fromUtf8(b.titulo), this);
        tb->setObjectName(QString::fromUtf8(b.nombre));
        tb->setToolButtonStyle(b.estilo);
        tb->setIconSize(QSize(24, 24));
        tb->setFixedHeight(32);
        for (const char* n : b.acciones) tb->addAction(Accion(QString::fromUtf8(n)));
        addToolBar(Qt::TopToolBarArea, tb);
    }
    BarraHerramientas(QStringLiteral("MAyuda"))->setVisible(false);
}

void TFPrincipal::CrearBarraEstado() {
    barra_ = new TAceptStatusBar(this);
    barra_->setObjectName(QStringLiteral("barra"));
    for (int ancho : {100, 100, 50}) barra_->AnyadirPanel(ancho);
    setStatusBar(barra_);
}

TAceptStatusBar* TFPrincipal::barra() const { return barra_; }

QAction* TFPrincipal::Accion(const QString& nombre) const { return findChild<QAction*>(nombre, Qt::FindDirectChildrenOnly); }

QToolBar* TFPrincipal::BarraHerramientas(const QString& nombre) const {
    return findChild<QToolBar*>(nombre, Qt::FindDirectChildrenOnly);
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void TFPrincipal::FormCreate() {
    fPrimeraActivacion_ = true;
    TGraphicHintWindow::Install();
    TDockHandler* dock = GetDockHandler(this);
    dock->OnUpdate = [this] { AjustarBarraEstado(); };
    dock->SetCompactTabs(true);
    dock->SetStyle(1);
    // The error list lives with the window, hidden until a validation docks it.
    fErrores_ = new TFErrores(this);
    fErrores_->SetFormVisible(true);
    fErrores_->SetFormVisible(false);
    AjustarBarraEstado();
    AsignarIdiomaCatalan(true);

    barra_->SetPanelText(0, QStringLiteral("ZERIVA 2018"));
    barra_->SetPanelText(1, QStringLiteral("Versió: ") + Version());

    // Java: a hidden Java settings dialog looks the runtime up; a found path is tested and stored in
    // the connection configuration by the dialog's own search and accept, as if they were clicked.
    const TDestinosPrincipal& d = Destinos();
    if (!d.buscarJava) {
        TFJava::ComprobarJavaInicio();
        return;
    }
    const QString java = d.buscarJava();
    if (java.isEmpty()) plat::information(MensajeSinJava());
    else if (d.guardarJava) d.guardarJava(java);
}

bool TFPrincipal::event(QEvent* e) {
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return r;
}

void TFPrincipal::FormActivate() {
    // The panel is modal: closing it activates this window again, which must not reopen it.
    if (!fPrimeraActivacion_ || activando_) return;
    activando_ = true;
    Accion(QStringLiteral("Panel"))->trigger();
    fPrimeraActivacion_ = false;
    activando_ = false;
}

bool TFPrincipal::eventFilter(QObject* obj, QEvent* e) {
    if (!destruyendo_ && e->type() == QEvent::Resize && obj == mdi_->viewport() && mosaico_ != TMosaico::Ninguno) {
        // Laid again only while the windows are where the tiling put them: once the user has moved
        // or resized one (or maximised, minimised, opened or cascaded one) the arrangement is theirs.
        if (MosaicoIntacto()) {
            // Each window keeps its place in the tiling, whichever was brought to the front since.
            QList<QMdiSubWindow*> orden;
            for (const auto& [w, g] : mosaicadas_)
                if (w && w->isVisible() && !w->isMinimized()) orden << w;
            AplicarMosaico(mosaico_, orden);
        } else {
            mosaico_ = TMosaico::Ninguno;
        }
    }
    return QMainWindow::eventFilter(obj, e);
}

void TFPrincipal::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Qt's main window gives a change of its height to the central area alone: a smaller window
    // would leave the forms a strip above an error list that kept its height.
    AjustarAlturaErrores();
}

void TFPrincipal::closeEvent(QCloseEvent* e) {
    if (FormCloseQuery()) e->accept();
    else e->ignore();
}

bool TFPrincipal::FormCloseQuery() {
    if (!PreguntaSalir()) return false;
    CerrarSolicitudes();
    const bool cancelado = fCierreCancelado_;
    fCierreCancelado_ = false;
    return !cancelado;
}

bool TFPrincipal::PreguntaSalir() {
    return plat::showMessage(plat::MsgKind::Information, plat::MsgButtons::YesNo, QStringLiteral("Desitja sortir?")) ==
           plat::MsgResult::Yes;
}

void TFPrincipal::CerrarSolicitudes() {
    // Each form's close handler sets the flag. The first form that stays open (the user cancelled,
    // or kept a field that holds text) stops the round: the forms after it are not asked, and the
    // program does not end over the one that stayed.
    QList<QPointer<QMdiSubWindow>> hijos;
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder)) hijos << w;
    fCierreCancelado_ = false;
    for (const QPointer<QMdiSubWindow>& w : hijos) {
        if (w) w->close();
        if (fCierreCancelado_) return;
    }
}

void TFPrincipal::AjustarBarraEstado() {
    // QMainWindow always lays the status bar out below the dock areas; nothing to move by hand.
    if (destruyendo_) return;
    if (statusBar()) statusBar()->raise();
}

// ---------------------------------------------------------------------------------------------
// IVentanaPrincipal

IListaErrores* TFPrincipal::FErrores() { return fErrores_.data(); }
TFErrores* TFPrincipal::ListaErrores() const { return fErrores_.data(); }

void TFPrincipal::SetEditarEnabled(bool enabled) { Accion(QStringLiteral("Editar"))->setEnabled(enabled); }

QList<TFSolicitud*> TFPrincipal::Solicitudes() const {
    QList<TFSolicitud*> r;
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (auto* f = qobject_cast<TFSolicitud*>(w->widget())) r << f;
    return r;
}

void TFPrincipal::MostrarSolicitud(TFSolicitud* form) {
    if (!form) return;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (w->widget() == form) {
            mdi_->setActiveSubWindow(w);
            return;
        }
    QMdiSubWindow* sw = AnyadirHijo(form);
    mdi_->setActiveSubWindow(sw);
}

TFSolicitud* TFPrincipal::AbrirSolicitudPorNombre(const QString& nombre) {
    TFSolicitud* form = nullptr;
    AbrirSolicitudComprobada(nombre, &form);
    return form;
}

namespace {
// Below this a child window shows no more than its title bar and a strip of its contents.
constexpr int kAnchoUtil = 320;
constexpr int kAltoUtil = 200;

// The frame a sub-window adds around its contents (borders and title bar).
QSize MarcoHijo(const QMdiSubWindow* sw) {
    const QMargins m = sw->contentsMargins();
    return QSize(m.left() + m.right(), m.top() + m.bottom());
}

// A size that fits in the area and is not below the usable minimum (unless the area itself is smaller).
QSize TamanoUtil(QSize tam, const QSize& area) {
    tam = tam.expandedTo(QSize(kAnchoUtil, kAltoUtil)).boundedTo(area);
    return tam.expandedTo(QSize(1, 1));
}
}  // namespace

QMdiSubWindow* TFPrincipal::AnyadirHijo(QWidget* w) {
    // A child opens at the size it was given (resize), else at its size hint; a child that asked to be
    // maximised (setWindowState) opens maximised. Without this the sub-window takes the size hint of a
    // widget that has no layout, which is nothing: a bare title bar.
    const bool maximizada = w->windowState() & Qt::WindowMaximized;
    QSize tam = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
    QMdiSubWindow* sw = mdi_->addSubWindow(w);
    sw->setAttribute(Qt::WA_DeleteOnClose);
    connect(
        sw, &QObject::destroyed, this, [this]() { ActualizarAccionesVentana(); }, Qt::QueuedConnection);
    if (!tam.isValid()) tam = mdi_->viewport()->size() * 2 / 3;
    sw->resize(TamanoUtil(tam + MarcoHijo(sw), mdi_->viewport()->size()));
    if (maximizada) {
        sw->showMaximized();
    } else {
        sw->show();
    }
    // A child may also maximise itself as it is shown.
    if (!sw->isMaximized()) {
        // The area places a new window beside the others, also past its right or lower edge; a
        // window the user has to scroll to is moved back in.
        const QRect area = mdi_->viewport()->rect();
        QRect g = sw->geometry();
        g.moveRight(std::min(g.right(), area.right()));
        g.moveBottom(std::min(g.bottom(), area.bottom()));
        g.moveLeft(std::max(g.left(), area.left()));
        g.moveTop(std::max(g.top(), area.top()));
        sw->move(g.topLeft());
    }
    ActualizarAccionesVentana();
    return sw;
}

// ---------------------------------------------------------------------------------------------
// Commands

void TFPrincipal::NuevaExecute() { Ejecutar(Destinos().nuevaSolicitud); }
void TFPrincipal::PanelExecute() { Ejecutar(Destinos().panel); }
void TFPrincipal::SalirExecute() { close(); }

namespace {
enum class Edicion { Cortar, Copiar, Pegar };

// The three kinds of edit share cut(), copy() and paste() without a common base.
template <class Edit>
bool Editar(QWidget* w, Edicion op) {
    auto* e = qobject_cast<Edit*>(w);
    if (!e) return false;
    if (op == Edicion::Cortar) e->cut();
    if (op == Edicion::Copiar) e->copy();
    if (op == Edicion::Pegar) e->paste();
    return true;
}

void EditarFoco(Edicion op) {
    QWidget* w = QApplication::focusWidget();
    if (!w) return;
    if (auto* sb = qobject_cast<QAbstractSpinBox*>(w)) w = sb->findChild<QLineEdit*>();
    if (auto* cb = qobject_cast<QComboBox*>(w)) w = cb->lineEdit();
    Editar<QLineEdit>(w, op) || Editar<QTextEdit>(w, op) || Editar<QPlainTextEdit>(w, op);
}
}  // namespace

void TFPrincipal::EditCutExecute() { EditarFoco(Edicion::Cortar); }
void TFPrincipal::EditCopyExecute() { EditarFoco(Edicion::Copiar); }
void TFPrincipal::EditPasteExecute() { EditarFoco(Edicion::Pegar); }

void TFPrincipal::ContenidosExecute() {
    const QString ayuda = plat::programPath(QStringLiteral("Ajut-ulmo2018.hlp"));
    if (QFileInfo::exists(ayuda)) QDesktopServices::openUrl(QUrl::fromLocalFile(ayuda));
}

void TFPrincipal::FuncajudaExecute() {
    if (Destinos().ayudaWeb) {
        Destinos().ayudaWeb();
        return;
    }
    TFAjudaWeb ayuda;
    ayuda.CargarPagina(1);
    plat::execModal(&ayuda);
}

void TFPrincipal::WebExecute() { QDesktopServices::openUrl(QUrl(WebAgencia())); }

void TFPrincipal::ConfigCentralExecute() {
    if (Destinos().configCentral) {
        Destinos().configCentral();
        return;
    }
    TFConfcentral centro;
    plat::execModal(&centro);
}
void TFPrincipal::ConfIntExecute() {
    if (Destinos().confInternet) {
        Destinos().confInternet();
        return;
    }
    TFConexionInternet dialogo;
    plat::execModal(&dialogo);
}
void TFPrincipal::Action3Execute() { button2_->click(); }
void TFPrincipal::Button2Click() {
    if (Destinos().configJava) {
        Destinos().configJava();
        return;
    }
    TFJava java;
    java.setWindowTitle(QStringLiteral("Configuració"));
    plat::execModal(&java);
}

void TFPrincipal::AcercadeExecute() {
    TFQuant quant;
    plat::execModal(&quant);
}

void TFPrincipal::ActualizarAccionesVentana() {
    const bool hay = !mdi_->subWindowList().isEmpty();
    for (const char* n : {"WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1"})
        if (QAction* a = Accion(QString::fromUtf8(n))) a->setEnabled(hay);
}

namespace {
// The visible, not minimised children, back to front.
QList<QMdiSubWindow*> HijosVisibles(QMdiArea* area) {
    QList<QMdiSubWindow*> ventanas;
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::StackingOrder))
        if (w->isVisible() && !w->isMinimized()) ventanas << w;
    return ventanas;
}

// The same, with maximised ones restored first.
QList<QMdiSubWindow*> HijosOrdenables(QMdiArea* area) {
    const QList<QMdiSubWindow*> ventanas = HijosVisibles(area);
    for (QMdiSubWindow* w : ventanas)
        if (w->isMaximized()) w->showNormal();
    return ventanas;
}

// Cascade: every window the same usable size, each one a title bar lower and to the right of the
// one behind it, starting again at the top left when the next would not fit. (The area's own
// cascade sizes each window by its size hint, which for a form without a layout is a title bar.)
void Cascada(QMdiArea* area) {
    const QList<QMdiSubWindow*> ventanas = HijosOrdenables(area);
    if (ventanas.isEmpty()) return;
    const QRect r = area->viewport()->rect();
    const int paso = ventanas.first()->contentsMargins().top() + 4;
    const int n = int(ventanas.size());
    const QSize tam = TamanoUtil(QSize(std::max(r.width() - (n - 1) * paso, r.width() * 2 / 3),
                                       std::max(r.height() - (n - 1) * paso, r.height() * 2 / 3)),
                                 r.size());
    const int cabenX = (r.width() - tam.width()) / paso + 1, cabenY = (r.height() - tam.height()) / paso + 1;
    const int caben = std::max(1, std::min(cabenX, cabenY));
    for (int i = 0; i < n; ++i) {
        const int k = i % caben;
        ventanas[i]->setGeometry(QRect(r.topLeft() + QPoint(k * paso, k * paso), tam));
    }
}

// Tiling: the windows in bands one above the other (horizontal tiling) or side by side (vertical
// tiling), each band as long as the area. When the bands would be too thin to use, the windows go
// into a grid instead: as many bands as fit, each divided among its windows.
void Mosaico(QMdiArea* area, bool horizontal, const QList<QMdiSubWindow*>& ventanas) {
    if (ventanas.isEmpty()) return;
    const QRect r = area->viewport()->rect();
    const int n = int(ventanas.size());
    const int largo = horizontal ? r.height() : r.width();
    const int minimo = horizontal ? kAltoUtil : kAnchoUtil;
    const int bandas = std::clamp(largo / minimo, 1, n);
    const int porBanda = (n + bandas - 1) / bandas;
    for (int i = 0; i < n; ++i) {
        const int b = i / porBanda, j = i % porBanda;
        const int enBanda = std::min(porBanda, n - b * porBanda);
        // Along the bands (a0..a1) and across them (c0..c1).
        const int a0 = largo * b / bandas, a1 = largo * (b + 1) / bandas;
        const int ancho = horizontal ? r.width() : r.height();
        const int c0 = ancho * j / enBanda, c1 = ancho * (j + 1) / enBanda;
        const QRect g = horizontal ? QRect(r.left() + c0, r.top() + a0, c1 - c0, a1 - a0)
                                   : QRect(r.left() + a0, r.top() + c0, a1 - a0, c1 - c0);
        ventanas[i]->setGeometry(g);
    }
}
}  // namespace

void TFPrincipal::WindowCascadeExecute() {
    mosaico_ = TMosaico::Ninguno;
    Cascada(mdi_);
}

void TFPrincipal::WindowTileHorizontalExecute() { AplicarMosaico(TMosaico::Horizontal, HijosOrdenables(mdi_)); }
void TFPrincipal::WindowTileVerticalExecute() { AplicarMosaico(TMosaico::Vertical, HijosOrdenables(mdi_)); }

void TFPrincipal::AplicarMosaico(TMosaico m, const QList<QMdiSubWindow*>& ventanas) {
    Mosaico(mdi_, m == TMosaico::Horizontal, ventanas);
    mosaico_ = m;
    mosaicadas_.clear();
    for (QMdiSubWindow* w : ventanas) mosaicadas_.append({w, w->geometry()});
}

// Every window on screen is one the tiling placed, where it placed it (a closed one leaves its place).
bool TFPrincipal::MosaicoIntacto() const {
    const QList<QMdiSubWindow*> ventanas = HijosVisibles(mdi_);
    return !ventanas.isEmpty() && std::all_of(ventanas.begin(), ventanas.end(), [this](QMdiSubWindow* w) {
        return !w->isMaximized() && std::any_of(mosaicadas_.begin(), mosaicadas_.end(),
                                                [w](const auto& m) { return m.first == w && m.second == w->geometry(); });
    });
}

// ---------------------------------------------------------------------------------------------
// Commands on the active application

namespace {
const char* const kValidadas = "Les dades han estat validades amb èxit.";
const char* const kSinCodigo = "Abans d'imprimir la sol·licitud ha d'obtenir el codi OXALU, premi Obtenir codi OXALU";
const char* const kYaTieneCodigo =
    "Aquesta sol·licitud ja ha obtingut el codi OXALU amb anterioritat, desitja imprimir-la ara?";
const char* const kEditar =
    "Modificar les dades implica que es perdrà el codi OXALU obtingut amb anterioritat, i haurà de tornar a enviar "
    "les dades un cop fet els canvis oportuns, desitja modificar les dades?";
const char* const kNoPresentada =
    "La sol·licitud NO s'ha presentat i no s'ha pogut desar sense el codi OXALU. Torni a desar-la (Desa) abans de "
    "tancar-la; si la tanca sense desar, es tornarà a obrir amb un codi que l'OXALU no ha rebut.";

bool PreguntaSiNo(const QString& texto) {
    return plat::showMessage(plat::MsgKind::Information, plat::MsgButtons::YesNo, texto) == plat::MsgResult::Yes;
}

// The agency code the form shows: the form answers for its own code field, whatever its kind.
QString CodigoEtiqueta(TFSolicitud* f) { return f->CodigoAgencia(); }
}  // namespace

TFSolicitud* TFPrincipal::Activa() const {
    QMdiSubWindow* sw = mdi_->currentSubWindow();
    if (!sw) {
        const QList<QMdiSubWindow*> pila = mdi_->subWindowList(QMdiArea::StackingOrder);
        if (!pila.isEmpty()) sw = pila.last();
    }
    return sw ? qobject_cast<TFSolicitud*>(sw->widget()) : nullptr;
}

// The field with the focus is left first, so that its exit checks have run on what was typed. A
// value it refuses stays in it, selected, after its message, and stops no command: the check lists
// it as an error of its field, the save keeps it as typed, the draft prints it.
void TFPrincipal::DejarCampo(TFSolicitud& f) { (void)f.PuedeDejarCampo(); }

void TFPrincipal::GuardarExecute() {
    TFSolicitud* f = Activa();
    if (!f) return;
    DejarCampo(*f);
    f->GuardarSolicitud();
}

void TFPrincipal::BorradorExecute() {
    TFSolicitud* f = Activa();
    if (!f) return;
    DejarCampo(*f);
    f->GenerarPDF(true, nullptr);
}

void TFPrincipal::ValidarEnLista(TFSolicitud* f) {
    ErroresLimpiar();
    f->ValidarSolicitud();
}

void TFPrincipal::ValidarExecute() {
    TFSolicitud* f = Activa();
    if (!f) return;
    DejarCampo(*f);
    ValidarEnLista(f);
    if (ErroresConFilas()) {
        ErroresMostrar();
    } else {
        ErroresOcultar();
        plat::information(QString::fromUtf8(kValidadas));
    }
}

void TFPrincipal::ImprimirExecute() {
    if (TFSolicitud* f = Activa()) Imprimir(f);
}

void TFPrincipal::Imprimir(TFSolicitud* f) {
    if (CodigoEtiqueta(f).isEmpty()) {
        plat::information(QString::fromUtf8(kSinCodigo));
        return;
    }
    Impresion().MostrarAvisoImpresion();
    if (f->Raiz().Get_Cabecera().Get_Estado() == QLatin1String("PresentadaM")) f->GenerarPDFSinCodigo();
    else f->GenerarPDF(false, nullptr);
}

void TFPrincipal::EnviarExecute() {
    TFSolicitud* f = Activa();
    if (!f) return;
    if (!CodigoEtiqueta(f).isEmpty()) {
        if (PreguntaSiNo(QString::fromUtf8(kYaTieneCodigo))) Imprimir(f);
        return;
    }
    DejarCampo(*f);
    ValidarEnLista(f);
    if (ErroresConFilas()) {
        ErroresMostrar();
        return;
    }
    auto* envio = dynamic_cast<IFormularioEnvio*>(f);
    if (!envio) return;  // a form the submission cannot work on
    if (!Envio().ConfirmarEnvio()) return;

    // The code request writes the code into the data file before the package is sent. Whatever
    // happens afterwards, an application whose package was not accepted must not be left with that
    // code, which the agency never received.
    QPointer<TFSolicitud> viva(f);
    std::exception_ptr fallo;
    try {
        if (Envio().ObtenerCodigo(*envio) == 1) {
            f->GuardarSolicitud();
            Envio().EnviarSolicitud(*envio);
        }
    } catch (...) {
        fallo = std::current_exception();
    }
    if (!viva) return;
    bool sinCodigoGuardada = true;
    const bool presentada = f->Estado() == QLatin1String("Presentada");
    if (!presentada) {
        try {
            f->Raiz().Get_Cabecera().Set_CodigoTAVEK(QString());
            envio->BorrarCodigo();
            f->GuardarSolicitud();
        } catch (...) {
            sinCodigoGuardada = false;
            if (!fallo) fallo = std::current_exception();
        }
    }
    if (fallo) {
        try {
            std::rethrow_exception(fallo);
        } catch (const std::exception& e) {
            plat::showException(e);
        } catch (...) {
            plat::error(QStringLiteral("Error inesperat."));
        }
    }
    if (!sinCodigoGuardada) {
        plat::error(QString::fromUtf8(kNoPresentada));
        return;
    }
    if (!presentada && !fallo) Envio().MostrarErrorCodigo(*envio);
}

void TFPrincipal::Action1Execute() {
    TFSolicitud* f = Activa();
    if (!f) return;
    DejarCampo(*f);
    if (!ErroresVisibles()) ValidarEnLista(f);
    if (ErroresConFilas()) ErroresImprimir();
    else plat::information(QString::fromUtf8(kValidadas));
}

void TFPrincipal::EditarExecute() {
    TFSolicitud* f = Activa();
    if (!f) return;
    // Yes throws the agency code away: Enter keeps it.
    if (!plat::confirmDeletion(QString::fromUtf8(kEditar), plat::MsgKind::Information)) return;
    f->BteditarClick();
}

// ---------------------------------------------------------------------------------------------
// The error list as the commands use it

void TFPrincipal::ErroresLimpiar() {
    if (!fErrores_) return;
    fErrores_->FIdioma = QStringLiteral("cat");
    fErrores_->Limpiar();
}

bool TFPrincipal::ErroresConFilas() const { return fErrores_ && !fErrores_->Vacia(); }

bool TFPrincipal::ErroresVisibles() const { return fErrores_ && fErrores_->GetFormVisible(); }

// The form keeps most of the window: the list opens at a quarter of its height, or lower when its
// rows need less, and at the size the user dragged it to once the user has; in no case does it take
// more than two fifths of the room it shares with the forms' area.
int TFPrincipal::AlturaErrores() const {
    const int minimo = dockPanel3_->MinSize();
    const int usuario = dockPanel3_->TamanoUsuario();
    const int deseada = usuario > 0 ? usuario : std::clamp(fErrores_->AlturaFilas(), minimo, std::max(minimo, height() / 4));
    return std::min(deseada, AlturaMaximaErrores());
}

int TFPrincipal::AlturaMaximaErrores() const {
    const bool acoplada = fErrores_ && fErrores_->isVisible() && fErrores_->DondeEsta() == TDockCliente::Sitio::Panel;
    const int compartida = mdi_->height() + (acoplada ? fErrores_->height() : 0);
    return std::max(dockPanel3_->MinSize(), compartida * 2 / 5);
}

void TFPrincipal::AjustarAlturaErrores() {
    if (destruyendo_ || !fErrores_ || !fErrores_->isVisible() || fErrores_->DondeEsta() != TDockCliente::Sitio::Panel) return;
    const int alto = AlturaErrores();
    if (alto == fErrores_->height()) return;
    fErrores_->SetAlturaPreferida(alto);
    dockPanel3_->SetHeight(alto);
}

void TFPrincipal::ErroresMostrar() {
    if (!fErrores_) return;
    // Docked again after a hide the panel would otherwise come back at its 50-pixel minimum. Its
    // title takes its room once docked: the height is worked out before, for the first layout, and
    // again after.
    fErrores_->SetAlturaPreferida(AlturaErrores());
    fErrores_->ManualDock(dockPanel3_);
    fErrores_->SetFormVisible(true);
    const int alto = AlturaErrores();
    fErrores_->SetAlturaPreferida(alto);
    dockPanel3_->SetHeight(alto);
    GetDockHandler()->UpdateLayout();
}

void TFPrincipal::ErroresOcultar() {
    if (fErrores_) fErrores_->SetFormVisible(false);
}

void TFPrincipal::ErroresImprimir() {
    if (fErrores_) fErrores_->Imprimir1Click();
}
