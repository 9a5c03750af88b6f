/*
 * Builds the application form from page and control tables, and opens, compares and saves its
 * document. Construction runs in a fixed order: pages with their scroll boxes, controls, the
 * rules' context, the participants, then the rules themselves and the lock. The budget totals do
 * not calculate here; they pass each request on to the rules, or note it while a hold is on and
 * run it once when the hold ends. Opening a document fills the fields under such holds, rebuilds
 * the participant state shared through Compartido(), and then locks or frees the form by the
 * status in the header.
 */
#include "form/UZEMVO.h"
#include "framework/UNombresAccesibles.h"
#include "form/Bloqueo.h"
#include "form/MemoriaAdjunta.h"
#include "form/Validacion.h"

#include "form/UParticipantes.h"

#include "common/DescripcionDatos.h"
#include "common/UCodbarras.h"
#include "common/UConstantes.h"
#include "form/CarpetaAdjuntos.h"
#include "form/ControlesFormulario.h"
#include "form/ReglasEmpresa.h"
#include "form/ReglasZEMVO.h"
#include "form/ReglasTablas.h"
#include "form/TablasAsesoramiento.h"
#include "form/TotalesCategoriasCoste.h"
#include "framework/ComboBoxEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UBarraEspera.h"
#include "framework/UPaginas.h"
#include "framework/UServicios.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/DefinicionesTablas.h"
#include "subforms/ReglasFrame.h"
#include "submission/UXMLDadesEmpreses.h"
#include "submission/UServiciosEnvio.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <stdexcept>
#include <utility>
#include <vector>

TFZEMVO* CrearFZEMVO() { return new TFZEMVO(nullptr); }

// Sets two hooks: the factory through which the form is made, and the lookup the participant frame
// calls with a NIF.
void InstalarFormularioZEMVO() {
    SetFabricaFormulario([](QWidget*) -> TFSolicitud* { return CrearFZEMVO(); });
    // The participant frame asks the company-data service through the submission layer.
    reglas_frame::SetConsultaEmpresa([](const QString& nif) {
        // The answer is owned here and freed on return. The caller gets its document, or a null
        // QDomDocument when the service gave nothing.
        std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType> datos = Envio().ConsultarEmpresa(nif);
        return datos ? datos->Documento() : QDomDocument();
    });
}

namespace {

// Stands in both the NIF and the name column of the list row that is no participant yet.
const QString kNovaEmpresa = QStringLiteral("<nova empresa>");

// The column layout of a declaration or shareholder table, set at every open.
void AplicarDisposicion(TStringAlignGrid* g, const TDefinicionTabla& d) {
    // Definition column i is grid column i; the titles go into row 0, so the data rows are left as
    // they are.
    if (!g) return;
    for (int i = 0; i < int(d.Columnas.size()); ++i) g->SetColWidths(i, d.Columnas[i].Ancho);
    for (int i = 0; i < int(d.Columnas.size()); ++i) g->SetCells(i, 0, QString::fromUtf8(d.Columnas[i].Titulo));
}

// Restores a flag on leaving the scope, also when an exception leaves it.
class TBandera {
public:
    // What comes back is the value found on entry, not simply false, so guards on the same flag
    // can be nested: an inner one that found true leaves it true for the outer one.
    TBandera(bool& b, bool valor) : FB(b), FAntes(b) { FB = valor; }
    ~TBandera() { FB = FAntes; }

private:
    // Held by reference, so the flag must outlive the guard.
    bool& FB;
    bool FAntes;
};

}  // namespace

// ---- Creation -----------------------------------------------------------------------------------

TFZEMVO::TFZEMVO(QWidget* parent) : TFSolicitud(parent) {
    setObjectName(QStringLiteral("FZEMVO"));
    setWindowTitle(QStringLiteral("Sol·licitud"));
    // Everything is built inside the constructor, so a table row that names an unknown page
    // control or scroll box throws from here and no half-built form is left in use.
    FormCreate();
}

TFZEMVO::~TFZEMVO() {
    // A wait still showing has disabled the main window; ending it here enables that window again
    // before the form is gone.
    FinalizarEspera();
    FReglas.reset();  // no rule runs while the controls are freed
}

