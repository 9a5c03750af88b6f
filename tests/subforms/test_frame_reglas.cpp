// The participant frame's rules, driven as a user drives them: exit checks, copies, the check-box
// groups and pages, indicators, the change signal, the tables and their totals, the participant
// checks and the company-data lookup.
#include "TestSupport.h"
#include "common/UMensajes.h"
#include "common/UUtilidades.h"
#include "framework/CheckBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UPaginas.h"
#include "framework/UServicioAyuda.h"
#include "framework/UServicios.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/ReglasFrame.h"
#include "subforms/UCnae.h"
#include "subforms/UDeclaracion.h"
#include "subforms/UFseleccion.h"
#include "subforms/UMeses.h"
#include "subforms/UFrame_empresas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextBrowser>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace testing_support;

namespace {

// Stands in for the owner the frame reports to. Only two things matter to the tests: the loading
// flag, which a test sets by hand, and the count of totals requests, which a test reads back. The
// activity summary is accepted and ignored.
class Propietario : public IPropietarioFrameEmpresas {
public:
    void LimpiarGrid(TStringAlignGrid* grid) override { VaciarGrid(grid); }
    bool CargandoParticipante() const override { return cargando; }
    void TotalesParticipante() override { ++totales; }
    void ResumenActividades() override {}
    // Set to true to make the frame believe a participant is being loaded; the change signal must
    // then stay still.
    bool cargando = false;
    // Counts calls, not amounts, so a test can tell one recalculation from two.
    int totales = 0;
};

// Collects findings as flat strings so that a whole validation run can be compared with one list.
// The format is the message, " @", the control's object name and the row with no separator: a
// finding on dcd3 with row -1 ends in "@dcd3-1".
class Errores : public IListaErrores {
public:
    // A finding without a control leaves the name empty and still records its row, so it shows up
    // in the comparison instead of crashing the test.
    void AnyadirError(const QString&, const QString& mensaje, QWidget* control, int fila) override {
        lista << mensaje + " @" + (control ? control->objectName() : QString()) + QString::number(fila);
    }
    void Limpiar() override { lista.clear(); }
    bool GetFormVisible() const override { return false; }
    void SetFormVisible(bool) override {}
    QStringList lista;
};

// Records each help request for as long as the object lives. The observer is global and its lambda
// holds this object's address, so the object must stay where it was built, and two of them alive
// at once would replace each other.
struct Ayudas {
    QStringList vistas;
    Ayudas() {
        ayuda::SetObservadorAyuda([this](const ayuda::TPeticionAyuda& p) {
            // Height comes before width, so "220x350" is 220 high and 350 wide.
            vistas << QStringLiteral("%1 %2x%3").arg(p.Fichero).arg(p.Alto).arg(p.Ancho);
            return false;
        });
    }
    // Takes the global observer away before the list it writes to is gone; otherwise the next help
    // request would write into a dead object.
    ~Ayudas() { ayuda::SetObservadorAyuda({}); }
};

// Gives each test its own program folder, owner and visible frame. GoogleTest builds a new fixture
// per test, so ticks, texts and table rows never carry over from one test to the next.
class FrameReglas : public ::testing::Test {
protected:
    // The frame member is already built when this body runs, so the files copied here are in place
    // only for what the frame reads afterwards, not for its construction. The window has to be
    // active because Qt delivers focus changes, and with them the entry and exit rules, only
    // inside an active window.
    FrameReglas() {
        carpeta.copyFromBuild(QStringLiteral("libDravik.so"));
        carpeta.copyFromBuild(QStringLiteral("Llistats/cp.bd"));
        frame.SetPropietario(&propietario);
        frame.resize(1300, 900);
        frame.show();
        QApplication::setActiveWindow(&frame);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    // The lookup hook is global and the test that sets it captures its own local variables, which
    // are gone by now. This body runs before the members are destroyed, so the hook is cleared
    // while the frame still exists.
    ~FrameReglas() override { reglas_frame::SetConsultaEmpresa({}); }
    TPBEditEx* e(const char* n) { return frame.Edit(QString::fromLatin1(n)); }
    TCheckBoxEx* b(const char* n) { return frame.Control<TCheckBoxEx>(QString::fromLatin1(n)); }
    // Brings the control into view first, because Qt does not give the focus to a widget that is
    // not visible. The Tab reason makes the entry look like keyboard navigation.
    void entrar(QWidget* w) {
        frame.MostrarControl(w);
        w->setFocus(Qt::TabFocusReason);
    }
    // Types into a field and leaves it with Tab.
    void teclear(const char* n, const QString& texto) {
        // Works through real key events, so key filters, length limits and the exit check all take
        // part, which setText would bypass. An empty text just enters and leaves the field. A
        // failed assertion here returns from this helper, not from the calling test.
        TPBEditEx* c = e(n);
        ASSERT_NE(c, nullptr) << n;
        entrar(c);
        QTest::keyClicks(c, texto);
        QTest::keyClick(c, Qt::Key_Tab);
    }
    // Reads one column from row 1 on, leaving out the title row. An emptied table keeps one blank
    // row, so it reads as a list with one empty string and not as an empty list.
    QStringList columna(const char* grid, int col) {
        TStringAlignGrid* g = frame.Grid(QString::fromLatin1(grid));
        QStringList r;
        for (int i = 1; i < g->RowCount(); ++i) r << g->Cells(col, i);
        return r;
    }
    // Replaces the data rows directly: two rows given make a row count of three with the title. No
    // command of the frame runs, so totals that depend on the table must be asked for separately.
    void filas(const char* grid, const QList<QStringList>& f) {
        TStringAlignGrid* g = frame.Grid(QString::fromLatin1(grid));
        g->SetRowCount(int(f.size()) + 1);
        for (int i = 0; i < f.size(); ++i) g->SetRows(i + 1, f[i]);
    }

    // The order of these members matters: they are destroyed in reverse, so the frame goes first,
    // while the owner it points to and the program folder still exist.
    TempProgramFolder carpeta;
    Propietario propietario;
    TFrame_empresas frame;
};

// Each refused value must give exactly one message, stay in the field, be fully selected and get
// the focus back, so the user can simply type over it. Values that pass are then checked for the
// form they are stored in.
TEST_F(FrameReglas, ExitChecksRefuseWithTheirTextKeepTheValueSelectedAndRefocusIt) {
    b("fitxemppj1")->setChecked(true);  // the company fields apply
    // Some fields appear twice to reach different branches: "28001" has five digits but a wrong
    // prefix, while "0800" has a valid prefix but only four digits. Trailing blanks in the
    // messages are part of the compared text.
    const struct {
        const char* campo;
        const char* valor;
        QString mensaje;
    } casos[] = {
        {"fitxempcp", "28001", QStringLiteral("El codi postal ha de començar per 08, 17, 25 o 43.")},
        {"fitxempcp", "0800", QStringLiteral("El codi postal s'ha d'introduir amb 5 dígits. Per exemple: 08080")},
        {"dadgcp_par", "46001", QStringLiteral("El codi postal ha de començar per 08, 17, 25 o 43.")},
        {"fitxempcorreo", "a@b.cat@c.cat", QStringLiteral("No pot haver més d'un mail al camp mail")},
        {"fitxemptel", "93123456", QStringLiteral("El telèfon s'ha d'introduir amb 9 dígits i sense espais intermedis")},
        {"fitxemptanc", "2015", QStringLiteral("L'any haurà de ser 2016 o 2017")},
        {"fitxemptanc", "2018", QStringLiteral("L'any haurà de ser 2016 o 2017")},
        {"fitxempanyf", "2019", QStringLiteral("L'any no pot ser posterior a 2018.           ")},
        {"fitxemplantilla", "0", QStringLiteral("El camp plantilla ha de ser més gran que zero.")},
        {"find12017", "2", QStringLiteral("Només poden posar 0 o 1")},
        {"find42018", "1", QStringLiteral("Només poden posar 0")},
        {"find232017", "0", QStringLiteral("Només poden posar 1")},
        {"fitxempdni", "12345678A", QStringLiteral("Ha d'introduir un NIF o NIE vàlid           ")},
        {"fimportremuneracio", "1000000000", QStringLiteral("El valor introduït ha de ser menor o igual que 999.999.999,99.")},
        {"fdiaf", "32", QStringLiteral("Ha d'introduir un dia correcte")},
        {"fdiaf", "30", QStringLiteral("La data no és vàlida")},  // not in February
    };
    // The month is set before the loop so that day 30 gets past the plain day check, which refuses
    // 32 with another text, and fails on the date as a whole. The month name carries a trailing
    // blank, as the month picker's names do.
    e("fmesf")->setText(QStringLiteral("Febrer "));
    for (const auto& c : casos) {
        MessageRecorder rec;
        // Queued before typing, because the message opens while the Tab key is still being
        // handled.
        rec.answer(plat::MsgResult::Ok);
        teclear(c.campo, QString::fromLatin1(c.valor));
        // Comparing with a one-element list also proves that sending the focus back does not run
        // the check a second time.
        EXPECT_EQ(rec.texts(), QStringList{c.mensaje}) << c.campo << " " << c.valor;
        EXPECT_EQ(e(c.campo)->text(), QString::fromLatin1(c.valor)) << c.campo;
        EXPECT_EQ(e(c.campo)->selectedText(), QString::fromLatin1(c.valor)) << c.campo;
        EXPECT_TRUE(e(c.campo)->hasFocus()) << c.campo;
        e(c.campo)->clear();  // or leaving it would refuse it again
    }
    // Accepted values take their stored form.
    MessageRecorder rec;
    // Amounts gain two decimals and thousands points: "12" becomes "12,00" and "1234567,8" becomes
    // "1.234.567,80". The identity number "1234567-l" loses its dash, gets a capital letter and is
    // padded with a zero to eight digits, giving "01234567L".
    teclear("fitxemplantilla", QStringLiteral("12"));
    teclear("fitxemptanc", QStringLiteral("2016"));
    teclear("fitxempanyf", QStringLiteral("2018"));
    teclear("fitxempfac", QStringLiteral("1234567,8"));
    teclear("fitxempdni", QStringLiteral("1234567-l"));
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('|').toStdString();
    EXPECT_EQ(e("fitxemplantilla")->text(), "12,00");
    EXPECT_EQ(e("fitxemptanc")->text(), "2016");
    EXPECT_EQ(e("fitxempfac")->text(), "1.234.567,80");
    EXPECT_EQ(e("fitxempdni")->text(), "01234567L");

    // The hidden participations run their rule when a value is loaded: above 100 % in all is refused.
    MessageRecorder cien;
    cien.answer(plat::MsgResult::Ok);
    // The exit signal is emitted by hand because a hidden field cannot take the focus. The first
    // value leaves the sum at 60 and passes in silence; the second makes it 110 and brings the
    // only message.
    e("participacion1")->setText(QStringLiteral("60"));
    emit e("participacion1")->OnExit();
    e("participacion2")->setText(QStringLiteral("50"));
    emit e("participacion2")->OnExit();
    EXPECT_EQ(cien.texts(), QStringList{QString::fromUtf8("Ha de reomplir el quadre de la distribució del capital "
                                                          "totalment o fins que s'especifiqui el 100% de la participació.")});
    // The refused figure is kept and formatted like the accepted one, so the rule warns without
    // changing the shares.
    EXPECT_EQ(e("participacion1")->text(), "60,00");
    EXPECT_EQ(e("participacion2")->text(), "50,00");
}

// The same code goes into three postal fields, and each must fill its own pair of town and county
// fields. The first two belong to the "yes" answer and the third to the "no" answer.
TEST_F(FrameReglas, EachPostalCodeFillsItsOwnTownAndCounty) {
    const struct {
        const char* resposta;
        const char* cp;
        const char* municipi;
        const char* comarca;
    } casos[] = {
        {"fitxemppj1", "fitxempcp", "fitxempmuni", "fitxempcomar"},
        {"fitxemppj1", "dadgcp_par", "dadgmunici_par", "dadgcomarca_par"},
        {"fitxemppj2", "fitxempdadescp_1", "fitxempdadesmunici_1", "fitxempdadescomarca_1"},
    };
    MessageRecorder rec;
    // The "no" answer empties the project place filled before: it asks first.
    rec.answer(plat::MsgResult::Yes);
    for (const auto& c : casos) {
        // Ticking a box that is already ticked sends no signal, so the second case does not
        // disturb the first. Only the third case changes the answer.
        b(c.resposta)->setChecked(true);
        teclear(c.cp, QStringLiteral("17001"));
        EXPECT_EQ(e(c.municipi)->text(), "Girona") << c.cp;
        EXPECT_EQ(e(c.comarca)->text(), QString::fromUtf8("Gironès")) << c.cp;
    }
    // One question for the whole loop: the switch to "no" in the third case finds the project
    // place filled by the second.
    EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8("Si canvia aquesta resposta s'esborraran les dades del lloc de "
                                                         "realització del projecte. Vol continuar?")});
}

