// The field wrappers' whole face, kind by kind, and the lock and unlock that follow the rows.
#include "TestSupport.h"
#include "VentanaPrueba.h"
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UBloqueoCampos.h"
#include "framework/UCampos.h"
#include "framework/UComponentes.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UTablaControles.h"
#include "platform/TStringAlignGrid.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>
#include <span>
#include <stdexcept>

using namespace testing_support;

namespace {

using TClase = ILecturaFormulario::TClase;
// The colours the tests expect after an unlock: kEditable for a field open to input, kNoAplica for
// one that does not apply. White is what a lock leaves.
const QColor kEditable = campo::DesdeNumero(0xCDF4FE);
const QColor kNoAplica = campo::DesdeNumero(0xEFEFEF);
const QColor kBlanco = QColor(Qt::white);

using testing_support::Ventana;

// Casts across from the widget to its second base. The result is used without a check, so pass
// only controls that derive from TPropiedadesControl: the edits, memos, check boxes and lists of
// these tests.
QColor ColorDe(QWidget* w) { return dynamic_cast<TPropiedadesControl*>(w)->Color(); }

// A lock leaves a field disabled and white (a label as it was); an unlock gives it back enabled in
// its kind's editable colour (invalid: a kind without one).
void BloqueoYDesbloqueo(TCampo& w, ILecturaFormulario::TClase clase, const QColor& editable) {
    w.Bloquear();
    EXPECT_EQ(w.Habilitado(), clase == ILecturaFormulario::TClase::Etiqueta);
    // An invalid colour skips just the colour checks; the enabled state is still checked, before
    // and after the unlock.
    if (editable.isValid()) {
        EXPECT_EQ(w.Color(), kBlanco);
    }
    w.Desbloquear();
    EXPECT_TRUE(w.Habilitado());
    if (editable.isValid()) {
        EXPECT_EQ(w.Color(), editable);
    }
}

}  // namespace

