// The company page's identity rules on the real application form: the legal-personality answer
// and its three field groups, the legal-entity types, the pick lists, the postal codes of the
// centre and of the project location, the composed names and the company data from the service.
#include "DoblesServicios.h"
#include "FormularioEmpresaPrueba.h"
#include "common/UMensajes.h"
#include "form/ReglasEmpresa.h"
#include "form/ReglasZEMVO.h"
#include "subforms/UCnae.h"
#include "subforms/UFseleccion.h"
#include "subforms/UListados.h"
#include "submission/UXMLDadesEmpreses.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QLineEdit>
#include <QFrame>

using namespace empresa_prueba;

namespace {

// The three grounds the tests compare: yellow for an edit open to typing in an open group, grey
// for a closed group, and white for an edit of an open group that is shown but cannot be typed in.
const QColor kAmarillo = campo::DesdeNumero(0xCDF4FE);
const QColor kGris = campo::DesdeNumero(0xEFEFEF);
const QColor kBlanco = Qt::white;

// Looks the text up by its identifier, so an expectation follows the message table instead of
// holding its own copy of the wording.
QString M(const char* id) { return ObtenerMensaje(QString::fromLatin1(id)); }

// A company-data answer for the tax number, with the given shareholders (name, staff, turnover, share).
std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType> Respuesta(const QString& nif, const QList<QStringList>& accionistas) {
    // Starts from the shared sample answer and overwrites it. The typed elements are handles on
    // that answer's content, so writing through the const `e` and `ex` changes what `d` returns.
    auto d = testing_support::RespuestaEmpresa();
    const UXMLDadesEmpreses::TXMLEmpresaType e = d->Get_Empresa();
    e.Set_Nif(nif);
    e.Set_Nom(QStringLiteral("INDÚSTRIES PROVA SA"));
    e.Set_Sigla(QStringLiteral("IPSA"));
    e.Set_Adreca(QStringLiteral("C. Major, 1"));
    e.Set_Cp(QStringLiteral("17001"));
    e.Set_Municipi(QStringLiteral("Girona"));
    e.Set_Comarca(QStringLiteral("Gironès"));
    e.Set_Formjurid(QStringLiteral("Societat anònima"));
    e.Set_Activitat(QStringLiteral("fabricació de peces"));
    e.Set_Ccae(QStringLiteral("2511"));
    e.Set_Telefon(QStringLiteral("972000000"));
    e.Set_Web(QStringLiteral("www.prova.cat"));
    e.Set_Anyfund(QStringLiteral("1990"));
    // Empty rather than yes or no: the loading test expects this to tick `noeranet`.
    e.Set_Animlucre(QString());
    const UXMLDadesEmpreses::TXMLExerciciType ex = e.Get_Dadeseco().Get_Exercici();
    ex.Set_Any(QStringLiteral("2017"));
    // The service writes figures with a decimal point and no thousands separator. The form must
    // show this one as 1.234.567,89 and the staff of 12.5 as 12,50.
    ex.Set_Facturacio(QStringLiteral("1234567.89"));
    ex.Set_Actiu(QStringLiteral("500000"));
    ex.Set_Plantilla(QStringLiteral("12.5"));
    // Each inner list must hold four texts, since they are read by position without a check. An
    // empty outer list adds no shareholder.
    for (const QStringList& a : accionistas) {
        const UXMLDadesEmpreses::TXMLAccionistaType x = ex.Get_Distribcap().Add();
        x.Set_Anom(a[0]);
        x.Set_Aplant(a[1]);
        x.Set_Afact(a[2]);
        x.Set_Apercent(a[3]);
    }
    return d;
}

}  // namespace

