#include "platform/EscrituraAtomica.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

bool Fallo(QString* motivo, const QString& texto) {
    if (motivo) *motivo = texto;
    return false;
}

// The bytes through the tests' device when there is one, else straight into the file.
bool Escribir(QIODevice& fichero, const QByteArray& datos, const TOpcionesEscritura& o, QString* motivo) {
    std::unique_ptr<QIODevice> propio = o.Dispositivo ? o.Dispositivo(fichero) : nullptr;
    QIODevice& d = propio ? *propio : fichero;
    if (d.write(datos) != datos.size()) return Fallo(motivo, d.errorString());
    return true;
}

// Whether the path names a regular file of this user, not a link, that holds exactly `datos` and
// whose permissions are those the write would leave.
bool YaIgual(const QString& ruta, const QByteArray& datos, const TOpcionesEscritura& o) {
    const QByteArray nombre = QFile::encodeName(ruta);
    const int fd = ::open(nombre.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool igual = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
                 st.st_size == datos.size() && !(o.SoloPropietario && (st.st_mode & 0077));
    if (igual) {
        QByteArray leido(datos.size(), Qt::Uninitialized);
        qsizetype hecho = 0;
        while (hecho < leido.size()) {
            const ssize_t n = ::read(fd, leido.data() + hecho, size_t(leido.size() - hecho));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            hecho += n;
        }
        char extra;
        igual = hecho == leido.size() && leido == datos && ::read(fd, &extra, 1) == 0;
    }
    ::close(fd);
    return igual;
}

bool ConSincronizacion(const QString& ruta, const QByteArray& datos, const TOpcionesEscritura& o, QString* motivo) {
    // QSaveFile waits for the disk before its rename; a failure before the commit discards its file.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return Fallo(motivo, f.errorString());
    if (o.SoloPropietario && !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return Fallo(motivo, f.errorString());
    if (!Escribir(f, datos, o, motivo)) return false;
    // The commit would take a failed write of the buffer for a finished file.
    if (!VaciarBufer(f)) return Fallo(motivo, f.errorString());
    if (!f.commit()) return Fallo(motivo, f.errorString());
    return true;
}

bool SinSincronizacion(const QString& ruta, const QByteArray& datos, const TOpcionesEscritura& o, QString* motivo) {
    const QByteArray destino = QFile::encodeName(ruta);
    // A file replaced keeps its permissions, a new one gets the usual ones (the umask applies).
    struct stat st {};
    const bool existe = ::stat(destino.constData(), &st) == 0;
    const mode_t modo = o.SoloPropietario ? 0600 : existe ? mode_t(st.st_mode & 07777) : 0666;
    QByteArray temporal;
    int fd = -1;
    for (int intento = 0; intento < 64 && fd < 0; ++intento) {
        temporal = destino + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fallo(motivo, qt_error_string(errno));
    if (existe && !o.SoloPropietario) (void)::fchmod(fd, modo);
    QFile f;
    if (!f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(temporal.constData());
        return Fallo(motivo, f.errorString());
    }
    bool bien = Escribir(f, datos, o, motivo);
    if (bien && !VaciarBufer(f)) bien = Fallo(motivo, f.errorString());
    f.close();
    if (bien && ::rename(temporal.constData(), destino.constData()) != 0) bien = Fallo(motivo, qt_error_string(errno));
    if (!bien) ::unlink(temporal.constData());
    return bien;
}

}  // namespace

bool VaciarBufer(QFileDevice& fichero) {
    while (fichero.bytesToWrite() > 0) {
        const qint64 antes = fichero.bytesToWrite();
        if (!fichero.flush() && fichero.bytesToWrite() >= antes) return false;
    }
    return true;
}

bool EscribirAtomico(const QString& ruta, const QByteArray& datos, const TOpcionesEscritura& opciones, QString* motivo) {
    if (opciones.ConservarIgual && !opciones.Dispositivo && YaIgual(ruta, datos, opciones)) return true;
    return opciones.Sincronizar ? ConSincronizacion(ruta, datos, opciones, motivo)
                                : SinSincronizacion(ruta, datos, opciones, motivo);
}

}  // namespace plat

void EscribirFicheroAtomico(const QString& ruta, const QByteArray& datos, const plat::TOpcionesEscritura& opciones) {
    QString motivo;
    if (!plat::EscribirAtomico(ruta, datos, opciones, &motivo))
        throw std::runtime_error(("No s'ha pogut escriure el fitxer " + ruta + ": " + motivo).toStdString());
}
