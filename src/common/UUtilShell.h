#pragma once
// Starting a program and waiting for it, reading a whole file, the system's font folder.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Starts the program with the argument list as it stands (no shell is involved, so names with
// blanks, quotes or ';' reach it unchanged) in the working folder (empty: the current one), then
// waits until it ends in rounds of up to 100 ms that keep processing the event loop, so the user
// interface stays responsive. Throws std::runtime_error("Error ejecutando comando.") when the
// program cannot be started. The child's output goes to the program's own output.
void EjecutarYEsperar(const QString& fichero, const QStringList& parametros, const QString& carpeta = QString());

// The whole file; throws std::runtime_error("Error leyendo archivo: " + name) on any failure.
QByteArray LeerFichero(const QString& fichero);

// The system's font folder, with a trailing '/' ("/usr/share/fonts/" on Debian).
QString CarpetaFuentes();

// The desktop id of the application the desktop opens PDF files with ("xdg-mime query default
// application/pdf", run as a program with its arguments); empty when there is none.
QString ConsultarXdgMime();
// The desktop entry's file for a desktop id, or empty: "applications/" below each folder, each "-"
// of the id also tried as a sub-folder separator, since desktops form ids from sub-folder names.
QString BuscarEntradaEscritorio(const QString& id, const QStringList& carpetas);
// The same below the desktop's data folders.
QString BuscarEntradaEscritorio(const QString& id);
