#pragma once
// What the shell and the application form use of the printout. The printout of the program
// (TImpresionZERIVA) registers itself at start-up with SetImpresion(); until then every operation
// is a quiet no-op, so the commands that print do nothing visible.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

// The page set of a printout: the process document that lists the filled pages for the converter;
// nullptr means "none" (the same type the application form's operations use).
class TXMLQORVAS;
using TConjuntoPaginas = std::shared_ptr<TXMLQORVAS>;

// What the printout needs of the application form it prints (the application form implements it).
class IFormularioImpresion {
public:
    virtual ~IFormularioImpresion() = default;
    // The form itself: its controls and tables are read by component name.
    virtual QWidget* Formulario() = 0;
    // The application's name (the data file's name without folder and extension).
    virtual QString NombreSolicitud() const = 0;
    // The text of one of the form's edit controls by component name (empty when none).
    virtual QString TextoControl(const QString& nombre) const = 0;
    // The agency code in the header of the form's data document (empty when none).
    virtual QString CodigoCabecera() const = 0;
    // The form's page set (GenerarPlantillas, or GenerarPlantillasSinCodigo when sinCodigo);
    // nullptr when the form builds none.
    virtual TConjuntoPaginas ConjuntoPaginas(bool sinCodigo, bool borrador, const QString& codigo) = 0;
    // The wait window around the long steps: the main window is disabled while it shows.
    virtual void IniciarEspera(const QString& texto) = 0;
    virtual void FinalizarEspera() = 0;
    // Gives the wait window shown a cancel button that runs alCancelar.
    virtual void PermitirCancelarEspera(std::function<void()> alCancelar) = 0;
};

class IImpresion {
public:
    virtual ~IImpresion() = default;
    // Draft (borrador true) or final printout; builds the page set itself when none is given,
    // produces the PDF and opens it. Shows its own messages and raises nothing.
    virtual void GenerarPDF(IFormularioImpresion& form, bool borrador, const TConjuntoPaginas& paginas) = 0;
    // Final printout of an application whose code was formed locally.
    virtual void GenerarPDFSinCodigo(IFormularioImpresion& form) = 0;
    // The filled page set, stamped with the agency code (empty for a draft).
    virtual TConjuntoPaginas GenerarPlantillas(IFormularioImpresion& form, bool borrador, const QString& codigo) = 0;
    virtual TConjuntoPaginas GenerarPlantillasSinCodigo(IFormularioImpresion& form, bool borrador, const QString& codigo) = 0;
    // The print notice "Informació Important", shown modally before every final printout.
    virtual void MostrarAvisoImpresion() = 0;
};

// The printout of the run; never null (a no-op one until the printout registers itself).
IImpresion& Impresion();
// nullptr goes back to the no-op printout. The caller keeps ownership.
void SetImpresion(IImpresion* impresion);

class TFimprimir;

// The printout of the program: the draft, the final and the locally coded printout of a form, and
// the print notice of the run. It registers itself for its lifetime.
class TImpresionZERIVA : public IImpresion {
public:
    // Without a notice of the caller's, the printout makes its own the first time it is shown
    // and keeps it.
    explicit TImpresionZERIVA(TFimprimir* aviso = nullptr);
    ~TImpresionZERIVA() override;
    void GenerarPDF(IFormularioImpresion& form, bool borrador, const TConjuntoPaginas& paginas) override;
    void GenerarPDFSinCodigo(IFormularioImpresion& form) override;
    TConjuntoPaginas GenerarPlantillas(IFormularioImpresion& form, bool borrador, const QString& codigo) override;
    TConjuntoPaginas GenerarPlantillasSinCodigo(IFormularioImpresion& form, bool borrador, const QString& codigo) override;
    void MostrarAvisoImpresion() override;

private:
    TFimprimir* FAviso;
    std::unique_ptr<TFimprimir> FPropio;
};

// Registers the printout of the run for as long as `duenyo` (the main window) lives.
void InstalarImpresion(QObject* duenyo);

// The wait window of a long printout step for as long as the object lives: the form's wait window
// (the main window disabled), and a close request of the main window or of the form's window
// refused while it runs, not left to run once the step is over. Finalizar() closes it early, so
// that a message is shown without it; the destructor closes it in any case. The window is
// activated again afterwards: where no window manager does it, its focused field could not be
// left, and the next command would quietly do nothing. With a cancellation, the wait window's cancel
// button sets it.
class TCancelacion;
class TEsperaImpresion {
public:
    TEsperaImpresion(IFormularioImpresion& form, const QString& texto, TCancelacion* cancelacion = nullptr);
    ~TEsperaImpresion();
    void Finalizar();
    TEsperaImpresion(const TEsperaImpresion&) = delete;
    TEsperaImpresion& operator=(const TEsperaImpresion&) = delete;

private:
    IFormularioImpresion& F;
    QPointer<QWidget> FVentana;  // the window the wait window held
    std::unique_ptr<QObject> FFiltro;
    bool FActiva = false;
};

// Where each printout is written, below the program folder.
enum class TTipoImpresion { Borrador, Final, SinCodigo };
QString RutaImpresion(TTipoImpresion tipo, const QString& nombre, const QString& nif, const QString& empresa);
// The page templates the printout tests before it starts, in their order.
QStringList PlantillasComprobadas();
// Every page template's stem, in the clean-up's order.
QStringList PlantillasImpresion();
