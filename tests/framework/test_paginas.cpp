/*
 * Checks tabbed pages and the builder that turns a constexpr table of rows into the controls of a
 * page. The page tests cover hidden tabs that stay reachable and a tab row that wraps when the
 * window narrows. The builder tests run Construir, which creates and registers the controls, and
 * then, where names must be linked, Terminar, which resolves references between rows. Layout
 * checks need a shown window and processed events, which PaginaConstruida provides; the checks of
 * colours, scope and broken references work on a bare widget that is never shown.
 */
#include "EsperaGtest.h"
#include "framework/CheckBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UCampos.h"
#include "framework/UPaginas.h"
#include "framework/UTablaControles.h"
#include "platform/TStringAlignGrid.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Hiding a tab takes away its title, not its page: code must still be able to bring a field on
// such a page to the front.
TEST(Paginas, HiddenTabsKeepTheirPagesReachable) {
    QWidget ventana;
    auto* l = new QVBoxLayout(&ventana);
    auto* p = new TPaginas(&ventana);
    l->addWidget(p);
    // The call returns the box that holds the controls, not the page. Page, scroll area and box
    // are nested in that order, which is why the page is later found as the parent of the box's
    // scroll area.
    QWidget* sc1 = p->AnyadirPaginaConCaja("pagina1", "Sol·licitud", "sc1");
    // Here the result is the inner set of pages, so that further pages can be added to it.
    TPaginas* sub = p->AnyadirPaginaConPaginas("pagina2b", "Projecte", "AdvPageControl3");
    sub->AnyadirPaginaConCaja("AdvTabSheet10", "Dades generals", "ScrollBox8");
    QWidget* oculta = sub->AnyadirPaginaConCaja("AdvTabSheet11", "Prototipus", "ScrollBox3");
    p->AnyadirPaginaConCaja("pagina7", "Ajuts Mínimis", "sc6");
    // Indexes count from zero and include hidden tabs: 2 is "pagina7" of the outer set, and 1
    // below is "AdvTabSheet11" of the inner one.
    p->setTabVisible(2, false);
    sub->setTabVisible(1, false);
    auto* campo = new TPBEditEx(oculta);
    ventana.resize(800, 500);
    ventana.show();

    EXPECT_EQ(p->TitulosVisibles(), QStringList({"Sol·licitud", "Projecte"}));
    EXPECT_EQ(sc1->objectName(), "sc1");
    EXPECT_EQ(AreaDeCaja(sc1)->widget(), sc1);
    EXPECT_EQ(p->Pagina("pagina1"), AreaDeCaja(sc1)->parentWidget());

    // A hidden sub-page inside a page that is not current: both become current.
    ActivarPaginasDe(campo);
    // The field sits two levels down, so the outer set must go to "pagina2b" and the inner one to
    // its hidden page; with either left out the field would not be visible.
    EXPECT_EQ(p->currentIndex(), 1);
    EXPECT_EQ(sub->currentIndex(), 1);
    EXPECT_TRUE(campo->isVisible());
    // A hidden tab can be made current by its index, and doing so does not bring its title back.
    p->setCurrentIndex(2);
    EXPECT_EQ(p->currentWidget()->objectName(), "pagina7");
    EXPECT_FALSE(p->isTabVisible(2));

    // The four boxes are sc1, ScrollBox8, ScrollBox3 and sc6: those on nested and hidden pages
    // count, while the page that only holds other pages adds none of its own.
    EXPECT_EQ(CajasDe(&ventana).size(), 4);
    EXPECT_EQ(CajasDe(&ventana).first(), sc1);
}

