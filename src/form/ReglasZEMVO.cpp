/*
 * Stands between the rules classes and the form: the constructor creates the rules and hands them
 * to one list, and the rules then ask this context for controls, pages, participants, totals and
 * dialogs. Requests about the form go straight to it, while those about a participant go through
 * its frame or list, which may not exist, so they answer with null or a fallback value. Flags such
 * as loading or modified live in the shared FEstado. The row editors get a smaller view of the
 * same context, whose fields and tables are bound when the rules are installed.
 */
#include "form/ReglasZEMVO.h"

#include "form/Indicadores.h"
#include "form/ReglasActividades.h"
#include "form/ReglasDeclaraciones.h"
#include "form/ReglasEmpresa.h"
#include "form/ReglasPresupuesto.h"
#include "form/ReglasProyecto.h"
#include "form/ReglasSolicitante.h"
#include "form/ReglasTablas.h"
#include "form/TablasAsesoramiento.h"
#include "form/TablasPersonal.h"
#include "form/TablasPrototipo.h"
#include "form/TotalesCategoriasCoste.h"
#include "form/UParticipantes.h"
#include "form/UZEMVO.h"
#include "form/Validacion.h"
#include "framework/UComponentes.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UPaginas.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UComandosDeclaracion.h"
#include "subforms/UEditoresFila.h"
#include "subforms/UFrame_empresas.h"
#include "subforms/UGridEntidad.h"

#include <QLineEdit>

namespace {
// Compared as a whole with the NIF cell of the selected row, so the list has to hold exactly this
// text for the row to count as a new company.
const QString kNovaEmpresa = QStringLiteral("<nova empresa>");
// The participant list's columns.
const int kColumnaNif = datos::empresaspp.Columna(&TColumnasDatos::Nif);
// Both column numbers come from the table's description, so they follow it if its columns are
// rearranged.
const int kColumnaEstado = datos::empresaspp.Columna(&TColumnasDatos::Estado);
}  // namespace

// The rules in the order they are installed: the tables' first (their commands and drawing), then
// the budget's (the category matrices before the rules that fill them), then the pages', and last
// the whole-application check.
TContextoZEMVO::TContextoZEMVO(TFZEMVO& form)
    : F(form), FDespachador(std::make_unique<TDespachadorSalida>([this](QWidget* w) { MostrarControl(w); })) {
    // The list owns the rules objects; the pointers kept here do not own them and are valid only
    // while FReglas lives.
    FTablas = &FReglas.Anyadir(std::make_unique<TReglasTablas>(*this));
    // No pointer is kept for this class nor for TValidacion: the context runs them only through
    // the list.
    FReglas.Anyadir(std::make_unique<TReglasPresupuesto>(*this));
    FCategorias = &FReglas.Anyadir(std::make_unique<TTotalesCategoriasCoste>(*this));
    FActividades = &FReglas.Anyadir(std::make_unique<TReglasActividades>(*this));
    FPrototipo = &FReglas.Anyadir(std::make_unique<TTablasPrototipo>(*this));
    FAsesoramiento = &FReglas.Anyadir(std::make_unique<TTablasAsesoramiento>(*this));
    FPersonal = &FReglas.Anyadir(std::make_unique<TTablasPersonal>(*this));
    FSolicitante = &FReglas.Anyadir(std::make_unique<TReglasSolicitante>(*this));
    FProyecto = &FReglas.Anyadir(std::make_unique<TReglasProyecto>(*this));
    FEmpresa = &FReglas.Anyadir(std::make_unique<TReglasEmpresa>(*this));
    FDeclaraciones = &FReglas.Anyadir(std::make_unique<TReglasDeclaraciones>(*this));
    FIndicadores = &FReglas.Anyadir(std::make_unique<TReglasIndicadores>(*this));
    FReglas.Anyadir(std::make_unique<TValidacion>(form, *this));
}

// Defined here because the header only forward-declares TDespachadorSalida, and its unique_ptr
// needs the full type to delete it.
TContextoZEMVO::~TContextoZEMVO() = default;

// ---- Components ---------------------------------------------------------------------------------

QWidget* TContextoZEMVO::Formulario() { return &F; }

// Null while the form has no participants object, so the callers below check it before use.
TFrame_empresas* TContextoZEMVO::Frame() const { return F.Participantes() ? F.Participantes()->Frame() : nullptr; }

// Form scope searches the form's own components; the other scope searches the participant frame
// and gives null while there is no frame. The same name can therefore lead to different controls
// depending on the scope.
QObject* TContextoZEMVO::Componente(const QString& nombre, TAmbitoTabla ambito) const {
    if (ambito == TAmbitoTabla::Formulario) return F.BuscarComponente(nombre);
    const TFrame_empresas* f = Frame();
    return f ? f->ComponentesFrame().Buscar(nombre) : nullptr;
}

