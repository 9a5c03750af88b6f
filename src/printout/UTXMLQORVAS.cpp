#include "printout/UTXMLQORVAS.h"

#include "common/UUtilB64.h"
#include "common/UUtilidades.h"
#include "common/UUtilShell.h"
#include "printout/UUtilMSXML.h"

#include <QDomDocument>
#include <stdexcept>

namespace {

const QByteArray kDeclaracion(kDeclaracionQORVAS);
const QByteArray kFin("\r\n");

[[noreturn]] void errorXML(const QString& razon) {
    throw std::runtime_error(("Error al abrir el XML del proceso: " + razon).toStdString());
}

// Parses a page's or an attachment's text with the declaration handling both share: a text that
// carries the Windows-1252 declaration is parsed as it stands and then loses every copy of it, any
// other text is parsed behind one (so that its bytes read as Windows-1252) and kept unchanged.
QDomDocument analizarFragmento(QByteArray& texto) {
    QDomDocument doc;
    QString razon;
    const bool declarado = texto.contains(kDeclaracion);
    if (!CargarXML(doc, declarado ? texto : kDeclaracion + texto, &razon)) errorXML(razon);
    if (declarado) texto.replace(kDeclaracion, QByteArray());
    return doc;
}

// The bytes with & < > written as entities; bytes without them, as Base64 always is, come back as
// they are.
QByteArray escaparBytes(const QByteArray& b) {
    if (!b.contains('&') && !b.contains('<') && !b.contains('>')) return b;
    QByteArray out;
    out.reserve(b.size() + 16);
    for (char c : b) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

QList<QDomElement> hijos(const QDomElement& padre, const QString& nombre) {
    QList<QDomElement> l;
    for (QDomElement e = padre.firstChildElement(nombre); !e.isNull(); e = e.nextSiblingElement(nombre)) l.append(e);
    return l;
}

}  // namespace

// ---- TDocumento ----

namespace {
void leerPagina(const QDomElement& qorva, QString& nombre, QString& etiqueta) {
    nombre = TextoNodo(qorva.firstChildElement(QStringLiteral("name")));
    etiqueta = TextoNodo(qorva.firstChildElement(QStringLiteral("label")));
}
}  // namespace

TDocumento::TDocumento(const QByteArray& xml) : FTexto(xml) { analizar(); }

void TDocumento::analizar() {
    // A page is read without building its tree: only its root, name and label are wanted, and a
    // page set of forty pages is read page by page.
    static const QStringList kHijos = {QStringLiteral("name"), QStringLiteral("label")};
    QString raiz, razon;
    QStringList textos;
    {
        // The pages the program writes are taken by the direct scan, without a copy behind the
        // declaration nor a search for it: when the scan passes and meets no comment or CDATA
        // section, the declaration can stand only at the start.
        const bool alInicio = FTexto.startsWith(kDeclaracion);
        bool secciones = true;
        if (LeerRaizXMLDirecta(FTexto, alInicio, raiz, kHijos, textos, secciones) && !secciones &&
            raiz != QLatin1String("qorvas")) {
            if (alInicio) FTexto.remove(0, kDeclaracion.size());
            FNombre = raiz == QLatin1String("qorva") ? textos[0] : QString();
            FEtiqueta = raiz == QLatin1String("qorva") ? textos[1] : QString();
            return;
        }
    }
    const bool declarado = FTexto.contains(kDeclaracion);
    if (!LeerRaizXML(declarado ? FTexto : kDeclaracion + FTexto, raiz, kHijos, textos, &razon)) errorXML(razon);
    if (raiz == QLatin1String("qorvas")) {
        // A whole process document: its first page stands for it.
        const QDomDocument doc = analizarFragmento(FTexto);
        const QDomElement primera = doc.documentElement().firstChildElement(QStringLiteral("qorva"));
        if (!primera.isNull()) FTexto = XMLACp1252(XMLNodo(primera));
        leerPagina(primera, FNombre, FEtiqueta);
        return;
    }
    if (declarado) FTexto.replace(kDeclaracion, QByteArray());
    FNombre = raiz == QLatin1String("qorva") ? textos[0] : QString();
    FEtiqueta = raiz == QLatin1String("qorva") ? textos[1] : QString();
}

QByteArray TDocumento::generarXML() const { return kFin + FTexto + kFin; }

// ---- TAnexo ----

TAnexo::TAnexo(const QString& nombre, const QByteArray& datos, int formato)
    : FNombre(nombre), FDatos(datos), FFormato(formato) {}

namespace {
void leerAnexo(const QDomElement& e, QString& nombre, int& formato, QByteArray& datos) {
    nombre = TextoNodo(e.firstChildElement(QStringLiteral("name")));
    const QString f = TextoNodo(e.firstChildElement(QStringLiteral("format")));
    formato = f.toUpper() == QLatin1String("B64") ? TAnexo::kFormatoB64 : TAnexo::kFormatoZlibB64;
    // Base64 is ASCII; anything else in the element keeps its characters as Windows-1252.
    datos = XMLACp1252(TextoNodo(e.firstChildElement(QStringLiteral("data"))));
}
}  // namespace

std::unique_ptr<TAnexo> TAnexo::CreateXML(const QByteArray& xml) {
    std::unique_ptr<TAnexo> a(new TAnexo());
    a->FXML = xml;
    const QDomDocument doc = analizarFragmento(a->FXML);
    QDomElement e = doc.documentElement();
    if (e.tagName() != QLatin1String("attachment")) e = QDomElement();
    leerAnexo(e, a->FNombre, a->FFormato, a->FDatos);
    return a;
}

QByteArray TAnexo::generarXML() const {
    QByteArray out;
    out.reserve(FDatos.size() + FNombre.size() + 96);
    // The name is escaped: a file name with & or < would otherwise break the document the agency
    // receives. A parser gives the same name back.
    out += "\t<attachment>\r\n\t\t<name>" + XMLACp1252(EscaparXML(FNombre)) + "</name>\r\n";
    if (FFormato == kFormatoB64) out += "\t\t<format>B64</format>\r\n";
    else if (FFormato == kFormatoZlibB64) out += "\t\t<format>ZLIB_B64</format>\r\n";
    out += "\t\t<data>";
    out += escaparBytes(FDatos);
    out += "</data>\r\n\t</attachment>\r\n";
    return out;
}

std::optional<QByteArray> TAnexo::datos() const {
    if (FDatos.isEmpty()) return std::nullopt;
    if (FFormato == kFormatoB64) {
        QByteArray b;
        Base64AStream(FDatos, b);
        return b;
    }
    if (FFormato == kFormatoZlibB64) return DescomprimirBase64(FDatos);
    return QByteArray();
}

// ---- TXMLQORVAS ----

TXMLQORVAS::TXMLQORVAS() : FFuente(kDeclaracion + "<qorvas></qorvas>") { analizar(); }

TXMLQORVAS::TXMLQORVAS(const QByteArray& fuente) : FFuente(fuente) { analizar(); }

TXMLQORVAS::~TXMLQORVAS() = default;
TXMLQORVAS::TXMLQORVAS(TXMLQORVAS&&) noexcept = default;
TXMLQORVAS& TXMLQORVAS::operator=(TXMLQORVAS&&) noexcept = default;

void TXMLQORVAS::analizar() {
    FDocumentos.clear();
    FAnexos.clear();
    FInstancia.reset();
    QDomDocument doc;
    QString razon;
    if (!CargarXML(doc, FFuente, &razon)) errorXML(razon);
    const QDomElement raiz = doc.documentElement();
    if (raiz.tagName() != QLatin1String("qorvas")) throw std::runtime_error("El XML no se corresponde con un XML QORVAS.");
    for (const QDomElement& q : hijos(raiz, QStringLiteral("qorva"))) {
        // Pages and attachments are read from the parsed elements rather than parsed again from
        // their texts: the same result without a second pass over many megabytes.
        std::unique_ptr<TDocumento> d(new TDocumento());
        d->FTexto = XMLACp1252(XMLNodo(q));
        leerPagina(q, d->FNombre, d->FEtiqueta);
        FDocumentos.push_back(std::move(d));
    }
    const QDomElement instancia = raiz.firstChildElement(QStringLiteral("instance"));
    if (!instancia.isNull()) FInstancia = std::make_unique<TInstancia>(XMLACp1252(XMLNodo(instancia)));
    for (const QDomElement& lista : hijos(raiz, QStringLiteral("attachments"))) {
        for (const QDomElement& e : hijos(lista, QStringLiteral("attachment"))) {
            std::unique_ptr<TAnexo> a(new TAnexo());
            a->FXML = XMLACp1252(XMLNodo(e));
            leerAnexo(e, a->FNombre, a->FFormato, a->FDatos);
            FAnexos.push_back(std::move(a));
        }
    }
}

void TXMLQORVAS::agregarDocumento(const QByteArray& xml) { FDocumentos.push_back(std::make_unique<TDocumento>(xml)); }

int TXMLQORVAS::numDocumentos() const { return int(FDocumentos.size()); }

const TDocumento* TXMLQORVAS::documento(int i) const {
    return i >= 0 && i < numDocumentos() ? FDocumentos[size_t(i)].get() : nullptr;
}

QByteArray TXMLQORVAS::xmlDocumento(int i) const {
    const TDocumento* d = documento(i);
    return d ? d->generarXML() : QByteArray();
}

void TXMLQORVAS::agregarAnexo(const QString& nombre, const QByteArray& datos, int formato) {
    FAnexos.push_back(std::make_unique<TAnexo>(nombre, datos, formato));
}

void TXMLQORVAS::agregarAnexoXML(const QByteArray& xml) { FAnexos.push_back(TAnexo::CreateXML(xml)); }

int TXMLQORVAS::numAnexos() const { return int(FAnexos.size()); }

const TAnexo* TXMLQORVAS::anexo(int i) const { return i >= 0 && i < numAnexos() ? FAnexos[size_t(i)].get() : nullptr; }

std::optional<QByteArray> TXMLQORVAS::datosAnexo(int i) const {
    const TAnexo* a = anexo(i);
    return a ? a->datos() : std::nullopt;
}

QByteArray TXMLQORVAS::generarXML() const {
    qsizetype total = 512;
    for (const auto& d : FDocumentos) total += d->texto().size() + 4;
    for (const auto& a : FAnexos) total += a->datosCodificados().size() + a->nombre().size() + 96;
    QByteArray out;
    out.reserve(total);
    out += kDeclaracion + kFin + "<qorvas>" + kFin;
    for (const auto& d : FDocumentos) out += d->generarXML();
    out +=
        "<procedure></procedure>\r\n"
        "<workflow>\r\n</workflow>\r\n"
        "<instance>\r\n</instance>\r\n"
        "<attachments>\r\n";
    for (const auto& a : FAnexos) out += a->generarXML();
    out +=
        "</attachments>\r\n"
        "<security>\r\n <signatures>\r\n </signatures>\r\n</security>\r\n"
        "</qorvas>\r\n";
    return out;
}

QByteArray TXMLQORVAS::generarXMLCodificado(int modo) const {
    switch (modo) {
    case 0: return generarXML();
    case 1: return TextoABase64(generarXML());
    case 2: return ComprimirTexto(generarXML());
    case 3: return ComprimirTextoBase64(generarXML());
    default: return {};
    }
}

void TXMLQORVAS::guardar(const QString& ruta, int modo) const {
    if (ruta.isEmpty()) throw std::runtime_error("guardar:debe indicar una ruta");
    EscribirFichero(ruta, generarXMLCodificado(modo));
}