// Each table row becomes one page of its parent. A row with Paginas gets a nested page control,
// one with Caja a scroll box, and one with neither becomes the participants page with its
// splitter.
void TFZEMVO::ConstruirPaginas() {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    AdvPageControl1 = new TPaginas(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    l->addWidget(AdvPageControl1);
    // The outermost page control is entered by hand, so that the first rows of the table can name
    // it as their parent.
    FPaginas.insert(AdvPageControl1->objectName(), AdvPageControl1);

    // Parents are looked up among the page controls made so far, so a row with nested pages must
    // stand before the rows that go inside it.
    for (const TPaginaFormulario& p : PaginasFormulario()) {
        TPaginas* padre = FPaginas.value(QString::fromUtf8(p.Padre));
        if (!padre) throw std::logic_error(std::string("page ") + p.Pagina + ": unknown page control " + p.Padre);
        const QString pagina = QString::fromUtf8(p.Pagina), titulo = QString::fromUtf8(p.Titulo);
        // The first character is tested: an empty text means the row has none, and the pointers
        // themselves must not be null.
        if (*p.Paginas) {
            TPaginas* dentro = padre->AnyadirPaginaConPaginas(pagina, titulo, QString::fromUtf8(p.Paginas));
            FPaginas.insert(dentro->objectName(), dentro);
        } else if (*p.Caja) {
            FCajas.insert(QString::fromUtf8(p.Caja), padre->AnyadirPaginaConCaja(pagina, titulo, QString::fromUtf8(p.Caja)));
            FOrdenCajas << QString::fromUtf8(p.Caja);
        } else {
            // The participants: their list above, the participant frame below, a splitter between.
            auto* w = new QWidget;
            w->setObjectName(pagina);
            auto* lw = new QVBoxLayout(w);
            lw->setContentsMargins(0, 0, 0, 0);
            dfsSplitter1 = new QSplitter(Qt::Vertical, w);
            dfsSplitter1->setObjectName(QStringLiteral("dfsSplitter1"));
            // Neither part can be dragged shut, so the list and the frame both stay reachable.
            dfsSplitter1->setChildrenCollapsible(false);
            panelarriba = new QWidget(dfsSplitter1);
            panelarriba->setObjectName(QStringLiteral("panelarriba"));
            // The list keeps room for its commands and a few companies when the error list docks below.
            panelarriba->setMinimumHeight(190);
            panelabajo = new QWidget(dfsSplitter1);
            panelabajo->setObjectName(QStringLiteral("panelabajo"));
            FCajas.insert(QStringLiteral("sc5"), CrearCaja(panelarriba, QStringLiteral("sc5")));
            FCajas.insert(QStringLiteral("sc13"), CrearCaja(panelabajo, QStringLiteral("sc13")));
            FOrdenCajas << QStringLiteral("sc5") << QStringLiteral("sc13");
            // The frame takes the larger share of the height, as it holds far more than the list.
            dfsSplitter1->setStretchFactor(0, 1);
            dfsSplitter1->setStretchFactor(1, 4);
            lw->addWidget(dfsSplitter1);
            connect(dfsSplitter1, &QSplitter::splitterMoved, this, &TFZEMVO::dfsSplitter1Moved);
            padre->addTab(w, titulo);
        }
        // Hides the tab just added, which is taken to be the last one of its parent. The page and
        // its controls still exist and can be found by name.
        if (!p.PestanyaVisible) padre->setTabVisible(padre->count() - 1, false);
    }
}

void TFZEMVO::ConstruirControles() {
    // The callback enters each control made from a table row in the form's registry, with the
    // options worked out from that same row.
    FControles = std::make_unique<TConstructorControles>(
        [this](QObject* o, const TFilaControl& f) { RegistrarComponente(o, OpcionesDeFila(f)); });
    // The agency-code labels head their pages; the barcode stands above the first one.
    QHash<QString, TFilasGeneradas*> codigos;
    // Labels are gathered by scroll box first, one generated table for each box. The hash keeps
    // pointers into FFilasGeneradas, so that container must not move its elements while further
    // ones are added.
    for (const TEtiquetaCodigo& e : EtiquetasCodigo()) {
        const QString caja = QString::fromUtf8(e.Caja);
        // A reference to the hash slot: for a new box it starts as null and the next line fills
        // it, while a second label on the same box finds the table already there.
        TFilasGeneradas*& g = codigos[caja];
        if (!g) g = &FFilasGeneradas.emplace_back();
        if (e.Numero == 1) g->Anyadir({.Nombre = "IcodTAVEK_S_1", .Tipo = TTipoControl::Imagen, .Visible = false});
        g->Anyadir({.Nombre = g->Texto(QStringLiteral("codTAVEK_S_%1").arg(e.Numero)),
                    .Tipo = TTipoControl::Edit,
                    .Habilitado = false,
                    .Banderas = bfSinCaption | bfSoloLectura | bfSoloConTexto,
                    .Desbloqueo = TDesbloqueo::Intacto});
    }
    // The build loop below only walks the boxes that exist, so a misspelt box name would silently
    // leave its controls unbuilt. Both kinds of table are therefore checked beforehand.
    for (auto it = codigos.cbegin(); it != codigos.cend(); ++it)
        if (!FCajas.contains(it.key())) throw std::logic_error("code label on an unknown scroll box " + it.key().toStdString());
    for (const TTablaCaja& t : TablasFormulario())
        if (!FCajas.contains(QString::fromUtf8(t.Caja)))
            throw std::logic_error(std::string("control table for an unknown scroll box ") + t.Caja);

    // Scroll boxes in page order, so that the registry's order is the order of the pages.
    QList<QWidget*> cajas = CajasDe(this);
    for (QWidget* caja : cajas) {
        // The code labels are built before the box's own rows, which puts them at the head of the
        // page. Several tables may name the same box; they are built in table order.
        if (TFilasGeneradas* g = codigos.value(caja->objectName())) FControles->Construir(caja, g->Filas());
        for (const TTablaCaja& t : TablasFormulario())
            if (caja->objectName() == QString::fromUtf8(t.Caja)) FControles->Construir(caja, t.Filas);
    }
    FControles->Terminar();
    // A first resolving, because the code labels are needed just below. The participant frame does
    // not exist yet, so names not found are ignored here; FormCreate resolves again and then
    // insists on all of them.
    FAsas.Resolver([this](const QString& n, TAmbitoTabla a) { return ComponenteEn(n, a); },
                   [this](QObject* o) { return Componentes().CampoDe(o); });

    int i = 0;
    // FCodigos is read by position, so its names must come in the order of EtiquetasCodigo, as
    // NombresCodigos gives them.
    for (const TEtiquetaCodigo& e : EtiquetasCodigo()) {
        TPBEditEx* c = FCodigos[i++].Control();
        c->setFrame(false);
        c->setAlignment(Qt::AlignCenter);
        QFont f = c->font();
        if (e.Numero == 1) {
            f.setFamily(QStringLiteral("Times New Roman"));
            f.setPixelSize(19);
            f.setBold(true);
        } else {
            f.setFamily(QStringLiteral("Courier"));
            f.setStyleHint(QFont::TypeWriter);
        }
        c->setFont(f);
    }

    // The edit command's button, pressed by the main window; never shown.
    auto* b = CrearComponente<QPushButton>(this, QStringLiteral("Bteditar"), ocSinBloqueo);
    b->setText(QStringLiteral("Editar"));
    b->hide();
    connect(b, &QPushButton::clicked, this, [this]() { BteditarClick(); });
}

// The order is binding: the controls need the scroll boxes, the participants take the rules'
// context by reference, and the lock and the accessible names come after the frame's controls have
// been built.
void TFZEMVO::FormCreate() {
    AsignarTipo(1);
    AsignarModo(0);
    ConstruirPaginas();
    ConstruirControles();
    // Row 0 holds the titles and row 1 the new-company entry, so a list without participants has
    // two rows. AbrirSolicitud relies on that when it tests for more than two.
    if (TStringAlignGrid* g = Fempresaspp.Control()) {
        using R = TColumnasDatos;
        const TDescripcionTabla& lista = datos::empresaspp;
        g->SetCells(lista.Columna(&R::Nif), 0, QStringLiteral("NIF"));
        g->SetCells(lista.Columna(&R::Empresa), 0, QStringLiteral("NOM"));
        g->SetCells(lista.Columna(&R::Estado), 0, QStringLiteral("ESTAT"));
        g->SetCells(lista.Columna(&R::Nif), 1, kNovaEmpresa);
        g->SetCells(lista.Columna(&R::Empresa), 1, kNovaEmpresa);
        g->SetColWidths(0, 144);
        g->SetColWidths(1, 372);
        g->SetColWidths(2, 70);
        g->SetDefaultRowHeight(20);
        g->setShowGrid(false);
        g->SetRowSelect(true);
        g->setFont(QFont(QStringLiteral("Courier New")));
    }
    // The rules' context first: the participants keep their state in it. The rules join below.
    FReglas = std::make_unique<TContextoZEMVO>(*this);
    FParticipantes = new TParticipantes(*this, *FReglas);
    FParticipantes->Construir(&CajaExigida(QStringLiteral("sc13")));
    // The second resolving, now that the participant frame is built. A name still missing is an
    // error in the names or the tables, and the form refuses to install.
    const QStringList faltan = FAsas.Resolver([this](const QString& n, TAmbitoTabla a) { return ComponenteEn(n, a); },
                                              [this](QObject* o) { return Componentes().CampoDe(o); });
    if (!faltan.isEmpty()) FallarInstalacion("TFZEMVO", faltan);
    AdvPageControl1->setCurrentIndex(0);
    ReglasRueda();
    // The rules join once every table exists (the participant frame's too).
    FReglas->Ejecutar(&IReglas::Instalar);
    FBloqueo = std::make_unique<TBloqueo>(*this);
    new TMemoriaAdjunta(*this);  // the report's commands, a child of the form
    NombrarControles(this, FControles.get());
    resize(1000, 700);
}

TDespachadorSalida& TFZEMVO::DespachadorSalida() const { return FReglas->Despachador(); }
TEstadoFormulario& TFZEMVO::Compartido() const { return FReglas->Compartido(); }
// When the totals are held, Retenido has already noted the request, so returning without
// calculating loses nothing: the end of the hold runs it.
void TFZEMVO::TotalesCategorias() {
    if (!Retenido(kCategorias)) FReglas->Tablas().Financiacion().TotalesCategorias();
}
void TFZEMVO::TotalesAnyos() {
    if (!Retenido(kAnyos)) FReglas->Tablas().Financiacion().TotalesAnyos();
}

// ---- The form's budget steps --------------------------------------------------------------------

void TFZEMVO::TotalesSolicitante() {
    // The rules are tested before the hold on purpose: a request that comes before they are
    // installed is dropped, not noted for later. FReglas itself is null during the first part of
    // the construction.
    if (!FReglas || !FReglas->Instalado() || Retenido(kSolicitante)) return;
    // Every total it writes asks for the summaries and the financing tables: they follow once.
    ConTotalesRetenidos([this] { FReglas->Categorias().TotalesSolicitante(); });
}

// Not one of the held totals: it runs at once, also inside a hold.
void TFZEMVO::TotalesParticipante() {
    if (FReglas && FReglas->Instalado()) FReglas->Categorias().TotalesParticipante();
}

void TFZEMVO::ResumenActividades() {
    if (!FReglas || !FReglas->Instalado() || Retenido(kResumen)) return;
    FReglas->Categorias().ResumenActividades();
    // Read after the summary has run, so that the shared value matches the figures just written.
    // While the summary is held, the earlier value stays.
    Compartido().ActividadConGasto = FReglas->Categorias().ActividadConGasto();
}

void TFZEMVO::BorrarDespesasRD() {
    if (FReglas && FReglas->Instalado()) FReglas->Asesoramiento().BorrarDespesasRD();
}

void TFZEMVO::BorrarDespesasRDParticipante() {
    if (FReglas && FReglas->Instalado()) FReglas->Asesoramiento().BorrarDespesasRDParticipante();
}

// ---- The form's participant steps ---------------------------------------------------------------

void TFZEMVO::RecorrerParticipantes(const std::function<void()>& paso) {
    // Each participant loaded, changed and stored asks for the totals again: they follow once.
    ConTotalesRetenidos([&] { FParticipantes->RecorrerParticipantes(paso); });
}
void TFZEMVO::GuardarExecute() { FParticipantes->GuardarExecute(true); }
void TFZEMVO::DeshabilitarGruposPJParticipante() { FParticipantes->Frame()->Reglas().DeshabilitarGruposPJ(); }
void TFZEMVO::HabilitarGruposPJParticipante() { FParticipantes->Frame()->Reglas().HabilitarGruposPJ(); }
// Gives null as long as the participants have not been created, so callers that may run during
// construction must test the result.
TFrame_empresas* TFZEMVO::FrameParticipante() const { return FParticipantes ? FParticipantes->Frame() : nullptr; }

// ---- The applicant's legal form -----------------------------------------------------------------

void TFZEMVO::HabilitarGruposPJ() { FReglas->Empresa().HabilitarGruposPJ(); }
void TFZEMVO::DeshabilitarGruposPJ() { FReglas->Empresa().DeshabilitarGruposPJ(); }

// ---- Components ---------------------------------------------------------------------------------

QList<QObject*> TFZEMVO::Frames() const { return Componentes().Frames(); }

// The form's own controls come first. A name that exists both on the form and in a frame gives the
// form's control; use ComponenteEn to reach the other.
QObject* TFZEMVO::Componente(const QString& nombre) const {
    if (QObject* c = BuscarComponente(nombre)) return c;
    return Componentes().BuscarEnFrames(nombre);
}

// Looks only in the scope asked for, without falling back to the other one, so that a wrong scope
// shows up as a missing name when the handles are resolved.
QObject* TFZEMVO::ComponenteEn(const QString& nombre, TAmbitoTabla ambito) const {
    return ambito == TAmbitoTabla::Formulario ? BuscarComponente(nombre) : Componentes().BuscarEnFrames(nombre);
}

QStringList TFZEMVO::NombresCodigos() {
    QStringList r;
    for (const TEtiquetaCodigo& e : EtiquetasCodigo()) r << QStringLiteral("codTAVEK_S_%1").arg(e.Numero);
    return r;
}

// Null both when the name is unknown and when it belongs to a control of another type; Edit
// behaves in the same way.
TStringAlignGrid* TFZEMVO::Grid(const QString& nombre) const {
    return qobject_cast<TStringAlignGrid*>(BuscarComponente(nombre));
}
TPBEditEx* TFZEMVO::Edit(const QString& nombre) const { return qobject_cast<TPBEditEx*>(BuscarComponente(nombre)); }
TPaginas* TFZEMVO::Paginas(const QString& nombre) const { return FPaginas.value(nombre).data(); }
QWidget* TFZEMVO::Caja(const QString& nombre) const { return FCajas.value(nombre).data(); }
// For the boxes the form cannot do without. The result is dereferenced straight after the check,
// so FallarInstalacion must not return.
QWidget& TFZEMVO::CajaExigida(const QString& nombre) const {
    QWidget* c = Caja(nombre);
    if (!c) FallarInstalacion("TFZEMVO", {nombre});
    return *c;
}
QWidget* TFZEMVO::ControlPaginas() const { return AdvPageControl1; }

// The text as the first label shows it, with the prefix that MostrarCodigo puts before the code;
// empty after BorrarCodigo.
QString TFZEMVO::CodigoAgencia() const { return FCodigos[0].Texto(); }

// ---- Show and close -----------------------------------------------------------------------------

void TFZEMVO::showEvent(QShowEvent* e) {
    TFSolicitud::showEvent(e);  // the base's FormShow
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. The user's page and scroll position must survive those.
    if (e->spontaneous()) return;
    FormShow();
    // The form always opens maximised inside the main window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !FMaximizada) {
        // Set before the call, so that a show event raised by maximising does not enter here
        // again. Later shows leave the window at the size the user gave it.
        FMaximizada = true;
        sub->showMaximized();
    }
}

