/*
 * Edits one staff cost row whose amount is not typed but is the product of hours and hourly cost.
 * Name and post are copied from the staff list that belongs to the cost table being edited. The
 * amount is recomputed on leaving either factor and once more before the obligatory fields are
 * checked.
 */
#include "subforms/UGridPersonalPropi.h"

#include "common/UConstantes.h"
#include "common/UUtilidades.h"
#include "framework/UAyuda00.h"
#include "framework/UServicioAyuda.h"
#include "platform/ModalForms.h"
#include "platform/ProgramFolder.h"
#include "subforms/AsasControl.h"
#include "subforms/UGridCopia.h"

#include <QAction>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

// Own and management costs, dpc and dpcp, share the staff list per, while dpc2 uses perp. For
// another table the result is null, and BtipoClick then opens no picker.
const TDescripcionTabla* ListaPersonalDe(const QString& tablaCostes) {
    if (tablaCostes == QLatin1String(datos::dpc.Nombre) || tablaCostes == QLatin1String(datos::dpcp.Nombre)) return &datos::per;
    if (tablaCostes == QLatin1String(datos::dpc2.Nombre)) return &datos::perp;
    return nullptr;
}

TFGridPersonalPropi::TFGridPersonalPropi(QWidget* parent)
    : TFEditorGasto(parent, QStringLiteral("Despeses del personal propi i contractat dedicat al projecte"),
                    datos::kColumnasCostesPersonal) {
    setObjectName(QStringLiteral("FGridPersonalPropi"));
    // The help button stands at the top right; in the tab order it follows the fields, so that the
    // editor opens on its first field.
    BitBtn2 = new QPushButton(QStringLiteral("AJUDA"), GroupBox1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    DeclararTeclas(BitBtn2, TTeclaEnter::Siguiente);
    Rejilla()->addWidget(BitBtn2, 0, 3, Qt::AlignRight | Qt::AlignTop);

    Persona = CampoSelector({.nombre = "Persona",
                             .etiqueta = "Nom de la persona:",
                             .obligado = true,
                             .nombreCampo = "Nom de la persona",
                             .longitud = 45,
                             .ancho = 45},
                            QStringLiteral("Btipo"), Btipo);
    Cargo = CampoCalculado({.nombre = "Cargo",
                            .etiqueta = "Càrrec que ocupa a l'empresa",
                            .obligado = true,
                            .nombreCampo = "Càrrec que ocupa a l'empresa",
                            .longitud = 35,
                            .ancho = 45});
    CamposTipoActividad(50, 45);
    Horas = CampoImporte(
        {.nombre = "Horas", .etiqueta = "Hores dedicades:", .obligado = true, .nombreCampo = "Hores dedicades", .longitud = 7});
    CosteHoras = CampoImporte({.nombre = "CosteHoras",
                               .etiqueta = "Cost / hora (€):",
                               .obligado = true,
                               .nombreCampo = "Cost / hora (€)",
                               .longitud = 8,
                               .enter = TTeclaEnter::Aceptar});
    Importe = CampoCalculado({.nombre = "Importe", .etiqueta = "Import (€):", .ancho = 16});
    Importe->setAlignment(Qt::AlignRight);
    EncadenarTabulacion(BitBtn2);

    using R = TColumnasDatos;
    // Fields are tied to columns by role, not by position, so the order of this list need not be
    // that of the table.
    ColumnasPorRol({{&R::Persona, Persona},
                    {&R::Cargo, Cargo},
                    {&R::Tipo, recerca},
                    {&R::Actividad, nactivitat},
                    {&R::Horas, Horas},
                    {&R::CosteHora, CosteHoras},
                    {&R::Importe, Importe}},
                   TIdFila::Vacio);
    // Hours and cost come before type and activity here, unlike in the order in which the fields
    // were created.
    OrdenObligados({Persona, Cargo, Horas, CosteHoras, recerca, nactivitat});
    FocoAceptar(Horas);

    // After the amount check of the field left, whatever its outcome.
    connect(Horas, &TPBEditEx::OnExit, this, &TFGridPersonalPropi::CalcularImporte);
    connect(CosteHoras, &TPBEditEx::OnExit, this, &TFGridPersonalPropi::CalcularImporte);
    connect(Btipo, &QPushButton::clicked, this, &TFGridPersonalPropi::BtipoClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TFGridPersonalPropi::BitBtn2Click);
}

void TFGridPersonalPropi::CalcularImporte() {
    // A closing editor checks nothing, so a field may still hold what its check would refuse.
    if (Cerrando()) return;
    // With either factor missing the amount reads 0,00, so a product from earlier values does not
    // stay on show. Otherwise 10 hours at 25,50 give 255.
    if (Horas->text().isEmpty() || CosteHoras->text().isEmpty()) {
        Importe->setText(QStringLiteral("0,00"));
        return;
    }
    Importe->setText(FormatearImporte(ImporteOCero(Horas->text()) * ImporteOCero(CosteHoras->text())));
}

bool TFGridPersonalPropi::CamposObligados() {
    // The hours are checked once more (a refused value stays in the field and stops the row) and the
    // amount recomputed from what the fields now hold.
    if (!SalirImporte(Horas)) return false;
    CalcularImporte();
    return TFEditorFila::CamposObligados();
}

// Lets the user pick a person and copies name and post into the row. Without an owner, a staff
// list for this table or its grid, the click does nothing, and a cancelled picker leaves both
// fields as they were.
void TFGridPersonalPropi::BtipoClick() {
    IPropietarioEditor* p = Propietario();
    const TDescripcionTabla* lista = Grid() ? ListaPersonalDe(Grid()->objectName()) : nullptr;
    TStringAlignGrid* personal = p && lista ? p->Tabla(*lista) : nullptr;
    if (!personal) return;
    using R = TColumnasDatos;
    // The positions come from the description of the list in use, so per and perp need not have
    // the same column layout.
    const int nombre = ColumnaDe(*lista, &R::Persona), cargo = ColumnaDe(*lista, &R::Cargo);
    TFGridCopia selector(nullptr);
    selector.CopiarGrid(personal, {nombre, cargo});
    if (plat::execModal(&selector) != QDialog::Accepted) return;
    // The picker copies every row, title included, so its row number is also valid in personal.
    // The values are then read from that grid itself.
    const int fila = selector.FilaElegida;
    // Shuts out row 0, the title, the -1 of a picker without a choice and a number past the end of
    // the list.
    if (fila < 1 || fila >= personal->RowCount()) return;
    Persona->setText(personal->Cells(nombre, fila));
    Cargo->setText(personal->Cells(cargo, fila));
}

void TFGridPersonalPropi::BitBtn2Click() { ayuda::MostrarAyuda(QStringLiteral("Ajuda42.rvf"), 250, 300, true); }

const TEditorTabla kEditorGridPersonalPropi{"TFGridPersonalPropi", &CrearEditor<TFGridPersonalPropi>};
