/*
 * Drives the application form through a small test form with two pages, covering the encrypted
 * data file, the unchanged check, the required-field check, focus by control name, closing and the
 * form factory. The path is usually the same: a header-only file is written to a temporary program
 * folder, a form opens it, its fields are filled and saved, and a second form or a decrypted copy
 * of the file shows what was really stored. Opening a missing application throws, so the file has
 * to be written before any form opens it. Tests that look at findings, the edit action or
 * cancelled closes also need the fake main window alive, because the form reports to it.
 */
#include "DescifradoIndependiente.h"
#include "DispositivoFallido.h"
#include "TestSupport.h"
#include "VentanaPrincipalFalsa.h"
#include "common/FicheroDatos.h"
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UFSolicitud.h"
#include "framework/UServicios.h"
#include "framework/UTablaControles.h"
#include "platform/TStringAlignGrid.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

using PrincipalFalsa = VentanaPrincipalFalsa;

// An embedded frame: its controls are its own and stay out of the form's fields.
class FramePrueba : public QWidget, public IFrameComponentes {
public:
    // The edit goes into the frame's own list and not into the form's, which is why "fr_nom" never
    // shows up among the stored fields although the edit is a child widget of the form's page.
    explicit FramePrueba(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("frame1"));
        auto* lay = new QVBoxLayout(this);
        camp = new TPBEditEx(this);
        camp->setObjectName(QStringLiteral("fr_nom"));
        lay->addWidget(camp);
        comps.Registrar(camp);
    }
    const TComponentes& ComponentesFrame() const override { return comps; }
    TComponentes comps;
    TPBEditEx* camp;
};

// A form with one control for each rule under test. The order of the CrearComponente calls
// matters: fields are stored in that order, and the round-trip test compares the whole list of
// names, so a control added in the middle changes its expected result.
class FormPrueba : public TFSolicitud {
public:
    FormPrueba() {
        // With these two values the caption reads "Sol·licitud: A"; the plain form of the factory
        // test, which sets neither, shows "Expediente: A".
        AsignarModo(0);
        AsignarTipo(1);
        auto* lay = new QVBoxLayout(this);
        pc = new QTabWidget(this);
        pc->setObjectName(QStringLiteral("AdvPageControl1"));
        lay->addWidget(pc);
        auto* p1 = new QWidget;
        auto* p2 = new QWidget;
        auto* l1 = new QVBoxLayout(p1);
        auto* l2 = new QVBoxLayout(p2);
        pc->addTab(p1, QStringLiteral("Sol·licitant"));
        pc->addTab(p2, QStringLiteral("Projecte"));
        // A plain label with a name but no registration, so it adds no field to the file. Its text
        // is what CodigoAgencia() returns.
        codi = new QLabel(p1);
        codi->setObjectName(QStringLiteral("codTAVEK_S_1"));
        l1->addWidget(codi);

        nom = CrearComponente<TPBEditEx>(p1, QStringLiteral("solnom"));
        nom->SetObligado(true);
        nom->SetNombreCampo(QStringLiteral("Nom de l'empresa"));
        boto = new QPushButton(QStringLiteral("..."), p1);
        cnae = CrearComponente<TPBEditEx>(p1, QStringLiteral("solcnae"));
        cnae->SetObligado(true);
        cnae->SetNombreCampo(QStringLiteral("CNAE"));
        // A finding about an empty CNAE is reported on this button instead of on the edit, and the
        // required-field test expects exactly that control.
        cnae->SetCompoFoco(boto);
        fax = CrearComponente<TPBEditEx>(p1, QStringLiteral("solfax"));
        fax->SetObligado(true);
        fax->SetNombreCampo(QStringLiteral("Fax"));
        // The fax is required only while the CNAE has text: with both empty it gives no finding,
        // with the CNAE at "2611" an empty fax gives one.
        fax->SetObligadoSi(cnae);
        // The three boxes below share this group and are required as one: with none checked there
        // is a single finding, under the group's name and on the first box. The group is
        // registered too but stores no field of its own.
        grupo = new TGrupoEx(this);
        grupo->setObjectName(QStringLiteral("gsoci"));
        grupo->SetNombre(QStringLiteral("És soci?"));
        grupo->SetObligado(true);
        RegistrarComponente(grupo);
        for (const char* n : {"soci_si", "soci_no", "soci_nsnc"}) {
            auto* b = CrearComponente<TCheckBoxEx>(p1, QString::fromLatin1(n));
            b->setText(QString::fromLatin1(n));
            b->SetGrupo(grupo);
            caixes.append(b);
        }
        tipus = CrearComponente<TComboBoxExt>(p1, QStringLiteral("soltipus"));
        tipus->addItems({QStringLiteral("Gran empresa"), QStringLiteral("Pime")});
        // Adding items to an empty combo box selects the first one, so the selection is taken away
        // again. An untouched combo is then stored as "-1" and not as "0".
        tipus->SetItemIndex(-1);
        frame = new FramePrueba(p1);
        // Only the frame is registered with the form, under its own name; the edit inside it stays
        // reachable through ComponentesFrame().
        RegistrarComponente(frame);
        for (QWidget* w : std::initializer_list<QWidget*>{nom, boto, cnae, fax, caixes[0], caixes[1], caixes[2], tipus, frame})
            l1->addWidget(w);

        memoria = CrearComponente<TMemoEx>(p2, QStringLiteral("memoria"));
        memoria->SetObligado(true);
        memoria->SetNombreCampo(QStringLiteral("Memòria"));
        taula = CrearComponente<TStringAlignGrid>(p2, QStringLiteral("taula"));
        // Three visible columns, but each stored row has ColCount + 1 = 4 cells. The extra cell,
        // at index 3, holds a row id the user does not see.
        taula->SetColCount(3);
        taula->SetCells(0, 0, QStringLiteral("Concepte"));
        taula->SetCells(1, 0, QStringLiteral("Import"));
        taula->SetCells(2, 0, QStringLiteral("Any"));
        // ocNoGuardar keeps this grid and the next one out of the file, so "taula" is the only
        // table stored.
        empresaspp = CrearComponente<TStringAlignGrid>(p2, QStringLiteral("empresaspp"), ocNoGuardar);
        mem2_8 = CrearComponente<TStringAlignGrid>(p2, QStringLiteral("mem2_8"), ocNoGuardar);
        for (QWidget* w : std::initializer_list<QWidget*>{memoria, taula, empresaspp, mem2_8}) l2->addWidget(w);
    }
    // The base step comes first and the file is written after it. A failed write leaves this
    // method as an exception, which the failing-save and close tests depend on.
    void GuardarSolicitud() override {
        TFSolicitud::GuardarSolicitud();
        EscribirFichero();
        ++guardados;
    }
    QByteArray TextoComparacionActual() const { return FTextoComparacion; }
    QWidget* ControlPaginas() const override { return pc; }
    // FormActivate() turns the main window's edit action on when this text is filled and off when
    // it is empty.
    QString CodigoAgencia() const override { return codi->text(); }

