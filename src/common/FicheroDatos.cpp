#include "common/FicheroDatos.h"

#include "common/UConstantes.h"
#include "common/UTCrypto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <stdexcept>

// ---- Nodes --------------------------------------------------------------------------------------

namespace {
// The text of a leaf that holds no node or one text node, read without building a new string;
// `ok` false for any other content (the leaf's text is then TextoElemento's).
QString textoHoja(const QDomNode& hoja, bool& ok) {
    const QDomNode t = hoja.firstChild();
    ok = t.isNull() || (t.isText() && t.nextSibling().isNull());
    return ok && !t.isNull() ? t.nodeValue() : QString();
}

bool llamado(const QDomNode& n, QLatin1String nombre) { return n.isElement() && n.nodeName() == nombre; }
}  // namespace

QString TXMLCampoType::Get_Nombre() const {
    const QDomNode n = FElemento.firstChild();
    if (llamado(n, QLatin1String("nombre"))) {
        bool ok = false;
        QString t = textoHoja(n, ok);
        if (ok) return t;
    }
    return TextoHijo(QStringLiteral("nombre"));
}

QString TXMLCampoType::Get_Valor() const {
    // "valor" is the first child element of that name: the first node, or the one after "nombre".
    QDomNode n = FElemento.firstChild();
    if (llamado(n, QLatin1String("nombre"))) n = n.nextSibling();
    if (llamado(n, QLatin1String("valor"))) {
        bool ok = false;
        QString t = textoHoja(n, ok);
        if (ok) return t;
    }
    return TextoHijo(QStringLiteral("valor"));
}

QString TXMLFilaType::Get_Columna(int i) const { return TextoElemento(Item(i)); }

QStringList TXMLFilaType::Columnas() const {
    QStringList l;
    for (QDomElement e = FElemento.firstChildElement(FItem); !e.isNull(); e = e.nextSiblingElement(FItem)) {
        bool ok = false;
        QString t = textoHoja(e, ok);
        l.append(ok ? t : TextoElemento(e));
    }
    return l;
}

QDomElement TXMLFilaType::Add(const QString& texto) const {
    QDomElement e = AddItem();
    SetTextoElemento(e, texto);
    return e;
}

QDomElement TXMLFilaType::Insert(int i, const QString& texto) const {
    QDomElement e = InsertItem(i);
    SetTextoElemento(e, texto);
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

// Appends to one growing buffer: runs of characters that need nothing go in one copy each, the
// few that need an entity or are left out are handled one by one.
static void escribirTexto(QString& out, const QString& texto) {
    const QChar* p = texto.constData();
    const qsizetype n = texto.size();
    qsizetype inicio = 0;
    auto volcar = [&](qsizetype hasta) {
        if (hasta > inicio) out.append(p + inicio, hasta - inicio);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        const bool simple = c >= 0x20 ? (c < 0xD800 ? c != '&' && c != '<' && c != '>' : c >= 0xE000 && c <= 0xFFFD)
                                      : c == 0x9 || c == 0xA;
        if (simple) continue;
        volcar(i);
        inicio = i + 1;
        switch (c) {
            case '&': out += QLatin1String("&amp;"); continue;
            case '<': out += QLatin1String("&lt;"); continue;
            case '>': out += QLatin1String("&gt;"); continue;
            // A carriage return written as itself would come back as a plain line feed.
            case '\r': out += QLatin1String("&#xD;"); continue;
            default: break;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode())) {
            out += p[i];
            out += p[i + 1];
            ++i;
            inicio = i + 1;
        } else if (QChar::isSurrogate(c)) {
            // A lone half of a pair stands for the replacement character.
            out += QChar(0xFFFD);
        } else if (caracterXmlValido(c)) {
            // Characters that XML 1.0 cannot hold at all are left out, so the file stays readable.
            out += p[i];
        }
    }
    volcar(n);
}

// marca, when given, is an element whose place is wanted: posicion gets the offset just after its
// name in the opening tag.
static void escribirElemento(QString& out, const QDomElement& e, const QDomElement* marca = nullptr,
                             qsizetype* posicion = nullptr) {
    const QString nombre = e.tagName();
    out += QLatin1Char('<');
    out += nombre;
    if (marca && e == *marca) *posicion = out.size();
    if (!e.hasChildNodes()) {
        out += QLatin1String("/>");
        return;
    }
    out += QLatin1Char('>');
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement()) escribirElemento(out, n.toElement(), marca, posicion);
        else if (n.isText() || n.isCDATASection()) escribirTexto(out, n.toCharacterData().data());
    }
    out += QLatin1String("</");
    out += nombre;
    out += QLatin1Char('>');
}

QString TextoXML(const QDomElement& elemento) {
    QString out;
    if (!elemento.isNull()) escribirElemento(out, elemento);
    return out;
}

