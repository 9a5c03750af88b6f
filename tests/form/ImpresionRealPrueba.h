#pragma once
// The complete valid application in the real main window, ready to print through the real
// converter tools and Java; the PDFs are read back with poppler's tools. Skips where java or
// poppler-utils are missing.
#include "FormularioZEMVOPrueba.h"
#include "SolicitudValidaPrueba.h"
#include "test_impresion_entorno.h"

#include "printout/UServiciosImpresion.h"
#include "printout/Uimprimir.h"

#include <QProcess>
#include <QStandardPaths>

namespace impresion_real {

// What a tool writes to its standard output; "<no acaba>" when it runs past a minute.
inline QString Ejecutar(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000)) return QStringLiteral("<no acaba>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct ImpresionRealPrueba : zemvo_prueba::FormularioPrueba {
    std::unique_ptr<EntornoImpresion> entorno;
    TFimprimir aviso;
    TImpresionZERIVA impresion{&aviso};
    TFZEMVO* f = nullptr;

    void SetUp() override {
        const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
        if (java.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "needs java and poppler-utils";
        entorno = std::make_unique<EntornoImpresion>(java);
        FormularioPrueba::SetUp();
        solicitud_valida::PrepararCarpeta(carpeta);
        EntornoImpresion::CopiarConversor(carpeta);
        f = solicitud_valida::CrearYOmplir(*this);
        ASSERT_TRUE(f);
        ASSERT_FALSE(HasFatalFailure());
    }
};

}  // namespace impresion_real