TEST(Envoltorios, EachKindCarriesValueTextStateAndSignals) {
    Ventana v;
    auto* edit = v.add(new TPBEditEx(&v.w));
    auto* memo = v.add(new TMemoEx(&v.w));
    auto* casilla = v.add(new TCheckBoxEx(QStringLiteral("Sí"), &v.w));
    auto* lista = v.add(new TComboBoxExt(&v.w));
    lista->addItems({QStringLiteral("Petita"), QStringLiteral("Mitjana")});
    auto* grid = v.add(new TStringAlignGrid(&v.w));
    auto* etiqueta = v.add(new QLabel(QStringLiteral("ZERIVA 1"), &v.w));
    auto* boton = v.add(new QPushButton(QStringLiteral("Afegir"), &v.w));
    auto* final = v.add(new TPBEditEx(&v.w));  // somewhere for the focus to go
    // Shown before any input, because a hidden widget gets no focus events and the entry and exit
    // checks depend on them.
    v.mostrar();

    struct Caso {
        QWidget* control;
        TClase clase;
        bool guardado;
        // Puts a sample into the control as a user would, and the text it then shows.
        std::function<void()> rellenar;
        QString texto;
        QString textoPuesto;  // after SetTexto("uno\r\ndos"); kinds without text keep theirs
        QString vaciado;      // the text after Vaciar
        QColor editable;      // the colour after an unlock (invalid: a kind without one)
        std::vector<TEventoCampo> momentos;
    };
    const std::vector<TEventoCampo> todos = {TEventoCampo::Entrada, TEventoCampo::Salida, TEventoCampo::Cambio};
    // Each case lists the text after the input, after SetTexto and after Vaciar. The list shows
    // "Mitjana", ignores SetTexto and ends empty; the check box and the button show their caption
    // throughout; the label takes the new text and keeps it through Vaciar.
    const std::vector<Caso> casos = {
        {edit, TClase::Edit, true, [&] { QTest::keyClicks(edit, QStringLiteral("08001")); }, "08001", "uno\r\ndos", "",
         kEditable, todos},
        {memo, TClase::Memo, true,
         [&] {
             // Three key strokes give two lines, which the wrapper reports joined by CR LF.
             QTest::keyClick(memo, Qt::Key_A);
             QTest::keyClick(memo, Qt::Key_Return);
             QTest::keyClick(memo, Qt::Key_B);
         },
         "a\r\nb", "uno\r\ndos", "", kEditable, todos},
        {casilla,
         TClase::Check,
         true,
         [&] { QTest::mouseClick(casilla, Qt::LeftButton, {}, QPoint(6, casilla->height() / 2)); },
         "Sí",
         "Sí",
         "Sí",
         kBlanco,
         {TEventoCampo::Entrada, TEventoCampo::Salida, TEventoCampo::Pulsacion}},
        {lista, TClase::Combo, true, [&] { lista->setCurrentIndex(1); }, "Mitjana", "Mitjana", "", kEditable, todos},
        {grid, TClase::Rejilla, true, [] {}, "", "", "", QColor(), {}},
        {etiqueta, TClase::Etiqueta, false, [] {}, "ZERIVA 1", "uno\r\ndos", "uno\r\ndos", QColor(), {}},
        {boton, TClase::Otra, false, [] {}, "Afegir", "Afegir", "Afegir", QColor(), {TEventoCampo::Pulsacion}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.control->metaObject()->className());
        const std::unique_ptr<TCampo> w = CrearEnvoltorio(c.control);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Clase(), c.clase);
        EXPECT_EQ(w->Guardado(), c.guardado);
        // Labels and buttons are shown, never stored: the binding's registry gets no field for them.
        EXPECT_EQ(bool(CrearCampo(c.control)), c.guardado);

        // Focus goes to the control first, as it would before a user's input. It also moves away
        // from the control of the previous case.
        c.control->setFocus(Qt::TabFocusReason);
        c.rellenar();
        EXPECT_EQ(w->Texto(), c.texto);
        // The free function must give the same text for the bare control as its wrapper does.
        EXPECT_EQ(TextoDeControl(c.control), c.texto);
        w->SetTexto(QStringLiteral("uno\r\ndos"));
        EXPECT_EQ(w->Texto(), c.textoPuesto);
        w->Vaciar();
        EXPECT_EQ(w->Texto(), c.vaciado);

        BloqueoYDesbloqueo(*w, c.clase, c.editable);
        // Sets state and colour in one call. Unlike Bloquear, it disables a label too; a kind
        // without a colour takes the state alone.
        w->SetEstado(false, kNoAplica);
        EXPECT_FALSE(w->Habilitado());
        if (c.editable.isValid()) {
            EXPECT_EQ(w->Color(), kNoAplica);
        }
        // Leaves the control enabled, since the edit, check box, list and button are used again
        // after the loop and a disabled widget takes neither focus nor clicks.
        w->SetEstado(true, kEditable);

        // Exactly the moments the kind has; asking for another is an error, never a silent no-op.
        for (TEventoCampo m : {TEventoCampo::Entrada, TEventoCampo::Salida, TEventoCampo::Cambio, TEventoCampo::Pulsacion}) {
            const bool tiene = std::find(c.momentos.begin(), c.momentos.end(), m) != c.momentos.end();
            EXPECT_EQ(w->Anuncia(m), tiene) << int(m);
            // Senyales throws for a moment the kind lacks, so a rule bound to the wrong moment
            // shows up when it is bound instead of staying silent. Anuncia lets a caller ask
            // beforehand.
            if (!tiene) {
                EXPECT_THROW(w->Senyales(m), std::logic_error) << int(m);
            }
        }
    }

    // The signals of one small object follow the control's own moments.
    const std::unique_ptr<TCampo> we = CrearEnvoltorio(edit);
    // The spies start after the loop, so the input made there is not counted.
    QSignalSpy entra(&we->Senyales(TEventoCampo::Entrada), &TSenyalesCampo::Entrada);
    QSignalSpy sale(&we->Senyales(TEventoCampo::Salida), &TSenyalesCampo::Salida);
    QSignalSpy cambia(&we->Senyales(TEventoCampo::Cambio), &TSenyalesCampo::Cambio);
    // Puts the focus elsewhere first, so the next line is a real entry. Going in, typing two
    // characters and leaving then gives one Entrada, two Cambio and one Salida.
    final->setFocus(Qt::TabFocusReason);
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    final->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(entra.count(), 1);
    EXPECT_EQ(cambia.count(), 2);
    EXPECT_EQ(sale.count(), 1);
    // Raises the exit signal without any focus move, which takes the count from 1 to 2.
    we->AnunciarSalida();
    EXPECT_EQ(sale.count(), 2);

    const std::unique_ptr<TCampo> wc = CrearEnvoltorio(casilla);
    QSignalSpy pulsa(&wc->Senyales(TEventoCampo::Pulsacion), &TSenyalesCampo::Pulsacion);
    casilla->setChecked(!casilla->isChecked());  // the program's tick runs the click rules too
    EXPECT_EQ(pulsa.count(), 1);
    const std::unique_ptr<TCampo> wl = CrearEnvoltorio(lista);
    QSignalSpy elige(&wl->Senyales(TEventoCampo::Cambio), &TSenyalesCampo::Cambio);
    // Vaciar left the list without a choice in the loop, so this does change the index, and the
    // count of 0 is not due to an unchanged value.
    lista->setCurrentIndex(0);  // the program's choice raises nothing
    EXPECT_EQ(elige.count(), 0);
    const std::unique_ptr<TCampo> wb = CrearEnvoltorio(boton);
    QSignalSpy pulsaBoton(&wb->Senyales(TEventoCampo::Pulsacion), &TSenyalesCampo::Pulsacion);
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(pulsaBoton.count(), 1);
}

