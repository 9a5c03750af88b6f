#pragma once
// The project's activities table "act" and what hangs on an activity number: every cost row and
// every role row of the applicant and of each participant names its activity by the number in
// column 0 of "act". Deleting an activity deletes its rows everywhere, lowers the higher numbers and
// renumbers "act"; adding or editing one refreshes each participant's stored summaries.
//
// The delete checks every number and amount it will touch (the applicant's tables, the frame's and
// every stored participant's) before it changes anything, so a damaged cell refuses the delete with
// the conversion message instead of stopping half-way; should anything else fail, the document and
// the applicant's tables are put back as they were.
#include "form/TablasComun.h"
#include "platform/TStringAlignGrid.h"

#include <QObject>
#include <deque>
#include <optional>
#include <functional>
#include <span>

class TReglasActividades : public QObject, public IReglas {
    Q_OBJECT
public:
    explicit TReglasActividades(IContextoReglas& form, QObject* parent = nullptr);

    // Creates act_nuevo, act_eliminar and act_editar on the tool bar of "act".
    void Instalar() override;
    void ExigirComponentes() const override { FAsas.Exigir("TReglasActividades"); }

    void act_nuevoExecute();
    void act_eliminarExecute();
    void act_editarExecute();

    // Removes activity n from the applicant's referring tables, resp. from the frame's.
    void EliminarActividadSolicitante(const QString& n);
    void EliminarActividadParticipante(const QString& n);

    // The tables that refer to an activity: grid, activity column, amount column (-1 none), total.
    struct TReferencia {
        TAmbitoTabla Ambito;
        const char* Grid;
        int ColumnaActividad;
        int ColumnaImporte;
        const char* Total;
        const TDescripcionTabla* Datos;
    };
    static std::span<const TReferencia> Referencias();

private:
    bool HayParticipantes() const;
    // Throws the conversion error when a cell the delete of activity n would read is damaged.
    void ComprobarAntesDeEliminar(const QString& n) const;
    void EliminarActividad(TAmbitoTabla ambito, const QString& n);

    // Runs paso on every stored participant and (with guardar) saves the file once; false when there
    // was no participant to walk.
    bool Recorrer(const std::function<void()>& paso, bool guardar = true);

    // A referring table and its total field, as handles.
    struct TAsasReferencia {
        TAsasReferencia(TAsas& asas, const TReferencia& r);
        TAsaTabla Tabla;
        std::optional<TAsa<QWidget>> Total;
    };

    IContextoReglas& FForm;
    TAsasFormulario FAsas;
    TAsaTabla Fact{FAsas, datos::act}, Fempresaspp{FAsas, datos::empresaspp};
    std::deque<TAsasReferencia> FReferencias;  // in the order of Referencias()
};
