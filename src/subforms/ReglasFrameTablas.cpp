// The participant frame's own tables: the shareholders and the three declaration tables (whose
// commands and totals are the declaration tables' one implementation), their tool bars, drawing
// and row heights, and the frame's participant checks.
#include "subforms/ReglasFrame.h"

#include "common/UUtilidades.h"
#include "framework/PBEditEx.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UDibujoTablas.h"
#include "framework/UFilasTablas.h"
#include "framework/UIconosComando.h"
#include "framework/UInfoErrores2.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFrame_empresas.h"

#include <QToolBar>
#include <QToolButton>

namespace {

using definicion::GridCapital_par;

// The scroll box whose buttons command each declaration table, and whether the buttons stand on the
// table's tool bar: the first two tables' are hidden, pressed by the form's tool bar.
struct TCajaTabla {
    const TDefinicionTabla* Tabla;
    const char* Caja;
    bool Visibles;
};
const TCajaTabla kCajas[] = {
    {&definicion::mem2_7p, "sc9", false},
    {&definicion::mem2_8p, "sc5", false},
    {&definicion::mem2_9p, "sc6b", true},
};
const char* const kCaptions[] = {"Afegir", "Eliminar", "Editar"};

QString Nombre(const TDefinicionTabla& t) { return QString::fromLatin1(t.Nombre()); }

}  // namespace

void TReglasFrame::InstalarTablas() {
    auto crearBoton = [this](QWidget* padre, const QString& nombre, const char* caption, QToolBar* barra) {
        using tablas::TIconoComando;
        const QLatin1String c(caption);
        // A button bound for a tool bar starts without a parent: the bar takes it out of its parent
        // first, which inside the frame walks the whole form's focus chain.
        auto* b = new QToolButton(barra ? nullptr : padre);
        b->setObjectName(nombre);
        b->setText(QString::fromUtf8(caption));
        b->setIcon(tablas::Icono(c == QLatin1String("Afegir")     ? TIconoComando::Afegir
                                 : c == QLatin1String("Eliminar") ? TIconoComando::Eliminar
                                                                  : TIconoComando::Editar));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        if (barra) barra->addWidget(b);
        else b->setVisible(false);
        // Pressed by the commands (which a lock disables) or on their table's tool bar (which a lock
        // disables): the lock leaves the button itself alone.
        F.RegistrarComponente(b, ocNoGuardar | ocSinBloqueo);
        return b;
    };
    auto caja = [this](const char* nombre) -> QWidget* {
        for (QWidget* c : F.Cajas())
            if (c->objectName() == QLatin1String(nombre)) return c;
        return nullptr;
    };
    // The add, delete and edit commands of a table, by their place in its definition's names; each
    // finds its grid when it runs.
    auto comando = [this](const TDefinicionTabla* t, int i) {
        return [this, t, i] {
            EjecutarProtegido([&] {
                TStringAlignGrid* g = F.Grid(Nombre(*t));
                if (i == 0) FDeclaracion.Anyadir(g);
                else if (i == 1) FDeclaracion.Eliminar(g);
                else FDeclaracion.Editar(g);
            });
        };
    };
    auto botones = [&](const TDefinicionTabla* t, QWidget* padre, QToolBar* barra) {
        const QStringList nombres = QString::fromLatin1(t->Comandos).split(QLatin1Char('|'));
        for (int i = 0; i < 3; ++i)
            connect(crearBoton(padre, nombres.value(i), kCaptions[i], barra), &QToolButton::clicked, this, comando(t, i));
    };

    // The shareholders' buttons on the table's own tool bar.
    if (TStringAlignGrid* capital = F.Grid(Nombre(GridCapital_par))) {
        QToolBar* barra = F.Constructor().BarraDe(Nombre(GridCapital_par));
        botones(&GridCapital_par, barra ? static_cast<QWidget*>(barra) : capital->parentWidget(), barra);
        connect(capital, &TStringAlignGrid::DblClick, this, comando(&GridCapital_par, 2));
        TDibujoTablas::Instalar(capital, *GridCapital_par.Dibujo);
    }

    for (const TCajaTabla& k : kCajas) {
        QWidget* c = caja(k.Caja);
        TStringAlignGrid* grid = F.Grid(Nombre(*k.Tabla));
        if (!c || !grid) continue;
        QToolBar* barra = k.Visibles ? F.Constructor().BarraDe(grid->objectName()) : nullptr;
        botones(k.Tabla, barra ? static_cast<QWidget*>(barra) : c, barra);
    }
    for (const TCajaTabla& k : kCajas) {
        TStringAlignGrid* g = F.Grid(Nombre(*k.Tabla));
        if (!g) continue;
        connect(g, &TStringAlignGrid::DblClick, this, comando(k.Tabla, 2));
        TDibujoTablas::Instalar(g, *k.Tabla->Dibujo);
        for (const TTotalColumna& total : k.Tabla->Datos->Totales)
            if (TPBEditEx* e = F.Edit(QString::fromLatin1(total.Campo))) {
                e->setEnabled(false);
                e->SetColor(Qt::white);
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                e->setText(QStringLiteral("0,00"));
            }
    }
}

