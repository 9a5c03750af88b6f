#include "framework/FocoCampo.h"

#include <Qt>

void campo::PintarFondo(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, const QColor& color) {
    // Thousands of fields take the same colour over the same inherited palette as they are made:
    // the palette made for one serves the next while the palette it came from is the same one (a
    // palette's cache key changes with every change of its contents). A few are kept, since the
    // kinds of field (their roles) and the read-only fields repainted at once come in turns.
    // Widgets live on the GUI thread only; the palettes are kept for the program's life, like the
    // fields' fonts.
    struct TPintada {
        qint64 Origen = 0;
        quint64 Roles = 0;
        QColor Color;
        QPalette Paleta;
    };
    constexpr int kPintadas = 4;
    static TPintada* const pintadas = new TPintada[kPintadas];
    static int siguiente = 0;
    const QPalette& actual = w->palette();
    const qint64 origen = actual.cacheKey();
    quint64 mascara = 0;
    for (auto rol : roles) mascara |= quint64(1) << rol;
    TPintada* hecha = nullptr;
    for (int i = 0; i < kPintadas && !hecha; ++i)
        if (pintadas[i].Roles == mascara && pintadas[i].Origen == origen && pintadas[i].Color == color) hecha = &pintadas[i];
    if (!hecha) {
        QPalette p = actual;
        for (auto g : {QPalette::Active, QPalette::Inactive})
            for (auto rol : roles) p.setColor(g, rol, color);
        for (auto rol : roles) p.setColor(QPalette::Disabled, rol, campo::Apagado(color));
        hecha = &pintadas[siguiente];
        siguiente = (siguiente + 1) % kPintadas;
        *hecha = {origen, mascara, color, p};
    }
    w->setPalette(hecha->Paleta);
    w->update();
}

int TFocoCampo::s_salidas = 0;

// The focus leaving for another window, a popup or the menu bar (Alt and a menu's letter) and
// coming back from it neither leaves nor enters the field: a command chosen there leaves the field
// itself, and a menu opened from a field whose value was refused opens without its message.
static bool cambioDeVentana(int reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

TFocoCampo::Paso TFocoCampo::Entrar(int reason) {
    if (FDentro) {
        if (FSilencioso && !EnSalida() && !cambioDeVentana(reason)) {
            FSilencioso = false;
            return Paso::SoloEvento;
        }
        return Paso::Nada;
    }
    FDentro = true;
    FSilencioso = EnSalida();
    return FSilencioso ? Paso::SoloColor : Paso::Completo;
}

TFocoCampo::Paso TFocoCampo::Salir(int reason) {
    if (!FDentro || cambioDeVentana(reason)) return Paso::Nada;
    FDentro = false;
    FSilencioso = false;
    // Only a focus change made while an exit rule runs is silent: a field that an exit rule gave
    // the focus back runs its exit rule again when the user leaves it, so a value typed anew after
    // a refusal is checked too.
    return EnSalida() ? Paso::SoloColor : Paso::Completo;
}

void TDatosCampo::SetCodPuntos(TCodPuntos* c) {
    FCodPuntos = c;
    // The member is the control itself, whose QObject part is a sibling of this one.
    if (c) c->AnyadirMiembro(dynamic_cast<QObject*>(this));
}

TColorFoco* TColorFoco::s_marcado = nullptr;

TColorFoco::~TColorFoco() {
    if (s_marcado == this) s_marcado = nullptr;
}

void TColorFoco::marcar(TPropiedadesControl& control, QWidget* vista) {
    if (FMarcado) return;
    // Whatever field had the colour until now has lost the keyboard, also to a field that shows none.
    if (s_marcado && s_marcado != this) s_marcado->desmarcar();
    if (!FColorActivo) return;
    FColorRecordado = control.Color();
    control.SetColor(FColorEdit);
    FMarcado = &control;
    FVista = vista;
    s_marcado = this;
    vista->repaint();
}

void TColorFoco::desmarcar() {
    if (s_marcado == this) s_marcado = nullptr;
    TPropiedadesControl* control = FMarcado;
    FMarcado = nullptr;
    if (!control || !FColorRecordado.isValid()) return;
    control->SetColor(FColorRecordado);
    if (FVista) FVista->repaint();
}

bool TColorFoco::Entrar(int reason, TPropiedadesControl& control, QWidget* vista, const std::function<void()>& evento) {
    // The colour goes with the keyboard, also back from another window.
    marcar(control, vista);
    const TFocoCampo::Paso paso = FFoco.Entrar(reason);
    if (paso == TFocoCampo::Paso::Nada) return false;
    if (paso != TFocoCampo::Paso::SoloColor) evento();
    return true;
}

bool TColorFoco::Salir(int reason, TPropiedadesControl&, QWidget*, const std::function<void()>& evento) {
    // Another window coming to the front leaves the colour where it is (the window may be closing
    // with its fields): the field that gets the keyboard there takes it over.
    if (!cambioDeVentana(reason)) desmarcar();
    const TFocoCampo::Paso paso = FFoco.Salir(reason);
    if (paso == TFocoCampo::Paso::Nada) return false;
    if (paso == TFocoCampo::Paso::Completo) {
        TFocoCampo::Salida salida;
        evento();
    }
    return true;
}
