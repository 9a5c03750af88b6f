#pragma once
// TFGridRolActivitat: edits the person's role in one activity, from a dedication row of the
// staff-detail editor, and writes it into the owner's role table of that staff: the person's row
// for the activity is updated, or added when there is none.
#include "common/DescripcionDatos.h"
#include "subforms/UEditorFila.h"

class TFGridDetallPersonal;

class TFGridRolActivitat : public TFEditorFila {
    Q_OBJECT
public:
    explicit TFGridRolActivitat(QWidget* parent = nullptr);

    // The dedication grid (gridResDesPer or gridResDesPerGes) and the staff table, "per" or "perp".
    void AsignarGrid(TStringAlignGrid* grid, const QString& tablaPersonal);
    void LeerCampos() override;
    // The role table this editor writes: rolActivitatGes for management staff, else rolActivitat
    // ("per") or the frame's rolActivitatp ("perp").
    QString TablaRoles() const;
    const TDescripcionTabla& DatosRoles() const;

    TFGridDetallPersonal* Detalle = nullptr;  // the opener, whose person the role belongs to

    TPBEditEx* nom;
    TPBEditEx* provincia;
    TPBEditEx* hores_dedicacio;
    TPBEditEx* dedicacio_anual;

private:
    QString FTablaPersonal;
};
