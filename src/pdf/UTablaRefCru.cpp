#include "pdf/UTablaRefCru.h"

#include "pdf/UPDF.h"

#include <algorithm>

namespace {
// `valor` in `ancho` digits, zeros in front; false when it does not fit or is negative.
bool escribirConCeros(QByteArray& salida, int32_t valor, int ancho) {
    char buf[10];
    if (valor < 0 || ancho > 10) return false;
    for (int i = ancho - 1; i >= 0; --i, valor /= 10) buf[i] = char('0' + valor % 10);
    if (valor != 0) return false;
    salida.append(buf, ancho);
    return true;
}
}  // namespace

void TReferencia::escribir(QByteArray& salida) {
    // The common case straight into the output; anything else (a negative value) as before.
    const qsizetype antes = salida.size();
    if (escribirConCeros(salida, FDesplazamiento, 10) && (salida.append(' '), escribirConCeros(salida, FGeneracion, 5))) {
        salida.append(' ');
        salida.append(FTipo);
        salida.append(" \n");
        return;
    }
    salida.truncate(antes);
    QByteArray d;
    escribirEntero(d, FDesplazamiento);
    QByteArray g;
    escribirEntero(g, FGeneracion);
    salida.append(rellenarCeros(d, 10));
    salida.append(' ');
    salida.append(rellenarCeros(g, 5));
    salida.append(' ');
    salida.append(FTipo);
    salida.append(" \n");
}

PObjeto TReferencia::copiar(const TTablaRefCru&) const {
    return std::make_unique<TReferencia>(FDesplazamiento, FNumero, FGeneracion, FTipo);
}

TReferencia* TReferencia::cabezaLibre() {
    static TReferencia cabeza(0, 0, 65535, 'f');
    return &cabeza;
}

TTablaRefCru::TTablaRefCru() : TObjetoPDF(kClase) {}

TReferencia* TTablaRefCru::entrada(int i) const {
    if (i == 0) return TReferencia::cabezaLibre();
    return i > 0 && i <= int(FEntradas.size()) ? FEntradas[size_t(i - 1)].get() : nullptr;
}

void TTablaRefCru::reservar(int n) {
    if (n > THashTable::kCapacidadMaxima) throw EHashTableError(QStringLiteral("Invalid capacity"));
    FEntradas.reserve(size_t(n > 1 ? n - 1 : 0));
    FReserva = std::max(FReserva, n);
}

namespace {
size_t posicionHash(int64_t clave, size_t mascara) {
    auto x = uint64_t(clave) * 0x9E3779B97F4A7C15ull;
    return size_t(x >> 29) & mascara;
}
// The most entries a table takes: as many as its index held when that was a table of names.
constexpr size_t kMaximoEntradas = size_t(THashTable::kCapacidadMaxima * 0.8);
}  // namespace

TReferencia* TTablaRefCru::enIndice(int32_t numero, int32_t generacion) const {
    if (numero == 0 && generacion == 65535) return TReferencia::cabezaLibre();
    if (FDensa) {
        if (generacion != 0 || numero < 1 || numero > int32_t(FEntradas.size())) return nullptr;
        return FEntradas[size_t(numero - 1)].get();
    }
    const int64_t k = clave(numero, generacion);
    const size_t mascara = FIndice.size() - 1;
    for (size_t i = posicionHash(k, mascara);; i = (i + 1) & mascara) {
        const auto& [c, e] = FIndice[i];
        if (!e) return nullptr;
        if (c == k) return e;
    }
}

void TTablaRefCru::indexar(TReferencia* entrada) {
    if (FEntradas.size() >= kMaximoEntradas) throw EHashTableError(QStringLiteral("Invalid capacity"));
    if (FDensa) return;
    if (4 * (FEnIndice + 1) > 3 * FIndice.size()) {
        // Doubled (or sized for the reservation), and every entry put back in its new slot.
        size_t n = std::max<size_t>(FIndice.size() * 2, 64);
        while (4 * size_t(FReserva) > 3 * n) n *= 2;
        std::vector<std::pair<int64_t, TReferencia*>> viejo(n, {0, nullptr});
        viejo.swap(FIndice);
        FEnIndice = 0;
        for (const auto& [c, e] : viejo)
            if (e) indexar(e);
    }
    const int64_t k = clave(entrada->FNumero, entrada->FGeneracion);
    const size_t mascara = FIndice.size() - 1;
    size_t i = posicionHash(k, mascara);
    while (FIndice[i].second) i = (i + 1) & mascara;
    FIndice[i] = {k, entrada};
    ++FEnIndice;
}

void TTablaRefCru::crearIndice() {
    FDensa = false;
    FIndice.clear();
    FEnIndice = 0;
    for (const auto& e : FEntradas) indexar(e.get());
}

void TTablaRefCru::agregarEntrada(std::unique_ptr<TReferencia> entrada) {
    if (entrada->libre() || contiene(*entrada)) return;
    if (FDensa && (entrada->FGeneracion != 0 || int64_t(entrada->FNumero) != int64_t(FEntradas.size()) + 1)) crearIndice();
    indexar(entrada.get());
    FEntradas.push_back(std::move(entrada));
}

