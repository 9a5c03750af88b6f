// The expense and output editors: their rows column by column, the amount and date fields, the
// VAT rule, the preset expense type and the two pickers.
#include "ListasPrueba.h"
#include "PropietarioPrueba.h"
#include "TestSupport.h"
#include "subforms/UGridAltres.h"
#include "subforms/UGridColaboracion.h"
#include "subforms/UGridCopia.h"
#include "subforms/UGridDifAud.h"
#include "subforms/UGridLliurables.h"
#include "subforms/UGridPlantes.h"
#include "subforms/UGridmaterial.h"
#include "subforms/UEditoresFila.h"

#include <QAction>
#include <QClipboard>
#include <QPushButton>
#include <memory>

using namespace testing_support;
using namespace editores_prueba;

namespace {

// Takes the expense and output editors through their rows, amounts, dates, required fields and
// pickers. An amount loses its thousands points when its field is entered and is checked and
// formatted when it is left, so the focus moves trigger much of what is tested. An accept in add
// mode checks the fields, collects them in valores in column order, writes the row and empties the
// form for the next one. The fixture gives each test its own program folder and form.
const QString kMensajeImporte =
    QStringLiteral("Ha d'introduir una quantitat positiva i com a màxim amb dos decimals. Per exemple: 12345,67");
const QString kMensajeFecha =
    QStringLiteral("Ha de posar una data vàlida (dd/mm/aaaa) o (dd-mm-aaaa). Per exemple: 10/01/2005");
const QString kMensajeIVA = QStringLiteral("L'import sense IVA no pot ser superior a l'import amb IVA");

// Titulos(3) gives C0, C1 and C2. The editors place their values by position, so the titles serve
// to fix the number of columns.
QStringList Titulos(int n) {
    QStringList t;
    for (int i = 0; i < n; ++i) t << QStringLiteral("C%1").arg(i);
    return t;
}

// A program folder with the message library, so that the checks' messages read as the user's.
class EditoresGastos : public ::testing::Test {
protected:
    void SetUp() override { carpeta.copyFromBuild("libDravik.so"); }
    // Declared first, so the folder is there before the form is built and outlasts it.
    TempProgramFolder carpeta;
    TPropietarioPrueba form;
};

// Records the boxes with the text of a field at the moment each box is shown.
class MensajesConCampo {
public:
    // The responder is global and holds the address of this object and of the field, so the field
    // must outlive the object and the object must not be copied. Each box is answered with Ok at
    // once.
    explicit MensajesConCampo(const QLineEdit* campo) {
        plat::setMessageResponder([this, campo](const plat::MsgRequest& r) {
            textos << r.text;
            // Read while the box is up, so a test can tell whether a field is changed before the
            // message or after it.
            campoAlMostrar << campo->text();
            return plat::MsgResult::Ok;
        });
    }
    // Goes back to the default responder and not to the one set before, so this object should not
    // be nested inside another recorder that is still needed.
    ~MensajesConCampo() { installDefaultMessageResponder(); }
    // Filled together: entry i of one list belongs to entry i of the other.
    QStringList textos, campoAlMostrar;
};

}  // namespace

