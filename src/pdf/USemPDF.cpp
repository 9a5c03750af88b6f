/*
 * Turns the bytes of a PDF into a TPDF by recursive descent over one token of lookahead, FToken,
 * which esperar refills from FLex. leer fixes the order: cross-reference sections fill FTabla,
 * newest first, then the trailer's references are tied to it, then the objects are read. Until the
 * table is complete FModoTrailer makes references plain number pairs (TRefNoEn); afterwards they
 * point at table entries, so an object may refer to one not read yet. Reading can nest, because a
 * stream's Length may be another object: FLeyendo and FAbriendo catch circles, and TCambioLexico
 * or the lexer's saltar and volver keep the interrupted place. Errors leave as exceptions.
 */
#include "pdf/USemPDF.h"

#include "pdf/UFiltrosPDF.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {
// The fewest bytes one cross-reference entry can take as tokens ("0 0 n" and a separator).
constexpr int64_t kBytesMinimosEntrada = 6;
// Keys of a cross-reference stream's dictionary that describe the stream, not the document.
constexpr const char* kClavesDeFlujo[] = {"Type",   "W",  "Index", "Filter",  "DecodeParms",
                                          "Length", "DL", "F",     "FFilter", "FDecodeParms"};
}  // namespace

// Puts another lexer in the parser's place for a while and gives the parser back its own.
struct TCambioLexico {
    // FLex, FToken and the two mode flags are exchanged; FPila, FProfundidad and FLeyendo are not.
    // The nested reading therefore piles its items above those of the interrupted containers, goes
    // on counting the same nesting depth and still sees which objects are half read.
    TSemPDF& s;
    std::unique_ptr<TALexPDF> lex;
    TToken token;
    bool trailer, enFlujo;
    // The current token is moved into the guard before the swap. Afterwards lex holds the
    // interrupted lexer and s.FLex the new one, with no token read from it, so the user must call
    // reiniciar and esperar first.
    TCambioLexico(TSemPDF& semantico, QByteArray datos, bool enFlujoObjetos)
        : s(semantico), lex(std::make_unique<TALexPDF>(std::make_unique<TCanalBytes>(std::move(datos)))),
          token(std::move(s.FToken)), trailer(s.FModoTrailer), enFlujo(s.FEnFlujoObjetos) {
        std::swap(s.FLex, lex);
        s.FModoTrailer = false;
        s.FEnFlujoObjetos = enFlujoObjetos;
    }
    // Runs on exceptions too, so an error in the nested reading still gives the parser its own
    // lexer, token and flags back.
    ~TCambioLexico() {
        std::swap(s.FLex, lex);
        s.FToken = std::move(token);
        s.FModoTrailer = trailer;
        s.FEnFlujoObjetos = enFlujo;
    }
};

std::unique_ptr<TPDF> TSemPDF::leerArchivo(const QString& fichero) { return leer(std::make_unique<TCanalArchivo>(fichero)); }

std::unique_ptr<TPDF> TSemPDF::leerMemoria(QIODevice& dispositivo) {
    return leer(std::make_unique<TCanalMemoria>(dispositivo));
}

void TSemPDF::esperar() {
    FToken = FLex->siguienteToken();
    // In an object stream the last object ends with the data; what follows it is not needed.
    if (FToken.tipo == TTipoToken::Ninguno && !FEnFlujoObjetos) throw TEEof(QStringLiteral("Fin de fichero alcanzado."));
}

// For errors found after the lexer has moved on, such as a bad W in a stream already read: the
// position is that of the section, not of the current token. The message is joined after arg has
// run, so a percent sign in it is not taken for a placeholder.
void TSemPDF::errorEn(int64_t posicion, const QString& mensaje) {
    throw EPDF(QStringLiteral("Error en desplazamiento: %1. ").arg(posicion) + mensaje);
}

// The limits a caller passes are what makes its later cast to int32_t or use as an offset valid,
// so widening them here means checking those casts as well.
int64_t TSemPDF::entero(const char* que, double v, int64_t minimo, int64_t maximo) const {
    int64_t r = 0;
    if (!pdf::parteEntera(v, minimo, maximo, r)) error(pdf::mensajeFueraDeRango(que, v));
    return r;
}

