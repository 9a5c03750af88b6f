#pragma once
// The advisory-service tables "das" (applicant) and "dasp" (participant), whose rows always carry the
// expense type "AI"; the shared double click of the collaboration-type tables; and the erasing of
// the research and development rows when the project type no longer admits them. The audit and
// dissemination tables (daud, daud2, ddv) are rows of the table-command dispatcher.
#include "form/TablasComun.h"

#include <QObject>

class TTablasAsesoramiento : public QObject, public IReglas {
    Q_OBJECT
public:
    explicit TTablasAsesoramiento(IContextoReglas& form, QObject* parent = nullptr);

    // The six advisory commands on their tool bars and the double click of dcd2, das, dcd3, dasp.
    void Instalar() override;
    void ExigirComponentes() const override { FAsas.Exigir("TTablasAsesoramiento"); }

    void Nuevo(TAmbitoTabla ambito);
    void Eliminar(TAmbitoTabla ambito);
    void Editar(TAmbitoTabla ambito);
    // The edit action when the first row names an activity (column 3), else the add action.
    void dcd2DblClick(const TDefinicionTabla& tabla);

    // Deletes the rows of kind "R", "D", "R (ane)" and "D (ane)" of the applicant's expense tables
    // (resp. the frame's), writes their totals and fixes the indirect figures of those kinds at 0,00.
    void BorrarDespesasRD();
    void BorrarDespesasRDParticipante();

private:
    void AbrirEditor(TAmbitoTabla ambito, int modo);
    void Despues(TAmbitoTabla ambito);

    IContextoReglas& FForm;
    TAsasFormulario FAsas;
    // The activities the add commands' preconditions read.
    TAsaTabla Fact{FAsas, datos::act, {&TColumnasDatos::Actividad, &TColumnasDatos::FechaFin}};
    // The indirect-cost figures that a deletion of the R and D expenses empties and closes.
    TFamiliaAsas<QWidget> FIndirectos{FAsas, {"indrecercasol", "inddesensol", "indrecercaanesol", "inddesenanesol"}};
    TFamiliaAsas<QWidget> FIndirectosParticipante{
        FAsas, {"indrecerca", "inddesen", "indrecercaane", "inddesenane"}, TAmbitoTabla::Frame};
};
