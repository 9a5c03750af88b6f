/*
 * Gives each kind of form control a wrapper that reads, writes, locks and checks it through one
 * interface, whatever its widget class. CrearControl builds a control from a table row and
 * attaches its wrapper and row to it in one shared table, where EnvoltorioDe, Fila and Bandera
 * find them. A control made some other way gets a fresh wrapper from CrearEnvoltorio, which picks
 * a factory by the control's class, or its nearest registered base, from a second shared table
 * that RegistrarClaseCampo can extend. The wrapper templates reach the control by unchecked casts,
 * so both the row table and the class table must pair each wrapper with a fitting control class.
 */
#include "framework/UCampos.h"

#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UTablaControles.h"
#include "platform/TStringAlignGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <stdexcept>

namespace {

// What a kind's factory made with a control: its wrapper and its row, kept until the control goes.
struct TAdjuntoCampo {
    // Shared, so that whoever took it through EnvoltorioCompartido can keep the wrapper after the
    // control's entry is gone.
    std::shared_ptr<TCampo> Campo;
    // Borrowed: it points at the very row passed to CrearControl, so that row must outlive the
    // control.
    const TFilaControl* Fila = nullptr;
};

// By control: a look-up costs a hash probe, since texts are read through wrappers all the time. Made
// once and never freed, so that a control outliving the application may still leave it.
QHash<const QObject*, TAdjuntoCampo>& adjuntos() {
    static auto* const h = new QHash<const QObject*, TAdjuntoCampo>;
    return *h;
}

// The pointer leads into the hash table; use it at once, since attaching or removing another
// control may move the entries.
const TAdjuntoCampo* Adjunto(const QObject* control) {
    const auto& h = adjuntos();
    const auto it = h.constFind(control);
    return it == h.constEnd() ? nullptr : &*it;
}

// The entry has to go with its control: a later control could get the same address and would then
// be found with the wrapper and row of the dead one. When destroyed is emitted the derived parts
// of the control are already gone, so the handler uses the pointer as a key and nothing more.
void Adjuntar(QObject* control, TAdjuntoCampo a) {
    adjuntos().insert(control, std::move(a));
    QObject::connect(control, &QObject::destroyed, [control] { adjuntos().remove(control); });
}

}  // namespace

TCampo::~TCampo() = default;

// The tag comes from the control's own TPropiedadesControl when it has one, else from the dynamic
// property "Tag". A property not set, or a control that is gone, reads as 0.
int TCampo::Tag() const {
    if (const auto* p = dynamic_cast<const TPropiedadesControl*>(FControl.data())) return p->Tag();
    return FControl ? FControl->property("Tag").toInt() : 0;
}

// Writes to the same place Tag reads from; the two must choose between member and property in the
// same way.
void TCampo::SetTag(int tag) {
    if (auto* p = dynamic_cast<TPropiedadesControl*>(FControl.data())) p->SetTag(tag);
    else if (FControl) FControl->setProperty("Tag", tag);
}

// Null for a control that CrearControl did not build, since no row was attached to it.
const TFilaControl* TCampo::Fila() const {
    const TAdjuntoCampo* a = FControl ? Adjunto(FControl.data()) : nullptr;
    return a ? a->Fila : nullptr;
}

// With several bits in the mask, one of them set in the row is enough. A control of no row has no
// flags.
bool TCampo::Bandera(unsigned bandera) const {
    const TFilaControl* f = Fila();
    return f && (f->Banderas & bandera);
}

// False means the field has no validation data, and the condition was not stored.
bool TCampo::SetObligadoSi(QWidget* otro) {
    TDatosCampo* d = Datos();
    if (d) d->SetObligadoSi(otro);
    return d != nullptr;
}

// An invalid colour, equal to none of the state colours, stands for a control that keeps no colour
// of its own.
QColor TCampo::Color() const {
    const auto* p = dynamic_cast<const TPropiedadesControl*>(FControl.data());
    return p ? p->Color() : QColor();
}

// A control without TPropiedadesControl, such as a plain QLineEdit, takes the enabled state and
// ignores the colour.
void TCampo::SetEstado(bool habilitado, const QColor& color) {
    if (!FControl) return;
    FControl->setEnabled(habilitado);
    if (auto* p = dynamic_cast<TPropiedadesControl*>(FControl.data())) p->SetColor(color);
}