// The two amount fields follow each other in the Tab order, so leaving the first enters the
// second, and one step can show both the formatting and the plain form.
TEST_F(EditoresGastos, AmountFieldsFilterKeysEditPlainAndShowFormatted) {
    TStringAlignGrid* dad = form.Tabla("dad", Titulos(5));
    TFGridAltres editor(&form);
    ModalDriver modal;
    MessageRecorder mensajes(true);
    AbrirEditor(editor, dad, 0, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridAltres*>(d);
        // What is typed stays as typed: the amount is read when the field is left, and what is no
        // amount is refused there with its message, never dropped unseen.
        Teclear(e->Importenoiva, "12a .3,4,5x6");
        EXPECT_EQ(e->Importenoiva->text(), QStringLiteral("12a .3,4,5x6"));
        // Emptied before the field is left, or its check would refuse the text.
        e->Importenoiva->clear();
        QTest::keyClicks(e->Importenoiva, "1234,5");
        QTest::keyClick(e->Importenoiva, Qt::Key_Tab);
        EXPECT_EQ(Foco(), e->Importe);
        // 1234,5 gains a thousands point and a second decimal on leaving.
        EXPECT_EQ(e->Importenoiva->text(), QStringLiteral("1.234,50"));
        // On entry the thousands points and a final ",00" go.
        e->Importe->setText("1.234,00");
        // Typing nothing just enters the field. 1.234,50 loses its point but keeps ,50, since
        // dropping that would change the amount.
        Teclear(e->Importenoiva, "");
        EXPECT_EQ(e->Importenoiva->text(), QStringLiteral("1234,50"));
        // Entering this field leaves the other, so both change in one step: 1.234,00 opens as
        // 1234, and 1234,50 goes back to 1.234,50.
        Teclear(e->Importe, "");
        EXPECT_EQ(e->Importe->text(), QStringLiteral("1234"));
        EXPECT_EQ(e->Importenoiva->text(), QStringLiteral("1.234,50"));
        EXPECT_TRUE(mensajes.texts().isEmpty());
        // A point before one or two last digits is the decimal point.
        e->Importenoiva->clear();
        Teclear(e->Importenoiva, "12.50");
        QTest::keyClick(e->Importenoiva, Qt::Key_Tab);
        EXPECT_EQ(e->Importenoiva->text(), QStringLiteral("12,50"));
        EXPECT_TRUE(mensajes.texts().isEmpty());
        // Letters are refused on leaving, with the amount's message, and stay for the user to correct.
        e->Importenoiva->clear();
        Teclear(e->Importenoiva, "12a.5x");
        QTest::keyClick(e->Importenoiva, Qt::Key_Tab);
        // The digits are not picked out of the text: 12a.5x is refused as a whole and not read as
        // 12,5.
        EXPECT_EQ(mensajes.texts(), QStringList{kMensajeImporte});
        EXPECT_EQ(e->Importenoiva->text(), QStringLiteral("12a.5x"));
        EXPECT_EQ(Foco(), e->Importenoiva);
        // Cancel must work even while the field holds an amount that was refused.
        e->Cancelar->trigger();
    });
}

