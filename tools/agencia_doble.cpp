// A local stand-in for the agency's submission service, for tests and for trying the program by
// hand: it answers the code request, the package and the company-data request over HTTP or HTTPS,
// records every request it receives, can hold an answer or drop the connection, and can act as an
// HTTP proxy (with or without credentials). It listens on 127.0.0.1 only.
#include "common/UTCrypto.h"
#include "common/Uxmlini.h"
#include "platform/ProgramFolder.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <cstdio>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <utility>

namespace {

// Help text that main passes to the command-line parser as the application description. It holds
// raw UTF-8 bytes, so it has to go through QString::fromUtf8 for the Catalan accents to print
// correctly.
const char kAyuda[] =
    "Doble local del servei de presentació de l'agència (proves i ús manual).\n"
    "\n"
    "Escolta només a 127.0.0.1. En arrencar escriu a la sortida estàndard una línia\n"
    "\"PUERTO <n>\" amb el port on escolta (amb --puerto 0, el valor per defecte, un port lliure).\n"
    "\n"
    "Respon, sobre els camins configurats:\n"
    "  --obtener CAMÍ       (defecte /zeriva/obtener)      \"OK\" CR LF i un codi nou\n"
    "  --procesar CAMÍ      (defecte /zeriva/procesar)     \"DECATEGORIA\"\n"
    "  --datosempresa CAMÍ  (defecte /zeriva/datosempresa) un document empreses per al cif=\n"
    "  --conf FITXER        pren els tres camins del conf.bd xifrat indicat\n"
    "L'arrel / respon una pàgina 200 (com un servidor web qualsevol); un altre camí respon 404.\n"
    "\n"
    "  --tls CERT.pem,CLAU.pem   serveix HTTPS amb aquest certificat i clau (el client verifica\n"
    "                            la cadena i el nom: el certificat ha de ser per a 127.0.0.1 o\n"
    "                            localhost i d'una autoritat en què el client confiï)\n"
    "  --respuestas FITXER  respostes triades per camí, rellegides a cada petició (JSON):\n"
    "      {\"/zeriva/obtener\": {\"estado\": 500, \"cuerpo\": \"...\", \"cabeceras\": {\"Location\": \"...\"},\n"
    "                           \"retener_ms\": 1500, \"retener\": true, \"cerrar\": true,\n"
    "                           \"marco\": \"troceado\", \"cortar\": 10, \"tamano\": 1000000,\n"
    "                           \"goteo_ms\": 200}}\n"
    "      sense estado ni cuerpo, la resposta de l'agència per al camí, amb la resta d'opcions;\n"
    "      retener: no respon mai (per a cancel·lar i per als temps d'espera);\n"
    "      cerrar: tanca la connexió sense respondre cap estat;\n"
    "      marco: com s'acaba el cos: \"longitud\" (Content-Length, per defecte), \"troceado\"\n"
    "             (chunked), \"http10\" (HTTP/1.0, el tancament) o \"cierre\" (HTTP/1.1 amb\n"
    "             Connection: close, sense longitud ni trossos);\n"
    "      cortar: tanca la connexió després d'aquests bytes del cos (una resposta tallada);\n"
    "      tamano: un cos d'aquests bytes, el cuerpo repetit (o \"x\"), enviat a mesura que surt;\n"
    "      goteo_ms: el cos d'un en un byte, un cada tants mil·lisegons;\n"
    "      fin_troceado: en un cos chunked, els bytes que el tanquen en lloc de \"0\\r\\n\\r\\n\"\n"
    "             (p. ex. \"0\\r\\n\", \"0\\r\", \"5\\r\\n\" o \"5\\r\\nDEC\"); després tanca la connexió\n"
    "      tancar: com acaba la connexió després de la resposta: \"ordenat\" (per defecte; amb\n"
    "             TLS, l'avís de tancament close_notify abans), \"sense_avis\" (TLS: tanca la\n"
    "             connexió TCP sense close_notify, com qui la talla pel camí) o \"reinici\"\n"
    "             (un reinici TCP, RST, en lloc del tancament)\n"
    "  --registro FITXER    afegeix una línia JSON per petició rebuda (mètode, destí, capçaleres,\n"
    "                       cos en Base64, si ha arribat com a proxy, si era TLS)\n"
    "  --proxy-usuario U --proxy-password P   com a proxy, exigeix aquestes credencials (Basic)\n"
    "Tota petició en forma absoluta (\"POST http://host:port/camí\") o CONNECT es tracta com a proxy.\n"
    "La resposta triada per a \"CONNECT\" dona forma a la del proxy a un CONNECT, escrita d'un sol cop:\n"
    "      {\"CONNECT\": {\"interinas\": 2, \"tras_connect\": \"HTTP/1.1 200 OK...\", \"cerrar\": true}}\n"
    "      interinas: respostes \"100 Continue\" abans del 200;\n"
    "      tras_connect: bytes en clar just després del 200, abans de cap TLS (com qui n'hi\n"
    "             injecta pel camí); una llista en dona un a cada CONNECT, per ordre, i l'últim\n"
    "             a la resta;\n"
    "      cerrar: tanca la connexió després d'escriure-ho, sense obrir el túnel cap al servidor.\n"
    "\n"
    "  --programa CARPETA   apunta el conf.bd de la carpeta del programa al doble: hi escriu el\n"
    "                       servidor 127.0.0.1, el port i el mode (HTTP, o HTTPS amb --tls), i el\n"
    "                       doble respon els camins que el conf.bd ja hi tenia; la resta de la\n"
    "                       configuració (el proxy inclòs) queda com estava\n"
    "\n"
    "Ús manual: des del dipòsit, \"make agencia\" (port 8080; AGENCIA_PUERTO=n per a un altre)\n"
    "arrenca el doble amb --programa build/bin; després, en un altre terminal,\n"
    "  ZERIVA_SONDA_INTERNET=127.0.0.1:8080 make run\n"
    "arrenca el programa, que envia les sol·licituds al doble, i el comprovador (Vigrel) fa\n"
    "també la prova d'accés a internet contra el doble. El conf.bd ha de tenir la connexió\n"
    "directa (sense proxy), com el que s'instal·la. Per provar el proxy, arrenqueu un segon doble\n"
    "i poseu-lo com a servidor proxy a Configurar Internet (127.0.0.1 i el seu port).\n";

// Settings taken from the command line. main fills them before the server listens and the
// connections then just read them. The three paths are compared for exact equality with the path
// of a request, so a trailing slash or a different case gives a 404.
struct TOpciones {
    QString obtener = QStringLiteral("/zeriva/obtener");
    QString procesar = QStringLiteral("/zeriva/procesar");
    QString datosempresa = QStringLiteral("/zeriva/datosempresa");
    QString respuestas;
    QString registro;
    QString proxyUsuario;
    QString proxyPassword;
    // Made only once the application exists: a TLS object made before it reaches for Qt's TLS
    // backend too early.
    std::optional<QSslCertificate> certificado;
    // Both optionals are dereferenced for each connection once tls is true, so main sets tls last,
    // after certificate and key have been loaded and found not null.
    std::optional<QSslKey> clave;
    bool tls = false;
};

TOpciones g;
// Incremented before use, so the first code given out is 18000001 and the next 18000002. The count
// starts again with each run.
int gCodigos = 0;
int gConnects = 0;  // CONNECTs received

// Reason phrase for the status line. A status not listed here still goes out with its own number,
// followed by the word "Status".
QByteArray frase(int estado) {
    switch (estado) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

// A parsed request. Headers stay in a list, in the order received and with duplicates, because the
// register writes them out just as they came.
struct TPeticion {
    QByteArray metodo, destino, version;
    QList<QPair<QByteArray, QByteArray>> cabeceras;
    QByteArray cuerpo;
    // Header names match without regard to case and the first of several equal ones wins. An
    // absent header gives an empty value, the same as a header sent empty.
    QByteArray cabecera(const char* nombre) const {
        for (const auto& c : cabeceras)
            if (c.first.compare(nombre, Qt::CaseInsensitive) == 0) return c.second;
        return {};
    }
};

// Appends one request to the register. Servir, Reenviar and Tunel call it before they do anything
// else, so requests that are held, dropped or refused with 407 are recorded too.
void registrar(const TPeticion& p, bool proxy, bool tls) {
    if (g.registro.isEmpty()) return;
    QJsonObject o;
    o.insert(QStringLiteral("metodo"), QString::fromLatin1(p.metodo));
    o.insert(QStringLiteral("destino"), QString::fromLatin1(p.destino));
    QJsonArray cab;
    // Each header becomes a [name, value] pair in an array; a JSON object would lose the order and
    // merge repeated names.
    for (const auto& c : p.cabeceras) cab.append(QJsonArray{QString::fromLatin1(c.first), QString::fromLatin1(c.second)});
    o.insert(QStringLiteral("cabeceras"), cab);
    // Base64 keeps the exact bytes of the body, which need not be valid text in any encoding.
    o.insert(QStringLiteral("cuerpo"), QString::fromLatin1(p.cuerpo.toBase64()));
    o.insert(QStringLiteral("proxy"), proxy);
    o.insert(QStringLiteral("tls"), tls);
    QFile f(g.registro);
    // The file is opened and closed for each request, so the line is on file before the answer
    // goes out and a test can read it as soon as it has its reply. If the file cannot be opened,
    // the request is served without a record.
    if (f.open(QIODevice::Append)) {
        f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        f.flush();
    }
}

// Reads the file again at each call, so a test can change the answers while the server runs. No
// file, an unreadable one, invalid JSON and a path that is not listed all give an empty object,
// which callers take as "nothing chosen".
QJsonObject respuestaElegida(const QString& camino) {
    if (g.respuestas.isEmpty()) return {};
    QFile f(g.respuestas);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object().value(camino).toObject();
}

// An answer before its framing.
struct TRespuestaHttp {
    int estado = 200;
    QByteArray cuerpo;
    QJsonObject cabeceras;
    QByteArray tipo = "text/plain; charset=windows-1252";
};

TRespuestaHttp respuestaHttp(int estado, const QByteArray& cuerpo, const QJsonObject& cabeceras = {},
                             const QByteArray& tipo = "text/plain; charset=windows-1252") {
    return {estado, cuerpo, cabeceras, tipo};
}

// How the body of an answer ends.
enum class TMarco { Longitud, Troceado, Http10, Cierre };

// An empty or unknown name falls back to Content-Length framing, which is also what a path with no
// chosen answer gets.
TMarco marcoDe(const QString& nombre) {
    if (nombre == QLatin1String("troceado")) return TMarco::Troceado;
    if (nombre == QLatin1String("http10")) return TMarco::Http10;
    if (nombre == QLatin1String("cierre")) return TMarco::Cierre;
    return TMarco::Longitud;
}

// The status line and headers of an answer whose body has `largo` bytes.
QByteArray cabecera(const TRespuestaHttp& r, TMarco marco, qint64 largo) {
    // The headers chosen by the test are added after the fixed ones and do not replace them. The
    // blank line that ends the header block is part of the result, so the body can be written
    // straight after it.
    QByteArray c =
        (marco == TMarco::Http10 ? "HTTP/1.0 " : "HTTP/1.1 ") + QByteArray::number(r.estado) + ' ' + frase(r.estado) + "\r\n";
    c += "Content-Type: " + r.tipo + "\r\n";
    // The length announced is the full one even when the body will be cut short; that mismatch is
    // how the client can tell that the answer was truncated.
    if (marco == TMarco::Longitud) c += "Content-Length: " + QByteArray::number(largo) + "\r\n";
    if (marco == TMarco::Troceado) c += "Transfer-Encoding: chunked\r\n";
    if (marco != TMarco::Http10) c += "Connection: close\r\n";
    for (auto it = r.cabeceras.begin(); it != r.cabeceras.end(); ++it)
        c += it.key().toLatin1() + ": " + it.value().toString().toLatin1() + "\r\n";
    return c + "\r\n";
}

// The whole answer with its Content-Length.
QByteArray enLongitud(const TRespuestaHttp& r) { return cabecera(r, TMarco::Longitud, r.cuerpo.size()) + r.cuerpo; }

// Form fields of a request's body or query, decoded from their Windows-1252 bytes.
QHash<QString, QString> campos(const TPeticion& p) {
    // The fields come from the body unless the request is a GET with a query, in which case the
    // text after the '?' is used.
    QByteArray texto = p.cuerpo;
    const qsizetype q = p.destino.indexOf('?');
    if (p.metodo == "GET" && q >= 0) texto = p.destino.mid(q + 1);
    QHash<QString, QString> out;
    for (const QByteArray& par : texto.split('&')) {
        const qsizetype igual = par.indexOf('=');
        // A piece without '=' is skipped: "a&cif=B1" gives just the field cif. When a name is
        // repeated, the last value stays.
        if (igual < 0) continue;
        QByteArray v = par.mid(igual + 1);
        // Plus signs must turn into spaces before the percent decoding. "a+b%2Bc" gives "a b+c";
        // in the other order the encoded plus would become a space as well.
        v.replace('+', ' ');
        out.insert(QString::fromLatin1(par.left(igual)), QString::fromLatin1(QByteArray::fromPercentEncoding(v)));
    }
    return out;
}

// What the agency answers when the test chose nothing for the path.
TRespuestaHttp respuestaAgencia(const TPeticion& p, const QString& camino) {
    // Built from the request's own fields and the configured paths. If two paths are configured
    // alike, the first comparison below wins.
    const QHash<QString, QString> c = campos(p);
    if (camino == g.obtener || camino == g.procesar || camino == g.datosempresa) {
        // A request without a version field counts as 1.0. Any other version gets the single word
        // "version", with status 200, on all three agency paths.
        if (c.value(QStringLiteral("version"), QStringLiteral("1.0")) != QLatin1String("1.0"))
            return respuestaHttp(200, "version");
    }
    if (camino == g.obtener) return respuestaHttp(200, "OK\r\n" + QByteArray::number(18000000 + ++gCodigos));
    if (camino == g.procesar) return respuestaHttp(200, "DECATEGORIA");
    if (camino == g.datosempresa) {
        // Escaped because the value goes into XML text; a '<' or '&' in it would otherwise break
        // the document. The single arg call below fills both places marked %1.
        const QString cif = c.value(QStringLiteral("cif")).toHtmlEscaped();
        const QString xml = QStringLiteral(
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><empreses><empresa><nif>%1</nif>"
                                "<nom>Empresa de prova %1</nom><animlucre>S</animlucre></empresa></empreses>")
                                .arg(cif);
        return respuestaHttp(200, xml.toUtf8(), {}, "text/xml; charset=utf-8");
    }
    // The root stands in for a public web server (the checker's internet probe).
    if (camino == QLatin1String("/"))
        return respuestaHttp(200, "<html><body><p>Doble de l'agència</p></body></html>", {}, "text/html");
    // The path comes from the client and is put into HTML, so it is escaped first.
    return respuestaHttp(404, "<html><body><h1>404 Not Found</h1><p>" + camino.toHtmlEscaped().toUtf8() + "</p></body></html>",
                         {}, "text/html");
}

// With neither user nor password configured, every request passes. Otherwise the whole header
// value must match exactly: user "u" with password "p" requires "Basic dTpw", the Base64 of "u:p".
bool credencialesProxyValidas(const TPeticion& p) {
    if (g.proxyUsuario.isEmpty() && g.proxyPassword.isEmpty()) return true;
    const QByteArray esperado = "Basic " + (g.proxyUsuario + QLatin1Char(':') + g.proxyPassword).toUtf8().toBase64();
    return p.cabecera("Proxy-Authorization") == esperado;
}

// A complete answer, framing included, ready for Responder. It closes the connection, so the
// client has to repeat the request with credentials on a new one.
const QByteArray kPide407 =
    "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"doble\"\r\n"
    "Content-Length: 0\r\nConnection: close\r\n\r\n";

// Bytes of a body written at a time, and how many may wait in the socket before more are made: a
// body of any size goes out without being held whole in memory.
constexpr qint64 kPieza = 64 * 1024;
// Checked before each piece is written, so the queue can pass this limit by up to one piece: with
// a little under 256 KiB waiting, another 64 KiB is still added.
constexpr qint64 kEnCola = 256 * 1024;

// One client connection: one request, one answer, then the connection closes.
class TConexion : public QObject {
public:
    // The connection is a child of its socket, so deleting the socket when it disconnects also
    // destroys this object, along with its timers and the onward socket. Nobody else has to keep
    // or delete the pointer.
    TConexion(QTcpSocket* s, bool tls) : QObject(s), s_(s), tls_(tls) {
        connect(s_, &QTcpSocket::readyRead, this, [this] { Leer(); });
        connect(s_, &QTcpSocket::disconnected, s_, &QObject::deleteLater);
    }

private:
    void Leer() {
        // This test must come before the one on hecho_, which is also true by the time a tunnel
        // exists; the other way round, everything the client sends through the tunnel would be
        // thrown away.
        if (tunel_) {
            tunel_->write(s_->readAll());
            return;
        }
        // The one request has already been taken. Later bytes are read and dropped so that they do
        // not pile up in the socket.
        if (hecho_) {
            s_->readAll();
            return;
        }
        // A request may arrive in several reads, so the bytes gather here and parsing starts
        // afresh on each read until headers and body are complete.
        buf_ += s_->readAll();
        const qsizetype fin = buf_.indexOf("\r\n\r\n");
        if (fin < 0) return;
        TPeticion p;
        const QList<QByteArray> lineas = buf_.left(fin).split('\n');
        // value() gives an empty string for a missing part, so a malformed first line yields empty
        // fields instead of an index out of range.
        const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
        p.metodo = primera.value(0);
        p.destino = primera.value(1);
        p.version = primera.value(2);
        for (qsizetype i = 1; i < lineas.size(); ++i) {
            const QByteArray l = lineas[i].trimmed();
            const qsizetype dp = l.indexOf(':');
            if (dp > 0) p.cabeceras.append({l.left(dp).trimmed(), l.mid(dp + 1).trimmed()});
        }
        // No Content-Length, or one that is not a number, reads as 0 and the request is complete
        // at the end of its headers.
        const qsizetype largo = p.cabecera("Content-Length").toLongLong();
        // The 4 skips the blank-line mark. With fin at 100 and a length of 20, the body starts at
        // byte 104 and the request waits until 124 bytes are in.
        if (buf_.size() - (fin + 4) < largo) return;
        p.cuerpo = buf_.mid(fin + 4, largo);
        // Set before the request is handed on, so bytes that arrive while an answer is delayed or
        // being written cannot start a second one.
        hecho_ = true;
        if (p.metodo == "CONNECT") return Tunel(p);
        if (p.destino.startsWith("http://")) return Reenviar(p);
        Servir(p);
    }

    // Answers a request addressed to this server. It settles every field that describes the answer
    // and then leaves the writing to Emitir, at once or after the chosen delay.
    void Servir(const TPeticion& p) {
        registrar(p, false, tls_);
        QString camino = QString::fromLatin1(p.destino);
        // The query is cut off before the lookup: "/zeriva/datosempresa?cif=B1" is looked up as
        // "/zeriva/datosempresa". respuestaAgencia still sees the full target in p.
        camino.truncate(camino.indexOf(QLatin1Char('?')) >= 0 ? camino.indexOf(QLatin1Char('?')) : camino.size());
        const QJsonObject elegida = respuestaElegida(camino);
        if (elegida.value(QStringLiteral("cerrar")).toBool()) {
            s_->disconnectFromHost();
            return;
        }
        if (elegida.value(QStringLiteral("retener")).toBool()) return;  // until the client gives up
        TRespuestaHttp r;
        // Either key is enough to replace the agency's answer. A missing estado then means 200 and
        // a missing cuerpo an empty body.
        if (elegida.contains(QStringLiteral("estado")) || elegida.contains(QStringLiteral("cuerpo")))
            r = respuestaHttp(elegida.value(QStringLiteral("estado")).toInt(200),
                              elegida.value(QStringLiteral("cuerpo")).toString().toUtf8(),
                              elegida.value(QStringLiteral("cabeceras")).toObject());
        else r = respuestaAgencia(p, camino);
        marco_ = marcoDe(elegida.value(QStringLiteral("marco")).toString());
        cuerpo_ = r.cuerpo;
        // The announced size is separate from the text to repeat: "DEC" with a tamano of 8 goes
        // out as "DECDECDE". Without tamano the body goes out once, as it is.
        largo_ = elegida.contains(QStringLiteral("tamano")) ? qint64(elegida.value(QStringLiteral("tamano")).toDouble())
                                                            : cuerpo_.size();
        // Trozo takes a remainder by the size of cuerpo_, so a body with bytes to send must have
        // something to repeat.
        if (cuerpo_.isEmpty() && largo_ > 0) cuerpo_ = "x";
        // -1 means no cut. 0 is a real cut: the headers go out, then the connection ends without a
        // byte of body.
        corte_ = elegida.contains(QStringLiteral("cortar")) ? qint64(elegida.value(QStringLiteral("cortar")).toDouble()) : -1;
        goteoMs_ = elegida.value(QStringLiteral("goteo_ms")).toInt(0);
        tancar_ = elegida.value(QStringLiteral("tancar")).toString();
        finTroceado_ = elegida.contains(QStringLiteral("fin_troceado"))
                           ? elegida.value(QStringLiteral("fin_troceado")).toString().toLatin1()
                           : QByteArray("0\r\n\r\n");
        // Built once largo_ and marco_ are settled, since both appear in the headers.
        cabecera_ = cabecera(r, marco_, largo_);
        const int demora = elegida.value(QStringLiteral("retener_ms")).toInt(0);
        if (demora <= 0) return Emitir();
        // The client may leave during the delay and take this object with it. The timer has this
        // object as its context and the guarded pointer is checked as well, so a late tick touches
        // nothing.
        QPointer<TConexion> yo(this);
        QTimer::singleShot(demora, this, [yo] {
            if (yo) yo->Emitir();
        });
    }

    // The answer chosen in Servir, in its framing, cut where asked.
    void Emitir() {
        s_->write(cabecera_);
        // At full speed each drain of the socket asks for more body. In drip mode the timer alone
        // sets the pace; this signal would send the next byte as soon as the last one had left.
        if (goteoMs_ <= 0) connect(s_, &QIODevice::bytesWritten, this, [this] { Bombear(); });
        Bombear();
    }

    // Writes the body on as the socket drains (or one byte a tick), then closes.
    void Bombear() {
        // bytesWritten goes on firing after the last piece; without this test the closing bytes
        // would be written again and the connection ended twice.
        if (cerrado_) return;
        // Where the sending stops. A cut beyond the end of the body is limited to the body's
        // length.
        const qint64 fin = corte_ >= 0 ? qMin(corte_, largo_) : largo_;
        while (enviado_ < fin && s_->bytesToWrite() < kEnCola) {
            // A chunked body goes out in three chunks at least, so that even a short one is split.
            const qint64 pieza = goteoMs_ > 0 ? 1 : marco_ == TMarco::Troceado ? qMin(kPieza, largo_ / 3 + 1) : kPieza;
            // n is the size a chunk declares and salen what really goes out. A chunked body of 9
            // bytes cut at 5 has pieces of 4: the first chunk goes out whole, the second declares
            // 4 and carries 1 byte.
            const qint64 n = qMin(pieza, largo_ - enviado_);
            const qint64 salen = qMin(n, fin - enviado_);
            // Chunk sizes are written in hexadecimal, as HTTP requires: a piece of 65536 bytes is
            // announced as "10000".
            if (marco_ == TMarco::Troceado) s_->write(QByteArray::number(n, 16) + "\r\n");
            s_->write(Trozo(enviado_, salen));
            // The line end that closes a chunk is left out when the cut falls inside it, so the
            // client sees a chunk that stops halfway.
            if (marco_ == TMarco::Troceado && salen == n) s_->write("\r\n");
            enviado_ += salen;
            // One byte per tick: the next call is scheduled and the loop left. After the last byte
            // there is no wait and the code goes straight on to the ending.
            if (goteoMs_ > 0 && enviado_ < fin) {
                QPointer<TConexion> yo(this);
                QTimer::singleShot(goteoMs_, this, [yo] {
                    if (yo) yo->Bombear();
                });
                return;
            }
        }
        if (enviado_ < fin) return;  // more once the socket drains
        // With a cut set, even one beyond the end of the body, the closing chunk is omitted and
        // the body stays unfinished for the client.
        if (marco_ == TMarco::Troceado && corte_ < 0) s_->write(finTroceado_);
        cerrado_ = true;
        // Any other value, the empty one included, takes the orderly close below, which under TLS
        // sends the closing alert first.
        if (tancar_ == QLatin1String("sense_avis") || tancar_ == QLatin1String("reinici")) return Tallar();
        s_->disconnectFromHost();  // after the pending bytes are written
    }

    // Once every byte of the answer is on the wire, the connection ends below TLS: a TCP close
    // without the closing alert, or a reset.
    void Tallar() {
        // A TLS socket has two queues, plain bytes not yet encrypted and records not yet sent.
        // Both must be empty, or the end of the answer would be lost with the connection.
        const auto pendiente = [this] {
            const auto* tls = qobject_cast<QSslSocket*>(s_);
            return s_->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
        };
        if (pendiente() > 0) {
            // Tallar can be called many times while bytes are waiting; the signals are connected
            // on the first call alone, so the calls do not multiply.
            if (std::exchange(esperaTallar_, true)) return;
            // Queued: TLS tells of bytes written before it hands their records to the connection.
            connect(
                s_, &QIODevice::bytesWritten, this, [this] { Tallar(); }, Qt::QueuedConnection);
            if (auto* tls = qobject_cast<QSslSocket*>(s_))
                connect(
                    tls, &QSslSocket::encryptedBytesWritten, this, [this] { Tallar(); }, Qt::QueuedConnection);
            return;
        }
        // Queued calls may still arrive after the connection has been ended, when the descriptor
        // may no longer be valid.
        if (tallado_) return;
        tallado_ = true;
        const int fd = int(s_->socketDescriptor());
        if (tancar_ == QLatin1String("reinici")) {
            // Lingering on with a time of zero makes the close that abort performs send a reset.
            // The other case shuts down just the sending side, below Qt, so the TLS layer gets no
            // chance to send its alert.
            const linger l{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            s_->abort();
            return;
        }
        ::shutdown(fd, SHUT_WR);
    }

    // Bytes [desde, desde + n) of the body: the chosen body repeated up to its size.
    QByteArray Trozo(qint64 desde, qint64 n) const {
        // When the piece is the whole body, the shared array is returned without copying its
        // bytes.
        if (desde == 0 && n == cuerpo_.size()) return cuerpo_;
        QByteArray b;
        b.reserve(n);
        // The first pass starts inside the body, the following ones at its beginning. For the body
        // "DEC", desde 4 and n 5: it starts at 4 % 3 = 1, takes "EC", then "DEC", and returns
        // "ECDEC".
        for (qint64 i = desde % cuerpo_.size(); b.size() < n; i = 0)
            b.append(cuerpo_.constData() + i, qMin<qint64>(cuerpo_.size() - i, n - b.size()));
        return b;
    }

    // For answers that already carry their framing and need none of the pacing or cutting that
    // Emitir and Bombear do.
    void Responder(const QByteArray& r) {
        s_->write(r);
        s_->disconnectFromHost();  // after the pending bytes are written
    }

    // A proxy request "METHOD http://host:port/path": passed on to the host, its answer passed back.
    void Reenviar(const TPeticion& p) {
        registrar(p, true, tls_);
        if (!credencialesProxyValidas(p)) return Responder(kPide407);
        const QUrl url(QString::fromLatin1(p.destino));
        QByteArray salida = p.metodo + ' ' + url.path(QUrl::FullyEncoded).toLatin1();
        if (url.hasQuery()) salida += '?' + url.query(QUrl::FullyEncoded).toLatin1();
        salida += " HTTP/1.1\r\n";
        for (const auto& c : p.cabeceras) {
            // These headers concern the link between client and proxy. Connection is replaced by a
            // close of our own, so the host ends the connection after its answer and that in turn
            // ends the client's.
            if (c.first.startsWith("Proxy-") || c.first.compare("Connection", Qt::CaseInsensitive) == 0) continue;
            salida += c.first + ": " + c.second + "\r\n";
        }
        salida += "Connection: close\r\n\r\n" + p.cuerpo;
        Conectar(url.host(), quint16(url.port(80)), salida);
    }

    // A CONNECT: the tunnel to the host once it answers, the proxy's answer written in one piece,
    // as the reply chosen for "CONNECT" shapes it.
    void Tunel(const TPeticion& p) {
        registrar(p, true, tls_);
        if (!credencialesProxyValidas(p)) return Responder(kPide407);
        const QJsonObject elegida = respuestaElegida(QStringLiteral("CONNECT"));
        // A negative count is taken as 0, which gives no interim answers.
        QByteArray respuesta =
            QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(qMax(0, elegida.value(QStringLiteral("interinas")).toInt(0)));
        respuesta += "HTTP/1.1 200 Connection established\r\n\r\n";
        const QJsonValue tras = elegida.value(QStringLiteral("tras_connect"));
        const QJsonArray trasCada = tras.toArray();
        // With a list of two, the first CONNECT gets entry 0, the second entry 1 and later ones
        // entry 1 again. A plain string is not an array, so it is used for each CONNECT; an absent
        // key adds nothing.
        respuesta += (trasCada.isEmpty() ? tras : trasCada.at(qMin(gConnects, trasCada.size() - 1))).toString().toUtf8();
        // Counted after the entry has been picked and after the credentials check, so a CONNECT
        // refused with 407 does not use up an entry of the list.
        ++gConnects;
        if (elegida.value(QStringLiteral("cerrar")).toBool()) return Responder(respuesta);
        const QList<QByteArray> hp = p.destino.split(':');
        // The answer travels as alConectar, so the client hears "200" once the host has accepted
        // the connection. Nothing is sent to the host first.
        Conectar(QString::fromLatin1(hp.value(0)), quint16(hp.value(1).toUInt()), {}, respuesta);
    }

    // Opens the onward connection for both proxy forms. Reenviar passes the request to send as
    // salida; Tunel passes the reply for the client as alConectar. From then on Leer carries the
    // client's bytes to the host, and the readyRead handler here carries the host's bytes back.
    void Conectar(const QString& host, quint16 puerto, const QByteArray& salida, const QByteArray& alConectar = {}) {
        tunel_ = new QTcpSocket(this);
        connect(tunel_, &QTcpSocket::connected, this, [this, salida, alConectar] {
            if (!alConectar.isEmpty()) s_->write(alConectar);
            tunel_->write(salida);
        });
        connect(tunel_, &QTcpSocket::readyRead, this, [this] { s_->write(tunel_->readAll()); });
        connect(tunel_, &QTcpSocket::disconnected, this, [this] { s_->disconnectFromHost(); });
        connect(tunel_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            // The host closing is the normal end of an exchange and is left to the disconnected
            // handler. Another error, such as a refused connection, is answered with 502.
            if (e != QAbstractSocket::RemoteHostClosedError) Responder(enLongitud(respuestaHttp(502, "Bad Gateway")));
        });
        // When the client leaves first, the host's side is closed too. The pointer is captured by
        // value and the onward socket is the context, so the handler goes away with it.
        connect(s_, &QTcpSocket::disconnected, tunel_, [t = tunel_] { t->disconnectFromHost(); });
        tunel_->connectToHost(host, puerto);
    }

    QTcpSocket* s_;
    // Null until Conectar runs. Once it is set, Leer stops parsing and relays what the client
    // sends.
    QTcpSocket* tunel_ = nullptr;
    bool tls_;
    bool hecho_ = false;
    QByteArray buf_;
    // The answer being written.
    QByteArray cabecera_;
    // The text to repeat, which may be shorter or longer than the largo_ bytes that are sent.
    QByteArray cuerpo_;
    TMarco marco_ = TMarco::Longitud;
    qint64 largo_ = 0;
    qint64 corte_ = -1;
    // Counts body bytes alone; headers and chunk marks are not included, so it compares directly
    // with largo_ and corte_.
    qint64 enviado_ = 0;
    int goteoMs_ = 0;
    QByteArray finTroceado_;  // what ends a chunked body before the close
    QString tancar_;          // how the connection ends after the answer
    bool tallado_ = false;
    bool esperaTallar_ = false;
    bool cerrado_ = false;
};

class TServidor : public QTcpServer {
protected:
    // Gives each accepted descriptor a socket and a TConexion, which that socket then owns. A
    // plain connection gets its TConexion at once, a TLS one after the handshake, so Leer sees
    // decrypted bytes alone.
    void incomingConnection(qintptr descriptor) override {
        if (!g.tls) {
            auto* s = new QTcpSocket(this);
            s->setSocketDescriptor(descriptor);
            new TConexion(s, false);
            return;
        }
        auto* s = new QSslSocket(this);
        s->setLocalCertificate(*g.certificado);
        s->setPrivateKey(*g.clave);
        s->setPeerVerifyMode(QSslSocket::VerifyNone);  // the client is not asked for a certificate
        if (!s->setSocketDescriptor(descriptor)) {
            delete s;
            return;
        }
        // Needed here although TConexion makes the same link: if the handshake fails no TConexion
        // is ever created, and the socket would stay until the server is destroyed.
        connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QSslSocket::encrypted, s, [s] { new TConexion(s, true); });
        s->startServerEncryption();
    }
};

// A missing element anywhere on the way gives a null element and so an empty text, which the
// caller takes as "keep the path already set".
QString caminoDe(const QDomDocument& doc, const QString& elemento) {
    return doc.documentElement().firstChildElement(QStringLiteral("servlet")).firstChildElement(elemento).text();
}

}  // namespace

