#include "subforms/UGridAltres.h"

#include <QPushButton>

TFGridAltres::TFGridAltres(QWidget* parent)
    : TFEditorFila(parent, QStringLiteral("Despeses"), QStringLiteral("Dades de la despesa")) {
    setObjectName(QStringLiteral("FGridAltres"));
    Descripcio = CampoTexto({.nombre = "Descripcio",
                             .etiqueta = "Descripció de la despesa:",
                             .obligado = true,
                             .nombreCampo = "Descripció de la despesa",
                             .longitud = 80});
    recerca = CampoSelector({.nombre = "recerca",
                             .etiqueta = "Tipus despesa:",
                             .obligado = true,
                             .nombreCampo = "Recerca o desenv.",
                             .longitud = 50,
                             .ancho = 10},
                            QStringLiteral("BitBtnrecerca"), BitBtnrecerca);
    nactivitat = CampoSelector({.nombre = "nactivitat",
                                .etiqueta = "Activitat:",
                                .obligado = true,
                                .nombreCampo = "Activitat",
                                .longitud = 50,
                                .ancho = 10},
                               QStringLiteral("BitBtnnactivitat"), BitBtnnactivitat);
    Importenoiva = CampoImporte({.nombre = "Importenoiva",
                                 .etiqueta = "Import sense IVA (€):",
                                 .obligado = true,
                                 .nombreCampo = "Import sense IVA",
                                 .longitud = 13});
    Importe = CampoImporte({.nombre = "Importe",
                            .etiqueta = "Import amb IVA (€):",
                            .obligado = true,
                            .nombreCampo = "Import amb IVA",
                            .longitud = 13,
                            .enter = TTeclaEnter::Aceptar});

    Columnas({Descripcio, recerca, nactivitat, Importenoiva, Importe}, TIdFila::Vacio);
    OrdenObligados({Descripcio, recerca, nactivitat, Importe, Importenoiva});
    FocoAceptar(Descripcio);
    connect(BitBtnrecerca, &QPushButton::clicked, this, [this] { ElegirTipoDespesa(recerca); });
    connect(BitBtnnactivitat, &QPushButton::clicked, this, [this] { ElegirActividad(nactivitat); });
}

const TEditorTabla kEditorGridAltres{"TFGridAltres", &CrearEditor<TFGridAltres>};
