// The applicant's declarations with what they switch on, the questionnaire's cascade, the memo
// line limits, the project-description check with its copy into the participants, the mirrors and
// the help buttons, on the real application form.
#include "FormularioEmpresaPrueba.h"
#include "form/ReglasZEMVO.h"
#include "framework/UPaginas.h"
#include "subforms/UMeses.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFileInfo>
#include <QRegularExpression>

using namespace empresa_prueba;

namespace {

bool Visible(TFZEMVO& f, const char* pagina) {
    return f.AdvPageControl1->isTabVisible(f.AdvPageControl1->indexOf(f.AdvPageControl1->Pagina(QString::fromLatin1(pagina))));
}

}  // namespace

TEST_F(FormularioEmpresa, QuestionnaireOpensInCascadeAndClearsWithItsDeclaration) {
    EXPECT_FALSE(Visible(*f, "pagina9"));
    pulsar("sol43");
    EXPECT_TRUE(Visible(*f, "pagina9"));
    EXPECT_TRUE(caja("respsol1")->Grupo()->Obligado());
    for (int i = 3; i <= 13; ++i) EXPECT_FALSE(caja(QStringLiteral("respsol%1").arg(i))->isEnabled()) << i;

    for (const char* n : {"respsol1", "respsol4", "respsol5", "respsol8", "respsol9", "respsol13"}) pulsar(n);
    for (int i = 3; i <= 13; ++i) EXPECT_TRUE(caja(QStringLiteral("respsol%1").arg(i))->isEnabled()) << i;
    for (const char* g : {"respsol3", "respsol5", "respsol7", "respsol9", "respsol11"})
        EXPECT_TRUE(caja(g)->Grupo()->Obligado()) << g;
    EXPECT_TRUE(e("altra_activitat")->isEnabled());
    EXPECT_TRUE(e("altra_activitat")->Obligado());
    EXPECT_FALSE(f->Control<QWidget>("shp16")->isHidden());
    teclear("altra_activitat", QStringLiteral("Formacio"));

    // The other answer of the first question, confirmed, closes everything below it with one
    // question.
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Yes);
    pulsar("respsol2");
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Si canvia aquesta resposta s'esborraran les dades de les preguntes "
                                                      "que en depenen. Vol continuar?")});
    EXPECT_FALSE(caja("respsol1")->isChecked());
    for (int i = 3; i <= 13; ++i) {
        TCheckBoxEx* b = caja(QStringLiteral("respsol%1").arg(i));
        EXPECT_FALSE(b->isChecked()) << i;
        EXPECT_FALSE(b->isEnabled()) << i;
        EXPECT_FALSE(b->Grupo()->Obligado()) << i;
    }
    EXPECT_EQ(texto("altra_activitat"), "");
    EXPECT_FALSE(e("altra_activitat")->isEnabled());
    EXPECT_TRUE(f->Control<QWidget>("shp16")->isHidden());

    // Answering "no" to the declaration hides the page and clears the questionnaire.
    for (const char* n : {"respsol1", "respsol4", "respsol8", "respsol9", "respsol13"}) pulsar(n);
    teclear("altra_activitat", QStringLiteral("Formacio"));
    rec.clear();
    rec.answer(plat::MsgResult::Yes);
    pulsar("sol44");
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Si canvia aquesta resposta s'esborraran les dades del qüestionari "
                                                      "ane. Vol continuar?")});
    EXPECT_FALSE(caja("sol43")->isChecked());
    EXPECT_FALSE(Visible(*f, "pagina9"));
    for (int i = 1; i <= 13; ++i) EXPECT_FALSE(caja(QStringLiteral("respsol%1").arg(i))->isChecked()) << i;
    EXPECT_EQ(texto("altra_activitat"), "");
    EXPECT_FALSE(caja("respsol1")->Grupo()->Obligado());
}

TEST_F(FormularioEmpresa, LinkDeclarationOpensItsTwoLineMemo) {
    TMemoEx* obs = memo("observacions1");
    EXPECT_FALSE(obs->isEnabled());
    pulsar("sol41");
    EXPECT_TRUE(obs->isEnabled());
    EXPECT_TRUE(obs->Obligado());
    EXPECT_EQ(obs->Color(), campo::DesdeNumero(0xCDF4FE));
    // Pasting four lines keeps the first two, and Enter makes no third.
    f->MostrarControl(obs);
    QApplication::clipboard()->setText(QStringLiteral("u\ndos\ntres\nquatre"));
    QTest::keyClick(obs, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(obs->Text(), QStringLiteral("u\r\ndos"));
    QTest::keyClick(obs, Qt::Key_Return);
    EXPECT_EQ(obs->Text(), QStringLiteral("u\r\ndos"));
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Yes);
    pulsar("sol42");
    EXPECT_EQ(rec.texts().size(), 1);
    EXPECT_FALSE(caja("sol41")->isChecked());
    EXPECT_FALSE(obs->isEnabled());
    EXPECT_FALSE(obs->Obligado());
    EXPECT_EQ(obs->Text(), QString());
    EXPECT_EQ(obs->Color(), QColor(Qt::white));
    // The pollution declaration is a plain yes/no pair.
    pulsar("sol16");
    pulsar("sol17");
    EXPECT_FALSE(caja("sol16")->isChecked());
}

