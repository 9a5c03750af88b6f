#include "submission/UEnvioDatos.h"

#include "common/FicheroDatos.h"
#include "common/UConstantes.h"
#include "common/UTCrypto.h"
#include "common/UUtilB64.h"
#include "common/UUtilidades.h"
#include "common/Uxmlini.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/ProgramFolder.h"
#include "submission/UConUsuario.h"
#include "submission/UFSocket.h"
#include "submission/UGeneradorXMLSolicitud.h"
#include "submission/UPresentar.h"
#include "submission/UUtilXMLDadesEmpreses.h"

#include <QFile>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace {

QString g_errorEnvio;
bool g_consultaEnCurso = false;
// The user chose not to send again after a package without answer: no offline-code dialog follows.
bool g_reenvioRehusado = false;

const char kPaqueteSinRespuesta[] = "paqueteSinRespuesta";

// The connection window's style for every exchange of the submission.
constexpr int kEstilo = 3;
// Seconds the package and the company data may wait for their answer.
constexpr int kTimeoutLargo = 1800;

enum class TServicio { Obtener, Procesar, Datosempresa };

// What an exception leaves as the last error: the failure named, never an earlier request's text.
QString TextoFallo(const std::exception& e) {
    return QStringLiteral("No s'ha pogut completar l'operació: ") + QString::fromUtf8(e.what());
}

QString VersionAntigua(const char* final) {
    return QStringLiteral("Vostè té instal·lada la versió ") + constantes::Version() +
           QStringLiteral(" és necessari que es descarregui la darrera versió ") + QString::fromUtf8(final) + WebAgencia();
}

// conf.bd, read afresh (in memory) into a new description of the service's exchange.
tfConexion Conexion(TServicio servicio, int timeout) {
    QDomDocument doc = LeerConfiguracion();
    const TXMLIniType ini = GetIni(doc);
    const TXMLServletType s = ini.Get_Servlet();
    tfConexion c;
    c.servidor = s.Get_Servidor();
    c.puerto = s.Get_Puerto();
    switch (servicio) {
    case TServicio::Obtener: c.ruta = s.Get_Obtener(); break;
    case TServicio::Procesar: c.ruta = s.Get_Procesar(); break;
    case TServicio::Datosempresa: c.ruta = s.Get_Datosempresa(); break;
    }
    // The configuration has always stored the secure mode as "False".
    c.SSL = s.Get_Modo() == QLatin1String("False");
    const TXMLProxyType p = ini.Get_Proxy();
    if (p.Get_Activo() == QLatin1String("si")) {
        c.proxyServidor = p.Get_Server();
        c.proxyPuerto = p.Get_Pport();
        if (!p.Get_User().isEmpty()) {
            c.proxyUsuario = p.Get_User();
            c.proxyPassword = p.Get_Pwd();
        }
    }
    c.metodo = QStringLiteral("POST");
    c.timeout = timeout;
    c.parametros << QStringLiteral("proyecto=") + constantes::Proyecto()
                 << QStringLiteral("aplicacion=") + constantes::CodigoAplicacion()
                 << QStringLiteral("version=") + constantes::Version();
    return c;
}

// Leading and trailing blanks and control characters off.
QByteArray Recortar(const QByteArray& b) {
    qsizetype i = 0, j = b.size();
    while (i < j && static_cast<unsigned char>(b[i]) <= 0x20) ++i;
    while (j > i && static_cast<unsigned char>(b[j - 1]) <= 0x20) --j;
    return b.mid(i, j - i);
}

struct TRespuesta {
    QByteArray Bytes;  // trimmed
    QString Texto;     // the same as text
    QString Palabra() const {
        const qsizetype salto = Texto.indexOf(QLatin1String("\r\n"));
        return salto < 0 ? Texto : Texto.left(salto);
    }
};

