#include "framework/UAyuda00.h"

#include "common/UConstantes.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr int kAltoPanel = 34;
constexpr int kSeparacion = 8;  // between the field and the help beside it

QPointer<TFAyuda00>& VentanaJunto() {
    static QPointer<TFAyuda00> v;
    return v;
}
}  // namespace

QString TFAyuda00::HojaEstilo() {
    // Normal text, Heading, Subheading, Keywords, Jump 1/2; paragraph styles Paragraph Style
    // (justified), Tabnumerico and TabRayita (hanging indents for numbered and dashed lists).
    return QStringLiteral(
        "body { font-family: Tahoma, 'DejaVu Sans', sans-serif; font-size: 9pt; }\n"
        "p { text-align: justify; margin-top: 2px; margin-bottom: 4px; }\n"
        "h1, p.heading { font-family: Tahoma, 'DejaVu Sans', sans-serif; font-size: 12pt; font-weight: bold; color: black; }\n"
        "h2, p.subheading { font-family: Arial, 'Liberation Sans', sans-serif; font-size: 10pt; font-weight: bold; color: "
        "navy; }\n"
        ".keywords { font-family: Arial, 'Liberation Sans', sans-serif; font-style: italic; color: maroon; }\n"
        "a, .jump1, .jump2 { font-family: Arial, 'Liberation Sans', sans-serif; text-decoration: underline; color: green; }\n"
        "p.tabnumerico { text-align: justify; margin-left: 17px; text-indent: -18px; }\n"
        "p.tabrayita { margin-left: 17px; text-indent: -10px; }\n");
}

