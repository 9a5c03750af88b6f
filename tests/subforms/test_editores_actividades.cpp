// The activities editor: numbering, dates inside the project period, duration, line limits.
#include "PropietarioPrueba.h"
#include "TestSupport.h"
#include "subforms/UGridActivitats.h"

#include <QAction>
#include <QClipboard>

using namespace testing_support;
using namespace editores_prueba;

namespace {

// Checks the activities editor from the keyboard: the number given to a new row, dates held inside
// the project's period, the length worked out from them, and the limits of the two memos. The
// fixture's form supplies a project from 01/01/2018 to 31/12/2019, and a test changes form.fin to
// move its end. Date checks run when a field is left, so moving the focus is part of each
// scenario. A grid row holds the seven titled values followed by an untitled id.
const QStringList kTitulosAct{"Núm", "Nom", "Data inici", "Data fi", "Durada", "Descripció", "Resultat"};
// Shown when the project's period is incomplete. The texts are compared whole with the boxes, so
// spacing and punctuation count.
const QString kPrimero = QStringLiteral("Primerament han de introduir les dates d'inici i fi del projecte .");
const QString kInicio = QStringLiteral("La data d'inici ha de ser posterior a la data d'inici del projecte.");
const QString kFin = QStringLiteral("La data de fi ha de ser anterior a la data de fi del projecte.");
const QString kOrden = QStringLiteral("La data de fi ha de ser posterior a data d'inici.");

// Lineas(3) gives línia 1 to línia 3 with two separators and none at the end, so n is the number
// of lines a memo counts.
QString Lineas(int n, const QString& sep = QStringLiteral("\n")) {
    QStringList l;
    for (int i = 1; i <= n; ++i) l << QStringLiteral("línia %1").arg(i);
    return l.join(sep);
}

class EditorActividades : public ::testing::Test {
protected:
    // Runs before each test on a fixture built anew, so a project end changed in one test does not
    // reach the next.
    void SetUp() override {
        carpeta.copyFromBuild("libDravik.so");
        form.inicio = "01/01/2018";
        form.fin = "31/12/2019";
        act = form.Tabla("act", kTitulosAct);
    }
    // Declared before the form, so the folder exists before the form is built and goes after the
    // form is destroyed.
    TempProgramFolder carpeta;
    TPropietarioPrueba form;
    TStringAlignGrid* act = nullptr;
};

// Fills the row in by the keyboard, as far as the accept.
void Llenar(TFGridActivitats* e, const QString& nom, const QString& inici, const QString& fi) {
    Teclear(e->Persona, nom);
    QTest::keyClick(e->Persona, Qt::Key_Tab);
    QTest::keyClicks(e->datainici, inici);
    // Leaving the date is what makes the editor check it and rewrite it, 1/2/2018 as 01/02/2018;
    // without the Tab it would keep the typed form at this point.
    QTest::keyClick(e->datainici, Qt::Key_Tab);
    QTest::keyClicks(e->datafi, fi);
    QTest::keyClick(e->datafi, Qt::Key_Tab);
    QTest::keyClicks(e->descripcio, "Fer");
    QTest::keyClick(e->descripcio, Qt::Key_Return);  // a line break, no accept
    QTest::keyClicks(e->descripcio, "proves");
    e->resultat->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(e->resultat, "Informe");
}

}  // namespace

