// Docking: the plain logic (layout text, previews, tab widths, update lock) and the panel sizes in a
// real main window.
#include "TestSupport.h"
#include "framework/DockPanel.h"

#include <QMainWindow>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace dockpanel;

// An item with a space, comma or quote is wrapped in quotes and its inner quotes are doubled; the
// others stay bare. Each case is checked in both directions, because saved layouts depend on
// reading back exactly what was written.
TEST(DockTexto, CommaTextRoundTripAndQuoting) {
    struct Cas {
        QStringList items;
        QString texto;
    };
    const Cas casos[] = {
        {{"a=1", "b=2"}, "a=1,b=2"},
        {{"Left=10", "Nom=dos mots"}, "Left=10,\"Nom=dos mots\""},
        {{"x=\"cita\"", "y=a,b"}, "\"x=\"\"cita\"\"\",\"y=a,b\""},
        {{"FloatingDockForms=", "Version=1"}, "FloatingDockForms=,Version=1"},
        {{""}, "\"\""},
    };
    for (const Cas& c : casos) {
        EXPECT_EQ(CommaText(c.items), c.texto);
        EXPECT_EQ(FromCommaText(c.texto), c.items) << c.texto.toStdString();
    }
    // Nested levels survive being quoted inside each other.
    const QString interior = CommaText({"Left=0", "Visible=TRUE", "Nom=amb espai"});
    // Each level quotes the one inside it and doubles the quotes already there. Reading peels them
    // off in reverse: the outer list gives DockClients, and that list gives FErrores.
    const QString exterior = CommaText({"DockClients=" + CommaText({"FErrores=" + interior}), "Width=800"});
    const QString cli = Valor(FromCommaText(Valor(FromCommaText(exterior), "DockClients")), "FErrores");
    EXPECT_EQ(cli, interior);
    EXPECT_EQ(Valor(FromCommaText(cli), "nom"), "amb espai");  // names without regard to case
    // Spaces around an item are dropped, and a trailing comma counts as one more, empty item.
    EXPECT_EQ(FromCommaText("  a=1 ,  b=2,"), (QStringList{"a=1", "b=2", ""}));
    // Text that is not a number yields the default passed in, here 200.
    EXPECT_EQ(ValorEntero({"Width=x"}, "Width", 200), 200);
    EXPECT_EQ(BoolToStr(true), "TRUE");
    EXPECT_FALSE(StrToBool("FALSE"));
    // Of the texts tried, only upper-case FALSE reads as false; an empty text, 0 and lower-case
    // false all count as true.
    for (const char* s : {"TRUE", "", "false", "0"}) EXPECT_TRUE(StrToBool(s)) << s;
    EXPECT_EQ(AHex(QByteArray("\x01\xAB", 2)), "01AB");
    EXPECT_EQ(DeHex("01AB"), QByteArray("\x01\xAB", 2));
}