TEST_F(FrameReglas, KeyFiltersAndHelpOnEntryBySizeTable) {
    MessageRecorder rec(true);
    b("fitxemppj1")->setChecked(true);
    entrar(e("fitxempcp"));
    // The letter and the comma are dropped as they are typed, so six keys leave four digits.
    QTest::keyClicks(e("fitxempcp"), QStringLiteral("08a0,1"));
    EXPECT_EQ(e("fitxempcp")->text(), "0801");
    // Four digits would be refused on leaving, and the focus would come back here instead of
    // moving on to the next field.
    e("fitxempcp")->clear();
    entrar(e("fitxempfac"));
    // Points and commas reach an amount (its exit check reads them); the keypad's decimal key is the comma.
    QTest::keyClicks(e("fitxempfac"), QStringLiteral("1.2,3,4"));
    EXPECT_EQ(e("fitxempfac")->text(), "1.2,3,4");
    e("fitxempfac")->clear();
    QTest::keyClicks(e("fitxempfac"), QStringLiteral("12"));
    QTest::keyClick(e("fitxempfac"), Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(e("fitxempfac"), QStringLiteral("5"));
    EXPECT_EQ(e("fitxempfac")->text(), "12,5");
    // Help only while the field is empty, at the frame's sizes.
    Ayudas ayudas;
    // Six entries give four help pages. The name field is empty both times and opens its page
    // twice; the acronym opens its page once, since it holds "AC" on the second visit; the 2017
    // indicator opens its page and the 2018 one does not.
    entrar(e("fitxempnom"));
    entrar(e("fitxempsigla"));
    QTest::keyClicks(e("fitxempsigla"), QStringLiteral("AC"));
    entrar(e("fitxempnom"));
    entrar(e("fitxempsigla"));
    entrar(e("find12017"));
    QTest::keyClicks(e("find12017"), QStringLiteral("1"));
    entrar(e("find12018"));  // help only for the first year
    EXPECT_EQ(ayudas.vistas,
              QStringList({"ajuda32.rvf 220x350", "ajuda33.rvf 220x350", "ajuda32.rvf 220x350", "ajuda80.rvf 300x450"}));
}

// These copies follow the text itself, not the exit of the field: setText alone, with no focus
// change, must update the dependent fields. That also covers values put in by a load.
TEST_F(FrameReglas, CopiedAndComposedNames) {
    b("fitxemppj1")->setChecked(true);
    e("fitxempnom")->setText("Acme SL");
    e("fitxemprepresentantnom")->setText("Anna");
    e("fitxemprepresentantcognom1")->setText("Puig");
    e("fitxemprepresentantcognom2")->setText("Soler");
    e("fitxemppersoconnom")->setText("Joan");
    e("fitxemppersoconcognom1")->setText("Vila");
    e("fitxempConTecnicnom")->setText("Marta");
    e("fitxempConTecniccognom2")->setText("Roca");
    EXPECT_EQ(e("fitxempempresa")->text(), "Acme SL");
    EXPECT_EQ(e("fitxempsenyor")->text(), "Anna Puig Soler");
    EXPECT_EQ(e("fitxemprepresentant")->text(), "Anna Puig Soler");
    // The expected value comes from the same NombreCompleto helper, so these two lines check which
    // parts are passed and in what position, with one surname left out. The literal spacing is
    // checked by the full name above.
    EXPECT_EQ(e("fitxemppersocon")->text(), NombreCompleto("Joan", "Vila", ""));
    EXPECT_EQ(e("fitxempConTecnic")->text(), NombreCompleto("Marta", "", "Roca"));
    e("ea5")->setText("1.000,00");
    EXPECT_EQ(e("fitxempinvpre")->text(), "1.000,00");
    // The total adds the years that are filled in: 1.000,50 plus 20,25 gives 1.020,75.
    e("fdespesa2018")->setText("1.000,50");
    e("fdespesa2020")->setText("20,25");
    EXPECT_EQ(e("fdespesatotalanys")->text(), "1.020,75");
    e("indrecerca")->setText("5");
    // Exactly one request, so none of the names, copies and yearly amounts set above asked the
    // owner for new totals.
    EXPECT_EQ(propietario.totales, 1);
}

// Follows one answer through its three states. "Yes" opens the company and project place fields,
// "no" keeps the company but swaps the place for the other set of fields, and no answer closes
// them all.
TEST_F(FrameReglas, LegalFormGroupsSwitchTags25To27) {
    // Yellow marks a field the user can fill and grey a closed one. A field filled only by its
    // button stays white although it is disabled.
    const QColor amarillo(254, 244, 205), gris(239, 239, 239);
    frame.Reglas().DeshabilitarGruposPJ();  // as the form does when it opens an application
    EXPECT_FALSE(e("fitxempnom")->isEnabled());
    b("fitxemppj1")->setChecked(true);
    EXPECT_TRUE(e("fitxempnom")->isEnabled());
    EXPECT_EQ(e("fitxempnom")->Color(), amarillo);
    EXPECT_FALSE(e("fitxemptipus")->isEnabled());  // filled by its button
    EXPECT_EQ(e("fitxemptipus")->Color(), QColor(Qt::white));
    EXPECT_TRUE(frame.Control<QWidget>("BitBtn_entjur")->isEnabled());
    EXPECT_TRUE(e("dadgdirecc_par")->isEnabled());
    EXPECT_FALSE(e("fitxempdadesnom_2")->isEnabled());
    // One field is filled in each set, so the next steps show which of the two is emptied.
    e("fitxempnom")->setText("Acme SL");
    e("dadgdirecc_par")->setText("Carrer Major 1");

    MessageRecorder rec;
    // Two answers are queued because two changes ask: going from "yes" to "no" empties the project
    // place, and later removing the answer empties the company data.
    rec.answer(plat::MsgResult::Yes);
    rec.answer(plat::MsgResult::Yes);
    b("fitxemppj2")->setChecked(true);
    // The two boxes exclude each other without a question of their own; what asks is the loss of
    // data.
    EXPECT_FALSE(b("fitxemppj1")->isChecked());
    EXPECT_FALSE(e("dadgdirecc_par")->isEnabled());
    EXPECT_EQ(e("dadgdirecc_par")->text(), "");
    EXPECT_EQ(e("dadgdirecc_par")->Color(), gris);
    EXPECT_TRUE(e("fitxempdadesnom_2")->isEnabled());
    // The company fields apply to both answers, so the name outlives the change to "no".
    EXPECT_EQ(e("fitxempnom")->text(), "Acme SL");

    // Neither answer: the company and centre fields no longer apply.
    b("fitxemppj2")->setChecked(false);
    EXPECT_FALSE(e("fitxempnom")->isEnabled());
    EXPECT_EQ(e("fitxempnom")->text(), "");
    EXPECT_FALSE(frame.Control<QWidget>("BitBtn_entjur")->isEnabled());
    EXPECT_EQ(
        rec.texts(),
        QStringList({QString::fromUtf8("Si canvia aquesta resposta s'esborraran les dades del lloc de realització del "
                                       "projecte. Vol continuar?"),
                     QString::fromUtf8("Si canvia aquesta resposta s'esborraran les dades de l'empresa. Vol continuar?")}));
    // While the frame loads an annex the groups are left to the form.
    frame.Cargando = true;
    // The box takes its tick but opens nothing, since a load restores the state of the fields
    // itself.
    b("fitxemppj1")->setChecked(true);
    EXPECT_FALSE(e("fitxempnom")->isEnabled());
}

// Separates two things the groups control: whether the boxes can be used, and whether an answer is
// required.
TEST_F(FrameReglas, LegalFormGroupsKeepTheFramesTicksAndRequireTheBoxesOnlyForYes) {
    TGrupoEx* anim = frame.Control<TGrupoEx>("Fanim");
    ASSERT_NE(anim, nullptr);
    // One shareholder is put in to show at the end that closing the groups leaves the table alone.
    filas("GridCapital_par", {{"ALFA", "1,00", "1,00", "100,00"}});
    frame.Reglas().DeshabilitarGruposPJ();
    EXPECT_FALSE(anim->Obligado());
    b("fitxemppj2")->setChecked(true);
    EXPECT_TRUE(b("fitxempanim1")->isEnabled());
    EXPECT_FALSE(anim->Obligado());  // "no" opens the boxes without requiring an answer
    b("fitxemppj1")->setChecked(true);
    // The requirement follows the "yes" answer alone and is switched on again when the answer
    // changes back from "no".
    EXPECT_TRUE(anim->Obligado());
    b("fitxempanim1")->setChecked(true);
    // Neither answer: the boxes close but keep their ticks, and the shareholders stay.
    b("fitxemppj1")->setChecked(false);
    EXPECT_FALSE(b("fitxempanim1")->isEnabled());
    EXPECT_TRUE(b("fitxempanim1")->isChecked());
    EXPECT_FALSE(anim->Obligado());
    EXPECT_EQ(columna("GridCapital_par", 0), QStringList{"ALFA"});
}

// Covers the dependent page through its whole life: shown with its help by the "yes" box, kept
// when the user declines to lose the table, and hidden with the table and total emptied once the
// user agrees.
TEST_F(FrameReglas, OtherAidAnswerShowsItsPageAndClearingAsksBeforeEmptyingTheTable) {
    Ayudas ayudas;
    b("fsol2")->setChecked(true);
    ASSERT_TRUE(frame.PaginaVisible("AdvTabSheet3"));
    TPaginas* p = frame.AdvPageControl2();
    EXPECT_EQ(p->tabText(p->indexOf(frame.Pagina("AdvTabSheet3"))), QString::fromUtf8("Declaració d'altres ajuts "));
    EXPECT_EQ(ayudas.vistas, QStringList{"ajuda36.rvf 200x350"});
    filas("mem2_7", {{"ACC", "1", "Projecte", "", "1.234,50"}, {"ACC", "2", "Altre", "", "10,00"}});
    // The rows were written straight into the grid, so the total has to be asked for: 1.234,50
    // plus 10,00 gives 1.244,50.
    frame.ActualizarTotalesDeclaracion(frame.Grid("mem2_7"));
    EXPECT_EQ(e("mem2_7_11_4")->text(), "1.244,50");

    const QString pregunta = QString::fromUtf8(
        "Ha modificat la declaració d'ajudes rebudes i/o sol·licitades pel mateix projecte, això pot afectar a les "
        "dades descrites al full adjunt, desitja continuar?");
    {
        MessageRecorder rec;
        rec.answer(plat::MsgResult::No);
        // The question comes after the click has already unticked the box, so answering No has to
        // tick it again. The row count of 3 is the title plus both untouched rows.
        b("fsol2")->setChecked(false);
        EXPECT_EQ(rec.texts(), QStringList{pregunta});
        EXPECT_TRUE(b("fsol2")->isChecked());
        EXPECT_EQ(frame.Grid("mem2_7")->RowCount(), 3);
    }
    {
        // The "no" answer clears the "yes" box, which asks.
        MessageRecorder rec;
        rec.answer(plat::MsgResult::Yes);
        // Only the rule of the box being unticked asks, so there is one question although two
        // boxes change.
        b("fsol1")->setChecked(true);
        EXPECT_EQ(rec.texts(), QStringList{pregunta});
        EXPECT_FALSE(b("fsol2")->isChecked());
        EXPECT_FALSE(frame.PaginaVisible("AdvTabSheet3"));
        // An emptied table is the title plus one blank row, and its total reads "0,00" instead of
        // being blank.
        EXPECT_EQ(frame.Grid("mem2_7")->RowCount(), 2);
        EXPECT_EQ(columna("mem2_7", 1), QStringList{""});
        EXPECT_EQ(e("mem2_7_11_4")->text(), "0,00");
    }
}

// The answers depend on one another from top to bottom. Taking back one near the top must clear
// and close everything below it, but only after a single confirmation.
TEST_F(FrameReglas, QuestionnaireChainClearsInCascade) {
    // Ticked from the top down, as a user would reach them; the last one opens the free text field
    // that is checked at both ends of the test.
    b("fsol41")->setChecked(true);
    EXPECT_TRUE(frame.PaginaVisible("AdvTabSheet10"));
    b("frespsol1")->setChecked(true);
    b("frespsol4")->setChecked(true);
    b("frespsol8")->setChecked(true);
    b("frespsol9")->setChecked(true);
    b("frespsol13")->setChecked(true);
    ASSERT_TRUE(e("faltra_activitat")->isEnabled());
    e("faltra_activitat")->setText("Una altra");
    // A change that would clear answers given below asks first; No leaves every answer as it was.
    MessageRecorder rec;
    // Each No is queued just before its own click. The first change is inside the chain and the
    // second at its top, so they ask with different texts.
    rec.answer(plat::MsgResult::No);
    b("frespsol3")->setChecked(true);
    rec.answer(plat::MsgResult::No);
    b("fsol42")->setChecked(true);
    EXPECT_EQ(rec.texts(),
              QStringList({QString::fromUtf8("Si canvia aquesta resposta s'esborraran les dades de les preguntes que en "
                                             "depenen. Vol continuar?"),
                           QString::fromUtf8("Si canvia aquesta resposta s'esborraran les dades del qüestionari ane. Vol "
                                             "continuar?")}));
    // The declined boxes must fall back to unticked as well, or two opposite answers would be
    // ticked at once.
    EXPECT_FALSE(b("frespsol3")->isChecked());
    EXPECT_FALSE(b("fsol42")->isChecked());
    EXPECT_TRUE(frame.PaginaVisible("AdvTabSheet10"));
    for (const char* n : {"fsol41", "frespsol1", "frespsol4", "frespsol8", "frespsol9", "frespsol13"})
        EXPECT_TRUE(b(n)->isChecked()) << n;
    EXPECT_EQ(e("faltra_activitat")->text(), "Una altra");
    // "No" at the top, confirmed, unticks every answer below it, each through its own rule, with
    // one question.
    rec.clear();
    rec.answer(plat::MsgResult::Yes);
    b("fsol42")->setChecked(true);
    // The recorder was cleared, so this counts only the confirmed change. The rules further down
    // must not ask again while the cascade runs.
    EXPECT_EQ(rec.texts().size(), 1);
    EXPECT_FALSE(frame.PaginaVisible("AdvTabSheet10"));
    for (const char* n : {"frespsol1", "frespsol4", "frespsol8", "frespsol9", "frespsol13"})
        EXPECT_FALSE(b(n)->isChecked()) << n;
    // This list is not the one above: frespsol3, 5 and 11 were not ticked, yet they must be closed
    // too, so that nobody can answer a question whose parent answer is gone.
    for (const char* n : {"frespsol3", "frespsol5", "frespsol9", "frespsol11"}) EXPECT_FALSE(b(n)->isEnabled()) << n;
    EXPECT_FALSE(e("faltra_activitat")->isEnabled());
    EXPECT_EQ(e("faltra_activitat")->text(), "");
}

// Running totals over the years, where a gap must neither break the sum nor reset it.
TEST_F(FrameReglas, CumulativeIndicatorsCountAnEmptyYearAsZero) {
    MessageRecorder rec;
    e("find12017")->setText("1");
    e("find12018")->setText("0");
    e("find32017")->setText("10,00");
    e("find32019")->setText("5,00");  // 2018 left empty
    e("find42017")->setText("0");
    e("find52018")->setText("3");
    e("find62018")->setText("4");
    // Called directly because setText does not leave the field, and leaving it is what normally
    // starts the calculation.
    frame.Reglas().CalcularIndicadores();
    EXPECT_EQ(e("facumind12017")->text(), "1");
    // 2017 holds 1 and 2018 holds 0, so the sum stays 1, and the years left empty carry that 1 on
    // to 2023.
    EXPECT_EQ(e("facumind12018")->text(), "1");
    EXPECT_EQ(e("facumind12023")->text(), "1");
    EXPECT_EQ(e("facumind32018")->text(), "10,00");
    // The 10,00 of 2017 passes through the empty 2018 unchanged, and 2019 adds its 5,00 to reach
    // 15,00.
    EXPECT_EQ(e("facumind32019")->text(), "15,00");
    EXPECT_EQ(e("facumind42023")->text(), "0");
    // This one adds two indicators of the same year, 3 plus 4. With both parts empty, as in 2017,
    // the result stays blank instead of showing zero.
    EXPECT_EQ(e("find72018")->text(), "7,00");
    EXPECT_EQ(e("find72017")->text(), "");
    e("find12018")->setText("1");
    frame.Reglas().CalcularIndicadores();
    // Now both 2017 and 2018 hold 1, but the result is 1 and not 2: for this yes-or-no indicator
    // the accumulated value says that it has been met at some time.
    EXPECT_EQ(e("facumind12018")->text(), "1");
    // An indicator's exit recomputes.
    teclear("find12019", "1");
    EXPECT_EQ(e("facumind12019")->text(), "1");
    EXPECT_TRUE(rec.texts().isEmpty());
}

// The signal is a field whose text flips with each change, so only a comparison before and after
// means anything. An even number of changes brings the first text back and looks like no change at
// all.
TEST_F(FrameReglas, ChangeSignalTogglesValidatButNotWhileAParticipantLoads) {
    const QString antes = e("validat")->text();
    b("fsol7")->setChecked(true);
    const QString una = e("validat")->text();
    EXPECT_NE(una, antes);
    b("fsol8")->setChecked(true);  // clears fsol7 too: each of the two boxes toggles once
    EXPECT_EQ(e("validat")->text(), una);
    propietario.cargando = true;
    const QString cargando = e("validat")->text();
    b("fsol7")->setChecked(true);
    // Even an explicit request is ignored while the owner says it is loading, so the guard lies in
    // the signal itself and not only in the boxes that raise it.
    frame.Reglas().MarcarCambio();
    EXPECT_EQ(e("validat")->text(), cargando);
}

// Drives the add and delete buttons through their real dialog. New rows must go after the existing
// ones, and each command that changes the table must leave the change signal different.
TEST_F(FrameReglas, ShareholderCommandsKeepTheirRowsAndSignalTheChange) {
    TStringAlignGrid* g = frame.Grid("GridCapital_par");
    auto* afegir = frame.Control<QToolButton>("btnCapitalAfegir_par");
    ASSERT_NE(afegir, nullptr);
    // Fills the dialog and accepts one shareholder. Accepting does not close the dialog, so
    // several can be entered in a row and the caller has to cancel to leave.
    auto accionista = [](TFDeclaracion* d, const char* nom, const char* pct) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        d->Campo("nom")->setText(nom);
        d->Campo("plantilla")->setText("10,00");
        d->Campo("facturacio")->setText("1.000,00");
        d->Campo("participacio")->setText(pct);
        d->AceptarExecute();
    };
    const QString v0 = e("validat")->text();
    {
        ModalDriver modal;
        // The steps are handed over before the click, because the click does not return until the
        // modal dialog has closed.
        modal.then([&](QDialog* d) {
            auto* dd = static_cast<TFDeclaracion*>(d);
            accionista(dd, "ALFA", "50,00");
            accionista(dd, "BETA", "30,00");
            dd->CancelarExecute();
        });
        QTest::mouseClick(afegir, Qt::LeftButton);
    }
    EXPECT_EQ(columna("GridCapital_par", 0), QStringList({"ALFA", "BETA"}));
    // The signal flips between two texts, so a difference after two accepted rows means an odd
    // number of flips. One flip per row would have restored the first text.
    EXPECT_NE(e("validat")->text(), v0);
    {
        ModalDriver modal;
        modal.then([&](QDialog* d) {
            accionista(static_cast<TFDeclaracion*>(d), "GAMMA", "20,00");
            static_cast<TFDeclaracion*>(d)->CancelarExecute();
        });
        QTest::mouseClick(afegir, Qt::LeftButton);
    }
    // The first free row is used only when the table is empty; here the new shareholder goes below
    // the two already present.
    EXPECT_EQ(columna("GridCapital_par", 3), QStringList({"50,00", "30,00", "20,00"}));
    // 50 plus 30 plus 20. The three shares come from two separate visits to the dialog, so nothing
    // was overwritten.
    EXPECT_EQ(frame.Reglas().SumaCapital(), 100);
    // Closing without accepting leaves the table as it was.
    {
        ModalDriver modal;
        modal.then([](QDialog* d) { static_cast<TFDeclaracion*>(d)->CancelarExecute(); });
        QTest::mouseClick(afegir, Qt::LeftButton);
    }
    // The title row plus three shareholders.
    EXPECT_EQ(g->RowCount(), 4);
    // Deleting the second moves the third up; deleting down to none keeps one empty row.
    const QString v1 = e("validat")->text();
    // Row 0 holds the titles, so row 2 is the second shareholder, BETA.
    g->SetRow(2);
    QTest::mouseClick(frame.Control<QToolButton>("btnCapitalEliminar_par"), Qt::LeftButton);
    EXPECT_EQ(columna("GridCapital_par", 0), QStringList({"ALFA", "GAMMA"}));
    EXPECT_NE(e("validat")->text(), v1);
    // Two shareholders are left. The first of the two calls removes ALFA, GAMMA moves up into its
    // place, and the second call removes GAMMA.
    g->SetRow(1);
    frame.Reglas().btnCapitalEliminar_parClick();
    frame.Reglas().btnCapitalEliminar_parClick();
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(columna("GridCapital_par", 0), QStringList{""});
}

