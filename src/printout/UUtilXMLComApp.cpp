/*
 * Moves the command document between files and DOM trees. Reading goes through the file's bytes,
 * the optional deciphering, the parse and the root check; writing serialises the root, enciphers
 * it if asked and only then opens the file. A blank document and a loaded one both pass through
 * cargar, so both meet the same root check. An exception from that check or from the cipher ends
 * in the catch of the public function, which turns it into its return value.
 */
#include "printout/UUtilXMLComApp.h"

#include "common/UTCrypto.h"
#include "common/UUtilShell.h"
#include "printout/UUtilMSXML.h"

#include <QFile>
#include <exception>

namespace {
const QByteArray kDeclaracion("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Callers may pass no motivo, so every reason is written through here.
void poner(QString* motivo, const QString& texto) {
    if (motivo) *motivo = texto;
}

// A data document: blanks between its elements carry nothing, so Qt's own parser serves.
std::optional<QDomDocument> cargar(const QByteArray& bytes, QString* motivo = nullptr) {
    QDomDocument doc;
    QString error;
    int linea = 0, columna = 0;
    if (!doc.setContent(bytes, &error, &linea, &columna)) {
        poner(motivo, QStringLiteral("%1 (línea %2, columna %3)").arg(error).arg(linea).arg(columna));
        return std::nullopt;
    }
    // Called only for its check: the handle is dropped, and another root raises, which the
    // callers' catch turns into no document.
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

std::optional<QDomDocument> CargarComApp(const QString& fichero, bool encriptado, bool relleno, QString* motivo) {
    try {
        QFile f(fichero);
        if (!f.open(QIODevice::ReadOnly)) {
            poner(motivo, f.errorString());
            return std::nullopt;
        }
        QByteArray bytes = f.readAll();
        // readAll gives whatever it got before an error, so a short read shows only in the file's
        // error state.
        if (f.error() != QFileDevice::NoError) {
            poner(motivo, f.errorString());
            return std::nullopt;
        }
        if (encriptado) {
            const TCrypto crypto;
            // relleno counts only together with encriptado, and must match the variant the file
            // was written with.
            bytes = relleno ? crypto.DesencriptarStreamRelleno(bytes) : crypto.DesencriptarStream(bytes);
        }
        return cargar(bytes, motivo);
    } catch (const std::exception& e) {
        poner(motivo, QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

bool GuardarComApp(const QDomDocument& doc, const QString& fichero, bool encriptar, bool relleno, QString* motivo) {
    try {
        const QDomElement raiz = doc.documentElement();
        if (raiz.isNull()) {
            poner(motivo, QStringLiteral("documento sin raíz"));
            return false;
        }
        // Only the root is serialised, behind a fixed declaration that matches toUtf8; a comment
        // or declaration the tree holds outside the root is not written.
        QByteArray bytes = kDeclaracion + "\r\n" + XMLNodo(raiz).toUtf8() + "\r\n";
        if (encriptar) {
            const TCrypto crypto;
            bytes = relleno ? crypto.EncriptarStreamRelleno(bytes) : crypto.EncriptarStream(bytes);
            // The clear bytes always hold at least the declaration, so an empty result can only
            // mean failure.
            if (bytes.isEmpty()) {
                poner(motivo, QStringLiteral("no se ha podido cifrar"));
                return false;
            }
        }
        // Opening truncates, so it waits until the bytes are ready: a cipher failure leaves an
        // existing file as it was.
        QFile f(fichero);
        // QFile buffers its writes; without the flush a full disk could go unnoticed here.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && EscribirTodo(f, bytes) && f.flush()) return true;
        poner(motivo, f.errorString());
        return false;
    } catch (const std::exception& e) {
        poner(motivo, QString::fromUtf8(e.what()));
        return false;
    }
}
