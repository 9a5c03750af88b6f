/*
 * Tests the rules of the applicant's fields, first as plain check functions and then through a
 * test form. The form tests move the focus with entrar and salir or send real keys and clicks,
 * then compare the field's text, the messages caught by MessageRecorder, the help requests caught
 * by Ayudas and the calls logged in Llamadas. Replies to message boxes, dialogs and company
 * lookups are prepared beforehand, so each must be set before the action that uses it. A lookup
 * finishes after the focus change that starts it, which is why those tests wait or process events
 * before they compare.
 */
#include "FormularioReglasPrueba.h"
#include "DoblesServicios.h"
#include "TestSupport.h"
#include "common/UMensajes.h"
#include "framework/CheckBoxEx.h"
#include "framework/UComprobaciones.h"
#include "framework/UServicioAyuda.h"
#include "platform/ProgramFolder.h"
#include "subforms/UCnae.h"
#include "subforms/UMeses.h"

#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextBrowser>
#include <vector>

using namespace testing_support;
using namespace reglas_prueba;

namespace {

// Collects the help requests made during its lifetime. The observer it registers captures this
// object's address, so the object has to stay where it was built, and the destructor must
// unregister it before vistas goes away.
struct Ayudas {
    std::vector<ayuda::TPeticionAyuda> vistas;
    Ayudas() {
        ayuda::SetObservadorAyuda([this](const ayuda::TPeticionAyuda& p) {
            vistas.push_back(p);
            return false;
        });
    }
    // An empty observer replaces the lambda; without this, a later help request would write into a
    // destroyed vector.
    ~Ayudas() { ayuda::SetObservadorAyuda({}); }
    // One line per request in order of arrival, with the height before the width: a page 205 high
    // and 328 wide gives "ajuda11.rvf 205x328".
    QStringList textos() const {
        QStringList r;
        for (const auto& p : vistas) r << QStringLiteral("%1 %2x%3").arg(p.Fichero).arg(p.Alto).arg(p.Ancho);
        return r;
    }
};

}  // namespace