// Editing must change the selected row in place, without adding one or touching its neighbour, and
// only an accepted edit counts as a change.
TEST_F(FrameReglas, ShareholderEditRewritesTheSelectedRowAndSignalsTheChange) {
    filas("GridCapital_par", {{"ALFA", "10,00", "1.000,00", "60,00"}, {"BETA", "5,00", "500,00", "40,00"}});
    TStringAlignGrid* g = frame.Grid("GridCapital_par");
    auto* editar = frame.Control<QToolButton>("btnCapitalEditar_par");
    ASSERT_NE(editar, nullptr);
    g->SetRow(2);
    const QString v0 = e("validat")->text();
    {
        ModalDriver modal;
        modal.then([](QDialog* d) {
            auto* dd = static_cast<TFDeclaracion*>(d);
            QApplication::setActiveWindow(dd);
            ASSERT_TRUE(QTest::qWaitForWindowActive(dd));
            // The dialog must open filled from the selected row; an empty or wrong name would mean
            // that another row is about to be overwritten.
            EXPECT_EQ(dd->Campo("nom")->text(), "BETA");
            dd->Campo("participacio")->setText("30,00");
            dd->AceptarExecute();
        });
        QTest::mouseClick(editar, Qt::LeftButton);
    }
    EXPECT_EQ(columna("GridCapital_par", 0), QStringList({"ALFA", "BETA"}));
    EXPECT_EQ(columna("GridCapital_par", 3), QStringList({"60,00", "30,00"}));
    // 60 plus 30. Editing accepts shares that do not reach 100; that is left to the participant
    // checks.
    EXPECT_EQ(frame.Reglas().SumaCapital(), 90);
    const QString v1 = e("validat")->text();
    EXPECT_NE(v1, v0);
    // Closed without accepting: the row and the change signal stay as they were.
    {
        ModalDriver modal;
        modal.then([](QDialog* d) { static_cast<TFDeclaracion*>(d)->CancelarExecute(); });
        QTest::mouseClick(editar, Qt::LeftButton);
    }
    EXPECT_EQ(columna("GridCapital_par", 3), QStringList({"60,00", "30,00"}));
    EXPECT_EQ(e("validat")->text(), v1);
}

