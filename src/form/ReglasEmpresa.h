#pragma once
// The rules of the company's identity on the page "Empresa": the legal-personality answer that
// switches the company, work-centre and project-location groups (Tags 25, 26, 27), the legal-entity
// rules with the fields they require, the pick-list buttons, the postal codes of the centre and of
// the project location, the composed names of the contact persons, and the filling of the company
// fields from the agency's company-data service.
#include "form/ReglasPagina.h"
#include "framework/PBEditEx.h"

#include <QString>
#include <functional>

namespace UXMLDadesEmpreses {
class TXMLEmpresesType;
}

namespace reglas {

enum class TEntidadJuridica { Otra, Agrupacion, Acuerdo };
// The legal-entity text as the rules read it (blanks at both ends ignored).
TEntidadJuridica TipoEntidad(const QString& texto);

}  // namespace reglas

class TReglasEmpresa : public TReglasPagina {
    Q_OBJECT
public:
    explicit TReglasEmpresa(IContextoReglas& form, QObject* parent = nullptr);

    void Instalar() override;

    void pj1Click(QWidget* caja);
    void HabilitarGruposPJ();
    void DeshabilitarGruposPJ();
    void dadestipusChange();
    void AplicarEntidadJuridica();
    void HabilitarAccionistas();
    // The pick-list buttons: the list, its target field; `confirmar`, when given, sees the value
    // chosen and may keep the field as it is (false).
    void SeleccionarLista(const QString& lista, const TAsaBase& campo,
                          const std::function<bool(const QString&)>& confirmar = {});
    // A legal entity chosen by the user: true when it may replace the present one, after asking
    // when its rule would empty the grouping's nature or the entity type that were filled in.
    bool ConfirmarEntidadJuridica(const QString& tipo);
    void BitBtncnae2Click();
    void ComprobarCodigoPostal(QWidget* campo, const TAsaBase& municipi, const TAsaBase& comarca);
    void ComponerNombres();
    // Fills the company fields and the shareholder table from the service's answer, when it is the
    // answer for the applicant's tax number and every figure in it reads; false when nothing changed.
    bool CargarDatosEmpresa(const UXMLDadesEmpreses::TXMLEmpresesType& datos);

private:
    TAsa<TPBEditEx> Fdadestipus{FAsas, "dadestipus"}, Fdadesnatu{FAsas, "dadesnatu"}, Fdadesempresa{FAsas, "dadesempresa"},
        Fdadesgdimensio{FAsas, "dadesgdimensio"}, Ftecnologia{FAsas, "tecnologia"}, Fdadescnae_1{FAsas, "dadescnae_1"},
        Fdadesmunici_1{FAsas, "dadesmunici_1"}, Fdadescomarca_1{FAsas, "dadescomarca_1"}, Fdadgmunici{FAsas, "dadgmunici"},
        Fdadgcomarca{FAsas, "dadgcomarca"}, Fdadesreplegal{FAsas, "dadesreplegal"}, Fsolnombre{FAsas, "solnombre"},
        Fdadespersocont{FAsas, "dadespersocont"}, FdadesConTecnic{FAsas, "dadesConTecnic"}, Fsolnif{FAsas, "solnif"};
    TAsa<QWidget> FBitBtndadesempresa{FAsas, "BitBtndadesempresa"}, FBitBtniae{FAsas, "BitBtniae"};
    // Made required by a legal form that asks for the company's figures.
    TFamiliaAsas<QWidget> FCifras{
        FAsas, {"dadesexertanc", "dadesfac", "dadesact", "dadesplantilla", "dadescnae", "dadesiae", "dadesact1"}};
    TFamiliaAsas<QWidget> FAccionistas{FAsas, reglas::Familia(QStringLiteral("fitxempac"), 1, 4)};
    TFamiliaAsas<QWidget> FReplegal{FAsas, comunes::PartesNombre(QStringLiteral("dadesreplegal"))},
        FPersocont{FAsas, comunes::PartesNombre(QStringLiteral("dadespersocont"))},
        FConTecnic{FAsas, comunes::PartesNombre(QStringLiteral("dadesConTecnic"))};
};
