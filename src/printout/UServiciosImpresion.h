#pragma once
// What the shell and the application form use of the printout. The printout registers its
// implementation with SetImpresion(); until then every operation is a quiet no-op, so the commands
// that print do nothing visible.
#include <QDomDocument>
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
    // The wait window around the long steps.
    virtual void IniciarEspera() = 0;
    virtual void FinalizarEspera() = 0;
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

// What the PDF-reader notice runs to open the Java settings (the main window's "Configurar &Impressió").
void SetConfigurarImpresion(std::function<void()> accion);
void ConfigurarImpresion();
