/*
 * Finds the Java launcher and the PDF reader through registry-style keys, and keeps an enciphered
 * log. The finders read through IRegistro, so the same look-up code serves whichever key source is
 * passed in. TRegistroVerificador is such a source for Linux: for each query it builds a small key
 * tree in memory from the installed Java versions and the default PDF application, laid out as the
 * finders expect. When a finder catches an error it writes it to the log and returns an empty
 * path.
 */
#include "checker/UUtilShell.h"

#include "common/UBuscarJava.h"
#include "common/UTCrypto.h"
#include "common/UUtilShell.h"
#include "common/UUtilidades.h"
#include "platform/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <stdexcept>

namespace {

constexpr auto HKLM = TRaizRegistro::HKEY_LOCAL_MACHINE;
// Both constants end in a backslash so that a version name can be appended directly, here and in
// arbol.
const QString kJre = QStringLiteral("SOFTWARE\\JavaSoft\\Java Runtime Environment\\");
const QString kJdk = QStringLiteral("SOFTWARE\\JavaSoft\\Java Development Kit\\");
using namespace claves_lector_pdf;

// A value read as text; a value of another kind than text or bytes is an error of the key source.
QString comoTexto(const QVariant& v) {
    // A missing value reads as empty text, which callers treat as nothing found. Only a value of
    // an unexpected kind raises.
    if (!v.isValid()) return {};
    if (v.typeId() == QMetaType::QString) return v.toString();
    if (v.typeId() == QMetaType::QByteArray) return QString::fromLatin1(v.toByteArray());
    throw std::runtime_error("valor de registro de un tipo inesperado");
}

// The greatest sub-key name above the version, walking the names in the order listed.
void versionMayorQue(const IRegistro& r, const QString& clave, QString& version) {
    // The version passed in is the starting mark and stays as it is when no name exceeds it. From
    // "0.0", the names "8.0", "9.0" and "7.0" leave "9.0".
    const auto nombres = r.Subclaves(HKLM, clave);
    if (!nombres) return;
    for (const QString& n : *nombres)
        if (CompararVersiones(n, version) > 0) version = n;
}

}  // namespace

bool LeerClaveRegistro(const IRegistro& registro, TRaizRegistro raiz, const QString& clave, const QString& nombre,
                       QString& valor) {
    valor.clear();
    try {
        if (!registro.ExisteClave(raiz, clave)) return false;
        valor = comoTexto(registro.LeerValor(raiz, clave, nombre));
        return true;
    } catch (...) {
        valor.clear();
        return false;
    }
}

void ObtenerRutaJava(QString& version, QString& ruta, const IRegistro& registro) {
    // The same parameter brings the requirement in and takes the found version out, so the
    // requirement is copied first.
    const QString requerida = version;
    ruta.clear();
    try {
        QString v;
        const bool runtime = LeerClaveRegistro(registro, HKLM, QLatin1Char('\\') + kJre, QStringLiteral("CurrentVersion"), v);
        bool kit = true;  // unless the runtime gives a path
        if (runtime && v.compare(requerida) >= 0) {
            QString h;
            if (LeerClaveRegistro(registro, HKLM, kJre + v, QStringLiteral("JavaHome"), h) && !h.isEmpty()) {
                ruta = h + QStringLiteral("/bin/java");
                kit = false;
            }
        }
        if (kit) {
            QString vk;
            const bool abre = LeerClaveRegistro(registro, HKLM, QLatin1Char('\\') + kJdk, QStringLiteral("CurrentVersion"), vk);
            if (abre && vk.compare(requerida) >= 0) {
                QString h;
                if (LeerClaveRegistro(registro, HKLM, kJdk + vk, QStringLiteral("JavaHome"), h) && !h.isEmpty())
                    ruta = h + QStringLiteral("/bin/java");
            }
            // The version read last: the kit's, or none when its key is missing.
            v = abre ? vk : QString();
        }
        // The version is handed back even when it falls short of the requirement; the empty path
        // is what tells the caller that nothing qualified. After an exception this line is skipped
        // and the caller's version stays unchanged.
        version = v;
    } catch (const std::exception& e) {
        EscribirLog(QStringLiteral("Error en ObtenerRutaJava: ") + QString::fromUtf8(e.what()), QStringLiteral("log.bd"));
        ruta.clear();
    }
}

