#pragma once
// TBloqueo: the agency code on the form and the participant frame, the lock of a presented
// application and the re-edit that takes the code away and unlocks the form again.
//
// The lock is total: every field, table, tool bar and command of the form and of its frame stops
// acting (shortcuts included), so nothing can change an application the agency already has. The
// unlock gives back each control the state its rules would give it, re-running the click rules of
// the answers that open other controls.
#include <QList>
#include <QPointer>
#include <QString>

class QAction;
class QObject;
class TConstructorControles;
class TFSolicitud;
class TFrame_empresas;

// What the lock reaches of its form, which implements it: the form itself (its components, data
// document and state, tool bars and commands, the reopening), the builder of its controls, the
// participant frame, the legal-personality groups whose rules the unlock runs again, and the unlock.
class IFormularioBloqueo {
public:
    virtual ~IFormularioBloqueo() = default;
    virtual TFSolicitud& FormularioBase() = 0;
    virtual const TConstructorControles& Controles() const = 0;
    // The participant frame, or nullptr before the participants are built.
    virtual TFrame_empresas* FrameParticipante() const = 0;
    virtual void DeshabilitarGruposPJ() = 0;
    virtual void HabilitarGruposPJ() = 0;
    virtual void DeshabilitarGruposPJParticipante() = 0;
    virtual void HabilitarGruposPJParticipante() = 0;
    virtual void DesbloquearFormulario() = 0;
};

class TBloqueo {
public:
    explicit TBloqueo(IFormularioBloqueo& form) : F(form), FBase(form.FormularioBase()) {}

    // The frame's code labels follow the form's: filled with the same text, or emptied.
    void MostrarCodigoFrame(const QString& texto);
    // Makes the form and its frame read-only; their commands are disabled until the unlock.
    void Bloquear();
    // Makes the form editable again. A control that fails is reported, the others still unlock.
    void Desbloquear();
    // The re-edit: code and status out of the data file (form and annexes), file rewritten with a
    // new digest, application reopened and form unlocked.
    void Reeditar();

private:
    void ReaplicarReglasClick();

    IFormularioBloqueo& F;
    TFSolicitud& FBase;
    QList<QPointer<QAction>> FAccionesBloqueadas;  // the commands the lock disabled
};