void TFZEMVO::FormShow() {
    // Every scroll box to the top and every page control on its first page, the frame's too.
    for (QWidget* caja : CajasDe(this))
        if (QScrollArea* a = AreaDeCaja(caja)) a->verticalScrollBar()->setValue(0);
    for (TPaginas* p : findChildren<TPaginas*>())
        if (p->count() > 0) p->setCurrentIndex(0);
}

// What is left over is judged by the path in the document, not by the one on screen: a path typed
// but never stored does not keep its file in the folder.
void TFZEMVO::DespuesDeCerrar() { adjuntos::Borrar(CarpetaAdjuntos(), ComprobarIntegridadDirectorio()); }

// Moving the focus to the page control makes the field being edited go through its leaving steps.
// If the focus does not arrive there, for instance because the field took it back, the answer is
// false and the caller should stay.
bool TFZEMVO::PuedeDejarCampo() {
    AdvPageControl1->setFocus(Qt::OtherFocusReason);
    return AdvPageControl1->hasFocus();
}

void TFZEMVO::MostrarControl(QWidget* control) {
    if (!control) return;
    TFSolicitud::MostrarControl(control);  // the window first: showing it puts the pages back
    ActivarPaginasDe(control);
    // isVisible is false for a control on a page that is not in front, so this test only works
    // after ActivarPaginasDe has run.
    if (control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus) control->setFocus();
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (auto* a = qobject_cast<QScrollArea*>(w)) {
            // Stops at the nearest scroll area around the control; those further out are not
            // moved.
            a->ensureWidgetVisible(control);
            break;
        }
}

