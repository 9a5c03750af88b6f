// The page rules on the real application form, shown, driven through real focus and keys.
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "form/ReglasProyecto.h"
#include "form/ReglasSolicitante.h"
#include "form/ReglasZEMVO.h"
#include "form/UParticipantes.h"
#include "form/UZEMVO.h"
#include "subforms/UFrame_empresas.h"
#include "framework/CheckBoxEx.h"
#include "framework/PBEditEx.h"
#include "framework/UPaginas.h"
#include "framework/UServicioAyuda.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFseleccion.h"

#include <QApplication>
#include <QDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace testing_support;

namespace {

// The form with the operations of later parts recorded.
class TFZEMVOPrueba : public TFZEMVO {
public:
    // Operations in the order they ran, so a test can compare whole sequences. Opening the
    // application may already have added entries, so a test that needs an exact list clears it
    // just before the step it measures.
    QStringList Llamadas;
    void TotalesCategorias() override { Llamadas << QStringLiteral("TotalesCategorias"); }
    void TotalesAnyos() override { Llamadas << QStringLiteral("TotalesAnyos"); }
    // The one override that also runs the real operation: the entry is written first, with the
    // participant row current at that moment, then the base class saves. The other overrides
    // replace their operation, so under test no totals are worked out and no expenses are deleted.
    void GuardarExecute() override {
        Llamadas << QStringLiteral("Guardar %1").arg(Reglas().Compartido().FilaParticipante);
        TFZEMVO::GuardarExecute();
    }
    void BorrarDespesasRD() override { Llamadas << QStringLiteral("BorrarDespesasRD"); }
    void BorrarDespesasRDParticipante() override {
        Llamadas << QStringLiteral("BorrarDespesasRDParticipante %1").arg(Reglas().Compartido().FilaParticipante);
    }
    void TotalesParticipante() override {
        Llamadas << QStringLiteral("TotalesParticipante %1").arg(Reglas().Compartido().FilaParticipante);
    }
    void ResumenActividades() override { Llamadas << QStringLiteral("ResumenActividades"); }
    void TotalesSolicitante() override { Llamadas << QStringLiteral("TotalesSolicitante"); }
};

// Owner for the frames that SetUp builds outside a form. Its callbacks do nothing and it reports
// that no participant is being loaded, so filling in a frame has no effect beyond that frame.
class PropietarioFrame : public IPropietarioFrameEmpresas {
public:
    void LimpiarGrid(TStringAlignGrid*) override {}
    bool CargandoParticipante() const override { return false; }
    void TotalesParticipante() override {}
    void ResumenActividades() override {}
};

// Writes an application named "prova" to a temporary folder, opens it in the form and leaves the
// window shown and active before each test body. Tests then reach fields through the short helpers
// below and read results from the widgets, the live XML tree or the saved document.
struct ReglasFormulario : ::testing::Test {
    TempProgramFolder carpeta;
    std::unique_ptr<TFZEMVOPrueba> f;
    // One entry per help request, as file, height and width: a request for ajuda11.rvf with Alto
    // 205 and Ancho 328 is kept as "ajuda11.rvf 205x328".
    std::vector<QString> ayudas;