// Uses two tables that need different care after a delete: one numbers its rows, the other feeds
// totals.
TEST_F(FrameReglas, DeclarationTablesDeleteRenumbersAndTotalsFollow) {
    filas("mem2_9", {{"1", "Protocol"}, {"2", "Formació"}, {"3", "Canal de denúncia"}});
    TStringAlignGrid* g = frame.Grid("mem2_9");
    g->SetRow(2);
    QTest::mouseClick(frame.Control<QToolButton>("SpeedButton5"), Qt::LeftButton);
    // The last row was numbered 3 and becomes 2, while its text moves up unchanged, so the
    // numbering never shows a gap.
    EXPECT_EQ(columna("mem2_9", 0), QStringList({"1", "2"}));
    EXPECT_EQ(columna("mem2_9", 1), QStringList({"Protocol", "Canal de denúncia"}));

    filas("mem2_8", {{"E1", "P", "", "100,00", "50,00"}, {"E2", "Q", "", "1.000,00", "5,50"}});
    // Selects E1 for deletion. With both rows the totals would be 1.100,00 and 55,50; what remains
    // must be the figures of E2 alone.
    frame.Grid("mem2_8")->SetRow(1);
    frame.Reglas().Action2Execute(frame.Grid("mem2_8"));  // what the hidden SpeedButton2 runs
    EXPECT_EQ(e("mem2_8_11_2")->text(), "1.000,00");
    EXPECT_EQ(e("mem2_8_11_3")->text(), "5,50");
    // Edit on the title row or an empty table does nothing.
    frame.Reglas().LimpiarGrid(frame.Grid("mem2_8"));
    // No ModalDriver is waiting here, so a dialog that opened by mistake would hold the test up.
    frame.Reglas().Action3Execute(frame.Grid("mem2_8"));
    EXPECT_EQ(e("mem2_8_11_2")->text(), "0,00");
}

