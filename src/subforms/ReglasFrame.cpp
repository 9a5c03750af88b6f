// The participant frame's field rules: key filters, help on entry, exit checks, copies, check-box
// groups, memo limits, the mouse wheel and the result indicators, bound through the rules shared
// with the application form.
#include "subforms/ReglasFrame.h"

#include "common/UUtilidades.h"
#include "common/UValidaciones.h"
#include "framework/CheckBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/URespuestaExclusiva.h"
#include "framework/UCampos.h"
#include "framework/UComprobaciones.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UFiltroTeclas.h"
#include "framework/UIndicadores.h"
#include "framework/UServicioAyuda.h"
#include "platform/MessageBoxes.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/ControlesFrame.h"
#include "subforms/UFrame_empresas.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QWheelEvent>

namespace reglas_frame {

// Size of the help window for a help number. The rows are inclusive ranges searched from the top,
// and each row gives the height before the width, whereas QSize wants the width first, hence the
// swapped arguments. Number 21 falls in the row 20 to 22 with 300 and 350, so the window is 350
// wide and 300 high.
QSize TamanyoAyuda(int numero) {
    struct TFila {
        int desde, hasta, alto, ancho;
    };
    // clang-format off
    static constexpr TFila kTamanyos[] = {
        {11, 14, 220, 350}, {18, 19, 220, 350}, {32, 33, 220, 350}, {51, 54, 220, 350}, {56, 56, 220, 350},
        {61, 61, 220, 350}, {65, 65, 220, 350},
        {15, 15, 200, 350},
        {16, 16, 600, 750},
        {20, 22, 300, 350}, {34, 34, 300, 350}, {55, 55, 300, 350}, {62, 64, 300, 350}, {66, 66, 300, 350},
    };
    // clang-format on
    for (const TFila& f : kTamanyos)
        if (numero >= f.desde && numero <= f.hasta) return QSize(f.ancho, f.alto);
    // Numbers that fall in no row, such as 17 or 60, get 450 wide by 300 high.
    return QSize(450, 300);
}

}  // namespace reglas_frame

namespace {

using indicadores::TTipo;

// The hexadecimal value alongside runs blue, green, red: CD, F4 and FE are 205, 244 and 254, so
// they appear in reverse order in the QColor arguments.
const QColor kAmarillo(254, 244, 205);  // $CDF4FE: enabled input
const QColor kGris(239, 239, 239);      // $EFEFEF: not applicable

using comunes::Familia;

// The frame's indicator edits: "find<N><year>" and the cumulative "facumind<N><year>".
const QString kPrefijoIndicador = QStringLiteral("find");
const QString kPrefijoAcumulado = QStringLiteral("facumind");
// The edit names are built over the frame's year range but are handed to the indicator rules,
// which have their own constants for it. If one range changes without the other, the build stops
// here instead of leaving edits without rules.
static_assert(controles_frame::kPrimerAnyoIndicador == indicadores::kPrimerAnyo &&
              controles_frame::kUltimoAnyoIndicador == indicadores::kUltimoAnyo);

// Names of the yearly entry edits of the indicators whose type is in the list, in table order and,
// within an indicator, by ascending year. The cumulative edits are not included, so no entry or
// exit rule gets bound to them through these lists.
QStringList Indicadores(std::initializer_list<TTipo> tipos) {
    QStringList r;
    for (const indicadores::TIndicador& ind : indicadores::Tabla()) {
        if (std::find(tipos.begin(), tipos.end(), ind.Tipo) == tipos.end()) continue;
        for (int y = controles_frame::kPrimerAnyoIndicador; y <= controles_frame::kUltimoAnyoIndicador; ++y)
            r << indicadores::NombreEntrada(ind.Numero, y, kPrefijoIndicador);
    }
    return r;
}

// The number of an indicator edit's name ("find232019" -> 23); 0 for other names.
int NumeroIndicador(const QString& nombre) {
    // The name is four letters, the number and a four-digit year, so the shortest valid one has
    // nine characters. For "find232019", ten long, the two characters from position 4 are read.
    // The cumulative edits start with "facu" and give 0, as does a middle part that is no number.
    if (!nombre.startsWith(QLatin1String("find")) || nombre.size() < 9) return 0;
    return nombre.mid(4, nombre.size() - 8).toInt();
}

// A memo holding its line limit takes no further Enter.
class TFiltroLineas : public QObject {
public:
    // The limit is the highest number of lines the memo may hold; the parent owns the filter and
    // deletes it.
    TFiltroLineas(QObject* parent, int maximo) : QObject(parent), FMaximo(maximo) {}

protected:
    // Returning true swallows the key, returning false lets the memo handle it. Blocks are
    // counted, that is, lines separated by a break, so a long line that wraps still counts as one.
    // With a limit of 2, Enter passes while there is one block and is refused once there are two.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k != Qt::Key_Return && k != Qt::Key_Enter) return false;
        auto* m = qobject_cast<QPlainTextEdit*>(o);
        return m && m->document()->blockCount() >= FMaximo;
    }

private:
    int FMaximo;
};

}  // namespace