// Sets up the options, listens and runs the event loop. It returns 2 when the configuration, the
// certificate or the key cannot be used, and 1 when the port cannot be opened. The order of the
// steps decides which path wins: defaults, then --programa, then --conf, then the options for
// single paths.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("agencia_doble"));
    QCommandLineParser cl;
    cl.setApplicationDescription(QString::fromUtf8(kAyuda));
    cl.addHelpOption();
    const QCommandLineOption oPuerto(QStringLiteral("puerto"), QStringLiteral("Port d'escolta (0: un de lliure)."),
                                     QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption oObtener(QStringLiteral("obtener"), QStringLiteral("Camí de la petició de codi."),
                                      QStringLiteral("camí"));
    const QCommandLineOption oProcesar(QStringLiteral("procesar"), QStringLiteral("Camí del paquet."), QStringLiteral("camí"));
    const QCommandLineOption oDatos(QStringLiteral("datosempresa"), QStringLiteral("Camí de les dades d'empresa."),
                                    QStringLiteral("camí"));
    const QCommandLineOption oConf(QStringLiteral("conf"), QStringLiteral("conf.bd xifrat d'on prendre els camins."),
                                   QStringLiteral("fitxer"));
    const QCommandLineOption oTls(QStringLiteral("tls"), QStringLiteral("Certificat i clau PEM, separats per una coma."),
                                  QStringLiteral("cert,clau"));
    const QCommandLineOption oResp(QStringLiteral("respuestas"), QStringLiteral("Respostes triades (JSON)."),
                                   QStringLiteral("fitxer"));
    const QCommandLineOption oReg(QStringLiteral("registro"), QStringLiteral("Registre de peticions (JSON per línia)."),
                                  QStringLiteral("fitxer"));
    const QCommandLineOption oPU(QStringLiteral("proxy-usuario"), QStringLiteral("Usuari exigit com a proxy."),
                                 QStringLiteral("u"));
    const QCommandLineOption oPP(QStringLiteral("proxy-password"), QStringLiteral("Contrasenya exigida com a proxy."),
                                 QStringLiteral("p"));
    const QCommandLineOption oProg(QStringLiteral("programa"),
                                   QStringLiteral("Carpeta del programa el conf.bd de la qual s'apunta al doble."),
                                   QStringLiteral("carpeta"));
    cl.addOptions({oPuerto, oObtener, oProcesar, oDatos, oConf, oTls, oResp, oReg, oPU, oPP, oProg});
    cl.process(app);

    // The program folder's configuration, read now for its paths and rewritten once the port is known.
    QDomDocument configuracion;
    if (cl.isSet(oProg)) {
        plat::setProgramFolder(cl.value(oProg));
        try {
            // A folder without a configuration file starts from an empty document, which is filled
            // in and saved further down.
            configuracion = QFile::exists(RutaConfiguracion()) ? LeerConfiguracion() : CargarDocumentoIni("<ini/>");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "agencia_doble: %s\n", e.what());
            return 2;
        }
        const TXMLServletType s = GetIni(configuracion).Get_Servlet();
        // An empty path in the configuration leaves the default in place, and that default is
        // written back later.
        if (!s.Get_Obtener().isEmpty()) g.obtener = s.Get_Obtener();
        if (!s.Get_Procesar().isEmpty()) g.procesar = s.Get_Procesar();
        if (!s.Get_Datosempresa().isEmpty()) g.datosempresa = s.Get_Datosempresa();
    }
    if (cl.isSet(oConf)) {
        try {
            QFile f(cl.value(oConf));
            if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("no es pot llegir");
            TCrypto c;
            QDomDocument doc = CargarDocumentoIni(c.DesencriptarStream(f.readAll()));
            if (!caminoDe(doc, QStringLiteral("obtener")).isEmpty()) g.obtener = caminoDe(doc, QStringLiteral("obtener"));
            if (!caminoDe(doc, QStringLiteral("procesar")).isEmpty()) g.procesar = caminoDe(doc, QStringLiteral("procesar"));
            if (!caminoDe(doc, QStringLiteral("datosempresa")).isEmpty())
                g.datosempresa = caminoDe(doc, QStringLiteral("datosempresa"));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "agencia_doble: %s: %s\n", qPrintable(cl.value(oConf)), e.what());
            return 2;
        }
    }
    if (cl.isSet(oObtener)) g.obtener = cl.value(oObtener);
    if (cl.isSet(oProcesar)) g.procesar = cl.value(oProcesar);
    if (cl.isSet(oDatos)) g.datosempresa = cl.value(oDatos);
    // An option that was not given has an empty value, and empty is what turns off the chosen
    // answers, the register and the proxy credentials.
    g.respuestas = cl.value(oResp);
    g.registro = cl.value(oReg);
    g.proxyUsuario = cl.value(oPU);
    g.proxyPassword = cl.value(oPP);
    if (cl.isSet(oTls)) {
        // Without a comma the second name is empty, the key file cannot be opened and the program
        // ends with the message below.
        const QStringList par = cl.value(oTls).split(QLatin1Char(','));
        QFile cf(par.value(0)), kf(par.value(1));
        if (!cf.open(QIODevice::ReadOnly) || !kf.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "agencia_doble: no es poden llegir el certificat i la clau\n");
            return 2;
        }
        g.certificado = QSslCertificate(cf.readAll(), QSsl::Pem);
        // The key is read as RSA; a PEM key of another type comes out null and is rejected by the
        // next check.
        g.clave = QSslKey(kf.readAll(), QSsl::Rsa, QSsl::Pem);
        if (g.certificado->isNull() || g.clave->isNull()) {
            std::fprintf(stderr, "agencia_doble: certificat o clau no vàlids\n");
            return 2;
        }
        g.tls = true;
    }

    TServidor servidor;
    // Port 0 lets the system choose a free one, so everything below asks the server for its port
    // instead of reusing the option. Text that is not a number also converts to 0.
    if (!servidor.listen(QHostAddress::LocalHost, quint16(cl.value(oPuerto).toUInt()))) {
        std::fprintf(stderr, "agencia_doble: %s\n", qPrintable(servidor.errorString()));
        return 1;
    }
    std::printf("PUERTO %u\n", unsigned(servidor.serverPort()));
    if (cl.isSet(oProg)) {
        // Done after listening, because the port is not known before. The setters change
        // configuracion through this object, and the save below writes that document out.
        const TXMLServletType s = GetIni(configuracion).Get_Servlet();
        s.Set_Servidor(QStringLiteral("127.0.0.1"));
        s.Set_Puerto(QString::number(servidor.serverPort()));
        s.Set_Modo(g.tls ? QStringLiteral("False") : QStringLiteral("True"));  // "False" is HTTPS
        // The paths in use are written back, so the program and this server agree even when --conf
        // or a single option changed them.
        s.Set_Obtener(g.obtener);
        s.Set_Procesar(g.procesar);
        s.Set_Datosempresa(g.datosempresa);
        try {
            GuardarConfiguracion(configuracion);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "agencia_doble: %s\n", e.what());
            return 2;
        }
        // The proxy settings are left as they were, so an active proxy would stand between the
        // program and this server; the message printed next mentions it.
        const bool proxy = GetIni(configuracion).Get_Proxy().Get_Activo() == QLatin1String("si");
        std::printf("%s apunta a %s://127.0.0.1:%u (camins %s, %s, %s)%s\n", qPrintable(RutaConfiguracion()),
                    g.tls ? "https" : "http", unsigned(servidor.serverPort()), qPrintable(g.obtener), qPrintable(g.procesar),
                    qPrintable(g.datosempresa), proxy ? "; atenció: la connexió hi passa pel proxy configurat" : "");
    }
    // Output to a pipe is held in a buffer, and exec does not return while the server runs.
    // Without the flush, a test waiting for the "PUERTO" line would not receive it.
    std::fflush(stdout);
    return app.exec();
}
