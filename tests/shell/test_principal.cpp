/*
 * Builds the real main window inside Google Test cases and compares its captions, tool bars, child
 * windows, dialogs and prompts with expected values spelled out here. The fixture supplies a
 * temporary program folder and swaps the window's static table of targets, so that a test can
 * count or redirect what the window would call. Changes to the Java look-up must come before
 * Crear, because the constructor already runs it. Answers to message boxes and callbacks for modal
 * dialogs are queued before the action that opens them, since that action returns only once the
 * box or dialog has closed.
 */
#include "DoblesServicios.h"
#include "TestSupport.h"
#include "shell/Arranque.h"
#include "shell/UFprincipal.h"
#include "shell/UQuant.h"
#include "framework/UInfoErrores2.h"
#include "framework/AceptStatusBar.h"
#include "framework/UAjudaWeb.h"
#include "common/UTCrypto.h"
#include "common/Uxmlini.h"
#include "common/UutilsRegistre.h"
#include "printout/UAcrobat.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QCloseEvent>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

// Compared whole by two tests, so a change of wording in the program has to be repeated here. The
// pieces join without a separator: the space after "aquest producte" belongs to the expected text.
const QString kJava = QStringLiteral(
    "No disposa de l'aplicació Java, que és necessari per a poder visualitzar aquests formularis;sense aquest producte "
    "l'aplicació no pot generar els formularis. Vostè ha d'anar en Configuració y polsar en Instal·lar Java.");

// Sets the main window's targets for one test and puts the defaults back afterwards.
class Destinos {
public:
    // The copy is taken in the initialiser list, before the body overwrites the same static object
    // through d. Taking it later would save the test's values as the ones to restore.
    Destinos() : guardado_(TFPrincipal::Destinos()) {
        TDestinosPrincipal& d = TFPrincipal::Destinos();
        // Starting from a default table keeps targets set elsewhere from reaching this test.
        d = TDestinosPrincipal{};
        // A fixed answer makes the look-up succeed on any machine, so construction shows no Java
        // box unless a test replaces this function.
        d.buscarJava = [] { return QStringLiteral("/usr/lib/jvm/default/bin/java"); };
        // This lambda and the next capture this, so the object must stay where it is while they
        // are in the table; the destructor takes them out again.
        d.guardarJava = [this](const QString& r) { javaGuardado = r; };
        d.panel = [this] { ++paneles; };
    }
    ~Destinos() { TFPrincipal::Destinos() = guardado_; }
    // Both operators give access to the live static table, not to the saved copy. An assignment
    // through destinos therefore counts from the next time the window reads that target, even
    // after Crear.
    TDestinosPrincipal& operator*() { return TFPrincipal::Destinos(); }
    TDestinosPrincipal* operator->() { return &TFPrincipal::Destinos(); }
    int paneles = 0;
    QString javaGuardado;

private:
    TDestinosPrincipal guardado_;
};

// Separators become "-", so comparing the list also checks where they stand. Hidden actions are
// listed like visible ones; visibility needs its own check.
QStringList Textos(const QList<QAction*>& acciones) {
    QStringList r;
    for (QAction* a : acciones) r << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return r;
}

// An MDI child whose close handler decides like an application form's.
class FormPrueba : public QWidget {
public:
    // With rehusa true the form refuses every close request; with false it accepts.
    explicit FormPrueba(bool rehusa) : rehusa_(rehusa) {}
    // Counts close requests, refused ones included, which lets a test prove that a form was never
    // asked.
    int cierres = 0;

protected:
    // The answer goes out twice: as the event's accepted state, which Qt reads, and as the main
    // window's cancel flag. The flag is written in both cases, so an agreeing form sets it to
    // false. FPrincipal() must point to a living window here.
    void closeEvent(QCloseEvent* e) override {
        ++cierres;
        FPrincipal()->SetCierreCancelado(rehusa_);
        if (rehusa_) e->ignore();
        else e->accept();
    }

private:
    bool rehusa_;
};

