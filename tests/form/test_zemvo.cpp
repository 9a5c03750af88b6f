// The application form in the real main window: its page tree, its controls on their scroll boxes,
// opening, saving, the unchanged check, closing and the attachment folder.
#include "PrincipalZEMVOPrueba.h"
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "form/TotalesCategoriasCoste.h"
#include "form/CarpetaAdjuntos.h"
#include "form/ReglasZEMVO.h"
#include "form/UZEMVO.h"
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UInfoErrores2.h"
#include "framework/UPaginas.h"
#include "platform/TStringAlignGrid.h"
#include "shell/UFprincipal.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QWheelEvent>
#include "framework/UBarraEspera.h"
#include <QSet>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace testing_support;

namespace {

// Tells the fields from the other components of the form: edits, plain-text memos, check boxes and
// combo boxes count, grids and labels do not. qobject_cast also accepts subclasses and gives null
// for a null object, so a null counts as no field.
bool EsCampo(const QObject* o) {
    return qobject_cast<const TPBEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QCheckBox*>(o) ||
           qobject_cast<const QComboBox*>(o);
}

// Fixture of the tests below. Nueva chains Crear, which writes an encrypted file and its folder,
// and Abrir, which loads that file through the main window, so each form under test has been read
// from disk rather than built in memory.
struct FormularioZEMVO : PrincipalZEMVO {
    void SetUp() override { AbrirPrincipal(true); }
    // A new application as the new-application dialog makes it: header only, and its folder.
    void Crear(const QString& nombre) {
        QDomDocument doc = DocumentoVacio();
        EscribirCabeceraNueva(GetSolicitud(doc));
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
        // A failed ASSERT returns from Crear alone: Nueva still goes on to Abrir. It is the test's
        // own ASSERT_TRUE on the form that stops it.
        ASSERT_TRUE(QDir().mkpath(CarpetaSolicitud(nombre)));
    }
    // Gives null, with a failure recorded, when the window opened is not a TFZEMVO. EXPECT does
    // not end the test, so callers assert the pointer before they use it.
    TFZEMVO* Abrir(const QString& nombre) {
        auto* f = dynamic_cast<TFZEMVO*>(w->AbrirSolicitudPorNombre(nombre));
        EXPECT_TRUE(f);
        return f;
    }
    TFZEMVO* Nueva(const QString& nombre = QStringLiteral("prova")) {
        Crear(nombre);
        return Abrir(nombre);
    }
    // The folder's path ends in a slash, so callers append a bare file name to it. It is joined
    // straight onto carpeta.path(), which therefore has to end in a separator as well.
    QString Adjuntos(const QString& nombre = QStringLiteral("prova")) {
        return carpeta.path() + QStringLiteral("Sol·licituds/") + nombre + QStringLiteral("/");
    }
    // Texts of the error list's first column. Rows whose first cell is empty are skipped, so a
    // grid that keeps a blank row while it has nothing to show gives an empty list here.
    QStringList FilasErrores() {
        QStringList r;
        TStringAlignGrid* g = w->ListaErrores()->grid();
        for (int i = 0; i < g->RowCount(); ++i)
            if (!g->Cells(0, i).isEmpty()) r << g->Cells(0, i);
        return r;
    }
    // The form sits directly inside its MDI sub-window, so its parent is the window to maximise,
    // hide or show. Null if the parent is of another kind.
    QMdiSubWindow* Ventana(TFZEMVO* f) { return qobject_cast<QMdiSubWindow*>(f->parentWidget()); }
    // Saved, a form reads as unchanged and closes without a question.
    void GuardarYCerrarSinPreguntas(TFZEMVO* f) {
        f->GuardarSolicitud();
        EXPECT_TRUE(f->SolicitudSinCambios());
        // QPointer turns null once the form is destroyed, and the check below waits for that
        // instead of expecting it as soon as Cerrar returns. The caller's own pointer dangles
        // after this helper and must not be used again.
        QPointer<TFZEMVO> viva(f);
        MessageRecorder rec;  // nothing may be asked
        EXPECT_TRUE(f->Cerrar());
        ZTRY_VERIFY(viva.isNull());
    }
};

TEST_F(FormularioZEMVO, OpensMaximisedWithItsPageTree) {
    TFZEMVO* f = Nueva();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Sol·licitud: prova");
    ASSERT_TRUE(Ventana(f));
    // Polled, as the window state may settle only after the open has returned.
    ZTRY_VERIFY(Ventana(f)->isMaximized());
    EXPECT_EQ(w->Solicitudes(), QList<TFSolicitud*>{f});

    TPaginas* p = f->AdvPageControl1;
    EXPECT_EQ(p->TitulosVisibles(),
              QStringList({"Sol·licitud", "Empresa", "Projecte", "Pressupost i desglossaments sol·licitant",
                           "Pressupost Participants", "Memòria"}));
    // Collected in tab order, so the comparison below fixes the order of the hidden pages as well
    // as their names. Hidden pages keep their index in the page control: six visible titles and
    // these five make eleven pages.
    QStringList ocultas;
    for (int i = 0; i < p->count(); ++i)
        if (!p->isTabVisible(i)) ocultas << p->widget(i)->objectName();
    EXPECT_EQ(ocultas, QStringList({"pagina6", "pagina7", "pagina6b", "pagina6c", "pagina9"}));
    EXPECT_EQ(f->Paginas("AdvPageControl3")->TitulosVisibles(),
              QStringList({"Dades generals", "Activitats", "Pressupost subv. projecte", "Finaçament participants",
                           "Pla de finançament participants"}));
    // Eight sub-pages against the five titles just listed: three are hidden. In AdvPageControl2
    // nine against seven leave two hidden.
    EXPECT_EQ(f->Paginas("AdvPageControl3")->count(), 8);
    EXPECT_EQ(f->Paginas("AdvPageControl2")->count(), 9);
    EXPECT_EQ(f->Paginas("AdvPageControl2")->TitulosVisibles().size(), 7);
    EXPECT_EQ(p->currentWidget()->objectName(), "pagina1");

    // The participants page: the list above, the frame's scroll box below, a splitter between.
    ASSERT_TRUE(f->Caja("sc5") && f->Caja("sc13"));
    EXPECT_TRUE(f->panelarriba->isAncestorOf(f->Caja("sc5")));
    EXPECT_TRUE(f->panelabajo->isAncestorOf(f->Caja("sc13")));
    EXPECT_EQ(f->dfsSplitter1->widget(0), f->panelarriba);

    // The error list reaches fields of hidden pages and sub-pages.
    f->MostrarControlPorNombre(QStringLiteral("mem2_6"));
    // Going to a field makes its page current without giving the page a tab: pagina7 is in front
    // and its grid visible while isTabVisible stays false for it.
    EXPECT_EQ(p->currentWidget()->objectName(), "pagina7");
    EXPECT_FALSE(p->isTabVisible(p->currentIndex()));
    EXPECT_TRUE(f->Grid(QStringLiteral("mem2_6"))->isVisible());
    f->MostrarControlPorNombre(QStringLiteral("aep"));
    // A field on a nested page control needs both levels moved: the outer control to pagina2b and
    // the inner one to AdvTabSheet12. Moving one of them would leave the field out of sight.
    EXPECT_EQ(p->currentWidget()->objectName(), "pagina2b");
    EXPECT_EQ(f->Paginas("AdvPageControl3")->currentWidget()->objectName(), "AdvTabSheet12");
    f->MostrarControlPorNombre(QStringLiteral("solnif"));
    EXPECT_EQ(p->currentWidget()->objectName(), "pagina1");
    EXPECT_TRUE(f->Edit(QStringLiteral("solnif"))->hasFocus());
}

TEST_F(FormularioZEMVO, EveryFieldSitsOnItsScrollBoxWithACaption) {
    TFZEMVO* f = Nueva();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Controles().Marcadores().isEmpty());
    const QList<QWidget*> cajas = CajasDe(f);
    // Counts the fields visited, so that the floor after the loop fails if the component list
    // comes back empty or EsCampo stops recognising the controls. Without it the loop would pass
    // having checked nothing.
    int campos = 0;
    for (QObject* o : f->Componentes().Lista()) {
        if (!EsCampo(o)) continue;
        ++campos;
        auto* c = static_cast<QWidget*>(o);
        EXPECT_TRUE(cajas.contains(c->parentWidget())) << c->objectName().toStdString();
        // A field the user sees has a caption that names it (check boxes carry their own text).
        const TFilaControl* fila = f->Controles().Fila(c);
        ASSERT_TRUE(fila) << c->objectName().toStdString();
        // Fields that need no caption: those whose row is not Visible, those flagged as hidden or
        // without caption, and those flagged bfMismaLinea. Any one of these is enough; what
        // remains must have a caption that is not empty.
        const bool oculto = !fila->Visible || (fila->Banderas & (bfOculto | bfSinCaption)) || (fila->Banderas & bfMismaLinea);
        if (!qobject_cast<QCheckBox*>(c) && !oculto) {
            QLabel* caption = f->Controles().CaptionDe(c);
            ASSERT_TRUE(caption) << c->objectName().toStdString();
            EXPECT_FALSE(caption->text().isEmpty()) << c->objectName().toStdString();
            // The buddy link is what ties a label to its control in Qt, for its mnemonic and for
            // accessibility, so it must point back at this very field.
            EXPECT_EQ(caption->buddy(), c);
        }
    }
    EXPECT_GT(campos, 150);
    // The 24 code labels, one per page that has one, and the barcode hidden above the first.
    for (int i = 1; i <= 24; ++i) {
        // The numbers run from 1 to 24 without a gap; a missing edit ends the test here, before it
        // is dereferenced.
        TPBEditEx* c = f->Edit(QStringLiteral("codTAVEK_S_%1").arg(i));
        ASSERT_TRUE(c) << i;
        EXPECT_FALSE(c->isEnabled());
        EXPECT_TRUE(c->text().isEmpty());
        // isHidden reads the control's own hidden state, so it holds for edits on pages that are
        // not in front. A check of isVisible would prove nothing there, since any control of a
        // page behind is not visible.
        EXPECT_TRUE(c->isHidden()) << i;  // no empty box at the top of the page
    }
    EXPECT_EQ(f->Edit("codTAVEK_S_10")->parentWidget(), f->Caja("sc6"));
    EXPECT_EQ(f->Edit("codTAVEK_S_23")->parentWidget(), f->Caja("ScrollBox17"));
    auto* barras = f->Control<QLabel>(QStringLiteral("IcodTAVEK_S_1"));
    ASSERT_TRUE(barras);
    EXPECT_FALSE(barras->isVisible());
    // The participant count takes three digits ("011" is read back as 11), no more.
    TPBEditEx* nemp = f->Edit(QStringLiteral("dadgnemp"));
    // Brings the field's page to the front first. Of the four keys typed next, the last one,
    // \"2\", finds the field full at \"011\" and is dropped.
    f->MostrarControl(nemp);
    QTest::keyClicks(nemp, "0112");
    EXPECT_EQ(nemp->text(), "011");
}

