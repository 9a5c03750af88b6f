#include "form/TablasDeclaracion.h"

#include "common/UUtilidades.h"
#include "framework/UFilasTablas.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/DefinicionesTablas.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QToolBar>
#include <vector>

namespace {

constexpr auto F = TAmbitoTabla::Formulario;

struct TTabla {
    const char* Grid;
    const TEditorTabla* Dialogo;
    int Clave;  // the key column: a row is filled when its cell is not empty
    std::vector<std::pair<const char*, int>> Totales;  // total field, column summed
};

// clang-format off
const std::vector<TTabla>& Tablas() {
    static const std::vector<TTabla> t = {
        {"mem2_5", definicion::mem2_5.Editor, 2,
         {{"mem2_5_11_4", 4}, {"mem2_5_11_6", 6}, {"mem2_5_11_7", 7}, {"mem2_5_11_8", 8}, {"mem2_5_11_9", 9}}},
        {"mem2_6", definicion::mem2_6.Editor, 1, {{"mem2_6_11_2", 3}, {"mem2_6_11_3", 4}, {"mem2_6_11_4", 5}, {"mem2_6_11_5", 6}}},
        {"mem2_7", definicion::mem2_7.Editor, 1, {}},
        {"GridCapital", definicion::GridCapital.Editor, 1, {}},
    };
    return t;
}
// clang-format on

const TTabla* TablaDe(const TStringAlignGrid* g) {
    if (!g)
        return nullptr;
    for (const TTabla& t : Tablas())
        if (g->objectName() == QLatin1String(t.Grid))
            return &t;
    return nullptr;
}

const QColor kColorEditable(254, 244, 205);  // $CDF4FE
const QColor kColorNoAplica(239, 239, 239);  // $EFEFEF

}  // namespace

TTablasDeclaracion::TTablasDeclaracion(IContextoReglas& form, QObject* parent) : QObject(parent), FForm(form) {
    setObjectName(QStringLiteral("TablasDeclaracion"));
}