// ---- Opening ------------------------------------------------------------------------------------

void TFZEMVO::AjustarFilas(TStringAlignGrid* grid) {
    if (grid) AjustarFilasGrid(grid);
}

void TFZEMVO::AjustarTablasDeclaracion() {
    // Each form table with the frame's table of the same layout, laid out alike.
    const auto formulario = DefinicionesDeclaracion(TAmbitoTabla::Formulario);
    // The two lists are read in step: entry i of the frame's list must have the same layout as
    // entry i of the form's, since the form's definition d is applied to both tables.
    const auto frame = DefinicionesDeclaracion(TAmbitoTabla::Frame);
    for (size_t i = 0; i < formulario.size(); ++i) {
        const TDefinicionTabla& d = *formulario[i];
        for (const char* nombre : {d.Nombre(), frame[i]->Nombre()}) {
            auto* g = qobject_cast<TStringAlignGrid*>(Componente(QString::fromUtf8(nombre)));
            if (!g) continue;
            AplicarDisposicion(g, d);
            if (d.AjustarFilas) AjustarFilas(g);
            g->viewport()->update();
        }
    }
}

// Holds the totals for one step of the load; at its end each one asked for runs once, in the order
// in which they read each other: while one runs, those after it are held in turn (the applicant's
// totals write fields whose rules ask for the summaries and the financing tables).
class TFZEMVO::TRetenerTotales {
public:
    // Holds are counted, so they can be nested; only the end of the outermost one lets the totals
    // run.
    explicit TRetenerTotales(TFZEMVO& f) : F(f) { ++F.FRetenidos; }
    ~TRetenerTotales() {
        if (--F.FRetenidos > 0) return;
        for (const TTotalRetenido t : {kSolicitante, kResumen, kCategorias, kAnyos}) {
            // From here Retenido lets this total through and still holds the later ones. A later
            // total asked for while this one runs is therefore noted, and its turn comes further
            // on.
            F.FSoltando = t;
            if (!(F.FPendientes & t)) continue;
            // Cleared before the run, not after. TotalesSolicitante opens a hold of its own, whose
            // end walks this same loop; with its bit still set it would start itself again without
            // end. That inner loop also runs the summaries and financing totals already noted, so
            // the outer one then finds their bits cleared.
            F.FPendientes &= ~unsigned(t);
            switch (t) {
            case kSolicitante: F.TotalesSolicitante(); break;
            case kResumen: F.ResumenActividades(); break;
            case kCategorias: F.TotalesCategorias(); break;
            case kAnyos: F.TotalesAnyos(); break;
            }
        }
        F.FSoltando = 0;
    }

private:
    TFZEMVO& F;
};