// The signal object is made and connected on the first request, so a field nobody listens to costs
// no connections. Asking for an event the class does not announce throws at the moment of binding;
// otherwise the rule would be bound to a signal that stays silent.
TSenyalesCampo& TCampo::Senyales(TEventoCampo evento) {
    if (!Anuncia(evento)) {
        const QString nombre = FControl ? FControl->objectName() : QString();
        const char* clase = FControl ? FControl->metaObject()->className() : "?";
        throw std::logic_error("field " + nombre.toStdString() + " (" + clase + ") has no such signal");
    }
    // One object serves all the events of the field, so the control is connected a single time
    // however many rules ask.
    if (!FSenyales) {
        FSenyales = std::make_unique<TSenyalesCampo>();
        if (FControl) Conectar(*FSenyales);
    }
    return *FSenyales;
}

void TCampoRejilla::Bloquear() {
    if (FControl) FControl->setEnabled(false);
}
void TCampoRejilla::Desbloquear() {
    if (FControl) FControl->setEnabled(true);
}

namespace {

const QColor kEditable = campo::DesdeNumero(0xCDF4FE);  // an enabled field's background after an unlock
const QColor kBlanco = QColor(Qt::white);
const QColor kNoAplica = campo::DesdeNumero(0xEFEFEF);
using TClase = ILecturaFormulario::TClase;

// With ObligadoSi set, a field counts only while that other control has text.
bool falta(bool vacio, const TDatosCampo& d) {
    // An empty field whose condition control shows "3" is missing; if that control shows nothing,
    // it is not. With no condition set, being empty is enough. A filled field returns false before
    // the other control is read.
    if (QWidget* si = d.ObligadoSi()) return vacio && !TextoDeControl(si).isEmpty();
    return vacio;
}

// Typed access to the control. The cast is not checked, so a wrapper may be made only for a
// control that is a W or derives from it.
template <class W>
class TCampoDe : public TCampo {
public:
    using TCampo::TCampo;

protected:
    W* w() const { return static_cast<W*>(FControl.data()); }
};

// A field a user types or chooses into: locked white, editable yellow (a check box: white).
template <class W>
class TCampoEntrada : public TCampoDe<W> {
public:
    using TCampoDe<W>::TCampoDe;
    void Bloquear() override { this->SetEstado(false, kBlanco); }
    void Desbloquear() override { this->SetEstado(true, kEditable); }
    // Grey rather than white matters beyond looks: the required check of TCampoEditEx still
    // examines a disabled white edit but passes over a disabled grey one.
    void NoAplica() override { this->SetEstado(false, kNoAplica); }
};

class TCampoEdit : public TCampoEntrada<QLineEdit> {
public:
    using TCampoEntrada::TCampoEntrada;
    TClase Clase() const override { return TClase::Edit; }
    QString Valor() const override { return w()->text(); }
    bool SetValor(const QString& v) override {
        w()->setText(v);
        return true;
    }
    bool Vacio() const override { return w()->text().isEmpty(); }
    QString Texto() const override { return w()->text(); }
    void SetTexto(const QString& t) override {
        // Setting the same text again would still move the cursor to the end and drop the undo
        // history, so equal text is left alone.
        if (w()->text() != t) w()->setText(t);
    }
    void Vaciar() override { w()->clear(); }
};

// The field controls of the forms: validation metadata and their enter, exit and change signals.
// Required and empty is a finding whatever the enabled state (edits narrow that down).
template <class Base, class W>
class TCampoDeFormulario : public Base {
public:
    using Base::Base;
    const TDatosCampo* Datos() const override { return x(); }
    bool Anuncia(TEventoCampo ev) const override { return ev != TEventoCampo::Pulsacion; }
    // Emits the control's own exit signal without moving the focus, so whatever is bound to
    // leaving the field runs as if the user had left it.
    void AnunciarSalida() override { emit x()->OnExit(); }
    void ComprobarObligado(const TContextoObligados& c) const override {
        if (x()->Obligado() && falta(this->Vacio(), *x()) && c.Anyadir) c.Anyadir(x()->NombreCampo(), x());
    }

protected:
    W* x() const { return static_cast<W*>(this->FControl.data()); }
    // Signals are chained to signals, with s as the receiver: the connections end when the
    // wrapper's signal object is destroyed.
    void Conectar(TSenyalesCampo& s) override {
        QObject::connect(x(), &W::OnEnter, &s, &TSenyalesCampo::Entrada);
        QObject::connect(x(), &W::OnExit, &s, &TSenyalesCampo::Salida);
        QObject::connect(x(), &W::OnChange, &s, &TSenyalesCampo::Cambio);
    }
};

class TCampoEditEx : public TCampoDeFormulario<TCampoEdit, TPBEditEx> {
public:
    using TCampoDeFormulario::TCampoDeFormulario;
    // A field filled by its picker button holds a code from a list: an older file's padded value
    // reads as the list's own.
    bool SetValor(const QString& v) override {
        // The trimming is for coded fields alone; text typed by the user keeps its trailing
        // blanks.
        return TCampoDeFormulario::SetValor(x()->CompoFoco() ? SinBlancosFinales(v) : v);
    }
    // The picker button, where there is one, takes the focus for the field. The unlock in
    // UBloqueoCampos.cpp also relies on this to find which field a button fills.
    QWidget* Foco() const override { return x()->CompoFoco() ? static_cast<QWidget*>(x()->CompoFoco()) : x(); }
    bool SetFoco(QAbstractButton* b) override {
        x()->SetCompoFoco(b);
        return true;
    }
    // Checked when it is enabled, white (filled by a picker, copied or computed) or its row says so.
    void ComprobarObligado(const TContextoObligados& c) const override {
        TPBEditEx* e = x();
        if (!e->Obligado()) return;
        // A locked edit is disabled and white, so it is still checked; one that does not apply is
        // disabled and grey, so it is skipped unless its row carries bfComprobarSiempre.
        const bool mirar = e->isEnabled() || e->Color() == QColor(Qt::white) || Bandera(bfComprobarSiempre);
        if (mirar && falta(Vacio(), *e) && c.Anyadir) c.Anyadir(e->NombreCampo(), Foco());
    }
};

class TCampoMemo : public TCampoEntrada<QPlainTextEdit> {
public:
    using TCampoEntrada::TCampoEntrada;
    TClase Clase() const override { return TClase::Memo; }
    // Qt hands the text over with bare line feeds, so the value is converted here and converted
    // back in SetValor. Change both together, or a value read and set again will differ.
    QString Valor() const override { return SaltosCRLF(w()->toPlainText()); }
    bool SetValor(const QString& v) override {
        w()->setPlainText(SaltosLF(v));
        return true;
    }
    // Asks the document, which avoids building the whole text just to test it. A memo holding a
    // single line break is not empty.
    bool Vacio() const override { return w()->document()->isEmpty(); }
    QString Texto() const override { return Valor(); }
    void SetTexto(const QString& t) override { SetValor(t); }
    QStringList Lineas() const override {
        // Splitting an empty string would give a list of one empty line; an empty memo has to give
        // no lines at all.
        if (w()->document()->isEmpty()) return {};
        return w()->toPlainText().split(QLatin1Char('\n'));
    }
    void Vaciar() override { w()->clear(); }
};

class TCampoMemoEx : public TCampoDeFormulario<TCampoMemo, TMemoEx> {
public:
    using TCampoDeFormulario::TCampoDeFormulario;
};

class TCampoCasilla : public TCampoEntrada<QCheckBox> {
public:
    using TCampoEntrada::TCampoEntrada;
    QString Valor() const override { return w()->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); }
    bool SetValor(const QString& v) override {
        // Only an exact "S" ticks the box; "s", an empty value or anything else clears it.
        w()->setChecked(v == QLatin1String("S"));
        return true;
    }
    bool Vacio() const override { return !w()->isChecked(); }
    TClase Clase() const override { return TClase::Check; }
    // The caption, not the tick: the state of the box is read through Valor or Vacio.
    QString Texto() const override { return w()->text(); }
    void Desbloquear() override { SetEstado(true, kBlanco); }
    void NoAplica() override { SetEstado(false, kBlanco); }
    bool Anuncia(TEventoCampo ev) const override { return ev == TEventoCampo::Pulsacion; }
    // Every rule of its state hears toggled, the rules bound to the box's click included.
    void RepetirRegla() override { emit w()->toggled(w()->isChecked()); }

protected:
    // Qt emits clicked for a press by the user or a call to click(), not for setChecked, so
    // loading a value through SetValor does not announce a press.
    void Conectar(TSenyalesCampo& s) override { QObject::connect(w(), &QCheckBox::clicked, &s, &TSenyalesCampo::Pulsacion); }
};

