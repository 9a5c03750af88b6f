#include "printout/UUtilMSXML.h"

#include "platform/CodePage.h"

#include <QRegularExpression>
#include <QTextStream>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <array>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The encoding the XML declaration names, lower-cased; empty when there is none.
QString codificacionDeclarada(const QByteArray& bytes) {
    static const QRegularExpression decl(QStringLiteral(R"(^\s*<\?xml\s[^>]*?encoding\s*=\s*["']([^"']+)["'])"));
    const QRegularExpressionMatch m = decl.match(QString::fromLatin1(bytes.left(200)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

bool esCp1252(const QString& enc) {
    return enc == QLatin1String("windows-1252") || enc == QLatin1String("cp1252") || enc == QLatin1String("iso-8859-1") ||
           enc == QLatin1String("latin1");
}

// Windows-1252 as Latin-1 with the 32 characters where the two differ put right: one fast pass
// instead of one append per character over documents of many megabytes.
QString desdeCp1252(const QByteArray& bytes) {
    QString s = QString::fromLatin1(bytes);
    QChar* p = s.data();
    for (qsizetype i = 0, n = s.size(); i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x80 && c <= 0x9F) p[i] = plat::fromCp1252(QByteArray(1, char(c))).at(0);
    }
    return s;
}

void construir(QDomDocument& doc, QXmlStreamReader& r) {
    r.setNamespaceProcessing(false);
    QDomNode actual = doc;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            QDomElement e = doc.createElement(r.qualifiedName().toString());
            for (const QXmlStreamAttribute& a : r.attributes())
                e.setAttribute(a.qualifiedName().toString(), a.value().toString());
            actual.appendChild(e);
            actual = e;
            break;
        }
        case QXmlStreamReader::EndElement: actual = actual.parentNode(); break;
        case QXmlStreamReader::Characters: {
            if (actual.isDocument()) break;  // blanks around the root element
            if (r.isCDATA()) {
                actual.appendChild(doc.createCDATASection(r.text().toString()));
                break;
            }
            // One text node per run of text, as a parser of the whole text would give.
            QDomNode ultimo = actual.lastChild();
            if (ultimo.isText() && !ultimo.isCDATASection()) ultimo.toText().appendData(r.text().toString());
            else actual.appendChild(doc.createTextNode(r.text().toString()));
            break;
        }
        case QXmlStreamReader::Comment: actual.appendChild(doc.createComment(r.text().toString())); break;
        case QXmlStreamReader::ProcessingInstruction:
            actual.appendChild(doc.createProcessingInstruction(r.processingInstructionTarget().toString(),
                                                               r.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EntityReference: actual.appendChild(doc.createEntityReference(r.name().toString())); break;
        default: break;
        }
    }
}

}  // namespace

bool CargarXML(QDomDocument& doc, const QByteArray& bytes, QString* error) {
    // A default QDomDocument has no document behind it yet (it creates no nodes); a parse of a bare
    // root gives one, which then loses that root.
    doc = QDomDocument();
    doc.setContent(QByteArray("<x/>"));
    doc.removeChild(doc.documentElement());
    // Windows-1252 is decoded here, so that the result does not depend on the codecs Qt was built with.
    const QString texto = esCp1252(codificacionDeclarada(bytes)) ? desdeCp1252(bytes) : QString();
    QXmlStreamReader r;
    if (texto.isNull()) r.addData(bytes);
    else r.addData(texto);
    construir(doc, r);
    if (!r.hasError() && doc.documentElement().isNull()) r.raiseError(QStringLiteral("no hay elemento raíz"));
    if (r.hasError()) {
        if (error)
            *error = QStringLiteral("%1 (línea %2, columna %3)").arg(r.errorString()).arg(r.lineNumber()).arg(r.columnNumber());
        doc = QDomDocument();
        return false;
    }
    return true;
}

