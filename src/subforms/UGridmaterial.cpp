#include "subforms/UGridmaterial.h"

TFGridmaterial::TFGridmaterial(QWidget* parent)
    : TFEditorGasto(parent, QStringLiteral("Despeses d'inversions materials i immaterials"), datos::kColumnasMaterial) {
    setObjectName(QStringLiteral("FGridmaterial"));
    despesa = CampoTexto({.nombre = "despesa",
                          .etiqueta = "Descripció de la despesa:",
                          .obligado = true,
                          .nombreCampo = "Descripció de la despesa",
                          .longitud = 80});
    proveidor = CampoOculto({.nombre = "proveidor", .longitud = 80});
    CamposTipoActividad(50, 10);
    quantia = CampoImporte(
        {.nombre = "quantia", .etiqueta = "Quantitat:", .obligado = true, .nombreCampo = "Quantía", .longitud = 7});
    std::tie(importnoiva, import) = CamposImportes("importnoiva", "import");

    using R = TColumnasDatos;
    ColumnasPorRol({{&R::Descripcion, despesa},
                    {&R::Proveedor, proveidor},
                    {&R::Tipo, recerca},
                    {&R::Actividad, nactivitat},
                    {&R::Cantidad, quantia},
                    {&R::Importe, importnoiva},
                    {&R::ImporteIVA, import}},
                   TIdFila::Columna);
    OrdenObligados({despesa, quantia, import, recerca, nactivitat, importnoiva});
    FocoAceptar(despesa);
}

const TEditorTabla kEditorGridmaterial{"TFGridmaterial", &CrearEditor<TFGridmaterial>};