class TCampoCasillaEx : public TCampoCasilla {
public:
    using TCampoCasilla::TCampoCasilla;
    TGrupoEx* Grupo() const override { return static_cast<TCheckBoxEx*>(FControl.data())->Grupo(); }
    // This class overrides no Datos, so the condition goes straight to the box and the answer is
    // true.
    bool SetObligadoSi(QWidget* otro) override {
        static_cast<TCheckBoxEx*>(FControl.data())->SetObligadoSi(otro);
        return true;
    }
    // A group answers for its boxes once, through its first member: none checked is a finding.
    void ComprobarObligado(const TContextoObligados& c) const override {
        auto* b = static_cast<TCheckBoxEx*>(FControl.data());
        TGrupoEx* g = b->Grupo();
        if (!g || !g->Obligado()) return;
        const QList<TCheckBoxEx*> miembros = g->Miembros();
        // The check is run box by box, so in a group of three the second and third stop here and
        // the first alone reports, under the group's name.
        if (miembros.isEmpty() || miembros.first() != b) return;
        for (TCheckBoxEx* x : miembros)
            if (x && x->isChecked()) return;
        if (c.Anyadir) c.Anyadir(g->Nombre(), b);
    }
    bool Anuncia(TEventoCampo ev) const override { return ev != TEventoCampo::Cambio; }

protected:
    void AnunciarSalida() override { emit static_cast<TCheckBoxEx*>(FControl.data())->OnExit(); }
    void Conectar(TSenyalesCampo& s) override {
        auto* b = static_cast<TCheckBoxEx*>(FControl.data());
        QObject::connect(b, &TCheckBoxEx::OnEnter, &s, &TSenyalesCampo::Entrada);
        QObject::connect(b, &TCheckBoxEx::OnExit, &s, &TSenyalesCampo::Salida);
        QObject::connect(b, &TCheckBoxEx::OnClick, &s, &TSenyalesCampo::Pulsacion);
    }
};

