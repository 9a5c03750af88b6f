/*
 * Supplies a do-nothing submission until a real one is registered, and default form operations
 * that throw for forms that do not override them.
 */
#include "submission/UServiciosEnvio.h"

#include <stdexcept>

TLecturasEnvio IFormularioEnvio::LecturasEnvio() {
    throw std::runtime_error("Aquest formulari no genera el document d'enviament.");
}

QByteArray IFormularioEnvio::PaqueteEnvio(const QString&, const QList<QPair<QString, QByteArray>>&) {
    throw std::runtime_error("No s'ha pogut generar el conjunt de pàgines de la sol·licitud.");
}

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

// The pointer is tested on each call, so SetEnvio takes effect at the next one; do not keep the
// reference across a change of registration.
IEnvio& Envio() { return g_envio ? *g_envio : g_vacio; }
void SetEnvio(IEnvio* envio) { g_envio = envio; }