// Number and id are separate values: the number is the first column and shows in num, the id is
// the untitled last one.
TEST_F(EditorActividades, NumbersNewRowsAndKeepsNumberIdAndPlaceWhenEditing) {
    TFGridActivitats editor(&form);
    ModalDriver modal;
    MessageRecorder mensajes;
    AbrirEditor(editor, act, 0, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridActivitats*>(d);
        // Shown as soon as the editor opens, before anything is accepted.
        EXPECT_EQ(e->num->text(), QStringLiteral("1"));
        Llenar(e, "Disseny", "1/2/2018", "31-7-2019");
        // February 2018 to July 2019 is eighteen months, 18 / 12 = 1,5 years, written with a
        // decimal comma and no trailing zero.
        EXPECT_EQ(e->durada->text(), QStringLiteral("1,5"));
        EXPECT_TRUE(e->isVisible());
        d->Aceptar->trigger();
        EXPECT_EQ(e->num->text(), QStringLiteral("2"));
        // num is left out of the list, as it already holds the next number. TextoCampo reads line
        // edits and memos alike.
        for (QWidget* w : QList<QWidget*>{e->Persona, e->datainici, e->datafi, e->durada, e->descripcio, e->resultat})
            EXPECT_EQ(TextoCampo(w), QString()) << w->objectName().toStdString();
        QTest::keyClick(e->resultat, Qt::Key_Escape);  // Esc in a memo cancels
    });
    EXPECT_EQ(act->RowCount(), 2);
    // The description's lines are stored with CR LF.
    EXPECT_EQ(act->Rows(1), (QStringList{"1", "Disseny", "01/02/2018", "31/07/2019", "1,5", "Fer\r\nproves", "Informe", "1"}));

    // The ids 7, 3 and 5 do not follow the numbers 1, 2 and 3, so the checks below can tell which
    // of the two was used. The second description holds a bare LF.
    TPropietarioPrueba::Llenar(act, {{"1", "A", "01/01/2018", "01/02/2018", "0,08", "a", "a", "7"},
                                     {"2", "B", "01/01/2018", "01/02/2018", "0,08", "b\nb", "b", "3"},
                                     {"3", "C", "01/01/2018", "01/02/2018", "0,08", "c", "c", "5"}});
    {
        TFGridActivitats otro(&form);
        AbrirEditor(otro, act, 0, modal, [](TFEditorFila* d) {
            // Three rows make the next number 4; one taken from the highest id would be 8.
            EXPECT_EQ(static_cast<TFGridActivitats*>(d)->num->text(), QStringLiteral("4"));
            d->Cancelar->trigger();
        });
    }
    act->SetRow(2);
    TFGridActivitats edicion(&form);
    AbrirEditor(edicion, act, 1, modal, [](TFEditorFila* d) {
        auto* e = static_cast<TFGridActivitats*>(d);
        EXPECT_EQ(e->num->text(), QStringLiteral("2"));
        // The memo gives its text with CR LF although the grid held a bare LF, so an edit rewrites
        // the line breaks even when the user does not touch the description.
        EXPECT_EQ(e->descripcio->Text(), QStringLiteral("b\r\nb"));
        e->Persona->setFocus(Qt::TabFocusReason);
        // Tab focus selects the whole text of a line edit, and End drops that selection; without
        // it the 2 would replace the B.
        QTest::keyClick(e->Persona, Qt::Key_End);
        QTest::keyClicks(e->Persona, "2");
        d->Aceptar->trigger();
    });
    EXPECT_EQ(act->RowCount(), 4);
    // Number 2, id 3 and the place in the grid are kept, though the highest id is 7.
    EXPECT_EQ(act->Rows(2), (QStringList{"2", "B2", "01/01/2018", "01/02/2018", "0,08", "b\r\nb", "b", "3"}));
}