bool TTablaRefCru::contiene(const TReferencia& entrada) { return contiene(entrada.numero(), entrada.generacion()); }

bool TTablaRefCru::contiene(int32_t numero, int32_t generacion) const { return enIndice(numero, generacion) != nullptr; }

TReferencia* TTablaRefCru::buscar(int32_t numero, int32_t generacion) const {
    auto* e = enIndice(numero, generacion);
    return e ? e : TReferencia::cabezaLibre();
}

void TTablaRefCru::numerarDesde(int32_t primero) {
    int32_t n = primero;
    for (const auto& e : FEntradas) {
        e->FNumero = n++;
        e->FGeneracion = 0;
    }
}

void TTablaRefCru::renumerar(int32_t primero) {
    numerarDesde(primero);
    if (primero == 1) {
        FDensa = true;
        std::vector<std::pair<int64_t, TReferencia*>>().swap(FIndice);
        FEnIndice = 0;
    } else {
        crearIndice();
    }
}

void TTablaRefCru::fusionar(TTablaRefCru& otra) {
    otra.numerarDesde(cantidad());
    // Left to the vector's own growth: reserving the exact new size at every merge would copy the
    // whole table each time a document of many pages is put together page by page.
    for (auto& e : otra.FEntradas) {
        indexar(e.get());
        FEntradas.push_back(std::move(e));
    }
    otra.FEntradas.clear();
    otra.FDensa = true;
    std::vector<std::pair<int64_t, TReferencia*>>().swap(otra.FIndice);
    otra.FEnIndice = 0;
}

TReferencia* TTablaRefCru::agregarObjeto(PObjeto objeto) {
    auto e = std::make_unique<TReferencia>(0, cantidad(), 0, 'n');
    e->ponerObjeto(std::move(objeto));
    TReferencia* r = e.get();
    indexar(r);
    FEntradas.push_back(std::move(e));
    return r;
}

std::unique_ptr<TTablaRefCru> TTablaRefCru::copiarTabla() const {
    auto t = std::make_unique<TTablaRefCru>();
    t->reservar(cantidad());
    for (const auto& e : FEntradas)
        t->FEntradas.push_back(std::make_unique<TReferencia>(e->FDesplazamiento, e->FNumero, e->FGeneracion, e->FTipo));
    t->renumerar(1);
    for (size_t i = 0; i < FEntradas.size(); ++i)
        if (const TObjetoPDF* o = FEntradas[i]->objeto()) t->FEntradas[i]->ponerObjeto(o->copiar(*t));
    return t;
}

PObjeto TTablaRefCru::copiar(const TTablaRefCru&) const { return copiarTabla(); }

void TTablaRefCru::escribir(QByteArray& salida) {
    salida.append("xref\n0 ");
    escribirEntero(salida, cantidad());
    salida.append('\n');
    TReferencia::cabezaLibre()->escribir(salida);
    for (const auto& e : FEntradas) e->escribir(salida);
}

void TTablaRefCru::escribirObjetos(QByteArray& salida) {
    for (const auto& e : FEntradas) {
        if (salida.size() > INT32_MAX) throw EPDF(QStringLiteral("El PDF generado supera el tamaño máximo de 2 GB."));
        e->FDesplazamiento = int32_t(salida.size());
        escribirEntero(salida, e->FNumero);
        salida.append(' ');
        escribirEntero(salida, e->FGeneracion);
        salida.append(" obj\n");
        if (e->FObjeto) e->FObjeto->escribir(salida);
        else salida.append("null\n");
        salida.append("endobj\n");
    }
}

void TTablaRefCru::recogerImagenes(TImagenesPDF& imagenes) const {
    for (const auto& e : FEntradas)
        if (auto* f = como<TFlujo>(e->objeto()); f && f->esImagen())
            imagenes.agregar(std::make_unique<TInfoImagenPDF>(f, e.get()));
}

void TTablaRefCru::recogerFirmas(TFirmasPDF& firmas) const {
    for (const auto& e : FEntradas)
        if (auto* d = como<TDiccionario>(e->objeto()); d && d->tieneNombre("Firma", "Libre"))
            firmas.agregar(std::make_unique<TInfoFirma>(d, e.get()));
}

void TTrailer::escribir(QByteArray& salida) {
    salida.append("trailer\n");
    FDiccionario->escribir(salida);
    salida.append("startxref\n");
    escribirEntero(salida, FInicioXref);
    salida.append("\n%%EOF\n");
}

std::unique_ptr<TTrailer> TTrailer::copiarTrailer(const TTablaRefCru& tabla) const {
    return std::make_unique<TTrailer>(FDiccionario->copiarDiccionario(tabla), FInicioXref);
}

PObjeto TTrailer::copiar(const TTablaRefCru& tabla) const { return copiarTrailer(tabla); }
