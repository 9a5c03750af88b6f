#include "form/TablasPrototipo.h"

#include "framework/CheckBoxEx.h"
#include "framework/UDespachadorSalida.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/MessageBoxes.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/DefinicionesTablas.h"

#include <QToolBar>

namespace {
constexpr auto F = TAmbitoTabla::Formulario;
}  // namespace

TTablasPrototipo::TTablasPrototipo(IContextoReglas& form, QObject* parent) : QObject(parent), FForm(form) {
    setObjectName(QStringLiteral("TablasPrototipo"));
}

void TTablasPrototipo::Instalar() {
    FAsas.Resolver(FForm);
    using tablas::TIconoComando;
    auto acciones = [this](const QString& grid, std::function<void()> nuevo, std::function<void()> eliminar,
                           std::function<void()> editar) {
        QToolBar* barra = FForm.BarraTabla(grid, F);
        tablas::CrearAccion(FForm, this, grid + "_nuevo", "Afegir", TIconoComando::Afegir, barra, std::move(nuevo));
        tablas::CrearAccion(FForm, this, grid + "_eliminar", "Eliminar", TIconoComando::Eliminar, barra, std::move(eliminar));
        tablas::CrearAccion(FForm, this, grid + "_editar", "Editar", TIconoComando::Editar, barra, std::move(editar));
    };
    acciones(
        "ppp", [this] { ppp_nuevoExecute(); }, [this] { ppp_eliminarExecute(); }, [this] { ppp_editarExecute(); });
    acciones(
        "lliu", [this] { lliu_nuevoExecute(); }, [this] { lliu_eliminarExecute(); }, [this] { lliu_editarExecute(); });
    for (const TAsa<QWidget>* t : {&Fedt_totppp_1, &Fedt_totppp_2}) tablas::MarcarTotal(t->Objeto());
    // The prototype table and its tool bar open only with the answer yes.
    HabilitarBarra(false);
    HabilitarTabla(false);
    for (const TAsa<TCheckBoxEx>* n : {&Fprop1, &Fprop2}) {
        TCheckBoxEx* caja = n->Control();
        if (!caja) continue;
        // A tick by the program runs the rule up to the question; only a user's click may ask it.
        connect(caja, &QCheckBox::toggled, this, [this, caja] { EjecutarProtegido([&] { prop1Click(caja, false); }); });
        connect(caja, &QCheckBox::clicked, this, [this, caja] { EjecutarProtegido([&] { prop1Click(caja, true); }); });
    }
}

void TTablasPrototipo::HabilitarBarra(bool habilitar) {
    if (QToolBar* b = FForm.BarraTabla(QStringLiteral("ppp"), F)) b->setEnabled(habilitar);
}

void TTablasPrototipo::HabilitarTabla(bool habilitar) {
    if (QWidget* g = Fppp.Widget()) g->setEnabled(habilitar);
}

void TTablasPrototipo::TotalesPrototipos() {
    if (!Fppp) return;
    Fedt_totppp_1.SetTexto(Fppp.Suma(&TColumnasDatos::Coste));
    Fedt_totppp_2.SetTexto(Fppp.Suma(&TColumnasDatos::PrecioVenta));
}

void TTablasPrototipo::AbrirPrototipos(int modo) {
    // The editor takes the table's heading while it has one.
    const TDefinicionTabla& d = definicion::ppp;
    FForm.AbrirEditorTabla(*d.Editor, Fppp.Grid(), modo, tablas::CaptionEditor(FForm, d, F));
    TotalesPrototipos();
}

void TTablasPrototipo::ppp_nuevoExecute() {
    if (Fppp) AbrirPrototipos(0);
}

void TTablasPrototipo::ppp_editarExecute() {
    if (Fppp.ConFilas()) AbrirPrototipos(1);
}

void TTablasPrototipo::ppp_eliminarExecute() {
    if (!Fppp || Fppp.Fila() < 1) return;
    EliminarFilaGrid(Fppp.Grid(), Fppp.Fila());
    TotalesPrototipos();
}

void TTablasPrototipo::lliu_nuevoExecute() {
    if (Flliu) FForm.AbrirEditorTabla(*definicion::lliu.Editor, Flliu.Grid(), 0, {});
}

void TTablasPrototipo::lliu_editarExecute() {
    if (Flliu.ConFilas()) FForm.AbrirEditorTabla(*definicion::lliu.Editor, Flliu.Grid(), 1, {});
}

void TTablasPrototipo::lliu_eliminarExecute() {
    if (Flliu && Flliu.Fila() >= 1) EliminarFilaGrid(Flliu.Grid(), Flliu.Fila());
}

void TTablasPrototipo::prop1Click(TCheckBoxEx* caja, bool porUsuario) {
    TStringAlignGrid* ppp = Fppp.Grid();
    if (!caja || !Fprop1 || !Fprop2 || !ppp) return;
    if (caja->isChecked())
        for (const TAsa<TCheckBoxEx>* otra : {&Fprop1, &Fprop2})
            if (otra->Widget() != caja && otra->Marcado()) otra->SetMarcado(false);
    if (Fprop1.Marcado()) {
        HabilitarBarra(true);
        HabilitarTabla(true);
    }
    if (Fprop1.Marcado() && !Fprop2.Marcado()) return;
    if (!porUsuario) return;
    HabilitarBarra(false);
    if (!Fppp.ConFilas()) {
        HabilitarTabla(false);
        return;
    }
    if (plat::confirmDeletion(
            QStringLiteral("Aquest canvi suposa esborrar les dades de la taula Desenvolupament de prototips o "
                           "plantes pilot, desitja continuar?"))) {
        EliminarFilasPorId(ppp, ppp->Cells(ppp->ColCount(), ppp->Row() < 1 ? 1 : ppp->Row()));
        TotalesPrototipos();
        HabilitarTabla(false);
    } else {
        // Back to yes: its own rule opens the table and its tool bar again.
        Fprop1.SetMarcado(true);
        Fprop1.Widget()->setFocus();
    }
}
