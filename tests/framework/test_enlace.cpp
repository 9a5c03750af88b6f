// The field wrappers, the registry and the binding shared by the application form and the frame.
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UCampos.h"
#include "framework/UComponentes.h"
#include "framework/UEnlace.h"
#include "framework/UFSolicitud.h"
#include "platform/TStringAlignGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

// Names come back in document order with repeats kept, so comparing the whole list checks order
// and duplicates as well as presence.
QStringList nombres(const TXMLCamposType& c) {
    QStringList r;
    for (const QDomElement& e : c.Items()) r << TXMLCampoType(e).Get_Nombre();
    return r;
}

// A repeated id appears once per table here; the test with two tables of one name relies on that.
QStringList ids(const TXMLTablasType& t) {
    QStringList r;
    for (const QDomElement& e : t.Items()) r << TXMLTablaType(e).Get_Id();
    return r;
}

// One owner of fields: the controls, its registry and the campos/tablas pair it binds.
struct Propietario {
    // The tests hold each owner as a unique_ptr to this base, so deletion goes through it and
    // needs the virtual destructor to reach the form or the frame.
    virtual ~Propietario() = default;
    virtual const TComponentes& Componentes() = 0;
    // Campos and Tablas give a handle by value that is looked up again at each call. The tests
    // write through one handle and read through the next, so an implementation must lead both to
    // the same live document.
    virtual TXMLCamposType Campos() = 0;
    virtual TXMLTablasType Tablas() = 0;
    virtual QWidget* Padre() = 0;
    virtual void Registrar(QObject* o, unsigned opciones) = 0;
    // The not-stored member this owner declares (the frame's file number, the form's shown-only grid).
    virtual QString NoGuardado() const = 0;

    // Builds a control under the owner's parent widget, names it and registers it. The parent
    // deletes the control; the returned pointer owns nothing.
    template <class T>
    T* crear(const QString& nombre, unsigned opciones = ocNinguna) {
        auto* c = new T(Padre());
        c->setObjectName(nombre);
        // The name has to be set by now: the registry checks it against the names already taken
        // and indexes the control under it.
        Registrar(c, opciones);
        return c;
    }
    // Calls Padre and Registrar, which are pure virtual here, so it runs from the derived
    // constructors and not from a constructor of this base. The order of the calls below is the
    // registration order, and so the order in which a save writes: nom, memo, casella, tipus.
    void construir() {
        nom = crear<TPBEditEx>(QStringLiteral("nom"));
        memo = crear<TMemoEx>(QStringLiteral("memo"));
        casella = crear<TCheckBoxEx>(QStringLiteral("casella"));
        tipus = crear<TComboBoxExt>(QStringLiteral("tipus"));
        tipus->addItems({QStringLiteral("a"), QStringLiteral("b")});
        // QComboBox selects its first item when items are added to an empty list; this puts the
        // control back to having no choice.
        tipus->SetItemIndex(-1);
        boto = crear<QPushButton>(QStringLiteral("boto"));  // registered, but no field
        taula = crear<TStringAlignGrid>(QStringLiteral("taula"));
        // Two visible columns, yet a row carries three values: column 2, the one past them, is the
        // hidden cell, where the tests put values such as "9".
        taula->SetColCount(2);
        // Row 0 holds the titles and is not stored. Data starts at row 1, so grid row 1 is stored
        // row 0.
        taula->SetCells(0, 0, QStringLiteral("Títol"));
    }
    // These pointers hold nothing usable until construir has run; afterwards the widgets live as
    // long as the parent widget does.
    TPBEditEx* nom;
    TMemoEx* memo;
    TCheckBoxEx* casella;
    TComboBoxExt* tipus;
    QPushButton* boto;
    TStringAlignGrid* taula;
};

// The application form: its registry through the form, the whole application's "datos".
struct Formulario : Propietario {
    // Base and members are complete before the constructor body runs, so construir can already
    // create controls under the form and register them in it.
    TFSolicitud form;
    QDomDocument doc = DocumentoVacio();
    Formulario() {
        construir();
        // Cell (0, 1) gets a text so that a save ignoring ocNoGuardar would write a table with
        // content, and the comparison of ids would show it.
        crear<TStringAlignGrid>(NoGuardado(), ocNoGuardar)->SetCells(0, 1, QStringLiteral("x"));
    }
    const TComponentes& Componentes() override { return form.Componentes(); }
    // Walks down from the document at each call instead of keeping a handle, so it sees whatever
    // the last save or test step left there.
    TXMLCamposType Campos() override { return GetSolicitud(doc).Get_Datos().Get_Campos(); }
    TXMLTablasType Tablas() override { return GetSolicitud(doc).Get_Datos().Get_Tablas(); }
    QWidget* Padre() override { return &form; }
    void Registrar(QObject* o, unsigned op) override { form.RegistrarComponente(o, op); }
    QString NoGuardado() const override { return QStringLiteral("empresaspp"); }
};

