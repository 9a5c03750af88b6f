// The activity cascade, the participant staff and the dissemination table on the real application
// form, with participants stored in the data file: what reaches the annexes on disk.
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "form/UParticipantes.h"
#include "form/ReglasZEMVO.h"
#include "form/UZEMVO.h"
#include "framework/CheckBoxEx.h"
#include "framework/PBEditEx.h"
#include "framework/UServicios.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFrame_empresas.h"
#include "subforms/UGridPersonalSimple.h"

#include <QAction>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using plat::MsgResult;

namespace {

// The eight cells follow the staff cost tables: the activity number sits in column 3 and the
// amount in column 6, and the checks below read column 3 to see the renumbering.
QStringList personal(const QString& nom, const QString& act, const QString& importe) {
    return {nom, "Tècnica", "R", act, "10", "1,00", importe, ""};
}

// Rows of a table as stored in a tables collection (the stored empty last row dropped).
QList<QStringList> Guardada(const TXMLTablasType& ts, const QString& id) {
    for (const QDomElement& e : ts.Items()) {
        const TXMLTablaType t(e);
        if (t.Get_Id() != id) continue;
        QList<QStringList> r;
        const TXMLFilasType fs = t.Get_Filas();
        // Stopping one short drops the last row; with a count of 0 or 1 the loop does not run and
        // the result is an empty list.
        for (int i = 0; i + 1 < fs.Count(); ++i) r << fs.Get_Fila(i).Columnas();
        return r;
    }
    // A table missing from the collection gives the same empty list as a table without rows, so a
    // test that expects rows fails in both cases.
    return {};
}

QStringList Columna(const QList<QStringList>& filas, int c) {
    QStringList r;
    // value() gives an empty string for a row that is too short, so a damaged row shows up as a
    // mismatch in the comparison instead of an assertion inside Qt.
    for (const QStringList& f : filas) r << f.value(c);
    return r;
}

// A test writes its file with Escribir, opens it with Abrir and, where the stored annexes matter,
// runs Normalizar before it selects a participant and triggers actions.
class ActividadesFormulario : public ::testing::Test {
protected:
    void SetUp() override {
        installDefaultResponders();
        carpeta.copyFromBuild("libDravik.so");
    }
    // The forms are deleted here, before the fixture's members are destroyed, so the temporary
    // folder outlives them.
    void TearDown() override {
        for (TFZEMVO* f : abiertos)
            if (f) {
                // With the attribute off, a close during destruction cannot queue a second
                // deletion of the same form.
                f->setAttribute(Qt::WA_DeleteOnClose, false);
                delete f;
            }
    }
    TFZEMVO* Abrir(const QString& nombre) {
        auto* f = new TFZEMVO;
        // Registered before the file is opened, so TearDown still deletes the form if opening
        // throws.
        abiertos.append(f);
        f->resize(1400, 900);
        f->AbrirSolicitud(nombre);
        return f;
    }
    // The written annexes lack the figures the program computes; storing every participant once
    // (as any participant command does) makes the file what the program itself would have written.
    static void Normalizar(TFZEMVO* f) {
        // The callback is empty because the walk itself stores each participant; the save has to
        // come after it to write those annexes to disk.
        P(f).RecorrerParticipantes([] {});
        f->GuardarSolicitud();
    }
    // An application with four activities, applicant staff costs of each and two participants
    // whose staff costs name activities 2 and 3, written as the program writes its files.
    void Escribir(const QString& nombre, int participantes) {
        QDomDocument doc = DocumentoVacio();
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        EscribirCabeceraNueva(raiz);
        const TXMLDatosType datos = raiz.Get_Datos();
        datos.Get_Campos();
        auto tabla = [](const TXMLTablasType& ts, const QString& id, const QList<QStringList>& filas, int columnas) {
            const TXMLTablaType t = ts.Add();
            t.Set_Id(id);
            const TXMLFilasType fs = t.Get_Filas();
            for (const QStringList& f : filas) {
                const TXMLFilaType fila = fs.Add();
                for (const QString& c : f) fila.Add(c);
            }
            const TXMLFilaType vacia = fs.Add();
            // columnas is the index of the last column, not a count: 7 writes eight empty cells,
            // as many as a row from personal() has. Guardada relies on this closing row when it
            // drops the last one.
            for (int c = 0; c <= columnas; ++c) vacia.Add({});
        };
        QList<QStringList> act;
        for (int i = 1; i <= 4; ++i)
            act << QStringList{QString::number(i), QString("Activitat %1").arg(i), "01/01/2019", "31/12/2019", "12", "", "",
                               QString::number(i)};
        tabla(datos.Get_Tablas(), "act", act, 7);
        // Activity 3 has no applicant cost on purpose of the later checks: its only costs are the
        // participants' rows. The amounts add up to 70,00, and to 50,00 once activity 2 is gone.
        tabla(datos.Get_Tablas(), "dpc",
              {personal("Anna", "1", "10,00"), personal("Anna", "2", "20,00"), personal("Anna", "4", "40,00")}, 7);
        const TXMLAnexosType anexos = datos.Get_Anexos();
        for (int p = 1; p <= participantes; ++p) {
            // A new frame for each participant, so no field or row of the previous one is carried
            // into the next annex.
            TFrame_empresas frame;
            frame.Edit("validada")->setText("SÍ");
            // A company with its own legal personality: its company fields apply.
            frame.Control<TCheckBoxEx>("fitxemppj1")->setChecked(true);
            frame.Edit("fitxempnom")->setText(QString("Empresa %1 SL").arg(p));
            // The number is padded with zeros to eight digits: participant 2 gets B00000002.
            frame.Edit("fitxemnif")->setText(QString("B%1").arg(p, 8, 10, QChar('0')));
            frame.Control<TCheckBoxEx>("fsol14")->setChecked(true);
            frame.Control<TCheckBoxEx>("fsol17")->setChecked(true);
            const TXMLAnexoType a = anexos.Add();
            a.Set_Id(QString::number(p));
            AnyadirFilaGrid(frame.Grid("dpc2"), personal("Laia", "2", "1,00"));
            AnyadirFilaGrid(frame.Grid("dpc2"), personal("Laia", "3", "2,00"));
            AnyadirFilaGrid(frame.Grid("rolActivitatp"), {"3", "Laia", "10", "20", ""});
            frame.GuardarCampos(a.Get_Datos_anexo().Get_Campos(), true);
            frame.GuardarTablas(a.Get_Datos_anexo().Get_Tablas());
        }
        // The hash is computed once the tree is complete; anything added after it would not be
        // covered.
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
    }
    static TParticipantes& P(TFZEMVO* f) { return *f->Participantes(); }
    static void Seleccionar(TFZEMVO* f, int fila) {
        P(f).empresaspp()->SetRow(fila);
        // The click handler takes no row, so the row has to be set before it is called.
        P(f).empresasppClick();
    }
    static QAction* Accion(TFZEMVO* f, const QString& n) { return qobject_cast<QAction*>(f->Componente(n)); }
    // Row 0 holds the headings, so the data starts at row 1. Unlike Guardada, it drops no closing
    // row.
    static QList<QStringList> Filas(TStringAlignGrid* g) {
        QList<QStringList> r;
        for (int i = 1; i < g->RowCount(); ++i) r << g->Rows(i);
        return r;
    }

