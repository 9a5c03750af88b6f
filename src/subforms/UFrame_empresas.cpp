/*
 * Builds the widget that holds one participant company: pages with a scroll box each, fields made
 * from control tables, and two matrices with titles. Most of the work happens once, in Construir,
 * where each control enters the base class's registry as it is made. The annex is saved by walking
 * that registry, so the order of the calls there is also the order of the stored data. The rules
 * object is made last and installed by the constructor or, later, by the form. After that,
 * controls and pages are looked up by name, and an unknown name gives null or no effect.
 */
#include "subforms/UFrame_empresas.h"

#include "framework/UNombresAccesibles.h"

#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UDefinicionTabla.h"
#include "framework/UPaginas.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/ControlesFrame.h"
#include "subforms/ReglasFrame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <span>

namespace {

// Caja is the name by which Construir finds the scroll box again, and Nombre the one Pagina takes.
// Visible is just the tab's starting state: a hidden page is still built, and its fields are
// registered like the others.
struct TPaginaFrame {
    const char* Nombre;
    const char* Titulo;
    const char* Caja;
    bool Visible;
};

// clang-format off
constexpr TPaginaFrame kPaginas[] = {
    {"AdvTabSheet1", "Sol·licitud ", "sc4", true},
    {"AdvTabSheet2", "Pressupost", "sc6", true},
    {"AdvTabSheet8", "Desglos. Personal", "ScrollBox2", true},
    {"AdvTabSheet4", " Desglos. col·laboracions/equipaments ", "ScrollBox3", true},
    {"AdvTabSheet6", " Desglos. difusió/auditoria", "ScrollBox4", false},
    {"advtbsht1", "Desglos. altres/serveis assessorament", "ScrollBox5", true},
    {"AdvTabSheet3", "Declaració d'altres ajuts ", "sc9", false},
    {"AdvTabSheet5", " Ajuts mínimis", "sc5", false},
    {"AdvTabSheet7", " Assetjament sexual ", "sc6b", false},
    {"AdvTabSheet9", "Assetjament sexual", "ScrollBox7", false},
    {"AdvTabSheet10", " Qüestionari ane ", "ScrollBox8", false},
    {"AdvTabSheet11", " Indicadors ", "ScrollBox9", true},
    {"AdvTabSheet12", "Pla de finançament ", "ScrollBox10", true},
};

// Titles and widths of the frame's tables that have no columns in their definition, so that a new
// frame already shows its columns; the tables with a definition are titled from it, as the
// application form does when it opens an application. The dissemination table is laid out like
// the audit table, but the form leaves its titles alone on opening.
struct TTitulos {
    // An initializer_list only points at its array. Plain aggregate initialisation gives that
    // array the lifetime of kTitulos; a constructor that copied the list would leave it dangling.
    const char* Grid;
    std::initializer_list<TColumnaTabla> Columnas;
};
// A column's place in the list is its grid column: in "ddv", column 0 is 514 wide, column 1 is 70
// and column 2 is 117.
const TTitulos kTitulos[] = {
    {"ddv", {{"Descripció despesa", 514}, {"Activitat", 70}, {"Import (€)", 117}}},
};
// clang-format on

// Groups that the frame holds without member boxes: they never report anything.
constexpr const char* kGruposSinMiembros[] = {"FCorreo", "Flegislacio", "GrupoEx1", "manifesta", "Fajutaddi"};

// Totals that a new company shows as "0,00", besides the budget summary matrix.
constexpr const char* kTotales[] = {"Imp2", "Imp_7par", "Imp4", "Imp5", "Imp6", "Imp7", "Imp8", "total_ppcp", "total_cep",
                                    "total_aep", "total_adp", "total_dasp", "total_indp", "total_resActPar", "mem2_8_11_2",
                                    "mem2_8_11_3", "mem2_8_11_4", "mem2_8_11_5", "mem2_7_11_4", "mem2_7_11_6", "mem2_7_11_7",
                                    "mem2_7_11_8", "mem2_7_11_9",
                                    // hidden figures of dissemination and audit, kept with the annex
                                    "viatrecerca", "viatdesen", "viatgen", "viattotal", "audrecerca", "auddesen", "audgen",
                                    "audtotal", "total_dvp", "total_aud", "total_dgp"};

// The literals hold accents and the middle dot as UTF-8, which a Latin-1 conversion would garble.
// Keep the parentheses in calls: u8 directly before a quote is the language's own literal prefix.
QString u8(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// Construir has to run first, because the later steps work on the finished controls and on
// FReglas, which it creates. With instalarReglas false the rules object exists but is not
// installed; the form reaches it through Reglas().
TFrame_empresas::TFrame_empresas(QWidget* parent, bool instalarReglas) : TFrame_base(parent) {
    setObjectName(QStringLiteral("Frame_empresas1"));
    Construir();
    CederAtajosAComandos();
    if (instalarReglas) {
        FReglas->Instalar();
        FReglas->ExigirComponentes();
    }
}

// The leading :: reaches the free function; the plain name would find this method, which takes no
// arguments.
void TFrame_empresas::NombrarControles() { ::NombrarControles(this, FConstructor.get()); }

// Members are destroyed before the bases, so the builder and the generated rows are gone by the
// time QWidget deletes the child controls. Nothing that runs while a child is being deleted may
// use them.
TFrame_empresas::~TFrame_empresas() = default;

void TFrame_empresas::Construir() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);

