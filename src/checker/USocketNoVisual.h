#pragma once
// One HTTP exchange of the checker, without a window: prepared from a tfConexion, run with the
// checker's revision of the wrapper, its outcome written back into the tfConexion.
#include "checker/UThttpRTC.h"

#include <memory>

class TPeticionHTTP {
public:
    explicit TPeticionHTTP(const QString& idioma = {});
    ~TPeticionHTTP();

    // The caller's description from now on (not owned).
    void AsignarConexion(tfConexion* conexion) { FConexion = conexion; }
    void AsignarGrafico(IhttpGrafico* grafico) {
        if (grafico) FGrafico = grafico;
    }
    void AsignarIdioma(const QString& idioma) {
        if (!idioma.isEmpty()) FIdioma = idioma;
    }

    // Prepares the client from the description; false with the reason in Error().
    bool iniciar();
    // Runs the exchange the description's method names and stores its outcome; false for another
    // method or when an error interrupted it (reason in Error()).
    bool Ejecutar();
    void EjecutarPost();
    void EjecutarGet();
    void Liberar();
    // Ends the exchange in progress; it then ends as aborted.
    void Cancelar();

    const QString& Error() const { return FError; }
    const QString& Idioma() const { return FIdioma; }

private:
    void GuardarResultado();
    void Intercambio(bool post);

    IhttpGrafico* FGrafico = nullptr;
    tfConexion* FConexion = nullptr;
    QString FIdioma = QStringLiteral("es");
    std::unique_ptr<ThttpRTC> FHttp;
    QString FError;
    const QByteArray* FRespuesta = nullptr;
};
