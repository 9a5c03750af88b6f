/*
 * Carries one HTTP exchange from a connection description to an outcome written back into that
 * same description. The client is first built and configured, then run with the verb the
 * description names, and what it recorded becomes either a reply with an empty code, or a code
 * with a sentence. Preparation must succeed before the run, which fails without a client. An
 * exchange that fails on the network still counts as run: the caller sees it in the code, not in
 * the returned value.
 */
#include "checker/USocketNoVisual.h"

#include <stdexcept>

TPeticionHTTP::TPeticionHTTP(const QString& idioma) {
    if (!idioma.isEmpty()) FIdioma = idioma;
}

TPeticionHTTP::~TPeticionHTTP() = default;

bool TPeticionHTTP::iniciar() {
    try {
        if (!FConexion)
            throw std::runtime_error(FIdioma == QLatin1String("es")
                                         ? "Antes de llamar al procedimiento iniciar debe configurar el conf_conexion."
                                         : "Abans de cridar al procediment iniciar deu configurar el conf_conexion.");
        // The client is kept until Liberar, so a second call to iniciar reconfigures the same one.
        if (!FHttp) FHttp = std::make_unique<ThttpRTC>(TRevisionHttp::Verificador);
        if (FGrafico) FHttp->AsignarGrafico(FGrafico);
        tfConexion& c = *FConexion;
        AsignarProxyConexion(*FHttp, c);
        FHttp->AsignarSSL(c.SSL);
        // A time-out of 0 or less leaves the client's own setting in force.
        if (c.timeout >= 1) FHttp->AsignarTimeout(c.timeout);
        return true;
    } catch (const std::exception& e) {
        FError = QString::fromUtf8(e.what());
        return false;
    }
}

bool TPeticionHTTP::Ejecutar() {
    try {
        if (!FConexion || !FHttp) throw std::runtime_error("conf_conexion");
        if (FConexion->metodo == QLatin1String("POST")) {
            EjecutarPost();
        } else if (FConexion->metodo == QLatin1String("GET")) {
            EjecutarGet();
        } else {
            // An unknown method is told apart from an interrupted run by its empty reason.
            FError.clear();
            return false;
        }
        GuardarResultado();
        return true;
    } catch (const std::exception& e) {
        FError = QString::fromUtf8(e.what());
        return false;
    }
}

void TPeticionHTTP::EjecutarPost() { Intercambio(true); }
void TPeticionHTTP::EjecutarGet() { Intercambio(false); }

void TPeticionHTTP::Intercambio(bool post) {
    tfConexion& c = *FConexion;
    NormalizarServidor(c);
    try {
        if (post) FHttp->Post(c.servidor, c.puerto, FRespuesta, &c.parametros, c.ruta);
        else FHttp->Get(c.servidor, c.puerto, FRespuesta, &c.parametros, c.ruta);
    } catch (...) {
        // the outcome is what the client recorded
    }
}

void TPeticionHTTP::GuardarResultado() {
    tfConexion& c = *FConexion;
    if (!FHttp->FFallo() && FRespuesta) {
        c.respuesta = *FRespuesta;
        c.codigo.clear();
        return;
    }
    // A local failure is tested first because its sentence comes from the client's detail, not
    // from the code tables.
    c.codigo = FHttp->FCodigo();
    if (FHttp->FFalloLocal() != TFalloLocal::Ninguno) {
        c.texto = TextoFalloLocal(FHttp->FFalloLocal(), FHttp->FDetalle(), FIdioma == QLatin1String("es"));
        return;
    }
    if (c.codigo.isEmpty()) {
        // The client failed before any exchange (a bad address or port): a failure all the same,
        // with the client's reason, never an empty code that would read as a success.
        c.codigo = QStringLiteral("ERROR");
        c.texto = FHttp->FTexto();
        return;
    }
    QString t;
    // TextoRespuesta empties its output before reading the reply, so c.texto can't serve as both;
    // the separate t keeps the reply intact. A code that is no number raises here, and Ejecutar
    // turns that into false with a reason.
    TextoRespuesta(c.codigo, c.texto, FIdioma, t);
    c.texto = t;
}

void TPeticionHTTP::Liberar() {
    // Dropped together with the client that supplied it, so the pointer does not outlive its
    // source.
    FRespuesta = nullptr;
    FHttp.reset();
}

void TPeticionHTTP::Cancelar() {
    try {
        if (FHttp) FHttp->Desconectar();
    } catch (...) {}
}