TFAyuda00::TFAyuda00(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FAyuda00"));
    setWindowTitle(QStringLiteral("Ajuda"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    memo_ = new QTextBrowser(this);
    memo_->setObjectName(QStringLiteral("Memo"));
    memo_->setOpenExternalLinks(true);
    memo_->document()->setDefaultStyleSheet(HojaEstilo());
    memo_->document()->setDocumentMargin(8);
    memo_->installEventFilter(this);
    lay->addWidget(memo_, 1);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setFixedHeight(kAltoPanel);
    lay->addWidget(panel_);
    toolBar_ = new QToolBar(panel_);
    toolBar_->setObjectName(QStringLiteral("ActionToolBar1"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar_->setMovable(false);
    accepta_ = new QAction(QStringLiteral("Accepta"), this);
    accepta_->setObjectName(QStringLiteral("Action1"));
    toolBar_->addAction(accepta_);
    toolBar_->setGeometry(0, 4, 68, kAltoPanel - 8);
    if (auto* b = qobject_cast<QToolButton*>(toolBar_->widgetForAction(accepta_))) {
        b->setAutoRaise(false);
        b->setMinimumWidth(64);
    }
    connect(accepta_, &QAction::triggered, this, &QDialog::accept);
    connect(accepta_, &QAction::changed, this, [this] {
        toolBar_->adjustSize();
        toolBar_->resize(std::max(68, toolBar_->sizeHint().width()), kAltoPanel - 8);
        CentrarBotones();
    });
    resize(350, 200);
    if (QScreen* s = QApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void TFAyuda00::CargarAyuda(int Alto, int Ancho, const QString& Fichero) {
    resize(Ancho, Alto);
    if (QScreen* s = QApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    const QString ruta = plat::programPath(constantes::CarpetaAyuda() + Fichero);
    QFile f(ruta);
    QString html;
    if (f.open(QIODevice::ReadOnly)) html = QString::fromUtf8(f.readAll());
    memo_->setSearchPaths({QFileInfo(ruta).absolutePath()});
    memo_->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(ruta).absolutePath() + QLatin1Char('/')));
    memo_->setHtml(html);
    CentrarBotones();
}

void TFAyuda00::CentrarBotones() { toolBar_->move(panel_->width() / 2 - 34, toolBar_->y()); }

void TFAyuda00::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    panel_->resize(width(), kAltoPanel);
    CentrarBotones();
}

TFAyuda00* TFAyuda00::Junto() { return VentanaJunto().data(); }

TFAyuda00* TFAyuda00::MostrarJunto(QWidget* campo, int Alto, int Ancho, const QString& Fichero) {
    if (TFAyuda00* anterior = VentanaJunto()) {
        anterior->close();
        VentanaJunto() = nullptr;
    }
    if (!campo) return nullptr;
    auto* v = new TFAyuda00(campo->window());
    // A window of the kind tooltips use, which no platform activates: the keyboard stays with the
    // field. Such a window has no title bar, so it draws its caption and a border itself.
    v->setWindowFlags(Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
    auto* titulo = new QLabel(v->windowTitle(), v);
    titulo->setObjectName(QStringLiteral("Titulo"));
    titulo->setContentsMargins(6, 3, 6, 3);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    titulo->setAutoFillBackground(true);
    QPalette pt = titulo->palette();
    pt.setColor(QPalette::Window, pt.color(QPalette::Highlight));
    pt.setColor(QPalette::WindowText, pt.color(QPalette::HighlightedText));
    titulo->setPalette(pt);
    if (auto* lay = qobject_cast<QVBoxLayout*>(v->layout())) {
        lay->insertWidget(0, titulo);
        lay->setContentsMargins(1, 1, 1, 1);
    }
    const QColor fondo = v->palette().color(QPalette::Window);
    QPalette pv = v->palette();
    pv.setColor(QPalette::Window, pv.color(QPalette::Dark));
    v->setPalette(pv);
    v->setAutoFillBackground(true);
    QPalette pp = v->panel_->palette();
    pp.setColor(QPalette::Window, fondo);
    v->panel_->setPalette(pp);
    v->panel_->setAutoFillBackground(true);
    v->setAttribute(Qt::WA_ShowWithoutActivating);
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->setModal(false);
    v->memo_->setFocusPolicy(Qt::NoFocus);
    if (QWidget* b = v->toolBar_->widgetForAction(v->accepta_)) b->setFocusPolicy(Qt::NoFocus);
    v->campo_ = campo;
    campo->installEventFilter(v);
    // It stands beside the field wherever the field goes: the window tiled, moved or resized, the
    // page scrolled.
    for (QWidget* p = campo->parentWidget(); p; p = p->parentWidget()) {
        p->installEventFilter(v);
        if (p->isWindow()) break;
    }
    // The button closes it as it closes the modal window; closing frees it.
    connect(v, &QDialog::finished, v, &QWidget::close);
    v->CargarAyuda(Alto, Ancho, Fichero);
    v->Colocar();
    VentanaJunto() = v;
    v->show();
    return v;
}

void TFAyuda00::Colocar() {
    if (!campo_) return;
    const QRect c(campo_->mapToGlobal(QPoint(0, 0)), campo_->size());
    QScreen* s = campo_->screen() ? campo_->screen() : QApplication::primaryScreen();
    const QRect pantalla = s ? s->availableGeometry() : QRect(QPoint(0, 0), QSize(4096, 4096));
    const QSize t = frameGeometry().size().expandedTo(size());
    QPoint p(c.right() + 1 + kSeparacion, c.top());
    if (p.x() + t.width() > pantalla.right() + 1) p.setX(c.left() - kSeparacion - t.width());
    if (p.x() < pantalla.left()) p = QPoint(c.left(), c.bottom() + 1 + kSeparacion);
    p.setX(qBound(pantalla.left(), p.x(), qMax(pantalla.left(), pantalla.right() + 1 - t.width())));
    p.setY(qBound(pantalla.top(), p.y(), qMax(pantalla.top(), pantalla.bottom() + 1 - t.height())));
    move(p);
}

bool TFAyuda00::eventFilter(QObject* obj, QEvent* ev) {
    if (campo_ && obj == campo_.data()) {
        switch (ev->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Escape && isVisible()) {
                close();
                return true;
            }
            break;
        case QEvent::FocusOut: {
            // Another window coming to the front (a message box, another program) does not leave the
            // field: the help steps aside until the field's window is back, as it would stand above
            // every window otherwise. A menu of the field leaves it as it is.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(ev)->reason();
            if (r == Qt::ActiveWindowFocusReason) {
                if (isVisible()) {
                    apartada_ = true;
                    hide();
                }
            } else if (r != Qt::PopupFocusReason) {
                close();
            }
            break;
        }
        case QEvent::FocusIn:
            if (apartada_) {
                apartada_ = false;
                Colocar();
                show();
            }
            break;
        case QEvent::Hide: close(); break;
        default: break;
        }
        return false;
    }
    if ((ev->type() == QEvent::Move || ev->type() == QEvent::Resize) && campo_ && obj->isWidgetType() &&
        static_cast<QWidget*>(obj)->isAncestorOf(campo_)) {
        if (isVisible()) Colocar();
        return false;
    }
    if (obj == memo_ && ev->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(ev)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || k == Qt::Key_Space) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}
