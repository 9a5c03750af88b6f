// PDF objects: their written forms, copies, dictionary and array operations, and the indexes.
#include "FicherosPrueba.h"
#include "pdf/HashTables.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace pruebas_pdf;

namespace {

PObjeto nombre(const char* n) { return std::make_unique<TNombre>(n); }
PObjeto numero(double v) { return std::make_unique<TNumero>(v); }

}  // namespace

TEST(ObjetosPDF, FormasEscritas) {
    TTablaRefCru tabla;
    TReferencia* e = tabla.agregarObjeto(std::make_unique<TNull>());
    auto vector = std::make_unique<TVector>();
    vector->elementos().agregar(numero(1));
    vector->elementos().agregar(std::make_unique<TCadena>("(x)"));
    vector->elementos().agregar(std::make_unique<TRef>(e));
    TDiccionario d;
    d.poner("Type", nombre("Page"));
    d.poner("Count", numero(3));
    auto flujo = std::make_unique<TFlujo>(std::make_unique<TDiccionario>(), QByteArray("q\0Q", 3));
    flujo->diccionario().poner("Length", numero(3));

    struct Caso {
        PObjeto objeto;
        QByteArray forma;
    };
    Caso casos[] = {
        {nombre("Type"), "/Type\n"},
        {std::make_unique<TNombre>(""), "/\n"},
        {numero(-3.25), "-3.25\n"},
        {std::make_unique<TCadena>("<FEFF>"), "<FEFF>\n"},
        {std::make_unique<TBooleano>(true), "true\n"},
        {std::make_unique<TBooleano>(false), "false\n"},
        {std::make_unique<TNull>(), "null\n"},
        {std::move(vector), "[\n1\n(x)\n1 0 R\n]\n"},
        {std::move(flujo), QByteArray("<<\n/Length\n3\n>>\nstream\nq\0Q\nendstream\n", 37)},
        {std::make_unique<TRef>(TReferencia::cabezaLibre()), "0 65535 R\n"},
        {std::make_unique<TReferencia>(1234, 7, 3, 'n'), "0000001234 00003 n \n"},
    };
    EXPECT_EQ(escrito(d), "<<\n/Type\n/Page\n/Count\n3\n>>\n");
    for (Caso& c : casos) EXPECT_EQ(escrito(*c.objeto), c.forma);
    TRefNoEn noEnlazada(5, 0);
    EXPECT_EQ(mensaje([&] { escrito(noEnlazada); }), QStringLiteral("Error: imprimiendo una referencia no enlazada."));
}

