// The participants of an application: the list, the switching with its change check, the annexes
// and the four participant commands, on the real application form.
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "form/UParticipantes.h"
#include "form/ReglasZEMVO.h"
#include "form/UZEMVO.h"
#include "framework/CheckBoxEx.h"
#include "framework/MemoEx.h"
#include "framework/GrupoEx.h"
#include "framework/DockPanel.h"
#include "framework/PBEditEx.h"
#include "framework/UInfoErrores2.h"
#include "framework/UPaginas.h"
#include "framework/UServicios.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFrame_empresas.h"

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QTextEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Stands in for the main window, writes encrypted application files into a temporary folder, and
// drives the real form over them to check how participants are listed, switched, stored, validated
// and deleted. In a typical test EscribirSolicitud writes the annexes, Abrir loads them into a
// form, Seleccionar or a command changes the participant shown, and then the list cells, the
// frame's controls and the annexes are compared, in memory or read again from disk. The state that
// form and frame share is read through Reglas().Compartido(). A MessageRecorder must exist, with
// its answer queued, before a step that raises a question. The keyboard tests use a derived
// fixture that shows and activates the form first.
class Principal : public IVentanaPrincipal {
public:
    // SetFPrincipal comes last, so code that reaches the main window through it finds the central
    // widget, the dock panel and the error list already made.
    Principal() {
        mw.setCentralWidget(new QTextEdit);
        panel = new TDockPanel(&mw, Qt::BottomDockWidgetArea, QStringLiteral("DockPanel3"));
        errores = new TFErrores(&mw);
        SetFPrincipal(this);
    }
    // The destructor's body runs before the members are destroyed, so the registered pointer is
    // gone before the window and its error list are.
    ~Principal() override { SetFPrincipal(nullptr); }
    IListaErrores* FErrores() override { return errores; }
    void SetEditarEnabled(bool) override {}
    void SetCierreCancelado(bool) override {}
    bool CierreCancelado() const override { return false; }
    // Creating a form does not enter it here. The tests append it to formularios themselves, so a
    // form built without that step, as in the damaged annex test, is unknown to the main window.
    QList<TFSolicitud*> Solicitudes() const override { return formularios; }
    void MostrarSolicitud(TFSolicitud* f) override { f->show(); }
    TFSolicitud* AbrirSolicitudPorNombre(const QString&) override { return nullptr; }
    void AjustarBarraEstado() override {}
    QWidget* Ventana() override { return &mw; }
    void ErroresLimpiar() override { errores->Limpiar(); }
    bool ErroresConFilas() const override { return !errores->Vacia(); }
    // The list is docked into its panel before it is made visible. GetFormVisible then tells a
    // test whether a validation left the findings on screen.
    void ErroresMostrar() override {
        errores->ManualDock(panel);
        errores->SetFormVisible(true);
    }
    void ErroresOcultar() override { errores->SetFormVisible(false); }
    QMainWindow mw;
    TDockPanel* panel = nullptr;
    TFErrores* errores = nullptr;
    QList<TFSolicitud*> formularios;
};

// Filled by brace lists in the order nif, nom, validada, respondido, so the order of the fields
// matters. {"B11111111", "Primera SL"} is a validated participant with its declarations answered;
// a third value "NO" makes it start as not validated, and a fourth value false leaves the
// declarations open.
struct Participante {
    QString nif, nom, validada = QStringLiteral("SÍ");
    // The declarations every participant answers; left unanswered, the participant opens as not validated.
    bool respondido = true;
};

// Owner for a frame that lives outside a form. It really clears grids, while its totals and
// activity summaries do nothing, so a frame can fill and write its own values with no form behind
// it.
class PropietarioFrame : public IPropietarioFrameEmpresas {
public:
    void LimpiarGrid(TStringAlignGrid* grid) override { VaciarGrid(grid); }
    bool CargandoParticipante() const override { return false; }
    void TotalesParticipante() override {}
    void ResumenActividades() override {}
};

// An application data file with these participants, their annexes written by a frame as the
// program writes them, into the program folder.
// `ids`, when given, are the annexes' ids; otherwise they are 1..n.
void EscribirSolicitud(const QString& nombre, const QList<Participante>& participantes, const QStringList& ids = {}) {
    QDomDocument doc = DocumentoVacio();
    const TXMLSolicitudType raiz = GetSolicitud(doc);
    EscribirCabeceraNueva(raiz);
    const TXMLDatosType datos = raiz.Get_Datos();
    datos.Get_Campos();
    datos.Get_Tablas();
    const TXMLAnexosType anexos = datos.Get_Anexos();
    // Declared outside the loop so that it outlives each frame that is given its address.
    PropietarioFrame propietario;
    int id = 0;
    for (const Participante& p : participantes) {
        // A new frame for each participant, so that no value set for one carries over into the
        // annex of the next.
        TFrame_empresas frame;
        frame.SetPropietario(&propietario);
        frame.Edit("validada")->setText(p.validada);
        // A company with its own legal personality: its company fields apply.
        frame.Control<TCheckBoxEx>("fitxemppj1")->setChecked(true);
        frame.Edit("fitxempnom")->setText(p.nom);
        frame.Edit("fitxemnif")->setText(p.nif);
        // An unticked box here is what makes a participant open as "No validada" even though its
        // stored value says "SÍ"; the tests with respondido set to false depend on it.
        frame.Control<TCheckBoxEx>("fsol14")->setChecked(p.respondido);
        frame.Control<TCheckBoxEx>("fsol17")->setChecked(true);
        const TXMLAnexoType a = anexos.Add();
        // With ids {"pag1", "1", "2"} the three annexes get those ids in document order. Without
        // them id runs 0, 1, 2 and the annexes get 1, 2, 3. A list that is given needs one id per
        // participant, because it is indexed without a check.
        a.Set_Id(ids.isEmpty() ? QString::number(id + 1) : ids[id]);
        ++id;
        frame.GuardarCampos(a.Get_Datos_anexo().Get_Campos(), true);
        frame.GuardarTablas(a.Get_Datos_anexo().Get_Tablas());
    }
    // The hash is computed when the annexes are complete and before the document is written. A
    // test that edits a stored file afterwards has to compute it again, since the stored hash
    // would belong to the old content.
    CalcularHash(raiz);
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
}

// The document is handed back through doc, so that the caller keeps the tree alive while it walks
// the annexes returned. A new call with the same doc replaces what was read before.
TXMLAnexosType AnexosEnDisco(const QString& nombre, QDomDocument& doc) {
    doc = LeerSolicitud(nombre);
    return GetSolicitud(doc).Get_Datos().Get_Anexos();
}

// The ids come in document order and as text, unconverted, so a wrong order, a repeated id or one
// such as "pag1" shows up exactly as it is stored.
QStringList Ids(const TXMLAnexosType& anexos) {
    QStringList r;
    for (const QDomElement& e : anexos.Items()) r << TXMLAnexoType(e).Get_Id();
    return r;
}

QString Campo(const TXMLAnexoType& a, const QString& nombre) {
    for (const QDomElement& e : a.Get_Datos_anexo().Get_Campos().Items())
        if (TXMLCampoType(e).Get_Nombre() == nombre) return TXMLCampoType(e).Get_Valor();
    return QStringLiteral("<none>");
}