static QByteArray declaracionFichero() { return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"); }

QByteArray TextoFichero(const QDomDocument& documento) {
    return declaracionFichero() + TextoXML(documento.documentElement()).toUtf8();
}

QDomDocument CargarDocumento(const QByteArray& texto) {
    QDomDocument doc;
    QXmlStreamReader r(texto);
    // The open elements, innermost last, each with the text nodes made directly in it and the one
    // that is its last child (further characters join it).
    struct Abierto {
        QDomElement e;
        bool conElementos = false;
        QList<QDomText> textos;
        QDomText ultimo;
    };
    QList<Abierto> pila;
    while (!r.atEnd()) {
        switch (r.readNext()) {
            case QXmlStreamReader::StartElement: {
                // Refused while the tree is still shallow: no document of ours nests this deep.
                if (pila.size() >= kProfundidadMaximaXML) throw std::runtime_error(MensajeProfundidadXML().toStdString());
                QDomElement e = doc.createElement(r.name().toString());
                if (pila.isEmpty()) {
                    doc.appendChild(e);
                } else {
                    Abierto& padre = pila.last();
                    padre.e.appendChild(e);
                    padre.conElementos = true;
                    padre.ultimo = QDomText();
                }
                pila.append({e, false, {}, {}});
                break;
            }
            case QXmlStreamReader::EndElement: {
                // Blank text between child elements is layout, not a value.
                Abierto a = pila.takeLast();
                if (a.conElementos)
                    for (const QDomText& t : a.textos)
                        if (t.data().trimmed().isEmpty()) a.e.removeChild(t);
                break;
            }
            case QXmlStreamReader::Characters:
                if (!pila.isEmpty()) {
                    Abierto& a = pila.last();
                    if (!a.ultimo.isNull()) {
                        a.ultimo.appendData(r.text().toString());
                    } else {
                        a.ultimo = doc.createTextNode(r.text().toString());
                        a.e.appendChild(a.ultimo);
                        a.textos.append(a.ultimo);
                    }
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

QString CalcularHashes(const TXMLSolicitudType& raiz, QString* comparacion, QByteArray* fichero) {
    if (comparacion) comparacion->clear();
    if (fichero) fichero->clear();
    try {
        TXMLCabeceraType c = raiz.Get_Cabecera();
        c.Set_Hash(QString());
        const QDomElement elementoHash = c.Elemento().firstChildElement(QStringLiteral("hash"));
        QString texto;
        qsizetype posicion = -1;
        escribirElemento(texto, raiz.Elemento(), &elementoHash, &posicion);
        const QString hash = TCrypto::HashSHA256(texto);
        c.Set_Hash(hash);
        // The emptied hash was written "<hash/>"; holding the digest it reads "<hash>digest</hash>",
        // and the rest of the text is the same.
        const QStringView vista(texto);
        const bool corto = posicion >= 0 && vista.sliced(posicion).startsWith(QLatin1String("/>"));
        if (!corto) {
            if (comparacion) *comparacion = HashComparacion(raiz);
            if (fichero) *fichero = TextoFichero(raiz.Elemento().ownerDocument());
            return hash;
        }
        const QByteArray antes = vista.first(posicion).toUtf8();
        const QByteArray despues = vista.sliced(posicion + 2).toUtf8();
        if (comparacion) {
            QByteArray utf8;
            utf8.reserve(antes.size() + 2 + despues.size());
            utf8.append(antes).append("/>").append(despues);
            *comparacion = TCrypto::HashSHA256Bytes(utf8);
        }
        if (fichero) {
            const QByteArray declaracion = declaracionFichero();
            const QByteArray digest = hash.toLatin1();
            fichero->reserve(declaracion.size() + antes.size() + digest.size() + 8 + despues.size());
            fichero->append(declaracion).append(antes);
            if (hash.isEmpty()) fichero->append("/>");
            else fichero->append('>').append(digest).append("</hash>");
            fichero->append(despues);
        }
        return hash;
    } catch (...) {
        if (comparacion) comparacion->clear();
        if (fichero) fichero->clear();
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

namespace {
// "No es pot <verb> el fitxer "<ruta>": <the system's reason>".
std::runtime_error errorFichero(const char* verbo, const QString& ruta, const QString& motivo) {
    return std::runtime_error(
        QStringLiteral("No es pot %1 el fitxer \"%2\": %3").arg(QLatin1String(verbo), ruta, motivo).toStdString());
}

TDispositivoEscritura& dispositivoEscritura() {
    static TDispositivoEscritura d;
    return d;
}
}  // namespace

namespace {
QByteArray leerDescifrado(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) throw errorFichero("obrir", ruta, f.errorString());
    const QByteArray xifrat = f.readAll();
    if (f.error() != QFileDevice::NoError) throw errorFichero("llegir", ruta, f.errorString());
    f.close();
    return TCrypto().DesencriptarStream(xifrat);
}

TLecturaSolicitud conHashes(QDomDocument documento) {
    TLecturaSolicitud l;
    l.Documento = std::move(documento);
    const TXMLSolicitudType raiz = GetSolicitud(l.Documento);
    l.Hash = raiz.Get_Cabecera().Get_Hash();
    if (!l.Hash.isEmpty()) {
        // Both digests come from one serialisation of the document with an empty digest (a full
        // application is about a megabyte of it).
        QString comparacion;
        if (CalcularHashes(raiz, &comparacion) == l.Hash) l.HashComparacion = comparacion;
        raiz.Get_Cabecera().Set_Hash(l.Hash);
    }
    return l;
}
}  // namespace

QDomDocument LeerDocumentoCifrado(const QString& ruta) { return CargarDocumento(leerDescifrado(ruta)); }

QDomDocument LeerSolicitud(const QString& nombre) { return LeerDocumentoCifrado(RutaFicheroSolicitud(nombre)); }

TLecturaSolicitud LeerSolicitudConHashes(const QString& nombre) {
    return conHashes(LeerDocumentoCifrado(RutaFicheroSolicitud(nombre)));
}

TLecturaSolicitud LeerFicheroConHashes(const QString& ruta) {
    QByteArray plano = leerDescifrado(ruta);
    if (plano.size() <= kLecturaAnticipadaCompleta) return conHashes(CargarDocumento(plano));
    TLecturaSolicitud l;
    l.Pendiente = true;
    l.Texto = std::move(plano);
    return l;
}

TLecturaSolicitud CompletarLectura(TLecturaSolicitud lectura) {
    if (!lectura.Pendiente) return lectura;
    return conHashes(CargarDocumento(lectura.Texto));
}


QDomDocument LeerCabeceraCifrada(const QString& ruta) {
    // The header comes first in every file the program writes: a few kilobytes hold it.
    constexpr qint64 kInicio = 8192;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) throw errorFichero("obrir", ruta, f.errorString());
    const QByteArray inicio = f.read(TCrypto::kCabecera + kInicio);
    if (f.error() != QFileDevice::NoError) throw errorFichero("llegir", ruta, f.errorString());
    if (f.atEnd()) return CargarDocumento(TCrypto().DesencriptarStream(inicio));
    f.close();
    // The root's "cabecera" child, cut out of the text and parsed alone inside an element of the
    // root's name. A text cut short ends the walk, as does any other fault: the whole file then.
    const QString texto = QString::fromUtf8(TCrypto().DesencriptarInicio(inicio));
    QXmlStreamReader r(texto);
    QString raiz;
    qint64 desde = -1;
    int profundidad = 0;
    while (!r.atEnd()) {
        const qint64 antes = r.characterOffset();
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++profundidad;
            if (profundidad == 1) raiz = r.name().toString();
            else if (profundidad == 2 && desde < 0 && r.name() == QLatin1String("cabecera")) desde = antes;
        } else if (t == QXmlStreamReader::EndElement) {
            if (profundidad == 2 && desde >= 0) {
                const QString xml = QLatin1Char('<') + raiz + QLatin1Char('>') + texto.mid(desde, r.characterOffset() - desde) +
                                    QLatin1String("</") + raiz + QLatin1Char('>');
                return CargarDocumento(xml.toUtf8());
            }
            --profundidad;
        }
    }
    return LeerDocumentoCifrado(ruta);
}

void SetDispositivoEscrituraParaPruebas(TDispositivoEscritura fabrica) { dispositivoEscritura() = std::move(fabrica); }

void EscribirFicheroCifrado(const QByteArray& plano, const QString& ruta) {
    const QByteArray xifrat = TCrypto().EncriptarStream(plano);
    plat::TOpcionesEscritura opciones;
    opciones.Dispositivo = dispositivoEscritura();
    QString motivo;
    if (!plat::EscribirAtomico(ruta, xifrat, opciones, &motivo)) throw errorFichero("escriure", ruta, motivo);
}

void GuardarDocumentoCifrado(const QDomDocument& documento, const QString& ruta) {
    EscribirFicheroCifrado(TextoFichero(documento), ruta);
}

// ---- Fixed order --------------------------------------------------------------------------------

namespace {
// Moves the named children of `padre`, created empty when missing, to its front in this order.
void alFrente(QDomElement padre, std::initializer_list<const char*> nombres) {
    QDomNode anterior;
    for (const char* n : nombres) {
        const QString nombre = QString::fromLatin1(n);
        QDomElement e = padre.firstChildElement(nombre);
        if (e.isNull()) e = padre.ownerDocument().createElement(nombre);
        const QDomNode sitio = anterior.isNull() ? padre.firstChild() : anterior.nextSibling();
        if (sitio != e) {
            if (anterior.isNull()) padre.insertBefore(e, sitio);
            else padre.insertAfter(e, anterior);
        }
        anterior = e;
    }
}
}  // namespace

void OrdenFijo(const TXMLSolicitudType& raiz) {
    QDomElement r = raiz.Elemento();
    alFrente(r, {"cabecera", "datos"});
    alFrente(r.firstChildElement(QStringLiteral("cabecera")),
             {"versionform", "versionproy", "version", "hash", "estado", "codigoTAVEK"});
    alFrente(r.firstChildElement(QStringLiteral("datos")), {"campos", "tablas", "anexos"});
}