// Members are destroyed in reverse order: first the window, then the targets, then the folder. The
// window thus never outlives the lambdas in the table or the files it works with.
struct Principal : ::testing::Test {
    TempProgramFolder carpeta;
    Destinos destinos;
    std::unique_ptr<TFPrincipal> w;
    // Construction is left to the test so that it can adjust targets and files first. A second
    // call would build the new window before the old one is destroyed; reset w beforehand to avoid
    // two at once.
    void Crear() { w = std::make_unique<TFPrincipal>(); }
};

}  // namespace

TEST_F(Principal, TitleConstantsAndStatusPanels) {
    Crear();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sol·licitud al programa d'ajuts ZERIVA 2018"));
    EXPECT_EQ(FPrincipal(), w.get());
    EXPECT_TRUE(w->FIdiomaCatalan());
    EXPECT_TRUE(w->FPrimeraActivacion());
    // Nothing but the constructor has run yet, so this shows that the path found by the look-up is
    // handed to guardarJava during construction.
    EXPECT_EQ(destinos.javaGuardado, QStringLiteral("/usr/lib/jvm/default/bin/java"));

    EXPECT_EQ(TFPrincipal::Proyecto(), QStringLiteral("TAVEK_2010"));
    EXPECT_EQ(TFPrincipal::CodigoAplicacion(), QStringLiteral("ZVK18"));
    EXPECT_EQ(TFPrincipal::FechaVersion(), QStringLiteral("05/06/2018"));
    EXPECT_EQ(TFPrincipal::Version(), QStringLiteral("1.0"));
    EXPECT_EQ(TFPrincipal::ExtensionFichero(), QStringLiteral(".tvk"));
    EXPECT_TRUE(TFPrincipal::Encriptado());
    // The expected folder keeps its trailing slash, so file names can be appended directly.
    EXPECT_EQ(TFPrincipal::RutaSolicitudes(), carpeta.file(QStringLiteral("Sol·licituds/")));

    TAceptStatusBar* sb = w->barra();
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_TRUE(sb);
    EXPECT_EQ(sb->objectName(), QStringLiteral("barra"));
    ASSERT_EQ(sb->PanelCount(), 3);
    const QStringList textos = {QStringLiteral("ZERIVA 2018"), QStringLiteral("Versió: 1.0"), QString()};
    // Widths in pixels, matched by index with the texts above: panel 2 is empty and 50 wide.
    const int anchos[] = {100, 100, 50};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sb->PanelText(i), textos[i]) << i;
        EXPECT_EQ(sb->Panel(i)->width(), anchos[i]) << i;
    }
}

TEST_F(Principal, MenusInOrderWithCaptionsAndShortcuts) {
    Crear();
    QStringList menus;
    for (QAction* a : w->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("&Fitxer"), QStringLiteral("&Modificació"), QStringLiteral("&Sol·licitud"),
                                  QStringLiteral("&Ajuda"), QStringLiteral("F&inestra")}));
    // The indexes used below follow the menu order just checked: 0 is Fitxer and 4 is Finestra.
    const QList<QAction*> m = w->menuBar()->actions();
    EXPECT_EQ(Textos(m[0]->menu()->actions()), (QStringList{"&Nova", "&Panell de control", "&Desa", "&Surt"}));
    EXPECT_EQ(Textos(m[1]->menu()->actions()), (QStringList{"&Retallar", "C&opiar", "&Enganxar"}));
    EXPECT_EQ(Textos(m[2]->menu()->actions()), (QStringList{"&Generar esborrany", "&Validar document", "&Obtenir Codi OXALU",
                                                            "&Editar", "-", "&Imprimir Sol·licitud", "I&mprimir Errors"}));
    EXPECT_EQ(Textos(m[3]->menu()->actions()),
              (QStringList{"Ajuda per complimentar la sol·licitud", "&Funcionamet de l'aplicació", "&Web de OXALU",
                           "Configuració", "-", "&Quant a l'aplicació ..."}));
    // Textos has just listed this entry as the first of the Ajuda menu, so it must exist there and
    // yet stay invisible.
    EXPECT_FALSE(m[3]->menu()->actions()[0]->isVisible());  // the hidden help
    EXPECT_EQ(Textos(m[4]->menu()->actions()), (QStringList{"&Trencada", "&Mosaic horitzontal", "M&osaic vertical"}));

    EXPECT_EQ(w->Accion("EditCut1")->shortcut(), QKeySequence("Ctrl+X"));
    EXPECT_EQ(w->Accion("EditCopy1")->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_EQ(w->Accion("EditPaste1")->shortcut(), QKeySequence("Ctrl+V"));
    EXPECT_EQ(w->Accion("ConfigCentral")->shortcut(), QKeySequence("Ctrl+G"));
    // These three can be reached by name but belong to no menu. The inner loop looks through the
    // direct entries of each top-level menu.
    for (const char* n : {"Enviar", "ConfInt", "Action3"}) {
        QAction* a = w->Accion(n);
        ASSERT_TRUE(a) << n;
        for (QAction* menu : m) EXPECT_FALSE(menu->menu()->actions().contains(a)) << n;
    }
    EXPECT_EQ(w->Accion("Enviar")->text(), QStringLiteral("Envío de datos"));
    EXPECT_EQ(w->Accion("ConfInt")->text(), QStringLiteral("Conf. Internet"));
    EXPECT_EQ(w->Accion("Action3")->text(), QStringLiteral("Configurar &Impressió"));
    // Window commands start disabled and follow the MDI children; Editar waits for a coded form.
    EXPECT_FALSE(w->Accion("WindowCascade1")->isEnabled());
    EXPECT_FALSE(w->Accion("Editar")->isEnabled());
    // One child is enough to enable the window commands, which were disabled while the area was
    // empty.
    w->AnyadirHijo(new QWidget);
    EXPECT_TRUE(w->Accion("WindowTileVertical1")->isEnabled());
}

