#include "framework/CheckBoxEx.h"

#include <QFocusEvent>

TCheckBoxEx::TCheckBoxEx(QWidget* parent) : TCheckBoxEx(QString(), parent) {}

TCheckBoxEx::TCheckBoxEx(const QString& texto, QWidget* parent) : QCheckBox(texto, parent) {
    // The box's whole area shows its colour, like the other fields' backgrounds.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    SetColor(campo::ColorCampo());
    connect(this, &QCheckBox::toggled, this, [this](bool) { emit OnClick(); });
}

void TCheckBoxEx::SetGrupo(TGrupoEx* g) {
    FGrupo = g;
    if (g) g->AnyadirMiembro(this);
}

void TCheckBoxEx::PintarColor(const QColor& color) { campo::PintarFondo(this, {QPalette::Window}, color); }

void TCheckBoxEx::focusInEvent(QFocusEvent* e) {
    QCheckBox::focusInEvent(e);
    Entrar(e->reason(), *this, this, [this] { emit OnEnter(); });
}

void TCheckBoxEx::focusOutEvent(QFocusEvent* e) {
    QCheckBox::focusOutEvent(e);
    Salir(e->reason(), *this, this, [this] { emit OnExit(); });
}
