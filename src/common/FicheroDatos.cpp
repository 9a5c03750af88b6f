#include "common/FicheroDatos.h"

#include "common/UConstantes.h"
#include "common/UTCrypto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <stdexcept>

// ---- Nodes --------------------------------------------------------------------------------------

QDomElement TXMLNodo::Hijo(const QString& nombre) const {
    if (FElemento.isNull()) throw std::runtime_error("Element XML inexistent.");
    QDomElement h = FElemento.firstChildElement(nombre);
    if (h.isNull()) {
        h = FElemento.ownerDocument().createElement(nombre);
        QDomElement(FElemento).appendChild(h);
    }
    return h;
}

static QString textoDe(const QDomElement& e) {
    QString t;
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isText() || n.isCDATASection()) t += n.toCharacterData().data();
    return t;
}

static void setTextoDe(QDomElement& e, const QString& texto) {
    while (!e.firstChild().isNull()) e.removeChild(e.firstChild());
    if (!texto.isEmpty()) e.appendChild(e.ownerDocument().createTextNode(texto));
}

QString TXMLNodo::TextoHijo(const QString& nombre) const { return textoDe(Hijo(nombre)); }

void TXMLNodo::SetTextoHijo(const QString& nombre, const QString& texto) const {
    QDomElement h = Hijo(nombre);
    setTextoDe(h, texto);
}

int TXMLColeccion::Count() const {
    int n = 0;
    for (QDomElement e = FElemento.firstChildElement(FItem); !e.isNull(); e = e.nextSiblingElement(FItem)) ++n;
    return n;
}

QDomElement TXMLColeccion::Item(int indice) const {
    if (indice < 0) return {};
    int n = 0;
    for (QDomElement e = FElemento.firstChildElement(FItem); !e.isNull(); e = e.nextSiblingElement(FItem))
        if (n++ == indice) return e;
    return {};
}

QList<QDomElement> TXMLColeccion::Items() const {
    QList<QDomElement> l;
    for (QDomElement e = FElemento.firstChildElement(FItem); !e.isNull(); e = e.nextSiblingElement(FItem)) l.append(e);
    return l;
}

void TXMLColeccion::Clear() const {
    QDomElement e = FElemento.firstChildElement(FItem);
    while (!e.isNull()) {
        QDomElement siguiente = e.nextSiblingElement(FItem);
        QDomElement(FElemento).removeChild(e);
        e = siguiente;
    }
}

void TXMLColeccion::Delete(int indice) const {
    QDomElement e = Item(indice);
    if (!e.isNull()) QDomElement(FElemento).removeChild(e);
}

void TXMLColeccion::Remove(const TXMLNodo& item) const {
    QDomElement e = item.Elemento();
    if (!e.isNull() && e.parentNode() == FElemento) QDomElement(FElemento).removeChild(e);
}

QDomElement TXMLColeccion::AddItem() const {
    if (FElemento.isNull()) throw std::runtime_error("Element XML inexistent.");
    QDomElement e = FElemento.ownerDocument().createElement(FItem);
    QDomElement(FElemento).appendChild(e);
    return e;
}

QDomElement TXMLColeccion::InsertItem(int indice) const {
    QDomElement ref = Item(indice);
    if (ref.isNull()) return AddItem();
    QDomElement e = FElemento.ownerDocument().createElement(FItem);
    QDomElement(FElemento).insertBefore(e, ref);
    return e;
}

QString TXMLFilaType::Get_Columna(int i) const { return textoDe(Item(i)); }

QStringList TXMLFilaType::Columnas() const {
    QStringList l;
    for (QDomElement e = FElemento.firstChildElement(FItem); !e.isNull(); e = e.nextSiblingElement(FItem))
        l.append(textoDe(e));
    return l;
}

QDomElement TXMLFilaType::Add(const QString& texto) const {
    QDomElement e = AddItem();
    setTextoDe(e, texto);
    return e;
}

QDomElement TXMLFilaType::Insert(int i, const QString& texto) const {
    QDomElement e = InsertItem(i);
    setTextoDe(e, texto);
    return e;
}