TEST_F(FormularioEmpresa, LegalPersonalitySwitchesTheCompanyCentreAndLocationGroups) {
    // Both are filled before any answer is given, so that the copies have something to show once
    // the company group opens.
    e("solemp")->setText(QStringLiteral("EMPRESA SA"));
    e("solnif")->setText(QStringLiteral("B12345674"));
    // Unanswered, as a new application opens: every group closed and grey.
    for (const char* n : {"dadessigla", "dadesnom_2", "dadgdirecc"}) {
        EXPECT_FALSE(e(n)->isEnabled()) << n;
        EXPECT_EQ(e(n)->Color(), kGris) << n;
    }
    EXPECT_FALSE(f->Control<QWidget>("BitBtnTipus")->isEnabled());

    // The first answer opens the company group and the project location but leaves the work centre
    // closed; the second, further down, opens the centre instead of the location.
    pulsar("pj1");
    EXPECT_TRUE(e("dadessigla")->isEnabled());
    EXPECT_EQ(e("dadessigla")->Color(), kAmarillo);
    EXPECT_TRUE(e("dadgdirecc")->isEnabled());
    EXPECT_FALSE(e("dadesnom_2")->isEnabled());
    EXPECT_TRUE(f->Control<QWidget>("BitBtnTipus")->isEnabled());
    EXPECT_TRUE(caja("innovacio_si")->isEnabled());
    // The requirement belongs to the group of boxes, not to the single box, so it is read through
    // `Grupo()`.
    EXPECT_TRUE(caja("innovacio_si")->Grupo()->Obligado());
    // The copies are white, closed to typing and show the applicant's name and tax number.
    for (const char* n : {"dadesnom", "dadesdni", "dadestipus"}) {
        EXPECT_FALSE(e(n)->isEnabled()) << n;
        EXPECT_EQ(e(n)->Color(), kBlanco) << n;
    }
    EXPECT_EQ(texto("dadesnom"), "EMPRESA SA");
    EXPECT_EQ(texto("dadesdni"), "B12345674");
    // One typed value in each open group: the short name must outlive the change to the second
    // answer, while the address is what that change would destroy and so what makes the form ask.
    teclear("dadessigla", QStringLiteral("EMP"));
    teclear("dadgdirecc", QStringLiteral("Carrer Nou 3"));

    // The "no" answer empties the project location typed in: it asks first, and No (the default)
    // keeps the answer and the address.
    const QString preguntaLloc = QStringLiteral(
        "Si canvia aquesta resposta s'esborraran les dades del lloc de realització del projecte. Vol continuar?");
    {
        MessageRecorder rec;
        // The reply has to be queued before the click, because the question is put and answered
        // while `pulsar` is still running.
        rec.answer(plat::MsgResult::No);
        pulsar("pj2");
        EXPECT_EQ(rec.texts(), QStringList{preguntaLloc});
        ASSERT_EQ(rec.shown().size(), 1u);
        EXPECT_EQ(rec.shown()[0].defaultButton, plat::MsgResult::No);
        EXPECT_EQ(rec.shown()[0].escapeButton, plat::MsgResult::No);
    }
    // A refusal has to undo the click itself: the first box is ticked again and the second is
    // clear, and the groups stay as they were for the first answer.
    EXPECT_TRUE(caja("pj1")->isChecked());
    EXPECT_FALSE(caja("pj2")->isChecked());
    EXPECT_EQ(texto("dadgdirecc"), "Carrer Nou 3");
    EXPECT_TRUE(e("dadgdirecc")->isEnabled());
    EXPECT_FALSE(e("dadesnom_2")->isEnabled());

    MessageRecorder rec;
    rec.answer(plat::MsgResult::Yes);
    pulsar("pj2");
    EXPECT_EQ(rec.texts(), QStringList{preguntaLloc});
    // Drops the text just checked, so that the counts below cover only the questions about
    // unticking.
    rec.clear();
    EXPECT_FALSE(caja("pj1")->isChecked());
    EXPECT_FALSE(e("dadgdirecc")->isEnabled());
    EXPECT_EQ(e("dadgdirecc")->Color(), kGris);
    // Only the location is emptied. The company group belongs to both answers, so its short name
    // is still there and still open three checks further on.
    EXPECT_EQ(texto("dadgdirecc"), "");
    EXPECT_TRUE(e("dadesnom_2")->isEnabled());
    EXPECT_TRUE(f->Control<QWidget>("BitBtncnae2")->isEnabled());
    EXPECT_EQ(texto("dadessigla"), "EMP");
    EXPECT_TRUE(e("dadessigla")->isEnabled());
    EXPECT_EQ(texto("dadesnom"), "EMPRESA SA");

    // Unticking the answer empties the company and centre groups and the shareholders.
    teclear("dadesnom_2", QStringLiteral("Centre"));
    // A tick and a shareholder are added to the typed texts, so that each kind of content the
    // unticking clears (edit, box and grid) has something to lose.
    caja("innovacio_si")->setChecked(true);
    TStringAlignGrid* capital = f->Grid(QStringLiteral("GridCapital"));
    capital->SetCells(0, 1, QStringLiteral("Accionista"));
    // Escape is No: everything stays.
    rec.answerEscape();
    // Clicking the box that is already ticked leaves neither answer, the state in which a new
    // application opens. The question therefore names the company and the centre, not the
    // location, which is already empty.
    pulsar("pj2");
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Si canvia aquesta resposta s'esborraran les dades de l'empresa i del "
                                                      "centre de treball. Vol continuar?")});
    EXPECT_TRUE(caja("pj2")->isChecked());
    EXPECT_EQ(texto("dadessigla"), "EMP");
    EXPECT_EQ(texto("dadesnom_2"), "Centre");
    EXPECT_TRUE(caja("innovacio_si")->isChecked());
    EXPECT_EQ(capital->Cells(0, 1), "Accionista");
    rec.answer(plat::MsgResult::Yes);
    pulsar("pj2");
    // Two since the record was cleared: the question left with Escape and the same question
    // answered Yes.
    EXPECT_EQ(rec.texts().size(), 2);
    EXPECT_FALSE(caja("pj1")->isChecked() || caja("pj2")->isChecked());
    EXPECT_EQ(texto("dadessigla"), "");
    EXPECT_EQ(texto("dadesnom_2"), "");
    EXPECT_FALSE(e("dadessigla")->isEnabled());
    EXPECT_FALSE(caja("innovacio_si")->isChecked());
    EXPECT_FALSE(caja("innovacio_si")->isEnabled());
    EXPECT_FALSE(caja("innovacio_si")->Grupo()->Obligado());
    EXPECT_EQ(capital->Cells(0, 1), "");
    // An emptied grid keeps its title row and one blank row, so its count is 2 and not 0 or 1. Row
    // 1 is the first row of data.
    EXPECT_EQ(capital->RowCount(), 2);
    EXPECT_FALSE(capital->isEnabled());
    EXPECT_FALSE(f->Control<QWidget>("BitBtnTipus")->isEnabled());
}

