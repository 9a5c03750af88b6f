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

    // The other answer of the first question closes everything below it.
    pulsar("respsol2");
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
    pulsar("sol44");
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
    pulsar("sol42");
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
