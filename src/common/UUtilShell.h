#pragma once
// Starting a program and waiting for it, reading and writing a whole file, the system's font
// folder, and the desktop's PDF reader.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

class QIODevice;

// Asks the program runs of a long step to end: set from the wait window's cancel, looked at by the
// wait between its rounds. User-interface thread only.
class TCancelacion {
public:
    void Cancelar() { FCancelada = true; }
    bool Cancelada() const { return FCancelada; }

private:
    bool FCancelada = false;
};

// A wait that the user cancelled: the program has been stopped.
class EEsperaCancelada : public std::runtime_error {
public:
    EEsperaCancelada() : std::runtime_error("Cancel·lat per l'usuari.") {}
};

// How a program run by EjecutarYEsperar ended.
struct TFinProceso {
    enum class TModo { Normal, Senyal, Agotado };
    TModo Modo = TModo::Normal;
    int Codigo = 0;    // the exit code (Normal) or the signal that ended it (Senyal)
    int LimiteMs = 0;  // the time it was given (Agotado)
    QString Errores;   // the last lines it wrote to its error output
    bool Correcto() const { return Modo == TModo::Normal && Codigo == 0; }
    // "<name>: terminó con el código de salida 1." (or the signal, or the time-out), followed by
    // the last lines of its error output; empty for a run that ended well.
    QString Descripcion(const QString& nombre) const;
};

struct TOpcionesEspera {
    int LimiteMs = -1;                          // the program is stopped after this long; -1 never
    const TCancelacion* Cancelacion = nullptr;  // stops the program when cancelled
};

// Starts the program with the argument list as it stands (no shell is involved, so names with
// blanks, quotes or ';' reach it unchanged) in the working folder (empty: the current one), then
// waits until it ends in rounds of up to 100 ms that keep processing the event loop, so the user
// interface stays responsive. Throws std::runtime_error("Error ejecutando comando.") when the
// program cannot be started, and EEsperaCancelada once it has been stopped on a cancel. A program
// that outlives the time limit is stopped. Its output goes to the program's own output; the end of
// its error output is kept in the result.
TFinProceso EjecutarYEsperar(const QString& fichero, const QStringList& parametros, const QString& carpeta = QString(),
                             const TOpcionesEspera& opciones = {});

// The whole file; throws std::runtime_error("Error leyendo archivo: " + name + ": " + the system's
// reason) on any failure.
QByteArray LeerFichero(const QString& fichero);
// Writes the bytes to the file, creating or replacing it in place; throws
// std::runtime_error("Error escribiendo archivo: " + name + ": " + the system's reason).
void EscribirFichero(const QString& fichero, const QByteArray& bytes);
// Writes all the bytes to an open device, going on after a short write so that a failure (a full
// disk) leaves the device's own reason in errorString(); false when not all were written.
bool EscribirTodo(QIODevice& dispositivo, const QByteArray& bytes);

// The system's font folder, with a trailing '/' ("/usr/share/fonts/" on Debian).
QString CarpetaFuentes();

// The desktop's PDF reader: the application xdg-mime names as the default for "application/pdf",
// found as a desktop entry below the data folders, neither hidden nor running nothing. The program
// opens its printouts with it and the checker reports it, so both see the same reader.
struct TLectorPDF {
    QString Entrada;   // the desktop entry's file
    QString Programa;  // the program its Exec line runs, as found on PATH; empty when not found
};
// `xdgMime` answers the query (the first id of a list counts); `carpetas` are the data folders.
std::optional<TLectorPDF> BuscarLectorPDF(const std::function<QString()>& xdgMime, const QStringList& carpetas);
// The same over the machine's xdg-mime and data folders.
std::optional<TLectorPDF> BuscarLectorPDF();

// The desktop id of the application the desktop opens PDF files with ("xdg-mime query default
// application/pdf", run as a program with its arguments); empty when there is none.
QString ConsultarXdgMime();
// The desktop entry's file for a desktop id, or empty: "applications/" below each folder, each "-"
// of the id also tried as a sub-folder separator, since desktops form ids from sub-folder names.
QString BuscarEntradaEscritorio(const QString& id, const QStringList& carpetas);
// The same below the desktop's data folders.
QString BuscarEntradaEscritorio(const QString& id);