std::unique_ptr<TPDF> TSemPDF::leer(std::unique_ptr<TCanal> canal) {
    FLex = std::make_unique<TALexPDF>(std::move(canal));
    // Kept apart from the lexer because leerAparte builds further lexers over the same bytes while
    // FLex is in the middle of an object.
    FFichero = FLex->datos();
    FTabla = std::make_unique<TTablaRefCru>();
    FTrailer.reset();
    FModoTrailer = false;
    FFlujos.clear();
    FAbriendo.clear();
    FPila.clear();
    FDescomprimido = 0;
    FEntradasFlujo = 0;
    FLex->reiniciar(0);
    // The header line of a PDF is a comment to the lexer, so comments are delivered as tokens for
    // this first one and switched off again before anything else is parsed.
    FLex->ponerComentarios(true);
    FToken = FLex->siguienteToken();
    if (FToken.tipo != TTipoToken::Comentario) error(QStringLiteral("No se encuentra la version del PDF."));
    FCabecera = FToken.texto;
    FLex->ponerComentarios(false);

    const int64_t inicio = FLex->buscarInicioXref();
    FLex->reiniciar(inicio);
    esperar();
    // Offsets of the sections already read, shared by the Prev chain and the XRefStm streams. The
    // starting offset goes in first, so a chain leading back to the newest section is caught too.
    std::unordered_set<int64_t> vistos{inicio};
    // A section that begins with a number is the "n g obj" of a cross-reference stream; otherwise
    // leerTablaRefCru insists on the word xref. The stream's dictionary doubles as the trailer,
    // and its offset is capped to fit the 32-bit field.
    if (FToken.tipo == TTipoToken::Numero) {
        FTrailer = std::make_unique<TTrailer>(leerFlujoRefCru(inicio), int32_t(std::min<int64_t>(inicio, INT32_MAX)));
        for (const char* clave : kClavesDeFlujo) FTrailer->diccionario().eliminar(clave);
    } else {
        leerTablaRefCru();
        FModoTrailer = true;
        leerTrailer();
        FModoTrailer = false;
        // A file written for both kinds of reader lists the objects of its object streams only in
        // the stream that XRefStm names; they come after the table's own entries.
        if (const auto* x = como<TNumero>(FTrailer->diccionario().obtener("XRefStm")))
            leerFlujoRefCruEn(entero("Desplazamiento", x->valor(), 0, FLex->tamanyo() - 1), vistos);
    }

    const TDiccionario& trailer = FTrailer->diccionario();
    // Size sizes the index once; a file cannot hold more entries than its length allows.
    const double size = trailer.obtenerNumero("Size");
    const int64_t maximo = std::min<int64_t>(FLex->tamanyo() / kBytesMinimosEntrada + 2, THashTable::kCapacidadMaxima);
    // A fifth more than Size, within the file's limit: Size 50 gives 60, while Size 1000000 in a
    // file of 6000 bytes gives at most 6000 / 6 + 2 = 1002. A false Size thus cannot cause a huge
    // allocation.
    FTabla->reservar(int(pdf::parteEnteraAcotada(std::trunc(1.2 * size), 0, maximo)));
    if (trailer.existe("Prev")) {
        leerTablasAnteriores(entero("Desplazamiento", trailer.obtenerNumero("Prev"), 0, FLex->tamanyo() - 1), vistos);
    }
    // Has to wait for the older sections, since the trailer may name an object listed only there,
    // and has to precede renumerar, because TRefNoEn still holds the numbers used in the file.
    enlazarTrailer();
    leerObjetos();
    FFlujos.clear();
    FTabla->renumerar(1);
    // Taken before the lexer, which knows the length, is released. The table and the trailer are
    // then moved into the document, so the parser holds neither after a load.
    const int64_t leidos = FLex->tamanyo();
    FLex.reset();
    FFichero.clear();
    auto doc = std::make_unique<TPDF>(std::move(FTabla), std::move(FTrailer));
    doc->cabecera = FCabecera;
    doc->ponerBytesLeidos(leidos);
    return doc;
}

// Enters at xref and leaves with trailer as the current token, unread beyond that. Each section is
// a line such as "5 2" followed by its entries, here for objects 5 and 6.
void TSemPDF::leerTablaRefCru() {
    if (FToken.tipo != TTipoToken::Xref) error(QStringLiteral("Se esperaba un \"xref\"."));
    esperar();
    while (FToken.tipo != TTipoToken::Trailer) {
        if (FToken.tipo != TTipoToken::Numero) error(QStringLiteral("Se esperaba un \"numero de seccion primero\"."));
        const int64_t primero = entero("Número de objeto", FToken.valor, 0, INT32_MAX);
        esperar();
        if (FToken.tipo != TTipoToken::Numero) error(QStringLiteral("Se esperaba un \"numero de seccion segundo\"."));
        // An upper bound from the bytes left: with 600 remaining, at most 101 entries are
        // believed. The other bound below keeps the last number, primero + cuantos - 1, within
        // INT32_MAX; a section starting at INT32_MAX may hold one entry.
        const int64_t restantes = (FLex->tamanyo() - FLex->posicion()) / kBytesMinimosEntrada + 1;
        const int64_t cuantos =
            entero("Número de entradas", FToken.valor, 0, std::min<int64_t>(restantes, int64_t(INT32_MAX) + 1 - primero));
        esperar();
        for (int64_t k = 0; k < cuantos; ++k) {
            if (FToken.tipo != TTipoToken::Numero)
                error(QStringLiteral("Se esperaba un \"numero de desplazamiento de referencia a objeto\"."));
            // Held as read until the type letter is known, because the permitted range depends on
            // it. "0000000015 00000 n" becomes offset 15, generation 0, in use.
            const double desplazamiento = FToken.valor;
            esperar();
            if (FToken.tipo != TTipoToken::Numero)
                error(QStringLiteral("Se esperaba un \"numero de generacion de referencia a objeto\"."));
            const int64_t generacion = entero("Número de generación", FToken.valor, 0, 65535);
            esperar();
            if (FToken.tipo != TTipoToken::TipoEntrada)
                error(QStringLiteral("Se esperaba un \"tipo de referencia a objeto\"."));
            const char tipo = FToken.texto.at(0);
            // A free entry's offset is the next free number and goes nowhere; an entry in use must lie in the file.
            const int64_t d = tipo == 'n' ? entero("Desplazamiento", desplazamiento, 0, FLex->tamanyo() - 1)
                                          : pdf::parteEnteraAcotada(desplazamiento, 0, INT32_MAX);
            esperar();
            FTabla->agregarEntrada(std::make_unique<TReferencia>(int32_t(d), int32_t(primero + k), int32_t(generacion), tipo));
        }
    }
}

