#include "TestSupport.h"
#include "VentanaPrueba.h"
#include "framework/CheckBoxEx.h"
#include "framework/CodPuntos.h"
#include "framework/ComboBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

using testing_support::Ventana;

void tab(QWidget* desde) { QTest::keyClick(desde, Qt::Key_Tab); }

// Types any text, accented letters included, one key event per character.
void teclear(QWidget* w, const QString& texto) {
    for (QChar c : texto) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_A, QString(c), Qt::NoModifier);
}

}  // namespace

TEST(CamposControles, InitialValues) {
    TPBEditEx e;
    EXPECT_FALSE(e.Obligado());
    EXPECT_TRUE(e.ColorActivo());
    EXPECT_EQ(e.ColorEdit(), QColor(216, 213, 249));
    EXPECT_EQ(campo::ANumero(e.ColorEdit()), 16373208);
    EXPECT_EQ(e.Color(), QColor(254, 244, 205));
    EXPECT_EQ(campo::ANumero(e.Color()), 13497598);
    EXPECT_EQ(campo::DesdeNumero(15724527), QColor(239, 239, 239));
    EXPECT_EQ(e.Caracteres(), tcNormal);
    EXPECT_EQ(e.TextDisabled(), QColor(0, 0, 0));
    EXPECT_EQ(e.font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(e.maxLength(), 32767);  // the field's length never goes through setMaxLength
    TMemoEx m;
    TComboBoxExt c;
    TCheckBoxEx b;
    for (QColor col : {m.Color(), c.Color(), b.Color()}) EXPECT_EQ(col, QColor(254, 244, 205));
    for (QColor col : {m.ColorEdit(), c.ColorEdit(), b.ColorEdit()}) EXPECT_EQ(col, QColor(216, 213, 249));
    EXPECT_TRUE(m.ColorActivo() && c.ColorActivo() && b.ColorActivo());
    // Tag and colour are properties the forms set by name; the colour is the painted background.
    const std::pair<QWidget*, QPalette::ColorRole> controles[] = {
        {&e, QPalette::Base}, {&m, QPalette::Base}, {&c, QPalette::Base}, {&b, QPalette::Window}};
    for (const auto& [w, rol] : controles) {
        EXPECT_EQ(w->property("Tag").toInt(), 0) << w->metaObject()->className();
        w->setProperty("Tag", 5);
        w->setProperty("Color", QColor(Qt::white));
        EXPECT_EQ(w->property("Tag").toInt(), 5) << w->metaObject()->className();
        EXPECT_EQ(w->property("Color").value<QColor>(), QColor(Qt::white)) << w->metaObject()->className();
        EXPECT_EQ(w->palette().color(rol), QColor(Qt::white)) << w->metaObject()->className();
    }
    EXPECT_EQ(e.Tag(), 5);
    // The check box paints its whole area in its colour, beside the box and its caption too.
    b.resize(200, 24);
    b.SetColor(campo::ColorCampo());
    EXPECT_EQ(b.grab().toImage().pixelColor(190, 12), QColor(254, 244, 205));
}

// Fields made one after another reuse the palette painted for the one before while the palette
// they inherit is the same: it must be the palette painting each one from its own would give,
// under parents of other palettes, after a parent's palette changes, and for other roles.
TEST(CamposControles, BackgroundPaintedOverTheInheritedPalette) {
    QWidget claro, oscuro;
    QPalette p = oscuro.palette();
    p.setColor(QPalette::Text, Qt::yellow);
    p.setColor(QPalette::Window, Qt::darkBlue);
    oscuro.setPalette(p);
    auto esperada = [](QWidget* padre, std::initializer_list<QPalette::ColorRole> roles, const QColor& c) {
        QPalette e = padre->palette();
        for (auto g : {QPalette::Active, QPalette::Inactive})
            for (auto rol : roles) e.setColor(g, rol, c);
        for (auto rol : roles) e.setColor(QPalette::Disabled, rol, campo::Apagado(c));  // dimmed while disabled
        return e;
    };
    auto comprobar = [](QWidget* w, const QPalette& e, const char* caso) {
        for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (int rol = 0; rol < QPalette::NColorRoles; ++rol)
                EXPECT_EQ(w->palette().color(g, QPalette::ColorRole(rol)), e.color(g, QPalette::ColorRole(rol)))
                    << caso << " group " << g << " role " << rol;
    };
    const QColor crema = campo::ColorCampo();
    auto* a1 = new TPBEditEx(&claro);
    auto* a2 = new TPBEditEx(&claro);
    comprobar(a1, esperada(&claro, {QPalette::Base}, crema), "first field");
    comprobar(a2, esperada(&claro, {QPalette::Base}, crema), "second field, same parent");
    auto* b = new TPBEditEx(&oscuro);
    comprobar(b, esperada(&oscuro, {QPalette::Base}, crema), "field under another palette");
    p.setColor(QPalette::Text, Qt::green);
    oscuro.setPalette(p);
    auto* c = new TPBEditEx(&oscuro);
    comprobar(c, esperada(&oscuro, {QPalette::Base}, crema), "after the parent's palette changed");
    auto* x = new TComboBoxExt(&oscuro);
    comprobar(x, esperada(&oscuro, {QPalette::Base, QPalette::Button}, crema), "combo: two roles");
    auto* d = new TPBEditEx(&oscuro);
    d->SetColor(Qt::white);
    comprobar(d, esperada(&oscuro, {QPalette::Base}, Qt::white), "another colour");
    auto* e = new TPBEditEx(&oscuro);
    comprobar(e, esperada(&oscuro, {QPalette::Base}, crema), "back to the first colour");
    // Over the very same inherited palette: another colour, then other roles.
    comprobar(new TPBEditEx(&claro), esperada(&claro, {QPalette::Base}, crema), "a field under the first parent again");
    auto* q = new QLineEdit(&claro);
    campo::PintarFondo(q, {QPalette::Base}, Qt::white);
    comprobar(q, esperada(&claro, {QPalette::Base}, Qt::white), "same inherited palette, another colour");
    auto* r = new QLineEdit(&claro);
    campo::PintarFondo(r, {QPalette::Base, QPalette::Button}, Qt::white);
    comprobar(r, esperada(&claro, {QPalette::Base, QPalette::Button}, Qt::white), "same inherited palette, other roles");
}

TEST(CamposControles, EntryAndExitColoursThroughRealFocusMoves) {
    Ventana v;
    auto* a = v.add<TPBEditEx>();
    auto* sinColor = v.add<TPBEditEx>();
    sinColor->SetColorActivo(false);
    auto* memo = v.add<TMemoEx>();
    auto* combo = v.add<TComboBoxExt>();
    combo->addItems({QStringLiteral("u"), QStringLiteral("dos")});
    auto* caja = v.add<TCheckBoxEx>();
    auto* final = v.add<TPBEditEx>();
    a->setText(QStringLiteral("hola"));
    QSignalSpy enterA(a, &TPBEditEx::OnEnter), exitA(a, &TPBEditEx::OnExit);
    v.mostrar();

    a->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(a->hasFocus());
    EXPECT_EQ(a->Color(), a->ColorEdit());
    EXPECT_EQ(a->palette().color(QPalette::Base), a->ColorEdit());
    EXPECT_EQ(a->selectedText(), QStringLiteral("hola"));
    EXPECT_EQ(enterA.count(), 1);
    // A colour set by the program while the field has the focus is overwritten on leaving.
    a->SetColor(Qt::red);
    tab(a);
    ASSERT_TRUE(sinColor->hasFocus());
    EXPECT_EQ(a->Color(), QColor(254, 244, 205));
    EXPECT_EQ(exitA.count(), 1);
    EXPECT_EQ(sinColor->Color(), QColor(254, 244, 205));  // ColorActivo off: no focus colour

    struct Paso {
        QWidget* w;
        std::function<QColor()> color;
        QColor edit;
    };
    const Paso pasos[] = {
        {memo, [&] { return memo->Color(); }, memo->ColorEdit()},
        {combo, [&] { return combo->Color(); }, combo->ColorEdit()},
        {caja, [&] { return caja->Color(); }, caja->ColorEdit()},
    };
    tab(sinColor);
    for (const Paso& p : pasos) {
        ASSERT_TRUE(p.w->hasFocus()) << p.w->metaObject()->className();
        EXPECT_EQ(p.color(), p.edit) << p.w->metaObject()->className();
        tab(p.w);
        EXPECT_EQ(p.color(), QColor(254, 244, 205)) << p.w->metaObject()->className();
    }
    EXPECT_TRUE(final->hasFocus());
}

TEST(CamposControles, ForcedCaseKeepsTheCaretAndRaisesChanges) {
    Ventana v;
    auto* e = v.add<TPBEditEx>();
    e->SetCaracteres(tcMayusculas);
    auto* m = v.add<TPBEditEx>();
    m->SetCaracteres(tcMinusculas);
    QSignalSpy cambios(e, &TPBEditEx::OnChange), datos(e, &TPBEditEx::OnCambioDatos);
    v.mostrar();
    e->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(e, QStringLiteral("ab"));
    EXPECT_EQ(e->text(), QStringLiteral("AB"));
    EXPECT_EQ(e->cursorPosition(), 2);
    EXPECT_GE(cambios.count(), 2);
    EXPECT_GE(datos.count(), 2);
    QTest::keyClick(e, Qt::Key_Left);
    teclear(e, QStringLiteral("àx"));
    EXPECT_EQ(e->text(), QStringLiteral("AÀXB"));
    EXPECT_EQ(e->cursorPosition(), 3);
    tab(e);
    teclear(m, QStringLiteral("ÉsA"));
    EXPECT_EQ(m->text(), QStringLiteral("ésa"));
    EXPECT_EQ(m->cursorPosition(), 3);
    // Text set by the program is forced as well.
    e->setText(QStringLiteral("codi ç"));
    EXPECT_EQ(e->text(), QStringLiteral("CODI Ç"));
}

TEST(CamposControles, TextRewrittenOnEnterOrExitRaisesNoDataChange) {
    Ventana v;
    auto* importe = v.add<TPBEditEx>();
    auto* otro = v.add<TPBEditEx>();
    QObject::connect(importe, &TPBEditEx::OnEnter, importe, [importe] { importe->setText(importe->text().remove('.')); });
    QObject::connect(importe, &TPBEditEx::OnExit, importe,
                     [importe] { importe->setText(importe->text() + QStringLiteral(",00")); });
    QSignalSpy cambios(importe, &TPBEditEx::OnChange), datos(importe, &TPBEditEx::OnCambioDatos);
    v.mostrar();
    importe->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(importe, QStringLiteral("1234"));
    EXPECT_EQ(datos.count(), 4);
    EXPECT_EQ(cambios.count(), 4);
    tab(importe);
    ASSERT_TRUE(otro->hasFocus());
    EXPECT_EQ(importe->text(), QStringLiteral("1234,00"));
    EXPECT_EQ(cambios.count(), 5);  // the rewrite on leaving is a change...
    EXPECT_EQ(datos.count(), 4);    // ...but no data change
    // Text set by the program outside entry and exit is a data change.
    importe->setText(QStringLiteral("1.000,00"));
    EXPECT_EQ(datos.count(), 5);
}

TEST(CamposControles, MaximumLengthLimitsTypingOnly) {
    Ventana v;
    auto* e = v.add<TPBEditEx>();
    e->SetLongitudMaxima(3);
    v.mostrar();
    e->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(e, QStringLiteral("abcde"));
    EXPECT_EQ(e->text(), QStringLiteral("abc"));
    e->setText(QStringLiteral("1.234.567,00"));
    EXPECT_EQ(e->text(), QStringLiteral("1.234.567,00"));
    // A longer text set by the program can still be edited down.
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), QStringLiteral("1.234.567,0"));
    QTest::keyClicks(e, QStringLiteral("9"));
    EXPECT_EQ(e->text(), QStringLiteral("1.234.567,0"));
}