// A button announces clicks alone, a label announces nothing, and a plain widget is not a field.
// For all three the error comes from Enlazar, while the rules are being bound, and not later when
// an exit would be due.
TEST(Envoltorios, AnExitRuleOnAControlWithoutAnExitFailsAtBinding) {
    Ventana v;
    auto* boton = v.add(new QPushButton(QStringLiteral("V"), &v.w));
    auto* etiqueta = v.add(new QLabel(&v.w));
    auto* grupo = new QWidget(&v.w);
    TDespachadorSalida d(nullptr);
    for (QWidget* w : {static_cast<QWidget*>(boton), static_cast<QWidget*>(etiqueta), grupo})
        EXPECT_THROW(d.Enlazar(w, [](QWidget*) {}), std::logic_error) << w->metaObject()->className();
    auto* edit = v.add(new TPBEditEx(&v.w));
    // The counterpart: an edit has an exit, so the same call with the same empty rule is accepted.
    EXPECT_NO_THROW(d.Enlazar(edit, [](QWidget*) {}));
}

namespace {

// A page of rows, registered as a form registers its rows.
struct PaginaDeFilas : ::testing::Test {
    QScrollArea area;
    // Created without a parent; setWidget in Construir hands it to the scroll area, which deletes
    // it.
    QWidget* caja = new QWidget;
    TComponentes registro;
    // Declared after the registry because its callback registers into it. Each control built from
    // a row is registered with the options derived from that row, which is how a lock later knows
    // what to do without seeing the rows.
    TConstructorControles c{[this](QObject* o, const TFilaControl& f) { registro.Registrar(o, OpcionesDeFila(f)); }};
    // A span does not own its rows; the pages below pass static arrays, which outlive the
    // controls. Terminar is called once, after all the rows have been built.
    void Construir(std::span<const TFilaControl> filas) {
        area.setWidget(caja);
        area.setWidgetResizable(true);
        c.Construir(caja, filas);
        c.Terminar();
        area.show();
    }
    // Finds a control by the name of its row. E narrows it to an edit and gives null for any other
    // kind, so it is used with names of edit rows.
    QWidget* W(const char* n) { return c.Control(QString::fromLatin1(n)); }
    TPBEditEx* E(const char* n) { return qobject_cast<TPBEditEx*>(W(n)); }
};

// Rows covering every unlock a row can declare.
struct PaginaBloqueo : PaginaDeFilas {
    // clang-format off
    static constexpr TFilaControl kFilas[] = {
        {.Nombre = "normal", .Caption = "Normal"},
        {.Nombre = "copia", .Caption = "Còpia", .Desbloqueo = TDesbloqueo::SoloLectura},
        {.Nombre = "nombre", .Caption = "Nombre", .Desbloqueo = TDesbloqueo::SinTextoNoAplica},
        {.Nombre = "nombre2", .Caption = "Nombre amb text", .Desbloqueo = TDesbloqueo::SinTextoNoAplica},
        {.Nombre = "subsector", .Caption = "Subsector", .CompoFoco = "bt_subsector", .Desbloqueo = TDesbloqueo::SegunTexto},
        {.Nombre = "bt_subsector", .Tipo = TTipoControl::Boton, .Caption = "V", .Banderas = bfMismaLinea, .Desbloqueo = TDesbloqueo::SegunTexto},
        {.Nombre = "codi", .Caption = "Codi", .Desbloqueo = TDesbloqueo::Intacto},
        {.Nombre = "total", .Caption = "Total", .Tag = 10},
        {.Nombre = "socis", .Caption = "Socis"},
        {.Nombre = "capital", .Caption = "Capital", .ObligadoSi = "socis"},
        {.Nombre = "obs", .Tipo = TTipoControl::Memo, .Caption = "Observacions", .Desbloqueo = TDesbloqueo::EditableBlanco},
        {.Nombre = "altres", .Tipo = TTipoControl::Memo, .Caption = "Altres", .Desbloqueo = TDesbloqueo::NoAplica},
        {.Nombre = "grsi", .Tipo = TTipoControl::Grupo, .Caption = "Sí o no?"},
        {.Nombre = "si", .Tipo = TTipoControl::Check, .Caption = "Sí", .Grupo = "grsi"},
        {.Nombre = "mida", .Tipo = TTipoControl::Combo, .Caption = "Mida", .Elementos = "Petita|Gran"},
        {.Nombre = "taula", .Tipo = TTipoControl::Grid, .Caption = "Taula", .Columnas = 2},
        {.Nombre = "afegir", .Tipo = TTipoControl::Boton, .Caption = "Afegir", .Banderas = bfBotonTabla},
        {.Nombre = "visor", .Tipo = TTipoControl::Boton, .Caption = "Veure", .Banderas = bfSinBloqueo},
    };
    // clang-format on
    void SetUp() override { Construir(kFilas); }
};

}  // namespace