    void SetUp() override {
        carpeta.copyFromBuild(QStringLiteral("libDravik.so"));
        // The list of project types offered by the BitBtnprojambit button; without it the button
        // shows a message that the list can't be opened instead of a dialog.
        carpeta.copyFromBuild(QStringLiteral("Llistats/TipusProjecte.bd"));
        // The observer keeps a pointer to this fixture, so it has to be removed in TearDown before
        // the fixture is destroyed.
        ayuda::SetObservadorAyuda([this](const ayuda::TPeticionAyuda& p) {
            ayudas.push_back(QStringLiteral("%1 %2x%3").arg(p.Fichero).arg(p.Alto).arg(p.Ancho));
            return false;
        });
        // An application with two validated participants, their annexes written by a frame.
        QDomDocument doc = DocumentoVacio();
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        EscribirCabeceraNueva(raiz);
        PropietarioFrame propietario;
        int id = 0;
        // ALFA SA becomes annex index 0 with id "1", and BETA SL index 1 with id "2". In the
        // participants list they are rows 1 and 2, so a list row is the annex index plus one.
        for (const char* nom : {"ALFA SA", "BETA SL"}) {
            // A new frame for each company, so that nothing typed for the first can be carried
            // into the second.
            TFrame_empresas frame;
            frame.SetPropietario(&propietario);
            frame.Edit(QStringLiteral("validada"))->setText(QStringLiteral("SÍ"));
            // A company with its own legal personality: its company fields apply.
            frame.Control<TCheckBoxEx>(QStringLiteral("fitxemppj1"))->setChecked(true);
            frame.Edit(QStringLiteral("fitxempnom"))->setText(QString::fromUtf8(nom));
            frame.Control<TCheckBoxEx>(QStringLiteral("fsol14"))->setChecked(true);
            frame.Control<TCheckBoxEx>(QStringLiteral("fsol17"))->setChecked(true);
            const TXMLAnexoType a = raiz.Get_Datos().Get_Anexos().Add();
            a.Set_Id(QString::number(++id));
            frame.GuardarCampos(a.Get_Datos_anexo().Get_Campos(), true);
            frame.GuardarTablas(a.Get_Datos_anexo().Get_Tablas());
        }
        // The hash is taken once both annexes are in the tree and just before the document is
        // written. Anything added to the tree after this line would not be reflected in it.
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("prova")));
        ASSERT_TRUE(QDir().mkpath(CarpetaSolicitud(QStringLiteral("prova"))));
        f = std::make_unique<TFZEMVOPrueba>();
        f->AbrirSolicitud(QStringLiteral("prova"));
        f->resize(1300, 900);
        f->show();
        // A Qt widget has keyboard focus only while its window is active, so the hasFocus checks
        // and the rules that run on entering or leaving a field depend on this wait succeeding.
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    // Runs even when an ASSERT in SetUp failed, in which case f may still be null and reset does
    // nothing. The form goes first, while the observer is still in place.
    void TearDown() override {
        f.reset();
        ayuda::SetObservadorAyuda({});
    }
    TPBEditEx* e(const char* nombre) { return f->Edit(QString::fromLatin1(nombre)); }
    // Goes through the form's own navigation instead of plain setFocus, because the fields are
    // spread over several pages and one on a hidden page can't take focus.
    void entrar(QWidget* w) { f->MostrarControl(w); }
    // Tab moves the focus on, which triggers the rules for leaving the field. When a rule refuses
    // the value, the focus is back on the same field once this returns.
    void salir(QWidget* w) { QTest::keyClick(w, Qt::Key_Tab); }
    // Types into the field without emptying it first, so a caller that expects old text there
    // clears it beforehand.
    void teclear(const char* campo, const QString& texto) {
        entrar(e(campo));
        QTest::keyClicks(e(campo), texto);
        salir(e(campo));
    }
    TStringAlignGrid* Lista() { return f->Participantes()->empresaspp(); }
    TFrame_empresas* Frame() { return f->Participantes()->Frame(); }
    // Rows count from 1, below the header. The click handler is called directly because moving the
    // row sends no mouse event.
    void Seleccionar(int fila) {
        Lista()->SetRow(fila);
        f->Participantes()->empresasppClick();
    }
    QString Anexo(int i, const char* campo) {
        const TXMLCamposType c = f->Raiz().Get_Datos().Get_Anexos().Get_Anexo(i).Get_Datos_anexo().Get_Campos();
        for (int j = 0; j < c.Count(); ++j)
            if (c.Get_Campo(j).Get_Nombre() == QLatin1String(campo)) return c.Get_Campo(j).Get_Valor();
        return QStringLiteral("<none>");
    }
};

}  // namespace

// Rules look their components up by name, so renaming a widget would leave a rule without its
// target. Such names are collected by both rule objects and printed here on failure.
TEST_F(ReglasFormulario, EveryRuleFindsItsComponentsOnThePagesOfTheseRules) {
    const QStringList fuera = f->Reglas().Solicitante().NoEncontrados() + f->Reglas().Proyecto().NoEncontrados();
    EXPECT_TRUE(fuera.isEmpty()) << fuera.join(QLatin1Char(' ')).toStdString();
}

