#include "printout/UUtilXMLComApp.h"

#include "common/UTCrypto.h"
#include "printout/UUtilMSXML.h"

#include <QFile>
#include <exception>

namespace {
const QByteArray kDeclaracion("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// A data document: blanks between its elements carry nothing, so Qt's own parser serves.
std::optional<QDomDocument> cargar(const QByteArray& bytes) {
    QDomDocument doc;
    if (!doc.setContent(bytes)) return std::nullopt;
    GetComApp(doc);
    return doc;
}
}  // namespace

std::optional<QDomDocument> NuevoComApp() {
    try {
        return cargar(kDeclaracion + "\r\n<comApp>\r\n</comApp>\r\n");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QDomDocument> CargarComApp(const QString& fichero, bool encriptado, bool relleno) {
    try {
        QFile f(fichero);
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError) return std::nullopt;
        if (encriptado) {
            const TCrypto crypto;
            bytes = relleno ? crypto.DesencriptarStreamRelleno(bytes) : crypto.DesencriptarStream(bytes);
        }
        return cargar(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool GuardarComApp(const QDomDocument& doc, const QString& fichero, bool encriptar, bool relleno) {
    try {
        const QDomElement raiz = doc.documentElement();
        if (raiz.isNull()) return false;
        QByteArray bytes = kDeclaracion + "\r\n" + XMLNodo(raiz).toUtf8() + "\r\n";
        if (encriptar) {
            const TCrypto crypto;
            bytes = relleno ? crypto.EncriptarStreamRelleno(bytes) : crypto.EncriptarStream(bytes);
            if (bytes.isEmpty()) return false;
        }
        QFile f(fichero);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        return f.write(bytes) == bytes.size() && f.flush();
    } catch (const std::exception&) {
        return false;
    }
}
