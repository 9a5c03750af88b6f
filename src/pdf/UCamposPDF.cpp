/*
 * Wraps form-field dictionaries owned elsewhere and edits them in place, so whatever later writes
 * those dictionaries carries the changes. Each entry caches the field's name, its type and a kind
 * derived from type and flags; the collection owns the entries and finds them by name through an
 * index of raw pointers. Adding an entry works out its kind, and setting a button's value depends
 * on that kind, so the add comes first. Edits to the look go to the child widgets when there are
 * any, otherwise to the field itself.
 */
#include "pdf/UCamposPDF.h"

namespace {

// Bits of the field flags (Ff), numbered from 1.
constexpr int kBitMultilinea = 13;
constexpr int kBitRadio = 16;
constexpr int kBitPulsador = 17;
constexpr int kBitCombo = 18;
constexpr int kBitMultiseleccion = 22;

PObjeto vectorColor(double r, double g, double b) {
    auto v = std::make_unique<TVector>();
    for (const double c : {r, g, b}) v->elementos().agregar(std::make_unique<TNumero>(c));
    return v;
}

int valorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of a hexadecimal string "<...>"; characters that are not digits are skipped, an odd
// last digit counts as followed by 0.
QByteArray bytesHex(const QByteArray& cadena) {
    QByteArray r;
    int alto = -1;
    // The loop leaves out the enclosing "<" and ">". For "<4A5>" the pair 4A gives byte 0x4A, and
    // the lone 5 left in `alto` becomes 0x50 after the loop.
    for (qsizetype i = 1; i + 1 < cadena.size(); ++i) {
        const int v = valorHex(cadena[i]);
        if (v < 0) continue;
        if (alto < 0) {
            alto = v;
        } else {
            r.append(char(alto * 16 + v));
            alto = -1;
        }
    }
    if (alto >= 0) r.append(char(alto * 16));
    return r;
}

QByteArray cadenaHex(const QByteArray& bytes) { return '<' + bytes.toHex().toUpper() + '>'; }

// A literal string of raw bytes (no PDFDocEncoding): delimiters escaped, other bytes outside
// printable ASCII as octal escapes.
QByteArray cadenaLiteral(const QByteArray& bytes) {
    QByteArray r("(");
    for (const char ch : bytes) {
        const auto b = uint8_t(ch);
        if (b == '(' || b == ')' || b == '\\') {
            r.append('\\');
            r.append(ch);
        } else if (b < 0x20 || b >= 0x7F) {
            // Always three octal digits, so that a digit following in the text is not taken as
            // part of the escape: 0xE9 becomes \351.
            r.append('\\');
            r.append(char('0' + (b >> 6)));
            r.append(char('0' + ((b >> 3) & 7)));
            r.append(char('0' + (b & 7)));
        } else {
            r.append(ch);
        }
    }
    r.append(')');
    return r;
}

bool esUtf16(const QByteArray& b) { return b.size() >= 2 && uint8_t(b[0]) == 0xFE && uint8_t(b[1]) == 0xFF; }

// High byte first and without a byte order mark, because the result goes after a string that
// already starts with FE FF: "_2" gives 00 5F 00 32.
QByteArray sufijoUtf16(const QByteArray& sufijo) {
    QByteArray r;
    for (const QChar c : pdf::desdeWindows1252(sufijo)) {
        r.append(char(c.unicode() >> 8));
        r.append(char(c.unicode() & 0xFF));
    }
    return r;
}

}  // namespace

TInfoCampoPDF::TInfoCampoPDF(TDiccionario* diccionario) : TObjetoPDF(kClase), FDiccionario(diccionario) {
    const auto* t = como<TCadena>(diccionario->obtener("T"));
    if (!t) throw EPDF(QStringLiteral("El campo no tiene nombre \"T\""));
    FNombre = decodificarCadenaPDF(t->cadena());
    const auto* ft = como<TNombre>(diccionario->obtener("FT"));
    if (!ft) throw EPDF(QStringLiteral("El campo no tiene tipo \"FT\""));
    FTipo = ft->nombre();
}

// An entry is a view over a field dictionary, not an object of the document, so both writing and
// copying it are errors.
void TInfoCampoPDF::escribir(QByteArray&) { throw EPDF(QStringLiteral("Error: imprimiendo un infoCampoPDF.")); }