TEST_F(Principal, SevenToolBarsLeftToRightWithTheirButtons) {
    Crear();
    // Positions and visibility mean something only after the window is shown and its layout has
    // run.
    w->show();
    QList<QToolBar*> barras;
    // Only direct children count, so a tool bar nested inside another widget would not upset the
    // total.
    for (QToolBar* tb : w->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) barras << tb;
    // findChildren follows the object tree, not the screen. Sorting by x gives the left-to-right
    // order that the expected list uses.
    std::sort(barras.begin(), barras.end(), [](QToolBar* a, QToolBar* b) { return a->x() < b->x(); });
    struct Esperada {
        QString nombre;
        QStringList pistas;
        // Decides two checks: the button style expected, and whether the captions in textos are
        // compared at all. Icon-only bars leave textos empty.
        bool conTexto;
        QStringList textos;
    };
    const QList<Esperada> esperadas = {
        {"MArchivo", {"Surt", "Nova", "Panell de control", "Desa"}, false, {}},
        {"ActionToolBar1", {"Enganxar", "Copiar", "Retallar"}, false, {}},
        {"MValidar", {"Validar document", "Generar esborrany"}, false, {}},
        {"MImprimir",
         {"Obtenir Codi OXALU", "Imprimir Sol·licitud", "Imprimir Errors", "Editar"},
         true,
         {"Obtenir Codi OXALU", "Imprimir Sol·licitud", "Imprimir Errors", "Editar"}},
        {"Merrores", {"Configuració"}, true, {"&Configuració"}},
        {"MVentana", {"Mosaic vertical", "Mosaic horitzontal", "Trencada"}, false, {}},
    };
    QList<QToolBar*> visibles;
    for (QToolBar* tb : barras)
        if (tb->isVisible()) visibles << tb;
    // Seven bars exist and six are visible; the hidden one is MAyuda. These checks are fatal
    // because the loop below indexes visibles by position.
    ASSERT_EQ(barras.size(), 7);
    ASSERT_EQ(visibles.size(), 6);
    EXPECT_FALSE(w->BarraHerramientas("MAyuda")->isVisible());
    for (int i = 0; i < esperadas.size(); ++i) {
        const Esperada& e = esperadas[i];
        QToolBar* tb = visibles[i];
        EXPECT_EQ(tb->objectName(), e.nombre);
        EXPECT_EQ(w->toolBarArea(tb), Qt::TopToolBarArea);
        QStringList pistas, textos;
        for (QAction* a : tb->actions()) {
            // Hints and captions are collected separately since they can differ: in Merrores the
            // hint is "Configuració" while the button text keeps its mnemonic, "&Configuració".
            pistas << a->toolTip();
            auto* b = qobject_cast<QToolButton*>(tb->widgetForAction(a));
            ASSERT_TRUE(b);
            EXPECT_FALSE(b->icon().isNull()) << a->objectName().toStdString();
            EXPECT_EQ(b->toolButtonStyle(), e.conTexto ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
            textos << b->text();
        }
        EXPECT_EQ(pistas, e.pistas) << e.nombre.toStdString();
        if (e.conTexto) {
            EXPECT_EQ(textos, e.textos) << e.nombre.toStdString();
        }
    }
}

TEST_F(Principal, JavaMessageWhenTheLookUpFindsNothing) {
    // Has to be replaced before Crear, as the constructor calls it. An empty string means that no
    // Java was found.
    destinos->buscarJava = [] { return QString(); };
    MessageRecorder rec;
    // Queued in advance because the box appears while the window is still being constructed.
    rec.answer(plat::MsgResult::Ok);
    Crear();
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, kJava);
    EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Information);
    EXPECT_EQ(rec.shown()[0].buttons, plat::MsgButtons::Ok);
    // A failed look-up must not store anything, not even an empty path through guardarJava.
    EXPECT_TRUE(destinos.javaGuardado.isEmpty());
}