namespace {

// A byte that may stand in text or a value: no control but the blanks, none of the code page's
// unassigned bytes, no DEL (all of them left to the parser, whatever it makes of them).
constexpr bool Caracter(unsigned char c) {
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
    return c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

// The bytes of text that need no look: characters but "<", "&" and ">".
constexpr std::array<bool, 256> kLlano = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = Caracter(static_cast<unsigned char>(c)) && c != '<' && c != '&' && c != '>';
    return t;
}();

// The bytes of an attribute value that need no look: characters but "<", "&" and the quotes.
constexpr std::array<bool, 256> kValor = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = Caracter(static_cast<unsigned char>(c)) && c != '<' && c != '&' && c != '"' && c != '\'';
    return t;
}();

// The first byte from p on that the table does not pass, one byte at a time.
qsizetype SaltarPorBytes(const std::array<bool, 256>& t, const char* b, qsizetype p, qsizetype n) {
    while (p < n && t[static_cast<unsigned char>(b[p])]) ++p;
    return p;
}

#if defined(__SSE2__)
// The bytes of a block of sixteen that may need a look, one bit each: every byte the table of text
// (valor false) or of a value (valor true) does not pass, and a few it does (the blanks among the
// controls, every byte above ASCII), which the caller looks up in the table.
[[gnu::always_inline]] inline unsigned Candidatos(__m128i v, bool valor) {
    // Signed, "below a blank" takes the controls and every byte from 0x80 on at once.
    __m128i m = _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
    if (valor) {
        // "&" and "'" differ in their lowest bit only.
        m = _mm_or_si128(m, _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x01)), _mm_set1_epi8('\'')));
        m = _mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), _mm_cmpeq_epi8(v, _mm_set1_epi8('"'))));
    } else {
        // "<" and ">" differ in one bit only.
        m = _mm_or_si128(m, _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x02)), _mm_set1_epi8('>')));
        m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8('&')));
    }
    return unsigned(_mm_movemask_epi8(m));
}
#endif

// The first byte from p on that the table does not pass. Runs between tags are mostly short: the
// first bytes go by the table, longer runs by blocks of sixteen, in which only the bytes that may
// need a look are looked up.
[[gnu::always_inline]] inline qsizetype Saltar(const std::array<bool, 256>& t, bool valor, const char* b, qsizetype p,
                                               qsizetype n) {
    for (const qsizetype corto = p + 2 < n ? p + 2 : n; p < corto; ++p)
        if (!t[static_cast<unsigned char>(b[p])]) return p;
#if defined(__SSE2__)
    while (p + 16 <= n) {
        const unsigned m = Candidatos(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + p)), valor);
        if (!m) {
            p += 16;
            continue;
        }
        p += __builtin_ctz(m);
        if (!t[static_cast<unsigned char>(b[p])]) return p;
        ++p;
    }
#else
    (void)valor;
#endif
    return SaltarPorBytes(t, b, p, n);
}

}  // namespace

namespace escaneo {

qsizetype SaltarTexto(const char* b, qsizetype p, qsizetype n) { return Saltar(kLlano, false, b, p, n); }
qsizetype SaltarValor(const char* b, qsizetype p, qsizetype n) { return Saltar(kValor, true, b, p, n); }
qsizetype SaltarTextoPorBytes(const char* b, qsizetype p, qsizetype n) { return SaltarPorBytes(kLlano, b, p, n); }
qsizetype SaltarValorPorBytes(const char* b, qsizetype p, qsizetype n) { return SaltarPorBytes(kValor, b, p, n); }

}  // namespace escaneo

namespace {

// The bytes after the first of a name: ASCII letters and digits, "_", "-" and ".".
constexpr std::array<bool, 256> kLetraNombre = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    return t;
}();

// The first byte of a name: ASCII letters and "_".
constexpr std::array<bool, 256> kInicioNombre = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    return t;
}();

// The blanks of XML.
constexpr std::array<bool, 256> kBlanco = [] {
    std::array<bool, 256> t{};
    for (int c : {' ', '\t', '\n', '\r'}) t[c] = true;
    return t;
}();

