// The tables' rules on the real application form in the main window: tool bars, double clicks and
// their messages, totals, the financing tables from the stored annexes, and the declaration tables
// with their real dialogs.
#include "PrincipalZEMVOPrueba.h"
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "form/ReglasTablas.h"
#include "form/ReglasZEMVO.h"
#include "form/UZEMVO.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UDibujoTablas.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"
#include "shell/UFprincipal.h"
#include "subforms/UDeclaracion.h"
#include "subforms/UEditorFila.h"
#include "subforms/UPropietarioEditor.h"
#include "subforms/UFrame_empresas.h"
#include "form/UParticipantes.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
using plat::MsgResult;

namespace {

// Runs each test against the main window and an application opened from its data file, so values
// pass through storage before the rules see them. The form pointer is null until Abrir succeeds,
// and the other helpers use it without a check, so Abrir comes first in each test.
struct TablasFormulario : PrincipalZEMVO {
    TFZEMVO* f = nullptr;

    void SetUp() override {
        carpeta.copyFromBuild("libDravik.so");
        AbrirPrincipal(false);
    }
    // Opens an application whose data file holds these fields and these participant annexes.
    using TTablas = QList<std::pair<QString, QList<QStringList>>>;
    // Each table as the data file stores it: its data rows and the row past the last one.
    static void Tablas(const TXMLTablasType& destino, const TTablas& tablas) {
        for (const auto& [id, filas] : tablas) {
            TXMLTablaType t = destino.Add();
            t.Set_Id(id);
            // The extra row takes its number of empty columns from the first data row. For a table
            // without rows, value(0) gives an empty list, so the single row stored has no columns.
            for (const QStringList& fila : filas + QList<QStringList>{QStringList(filas.value(0).size(), QString())}) {
                TXMLFilaType x = t.Get_Filas().Add();
                for (const QString& c : fila) x.Add(c);
            }
        }
    }
    // Builds the document in memory, saves it under a fixed name and opens it by that name. With
    // no arguments it gives an application with just its header.
    void Abrir(const QList<std::pair<QString, QString>>& campos = {},
               const QList<QList<std::pair<QString, QString>>>& anexos = {}, const TTablas& tablas = {},
               const QList<TTablas>& tablasAnexos = {}) {
        QDomDocument doc = DocumentoVacio();
        EscribirCabeceraNueva(GetSolicitud(doc));
        const TXMLDatosType datos = GetSolicitud(doc).Get_Datos();
        for (const auto& [n, v] : campos) {
            TXMLCampoType c = datos.Get_Campos().Add();
            c.Set_Nombre(n);
            c.Set_Valor(v);
        }
        for (int i = 0; i < anexos.size(); ++i) {
            TXMLAnexoType a = datos.Get_Anexos().Add();
            // Ids count from 1 while Get_Anexo counts from 0, so the annex with id "1" is read
            // back as index 0.
            a.Set_Id(QString::number(i + 1));
            for (const auto& [n, v] : anexos[i]) {
                TXMLCampoType c = a.Get_Datos_anexo().Get_Campos().Add();
                c.Set_Nombre(n);
                c.Set_Valor(v);
            }
            // The list of tables may be shorter than the list of annexes; an annex past its end is
            // stored without tables.
            if (i < tablasAnexos.size()) Tablas(a.Get_Datos_anexo().Get_Tablas(), tablasAnexos[i]);
        }
        Tablas(datos.Get_Tablas(), tablas);
        // The file has to be on disk before the form is opened, because opening takes only the
        // name.
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud("prova"));
        // A failed ASSERT leaves this function only, not the test that called it, and the form
        // pointer is then still null.
        ASSERT_TRUE(QDir().mkpath(CarpetaSolicitud("prova")));
        f = dynamic_cast<TFZEMVO*>(w->AbrirSolicitudPorNombre("prova"));
        ASSERT_TRUE(f);
    }
    TStringAlignGrid* grid(const QString& n) { return f->Grid(n); }
    QString texto(const QString& n) { return f->Edit(n)->text(); }
    // Shows the table's page and double-clicks its row.
    void dobleClic(const QString& n, int fila = 1, int col = 0) {
        TStringAlignGrid* g = grid(n);
        // The page is shown before the cell is measured, since the point to click is taken from
        // CellRect in the coordinates of the viewport.
        f->MostrarControl(g);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, fila).center());
    }
    // Clicks the tool-bar button of the table's action.
    void pulsar(const QString& grid, const QString& accion) {
        QToolBar* barra = f->Controles().BarraDe(grid);
        ASSERT_TRUE(barra) << grid.toStdString();
        // The parameter hides the method of the same name, hence the explicit this.
        f->MostrarControl(this->grid(grid));
        QAction* a = nullptr;
        for (QAction* x : barra->actions())
            if (x->objectName() == accion) a = x;
        ASSERT_TRUE(a) << accion.toStdString();
        // Clicking the button the bar made for the action, instead of triggering the action, also
        // proves that the command is offered in that table's bar.
        auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(a));
        ASSERT_TRUE(boton);
        QTest::mouseClick(boton, Qt::LeftButton);
    }
};

}  // namespace