TEST_F(FormularioEmpresa, ProjectDescriptionNeedsTwentyCharactersAndKeepsTheParticipantsFlag) {
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    teclear("projdescrip", QStringLiteral("Descripcio curta 19"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("La descripció del projecte ha de tenir, com a mínim, 20 caràcters.")});
    // The short title stays, selected, with the focus back in it; what is typed next replaces it.
    EXPECT_EQ(texto("projdescrip"), "Descripcio curta 19");
    EXPECT_EQ(e("projdescrip")->selectedText(), "Descripcio curta 19");
    EXPECT_TRUE(e("projdescrip")->hasFocus());
    // Unsaved edits of the participant shown stay marked as such.
    rec.clear();
    f->Reglas().Compartido().ParticipanteModificado = true;
    teclear("projdescrip", QStringLiteral("Descripcio de vint c"));
    EXPECT_EQ(rec.texts(), QStringList{});
    EXPECT_EQ(texto("projdescrip"), "Descripcio de vint c");
    EXPECT_EQ(texto("solproject"), "Descripcio de vint c");
    EXPECT_TRUE(f->Reglas().Compartido().ParticipanteModificado);
}

TEST_F(FormularioEmpresa, MirrorsAndHelpButtons) {
    e("fintotal")->setText(QStringLiteral("1.234,00"));
    EXPECT_EQ(texto("solinvpre"), "1.234,00");
    e("dginiral")->setText(QStringLiteral("01/02/2019"));
    EXPECT_EQ(texto("dginiral2"), "01/02/2019");
    pulsar("pj1");
    ayudas.clear();
    for (const char* b : {"BitBtn20", "BitBtn6", "BitBtn18", "BitBtn_1_sol"}) {
        auto* boton = f->Control<QAbstractButton>(QString::fromLatin1(b));
        ASSERT_TRUE(boton) << b;
        f->MostrarControl(boton);
        QTest::mouseClick(boton, Qt::LeftButton);
    }
    // (help on entry of the fields the focus passes through is left out)
    ayudas = ayudas.filter(QRegularExpression(QStringLiteral("^Ajuda")));
    EXPECT_EQ(ayudas,
              QStringList({"Ajuda119.rvf 300x350", "Ajuda58.rvf 300x350", "Ajuda78.rvf 350x300", "Ajuda66.rvf 350x450"}));
    // Every named help page ships (28 and 60 are also the pages of their fields' help numbers).
    for (const char* p : {"Ajuda66.rvf", "Ajuda_titol.rvf", "Ajuda58.rvf", "Ajuda78.rvf", "Ajuda71.rvf", "Ajuda68.rvf",
                          "Ajuda119.rvf", "Ajuda48.rvf", "Ajuda57.rvf", "Ajuda62.rvf", "Ajuda64.rvf", "Ajuda70.rvf",
                          "Ajuda73.rvf", "Ajuda121.rvf", "Ajuda116.rvf", "Ajuda120.rvf", "ajuda28.rvf", "ajuda60.rvf"}) {
        carpeta.copyFromBuild(QStringLiteral("Ajuda/") + QString::fromLatin1(p));
        EXPECT_TRUE(QFileInfo(ayuda::RutaAyuda(QString::fromLatin1(p))).isFile()) << p;
    }
}

TEST_F(FormularioEmpresa, YearPickerFillsTheHiddenYear) {
    carpeta.copyFromBuild(QStringLiteral("Llistats/anys.bd"));
    ModalDriver md;
    md.then([](QDialog* d) {
        auto* p = qobject_cast<TFMeses*>(d);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->windowTitle(), "Anys");
        p->Nombre = QStringLiteral("2018");
        d->accept();
    });
    auto* boton = f->Control<QAbstractButton>(QStringLiteral("btnAny"));
    ASSERT_TRUE(boton);
    boton->click();
    EXPECT_EQ(md.count(), 1);
    EXPECT_EQ(texto("solanyof"), "2018");
}