TEST_F(FormularioEmpresa, TheGroupsReadOnlyRowsOpenWhiteAndOnlyTheCopiesOutliveNoAnswer) {
    // The rows decide which edits stay closed to typing: read-only by their unlock (the copies) or by
    // their flag (the pickers' results), in the company group and in the centre group alike.
    e("solemp")->setText(QStringLiteral("EMPRESA SA"));
    // With both source fields filled, the copies can be told apart later from fields that were
    // simply emptied.
    e("solnif")->setText(QStringLiteral("B12345674"));
    pulsar("pj2");
    // Being disabled does not mean being grey here: the group is open, so these edits take the
    // white ground although no one can type in them.
    for (const char* n : {"dadesnom", "dadesdni", "dadestipus", "dadescnae", "dadesiae", "dadescnae_1"}) {
        EXPECT_FALSE(e(n)->isEnabled()) << n;
        EXPECT_EQ(e(n)->Color(), kBlanco) << n;
    }
    for (const char* n : {"dadessigla", "dadesnom_2"}) {
        EXPECT_TRUE(e(n)->isEnabled()) << n;
        EXPECT_EQ(e(n)->Color(), kAmarillo) << n;
    }
    // Text set from code reaches an edit that is closed to typing, so both activity codes can be
    // filled without running their picker. One lies in the company group and the other in the
    // centre group.
    e("dadescnae")->setText(QStringLiteral("2511"));
    e("dadescnae_1")->setText(QStringLiteral("2620"));
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Yes);
    pulsar("pj2");  // neither answer
    EXPECT_EQ(rec.texts().size(), 1);
    // The copies keep their text because they mirror `solemp` and `solnif`, which the answer does
    // not touch. The codes are data of the groups themselves and go with them.
    EXPECT_EQ(texto("dadesnom"), "EMPRESA SA");
    EXPECT_EQ(texto("dadesdni"), "B12345674");
    EXPECT_EQ(texto("dadescnae"), "");
    EXPECT_EQ(texto("dadescnae_1"), "");
}

