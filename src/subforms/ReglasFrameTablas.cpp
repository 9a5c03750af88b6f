// The participant frame's own tables: the shareholders and the three declaration tables, their
// commands, column totals, row heights and drawing, and the frame's participant checks.
#include "subforms/ReglasFrame.h"

#include "common/UUtilidades.h"
#include "framework/PBEditEx.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UDibujoTablas.h"
#include "framework/UFilasTablas.h"
#include "framework/UIconosComando.h"
#include "framework/UInfoErrores2.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFCapital.h"
#include "subforms/UFmem2_5.h"
#include "subforms/UFmem2_6.h"
#include "subforms/UFmem2_7.h"
#include "subforms/UFrame_empresas.h"

#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace {

const QColor kRosa(216, 213, 249);  // $F9D5D8

struct TTablaFrame {
    const char* Grid;
    const char* Caja;  // the scroll box whose buttons command the table
    int Clave;         // a row is filled when this cell is not empty
    std::initializer_list<std::pair<const char*, int>> Totales;  // total field, column summed
};

// clang-format off
const TTablaFrame kTablas[] = {
    {"mem2_7", "sc9", 2, {{"mem2_7_11_4", 4}, {"mem2_7_11_6", 6}, {"mem2_7_11_7", 7}, {"mem2_7_11_8", 8}, {"mem2_7_11_9", 9}}},
    {"mem2_8", "sc5", 1, {{"mem2_8_11_2", 3}, {"mem2_8_11_3", 4}, {"mem2_8_11_4", 5}, {"mem2_8_11_5", 6}}},
    {"mem2_9", "sc6b", 1, {}},
};
// Three speed buttons per declaration page; the first two pages' are pressed by the form's tool bar.
struct TBotones {
    const char* Caja;
    const char* Afegir;
    const char* Eliminar;
    const char* Editar;
    bool Visibles;
};
const TBotones kBotones[] = {
    {"sc9", "SpeedButton7", "SpeedButton8", "SpeedButton9", false},
    {"sc5", "SpeedButton1", "SpeedButton2", "SpeedButton3", false},
    {"sc6b", "SpeedButton4", "SpeedButton5", "SpeedButton6", true},
};
// clang-format on

const TTablaFrame* TablaDe(const TStringAlignGrid* g) {
    if (!g) return nullptr;
    for (const TTablaFrame& t : kTablas)
        if (g->objectName() == QLatin1String(t.Grid)) return &t;
    return nullptr;
}

TAjustesDibujo AjustesDeclaracion() {
    TAjustesDibujo a;
    a.FuenteDatos = QStringLiteral("Courier New");
    a.TitulosCentrados = true;
    a.Centradas = Columnas({5, 6});
    a.Derecha = Columnas({3, 4});
    a.Seleccion = kRosa;
    return a;
}

TAjustesDibujo AjustesCapital() {
    TAjustesDibujo a;
    a.FuenteDatos = QStringLiteral("Courier New");
    a.TitulosCentrados = false;
    a.Centradas = Columnas({7, 8});
    a.Derecha = Columnas({1, 2, 3});
    a.Seleccion = kRosa;
    a.DesplazaConBarra = true;
    return a;
}

// Removes the data row `fila` (rows after it move up); the only data row is emptied instead.
void QuitarFila(TStringAlignGrid* g, int clave) {
    const int fila = g->Row();
    if (g->RowCount() > 2 && fila >= 1 && fila < g->RowCount()) {
        for (int r = fila; r < g->RowCount() - 1; ++r)
            for (int c = 0; c < g->ColCount(); ++c) g->SetCells(c, r, g->Cells(c, r + 1));
        g->SetRowCount(g->RowCount() - 1);
    } else if (g->RowCount() == 2 && !g->Cells(clave, 1).isEmpty()) {
        for (int c = 0; c < g->ColCount(); ++c) g->SetCells(c, 1, QString());
    }
}

}  // namespace

