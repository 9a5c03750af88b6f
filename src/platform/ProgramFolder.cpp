/*
 * Builds paths below the program's folder and fits them to the names on disk, so that backslashes
 * and differing capitals still find a file where case matters. programPath joins the folder, which
 * setProgramFolder can override for the whole process, with a relative path and passes the result
 * to resolvePath.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace plat {
namespace {
QString& overrideFolder() {
    static QString f;
    return f;
}
QString withSlash(QString p) {
    if (!p.endsWith('/')) p += '/';
    return p;
}
}  // namespace

QString programFolder() {
    if (!overrideFolder().isEmpty()) return overrideFolder();
    return withSlash(QCoreApplication::applicationDirPath());
}

// The folder is stored absolute and with a final slash, as programPath appends to it directly. An
// empty one brings back the executable's folder.
void setProgramFolder(const QString& folder) {
    overrideFolder() = folder.isEmpty() ? QString() : withSlash(QDir(folder).absolutePath());
}

// With /srv/data/List.txt on disk, "/srv/Data\LIST.TXT" gives "/srv/data/List.txt".
QString resolvePath(const QString& path) {
    QString p = path;
    p.replace('\\', '/');
    const bool absolute = p.startsWith('/');
    const QStringList parts = p.split('/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    bool missing = false;
    for (const QString& part : parts) {
        QString next = part;
        if (!missing && part != "." && part != "..") {
            QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            // An exact name wins; the directory is listed only when there is none.
            if (!QFileInfo::exists(dir.filePath(part))) {
                const QStringList entries =
                    dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                bool found = false;
                for (const QString& e : entries)
                    if (e.compare(part, Qt::CaseInsensitive) == 0) {
                        next = e;
                        found = true;
                        break;
                    }
                // Nothing below a missing part can exist, so the rest stays as written, which also
                // allows paths of files yet to be created.
                if (!found) missing = true;
            }
        }
        if (!current.isEmpty() && !current.endsWith('/')) current += '/';
        current += next;
    }
    // The split dropped a final slash.
    if (p.endsWith('/') && !current.endsWith('/')) current += '/';
    return current;
}

QString programPath(const QString& relative) {
    QString r = relative;
    r.replace('\\', '/');
    while (r.startsWith('/')) r.remove(0, 1);
    return resolvePath(programFolder() + r);
}

}  // namespace plat