QList<QObject*> TContextoZEMVO::Componentes() const { return F.Componentes().Lista(); }
TCampo* TContextoZEMVO::CampoDe(QObject* componente) const { return F.Componentes().CampoDe(componente); }

// Follows the same scope split as Componente. A null result is acceptable to tablas::CrearAccion,
// which then creates the action without a button.
QToolBar* TContextoZEMVO::BarraTabla(const QString& grid, TAmbitoTabla ambito) const {
    if (ambito == TAmbitoTabla::Formulario) return F.Controles().BarraDe(grid);
    const TFrame_empresas* f = Frame();
    return f ? f->Constructor().BarraDe(grid) : nullptr;
}

QWidget* TContextoZEMVO::Caja(const QString& nombre) const { return F.Caja(nombre); }
const QStringList& TContextoZEMVO::Cajas() const { return F.Cajas(); }
QString TContextoZEMVO::CarpetaAdjuntos() const { return F.CarpetaAdjuntos(); }
QLabel* TContextoZEMVO::CaptionDe(const QWidget* control) const { return F.Controles().CaptionDe(control); }

void TContextoZEMVO::RegistrarAccion(QObject* accion) { F.RegistrarComponente(accion, ocNoGuardar); }
void TContextoZEMVO::MostrarControl(QWidget* control) { F.MostrarControl(control); }
TXMLSolicitudType TContextoZEMVO::Raiz() const { return F.Raiz(); }

// ---- State --------------------------------------------------------------------------------------

bool TContextoZEMVO::Cargando() const { return FEstado.Cargando; }
// These accessors work on FEstado, the same object that Compartido() hands out, so a flag changed
// through either route is seen by the other at once.
bool TContextoZEMVO::CargandoParticipante() const { return FEstado.CargandoParticipante; }
bool TContextoZEMVO::Desbloqueando() const { return FEstado.Desbloqueando; }
bool TContextoZEMVO::ParticipanteModificado() const { return FEstado.ParticipanteModificado; }
void TContextoZEMVO::SetParticipanteModificado(bool modificado) { FEstado.ParticipanteModificado = modificado; }
bool TContextoZEMVO::PreguntarCambiosParticipante() const { return FEstado.PreguntarCambiosParticipante; }
void TContextoZEMVO::SetPreguntarCambiosParticipante(bool preguntar) { FEstado.PreguntarCambiosParticipante = preguntar; }
QString TContextoZEMVO::NifAnterior() const { return FEstado.NifAnterior; }
void TContextoZEMVO::SetNifAnterior(const QString& nif) { FEstado.NifAnterior = nif; }

// ---- Pages --------------------------------------------------------------------------------------

bool TContextoZEMVO::PaginaVisible(const QString& pagina) const {
    // Without a page control no page counts as visible.
    TPaginas* p = F.AdvPageControl1;
    return p && p->isTabVisible(p->indexOf(p->Pagina(pagina)));
}

void TContextoZEMVO::SetPaginaVisible(const QString& pagina, bool visible) {
    // An unknown page name is ignored, so no tab index is looked up for a page that does not
    // exist.
    if (TPaginas* p = F.AdvPageControl1; p && p->Pagina(pagina)) p->setTabVisible(p->indexOf(p->Pagina(pagina)), visible);
}

// ---- Participants -------------------------------------------------------------------------------

TStringAlignGrid* TContextoZEMVO::Lista() const { return F.Participantes() ? F.Participantes()->empresaspp() : nullptr; }

// A positive FilaParticipante wins over the grid's cursor: with FilaParticipante 3 and the cursor
// on row 1 the answer is 3, and with FilaParticipante 0 it is 1. Without a list the result is 0,
// which SetEstadoParticipanteSeleccionado treats as no participant.
int TContextoZEMVO::FilaSeleccionada() const {
    if (FEstado.FilaParticipante > 0) return FEstado.FilaParticipante;
    TStringAlignGrid* g = Lista();
    return g ? g->Row() : 0;
}

// The fallback of 2 is the count of a list that has just rows 0 and 1.
int TContextoZEMVO::FilasParticipantes() const {
    TStringAlignGrid* g = Lista();
    return g ? g->RowCount() : 2;
}

// A missing list also counts as a new company, so a caller cannot take true as proof that a row is
// selected.
bool TContextoZEMVO::NuevaEmpresaSeleccionada() const {
    TStringAlignGrid* g = Lista();
    return !g || g->Cells(kColumnaNif, FilaSeleccionada()) == kNovaEmpresa;
}

QString TContextoZEMVO::EstadoParticipanteSeleccionado() const {
    TStringAlignGrid* g = Lista();
    return g ? g->Cells(kColumnaEstado, FilaSeleccionada()) : QString();
}