// The rules are a child of the frame and live as long as it does. FAsas belongs to the base class,
// so it already exists when FIndicadores receives it. Nothing is looked up here: the handles stay
// unresolved until Instalar runs.
TReglasFrame::TReglasFrame(TFrame_empresas& frame)
    : TReglasComunes(&frame), F(frame), FIndicadores(FAsas, indicadores::Nombres(kPrefijoIndicador, kPrefijoAcumulado)) {
    setObjectName(QStringLiteral("ReglasFrame"));
    // The dispatcher brings a control into view through the frame, which knows its pages; being a
    // child of the rules, it is deleted with them.
    FDespachador = new TDespachadorSalida([this](QWidget* w) { F.MostrarControl(w); }, this);
}

TReglasFrame::~TReglasFrame() = default;

QObject* TReglasFrame::Componente(const QString& nombre) const { return F.BuscarComponente(nombre); }

QList<QObject*> TReglasFrame::Componentes() const { return F.ComponentesFrame().Lista(); }

// The frame's registry comes first, so a registered control keeps its one wrapper; the base class
// only serves the others. The result can still be null for something that is no field, so callers
// test it.
TCampo* TReglasFrame::CampoDe(QObject* componente) const {
    TCampo* c = F.ComponentesFrame().CampoDe(componente);
    return c ? c : TReglasComunes::CampoDe(componente);
}

bool TReglasFrame::CargandoParticipante() const {
    // The frame's own flag counts too: an annex loaded into the frame is a participant loading.
    auto* p = dynamic_cast<IPropietarioFrameEmpresas*>(F.Propietario());
    // An owner that does not implement the interface gives a null pointer, and then the frame's
    // own flag decides alone.
    return F.Cargando || (p && p->CargandoParticipante());
}

namespace {
// The frame's shareholder table stays as it is whatever the answer.
const TGruposPJ kGruposPJ{
    .Si = QStringLiteral("fitxemppj1"),
    .No = QStringLiteral("fitxemppj2"),
    .Copias = {},
    .NoObligaGrupos = false,
    .Desmarcar = false,
    .Capital = {},
};
}  // namespace

// Installs the rules, once per frame: a second call would add the memo filters and connections
// again. The handles must be resolved first, because the later steps already use them while
// binding, for instance to read the members of the check-box groups and the initial state of
// fsol39.
void TReglasFrame::Instalar() {
    ResolverAsas();
    ComprobarNombres(Nombres(kGruposPJ));
    InstalarCampos();
    InstalarCasillas();
    InstalarTablas();
    InstalarEmpresa();
    // The commands the rules add are named with the frame's controls.
    F.NombrarControles();
}

// ---- Fields ----