TEST_F(TablasFormulario, ToolBarsTitlesAndDrawing) {
    Abrir();
    const QList<QAction*> dpc = f->Controles().BarraDe("dpc")->actions();
    ASSERT_EQ(dpc.size(), 3);
    EXPECT_EQ(dpc[0]->text(), "Afegir");
    EXPECT_EQ(dpc[1]->text(), "Eliminar");
    EXPECT_EQ(dpc[2]->text(), "Editar");
    EXPECT_EQ(f->Controles().BarraDe("mem2_5")->actions().value(0)->objectName(), "Action4");
    EXPECT_EQ(grid("dpc")->Cells(6, 0), "Import (€)");
    EXPECT_EQ(grid("dpc")->Cells(7, 0), "ID");
    EXPECT_EQ(grid("plan")->ColWidths(0), 524);
    // Checked first because the next line reads the settings through the same kind of lookup,
    // which needs a drawing object attached to the grid.
    ASSERT_TRUE(TDibujoTablas::De(grid("mem2_6")));
    EXPECT_EQ(TDibujoTablas::De(grid("GridCapital"))->Ajustes().Derecha, Columnas({1, 2, 3}));
    // No amount has been entered yet, so the total already shows a formatted zero on opening
    // instead of an empty field.
    EXPECT_EQ(texto("Imp2"), "0,00");
    EXPECT_EQ(f->Edit("fintotal")->Tag(), 10);
}

TEST_F(TablasFormulario, PreconditionMessagesAndTheEditorsCaption) {
    Abrir();
    // An empty dpc: the double click runs its add command, which needs the project type first.
    {
        MessageRecorder msgs;
        // Answers are queued before the command runs, one for each box it will show, because the
        // box appears in the middle of the click.
        msgs.answer(MsgResult::Ok);
        dobleClic("dpc");
        EXPECT_EQ(msgs.texts(), QStringList{"Per tal de poder introduir aquest quadre, primerament cal que consigni el "
                                            "camp \"Tipus projecte\" "});
    }
    // With the project type filled in, dpc gets past its first condition and stops at the next
    // one, the internal staff.
    f->Edit("projambit")->setText("Recerca industrial");
    // An activity with a number but no end date separates two conditions: dcd2 still refuses to
    // open, while dmi, further down, accepts it.
    grid("act")->SetRows(1, {"1", "Disseny", "01/01/2019", "", "", "", ""});  // no end date yet
    {
        MessageRecorder msgs;
        msgs.answer(MsgResult::Ok);
        msgs.answer(MsgResult::Ok);
        dobleClic("dpc");
        pulsar("dcd2", "dcd2_nuevo");
        EXPECT_EQ(
            msgs.texts(),
            QStringList({"Per tal de poder introduir aquest quadre, primerament cal que consigni l'apartat \"Personal intern\"",
                         "Per tal de poder introduir aquest quadre, primerament cal que consigni l'apartat \"Activitats\""}));
    }
    // A refused command leaves no half-added row behind in either table.
    EXPECT_TRUE(GridVacio(grid("dpc")));
    EXPECT_TRUE(GridVacio(grid("dcd2")));
    // dmi asks only for the activity's number: its editor opens, captioned by the table's heading.
    ModalDriver modal;
    QString titol;
    // The handler is registered before the click, because the command does not return until the
    // dialog closes. The title is copied while the dialog still exists.
    modal.then([&](QDialog* d) {
        titol = d->windowTitle();
        d->reject();
    });
    pulsar("dmi", "dmi_nuevo");
    EXPECT_EQ(modal.count(), 1);
    EXPECT_EQ(titol, "Desglossament de les despeses d'equipament i instrumental del projecte");
}

