#pragma once
// The PDF object library's one entry point: load a PDF from a file or from memory, fill form fields
// by name, append the pages of another loaded PDF, and write the whole document as a new file.
// Failures throw EPDF (or a subclass) with the library's Spanish messages.
#include "pdf/UUtilPDF.h"

#include <QString>
#include <memory>

class QIODevice;
class TPDF;

class TLibPDF {
public:
    explicit TLibPDF(const QString& fichero);  // load a file
    explicit TLibPDF(QIODevice& stream);       // load the device's bytes; its position is 0 afterwards
    ~TLibPDF();
    TLibPDF(const TLibPDF&) = delete;
    TLibPDF& operator=(const TLibPDF&) = delete;

    // Writes the whole document as a new file, replacing one of that name.
    void guardar(const QString& fichero);
    // Sets a field's value; a name no field has changes nothing.
    void valorCampo(const QString& campo, const QString& valor);
    // Sets a field's widget background; each component from 0.0 to 1.0.
    void fondoColor(const QString& campo, double r, double g, double b);
    // Appends copies of the other document's pages, `veces` times; `otro` is left unchanged.
    void anexar(const TLibPDF& otro, int veces, bool alPrincipio);
    TPDF& documento();
    const TPDF& documento() const;

private:
    std::unique_ptr<TPDF> FDocumento;
};
