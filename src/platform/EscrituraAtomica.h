#pragma once
// The one writer of a user's or the program's files: the bytes go to a temporary file beside the
// file, which then takes its name, so a crash, a full disk or a failed write never leaves a
// half-written file; on failure the file is as it was.
#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

namespace plat {

struct TOpcionesEscritura {
    // Readable and writable by the owner alone (the configuration, files holding data in clear).
    bool SoloPropietario = false;
    // Wait until the bytes are on the disk before the file takes its name. A scratch file that the
    // program deletes again (the printout's plain template copies, the submission document's clear
    // copy) needs no such wait.
    bool Sincronizar = true;
    // A file of ours that already holds exactly these bytes, a regular file with the permissions a
    // write would give it, is left as it is instead of replaced by an equal one (scratch copies
    // that an earlier run left behind).
    bool ConservarIgual = false;
    // Tests only: a device that the bytes pass through on their way to the temporary file.
    std::function<std::unique_ptr<QIODevice>(QIODevice&)> Dispositivo;
};

// The writers' two departures from the defaults.
inline TOpcionesEscritura OpcionesSoloPropietario() {
    TOpcionesEscritura o;
    o.SoloPropietario = true;
    return o;
}
inline TOpcionesEscritura OpcionesSinSincronizar() {
    TOpcionesEscritura o;
    o.Sincronizar = false;
    return o;
}

// Writes out what the file still holds in its buffer. A write the system cuts short (a disk that
// fills up) says nothing, so it goes on until everything is out or a write fails: a failure then
// leaves the system's reason in errorString().
bool VaciarBufer(QFileDevice& fichero);

// True when the file now holds exactly `datos`. Otherwise false, with the system's reason in
// `motivo` when one is given.
bool EscribirAtomico(const QString& ruta, const QByteArray& datos, const TOpcionesEscritura& opciones = {},
                     QString* motivo = nullptr);

}  // namespace plat

// The same, throwing std::runtime_error "No s'ha pogut escriure el fitxer <ruta>: <the system's reason>".
void EscribirFicheroAtomico(const QString& ruta, const QByteArray& datos, const plat::TOpcionesEscritura& opciones = {});