// A frame-like owner: its own registry, bound to a participant's annex.
struct FrameAnexo : Propietario {
    // Members are destroyed in reverse order, so the registry goes first and the widget, with the
    // controls it owns, goes last.
    QWidget frame;
    TComponentes comps;
    QDomDocument doc = DocumentoVacio();
    // Kept as a handle to the annex added in the constructor. Campos and Tablas go through it, so
    // all saves and loads of this owner land inside that annex and not in the application's own
    // fields.
    TXMLAnexoType anexo;
    FrameAnexo() {
        anexo = GetSolicitud(doc).Get_Datos().Get_Anexos().Add();
        anexo.Set_Id(QStringLiteral("1"));
        construir();
        crear<TPBEditEx>(NoGuardado(), ocNoGuardar)->setText(QStringLiteral("7"));
    }
    const TComponentes& Componentes() override { return comps; }
    TXMLCamposType Campos() override { return anexo.Get_Datos_anexo().Get_Campos(); }
    TXMLTablasType Tablas() override { return anexo.Get_Datos_anexo().Get_Tablas(); }
    QWidget* Padre() override { return &frame; }
    void Registrar(QObject* o, unsigned op) override { comps.Registrar(o, op); }
    QString NoGuardado() const override { return QStringLiteral("fitxempnum"); }
};

// The parameter carries a factory instead of a ready owner. Widgets are then created inside the
// test body, and each test starts from a fresh document and fresh controls.
struct ClasePropietario {
    const char* nombre;
    std::function<std::unique_ptr<Propietario>()> crear;
};

// GoogleTest finds this overload through the argument's type and prints the short name; without it
// a failure would show the raw bytes of the parameter.
void PrintTo(const ClasePropietario& c, std::ostream* os) { *os << c.nombre; }

// The fixture holds no state of its own; what a test works on comes from GetParam().crear().
class Enlace : public ::testing::TestWithParam<ClasePropietario> {};

TEST_P(Enlace, SaveAndLoadGoThroughEveryWrapper) {
    std::unique_ptr<Propietario> p = GetParam().crear();
    // Ampersand and angle brackets must be escaped in XML and the accent must survive encoding, so
    // this one text checks both on the way out and back.
    p->nom->setText(QStringLiteral("Àlfa & <Beta>"));
    p->memo->setPlainText(QStringLiteral("u\ndos"));
    p->casella->setChecked(true);
    p->tipus->SetItemIndex(1);
    p->taula->SetRowCount(3);
    p->taula->SetRows(1, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("9")});
    p->taula->SetRows(2, {QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("10")});
    // Fields and tables are saved by separate calls into separate collections. The grid is
    // therefore missing from the names checked below and appears among the ids instead.
    enlace::GuardarCampos(p->Componentes(), p->Campos());
    enlace::GuardarTablas(p->Componentes(), p->Tablas());

    // What the owner declared not stored is not there; the button is no field.
    EXPECT_EQ(nombres(p->Campos()), (QStringList{"nom", "memo", "casella", "tipus"}));
    EXPECT_EQ(ids(p->Tablas()), QStringList{"taula"});
    QStringList valores;
    for (const QDomElement& e : p->Campos().Items()) valores << TXMLCampoType(e).Get_Valor();
    // Each kind has its own stored form: the edit its plain text, the memo with CR LF line ends, a
    // ticked box "S", and a choice its index counted from 0, so the second item is "1".
    EXPECT_EQ(valores, (QStringList{"Àlfa & <Beta>", "u\r\ndos", "S", "1"}));
    const TXMLFilasType filas = p->Tablas().Get_Tabla(0).Get_Filas();
    // A grid with RowCount 3 stores three rows: grid rows 1 and 2, then row 3, which lies past the
    // last one and is blank here. The load below turns these three stored rows into RowCount 3
    // again.
    ASSERT_EQ(filas.Count(), 3);
    EXPECT_EQ(filas.Get_Fila(1).Columnas(), (QStringList{"c", "d", "10"}));
    EXPECT_EQ(filas.Get_Fila(2).Columnas(), (QStringList{"", "", ""}));

    // Back into emptied controls; names are matched without regard to case.
    p->Campos().Get_Campo(0).Set_Nombre(QStringLiteral("NOM"));
    // Each control is put into a state that differs from what was saved, so a load that skipped
    // one of them would leave a visible difference.
    p->nom->clear();
    p->memo->clear();
    p->casella->setChecked(false);
    p->tipus->SetItemIndex(-1);
    // One row fewer than was saved: the load has to enlarge the grid as well as fill it.
    p->taula->SetRowCount(2);
    p->taula->SetRows(1, {QString(), QString(), QString()});
    enlace::CargarCampos(p->Componentes(), p->Campos());
    enlace::CargarTablas(p->Componentes(), p->Tablas());
    EXPECT_EQ(p->nom->text(), QStringLiteral("Àlfa & <Beta>"));
    EXPECT_EQ(p->memo->Text(), QStringLiteral("u\r\ndos"));
    EXPECT_TRUE(p->casella->isChecked());
    EXPECT_EQ(p->tipus->ItemIndex(), 1);
    EXPECT_EQ(p->taula->RowCount(), 3);
    EXPECT_EQ(p->taula->Rows(2), (QStringList{"c", "d", "10"}));
    // The titles come from construir and are in no stored row, so a load has to leave row 0 alone.
    EXPECT_EQ(p->taula->Cells(0, 0), QStringLiteral("Títol"));
}

