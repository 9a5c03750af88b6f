#pragma once
// What the rules of the application form's pages and of the participant frame have in common: the
// binding of handlers to components by name (every handler runs guarded, so an exception is shown
// and goes no further), the field-exit convention, and the rules that both sides run on their own
// fields: the legal-form groups, the postal code with its town, the activity-code and month
// pickers, the composed names and the fields that depend on a shareholder edit. A rule reads and
// writes only the controls it is given (handles, or names its side checks at install), so each
// side states its controls and keeps one routine.
#include "framework/UCampos.h"
#include "subforms/AsasControl.h"
#include "framework/UFiltroTeclas.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAbstractButton;
class TCheckBoxEx;
class QWidget;
class TDespachadorSalida;
class TStringAlignGrid;

namespace comunes {

// The names of a numbered family: Familia("fitxempac", 1, 4) gives fitxempac1 .. fitxempac4.
QStringList Familia(const QString& prefijo, int desde, int hasta, const QString& sufijo = {});
// The parts of a composed name: base + "nom", "cognom1" and "cognom2".
QStringList PartesNombre(const QString& base);

// Asks before a choice of the user empties what was filled in: "Si canvia aquesta resposta
// s'esborraran les dades " + what, joined ("de l'empresa i del centre de treball") + ". Vol
// continuar?". No is the default and Escape answers No. True on Yes, and at once, without a
// question, when there is nothing to lose (`que` empty).
bool ConfirmarBorrado(const QStringList& que);

// The user has just changed `caja` (it already shows its new state) and its rule would empty what
// `que` describes. True when the rule is to run now: nothing would be lost, or `aplicando` says the
// change is part of an answer already confirmed. Otherwise the box goes back as it was and the
// question is asked: on No everything stays; on Yes the box changes again, with `aplicando` raised,
// so its rule runs inside this call. Either way the caller then stops (false).
bool ConfirmarCasilla(QAbstractButton* caja, const QStringList& que, bool& aplicando);

}  // namespace comunes

namespace codigos {

// The notes the activity-code picker shows over its list.
extern const QString kNotaCCAE;
extern const QString kNotaIAE;

}  // namespace codigos

// The legal-personality answer and the field groups it opens, by component tag: the "yes" answer
// opens 25 and 27, the "no" answer 25 and 26; with no answer 25 and 26 close too.
// The groups' edits that their rows keep read-only (filled by a button or copied) open white and
// closed to typing; what stays usable on a locked application the answer leaves as it is.
struct TGruposPJ {
    QString Si, No;
    // Copied edits and their sources, refilled when their group opens; closing a group leaves them
    // filled (copies of fields that stay).
    QList<QPair<QString, QString>> Copias;
    // The "no" answer makes the groups' check-box groups required too.
    bool NoObligaGrupos = true;
    // With no answer the groups' check boxes are unticked as well.
    bool Desmarcar = true;
    // The shareholder table opened with the groups and emptied with no answer; empty: none.
    QString Capital;
};

// Where one side puts the company-data answer: its fields by element of `empresa`, in order, the
// profit-motive pair, the figures of the last exercise and the shareholder table.
struct TDestinoEmpresa {
    QList<QPair<QString, QString>> Campos;
    QString ConLucro, SinLucro;
    QString Any, Facturacio, Actiu, Plantilla;
    QString Capital;
};

class TReglasComunes : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The one exit-rule dispatcher the rules bind to.
    virtual TDespachadorSalida& Despachador() const = 0;

    // Component names that a binding or a handle asked for and the components do not have.
    const QStringList& NoEncontrados() const { return FNoEncontrados; }
    // Throws std::logic_error naming them, once the rules are installed on their owner: a rule
    // naming no existing control is a programming error, not a rule that never runs.
    void ExigirComponentes() const;

    // The postal-code exit: the code's checks, then its town and county into the two edits.
    void BuscarCodigoPostal(QWidget* cp, const TAsaBase& municipio, const TAsaBase& comarca);

