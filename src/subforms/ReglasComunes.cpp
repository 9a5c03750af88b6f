/*
 * Binds form rules to controls by component name and carries out the rules several forms share.
 * Names resolve to widgets and then to field wrappers cached in FCampos; names that fail collect
 * in FNoEncontrados, which ExigirComponentes reports, so it belongs after the binding calls.
 * Changing a legal-form answer goes in two stages: the GruposConDatos side works out what would be
 * lost and asks, then the Habilitar and Deshabilitar side opens or empties the fields by tag.
 * FAplicandoRespuesta links both stages, silencing further questions while a confirmed answer is
 * applied. The last part fills fields from pickers, postcode lookups and a company's XML data.
 */
#include "subforms/ReglasComunes.h"

#include "common/UNodoXML.h"
#include "common/UUtilidades.h"
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UCampos.h"
#include "framework/UComprobaciones.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UTablaControles.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "subforms/UCnae.h"
#include "subforms/UMeses.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/Upobl.h"

#include <QAbstractButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <algorithm>
#include <exception>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextBrowser>

namespace comunes {

// Both bounds are included: prefix "a", 1 to 3, suffix "x" gives a1x, a2x, a3x. When hasta is
// below desde the list is empty.
QStringList Familia(const QString& prefijo, int desde, int hasta, const QString& sufijo) {
    QStringList r;
    for (int i = desde; i <= hasta; ++i) r << prefijo + QString::number(i) + sufijo;
    return r;
}

QStringList PartesNombre(const QString& base) {
    return {base + QStringLiteral("nom"), base + QStringLiteral("cognom1"), base + QStringLiteral("cognom2")};
}

// An empty list means nothing would be lost, so it answers true without showing a question.
bool ConfirmarBorrado(const QStringList& que) {
    if (que.isEmpty()) return true;
    QString lista = que.first();
    // The last item is joined with " i " and the others with a comma: A, B, C reads "A, B i C",
    // and two items read "A i B".
    for (int i = 1; i < que.size(); ++i) lista += (i == que.size() - 1 ? QStringLiteral(" i ") : QStringLiteral(", ")) + que[i];
    return plat::confirmDeletion(
        QStringLiteral("Si canvia aquesta resposta s'esborraran les dades ") + lista + QStringLiteral(". Vol continuar?"),
        plat::MsgKind::Question);
}

// True means there is nothing to ask and the caller carries on with its rule. False means the
// caller stops: either the user said No, or the change has already been applied from in here.
bool ConfirmarCasilla(QAbstractButton* caja, const QStringList& que, bool& aplicando) {
    if (aplicando || !caja || que.isEmpty()) return true;
    // The box shows its former state while the question is asked, and keeps it on No.
    const bool marcada = caja->isChecked();
    {
        // Without the blocker, putting the old state back would emit the box's signals and run its
        // rules before the user has answered.
        const QSignalBlocker quieta(caja);
        caja->setChecked(!marcada);
    }
    if (!ConfirmarBorrado(que)) return false;
    // The flag must be up before setChecked, because the signals it emits bring the rules back
    // here and they have to pass without a second question. The rollback restores it even if a
    // rule throws.
    const QScopedValueRollback<bool> aplicar(aplicando, true);
    caja->setChecked(marcada);
    // False after a Yes too: the setChecked above has already run the connected rules, so letting
    // the caller go on would run them twice.
    return false;
}

}  // namespace comunes

namespace codigos {

const QString kNotaCCAE =
    QStringLiteral("A l'hora de cercar el seu epígraf cal tenir en compte que el llistat és el del CCAE 2009.");
const QString kNotaIAE = QStringLiteral(
    "A l'hora de cercar el seu epígraf cal tenir en compte que el llistat es divideix en tres classificacions segons "
    "es tracti d'activitats empresarials, professionals o artístiques. Cal que afegeixin al seu epígraf com a primer "
    "dígit el 1, 2 o 3 en funció de la classificació si no s'ha considerat abans.");

}  // namespace codigos