PObjeto TInfoCampoPDF::copiar(const TTablaRefCru&) const {
    throw EPDF(QStringLiteral("Error: copiar de TInfoCampoPDF prohibido."));
}

uint32_t TInfoCampoPDF::leerFlags() const {
    const auto* n = como<TNumero>(FDiccionario->obtener("Ff"));
    // The bounds admit flags written as a signed or as an unsigned number; the cast keeps the bit
    // pattern, so -1 reads as all 32 bits set. No Ff means no flags.
    return n ? uint32_t(pdf::parteEnteraAcotada(n->valor(), INT32_MIN, UINT32_MAX)) : 0;
}

void TInfoCampoPDF::ponerFlags(uint32_t flags) { FDiccionario->poner("Ff", std::make_unique<TNumero>(double(flags))); }

bool TInfoCampoPDF::esSoloIcono() const {
    const auto* mk = como<TDiccionario>(FDiccionario->obtener("MK"));
    if (!mk) return false;
    // Only a reference to a form XObject counts as the icon; an image XObject or a direct value
    // does not.
    const auto* i = como<TRef>(mk->obtener("I"));
    const auto* f = i ? como<TFlujo>(i->objeto()) : nullptr;
    return f && f->esFormulario();
}

void TInfoCampoPDF::calcularClase() {
    const uint32_t f = leerFlags();
    if (FTipo == "Btn") {
        // The push button bit is tested before the radio bit, so it wins when both are set. With
        // neither, the button is a check box.
        if (bitActivo(f, kBitPulsador)) FClase = esSoloIcono() ? "BotonSoloIcono" : "Boton";
        else FClase = bitActivo(f, kBitRadio) ? "Radio" : "Check";
    } else if (FTipo == "Ch") {
        FClase = bitActivo(f, kBitCombo) ? "Combo" : "Lista";
    } else if (FTipo == "Tx") {
        FClase = bitActivo(f, kBitMultilinea) ? "Memo" : "Texto";
    } else if (FTipo == "Sig") {
        FClase = "Firma";
    } else {
        FClase.clear();
    }
}

void TInfoCampoPDF::quitarApariencias() {
    // A stored appearance still draws the old value, so it is dropped from the dictionaries that
    // act as widgets; a parent with children keeps its own.
    if (FHijos.empty()) FDiccionario->eliminar("AP");
    for (TDiccionario* h : FHijos) h->eliminar("AP");
}

// Turns an option's text into the name of its position: with Opt [(Red) (Blue)], "Blue" gives /1.
// The array is searched from the end, so among repeated texts the highest index wins.
PObjeto TInfoCampoPDF::nombreOpcion(const TObjetoPDF* opt, const QByteArray& valor) {
    if (const auto* v = como<TVector>(opt)) {
        const int i = v->indiceCadena(valor);
        if (i < 0) return nullptr;
        QByteArray n;
        escribirEntero(n, i);
        return std::make_unique<TNombre>(n);
    }
    // A single option string is compared in the same encoding as the items of an array.
    if (const auto* c = como<TCadena>(opt); c && c->cadena() == codificarCadenaPDF(valor))
        return std::make_unique<TNombre>("0");
    return nullptr;
}

void TInfoCampoPDF::ponerValor(const QByteArray& valor) {
    if (FTipo == "Ch" || FTipo == "Tx") {
        const QByteArray cadena = codificarCadenaPDF(valor);
        FDiccionario->poner("V", std::make_unique<TCadena>(cadena));
        if (FTipo == "Ch") {
            FDiccionario->poner("DV", std::make_unique<TCadena>(cadena));
            // The selected indices (I) and the scroll position (TI) describe the former selection
            // and could contradict the new V. Multiple selection is switched off as well, since V
            // now holds a single string.
            FDiccionario->eliminar("I");
            FDiccionario->eliminar("TI");
            ponerFlags(cambiarBit(leerFlags(), kBitMultiseleccion, false));
        }
        quitarApariencias();
    } else if (FClase == "Radio" || FClase == "Check") {
        // With Opt the value is an option text and V gets its index as a name; a text not among
        // the options turns the button Off. Without Opt the value itself is the state name, and an
        // empty one means Off.
        if (const TObjetoPDF* opt = FDiccionario->obtener("Opt")) {
            PObjeto n = nombreOpcion(opt, valor);
            FDiccionario->poner("V", n ? std::move(n) : std::make_unique<TNombre>("Off"));
        } else {
            FDiccionario->poner("V",
                                std::make_unique<TNombre>(valor.isEmpty() ? QByteArray("Off") : codificarNombrePDF(valor)));
        }
    }
}

