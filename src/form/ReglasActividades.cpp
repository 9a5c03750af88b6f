#include "form/ReglasActividades.h"

#include "common/UUtilidades.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/MessageBoxes.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/DefinicionesTablas.h"

#include <QDomElement>
#include <QToolBar>
#include <vector>

namespace {

using A = TAmbitoTabla;
constexpr A F = A::Formulario;
constexpr A P = A::Frame;

// The tables that number their rows by activity, with their columns from their definitions.
TReglasActividades::TReferencia Referencia(const TDefinicionTabla& d) {
    return {d.Ambito(), d.Nombre(), d.Roles().Actividad, d.Roles().Importe, d.Total(), d.Datos};
}
// clang-format off
const TReglasActividades::TReferencia kReferencias[] = {
    Referencia(definicion::dpc), Referencia(definicion::dcd2), Referencia(definicion::dmi), Referencia(definicion::dad),
    Referencia(definicion::das), Referencia(definicion::ddg), Referencia(definicion::dpcp),
    Referencia(definicion::rolActivitat), Referencia(definicion::rolActivitatGes),
    Referencia(definicion::dpc2), Referencia(definicion::dcd3), Referencia(definicion::dmi2), Referencia(definicion::dad2),
    Referencia(definicion::dasp), Referencia(definicion::rolActivitatp), Referencia(definicion::rolActivitatGesp),
};
// clang-format on

const QString kSinEmpresa = QStringLiteral("<nova empresa>");

[[noreturn]] void Danyado() { throw EConvertError("1001"); }

// The rows of a table as the delete reads them: every number of the activity column an integer
// (once the column is in use, as the renumbering needs). An amount that does not read adds nothing
// to the totals the delete recomputes, and the whole-application check lists its row.
void ComprobarFilas(const QList<QStringList>& filas, const TReglasActividades::TReferencia& r) {
    if (filas.isEmpty()) return;
    const bool numerada = !filas.first().value(r.ColumnaActividad).isEmpty();
    for (const QStringList& f : filas)
        if (numerada && !ConvertirEntero(f.value(r.ColumnaActividad))) Danyado();
}

QList<QStringList> FilasDe(const TStringAlignGrid* g) {
    QList<QStringList> r;
    for (int i = 1; g && i < g->RowCount(); ++i) r << g->Rows(i);
    return r;
}

// Restores the tables and fields it saw when made, unless Descartar was called.
class TCopiaTablas {
public:
    void Anyadir(TStringAlignGrid* g) {
        if (g) FTablas.push_back({g, g->RowCount(), FilasDe(g)});
    }
    void Anyadir(QObject* campo) {
        if (campo) FCampos.push_back({campo, tablas::Texto(campo)});
    }
    void Restaurar() {
        for (const auto& t : FTablas) {
            t.Grid->SetRowCount(t.Filas);
            for (int i = 0; i < t.Contenido.size(); ++i)
                for (int c = 0; c < t.Contenido[i].size(); ++c) t.Grid->SetCells(c, i + 1, t.Contenido[i][c]);
        }
        for (const auto& [campo, texto] : FCampos) tablas::PonerTexto(campo, texto);
    }

private:
    struct TTabla {
        TStringAlignGrid* Grid;
        int Filas;
        QList<QStringList> Contenido;
    };
    std::vector<TTabla> FTablas;
    std::vector<std::pair<QObject*, QString>> FCampos;
};

// The form's flag false while the cascade runs, true again however it ends.
class TSinPreguntar {
public:
    explicit TSinPreguntar(IContextoReglas& f) : F(f) { F.SetPreguntarCambiosParticipante(false); }
    ~TSinPreguntar() { F.SetPreguntarCambiosParticipante(true); }
    TSinPreguntar(const TSinPreguntar&) = delete;
    TSinPreguntar& operator=(const TSinPreguntar&) = delete;

private:
    IContextoReglas& F;
};

}  // namespace

std::span<const TReglasActividades::TReferencia> TReglasActividades::Referencias() { return kReferencias; }

TReglasActividades::TAsasReferencia::TAsasReferencia(TAsas& asas, const TReferencia& r) : Tabla(asas, *r.Datos) {
    if (*r.Total) Total.emplace(asas, r.Total, r.Ambito);
}

TReglasActividades::TReglasActividades(IContextoReglas& form, QObject* parent) : QObject(parent), FForm(form) {
    setObjectName(QStringLiteral("ReglasActividades"));
    for (const TReferencia& r : kReferencias) FReferencias.emplace_back(FAsas, r);
}

void TReglasActividades::Instalar() {
    FAsas.Resolver(FForm);
    using tablas::TIconoComando;
    QToolBar* barra = FForm.BarraTabla(QStringLiteral("act"), F);
    tablas::CrearAccion(FForm, this, QStringLiteral("act_nuevo"), QStringLiteral("Afegir"), TIconoComando::Afegir, barra,
                        [this] { act_nuevoExecute(); });
    tablas::CrearAccion(FForm, this, QStringLiteral("act_eliminar"), QStringLiteral("Eliminar"), TIconoComando::Eliminar, barra,
                        [this] { act_eliminarExecute(); });
    tablas::CrearAccion(FForm, this, QStringLiteral("act_editar"), QStringLiteral("Editar"), TIconoComando::Editar, barra,
                        [this] { act_editarExecute(); });
}

