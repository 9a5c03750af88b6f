/*
 * Takes a description and an amount, both obligatory, and makes a row of three columns whose
 * middle one, the activity, the user cannot fill in. LeerCampos lets the base class gather the
 * values and then sets that column itself.
 */
#include "subforms/UGridDifAud.h"

#include "subforms/AsasControl.h"

#include <QGroupBox>
#include <QPushButton>

TFGridDifAud::TFGridDifAud(QWidget* parent)
    : TFEditorFila(parent, QStringLiteral("Despeses"), QStringLiteral("Dades de la despesa")) {
    setObjectName(QStringLiteral("FGridDifAud"));
    Descripcio = CampoTexto({.nombre = "Descripcio",
                             .etiqueta = "Descripció de la despesa:",
                             .obligado = true,
                             .nombreCampo = "Descripció de la despesa",
                             .longitud = 80});
    nactivitat = CampoOculto({.nombre = "nactivitat", .longitud = 50});
    BitBtnnactivitat = new QPushButton(QStringLiteral("V"), GroupBox1);
    BitBtnnactivitat->setObjectName(QStringLiteral("BitBtnnactivitat"));
    BitBtnnactivitat->setAutoDefault(false);
    BitBtnnactivitat->hide();
    Importe = CampoImporte({.nombre = "Importe",
                            .etiqueta = "Import (€):",
                            .obligado = true,
                            .nombreCampo = "Import",
                            .longitud = 13,
                            .enter = TTeclaEnter::Aceptar});
    // The hidden nactivitat keeps the activity's place between the two visible fields.
    Columnas({Descripcio, nactivitat, Importe}, TIdFila::Vacio);
    FocoAceptar(Descripcio);
}

void TFGridDifAud::LeerCampos() {
    TFEditorFila::LeerCampos();
    // The audit and dissemination rows name no activity (ddv, daud2 alike).
    valores[ColumnaDe(datos::daud, &TColumnasDatos::Actividad)] = QStringLiteral("0");
}

const TEditorTabla kEditorGridDifAud{"TFGridDifAud", &CrearEditor<TFGridDifAud>};
