#include "shell/UIconos.h"

#include "common/UConstantes.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace {

const QColor kTinta(40, 60, 90);
const QColor kPapel(250, 250, 245);
const QColor kAzul(40, 110, 190);
const QColor kVerde(40, 150, 70);
const QColor kRojo(200, 40, 40);

QString NombreTema(TIcono i) {
    switch (i) {
    case TIcono::Salir: return QStringLiteral("application-exit");
    case TIcono::Nueva: return QStringLiteral("document-new");
    case TIcono::Panel: return QStringLiteral("view-grid");
    case TIcono::Guardar: return QStringLiteral("document-save");
    case TIcono::Cortar: return QStringLiteral("edit-cut");
    case TIcono::Copiar: return QStringLiteral("edit-copy");
    case TIcono::Pegar: return QStringLiteral("edit-paste");
    case TIcono::Validar: return QStringLiteral("dialog-ok-apply");
    case TIcono::Borrador: return QStringLiteral("document-print-preview");
    case TIcono::Codigo: return QStringLiteral("document-send");
    case TIcono::Imprimir: return QStringLiteral("document-print");
    case TIcono::ImprimirErrores: return QStringLiteral("dialog-error");
    case TIcono::Editar: return QStringLiteral("document-edit");
    case TIcono::Configuracion: return QStringLiteral("preferences-system");
    case TIcono::Cascada: return QStringLiteral("window-cascade");
    case TIcono::MosaicoHorizontal: return QStringLiteral("window-tile-horizontal");
    case TIcono::MosaicoVertical: return QStringLiteral("window-tile-vertical");
    case TIcono::Ayuda: return QStringLiteral("help-contents");
    case TIcono::Web: return QStringLiteral("internet-web-browser");
    case TIcono::Acerca: return QStringLiteral("help-about");
    }
    return {};
}

void Pagina(QPainter& p, const QRectF& r) {
    const qreal d = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - d, r.top());
    path.lineTo(r.right(), r.top() + d);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(kPapel);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - d, r.top()), QPointF(r.right() - d, r.top() + d));
    p.drawLine(QPointF(r.right() - d, r.top() + d), QPointF(r.right(), r.top() + d));
}

void Lineas(QPainter& p, const QRectF& r, int n) {
    for (int k = 0; k < n; ++k) {
        const qreal y = r.top() + r.height() * (k + 1) / (n + 1);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void Ventana(QPainter& p, const QRectF& r) {
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setBrush(kAzul);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), std::max<qreal>(3, r.height() * 0.22)));
}

void Impresora(QPainter& p) {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 9));
    p.setBrush(QColor(150, 160, 175));
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 19, 14, 10));
    Lineas(p, QRectF(11, 19, 10, 10), 2);
}