// A real start, without injected look-up: the Java runtime the registry names is stored in conf.bd
// by the Java settings' own search and accept; without one the message is shown and nothing stored.
TEST_F(Principal, RealStartStoresTheFoundJavaOrShowsTheMessage) {
    // Null functions make the window fall back on its own search and storage, the path this test
    // is about.
    destinos->buscarJava = nullptr;
    destinos->guardarJava = nullptr;
    QTemporaryDir sinJava;  // a PATH on which no java is found
    // The process environment is shared with later tests, so the old value is kept and put back at
    // the end.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", sinJava.path().toLocal8Bit());
    const QString home = carpeta.file(QStringLiteral("jvm/17"));
    // The order matters: the java file written in the first pass is still on disk in the second,
    // where the registry is empty. A file that no registry entry names must therefore not be
    // found.
    for (const bool hayJava : {true, false}) {
        // A new registry for each pass, so the key from the first does not survive into the
        // second.
        auto registro = std::make_shared<TRegistroMemoria>();
        if (hayJava) {
            carpeta.write(QStringLiteral("jvm/17/bin/java"), "#!/bin/sh\n");
            registro->PonerValor(TRaizRegistro::HKEY_LOCAL_MACHINE,
                                 QStringLiteral("\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\17"),
                                 QStringLiteral("JavaHome"), home);
        }
        EstablecerRegistro(registro);
        // Rewritten in each pass with an old path. The stored value then tells the outcomes apart:
        // a successful search replaces "/antic/java", a failed one leaves it.
        carpeta.write(QStringLiteral("conf.bd"),
                      TCrypto().EncriptarStream("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ini><proxy><activo>no"
                                                "</activo></proxy><java><valor>/antic/java</valor></java></ini>"));
        MessageRecorder rec;  // with Java no box at all
        if (!hayJava) rec.answer(plat::MsgResult::Ok);
        Crear();
        // The window is gone before the file is read and before the next pass constructs another.
        w.reset();
        QDomDocument conf = CargarDocumentoIni(TCrypto().DesencriptarStream(carpeta.read(QStringLiteral("conf.bd"))));
        // With Java the expected value is the registry's home plus "/bin/java", so ending in
        // "jvm/17/bin/java"; without it the earlier value remains.
        EXPECT_EQ(GetIni(conf).Get_Java().Get_Valor(),
                  hayJava ? home + QStringLiteral("/bin/java") : QStringLiteral("/antic/java"));
        EXPECT_EQ(rec.texts(), hayJava ? QStringList() : QStringList{kJava});
    }
    // The in-memory registry is withdrawn so that later tests do not use it.
    EstablecerRegistro(nullptr);
    qputenv("PATH", path);
}