// A check takes the text by reference, may rewrite it in its stored form, and returns the message
// to show, or an empty string when it accepts. The table runs the checks that share that plain
// signature; those with a second argument follow one by one.
TEST(ReglasSolicitante, ExitChecksAsPlainFunctions) {
    ProgramaPrueba programa;
    // The messages are compared in full, including the blanks at the end of some of them, so
    // trimming a text in the checks breaks its row. The letter of a Spanish tax number comes from
    // its digits modulo 23: 12345678 leaves 14, which is Z, so the same digits with A are refused;
    // 1234567 leaves 19, which is L. "B-1234567" has only eight characters without its hyphen, is
    // padded to "0B1234567" and fits no accepted form. A postal code is not padded: "0801" is
    // refused for its length although it starts with 08.
    const struct {
        QString (*comprobar)(QString&);
        const char* entrada;
        const char* guardado;  // value kept when accepted
        QString mensaje;       // empty: accepted
    } casos[] = {
        // Tax numbers lose their separators before they are padded to nine characters.
        {comprobar::DNI, "1234567-l", "01234567L", {}},
        {comprobar::DNI, "12345678z", "12345678Z", {}},
        {comprobar::DNI, "12345678A", "12345678A", QStringLiteral("Ha d'introduir un NIF o NIE vàlid           ")},
        {comprobar::NIF, "1234567-L", "01234567L", {}},
        {comprobar::NIF, "B-1234567-4", "B12345674", {}},
        {comprobar::NIF, "b12345674", "B12345674", {}},
        {comprobar::NIF, "B-1234567", "0B1234567", QStringLiteral("Ha d'introduir un NIF o NIE o CIF vàlid")},
        {comprobar::CodigoPostal, "46001", "46001", QStringLiteral("El codi postal ha de començar per 08, 17, 25 o 43.")},
        {comprobar::CodigoPostal, "0801", "0801",
         QStringLiteral("El codi postal s'ha d'introduir amb 5 dígits. Per exemple: 08080")},
        {comprobar::CodigoPostal, "17001", "17001", {}},
        {comprobar::Mail, "a@b.c", "a@b.c", {}},
        {comprobar::Mail, "a@b.c@d.e", "a@b.c@d.e", QStringLiteral("No pot haver més d'un mail al camp mail")},
        {comprobar::Mail, "@b.c", "@b.c",
         QStringLiteral("Ha de posar una adreça de correu vàlida. Per exemple: nom@domini.cat")},
        {comprobar::Telefono, "93123456", "93123456",
         QStringLiteral("El telèfon s'ha d'introduir amb 9 dígits i sense espais intermedis")},
        {comprobar::Fax, "93123456", "93123456",
         QStringLiteral("El fax s'ha d'introduir amb 9 dígits i sense espais intermedis")},
        {comprobar::Exercici, "2018", "2018", QStringLiteral("L'any haurà de ser 2016 o 2017")},
        {comprobar::Exercici, "2017", "2017", {}},
        {comprobar::Importe, "1234,5", "1.234,50", {}},
        {comprobar::Importe, "-1", "-1",
         QStringLiteral("Ha d'introduir una quantitat positiva i com a màxim amb dos decimals. Per exemple: "
                        "12345,67")},
        {comprobar::Participacion, "33,333", "33,33", {}},
        {comprobar::Participacion, "100,01", "100,01",
         QStringLiteral("El percentatge ha d'estar entre 0 i 100. Per exemple: 54,61")},
    };
    for (const auto& c : casos) {
        // Each row gets its own string because the check may edit it in place. The literals hold
        // UTF-8, hence the explicit conversion.
        QString v = QString::fromUtf8(c.entrada);
        EXPECT_EQ(c.comprobar(v), c.mensaje) << c.entrada;
        // The stored text is compared for accepted rows only; for a refused value the message
        // alone decides.
        if (c.mensaje.isEmpty()) {
            EXPECT_EQ(v, QString::fromUtf8(c.guardado)) << c.entrada;
        }
    }
    // The founding year names its bound with a point where the text holds its placeholder.
    QString any = QStringLiteral("2019");
    // The limit itself is allowed: 2019 is refused and 2018 passes below.
    EXPECT_EQ(comprobar::AnyFundacio(any), QStringLiteral("L'any no pot ser posterior a 2018.           "));
    any = QStringLiteral("2018");
    EXPECT_EQ(comprobar::AnyFundacio(any), QString());
    // Amounts with a maximum, staff and the declaration's day.
    QString imp = QStringLiteral("99999999999");
    EXPECT_EQ(comprobar::ImporteMaximo(imp, 13),
              QStringLiteral("El valor introduït ha de ser menor o igual que 9.999.999.999,99."));
    imp = QStringLiteral("9999999999,99");
    EXPECT_EQ(comprobar::ImporteMaximo(imp, 13), QString());
    QString plantilla = QStringLiteral("0");
    // The second argument decides whether zero is refused. With false, "0" is accepted and stays
    // "0" instead of becoming "0,00", whereas "12,5" is brought to two decimals.
    EXPECT_EQ(comprobar::Plantilla(plantilla, true), QStringLiteral("El camp plantilla ha de ser més gran que zero."));
    plantilla = QStringLiteral("0");
    EXPECT_EQ(comprobar::Plantilla(plantilla, false), QString());
    EXPECT_EQ(plantilla, QStringLiteral("0"));
    plantilla = QStringLiteral("12,5");
    EXPECT_EQ(comprobar::Plantilla(plantilla, true), QString());
    EXPECT_EQ(plantilla, QStringLiteral("12,50"));
    QString dia = QStringLiteral("30");
    // The month arrives with a trailing blank and must still be recognised as February, which has
    // no day 30. With no month, only the day's own range counts: 30 passes and 32 gets a different
    // message.
    EXPECT_EQ(comprobar::Dia(dia, QStringLiteral("Febrer ")), QStringLiteral("La data no és vàlida"));
    EXPECT_EQ(comprobar::Dia(dia, QString()), QString());
    dia = QStringLiteral("32");
    EXPECT_EQ(comprobar::Dia(dia, QString()), QStringLiteral("Ha d'introduir un dia correcte"));
}