void ObtenerRutaAcrobat(QString& version, QString& ruta, const IRegistro& registro) {
    if (version.isEmpty()) version = QStringLiteral("0.0");
    ruta.clear();
    try {
        // The first branch whose key exists decides alone: if its path value is empty the result
        // is empty, and the later branches are not tried. This branch also leaves the version as
        // it came in.
        if (registro.ExisteClave(HKLM, kAppPaths)) {
            const QString p = comoTexto(registro.LeerValor(HKLM, kAppPaths, QStringLiteral("Path")));
            // The entry's default value names the program itself where the key source knows it.
            const QString programa = QFileInfo(comoTexto(registro.LeerValor(HKLM, kAppPaths, QString()))).fileName();
            // No separator is added, so the folder must already end in one, as arbol provides.
            // "/usr/bin/" with a default value of "/usr/bin/okular" gives "/usr/bin/okular".
            if (!p.isEmpty()) ruta = p + (programa.isEmpty() ? QStringLiteral("AcroRd32.exe") : programa);
        } else if (registro.ExisteClave(HKLM, kReader)) {
            versionMayorQue(registro, kReader, version);
            const QString p = comoTexto(registro.LeerValor(
                HKLM, kReader + QLatin1Char('\\') + version + QStringLiteral("\\Installer\\"), QStringLiteral("Path")));
            if (!p.isEmpty()) ruta = p + QStringLiteral("Reader/AcroRd32.exe");
        } else if (registro.ExisteClave(HKLM, kAcrobat) && registro.ExisteClave(HKLM, kAdobeAcrobat)) {
            versionMayorQue(registro, kAcrobat, version);
            const QString p = comoTexto(registro.LeerValor(
                HKLM, kAdobeAcrobat + QLatin1Char('\\') + version + QStringLiteral("\\InstallPath\\"), QString()));
            if (!p.isEmpty()) ruta = p + QStringLiteral("/Acrobat.exe");
        }
    } catch (const std::exception& e) {
        EscribirLog(QStringLiteral("Error en ObtenerRutaAcrobat: ") + QString::fromUtf8(e.what()), QStringLiteral("log.bd"));
        ruta.clear();
    }
}

// The log is enciphered as one stream, so a line can't simply be appended to the file: the whole
// text is deciphered, extended, enciphered again and rewritten.
bool EscribirLog(const QString& mensaje, const QString& nombre) {
    try {
        const QString carpeta = plat::resolvePath(plat::programFolder() + QStringLiteral("log"));
        if (!QDir().mkpath(carpeta)) return false;
        const QString fichero = carpeta + QLatin1Char('/') + nombre;
        QString texto;
        if (QFile::exists(fichero)) {
            QFile f(fichero);
            // An existing log that can't be opened ends the call, so it isn't replaced by a log
            // holding only the new line.
            if (!f.open(QIODevice::ReadOnly)) return false;
            texto = QStringDecoder("windows-1252").decode(TCrypto().DesencriptarStream(f.readAll()));
        }
        // The length is tested before the new line is added, so a file may exceed the limit by
        // that line, and the next call then starts afresh.
        if (texto.size() > kLongitudMaximaLog) texto.clear();
        const QString linea =
            QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(": ") + mensaje;
        texto = texto.isEmpty() ? linea : texto + QStringLiteral("\r\n") + linea;
        QStringEncoder cp1252("windows-1252");
        const QByteArray cifrado = TCrypto().EncriptarStream(cp1252.encode(texto));
        // QSaveFile replaces the old file only on commit, so a failed write leaves the previous
        // log in place.
        QSaveFile out(fichero);
        if (!out.open(QIODevice::WriteOnly) || out.write(cifrado) != cifrado.size()) return false;
        return out.commit();
    } catch (...) {
        // The finders call this from inside their own catch blocks, so no exception may leave it.
        return false;
    }
}

// ---- the Linux key source