TEST(DockGeometria, PreviewsSplitterAndTabs) {
    const QSize panel(800, 0), cliente(800, 600);
    // The bottom preview reaches up from the client's lower edge: 600 - 200 puts its top at 400.
    // The expected rectangles are built from two corner points, which QRect treats as inclusive,
    // so their width and height come out one larger than the difference.
    EXPECT_EQ(RectPrevio(TAlineacion::alBottom, panel, cliente, 200), QRect(QPoint(0, 400), QPoint(800, 600)));
    EXPECT_EQ(RectPrevio(TAlineacion::alTop, panel, cliente, 120), QRect(QPoint(0, 0), QPoint(800, 120)));
    EXPECT_EQ(RectPrevio(TAlineacion::alLeft, QSize(0, 600), cliente, 150), QRect(QPoint(0, 0), QPoint(150, 600)));
    EXPECT_EQ(RectPrevio(TAlineacion::alRight, QSize(0, 600), cliente, 150), QRect(QPoint(-150, 0), QPoint(800, 600)));

    // Joining needs the pointer in the middle three fifths both ways, here x from 200 over 300
    // pixels and y from 120 over 60. The point (150, 150) is in the left fifth and (350, 105) in
    // the top fifth, so both give no rectangle.
    const QRect control(100, 100, 500, 100);  // fifths: 100 across, 20 down
    EXPECT_EQ(RectUnion(control, QPoint(350, 150)), QRect(200, 120, 300, 60));
    EXPECT_FALSE(RectUnion(control, QPoint(150, 150)).has_value());
    EXPECT_FALSE(RectUnion(control, QPoint(350, 105)).has_value());

    // The separator lies on the panel edge that faces the central area: the top of a bottom panel,
    // the lower edge of a top one, the right edge of a left one and the left edge of a right one.
    EXPECT_EQ(PosicionSeparador(TAlineacion::alBottom, QRect(0, 400, 800, 200)), 400);
    EXPECT_EQ(PosicionSeparador(TAlineacion::alTop, QRect(0, 0, 800, 120)), 120);
    EXPECT_EQ(PosicionSeparador(TAlineacion::alLeft, QRect(0, 0, 150, 600)), 150);
    EXPECT_EQ(PosicionSeparador(TAlineacion::alRight, QRect(650, 0, 150, 600)), 650);

    // For top and bottom tabs, style 1 is 16 wider than style 0 (122 against 106) and compact tabs
    // are 2 narrower (120 against 122). Style 2 and the side tabs are 42, or 40 when compact.
    struct Tab {
        TPosPestanas pos;
        int estilo;
        bool compacto;
        int ancho;
    };
    const Tab tabs[] = {
        {TPosPestanas::tpTop, 0, false, 106},   {TPosPestanas::tpTop, 1, false, 122},   {TPosPestanas::tpTop, 2, false, 42},
        {TPosPestanas::tpBottom, 1, true, 120}, {TPosPestanas::tpBottom, 0, true, 104}, {TPosPestanas::tpLeft, 1, true, 40},
        {TPosPestanas::tpRight, 0, false, 42},
    };
    for (const Tab& t : tabs) EXPECT_EQ(AnchoPestana(t.pos, t.estilo, t.compacto), t.ancho);
}

namespace {
// A main window with a central area and the bottom dock panel, shown, as the program has it.
class DockFixture : public ::testing::Test {
protected:
    // The handler is obtained and configured before the panel and the form are made, so both start
    // under the same settings. Compact tabs with style 1 are also what the host test counts on for
    // its tab width.
    void SetUp() override {
        mw = new QMainWindow;
        mw->setCentralWidget(new QTextEdit);
        mw->resize(800, 600);
        handler = GetDockHandler(mw);
        handler->OnUpdate = [this] { ++actualizaciones; };
        handler->SetCompactTabs(true);
        handler->SetStyle(1);
        panel = new TDockPanel(mw, Qt::BottomDockWidgetArea, QStringLiteral("DockPanel3"));
        form = new TDockableForm(mw, QStringLiteral("FErrores"));
        form->setWindowTitle(QStringLiteral("Errors"));
        form->Cuerpo()->addWidget(new QTextEdit);
        mw->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mw));
    }
    // Deleting the main window is the whole clean-up. The current handler has to go with it, or
    // the next test would start with the state of this one.
    void TearDown() override {
        delete mw;
        EXPECT_EQ(DockHandlerActual(), nullptr);
    }
    // The error list's show command: dock into the panel, make visible, re-lay out.
    void Mostrar(TDockableForm* f) {
        f->ManualDock(panel);
        f->SetFormVisible(true);
        handler->UpdateLayout();
    }
    // Qt gives docks their final geometry while events are processed, so a height read straight
    // after docking may be an old one. This polls until the form has the height and the panel has
    // settled, and returns false after two seconds.
    bool AlturaReal(TDockableForm* f, int h) {
        return QTest::qWaitFor([&] { return f->height() == h && panel->Asentado(); }, 2000);
    }

    QMainWindow* mw = nullptr;
    TDockHandler* handler = nullptr;
    TDockPanel* panel = nullptr;
    TDockableForm* form = nullptr;
    // Counts the relayouts reported through OnUpdate. Tests compare it with a value taken just
    // before the step they check, since earlier steps raise it too.
    int actualizaciones = 0;
};
}  // namespace