// Under a window manager every window shown at start is drawn on the desktop: nothing but the main
// window may come on screen while the program starts, and the error list still docks afterwards.
TEST_F(Principal, OnlyTheMainWindowComesOnScreenAtStart) {
    // Installed on the application object, this filter sees the events of all objects in the main
    // thread. Counting only QWindow objects leaves out the Show events of ordinary child widgets.
    // Returning false lets each event go on to its receiver.
    struct Mostradas : QObject {
        QStringList titulos;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show)
                if (auto* v = qobject_cast<QWindow*>(o)) titulos << v->title();
            return false;
        }
    } mostradas;
    // Installed before Crear, so that a window flashing up during construction is recorded too.
    qApp->installEventFilter(&mostradas);
    Crear();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    qApp->removeEventFilter(&mostradas);
    // The whole list is compared: a second window, or a second showing of the main one, would add
    // an entry and fail.
    EXPECT_EQ(mostradas.titulos, QStringList{QStringLiteral("Sol·licitud al programa d'ajuts ZERIVA 2018")});

    TFErrores* errores = w->ListaErrores();
    ASSERT_TRUE(errores);
    EXPECT_FALSE(errores->isVisible());
    // If this attribute were still set, the list would stay off the screen when shown later.
    EXPECT_FALSE(errores->testAttribute(Qt::WA_DontShowOnScreen));
}

TEST_F(Principal, AStartWhoseListCannotBeReadShowsTheFileErrorAndNoWindow) {
    // The program folder has no classification lists: the first one read is missing.
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    // Starts through the program's own entry function instead of Crear; a null result tells the
    // caller that there is no window to run.
    EXPECT_EQ(IniciarPrograma(), nullptr);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Error);
    EXPECT_EQ(rec.shown()[0].text, QStringLiteral("No es pot obrir el fitxer \"%1\".").arg(carpeta.file("Llistats/IAE98.bd")));
    // A null result alone would not rule out a window left showing, so every top-level widget is
    // examined.
    for (QWidget* v : QApplication::topLevelWidgets()) EXPECT_FALSE(v->isVisible()) << v->objectName().toStdString();
}

TEST_F(Principal, FirstActivationOpensThePanelOnce) {
    Crear();
    w->show();
    w->activateWindow();
    // The activation event arrives through the event loop, so the panel count can be read only
    // after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(destinos.paneles, 1);
    EXPECT_FALSE(w->FPrimeraActivacion());
    // Calling the handler again stands for a later activation: the flag is already false, so the
    // count stays at 1.
    w->FormActivate();
    EXPECT_EQ(destinos.paneles, 1);
    // The menu command does not depend on the first-activation flag and opens the panel each time,
    // giving 2.
    w->Accion("Panel")->trigger();
    EXPECT_EQ(destinos.paneles, 2);
}

TEST_F(Principal, CloseQueryAsksAndTheFirstFormThatStaysKeepsTheProgram) {
    Crear();
    w->show();
    MessageRecorder rec;
    // Answering No ends the attempt at the question, before any child could be asked.
    rec.answer(plat::MsgResult::No);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(rec.texts(), QStringList{QStringLiteral("Desitja sortir?")});
    EXPECT_EQ(rec.shown()[0].buttons, plat::MsgButtons::YesNo);

    // The last form closed refuses: the window stays, and the flag is reset.
    auto* a = new FormPrueba(false);
    auto* b = new FormPrueba(true);
    w->AnyadirHijo(a);
    w->AnyadirHijo(b);
    rec.answer(plat::MsgResult::Yes);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    // The refusing form had set the flag to true; it must be false again or the refusal would
    // carry over into the next attempt.
    EXPECT_FALSE(w->CierreCancelado());
    EXPECT_EQ(b->cierres, 1);
    // The agreeing form was closed in this round and only the refusing one is left.
    EXPECT_EQ(w->AreaMDI()->subWindowList().size(), 1);

    // A refusing form before an agreeing one: the refusal stops the round, the later form is not
    // asked and the program stays, with the refusing form and its data.
    auto* c = new FormPrueba(false);
    // Added after the refusing form, so it comes later in the closing order.
    w->AnyadirHijo(c);
    rec.answer(plat::MsgResult::Yes);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->CierreCancelado());
    // The second request raises the count from 1 to 2, while c stays at 0 because the round stops
    // at the first refusal.
    EXPECT_EQ(b->cierres, 2);
    EXPECT_EQ(c->cierres, 0);
    EXPECT_EQ(w->AreaMDI()->subWindowList().size(), 2);
}

