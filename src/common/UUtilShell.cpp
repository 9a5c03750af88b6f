/*
 * Runs external programs, reads and writes whole files, and finds the desktop's PDF reader. A
 * program run is watched from a local event loop that looks at the cancel flag and the time limit
 * between rounds, and its end is reported as a TFinProceso. The reader search goes from the id
 * xdg-mime answers to a desktop entry, then to the keys of that entry and the program on its Exec
 * line. A step of that search that finds no usable entry ends it with an empty optional, whereas
 * file failures throw.
 */
#include "common/UUtilShell.h"

#include "platform/EscrituraAtomica.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <stdexcept>

namespace {
// The error output kept of a program: enough for its last lines, never all of a chatty one.
constexpr qsizetype kErroresGuardados = 16 * 1024;
constexpr int kLineasErrores = 10;

// Blank lines are dropped before counting, so they take no place among the ten: of 14 lines with
// text, the first 4 go. Trimming also removes the '\r' of a CRLF ending.
QString ultimasLineas(const QByteArray& bytes) {
    QStringList lineas = QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'));
    for (QString& l : lineas) l = l.trimmed();
    lineas.removeAll(QString());
    if (lineas.size() > kLineasErrores) lineas = lineas.mid(lineas.size() - kLineasErrores);
    return lineas.join(QLatin1Char('\n'));
}
}  // namespace

QString TFinProceso::Descripcion(const QString& nombre) const {
    QString t;
    switch (Modo) {
    case TModo::Normal:
        // A good run returns here, so whatever it wrote to its error output is not shown.
        if (Codigo == 0) return QString();
        t = QStringLiteral("%1: terminó con el código de salida %2.").arg(nombre).arg(Codigo);
        break;
    case TModo::Senyal: t = QStringLiteral("%1: terminó por la señal %2.").arg(nombre).arg(Codigo); break;
    case TModo::Agotado: t = QStringLiteral("%1: no terminó en %2 s y se ha detenido.").arg(nombre).arg(LimiteMs / 1000); break;
    }
    return Errores.isEmpty() ? t : t + QLatin1Char('\n') + Errores;
}

TFinProceso EjecutarYEsperar(const QString& fichero, const QStringList& parametros, const QString& carpeta,
                             const TOpcionesEspera& opciones) {
    QProcess proceso;
    proceso.setProgram(fichero);
    proceso.setArguments(parametros);
    if (!carpeta.isEmpty()) proceso.setWorkingDirectory(carpeta);
    proceso.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    // A program that reads its standard input gets end of file at once instead of waiting for
    // someone to type.
    proceso.setStandardInputFile(QProcess::nullDevice());
    QByteArray errores;
    // Runs while the event loop turns. Keeping only the tail here holds memory down however much
    // the program writes.
    QObject::connect(&proceso, &QProcess::readyReadStandardError, [&] {
        errores += proceso.readAllStandardError();
        if (errores.size() > kErroresGuardados) errores = errores.right(kErroresGuardados);
    });
    proceso.start();
    if (!proceso.waitForStarted(-1)) throw std::runtime_error("Error ejecutando comando.");

    QElapsedTimer reloj;
    reloj.start();
    bool agotado = false, cancelado = false;
    // The cancel and the limit are looked at only while the program still runs. A limit of 0 stops
    // it in the first round, and a negative one never does.
    while (proceso.state() != QProcess::NotRunning) {
        if (opciones.Cancelacion && opciones.Cancelacion->Cancelada()) cancelado = true;
        if (opciones.LimiteMs >= 0 && reloj.elapsed() >= opciones.LimiteMs) agotado = true;
        if (cancelado || agotado) {
            proceso.kill();
            proceso.waitForFinished(5000);
            break;
        }
        // One round: up to 100 ms of the event loop, ended early by the program's end.
        QEventLoop ronda;
        // Without this timer a round would last until the program ended, and neither a cancel nor
        // the limit would be noticed before then.
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, &ronda, &QEventLoop::quit);
        QObject::connect(&proceso, &QProcess::finished, &ronda, &QEventLoop::quit);
        QObject::connect(&proceso, &QProcess::errorOccurred, &ronda, &QEventLoop::quit);
        limite.start(100);
        if (proceso.state() != QProcess::NotRunning) ronda.exec();
    }
    // Tested before the time-out, so a run that was both cancelled and out of time counts as
    // cancelled.
    if (cancelado) throw EEsperaCancelada();
    errores += proceso.readAllStandardError();
    TFinProceso fin;
    fin.Errores = ultimasLineas(errores);
    // The time-out must come before the exit status: the kill() above also shows as CrashExit and
    // would be reported as a signal.
    if (agotado) {
        fin.Modo = TFinProceso::TModo::Agotado;
        fin.LimiteMs = opciones.LimiteMs;
    } else if (proceso.exitStatus() == QProcess::CrashExit) {
        fin.Modo = TFinProceso::TModo::Senyal;
        fin.Codigo = proceso.exitCode();
    } else {
        fin.Codigo = proceso.exitCode();
    }
    return fin;
}

QByteArray LeerFichero(const QString& fichero) {
    QFile f(fichero);
    // Builds the error when called, so errorString() gives the reason of the step that has just
    // failed.
    const auto fallo = [&] {
        return std::runtime_error(("Error leyendo archivo: " + fichero + ": " + f.errorString()).toStdString());
    };
    if (!f.open(QIODevice::ReadOnly)) throw fallo();
    QByteArray datos = f.readAll();
    // readAll() returns what it got before an error, so only error() tells a broken read from a
    // short file.
    if (f.error() != QFileDevice::NoError) throw fallo();
    return datos;
}