    QTabWidget* pc;
    QLabel* codi;
    TPBEditEx *nom, *cnae, *fax;
    QPushButton* boto;
    TGrupoEx* grupo;
    QList<TCheckBoxEx*> caixes;
    TComboBoxExt* tipus;
    FramePrueba* frame;
    TMemoEx* memoria;
    TStringAlignGrid *taula, *empresaspp, *mem2_8;
    int guardados = 0;
};

// A new application's file, as the new-application dialog writes it.
void crearSolicitud(const QString& nombre) {
    // The result has a header but no fields or tables, and its hash is empty. A form that opens it
    // therefore answers false to SolicitudSinCambios() until it has saved once.
    QDomDocument doc = DocumentoVacio();
    EscribirCabeceraNueva(GetSolicitud(doc));
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
}

// The values cover what a round trip could lose: accents, a line break, markup characters, amounts
// with a decimal comma and the hidden id cell. The fax and the combo stay untouched, so their
// empty values are stored as well. The last two lines fill a grid and a frame field that must not
// reach the file.
void omplir(FormPrueba& f) {
    f.nom->setText(QStringLiteral("Indústries Àlfa, S.L."));
    f.cnae->setText(QStringLiteral("2611"));
    f.caixes[1]->setChecked(true);
    f.memoria->setPlainText(QStringLiteral("Primera línia\nSegona & <tercera>"));
    // Three rows are the title row, number 0, plus the two data rows filled below. The fourth
    // value of each row is the hidden id.
    f.taula->SetRowCount(3);
    f.taula->SetRows(1, {QStringLiteral("Equips"), QStringLiteral("1.200,00"), QStringLiteral("2018"), QStringLiteral("1")});
    f.taula->SetRows(2, {QStringLiteral("Viatges"), QStringLiteral("300,50"), QStringLiteral("2019"), QStringLiteral("2")});
    f.empresaspp->SetCells(0, 1, QStringLiteral("no es desa"));
    f.frame->camp->setText(QStringLiteral("del frame"));
}

// An application saved with the fields omplir() fills.
void crearSolicitudLlena(const QString& nombre) {
    // The file must exist before the form can open it. Saving through the form then gives it a
    // real hash, so the next form to open it counts as unchanged.
    crearSolicitud(nombre);
    FormPrueba f;
    f.AbrirSolicitud(nombre);
    omplir(f);
    f.GuardarSolicitud();
}

