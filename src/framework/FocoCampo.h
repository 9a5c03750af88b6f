#pragma once
// What every field control shares: the colours the form definitions use, the Tag and background
// colour of a control, the validation metadata of the edit, memo and choice fields, and the focus
// colouring with the bookkeeping that decides when a focus change enters or leaves a field.
//
// Switching windows (a message box, a popup, another program) neither leaves nor re-enters a field:
// the field stays the form's current one, as users of the old program knew it. A field's exit rule
// may show a box and move the focus back; focus changes that happen while an exit rule runs only
// swap colours and raise no further enter or exit events, and a field entered that way gets its
// enter event when the focus arrives there for real.
#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>

#include "framework/CodPuntos.h"

namespace campo {
inline QColor ColorCampo() { return QColor(254, 244, 205); }  // background at creation
inline QColor ColorFoco() { return QColor(216, 213, 249); }   // default ColorEdit
// The old toolkit's colour numbers: blue * 65536 + green * 256 + red.
inline QColor DesdeNumero(int n) { return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF); }
inline int ANumero(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
// The background a disabled field shows: its colour dimmed towards grey, so that a field out of use
// never reads as one to fill in, whatever colour its rules gave it; black text stays legible on it.
inline QColor Apagado(const QColor& c) {
    auto mezcla = [](int v) { return (v * 55 + 192 * 45) / 100; };
    return QColor(mezcla(c.red()), mezcla(c.green()), mezcla(c.blue()));
}
// Paints the widget's background roles in that colour while it is active or inactive, and dimmed
// (Apagado) while it is disabled.
void PintarFondo(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, const QColor& color);
}  // namespace campo

class TFocoCampo {
public:
    enum class Paso { Nada, Completo, SoloColor, SoloEvento };

    // Focus arrives: Completo = colours and the enter event; SoloColor = colours only (inside an
    // exit rule); SoloEvento = the event that a silent entry still owes; Nada = not an entry.
    Paso Entrar(int reason);
    // Focus goes: Completo = colours and the exit event; SoloColor = colours only.
    Paso Salir(int reason);
    bool Dentro() const { return FDentro; }

    // Marks an exit rule running for as long as the object lives.
    class Salida {
    public:
        Salida() { ++s_salidas; }
        ~Salida() { --s_salidas; }
        Salida(const Salida&) = delete;
        Salida& operator=(const Salida&) = delete;
    };
    static bool EnSalida() { return s_salidas > 0; }

private:
    bool FDentro = false;
    bool FSilencioso = false;
    static int s_salidas;
};

// Tag and background colour: properties that the forms set and read on their controls.
class TPropiedadesControl {
public:
    virtual ~TPropiedadesControl() = default;
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    QColor Color() const { return FColor; }
    void SetColor(const QColor& color) {
        FColor = color;
        PintarColor(color);
    }

protected:
    // Shows the colour as the control's background.
    virtual void PintarColor(const QColor& color) = 0;

private:
    int FTag = 0;
    QColor FColor;
};

// The validation metadata of the edit, memo and choice fields, read by the required-field checks.
class TDatosCampo {
public:
    virtual ~TDatosCampo() = default;
    // The field must not be empty.
    bool Obligado() const { return FObligado; }
    void SetObligado(bool v) { FObligado = v; }
    // The field's name in the messages of the required-field checks.
    QString NombreCampo() const { return FNombreCampo; }
    void SetNombreCampo(const QString& v) { FNombreCampo = v; }
    QString Apartado() const { return FApartado; }
    void SetApartado(const QString& v) { FApartado = v; }
    // When set, the field is required only while that control has text.
    QWidget* ObligadoSi() const { return FObligadoSi; }
    void SetObligadoSi(QWidget* w) { FObligadoSi = w; }
    TCodPuntos* CodPuntos() const { return FCodPuntos; }
    void SetCodPuntos(TCodPuntos* c);  // joins the group's member list
    int CodOrden() const { return FCodOrden; }
    void SetCodOrden(int v) { FCodOrden = v; }

private:
    bool FObligado = false;
    QString FNombreCampo;
    QString FApartado;
    QPointer<QWidget> FObligadoSi;
    QPointer<TCodPuntos> FCodPuntos;
    int FCodOrden = 0;
};

// Focus colouring of the four visible field controls: ColorEdit while the field has the keyboard
// and, when it loses it, the colour it had when it got it. One field only carries it in the whole
// program: the field of another window that gets the keyboard (a row editor's, a dialog's) takes it
// over from the field of the window behind, and a field whose window comes back shows it again.
class TColorFoco {
public:
    virtual ~TColorFoco();
    QColor ColorEdit() const { return FColorEdit; }
    void SetColorEdit(const QColor& c) { FColorEdit = c; }
    bool ColorActivo() const { return FColorActivo; }
    void SetColorActivo(bool v) { FColorActivo = v; }

protected:
    // Called by the control's focus handlers after the base class's own: they swap the background
    // of `control` (repainting `vista` at once) and call `evento` (the control's OnEnter or OnExit)
    // once per real entry or exit; an exit event runs as an exit rule. They answer false when the
    // focus change neither enters nor leaves the field.
    bool Entrar(int reason, TPropiedadesControl& control, QWidget* vista, const std::function<void()>& evento);
    bool Salir(int reason, TPropiedadesControl& control, QWidget* vista, const std::function<void()>& evento);

private:
    void marcar(TPropiedadesControl& control, QWidget* vista);
    void desmarcar();

    QColor FColorEdit = campo::ColorFoco();
    bool FColorActivo = true;
    QColor FColorRecordado;
    TFocoCampo FFoco;
    // While the field carries the focus colour: the control and the view it repaints.
    TPropiedadesControl* FMarcado = nullptr;
    QPointer<QWidget> FVista;
    static TColorFoco* s_marcado;
};