class TCampoLista : public TCampoEntrada<QComboBox> {
public:
    using TCampoEntrada::TCampoEntrada;
    TClase Clase() const override { return TClase::Combo; }
    QStringList Elementos() const override {
        QStringList r;
        for (int i = 0; i < w()->count(); ++i) r << w()->itemText(i);
        return r;
    }
    QString Texto() const override { return w()->currentText(); }
    void Vaciar() override { w()->setCurrentIndex(-1); }
    // The value is the position in the list: "0" for the first item, "-1" for no choice.
    // Reordering the items or inserting one in the middle changes what values already stored mean.
    QString Valor() const override { return QString::number(w()->currentIndex()); }
    // Blanks around the number are accepted, so " 2 " selects the third item. Text that is not a
    // number leaves nothing selected and returns false.
    bool SetValor(const QString& v) override {
        bool ok = false;
        const int i = v.trimmed().toInt(&ok);
        w()->setCurrentIndex(ok ? i : -1);
        return ok;
    }
    // Judged by the text shown, not the index: a blank first item counts as empty although Valor
    // gives "0" for it.
    bool Vacio() const override { return w()->currentText().isEmpty(); }
};

class TCampoListaEx : public TCampoDeFormulario<TCampoLista, TComboBoxExt> {
public:
    using TCampoDeFormulario::TCampoDeFormulario;
    // Repeats the change signal with the selection as it is, so the bound rules run again without
    // a change of choice.
    void RepetirRegla() override { emit x()->OnChange(); }
};