// Help is requested when the focus enters a field that is still empty, not when the field already
// holds text. The test also covers what typing and entering do to other fields and to the amount's
// format.
TEST(ReglasSolicitante, HelpOnEnteringAnEmptyFieldOnly) {
    // Declared before the form so that it observes from the start and is destroyed after it.
    Ayudas ayudas;
    TFormularioPrueba f;
    f.mostrar();
    EXPECT_TRUE(f.Solicitante->NoEncontrados().contains(QStringLiteral("dadesfac")));  // not in this fixture
    entrar(f.c("solemp"));
    EXPECT_EQ(ayudas.textos(), QStringList{QStringLiteral("ajuda11.rvf 205x328")});
    QTest::keyClicks(f.c("solemp"), QStringLiteral("acme"));
    entrar(f.c("soldni"));
    entrar(f.c("solemp"));
    // Still one request: entering soldni added none, and solemp was no longer empty the second
    // time.
    EXPECT_EQ(ayudas.vistas.size(), 1u);
    // The upper-case field copies itself into the company page, and the financing tables follow.
    EXPECT_EQ(f.c("dadesnom")->text(), QStringLiteral("ACME"));
    // Four letters were typed, so the totals ran four times: the copy and its recalculation follow
    // each change of text, not the exit from the field.
    EXPECT_EQ(f.Llamadas.count(QStringLiteral("TotalesCategorias")), 4);
    EXPECT_EQ(f.Llamadas.count(QStringLiteral("TotalesAnyos")), 4);
    // The amount edit form: help first, then the amount without its thousands points; a text
    // that is no amount stays as it is, for the exit check to refuse.
    f.c("dadesact1")->setText(QStringLiteral("fabricació 1.2"));
    entrar(f.c("dadesact1"));
    EXPECT_EQ(f.c("dadesact1")->text(), QStringLiteral("fabricació 1.2"));
    f.c("dadesact1")->setText(QStringLiteral("1.234,50"));
    // The focus has to go elsewhere first, because the points are taken out on entering and
    // dadesact1 already had the focus when its text was set.
    entrar(f.c("soldni"));
    entrar(f.c("dadesact1"));
    EXPECT_EQ(f.c("dadesact1")->text(), QStringLiteral("1234,50"));
    // dadesact1 was filled on both visits, so no help was requested for it.
    EXPECT_EQ(ayudas.vistas.size(), 1u);
    entrar(f.c("solimport"));
    EXPECT_EQ(ayudas.textos().last(), QStringLiteral("ajuda12.rvf 205x328"));
}

