#pragma once
// The converter tools behind the Java launchers: the page converter, the merge, the header and
// footer stamp and the attachment test, one function per tool, each judged by the files it leaves
// as the printout pipeline reads them.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace conversor {

// A failure with a text a user can read.
class EConversor : public std::runtime_error {
public:
    explicit EConversor(const QString& texto) : std::runtime_error(texto.toStdString()) {}
    QString Texto() const { return QString::fromStdString(what()); }
};

// One page file (a page element in Windows-1252 whose XHTML body carries a style block) rendered to
// an A4 PDF: elements of a class whose rule says display:none are dropped first, pictures come from
// the page's own elements with a name and a Base64 content.
void RenderizarPagina(const QByteArray& pagina, const QString& pdf);
// The page's XHTML as it is rendered (hidden elements dropped); for tests.
QString HtmlDePagina(const QByteArray& pagina);
// A page PDF from Qt's PDF writer with the characters beyond the basic plane (emoji) that its fonts'
// text maps lack added to them, from the texts its drawing passed, one per run of one font, in the
// order drawn. The PDF as it was when the two do not pair up.
QByteArray CompletarTextoPdf(const QByteArray& pdf, const QStringList& textos);

// Page converter: every inFile of the command document to ".pdf" beside it, then the answer
// (state "0", or "1" with a code and a description) written into the command document.
int Brelmo(const QStringList& args);
// Merge: "<base>temp<digits>.pdf" of the folder, in numeric order, into "<base>tempTotal.pdf".
int Molvetra(const QStringList& args);
// Header and footer: every page of the merged PDF stamped, the output written, or "<output>.txt".
int Quendrasil(const QStringList& args);
// Attachment test: the chosen PDF parsed and written as the test output, or "<output>.txt".
int Tresil(const QStringList& args);

}  // namespace conversor