// Runs the checks on three states of the same frame: an empty table with no contribution, wrong
// sums, and a correct participant. The order of the findings is part of what is compared.
TEST_F(FrameReglas, ParticipantChecksWriteTheirThreeFindings) {
    const QString vacio = QString::fromUtf8("El camp \"distribució de capital\" no pot estar buit. @GridCapital_par-1");
    const QString cien = QString::fromUtf8(
        "Ha de reomplir el quadre de la distribució del capital fins que s'especifiqui el 100% de participació. "
        "@GridCapital_par-1");
    const QString plan = QString::fromUtf8(
        "El import consignat al camp \"Total despesa subvencionable per anys\" ha de ser igual que el valor consignat "
        "al camp \"Total cost subvencionable\" @fdespesatotalanys-1");
    // Triggered through the amount in ea5 but reported on dcd3, so the name after the "@" is not
    // the field this test fills.
    const QString contribucio = QString::fromUtf8(
        "La contribució al pressupost del projecte de l'empresa/entitat participant ha de ser més gran que zero. @dcd3-1");
    Errores err;
    // A blank yearly total and a cost of 0,00 count as equal, so the comparison of totals stays
    // silent. An empty table gets its own message and not the one about reaching 100 %.
    e("ea5")->setText("0,00");
    e("fdespesatotalanys")->setText("");
    EXPECT_FALSE(frame.ValidarObligados(&err, "sol"));
    EXPECT_EQ(err.lista, QStringList({vacio, contribucio}));

    err.Limpiar();
    // The shares add up to 90, and the yearly total misses the cost by one cent, which is enough
    // to be reported. The positive cost removes the finding about the contribution.
    filas("GridCapital_par", {{"A", "1,00", "1,00", "50,00"}, {"B", "1,00", "1,00", "40,00"}});
    e("ea5")->setText("1.000,00");
    e("fdespesatotalanys")->setText("999,99");
    frame.ValidarObligados(&err, "sol");
    EXPECT_EQ(err.lista, QStringList({cien, plan}));

    err.Limpiar();
    // Now 50, 30 and 20 make exactly 100 and both totals are equal, so nothing may be left in the
    // list.
    filas("GridCapital_par", {{"A", "1,00", "1,00", "50,00"}, {"B", "1,00", "1,00", "30,00"}, {"C", "1,00", "1,00", "20,00"}});
    e("fdespesatotalanys")->setText("1.000,00");
    frame.ValidarObligados(&err, "sol");
    EXPECT_TRUE(err.lista.isEmpty()) << err.lista.join('|').toStdString();
}

