#include "subforms/UGridPlantes.h"

TFGridPlantes::TFGridPlantes(QWidget* parent)
    : TFEditorFila(parent, QStringLiteral("Despeses de prototipus o plantes pilot"),
                   QStringLiteral("Dades prototipus o plantes pilot")) {
    setObjectName(QStringLiteral("FGridPlantes"));
    Descripcio = CampoTexto({.nombre = "Descripcio",
                             .etiqueta = "Nom del prototip o planta pilot:",
                             .obligado = true,
                             .nombreCampo = "Descripció de la despesa",
                             .longitud = 50});
    fecha = CampoFecha({.nombre = "fecha",
                        .etiqueta = "Data prevista comercialització:",
                        .obligado = true,
                        .nombreCampo = "Data prevista comercialització",
                        .longitud = 50,
                        .enter = TTeclaEnter::BotonDefecto});
    costtotal = CampoImporte({.nombre = "costtotal",
                              .etiqueta = "Cost total prototip o planta pilot:",
                              .obligado = true,
                              .nombreCampo = "Import",
                              .longitud = 13,
                              .enter = TTeclaEnter::Aceptar});
    previsio = CampoImporte({.nombre = "previsio",
                             .etiqueta = "Previsió preu de venda (€):",
                             .obligado = true,
                             .nombreCampo = "Import",
                             .longitud = 13,
                             .enter = TTeclaEnter::Aceptar});

    Columnas({Descripcio, fecha, costtotal, previsio}, TIdFila::Vacio);
    OrdenObligados({Descripcio, previsio, fecha, costtotal});
    FocoAceptar(Descripcio);
}

const TEditorTabla kEditorGridPlantes{"TFGridPlantes", &CrearEditor<TFGridPlantes>};