    TempProgramFolder carpeta;
    // A QPointer turns null when its form is deleted, which lets a test delete a form itself
    // without TearDown deleting it again.
    QList<QPointer<TFZEMVO>> abiertos;
};

}  // namespace

TEST_F(ActividadesFormulario, DeletingAnActivityReachesEveryAnnexOnDisk) {
    Escribir("quatre", 2);
    TFZEMVO* f = Abrir("quatre");
    Normalizar(f);
    // The second participant is selected so that the test can tell whether the walk over both
    // brings the same one back.
    Seleccionar(f, 2);
    ASSERT_EQ(P(f).Frame()->Edit("fitxempnom")->text(), "Empresa 2 SL");
    f->Grid("act")->SetRow(2);
    {
        MessageRecorder m;
        m.answer(MsgResult::No);
        Accion(f, "act_eliminar")->trigger();
        EXPECT_EQ(m.texts(), QStringList{"Aquest canvi suposa esborrar les dades introduides a l'activitat 2 i els seus "
                                         "desglossaments associats, desitja continuar?"});
    }
    EXPECT_EQ(Columna(Filas(f->Grid("act")), 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(Filas(f->Grid("dpc")).size(), 3);
    {
        MessageRecorder m;
        m.answer(MsgResult::Yes);
        Accion(f, "act_eliminar")->trigger();
        EXPECT_EQ(m.texts().size(), 1);
    }
    EXPECT_EQ(Columna(Filas(f->Grid("act")), 0), (QStringList{"1", "2", "3"}));
    // Of the rows for activities 1, 2 and 4, the second is deleted and 4 becomes 3.
    EXPECT_EQ(Columna(Filas(f->Grid("dpc")), 3), (QStringList{"1", "3"}));
    EXPECT_EQ(f->Edit("Imp2")->text(), "50,00");
    // The participant shown before is shown again, with its renumbered rows.
    EXPECT_EQ(P(f).empresaspp()->Row(), 2);
    EXPECT_EQ(P(f).Frame()->Edit("fitxempnom")->text(), "Empresa 2 SL");
    // The row of activity 2 is gone and the one of activity 3 now carries number 2.
    EXPECT_EQ(Columna(Filas(P(f).Frame()->Grid("dpc2")), 3), (QStringList{"2"}));
    EXPECT_TRUE(f->Reglas().Compartido().PreguntarCambiosParticipante);
    // The middle entry is the old activity 3, which has a cost only in the participants' rows of
    // 2,00.
    EXPECT_EQ(f->Reglas().Compartido().ActividadConGasto, (QList<bool>{true, true, true}));

    // The cascade saved the file: every annex on disk is renumbered.
    QDomDocument doc = LeerSolicitud("quatre");
    const TXMLAnexosType anexos = GetSolicitud(doc).Get_Datos().Get_Anexos();
    ASSERT_EQ(anexos.Count(), 2);
    // Both annexes are checked, since the participant that was not on screen must be renumbered
    // too.
    for (int k = 0; k < 2; ++k) {
        const TXMLTablasType ts = anexos.Get_Anexo(k).Get_Datos_anexo().Get_Tablas();
        EXPECT_EQ(Columna(Guardada(ts, "dpc2"), 3), (QStringList{"2"})) << k;
        EXPECT_EQ(Columna(Guardada(ts, "rolActivitatp"), 0), (QStringList{"2"})) << k;
    }
    // And the applicant's tables after the form's own save.
    f->GuardarSolicitud();
    doc = LeerSolicitud("quatre");
    EXPECT_EQ(Columna(Guardada(GetSolicitud(doc).Get_Datos().Get_Tablas(), "dpc"), 3), (QStringList{"1", "3"}));
}

// The typed name exists only in the frame, so a walk that loaded participants into it would lose
// the text. The count of one dialog proves that the command really ran.
TEST_F(ActividadesFormulario, AddingAnActivityWhileTypingTheFirstCompanyKeepsTheFrame) {
    Escribir("buida", 0);
    TFZEMVO* f = Abrir("buida");
    P(f).Frame()->Edit("fitxempnom")->setText("Nova empresa en curs");
    ModalDriver d;
    d.then([](QDialog* e) { e->reject(); });
    Accion(f, "act_nuevo")->trigger();
    EXPECT_EQ(d.count(), 1);
    EXPECT_EQ(P(f).Frame()->Edit("fitxempnom")->text(), "Nova empresa en curs");
}

TEST_F(ActividadesFormulario, AParticipantsNewStaffMemberSurvivesSaveAndReopen) {
    Escribir("personal", 1);
    TFZEMVO* f = Abrir("personal");
    Normalizar(f);
    Seleccionar(f, 1);
    ModalDriver d;
    d.then([](QDialog* dlg) {
        auto* e = qobject_cast<TFGridPersonalSimple*>(dlg);
        ASSERT_TRUE(e);
        e->nom->setText("Marc Puig");
        e->provincia->setText("Enginyer");
        e->Aceptar->trigger();
        e->reject();  // the add editor stays open for the next person
    });
    Accion(f, "perp_nuevo")->trigger();
    ASSERT_EQ(d.count(), 1);
    // Closed without the participant's own save: the command stored it, and the file is saved.
    f->GuardarSolicitud();
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    // Deleting the form leaves the file as the only source, so the name read below can only come
    // from disk.
    delete f;

    TFZEMVO* g = Abrir("personal");
    Seleccionar(g, 1);
    EXPECT_EQ(P(g).Frame()->Grid("perp")->Cells(0, 1), "Marc Puig");
}

TEST_F(ActividadesFormulario, TheDisseminationTableHasItsToolBar) {
    Escribir("difusio", 1);
    TFZEMVO* f = Abrir("difusio");
    Normalizar(f);
    Seleccionar(f, 1);
    QToolBar* barra = P(f).Frame()->Constructor().BarraDe("ddv");
    ASSERT_TRUE(barra);
    QStringList nombres;
    for (QAction* a : barra->actions()) nombres << a->objectName();
    EXPECT_EQ(nombres, (QStringList{"ddv_nuevo", "ddv_eliminar", "ddv_editar"}));
    TStringAlignGrid* ddv = P(f).Frame()->Grid("ddv");
    // The rows go straight into the grid; the totals checked below are those after the delete
    // command.
    AnyadirFilaGrid(ddv, {"Fira", "1", "100,00", ""});
    AnyadirFilaGrid(ddv, {"Web", "1", "50,00", ""});
    ddv->SetRow(1);
    Accion(f, "ddv_eliminar")->trigger();
    EXPECT_EQ(ddv->Cells(0, 1), "Web");
    // Of 100,00 and 50,00 only the second row is left, and both the table's total and the field
    // that repeats it must show it.
    EXPECT_EQ(P(f).Frame()->Edit("Imp7")->text(), "50,00");
    EXPECT_EQ(P(f).Frame()->Edit("viatgen")->text(), "50,00");
}

TEST_F(ActividadesFormulario, OpeningAFileWithNoPrototypesAsksNothing) {
    Escribir("prop", 0);
    {
        QDomDocument doc = LeerSolicitud("prop");
        const TXMLCamposType cs = GetSolicitud(doc).Get_Datos().Get_Campos();
        const TXMLCampoType c = cs.Add();
        c.Set_Nombre("prop2");
        c.Set_Valor("S");
        // The field was added after Escribir computed its hash, so it is computed again before the
        // file is written.
        CalcularHash(GetSolicitud(doc));
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud("prop"));
    }
    // Created before the form, so that it also catches a box raised while the file loads.
    MessageRecorder m;  // any box fails the test
    TFZEMVO* f = Abrir("prop");
    EXPECT_TRUE(f->Control<TCheckBoxEx>("prop2")->isChecked());
    EXPECT_FALSE(f->Grid("ppp")->isEnabled());
    EXPECT_TRUE(m.texts().isEmpty());
}
