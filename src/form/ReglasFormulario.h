#pragma once
// The rules of the application form and what they reach of it.
//
// A rules class implements IReglas (ReglasMomentos.h) and the form runs every rules class of its
// TListaReglas at each moment, in the list's order.
//
// What a rule reads and writes of the form goes through one IContextoReglas: its components and
// their field wrappers by name (in the form or in the participant frame), the state the rules share
// (loading flags, the participant-changed flag, the previous tax number), the participant walk, the
// totals and the editors of the tables. The form answers through its one context object, so that
// it stays the owner of the state and the mediator between the rules; tests answer with fakes.
// A rule holds the controls it uses as handles (AsasControl.h), resolved through the context when
// it installs, so that a name the form does not have fails the install.
#include "common/FicheroDatos.h"
#include "framework/UDefinicionTabla.h"
#include "subforms/AsasControl.h"
#include "subforms/ReglasMomentos.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QString>
#include <functional>

class IPropietarioEditor;
class QLabel;
class QObject;
class QToolBar;
class QWidget;
class TCampo;
class TDespachadorSalida;
class TStringAlignGrid;
namespace UXMLDadesEmpreses {
class TXMLEmpresesType;
}

class IContextoReglas {
public:
    virtual ~IContextoReglas() = default;

    // ---- Components ----
    // The form itself: owner of pickers, editors and dialogs, and what a guarded pointer watches.
    virtual QWidget* Formulario() = 0;
    // A component by name in the form or in the participant frame, or nullptr.
    virtual QObject* Componente(const QString& nombre, TAmbitoTabla ambito = TAmbitoTabla::Formulario) const = 0;
    template <class T>
    T* Control(const QString& nombre, TAmbitoTabla ambito = TAmbitoTabla::Formulario) const {
        return qobject_cast<T*>(Componente(nombre, ambito));
    }
    // Every component of the form (the actions the rules made included), in registration order.
    virtual QList<QObject*> Componentes() const = 0;
    // The field wrapper the registry keeps for a component of the form or of its frames; nullptr
    // for one it does not keep (the rules then make their own through the kind registry).
    virtual TCampo* CampoDe(QObject* componente) const = 0;
    // The tool bar above a grid, or nullptr when the grid has none.
    virtual QToolBar* BarraTabla(const QString& grid, TAmbitoTabla ambito) const = 0;
    // Makes an action the rules created a component of the form, found by name.
    virtual void RegistrarAccion(QObject* accion) = 0;
    // Brings the control's page (and the pages holding it) to the front and focuses the control.
    virtual void MostrarControl(QWidget* control) = 0;
    // The form's one exit-rule dispatcher.
    virtual TDespachadorSalida& Despachador() = 0;
    // The open application data document.
    virtual TXMLSolicitudType Raiz() const = 0;

    // ---- State ----
    // An application is being opened; a participant is being loaded into the frame.
    virtual bool Cargando() const = 0;
    virtual bool CargandoParticipante() const = 0;
    // An unlock is running the answers' rules again: they apply what the answers hold, asking nothing.
    virtual bool Desbloqueando() const = 0;
    virtual bool ParticipanteModificado() const = 0;
    virtual void SetParticipanteModificado(bool modificado) = 0;
    // Whether a participant switch asks before it stores the frame.
    virtual bool PreguntarCambiosParticipante() const = 0;
    virtual void SetPreguntarCambiosParticipante(bool preguntar) = 0;
    // The applicant's tax number as it was when its field was entered.
    virtual QString NifAnterior() const = 0;
    virtual void SetNifAnterior(const QString& nif) = 0;

    // ---- Pages that a rule shows or hides (by component name) ----
    virtual bool PaginaVisible(const QString& pagina) const = 0;
    virtual void SetPaginaVisible(const QString& pagina, bool visible) = 0;

    // ---- Participants ----
    // Rows of the participant list, the title row included (2: only "<nova empresa>").
    virtual int FilasParticipantes() const = 0;
    // The selected row is "<nova empresa>".
    virtual bool NuevaEmpresaSeleccionada() const = 0;
    // The status cell of the selected participant row.
    virtual QString EstadoParticipanteSeleccionado() const = 0;
    virtual void SetEstadoParticipanteSeleccionado(const QString& estado) = 0;
    // The participant walk: shows each participant of the list in turn in the frame and runs paso,
    // then shows again the participant shown before. Does nothing without participants.
    virtual void RecorrerParticipantes(const std::function<void()>& paso) = 0;
    // Stores the frame into the shown participant's annex (the command "Desa empresa").
    virtual void GuardarParticipante() = 0;
    // Saves the application file (once a walk has changed the annexes).
    virtual void GuardarSolicitud() = 0;

