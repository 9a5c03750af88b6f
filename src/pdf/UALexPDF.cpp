/*
 * Turns the bytes of a channel into PDF tokens. leerToken lexes one token and may hold back one
 * byte that ended a word or number (FPendiente, FByte); siguienteToken puts its tokens through a
 * ring of three so that a reference comes out as a single token. saltar and volver bracket an
 * excursion to another offset, during which the ring is bypassed and keeps its contents. reiniciar
 * discards all of this reading state and starts afresh at an offset.
 */
#include "pdf/UALexPDF.h"

namespace {

constexpr bool esBlanco(uint8_t b) { return b == 0x00 || b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D || b == 0x20; }
constexpr bool esLetra(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
constexpr bool esDigito(uint8_t b) { return b >= '0' && b <= '9'; }

struct TPalabra {
    const char* texto;
    TTipoToken tipo;
};
// Matched against a whole run of letters, case included. The entries "n" and "f" share one type,
// so the letter itself is passed on in the token's texto.
constexpr TPalabra kPalabras[] = {
    {"true", TTipoToken::True},           {"false", TTipoToken::False},
    {"endstream", TTipoToken::EndStream}, {"stream", TTipoToken::Stream},
    {"null", TTipoToken::Null},           {"obj", TTipoToken::Obj},
    {"endobj", TTipoToken::EndObj},       {"R", TTipoToken::R},
    {"xref", TTipoToken::Xref},           {"trailer", TTipoToken::Trailer},
    {"startxref", TTipoToken::StartXref}, {"n", TTipoToken::TipoEntrada},
    {"f", TTipoToken::TipoEntrada},
};

// The names that nearly every document repeats, each held once: a name read that is one of them
// shares these bytes instead of taking an allocation of its own (a page carries about a hundred).
constexpr const char* kNombresComunes[] = {
    "Type",
    "Subtype",
    "Catalog",
    "Pages",
    "Page",
    "Kids",
    "Count",
    "Parent",
    "Contents",
    "Resources",
    "MediaBox",
    "CropBox",
    "BleedBox",
    "TrimBox",
    "ArtBox",
    "Rotate",
    "Font",
    "XObject",
    "ExtGState",
    "ColorSpace",
    "Pattern",
    "Shading",
    "ProcSet",
    "PDF",
    "Text",
    "ImageB",
    "ImageC",
    "ImageI",
    "Annots",
    "Length",
    "Length1",
    "Length2",
    "Length3",
    "Filter",
    "FlateDecode",
    "DCTDecode",
    "ASCIIHexDecode",
    "ASCII85Decode",
    "LZWDecode",
    "DecodeParms",
    "Predictor",
    "Columns",
    "Colors",
    "BitsPerComponent",
    "Width",
    "Height",
    "Image",
    "Form",
    "BBox",
    "Matrix",
    "Decode",
    "Interpolate",
    "SMask",
    "Mask",
    "None",
    "DeviceRGB",
    "DeviceGray",
    "DeviceCMYK",
    "Indexed",
    "ICCBased",
    "N",
    "Alternate",
    "SA",
    "SM",
    "ca",
    "CA",
    "AIS",
    "BM",
    "Normal",
    "Type0",
    "Type1",
    "TrueType",
    "CIDFontType0",
    "CIDFontType2",
    "BaseFont",
    "Encoding",
    "WinAnsiEncoding",
    "Identity-H",
    "Identity",
    "DescendantFonts",
    "ToUnicode",
    "FontDescriptor",
    "FontName",
    "FontFamily",
    "Flags",
    "FontBBox",
    "ItalicAngle",
    "Ascent",
    "Descent",
    "CapHeight",
    "XHeight",
    "StemV",
    "StemH",
    "MissingWidth",
    "FontFile",
    "FontFile2",
    "FontFile3",
    "CIDSystemInfo",
    "Registry",
    "Ordering",
    "Supplement",
    "CIDToGIDMap",
    "DW",
    "W",
    "FirstChar",
    "LastChar",
    "Widths",
    "Title",
    "Author",
    "Subject",
    "Keywords",
    "Creator",
    "Producer",
    "CreationDate",
    "ModDate",
    "Size",
    "Root",
    "Info",
    "ID",
    "Prev",
    "XRef",
    "XRefStm",
    "ObjStm",
    "First",
    "Index",
    "AcroForm",
    "Fields",
    "NeedAppearances",
    "DA",
    "DR",
    "Annot",
    "Widget",
    "Link",
    "Rect",
    "Border",
    "FT",
    "Tx",
    "Btn",
    "Ch",
    "Sig",
    "T",
    "TU",
    "V",
    "DV",
    "Ff",
    "Q",
    "P",
    "F",
    "AP",
    "AS",
    "MK",
    "BG",
    "BC",
    "Off",
    "Yes",
    "Helv",
    "ZaDb",
    "Dest",
    "A",
    "S",
    "URI",
    "Outlines",
    "Names",
    "Metadata",
    "XML",
    "StructParents",
    "Group",
    "Transparency",
    "CS",
    "K",
    "Lang",
    "Version",
    "OpenAction",
    "PageLayout",
    "PageMode",
    "ViewerPreferences",
    "D",
    "Fit",
    "XYZ",
    "Firma",
    "Nombre",
    "Contenido",
    "Libre",
};

class TNombresComunes {
public:
    TNombresComunes() {
        for (const char* n : kNombresComunes) {
            const QByteArray b(n);
            size_t i = posicion(b);
            while (!FHuecos[i].isNull()) i = (i + 1) % kHuecos;
            FHuecos[i] = b;
        }
    }
    // The shared copy of the name, or nothing when it is not a common one.
    const QByteArray* buscar(QByteArrayView v) const {
        // Linear probing that ends at a null slot. There are far fewer names than slots, so a null
        // slot always exists and the loop terminates.
        for (size_t i = posicion(v);; i = (i + 1) % kHuecos) {
            if (FHuecos[i].isNull()) return nullptr;
            if (QByteArrayView(FHuecos[i]) == v) return &FHuecos[i];
        }
    }

private:
    static constexpr size_t kHuecos = 512;
    static size_t posicion(QByteArrayView v) {
        uint32_t h = 2166136261u;
        for (const char c : v) h = (h ^ uint8_t(c)) * 16777619u;
        return h % kHuecos;
    }
    QByteArray FHuecos[kHuecos];
};

// Returning a QByteArray from the table shares its bytes; any other name gets its own copy,
// independent of the view passed in.
QByteArray nombre(QByteArrayView v) {
    static const TNombresComunes comunes;
    if (const QByteArray* c = comunes.buscar(v)) return *c;
    return v.toByteArray();
}

}  // namespace

TALexPDF::TALexPDF(std::unique_ptr<TCanal> canal) : FCanal(std::move(canal)) {}

// Also switches comment tokens off, so ponerComentarios(true) has to come after this call, not
// before. longitudFlujo keeps its value.
void TALexPDF::reiniciar(int64_t desplazamiento) {
    FCanal->irA(desplazamiento);
    FPila.vaciar();
    FPendiente = false;
    FByte = ' ';
    FComentarios = false;
    FDirecto = false;
    FSaltos.clear();
}

// The held-back byte is saved with the position because the channel has already moved past it. The
// ring is not saved: direct mode never touches it, so its tokens are still waiting after volver.
void TALexPDF::saltar(int64_t desplazamiento) {
    FSaltos.push_back({FCanal->posicion(), FPendiente, FByte});
    FCanal->irA(desplazamiento);
    FPendiente = false;
    FByte = ' ';
    FDirecto = true;
}

void TALexPDF::volver() {
    if (FSaltos.empty()) return;
    const TEstadoAlexPDF e = FSaltos.back();
    FSaltos.pop_back();
    FCanal->irA(e.posicion);
    FPendiente = e.pendiente;
    FByte = e.byte;
    // Returning from a nested jump lands in the outer jump, which is still direct; the look-ahead
    // resumes when the last jump is undone.
    FDirecto = !FSaltos.empty();
}

// The offset reported is the channel's current position, which is usually a little past the start
// of the offending token.
void TALexPDF::error(const QString& mensaje) const {
    throw EPDF(QStringLiteral("Error en desplazamiento: %1. ").arg(FCanal->posicion()) + mensaje);
}

// Delivers the held-back byte once before reading on, so a delimiter that ended the previous
// token, such as the "/" in "0/Name", is not lost.
uint8_t TALexPDF::siguienteByte() {
    if (FPendiente) {
        FPendiente = false;
        return FByte;
    }
    FByte = FCanal->leerByte();
    return FByte;
}

void TALexPDF::leerToken(TToken& t) {
    t.texto.clear();
    t.datos.clear();
    t.valor = 0;
    t.numeroObjeto = 0;
    for (;;) {
        uint8_t b = siguienteByte();
        while (esBlanco(b)) b = FByte = FCanal->leerByte();
        if (b == '%') {
            QByteArray c("%");
            while (!FCanal->alFinal()) {
                const uint8_t x = FCanal->leerByte();
                if (x == '\r' || x == '\n') break;
                c.append(char(x));
                // Ends the comment at the marker even when no line break follows, so bytes right
                // after it are lexed as usual.
                if (c == "%%EOF") break;
            }
            if (!FComentarios) continue;
            t.tipo = TTipoToken::Comentario;
            t.texto = c;
            return;
        }
        if (esLetra(b)) {
            // Collected on the stack: no keyword is longer, and a longer word is an error anyway.
            char corta[16];
            corta[0] = char(b);
            qsizetype n = 1;
            QByteArray larga;
            while (!FCanal->alFinal()) {
                const uint8_t x = FCanal->leerByte();
                if (!esLetra(x)) {
                    // The byte that ended the word belongs to the next token, as in "obj<<", so it
                    // is held back.
                    FByte = x;
                    FPendiente = true;
                    break;
                }
                if (n < qsizetype(sizeof corta)) {
                    corta[n++] = char(x);
                } else {
                    if (larga.isEmpty()) larga = QByteArray(corta, n);
                    larga.append(char(x));
                }
            }
            // larga is filled only from the 17th letter on, and then holds the whole word; while
            // it is empty, the word is in corta.
            const QByteArrayView w = larga.isEmpty() ? QByteArrayView(corta, n) : QByteArrayView(larga);
            t.tipo = TTipoToken::Ninguno;
            for (const TPalabra& p : kPalabras)
                if (w == p.texto) {
                    t.tipo = p.tipo;
                    break;
                }
            if (t.tipo == TTipoToken::Ninguno)
                error(QStringLiteral("Palabra no reconocida: ") + pdf::desdeWindows1252(w.toByteArray()));
            if (t.tipo == TTipoToken::TipoEntrada) {
                static const QByteArray kEnUso("n"), kLibre("f");
                t.texto = w == "n" ? kEnUso : kLibre;
            }
            if (t.tipo == TTipoToken::Stream) {
                // The line end after the keyword must be LF or CR LF; a CR alone is refused. The
                // first byte may already have been read as the end of the word, and it must not be
                // delivered again after the data.
                uint8_t x = FPendiente ? FByte : FCanal->leerByte();
                FPendiente = false;
                if (x == '\r') x = FCanal->leerByte();
                if (x != '\n') error(QStringLiteral("Error en comienzo de stream."));
                try {
                    // longitudFlujo must be set before this token is lexed. That works because the
                    // look-ahead never reads beyond a token that is not a number: when the parser
                    // receives ">>", the word "stream" is still unread.
                    t.datos = longitudFlujo < 0 ? FCanal->leerHastaEndstream() : FCanal->leerBytes(longitudFlujo);
                } catch (const std::exception& e) {
                    error(QString::fromUtf8(e.what()));
                }
            }
            return;
        }
        switch (b) {
        case '(':
            t.tipo = TTipoToken::Cadena;
            // The opening "(" is kept in the text, as "<" is for hexadecimal strings, so that the
            // two kinds of Cadena can be told apart.
            t.texto = '(' + FCanal->leerCadena();
            return;
        case '+':
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': {
            const bool negativo = b == '-';
            double v = esDigito(b) ? double(b - '0') : 0.0;
            bool fraccion = false;
            // The fraction digits are gathered as an integer and divided once at the end: "12.50"
            // gives v 12, numerador 50 and potencia 100, hence 12.5. A second point ends the
            // number.
            double numerador = 0;
            double potencia = 1;
            while (!FCanal->alFinal()) {
                const uint8_t x = FCanal->leerByte();
                if (esDigito(x)) {
                    if (fraccion) {
                        numerador = numerador * 10 + (x - '0');
                        potencia *= 10;
                    } else {
                        v = v * 10 + (x - '0');
                    }
                } else if (x == '.' && !fraccion) {
                    fraccion = true;
                } else {
                    FByte = x;
                    FPendiente = true;
                    break;
                }
            }
            if (fraccion && potencia > 1) v += numerador / potencia;
            t.tipo = TTipoToken::Numero;
            t.valor = negativo ? -v : v;
            return;
        }
        case '/':
            t.tipo = TTipoToken::Nombre;
            t.texto = nombre(FCanal->verHastaSeparador());
            return;
        case '<': {
            const uint8_t x = FCanal->leerByte();
            if (x == '<') {
                t.tipo = TTipoToken::AbreDiccionario;
                return;
            }
            QByteArray h("<");
            h.append(char(x));
            // Starting from x makes the empty string "<>" end at once; the brackets and any blanks
            // between them stay in the text.
            for (uint8_t y = x; y != '>';) {
                y = FCanal->leerByte();
                h.append(char(y));
            }
            t.tipo = TTipoToken::Cadena;
            t.texto = h;
            return;
        }
        case '>':
            if (FCanal->leerByte() != '>') error(QStringLiteral("Fin de diccionario erróneo."));
            t.tipo = TTipoToken::CierraDiccionario;
            return;
        case '[': t.tipo = TTipoToken::AbreVector; return;
        case ']': t.tipo = TTipoToken::CierraVector; return;
        default: error(QStringLiteral("Caracter no válido."));
        }
    }
}