// Follows an amount from the keys to its stored form. Typing changes nothing; leaving either
// rewrites it with thousands points and two decimals or refuses it; entering again takes the
// points out.
TEST(ReglasSolicitante, AmountKeysAndTheAmountWithItsMaximum) {
    ProgramaPrueba programa;
    MessageRecorder rec;
    Ayudas ayudas;
    TFormularioPrueba f;
    f.mostrar();
    TPBEditEx* imp = f.c("solimport");
    // Typed without thousands points, with a decimal comma; a point before one or two final digits
    // is the decimal point; every key reaches the field; what is no amount is refused with the
    // amount check's message and stays, selected, for the user to correct.
    const QString kNoImporte =
        QStringLiteral("Ha d'introduir una quantitat positiva i com a màxim amb dos decimals. Per exemple: 12345,67");
    // The last point decides: in "12.50" and "12.5" it has one or two digits after it and becomes
    // the comma, giving "12,50", while in "1.250,00" the point groups thousands and stays. In each
    // row enCampo equals tecleado, which is how the table states that the key filter drops
    // nothing, not even letters.
    const struct {
        const char* tecleado;
        const char* enCampo;  // after the key filter
        const char* queda;    // after leaving
        bool rechazado;
    } casos[] = {
        {"12.50", "12.50", "12,50", false},          {"12.5", "12.5", "12,50", false},
        {"1.250,00", "1.250,00", "1.250,00", false}, {"1250", "1250", "1.250,00", false},
        {"1250,5", "1250,5", "1.250,50", false},     {"1.2a34,5,", "1.2a34,5,", "1.2a34,5,", true},
        {"12a.5x", "12a.5x", "12a.5x", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        rec.clear();
        // A reply is queued only where a box is expected, before the exit that opens it. In the
        // accepted rows nothing is prepared and the list of texts must stay empty.
        if (c.rechazado) rec.answer(plat::MsgResult::Ok);
        entrar(imp);
        imp->clear();
        QTest::keyClicks(imp, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(imp->text(), QString::fromUtf8(c.enCampo));
        salir(imp);
        EXPECT_EQ(rec.texts(), c.rechazado ? QStringList{kNoImporte} : QStringList{});
        EXPECT_EQ(imp->text(), QString::fromUtf8(c.queda));
        // An accepted amount lets the focus go; a refused one keeps it.
        EXPECT_EQ(imp->hasFocus(), c.rechazado);
        if (c.rechazado) {
            EXPECT_EQ(imp->selectedText(), QString::fromUtf8(c.queda));
        }
        // Clearing here lets the next row start clean. After a refusal the focus is still in the
        // field, and an empty field is left without a check.
        imp->clear();
    }
    // The keypad's decimal key types the decimal comma.
    entrar(imp);
    QTest::keyClicks(imp, QStringLiteral("1234"));
    // The key sent is a period with the keypad modifier, and the field must show a comma. A period
    // from the main keyboard stays a point until the exit, as "12.50" shows above.
    QTest::keyClick(imp, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(imp, QStringLiteral("5"));
    EXPECT_EQ(imp->text(), QStringLiteral("1234,5"));
    salir(imp);
    EXPECT_EQ(imp->text(), QStringLiteral("1.234,50"));
    // Entering it again shows it without thousands points.
    entrar(imp);
    EXPECT_EQ(imp->text(), QStringLiteral("1234,50"));
    imp->clear();
    QTest::keyClicks(imp, QStringLiteral("12345678901"));
    rec.clear();
    rec.answer(plat::MsgResult::Ok);
    salir(imp);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("El valor introduït ha de ser menor o igual que 9.999.999.999,99.")});
    EXPECT_EQ(imp->text(), QStringLiteral("12345678901"));
    EXPECT_TRUE(imp->hasFocus());
    // The amount has to go before the focus moves to soldiaf; leaving it in place would run the
    // check again with no reply queued.
    imp->clear();
    // Digit fields take digits only.
    entrar(f.c("soldiaf"));
    // The comma and the letter are dropped as they are typed, unlike in the amount field, where
    // they reach the text.
    QTest::keyClicks(f.c("soldiaf"), QStringLiteral("1,a2"));
    EXPECT_EQ(f.c("soldiaf")->text(), QStringLiteral("12"));
}

// A refusal must undo the user's move: the page of the refused field becomes current again, the
// focus returns to it and its text is selected, so that typing replaces it.
TEST(ReglasSolicitante, RefusedValueBringsItsPageBackAndStaysSelected) {
    ProgramaPrueba programa;
    MessageRecorder rec;
    Ayudas ayudas;
    TFormularioPrueba f;
    f.mostrar();
    TPBEditEx* cp = f.c("dadescp");
    entrar(cp);
    QTest::keyClicks(cp, QStringLiteral("46001"));
    // The user clicks another page's field: the check runs and brings the company page back.
    rec.answer(plat::MsgResult::Ok);
    TFilaPestanyas* pestanyas = f.Paginas->FilaPestanyas();
    // A real click on the first tab is needed, since it moves the focus and changes the page as a
    // user would. The tab's rectangle is read from the form already on screen.
    QTest::mouseClick(pestanyas, Qt::LeftButton, {}, pestanyas->RectPestanya(0).center());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("El codi postal ha de començar per 08, 17, 25 o 43.")});
    EXPECT_EQ(cp->text(), QStringLiteral("46001"));
    EXPECT_EQ(cp->selectedText(), QStringLiteral("46001"));
    EXPECT_TRUE(cp->hasFocus());
    // Checked apart from the focus: the field belongs to pagina2, and the click had asked for
    // another page.
    EXPECT_EQ(f.Paginas->currentWidget(), f.Paginas->Pagina(QStringLiteral("pagina2")));
    // An empty field passes, so the next move of the focus opens no box for the postal code.
    cp->clear();
    // The closed year has a fixed text.
    rec.clear();
    rec.answer(plat::MsgResult::Ok);
    entrar(f.c("dadesexertanc"));
    QTest::keyClicks(f.c("dadesexertanc"), QStringLiteral("2018"));
    salir(f.c("dadesexertanc"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("L'any haurà de ser 2016 o 2017")});
    EXPECT_EQ(f.c("dadesexertanc")->text(), QStringLiteral("2018"));
    EXPECT_TRUE(f.c("dadesexertanc")->hasFocus());
    // An empty field is never checked.
    f.c("dadesexertanc")->clear();
    salir(f.c("dadesexertanc"));
    // The one message is that of 2018. The recorder was not cleared after it, so a second refusal
    // would show up here.
    EXPECT_EQ(rec.texts().size(), 1);
}

