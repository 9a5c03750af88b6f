// The start-up figure's reference: a bare Qt main window with the program's menus, tool bars,
// MDI area and status bar (the same texts, no icons), shown maximised; it ends as soon as the window
// is mapped. It links Qt Widgets only.
#include "Mapeada.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Sol·licitud al programa d'ajuts ZERIVA 2018"));
    w.setCentralWidget(new QMdiArea(&w));
    // clang-format off
    const char* const menus[][8] = {
        {"&Fitxer", "&Nova", "&Panell de control", "&Desa", "&Surt"},
        {"&Modificació", "&Retallar", "C&opiar", "&Enganxar"},
        {"&Sol·licitud", "&Generar esborrany", "&Validar document", "&Obtenir Codi OXALU", "&Editar", "&Imprimir Sol·licitud", "I&mprimir Errors"},
        {"&Ajuda", "Ajuda per complimentar la sol·licitud", "&Funcionamet de l'aplicació", "&Web de OXALU", "Configuració", "&Quant a l'aplicació ..."},
        {"F&inestra", "&Trencada", "&Mosaic horitzontal", "M&osaic vertical"},
    };
    // clang-format on
    for (const auto& m : menus) {
        QMenu* menu = w.menuBar()->addMenu(QString::fromUtf8(m[0]));
        auto* barra = new QToolBar(QString::fromUtf8(m[0]), &w);
        for (int i = 1; i < 8 && m[i]; ++i) {
            QAction* a = menu->addAction(QString::fromUtf8(m[i]));
            barra->addAction(a);
        }
        w.addToolBar(barra);
    }
    for (const char* t : {"ZERIVA 2018", "Versió: 1.0", ""}) w.statusBar()->addWidget(new QLabel(QString::fromUtf8(t)));
    if (QScreen* pantalla = w.screen()) w.setGeometry(pantalla->availableGeometry());
    w.showMaximized();
    w.activateWindow();
    EsperarMapeada(w.windowHandle());
    return app.exec();
}
