#pragma once
// The rules of the application form, installed on it, and the one context they reach it through:
// the form's one exit-rule dispatcher, the ordered list of its rules classes (tables, budget,
// pages), and the answers those rules get of the form's components, of the participant list and
// frame, of the editors of the tables and of the form's steps (totals, participant save), which
// keep the state they name.
#include "common/DescripcionDatos.h"
#include "form/ReglasFormulario.h"
#include "subforms/UEditoresFila.h"
#include "subforms/UPropietarioEditor.h"

#include <QLineEdit>
#include <memory>

class TDespachadorSalida;
class TFZEMVO;
class TFrame_empresas;
class TReglasActividades;
class TReglasDeclaraciones;
class TReglasEmpresa;
class TReglasIndicadores;
class TReglasProyecto;
class TReglasSolicitante;
class TReglasTablas;
class TTablasAsesoramiento;
class TTablasPersonal;
class TTablasPrototipo;
class TTotalesCategoriasCoste;

class TContextoZEMVO : public IContextoFormulario {
public:
    explicit TContextoZEMVO(TFZEMVO& form);
    ~TContextoZEMVO() override;

    // ---- IContextoFormulario ----
    // Runs a moment on every rules class, in order (Instalar once the controls exist).
    void Ejecutar(void (IReglas::*momento)()) override {
        if (momento != &IReglas::Instalar) return FReglas.Ejecutar(momento);
        FInstalado = true;
        FAsas.Resolver(*this);
        FReglas.Ejecutar(momento);
        FAsas.Exigir("TContextoZEMVO");
    }
    // The participant frame's rules, run before the form's.
    void AnyadirReglasFrame(IReglas& reglas) override { FReglas.AnyadirDeFrame(reglas); }
    // The rules have joined the form: its steps may run them.
    bool Instalado() const { return FInstalado; }

    // The state the form, its participants and the rules share.
    TEstadoFormulario& Compartido() override { return FEstado; }
    const TEstadoFormulario& Compartido() const override { return FEstado; }

    // The rules classes, for the form's steps that are theirs.
    TReglasTablas& Tablas() const { return *FTablas; }
    TTotalesCategoriasCoste& Categorias() const { return *FCategorias; }
    TReglasActividades& Actividades() const { return *FActividades; }
    TTablasPrototipo& Prototipo() const { return *FPrototipo; }
    TTablasAsesoramiento& Asesoramiento() const { return *FAsesoramiento; }
    TTablasPersonal& Personal() const { return *FPersonal; }
    TReglasSolicitante& Solicitante() const { return *FSolicitante; }
    TReglasProyecto& Proyecto() const { return *FProyecto; }
    TReglasEmpresa& Empresa() const { return *FEmpresa; }
    TReglasDeclaraciones& Declaraciones() const { return *FDeclaraciones; }
    TReglasIndicadores& Indicadores() const { return *FIndicadores; }

    // The form's scroll boxes by name and in page order, and its attachment folder.
    QWidget* Caja(const QString& nombre) const override;
    const QStringList& Cajas() const override;
    QString CarpetaAdjuntos() const override;
    QLabel* CaptionDe(const QWidget* control) const override;