// Follows one form through the panel's sizes: 0 while empty, 200 on first docking, 0 when hidden,
// then 50 when docked again from the hidden state.
TEST_F(DockFixture, PanelSizesAcrossDockHideAndShowAgain) {
    EXPECT_EQ(panel->Height(), 0);
    EXPECT_FALSE(panel->TieneSeparador());
    EXPECT_FALSE(form->GetFormVisible());

    int antes = actualizaciones;
    Mostrar(form);
    EXPECT_GT(actualizaciones, antes);
    EXPECT_EQ(panel->Height(), 200) << "the first docking gives the default remembered size";
    EXPECT_TRUE(panel->TieneSeparador());
    EXPECT_EQ(panel->PosicionSeparador(), 600 - 200);
    EXPECT_TRUE(form->GetFormVisible());
    EXPECT_FALSE(form->isFloating());
    EXPECT_EQ(mw->dockWidgetArea(form), Qt::BottomDockWidgetArea);
    EXPECT_TRUE(AlturaReal(form, 200)) << form->height();
    // Checked again after Qt's own layout has run, which must not feed another size back into the
    // panel.
    EXPECT_EQ(panel->Height(), 200);

    antes = actualizaciones;
    // Hiding collapses the panel with exactly one relayout and leaves the form docked, which is
    // why the next docking has to undock it first.
    form->SetFormVisible(false);
    EXPECT_EQ(actualizaciones, antes + 1);
    EXPECT_EQ(panel->Height(), 0);
    EXPECT_FALSE(panel->TieneSeparador());
    EXPECT_FALSE(form->GetFormVisible());
    EXPECT_FALSE(form->isVisible());

    // Docking again while still docked and hidden undocks first, remembering the collapsed 0.
    antes = actualizaciones;
    Mostrar(form);
    EXPECT_GT(actualizaciones, antes);
    // The remembered 0 is not used as it stands: the panel opens at 50, so the form can still be
    // seen.
    EXPECT_EQ(panel->Height(), 50);
    EXPECT_TRUE(AlturaReal(form, 50)) << form->height();
    EXPECT_TRUE(form->GetFormVisible());

    // Shown without docking again, it comes back at the size it had.
    form->SetFormVisible(false);
    form->SetFormVisible(true);
    EXPECT_EQ(panel->Height(), 50);
}

TEST_F(DockFixture, FloatsAndDocksBack) {
    Mostrar(form);
    ASSERT_TRUE(AlturaReal(form, 200));
    int antes = actualizaciones;
    form->ManualFloat(QRect(mw->geometry().topLeft() + QPoint(50, 50), QSize(400, 150)));
    EXPECT_GT(actualizaciones, antes);
    EXPECT_TRUE(form->isFloating());
    EXPECT_TRUE(form->Floating());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(panel->Height(), 0);
    EXPECT_FALSE(panel->TieneSeparador());
    // iWidth keeps the size the panel had before the form left, although its height is now 0.
    // Docking back below restores 200 from it, unlike docking from the hidden state, which gives
    // 50.
    EXPECT_EQ(panel->iWidth(), 200);
    EXPECT_TRUE(form->GetFormVisible());

    Mostrar(form);
    EXPECT_FALSE(form->isFloating());
    EXPECT_EQ(panel->Height(), 200);
    EXPECT_TRUE(AlturaReal(form, 200));

    // Floating through Qt (the title bar's float button) is seen as well, and so is docking back.
    form->setFloating(true);
    EXPECT_EQ(panel->Height(), 0);
    EXPECT_TRUE(form->Floating());
    form->setFloating(false);
    EXPECT_EQ(form->DondeEsta(), TDockCliente::Sitio::Panel);
    EXPECT_EQ(panel->Height(), 200);
}

TEST_F(DockFixture, UserDraggedSizeIsRemembered) {
    Mostrar(form);
    ASSERT_TRUE(AlturaReal(form, 200));
    mw->resizeDocks({form}, {140}, Qt::Vertical);  // as the separator drag does
    ASSERT_TRUE(AlturaReal(form, 140));
    // The panel takes over the size Qt gave the dock, so hiding and showing returns to 140 and not
    // to the default 200.
    EXPECT_EQ(panel->Height(), 140);
    form->SetFormVisible(false);
    form->SetFormVisible(true);
    EXPECT_EQ(panel->Height(), 140);
    EXPECT_TRUE(AlturaReal(form, 140));
}