TEST_F(EditoresGastos, AmountChecksOnLeavingInTheirOrderAndEnterOnAnInvalidAmountWritesNothing) {
    TStringAlignGrid* das = form.Tabla("das", Titulos(7));
    TFGridColaboracion editor(&form);
    ModalDriver modal;
    AbrirEditor(editor, das, 0, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridColaboracion*>(d);
        // tecleado is the text pasted, alMostrar the field's text while the box is open, and queda
        // its text afterwards. An empty mensaje means the value is accepted.
        struct Caso {
            TPBEditEx* campo;
            QString tecleado;
            QString mensaje;
            QString alMostrar;
            QString queda;
        };
        const Caso casos[] = {
            // Hours: 7 characters allow 9999,99; one nine more is refused and kept as typed.
            {e->Horas, "9999,99", "", "", "9.999,99"},
            {e->Horas, "10000", "El valor introduït ha de ser menor o igual que 9.999,99.", "10000", "10000"},
            // 13 characters: ten nines and ",99".
            {e->Importenoiva, "9999999999,99", "", "", "9.999.999.999,99"},
            {e->Importenoiva, "99999999999", "El valor introduït ha de ser menor o igual que 9.999.999.999,99.", "99999999999",
             "99999999999"},
            // A pasted amount that is no number stays for the user to correct.
            {e->Importenoiva, "12a", kMensajeImporte, "12a", "12a"},
            // A point before two final digits is the decimal point.
            {e->Importenoiva, "12.50", "", "", "12,50"},
        };
        for (const Caso& c : casos) {
            // The value the last case refused goes first, or leaving it would refuse it again.
            e->Horas->clear();
            e->Importenoiva->clear();
            // Puts the focus on another field first, so that entering the field below is a real
            // change of focus even after a case whose value was refused.
            e->Actividad->setFocus(Qt::TabFocusReason);
            c.campo->setFocus(Qt::TabFocusReason);
            QApplication::clipboard()->setText(c.tecleado);
            QTest::keyClick(c.campo, Qt::Key_V, Qt::ControlModifier);
            // Created just before the field is left, so the box recorded belongs to that step and
            // not to the clean-up or the paste.
            MensajesConCampo mensajes(c.campo);
            e->Actividad->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(c.campo->text(), c.queda) << c.tecleado.toStdString();
            if (c.mensaje.isEmpty()) {
                EXPECT_TRUE(mensajes.textos.isEmpty());
                EXPECT_EQ(Foco(), e->Actividad);
            } else {
                EXPECT_EQ(mensajes.textos, QStringList{c.mensaje});
                // The field is not changed by the refusal: in the refused cases the text while the
                // box is open and the text left afterwards are the same.
                EXPECT_EQ(mensajes.campoAlMostrar, QStringList{c.alMostrar});
                EXPECT_EQ(Foco(), c.campo) << c.tecleado.toStdString();
                // Selected whole, so the next keys replace the refused value.
                EXPECT_EQ(c.campo->selectedText(), c.queda);
            }
        }
        // A value typed anew after a refusal is checked again when the field is left.
        {
            MensajesConCampo mensajes(e->Horas);
            Teclear(e->Horas, "10000");
            e->Actividad->setFocus(Qt::TabFocusReason);
            // Nothing is cleared here: the refused 10000 is still selected, so these keys replace
            // it.
            QTest::keyClicks(e->Horas, "20000");
            e->Actividad->setFocus(Qt::TabFocusReason);
            const QString limite = "El valor introduït ha de ser menor o igual que 9.999,99.";
            EXPECT_EQ(mensajes.textos, (QStringList{limite, limite}));
            EXPECT_EQ(Foco(), e->Horas);
        }
        // The 20000 still in the field would be refused again on the next move.
        e->Horas->clear();
        // Enter in the accepting amount field with an invalid amount: its message, nothing written.
        e->Actividad->setText("Assaig");
        e->recerca->setText("R");
        e->nactivitat->setText("1");
        // This and the fields around it are set from code in an accepted form, so the amount with
        // VAT is the one thing left that can stop the row.
        e->Horas->setText("10,00");
        e->Importenoiva->setText("100,00");
        Teclear(e->Importe, "99999999999");
        {
            MensajesConCampo mensajes(e->Importe);
            QTest::keyClick(e->Importe, Qt::Key_Return);
            // One message and not two: the accept ends at the refused amount, and no other check
            // adds a box of its own.
            EXPECT_EQ(mensajes.textos, QStringList{"El valor introduït ha de ser menor o igual que 9.999.999.999,99."});
        }
        EXPECT_EQ(Foco(), e->Importe);
        EXPECT_TRUE(GridVacio(das));
        // The fields are emptied after a row is written, so a name still in place shows again that
        // this row was not.
        EXPECT_EQ(e->Actividad->text(), QStringLiteral("Assaig"));
        e->Cancelar->trigger();
    });
}

