#pragma once
// The participants of an application: the participant list `empresaspp` above the participant
// frame on the page "Pressupost Participants", the switching between participants with its change
// check, the writing and reading of a participant's annex, and the four participant commands.
//
// The state it works on (Anexos, AnexoActual, FilaParticipante, CargandoParticipante,
// ParticipanteModificado ...) is the form's, kept by the rules' context; the form's steps (totals,
// saves) are reached through that context too, and the form itself only as a framework form
// (its name, actions, registry and required-field check). The loading flags are
// raised by scope guards, so that a damaged annex that throws half-way never leaves them raised
// (a raised CargandoParticipante would silently stop every later change from being seen).
//
// Cascades that must change every participant (activities, entities, project dates) go through
// RecorrerParticipantes, the one helper that selects, acts, stores and shows the earlier one again.
#include "common/FicheroDatos.h"
#include "form/ReglasFormulario.h"
#include "framework/CheckBoxEx.h"
#include "framework/PBEditEx.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/ReglasComunes.h"
#include "subforms/UFrame_empresas.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QToolBar;
class TFSolicitud;
class TStringAlignGrid;

class TParticipantes : public QObject, public IPropietarioFrameEmpresas {
    Q_OBJECT
public:
    TParticipantes(TFSolicitud& form, IContextoFormulario& contexto);
    ~TParticipantes() override;

    // Gives the form's participant list its layout, drawing and commands, and builds the frame
    // on the lower scroll box of the participants page (`abajo`).
    void Construir(QWidget* abajo);

    TFrame_empresas* Frame() const { return FFrame; }
    TStringAlignGrid* empresaspp() const { return FLista; }
    QAction* Nova() const { return FNova; }
    QAction* Eliminar() const { return FEliminar; }
    QAction* Validar() const { return FValidar; }
    QAction* Guardar() const { return FGuardar; }

    // ---- The list and the switching ----
    // Row n of the list is the n-th participant annex in document order and its annex carries the
    // id n: a file whose ids say otherwise (written elsewhere) is renumbered so on open, which
    // leaves the application changed. True when an id changed.
    bool NumerarParticipantes();
    void CargarListaParticipantes();
    void empresasppClick();
    void ComprobarCambiosParticipante();
    void GuardarParticipante(const TXMLAnexoType& anexo);
    void CargarParticipante(const TXMLAnexoType& anexo);
    void LimpiarParticipante();
    void CambioParticipante();
    // Status check on open: a participant missing an answer of the declarations that every
    // participant must give opens as not validated, also in the open document.
    void ComprobarEstadoParticipantes();
    // Whether the selected row's status is "validada".
    bool ParticipanteSeleccionadoValidado() const;
    // The annex digest: SHA-256 of its fields' XML followed by its tables' XML.
    static QString DigestoAnexo(const TXMLAnexoType& anexo);
    // The annex of that participant number, or a null one.
    TXMLAnexoType AnexoDe(int numero) const;

    // ---- Commands ----
    void NovaExecute();
    void EliminarExecute();
    void ValidarExecute();
    // With a sender: the command itself; without one: the validate command and the unchanged check.
    void GuardarExecute(bool conEmisor = true);

    // For each participant in list order: select it (unless it is already shown), act on the
    // frame, store the frame into its annex; then show again the participant shown before. The
    // switches write the changes into the annexes without asking.
    void RecorrerParticipantes(const std::function<void()>& accion);

