#include "pdf/UObjetoPDF.h"

#include "pdf/UTablaRefCru.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <vector>

// The pool of objects: blocks carved into slots of each size up to kMayorEnReserva bytes, a list of
// free slots per size in each thread (a slot freed on another thread joins that thread's list),
// and the lists of a thread that ends handed to all. Blocks are kept for the life of the process:
// their freed slots are reused, never given back to the system. Under AddressSanitizer the objects
// come straight from the general allocator, so that a use after free is still caught.
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReserva = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kReserva = false;
#else
constexpr bool kReserva = true;
#endif
#else
constexpr bool kReserva = true;
#endif

constexpr std::size_t kGrano = 8;
constexpr std::size_t kMayorEnReserva = 128;
constexpr std::size_t kTallas = kMayorEnReserva / kGrano;
constexpr std::size_t kBloque = std::size_t(64) << 10;

struct THueco {
    THueco* siguiente;
};

std::size_t talla(std::size_t tamanyo) { return (tamanyo + kGrano - 1) / kGrano - 1; }

struct TReservaComun {
    std::mutex cerrojo;
    // Read without the lock only to skip it when a list is empty (as it is but after a thread ends).
    std::atomic<THueco*> libres[kTallas] = {};
    std::vector<void*> bloques;  // every block, for the life of the process
};

TReservaComun& comun() {
    static auto* r = new TReservaComun;  // never destroyed: objects may be freed during exit
    return *r;
}

// Trivially destructible, so that it stays usable until the thread is gone.
struct TReservaHilo {
    THueco* libres[kTallas];
    char* cursor;
    char* fin;
    bool registrada;
    bool cedida;  // the thread is ending: its slots have gone to the common lists
};
thread_local TReservaHilo tReserva{};

void cederAComun(THueco** libres) {
    TReservaComun& c = comun();
    const std::lock_guard<std::mutex> l(c.cerrojo);
    for (std::size_t t = 0; t < kTallas; ++t) {
        while (THueco* h = libres[t]) {
            libres[t] = h->siguiente;
            h->siguiente = c.libres[t].load(std::memory_order_relaxed);
            c.libres[t].store(h, std::memory_order_relaxed);
        }
    }
}

struct TCesionAlTerminar {
    ~TCesionAlTerminar() {
        cederAComun(tReserva.libres);
        tReserva.cedida = true;
    }
};

char* bloqueNuevo() {
    auto* b = static_cast<char*>(::operator new(kBloque));
    TReservaComun& c = comun();
    const std::lock_guard<std::mutex> l(c.cerrojo);
    c.bloques.push_back(b);
    return b;
}

void* hueco(std::size_t t) {
    TReservaHilo& r = tReserva;
    if (!r.registrada && !r.cedida) {
        static thread_local TCesionAlTerminar cesion;
        (void)cesion;
        r.registrada = true;
    }
    TReservaComun& c = comun();
    if (c.libres[t].load(std::memory_order_relaxed)) {
        const std::lock_guard<std::mutex> l(c.cerrojo);
        if (THueco* h = c.libres[t].load(std::memory_order_relaxed)) {
            if (r.cedida) {
                c.libres[t].store(h->siguiente, std::memory_order_relaxed);
                return h;
            }
            // The whole list at once: the next ones come from this thread's own.
            c.libres[t].store(nullptr, std::memory_order_relaxed);
            r.libres[t] = h->siguiente;
            return h;
        }
    }
    const std::size_t bytes = (t + 1) * kGrano;
    if (r.cedida) {
        // Carved from a block of its own, once per slot: a thread that is ending allocates little.
        auto* b = static_cast<char*>(::operator new(bytes));
        const std::lock_guard<std::mutex> l(c.cerrojo);
        c.bloques.push_back(b);
        return b;
    }
    if (std::size_t(r.fin - r.cursor) < bytes) {
        r.cursor = bloqueNuevo();
        r.fin = r.cursor + kBloque;
    }
    void* p = r.cursor;
    r.cursor += bytes;
    return p;
}

}  // namespace

void* TObjetoPDF::operator new(std::size_t tamanyo) {
    if (!kReserva || tamanyo > kMayorEnReserva || tamanyo == 0) return ::operator new(tamanyo);
    const std::size_t t = talla(tamanyo);
    TReservaHilo& r = tReserva;
    if (THueco* h = r.libres[t]) {
        r.libres[t] = h->siguiente;
        return h;
    }
    return hueco(t);
}

