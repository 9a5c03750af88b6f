#include "framework/UBarraEspera.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <qdrawutil.h>

namespace {
constexpr int kBevel = 1;

// The background panel: silver shading towards the button face in the middle.
class TFondo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        const QColor plata(192, 192, 192);
        const QColor cara = palette().color(QPalette::Button);
        g.setColorAt(0.0, plata);
        g.setColorAt(0.5, cara);
        g.setColorAt(1.0, plata);
        p.fillRect(rect(), g);
    }
};
}  // namespace

TBarraAnimada::TBarraAnimada(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Panel1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect TBarraAnimada::RectDibujo() const {
    const int m = 2 * kBevel;  // two bevels, each kBevel wide: the bevel width plus 1 on every side
    return rect().adjusted(m, m, -m, -m);
}

void TBarraAnimada::MostrarFotograma(const QImage& imagen) {
    imagen_ = imagen;
    ++fotogramas_;
    update();
}

void TBarraAnimada::Borrar() {
    imagen_ = QImage();
    update();
}

void TBarraAnimada::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor fondo = palette().color(QPalette::Window);
    p.fillRect(rect(), fondo);
    // Lowered outer bevel, raised inner bevel.
    qDrawShadePanel(&p, rect(), palette(), true, kBevel);
    qDrawShadePanel(&p, rect().adjusted(kBevel, kBevel, -kBevel, -kBevel), palette(), false, kBevel);
    if (!imagen_.isNull()) p.drawImage(RectDibujo().topLeft(), imagen_);
}

TFBarraEspera::TFBarraEspera(QWidget* principal)
    : QWidget(principal, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), principal_(principal) {
    setObjectName(QStringLiteral("FBarraEspera"));
    setFixedSize(350, 66);
    fondo_ = new TFondo(this);
    fondo_->setObjectName(QStringLiteral("fondo"));
    fondo_->setGeometry(rect());
    labelEspera_ = new QLabel(fondo_);
    labelEspera_->setObjectName(QStringLiteral("LabelEspera"));
    labelEspera_->move(8, 8);
    labelEspera_->resize(334, 22);
    panel1_ = new TBarraAnimada(fondo_);
    panel1_->setGeometry(8, 37, 335, 20);
    cancelar_ = new QPushButton(QStringLiteral("Cancel·la"), fondo_);
    cancelar_->setObjectName(QStringLiteral("Cancelar"));
    cancelar_->hide();
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        cancelar_->setEnabled(false);
        if (alCancelar_) alCancelar_();
    });
    PrepararColores();
}

void TFBarraEspera::PermitirCancelar(std::function<void()> alCancelar) {
    alCancelar_ = std::move(alCancelar);
    const QSize boton = cancelar_->sizeHint();
    setFixedSize(350, 66 + boton.height() + 4);
    fondo_->setGeometry(rect());
    cancelar_->setGeometry(width() - 8 - boton.width(), 62, boton.width(), boton.height());
    cancelar_->setEnabled(true);
    cancelar_->show();
    Centrar();
}

TFBarraEspera::~TFBarraEspera() {
    // The thread never outlives the window.
    if (hilo_) hilo_->Detener();
}

bool TFBarraEspera::PrepararColores() {
    ColorFondo = QApplication::palette().color(QPalette::Button);
    ColorFinal1 = QColor(0, 0, 255);
    ColorMedio1 = QColor(166, 202, 240);
    ColorMedio2 = QColor(166, 202, 240);
    ColorFinal2 = QColor(0, 0, 255);
    QPalette pal = panel1_->palette();
    pal.setColor(QPalette::Window, ColorFondo);
    panel1_->setPalette(pal);
    QFont f(QStringLiteral("Arial"), 10);
    f.setBold(true);
    labelEspera_->setFont(f);
    return true;
}

void TFBarraEspera::Centrar() {
    QWidget* ref = principal_ ? principal_->window() : QApplication::activeWindow();
    if (!ref) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(w) && w->isVisible()) ref = w;
    }
    QRect zona;
    if (ref && ref != this) zona = ref->frameGeometry();
    else if (QScreen* s = QApplication::primaryScreen()) zona = s->availableGeometry();
    if (zona.isValid()) move(zona.center() - QPoint(width() / 2, height() / 2));
}

void TFBarraEspera::MostrarEspera(const QString& Texto) {
    PrepararColores();
    labelEspera_->setText(Texto);
    IniciarAnimacion(panel1_);
    Centrar();
    show();
    raise();
    repaint();
}

void TFBarraEspera::OcultarEspera() {
    DetenerAnimacion(panel1_, true);
    close();
}

void TFBarraEspera::IniciarAnimacion(TBarraAnimada* panel) {
    if (!panel) return;
    for (QWidget* w : findChildren<QWidget*>()) w->unsetCursor();
    if (hilo_) DetenerAnimacion(panel, false);  // at most one thread per window
    panel->setVisible(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, ColorFondo);
    panel->setPalette(pal);
    panel->Borrar();
    update();
    QCoreApplication::processEvents();

    const QRect r = panel->RectDibujo();
    TColoresAnimacion c{ColorFondo, ColorFinal1, ColorMedio1, ColorMedio2, ColorFinal2};
    hilo_ = std::make_unique<TAnimationThread>(r.width(), r.height(), c, 25, panel->width() / 3);
    // Queued to the bar's own thread; the guard drops frames that arrive after the bar is gone.
    QPointer<TBarraAnimada> destino(panel);
    const int generacion = panel->NuevaGeneracion();
    connect(
        hilo_.get(), &TAnimationThread::Fotograma, panel,
        [destino, generacion](const QImage& img) {
            if (destino && destino->Generacion() == generacion) destino->MostrarFotograma(img);
        },
        Qt::QueuedConnection);
    hilo_->start(QThread::TimeCriticalPriority);
    update();
    QCoreApplication::processEvents();
}

void TFBarraEspera::DetenerAnimacion(TBarraAnimada* panel, bool Ocultar) {
    for (QWidget* w : findChildren<QWidget*>()) w->unsetCursor();
    if (hilo_) {
        hilo_->Detener();  // finishes the frame in hand, then the thread is joined
        hilo_.reset();
    }
    if (panel) {
        panel->NuevaGeneracion();
        panel->Borrar();
        panel->repaint();
        if (Ocultar) panel->hide();
    }
    QCoreApplication::processEvents();
}

void TFBarraEspera::closeEvent(QCloseEvent* e) {
    if (hilo_) DetenerAnimacion(panel1_, false);
    QWidget::closeEvent(e);
}