// ---- Shareholders and declaration tables ----

void TReglasFrame::btnCapitalAfegir_parClick() { FDeclaracion.Anyadir(F.Grid(Nombre(GridCapital_par))); }
void TReglasFrame::btnCapitalEliminar_parClick() { FDeclaracion.Eliminar(F.Grid(Nombre(GridCapital_par))); }
void TReglasFrame::btnCapitalEditar_parClick() { FDeclaracion.Editar(F.Grid(Nombre(GridCapital_par))); }

bool TReglasFrame::AbrirDeclaracion(const TDefinicionTabla& tabla, TStringAlignGrid* grid, bool nueva) {
    return EjecutarDialogoDeclaracion(*tabla.Editor, &F, nullptr, grid, nueva);
}

void TReglasFrame::LimpiarGrid(TStringAlignGrid* grid) {
    if (!grid) return;
    for (int r = 1; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, QString());
    grid->SetRowCount(2);
    Totales(grid);
}

void TReglasFrame::AjustarFilasMem2_7() {
    if (TStringAlignGrid* g = F.Grid(Nombre(definicion::mem2_7p))) AjustarFilas(g);
}

void TReglasFrame::AjustarFilasMem2_8() {
    if (TStringAlignGrid* g = F.Grid(Nombre(definicion::mem2_8p))) AjustarFilas(g);
}

double TReglasFrame::SumaCapital() const { return FGridCapital_par ? SumaParticipacion(FGridCapital_par.Grid()) : 0; }

// ---- Participant checks ----

void TReglasFrame::ValidarObligados(IListaErrores* errores, const QString& solicitud) const {
    if (!errores) return;
    const auto error = [&](const QString& mensaje, const TAsaBase& control) {
        errores->AnyadirError(solicitud, mensaje, control.Widget(), -1);
    };
    if (FGridCapital_par) {
        if (FGridCapital_par.Filas() == 2 && FGridCapital_par.Celda(1, &TColumnasDatos::Clave).isEmpty())
            error(QStringLiteral("El camp \"distribució de capital\" no pot estar buit."), FGridCapital_par);
        else if (SumaCapital() != 100)
            error(QStringLiteral("Ha de reomplir el quadre de la distribució del capital fins que s'especifiqui el 100% de "
                                 "participació."),
                  FGridCapital_par);
    }
    const QString total = Ffdespesatotalanys.Texto(), ea5 = Fea5.Texto();
    const std::optional<double> anys = ValorImporte(total), coste = ValorImporte(ea5);
    if (anys && coste && *anys != *coste)
        error(QStringLiteral("El import consignat al camp \"Total despesa subvencionable per anys\" ha de ser igual que el "
                             "valor consignat al camp \"Total cost subvencionable\""),
              Ffdespesatotalanys);
    if (Fea5 && (ea5.isEmpty() || ea5 == QLatin1String("0,00")))
        error(QStringLiteral("La contribució al pressupost del projecte de l'empresa/entitat participant ha de ser més gran "
                             "que zero."),
              Fdcd3);
}

bool TFrame_empresas::ValidarObligados(IListaErrores* errores, const QString& solicitud) {
    FReglas->ValidarObligados(errores, solicitud);
    return false;
}

void TFrame_empresas::LimpiarGrid(TStringAlignGrid* grid) { FReglas->LimpiarGrid(grid); }
void TFrame_empresas::ActualizarTotalesDeclaracion(TStringAlignGrid* grid) { FReglas->Totales(grid); }
void TFrame_empresas::AjustarFilasDeclaracion(TStringAlignGrid* grid) {
    if (grid && grid->objectName() == QLatin1String("mem2_7")) FReglas->AjustarFilasMem2_7();
    if (grid && grid->objectName() == QLatin1String("mem2_8")) FReglas->AjustarFilasMem2_8();
}
