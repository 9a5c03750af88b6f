#pragma once
// TFEditorGasto: the row editors of the expense tables (personnel, external collaborations and
// advisory services, equipment, other and management expenses). Their fields sit in the columns of
// their roles in the table's data description, and the fields every expense row has are described
// here once: the expense kind and the activity, each filled by its picker, and the amounts without
// and with VAT, between which the VAT rule holds.
#include "common/DescripcionDatos.h"
#include "subforms/UEditorFila.h"

#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

class QPushButton;

// A field and the role of the column it loads and writes.
struct TCampoRol {
    TRolColumna Rol;
    QWidget* Campo;
};

class TFEditorGasto : public TFEditorFila {
    Q_OBJECT
public:
    // The fields by the roles of their columns.
    const std::vector<TCampoRol>& CamposPorRol() const { return FPorRol; }

    TPBEditEx* recerca = nullptr;     // the expense kind's code
    TPBEditEx* nactivitat = nullptr;  // the activity's number
    QPushButton* BitBtnrecerca = nullptr;
    QPushButton* BitBtnnactivitat = nullptr;

protected:
    // `columnas`: the layout of the tables the editor writes, whose roles place its fields.
    TFEditorGasto(QWidget* parent, const QString& caption, const TColumnasDatos& columnas);

    // The kind's and the activity's fields with their buttons, shown here in this order: the longest
    // text each takes (0: no limit) and their width in characters.
    void CamposTipoActividad(int longitud, int ancho);
    // The amounts without and with VAT, by their component names, shown here in this order; Enter
    // in the second accepts.
    std::pair<TPBEditEx*, TPBEditEx*> CamposImportes(const char* sinIva, const char* conIva);
    // Each field into the column of its role; every column up to the last of them has its field.
    // `campoId`, for TIdFila::Columna: the field of the hidden cell after them, if any.
    void ColumnasPorRol(std::initializer_list<TCampoRol> campos, TIdFila id, QWidget* campoId = nullptr);

    // The VAT rule, where the editor has both amounts.
    bool ReglasAceptar() override;

private:
    const TColumnasDatos& FColumnas;
    std::vector<TCampoRol> FPorRol;
    TPBEditEx* FSinIva = nullptr;
    TPBEditEx* FConIva = nullptr;
};