    // The participant's validation status, written by the form; it sits outside the pages, so the
    // participant check never looks at it.
    auto* validada = new TPBEditEx(this);
    validada->setObjectName(QStringLiteral("validada"));
    validada->setText(QStringLiteral("NO"));
    validada->setVisible(false);
    // Registered before the fields of the pages, so it comes first in the registry walk.
    RegistrarComponente(validada);

    FPaginas = new TPaginas(this);
    FPaginas->setObjectName(QStringLiteral("AdvPageControl2"));
    raiz->addWidget(FPaginas);
    for (const TPaginaFrame& p : kPaginas) {
        QWidget* caja = FPaginas->AnyadirPaginaConCaja(u8(p.Nombre), u8(p.Titulo), u8(p.Caja));
        FCajas.append(caja);
        FPaginas->setTabVisible(FPaginas->count() - 1, p.Visible);
    }

    // The builder calls this for each object it makes, with the options of its table row.
    // RegistrarComponente throws on a repeated name, so a name used twice in the tables, even in
    // another case, stops the construction of the frame.
    FConstructor = std::make_unique<TConstructorControles>(
        [this](QObject* o, const TFilaControl& f) { RegistrarComponente(o, OpcionesDeFila(f)); },
        TConstructorControles::TAmbito::Frame);
    // The names passed below must match kPaginas letter for letter. No match gives null, and
    // ConstruirMatriz uses the box without checking it.
    auto caja = [this](const char* nombre) {
        for (QWidget* c : FCajas)
            if (c->objectName() == QLatin1String(nombre)) return c;
        return static_cast<QWidget*>(nullptr);
    };
    // Each set of generated rows is a heap object of its own, so the reference handed out stays
    // valid when the vector grows, and the rows live as long as the frame.
    auto generadas = [this]() -> TFilasGeneradas& {
        FGeneradas.push_back(std::make_unique<TFilasGeneradas>());
        return *FGeneradas.back();
    };

    TConstructorControles& c = *FConstructor;
    c.Construir(caja("sc4"), controles_frame::Solicitud());

    // This page is filled in three steps, head, matrix and foot, and they must stay in this order
    // for both the screen and the registry.
    c.Construir(caja("sc6"), controles_frame::PresupuestoCabecera());
    {
        TFilasGeneradas& resumen = generadas();
        controles_frame::PresupuestoResumen(resumen);
        // Titles meet fields by position alone. These eight and the seven column titles below must
        // follow the order in which PresupuestoResumen generates its visible fields.
        const QStringList filas = {QStringLiteral("Recerca industrial"),
                                   QStringLiteral("Desenvolupament experimental"),
                                   QStringLiteral("Innovació"),
                                   QStringLiteral("Assessorament en innovació"),
                                   QStringLiteral("Recerca industrial (ane)"),
                                   QStringLiteral("Desenvolupament experimental (ane)"),
                                   QStringLiteral("Innovació (ane)"),
                                   QStringLiteral("Total")};
        const QStringList columnas = {QStringLiteral("Personal (€)"),
                                      QStringLiteral("Col·laboracions (€)"),
                                      QStringLiteral("Equipaments (€)"),
                                      QStringLiteral("Altres despeses (€)"),
                                      QStringLiteral("Despeses de gestió (€)"),
                                      QStringLiteral("Costos indirectes (€)"),
                                      QStringLiteral("Total (€)")};
        ConstruirMatriz(caja("sc6"), QStringLiteral("Contribució al pressupost del projecte"), resumen.Filas(), filas,
                        columnas);
    }
    c.Construir(caja("sc6"), controles_frame::PresupuestoPie());
    c.Construir(caja("ScrollBox2"), controles_frame::DesglosPersonal());
    c.Construir(caja("ScrollBox3"), controles_frame::DesglosColaboraciones());
    c.Construir(caja("ScrollBox4"), controles_frame::DesglosDifusion());
    c.Construir(caja("ScrollBox5"), controles_frame::DesglosAltres());
    c.Construir(caja("sc9"), controles_frame::OtrosAyudas());
    c.Construir(caja("sc5"), controles_frame::Minimis());
    c.Construir(caja("sc6b"), controles_frame::AcosoTabla());
    c.Construir(caja("ScrollBox7"), controles_frame::AcosoMedidas());
    c.Construir(caja("ScrollBox8"), controles_frame::Cuestionario());
    {
        TFilasGeneradas& indicadores = generadas();
        controles_frame::Indicadores(indicadores);
        QStringList filas, anyos;
        for (const controles_frame::TIndicador& i : controles_frame::TablaIndicadores()) filas << u8(i.Texto);
        // Both end years count, so the matrix has last minus first plus one columns, and its rows
        // wrap at that width.
        for (int y = controles_frame::kPrimerAnyoIndicador; y <= controles_frame::kUltimoAnyoIndicador; ++y)
            anyos << QString::number(y);
        ConstruirMatriz(caja("ScrollBox9"), QStringLiteral("Indicadors de resultats per any"), indicadores.Filas(), filas,
                        anyos);
    }
    c.Construir(caja("ScrollBox9"), controles_frame::IndicadoresPie());
    {
        TFilasGeneradas& plan = generadas();
        controles_frame::PlanFinanciacion(plan);
        c.Construir(caja("ScrollBox10"), plan.Filas());
    }
    c.Terminar();