TXMLSolicitudType GetSolicitud(const QDomDocument& documento) {
    QDomElement raiz = documento.documentElement();
    if (raiz.isNull() || raiz.tagName() != QLatin1String("solicitud"))
        throw std::runtime_error("El document no és una sol·licitud.");
    return TXMLSolicitudType(raiz);
}

// ---- Text form ----------------------------------------------------------------------------------

static bool caracterXmlValido(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

static void escribirTexto(QString& out, const QString& texto) {
    for (char32_t c : texto.toUcs4()) {
        switch (c) {
            case '&': out += QLatin1String("&amp;"); break;
            case '<': out += QLatin1String("&lt;"); break;
            case '>': out += QLatin1String("&gt;"); break;
            // A carriage return written as itself would come back as a plain line feed.
            case '\r': out += QLatin1String("&#xD;"); break;
            default:
                // Characters that XML 1.0 cannot hold at all are left out, so the file stays readable.
                if (caracterXmlValido(c)) out += QString::fromUcs4(&c, 1);
        }
    }
}

static void escribirElemento(QString& out, const QDomElement& e) {
    out += QLatin1Char('<') + e.tagName();
    if (!e.hasChildNodes()) {
        out += QLatin1String("/>");
        return;
    }
    out += QLatin1Char('>');
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement()) escribirElemento(out, n.toElement());
        else if (n.isText() || n.isCDATASection()) escribirTexto(out, n.toCharacterData().data());
    }
    out += QLatin1String("</") + e.tagName() + QLatin1Char('>');
}

QString TextoXML(const QDomElement& elemento) {
    QString out;
    if (!elemento.isNull()) escribirElemento(out, elemento);
    return out;
}

QByteArray TextoFichero(const QDomDocument& documento) {
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") +
           TextoXML(documento.documentElement()).toUtf8();
}

QDomDocument CargarDocumento(const QByteArray& texto) {
    QDomDocument doc;
    QXmlStreamReader r(texto);
    QList<QDomElement> pila;  // the open elements, innermost last
    while (!r.atEnd()) {
        switch (r.readNext()) {
            case QXmlStreamReader::StartElement: {
                QDomElement e = doc.createElement(r.name().toString());
                if (pila.isEmpty()) doc.appendChild(e);
                else pila.last().appendChild(e);
                pila.append(e);
                break;
            }
            case QXmlStreamReader::EndElement: {
                // Blank text between child elements is layout, not a value.
                QDomElement e = pila.takeLast();
                if (!e.firstChildElement().isNull()) {
                    QDomNode n = e.firstChild();
                    while (!n.isNull()) {
                        QDomNode sig = n.nextSibling();
                        if (n.isText() && n.toText().data().trimmed().isEmpty()) e.removeChild(n);
                        n = sig;
                    }
                }
                break;
            }
            case QXmlStreamReader::Characters:
                if (!pila.isEmpty()) {
                    QDomNode ultimo = pila.last().lastChild();
                    if (ultimo.isText()) ultimo.toText().appendData(r.text().toString());
                    else pila.last().appendChild(doc.createTextNode(r.text().toString()));
                }
                break;
            default: break;
        }
    }
    if (r.hasError())
        throw std::runtime_error(QStringLiteral("Error XML a la línia %1, columna %2: %3")
                                     .arg(r.lineNumber())
                                     .arg(r.columnNumber())
                                     .arg(r.errorString())
                                     .toStdString());
    if (doc.documentElement().isNull()) throw std::runtime_error("El document XML és buit.");
    return doc;
}

QDomDocument DocumentoVacio() {
    QDomDocument doc;
    doc.appendChild(doc.createElement(QStringLiteral("solicitud")));
    return doc;
}

// ---- Header and digest --------------------------------------------------------------------------

void EscribirCabeceraNueva(const TXMLSolicitudType& raiz) {
    TXMLCabeceraType c = raiz.Get_Cabecera();
    c.Set_Versionform(constantes::CodigoAplicacion());
    c.Set_Versionproy(constantes::FechaVersion());
    c.Set_Version(constantes::Version());
    c.Set_Hash(QString());
    c.Set_Estado(QString());
    c.Set_CodigoTAVEK(QString());
}

