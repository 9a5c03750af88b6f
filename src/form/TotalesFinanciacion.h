#pragma once
// The two financing tables of the project page: the budget of every company of the project side by
// side, by cost category ("dsp") and by year ("plan"). Row 1 is the applicant, from its total fields;
// the rows below are the participants, from the fields stored in their annexes (so that participants
// other than the one in the frame count too); the fields under each table sum its columns.
// Everything is copied as text: only the column sums are computed.
#include "form/IndiceAnexos.h"
#include "form/TablasComun.h"

struct TTablaFinanciacion;

class TTotalesFinanciacion {
public:
    explicit TTotalesFinanciacion(IContextoReglas& form);

    // Marks the tables and their total fields as computed and follows the applicant's name and
    // totals; run once, after the controls are built.
    void Instalar();
    // A change of the applicant's name or totals: both tables again (an error is shown).
    void totcostsubChange();

    // Rebuild "dsp" and its total fields, resp. "plan" and its total fields. A stored value that is
    // no amount throws the conversion error; the cells are written by then, and the total fields
    // from its column on keep their previous text.
    void TotalesCategorias();
    void TotalesAnyos();
    // Throws std::logic_error naming the controls the install did not find.
    void ExigirComponentes() const { FAsas.Exigir("TTotalesFinanciacion"); }

private:
    // One table's grid, the applicant's fields of its columns and the totals under them.
    struct TAsasTabla {
        TAsasTabla(TAsas& asas, const TTablaFinanciacion& tabla);
        const TTablaFinanciacion& Tabla;
        TAsaTabla Grid;
        TFamiliaAsas<QWidget> Solicitante, Totales;
    };
    void Reconstruir(const TAsasTabla& tabla);

    IContextoReglas& FForm;
    TIndiceAnexos FAnexos;  // the participants' names and totals as stored
    TAsasFormulario FAsas;
    TAsasTabla FCategorias, FAnyos;
    TFamiliaAsas<QWidget> FFuentes;
    TFamiliaAsas<QWidget> FTotalesFijos{FAsas, {"despesatotalanys", "finviattotal", "finaudtotal", "finviatpertotal"}};
    TAsa<QWidget> Fsolemp{FAsas, "solemp"};
    TAsaTabla Fempresaspp{FAsas, datos::empresaspp};
};
