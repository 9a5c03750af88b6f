/*
 * Edits a deliverable as a name and an end date, both obligatory. The constructor only declares
 * the fields and their columns; loading, checking and saving are left to the base class.
 */
#include "subforms/UGridLliurables.h"

TFGridLliurables::TFGridLliurables(QWidget* parent)
    : TFEditorFila(parent, QStringLiteral("Lliurables"), QStringLiteral("Dades del lliurable")) {
    setObjectName(QStringLiteral("FGridLliurables"));
    // The messages name these fields as the prototype editor names its name and date.
    nomlliu = CampoTexto({.nombre = "nomlliu",
                          .etiqueta = "Nom lliurable:",
                          .obligado = true,
                          .nombreCampo = "Descripció de la despesa",
                          .longitud = 80});
    fechaf = CampoFecha({.nombre = "fechaf",
                         .etiqueta = "Data finalització:",
                         .obligado = true,
                         .nombreCampo = "Data prevista comercialització",
                         .longitud = 50,
                         .enter = TTeclaEnter::BotonDefecto});
    // Name first, then date: this order has to agree with the columns of the table edited.
    Columnas({nomlliu, fechaf}, TIdFila::Vacio);
    FocoAceptar(nomlliu);
}

const TEditorTabla kEditorGridLliurables{"TFGridLliurables", &CrearEditor<TFGridLliurables>};
