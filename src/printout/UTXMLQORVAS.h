#pragma once
// The process document (QORVAS format): the page set of one printout in memory. An ordered list of
// pages (one "qorva" element per filled page template), an optional instance and an ordered list of
// named attachments carrying encoded data. The template filling builds it, the converter pipeline
// turns it into the printout PDF (generarPDF), and the submission sends it compressed.
//
// Page texts are bytes in Windows-1252, the code page every process document declares; the
// serialised document is bytes in the same code page. Failures raise std::runtime_error with the
// system's Spanish text (UTF-8 what()).
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TCancelacion;

// The declaration every process document and every page file begins with.
inline constexpr char kDeclaracionQORVAS[] = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";

// One page: the text of one "qorva" element, without XML declaration once analysed.
class TDocumento {
public:
    // Keeps the text and analyses it; raises "Error al abrir el XML del proceso: ..." when the text
    // does not parse.
    explicit TDocumento(const QByteArray& xml);
    const QByteArray& texto() const { return FTexto; }
    QString nombre() const { return FNombre; }      // text of qorva/name
    QString etiqueta() const { return FEtiqueta; }  // text of qorva/label
    // CR LF, the page's text, CR LF.
    QByteArray generarXML() const;

private:
    friend class TXMLQORVAS;
    TDocumento() = default;
    void analizar();
    QByteArray FTexto;
    QString FNombre;
    QString FEtiqueta;
};

// One attachment: a file name and its data, Base64 (format 1) or zlib then Base64 (format 3).
class TAnexo {
public:
    static constexpr int kFormatoB64 = 1;
    static constexpr int kFormatoZlibB64 = 3;

    TAnexo(const QString& nombre, const QByteArray& datos, int formato);
    // Parses one "attachment" element; raises "Error al abrir el XML del proceso: ..." when it does
    // not parse. Any format text but "B64" (in any letter case) reads as format 3.
    static std::unique_ptr<TAnexo> CreateXML(const QByteArray& xml);

    QString nombre() const { return FNombre; }
    int formato() const { return FFormato; }
    const QByteArray& datosCodificados() const { return FDatos; }
    const QByteArray& xml() const { return FXML; }  // the text it was parsed from; empty otherwise
    // The "attachment" element of the serialised document (TAB-indented, CR LF lines).
    QByteArray generarXML() const;
    // The decoded bytes: none for empty data, empty bytes for a format other than 1 or 3. Raises
    // "Error al descomprimir cadena ZLIB:..." for corrupt format-3 data.
    std::optional<QByteArray> datos() const;

private:
    TAnexo() = default;
    friend class TXMLQORVAS;
    QString FNombre;
    QByteArray FDatos;
    int FFormato = kFormatoZlibB64;
    QByteArray FXML;
};

// The "instance" element of a parsed document.
class TInstancia {
public:
    explicit TInstancia(const QByteArray& xml) : FTexto(xml) {}
    const QByteArray& texto() const { return FTexto; }

private:
    QByteArray FTexto;
};

class TXMLQORVAS {
public:
    // A new document: no pages, no attachments, no instance.
    TXMLQORVAS();
    // A document parsed from its text; raises "Error al abrir el XML del proceso: ..." or
    // "El XML no se corresponde con un XML QORVAS.".
    explicit TXMLQORVAS(const QByteArray& fuente);
    TXMLQORVAS(const TXMLQORVAS&) = delete;
    TXMLQORVAS& operator=(const TXMLQORVAS&) = delete;
    TXMLQORVAS(TXMLQORVAS&&) noexcept;
    TXMLQORVAS& operator=(TXMLQORVAS&&) noexcept;
    ~TXMLQORVAS();

    // Rebuilds the lists from the source text.
    void analizar();

    // ---- Pages ----
    void agregarDocumento(const QByteArray& xml);
    int numDocumentos() const;
    const TDocumento* documento(int i) const;  // nullptr when out of range
    QByteArray xmlDocumento(int i) const;      // CR LF, text, CR LF; empty when out of range

    // ---- Attachments ----
    void agregarAnexo(const QString& nombre, const QByteArray& datos, int formato);
    void agregarAnexoXML(const QByteArray& xml);
    int numAnexos() const;
    const TAnexo* anexo(int i) const;  // nullptr when out of range
    // The decoded data of attachment i; none when out of range or its data is empty.
    std::optional<QByteArray> datosAnexo(int i) const;

    const TInstancia* instancia() const { return FInstancia.get(); }

    // ---- Serialisation ----
    QByteArray generarXML() const;
    // Mode 0 the text, 1 Base64, 2 zlib bytes, 3 zlib then Base64, any other empty.
    QByteArray generarXMLCodificado(int modo) const;
    // Writes generarXMLCodificado(modo) to ruta; raises "guardar:debe indicar una ruta" for an
    // empty path and the file error when it cannot be written.
    void guardar(const QString& ruta, int modo) const;

    // The converter run: the printout PDF at pdf from this page set. Defined with the converter
    // pipeline (UConversor.cpp), which this document does not need for anything else; a cancel
    // stops the running step and raises EEsperaCancelada.
    void generarPDF(const QString& java, const QString& carpeta, const QString& pdf, bool adjuntar, const QString& codigo,
                    const TCancelacion* cancelacion = nullptr) const;

private:
    QByteArray FFuente;
    std::vector<std::unique_ptr<TDocumento>> FDocumentos;
    std::vector<std::unique_ptr<TAnexo>> FAnexos;
    std::unique_ptr<TInstancia> FInstancia;
};