TEST_F(FormularioZEMVO, SavingAFreshApplicationStoresEveryFieldAndTable) {
    TFZEMVO* f = Nueva();
    ASSERT_TRUE(f);
    f->GuardarSolicitud();
    QDomDocument doc = LeerSolicitud(QStringLiteral("prova"));
    const TXMLDatosType datos = GetSolicitud(doc).Get_Datos();
    // Values by field name, read back from the saved file and not from the form. Were a name
    // stored twice, the later value would replace the earlier one.
    QHash<QString, QString> valores;
    for (const QDomElement& e : datos.Get_Campos().Items())
        valores.insert(TXMLCampoType(e).Get_Nombre(), TXMLCampoType(e).Get_Valor());
    QStringList tablas;
    for (const QDomElement& e : datos.Get_Tablas().Items()) tablas << TXMLTablaType(e).Get_Id();

    // Names of the form's grids in component order, to be compared further down with the tables of
    // the file.
    QStringList grids;
    for (QObject* o : f->Componentes().Lista()) {
        if (auto* g = qobject_cast<TStringAlignGrid*>(o)) {
            grids << g->objectName();
            continue;
        }
        if (!EsCampo(o)) continue;
        const QString n = o->objectName();
        ASSERT_TRUE(valores.contains(n)) << n.toStdString();
        // The value stored for an untouched field depends on its kind: \"N\" for a check box,
        // \"-1\" (Qt's index for no choice) for a combo box, \"0,00\" for a total and empty text
        // for the rest. Totals are known by name: \"Imp2\" and \"mem2_5_11_4\" match the pattern,
        // \"Imp1\" does not, and the names in CamposCategorias are added to it. A new total that
        // starts at \"0,00\" needs a place in one of the two.
        if (qobject_cast<QCheckBox*>(o)) EXPECT_EQ(valores[n], "N") << n.toStdString();
        else if (qobject_cast<QComboBox*>(o)) EXPECT_EQ(valores[n], "-1") << n.toStdString();
        // The totals of the tables start at "0,00".
        else if (static const QRegularExpression total("^(Imp[2-8]|Imp_gesper|edt_totppp_[12]|fin.*total|des20..total|"
                                                       "destotalanys|despesatotalanys|mem2_[56]_11_.)$");
                 total.match(n).hasMatch() || CamposCategorias().contains(n))
            EXPECT_EQ(valores[n], "0,00") << n.toStdString();
        else EXPECT_EQ(valores[n], "") << n.toStdString();
    }
    // empresaspp is a grid of the form that is not stored as a table. It must be there, and is
    // then taken out so that the two lists can be equal.
    EXPECT_TRUE(grids.contains("empresaspp"));
    grids.removeAll("empresaspp");
    // Lists compare element by element, so the tables must be stored in the order of the form's
    // components.
    EXPECT_EQ(tablas, grids);
    const QStringList esperadas = {"GridCapital",
                                   "ppp",
                                   "lliu",
                                   "aep",
                                   "act",
                                   "gridResumActivitats",
                                   "dsp",
                                   "plan",
                                   "gridResActSol",
                                   "per",
                                   "dpc",
                                   "rolActivitat",
                                   "rolActivitatGes",
                                   "dcd2",
                                   "dmi",
                                   "dad",
                                   "das",
                                   "ddg",
                                   "dpcp",
                                   "daud",
                                   "gridImp",
                                   "gridImp2",
                                   "gridImp3",
                                   "mem2_5",
                                   "mem2_6",
                                   "mem2_7"};
    // Compared as sets, because the order was settled just above; this one fixes which tables
    // exist. A grid added to the form has to be added to the list of expected names too.
    EXPECT_EQ(QSet<QString>(tablas.begin(), tablas.end()), QSet<QString>(esperadas.begin(), esperadas.end()));
    // Each stored table holds its columns and the hidden cell.
    for (const QDomElement& e : datos.Get_Tablas().Items()) {
        const TXMLTablaType t(e);
        EXPECT_EQ(t.Get_Filas().Count(), 2) << t.Get_Id().toStdString();  // the empty row and the one past the end
        // One cell more than the grid has columns: mem2_5, with 11 columns, stores 12 cells in a
        // row.
        EXPECT_EQ(t.Get_Filas().Get_Fila(0).Count(), f->Grid(t.Get_Id())->ColCount() + 1) << t.Get_Id().toStdString();
    }
    EXPECT_EQ(f->Grid("mem2_5")->ColCount(), 11);
    // Row 0 of a grid holds the column titles; the data starts at row 1.
    EXPECT_EQ(f->Grid("mem2_5")->Cells(2, 0), "Títol projecte");
    EXPECT_EQ(f->Grid("GridCapital")->Cells(3, 0), "% Participació");
}

