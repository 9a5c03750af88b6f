#include "subforms/UGridColaboracion.h"

#include <QGroupBox>
#include <QPushButton>

TFGridColaboracion::TFGridColaboracion(QWidget* parent)
    : TFEditorFila(parent, QStringLiteral("Despeses de col·laboracions externes"), QStringLiteral("Dades de la despesa")) {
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
    recerca = CampoSelector(
        {.nombre = "recerca", .etiqueta = "Tipus despesa:", .obligado = true, .nombreCampo = "Recerca o desenv.", .ancho = 10},
        QStringLiteral("BitBtnrecerca"), BitBtnrecerca);
    nactivitat = CampoSelector(
        {.nombre = "nactivitat", .etiqueta = "Activitat:", .obligado = true, .nombreCampo = "Activitat", .ancho = 10},
        QStringLiteral("BitBtnnactivitat"), BitBtnnactivitat);
    Horas = CampoImporte(
        {.nombre = "Horas", .etiqueta = "Hores dedicades:", .obligado = true, .nombreCampo = "Hores dedicades", .longitud = 7});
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
    ID = CampoOculto({.nombre = "ID", .longitud = 10});

    Columnas({Entidad, Actividad, recerca, nactivitat, Horas, Importenoiva, Importe, ID}, TIdFila::Columna);
    OrdenObligados({Actividad, Horas, Importe, recerca, nactivitat, Importenoiva});
    FocoAceptar(Actividad);
    connect(BitBtnrecerca, &QPushButton::clicked, this, [this] { ElegirTipoDespesa(recerca); });
    connect(BitBtnnactivitat, &QPushButton::clicked, this, [this] { ElegirActividad(nactivitat); });
}

void TFGridColaboracion::LeerCampos() {
    // A preset expense type (its button hidden) stays for the next row.
    const bool fijo = BitBtnrecerca->isHidden();
    const QString tipo = recerca->text();
    TFEditorFila::LeerCampos();
    if (fijo) recerca->setText(tipo);
}

const TEditorTabla kEditorGridColaboracion{"TFGridColaboracion", &CrearEditor<TFGridColaboracion>};