bool EscribirTodo(QIODevice& dispositivo, const QByteArray& bytes) {
    qsizetype hecho = 0;
    while (hecho < bytes.size()) {
        // A write cut short (a full disk) says nothing; the next one fails with the reason.
        const qint64 n = dispositivo.write(bytes.constData() + hecho, bytes.size() - hecho);
        // Zero counts as a failure too, or the loop could turn forever without advancing. After a
        // short write, say 6 of 10 bytes, the next call asks for the remaining 4.
        if (n <= 0) return false;
        hecho += n;
    }
    // What a file keeps in its buffer goes out the same way, so that its failure names the reason too.
    if (auto* f = qobject_cast<QFileDevice*>(&dispositivo)) return plat::VaciarBufer(*f);
    return true;
}

void EscribirFichero(const QString& fichero, const QByteArray& bytes) {
    QFile f(fichero);
    // Opening already empties an existing file, so a later failure leaves it without its old
    // content. The chain stops at the first step that fails, which keeps that step's reason in
    // errorString().
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !EscribirTodo(f, bytes) || !f.flush())
        throw std::runtime_error(("Error escribiendo archivo: " + fichero + ": " + f.errorString()).toStdString());
}

QString CarpetaFuentes() {
    const QString sistema = QStringLiteral("/usr/share/fonts/");
    if (QDir(sistema).exists()) return sistema;
    // A system without the shared folder: the first font folder Qt knows of.
    const QStringList otras = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    for (const QString& c : otras) {
        // cleanPath() drops a trailing '/', so the result ends in exactly one.
        if (QDir(c).exists()) return QDir::cleanPath(c) + QLatin1Char('/');
    }
    return sistema;
}

// "xdg-mime query default application/pdf", run as a program with its arguments.
QString ConsultarXdgMime() {
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (programa.isEmpty()) return QString();
    QProcess p;
    p.start(programa, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    // Also false when the program could not be started. The wait blocks the calling thread, for at
    // most five seconds here.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    // Output counts only after a clean exit, so what a failed query printed is not taken for an
    // id.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
               ? QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed()
               : QString();
}

QString BuscarEntradaEscritorio(const QString& id, const QStringList& carpetas) {
    // An id with a '/' or a leading '.' could point outside the applications folder.
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.startsWith(QLatin1Char('.'))) return QString();
    // Each further candidate changes one '-' of the original id: "a-b-c.desktop" also gives
    // "a/b-c.desktop" and "a-b/c.desktop", but not "a/b/c.desktop".
    QStringList candidatos{id};
    // "kde-okular.desktop" may live at applications/kde/okular.desktop.
    for (qsizetype i = id.indexOf(QLatin1Char('-')); i > 0; i = id.indexOf(QLatin1Char('-'), i + 1))
        candidatos << QString(id).replace(i, 1, QLatin1Char('/'));
    // Folders form the outer loop, so an earlier folder wins with any spelling of the id over a
    // later folder with the exact one.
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

namespace {
// The keys of a desktop entry's "Desktop Entry" group, as the entry spells their values.
QHash<QString, QString> clavesEntrada(const QString& fichero) {
    QHash<QString, QString> claves;
    QFile f(fichero);
    // A file that cannot be opened gives no keys, which the caller sees as an entry without Exec.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return claves;
    bool enGrupo = false;
    while (!f.atEnd()) {
        const QString l = QString::fromUtf8(f.readLine()).trimmed();
        if (l.startsWith(QLatin1Char('['))) {
            // Other groups, such as those for desktop actions, can have an Exec of their own,
            // which would otherwise replace the main one.
            enGrupo = l == QLatin1String("[Desktop Entry]");
            continue;
        }
        // The first '=' splits the line, so "Exec=env A=1 visor" keeps "env A=1 visor" as its
        // value.
        const qsizetype igual = l.indexOf(QLatin1Char('='));
        if (enGrupo && igual > 0 && !l.startsWith(QLatin1Char('#')))
            claves.insert(l.left(igual).trimmed(), l.mid(igual + 1).trimmed());
    }
    return claves;
}

// The program of an Exec line: its first word, or its first quoted argument.
QString programaDe(const QString& exec) {
    // Quotes protect blanks in a path: "/opt/My App/run" in quotes followed by %f gives /opt/My
    // App/run, while an unquoted okular %U gives okular.
    if (exec.startsWith(QLatin1Char('"'))) return exec.mid(1).section(QLatin1Char('"'), 0, 0);
    return exec.section(QLatin1Char(' '), 0, 0);
}
}  // namespace

std::optional<TLectorPDF> BuscarLectorPDF(const std::function<QString()>& xdgMime, const QStringList& carpetas) {
    // An empty function is accepted and counts as having no default reader.
    const QString id = xdgMime ? xdgMime().section(QLatin1Char(';'), 0, 0).trimmed() : QString();
    if (id.isEmpty()) return std::nullopt;
    const QString fichero = BuscarEntradaEscritorio(id, carpetas);
    if (fichero.isEmpty()) return std::nullopt;
    // An entry that is hidden or runs nothing is no reader.
    const QHash<QString, QString> claves = clavesEntrada(fichero);
    if (claves.value(QStringLiteral("Hidden")) == QLatin1String("true")) return std::nullopt;
    const QString exec = claves.value(QStringLiteral("Exec"));
    if (exec.isEmpty()) return std::nullopt;
    const QString programa = programaDe(exec);
    // The entry is returned even when its program is not found, so a caller that needs the program
    // must check Programa.
    return TLectorPDF{fichero, programa.isEmpty() ? QString() : QStandardPaths::findExecutable(programa)};
}

std::optional<TLectorPDF> BuscarLectorPDF() {
    return BuscarLectorPDF(ConsultarXdgMime, QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation));
}