// At the end of the channel the two modes differ: with the look-ahead the result is a token of
// type Ninguno, while in direct mode TEEof reaches the caller. Direct mode also delivers "12 0 R"
// as three separate tokens.
TToken TALexPDF::siguienteToken() {
    TToken t;
    if (FDirecto) {
        leerToken(t);
        return t;
    }
    auto lexarEnPila = [this]() {
        TToken& slot = FPila.en(FPila.cantidad);
        try {
            leerToken(slot);
        } catch (const TEEof&) {
            return false;  // the slot stays free
        }
        ++FPila.cantidad;
        return true;
    };
    if (FPila.cantidad == 0) lexarEnPila();
    // Reads on only while the ring could still become a reference. "12 0 R" fills it and is merged
    // below; "12 0 obj" fills it too, but its tokens leave one by one. If the channel ends early,
    // the tokens already held are still delivered.
    while ((FPila.cantidad == 1 && FPila.en(0).tipo == TTipoToken::Numero) ||
           (FPila.cantidad == 2 && FPila.en(0).tipo == TTipoToken::Numero && FPila.en(1).tipo == TTipoToken::Numero))
        if (!lexarEnPila()) break;
    if (FPila.cantidad == 3 && FPila.en(0).tipo == TTipoToken::Numero && FPila.en(1).tipo == TTipoToken::Numero &&
        FPila.en(2).tipo == TTipoToken::R) {
        t.tipo = TTipoToken::Referencia;
        t.numeroObjeto = FPila.en(0).valor;
        t.valor = FPila.en(1).valor;
        FPila.vaciar();
        return t;
    }
    if (FPila.cantidad == 0) return t;
    t = std::move(FPila.en(0));
    // Moves the start of the ring instead of shifting the remaining tokens, which keep their
    // slots.
    FPila.primero = (FPila.primero + 1) % 3;
    --FPila.cantidad;
    return t;
}