// The labels whose text the table commands give their editors are the captions the user sees
// above those tables, on the form and in the participant frame.
TEST_F(TablasFormulario, EditorCaptionsAreTheCaptionsAboveTheirTables) {
    Abrir();
    const TAmbitoTabla F = TAmbitoTabla::Formulario, P = TAmbitoTabla::Frame;
    // Names are unique only within a scope: Label20 and Label17 appear both on the form and in the
    // frame with different texts, so each case carries the scope to search.
    struct Caso {
        TAmbitoTabla ambito;
        const char* etiqueta;
        const char* grid;
        const char* texto;
    };
    const Caso casos[] = {
        {F, "Label20", "dcd2", "Desglossament de les despeses de subcontractació i col·laboracions externes del projecte"},
        {F, "Label15", "dmi", "Desglossament de les despeses d'equipament i instrumental del projecte"},
        {F, "Label_dad", "dad", "Desglossament de les altres despeses del projecte"},
        {F, "Label_ddg", "ddg", "Desglossament de les despeses derivades de la gestió del projecte"},
        {F, "Label26", "dpcp", "Desglossament de les despeses derivades de la gestió del projecte (Personal)"},
        {F, "Label_daud", "daud", "Desglossament de les despeses d'auditoria del projecte"},
        {F, "Label16", "das",
         "Desglossament de les despeses per les activitats d'assessorament i suport en matèria d'innovació per a pimes\n"
         "del projecte"},
        {F, "Label17", "ppp", "Desenvolupament de prototipus o plantes pilot"},
        {P, "Label20", "dcd3", "Desglossament de les despeses de subcontractació i col·laboracions externes del participant"},
        {P, "Label6", "dmi2", "Desglossament de les despeses d'equipament i instrumental del participant"},
        {P, "Label_dad2", "dad2", "Desglossament de les altres despeses del participant"},
        {P, "Label17", "daud2", "Desglossament de les despeses d'auditoria del participant"},
        {P, "lbl2", "dasp",
         "Desglossament de les despeses per les activitats d'assessorament i suport en matèria d'innovació per a pimes\n"
         "del participant"},
    };
    const TContextoZEMVO* r = &f->Reglas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.etiqueta);
        auto* etiqueta = qobject_cast<QLabel*>(r->Componente(c.etiqueta, c.ambito));
        ASSERT_TRUE(etiqueta);
        EXPECT_EQ(etiqueta->text(), QString::fromUtf8(c.texto));
        // The buddy link ties the caption to its table, so a label with the right text placed over
        // another table fails here.
        EXPECT_EQ(etiqueta->buddy(), r->Componente(c.grid, c.ambito));
        // isHidden reports only a label hidden on purpose. isVisible would also be false for one
        // whose page is not the current one.
        EXPECT_FALSE(etiqueta->isHidden());
    }
    // The frame's audit table opens its editor under its own caption, not the form's namesake.
    f->Edit("projambit")->setText("Recerca industrial");
    ModalDriver modal;
    QString titol;
    modal.then([&](QDialog* d) {
        titol = d->windowTitle();
        d->reject();
    });
    // The frame builds its own tool bars, so the bar is looked up in the frame's constructor;
    // pulsar searches only those of the form.
    TFrame_empresas* frame = f->Participantes()->Frame();
    QToolBar* barra = frame->Constructor().BarraDe("daud2");
    ASSERT_TRUE(barra);
    f->MostrarControl(frame->Control<QWidget>("daud2"));
    // The action's name is compared without regard to case. If none matched, no click would be
    // made and the dialog count below would be 0.
    for (QAction* a : barra->actions())
        if (a->objectName().compare("daud2_Afegir", Qt::CaseInsensitive) == 0)
            QTest::mouseClick(barra->widgetForAction(a), Qt::LeftButton);
    EXPECT_EQ(modal.count(), 1);
    // The form's Label17 reads "Desenvolupament de prototipus o plantes pilot", so a lookup in the
    // wrong scope would show up as that title.
    EXPECT_EQ(titol, "Desglossament de les despeses d'auditoria del participant");
}