// The lock counts its BeginUpdate calls. A relayout asked for while it is held waits, the first
// EndUpdate only lowers the count from 2 to 1, and the second one lets a single relayout through.
TEST_F(DockFixture, UpdateLockHoldsTheRelayoutBack) {
    int antes = actualizaciones;
    handler->BeginUpdate();
    handler->BeginUpdate();
    handler->UpdateLayout();
    EXPECT_EQ(actualizaciones, antes);
    handler->EndUpdate();
    EXPECT_EQ(actualizaciones, antes);
    EXPECT_EQ(handler->UpdateLock(), 1);
    handler->EndUpdate();
    EXPECT_EQ(actualizaciones, antes + 1);
    handler->EndUpdate();  // never below 0, and it still re-lays out
    EXPECT_EQ(handler->UpdateLock(), 0);
    EXPECT_EQ(actualizaciones, antes + 2);
}

TEST_F(DockFixture, SaveAndLoadLayoutRoundTrip) {
    Mostrar(form);
    ASSERT_TRUE(AlturaReal(form, 200));
    // A size other than the default tells the two saved values apart: Height is the current 120,
    // while iWidth still holds the remembered 200.
    mw->resizeDocks({form}, {120}, Qt::Vertical);
    ASSERT_TRUE(AlturaReal(form, 120));
    const QString layout = handler->SaveLayout();
    const QStringList items = FromCommaText(layout);
    EXPECT_EQ(Valor(items, "Version"), "1");
    EXPECT_EQ(Valor(items, "FloatingDockForms"), "");
    // The layout is nested comma text, so each level has to be parsed before its value can be
    // looked up: first the list of panels, then the entry for DockPanel3.
    const QStringList dp = FromCommaText(Valor(FromCommaText(Valor(items, "DockPanels")), "DockPanel3"));
    EXPECT_EQ(Valor(dp, "Height"), "120");
    EXPECT_EQ(Valor(dp, "iWidth"), "200");
    // DockingData holds the name of the docked form as hexadecimal UTF-8, so it is decoded before
    // comparing.
    EXPECT_EQ(QString::fromUtf8(DeHex(Valor(dp, "DockingData"))), "FErrores");
    const QStringList fe = FromCommaText(Valor(FromCommaText(Valor(dp, "DockClients")), "FErrores"));
    EXPECT_EQ(Valor(fe, "Visible"), "TRUE");
    EXPECT_EQ(Valor(fe, "Floating"), "FALSE");

    // Move everything away, then load: the list is docked and visible again at its size.
    form->ManualFloat(QRect(100, 100, 300, 120));
    // With the form both floating and hidden, loading has to dock it and show it again; neither
    // can pass by being left as it was.
    form->SetFormVisible(false);
    EXPECT_EQ(panel->Height(), 0);
    int antes = actualizaciones;
    handler->LoadLayout(layout);
    EXPECT_GT(actualizaciones, antes);
    EXPECT_EQ(form->DondeEsta(), TDockCliente::Sitio::Panel);
    EXPECT_TRUE(form->GetFormVisible());
    EXPECT_EQ(panel->Height(), 120);
    EXPECT_TRUE(AlturaReal(form, 120));
    // Saving straight after loading must give the same text, so repeated cycles do not drift.
    EXPECT_EQ(handler->SaveLayout(), layout);

    // A floating form is saved under FloatingDockForms and comes back floating and hidden.
    form->ManualFloat(QRect(mw->geometry().topLeft() + QPoint(30, 40), QSize(300, 120)));
    form->SetFormVisible(false);
    const QString flotante = handler->SaveLayout();
    // Dock and show the form first, so that the load has to undo both.
    Mostrar(form);
    handler->LoadLayout(flotante);
    EXPECT_TRUE(form->Floating());
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(panel->Height(), 0);
}

// An empty or blank layout is ignored before any relayout, so the counter, the form's place, its
// size and the saved text all stay as they were.
TEST_F(DockFixture, EmptyLayoutChangesNothing) {
    Mostrar(form);
    ASSERT_TRUE(AlturaReal(form, 200));
    const QString antes = handler->SaveLayout();
    const int n = actualizaciones;
    handler->LoadLayout(QString());
    handler->LoadLayout(QStringLiteral("  "));
    EXPECT_EQ(actualizaciones, n);
    EXPECT_EQ(form->DondeEsta(), TDockCliente::Sitio::Panel);
    EXPECT_TRUE(form->GetFormVisible());
    EXPECT_EQ(panel->Height(), 200);
    EXPECT_EQ(handler->SaveLayout(), antes);
}

