#include "form/ReglasTablas.h"

#include "form/UParticipantes.h"
#include "form/UZEMVO.h"
#include "framework/UDibujoTablas.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFCapital.h"
#include "subforms/UEditoresFila.h"
#include "subforms/UGridEntidad.h"
#include "subforms/UFrame_empresas.h"
#include "subforms/UFmem2_5.h"
#include "subforms/UFmem2_6.h"
#include "subforms/UFmem2_7.h"
#include "subforms/UPropietarioEditor.h"

#include <QLineEdit>
#include <QToolBar>

TReglasTablas::TReglasTablas(TFZEMVO& form)
    : QObject(&form), FForm(form), FComandos(std::make_unique<TComandosTablas>(*this, this)), FFinanciacion(*this),
      FDeclaracion(std::make_unique<TTablasDeclaracion>(*this, this)) {
    setObjectName(QStringLiteral("ReglasTablas"));
    FComandos->FTotalesFinanciacion = [this] {
        FFinanciacion.TotalesCategorias();
        FFinanciacion.TotalesAnyos();
    };
}

TReglasTablas::~TReglasTablas() = default;

void TReglasTablas::Instalar() {
    FComandos->Instalar();
    FFinanciacion.Instalar();
    FDeclaracion->Instalar();
    tablas::InstalarDibujos(*this);
}

TFrame_empresas* TReglasTablas::Frame() const {
    return FForm.Participantes() ? FForm.Participantes()->Frame() : nullptr;
}

QObject* TReglasTablas::ComponenteTablas(const QString& nombre, TAmbitoTabla ambito) const {
    if (ambito == TAmbitoTabla::Formulario)
        return FForm.BuscarComponente(nombre);
    const TFrame_empresas* f = Frame();
    return f ? f->ComponentesFrame().Buscar(nombre) : nullptr;
}

QToolBar* TReglasTablas::BarraTabla(const QString& grid, TAmbitoTabla ambito) const {
    if (ambito == TAmbitoTabla::Formulario)
        return FForm.Controles().BarraDe(grid);
    const TFrame_empresas* f = Frame();
    return f ? f->Constructor().BarraDe(grid) : nullptr;
}

void TReglasTablas::RegistrarComponenteTablas(QObject* componente) { FForm.RegistrarComponente(componente, ocNoGuardar); }

QList<QObject*> TReglasTablas::ComponentesTablas() const { return FForm.Componentes().Lista(); }

void TReglasTablas::AbrirEditorFila(const QString& editor, TStringAlignGrid* grid, int modo, const QString& caption) {
    // The entities' editor is made without owner; the expense editors are handed the form.
    const bool sinDueno = editor == QLatin1String("TFGridEntidad");
    EjecutarEditorFila(editor, sinDueno ? nullptr : &FForm, sinDueno ? nullptr : PropietarioEditor(grid), grid, modo, caption);
}

void TReglasTablas::AbrirEditorTabla(const TEditorTabla& editor, TStringAlignGrid* grid, int modo, const QString& caption) {
    // The entities' editor is made without owner; the expense editors are handed the form.
    const bool sinDueno = &editor == &kEditorGridEntidad;
    EjecutarEditorFila(editor, sinDueno ? nullptr : &FForm, sinDueno ? nullptr : PropietarioEditor(grid), grid, modo, caption);
}

IPropietarioEditor* TReglasTablas::PropietarioEditor(TStringAlignGrid* grid) {
    const TFrame_empresas* f = Frame();
    const bool delFrame = f && grid && f->ComponentesFrame().Buscar(grid->objectName()) == grid;
    return delFrame ? static_cast<IPropietarioEditor*>(&FPropietarioFrame) : &FPropietarioFormulario;
}

QString TReglasTablas::TPropietarioEditor::TextoFormulario(const QString& nombre) const {
    auto* e = qobject_cast<QLineEdit*>(FReglas.FForm.BuscarComponente(nombre));
    return e ? e->text() : QString();
}
QString TReglasTablas::TPropietarioEditor::AmbitoProyecto() const { return TextoFormulario(QStringLiteral("projambit")); }
QString TReglasTablas::TPropietarioEditor::dginiral() const { return TextoFormulario(QStringLiteral("dginiral")); }
QString TReglasTablas::TPropietarioEditor::dgfinral() const { return TextoFormulario(QStringLiteral("dgfinral")); }
QString TReglasTablas::TPropietarioEditor::projdurada() const { return TextoFormulario(QStringLiteral("projdurada")); }
bool TReglasTablas::TPropietarioEditor::Cargando() const { return FReglas.FForm.Cargando; }
void TReglasTablas::TPropietarioEditor::LimpiarGrid(TStringAlignGrid* grid) { FReglas.FForm.LimpiarGrid(grid); }

TStringAlignGrid* TReglasTablas::TPropietarioEditor::GridPorNombre(const QString& nombre) const {
    // A participant's tables first; the project-wide ones (the activities) are the form's.
    if (FFrame)
        if (const TFrame_empresas* f = FReglas.Frame())
            if (auto* g = qobject_cast<TStringAlignGrid*>(f->ComponentesFrame().Buscar(nombre))) return g;
    return qobject_cast<TStringAlignGrid*>(FReglas.FForm.BuscarComponente(nombre));
}

bool TReglasTablas::AbrirDialogoDeclaracion(const QString& dialogo, TStringAlignGrid* grid, bool nueva) {
    std::unique_ptr<TFDeclaracion> d;
    if (dialogo == QLatin1String("TFmem2_5"))
        d = std::make_unique<TFmem2_5>(&FForm);
    else if (dialogo == QLatin1String("TFmem2_6"))
        d = std::make_unique<TFmem2_6>(&FForm);
    else if (dialogo == QLatin1String("TFmem2_7"))
        d = std::make_unique<TFmem2_7>(&FForm);
    else if (dialogo == QLatin1String("TFCapital"))
        d = std::make_unique<TFCapital>(&FForm);
    else
        return false;
    d->Grid = grid;
    d->Propietario = this;
    return nueva ? d->NuevaFila() : d->EditarFila();
}

void TReglasTablas::TotalesSolicitante() { FForm.TotalesSolicitante(); }
void TReglasTablas::TotalesParticipante() {
    if (TParticipantes* p = FForm.Participantes())
        p->TotalesParticipante();
}
void TReglasTablas::ResumenActividades() { FForm.ResumenActividades(); }
void TReglasTablas::GuardarParticipante() { FForm.GuardarExecute(); }
TXMLSolicitudType TReglasTablas::RaizSolicitud() const { return FForm.Raiz(); }
bool TReglasTablas::AbriendoSolicitud() const { return FForm.Cargando; }
bool TReglasTablas::RetenerFinanciacion() { return FForm.RetenerFinanciacion(); }

void TReglasTablas::RecorrerParticipantes(const std::function<void()>& paso) {
    if (TParticipantes* p = FForm.Participantes())
        p->ParaCadaParticipante(paso);
}

void TReglasTablas::ActualizarTotalesDeclaracion(TStringAlignGrid* grid) { FDeclaracion->Totales(grid); }

void TReglasTablas::AjustarFilasDeclaracion(TStringAlignGrid* grid) {
    if (!grid)
        return;
    if (grid->objectName() == QLatin1String("mem2_5"))
        FDeclaracion->AjustarFilasMem2_5();
    else if (grid->objectName() == QLatin1String("mem2_6"))
        FDeclaracion->AjustarFilasMem2_6();
}