TEST(Paginas, TabsWrapWhenNarrowAndAnswerClicks) {
    QWidget ventana;
    auto* l = new QVBoxLayout(&ventana);
    auto* p = new TPaginas(&ventana);
    l->addWidget(p);
    const QStringList titulos = {
        "Sol·licitud", "Empresa", "Projecte", "Pressupost i desglossaments sol·licitant", "Pressupost Participants", "Memòria"};
    for (int i = 0; i < titulos.size(); ++i) p->AnyadirPaginaConCaja(QString("p%1").arg(i), titulos[i], QString("c%1").arg(i));
    ventana.resize(1500, 400);
    ventana.show();
    // The focus check further down needs this: a widget has the keyboard focus only while its
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    ZTRY_COMPARE(p->FilaPestanyas()->Filas(), 1);
    // Taken while the tabs are known to be in one row, as the measure for the wrapped height
    // below, which may fall 2 pixels short of twice this.
    const int altoUnaFila = p->FilaPestanyas()->height();

    ventana.resize(420, 400);
    ZTRY_VERIFY(p->FilaPestanyas()->Filas() >= 2);
    ZTRY_VERIFY(p->FilaPestanyas()->height() >= 2 * altoUnaFila - 2);
    // Every tab lies inside the row's widget, none clipped at the right edge.
    for (int i = 0; i < p->count(); ++i) {
        const QRect r = p->FilaPestanyas()->RectPestanya(i);
        EXPECT_TRUE(p->FilaPestanyas()->rect().contains(r)) << i;
    }
    // The last of six tabs, the one most likely to have moved to a lower row, so the click also
    // proves that positions are right after wrapping.
    const QRect ultima = p->FilaPestanyas()->RectPestanya(5);
    QTest::mouseClick(p->FilaPestanyas(), Qt::LeftButton, {}, ultima.center());
    EXPECT_EQ(p->currentIndex(), 5);
    // The click goes to the tab row but the focus goes to the set of pages, which then handles the
    // arrow key: Left moves from tab 5 to tab 4.
    EXPECT_TRUE(p->hasFocus());
    QTest::keyClick(p, Qt::Key_Left);
    EXPECT_EQ(p->currentIndex(), 4);
}

// clang-format off
constexpr TFilaControl kTabla[] = {
    {.Nombre = "solnif", .Tipo = TTipoControl::Edit, .Caption = "NIF", .Seccion = "Sol·licitant",
     .NombreCampo = "NIF", .Obligado = true, .LongitudMaxima = 9, .Ayuda = 3, .Tag = 7, .CompoFoco = "bt_nif",
     .Caracteres = tcMayusculas},
    {.Nombre = "bt_nif", .Tipo = TTipoControl::Boton, .Caption = "...", .Banderas = bfMismaLinea},
    {.Nombre = "solnom", .Tipo = TTipoControl::Edit, .Seccion = "Sol·licitant", .NombreCampo = "nom de l'empresa",
     .ObligadoSi = "solnif"},
    {.Nombre = "grpime", .Tipo = TTipoControl::Grupo, .Caption = "És una pime?", .Seccion = "Mida",
     .NombreCampo = "Pime", .Obligado = true},
    {.Nombre = "pime1", .Tipo = TTipoControl::Check, .Caption = "Sí", .Grupo = "grpime"},
    {.Nombre = "pime2", .Tipo = TTipoControl::Check, .Caption = "No", .Grupo = "grpime"},
    {.Nombre = "import", .Tipo = TTipoControl::Edit, .NombreCampo = "import sol·licitat", .Banderas = bfImporte},
    {.Nombre = "nomesframe", .Tipo = TTipoControl::Edit, .Banderas = bfSoloFrame},
    {.Nombre = "amagat", .Tipo = TTipoControl::Edit, .Caption = "Amagat", .Visible = false},
    {.Nombre = "taula", .Tipo = TTipoControl::Grid, .Caption = "Accionistes", .Columnas = 4},
    {.Nombre = "estrany", .Tipo = TTipoControl::Desconocido},
};
// clang-format on

// A table built on the first page of a shown window, with the names in the order they were registered.
struct PaginaConstruida {
    // The order of the members matters: each initializer uses those above it, p needing the window
    // and caja needing p. The window owns p as its Qt child, so the raw pointer is not deleted
    // here. The builder comes last and is therefore destroyed first, while the widgets and the
    // list its callback writes to still exist.
    QWidget ventana;
    TPaginas* p = new TPaginas(&ventana);
    QWidget* caja = p->AnyadirPaginaConCaja("pagina1", "Sol·licitud", "sc1");
    QStringList registrados;
    // The callback runs for each object the builder registers, which leaves the names in
    // registration order for the tests to compare.
    TConstructorControles c{[this](QObject* o, const TFilaControl&) { registrados << o->objectName(); }};