void TObjetoPDF::operator delete(void* p, std::size_t tamanyo) noexcept {
    if (!p) return;
    if (!kReserva || tamanyo > kMayorEnReserva || tamanyo == 0) {
        ::operator delete(p);
        return;
    }
    auto* h = static_cast<THueco*>(p);
    const std::size_t t = talla(tamanyo);
    TReservaHilo& r = tReserva;
    if (r.cedida) {
        TReservaComun& c = comun();
        const std::lock_guard<std::mutex> l(c.cerrojo);
        h->siguiente = c.libres[t].load(std::memory_order_relaxed);
        c.libres[t].store(h, std::memory_order_relaxed);
        return;
    }
    h->siguiente = r.libres[t];
    r.libres[t] = h;
}

void TListaObj::reemplazar(int i, PObjeto o) {
    if (i >= 0 && i < cantidad()) FElementos[size_t(i)] = std::move(o);
}

PObjeto TListaObj::colocar(int i, PObjeto o) {
    if (i < 0 || i >= cantidad()) return o;
    std::swap(FElementos[size_t(i)], o);
    return o;
}

void TListaObj::borrar(int i) {
    if (i >= 0 && i < cantidad()) FElementos.erase(FElementos.begin() + i);
}

PObjeto TListaObj::quitar(int i) {
    if (i < 0 || i >= cantidad()) return nullptr;
    PObjeto o = std::move(FElementos[size_t(i)]);
    FElementos.erase(FElementos.begin() + i);
    return o;
}

TListaObj TListaObj::copiar(const TTablaRefCru& tabla) const {
    TListaObj r;
    r.FElementos.reserve(FElementos.size());
    for (const PObjeto& o : FElementos) r.FElementos.push_back(o ? o->copiar(tabla) : nullptr);
    return r;
}

void TListaObj::anexar(TListaObj& otra) {
    if (&otra == this) return;
    // Grown geometrically, not to the exact size: lists such as a page tree's Kids take one more
    // document's items many times over.
    if (const size_t n = FElementos.size() + otra.FElementos.size(); n > FElementos.capacity())
        FElementos.reserve(std::max(n, 2 * FElementos.capacity()));
    for (PObjeto& o : otra.FElementos) FElementos.push_back(std::move(o));
    otra.FElementos.clear();
}

void TListaObj::anteponer(TListaObj& otra) {
    if (&otra == this) return;
    otra.anexar(*this);
    FElementos.swap(otra.FElementos);
}

void TListaObj::escribir(QByteArray& salida) {
    for (const PObjeto& o : FElementos) {
        if (o) o->escribir(salida);
        else salida.append("null\n");
    }
}

void TNombre::escribir(QByteArray& salida) {
    salida.append('/');
    salida.append(FNombre);
    salida.append('\n');
}

void TNumero::escribir(QByteArray& salida) {
    escribirNumeroPDF(salida, FValor);
    salida.append('\n');
}

void TCadena::escribir(QByteArray& salida) {
    salida.append(FCadena);
    salida.append('\n');
}

void TBooleano::escribir(QByteArray& salida) { salida.append(FValor ? "true\n" : "false\n"); }

void TNull::escribir(QByteArray& salida) { salida.append("null\n"); }

void TVector::escribir(QByteArray& salida) {
    salida.append("[\n");
    FElementos.escribir(salida);
    salida.append("]\n");
}

PObjeto TVector::copiar(const TTablaRefCru& tabla) const {
    auto v = std::make_unique<TVector>();
    v->FElementos = FElementos.copiar(tabla);
    return v;
}

int TVector::indiceCadena(const QByteArray& texto) const {
    const QByteArray buscada = codificarCadenaPDF(texto);
    for (int i = FElementos.cantidad() - 1; i >= 0; --i)
        if (const auto* c = como<TCadena>(FElementos.elemento(i)); c && c->cadena() == buscada) return i;
    return -1;
}

void TVector::ponerEnDiccionarios(const QByteArray& nombre, const TObjetoPDF& objeto, const TTablaRefCru& tabla) {
    for (const PObjeto& o : FElementos)
        if (const auto* r = como<TRef>(o.get()))
            if (auto* d = como<TDiccionario>(r->objeto())) d->poner(nombre, objeto.copiar(tabla));
}

