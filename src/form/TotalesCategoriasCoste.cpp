#include "form/TotalesCategoriasCoste.h"

#include "common/UUtilidades.h"
#include "framework/PBEditEx.h"
#include "framework/UDespachadorSalida.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/DefinicionesTablas.h"

#include <QHash>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <algorithm>
#include <deque>
#include <stdexcept>

namespace {

using A = TAmbitoTabla;
constexpr A F = A::Formulario;
constexpr A P = A::Frame;
using C = TCategoriaCoste;

// The expense tables by category, with their columns from their definitions; the advisory services
// are a category of their own, whatever kind their rows name.
TFuenteGasto Fuente(TCategoriaCoste c, const TDefinicionTabla& d, bool porTipo = true) {
    return {c, d.Ambito(), d.Nombre(), porTipo ? d.Roles().Tipo : -1, d.Roles().Importe, d.Roles().Actividad};
}
// clang-format off
const TFuenteGasto kFuentes[] = {
    Fuente(C::Personal, definicion::dpc),        Fuente(C::Colaboraciones, definicion::dcd2),
    Fuente(C::Equipamiento, definicion::dmi),    Fuente(C::Otros, definicion::dad),
    Fuente(C::Asesoramiento, definicion::das, false), Fuente(C::Gestion, definicion::ddg),
    Fuente(C::GestionPersonal, definicion::dpcp),
    Fuente(C::Personal, definicion::dpc2),       Fuente(C::Colaboraciones, definicion::dcd3),
    Fuente(C::Equipamiento, definicion::dmi2),   Fuente(C::Otros, definicion::dad2),
    Fuente(C::Asesoramiento, definicion::dasp, false),
};
// clang-format on

constexpr const char* kTipos[] = {"R", "D", "I", "R (ane)", "D (ane)", "I (ane)"};
// The rows of a category table, kind by kind (TiposGasto order), and in screen order.
constexpr const char* kFilasTipo[] = {"recerca", "desen", "gen", "recercaane", "desenane", "genane"};
constexpr const char* kFilasPantalla[] = {"recerca", "desen", "gen", "ai", "recercaane", "desenane", "genane", "total"};
// The participant's travel and audit figures have the first three rows and the total only.
constexpr const char* kFilasViajes[] = {"recerca", "desen", "gen", "total"};
constexpr const char* kTitulosFila[] = {
    "Recerca industrial",       "Desenvolupament experimental",       "Innovació",       "Assessorament en innovació",
    "Recerca industrial (ane)", "Desenvolupament experimental (ane)", "Innovació (ane)", "Total"};
// Row totals of the applicant's table, in screen order (the last is the grand total).
constexpr const char* kTotalesFilaSolicitante[] = {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "totcostsub"};
// The participant's, by kind (TiposGasto order).
constexpr const char* kTotalesTipoParticipante[] = {"ea1", "ea2", "ea3", "ea6", "ea7", "ea8"};
// The applicant's, by kind.
constexpr const char* kTotalesTipoSolicitante[] = {"a1", "a2", "a3", "a5", "a6", "a7"};

// Columns of the applicant's and the project's tables: prefix and caption.
struct TColumnaCategoria {
    const char* Prefijo;
    const char* Titulo;
};
constexpr TColumnaCategoria kColumnas[] = {
    {"pers", "Personal propi i contractat (€)"}, {"col", "Col·laboracions externes (€)"},
    {"adq", "Adquisició d'equipaments (€)"},     {"alt", "Altres despeses (€)"},
    {"des", "Assessorament en innovació (€)"},   {"ind", "Costos indirectes (€)"},
    {"ges", "Despeses de gestió (€)"},           {"gesper", "Despeses de gestió personal (€)"},
};

// Kept with the application for the printout; no routine writes them.
constexpr const char* kOcultosSolicitante[] = {
    "viatrecercasol",   "viatrecercapersol", "viatdesensol",   "viatdesenpersol", "viatgensol", "viatgenpersol",
    "viattotalsol",     "viattotalpersol",   "audrecercasol",  "auddesensol",     "audgensol",  "audtotalsol",
    "desperrecercasol", "desperdesensol",    "despertotalsol", "desgenpersol",    "total_dvs",  "total_dvps"};
constexpr const char* kOcultosProyecto[] = {
    "viatrecercatot",   "viatdesentot",   "viatgentot",       "viattot",        "audrecercatot", "auddesentot",
    "audgentot",        "audtot",         "viatrecercatot_p", "viatdesentot_p", "viatgentot_p",  "viattot_p",
    "desperrecercatot", "desperdesentot", "despertot",        "desgentot_p",    "total_dv",      "total_dvp"};

const QString kCero = QStringLiteral("0,00");

int Indice(TCategoriaCoste c) { return int(c); }
constexpr int kCategorias = 7;

// Prefixes by category on the applicant's / project's table and on the participant's.
const char* PrefijoSolicitante(TCategoriaCoste c) {
    static constexpr const char* p[] = {"pers", "col", "adq", "alt", "des", "ges", "gesper"};
    return p[Indice(c)];
}
const char* PrefijoParticipante(TCategoriaCoste c) {
    static constexpr const char* p[] = {"pers", "col", "adq", "alt", "ges", "", ""};
    return p[Indice(c)];
}

// clang-format off
constexpr TFilaControl kTotalesResumenSolicitante[] = {
    {.Nombre = "total_ppcs", .Caption = "Total personal propi i contractat (€)", .Seccion = "Totals per activitats del sol·licitant", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_ces", .Caption = "Total col·laboracions externes (€)", .Seccion = "Totals per activitats del sol·licitant", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_aes", .Caption = "Total adquisició d'equipaments (€)", .Seccion = "Totals per activitats del sol·licitant", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_ads", .Caption = "Total altres despeses (€)", .Seccion = "Totals per activitats del sol·licitant", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_dass", .Caption = "Total assessorament en innovació (€)", .Seccion = "Totals per activitats del sol·licitant", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_inds", .Caption = "Total costos indirectes (€)", .Seccion = "Totals per activitats del sol·licitant", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_dgs", .Caption = "Total despeses de gestió (€)", .Seccion = "Totals per activitats del sol·licitant", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_dgpers", .Caption = "Total despeses de gestió personal (€)", .Seccion = "Totals per activitats del sol·licitant", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_resActSol", .Caption = "Total (€)", .Seccion = "Totals per activitats del sol·licitant", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
};
constexpr TFilaControl kTotalesResumenProyecto[] = {
    {.Nombre = "total_ppc", .Caption = "Total personal propi i contractat (€)", .Seccion = "Totals per activitats del projecte", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_ce", .Caption = "Total col·laboracions externes (€)", .Seccion = "Totals per activitats del projecte", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_ae", .Caption = "Total adquisició d'equipaments (€)", .Seccion = "Totals per activitats del projecte", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_ad", .Caption = "Total altres despeses (€)", .Seccion = "Totals per activitats del projecte", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_das", .Caption = "Total assessorament en innovació (€)", .Seccion = "Totals per activitats del projecte", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_ind", .Caption = "Total costos indirectes (€)", .Seccion = "Totals per activitats del projecte", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_dg", .Caption = "Total despeses de gestió (€)", .Seccion = "Totals per activitats del projecte", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_dgper", .Caption = "Total despeses de gestió personal (€)", .Seccion = "Totals per activitats del projecte", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_resumActivitats", .Caption = "Total (€)", .Seccion = "Totals per activitats del projecte", .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
};
// clang-format on

// Totals under each summary grid, column 1 on.
constexpr const char* kTotalesSol[] = {"total_ppcs", "total_ces", "total_aes",    "total_ads",      "total_dass",
                                       "total_inds", "total_dgs", "total_dgpers", "total_resActSol"};
constexpr const char* kTotalesProy[] = {"total_ppc", "total_ce",    "total_ae",
                                        "total_ad",  "total_das",   "total_ind",
                                        "total_dg",  "total_dgper", "total_resumActivitats"};
constexpr const char* kTotalesPar[] = {"total_ppcp", "total_cep",  "total_aep",      "total_adp",
                                       "total_dasp", "total_indp", "total_resActPar"};

TFilaControl CampoCalculado(TFilasGeneradas& filas, const QString& nombre, const QString& seccion, const QString& caption,
                            bool visible = true) {
    TFilaControl f;
    f.Nombre = filas.Texto(nombre);
    f.Seccion = filas.Texto(seccion);
    f.Caption = filas.Texto(caption);
    f.LongitudMaxima = 14;
    f.Tag = tablas::kTagCalculado;
    f.Habilitado = false;
    f.Visible = visible;
    f.Banderas = bfImporte | bfSoloLectura | (visible ? bfNinguna : bfOculto);
    return f;
}

using TNombreCampo = QString (*)(const QString&, const QString&);

// The matrix of a category table, row by row, each row closed by its row total.
void Matriz(TFilasGeneradas& filas, const QString& seccion, TNombreCampo nombre, const QStringList& totalesFila) {
    for (int r = 0; r < int(std::size(kFilasPantalla)); ++r) {
        const QString titulo = QString::fromUtf8(kTitulosFila[r]);
        const QString sec = seccion + QStringLiteral(": ") + titulo.toLower();
        for (const TColumnaCategoria& c : kColumnas)
            filas.Anyadir(CampoCalculado(filas, nombre(QString::fromUtf8(c.Prefijo), QString::fromUtf8(kFilasPantalla[r])), sec,
                                         QString::fromUtf8(c.Titulo)));
        filas.Anyadir(CampoCalculado(filas, totalesFila[r], sec, QStringLiteral("Total (€)")));
    }
}

QStringList Lista(std::span<const char* const> s) {
    QStringList r;
    for (const char* c : s) r << QString::fromUtf8(c);
    return r;
}

// Rows appended to summary grids whose row heights are set once, when the routine ends (even by an
// error), instead of all of them again at every row: the heights follow the cells alone.
class TFilasAnyadidas {
public:
    TFilasAnyadidas() = default;
    TFilasAnyadidas(const TFilasAnyadidas&) = delete;
    TFilasAnyadidas& operator=(const TFilasAnyadidas&) = delete;
    ~TFilasAnyadidas() {
        for (const QPointer<TStringAlignGrid>& g : FGrids) {
            try {
                if (g) AjustarFilasGrid(g);
            } catch (...) {}
        }
    }
    void Anyadir(TStringAlignGrid* g, const QStringList& valores) {
        if (!g) return;
        if (std::none_of(FGrids.begin(), FGrids.end(), [g](const QPointer<TStringAlignGrid>& p) { return p == g; }))
            FGrids.push_back(g);
        try {
            int fila = 1;
            if (!GridVacio(g)) {
                fila = g->RowCount();
                g->SetRowCount(fila + 1);
            }
            for (int c = 0; c < valores.size(); ++c) g->SetCells(c, fila, valores[c]);
        } catch (...) {}
    }

private:
    std::vector<QPointer<TStringAlignGrid>> FGrids;
};

}  // namespace

std::span<const TFuenteGasto> FuentesGasto() { return kFuentes; }
std::span<const char* const> TiposGasto() { return kTipos; }

QString CampoCategoriaSolicitante(const QString& prefijo, const QString& fila) {
    return prefijo + fila + QStringLiteral("sol");
}
QString CampoCategoriaParticipante(const QString& prefijo, const QString& fila) { return prefijo + fila; }
QString CampoCategoriaProyecto(const QString& prefijo, const QString& fila) {
    if (fila == QLatin1String("total")) return prefijo + QStringLiteral("tot");
    // The one name that breaks the pattern.
    if (prefijo == QLatin1String("adq") && fila == QLatin1String("recerca")) return QStringLiteral("adqecercatot");
    return prefijo + fila + QStringLiteral("tot");
}

void ControlesCategoriasSolicitante(TFilasGeneradas& filas) {
    Matriz(filas, QStringLiteral("Pressupost per categoria del sol·licitant"), &CampoCategoriaSolicitante,
           Lista(kTotalesFilaSolicitante));
    for (const char* n : kOcultosSolicitante) filas.Anyadir(CampoCalculado(filas, QString::fromUtf8(n), {}, {}, false));
}

void ControlesCategoriasProyecto(TFilasGeneradas& filas) {
    QStringList totales;
    for (const char* f : kFilasTipo) totales << QString::fromUtf8(f) + QStringLiteral("tot");
    totales.insert(3, QStringLiteral("aitot"));
    totales << QStringLiteral("totaltot");
    Matriz(filas, QStringLiteral("Pressupost per categoria del projecte"), &CampoCategoriaProyecto, totales);
    for (const char* n : kOcultosProyecto) filas.Anyadir(CampoCalculado(filas, QString::fromUtf8(n), {}, {}, false));
}

const QStringList& CamposCategorias() {
    static const QStringList campos = [] {
        QStringList r;
        TFilasGeneradas sol, proy;
        ControlesCategoriasSolicitante(sol);
        ControlesCategoriasProyecto(proy);
        for (const auto& filas :
             {sol.Filas(), proy.Filas(), ControlesTotalesResumenSolicitante(), ControlesTotalesResumenProyecto()})
            for (const TFilaControl& f : filas) r << QString::fromUtf8(f.Nombre);
        return r;
    }();
    return campos;
}

std::span<const TFilaControl> ControlesTotalesResumenSolicitante() { return kTotalesResumenSolicitante; }
std::span<const TFilaControl> ControlesTotalesResumenProyecto() { return kTotalesResumenProyecto; }

// ---- Routines -----------------------------------------------------------------------------------

TTotalesCategoriasCoste::TTotalesCategoriasCoste(IContextoReglas& form) : FForm(form) {
    const auto u = [](const char* n) { return QString::fromUtf8(n); };
    // The applicant's and the project's category tables, their hidden figures and the totals under
    // the summaries; then the routines' own sources.
    for (const QString& n : CamposCategorias()) Usar(n, F);
    for (const char* fila : kFilasPantalla) {
        for (const char* p : {"pers", "col", "adq", "alt", "ges", "ind"}) Usar(CampoCategoriaParticipante(u(p), u(fila)), P);
        Usar(u(fila) + QStringLiteral("tot"), F);
    }
    for (const char* fila : kFilasViajes)
        for (const char* p : {"viat", "aud"}) Usar(CampoCategoriaParticipante(u(p), u(fila)), P);
    for (const char* n : kTotalesFilaSolicitante) Usar(u(n), F);
    for (const char* n : kOcultosProyecto) Usar(u(n), F);
    for (const char* n : {"totaltot", "gridResActSol", "gridResumActivitats", "Imp7", "Imp8"}) Usar(u(n), F);
    for (const char* n :
         {"ea1", "ea2", "ea3", "ea4", "ea5", "ea6", "ea7", "ea8", "gridResActPar", "Imp_7par", "Imp7", "Imp8", "fitxempinvpre"})
        Usar(u(n), P);
    for (const char* n : kTotalesPar) Usar(u(n), P);
}

void TTotalesCategoriasCoste::Usar(const QString& nombre, TAmbitoTabla a) {
    QHash<QString, const TAsa<QWidget>*>& indice = FIndice[int(a)];
    if (!indice.contains(nombre)) indice.insert(nombre, &FCampos.emplace_back(FAsas, nombre, a));
}

QObject* TTotalesCategoriasCoste::Campo(const QString& nombre, TAmbitoTabla a) const {
    const TAsa<QWidget>* h = FIndice[int(a)].value(nombre);
    if (!h) throw std::logic_error("the category routines use no field " + nombre.toStdString());
    return h->Objeto();
}

QString TTotalesCategoriasCoste::Texto(const QString& nombre, TAmbitoTabla a) const { return tablas::Texto(Campo(nombre, a)); }

double TTotalesCategoriasCoste::Valor(const QString& nombre, TAmbitoTabla a) const { return ImporteOCero(Texto(nombre, a)); }

void TTotalesCategoriasCoste::Escribir(const QString& nombre, const QString& texto, TAmbitoTabla a) {
    QObject* c = Campo(nombre, a);
    // An unchanged text is not written again: its change event would run the routines once more.
    if (!c || tablas::Texto(c) == texto) return;
    // A participant's figures follow from its tables: computing them is no change by the user, so
    // the frame is not told (it would mark the participant changed and unvalidated).
    const QSignalBlocker silencio(a == P ? c : nullptr);
    tablas::PonerTexto(c, texto);
    // The frame copies its grand total into the declared budget on every change; with the frame
    // not told, the copy is made here, as quietly.
    if (a == P && nombre == QLatin1String("ea5")) {
        if (QObject* copia = Campo(QStringLiteral("fitxempinvpre"), P)) {
            const QSignalBlocker tambien(copia);
            tablas::PonerTexto(copia, texto);
        }
    }
}

void TTotalesCategoriasCoste::Instalar() {
    FAsas.Resolver(FForm);
    auto marcar = [this](const QString& n, TAmbitoTabla a) { tablas::MarcarCalculado(Campo(n, a)); };
    // The figures' design value, given before any rule listens: no change event.
    for (const QString& n : CamposCategorias()) {
        QObject* c = Campo(n, F);
        const QSignalBlocker silencio(c);
        tablas::MarcarTotal(c);
    }
    for (const char* fila : kFilasPantalla) {
        for (const TColumnaCategoria& c : kColumnas) {
            marcar(CampoCategoriaSolicitante(QString::fromUtf8(c.Prefijo), QString::fromUtf8(fila)), F);
            marcar(CampoCategoriaProyecto(QString::fromUtf8(c.Prefijo), QString::fromUtf8(fila)), F);
        }
        for (const char* p : {"pers", "col", "adq", "alt", "ges", "ind"})
            marcar(CampoCategoriaParticipante(QString::fromUtf8(p), QString::fromUtf8(fila)), P);
        marcar(QString::fromUtf8(fila) + QStringLiteral("tot"), F);
    }
    for (const char* fila : kFilasViajes)
        for (const char* p : {"viat", "aud"})
            marcar(CampoCategoriaParticipante(QString::fromUtf8(p), QString::fromUtf8(fila)), P);
    for (const char* n : kTotalesFilaSolicitante) marcar(QString::fromUtf8(n), F);
    for (const char* n : {"ea1", "ea2", "ea3", "ea4", "ea5", "ea6", "ea7", "ea8"}) marcar(QString::fromUtf8(n), P);
    for (const char* n : kOcultosProyecto) marcar(QString::fromUtf8(n), F);
    marcar(QStringLiteral("totaltot"), F);
    for (const char* n : kTotalesSol) marcar(QString::fromUtf8(n), F);
    for (const char* n : kTotalesProy) marcar(QString::fromUtf8(n), F);
    for (const char* n : kTotalesPar) marcar(QString::fromUtf8(n), P);
    for (const char* g : {"gridResActSol", "gridResumActivitats"}) marcar(QString::fromUtf8(g), F);
    marcar(QStringLiteral("gridResActPar"), P);

    // A change of an applicant's indirect-cost figure runs the applicant's routines again. While the
    // applicant's routine itself writes the figure, running it again inside would only write the
    // same figures: the summaries then follow once, when it ends.
    for (const char* f : kFilasTipo) {
        auto* e = qobject_cast<TPBEditEx*>(Campo(CampoCategoriaSolicitante(QStringLiteral("ind"), QString::fromUtf8(f)), F));
        if (!e) continue;
        QObject::connect(e, &TPBEditEx::OnChange, e, [this] {
            FResumenPendiente = true;
            if (!FEnSolicitante) EjecutarProtegido([this] { FForm.TotalesSolicitante(); });
        });
    }
}

TSumasTipo TTotalesCategoriasCoste::SumarPorTipo(const TStringAlignGrid* grid, int columnaTipo, int columnaImporte) const {
    TSumasTipo r;
    r.fill(kCero);
    if (!grid || columnaTipo < 0 || columnaImporte < 0 || columnaTipo >= grid->ColCount() || columnaImporte >= grid->ColCount())
        return r;
    double sumas[6] = {};
    for (int f = 1; f < grid->RowCount(); ++f) {
        const QString tipo = grid->Cells(columnaTipo, f);
        for (int t = 0; t < 6; ++t) {
            if (tipo == QLatin1String(kTipos[t])) {
                sumas[t] += ImporteOCero(grid->Cells(columnaImporte, f));
                break;
            }
        }
    }
    double total = 0;
    for (int t = 0; t < 6; ++t) {
        r[t] = FormatearImporte(sumas[t]);
        total += sumas[t];
    }
    r[6] = FormatearImporte(total);
    return r;
}

void TTotalesCategoriasCoste::CategoriaPorTipo(const TFuenteGasto& fuente, const QString& prefijo, TAmbitoTabla destino) {
    const auto nombre = destino == F ? &CampoCategoriaSolicitante : &CampoCategoriaParticipante;
    const TSumasTipo s =
        SumarPorTipo(tablas::Grid(FForm, fuente.Grid, fuente.Ambito), fuente.ColumnaTipo, fuente.ColumnaImporte);
    for (int t = 0; t < 6; ++t) Escribir(nombre(prefijo, QString::fromUtf8(kFilasTipo[t])), s[t], destino);
    Escribir(nombre(prefijo, QStringLiteral("ai")), kCero, destino);
    Escribir(nombre(prefijo, QStringLiteral("total")), s[6], destino);
}

void TTotalesCategoriasCoste::TotalesSolicitante() {
    {
        const QScopedValueRollback<bool> enCurso(FEnSolicitante, true);
        CalcularSolicitante();
    }
    if (FResumenPendiente) {
        FResumenPendiente = false;
        FForm.ResumenActividades();
    }
}

void TTotalesCategoriasCoste::CalcularSolicitante() {
    auto fuente = [](TCategoriaCoste c, TAmbitoTabla a) -> const TFuenteGasto& {
        for (const TFuenteGasto& f : kFuentes)
            if (f.Categoria == c && f.Ambito == a) return f;
        throw std::logic_error("expense source");
    };
    for (C c : {C::Personal, C::Colaboraciones, C::Equipamiento, C::Otros})
        CategoriaPorTipo(fuente(c, F), QString::fromUtf8(PrefijoSolicitante(c)), F);
    Escribir(QStringLiteral("desaisol"), Texto(QStringLiteral("Imp7")));
    Escribir(QStringLiteral("destotalsol"), Texto(QStringLiteral("Imp7")));
    double indirectos = 0;
    for (const char* f : kFilasTipo) {
        const QString fila = QString::fromUtf8(f);
        Escribir(CampoCategoriaSolicitante(QStringLiteral("ind"), fila),
                 FormatearImporte(0.15 * Valor(CampoCategoriaSolicitante(QStringLiteral("pers"), fila))));
    }
    Escribir(QStringLiteral("indaisol"), kCero);
    for (const char* f : kFilasTipo)
        indirectos += Valor(CampoCategoriaSolicitante(QStringLiteral("ind"), QString::fromUtf8(f)));
    Escribir(QStringLiteral("indtotalsol"), FormatearImporte(indirectos));
    for (C c : {C::Gestion, C::GestionPersonal}) CategoriaPorTipo(fuente(c, F), QString::fromUtf8(PrefijoSolicitante(c)), F);

    for (int t = 0; t < 6; ++t) {
        const QString fila = QString::fromUtf8(kFilasTipo[t]);
        double suma = 0;
        for (const char* p : {"pers", "col", "adq", "alt", "ind", "ges", "gesper"})
            suma += Valor(CampoCategoriaSolicitante(QString::fromUtf8(p), fila));
        Escribir(QString::fromUtf8(kTotalesTipoSolicitante[t]), FormatearImporte(suma));
    }
    Escribir(QStringLiteral("a4"), FormatearImporte(Valor(QStringLiteral("Imp7"))));
    double total = 0;
    for (const char* a : {"a4", "a1", "a2", "a3", "a5", "a6", "a7"}) total += Valor(QString::fromUtf8(a));
    Escribir(QStringLiteral("totcostsub"), FormatearImporte(total));
}

void TTotalesCategoriasCoste::TotalesParticipante() {
    for (const TFuenteGasto& f : kFuentes)
        if (f.Ambito == P && f.ColumnaTipo >= 0) CategoriaPorTipo(f, QString::fromUtf8(PrefijoParticipante(f.Categoria)), P);
    Escribir(QStringLiteral("gesai"), Texto(QStringLiteral("Imp_7par"), P), P);
    Escribir(QStringLiteral("gestotal"), Texto(QStringLiteral("Imp_7par"), P), P);
    for (const char* f : kFilasTipo) {
        const QString fila = QString::fromUtf8(f);
        Escribir(QStringLiteral("ind") + fila, FormatearImporte(0.15 * Valor(QStringLiteral("pers") + fila, P)), P);
    }
    Escribir(QStringLiteral("indai"), kCero, P);
    double indirectos = 0;
    for (const char* f : kFilasTipo) indirectos += Valor(QStringLiteral("ind") + QString::fromUtf8(f), P);
    Escribir(QStringLiteral("indtotal"), FormatearImporte(indirectos), P);
    for (const char* n : {"viatrecerca", "viatdesen", "audrecerca", "auddesen"}) Escribir(QString::fromUtf8(n), kCero, P);
    Escribir(QStringLiteral("viatgen"), Texto(QStringLiteral("Imp7"), P), P);
    Escribir(QStringLiteral("viattotal"), Texto(QStringLiteral("Imp7"), P), P);
    Escribir(QStringLiteral("audgen"), Texto(QStringLiteral("Imp8"), P), P);
    Escribir(QStringLiteral("audtotal"), Texto(QStringLiteral("Imp8"), P), P);

    for (int t = 0; t < 6; ++t) {
        const QString fila = QString::fromUtf8(kFilasTipo[t]);
        double suma = 0;
        for (const char* p : {"pers", "col", "adq", "alt", "ind"}) suma += Valor(QString::fromUtf8(p) + fila, P);
        Escribir(QString::fromUtf8(kTotalesTipoParticipante[t]), FormatearImporte(suma), P);
    }
    Escribir(QStringLiteral("ea4"), FormatearImporte(Valor(QStringLiteral("Imp_7par"), P)), P);
    double total = 0;
    for (const char* n : {"ea1", "ea2", "ea3", "ea4", "ea6", "ea7", "ea8", "viattotal", "audtotal"})
        total += Valor(QString::fromUtf8(n), P);
    Escribir(QStringLiteral("ea5"), FormatearImporte(total), P);

    // The participant's budget by activity, from the frame's tables.
    TStringAlignGrid* resumen = qobject_cast<TStringAlignGrid*>(Campo(QStringLiteral("gridResActPar"), P));
    if (!resumen) return;
    VaciarGrid(resumen);
    TFilasAnyadidas filas;
    if (Valor(QStringLiteral("indtotal"), P) > 0) {
        const QString ind = Texto(QStringLiteral("indtotal"), P);
        filas.Anyadir(resumen, {"0", kCero, kCero, kCero, kCero, kCero, ind, ind});
    }
    for (int r = 1; r < Fact.Filas(); ++r) {
        const QString n = Fact.Celda(r, &TColumnasDatos::Actividad);
        if (n.isEmpty()) continue;
        QStringList fila{n};
        double total = 0;
        for (const TFuenteGasto& f : kFuentes) {
            if (f.Ambito != P) continue;
            double suma = 0;
            if (const TStringAlignGrid* g = tablas::Grid(FForm, f.Grid, P))
                for (int i = 1; i < g->RowCount(); ++i)
                    if (g->Cells(f.ColumnaActividad, i) == n) suma += ImporteOCero(g->Cells(f.ColumnaImporte, i));
            fila << FormatearImporte(suma);
            total += suma;
        }
        fila << kCero << FormatearImporte(total);
        filas.Anyadir(resumen, fila);
    }
}

const std::vector<QString>& TTotalesCategoriasCoste::TablasAnexo() {
    static const std::vector<QString> t = [] {
        std::vector<QString> r;
        for (const TFuenteGasto& f : kFuentes)
            if (f.Ambito == P && std::find(r.begin(), r.end(), QLatin1String(f.Grid)) == r.end())
                r.push_back(QString::fromLatin1(f.Grid));
        return r;
    }();
    return t;
}

std::vector<QString> TTotalesCategoriasCoste::NombresAnexo() {
    // Their places: the sums of ResumenActividades read them by these numbers.
    std::vector<QString> n{QStringLiteral("Imp7"), QStringLiteral("Imp8"), QStringLiteral("indtotal")};
    for (const char* f : kFilasTipo) n.push_back(QStringLiteral("ind") + QString::fromUtf8(f));
    return n;
}

void TTotalesCategoriasCoste::ResumenActividades() {
    if (FSuspendido > 0) return;
    TStringAlignGrid* proyecto = qobject_cast<TStringAlignGrid*>(Campo(QStringLiteral("gridResumActivitats")));
    TStringAlignGrid* solicitante = qobject_cast<TStringAlignGrid*>(Campo(QStringLiteral("gridResActSol")));
    if (proyecto) VaciarGrid(proyecto);
    if (solicitante) VaciarGrid(solicitante);
    TFilasAnyadidas filas;
    auto anyadir = [&filas](TStringAlignGrid* g, const QStringList& fila) { filas.Anyadir(g, fila); };

    const double auditoria = Valor(QStringLiteral("Imp8"));
    double indirectoTipo[6];
    for (int t = 0; t < 6; ++t)
        indirectoTipo[t] = Valor(CampoCategoriaSolicitante(QStringLiteral("ind"), QString::fromUtf8(kFilasTipo[t])));
    const double indirecto = Valor(QStringLiteral("indtotalsol"));
    if (auditoria > 0) anyadir(solicitante, {"0", kCero, kCero, kCero, kCero, kCero, FormatearImporte(auditoria)});
    if (indirecto > 0) {
        const QString i = FormatearImporte(indirecto);
        anyadir(solicitante, {"0", kCero, kCero, kCero, kCero, kCero, i, kCero, kCero, i});
    }

    // The participants as last stored in their annexes.
    // Before a document is open there are no stored participants.
    const TXMLSolicitudType raiz = FForm.Raiz();
    const TXMLAnexosType anexos = raiz.EsNulo() ? TXMLAnexosType() : raiz.Get_Datos().Get_Anexos();
    double difusion = 0, auditoriaTotal = auditoria, indirectoPar = 0;
    const TIndiceAnexos::TLectura leidos = FAnexos.Anexos(anexos);
    for (const TIndiceAnexos::TAnexo& a : *leidos) {
        for (const TIndiceAnexos::TCampo& c : a.Campos) {
            const double v = ImporteOCero(c.Valor);
            switch (c.Nombre) {
            case 0: difusion += v; break;
            case 1: auditoriaTotal += v; break;
            case 2: indirectoPar += v; break;
            default: indirectoTipo[c.Nombre - 3] += v; break;
            }
        }
    }
    if (difusion + auditoriaTotal > 0)
        anyadir(proyecto, {"0", kCero, kCero, kCero, kCero, kCero, kCero, FormatearImporte(difusion),
                           FormatearImporte(auditoriaTotal), FormatearImporte(difusion + auditoriaTotal)});
    if (indirecto + indirectoPar > 0) {
        const QString i = FormatearImporte(indirecto + indirectoPar);
        anyadir(proyecto, {"0", kCero, kCero, kCero, kCero, kCero, i, kCero, kCero, i});
    }
    Escribir(QStringLiteral("viatgentot"), FormatearImporte(difusion));
    Escribir(QStringLiteral("audgentot"), FormatearImporte(auditoriaTotal));

    // The stored participant tables, read once: rows by table name (the stored empty last row dropped).
    struct TTablaGuardada {
        const TFuenteGasto* Fuente;
        QList<QStringList> Filas;
    };
    std::vector<TTablaGuardada> guardadas;
    // Read again: the figures just written run rules that may have changed what is stored.
    const TIndiceAnexos::TLectura tablasLeidas = FAnexos.Anexos(anexos);
    for (const TIndiceAnexos::TAnexo& a : *tablasLeidas) {
        for (const TIndiceAnexos::TTabla& t : a.Tablas) {
            const QString& id = TablasAnexo()[size_t(t.Nombre)];
            for (const TFuenteGasto& f : kFuentes) {
                if (f.Ambito != P || id != QLatin1String(f.Grid)) continue;
                guardadas.push_back({&f, t.Filas.first(std::max<qsizetype>(0, t.Filas.size() - 1))});
            }
        }
    }

    FActividadConGasto.clear();
    for (int r = 1; r < Fact.Filas(); ++r) FActividadConGasto << false;
    double proyectoTipo[kCategorias][6] = {};
    double proyectoAsesoramiento = 0;
    const bool sinActividades = !Fact || (Fact.Filas() == 2 && Fact.Celda(1, &TColumnasDatos::Actividad).isEmpty());
    if (sinActividades) {
        FActividadConGasto.clear();
    } else {
        for (int r = 1; r < Fact.Filas(); ++r) {
            const QString n = Fact.Celda(r, &TColumnasDatos::Actividad);
            if (n.isEmpty()) continue;
            double suma[kCategorias] = {};
            auto contar = [&](const TFuenteGasto& f, const QString& tipo, const QString& importe) {
                const double v = ImporteOCero(importe);
                FActividadConGasto[r - 1] = true;
                suma[Indice(f.Categoria)] += v;
                if (f.Categoria == C::Asesoramiento) {
                    proyectoAsesoramiento += v;
                    return;
                }
                for (int t = 0; t < 6; ++t)
                    if (tipo == QLatin1String(kTipos[t])) proyectoTipo[Indice(f.Categoria)][t] += v;
            };
            for (const TFuenteGasto& f : kFuentes) {
                if (f.Ambito != F) continue;
                const TStringAlignGrid* g = tablas::Grid(FForm, f.Grid);
                for (int i = 1; g && i < g->RowCount(); ++i)
                    if (g->Cells(f.ColumnaActividad, i) == n)
                        contar(f, f.ColumnaTipo >= 0 ? g->Cells(f.ColumnaTipo, i) : QString(), g->Cells(f.ColumnaImporte, i));
            }
            auto fila = [&] {
                QStringList l{n};
                double total = 0;
                for (C c : {C::Personal, C::Colaboraciones, C::Equipamiento, C::Otros, C::Asesoramiento}) {
                    l << FormatearImporte(suma[Indice(c)]);
                    total += suma[Indice(c)];
                }
                l << kCero;
                for (C c : {C::Gestion, C::GestionPersonal}) {
                    l << FormatearImporte(suma[Indice(c)]);
                    total += suma[Indice(c)];
                }
                l << FormatearImporte(total);
                return l;
            };
            anyadir(solicitante, fila());
            for (const TTablaGuardada& g : guardadas) {
                const TFuenteGasto& f = *g.Fuente;
                for (const QStringList& c : g.Filas)
                    if (c.value(f.ColumnaActividad) == n)
                        contar(f, f.ColumnaTipo >= 0 ? c.value(f.ColumnaTipo) : QString(), c.value(f.ColumnaImporte));
            }
            anyadir(proyecto, fila());
        }
    }

    double filaTipo[6] = {};
    for (int t = 0; t < 6; ++t)
        for (C c : {C::Personal, C::Colaboraciones, C::Equipamiento, C::Otros, C::Gestion, C::GestionPersonal})
            filaTipo[t] += proyectoTipo[Indice(c)][t];

    auto totales = [this](const TStringAlignGrid* g, std::span<const char* const> campos, TAmbitoTabla a) {
        if (!g) return;
        for (int c = 0; c < int(campos.size()); ++c) Escribir(QString::fromUtf8(campos[c]), SumarColumnaGrid(g, c + 1), a);
    };
    totales(proyecto, kTotalesProy, F);
    totales(solicitante, kTotalesSol, F);
    totales(qobject_cast<TStringAlignGrid*>(Campo(QStringLiteral("gridResActPar"), P)), kTotalesPar, P);

    for (int t = 0; t < 6; ++t) {
        const QString fila = QString::fromUtf8(kFilasTipo[t]);
        for (C c : {C::Personal, C::Colaboraciones, C::Equipamiento, C::Otros, C::Gestion, C::GestionPersonal})
            Escribir(CampoCategoriaProyecto(QString::fromUtf8(PrefijoSolicitante(c)), fila),
                     FormatearImporte(proyectoTipo[Indice(c)][t]));
        Escribir(CampoCategoriaProyecto(QStringLiteral("des"), fila), kCero);
        Escribir(CampoCategoriaProyecto(QStringLiteral("ind"), fila), FormatearImporte(indirectoTipo[t]));
        if (t < 2) {
            Escribir(QStringLiteral("viat") + fila + QStringLiteral("tot"), kCero);
            Escribir(QStringLiteral("aud") + fila + QStringLiteral("tot"), kCero);
        }
        Escribir(fila + QStringLiteral("tot"), FormatearImporte(filaTipo[t] + indirectoTipo[t]));
    }
    for (const char* p : {"pers", "col", "adq", "alt", "ges", "gesper"})
        Escribir(CampoCategoriaProyecto(QString::fromUtf8(p), QStringLiteral("ai")), kCero);
    Escribir(QStringLiteral("desaitot"), FormatearImporte(proyectoAsesoramiento));
    Escribir(QStringLiteral("aitot"), Texto(QStringLiteral("desaitot")));

    for (C c : {C::Personal, C::Colaboraciones, C::Equipamiento, C::Otros, C::Gestion, C::GestionPersonal}) {
        double s = 0;
        for (int t = 0; t < 6; ++t) s += proyectoTipo[Indice(c)][t];
        Escribir(CampoCategoriaProyecto(QString::fromUtf8(PrefijoSolicitante(c)), QStringLiteral("total")),
                 FormatearImporte(s));
    }
    Escribir(QStringLiteral("destot"), FormatearImporte(proyectoAsesoramiento));
    double ind = 0;
    for (double v : indirectoTipo) ind += v;
    Escribir(QStringLiteral("indtot"), FormatearImporte(ind));
    Escribir(QStringLiteral("viattot"), Texto(QStringLiteral("viatgentot")));
    Escribir(QStringLiteral("audtot"), Texto(QStringLiteral("audgentot")));
    double total = Valor(QStringLiteral("indtot")) + Valor(QStringLiteral("aitot"));
    for (double v : filaTipo) total += v;
    Escribir(QStringLiteral("totaltot"), FormatearImporte(total));
}