void TReglasFrame::InstalarTablas() {
    auto crearBoton = [this](QWidget* padre, const char* nombre, const char* caption, QToolBar* barra) {
        using tablas::TIconoComando;
        const QLatin1String c(caption);
        // A button bound for a tool bar starts without a parent: the bar takes it out of its parent
        // first, which inside the frame walks the whole form's focus chain.
        auto* b = new QToolButton(barra ? nullptr : padre);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setText(QString::fromUtf8(caption));
        b->setIcon(tablas::Icono(c == QLatin1String("Afegir")     ? TIconoComando::Afegir
                                 : c == QLatin1String("Eliminar") ? TIconoComando::Eliminar
                                                                  : TIconoComando::Editar));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        if (barra)
            barra->addWidget(b);
        else
            b->setVisible(false);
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

    // The shareholders' buttons on the table's own tool bar.
    if (TStringAlignGrid* capital = F.Grid(QStringLiteral("GridCapital_par"))) {
        QToolBar* barra = F.Constructor().BarraDe(QStringLiteral("GridCapital_par"));
        QWidget* padre = barra ? static_cast<QWidget*>(barra) : capital->parentWidget();
        auto* afegir = crearBoton(padre, "btnCapitalAfegir_par", "Afegir", barra);
        auto* eliminar = crearBoton(padre, "btnCapitalEliminar_par", "Eliminar", barra);
        auto* editar = crearBoton(padre, "btnCapitalEditar_par", "Editar", barra);
        connect(afegir, &QToolButton::clicked, this, [this] { EjecutarProtegido([this] { btnCapitalAfegir_parClick(); }); });
        connect(eliminar, &QToolButton::clicked, this,
                [this] { EjecutarProtegido([this] { btnCapitalEliminar_parClick(); }); });
        connect(editar, &QToolButton::clicked, this, [this] { EjecutarProtegido([this] { btnCapitalEditar_parClick(); }); });
        connect(capital, &TStringAlignGrid::DblClick, this,
                [this] { EjecutarProtegido([this] { btnCapitalEditar_parClick(); }); });
        TDibujoTablas::Instalar(capital, AjustesCapital());
    }

    for (const TBotones& b : kBotones) {
        QWidget* c = caja(b.Caja);
        TStringAlignGrid* grid = nullptr;
        for (const TTablaFrame& t : kTablas)
            if (QLatin1String(t.Caja) == QLatin1String(b.Caja)) grid = F.Grid(QString::fromLatin1(t.Grid));
        if (!c || !grid) continue;
        QToolBar* barra = b.Visibles ? F.Constructor().BarraDe(grid->objectName()) : nullptr;
        QWidget* padre = barra ? static_cast<QWidget*>(barra) : c;
        // A button finds its table through the scroll box that holds it.
        auto tabla = [this, c]() -> TStringAlignGrid* {
            for (const TTablaFrame& t : kTablas)
                if (c->objectName() == QLatin1String(t.Caja)) return F.Grid(QString::fromLatin1(t.Grid));
            return nullptr;
        };
        connect(crearBoton(padre, b.Afegir, "Afegir", barra), &QToolButton::clicked, this,
                [this, tabla] { EjecutarProtegido([&] { Action1Execute(tabla()); }); });
        connect(crearBoton(padre, b.Eliminar, "Eliminar", barra), &QToolButton::clicked, this,
                [this, tabla] { EjecutarProtegido([&] { Action2Execute(tabla()); }); });
        connect(crearBoton(padre, b.Editar, "Editar", barra), &QToolButton::clicked, this,
                [this, tabla] { EjecutarProtegido([&] { Action3Execute(tabla()); }); });
    }
    for (const TTablaFrame& t : kTablas) {
        TStringAlignGrid* g = F.Grid(QString::fromLatin1(t.Grid));
        if (!g) continue;
        connect(g, &TStringAlignGrid::DblClick, this, [this, g] { EjecutarProtegido([&] { mem2_7DblClick(g); }); });
        TDibujoTablas::Instalar(g, AjustesDeclaracion());
        for (const auto& [total, col] : t.Totales)
            if (TPBEditEx* e = F.Edit(QString::fromLatin1(total))) {
                e->setEnabled(false);
                e->SetColor(Qt::white);
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                e->setText(QStringLiteral("0,00"));
            }
    }
}

// ---- Shareholders ----

void TReglasFrame::btnCapitalAfegir_parClick() {
    TStringAlignGrid* g = F.Grid(QStringLiteral("GridCapital_par"));
    if (!g) return;
    const int antes = g->RowCount();
    if (g->RowCount() > 1 && !g->Cells(1, 1).isEmpty()) g->SetRowCount(g->RowCount() + 1);
    const int ultima = g->RowCount() - 1;
    for (int c = 0; c < 4; ++c) g->SetCells(c, ultima, QString());
    g->SetRow(ultima);
    bool r = false;
    {
        TFCapital dialogo(&F);
        dialogo.Grid = g;
        r = dialogo.NuevaFila();
    }
    if (!r && g->RowCount() > 2) g->SetRowCount(g->RowCount() - 1);
    if (g->RowCount() != antes) MarcarCambio();
}

void TReglasFrame::btnCapitalEliminar_parClick() {
    TStringAlignGrid* g = F.Grid(QStringLiteral("GridCapital_par"));
    if (!g) return;
    QuitarFila(g, 1);
    MarcarCambio();
}

void TReglasFrame::btnCapitalEditar_parClick() {
    TStringAlignGrid* g = F.Grid(QStringLiteral("GridCapital_par"));
    if (!g || g->Row() < 1 || g->Cells(1, g->Row()).isEmpty()) return;
    bool r = false;
    {
        TFCapital dialogo(&F);
        dialogo.Grid = g;
        r = dialogo.EditarFila();
    }
    if (r) MarcarCambio();
}

// ---- Declaration tables ----

void TReglasFrame::DeclaracionDialogo(TStringAlignGrid* grid, bool nueva) {
    std::unique_ptr<TFDeclaracion> d;
    const QString n = grid->objectName();
    if (n == QLatin1String("mem2_7"))
        d = std::make_unique<TFmem2_5>(&F);
    else if (n == QLatin1String("mem2_8"))
        d = std::make_unique<TFmem2_6>(&F);
    else
        d = std::make_unique<TFmem2_7>(&F);
    d->Grid = grid;
    const bool r = nueva ? d->NuevaFila() : d->EditarFila();
    d.reset();
    if (nueva && !r && grid->RowCount() > 2) grid->SetRowCount(grid->RowCount() - 1);
}

void TReglasFrame::Action1Execute(TStringAlignGrid* grid) {
    const TTablaFrame* t = TablaDe(grid);
    if (!t) return;
    if (grid->RowCount() > 1 && !grid->Cells(t->Clave, 1).isEmpty()) grid->SetRowCount(grid->RowCount() + 1);
    grid->SetRow(grid->RowCount() - 1);
    DeclaracionDialogo(grid, true);
    Totales(grid);
}

void TReglasFrame::Action2Execute(TStringAlignGrid* grid) {
    const TTablaFrame* t = TablaDe(grid);
    if (!t) return;
    QuitarFila(grid, t->Clave);
    Totales(grid);
    if (grid->objectName() == QLatin1String("mem2_9")) NumerarFilasGrid(grid);
}

void TReglasFrame::Action3Execute(TStringAlignGrid* grid) {
    const TTablaFrame* t = TablaDe(grid);
    if (!t) return;
    if (grid->Row() >= 1 && !grid->Cells(t->Clave, grid->Row()).isEmpty()) DeclaracionDialogo(grid, false);
    Totales(grid);
}

void TReglasFrame::Totales(TStringAlignGrid* grid) {
    const TTablaFrame* t = TablaDe(grid);
    if (!t) return;
    // Every sum first: a cell that is no amount leaves every total as it was.
    QList<QPair<QString, QString>> textos;
    for (const auto& [total, col] : t->Totales)
        textos.append({QString::fromLatin1(total), FormatearImporte(SumaColumna(grid, col))});
    for (const auto& [total, texto] : textos) SetTexto(total, texto);
}

void TReglasFrame::LimpiarGrid(TStringAlignGrid* grid) {
    if (!grid) return;
    for (int r = 1; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, QString());
    grid->SetRowCount(2);
    Totales(grid);
}

void TReglasFrame::AjustarFilasMem2_7() {
    if (TStringAlignGrid* g = F.Grid(QStringLiteral("mem2_7"))) AjustarFilas(g);
}

void TReglasFrame::AjustarFilasMem2_8() {
    if (TStringAlignGrid* g = F.Grid(QStringLiteral("mem2_8"))) AjustarFilas(g);
}

double TReglasFrame::SumaCapital() const {
    TStringAlignGrid* g = F.Grid(QStringLiteral("GridCapital_par"));
    return g ? SumaParticipacion(g) : 0;
}

// ---- Participant checks ----

bool TFrame_empresas::ValidarObligados(IListaErrores* errores, const QString& solicitud) {
    if (!errores) return false;
    if (TStringAlignGrid* capital = Grid(QStringLiteral("GridCapital_par"))) {
        if (capital->RowCount() == 2 && capital->Cells(1, 1).isEmpty())
            errores->AnyadirError(solicitud, QStringLiteral("El camp \"distribució de capital\" no pot estar buit."), capital, -1);
        else if (FReglas->SumaCapital() != 100)
            errores->AnyadirError(solicitud,
                                  QStringLiteral("Ha de reomplir el quadre de la distribució del capital fins que "
                                                 "s'especifiqui el 100% de participació."),
                                  capital, -1);
    }
    TPBEditEx* total = Edit(QStringLiteral("fdespesatotalanys"));
    TPBEditEx* ea5 = Edit(QStringLiteral("ea5"));
    if (total && ea5 && !total->text().isEmpty() && !ea5->text().isEmpty() &&
        TextoANumero(QuitarPuntos(total->text())) != TextoANumero(QuitarPuntos(ea5->text())))
        errores->AnyadirError(solicitud,
                              QStringLiteral("El import consignat al camp \"Total despesa subvencionable per anys\" ha de "
                                             "ser igual que el valor consignat al camp \"Total cost subvencionable\""),
                              total, -1);
    if (ea5 && (ea5->text().isEmpty() || ea5->text() == QLatin1String("0,00")))
        errores->AnyadirError(solicitud,
                              QStringLiteral("La contribució al pressupost del projecte de l'empresa/entitat participant "
                                             "ha de ser més gran que zero."),
                              Grid(QStringLiteral("dcd3")), -1);
    return false;
}

void TFrame_empresas::LimpiarGrid(TStringAlignGrid* grid) { FReglas->LimpiarGrid(grid); }
void TFrame_empresas::ActualizarTotalesDeclaracion(TStringAlignGrid* grid) { FReglas->Totales(grid); }
void TFrame_empresas::AjustarFilasDeclaracion(TStringAlignGrid* grid) {
    if (grid && grid->objectName() == QLatin1String("mem2_7")) FReglas->AjustarFilasMem2_7();
    if (grid && grid->objectName() == QLatin1String("mem2_8")) FReglas->AjustarFilasMem2_8();
}