TEST_F(Principal, AboutBoxShowsItsParagraph) {
    Crear();
    ModalDriver modal;
    // The dialog is inspected inside the callback and the results are copied out, since it is
    // closed by the time they are compared. The initial values fail the checks if the callback
    // never runs.
    QString titulo, texto;
    bool negrita = false, aLaIzquierda = false;
    QSize tam;
    modal.then([&](QDialog* d) {
        auto* q = qobject_cast<TFQuant*>(d);
        ASSERT_TRUE(q);
        titulo = q->windowTitle();
        tam = q->size();
        texto = q->Memo()->toPlainText();
        QTextCursor c(q->Memo()->document());
        // charFormat describes the character before the cursor, so the cursor first steps past the
        // first letter.
        c.movePosition(QTextCursor::NextCharacter);
        negrita = c.charFormat().fontWeight() == QFont::Bold;
        aLaIzquierda = c.blockFormat().alignment() == Qt::AlignLeft;
        EXPECT_EQ(q->Memo()->size(), QSize(321, 135));
        // Enter in the text closes the box.
        QTest::keyClick(q->Memo(), Qt::Key_Return);
    });
    // Blocks until the callback has closed the box.
    w->Accion("Acercade")->trigger();
    EXPECT_EQ(modal.count(), 1);
    EXPECT_EQ(titulo, QStringLiteral("Quant a l'aplicació..."));
    EXPECT_EQ(tam, QSize(389, 340));
    EXPECT_EQ(texto,
              QStringLiteral("Aplicació per complimentar l'imprès de sol·licitud d'ajuts a projectes col·laboratius de "
                             "recerca, desenvolupament experimental i innovació i projectes col·laboratius d'innovació en "
                             "matèria de processos i organització emmarcats en la VESKORA"));
    EXPECT_TRUE(negrita);
    EXPECT_TRUE(aLaIzquierda);
}

TEST_F(Principal, EditCommandsWorkOnTheFocusedEdit) {
    Crear();
    w->show();
    auto* hijo = new QWidget;
    auto* edit = new QLineEdit(hijo);
    w->AnyadirHijo(hijo);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    edit->setText(QStringLiteral("Barcelona"));
    edit->setFocus();
    QApplication::setActiveWindow(w.get());
    // Focus changes arrive asynchronously, and the edit commands act on whichever field has the
    // focus, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    // Selects "Barce", the first five letters of "Barcelona"; cutting leaves "lona", and pasting
    // at position 4 gives "lonaBarce".
    edit->setSelection(0, 5);
    w->Accion("EditCut1")->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("lona"));
    edit->setCursorPosition(4);
    w->Accion("EditPaste1")->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("lonaBarce"));
    edit->selectAll();
    w->Accion("EditCopy1")->trigger();
    // Moving the cursor also drops the selection. Otherwise the paste would replace the text
    // instead of putting a second "lonaBarce" in front of it.
    edit->setCursorPosition(0);
    w->Accion("EditPaste1")->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("lonaBarcelonaBarce"));

    // A memo field (a plain-text edit) takes the same commands.
    auto* memo = new QPlainTextEdit(hijo);
    memo->setPlainText(QStringLiteral("Memòria"));
    // A widget added to a parent that is already visible stays hidden until shown, and a hidden
    // one cannot take the focus.
    memo->show();
    memo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return memo->hasFocus(); }));
    memo->selectAll();
    w->Accion("EditCut1")->trigger();
    EXPECT_EQ(memo->toPlainText(), QString());
    // Pasting twice shows that the clipboard keeps its text after the first paste.
    w->Accion("EditPaste1")->trigger();
    w->Accion("EditPaste1")->trigger();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("MemòriaMemòria"));
}

