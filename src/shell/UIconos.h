#pragma once
// Icons of the main window's commands: the desktop theme's icon when it has one, else our own drawing.
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStyle>

class QWidget;

enum class TIcono {
    Salir,
    Nueva,
    Panel,
    Guardar,
    Cortar,
    Copiar,
    Pegar,
    Validar,
    Borrador,
    Codigo,
    Imprimir,
    ImprimirErrores,
    Editar,
    Configuracion,
    Cascada,
    MosaicoHorizontal,
    MosaicoVertical,
    Ayuda,
    Web,
    Acerca
};

QIcon IconoAccion(TIcono icono);
// Gives the window its icon once it is on screen (its first paint or activation), not while it is
// made: the icon's look-up in the desktop theme reads the theme's folders, which the window's
// first appearance need not wait for.
void IconoVentanaAlMostrarse(QWidget* ventana, TIcono icono);
// The application style's standard icon, decoded once per run.
QIcon IconoEstandar(QStyle::StandardPixmap icono);
// Our own drawing, at the given size.
QPixmap DibujarIcono(TIcono icono, int lado);
// The about box's picture.
QPixmap ImagenQuantA();