// The scan of LeerRaizXMLDirecta over the bytes of a Windows-1252 document.
class TEscaneo {
public:
    TEscaneo(QByteArrayView bytes, const QStringList& hijos) : B(bytes.data()), N(bytes.size()), H(hijos) {}

    // With `declarada` the bytes begin with the declaration; without, they are what follows it.
    bool Leer(bool declarada, QString& raiz, QStringList& textos) {
        // The one declaration the program writes, at the very start; any other is left to the parser.
        static constexpr char kDeclaracion[] = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
        constexpr qsizetype kLargo = sizeof(kDeclaracion) - 1;
        if (declarada && (N < kLargo || std::memcmp(B, kDeclaracion, kLargo) != 0)) return false;
        P = declarada ? kLargo : 0;
        FTextos = QStringList(H.size(), QString());
        FVistos = QList<bool>(H.size(), false);
        if (!Fuera() || P >= N || B[P] != '<' || !Elemento()) return false;
        if (!Fuera() || P != N) return false;
        raiz = FRaiz;
        textos = FTextos;
        return true;
    }

private:
    static bool Blanco(char c) { return kBlanco[static_cast<unsigned char>(c)]; }
    static bool InicioNombre(char c) { return kInicioNombre[static_cast<unsigned char>(c)]; }
    static bool CodigoValido(uint c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
               (c >= 0x10000 && c <= 0x10FFFF);
    }