void TReglasFrame::InstalarCampos() {
    // This list serves three purposes: the key filter, the clean-up on entry, and the exclusion
    // from the general help binding further down. A name added here gets all three, but its exit
    // check has to be bound separately.
    const QStringList importes =
        QStringList{"fitxemplantilla",       "fitxempfac",        "fitxempact", "fitxempdadesdespesard",
                    "fitxempdadesfactinter", "fimportremuneracio"} +
        Familia(QStringLiteral("fdespesa"), 2018, 2022);
    const QStringList banderas = Indicadores({TTipo::Bandera});
    const QStringList ceros = Indicadores({TTipo::Cero});
    const QStringList unos = Indicadores({TTipo::Uno});
    const QStringList indicadoresImporte = Indicadores({TTipo::Importe});
    // Summary edits are named by a column part followed by a row part, so the list is the full
    // product of both tables: 3 columns and 4 rows would give 12 names.
    QStringList resumen;
    for (const char* c : controles_frame::ColumnasResumen())
        for (const char* f : controles_frame::FilasResumen()) resumen << QString::fromLatin1(c) + QString::fromLatin1(f);

    Teclas(QStringList{"fitxempcp", "fitxemptel", "fitxempfax", "fdiaf", "fitxempanyf", "fitxemptanc", "fitxempdadescp_1",
                       "fitxempdadestel1_1", "fitxempdadestelfmobil", "dadgcp_par"} +
               banderas + ceros + unos,
           teclas::TTeclas::Digitos);
    Teclas(importes + QStringList{"fitxempporccapital"} + Familia(QStringLiteral("plantilla"), 1, 4) +
               Familia(QStringLiteral("facturacion"), 1, 4) + Familia(QStringLiteral("participacion"), 1, 4) +
               indicadoresImporte + resumen,
           teclas::TTeclas::Importe);

    // Help on entry: every field with a help number, the amounts and indicators by their own rules.
    QStringList conAyuda;
    for (QObject* o : F.ComponentesFrame().Lista()) {
        const QString n = o->objectName();
        // Check boxes and buttons are entered without help.
        const TCampo* c = CampoDe(o);
        // Amounts and indicators are left out because they get entry handlers of their own below;
        // listed here too, they would run the help twice. The test for the entry event matters as
        // well, since binding a control whose kind does not announce it throws std::logic_error
        // and would stop the installation.
        if (ayuda::NumeroAyuda(o) == 0 || !c || !c->Anuncia(TEventoCampo::Entrada) ||
            c->Clase() == ILecturaFormulario::TClase::Check || NumeroIndicador(n) != 0 || importes.contains(n))
            continue;
        conAyuda << n;
    }
    AlEntrar(conAyuda, [this](QWidget* w) { solempEnter(w); });
    // The help comes first because it depends on the field being empty; then the text is rewritten
    // through LimpiarImporte so that the user edits the cleaned amount.
    AlEntrar(importes, [this](QWidget* w) {
        solempEnter(w);
        if (TCampo* c = CampoDe(w)) c->SetTexto(LimpiarImporte(c->Texto()));
    });
    // Only the 2017 edit of a row opens the help, so moving along the years does not bring it up
    // again: find232017 shows it when empty, find232018 does not.
    AlEntrar(banderas + ceros + unos, [this](QWidget* w) {
        if (w->objectName().contains(QLatin1String("2017"))) solempEnter(w);
    });
    AlEntrar(indicadoresImporte, [this](QWidget* w) {
        if (w->objectName().contains(QLatin1String("2017"))) solempEnter(w);
        if (TCampo* c = CampoDe(w)) c->SetTexto(LimpiarImporte(c->Texto()));
    });

    // Exit checks.
    AlSalir({"fitxempcp"}, [this](QWidget* w) { BuscarCodigoPostal(w, Ffitxempmuni, Ffitxempcomar); });
    AlSalir({"fitxempdadescp_1"}, [this](QWidget* w) { BuscarCodigoPostal(w, Ffitxempdadesmunici_1, Ffitxempdadescomarca_1); });
    AlSalir({"dadgcp_par"}, [this](QWidget* w) { BuscarCodigoPostal(w, Fdadgmunici_par, Fdadgcomarca_par); });
    // These fields do not follow the usual exit convention: a refused address stays in the edit
    // for the user to correct. More than one @ is caught first, with its own message, so "a@b@c"
    // does not reach comprobar::Mail. The check works on a copy, and whatever it rewrites there is
    // not put back in the field.
    AlSalir({"fitxempcorreo", "fitxempEmailTecnic", "fitxempcorreoreplegal"}, [this](QWidget* w) {
        TCampo* e = CampoDe(w);
        if (!e || e->Clase() != ILecturaFormulario::TClase::Edit || e->Texto().isEmpty()) return;
        QString valor = e->Texto();
        QString m = valor.count(QLatin1Char('@')) > 1 ? QStringLiteral("No pot haver més d'un mail al camp mail")
                                                      : comprobar::Mail(valor);
        if (m.isEmpty()) return;
        // The e-mail fields keep their page: the focus alone comes back.
        const QPointer<QWidget> vivo(w);
        // The message box runs its own event loop, during which the edit could be destroyed; the
        // guarded pointer tells whether it still exists before the focus goes back.
        plat::information(m);
        if (vivo) DevolverFoco(w);
    });
    AlSalir({"fitxemptel", "fitxempdadestelfmobil"}, [this](QWidget* w) { ComprobarSalida(w, comprobar::Telefono); });
    AlSalir({"fitxempfax"}, [this](QWidget* w) { ComprobarSalida(w, comprobar::Fax); });
    AlSalir({"fitxemptanc"}, [this](QWidget* w) { ComprobarSalida(w, comprobar::Exercici); });
    AlSalir({"fitxempanyf"}, [this](QWidget* w) { ComprobarSalida(w, comprobar::AnyFundacio); });
    AlSalir({"fitxempdni"}, [this](QWidget* w) { ComprobarSalida(w, comprobar::DNI); });
    AlSalir(QStringList{"fitxempfac", "fitxempact", "fitxempdadesdespesard", "fitxempdadesfactinter"} +
                Familia(QStringLiteral("fdespesa"), 2018, 2022) + Familia(QStringLiteral("facturacion"), 1, 4),
            [this](QWidget* w) { ComprobarSalida(w, comprobar::Importe); });
    // The maximum is taken from the edit's own length limit each time it is left; a control that
    // is no TPBEdit passes 0.
    AlSalir({"fimportremuneracio"}, [this](QWidget* w) {
        auto* e = qobject_cast<TPBEdit*>(w);
        const int longitud = e ? e->LongitudMaxima() : 0;
        ComprobarSalida(w, [longitud](QString& v) { return comprobar::ImporteMaximo(v, longitud); });
    });
    // The company's staff figure and the four table figures share one check, which is told through
    // the flag which of the two it is looking at.
    AlSalir(QStringList{"fitxemplantilla"} + Familia(QStringLiteral("plantilla"), 1, 4), [this](QWidget* w) {
        const bool empresa = w->objectName() == QLatin1String("fitxemplantilla");
        ComprobarSalida(w, [empresa](QString& v) { return comprobar::Plantilla(v, empresa); });
    });
    // The month is read when the day is left, not when the rule is bound, so the check uses the
    // current choice. The opposite case, a month changed after the day was typed, is covered by
    // fmesfChange.
    AlSalir({"fdiaf"}, [this](QWidget* w) {
        const QString mes = Ffmesf.Texto();
        ComprobarSalida(w, [mes](QString& v) { return comprobar::Dia(v, mes); });
    });
    // The field's own check runs first, and a refused value ends the rule there. The sum then
    // includes the value just accepted: with 60 and 30 in place, leaving a 20 gives 110 and that
    // 20 is refused, whichever of the four edits holds it. Exactly 100 passes.
    AlSalir(Familia(QStringLiteral("participacion"), 1, 4), [this](QWidget* w) {
        if (!ComprobarSalida(w, comprobar::Participacion)) return;
        if (!TextoDeControl(w).isEmpty() && SumaParticipaciones() > 100)
            Rechazar(w, QStringLiteral("Ha de reomplir el quadre de la distribució del capital totalment o fins que "
                                       "s'especifiqui el 100% de la participació."));
    });
    AlSalir(banderas + ceros + unos + indicadoresImporte, [this](QWidget* w) { indicadorExit(w); });

    // Copies and composed names.
    AlCambiar({"fitxempnom"}, [this](QWidget* w) { Ffitxempempresa.SetTexto(TextoDeControl(w)); });
    // A change in one part recomposes the whole name and writes it to both edits, replacing what
    // they held.
    AlCambiar({"fitxemprepresentantnom", "fitxemprepresentantcognom1", "fitxemprepresentantcognom2"}, [this](QWidget*) {
        const QString n = NombreDe(FRepresentant);
        Ffitxempsenyor.SetTexto(n);
        Ffitxemprepresentant.SetTexto(n);
    });
    AlCambiar({"fitxemppersoconnom", "fitxemppersoconcognom1", "fitxemppersoconcognom2"},
              [this](QWidget*) { Ffitxemppersocon.SetTexto(NombreDe(FPersocon)); });
    AlCambiar({"fitxempConTecnicnom", "fitxempConTecniccognom1", "fitxempConTecniccognom2"},
              [this](QWidget*) { FfitxempconTecnic.SetTexto(NombreDe(FConTecnic)); });
    // The total is recomputed from the stored tables while a participant loads; its copy keeps the
    // stored value then, so that merely showing a participant never makes it differ from its annex.
    AlCambiar({"ea5"}, [this](QWidget* w) {
        if (!CargandoParticipante()) Ffitxempinvpre.SetTexto(TextoDeControl(w));
    });
    AlCambiar(Familia(QStringLiteral("fdespesa"), 2018, 2022),
              [this](QWidget*) { Ffdespesatotalanys.SetTexto(SumaAnyos(Ffdespesa)); });
    // Totals and the activity summary belong to the owner; with an owner lacking the interface
    // nothing is recomputed.
    AlCambiar({"indrecerca", "inddesen", "indgen", "indrecercaane", "inddesenane", "indgenane"}, [this](QWidget*) {
        if (auto* p = dynamic_cast<IPropietarioFrameEmpresas*>(F.Propietario())) {
            p->TotalesParticipante();
            p->ResumenActividades();
        }
    });
    AlCambiar({"fmesf", "fanyf"}, [this](QWidget*) { fmesfChange(); });
    AlCambiar({"fitxempsoltip"}, [this](QWidget*) { MarcarCambio(); });
    AlCambiar(Familia(QStringLiteral("accionista"), 1, 4), [this](QWidget* w) { accionista1Change(w); });

    // Memo line limits.
    for (const auto& [memo, maximo] : {std::pair{&Ffobservacions1, 2}, std::pair{&Ffmemfeder, 5}, std::pair{&Ffmemris, 5}}) {
        TMemoEx* m = memo->Control();
        if (!m) continue;
        // Two guards work together: the filter stops Enter at the limit, while the change handler
        // cuts text that arrives another way, such as a paste of several lines.
        m->installEventFilter(new TFiltroLineas(this, maximo));
        // A plain copy for the lambda, because not every compiler lets a lambda capture a
        // structured binding.
        const int max = maximo;
        connect(m, &TMemoEx::OnChange, this, [this, m, max] { LimitarLineas(m, max); });
    }
}