TEST_F(ReglasFormulario, HelpOnEnteringTheEmptyCompanyNameOnly) {
    entrar(e("solemp"));
    EXPECT_EQ(ayudas, std::vector<QString>{QStringLiteral("ajuda11.rvf 205x328")});
    QTest::keyClicks(e("solemp"), QStringLiteral("acme"));
    // Focus has to leave the name before it can be entered again. The field now holds text, so the
    // second entry asks for no help and the count stays at one.
    entrar(e("soldni"));
    entrar(e("solemp"));
    EXPECT_EQ(ayudas.size(), 1u);
    // The typed "acme" arrives in capitals in a second field that the test never touches.
    EXPECT_EQ(e("dadesnom")->text(), QStringLiteral("ACME"));
    EXPECT_TRUE(f->Llamadas.contains(QStringLiteral("TotalesCategorias")));
}

TEST_F(ReglasFormulario, RequestedAmountKeysFormatAndBound) {
    MessageRecorder rec;
    TPBEditEx* imp = e("solimport");
    entrar(imp);
    // Points reach an amount (before a comma they are thousands points), and so does every comma.
    QTest::keyClicks(imp, QStringLiteral("1.234,5"));
    EXPECT_EQ(imp->text(), QStringLiteral("1.234,5"));
    // Leaving the field completes the decimals, turning "1.234,5" into "1.234,50".
    salir(imp);
    EXPECT_EQ(imp->text(), QStringLiteral("1.234,50"));
    entrar(imp);
    imp->clear();
    QTest::keyClicks(imp, QStringLiteral("12345678901"));
    rec.answer(plat::MsgResult::Ok);
    salir(imp);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("El valor introduït ha de ser menor o igual que 9.999.999.999,99.")});
    // A refused amount is left exactly as typed, without thousands points or decimals, and
    // selected so that the next keys replace it.
    EXPECT_EQ(imp->text(), QStringLiteral("12345678901"));
    EXPECT_EQ(imp->selectedText(), QStringLiteral("12345678901"));
    EXPECT_TRUE(imp->hasFocus());
}

TEST_F(ReglasFormulario, FailingChecksShowTheirTextAndKeepTheValueSelected) {
    MessageRecorder rec;
    // The company fields open once the legal-personality question is answered.
    qobject_cast<QCheckBox*>(f->Componente(QStringLiteral("pj1")))->setChecked(true);
    const struct {
        const char* campo;
        const char* texto;
        const char* mensaje;
        const char* queda;  // text left in the field
    } casos[] = {
        {"dadescp", "46001", "El codi postal ha de començar per 08, 17, 25 o 43.", "46001"},
        {"dadesexertanc", "2018", "L'any haurà de ser 2016 o 2017", "2018"},
        {"dadgnemp", "12", "El número de participants no pot ser superior a 11.", "12"},
        // Three digits typed reach the count rule whole.
        {"dadgnemp", "100", "El número de participants no pot ser superior a 11.", "100"},
        {"dadgnemp", "011", nullptr, "11"},
        {"dginiral", "01/01/2021", "La data d'inici ha de ser de l'any 2018, 2019 o 2020", "01/01/2021"},
    };
    for (const auto& c : casos) {
        // Each case starts with an empty record, and an answer is queued only where a message is
        // expected, so none is left over for the next case.
        rec.clear();
        if (c.mensaje) rec.answer(plat::MsgResult::Ok);
        // Needed because dadgnemp is used by three cases in a row and teclear would add to what is
        // already there: "12" followed by "100" would be read as "12100".
        e(c.campo)->clear();
        teclear(c.campo, QString::fromUtf8(c.texto));
        EXPECT_EQ(rec.texts(), c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList{}) << c.campo;
        EXPECT_EQ(e(c.campo)->text(), QString::fromUtf8(c.queda)) << c.campo;
        if (c.mensaje) {
            EXPECT_TRUE(e(c.campo)->hasFocus()) << c.campo;
            EXPECT_EQ(e(c.campo)->selectedText(), QString::fromUtf8(c.queda)) << c.campo;
            e(c.campo)->clear();  // or leaving it would refuse it again
        }
    }
    rec.clear();
    rec.answer(plat::MsgResult::Ok);
    // This start is accepted, so the single queued answer is used by the end date, which falls one
    // day before it.
    teclear("dginiral", QStringLiteral("01/01/2019"));
    teclear("dgfinral", QStringLiteral("31/12/2018"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("La data d'acabament ha de ser posterior a la data d'inici.")});
    EXPECT_EQ(e("dgfinral")->text(), QStringLiteral("31/12/2018"));
    EXPECT_TRUE(e("dgfinral")->hasFocus());
}

