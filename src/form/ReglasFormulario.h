#pragma once
// What the page rules of the application form reach of the form: its components by name, its
// state, its pages, its participants and the operations of its other rules. The rules classes hold
// one of these; the application form answers through a small adapter, so that it stays the owner
// of the state and the mediator between the rules.
#include "common/FicheroDatos.h"

#include <QList>
#include <QString>
#include <functional>

class QObject;
class QWidget;
class TDespachadorSalida;
class TStringAlignGrid;
namespace UXMLDadesEmpreses {
class TXMLEmpresesType;
}

class IFormularioReglas {
public:
    virtual ~IFormularioReglas() = default;

    // ---- Components ----
    // The form itself: owner of pickers and dialogs, and what a guarded pointer watches.
    virtual QWidget* Formulario() = 0;
    // The form's component of that name (its registry), or nullptr.
    virtual QObject* Componente(const QString& nombre) const = 0;
    // Every component of the form, in registration order.
    virtual QList<QObject*> Componentes() const = 0;
    // A component of the participant frame, or nullptr.
    virtual QObject* ComponenteFrame(const QString& nombre) const = 0;
    // Brings the control's page (and the pages holding it) to the front and focuses the control.
    virtual void MostrarControl(QWidget* control) = 0;
    // The form's one exit-rule dispatcher.
    virtual TDespachadorSalida& Despachador() = 0;
    // The open application data document.
    virtual TXMLSolicitudType Raiz() const = 0;

    // ---- State ----
    virtual bool Cargando() const = 0;
    virtual bool CargandoParticipante() const = 0;
    virtual bool ParticipanteModificado() const = 0;
    virtual void SetParticipanteModificado(bool modificado) = 0;
    virtual void SetPreguntarCambiosParticipante(bool preguntar) = 0;
    // The applicant's tax number as it was when its field was entered.
    virtual QString NifAnterior() const = 0;
    virtual void SetNifAnterior(const QString& nif) = 0;

    // ---- Pages that a rule shows or hides (by component name) ----
    virtual bool PaginaVisible(const QString& pagina) const = 0;
    virtual void SetPaginaVisible(const QString& pagina, bool visible) = 0;

    // ---- Participant list ----
    // Rows of the participant list, the title row included (2: only "<nova empresa>").
    virtual int FilasParticipantes() const = 0;
    // The selected row is "<nova empresa>".
    virtual bool NuevaEmpresaSeleccionada() const = 0;
    // The status cell of the selected participant row.
    virtual QString EstadoParticipanteSeleccionado() const = 0;
    virtual void SetEstadoParticipanteSeleccionado(const QString& estado) = 0;
    // Selects each participant in turn (the list's row and its click handler), runs `paso` on it and
    // selects the row that was selected before again.
    virtual void RecorrerParticipantes(const std::function<void(int fila)>& paso) = 0;
    // The participant command "Desa empresa".
    virtual void GuardarParticipante() = 0;

    // ---- Operations of the form's other rules ----
    virtual void LimpiarGrid(TStringAlignGrid* grid) = 0;
    virtual void TotalesCategorias() = 0;
    virtual void TotalesAnyos() = 0;
    virtual void CargarDatosEmpresa(const UXMLDadesEmpreses::TXMLEmpresesType& datos) = 0;
    virtual double SumaParticipacion() = 0;
    virtual void BorrarDespesasRD() = 0;
    virtual void BorrarDespesasRDParticipante() = 0;
    virtual void TotalesParticipante() = 0;
    virtual void ResumenActividades() = 0;
    virtual void TotalesSolicitante() = 0;
};