    PaginaConstruida(std::span<const TFilaControl> tabla, QSize tamanyo) {
        (new QVBoxLayout(&ventana))->addWidget(p);
        // Construir comes before Terminar because a row may name a control further down the table,
        // which has to exist before the two can be linked.
        c.Construir(caja, tabla);
        c.Terminar();
        ventana.resize(tamanyo);
        ventana.show();
        // Lets the pending layout work run, so that the positions and sizes the tests read are the
        // final ones.
        QApplication::processEvents();
    }
};

TEST(TablaControles, BuildsLaysOutAndRegistersInTableOrder) {
    PaginaConstruida x(kTabla, QSize(900, 700));
    QWidget* caja = x.caja;
    const QStringList& registrados = x.registrados;
    TConstructorControles& c = x.c;

    // "nomesframe" is missing because its row is for frames only, and "estrany" because its kind
    // is unknown. The question "grpime" is registered like a control, ahead of its boxes.
    EXPECT_EQ(registrados,
              QStringList({"solnif", "bt_nif", "solnom", "grpime", "pime1", "pime2", "import", "amagat", "taula"}));
    EXPECT_EQ(c.Componente("nomesframe"), nullptr);
    // Every widget is a direct child of the page's box, so the geometries compared below share one
    // coordinate system. The cast leaves out components that are not widgets.
    for (QObject* o : c.Componentes()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w) {
            EXPECT_EQ(w->parentWidget(), caja) << w->objectName().toStdString();
        }
    }

    auto* nif = qobject_cast<TPBEditEx*>(c.Control("solnif"));
    auto* nom = qobject_cast<TPBEditEx*>(c.Control("solnom"));
    ASSERT_TRUE(nif && nom);
    EXPECT_TRUE(nif->Obligado());
    EXPECT_EQ(nif->LongitudMaxima(), 9);
    EXPECT_EQ(nif->Caracteres(), tcMayusculas);
    EXPECT_EQ(nif->Tag(), 7);
    // The help number travels as a dynamic Qt property, read back by name, and not through a
    // getter as the tag is.
    EXPECT_EQ(nif->property("Ayuda").toInt(), 3);
    // "bt_nif" comes after "solnif" in the table, so this link can be made only once both controls
    // exist.
    EXPECT_EQ(nif->CompoFoco(), c.Control("bt_nif"));
    EXPECT_EQ(nom->ObligadoSi(), nif);
    EXPECT_EQ(nom->NombreCampo(), "nom de l'empresa");
    // The caption comes from the field name when none is given, and a click on it focuses the field.
    EXPECT_EQ(c.CaptionDe(nom)->text(), "Nom de l'empresa");
    EXPECT_EQ(c.CaptionDe(nom)->buddy(), nom);
    // A QLabel's buddy by itself takes the focus only through a shortcut key, so focus on a click
    // is something the caption adds.
    QTest::mouseClick(c.CaptionDe(nom), Qt::LeftButton);
    EXPECT_TRUE(nom->hasFocus());
    // The picker button sits beside its field; the boxes of a question on the question's line.
    EXPECT_NEAR(c.Control("bt_nif")->geometry().center().y(), nif->geometry().center().y(), 1);
    EXPECT_GT(c.Control("bt_nif")->x(), nif->geometry().right());
    // The question is asked for through Componente and not Control. Its two members are the boxes
    // whose rows name it as their group.
    auto* grupo = qobject_cast<TGrupoEx*>(c.Componente("grpime"));
    ASSERT_TRUE(grupo);
    EXPECT_EQ(grupo->Nombre(), "Pime");
    EXPECT_TRUE(grupo->Obligado());
    EXPECT_EQ(grupo->Miembros().size(), 2);
    // The question's text is a label of its own, found by the name of its row with "lb_" in front.
    QLabel* pregunta = caja->findChild<QLabel*>("lb_grpime");
    ASSERT_TRUE(pregunta);
    EXPECT_EQ(pregunta->text(), "És una pime?");
    EXPECT_NEAR(c.Control("pime1")->geometry().center().y(), pregunta->geometry().center().y(), 3);
    EXPECT_EQ(c.Control("pime2")->y(), c.Control("pime1")->y());
    // Amounts are right-aligned; a field hidden at design hides its caption too.
    EXPECT_TRUE(qobject_cast<TPBEditEx*>(c.Control("import"))->alignment() & Qt::AlignRight);
    EXPECT_FALSE(c.Control("amagat")->isVisible());
    EXPECT_FALSE(c.CaptionDe(c.Control("amagat"))->isVisible());
    // The caption follows its field after the build too: showing the field alone brings its
    // caption back.
    c.Control("amagat")->show();
    EXPECT_TRUE(c.CaptionDe(c.Control("amagat"))->isVisible());
    // A grid spans the page under its caption; its tool bar shows once it holds a command.
    auto* taula = qobject_cast<TStringAlignGrid*>(c.Control("taula"));
    ASSERT_TRUE(taula);
    EXPECT_EQ(taula->ColCount(), 4);
    // A loose lower bound, since the exact width depends on the fonts: the table must be wider
    // than the caption and half the field of a normal row.
    EXPECT_GT(taula->width(), nom->width() / 2 + c.CaptionDe(nom)->width());
    QToolBar* barra = c.BarraDe("taula");
    ASSERT_TRUE(barra);
    EXPECT_FALSE(barra->isVisible());
    // The bar must follow its number of commands: it stays while one is left, hides when the last
    // goes and returns when one is added. Removing an action only detaches it from the bar, so
    // "Afegir" can be added again below.
    QAction* afegir = barra->addAction("Afegir");
    QAction* eliminar = barra->addAction("Eliminar");
    EXPECT_TRUE(barra->isVisible());
    barra->removeAction(eliminar);
    EXPECT_TRUE(barra->isVisible());
    barra->removeAction(afegir);
    EXPECT_FALSE(barra->isVisible());
    barra->addAction(afegir);
    EXPECT_TRUE(barra->isVisible());
    EXPECT_LT(barra->geometry().bottom(), taula->y());
    // An unknown kind shows as a placeholder instead of failing.
    ASSERT_EQ(c.Marcadores().size(), 1);
    // The placeholder keeps the name of its row, which tells a developer which row has the unknown
    // kind.
    EXPECT_EQ(c.Marcadores().first()->objectName(), "estrany");
    // The section's box is drawn around its fields.
    QWidget* marco = caja->findChild<QWidget*>("seccio_0");
    ASSERT_TRUE(marco);
    EXPECT_TRUE(marco->geometry().contains(nif->geometry()));
    EXPECT_TRUE(marco->geometry().contains(nom->geometry()));
    EXPECT_FALSE(marco->geometry().intersects(c.Control("import")->geometry()));
    // Rows without a heading stay in the box of the row before.
    QWidget* mida = caja->findChild<QWidget*>("seccio_1");
    // "import" gives no heading and follows the "Mida" rows, so it belongs to this box and must
    // lie outside the first one.
    ASSERT_TRUE(mida);
    EXPECT_TRUE(mida->geometry().contains(c.Control("pime2")->geometry()));
    EXPECT_TRUE(mida->geometry().contains(c.Control("import")->geometry()));
}

