#include "submission/UAnimacionEspera.h"

#include <QPainter>
#include <QTimer>
#include <QtMath>

TAnimacionEspera::TAnimacionEspera(QWidget* parent) : QWidget(parent), paso_(new QTimer(this)) {
    paso_->setInterval(100);
    connect(paso_, &QTimer::timeout, this, [this] {
        fase_ = (fase_ + 1) % 8;
        update();
    });
    resize(32, 32);
}

void TAnimacionEspera::Iniciar() { paso_->start(); }

void TAnimacionEspera::Detener() {
    paso_->stop();
    update();
}

bool TAnimacionEspera::Activa() const { return paso_->isActive(); }

void TAnimacionEspera::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centro(width() / 2.0, height() / 2.0);
    const qreal radio = qMin(width(), height()) / 2.0 - 4;
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        const int edad = (fase_ - i + 8) % 8;  // 0: the leading dot
        QColor c(40, 90, 170);
        c.setAlphaF(Activa() ? 1.0 - edad * 0.11 : 0.25);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(centro + QPointF(radio * qCos(a), radio * qSin(a)), 3.0, 3.0);
    }
}