    // ---- IPropietarioFrameEmpresas ----
    void LimpiarGrid(TStringAlignGrid* grid) override;
    bool CargandoParticipante() const override;
    void TotalesParticipante() override;
    void ResumenActividades() override;

private:
    void UnaBarraDeDesplazamiento();  // the frame scrolls with its page, not inside it
    int FilaNueva() const;            // the "<nova empresa>" row
    bool EnFilaNueva() const;
    // The form's project name and dates, and its agency code, into the frame.
    void CopiarDatosProyecto(bool soloSiDifieren);
    bool CodigoMostrado() const;  // the frame's code labels show an agency code
    void PintarCelda(QPainter& p, int col, int fila, const QRect& r, bool seleccionada);
    void FocoAPaginas();
    // The frame written into a scratch copy beside the annex's data, the code labels as the annex
    // holds them.
    TXMLDatos_anexoType FrameEscrito(const TXMLAnexoType& anexo) const;
    static QString DigestoDatos(const TXMLDatos_anexoType& d);
    // Notes the frame as the participant was just shown, for the change check.
    void RecordarMostrado(const TXMLAnexoType& anexo);
    // After a command: the focus back inside the list and the frame, where the commands' shortcuts
    // work; `antes` had it when the command began, with its caret at `cursor` (a text field).
    void DevolverFoco(QWidget* antes, int cursor);
    // The participant's staff data and roles: what the validate command asks of perp, dpc2 and
    // rolActivitatp.
    void ReglasPersonalParticipante();

    TFSolicitud& F;
    IContextoFormulario& C;
    TEstadoFormulario& E;
    TFrame_empresas* FFrame = nullptr;
    TStringAlignGrid* FLista = nullptr;
    QAction* FNova = nullptr;
    QAction* FEliminar = nullptr;
    QAction* FValidar = nullptr;
    QAction* FGuardar = nullptr;
    // The list and the frame: where the focus must be for the commands' shortcuts.
    QPointer<QWidget> FZonaComandos;
    // The participant last shown and the digest of the frame as it was shown, when that differs
    // from its annex (empty: the annex itself).
    QDomElement FMostrado;
    QString FDigestoMostrado;

    // The controls of the form and of the frame it reads and writes, resolved once the frame is built.
    static constexpr auto Fr = TAmbitoTabla::Frame;
    TAsasFormulario FAsas;
    TAsaTabla Fempresaspp{FAsas, datos::empresaspp};
    TAsa<TPBEditEx> FcodTAVEK_S_1{FAsas, "codTAVEK_S_1"};
    using P = TCampoParticipante;
    TAsa<TPBEditEx> Ffitxempnum{FAsas, datos::Nombre(P::fitxempnum), Fr}, Fvalidada{FAsas, datos::Nombre(P::validada), Fr},
        Ffitxemnif{FAsas, datos::Nombre(P::fitxemnif), Fr};
    // The project's name and dates, copied into the frame: frame field and form field.
    TAsa<TPBEditEx> Ffitxempproj{FAsas, "fitxempproj", Fr}, Ffitxempdginiral{FAsas, "fitxempdginiral", Fr},
        Ffitxempdgfinral{FAsas, "fitxempdgfinral", Fr};
    TAsa<QWidget> Fsolproject{FAsas, "solproject"}, Fdginiral{FAsas, "dginiral"}, Fdgfinral{FAsas, "dgfinral"};
    // The frame's code fields, which show the application's code.
    TFamiliaAsas<TPBEditEx> FCodigos{
        FAsas, {datos::Nombre(P::codTAVEK_S_5), datos::Nombre(P::codTAVEK_S_10), datos::Nombre(P::codTAVEK_S_18)}, Fr};
    TAsa<TCheckBoxEx> Ffsol2{FAsas, datos::Nombre(P::fsol2), Fr}, Ffsol4{FAsas, datos::Nombre(P::fsol4), Fr},
        Ffsol41{FAsas, datos::Nombre(P::fsol41), Fr};
    // The declarations a load unticks before the annex sets them.
    TFamiliaAsas<TCheckBoxEx> FDeclaraciones{FAsas, comunes::Familia(QStringLiteral("fsol"), 14, 17), Fr};
    TFamiliaAsas<TCheckBoxEx> Ffmesura{FAsas, comunes::Familia(QStringLiteral("fmesura"), 1, 10), Fr},
        Ffrespsol{FAsas, comunes::Familia(QStringLiteral("frespsol"), 1, 13), Fr};
    TAsaTabla FGridCapital_par{FAsas, datos::GridCapital_par}, Fmem2_7{FAsas, datos::mem2_7p}, Fperp{FAsas, datos::perp},
        Fdpc2{FAsas, datos::dpc2}, FrolActivitatp{FAsas, datos::rolActivitatp};
};
