#pragma once
// DOM helpers of the process document and the converter's command document: loading a document from
// its bytes, the text of a node and the XML text of a node.
#include <QByteArray>
#include <QDomDocument>
#include <QDomNode>
#include <QString>
#include <QStringList>

// Loads the bytes into doc, decoding them as their XML declaration names (UTF-8 when it names none).
// Unlike QDomDocument::setContent this keeps text made only of blanks and line breaks, so a page
// passes through a parse and a write unchanged in what it shows. False, with the parser's reason
// (and line and column) in *error, when the bytes are no well-formed XML.
bool CargarXML(QDomDocument& doc, const QByteArray& bytes, QString* error = nullptr);

// Reads the bytes as CargarXML does, without building a tree: the root's name and, for each of
// `hijos`, the text of the root's first child element of that name when its first node is text.
// False, with the reason as CargarXML gives it, when the bytes are no well-formed XML.
bool LeerRaizXML(const QByteArray& bytes, QString& raiz, const QStringList& hijos, QStringList& textos,
                 QString* error = nullptr);

// LeerRaizXML by the parser alone, whatever the bytes.
bool LeerRaizXMLAnalizador(const QByteArray& bytes, QString& raiz, const QStringList& hijos, QStringList& textos,
                           QString* error = nullptr);
// The same reading by a direct scan of the bytes, for documents of the shape the program writes:
// the declaration "<?xml version="1.0" encoding="windows-1252"?>" first, plain ASCII names, the five
// named references and character references, comments and CDATA sections in the content, each
// asked-for child holding plain text. True only when the bytes are well-formed XML, with what
// LeerRaizXML would give; false when they are not or the scan cannot tell (nothing is then said).
bool LeerRaizXMLDirecta(const QByteArray& bytes, QString& raiz, const QStringList& hijos, QStringList& textos);
// The same scan, of bytes that begin with that declaration (`declarada`) or of what would follow it,
// read as the declaration and the bytes together without their copy. `secciones` tells whether a
// comment or a CDATA section was met: without one, the bytes of a scan that passes hold no "<?"
// but in the declaration at their start.
bool LeerRaizXMLDirecta(QByteArrayView bytes, bool declarada, QString& raiz, const QStringList& hijos, QStringList& textos,
                        bool& secciones);

// The skips of plain bytes of that scan: from p, the first byte before n that needs a look in text
// (a markup character "<", "&" or ">", a control but the blanks, DEL, a byte the code page leaves
// unassigned) or in an attribute value (the same with the quotes in the place of ">"). Sixteen
// bytes at a time where the processor allows; the ...PorBytes forms go byte by byte and give the same.
namespace escaneo {
qsizetype SaltarTexto(const char* b, qsizetype p, qsizetype n);
qsizetype SaltarValor(const char* b, qsizetype p, qsizetype n);
qsizetype SaltarTextoPorBytes(const char* b, qsizetype p, qsizetype n);
qsizetype SaltarValorPorBytes(const char* b, qsizetype p, qsizetype n);
}  // namespace escaneo

// The text of the node's first child when that child is a text node; empty for a null node, a node
// without children or another kind of first child.
QString TextoNodo(const QDomNode& nodo);

// The node's whole XML text (the element with its tags). With entero false, only the text between
// the element's opening tag, matched without attributes, and its last closing tag; empty when that
// opening tag is not found.
QString XMLNodo(const QDomNode& nodo, bool entero = true);

// The text as Windows-1252 bytes for an XML document that declares that code page: a character the
// code page lacks goes as a character reference, so that a parser reads the same text back.
QByteArray XMLACp1252(const QString& texto);