TEST_F(FormularioZEMVO, UnchangedReopenClosesSilentlyAnEditAsks) {
    {
        TFZEMVO* f = Nueva();
        ASSERT_TRUE(f);
        f->Edit(QStringLiteral("solemp"))->setText(QStringLiteral("EMPRESA SA"));
        qobject_cast<QCheckBox*>(f->Componente(QStringLiteral("sol2")))->setChecked(true);
        f->Grid(QStringLiteral("act"))->SetCells(1, 1, QStringLiteral("Disseny"));
        // The first form is gone after this, so the one opened next gets its contents from the
        // file alone.
        GuardarYCerrarSinPreguntas(f);
    }
    TFZEMVO* f = Abrir(QStringLiteral("prova"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Edit(QStringLiteral("solemp"))->text(), "EMPRESA SA");
    EXPECT_EQ(f->Grid(QStringLiteral("act"))->Cells(1, 1), "Disseny");
    // Loading must not count as a change: the form just read equals what the file holds, although
    // its fields and tables have been filled in.
    EXPECT_TRUE(f->SolicitudSinCambios());
    f->Edit(QStringLiteral("dadesweb"))->setText(QStringLiteral("www.exemple.cat"));
    EXPECT_FALSE(f->SolicitudSinCambios());
    QPointer<TFZEMVO> viva(f);
    MessageRecorder rec;
    // The answer has to be queued before the close, which asks its question while Cerrar runs.
    // With No the form closes all the same and the edit is dropped.
    rec.answer(plat::MsgResult::No);
    f->Cerrar();
    ASSERT_EQ(rec.texts(), QStringList({"Desitja guardar les dades de prova?"}));
    ZTRY_VERIFY(viva.isNull());
    // Not saved: the file still holds no web address.
    QDomDocument doc = LeerSolicitud(QStringLiteral("prova"));
    for (const QDomElement& e : GetSolicitud(doc).Get_Datos().Get_Campos().Items())
        if (TXMLCampoType(e).Get_Nombre() == "dadesweb") {
            EXPECT_EQ(TXMLCampoType(e).Get_Valor(), "");
        }
}

// After a first save, what is typed, ticked and written into a table reaches the file at the next
// save, and so does what is emptied; after each the form reads as unchanged.
TEST_F(FormularioZEMVO, EditsAfterASaveReachTheFileAtTheNextSave) {
    TFZEMVO* f = Nueva();
    ASSERT_TRUE(f);
    f->GuardarSolicitud();
    // Reads and decrypts the file anew at each call, so the result is a snapshot that must be
    // taken again after every save. The fields go in by name; the first stored row of the table
    // act is added under the key \"act\", its cells joined with bars.
    const auto enFichero = [] {
        QDomDocument doc = LeerSolicitud(QStringLiteral("prova"));
        const TXMLDatosType datos = GetSolicitud(doc).Get_Datos();
        QHash<QString, QString> r;
        for (const QDomElement& e : datos.Get_Campos().Items())
            r.insert(TXMLCampoType(e).Get_Nombre(), TXMLCampoType(e).Get_Valor());
        for (const QDomElement& e : datos.Get_Tablas().Items())
            if (TXMLTablaType(e).Get_Id() == QLatin1String("act"))
                r.insert(QStringLiteral("act"), TXMLTablaType(e).Get_Filas().Get_Fila(0).Columnas().join(QLatin1Char('|')));
        return r;
    };
    TPBEditEx* empresa = f->Edit(QStringLiteral("solemp"));
    // The edit and the check box are driven with real key events, which need the focus, while the
    // table is written through SetCells. Both ways have to be noticed by the next save.
    empresa->setFocus();
    QTest::keyClicks(empresa, QStringLiteral("EMPRESA SA"));
    auto* casilla = qobject_cast<QCheckBox*>(f->Componente(QStringLiteral("sol2")));
    ASSERT_TRUE(casilla);
    casilla->setFocus();
    QTest::keyClick(casilla, Qt::Key_Space);
    f->Grid(QStringLiteral("act"))->SetCells(1, 1, QStringLiteral("Disseny"));
    f->GuardarSolicitud();
    EXPECT_TRUE(f->SolicitudSinCambios());
    QHash<QString, QString> fichero = enFichero();
    EXPECT_EQ(fichero.value(QStringLiteral("solemp")), "EMPRESA SA");
    EXPECT_EQ(fichero.value(QStringLiteral("sol2")), "S");
    // The grid's row 1 is the file's row 0, as the titles are not stored. \"Disseny\" sits in
    // column 1, so it has a neighbour on each side and a bar before and after it; the bars show
    // that the cell holds nothing else.
    EXPECT_TRUE(fichero.value(QStringLiteral("act")).contains(QStringLiteral("|Disseny|")))
        << fichero.value("act").toStdString();

    // Emptying is a change like any other: the old text must leave the file, while sol2, not
    // touched this time, keeps its \"S\".
    empresa->clear();
    f->Grid(QStringLiteral("act"))->SetCells(1, 1, QString());
    f->GuardarSolicitud();
    EXPECT_TRUE(f->SolicitudSinCambios());
    fichero = enFichero();
    EXPECT_EQ(fichero.value(QStringLiteral("solemp")), "");
    EXPECT_EQ(fichero.value(QStringLiteral("sol2")), "S");
    EXPECT_FALSE(fichero.value(QStringLiteral("act")).contains(QStringLiteral("Disseny")));
}

// A file written elsewhere may list its parts in another order: once saved it reads as unchanged.
TEST_F(FormularioZEMVO, AFileWithItsPartsInAnotherOrderIsUnchangedAfterASave) {
    QDomDocument doc = DocumentoVacio();
    const TXMLSolicitudType raiz = GetSolicitud(doc);
    const TXMLDatosType datos = raiz.Get_Datos();
    // The results are dropped: these calls matter for the order in which they put the parts into
    // the document. Attachments come first, then tables, fields and, last of all, the header.
    datos.Get_Anexos();
    datos.Get_Tablas();
    const TXMLCampoType c = datos.Get_Campos().Add();
    c.Set_Nombre(QStringLiteral("solemp"));
    c.Set_Valor(QStringLiteral("EMPRESA SA"));
    const TXMLCabeceraType cab = raiz.Get_Cabecera();  // after the data, its elements reversed
    cab.Set_CodigoTAVEK(QString());
    cab.Set_Estado(QString());
    cab.Set_Hash(QString());
    // Comes after the three setters, which have already fixed the order of the header's elements;
    // called earlier, it would settle that order itself and the file would no longer be out of
    // order.
    EscribirCabeceraNueva(raiz);
    // Computed once all the content is in place and before the file is written, so that the hash
    // stored belongs to what is stored with it.
    CalcularHash(raiz);
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("desordre")));
    ASSERT_TRUE(QDir().mkpath(CarpetaSolicitud(QStringLiteral("desordre"))));

    TFZEMVO* f = Abrir(QStringLiteral("desordre"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Edit(QStringLiteral("solemp"))->text(), "EMPRESA SA");
    GuardarYCerrarSinPreguntas(f);
}

