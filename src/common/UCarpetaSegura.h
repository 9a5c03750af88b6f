#pragma once
// The check every deletion, replacement or move of an application's companion folder passes first,
// in the panel and in the form's clean-up of its attachment folder alike: a folder that is a
// symbolic link, or that resolves to anywhere but directly inside the applications folder, would
// let a removal reach files outside the program's folders.
#include <QString>
#include <stdexcept>

// Whether a companion folder may be deleted, replaced, moved or emptied: it does not exist, or it is
// a real folder (no symbolic link) whose canonical path lies directly inside the applications
// folder's canonical path.
bool CarpetaSolicitudSegura(const QString& ruta);
// The error text for a companion folder that is not safe to work on.
QString MensajeCarpetaInsegura(const QString& ruta);
// Thrown, carrying that text, before anything is changed.
class ECarpetaInsegura : public std::runtime_error {
public:
    explicit ECarpetaInsegura(const QString& ruta);
};