// Each case names a grid, an editor, the user's steps and the row expected. The row is listed in
// column order, which need not be the order in which the fields are filled.
TEST_F(EditoresGastos, EachEditorWritesItsRowInColumnOrder) {
    struct Caso {
        QString tabla;
        int columnas;
        // A factory and not an object, since Qt dialogs cannot be copied and each case starts with
        // an editor that has not been used.
        std::function<std::unique_ptr<TFEditorFila>()> crear;
        std::function<void(TFEditorFila*)> llenar;  // by the user, ending with the accepting key
        QStringList fila;
    };
    // Some values in the expected rows are empty because the steps do not fill them, such as the
    // first of TFGridColaboracion (Entidad) and the second of TFGridmaterial (proveidor). The
    // untitled last value is empty or absent too: a new row in these editors gets no id.
    const Caso casos[] = {
        {"dcd2",
         7,
         [] { return std::make_unique<TFGridColaboracion>(); },
         [](TFEditorFila* d) {
             auto* e = static_cast<TFGridColaboracion*>(d);
             Teclear(e->Actividad, "Assaigs");
             // Set from code in place of the picker, which has a test of its own.
             e->recerca->setText("R");
             e->nactivitat->setText("2");
             Teclear(e->Horas, "12,5");
             Teclear(e->Importenoiva, "1000");
             Teclear(e->Importe, "1210");
             // Enter in this field accepts the row. The amount is formatted before it is stored,
             // so 1210 becomes 1.210,00.
             QTest::keyClick(e->Importe, Qt::Key_Return);
         },
         {"", "Assaigs", "R", "2", "12,50", "1.000,00", "1.210,00", ""}},
        {"dmi",
         7,
         [] { return std::make_unique<TFGridmaterial>(); },
         [](TFEditorFila* d) {
             auto* e = static_cast<TFGridmaterial*>(d);
             Teclear(e->despesa, "Espectrometre");
             e->recerca->setText("D");
             e->nactivitat->setText("1");
             // The quantity is formatted like an amount: 2 is stored as 2,00.
             Teclear(e->quantia, "2");
             Teclear(e->importnoiva, "5000");
             Teclear(e->import, "6050,5");
             QTest::keyClick(e->import, Qt::Key_Return);
         },
         {"Espectrometre", "", "D", "1", "2,00", "5.000,00", "6.050,50"}},
        {"ddg",
         5,
         [] { return std::make_unique<TFGridAltres>(); },
         [](TFEditorFila* d) {
             auto* e = static_cast<TFGridAltres*>(d);
             Teclear(e->Descripcio, "Fungibles");
             e->recerca->setText("I (ane)");
             e->nactivitat->setText("3");
             Teclear(e->Importenoiva, "300");
             Teclear(e->Importe, "363");
             QTest::keyClick(e->Importe, Qt::Key_Return);
         },
         {"Fungibles", "I (ane)", "3", "300,00", "363,00", ""}},
        {"ppp",
         4,
         [] { return std::make_unique<TFGridPlantes>(); },
         [](TFEditorFila* d) {
             auto* e = static_cast<TFGridPlantes*>(d);
             Teclear(e->Descripcio, "Planta pilot");
             // Dashes and single digits are accepted; the row gets 01/03/2021.
             Teclear(e->fecha, "1-3-2021");
             Teclear(e->previsio, "90000");
             // Filled last but stored third, ahead of the sale price in previsio. Swapping the two
             // would still give a plausible row, so the amounts differ: 45000 and 90000.
             Teclear(e->costtotal, "45000");
             QTest::keyClick(e->costtotal, Qt::Key_Return);
         },
         {"Planta pilot", "01/03/2021", "45.000,00", "90.000,00", ""}},
        {"lliu",
         2,
         [] { return std::make_unique<TFGridLliurables>(); },
         [](TFEditorFila* d) {
             auto* e = static_cast<TFGridLliurables*>(d);
             Teclear(e->nomlliu, "Informe final");
             Teclear(e->fechaf, "31/12/2020");
             d->Aceptar->trigger();
         },
         {"Informe final", "31/12/2020", ""}},
        {"daud",
         3,
         [] { return std::make_unique<TFGridDifAud>(); },
         [](TFEditorFila* d) {
             auto* e = static_cast<TFGridDifAud*>(d);
             Teclear(e->Descripcio, "Auditoria");
             // This editor does not store the 4: the row gets 0 as its activity.
             e->nactivitat->setText("4");
             Teclear(e->Importe, "1500");
             QTest::keyClick(e->Importe, Qt::Key_Return);
         },
         {"Auditoria", "0", "1.500,00", ""}},
    };
    for (const Caso& c : casos) {
        TStringAlignGrid* g = form.Tabla(c.tabla, Titulos(c.columnas));
        std::unique_ptr<TFEditorFila> editor = c.crear();
        MessageRecorder mensajes;
        ModalDriver modal;
        AbrirEditor(*editor, g, 0, modal, [&](TFEditorFila* d) {
            c.llenar(d);
            // In add mode the dialog waits for another row after the accept, so it has to be
            // cancelled for AbrirEditor to return.
            EXPECT_TRUE(d->isVisible());
            d->Cancelar->trigger();
        });
        EXPECT_EQ(g->RowCount(), 2) << c.tabla.toStdString();
        // valores keeps the last row read even after the fields were emptied and the dialog
        // cancelled. It can be shorter than the grid's row.
        EXPECT_EQ(editor->valores, c.fila) << c.tabla.toStdString();
        // The grid has one column more than it has titles, so the expected row is filled up with
        // empty texts: the seven values of TFGridmaterial become eight.
        QStringList esperada = c.fila;
        while (esperada.size() < c.columnas + 1) esperada << QString();
        EXPECT_EQ(g->Rows(1), esperada) << c.tabla.toStdString();
    }
}