TEST_F(FormularioZEMVO, SaveAndCloseKeepOnlyTheAttachedReport) {
    TFZEMVO* f = Nueva();
    ASSERT_TRUE(f);
    carpeta.write(QStringLiteral("Sol·licituds/prova/memoria.pdf"), "%PDF");
    carpeta.write(QStringLiteral("Sol·licituds/prova/copia.txt"), "x");
    // Lies beside the application's folder, not in it: the clean-up must not reach one level up.
    carpeta.write(QStringLiteral("Sol·licituds/altra.txt"), "fora");
    ASSERT_TRUE(QDir().mkpath(Adjuntos() + "subcarpeta"));
    // The field ruta decides what survives the save. It names memoria.pdf, so copia.txt is the one
    // plain file of the folder left to remove.
    f->Edit(QStringLiteral("ruta"))->setText(QStringLiteral("memoria.pdf"));
    f->GuardarSolicitud();
    EXPECT_TRUE(QFile::exists(Adjuntos() + "memoria.pdf"));
    EXPECT_FALSE(QFile::exists(Adjuntos() + "copia.txt"));
    EXPECT_TRUE(QDir(Adjuntos() + "subcarpeta").exists());  // only plain files go
    EXPECT_TRUE(QFile::exists(carpeta.file("Sol·licituds/altra.txt")));
    // The folder still holds subcarpeta, so the list is one of files and leaves directories out.
    EXPECT_EQ(f->ObtenerFicherosDeDirectorio(), QStringList({"memoria.pdf"}));

    // A file put by hand is removed on closing too; the saved report stays.
    carpeta.write(QStringLiteral("Sol·licituds/prova/nota.txt"), "x");
    // The form has not changed since its save, so nota.txt goes through the close itself and not
    // through another save.
    QPointer<TFZEMVO> viva(f);
    MessageRecorder rec;
    f->Cerrar();
    ZTRY_VERIFY(viva.isNull());
    EXPECT_FALSE(QFile::exists(Adjuntos() + "nota.txt"));
    EXPECT_TRUE(QFile::exists(Adjuntos() + "memoria.pdf"));
}