// Names come back in file order, so comparing the list checks the order and the absence of extra
// fields as well as the names.
QStringList nombresCampos(const TXMLSolicitudType& raiz) {
    QStringList r;
    const TXMLCamposType c = raiz.Get_Datos().Get_Campos();
    for (int i = 0; i < c.Count(); ++i) r << c.Get_Campo(i).Get_Nombre();
    return r;
}

}  // namespace

// Checks the file from two sides: first its decrypted XML, without using a form, and then a second
// form that opens it. An error made alike in saving and in loading would pass the second check but
// not the first.
TEST(FSolicitud, SaveAndOpenRoundTripThroughTheDataFile) {
    TempProgramFolder pf;
    PrincipalFalsa principal;
    crearSolicitud(QStringLiteral("A"));
    {
        FormPrueba f;
        ASSERT_TRUE(f.AbrirSolicitud(QStringLiteral("A")));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Sol·licitud: A"));
        EXPECT_EQ(f.Nombre(), QStringLiteral("A"));
        omplir(f);
        f.GuardarSolicitud();
        EXPECT_EQ(f.Hash().size(), 64);
    }
    const QByteArray plano = DescifrarIndependiente(pf.read(QStringLiteral("Sol·licituds/A.tvk")));
    const QDomDocument doc = CargarDocumento(plano);
    const TXMLSolicitudType raiz = GetSolicitud(doc);
    // Every field of the form's own, in component order; the frame's field is not among them.
    EXPECT_EQ(nombresCampos(raiz),
              (QStringList{QStringLiteral("solnom"), QStringLiteral("solcnae"), QStringLiteral("solfax"),
                           QStringLiteral("soci_si"), QStringLiteral("soci_no"), QStringLiteral("soci_nsnc"),
                           QStringLiteral("soltipus"), QStringLiteral("memoria")}));
    const TXMLCamposType campos = raiz.Get_Datos().Get_Campos();
    // Field 3 is "soci_si" and field 4 is "soci_no". Only the second box was checked, so they hold
    // "N" and "S".
    EXPECT_EQ(campos.Get_Campo(3).Get_Valor(), QStringLiteral("N"));
    EXPECT_EQ(campos.Get_Campo(4).Get_Valor(), QStringLiteral("S"));
    EXPECT_EQ(campos.Get_Campo(6).Get_Valor(), QStringLiteral("-1"));
    // The memo was filled with a bare \n; the stored text has \r\n, and the markup characters come
    // back as typed.
    EXPECT_EQ(campos.Get_Campo(7).Get_Valor(), QStringLiteral("Primera línia\r\nSegona & <tercera>"));
    // Only "taula" is stored: title row excluded, one row more than the data rows, ColCount + 1 cells.
    const TXMLTablasType tablas = raiz.Get_Datos().Get_Tablas();
    ASSERT_EQ(tablas.Count(), 1);
    EXPECT_EQ(tablas.Get_Tabla(0).Get_Id(), QStringLiteral("taula"));
    const TXMLFilasType filas = tablas.Get_Tabla(0).Get_Filas();
    // RowCount is 3, so there are 2 data rows, and with the extra one 3 rows are stored. Row 1 is
    // the second data row, with id "2", and row 2 is the empty extra one.
    ASSERT_EQ(filas.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(filas.Get_Fila(i).Count(), 4);
    EXPECT_EQ(filas.Get_Fila(1).Get_Columna(3), QStringLiteral("2"));
    EXPECT_EQ(filas.Get_Fila(2).Get_Columna(0), QString());
    // The header keeps its order and its digest is that of the document with an empty hash.
    EXPECT_TRUE(
        plano.contains("<cabecera><versionform>ZVK18</versionform><versionproy>05/06/2018</versionproy>"
                       "<version>1.0</version><hash>"));
    const QString hash = raiz.Get_Cabecera().Get_Hash();
    EXPECT_EQ(CalcularHash(raiz), hash);

    FormPrueba g;
    g.AbrirSolicitud(QStringLiteral("A"));
    EXPECT_EQ(g.Hash(), hash);
    EXPECT_EQ(g.nom->text(), QStringLiteral("Indústries Àlfa, S.L."));
    EXPECT_EQ(g.cnae->text(), QStringLiteral("2611"));
    EXPECT_FALSE(g.caixes[0]->isChecked());
    EXPECT_TRUE(g.caixes[1]->isChecked());
    EXPECT_EQ(g.tipus->ItemIndex(), -1);
    EXPECT_EQ(g.memoria->Text(), QStringLiteral("Primera línia\r\nSegona & <tercera>"));
    // Three stored rows give a grid of three rows, the title included, so the extra row does not
    // become a visible one and the table does not grow with each save.
    EXPECT_EQ(g.taula->RowCount(), 3);
    EXPECT_EQ(g.taula->Rows(1),
              (QStringList{QStringLiteral("Equips"), QStringLiteral("1.200,00"), QStringLiteral("2018"), QStringLiteral("1")}));
    EXPECT_EQ(g.taula->Rows(2),
              (QStringList{QStringLiteral("Viatges"), QStringLiteral("300,50"), QStringLiteral("2019"), QStringLiteral("2")}));
    EXPECT_EQ(g.taula->Cells(0, 0), QStringLiteral("Concepte"));
    // Both texts were set before saving. They come back empty because neither the frame's edit nor
    // an ocNoGuardar grid is stored.
    EXPECT_EQ(g.frame->camp->text(), QString());
    EXPECT_EQ(g.empresaspp->Cells(0, 1), QString());
    EXPECT_TRUE(g.SolicitudSinCambios());
    // A second save of the unchanged form gives the same digest.
    g.GuardarSolicitud();
    EXPECT_EQ(g.Hash(), hash);
}

// The document is built by hand to hold what this form would not write itself: an unknown field,
// mixed line breaks and a row with too few cells.
TEST(FSolicitud, LoadingRulesOfChoiceFieldsAndTables) {
    TempProgramFolder pf;
    QDomDocument doc = DocumentoVacio();
    TXMLSolicitudType raiz = GetSolicitud(doc);
    EscribirCabeceraNueva(raiz);
    // Each call appends one field at the end, so "soltipus" is field 0; the second half of the
    // test changes it by that index.
    auto campo = [&](const QString& n, const QString& v) {
        TXMLCampoType c = raiz.Get_Datos().Get_Campos().Add();
        c.Set_Nombre(n);
        c.Set_Valor(v);
    };
    campo(QStringLiteral("soltipus"), QStringLiteral("1"));
    campo(QStringLiteral("desconegut"), QStringLiteral("x"));  // no such component: skipped
    // A lone \n and a lone \r both load as \r\n, so the memo ends up with three lines.
    campo(QStringLiteral("memoria"), QStringLiteral("a\nb\rc"));
    TXMLTablaType t = raiz.Get_Datos().Get_Tablas().Add();
    t.Set_Id(QStringLiteral("taula"));
    TXMLFilaType f1 = t.Get_Filas().Add();
    f1.Add(QStringLiteral("només una"));
    // Takes the place of the extra row at the end of a table: two stored rows load as the title
    // row plus one data row, RowCount 2. The cells missing from the short row read as empty.
    t.Get_Filas().Add();
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("B")));
    FormPrueba f;
    f.AbrirSolicitud(QStringLiteral("B"));
    EXPECT_EQ(f.tipus->ItemIndex(), 1);
    EXPECT_EQ(f.memoria->Text(), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(f.taula->RowCount(), 2);
    EXPECT_EQ(f.taula->Cells(0, 1), QStringLiteral("només una"));
    EXPECT_EQ(f.taula->Cells(1, 1), QString());
    // The file's hash is empty (never saved by a form): the unchanged check answers false.
    EXPECT_FALSE(f.SolicitudSinCambios());

    // The wrapper shares its nodes with doc, so this change is in the second file. "u" is not a
    // number and cannot be an index, so opening throws instead of leaving the combo unselected.
    raiz.Get_Datos().Get_Campos().Get_Campo(0).Set_Valor(QStringLiteral("u"));
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("C")));
    FormPrueba g;
    EXPECT_THROW(g.AbrirSolicitud(QStringLiteral("C")), std::exception);
    FormPrueba h;
    EXPECT_THROW(h.AbrirSolicitud(QStringLiteral("noexisteix")), std::exception);
}