// sol2 decides whether pagina6 and its table mem2_5 exist for the user. Unticking it would discard
// data, so the rule asks first, and must do so both when sol2 is clicked and when ticking sol1
// unticks it.
TEST(ReglasSolicitante, OtherAidToggleAsksBeforeItDropsThePageAndItsTable) {
    MessageRecorder rec;
    Ayudas ayudas;
    TFormularioPrueba f;
    f.mostrar();
    auto* sol1 = f.c<TCheckBoxEx>("sol1");
    auto* sol2 = f.c<TCheckBoxEx>("sol2");
    auto* grid = f.c<TStringAlignGrid>("mem2_5");
    // Ticking asks nothing, because there is nothing to lose yet: the page appears, the flag field
    // C_152 becomes "1" and the page's help is requested once.
    sol2->setChecked(true);
    EXPECT_TRUE(f.PaginaVisible(QStringLiteral("pagina6")));
    EXPECT_EQ(f.c("C_152")->text(), QStringLiteral("1"));
    EXPECT_EQ(ayudas.textos(), QStringList{QStringLiteral("ajuda36.rvf 200x350")});
    // Row 0 holds the headings, so three rows mean two aids entered. They give the question
    // something to protect and make the later emptying visible.
    grid->SetRowCount(3);
    grid->SetCells(0, 1, QStringLiteral("Agència"));
    grid->SetCells(0, 2, QStringLiteral("Ministeri"));
    // No: the answer stays, with its page and its table.
    rec.answer(plat::MsgResult::No);
    // The click lands eight pixels from the left edge at mid height, on the box itself.
    QTest::mouseClick(sol2, Qt::LeftButton, {}, QPoint(8, sol2->height() / 2));
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text,
              QStringLiteral("Ha modificat la declaració de les ajudes rebudes/sol·licitades per a les mateixes "
                             "despeses, això pot afectar a les dades descrites al full adjunt, desitja continuar?"));
    EXPECT_EQ(rec.shown()[0].buttons, plat::MsgButtons::YesNo);
    // The click had already unticked the box, so No has to tick it again, and doing so must not
    // ask a second time: a single message has been shown.
    EXPECT_TRUE(sol2->isChecked());
    EXPECT_TRUE(f.PaginaVisible(QStringLiteral("pagina6")));
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(f.c("C_152")->text(), QStringLiteral("1"));
    // Ticking the other answer unticks sol2, which asks again; Yes drops the page and empties the table.
    rec.answer(plat::MsgResult::Yes);
    QTest::mouseClick(sol1, Qt::LeftButton, {}, QPoint(8, sol1->height() / 2));
    EXPECT_EQ(rec.shown().size(), 2u);
    EXPECT_TRUE(sol1->isChecked());
    EXPECT_FALSE(sol2->isChecked());
    EXPECT_FALSE(f.PaginaVisible(QStringLiteral("pagina6")));
    EXPECT_EQ(f.c("C_152")->text(), QString());
    // An emptied table keeps two rows, the headings and one blank row, and its cells must be blank
    // as well.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(0, 1), QString());
    // While an application opens, the page comes without its help.
    ayudas.vistas.clear();
    f.EnCarga = true;
    sol2->setChecked(true);
    EXPECT_TRUE(f.PaginaVisible(QStringLiteral("pagina6")));
    EXPECT_TRUE(ayudas.vistas.empty());
    // The harassment answer shows its page the same way, without a flag field.
    f.EnCarga = false;
    f.c<TCheckBoxEx>("sol4")->setChecked(true);
    EXPECT_TRUE(f.PaginaVisible(QStringLiteral("pagina6c")));
    EXPECT_EQ(ayudas.textos(), QStringList{QStringLiteral("ajuda79.rvf 200x350")});
    rec.answer(plat::MsgResult::Yes);
    // Ticking sol3 unticks sol4, as sol1 does with sol2, and the question names this other
    // declaration. Yes hides pagina6c and has mem2_7 emptied, seen here through the logged call.
    f.c<TCheckBoxEx>("sol3")->setChecked(true);
    EXPECT_EQ(rec.shown().back().text,
              QStringLiteral("Ha modificat la declaració dels mitjans adoptats per prevenir i detectar casos "
                             "d'assetjament sexual i d'assetjament per raó de sexe, això pot afectar a les dades "
                             "descrites al full adjunt, desitja continuar?"));
    EXPECT_FALSE(f.PaginaVisible(QStringLiteral("pagina6c")));
    EXPECT_TRUE(f.Llamadas.contains(QStringLiteral("LimpiarGrid mem2_7")));
}

