/*
 * Builds the editor of a collaboration expense row, tying each field to its column by role and the
 * row's id to a field of its own. Entidad and ID are hidden fields, so their values travel with
 * the row without being shown. LeerCampos adds one thing to the base behaviour: it carries a
 * preset expense type over.
 */
#include "subforms/UGridColaboracion.h"

#include <QGroupBox>
#include <QPushButton>

TFGridColaboracion::TFGridColaboracion(QWidget* parent)
    : TFEditorGasto(parent, QStringLiteral("Despeses de col·laboracions externes"), datos::kColumnasColaboracion) {
    setObjectName(QStringLiteral("FGridColaboracion"));
    Entidad = CampoOculto({.nombre = "Entidad"});
    Btipo = new QPushButton(QStringLiteral("V"), GroupBox1);
    Btipo->setObjectName(QStringLiteral("Btipo"));
    Btipo->setAutoDefault(false);
    Btipo->hide();
    Actividad = CampoTexto({.nombre = "Actividad",
                            .etiqueta = "Actuació subcontratada:",
                            .obligado = true,
                            .nombreCampo = "Actuació subcontratada",
                            .longitud = 80});
    // The kind and the activity take any length here, unlike the other expense editors.
    CamposTipoActividad(0, 10);
    Horas = CampoImporte(
        {.nombre = "Horas", .etiqueta = "Hores dedicades:", .obligado = true, .nombreCampo = "Hores dedicades", .longitud = 7});
    std::tie(Importenoiva, Importe) = CamposImportes("Importenoiva", "Importe");
    ID = CampoOculto({.nombre = "ID", .longitud = 10});

    using R = TColumnasDatos;
    ColumnasPorRol({{&R::Entidad, Entidad},
                    {&R::Descripcion, Actividad},
                    {&R::Tipo, recerca},
                    {&R::Actividad, nactivitat},
                    {&R::Horas, Horas},
                    {&R::Importe, Importenoiva},
                    {&R::ImporteIVA, Importe}},
                   TIdFila::Columna, ID);
    OrdenObligados({Actividad, Horas, Importe, recerca, nactivitat, Importenoiva});
    FocoAceptar(Actividad);
}

// The type is saved before the base call and written back after it, so whatever that call does to
// recerca is undone.
void TFGridColaboracion::LeerCampos() {
    // A preset expense type (its button hidden) stays for the next row.
    const bool fijo = BitBtnrecerca->isHidden();
    // isHidden tells whether the button itself was hidden; testing isVisible instead would also
    // take a button in a window not yet shown for a preset.
    const QString tipo = recerca->text();
    TFEditorFila::LeerCampos();
    if (fijo) recerca->setText(tipo);
}

const TEditorTabla kEditorGridColaboracion{"TFGridColaboracion", &CrearEditor<TFGridColaboracion>};