// ---- Binding ----

QWidget* TReglasComunes::W(const QString& nombre) const { return qobject_cast<QWidget*>(Componente(nombre)); }

// Wrappers are built on first request and shared afterwards, so the rules for one control use the
// same TCampo. A component that gets no wrapper is stored as null, which saves trying again.
TCampo* TReglasComunes::CampoDe(QObject* componente) const {
    if (!componente) return nullptr;
    auto it = FCampos.constFind(componente);
    if (it == FCampos.constEnd()) {
        std::shared_ptr<TCampo> c(CrearEnvoltorio(componente).release());
        // The cache is keyed by address; dropping the entry on destruction keeps a later object at
        // the same address from receiving the old wrapper.
        if (c) QObject::connect(componente, &QObject::destroyed, this, [this](QObject* o) { FCampos.remove(o); });
        it = FCampos.insert(componente, std::move(c));
    }
    return it->get();
}

QString TReglasComunes::Texto(const QString& nombre) const {
    QObject* o = Componente(nombre);
    // The field wrapper is preferred; TextoDeControl serves controls that have none.
    if (TCampo* c = CampoDe(o)) return c->Texto();
    return TextoDeControl(qobject_cast<QWidget*>(o));
}

// A name that leads to no field is ignored without notice, so optional destinations may be passed
// as they are.
void TReglasComunes::SetTexto(const QString& nombre, const QString& texto) {
    if (TCampo* c = CampoDe(Componente(nombre))) c->SetTexto(texto);
}

// Missing names are gathered first and reported together, so one failed installation lists them
// all.
void TReglasComunes::ExigirComponentes() const {
    if (!FNoEncontrados.isEmpty()) FallarInstalacion(metaObject()->className(), FNoEncontrados);
}

void TReglasComunes::ResolverAsas() {
    const QStringList faltan = FAsas.Resolver([this](const QString& n, TAmbitoTabla a) { return ComponenteEn(n, a); },
                                              [this](QObject* o) { return CampoDe(o); });
    for (const QString& n : faltan)
        if (!FNoEncontrados.contains(n)) FNoEncontrados << n;
}

// The result can be shorter than the list of names, so positions in it do not match positions in
// nombres. A missing name is noted once, however many rules mention it.
QList<QWidget*> TReglasComunes::Buscar(const QStringList& nombres) {
    QList<QWidget*> r;
    for (const QString& n : nombres) {
        if (QWidget* w = W(n)) r << w;
        else if (!FNoEncontrados.contains(n)) FNoEncontrados << n;
    }
    return r;
}

void TReglasComunes::Conectar(const QStringList& nombres, TEventoCampo evento, const Manejador& m) {
    using Senyal = void (TSenyalesCampo::*)();
    // Indexed by the numeric value of TEventoCampo, so this order must follow the enum's.
    static constexpr Senyal kSenyales[] = {&TSenyalesCampo::Entrada, &TSenyalesCampo::Salida, &TSenyalesCampo::Cambio,
                                           &TSenyalesCampo::Pulsacion};
    for (QWidget* w : Buscar(nombres)) {
        TCampo* c = CampoDe(w);
        if (!c) throw std::logic_error("rule bound to " + w->objectName().toStdString() + ", which is no field");
        // The widget and handler are captured by value because both parameters are gone when the
        // signal fires. Having this as context ends the connection when the rules object is
        // destroyed.
        connect(&c->Senyales(evento), kSenyales[int(evento)], this, [w, m] { EjecutarProtegido([&] { m(w); }); });
    }
}

void TReglasComunes::AlEntrar(const QStringList& nombres, Manejador m) { Conectar(nombres, TEventoCampo::Entrada, m); }