// Opening "A" must not use "t_A" as a working copy, since that is a valid application name. The
// bytes of t_A.tvk show that it was not overwritten, and the directory list that nothing was left
// behind or removed.
TEST(FSolicitud, OpeningLeavesAnApplicationNamedTUnderscoreAlone) {
    TempProgramFolder pf;
    crearSolicitud(QStringLiteral("A"));
    crearSolicitud(QStringLiteral("t_A"));
    const QByteArray tA = pf.read(QStringLiteral("Sol·licituds/t_A.tvk"));
    const QStringList abans = QDir(pf.file(QStringLiteral("Sol·licituds"))).entryList(QDir::Files);
    FormPrueba f;
    f.AbrirSolicitud(QStringLiteral("A"));
    EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/t_A.tvk")), tA);
    EXPECT_EQ(QDir(pf.file(QStringLiteral("Sol·licituds"))).entryList(QDir::Files), abans);
}

// Compares the file byte by byte with the last good save, then opens it to show that it is still
// readable and holds the old name.
TEST(FSolicitud, AFailingSaveKeepsThePreviousFile) {
    TempProgramFolder pf;
    crearSolicitud(QStringLiteral("A"));
    FormPrueba f;
    f.AbrirSolicitud(QStringLiteral("A"));
    omplir(f);
    f.GuardarSolicitud();
    const QByteArray abans = pf.read(QStringLiteral("Sol·licituds/A.tvk"));
    f.nom->setText(QStringLiteral("Un altre nom"));
    {
        // Writes fail only while this object lives, so the inner block must end before anything
        // else is saved.
        EscrituraFallida fallo(QStringLiteral("escriptura interrompuda"));
        EXPECT_THROW(f.GuardarSolicitud(), std::runtime_error);
    }
    EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/A.tvk")), abans);
    FormPrueba g;
    g.AbrirSolicitud(QStringLiteral("A"));
    EXPECT_EQ(g.nom->text(), QStringLiteral("Indústries Àlfa, S.L."));
}

