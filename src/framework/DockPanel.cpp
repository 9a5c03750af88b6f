#include "framework/DockPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStyleOptionTab>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace {
TDockHandler* g_handler = nullptr;

// A page of a host: the window sits inside a sheet, so that the page control showing and hiding its
// sheets never counts as the window being shown or hidden.
QWidget* NuevaHoja(QTabWidget* pc, TDockCliente* c) {
    auto* hoja = new QWidget;
    hoja->setObjectName(QStringLiteral("TabSheet_") + c->objectName());
    auto* l = new QVBoxLayout(hoja);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(c);
    pc->addTab(hoja, c->windowIcon(), c->windowTitle());
    return hoja;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// Plain logic

namespace dockpanel {

QString BoolToStr(bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
bool StrToBool(const QString& s) { return s != QLatin1String("FALSE"); }

QString CommaText(const QStringList& items) {
    if (items.size() == 1 && items.first().isEmpty()) return QStringLiteral("\"\"");
    QStringList out;
    for (const QString& s : items) {
        bool citar = false;
        for (QChar ch : s)
            if (ch.unicode() <= ' ' || ch == QLatin1Char('"') || ch == QLatin1Char(',')) citar = true;
        if (citar) {
            QString q = s;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            out << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            out << s;
        }
    }
    return out.join(QLatin1Char(','));
}

QStringList FromCommaText(const QString& text) {
    QStringList out;
    const int n = text.size();
    int i = 0;
    auto blanco = [&](int k) { return k < n && text[k].unicode() >= 1 && text[k].unicode() <= ' '; };
    while (blanco(i)) ++i;
    while (i < n) {
        QString s;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        s += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                s += text[i++];
            }
        } else {
            const int ini = i;
            while (i < n && text[i].unicode() > ' ' && text[i] != QLatin1Char(',')) ++i;
            s = text.mid(ini, i - ini);
        }
        out << s;
        while (blanco(i)) ++i;
        if (i < n && text[i] == QLatin1Char(',')) {
            if (i + 1 == n) out << QString();
            do ++i;
            while (blanco(i));
        }
    }
    return out;
}

QString Valor(const QStringList& items, const QString& nombre) {
    for (const QString& s : items) {
        const int eq = s.indexOf(QLatin1Char('='));
        if (eq >= 0 && s.left(eq).compare(nombre, Qt::CaseInsensitive) == 0) return s.mid(eq + 1);
    }
    return {};
}

int ValorEntero(const QStringList& items, const QString& nombre, int defecto) {
    bool ok = false;
    const int v = Valor(items, nombre).toInt(&ok);
    return ok ? v : defecto;
}

QString AHex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }
QByteArray DeHex(const QString& texto) { return QByteArray::fromHex(texto.toLatin1()); }

QRect RectPrevio(TAlineacion a, const QSize& panel, const QSize& cliente, int tam) {
    switch (a) {
    case TAlineacion::alLeft: return QRect(QPoint(0, 0), QPoint(tam, cliente.height()));
    case TAlineacion::alRight: return QRect(QPoint(panel.width() - tam, 0), QPoint(cliente.width(), cliente.height()));
    case TAlineacion::alBottom: return QRect(QPoint(0, cliente.height() - tam), QPoint(panel.width(), cliente.height()));
    default: return QRect(QPoint(0, 0), QPoint(panel.width(), tam));
    }
}

std::optional<QRect> RectUnion(const QRect& c, const QPoint& punto) {
    const int dx = c.width() / 5, dy = c.height() / 5;
    const QRect r = c.adjusted(dx, dy, -dx, -dy);
    if (r.contains(punto)) return r;
    return std::nullopt;
}

int AnchoPestana(TPosPestanas pos, int estilo, bool compacto) {
    const int base = compacto ? 8 : 10;
    if (pos == TPosPestanas::tpLeft || pos == TPosPestanas::tpRight) return base + 32;
    switch (estilo) {
    case 2: return base + 32;
    case 1: return base + 112;
    default: return base + 96;
    }
}

int PosicionSeparador(TAlineacion a, const QRect& p) {
    switch (a) {
    case TAlineacion::alTop: return p.top() + p.height();
    case TAlineacion::alBottom: return p.top();
    case TAlineacion::alLeft: return p.left() + p.width();
    case TAlineacion::alRight: return p.left();
    default: return 0;
    }
}

}  // namespace dockpanel

using namespace dockpanel;

// ---------------------------------------------------------------------------------------------------
// Handler

TDockHandler* GetDockHandler(QWidget* owner) {
    if (!g_handler) g_handler = new TDockHandler(owner);
    return g_handler;
}

TDockHandler* DockHandlerActual() { return g_handler; }

int VisibleDockClients(const TDockPanel* panel) {
    int n = 0;
    for (TDockCliente* c : panel->DockClients())
        if (c->Visible()) ++n;
    return n;
}

TDockHandler::TDockHandler(QWidget* owner) : owner_(owner) {
    if (owner) {
        // The parking site: where a layout load puts every window it has not placed yet.
        auto* p = new QTabWidget(owner);
        p->setObjectName(QStringLiteral("ParkingSite"));
        p->hide();
        parking_ = p;
        connect(owner, &QObject::destroyed, this, [] { TDockHandler::Liberar(); });
    }
}

TDockHandler::~TDockHandler() {
    for (TDockPanel* p : DockPanels()) RemoveDockPanel(p);
    for (TPageControlHost* h : PageControlHosts()) RemovePageControlHost(h);
    if (g_handler == this) g_handler = nullptr;
}

void TDockHandler::Liberar() {
    TDockHandler* h = g_handler;
    g_handler = nullptr;
    delete h;
}

QString TDockHandler::Clave(const QObject* o) { return QString::number(reinterpret_cast<quintptr>(o)); }

void TDockHandler::BeginUpdate() { ++lock_; }

