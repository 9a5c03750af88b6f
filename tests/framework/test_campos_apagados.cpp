// A disabled field looks out of use, whatever colour the rules gave it: every field kind shows its
// background dimmed while it is disabled and its own colour again once enabled.
#include "TestSupport.h"
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/FocoCampo.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"

#include <QVBoxLayout>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {
// A pixel of the field's background: inside its frame (the fields are empty), or right of the
// check box's caption.
QColor Fondo(QWidget* w, bool derecha) {
    const QImage img = w->grab().toImage();
    return img.pixelColor(derecha ? img.width() - 12 : 8, img.height() / 2);
}
}  // namespace

TEST(CamposApagados, EveryFieldKindDimsItsColourWhileDisabled) {
    QWidget v;
    auto* lay = new QVBoxLayout(&v);
    struct Caso {
        const char* tipo;
        QWidget* w;
        std::function<void(const QColor&)> pintar;
        bool exacto;  // false: the style shades it (the combo's button), only the change is checked
        bool derecha;
    };
    auto* edit = new TPBEditEx(&v, TPBEditEx::FuenteFormulario());
    auto* memo = new TMemoEx(&v);
    auto* combo = new TComboBoxExt(&v);
    auto* caja = new TCheckBoxEx(QStringLiteral("Sí"), &v);
    const Caso casos[] = {
        {"edit", edit, [&](const QColor& c) { edit->SetColor(c); }, true, false},
        {"memo", memo, [&](const QColor& c) { memo->SetColor(c); }, true, false},
        {"combo", combo, [&](const QColor& c) { combo->SetColor(c); }, false, false},
        {"check box", caja, [&](const QColor& c) { caja->SetColor(c); }, true, true},
    };
    for (const Caso& c : casos) {
        c.w->setFixedSize(160, c.w == memo ? 40 : 24);
        lay->addWidget(c.w);
    }
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    // Editable (cream), computed or copied (white) and not applying (grey), as the rules paint them.
    for (const QColor& color : {campo::DesdeNumero(0xCDF4FE), QColor(Qt::white), campo::DesdeNumero(0xEFEFEF)}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.tipo) + " " + color.name().toStdString());
            c.pintar(color);
            c.w->setEnabled(true);
            const QColor activo = Fondo(c.w, c.derecha);
            c.w->setEnabled(false);
            const QColor apagado = Fondo(c.w, c.derecha);
            EXPECT_NE(apagado, activo);
            if (c.exacto) {
                EXPECT_EQ(activo, color);
                EXPECT_EQ(apagado, campo::Apagado(color));
            }
        }
    }
}