// The save looks for an existing table with the grid's id and, when there are several, rewrites
// the last. It neither adds a third nor touches the first or a table whose id belongs to no grid.
TEST_P(Enlace, TwoTablesOfOneNameTheLastIsRewrittenTheFirstKept) {
    std::unique_ptr<Propietario> p = GetParam().crear();
    for (const char* v : {"primera", "segona"}) {
        TXMLTablaType t = p->Tablas().Add();
        t.Set_Id(QStringLiteral("taula"));
        // One row with a single value, so either old content can be told from what the save
        // writes.
        t.Get_Filas().Add().Add(QString::fromLatin1(v));
    }
    TXMLTablaType altra = p->Tablas().Add();
    altra.Set_Id(QStringLiteral("cap_graella"));
    p->taula->SetCells(0, 1, QStringLiteral("nova"));
    enlace::GuardarTablas(p->Componentes(), p->Tablas());
    ASSERT_EQ(ids(p->Tablas()), (QStringList{"taula", "taula", "cap_graella"}));
    EXPECT_EQ(p->Tablas().Get_Tabla(0).Get_Filas().Get_Fila(0).Columnas(), QStringList{"primera"});
    // The untouched grid has RowCount 2, so two rows replace the single old one: grid row 1 with
    // "nova" and the blank row after it.
    EXPECT_EQ(p->Tablas().Get_Tabla(1).Get_Filas().Count(), 2);
    EXPECT_EQ(p->Tablas().Get_Tabla(1).Get_Filas().Get_Fila(0).Columnas(), (QStringList{"nova", "", ""}));
}

// The grid does not shrink below two rows, the titles and one data row. With RowCount equal to the
// number of stored rows, counts of 0 and 1 would otherwise remove the data row or the titles too.
TEST_P(Enlace, AStoredTableOfNoneOrOneRowKeepsTheTitleRow) {
    for (int n : {0, 1}) {
        std::unique_ptr<Propietario> p = GetParam().crear();
        // Starts with more rows than the result may have and with old text in row 1, so both the
        // shrinking and the clearing can be seen.
        p->taula->SetRowCount(4);
        p->taula->SetRows(1, {QStringLiteral("vell"), QStringLiteral("v")});
        TXMLTablaType t = p->Tablas().Add();
        t.Set_Id(QStringLiteral("taula"));
        if (n == 1) t.Get_Filas().Add().Add(QStringLiteral("únic"));
        enlace::CargarTablas(p->Componentes(), p->Tablas());
        EXPECT_EQ(p->taula->RowCount(), 2) << n;
        EXPECT_EQ(p->taula->Cells(0, 0), QStringLiteral("Títol")) << n;
        EXPECT_EQ(p->taula->Cells(0, 1), n == 1 ? QStringLiteral("únic") : QString()) << n;
        // A stored row sets just the cells it has values for. With one stored value, column 0
        // becomes "únic" and column 1 keeps "v"; with no stored row at all, row 1 is blanked.
        EXPECT_EQ(p->taula->Cells(1, 1), n == 1 ? QStringLiteral("v") : QString()) << n;
    }
}

TEST_P(Enlace, AChoiceValueThatIsNoIntegerIsAConversionError) {
    std::unique_ptr<Propietario> p = GetParam().crear();
    // Starts from a real choice, so the -1 found after the exception proves that the choice was
    // cleared before the error was reported.
    p->tipus->SetItemIndex(0);
    TXMLCampoType c = p->Campos().Add();
    c.Set_Nombre(QStringLiteral("tipus"));
    c.Set_Valor(QStringLiteral("u"));
    EXPECT_THROW(enlace::CargarCampos(p->Componentes(), p->Campos()), std::runtime_error);
    EXPECT_EQ(p->tipus->ItemIndex(), -1);
    // Where the caller takes the value for no choice, the fields after it still load.
    TXMLCampoType despres = p->Campos().Add();
    despres.Set_Nombre(QStringLiteral("nom"));
    despres.Set_Valor(QStringLiteral("després"));
    p->tipus->SetItemIndex(0);
    // The last argument set to false turns the conversion error into "no choice". Nothing is
    // thrown, tipus ends at -1 and the load continues to nom.
    enlace::CargarCampos(p->Componentes(), p->Campos(), false);
    EXPECT_EQ(p->tipus->ItemIndex(), -1);
    EXPECT_EQ(p->nom->text(), QStringLiteral("després"));
}