    bool Empieza(const char* s) const {
        const qsizetype n = qsizetype(std::strlen(s));
        return N - P >= n && std::memcmp(B + P, s, size_t(n)) == 0;
    }
    // The hot loops run on a local position: a member would be stored back at every byte, as
    // the bytes read might alias it.
    void Blancos() {
        qsizetype p = P;
        while (p < N && Blanco(B[p])) ++p;
        P = p;
    }
    bool Nombre(QByteArrayView& nombre) {
        const qsizetype ini = P;
        if (ini >= N || !InicioNombre(B[ini])) return false;
        qsizetype p = ini + 1;
        while (p < N && kLetraNombre[static_cast<unsigned char>(B[p])]) ++p;
        P = p;
        nombre = QByteArrayView(B + ini, p - ini);
        return true;
    }
    // The name of a closing tag, which must be that of the open element: matched in place, with no
    // letter of a name after it, rather than read and then compared.
    bool Cierra(QByteArrayView nombre) {
        const qsizetype fin = P + nombre.size();
        if (fin > N) return false;
        for (qsizetype i = 0; i < nombre.size(); ++i)
            if (B[P + i] != nombre[i]) return false;
        if (fin < N && kLetraNombre[static_cast<unsigned char>(B[fin])]) return false;
        P = fin;
        return true;
    }
    // Names are a few bytes long: compared in place rather than through a library call.
    static bool Igual(QByteArrayView a, QByteArrayView b) {
        if (a.size() != b.size()) return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    // A reference after its "&": one of the five named ones or a character reference to a character
    // XML allows. Its character is appended to texto when one is given.
    bool Referencia(QString* texto) {
        const qsizetype fin = P + 12 < N ? P + 12 : N;
        qsizetype pc = P;
        while (pc < fin && B[pc] != ';') ++pc;
        if (pc >= fin) return false;
        const QByteArrayView r(B + P, pc - P);
        char16_t c = 0;
        if (r == "amp") c = '&';
        else if (r == "lt") c = '<';
        else if (r == "gt") c = '>';
        else if (r == "quot") c = '"';
        else if (r == "apos") c = '\'';
        if (c) {
            if (texto) texto->append(QChar(c));
        } else {
            if (r.size() < 2 || r[0] != '#') return false;
            const bool hex = r[1] == 'x';
            const QByteArrayView cifras = r.sliced(hex ? 2 : 1);
            if (cifras.isEmpty() || cifras.size() > 7) return false;
            uint v = 0;
            for (char d : cifras) {
                int x = -1;
                if (d >= '0' && d <= '9') x = d - '0';
                else if (hex && d >= 'a' && d <= 'f') x = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F') x = d - 'A' + 10;
                if (x < 0) return false;
                v = v * (hex ? 16 : 10) + uint(x);
            }
            if (!CodigoValido(v)) return false;
            if (texto) texto->append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&v), 1));
        }
        P = pc + 1;
        return true;
    }
    // Blanks and comments around the root element.
    bool Fuera() {
        for (;;) {
            Blancos();
            if (!Empieza("<!--")) return true;
            if (!Comentario()) return false;
        }
    }
    // A comment from its "<!--": no "--" inside, no "-" before the closing "-->".
    bool Comentario() {
        FSecciones = true;
        P += 4;
        for (; P < N; ++P) {
            const unsigned char c = static_cast<unsigned char>(B[P]);
            if (c == '-' && P + 1 < N && B[P + 1] == '-') {
                if (P + 2 < N && B[P + 2] == '>') {
                    P += 3;
                    return true;
                }
                return false;
            }
            if (!Caracter(c)) return false;
        }
        return false;
    }
    // A CDATA section from its "<![CDATA[".
    bool Cdata() {
        FSecciones = true;
        P += 9;
        for (; P < N; ++P) {
            if (B[P] == ']' && Empieza("]]>")) {
                P += 3;
                return true;
            }
            if (!Caracter(static_cast<unsigned char>(B[P]))) return false;
        }
        return false;
    }
    // The attributes and the end of a start tag, after its name; `vacio` tells whether it was "/>".
    bool Atributos(bool& vacio) {
        QVarLengthArray<QByteArrayView, 8> vistos;
        for (;;) {
            const qsizetype antes = P;
            Blancos();
            if (P >= N) return false;
            if (B[P] == '>') {
                ++P;
                vacio = false;
                return true;
            }
            if (B[P] == '/') {
                if (P + 1 >= N || B[P + 1] != '>') return false;
                P += 2;
                vacio = true;
                return true;
            }
            if (P == antes) return false;  // attributes stand apart
            QByteArrayView nombre;
            if (!Nombre(nombre)) return false;
            for (const QByteArrayView& v : vistos)
                if (Igual(v, nombre)) return false;
            vistos.append(nombre);
            Blancos();
            if (P >= N || B[P] != '=') return false;
            ++P;
            Blancos();
            if (P >= N || (B[P] != '"' && B[P] != '\'')) return false;
            const char comilla = B[P++];
            for (;;) {
                P = Saltar(kValor, true, B, P, N);
                if (P >= N) return false;
                const unsigned char c = static_cast<unsigned char>(B[P]);
                if (c == comilla) break;
                if (c == '<' || !Caracter(c)) return false;
                if (c == '&') {
                    ++P;
                    if (!Referencia(nullptr)) return false;
                } else {
                    ++P;
                }
            }
            ++P;
        }
    }
    // The text of a child the caller asked for, up to its closing tag: plain text and references,
    // no line break the parser would normalise.
    bool TextoHijo(QByteArrayView nombre, QString& texto) {
        texto = QString();
        qsizetype desde = P;
        for (;;) {
            if (P >= N) return false;
            const unsigned char c = static_cast<unsigned char>(B[P]);
            if (c == '<' || c == '&') {
                texto += plat::fromCp1252(QByteArray(B + desde, P - desde));
                if (c == '<') break;
                ++P;
                if (!Referencia(&texto)) return false;
                desde = P;
                continue;
            }
            if (c == '\r' || c == '>' || !Caracter(c)) return false;
            ++P;
        }
        if (!Empieza("</")) return false;
        P += 2;
        QByteArrayView cierre;
        if (!Nombre(cierre) || !Igual(cierre, nombre)) return false;
        Blancos();
        if (P >= N || B[P] != '>') return false;
        ++P;
        return true;
    }
    // The root element from its "<" to past its closing tag.
    bool Elemento() {
        std::vector<QByteArrayView> abiertos;
        for (;;) {
            // At a "<" that opens a tag.
            ++P;
            if (P < N && B[P] == '/') {
                ++P;
                if (abiertos.empty() || !Cierra(abiertos.back())) return false;
                Blancos();
                if (P >= N || B[P] != '>') return false;
                ++P;
                abiertos.pop_back();
                if (abiertos.empty()) return true;
            } else {
                QByteArrayView nombre;
                if (!Nombre(nombre)) return false;
                bool vacio = false;
                if (!Atributos(vacio)) return false;
                const int nivel = int(abiertos.size()) + 1;
                if (nivel == 1) FRaiz = QString::fromLatin1(nombre);
                if (nivel == 2) {
                    const int i = int(H.indexOf(QString::fromLatin1(nombre)));
                    if (i >= 0 && !FVistos[i]) {
                        FVistos[i] = true;
                        if (!vacio && !TextoHijo(nombre, FTextos[i])) return false;
                        vacio = true;  // closed already
                    }
                }
                if (!vacio) abiertos.push_back(nombre);
                else if (abiertos.empty()) return true;
            }
            // Content up to the next tag.
            for (;;) {
                P = Saltar(kLlano, false, B, P, N);
                if (P >= N) return false;
                const unsigned char c = static_cast<unsigned char>(B[P]);
                if (c == '<') {
                    // Most tags open an element or close one: the rest is told apart only after a "!".
                    if (P + 1 < N && B[P + 1] == '!') {
                        if (Empieza("<!--")) {
                            if (!Comentario()) return false;
                            continue;
                        }
                        if (Empieza("<![CDATA[")) {
                            if (!Cdata()) return false;
                            continue;
                        }
                        return false;
                    }
                    if (P + 1 < N && B[P + 1] == '?') return false;
                    break;
                }
                if (c == '&') {
                    ++P;
                    // "&lt;" and "&gt;", which an embedded document is full of, before the general reading.
                    if (P + 2 < N && (B[P] == 'l' || B[P] == 'g') && B[P + 1] == 't' && B[P + 2] == ';') {
                        P += 3;
                        continue;
                    }
                    if (!Referencia(nullptr)) return false;
                    continue;
                }
                if (c == '>' && P >= 2 && B[P - 1] == ']' && B[P - 2] == ']') return false;
                if (!Caracter(c)) return false;
                ++P;
            }
        }
    }

    const char* B;
    const qsizetype N;
    const QStringList& H;
    qsizetype P = 0;
    QString FRaiz;
    QStringList FTextos;
    QList<bool> FVistos;

