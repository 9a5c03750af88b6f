/*
 * Ties the widgets of the declarations pages, looked up by name, to their click, change and exit
 * rules. Instalar resolves the handles and connects everything; after that the code runs only from
 * those events. Answer boxes share one path: confirm the loss of dependent data, settle the
 * exclusive pair, then open or clear what hangs on the answer. FAplicandoRespuesta stays set while
 * an answer is being applied. Other handlers mirror fields, ask the form for new totals or fill a
 * field from a modal picker.
 */
#include "form/ReglasDeclaraciones.h"

#include "common/UUtilidades.h"
#include "form/ReglasProyecto.h"
#include "form/ReglasSolicitante.h"
#include "framework/CheckBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/URespuestaExclusiva.h"
#include "framework/UComprobaciones.h"
#include "framework/UServicioAyuda.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "subforms/UCodiSic.h"
#include "subforms/UMeses.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSize>
#include <QTextBrowser>

using reglas::Familia;

namespace reglas {

// The 20 in this text has to match the length tested in solprojectExit.
const QString kDescripcionCorta = QStringLiteral("La descripció del projecte ha de tenir, com a mínim, 20 caràcters.");

// Width comes first here, as in QSize. An unlisted number gives an invalid size, and the click
// handler then opens nothing: 120 gives 350 by 250 with memoria and an invalid size without it.
QSize TamanyoBotonAyuda(bool memoria, int n) {
    switch (n) {
    case 48:
    case 60:
    case 121: return memoria ? QSize(550, 300) : QSize(600, 400);
    case 57: return {800, 775};
    case 62: return {400, 250};
    case 64: return {350, 200};
    case 70: return memoria ? QSize(550, 300) : QSize(500, 300);
    case 73: return memoria ? QSize(550, 300) : QSize(350, 200);
    case 116:
    case 120: return memoria ? QSize(350, 250) : QSize();
    default: return {};
    }
}

}  // namespace reglas

namespace {

const QColor kAmarillo = campo::DesdeNumero(0xCDF4FE);

// The obligation belongs to the group, so one box is enough to set it for its whole question. A
// null widget, another kind of widget or a box without a group is ignored.
void SetObligadoGrupo(QWidget* caja, bool obligado) {
    if (auto* b = qobject_cast<TCheckBoxEx*>(caja); b && b->Grupo()) b->Grupo()->SetObligado(obligado);
}

// The help buttons that open one fixed page: button, page, height, width.
struct TBotonAyuda {
    const char* Boton;
    const char* Fichero;
    // Height precedes width, the reverse of QSize: the entry for "BG1" opens 300 high and 500
    // wide.
    int Alto;
    int Ancho;
};
constexpr TBotonAyuda kBotonesAyuda[] = {
    {"BitBtn_1_sol", "Ajuda66.rvf", 350, 450}, {"BG1", "Ajuda_titol.rvf", 300, 500},   {"BitBtn6", "Ajuda58.rvf", 300, 350},
    {"BitBtn18", "Ajuda78.rvf", 350, 300},     {"BitBtn16", "Ajuda71.rvf", 600, 650},  {"BitBtn8", "Ajuda28.rvf", 350, 600},
    {"BitBtn14", "Ajuda68.rvf", 400, 400},     {"BitBtn20", "Ajuda119.rvf", 300, 350},
};

// The numbered help buttons: button, help number, and whether the "Memòria" handler serves it.
struct TBotonNumerado {
    const char* Boton;
    int Numero;
    bool Memoria;
};
// Numbers 116 and 120 have a size only with the flag true, so clearing it on those two rows would
// leave their buttons without effect.
constexpr TBotonNumerado kBotonesNumerados[] = {
    {"BitBtn10", 48, false},   {"BitBtn9", 57, false},  {"BitBtn4", 57, false},  {"BitBtn21", 60, false},
    {"BtnMinimis", 62, false}, {"BitBtn12", 64, false}, {"BitBtn15", 70, false}, {"BitBtn17", 73, false},
    {"BitBtn11", 121, false},  {"BitBtn19", 116, true}, {"BitBtn7", 120, true},
};

}  // namespace