TEST(FSolicitud, UnchangedCheckSeesEveryEdit) {
    TempProgramFolder pf;
    crearSolicitud(QStringLiteral("A"));
    {
        FormPrueba f;
        f.AbrirSolicitud(QStringLiteral("A"));
        omplir(f);
        f.nom->setText(QStringLiteral("Łódź"));
        f.GuardarSolicitud();
    }
    // One edit and the label that a failed expectation prints for it.
    struct Cas {
        const char* que;
        std::function<void(FormPrueba&)> editar;
    };
    // Each case changes a single thing by as little as possible: a digit, one trailing space in
    // the memo, the hidden id of row 2 from "2" to "7", or the combo from -1 to 0. Setting the row
    // count to 2 drops the last data row without touching the cells that remain.
    const Cas casos[] = {
        {"edit", [](FormPrueba& f) { f.cnae->setText(QStringLiteral("2612")); }},
        {"check box", [](FormPrueba& f) { f.caixes[2]->setChecked(true); }},
        {"combo", [](FormPrueba& f) { f.tipus->SetItemIndex(0); }},
        {"memo", [](FormPrueba& f) { f.memoria->setPlainText(QStringLiteral("Primera línia\nSegona & <tercera> ")); }},
        {"hidden id cell", [](FormPrueba& f) { f.taula->SetCells(3, 2, QStringLiteral("7")); }},
        {"row past the end", [](FormPrueba& f) { f.taula->SetRowCount(2); }},
        // Both texts are "????" in Windows-1252: only the UTF-8 text tells them apart.
        {"outside Windows-1252", [](FormPrueba& f) { f.nom->setText(QStringLiteral("Ŀódź")); }},
    };
    for (const Cas& c : casos) {
        // A new form for each case, never saved, so every edit is measured against the same file.
        // The check for true comes first to prove that the later false is due to the edit.
        FormPrueba f;
        f.AbrirSolicitud(QStringLiteral("A"));
        EXPECT_TRUE(f.SolicitudSinCambios()) << c.que;
        c.editar(f);
        EXPECT_FALSE(f.SolicitudSinCambios()) << c.que;
    }
    // The frame's own controls are the frame's business.
    FormPrueba f;
    f.AbrirSolicitud(QStringLiteral("A"));
    f.frame->camp->setText(QStringLiteral("canviat"));
    EXPECT_TRUE(f.SolicitudSinCambios());
}