// Called with trailer as the current token and FModoTrailer set. Leaves the newest dictionary in
// FTrailer.
void TSemPDF::leerTrailer() {
    esperar();
    PObjeto o = leerObjeto();
    if (!como<TDiccionario>(o.get())) error(QStringLiteral("El trailer debe tener un diccionario"));
    FTrailer = std::make_unique<TTrailer>(std::unique_ptr<TDiccionario>(static_cast<TDiccionario*>(o.release())));
    if (FToken.tipo != TTipoToken::StartXref) error(QStringLiteral("Se esperaba un \"startxref\"."));
    // Reads one token past startxref with the lexer's place kept. The number is recorded in the
    // trailer and not used for finding anything, so a file that ends right here is accepted
    // instead of failing as it would through esperar.
    FLex->saltar(FLex->posicion());
    TToken t;
    try {
        t = FLex->siguienteToken();
    } catch (const TEEof&) {}
    if (t.tipo == TTipoToken::Numero) FTrailer->ponerInicioXref(int32_t(entero("Desplazamiento", t.valor, 0, INT32_MAX)));
    FLex->volver();
}

// Follows Prev from section to section until one has none. With the newest section at 900 and its
// Prev at 500, a Prev of 900 found at 500 fails to insert into vistos and stops the load, where it
// would otherwise loop for ever.
void TSemPDF::leerTablasAnteriores(int64_t desplazamiento, std::unordered_set<int64_t>& vistos) {
    for (;;) {
        if (!vistos.insert(desplazamiento).second)
            error(
                QStringLiteral("La cadena de tablas de referencias anteriores (Prev) vuelve a la tabla del desplazamiento %1.")
                    .arg(desplazamiento));
        FLex->reiniciar(desplazamiento);
        esperar();
        // The older section's own trailer, or a cross-reference stream's dictionary: its
        // references are not resolved, only Prev and XRefStm are looked at.
        std::unique_ptr<TDiccionario> d;
        const bool clasica = FToken.tipo != TTipoToken::Numero;
        if (!clasica) {
            d = leerFlujoRefCru(desplazamiento);
        } else {
            // Stops at the word trailer, hence the esperar that follows. Unlike leerTrailer, this
            // does not ask for a startxref after the dictionary, and the dictionary is dropped
            // once its offsets have been taken.
            leerTablaRefCru();
            esperar();
            if (FToken.tipo != TTipoToken::AbreDiccionario) error(QStringLiteral("Se esperaba un diccionario de trailer."));
            FModoTrailer = true;
            PObjeto o = leerObjeto();
            FModoTrailer = false;
            if (!como<TDiccionario>(o.get())) errorEn(desplazamiento, QStringLiteral("Se esperaba un diccionario de trailer."));
            d.reset(static_cast<TDiccionario*>(o.release()));
        }
        // An offset named by the older trailer; -1 when it names none.
        const auto desplazamientoEn = [&](const char* clave) -> int64_t {
            const TObjetoPDF* p = d->obtener(clave);
            if (!p) return -1;
            const auto* n = como<TNumero>(p);
            if (!n)
                errorEn(desplazamiento, QStringLiteral("Se esperaba el desplazamiento a la siguiente tabla de referencias."));
            int64_t r = 0;
            if (!pdf::parteEntera(n->valor(), 0, FLex->tamanyo() - 1, r))
                errorEn(desplazamiento, pdf::mensajeFueraDeRango("Desplazamiento", n->valor()));
            return r;
        };
        const int64_t prev = desplazamientoEn("Prev");
        // A classic section of a file written for both kinds of reader has its stream beside it.
        if (clasica)
            if (const int64_t flujo = desplazamientoEn("XRefStm"); flujo >= 0) leerFlujoRefCruEn(flujo, vistos);
        if (prev < 0) return;
        desplazamiento = prev;
    }
}

void TSemPDF::leerFlujoRefCruEn(int64_t desplazamiento, std::unordered_set<int64_t>& vistos) {
    if (!vistos.insert(desplazamiento).second)
        error(
            QStringLiteral("El stream de referencias de XRefStm vuelve a la tabla del desplazamiento %1.").arg(desplazamiento));
    FLex->reiniciar(desplazamiento);
    esperar();
    leerFlujoRefCru(desplazamiento);
}