void Marca(QPainter& p, const QPointF& a, const QPointF& b, const QPointF& c, const QColor& color, qreal ancho) {
    p.save();
    p.setPen(QPen(color, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    p.drawPath(path);
    p.restore();
}

}  // namespace

QPixmap DibujarIcono(TIcono icono, int lado) {
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(lado / 32.0, lado / 32.0);
    p.setPen(QPen(kTinta, 1.5));
    switch (icono) {
    case TIcono::Salir: {
        p.setBrush(QColor(170, 120, 70));
        p.drawRect(QRectF(5, 3, 14, 26));
        p.setBrush(kTinta);
        p.drawEllipse(QPointF(16, 16), 1.3, 1.3);
        Marca(p, QPointF(22, 11), QPointF(28, 16), QPointF(22, 21), kRojo, 2.5);
        p.setPen(QPen(kRojo, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(17, 16), QPointF(27, 16));
        break;
    }
    case TIcono::Nueva:
        Pagina(p, QRectF(6, 3, 20, 26));
        p.setPen(QPen(kVerde, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 12), QPointF(16, 24));
        p.drawLine(QPointF(10, 18), QPointF(22, 18));
        break;
    case TIcono::Panel:
        p.setBrush(kAzul);
        p.drawRoundedRect(QRectF(4, 4, 11, 11), 2, 2);
        p.setBrush(kVerde);
        p.drawRoundedRect(QRectF(17, 4, 11, 11), 2, 2);
        p.setBrush(QColor(230, 160, 40));
        p.drawRoundedRect(QRectF(4, 17, 11, 11), 2, 2);
        p.setBrush(kRojo);
        p.drawRoundedRect(QRectF(17, 17, 11, 11), 2, 2);
        break;
    case TIcono::Guardar:
        p.setBrush(kAzul);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.setBrush(QColor(210, 215, 225));
        p.drawRect(QRectF(8, 18, 16, 10));
        p.setBrush(kTinta);
        p.drawRect(QRectF(18, 6, 3, 5));
        break;
    case TIcono::Cortar:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kTinta, 2));
        p.drawLine(QPointF(9, 3), QPointF(21, 21));
        p.drawLine(QPointF(23, 3), QPointF(11, 21));
        p.setPen(QPen(kRojo, 2.5));
        p.drawEllipse(QPointF(9, 24), 4.5, 4.5);
        p.drawEllipse(QPointF(23, 24), 4.5, 4.5);
        break;
    case TIcono::Copiar:
        Pagina(p, QRectF(4, 3, 16, 20));
        Pagina(p, QRectF(12, 9, 16, 20));
        Lineas(p, QRectF(15, 15, 10, 12), 3);
        break;
    case TIcono::Pegar:
        p.setBrush(QColor(180, 130, 70));
        p.drawRoundedRect(QRectF(5, 5, 22, 25), 2, 2);
        p.setBrush(QColor(200, 200, 205));
        p.drawRoundedRect(QRectF(11, 2, 10, 6), 2, 2);
        Pagina(p, QRectF(10, 11, 14, 16));
        break;
    case TIcono::Validar:
        Pagina(p, QRectF(5, 3, 20, 26));
        Marca(p, QPointF(10, 17), QPointF(15, 23), QPointF(27, 8), kVerde, 3.5);
        break;
    case TIcono::Borrador:
        Pagina(p, QRectF(5, 3, 20, 26));
        Lineas(p, QRectF(8, 8, 12, 18), 4);
        p.setPen(QPen(QColor(230, 160, 40), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(28, 12), QPointF(17, 27));
        break;
    case TIcono::Codigo:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 8, 26, 18));
        Marca(p, QPointF(3, 8), QPointF(16, 18), QPointF(29, 8), kTinta, 1.5);
        p.setBrush(kVerde);
        p.setPen(QPen(kVerde, 1));
        for (int x = 6; x < 28; x += 3) p.drawRect(QRectF(x, 22, (x % 2) ? 1.2 : 2.0, 3));
        break;
    case TIcono::Imprimir: Impresora(p); break;
    case TIcono::ImprimirErrores:
        Impresora(p);
        p.setPen(QPen(kRojo, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 2), QPointF(29, 11));
        p.drawLine(QPointF(29, 2), QPointF(20, 11));
        break;
    case TIcono::Editar:
        Pagina(p, QRectF(4, 3, 18, 24));
        p.setPen(QPen(kTinta, 1));
        p.setBrush(QColor(230, 160, 40));
        {
            QPolygonF lapiz;
            lapiz << QPointF(26, 6) << QPointF(30, 10) << QPointF(16, 26) << QPointF(11, 28) << QPointF(12, 22);
            p.drawPolygon(lapiz);
        }
        break;
    case TIcono::Configuracion: {
        p.setBrush(QColor(120, 130, 150));
        QPainterPath rueda;
        for (int k = 0; k < 8; ++k) {
            p.save();
            p.translate(16, 16);
            p.rotate(k * 45);
            p.drawRect(QRectF(-2.5, -14, 5, 6));
            p.restore();
        }
        p.drawEllipse(QPointF(16, 16), 10, 10);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 4, 4);
        break;
    }
    case TIcono::Cascada:
        Ventana(p, QRectF(3, 3, 17, 13));
        Ventana(p, QRectF(8, 9, 17, 13));
        Ventana(p, QRectF(13, 15, 16, 13));
        break;
    case TIcono::MosaicoHorizontal:
        Ventana(p, QRectF(3, 3, 26, 12));
        Ventana(p, QRectF(3, 17, 26, 12));
        break;
    case TIcono::MosaicoVertical:
        Ventana(p, QRectF(3, 3, 12, 26));
        Ventana(p, QRectF(17, 3, 12, 26));
        break;
    case TIcono::Ayuda:
    case TIcono::Acerca: {
        p.setBrush(kAzul);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(20);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, icono == TIcono::Ayuda ? QStringLiteral("?") : QStringLiteral("i"));
        break;
    }
    case TIcono::Web:
        p.setBrush(QColor(120, 180, 230));
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 6, 13);
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
        p.drawLine(QPointF(16, 3), QPointF(16, 29));
        break;
    }
    return pm;
}

namespace {
// Icons kept for the run; emptied with the application object, since pixmaps must not outlive it.
QHash<int, QIcon>& Cache() {
    static QHash<int, QIcon>* cache = [] {
        auto* c = new QHash<int, QIcon>;
        qAddPostRoutine([] { Cache().clear(); });
        return c;
    }();
    return *cache;
}
constexpr int kEstandar = 1000;  // standard icons after ours in the one cache
}  // namespace