TEST(FSolicitud, RequiredFieldCheckMessages) {
    PrincipalFalsa principal;
    FormPrueba f;
    // No file is opened here; the name is set by hand because every finding carries it.
    f.SetNombre(QStringLiteral("A"));
    VectorControles v;
    f.ObtenerControles(&f, v);
    EXPECT_TRUE(v.indexOf(f.nom) < v.indexOf(f.cnae) && v.indexOf(f.cnae) < v.indexOf(f.memoria));
    EXPECT_TRUE(v.contains(f.frame->camp));  // a container's controls, nested ones included
    v.append(nullptr);                       // empty entries are skipped

    // All empty: the edit, the picker field (reported on its button), the group once on its first
    // box, the memo; the fax is required only while the CNAE has text.
    f.ValidarObligados(v);
    // A reference to the fake window's list, so it follows each Limpiar() and each new validation
    // below without being read again.
    const QList<Hallazgo>& h = principal.lista.hallazgos;
    ASSERT_EQ(h.size(), 4);
    EXPECT_EQ(h[0].mensaje, QStringLiteral("El camp \"Nom de l'empresa\" no pot estar buit."));
    EXPECT_EQ(h[0].control, f.nom);
    EXPECT_EQ(h[1].mensaje, QStringLiteral("El camp \"CNAE\" no pot estar buit."));
    EXPECT_EQ(h[1].control, f.boto);
    EXPECT_EQ(h[2].mensaje, QStringLiteral("El camp \"És soci?\" no pot estar buit."));
    EXPECT_EQ(h[2].control, f.caixes[0]);
    EXPECT_EQ(h[3].mensaje, QStringLiteral("El camp \"Memòria\" no pot estar buit."));
    EXPECT_EQ(h[3].control, f.memoria);
    for (const Hallazgo& x : h) {
        EXPECT_EQ(x.solicitud, QStringLiteral("A"));
        EXPECT_EQ(x.fila, -1);
    }

    // With the CNAE filled the fax counts; a disabled field is skipped unless it is white.
    principal.lista.Limpiar();
    f.cnae->setText(QStringLiteral("2611"));
    // One checked box is enough for the whole group, even the last one. The name is still empty
    // but disabled, so only the fax is left to report.
    f.caixes[2]->setChecked(true);
    f.memoria->setPlainText(QStringLiteral("x"));
    f.nom->setEnabled(false);
    f.ValidarObligados(v);
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].mensaje, QStringLiteral("El camp \"Fax\" no pot estar buit."));
    principal.lista.Limpiar();
    // White makes the disabled, empty name count again. It comes before the fax because findings
    // follow the order of the vector.
    f.nom->SetColor(Qt::white);
    f.ValidarObligados(v);
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].control, f.nom);
    // Disabled and not white, but built from a row that has it always checked (a picker fills it).
    principal.lista.Limpiar();
    const QColor gris(239, 239, 239);  // the light grey of a field that does not apply
    f.nom->SetColor(gris);
    // Static, so the row outlives the control that is built from it.
    static constexpr TFilaControl kSiempre{.Nombre = "projambit", .Banderas = bfComprobarSiempre};
    auto* siempre = CrearControlDe<TPBEditEx>(kSiempre, f.nom->parentWidget());
    siempre->SetObligado(true);
    siempre->SetNombreCampo(QStringLiteral("Tipus de projecte"));
    siempre->setEnabled(false);
    siempre->SetColor(gris);
    // ValidarObligados() looks at the vector it is given, so swapping the entry is enough to have
    // the new control checked. The grey name would give no finding, so the two expected are the
    // new control and the fax.
    v.replace(v.indexOf(f.nom), siempre);
    f.ValidarObligados(v);
    EXPECT_EQ(h.size(), 2);
}

TEST(FSolicitud, ShowingAControlByNameActivatesItsPage) {
    PrincipalFalsa principal;
    FormPrueba f;
    f.show();
    // hasFocus() is true only in the active window, so the test has to wait for activation before
    // it checks any focus.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.pc->currentIndex(), 0);
    f.MostrarControlPorNombre(QStringLiteral("memoria"));
    EXPECT_EQ(f.pc->currentIndex(), 1);
    EXPECT_TRUE(f.memoria->hasFocus());
    // A frame's control is found inside the frame.
    f.MostrarControlPorNombre(QStringLiteral("fr_nom"));
    EXPECT_EQ(f.pc->currentIndex(), 0);
    EXPECT_TRUE(f.frame->camp->hasFocus());
    // No control has this name, so both the page and the focus stay where they were.
    f.MostrarControlPorNombre(QStringLiteral("res"));
    EXPECT_TRUE(f.frame->camp->hasFocus());
    // A frame's own name is not one of the names looked for.
    f.MostrarControlPorNombre(QStringLiteral("memoria"));
    f.MostrarControlPorNombre(QStringLiteral("frame1"));
    EXPECT_EQ(f.pc->currentIndex(), 1);
    EXPECT_TRUE(f.memoria->hasFocus());
    // The edit action follows the code label.
    f.FormActivate();
    EXPECT_FALSE(principal.editar);
    f.codi->setText(QStringLiteral("ZVK18-000123"));
    f.FormActivate();
    EXPECT_TRUE(principal.editar);
    // Showing the form again puts it back on its first page.
    f.pc->setCurrentIndex(1);
    f.hide();
    f.show();
    EXPECT_EQ(f.pc->currentIndex(), 0);
}

