/*
 * Exercises the project rules at two levels: as plain functions that take a text and return a
 * message, empty when the value is accepted, and through a small form whose operations are logged
 * instead of carried out. Form tests drive focus and keys, then compare field texts, annex values
 * and the order of logged calls. Answers to messages and choices in dialogs are queued before the
 * action that opens them, since both block. The help observer is global, so a test that installs
 * one removes it before its locals go out of scope.
 */
#include "FormularioReglasPrueba.h"
#include "TestSupport.h"
#include "common/UMensajes.h"
#include "framework/MemoEx.h"
#include "framework/UServicioAyuda.h"
#include "subforms/UFseleccion.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

using namespace testing_support;
using namespace reglas_prueba;

namespace {

// Leaves a date field after typing a date into it.
void fecha(TFormularioPrueba& f, const char* campo, const char* texto) {
    TPBEditEx* e = f.c(QString::fromLatin1(campo));
    entrar(e);
    // Without this the new date would be added to the old one and fail as an invalid date.
    e->clear();
    QTest::keyClicks(e, QString::fromUtf8(texto));
    // The checks run on leaving. After a refusal the focus is on this field again, with the text
    // selected.
    salir(e);
}

// Chooses the list row whose text contains `parte` and accepts the dialog.
void elegir(ModalDriver& md, const QString& parte) {
    // The text is captured by value because this step runs later, when the dialog opens, and by
    // then elegir has returned.
    md.then([parte](QDialog* d) {
        auto* s = qobject_cast<TFseleccion*>(d);
        // In a lambda a failed ASSERT leaves just the lambda, which is enough to avoid using a
        // null dialog.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->height(), 200);
        // Starts below the header row. There is no break, so the last matching row is the one
        // accepted.
        for (int r = 1; r < s->StringGrid1->RowCount(); ++r)
            if (s->StringGrid1->Cells(0, r).contains(parte)) s->StringGrid1->SetRow(r);
        s->Aceptar();
    });
}

}  // namespace

TEST(ReglasProyecto, ChecksAsPlainFunctions) {
    ProgramaPrueba programa;
    // The checked text is passed by reference and rewritten in its normal form. That form is
    // compared only for accepted values, so guardado plays no part in rows that expect a message.
    const struct {
        const char* entrada;
        const char* guardado;
        QString mensaje;
    } participantes[] = {
        {"011", "11", {}},
        {"1.1", "11", {}},
        {"3", "3", {}},
        {"12", "12", QStringLiteral("El número de participants no pot ser superior a 11.")},
        // Too large for any integer: still a count above 11, not a conversion error.
        {"99999999999999999999999", "", QStringLiteral("El número de participants no pot ser superior a 11.")},
        {"1a", "", QStringLiteral("Ha d'introduir un nombre enter. Per exemple: 123")},
    };
    for (const auto& c : participantes) {
        QString v = QString::fromLatin1(c.entrada);
        EXPECT_EQ(reglas::ComprobarNumeroParticipantes(v), c.mensaje) << c.entrada;
        if (c.mensaje.isEmpty()) {
            EXPECT_EQ(v, QString::fromLatin1(c.guardado)) << c.entrada;
        }
    }
    // Dashes and single digits are accepted and rewritten with the day first: "1-2-2019" is the
    // first of February.
    QString d = QStringLiteral("1-2-2019");
    EXPECT_EQ(reglas::ComprobarFecha(d), QString());
    EXPECT_EQ(d, QStringLiteral("01/02/2019"));
    // Well formed but not in the calendar, so the pattern alone is not enough to accept it.
    d = QStringLiteral("30/02/2019");
    EXPECT_EQ(reglas::ComprobarFecha(d),
              QStringLiteral("Ha de posar una data vàlida (dd/mm/aaaa) o (dd-mm-aaaa). Per exemple: 10/01/2005"));
    EXPECT_EQ(reglas::ComprobarAnyInici(QStringLiteral("01/01/2021")),
              QStringLiteral("La data d'inici ha de ser de l'any 2018, 2019 o 2020"));
    // Last day of the accepted range; the refused date above is the very next day.
    EXPECT_EQ(reglas::ComprobarAnyInici(QStringLiteral("31/12/2020")), QString());
    EXPECT_TRUE(reglas::FinAntesDeInicio(QStringLiteral("01/01/2019"), QStringLiteral("31/12/2018")));
    // The comparison is strict, so a project may start and end on the same day. With no start date
    // there is nothing to compare, and the end is not refused.
    EXPECT_FALSE(reglas::FinAntesDeInicio(QStringLiteral("01/01/2019"), QStringLiteral("01/01/2019")));
    EXPECT_FALSE(reglas::FinAntesDeInicio(QString(), QStringLiteral("31/12/2018")));
    // Upper and lower case don't matter, but direction does: only going from "recerca" to
    // "matèria" calls for deleting expenses.
    EXPECT_TRUE(
        reglas::CambioBorraRD(QStringLiteral("Projecte de RECERCA industrial"), QStringLiteral("en MATÈRIA de processos")));
    EXPECT_FALSE(reglas::CambioBorraRD(QStringLiteral("en matèria de processos"), QStringLiteral("de recerca")));
}