TEST_F(FormularioEmpresa, LegalEntityTypesShowAndRequireTheirFields) {
    pulsar("pj1");
    const QStringList economicos{"dadesexertanc", "dadesfac", "dadesact", "dadesplantilla",
                                 "dadescnae",     "dadesiae", "dadesact1"};
    // Gathers the required fields in the order of the list above, so that comparing the result
    // with that list checks that all seven are required.
    auto obligados = [&] {
        QStringList r;
        for (const QString& n : economicos)
            if (e(n)->Obligado()) r << n;
        return r;
    };
    // The starting point matters: the first case releases these fields, which would show nothing
    // if they were not required to begin with.
    ASSERT_EQ(obligados(), economicos);
    const struct {
        const char* tipo;
        bool natu;     // dadesnatu shown, enabled and required
        bool empresa;  // dadesempresa shown and required, its button enabled
        // Whether the economic fields are required after the row, which is not always the row's
        // own doing: see the order of the cases.
        bool economicos;
    } casos[] = {
        {"Agrupació amb personalitat jurídica pròpia (en fase constitució)", true, false, false},
        // Blanks around the text do not change its type.
        {"  Acord contractual sense personalitat jurídica pròpia (Formalitzat) ", false, true, true},
        {"Agrupació amb personalitat jurídica pròpia (Constituïda)", true, false, false},
        // Any other entity leaves the economic fields' flags as they were.
        {"Societat anònima", false, false, false},
    };
    // All cases run on one form, so each starts from the state the last one left. The economic
    // fields go from required to released, required and released again, and the last case, which
    // does not touch them, expects the release it inherits from the third.
    for (const auto& c : casos) {
        // Written before the type, since it is the change of type that runs the rule. The text
        // then shows the outcome: it stays "x" where the nature applies and is emptied where it
        // does not.
        e("dadesnatu")->setText(QStringLiteral("x"));
        e("dadestipus")->setText(QString::fromUtf8(c.tipo));
        TPBEditEx* natu = e("dadesnatu");
        // `isHidden` reads the field's own flag. `isVisible` would also depend on whether its page
        // and window are on screen.
        EXPECT_EQ(!natu->isHidden(), c.natu) << c.tipo;
        EXPECT_EQ(natu->isEnabled(), c.natu) << c.tipo;
        EXPECT_EQ(natu->Obligado(), c.natu) << c.tipo;
        EXPECT_EQ(natu->Color(), c.natu ? kAmarillo : kGris) << c.tipo;
        EXPECT_EQ(natu->text(), c.natu ? "x" : "") << c.tipo;
        TPBEditEx* empresa = e("dadesempresa");
        EXPECT_EQ(!empresa->isHidden(), c.empresa) << c.tipo;
        EXPECT_EQ(empresa->Obligado(), c.empresa) << c.tipo;
        // Closed to typing even when it is shown and required, because its value comes through the
        // button beside it. The colour tells the two states apart: white when it applies, grey
        // when it does not.
        EXPECT_FALSE(empresa->isEnabled()) << c.tipo;
        EXPECT_EQ(empresa->Color(), c.empresa ? kBlanco : kGris) << c.tipo;
        auto* boton = f->Control<QWidget>("BitBtndadesempresa");
        EXPECT_EQ(boton->isEnabled(), c.empresa) << c.tipo;
        EXPECT_EQ(!boton->isHidden(), c.empresa) << c.tipo;
        // All or none: the count must be the full seven or zero, so a field left behind by the
        // rule is caught.
        EXPECT_EQ(obligados().size(), c.economicos ? economicos.size() : 0) << c.tipo;
    }
    EXPECT_TRUE(e("fitxempac1")->isEnabled());
    EXPECT_EQ(e("fitxempac1")->Color(), kAmarillo);
}