// Forms are created by the tests and deleted in TearDown, which runs while the main window and the
// temporary folder still exist. The helpers are static and take the form, because some tests have
// two forms open at once.
class ParticipantesTest : public ::testing::Test {
protected:
    void SetUp() override { installDefaultResponders(); }
    void TearDown() override {
        // A QPointer turns null when its form is destroyed, so a form that a test closed or
        // deleted itself is passed over here and not deleted twice.
        for (TFZEMVO* f : abiertos)
            if (f) {
                // With this attribute off, deletion has a single owner: a close that happens while
                // the form is being destroyed does not ask for it to be deleted again.
                f->setAttribute(Qt::WA_DeleteOnClose, false);
                delete f;
            }
    }
    // The form enters both lists before it opens its file, so TearDown deletes it even if the
    // opening throws, and the main window already knows it during the load. It is not shown: tests
    // that need focus or drawing do that themselves.
    TFZEMVO* Abrir(const QString& nombre, const QList<Participante>& ps, const QStringList& ids = {}) {
        EscribirSolicitud(nombre, ps, ids);
        auto* f = new TFZEMVO;
        abiertos.append(f);
        principal.formularios.append(f);
        f->resize(1400, 900);
        f->AbrirSolicitud(nombre);
        return f;
    }
    static TParticipantes& P(TFZEMVO* f) { return *f->Participantes(); }
    static TStringAlignGrid* Lista(TFZEMVO* f) { return P(f).empresaspp(); }
    static TFrame_empresas* Frame(TFZEMVO* f) { return P(f).Frame(); }
    // Setting the row from code is not a user's click, so the click handler is called by hand,
    // after the row is in place. It loads the participant of that row, and may first ask about
    // unsaved changes in the one being left.
    static void Seleccionar(TFZEMVO* f, int fila) {
        Lista(f)->SetRow(fila);
        P(f).empresasppClick();
    }
    // Starts at row 1 to leave out the titles but keeps the last row, so three participants give
    // four texts, the fourth being the new company row.
    static QStringList Columna(TStringAlignGrid* g, int c) {
        QStringList r;
        for (int f = 1; f < g->RowCount(); ++f) r << g->Cells(c, f);
        return r;
    }

    // Members are built in this order and destroyed in reverse, so the temporary folder exists
    // before the main window and is removed after it.
    TempProgramFolder carpeta;
    Principal principal;
    QList<QPointer<TFZEMVO>> abiertos;
    // Participant tres[i] is listed in row i + 1. Tests rely on this, for example when they
    // compare the frame with tres[fila - 1].nom.
    const QList<Participante> tres = {{"B11111111", "Primera SL"}, {"B22222222", "Segona SA"}, {"B33333333", "Tercera SCCL"}};
};

