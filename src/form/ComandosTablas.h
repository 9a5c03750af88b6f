#pragma once
// The budget tables' titles and row commands on the application form.
//
// Each expense table's add, delete and edit commands are read from its definition (grid, editor,
// preconditions, caption label, amount column, total field) by one set of handlers; the actions
// "<grid>_nuevo", "<grid>_eliminar" and "<grid>_editar" go onto the tool bar above their grid. A
// double click or Enter on a table runs its edit action when the table has a first row, else its add
// action; a failure is reported as it is from the tool bar. The collaborating entities "aep" carry
// the rename and delete cascades over the collaboration rows of the applicant and of every
// participant.
#include "form/TablasComun.h"
#include "subforms/DefinicionesTablas.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QAction;

// A table's command row is its definition: editor, preconditions, caption label, test cell, amount
// column and total field.
using TComandoTabla = TDefinicionTabla;

// The precondition messages, as the user reads them.
QString MensajePrecondicion(TPrecondicionTabla p);
// Whether a table's add command may open its editor: each precondition of its definition in the
// order of the bits; the first one missing is shown in an information box and answers false. The
// activities and the definition's staff list are read through the caller's handles, resolved and
// checked when its rules install; a definition without a staff precondition needs no staff list.
bool PrecondicionesCumplidas(IContextoReglas& f, const TDefinicionTabla& t, const TAsaTabla& act,
                             const TAsaTabla* personal = nullptr);

class TComandosTablas : public QObject {
    Q_OBJECT
public:
    explicit TComandosTablas(IContextoReglas& form, QObject* parent = nullptr);
    // Serving the tables of those definitions instead of the application's.
    TComandosTablas(IContextoReglas& form, std::span<const TDefinicionTabla* const> definiciones, QObject* parent = nullptr);

    // Creates the commands' actions on their tool bars and connects double click and Enter of the
    // tables, and resolves the tables the preconditions and the entities' cascades read; run once,
    // after the form's controls are built.
    void Instalar();
    // A table those read that the form does not have, or a role it lacks, fails here.
    void ExigirComponentes() const { FAsas.Exigir("TComandosTablas"); }

    // Titles and widths of the tables whose definitions give columns (the hidden "ID" column titled
    // too), then their rows.
    void TitulosGrids();

    // The command of one table row (and of "aep").
    void Nuevo(const TComandoTabla& t);
    void Eliminar(const TComandoTabla& t);
    void Editar(const TComandoTabla& t);
    void aep_nuevoExecute();
    void aep_eliminarExecute();
    void aep_editarExecute();

    // Double click and Enter on a table: its edit action when its test cell of row 1 is filled,
    // else its add action. Any failure is shown in an error box, as from the tool bar; false when
    // the action threw past its own report.
    bool EjecutarGesto(const QString& grid, TAmbitoTabla ambito);

    // The definition of a table with the common commands, or nullptr.
    static const TComandoTabla* Comando(const QString& grid);

    // The totals of the financing tables, run after the aep deletion; set by the rules' owner.
    std::function<void()> FTotalesFinanciacion;

    // A staff list a staff precondition names, by its data entry (a list outside the data
    // description is read by its name and the default test cell).
    struct TListaPersonal {
        TListaPersonal(TAsas& asas, const TDefinicionTabla& t);
        TDescripcionTabla Propia;
        TAsaTabla Asa;
    };

private:
    void Despues(const TComandoTabla& t);
    QString CaptionEditor(const TComandoTabla& t) const;
    bool HayParticipantes() const;

    const TDefinicionTabla* Definicion(const QString& grid, TAmbitoTabla ambito) const;

    IContextoReglas& FForm;
    std::span<const TDefinicionTabla* const> FDefiniciones;

    TAsasFormulario FAsas;
    TAsaTabla Fact{FAsas, datos::act, {&TColumnasDatos::Actividad, &TColumnasDatos::FechaFin}};
    TAsaTabla Faep{FAsas, datos::aep, {&TColumnasDatos::Entidad}};
    TAsaTabla Fdcd2{FAsas, datos::dcd2, {&TColumnasDatos::Entidad, &TColumnasDatos::Importe}};
    TAsaTabla Fdcd3{FAsas, datos::dcd3, {&TColumnasDatos::Entidad, &TColumnasDatos::Importe}};
    TAsaTabla Fempresaspp{FAsas, datos::empresaspp, {&TColumnasDatos::Nif}};
    // Those of the definitions' staff preconditions, each once.
    std::vector<std::unique_ptr<TListaPersonal>> FPersonal;
    const TAsaTabla* Personal(const TDefinicionTabla& t) const;
};