TEST_F(EditoresGastos, EditModeKeepsWhatNoControlShowsAndTheDisseminationActivityIsZero) {
    TStringAlignGrid* dcd2 = form.Tabla("dcd2", Titulos(7));
    // The last value, 5 here and x7 in the next grid, belongs to the untitled column. An edit has
    // to write it back as it was, whether it is a number or not.
    TPropietarioPrueba::Llenar(dcd2, {{"UPC", "Mesures", "R", "1", "10,00", "100,00", "121,00", "5"}});
    TStringAlignGrid* dmi = form.Tabla("dmi", Titulos(7));
    TPropietarioPrueba::Llenar(dmi, {{"Torn", "Prov", "D", "2", "1,00", "10,00", "12,10", "x7"}});
    TStringAlignGrid* ddv = form.Tabla("ddv", Titulos(3));
    TPropietarioPrueba::Llenar(ddv, {{"Fira", "3", "200,00", ""}});
    ModalDriver modal;
    {
        TFGridColaboracion editor(&form);
        AbrirEditor(editor, dcd2, 1, modal, [](TFEditorFila* d) {
            auto* e = static_cast<TFGridColaboracion*>(d);
            EXPECT_EQ(e->Entidad->text(), QStringLiteral("UPC"));
            e->Actividad->setFocus(Qt::TabFocusReason);
            // Tab focus selects the whole text, and End drops that selection, so the words typed
            // next are added to Mesures instead of replacing it.
            QTest::keyClick(e->Actividad, Qt::Key_End);
            QTest::keyClicks(e->Actividad, " i proves");
            d->Aceptar->trigger();
        });
        EXPECT_EQ(dcd2->Rows(1), (QStringList{"UPC", "Mesures i proves", "R", "1", "10,00", "100,00", "121,00", "5"}));
    }
    {
        TFGridmaterial editor(&form);
        AbrirEditor(editor, dmi, 1, modal, [](TFEditorFila* d) {
            auto* e = static_cast<TFGridmaterial*>(d);
            EXPECT_EQ(e->proveidor->text(), QStringLiteral("Prov"));
            e->despesa->setFocus(Qt::TabFocusReason);
            QTest::keyClick(e->despesa, Qt::Key_End);
            QTest::keyClicks(e->despesa, "s");
            d->Aceptar->trigger();
        });
        EXPECT_EQ(dmi->Rows(1), (QStringList{"Torns", "Prov", "D", "2", "1,00", "10,00", "12,10", "x7"}));
    }
    {
        TFGridDifAud editor(&form);
        AbrirEditor(editor, ddv, 1, modal, [](TFEditorFila* d) {
            // The stored 3 is loaded into the field, yet the accept writes 0: editing such a row
            // changes its activity even if the user types nothing.
            EXPECT_EQ(static_cast<TFGridDifAud*>(d)->nactivitat->text(), QStringLiteral("3"));
            d->Aceptar->trigger();
        });
        EXPECT_EQ(ddv->Rows(1), (QStringList{"Fira", "0", "200,00", ""}));
    }
}