TEST(ReglasProyecto, ProjectDatesAreCheckedAndFollowedByTheDurationAndEveryParticipant) {
    ProgramaPrueba programa;
    MessageRecorder rec;
    TFormularioPrueba f;
    ayuda::SetObservadorAyuda([](const ayuda::TPeticionAyuda&) { return false; });
    f.anyadirAnexo(QStringLiteral("1"));
    f.anyadirAnexo(QStringLiteral("2"));
    // An annex that is not a participant, placed after the two that are. The dates must stop
    // before it, which index 2 checks below.
    f.anyadirAnexo(QStringLiteral("pag1"));
    f.Participantes = 2;
    f.Seleccionada = 1;
    f.EstadoSeleccionado = QStringLiteral("validada");
    f.frame(QStringLiteral("validada"))->setText(QStringLiteral("1"));
    // Writing the frame's dates marks the participant changed and unvalidated, as a user's edit would.
    QObject::connect(f.frame(QStringLiteral("fitxempdgfinral")), &TPBEditEx::OnChange, &f, [&f] {
        f.Modificado = true;
        f.EstadoSeleccionado = QStringLiteral("no validada");
        f.frame(QStringLiteral("validada"))->setText(QStringLiteral("0"));
    });
    f.mostrar();
    // Typed in the short form, so the field also shows that the rewritten date replaces what the
    // user typed.
    fecha(f, "dginiral", "1-1-2019");
    EXPECT_EQ(f.c("dginiral")->text(), QStringLiteral("01/01/2019"));
    fecha(f, "dgfinral", "30/06/2021");
    EXPECT_TRUE(rec.shown().empty());
    // From 01/01/2019 to 30/06/2021 is thirty months, that is 2,5 years, written with a decimal
    // comma.
    EXPECT_EQ(f.c("projdurada")->text(), QStringLiteral("2,5"));
    for (int i : {0, 1}) {
        EXPECT_EQ(f.valorAnexo(i, QStringLiteral("fitxempdginiral")), QStringLiteral("01/01/2019"));
        EXPECT_EQ(f.valorAnexo(i, QStringLiteral("fitxempdgfinral")), QStringLiteral("30/06/2021"));
    }
    EXPECT_EQ(f.valorAnexo(2, QStringLiteral("fitxempdgfinral")), QString());  // no participant
    EXPECT_EQ(f.frame(QStringLiteral("fitxempdgfinral"))->text(), QStringLiteral("30/06/2021"));
    // The handler connected above has just set these to unvalidated and modified, so passing means
    // the rule took note of the state before writing the dates and put it back afterwards.
    EXPECT_EQ(f.EstadoSeleccionado, QStringLiteral("validada"));
    EXPECT_EQ(f.frame(QStringLiteral("validada"))->text(), QStringLiteral("1"));
    EXPECT_FALSE(f.Modificado);

    // The participant shown had unsaved edits: a date change keeps them to be saved.
    f.Modificado = true;
    fecha(f, "dgfinral", "31/12/2021");
    // Together with the earlier check for false, this shows that the flag returns to its previous
    // value and is not simply cleared.
    EXPECT_TRUE(f.Modificado);
    EXPECT_EQ(f.valorAnexo(1, QStringLiteral("fitxempdgfinral")), QStringLiteral("31/12/2021"));

    // A start outside 2018-2020 is refused and stays, selected, for the user to correct; the
    // duration and the participants lose the date.
    rec.answer(plat::MsgResult::Ok);
    fecha(f, "dginiral", "01/01/2021");
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("La data d'inici ha de ser de l'any 2018, 2019 o 2020")});
    EXPECT_EQ(f.c("dginiral")->text(), QStringLiteral("01/01/2021"));
    EXPECT_EQ(f.c("dginiral")->selectedText(), QStringLiteral("01/01/2021"));
    EXPECT_TRUE(f.c("dginiral")->hasFocus());
    // The visible field keeps the refused date, but whatever derives from it is emptied, so no
    // annex is left holding a date that the form does not accept.
    EXPECT_EQ(f.c("projdurada")->text(), QString());
    EXPECT_EQ(f.valorAnexo(0, QStringLiteral("fitxempdginiral")), QString());
    EXPECT_EQ(f.frame(QStringLiteral("fitxempdginiral"))->text(), QString());

    // An end before the start is refused the same way, and what is typed next replaces it; the same
    // day is accepted.
    rec.clear();
    rec.answer(plat::MsgResult::Ok);
    // Typed without clearing, unlike in fecha: the refused date is still selected, so the first
    // key replaces it. This also restores a valid start for the comparison with the end date.
    QTest::keyClicks(f.c("dginiral"), QStringLiteral("01/01/2019"));
    salir(f.c("dginiral"));
    fecha(f, "dgfinral", "31/12/2018");
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("La data d'acabament ha de ser posterior a la data d'inici.")});
    EXPECT_EQ(f.c("dgfinral")->text(), QStringLiteral("31/12/2018"));
    EXPECT_TRUE(f.c("dgfinral")->hasFocus());
    EXPECT_EQ(f.c("projdurada")->text(), QString());
    EXPECT_EQ(f.valorAnexo(1, QStringLiteral("fitxempdgfinral")), QString());
    QTest::keyClicks(f.c("dgfinral"), QStringLiteral("01/01/2019"));
    salir(f.c("dgfinral"));
    // Still the one message from the refused end date, so the same-day end raised none. It gives a
    // duration of "0", which differs from the empty text of an unknown duration.
    EXPECT_EQ(rec.texts().size(), 1);
    EXPECT_EQ(f.c("projdurada")->text(), QStringLiteral("0"));
    ayuda::SetObservadorAyuda({});
}

