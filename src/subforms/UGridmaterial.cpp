#include "subforms/UGridmaterial.h"

#include <QPushButton>

TFGridmaterial::TFGridmaterial(QWidget* parent)
    : TFEditorFila(parent, QStringLiteral("Despeses d'inversions materials i immaterials"),
                   QStringLiteral("Dades de la despesa")) {
    setObjectName(QStringLiteral("FGridmaterial"));
    despesa = CampoTexto({.nombre = "despesa",
                          .etiqueta = "Descripció de la despesa:",
                          .obligado = true,
                          .nombreCampo = "Descripció de la despesa",
                          .longitud = 80});
    proveidor = CampoOculto({.nombre = "proveidor", .longitud = 80});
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
    quantia = CampoImporte(
        {.nombre = "quantia", .etiqueta = "Quantitat:", .obligado = true, .nombreCampo = "Quantía", .longitud = 7});
    importnoiva = CampoImporte({.nombre = "importnoiva",
                                .etiqueta = "Import sense IVA (€):",
                                .obligado = true,
                                .nombreCampo = "Import sense IVA",
                                .longitud = 13});
    import = CampoImporte({.nombre = "import",
                           .etiqueta = "Import amb IVA (€):",
                           .obligado = true,
                           .nombreCampo = "Import amb IVA",
                           .longitud = 13,
                           .enter = TTeclaEnter::Aceptar});

    Columnas({despesa, proveidor, recerca, nactivitat, quantia, importnoiva, import}, TIdFila::Columna);
    OrdenObligados({despesa, quantia, import, recerca, nactivitat, importnoiva});
    FocoAceptar(despesa);
    connect(BitBtnrecerca, &QPushButton::clicked, this, [this] { ElegirTipoDespesa(recerca); });
    connect(BitBtnnactivitat, &QPushButton::clicked, this, [this] { ElegirActividad(nactivitat); });
}

const TEditorTabla kEditorGridmaterial{"TFGridmaterial", &CrearEditor<TFGridmaterial>};