TEST_F(EditoresGastos, VatRule) {
    TStringAlignGrid* dcd2 = form.Tabla("dcd2", Titulos(7));
    TFGridColaboracion editor(&form);
    ModalDriver modal;
    MessageRecorder mensajes(true);
    AbrirEditor(editor, dcd2, 0, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridColaboracion*>(d);
        e->Actividad->setText("Anàlisi");
        e->recerca->setText("R");
        e->nactivitat->setText("1");
        e->Horas->setText("5,00");
        e->Importenoiva->setText("100,00");
        // One cent below the amount without VAT. The fields are set from code, so they are not
        // checked on leaving and the rule is met at the accept.
        e->Importe->setText("99,99");
        d->Aceptar->trigger();
        EXPECT_EQ(mensajes.texts(), QStringList{kMensajeIVA});
        // Of the two amounts it is the one without VAT that gets the focus.
        EXPECT_EQ(Foco(), e->Importenoiva);
        EXPECT_TRUE(GridVacio(dcd2));
        // Equal amounts pass.
        mensajes.clear();
        e->Importe->setText("100,00");
        d->Aceptar->trigger();
        EXPECT_TRUE(mensajes.texts().isEmpty());
        // Column 6 holds the amount with VAT, row 1 the first row under the heading.
        EXPECT_EQ(dcd2->Cells(6, 1), QStringLiteral("100,00"));
        d->Cancelar->trigger();
    });
    // The other two editors with the rule, and one amount empty (then the required check speaks).
    for (const bool material : {true, false}) {
        std::unique_ptr<TFEditorFila> otro;
        // Both point into the editor that otro owns, so they are good until the end of this pass.
        TPBEditEx *sin, *con;
        if (material) {
            auto* m = new TFGridmaterial(&form);
            // The content does not matter here: the 1 just keeps the required check from stopping
            // at one of these fields before the amounts.
            for (TPBEditEx* c : {m->despesa, m->recerca, m->nactivitat, m->quantia}) c->setText("1");
            sin = m->importnoiva;
            con = m->import;
            otro.reset(m);
        } else {
            auto* a = new TFGridAltres(&form);
            for (TPBEditEx* c : {a->Descripcio, a->recerca, a->nactivitat}) c->setText("1");
            sin = a->Importenoiva;
            con = a->Importe;
            otro.reset(a);
        }
        sin->setText("2,00");
        con->setText("1,00");
        mensajes.clear();
        // Called directly, without a grid or an open dialog. The method shows its message itself
        // and returns false when the row may not be written.
        EXPECT_FALSE(otro->CamposObligados());
        EXPECT_EQ(mensajes.texts(), QStringList{kMensajeIVA});
        // With one amount empty there is nothing to compare, so the VAT rule keeps quiet and the
        // missing amount is named instead.
        con->clear();
        mensajes.clear();
        EXPECT_FALSE(otro->CamposObligados());
        EXPECT_EQ(mensajes.texts(), QStringList{CampoVacio("Import amb IVA")});
    }
}

TEST_F(EditoresGastos, PresetAdvisoryTypeStaysWhileItsButtonIsHidden) {
    TStringAlignGrid* das = form.Tabla("das", Titulos(7));
    // Opened by its factory, as the table commands do, with the advisory opener's preset.
    EXPECT_FALSE(CrearEditorFila("TFGridNinguno"));
    ModalDriver modal;
    // EjecutarEditorFila shows the dialog and waits for it to close, so the handler that works in
    // it has to be queued beforehand.
    modal.then([](QDialog* d) {
        Activar(d);
        // The handler gets a plain dialog; the cast proves that the factory's name led to the
        // expected editor.
        auto* e = qobject_cast<TFGridColaboracion*>(d);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->windowTitle(), QStringLiteral("Assessorament"));
        // Two rows, because the fields are emptied after the first accept: the second row shows
        // that the preset type is not emptied with them.
        for (const QString n : {"Assessor A", "Assessor B"}) {
            e->Actividad->setText(n);
            e->nactivitat->setText("1");
            e->Horas->setText("1,00");
            e->Importenoiva->setText("1,00");
            e->Importe->setText("1,00");
            e->Aceptar->trigger();
        }
        EXPECT_EQ(e->recerca->text(), QStringLiteral("AI"));
        e->Cancelar->trigger();
    });
    // The last argument prepares the editor before the handler above works in it. The preset has
    // two parts, a type and a hidden type button. The hidden button is what makes the editor keep
    // the type; with the button shown, the type would be gone after the first row.
    EjecutarEditorFila(kEditorGridColaboracion, &form, &form, das, 0, "Assessorament", [](TFEditorFila* d) {
        auto* e = static_cast<TFGridColaboracion*>(d);
        e->recerca->setText("AI");
        e->BitBtnrecerca->hide();
    });
    EXPECT_EQ(das->RowCount(), 3);
    // Column 2 is the expense type; both rows must carry the preset.
    EXPECT_EQ(das->Cells(2, 1), QStringLiteral("AI"));
    EXPECT_EQ(das->Cells(2, 2), QStringLiteral("AI"));
    // A shown button (even on an editor not on screen yet) means no preset: the type is emptied.
    TFGridColaboracion otro(&form);
    otro.AsignarGrid(das);
    otro.recerca->setText("R");
    // LeerCampos copies the fields to valores first and empties the form afterwards, so the R is
    // found in valores and no longer in the field.
    otro.LeerCampos();
    EXPECT_EQ(otro.valores.value(2), QStringLiteral("R"));
    EXPECT_EQ(otro.recerca->text(), QString());
}