// In an exclusive pair, ticking one box unticks the other, but unticking leaves both free, so the
// user can go back to no answer. The form need not be shown, since these rules hang on changes of
// state and text.
TEST(ReglasSolicitante, ExclusiveGroupsAndDependentShareholderFields) {
    TFormularioPrueba f;
    auto* sol7 = f.c<TCheckBoxEx>("sol7");
    auto* sol8 = f.c<TCheckBoxEx>("sol8");
    sol7->setChecked(true);
    sol8->setChecked(true);
    EXPECT_FALSE(sol7->isChecked());
    sol8->setChecked(false);
    EXPECT_FALSE(sol7->isChecked());  // unticking ticks nothing
    // These two fields describe the shareholder named in fitxempac1 and are editable only while
    // that name is filled. Their background colour shows which state they are in.
    TPBEditEx* plan = f.c("fitxempacplan1");
    TPBEditEx* par = f.c("fitxempacpar1");
    f.c("fitxempac1")->setText(QStringLiteral("Inversions SA"));
    EXPECT_TRUE(plan->isEnabled() && par->isEnabled());
    EXPECT_EQ(plan->Color(), QColor(254, 244, 205));
    // Given a value first, so that the blank text at the end proves that removing the name also
    // erases the dependent data.
    plan->setText(QStringLiteral("12,00"));
    f.c("fitxempac1")->clear();
    EXPECT_FALSE(plan->isEnabled() || par->isEnabled());
    EXPECT_EQ(plan->Color(), QColor(239, 239, 239));
    EXPECT_EQ(plan->text(), QString());
}

