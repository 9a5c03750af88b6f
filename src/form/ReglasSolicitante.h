#pragma once
// The rules of the applicant and company pages ("Sol·licitud" and "Empresa"): help on entry and the
// amount edit form, the key filters, the exit checks, the copies into other fields, the code and
// month pickers, the exclusive check-box groups, the other-aid and harassment toggles with their
// pages, the help buttons and the fields that depend on the former shareholder rows.
#include "form/ReglasPagina.h"
#include "framework/PBEditEx.h"
#include "platform/TStringAlignGrid.h"
#include "framework/UComprobaciones.h"

#include <QString>

namespace reglas {

// The exit checks themselves are shared with the participant frame (comprobar::).
using comprobar::Mensaje;

using codigos::kNotaCCAE;
using codigos::kNotaIAE;
extern const QString kPreguntaAltresAjuts;
extern const QString kPreguntaAssetjament;

}  // namespace reglas

class TReglasSolicitante : public TReglasPagina {
    Q_OBJECT
public:
    explicit TReglasSolicitante(IContextoReglas& form, QObject* parent = nullptr);

    // Binds every rule to its components.
    void Instalar() override;

    // The handlers, callable on their own.
    void solnifEnter();
    void soldniExit(QWidget* campo);
    void solnifExit(QWidget* campo);
    void dadescpExit(QWidget* campo);
    void solmesfChange();
    void BitBtnMesClick();
    void BitBtncnaeClick();
    void BitBtniaeClick();
    void BitBtn2Click();
    void BtnMateixesClick();
    void sol5Click(QWidget* caja);
    void sol1Click(QWidget* caja);
    void sol3Click(QWidget* caja);
    void fitxempac1Change(QWidget* campo);

private:
    // The page toggles: `caja` is the answer that shows `pagina`.
    void AlternarPagina(QWidget* caja, const QString& pagina, const QString& pregunta, TStringAlignGrid* tabla,
                        const TAsaBase* bandera);

    TAsa<TPBEditEx> Fsolmesf{FAsas, "solmesf"}, Fsoldiaf{FAsas, "soldiaf"}, Fdadesdni{FAsas, "dadesdni"},
        Fdadesnom{FAsas, "dadesnom"}, Fsolproject{FAsas, "solproject"}, Fsolnif{FAsas, "solnif"},
        Fdadesmunici{FAsas, "dadesmunici"}, Fdadescomarca{FAsas, "dadescomarca"}, Fdadescnae{FAsas, "dadescnae"},
        Fdadesiae{FAsas, "dadesiae"}, FC_152{FAsas, "C_152"};
    TAsa<QWidget> Fprojdescrip{FAsas, "projdescrip"};
    TAsa<TStringAlignGrid> Fmem2_5{FAsas, "mem2_5"}, Fmem2_7{FAsas, "mem2_7"};
};