class TCampoGrid : public TCampoRejilla {
public:
    using TCampoRejilla::TCampoRejilla;
    // The empty table: its title row and one empty data row.
    bool Vacio() const override {
        if (g()->RowCount() != 2) return false;
        for (int c = 0; c < g()->ColCount(); ++c)
            if (!g()->Cells(c, 1).isEmpty()) return false;
        return true;
    }
    int NumeroFilas() const override { return g()->RowCount(); }
    int NumeroColumnas() const override { return g()->ColCount(); }
    // Here f is a row of the grid itself, title row included, while Fila and CargarFila count data
    // rows from 0: Celda(0, 1) is the first cell of Fila(0). Outside the table the result is an
    // empty text.
    QString Celda(int c, int f) const override {
        if (c < 0 || f < 0 || c >= g()->ColCount() || f >= g()->RowCount()) return QString();
        return g()->Cells(c, f);
    }
    QStringList Fila(int i) const override { return g()->Rows(i + 1); }
    quint64 Version() const override { return g()->Version(); }
    void EmpezarCarga(int filas) override {
        // At least one row is kept below the fixed ones. With one fixed row, a count of 0 gives
        // two rows and row 1 is cleared, which is the shape Vacio takes for an empty table.
        const int minimo = g()->FixedRows() + 1;
        g()->SetRowCount(std::max(filas, minimo));
        // Rows the stored table does not fill start empty.
        for (int f = filas + 1; f < minimo; ++f)
            for (int c = 0; c <= g()->ColCount(); ++c) g()->SetCells(c, f, QString());
    }
    // Data row 0 goes to grid row 1, below the title. Cells that a short row does not bring keep
    // what they had, as nothing is cleared here.
    void CargarFila(int i, const QStringList& celdas) override {
        const int n = std::min<int>(int(celdas.size()), g()->ColCount() + 1);
        for (int c = 0; c < n; ++c) g()->SetCells(c, i + 1, celdas[c]);
    }

private:
    TStringAlignGrid* g() const { return static_cast<TStringAlignGrid*>(FControl.data()); }
};

// A control that shows a text and stores none.
template <class W>
class TCampoMostrado : public TCampoDe<W> {
public:
    using TCampoDe<W>::TCampoDe;
    // This is what makes CrearCampo return null for labels and buttons; callers who want those
    // must use CrearEnvoltorio or EnvoltorioDe.
    bool Guardado() const override { return false; }
    QString Valor() const override { return QString(); }
    bool SetValor(const QString&) override { return false; }
    QString Texto() const override { return this->w()->text(); }
};

// A label shows a text the rules write (code labels, computed texts).
class TCampoEtiqueta : public TCampoMostrado<QLabel> {
public:
    using TCampoMostrado::TCampoMostrado;
    TClase Clase() const override { return TClase::Etiqueta; }
    bool Vacio() const override { return w()->text().isEmpty(); }
    void SetTexto(const QString& t) override { w()->setText(t); }
};

// A button: its caption, its press.
class TCampoBoton : public TCampoMostrado<QAbstractButton> {
public:
    using TCampoMostrado::TCampoMostrado;
    TClase Clase() const override { return TClase::Otra; }
    bool Vacio() const override { return true; }
    // Sets only the enabled state, leaving the colours of the button as they are.
    void Bloquear() override { w()->setEnabled(false); }
    void Desbloquear() override { w()->setEnabled(true); }
    void NoAplica() override { w()->setEnabled(false); }
    bool Anuncia(TEventoCampo ev) const override { return ev == TEventoCampo::Pulsacion; }

protected:
    void Conectar(TSenyalesCampo& s) override {
        QObject::connect(w(), &QAbstractButton::clicked, &s, &TSenyalesCampo::Pulsacion);
    }
};

struct TRegistroClases {
    // Keyed by the exact class. The values of Resueltas point at the factories held here, so an
    // insertion must be followed by clearing that cache.
    QHash<const QMetaObject*, TFabricaCampo> Fabricas;
    // Per concrete class, the factory found for it (or none), so a look-up walks the bases once.
    QHash<const QMetaObject*, const TFabricaCampo*> Resueltas;
};

template <class T>
TFabricaCampo fabrica() {
    return [](QWidget* w) -> std::unique_ptr<TCampo> { return std::make_unique<T>(w); };
}