// Writes an application whose `ruta` field holds the value, as an imported file could.
void CrearConRuta(const QString& nombre, const QString& ruta) {
    // Creates the folder but puts no report in it, so opening the application finds the named file
    // missing unless the test writes it first.
    QDomDocument doc = DocumentoVacio();
    const TXMLSolicitudType raiz = GetSolicitud(doc);
    EscribirCabeceraNueva(raiz);
    const TXMLCampoType c = raiz.Get_Datos().Get_Campos().Add();
    c.Set_Nombre(QStringLiteral("ruta"));
    c.Set_Valor(ruta);
    CalcularHash(raiz);
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
    QDir().mkpath(CarpetaSolicitud(nombre));
}

TEST_F(FormularioZEMVO, AMissingReportIsListedAndRutaNeverLeavesTheFolder) {
    struct Caso {
        const char* ruta;
        const char* fueraExiste;  // a file of that name beside the folder, which must not count
        bool informado;
    };
    // The two relative routes with a bait beside the folder both resolve to it: from
    // Sol·licituds/r2, \"../x\" is Sol·licituds/x, and from r3, \"a/../../b\" is Sol·licituds/b.
    // Code that joined folder and route would find the file and report nothing. \"..\" resolves to
    // the parent folder itself.
    const Caso casos[] = {
        {"memoria.pdf", nullptr, true},
        {"C:\\Documents\\memoria.pdf", nullptr, true},
        {"../x", "x", true},
        {"a/../../b", "b", true},
        {"..", nullptr, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ruta);
        // The distance from the array's start is the case's index, giving r0 to r4, a separate
        // application for each. It needs the loop variable to be a reference into the array; a
        // copy would have an unrelated address.
        const QString nombre = QStringLiteral("r%1").arg(&c - casos);
        CrearConRuta(nombre, QString::fromUtf8(c.ruta));
        if (c.fueraExiste) carpeta.write(QStringLiteral("Sol·licituds/") + c.fueraExiste, "fora");
        carpeta.write(QStringLiteral("Sol·licituds/") + nombre + QStringLiteral("/dins.txt"), "x");
        TFZEMVO* f = Abrir(nombre);
        ASSERT_TRUE(f);
        // Read straight after the open, with no check command given: loading the application is
        // what lists the missing report.
        const QStringList files = FilasErrores();
        if (c.informado) {
            // ASSERT, because files[0] is read next and would be out of range on an empty list.
            ASSERT_EQ(files.size(), 1);
            EXPECT_TRUE(files[0].startsWith(QStringLiteral("[Error] El arxiu ") + QString::fromUtf8(c.ruta) +
                                            QStringLiteral(" no es troba al directori de treball.")))
                << files[0].toStdString();
            EXPECT_TRUE(w->ListaErrores()->GetFormVisible());
        }
        f->GuardarSolicitud();
        // With no valid report to keep, the save removes the folder's files just the same.
        EXPECT_FALSE(QFile::exists(Adjuntos(nombre) + "dins.txt"));
        if (c.fueraExiste) {
            EXPECT_TRUE(QFile::exists(carpeta.file(QStringLiteral("Sol·licituds/") + c.fueraExiste)));
        }
        QPointer<TFZEMVO> viva(f);
        MessageRecorder rec(true);
        f->Cerrar();
        ZTRY_VERIFY(viva.isNull());
        // Looked at again because the close cleans the folder too, as a separate step after the
        // save.
        if (c.fueraExiste) {
            EXPECT_TRUE(QFile::exists(carpeta.file(QStringLiteral("Sol·licituds/") + c.fueraExiste)));
        }
    }
    // Only a bare PDF name names the report: with a folder part it names none, even when a file
    // of its last part is there.
    CrearConRuta(QStringLiteral("bona"), QStringLiteral("memoria.pdf"));
    // Written before the application is opened, since the open is what looks for the report. The
    // list shown for the earlier cases must also be gone by now.
    carpeta.write(QStringLiteral("Sol·licituds/bona/memoria.pdf"), "%PDF");
    TFZEMVO* f = Abrir(QStringLiteral("bona"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(FilasErrores().isEmpty());
    EXPECT_FALSE(w->ListaErrores()->GetFormVisible());
    f->GuardarSolicitud();
    EXPECT_TRUE(QFile::exists(Adjuntos("bona") + "memoria.pdf"));
    // The first two end in the name of a file that is in the folder, so they are refused for their
    // folder part. The other two differ from it in the extension, one of them by nothing but the
    // case of a letter.
    for (const char* ruta : {"C:\\altres\\memoria.pdf", "sub/memoria.pdf", "memoria.txt", "memoria.Pdf"}) {
        SCOPED_TRACE(ruta);
        f->Edit(QStringLiteral("ruta"))->setText(QString::fromUtf8(ruta));
        EXPECT_FALSE(adjuntos::Existe(f->CarpetaAdjuntos(), f->Edit(QStringLiteral("ruta"))->text()));
    }
}

TEST_F(FormularioZEMVO, AnAttachmentFolderThatIsALinkIsNeverEmptied) {
    QTemporaryDir fuera;
    // The file that must survive. It lives in a temporary directory of its own, reached from the
    // application's folder through the link.
    QFile aparte(fuera.filePath(QStringLiteral("valuos.txt")));
    ASSERT_TRUE(aparte.open(QIODevice::WriteOnly));
    aparte.close();
    QDomDocument doc = DocumentoVacio();
    EscribirCabeceraNueva(GetSolicitud(doc));
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("enllac")));
    // The link takes the very path where Crear would make a real folder, which is why the document
    // is written by hand here: QFile::link fails if something with that name exists.
    ASSERT_TRUE(QFile::link(fuera.path(), CarpetaSolicitud(QStringLiteral("enllac"))));
    TFZEMVO* f = Abrir(QStringLiteral("enllac"));
    ASSERT_TRUE(f);
    // The target does hold a file, yet the form lists none: a linked folder is treated as if it
    // had no attachments.
    EXPECT_TRUE(f->ObtenerFicherosDeDirectorio().isEmpty());
    f->GuardarSolicitud();
    QPointer<TFZEMVO> viva(f);
    MessageRecorder rec(true);
    f->Cerrar();
    ZTRY_VERIFY(viva.isNull());
    // Checked after both a save and a close, the two moments at which the attachment folder is
    // cleaned.
    EXPECT_TRUE(QFile::exists(fuera.filePath(QStringLiteral("valuos.txt"))));
}