// clang-format off
constexpr TFilaControl kAlineacion[] = {
    {.Nombre = "codi", .Habilitado = false, .Banderas = bfSinCaption | bfSoloLectura | bfSoloConTexto},
    {.Nombre = "llarg", .Caption = "Nom llarg", .Seccion = "Dades", .LongitudMaxima = 100},
    {.Nombre = "notes", .Tipo = TTipoControl::Memo, .Caption = "Notes", .Seccion = "Dades"},
    {.Nombre = "resum", .Tipo = TTipoControl::Memo, .Caption = "Resum", .Seccion = "Dades", .Banderas = bfCaptionArriba},
    {.Nombre = "tipus", .Tipo = TTipoControl::Combo, .Caption = "Tipus", .Seccion = "Dades", .Elementos = "a|b"},
    {.Nombre = "mes", .Caption = "Mes", .Seccion = "Dades", .LongitudMaxima = 50, .Ancho = 110},
    {.Nombre = "mesures", .Tipo = TTipoControl::Grupo, .Caption = "Mesures", .Seccion = "Dades"},
    {.Nombre = "m1", .Tipo = TTipoControl::Check, .Caption = "Primera", .Grupo = "mesures"},
    {.Nombre = "m2", .Tipo = TTipoControl::Check, .Caption = "Segona", .Grupo = "mesures", .Banderas = bfLineaPropia},
    {.Nombre = "despeses", .Tipo = TTipoControl::Grid, .Caption = "Desglossament de les despeses", .Seccion = "Dades", .Columnas = 3, .NombreCaption = "Label9"},
};
// clang-format on

