#pragma once
// TFZEMVO: the application form, an MDI child of the main window that shows one application data
// file on eleven pages. It is built from its control tables (ControlesFormulario.h), owns its rules
// and the context they share (ReglasZEMVO.h: the ordered list, the shared state), and mediates
// between them: opening, saving, the unchanged check and closing run here in order, each rules
// class joins at its moments, and every step that belongs to a later part of the form is a virtual
// operation with a quiet default below ("Steps of other parts"), so that part fills it in without
// touching the orchestration. Rules live in their own files and reach the form only through the
// context.
#include "common/FicheroDatos.h"
#include "form/Bloqueo.h"
#include "form/MemoriaAdjunta.h"
#include "framework/UBarraEspera.h"
#include "framework/UFSolicitud.h"
#include "framework/PBEditEx.h"
#include "framework/UTablaControles.h"
#include "platform/TStringAlignGrid.h"
#include "printout/UServiciosImpresion.h"
#include "submission/UServiciosEnvio.h"
#include "subforms/AsasControl.h"

#include <QAbstractButton>
#include <QLabel>

#include <QHash>
#include <QList>
#include <functional>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

class QSplitter;
class TFrame_empresas;
class TPaginas;
class TParticipantes;
namespace UXMLDadesEmpreses {
class TXMLEmpresesType;
}
class TDespachadorSalida;
class TContextoZEMVO;
struct TEstadoFormulario;