// The step runs inside the hold, and the totals it asked for have run by the time this returns,
// unless an outer hold is still on.
void TFZEMVO::ConTotalesRetenidos(const std::function<void()>& paso) {
    const TRetenerTotales retener(*this);
    paso();
}

// False means the caller may calculate now; true means the request has been noted and the caller
// must return. The constants must be separate bits that rise in the order of release. While
// kResumen is being released, for example, a request for kAnyos is kept back but one for
// kSolicitante runs at once.
bool TFZEMVO::Retenido(TTotalRetenido total) {
    if (FRetenidos == 0 && (FSoltando == 0 || total <= FSoltando)) return false;
    FPendientes |= total;
    return true;
}

// Fields first, then tables, participants and finally the status, since locking or freeing the
// form works on controls that are already filled. Cargando stays raised for the whole method and
// is restored on leaving, also by an exception.
bool TFZEMVO::AbrirSolicitud(const QString& nombre) {
    TBandera cargando(Compartido().Cargando, true);
    Compartido().PreguntarCambiosParticipante = true;
    {
        // The inner block ends the hold right after the fields are read, so totals asked for
        // during the load have run before the tables are laid out.
        const TRetenerTotales retener(*this);
        TFSolicitud::AbrirSolicitud(nombre);
    }
    AjustarTablasDeclaracion();
    for (const char* n : {"dginiral", "dgfinral", "dadgmem"})
        if (auto* w = qobject_cast<QWidget*>(BuscarComponente(QString::fromUtf8(n)))) w->setEnabled(true);
    TotalesSolicitante();
    CargarFramesAnexos();

    // Forgets the participant of the document shown before. Row 0 is the title row, so it stands
    // for no participant, and AnexoActual becomes a null annex until a row is selected.
    Compartido().FilaParticipante = 0;
    Compartido().AnexoActual = TXMLAnexoType();
    Compartido().NuevaEmpresaSeleccionada = false;
    // Points the shared state at the annexes of the document just opened. It has to precede the
    // numbering and the filling of the list, which work on the form's shared annexes.
    Compartido().Anexos = FRaiz.Get_Datos().Get_Anexos();
    FParticipantes->NumerarParticipantes();
    Compartido().ParticipanteModificado = false;
    {
        TBandera participante(Compartido().CargandoParticipante, true);
        const TRetenerTotales retener(*this);
        FParticipantes->CargarListaParticipantes();
        // Two rows are the titles and the new-company entry, so one participant makes three and
        // passes the test. With none, nothing is selected and the frame is not loaded.
        if (TStringAlignGrid* g = Fempresaspp.Control(); g && g->RowCount() > 2) FParticipantes->empresasppClick();
        FReglas->Ejecutar(&IReglas::DespuesDeAbrir);
    }
    // The guard above gave back whatever the flag held on entry. Here it is lowered outright,
    // because while it is raised no change to a participant is noticed.
    Compartido().CargandoParticipante = false;
    FParticipantes->ComprobarEstadoParticipantes();
    ComprobarAdjunto();

    const TXMLCabeceraType cabecera = FRaiz.Get_Cabecera();
    FEstado = cabecera.Get_Estado();
    // Both presented states lock the form and show the code, but only the first one draws the
    // barcode. Any other status leaves the form open and clears the code.
    const bool presentada = FEstado == QLatin1String("Presentada"), manual = FEstado == QLatin1String("PresentadaM");
    if (presentada) {
        BloquearFormulario();
        MostrarCodigoConBarras(cabecera.Get_CodigoTAVEK());
    } else if (manual) {
        BloquearFormulario();
        MostrarCodigo(cabecera.Get_CodigoTAVEK());
    } else {
        BorrarCodigo();
        // The legal-form groups start disabled and are enabled again only if one of the two
        // answers that call for them is ticked. The participant's groups follow the same pattern
        // below.
        DeshabilitarGruposPJ();
        auto marcada = [](const TAsa<QAbstractButton>& b) { return b.Marcado(); };
        if (marcada(Fpj1) || marcada(Fpj2)) HabilitarGruposPJ();
        DeshabilitarGruposPJParticipante();
        if (marcada(Ffitxemppj1) || marcada(Ffitxemppj2)) HabilitarGruposPJParticipante();
    }
    TotalesCategorias();
    TotalesAnyos();
    ResumenActividades();
    if (presentada || manual)
        if (TPBEditEx* s = Fprojsubsector.Control(); s && s->text().isEmpty()) s->SetTag(5);
    return true;
}