public:
    bool FSecciones = false;  // a comment or a CDATA section was met
};

}  // namespace

bool LeerRaizXMLDirecta(const QByteArray& bytes, QString& raiz, const QStringList& hijos, QStringList& textos) {
    return TEscaneo(bytes, hijos).Leer(true, raiz, textos);
}

bool LeerRaizXMLDirecta(QByteArrayView bytes, bool declarada, QString& raiz, const QStringList& hijos, QStringList& textos,
                        bool& secciones) {
    TEscaneo e(bytes, hijos);
    const bool ok = e.Leer(declarada, raiz, textos);
    secciones = e.FSecciones;
    return ok;
}

bool LeerRaizXML(const QByteArray& bytes, QString& raiz, const QStringList& hijos, QStringList& textos, QString* error) {
    // The pages the program writes are read by the direct scan; anything it is not sure of, by the parser.
    return LeerRaizXMLDirecta(bytes, raiz, hijos, textos) || LeerRaizXMLAnalizador(bytes, raiz, hijos, textos, error);
}

bool LeerRaizXMLAnalizador(const QByteArray& bytes, QString& raiz, const QStringList& hijos, QStringList& textos,
                           QString* error) {
    const QString texto = esCp1252(codificacionDeclarada(bytes)) ? desdeCp1252(bytes) : QString();
    QXmlStreamReader r;
    r.setNamespaceProcessing(false);
    if (texto.isNull()) r.addData(bytes);
    else r.addData(texto);
    raiz.clear();
    textos = QStringList(hijos.size(), QString());
    QList<bool> vistos(hijos.size(), false);
    // The child being read (-1: none), and whether its text is still being gathered: its first
    // node must be text, and adjacent runs of plain text make one node, as the tree would hold.
    int nivel = 0, actual = -1;
    bool leyendo = false, cdata = false;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (leyendo) {
            const bool sigue = t == QXmlStreamReader::Characters && !cdata && !r.isCDATA();
            const bool primero = t == QXmlStreamReader::Characters && textos[actual].isNull();
            if (sigue || primero) {
                cdata = r.isCDATA();
                textos[actual] += r.text();
                continue;
            }
            leyendo = false;
        }
        if (t == QXmlStreamReader::StartElement) {
            ++nivel;
            if (nivel == 1) {
                raiz = r.qualifiedName().toString();
            } else if (nivel == 2) {
                actual = hijos.indexOf(r.qualifiedName().toString());
                if (actual >= 0 && !vistos[actual]) {
                    vistos[actual] = true;
                    leyendo = true;
                    cdata = false;
                }
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --nivel;
        }
    }
    for (QString& t : textos)
        if (t.isNull()) t = QString();
    if (!r.hasError() && raiz.isEmpty()) r.raiseError(QStringLiteral("no hay elemento raíz"));
    if (r.hasError()) {
        if (error)
            *error = QStringLiteral("%1 (línea %2, columna %3)").arg(r.errorString()).arg(r.lineNumber()).arg(r.columnNumber());
        return false;
    }
    return true;
}