// Whatever a collection held before, a save leaves the text a save into an empty one gives.
TEST_P(Enlace, ASaveGivesTheSameTextWhateverTheCollectionHeld) {
    std::unique_ptr<Propietario> p = GetParam().crear();
    p->nom->setText(QStringLiteral("Àlfa"));
    p->memo->setPlainText(QStringLiteral("u\ndos"));
    // The reference text is made once, by saving the same controls into an empty document. The
    // controls do not change afterwards, so each case below can be compared with it.
    const auto esperado = [&] {
        QDomDocument d = DocumentoVacio();
        const TXMLCamposType c = GetSolicitud(d).Get_Datos().Get_Campos();
        enlace::GuardarCampos(p->Componentes(), c);
        return TextoXML(c.Elemento());
    }();
    struct Caso {
        const char* que;
        const char* xml;  // the "campos" element before the save
    };
    // The cases hold fewer, as many and more fields than the four to be saved, and also shapes
    // where overwriting a value is not enough: children in another order, an extra child, a CDATA
    // section. With six old fields, for example, two must disappear and the other four must take
    // new names and values.
    const Caso casos[] = {
        {"empty", "<campos/>"},
        {"as saved, other values",
         "<campos><campo><nombre>nom</nombre><valor>x</valor></campo><campo><nombre>memo</nombre><valor/></campo>"
         "<campo><nombre>casella</nombre><valor>S</valor></campo><campo><nombre>tipus</nombre><valor>1</valor></campo></"
         "campos>"},
        {"fewer", "<campos><campo><nombre>nom</nombre><valor>Àlfa</valor></campo></campos>"},
        {"more",
         "<campos><campo><nombre>a</nombre><valor/></campo><campo><nombre>b</nombre><valor/></campo>"
         "<campo><nombre>c</nombre><valor/></campo><campo><nombre>d</nombre><valor/></campo>"
         "<campo><nombre>e</nombre><valor>5</valor></campo><campo><nombre>f</nombre><valor/></campo></campos>"},
        {"other order of children", "<campos><campo><valor>1</valor><nombre>nom</nombre></campo></campos>"},
        {"an extra child", "<campos><campo><nombre>nom</nombre><valor>1</valor><x/></campo></campos>"},
        {"something else among the fields", "<campos><campo><nombre>nom</nombre><valor/></campo><altre>z</altre></campos>"},
        {"a value that is no plain text", "<campos><campo><nombre>nom</nombre><valor><![CDATA[a]]></valor></campo></campos>"},
    };
    for (const Caso& c : casos) {
        // The fragment is wrapped in solicitud and datos because GetSolicitud and Get_Datos reach
        // the collection along that path.
        QDomDocument d = CargarDocumento(QByteArray("<solicitud><datos>") + c.xml + "</datos></solicitud>");
        const TXMLCamposType campos = GetSolicitud(d).Get_Datos().Get_Campos();
        enlace::GuardarCampos(p->Componentes(), campos);
        const QString texto = TextoXML(campos.Elemento());
        // What is no field stays, before the fields.
        QString previsto = esperado;
        // In this case the foreign element stands after the old field, yet it is expected first,
        // as the saved fields are placed behind it. The insertion point is 8, the length of the
        // opening tag.
        if (QByteArray(c.xml).contains("<altre>"))
            previsto.insert(int(qstrlen("<campos>")), QStringLiteral("<altre>z</altre>"));
        EXPECT_EQ(texto, previsto) << c.que;
    }
}

TEST_P(Enlace, SavingFieldsAfterWhatTheCollectionHolds) {
    std::unique_ptr<Propietario> p = GetParam().crear();
    p->Campos().Add().Set_Nombre(QStringLiteral("abans"));
    // With false the save keeps what is there and appends its fields. The second save, with the
    // default, replaces the whole collection, including the "abans" entry that matches no control.
    enlace::GuardarCampos(p->Componentes(), p->Campos(), false);
    EXPECT_EQ(nombres(p->Campos()), (QStringList{"abans", "nom", "memo", "casella", "tipus"}));
    enlace::GuardarCampos(p->Componentes(), p->Campos());
    EXPECT_EQ(nombres(p->Campos()), (QStringList{"nom", "memo", "casella", "tipus"}));
}