// Rebuilds the main window's error list for the attachment alone: earlier errors are cleared, and
// one is added if the path names a file that is not in the folder. An empty path is no error, and
// without a main window nothing happens.
void TFZEMVO::ComprobarAdjunto() {
    IVentanaPrincipal* principal = FPrincipal();
    if (!principal) return;
    principal->ErroresLimpiar();
    TPBEditEx* ruta = Fruta.Control();
    if (ruta && !ruta->text().isEmpty() && !adjuntos::Existe(CarpetaAdjuntos(), ruta->text())) {
        if (IListaErrores* errores = principal->FErrores())
            errores->AnyadirError(
                FNombre, QStringLiteral("El arxiu ") + ruta->text() + QStringLiteral(" no es troba al directori de treball."),
                ruta, -1);
    }
    if (principal->ErroresConFilas()) principal->ErroresMostrar();
    else principal->ErroresOcultar();
}

// ---- Saving and the unchanged check -------------------------------------------------------------

void TFZEMVO::GuardarSolicitud() {
    // Runs before anything is serialised, so that what the rules still write is part of the saved
    // text.
    FReglas->Ejecutar(&IReglas::AntesDeGuardar);
    // FEstado is the form's working copy of the status; the header only receives it here.
    FRaiz.Get_Cabecera().Set_Estado(FEstado);
    // The document's parts in the order the unchanged check writes them, so that both texts agree
    // whatever order the file came in.
    OrdenFijo(FRaiz);
    // The base road: serialised once for both digests and the file, enciphered in memory, the file
    // replaced atomically.
    GuardarSolicitudEnFichero();
    // Comes after the write, so if saving throws, no attachment has been deleted yet.
    adjuntos::Borrar(CarpetaAdjuntos(), ComprobarIntegridadDirectorioGuardar());
    if (Compartido().ParticipanteModificado) GuardarExecute();
    Compartido().ParticipanteModificado = false;
}