TEST_F(Principal, TilersLayChildrenInBands) {
    Crear();
    w->resize(900, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QMdiSubWindow* a = w->AnyadirHijo(new QWidget);
    QMdiSubWindow* b = w->AnyadirHijo(new QWidget);
    // The viewport is the space the children can really occupy, so sizes are measured against it
    // and not against the main window.
    const QRect area = w->AreaMDI()->viewport()->rect();
    w->Accion("WindowTileHorizontal1")->trigger();
    EXPECT_EQ(a->width(), area.width());
    EXPECT_EQ(b->width(), area.width());
    // The heights must add up exactly, so a pixel left over by the division has to go to one of
    // the bands.
    EXPECT_EQ(a->height() + b->height(), area.height());
    EXPECT_NE(a->y(), b->y());
    w->Accion("WindowTileVertical1")->trigger();
    EXPECT_EQ(a->height(), area.height());
    EXPECT_EQ(a->width() + b->width(), area.width());
    EXPECT_NE(a->x(), b->x());
    w->Accion("WindowCascade1")->trigger();
    EXPECT_NE(a->pos(), b->pos());
}

// A child opens at the size it was given, or maximised when it asked to be; cascade and both tilers
// leave every window big enough to use, inside the area, none hiding another's title bar.
TEST_F(Principal, ChildrenOpenAtTheirSizeAndArrangingKeepsThemUsable) {
    Crear();
    w->resize(1000, 760);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto* dado = new QWidget;
    // An explicit resize before adding the child is what counts as the size it was given.
    dado->resize(640, 450);
    QMdiSubWindow* a = w->AnyadirHijo(dado);
    EXPECT_EQ(dado->size(), QSize(640, 450));
    EXPECT_FALSE(a->isMaximized());
    QMdiSubWindow* sinTam = w->AnyadirHijo(new QWidget);  // neither a size nor a layout
    // A widget without size or layout would otherwise open too small to use; 150 is the least
    // height accepted.
    EXPECT_GE(sinTam->widget()->height(), 150);
    // Where the second one would stand out of the area, it is moved in.
    for (QMdiSubWindow* h : {a, sinTam}) EXPECT_TRUE(w->AreaMDI()->viewport()->rect().contains(h->geometry()));
    auto* grande = new QWidget;
    grande->setWindowState(Qt::WindowMaximized);
    QMdiSubWindow* max = w->AnyadirHijo(grande);
    EXPECT_TRUE(max->isMaximized());
    EXPECT_EQ(max->geometry(), w->AreaMDI()->viewport()->rect());
    // A child that maximises its sub-window as it is shown stays maximised.
    struct SeMaximiza : QWidget {
        bool hecho = false;
        void showEvent(QShowEvent*) override {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !hecho) {
                hecho = true;
                sub->showMaximized();
            }
        }
    };
    QMdiSubWindow* max2 = w->AnyadirHijo(new SeMaximiza);
    EXPECT_TRUE(max2->isMaximized());
    EXPECT_EQ(max2->geometry(), w->AreaMDI()->viewport()->rect());

    const QRect area = w->AreaMDI()->viewport()->rect();
    // Checks the state after one arrangement: no window still maximised, each inside the area and
    // at least 250 by 150 within its frame, and no two at the same position. The trace adds the
    // command's name to a failure.
    auto usables = [&](const char* orden) {
        SCOPED_TRACE(orden);
        const QList<QMdiSubWindow*> hijos = w->AreaMDI()->subWindowList();
        for (QMdiSubWindow* h : hijos) {
            EXPECT_FALSE(h->isMaximized());
            EXPECT_TRUE(area.contains(h->geometry())) << h->geometry().x() << "," << h->geometry().y();
            EXPECT_GE(h->widget()->height(), 150);
            EXPECT_GE(h->widget()->width(), 250);
        }
        for (QMdiSubWindow* h : hijos)
            for (QMdiSubWindow* g : hijos) {
                if (h != g) {
                    EXPECT_NE(h->pos(), g->pos());
                }
            }
    };
    w->Accion("WindowCascade1")->trigger();
    usables("cascade");
    // Six windows: too many for six bands in this area; no two tiles overlap.
    for (int i = 0; i < 3; ++i) w->AnyadirHijo(new QWidget);
    for (const char* accion : {"WindowTileHorizontal1", "WindowTileVertical1", "WindowCascade1"}) {
        w->Accion(accion)->trigger();
        usables(accion);
        // Cascaded windows overlap by design, so the covering check applies to the two tilers
        // only.
        if (QString::fromLatin1(accion).startsWith(QLatin1String("WindowTile"))) {  // tiles cover the area
            const QList<QMdiSubWindow*> hijos = w->AreaMDI()->subWindowList();
            // Tiles that lie inside the area, do not overlap and have surfaces adding up to the
            // area's own must cover it without gaps.
            int suma = 0;
            for (QMdiSubWindow* h : hijos) {
                suma += h->width() * h->height();
                for (QMdiSubWindow* g : hijos) {
                    if (h != g) {
                        EXPECT_FALSE(h->geometry().intersects(g->geometry())) << accion;
                    }
                }
            }
            EXPECT_EQ(suma, area.width() * area.height()) << accion;
        }
    }
}