// Filled on first use. The order of the entries does not matter, because the search starts at the
// concrete class and climbs: a TPBEditEx meets its own entry before that of QLineEdit, and a
// QPushButton, which has none, ends at QAbstractButton.
TRegistroClases& registro() {
    static TRegistroClases r = [] {
        TRegistroClases x;
        x.Fabricas.insert(&QLineEdit::staticMetaObject, fabrica<TCampoEdit>());
        x.Fabricas.insert(&TPBEditEx::staticMetaObject, fabrica<TCampoEditEx>());
        x.Fabricas.insert(&QPlainTextEdit::staticMetaObject, fabrica<TCampoMemo>());
        x.Fabricas.insert(&TMemoEx::staticMetaObject, fabrica<TCampoMemoEx>());
        x.Fabricas.insert(&QCheckBox::staticMetaObject, fabrica<TCampoCasilla>());
        x.Fabricas.insert(&TCheckBoxEx::staticMetaObject, fabrica<TCampoCasillaEx>());
        x.Fabricas.insert(&QComboBox::staticMetaObject, fabrica<TCampoLista>());
        x.Fabricas.insert(&TComboBoxExt::staticMetaObject, fabrica<TCampoListaEx>());
        x.Fabricas.insert(&TStringAlignGrid::staticMetaObject, fabrica<TCampoGrid>());
        x.Fabricas.insert(&QLabel::staticMetaObject, fabrica<TCampoEtiqueta>());
        x.Fabricas.insert(&QAbstractButton::staticMetaObject, fabrica<TCampoBoton>());
        return x;
    }();
    return r;
}

// One factory per kind of row: the control of its class and the wrapper of that class, together.
struct TTipoFila {
    // Crear may return an object that is not a widget only if Envolver is null, because
    // CrearControl casts to QWidget before wrapping.
    TTipoControl Tipo;
    QObject* (*Crear)(QWidget* padre);
    std::unique_ptr<TCampo> (*Envolver)(QWidget* control);  // nullptr: no field (a group)
};

template <class W>
QObject* crear(QWidget* padre) {
    return new W(padre);
}
template <class C>
std::unique_ptr<TCampo> envolver(QWidget* w) {
    return std::make_unique<C>(w);
}

// The forms' fields in the forms' font from the start (one font change less per field).
QObject* crearEdit(QWidget* padre) { return new TPBEditEx(padre, TPBEditEx::FuenteFormulario()); }

// Each line must match the control class with the wrapper that casts to it. A new kind of row
// needs a line here, or CrearControl throws for it.
constexpr TTipoFila kTiposFila[] = {
    {TTipoControl::Edit, crearEdit, envolver<TCampoEditEx>},
    {TTipoControl::Memo, crear<TMemoEx>, envolver<TCampoMemoEx>},
    {TTipoControl::Check, crear<TCheckBoxEx>, envolver<TCampoCasillaEx>},
    {TTipoControl::Combo, crear<TComboBoxExt>, envolver<TCampoListaEx>},
    {TTipoControl::Grid, crear<TStringAlignGrid>, envolver<TCampoGrid>},
    {TTipoControl::Grupo, [](QWidget* padre) -> QObject* { return new TGrupoEx(padre); }, nullptr},
    {TTipoControl::Etiqueta, crear<QLabel>, envolver<TCampoEtiqueta>},
    {TTipoControl::Boton, crear<QPushButton>, envolver<TCampoBoton>},
    {TTipoControl::Imagen, crear<QLabel>, envolver<TCampoEtiqueta>},
};

}  // namespace