TEST_F(ReglasFormulario, ProjectDatesReachEveryAnnexAndTheSelectedParticipantKeepsItsState) {
    // Four rows: the header, the two participants and a last one for a new company.
    ASSERT_EQ(Lista()->RowCount(), 4);
    ASSERT_EQ(f->Reglas().Compartido().FilaParticipante, 1);
    ASSERT_EQ(Lista()->Cells(2, 1), QStringLiteral("validada"));
    teclear("dginiral", QStringLiteral("01/03/2019"));
    teclear("dgfinral", QStringLiteral("28/02/2021"));
    // Both annexes get the dates, although only the participant in row 1 is loaded in the frame.
    for (int i : {0, 1}) {
        EXPECT_EQ(Anexo(i, "fitxempdginiral"), QStringLiteral("01/03/2019"));
        EXPECT_EQ(Anexo(i, "fitxempdgfinral"), QStringLiteral("28/02/2021"));
    }
    EXPECT_EQ(Frame()->Edit(QStringLiteral("fitxempdgfinral"))->text(), QStringLiteral("28/02/2021"));
    // From 01/03/2019 to 28/02/2021, both days counted, is exactly two years.
    EXPECT_EQ(e("projdurada")->text(), QStringLiteral("2"));
    // The rule writes the dates into the frame of the selected participant, which a user's edit
    // would turn into a change that needs validating again. The state, the frame's field and the
    // modified flag must all come out as they were.
    EXPECT_EQ(Lista()->Cells(2, 1), QStringLiteral("validada"));
    EXPECT_EQ(Frame()->Edit(QStringLiteral("validada"))->text(), QStringLiteral("SÍ"));
    EXPECT_FALSE(f->Reglas().Compartido().ParticipanteModificado);
}

TEST_F(ReglasFormulario, AnEditOfAParticipantFollowedByADateChangeIsStillSaved) {
    Seleccionar(2);
    ASSERT_EQ(f->Reglas().Compartido().FilaParticipante, 2);
    TPBEditEx* nom = Frame()->Edit(QStringLiteral("fitxempnom"));
    // Setting the text is enough to mark the participant as modified. The date change that follows
    // must leave that mark alone, or the new name would be dropped on saving.
    nom->setText(QStringLiteral("BETA NOVA SL"));
    ASSERT_TRUE(f->Reglas().Compartido().ParticipanteModificado);
    teclear("dgfinral", QStringLiteral("31/12/2020"));
    EXPECT_TRUE(f->Reglas().Compartido().ParticipanteModificado);
    f->GuardarSolicitud();
    // Read back from disk, since the live tree or the frame could hold the new name without its
    // having been saved. Row 2 of the list is annex index 1.
    QDomDocument doc = LeerSolicitud(QStringLiteral("prova"));
    const TXMLCamposType campos = GetSolicitud(doc).Get_Datos().Get_Anexos().Get_Anexo(1).Get_Datos_anexo().Get_Campos();
    QString guardado;
    for (int j = 0; j < campos.Count(); ++j)
        if (campos.Get_Campo(j).Get_Nombre() == QLatin1String("fitxempnom")) guardado = campos.Get_Campo(j).Get_Valor();
    EXPECT_EQ(guardado, QStringLiteral("BETA NOVA SL"));
}