TEST_F(EditorActividades, DateKeysAndTheChecksAgainstTheProjectPeriod) {
    TFGridActivitats editor(&form);
    ModalDriver modal;
    AbrirEditor(editor, act, 0, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridActivitats*>(d);
        // Letters and blanks cannot be typed; "-" and "/" can; a pasted comma leaves digits only.
        Teclear(e->datainici, "a1 -2/x3,");
        // Of the nine characters typed five get in: the a, the blank, the x and the comma are
        // dropped.
        EXPECT_EQ(e->datainici->text(), QStringLiteral("1-2/3"));
        e->datainici->clear();
        QApplication::clipboard()->setText("1,");
        QTest::keyClick(e->datainici, Qt::Key_V, Qt::ControlModifier);
        // The paste got the comma past the key filter. With a comma in the field the separators
        // are refused too, so of these three keys the 2 gets in.
        QTest::keyClicks(e->datainici, "-/2");
        EXPECT_EQ(e->datainici->text(), QStringLiteral("1,2"));
        e->datainici->clear();

        // An empty inicio or fin means that field is not visited, so a case runs just the checks
        // it is about. The queda texts are what the fields hold afterwards, and foco is the widget
        // that must end with the focus.
        struct Caso {
            QString inicio, fin;  // typed into datainici, then datafi
            QStringList mensajes;
            QString quedaInicio, quedaFin, durada;
            QWidget* foco;
        };
        // Both ends of the project count as inside it, as the first case shows, while one day
        // outside is refused: 31/12/2017 and 01/01/2020. Equal dates are allowed and give 0. From
        // 1 January to 1 December is eleven months, 11 / 12 = 0,92. The table is built inside the
        // lambda because it points to the open editor's widgets.
        const Caso casos[] = {
            {"01/01/2018", "31/12/2019", {}, "01/01/2018", "31/12/2019", "2", e->descripcio},
            // A date outside the project or before the start stays, selected, and gives no length.
            {"31/12/2017", "", {kInicio}, "31/12/2017", "", "", e->datainici},
            {"", "01/01/2020", {kFin}, "", "01/01/2020", "", e->datafi},
            {"01/06/2018", "01/05/2018", {kOrden}, "01/06/2018", "01/05/2018", "", e->datafi},
            {"01/01/2018", "01/12/2018", {}, "01/01/2018", "01/12/2018", "0,92", e->descripcio},
            {"01/01/2018", "01/01/2018", {}, "01/01/2018", "01/01/2018", "0", e->descripcio},
            // A date that is none stays as typed for the user to correct, and gives no length.
            {"32/01/2018",
             "",
             {"Ha de posar una data vàlida (dd/mm/aaaa) o (dd-mm-aaaa). Per exemple: 10/01/2005"},
             "32/01/2018",
             "",
             "",
             e->datainici},
        };
        for (const Caso& c : casos) {
            // The dates the last case refused go first, or leaving them would refuse them again.
            e->datainici->clear();
            e->datafi->clear();
            // With both dates empty the focus can move away freely, and the typing below then
            // enters its field anew.
            e->Persona->setFocus(Qt::TabFocusReason);
            // Cleared by hand, so that a length found later comes from this case and not from the
            // one before.
            e->durada->clear();
            // Built after the clean-up, so it holds this case's boxes alone.
            MessageRecorder mensajes(true);
            if (!c.inicio.isEmpty()) {
                Teclear(e->datainici, c.inicio);
                QTest::keyClick(e->datainici, Qt::Key_Tab);
            }
            // The end date comes second because its check needs the start in place: 01/05/2018 is
            // inside the project and is refused just because the start is 01/06/2018.
            if (!c.fin.isEmpty()) {
                Teclear(e->datafi, c.fin);
                QTest::keyClick(e->datafi, Qt::Key_Tab);
            }
            const std::string caso = (c.inicio + " " + c.fin).toStdString();
            EXPECT_EQ(mensajes.texts(), c.mensajes) << caso;
            EXPECT_EQ(e->datainici->text(), c.quedaInicio) << caso;
            EXPECT_EQ(e->datafi->text(), c.quedaFin) << caso;
            EXPECT_EQ(e->durada->text(), c.durada) << caso;
            EXPECT_EQ(Foco(), c.foco) << caso;
            // Accepted cases end in the description memo, which is no QLineEdit, so the cast
            // leaves them out. A refused date must be selected whole, so that typing replaces it.
            if (auto* f = qobject_cast<QLineEdit*>(c.foco); f && !c.mensajes.isEmpty()) {
                EXPECT_EQ(f->selectedText(), f->text()) << caso;
            }
        }
        d->Cancelar->trigger();
    });

    // Two and a half years, in a longer project.
    form.fin = "31/12/2020";
    {
        TFGridActivitats otro(&form);
        AbrirEditor(otro, act, 0, modal, [](TFEditorFila* d) {
            auto* e = static_cast<TFGridActivitats*>(d);
            Teclear(e->datainici, "01/01/2018");
            Teclear(e->datafi, "01/07/2020");
            e->Persona->setFocus(Qt::TabFocusReason);
            // Thirty months, 30 / 12 = 2,5. The fixture's project end, 31/12/2019, would have
            // refused this end date.
            EXPECT_EQ(e->durada->text(), QStringLiteral("2,5"));
            d->Cancelar->trigger();
        });
    }
    // Without the project's end date either activity date is refused and both are emptied.
    form.fin.clear();
    TFGridActivitats sinFechas(&form);
    AbrirEditor(sinFechas, act, 0, modal, [](TFEditorFila* d) {
        auto* e = static_cast<TFGridActivitats*>(d);
        MessageRecorder mensajes(true);
        // Set from code without entering the field, so the check runs when the end date is left
        // and one message is expected.
        e->datainici->setText("01/01/2018");
        Teclear(e->datafi, "01/03/2018");
        e->Persona->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(mensajes.texts(), QStringList{kPrimero});
        EXPECT_EQ(e->datainici->text(), QString());
        EXPECT_EQ(e->datafi->text(), QString());
        // The focus goes back to the first date, not to the one just left, since both have to be
        // typed again.
        EXPECT_EQ(Foco(), e->datainici);
        d->Cancelar->trigger();
    });
    EXPECT_TRUE(GridVacio(act));
}

