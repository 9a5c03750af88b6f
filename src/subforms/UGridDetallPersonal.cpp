/*
 * Completes one staff row and shows how that person's hours spread over the project's activities.
 * Opening in mode 1 runs the base class first, then Cargar sums the owner's cost rows per activity
 * into the summary grids, and Calcular turns those hours into percentages of the annual hours.
 * Both steps depend on form fields, Cargar on the text of Persona and Calcular on that of Horas,
 * so these must be filled beforehand. Leaving Horas repeats only the second step, on the hours
 * already in the grids.
 */
#include "subforms/UGridDetallPersonal.h"

#include "common/UConstantes.h"
#include "common/UUtilidades.h"
#include "framework/CheckBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/UAyuda00.h"
#include "framework/UServicioAyuda.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/ModalForms.h"
#include "platform/ProgramFolder.h"
#include "subforms/UGridRolActivitat.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Column widths in pixels, 670 together. CrearGrid repeats them as literals in its fixed width, so
// a change here has to be made there too; the totals below the grids follow by themselves.
constexpr int kAnchos[] = {40, 400, 115, 115};

QFont Fuente(const char* familia, bool negrita) {
    QFont f(QString::fromLatin1(familia));
    f.setPointSize(8);
    f.setBold(negrita);
    return f;
}

void PintarCelda(QPainter& p, const TStringAlignGrid* g, int col, int row, const QRect& rect, bool seleccionada) {
    const TEstiloCeldaDedicacion e = EstiloCeldaDedicacion(col, row, seleccionada && row > 0);
    // Black first, then the cell one pixel smaller: the black left over is the grid line.
    p.fillRect(rect, Qt::black);
    const QRect dentro = rect.adjusted(0, 0, -1, -1);
    p.fillRect(dentro, e.Fondo);
    p.setFont(e.Fuente);
    p.setPen(Qt::black);
    // The text starts 2 pixels from the left and stops 2 + Margen from the right: an hours cell
    // 115 wide leaves 114 inside the grid line and 100 for the text.
    const QRect texto = dentro.adjusted(2, e.Arriba, -(2 + e.Margen), 0);
    p.drawText(texto, int(e.Alineacion) | (e.Envuelta ? int(Qt::TextWordWrap) : 0), g->Cells(col, row));
}

// The percentage rounded to two decimals, halves to the even neighbour.
double Porcentaje(double horas, double duracion, double anuales) {
    // The share is scaled to hundredths of a percent, rounded and scaled back: 200 hours in 2
    // years of 1700 give 588.23, then 588 and 5.88. The product of duracion and anuales must not
    // be 0; Calcular checks that before it calls.
    return std::nearbyint(horas / (duracion * anuales) * 10000.0) / 100.0;
}

// A text that TextoANumero refuses with EConvertError counts as 0, and a 0 for the annual hours or
// the duration makes Calcular show no percentages.
double NumeroDe(const QString& texto) {
    try {
        return TextoANumero(texto);
    } catch (const EConvertError&) {
        return 0;
    }
}
}  // namespace

// Style depends only on the position and the highlight, so both grids look alike. Row 0 returns
// early with the title style, and only data rows reach the column cases.
TEstiloCeldaDedicacion EstiloCeldaDedicacion(int col, int row, bool actual) {
    TEstiloCeldaDedicacion e;
    if (row == 0) {
        e.Fondo = QColor(0xF0, 0xF0, 0xF0);
        e.Fuente = Fuente("Tahoma", true);
        e.Alineacion = Qt::AlignCenter;
        e.Envuelta = true;
        return e;
    }
    e.Fondo = col == 1 ? QColor(0xFE, 0xF4, 0xCD) : QColor(Qt::white);
    e.Fuente = Fuente("Arial", false);
    // Set after the column's own background, so that the highlight also replaces the tint of the
    // role column.
    if (actual) {
        e.Fondo = QColor(0xE6, 0xE3, 0xFB);
        e.Fuente.setBold(true);
    }
    switch (col) {
    case 0:
        e.Alineacion = Qt::AlignHCenter | Qt::AlignTop;
        e.Arriba = 2;
        break;
    case 1:
        e.Alineacion = Qt::AlignLeft | Qt::AlignTop;
        e.Envuelta = true;
        e.Arriba = 2;
        break;
    default:
        e.Alineacion = Qt::AlignRight | Qt::AlignTop;
        e.Margen = 10;
        e.Arriba = 2;
    }
    return e;
}