namespace {

QString javaEnPath() {
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    // Symbolic links are resolved because arbol derives the installation folder from this path; a
    // link in a general folder such as /usr/bin would lead it to the wrong parent.
    return java.isEmpty() ? QString() : QFileInfo(java).canonicalFilePath();
}

QString versionRelease(const QString& home) {
    QFile f(home + QStringLiteral("/release"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    while (!f.atEnd()) {
        const QString l = QString::fromUtf8(f.readLine()).trimmed();
        // 13 is the length of the prefix. A line JAVA_VERSION="17.0.2" gives 17.0.2 once the
        // quotes are removed.
        if (l.startsWith(QLatin1String("JAVA_VERSION="))) return l.mid(13).remove(QLatin1Char('"')).trimmed();
    }
    return {};
}

}  // namespace

QString LectorPdfPredeterminado() {
    // The program's own look-up, so that the checker reports the reader printing will use.
    const std::optional<TLectorPDF> lector = BuscarLectorPDF();
    if (!lector) return {};
    return lector->Programa.isEmpty() ? lector->Entrada : lector->Programa;
}

TRegistroVerificador::TRegistroVerificador(std::shared_ptr<IRegistro> instalaciones, std::function<QString()> java,
                                           std::function<QString()> lectorPdf)
    : instalaciones_(std::move(instalaciones)), java_(java ? std::move(java) : javaEnPath),
      lectorPdf_(lectorPdf ? std::move(lectorPdf) : LectorPdfPredeterminado) {}

// Nothing is cached: the tree is built anew for each query, so an answer reflects the machine at
// that moment, at the price of repeating the look-ups several times within one finder call.
TRegistroMemoria TRegistroVerificador::arbol() const {
    TRegistroMemoria t;
    bool alguna = false;
    for (const QString& clave : {kJre, kJdk}) {
        const auto versiones = instalaciones_->Subclaves(HKLM, clave);
        if (!versiones) continue;
        // A key that exists counts as found even if it lists no versions, and the launcher on PATH
        // is then not consulted.
        alguna = true;
        t.PonerValor(HKLM, clave, QStringLiteral("CurrentVersion"), VersionMayor(*versiones));
        for (const QString& v : *versiones)
            t.PonerValor(HKLM, clave + v, QStringLiteral("JavaHome"),
                         instalaciones_->LeerValor(HKLM, clave + v, QStringLiteral("JavaHome")));
    }
    if (!alguna) {
        const QString java = java_();  // .../bin/java
        if (!java.isEmpty()) {
            // Two steps up from the launcher: /opt/jdk-17/bin/java gives /opt/jdk-17/bin and then
            // /opt/jdk-17.
            const QString home = QFileInfo(QFileInfo(java).absolutePath()).absolutePath();
            QString v = versionRelease(home);
            // Without a readable release file the folder's name stands in for the version,
            // "jdk-17" in that example.
            if (v.isEmpty()) v = QFileInfo(home).fileName();
            // Entered as a runtime, the first place ObtenerRutaJava looks, which then appends
            // /bin/java to this folder to rebuild the launcher's path.
            t.PonerValor(HKLM, kJre, QStringLiteral("CurrentVersion"), v);
            t.PonerValor(HKLM, kJre + v, QStringLiteral("JavaHome"), home);
        }
    }
    const QString lector = lectorPdf_();
    if (!lector.isEmpty()) {
        t.PonerValor(HKLM, kAppPaths, QString(), lector);
        // ObtenerRutaAcrobat joins this folder and the program's file name without a separator,
        // hence the final slash.
        t.PonerValor(HKLM, kAppPaths, QStringLiteral("Path"), QFileInfo(lector).absolutePath() + QLatin1Char('/'));
    }
    return t;
}

bool TRegistroVerificador::ExisteClave(TRaizRegistro raiz, const QString& clave) const {
    return arbol().ExisteClave(raiz, clave);
}
QVariant TRegistroVerificador::LeerValor(TRaizRegistro raiz, const QString& clave, const QString& nombre) const {
    return arbol().LeerValor(raiz, clave, nombre);
}
std::optional<QStringList> TRegistroVerificador::Subclaves(TRaizRegistro raiz, const QString& clave) const {
    return arbol().Subclaves(raiz, clave);
}