void TReglasComunes::AlSalir(const QStringList& nombres, Manejador m) {
    for (QWidget* w : Buscar(nombres)) {
        TCampo* c = CampoDe(w);
        if (!c) throw std::logic_error("exit rule bound to " + w->objectName().toStdString() + ", which is no field");
        // Exit rules go to the dispatcher instead of straight to the Salida signal; it is the same
        // object through which Rechazar refuses a value.
        Despachador().Enlazar(*c, m);
    }
}

void TReglasComunes::AlCambiar(const QStringList& nombres, Manejador m) { Conectar(nombres, TEventoCampo::Cambio, m); }

void TReglasComunes::AlPulsar(const QStringList& nombres, Manejador m) { Conectar(nombres, TEventoCampo::Pulsacion, m); }

void TReglasComunes::Teclas(const QStringList& nombres, teclas::TTeclas tipo) {
    teclas::TFiltroTeclas* f = teclas::FiltroDe(this);
    for (QWidget* w : Buscar(nombres)) f->Anyadir(w, tipo);
}

// The check receives the text by reference and may rewrite it; an empty message means accepted.
// Empty fields and controls other than edits pass unchecked, so a true result does not mean there
// is a value.
bool TReglasComunes::ComprobarSalida(QWidget* campo, const std::function<QString(QString&)>& comprobar) {
    TCampo* c = CampoDe(campo);
    if (!c || c->Clase() != ILecturaFormulario::TClase::Edit || c->Vacio()) return true;
    QString valor = c->Texto();
    const QString mensaje = comprobar(valor);
    if (!mensaje.isEmpty()) {
        Rechazar(campo, mensaje);
        return false;
    }
    // Writes back the text as the check left it, so callers should read the field again and not
    // reuse an earlier copy.
    c->SetTexto(valor);
    return true;
}

void TReglasComunes::Rechazar(QWidget* campo, const QString& mensaje) { Despachador().Rechazar(campo, mensaje); }

// ---- Legal-form groups ----

void TReglasComunes::Habilitar(const TGruposPJ& g, int tag, bool obligarGrupos) {
    // Walks all the components and acts on the fields carrying this tag, so a new control joins a
    // group through its tag alone.
    for (QObject* o : Componentes()) {
        TCampo* c = CampoDe(o);
        if (!c || c->Tag() != tag) continue;
        const QString n = o->objectName();
        const TFilaControl* fila = c->Fila();
        if (c->Bandera(bfSinBloqueo)) {
            // Usable on a locked application too: the answer leaves it as it is.
        } else if (c->Bandera(bfSoloLectura) || (fila && fila->Desbloqueo == TDesbloqueo::SoloLectura)) {
            // Filled by its button or copied: it opens white and closed to typing.
            c->SetEstado(false, Qt::white);
            // A copy takes its source's text at the moment it opens; this is where a field skipped
            // by the emptying in Deshabilitar gets refreshed.
            for (const auto& [copia, origen] : g.Copias)
                if (copia == n) c->SetTexto(Texto(origen));
        } else {
            c->Desbloquear();
        }
        // Stands outside the branches above, so it reaches the groups of fields that were left as
        // they are or opened read-only as well.
        if (obligarGrupos && c->Grupo()) c->Grupo()->SetObligado(true);
    }
}

// Texts and memos are emptied whatever vaciar says, except copies. vaciar governs only the check
// boxes: unticking them, if g.Desmarcar is set, and releasing their groups from being compulsory.
void TReglasComunes::Deshabilitar(const TGruposPJ& g, int tag, bool vaciar) {
    for (QObject* o : Componentes()) {
        TCampo* c = CampoDe(o);
        if (!c || c->Tag() != tag) continue;
        const QString n = o->objectName();
        // What stays usable on a locked application (the report viewer) no answer closes either.
        if (c->Bandera(bfSinBloqueo)) continue;
        c->NoAplica();
        const ILecturaFormulario::TClase clase = c->Clase();
        if (clase == ILecturaFormulario::TClase::Edit || clase == ILecturaFormulario::TClase::Memo) {
            const bool copia = std::any_of(g.Copias.begin(), g.Copias.end(), [&n](const auto& p) { return p.first == n; });
            if (!copia) c->SetTexto(QString());
        } else if (clase == ILecturaFormulario::TClase::Check && vaciar) {
            if (g.Desmarcar) c->SetValor(QStringLiteral("N"));
            if (c->Grupo()) c->Grupo()->SetObligado(false);
        }
    }
}