// Builds a reply like the lookup service's, with decimal points instead of the frame's commas. The
// tax number and the first shareholder's staff figure can be varied; the second shareholder's
// staff figure is always empty, to keep "no figure" apart from "not a number".
QDomDocument Empreses(const QString& nif, const QString& aplant = QStringLiteral("12.5")) {
    QDomDocument d;
    d.setContent(
        QStringLiteral("<empreses><empresa><nif>%1</nif><nom>Nova SA</nom><cp>08001</cp>"
                       "<animlucre></animlucre><dadeseco><exercici><any>2017</any>"
                       "<facturacio>1234567.89</facturacio><plantilla>12</plantilla><distribcap>"
                       "<accionista><anom>X</anom><aplant>%2</aplant><afact>100</afact><apercent>60</apercent></accionista>"
                       "<accionista><anom>Y</anom><aplant></aplant><afact>1</afact><apercent>40</apercent></accionista>"
                       "</distribcap></exercici></dadeseco></empresa></empreses>")
            .arg(nif, aplant));
    return d;
}

// Follows the lookup from the exit of the tax number field to the loaded data. It must be asked
// only when the number has changed, need the user's consent, and write everything or nothing.
TEST_F(FrameReglas, TaxNumberAsksTheServiceOncePerChangedExitAndLoadsAllOrNothing) {
    b("fitxemppj1")->setChecked(true);
    QStringList preguntas;
    QDomDocument respuesta = Empreses("B12345674");
    // Both variables are captured by reference: the list shows what was asked, and changing the
    // reply later in the test changes what the service answers next.
    reglas_frame::SetConsultaEmpresa([&](const QString& nif) {
        preguntas << nif;
        return respuesta;
    });
    // Set before the field is entered, so it is the value the exit compares with, and leaving
    // without typing counts as unchanged.
    e("fitxemnif")->setText("B12345674");
    // Unchanged: nothing asked.
    teclear("fitxemnif", QString());
    // The lookup's effects can arrive through the event loop after the exit, so pending events are
    // run before concluding that nothing was asked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(preguntas.isEmpty());

    // Changed (typed with separators): normalised, then padded, asked once; Yes loads it all.
    e("fitxemnif")->clear();
    {
        MessageRecorder rec;
        // The first answer accepts the question about loading the data and the second closes the
        // notice that it was loaded.
        rec.answer(plat::MsgResult::Yes);
        rec.answer(plat::MsgResult::Ok);
        entrar(e("fitxemnif"));
        e("fitxemnif")->setText(QStringLiteral("b-1234567-4"));  // pasted: longer than the typing limit
        QTest::keyClick(e("fitxemnif"), Qt::Key_Tab);
        // The messages appear after the key press has returned, so the test waits for both while
        // the recorder is still alive.
        EXPECT_TRUE(QTest::qWaitFor([&] { return rec.texts().size() == 2; }));
        EXPECT_EQ(rec.texts(), QStringList({"Vol carregar les dades de l'empresa amb NIF B12345674?",
                                            "Les dades de l'empresa s'han carregat correctament."}));
    }
    // The service gets the number in its stored form, without dashes and with a capital letter.
    EXPECT_EQ(preguntas, QStringList{"B12345674"});
    EXPECT_EQ(e("fitxempnom")->text(), "Nova SA");
    // The reply only carries the name once; this field is filled by the copy rule, which therefore
    // has to run during a load too.
    EXPECT_EQ(e("fitxempempresa")->text(), "Nova SA");
    // The figure 1234567.89 of the reply is shown in the frame's own format. The empty profit
    // element further down ticks the second box of its pair.
    EXPECT_EQ(e("fitxempfac")->text(), "1.234.567,89");
    EXPECT_EQ(e("fitxemplantilla")->text(), "12,00");
    EXPECT_TRUE(b("fitxempanim2")->isChecked());
    EXPECT_EQ(columna("GridCapital_par", 1), QStringList({"12,50", ""}));  // an empty figure is an empty cell
    EXPECT_EQ(columna("GridCapital_par", 3), QStringList({"60,00", "40,00"}));

    // A figure that is no number changes nothing.
    e("fitxempnom")->setText("Vella SL");
    {
        MessageRecorder rec;
        rec.answer(plat::MsgResult::Ok);
        // Only the first shareholder's staff figure is bad, yet the company name, which is valid
        // in the reply, must not be written either. All figures have to be checked before the
        // first field changes.
        EXPECT_FALSE(frame.Reglas().CargarDatosEmpresa(Empreses("B12345674", "dotze"), "B12345674"));
        EXPECT_EQ(rec.texts(), QStringList{"Les dades de l'empresa no s'han carregat correctament."});
    }
    EXPECT_EQ(e("fitxempnom")->text(), "Vella SL");
    EXPECT_EQ(columna("GridCapital_par", 0), QStringList({"X", "Y"}));

    // An answer about another company is no answer: no question.
    respuesta = Empreses("A11111111");
    e("fitxemnif")->clear();
    {
        MessageRecorder rec;
        teclear("fitxemnif", QStringLiteral("B12345674"));
        // Waits until the second lookup has really taken place; checking for silence before that
        // would prove nothing. The events run afterwards give a wrong question the chance to show
        // up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return preguntas.size() == 2; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(rec.texts().isEmpty());
    }
    EXPECT_EQ(e("fitxempnom")->text(), "Vella SL");
}

}  // namespace