TEST_F(EditorActividades, MemosStopAtTheirLineLimitsAndAreRequired) {
    TFGridActivitats editor(&form);
    ModalDriver modal;
    AbrirEditor(editor, act, 0, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridActivitats*>(d);
        struct Caso {
            TMemoLimitado* memo;
            int limite;
        };
        // The description takes 12 lines and the result 6; both go through the same steps with
        // their own limit.
        for (const Caso& c : {Caso{e->descripcio, 12}, Caso{e->resultat, 6}}) {
            c.memo->setFocus(Qt::TabFocusReason);
            // Fifteen lines are more than either limit. The paste is not refused as a whole but
            // cut to the first 12 or 6 lines.
            QApplication::clipboard()->setText(Lineas(15, "\r\n"));
            QTest::keyClick(c.memo, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(c.memo->Text(), Lineas(c.limite, "\r\n"));
            // At the limit Enter breaks no line; typing goes on in the last line.
            QTest::keyClick(c.memo, Qt::Key_Return);
            // The exclamation mark lands right behind the last line, which shows that Enter
            // neither broke the line nor moved the cursor.
            QTest::keyClicks(c.memo, "!");
            EXPECT_EQ(c.memo->Text(), Lineas(c.limite, "\r\n") + "!");
            // Below the limit it does.
            QTest::keyClick(c.memo, Qt::Key_Backspace);
            c.memo->SetText(Lineas(c.limite - 1));
            // From the end of the text Enter opens a new, empty line, and that line counts towards
            // the limit.
            c.memo->moveCursor(QTextCursor::End);
            QTest::keyClick(c.memo, Qt::Key_Return);
            EXPECT_EQ(c.memo->Lineas(), c.limite);
            // Enter pressed in a memo must not reach the dialog, where it is the key of the
            // default action.
            EXPECT_TRUE(d->isVisible());
        }
        // 4000 characters at most (line breaks count two), for typing and pasting; a text the
        // program loads is not cut.
        e->descripcio->SetText(QString(3998, 'a'));
        e->descripcio->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText("bcd");
        QTest::keyClick(e->descripcio, Qt::Key_V, Qt::ControlModifier);
        // 3998 + 3 is over 4000, so the paste is cut to the two characters that still fit.
        EXPECT_EQ(e->descripcio->Text(), QString(3998, 'a') + "bc");
        QTest::keyClicks(e->descripcio, "z");
        QTest::keyClick(e->descripcio, Qt::Key_Return);
        // At 4000 neither the z nor the line break, which would count as 2, gets in.
        EXPECT_EQ(e->descripcio->Text().size(), 4000);
        e->descripcio->SetText(QString(4100, 'a'));
        EXPECT_EQ(e->descripcio->Text().size(), 4100);
        // The required memos are checked after the dates, in form order, and focus themselves.
        e->Persona->setText("A");
        e->datainici->setText("01/01/2018");
        e->datafi->setText("01/02/2018");
        // The name and both dates are filled, so the check gets as far as the memos. The result
        // still holds the lines from the loop, which leaves the description as the one gap.
        e->descripcio->clear();
        MessageRecorder mensajes(true);
        d->Aceptar->trigger();
        EXPECT_EQ(mensajes.texts(), QStringList{CampoVacio("Descripció")});
        EXPECT_EQ(Foco(), e->descripcio);
        e->descripcio->SetText("x");
        e->resultat->clear();
        mensajes.clear();
        d->Aceptar->trigger();
        EXPECT_EQ(mensajes.texts(), QStringList{CampoVacio("Resultat / Lliurables")});
        EXPECT_EQ(Foco(), e->resultat);
        d->Cancelar->trigger();
    });
    // Both accepts were refused, so no row may have been written.
    EXPECT_TRUE(GridVacio(act));
}