TEST(TablaControles, FieldsLineUpAndShowOnlyWhatTheyHold) {
    // A wide window, so that the long fields have room to reach their common right edge.
    PaginaConstruida x(kAlineacion, QSize(1400, 900));
    const QStringList& registrados = x.registrados;
    TConstructorControles& c = x.c;

    // A line of text without text takes no room; it shows once it has some.
    auto* codi = qobject_cast<TPBEditEx*>(c.Control("codi"));
    ASSERT_TRUE(codi);
    // isHidden asks about the field's own state, where isVisible would also depend on its parents
    // and the window.
    EXPECT_TRUE(codi->isHidden());
    codi->setText("ZERIVA 1");
    EXPECT_FALSE(codi->isHidden());
    // Emptying the field hides it again: its visibility is kept up with the text and not just set
    // at the build.
    codi->clear();
    EXPECT_TRUE(codi->isHidden());
    // Edits, memos and choices share the forms' field font; long fields and memos end at one line.
    for (const char* n : {"llarg", "notes", "tipus", "mes"})
        EXPECT_EQ(c.Control(n)->font().family(), TPBEditEx::FuenteFormulario().family()) << n;
    // The field of 100 characters sets the edge. Both memos must end there within 2 pixels,
    // whether their caption stands beside them or, as for "resum", above.
    const int fin = c.Control("llarg")->geometry().right();
    EXPECT_NEAR(c.Control("notes")->geometry().right(), fin, 2);
    EXPECT_NEAR(c.Control("resum")->geometry().right(), fin, 2);
    // A width given in the row wins over the one that its maximum length of 50 would suggest.
    EXPECT_EQ(c.Control("mes")->width(), 110);
    // A box with a line of its own stands under the first, below the question's line.
    EXPECT_EQ(c.Control("m2")->x(), c.Control("m1")->x());
    EXPECT_GT(c.Control("m2")->y(), c.Control("m1")->geometry().bottom());
    // A table's caption known by name is registered after its table and labels it.
    auto* etiqueta = qobject_cast<QLabel*>(c.Componente("Label9"));
    ASSERT_TRUE(etiqueta);
    EXPECT_EQ(etiqueta->text(), "Desglossament de les despeses");
    EXPECT_EQ(etiqueta->buddy(), c.Control("despeses"));
    // Nothing may come between the table and its caption or after them: the tail of the list is
    // exactly these two.
    EXPECT_EQ(registrados.mid(registrados.indexOf("despeses")), QStringList({"despeses", "Label9"}));
}

