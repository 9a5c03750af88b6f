#include "submission/UServiciosEnvio.h"

namespace {

class TEnvioVacio : public IEnvio {
public:
    int ObtenerCodigo(IFormularioEnvio&) override { return 0; }
    void EnviarSolicitud(IFormularioEnvio&) override {}
    QString UltimoErrorEnvio() const override { return {}; }
    std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType> ConsultarEmpresa(const QString&) override { return nullptr; }
    bool ConfirmarEnvio() override { return false; }
    void MostrarErrorCodigo(IFormularioEnvio&) override {}
};

TEnvioVacio g_vacio;
IEnvio* g_envio = nullptr;

}  // namespace

IEnvio& Envio() { return g_envio ? *g_envio : g_vacio; }
void SetEnvio(IEnvio* envio) { g_envio = envio; }