// The blocks share one file and run in order: the second saves CNAE "9999" and none of the others
// saves anything, so the name stays as omplir() set it. Each block has its own recorder and form.
TEST(FSolicitud, CloseFlow) {
    TempProgramFolder pf;
    PrincipalFalsa principal;
    crearSolicitudLlena(QStringLiteral("A"));
    // The form is created on the heap because a successful close deletes it; the QPointer then
    // turns null and shows it. The ASSERT inside returns only from this lambda, not from the test.
    auto abrir = [](QPointer<FormPrueba>& p) {
        p = new FormPrueba;
        p->AbrirSolicitud(QStringLiteral("A"));
        p->show();
        QApplication::setActiveWindow(p);
        ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    };

    // Unchanged: no question, the form goes.
    {
        MessageRecorder rec;
        QPointer<FormPrueba> f;
        abrir(f);
        // Both flags start as true, so finding them false afterwards proves that the close reset
        // them.
        principal.cancelado = true;
        principal.lista.visible = true;
        EXPECT_TRUE(f->close());
        // Polled, since the form may be deleted only after close() has returned and events have
        // run.
        ZTRY_VERIFY(f.isNull());
        EXPECT_FALSE(principal.cancelado);
        EXPECT_FALSE(principal.lista.visible);
        EXPECT_TRUE(rec.shown().empty());
    }
    // Changed, Yes: saved, then closed.
    {
        MessageRecorder rec;
        rec.answer(plat::MsgResult::Yes);
        QPointer<FormPrueba> f;
        abrir(f);
        f->cnae->setText(QStringLiteral("9999"));
        EXPECT_TRUE(f->close());
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Desitja guardar les dades de A?")});
        ZTRY_VERIFY(f.isNull());
        FormPrueba g;
        g.AbrirSolicitud(QStringLiteral("A"));
        EXPECT_EQ(g.cnae->text(), QStringLiteral("9999"));
    }
    // Changed, No, and the focused field's exit rule keeps the focus: the form stays.
    {
        MessageRecorder rec;
        rec.answer(plat::MsgResult::No);
        QPointer<FormPrueba> f;
        abrir(f);
        f->nom->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f->nom, QStringLiteral(" X"));
        FormPrueba* ff = f;
        // Whenever the field loses the focus it takes it back, as a rule refusing its value would.
        // The page control then cannot keep the focus, and the close is refused even though the
        // answer was "No".
        QObject::connect(ff->nom, &TPBEditEx::OnExit, ff, [ff] { ff->nom->setFocus(Qt::OtherFocusReason); });
        EXPECT_FALSE(f->close());
        ASSERT_FALSE(f.isNull());
        EXPECT_TRUE(principal.cancelado);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->nom->hasFocus());
        // The refused close left the form alive, so the test has to delete it.
        delete f;
    }
    // Changed, No, focus moved to the page control: closed without saving.
    {
        MessageRecorder rec;
        rec.answer(plat::MsgResult::No);
        QPointer<FormPrueba> f;
        abrir(f);
        f->nom->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f->nom, QStringLiteral(" Y"));
        principal.cancelado = true;
        EXPECT_TRUE(f->close());
        ZTRY_VERIFY(f.isNull());
        EXPECT_FALSE(principal.cancelado);
        FormPrueba g;
        g.AbrirSolicitud(QStringLiteral("A"));
        EXPECT_EQ(g.nom->text(), QStringLiteral("Indústries Àlfa, S.L."));
    }
    // A save that fails while closing keeps the form open; the failure is shown in an error box.
    {
        MessageRecorder rec;
        // Answers are used in order: Yes for the save question, then Ok for the error box that
        // follows the failed write.
        rec.answer(plat::MsgResult::Yes);
        rec.answer(plat::MsgResult::Ok);
        QPointer<FormPrueba> f;
        abrir(f);
        f->cnae->setText(QStringLiteral("1111"));
        {
            EscrituraFallida fallo(QStringLiteral("disc ple"));
            EXPECT_FALSE(f->close());
        }
        EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("Desitja guardar les dades de A?"),
                                            QStringLiteral("No es pot escriure el fitxer \"%1\": disc ple")
                                                .arg(RutaFicheroSolicitud(QStringLiteral("A")))}));
        ASSERT_FALSE(f.isNull());
        EXPECT_TRUE(f->isVisible());
        delete f;
    }
}

// A real question box gives the focus back to the field it came from as it closes: "No" must
// still close the form (and discard the edit) when the page control had taken the focus.
TEST(FSolicitud, NoDiscardsTheEditEvenWhenTheBoxGivesTheFocusBack) {
    TempProgramFolder pf;
    PrincipalFalsa principal;
    crearSolicitudLlena(QStringLiteral("A"));
    QPointer<FormPrueba> f = new FormPrueba;
    f->AbrirSolicitud(QStringLiteral("A"));
    f->show();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->nom->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->nom, QStringLiteral(" Z"));
    QStringList preguntas;
    FormPrueba* ff = f;
    // Stands in for the recorder so that it can act while the question is open: it moves the focus
    // back to the name before answering.
    plat::setMessageResponder([&preguntas, ff](const plat::MsgRequest& r) {
        preguntas << r.text;
        ff->nom->setFocus(Qt::OtherFocusReason);
        return plat::MsgResult::No;
    });
    principal.cancelado = true;
    EXPECT_TRUE(f->close());
    // The responder refers to a local list and to a form that is about to go, so it is removed as
    // soon as the close is done.
    plat::setMessageResponder({});
    ZTRY_VERIFY(f.isNull());
    EXPECT_EQ(preguntas, QStringList{QStringLiteral("Desitja guardar les dades de A?")});
    EXPECT_FALSE(principal.cancelado);
    FormPrueba g;
    g.AbrirSolicitud(QStringLiteral("A"));
    EXPECT_EQ(g.nom->text(), QStringLiteral("Indústries Àlfa, S.L."));
}