TEST(ReglasProyecto, ParticipantCountAndSummaryLines) {
    ProgramaPrueba programa;
    MessageRecorder rec;
    TFormularioPrueba f;
    std::vector<QString> ayudas;
    // Captures local variables by reference, so it must be removed before the test returns.
    ayuda::SetObservadorAyuda([&](const ayuda::TPeticionAyuda& p) {
        ayudas.push_back(QStringLiteral("%1 %2x%3").arg(p.Fichero).arg(p.Alto).arg(p.Ancho));
        return false;
    });
    // A summary loaded before the form is on screen keeps every line.
    QStringList largas;
    for (int i = 1; i <= 15; ++i) largas << QStringLiteral("línia %1 ").arg(i) + QString(90, QLatin1Char('x'));
    f.c<TMemoEx>("dadgmem")->SetText(largas.join(QStringLiteral("\r\n")));
    // Blocks are paragraphs, so a long line that wraps on screen counts once. Counting screen rows
    // instead would cut this summary short.
    EXPECT_EQ(f.c<TMemoEx>("dadgmem")->document()->blockCount(), 15);
    // Emptied so that the part with keys and pasted text starts from no lines.
    f.c<TMemoEx>("dadgmem")->clear();
    f.mostrar();
    TPBEditEx* n = f.c("dadgnemp");
    entrar(n);
    EXPECT_EQ(ayudas, std::vector<QString>{QStringLiteral("ajuda22.rvf 300x500")});
    // The letter and the point are refused as they are typed, leaving "011". The leading zero goes
    // only on leaving the field, which gives "11".
    QTest::keyClicks(n, QStringLiteral("0a1.1"));
    EXPECT_EQ(n->text(), QStringLiteral("011"));
    salir(n);
    EXPECT_EQ(n->text(), QStringLiteral("11"));
    entrar(n);
    // Set directly, without keys, so the limit is shown to be checked on leaving and not just
    // while typing.
    n->setText(QStringLiteral("12"));
    rec.answer(plat::MsgResult::Ok);
    salir(n);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("El número de participants no pot ser superior a 11.")});
    EXPECT_EQ(n->text(), QStringLiteral("12"));
    EXPECT_TRUE(n->hasFocus());
    // With "12" still there, leaving for the memo would be refused again and the focus would come
    // back here.
    n->clear();

    // Twenty pasted lines keep the first fifteen, and Enter then starts no sixteenth.
    auto* memo = f.c<TMemoEx>("dadgmem");
    QStringList lineas;
    for (int i = 1; i <= 20; ++i) lineas << QStringLiteral("línia %1").arg(i);
    entrar(memo);
    // One insertion of twenty lines, as a paste would make, so the limit can't rely on catching
    // the Enter key.
    memo->insertPlainText(lineas.join(QLatin1Char('\n')));
    EXPECT_EQ(memo->toPlainText(), lineas.mid(0, 15).join(QLatin1Char('\n')));
    EXPECT_TRUE(f.Proyecto->SinSaltos());
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->document()->blockCount(), 15);
    // With fourteen lines returns are taken again.
    memo->setPlainText(lineas.mid(0, 14).join(QLatin1Char('\n')));
    // Setting the text leaves the cursor at the start; the new line is meant to follow the
    // fourteenth.
    memo->moveCursor(QTextCursor::End);
    EXPECT_FALSE(f.Proyecto->SinSaltos());
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->document()->blockCount(), 15);
    // That Enter made the fifteenth line, so the limit applies again at once.
    EXPECT_TRUE(f.Proyecto->SinSaltos());
    // Lines wider than the memo are one line each: fifteen typed lines, every one wrapped on
    // screen, stay fifteen lines, none run on into the one before.
    memo->clear();
    QStringList anchas;
    for (int i = 1; i <= 15; ++i) anchas << QStringLiteral("línia %1 ").arg(i) + QString(150, QLatin1Char('x'));
    for (int i = 0; i < anchas.size(); ++i) {
        // No Enter before the first line: fifteen lines need fourteen, and one more would already
        // be swallowed by the limit.
        if (i > 0) QTest::keyClick(memo, Qt::Key_Return);
        memo->insertPlainText(anchas[i]);
    }
    EXPECT_EQ(memo->toPlainText(), anchas.join(QLatin1Char('\n')));
    EXPECT_TRUE(f.Proyecto->SinSaltos());
    ayuda::SetObservadorAyuda({});
}