TEST_F(ParticipantesTest, ListShowsEveryParticipantAndTheNewCompanyRow) {
    TFZEMVO* f = Abrir("tres", tres);
    TStringAlignGrid* l = Lista(f);
    // Five rows: the titles, three participants and the row for a new company.
    ASSERT_EQ(l->RowCount(), 5);
    EXPECT_EQ(l->Cells(0, 0), "NIF");
    EXPECT_EQ(l->Cells(1, 0), "NOM");
    EXPECT_EQ(l->Cells(2, 0), "ESTAT");
    EXPECT_EQ(Columna(l, 0), QStringList({"B11111111", "B22222222", "B33333333", "<nova empresa>"}));
    EXPECT_EQ(Columna(l, 1), QStringList({"Primera SL", "Segona SA", "Tercera SCCL", "<nova empresa>"}));
    EXPECT_EQ(Columna(l, 2), QStringList({"validada", "validada", "validada", ""}));
    // The first participant is in the frame, numbered by its row.
    EXPECT_EQ(f->Reglas().Compartido().FilaParticipante, 1);
    EXPECT_EQ(Frame(f)->Edit("fitxempnom")->text(), "Primera SL");
    EXPECT_EQ(Frame(f)->Edit("fitxempnum")->text(), "1");
    // Filling the frame is not an edit. If the load left either flag up, later edits would be
    // missed or the first switch would ask to save changes that nobody made.
    EXPECT_FALSE(f->Reglas().Compartido().CargandoParticipante);
    EXPECT_FALSE(f->Reglas().Compartido().ParticipanteModificado);
    EXPECT_EQ(P(f).Nova()->text(), "Nova empresa");
    EXPECT_EQ(P(f).Eliminar()->text(), "Suprimeix empresa");
    EXPECT_EQ(P(f).Validar()->text(), "Valida empresa");
    EXPECT_EQ(P(f).Validar()->toolTip(), "Validar empresa");
    EXPECT_EQ(P(f).Guardar()->text(), "Desa empresa");
    EXPECT_EQ(P(f).Nova()->shortcut(), QKeySequence("Ctrl+N"));
    // Ctrl+S deletes and Ctrl+D saves, unlike the usual meaning of Ctrl+S. The keyboard tests
    // press these same keys, so a change here must be made there too.
    EXPECT_EQ(P(f).Eliminar()->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(P(f).Validar()->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_EQ(P(f).Guardar()->shortcut(), QKeySequence("Ctrl+D"));
}

TEST_F(ParticipantesTest, ListIsDrawnInItsColours) {
    TFZEMVO* f = Abrir("tres", tres);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    // The list sits on this page, so the page has to be in front, and the list visible, before its
    // viewport is grabbed.
    f->AdvPageControl1->setCurrentWidget(f->AdvPageControl1->Pagina("pagina5"));
    TStringAlignGrid* l = Lista(f);
    ZTRY_VERIFY(l->isVisible());
    const QImage imagen = l->viewport()->grab().toImage();
    auto color = [&](int fila) {
        // The pixel is taken at the middle of the cell's width and two pixels above its bottom
        // edge, to stay clear of the text and of the dividing line. That line lies on the bottom
        // row of pixels itself and is checked separately below.
        const QRect r = l->CellRect(1, fila);
        return QColor(imagen.pixel(r.center().x(), r.bottom() - 2));
    };
    // Row 1 is odd and would be white by that rule, so this also shows that the selection colour
    // takes precedence over the alternating ones.
    EXPECT_EQ(color(1), QColor(0xD8, 0xD5, 0xF9)) << "the selected row";
    EXPECT_EQ(color(2), QColor(0xFF, 0xFB, 0xF0)) << "an even row";
    EXPECT_EQ(color(3), QColor(Qt::white)) << "an odd row";
    // Black lines part the cells.
    const QRect r = l->CellRect(1, 2);
    EXPECT_EQ(QColor(imagen.pixel(r.center().x(), r.bottom())), QColor(Qt::black));
}

TEST_F(ParticipantesTest, NoParticipantsLeavesOnlyTheNewCompanyRowAndAClearedFrame) {
    TFZEMVO* f = Abrir("buida", {});
    EXPECT_EQ(Lista(f)->RowCount(), 2);
    EXPECT_EQ(Lista(f)->Cells(1, 1), "<nova empresa>");
    // While the new company row is shown, no annex stands behind the frame. A save in this state
    // therefore has to append an annex where it would otherwise update one.
    EXPECT_TRUE(f->Reglas().Compartido().AnexoActual.EsNulo());
    EXPECT_EQ(Frame(f)->Edit("fitxempnom")->text(), "");
    // The first company: choosing the new-company row again asks nothing (no box is expected).
    Frame(f)->Edit("fitxempnom")->setText("Primera SL");
    P(f).NovaExecute();
    // Its save appends annex 1 and selects it.
    Frame(f)->Edit("fitxempnom")->setText("Primera SL");
    P(f).GuardarExecute(true);
    EXPECT_EQ(Ids(f->Reglas().Compartido().Anexos), QStringList({"1"}));
    EXPECT_EQ(Lista(f)->Row(), 1);
    EXPECT_EQ(Columna(Lista(f), 1), QStringList({"Primera SL", "<nova empresa>"}));
}

TEST_F(ParticipantesTest, SavingTheApplicationStoresTheParticipantBeingEdited) {
    TFZEMVO* f = Abrir("tres", tres);
    // The edit exists only in the frame here and no participant command is run, so saving the
    // application has to copy the frame into annex 1 before it writes the file.
    Frame(f)->Edit("fitxempsigla")->setText("PSL");
    f->GuardarSolicitud();
    EXPECT_FALSE(f->Reglas().Compartido().ParticipanteModificado);
    QDomDocument doc;
    EXPECT_EQ(Campo(TXMLAnexoType(AnexosEnDisco("tres", doc).Item(0)), "fitxempsigla"), "PSL");
    EXPECT_TRUE(f->SolicitudSinCambios());
}

TEST_F(ParticipantesTest, DeletingAParticipantRenumbersTheLaterAnnexes) {
    TFZEMVO* f = Abrir("tres", tres);
    // The middle one of three is deleted, so one run covers both an annex before it, which keeps
    // id 1, and an annex after it, which goes from id 3 to id 2.
    Seleccionar(f, 2);
    MessageRecorder boxes;
    boxes.answer(plat::MsgResult::Yes);
    P(f).EliminarExecute();
    EXPECT_EQ(boxes.texts(), QStringList({"Està segur que desitja eliminar la fitxa d'empresa seleccionada?"}));
    EXPECT_EQ(Ids(f->Reglas().Compartido().Anexos), QStringList({"1", "2"}));
    // Item counts from zero while the ids count from one: Item(1) is the second annex, which was
    // the third before the deletion.
    EXPECT_EQ(Campo(TXMLAnexoType(f->Reglas().Compartido().Anexos.Item(1)), "fitxempnom"), "Tercera SCCL");
    EXPECT_EQ(Lista(f)->RowCount(), 4) << "two participants and the new company row";
    EXPECT_EQ(Columna(Lista(f), 1), QStringList({"Primera SL", "Tercera SCCL", "<nova empresa>"}));
    // The row that took the deleted one's place is shown.
    EXPECT_EQ(Frame(f)->Edit("fitxempnom")->text(), "Tercera SCCL");
    EXPECT_FALSE(f->Reglas().Compartido().ParticipanteModificado);
}

TEST_F(ParticipantesTest, LeavingAnEditedParticipantAsksAndNoKeepsItsAnnex) {
    TFZEMVO* f = Abrir("tres", tres);
    // The digest is taken before the edit and compared after the answer No, so it also catches
    // changes left in the annex outside the name field.
    const QString antes = TParticipantes::DigestoAnexo(P(f).AnexoDe(1));
    Frame(f)->Edit("fitxempnom")->setText("Primera canviada SL");
    MessageRecorder boxes;
    boxes.answer(plat::MsgResult::No);
    Seleccionar(f, 2);
    EXPECT_EQ(boxes.texts(), QStringList({"Les dades de l'empresa 1 han canviat. ¿Desitja guardar els canvis?"}));
    EXPECT_EQ(TParticipantes::DigestoAnexo(P(f).AnexoDe(1)), antes);
    EXPECT_EQ(Campo(P(f).AnexoDe(1), "fitxempnom"), "Primera SL");
    EXPECT_EQ(Frame(f)->Edit("fitxempnom")->text(), "Segona SA");
    // QDom nodes compare equal when they refer to the same node, so a copy of annex 2 with the
    // same content would fail here. Edits stored into such a copy would not reach the document.
    EXPECT_EQ(f->Reglas().Compartido().AnexoActual.Elemento(), P(f).AnexoDe(2).Elemento())
        << "the participant shown is the document's";

    // Yes stores the edit and saves the whole file.
    Frame(f)->Edit("fitxempnom")->setText("Segona canviada SA");
    // Clearing drops the question already checked, so the next comparison sees just the one raised
    // by the second switch.
    boxes.clear();
    boxes.answer(plat::MsgResult::Yes);
    Seleccionar(f, 3);
    EXPECT_EQ(boxes.texts(), QStringList({"Les dades de l'empresa 2 han canviat. ¿Desitja guardar els canvis?"}));
    QDomDocument doc;
    EXPECT_EQ(Campo(TXMLAnexoType(AnexosEnDisco("tres", doc).Item(1)), "fitxempnom"), "Segona canviada SA");
}

TEST_F(ParticipantesTest, NewCompanyAfterAnUnsavedEditNeverSavesAPhantomAnnex) {
    TFZEMVO* f = Abrir("tres", tres);
    Frame(f)->Edit("fitxempnom")->setText("Primera canviada SL");
    EXPECT_TRUE(f->Reglas().Compartido().ParticipanteModificado);
    MessageRecorder boxes;
    boxes.answer(plat::MsgResult::No);
    P(f).NovaExecute();
    EXPECT_EQ(boxes.texts(), QStringList({"Les dades de l'empresa 1 han canviat. ¿Desitja guardar els canvis?"}));
    EXPECT_FALSE(f->Reglas().Compartido().ParticipanteModificado);
    // The edit was discarded and the frame now stands on an empty new company. Saving the
    // application in this state must not turn that empty frame into a fourth annex.
    f->GuardarSolicitud();
    QDomDocument doc;
    EXPECT_EQ(Ids(AnexosEnDisco("tres", doc)), QStringList({"1", "2", "3"}));
}

TEST_F(ParticipantesTest, NewCompanyQuestionOnlyWhenParticipantsExist) {
    TFZEMVO* f = Abrir("tres", tres);
    // This first call only moves to the new company row. Nothing has been edited, so no question
    // is due and no recorder is needed yet.
    P(f).NovaExecute();
    Frame(f)->Edit("fitxempnom")->setText("Quarta SL");
    MessageRecorder boxes;
    boxes.answer(plat::MsgResult::Yes);
    // Now the new company holds a name that is not stored anywhere. Asking for another one has to
    // offer to save it first, with its own wording, since it has no number yet as participant 1 or
    // 2 would.
    P(f).NovaExecute();
    EXPECT_EQ(boxes.texts(), QStringList({"Ha emplenat dades d'una nova empresa. Desitja guardar els canvis?"}));
    EXPECT_EQ(Ids(f->Reglas().Compartido().Anexos), QStringList({"1", "2", "3", "4"}));
    // Being stored on the way to another company is not a validation, so the new annex is kept as
    // not validated.
    EXPECT_EQ(Campo(P(f).AnexoDe(4), "validada"), "NO");
    EXPECT_EQ(Lista(f)->Cells(1, 4), "Quarta SL");
    // The new company asked for goes to the new last row, apart from the one just stored.
    EXPECT_EQ(Lista(f)->Row(), 5);
    EXPECT_TRUE(f->Reglas().Compartido().AnexoActual.EsNulo());
    EXPECT_EQ(Frame(f)->Edit("fitxempnom")->text(), "");
    EXPECT_EQ(Frame(f)->Edit("fitxempnum")->text(), "5");
    Frame(f)->Edit("fitxempnom")->setText("Cinquena SL");
    P(f).GuardarExecute(true);
    EXPECT_EQ(Ids(f->Reglas().Compartido().Anexos), QStringList({"1", "2", "3", "4", "5"}));
    // If the frame had still been tied to annex 4 when the fifth company was saved, "Cinquena SL"
    // would have overwritten this name.
    EXPECT_EQ(Campo(P(f).AnexoDe(4), "fitxempnom"), "Quarta SL");
}

// Row n, the annex the frame loads for it and the annex's id agree: a file whose participant ids
// are not 1..n in document order (written elsewhere) is renumbered on open and reads as changed.
TEST_F(ParticipantesTest, AnnexIdsOutOfOrderAreRenumberedOnOpen) {
    // Each pair of ids breaks the sequence in its own way: reversed, repeated, and a number past
    // the end next to a text that is no number. In the three cases document order decides, and the
    // annexes come out as 1 and 2.
    const struct {
        const char* nombre;
        QStringList ids;
    } casos[] = {{"invertits", {"2", "1"}}, {"repetits", {"1", "1"}}, {"buits", {"7", "x"}}};
    for (const auto& c : casos) {
        TFZEMVO* f = Abrir(c.nombre, {tres[0], tres[1]}, c.ids);
        EXPECT_EQ(Ids(f->Reglas().Compartido().Anexos), QStringList({"1", "2"})) << c.nombre;
        EXPECT_EQ(Columna(Lista(f), 1), QStringList({"Primera SL", "Segona SA", "<nova empresa>"})) << c.nombre;
        for (int fila : {1, 2}) {
            Seleccionar(f, fila);
            EXPECT_EQ(Frame(f)->Edit("fitxempnom")->text(), Lista(f)->Cells(1, fila)) << c.nombre << " row " << fila;
        }
        EXPECT_FALSE(f->SolicitudSinCambios()) << c.nombre;
        // The return value tells whether an id had to be changed, so a second numbering, straight
        // after the one done on opening, must answer false.
        EXPECT_FALSE(P(f).NumerarParticipantes()) << c.nombre << ": ids 1..n stay as they are";
    }
}

// Annexes of other pages (their id holds "pag") take no row of the list, also in the status check.
TEST_F(ParticipantesTest, StatusCheckMarksTheParticipantsRowPastAnAnnexOfAPage) {
    Participante segona = tres[1];
    segona.respondido = false;
    // The first entry is there just to become the annex with id "pag1", so annex positions and
    // list rows differ by one: Primera SL is the second annex of the document but stands in row 1.
    TFZEMVO* f = Abrir("pagina", {{"", ""}, tres[0], segona}, {"pag1", "1", "2"});
    EXPECT_EQ(Ids(f->Reglas().Compartido().Anexos), QStringList({"pag1", "1", "2"}));
    EXPECT_EQ(Columna(Lista(f), 1), QStringList({"Primera SL", "Segona SA", "<nova empresa>"}));
    EXPECT_EQ(Columna(Lista(f), 2), QStringList({"validada", "No validada", ""}));
    // AnexoDe counts participants and not annexes: AnexoDe(2) is the one with id 2, third in the
    // document. Counting annexes instead would mark the wrong company.
    EXPECT_EQ(Campo(P(f).AnexoDe(2), "validada"), "NO");
}

TEST_F(ParticipantesTest, UnansweredDeclarationsOpenAsNotValidatedAndClosingAsks) {
    TFZEMVO* f = Abrir("pendent", {{"B11111111", "Primera SL", "SÍ", false}, {"B22222222", "Segona SA"}});
    EXPECT_EQ(Lista(f)->Cells(2, 1), "No validada");
    EXPECT_EQ(Lista(f)->Cells(2, 2), "validada");
    // Opening corrects the annex as well as the list cell: the file said "SÍ" and the annex now
    // says "NO". That difference from the file is why the form reads as changed and closing it
    // asks.
    EXPECT_EQ(Campo(P(f).AnexoDe(1), "validada"), "NO");
    EXPECT_EQ(Campo(P(f).AnexoDe(2), "validada"), "SÍ");
    EXPECT_FALSE(f->SolicitudSinCambios());
    MessageRecorder boxes;
    boxes.answer(plat::MsgResult::No);
    f->close();
    EXPECT_EQ(boxes.texts(), QStringList({"Desitja guardar les dades de pendent?"}));
}

TEST_F(ParticipantesTest, TypingIntoAValidatedParticipantMarksItNotValidatedAtOnce) {
    TFZEMVO* f = Abrir("tres", tres);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    TPBEditEx* nom = Frame(f)->Edit("fitxempnom");
    // Key events follow the path of real typing, which setText would bypass. They need the field's
    // page in front and the focus in the field first.
    Frame(f)->MostrarControl(nom);
    ZTRY_VERIFY(nom->hasFocus());
    QTest::keyClicks(nom, "X");
    EXPECT_EQ(Lista(f)->Cells(2, 1), "No validada");
    EXPECT_EQ(Frame(f)->Edit("validada")->text(), "NO");
    EXPECT_TRUE(f->Reglas().Compartido().ParticipanteModificado);
    EXPECT_EQ(Lista(f)->Cells(2, 2), "validada");
}

TEST_F(ParticipantesTest, ValidatingARepeatedTaxNumberIsAFinding) {
    TFZEMVO* f = Abrir("tres", {{"B11111111", "Primera SL"}, {"B22222222", "Segona SA", "NO"}});
    Seleccionar(f, 2);
    Frame(f)->Edit("fitxemnif")->setText("B11111111");
    P(f).ValidarExecute();
    TStringAlignGrid* g = principal.errores->grid();
    // The validation may report other fields of this sparse participant too, so the whole list is
    // collected and the expected text only has to be among its lines.
    QStringList textos;
    for (int r = 0; r < g->RowCount(); ++r) textos << g->Cells(0, r);
    EXPECT_TRUE(textos.contains("[Error] El camp \"NIF\" està repetit en la taula d'empreses.-Sol·licitud: tres"));
    EXPECT_EQ(Lista(f)->Cells(2, 2), "No validada");
    EXPECT_EQ(Frame(f)->Edit("validada")->text(), "NO");
}

// The participant's staff tables get the form's staff check: each person's data and cost row, each
// cost row's role, in that order, focusing the participant's own tables.
TEST_F(ParticipantesTest, ValidatingReportsTheParticipantsStaffFindingsInOrder) {
    TFZEMVO* f = Abrir("personal", {{"B11111111", "Primera SL"}});
    Seleccionar(f, 1);
    TFrame_empresas* fr = Frame(f);
    // The cells after the name and the category are the new hire answer, the annual hours and the
    // curriculum. Anna lacks the first of these three, while Joan, in the next row, has it but
    // lacks the other two.
    fr->Grid("perp")->SetRows(1, {"Anna", "Enginyera", "", "1.200", "CV"});
    fr->Grid("perp")->SetRowCount(3);
    fr->Grid("perp")->SetRows(2, {"Joan", "Tècnic", "S", "", ""});
    // Joan gets a cost row for activity 1, while the role table below gives him one for activity
    // 2, so his role in activity 1 is reported as missing. Anna has no cost row at all, which is a
    // finding of its own.
    fr->Grid("dpc2")->SetRows(1, {"Joan", "Tècnic", "D", "1", "10", "20,00", "200,00"});
    fr->Grid("rolActivitatp")->SetRows(1, {"2", "Joan", "Suport"});
    P(f).ValidarExecute();
    TStringAlignGrid* g = principal.errores->grid();
    QStringList personal;
    // Only findings of these two tables are kept, because the rest of the participant is mostly
    // empty and can add others. Column 0 holds the message, column 1 the control's name and column
    // 2 the row.
    for (int r = 0; r < g->RowCount(); ++r)
        if (g->Cells(1, r) == "perp" || g->Cells(1, r) == "dpc2")
            personal << g->Cells(0, r) + " | " + g->Cells(1, r) + " | " + g->Cells(2, r);
    const QString sol = "-Sol·licitud: personal";
    // The order is person by person: Anna's two findings, then Joan's three. The row is -1 when
    // there is none to point to, as with Anna, who does not appear in dpc2.
    EXPECT_EQ(
        personal.join('\n').toStdString(),
        QStringList(
            {
                "[Error] El camp \"nova contractació\" de les dades addicionals de la persona \"Anna\" no pot estar buit." +
                    sol + " | perp | 1",
                "[Error] Ha d'introduir almenys un desglossament per al personal intern Anna." + sol + " | dpc2 | -1",
                "[Error] El camp \"total d'hores anuals\" de les dades addicionals de la persona \"Joan\" no pot estar buit." +
                    sol + " | perp | 2",
                "[Error] El camp \"breu curriculum vitae\" de les dades addicionals de la persona \"Joan\" no pot estar buit." +
                    sol + " | perp | 2",
                "[Error] Ha d'introduir el rol en l'activitat 1 de les despesses de personal propi per a les dades addicionals "
                "de la persona Joan." +
                    sol + " | perp | 2",
            })
            .join('\n')
            .toStdString());
}

// An amount the participant's page kept refused (or a file edited by hand) is a finding of its own
// field, as the form's are, and an amount cell of its tables a finding of its row; both stay as they were.
TEST_F(ParticipantesTest, ValidatingListsAnAmountThatDoesNotReadUnderItsFieldOrRow) {
    carpeta.copyFromBuild("libDravik.so");  // the messages
    TFZEMVO* f = Abrir("import", {{"B11111111", "Primera SL", "NO"}});
    Seleccionar(f, 1);
    // Three decimals, where the message allows two at most. The value is set from code, so it
    // stands in the field as one read from a file would.
    Frame(f)->Edit("fdespesa2018")->setText("12,345");
    TStringAlignGrid* dmi2 = Frame(f)->Grid("dmi2");
    ASSERT_TRUE(dmi2);
    // The sixth cell holds the word "deu" where an amount is expected. The check has to name this
    // text and its row, and leave the cell as it is.
    dmi2->SetRows(1, {"Torn", "", "R", "1", "1", "deu", "", ""});
    MessageRecorder boxes;
    P(f).ValidarExecute();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('\n').toStdString();
    TStringAlignGrid* g = principal.errores->grid();
    QStringList files;
    for (int r = 0; r < g->RowCount(); ++r)
        if (g->Cells(1, r) == "fdespesa2018" || g->Cells(1, r) == "dmi2") files << g->Cells(0, r) + " @" + g->Cells(2, r);
    const QString kImporte =
        "Ha d'introduir una quantitat positiva i com a màxim amb dos decimals. Per exemple: 12345,67-Sol·licitud: import";
    // A finding of a single field carries row -1, and one of a table carries the row of the bad
    // cell, here 1. Both end with the same explanation of what an amount may look like.
    EXPECT_EQ(files, QStringList({"[Error] El valor del camp \"despesa subvencionable 2018\" no és vàlid. " + kImporte + " @-1",
                                  "[Error] El valor \"deu\" de la fila 1 no és vàlid. " + kImporte + " @1"}));
    EXPECT_EQ(Frame(f)->Edit("fdespesa2018")->text(), "12,345");
    EXPECT_EQ(dmi2->Cells(5, 1), "deu");
}

TEST_F(ParticipantesTest, ValidatingACompleteParticipantStoresItValidatedAndSaves) {
    TFZEMVO* f = Abrir("completa", {{"B11111111", "Primera SL", "NO"}, {"B22222222", "Segona SA", "NO"}});
    TFrame_empresas* fr = Frame(f);
    // A real date of signature, the shares of the whole capital and a contribution that matches
    // the financing plan.
    fr->Edit("fmesf")->setText("Gener");
    fr->Edit("fdiaf")->setText("1");
    fr->Grid("GridCapital_par")->SetRows(1, {"Accionista SA", "1,00", "1,00", "100,00"});
    // Every required field answered.
    for (QObject* o : fr->ComponentesFrame().Lista()) {
        // The day and month set above are no longer empty, so they keep their values. The text "1"
        // serves both as plain text and as a number.
        if (auto* e = qobject_cast<TPBEditEx*>(o); e && e->Obligado() && e->text().isEmpty()) e->setText("1");
        if (auto* c = qobject_cast<QComboBox*>(o); c && c->count() > 0) c->setCurrentIndex(0);
        // Ticking the first option of each required group can make further fields required, which
        // is why the memos get a pass of their own after this loop.
        if (auto* g = qobject_cast<TGrupoEx*>(o); g && g->Obligado() && !g->Miembros().isEmpty())
            g->Miembros().first()->setChecked(true);
    }
    // Set after the loop, since it may have put "1" into amounts that were still empty. Four years
    // at 0,00 and 2018 at 100,00 add up to 100,00, the amount given to ea5 just below.
    for (const char* n : {"fdespesa2019", "fdespesa2020", "fdespesa2021", "fdespesa2022"}) fr->Edit(n)->setText("0,00");
    fr->Edit("fdespesa2018")->setText("100,00");
    fr->Edit("ea5")->setText("100,00");
    // The memos that the answers just given made required.
    for (QObject* o : fr->ComponentesFrame().Lista())
        if (auto* m = qobject_cast<TMemoEx*>(o); m && m->Obligado() && m->isEnabled() && m->Text().isEmpty()) m->SetText("1");
    {
        // The block ends this recorder before the next one starts, so the Yes answers meant for
        // emptying the questionnaire cannot answer a question raised by the validation.
        MessageRecorder vaciar(true);                           // the questionnaire ticked above goes: Yes
        fr->Control<TCheckBoxEx>("fsol41")->setChecked(false);  // no non-economic activities: no questionnaire
        fr->Control<TCheckBoxEx>("fsol42")->setChecked(true);
    }
    MessageRecorder boxes;
    boxes.answer(plat::MsgResult::Ok);
    P(f).ValidarExecute();
    EXPECT_TRUE(principal.errores->Vacia()) << principal.errores->grid()->Cells(0, 0).toStdString();
    EXPECT_EQ(boxes.texts(), QStringList({"Les dades han estat validades amb éxit."}));
    EXPECT_EQ(Lista(f)->Cells(2, 1), "validada");
    QDomDocument doc;
    // No save command was run: a validation without findings writes the application to disk by
    // itself, so the new status has to be in the file and not just in memory.
    EXPECT_EQ(Campo(TXMLAnexoType(AnexosEnDisco("completa", doc).Item(0)), "validada"), "SÍ");
    EXPECT_FALSE(principal.errores->GetFormVisible());
}

TEST_F(ParticipantesTest, DamagedAnnexLoadsAndLaterEditsStillCount) {
    EscribirSolicitud("danyat", tres);
    {
        QDomDocument doc = LeerSolicitud("danyat");
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        const TXMLAnexoType a(raiz.Get_Datos().Get_Anexos().Item(0));
        // Two kinds of damage go into the first annex: one more value for the combo fitxempsoltip,
        // "x", which is none of its choices, and below it a table whose id is the name of a text
        // field. Neither may stop the rest of the annex from loading.
        const TXMLCampoType c = a.Get_Datos_anexo().Get_Campos().Add();
        c.Set_Nombre("fitxempsoltip");
        c.Set_Valor("x");
        const TXMLTablaType t = a.Get_Datos_anexo().Get_Tablas().Add();
        t.Set_Id("fitxempnom");
        t.Get_Filas().Add().Add("no és una taula");
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud("danyat"));
    }
    auto* f = new TFZEMVO;
    abiertos.append(f);
    ASSERT_NO_THROW(f->AbrirSolicitud("danyat"));
    // A loading flag left up would make later edits pass for part of the load. That is why both
    // flags are checked here, before the edit further down that must count as a change.
    EXPECT_FALSE(f->Reglas().Compartido().CargandoParticipante);
    EXPECT_FALSE(Frame(f)->Cargando);
    EXPECT_EQ(Frame(f)->Edit("fitxempnom")->text(), "Primera SL");
    EXPECT_EQ(Frame(f)->Control<QComboBox>("fitxempsoltip")->currentIndex(), -1);
    Frame(f)->Edit("fitxempsigla")->setText("PSL");
    EXPECT_TRUE(f->Reglas().Compartido().ParticipanteModificado);
    EXPECT_EQ(Lista(f)->Cells(2, 1), "No validada");
}

// A form whose participant totals fail once, as a rule meeting a damaged annex would.
class FormConFallo : public TFZEMVO {
public:
    // Runs in the middle of a participant's load and takes the place of the form's own totals, so
    // none are computed. It throws only while fallar is set, which lets the form open normally
    // before the failure is switched on.
    void TotalesParticipante() override {
        if (fallar) throw std::runtime_error("1001");
    }
    bool fallar = false;
};

TEST_F(ParticipantesTest, AFailingLoadNeverLeavesTheLoadingFlagsRaised) {
    EscribirSolicitud("fallo", tres);
    FormConFallo f;
    // This form lives on the stack, outside abiertos, so it must not delete itself when it closes.
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.AbrirSolicitud("fallo");
    f.fallar = true;
    // The exception has to reach the caller and still leave both flags down, so the load must
    // lower them on the way out by exception as well as on a normal end.
    EXPECT_THROW(f.Participantes()->CargarParticipante(f.Participantes()->AnexoDe(2)), std::runtime_error);
    EXPECT_FALSE(f.Reglas().Compartido().CargandoParticipante);
    EXPECT_FALSE(f.Participantes()->Frame()->Cargando);
    // Switched off before the next edit, because an edit can lead to the totals again and would
    // then throw.
    f.fallar = false;
    // Changes are seen again.
    f.Participantes()->Frame()->Edit("fitxempsigla")->setText("X");
    EXPECT_TRUE(f.Reglas().Compartido().ParticipanteModificado);
}

TEST_F(ParticipantesTest, ShortcutsActOnlyOnTheFormThatHasTheFocus) {
    TFZEMVO* a = Abrir("a", tres);
    TFZEMVO* b = Abrir("b", tres);
    a->show();
    b->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(a));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(b));
    a->activateWindow();
    TPBEditEx* sigla = Frame(a)->Edit("fitxempsigla");
    Frame(a)->MostrarControl(sigla);
    ZTRY_VERIFY(sigla->hasFocus());
    // Both open forms have a Ctrl+N of their own. The one with the focus goes to row 4, just past
    // its three participants, and the other must stay on row 1 with its company still shown.
    QTest::keyClick(sigla, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Lista(a)->Row(), 4);
    EXPECT_TRUE(a->Reglas().Compartido().AnexoActual.EsNulo());
    EXPECT_EQ(Lista(b)->Row(), 1);
    EXPECT_EQ(Frame(b)->Edit("fitxempnom")->text(), "Primera SL");
}

