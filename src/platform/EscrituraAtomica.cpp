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

bool ConSincronizacion(const QString& ruta, const QByteArray& datos, const TOpcionesEscritura& o, QString* motivo) {
    // QSaveFile waits for the disk before its rename; a failure before the commit discards its file.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return Fallo(motivo, f.errorString());
    if (o.SoloPropietario && !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return Fallo(motivo, f.errorString());
    if (!Escribir(f, datos, o, motivo)) return false;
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
    if (bien && !f.flush()) bien = Fallo(motivo, f.errorString());
    f.close();
    if (bien && ::rename(temporal.constData(), destino.constData()) != 0) bien = Fallo(motivo, qt_error_string(errno));
    if (!bien) ::unlink(temporal.constData());
    return bien;
}

}  // namespace

bool EscribirAtomico(const QString& ruta, const QByteArray& datos, const TOpcionesEscritura& opciones, QString* motivo) {
    return opciones.Sincronizar ? ConSincronizacion(ruta, datos, opciones, motivo)
                                : SinSincronizacion(ruta, datos, opciones, motivo);
}

}  // namespace plat

void EscribirFicheroAtomico(const QString& ruta, const QByteArray& datos, const plat::TOpcionesEscritura& opciones) {
    QString motivo;
    if (!plat::EscribirAtomico(ruta, datos, opciones, &motivo))
        throw std::runtime_error(("No s'ha pogut escriure el fitxer " + ruta + ": " + motivo).toStdString());
}