void TInfoCampoPDF::ponerFondo(double r, double g, double b) {
    auto poner = [&](TDiccionario* widget) {
        TObjetoPDF* mk = widget->obtener("MK");
        auto* dic = como<TDiccionario>(mk);
        // An MK kept as its own object holds the caption, border colour and icon too: edit it there.
        if (!dic) dic = como<TDiccionario>(resolver(mk));
        if (dic) {
            // Only BG is replaced, so the other entries of MK survive. Widgets that refer to the
            // same MK object all change colour together.
            dic->poner("BG", vectorColor(r, g, b));
        } else {
            auto nuevo = std::make_unique<TDiccionario>();
            nuevo->poner("BG", vectorColor(r, g, b));
            widget->poner("MK", std::move(nuevo));
        }
    };
    if (FHijos.empty()) poner(FDiccionario);
    for (TDiccionario* h : FHijos) poner(h);
}

// Does not touch the index of a collection, which would still list the entry under its former
// name; rename before adding.
void TInfoCampoPDF::renombrar(const QByteArray& nuevo) {
    FNombre = nuevo;
    FDiccionario->poner("T", std::make_unique<TCadena>(codificarCadenaPDF(nuevo)));
}

void TInfoCampoPDF::anyadirSufijo(const QByteArray& sufijo) {
    const auto* t = como<TCadena>(FDiccionario->obtener("T"));
    const QByteArray escrito = t ? t->cadena() : QByteArray();
    if (escrito.startsWith('<')) {
        const QByteArray bytes = bytesHex(escrito);
        // The suffix follows the encoding of the decoded bytes: "<4A>" with "_2" becomes
        // "<4A5F32>", while a string starting FE FF takes two bytes per character.
        const QByteArray nuevo = cadenaHex(bytes + (esUtf16(bytes) ? sufijoUtf16(sufijo) : sufijo));
        FDiccionario->poner("T", std::make_unique<TCadena>(nuevo));
        FNombre = nuevo;  // a hexadecimal name is known by its written form, as when it was read
    } else if (esUtf16(FNombre)) {
        const QByteArray bytes = FNombre + sufijoUtf16(sufijo);
        FDiccionario->poner("T", std::make_unique<TCadena>(cadenaLiteral(bytes)));
        FNombre = bytes;
    } else {
        renombrar(FNombre + sufijo);
    }
}

void TCamposPDF::agregar(std::unique_ptr<TInfoCampoPDF> campo) {
    campo->calcularClase();
    // The name and the pointer are taken before the move leaves `campo` null. The pointer stays
    // good when the vector grows, because the entry itself lives on the heap.
    FIndice.agregar(campo->nombre(), campo.get());
    FCampos.push_back(std::move(campo));
}

// The cast holds because `agregar` puts nothing but TInfoCampoPDF in the index.
TInfoCampoPDF* TCamposPDF::buscar(const QByteArray& nombre) { return static_cast<TInfoCampoPDF*>(FIndice.obtener(nombre)); }

void TCamposPDF::ponerValor(const QByteArray& nombre, const QByteArray& valor) {
    if (TInfoCampoPDF* c = buscar(nombre)) c->ponerValor(valor);
}

void TCamposPDF::ponerFondo(const QByteArray& nombre, double r, double g, double b) {
    if (TInfoCampoPDF* c = buscar(nombre)) c->ponerFondo(r, g, b);
}

void TCamposPDF::fusionar(TCamposPDF& otros, const QByteArray& sufijo) {
    for (auto& c : otros.FCampos) {
        // Renamed first, because `agregar` indexes the entry under the name it has at that moment.
        // `otros` must be another collection: adding to the vector being walked would invalidate
        // the loop.
        c->anyadirSufijo(sufijo);
        agregar(std::move(c));
    }
    // The vector now holds only null pointers and the index still maps the old names to entries
    // owned here, so both are emptied.
    otros.FCampos.clear();
    otros.FIndice.vaciar();
}