// Keeps the first lines and drops the rest. With a limit of 2, "a", "b", "c" becomes "a", "b"; a
// trailing break counts too, since it yields a third, empty line. Setting the text may raise the
// change event again, but that run finds the limit met and returns, so it does not loop.
void TReglasFrame::LimitarLineas(QWidget* memo, int maximo) {
    auto* m = qobject_cast<TMemoEx*>(memo);
    if (!m) return;
    const QStringList lineas = SaltosLF(m->Text()).split(QLatin1Char('\n'));
    if (lineas.size() <= maximo) return;
    m->SetText(SaltosCRLF(lineas.mid(0, maximo).join(QLatin1Char('\n'))));
}

// Help appears only on entering an empty field; one that already has text, or has no help number,
// is left alone.
void TReglasFrame::solempEnter(QWidget* campo) {
    const QString t = TextoDeControl(campo);
    if (!t.isEmpty()) return;
    const int n = ayuda::NumeroAyuda(campo);
    if (n == 0) return;
    const QSize s = reglas_frame::TamanyoAyuda(n);
    // The help window takes the height before the width, the reverse of QSize.
    ayuda::MostrarAyudaJunto(campo, ayuda::FicheroAyudaCampo(n), s.height(), s.width());
}

// Checks the day again when the month or the year changes, since a day such as 31 may stop being
// valid. It is the day that gets refused, not the month just chosen. Nothing is checked until both
// are filled in.
void TReglasFrame::fmesfChange() {
    EjecutarProtegido([this] {
        const QString dia = Ffdiaf.Texto();
        const QString mes = Ffmesf.Texto();
        if (dia.isEmpty() || mes.isEmpty()) return;
        const QString m = comprobar::DiaDelMes(dia, mes);
        if (!m.isEmpty()) Rechazar(Ffdiaf.Widget(), m);
    });
}