std::unique_ptr<TDiccionario> TSemPDF::leerFlujoRefCru(int64_t inicio) {
    if (FToken.tipo != TTipoToken::Numero) error(QStringLiteral("Se esperaba un \"xref\"."));
    // Checked for range only. There is no entry to compare the number with, since the table is
    // still being built.
    entero("Número de objeto", FToken.valor, 0, INT32_MAX);
    esperar();
    if (FToken.tipo != TTipoToken::Numero) error(QStringLiteral("Se esperaba un numero de generacion de objeto indirecto."));
    esperar();
    if (FToken.tipo != TTipoToken::Obj) error(QStringLiteral("Se esperaba un \"obj\"."));
    esperar();
    // Its references are resolved later, once every section is read, like a trailer's.
    FModoTrailer = true;
    PObjeto o = leerObjeto();
    FModoTrailer = false;
    auto* f = como<TFlujo>(o.get());
    if (!f || !f->diccionario().tieneNombre("Type", "XRef"))
        errorEn(inicio, QStringLiteral("Se esperaba una tabla de referencias: ni \"xref\" ni un stream /XRef."));
    const TDiccionario& d = f->diccionario();

    // Takes the object as obtener or elemento returned it. Something that is not a number and a
    // number out of range both end the load, reported at the section's offset.
    auto numero = [&](const TObjetoPDF* o, const char* que, int64_t minimo, int64_t maximo) {
        const auto* n = como<TNumero>(o);
        if (!n)
            errorEn(inicio,
                    QStringLiteral("El stream de referencias no tiene un número válido en ") + QLatin1String(que) + '.');
        int64_t v = 0;
        if (!pdf::parteEntera(n->valor(), minimo, maximo, v)) errorEn(inicio, pdf::mensajeFueraDeRango(que, n->valor()));
        return v;
    };
    const auto* w = como<TVector>(d.obtener("W"));
    if (!w || w->elementos().cantidad() != 3)
        errorEn(inicio, QStringLiteral("El stream de referencias no tiene un W de tres números."));
    int64_t anchos[3];
    // Eight bytes is the widest field a uint64_t can gather in campo. A width of 0 is allowed for
    // single fields and means the field is absent, but a row of no bytes at all is refused below.
    for (int i = 0; i < 3; ++i) anchos[i] = numero(w->elementos().elemento(i), "W", 0, 8);
    const int64_t ancho = anchos[0] + anchos[1] + anchos[2];
    if (ancho == 0) errorEn(inicio, QStringLiteral("El stream de referencias no tiene un W de tres números."));
    const int64_t size = numero(d.obtener("Size"), "Size", 0, int64_t(INT32_MAX) + 1);
    std::vector<std::pair<int64_t, int64_t>> secciones;
    // Index [0 1 5 2] gives the pairs (0, 1) and (5, 2): three rows, for objects 0, 5 and 6.
    // Without Index the rows run from object 0 up to Size.
    if (const TObjetoPDF* indice = d.obtener("Index")) {
        const auto* v = como<TVector>(indice);
        if (!v || v->elementos().cantidad() % 2 != 0)
            errorEn(inicio, QStringLiteral("El stream de referencias tiene un Index que no son pares de números."));
        for (int i = 0; i < v->elementos().cantidad(); i += 2) {
            const int64_t primero = numero(v->elementos().elemento(i), "Index", 0, INT32_MAX);
            secciones.emplace_back(primero,
                                   numero(v->elementos().elemento(i + 1), "Index", 0, int64_t(INT32_MAX) + 1 - primero));
        }
    } else {
        secciones.emplace_back(0, size);
    }
    int64_t filas = 0;
    for (const auto& [primero, cuantos] : secciones) filas += cuantos;
    // Counted over the whole load and tested before decoding, so many small streams cannot
    // together exceed the limit. It also keeps filas * ancho small: at most 2^22 rows of 24 bytes,
    // far from overflowing.
    FEntradasFlujo += filas;
    if (FEntradasFlujo > kMaximoEntradasFlujo)
        errorEn(inicio, QStringLiteral("Los streams de referencias listan más de %1 entradas.").arg(kMaximoEntradasFlujo));
    const int64_t necesarios = filas * ancho;
    // Room for the predictor's byte per row, whatever its row length, and not more: the rest of a
    // longer stream is never needed.
    const int64_t maximo = std::min(kMaximoDescomprimido - FDescomprimido, 2 * necesarios + 64 * 1024);
    bool cortado = false;
    QByteArray datos;
    try {
        datos = pdf::decodificarFlujo(*f, maximo, &cortado);
    } catch (const std::exception& e) {
        errorEn(inicio, QString::fromUtf8(e.what()));
    }
    FDescomprimido += datos.size();
    // Being cut is harmless while all rows are there. Short and cut together mean that the load's
    // total was the lower cap, since the other one leaves more than necesarios; short and not cut
    // means the stream itself lacks rows.
    if (datos.size() < necesarios) {
        if (cortado)
            errorEn(inicio,
                    QStringLiteral("Los datos descomprimidos superan el máximo de %1 bytes.").arg(kMaximoDescomprimido));
        errorEn(inicio, QStringLiteral("El stream de referencias tiene %1 bytes para %2 entradas de %3.")
                            .arg(datos.size())
                            .arg(filas)
                            .arg(ancho));
    }

    const auto* b = reinterpret_cast<const uint8_t*>(datos.constData());
    // Reads one big-endian field and moves b past it, so the three calls for a row must stay in
    // order. With W [1 2 1] the row 01 02 0A 00 gives type 1, offset 0x020A = 522 and generation
    // 0. The length test above is what keeps b inside datos.
    auto campo = [&b](int64_t bytes, uint64_t omision) {
        if (bytes == 0) return omision;
        uint64_t v = 0;
        for (int64_t i = 0; i < bytes; ++i) v = (v << 8) | *b++;
        return v;
    };
    for (const auto& [primero, cuantos] : secciones) {
        for (int64_t k = 0; k < cuantos; ++k) {
            // An absent type field means type 1, an object at a file offset; the other two default
            // to 0.
            const uint64_t tipo = campo(anchos[0], 1);
            const uint64_t segundo = campo(anchos[1], 0);
            const uint64_t tercero = campo(anchos[2], 0);
            const auto numeroObjeto = int32_t(primero + k);
            if (tipo == 1) {
                if (segundo >= uint64_t(FLex->tamanyo()))
                    errorEn(inicio, pdf::mensajeFueraDeRango("Desplazamiento", double(segundo)));
                if (tercero > 65535) errorEn(inicio, pdf::mensajeFueraDeRango("Número de generación", double(tercero)));
                FTabla->agregarEntrada(std::make_unique<TReferencia>(int32_t(segundo), numeroObjeto, int32_t(tercero), 'n'));
            } else if (tipo == 2) {
                if (segundo > uint64_t(INT32_MAX))
                    errorEn(inicio, pdf::mensajeFueraDeRango("Número de objeto", double(segundo)));
                if (tercero > uint64_t(INT32_MAX))
                    errorEn(inicio, pdf::mensajeFueraDeRango("Índice en el stream de objetos", double(tercero)));
                FTabla->agregarEntrada(TReferencia::comprimida(numeroObjeto, int32_t(segundo), int32_t(tercero)));
            }
            // Type 0 is a free entry; other types are reserved and read as references to null.
        }
    }
    // The stream is owned by o and dies with this call, so the caller gets a copy of the
    // dictionary.
    return std::unique_ptr<TDiccionario>(static_cast<TDiccionario*>(f->diccionario().copiar(*FTabla).release()));
}

