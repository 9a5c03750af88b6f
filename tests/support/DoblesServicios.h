#pragma once
// Test doubles of the printout, submission and checker services. Each registers itself for its
// lifetime and records what it was asked; behaviour is set through its public members.
#include "printout/UServiciosImpresion.h"
#include "shell/UServiciosVerificador.h"
#include "submission/UServiciosEnvio.h"
#include "submission/UUtilXMLDadesEmpreses.h"

#include <QStringList>
#include <functional>

namespace testing_support {

// An empty company-data answer, read as the service's answers are, for doubles to fill.
inline std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType> RespuestaEmpresa() {
    return LeerEmpreses(QByteArrayLiteral("<empreses/>"));
}

class ImpresionPrueba : public IImpresion {
public:
    ImpresionPrueba() { SetImpresion(this); }
    ~ImpresionPrueba() override { SetImpresion(nullptr); }
    // One entry per call: "GenerarPDF borrador", "GenerarPDF final", "GenerarPDFSinCodigo",
    // "GenerarPlantillas", "GenerarPlantillasSinCodigo", "MostrarAvisoImpresion".
    QStringList llamadas;
    void GenerarPDF(IFormularioImpresion&, bool borrador, const TConjuntoPaginas&) override {
        llamadas << (borrador ? QStringLiteral("GenerarPDF borrador") : QStringLiteral("GenerarPDF final"));
    }
    void GenerarPDFSinCodigo(IFormularioImpresion&) override { llamadas << QStringLiteral("GenerarPDFSinCodigo"); }
    TConjuntoPaginas GenerarPlantillas(IFormularioImpresion&, bool, const QString&) override {
        llamadas << QStringLiteral("GenerarPlantillas");
        return {};
    }
    TConjuntoPaginas GenerarPlantillasSinCodigo(IFormularioImpresion&, bool, const QString&) override {
        llamadas << QStringLiteral("GenerarPlantillasSinCodigo");
        return {};
    }
    void MostrarAvisoImpresion() override { llamadas << QStringLiteral("MostrarAvisoImpresion"); }
};

// A submission whose exchanges answer as told. With respuestaCodigo "OK" ObtenerCodigo writes the
// code and "Presentada" through the form (the real one also writes the data file: set alObtenerCodigo
// to do that), with respuestaPaquete "DECATEGORIA" EnviarSolicitud accepts the package.
class EnvioPrueba : public IEnvio {
public:
    EnvioPrueba() { SetEnvio(this); }
    ~EnvioPrueba() override { SetEnvio(nullptr); }
    QString respuestaCodigo = QStringLiteral("OK");
    QString codigo = QStringLiteral("123456");
    QString respuestaPaquete = QStringLiteral("DECATEGORIA");
    bool confirmar = true;
    std::function<void(IFormularioEnvio&)> alObtenerCodigo;  // runs after a successful code request
    std::function<std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType>(const QString&)> empresa;
    QStringList llamadas;
    QStringList erroresMostrados;  // the last error as each code-error dialog received it
    QString ultimoError;

    int ObtenerCodigo(IFormularioEnvio& form) override {
        llamadas << QStringLiteral("ObtenerCodigo");
        if (respuestaCodigo != QLatin1String("OK")) {
            ultimoError = QStringLiteral("S'ha produït el següent error:.") + respuestaCodigo;
            return 0;
        }
        form.AsignarCabeceraEnvio(codigo, QStringLiteral("Presentada"), QString());
        if (alObtenerCodigo) alObtenerCodigo(form);
        return 1;
    }
    void EnviarSolicitud(IFormularioEnvio& form) override {
        llamadas << QStringLiteral("EnviarSolicitud");
        if (respuestaPaquete == QLatin1String("DECATEGORIA")) {
            form.MostrarCodigoConBarras(codigo);
            form.BloquearFormulario();
            form.AsignarEstado(QStringLiteral("Presentada"));
            form.GuardarSolicitud();
        } else {
            ultimoError = QStringLiteral("S'ha produït el següent error:.") + respuestaPaquete;
        }
    }
    QString UltimoErrorEnvio() const override { return ultimoError; }
    std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType> ConsultarEmpresa(const QString& cif) override {
        llamadas << QStringLiteral("ConsultarEmpresa ") + cif;
        return empresa ? empresa(cif) : nullptr;
    }
    bool ConfirmarEnvio() override {
        llamadas << QStringLiteral("ConfirmarEnvio");
        return confirmar;
    }
    void MostrarErrorCodigo(IFormularioEnvio&) override {
        llamadas << QStringLiteral("MostrarErrorCodigo");
        erroresMostrados << ultimoError;
    }
};

class VerificadorPrueba : public IVerificador {
public:
    VerificadorPrueba() { SetVerificador(this); }
    ~VerificadorPrueba() override { SetVerificador(nullptr); }
    bool arranca = true;
    std::function<void()> mientras;  // runs while the "checker" runs (e.g. to look at check.xml)
    QString programa, carpeta;
    QStringList argumentos;
    int veces = 0;
    bool EjecutarYEsperar(const QString& p, const QStringList& a, const QString& c) override {
        ++veces;
        programa = p;
        argumentos = a;
        carpeta = c;
        if (!arranca) return false;
        if (mientras) mientras();
        return true;
    }
};

}  // namespace testing_support