void TReglasComunes::HabilitarGrupos(const TGruposPJ& g) {
    auto* capital = g.Capital.isEmpty() ? nullptr : W(g.Capital);
    // Tag 27 belongs to the Si answer and 26 to No, while 25 opens with either. Ticking Si opens
    // 25 and 27 with compulsory groups; ticking No opens 25 and 26, compulsory only if
    // NoObligaGrupos says so.
    for (auto [respuesta, grupo, obligar] : {std::tuple{&g.Si, 27, true}, std::tuple{&g.No, 26, g.NoObligaGrupos}}) {
        auto* caja = C<QAbstractButton>(*respuesta);
        if (!caja || !caja->isChecked()) continue;
        Habilitar(g, 25, obligar);
        Habilitar(g, grupo, obligar);
        if (capital) capital->setEnabled(true);
    }
}

void TReglasComunes::DeshabilitarGrupos(const TGruposPJ& g) {
    auto* si = C<QAbstractButton>(g.Si);
    auto* no = C<QAbstractButton>(g.No);
    const bool conSi = si && si->isChecked(), conNo = no && no->isChecked();
    // The company fields and the capital table are emptied only when neither box is ticked, since
    // both answers share them.
    if (!conSi && !conNo) {
        Deshabilitar(g, 25, true);
        Deshabilitar(g, 26, true);
        if (auto* capital = g.Capital.isEmpty() ? nullptr : C<TStringAlignGrid>(g.Capital)) {
            LimpiarTabla(capital);
            capital->setEnabled(false);
        }
    }
    // With Si ticked only 26 is closed, with No ticked only 27. Passing false here leaves the
    // check boxes' values alone.
    if (!conNo) Deshabilitar(g, 26, false);
    if (!conSi) Deshabilitar(g, 27, false);
}

namespace {
// The groups as the question before emptying them names them.
QString DescripcionGrupo(int tag) {
    switch (tag) {
    case 25: return QStringLiteral("de l'empresa");
    case 26: return QStringLiteral("del centre de treball");
    // Covers 27, the remaining tag GruposConDatos passes.
    default: return QStringLiteral("del lloc de realització del projecte");
    }
}

// A table holding a row with any text in it.
bool ConFilas(const TStringAlignGrid* g) {
    if (!g) return false;
    // Starts at row 1 because row 0 holds no data; AplicarDatosEmpresa also writes from row 1 on.
    for (int r = 1; r < g->RowCount(); ++r)
        for (int c = 0; c < g->ColCount(); ++c)
            if (!g->Cells(c, r).isEmpty()) return true;
    return false;
}
}  // namespace

// Must change together with Deshabilitar. If the two differ, the question either names a group
// that loses nothing or stays silent about data that is then emptied.
bool TReglasComunes::ConDatos(const TGruposPJ& g, int tag, bool vaciar) const {
    // The same walk as Deshabilitar: a value it would empty counts.
    for (QObject* o : Componentes()) {
        TCampo* c = CampoDe(o);
        if (!c || c->Tag() != tag || c->Bandera(bfSinBloqueo)) continue;
        const QString n = o->objectName();
        const ILecturaFormulario::TClase clase = c->Clase();
        if (clase == ILecturaFormulario::TClase::Edit || clase == ILecturaFormulario::TClase::Memo) {
            // Copies do not count, since Deshabilitar leaves their text in place.
            const bool copia = std::any_of(g.Copias.begin(), g.Copias.end(), [&n](const auto& p) { return p.first == n; });
            if (!copia && !c->Texto().isEmpty()) return true;
        } else if (clase == ILecturaFormulario::TClase::Check && vaciar && g.Desmarcar && !c->Vacio()) {
            return true;
        }
    }
    return false;
}