QString CalcularHash(const TXMLSolicitudType& raiz) {
    try {
        TXMLCabeceraType c = raiz.Get_Cabecera();
        c.Set_Hash(QString());
        const QString hash = TCrypto::HashSHA256(TextoXML(raiz.Elemento()));
        c.Set_Hash(hash);
        return hash;
    } catch (...) {
        return QString();
    }
}

QString HashComparacion(const TXMLSolicitudType& raiz) {
    try {
        TXMLCabeceraType c = raiz.Get_Cabecera();
        const QString guardado = c.Get_Hash();
        c.Set_Hash(QString());
        const QString hash = TCrypto::HashSHA256Bytes(TextoXML(raiz.Elemento()).toUtf8());
        c.Set_Hash(guardado);
        return hash;
    } catch (...) {
        return QString();
    }
}

// ---- Files and folders --------------------------------------------------------------------------

bool NombreSolicitudValido(const QString& nombre) {
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..")) return false;
    static const QString prohibidos = QStringLiteral("\"*/:<>?\\|");
    for (QChar c : nombre)
        if (prohibidos.contains(c) || c.unicode() < 0x20) return false;
    const QChar primero = nombre.front(), ultimo = nombre.back();
    if (primero.isSpace() || ultimo.isSpace() || primero == QLatin1Char('.') || ultimo == QLatin1Char('.'))
        return false;
    return true;
}

static void exigirNombre(const QString& nombre) {
    if (!NombreSolicitudValido(nombre))
        throw std::runtime_error(QStringLiteral("El nom «%1» no és un nom de sol·licitud vàlid.").arg(nombre).toStdString());
}

QString RutaFicheroSolicitud(const QString& nombre) {
    exigirNombre(nombre);
    return constantes::RutaSolicitudes() + nombre + constantes::ExtensionFichero();
}

QString CarpetaSolicitud(const QString& nombre) {
    exigirNombre(nombre);
    const QString base = QDir::cleanPath(QDir(constantes::RutaSolicitudes()).absolutePath());
    const QString carpeta = QDir::cleanPath(base + QLatin1Char('/') + nombre);
    if (QFileInfo(carpeta).absolutePath() != base || carpeta == base)
        throw std::runtime_error(QStringLiteral("El nom «%1» no és un nom de sol·licitud vàlid.").arg(nombre).toStdString());
    return carpeta;
}

QDomDocument LeerDocumentoCifrado(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("No es pot obrir el fitxer \"%1\".").arg(ruta).toStdString());
    const QByteArray xifrat = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("No es pot llegir el fitxer \"%1\".").arg(ruta).toStdString());
    f.close();
    const QByteArray plano = TCrypto().DesencriptarStream(xifrat);
    return CargarDocumento(plano);
}

QDomDocument LeerSolicitud(const QString& nombre) { return LeerDocumentoCifrado(RutaFicheroSolicitud(nombre)); }

namespace {
std::function<void()>& ganchoEscritura() {
    static std::function<void()> g;
    return g;
}
}  // namespace

void SetGanchoEscrituraParaPruebas(std::function<void()> gancho) { ganchoEscritura() = std::move(gancho); }

void EscribirFicheroCifrado(const QByteArray& plano, const QString& ruta) {
    const QByteArray xifrat = TCrypto().EncriptarStream(plano);
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("No es pot escriure el fitxer \"%1\".").arg(ruta).toStdString());
    const qsizetype mitad = xifrat.size() / 2;
    bool bien = f.write(xifrat.constData(), mitad) == mitad;
    if (bien && ganchoEscritura()) ganchoEscritura()();  // may throw: the save file then discards itself
    bien = bien && f.write(xifrat.constData() + mitad, xifrat.size() - mitad) == xifrat.size() - mitad;
    if (!bien || !f.commit())
        throw std::runtime_error(QStringLiteral("No es pot escriure el fitxer \"%1\".").arg(ruta).toStdString());
}

void GuardarDocumentoCifrado(const QDomDocument& documento, const QString& ruta) {
    EscribirFicheroCifrado(TextoFichero(documento), ruta);
}
