#include "subforms/UGridRolActivitat.h"

#include "framework/Uoperaciones_grids.h"
#include "subforms/AsasControl.h"
#include "subforms/UGridDetallPersonal.h"

TFGridRolActivitat::TFGridRolActivitat(QWidget* parent)
    : TFEditorFila(parent, QStringLiteral("Rol - Activitat"), QStringLiteral("Rol - Activitat")) {
    setObjectName(QStringLiteral("FGridRolActivitat"));
    nom = CampoCalculado(
        {.nombre = "nom", .etiqueta = "Activitat", .obligado = true, .nombreCampo = "Activitat", .longitud = 80, .ancho = 8});
    provincia = CampoTexto({.nombre = "provincia",
                            .etiqueta = "Rol en l'activitat",
                            .obligado = true,
                            .nombreCampo = "Rol en l'activitat",
                            .longitud = 250,
                            .ancho = 60});
    hores_dedicacio = CampoOculto({.nombre = "hores_dedicacio", .longitud = 7});
    dedicacio_anual = CampoOculto({.nombre = "dedicacio_anual", .longitud = 7});
    Columnas({nom, provincia, hores_dedicacio, dedicacio_anual}, TIdFila::Vacio);
    OrdenObligados({nom, provincia});
    FocoAceptar(provincia);
}

void TFGridRolActivitat::AsignarGrid(TStringAlignGrid* grid, const QString& tablaPersonal) {
    TFEditorFila::AsignarGrid(grid);
    FTablaPersonal = tablaPersonal;
}

QString TFGridRolActivitat::TablaRoles() const { return QString::fromLatin1(DatosRoles().Nombre); }

const TDescripcionTabla& TFGridRolActivitat::DatosRoles() const {
    if (Grid() && Grid()->objectName() == QStringLiteral("gridResDesPerGes")) return datos::rolActivitatGes;
    return FTablaPersonal == QLatin1String(datos::perp.Nombre) ? datos::rolActivitatp : datos::rolActivitat;
}

void TFGridRolActivitat::LeerCampos() {
    const QString actividad = nom->text();
    const QString rol = provincia->text();
    TFEditorFila::LeerCampos();
    IPropietarioEditor* p = Propietario();
    TStringAlignGrid* roles = p ? p->Tabla(DatosRoles()) : nullptr;
    if (!roles || !Detalle) return;
    const QString persona = Detalle->Persona->text();
    using R = TColumnasDatos;
    const TDescripcionTabla& d = DatosRoles();
    const int cActividad = ColumnaDe(d, &R::Actividad), cPersona = ColumnaDe(d, &R::Persona), cRol = ColumnaDe(d, &R::Rol);
    bool hay = false;
    for (int r = 1; r < roles->RowCount(); ++r) {
        if (roles->Cells(cActividad, r) != actividad || roles->Cells(cPersona, r) != persona) continue;
        roles->SetCells(cRol, r, rol);
        hay = true;
    }
    if (!hay)
        AnyadirFilaGrid(roles, FilaPorRoles(d, roles->ColCount() + 1,
                                            {{&R::Actividad, actividad}, {&R::Persona, persona}, {&R::Rol, rol}}));
}