TEST_F(FormularioEmpresa, PickListButtonsFillTheirFieldOrSayWhyTheyCannot) {
    // Needed first: without an answer the button for the type is disabled and a click on it would
    // do nothing.
    pulsar("pj1");
    ModalDriver md;
    // Queued ahead of the click, which opens the list as a modal dialog and returns only after the
    // dialog has closed.
    md.then([](QDialog* d) {
        auto* s = qobject_cast<TFseleccion*>(d);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->height(), 500);
        // Row 0 holds the titles, so the search starts at 1. It goes by text, so the test does not
        // depend on the order of the entries.
        for (int r = 1; r < s->StringGrid1->RowCount(); ++r)
            if (s->StringGrid1->Cells(0, r).contains(QStringLiteral("en fase constitució"))) s->StringGrid1->SetRow(r);
        s->Aceptar();
    });
    QTest::mouseClick(f->Control<QAbstractButton>("BitBtnTipus"), Qt::LeftButton);
    EXPECT_EQ(md.count(), 1);
    EXPECT_EQ(texto("dadestipus"), "Agrupació amb personalitat jurídica pròpia (en fase constitució)");
    // A type taken from the list runs the same rule as one set from code: the nature field appears
    // with it.
    EXPECT_FALSE(e("dadesnatu")->isHidden());

    // The territorial list is not in this program folder.
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    QTest::mouseClick(f->Control<QAbstractButton>("BitBtndimensio"), Qt::LeftButton);
    // The expected text is built from the list's own path, so it holds wherever the temporary
    // program folder lies. The field must stay empty after the failure.
    EXPECT_EQ(rec.texts(), QStringList{TextoErrorListado(RutaListado(QStringLiteral("dimensio")))});
    EXPECT_EQ(texto("dadesgdimensio"), "");
}

// A legal entity chosen in the list that empties what was typed for the former one asks first: No
// keeps the entity and the text, Yes takes the new entity and empties the field.
TEST_F(FormularioEmpresa, ChoosingALegalEntityThatEmptiesAFilledFieldAsksFirst) {
    pulsar("pj1");
    // Picks the entry whose text equals `tipo` and accepts it. Any question the choice raises is
    // put during this call, so its answer must be queued before calling.
    auto triar = [this](const QString& tipo) {
        ModalDriver md;
        md.then([tipo](QDialog* d) {
            auto* s = qobject_cast<TFseleccion*>(d);
            ASSERT_NE(s, nullptr);
            for (int r = 1; r < s->StringGrid1->RowCount(); ++r)
                if (s->StringGrid1->Cells(0, r) == tipo) s->StringGrid1->SetRow(r);
            s->Aceptar();
        });
        QTest::mouseClick(f->Control<QAbstractButton>("BitBtnTipus"), Qt::LeftButton);
    };
    const QString agrupacion = QStringLiteral("Agrupació amb personalitat jurídica pròpia (Constituïda)");
    const QString otra = QStringLiteral("Agrupació amb personalitat jurídica pròpia (en fase constitució)");
    {
        MessageRecorder nada;  // nothing filled yet: no question
        triar(agrupacion);
        EXPECT_TRUE(nada.texts().isEmpty());
    }
    // The next steps rely on this type: without a grouping the nature field is closed and nothing
    // could be typed into it.
    ASSERT_EQ(texto("dadestipus"), agrupacion);
    teclear("dadesnatu", QStringLiteral("Consorci"));
    {
        MessageRecorder rec;  // another grouping keeps the nature: nothing to ask
        triar(otra);
        EXPECT_TRUE(rec.texts().isEmpty());
        EXPECT_EQ(texto("dadesnatu"), "Consorci");
    }
    const QString pregunta =
        QStringLiteral("Si canvia aquesta resposta s'esborraran les dades de la naturalesa de l'agrupació. Vol continuar?");
    MessageRecorder rec;
    rec.answer(plat::MsgResult::No);
    triar(QStringLiteral("Societat anònima"));
    EXPECT_EQ(rec.texts(), QStringList{pregunta});
    // The entity kept is the one chosen just before the question, not the first one of the test.
    EXPECT_EQ(texto("dadestipus"), otra);
    EXPECT_EQ(texto("dadesnatu"), "Consorci");
    EXPECT_TRUE(e("dadesnatu")->isEnabled());
    rec.answer(plat::MsgResult::Yes);
    triar(QStringLiteral("Societat anònima"));
    // The record was not cleared after the refusal, so the same question stands in it twice.
    // Having said No once does not silence it.
    EXPECT_EQ(rec.texts(), QStringList({pregunta, pregunta}));
    EXPECT_EQ(texto("dadestipus"), "Societat anònima");
    EXPECT_EQ(texto("dadesnatu"), "");
    EXPECT_FALSE(e("dadesnatu")->isEnabled());
}