// si and no are the answers as they will be, not as the boxes show them now. The tests follow
// DeshabilitarGrupos: for si true and no false only tag 26 is examined, while with both false all
// three groups and the capital table are.
QStringList TReglasComunes::GruposConDatos(const TGruposPJ& g, bool si, bool no) const {
    QStringList r;
    const bool ninguna = !si && !no;
    if (ninguna) {
        auto* capital = g.Capital.isEmpty() ? nullptr : C<TStringAlignGrid>(g.Capital);
        if (ConDatos(g, 25, true) || ConFilas(capital)) r << DescripcionGrupo(25);
    }
    if (!no && ConDatos(g, 26, ninguna)) r << DescripcionGrupo(26);
    if (!si && ConDatos(g, 27, false)) r << DescripcionGrupo(27);
    return r;
}

// Tells whether si will be ticked once exclusivity has settled. Suppose Si was ticked and the user
// ticks No, so both are momentarily on: asked about Si it gives false, because caja is ticked, and
// asked about No it gives true, its own state.
bool TReglasComunes::QuedaMarcada(const QAbstractButton* caja, const QAbstractButton* si) {
    if (caja == si) return si->isChecked();
    return !caja->isChecked() && si->isChecked();
}

// Asks only when the change would leave si unticked and there is data behind it. A false result
// has the meaning it has in ConfirmarCasilla: the caller stops, whether the user refused or the
// change was already applied.
bool TReglasComunes::ConfirmarDesmarcado(QWidget* caja, const QAbstractButton* si, bool conDatos, const QString& que) {
    if (!conDatos || !si) return true;
    auto* b = qobject_cast<QAbstractButton*>(caja);
    if (!b || QuedaMarcada(b, si)) return true;
    return ConfirmarCasilla(b, {que});
}

bool TReglasComunes::CuestionarioConDatos(const TFamiliaAsas<TCheckBoxEx>& respuestas, int desde, const QString& otra) {
    // desde counts from 1 while the family is indexed from 0, so desde = 2 leaves out the first
    // answer.
    for (int n = desde; n <= respuestas.size(); ++n)
        if (respuestas[n - 1].Marcado()) return true;
    return !otra.isEmpty();
}

bool TReglasComunes::ConfirmarRespuestaPJ(const TGruposPJ& g, QAbstractButton* caja) {
    // Returns before the components are walked: the answer being applied has already been
    // confirmed.
    if (FAplicandoRespuesta) return true;
    auto* si = C<QAbstractButton>(g.Si);
    auto* no = C<QAbstractButton>(g.No);
    if (!caja || !si || !no || (caja != si && caja != no)) return true;
    // The answer as it will be once the exclusive answer has unticked the other box.
    return ConfirmarCasilla(caja, GruposConDatos(g, QuedaMarcada(caja, si), QuedaMarcada(caja, no)));
}

// One flag serves all the boxes of this object, so boxes changed by the rules of a confirmed
// answer do not ask again.
bool TReglasComunes::ConfirmarCasilla(QAbstractButton* caja, const QStringList& que) {
    return comunes::ConfirmarCasilla(caja, que, FAplicandoRespuesta);
}

// ---- Shared field rules ----

void TReglasComunes::BuscarCodigoPostal(QWidget* cp, const TAsaBase& municipio, const TAsaBase& comarca) {
    if (!ComprobarSalida(cp, comprobar::CodigoPostal)) return;
    // Read after the check, which may have rewritten the field's text.
    const QString codigo = TextoDeControl(cp);
    // An empty field passes the check above, so the length test is what stops it here and leaves
    // town and district untouched.
    if (codigo.size() != 5) return;
    QString m, c;
    if (!BuscarMunicipio(codigo, m, c)) return;
    if (CoincidenciasCP < 2 && m.isEmpty() && c.isEmpty())
        plat::information(QStringLiteral("No s'ha trobat cap codi amb aquesta numeració"));
    // Reached also when nothing was found, in which case both fields are emptied and no longer
    // describe the previous postcode.
    municipio.SetTexto(m);
    comarca.SetTexto(c);
}