// Builds one dedication grid with a title row and one empty data row. Both grids come from here,
// and each handler captures its own g, which is how AbrirRol learns which of them was used. The
// parent given here is provisional: the constructor moves the grid into its panel.
TStringAlignGrid* TFGridDetallPersonal::CrearGrid(const QString& nombre) {
    auto* g = new TStringAlignGrid(this);
    g->setObjectName(nombre);
    g->SetColCount(4);
    g->SetRowCount(2);
    g->SetRows(0, {QStringLiteral("Act."), QStringLiteral("Rol en l'activitat"), QStringLiteral("Hores dedicació"),
                   QStringLiteral("% dedicació anual")});
    for (int c = 0; c < 4; ++c) g->SetColWidths(c, kAnchos[c]);
    g->SetDefaultRowHeight(18);
    g->SetRowSelect(true);
    g->setWordWrap(true);
    g->setFixedSize(40 + 400 + 115 + 115 + 2 * g->frameWidth() + 18, 150);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->SetOnDrawCell([g](QPainter& p, int c, int r, const QRect& rect, bool sel) { PintarCelda(p, g, c, r, rect, sel); });
    AjustarFilasGrid(g);
    connect(g, &TStringAlignGrid::DblClick, this, [this, g] { AbrirRol(g); });
    // The keyboard reaches the same editor: Enter or F2 on the focused row.
    connect(g, &TStringAlignGrid::EnterKey, this, [this, g] { AbrirRol(g); });
    // WidgetShortcut limits F2 to the grid that has the focus. With a window-wide context both
    // grids would claim the key, and Qt does not emit activated for an ambiguous shortcut.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), g, nullptr, nullptr, Qt::WidgetShortcut);
    connect(f2, &QShortcut::activated, this, [this, g] { AbrirRol(g); });
    return g;
}