TEST_F(TablasFormulario, DeletingTheLastRowLeavesTheEmptyTableAndZero) {
    Abrir();
    grid("dad")->SetRows(1, {"Lloguer", "R", "1", "1.500,00", "1.815,00", ""});
    pulsar("dad", "dad_eliminar");
    EXPECT_TRUE(GridVacio(grid("dad")));
    // Two rows are the title and one empty row, the smallest size of the table: its last data row
    // is cleared instead of removed.
    EXPECT_EQ(grid("dad")->RowCount(), 2);
    EXPECT_EQ(texto("Imp4"), "0,00");
}

TEST_F(TablasFormulario, ADamagedAmountStopsNoDoubleClickCommand) {
    Abrir();
    // A damaged amount from the file: the edit command opens its editor and the sum goes on
    // without it (the whole-application check lists its row).
    grid("ddg")->SetRows(1, {"Gestió", "R", "1", "1.0x0,00", "", ""});
    ModalDriver modal;
    modal.then([](QDialog* d) { d->reject(); });
    MessageRecorder msgs;
    // The row holds data, so this double click runs the edit command, not the add command that an
    // empty table gets.
    dobleClic("ddg");
    EXPECT_EQ(modal.count(), 1);
    EXPECT_TRUE(msgs.shown().empty());
    // The only amount cannot be read as a number, so nothing is added and the total is zero.
    EXPECT_EQ(texto("Imp5"), "0,00");
}

TEST_F(TablasFormulario, FinancingTablesFromTheStoredAnnexes) {
    const QString cinquanta = "LABORATORIS REUNITS DE MATERIALS AVANÇATS DEL SUD.";  // the name field keeps capitals
    ASSERT_EQ(cinquanta.size(), 50);
    Abrir({{"solemp", cinquanta}},
          {{{"fitxempnom", "Segona, SA"}, {"perstotal", "1.000,00"}, {"ea5", "1.000,00"}, {"fdespesa2019", "400,00"}},
           {{"fitxempnom", "Tercera, SL"}, {"perstotal", "2.345,67"}, {"coltotal", ""}, {"fdespesa2019", "100,00"}}});
    // The participant list as the participant rules fill it: one row each, then "<nova empresa>".
    TStringAlignGrid* lista = grid("empresaspp");
    lista->SetRowCount(4);
    lista->SetRows(1, {"B1", "Segona, SA", ""});
    lista->SetRows(2, {"B2", "Tercera, SL", ""});
    lista->SetRows(3, {"", "<nova empresa>", ""});
    // Called by hand after the list is filled, since its rows decide how many annexes are taken
    // into the tables.
    f->TotalesCategorias();
    f->TotalesAnyos();
    TStringAlignGrid* dsp = grid("dsp");
    // The title, the applicant and two participants; the new-company entry gets no row.
    ASSERT_EQ(dsp->RowCount(), 4);
    EXPECT_EQ(dsp->Cells(0, 1), cinquanta.left(43));
    EXPECT_EQ(grid("plan")->Cells(0, 1), cinquanta);
    EXPECT_EQ(dsp->Cells(0, 2), "Segona, SA");
    EXPECT_EQ(dsp->Cells(2, 3), "0,00");  // an empty stored value
    EXPECT_EQ(dsp->Cells(7, 3), "0,00");
    // 1.000,00 plus 2.345,67; the applicant's own amount is zero.
    EXPECT_EQ(texto("finperstotal"), "3.345,67");
    // Only the first annex stores ea5. The total of this column is added from the stored values,
    // not worked out from the other columns, or the second participant's 2.345,67 would be in it.
    EXPECT_EQ(texto("fintotal"), "1.000,00");
    // 400,00 plus 100,00, from the year fields of both annexes.
    EXPECT_EQ(texto("des2019total"), "500,00");
}