bool TReglasActividades::Recorrer(const std::function<void()>& paso, bool guardar) {
    // Only stored participants are walked, so a company being typed in the frame is left alone;
    // each is stored as it is left and the file is saved once at the end.
    if (!HayParticipantes()) return false;
    {
        // The summaries read the stored annexes, half of them not yet changed while the walk runs:
        // they are computed once after it.
        struct TSuspension {
            IContextoReglas& F;
            explicit TSuspension(IContextoReglas& f) : F(f) { F.SuspenderResumen(true); }
            ~TSuspension() { F.SuspenderResumen(false); }
        } suspension(FForm);
        FForm.RecorrerParticipantes(paso);
    }
    if (guardar) FForm.GuardarSolicitud();
    return true;
}

bool TReglasActividades::HayParticipantes() const {
    return Fempresaspp.Filas() > 2 && Fempresaspp.Celda(1, &TColumnasDatos::Nif) != kSinEmpresa;
}

void TReglasActividades::act_nuevoExecute() {
    if (!Fact) return;
    FForm.AbrirEditorTabla(*definicion::act.Editor, Fact.Grid(), 0, {});
    FForm.TotalesSolicitante();
    FForm.ResumenActividades();
    Recorrer([this] { FForm.TotalesParticipante(); });
}

void TReglasActividades::act_editarExecute() {
    if (Fact.Celda(1, &TColumnasDatos::Nombre).isEmpty()) return;
    FForm.AbrirEditorTabla(*definicion::act.Editor, Fact.Grid(), 1, {});
    Recorrer([] {});
    FForm.ResumenActividades();
}

void TReglasActividades::ComprobarAntesDeEliminar(const QString& n) const {
    if (!ConvertirEntero(n)) Danyado();
    for (size_t i = 0; i < FReferencias.size(); ++i) ComprobarFilas(FilasDe(FReferencias[i].Tabla.Grid()), kReferencias[i]);
    // The stored participants, as the walk will load them.
    if (!HayParticipantes() || FForm.Raiz().EsNulo()) return;
    const TXMLAnexosType anexos = FForm.Raiz().Get_Datos().Get_Anexos();
    for (const QDomElement& a : anexos.Items()) {
        for (const QDomElement& e : TXMLAnexoType(a).Get_Datos_anexo().Get_Tablas().Items()) {
            const TXMLTablaType t(e);
            for (const TReferencia& r : kReferencias) {
                if (r.Ambito != P || t.Get_Id() != QLatin1String(r.Grid)) continue;
                QList<QStringList> filas;
                const TXMLFilasType fs = t.Get_Filas();
                const QList<QDomElement> items = fs.Items();
                for (int f = 0; f + 1 < items.size(); ++f) filas << TXMLFilaType(items[f]).Columnas();
                ComprobarFilas(filas, r);
            }
        }
    }
}

void TReglasActividades::EliminarActividad(TAmbitoTabla ambito, const QString& n) {
    const int numero = n.toInt();
    for (size_t i = 0; i < FReferencias.size(); ++i) {
        const TReferencia& r = kReferencias[i];
        if (r.Ambito != ambito) continue;
        TStringAlignGrid* g = FReferencias[i].Tabla.Grid();
        if (!g) continue;
        EliminarFilasPorValor(g, n, r.ColumnaActividad);
        DecrementarNumerosGrid(g, numero, r.ColumnaActividad);
        if (FReferencias[i].Total) FReferencias[i].Total->SetTexto(SumarColumnaGrid(g, r.ColumnaImporte));
    }
}

void TReglasActividades::EliminarActividadSolicitante(const QString& n) { EliminarActividad(F, n); }
void TReglasActividades::EliminarActividadParticipante(const QString& n) { EliminarActividad(P, n); }

void TReglasActividades::act_eliminarExecute() {
    const int fila = Fact.Fila();
    if (fila < 1 || fila >= Fact.Filas()) return;
    const QString n = Fact.Celda(fila, &TColumnasDatos::Actividad);
    TStringAlignGrid* act = Fact.Grid();
    if (!plat::confirmDeletion(QStringLiteral("Aquest canvi suposa esborrar les dades introduides a l'activitat ") + n +
                               QStringLiteral(" i els seus desglossaments associats, desitja continuar?")))
        return;
    ComprobarAntesDeEliminar(n);

    TSinPreguntar sinPreguntar(FForm);
    TCopiaTablas copia;
    copia.Anyadir(act);
    for (const TAsasReferencia& r : FReferencias) {
        if (r.Tabla.Ambito() != F) continue;
        copia.Anyadir(r.Tabla.Grid());
        if (r.Total) copia.Anyadir(r.Total->Objeto());
    }
    const TXMLSolicitudType raiz = FForm.Raiz();
    const QDomElement anexosAntes =
        raiz.EsNulo() ? QDomElement() : raiz.Get_Datos().Get_Anexos().Elemento().cloneNode(true).toElement();
    try {
        EliminarActividadSolicitante(n);
        EliminarFilaGrid(act, fila);
        NumerarFilasGrid(act);
        // One walk: with "act" renumbered first, each participant loses the activity's rows, has
        // its summaries recomputed and is stored once.
        const bool recorridos = Recorrer(
            [this, &n] {
                EliminarActividadParticipante(n);
                FForm.TotalesParticipante();
            },
            false);
        FForm.TotalesSolicitante();
        FForm.ResumenActividades();
        FForm.TotalesFinanciacion();
        // Saved last, so that a failure before leaves the file as it was.
        if (recorridos) FForm.GuardarSolicitud();
    } catch (...) {
        copia.Restaurar();
        if (!raiz.EsNulo()) {
            const QDomElement ahora = raiz.Get_Datos().Get_Anexos().Elemento();
            ahora.parentNode().replaceChild(anexosAntes, ahora);
        }
        throw;
    }
}
