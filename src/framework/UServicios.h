#pragma once
// What the forms, the error list and the applications panel reach of the main window, each through
// the small interface it needs, and what the main window reaches of the error list. The shell
// implements these; lower folders find the main window through FPrincipal() only.
#include <QList>
#include <QString>

class QWidget;
class TFSolicitud;

// The error list as the forms see it.
class IListaErrores {
public:
    virtual ~IListaErrores() = default;
    // A finding: application name, message, the control to focus (its objectName goes into the row)
    // and the table row to select, or -1.
    virtual void AnyadirError(const QString& solicitud, const QString& mensaje, QWidget* control, int fila) = 0;
    virtual void Limpiar() = 0;
    virtual bool GetFormVisible() const = 0;
    virtual void SetFormVisible(bool visible) = 0;
};

// What an application form needs of the window that holds it.
class IAnfitrionFormulario {
public:
    virtual ~IAnfitrionFormulario() = default;
    virtual IListaErrores* FErrores() = 0;
    // The "Editar" action: enabled while the active form shows an agency code.
    virtual void SetEditarEnabled(bool enabled) = 0;
    // Written by every application form's close handler: true when that form refused to close.
    virtual void SetCierreCancelado(bool cancelado) = 0;
    virtual bool CierreCancelado() const = 0;
    // Keeps the status bar below everything else after the dock panel changed.
    virtual void AjustarBarraEstado() = 0;
    // The error list as a form's own checks use it: cleared (its language Catalan), whether it has
    // rows, docked into the main window and shown, hidden. Quiet where no main window implements them.
    virtual void ErroresLimpiar() {}
    virtual bool ErroresConFilas() const { return false; }
    virtual void ErroresMostrar() {}
    virtual void ErroresOcultar() {}
};

// The open applications, as the error list and the applications panel find, show and open them.
class ISolicitudesAbiertas {
public:
    virtual ~ISolicitudesAbiertas() = default;
    // The open application forms, in the order of the MDI children.
    virtual QList<TFSolicitud*> Solicitudes() const = 0;
    // Puts a form into the main window as an MDI child and shows it.
    virtual void MostrarSolicitud(TFSolicitud* form) = 0;
    // Opens a closed application the way the applications panel does (header check, then the
    // application-form factory); nullptr when it cannot be opened (the user has been told why).
    virtual TFSolicitud* AbrirSolicitudPorNombre(const QString& nombre) = 0;
};

// The main window: both of the above, and the window itself, parent and centre of dialogs.
class IVentanaPrincipal : public IAnfitrionFormulario, public ISolicitudesAbiertas {
public:
    virtual QWidget* Ventana() = 0;
};

// The one main window of the run, and the only way to find it; nullptr until it exists (and in
// tests that install none). Callers keep the narrow interface they need.
IVentanaPrincipal* FPrincipal();
void SetFPrincipal(IVentanaPrincipal* ventana);
// The main window as a widget (dialogs' parent), or nullptr.
QWidget* VentanaPrincipal();