TEST_F(PaginaBloqueo, LockAndUnlockFollowTheRowsAlone) {
    // The texts go in before the unlock because the unlock rules read them. nombre and nombre2
    // declare the same rule and differ in their text alone.
    E("nombre2")->setText(QStringLiteral("3"));
    E("codi")->setText(QStringLiteral("ZERIVA 1"));
    // Needs the registry and nothing else: what a row says about locking was passed on as options
    // when its control was registered.
    bloqueo::Bloquear(registro);
    for (const char* n : {"normal", "copia", "nombre", "nombre2", "subsector", "codi", "total", "socis", "capital", "obs",
                          "altres", "si", "mida"}) {
        EXPECT_FALSE(W(n)->isEnabled()) << n;
        EXPECT_EQ(ColorDe(W(n)), kBlanco) << n;
    }
    // The grid and the button beside a field are checked for their state alone, having no colour
    // to compare.
    EXPECT_FALSE(W("taula")->isEnabled());
    EXPECT_FALSE(W("bt_subsector")->isEnabled());
    // A table button is hidden by the lock and shown again by the unlock, while bfSinBloqueo keeps
    // visor out of both.
    EXPECT_TRUE(W("afegir")->isHidden());
    EXPECT_TRUE(W("visor")->isEnabled());

    W("visor")->setEnabled(false);  // what a lock leaves alone an unlock leaves alone too
    QStringList fallidos;
    // Takes the builder as well as the registry, and adds to the list what it could not unlock; an
    // empty list means that every rule was resolved.
    bloqueo::Desbloquear(registro, c, fallidos);
    EXPECT_TRUE(fallidos.isEmpty());
    struct Esperado {
        const char* nombre;
        bool habilitado;
        QColor color;
    };
    // With no text, nombre and subsector end disabled in kNoAplica, and so does capital, because
    // the edit it depends on, socis, is empty. codi declares Intacto and stays as the lock left
    // it, text or no text. copia and total stay disabled and white too, total without declaring an
    // unlock, by its Tag of 10.
    for (const Esperado& x :
         {Esperado{"normal", true, kEditable}, Esperado{"copia", false, kBlanco}, Esperado{"nombre", false, kNoAplica},
          Esperado{"nombre2", true, kEditable}, Esperado{"subsector", false, kNoAplica}, Esperado{"codi", false, kBlanco},
          Esperado{"total", false, kBlanco}, Esperado{"socis", true, kEditable}, Esperado{"capital", false, kNoAplica},
          Esperado{"obs", true, kBlanco}, Esperado{"altres", false, kNoAplica}, Esperado{"si", true, kBlanco},
          Esperado{"mida", true, kEditable}}) {
        EXPECT_EQ(W(x.nombre)->isEnabled(), x.habilitado) << x.nombre;
        EXPECT_EQ(ColorDe(W(x.nombre)), x.color) << x.nombre;
    }
    EXPECT_FALSE(W("bt_subsector")->isEnabled());  // its field is empty
    EXPECT_TRUE(W("taula")->isEnabled());
    EXPECT_FALSE(W("afegir")->isHidden());
    EXPECT_TRUE(W("afegir")->isEnabled());
    EXPECT_FALSE(W("visor")->isEnabled());

    // The fields that follow a text follow it at the next unlock.
    E("subsector")->setText(QStringLiteral("TIC"));
    E("socis")->setText(QStringLiteral("2"));
    bloqueo::Bloquear(registro);
    bloqueo::Desbloquear(registro, c, fallidos);
    // With SegunTexto a filled field is still disabled but gets the editable colour, while its
    // button becomes usable. An empty one ended in kNoAplica with the button shut.
    EXPECT_FALSE(W("subsector")->isEnabled());
    EXPECT_EQ(ColorDe(W("subsector")), kEditable);
    EXPECT_TRUE(W("bt_subsector")->isEnabled());
    // capital has no text of its own; the "2" in socis is what opens it, through ObligadoSi.
    EXPECT_TRUE(W("capital")->isEnabled());
    EXPECT_EQ(ColorDe(W("capital")), kEditable);
}