namespace {
// The references in a container of the trailer, at any depth (an Info written in place), made
// references to the table's entries.
void enlazarEn(TObjetoPDF* o, const TTablaRefCru& tabla) {
    auto* v = como<TVector>(o);
    auto* d = como<TDiccionario>(o);
    if (!v && !d) return;
    const TListaObj& lista = v ? v->elementos() : d->valores();
    for (int i = 0; i < lista.cantidad(); ++i) {
        const auto* r = como<TRefNoEn>(lista.elemento(i));
        if (!r) {
            enlazarEn(lista.elemento(i), tabla);
            continue;
        }
        auto ref = std::make_unique<TRef>(tabla.buscar(r->numero(), r->generacion()));
        if (v) v->elementos().reemplazar(i, std::move(ref));
        else d->reemplazarValor(i, std::move(ref));
    }
}
}  // namespace

void TSemPDF::enlazarTrailer() { enlazarEn(&FTrailer->diccionario(), *FTabla); }

void TSemPDF::leerObjetos() {
    for (int i = 1; i < FTabla->cantidad(); ++i) {
        TReferencia* e = FTabla->entrada(i);
        // An object may have been read ahead of its turn, as the Length of an earlier stream or as
        // an object stream that flujoObjetos had to open.
        if (e->objeto()) continue;
        if (e->comprimida()) {
            leerComprimido(*e);
            continue;
        }
        FLex->reiniciar(e->desplazamiento());
        esperar();
        e->ponerObjeto(leerObjetoIndirecto(*e));
    }
    // Cross-reference and object streams describe the file as read; written with a classic table
    // they would be stale copies, so they stay only as null objects.
    for (int i = 1; i < FTabla->cantidad(); ++i) {
        // A second pass, because during the first one flujoObjetos may still need an object stream
        // that has been read but not yet decoded.
        TReferencia* e = FTabla->entrada(i);
        if (const auto* f = como<TFlujo>(e->objeto());
            f && (f->diccionario().tieneNombre("Type", "XRef") || f->diccionario().tieneNombre("Type", "ObjStm")))
            e->ponerObjeto(std::make_unique<TNull>());
    }
}

// Works on the file's bytes even when the parser stands inside a decoded object stream, hence the
// false flag: streams are allowed again and the end of the data is an error.
void TSemPDF::leerAparte(TReferencia& entrada) {
    TCambioLexico cambio(*this, FFichero, false);
    FLex->reiniciar(entrada.desplazamiento());
    esperar();
    entrada.ponerObjeto(leerObjetoIndirecto(entrada));
}

