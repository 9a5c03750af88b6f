#pragma once
// The page set of the full application built straight from the readers, as the test of the names
// the page set reads and the participants' dump (tools/volcado_anexo.cpp) build it: the shipped
// templates and the full application in the program folder, the application made ready to print,
// and the print source over the readers the caller chooses.
#include "../../bench/AplicacionCompleta.h"
#include "FormularioZEMVOPrueba.h"
#include "PlantillasPrueba.h"
#include "printout/ImpresionPaginas.h"

#include <QFile>

namespace impresion_completa {

// The personnel pages' work space, kept apart from the form: what they write is not under test.
struct TTrabajoAparte : IEspacioTrabajo {
    void VaciarGrid(const QString&) override {}
    void AnyadirFila(const QString&, const QStringList&) override {}
    void AsignarTexto(const QString&, const QString&) override {}
};

// The form in the main window, with the shipped templates and the full application written as "completa".
struct Completa : zemvo_prueba::FormularioPrueba {
    void SetUp() override {
        FormularioPrueba::SetUp();
        testing_support::CopiarPlantillas(carpeta);
        testing_support::MessageRecorder escribiendo;  // the template's rules may speak while it is filled
        bench::EscribirAplicacionCompleta(QStringLiteral("completa"));
    }
};

// The open full application as a final page set needs it: where every edit holds an amount, the
// fields the build counts with hold whole numbers, and the project report is attached as the attach
// command leaves it.
inline void PrepararImpresion(TFZEMVO* f) {
    f->Edit(QStringLiteral("projdurada"))->setText(QStringLiteral("2"));
    f->Edit(QStringLiteral("dadgnemp"))->setText(QString::number(bench::kParticipantesCompleta));
    QFile memoria(f->CarpetaAdjuntos() + QStringLiteral("/memoria.pdf"));
    ASSERT_TRUE(memoria.open(QIODevice::WriteOnly));
    memoria.write("%PDF-1.4\n");
    memoria.close();
    f->Edit(QStringLiteral("ruta"))->setText(QStringLiteral("memoria.pdf"));
}

// The print source of the open application under the agency code "C1", read through `form` and
// `frame`; `envio` is the submission document page 1 carries.
inline TOrigenImpresion Origen(TFZEMVO* f, const ILecturaFormulario& form, const ILecturaFormulario& frame,
                               IEspacioTrabajo& trabajo, const QString& envio) {
    return {
        .Form = form,
        .Frame = frame,
        .Trabajo = trabajo,
        .Datos = f->Documento().documentElement().firstChildElement(QStringLiteral("datos")),
        .CodigoCabecera = QStringLiteral("C1"),
        .CarpetaAdjuntos = f->CarpetaAdjuntos(),
        .DocumentoEnvio = envio,
    };
}

}  // namespace impresion_completa