TEST_F(FormularioEmpresa, CentreAndLocationPostalCodes) {
    pulsar("pj1");
    MessageRecorder rec;
    const struct {
        const char* campo;
        const char* cp;
        // Empty means that no message is expected for the code.
        QString mensaje;
        const char* municipi;
        // The town the field must show once the code has been typed.
        const char* queda;
    } casos[] = {
        {"dadgcp", "28001", QStringLiteral("El codi postal ha de començar per 08, 17, 25 o 43."), "dadgmunici", ""},
        {"dadgcp", "0800", M("2010"), "dadgmunici", ""},
        {"dadgcp", "17001", {}, "dadgmunici", "Girona"},
        {"dadgcp", "08999", QStringLiteral("No s'ha trobat cap codi amb aquesta numeració"), "dadgmunici", ""},
    };
    // The codes fail in different ways: 28001 has a wrong start, 0800 starts well but has only
    // four digits, and 08999 is well formed but not in the list. 17001 comes before it, so the
    // last case runs after a town had been filled in and must still end with none.
    for (const auto& c : casos) {
        rec.clear();
        // A reply is queued only where a message is expected, and the comparison below then
        // requires exactly that one or none.
        if (!c.mensaje.isEmpty()) rec.answer(plat::MsgResult::Ok);
        // Emptied first, so that what is typed does not mix with the code of the previous case.
        e(c.campo)->clear();
        teclear(c.campo, QString::fromUtf8(c.cp));
        EXPECT_EQ(rec.texts(), c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje}) << c.cp;
        EXPECT_EQ(texto(c.municipi), QString::fromUtf8(c.queda)) << c.cp;
    }
    // The unknown code stays in its field for the user to correct; only the town and the county
    // are left blank.
    EXPECT_EQ(texto("dadgcp"), "08999");
    EXPECT_EQ(texto("dadgcomarca"), "");
    // The centre's code fills the centre's town and county (the project location typed above goes).
    rec.clear();
    rec.answer(plat::MsgResult::Yes);
    pulsar("pj2");
    EXPECT_EQ(rec.texts().size(), 1);
    // The same code as in the table, typed now in the centre's field: the town and the county must
    // land in the centre's own fields.
    teclear("dadescp_1", QStringLiteral("17001"));
    EXPECT_EQ(texto("dadesmunici_1"), "Girona");
    EXPECT_EQ(texto("dadescomarca_1"), "Gironès");
}

TEST_F(FormularioEmpresa, ComposedNamesFollowTheirParts) {
    pulsar("pj1");
    teclear("dadesreplegalnom", QStringLiteral("Anna"));
    // The first surname is left empty and the second has blanks around it. The parts are trimmed
    // and the empty one is skipped, so "Anna" and " Puig " give "Anna Puig" with a single blank.
    teclear("dadesreplegalcognom2", QStringLiteral(" Puig "));
    EXPECT_EQ(texto("dadesreplegal"), "Anna Puig");
    EXPECT_EQ(texto("solnombre"), "Anna Puig");
    teclear("dadespersocontcognom1", QStringLiteral("Soler"));
    teclear("dadesConTecnicnom", QStringLiteral("Pere"));
    teclear("dadesConTecniccognom1", QStringLiteral("Vila"));
    // A surname alone gives no leading blank where the first name would stand.
    EXPECT_EQ(texto("dadespersocont"), "Soler");
    EXPECT_EQ(texto("dadesConTecnic"), "Pere Vila");
}