TEST_F(TablasFormulario, DeclarationTablesWithTheirDialogs) {
    Abrir();
    TStringAlignGrid* m5 = grid("mem2_5");
    m5->SetRowCount(3);
    m5->SetRows(1, {"Agència", "E-1", "Sensors", "01/02/2018", "1.234,50", "", "", "", "", "", ""});
    m5->SetRows(2, {"Ajuntament de la ciutat", "E-2", "Pilot", "03/03/2018", "10,00", "", "", "", "", "", ""});
    // A double click opens the other-aid dialog on the row; the totals follow when it closes.
    ModalDriver modal;
    TStringAlignGrid* delDialeg = nullptr;
    modal.then([&](QDialog* d) {
        // The pointer is taken while the dialog is open and compared afterwards. It has to be the
        // form's own grid, because the dialog works directly on that table and not on a copy.
        delDialeg = static_cast<TFDeclaracion*>(d)->Grid;
        d->reject();
    });
    dobleClic("mem2_5", 2, 2);
    EXPECT_EQ(modal.count(), 1);
    EXPECT_EQ(delDialeg, m5);
    // 1.234,50 plus 10,00. The dialog was rejected, so the totals are brought up to date even when
    // the user changes nothing.
    EXPECT_EQ(texto("mem2_5_11_4"), "1.244,50");
    f->Reglas().Tablas().Declaracion().AjustarFilasMem2_5();
    EXPECT_EQ(m5->RowHeights(2), 54);  // "Ajuntament de la ciutat" takes three lines of 76 pixels

    // The shareholders' percentages that add up to 100 on paper are exactly 100.
    TStringAlignGrid* capital = grid("GridCapital");
    capital->SetRowCount(4);
    capital->SetRows(1, {"SOCI A", "10", "1.000,00", "75,76"});
    capital->SetRows(2, {"SOCI B", "4", "500,00", "16,34"});
    capital->SetRows(3, {"SOCI C", "1", "200,00", "7,90"});
    // EXPECT_EQ compares the doubles exactly. None of 75,76, 16,34 and 7,90 has an exact binary
    // form, so a plain sum could end just beside 100 and a check for the full share would fail.
    EXPECT_EQ(f->Reglas().SumaParticipacion(), 100.0);

    // Deleting from a three-row measures table renumbers it.
    TStringAlignGrid* m7 = grid("mem2_7");
    m7->SetRowCount(4);
    for (int r = 1; r <= 3; ++r) m7->SetRows(r, {QString::number(r), QString("Mesura %1").arg(r)});
    // The delete command acts on the selected row. Taking the first one moves both others up, so
    // their numbers 2 and 3 have to become 1 and 2; removing the last row would not show the
    // renumbering.
    m7->SetRow(1);
    pulsar("mem2_7", "Action2");
    EXPECT_EQ(m7->RowCount(), 3);
    EXPECT_EQ(m7->Cells(0, 1), "1");
    EXPECT_EQ(m7->Cells(1, 1), "Mesura 2");
    EXPECT_EQ(m7->Cells(0, 2), "2");
}