TReglasDeclaraciones::TReglasDeclaraciones(IContextoReglas& form, QObject* parent) : TReglasPagina(form, parent) {}

void TReglasDeclaraciones::Instalar() {
    // Comes first because the code below already asks a handle for its control.
    ResolverAsas();
    // Declarations.
    AlPulsar({"sol16", "sol17", "respsol5", "respsol6"}, [this](QWidget* w) { Exclusiva(w); });
    AlPulsar({"sol41", "sol42"}, [this](QWidget* w) { sol41Click(w); });
    AlPulsar({"sol43", "sol44"}, [this](QWidget* w) { sol43Click(w); });

    // The questionnaire (boxes by their number): each question opens the next ones for one of its answers.
    const struct {
        // Box numbers count from 1 while Frespsol is indexed from 0, hence the "- 1" at each use.
        int Si, No;
        // The answer that opens the dependents, which may be either box: in {3, 4, 4, ...} the
        // second opens 5 to 8, in {9, 10, 9, ...} the first opens 11 to 13.
        int Decisiva;
        QList<int> Dependientes;
    } preguntas[] = {
        {1, 2, 1, {3, 4}},
        {3, 4, 4, {5, 6, 7, 8}},
        {7, 8, 8, {9, 10}},
        {9, 10, 9, {11, 12, 13}},
    };
    for (const auto& p : preguntas) {
        // Copied so that the lambda can capture by value; the table is local and is gone when the
        // clicks arrive.
        const int decisiva = p.Decisiva;
        const QList<int> dependientes = p.Dependientes;
        AlPulsar({Frespsol[p.Si - 1].Nombre(), Frespsol[p.No - 1].Nombre()},
                 [this, decisiva, dependientes](QWidget* w) { Cuestionario(w, decisiva, dependientes); });
    }
    AlPulsar({"respsol11", "respsol12", "respsol13"}, [this](QWidget* w) { respsol11Click(w); });
    if (QLabel* linea = Fshp16.Control()) {
        linea->setFrameShape(QFrame::HLine);
        linea->setFrameShadow(QFrame::Sunken);
    }

    // Observation memos keep a few lines.
    AlCambiar(QStringList{"observacions1"} + Familia(QStringLiteral("obsindicador"), 1, 12),
              [this](QWidget* w) { LimitarMemo(w, 2); });
    AlCambiar({"memfeder", "memris"}, [this](QWidget* w) { LimitarMemo(w, 5); });

    AlSalir({"indicador7"}, [this](QWidget* w) { indicador7Exit(w); });
    AlSalir({"solproject", "projdescrip"}, [this](QWidget*) { solprojectExit(); });

    // Mirrors and recomputations.
    AlCambiar({"fintotal", "destotalanys"}, [this](QWidget*) { Fsolinvpre.SetTexto(Ffintotal.Texto()); });
    AlCambiar({"dginiral"}, [this](QWidget*) { Fdginiral2.SetTexto(Fdginiral.Texto()); });
    AlCambiar({"dgfinral"}, [this](QWidget*) { Fdgfinral2.SetTexto(Fdgfinral.Texto()); });
    // The direction is the opposite of the two mirrors above: here the field ending in 2 is the
    // source.
    AlCambiar({"nomcomunitat2"}, [this](QWidget*) { Fnomcomunitat.SetTexto(Fnomcomunitat2.Texto()); });
    AlCambiar({"indrecercasol", "indrecercaanesol", "indgensol", "indgenanesol", "inddesensol", "inddesenanesol"},
              [this](QWidget*) {
                  F.TotalesSolicitante();
                  F.ResumenActividades();
              });
    AlCambiar(Familia(QStringLiteral("despesa"), 2018, 2022), [this](QWidget*) { despesa2018Change(); });
    AlCambiar({"solanyof"}, [this](QWidget*) { solanyofChange(); });

    // Pickers.
    AlPulsar({"Bcodi_sic"}, [this](QWidget*) { Bcodi_sicClick(); });
    AlPulsar({"btnAny"}, [this](QWidget*) { btnAnyClick(); });

    // Help buttons.
    for (const TBotonAyuda& b : kBotonesAyuda) {
        const QString fichero = QString::fromUtf8(b.Fichero);
        const int alto = b.Alto, ancho = b.Ancho;
        AlPulsar({QString::fromUtf8(b.Boton)},
                 [fichero, alto, ancho](QWidget*) { ayuda::MostrarAyuda(fichero, alto, ancho, true); });
    }
    for (const TBotonNumerado& b : kBotonesNumerados) {
        QWidget* w = W(QString::fromUtf8(b.Boton));
        // A number already on the button wins; the table only fills in a 0.
        if (w && ayuda::NumeroAyuda(w) == 0) ayuda::SetNumeroAyuda(w, b.Numero);
        const bool memoria = b.Memoria;
        AlPulsar({QString::fromUtf8(b.Boton)}, [memoria](QWidget* boton) {
            // Read at click time, so the button's current number picks both page and size: 57
            // opens Ajuda57.rvf, 775 high and 800 wide.
            const int n = ayuda::NumeroAyuda(boton);
            const QSize t = reglas::TamanyoBotonAyuda(memoria, n);
            if (t.isValid()) ayuda::MostrarAyuda(QStringLiteral("Ajuda%1.rvf").arg(n), t.height(), t.width(), true);
        });
    }
}