// The name field takes the focus colour while it has the focus, and gives it back when left.
TEST_F(EditorActividades, NameFieldLosesItsFocusColourWhenLeft) {
    TFGridActivitats editor(&form);
    ModalDriver modal;
    MessageRecorder mensajes;
    // Filled in while the dialog is open, because its widgets have to be on screen and in use for
    // these colours; two are compared after it closes.
    QColor dentro, fuera, antes;
    AbrirEditor(editor, act, 0, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridActivitats*>(d);
        // Taken from a field without the focus, since the name field has its focus colour from the
        // start.
        antes = e->datainici->Color();
        ZTRY_VERIFY(e->Persona->hasFocus());
        dentro = e->Persona->Color();
        QTest::keyClicks(e->Persona, "Disseny");
        QTest::keyClick(e->Persona, Qt::Key_Tab);
        ZTRY_VERIFY(e->datainici->hasFocus());
        fuera = e->Persona->Color();
        // After an accept the editor starts a new row on the name field; leaving it by the mouse.
        Llenar(e, "Disseny", "1/2/2018", "31-7-2019");
        // Accepting moves the focus from the result memo to the name field, so here the editor and
        // not the user puts it there; the colour must follow all the same.
        d->Aceptar->trigger();
        ZTRY_VERIFY(e->Persona->hasFocus());
        EXPECT_EQ(e->Persona->Color(), campo::ColorFoco());
        // Leaving by the mouse must bring the plain colour back just as Tab did.
        QTest::mouseClick(e->datafi, Qt::LeftButton);
        ZTRY_VERIFY(e->datafi->hasFocus());
        EXPECT_EQ(e->Persona->Color(), antes);
        e->Persona->setFocus(Qt::MouseFocusReason);
        // A Qt text edit takes mouse events through its viewport, so the click is aimed there and
        // not at the memo itself.
        QTest::mouseClick(e->descripcio->viewport(), Qt::LeftButton);
        ZTRY_VERIFY(e->descripcio->hasFocus());
        EXPECT_EQ(e->Persona->Color(), antes);
        QTest::keyClick(e->descripcio, Qt::Key_Escape);
    });
    EXPECT_EQ(dentro, campo::ColorFoco());
    EXPECT_EQ(fuera, antes);
}