TEST_F(EditoresGastos, ExpenseTypeAndActivityPickers) {
    // The two lists have different codes, so the code that comes back tells which of them was
    // opened.
    listas_prueba::EscribirListado(carpeta, "Tiporecerca",
                                   listas_prueba::Lineas({"Codi\tTipus", "R\tRecerca industrial", "D\tDesenvolupament"}));
    listas_prueba::EscribirListado(carpeta, "Tiporecerca_materia", listas_prueba::Lineas({"Codi\tTipus", "I\tInnovació"}));
    TStringAlignGrid* act = form.Tabla("act", {"Núm", "Nom", "Inici", "Fi", "Durada", "Descripció", "Resultat"});
    // The activity picker offers the rows of this grid, although the editor itself works on
    // another one.
    TPropietarioPrueba::Llenar(act, {{"1", "Disseny", "", "", "", "", "", "1"}, {"2", "Proves", "", "", "", "", "", "2"}});
    TStringAlignGrid* dad = form.Tabla("dad", Titulos(5));
    // The scope decides the list: this text leads to Tiporecerca_materia, whose single code is I.
    // R or D would mean that the general list was opened.
    form.ambito = "Innovació en matèria de processos";
    TFGridAltres editor(&form);
    ModalDriver modal;
    AbrirEditor(editor, dad, 0, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridAltres*>(d);
        // Queued before the click, since the click does not return until the picker has closed.
        // The same order holds for the pickers below.
        modal.then([](QDialog* p) {
            auto* g = qobject_cast<TFGridCopia*>(p);
            ASSERT_TRUE(g);
            EXPECT_EQ(g->windowTitle(), QStringLiteral("Tipus despesa"));
            EXPECT_EQ(g->StringGrid1->Cells(0, 1), QStringLiteral("I"));  // the scope's list
            EXPECT_EQ(g->StringGrid1->ColWidths(0), 60);
            EXPECT_EQ(g->StringGrid1->ColWidths(1), 580);
            // No row is chosen first: the picker opens on the first row under the heading, so
            // accepting at once gives I.
            g->aceptar->trigger();
        });
        QTest::mouseClick(e->BitBtnrecerca, Qt::LeftButton);
        EXPECT_EQ(e->recerca->text(), QStringLiteral("I"));
        modal.then([](QDialog* p) {
            auto* g = static_cast<TFGridCopia*>(p);
            EXPECT_EQ(g->windowTitle(), QStringLiteral("Activitat"));
            // Of the seven columns of the activities grid the picker shows two, the number and the
            // name.
            EXPECT_EQ(g->StringGrid1->ColCount(), 2);
            EXPECT_EQ(g->StringGrid1->Cells(1, 2), QStringLiteral("Proves"));
            EXPECT_EQ((QList<int>{g->StringGrid1->ColWidths(0), g->StringGrid1->ColWidths(1)}), (QList<int>{60, 580}));
            g->StringGrid1->SetRow(2);
            g->aceptar->trigger();
        });
        QTest::mouseClick(e->BitBtnnactivitat, Qt::LeftButton);
        EXPECT_EQ(e->nactivitat->text(), QStringLiteral("2"));
        // Cancelling a picker leaves the field; so does an expense list that cannot be read.
        modal.then([](QDialog* p) { static_cast<TFGridCopia*>(p)->cancelar->trigger(); });
        QTest::mouseClick(e->BitBtnnactivitat, Qt::LeftButton);
        EXPECT_EQ(e->nactivitat->text(), QStringLiteral("2"));
        QFile::remove(carpeta.file("Llistats/Tiporecerca_materia.bd"));
        QTest::mouseClick(e->BitBtnrecerca, Qt::LeftButton);
        EXPECT_EQ(e->recerca->text(), QStringLiteral("I"));
        d->Cancelar->trigger();
    });
    // The editor, one type picker and two activity pickers; the click without a list adds none.
    EXPECT_EQ(modal.count(), 4);
}

