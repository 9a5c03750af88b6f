#include "pdf/USemPDF.h"

#include <algorithm>
#include <cmath>

namespace {
// The fewest bytes one cross-reference entry can take as tokens ("0 0 n" and a separator).
constexpr int64_t kBytesMinimosEntrada = 6;
}  // namespace

std::unique_ptr<TPDF> TSemPDF::leerArchivo(const QString& fichero) { return leer(std::make_unique<TCanalArchivo>(fichero)); }

std::unique_ptr<TPDF> TSemPDF::leerMemoria(QIODevice& dispositivo) { return leer(std::make_unique<TCanalMemoria>(dispositivo)); }

void TSemPDF::esperar() {
    FToken = FLex->siguienteToken();
    if (FToken.tipo == TTipoToken::Ninguno) throw TEEof(QStringLiteral("Fin de fichero alcanzado."));
}

int64_t TSemPDF::entero(const char* que, double v, int64_t minimo, int64_t maximo) const {
    int64_t r = 0;
    if (!pdf::parteEntera(v, minimo, maximo, r)) error(pdf::mensajeFueraDeRango(que, v));
    return r;
}

std::unique_ptr<TPDF> TSemPDF::leer(std::unique_ptr<TCanal> canal) {
    FLex = std::make_unique<TALexPDF>(std::move(canal));
    FTabla = std::make_unique<TTablaRefCru>();
    FTrailer.reset();
    FLex->reiniciar(0);
    FLex->ponerComentarios(true);
    FToken = FLex->siguienteToken();
    if (FToken.tipo != TTipoToken::Comentario) error(QStringLiteral("No se encuentra la version del PDF."));
    FCabecera = FToken.texto;
    FLex->ponerComentarios(false);

    const int64_t inicio = FLex->buscarInicioXref();
    FLex->reiniciar(inicio);
    esperar();
    leerTablaRefCru();
    FModoTrailer = true;
    leerTrailer();
    FModoTrailer = false;

    const TDiccionario& trailer = FTrailer->diccionario();
    // Size sizes the index once; a file cannot hold more entries than its length allows.
    const double size = trailer.obtenerNumero("Size");
    const int64_t maximo = std::min<int64_t>(FLex->tamanyo() / kBytesMinimosEntrada + 2, THashTable::kCapacidadMaxima);
    FTabla->reservar(int(pdf::parteEnteraAcotada(std::trunc(1.2 * size), 0, maximo)));
    if (trailer.existe("Prev")) {
        std::unordered_set<int64_t> vistos{inicio};
        leerTablasAnteriores(entero("Desplazamiento", trailer.obtenerNumero("Prev"), 0, FLex->tamanyo() - 1), vistos);
    }
    enlazarTrailer();
    leerObjetos();
    FTabla->renumerar(1);
    FLex.reset();
    auto doc = std::make_unique<TPDF>(std::move(FTabla), std::move(FTrailer));
    doc->cabecera = FCabecera;
    return doc;
}

void TSemPDF::leerTablaRefCru() {
    if (FToken.tipo != TTipoToken::Xref) error(QStringLiteral("Se esperaba un \"xref\"."));
    esperar();
    while (FToken.tipo != TTipoToken::Trailer) {
        if (FToken.tipo != TTipoToken::Numero) error(QStringLiteral("Se esperaba un \"numero de seccion primero\"."));
        const int64_t primero = entero("Número de objeto", FToken.valor, 0, INT32_MAX);
        esperar();
        if (FToken.tipo != TTipoToken::Numero) error(QStringLiteral("Se esperaba un \"numero de seccion segundo\"."));
        const int64_t restantes = (FLex->tamanyo() - FLex->posicion()) / kBytesMinimosEntrada + 1;
        const int64_t cuantos = entero("Número de entradas", FToken.valor, 0, std::min<int64_t>(restantes, int64_t(INT32_MAX) + 1 - primero));
        esperar();
        for (int64_t k = 0; k < cuantos; ++k) {
            if (FToken.tipo != TTipoToken::Numero) error(QStringLiteral("Se esperaba un \"numero de desplazamiento de referencia a objeto\"."));
            const double desplazamiento = FToken.valor;
            esperar();
            if (FToken.tipo != TTipoToken::Numero) error(QStringLiteral("Se esperaba un \"numero de generacion de referencia a objeto\"."));
            const int64_t generacion = entero("Número de generación", FToken.valor, 0, 65535);
            esperar();
            if (FToken.tipo != TTipoToken::TipoEntrada) error(QStringLiteral("Se esperaba un \"tipo de referencia a objeto\"."));
            const char tipo = FToken.texto.at(0);
            // A free entry's offset is the next free number and goes nowhere; an entry in use must lie in the file.
            const int64_t d = tipo == 'n' ? entero("Desplazamiento", desplazamiento, 0, FLex->tamanyo() - 1)
                                          : pdf::parteEnteraAcotada(desplazamiento, 0, INT32_MAX);
            esperar();
            FTabla->agregarEntrada(std::make_unique<TReferencia>(int32_t(d), int32_t(primero + k), int32_t(generacion), tipo));
        }
    }
}

void TSemPDF::leerTrailer() {
    esperar();
    PObjeto o = leerObjeto();
    if (!como<TDiccionario>(o.get())) error(QStringLiteral("El trailer debe tener un diccionario"));
    FTrailer = std::make_unique<TTrailer>(std::unique_ptr<TDiccionario>(static_cast<TDiccionario*>(o.release())));
    if (FToken.tipo != TTipoToken::StartXref) error(QStringLiteral("Se esperaba un \"startxref\"."));
    FLex->saltar(FLex->posicion());
    TToken t;
    try {
        t = FLex->siguienteToken();
    } catch (const TEEof&) {
    }
    if (t.tipo == TTipoToken::Numero) FTrailer->ponerInicioXref(int32_t(entero("Desplazamiento", t.valor, 0, INT32_MAX)));
    FLex->volver();
}

