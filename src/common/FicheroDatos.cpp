#include "common/FicheroDatos.h"

#include "common/UConstantes.h"
#include "common/UTCrypto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// ---- Nodes --------------------------------------------------------------------------------------

namespace {
// The text of a leaf that holds no node or one text node, read without building a new string;
// `ok` false for any other content (the leaf's text is then TextoElemento's).
QString textoHoja(const QDomNode& hoja, bool& ok) {
    const QDomNode t = hoja.firstChild();
    ok = t.isNull() || (t.isText() && t.nextSibling().isNull());
    return ok && !t.isNull() ? t.nodeValue() : QString();
}

}  // namespace

QString TXMLCampoType::Get_Nombre() const {
    const THijosDom n(FElemento);
    if (n.Es(QLatin1String("nombre"))) {
        bool ok = false;
        QString t = textoHoja(*n, ok);
        if (ok) return t;
    }
    return TextoHijo(QStringLiteral("nombre"));
}

QString TXMLCampoType::Get_Valor() const {
    // "valor" is the first child element of that name: the first node, or the one after "nombre".
    THijosDom n(FElemento);
    if (n.Es(QLatin1String("nombre"))) n.Siguiente();
    if (n.Es(QLatin1String("valor"))) {
        bool ok = false;
        QString t = textoHoja(*n, ok);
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

namespace {
// An element of nothing but child elements of that name, each holding at most one text (no CDATA).
bool soloHojas(const QDomElement& e, const QString& item) {
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.nodeType() != QDomNode::ElementNode || n.nodeName() != item) return false;
        const QDomNode t = n.firstChild();
        if (!t.isNull() && (t.nodeType() != QDomNode::TextNode || !t.nextSibling().isNull())) return false;
    }
    return true;
}

bool filasCanonicas(const QDomElement& filas) {
    const QString fila = QStringLiteral("fila"), columna = QStringLiteral("columna");
    for (QDomNode n = filas.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.nodeType() != QDomNode::ElementNode || n.nodeName() != fila || !soloHojas(n.toElement(), columna)) return false;
    return true;
}
}  // namespace