// The emptied fields' own exit rules run, as when the user leaves them.
void TReglasFrame::accionista1Change(QWidget* accionista) { DependientesDeAccionista(accionista, true); }

// Flips the stored mark between "0" and "1"; any text other than "0", including an empty one,
// becomes "0". Two calls in a row therefore bring a 0 or a 1 back to where it was. Loading a
// participant leaves the mark untouched.
void TReglasFrame::MarcarCambio() {
    if (CargandoParticipante()) return;
    if (!Fvalidat) return;
    Fvalidat.SetTexto(Fvalidat.Texto() == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0"));
}

// Empty edits are skipped and a negative total is returned as 0.
double TReglasFrame::SumaParticipaciones() const {
    double suma = 0;
    for (const auto& p : Fparticipacion) {
        const QString t = p->Texto();
        if (!t.isEmpty()) suma += ImporteOCero(t);
    }
    return suma > 0 ? suma : 0;
}

// The number is checked against the table's range before it is used to fetch the indicator, as a
// name of another form gives 0. The calculation runs even after a refused value, because the
// emptied edit also changes the results.
void TReglasFrame::indicadorExit(QWidget* campo) {
    const int n = NumeroIndicador(campo->objectName());
    if (n < 1 || n > indicadores::kNumIndicadores) return;
    const indicadores::TIndicador& ind = indicadores::Indicador(n);
    ComprobarSalida(campo, [&ind](QString& v) { return indicadores::Comprobar(ind, v); });
    CalcularIndicadores();
}

// The calculation asks for its edits by name and gets null for a name without a control. The
// prefixes must be the ones FIndicadores was built with in the constructor, otherwise the lookup
// finds nothing.
void TReglasFrame::CalcularIndicadores() {
    indicadores::Calcular(
        [this](const QString& n) -> QLineEdit* {
            const TAsa<QLineEdit>* a = FIndicadores.De(n);
            return a ? a->Control() : nullptr;
        },
        kPrefijoIndicador, kPrefijoAcumulado);
}

// ---- Check boxes ----

void TReglasFrame::InstalarCasillas() {
    // The boxes are taken from the group controls themselves, so a box added to one of these
    // groups is bound without being named here.
    QStringList miembros;
    for (const auto& g : FGruposExclusivos)
        if (TGrupoEx* grupo = g->Control())
            for (TCheckBoxEx* m : grupo->Miembros())
                if (m) miembros << m->objectName();
    AlPulsar(miembros, [this](QWidget* w) { fsol5Click(w); });
    AlPulsar({"fsol1", "fsol2"}, [this](QWidget* w) { fsol1Click(w); });
    AlPulsar({"fsol3", "fsol4"}, [this](QWidget* w) { fsol3Click(w); });
    AlPulsar({"fsol41", "fsol42"}, [this](QWidget* w) {
        // Answers can only be lost while the questionnaire page is showing, so with the page
        // hidden no question is asked.
        const bool cuestionario = F.PaginaVisible(QStringLiteral("AdvTabSheet10")) && CuestionarioConDatos(1);
        if (!ConfirmarClic(w, Ffsol41, cuestionario, QStringLiteral("del qüestionari ane"))) return;
        fsol41Click(w);
    });
    AlPulsar({"fsol39", "fsol40"}, [this](QWidget* w) {
        if (!ConfirmarClic(w, Ffsol39, Ffobservacions1 && !Ffobservacions1.Texto().isEmpty(),
                           QStringLiteral("de les observacions sobre la vinculació")))
            return;
        // The exclusive answer may untick the other box and so run this same rule again; with the
        // flag up that inner run asks nothing. The rollback restores the earlier value on every
        // way out, exceptions included.
        const QScopedValueRollback<bool> aplicando(FAplicandoRespuesta, true);
        RespuestaExclusiva(w);
        if (!Ffobservacions1) return;
        // Read after the exclusive answer, which may have just changed this box.
        const bool si = Ffsol39.Marcado();
        Ffobservacions1.SetEstado(si, si ? kAmarillo : QColor(Qt::white));
        Ffobservacions1.SetObligado(si);
        if (!si) Ffobservacions1.SetTexto(QString());
    });
    AlPulsar(Familia(QStringLiteral("fmesura"), 1, 10), [this](QWidget* w) {
        if (!Ffaltres_mesures || !Ffmesura10) return;
        // Only the tenth box governs the text, so clicking one of the other nine cannot empty it
        // and needs no question. No exclusive answer runs here: several measures can be ticked at
        // once.
        if (w == Ffmesura10.Widget() &&
            !ConfirmarClic(w, Ffmesura10, !Ffaltres_mesures.Texto().isEmpty(), QStringLiteral("de les altres mesures")))
            return;
        const bool si = Ffmesura10.Marcado();
        Ffaltres_mesures.SetEstado(si, si ? kAmarillo : kGris);
        Ffaltres_mesures.SetObligado(si);
        if (!si) Ffaltres_mesures.SetTexto(QString());
    });
    // The dependent fields start as their unticked boxes leave them.
    for (const TAsa<TCheckBoxEx>* n : {&Ffsol39, &Ffmesura10})
        if (TCheckBoxEx* caja = n->Control(); caja && !n->Marcado()) emit caja->OnClick();
    // The numbers are the governing box and the first and last box that depend on it. Together
    // these calls form a chain: 1 opens 3 and 4, 4 opens 5 to 8, 8 opens 9 and 10, and 9 opens 11
    // to 13.
    AlPulsar({"frespsol1", "frespsol2"}, [this](QWidget* w) { Dependientes(w, 1, 3, 4, {&Ffact_nno}); });
    AlPulsar({"frespsol3", "frespsol4"}, [this](QWidget* w) { Dependientes(w, 4, 5, 8, {&Ffcomtabilitat, &Ffvolum}); });
    AlPulsar({"frespsol7", "frespsol8"}, [this](QWidget* w) { Dependientes(w, 8, 9, 10, {&Ffestatals}); });
    AlPulsar({"frespsol9", "frespsol10"}, [this](QWidget* w) { Dependientes(w, 9, 11, 13, {&Fftipus_act}); });
    AlPulsar(Familia(QStringLiteral("frespsol"), 11, 13), [this](QWidget* w) {
        if (!ConfirmarClic(w, Ffrespsol[12], !Ffaltra_activitat.Texto().isEmpty(), QStringLiteral("de l'altra activitat")))
            return;
        const QScopedValueRollback<bool> aplicando(FAplicandoRespuesta, true);
        RespuestaExclusiva(w);
        // The family is indexed from 0, so position 12 is frespsol13, the box that opens the
        // other-activity text.
        const TAsa<TCheckBoxEx>& trece = Ffrespsol[12];
        if (!Ffaltra_activitat.Campo() || !trece) return;
        const bool si = trece.Marcado();
        Ffaltra_activitat.SetEstado(si, si ? kAmarillo : QColor(Qt::white));
        Ffaltra_activitat.SetObligado(si);
        if (!si) Ffaltra_activitat.Vaciar();
    });
}

// The namespace qualifier is essential: without it the method would call itself endlessly.
void TReglasFrame::RespuestaExclusiva(QWidget* caja) { casillas::RespuestaExclusiva(caja); }

// Handles the members of the exclusive groups. The legal-personality pair does more than the rest:
// it may ask before running, and afterwards opens or closes the groups that depend on it.
void TReglasFrame::fsol5Click(QWidget* caja) {
    const QString n = caja->objectName();
    const bool pj = n == QLatin1String("fitxemppj1") || n == QLatin1String("fitxemppj2");
    auto* b = qobject_cast<TCheckBoxEx*>(caja);
    // Loading and clearing apply the stored answer as it is; the user's change of the answer asks
    // first when it would empty what was filled in.
    if (pj && !F.Cargando && !F.Limpiando && !CargandoParticipante() && !ConfirmarRespuestaPJ(kGruposPJ, b)) return;
    // Raised for the legal-personality boxes and otherwise kept as it was, so a run nested inside
    // a confirmed answer does not lower it.
    const QScopedValueRollback<bool> aplicando(FAplicandoRespuesta, FAplicandoRespuesta || pj);
    RespuestaExclusiva(caja);
    MarcarCambio();
    if (!pj || F.Cargando) return;
    // The state is read after the exclusive answer. The outer run applies its result last, so a
    // click on one box of the pair ends with the groups open even if unticking the other closed
    // them in between.
    if (b && b->isChecked()) HabilitarGruposPJ();
    else DeshabilitarGruposPJ();
}

// fsol2 is the "yes" box here, and fsol1 the "no". The closing false makes the help appear
// whenever no participant is loading, without looking at the focus.
void TReglasFrame::fsol1Click(QWidget* caja) {
    AlternarPagina(caja, Ffsol2, QStringLiteral("AdvTabSheet3"), Fmem2_7.Control(),
                   QStringLiteral("Ha modificat la declaració d'ajudes rebudes i/o sol·licitades pel mateix projecte, "
                                  "això pot afectar a les dades descrites al full adjunt, desitja continuar?"),
                   false);
}

void TReglasFrame::fsol3Click(QWidget* caja) {
    AlternarPagina(caja, Ffsol4, QStringLiteral("AdvTabSheet9"), Fmem2_9.Control(),
                   QStringLiteral("Ha modificat la declaració dels mitjans adoptats per prevenir i detectar casos "
                                  "d'assetjament sexual i d'assetjament per raó de sexe, això pot afectar a les dades "
                                  "descrites al full adjunt, desitja continuar?"),
                   true);
}

// Shows or hides an annex page following its "yes" box. Ticking shows the page; unticking asks
// first, then hides it and empties its table. If the user declines, "yes" is ticked again and the
// page keeps its contents.
void TReglasFrame::AlternarPagina(QWidget* caja, const TAsa<TCheckBoxEx>& asaSi, const QString& pagina, TStringAlignGrid* g,
                                  const QString& pregunta, bool ayudaConFoco) {
    if (!asaSi) return;
    // The "yes" box as this run finds it; runs caused by the exclusive answer find it already changed.
    const bool estaba = asaSi.Marcado();
    RespuestaExclusiva(caja);
    // With "yes" ticked, a click on "no" still finds it ticked, so this block is skipped in that
    // run; the exclusive answer then unticks "yes", and the run this causes is the one that asks
    // and hides the page.
    if (!estaba && !CargandoParticipante()) {
        // With the page already hidden there is nothing to empty, so only the change is recorded.
        if (!F.PaginaVisible(pagina)) {
            MarcarCambio();
            return;
        }
        // Clearing the whole frame empties the table without a question.
        bool vaciar = F.Limpiando;
        if (!vaciar) {
            vaciar = plat::confirmDeletion(pregunta, plat::MsgKind::Information);
            if (!vaciar) {
                asaSi.SetMarcado(true);
                return;
            }
        }
        F.SetPaginaVisible(pagina, false);
        if (g) {
            LimpiarGrid(g);
            if (g == Fmem2_7.Control()) AjustarFilasMem2_7();
            g->viewport()->update();
        }
    }
    if (asaSi.Marcado()) {
        const int n = ayuda::NumeroAyuda(asaSi.Widget());
        // While stored answers are applied the box normally has no focus, so the focus test limits
        // the help to the user's own click; the other variant tests the loading state directly.
        const bool momento = ayudaConFoco ? asaSi.Widget()->hasFocus() : !CargandoParticipante();
        // The help has to come before the page is shown, because the hidden page is what tells a
        // first "yes" from a repeated one.
        if (n != 0 && !F.PaginaVisible(pagina) && momento) ayuda::MostrarAyuda(ayuda::FicheroAyudaCampo(n), 200, 350);
        F.SetPaginaVisible(pagina, true);
    }
    MarcarCambio();
}

// Opens the questionnaire page with "yes" and makes its first group required; losing the "yes"
// hides the page and lifts the requirement. The question about answers that would be lost is asked
// by the binding, before this runs.
void TReglasFrame::fsol41Click(QWidget* caja) {
    if (!Ffsol41) return;
    const bool estaba = Ffsol41.Marcado();
    RespuestaExclusiva(caja);
    TGrupoEx* grupo = Fforganisme_inv.Control();
    if (!estaba && F.PaginaVisible(QStringLiteral("AdvTabSheet10"))) {
        F.SetPaginaVisible(QStringLiteral("AdvTabSheet10"), false);
        // Positions 0 and 1 are frespsol1 and frespsol2, the head of the chain of dependent
        // questions.
        for (int i : {0, 1}) Ffrespsol[i].SetMarcado(false);
        if (grupo) grupo->SetObligado(false);
    }
    if (Ffsol41.Marcado()) {
        F.SetPaginaVisible(QStringLiteral("AdvTabSheet10"), true);
        if (grupo) grupo->SetObligado(true);
    }
}

// Qualified with the base class because this overload hides the static one of the same name. It
// supplies the frame's own boxes and the other-activity text.
bool TReglasFrame::CuestionarioConDatos(int desde) const {
    return TReglasComunes::CuestionarioConDatos(Ffrespsol, desde, Ffaltra_activitat.Texto());
}

bool TReglasFrame::ConfirmarClic(QWidget* caja, const TAsa<TCheckBoxEx>& si, bool conDatos, const QString& que) {
    // Loading and clearing apply the stored answers as they are.
    if (CargandoParticipante() || F.Limpiando) return true;
    return ConfirmarDesmarcado(caja, si.Control(), conDatos, que);
}

// Box numbers are 1-based and the family 0-based, hence each minus 1. With 4, 5 and 8, ticking
// frespsol4 enables frespsol5 to frespsol8 and makes the given groups required; losing it unticks
// and disables them. The question looks from the first dependent box to the end of the
// questionnaire, not just to the last one given, because later answers hang from these.
void TReglasFrame::Dependientes(QWidget* caja, int condicion, int desde, int hasta,
                                const QList<const TAsa<TGrupoEx>*>& grupos) {
    // The answers that depend on this one, down the chain, go with its "yes".
    if (!ConfirmarClic(caja, Ffrespsol[condicion - 1], CuestionarioConDatos(desde),
                       QStringLiteral("de les preguntes que en depenen")))
        return;
    const QScopedValueRollback<bool> aplicando(FAplicandoRespuesta, true);
    RespuestaExclusiva(caja);
    const bool si = Ffrespsol[condicion - 1].Marcado();
    for (int n = desde; n <= hasta; ++n) {
        // Only a lost "yes" unticks; when the boxes are enabled, the answers they already hold
        // stay.
        if (!si) Ffrespsol[n - 1].SetMarcado(false);
        Ffrespsol[n - 1].SetHabilitado(si);
    }
    for (const TAsa<TGrupoEx>* g : grupos)
        if (TGrupoEx* grupo = g->Control()) grupo->SetObligado(si);
}

// ---- Legal-form groups ----

void TReglasFrame::HabilitarGruposPJ() { HabilitarGrupos(kGruposPJ); }

void TReglasFrame::DeshabilitarGruposPJ() { DeshabilitarGrupos(kGruposPJ); }

// Only turns things on: nothing here hides the activity code again. The button is shown even when
// the edit is absent.
void TReglasFrame::AplicarTipoEmpresa() {
    if (Ffitxempiae) {
        Ffitxempiae.SetObligado(true);
        Ffitxempiae.SetVisible(true);
    }
    FBitBtnfitxempiae.SetVisible(true);
}

// ---- The frame's rule operations ----
