#include "framework/Uanithread.h"

#include <QPainter>
#include <cmath>

std::atomic<int> TAnimationThread::vivos_{0};

void AvanzarAnimacion(TEstadoAnimacion& e, int W, int maxAncho) {
    const int s = W / 50;
    switch (e.Fase) {
    case 0:
        e.X2 += s;
        if (e.X2 > maxAncho) e.X1 += s;
        if (e.X2 > W) {
            e.X2 = W;
            e.Fase = 1;
        }
        break;
    case 1:
        e.X1 += s;
        if (e.X1 >= e.X2) {
            e.X1 = e.X2;
            e.Fase = 2;
        }
        break;
    case 2:
        e.X1 -= s;
        if (e.X1 < W - maxAncho) e.X2 -= s;
        if (e.X1 <= 0) {
            e.X1 = 0;
            e.Fase = 3;
        }
        break;
    default:
        e.X2 -= s;
        if (e.X2 <= 0) {
            e.X2 = 0;
            e.Fase = 0;
        }
        break;
    }
}

QColor ColorBanda(const QColor& c, const QColor& d, int n) {
    auto comp = [n](int a, int b) { return a + static_cast<int>(std::lround(n * (b - a) / 128.0)); };
    return QColor(comp(c.red(), d.red()), comp(c.green(), d.green()), comp(c.blue(), d.blue()));
}

namespace {
void Degradado(QPainter& p, int x, int ancho, int alto, const QColor& c, const QColor& d) {
    if (ancho <= 0) return;
    const double banda = ancho / 128.0;
    const int w = static_cast<int>(std::lround(banda)) + 1;  // one pixel wider so that bands overlap
    for (int n = 0; n < 128; ++n) {
        const int bx = x + static_cast<int>(std::lround(n * banda));
        p.fillRect(bx, 0, std::min(w, x + ancho - bx), alto, ColorBanda(c, d, n));
    }
}
}  // namespace

QImage DibujarFotograma(const TEstadoAnimacion& e, int W, int H, const TColoresAnimacion& c) {
    QImage img(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    img.fill(c.Fondo);
    const int ancho = e.X2 - e.X1;
    if (ancho > 0 && H > 0) {
        QPainter p(&img);
        const int mitad = ancho / 2;
        if (e.Fase == 0 || e.Fase == 1) {
            Degradado(p, e.X1, mitad, H, c.Final1, c.Medio1);
            Degradado(p, e.X1 + mitad, ancho - mitad, H, c.Medio2, c.Final2);
        } else {
            Degradado(p, e.X1, mitad, H, c.Medio1, c.Final1);
            Degradado(p, e.X1 + mitad, ancho - mitad, H, c.Final2, c.Medio2);
        }
    }
    return img;
}

TAnimationThread::TAnimationThread(int ancho, int alto, const TColoresAnimacion& colores, int retardoMs, int maxAncho,
                                   QObject* parent)
    : QThread(parent), ancho_(ancho), alto_(alto), colores_(colores), retardo_(retardoMs), maxAncho_(maxAncho) {
    ++vivos_;
}

TAnimationThread::~TAnimationThread() {
    Detener();
    --vivos_;
}

int TAnimationThread::Vivos() { return vivos_.load(); }

void TAnimationThread::Detener() {
    {
        QMutexLocker lock(&mutex_);
        terminar_ = true;
        despertar_.wakeAll();
    }
    if (isRunning() && QThread::currentThread() != this) wait();
}

void TAnimationThread::run() {
    TEstadoAnimacion e;
    for (;;) {
        {
            QMutexLocker lock(&mutex_);
            if (terminar_) break;
        }
        AvanzarAnimacion(e, ancho_, maxAncho_);
        emit Fotograma(DibujarFotograma(e, ancho_, alto_, colores_));
        QMutexLocker lock(&mutex_);
        if (terminar_) break;
        despertar_.wait(&mutex_, static_cast<unsigned long>(retardo_));
    }
}
