#include "form/IndiceAnexos.h"

#include "common/AnexoParticipante.h"
#include "common/UNodoXML.h"

#include <algorithm>
#include <mutex>

struct TIndiceAnexos::TRecorrido {
    quint64 Generacion = 0;
    QDomElement Elemento;             // the annexes element read
    std::vector<QDomElement> Campos;  // each annex's fields and tables elements
    std::vector<QDomElement> Tablas;  // empty unless ConTablas
    bool ConTablas = false;
    size_t NombresCampos = 0, NombresTablas = 0;  // how many of all the names it read
    std::vector<TAnexo> Anexos;                   // names by their places among all the names
};

namespace {

// The names of every index, and the last walk made (held by the indices that use it).
struct TComun {
    std::mutex Cerrojo;
    QHash<QString, int> Campos, Tablas;
    std::weak_ptr<const TIndiceAnexos::TRecorrido> Ultimo;
};

TComun& Comun() {
    static TComun c;
    return c;
}

int Registrar(QHash<QString, int>& todos, const QString& nombre) {
    const auto it = todos.constFind(nombre);
    if (it != todos.cend()) return *it;
    const int n = int(todos.size());
    todos.insert(nombre, n);
    return n;
}

}  // namespace

TIndiceAnexos::TIndiceAnexos(const std::vector<QString>& campos, const std::vector<QString>& tablas) {
    TComun& c = Comun();
    const std::lock_guard cerrojo(c.Cerrojo);
    for (size_t i = 0; i < campos.size(); ++i) {
        const int n = Registrar(c.Campos, campos[i]);
        FCampos.push_back(n);
        FDeCampo.insert(n, int(i));  // a name given twice is read by its last place
    }
    for (size_t i = 0; i < tablas.size(); ++i) {
        const int n = Registrar(c.Tablas, tablas[i]);
        FTablas.push_back(n);
        FDeTabla.insert(n, int(i));
    }
}

bool TIndiceAnexos::Vigente(const TRecorrido& r, const TXMLAnexosType& anexos) const {
    if (r.Generacion != GeneracionXML() || anexos.Elemento() != r.Elemento) return false;
    const bool tablas = !FTablas.empty();
    if (tablas && !r.ConTablas) return false;
    for (int n : FCampos)
        if (size_t(n) >= r.NombresCampos) return false;
    for (int n : FTablas)
        if (size_t(n) >= r.NombresTablas) return false;
    // Elements swapped in by hand (a kept copy of the annexes or of an annex's fields put back) move
    // no counter: the elements themselves must be those read.
    size_t k = 0;
    for (const QDomElement& a : anexos.Items()) {
        if (k >= r.Campos.size()) return false;
        const TXMLDatos_anexoType d = TXMLAnexoType(a).Get_Datos_anexo();
        if (d.Get_Campos().Elemento() != r.Campos[k] || (tablas && d.Get_Tablas().Elemento() != r.Tablas[k])) return false;
        ++k;
    }
    return k == r.Campos.size();
}

TIndiceAnexos::TLectura TIndiceAnexos::Vista(const TRecorrido& r) const {
    std::vector<TAnexo> vista;
    vista.reserve(r.Anexos.size());
    for (const TAnexo& a : r.Anexos) {
        TAnexo v{a.Id, {}, {}};
        for (const TCampo& c : a.Campos)
            if (const auto it = FDeCampo.constFind(c.Nombre); it != FDeCampo.cend()) v.Campos.push_back({*it, c.Valor});
        std::sort(v.Campos.begin(), v.Campos.end(), [](const TCampo& x, const TCampo& y) { return x.Nombre < y.Nombre; });
        for (const TTabla& t : a.Tablas)
            if (const auto it = FDeTabla.constFind(t.Nombre); it != FDeTabla.cend()) v.Tablas.push_back({*it, t.Filas});
        vista.push_back(std::move(v));
    }
    return std::make_shared<const std::vector<TAnexo>>(std::move(vista));
}

TIndiceAnexos::TLectura TIndiceAnexos::Anexos(const TXMLAnexosType& anexos) {
    if (anexos.EsNulo()) {
        FRecorrido.reset();
        FAnexos = std::make_shared<const std::vector<TAnexo>>();
        return FAnexos;
    }
    if (FAnexos && FRecorrido && Vigente(*FRecorrido, anexos)) return FAnexos;
    TComun& comun = Comun();
    std::shared_ptr<const TRecorrido> ultimo;
    QHash<QString, int> nombres, nombresTablas;
    {
        const std::lock_guard cerrojo(comun.Cerrojo);
        ultimo = comun.Ultimo.lock();
        nombres = comun.Campos;
        if (!FTablas.empty()) nombresTablas = comun.Tablas;
    }
    if (ultimo && ultimo != FRecorrido && Vigente(*ultimo, anexos)) {
        FRecorrido = std::move(ultimo);
        FAnexos = Vista(*FRecorrido);
        return FAnexos;
    }
    auto r = std::make_shared<TRecorrido>();
    r->ConTablas = !FTablas.empty();
    r->NombresCampos = size_t(nombres.size());
    r->NombresTablas = size_t(nombresTablas.size());
    // Every index's names by their places, and the table names as compared (any letter case).
    std::vector<QString> todos(size_t(nombres.size()));
    for (auto it = nombres.cbegin(); it != nombres.cend(); ++it) todos[size_t(*it)] = it.key();
    QHash<QString, int> tablasMinusculas;
    for (auto it = nombresTablas.cbegin(); it != nombresTablas.cend(); ++it) tablasMinusculas.insert(it.key().toLower(), *it);
    std::vector<QDomElement> elementos(todos.size());
    for (const QDomElement& e : anexos.Items()) {
        const TXMLAnexoType a(e);
        TAnexo anexo{a.Get_Id(), {}, {}};
        const TXMLDatos_anexoType datos = a.Get_Datos_anexo();
        const TXMLCamposType campos = datos.Get_Campos();
        // Through the annex's one reader, as the list, the frame, the submission and the page set read it.
        TCamposParticipante(datos.Elemento()).Buscar(todos, elementos);
        for (size_t i = 0; i < elementos.size(); ++i)
            if (!elementos[i].isNull()) anexo.Campos.push_back({int(i), TCamposParticipante::Valor(elementos[i])});
        r->Campos.push_back(campos.Elemento());
        if (r->ConTablas) {
            // A table's first of its id counts, in any letter case, as for its fields.
            std::vector<bool> leidas(size_t(nombresTablas.size()));
            const TXMLTablasType tablas = datos.Get_Tablas();
            for (const QDomElement& t : tablas.Items()) {
                const TXMLTablaType tabla(t);
                const auto it = tablasMinusculas.constFind(tabla.Get_Id().toLower());
                if (it == tablasMinusculas.cend() || leidas[size_t(*it)]) continue;
                leidas[size_t(*it)] = true;
                TTabla leida{*it, {}};
                tabla.Get_Filas().Recorrer([&](const TXMLFilaType& f) {
                    leida.Filas << f.Columnas();
                    return true;
                });
                anexo.Tablas.push_back(std::move(leida));
            }
            r->Tablas.push_back(tablas.Elemento());
        }
        r->Anexos.push_back(std::move(anexo));
    }
    // Taken after the reading: the binding may complete a field it read, which changes no value.
    r->Generacion = GeneracionXML();
    r->Elemento = anexos.Elemento();
    FRecorrido = std::move(r);
    FAnexos = Vista(*FRecorrido);
    {
        const std::lock_guard cerrojo(comun.Cerrojo);
        comun.Ultimo = FRecorrido;
    }
    return FAnexos;
}
