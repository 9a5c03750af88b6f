#include "common/UCarpetaSegura.h"

#include "common/UConstantes.h"

#include <QDir>
#include <QFileInfo>

bool CarpetaSolicitudSegura(const QString& ruta) {
    const QFileInfo fi(ruta);
    // A link is refused even when it points inside: removing through it would empty its target.
    if (fi.isSymLink()) return false;
    if (!fi.exists()) return true;
    const QString base = QFileInfo(QDir(constantes::RutaSolicitudes()).absolutePath()).canonicalFilePath();
    const QString canonica = fi.canonicalFilePath();
    return !base.isEmpty() && !canonica.isEmpty() && canonica != base && QFileInfo(canonica).absolutePath() == base;
}

QString MensajeCarpetaInsegura(const QString& ruta) {
    return QStringLiteral(
               "La carpeta \"%1\" de la sol·licitud és un enllaç simbòlic o és fora de la carpeta de "
               "sol·licituds. Per seguretat, no s'ha esborrat ni modificat res.")
        .arg(QDir::toNativeSeparators(ruta));
}

ECarpetaInsegura::ECarpetaInsegura(const QString& ruta) : std::runtime_error(MensajeCarpetaInsegura(ruta).toStdString()) {}
