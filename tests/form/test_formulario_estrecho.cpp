// Two applications side by side in the real main window: a field made for a short value (a date, a
// NIF, an amount) gives way only as far as its longest value still shows whole.
#include "PrincipalZEMVOPrueba.h"
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "form/UZEMVO.h"
#include "framework/PBEditEx.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

struct FormularioEstrecho : PrincipalZEMVO {
    void SetUp() override {
        carpeta.copyFromBuild(QStringLiteral("libDravik.so"));
        AbrirPrincipal(true);
    }
    TFZEMVO* Abrir(const QString& nombre) {
        QDomDocument doc = DocumentoVacio();
        EscribirCabeceraNueva(GetSolicitud(doc));
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
        EXPECT_TRUE(QDir().mkpath(CarpetaSolicitud(nombre)));
        return dynamic_cast<TFZEMVO*>(w->AbrirSolicitudPorNombre(nombre));
    }
};

}  // namespace

TEST_F(FormularioEstrecho, TiledSideBySideAShortFieldStillShowsItsLongestValueWhole) {
    MessageRecorder mensajes(true);
    TFZEMVO* a = Abrir(QStringLiteral("a"));
    TFZEMVO* b = Abrir(QStringLiteral("b"));
    ASSERT_TRUE(a && b);
    w->resize(1280, 720);
    QAction* vertical = nullptr;
    for (QAction* act : w->findChildren<QAction*>())
        if (act->text() == QStringLiteral("M&osaic vertical")) vertical = act;
    ASSERT_TRUE(vertical);
    vertical->trigger();
    QApplication::processEvents();
    for (TFZEMVO* f : {a, b}) {
        ASSERT_LT(f->width(), 700);
        int vistos = 0;
        for (TPBEditEx* e : f->findChildren<TPBEditEx*>()) {
            if (!e->isVisible() || e->maximumWidth() >= 700) continue;
            ++vistos;
            // The longest value a user can type there, of digits (a date, a NIF, an amount); the
            // field's frame and margins take 8 pixels.
            const int largo = e->LongitudMaxima() > 0 ? e->LongitudMaxima() : 12;
            e->setText(QString(largo, QLatin1Char('8')));
            EXPECT_GE(e->width() - 8, e->fontMetrics().horizontalAdvance(e->text())) << e->objectName().toStdString();
        }
        EXPECT_GE(vistos, 5);  // the dates, the NIF and DNI, the amounts of the first page
    }
}
