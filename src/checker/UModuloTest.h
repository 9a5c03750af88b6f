#pragma once
// The checker's internet step: the address list built from the check request, the comparison of
// the application's proxy with the computer's, the internet probe and the service probes.
#include "checker/USocketNoVisual.h"
#include "common/checkxml.h"

#include <QList>
#include <memory>

// One address to test.
struct TURLObj {
    std::shared_ptr<tfConexion> conexion = std::make_shared<tfConexion>();
    QString codigo;       // empty after success, "PROXY" after a proxy message, else the failure code
    QString texto;        // "Correcte" / "Correcto", the proxy message or the failure's message
    QString descripcion;  // shown instead of the address when not empty
};
using TListaURLObj = QList<TURLObj>;

struct TProxy {
    bool usa = false;
    QString servidor;
    int puerto = 0;
    bool autentica = false;
    QString usuario;
    QString password;
};

// The internet probe's web server: a public server answering a plain GET; a setting ("host:port"
// in ZERIVA_SONDA_INTERNET, or set here by a test; an empty host goes back to the default).
void EstablecerSondaInternet(const QString& host, const QString& puerto);
QString HostSondaInternet();
QString PuertoSondaInternet();

// Entry 0: the internet probe; entries 1..n: the request's url elements in order. Every entry
// carries the given proxy settings.
TListaURLObj ConstruirListaURL(const checkxml::TXMLVigrelType& vigrel, const QString& proxyServidor, const QString& proxyPuerto,
                               const QString& proxyUsuario, const QString& proxyPassword);

class TVigrel {
public:
    explicit TVigrel(const QString& idioma = {}) : FIdioma(idioma) {}
    void AsignarIdioma(const QString& idioma) { FIdioma = idioma; }

    // The proxy comparison and the probe of entry 0; true when the probe succeeded. A proxy
    // message cuts the list down to entry 0. A proxy port that is no whole number raises.
    bool ComprobarInternet(const QString& proxyServidor, const QString& proxyPuerto, const QString& proxyUsuario,
                           const QString& proxyPassword, TListaURLObj& lista, IhttpGrafico* grafico);
    // Probes one service address (15 s receive time-out) and writes its result.
    void ComprobarURL(IhttpGrafico* grafico, TURLObj& entrada);
    // Disconnects the probe in progress, if any.
    void Cancelar();

private:
    // The common steps of a probe; false when the request could not be made or run (the entry then
    // carries the failure, see the .cpp).
    bool Sondear(TURLObj& entrada);
    QString Correcte() const;

    IhttpGrafico* FGrafico = nullptr;
    TPeticionHTTP* FPeticion = nullptr;
    QString FIdioma;
};