// Closing through the MDI window reaches the form twice (the window's close, then the one the flow
// queues): after "No" the form goes with a single question and the file stays as it was.
TEST(FSolicitud, ClosingThroughTheMdiWindowAsksOnce) {
    TempProgramFolder pf;
    PrincipalFalsa principal;
    crearSolicitudLlena(QStringLiteral("A"));
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    MessageRecorder rec;
    // Only one answer is prepared, and the list of texts below would show a second question if the
    // second close asked again.
    rec.answer(plat::MsgResult::No);
    QPointer<FormPrueba> f = new FormPrueba;
    f->AbrirSolicitud(QStringLiteral("A"));
    QPointer<QMdiSubWindow> sub = area.addSubWindow(f);
    sub->show();
    // The form is now a child of the area, so it is the area that has to become the active window.
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    f->cnae->setText(QStringLiteral("7777"));
    EXPECT_TRUE(f->Cerrar());
    ZTRY_VERIFY(f.isNull());
    ZTRY_VERIFY(sub.isNull());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Desitja guardar les dades de A?")});
    FormPrueba g;
    g.AbrirSolicitud(QStringLiteral("A"));
    EXPECT_EQ(g.cnae->text(), QStringLiteral("2611"));
}

// A submitted application keeps its status and agency code in its header: the unchanged check
// compares them too, and an untouched form closes without a question.
TEST(FSolicitud, AnUnchangedSubmittedApplicationClosesWithoutAQuestion) {
    TempProgramFolder pf;
    PrincipalFalsa principal;
    crearSolicitud(QStringLiteral("A"));
    {
        FormPrueba f;
        f.AbrirSolicitud(QStringLiteral("A"));
        omplir(f);
        // Set before the save, so that the status and the code are in both the file and its
        // digest. The form that opens the file next must take them into account to find itself
        // unchanged.
        f.Raiz().Get_Cabecera().Set_Estado(QStringLiteral("Presentada"));
        f.Raiz().Get_Cabecera().Set_CodigoTAVEK(QStringLiteral("ZVK18-000123"));
        f.GuardarSolicitud();
    }
    MessageRecorder rec;
    QPointer<FormPrueba> f = new FormPrueba;
    f->AbrirSolicitud(QStringLiteral("A"));
    EXPECT_EQ(f->Raiz().Get_Cabecera().Get_Estado(), QStringLiteral("Presentada"));
    EXPECT_TRUE(f->SolicitudSinCambios());
    f->show();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_TRUE(f->close());
    ZTRY_VERIFY(f.isNull());
    EXPECT_TRUE(rec.shown().empty());
}

// The form made before the factory is installed must be a plain one; the one made after must come
// from the factory.
TEST(FSolicitud, FactoryGivesAPlainFormUnlessOneIsInstalled) {
    std::unique_ptr<TFSolicitud> a(CrearFormularioSolicitud(nullptr));
    EXPECT_EQ(a->metaObject(), &TFSolicitud::staticMetaObject);
    EXPECT_EQ(a->size(), QSize(640, 450));
    SetFabricaFormulario([](QWidget* p) -> TFSolicitud* {
        auto* f = new FormPrueba;
        // FormPrueba's constructor takes no parent, so the one given to the factory is set
        // afterwards.
        f->setParent(p);
        return f;
    });
    std::unique_ptr<TFSolicitud> b(CrearFormularioSolicitud(nullptr));
    // A dynamic_cast is needed here: FormPrueba has no Q_OBJECT, so its metaObject() is the one of
    // its base and would not tell the two apart.
    EXPECT_NE(dynamic_cast<FormPrueba*>(b.get()), nullptr);
    // The factory is shared by the whole program; left in place, it would give this test form to
    // later tests as well.
    SetFabricaFormulario({});
    // A form that sets no caption kind shows "Expediente: ".
    TempProgramFolder pf;
    crearSolicitud(QStringLiteral("A"));
    a->AbrirSolicitud(QStringLiteral("A"));
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Expediente: A"));
}