void TTablasDeclaracion::Instalar() {
    using tablas::CrearAccion;
    using I = tablas::TIconoComando;
    TStringAlignGrid* m5 = tablas::Grid(FForm, "mem2_5");
    TStringAlignGrid* m6 = tablas::Grid(FForm, "mem2_6");
    TStringAlignGrid* m7 = tablas::Grid(FForm, "mem2_7");
    // Each page's items reach the shared commands bound to the page's own table.
    struct TBarra {
        TStringAlignGrid* Grid;
        const char* Grid_;
        const char* Nuevo;
        const char* Eliminar;
        const char* Editar;
    };
    const TBarra barras[] = {
        {m5, "mem2_5", "Action4", "Action5", "Action6"},
        {m6, "mem2_6", "mem2_6_Afegir", "mem2_6_Eliminar", "mem2_6_Editar"},
        {m7, "mem2_7", "Action1", "Action2", "Action3"},
    };
    for (const TBarra& b : barras) {
        QToolBar* barra = FForm.BarraTabla(b.Grid_, F);
        TStringAlignGrid* g = b.Grid;
        CrearAccion(FForm, this, b.Nuevo, "Afegir", I::Afegir, barra, [this, g] { Action1Execute(g); });
        CrearAccion(FForm, this, b.Eliminar, "Eliminar", I::Eliminar, barra, [this, g] { Action2Execute(g); });
        CrearAccion(FForm, this, b.Editar, "Editar", I::Editar, barra, [this, g] { Action3Execute(g); });
        if (g)
            connect(g, &TStringAlignGrid::DblClick, this, [this, g] { tablas::Ejecutar([this, g] { mem2_5DblClick(g); }); });
    }
    // The frame's other-aid and minimis tables have their own commands; these items press them.
    const std::pair<const char*, const char*> relevos[] = {
        {"Action7", "SpeedButton7"}, {"Action8", "SpeedButton8"}, {"Action9", "SpeedButton9"},
        {"mem2_8_Afegir", "SpeedButton1"}, {"mem2_8_Eliminar", "SpeedButton2"}, {"mem2_8_Editar", "SpeedButton3"},
    };
    const I iconos[] = {I::Afegir, I::Eliminar, I::Editar};
    for (int i = 0; i < 6; ++i) {
        const QString boton = relevos[i].second;
        const QString nombre = relevos[i].first;
        const QString caption = i % 3 == 0 ? "Afegir" : i % 3 == 1 ? "Eliminar" : "Editar";
        // On the frame's tool bar only when the frame has the button: an item that does nothing
        // would only mislead.
        const bool hayBoton = qobject_cast<QAbstractButton*>(FForm.Componente(boton, TAmbitoTabla::Frame));
        QToolBar* barra = hayBoton ? FForm.BarraTabla(i < 3 ? "mem2_7" : "mem2_8", TAmbitoTabla::Frame) : nullptr;
        CrearAccion(FForm, this, nombre, caption, iconos[i % 3], barra, [this, boton] { PulsarEnFrame(boton); });
    }

    TStringAlignGrid* capital = tablas::Grid(FForm, "GridCapital");
    QToolBar* barra = FForm.BarraTabla("GridCapital", F);
    // The page's own buttons run the commands; without them, actions on the table's tool bar do.
    auto capitalComando = [&](const char* nombre, const char* caption, I icono, std::function<void()> comando) {
        if (auto* b = qobject_cast<QAbstractButton*>(FForm.Componente(nombre, F))) {
            b->setIcon(tablas::Icono(icono));
            connect(b, &QAbstractButton::clicked, this, [comando = std::move(comando)] { tablas::Ejecutar(comando); });
        } else {
            CrearAccion(FForm, this, nombre, caption, icono, barra, std::move(comando));
        }
    };
    capitalComando("btnCapitalAfegir", "Afegir", I::Afegir, [this] { btnCapitalAfegirClick(); });
    capitalComando("btnCapitalEliminar", "Eliminar", I::Eliminar, [this] { btnCapitalEliminarClick(); });
    capitalComando("btnCapitalEditar", "Editar", I::Editar, [this] { btnCapitalEditarClick(); });
    if (capital)
        connect(capital, &TStringAlignGrid::DblClick, this, [this] { tablas::Ejecutar([this] { btnCapitalEditarClick(); }); });

    for (const TTabla& t : Tablas())
        for (const auto& [total, col] : t.Totales)
            tablas::MarcarTotal(FForm.Componente(total, F));

    for (int i = 1; i <= 10; ++i) {
        auto* caja = qobject_cast<QCheckBox*>(FForm.Componente(QStringLiteral("mesura%1").arg(i), F));
        if (caja)
            connect(caja, &QCheckBox::toggled, this, [this, caja] { mesura1Click(caja); });
        if (caja && i == 10)
            mesura1Click(caja);  // the other measures start as the unticked box leaves them
    }
}

void TTablasDeclaracion::Afegir(TStringAlignGrid* grid, int clave, const TEditorTabla& dialogo) {
    // A filled last row gets a new row after it; an empty one (the empty table's) is reused.
    if (!grid->Cells(clave, grid->RowCount() - 1).isEmpty())
        grid->SetRowCount(grid->RowCount() + 1);
    grid->SetRow(grid->RowCount() - 1);
    const bool editada = FForm.AbrirDialogoDeclaracion(dialogo, grid, true);
    // The dialog leaves an empty row after the last accepted one; the only data row stays.
    if (!editada && grid->RowCount() > 2 && grid->Cells(clave, grid->RowCount() - 1).isEmpty())
        grid->SetRowCount(grid->RowCount() - 1);
}

