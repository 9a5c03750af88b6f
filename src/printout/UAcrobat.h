#pragma once
// The PDF-reader check before every printout: where the reader is and which version it has, and the
// notice TFAcrobat shown when there is none or when its version is a 6. The reader is looked up in a
// key source that answers the registry's questions (IRegistro): on Linux, the desktop's default
// application for PDF files; tests give an in-memory tree.
//
// Also the two things the printout does with the reader: opening a finished PDF (through the
// desktop, never a command line) and the beep that tells the user it is done; both are seams.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class IRegistro;
class QPushButton;
class QTextBrowser;

// What the notice's "&Actualitzar Acrobat" runs to open the Java and PDF-viewer settings (the main
// window's "Configurar &Impressió", which plugs itself in); nothing until then.
void SetConfigurarImpresion(std::function<void()> accion);
void ConfigurarImpresion();

class TFAcrobat : public QDialog {
    Q_OBJECT
public:
    // The notice's results: "&Seguir" gives Ok, "&Actualitzar Acrobat" gives Abort.
    enum TResultado { Ninguno = 0, Ok = 1, Abort = 3 };

    explicit TFAcrobat(QWidget* parent = nullptr);

    QTextBrowser* ayuda;
    QPushButton* BitBtn1;  // "&Seguir"
    QPushButton* BitBtn2;  // "&Actualitzar Acrobat"

    void BitBtn1Click();
    // Opens the Java and PDF-viewer settings (the main window's "Configurar &Impressió"); when
    // they are closed the notice ends with Abort.
    void BitBtn2Click();
    // Empty paragraphs as given, each other text a paragraph of its own.
    void Rellenar(const QStringList& parrafos);
};

// The view's text as these paragraphs, an empty text an empty paragraph.
void EscribirParrafos(QTextBrowser* vista, const QStringList& parrafos);

// The search over the key source: Version is raised to the greatest version found ("0.0" when it
// comes empty), Ruta is the reader's location, "acrobat" for the full product, or empty.
void VersionAcrobat(QString& version, QString& ruta, const IRegistro& claves);
void VersionAcrobat(QString& version, QString& ruta);  // over the reader's key source

// Shows the notice when no reader is found or its version begins with "6" and returns its result;
// 0 without a notice otherwise.
int ComprobarAcrobat(QString& ruta, QString& version);

// The reader's key source: on Linux, the desktop's default application for "application/pdf"
// (xdg-mime and its desktop entry) answers the key of a registered reader. nullptr goes back to it.
std::shared_ptr<IRegistro> FuenteLectorPDF();
void SetFuenteLectorPDF(std::shared_ptr<IRegistro> fuente);

// Key source of the Linux desktop. `xdgMime` answers "xdg-mime query default application/pdf"
// (empty when there is none); `carpetas` are the folders searched for its desktop entry.
std::shared_ptr<IRegistro> CrearFuenteLectorLinux(std::function<QString()> xdgMime, QStringList carpetas);

// Opens a PDF file with the desktop's application for it; the result is not examined.
void AbrirPDF(const QString& fichero);
void SetAbridorPDF(std::function<void(const QString& fichero)> abridor);  // empty: the desktop's
// The system's beep at the end of a printout.
void Pitido();
void SetPitido(std::function<void()> pitido);  // empty: QApplication::beep