// A save given what the last one left rewrites only what changed since, and after every kind of
// change (of a field, a cell, a row or column more or less, a cell past the last row, a
// change made with the grid's signals blocked, a field renamed or registered, none at all) leaves the text a save of everything
// into an empty document gives; so it does when the collections were changed by someone else.
TEST_P(Enlace, ASaveAfterTheLastOneGivesTheTextOfAFullSave) {
    std::unique_ptr<Propietario> p = GetParam().crear();
    p->taula->SetRowCount(3);
    p->taula->SetRows(1, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("9")});
    // One record serves both the field and the table save and lives through all the steps. It
    // describes what the previous save left, so it has to be passed on to the next one and not
    // created anew.
    enlace::TUltimoGuardado ultimo;
    const auto guardar = [&] {
        enlace::GuardarCampos(p->Componentes(), p->Campos(), ultimo);
        enlace::GuardarTablas(p->Componentes(), p->Tablas(), ultimo);
    };
    // Uses the overloads without a record and a new document each time, so the reference cannot
    // profit from anything an earlier save remembered.
    const auto completo = [&] {
        QDomDocument d = DocumentoVacio();
        const TXMLDatosType datos = GetSolicitud(d).Get_Datos();
        enlace::GuardarCampos(p->Componentes(), datos.Get_Campos());
        enlace::GuardarTablas(p->Componentes(), datos.Get_Tablas());
        return TextoXML(datos.Get_Campos().Elemento()) + TextoXML(datos.Get_Tablas().Elemento());
    };
    const auto guardado = [&] { return TextoXML(p->Campos().Elemento()) + TextoXML(p->Tablas().Elemento()); };
    // The record is still empty here, so this first save has to write everything; the steps then
    // build on it.
    guardar();
    ASSERT_EQ(guardado().toStdString(), completo().toStdString());
    struct Paso {
        const char* que;
        std::function<void()> hacer;
    };
    // The steps add up on one owner, so their order matters. The rows go from 3 to 5; then a cell
    // is set in row 5, one past the last row, 4, where it is stored as the extra trailing row;
    // then RowCount 6 turns that row into a regular one. The first step changes nothing and has to
    // leave the text alone.
    const Paso pasos[] = {
        {"nothing", [] {}},
        {"an edit", [&] { p->nom->setText(QStringLiteral("Àlfa")); }},
        {"a memo", [&] { p->memo->setPlainText(QStringLiteral("u\ndos")); }},
        {"a tick", [&] { p->casella->setChecked(true); }},
        {"a choice", [&] { p->tipus->SetItemIndex(1); }},
        {"an edit emptied", [&] { p->nom->clear(); }},
        {"a field renamed", [&] { p->memo->setObjectName(QStringLiteral("memoria")); }},
        {"a field and a grid registered",
         [&] {
             // Both are registered after the first save, so they must appear behind the older
             // fields and tables, although the record knows nothing about them yet.
             p->crear<TPBEditEx>(QStringLiteral("afegit"))->setText(QStringLiteral("nou"));
             p->crear<TStringAlignGrid>(QStringLiteral("afegida"))->SetCells(0, 1, QStringLiteral("q"));
         }},
        {"a cell", [&] { p->taula->SetCells(1, 1, QStringLiteral("B")); }},
        {"the hidden cell", [&] { p->taula->SetCells(2, 2, QStringLiteral("11")); }},
        {"rows more", [&] { p->taula->SetRowCount(5); }},
        {"a cell past the last row", [&] { p->taula->SetCells(0, 5, QStringLiteral("després")); }},
        {"the row it waited for", [&] { p->taula->SetRowCount(6); }},

        {"a column more", [&] { p->taula->SetColCount(3); }},
        {"a cell with the grid's signals blocked",
         [&] {
             // While this blocker lives the grid emits nothing, so a save relying on signals alone
             // would miss the new cell. It ends with the lambda, before the save runs.
             const QSignalBlocker quieta(p->taula);
             // Goes through QTableWidget's own setItem instead of SetCells; the table takes
             // ownership of the new item.
             p->taula->setItem(0, 0, new QTableWidgetItem(QStringLiteral("z")));
         }},
        {"a row taken out", [&] { p->taula->removeRow(1); }},
        {"rows fewer", [&] { p->taula->SetRowCount(2); }},
        {"the fields' collection emptied by someone else", [&] { p->Campos().Clear(); }},
        {"a table added by someone else", [&] { p->Tablas().Add().Set_Id(QStringLiteral("altra")); }},
        {"a value rewritten and a field added by someone else",
         [&] {
             // The controls are unchanged in this step and only the document differs. The save has
             // to notice that the collection is no longer what it left, restore the value and drop
             // the added field.
             p->Campos().Get_Campo(0).Set_Valor(QStringLiteral("x"));
             p->Campos().Add().Set_Nombre(QStringLiteral("nou"));
         }},
    };
    for (const Paso& paso : pasos) {
        paso.hacer();
        guardar();
        // Computed after the step, from the controls as they now are, because each step may change
        // the expected text.
        QString esperado = completo();
        // A table no grid writes stays where it is.
        if (ids(p->Tablas()).contains(QStringLiteral("altra")))
            esperado.replace(QStringLiteral("</tablas>"), QStringLiteral("<tabla><id>altra</id></tabla></tablas>"));
        EXPECT_EQ(guardado().toStdString(), esperado.toStdString()) << paso.que;
    }
}

// Runs every Enlace test twice, against the application's own collections and against an annex.
// The last lambda puts "Form" or "Frame" into the test names, where GoogleTest accepts letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    FormAndFrame, Enlace,
    ::testing::Values(ClasePropietario{"Form", [] { return std::unique_ptr<Propietario>(new Formulario); }},
                      ClasePropietario{"Frame", [] { return std::unique_ptr<Propietario>(new FrameAnexo); }}),
    [](const ::testing::TestParamInfo<ClasePropietario>& i) { return std::string(i.param.nombre); });

}  // namespace