void TReglasDeclaraciones::Exclusiva(QWidget* caja) { casillas::RespuestaExclusiva(caja); }

// False means the caller must return before changing anything. While the form is loading or
// unlocking the answer is true without asking, so the rules still apply to boxes set in that
// phase.
bool TReglasDeclaraciones::ConfirmarClic(QWidget* caja, const QAbstractButton* si, bool conDatos, const QString& que) {
    if (F.Cargando() || F.Desbloqueando()) return true;
    return ConfirmarDesmarcado(caja, si, conDatos, que);
}

// desde is a box number counted from 1. The free text of the other activity is passed along too,
// so it can count as data even though it is not a box.
bool TReglasDeclaraciones::CuestionarioConDatos(int desde) const {
    return TReglasComunes::CuestionarioConDatos(Frespsol, desde, Faltra_activitat.Texto());
}

void TReglasDeclaraciones::sol41Click(QWidget* caja) {
    if (!ConfirmarClic(caja, Fsol41.Control(), !Fobservacions1.Texto().isEmpty(),
                       QStringLiteral("de les observacions sobre la vinculació")))
        return;
    // Goes back to its previous value on every exit, not simply to false, so a rule that runs
    // inside another one does not end the outer one's state.
    const QScopedValueRollback<bool> aplicando(FAplicandoRespuesta, true);
    Exclusiva(caja);
    if (!Fobservacions1 || !Fsol41) return;
    const bool si = Fsol41.Marcado();
    Fobservacions1.SetEstado(si, si ? kAmarillo : QColor(Qt::white));
    // Closing the field also empties it, which is why the confirmation above was told whether it
    // held text.
    if (!si) Fobservacions1.SetTexto(QString());
    Fobservacions1.SetObligado(si);
}

