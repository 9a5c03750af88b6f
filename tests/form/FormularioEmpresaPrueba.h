#pragma once
// The real application form on a new application, shown and active, for the company, declaration
// and indicator rules: fields by name, typing as a user types, and the help pages asked for.
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "form/UZEMVO.h"
#include "framework/CheckBoxEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UServicioAyuda.h"
#include "platform/TStringAlignGrid.h"

#include <QApplication>
#include <QDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace empresa_prueba {

using namespace testing_support;

struct FormularioEmpresa : ::testing::Test {
    TempProgramFolder carpeta;
    std::unique_ptr<TFZEMVO> f;
    QStringList ayudas;  // "page heightxwidth" of each help window asked for

    void SetUp() override {
        carpeta.copyFromBuild(QStringLiteral("libDravik.so"));
        for (const char* l : {"TipoEmpresa.bd", "cp.bd"})
            carpeta.copyFromBuild(QStringLiteral("Llistats/") + QString::fromLatin1(l));
        ayuda::SetObservadorAyuda([this](const ayuda::TPeticionAyuda& p) {
            ayudas << QStringLiteral("%1 %2x%3").arg(p.Fichero).arg(p.Alto).arg(p.Ancho);
            return false;
        });
        QDomDocument doc = DocumentoVacio();
        EscribirCabeceraNueva(GetSolicitud(doc));
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("prova")));
        ASSERT_TRUE(QDir().mkpath(CarpetaSolicitud(QStringLiteral("prova"))));
        f = std::make_unique<TFZEMVO>();
        ASSERT_TRUE(f->AbrirSolicitud(QStringLiteral("prova")));
        f->resize(1500, 900);
        f->show();
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    void TearDown() override {
        f.reset();
        ayuda::SetObservadorAyuda({});
    }

    TPBEditEx* e(const QString& n) const { return f->Edit(n); }
    TCheckBoxEx* caja(const QString& n) const { return f->Control<TCheckBoxEx>(n); }
    TMemoEx* memo(const QString& n) const { return f->Control<TMemoEx>(n); }
    QString texto(const QString& n) const { return e(n) ? e(n)->text() : QStringLiteral("<none>"); }
    void entrar(QWidget* w) { f->MostrarControl(w); }
    void salir(QWidget* w) { QTest::keyClick(w, Qt::Key_Tab); }
    // Enters the field, types the text after what it holds and leaves it with Tab.
    void teclear(const QString& campo, const QString& t) {
        entrar(e(campo));
        QTest::keyClicks(e(campo), t);
        salir(e(campo));
    }
    // A click on the box, as the user ticks or unticks it.
    void pulsar(const QString& n) {
        TCheckBoxEx* b = caja(n);
        ASSERT_TRUE(b) << n.toStdString();
        f->MostrarControl(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
};

}  // namespace empresa_prueba