void TReglasComunes::SeleccionarCodigoActividad(bool iae, const TAsaBase& campo, const QString& nota) {
    TFCnae picker;
    if (iae) picker.MostrarIAE();
    else picker.MostrarCNAE();
    const QString actual = campo.Texto();
    // Opens the picker already searching for the current code.
    if (!actual.isEmpty()) {
        picker.a1->setChecked(true);
        picker.abuscar->setText(actual);
        picker.abuscarChange();
    }
    // The note is plain text going into an HTML view, hence the escaping; only the label is
    // markup.
    if (nota.isEmpty()) picker.RichView1->clear();
    else picker.RichView1->setHtml(QStringLiteral("<b>NOTA: </b>") + nota.toHtmlEscaped());
    picker.Panel4->setVisible(true);
    plat::execModal(&picker);
    // Closing the picker without accepting keeps the field's current code.
    if (picker.Aceptado) campo.SetTexto(picker.Codigo);
}

void TReglasComunes::SeleccionarMes(const TAsaBase& campo) {
    TFMeses meses;
    meses.cargarDatosMeses();
    if (plat::execModal(&meses) == QDialog::Accepted) campo.SetTexto(meses.Nombre);
}

// partes must hold at least three handles, in the order NombreCompleto expects.
QString TReglasComunes::NombreDe(const TFamiliaAsas<QWidget>& partes) {
    return NombreCompleto(partes[0].Texto(), partes[1].Texto(), partes[2].Texto());
}

QString TReglasComunes::SumaAnyos(const TFamiliaAsas<QWidget>& anyos) {
    double suma = 0;
    for (const auto& a : anyos) suma += ImporteOCero(a->Texto());
    return FormatearImporte(suma);
}

QStringList TReglasComunes::Nombres(const TGruposPJ& g) {
    QStringList r{g.Si, g.No};
    // Both ends of each pair are listed, since Habilitar writes the copy and reads the source.
    for (const auto& [copia, origen] : g.Copias) r << copia << origen;
    if (!g.Capital.isEmpty()) r << g.Capital;
    return r;
}

QStringList TReglasComunes::Nombres(const TDestinoEmpresa& d) {
    QStringList r;
    // The first half of each pair is the XML element and the second the form's component; only the
    // latter is a name to look up.
    for (const auto& p : d.Campos) r << p.second;
    for (const QString* n : {&d.ConLucro, &d.SinLucro, &d.Any, &d.Facturacio, &d.Actiu, &d.Plantilla, &d.Capital})
        if (!n->isEmpty()) r << *n;
    return r;
}

// The dependants are the edits whose ObligadoSi is this shareholder field. With text in it they
// are unlocked and keep their contents; without it they are closed and emptied.
void TReglasComunes::DependientesDeAccionista(QWidget* accionista, bool salida) {
    const bool conTexto = !TextoDeControl(accionista).isEmpty();
    for (QObject* o : Componentes()) {
        TCampo* c = CampoDe(o);
        if (!c || c->Clase() != ILecturaFormulario::TClase::Edit || !c->Datos() || c->Datos()->ObligadoSi() != accionista)
            continue;
        if (conTexto) {
            c->Desbloquear();
            continue;
        }
        c->NoAplica();
        c->Vaciar();
        // Announced after emptying, so the exit rules see the field already blank.
        if (salida) c->AnunciarSalida();
    }
}

bool TReglasComunes::PreguntarCargaEmpresa(const QString& nif) {
    return plat::showMessage(plat::MsgKind::Question, plat::MsgButtons::YesNo,
                             QStringLiteral("Vol carregar les dades de l'empresa amb NIF ") + nif + QStringLiteral("?")) ==
           plat::MsgResult::Yes;
}