TEST_F(TablasFormulario, TheTenthMeasureRequiresTheOtherMeasures) {
    Abrir();
    auto* caixa = qobject_cast<QCheckBox*>(f->Componente("mesura10"));
    auto* memo = qobject_cast<TMemoEx*>(f->Componente("altres_mesures"));
    ASSERT_TRUE(caixa && memo);
    EXPECT_FALSE(memo->isEnabled());
    EXPECT_EQ(memo->Color(), QColor(239, 239, 239));
    f->MostrarControl(caixa);
    // The point lies near the left edge, on the box itself. A check box reacts only over its box
    // and text, so a click in the centre of a wide one could miss.
    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2));
    ASSERT_TRUE(caixa->isChecked());
    EXPECT_TRUE(memo->isEnabled());
    EXPECT_TRUE(memo->Obligado());
    EXPECT_EQ(memo->Color(), QColor(254, 244, 205));
    // Gives the untick something to lose, which is what makes the question appear.
    memo->SetText("Revisió anual del protocol");
    MessageRecorder rec;
    // Yes accepts the loss: the box stays unticked, and the memo is emptied, disabled and no
    // longer required.
    rec.answer(plat::MsgResult::Yes);
    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2));
    EXPECT_EQ(rec.texts().size(), 1);
    EXPECT_FALSE(caixa->isChecked());
    EXPECT_FALSE(memo->isEnabled());
    EXPECT_FALSE(memo->Obligado());
    EXPECT_EQ(memo->Text(), "");
}

namespace {
// The collaboration rows of the stored annex of participant k (from 0), column 0 and the id.
QStringList dcd3Guardada(TFZEMVO* f, int k) {
    QStringList out;
    // Reads the form's document in memory, not a grid, so it also sees the participants that are
    // not on screen.
    const TXMLAnexoType a = f->Raiz().Get_Datos().Get_Anexos().Get_Anexo(k);
    const TXMLTablasType tablas = a.Get_Datos_anexo().Get_Tablas();
    for (int t = 0; t < tablas.Count(); ++t) {
        if (tablas.Get_Tabla(t).Get_Id() != "dcd3") continue;
        const TXMLFilasType filas = tablas.Get_Tabla(t).Get_Filas();
        // A table of two rows is stored as three, and the bound r + 1 leaves out the third. With
        // no stored rows at all the loop does not start.
        for (int r = 0; r + 1 < filas.Count(); ++r)  // the last stored row is the one past the table
            out << filas.Get_Fila(r).Get_Columna(0) + "/" + filas.Get_Fila(r).Get_Columna(7);
    }
    return out;
}
}  // namespace