TEST_F(EditoresGastos, PrototypeAndDeliverableDatesKeysAndNames) {
    TStringAlignGrid* ppp = form.Tabla("ppp", Titulos(4));
    TFGridPlantes plantes(&form);
    ModalDriver modal;
    MessageRecorder mensajes(true);
    AbrirEditor(plantes, ppp, 0, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridPlantes*>(d);
        Teclear(e->Descripcio, "Prototip");
        QTest::keyClick(e->Descripcio, Qt::Key_Tab);
        EXPECT_EQ(Foco(), e->fecha);
        // Well formed but not in the calendar: February 2020 had 29 days. A check of the pattern
        // alone would let it through.
        QTest::keyClicks(e->fecha, "31/02/2020");
        // The date field has no Enter of its own: Enter is Afegir, whose move to the name field
        // runs the date's check first, which refuses the date and keeps the focus.
        QTest::keyClick(e->fecha, Qt::Key_Return);
        EXPECT_EQ(Foco(), e->fecha);
        EXPECT_TRUE(d->isVisible());
        // One box, although Enter both accepts and moves the focus: the same date must not be
        // reported twice.
        EXPECT_EQ(mensajes.texts(), QStringList{kMensajeFecha});
        EXPECT_EQ(Foco(), e->fecha);
        EXPECT_EQ(e->fecha->text(), QStringLiteral("31/02/2020"));
        EXPECT_EQ(e->fecha->selectedText(), QStringLiteral("31/02/2020"));
        // Typed over the selected text, so the refused date need not be cleared first.
        QTest::keyClicks(e->fecha, "5/6/2021");
        QTest::keyClick(e->fecha, Qt::Key_Tab);
        EXPECT_EQ(e->fecha->text(), QStringLiteral("05/06/2021"));
        // Enter in the cost accepts; the empty sale price is named "Import".
        mensajes.clear();
        QTest::keyClicks(e->costtotal, "100");
        QTest::keyClick(e->costtotal, Qt::Key_Return);
        EXPECT_EQ(mensajes.texts(), QStringList{CampoVacio("Import")});
        // The focus goes to the empty field, and the cost typed before is not lost, as the row
        // below shows.
        EXPECT_EQ(Foco(), e->previsio);
        QTest::keyClicks(e->previsio, "150");
        QTest::keyClick(e->previsio, Qt::Key_Return);  // Enter accepts here too
        EXPECT_EQ(ppp->Rows(1), (QStringList{"Prototip", "05/06/2021", "100,00", "150,00", ""}));
        QTest::keyClick(e->Descripcio, Qt::Key_Escape);
    });
    TStringAlignGrid* lliu = form.Tabla("lliu", Titulos(2));
    TFGridLliurables lliurables(&form);
    AbrirEditor(lliurables, lliu, 0, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridLliurables*>(d);
        mensajes.clear();
        // Name and date are both empty, but the name is reported alone; the date is named once the
        // name is there.
        d->Aceptar->trigger();
        EXPECT_EQ(mensajes.texts(), QStringList{CampoVacio("Descripció de la despesa")});
        e->nomlliu->setText("Memòria");
        mensajes.clear();
        d->Aceptar->trigger();
        EXPECT_EQ(mensajes.texts(), QStringList{CampoVacio("Data prevista comercialització")});
        EXPECT_EQ(Foco(), e->fechaf);
        d->Cancelar->trigger();
    });
}

TEST_F(EditoresGastos, EscOnAPickerButtonCancelsInEveryExpenseEditor) {
    // One grid serves the three editors, as each is cancelled before a row is written.
    TStringAlignGrid* g = form.Tabla("dmi", Titulos(7));
    const std::function<std::unique_ptr<TFEditorFila>()> casos[] = {
        [] { return std::make_unique<TFGridmaterial>(); },
        [] { return std::make_unique<TFGridColaboracion>(); },
        [] { return std::make_unique<TFGridAltres>(); },
    };
    for (const auto& crear : casos) {
        std::unique_ptr<TFEditorFila> editor = crear();
        ModalDriver modal;
        const int r = AbrirEditor(*editor, g, 0, modal, [&](TFEditorFila* d) {
            // Looked up by object name, because the base type has no such member; renaming the
            // button in one of these editors makes the lookup fail.
            auto* b = d->findChild<QPushButton*>("BitBtnnactivitat");
            ASSERT_TRUE(b);
            b->setFocus(Qt::TabFocusReason);
            // The focused button receives the key first, so this shows that Esc gets from there to
            // the dialog.
            QTest::keyClick(b, Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible()) << d->objectName().toStdString();
            // Closes the dialog if Esc did not, so that a failure is reported instead of the run
            // waiting in the modal loop.
            if (d->isVisible()) d->Cancelar->trigger();
        });
        EXPECT_EQ(r, QDialog::Rejected);
    }
}