TEST_F(ReglasFormulario, UntickingOtherAidAsksBeforeDroppingItsPageAndTable) {
    MessageRecorder rec;
    auto* sol2 = f->Control<TCheckBoxEx>(QStringLiteral("sol2"));
    TStringAlignGrid* mem = f->Grid(QStringLiteral("mem2_5"));
    TPaginas* p = f->AdvPageControl1;
    // Looks the page up by name at each call, so the result doesn't depend on the position of the
    // tab.
    auto visible = [&] { return p->isTabVisible(p->indexOf(p->Pagina(QStringLiteral("pagina6")))); };
    entrar(sol2);
    // A real key press toggles the box with its click handling, where setChecked could skip the
    // question that the rule asks.
    QTest::keyClick(sol2, Qt::Key_Space);
    ASSERT_TRUE(sol2->isChecked());
    EXPECT_TRUE(visible());
    EXPECT_EQ(e("C_152")->text(), QStringLiteral("1"));
    EXPECT_EQ(ayudas, std::vector<QString>{QStringLiteral("ajuda36.rvf 200x350")});
    // A header and two rows of data, so that both a kept and an emptied table can be told apart
    // from the initial state.
    mem->SetRowCount(3);
    mem->SetCells(0, 1, QStringLiteral("Agència"));
    mem->SetCells(4, 1, QStringLiteral("1.000,00"));
    mem->SetCells(0, 2, QStringLiteral("Ministeri"));
    // Answering No puts the tick back, and the page and the rows stay. The same key is then
    // pressed again with Yes.
    rec.answer(plat::MsgResult::No);
    QTest::keyClick(sol2, Qt::Key_Space);
    EXPECT_EQ(rec.texts(), QStringList{reglas::kPreguntaAltresAjuts});
    EXPECT_TRUE(sol2->isChecked());
    EXPECT_TRUE(visible());
    EXPECT_EQ(mem->RowCount(), 3);
    rec.answer(plat::MsgResult::Yes);
    QTest::keyClick(sol2, Qt::Key_Space);
    EXPECT_FALSE(sol2->isChecked());
    EXPECT_FALSE(visible());
    EXPECT_EQ(e("C_152")->text(), QString());
    // An emptied table keeps its header and one blank row; it does not shrink to the header alone.
    EXPECT_EQ(mem->RowCount(), 2);
    for (int c = 0; c < mem->ColCount(); ++c) EXPECT_EQ(mem->Cells(c, 1), QString()) << c;
}

TEST_F(ReglasFormulario, ResearchToMatterTypeDeletesTheApplicantsThenEachParticipantsExpenses) {
    MessageRecorder rec;
    ModalDriver md;
    // Queues what to do with the selection dialog, which is modal and blocks the click that opens
    // it. Row 0 is skipped as the header, and if several rows contain the text the last one wins.
    auto elegir = [&](const QString& parte) {
        md.then([parte](QDialog* d) {
            auto* s = qobject_cast<TFseleccion*>(d);
            ASSERT_NE(s, nullptr);
            for (int r = 1; r < s->StringGrid1->RowCount(); ++r)
                if (s->StringGrid1->Cells(0, r).contains(parte)) s->StringGrid1->SetRow(r);
            s->Aceptar();
        });
    };
    e("projambit")
        ->setText(QStringLiteral("Projecte col·laboratiu de recerca industrial, desenvolupament experimental i innovació"));
    // Drops what opening the form and setting the type recorded, so the list holds just the calls
    // caused by the click.
    f->Llamadas.clear();
    rec.answer(plat::MsgResult::Yes);
    elegir(QStringLiteral("matèria"));
    QTest::mouseClick(f->Control<QAbstractButton>(QStringLiteral("BitBtnprojambit")), Qt::LeftButton);
    EXPECT_EQ(rec.texts(), QStringList{reglas::kPreguntaTipoProyecto});
    EXPECT_EQ(e("projambit")->text(),
              QStringLiteral("Projecte col·laboratiu d'innovació en matèria de processos i organització"));
    // Selecting a participant recomputes its totals and summaries too; the deletion's own steps in order:
    f->Llamadas.removeIf([](const QString& l) {
        return l == QLatin1String("ResumenActividades") || l.startsWith(QLatin1String("TotalesParticipante")) ||
               l.startsWith(QLatin1String("TotalesCategorias")) || l.startsWith(QLatin1String("TotalesAnyos"));
    });
    // Each participant is saved twice. The first pair of saves follows the deletion of its
    // expenses, and the second belongs to a later pass that recalculates totals, whose own entries
    // were filtered out above.
    EXPECT_EQ(f->Llamadas,
              (QStringList{"BorrarDespesasRD", "BorrarDespesasRDParticipante 1", "Guardar 1", "BorrarDespesasRDParticipante 2",
                           "Guardar 2", "Guardar 1", "Guardar 2", "TotalesSolicitante"}));
    EXPECT_EQ(f->Reglas().Compartido().FilaParticipante, 1);  // the participant shown before
    // The question about unsaved participant changes is switched off while the rows are walked,
    // and has to be on again afterwards.
    EXPECT_TRUE(f->Reglas().Compartido().PreguntarCambiosParticipante);
}