const TSemPDF::TFlujoObjetos& TSemPDF::flujoObjetos(int32_t numero) {
    // Each object stream is decoded once per load. The reference returned stays valid while other
    // streams are added, as an unordered_map does not move its elements, and leerComprimido relies
    // on this when reading an object opens another stream.
    if (const auto it = FFlujos.find(numero); it != FFlujos.end()) return it->second;
    const QString cual = QStringLiteral("El stream de objetos %1 ").arg(numero);
    TReferencia* e = FTabla->buscar(numero, 0);
    if (e == TReferencia::cabezaLibre()) throw EPDF(cual + QStringLiteral("no está en la tabla de referencias."));
    if (e->comprimida()) throw EPDF(cual + QStringLiteral("está dentro de otro stream de objetos."));
    // If the Length of object stream 7 is object 9 and object 9 lies inside stream 7, opening 7
    // leads through longitudIndirecta and leerComprimido back here with 7 still listed, and the
    // load stops instead of recursing without end.
    if (std::find(FAbriendo.begin(), FAbriendo.end(), numero) != FAbriendo.end())
        throw EPDF(cual + QStringLiteral("necesita de sí mismo para leerse."));
    if (int(FAbriendo.size()) >= kMaximoFlujosAbiertos)
        throw EPDF(cual + QStringLiteral("necesita demasiados streams de objetos para leerse."));
    FAbriendo.push_back(numero);
    struct Salida {
        std::vector<int32_t>& v;
        ~Salida() { v.pop_back(); }
    } salida{FAbriendo};
    if (!e->objeto()) leerAparte(*e);
    const auto* f = como<TFlujo>(e->objeto());
    const auto* n = f ? como<TNumero>(f->diccionario().obtener("N")) : nullptr;
    const auto* first = f ? como<TNumero>(f->diccionario().obtener("First")) : nullptr;
    if (!n || !first) throw EPDF(cual + QStringLiteral("no es un stream con N y First."));
    TFlujoObjetos r;
    bool cortado = false;
    // Unlike a cross-reference stream, whose rows give the size needed, this one may use all that
    // is left of the load's total, and being cut is an error because any object could lie in the
    // missing part.
    r.datos = pdf::decodificarFlujo(*f, kMaximoDescomprimido - FDescomprimido, &cortado);
    if (cortado)
        throw EPDF(QStringLiteral("Los datos descomprimidos superan el máximo de %1 bytes.").arg(kMaximoDescomprimido));
    FDescomprimido += r.datos.size();
    const int64_t tam = r.datos.size();
    int64_t cuantos = 0, primero = 0;
    // Each object takes at least its two numbers and their separators in the header.
    if (!pdf::parteEntera(n->valor(), 0, tam / 4 + 1, cuantos)) throw EPDF(pdf::mensajeFueraDeRango("N", n->valor()));
    if (!pdf::parteEntera(first->valor(), 0, tam, primero)) throw EPDF(pdf::mensajeFueraDeRango("First", first->valor()));
    {
        // The flag lets esperar pass the end of the data without throwing, so a header with too
        // few numbers is reported by the token checks in the loop.
        TCambioLexico cambio(*this, r.datos, true);
        FLex->reiniciar(0);
        for (int64_t i = 0; i < cuantos; ++i) {
            esperar();
            if (FToken.tipo != TTipoToken::Numero) error(QStringLiteral("Se esperaba un numero de objeto indirecto."));
            const int64_t num = entero("Número de objeto", FToken.valor, 0, INT32_MAX);
            esperar();
            if (FToken.tipo != TTipoToken::Numero)
                error(QStringLiteral("Se esperaba el desplazamiento del objeto en el stream."));
            // Offsets in the header count from First. With First 10 and the header "11 0 12 5",
            // object 11 starts at byte 10 of the data and object 12 at byte 15.
            r.objetos.emplace_back(num, primero + entero("Desplazamiento", FToken.valor, 0, tam - primero));
        }
    }
    return FFlujos.emplace(numero, std::move(r)).first->second;
}

void TSemPDF::leerComprimido(TReferencia& entrada) {
    try {
        const TFlujoObjetos& fo = flujoObjetos(entrada.contenedor());
        const auto i = size_t(entrada.indiceEnFlujo());
        if (i >= fo.objetos.size()) throw EPDF(QStringLiteral("El stream no tiene tantos objetos."));
        // The entry gives both a position and a number; the stream's header must agree, or another
        // object would be stored under this number.
        if (fo.objetos[i].first != entrada.numero())
            throw EPDF(QStringLiteral("El numero de objeto indirecto no se corresponde con su referencia."));
        TCambioLexico cambio(*this, fo.datos, true);
        FLex->reiniciar(fo.objetos[i].second);
        esperar();
        // Lets longitudIndirecta notice a Length that refers to the object being read. The same is
        // done in leerObjetoIndirecto.
        FLeyendo.push_back(&entrada);
        PObjeto o = leerObjeto();
        FLeyendo.pop_back();
        entrada.ponerObjeto(std::move(o));
    } catch (const std::exception&) {
        pdf::relanzarConPrefijo(QStringLiteral("Error leyendo el objeto %1 del stream de objetos %2: ")
                                    .arg(entrada.numero())
                                    .arg(entrada.contenedor()));
    }
}

