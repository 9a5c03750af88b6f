#include "common/UUtilShell.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <stdexcept>

void EjecutarYEsperar(const QString& fichero, const QStringList& parametros, const QString& carpeta) {
    QProcess proceso;
    proceso.setProgram(fichero);
    proceso.setArguments(parametros);
    if (!carpeta.isEmpty())
        proceso.setWorkingDirectory(carpeta);
    proceso.setProcessChannelMode(QProcess::ForwardedChannels);
    proceso.setStandardInputFile(QProcess::nullDevice());
    proceso.start();
    if (!proceso.waitForStarted(-1))
        throw std::runtime_error("Error ejecutando comando.");

    while (proceso.state() != QProcess::NotRunning) {
        // One round: up to 100 ms of the event loop, ended early by the program's end.
        QEventLoop ronda;
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, &ronda, &QEventLoop::quit);
        QObject::connect(&proceso, &QProcess::finished, &ronda, &QEventLoop::quit);
        QObject::connect(&proceso, &QProcess::errorOccurred, &ronda, &QEventLoop::quit);
        limite.start(100);
        if (proceso.state() != QProcess::NotRunning)
            ronda.exec();
    }
}

QByteArray LeerFichero(const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Error leyendo archivo: " + fichero).toStdString());
    QByteArray datos = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error(("Error leyendo archivo: " + fichero).toStdString());
    return datos;
}

QString CarpetaFuentes() {
    const QString sistema = QStringLiteral("/usr/share/fonts/");
    if (QDir(sistema).exists())
        return sistema;
    // A system without the shared folder: the first font folder Qt knows of.
    const QStringList otras = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    for (const QString& c : otras) {
        if (QDir(c).exists())
            return QDir::cleanPath(c) + QLatin1Char('/');
    }
    return sistema;
}

// "xdg-mime query default application/pdf", run as a program with its arguments.
QString ConsultarXdgMime() {
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (programa.isEmpty()) return QString();
    QProcess p;
    p.start(programa, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed()
                                                                        : QString();
}

QString BuscarEntradaEscritorio(const QString& id, const QStringList& carpetas) {
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.startsWith(QLatin1Char('.'))) return QString();
    QStringList candidatos{id};
    // "kde-okular.desktop" may live at applications/kde/okular.desktop.
    for (qsizetype i = id.indexOf(QLatin1Char('-')); i > 0; i = id.indexOf(QLatin1Char('-'), i + 1))
        candidatos << QString(id).replace(i, 1, QLatin1Char('/'));
    for (const QString& c : carpetas)
        for (const QString& n : candidatos) {
            const QFileInfo f(QDir(c).filePath(QStringLiteral("applications/") + n));
            if (f.isFile()) return f.absoluteFilePath();
        }
    return QString();
}

QString BuscarEntradaEscritorio(const QString& id) {
    return BuscarEntradaEscritorio(id, QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation));
}
