#pragma once
// The agency double (tools/agencia_doble) as a separate process on a free port of 127.0.0.1, with
// the replies a test chooses and the record of what it received; and a test CA with the server
// certificates the TLS tests need, made with openssl at test time.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace doble {

// A CA of the test, a server certificate for 127.0.0.1 and localhost signed by it, one signed by it
// for another host name, and a self-signed one for 127.0.0.1 that nobody trusts.
class TCertificados {
public:
    static const TCertificados& Uno() {
        static TCertificados c;
        return c;
    }
    QString ca() const { return dir_.filePath(QStringLiteral("ca.pem")); }
    QString servidor() const { return par(QStringLiteral("srv")); }
    QString otroNombre() const { return par(QStringLiteral("otro")); }
    QString sinConfianza() const { return par(QStringLiteral("solo")); }
    QList<QSslCertificate> cas() const { return QSslCertificate::fromPath(ca()); }

private:
    TCertificados() {
        if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
        openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                 "/CN=CA de prova", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                 "keyUsage=critical,keyCertSign,cRLSign"});
        firmado(QStringLiteral("srv"), QStringLiteral("IP:127.0.0.1,DNS:localhost"));
        firmado(QStringLiteral("otro"), QStringLiteral("DNS:otro.example"));
        openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "solo.key", "-out", "solo.pem", "-days", "2",
                 "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    }
    QString par(const QString& n) const { return dir_.filePath(n + ".pem") + ',' + dir_.filePath(n + ".key"); }
    void firmado(const QString& n, const QString& san) {
        QFile ext(dir_.filePath(n + ".ext"));
        ext.open(QIODevice::WriteOnly);
        ext.write(("subjectAltName=" + san + "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n").toUtf8());
        ext.close();
        openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", n + ".key", "-out", n + ".csr", "-subj", "/CN=" + n});
        openssl({"x509", "-req", "-in", n + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out", n + ".pem",
                 "-days", "2", "-extfile", n + ".ext"});
    }
    void openssl(const QStringList& args) {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral("openssl"), args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            throw std::runtime_error(("openssl " + args.join(' ') + ": " + p.readAllStandardError()).toStdString());
    }
    QTemporaryDir dir_;
};

struct TOpciones {
    QString tls;  // "cert,key" from TCertificados, empty for plain HTTP
    QString proxyUsuario;
    QString proxyPassword;
};

class TDobleAgencia {
public:
    // `programa`: a program folder whose conf.bd the double points at itself.
    explicit TDobleAgencia(const TOpciones& o = {}, const QString& programa = {}) {
        QStringList args{QStringLiteral("--puerto"),     QStringLiteral("0"),
                         QStringLiteral("--respuestas"), dir_.filePath(QStringLiteral("respuestas.json")),
                         QStringLiteral("--registro"),   dir_.filePath(QStringLiteral("registro.jsonl"))};
        if (!o.tls.isEmpty()) args << QStringLiteral("--tls") << o.tls;
        if (!o.proxyUsuario.isEmpty())
            args << QStringLiteral("--proxy-usuario") << o.proxyUsuario << QStringLiteral("--proxy-password")
                 << o.proxyPassword;
        if (!programa.isEmpty()) args << QStringLiteral("--programa") << programa;
        proceso_.start(QStringLiteral(ZERIVA_AGENCIA_DOBLE), args);
        if (!proceso_.waitForStarted(10000)) throw std::runtime_error("the agency double did not start");
        QByteArray linea;
        while (!linea.contains('\n') && proceso_.waitForReadyRead(10000)) linea += proceso_.readAllStandardOutput();
        if (!linea.startsWith("PUERTO ")) throw std::runtime_error(("agency double: " + linea).toStdString());
        puerto_ = linea.left(linea.indexOf('\n')).mid(7).trimmed().toUShort();
    }
    ~TDobleAgencia() {
        proceso_.kill();
        proceso_.waitForFinished(5000);
    }
    quint16 puerto() const { return puerto_; }
    QString puertoTexto() const { return QString::number(puerto_); }

    // The reply to a path from now on (see the double's --help for the fields).
    void responder(const QString& camino, const QJsonObject& respuesta) {
        elegidas_.insert(camino, respuesta);
        QFile f(dir_.filePath(QStringLiteral("respuestas.json")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QJsonDocument(elegidas_).toJson());
    }

    // Every request received so far, in order.
    QList<QJsonObject> peticiones() const {
        QList<QJsonObject> out;
        QFile f(dir_.filePath(QStringLiteral("registro.jsonl")));
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty()) out.append(QJsonDocument::fromJson(l).object());
        return out;
    }
    static QByteArray cuerpo(const QJsonObject& p) {
        return QByteArray::fromBase64(p.value(QStringLiteral("cuerpo")).toString().toLatin1());
    }
    static QString cabecera(const QJsonObject& p, const QString& nombre) {
        for (const QJsonValue& c : p.value(QStringLiteral("cabeceras")).toArray())
            if (c.toArray().at(0).toString().compare(nombre, Qt::CaseInsensitive) == 0) return c.toArray().at(1).toString();
        return {};
    }

private:
    QTemporaryDir dir_;
    QProcess proceso_;
    quint16 puerto_ = 0;
    QJsonObject elegidas_;
};

inline QJsonObject Respuesta(int estado, const QString& cuerpo = {}) {
    return QJsonObject{{QStringLiteral("estado"), estado}, {QStringLiteral("cuerpo"), cuerpo}};
}
inline QJsonObject Retener() { return QJsonObject{{QStringLiteral("retener"), true}}; }
// The same reply in another framing: "longitud", "troceado", "http10" or "cierre".
inline QJsonObject EnMarco(QJsonObject respuesta, const QString& marco) {
    respuesta.insert(QStringLiteral("marco"), marco);
    return respuesta;
}
// Every framing a body can end by.
inline const QStringList& Marcos() {
    static const QStringList m{QStringLiteral("longitud"), QStringLiteral("troceado"), QStringLiteral("http10"),
                               QStringLiteral("cierre")};
    return m;
}
inline QJsonObject Cerrar() { return QJsonObject{{QStringLiteral("cerrar"), true}}; }

}  // namespace doble