// Completes the comparison document with the annexes. The participant on screen is stored into its
// annex first, so that the copies made afterwards include what the user has changed.
void TFZEMVO::CompletarComparacion(const TXMLDatosType& datos) {
    const TXMLAnexosType anexos = datos.Get_Anexos();
    anexos.Clear();
    TBandera comparando(Compartido().Comparando, true);
    // A validated participant is stored through the variant without a sender, made for this check;
    // any other is stored only when it has been changed.
    if (FParticipantes->ParticipanteSeleccionadoValidado()) FParticipantes->GuardarExecute(false);
    else if (Compartido().ParticipanteModificado) GuardarExecute();
    // A DOM node belongs to its own document, so each annex is imported as a deep copy before it
    // is appended; the open document keeps its own.
    for (const QDomElement& a : FRaiz.Get_Datos().Get_Anexos().Items())
        anexos.Elemento().appendChild(FDocumentoComparacion.importNode(a, true));
}

// ---- Attachment folder --------------------------------------------------------------------------

QString TFZEMVO::CarpetaAdjuntos() const { return adjuntos::Carpeta(FNombre); }

QStringList TFZEMVO::ObtenerFicherosDeDirectorio() const { return adjuntos::Ficheros(CarpetaAdjuntos()); }

// Takes the attachment's path from the document's field "ruta"; should several fields carry that
// name, the last one counts. With no document loaded the path stays empty.
QStringList TFZEMVO::ComprobarIntegridadDirectorio() const {
    QString ruta;
    if (!FRaiz.EsNulo()) {
        const TXMLCamposType campos = FRaiz.Get_Datos().Get_Campos();
        for (const QDomElement& e : campos.Items()) {
            const TXMLCampoType campo(e);
            if (campo.Get_Nombre() == QLatin1String("ruta")) ruta = campo.Get_Valor();
        }
    }
    return adjuntos::Sobrantes(CarpetaAdjuntos(), ruta);
}

// The counterpart used on saving: here the path comes from the control on screen, not from the
// document.
QStringList TFZEMVO::ComprobarIntegridadDirectorioGuardar() const {
    TPBEditEx* ruta = Fruta.Control();
    return adjuntos::Sobrantes(CarpetaAdjuntos(), ruta ? ruta->text() : QString());
}

// ---- Services -----------------------------------------------------------------------------------

namespace {
// The window to disable during a wait: the main window, or else the top-level window around the
// form. A form that is itself the top-level window gives null, and then nothing is disabled.
QWidget* VentanaDeEspera(QWidget* form) {
    if (QWidget* w = VentanaPrincipal()) return w;
    return form->window() != form ? form->window() : nullptr;
}
}  // namespace

void TFZEMVO::IniciarEspera(const QString& texto) {
    QWidget* principal = VentanaDeEspera(this);
    // Disabled before the wait window appears, so no input gets in between. If creating or showing
    // that window fails, the catch block enables the main window again before passing the
    // exception on.
    if (principal) principal->setEnabled(false);
    try {
        FVentanaEspera = new TFBarraEspera(this);
        FVentanaEspera->MostrarEspera(texto);
    } catch (...) {
        FinalizarEspera();
        throw;
    }
}

// May be called with no wait showing, as the destructor does. The main window is enabled even if
// no wait window exists, which is how a failed IniciarEspera is undone.
void TFZEMVO::FinalizarEspera() {
    if (FVentanaEspera) {
        FVentanaEspera->OcultarEspera();
        delete FVentanaEspera.data();
        FVentanaEspera = nullptr;
    }
    if (QWidget* principal = VentanaDeEspera(this)) principal->setEnabled(true);
}

// Ties a wait to a scope, so that an exception ends it too. When IniciarEspera throws in this
// constructor the destructor never runs, which is why IniciarEspera cleans up after itself.
TEsperaFormulario::TEsperaFormulario(TFZEMVO& form, const QString& texto) : FForm(&form) { form.IniciarEspera(texto); }
TEsperaFormulario::~TEsperaFormulario() {
    if (FForm) FForm->FinalizarEspera();
}