TEST(ObjetosPDF, LaCopiaEsIndependienteYResuelveEnLaTablaDada) {
    TTablaRefCru origen;
    TReferencia* e = origen.agregarObjeto(numero(7));
    TDiccionario d;
    d.poner("Ref", std::make_unique<TRef>(e));
    d.poner("Falta", std::make_unique<TRef>(TReferencia::cabezaLibre()));
    d.poner("Flujo", std::make_unique<TFlujo>(std::make_unique<TDiccionario>(), QByteArray("abc")));
    auto otra = origen.copiarTabla();
    PObjeto copia = d.copiar(*otra);
    auto* c = como<TDiccionario>(copia.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(escrito(*c), escrito(d));
    EXPECT_EQ(como<TRef>(c->obtener("Ref"))->entrada(), otra->entrada(1));
    EXPECT_EQ(como<TRef>(c->obtener("Falta"))->entrada(), TReferencia::cabezaLibre());
    c->poner("Nuevo", numero(1));
    EXPECT_FALSE(d.existe("Nuevo"));
    EXPECT_NE(c->obtener("Flujo"), d.obtener("Flujo"));
}

TEST(ObjetosPDF, OperacionesDeDiccionario) {
    TDiccionario d;
    d.agregarPar(numero(1), numero(2));  // a key of another kind is kept but never found
    d.poner("A", numero(1));
    d.poner("B", nombre("X"));
    d.poner("A", numero(5));
    EXPECT_EQ(d.claves().cantidad(), 3);
    EXPECT_EQ(d.obtenerNumero("A"), 5);
    EXPECT_TRUE(d.tieneNombre("B", "X"));
    EXPECT_FALSE(d.tieneNombre("A", "X"));
    EXPECT_EQ(mensaje([&] { d.obtenerNumero("B"); }), QStringLiteral("No hay en el diccionario un numero con el nombre: B"));
    EXPECT_EQ(mensaje([&] { d.obtenerNumero("Size"); }),
              QStringLiteral("No hay en el diccionario un numero con el nombre: Size"));
    PObjeto b = d.extraer("B");
    EXPECT_TRUE(como<TNombre>(b.get()));
    d.eliminar("A");
    d.eliminar("Nada");
    EXPECT_EQ(d.claves().cantidad(), 1);
    EXPECT_EQ(d.valores().cantidad(), 1);
}

TEST(ObjetosPDF, OperacionesDeVector) {
    TVector v;
    for (const char* s : {"(A)", "(B)", "(A)"}) v.elementos().agregar(std::make_unique<TCadena>(s));
    EXPECT_EQ(v.indiceCadena("A"), 2);
    EXPECT_EQ(v.indiceCadena("C"), -1);
    TVector otro;
    otro.elementos().agregar(numero(1));
    v.anteponerElementos(otro);
    EXPECT_EQ(escrito(v), "[\n1\n(A)\n(B)\n(A)\n]\n");
    EXPECT_EQ(otro.elementos().cantidad(), 0);
    otro.elementos().agregar(numero(2));
    v.anexarElementos(otro);
    EXPECT_EQ(v.elementos().cantidad(), 5);
    EXPECT_TRUE(como<TNumero>(v.elementos().elemento(4)));
    EXPECT_EQ(v.elementos().elemento(5), nullptr);
}

TEST(ObjetosPDF, ListaConIndicesFueraDeRango) {
    TListaObj l;
    l.agregar(numero(1));
    l.borrar(3);
    l.reemplazar(1, numero(2));
    EXPECT_EQ(l.quitar(5), nullptr);
    EXPECT_EQ(l.cantidad(), 1);
    PObjeto fuera = l.colocar(0, nullptr);  // taken out without being freed
    EXPECT_TRUE(como<TNumero>(fuera.get()));
    EXPECT_EQ(l.elemento(0), nullptr);
}

TEST(TablaHash, CreceAlLlegarAlLimiteDeCarga) {
    THashTable t;
    EXPECT_EQ(t.Capacity(), 256);
    static int valores[205];
    for (int i = 0; i < 204; ++i) t.Insert(i * 7919, &valores[i]);
    EXPECT_EQ(t.Capacity(), 256);
    t.Insert(204 * 7919, &valores[204]);
    EXPECT_EQ(t.Capacity(), 512);
    for (int i = 0; i < 205; ++i) EXPECT_EQ(t.Find(i * 7919), &valores[i]);
    EXPECT_EQ(t.Remove(7919), &valores[1]);
    EXPECT_EQ(t.Find(7919), nullptr);
    EXPECT_EQ(t.Find(2 * 7919), &valores[2]);  // a removed pair does not end a probe
    t.Put(2 * 7919, &valores[0]);
    EXPECT_EQ(t.Find(2 * 7919), &valores[0]);
    EXPECT_EQ(t.Count(), 204);
    int vistos = 0;
    for (void* v = t.First(); v; v = t.Next()) ++vistos;
    EXPECT_EQ(vistos, 204);
}

TEST(TablaHash, CapacidadesNoValidasYClavesNegativas) {
    THashTable t;
    static int v;
    for (int i = 0; i < 80; ++i) t.Insert(i, &v);
    EXPECT_EQ(mensaje([&] { t.SetCapacity(100); }), QStringLiteral("Invalid capacity"));
    EXPECT_EQ(mensaje([&] { t.SetCapacity(THashTable::kCapacidadMaxima + 1); }), QStringLiteral("Invalid capacity"));
    EXPECT_EQ(mensaje([&] { t.Insert(-5, &v); }), QStringLiteral("Keys must be positive"));
    try {
        t.Find(-1);
    } catch (const EHashTableError&) {
        SUCCEED();
    }
}

TEST(TablaHash, NombresConLaMismaClaveYLaClaveDelMinimoEntero) {
    // "a\xE5" and "bb" give the same key; the second name's hash is exactly -2^31, which has no
    // absolute value in 32 bits and must still give a usable key.
    const QByteArray minimo("J(eO\xC7W");
    EXPECT_EQ(TStringTable::StringHash("a\xE5"), TStringTable::StringHash("bb"));
    EXPECT_GE(TStringTable::StringHash(minimo), 0);
    TStringTable t;
    int a, b, c;
    t.Add("a\xE5", &a);
    t.Add("bb", &b);
    t.Add(minimo, &c);
    EXPECT_EQ(t.Get("bb"), &b);
    EXPECT_EQ(t.Get("a\xE5"), &a);
    EXPECT_EQ(t.Get(minimo), &c);
    EXPECT_EQ(t.Get("ab"), nullptr);
}

TEST(TablaHash, IndiceDeObjetosReservaUnaVez) {
    THashObj h;
    h.reservar(100);  // below the initial capacity: nothing
    EXPECT_EQ(h.capacidad(), 256);
    h.reservar(5000);
    EXPECT_EQ(h.capacidad(), 5000);
    TNull n1, n2;
    h.agregar("x", &n1);
    h.agregar("x", &n2);  // equal names may be stored twice; the first one is found
    EXPECT_EQ(h.obtener("x"), &n1);
}

TEST(TablaRefCru, SeBuscaIgualNumeradaEnOrdenQueLeidaEnDesorden) {
    // Entries numbered in table order are found by their place; any other numbering by the index.
    // Both must answer alike, and a table goes from one to the other as entries come.
    auto entrada = [](int32_t n, int32_t g, char tipo = 'n') { return std::make_unique<TReferencia>(n, n, g, tipo); };
    TTablaRefCru enOrden, enDesorden;
    for (int32_t n = 1; n <= 3; ++n) enOrden.agregarEntrada(entrada(n, 0));
    for (auto [n, g] : {std::pair{5, 0}, {2, 0}, {7, 3}, {1, 0}, {2, 0}}) enDesorden.agregarEntrada(entrada(n, g));
    enDesorden.agregarEntrada(entrada(9, 0, 'f'));  // free: not taken, like the repeated 2 0
    ASSERT_EQ(enDesorden.cantidad(), 5);
    for (TTablaRefCru* t : {&enOrden, &enDesorden}) {
        EXPECT_TRUE(t->contiene(0, 65535));
        EXPECT_EQ(t->buscar(0, 65535), TReferencia::cabezaLibre());
        for (int i = 1; i < t->cantidad(); ++i) {
            const TReferencia* e = t->entrada(i);
            EXPECT_EQ(t->buscar(e->numero(), e->generacion()), e);
            EXPECT_FALSE(t->contiene(e->numero(), e->generacion() + 1));
        }
        for (auto [n, g] : {std::pair{0, 0}, {4, 0}, {7, 0}, {9, 0}, {-1, 0}, {1, 65535}})
            EXPECT_EQ(t->buscar(n, g), TReferencia::cabezaLibre()) << n << " " << g;
    }
    // An entry out of turn after entries in order: all of them still found.
    enOrden.agregarEntrada(entrada(10, 0));
    for (int32_t n : {1, 2, 3, 10}) EXPECT_EQ(enOrden.buscar(n, 0)->desplazamiento(), n);
    EXPECT_EQ(enOrden.buscar(4, 0), TReferencia::cabezaLibre());
    // Merged into a table read out of order, the new entries are numbered on from its own.
    TTablaRefCru otra;
    otra.agregarObjeto(std::make_unique<TNumero>(1));
    otra.agregarObjeto(std::make_unique<TNumero>(2));
    enDesorden.fusionar(otra);
    EXPECT_EQ(otra.cantidad(), 1);
    EXPECT_EQ(como<TNumero>(enDesorden.buscar(5, 0)->objeto()), nullptr);  // the entry read first
    EXPECT_EQ(como<TNumero>(enDesorden.buscar(6, 0)->objeto())->valor(), 2);
    EXPECT_EQ(enDesorden.buscar(7, 3)->desplazamiento(), 7);
    // Renumbered, every entry is found by its place and nothing by its old number.
    enDesorden.renumerar(1);
    for (int i = 1; i < enDesorden.cantidad(); ++i) EXPECT_EQ(enDesorden.buscar(i, 0), enDesorden.entrada(i));
    EXPECT_EQ(enDesorden.buscar(7, 3), TReferencia::cabezaLibre());
    EXPECT_EQ(enDesorden.buscar(7, 0), TReferencia::cabezaLibre());
    enDesorden.fusionar(enOrden);
    EXPECT_EQ(enDesorden.cantidad(), 11);
    EXPECT_EQ(enDesorden.buscar(10, 0)->desplazamiento(), 10);
    EXPECT_EQ(enDesorden.buscar(10, 0), enDesorden.entrada(10));
}

TEST(ObjetosPDF, ObjetosHechosEnUnHiloYLiberadosEnOtroOTrasAcabarEste) {
    // Objects of every size, made on a thread that ends before they are freed, and made here and
    // freed on another thread; what each holds must stay intact, the memory fit for reuse.
    auto hacer = [](int n) {
        std::vector<PObjeto> v;
        for (int i = 0; i < n; ++i) {
            auto d = std::make_unique<TDiccionario>();
            d->poner("N", numero(i));
            d->poner("Nombre", nombre("Valor"));
            v.push_back(std::move(d));
            v.push_back(std::make_unique<TReferencia>(i, i, 0, 'n'));
            v.push_back(std::make_unique<TFlujo>(std::make_unique<TDiccionario>(), QByteArray::number(i)));
            v.push_back(numero(-i));
        }
        return v;
    };
    auto comprobar = [](const std::vector<PObjeto>& v) {
        for (size_t k = 0; k < v.size(); k += 4) {
            const int i = int(k / 4);
            EXPECT_EQ(como<TDiccionario>(v[k].get())->obtenerNumero("N"), i);
            EXPECT_EQ(como<TReferencia>(v[k + 1].get())->numero(), i);
            EXPECT_EQ(como<TFlujo>(v[k + 2].get())->datos(), QByteArray::number(i));
            EXPECT_EQ(como<TNumero>(v[k + 3].get())->valor(), -i);
        }
    };
    std::vector<PObjeto> deOtroHilo;
    std::thread([&] { deOtroHilo = hacer(2000); }).join();
    comprobar(deOtroHilo);
    std::vector<PObjeto> deAqui = hacer(2000);
    deOtroHilo.clear();
    std::vector<PObjeto> otraVez = hacer(2000);  // in the slots just freed
    comprobar(deAqui);
    comprobar(otraVez);
    std::thread([&] {
        deAqui.clear();
        std::vector<PObjeto> alli = hacer(500);
        comprobar(alli);
    }).join();
    comprobar(otraVez);
    comprobar(hacer(3000));  // the ended threads' slots, handed on
}