    for (const char* g : kGruposSinMiembros) {
        auto* grupo = new TGrupoEx(this);
        grupo->setObjectName(u8(g));
        grupo->SetObligado(true);
        RegistrarComponente(grupo);
    }
    // The boxes are fetched through the registry, so this has to wait until the tables are built.
    // A number without a box is skipped.
    if (auto* medidas = Control<TGrupoEx>(QStringLiteral("fmesures")))
        for (int i = 1; i <= 10; ++i)
            if (auto* b = Control<TCheckBoxEx>(QStringLiteral("fmesura%1").arg(i))) b->SetGrupo(medidas);
    if (auto* tipo = Control<TComboBoxExt>(QStringLiteral("fitxempsoltip"))) {
        tipo->addItems({QStringLiteral("micro"), QStringLiteral("petita"), QStringLiteral("mitjana"), QStringLiteral("gran")});
        // A Qt combo box selects its first item when items are added to an empty one; without this
        // a new company would start as "micro".
        tipo->setCurrentIndex(-1);
    }
    // Written before the rules are installed, so no rule reacts to these starting values.
    for (const QString& n : CamposTotales())
        if (TPBEditEx* e = Edit(n)) e->setText(QStringLiteral("0,00"));
    // The agency code heads its page as on the form: a line of text, not a box to type in.
    for (const char* n : {"codTAVEK_S_5", "codTAVEK_S_10", "codTAVEK_S_18"})
        if (TPBEditEx* e = Edit(QString::fromLatin1(n))) {
            e->setFrame(false);
            e->setAlignment(Qt::AlignCenter);
            QFont f = e->font();
            f.setFamily(QStringLiteral("Courier"));
            f.setStyleHint(QFont::TypeWriter);
            e->setFont(f);
        }
    TitulosIniciales();
    FReglas = new TReglasFrame(*this);
}