TEST_F(ParticipantesTest, EachParticipantHelperStoresEveryOneAndShowsTheEarlierAgain) {
    TFZEMVO* f = Abrir("tres", tres);
    Seleccionar(f, 2);
    int vistos = 0;
    MessageRecorder boxes;  // no question: the switches store without asking
    // The callback runs once with each participant loaded in the frame. What it edits is stored
    // when the helper moves on, so it needs no save of its own.
    P(f).RecorrerParticipantes([&] {
        ++vistos;
        Frame(f)->Edit("fitxempsigla")->setText(QStringLiteral("Sigla %1").arg(vistos));
    });
    EXPECT_EQ(vistos, 3);
    EXPECT_TRUE(boxes.texts().isEmpty());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Campo(P(f).AnexoDe(i), "fitxempsigla"), QStringLiteral("Sigla %1").arg(i));
    EXPECT_EQ(Lista(f)->Row(), 2);
    EXPECT_EQ(Frame(f)->Edit("fitxempnom")->text(), "Segona SA");
    EXPECT_EQ(Frame(f)->Edit("fitxempsigla")->text(), "Sigla 2");
    // The question about changes is off while the helper runs. If it stayed off, later switches
    // would store the user's edits without asking.
    EXPECT_TRUE(f->Reglas().Compartido().PreguntarCambiosParticipante);
}