void TFZEMVO::LimpiarGrid(TStringAlignGrid* grid) {
    if (!grid) return;
    for (int f = 1; f < grid->RowCount(); ++f)
        for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, f, QString());
    // Two rows are the titles and one data row. The cells were blanked first, because shrinking
    // alone would leave the old contents in row 1.
    grid->SetRowCount(2);
    // The form's declaration tables with totals; the frame's own tables are the frame's.
    for (const TDescripcionTabla* t : {&datos::mem2_5, &datos::mem2_6}) {
        // The total fields belong to columns of these tables, so they are summed again from the
        // emptied grid; otherwise they would keep showing the old amounts.
        if (grid->objectName() != QLatin1String(t->Nombre)) continue;
        for (const TTotalColumna& x : t->Totales)
            if (TPBEditEx* e = Edit(QString::fromUtf8(x.Campo))) e->setText(SumarColumnaGrid(grid, x.Columna));
    }
}

// ---- Agency code (shown here; the lock is its own part) -----------------------------------------

void TFZEMVO::BorrarCodigo() {
    // Undoes MostrarCodigo and MostrarCodigoConBarras together: the image, the labels, the code in
    // the frame and the edit command, which is available only while a code is shown.
    if (QLabel* img = FIcodTAVEK_S_1.Control()) img->hide();
    for (const auto& c : FCodigos) c->Vaciar();
    // The lock is created near the end of FormCreate, so it may not exist yet.
    if (FBloqueo) FBloqueo->MostrarCodigoFrame(QString());
    if (IVentanaPrincipal* p = FPrincipal()) p->SetEditarEnabled(false);
}

void TFZEMVO::MostrarCodigo(const QString& codigo) {
    // The prefix is added here, so callers pass the bare code. The barcode image is not touched.
    for (const auto& c : FCodigos) c->SetTexto(QStringLiteral("ZERIVA ") + codigo);
    if (FBloqueo) FBloqueo->MostrarCodigoFrame(QStringLiteral("ZERIVA ") + codigo);
    if (IVentanaPrincipal* p = FPrincipal()) p->SetEditarEnabled(true);
}

void TFZEMVO::MostrarCodigoConBarras(const QString& codigo) {
    if (QLabel* img = FIcodTAVEK_S_1.Control()) {
        // The bars encode the application code, a hyphen and the bare code, without the prefix
        // that the labels show.
        const QImage barras = ImagenCodigoBarras(constantes::CodigoAplicacion() + QStringLiteral("-") + codigo);
        img->setPixmap(QPixmap::fromImage(barras));
        // The label takes the exact size of the image, so the bars are neither scaled nor cut.
        img->setFixedSize(barras.size());
        img->show();
    }
    MostrarCodigo(codigo);
}

void TFZEMVO::BloquearFormulario() { FBloqueo->Bloquear(); }
void TFZEMVO::DesbloquearFormulario() {
    // The answers' rules run again on what the answers hold: nothing the user typed is at stake.
    TBandera desbloqueando(Compartido().Desbloqueando, true);
    FBloqueo->Desbloquear();
}
void TFZEMVO::BteditarClick() { FBloqueo->Reeditar(); }
void TFZEMVO::ValidarSolicitud() { FReglas->Ejecutar(&IReglas::Validar); }

// ---- Wheel and splitter -------------------------------------------------------------------------

void TFZEMVO::ReglasRueda() {
    // The pages scroll as any scroll area does; on the first page the wheel leaves a focused choice
    // field alone, and the page too.
    QWidget* caja = &CajaExigida(QStringLiteral("sc1"));
    QScrollArea* a = AreaDeCaja(caja);
    if (!a) return;
    // Wheel events over the page reach the scroll area's viewport, not the area itself. The choice
    // fields get the filter as well, since they receive the wheel first when the pointer is over
    // them.
    a->viewport()->installEventFilter(this);
    for (TComboBoxExt* c : caja->findChildren<TComboBoxExt*>()) c->installEventFilter(this);
}

// Returning true swallows the wheel event and false lets it go on as usual. With a choice field of
// the first page focused, a notch over that page neither changes the choice nor scrolls.
bool TFZEMVO::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::Wheel) return TFSolicitud::eventFilter(objeto, evento);
    auto* w = qobject_cast<QWidget*>(objeto);
    QScrollArea* area = nullptr;
    for (QWidget* p = w; p; p = p->parentWidget())
        if ((area = qobject_cast<QScrollArea*>(p))) break;
    if (!area) return false;
    // The box is the widget inside the scroll area, so its name is read from there; the climb
    // above stops at the nearest area around the object.
    const QString caja = area->widget() ? area->widget()->objectName() : QString();
    // Otherwise the page scrolls as any scroll area does (as far a notch as the desktop's wheel
    // setting says), and an unfocused choice field keeps its wheel.
    return caja == QLatin1String("sc1") && qobject_cast<TComboBoxExt*>(QApplication::focusWidget());
}

void TFZEMVO::dfsSplitter1Moved() {
    // Puts the list's scroll area back at the top of its panel if a drag of the splitter has
    // shifted it; its horizontal position is kept.
    if (QScrollArea* a = AreaDeCaja(&CajaExigida(QStringLiteral("sc5"))); a && a->y() != 0) a->move(a->x(), 0);
}