// Each kind alone: the stored text, a stored text back, and when it counts as empty.
TEST(CamposClases, StoredTextAndEmptiness) {
    QWidget w;
    struct Caso {
        QWidget* control;
        const char* lleno;  // a stored value that fills it
        const char* vacio;  // the stored value of the empty field
    };
    auto* combo = new QComboBox(&w);
    combo->addItems({QStringLiteral("x"), QStringLiteral("y")});
    // The order counts: after the loop the memo is taken as casos[2] and the plain check box as
    // casos[3]. Plain Qt classes stand beside the derived ones, since CrearCampo has to wrap both.
    const Caso casos[] = {
        {new QLineEdit(&w), "text", ""}, {new TPBEditEx(&w), "text", ""}, {new TMemoEx(&w), "a\r\nb", ""},
        {new QCheckBox(&w), "S", "N"},   {new TCheckBoxEx(&w), "S", "N"}, {combo, "1", "-1"},
    };
    for (const Caso& c : casos) {
        const std::unique_ptr<TCampo> campo = CrearCampo(c.control);
        const char* clase = c.control->metaObject()->className();
        ASSERT_TRUE(campo) << clase;
        EXPECT_EQ(campo->Rejilla(), nullptr) << clase;
        // SetValor tells whether the control could take the value; the empty value of a kind is
        // accepted as well.
        EXPECT_TRUE(campo->SetValor(QString::fromUtf8(c.lleno))) << clase;
        EXPECT_EQ(campo->Valor(), QString::fromUtf8(c.lleno)) << clase;
        EXPECT_FALSE(campo->Vacio()) << clase;
        EXPECT_TRUE(campo->SetValor(QString::fromUtf8(c.vacio))) << clase;
        EXPECT_EQ(campo->Valor(), QString::fromUtf8(c.vacio)) << clase;
        // Empty depends on the kind: no text for edits and memos, unchecked for a check box, and
        // no choice for a list. Index 0 is therefore a filled list.
        EXPECT_TRUE(campo->Vacio()) << clase;
    }
    // A memo stores CR LF whatever it was given; a check box anything but "S" as unchecked; a
    // choice a value that is no integer as none.
    const std::unique_ptr<TCampo> memo = CrearCampo(casos[2].control);
    // Has a lone LF and a lone CR; each becomes one CR LF.
    memo->SetValor(QStringLiteral("a\nb\rc"));
    EXPECT_EQ(memo->Valor(), QStringLiteral("a\r\nb\r\nc"));
    const std::unique_ptr<TCampo> caixa = CrearCampo(casos[3].control);
    caixa->SetValor(QStringLiteral("s"));
    EXPECT_EQ(caixa->Valor(), QStringLiteral("N"));
    const std::unique_ptr<TCampo> lista = CrearCampo(combo);
    // Chooses an item first, so the -1 after the refused "1,5" shows that a bad value clears the
    // choice instead of leaving the old one.
    lista->SetValor(QStringLiteral("1"));
    EXPECT_FALSE(lista->SetValor(QStringLiteral("1,5")));
    EXPECT_EQ(lista->Valor(), QStringLiteral("-1"));
    // Blanks around the number are accepted: " 0 " chooses the first item.
    EXPECT_TRUE(lista->SetValor(QStringLiteral(" 0 ")));
    EXPECT_EQ(combo->currentIndex(), 0);

    // The grid is a table, empty as the empty table is; what is no field gets no wrapper.
    TStringAlignGrid g(&w);
    g.SetColCount(2);
    const std::unique_ptr<TCampo> rejilla = CrearCampo(&g);
    ASSERT_TRUE(rejilla && rejilla->Rejilla());
    EXPECT_TRUE(rejilla->Vacio());
    g.SetCells(2, 1, QStringLiteral("id"));  // the hidden cell does not count
    EXPECT_TRUE(rejilla->Vacio());
    g.SetCells(1, 1, QStringLiteral("x"));
    EXPECT_FALSE(rejilla->Vacio());
    // Fila counts data rows, so 0 is grid row 1. It returns the two visible cells followed by the
    // hidden one.
    EXPECT_EQ(rejilla->Rejilla()->Fila(0), (QStringList{"", "x", "id"}));
    EXPECT_EQ(CrearCampo(new QLabel(&w)), nullptr);
    EXPECT_EQ(CrearCampo(new TGrupoEx(&w)), nullptr);
}