TEST_F(TablasFormulario, EntityRenameAndDeleteReachEveryStoredParticipant) {
    // The last value is the entity's id. It matches the last column of the aep table below and
    // links a collaboration row to its entity, whatever the name says.
    const QStringList a = {"UNI A", "Assaig", "R", "1", "", "10,00", "12,10", "1"};
    const QStringList b = {"CENTRE B", "Mesura", "R", "1", "", "20,00", "24,20", "2"};
    QList<QList<std::pair<QString, QString>>> anexos;
    QList<TTablas> tablasAnexos;
    for (int i = 1; i <= 3; ++i) {
        anexos << QList<std::pair<QString, QString>>{
            {"fitxemnif", QString("B0000000%1").arg(i)}, {"fitxempnom", QString("PARTICIPANT %1").arg(i)}, {"validada", "SÍ"}};
        // The second participant has no row of the first entity, so the test also shows that the
        // rename and the deletion leave other entities' rows as they were.
        tablasAnexos << TTablas{{"dcd3", i == 2 ? QList<QStringList>{b} : QList<QStringList>{a, b}}};
    }
    Abrir({}, anexos,
          {{"aep", {{"UNI A", "Girona", "Universitat", "", "1"}, {"CENTRE B", "Reus", "Centre tecnològic", "", "2"}}},
           {"dcd2", {{"UNI A", "Prototip", "R", "1", "", "100,00", "121,00", "1"}}}},
          tablasAnexos);
    TStringAlignGrid* lista = grid("empresaspp");
    // The title, the three participants and the new-company entry.
    ASSERT_EQ(lista->RowCount(), 5);
    {
        // This recorder lives only inside the block, so its answers do not mix with those of the
        // deletion further down.
        MessageRecorder cap(true);  // whatever the switch asks about the first participant
        // The middle participant is put on screen, so the commands have to reach the one shown
        // and, before and after it, two that exist only as stored annexes.
        lista->SetRow(2);
        f->Participantes()->empresasppClick();
    }
    ASSERT_EQ(f->Reglas().Compartido().FilaParticipante, 2);

    // Rename through the entities' editor: every collaboration row with the id follows.
    grid("aep")->SetRow(1);
    // The editor is driven from inside the handler: the new name is typed and accepted there, and
    // the click returns once the dialog has closed.
    ModalDriver modal;
    modal.then([](QDialog* d) {
        auto* e = static_cast<TFEditorFila*>(d);
        auto* nom = e->findChild<TPBEditEx*>("Persona");
        ASSERT_TRUE(nom);
        nom->setText("UNIVERSITAT A");
        e->AceptarExecute();
    });
    pulsar("aep", "aep_editar");
    ASSERT_EQ(modal.count(), 1);
    EXPECT_EQ(grid("aep")->Cells(0, 1), "UNIVERSITAT A");
    EXPECT_EQ(grid("dcd2")->Cells(0, 1), "UNIVERSITAT A");
    // Only the name in column 0 is replaced; the rest of the linked row keeps its values.
    EXPECT_EQ(grid("dcd2")->Cells(5, 1), "100,00");
    EXPECT_EQ(dcd3Guardada(f, 0), QStringList({"UNIVERSITAT A/1", "CENTRE B/2"}));
    EXPECT_EQ(dcd3Guardada(f, 1), QStringList({"CENTRE B/2"}));
    EXPECT_EQ(dcd3Guardada(f, 2), QStringList({"UNIVERSITAT A/1", "CENTRE B/2"}));
    EXPECT_EQ(f->Reglas().Compartido().FilaParticipante, 2);  // the participant shown before

    // Delete the renamed entity, answered Yes: its rows go from the applicant and every participant.
    MessageRecorder msgs;
    // The deletion takes the linked rows with it, so it goes ahead only after this answer.
    msgs.answer(MsgResult::Yes);
    pulsar("aep", "aep_eliminar");
    EXPECT_EQ(msgs.texts(), QStringList{"Aquest canvi suposa esborrar les dades introduïdes al desglossament de "
                                        "col·laboracions externes per aquesta entitat, desitja continuar?"});
    EXPECT_EQ(grid("aep")->Cells(0, 1), "CENTRE B");
    // The title and the one entity left.
    EXPECT_EQ(grid("aep")->RowCount(), 2);
    EXPECT_TRUE(GridVacio(grid("dcd2")));
    // The applicant's single collaboration row of 100,00 is gone, and the total follows without
    // another command.
    EXPECT_EQ(texto("Imp3"), "0,00");
    // All three participants end with the same single row: the first and third lost the deleted
    // entity's row, and the second never had one.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(dcd3Guardada(f, k), QStringList({"CENTRE B/2"})) << k;
    EXPECT_EQ(f->Reglas().Compartido().FilaParticipante, 2);
}