void TTablasDeclaracion::Eliminar(TStringAlignGrid* grid, int clave) {
    const int filas = grid->RowCount();
    const int fila = grid->Row();
    if (filas > 2 && fila >= 1 && fila < filas) {
        for (int r = fila; r < filas - 1; ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                grid->SetCells(c, r, grid->Cells(c, r + 1));
        grid->SetRowCount(filas - 1);
    } else if (filas == 2 && !grid->Cells(clave, 1).isEmpty()) {
        for (int c = 0; c < grid->ColCount(); ++c)
            grid->SetCells(c, 1, QString());
    }
}

void TTablasDeclaracion::EditarFila(TStringAlignGrid* grid, int clave, const TEditorTabla& dialogo) {
    const int fila = grid->Row();
    if (fila < 1 || fila >= grid->RowCount() || grid->Cells(clave, fila).isEmpty())
        return;
    FForm.AbrirDialogoDeclaracion(dialogo, grid, false);
}

void TTablasDeclaracion::Action1Execute(TStringAlignGrid* grid) {
    const TTabla* t = TablaDe(grid);
    if (!t)
        return;
    Afegir(grid, t->Clave, *t->Dialogo);
    Totales(grid);
}

void TTablasDeclaracion::Action2Execute(TStringAlignGrid* grid) {
    const TTabla* t = TablaDe(grid);
    if (!t)
        return;
    Eliminar(grid, t->Clave);
    Totales(grid);
    if (grid->objectName() == QLatin1String("mem2_7"))
        NumerarFilasGrid(grid);
}

void TTablasDeclaracion::Action3Execute(TStringAlignGrid* grid) {
    const TTabla* t = TablaDe(grid);
    if (!t)
        return;
    EditarFila(grid, t->Clave, *t->Dialogo);
    Totales(grid);
}

void TTablasDeclaracion::Totales(TStringAlignGrid* grid) {
    const TTabla* t = TablaDe(grid);
    if (!t || t->Totales.empty())
        return;
    // Every sum first: a damaged cell leaves all the totals as they were.
    QStringList textos;
    for (const auto& [total, col] : t->Totales)
        textos << FormatearImporte(SumaColumna(grid, col));
    for (int i = 0; i < textos.size(); ++i)
        tablas::PonerTexto(FForm.Componente(t->Totales[i].first, F), textos[i]);
}

void TTablasDeclaracion::btnCapitalAfegirClick() { Action1Execute(tablas::Grid(FForm, "GridCapital")); }
void TTablasDeclaracion::btnCapitalEliminarClick() { Action2Execute(tablas::Grid(FForm, "GridCapital")); }
void TTablasDeclaracion::btnCapitalEditarClick() { Action3Execute(tablas::Grid(FForm, "GridCapital")); }

void TTablasDeclaracion::AjustarFilasMem2_5() {
    if (TStringAlignGrid* g = tablas::Grid(FForm, "mem2_5"))
        AjustarFilas(g);
}

void TTablasDeclaracion::AjustarFilasMem2_6() {
    if (TStringAlignGrid* g = tablas::Grid(FForm, "mem2_6"))
        AjustarFilas(g);
}

void TTablasDeclaracion::AjustarFilasCapital() {
    if (TStringAlignGrid* g = tablas::Grid(FForm, "GridCapital"))
        AjustarFilas(g);
}

double TTablasDeclaracion::SumaParticipacion() const {
    const TStringAlignGrid* g = tablas::Grid(FForm, "GridCapital");
    return g ? ::SumaParticipacion(g) : 0;
}

void TTablasDeclaracion::mesura1Click(QObject* sender) {
    if (!sender || sender->objectName() != QLatin1String("mesura10"))
        return;
    auto* caja = qobject_cast<QCheckBox*>(sender);
    QObject* memo = FForm.Componente("altres_mesures", F);
    auto* w = qobject_cast<QWidget*>(memo);
    if (!caja || !w)
        return;
    const bool marcada = caja->isChecked();
    w->setEnabled(marcada);
    memo->setProperty("Obligado", marcada);
    if (!marcada)
        tablas::PonerTexto(memo, QString());
    memo->setProperty("Color", marcada ? kColorEditable : kColorNoAplica);
}

void TTablasDeclaracion::PulsarEnFrame(const QString& boton) {
    if (auto* b = qobject_cast<QAbstractButton*>(FForm.Componente(boton, TAmbitoTabla::Frame)))
        b->click();
}
