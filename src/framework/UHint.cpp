#include "framework/UHint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>

THintWindow::THintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), color_(QColor(255, 255, 225)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    ocultar_.setSingleShot(true);
    connect(&ocultar_, &QTimer::timeout, this, &QWidget::hide);
}

QRect THintWindow::Escritorio(const QPoint& p) const {
    QScreen* s = QGuiApplication::screenAt(p);
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect THintWindow::CalcHintRect(const QPoint& pos, const QString& text) const {
    const QFontMetrics fm(font());
    const QRect t = fm.boundingRect(QRect(0, 0, 400, 10000), Qt::TextWordWrap, text);
    return QRect(pos, QSize(t.width() + 6, t.height() + 2));
}

QRect THintWindow::DentroDelEscritorio(QRect r, const QRect& d) {
    if (r.right() > d.right()) r.moveRight(d.right());
    if (r.bottom() > d.bottom()) r.moveBottom(d.bottom());
    if (r.left() < d.left()) r.moveLeft(d.left());
    if (r.top() < d.top()) r.moveTop(d.top());
    return r;
}

QRect THintWindow::RectMostrado(const QRect& rect, const QRect& escritorio) const {
    return DentroDelEscritorio(rect, escritorio);
}

void THintWindow::ActivateHint(const QRect& rect, const QString& text) {
    text_ = text;
    setGeometry(RectMostrado(rect, Escritorio(rect.topLeft())));
    show();
    raise();
    repaint();
    if (pausa_ > 0) ocultar_.start(pausa_);
}

void THintWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), color_);
    p.setPen(QColor(0, 0, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(font());
    p.drawText(rect().adjusted(3, 1, -3, -1), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text_);
}

TGraphicHintWindow::TGraphicHintWindow(QWidget* parent) : THintWindow(parent) {
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    SetColor(Qt::white);
    SetHidePause(10000);
}

QRect TGraphicHintWindow::RectHint(const QRect& rect, const QRect& escritorio) {
    return DentroDelEscritorio(rect.adjusted(0, 0, 20, 14), escritorio);
}

QRect TGraphicHintWindow::RectMostrado(const QRect& rect, const QRect& escritorio) const { return RectHint(rect, escritorio); }

void TGraphicHintWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, 18, height()), QApplication::palette().color(QPalette::Button));
    p.setFont(font());
    p.setPen(Qt::black);
    p.drawText(QRect(20, 0, width() - 20, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral(" ") + text_);
}

namespace {
// Takes the application's tooltip requests and shows them in the program's hint window.
class TGestorHints : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        switch (ev->type()) {
        case QEvent::ToolTip: {
            auto* w = qobject_cast<QWidget*>(obj);
            if (!w) break;
            const QString texto = w->toolTip();
            TGraphicHintWindow* h = TGraphicHintWindow::Instancia();
            if (texto.isEmpty()) {
                h->hide();
                return false;  // let the widget answer itself (per-cell hints)
            }
            const QPoint pos = static_cast<QHelpEvent*>(ev)->globalPos() + QPoint(0, 20);
            h->ActivateHint(h->CalcHintRect(pos, QStringLiteral(" ") + texto), texto);
            return true;
        }
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::WindowDeactivate:
            if (auto* h = TGraphicHintWindow::Instancia(); h->isVisible() && obj->isWidgetType()) h->hide();
            break;
        default: break;
        }
        return false;
    }
};

QPointer<TGraphicHintWindow> g_hint;
TGestorHints* g_gestor = nullptr;
}  // namespace

TGraphicHintWindow* TGraphicHintWindow::Instancia() {
    if (!g_hint) g_hint = new TGraphicHintWindow();
    return g_hint;
}

void TGraphicHintWindow::Install() {
    if (g_gestor) return;
    g_gestor = new TGestorHints(qApp);
    qApp->installEventFilter(g_gestor);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete g_hint; });
}