// Runs the exchange. Nothing when it failed with a status (the last error then names it); else the
// reply, empty when no body came, with the last error cleared.
std::optional<TRespuesta> Ejecutar(tfConexion& c, bool modal) {
    if (modal) TFSocket::EjecutarModal(c, kEstilo);
    else TFSocket::EjecutarOculto(c, kEstilo);
    TRespuesta r;
    if (c.respuesta) {
        r.Bytes = Recortar(*c.respuesta);
        r.Texto = plat::fromCp1252(r.Bytes);
    } else {
        g_errorEnvio = c.texto + QStringLiteral(" (") + c.codigo + QLatin1Char(')');
    }
    if (!c.codigo.isEmpty()) return std::nullopt;
    g_errorEnvio.clear();
    return r;
}

void BorrarResultado() {
    const QString resultado = plat::programFolder() + QStringLiteral("resultado.htm");
    if (QFile::exists(resultado)) QFile::remove(resultado);
}

// The form's wait window for the scope, closed however the scope is left.
class TEspera {
public:
    explicit TEspera(IFormularioEnvio& form) : F(form) { F.IniciarEspera(); }
    ~TEspera() { Cerrar(); }
    void Cerrar() {
        if (FAbierta) F.FinalizarEspera();
        FAbierta = false;
    }

private:
    IFormularioEnvio& F;
    bool FAbierta = true;
};

// The packages without answer into the data file, with a fresh digest.
void MarcarFichero(IFormularioEnvio& form, const QStringList& codigos) {
    const QString ruta = RutaFicheroSolicitud(form.NombreSolicitud());
    QDomDocument fichero = LeerDocumentoCifrado(ruta);
    const TXMLSolicitudType raiz = GetSolicitud(fichero);
    SetPaquetesSinRespuesta(raiz.Get_Cabecera(), codigos);
    CalcularHash(raiz);
    GuardarDocumentoCifrado(fichero, ruta);
}

// The same into the form's document too, which the send command saves afterwards.
void MarcarSinRespuesta(IFormularioEnvio& form, const QStringList& codigos) {
    MarcarFichero(form, codigos);
    form.AsignarPaquetesSinRespuesta(codigos);
}

// The plain copy of the submission document beside the program lives only while the package is built.
struct TBorrarXMLEnvio {
    ~TBorrarXMLEnvio() { BorrarXMLEnvio(); }
};

}  // namespace

QString WebAgencia() { return QStringLiteral("https://www.azrie.example/zeriva"); }

QStringList PaquetesSinRespuesta(const TXMLCabeceraType& cabecera) {
    QStringList codigos;
    for (QDomElement e = cabecera.Elemento().firstChildElement(QLatin1String(kPaqueteSinRespuesta)); !e.isNull();
         e = e.nextSiblingElement(QLatin1String(kPaqueteSinRespuesta)))
        codigos << TextoElemento(e);
    return codigos;
}

void SetPaquetesSinRespuesta(const TXMLCabeceraType& cabecera, const QStringList& codigos) {
    QDomElement c = cabecera.Elemento();
    while (true) {
        const QDomElement e = c.firstChildElement(QLatin1String(kPaqueteSinRespuesta));
        if (e.isNull()) break;
        c.removeChild(e);
    }
    for (const QString& codigo : codigos) {
        QDomElement e = c.ownerDocument().createElement(QLatin1String(kPaqueteSinRespuesta));
        SetTextoElemento(e, codigo);
        c.appendChild(e);
    }
}

QString ExtractoRespuesta(const QString& respuesta) {
    // Line breaks stay, as the reply's lines are part of its meaning; any other control character,
    // and whatever could not be decoded, becomes a blank.
    QString out;
    out.reserve(qMin<qsizetype>(respuesta.size(), kExtractoRespuesta) + 1);
    for (const QChar ch : respuesta) {
        if (out.size() == kExtractoRespuesta) {
            out += QChar(0x2026);
            break;
        }
        const bool salto = ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
        out += salto || ch.isPrint() ? ch : QLatin1Char(' ');
    }
    return out;
}