namespace {

// Checks the help from both ends: each button opens its page at its size, and every page named by
// the frame exists as a file where the program looks for it.
TEST_F(FrameReglas, HelpButtonsOpenTheirPagesAndEveryPageShips) {
    Ayudas ayudas;
    // The order here is the order of the expected list below. BitBtn4 and BitBtn6 share one page,
    // so it appears there twice.
    for (const char* n : {"BitBtn3", "BitBtn8", "BitBtn18", "BitBtn20", "BtnMateixes2", "BitBtn9", "BitBtn1", "BitBtn2",
                          "BitBtn4", "BitBtn6", "BtnMinimis", "BitBtn10"}) {
        auto* boton = frame.Control<QAbstractButton>(QString::fromLatin1(n));
        ASSERT_NE(boton, nullptr) << n;
        boton->click();
    }
    EXPECT_EQ(ayudas.vistas,
              QStringList({"Ajuda55.rvf 410x450", "Ajuda69.rvf 450x500", "Ajuda78.rvf 350x300", "Ajuda119.rvf 300x350",
                           "Ajuda31.rvf 410x450", "Ajuda70.rvf 300x400", "Ajuda121.rvf 400x600", "Ajuda48.rvf 400x600",
                           "Ajuda64.rvf 250x350", "Ajuda64.rvf 250x350", "Ajuda62.rvf 250x400", "Ajuda120.rvf 250x350"}));
    // Every page a field or button of the frame names is shipped with the program.
    QStringList paginas;
    // Keeps the file name and drops the size after the blank.
    for (const QString& v : ayudas.vistas) paginas << v.section(' ', 0, 0);
    // Collects the pages tied to fields by their help number. Buttons are left out because their
    // pages were already recorded by the clicks.
    for (QObject* o : frame.ComponentesFrame().Lista())
        if (ayuda::NumeroAyuda(o) != 0 && !qobject_cast<QAbstractButton*>(o))
            paginas << ayuda::FicheroAyudaCampo(ayuda::NumeroAyuda(o));
    for (const char* p : {"ajuda36.rvf", "ajuda79.rvf"}) paginas << QString::fromLatin1(p);
    paginas.removeDuplicates();
    for (const QString& p : paginas) {
        // Copies the page from the build and then looks for it through the program's own path
        // function, so a page missing from the build and a wrong folder both fail.
        carpeta.copyFromBuild(QStringLiteral("Ajuda/") + p);
        EXPECT_TRUE(QFileInfo(ayuda::RutaAyuda(p)).isFile()) << p.toStdString();
    }
}

}  // namespace

namespace {

// Gathers rules in which one control decides whether others are open, required or emptied, each
// with its own question where data would be lost.
TEST_F(FrameReglas, MemoLimitsHiddenShareholderFieldsAndTheHarassmentAnswer) {
    // A vinculation note keeps two lines; pasted lines beyond them are dropped.
    b("fsol39")->setChecked(true);
    auto* obs = frame.Control<TMemoEx>("fobservacions1");
    ASSERT_TRUE(obs->isEnabled());
    obs->SetText("u\r\ndos\r\ntres");
    EXPECT_EQ(obs->Text(), "u\r\ndos");
    entrar(obs);
    // Return on a note that already has two lines is swallowed, so the limit holds for typing as
    // well as for text set from outside.
    QTest::keyClick(obs, Qt::Key_Return);
    EXPECT_EQ(obs->Text(), "u\r\ndos");
    // The "no" empties the note: asked first, No keeps both.
    MessageRecorder rec;
    rec.answer(plat::MsgResult::No);
    b("fsol40")->setChecked(true);
    EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8("Si canvia aquesta resposta s'esborraran les dades de les "
                                                         "observacions sobre la vinculació. Vol continuar?")});
    // Declining has to restore the tick of the first box, since the note it keeps open is still
    // there.
    EXPECT_TRUE(b("fsol39")->isChecked());
    EXPECT_EQ(obs->Text(), "u\r\ndos");
    rec.answer(plat::MsgResult::Yes);
    b("fsol40")->setChecked(true);
    EXPECT_FALSE(obs->isEnabled());
    EXPECT_EQ(obs->Text(), "");
    // The other measures apply only while their box is ticked.
    auto* altres = frame.Control<TMemoEx>("faltres_mesures");
    EXPECT_FALSE(altres->isEnabled());
    b("fmesura10")->setChecked(true);
    EXPECT_TRUE(altres->isEnabled());
    // Opening the memo also makes it required: ticking "other" without saying what would leave the
    // answer incomplete.
    EXPECT_TRUE(altres->Obligado());

    // A loaded shareholder name enables its figures; emptying it empties and disables them.
    e("accionista1")->setText("Alfa SA");
    EXPECT_TRUE(e("participacion1")->isEnabled());
    e("participacion1")->setText("60,00");
    e("accionista1")->setText("");
    EXPECT_FALSE(e("participacion1")->isEnabled());
    EXPECT_EQ(e("participacion1")->text(), "");

    // Unticking the harassment answer with measures asks its own question.
    b("fsol4")->setChecked(true);
    EXPECT_TRUE(frame.PaginaVisible("AdvTabSheet9"));
    // One measure is entered so that there is something to lose when the answer changes.
    filas("mem2_9", {{"1", "Protocol"}});
    rec.clear();
    rec.answer(plat::MsgResult::Yes);
    // Ticking this box unticks fsol4, and it is the latter's rule that asks, hides the page and
    // empties the table.
    b("fsol3")->setChecked(true);
    EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(
                               "Ha modificat la declaració dels mitjans adoptats per prevenir i detectar casos "
                               "d'assetjament sexual i d'assetjament per raó de sexe, això pot afectar a les dades "
                               "descrites al full adjunt, desitja continuar?")});
    EXPECT_FALSE(frame.PaginaVisible("AdvTabSheet9"));
    EXPECT_EQ(columna("mem2_9", 1), QStringList{""});
}

}  // namespace