TEST(CamposControles, CheckBoxClickFollowsTheProgramAndComboChangeOnlyTheUser) {
    Ventana v;
    auto* caja = v.add<TCheckBoxEx>();
    auto* combo = v.add<TComboBoxExt>();
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QSignalSpy clics(caja, &TCheckBoxEx::OnClick), cambios(combo, &TComboBoxExt::OnChange);
    v.mostrar();
    caja->setChecked(true);
    EXPECT_EQ(clics.count(), 1);
    caja->setFocus(Qt::TabFocusReason);
    QTest::keyClick(caja, Qt::Key_Space);
    EXPECT_FALSE(caja->isChecked());
    EXPECT_EQ(clics.count(), 2);
    combo->SetItemIndex(1);
    EXPECT_EQ(cambios.count(), 0);
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(cambios.count(), 1);
}

TEST(CamposControles, GroupsKeepTheirMembersInJoiningOrder) {
    TGrupoEx g;
    TCodPuntos punts;
    TCheckBoxEx a, b, c;
    c.SetGrupo(&g);
    a.SetGrupo(&g);
    b.SetGrupo(&g);
    a.SetGrupo(&g);
    EXPECT_EQ(g.Miembros(), (QList<TCheckBoxEx*>{&c, &a, &b}));
    TPBEditEx e;
    TMemoEx m;
    TComboBoxExt cb;
    e.SetCodPuntos(&punts);
    g.SetCodPuntos(&punts);
    cb.SetCodPuntos(&punts);
    m.SetCodPuntos(&punts);
    EXPECT_EQ(punts.Miembros(), (QList<QObject*>{&e, &g, &cb, &m}));
    EXPECT_EQ(m.CodPuntos(), &punts);
}