TEST_F(FormularioEmpresa, CompanyDataFillsFieldsAndShareholdersOnlyForTheNumberAsked) {
    pulsar("pj1");
    // The number asked about: a reply is loaded only if it carries this one.
    e("solnif")->setText(QStringLiteral("B12345674"));
    // Neither old value may survive a successful load: the fax ends empty and "Anterior" gives way
    // to the new shareholders. Until then the shareholder also shows that the rejected replies
    // left the grid alone.
    e("dadesfax")->setText(QStringLiteral("930000000"));
    TStringAlignGrid* capital = f->Grid(QStringLiteral("GridCapital"));
    capital->SetCells(0, 1, QStringLiteral("Anterior"));
    {
        // A reply for another company changes nothing and says nothing.
        MessageRecorder rec;
        f->Reglas().Empresa().CargarDatosEmpresa(*Respuesta(QStringLiteral("A87654321"), {}));
        EXPECT_EQ(texto("solemp"), "");
        EXPECT_EQ(capital->Cells(0, 1), "Anterior");
    }
    {
        // A figure that is no number: nothing is filled, the shareholders stay.
        MessageRecorder rec;
        rec.answer(plat::MsgResult::Ok);
        // Only the turnover "12a" is wrong, yet the name and the short name stay empty too: the
        // load is all or nothing, and one bad figure in one shareholder stops it.
        f->Reglas().Empresa().CargarDatosEmpresa(*Respuesta(QStringLiteral("B12345674"), {{"Sòcia", "2", "12a", "50"}}));
        EXPECT_EQ(rec.texts(), QStringList{M("1001")});
        EXPECT_EQ(texto("solemp"), "");
        EXPECT_EQ(texto("dadessigla"), "");
        EXPECT_EQ(capital->Cells(0, 1), "Anterior");
    }
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    // The service may spell the number with separators and in lower case.
    f->Reglas().Empresa().CargarDatosEmpresa(
        *Respuesta(QStringLiteral("b-1234567-4"), {{"Sòcia 1", "3", "1500.5", "60"}, {"Soci 2", "", "2000", "40.25"}}));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Les dades de l'empresa s'han carregat correctament.")});
    // The two spellings match once case and separators are set aside, but the form keeps its own
    // and does not take over "b-1234567-4".
    EXPECT_EQ(texto("solnif"), "B12345674");
    // What each field must show after the load. Figures appear in the form's format, with a comma
    // and two decimals, and `dadesnom` follows `solemp` as its copy.
    const struct {
        const char* campo;
        const char* valor;
    } campos[] = {
        {"solemp", "INDÚSTRIES PROVA SA"},
        {"dadesnom", "INDÚSTRIES PROVA SA"},
        {"dadessigla", "IPSA"},
        {"dadesdirecc", "C. Major, 1"},
        {"dadescp", "17001"},
        {"dadesmunici", "Girona"},
        {"dadescomarca", "Gironès"},
        {"dadestipus", "Societat anònima"},
        {"dadesact1", "fabricació de peces"},
        {"dadescnae", "2511"},
        {"dadesiae", ""},
        {"dadestel1", "972000000"},
        {"dadesfax", ""},
        {"dadesweb", "www.prova.cat"},
        {"anyf", "1990"},
        {"dadesexertanc", "2017"},
        {"dadesfac", "1.234.567,89"},
        {"dadesact", "500.000,00"},
        {"dadesplantilla", "12,50"},
    };
    for (const auto& c : campos) EXPECT_EQ(texto(c.campo), QString::fromUtf8(c.valor)) << c.campo;
    // An empty profit-motive answer is a "no".
    EXPECT_FALSE(caja("sieranet")->isChecked());
    EXPECT_TRUE(caja("noeranet")->isChecked());
    // The title row and two shareholders. It stops the test here if a row is absent, before row 2
    // is read.
    ASSERT_EQ(capital->RowCount(), 3);
    const QStringList fila1{capital->Cells(0, 1), capital->Cells(1, 1), capital->Cells(2, 1), capital->Cells(3, 1)};
    const QStringList fila2{capital->Cells(0, 2), capital->Cells(1, 2), capital->Cells(2, 2), capital->Cells(3, 2)};
    EXPECT_EQ(fila1, QStringList({"Sòcia 1", "3,00", "1.500,50", "60,00"}));
    // The second shareholder came without a staff figure: the cell stays empty instead of turning
    // into 0,00, so unknown and zero remain distinct.
    EXPECT_EQ(fila2, QStringList({"Soci 2", "", "2.000,00", "40,25"}));
}