TEST(ReglasProyecto, ProjectTypeFromResearchToMatterAsksAndDeletesForEveryParticipant) {
    ProgramaPrueba programa;
    MessageRecorder rec;
    ModalDriver md;
    TFormularioPrueba f;
    f.Participantes = 2;
    // Row 3 follows the two participants, so the rule has to come back to a row that has no
    // participant to delete from.
    f.Seleccionada = 3;  // "<nova empresa>"
    TPBEditEx* tipo = f.c("projambit");
    // Between two types without the change in question: stored, nothing asked.
    elegir(md, QStringLiteral("recerca"));
    f.Proyecto->BitBtnprojambitClick();
    ASSERT_TRUE(tipo->text().contains(QStringLiteral("recerca")));
    EXPECT_TRUE(rec.shown().empty());
    EXPECT_TRUE(f.Llamadas.isEmpty());
    // No: nothing changes.
    const QString recerca = tipo->text();
    rec.answer(plat::MsgResult::No);
    elegir(md, QStringLiteral("matèria"));
    f.Proyecto->BitBtnprojambitClick();
    // The question comes after the new type has been chosen in the list, so answering No has to
    // leave the old text in place.
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral(
                               "Aquest canvi suposa esborrar les dades introduïdes a les despeses amb categoria R i D. "
                               "Desitja continuar?")});
    EXPECT_EQ(rec.shown()[0].buttons, plat::MsgButtons::YesNo);
    EXPECT_EQ(tipo->text(), recerca);
    EXPECT_TRUE(f.Llamadas.isEmpty());
    // Yes: the applicant's R and D expenses go, then each participant's in turn, each saved.
    rec.answer(plat::MsgResult::Yes);
    elegir(md, QStringLiteral("matèria"));
    f.Proyecto->BitBtnprojambitClick();
    EXPECT_TRUE(tipo->text().contains(QStringLiteral("matèria")));
    // Asking about unsaved changes is turned off first and on last, so moving between rows can't
    // interrupt the work. One pass selects each participant, deletes and saves, then returns to
    // row 3. A second pass recalculates each one's totals and saves again. The overall summaries
    // come after both, when the participants' figures are final.
    EXPECT_EQ(f.Llamadas, (QStringList{"Preguntar 0",
                                       "BorrarDespesasRD",
                                       "Seleccionar 1",
                                       "BorrarDespesasRDParticipante 1",
                                       "Guardar 1",
                                       "Seleccionar 2",
                                       "BorrarDespesasRDParticipante 2",
                                       "Guardar 2",
                                       "Seleccionar 3",
                                       "Seleccionar 1",
                                       "TotalesParticipante 1",
                                       "Guardar 1",
                                       "Seleccionar 2",
                                       "TotalesParticipante 2",
                                       "Guardar 2",
                                       "Seleccionar 3",
                                       "ResumenActividades",
                                       "TotalesSolicitante",
                                       "TotalesCategorias",
                                       "TotalesAnyos",
                                       "Preguntar 1"}));
    // Three selection dialogs, counting the one whose choice was then turned down.
    EXPECT_EQ(md.count(), 3);
}