namespace {

// Each picker is opened by the code behind its button and answered by a prepared step. Only two
// lists are copied to the program folder, so that the lack of a third can be tested as well.
TEST_F(FrameReglas, PickersFillTheirFieldsAndAMissingListSaysNothing) {
    carpeta.copyFromBuild(QStringLiteral("Llistats/TipoEmpresa.bd"));
    carpeta.copyFromBuild(QStringLiteral("Llistats/mesos.bd"));
    b("fitxemppj1")->setChecked(true);
    ModalDriver md;
    // The steps are used one per dialog in the order they are queued, so the queue further down
    // must match the order of the calls that open the dialogs.
    md.then([](QDialog* d) {
        auto* s = qobject_cast<TFseleccion*>(d);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->height(), 500);
        // Row 1 is the first entry below the titles; which entry it is does not matter, only that
        // the field gets filled.
        s->StringGrid1->SetRow(1);
        s->Aceptar();
    });
    QTest::mouseClick(frame.Control<QAbstractButton>("BitBtn_entjur"), Qt::LeftButton);
    EXPECT_EQ(md.count(), 1);
    EXPECT_FALSE(e("fitxemptipus")->text().isEmpty());
    // The territorial list is not in this program folder: no box, no change.
    {
        MessageRecorder rec;
        // The field starts with a value so that a picker without its list cannot empty it
        // unnoticed.
        e("dimensio_par")->setText("Local");
        QTest::mouseClick(frame.Control<QAbstractButton>("BitBtndimensio_par"), Qt::LeftButton);
        EXPECT_TRUE(rec.texts().isEmpty());
        EXPECT_EQ(e("dimensio_par")->text(), "Local");
    }
    // The activity codes: the company's with their notes, the centre's with an empty note.
    e("fitxempcnae")->setText("2620");
    md.then([](QDialog* d) {
        auto* p = qobject_cast<TFCnae*>(d);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->Panel4->isVisible());
        EXPECT_EQ(p->RichView1->toPlainText(),
                  QStringLiteral("NOTA: A l'hora de cercar el seu epígraf cal tenir en compte que el llistat és el del CCAE "
                                 "2009."));
        // The picker opens already searching for the code in the field.
        EXPECT_TRUE(p->a1->isChecked());
        EXPECT_EQ(p->abuscar->text(), QStringLiteral("2620"));
        d->reject();
    });
    md.then([](QDialog* d) {
        auto* p = qobject_cast<TFCnae*>(d);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->ModoIAE());
        EXPECT_EQ(p->RichView1->toPlainText(),
                  QStringLiteral("NOTA: A l'hora de cercar el seu epígraf cal tenir en compte que el llistat es divideix en "
                                 "tres classificacions segons es tracti d'activitats empresarials, professionals o "
                                 "artístiques. Cal que afegeixin al seu epígraf com a primer dígit el 1, 2 o 3 en funció de "
                                 "la classificació si no s'ha considerat abans."));
        // Sets the result as a choice in the picker would and then closes it, which keeps this
        // test independent of the contents of the code list.
        p->Aceptado = true;
        p->Codigo = QStringLiteral("1.504");
        d->accept();
    });
    md.then([](QDialog* d) {
        auto* p = qobject_cast<TFCnae*>(d);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->Panel4->isVisible());
        EXPECT_EQ(p->RichView1->toPlainText(), QString());
        d->reject();
    });
    md.then([](QDialog* d) {
        auto* m = qobject_cast<TFMeses*>(d);
        ASSERT_NE(m, nullptr);
        m->Nombre = QStringLiteral("Març ");
        d->accept();
    });
    // The first argument chooses between the two code lists, true being the IAE one, and the last
    // says whether the note is filled in. The first and third dialogs are rejected, so only the
    // IAE field may change.
    frame.Reglas().SeleccionarCodigo(false, "fitxempcnae", true);
    frame.Reglas().SeleccionarCodigo(true, "fitxempiae", true);
    frame.Reglas().SeleccionarCodigo(false, "fitxempdadescnae_1", false);
    frame.Reglas().BitBtnMes2Click();
    EXPECT_EQ(e("fitxempcnae")->text(), "2620");
    EXPECT_EQ(e("fitxempiae")->text(), "1.504");
    EXPECT_EQ(e("fmesf")->text(), QString::fromUtf8("Març "));
}

}  // namespace

namespace {

// The scroll area that shows the page box of that name.
QScrollArea* AreaDe(TFrame_empresas& frame, const char* caja) {
    // Walks up from the named box to the nearest enclosing scroll area. An unknown name gives null
    // straight away, and the callers assert on that.
    for (QWidget* p = frame.findChild<QWidget*>(QString::fromLatin1(caja)); p; p = p->parentWidget())
        if (auto* a = qobject_cast<QScrollArea*>(p)) return a;
    return nullptr;
}

// One notch of the mouse wheel over the area: positive up, negative down.
void Rueda(QScrollArea* area, int delta) {
    // Qt delivers wheel events of a scroll area to its viewport, not to the area itself. The event
    // is sent directly and not posted, so the scroll bar can be read as soon as this returns.
    const QPointF centro = QRectF(area->viewport()->rect()).center();
    QWheelEvent ev(centro, area->viewport()->mapToGlobal(centro), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &ev);
}

// Every page of the frame, the declaration pages too, moves a notch as far as the desktop's wheel
// setting says.
TEST_F(FrameReglas, WheelOverEveryPageMovesByTheDesktopsLines) {
    // A low window makes the pages taller than their view, without which there would be nothing to
    // scroll.
    frame.resize(1300, 240);
    // These pages normally appear only with their answers, so they are made visible directly,
    // avoiding the help and questions of those rules.
    for (const char* pagina : {"AdvTabSheet3", "AdvTabSheet5"}) frame.SetPaginaVisible(pagina, true);
    for (const auto& [pagina, caja] : {std::pair{"AdvTabSheet3", "sc9"}, std::pair{"AdvTabSheet5", "sc5"}}) {
        frame.AdvPageControl2()->setCurrentWidget(frame.Pagina(pagina));
        QScrollArea* area = AreaDe(frame, caja);
        ASSERT_NE(area, nullptr) << caja;
        QScrollBar* barra = area->verticalScrollBar();
        // Room to scroll past the frame's height, so the limit is the rule's and not the bar's
        // (made here: the page's own height follows the fields' font).
        area->widget()->setMinimumHeight(area->widget()->height() + 2 * frame.height());
        // The new minimum height reaches the scroll bar through posted layout events; until they
        // are delivered the bar still has its old range.
        QApplication::sendPostedEvents();
        ASSERT_GT(barra->maximum(), frame.height() + 10) << caja;
        // The distance is worked out from the same settings the rule should use, so the test holds
        // on any desktop: with three lines and a step of 20, a notch moves 60.
        const int muesca = QApplication::wheelScrollLines() * barra->singleStep();
        // A very small notch could hide the difference between the right distance and some fixed
        // one.
        ASSERT_GE(muesca, 20) << caja;
        barra->setValue(0);
        Rueda(area, -120);
        EXPECT_EQ(barra->value(), muesca) << caja;
        Rueda(area, -120);
        EXPECT_EQ(barra->value(), 2 * muesca) << caja;
        Rueda(area, 120);
        EXPECT_EQ(barra->value(), muesca) << caja;
        // The first notch up returns to the top and the second must stop there instead of going
        // below zero.
        Rueda(area, 120);
        Rueda(area, 120);
        EXPECT_EQ(barra->value(), 0) << caja;
        // Down goes on to the end of the page.
        for (int i = 0; i < 200; ++i) Rueda(area, -120);
        EXPECT_EQ(barra->value(), barra->maximum()) << caja;
    }
    // Other pages keep the ordinary wheel.
    QScrollArea* primera = AreaDe(frame, "sc4");
    ASSERT_NE(primera, nullptr);
    frame.AdvPageControl2()->setCurrentIndex(0);
    primera->verticalScrollBar()->setValue(0);
    Rueda(primera, -120);
    // Only some movement is asked for here, because the exact distance belongs to Qt's own wheel
    // handling.
    EXPECT_GT(primera->verticalScrollBar()->value(), 5);
}

}  // namespace

// A rule that names a control by text can only fail when it is installed. It must do so loudly,
// with the name of the control, instead of leaving a field without its rule.
TEST_F(FrameReglas, ARuleNamingAMissingControlFailsTheInstall) {
    // The fixture's frame is complete by now, so removing one control and installing a fresh set
    // of rules over it recreates a misspelt or deleted name.
    delete frame.Control<QWidget>("fitxempcp");
    // A second install makes the tables' command buttons again.
    for (QObject* o : frame.ComponentesFrame().Lista())
        if (qobject_cast<QToolButton*>(o)) delete o;
    TReglasFrame r(frame);
    TListaReglas lista;
    lista.AnyadirDeFrame(r);
    try {
        // Runs the install step of each rule set in the list; the missing control has to stop it
        // with an exception.
        lista.Ejecutar(&IReglas::Instalar);
        ADD_FAILURE() << "installed without fitxempcp";
    } catch (const std::logic_error& e) {
        // The text must contain the control's name, so that whoever renamed it can find the rule.
        // Inside this block, e is the exception and hides the fixture's helper of the same name.
        EXPECT_NE(std::string(e.what()).find("fitxempcp"), std::string::npos) << e.what();
    }
}
