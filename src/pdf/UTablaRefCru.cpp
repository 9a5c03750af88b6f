#include "pdf/UTablaRefCru.h"

#include "pdf/UPDF.h"

#include <cmath>

QByteArray claveEntrada(int32_t numero, int32_t generacion) {
    // In 64 bits: a 32-bit product wraps above number 21474 and could make two entries one key.
    QByteArray r;
    escribirEntero(r, int64_t(numero) * 100000 + generacion);
    return r;
}

void TReferencia::escribir(QByteArray& salida) {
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

TTablaRefCru::TTablaRefCru() : TObjetoPDF(kClase) {
    FIndice.agregar(claveEntrada(0, 65535), TReferencia::cabezaLibre());
}

TReferencia* TTablaRefCru::entrada(int i) const {
    if (i == 0) return TReferencia::cabezaLibre();
    return i > 0 && i <= int(FEntradas.size()) ? FEntradas[size_t(i - 1)].get() : nullptr;
}

void TTablaRefCru::reservar(int n) {
    FEntradas.reserve(size_t(n > 1 ? n - 1 : 0));
    FIndice.reservar(n);
}

void TTablaRefCru::agregarEntrada(std::unique_ptr<TReferencia> entrada) {
    if (entrada->libre() || contiene(*entrada)) return;
    FIndice.agregar(claveEntrada(entrada->numero(), entrada->generacion()), entrada.get());
    FEntradas.push_back(std::move(entrada));
}

bool TTablaRefCru::contiene(const TReferencia& entrada) { return contiene(entrada.numero(), entrada.generacion()); }

bool TTablaRefCru::contiene(int32_t numero, int32_t generacion) const {
    return FIndice.obtener(claveEntrada(numero, generacion)) != nullptr;
}

TReferencia* TTablaRefCru::buscar(int32_t numero, int32_t generacion) const {
    auto* e = static_cast<TReferencia*>(FIndice.obtener(claveEntrada(numero, generacion)));
    return e ? e : TReferencia::cabezaLibre();
}

void TTablaRefCru::renumerar(int32_t primero) {
    FIndice.vaciar();
    FIndice.reservar(int(std::trunc(1.2 * cantidad())));
    FIndice.agregar(claveEntrada(0, 65535), TReferencia::cabezaLibre());
    int32_t n = primero;
    for (const auto& e : FEntradas) {
        e->FNumero = n++;
        e->FGeneracion = 0;
        FIndice.agregar(claveEntrada(e->FNumero, 0), e.get());
    }
}

void TTablaRefCru::fusionar(TTablaRefCru& otra) {
    otra.renumerar(cantidad());
    // Left to the vector's own growth: reserving the exact new size at every merge would copy the
    // whole table each time a document of many pages is put together page by page.
    for (auto& e : otra.FEntradas) {
        FIndice.agregar(claveEntrada(e->FNumero, e->FGeneracion), e.get());
        FEntradas.push_back(std::move(e));
    }
    otra.FEntradas.clear();
    otra.FIndice.vaciar();
    otra.FIndice.agregar(claveEntrada(0, 65535), TReferencia::cabezaLibre());
}

TReferencia* TTablaRefCru::agregarObjeto(PObjeto objeto) {
    auto e = std::make_unique<TReferencia>(0, cantidad(), 0, 'n');
    e->ponerObjeto(std::move(objeto));
    TReferencia* r = e.get();
    FIndice.agregar(claveEntrada(r->FNumero, 0), r);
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
        if (auto* f = como<TFlujo>(e->objeto()); f && f->esImagen()) imagenes.agregar(std::make_unique<TInfoImagenPDF>(f, e.get()));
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