void TDockHandler::EndUpdate() {
    if (lock_ > 0) --lock_;
    if (lock_ == 0) UpdateLayout();
}

void TDockHandler::UpdateLayout() {
    if (lock_ == 0) DoUpdateLayout();
}

void TDockHandler::SetStyle(int estilo) { estilo_ = estilo; }

void TDockHandler::DoUpdateLayout() {
    for (auto& p : panels_)
        if (p) p->Relayout();
    if (OnUpdate) OnUpdate();
}

void TDockHandler::AddDockPanel(TDockPanel* p) { panels_.insert(Clave(p), p); }
void TDockHandler::RemoveDockPanel(TDockPanel* p) { panels_.remove(Clave(p)); }
void TDockHandler::AddPageControlHost(TPageControlHost* h) { hosts_.insert(Clave(h), h); }
void TDockHandler::RemovePageControlHost(TPageControlHost* h) { hosts_.remove(Clave(h)); }
void TDockHandler::RemoveDockableForm(TDockableForm* f) { forms_.remove(Clave(f)); }

void TDockHandler::AddDockableForm(TDockableForm* f) {
    if (forms_.contains(Clave(f))) return;
    forms_.insert(Clave(f), f);
    if (owner_ && f->parentWidget() != owner_ && f->DondeEsta() == TDockCliente::Sitio::Flotando) {
        const bool era = f->Visible();
        const Qt::WindowFlags flags = f->windowFlags();
        f->setParent(owner_, flags);
        if (era) f->QDockWidget::setVisible(true);
    }
}

QList<TDockPanel*> TDockHandler::DockPanels() const {
    QList<TDockPanel*> l;
    for (auto& p : panels_)
        if (p) l << p;
    return l;
}
QList<TPageControlHost*> TDockHandler::PageControlHosts() const {
    QList<TPageControlHost*> l;
    for (auto& h : hosts_)
        if (h) l << h;
    return l;
}
QList<TDockableForm*> TDockHandler::DockableForms() const {
    QList<TDockableForm*> l;
    for (auto& f : forms_)
        if (f) l << f;
    return l;
}

