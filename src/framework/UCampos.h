#pragma once
// One small wrapper per field kind: the edit, the memo, the check box, the choice, the grid, and
// the label and button that rules and readers also name. Each carries its field's whole face: the
// text the data file stores and the text it shows, its enabled state and colour, clearing, the
// state a lock and an unlock give it, and its enter, exit, change and click as the signals of one
// small object. Loading, saving, the required-field check, locking and the rules' bindings are
// plain loops over wrappers. The kind registry is the one place that decides which wrapper a
// control gets: a row's kind has one factory that makes the control and its wrapper together
// (CrearControl), and a control made by hand is wrapped after its class, then its base classes,
// most derived first (CrearEnvoltorio).
#include "common/ULecturaFormulario.h"

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class TCampoRejilla;
class TDatosCampo;
struct TFilaControl;
class TGrupoEx;
class QAbstractButton;

// What the required-field check of a wrapper needs from its owner.
struct TContextoObligados {
    // Called once per finding: the field's name for the message and the control to focus.
    std::function<void(const QString& nombreCampo, QWidget* control)> Anyadir;
};

// The moments a field announces. A kind announces only those its control has: binding a rule to
// one it lacks is a programming error (std::logic_error), never a rule that silently does not run.
enum class TEventoCampo { Entrada, Salida, Cambio, Pulsacion };

// The signals of one field, made on first use.
class TSenyalesCampo : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void Entrada();    // the field is entered
    void Salida();     // the field is left (its exit rule's moment)
    void Cambio();     // its text changed (edits and memos: any change; choices: the user's choice)
    void Pulsacion();  // a button is pressed; a check box's state changes, the program's ticks included
};

class TCampo {
public:
    explicit TCampo(QWidget* control) : FControl(control) {}
    virtual ~TCampo();
    QWidget* Control() const { return FControl.data(); }

    // The kind, as the readers of a form tell kinds apart.
    virtual ILecturaFormulario::TClase Clase() const = 0;
    // Whether the data file stores the field (labels and buttons are shown, never stored).
    virtual bool Guardado() const { return true; }
    // A field stored as a "campo": its value as the data file stores it.
    virtual QString Valor() const = 0;
    // Sets the field from a stored value. A malformed value reads as empty (a choice: -1) and the
    // answer is false, so that the caller may report it.
    virtual bool SetValor(const QString& valor) = 0;
    // Whether the field counts as empty.
    virtual bool Vacio() const = 0;
    // The text the field shows: an edit's or a label's text, a memo's with CR LF line breaks, the
    // chosen item of a choice, a button's or a check box's caption.
    virtual QString Texto() const { return QString(); }
    // Puts a text into an edit, a memo or a label; other kinds keep theirs.
    virtual void SetTexto(const QString&) {}
    // A memo's lines, a choice's items; empty for other kinds.
    virtual QStringList Lineas() const { return {}; }
    virtual QStringList Elementos() const { return {}; }
    // Empties an edit or a memo, leaves a choice without an item; other kinds stay as they are.
    virtual void Vaciar() {}

    bool Habilitado() const { return FControl && FControl->isEnabled(); }
    // The component's Tag (0 when none): the field groups a rule opens, 10 for a computed field.
    int Tag() const;
    void SetTag(int tag);
    // The row the control was built from by its kind's factory; nullptr for a control made by hand.
    const TFilaControl* Fila() const;
    // Whether its row carries that flag (TBanderaFila); false for a control made by hand.
    bool Bandera(unsigned bandera) const;
    // The background colour of kinds that have one (invalid for the others).
    QColor Color() const;
    // Enables or disables the field and gives it that background (kinds without one ignore it).
    void SetEstado(bool habilitado, const QColor& color);
    // The state of a locked application: fields disabled and white, grids and buttons disabled.
    virtual void Bloquear() {}
    // The state of an editable field after an unlock: enabled, in its kind's editable colour.
    virtual void Desbloquear() {}
    // The state of a field that does not apply: disabled and grey (a check box: white).
    virtual void NoAplica() {}

    // Whether the kind announces that moment.
    virtual bool Anuncia(TEventoCampo) const { return false; }
    // Runs the rules bound to its value once more, as when the value was last given: a choice's
    // change, a check box's change of state (its click rules); nothing for other kinds.
    virtual void RepetirRegla() {}
    // Announces an exit as if the user left the field (its exit rule runs); nothing for kinds without one.
    virtual void AnunciarSalida() {
        if (Anuncia(TEventoCampo::Salida)) emit Senyales(TEventoCampo::Salida).Salida();
    }
    // The field's signals (made and connected to its control on the first call). Throws
    // std::logic_error for a moment the kind does not announce.
    TSenyalesCampo& Senyales(TEventoCampo evento);

