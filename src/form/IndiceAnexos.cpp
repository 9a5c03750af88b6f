#include "form/IndiceAnexos.h"

#include "common/ULecturaCampos.h"
#include "common/UNodoXML.h"

TIndiceAnexos::TIndiceAnexos(const std::vector<QString>& nombres) {
    int i = 0;
    for (const QString& n : nombres) FNombres.insert(n, i++);
}

bool TIndiceAnexos::Vigente(const TXMLAnexosType& anexos) const {
    if (FGeneracion == 0 || FGeneracion != GeneracionXML() || anexos.Elemento() != FElemento) return false;
    // Elements swapped in by hand (a kept copy of the annexes or of an annex's fields put back) move
    // no counter: the elements themselves must be those read.
    size_t k = 0;
    for (const QDomElement& a : anexos.Items()) {
        if (k >= FCampos.size() || TXMLAnexoType(a).Get_Datos_anexo().Get_Campos().Elemento() != FCampos[k]) return false;
        ++k;
    }
    return k == FCampos.size();
}

const std::vector<TIndiceAnexos::TAnexo>& TIndiceAnexos::Anexos(const TXMLAnexosType& anexos) {
    if (anexos.EsNulo()) {
        FGeneracion = 0;
        FElemento = QDomElement();
        FCampos.clear();
        FAnexos.clear();
        return FAnexos;
    }
    if (Vigente(anexos)) return FAnexos;
    FAnexos.clear();
    FCampos.clear();
    for (const QDomElement& e : anexos.Items()) {
        const TXMLAnexoType a(e);
        TAnexo anexo{a.Get_Id(), {}};
        const QDomElement campos = a.Get_Datos_anexo().Get_Campos().Elemento();
        lectura_campos::Recorrer(campos, QLatin1String("campo"), [&](const QDomElement& c) {
            if (const auto it = FNombres.constFind(lectura_campos::Nombre(c)); it != FNombres.cend())
                anexo.Campos.push_back({*it, lectura_campos::Valor(c)});
            return true;
        });
        FCampos.push_back(campos);
        FAnexos.push_back(std::move(anexo));
    }
    // Taken after the reading: the binding may complete a field it read, which changes no value.
    FGeneracion = GeneracionXML();
    FElemento = anexos.Elemento();
    return FAnexos;
}