// The open's steps of later parts, recorded in their order with the loading flag they ran under.
class FormPasos : public TFZEMVO {
public:
    QStringList pasos;
    void Anotar(const char* p) {
        // A step that runs while the loading flag is down gets a suffix, so the comparison with
        // the expected names fails on the wrong moment as well as on the wrong order.
        pasos << QString::fromUtf8(p) + (Reglas().Compartido().Cargando ? "" : " (fuera de la carga)");
    }
    // These overrides record the call and do not pass it to the base class, so the form is neither
    // locked nor recalculated in this test; what is checked is which steps run, and when.
    void BloquearFormulario() override { Anotar("Bloquear"); }
    void DeshabilitarGruposPJ() override { Anotar("DeshabilitarPJ"); }
    void HabilitarGruposPJ() override { Anotar("HabilitarPJ"); }
    void TotalesCategorias() override { Anotar("TotalesCategorias"); }
};

TEST_F(FormularioZEMVO, OpeningAppliesTheStatusOfTheHeader) {
    struct Caso {
        const char* estado;
        bool pj1;
        QStringList pasos;
        bool codigo, barras;
    };
    // Any status locks the form and leaves the PJ groups alone, whatever pj1 says. Without one,
    // the groups are first disabled and then enabled again if pj1 is \"S\". The category totals
    // come last in all four. The code shows with either status, the barcode with Presentada but
    // not with PresentadaM.
    const Caso casos[] = {
        {"Presentada", true, {"Bloquear", "TotalesCategorias"}, true, true},
        {"PresentadaM", false, {"Bloquear", "TotalesCategorias"}, true, false},
        {"", true, {"DeshabilitarPJ", "HabilitarPJ", "TotalesCategorias"}, false, false},
        {"", false, {"DeshabilitarPJ", "TotalesCategorias"}, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.estado) + (c.pj1 ? " pj1" : ""));
        const QString nombre = QStringLiteral("e%1").arg(&c - casos);
        QDomDocument doc = DocumentoVacio();
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        EscribirCabeceraNueva(raiz);
        raiz.Get_Cabecera().Set_Estado(QString::fromUtf8(c.estado));
        // The header carries the code in every case, also in those without a status, where the
        // form must not show it.
        raiz.Get_Cabecera().Set_CodigoTAVEK(QStringLiteral("000123"));
        const TXMLCamposType campos = raiz.Get_Datos().Get_Campos();
        auto campo = [&](const char* n, const char* v) {
            const TXMLCampoType x = campos.Add();
            x.Set_Nombre(QString::fromUtf8(n));
            x.Set_Valor(QString::fromUtf8(v));
        };
        campo("pj1", c.pj1 ? "S" : "N");
        campo("codTAVEK_S_7", "ZERIVA 999");  // a stale code in the fields is cleared without a status
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
        QDir().mkpath(CarpetaSolicitud(nombre));

        // Made by hand, because the main window's own open would not create this subclass. It is
        // loaded first and shown afterwards, so the steps are recorded before the window appears.
        // Closing it destroys it, as the wait at the end of the loop confirms.
        auto* f = new FormPasos;
        f->AbrirSolicitud(nombre);
        w->MostrarSolicitud(f);
        EXPECT_EQ(f->pasos, c.pasos);
        EXPECT_FALSE(f->Reglas().Compartido().Cargando);
        EXPECT_EQ(f->Estado(), QString::fromUtf8(c.estado));
        // All 24 edits get the same text, the header's \"000123\" with \"ZERIVA \" before it.
        // Without a status all are empty, including number 7, which the file had filled.
        for (int i = 1; i <= 24; ++i)
            EXPECT_EQ(f->Edit(QStringLiteral("codTAVEK_S_%1").arg(i))->text(), c.codigo ? "ZERIVA 000123" : "") << i;
        EXPECT_EQ(f->CodigoAgencia(), c.codigo ? "ZERIVA 000123" : "");
        auto* barras = f->Control<QLabel>(QStringLiteral("IcodTAVEK_S_1"));
        EXPECT_EQ(barras->isVisible(), c.barras);
        if (c.barras) {
            EXPECT_FALSE(barras->pixmap().isNull());
        }
        // A presented application whose subsector is empty marks it for the printout.
        EXPECT_EQ(f->Edit(QStringLiteral("projsubsector"))->Tag(), c.codigo ? 5 : 0);
        EXPECT_EQ(w->Accion(QStringLiteral("Editar"))->isEnabled(), c.codigo);
        QPointer<TFZEMVO> viva(f);
        MessageRecorder rec(true);
        f->Cerrar();
        ZTRY_VERIFY(viva.isNull());
    }
}

