/*
 * Applies the rules of the project's general data as the user moves through the fields. Instalar
 * resolves the field handles and ties entry, key, exit, change and click events to the handlers.
 * Leaving a date ends in PropagarFechas, which recomputes the duration and copies both dates to
 * the participants. The memo's limit works in two halves that share FSinSaltos: the change handler
 * cuts the text and sets the flag, and the event filter reads it. A new project type may delete
 * expenses, after which the totals are recomputed.
 */
#include "form/ReglasProyecto.h"

#include "common/DescripcionDatos.h"
#include "common/UUtilidades.h"
#include "common/UValidaciones.h"
#include "form/ReglasSolicitante.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UServicioAyuda.h"
#include "platform/MessageBoxes.h"
#include "subforms/UFseleccion.h"
#include "subforms/UListados.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

using reglas::Familia;

namespace reglas {

const QString kPreguntaTipoProyecto =
    QStringLiteral("Aquest canvi suposa esborrar les dades introduïdes a les despeses amb categoria R i D. Desitja continuar?");

QString ComprobarFecha(QString& valor) {
    QString cod;
    return vFecha(valor, cod) ? QString() : Mensaje(cod);
}

QString ComprobarAnyInici(const QString& fecha) {
    // Relies on the four-digit year that ComprobarFecha leaves at the end, so it must run after
    // it: "15/03/2019" gives "2019", while "15/03/19" would give "3/19" and be refused.
    const QString any = fecha.right(4);
    if (any == QLatin1String("2018") || any == QLatin1String("2019") || any == QLatin1String("2020")) return {};
    return QStringLiteral("La data d'inici ha de ser de l'any 2018, 2019 o 2020");
}

bool FinAntesDeInicio(const QString& inicio, const QString& fin) {
    if (inicio.isEmpty() || fin.isEmpty()) return false;
    try {
        return TextoAFecha(inicio) > TextoAFecha(fin);
    } catch (const EConvertError&) {
        // A text that is no date has no order to check. Its own exit check reports it, so this one
        // stays silent.
        return false;
    }
}

QString ComprobarNumeroParticipantes(QString& valor) {
    // The points go first because the pattern admits only a sign and digits: "1.000" becomes
    // "1000" and is refused for its size, not for its form. 11 still passes and 12 does not.
    const QString t = QuitarPuntos(valor);
    static const QRegularExpression kEntero(QStringLiteral("^[+-]?[0-9]+$"));
    if (!kEntero.match(t).hasMatch()) return Mensaje(QStringLiteral("2002"));
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // Only a count too large for any integer fails to convert: it is above 11 as well.
    if (!ok || n > 11) return QStringLiteral("El número de participants no pot ser superior a 11.");
    valor = FormatearEntero(n);
    return {};
}

bool CambioBorraRD(const QString& anterior, const QString& nuevo) {
    // Only the step from the first kind of type to the second counts. The opposite change, or one
    // within the same kind, returns false and needs no question.
    return datos::TTipoProyecto::DeRecerca(anterior) && datos::TTipoProyecto::DeMateria(nuevo);
}

int LimitarLineas(QPlainTextEdit* memo, int maximo) {
    // Lines as the user wrote them: a line wider than the memo wraps on screen and is still one line,
    // so that no line break the user typed is ever refused and the next line run on into this one.
    QTextDocument* doc = memo->document();
    const int lineas = doc->blockCount();
    if (lineas <= maximo) return lineas;
    // Blocks are numbered from zero, so with a maximum of 15 this is block 14, the fifteenth line.
    const QTextBlock ultima = doc->findBlockByNumber(maximo - 1);
    QTextCursor c(doc);
    // A block's length includes its separator, so taking one off lands just after the last
    // character kept. The selection then takes that separator too, and no empty sixteenth line
    // remains.
    c.setPosition(ultima.position() + ultima.length() - 1);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    return maximo;
}

}  // namespace reglas

TReglasProyecto::TReglasProyecto(IContextoReglas& form, QObject* parent) : TReglasPagina(form, parent) {}

