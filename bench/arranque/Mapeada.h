#pragma once
// The end of both start-up programs: one line on standard output, then the process ends at once,
// the moment the main window is mapped (exposed) on the display.
#include <QEvent>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void AvisarMapeada() {
    std::puts("mapeada");
    std::fflush(stdout);
    std::_Exit(0);
}

inline void EsperarMapeada(QWindow* ventana) {
    struct Filtro : QObject {
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed()) AvisarMapeada();
            return false;
        }
    };
    if (ventana->isExposed()) AvisarMapeada();
    ventana->installEventFilter(new Filtro);
}