namespace {

QString Hijo(const QDomElement& e, const QString& nombre) { return TextoElemento(e.firstChildElement(nombre)); }

// The service's numbers use "." for decimals.
QString ComaDecimal(QString t) { return t.replace(QLatin1Char('.'), QLatin1Char(',')); }

// A shareholder figure as the table keeps it: empty stays empty; anything else must be a number.
QString Cifra(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    // The point becomes a comma before conversion, so "12.5" is read from "12,5" and then
    // formatted like the other amounts.
    return FormatearImporte(TextoANumero(ComaDecimal(t)));
}

}  // namespace

// Works in two phases: the shareholders are read and converted first, and only then is the form
// written. A figure that throws during conversion gives false with the form still as it was.
bool TReglasComunes::AplicarDatosEmpresa(const QDomElement& empresa, const TDestinoEmpresa& d) {
    // A missing dadeseco or exercici yields a null element, on which further lookups also give
    // null, so the shareholder loop simply does not run.
    const QDomElement exercici =
        empresa.firstChildElement(QStringLiteral("dadeseco")).firstChildElement(QStringLiteral("exercici"));
    QList<QStringList> accionistas;
    try {
        for (QDomElement a =
                 exercici.firstChildElement(QStringLiteral("distribcap")).firstChildElement(QStringLiteral("accionista"));
             !a.isNull(); a = a.nextSiblingElement(QStringLiteral("accionista")))
            accionistas.append({Hijo(a, QStringLiteral("anom")), Cifra(Hijo(a, QStringLiteral("aplant"))),
                                Cifra(Hijo(a, QStringLiteral("afact"))), Cifra(Hijo(a, QStringLiteral("apercent")))});
    } catch (const std::exception&) {
        return false;
    }

    for (const auto& [elemento, campo] : d.Campos) SetTexto(campo, Hijo(empresa, elemento));
    // Only an exact "S" counts as for profit; any other text, or no element, ticks the non-profit
    // box.
    const bool lucro = Hijo(empresa, QStringLiteral("animlucre")) == QLatin1String("S");
    if (auto* si = C<QAbstractButton>(d.ConLucro)) si->setChecked(lucro);
    if (auto* no = C<QAbstractButton>(d.SinLucro)) no->setChecked(!lucro);
    SetTexto(d.Any, Hijo(exercici, QStringLiteral("any")));
    for (const auto& [campo, elemento] :
         {std::pair{&d.Facturacio, "facturacio"}, std::pair{&d.Actiu, "actiu"}, std::pair{&d.Plantilla, "plantilla"}}) {
        // Converted to a decimal comma before the checks below, which then treat the value as they
        // would a typed one.
        SetTexto(*campo, ComaDecimal(Hijo(exercici, QString::fromLatin1(elemento))));
        QWidget* w = W(*campo);
        if (!w) continue;
        // The results are not used, so a refused figure does not stop the rest of the load.
        if (campo == &d.Plantilla) ComprobarSalida(w, [](QString& v) { return comprobar::Plantilla(v, true); });
        else ComprobarSalida(w, comprobar::Importe);
    }
    if (auto* g = C<TStringAlignGrid>(d.Capital)) {
        // Cleared even when the data brings no shareholders, so those of a previously loaded
        // company do not remain.
        LimpiarTabla(g);
        if (!accionistas.isEmpty()) {
            // One extra for row 0: three shareholders make four rows, with data in rows 1 to 3.
            g->SetRowCount(int(accionistas.size()) + 1);
            for (int r = 0; r < accionistas.size(); ++r)
                for (int c = 0; c < accionistas[r].size() && c < g->ColCount(); ++c) g->SetCells(c, r + 1, accionistas[r][c]);
        }
    }
    plat::information(QStringLiteral("Les dades de l'empresa s'han carregat correctament."));
    return true;
}