void TReglasDeclaraciones::sol43Click(QWidget* caja) {
    // The "no" hides the questionnaire and unticks it from the top, each answer through its rule.
    const bool cuestionario = F.PaginaVisible(QStringLiteral("pagina9")) && CuestionarioConDatos(1);
    if (!ConfirmarClic(caja, Fsol43.Control(), cuestionario, QStringLiteral("del qüestionari ane"))) return;
    const QScopedValueRollback<bool> aplicando(FAplicandoRespuesta, true);
    Exclusiva(caja);
    if (!Fsol43) return;
    QWidget* respsol1 = Frespsol[0].Control();
    if (!Fsol43.Marcado()) {
        // With the page already hidden there is nothing to undo, and the boxes are not touched.
        if (!F.PaginaVisible(QStringLiteral("pagina9"))) return;
        F.SetPaginaVisible(QStringLiteral("pagina9"), false);
        // Only the first pair is unticked here; the rest follows through Cuestionario: 1 closes 3
        // and 4, 4 closes 5 to 8, 8 closes 9 and 10, and 9 closes 11 to 13.
        for (int i : {0, 1})
            if (TCheckBoxEx* b = Frespsol[i].Control()) b->setChecked(false);
        SetObligadoGrupo(respsol1, false);
        return;
    }
    F.SetPaginaVisible(QStringLiteral("pagina9"), true);
    // Only the first question becomes required now; the later ones do so when Cuestionario opens
    // them.
    SetObligadoGrupo(respsol1, true);
}

void TReglasDeclaraciones::Cuestionario(QWidget* caja, int decisiva, const QList<int>& dependientes) {
    // The answers that depend on this one, down the chain, go with its decisive answer.
    if (!dependientes.isEmpty() &&
        !ConfirmarClic(caja, Frespsol[decisiva - 1].Control(), CuestionarioConDatos(dependientes.first()),
                       QStringLiteral("de les preguntes que en depenen")))
        return;
    const QScopedValueRollback<bool> aplicando(FAplicandoRespuesta, true);
    Exclusiva(caja);
    TCheckBoxEx* d = Frespsol[decisiva - 1].Control();
    const bool abre = d && d->isChecked();
    for (int n : dependientes) {
        TCheckBoxEx* b = Frespsol[n - 1].Control();
        if (!b) continue;
        // Ticks are removed only on closing, so clicking a decisive answer that is already set
        // keeps the answers below it.
        if (!abre) b->setChecked(false);
        b->setEnabled(abre);
        SetObligadoGrupo(b, abre);
    }
}

// Box 13, at index 12, is the one that opens the free text; the other two close and empty it, and
// the separator line follows the same state.
void TReglasDeclaraciones::respsol11Click(QWidget* caja) {
    if (!ConfirmarClic(caja, Frespsol[12].Control(), !Faltra_activitat.Texto().isEmpty(),
                       QStringLiteral("de l'altra activitat")))
        return;
    const QScopedValueRollback<bool> aplicando(FAplicandoRespuesta, true);
    Exclusiva(caja);
    TCheckBoxEx* r13 = Frespsol[12].Control();
    const bool si = r13 && r13->isChecked();
    Faltra_activitat.SetEstado(si, si ? kAmarillo : QColor(Qt::white));
    if (!si) Faltra_activitat.SetTexto(QString());
    Faltra_activitat.SetObligado(si);
    if (QLabel* linea = Fshp16.Control()) linea->setVisible(si);
}

void TReglasDeclaraciones::LimitarMemo(QWidget* memo, int lineas) {
    auto* m = qobject_cast<QPlainTextEdit*>(memo);
    // Trimming the text can raise the change signal that leads here, so the flag stops the call
    // from re-entering.
    if (!m || FLimitando) return;
    FLimitando = true;
    const auto fin = qScopeGuard([this] { FLimitando = false; });
    // An entry in FSinSaltos means the memo is already wired, so the filter and the connection are
    // made once. Removing the entry on destruction keeps a dead pointer from staying as a key.
    if (!FSinSaltos.contains(m)) {
        m->installEventFilter(this);
        connect(m, &QObject::destroyed, this, [this](QObject* o) { FSinSaltos.remove(o); });
    }
    // True once the memo is full: with a limit of 2, a count of 2 blocks further line breaks and a
    // count of 1 allows them.
    FSinSaltos[m] = reglas::LimitarLineas(m, lineas) >= lineas;
}