namespace {

// One row of each kind a factory makes, as a page declares them.
// clang-format off
constexpr TFilaControl kFilasTipos[] = {
    {.Nombre = "edit", .Caption = "Codi postal"},
    {.Nombre = "memo", .Tipo = TTipoControl::Memo, .Caption = "Observacions"},
    {.Nombre = "casilla", .Tipo = TTipoControl::Check, .Caption = "Sí"},
    {.Nombre = "lista", .Tipo = TTipoControl::Combo, .Caption = "Mida"},
    {.Nombre = "taula", .Tipo = TTipoControl::Grid, .Caption = "Taula", .Columnas = 2},
    {.Nombre = "etiqueta", .Tipo = TTipoControl::Etiqueta, .Caption = "Codi"},
    {.Nombre = "boton", .Tipo = TTipoControl::Boton, .Caption = "Afegir"},
    {.Nombre = "imatge", .Tipo = TTipoControl::Imagen},
    {.Nombre = "grup", .Tipo = TTipoControl::Grupo, .Caption = "Sí o no?"},
};
// Kept out of the array above because no factory exists for these kinds: CrearControl must throw
// for both rows.
constexpr TFilaControl kDesconocida{.Nombre = "estrany", .Tipo = TTipoControl::Desconocido};
constexpr TFilaControl kTexto{.Tipo = TTipoControl::Texto, .Caption = "Un text explicatiu."};
// clang-format on

}  // namespace

