#pragma once
// The attachment folder of an application: the folder named after it in the applications folder,
// which holds at most the report whose file name the field `ruta` holds. `ruta` comes from the data
// file, and an imported file is outside input, so it is only ever used as a bare file name inside
// the verified folder, by one rule for the open check and the clean-up of save and close.
#include <QString>
#include <QStringList>

namespace adjuntos {
// The file name `ruta` names: `ruta` itself when it is a bare file name ending in ".pdf" or ".PDF";
// empty for any other value (a folder part, "..", another extension), which names no report.
QString NombreFichero(const QString& ruta);
// The application's attachment folder (no trailing '/'), or empty when the application's name
// does not give a companion folder directly inside the applications folder.
QString Carpeta(const QString& nombreSolicitud);
// The plain files directly inside the folder (no folders, no links), by name; empty when the
// folder is missing or unreadable.
QStringList Ficheros(const QString& carpeta);
// Whether a file name is the one `ruta` names (names compare without regard to case, as the
// program's file names always have).
bool EsElAdjunto(const QString& fichero, const QString& ruta);
// The plain files of the folder that `ruta` does not name.
QStringList Sobrantes(const QString& carpeta, const QString& ruta);
// Whether the report `ruta` names is a plain file in the folder.
bool Existe(const QString& carpeta, const QString& ruta);
// Deletes those of the named files that are plain files directly inside the folder.
void Borrar(const QString& carpeta, const QStringList& nombres);
}  // namespace adjuntos