// Asks whether to send an application again whose earlier packages went out without an answer.
bool ConfirmarReenvio(const QStringList& codigos) {
    const QString texto =
        (codigos.size() == 1
             ? QStringLiteral("Aquesta sol·licitud ja es va enviar a l'agència amb el codi OXALU ") + codigos.first()
             : QStringLiteral("Aquesta sol·licitud ja es va enviar a l'agència amb els codis OXALU ") +
                   codigos.join(QStringLiteral(", "))) +
        QStringLiteral(
            ", però la resposta no va arribar: és possible que l'agència l'hagi rebuda. Si la torna a "
            "enviar, es presentarà de nou amb un codi nou. Vol enviar-la igualment?");
    return plat::confirmDeletion(texto, plat::MsgKind::Warning);
}

int ObtenerCodigo(IFormularioEnvio& form) {
    g_errorEnvio.clear();
    g_reenvioRehusado = false;
    try {
        BorrarResultado();
        const TLecturasEnvio lecturas = form.LecturasEnvio();
        // A value the submission document cannot be built from stops the send before any request.
        const QString aviso = ComprobarCamposEnvio(*lecturas.Formulario);
        if (!aviso.isEmpty()) {
            g_errorEnvio = aviso;
            return 0;
        }
        const QString ruta = RutaFicheroSolicitud(form.NombreSolicitud());
        QDomDocument fichero = LeerDocumentoCifrado(ruta);
        const TXMLSolicitudType raiz = GetSolicitud(fichero);
        const QStringList sinRespuesta = PaquetesSinRespuesta(raiz.Get_Cabecera());
        if (!sinRespuesta.isEmpty() && !ConfirmarReenvio(sinRespuesta)) {
            g_reenvioRehusado = true;
            return 0;
        }

        tfConexion c = Conexion(TServicio::Obtener, 0);
        c.parametros << QStringLiteral("origen=") + RellenarCeros(lecturas.Formulario->Texto(QStringLiteral("solnif")), 9);
        const std::optional<TRespuesta> r = Ejecutar(c, true);
        if (!r) return 0;
        const QString palabra = r->Palabra();
        if (palabra == QLatin1String("version")) {
            g_errorEnvio = VersionAntigua("que trobarà a ");
            return 0;
        }
        if (palabra == QLatin1String("acceso")) {
            g_errorEnvio = QStringLiteral("Vosté no està autoritzat per a usar aquest servei.");
            return 0;
        }
        if (palabra != QLatin1String("OK")) {
            g_errorEnvio = QStringLiteral("S'ha produït el següent error:.") + ExtractoRespuesta(r->Texto);
            return 0;
        }
        const qsizetype salto = r->Texto.indexOf(QLatin1String("\r\n"));
        const QString codigo = salto < 0 ? QString() : r->Texto.mid(salto + 2);
        // An "OK" without a code cannot be sent under: no package would carry its code.
        if (codigo.isEmpty()) {
            g_errorEnvio = QStringLiteral("La resposta del servidor no es pot llegir: diu \"OK\" sense cap codi OXALU.");
            return 0;
        }
        // A control character (a NUL, an escape) cannot stay in the data file as it came: the code
        // stored would not be the agency's. The line breaks between its lines stay.
        const auto control = [](QChar ch) {
            return ch.category() == QChar::Other_Control && ch != QLatin1Char('\r') && ch != QLatin1Char('\n');
        };
        if (std::any_of(codigo.cbegin(), codigo.cend(), control)) {
            g_errorEnvio = QStringLiteral(
                "La resposta del servidor no es pot llegir: diu \"OK\" amb un codi OXALU que conté caràcters de control.");
            return 0;
        }
        // The code goes in with an empty status: "Presentada" is written once the package is accepted.
        const TXMLCabeceraType cabecera = raiz.Get_Cabecera();
        cabecera.Set_CodigoTAVEK(codigo);
        cabecera.Set_Estado(QString());
        const QString hash = CalcularHash(raiz);
        GuardarDocumentoCifrado(fichero, ruta);
        form.AsignarCabeceraEnvio(codigo, QString(), hash);
        return 1;
    } catch (const std::exception& e) {
        g_errorEnvio = TextoFallo(e);
        return 0;
    }
}

