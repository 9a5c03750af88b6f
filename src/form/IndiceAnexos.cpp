#include "form/IndiceAnexos.h"

#include "common/UNodoXML.h"

TIndiceAnexos::TIndiceAnexos(const std::vector<QString>& campos, const std::vector<QString>& tablas) {
    for (size_t i = 0; i < campos.size(); ++i) FNombres.insert(campos[i], int(i));
    for (size_t i = 0; i < tablas.size(); ++i) FNombresTablas.insert(tablas[i], int(i));
}

bool TIndiceAnexos::Vigente(const TXMLAnexosType& anexos) const {
    if (FGeneracion == 0 || FGeneracion != GeneracionXML() || anexos.Elemento() != FElemento) return false;
    // Elements swapped in by hand (a kept copy of the annexes or of an annex's fields put back) move
    // no counter: the elements themselves must be those read.
    size_t k = 0;
    for (const QDomElement& a : anexos.Items()) {
        if (k >= FCampos.size()) return false;
        const TXMLDatos_anexoType d = TXMLAnexoType(a).Get_Datos_anexo();
        if (d.Get_Campos().Elemento() != FCampos[k] || (!FNombresTablas.isEmpty() && d.Get_Tablas().Elemento() != FTablas[k]))
            return false;
        ++k;
    }
    return k == FCampos.size();
}

TIndiceAnexos::TLectura TIndiceAnexos::Anexos(const TXMLAnexosType& anexos) {
    if (anexos.EsNulo()) {
        FGeneracion = 0;
        FElemento = QDomElement();
        FCampos.clear();
        FTablas.clear();
        FAnexos = std::make_shared<const std::vector<TAnexo>>();
        return FAnexos;
    }
    if (FAnexos && Vigente(anexos)) return FAnexos;
    std::vector<TAnexo> leidos;
    FCampos.clear();
    FTablas.clear();
    for (const QDomElement& e : anexos.Items()) {
        const TXMLAnexoType a(e);
        TAnexo anexo{a.Get_Id(), {}, {}};
        const TXMLCamposType campos = a.Get_Datos_anexo().Get_Campos();
        campos.Recorrer([&](const TXMLCampoType& c) {
            if (const auto it = FNombres.constFind(c.Get_Nombre()); it != FNombres.cend())
                anexo.Campos.push_back({*it, c.Get_Valor()});
            return true;
        });
        FCampos.push_back(campos.Elemento());
        if (!FNombresTablas.isEmpty()) {
            const TXMLTablasType tablas = a.Get_Datos_anexo().Get_Tablas();
            for (const QDomElement& t : tablas.Items()) {
                const TXMLTablaType tabla(t);
                const auto it = FNombresTablas.constFind(tabla.Get_Id());
                if (it == FNombresTablas.cend()) continue;
                TTabla leida{*it, {}};
                tabla.Get_Filas().Recorrer([&](const TXMLFilaType& f) {
                    leida.Filas << f.Columnas();
                    return true;
                });
                anexo.Tablas.push_back(std::move(leida));
            }
            FTablas.push_back(tablas.Elemento());
        }
        leidos.push_back(std::move(anexo));
    }
    FAnexos = std::make_shared<const std::vector<TAnexo>>(std::move(leidos));
    // Taken after the reading: the binding may complete a field it read, which changes no value.
    FGeneracion = GeneracionXML();
    FElemento = anexos.Elemento();
    return FAnexos;
}