// Leaving solnif with a changed number starts a lookup, and only an answer for that same number
// leads to the question and the load. The stages share one form and one recorder, so the counts of
// calls and messages accumulate from stage to stage.
TEST(ReglasSolicitante, TaxNumberAsksForTheCompanyDataOnlyWhenChanged) {
    ProgramaPrueba programa;
    MessageRecorder rec;
    EnvioPrueba envio;
    // The reply carries the number that was asked for; the rule compares the two before it offers
    // the data.
    envio.empresa = [](const QString& nif) {
        auto d = testing_support::RespuestaEmpresa();
        d->Get_Empresa().Set_Nif(nif);
        return d;
    };
    TFormularioPrueba f;
    f.mostrar();
    TPBEditEx* nif = f.c("solnif");
    entrar(nif);
    QTest::keyClicks(nif, QStringLiteral("b12345674"));
    // The copy follows the typing letter by letter, still in lower case. Leaving normalises
    // solnif, and the copy must then change with it.
    EXPECT_EQ(f.c("dadesdni")->text(), QStringLiteral("b12345674"));
    rec.answer(plat::MsgResult::Yes);
    salir(nif);
    // The question comes after the exit has returned, so the test waits for it instead of
    // comparing at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rec.shown().empty(); }));
    EXPECT_EQ(nif->text(), QStringLiteral("B12345674"));
    EXPECT_EQ(f.c("dadesdni")->text(), QStringLiteral("B12345674"));
    EXPECT_EQ(envio.llamadas, QStringList{QStringLiteral("ConsultarEmpresa B12345674")});
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, QStringLiteral("Vol carregar les dades de l'empresa amb NIF B12345674?"));
    EXPECT_TRUE(f.Llamadas.contains(QStringLiteral("CargarDatosEmpresa B12345674")));
    // Left unchanged: nothing asked.
    entrar(nif);
    salir(nif);
    // Pending events run first; otherwise a lookup still in the queue would escape the count
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(envio.llamadas.size(), 1);
    // An unknown tax number: the service gives nothing and nothing is said.
    envio.empresa = nullptr;
    entrar(nif);
    nif->setText(QStringLiteral("01234567L"));
    salir(nif);
    EXPECT_TRUE(QTest::qWaitFor([&] { return envio.llamadas.size() == 2; }));
    EXPECT_EQ(rec.shown().size(), 1u);
    // An answer for another company is no answer: nothing is asked.
    envio.empresa = [](const QString&) {
        auto d = testing_support::RespuestaEmpresa();
        d->Get_Empresa().Set_Nif(QStringLiteral("B12345674"));
        return d;
    };
    entrar(nif);
    nif->setText(QStringLiteral("12345678Z"));
    salir(nif);
    EXPECT_TRUE(QTest::qWaitFor([&] { return envio.llamadas.size() == 3; }));
    // The call being counted does not mean that its answer has been handled. Running the events
    // lets a wrong question appear before the count is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.shown().size(), 1u);
    // A load that fails is reported where the lookup began, and goes no further.
    envio.empresa = [](const QString& n) {
        auto d = testing_support::RespuestaEmpresa();
        d->Get_Empresa().Set_Nif(n);
        return d;
    };
    // Two replies are queued in the order they are used: Yes to the question about loading, then
    // Ok to the error. With the first question of the test that makes three messages.
    f.FallarCarga = true;
    rec.answer(plat::MsgResult::Yes);
    rec.answer(plat::MsgResult::Ok);
    entrar(nif);
    // It differs from the previous 12345678Z, so it counts as changed and is looked up again
    // although it was loaded once before.
    nif->setText(QStringLiteral("B12345674"));
    salir(nif);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rec.shown().size() == 3u; }));
    EXPECT_EQ(rec.shown().back().kind, plat::MsgKind::Error);
    EXPECT_EQ(rec.shown().back().text, QStringLiteral("Dades d'empresa il·legibles."));
}

// The lookup outlives the exit from the field, so the form may be destroyed while it is pending.
// The rule has to notice this before it touches a field or asks anything.
TEST(ReglasSolicitante, ClosingTheApplicationDuringTheCompanyLookupLeavesTheRuleNothingToTouch) {
    MessageRecorder rec;  // a question after the form is gone would fail the test
    EnvioPrueba envio;
    // QPointer turns null when the form is destroyed, which gives the wait below its condition and
    // makes the delete visible here. The form lives on the heap because the callback deletes it.
    QPointer<TFormularioPrueba> f = new TFormularioPrueba;
    envio.empresa = [&f](const QString& nif) {
        delete f.data();  // the user closed the application while the request was waiting
        auto d = testing_support::RespuestaEmpresa();
        // The answer is a matching company, one that would normally lead to the question. Only the
        // form's absence can explain the silence.
        d->Get_Empresa().Set_Nif(nif);
        return d;
    };
    f->mostrar();
    entrar(f->c("solnif"));
    QTest::keyClicks(f->c("solnif"), QStringLiteral("B12345674"));
    salir(f->c("solnif"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.isNull(); }));
    // The lookup did take place, so the empty list of messages does not come from a rule that
    // never ran.
    EXPECT_EQ(envio.llamadas.size(), 1);
    EXPECT_TRUE(rec.shown().empty());
}

