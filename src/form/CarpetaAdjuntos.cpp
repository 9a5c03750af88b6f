/*
 * Decides which folder and which file name an application's attachment may have, and lists,
 * matches and deletes files there. An empty string means refusal throughout: Carpeta returns it
 * when a check fails, and Ficheros and Borrar then do nothing. The name comparisons all pass
 * through NombreFichero, so Existe and Sobrantes cannot disagree about which file is the report.
 */
#include "form/CarpetaAdjuntos.h"

#include "common/FicheroDatos.h"
#include "common/UCarpetaSegura.h"
#include "common/UConstantes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace adjuntos {

QString NombreFichero(const QString& ruta) {
    // A bare name of a PDF file and nothing else: a folder part, a parent reference or another
    // kind of file names no report.
    if (ruta.contains(QLatin1Char('\\')) || ruta.contains(QLatin1Char('/')) || ruta.contains(QLatin1String("..")))
        return QString();
    // The ending is matched exactly in two spellings: "informe.Pdf" is refused, though EsElAdjunto
    // later matches "INFORME.PDF" on disk with a `ruta` of "informe.pdf".
    if (!ruta.endsWith(QLatin1String(".pdf")) && !ruta.endsWith(QLatin1String(".PDF"))) return QString();
    return ruta;
}

QString Carpeta(const QString& nombreSolicitud) {
    if (!NombreSolicitudValido(nombreSolicitud)) return QString();
    QString carpeta;
    try {
        carpeta = CarpetaSolicitud(nombreSolicitud);
    } catch (const std::exception&) {
        return QString();
    }
    // A direct child of the applications folder, under the application's own name.
    const QFileInfo info(carpeta);
    if (info.fileName() != nombreSolicitud) return QString();
    // Both sides are cleaned so that a doubled or trailing separator does not make equal folders
    // differ.
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(QFileInfo(constantes::RutaSolicitudes()).absoluteFilePath()))
        return QString();
    // Not a link, and really inside the applications folder.
    if (!CarpetaSolicitudSegura(carpeta)) return QString();
    return carpeta;
}

namespace {
// isFile() follows links, so a link to a file needs the second test to be left out.
bool FicheroPlano(const QFileInfo& f) { return f.isFile() && !f.isSymLink(); }
}  // namespace

QStringList Ficheros(const QString& carpeta) {
    QStringList r;
    if (carpeta.isEmpty()) return r;
    const QDir dir(carpeta);
    if (!dir.exists()) return r;
    const QFileInfoList lista = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : lista)
        if (FicheroPlano(f)) r.append(f.fileName());
    return r;
}

bool EsElAdjunto(const QString& fichero, const QString& ruta) {
    const QString nombre = NombreFichero(ruta);
    return !nombre.isEmpty() && fichero.compare(nombre, Qt::CaseInsensitive) == 0;
}

// When `ruta` names no report nothing matches, so every plain file of the folder is returned as
// surplus.
QStringList Sobrantes(const QString& carpeta, const QString& ruta) {
    QStringList r;
    for (const QString& f : Ficheros(carpeta))
        if (!EsElAdjunto(f, ruta)) r.append(f);
    return r;
}

bool Existe(const QString& carpeta, const QString& ruta) {
    for (const QString& f : Ficheros(carpeta))
        if (EsElAdjunto(f, ruta)) return true;
    return false;
}

void Borrar(const QString& carpeta, const QStringList& nombres) {
    if (carpeta.isEmpty()) return;
    for (const QString& n : nombres) {
        // A bare name only.
        if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..") || n.contains(QLatin1Char('/')) ||
            n.contains(QLatin1Char('\\')))
            continue;
        // A name that is no longer on disk fails the plain-file test and is skipped.
        const QFileInfo f(QDir(carpeta).filePath(n));
        if (FicheroPlano(f)) QFile::remove(f.filePath());
    }
}

}  // namespace adjuntos