void TDiccionario::escribir(QByteArray& salida) {
    salida.append("<<\n");
    for (int i = 0; i < FClaves.cantidad(); ++i) {
        FClaves.elemento(i)->escribir(salida);
        FValores.elemento(i)->escribir(salida);
    }
    salida.append(">>\n");
}

std::unique_ptr<TDiccionario> TDiccionario::copiarDiccionario(const TTablaRefCru& tabla) const {
    auto d = std::make_unique<TDiccionario>();
    d->FClaves = FClaves.copiar(tabla);
    d->FValores = FValores.copiar(tabla);
    return d;
}

PObjeto TDiccionario::copiar(const TTablaRefCru& tabla) const { return copiarDiccionario(tabla); }

int TDiccionario::indice(QByteArrayView nombre) const {
    const int n = FClaves.cantidad();
    for (int i = 0; i < n; ++i)
        if (const auto* k = como<TNombre>(FClaves.elemento(i)); k && QByteArrayView(k->nombre()) == nombre) return i;
    return -1;
}

TObjetoPDF* TDiccionario::obtener(QByteArrayView nombre) const { return FValores.elemento(indice(nombre)); }

TObjetoPDF* TDiccionario::obtenerResuelto(QByteArrayView nombre) const { return resolver(obtener(nombre)); }

double TDiccionario::obtenerNumero(QByteArrayView nombre) const {
    if (const auto* n = como<TNumero>(obtener(nombre))) return n->valor();
    throw EPDF(QStringLiteral("No hay en el diccionario un numero con el nombre: ") +
               pdf::desdeWindows1252(nombre.toByteArray()));
}

bool TDiccionario::tieneNombre(QByteArrayView nombre, QByteArrayView texto) const {
    const auto* n = como<TNombre>(obtener(nombre));
    return n && QByteArrayView(n->nombre()) == texto;
}

void TDiccionario::poner(QByteArrayView nombre, PObjeto objeto) {
    const int i = indice(nombre);
    if (i >= 0) {
        FValores.reemplazar(i, std::move(objeto));
    } else {
        FClaves.agregar(std::make_unique<TNombre>(nombre.toByteArray()));
        FValores.agregar(std::move(objeto));
    }
}

void TDiccionario::eliminar(QByteArrayView nombre) {
    const int i = indice(nombre);
    if (i < 0) return;
    FClaves.borrar(i);
    FValores.borrar(i);
}

PObjeto TDiccionario::extraer(QByteArrayView nombre) {
    const int i = indice(nombre);
    if (i < 0) return nullptr;
    FClaves.borrar(i);
    return FValores.quitar(i);
}

void TDiccionario::agregarPar(PObjeto clave, PObjeto valor) {
    FClaves.agregar(std::move(clave));
    FValores.agregar(std::move(valor));
}

void TFlujo::escribir(QByteArray& salida) {
    FDiccionario->escribir(salida);
    salida.append("stream\n");
    salida.append(FDatos);
    salida.append("\nendstream\n");
}

PObjeto TFlujo::copiar(const TTablaRefCru& tabla) const {
    // The bytes are shared until either side changes them (QByteArray copies on write).
    return std::make_unique<TFlujo>(FDiccionario->copiarDiccionario(tabla), FDatos);
}

bool TFlujo::esImagen() const {
    return FDiccionario->tieneNombre("Subtype", "Image") && FDiccionario->tieneNombre("Type", "XObject");
}

bool TFlujo::esFormulario() const {
    return FDiccionario->tieneNombre("Subtype", "Form") && FDiccionario->tieneNombre("Type", "XObject");
}

void TRef::escribir(QByteArray& salida) {
    escribirEntero(salida, FEntrada->numero());
    salida.append(' ');
    escribirEntero(salida, FEntrada->generacion());
    salida.append(" R\n");
}

PObjeto TRef::copiar(const TTablaRefCru& tabla) const {
    return std::make_unique<TRef>(tabla.buscar(FEntrada->numero(), FEntrada->generacion()));
}

TObjetoPDF* TRef::objeto() const { return FEntrada->objeto(); }

void TRefNoEn::escribir(QByteArray&) { throw EPDF(QStringLiteral("Error: imprimiendo una referencia no enlazada.")); }

TObjetoPDF* resolver(TObjetoPDF* o) {
    if (const auto* r = como<TRef>(o)) return r->objeto();
    return o;
}
