/*
 * Builds the editor of a plain expense row: its own description and two amounts, plus the type and
 * activity fields of the base class, each tied to a column by role.
 */
#include "subforms/UGridAltres.h"

TFGridAltres::TFGridAltres(QWidget* parent) : TFEditorGasto(parent, QStringLiteral("Despeses"), datos::kColumnasAltres) {
    setObjectName(QStringLiteral("FGridAltres"));
    Descripcio = CampoTexto({.nombre = "Descripcio",
                             .etiqueta = "Descripció de la despesa:",
                             .obligado = true,
                             .nombreCampo = "Descripció de la despesa",
                             .longitud = 80});
    // Sets up recerca and nactivitat, so it has to run before ColumnasPorRol and OrdenObligados
    // take those pointers.
    CamposTipoActividad(50, 10);
    std::tie(Importenoiva, Importe) = CamposImportes("Importenoiva", "Importe");

    using R = TColumnasDatos;
    ColumnasPorRol({{&R::Descripcion, Descripcio},
                    {&R::Tipo, recerca},
                    {&R::Actividad, nactivitat},
                    {&R::Importe, Importenoiva},
                    {&R::ImporteIVA, Importe}},
                   TIdFila::Vacio);
    OrdenObligados({Descripcio, recerca, nactivitat, Importe, Importenoiva});
    FocoAceptar(Descripcio);
}

const TEditorTabla kEditorGridAltres{"TFGridAltres", &CrearEditor<TFGridAltres>};