PObjeto TSemPDF::leerObjetoIndirecto(TReferencia& entrada) {
    if (FToken.tipo != TTipoToken::Numero) error(QStringLiteral("Se esperaba un numero de objeto indirecto."));
    // Compared as doubles, so a fractional number does not pass for the whole number below it.
    if (FToken.valor != entrada.numero())
        error(QStringLiteral("El numero de objeto indirecto no se corresponde con su referencia."));
    esperar();
    if (FToken.tipo != TTipoToken::Numero) error(QStringLiteral("Se esperaba un numero de generacion de objeto indirecto."));
    if (FToken.valor != entrada.generacion())
        error(QStringLiteral("El numero de generacion de objeto indirecto no se corresponde con su referencia."));
    esperar();
    if (FToken.tipo != TTipoToken::Obj) error(QStringLiteral("Se esperaba un \"obj\"."));
    esperar();
    FLeyendo.push_back(&entrada);
    PObjeto o = leerObjeto();
    FLeyendo.pop_back();
    // The token after endobj is not needed: the next object is read from its own offset.
    if (FToken.tipo != TTipoToken::EndObj) error(QStringLiteral("Se esperaba un \"endobj\"."));
    return o;
}

// Expects the object's first token in FToken and leaves there the token after the object. Callers
// depend on that to find endobj, a closing bracket or the next key without reading again.
PObjeto TSemPDF::leerObjeto() {
    switch (FToken.tipo) {
    case TTipoToken::True:
    case TTipoToken::False: {
        auto o = std::make_unique<TBooleano>(FToken.tipo == TTipoToken::True);
        esperar();
        return o;
    }
    case TTipoToken::Numero: {
        auto o = std::make_unique<TNumero>(FToken.valor);
        esperar();
        return o;
    }
    case TTipoToken::Cadena: {
        auto o = std::make_unique<TCadena>(std::move(FToken.texto));
        esperar();
        return o;
    }
    case TTipoToken::Nombre: {
        auto o = std::make_unique<TNombre>(std::move(FToken.texto));
        esperar();
        return o;
    }
    case TTipoToken::Null: esperar(); return std::make_unique<TNull>();
    case TTipoToken::Referencia: {
        // A reference arrives as one token, with the object number in numeroObjeto and the
        // generation in valor.
        const auto numero = int32_t(entero("Número de objeto", FToken.numeroObjeto, 0, INT32_MAX));
        const auto generacion = int32_t(entero("Número de generación", FToken.valor, 0, 65535));
        PObjeto o;
        if (FModoTrailer) o = std::make_unique<TRefNoEn>(numero, generacion);
        else o = std::make_unique<TRef>(FTabla->buscar(numero, generacion));
        esperar();
        return o;
    }
    case TTipoToken::AbreVector:
    case TTipoToken::AbreDiccionario: {
        // Arrays and dictionaries share the count, which bounds the recursion: 256 levels are read
        // and the 257th is refused. The guard lowers the count on every way out, exceptions
        // included.
        if (FProfundidad >= kProfundidadMaxima)
            error(QStringLiteral("Demasiados niveles de vectores y diccionarios anidados."));
        ++FProfundidad;
        struct Salida {
            int& p;
            ~Salida() { --p; }
        } salida{FProfundidad};
        if (FToken.tipo == TTipoToken::AbreDiccionario) return leerDiccionario();
        esperar();
        // Items of this array lie from tramo.base upwards. A nested container removes its own
        // before its result is pushed, and the moved-out pointers left here are dropped when tramo
        // goes out of scope.
        const TTramoPila tramo(FPila);
        while (FToken.tipo != TTipoToken::CierraVector) FPila.push_back(leerObjeto());
        auto v = std::make_unique<TVector>();
        v->elementos().reservar(int(tramo.cantidad()));
        for (size_t i = tramo.base; i < FPila.size(); ++i) v->elementos().agregar(std::move(FPila[i]));
        esperar();
        return v;
    }
    default: error(QStringLiteral("Objeto no válido."));
    }
}

