#pragma once
// The real main window at 1280x720, shown and active, in a temporary program folder: Java is
// "found" without asking, the panel never opens, and what the main window keeps between runs is
// put back afterwards.
#include "TestSupport.h"
#include "shell/UFprincipal.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

struct PrincipalPrueba : ::testing::Test {
    testing_support::TempProgramFolder carpeta;
    TDestinosPrincipal guardados = TFPrincipal::Destinos();
    std::unique_ptr<TFPrincipal> w;

    void SetUp() override {
        TDestinosPrincipal& d = TFPrincipal::Destinos();
        d = TDestinosPrincipal{};
        d.buscarJava = [] { return QStringLiteral("/usr/bin/java"); };
        d.guardarJava = [](const QString&) {};
        d.panel = [] {};
        w = std::make_unique<TFPrincipal>();
        w->resize(1280, 720);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void TearDown() override {
        w.reset();
        TFPrincipal::Destinos() = guardados;
    }
};