TDockableForm* TDockHandler::FormPorNombre(const QString& nombre) const {
    for (auto& f : forms_)
        if (f && f->objectName().compare(nombre, Qt::CaseInsensitive) == 0 && f->parentWidget() == owner_) return f;
    for (auto& f : forms_)  // windows on a page or parked have another parent, but belong to the owner
        if (f && f->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

QString TDockHandler::SaveLayout() {
    QStringList flotantes, hosts, panels;
    for (TDockableForm* f : DockableForms())
        if (f->Floating()) flotantes << f->objectName() + QLatin1Char('=') + f->SaveLayout();
    for (TPageControlHost* h : PageControlHosts()) hosts << h->objectName() + QLatin1Char('=') + h->SaveLayout();
    for (TDockPanel* p : DockPanels()) panels << p->objectName() + QLatin1Char('=') + p->SaveLayout();
    const QString otros = OnSaveOtherHosts ? OnSaveOtherHosts() : QString();
    return CommaText({QStringLiteral("FloatingDockForms=") + CommaText(flotantes),
                      QStringLiteral("PageControlHosts=") + CommaText(hosts), QStringLiteral("DockPanels=") + CommaText(panels),
                      QStringLiteral("OtherHosts=") + otros, QStringLiteral("Version=1")});
}

void TDockHandler::LoadLayout(const QString& texto) {
    // An empty layout is no layout: everything stays where it is.
    if (texto.trimmed().isEmpty()) return;
    BeginUpdate();
    cargando_ = true;
    for (TDockableForm* f : DockableForms()) {
        const QRect r = f->RectPantalla();
        f->DockEnParking();
        f->setVisible(false);
        f->OlvidarClaseSitio();
        f->ManualFloat(r);
    }
    for (TPageControlHost* h : PageControlHosts()) {
        RemovePageControlHost(h);
        delete h;
    }
    const QStringList items = FromCommaText(texto);
    if (Valor(items, QStringLiteral("Version")).toUpper() == QLatin1String("1")) {
        for (const QString& e : FromCommaText(Valor(items, QStringLiteral("FloatingDockForms")))) {
            const int eq = e.indexOf(QLatin1Char('='));
            if (TDockableForm* f = FormPorNombre(e.left(eq)); f && eq > 0) f->LoadLayout(e.mid(eq + 1));
        }
        for (const QString& e : FromCommaText(Valor(items, QStringLiteral("PageControlHosts")))) {
            const int eq = e.indexOf(QLatin1Char('='));
            if (eq <= 0) continue;
            TPageControlHost* h = nullptr;
            for (TPageControlHost* x : PageControlHosts())
                if (x->objectName() == e.left(eq)) h = x;
            if (!h) h = new TPageControlHost(owner_, e.left(eq));
            h->LoadLayout(e.mid(eq + 1));
        }
        for (const QString& e : FromCommaText(Valor(items, QStringLiteral("DockPanels")))) {
            const int eq = e.indexOf(QLatin1Char('='));
            for (TDockPanel* p : DockPanels())
                if (eq > 0 && p->objectName() == e.left(eq)) {
                    p->LoadLayout(e.mid(eq + 1));
                    if (p->DockClients().isEmpty()) p->SetTamano(0);
                }
        }
        if (OnLoadOtherHosts) OnLoadOtherHosts(Valor(items, QStringLiteral("OtherHosts")));
    } else {
        CargarFormatoAntiguo(items);
    }
    cargando_ = false;
    EndUpdate();
}

void TDockHandler::CargarFormatoAntiguo(const QStringList& items) {
    for (const QString& e : FromCommaText(Valor(items, QStringLiteral("Floating")))) {
        const int eq = e.indexOf(QLatin1Char('='));
        if (TDockableForm* f = FormPorNombre(e.left(eq)); f && eq > 0) f->LoadLayout(e.mid(eq + 1));
    }
    if (OnLoadOtherHosts) OnLoadOtherHosts(QStringLiteral("MainForm=") + Valor(items, QStringLiteral("MainForm")));
    for (const QString& lado :
         {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Right"), QStringLiteral("Bottom")}) {
        const QStringList v = FromCommaText(Valor(items, QStringLiteral("pc") + lado));
        if (v.size() <= 3) continue;
        auto* h = new TPageControlHost(owner_, QStringLiteral("pc") + lado);
        TDockPanel* panel = nullptr;
        for (TDockPanel* p : DockPanels())
            if (p->objectName() == QStringLiteral("dp") + lado) panel = p;
        if (!panel) continue;
        for (int i = 3; i < v.size(); ++i) {
            const int eq = v[i].indexOf(QLatin1Char('='));
            if (TDockableForm* f = FormPorNombre(v[i].left(eq)); f && eq > 0) {
                f->LoadLayout(v[i].mid(eq + 1));
                f->ManualDock(h);
            }
        }
        h->ManualDock(panel);
        const int tab = ValorEntero(v, QStringLiteral("TabIndex"), -1);
        if (tab >= 0 && tab < h->PageControl()->count()) h->PageControl()->setCurrentIndex(tab);
        h->setVisible(true);
        // The panel's size goes to Qt's dock layout once the host is on screen; set earlier, the
        // size Qt first gives the host would replace it.
        panel->SetWidth(ValorEntero(v, QStringLiteral("Width"), 200));
        panel->SetHeight(ValorEntero(v, QStringLiteral("Height"), 200));
    }
}

// ---------------------------------------------------------------------------------------------------
// What docks

TDockCliente::TDockCliente(QWidget* owner, const QString& nombre) : QDockWidget(owner) {
    if (!nombre.isEmpty()) setObjectName(nombre);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    operando_ = true;
    setFloating(true);
    QDockWidget::setVisible(false);
    operando_ = false;
    connect(this, &QDockWidget::topLevelChanged, this, [this] { SincronizarConQt(); });
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { SincronizarConQt(); });
}

QMainWindow* TDockCliente::Principal() const {
    if (panel_) return panel_->Owner();
    TDockHandler* h = DockHandlerActual();
    return h ? qobject_cast<QMainWindow*>(h->Owner()) : nullptr;
}

QString TDockCliente::ClaseSitio() const {
    switch (sitio_) {
    case Sitio::Panel: return QStringLiteral("TDockPanel");
    case Sitio::Host:
    case Sitio::Parking: return QStringLiteral("TPageControl");
    default: return {};
    }
}

QRect TDockCliente::RectPantalla() const {
    if (isWindow()) return geometry();
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

void TDockCliente::setVisible(bool visible) {
    // The main window's start shows the error list and hides it again at once, before the main
    // window itself is shown: a floating window must not flash on the desktop for that.
    if (visible && !fueraDePantalla_ && isWindow() && !isVisible() && parentWidget() &&
        !parentWidget()->window()->isVisible()) {
        fueraDePantalla_ = true;
        setAttribute(Qt::WA_DontShowOnScreen, true);
        duenyo_ = parentWidget()->window();
        duenyo_->installEventFilter(this);
    } else if (!visible && fueraDePantalla_) {
        QDockWidget::setVisible(false);
        PonerEnPantalla();
    }
    if (operando_ || visible == visible_) {
        if (!operando_) visible_ = visible;
        QDockWidget::setVisible(visible);
        return;
    }
    visible_ = visible;
    QDockWidget::setVisible(visible);
    if (visible) AlMostrar();
    else AlOcultar();
}

void TDockCliente::PonerEnPantalla() {
    fueraDePantalla_ = false;
    setAttribute(Qt::WA_DontShowOnScreen, false);
    if (duenyo_) duenyo_->removeEventFilter(this);
    duenyo_ = nullptr;
}

bool TDockCliente::eventFilter(QObject* obj, QEvent* ev) {
    // The owning window came on screen while this one was still shown off screen: show it for real.
    if (ev->type() == QEvent::Show && fueraDePantalla_ && obj == duenyo_) {
        const bool op = operando_;
        operando_ = true;
        QDockWidget::setVisible(false);
        PonerEnPantalla();
        QDockWidget::setVisible(true);
        operando_ = op;
    }
    return QDockWidget::eventFilter(obj, ev);
}

void TDockCliente::resizeEvent(QResizeEvent* e) {
    QDockWidget::resizeEvent(e);
    if (sitio_ == Sitio::Panel && panel_ && visible_ && !operando_)
        panel_->TamanoReal(panel_->Horizontal() ? width() : height());
}

void TDockCliente::Desacoplar() {
    switch (sitio_) {
    case Sitio::Panel:
        if (panel_) {
            panel_->DoUnDock(this);
            panel_->clientes_.removeAll(this);
        }
        sitio_ = Sitio::Flotando;
        panel_ = nullptr;
        if (TDockHandler* h = DockHandlerActual()) h->UpdateLayout();
        break;
    case Sitio::Host:
        if (host_) host_->PageControlUnDock(this);
        sitio_ = Sitio::Flotando;
        host_ = nullptr;
        break;
    case Sitio::Parking: sitio_ = Sitio::Flotando; break;
    default: break;
    }
}

void TDockCliente::ManualDock(TDockPanel* panel) {
    if (!panel) return;
    if (sitio_ != Sitio::Flotando) Desacoplar();
    panel->DockDrop(this);
}

void TDockCliente::ManualDock(TPageControlHost* host) {
    if (!host || !host->AceptaDock(this)) return;
    if (sitio_ != Sitio::Flotando) Desacoplar();
    host->PageControlDockDrop(this);
}

void TDockCliente::DockEnParking() {
    TDockHandler* h = DockHandlerActual();
    if (!h) return;
    if (!h->ParkingSite()) return;
    if (sitio_ != Sitio::Flotando) Desacoplar();
    operando_ = true;
    if (QMainWindow* mw = Principal()) mw->removeDockWidget(this);
    setParent(h->ParkingSite());
    QDockWidget::setVisible(visible_);
    operando_ = false;
    sitio_ = Sitio::Parking;
}

void TDockCliente::ManualFloat(const QRect& pantalla) {
    if (sitio_ != Sitio::Flotando) Desacoplar();
    operando_ = true;
    QMainWindow* mw = Principal();
    if (mw && parentWidget() != mw) {
        setTitleBarWidget(nullptr);
        setParent(mw);
        mw->addDockWidget(Qt::BottomDockWidgetArea, this);
    }
    setFloating(true);
    if (pantalla.isValid()) setGeometry(pantalla);
    QDockWidget::setVisible(visible_);
    operando_ = false;
    AlTerminarDock();
}

void TDockCliente::SincronizarConQt() {
    if (operando_) return;
    QMainWindow* mw = Principal();
    if (isFloating()) {
        if (sitio_ == Sitio::Panel) {
            Desacoplar();
            AlTerminarDock();
        }
        return;
    }
    if (!mw) return;
    const Qt::DockWidgetArea area = mw->dockWidgetArea(this);
    for (TDockPanel* p : GetDockHandler()->DockPanels())
        if (p->Owner() == mw && p->Area() == area && !(sitio_ == Sitio::Panel && panel_ == p)) {
            if (sitio_ != Sitio::Flotando) Desacoplar();
            p->DockDrop(this);
            return;
        }
}

// ---------------------------------------------------------------------------------------------------
// Dock panel

TDockPanel::TDockPanel(QMainWindow* owner, Qt::DockWidgetArea area, const QString& nombre)
    : QObject(owner), owner_(owner), area_(area) {
    setObjectName(nombre);
    GetDockHandler(owner)->AddDockPanel(this);
}

TDockPanel::~TDockPanel() {
    if (TDockHandler* h = DockHandlerActual()) h->RemoveDockPanel(this);
}

TAlineacion TDockPanel::Align() const {
    switch (area_) {
    case Qt::TopDockWidgetArea: return TAlineacion::alTop;
    case Qt::BottomDockWidgetArea: return TAlineacion::alBottom;
    case Qt::LeftDockWidgetArea: return TAlineacion::alLeft;
    case Qt::RightDockWidgetArea: return TAlineacion::alRight;
    default: return TAlineacion::alNone;
    }
}

bool TDockPanel::Horizontal() const { return area_ == Qt::LeftDockWidgetArea || area_ == Qt::RightDockWidgetArea; }

int TDockPanel::Width() const { return Horizontal() ? tam_ : (owner_ ? owner_->width() : 0); }
int TDockPanel::Height() const { return Horizontal() ? (owner_ ? owner_->height() : 0) : tam_; }
void TDockPanel::SetWidth(int w) {
    if (Horizontal()) SetTamano(w);
}
void TDockPanel::SetHeight(int h) {
    if (!Horizontal()) SetTamano(h);
}

QRect TDockPanel::Rect() const {
    const QSize cliente = owner_ ? owner_->size() : QSize();
    return RectPrevio(Align(), QSize(Width(), Height()), cliente, tam_);
}

int TDockPanel::PosicionSeparador() const { return dockpanel::PosicionSeparador(Align(), Rect()); }

QList<TDockCliente*> TDockPanel::DockClients() const {
    QList<TDockCliente*> l;
    for (auto& c : clientes_)
        if (c) l << c;
    return l;
}

void TDockPanel::SetTamano(int t) {
    tam_ = std::max(0, t);
    Aplicar();
}

void TDockPanel::Aplicar() {
    if (!owner_ || tam_ <= 0) return;
    QList<QDockWidget*> docks;
    aplicando_ = true;
    for (TDockCliente* c : DockClients())
        if (c->Visible()) {
            docks << c;
            // The splitter's minimum: the window may not be dragged smaller than the panel's minimum.
            // Qt's own minimum (title bar and content hints) must not hold the window above it.
            if (Horizontal()) {
                c->setMinimumWidth(min_);
                if (c->widget()) c->widget()->setMinimumWidth(1);
            } else {
                c->setMinimumHeight(min_);
                if (c->widget()) c->widget()->setMinimumHeight(1);
            }
        }
    if (docks.isEmpty()) {
        aplicando_ = false;
        return;
    }
    owner_->resizeDocks(docks, QList<int>(docks.size(), tam_), Horizontal() ? Qt::Horizontal : Qt::Vertical);
    aplicando_ = false;
    // A window just shown counts in Qt's dock layout only once the layout has seen it: apply again
    // after the pending layout pass, and take no size from the window until that has settled.
    ++pendientes_;
    // Qt's first layout of a window just shown gives it its size hint; a size below that one only
    // holds once applied after that pass, so the last pass applies it again where it did not hold.
    auto reaplicar = [this](bool soloSiDifiere) {
        QList<QDockWidget*> ds;
        bool difiere = false;
        for (TDockCliente* c : DockClients())
            if (c->Visible()) {
                ds << c;
                difiere = difiere || (Horizontal() ? c->width() : c->height()) != tam_;
            }
        if (ds.isEmpty() || tam_ <= 0 || (soloSiDifiere && !difiere)) return;
        aplicando_ = true;
        owner_->resizeDocks(ds, QList<int>(ds.size(), tam_), Horizontal() ? Qt::Horizontal : Qt::Vertical);
        aplicando_ = false;
    };
    QMetaObject::invokeMethod(
        this,
        [this, reaplicar] {
            reaplicar(false);
            QMetaObject::invokeMethod(
                this,
                [this, reaplicar] {
                    if (pendientes_ == 1) reaplicar(true);
                    --pendientes_;
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void TDockPanel::TamanoReal(int t) {
    if (aplicando_ || pendientes_ > 0 || !owner_ || !owner_->isVisible() || t <= 0) return;
    if (t < min_) {
        // Dragged below the minimum: back up to it, and re-lay out.
        SetTamano(min_);
        if (TDockHandler* h = DockHandlerActual()) h->UpdateLayout();
        return;
    }
    // Only a drag of the separator, mouse button held, is the user's choice; Qt's own layout passes
    // also resize the window.
    if (t != tam_ && (QGuiApplication::mouseButtons() & Qt::LeftButton)) tamUsuario_ = t;
    tam_ = t;
}

void TDockPanel::HacerSeparador() { separador_ = true; }
void TDockPanel::LiberarSeparador() { separador_ = false; }

void TDockPanel::Relayout() {
    if (VisibleDockClients(this) == 0) {
        tam_ = 0;
        LiberarSeparador();
        return;
    }
    if (tam_ < min_) SetTamano(min_);
    HacerSeparador();
}

QRect TDockPanel::DockOver(TDockCliente* arrastrado, const QPoint& pantalla, TDockCliente* sobre) {
    unir_ = false;
    QRect previo;
    const QPoint origen = owner_ ? owner_->mapToGlobal(QPoint(0, 0)) : QPoint();
    if (VisibleDockClients(this) == 0) {
        iWidth_ = std::max(iWidth_, min_);
        const QSize cliente = owner_ ? owner_->size() : QSize();
        const QSize panel = Horizontal() ? QSize(tam_, cliente.height()) : QSize(cliente.width(), tam_);
        previo = RectPrevio(Align(), panel, cliente, iWidth_).translated(origen);
    }
    if (sobre && sobre != arrastrado && !(arrastrado && arrastrado->Host() && arrastrado->Host() == sobre) &&
        !qobject_cast<TPageControlHost*>(arrastrado)) {
        if (auto r = RectUnion(sobre->RectPantalla(), pantalla)) {
            previo = *r;
            unir_ = true;
        }
    }
    return previo;
}

void TDockPanel::DockDrop(TDockCliente* cliente, TDockCliente* sobre) {
    if (!cliente) return;
    if (auto* h = qobject_cast<TPageControlHost*>(cliente)) h->SetTabPos(tabPos_);
    if (unir_ && sobre && sobre != cliente && clientes_.contains(sobre)) {
        unir_ = false;
        auto* host = new TPageControlHost(owner_);
        host->resize(sobre->size());
        // The host takes the place of the window it was dropped on, which becomes its first page.
        host->operando_ = true;
        owner_->splitDockWidget(sobre, host, Horizontal() ? Qt::Vertical : Qt::Horizontal);
        host->operando_ = false;
        const int idx = clientes_.indexOf(sobre);
        clientes_[idx] = host;
        host->sitio_ = TDockCliente::Sitio::Panel;
        host->panel_ = this;
        sobre->sitio_ = TDockCliente::Sitio::Flotando;
        sobre->panel_ = nullptr;
        host->PageControlDockDrop(sobre);
        if (cliente->DondeEsta() != TDockCliente::Sitio::Flotando) cliente->Desacoplar();
        host->PageControlDockDrop(cliente);
        host->SetTabPos(tabPos_);
        host->setVisible(true);
        return;
    }
    if (cliente->DondeEsta() != TDockCliente::Sitio::Flotando) cliente->Desacoplar();
    cliente->operando_ = true;
    if (cliente->parentWidget() != owner_) {
        cliente->setTitleBarWidget(nullptr);
        cliente->setParent(owner_);
    }
    if (cliente->isFloating() || owner_->dockWidgetArea(cliente) != area_) {
        owner_->addDockWidget(area_, cliente);
        cliente->setFloating(false);
    }
    cliente->QDockWidget::setVisible(cliente->visible_);
    cliente->operando_ = false;
    clientes_.append(cliente);
    cliente->sitio_ = TDockCliente::Sitio::Panel;
    cliente->panel_ = this;
    iWidth_ = std::max(iWidth_, min_);
    HacerSeparador();
    if (clientes_.size() == 1 && !GetDockHandler()->Cargando()) SetTamano(iWidth_);
    cliente->AlTerminarDock();
}

void TDockPanel::DoUnDock(TDockCliente* cliente) {
    iWidth_ = tam_;
    if (cliente->Visible() && VisibleDockClients(this) == 1) {
        tam_ = 0;
        LiberarSeparador();
    }
}

QString TDockPanel::SaveLayout() {
    if (clientes_.isEmpty()) tam_ = 0;
    QStringList clientes, nombres;
    for (TDockCliente* c : DockClients()) {
        QString l;
        if (auto* f = qobject_cast<TDockableForm*>(c)) l = f->SaveLayout();
        else if (auto* h = qobject_cast<TPageControlHost*>(c)) l = h->SaveLayout();
        clientes << c->objectName() + QLatin1Char('=') + l;
        nombres << c->objectName();
    }
    // The docking data: the order of the windows in the panel.
    const QByteArray datos = nombres.join(QLatin1Char('\n')).toUtf8();
    return CommaText({QStringLiteral("DockClients=") + CommaText(clientes),
                      QStringLiteral("Width=%1").arg(clientes_.isEmpty() ? 0 : Width()),
                      QStringLiteral("Height=%1").arg(clientes_.isEmpty() ? 0 : Height()),
                      QStringLiteral("iWidth=%1").arg(iWidth_), QStringLiteral("DockingData=") + AHex(datos)});
}

void TDockPanel::LoadLayout(const QString& texto) {
    const QStringList items = FromCommaText(texto);
    TDockHandler* h = GetDockHandler();
    for (const QString& e : FromCommaText(Valor(items, QStringLiteral("DockClients")))) {
        const int eq = e.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        for (TDockableForm* f : h->DockableForms())
            if (f->objectName() == e.left(eq)) {
                f->LoadLayout(e.mid(eq + 1));
                f->SetTitlePanelVisible(true);
            }
    }
    const int w = ValorEntero(items, QStringLiteral("Width"), 200);
    const int hh = ValorEntero(items, QStringLiteral("Height"), 200);
    tam_ = Horizontal() ? w : hh;
    iWidth_ = ValorEntero(items, QStringLiteral("iWidth"), 200);
    const QStringList nombres =
        QString::fromUtf8(DeHex(Valor(items, QStringLiteral("DockingData")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& n : nombres) {
        for (TDockableForm* f : h->DockableForms())
            if (f->objectName() == n) f->ManualDock(this);
        for (TPageControlHost* x : h->PageControlHosts())
            if (x->objectName() == n) x->ManualDock(this);
    }
    Aplicar();
}

// ---------------------------------------------------------------------------------------------------
// Page-control host

TPosPestanas TTabBarHost::Posicion() const {
    switch (shape()) {
    case QTabBar::RoundedSouth:
    case QTabBar::TriangularSouth: return TPosPestanas::tpBottom;
    case QTabBar::RoundedWest:
    case QTabBar::TriangularWest: return TPosPestanas::tpLeft;
    case QTabBar::RoundedEast:
    case QTabBar::TriangularEast: return TPosPestanas::tpRight;
    default: return TPosPestanas::tpTop;
    }
}

QSize TTabBarHost::tabSizeHint(int index) const {
    QSize s = QTabBar::tabSizeHint(index);
    TDockHandler* h = DockHandlerActual();
    const int ancho = AnchoPestana(Posicion(), h ? h->Style() : 0, h && h->CompactTabs());
    if (Posicion() == TPosPestanas::tpLeft || Posicion() == TPosPestanas::tpRight) s.setHeight(ancho);
    else s.setWidth(ancho);
    return s;
}

void TTabBarHost::paintEvent(QPaintEvent*) {
    QPainter p(this);
    TDockHandler* h = DockHandlerActual();
    const int estilo = h ? h->Style() : 0;
    const bool compacto = h && h->CompactTabs();
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i)) continue;
        const QRect r = tabRect(i);
        p.fillRect(r, palette().color(QPalette::Button));
        if (i == currentIndex()) qDrawShadeRect(&p, r, palette(), false, 1);
        int x = r.left() + 2;
        if (compacto) {
            // Two raised grip bars at the tab's leading edge.
            qDrawShadePanel(&p, QRect(x, r.top() + 3, 2, r.height() - 6), palette(), false, 1);
            qDrawShadePanel(&p, QRect(x + 3, r.top() + 3, 2, r.height() - 6), palette(), false, 1);
            x += 8;
        }
        const QIcon icono = tabIcon(i);
        if (!icono.isNull()) {
            icono.paint(&p, QRect(x, r.top() + (r.height() - 16) / 2, 16, 16));
            x += 18;
        }
        if ((Posicion() == TPosPestanas::tpTop || Posicion() == TPosPestanas::tpBottom) && estilo != 2) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                       fontMetrics().elidedText(tabText(i), Qt::ElideRight, r.right() - x));
        }
    }
}

namespace {
class TPageControl : public QTabWidget {
public:
    explicit TPageControl(QWidget* parent) : QTabWidget(parent) { setTabBar(new TTabBarHost(this)); }
};
}  // namespace

TPageControlHost::TPageControlHost(QWidget* owner, const QString& nombre)
    : TDockCliente(owner, nombre.isEmpty() ? QStringLiteral("PageControlHost%1").arg(reinterpret_cast<quintptr>(this) % 100000)
                                           : nombre) {
    resize(396, 264);
    pc_ = new TPageControl(this);
    pc_->setObjectName(QStringLiteral("PageControl"));
    pc_->setDocumentMode(true);
    QFont f = pc_->font();
    f.setFamily(QStringLiteral("Tahoma"));
    pc_->setFont(f);
    setWidget(pc_);
    tmr_ = new QTimer(this);
    tmr_->setObjectName(QStringLiteral("tmr"));
    tmr_->setInterval(1);
    tmr_->setSingleShot(true);
    connect(tmr_, &QTimer::timeout, this, &TPageControlHost::tmrTimer);
    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(100);
    connect(pc_, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    GetDockHandler(owner)->AddPageControlHost(this);
}

TPageControlHost::~TPageControlHost() {
    TDockHandler* h = DockHandlerActual();
    if (h) h->RemovePageControlHost(this);
    if (!h) return;
    // Windows still on pages go back to floating rather than dying with the host.
    for (TDockCliente* c : Paginas()) {
        c->sitio_ = Sitio::Flotando;
        c->host_ = nullptr;
        c->ManualFloat(c->RectPantalla());
    }
}

QList<TDockCliente*> TPageControlHost::Paginas() const {
    QList<TDockCliente*> l;
    for (int i = 0; i < pc_->count(); ++i)
        if (auto* c = pc_->widget(i)->findChild<TDockCliente*>(QString(), Qt::FindDirectChildrenOnly)) l << c;
    return l;
}

int TPageControlHost::VisiblePages() const {
    int n = 0;
    for (TDockCliente* c : Paginas())
        if (c->Visible()) ++n;
    return n;
}

bool TPageControlHost::AceptaDock(TDockCliente* c) const {
    if (!c || c == this || Paginas().contains(c)) return false;
    const int tag = c->property("Tag").toInt();
    return tag != 1 && tag != 2;
}

void TPageControlHost::PageControlDockDrop(TDockCliente* c) {
    if (auto* otro = qobject_cast<TPageControlHost*>(c)) {
        // A host brings all of its pages along.
        for (TDockCliente* p : otro->Paginas()) {
            otro->PageControlUnDock(p);
            p->sitio_ = Sitio::Flotando;
            p->host_ = nullptr;
            PageControlDockDrop(p);
        }
        otro->deleteLater();
        return;
    }
    c->operando_ = true;
    if (QMainWindow* mw = Principal(); mw && !c->isWindow() && c->parentWidget() == mw) mw->removeDockWidget(c);
    c->setFloating(false);
    c->setTitleBarWidget(new QWidget(c));  // the tab shows the caption
    NuevaHoja(pc_, c);
    c->QDockWidget::setVisible(c->visible_);
    c->operando_ = false;
    c->sitio_ = Sitio::Host;
    c->host_ = this;
    pc_->setTabVisible(pc_->count() - 1, c->Visible());
    ActualizarTitulo();
    c->AlTerminarDock();
}

void TPageControlHost::PageControlUnDock(TDockCliente* c) {
    desacoplando_ = true;
    const int visiblesAntes = VisiblePages();
    for (int i = 0; i < pc_->count(); ++i) {
        QWidget* hoja = pc_->widget(i);
        if (c->parentWidget() == hoja) {
            c->operando_ = true;
            c->setParent(nullptr);
            c->operando_ = false;
            pc_->removeTab(i);
            delete hoja;
            break;
        }
    }
    if (!cerrando_ && visiblesAntes <= 2) {
        cerrando_ = true;
        tmr_->start();
    }
    ActualizarTitulo();
}

void TPageControlHost::tmrTimer() {
    QList<TDockCliente*> visibles;
    for (TDockCliente* c : Paginas()) {
        if (!c->Visible()) {
            const QRect r = c->RectPantalla();
            c->ManualFloat(r);
        } else {
            visibles << c;
        }
    }
    if (!visibles.isEmpty()) {
        TDockCliente* ultimo = visibles.last();
        // The last window takes the host's place.
        if (DondeEsta() == Sitio::Panel && Panel()) {
            TDockPanel* p = Panel();
            Desacoplar();
            ultimo->sitio_ = Sitio::Flotando;
            ultimo->host_ = nullptr;
            PageControlUnDock(ultimo);
            p->DockDrop(ultimo);
        } else {
            const QRect r = RectPantalla();
            ultimo->sitio_ = Sitio::Flotando;
            ultimo->host_ = nullptr;
            PageControlUnDock(ultimo);
            ultimo->ManualFloat(r);
        }
    }
    close();
}

void TPageControlHost::PageControlChange() {
    ActualizarTitulo();
    if (QWidget* hoja = pc_->currentWidget())
        if (auto* c = hoja->findChild<TDockCliente*>(QString(), Qt::FindDirectChildrenOnly)) c->updateGeometry();
}

void TPageControlHost::ActualizarTitulo() {
    setWindowTitle(pc_->currentIndex() >= 0 ? pc_->tabText(pc_->currentIndex()) : QString());
}

void TPageControlHost::SetTabPos(TPosPestanas p) {
    static const QTabWidget::TabPosition pos[] = {QTabWidget::North, QTabWidget::South, QTabWidget::West, QTabWidget::East};
    pc_->setTabPosition(pos[static_cast<int>(p)]);
}

TPosPestanas TPageControlHost::TabPos() const {
    switch (pc_->tabPosition()) {
    case QTabWidget::South: return TPosPestanas::tpBottom;
    case QTabWidget::West: return TPosPestanas::tpLeft;
    case QTabWidget::East: return TPosPestanas::tpRight;
    default: return TPosPestanas::tpTop;
    }
}

bool TPageControlHost::FormCloseQuery() {
    if (pc_->count() == 0) return true;
    if (QWidget* hoja = pc_->currentWidget())
        if (auto* c = hoja->findChild<TDockCliente*>(QString(), Qt::FindDirectChildrenOnly)) {
            c->setVisible(false);
            PaginaOcultada(c);
        }
    ActualizarTitulo();
    return false;
}

void TPageControlHost::PaginaOcultada(TDockCliente* c) {
    for (int i = 0; i < pc_->count(); ++i)
        if (c->parentWidget() == pc_->widget(i)) pc_->setTabVisible(i, false);
    if (VisiblePages() == 0) setVisible(false);
}

void TPageControlHost::closeEvent(QCloseEvent* e) {
    if (cerrando_ || FormCloseQuery()) {
        e->accept();
        if (TDockHandler* h = DockHandlerActual()) h->RemovePageControlHost(this);
        if (DondeEsta() != Sitio::Flotando) Desacoplar();
        setVisible(false);
        deleteLater();
        return;
    }
    e->ignore();
}

void TPageControlHost::AlMostrar() {
    if (desacoplando_) {
        desacoplando_ = false;
        return;
    }
    if (TDockHandler* h = DockHandlerActual()) h->UpdateLayout();
}

QString TPageControlHost::SaveLayout() {
    QStringList docked;
    for (TDockCliente* c : Paginas())
        if (auto* f = qobject_cast<TDockableForm*>(c)) docked << f->objectName() + QLatin1Char('=') + f->SaveLayout();
    const QRect r = RectPantalla();
    return CommaText(
        {QStringLiteral("DockedControls=") + CommaText(docked),
         QStringLiteral("ActivePage=") + (pc_->currentIndex() >= 0 ? pc_->tabText(pc_->currentIndex()) : QString()),
         QStringLiteral("Left=%1").arg(r.left()), QStringLiteral("Top=%1").arg(r.top()),
         QStringLiteral("Width=%1").arg(r.width()), QStringLiteral("Height=%1").arg(r.height()),
         QStringLiteral("TabPos=%1").arg(static_cast<int>(TabPos())), QStringLiteral("Visible=") + BoolToStr(Visible()),
         QStringLiteral("Floating=") + BoolToStr(Floating())});
}

void TPageControlHost::LoadLayout(const QString& texto) {
    const QStringList items = FromCommaText(texto);
    setVisible(false);
    for (const QString& e : FromCommaText(Valor(items, QStringLiteral("DockedControls")))) {
        const int eq = e.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        for (TDockableForm* f : GetDockHandler()->DockableForms())
            if (f->objectName() == e.left(eq)) {
                f->LoadLayout(e.mid(eq + 1));
                f->SetTitlePanelVisible(false);
                f->ManualDock(this);
            }
    }
    const QString activa = Valor(items, QStringLiteral("ActivePage"));
    for (int i = 0; i < pc_->count(); ++i)
        if (pc_->tabText(i) == activa) pc_->setCurrentIndex(i);
    setGeometry(ValorEntero(items, QStringLiteral("Left"), 0), ValorEntero(items, QStringLiteral("Top"), 0),
                ValorEntero(items, QStringLiteral("Width"), 200), ValorEntero(items, QStringLiteral("Height"), 200));
    SetTabPos(static_cast<TPosPestanas>(std::clamp(ValorEntero(items, QStringLiteral("TabPos"), 0), 0, 3)));
    if (!StrToBool(Valor(items, QStringLiteral("Floating")))) DockEnParking();
    setVisible(StrToBool(Valor(items, QStringLiteral("Visible"))));
    ActualizarTitulo();
}

// ---------------------------------------------------------------------------------------------------
// Dockable form

TDockableForm::TDockableForm(QWidget* owner, const QString& nombre) : TDockCliente(owner, nombre) {
    auto* cliente = new QWidget(this);
    auto* l = new QVBoxLayout(cliente);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    titulo_ = new QWidget(cliente);
    titulo_->setObjectName(QStringLiteral("TitlePanel"));
    auto* lt = new QVBoxLayout(titulo_);
    lt->setContentsMargins(0, 0, 0, 0);
    tituloTexto_ = new QLabel(titulo_);
    QPalette pal = tituloTexto_->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    tituloTexto_->setPalette(pal);
    lt->addWidget(tituloTexto_);
    titulo_->setVisible(false);  // zero height until a panel shows it
    l->addWidget(titulo_);
    cuerpo_ = new QVBoxLayout;
    cuerpo_->setContentsMargins(0, 0, 0, 0);
    l->addLayout(cuerpo_, 1);
    setWidget(cliente);
    connect(this, &QWidget::windowTitleChanged, this,
            [this](const QString& t) { tituloTexto_->setText(QStringLiteral("  ") + t); });
    GetDockHandler(owner)->AddDockableForm(this);
}

TDockableForm::~TDockableForm() {
    if (TDockHandler* h = DockHandlerActual()) h->RemoveDockableForm(this);
    if (DondeEsta() == Sitio::Panel && Panel()) Panel()->clientes_.removeAll(this);
}

void TDockableForm::SetTitlePanelVisible(bool on) { titulo_->setVisible(on); }

void TDockableForm::UpdateTitlePanel() { SetTitlePanelVisible(DondeEsta() == Sitio::Panel); }

void TDockableForm::AlMostrar() {
    claseRecordada_ = ClaseSitio();
    if (DondeEsta() == Sitio::Panel && Panel() && VisibleDockClients(Panel()) == 1) Panel()->SetTamano(Panel()->iWidth());
    if (TDockHandler* h = DockHandlerActual()) h->UpdateLayout();
}

void TDockableForm::AlOcultar() {
    claseRecordada_ = ClaseSitio();
    if (DondeEsta() == Sitio::Panel && Panel()) Panel()->SetiWidth(Panel()->Tamano());
    if (DondeEsta() == Sitio::Host && Host()) Host()->PaginaOcultada(this);
    if (TDockHandler* h = DockHandlerActual()) h->UpdateLayout();
}

void TDockableForm::AlTerminarDock() {
    claseRecordada_ = ClaseSitio();
    if (TDockHandler* h = DockHandlerActual()) h->UpdateLayout();
}

void TDockableForm::SetFormVisible(bool visible) {
    if (!visible) {
        setVisible(false);
        return;
    }
    if (DondeEsta() != Sitio::Flotando || claseRecordada_.isEmpty()) {
        setVisible(true);
        if (DondeEsta() == Sitio::Host && Host()) {
            TPageControlHost* h = Host();
            for (int i = 0; i < h->PageControl()->count(); ++i)
                if (parentWidget() == h->PageControl()->widget(i)) {
                    h->PageControl()->setTabVisible(i, true);
                    h->PageControl()->setCurrentIndex(i);
                }
            h->setVisible(true);
            h->raise();
        }
        if (window()) window()->raise();
        return;
    }
    if (TDockHandler* h = GetDockHandler(); h->OnLoadOtherHosts)
        h->OnLoadOtherHosts(claseRecordada_ + QLatin1Char('=') + objectName());
    setVisible(true);
}

bool TDockableForm::GetFormVisible() const {
    if (!Visible()) return false;
    switch (DondeEsta()) {
    case Sitio::Panel: return Panel() && Panel()->Owner() && Panel()->Owner()->isVisible();
    case Sitio::Host: return Host() && Host()->Visible() && (Host()->Floating() || Host()->window()->isVisible());
    case Sitio::Parking: return false;
    default: return true;
    }
}

QString TDockableForm::SaveLayout() {
    const QRect r = RectPantalla();
    return CommaText({QStringLiteral("Left=%1").arg(r.left()), QStringLiteral("Top=%1").arg(r.top()),
                      QStringLiteral("Width=%1").arg(r.width()), QStringLiteral("Height=%1").arg(r.height()),
                      QStringLiteral("Visible=") + BoolToStr(Visible()), QStringLiteral("Floating=") + BoolToStr(Floating())});
}

void TDockableForm::LoadLayout(const QString& texto) {
    const QStringList items = FromCommaText(texto);
    const QRect r(ValorEntero(items, QStringLiteral("Left"), 0), ValorEntero(items, QStringLiteral("Top"), 0),
                  ValorEntero(items, QStringLiteral("Width"), 200), ValorEntero(items, QStringLiteral("Height"), 200));
    if (isWindow()) setGeometry(r);
    else resize(r.size());
    if (!StrToBool(Valor(items, QStringLiteral("Floating")))) DockEnParking();
    setVisible(StrToBool(Valor(items, QStringLiteral("Visible"))));
}