void TReglasProyecto::Instalar() {
    // Comes first because the handle of the memo is used below to install the event filter.
    ResolverAsas();
    AlEntrar({"dadgmem", "dginiral", "dgfinral", "projambit", "projsubsector", "projdescrip", "projdescrip2", "projdescrip3"},
             [this](QWidget* w) { AyudaAlEntrar(w); });
    AlEntrar({"dadgnemp"}, [this](QWidget* w) {
        AyudaAlEntrar(w);
        // The count is edited without its thousands points; dadgnempExit formats it again on the
        // way out.
        if (TCampo* c = CampoDe(w)) c->SetTexto(LimpiarImporte(c->Texto()));
    });
    Teclas({"dadgnemp"}, reglas::TTeclas::Digitos);
    AlSalir({"dginiral", "dgfinral", "dginiral2", "dgfinral2"}, [this](QWidget* w) { dginiralExit(w); });
    AlSalir({"dadgnemp"}, [this](QWidget* w) { dadgnempExit(w); });
    AlCambiar({"dadgmem"}, [this](QWidget*) { dadgmenChange(); });
    if (TMemoEx* m = Fdadgmem.Control()) m->installEventFilter(this);
    AlPulsar({"BitBtnprojambit"}, [this](QWidget*) { BitBtnprojambitClick(); });
    AlPulsar({"BitBtn1"}, [this](QWidget*) { BitBtn1Click(); });
    AlPulsar({"BitBtn5"}, [this](QWidget*) { BitBtn5Click(); });
    AlCambiar(QStringList{"totcostsub", "perstotalsol", "indtotalsol", "destotalsol", "despertotalsol", "coltotalsol",
                          "alttotalsol", "adqtotalsol", "gestotalsol", "gespertotalsol"} +
                  Familia(QStringLiteral("a"), 1, 7),
              [this](QWidget*) { totcostsubChange(); });
}

void TReglasProyecto::dginiralExit(QWidget* campo) {
    // A refused date stays in its field for the user to correct and the rule still goes on, so
    // that the duration and the participants' dates never take the refused value.
    const QWidget* rechazada = nullptr;
    // Runs on every way out, the early returns included, so emptying a date also clears the
    // duration and the participants' copies. The reference capture lets it see a refusal set
    // further down.
    const auto propagar = qScopeGuard([this, &rechazada] { PropagarFechas(rechazada); });
    TCampo* e = CampoDe(campo);
    if (!e || e->Clase() != ILecturaFormulario::TClase::Edit || e->Texto().isEmpty()) return;
    QString valor = e->Texto();
    QString m = reglas::ComprobarFecha(valor);
    // Only dginiral has its year limited. The other three fields that share this handler get the
    // format check alone.
    if (m.isEmpty() && campo->objectName() == QLatin1String("dginiral")) m = reglas::ComprobarAnyInici(valor);
    if (!m.isEmpty()) {
        rechazada = campo;
        Rechazar(campo, m);
        return;
    }
    if (e->Texto() != valor) e->SetTexto(valor);
    if (reglas::FinAntesDeInicio(Fdginiral.Texto(), Fdgfinral.Texto())) {
        // The end date takes the refusal whichever of the two was just left. With a start of
        // 01/03/2019 and an end of 01/01/2019, the start is still propagated and the end goes out
        // empty.
        rechazada = Fdgfinral.Widget();
        Rechazar(Fdgfinral.Widget(), QStringLiteral("La data d'acabament ha de ser posterior a la data d'inici."));
    }
}

void TReglasProyecto::CalcularDuracion(const QString& inicio, const QString& fin) {
    Fprojdurada.SetTexto(inicio.isEmpty() || fin.isEmpty() ? QString() : DuracionEnAnyos(fin, inicio));
}

namespace reglas {

void CopiarAParticipantes(IContextoReglas& f, const TAsaBase& validada, const QList<QPair<const TAsaBase*, QString>>& campos) {
    // Writing the frame's fields marks the participant as changed and not validated; what it was
    // before is put back afterwards, the unsaved-changes flag included, so that edits not yet
    // stored are still saved.
    const QString textoValidada = validada.Texto();
    // Must be read before the first write below, which would already have altered these marks.
    const QString estado = f.EstadoParticipanteSeleccionado();
    const bool modificado = f.ParticipanteModificado();

    const TXMLAnexosType anexos = f.Raiz().Get_Datos().Get_Anexos();
    for (int i = 0; i < anexos.Count(); ++i) {
        const TXMLAnexoType anexo = anexos.Get_Anexo(i);
        // Annexes with "pag" in their identifier are passed over; the rest are searched for the
        // fields by name.
        if (anexo.Get_Id().contains(QLatin1String("pag"))) continue;
        const TXMLCamposType camposAnexo = anexo.Get_Datos_anexo().Get_Campos();
        for (int j = 0; j < camposAnexo.Count(); ++j) {
            const TXMLCampoType c = camposAnexo.Get_Campo(j);
            for (const auto& [campo, valor] : campos)
                if (c.Get_Nombre() == campo->Nombre()) {
                    c.Set_Valor(valor);
                    break;
                }
        }
    }
    // The frame shows one participant, so its fields are written apart from the annexes. Equal
    // values are left alone, to avoid needless change events.
    for (const auto& [campo, valor] : campos)
        if (campo->Texto() != valor) campo->SetTexto(valor);

    if (f.CargandoParticipante() || f.FilasParticipantes() < 2) return;
    f.SetParticipanteModificado(modificado);
    // For a newly selected company just the changed flag is put back; its validation mark and
    // state stay as the writes left them.
    if (f.NuevaEmpresaSeleccionada()) return;
    validada.SetTexto(textoValidada);
    f.SetEstadoParticipanteSeleccionado(estado);
}

}  // namespace reglas