    // ---- Totals ----
    virtual void TotalesSolicitante() = 0;
    virtual void TotalesParticipante() = 0;
    virtual void ResumenActividades() = 0;
    // The financing tables by category and by year, alone and together.
    virtual void TotalesCategorias() = 0;
    virtual void TotalesAnyos() = 0;
    virtual void TotalesFinanciacion() = 0;
    // True when the form holds its totals for now: the financing tables asked for are noted and
    // rebuilt by the form once the step that holds them ends.
    virtual bool RetenerFinanciacion() = 0;
    // Holds back (true) or lets run again (false) the activity summaries, which each participant's
    // load asks for; a walk that changes every participant wants them once, at its end.
    virtual void SuspenderResumen(bool suspender) = 0;

    // ---- Editors and dialogs of the tables ----
    // Runs the row editor a table's definition names modally on the grid: modo 0 adds rows, 1 edits
    // the selected row. An empty caption keeps the editor's own.
    virtual void AbrirEditorTabla(const TEditorTabla& editor, TStringAlignGrid* grid, int modo, const QString& caption) = 0;
    // The owner a row editor on that grid works on (the form, or the participant for a frame table).
    virtual IPropietarioEditor* PropietarioEditor(TStringAlignGrid* grid) = 0;
    // Runs the declaration dialog a table's definition names (TFmem2_5, TFmem2_6, TFmem2_7,
    // TFCapital) on the grid: a new row (nueva) or the selected one; true when it closed by
    // accepting an edit.
    virtual bool AbrirDialogoDeclaracion(const TEditorTabla&, TStringAlignGrid*, bool) = 0;

    // ---- What the other rules do for a rule ----
    // Empties the data rows and leaves the one empty row; the declaration tables' totals follow.
    virtual void LimpiarGrid(TStringAlignGrid* grid) = 0;
    // The company data the agency's service gave for the applicant's tax number, into the fields.
    virtual void CargarDatosEmpresa(const UXMLDadesEmpreses::TXMLEmpresesType& datos) = 0;
    // The participation percentages of the shareholder table, summed.
    virtual double SumaParticipacion() = 0;
    // Deletes the R and D expense rows of the applicant, and of the participant shown in the frame.
    virtual void BorrarDespesasRD() = 0;
    virtual void BorrarDespesasRDParticipante() = 0;
};

// The state the form, its participants and its rules share.
struct TEstadoFormulario {
    bool Cargando = false;              // an application is being opened
    bool CargandoParticipante = false;  // a participant is being loaded into the frame
    bool Desbloqueando = false;         // the unlock runs the answers' rules again
    bool PreguntarCambiosParticipante = false;
    bool ParticipanteModificado = false;
    bool NuevaEmpresaSeleccionada = false;
    // The unchanged check is writing the shown participant into the document: that store leaves
    // the file alone.
    bool Comparando = false;
    TXMLAnexosType Anexos;
    TXMLAnexoType AnexoActual;  // null for a new company
    int FilaParticipante = 0;
    QString NifAnterior;  // the applicant's tax number as it was when its field was entered
    // One entry per data row of "act": whether a cost row names that activity.
    QList<bool> ActividadConGasto;
};

// What the form's own steps among the rules reach beyond IContextoReglas: the whole-application
// check walks the scroll boxes and looks in the attachment folder, the participants keep the shared
// state, join the frame's rules and run the moments after a participant's load, and the budget
// page lays its category tables out under the builder's captions.
class IContextoFormulario : public IContextoReglas {
public:
    // Runs a moment on every rules class, in order.
    virtual void Ejecutar(void (IReglas::*momento)()) = 0;
    // The participant frame's rules, run before the form's.
    virtual void AnyadirReglasFrame(IReglas& reglas) = 0;
    // The state the form, its participants and the rules share.
    virtual TEstadoFormulario& Compartido() = 0;
    virtual const TEstadoFormulario& Compartido() const = 0;
    // The form's scroll boxes by name and in page order, and its attachment folder.
    virtual QWidget* Caja(const QString& nombre) const = 0;
    virtual const QStringList& Cajas() const = 0;
    virtual QString CarpetaAdjuntos() const = 0;
    // The caption label the builder gave a control, or nullptr.
    virtual QLabel* CaptionDe(const QWidget* control) const = 0;
};

// The handles of a rules class that reaches the form through its context: resolved in the form and
// its frame when the class installs, the misses thrown by its check of the controls it names.
class TAsasFormulario : public TAsas {
public:
    void Resolver(const IContextoReglas& c) {
        FNoEncontrados = TAsas::Resolver([&c](const QString& n, TAmbitoTabla a) { return c.Componente(n, a); },
                                         [&c](QObject* o) { return c.CampoDe(o); });
    }
    const QStringList& NoEncontrados() const { return FNoEncontrados; }
    void Exigir(const char* clase) const {
        if (!FNoEncontrados.isEmpty()) FallarInstalacion(clase, FNoEncontrados);
    }

private:
    QStringList FNoEncontrados;
};
