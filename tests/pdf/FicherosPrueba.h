#pragma once
// Small PDF files for the library's tests: a builder that writes objects with a correct classic
// cross-reference table (and incremental updates over it), documents drawn by QPdfWriter, and the
// independent readers (qpdf, pdfinfo, pdftotext) run on a saved file.
#include "pdf/ULibPDF.h"
#include "pdf/UPDF.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <ostream>

// Failed comparisons show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pruebas_pdf {

// Objects by number, each the text between "N 0 obj" and "endobj".
using Objetos = std::map<int, QByteArray>;

// A whole file: header, the objects, one cross-reference section over 0 .. the largest number
// (numbers not given are free entries) and a trailer with Size, the extra keys and startxref.
QByteArray construir(const Objetos& objetos, const QByteArray& trailerExtra = "/Root 1 0 R",
                     const QByteArray& cabecera = "%PDF-1.4");
// `base` followed by an incremental update: the objects, a section listing only them, and a
// trailer whose Prev is the base's last section.
QByteArray actualizar(const QByteArray& base, const Objetos& objetos, const QByteArray& trailerExtra = "/Root 1 0 R");

// Catalog 1, page tree 2 and one page per text (objects 10, 20, ...: page, content, font).
Objetos paginas(const QStringList& textos);
// A form dictionary at object 3 (referenced from the catalog) listing the given field numbers.
void conFormulario(Objetos& o, const QList<int>& campos);

// A document of n pages drawn by QPdfWriter, each saying "Pagina <prefijo><i>".
QByteArray pdfQt(int paginas, const QString& prefijo = QString());

std::unique_ptr<TLibPDF> cargar(const QByteArray& bytes);
QByteArray escrito(TLibPDF& pdf);                              // the document's written form
QString guardarTemporal(TLibPDF& pdf, const QString& nombre);  // saved in a temporary folder

// An external reader's output (stdout and stderr) and whether it ended with 0.
struct Salida {
    bool ok;
    QString texto;
};
Salida ejecutar(const QString& programa, const QStringList& argumentos);
int paginasPdfinfo(const QString& fichero);
QString textoPaginas(const QString& fichero);  // pdftotext, pages separated by form feeds

// The message of the exception f throws, or "(sin error)".
QString mensaje(const std::function<void()>& f);

// The dictionary of the object numbered n in a loaded document.
TDiccionario* objeto(TPDF& doc, int n);
QByteArray escrito(TObjetoPDF& o);

}  // namespace pruebas_pdf