TEST_F(FormularioZEMVO, ShowPutsEveryPageAndScrollBoxBackAtItsStart) {
    TFZEMVO* f = Nueva();
    ASSERT_TRUE(f);
    // Goes to a field far enough down to scroll its box. The wait makes sure that the bar has left
    // 0; otherwise the final check would hold without any reset.
    f->MostrarControlPorNombre(QStringLiteral("dadesnom_2"));
    QScrollArea* a2 = AreaDeCaja(f->Caja("sc2"));
    ZTRY_VERIFY(a2->verticalScrollBar()->value() > 0);
    f->Paginas("AdvPageControl2")->setCurrentIndex(3);
    // Hiding and showing the sub-window again is what triggers the reset of the outer pages, the
    // inner pages and the scroll position.
    Ventana(f)->hide();
    Ventana(f)->show();
    EXPECT_EQ(f->AdvPageControl1->currentIndex(), 0);
    EXPECT_EQ(f->Paginas("AdvPageControl2")->currentIndex(), 0);
    EXPECT_EQ(a2->verticalScrollBar()->value(), 0);
    // Leaving the field for the page control is allowed while no exit rule keeps the focus.
    f->MostrarControlPorNombre(QStringLiteral("solemp"));
    // More than a question: besides answering true, it moves the focus from the field to the page
    // control, which the next line checks.
    EXPECT_TRUE(f->PuedeDejarCampo());
    EXPECT_TRUE(f->AdvPageControl1->hasFocus());
}

TEST_F(FormularioZEMVO, LimpiarGridEmptiesAndResetsTheDeclarationTotals) {
    TFZEMVO* f = Nueva();
    ASSERT_TRUE(f);
    TStringAlignGrid* g = f->Grid(QStringLiteral("mem2_5"));
    // The title row and two data rows. Clearing brings the count back to 2, the titles and one
    // empty row, not to 1.
    g->SetRowCount(3);
    for (int c = 0; c < 11; ++c) {
        g->SetCells(c, 1, QStringLiteral("1.000,00"));
        g->SetCells(c, 2, QStringLiteral("2,50"));
    }
    // Written by hand as the sum of the two rows, 1.000,00 + 2,50, so that this total has
    // something to lose when the grid is cleared.
    f->Edit(QStringLiteral("mem2_5_11_4"))->setText(QStringLiteral("1.002,50"));
    f->LimpiarGrid(g);
    EXPECT_EQ(g->RowCount(), 2);
    for (int c = 0; c < 11; ++c) EXPECT_EQ(g->Cells(c, 1), "") << c;
    EXPECT_EQ(g->Cells(2, 0), "Títol projecte");  // titles stay
    for (const char* t : {"mem2_5_11_4", "mem2_5_11_6", "mem2_5_11_7", "mem2_5_11_8", "mem2_5_11_9"})
        EXPECT_EQ(f->Edit(QString::fromUtf8(t))->text(), "0,00") << t;
    // mem2_6 has totals of its own, and LimpiarGrid picks those to reset by the grid it is given.
    TStringAlignGrid* m6 = f->Grid(QStringLiteral("mem2_6"));
    m6->SetCells(3, 1, QStringLiteral("5,00"));
    f->Edit(QStringLiteral("mem2_6_11_2"))->setText(QStringLiteral("5,00"));
    f->LimpiarGrid(m6);
    EXPECT_EQ(f->Edit(QStringLiteral("mem2_6_11_2"))->text(), "0,00");
}