void TXMLFilasType::Reescribir(int filas, const std::function<QStringList(int)>& celdas) const {
    QDomElement reutilizable;
    if (filasCanonicas(Elemento())) reutilizable = Elemento().firstChildElement();
    else Clear();
    for (int i = 0; i < filas; ++i) {
        const QStringList textos = celdas(i);
        if (reutilizable.isNull()) {
            const TXMLFilaType fila = Add();
            for (const QString& t : textos) fila.Add(t);
            continue;
        }
        const TXMLFilaType fila(reutilizable);
        reutilizable = reutilizable.nextSiblingElement();
        QDomElement celda = fila.Elemento().firstChildElement();
        for (const QString& t : textos) {
            if (celda.isNull()) {
                fila.Add(t);
                continue;
            }
            SetTextoElemento(celda, t);
            celda = celda.nextSiblingElement();
        }
        // Cells the row no longer has go.
        while (!celda.isNull()) {
            const QDomElement siguiente = celda.nextSiblingElement();
            fila.Remove(TXMLNodo(celda));
            celda = siguiente;
        }
    }
    // Rows the table no longer has go.
    while (!reutilizable.isNull()) {
        const QDomElement siguiente = reutilizable.nextSiblingElement();
        Remove(TXMLNodo(reutilizable));
        reutilizable = siguiente;
    }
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

namespace {
// The serialiser's output: characters are written straight into one buffer through a pointer, with
// room made ahead for each piece (a tag, a run of text, an entity), instead of one append call per
// piece. A whole document's buffer starts as large as the largest document written so far, so a
// save of the same application never grows it; a part's starts small.
class TSalida {
public:
    TSalida(QString& destino, std::atomic<qsizetype>* previsto) : FDestino(destino), FPrevisto(previsto) {
        FInicio = FDestino.size();
        Crecer(std::max<qsizetype>(previsto ? previsto->load(std::memory_order_relaxed) : 0, 256));
    }
    ~TSalida() {
        const qsizetype escritos = FPos - FBuffer;
        FDestino.truncate(escritos);
        if (FPrevisto && escritos > FPrevisto->load(std::memory_order_relaxed))
            FPrevisto->store(escritos, std::memory_order_relaxed);
    }
    TSalida(const TSalida&) = delete;
    TSalida& operator=(const TSalida&) = delete;

    // Room for n more characters.
    void Reservar(qsizetype n) {
        if (FFin - FPos < n) Crecer(n);
    }
    // Each of these needs the room made for it first.
    void Poner(char16_t c) { *FPos++ = c; }
    void Poner(const char16_t* p, qsizetype n) {
        std::memcpy(FPos, p, size_t(n) * sizeof(char16_t));
        FPos += n;
    }
    void Poner(const char* latin1, qsizetype n) {
        for (qsizetype i = 0; i < n; ++i) *FPos++ = char16_t(uchar(latin1[i]));
    }
    qsizetype Tamanyo() const { return FPos - FBuffer; }

private:
    void Crecer(qsizetype n) {
        const qsizetype usados = FBuffer ? FPos - FBuffer : FInicio;
        const qsizetype capacidad = FBuffer ? FFin - FBuffer : FDestino.size();
        FDestino.resize(std::max(usados + n, capacidad * 2));
        FBuffer = reinterpret_cast<char16_t*>(FDestino.data());
        FFin = FBuffer + FDestino.size();
        FPos = FBuffer + usados;
    }

    QString& FDestino;
    std::atomic<qsizetype>* const FPrevisto;
    qsizetype FInicio = 0;
    char16_t* FBuffer = nullptr;
    char16_t* FPos = nullptr;
    char16_t* FFin = nullptr;
};

// The longest form a character of text takes: an entity such as "&amp;" or "&#xD;".
constexpr qsizetype kEntidadMaxima = 5;

// Runs of characters that need nothing go in one copy each, the few that need an entity or are
// left out are handled one by one.
void escribirTexto(TSalida& out, const QString& texto) {
    const char16_t* p = reinterpret_cast<const char16_t*>(texto.constData());
    const qsizetype n = texto.size();
    out.Reservar(n);
    qsizetype inicio = 0;
    auto volcar = [&](qsizetype hasta) {
        if (hasta > inicio) out.Poner(p + inicio, hasta - inicio);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        const bool simple =
            c >= 0x20 ? (c < 0xD800 ? c != '&' && c != '<' && c != '>' : c >= 0xE000 && c <= 0xFFFD) : c == 0x9 || c == 0xA;
        if (simple) continue;
        volcar(i);
        inicio = i + 1;
        // What is left of the text may still need its room, and this character at most an entity.
        out.Reservar(n - i + kEntidadMaxima);
        switch (c) {
        case '&': out.Poner("&amp;", 5); continue;
        case '<': out.Poner("&lt;", 4); continue;
        case '>': out.Poner("&gt;", 4); continue;
        // A carriage return written as itself would come back as a plain line feed.
        case '\r': out.Poner("&#xD;", 5); continue;
        default: break;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            out.Poner(p + i, 2);
            ++i;
            inicio = i + 1;
        } else if (QChar::isSurrogate(c)) {
            // A lone half of a pair stands for the replacement character.
            out.Poner(char16_t(0xFFFD));
        } else if (caracterXmlValido(c)) {
            // Characters that XML 1.0 cannot hold at all are left out, so the file stays readable.
            out.Poner(c);
        }
    }
    volcar(n);
}

// marca, when given, is an element whose place is wanted: posicion gets the offset just after its
// name in the opening tag.
// Walks the nodes through plain node handles, one held per level (THijosDom): a node's type, name
// and text are read off it directly, so that each node costs one handle, not the element or text
// handle a cast would make beside it. A save writes some hundred thousand nodes.
// A part of a document left out of its outline, to be written on its own and put back in place.
struct TPieza {
    QDomNode Nodo;
    qsizetype Sitio = 0;  // where in the outline its text goes
    QString Texto;
    QByteArray Utf8;          // the same text in UTF-8
    qsizetype Posicion = -1;  // the marked element's place in Texto, when it is there
    std::atomic<bool> Hecha = false;
    std::exception_ptr Fallo;
};

// The parts of one document's text. Kept from one save to the next with their buffers, which a
// save of the same application fills again without growing them: making and freeing a thousand
// buffers of every size cost more than writing into them.
struct TPiezas {
    std::deque<TPieza> Lista;
    size_t Cuantas = 0;

    TPieza& Nueva(const QDomNode& nodo, qsizetype sitio) {
        if (Cuantas == Lista.size()) Lista.emplace_back();
        TPieza& p = Lista[Cuantas++];
        p.Nodo = nodo;
        p.Sitio = sitio;
        p.Texto.truncate(0);
        p.Utf8.truncate(0);
        p.Posicion = -1;
        p.Hecha.store(false, std::memory_order_relaxed);
        p.Fallo = nullptr;
        return p;
    }
    // Node handles are let go at once; the buffers stay.
    void Soltar() {
        for (size_t i = 0; i < Cuantas; ++i) Lista[i].Nodo = QDomNode();
        Cuantas = 0;
    }
};

// Elements this deep below the root (the fields, tables and annexes of an application) are the
// parts a whole document's text is written in.
constexpr int kProfundidadPieza = 3;

void escribirNodo(TSalida& out, const QDomNode& e, const QDomNode* marca, qsizetype* posicion, TPiezas* piezas = nullptr,
                  int profundidad = 0) {
    if (piezas && profundidad == kProfundidadPieza) {
        piezas->Nueva(e, out.Tamanyo());
        return;
    }
    const QString nombre = e.nodeName();
    // constData, not utf16: a kept name stands on characters with no terminator, which utf16
    // would copy into a fresh string to add one, for every element written.
    const char16_t* const n = reinterpret_cast<const char16_t*>(nombre.constData());
    const qsizetype largo = nombre.size();
    // Room for the opening tag and the short form's end, or the closing tag's start.
    out.Reservar(largo + 3);
    out.Poner(u'<');
    out.Poner(n, largo);
    if (marca && *posicion < 0 && e == *marca) *posicion = out.Tamanyo();
    THijosDom hijos(e);
    if (hijos.Fin()) {
        out.Poner("/>", 2);
        return;
    }
    out.Poner(u'>');
    for (; !hijos.Fin(); hijos.Siguiente()) {
        switch (hijos->nodeType()) {
        case QDomNode::ElementNode: escribirNodo(out, *hijos, marca, posicion, piezas, profundidad + 1); break;
        case QDomNode::TextNode:
        case QDomNode::CDATASectionNode: escribirTexto(out, hijos->nodeValue()); break;
        default: break;
        }
    }
    out.Reservar(largo + 3);
    out.Poner("</", 2);
    out.Poner(n, largo);
    out.Poner(u'>');
}

// A whole document's text is written into a buffer of the last one's size.
std::atomic<qsizetype> g_tamanyoDocumento = 0;
std::atomic<qsizetype> g_tamanyoUtf8 = 0;

// A document at least this long is written in parts on several threads.
constexpr qsizetype kDocumentoEnPartes = 256 * 1024;
constexpr unsigned kHilosMaximos = 8;

// What a whole document's text is wanted for: its UTF-8 form, its digest, or both, and the place of
// one element in the UTF-8 form.
struct TDestinoTexto {
    QByteArray* Utf8 = nullptr;
    TCrypto::TResumenSHA256* Resumen = nullptr;
    const QDomElement* Marca = nullptr;
    qsizetype CorteUtf8 = -1;  // just after the marked element's name in its opening tag

    // The next stretch of the text in order; utf8, when given, is the same stretch converted, and
    // marca the marked element's place in it.
    void Entregar(QStringView texto, const QByteArray* utf8, qsizetype marca) {
        if (Resumen) Resumen->Anyadir(texto);
        if (!Utf8) return;
        if (marca >= 0 && CorteUtf8 < 0) CorteUtf8 = Utf8->size() + texto.first(marca).toUtf8().size();
        if (utf8) Utf8->append(*utf8);
        else Utf8->append(texto.toUtf8());
    }
};

// A whole document's text: its outline written here and its parts (TPieza) written on a few
// threads at once and handed on in order, which gives the same text as writing it in one pass.
// This thread hands on each part as soon as it is written (digest and UTF-8 form) while the others
// write the next ones, and writes parts itself when it has nothing to hand on. The threads only
// read the document, which nothing changes meanwhile: this thread waits for them before it goes on.
void escribirDocumento(const QDomElement& e, TDestinoTexto& destino) {
    const unsigned nucleos = std::thread::hardware_concurrency();
    const unsigned hilos = std::min(kHilosMaximos, nucleos);
    if (hilos < 2 || g_tamanyoDocumento.load(std::memory_order_relaxed) < kDocumentoEnPartes) {
        QString texto;
        qsizetype posicion = -1;
        {
            TSalida salida(texto, &g_tamanyoDocumento);
            escribirNodo(salida, e, destino.Marca, &posicion);
        }
        destino.Entregar(texto, nullptr, posicion);
        return;
    }
    // The kept parts when no other document is being written meanwhile, else parts of its own.
    static std::mutex mutexGuardadas;
    static TPiezas guardadas;
    std::unique_lock<std::mutex> conGuardadas(mutexGuardadas, std::try_to_lock);
    TPiezas propias;
    TPiezas& partes = conGuardadas.owns_lock() ? guardadas : propias;
    struct TSoltar {
        TPiezas& p;
        ~TSoltar() { p.Soltar(); }
    } soltar{partes};
    QString esquema;
    qsizetype enEsquema = -1;
    {
        TSalida salida(esquema, nullptr);
        escribirNodo(salida, e, destino.Marca, &enEsquema, &partes);
    }
    const size_t cuantas = partes.Cuantas;
    qsizetype total = esquema.size();
    std::atomic<size_t> siguiente = 0;
    // Writes the next part nobody has taken; false when none is left.
    auto escribirUna = [&] {
        const size_t i = siguiente.fetch_add(1, std::memory_order_relaxed);
        if (i >= cuantas) return false;
        TPieza& p = partes.Lista[i];
        try {
            {
                TSalida salida(p.Texto, nullptr);
                escribirNodo(salida, p.Nodo, destino.Marca, &p.Posicion);
            }
            p.Nodo = QDomNode();
            if (destino.Utf8) {
                QStringEncoder utf8(QStringEncoder::Utf8);
                p.Utf8.resize(utf8.requiredSpace(p.Texto.size()));
                p.Utf8.truncate(utf8.appendToBuffer(p.Utf8.data(), p.Texto) - p.Utf8.constData());
            }
        } catch (...) {
            p.Fallo = std::current_exception();
        }
        p.Hecha.store(true, std::memory_order_release);
        p.Hecha.notify_one();
        return true;
    };
    std::vector<std::future<void>> ayudantes;
    // Waited for in any case, a fault here included, before the parts go.
    struct TEspera {
        std::vector<std::future<void>>& f;
        ~TEspera() {
            for (auto& a : f)
                if (a.valid()) a.wait();
        }
    } espera{ayudantes};
    try {
        for (unsigned h = 1; h < hilos; ++h)
            ayudantes.push_back(std::async(std::launch::async, [&] {
                while (escribirUna()) {}
            }));
    } catch (const std::system_error&) {
        // No thread to spare: the parts are written here.
    }
    qsizetype desde = 0;
    auto marcaEntre = [&](qsizetype hasta) { return enEsquema >= desde && enEsquema < hasta ? enEsquema - desde : -1; };
    for (size_t i = 0; i < cuantas; ++i) {
        TPieza& p = partes.Lista[i];
        destino.Entregar(QStringView(esquema).sliced(desde, p.Sitio - desde), nullptr, marcaEntre(p.Sitio));
        desde = p.Sitio;
        while (!p.Hecha.load(std::memory_order_acquire))
            if (!escribirUna()) p.Hecha.wait(false, std::memory_order_acquire);
        if (p.Fallo) std::rethrow_exception(p.Fallo);
        total += p.Texto.size();
        destino.Entregar(p.Texto, destino.Utf8 ? &p.Utf8 : nullptr, p.Posicion);
    }
    destino.Entregar(QStringView(esquema).sliced(desde), nullptr, marcaEntre(esquema.size() + 1));
    for (auto& a : ayudantes) a.get();
    if (total > g_tamanyoDocumento.load(std::memory_order_relaxed)) g_tamanyoDocumento.store(total, std::memory_order_relaxed);
}
}  // namespace

static void escribirElemento(QString& out, const QDomElement& e) {
    TSalida salida(out, nullptr);
    escribirNodo(salida, e, nullptr, nullptr);
}

// The root's text as a whole document: its UTF-8 form, its digest, or both. The UTF-8 form goes
// into a buffer of the largest one's size.
static void escribirRaiz(const QDomElement& raiz, TDestinoTexto& destino) {
    if (raiz.isNull()) return;
    const qsizetype inicio = destino.Utf8 ? destino.Utf8->size() : 0;
    if (destino.Utf8) destino.Utf8->reserve(inicio + g_tamanyoUtf8.load(std::memory_order_relaxed));
    escribirDocumento(raiz, destino);
    if (destino.Utf8 && destino.Utf8->size() - inicio > g_tamanyoUtf8.load(std::memory_order_relaxed))
        g_tamanyoUtf8.store(destino.Utf8->size() - inicio, std::memory_order_relaxed);
}

QString TextoXML(const QDomElement& elemento) {
    QString out;
    if (!elemento.isNull()) escribirElemento(out, elemento);
    return out;
}

static QByteArray declaracionFichero() { return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"); }

QByteArray TextoFichero(const QDomDocument& documento) {
    QByteArray texto = declaracionFichero();
    TDestinoTexto destino;
    destino.Utf8 = &texto;
    escribirRaiz(documento.documentElement(), destino);
    return texto;
}

QDomDocument CargarDocumentoGeneral(const QByteArray& texto) {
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

namespace {
// An element name as a string over characters kept for the life of the program: copies of such a
// string share no count, so reading a node's name (the serialiser reads every element's) changes
// nothing in memory, and serialisers on several threads do not contend for one count. The
// names of the program's documents are a few dozen; past a bound, or for a long name, a plain
// string serves.
QString NombrePermanente(QByteArrayView n) {
    constexpr qsizetype kLargoMaximo = 64;
    constexpr qsizetype kNombresMaximos = 1024;
    static std::mutex cerrojo;
    // Never freed, like the characters its strings stand on: documents still alive at exit hold them.
    static auto* const nombres = new QHash<QByteArray, QString>;
    if (n.size() > kLargoMaximo) return QString::fromLatin1(n);
    const std::lock_guard<std::mutex> cierre(cerrojo);
    const QByteArray clave = n.toByteArray();
    if (const auto i = nombres->constFind(clave); i != nombres->constEnd()) return *i;
    const QString s = QString::fromLatin1(n);
    if (nombres->size() >= kNombresMaximos) return s;
    auto* caracteres = new char16_t[size_t(s.size())];
    std::memcpy(caracteres, s.utf16(), size_t(s.size()) * sizeof(char16_t));
    const QString permanente = QString::fromRawData(reinterpret_cast<const QChar*>(caracteres), s.size());
    nombres->insert(clave, permanente);
    return permanente;
}
}  // namespace

namespace {
// The quick reading of the forms of XML the program and ordinary editors write: UTF-8 text with or
// without its declaration, elements without attributes or namespaces, the predefined entities,
// character references, CDATA sections, any layout between elements. It builds the tree the
// general reading builds of such a text; on anything else (comments, processing instructions, a
// DTD, attributes, another encoding, a fault of any kind) it gives up, and the general reading
// takes the text from its start, faults and their messages included.
class TLecturaRapida {
public:
    // Where the root's text lies in a text that is exactly what the serialiser writes of the tree
    // read, and where the digest's element ends its name and its closing tag.
    using TCanonica = TDigestosAnticipados;
    // After a reading: whether the root's text is the serialiser's text of the tree.
    bool Canonica(TCanonica& c) const {
        if (!FCanonico || FCanonica.Raiz < 0 || FCanonica.FinRaiz < 0) return false;
        c = FCanonica;
        return true;
    }

    TLecturaRapida(const QByteArray& texto, QDomDocument& doc)
        : FTexto(texto), FDoc(doc), p(texto.constData()), fin(texto.constData() + texto.size()) {}

    bool Leer() {
        QDomDocument& doc = FDoc;
        if (!QByteArrayView(FTexto).isValidUtf8()) return false;
        if (!declaracion()) return false;
        saltarBlancos();
        if (p >= fin || *p != '<') return false;
        ++p;
        if (!elemento(doc)) return false;
        while (!FPila.empty()) {
            if (p >= fin) return false;
            const char c = *p;
            if (c == '<') {
                if (p + 1 >= fin) return false;
                const char d = p[1];
                if (d == '/') {
                    p += 2;
                    if (!cierre()) return false;
                } else if (d == '!') {
                    if (!cdata()) return false;
                } else {
                    ++p;
                    if (!elemento(doc)) return false;
                }
            } else if (c == '&') {
                if (!entidad()) return false;
            } else if (!texto()) {
                return false;
            }
        }
        saltarBlancos();
        return p == fin;
    }

private:
    struct TAbierto {
        QDomElement e;
        QByteArrayView nombre;
        bool conElementos = false;
        bool conTexto = false;
        bool cabecera = false;  // the root's first "cabecera"
        bool hash = false;      // that one's first "hash"
    };

    static bool blanco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool inicioNombre(char c) {
        const char m = char(c | 0x20);
        return (m >= 'a' && m <= 'z') || c == '_';
    }
    static bool restoNombre(char c) { return inicioNombre(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

    void saltarBlancos() {
        while (p < fin && blanco(*p)) ++p;
    }

    bool empieza(const char* s) const {
        const qsizetype n = qsizetype(qstrlen(s));
        return fin - p >= n && memcmp(p, s, size_t(n)) == 0;
    }

    // No declaration, or one of version 1.0 in UTF-8.
    bool declaracion() {
        if (!empieza("<?")) return true;
        if (!empieza("<?xml") || fin - p < 6 || !blanco(p[5])) return false;
        p += 5;
        const char* const nombres[] = {"version", "encoding", "standalone"};
        int siguiente = 0;
        for (;;) {
            const char* antes = p;
            saltarBlancos();
            if (empieza("?>")) {
                p += 2;
                return siguiente > 0;
            }
            if (p == antes) return false;
            int i = siguiente;
            while (i < 3 && !empieza(nombres[i])) ++i;
            if (i == 3 || (siguiente == 0 && i != 0)) return false;
            p += qstrlen(nombres[i]);
            saltarBlancos();
            if (p >= fin || *p != '=') return false;
            ++p;
            saltarBlancos();
            if (p >= fin || (*p != '"' && *p != '\'')) return false;
            const char comilla = *p++;
            const char* inicio = p;
            while (p < fin && *p != comilla) ++p;
            if (p >= fin) return false;
            const QByteArrayView valor(inicio, p - inicio);
            ++p;
            if (i == 0 && valor != "1.0") return false;
            if (i == 1 && valor.compare("UTF-8", Qt::CaseInsensitive) != 0) return false;
            if (i == 2 && valor != "yes" && valor != "no") return false;
            siguiente = i + 1;
        }
    }

    QByteArrayView nombre() {
        const char* inicio = p;
        if (p >= fin || !inicioNombre(*p)) return {};
        ++p;
        while (p < fin && restoNombre(*p)) ++p;
        return QByteArrayView(inicio, p - inicio);
    }

    // The element names of a document are few: each made once and shared by its elements.
    const QString& cadenaNombre(QByteArrayView n) {
        for (const auto& [v, s] : FNombres)
            if (v == n) return s;
        FNombres.emplace_back(n, NombrePermanente(n));
        return FNombres.back().second;
    }

    // After '<': a start tag, or an empty element.
    bool elemento(QDomDocument& doc) {
        const char* const inicio = p - 1;
        const QByteArrayView n = nombre();
        if (n.isEmpty()) return false;
        const char* const trasNombre = p;
        saltarBlancos();
        if (p != trasNombre) FCanonico = false;
        bool vacio = false;
        if (p < fin && *p == '/') {
            vacio = true;
            ++p;
        }
        if (p >= fin || *p != '>') return false;
        ++p;
        if (FPila.size() >= size_t(kProfundidadMaximaXML)) return false;
        QDomElement e = doc.createElement(cadenaNombre(n));
        bool cabecera = false, hash = false;
        if (FPila.empty()) {
            if (FRaizVista) return false;
            FRaizVista = true;
            doc.appendChild(e);
            FCanonica.Raiz = inicio - FTexto.constData();
        } else {
            TAbierto& padre = FPila.back();
            cerrarTramo(padre, true);
            padre.e.appendChild(e);
            padre.conElementos = true;
            if (FPila.size() == 1 && !FCabeceraVista && n == "cabecera") cabecera = FCabeceraVista = true;
            if (padre.cabecera && !FHashVisto && n == "hash") {
                hash = FHashVisto = true;
                FCanonica.Hash = trasNombre - FTexto.constData();
                FCanonica.FinHash = p - FTexto.constData();  // "/>" already passed
            }
        }
        if (!vacio) FPila.push_back({std::move(e), n, false, false, cabecera, hash});
        else if (FPila.empty()) FCanonica.FinRaiz = p - FTexto.constData();
        return true;
    }

    // After "</".
    bool cierre() {
        const QByteArrayView n = nombre();
        if (n.isEmpty() || n != FPila.back().nombre) return false;
        const char* const trasNombre = p;
        saltarBlancos();
        if (p != trasNombre) FCanonico = false;
        if (p >= fin || *p != '>') return false;
        ++p;
        TAbierto& a = FPila.back();
        cerrarTramo(a, false);
        // An element without content is written in its short form.
        if (!a.conElementos && !a.conTexto) FCanonico = false;
        if (a.hash) {
            // Emptied, the digest's element reads "<hash/>": only a lone text is cut out.
            if (a.conElementos) FCanonico = false;
            FCanonica.FinHash = p - FTexto.constData();
        }
        FPila.pop_back();
        if (FPila.empty()) FCanonica.FinRaiz = p - FTexto.constData();
        return true;
    }

    bool cdata() {
        if (!empieza("<![CDATA[")) return false;
        p += 9;
        const char* inicio = p;
        for (;;) {
            if (p + 2 >= fin) return false;
            if (p[0] == ']' && p[1] == ']' && p[2] == '>') break;
            ++p;
        }
        const char* final = p;
        p += 3;
        FHayTexto = true;
        FCanonico = false;
        return anyadirCrudo(inicio, final, true);
    }

    // Characters up to the next markup.
    bool texto() {
        const char* inicio = p;
        while (p < fin && *p != '<' && *p != '&') ++p;
        FHayTexto = true;
        return anyadirCrudo(inicio, p, false);
    }

    // Raw characters of a text or a CDATA section: line ends read as line feeds; characters XML
    // cannot hold, and "]]>" outside a section, are left to the general reading.
    bool anyadirCrudo(const char* a, const char* b, bool seccion) {
        const char* tramo = a;
        for (const char* q = a; q < b; ++q) {
            const uchar c = uchar(*q);
            if (c >= 0x20 && c != ']' && c != 0xEF && c != '>') continue;
            if (c == '>') {
                FCanonico = false;  // written "&gt;"
                continue;
            }
            if (c == '\t' || c == '\n') continue;
            if (c == ']') {
                if (!seccion && b - q >= 3 && q[1] == ']' && q[2] == '>') return false;
                continue;
            }
            if (c == 0xEF) {
                // U+FFFE and U+FFFF
                if (b - q >= 3 && uchar(q[1]) == 0xBF && (uchar(q[2]) == 0xBE || uchar(q[2]) == 0xBF)) return false;
                continue;
            }
            if (c != '\r') return false;
            FCanonico = false;  // written "&#xD;"
            anyadirBytes(tramo, q - tramo);
            anyadirBytes("\n", 1);
            if (q + 1 < b && q[1] == '\n') ++q;
            tramo = q + 1;
        }
        anyadirBytes(tramo, b - tramo);
        return true;
    }

    void anyadirBytes(const char* a, qsizetype n) {
        if (n <= 0) return;
        if (FTramo.isNull() && FBuffer.isEmpty()) {
            FTramo = QByteArrayView(a, n);
            return;
        }
        if (!FTramo.isNull()) {
            FBuffer.append(FTramo.data(), FTramo.size());
            FTramo = QByteArrayView();
        }
        FBuffer.append(a, n);
    }

    bool entidad() {
        ++p;
        const char* inicio = p;
        while (p < fin && *p != ';' && p - inicio < 12) ++p;
        if (p >= fin || *p != ';') return false;
        const QByteArrayView n(inicio, p - inicio);
        ++p;
        char32_t c = 0;
        // The serialiser writes these three and a carriage return so, and every other character as itself.
        if (n != "amp" && n != "lt" && n != "gt" && n != "#xD") FCanonico = false;
        if (n == "amp") c = '&';
        else if (n == "lt") c = '<';
        else if (n == "gt") c = '>';
        else if (n == "quot") c = '"';
        else if (n == "apos") c = '\'';
        else if (n.size() >= 2 && n[0] == '#') {
            const bool hex = n[1] == 'x';
            const QByteArrayView cifras = n.sliced(hex ? 2 : 1);
            if (cifras.isEmpty()) return false;
            for (char d : cifras) {
                int v;
                if (d >= '0' && d <= '9') v = d - '0';
                else if (hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f') v = (d | 0x20) - 'a' + 10;
                else return false;
                c = c * (hex ? 16 : 10) + char32_t(v);
                if (c > 0x10FFFF) return false;
            }
            const bool valido = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                                (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
            if (!valido) return false;
        } else {
            return false;
        }
        char u[4];
        qsizetype k = 0;
        if (c < 0x80) {
            u[k++] = char(c);
        } else if (c < 0x800) {
            u[k++] = char(0xC0 | (c >> 6));
            u[k++] = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            u[k++] = char(0xE0 | (c >> 12));
            u[k++] = char(0x80 | ((c >> 6) & 0x3F));
            u[k++] = char(0x80 | (c & 0x3F));
        } else {
            u[k++] = char(0xF0 | (c >> 18));
            u[k++] = char(0x80 | ((c >> 12) & 0x3F));
            u[k++] = char(0x80 | ((c >> 6) & 0x3F));
            u[k++] = char(0x80 | (c & 0x3F));
        }
        FHayTexto = true;
        // Never a view of the text: the character is not in it as written.
        if (!FTramo.isNull()) {
            FBuffer.append(FTramo.data(), FTramo.size());
            FTramo = QByteArrayView();
        }
        FBuffer.append(u, k);
        return true;
    }

    // The characters read since the last tag become the element's text node; blank ones between
    // child elements are layout and are dropped, as the general reading drops them.
    void cerrarTramo(TAbierto& a, bool antesDeHijo) {
        if (!FHayTexto) return;
        FHayTexto = false;
        const QByteArrayView bytes = FTramo.isNull() ? QByteArrayView(FBuffer) : FTramo;
        QString t;
        bool hecho = false;
        if (antesDeHijo || a.conElementos) {
            bool soloBlancos = true, ascii = true;
            for (char c : bytes) {
                if (uchar(c) >= 0x80) ascii = false;
                else if (!blanco(c)) {
                    soloBlancos = false;
                    break;
                }
            }
            if (soloBlancos && !ascii) {
                t = QString::fromUtf8(bytes);
                hecho = true;
                soloBlancos = t.trimmed().isEmpty();
            }
            if (soloBlancos) {
                FCanonico = false;
                FTramo = QByteArrayView();
                FBuffer.truncate(0);
                return;
            }
        }
        if (!hecho) t = QString::fromUtf8(bytes);
        a.e.appendChild(FDoc.createTextNode(t));
        a.conTexto = true;
        FTramo = QByteArrayView();
        FBuffer.truncate(0);
    }

    const QByteArray& FTexto;
    QDomDocument& FDoc;
    const char* p;
    const char* const fin;
    std::vector<TAbierto> FPila;
    std::vector<std::pair<QByteArrayView, QString>> FNombres;
    bool FRaizVista = false;
    bool FCabeceraVista = false;
    bool FHashVisto = false;
    bool FCanonico = true;
    bool FHayTexto = false;
    QByteArrayView FTramo;
    QByteArray FBuffer;
    TCanonica FCanonica;
};
}  // namespace

bool CargarDocumentoRapido(const QByteArray& texto, QDomDocument& documento) {
    QDomDocument doc;
    if (!TLecturaRapida(texto, doc).Leer()) return false;
    documento = doc;
    return true;
}

QDomDocument CargarDocumento(const QByteArray& texto) {
    QDomDocument doc;
    if (CargarDocumentoRapido(texto, doc)) return doc;
    return CargarDocumentoGeneral(texto);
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
        TCrypto::TResumenSHA256 resumen;
        TDestinoTexto destino;
        destino.Resumen = &resumen;
        escribirRaiz(raiz.Elemento(), destino);
        const QString hash = resumen.Final();
        c.Set_Hash(hash);
        return hash;
    } catch (...) {
        return QString();
    }
}

QByteArray TextoComparacion(const TXMLSolicitudType& raiz) {
    try {
        TXMLCabeceraType c = raiz.Get_Cabecera();
        const QString guardado = c.Get_Hash();
        c.Set_Hash(QString());
        QByteArray texto;
        TDestinoTexto destino;
        destino.Utf8 = &texto;
        escribirRaiz(raiz.Elemento(), destino);
        c.Set_Hash(guardado);
        return texto;
    } catch (...) {
        return QByteArray();
    }
}

QString CalcularHashes(const TXMLSolicitudType& raiz, QByteArray* comparacion, QByteArray* fichero) {
    if (comparacion) comparacion->clear();
    if (fichero) fichero->clear();
    try {
        TXMLCabeceraType c = raiz.Get_Cabecera();
        c.Set_Hash(QString());
        const QDomElement elementoHash = c.Elemento().firstChildElement(QStringLiteral("hash"));
        // One serialisation: the digest reads the text as it is written, and the UTF-8 form, with
        // the emptied hash written "<hash/>", is the unchanged check's; the file's is the same
        // around the digest.
        TCrypto::TResumenSHA256 resumen;
        QByteArray utf8;
        TDestinoTexto destino;
        destino.Resumen = &resumen;
        destino.Marca = &elementoHash;
        if (comparacion || fichero) destino.Utf8 = &utf8;
        escribirRaiz(raiz.Elemento(), destino);
        const QString hash = resumen.Final();
        c.Set_Hash(hash);
        if (!comparacion && !fichero) return hash;
        const qsizetype corte = destino.CorteUtf8;
        if (corte < 0 || !QByteArrayView(utf8).sliced(corte).startsWith("/>")) {
            if (comparacion) *comparacion = TextoComparacion(raiz);
            if (fichero) *fichero = TextoFichero(raiz.Elemento().ownerDocument());
            return hash;
        }
        if (fichero) {
            const QByteArray declaracion = declaracionFichero();
            const QByteArray digest = hash.toLatin1();
            fichero->reserve(declaracion.size() + utf8.size() + digest.size() + 8);
            fichero->append(declaracion).append(utf8.constData(), corte);
            if (hash.isEmpty()) fichero->append("/>");
            else fichero->append('>').append(digest).append("</hash>");
            fichero->append(utf8.constData() + corte + 2, utf8.size() - corte - 2);
        }
        if (comparacion) *comparacion = std::move(utf8);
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
    if (primero.isSpace() || ultimo.isSpace() || primero == QLatin1Char('.') || ultimo == QLatin1Char('.')) return false;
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

// The header digest of a text taken as the serialiser's text of its tree, the root and the
// digest's element where `d` places them, and the unchanged check's text: with that element
// emptied it is the text the digest is taken of.
void digerirTexto(const QByteArray& texto, TDigestosAnticipados& d) {
    QByteArray vacio;
    vacio.reserve(d.FinRaiz - d.Raiz);
    vacio.append(texto.constData() + d.Raiz, d.Hash - d.Raiz).append("/>");
    vacio.append(texto.constData() + d.FinHash, d.FinRaiz - d.FinHash);
    d.Digesto = TCrypto::HashSHA256(QString::fromUtf8(vacio));
    d.Comparacion = std::move(vacio);
}

// Where the root and the digest's element lie in a text as the program saves it, found without
// parsing it; false when the text does not look so.
bool situarDigesto(const QByteArray& texto, TDigestosAnticipados& d) {
    const QByteArrayView t(texto);
    qsizetype i = 0;
    if (t.startsWith("<?xml")) {
        i = t.indexOf("?>");
        if (i < 0) return false;
        i += 2;
    }
    auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < t.size() && blanco(t[i])) ++i;
    qsizetype fin = t.size();
    while (fin > i && blanco(t[fin - 1])) --fin;
    const qsizetype hash = t.indexOf("<hash", i);
    if (i >= fin || t[i] != '<' || hash < 0 || hash + 7 > fin) return false;
    d.Raiz = i;
    d.FinRaiz = fin;
    d.Hash = hash + 5;
    if (t[d.Hash] == '/') {
        d.FinHash = d.Hash + 2;
        return true;
    }
    const qsizetype cierre = t.indexOf("</hash>", d.Hash);
    if (t[d.Hash] != '>' || cierre < 0) return false;
    d.FinHash = cierre + 7;
    return true;
}

TLecturaSolicitud conHashes(QDomDocument documento, const QByteArray* texto = nullptr,
                            const TLecturaRapida::TCanonica* canonica = nullptr,
                            const std::shared_future<TDigestosAnticipados>* enCurso = nullptr) {
    TLecturaSolicitud l;
    l.Documento = std::move(documento);
    const TXMLSolicitudType raiz = GetSolicitud(l.Documento);
    l.Hash = raiz.Get_Cabecera().Get_Hash();
    if (!l.Hash.isEmpty() && canonica && canonica->Hash >= 0) {
        // The text is the serialiser's text of the tree: the digests are the text's own, and the
        // tree stays as it was read. Those taken ahead serve where they were taken of the same bytes.
        TDigestosAnticipados d = *canonica;
        const TDigestosAnticipados* anticipados = enCurso && enCurso->valid() ? &enCurso->get() : nullptr;
        const bool mismos = anticipados && anticipados->Raiz == d.Raiz && anticipados->FinRaiz == d.FinRaiz &&
                            anticipados->Hash == d.Hash && anticipados->FinHash == d.FinHash && !anticipados->Digesto.isEmpty();
        if (mismos) d = *anticipados;
        else digerirTexto(*texto, d);
        if (d.Digesto == l.Hash) l.TextoComparacion = std::move(d.Comparacion);
    } else if (!l.Hash.isEmpty()) {
        // The digest and the unchanged check's text come from one serialisation of the document
        // with an empty digest (a full application is about a megabyte of it).
        QByteArray comparacion;
        if (CalcularHashes(raiz, &comparacion) == l.Hash) l.TextoComparacion = std::move(comparacion);
        raiz.Get_Cabecera().Set_Hash(l.Hash);
    }
    return l;
}
}  // namespace

namespace {
TLecturaSolicitud leerTextoConHashes(const QByteArray& plano, const std::shared_future<TDigestosAnticipados>* anticipados) {
    QDomDocument doc;
    TLecturaRapida lectura(plano, doc);
    if (!lectura.Leer()) return conHashes(CargarDocumentoGeneral(plano));
    TLecturaRapida::TCanonica canonica;
    if (lectura.Canonica(canonica)) return conHashes(std::move(doc), &plano, &canonica, anticipados);
    return conHashes(std::move(doc));
}
}  // namespace

TLecturaSolicitud LeerTextoConHashes(const QByteArray& plano) { return leerTextoConHashes(plano, nullptr); }

QDomDocument LeerDocumentoCifrado(const QString& ruta) { return CargarDocumento(leerDescifrado(ruta)); }

QDomDocument LeerSolicitud(const QString& nombre) { return LeerDocumentoCifrado(RutaFicheroSolicitud(nombre)); }

TLecturaSolicitud LeerSolicitudConHashes(const QString& nombre) {
    return LeerTextoConHashes(leerDescifrado(RutaFicheroSolicitud(nombre)));
}

TLecturaSolicitud LeerFicheroConHashes(const QString& ruta) {
    QByteArray plano = leerDescifrado(ruta);
    if (plano.size() <= kLecturaAnticipadaCompleta) return LeerTextoConHashes(plano);
    TLecturaSolicitud l;
    l.Pendiente = true;
    // Digested off the open's thread, as the text of a file the program saved would be, while the
    // open goes on and parses it.
    try {
        l.Digestos = std::async(std::launch::async, [texto = plano] {
                         TDigestosAnticipados d;
                         if (situarDigesto(texto, d)) digerirTexto(texto, d);
                         return d;
                     }).share();
    } catch (const std::system_error&) {
        // No thread to spare: the open digests the text itself.
    }
    l.Texto = std::move(plano);
    return l;
}

TLecturaSolicitud CompletarLectura(TLecturaSolicitud lectura) {
    if (!lectura.Pendiente) return lectura;
    return leerTextoConHashes(lectura.Texto, &lectura.Digestos);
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