namespace {
// A command's icon, looked up in the theme (or drawn) when it is first painted or measured, not
// when the command is made: the start makes a few dozen commands, and the window is on screen
// before their icons are drawn.
class TIconoDiferido : public QIconEngine {
public:
    explicit TIconoDiferido(TIcono icono) : icono_(icono) {}
    void paint(QPainter* p, const QRect& r, QIcon::Mode m, QIcon::State s) override {
        Icono().paint(p, r, Qt::AlignCenter, m, s);
    }
    QPixmap pixmap(const QSize& lado, QIcon::Mode m, QIcon::State s) override { return Icono().pixmap(lado, m, s); }
    QPixmap scaledPixmap(const QSize& lado, QIcon::Mode m, QIcon::State s, qreal escala) override {
        return Icono().pixmap(lado, escala, m, s);
    }
    QSize actualSize(const QSize& lado, QIcon::Mode m, QIcon::State s) override { return Icono().actualSize(lado, m, s); }
    QList<QSize> availableSizes(QIcon::Mode m, QIcon::State s) override { return Icono().availableSizes(m, s); }
    QString iconName() override { return Icono().name(); }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("TIconoDiferido"); }
    QIconEngine* clone() const override { return new TIconoDiferido(icono_); }

private:
    // The theme's icon when it has one, else our drawing at the three sizes the bars and menus use.
    const QIcon& Icono() {
        if (!hecho_) {
            QIcon propio;
            for (int lado : {16, 24, 32}) propio.addPixmap(DibujarIcono(icono_, lado));
            resuelto_ = QIcon::fromTheme(NombreTema(icono_), propio);
            hecho_ = true;
        }
        return resuelto_;
    }
    TIcono icono_;
    bool hecho_ = false;
    QIcon resuelto_;
};
}  // namespace

QIcon IconoAccion(TIcono icono) {
    // One per run: the main window and the panel ask for the same few icons on every construction.
    auto i = Cache().constFind(int(icono));
    if (i != Cache().cend()) return *i;
    return Cache().insert(int(icono), QIcon(new TIconoDiferido(icono))).value();
}

namespace {
class TIconoAlMostrarse : public QObject {
public:
    TIconoAlMostrarse(QWidget* ventana, TIcono icono) : QObject(ventana), ventana_(ventana), icono_(icono) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == ventana_ && (e->type() == QEvent::Paint || e->type() == QEvent::WindowActivate)) {
            ventana_->removeEventFilter(this);
            ventana_->setWindowIcon(IconoAccion(icono_));
            // Its windows made meanwhile (a floating dock) show the icon they take from it too.
            for (QWidget* w : ventana_->findChildren<QWidget*>())
                if (w->isWindow() && w->windowHandle() && !w->testAttribute(Qt::WA_SetWindowIcon))
                    w->windowHandle()->setIcon(w->windowIcon());
            deleteLater();
        }
        return false;
    }

private:
    QWidget* ventana_;
    TIcono icono_;
};
}  // namespace

void IconoVentanaAlMostrarse(QWidget* ventana, TIcono icono) {
    ventana->installEventFilter(new TIconoAlMostrarse(ventana, icono));
}

QIcon IconoEstandar(QStyle::StandardPixmap icono) {
    // The style decodes its standard icons anew on every call.
    const int clave = kEstandar + int(icono);
    auto i = Cache().constFind(clave);
    if (i != Cache().cend()) return *i;
    return Cache().insert(clave, QApplication::style()->standardIcon(icono)).value();
}

QPixmap ImagenQuantA() {
    QPixmap pm(360, 130);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 360, 0);
    g.setColorAt(0, QColor(25, 75, 140));
    g.setColorAt(1, QColor(70, 150, 210));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(4, 8, 352, 100), 10, 10);
    // Three linked circles: partners working together.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 220), 4));
    p.drawEllipse(QPointF(52, 46), 20, 20);
    p.drawEllipse(QPointF(78, 46), 20, 20);
    p.drawEllipse(QPointF(65, 70), 20, 20);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(30);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(112, 22, 240, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZERIVA 2018"));
    f.setBold(false);
    f.setPixelSize(14);
    p.setFont(f);
    p.drawText(QRectF(114, 64, 240, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Projectes col·laboratius R+D+I"));
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(QColor(90, 100, 115));
    p.drawText(QRectF(4, 110, 352, 18), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Versió ") + constantes::Version());
    return pm;
}