TEST_F(FormularioZEMVO, WaitWindowDisablesTheMainWindowUntilItEnds) {
    TFZEMVO* f = Nueva();
    ASSERT_TRUE(f);
    f->IniciarEspera(QStringLiteral("Generant..."));
    EXPECT_FALSE(w->isEnabled());
    ASSERT_TRUE(f->VentanaEspera());
    f->FinalizarEspera();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(f->VentanaEspera());
    // A failing step between the two still gives the main window back.
    EXPECT_THROW(
        {
            TEsperaFormulario espera(*f, QStringLiteral("Enviant..."));
            EXPECT_FALSE(w->isEnabled());
            throw std::runtime_error("falla");
        },
        std::runtime_error);
    // The exception leaves the block without any call to FinalizarEspera, so it is the destructor
    // of TEsperaFormulario, run while the stack unwinds, that closes the wait and enables the
    // window.
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(f->VentanaEspera());
}

// A notch moves a page as far as the desktop's wheel setting says (lines of the scroll area's step);
// a focused choice on the first page keeps both still.
TEST_F(FormularioZEMVO, WheelMovesAPageByTheDesktopsLinesAndSparesAFocusedChoice) {
    TFZEMVO* f = Nueva();
    ASSERT_TRUE(f);
    f->AdvPageControl1->setCurrentIndex(1);
    QScrollArea* area = AreaDeCaja(f->Caja("sc2"));
    // What one notch should move: with 3 lines and a step of 20, 60 pixels. Taken from the running
    // settings, so the test does not depend on the desktop it runs on.
    const int muesca = QApplication::wheelScrollLines() * area->verticalScrollBar()->singleStep();
    ASSERT_GE(muesca, 20);
    // The page must have room for more than the two notches down, or the bar would stop at its
    // maximum and the distances would not add up. The range is polled because it depends on the
    // layout.
    ZTRY_VERIFY(area->verticalScrollBar()->maximum() > 3 * muesca);
    // Sends one wheel event straight to the widget and returns once it is handled. A delta of 120
    // is one notch in Qt; negative values scroll down.
    auto rueda = [](QWidget* destino, int delta) {
        QWheelEvent e(QPointF(5, 5), destino->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(destino, &e);
    };
    rueda(area->viewport(), -120);
    rueda(area->viewport(), -120);
    EXPECT_EQ(area->verticalScrollBar()->value(), 2 * muesca);
    rueda(area->viewport(), 120);
    EXPECT_EQ(area->verticalScrollBar()->value(), muesca);

    f->AdvPageControl1->setCurrentIndex(0);
    auto* mida = f->Control<TComboBoxExt>(QStringLiteral("dadesmida"));
    mida->setFocus();
    QApplication::processEvents();
    mida->setCurrentIndex(1);
    QScrollArea* a1 = AreaDeCaja(f->Caja("sc1"));
    const int antes = a1->verticalScrollBar()->value();
    // First over the choice itself, then over the page around it while the choice keeps the focus:
    // neither its index nor the scroll bar may move.
    rueda(mida, -120);
    rueda(a1->viewport(), -120);
    EXPECT_EQ(mida->currentIndex(), 1);
    EXPECT_EQ(a1->verticalScrollBar()->value(), antes);
}

}  // namespace

// The main window reads the code through the form: the application form keeps it in edits, not labels.
TEST_F(FormularioZEMVO, PrintSeesTheCodeTheFormShows) {
    TFZEMVO* f = Nueva();
    ASSERT_TRUE(f);
    {
        // Each print has a recorder in its own block, so the messages of one attempt are not mixed
        // with those of the next.
        MessageRecorder rec(true);
        w->ImprimirExecute();
        EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(
                                   "Abans d'imprimir la sol·licitud ha d'obtenir el codi OXALU, premi Obtenir codi OXALU")});
    }
    f->Edit(QStringLiteral("codTAVEK_S_1"))->setText(QStringLiteral("ZERIVA 000123"));
    {
        MessageRecorder rec(true);
        w->ImprimirExecute();
        // Just the missing-code message is ruled out: with the code in place the print may still
        // stop for another reason, which is not the matter of this test.
        EXPECT_FALSE(rec.texts().contains(
            QString::fromUtf8("Abans d'imprimir la sol·licitud ha d'obtenir el codi OXALU, premi Obtenir codi OXALU")));
    }
    MessageRecorder rec(true);
    f->Cerrar();
}

// With the error list docked below the form, the participant list still shows its commands and rows.
TEST_F(FormularioZEMVO, ParticipantListKeepsItsRoomUnderADockedErrorList) {
    // The report named is not in the folder, so opening the application brings up the error list,
    // which takes its room from the form.
    CrearConRuta(QStringLiteral("prova"), QStringLiteral("memoria.pdf"));
    TFZEMVO* f = Abrir(QStringLiteral("prova"));
    ASSERT_TRUE(f);
    ASSERT_TRUE(w->ListaErrores()->GetFormVisible());
    f->AdvPageControl1->setCurrentWidget(f->AdvPageControl1->Pagina("pagina5"));
    auto* arriba = f->findChild<QWidget*>(QStringLiteral("panelarriba"));
    ASSERT_TRUE(arriba);
    ZTRY_VERIFY(arriba->isVisible());
    // A floor in pixels for the upper panel of the participants page while the list is docked. The
    // wait before it matters, since the height means little until the page is shown.
    EXPECT_GE(arriba->height(), 190);
    MessageRecorder rec(true);
    f->Cerrar();
}