void TSemPDF::leerTablasAnteriores(int64_t desplazamiento, std::unordered_set<int64_t>& vistos) {
    for (;;) {
        if (!vistos.insert(desplazamiento).second)
            error(QStringLiteral("La cadena de tablas de referencias anteriores (Prev) vuelve a la tabla del desplazamiento %1.").arg(desplazamiento));
        FLex->reiniciar(desplazamiento);
        FLex->saltar(desplazamiento);
        esperar();
        leerTablaRefCru();
        esperar();
        if (FToken.tipo != TTipoToken::AbreDiccionario) error(QStringLiteral("Se esperaba un diccionario de trailer."));
        bool hayPrev = false;
        int64_t prev = 0;
        for (esperar(); FToken.tipo != TTipoToken::CierraDiccionario; esperar()) {
            if (FToken.tipo == TTipoToken::Nombre && FToken.texto == "Prev") {
                esperar();
                if (FToken.tipo != TTipoToken::Numero) error(QStringLiteral("Se esperaba el desplazamiento a la siguiente tabla de referencias."));
                prev = entero("Desplazamiento", FToken.valor, 0, FLex->tamanyo() - 1);
                hayPrev = true;
            }
        }
        if (!hayPrev) return;
        desplazamiento = prev;
    }
}

void TSemPDF::enlazarTrailer() {
    TDiccionario& d = FTrailer->diccionario();
    for (int i = 0; i < d.valores().cantidad(); ++i)
        if (const auto* r = como<TRefNoEn>(d.valores().elemento(i)))
            d.reemplazarValor(i, std::make_unique<TRef>(FTabla->buscar(r->numero(), r->generacion())));
}

void TSemPDF::leerObjetos() {
    for (int i = 1; i < FTabla->cantidad(); ++i) {
        TReferencia* e = FTabla->entrada(i);
        if (e->objeto()) continue;
        FLex->reiniciar(e->desplazamiento());
        esperar();
        e->ponerObjeto(leerObjetoIndirecto(*e));
    }
}

PObjeto TSemPDF::leerObjetoIndirecto(TReferencia& entrada) {
    if (FToken.tipo != TTipoToken::Numero) error(QStringLiteral("Se esperaba un numero de objeto indirecto."));
    if (FToken.valor != entrada.numero()) error(QStringLiteral("El numero de objeto indirecto no se corresponde con su referencia."));
    esperar();
    if (FToken.tipo != TTipoToken::Numero) error(QStringLiteral("Se esperaba un numero de generacion de objeto indirecto."));
    if (FToken.valor != entrada.generacion()) error(QStringLiteral("El numero de generacion de objeto indirecto no se corresponde con su referencia."));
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
    case TTipoToken::Null:
        esperar();
        return std::make_unique<TNull>();
    case TTipoToken::Referencia: {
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
        if (FProfundidad >= kProfundidadMaxima) error(QStringLiteral("Demasiados niveles de vectores y diccionarios anidados."));
        ++FProfundidad;
        struct Salida {
            int& p;
            ~Salida() { --p; }
        } salida{FProfundidad};
        if (FToken.tipo == TTipoToken::AbreDiccionario) return leerDiccionario();
        auto v = std::make_unique<TVector>();
        esperar();
        while (FToken.tipo != TTipoToken::CierraVector) v->elementos().agregar(leerObjeto());
        esperar();
        return v;
    }
    default: error(QStringLiteral("Objeto no válido."));
    }
}

PObjeto TSemPDF::leerDiccionario() {
    auto d = std::make_unique<TDiccionario>();
    esperar();
    while (FToken.tipo != TTipoToken::CierraDiccionario) {
        PObjeto clave = leerObjeto();
        PObjeto valor = leerObjeto();
        if (const auto* k = como<TNombre>(clave.get()); k && k->nombre() == "Length") {
            if (const auto* n = como<TNumero>(valor.get())) FLex->longitudFlujo = entero("Longitud de stream", n->valor(), 0, INT32_MAX);
            else if (const auto* r = como<TRef>(valor.get())) FLex->longitudFlujo = longitudIndirecta(*r);
            else error(QStringLiteral("Se esperaba un número o referencia para la longitud del stream."));
        }
        d->agregarPar(std::move(clave), std::move(valor));
    }
    esperar();
    if (FToken.tipo != TTipoToken::Stream) return d;
    auto f = std::make_unique<TFlujo>(std::move(d), std::move(FToken.datos));
    esperar();
    if (FToken.tipo != TTipoToken::EndStream) error(QStringLiteral("Se esperaba un \"endstream\"."));
    esperar();
    return f;
}

int64_t TSemPDF::longitudIndirecta(const TRef& ref) {
    try {
        TReferencia* e = ref.entrada();
        const TNumero* n = nullptr;
        if (e->objeto()) {
            n = como<TNumero>(e->objeto());
            if (!n) error(QStringLiteral("La longitud del stream no es un numero."));
        } else {
            if (e->libre()) error(QStringLiteral("La longitud del stream no es un numero."));
            if (std::find(FLeyendo.begin(), FLeyendo.end(), e) != FLeyendo.end())
                error(QStringLiteral("La longitud del stream se refiere al objeto que la contiene."));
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