void EnviarSolicitud(IFormularioEnvio& form) {
    g_errorEnvio.clear();
    try {
        QString codigo;
        tfConexion c;
        QStringList sinRespuesta;
        {
            TEspera espera(form);
            BorrarResultado();
            const QDomDocument fichero = LeerDocumentoCifrado(RutaFicheroSolicitud(form.NombreSolicitud()));
            codigo = GetSolicitud(fichero).Get_Cabecera().Get_CodigoTAVEK();
            sinRespuesta = PaquetesSinRespuesta(GetSolicitud(fichero).Get_Cabecera());
            c = Conexion(TServicio::Procesar, kTimeoutLargo);

            QByteArray paquete;
            {
                const TBorrarXMLEnvio borrar;
                const TLecturasEnvio lecturas = form.LecturasEnvio();
                QString xml;
                GenerarXMLSolicitud(TOrigenEnvio{*lecturas.Formulario, *lecturas.Frame, lecturas.Raiz}, codigo, xml);
                paquete = form.PaqueteEnvio(codigo, {{QStringLiteral("xmltavek.xml"), ComprimirTextoBase64(xml.toUtf8())},
                                                     {QStringLiteral("xmltavek2.xml"), ComprimirTextoBase64(QByteArray())}});
            }
            c.parametros << QStringLiteral("codTAVEK=") + codigo
                         << QStringLiteral("xml=") + QString::fromLatin1(StreamABase64Alternativo(paquete))
                         << QStringLiteral("comprobacion=") + TCrypto::HashMD5(paquete);
        }

        // The package is marked in the data file before it goes out, so that an end of the program
        // while it is at the agency (a crash, a kill, a power cut) leaves the question for the next send.
        MarcarFichero(form, QStringList(sinRespuesta) << codigo);
        const std::optional<TRespuesta> r = Ejecutar(c, true);
        const bool perdida = !r && c.enviado && c.codigo == QLatin1String("0");
        if (!perdida) {
            // An answer came, or the package never went out whole: the mark goes. Left in place, it
            // would only make the next send ask once too often.
            try {
                MarcarFichero(form, sinRespuesta);
            } catch (const std::exception&) {}
        }
        if (!r) {
            // The package went out whole and no answer came: the agency may hold it.
            if (perdida) {
                g_errorEnvio += QStringLiteral(
                                    " El paquet es va enviar sencer, però no n'ha arribat la resposta: és "
                                    "possible que l'agència l'hagi rebut amb el codi OXALU ") +
                                codigo + QLatin1Char('.');
                try {
                    MarcarSinRespuesta(form, sinRespuesta << codigo);
                } catch (const std::exception& e) {
                    g_errorEnvio += QStringLiteral(" No s'ha pogut anotar a la sol·licitud: ") + QString::fromUtf8(e.what());
                }
            }
            return;
        }
        const QString palabra = r->Palabra();
        if (palabra == QLatin1String("version")) {
            g_errorEnvio = VersionAntigua("en ");
        } else if (palabra == QLatin1String("acceso")) {
            g_errorEnvio = QStringLiteral(
                "Vostè no està autoritzat per a usar aquest servei. Vostè ha de posar-se en contacte amb "
                "l'administrador, perquè li doni permís d'accés");
        } else if (palabra == QLatin1String("HASHROIN")) {
            g_errorEnvio = QStringLiteral(
                "Error al comprovar les dades amb el servidor, hi ha hagut una fallada quan s'estaven enviant les "
                "dades, per favor, torni a internar-lo més tard.");
        } else if (palabra == QLatin1String("DECATEGORIA")) {
            // The application is in: no earlier package needs asking about any more.
            if (!sinRespuesta.isEmpty()) form.AsignarPaquetesSinRespuesta({});
            form.MostrarCodigoConBarras(codigo);
            form.BloquearFormulario();
            form.AsignarEstado(QStringLiteral("Presentada"));
            try {
                form.GuardarSolicitud();
            } catch (const std::exception& e) {
                // The agency has the package: the user must know that the file does not say so yet.
                plat::error(QStringLiteral("La sol·licitud s'ha enviat, però no s'ha pogut desar: ") +
                            QString::fromUtf8(e.what()));
                return;
            }
            plat::information(QStringLiteral("Sol·licitud enviada amb èxit, ara pot imprimir la sol·licitud."));
        } else {
            g_errorEnvio = QStringLiteral("Error al contactar amb el servidor, si us plau intenteu-ho més tard. Error: ") +
                           ExtractoRespuesta(r->Texto);
        }
    } catch (const std::exception& e) {
        g_errorEnvio = TextoFallo(e);
    }
}