    // The grid's wrapper when the field is a table (stored as a "tabla"), else nullptr.
    virtual TCampoRejilla* Rejilla() { return nullptr; }
    // A check box's group, when it has one.
    virtual TGrupoEx* Grupo() const { return nullptr; }
    // The validation metadata (required, name in messages, required-if), when the kind has it.
    virtual const TDatosCampo* Datos() const { return nullptr; }
    TDatosCampo* Datos() { return const_cast<TDatosCampo*>(static_cast<const TCampo*>(this)->Datos()); }
    // What takes the focus when the field is reported: the field, or the button that fills it.
    virtual QWidget* Foco() const { return Control(); }
    // The control whose text makes the field required (false: the kind has no such rule).
    virtual bool SetObligadoSi(QWidget* otro);
    // The button reported instead of the field (false: the kind has none).
    virtual bool SetFoco(QAbstractButton*) { return false; }
    // Adds a finding when the field is required and empty; nothing for kinds without the rule.
    virtual void ComprobarObligado(const TContextoObligados& contexto) const {}

protected:
    // Connects the control's own signals to the wrapper's.
    virtual void Conectar(TSenyalesCampo&) {}

    QPointer<QWidget> FControl;

private:
    std::unique_ptr<TSenyalesCampo> FSenyales;
};

// The grid: a table of rows 1..RowCount (row 0 holds the titles, never stored), each stored with
// ColCount + 1 cells, the last one the hidden cell that travels with its row.
class TCampoRejilla : public TCampo {
public:
    using TCampo::TCampo;
    ILecturaFormulario::TClase Clase() const override { return ILecturaFormulario::TClase::Rejilla; }
    void Bloquear() override;
    void Desbloquear() override;
    QString Valor() const override { return QString(); }
    bool SetValor(const QString&) override { return false; }
    TCampoRejilla* Rejilla() override { return this; }

    virtual int NumeroFilas() const = 0;     // stored rows = the grid's RowCount, title row included
    virtual int NumeroColumnas() const = 0;  // shown columns
    // A cell as the old grid counts it (row 0 the titles); outside the grid, empty.
    virtual QString Celda(int columna, int fila) const = 0;
    virtual QStringList Fila(int i) const = 0;  // stored row i (grid row i + 1), ColCount + 1 cells
    // Grows with every change of what NumeroFilas and Fila give.
    virtual quint64 Version() const = 0;
    // Makes room for that many stored rows; a load never takes away the title row nor leaves the
    // table without its first data row.
    virtual void EmpezarCarga(int filas) = 0;
    // Stored row i into grid row i + 1; cells past the hidden cell are ignored.
    virtual void CargarFila(int i, const QStringList& celdas) = 0;
};

// The Tag of a field a rule computes: no unlock opens it.
constexpr int kTagCalculado = 10;

// Whether the wrapper is of a field the data file stores as a "campo" (no table, no label or button).
inline bool EsCampoGuardado(TCampo* c) { return c && c->Guardado() && !c->Rejilla(); }

// The kind registry, by kind of row: the factory of the row's kind makes the control on padre and its
// wrapper together, the wrapper knowing the row; the control carries that wrapper as long as it lives
// (EnvoltorioDe), and a registry it is registered in takes that one. Componente is the control (a
// group: its non-visual object); Campo is nullptr for a kind that is no field (a group). Throws
// std::logic_error for a kind that no factory makes (an unknown kind, an unnamed text). An edit the
// builder shows white (EditBlancoDesdeCreacion) is made white.
struct TControlCreado {
    QObject* Componente = nullptr;
    TCampo* Campo = nullptr;
};
TControlCreado CrearControl(const TFilaControl& fila, QWidget* padre);
// The same, as the class the builder configures; a kind made of another class is a logic_error.
template <class T>
T* CrearControlDe(const TFilaControl& fila, QWidget* padre);
// The wrapper a kind's factory made with the control; nullptr for a control made by hand.
TCampo* EnvoltorioDe(const QObject* control);
// The wrapper of any control: the one its kind's factory made, else one made after its class and
// kept in propio; nullptr for a widget of no kind.
TCampo* EnvoltorioDe(const QObject* control, std::unique_ptr<TCampo>& propio);
std::shared_ptr<TCampo> EnvoltorioCompartido(const QObject* control);

// The kind registry by class, for controls made by hand. A factory receives a control of its class
// (or of a derived class).
using TFabricaCampo = std::function<std::unique_ptr<TCampo>(QWidget*)>;
void RegistrarClaseCampo(const QMetaObject* clase, TFabricaCampo fabrica);
// The wrapper of a component's kind: a field's, a label's or a button's; nullptr for other kinds.
std::unique_ptr<TCampo> CrearEnvoltorio(QObject* componente);
// The wrapper of a field the data file stores; nullptr when the component is no such field.
std::unique_ptr<TCampo> CrearCampo(QObject* componente);
// The text a control shows, through its kind's wrapper (empty for a widget of no kind), and the
// text put into an edit, a memo or a label.
QString TextoDeControl(const QWidget* control);
void PonerTextoDeControl(QWidget* control, const QString& texto);
// A value picked from a list, without the blanks after it (the pickers once wrote one, and older
// data files keep it).
QString SinBlancosFinales(const QString& texto);

template <class T>
T* CrearControlDe(const TFilaControl& fila, QWidget* padre) {
    QObject* o = CrearControl(fila, padre).Componente;
    if (T* t = qobject_cast<T*>(o)) return t;
    const std::string clase = o->metaObject()->className();
    delete o;
    throw std::logic_error("the factory of a row's kind made a " + clase + ", not a " + T::staticMetaObject.className());
}