void TReglasProyecto::PropagarFechas(const QWidget* rechazada) {
    const QString inicio = rechazada == Fdginiral.Widget() ? QString() : Fdginiral.Texto();
    const QString fin = rechazada == Fdgfinral.Widget() ? QString() : Fdgfinral.Texto();
    CalcularDuracion(inicio, fin);
    reglas::CopiarAParticipantes(F, Fvalidada, {{&Ffitxempdginiral, inicio}, {&Ffitxempdgfinral, fin}});
}

void TReglasProyecto::dadgnempExit(QWidget* campo) { ComprobarSalida(campo, reglas::ComprobarNumeroParticipantes); }

void TReglasProyecto::dadgmenChange() {
    TMemoEx* memo = Fdadgmem.Control();
    // Cutting the text changes the memo and calls this handler again; FLimitando makes that inner
    // call return at once.
    if (!memo || FLimitando) return;
    // What an application being opened holds is kept as it was written.
    if (!memo->isVisible()) return;
    FLimitando = true;
    const auto fin = qScopeGuard([this] { FLimitando = false; });
    // Pasting 20 lines leaves 15 and sets the flag. Deleting one of them leaves 14 and clears it,
    // so Enter works again.
    FSinSaltos = reglas::LimitarLineas(memo, 15) >= 15;
}

bool TReglasProyecto::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && FSinSaltos && o == Fdadgmem.Objeto()) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Returning true consumes the key before the memo sees it. Line breaks that arrive by
        // pasting do not pass here and are cut in dadgmenChange.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) return true;
    }
    return TReglasPagina::eventFilter(o, e);
}

void TReglasProyecto::BitBtnprojambitClick() {
    const QString anterior = Fprojambit.Texto();
    const TResultadoSeleccion r = SeleccionarDeLista(F.Formulario(), QStringLiteral("TipusProjecte"), anterior, 200);
    if (r.error) {
        // Without its list the required project type could never be set: say why.
        plat::information(TextoErrorListado(RutaListado(QStringLiteral("TipusProjecte"))));
        return;
    }
    if (!r.aceptado || !r.valor) return;
    if (!reglas::CambioBorraRD(anterior, *r.valor)) {
        Fprojambit.SetTexto(*r.valor);
        return;
    }
    // Declining leaves both the type and the expenses as they were, since nothing has been written
    // yet.
    if (!plat::confirmDeletion(reglas::kPreguntaTipoProyecto, plat::MsgKind::Information)) return;
    Fprojambit.SetTexto(*r.valor);
    BorrarDespesasRDTodos();
}

void TReglasProyecto::BorrarDespesasRDTodos() {
    // The walks below move from one participant to another, and the question about unsaved changes
    // would interrupt them. The guard turns it on again even if a step throws.
    F.SetPreguntarCambiosParticipante(false);
    const auto fin = qScopeGuard([this] { F.SetPreguntarCambiosParticipante(true); });
    F.BorrarDespesasRD();
    if (F.FilasParticipantes() > 2) {
        F.RecorrerParticipantes([this] {
            F.BorrarDespesasRDParticipante();
            F.GuardarParticipante();
        });
        // A second walk, so that totals are computed only once every participant has lost the
        // expenses. Each walk stores its own result before moving on.
        F.RecorrerParticipantes([this] {
            F.TotalesParticipante();
            F.GuardarParticipante();
        });
    }
    // The form's own summaries come last, after the participants have been stored without those
    // expenses.
    F.ResumenActividades();
    F.TotalesSolicitante();
    F.TotalesCategorias();
    F.TotalesAnyos();
}

void TReglasProyecto::BitBtn1Click() { ayuda::MostrarAyuda(QStringLiteral("Ajuda43.rvf"), 250, 500, true); }
void TReglasProyecto::BitBtn5Click() { ayuda::MostrarAyuda(QStringLiteral("Ajuda27.rvf"), 350, 600, true); }

void TReglasProyecto::totcostsubChange() {
    F.TotalesCategorias();
    F.TotalesAnyos();
}