    // ---- IContextoReglas ----
    QWidget* Formulario() override;
    QObject* Componente(const QString& nombre, TAmbitoTabla ambito = TAmbitoTabla::Formulario) const override;
    QList<QObject*> Componentes() const override;
    TCampo* CampoDe(QObject* componente) const override;
    QToolBar* BarraTabla(const QString& grid, TAmbitoTabla ambito) const override;
    void RegistrarAccion(QObject* accion) override;
    void MostrarControl(QWidget* control) override;
    TDespachadorSalida& Despachador() override { return *FDespachador; }
    TXMLSolicitudType Raiz() const override;
    bool Cargando() const override;
    bool CargandoParticipante() const override;
    bool Desbloqueando() const override;
    bool ParticipanteModificado() const override;
    void SetParticipanteModificado(bool modificado) override;
    bool PreguntarCambiosParticipante() const override;
    void SetPreguntarCambiosParticipante(bool preguntar) override;
    QString NifAnterior() const override;
    void SetNifAnterior(const QString& nif) override;
    bool PaginaVisible(const QString& pagina) const override;
    void SetPaginaVisible(const QString& pagina, bool visible) override;
    int FilasParticipantes() const override;
    bool NuevaEmpresaSeleccionada() const override;
    QString EstadoParticipanteSeleccionado() const override;
    void SetEstadoParticipanteSeleccionado(const QString& estado) override;
    void RecorrerParticipantes(const std::function<void()>& paso) override;
    void GuardarParticipante() override;
    void GuardarSolicitud() override;
    void TotalesSolicitante() override;
    void TotalesParticipante() override;
    void ResumenActividades() override;
    void TotalesCategorias() override;
    void TotalesAnyos() override;
    void TotalesFinanciacion() override {
        TotalesCategorias();
        TotalesAnyos();
    }
    bool RetenerFinanciacion() override;
    void SuspenderResumen(bool suspender) override;
    void AbrirEditorTabla(const TEditorTabla& editor, TStringAlignGrid* grid, int modo, const QString& caption) override;
    IPropietarioEditor* PropietarioEditor(TStringAlignGrid* grid) override;
    bool AbrirDialogoDeclaracion(const TEditorTabla& dialogo, TStringAlignGrid* grid, bool nueva) override;
    void LimpiarGrid(TStringAlignGrid* grid) override;
    void CargarDatosEmpresa(const UXMLDadesEmpreses::TXMLEmpresesType& datos) override;
    double SumaParticipacion() override;
    void BorrarDespesasRD() override;
    void BorrarDespesasRDParticipante() override;

private:
    // What a row editor reaches, whether it edits a table of the form or of the frame: the tables
    // the form resolved at its install, each in its entry's scope (a participant's are the
    // frame's), and the project's dates and scope from the form.
    class TPropietarioEditor : public IPropietarioEditor {
    public:
        explicit TPropietarioEditor(TContextoZEMVO& contexto) : FContexto(contexto) {}
        QString AmbitoProyecto() const override;
        TStringAlignGrid* Tabla(const TDescripcionTabla& datos) const override;
        QString dginiral() const override;
        QString dgfinral() const override;
        QString projdurada() const override;
        bool Cargando() const override;
        void LimpiarGrid(TStringAlignGrid* grid) override;

    private:
        TContextoZEMVO& FContexto;
    };

    TFrame_empresas* Frame() const;
    TStringAlignGrid* Lista() const;  // the participant list empresaspp
    int FilaSeleccionada() const;

    TFZEMVO& F;
    TEstadoFormulario FEstado;
    bool FInstalado = false;
    std::unique_ptr<TDespachadorSalida> FDespachador;
    TPropietarioEditor FPropietario{*this};
    // Freed before the dispatcher and the editors' owners they use; the form frees the whole
    // context before its controls, so that no signal reaches a rule while they go.
    TListaReglas FReglas;
    TReglasTablas* FTablas = nullptr;
    TTotalesCategoriasCoste* FCategorias = nullptr;
    TReglasActividades* FActividades = nullptr;
    TTablasPrototipo* FPrototipo = nullptr;
    TTablasAsesoramiento* FAsesoramiento = nullptr;
    TTablasPersonal* FPersonal = nullptr;
    TReglasSolicitante* FSolicitante = nullptr;
    TReglasProyecto* FProyecto = nullptr;
    TReglasEmpresa* FEmpresa = nullptr;
    TReglasDeclaraciones* FDeclaraciones = nullptr;
    TReglasIndicadores* FIndicadores = nullptr;
    // The project's fields the row editors read.
    TAsasFormulario FAsas;
    TAsa<QLineEdit> Fprojambit{FAsas, datos::TTipoProyecto::Campo}, Fdginiral{FAsas, "dginiral"}, Fdgfinral{FAsas, "dgfinral"},
        Fprojdurada{FAsas, "projdurada"};
    // And the tables they read.
    TAsasEditores FTablasEditores{FAsas};
};
