// Every dialog of the program, whatever the desktop's Tab setting: Tab goes round every enabled
// button, tool-bar buttons included, and the dialog opens on its first field.
#include "TestSupport.h"
#include "framework/UAyuda00.h"
#include "printout/UAcrobat.h"
#include "printout/Uimprimir.h"
#include "shell/UFConfcentral.h"
#include "shell/UFJava.h"
#include "shell/UFPedirnombre.h"
#include "shell/UNsolicitud.h"
#include "shell/UQuant.h"
#include "shell/URenombre.h"
#include "shell/USelDir.h"
#include "submission/UConUsuario.h"
#include "submission/UFSocket.h"
#include "submission/UFsensecodi.h"
#include "submission/USalir.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

// Pairs a label for failure messages with a function that builds the dialog on demand.
struct Caso {
    const char* nombre;
    std::function<std::unique_ptr<QDialog>()> crear;
};

// Returns a factory instead of a dialog, so filling the table constructs none of them. T needs a
// constructor callable without arguments.
template <class T>
std::function<std::unique_ptr<QDialog>()> De() {
    return [] { return std::unique_ptr<QDialog>(new T); };
}

// Gives failures a readable name. A tool button goes by its action's name, since the button itself
// may have none; other widgets fall back on their class name, and null gives "(nada)".
QString Nombre(const QWidget* w) {
    if (!w) return QStringLiteral("(nada)");
    if (auto* b = qobject_cast<const QToolButton*>(w); b && b->defaultAction()) return b->defaultAction()->objectName();
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

}  // namespace

TEST(TabulacionDeLosDialogos, TabRecorreCadaBotonYEmpiezaEnElPrimerCampo) {
    TempProgramFolder folder;
    MessageRecorder mensajes(true);
    const Caso casos[] = {
        {"Informació Important", De<TFimprimir>()},
        {"Ajuda", De<TFAyuda00>()},
        {"Acrobat", De<TFAcrobat>()},
        {"Confirmació", De<TFConfirmacion>()},
        {"Sense codi", De<TFsensecodi>()},
        {"Sortir", De<TFSalir>()},
        {"Connexió", De<TFSocket>()},
        {"Panell de configuració", De<TFConfcentral>()},
        {"Java", De<TFJava>()},
        {"Nom", De<TForm4>()},
        {"Nova sol·licitud", De<TNsolicitud>()},
        {"Renombra", De<TFRenombre>()},
        {"Carpeta", De<TSelDir>()},
        {"Quant", De<TFQuant>()},
    };
    // Lives through the whole loop, so each dialog is both built and shown under this setting.
    TabSoloEnTextos escritorio;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::unique_ptr<QDialog> d = c.crear();
        ModalDriver modal;
        // Proves that the callback ran; otherwise its checks could be skipped without any failure.
        bool visto = false;
        modal.then([&](QDialog* dlg) {
            visto = true;
            QApplication::setActiveWindow(dlg);
            // Focus is reliable only in an active window, so this wait comes before the focus
            // comparison.
            ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
            QWidget* primero = PrimerCampo(dlg);
            ASSERT_TRUE(primero);
            EXPECT_EQ(Nombre(dlg->focusWidget()), Nombre(primero));
            const QList<QWidget*> ciclo = CicloTab(dlg);
            // Collects every button missing from the Tab cycle, so that one failure names them
            // all.
            QStringList faltan;
            for (QWidget* b : BotonesHabilitados(dlg))
                if (!ciclo.contains(b)) faltan << Nombre(b);
            EXPECT_TRUE(faltan.isEmpty()) << faltan.join(QStringLiteral(", ")).toStdString();
            // Ends the modal loop so that execModal returns and the next dialog can follow.
            dlg->reject();
        });
        plat::execModal(d.get());
        EXPECT_TRUE(visto);
    }
}