std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType> ConsultarEmpresa(const QString& cif) {
    // The hidden exchange keeps the interface running: a second tax-number field left meanwhile
    // would start a lookup inside this one's wait.
    if (g_consultaEnCurso) return nullptr;
    g_consultaEnCurso = true;
    struct TFin {
        ~TFin() { g_consultaEnCurso = false; }
    } fin;
    g_errorEnvio.clear();
    try {
        tfConexion c = Conexion(TServicio::Datosempresa, kTimeoutLargo);
        c.parametros << QStringLiteral("cif=") + cif;
        const std::optional<TRespuesta> r = Ejecutar(c, false);
        if (!r) return nullptr;
        const QString& t = r->Texto;
        if (t == QLatin1String("version")) {
            g_errorEnvio = VersionAntigua("que trobarà a ");
        } else if (t == QLatin1String("acceso")) {
            g_errorEnvio = QStringLiteral("Vosté no està autoritzat per a usar aquest servei.");
        } else if (t == QLatin1String("wsacceso")) {
            g_errorEnvio = QStringLiteral("No s'ha pogut contactar amb el servei de càrrega de dades.");
        } else if (t.startsWith(QLatin1String("wserror:"))) {
            g_errorEnvio = ExtractoRespuesta(QString(t).remove(QStringLiteral("wserror:")).trimmed());
        } else {
            return LeerEmpreses(r->Bytes);
        }
        return nullptr;
    } catch (const std::exception& e) {
        g_errorEnvio = TextoFallo(e);
        return nullptr;
    }
}

bool ConsultaEmpresaEnCurso() { return g_consultaEnCurso; }

void UltimoErrorEnvio(QString& texto) { texto = g_errorEnvio; }

// ---- The submission of the program --------------------------------------------------------------

TEnvioDatos::TEnvioDatos() { SetEnvio(this); }
TEnvioDatos::~TEnvioDatos() {
    if (&Envio() == this) SetEnvio(nullptr);
}

int TEnvioDatos::ObtenerCodigo(IFormularioEnvio& form) { return ::ObtenerCodigo(form); }
void TEnvioDatos::EnviarSolicitud(IFormularioEnvio& form) { ::EnviarSolicitud(form); }
QString TEnvioDatos::UltimoErrorEnvio() const { return g_errorEnvio; }
std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType> TEnvioDatos::ConsultarEmpresa(const QString& cif) {
    return ::ConsultarEmpresa(cif);
}

bool TEnvioDatos::ConfirmarEnvio() {
    TFConfirmacion confirmacion;
    plat::execModal(&confirmacion);
    return confirmacion.FAceptado;
}

void TEnvioDatos::MostrarErrorCodigo(IFormularioEnvio& form) {
    if (std::exchange(g_reenvioRehusado, false)) return;
    TFPresentar::AsignarMensaje(g_errorEnvio);
    TFPresentar presentar(form);
    plat::execModal(&presentar);
}