namespace {

// A choice of the applicant's declarations whose rule empties what was filled in: the boxes clicked
// first, the field filled then (may be none), the click that would empty it, what the question
// names, and a box the click unticks on Yes (may be none).
struct TCasoBorrado {
    const char* Nombre;
    QStringList Antes;
    const char* Campo;
    const char* Pulsa;
    const char* Que;
    const char* Desmarca;
};

// Every answer and every value the choices above reach, with the questionnaire page.
QStringList Estado(TFZEMVO& f) {
    QStringList r;
    QStringList cajas = {"sol41", "sol42", "sol43", "sol44", "mesura10"};
    for (int i = 1; i <= 13; ++i) cajas << QStringLiteral("respsol%1").arg(i);
    for (const QString& n : cajas) r << n + (f.Control<QAbstractButton>(n)->isChecked() ? "=S" : "=N");
    for (const char* n : {"observacions1", "altra_activitat", "altres_mesures"})
        r << QString::fromLatin1(n) + "=" + TextoDeControl(f.Control<QWidget>(QString::fromLatin1(n)));
    r << (Visible(f, "pagina9") ? "pagina9" : "");
    return r;
}

}  // namespace

// Escape and No leave the answer and every value as they were; Yes takes the answer and empties.
TEST_F(FormularioEmpresa, AChoiceThatEmptiesWhatWasFilledAsksFirst) {
    const QStringList cuestionario = {"sol43", "respsol1", "respsol4", "respsol8", "respsol9", "respsol13"};
    const TCasoBorrado casos[] = {
        {"the link's no", {"sol41"}, "observacions1", "sol42", "de les observacions sobre la vinculació", "sol41"},
        {"the link's yes unticked", {"sol41"}, "observacions1", "sol41", "de les observacions sobre la vinculació", "sol41"},
        {"the activity other than another", cuestionario, "altra_activitat", "respsol11", "de l'altra activitat", "respsol13"},
        {"the research body's no", cuestionario, nullptr, "respsol2", "de les preguntes que en depenen", "respsol4"},
        {"only non-economic activities", cuestionario, nullptr, "respsol3", "de les preguntes que en depenen", "respsol8"},
        {"economic activities above a fifth", cuestionario, nullptr, "respsol7", "de les preguntes que en depenen", "respsol9"},
        {"outside the state-aid frame", cuestionario, "altra_activitat", "respsol10", "de les preguntes que en depenen",
         "respsol13"},
        {"the questionnaire's declaration no", {"sol43", "respsol1"}, nullptr, "sol44", "del qüestionari ane", "respsol1"},
        {"the other measures unticked", {"mesura10"}, "altres_mesures", "mesura10", "de les altres mesures", "mesura10"},
    };
    for (const TCasoBorrado& c : casos) {
        SCOPED_TRACE(c.Nombre);
        SetUp();
        for (const QString& n : c.Antes) pulsar(n);
        if (c.Campo) PonerTextoDeControl(f->Control<QWidget>(QString::fromLatin1(c.Campo)), QStringLiteral("Omplert"));
        const QStringList antes = Estado(*f);
        const QString pregunta = QStringLiteral("Si canvia aquesta resposta s'esborraran les dades ") +
                                 QString::fromUtf8(c.Que) + ". Vol continuar?";
        MessageRecorder rec;
        rec.answerEscape();
        pulsar(c.Pulsa);
        rec.answer(plat::MsgResult::No);
        pulsar(c.Pulsa);
        ASSERT_EQ(rec.texts(), QStringList({pregunta, pregunta}));
        ASSERT_EQ(rec.shown().size(), 2u);
        EXPECT_EQ(rec.shown()[1].defaultButton, plat::MsgResult::No);
        EXPECT_EQ(rec.shown()[1].escapeButton, plat::MsgResult::No);
        EXPECT_EQ(Estado(*f), antes);
        rec.answer(plat::MsgResult::Yes);
        pulsar(c.Pulsa);
        EXPECT_EQ(rec.texts().size(), 3);
        EXPECT_FALSE(caja(c.Desmarca)->isChecked());
        if (c.Campo) {
            EXPECT_EQ(TextoDeControl(f->Control<QWidget>(QString::fromLatin1(c.Campo))), "");
        }
        TearDown();
    }
}

// A change that empties nothing filled asks nothing, and the unlock applies the stored answers as
// they are, whatever the fields their rules empty hold.
TEST_F(FormularioEmpresa, NothingFilledOrAnUnlockAsksNothing) {
    MessageRecorder rec;
    for (const char* n : {"sol41", "sol42", "sol43", "respsol1", "respsol2", "mesura10", "mesura10"}) pulsar(n);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('|').toStdString();
    // Values their unticked answers would not leave, as a damaged file might hold them.
    for (const char* n : {"observacions1", "altres_mesures"})
        PonerTextoDeControl(f->Control<QWidget>(QString::fromLatin1(n)), QStringLiteral("Omplert"));
    f->BloquearFormulario();
    f->DesbloquearFormulario();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('|').toStdString();
    EXPECT_FALSE(caja("sol41")->isChecked());
    EXPECT_FALSE(caja("mesura10")->isChecked());
}