TEST(Envoltorios, EachKindsFactoryMakesTheControlAndTheWrapperTheRegistryUses) {
    Ventana v;
    // Filled in the order of the rows, so hechos[i] belongs to kFilasTipos[i]. The fixed positions
    // used below depend on it: 2 is the check box, 3 the list, 5 the label and 6 the button.
    std::vector<TControlCreado> hechos;
    for (const TFilaControl& f : kFilasTipos) {
        hechos.push_back(CrearControl(f, &v.w));
        // Named here because the registry, further down, indexes each control by its name.
        hechos.back().Componente->setObjectName(QString::fromUtf8(f.Nombre));
        if (auto* w = qobject_cast<QWidget*>(hechos.back().Componente)) v.add(w);
    }
    auto* lista = static_cast<QComboBox*>(hechos[3].Componente);
    // Puts in the content the cases expect: with these two items the stored value "1" shows as
    // "Mitjana".
    lista->addItems({QStringLiteral("Petita"), QStringLiteral("Mitjana")});
    static_cast<QLabel*>(hechos[5].Componente)->setText(QStringLiteral("ZERIVA 1"));
    static_cast<QAbstractButton*>(hechos[6].Componente)->setText(QStringLiteral("Afegir"));
    static_cast<QAbstractButton*>(hechos[2].Componente)->setText(QStringLiteral("Sí"));
    auto* final = v.add(new TPBEditEx(&v.w));  // somewhere for the focus to go
    v.mostrar();
    TComponentes registro;

    const std::vector<TEventoCampo> campo = {TEventoCampo::Entrada, TEventoCampo::Salida, TEventoCampo::Cambio};
    struct Caso {
        const char* clase;
        TClase tipo;
        // For a kind that stores nothing, SetValor must refuse this value and Valor stay empty, so
        // an empty guardado also means that SetValor returns false.
        QString guardar;                        // a stored value put in ...
        QString guardado;                       // ... and read back (not stored: empty)
        QString texto;                          // the text it then shows
        std::function<void(QWidget*)> usuario;  // a user's input while the field has the focus
        std::vector<TEventoCampo> momentos;
        QColor editable;  // the colour after an unlock (invalid: a kind without one)
    };
    // Eight cases for nine rows, in the same order. The last one is the image, a QLabel without
    // text; the group has no wrapper and is checked after the loop.
    const std::vector<Caso> casos = {
        {"TPBEditEx", TClase::Edit, "08001", "08001", "08001", [](QWidget* w) { QTest::keyClicks(w, "2"); }, campo, kEditable},
        {"TMemoEx", TClase::Memo, "a\r\nb", "a\r\nb", "a\r\nb", [](QWidget* w) { QTest::keyClick(w, Qt::Key_C); }, campo,
         kEditable},
        {"TCheckBoxEx",
         TClase::Check,
         "S",
         "S",
         "Sí",
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space); },
         {TEventoCampo::Entrada, TEventoCampo::Salida, TEventoCampo::Pulsacion},
         kBlanco},
        {"TComboBoxExt", TClase::Combo, "1", "1", "Mitjana", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Up); }, campo,
         kEditable},
        {"TStringAlignGrid", TClase::Rejilla, "x", "", "", [](QWidget*) {}, {}, QColor()},
        {"QLabel", TClase::Etiqueta, "x", "", "ZERIVA 1", [](QWidget*) {}, {}, QColor()},
        {"QPushButton",
         TClase::Otra,
         "x",
         "",
         "Afegir",
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space); },
         {TEventoCampo::Pulsacion},
         QColor()},
        {"QLabel", TClase::Etiqueta, "x", "", "", [](QWidget*) {}, {}, QColor()},
    };
    for (size_t i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        auto* control = static_cast<QWidget*>(hechos[i].Componente);
        TCampo* w = hechos[i].Campo;
        SCOPED_TRACE(kFilasTipos[i].Nombre);
        ASSERT_TRUE(w);
        EXPECT_STREQ(control->metaObject()->className(), c.clase);
        EXPECT_EQ(w->Control(), control);
        // Compares addresses: the wrapper points at the row it was made from and holds no copy, so
        // rows must outlive their controls.
        EXPECT_EQ(w->Fila(), &kFilasTipos[i]);
        EXPECT_EQ(w->Clase(), c.tipo);
        EXPECT_EQ(EnvoltorioDe(control), w);
        registro.Registrar(control);
        // Registering a control that came from a factory has to reuse its wrapper. A second one
        // would have its own signals and know nothing of the row.
        EXPECT_EQ(registro.Entrada(control).Envoltorio, w);

        // Value and text.
        EXPECT_EQ(w->SetValor(c.guardar), !c.guardado.isEmpty());
        EXPECT_EQ(w->Valor(), c.guardado);
        EXPECT_EQ(w->Texto(), c.texto);
        EXPECT_EQ(TextoDeControl(control), c.texto);

        // Enabled state and colour.
        BloqueoYDesbloqueo(*w, c.tipo, c.editable);

        // Signals: exactly the moments the kind has, raised by a user's focus moves and input.
        std::vector<std::unique_ptr<QSignalSpy>> espias;
        using Senyal = void (TSenyalesCampo::*)();
        // Listed in the order of the enumeration, because int(m) picks the entry below: Entrada,
        // Salida, Cambio, Pulsacion.
        const Senyal senyales[] = {&TSenyalesCampo::Entrada, &TSenyalesCampo::Salida, &TSenyalesCampo::Cambio,
                                   &TSenyalesCampo::Pulsacion};
        for (TEventoCampo m : {TEventoCampo::Entrada, TEventoCampo::Salida, TEventoCampo::Cambio, TEventoCampo::Pulsacion}) {
            const bool tiene = std::find(c.momentos.begin(), c.momentos.end(), m) != c.momentos.end();
            EXPECT_EQ(w->Anuncia(m), tiene) << int(m);
            if (!tiene) {
                EXPECT_THROW(w->Senyales(m), std::logic_error) << int(m);
                // An empty place keeps the positions in step, so espias[size_t(m)] is still the
                // spy of moment m when earlier moments are missing.
                espias.push_back(nullptr);
                continue;
            }
            espias.push_back(std::make_unique<QSignalSpy>(&w->Senyales(m), senyales[int(m)]));
        }
        // The focus starts elsewhere, so each control gets one entry and one exit. The input is
        // chosen to raise one change or click: one character, one space, or one step up from item
        // 1 to item 0.
        final->setFocus(Qt::TabFocusReason);
        control->setFocus(Qt::TabFocusReason);
        c.usuario(control);
        final->setFocus(Qt::TabFocusReason);
        for (TEventoCampo m : c.momentos) {
            EXPECT_EQ(espias[size_t(m)]->count(), 1) << int(m);
        }
    }

    // A group is no field: its factory makes it without a wrapper.
    EXPECT_TRUE(qobject_cast<TGrupoEx*>(hechos.back().Componente));
    EXPECT_EQ(hechos.back().Campo, nullptr);
    // A kind no factory makes is an error when the row is built, never a control without a face.
    EXPECT_THROW(CrearControl(kDesconocida, &v.w), std::logic_error);
    EXPECT_THROW(CrearControl(kTexto, &v.w), std::logic_error);
    // The class asked for and the kind in the row must agree; the first row describes an edit, so
    // asking for a memo throws.
    EXPECT_THROW(CrearControlDe<TMemoEx>(kFilasTipos[0], &v.w), std::logic_error);
    // A control made by hand is wrapped after its class and knows no row.
    auto* aMano = v.add(new TPBEditEx(&v.w));
    // Registering gives a hand-made control a wrapper, but one without a row, and EnvoltorioDe
    // still finds none. It answers for the controls the factories made in the loop above.
    registro.Registrar(aMano);
    ASSERT_TRUE(registro.Entrada(aMano).Envoltorio);
    EXPECT_EQ(registro.Entrada(aMano).Envoltorio->Fila(), nullptr);
    EXPECT_EQ(EnvoltorioDe(aMano), nullptr);
}