TEST_F(DockFixture, DropOnTheMiddleJoinsIntoAHostThatDissolvesAgain) {
    auto* otro = new TDockableForm(mw, QStringLiteral("FOtro"));
    otro->setWindowTitle(QStringLiteral("Altres"));
    Mostrar(form);
    ASSERT_TRUE(AlturaReal(form, 200));
    otro->ManualFloat(QRect(mw->geometry().topLeft() + QPoint(20, 20), QSize(200, 100)));
    otro->SetFormVisible(true);

    // Over the edge of the docked list: no join; over its middle: the preview is that middle.
    const QRect r = form->RectPantalla();
    // Two pixels from the corner lies in the outer fifth, where RectUnion gives nothing. The
    // centre lies in the middle three fifths and arms the join.
    panel->DockOver(otro, r.topLeft() + QPoint(2, 2), form);
    EXPECT_FALSE(panel->JoinOnDrop());
    const QRect previo = panel->DockOver(otro, r.center(), form);
    EXPECT_TRUE(panel->JoinOnDrop());
    EXPECT_EQ(previo, *RectUnion(r, r.center()));
    // The drop acts on the decision left by the last DockOver and then clears it, so the order of
    // these calls matters.
    panel->DockDrop(otro, form);
    EXPECT_FALSE(panel->JoinOnDrop());
    ASSERT_EQ(handler->PageControlHosts().size(), 1);
    TPageControlHost* host = handler->PageControlHosts().first();
    // The form already docked becomes the first page and the dropped one the second. In the
    // panel's own list the host takes the place of both.
    EXPECT_EQ(host->Paginas(), (QList<TDockCliente*>{form, otro}));
    EXPECT_EQ(host->DondeEsta(), TDockCliente::Sitio::Panel);
    EXPECT_EQ(panel->DockClients(), QList<TDockCliente*>{host});
    EXPECT_EQ(host->windowTitle(), host->PageControl()->tabText(host->PageControl()->currentIndex()));
    EXPECT_FALSE(host->AceptaDock(form));
    // Style 1 and compact tabs are the settings made in SetUp.
    EXPECT_EQ(host->PageControl()->tabBar()->tabRect(0).width(), AnchoPestana(host->TabPos(), 1, true));
    form->SetFormVisible(true);
    EXPECT_TRUE(form->GetFormVisible());

    // Taking one page out leaves one: the host dissolves and the last window takes its place.
    QPointer<TPageControlHost> guard(host);
    otro->ManualFloat(QRect(mw->geometry().topLeft() + QPoint(20, 20), QSize(200, 100)));
    // The host is only marked as closing at this point and is deleted later, while events run. It
    // can be read here, but not after the wait below.
    EXPECT_TRUE(host->Cerrando());
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 2000));
    EXPECT_TRUE(handler->PageControlHosts().isEmpty());
    EXPECT_EQ(form->DondeEsta(), TDockCliente::Sitio::Panel);
    EXPECT_EQ(panel->DockClients(), QList<TDockCliente*>{form});
    EXPECT_TRUE(otro->Floating());
    EXPECT_GT(panel->Height(), 0);
}