TFGridDetallPersonal::TFGridDetallPersonal(QWidget* parent)
    : TFEditorFila(parent, QStringLiteral("Dades addicionals sobre el personal dedicat al projecte"),
                   QStringLiteral("Dades addicionals sobre el personal dedicat al projecte")) {
    setObjectName(QStringLiteral("FGridDetallPersonal"));
    Persona = CampoCalculado(
        {.nombre = "Persona", .etiqueta = "Nom:", .obligado = true, .nombreCampo = "Nom", .longitud = 80, .ancho = 60});
    carrec = CampoCalculado(
        {.nombre = "carrec", .etiqueta = "Càrrec:", .obligado = true, .nombreCampo = "Càrrec", .longitud = 10, .ancho = 60});

    // The two boxes form one answer with three states: S, N or none. nova_cont_sClick goes through
    // the group's members to keep both from being checked at once.
    contracta = new TGrupoEx(this);
    contracta->setObjectName(QStringLiteral("contracta"));
    contracta->SetNombre(QStringLiteral("Nova contractació"));
    auto* caixes = new QWidget(GroupBox1);
    auto* lc = new QHBoxLayout(caixes);
    lc->setContentsMargins(0, 0, 0, 0);
    nova_cont_s = new TCheckBoxEx(QStringLiteral("Sí"), caixes);
    nova_cont_s->setObjectName(QStringLiteral("nova_cont_s"));
    nova_cont_n = new TCheckBoxEx(QStringLiteral("No"), caixes);
    nova_cont_n->setObjectName(QStringLiteral("nova_cont_n"));
    for (TCheckBoxEx* c : {nova_cont_s, nova_cont_n}) {
        c->SetGrupo(contracta);
        lc->addWidget(c);
        EncadenarTabulacion(c);
        connect(c, &TCheckBoxEx::OnClick, this, [this, c] { nova_cont_sClick(c); });
    }
    lc->addStretch();
    PonerEnRejilla(caixes, QStringLiteral("Nova contractació:"), nullptr, nova_cont_s);

    Horas = CampoImporte({.nombre = "Horas", .etiqueta = "Hores anuals totals:", .longitud = 7});
    auto* rotulo = new QLabel(
        QStringLiteral("Breu curriculum vitae (màxim 1000 caràcters amb referència a l'experiència clau per al projecte)"),
        GroupBox1);
    rotulo->setObjectName(QStringLiteral("Labelcurriculum"));
    rotulo->setWordWrap(true);
    PonerEnRejilla(rotulo, QString());
    curriculum = CampoMemo({.nombre = "curriculum", .longitud = 1000, .ancho = 96}, 6, 6);
    rotulo->setBuddy(curriculum);
    // The label wraps within the width of the memo below it, so this has to wait until curriculum
    // exists.
    rotulo->setFixedWidth(curriculum->width());
    Cargo = CampoOculto({.nombre = "Cargo", .longitud = 50});

    BitBtn2 = new QPushButton(QStringLiteral("AJUDA"), GroupBox1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    DeclararTeclas(BitBtn2, TTeclaEnter::Siguiente);
    EncadenarTabulacion(BitBtn2);
    Rejilla()->addWidget(BitBtn2, 0, 3, Qt::AlignRight | Qt::AlignTop);

    // The dedication per activity: own staff, then management staff in a part of its own.
    auto* panel = new QWidget(GroupBox1);
    auto* lp = new QVBoxLayout(panel);
    lp->setContentsMargins(0, 8, 0, 0);
    lp->setSpacing(3);
    // Below each grid: "Total" and the hours total under the hours column; the hidden sum of the
    // percentages would stand under the percentage column.
    auto totales = [](QWidget* padre, TStringAlignGrid* grid, const QString& visible, const QString& oculto, TPBEditEx*& horas,
                      TPBEditEx*& pct) {
        // Each call sets the two field pointers passed by reference, tot1 and tot2 or tot3 and
        // tot4. The row is made exactly as wide as its grid, which the spacing further down counts
        // on.
        auto* fila = new QWidget(padre);
        fila->setFixedWidth(grid->width());
        auto* lf = new QHBoxLayout(fila);
        lf->setContentsMargins(0, 0, 0, 0);
        lf->setSpacing(6);
        auto* l = new QLabel(QStringLiteral("Total"), fila);
        l->setObjectName(QStringLiteral("LabelTotal_") + visible);
        lf->addStretch();
        lf->addWidget(l);
        horas = new TPBEditEx(fila);
        horas->setObjectName(visible);
        horas->setReadOnly(true);
        horas->setFocusPolicy(Qt::NoFocus);
        horas->SetColor(Qt::white);
        horas->setAlignment(Qt::AlignRight);
        horas->setFixedWidth(kAnchos[2]);
        lf->addWidget(horas);
        pct = new TPBEditEx(fila);
        pct->setObjectName(oculto);
        pct->setReadOnly(true);
        pct->setFocusPolicy(Qt::NoFocus);
        // Though hidden and left out of the layout, this field still receives the sum of the
        // percentages from Calcular.
        pct->hide();
        // The stretch pushes the total to the right and this gap holds it back by what the frame
        // and the first three columns leave of the grid's width: with a frame of 1 pixel, 690 - 1
        // - 40 - 400 - 115 - 6 = 128.
        lf->addSpacing(grid->width() - grid->frameWidth() - kAnchos[0] - kAnchos[1] - kAnchos[2] - 6);
        l->setBuddy(horas);
        return fila;
    };
    auto* lPropi = new QLabel(QStringLiteral("Despeses de personal propi:"), panel);
    lPropi->setObjectName(QStringLiteral("LabelPropi"));
    gridResDesPer = CrearGrid(QStringLiteral("gridResDesPer"));
    gridResDesPer->setParent(panel);
    lPropi->setBuddy(gridResDesPer);
    lp->addWidget(lPropi);
    lp->addWidget(gridResDesPer);
    lp->addWidget(totales(panel, gridResDesPer, QStringLiteral("tot1"), QStringLiteral("tot2"), tot1, tot2));

    PanelGestion = new QFrame(panel);
    PanelGestion->setObjectName(QStringLiteral("PanelGestion"));
    auto* lg = new QVBoxLayout(PanelGestion);
    lg->setContentsMargins(0, 6, 0, 0);
    lg->setSpacing(3);
    auto* lGes = new QLabel(QStringLiteral("Despeses de personal de gestió:"), PanelGestion);
    lGes->setObjectName(QStringLiteral("LabelGestio"));
    gridResDesPerGes = CrearGrid(QStringLiteral("gridResDesPerGes"));
    // As a child of PanelGestion the grid disappears together with its label and totals when
    // AsignarModo hides the panel.
    gridResDesPerGes->setParent(PanelGestion);
    lGes->setBuddy(gridResDesPerGes);
    lg->addWidget(lGes);
    lg->addWidget(gridResDesPerGes);
    lg->addWidget(totales(PanelGestion, gridResDesPerGes, QStringLiteral("tot3"), QStringLiteral("tot4"), tot3, tot4));
    lp->addWidget(PanelGestion);
    Rejilla()->addWidget(panel, Rejilla()->rowCount(), 0, 1, 4);

    OrdenObligados({Persona, carrec});
    ObligadosConMemos(true);
    FocoAceptar(nova_cont_s);
    // Both grids divide by the same annual hours, so both are recomputed. The hours themselves are
    // not read again from the cost tables.
    connect(Horas, &TPBEditEx::OnExit, this, [this] {
        if (Cerrando()) return;
        CalcularDedicacion();
        CalcularDedicacionGestion();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &TFGridDetallPersonal::BitBtn2Click);
}

// The base class goes first because Cargar looks for the name held in Persona. In another mode, or
// without a staff grid, the dedication grids are not filled.
void TFGridDetallPersonal::AsignarModo(int m) {
    TFEditorFila::AsignarModo(m);
    if (m != 1 || !Grid()) return;
    CargarDedicacion();
    // The participant's list has no management part, so its panel is hidden and its tables are not
    // read.
    if (Grid()->objectName() == QStringLiteral("perp")) PanelGestion->hide();
    else CargarDedicacionGestion();
}

// Copies the row's six columns into the fields. LeerCampos lists its values in the same order, and
// the two must stay in step, or an edited row would come back with its columns mixed up. An answer
// other than S or N leaves both boxes unchecked.
void TFGridDetallPersonal::CargarFila() {
    if (!Grid()) return;
    Persona->setText(Grid()->Cells(0, fila));
    carrec->setText(Grid()->Cells(1, fila));
    const QString nueva = Grid()->Cells(2, fila);
    nova_cont_s->setChecked(nueva == QStringLiteral("S"));
    nova_cont_n->setChecked(nueva == QStringLiteral("N"));
    Horas->setText(Grid()->Cells(3, fila));
    curriculum->SetText(Grid()->Cells(4, fila));
    Cargo->setText(Grid()->Cells(5, fila));
    FNombreCargado = Persona->text();
    FCargoCargado = carrec->text();
}

void TFGridDetallPersonal::LeerCampos() {
    const QString nueva = nova_cont_s->isChecked()   ? QStringLiteral("S")
                          : nova_cont_n->isChecked() ? QStringLiteral("N")
                                                     : QString();
    // Collected before the fields are emptied below; the other way round the row would be written
    // blank.
    valores = {Persona->text(), carrec->text(), nueva, Horas->text(), curriculum->Text(), Cargo->text()};
    VaciarCampos();
    nova_cont_s->setChecked(false);
    nova_cont_n->setChecked(false);
}

void TFGridDetallPersonal::nova_cont_sClick(TCheckBoxEx* caja) {
    // Only a box being checked clears the others. Unchecking returns here, so clearing the other
    // box cannot set off a chain of calls, and both may end up unchecked.
    if (!caja->isChecked()) return;
    for (TCheckBoxEx* otra : contracta->Miembros())
        if (otra != caja) otra->setChecked(false);
}

double TFGridDetallPersonal::Duracion() const {
    IPropietarioEditor* p = Propietario();
    return p ? NumeroDe(p->projdurada()) : 0;
}

// Goes through the activities in the order of act and, for each, scans the cost and role tables
// for this person, matched by exact name. Cost rows of 40 and 60 hours for activity 2 become one
// row with 100 hours. Hours under a number absent from act are not counted.
void TFGridDetallPersonal::Cargar(TStringAlignGrid* grid, const QString& costes, const QString& roles, TPBEditEx* total) {
    // Emptied before the checks, so that without an owner, or while it is still loading, no
    // earlier rows remain and the total is that of no hours.
    VaciarGrid(grid);
    double suma = 0;
    IPropietarioEditor* p = Propietario();
    if (p && !p->Cargando()) {
        const TStringAlignGrid* act = p->GridPorNombre(QStringLiteral("act"));
        const TStringAlignGrid* gastos = p->GridPorNombre(costes);
        const TStringAlignGrid* rol = p->GridPorNombre(roles);
        const QString persona = Persona->text();
        for (int a = 1; act && a < act->RowCount(); ++a) {
            const QString num = act->Cells(0, a);
            // A row without an activity number must be skipped: its empty text would match the
            // cost rows that name no activity.
            if (num.isEmpty()) continue;
            double horas = 0;
            for (int r = 1; gastos && r < gastos->RowCount(); ++r)
                if (gastos->Cells(3, r) == num && gastos->Cells(0, r) == persona) horas += ImporteOCero(gastos->Cells(4, r));
            QString papel;
            // The search does not stop at the first match, so with several role rows for the same
            // activity and person the last one counts. Without a match the role stays empty and
            // the activity is still listed.
            for (int r = 1; rol && r < rol->RowCount(); ++r)
                if (rol->Cells(0, r) == num && rol->Cells(1, r) == persona) papel = rol->Cells(2, r);
            // The test is made on the formatted text, so an activity whose hours would read 0 gets
            // no row.
            const QString texto = NumeroATexto(horas);
            if (texto == QStringLiteral("0")) continue;
            // The percentage column is left blank here; the callers run the calculation right
            // after Cargar to fill it.
            AnyadirFilaGrid(grid, {num, papel, texto, QString(), QString()});
            suma += horas;
        }
    }
    total->setText(NumeroATexto(suma));
}

// The staff list being edited decides the sources: perp takes its hours from dpc2 and its roles
// from rolActivitatp, any other list from dpc and rolActivitat.
void TFGridDetallPersonal::CargarDedicacion() {
    const bool participante = Grid() && Grid()->objectName() == QStringLiteral("perp");
    Cargar(gridResDesPer, participante ? QStringLiteral("dpc2") : QStringLiteral("dpc"),
           participante ? QStringLiteral("rolActivitatp") : QStringLiteral("rolActivitat"), tot1);
    CalcularDedicacion();
}

void TFGridDetallPersonal::CargarDedicacionGestion() {
    Cargar(gridResDesPerGes, QStringLiteral("dpcp"), QStringLiteral("rolActivitatGes"), tot3);
    CalcularDedicacionGestion();
}

// Works from the hours texts in the grid and can be repeated at will. The total adds the rounded
// percentages: three rows of 100 hours in 1 year of 1500 show 6.67 each and add up to 20.01, not
// 20.
void TFGridDetallPersonal::Calcular(TStringAlignGrid* grid, TPBEditEx* total, bool totalSiempre) {
    const double anuales = NumeroDe(Horas->text());
    const double duracion = Duracion();
    // Without annual hours, and without a project period that lasts (a missing, too short or
    // invalid period gives a duration of 0 or -1), there is no share of the year to show.
    const bool calculable = anuales != 0 && duracion > 0;
    double suma = 0;
    for (int r = 1; r < grid->RowCount(); ++r) {
        const QString horas = grid->Cells(2, r);
        // The empty row of a grid without dedication has no hours and gets no percentage.
        if (horas.isEmpty()) continue;
        // Earlier percentages are wiped, not kept, since they would belong to annual hours or a
        // duration that no longer hold.
        if (!calculable) {
            grid->SetCells(3, r, QString());
            continue;
        }
        const double pct = Porcentaje(NumeroDe(horas), duracion, anuales);
        grid->SetCells(3, r, NumeroATexto(pct));
        suma += pct;
    }
    // When nothing can be calculated, the own-staff total goes blank while the management total,
    // called with totalSiempre, shows the sum of 0.
    total->setText(calculable || totalSiempre ? NumeroATexto(suma) : QString());
    grid->viewport()->update();
}

void TFGridDetallPersonal::CalcularDedicacion() { Calcular(gridResDesPer, tot2, false); }
void TFGridDetallPersonal::CalcularDedicacionGestion() { Calcular(gridResDesPerGes, tot4, true); }

void TFGridDetallPersonal::AbrirRol(TStringAlignGrid* grid) {
    // An empty first cell in row 1 means that the grid lists no activity, so there is no role to
    // edit.
    if (grid->Cells(0, 1).isEmpty() || !Grid()) return;
    // The role editor lives on the stack, so the pointers it gets to the owner and to this form
    // are needed only while execModal runs.
    TFGridRolActivitat rol(this);
    rol.Formulario = Propietario();
    rol.Detalle = this;
    rol.AsignarGrid(grid, Grid()->objectName());
    rol.AsignarModo(1);
    plat::execModal(&rol);
}

void TFGridDetallPersonal::BitBtn2Click() { ayuda::MostrarAyuda(QStringLiteral("Ajuda49.rvf"), 300, 500, true); }

const TEditorTabla kEditorGridDetallPersonal{"TFGridDetallPersonal", &CrearEditor<TFGridDetallPersonal>};