namespace {

// Rows whose unlock their own declaration decides although they depend on another edit, as the
// legal-form fields that a type of entity opens.
struct PaginaDependientes : PaginaDeFilas {
    // clang-format off
    static constexpr TFilaControl kFilas[] = {
        {.Nombre = "tipus", .Caption = "Tipus"},
        {.Nombre = "natu", .Caption = "Naturalesa", .ObligadoSi = "tipus", .Desbloqueo = TDesbloqueo::SinTextoNoAplica},
        {.Nombre = "empresa", .Caption = "Empresa", .ObligadoSi = "tipus", .CompoFoco = "bt_empresa", .Desbloqueo = TDesbloqueo::SegunTextoBlanco},
        {.Nombre = "bt_empresa", .Tipo = TTipoControl::Boton, .Caption = "V", .Banderas = bfMismaLinea, .Desbloqueo = TDesbloqueo::SegunTexto},
        {.Nombre = "segueix", .Caption = "Segueix el tipus", .ObligadoSi = "tipus"},
    };
    // clang-format on
    void SetUp() override { Construir(kFilas); }
    // The unlock is where the rules read the texts, so each case runs a full lock and unlock after
    // setting them. The lock first brings every field back to the same starting state.
    void BloquearYDesbloquear() {
        QStringList fallidos;
        bloqueo::Bloquear(registro);
        bloqueo::Desbloquear(registro, c, fallidos);
        EXPECT_TRUE(fallidos.isEmpty());
    }
};

}  // namespace