// Returns the control and, for the kinds that have one, its wrapper, which belongs to the table of
// attached fields and not to the caller. The address of the row is kept, so a temporary row must
// not be passed.
TControlCreado CrearControl(const TFilaControl& fila, QWidget* padre) {
    for (const TTipoFila& t : kTiposFila) {
        if (t.Tipo != fila.Tipo) continue;
        // An edit the builder shows white is white from the start (one background painted).
        QObject* o = EditBlancoDesdeCreacion(fila) ? new TPBEditEx(padre, TPBEditEx::FuenteFormulario(), QColor(Qt::white))
                                                   : t.Crear(padre);
        // A kind without a wrapper is not entered in the table either, so looking it up later
        // gives neither field nor row.
        if (!t.Envolver) return {o, nullptr};
        TAdjuntoCampo a{std::shared_ptr<TCampo>(t.Envolver(static_cast<QWidget*>(o))), &fila};
        // Taken before the move below, which leaves a.Campo empty.
        TCampo* c = a.Campo.get();
        Adjuntar(o, std::move(a));
        return {o, c};
    }
    // A null name is replaced because adding a null pointer to a std::string is undefined.
    throw std::logic_error(std::string("row ") + (fila.Nombre ? fila.Nombre : "") + ": no factory makes its kind (" +
                           std::to_string(int(fila.Tipo)) + ")");
}

// Finds attached wrappers only and makes none; null for a control that CrearControl did not build.
TCampo* EnvoltorioDe(const QObject* control) {
    const TAdjuntoCampo* a = Adjunto(control);
    return a ? a->Campo.get() : nullptr;
}

// Uses the attached wrapper when there is one and otherwise makes one that propio owns. The caller
// must keep propio as long as it uses the result; signals taken from such a wrapper end with it.
TCampo* EnvoltorioDe(const QObject* control, std::unique_ptr<TCampo>& propio) {
    if (TCampo* c = EnvoltorioDe(control)) return c;
    propio = CrearEnvoltorio(const_cast<QObject*>(control));
    return propio.get();
}

std::shared_ptr<TCampo> EnvoltorioCompartido(const QObject* control) {
    const TAdjuntoCampo* a = Adjunto(control);
    return a ? a->Campo : nullptr;
}

// Registering a class again replaces its factory. Clearing the cache also drops the remembered
// misses and base matches, so a class looked up earlier is resolved anew. Wrappers already made
// stay as they are.
void RegistrarClaseCampo(const QMetaObject* clase, TFabricaCampo f) {
    TRegistroClases& r = registro();
    r.Fabricas.insert(clase, std::move(f));
    r.Resueltas.clear();  // pointers into Fabricas may have moved
}

std::unique_ptr<TCampo> CrearCampo(QObject* componente) {
    std::unique_ptr<TCampo> c = CrearEnvoltorio(componente);
    if (c && !c->Guardado()) c.reset();
    return c;
}

// Makes a new wrapper on each call, even for a control that already has one attached. Null is
// returned for a null pointer, for an object that is not a widget and for a class with no
// registered base.
std::unique_ptr<TCampo> CrearEnvoltorio(QObject* componente) {
    if (!componente || !componente->isWidgetType()) return nullptr;
    TRegistroClases& r = registro();
    const QMetaObject* clase = componente->metaObject();
    auto it = r.Resueltas.constFind(clase);
    if (it == r.Resueltas.constEnd()) {
        const TFabricaCampo* f = nullptr;
        for (const QMetaObject* m = clase; m && !f; m = m->superClass()) {
            const auto j = r.Fabricas.constFind(m);
            if (j != r.Fabricas.constEnd()) f = &*j;
        }
        // A failed search is stored too, as a null pointer: a QSpinBox climbs to QObject once, and
        // later ones are answered from the cache.
        it = r.Resueltas.insert(clase, f);
    }
    if (!*it) return nullptr;
    return (**it)(static_cast<QWidget*>(componente));
}

// A control no factory handles reads as empty, the same as one with no text; falta then treats a
// condition on it as not met.
QString TextoDeControl(const QWidget* control) {
    std::unique_ptr<TCampo> propio;
    const TCampo* c = EnvoltorioDe(control, propio);
    return c ? c->Texto() : QString();
}

void PonerTextoDeControl(QWidget* control, const QString& texto) {
    std::unique_ptr<TCampo> propio;
    if (TCampo* c = EnvoltorioDe(control, propio)) c->SetTexto(texto);
}

// Removes only the space character, and only at the end: "AB  " shrinks from 4 to 2 and gives
// "AB". Tabs and leading blanks stay, and a text of blanks alone becomes empty.
QString SinBlancosFinales(const QString& texto) {
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == u' ') --n;
    return texto.left(n);
}
