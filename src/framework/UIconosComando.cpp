#include "framework/UIconosComando.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tablas {

namespace {

QIcon Dibujar(TIconoComando icono) {
    constexpr int lado = 16;
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (icono) {
    case TIconoComando::Afegir:  // a green plus
        p.setPen(QPen(QColor(40, 150, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(8, 3, 8, 13);
        p.drawLine(3, 8, 13, 8);
        break;
    case TIconoComando::Eliminar:  // a red cross
        p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(4, 4, 12, 12);
        p.drawLine(12, 4, 4, 12);
        break;
    case TIconoComando::Editar: {  // a pencil
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(240, 190, 60));
        QPainterPath llapis;
        llapis.moveTo(3, 13);
        llapis.lineTo(4, 10);
        llapis.lineTo(11, 3);
        llapis.lineTo(13, 5);
        llapis.lineTo(6, 12);
        llapis.closeSubpath();
        p.drawPath(llapis);
        break;
    }
    }
    return QIcon(pm);
}

}  // namespace

QIcon Icono(TIconoComando icono) {
    // Drawn once per kind and shared by every command's action and button (an icon is shared
    // data); never freed, like the fields' fonts: a pixmap must not be freed after the application.
    static QIcon* const iconos = new QIcon[3];
    QIcon& i = iconos[int(icono)];
    if (i.isNull()) i = Dibujar(icono);
    return i;
}

}  // namespace tablas
