/*
 * Exercises the help service and the dispatcher that runs a field's rule when the focus leaves it.
 * The help tests read page requests through an observer, or let a driver answer the real modal
 * window over a temporary program folder. The dispatcher tests put edits in a small window, bind
 * rules with Enlazar and then type and press Tab like a user. Message boxes are answered in
 * advance through a MessageRecorder, so an answer has to be queued before the step that brings up
 * its message.
 */
#include "TestSupport.h"
#include "framework/PBEditEx.h"
#include "framework/UAyuda00.h"
#include "framework/UDespachadorSalida.h"
#include "common/UMensajes.h"
#include "common/UUtilidades.h"
#include "framework/UServicioAyuda.h"

#include <QAction>
#include <QApplication>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace testing_support;

namespace {

// Qt's default tab order follows construction, so Tab walks the edits in the order nuevo created
// them.
struct Ventana {
    QWidget w;
    QVBoxLayout* lay = new QVBoxLayout(&w);
    TPBEditEx* nuevo() {
        auto* e = new TPBEditEx(&w);
        lay->addWidget(e);
        return e;
    }
    // Call it after the fields are added and before any is focused: focus changes reach the edits
    // only once their window is active, and without them no rule would start.
    void mostrar() {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

// Records each help request while it lives. The observer captures this object's address, so the
// destructor has to take it out again before that address goes stale.
struct Peticiones {
    std::vector<ayuda::TPeticionAyuda> vistas;
    bool mostrar = false;
    Peticiones() {
        ayuda::SetObservadorAyuda([this](const ayuda::TPeticionAyuda& p) {
            vistas.push_back(p);
            return mostrar;
        });
    }
    ~Peticiones() { ayuda::SetObservadorAyuda({}); }
};

}  // namespace

TEST(ServicioAyuda, FieldHelpTakesItsSizeFromTheTable) {
    const struct {
        int numero, alto, ancho;
    } casos[] = {{11, 205, 328},  {30, 205, 328}, {61, 205, 328}, {15, 260, 328}, {34, 260, 328},
                 {16, 250, 450},  {20, 250, 450}, {17, 300, 450}, {88, 300, 450}, {115, 300, 450},
                 {118, 300, 450}, {22, 300, 500}, {40, 700, 800}, {44, 700, 800}};
    Peticiones p;
    for (const auto& c : casos) {
        // The table lists height before width, while QSize takes width first: number 15 is 260
        // high and 328 wide, hence QSize(328, 260).
        EXPECT_EQ(ayuda::TamanyoAyudaCampo(c.numero), QSize(c.ancho, c.alto)) << c.numero;
        ayuda::MostrarAyudaCampo(c.numero, nullptr);
        ASSERT_FALSE(p.vistas.empty());
        EXPECT_EQ(p.vistas.back().Fichero, QStringLiteral("ajuda%1.rvf").arg(c.numero));
        EXPECT_EQ(p.vistas.back().Alto, c.alto);
        EXPECT_EQ(p.vistas.back().Ancho, c.ancho);
    }
    // A number without an entry gives an invalid QSize, which callers can tell apart from a real
    // size.
    for (int sinEntrada : {10, 31, 116}) EXPECT_FALSE(ayuda::TamanyoAyudaCampo(sinEntrada).isValid()) << sinEntrada;
    p.vistas.clear();
    // Number 0 is turned down before the observer hears of it, so the list just cleared stays
    // empty.
    EXPECT_FALSE(ayuda::MostrarAyudaCampo(0, nullptr));
    EXPECT_TRUE(p.vistas.empty());
}

TEST(ServicioAyuda, PagesAreFoundInAnySpellingAndShownModallyWithTheButtonsCaptions) {
    TempProgramFolder pf;
    pf.write(QStringLiteral("Ajuda/AJUDA55.RVF"), "<p>Dades de l'empresa</p>");
    ModalDriver md;
    // The modal call below blocks until its window closes, so the checks and the closing accept
    // are queued first.
    md.then([](QDialog* d) {
        auto* a = qobject_cast<TFAyuda00*>(d);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Ajuda"));
        EXPECT_EQ(a->Accepta()->text(), QStringLiteral("&Accepta"));
        EXPECT_EQ(a->size(), QSize(600, 350));
        EXPECT_EQ(a->Memo()->toPlainText(), QStringLiteral("Dades de l'empresa"));
        d->accept();
    });
    // Height comes before width here, so 350, 600 opens as QSize(600, 350). The name differs in
    // case from the file written above, and the page is still found.
    EXPECT_TRUE(ayuda::MostrarAyuda(QStringLiteral("Ajuda55.rvf"), 350, 600, true));
    EXPECT_EQ(md.count(), 1);
    // A page that is not there opens nothing (the driver would fail on a second window).
    EXPECT_FALSE(ayuda::MostrarAyuda(QStringLiteral("Ajuda31.rvf"), 410, 450, true));
    // Installed only now, so the calls above went to the real window. The observer is told of
    // missing pages too, with Existe false.
    Peticiones p;
    ayuda::MostrarAyuda(QStringLiteral("ajuda55.rvf"), 1, 2);
    ayuda::MostrarAyuda(QStringLiteral("ajuda56.rvf"), 1, 2);
    ASSERT_EQ(p.vistas.size(), 2u);
    EXPECT_TRUE(p.vistas[0].Existe);
    EXPECT_FALSE(p.vistas[1].Existe);
}

TEST(DespachadorSalida, RefusedValueIsKeptSelectedAndRefocusedWithoutStartingTheNextFieldsRule) {
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    Ventana v;
    auto* a = v.nuevo();
    auto* b = v.nuevo();
    int mostrados = 0;
    // The callback brings a refused field back into view. Counting its calls shows that one
    // refusal asks for it once.
    TDespachadorSalida d([&](QWidget* w) {
        ++mostrados;
        w->setFocus(Qt::OtherFocusReason);
    });
    QStringList reglas;
    d.Enlazar(a, [&](QWidget* w) {
        reglas << QStringLiteral("a");
        // A rule started while this one runs is refused.
        EXPECT_FALSE(d.Ejecutar(b, [&](QWidget*) { reglas << QStringLiteral("anidada"); }));
        if (!a->text().startsWith(QStringLiteral("08")))
            d.Rechazar(w, QStringLiteral("El codi postal ha de començar per 08, 17, 25 o 43."));
    });
    d.Enlazar(b, [&](QWidget*) { reglas << QStringLiteral("b"); });
    v.mostrar();
    a->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(a, QStringLiteral("46001"));
    // Tab moves the focus on to b, the rule of a refuses the value and the focus returns to a.
    // That return also takes the focus from b, yet b's rule must not run.
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("El codi postal ha de començar per 08, 17, 25 o 43.")});
    EXPECT_EQ(reglas, QStringList{QStringLiteral("a")});
    // The refused value stays, selected, for the user to correct.
    EXPECT_EQ(a->text(), QStringLiteral("46001"));
    EXPECT_EQ(a->selectedText(), QStringLiteral("46001"));
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(mostrados, 1);
    // What is typed next replaces it; the field is checked again when it is left again, and the
    // next field's rule runs when that one is left.
    rec.answer(plat::MsgResult::Ok);
    QTest::keyClicks(a, QStringLiteral("46002"));
    EXPECT_EQ(a->text(), QStringLiteral("46002"));
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(rec.texts().size(), 2);
    EXPECT_EQ(a->selectedText(), QStringLiteral("46002"));
    // The refused 46002 is still selected, so typing replaces it. 08002 passes the prefix check
    // and Tab can move on.
    QTest::keyClicks(a, QStringLiteral("08002"));
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(a->text(), QStringLiteral("08002"));
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_EQ(rec.texts().size(), 2);
    // Rule a ran once for each value tried, 46001, 46002 and 08002; rule b ran once, on leaving b.
    EXPECT_EQ(reglas, (QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(DespachadorSalida, AnExceptionInARuleIsShownAndGoesNoFurther) {
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    rec.answer(plat::MsgResult::Ok);
    Ventana v;
    auto* a = v.nuevo();
    v.nuevo();
    TDespachadorSalida d(nullptr);
    d.Enlazar(a, [](QWidget*) { throw std::runtime_error("Fitxer il·legible."); });
    v.mostrar();
    a->setFocus(Qt::TabFocusReason);
    QTest::keyClick(a, Qt::Key_Tab);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Error);
    EXPECT_EQ(rec.shown()[0].text, QStringLiteral("Fitxer il·legible."));
    // The guard is down again after the exception.
    EXPECT_FALSE(d.EnRegla());
    // An int carries no message text, so the guard falls back to a general one. This uses the
    // second queued answer.
    EXPECT_FALSE(EjecutarProtegido([] { throw 42; }));
    EXPECT_EQ(rec.texts().last(), QStringLiteral("Error inesperat."));
}

TEST(DespachadorSalida, TheGuardShowsAConversionErrorByTheTextOfItsMessageId) {
    testing_support::TempProgramFolder pf;
    pf.copyFromBuild(QStringLiteral("libDravik.so"));
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    // The exception carries the id 1001 instead of a readable text, and the guard has to show the
    // message belonging to that id.
    EXPECT_FALSE(EjecutarProtegido([] { throw EConvertError("1001"); }));
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Error);
    EXPECT_EQ(rec.shown()[0].text, QStringLiteral("La cadena no és un nombre real vàlid"));
}
