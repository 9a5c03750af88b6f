#include "submission/UDialogosEnvio.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

namespace envio_dialogos {

void Parrafos(QTextBrowser* vista, const QStringList& parrafos, bool justificados, bool titulo) {
    vista->clear();
    QTextCursor c(vista->document());
    QTextBlockFormat bloque;
    bloque.setAlignment(justificados ? Qt::AlignJustify : Qt::AlignLeft);
    QTextCharFormat letra;
    letra.setFont(QFont(titulo ? QStringLiteral("Arial") : QStringLiteral("Tahoma"), titulo ? 10 : 9,
                        titulo ? QFont::Bold : QFont::Normal));
    letra.setForeground(Qt::black);
    for (int i = 0; i < parrafos.size(); ++i) {
        if (i == 0) {
            c.setBlockFormat(bloque);
            c.setCharFormat(letra);
        } else {
            c.insertBlock(bloque, letra);
        }
        c.insertText(parrafos[i], letra);
    }
}

QTextBrowser* Vista(QWidget* dueno, QBoxLayout* columna, const QString& nombre, int alto) {
    auto* panel = new QFrame(dueno);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (alto > 0) panel->setFixedHeight(alto);
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(2, 2, 2, 2);
    auto* vista = new QTextBrowser(panel);
    vista->setObjectName(nombre);
    vista->setAccessibleName(dueno->windowTitle());
    l->addWidget(vista);
    columna->addWidget(panel, alto > 0 ? 0 : 1);
    return vista;
}

QAction* Accion(QWidget* dueno, QBoxLayout* fila, const QString& nombre, const QString& caption, int icono) {
    auto* a = new QAction(dueno->style()->standardIcon(QStyle::StandardPixmap(icono)), caption, dueno);
    a->setObjectName(nombre);
    auto* barra = new QToolBar(dueno);
    barra->setObjectName(QStringLiteral("ActionToolBar_") + nombre);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barra->addAction(a);
    fila->addWidget(barra);
    return a;
}

}  // namespace envio_dialogos

namespace {
TMostrarAyudaEnvio g_ayuda;
}

void SetAyudaEnvio(TMostrarAyudaEnvio ayuda) { g_ayuda = std::move(ayuda); }
bool MostrarAyudaEnvio(const QString& fichero, int alto, int ancho) { return g_ayuda && g_ayuda(fichero, alto, ancho); }