TEST_F(DockFixture, OlderLayoutFormatBuildsAHostInTheSidePanel) {
    // The panel and the second form have to exist before loading, because the layout refers to
    // them by position and by name.
    auto* izquierda = new TDockPanel(mw, Qt::LeftDockWidgetArea, QStringLiteral("dpLeft"));
    auto* otro = new TDockableForm(mw, QStringLiteral("FOtro"));
    otro->setWindowTitle(QStringLiteral("Altres"));
    QStringList recibidos;
    // Receives the entries the loader does not handle itself. MainForm arrives here; Floating and
    // the two pc entries do not.
    handler->OnLoadOtherHosts = [&](const QString& t) { recibidos << t; };
    const QString visible = CommaText({"Left=0", "Top=0", "Width=200", "Height=150", "Visible=TRUE", "Floating=FALSE"});
    const QString antiguo = CommaText({
        "Floating=",
        "MainForm=Principal",
        // Three entries or fewer make no host.
        "pcTop=" + CommaText({"Width=10", "Height=10", "TabIndex=0"}),
        "pcLeft=" + CommaText({"Width=180", "Height=300", "TabIndex=1", "FErrores=" + visible, "FOtro=" + visible,
                               "FNoExisteix=" + visible}),
    });
    handler->LoadLayout(antiguo);
    EXPECT_EQ(recibidos, QStringList{"MainForm=Principal"});
    ASSERT_EQ(handler->PageControlHosts().size(), 1);
    TPageControlHost* host = handler->PageControlHosts().first();
    EXPECT_EQ(host->objectName(), "pcLeft");
    // FNoExisteix matches no form and is skipped, which leaves two pages. TabIndex=1 then selects
    // FOtro, whose title the host takes.
    EXPECT_EQ(host->Paginas(), (QList<TDockCliente*>{form, otro}));
    EXPECT_EQ(host->PageControl()->currentIndex(), 1);
    EXPECT_EQ(host->windowTitle(), "Altres");
    EXPECT_EQ(host->Panel(), izquierda);
    EXPECT_TRUE(host->Visible());
    EXPECT_EQ(izquierda->Width(), 180);
    // The width 180 comes from the pcLeft entry. It is checked at once and again after Qt has laid
    // out the dock, when the real width must agree.
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->width() == 180 && izquierda->Asentado(); }, 2000)) << host->width();
    EXPECT_EQ(izquierda->Width(), 180);
    EXPECT_EQ(panel->Height(), 0) << "the bottom panel is left empty";
    EXPECT_TRUE(form->GetFormVisible());
    // Loading must leave the update lock balanced, or later relayouts would be held back.
    EXPECT_EQ(handler->UpdateLock(), 0);
}

// A floating form shown before the main window that owns it is on screen stays off the desktop: the
// main window's start shows and hides the error list before showing itself. Still shown when the
// main window comes, it comes on screen with it; hidden before that, it stays hidden and docks later.
TEST(DockArranque, AFloatingFormShownBeforeItsMainWindowWaitsForIt) {
    for (const bool ocultadaAntes : {false, true}) {
        // Each pass builds its own window on the stack. It takes its children with it at the end
        // of the pass, so the second case starts afresh.
        QMainWindow mw;
        mw.setCentralWidget(new QTextEdit);
        mw.resize(800, 600);
        TDockHandler* handler = GetDockHandler(&mw);
        auto* panel = new TDockPanel(&mw, Qt::BottomDockWidgetArea, QStringLiteral("DockPanel3"));
        auto* form = new TDockableForm(&mw, QStringLiteral("FErrores"));
        form->setWindowTitle(QStringLiteral("Errors"));
        form->Cuerpo()->addWidget(new QTextEdit);
        form->SetFormVisible(true);
        EXPECT_TRUE(form->isVisible());
        // Qt already reports the form as visible, so the native window is what has to be checked.
        // It may not have been created yet, which also counts as not being on screen.
        EXPECT_TRUE(!form->windowHandle() || !form->windowHandle()->isVisible()) << ocultadaAntes;
        if (ocultadaAntes) form->SetFormVisible(false);
        mw.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mw));
        // The attribute that keeps the form off the desktop must be gone once the main window is
        // up, in both cases; otherwise a later show would display nothing.
        EXPECT_FALSE(form->testAttribute(Qt::WA_DontShowOnScreen));
        if (!ocultadaAntes) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form)) << "shown with its main window";
            EXPECT_TRUE(form->GetFormVisible());
            continue;
        }
        EXPECT_FALSE(form->isVisible());
        // The form was not docked before, so this is the panel's first docking and it opens at the
        // default 200.
        form->ManualDock(panel);
        form->SetFormVisible(true);
        handler->UpdateLayout();
        EXPECT_EQ(mw.dockWidgetArea(form), Qt::BottomDockWidgetArea);
        EXPECT_TRUE(form->GetFormVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->height() == 200 && panel->Asentado(); }, 2000)) << form->height();
    }
}