void TContextoZEMVO::SetEstadoParticipanteSeleccionado(const QString& estado) {
    // Row 0 is refused as well as a missing list, so a state is not written above the first
    // participant when nothing is selected.
    if (TStringAlignGrid* g = Lista(); g && FilaSeleccionada() > 0) g->SetCells(kColumnaEstado, FilaSeleccionada(), estado);
}

void TContextoZEMVO::RecorrerParticipantes(const std::function<void()>& paso) { F.RecorrerParticipantes(paso); }
void TContextoZEMVO::GuardarParticipante() { F.GuardarExecute(); }
void TContextoZEMVO::GuardarSolicitud() { F.GuardarSolicitud(); }

// ---- Totals: the form's steps, which hold them while a load or a walk runs ----------------------

void TContextoZEMVO::TotalesSolicitante() { F.TotalesSolicitante(); }
void TContextoZEMVO::TotalesParticipante() { F.TotalesParticipante(); }
void TContextoZEMVO::ResumenActividades() { F.ResumenActividades(); }
void TContextoZEMVO::TotalesCategorias() { F.TotalesCategorias(); }
void TContextoZEMVO::TotalesAnyos() { F.TotalesAnyos(); }
bool TContextoZEMVO::RetenerFinanciacion() { return F.RetenerFinanciacion(); }
// Goes directly to the category matrices, unlike the totals above, which pass through the form.
void TContextoZEMVO::SuspenderResumen(bool suspender) { FCategorias->SuspenderResumen(suspender); }

// ---- Editors and dialogs of the tables ----------------------------------------------------------

void TContextoZEMVO::AbrirEditorTabla(const TEditorTabla& editor, TStringAlignGrid* grid, int modo, const QString& caption) {
    // The entities' editor is made without owner; the expense editors are handed the form.
    const bool sinDueno = &editor == &kEditorGridEntidad;
    // The test above compares addresses, so it recognises only the kEditorGridEntidad object
    // itself; a copy with the same contents would be opened with the form and an owner.
    EjecutarEditorFila(editor, sinDueno ? nullptr : &F, sinDueno ? nullptr : PropietarioEditor(grid), grid, modo, caption);
}

// One owner serves every grid, which is why the argument is unused: it finds tables by the scope
// in their description. The context keeps ownership of the returned object.
IPropietarioEditor* TContextoZEMVO::PropietarioEditor(TStringAlignGrid*) { return &FPropietario; }

// FTablas is passed as the declaration owner, so the dialog's changes come back through
// ActualizarTotalesDeclaracion and AjustarFilasDeclaracion.
bool TContextoZEMVO::AbrirDialogoDeclaracion(const TEditorTabla& dialogo, TStringAlignGrid* grid, bool nueva) {
    return EjecutarDialogoDeclaracion(dialogo, &F, FTablas, grid, nueva);
}

// These four getters read the control each time they are called, so an editor gets the text as it
// stands now. The fields are bound in Ejecutar when it runs Instalar, so no editor may be opened
// before that.
QString TContextoZEMVO::TPropietarioEditor::AmbitoProyecto() const { return FContexto.Fprojambit.Texto(); }
QString TContextoZEMVO::TPropietarioEditor::dginiral() const { return FContexto.Fdginiral.Texto(); }
QString TContextoZEMVO::TPropietarioEditor::dgfinral() const { return FContexto.Fdgfinral.Texto(); }
QString TContextoZEMVO::TPropietarioEditor::projdurada() const { return FContexto.Fprojdurada.Texto(); }
bool TContextoZEMVO::TPropietarioEditor::Cargando() const { return FContexto.Cargando(); }
void TContextoZEMVO::TPropietarioEditor::LimpiarGrid(TStringAlignGrid* grid) { FContexto.LimpiarGrid(grid); }

TStringAlignGrid* TContextoZEMVO::TPropietarioEditor::Tabla(const TDescripcionTabla& datos) const {
    // By the entry's scope: a participant's tables are the frame's, the project-wide ones (the
    // activities) the form's, whichever owner the editor was given.
    return FContexto.FTablasEditores.Grid(datos);
}

// ---- What the other rules do for a rule ---------------------------------------------------------

void TContextoZEMVO::LimpiarGrid(TStringAlignGrid* grid) { F.LimpiarGrid(grid); }
// Filling in the company data belongs to the company page's rules; the context only lets other
// rules reach them.
void TContextoZEMVO::CargarDatosEmpresa(const UXMLDadesEmpreses::TXMLEmpresesType& datos) {
    FEmpresa->CargarDatosEmpresa(datos);
}
// The sum is worked out by the declaration tables' rules, reached through FTablas.
double TContextoZEMVO::SumaParticipacion() { return FTablas->Declaracion().SumaParticipacion(); }
// Both deletions go through the form's own steps rather than straight to FAsesoramiento.
void TContextoZEMVO::BorrarDespesasRD() { F.BorrarDespesasRD(); }
void TContextoZEMVO::BorrarDespesasRDParticipante() { F.BorrarDespesasRDParticipante(); }