TEST(CamposControles, ExitRuleThatRefocusesTheFieldRaisesNoFurtherEvents) {
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    Ventana v;
    auto* a = v.add<TPBEditEx>();
    auto* b = v.add<TPBEditEx>();
    QObject::connect(a, &TPBEditEx::OnExit, a, [a] {
        plat::information(QStringLiteral("Import incorrecte."));
        a->setFocus(Qt::OtherFocusReason);
    });
    QSignalSpy enterA(a, &TPBEditEx::OnEnter), exitA(a, &TPBEditEx::OnExit), enterB(b, &TPBEditEx::OnEnter),
        exitB(b, &TPBEditEx::OnExit);
    v.mostrar();
    a->setFocus(Qt::TabFocusReason);
    tab(a);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Import incorrecte.")});
    EXPECT_EQ(enterA.count(), 1);
    EXPECT_EQ(exitA.count(), 1);
    EXPECT_EQ(enterB.count(), 0);
    EXPECT_EQ(exitB.count(), 0);
    EXPECT_EQ(a->Color(), a->ColorEdit());
    EXPECT_EQ(b->Color(), QColor(254, 244, 205));
}

TEST(CamposControles, DisabledFieldPaintsItsTextInTextDisabled) {
    Ventana v;
    auto* e = v.add<TPBEditEx>();
    e->setFixedSize(60, 18);
    e->setAlignment(Qt::AlignRight);
    e->setText(QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
    e->SetTextDisabled(QColor(200, 0, 0));
    e->setEnabled(false);
    v.mostrar();
    const QImage img = e->grab().toImage();
    // A single grey border round the field's colour dimmed: it reads as out of use.
    const QColor borde = img.pixelColor(0, 0);
    EXPECT_NE(borde, QColor(Qt::black));
    EXPECT_TRUE(borde.red() == borde.green() && borde.green() == borde.blue()) << borde.name().toStdString();
    EXPECT_EQ(img.pixelColor(1, img.height() - 2), campo::Apagado(QColor(254, 244, 205)));
    bool rojo = false;
    for (int x = 0; x < img.width() && !rojo; ++x)
        for (int y = 0; y < img.height() && !rojo; ++y)
            rojo = img.pixelColor(x, y).red() > 150 && img.pixelColor(x, y).green() < 80;
    EXPECT_TRUE(rojo);
}

// The box around a field's dark (text) pixels, inside its border.
QRect Tinta(const QImage& img) {
    QRect r;
    for (int y = 2; y < img.height() - 2; ++y)
        for (int x = 2; x < img.width() - 2; ++x)
            if (img.pixelColor(x, y).lightness() < 110) r |= QRect(x, y, 1, 1);
    return r;
}

TEST(CamposControles, DisabledFieldShowsItsTextWhereTheEnabledFieldDoes) {
    // A form's field at the height its line needs and a taller one: disabled or not, the text
    // stands in the same place, centred in the height.
    for (const int alto : {0, 30})
        for (const Qt::Alignment a : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
            Ventana v;
            auto* activo = new TPBEditEx(&v.w, TPBEditEx::FuenteFormulario());
            auto* inactivo = new TPBEditEx(&v.w, TPBEditEx::FuenteFormulario());
            for (TPBEditEx* e : {activo, inactivo}) {
                v.lay->addWidget(e);
                e->setFixedSize(130, alto ? alto : e->sizeHint().height());
                e->setAlignment(a);
                e->setText(QStringLiteral("12.345,67"));
            }
            inactivo->setEnabled(false);
            auto* otro = v.add<TPBEditEx>();  // holds the focus: no caret, no selection shown
            v.mostrar();
            otro->setFocus();
            const QRect t1 = Tinta(activo->grab().toImage());
            const QRect t2 = Tinta(inactivo->grab().toImage());
            const std::string caso = std::to_string(int(a)) + " " + std::to_string(alto);
            ASSERT_FALSE(t1.isEmpty()) << caso;
            ASSERT_FALSE(t2.isEmpty()) << caso;
            EXPECT_NEAR(t2.left(), t1.left(), 2) << caso;
            EXPECT_NEAR(t2.right(), t1.right(), 2) << caso;
            EXPECT_NEAR(t2.top(), t1.top(), 2) << caso;
            EXPECT_NEAR(t2.bottom(), t1.bottom(), 2) << caso;
            EXPECT_NEAR(t2.center().y(), inactivo->height() / 2.0, 3) << caso;
        }
}

TEST(CamposControles, FieldGivenBackByItsExitRuleChecksTheNextValueToo) {
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    rec.answer(plat::MsgResult::Ok);
    Ventana v;
    auto* a = v.add<TPBEditEx>();
    auto* b = v.add<TPBEditEx>();
    QObject::connect(a, &TPBEditEx::OnExit, a, [a] {
        if (a->text() == QStringLiteral("1")) return;
        plat::information(QStringLiteral("Import incorrecte."));
        a->clear();
        a->setFocus(Qt::OtherFocusReason);
    });
    v.mostrar();
    a->setFocus(Qt::TabFocusReason);
    teclear(a, QStringLiteral("x"));
    tab(a);
    // Typed anew and left again: the rule runs again, refuses again, and at last lets "1" pass.
    teclear(a, QStringLiteral("y"));
    tab(a);
    EXPECT_TRUE(a->hasFocus());
    teclear(a, QStringLiteral("1"));
    tab(a);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(rec.texts(), QStringList({QStringLiteral("Import incorrecte."), QStringLiteral("Import incorrecte.")}));
}

// One field only carries the focus colour: the one with the keyboard. A field of another window
// takes it over from the field of the window behind, the field whose window comes back gets it
// again, and a field the keyboard left while its window was behind another loses it.
TEST(CamposControles, OnlyTheFieldWithTheKeyboardCarriesTheFocusColour) {
    const QColor campo = QColor(254, 244, 205), foco = QColor(216, 213, 249);
    Ventana formulario;
    auto* a = formulario.add<TPBEditEx>();
    auto* b = formulario.add<TMemoEx>();
    formulario.mostrar();
    a->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(a->hasFocus());
    EXPECT_EQ(a->Color(), foco);

    // A dialog in front, its field with the keyboard.
    Ventana dialogo;
    auto* c = dialogo.add<TPBEditEx>();
    dialogo.mostrar();
    c->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(c->hasFocus());
    EXPECT_EQ(c->Color(), foco);
    EXPECT_EQ(a->Color(), campo);
    EXPECT_EQ(a->palette().color(QPalette::Base), campo);

    // Back in the form: the field there has it again, the dialog's field not.
    QApplication::setActiveWindow(&formulario.w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&formulario.w));
    ZTRY_VERIFY(a->hasFocus());
    EXPECT_EQ(a->Color(), foco);
    EXPECT_EQ(c->Color(), campo);

    // The form's keyboard moved by the program while the dialog is in front: on coming back, only
    // the field that has it is marked.
    QApplication::setActiveWindow(&dialogo.w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo.w));
    ZTRY_VERIFY(c->hasFocus());
    b->setFocus(Qt::OtherFocusReason);
    QApplication::setActiveWindow(&formulario.w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&formulario.w));
    ZTRY_VERIFY(b->hasFocus());
    EXPECT_EQ(b->Color(), foco);
    EXPECT_EQ(a->Color(), campo);
    EXPECT_EQ(c->Color(), campo);

    // A field that shows no focus colour takes it away from the one that had it all the same.
    auto* sinColor = dialogo.add<TPBEditEx>();
    sinColor->SetColorActivo(false);
    QApplication::setActiveWindow(&dialogo.w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo.w));
    sinColor->setFocus(Qt::TabFocusReason);
    ZTRY_VERIFY(sinColor->hasFocus());
    EXPECT_EQ(b->Color(), campo);
    EXPECT_EQ(sinColor->Color(), campo);
}