TEST(Componentes, NameIndexBesideTheOrder) {
    QWidget w;
    TComponentes r;
    auto nuevo = [&](const char* n) {
        auto* e = new QLineEdit(&w);
        e->setObjectName(QString::fromLatin1(n));
        return e;
    };
    QLineEdit* a = nuevo("Alfa");
    QLineEdit* b = nuevo("beta");
    r.Registrar(a);
    r.Registrar(b, ocNoGuardar);
    // Registering the same object again is ignored without an error, while another object with a
    // taken name throws, as shown further down.
    r.Registrar(a);  // once only
    EXPECT_EQ(r.Lista(), (QList<QObject*>{a, b}));
    EXPECT_EQ(r.Buscar(QStringLiteral("ALFA")), a);
    EXPECT_EQ(r.Entrada(b).Opciones, unsigned(ocNoGuardar));
    // A second component of a name is refused, whatever its case.
    QLineEdit* otro = nuevo("BETA");
    EXPECT_THROW(r.Registrar(otro), std::invalid_argument);
    // The refusal leaves the registry as it was, with no half-made entry behind.
    EXPECT_EQ(r.Count(), 2);
    // Renamed, removed and deleted components are followed.
    b->setObjectName(QStringLiteral("gamma"));
    EXPECT_EQ(r.Buscar(QStringLiteral("beta")), nullptr);
    EXPECT_EQ(r.Buscar(QStringLiteral("Gamma")), b);
    // Accepted now, although the same object was refused before, because the rename has freed its
    // name.
    r.Registrar(otro);
    EXPECT_EQ(r.Buscar(QStringLiteral("beta")), otro);
    r.Quitar(a);
    EXPECT_EQ(r.Buscar(QStringLiteral("alfa")), nullptr);
    // Deletes without calling Quitar first: the registry must drop the entry by itself, or the
    // look-up would return a dangling pointer.
    delete b;
    EXPECT_EQ(r.Buscar(QStringLiteral("gamma")), nullptr);
    EXPECT_EQ(r.Lista(), QList<QObject*>{otro});
    // Takes a name whose last holder was deleted, which would fail if the index still kept the old
    // entry.
    QLineEdit* denou = nuevo("gamma");
    r.Registrar(denou);
    EXPECT_EQ(r.Buscar(QStringLiteral("gamma")), denou);
}

// A frame-like owner: a widget with a registry of its own.
struct FrameDePrueba : QWidget, IFrameComponentes {
    TComponentes comps;
    const TComponentes& ComponentesFrame() const override { return comps; }
};

// A finding names a control of the form or of one of its frames: the first in registration order
// answers, a frame through its own look-up, any other component only under its exact name.
TEST(Componentes, ControlsOfTheFormAndItsFramesInRegistrationOrder) {
    QWidget w;
    TComponentes r;
    auto control = [&](QWidget* padre, const char* n) {
        auto* e = new QLineEdit(padre);
        e->setObjectName(QString::fromLatin1(n));
        return e;
    };
    auto* antes = new FrameDePrueba;
    antes->setParent(&w);
    antes->setObjectName(QStringLiteral("antes"));
    // The name "comu" exists in this frame and on the form, and "propi" on the form and in the
    // later frame. Each pair shows that the earlier registration answers.
    QLineEdit* aAntes = control(antes, "comu");
    antes->comps.Registrar(aAntes);
    antes->comps.Registrar(control(antes, "Nomes_frame"));
    QLineEdit* propio = control(&w, "propi");
    QLineEdit* comuPropio = control(&w, "comu");
    QLineEdit* majuscules = control(&w, "Gran");
    r.Registrar(antes);
    r.Registrar(propio);
    r.Registrar(comuPropio);
    r.Registrar(majuscules);
    // This frame gets no name, and its controls are still found: the search goes through the
    // frame's own registry and does not need the name of the frame.
    auto* despues = new FrameDePrueba;
    despues->setParent(&w);
    QLineEdit* propiEnFrame = control(despues, "propi");
    QLineEdit* soloDespues = control(despues, "ultim");
    despues->comps.Registrar(propiEnFrame);
    despues->comps.Registrar(soloDespues);
    r.Registrar(despues);

    EXPECT_EQ(r.BuscarControl(QStringLiteral("comu")), aAntes);   // the earlier frame
    EXPECT_EQ(r.BuscarControl(QStringLiteral("propi")), propio);  // before the later frame
    // Inside a frame the look-up ignores case; for a component registered directly on the form the
    // spelling must match, as "gran" and "Gran" show below.
    EXPECT_EQ(r.BuscarControl(QStringLiteral("nomes_FRAME")), antes->comps.Buscar(QStringLiteral("Nomes_frame")));
    EXPECT_EQ(r.BuscarControl(QStringLiteral("ultim")), soloDespues);
    EXPECT_EQ(r.BuscarControl(QStringLiteral("gran")), nullptr);  // not its exact name
    EXPECT_EQ(r.BuscarControl(QStringLiteral("Gran")), majuscules);
    EXPECT_EQ(r.BuscarControl(QStringLiteral("antes")), nullptr);  // a frame is no control
    EXPECT_EQ(r.BuscarControl(QStringLiteral("cap")), nullptr);
    // Takes its child controls with it. The search then has to pass over the vanished frame and
    // reach the form's own "comu", the next in order.
    delete antes;
    EXPECT_EQ(r.BuscarControl(QStringLiteral("comu")), comuPropio);
    // Once the form's control is gone, the later frame's control of the same name, hidden behind
    // it until now, answers.
    r.Quitar(propio);
    EXPECT_EQ(r.BuscarControl(QStringLiteral("propi")), propiEnFrame);
}