TEST_F(FormularioEmpresa, ReopeningRebuildsTheGroupsAndFindsTheFileUnchanged) {
    e("solemp")->setText(QStringLiteral("EMPRESA SA"));
    pulsar("pj2");
    teclear("dadesnom_2", QStringLiteral("Centre"));
    // The type has to come before the nature, whose field opens only for a grouping.
    e("dadestipus")->setText(QStringLiteral("Agrupació amb personalitat jurídica pròpia (Constituïda)"));
    teclear("dadesnatu", QStringLiteral("Consorci"));
    f->GuardarSolicitud();
    // The first form is destroyed before the second is built. Assigning straight away would
    // construct the new one while the old one was still alive.
    f.reset();
    f = std::make_unique<TFZEMVO>();
    ASSERT_TRUE(f->AbrirSolicitud(QStringLiteral("prova")));
    EXPECT_TRUE(caja("pj2")->isChecked());
    EXPECT_TRUE(e("dadesnom_2")->isEnabled());
    EXPECT_EQ(texto("dadesnom_2"), "Centre");
    EXPECT_FALSE(e("dadgdirecc")->isEnabled());
    EXPECT_EQ(e("dadgdirecc")->Color(), kGris);
    // Which fields show is worked out again from the stored type, and that must not empty the
    // stored nature on the way.
    EXPECT_FALSE(e("dadesnatu")->isHidden());
    EXPECT_EQ(texto("dadesnatu"), "Consorci");
    EXPECT_EQ(texto("dadesnom"), "EMPRESA SA");
    // The rules that run on opening write to fields and change states; none of it may count as a
    // change by the user.
    EXPECT_TRUE(f->SolicitudSinCambios());
}

TEST_F(FormularioEmpresa, CentreActivityCodeComesFromTheCodePicker) {
    // Copied before the click, since the picker needs this list in the program folder when it
    // opens.
    carpeta.copyFromBuild(QStringLiteral("Llistats/cnae.bd"));
    // Opens the centre group and with it the button clicked below.
    pulsar("pj2");
    // The code already in the field is handed to the picker, which must open with it as its search
    // text.
    e("dadescnae_1")->setText(QStringLiteral("2620"));
    ModalDriver md;
    md.then([](QDialog* d) {
        auto* p = qobject_cast<TFCnae*>(d);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->ModoIAE());
        EXPECT_TRUE(p->Panel4->isVisible());
        EXPECT_EQ(
            p->RichView1->toPlainText(),
            QStringLiteral("NOTA: A l'hora de cercar el seu epígraf cal tenir en compte que el llistat és el del CCAE 2009."));
        EXPECT_TRUE(p->a1->isChecked());
        EXPECT_EQ(p->abuscar->text(), QStringLiteral("2620"));
        // The result is set by hand instead of through a search, so the test covers only the way
        // back: 2511 must replace 2620 in the centre's field once the dialog is accepted.
        p->Aceptado = true;
        p->Codigo = QStringLiteral("2511");
        d->accept();
    });
    QTest::mouseClick(f->Control<QAbstractButton>("BitBtncnae2"), Qt::LeftButton);
    EXPECT_EQ(md.count(), 1);
    EXPECT_EQ(texto("dadescnae_1"), "2511");
}
