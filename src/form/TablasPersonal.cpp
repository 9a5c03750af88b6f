#include "form/TablasPersonal.h"

#include "framework/Uoperaciones_grids.h"
#include "platform/MessageBoxes.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/DefinicionesTablas.h"
#include "subforms/UGridDetallPersonal.h"

#include <QToolBar>

namespace {

constexpr auto F = TAmbitoTabla::Formulario;
constexpr auto P = TAmbitoTabla::Frame;

const QString kCaptionAddicional = QStringLiteral("Dades addicionals sobre el personal dedicat al projecte");

const TDefinicionTabla& Lista(TAmbitoTabla a) { return a == F ? definicion::per : definicion::perp; }

// The tables that name a person, by their definitions (scope, total field and amount column), and
// the column that holds the name.
struct TDependiente {
    const TDefinicionTabla& Tabla;
    int ColumnaNombre;
};
TDependiente Dependiente(const TDefinicionTabla& d) { return {d, d.Roles().Persona}; }
const TDependiente kDependientes[] = {
    Dependiente(definicion::dpc),          Dependiente(definicion::dpcp),
    Dependiente(definicion::rolActivitat), Dependiente(definicion::rolActivitatGes),
    Dependiente(definicion::dpc2),         Dependiente(definicion::rolActivitatp),
};

}  // namespace

TTablasPersonal::TAsasDependiente::TAsasDependiente(TAsas& asas, const TDefinicionTabla& tabla) : Tabla(asas, *tabla.Datos) {
    if (*tabla.Total()) Total.emplace(asas, tabla.Total(), tabla.Ambito());
}

TTablasPersonal::TTablasPersonal(IContextoReglas& form, QObject* parent) : QObject(parent), FForm(form) {
    setObjectName(QStringLiteral("TablasPersonal"));
    for (const TDependiente& d : kDependientes) FDependientes.emplace_back(FAsas, d.Tabla);
}

void TTablasPersonal::Instalar() {
    FAsas.Resolver(FForm);
    using tablas::TIconoComando;
    for (TAmbitoTabla a : {F, P}) {
        const QString g = Lista(a).Nombre();
        QToolBar* barra = FForm.BarraTabla(g, a);
        tablas::CrearAccion(FForm, this, g + "_nuevo", "Afegir", TIconoComando::Afegir, barra, [this, a] { Nuevo(a); });
        tablas::CrearAccion(FForm, this, g + "_eliminar", "Eliminar", TIconoComando::Eliminar, barra,
                            [this, a] { Eliminar(a); });
        tablas::CrearAccion(FForm, this, g + "_editar", "Editar", TIconoComando::Editar, barra, [this, a] { Editar(a); });
        tablas::CrearAccion(FForm, this, g + "_editar_addicional", "Dades addicionals", TIconoComando::Editar, barra,
                            [this, a] { EditarAddicional(a); });
    }
}

void TTablasPersonal::Despues(TAmbitoTabla ambito) {
    if (ambito == P) FForm.GuardarParticipante();
}

void TTablasPersonal::Nuevo(TAmbitoTabla ambito) {
    const TDefinicionTabla& d = Lista(ambito);
    const TAsaTabla& g = Personal(ambito);
    if (!g) return;
    FForm.AbrirEditorTabla(*d.Editor, g.Grid(), 0, QString::fromUtf8(d.Caption));
    Despues(ambito);
}

void TTablasPersonal::Editar(TAmbitoTabla ambito) {
    const TDefinicionTabla& d = Lista(ambito);
    const TAsaTabla& g = Personal(ambito);
    if (!g.ConFilas()) return;
    FForm.AbrirEditorTabla(*d.Editor, g.Grid(), 1, QString::fromUtf8(d.Caption));
    Despues(ambito);
}

void TTablasPersonal::EditarAddicional(TAmbitoTabla ambito) {
    const TAsaTabla& g = Personal(ambito);
    if (g.Celda(1, &TColumnasDatos::Cargo).isEmpty()) return;
    // The staff's second editor: not the table's own, so not on its definition.
    FForm.AbrirEditorTabla(kEditorGridDetallPersonal, g.Grid(), 1, kCaptionAddicional);
    Despues(ambito);
}

void TTablasPersonal::Eliminar(TAmbitoTabla ambito) {
    const TAsaTabla& persona = Personal(ambito);
    if (!persona || persona.Fila() < 1) return;
    if (!plat::confirmDeletion(QStringLiteral("Aquest canvi suposa esborrar les dades introduides de la persona i els seus "
                                              "desglossaments associats, desitja continuar?")))
        return;
    const int fila = persona.Fila();
    const QString nombre = persona.Celda(fila, &TColumnasDatos::Persona);
    for (size_t i = 0; i < FDependientes.size(); ++i) {
        const auto& [d, columnaNombre] = kDependientes[i];
        const TAsasDependiente& asas = FDependientes[i];
        if (d.Ambito() != ambito) continue;
        TStringAlignGrid* t = asas.Tabla.Grid();
        if (!t) continue;
        EliminarFilasPorValor(t, nombre, columnaNombre);
        if (asas.Total) asas.Total->SetTexto(SumarColumnaGrid(t, d.Roles().Importe));
    }
    EliminarFilaGrid(persona.Grid(), fila);
    // The category totals first: the summaries read the indirect figures they write.
    if (ambito == F) FForm.TotalesSolicitante();
    else FForm.TotalesParticipante();
    FForm.ResumenActividades();
    FForm.TotalesFinanciacion();
    Despues(ambito);
}
