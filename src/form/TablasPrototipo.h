#pragma once
// The prototypes and pilot plants "ppp" with its two totals, the deliverables "lliu", and the
// yes/no question "prop" that opens the prototype table: the answer no, given by the user, asks
// before it empties the table and disables it with its tool bar; given by the program (an opened
// file, or the other box unticked by the rule) it asks nothing.
#include "form/TablasComun.h"
#include "framework/CheckBoxEx.h"
#include "platform/TStringAlignGrid.h"

#include <QObject>

class TTablasPrototipo : public QObject, public IReglas {
    Q_OBJECT
public:
    explicit TTablasPrototipo(IContextoReglas& form, QObject* parent = nullptr);

    // The six commands on the tables' tool bars and the rule of prop1 and prop2.
    void Instalar() override;
    void ExigirComponentes() const override { FAsas.Exigir("TTablasPrototipo"); }

    void ppp_nuevoExecute();
    void ppp_eliminarExecute();
    void ppp_editarExecute();
    void lliu_nuevoExecute();
    void lliu_eliminarExecute();
    void lliu_editarExecute();
    // The rule of both boxes; porUsuario for a user's click, false when the program changed it.
    void prop1Click(TCheckBoxEx* caja, bool porUsuario);
    // edt_totppp_1 and edt_totppp_2: the sums of the prototypes' costs and sale prices.
    void TotalesPrototipos();

private:
    void HabilitarBarra(bool habilitar);
    void HabilitarTabla(bool habilitar);
    // The prototype editor on a new row (modo 0) or the current one (1), then the totals.
    void AbrirPrototipos(int modo);

    IContextoReglas& FForm;
    TAsasFormulario FAsas;
    TAsaTabla Fppp{FAsas, datos::ppp}, Flliu{FAsas, datos::lliu};
    TAsa<QWidget> Fedt_totppp_1{FAsas, "edt_totppp_1"}, Fedt_totppp_2{FAsas, "edt_totppp_2"};
    TAsa<TCheckBoxEx> Fprop1{FAsas, "prop1"}, Fprop2{FAsas, "prop2"};
};
