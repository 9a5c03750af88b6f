#pragma once
// TValidacion: the whole-application check of the application form, one of its rules run at the
// check's moment. It appends one row to the error list for each finding, in a fixed order
// (required fields page by page with each page's own rules, then the checks across pages), and
// sets the two flags the agency reads from page 1. Findings never stop it: every check runs, so
// the user sees everything to mend at once.
#include "form/ReglasFormulario.h"
#include "framework/PBEditEx.h"
#include "framework/UEnlace.h"
#include "platform/TStringAlignGrid.h"

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <initializer_list>

class QWidget;
class TFSolicitud;

// A finding of a check: its message, the control the error list focuses and the table row it selects.
using TAnotarError = std::function<void(const QString& mensaje, QWidget* control, int fila)>;

// A staff-cost table with the roles its people have in each activity, and how the role's message
// names those costs.
struct TCostesConRoles {
    const TAsaTabla& Costes;
    const TAsaTabla& Roles;
    const char* Texto;
};

// Every amount cell of the tables of one scope (the form's or the shown participant's) whose text
// does not read: it adds nothing to any total, so its row is a finding that selects it.
void ComprobarImportesTablas(const IContextoReglas& contexto, TAmbitoTabla ambito, const TAnotarError& error);

// The staff check of the form and of a participant, in this order: every person of the staff table
// has its three data and a row in one of the staff-cost tables (the finding focuses the first),
// and every row of a staff-cost table has its person's role in that activity.
void ComprobarPersonal(const TAsaTabla& personal, std::initializer_list<TCostesConRoles> costes, const TAnotarError& error);

class TValidacion : public IReglas {
public:
    TValidacion(TFSolicitud& form, IContextoFormulario& contexto);
    void Instalar() override;
    void ExigirComponentes() const override { FAsas.Exigir("TValidacion"); }
    // A value that does not read as its field's kind is a finding of that field, never an exception.
    void Validar() override;

private:
    void Error(const QString& mensaje, QWidget* control, int fila = -1);
    void Error(const QString& mensaje, const TAsaBase& control) { Error(mensaje, control.Widget()); }
    // The project's dates among the controls whose text does not read.
    void FechasIlegibles(const VectorControles& controles);
    void ReglasCaja(const QString& caja);
    void PresupuestoAnyos();
    void ActividadesSinGasto();
    void Participantes();
    void Indicadores();
    void Prototipos();
    void FechasActividades();
    void ImportesTablas();
    void Declaraciones();
    void Personal();
    void Adjunto();

    TFSolicitud& F;
    IContextoFormulario& C;

    // The controls the checks read and mark.
    TAsasFormulario FAsas;
    TAsa<TPBEditEx> Fsolimport{FAsas, "solimport"}, Fsolinvpre{FAsas, "solinvpre"}, Fdadgnemp{FAsas, "dadgnemp"},
        Ftotcostsub{FAsas, "totcostsub"}, Fa1{FAsas, "a1"}, Fa2{FAsas, "a2"}, FC_700{FAsas, "C_700"}, FC_710{FAsas, "C_710"},
        Fruta{FAsas, "ruta"}, Fdespesatotalanys{FAsas, "despesatotalanys"}, Fdginiral{FAsas, "dginiral"},
        Fdgfinral{FAsas, "dgfinral"};
    TAsaTabla FGridCapital{FAsas, datos::GridCapital}, Fempresaspp{FAsas, datos::empresaspp}, Fdsp{FAsas, datos::dsp},
        Fppp{FAsas, datos::ppp}, Fact{FAsas, datos::act}, Fmem2_5{FAsas, datos::mem2_5}, Fper{FAsas, datos::per},
        Fdpc{FAsas, datos::dpc}, Fdpcp{FAsas, datos::dpcp}, FrolActivitat{FAsas, datos::rolActivitat},
        FrolActivitatGes{FAsas, datos::rolActivitatGes};
    TAsa<QWidget> Fbt_ruta{FAsas, "bt_ruta"}, FgridResumActivitats{FAsas, "gridResumActivitats"}, FBitBtn1{FAsas, "BitBtn1"};
    TAsa<QAbstractButton> Fprop1{FAsas, "prop1"}, Fsol2{FAsas, "sol2"}, Fsol4{FAsas, "sol4"}, Fsol43{FAsas, "sol43"};
    TFamiliaAsas<QAbstractButton> Fmesura, Frespsol;
};