// Returning true swallows Return and Enter in a full memo. Other keys pass, and lines that arrive
// another way, such as by pasting, are left to LimitarMemo on the change.
bool TReglasDeclaraciones::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && FSinSaltos.value(o)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) return true;
    }
    return TReglasPagina::eventFilter(o, e);
}

void TReglasDeclaraciones::indicador7Exit(QWidget* campo) {
    ComprobarSalida(campo, [](QString& v) {
        const QString m = comprobar::Participacion(v);
        // Whatever the check complains of, the user gets message 2011; an empty string means the
        // value is accepted.
        return m.isEmpty() ? m : comprobar::Mensaje(QStringLiteral("2011"));
    });
}

void TReglasDeclaraciones::solprojectExit() {
    // An empty description is left to the required-field check, as every field check leaves an
    // empty field: otherwise merely passing through it would stop the user with a message.
    const QString descripcion = Fprojdescrip.Texto();
    // Lengths 1 to 19 are refused and 20 passes; spaces count.
    if (!descripcion.isEmpty() && descripcion.size() < 20) Rechazar(Fprojdescrip.Widget(), reglas::kDescripcionCorta);
    reglas::CopiarAParticipantes(F, Fvalidada, {{&Ffitxempproj, Fsolproject.Texto()}});
}

// Serves the whole despesa family, 2018 to 2022. The total is summed afresh from all the fields
// and written before TotalesAnyos runs.
void TReglasDeclaraciones::despesa2018Change() {
    Fdespesatotalanys.SetTexto(SumaAnyos(Fdespesa));
    F.TotalesAnyos();
}

void TReglasDeclaraciones::Bcodi_sicClick() {
    TFCodiSic picker;
    picker.CargarCodisSIC();
    const QString actual = Fcodi_sic.Texto();
    // An existing value is put into the search before the dialog opens, so the picker starts from
    // the current choice.
    if (!actual.isEmpty()) {
        picker.a1->setChecked(true);
        picker.abuscar->setText(actual);
        picker.abuscarChange();
    }
    picker.Panel4->setFixedHeight(59);
    picker.RichView1->setHtml(
        QStringLiteral("<b>NOTA: </b>") +
        QStringLiteral("En aquest camp ha de triar l'àmbit tecnològic més rellevant del projecte.").toHtmlEscaped());
    picker.Panel4->setVisible(true);
    plat::execModal(&picker);
    // The picker's own flag decides, not the dialog result; without it both fields keep their
    // values.
    if (!picker.Aceptado) return;
    // The two fields must change together: one holds "code - description", the other the code
    // alone.
    Fcodi_sic.SetTexto(picker.Codigo + QStringLiteral(" - ") + picker.Descripcion);
    Fcodi_sic_xml.SetTexto(picker.Codigo);
}

void TReglasDeclaraciones::btnAnyClick() {
    TFMeses anys;
    anys.cargarDatosAnys();
    anys.setWindowTitle(QStringLiteral("Anys"));
    anys.resize(anys.width(), 114);
    // Writing the year sets off solanyofChange, so a pick also checks the day again.
    if (plat::execModal(&anys) == QDialog::Accepted) Fsolanyof.SetTexto(anys.Nombre);
}

// Nothing is checked until day and month are both filled. A refusal lands on the day field,
// although the change came from the year.
void TReglasDeclaraciones::solanyofChange() {
    const QString dia = Fsoldiaf.Texto();
    const QString mes = Fsolmesf.Texto();
    if (dia.isEmpty() || mes.isEmpty()) return;
    const QString m = comprobar::DiaDelMes(dia, mes);
    if (!m.isEmpty()) Rechazar(Fsoldiaf.Widget(), m);
}