// Lays out the visible fields from left to right, starting a new row after as many fields as there
// are column titles. That list must therefore not be empty, as its size is the divisor below.
void TFrame_empresas::ConstruirMatriz(QWidget* caja, const QString& seccion, std::span<const TFilaControl> filas,
                                      const QStringList& titulosFila, const QStringList& titulosColumna) {
    // The builder makes every field (properties, registration, order) on the scroll box without
    // laying it out; the visible ones then go into a table with titles.
    FConstructor->Construir(caja, {});  // the scroll box's layout exists before the table joins it
    // The builder's list already holds the controls of earlier tables; its size now marks where
    // those of this matrix begin.
    const qsizetype antes = FConstructor->Componentes().size();
    FConstructor->ConstruirCampos(caja, filas);
    QList<QWidget*> campos;
    for (QObject* o : FConstructor->Componentes().mid(antes))
        if (auto* w = qobject_cast<QWidget*>(o)) campos.append(w);

    auto* raiz = qobject_cast<QVBoxLayout*>(caja->layout());
    QGridLayout* tabla = TConstructorControles::MarcoDeTabla(caja, seccion, raiz, raiz->count() - 1);

    for (int c = 0; c < titulosColumna.size(); ++c) {
        auto* t = new QLabel(titulosColumna[c], caja);
        t->setAlignment(Qt::AlignCenter);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        // Row 0 is for the column titles and column 0 for the row titles, hence the +1 here and
        // for the fields below.
        tabla->addWidget(t, 0, c + 1);
    }
    const int porFila = int(titulosColumna.size());
    int visibles = 0;
    for (QWidget* w : campos) {
        // A field with no table row counts as hidden too. Hidden fields stay registered but take
        // no cell, so they do not shift the ones after them.
        const TFilaControl* f = FConstructor->Fila(w);
        const bool oculto = !f || !f->Visible || (f->Banderas & bfOculto);
        if (oculto) continue;  // built hidden
        // With seven columns, the ninth visible field has visibles = 8: row 8 / 7 = 1 and column 8
        // % 7 = 1, which is "Desenvolupament experimental" under "Col·laboracions (€)".
        const int fila = visibles / porFila, columna = visibles % porFila;
        ++visibles;
        if (columna == 0) {
            // value() gives an empty title, not a failure, when there are more rows than titles.
            auto* t = new QLabel(titulosFila.value(fila), caja);
            t->setWordWrap(true);
            t->setMinimumWidth(260);
            t->setMaximumWidth(420);
            t->setBuddy(w);
            tabla->addWidget(t, fila + 1, 0);
        }
        if (f) w->setAccessibleName(TConstructorControles::TextoCaption(*f));
        w->setMinimumWidth(70);
        w->setMaximumWidth(130);
        tabla->addWidget(w, fila + 1, columna + 1);
        // Putting a widget into a layout does not undo an explicit hide, so it is shown here.
        w->setVisible(true);
    }
    // The empty column after the last field takes the spare width, which keeps the fields together
    // on the left.
    tabla->setColumnStretch(porFila + 1, 1);
}

// Two passes over row 0: tables with a definition take titles and widths from it, then kTitulos is
// applied by name and would win for a grid found in both.
void TFrame_empresas::TitulosIniciales() {
    auto titular = [](TStringAlignGrid* g, std::span<const TColumnaTabla> columnas) {
        for (int c = 0; c < int(columnas.size()); ++c) {
            g->SetCells(c, 0, u8(columnas[c].Titulo));
            g->SetColWidths(c, columnas[c].Ancho);
        }
    };
    for (TStringAlignGrid* g : Grids())
        if (const TDefinicionTabla* d = DefinicionDe(g)) titular(g, d->Columnas);
    for (const TTitulos& t : kTitulos)
        if (TStringAlignGrid* g = Grid(u8(t.Grid))) titular(g, {t.Columnas.begin(), t.Columnas.size()});
}

QWidget* TFrame_empresas::Pagina(const QString& nombre) const { return FPaginas->Pagina(nombre); }

void TFrame_empresas::SetPaginaVisible(const QString& nombre, bool visible) {
    if (QWidget* p = Pagina(nombre)) FPaginas->setTabVisible(FPaginas->indexOf(p), visible);
}

// False means either a hidden tab or no page of that name.
bool TFrame_empresas::PaginaVisible(const QString& nombre) const {
    QWidget* p = Pagina(nombre);
    return p && FPaginas->isTabVisible(FPaginas->indexOf(p));
}

// Null also when the name belongs to a component of another class, so callers test the result.
TPBEditEx* TFrame_empresas::Edit(const QString& nombre) const { return Control<TPBEditEx>(nombre); }

TStringAlignGrid* TFrame_empresas::Grid(const QString& nombre) const { return Control<TStringAlignGrid>(nombre); }

QList<TStringAlignGrid*> TFrame_empresas::Grids() const {
    QList<TStringAlignGrid*> r;
    for (QObject* o : ComponentesFrame().Lista())
        if (auto* g = qobject_cast<TStringAlignGrid*>(o)) r.append(g);
    return r;
}

// Joins each column prefix with each row suffix to form the names of the summary matrix, then adds
// the fixed names. Nothing here checks that a field exists; Construir skips the names that lead to
// no edit.
QStringList TFrame_empresas::CamposTotales() const {
    QStringList r;
    for (const char* c : controles_frame::ColumnasResumen())
        for (const char* f : controles_frame::FilasResumen()) r << u8(c) + u8(f);
    r << QStringLiteral("ea1") << QStringLiteral("ea2") << QStringLiteral("ea3") << QStringLiteral("ea4")
      << QStringLiteral("ea5") << QStringLiteral("ea6") << QStringLiteral("ea7") << QStringLiteral("ea8");
    for (const char* t : kTotales) r << u8(t);
    return r;
}

// Adds nothing to the base, so the "0,00" that Construir puts into the totals is not written again
// here.
void TFrame_empresas::LimpiarCampos() { TFrame_base::LimpiarCampos(); }
