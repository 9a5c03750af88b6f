/*
 * Edits one entity row through typed fields and one field, the entity type, that is filled from a
 * pick list. The constructor ties the fields to the row and leaves loading and saving to the base
 * class; only the choice of the type is handled here.
 */
#include "subforms/UGridEntidad.h"

#include "subforms/UFseleccion.h"

#include <QPushButton>

TFGridEntidad::TFGridEntidad(QWidget* parent)
    : TFEditorFila(parent, QStringLiteral("Entitats"), QStringLiteral("Dades de l'entitat")) {
    setObjectName(QStringLiteral("FGridEntidad"));
    Persona = CampoTexto(
        {.nombre = "Persona", .etiqueta = "Nom de l'entitat:", .obligado = true, .nombreCampo = "Nom", .longitud = 80});
    Persona->SetCaracteres(tcMayusculas);
    localitat = CampoTexto(
        {.nombre = "localitat", .etiqueta = "Localitat:", .obligado = true, .nombreCampo = "Localitat", .longitud = 43});
    dadesempresa = CampoSelector(
        {.nombre = "dadesempresa", .etiqueta = "Tipus entitat:", .obligado = true, .nombreCampo = "Tipus entitat", .ancho = 50},
        QStringLiteral("BitBtndadesempresa"), BitBtndadesempresa);
    // The read-only type field still takes the focus on its way through the fields.
    dadesempresa->setFocusPolicy(Qt::StrongFocus);
    DeclararTeclas(dadesempresa, TTeclaEnter::Siguiente);
    // These two calls place the type field after the town and before its own button. They work on
    // fields that already exist, so they must follow their creation.
    QWidget::setTabOrder(localitat, dadesempresa);
    QWidget::setTabOrder(dadesempresa, BitBtndadesempresa);
    universitat = CampoTexto({.nombre = "universitat",
                              .etiqueta = "Universitat a la que pertany (si s'escau):",
                              .longitud = 80,
                              .enter = TTeclaEnter::Aceptar});
    Cargo = CampoOculto({.nombre = "Cargo", .longitud = 50});

    Columnas({Persona, localitat, dadesempresa, universitat, Cargo}, TIdFila::Propio);
    // This order is separate from that of the columns above: dadesempresa is third there and last
    // here.
    OrdenObligados({Persona, Cargo, localitat, universitat, dadesempresa});
    FocoAceptar(Persona);
    connect(BitBtndadesempresa, &QPushButton::clicked, this, &TFGridEntidad::BitBtndadesempresaClick);
}

void TFGridEntidad::BitBtndadesempresaClick() {
    // The list is deciphered into memory; a list that cannot be read leaves the field as it was.
    const TResultadoSeleccion r = SeleccionarDeLista(this, QStringLiteral("TipoEmpresa"), dadesempresa->text(), 500);
    // Both tests are needed, since valor may be empty and is dereferenced here. Cancelling keeps
    // the present type.
    if (r.aceptado && r.valor) dadesempresa->setText(*r.valor);
}

const TEditorTabla kEditorGridEntidad{"TFGridEntidad", &CrearEditor<TFGridEntidad>};