TEST_F(ParticipantesTest, AFrameFindingLeadsToTheFramesControlNotTheFormsNamesake) {
    TFZEMVO* f = Abrir("tres", tres);
    principal.mw.show();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    TStringAlignGrid* delFrame = Frame(f)->Grid("mem2_7");
    ASSERT_NE(f->Grid("mem2_7"), delFrame) << "the form has a table of the same name";
    // The finding is given the control itself and not just its name, since the name mem2_7 alone
    // would also fit the form's table. That is how a double click can lead to the right one.
    principal.errores->AnyadirError("tres", "Error de prova", delFrame, 1);
    // The list of findings has no title row, so row 0 is the first finding.
    principal.errores->grid()->SetRow(0);
    principal.errores->gridDblClick();
    // The control lies two levels deep, so the double click has to bring forward the form's page
    // and then the frame's own page before the control can take the focus.
    EXPECT_EQ(f->AdvPageControl1->currentWidget()->objectName(), "pagina5");
    EXPECT_EQ(Frame(f)->AdvPageControl2()->currentWidget()->objectName(), "AdvTabSheet3");
    ZTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(delFrame));
}

}  // namespace

// Loading a participant must leave its frame equal to its annex: switching without edits asks nothing.
TEST_F(ParticipantesTest, SwitchingWithoutEditsAsksNothing) {
    TFZEMVO* f = Abrir("tres", tres);
    MessageRecorder boxes;  // any box fails the test
    // Starting from row 1, this order leaves each of the three participants at least once and
    // comes back to one already visited, so a difference between frame and annex in any of them
    // would raise a question.
    for (int fila : {2, 3, 1, 2}) {
        Seleccionar(f, fila);
        EXPECT_EQ(Frame(f)->Edit("fitxempnom")->text(), tres[fila - 1].nom) << fila;
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// A submitted application shows its agency code on the frame's pages whichever participant is
// shown; the code is the application's, never an edit of a participant.
TEST_F(ParticipantesTest, ASubmittedApplicationShowsItsCodeWithoutChangingAParticipant) {
    EscribirSolicitud("enviada", tres);
    {
        QDomDocument doc = LeerSolicitud("enviada");
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        // The status and the code are written straight into the stored header, which gives a
        // submitted application without going through a submission. The hash is computed after
        // both, as it must cover them.
        raiz.Get_Cabecera().Set_Estado("Presentada");
        raiz.Get_Cabecera().Set_CodigoTAVEK("0123456789");
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud("enviada"));
    }
    auto* f = new TFZEMVO;
    abiertos.append(f);
    principal.formularios.append(f);
    f->AbrirSolicitud("enviada");
    EXPECT_EQ(Columna(Lista(f), 2), QStringList({"validada", "validada", "validada", ""}));
    EXPECT_FALSE(f->Reglas().Compartido().ParticipanteModificado);
    MessageRecorder boxes;  // any box fails the test
    for (int fila : {1, 2, 3, 1}) {
        // Opening already shows row 1, so the first round checks the code as the opening left it;
        // the later rounds check it after a switch.
        if (fila != f->Reglas().Compartido().FilaParticipante) Seleccionar(f, fila);
        for (const char* n : {"codTAVEK_S_5", "codTAVEK_S_10", "codTAVEK_S_18"})
            EXPECT_EQ(Frame(f)->Edit(n)->text(), "ZERIVA 0123456789") << fila << n;
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
    // The code is written into fields of the frame at each load. If that counted as an edit, a
    // submitted application would ask to save a participant nobody touched.
    EXPECT_FALSE(f->Reglas().Compartido().ParticipanteModificado);
}

namespace {

// The form of an application without participants, shown and active, its participants page in front.
struct ParticipantesTeclado : ParticipantesTest {
    // Focus and shortcuts depend on the active window, so the form is activated and waited for.
    // The check is an EXPECT because ASSERT can only be used in functions that return void, and
    // this one returns the form.
    TFZEMVO* AbrirVisible(const QList<Participante>& ps) {
        TFZEMVO* f = Abrir("teclat", ps);
        f->show();
        QApplication::setActiveWindow(f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
    // The click lands six pixels from the left edge at half height, on the box itself. The middle
    // of a wide check box can fall past its label, where a click does nothing.
    static void Pulsar(TFZEMVO* f, const char* caja) {
        TCheckBoxEx* b = Frame(f)->Control<TCheckBoxEx>(caja);
        Frame(f)->MostrarControl(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Waits for the focus before typing and ends with Tab, so that whatever the field does on
    // being left has run when this returns. The focus is then elsewhere, and a test that needs it
    // in this field must bring it back.
    static void Teclear(TFZEMVO* f, const char* campo, const QString& texto) {
        TPBEditEx* e = Frame(f)->Edit(campo);
        Frame(f)->MostrarControl(e);
        ZTRY_VERIFY(e->hasFocus());
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    // The key goes to whatever widget has the focus, as a real key press would, so the result also
    // depends on where the previous step left the focus. A failed ASSERT leaves this helper but
    // not the test that called it.
    static void Tecla(Qt::Key k) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_TRUE(w);
        QTest::keyClick(w, k, Qt::ControlModifier);
    }
};

}  // namespace

// A new company ticked "Sí", filled and saved: one click on the ticked "Sí" would empty every
// company field. It asks first; No and Escape keep the tick and every value (and leave nothing to
// store), Sí empties them.
TEST_F(ParticipantesTeclado, UntickingTheLegalPersonalityAsksBeforeEmptyingTheCompany) {
    TFZEMVO* f = AbrirVisible({});
    MessageRecorder rec;
    Pulsar(f, "fitxemppj1");
    Teclear(f, "fitxempnom", QStringLiteral("Industries Prova SA"));
    Teclear(f, "fitxempsigla", QStringLiteral("IPSA"));
    Teclear(f, "fitxempdirecc", QStringLiteral("C. Major, 1"));
    Tecla(Qt::Key_D);
    ASSERT_EQ(Lista(f)->Row(), 1);
    ASSERT_EQ(Campo(P(f).AnexoDe(1), "fitxempsigla"), "IPSA");
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('|').toStdString();

    const QString pregunta = QStringLiteral("Si canvia aquesta resposta s'esborraran les dades de l'empresa. Vol continuar?");
    // The two ways of refusing get the same checks. The recorder is cleared in each round, so
    // every click has to raise the question anew; refusing once must not silence it.
    for (bool escape : {false, true}) {
        rec.clear();
        if (escape) rec.answerEscape();
        else rec.answer(plat::MsgResult::No);
        Pulsar(f, "fitxemppj1");
        EXPECT_EQ(rec.texts(), QStringList{pregunta});
        EXPECT_TRUE(Frame(f)->Control<TCheckBoxEx>("fitxemppj1")->isChecked());
        EXPECT_EQ(Frame(f)->Edit("fitxempnom")->text(), QStringLiteral("Industries Prova SA"));
        EXPECT_EQ(Frame(f)->Edit("fitxempsigla")->text(), "IPSA");
        EXPECT_EQ(Frame(f)->Edit("fitxempdirecc")->text(), "C. Major, 1");
        EXPECT_TRUE(Frame(f)->Edit("fitxempsigla")->isEnabled());
    }
    // The clear at the start of the second round leaves just the box that Escape closed. Its
    // default button is No, so pressing Enter without reading keeps the company's data.
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].defaultButton, plat::MsgResult::No);
    // Nothing changed: leaving the participant asks nothing.
    rec.clear();
    // With a single participant stored, row 2 is the new company row. Going there and back would
    // ask to save if the refused click had left the participant marked as changed.
    Seleccionar(f, 2);
    Seleccionar(f, 1);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('|').toStdString();

    rec.answer(plat::MsgResult::Yes);
    Pulsar(f, "fitxemppj1");
    EXPECT_EQ(rec.texts(), QStringList{pregunta});
    EXPECT_FALSE(Frame(f)->Control<TCheckBoxEx>("fitxemppj1")->isChecked());
    EXPECT_EQ(Frame(f)->Edit("fitxempnom")->text(), "");
    EXPECT_EQ(Frame(f)->Edit("fitxempsigla")->text(), "");
    EXPECT_FALSE(Frame(f)->Edit("fitxempsigla")->isEnabled());
    // Ticking it again on an empty company has nothing to lose.
    rec.clear();
    // Both answers are clicked in turn while the company fields are empty. The question protects
    // values, so it must not appear when there are none.
    Pulsar(f, "fitxemppj2");
    Pulsar(f, "fitxemppj1");
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('|').toStdString();
}

// Ctrl+D leaves the field it was typed in for the pages; every participant shortcut still works
// afterwards, from the field the focus comes back to.
TEST_F(ParticipantesTeclado, EveryShortcutWorksAfterSavingWithCtrlD) {
    TFZEMVO* f = AbrirVisible(tres);
    MessageRecorder rec;
    // The page brought to the front from a field of another page: its keys work at once.
    f->MostrarControl(f->Edit("solemp"));
    ZTRY_VERIFY(f->Edit("solemp")->hasFocus());
    // The limit of twelve steps ends the loop if the page never comes up, so the ASSERT after it
    // fails where the test would otherwise hang.
    for (int i = 0; i < 12 && f->AdvPageControl1->currentWidget()->objectName() != "pagina5"; ++i)
        f->AdvPageControl1->PasarPagina(1);  // Ctrl+PgDn
    ASSERT_EQ(f->AdvPageControl1->currentWidget()->objectName(), "pagina5");
    // Bringing the page forward moves the focus from the other page's field to the list. Without
    // that the shortcuts would have no focused widget on this page to start from.
    EXPECT_EQ(QApplication::focusWidget(), Lista(f));
    Tecla(Qt::Key_N);
    EXPECT_EQ(Lista(f)->Row(), 4);
    Seleccionar(f, 1);
    Teclear(f, "fitxempsigla", QStringLiteral("P1"));
    // Teclear ended with Tab, so the focus is put back into the field. The test needs Ctrl+D to be
    // pressed there, to see whether the focus returns to it after the save.
    Frame(f)->MostrarControl(Frame(f)->Edit("fitxempsigla"));
    Tecla(Qt::Key_D);
    EXPECT_EQ(Campo(P(f).AnexoDe(1), "fitxempsigla"), "P1");
    EXPECT_EQ(QApplication::focusWidget(), Frame(f)->Edit("fitxempsigla"));
    Tecla(Qt::Key_N);
    EXPECT_EQ(Lista(f)->Row(), 4);
    EXPECT_TRUE(f->Reglas().Compartido().AnexoActual.EsNulo());
    EXPECT_EQ(Frame(f)->Edit("fitxempnom")->text(), "");
    // The field typed in is closed on the new company: the keyboard goes on from the list.
    EXPECT_EQ(QApplication::focusWidget(), Lista(f));
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('|').toStdString();

    // Back on a participant: Ctrl+D, then Ctrl+S deletes it (after its question).
    Seleccionar(f, 3);
    Frame(f)->MostrarControl(Frame(f)->Edit("fitxempsigla"));
    Tecla(Qt::Key_D);
    rec.answer(plat::MsgResult::Yes);
    Tecla(Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Està segur que desitja eliminar la fitxa d'empresa seleccionada?")});
    // Four rows remain: the titles, two participants and the new company row.
    EXPECT_EQ(Lista(f)->RowCount(), 4);
    // And Ctrl+A validates the participant shown after a Ctrl+D (its findings go to the list).
    Seleccionar(f, 1);
    Frame(f)->MostrarControl(Frame(f)->Edit("fitxempsigla"));
    Tecla(Qt::Key_D);
    rec.clear();
    // The list is emptied first, so a finding seen after Ctrl+A can only come from that
    // validation. These participants have few fields filled, so one that really ran must leave
    // findings.
    principal.errores->Limpiar();
    Tecla(Qt::Key_A);
    EXPECT_FALSE(principal.errores->Vacia());
    Frame(f)->MostrarControl(Frame(f)->Edit("fitxempsigla"));
    Tecla(Qt::Key_N);
    // The new company row is taken from the row count, because after the deletion it is row 3 and
    // no longer row 4.
    EXPECT_EQ(Lista(f)->Row(), Lista(f)->RowCount() - 1);
}

// A participant whose stored values are not in the form its frame shows them in (written by another
// program, or by an earlier one): showing it normalises them, and leaving it untouched asks nothing
// and leaves its annex as stored.
TEST_F(ParticipantesTest, SwitchingWithoutEditsAsksNothingWhateverFormTheStoredValuesHave) {
    const struct {
        const char* campo;
        const char* valor;
    } casos[] = {
        {"persrecerca", "1234,56"},        // a total the load computes again from the tables
        {"fitxempdginiral", "1/1/2019"},   // the project's start date, copied from the form
        {"fmemfeder", "primera\nsegona"},  // a memo's line breaks
        {"fitxempsoltip", "mitjana"},      // a choice stored by its text
        {"fsol39", "1"},                   // a tick stored in another form
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        EscribirSolicitud("forma", tres);
        {
            QDomDocument doc = LeerSolicitud("forma");
            const TXMLSolicitudType raiz = GetSolicitud(doc);
            // The second annex is altered, not the first, because opening shows row 1 at once. The
            // changed values are then met by a switch, which is what this test is about.
            const TXMLAnexoType a(raiz.Get_Datos().Get_Anexos().Items()[1]);
            bool puesto = false;
            for (const QDomElement& e : a.Get_Datos_anexo().Get_Campos().Items())
                if (TXMLCampoType x(e); x.Get_Nombre() == QLatin1String(c.campo)) {
                    x.Set_Valor(QString::fromUtf8(c.valor));
                    puesto = true;
                }
            // If the field were not there, nothing would have been altered and the case would pass
            // without testing anything.
            ASSERT_TRUE(puesto);
            CalcularHash(raiz);
            GuardarDocumentoCifrado(doc, RutaFicheroSolicitud("forma"));
        }
        auto* f = new TFZEMVO;
        abiertos.append(f);
        principal.formularios.append(f);
        f->AbrirSolicitud("forma");
        MessageRecorder boxes;  // any box fails the test
        // Row 2 is entered and left twice. If the first visit wrote a normalised value back or
        // kept a wrong basis for comparison, the second could show it.
        for (int fila : {2, 3, 2, 1}) Seleccionar(f, fila);
        EXPECT_TRUE(boxes.texts().isEmpty());
        // What the frame shows may differ in form from what is stored. Leaving it untouched must
        // not write that form back, so the annex still holds, for example, "1234,56" exactly as
        // set above.
        EXPECT_EQ(Campo(P(f).AnexoDe(2), c.campo), QString::fromUtf8(c.valor));
        // An edit after the switch is still a change.
        Seleccionar(f, 2);
        Frame(f)->Edit("fitxempsigla")->setText("S2");
        // No discards the edit, so the steps that follow start again from the stored participant.
        boxes.answer(plat::MsgResult::No);
        Seleccionar(f, 1);
        EXPECT_EQ(boxes.texts(), QStringList{"Les dades de l'empresa 2 han canviat. ¿Desitja guardar els canvis?"});
        // Saved, then put back as it was shown: that is a change of the saved participant.
        boxes.clear();
        Seleccionar(f, 2);
        const QString sigla = Frame(f)->Edit("fitxempsigla")->text();
        Frame(f)->Edit("fitxempsigla")->setText("S2");
        P(f).GuardarExecute(true);
        // After the save the stored value is "S2". Putting back the text first shown makes it
        // equal to the old state but different from the saved one, so the comparison must use what
        // was last saved and not what was first loaded.
        Frame(f)->Edit("fitxempsigla")->setText(sigla);
        boxes.answer(plat::MsgResult::No);
        Seleccionar(f, 1);
        EXPECT_EQ(boxes.texts(), QStringList{"Les dades de l'empresa 2 han canviat. ¿Desitja guardar els canvis?"});
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        // Deleted inside the loop because the next case writes the same file name again. The
        // QPointer in abiertos turns null, so TearDown passes over it.
        delete f;
    }
}
