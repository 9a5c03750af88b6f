#include "form/ReglasZEMVO.h"

#include "form/Indicadores.h"
#include "form/ReglasDeclaraciones.h"
#include "form/ReglasEmpresa.h"
#include "form/ReglasProyecto.h"
#include "form/ReglasSolicitante.h"
#include "form/UZEMVO.h"
#include "framework/UComponentes.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UPaginas.h"
#include "platform/TStringAlignGrid.h"

namespace {
const QString kNovaEmpresa = QStringLiteral("<nova empresa>");
constexpr int kColumnaEstado = 2;
}  // namespace

TReglasZEMVO::TReglasZEMVO(TFZEMVO& form)
    : F(form),
      FDespachador(std::make_unique<TDespachadorSalida>([this](QWidget* w) { MostrarControl(w); })),
      FSolicitante(std::make_unique<TReglasSolicitante>(*this)),
      FProyecto(std::make_unique<TReglasProyecto>(*this)),
      FEmpresa(std::make_unique<TReglasEmpresa>(*this)),
      FDeclaraciones(std::make_unique<TReglasDeclaraciones>(*this)),
      FIndicadores(std::make_unique<TReglasIndicadores>(*this)) {}

// The rules go first, so that no signal reaches them while the form's controls are freed.
TReglasZEMVO::~TReglasZEMVO() = default;

void TReglasZEMVO::Instalar() {
    FSolicitante->Instalar();
    FProyecto->Instalar();
    FEmpresa->Instalar();
    FDeclaraciones->Instalar();
    FIndicadores->Instalar();
}

QWidget* TReglasZEMVO::Formulario() { return &F; }
QObject* TReglasZEMVO::Componente(const QString& nombre) const { return F.BuscarComponente(nombre); }
QList<QObject*> TReglasZEMVO::Componentes() const { return F.Componentes().Lista(); }

QObject* TReglasZEMVO::ComponenteFrame(const QString& nombre) const {
    for (QObject* c : F.Componentes().Lista())
        if (auto* frame = dynamic_cast<IFrameComponentes*>(c))
            if (QObject* dentro = frame->ComponentesFrame().Buscar(nombre)) return dentro;
    return nullptr;
}

void TReglasZEMVO::MostrarControl(QWidget* control) { F.MostrarControl(control); }
TXMLSolicitudType TReglasZEMVO::Raiz() const { return F.Raiz(); }
bool TReglasZEMVO::Cargando() const { return F.Cargando; }
bool TReglasZEMVO::CargandoParticipante() const { return F.CargandoParticipante; }
bool TReglasZEMVO::ParticipanteModificado() const { return F.ParticipanteModificado; }
void TReglasZEMVO::SetParticipanteModificado(bool modificado) { F.ParticipanteModificado = modificado; }
void TReglasZEMVO::SetPreguntarCambiosParticipante(bool preguntar) { F.PreguntarCambiosParticipante = preguntar; }
QString TReglasZEMVO::NifAnterior() const { return F.NifAnterior; }
void TReglasZEMVO::SetNifAnterior(const QString& nif) { F.NifAnterior = nif; }

bool TReglasZEMVO::PaginaVisible(const QString& pagina) const {
    TPaginas* p = F.AdvPageControl1;
    return p && p->isTabVisible(p->indexOf(p->Pagina(pagina)));
}

void TReglasZEMVO::SetPaginaVisible(const QString& pagina, bool visible) {
    if (TPaginas* p = F.AdvPageControl1; p && p->Pagina(pagina)) p->setTabVisible(p->indexOf(p->Pagina(pagina)), visible);
}

TStringAlignGrid* TReglasZEMVO::Lista() const { return F.Grid(QStringLiteral("empresaspp")); }

int TReglasZEMVO::FilaSeleccionada() const {
    if (F.FilaParticipante > 0) return F.FilaParticipante;
    TStringAlignGrid* g = Lista();
    return g ? g->Row() : 0;
}

int TReglasZEMVO::FilasParticipantes() const {
    TStringAlignGrid* g = Lista();
    return g ? g->RowCount() : 2;
}

bool TReglasZEMVO::NuevaEmpresaSeleccionada() const {
    TStringAlignGrid* g = Lista();
    return !g || g->Cells(0, FilaSeleccionada()) == kNovaEmpresa;
}

QString TReglasZEMVO::EstadoParticipanteSeleccionado() const {
    TStringAlignGrid* g = Lista();
    return g ? g->Cells(kColumnaEstado, FilaSeleccionada()) : QString();
}

void TReglasZEMVO::SetEstadoParticipanteSeleccionado(const QString& estado) {
    if (TStringAlignGrid* g = Lista(); g && FilaSeleccionada() > 0) g->SetCells(kColumnaEstado, FilaSeleccionada(), estado);
}

void TReglasZEMVO::RecorrerParticipantes(const std::function<void(int fila)>& paso) {
    F.ParaCadaParticipante([&] { paso(F.FilaParticipante); });
}

void TReglasZEMVO::GuardarParticipante() { F.GuardarExecute(); }
void TReglasZEMVO::LimpiarGrid(TStringAlignGrid* grid) { F.LimpiarGrid(grid); }
void TReglasZEMVO::TotalesCategorias() { F.TotalesCategorias(); }
void TReglasZEMVO::TotalesAnyos() { F.TotalesAnyos(); }
void TReglasZEMVO::CargarDatosEmpresa(const UXMLDadesEmpreses::TXMLEmpresesType& datos) { F.CargarDatosEmpresa(datos); }
double TReglasZEMVO::SumaParticipacion() { return F.SumaParticipacion(); }
void TReglasZEMVO::BorrarDespesasRD() { F.BorrarDespesasRD(); }
void TReglasZEMVO::BorrarDespesasRDParticipante() { F.BorrarDespesasRDParticipante(); }
void TReglasZEMVO::TotalesParticipante() { F.TotalesParticipante(); }
void TReglasZEMVO::ResumenActividades() { F.ResumenActividades(); }
void TReglasZEMVO::TotalesSolicitante() { F.TotalesSolicitante(); }