// Keys and values alternate on FPila from tramo.base, which is why the loops step by two. A key
// with no value fails in leerObjeto at the closing token, so the count is even at the end.
PObjeto TSemPDF::leerDiccionario() {
    esperar();
    const TTramoPila tramo(FPila);
    // Only this dictionary's own Length measures a stream that follows it.
    int64_t longitud = -1;
    // The keys read so far; past a few, looked up by hash so that a long dictionary stays cheap.
    constexpr size_t kClavesSinIndice = 16;
    std::unordered_set<std::string_view> claves;
    while (FToken.tipo != TTipoToken::CierraDiccionario) {
        // A key that is not a name, or one given twice, leaves the dictionary's meaning to the
        // reader: one takes the first, another the last, and a rewrite would change which.
        if (FToken.tipo != TTipoToken::Nombre) error(QStringLiteral("La clave del diccionario no es un nombre."));
        const std::string_view clave(FToken.texto.constData(), size_t(FToken.texto.size()));
        const size_t anteriores = tramo.cantidad() / 2;
        bool repetida = false;
        if (anteriores < kClavesSinIndice) {
            for (size_t i = tramo.base; i < FPila.size() && !repetida; i += 2)
                repetida =
                    QByteArrayView(static_cast<const TNombre*>(FPila[i].get())->nombre()) == QByteArrayView(FToken.texto);
        } else {
            // Happens once, at the 17th key: the 16 already on FPila are entered, and later keys
            // are added one by one after being read.
            if (claves.empty())
                for (size_t i = tramo.base; i < FPila.size(); i += 2) {
                    const QByteArray& k = static_cast<const TNombre*>(FPila[i].get())->nombre();
                    claves.emplace(k.constData(), size_t(k.size()));
                }
            repetida = claves.count(clave) > 0;
        }
        if (repetida)
            error(QStringLiteral("Clave repetida en el diccionario: /") + pdf::desdeWindows1252(FToken.texto) +
                  QLatin1Char('.'));
        FPila.push_back(leerObjeto());
        // Refers to the name object, which stays put when FPila grows and moves its pointers. The
        // set must view this text and not clave, since leerObjeto has moved the token's text away
        // by now.
        const QByteArray& nombre = static_cast<const TNombre*>(FPila.back().get())->nombre();
        if (!claves.empty()) claves.emplace(nombre.constData(), size_t(nombre.size()));
        FPila.push_back(leerObjeto());
        const TObjetoPDF* valor = FPila.back().get();
        // Resolved as soon as it is met, before it is known whether a stream follows, so a Length
        // in an ordinary dictionary must be valid too.
        if (nombre == "Length") {
            if (const auto* n = como<TNumero>(valor)) longitud = entero("Longitud de stream", n->valor(), 0, INT32_MAX);
            else if (const auto* r = como<TRef>(valor)) longitud = longitudIndirecta(*r);
            else error(QStringLiteral("Se esperaba un número o referencia para la longitud del stream."));
        }
    }
    auto d = std::make_unique<TDiccionario>();
    d->reservarPares(int(tramo.cantidad() / 2));
    for (size_t i = tramo.base; i < FPila.size(); i += 2) d->agregarPar(std::move(FPila[i]), std::move(FPila[i + 1]));
    // Set before the next token is asked for, because that token may be stream and brings the data
    // with it. It stays -1 without a Length, and replaces whatever a nested dictionary set.
    FLex->longitudFlujo = longitud;
    esperar();
    if (FToken.tipo != TTipoToken::Stream) return d;
    if (FEnFlujoObjetos) error(QStringLiteral("Un stream de objetos no puede contener streams."));
    auto f = std::make_unique<TFlujo>(std::move(d), std::move(FToken.datos));
    esperar();
    if (FToken.tipo != TTipoToken::EndStream) error(QStringLiteral("Se esperaba un \"endstream\"."));
    esperar();
    return f;
}

// Three cases: the object is already read; it lies in other bytes than the current lexer's and is
// read through a second one; or it lies in the same file bytes and the lexer jumps there and back.
// The result is stored in the entry, so leerObjetos later skips it.
int64_t TSemPDF::longitudIndirecta(const TRef& ref) {
    try {
        TReferencia* e = ref.entrada();
        const TNumero* n = nullptr;
        if (!e->objeto() && !e->libre() && (e->comprimida() || FEnFlujoObjetos)) {
            // Read where it lies; a jump of the current lexer would land in the wrong bytes.
            if (std::find(FLeyendo.begin(), FLeyendo.end(), e) != FLeyendo.end())
                error(QStringLiteral("La longitud del stream se refiere al objeto que la contiene."));
            if (e->comprimida()) leerComprimido(*e);
            else leerAparte(*e);
        }
        if (e->objeto()) {
            n = como<TNumero>(e->objeto());
            if (!n) error(QStringLiteral("La longitud del stream no es un numero."));
        } else {
            if (e->libre()) error(QStringLiteral("La longitud del stream no es un numero."));
            if (std::find(FLeyendo.begin(), FLeyendo.end(), e) != FLeyendo.end())
                error(QStringLiteral("La longitud del stream se refiere al objeto que la contiene."));
            // The token after the reference has already been read, and esperar would overwrite it.
            // It is put back once the lexer has returned, so leerDiccionario goes on with the next
            // key.
            TToken guardado = std::move(FToken);
            FLex->saltar(e->desplazamiento());
            esperar();
            PObjeto o = leerObjetoIndirecto(*e);
            n = como<TNumero>(o.get());
            if (!n) error(QStringLiteral("La longitud del stream no es un numero."));
            e->ponerObjeto(std::move(o));
            FLex->volver();
            FToken = std::move(guardado);
        }
        return entero("Longitud de stream", n->valor(), 0, INT32_MAX);
    } catch (const std::exception&) {
        pdf::relanzarConPrefijo(QStringLiteral("Error obteniendo objeto de longitud de stream: "));
    }
}