TEST(ReglasProyecto, AMissingProjectTypeListIsSaid) {
    ProgramaPrueba programa;
    QFile::remove(programa.pf.file(QStringLiteral("Llistats/TipusProjecte.bd")));
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    TFormularioPrueba f;
    // No dialog step is queued here: with the list gone, the button shows its message and returns
    // without opening the selection.
    f.Proyecto->BitBtnprojambitClick();
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Information);
    EXPECT_TRUE(rec.texts()[0].startsWith(QStringLiteral("No es pot obrir el fitxer \""))) << rec.texts()[0].toStdString();
    EXPECT_TRUE(rec.texts()[0].contains(QStringLiteral("TipusProjecte.bd")));
    // Nothing is left beside the list either.
    EXPECT_FALSE(QFile::exists(programa.pf.file(QStringLiteral("Llistats/TipusProjecte.xml"))));
}

TEST(ReglasProyecto, HelpButtonsAndTheBudgetTotals) {
    TFormularioPrueba f;
    std::vector<QString> ayudas;
    ayuda::SetObservadorAyuda([&](const ayuda::TPeticionAyuda& p) {
        ayudas.push_back(QStringLiteral("%1 %2x%3").arg(p.Fichero).arg(p.Alto).arg(p.Ancho));
        return false;
    });
    QTest::mouseClick(f.c<QPushButton>("BitBtn1"), Qt::LeftButton);
    QTest::mouseClick(f.c<QPushButton>("BitBtn5"), Qt::LeftButton);
    QTest::mouseClick(f.c<QPushButton>("BitBtn2"), Qt::LeftButton);
    QTest::mouseClick(f.c<QPushButton>("BtnMateixes"), Qt::LeftButton);
    // Sizes are height by width, and the order is that of the clicks.
    EXPECT_EQ(ayudas, (std::vector<QString>{"Ajuda43.rvf 250x500", "Ajuda27.rvf 350x600", "Ajuda55.rvf 350x600",
                                            "Ajuda31.rvf 410x450"}));
    f.c("totcostsub")->setText(QStringLiteral("1.000,00"));
    // A single change of the total triggers both recalculations, once each and in this order.
    EXPECT_EQ(f.Llamadas, (QStringList{"TotalesCategorias", "TotalesAnyos"}));
    // projdescrip is mirrored on page 1.
    f.c("projdescrip")->setText(QStringLiteral("Sensors"));
    EXPECT_EQ(f.c("solproject")->text(), QStringLiteral("Sensors"));
    // The mirror goes one way: text put straight into solproject is replaced by that of
    // projdescrip.
    f.c("solproject")->setText(QStringLiteral("altre"));
    EXPECT_EQ(f.c("solproject")->text(), QStringLiteral("Sensors"));
    // The observer still refers to the local list, which is destroyed when the test ends.
    ayuda::SetObservadorAyuda({});
}