TEST_F(TablasFormulario, AParticipantTableCommandStoresTheParticipantAtOnce) {
    const QStringList r1 = {"ANNA", "Tècnica", "R", "1", "10", "20,00", "200,00", ""};
    const QStringList r2 = {"PERE", "Enginyer", "R", "1", "10", "30,00", "300,00", ""};
    Abrir({}, {{{"fitxemnif", "B00000001"}, {"fitxempnom", "PARTICIPANT 1"}, {"validada", "SÍ"}}}, {},
          {TTablas{{"dpc2", {r1, r2}}}});
    TFrame_empresas* frame = f->Participantes()->Frame();
    TStringAlignGrid* dpc2 = frame->Grid("dpc2");
    // The title and the two data rows. The extra row in the file does not become a table row, and
    // the participant is shown without being selected in the list.
    ASSERT_EQ(dpc2->RowCount(), 3);
    dpc2->SetRow(1);
    QToolBar* barra = frame->Constructor().BarraDe("dpc2");
    ASSERT_TRUE(barra);
    ASSERT_EQ(barra->actions().size(), 3);
    f->MostrarControl(dpc2);
    // The second button deletes the selected row, here the first person, so only the 300,00 of the
    // second remains in the total.
    QTest::mouseClick(barra->widgetForAction(barra->actions()[1]), Qt::LeftButton);
    EXPECT_EQ(dpc2->RowCount(), 2);
    EXPECT_EQ(frame->Edit("Imp2")->text(), "300,00");
    // Stored in the participant's annex, and the application saved, without switching participant.
    QStringList guardada;
    // Read again from disk, not from the form's document, so the check passes only if the deletion
    // was also saved to the file.
    const QDomDocument fitxer = LeerSolicitud("prova");
    const TXMLTablasType tablas = GetSolicitud(fitxer).Get_Datos().Get_Anexos().Get_Anexo(0).Get_Datos_anexo().Get_Tablas();
    for (int t = 0; t < tablas.Count(); ++t)
        if (tablas.Get_Tabla(t).Get_Id() == "dpc2")
            for (int r = 0; r + 1 < tablas.Get_Tabla(t).Get_Filas().Count(); ++r)
                guardada << tablas.Get_Tabla(t).Get_Filas().Get_Fila(r).Get_Columna(0);
    EXPECT_EQ(guardada, QStringList{"PERE"});
}

// An editor opened from the form's table works on that form: its activities, dates and project scope.
TEST_F(TablasFormulario, EditorsReachTheFormThatOpenedThem) {
    Abrir();
    f->Edit("projambit")->setText("Recerca industrial");
    f->Edit("dginiral")->setText("01/01/2019");
    f->Edit("dgfinral")->setText("31/12/2020");
    // Both dates are filled in, so the activity is complete when the editor opens.
    grid("act")->SetRows(1, {"1", "Disseny", "01/01/2019", "31/12/2020", "", "", ""});
    ModalDriver modal;
    IPropietarioEditor* dueno = nullptr;
    QString ambito, inicio, fin;
    TStringAlignGrid* act = nullptr;
    modal.then([&](QDialog* d) {
        // The cast gives null for any other dialog. The reject at the end is outside the
        // condition, so the dialog closes in that case too and the test can go on to fail.
        auto* e = dynamic_cast<TFEditorFila*>(d);
        dueno = e ? e->Propietario() : nullptr;
        if (dueno) {
            // The values are copied while the editor is open, and the checks run after it has
            // closed.
            ambito = dueno->projambit();
            inicio = dueno->dginiral();
            fin = dueno->dgfinral();
            act = dueno->Tabla(datos::act);
        }
        d->reject();
    });
    pulsar("dmi", "dmi_nuevo");
    ASSERT_EQ(modal.count(), 1);
    ASSERT_TRUE(dueno);
    EXPECT_EQ(ambito, "Recerca industrial");
    EXPECT_EQ(inicio, "01/01/2019");
    EXPECT_EQ(fin, "31/12/2020");
    // The same pointer, not just equal contents: the editor sees the activities in the form's own
    // grid, including changes not yet saved.
    EXPECT_EQ(act, grid("act"));
}
