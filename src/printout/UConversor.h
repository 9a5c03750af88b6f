#pragma once
// The converter pipeline: from a filled page set to the printout PDF through the three Java steps
// (the converter, which makes one PDF per page; the merge; the header and footer stamp), with the
// work files in the converter folder's "temporals/" and the answers the tools leave there.
//
// Its parts are reachable one by one so that each is tested alone: the work-file names, the Java
// argument lists, the heap option, the copy of the header and footer templates, and two seams that
// tests replace (the machine's memory, the PDF append).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TCancelacion;
class TXMLQORVAS;

// The work files of one printout.
struct TRutasConversion {
    QString carpeta;  // the converter folder, with a trailing '/'
    QString pdf;      // the printout to produce
    QString base;     // pdf's file name up to its first '.'

    TRutasConversion(const QString& carpeta, const QString& pdf);
    QString temporales() const { return carpeta + QStringLiteral("temporals/"); }
    QString paginaXML(int i) const;  // temporals/<base>temp<NN>.xml
    QString paginaPDF(int i) const;  // temporals/<base>temp<NN>.pdf
    QString comunicacion() const;    // temporals/<base>comunicacion.xml
    QString unido() const;           // temporals/<base>tempTotal.pdf
    QString informe() const;         // pdf + ".txt"
    // The header and footer copies in the converter folder, in step order.
    QStringList cabeceras() const;
};

// A page's number in the work-file names: 0-based, two digits below 100 ("00", "09", "10", "100").
QString NumeroPagina(int i);

enum class TPasoJava { Conversor, Union, Cabeceras };

// The arguments of one Java step, each its own item, for the Java launcher run in the converter
// folder. The class path is relative to that folder and joined with ':'; no extension-folder option
// (a current JVM refuses to start with one). A draft names the draft template; a final printout
// leaves that argument empty.
QStringList ArgumentosJava(TPasoJava paso, const TRutasConversion& rutas, const QString& memoria, bool borrador);

// The machine's physical memory in kilobytes; none when it cannot be told.
std::optional<double> MemoriaFisicaKB();
// Tests give the memory the heap option sees; an empty function goes back to the machine's.
void SetMemoriaFisica(std::function<std::optional<double>()> proveedor);
// The heap option: "-Xmx384M", or the memory in megabytes when it is less, "-Xmx64M" when unknown.
QString OpcionMemoria(std::optional<double> kb);
QString OpcionMemoria();

// Copies origen to destino line by line with every occurrence of buscar replaced (case-sensitive),
// each line ended by CR LF. Raises the file error when either cannot be read or written.
void ReemplazarEnFichero(const QString& origen, const QString& destino, const QByteArray& buscar, const QByteArray& nuevo);

// The time each Java step is given before it is stopped: far beyond what any printout takes, so
// that only a tool that hangs meets it.
inline constexpr int kLimitePasoJavaMs = 10 * 60 * 1000;
int LimitePasoJava();
// Tests shorten it; 0 goes back to kLimitePasoJavaMs.
void SetLimitePasoJava(int ms);

// Appends every page of the PDF in `adjunto` once after the last page of the file pdf and writes the
// file back; raises the PDF library's error.
void AnexarPDF(const QString& pdf, const QByteArray& adjunto);
using TAnexarPDF = std::function<void(const QString& pdf, const QByteArray& adjunto)>;
// Tests replace the append; an empty function goes back to the PDF library's.
void SetAnexarPDF(TAnexarPDF anexar);

// The whole run (TXMLQORVAS::generarPDF): java is the launcher's path, carpeta the converter folder
// (program folder + "java/"), pdf the output, adjuntar appends the page set's PDF attachments,
// codigo is stamped into the header and footer (empty for a draft). Raises std::runtime_error with
// the text the user is shown, followed by how a step that failed ended (exit status, the last lines
// of its error output); EEsperaCancelada when the run was cancelled. Every work file is gone
// afterwards, on success and on failure, and a failed run leaves no output.
void GenerarPDFConversor(const TXMLQORVAS& paginas, const QString& java, const QString& carpeta, const QString& pdf,
                         bool adjuntar, const QString& codigo, const TCancelacion* cancelacion = nullptr);