protected:
    // The component of that name, or nullptr; and every component, in registration order.
    virtual QObject* Componente(const QString& nombre) const = 0;
    // The component of that name in that scope; a side that has one scope ignores it.
    virtual QObject* ComponenteEn(const QString& nombre, TAmbitoTabla) const { return Componente(nombre); }
    virtual QList<QObject*> Componentes() const = 0;
    // Empties a table the way its owner does.
    virtual void LimpiarTabla(TStringAlignGrid* grid) = 0;
    // The field wrapper of a component: the owner's registry's; the default makes one through the
    // kind registry for a component the owner did not register. nullptr for what is no field.
    virtual TCampo* CampoDe(QObject* componente) const;
    TCampo* Campo(const QString& nombre) const { return CampoDe(Componente(nombre)); }

    template <class T = QWidget>
    T* C(const QString& nombre) const {
        return qobject_cast<T*>(Componente(nombre));
    }
    QWidget* W(const QString& nombre) const;
    QString Texto(const QString& nombre) const;
    void SetTexto(const QString& nombre, const QString& texto);

    // The handles of the controls the rules use (members declared over FAsas); each rules class
    // resolves them first thing in its install, the misses joining NoEncontrados.
    void ResolverAsas();
    // Names a rule keeps in a table of its own (the legal-form groups, the company-data fields):
    // checked with the handles, the misses joining NoEncontrados.
    void ComprobarNombres(const QStringList& nombres) { Buscar(nombres); }
    static QStringList Nombres(const TGruposPJ& g);
    static QStringList Nombres(const TDestinoEmpresa& d);
    TAsas FAsas;

    using Manejador = std::function<void(QWidget*)>;
    // Each binding looks the names up and connects the handler to each control found; a control
    // whose kind does not announce that moment is a programming error (std::logic_error).
    void AlEntrar(const QStringList& nombres, Manejador m);
    void AlSalir(const QStringList& nombres, Manejador m);
    void AlCambiar(const QStringList& nombres, Manejador m);
    void AlPulsar(const QStringList& nombres, Manejador m);  // buttons: clicked; check boxes: OnClick
    void Teclas(const QStringList& nombres, teclas::TTeclas tipo);

    // The field-exit convention for the control's text: empty fields are not checked; a refused
    // value shows the message, empties the field and gives it the focus with its page in front.
    // The check returns the message, or the empty text, and may rewrite the value.
    bool ComprobarSalida(QWidget* campo, const std::function<QString(QString&)>& comprobar);
    void Rechazar(QWidget* campo, const QString& mensaje);

    // The legal-personality answer applied to its groups.
    void HabilitarGrupos(const TGruposPJ& g);
    void DeshabilitarGrupos(const TGruposPJ& g);
    // What closing the groups would empty if the answer became (si, no): the descriptions of the
    // groups that hold a value the closing empties, in group order; empty when nothing is lost.
    QStringList GruposConDatos(const TGruposPJ& g, bool si, bool no) const;
    // The user has just changed a legal-personality box (it already shows its new state). True
    // when its rule is to run now: nothing filled would be emptied, or the box changes as part of
    // an answer already confirmed. Otherwise the box goes back as it was and the question is asked:
    // on No everything stays as it was; on Yes the box changes again and its rule runs inside this
    // call. Either way the caller then stops (false).
    bool ConfirmarRespuestaPJ(const TGruposPJ& g, QAbstractButton* caja);
    // The same for any box whose change would empty what `que` describes (empty: nothing to lose).
    bool ConfirmarCasilla(QAbstractButton* caja, const QStringList& que);
    // Whether `si` is ticked once the click on `caja`, of the same group, has run its exclusive answer.
    static bool QuedaMarcada(const QAbstractButton* caja, const QAbstractButton* si);
    // The user's click on `caja`, which unticks `si` or leaves it unticked, would empty what holds
    // data (`conDatos`, described by `que`): true when the rule is to run now (see ConfirmarCasilla).
    bool ConfirmarDesmarcado(QWidget* caja, const QAbstractButton* si, bool conDatos, const QString& que);
    // Any answer of the questionnaire's boxes from number `desde` down ticked, or the other
    // activity (`otra`) typed in.
    static bool CuestionarioConDatos(const TFamiliaAsas<TCheckBoxEx>& respuestas, int desde, const QString& otra);
    // Raised while a confirmed answer is being applied: the runs of the click rules it causes (the
    // exclusive answer's, the cascades') ask nothing.
    bool FAplicandoRespuesta = false;

    // The activity-code picker (IAE or CCAE list) for the field; an empty note hides none.
    void SeleccionarCodigoActividad(bool iae, const TAsaBase& campo, const QString& nota);
    // The month picker for the field.
    void SeleccionarMes(const TAsaBase& campo);
    // The full name composed of the fields of PartesNombre.
    static QString NombreDe(const TFamiliaAsas<QWidget>& partes);
    // The total of a yearly plan: the years' amounts added (an empty year counts 0), formatted as an amount.
    static QString SumaAnyos(const TFamiliaAsas<QWidget>& anyos);
    // The edits that depend on a shareholder edit follow its text: enabled when it has one, else
    // disabled and emptied (and, with `salida`, their exit rule run as when the user leaves them).
    void DependientesDeAccionista(QWidget* accionista, bool salida);
    // The question before the company data of that tax number is loaded.
    static bool PreguntarCargaEmpresa(const QString& nif);
    // Fills the fields from the answer's `empresa`, all or nothing: every shareholder figure is
    // read before anything changes, and one that is no number leaves everything as it was (false,
    // nothing shown). The figures go through their fields' exit checks, as when they are typed.
    bool AplicarDatosEmpresa(const QDomElement& empresa, const TDestinoEmpresa& d);

private:
    QList<QWidget*> Buscar(const QStringList& nombres);
    void Conectar(const QStringList& nombres, TEventoCampo evento, const Manejador& m);
    void Habilitar(const TGruposPJ& g, int tag, bool obligarGrupos);
    void Deshabilitar(const TGruposPJ& g, int tag, bool vaciar);
    bool ConDatos(const TGruposPJ& g, int tag, bool vaciar) const;
    QStringList FNoEncontrados;
    mutable QHash<const QObject*, std::shared_ptr<TCampo>> FCampos;  // wrappers of unregistered components
};