QString TextoNodo(const QDomNode& nodo) {
    if (nodo.isNull()) return {};
    const QDomNode primero = nodo.firstChild();
    if (primero.isNull() || !primero.isText()) return {};
    return primero.toCharacterData().data();
}

QString XMLNodo(const QDomNode& nodo, bool entero) {
    if (nodo.isNull()) return {};
    QString s;
    {
        QTextStream ts(&s);
        nodo.save(ts, -1);
    }
    if (entero || !nodo.isElement()) return s;
    const QString nombre = nodo.toElement().tagName();
    const QString apertura = QLatin1Char('<') + nombre + QLatin1Char('>');
    const QString cierre = QStringLiteral("</") + nombre + QLatin1Char('>');
    const qsizetype a = s.indexOf(apertura);
    const qsizetype c = s.lastIndexOf(cierre);
    if (a < 0 || c < a + apertura.size()) return {};
    return s.mid(a + apertura.size(), c - a - apertura.size());
}

QByteArray XMLACp1252(const QString& texto) {
    // The whole text through the code page at once; only where that gave a '?' the text has not
    // (a character the code page lacks) or joined a surrogate pair is the text looked at again.
    QByteArray bytes = plat::toCp1252(texto);
    const qsizetype n = texto.size();
    if (bytes.size() == n && bytes.count('?') == texto.count(QLatin1Char('?'))) return bytes;
    const QChar* p = texto.constData();
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 8);
    qsizetype copiado = 0;  // bytes[copiado, j) go out as they are
    qsizetype j = 0;
    for (qsizetype i = 0; i < n; ++i, ++j) {
        const char16_t c = p[i].unicode();
        if (bytes[j] != '?' || c == u'?') continue;
        out.append(bytes.constData() + copiado, j - copiado);
        copiado = j + 1;
        char32_t codigo = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate()) codigo = QChar::surrogateToUcs4(c, p[++i]);
        else if (QChar::isSurrogate(c)) codigo = 0xFFFD;  // a lone half of a pair is no character XML can refer to
        out += "&#" + QByteArray::number(uint(codigo)) + ';';
    }
    out.append(bytes.constData() + copiado, bytes.size() - copiado);
    return out;
}
