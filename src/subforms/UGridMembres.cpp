/*
 * Edits a member as name, province or state and tax number, all three obligatory. The class adds
 * no behaviour to the base editor beyond declaring these fields.
 */
#include "subforms/UGridMembres.h"

TFGridMembres::TFGridMembres(QWidget* parent)
    : TFEditorFila(parent, QStringLiteral("Membres de l'agrupació o de l'acord contractual"),
                   QStringLiteral("Dades del membre")) {
    setObjectName(QStringLiteral("FGridMembres"));
    nom = CampoTexto({.nombre = "nom",
                      .etiqueta = "Nom empresa/entitat:",
                      .obligado = true,
                      .nombreCampo = "Nom empresa/entitat",
                      .longitud = 80});
    provincia = CampoTexto({.nombre = "provincia",
                            .etiqueta = "Província o estat",
                            .obligado = true,
                            .nombreCampo = "Província o estat",
                            .longitud = 80});
    nif = CampoTexto({.nombre = "nif",
                      .etiqueta = "NIF:",
                      .obligado = true,
                      .nombreCampo = "NIF",
                      .longitud = 9,
                      .enter = TTeclaEnter::Aceptar});
    // The fields are given in column order, so a column added to the table needs its field at the
    // same place here.
    Columnas({nom, provincia, nif}, TIdFila::Vacio);
    FocoAceptar(nom);
}

const TEditorTabla kEditorGridMembres{"TFGridMembres", &CrearEditor<TFGridMembres>};
