#pragma once
// The real main window with the application form installed, in a temporary program folder: the
// fixture of the form's tests. Java is "found" without asking, and everything the main window
// keeps between runs is put back afterwards.
#include "TestSupport.h"
#include "form/UZEMVO.h"
#include "shell/UFprincipal.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

struct PrincipalZEMVO : ::testing::Test {
    testing_support::TempProgramFolder carpeta;
    TDestinosPrincipal guardados = TFPrincipal::Destinos();
    std::unique_ptr<TFPrincipal> w;

    // Shows the main window; `activar` also waits until it is the active window.
    void AbrirPrincipal(bool activar) {
        TDestinosPrincipal& d = TFPrincipal::Destinos();
        d = TDestinosPrincipal{};
        d.buscarJava = [] { return QStringLiteral("/usr/bin/java"); };
        d.guardarJava = [](const QString&) {};
        InstalarFormularioZEMVO();
        w = std::make_unique<TFPrincipal>();
        w->resize(1400, 900);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        if (!activar) return;
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void TearDown() override {
        w.reset();
        SetFabricaFormulario(nullptr);
        TFPrincipal::Destinos() = guardados;
    }
};
