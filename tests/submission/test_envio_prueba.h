#pragma once
// What the submission client's tests share: conf.bd pointing at the agency double, an application
// data file, the form fields of a recorded request, and the package decoded as the agency does
// (alternative Base64 alphabet, zlib, MD5 check value), all without the program's own helpers.
#include "common/FicheroDatos.h"
#include "common/UConstantes.h"
#include "common/UTCrypto.h"
#include "common/Uxmlini.h"
#include "test_http_doble.h"

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QPointer>
#include <QtTest/QTest>
#include <deque>
#include <functional>
#include <QDomDocument>
#include <QHash>
#include <QUrl>
#include <gtest/gtest.h>
#include <zlib.h>

namespace prueba_envio {

// Modal dialogs while it lives: every connection window "Connexió" is left to run its exchange
// and close itself; any other dialog goes to the next handler queued, in order (none left fails).
class TModales {
public:
    TModales() {
        plat::setModalHook([this](QDialog* d) {
            if (d->objectName() == QLatin1String("FSocket")) {
                ++conexiones;
                QPointer<QDialog> g(d);
                EXPECT_TRUE(QTest::qWaitFor([&] { return !g || !g->isVisible(); }, 60000));
                return;
            }
            if (cola_.empty()) {
                ADD_FAILURE() << "unexpected modal dialog: " << d->windowTitle().toStdString();
                d->reject();
                return;
            }
            auto h = std::move(cola_.front());
            cola_.pop_front();
            ++otros;
            h(d);
        });
    }
    ~TModales() { testing_support::installDefaultModalHook(); }
    void then(std::function<void(QDialog*)> h) { cola_.push_back(std::move(h)); }
    int conexiones = 0;
    int otros = 0;

private:
    std::deque<std::function<void(QDialog*)>> cola_;
};

struct TConf {
    QString modo;         // servlet/modo
    QString proxyActivo;  // proxy/activo
    QString proxyServidor;
    QString proxyPuerto;
    QString proxyUsuario;
    QString proxyPassword;
    QString servidor = QStringLiteral("127.0.0.1");
};

// conf.bd of the program folder, aimed at the double's port with its default paths.
inline void EscribirConf(quint16 puerto, const TConf& o = {}) {
    QDomDocument doc = CargarDocumentoIni("<ini/>");
    const TXMLIniType ini = GetIni(doc);
    const TXMLServletType s = ini.Get_Servlet();
    s.Set_Servidor(o.servidor);
    s.Set_Puerto(QString::number(puerto));
    s.Set_Obtener(QStringLiteral("/zeriva/obtener"));
    s.Set_Procesar(QStringLiteral("/zeriva/procesar"));
    s.Set_Datosempresa(QStringLiteral("/zeriva/datosempresa"));
    s.Set_Modo(o.modo);
    const TXMLProxyType p = ini.Get_Proxy();
    p.Set_Activo(o.proxyActivo);
    p.Set_Server(o.proxyServidor);
    p.Set_Pport(o.proxyPuerto);
    p.Set_User(o.proxyUsuario);
    p.Set_Pwd(o.proxyPassword);
    GuardarConfiguracion(doc);
}

// A new application data file with that header.
inline void EscribirSolicitud(const QString& nombre, const QString& codigo = {}, const QString& estado = {}) {
    QDomDocument doc = DocumentoVacio();
    const TXMLSolicitudType raiz = GetSolicitud(doc);
    EscribirCabeceraNueva(raiz);
    raiz.Get_Cabecera().Set_CodigoTAVEK(codigo);
    raiz.Get_Cabecera().Set_Estado(estado);
    CalcularHash(raiz);
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
}

struct TCabecera {
    QString codigo, estado, hash;
    bool hashCorrecto = false;  // the stored digest is that of the document with hash emptied
};
inline TCabecera LeerCabecera(const QString& nombre) {
    QDomDocument doc = LeerSolicitud(nombre);
    const TXMLCabeceraType c = GetSolicitud(doc).Get_Cabecera();
    TCabecera r{c.Get_CodigoTAVEK(), c.Get_Estado(), c.Get_Hash()};
    c.Set_Hash(QString());
    r.hashCorrecto = !r.hash.isEmpty() && TCrypto::HashSHA256(TextoXML(doc.documentElement())) == r.hash;
    return r;
}

// The body's fields in order: name and value, the value percent-decoded from Windows-1252.
inline QList<QPair<QString, QByteArray>> Campos(const QByteArray& cuerpo) {
    QList<QPair<QString, QByteArray>> out;
    for (const QByteArray& par : cuerpo.split('&')) {
        const qsizetype igual = par.indexOf('=');
        QByteArray v = par.mid(igual + 1);
        v.replace('+', ' ');
        out.append({QString::fromLatin1(par.left(igual)), QByteArray::fromPercentEncoding(v)});
    }
    return out;
}
inline QByteArray Campo(const QByteArray& cuerpo, const QString& nombre) {
    for (const auto& [n, v] : Campos(cuerpo))
        if (n == nombre) return v;
    return QByteArray("<absent>");
}

// The package text back to the bytes it was made of.
inline QByteArray DecodificarAlternativo(QByteArray texto) {
    for (char& c : texto) {
        if (c == '-') c = '+';
        else if (c == '*') c = '/';
        else if (c == '.') c = '=';
    }
    return QByteArray::fromBase64(texto, QByteArray::AbortOnBase64DecodingErrors);
}
inline QByteArray Inflar(const QByteArray& zlib) {
    QByteArray out(64 * 1024 * 1024, '\0');
    uLongf largo = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &largo, reinterpret_cast<const Bytef*>(zlib.constData()),
                   uLong(zlib.size())) != Z_OK)
        return QByteArray("<not zlib>");
    out.truncate(qsizetype(largo));
    return out;
}
// MD5 as the agency compares it: upper-case hex without leading zeros.
inline QByteArray MD5Agencia(const QByteArray& bytes) {
    QByteArray h = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper();
    while (h.startsWith('0')) h.remove(0, 1);
    return h;
}

}  // namespace prueba_envio