// The edits the builder shows white are made white: each must end with the very palette and colour
// of an edit made in the creation colour and then painted white, and the others stay as made.
TEST(TablaControles, WhiteEditsEndAsPaintedAfterTheirBuild) {
    // clang-format off
    static constexpr TFilaControl kFilas[] = {
        {.Nombre = "copia", .Banderas = bfSoloLectura},
        {.Nombre = "calculat", .Tag = kTagCalculado, .Habilitado = false},
        {.Nombre = "triat", .Habilitado = false, .Desbloqueo = TDesbloqueo::SoloLectura},
        {.Nombre = "tancat", .Habilitado = false},
        {.Nombre = "obert"},
        {.Nombre = "import", .Habilitado = false, .Banderas = bfImporte, .Desbloqueo = TDesbloqueo::SegunTexto},
    };
    // clang-format on
    const std::pair<const char*, bool> blancs[] = {{"copia", true},   {"calculat", true}, {"triat", true},
                                                   {"tancat", false}, {"obert", false},   {"import", false}};
    // Neither shown nor finished with Terminar: the colours must already be right when Construir
    // returns.
    QWidget caja;
    TConstructorControles c(nullptr);
    c.Construir(&caja, kFilas);
    // Being disabled is not enough to turn white: "tancat" and "import" keep the field colour.
    // "copia" is white as read-only, "calculat" by its tag and "triat" by its way of unlocking.
    for (const auto& [nombre, blanc] : blancs) {
        auto* e = qobject_cast<TPBEditEx*>(c.Control(nombre));
        ASSERT_TRUE(e) << nombre;
        // Made with the same parent and font as the built edit, so an inherited palette cannot
        // cause a difference; the white is painted on afterwards, as a separate step.
        TPBEditEx referencia(&caja, TPBEditEx::FuenteFormulario());
        if (blanc) referencia.SetColor(Qt::white);
        EXPECT_EQ(e->Color(), blanc ? QColor(Qt::white) : campo::ColorCampo()) << nombre;
        EXPECT_EQ(e->Color(), referencia.Color()) << nombre;
        // Qt sets this attribute on a widget that has a palette of its own, so an edit left as
        // made must not differ from its reference here either.
        EXPECT_EQ(e->testAttribute(Qt::WA_SetPalette), referencia.testAttribute(Qt::WA_SetPalette)) << nombre;
        for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (int rol = 0; rol < QPalette::NColorRoles; ++rol)
                EXPECT_EQ(e->palette().color(g, QPalette::ColorRole(rol)),
                          referencia.palette().color(g, QPalette::ColorRole(rol)))
                    << nombre << " group " << g << " role " << rol;
        // Equal colours are not enough: the mask records which roles were set on the widget
        // itself, and the others go on following its parent's palette.
        EXPECT_EQ(e->palette().resolveMask(), referencia.palette().resolveMask()) << nombre;
    }
}

TEST(TablaControles, FrameScopeAndBrokenReferences) {
    QWidget caja;
    QStringList registrados;
    // The same table as before, now built for a frame, where the row kept for frames is created
    // and registered as well.
    TConstructorControles c([&](QObject* o, const TFilaControl&) { registrados << o->objectName(); },
                            TConstructorControles::TAmbito::Frame);
    c.Construir(&caja, kTabla);
    EXPECT_TRUE(registrados.contains("nomesframe"));

    static constexpr TFilaControl kRota[] = {{.Nombre = "a", .ObligadoSi = "noexisteix"}};
    QWidget caja2;
    // A builder of its own for each broken table, and no callback, since nothing here depends on
    // registration.
    TConstructorControles c2(nullptr);
    c2.Construir(&caja2, kRota);
    // The unknown name passes Construir unnoticed and surfaces here, when references are resolved,
    // so a caller that leaves out Terminar does not learn of it.
    EXPECT_THROW(c2.Terminar(), std::logic_error);

    static constexpr TFilaControl kAbiertoRoto[] = {{.Nombre = "b", .AbiertoSi = "noexisteix"}};
    QWidget caja3;
    TConstructorControles c3(nullptr);
    c3.Construir(&caja3, kAbiertoRoto);
    // AbiertoSi is resolved in the same step as ObligadoSi, and a name that no row has is an error
    // there too, not a condition silently ignored.
    EXPECT_THROW(c3.Terminar(), std::logic_error);
}

}  // namespace