class TFZEMVO : public TFSolicitud,
                public IFormularioEnvio,
                public IFormularioImpresion,
                public IFormularioBloqueo,
                public IFormularioMemoria {
    Q_OBJECT
public:
    explicit TFZEMVO(QWidget* parent = nullptr);
    ~TFZEMVO() override;

    // ---- What the main window and the error list call ----
    bool AbrirSolicitud(const QString& nombre) override;
    // Writes the form into the data file (atomically, enciphered) and cleans the attachment folder.
    void GuardarSolicitud() override;
    // Moves the focus to the page control: true when it got there (the field's exit checks let go).
    bool PuedeDejarCampo() override;
    // The unchanged check also compares the annexes, the shown participant written in first.
    void CompletarComparacion(const TXMLDatosType& datos) override;
    // Makes current every page on the way to the control (hidden tabs too), then shows it.
    void MostrarControl(QWidget* control) override;
    QWidget* ControlPaginas() const override;
    QString CodigoAgencia() const override;
    // The whole-application check into the error list (Validacion.cpp).
    void ValidarSolicitud() override;
    // The re-edit: the agency code out of the data file, the application reopened and unlocked.
    void BteditarClick() override;

    // ---- What the submission uses of the form (Bloqueo.cpp) ----
    QWidget* Formulario() override { return this; }
    QString NombreSolicitud() const override { return FNombre; }
    QString Estado() const override { return FEstado; }
    void AsignarEstado(const QString& estado) override { FEstado = estado; }
    void AsignarCabeceraEnvio(const QString& codigo, const QString& estado, const QString& hash) override;
    void AsignarPaquetesSinRespuesta(const QStringList& codigos) override;
    TConjuntoPaginas GenerarPlantillas(bool borrador, const QString& codigo) override;
    TConjuntoPaginas GenerarPlantillasSinCodigo(bool borrador, const QString& codigo) override;
    void GenerarPDFSinCodigo() override;
    void IniciarEspera() override;
    // The submission document's readers and the package (EnvioFormulario.cpp).
    TLecturasEnvio LecturasEnvio() override;
    QByteArray PaqueteEnvio(const QString& codigo, const QList<QPair<QString, QByteArray>>& anexos) override;

    // ---- The printout (ImpresionPDF.cpp) ----
    void GenerarPDF(bool borrador, TConjuntoPaginas paginas) override;
    QString TextoControl(const QString& nombre) const override;
    QString CodigoCabecera() const override;
    TConjuntoPaginas ConjuntoPaginas(bool sinCodigo, bool borrador, const QString& codigo) override;
    void PermitirCancelarEspera(std::function<void()> alCancelar) override;

    // ---- Form services ----
    // Disables the main window and shows the wait window with the text.
    void IniciarEspera(const QString& texto) override;
    // Hides and frees the wait window; the main window is enabled again.
    void FinalizarEspera() override;
    // Empties the data rows and leaves the one empty row; the declaration tables' totals follow.
    void LimpiarGrid(TStringAlignGrid* grid);
    // Names of the plain files of the attachment folder.
    QStringList ObtenerFicherosDeDirectorio() const;
    // Files of the attachment folder other than the report `ruta` names in the open document.
    QStringList ComprobarIntegridadDirectorio() const;
    // The same against the current text of `ruta`.
    QStringList ComprobarIntegridadDirectorioGuardar() const;
    // Reports in the error list a report that `ruta` names but the attachment folder lacks.
    void ComprobarAdjunto();
    // The attachment folder, or empty when the application's name gives none.
    QString CarpetaAdjuntos() const override;

    // ---- What the lock and the report's commands reach (Bloqueo.cpp, MemoriaAdjunta.cpp) ----
    TFSolicitud& FormularioBase() override { return *this; }
    IFormularioImpresion& FormularioImpresion() override { return *this; }
    TFrame_empresas* FrameParticipante() const override;

    // ---- Handlers ----
    void FormCreate();
    void FormShow();
    void dfsSplitter1Moved();

    // ---- Components ----
    // Components by name: the form's own, then those of embedded frames.
    QObject* Componente(const QString& nombre) const;
    template <class T>
    T* Control(const QString& nombre) const {
        return qobject_cast<T*>(Componente(nombre));
    }
    TStringAlignGrid* Grid(const QString& nombre) const;
    TPBEditEx* Edit(const QString& nombre) const;
    // The builder that made the form's controls (captions, tool bars of the grids, rows).
    const TConstructorControles& Controles() const override { return *FControles; }
    // A page control of the form: AdvPageControl1, AdvPageControl2 (budget), AdvPageControl3 (project).
    TPaginas* Paginas(const QString& nombre) const;
    // The scroll box of that name (sc1, ScrollBox8, sc13 ...), or nullptr; and their names in the
    // order of the pages.
    QWidget* Caja(const QString& nombre) const;
    // The scroll box of that name for the form's own steps: a missing one throws std::logic_error.
    QWidget& CajaExigida(const QString& nombre) const;
    const QStringList& Cajas() const { return FOrdenCajas; }
    // The form's rules in their order and the context they reach the form through, and the form's
    // one exit-rule dispatcher that every exit rule runs from.
    TContextoZEMVO& Reglas() const { return *FReglas; }
    TDespachadorSalida& DespachadorSalida() const;
    TPaginas* AdvPageControl1 = nullptr;
    QSplitter* dfsSplitter1 = nullptr;
    QWidget* panelarriba = nullptr;
    QWidget* panelabajo = nullptr;

    // The participant list, the participant frame and their commands.
    TParticipantes* Participantes() const { return FParticipantes; }
    // The cascades' walk over the participants: each one selected, `paso` run on the frame and the
    // frame stored into its annex; then the participant shown before is shown again.
    void RecorrerParticipantes(const std::function<void()>& paso);

    // The wait window while one is shown.
    QPointer<TFBarraEspera> VentanaEspera() const { return FVentanaEspera; }

    // ---- Steps of other parts: quiet defaults, filled in by the parts that own them ----
    // The participant command "Guardar": stores the frame into its annex and saves the file
    // (UParticipantes.cpp).
    virtual void GuardarExecute();
    // Totals and summaries.
    virtual void TotalesSolicitante();
    virtual void TotalesCategorias();
    virtual void TotalesAnyos();
    virtual void ResumenActividades();
    // Row heights of a table from its wrapped text.
    virtual void AjustarFilas(TStringAlignGrid* grid);
    // Agency code and lock.
    void BorrarCodigo() override;
    void MostrarCodigo(const QString& codigo) override;
    void MostrarCodigoConBarras(const QString& codigo) override;
    void BloquearFormulario() override;
    void DesbloquearFormulario() override;
    // Legal-form groups of the applicant and of the participant frame.
    void DeshabilitarGruposPJ() override;
    void HabilitarGruposPJ() override;
    void DeshabilitarGruposPJParticipante() override;
    void HabilitarGruposPJParticipante() override;
    // Annexes that belong to embedded frames of the frame base class (none on this form).
    virtual void CargarFramesAnexos() {}
    // Deletes the R and D expense rows of the applicant, and of the participant shown in the frame.
    virtual void BorrarDespesasRD();
    virtual void BorrarDespesasRDParticipante();
    // The totals of the participant shown in the frame.
    virtual void TotalesParticipante();
    // True while the totals are held: the financing tables asked for are then noted and rebuilt
    // once, when the holding step ends.
    bool RetenerFinanciacion() { return Retenido(kCategorias) && Retenido(kAnyos); }

protected:
    void DespuesDeCerrar() override;  // the attachment folder's clean-up after the close flow
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // While an application loads, the totals and summaries its field rules ask for are only noted
    // and computed once when the step of the load ends (SoltarTotales), under the same guards as
    // that step: each is a function of the fields, so the end state is the same.
    enum TTotalRetenido : unsigned { kSolicitante = 1, kResumen = 2, kCategorias = 4, kAnyos = 8 };
    class TRetenerTotales;
    bool Retenido(TTotalRetenido total);
    // Runs paso with the totals held, as one step of a load is.
    void ConTotalesRetenidos(const std::function<void()>& paso);
    int FRetenidos = 0;
    unsigned FPendientes = 0;
    unsigned FSoltando = 0;  // the total being computed at the end of a step; 0 outside

    void ConstruirPaginas();
    void ConstruirControles();
    void AjustarTablasDeclaracion();
    void ReglasRueda();
    QList<QObject*> Frames() const;  // embedded frames registered on the form

    std::unique_ptr<TConstructorControles> FControles;
    TParticipantes* FParticipantes = nullptr;
    std::unique_ptr<TContextoZEMVO> FReglas;
    std::unique_ptr<TBloqueo> FBloqueo;           // code, lock and re-edit (Bloqueo.cpp)
    std::deque<TFilasGeneradas> FFilasGeneradas;  // generated rows live as long as the form
    QHash<QString, QPointer<QWidget>> FCajas;
    QStringList FOrdenCajas;
    QHash<QString, QPointer<TPaginas>> FPaginas;
    bool FMaximizada = false;
    QPointer<TFBarraEspera> FVentanaEspera;
    // The shared state, kept by the rules' context.
    TEstadoFormulario& Compartido() const;

    // The controls the form's own steps use: resolved once the controls are built, checked once
    // the participant frame is.
    QObject* ComponenteEn(const QString& nombre, TAmbitoTabla ambito) const;
    static QStringList NombresCodigos();
    TAsas FAsas;
    TAsa<TStringAlignGrid> Fempresaspp{FAsas, "empresaspp"};
    TAsa<TPBEditEx> Fruta{FAsas, "ruta"}, Fprojsubsector{FAsas, "projsubsector"};
    TAsa<QLabel> FIcodTAVEK_S_1{FAsas, "IcodTAVEK_S_1"};
    TFamiliaAsas<TPBEditEx> FCodigos{FAsas, NombresCodigos()};  // the agency-code labels, in EtiquetasCodigo order
    TAsa<QAbstractButton> Fpj1{FAsas, "pj1"}, Fpj2{FAsas, "pj2"}, Ffitxemppj1{FAsas, "fitxemppj1", TAmbitoTabla::Frame},
        Ffitxemppj2{FAsas, "fitxemppj2", TAmbitoTabla::Frame};
};

// The wait window for as long as the object lives: the main window is enabled again however the
// scope is left, also by an exception.
class TEsperaFormulario {
public:
    TEsperaFormulario(TFZEMVO& form, const QString& texto);
    ~TEsperaFormulario();
    TEsperaFormulario(const TEsperaFormulario&) = delete;
    TEsperaFormulario& operator=(const TEsperaFormulario&) = delete;

private:
    QPointer<TFZEMVO> FForm;
};

// Creates an application form (owned by the application object until the main window takes it).
TFZEMVO* CrearFZEMVO();
// Makes TFZEMVO the form the applications panel and the main window open.
void InstalarFormularioZEMVO();