// The name index against a plain model, through thousands of registrations, renames, removals and
// deletions: names of every length (past the folded-name buffer too), capitals and accented
// capitals, names taken twice, look-ups in and out of registration order.
TEST(Componentes, NameIndexFollowsEveryChangeLikeAPlainList) {
    struct Vivo {
        QObject* objeto;
        QString clave;  // folded name it is found under; empty when it is found under none
    };
    // Folds character by character, so the length does not change and accented capitals fold too,
    // as in "Àrea".
    auto plegar = [](const QString& s) {
        QString r = s;
        for (QChar& c : r) c = c.toCaseFolded();
        return r;
    };
    QList<Vivo> modelo;
    // A linear search over the model. A key is given out only while no one else holds it, so at
    // most one entry can match; the empty key stands for "not found".
    auto indexado = [&](const QString& clave) -> QObject* {
        if (clave.isEmpty()) return nullptr;
        for (const Vivo& v : modelo)
            if (v.clave == clave) return v.objeto;
        return nullptr;
    };
    // A fixed seed repeats the same sequence in each run. The numbers are reduced with % and not
    // by a standard distribution, whose results may differ between libraries.
    std::mt19937 azar(14);
    // Gives 0 to n - 1, so n must be at least 1; the main loop makes sure of it by registering
    // something whenever the model is empty.
    auto entre = [&](int n) { return int(azar() % unsigned(n)); };
    const QStringList bases = {QStringLiteral("a"),
                               QStringLiteral("fitxempnum"),
                               QStringLiteral("Àrea"),
                               QStringLiteral("camp_ÉS"),
                               QStringLiteral("x").repeated(131),
                               QStringLiteral("dadgcp_par"),
                               QString()};
    // Few bases, suffixes below 40 and random upper case make clashes frequent. The empty base
    // stays empty, which yields unnamed components.
    auto nombre = [&]() {
        QString n = bases[entre(int(bases.size()))];
        if (!n.isEmpty() && entre(3) > 0) n += QString::number(entre(40));
        if (entre(2)) n = n.toUpper();
        return n;
    };
    auto variante = [&](const QString& n) {  // the same name in another case
        QString r = n;
        for (QChar& c : r)
            if (entre(2)) c = c.isUpper() ? c.toLower() : c.toUpper();
        return r;
    };

    // Declared before the registry, so the registry is destroyed first and the objects still alive
    // are deleted after it.
    QObject raiz;
    TComponentes r;
    for (int paso = 0; paso < 12000; ++paso) {
        // Of ten values, 0 to 3 register, 4 and 5 rename, 6 and 7 remove, and 8 and 9 look up.
        const int op = entre(10);
        if (op < 4 || modelo.isEmpty()) {
            auto* o = new QObject(&raiz);
            o->setObjectName(nombre());
            const QString clave = plegar(o->objectName());
            if (indexado(clave)) {
                try {
                    r.Registrar(o);
                    ADD_FAILURE() << "second " << o->objectName().toStdString() << " accepted";
                } catch (const std::invalid_argument& e) {
                    EXPECT_EQ(QString::fromStdString(e.what()),
                              QStringLiteral("Ja hi ha un component anomenat «%1».").arg(o->objectName()));
                }
                // The refused object never entered the registry or the model, so it is deleted
                // here and leaves no trace in either.
                delete o;
            } else {
                r.Registrar(o);
                // Unnamed objects are appended too, with an empty key: they count in Lista and
                // Count but are found under no name.
                modelo.append({o, clave});
            }
        } else if (op < 6) {
            Vivo& v = modelo[entre(int(modelo.size()))];
            // The old key is given up before the new name is tested. Otherwise a rename from "a3"
            // to "A3" would look like a clash with itself.
            v.clave.clear();
            const QString n = nombre();
            v.objeto->setObjectName(n);
            // A rename cannot be refused as a registration can. If another component holds the
            // name, the renamed one stays in the list but is found under none, and it does not
            // gain the name later when the holder goes.
            if (!indexado(plegar(n))) v.clave = plegar(n);
        } else if (op < 8) {
            const int i = entre(int(modelo.size()));
            // Value 6 unregisters before deleting and 7 just deletes, so both ways out of the
            // registry are exercised.
            if (op == 6) r.Quitar(modelo[i].objeto);
            delete modelo[i].objeto;
            modelo.removeAt(i);
        } else {
            // A run of look-ups in registration order, then one of any name.
            const int desde = entre(int(modelo.size()));
            for (int i = desde; i < std::min<int>(desde + 5, int(modelo.size())); ++i) {
                const QString n = variante(modelo[i].objeto->objectName());
                ASSERT_EQ(r.Buscar(n), indexado(plegar(n))) << n.toStdString();
            }
            const QString n = variante(nombre());
            ASSERT_EQ(r.Buscar(n), indexado(plegar(n))) << n.toStdString();
        }
    }
    // The order must have survived all the renames and removals, including the entries that cannot
    // be found by name.
    QList<QObject*> orden;
    for (const Vivo& v : modelo) orden << v.objeto;
    EXPECT_EQ(r.Lista(), orden);
    EXPECT_EQ(r.Count(), int(modelo.size()));
    for (const Vivo& v : modelo)
        if (!v.clave.isEmpty()) {
            EXPECT_EQ(r.Buscar(v.objeto->objectName()), v.objeto);
        }
}
