#pragma once
// TFGridPersonalPropi: the row editor of the personnel-cost tables dpc and dpcp (application form)
// and dpc2 (participant frame): a person of the owner's staff list, the expense type, the activity,
// the hours and the cost per hour; the amount is hours times cost per hour, shown as it is computed.
#include "framework/UDefinicionTabla.h"
#include "subforms/UEditorGasto.h"

class QPushButton;

class TFGridPersonalPropi : public TFEditorGasto {
    Q_OBJECT
public:
    explicit TFGridPersonalPropi(QWidget* parent = nullptr);

    bool CamposObligados() override;
    // Importe := Horas x CosteHoras as an amount, or "0,00" while either is empty.
    void CalcularImporte();

    void BtipoClick();
    void BitBtn2Click();

    TPBEditEx* Persona;
    TPBEditEx* Cargo;
    TPBEditEx* Horas;
    TPBEditEx* CosteHoras;
    TPBEditEx* Importe;
    QPushButton* Btipo;
    QPushButton* BitBtn2;
};

// The owner's staff list a personnel-cost table draws its people from: per for dpc and dpcp, perp
// for dpc2; nullptr for any other table.
const TDescripcionTabla* ListaPersonalDe(const QString& tablaCostes);

// Its factory, for the tables whose commands open it.
extern const TEditorTabla kEditorGridPersonalPropi;