namespace {
// setUrlHandler finds its receiver's method by name at run time, so abrir must remain a slot that
// takes one QUrl. Q_OBJECT in a source file also needs the moc include at the end.
class Url : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abiertas;
public slots:
    void abrir(const QUrl& u) { abiertas << u; }
};
}  // namespace

TEST_F(Principal, WebAndHiddenHelpGoThroughTheDesktop) {
    Crear();
    Url url;
    // From here on, addresses with these two schemes reach the local object instead of a browser
    // or the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &url, "abrir");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &url, "abrir");
    w->Accion("Web")->trigger();
    w->Accion("Contenidos")->trigger();  // no help file: nothing
    carpeta.write(QStringLiteral("Ajut-ulmo2018.hlp"), "ajuda");
    w->Accion("Contenidos")->trigger();
    // Removed before the fatal check below, which could leave the test early while the handlers
    // still point to the local object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Three commands but two addresses: the help command run before its file existed opened
    // nothing.
    ASSERT_EQ(url.abiertas.size(), 2);
    EXPECT_EQ(url.abiertas[0], QUrl(TFPrincipal::WebAgencia()));
    EXPECT_EQ(url.abiertas[1], QUrl::fromLocalFile(carpeta.file(QStringLiteral("Ajut-ulmo2018.hlp"))));
}

TEST_F(Principal, CommandsWithoutTargetsShowNothing) {
    Crear();
    MessageRecorder rec;  // any box fails the test
    ModalDriver modal;    // and so does any dialog
    // The default table gives this command no target, so it must end silently.
    w->Accion("Nueva")->trigger();
    int java = 0;
    // Set after the window was built, which works because the target is looked up when the command
    // runs.
    destinos->configJava = [&] { ++java; };
    w->Accion("Action3")->trigger();
    EXPECT_EQ(java, 1);
    // Reaches the same target as the Action3 command, so the shared counter goes from 1 to 2.
    ConfigurarImpresion();  // what the printout's PDF-reader notice runs
    EXPECT_EQ(java, 2);
}

TEST_F(Principal, SettingsDialogsOpenModally) {
    Crear();
    ModalDriver modal;
    QStringList vistos;
    // Queues one callback for each of the three dialogs opened below. They record in order of
    // opening, so vistos[0] belongs to Action3 and vistos[2] to ConfigCentral.
    for (int i = 0; i < 3; ++i)
        modal.then([&](QDialog* d) {
            vistos << QString::fromUtf8(d->metaObject()->className()) + ":" + d->windowTitle();
            // Without closing the dialog here, trigger would not return.
            d->reject();
        });
    MessageRecorder rec(true);  // the connection dialog may say the configuration file is missing
    w->Accion("Action3")->trigger();
    w->Accion("ConfInt")->trigger();
    w->Accion("ConfigCentral")->trigger();
    // Fatal, because the entries are indexed next.
    ASSERT_EQ(vistos.size(), 3);
    EXPECT_EQ(vistos[2], QStringLiteral("TFConfcentral:Panell de configuració"));
    EXPECT_EQ(vistos[0], QStringLiteral("TFJava:Configuració"));
    EXPECT_TRUE(vistos[1].startsWith(QStringLiteral("TFConexionInternet:")));
}

TEST_F(Principal, WebHelpWindowOpensModally) {
    Crear();
    ModalDriver modal;
    QString titulo;
    modal.then([&](QDialog* d) {
        // The title alone would not prove which class was opened, so the type is checked as well.
        ASSERT_TRUE(qobject_cast<TFAjudaWeb*>(d));
        titulo = d->windowTitle();
        d->accept();
    });
    w->Accion("Funcajuda")->trigger();
    EXPECT_EQ(modal.count(), 1);
    EXPECT_EQ(titulo, QStringLiteral("Ajuda OXALU 2018"));
}

#include "test_principal.moc"