// Both pickers use the same dialog class, told apart by ModoIAE, each with its own note. The
// handlers are queued in the order of the two clicks below, because each click blocks until its
// dialog is closed.
TEST(ReglasSolicitante, CodePickersCarryTheirNoteAndSearchTheFieldsCode) {
    ModalDriver md;
    TFormularioPrueba f;
    f.c("dadescnae")->setText(QStringLiteral("2620"));
    md.then([](QDialog* d) {
        auto* p = qobject_cast<TFCnae*>(d);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->ModoIAE());
        EXPECT_TRUE(p->Panel4->isVisible());
        EXPECT_EQ(p->RichView1->toPlainText(),
                  QStringLiteral("NOTA: A l'hora de cercar el seu epígraf cal tenir en compte que el llistat és el del CCAE "
                                 "2009."));
        // a1 is ticked and the search box already holds the field's text, so the picker opens on
        // the current code.
        EXPECT_TRUE(p->a1->isChecked());
        EXPECT_EQ(p->abuscar->text(), QStringLiteral("2620"));
        // Cancelling must leave dadescnae as it was, which is compared after the click.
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
        // The handler sets what a choice in the list would leave behind, the accepted flag and the
        // code, before it closes the dialog.
        p->Aceptado = true;
        p->Codigo = QStringLiteral("1.504");
        d->accept();
    });
    f.Solicitante->BitBtncnaeClick();
    EXPECT_EQ(f.c("dadescnae")->text(), QStringLiteral("2620"));
    f.Solicitante->BitBtniaeClick();
    EXPECT_EQ(f.c("dadesiae")->text(), QStringLiteral("1.504"));
}

// The day and the month are filled separately, so the pair is checked both after choosing the
// month and on leaving the day.
TEST(ReglasSolicitante, DeclarationDayAgainstItsMonth) {
    ProgramaPrueba programa;
    MessageRecorder rec;
    ModalDriver md;
    TFormularioPrueba f;
    f.mostrar();
    f.c("soldiaf")->setText(QStringLiteral("30"));
    md.then([](QDialog* d) {
        auto* m = qobject_cast<TFMeses*>(d);
        ASSERT_NE(m, nullptr);
        m->Nombre = QStringLiteral("Febrer");
        d->accept();
    });
    // Queued before the click: the picker closes and the date's message follows within the same
    // call.
    rec.answer(plat::MsgResult::Ok);
    f.Solicitante->BitBtnMesClick();
    // The month is kept even though the date is invalid; it is the day that the user is sent back
    // to correct.
    EXPECT_EQ(f.c("solmesf")->text(), QStringLiteral("Febrer"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("La data no és vàlida")});
    EXPECT_EQ(f.c("soldiaf")->text(), QStringLiteral("30"));
    EXPECT_EQ(f.c("soldiaf")->selectedText(), QStringLiteral("30"));
    // focusWidget names the child that last received the focus inside the form, even if the window
    // is not active after the modal dialog. hasFocus would also depend on the activation.
    EXPECT_EQ(f.focusWidget(), f.c("soldiaf"));
    f.mostrar();
    rec.answer(plat::MsgResult::Ok);
    // The old "30" is still selected, so the typing replaces it and gives "29", not "3029". 29
    // February is refused as well, with a second message, and stays in the field.
    QTest::keyClicks(f.c("soldiaf"), QStringLiteral("29"));
    salir(f.c("soldiaf"));
    EXPECT_EQ(rec.texts().size(), 2);
    EXPECT_EQ(f.c("soldiaf")->text(), QStringLiteral("29"));
}

// Guards against a rule that asks for a help page absent from the program's folder. A new page
// used by these rules has to be added to one of the two lists, by file name or by number.
TEST(ReglasSolicitante, TheHelpPagesOfTheseRulesAreShipped) {
    QStringList paginas{QStringLiteral("Ajuda55.rvf"), QStringLiteral("Ajuda31.rvf"), QStringLiteral("Ajuda27.rvf"),
                        QStringLiteral("Ajuda43.rvf")};
    for (int n : {11, 12, 13, 15, 17, 18, 19, 20, 21, 22, 23, 26, 28, 29, 33, 36, 51, 52, 54, 60, 61, 79})
        paginas << ayuda::FicheroAyudaCampo(n);
    for (const QString& p : paginas) {
        QFile f(plat::resolvePath(QStringLiteral(ZERIVA_BIN_DIR "/Ajuda/") + p));
        // Stops at the first page that cannot be opened and prints its name.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p.toStdString();
        const QString html = QString::fromUtf8(f.readAll());
        // The pages are HTML in spite of their extension. Looking for the heading catches an empty
        // file or one in another format, which opening alone would let through.
        EXPECT_TRUE(html.contains(QStringLiteral("<p class=\"heading\">"))) << p.toStdString();
    }
}