// Scans backwards for the last run of digits in the channel, so in "startxref 1234 %%EOF" it finds
// 1234. It moves the channel without emptying the ring, so reiniciar should precede ordinary
// lexing.
int64_t TALexPDF::buscarInicioXref() {
    const int64_t n = FCanal->tamanyo();
    auto byteEn = [this](int64_t i) {
        FCanal->irA(i);
        return FCanal->leerByte();
    };
    int64_t i = n - 1;
    while (i >= 0 && !esDigito(byteEn(i))) --i;
    if (i < 0) {
        // Sets the position that error() puts in its message; an empty channel ends here too.
        FCanal->irA(0);
        error(QStringLiteral("Deberia estar el desplazamiento a la tabla de referencia final."));
    }
    while (i >= 0 && esDigito(byteEn(i))) --i;
    // Lexing starts at the byte before the first digit, or at 0 when the digits open the channel.
    // A blank there is skipped, but a letter yields a word or an error instead of a number.
    FCanal->irA(i < 0 ? 0 : i);
    FPendiente = false;
    FByte = ' ';
    TToken t;
    leerToken(t);
    if (t.tipo != TTipoToken::Numero) error(QStringLiteral("Deberia estar el desplazamiento a la tabla de referencia final."));
    int64_t r = 0;
    // The offset must fall inside the channel, from 0 to n - 1; a minus sign before the digits was
    // lexed with them, so negative values are refused here.
    if (!pdf::parteEntera(t.valor, 0, n - 1, r)) error(pdf::mensajeFueraDeRango("Desplazamiento", t.valor));
    return r;
}