TEST_F(PaginaDependientes, ADeclaredUnlockGoesBeforeTheEditItDependsOn) {
    struct Esperado {
        const char* nombre;
        bool habilitado;
        QColor color;
    };
    // Their own texts decide, whatever the type says; an edit declaring nothing follows the type.
    struct Caso {
        const char* tipus;
        const char* natu;
        const char* empresa;
        std::vector<Esperado> esperado;
        bool boton;
    };
    // In the first case the type is filled and the other two texts are empty: natu and empresa do
    // not apply, and segueix opens. The second case turns this round. empresa then stays disabled
    // but white, which is where SegunTextoBlanco differs from SegunTexto and its editable colour.
    const Caso casos[] = {
        {"Agrupació", "", "", {{"natu", false, kNoAplica}, {"empresa", false, kNoAplica}, {"segueix", true, kEditable}}, false},
        {"", "Consorci", "UTE", {{"natu", true, kEditable}, {"empresa", false, kBlanco}, {"segueix", false, kNoAplica}}, true},
    };
    for (const Caso& x : casos) {
        SCOPED_TRACE(x.tipus);
        // All three texts are set in each case, since the same page serves both and old texts
        // would decide the next unlock.
        E("tipus")->setText(QString::fromUtf8(x.tipus));
        E("natu")->setText(QString::fromUtf8(x.natu));
        E("empresa")->setText(QString::fromUtf8(x.empresa));
        BloquearYDesbloquear();
        for (const Esperado& e : x.esperado) {
            EXPECT_EQ(W(e.nombre)->isEnabled(), e.habilitado) << e.nombre;
            EXPECT_EQ(ColorDe(W(e.nombre)), e.color) << e.nombre;
        }
        // The button follows the text of empresa, the field that names it in CompoFoco, and not
        // the type.
        EXPECT_EQ(W("bt_empresa")->isEnabled(), x.boton);
    }
}

TEST(Envoltorios, AnAnswerGivesItsRulesAgainAsItsValueDid) {
    Ventana v;
    auto* casilla = v.add(new TCheckBoxEx(QStringLiteral("Sí"), &v.w));
    auto* lista = v.add(new TComboBoxExt(&v.w));
    lista->addItems({QStringLiteral("micro"), QStringLiteral("petita")});
    // Both answers are given before the wrappers and spies exist, so the counts below come from
    // RepetirRegla alone.
    lista->setCurrentIndex(1);
    casilla->setChecked(true);
    const std::unique_ptr<TCampo> wc = CrearEnvoltorio(casilla);
    const std::unique_ptr<TCampo> wl = CrearEnvoltorio(lista);
    QSignalSpy pulsa(&wc->Senyales(TEventoCampo::Pulsacion), &TSenyalesCampo::Pulsacion);
    QSignalSpy estado(casilla, &QCheckBox::toggled);  // the rules bound to the state itself
    QSignalSpy elige(&wl->Senyales(TEventoCampo::Cambio), &TSenyalesCampo::Cambio);
    // Runs the rules of an answer already given. A check box raises its click and its toggled
    // signal, and a list its change, although setting the index from code raises no Cambio.
    wc->RepetirRegla();
    wl->RepetirRegla();
    EXPECT_EQ(pulsa.count(), 1);
    // An assertion, because the next line reads the first recorded signal and there must be one.
    ASSERT_EQ(estado.count(), 1);
    // The repeated signal carries the present state, so a rule that takes its argument acts as it
    // did when the box was ticked.
    EXPECT_TRUE(estado.first().first().toBool());
    EXPECT_EQ(elige.count(), 1);
    // Values stay as they were.
    EXPECT_TRUE(casilla->isChecked());
    EXPECT_EQ(lista->currentIndex(), 1);
}
