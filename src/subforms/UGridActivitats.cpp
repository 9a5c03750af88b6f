/*
 * Edits one activity row. The constructor builds the fields and lists them as the row's columns;
 * leaving either date field runs SalirFechaActividad, which checks the dates against the project
 * period of the owning form and then against each other. Dates that pass go on to
 * CalcularDuracion, while a refused date leaves the length empty. The activity number is derived
 * from the table's row count through NumeroActividades, so no counter is stored here.
 */
#include "subforms/UGridActivitats.h"

#include "common/UMensajes.h"
#include "common/UUtilidades.h"
#include "framework/UDespachadorSalida.h"
#include "platform/MessageBoxes.h"
#include "subforms/AsasControl.h"

namespace {
// The date of a text; an invalid date when it holds none.
QDate Fecha(const QString& texto) {
    // An invalid QDate sorts before every valid one, so the date checks test isValid before they
    // compare; otherwise a missing end date would look earlier than the start.
    if (texto.isEmpty()) return QDate();
    try {
        return TextoAFecha(texto);
    } catch (const std::exception&) {
        return QDate();
    }
}
}  // namespace

TFGridActivitats::TFGridActivitats(QWidget* parent)
    : TFEditorFila(parent, QStringLiteral("Activitats"), QStringLiteral("Activitats")) {
    setObjectName(QStringLiteral("FGridActivitats"));
    num = CampoCalculado({.nombre = "num", .etiqueta = "Núm:", .longitud = 2, .ancho = 4});
    Persona = CampoTexto({.nombre = "Persona", .etiqueta = "Nom:", .obligado = true, .nombreCampo = "Nom", .longitud = 80});
    datainici = CampoTexto({.nombre = "datainici",
                            .etiqueta = "Data inici:",
                            .obligado = true,
                            .nombreCampo = "Data inici",
                            .longitud = 10,
                            .ancho = 12});
    datafi = CampoTexto(
        {.nombre = "datafi", .etiqueta = "Data fi:", .obligado = true, .nombreCampo = "Data fi", .longitud = 10, .ancho = 12});
    durada = CampoCalculado({.nombre = "durada", .etiqueta = "Durada:", .longitud = 10, .ancho = 12});
    descripcio = CampoMemo(
        {.nombre = "descripcio", .etiqueta = "Descripció:", .obligado = true, .nombreCampo = "Descripció", .longitud = 4000},
        12, 12);
    resultat = CampoMemo({.nombre = "resultat",
                          .etiqueta = "Resultat / Lliurables:",
                          .obligado = true,
                          .nombreCampo = "Resultat / Lliurables",
                          .longitud = 4000},
                         6, 6);
    Cargo = CampoOculto({.nombre = "Cargo", .longitud = 50});

    for (TPBEditEx* f : {datainici, datafi}) {
        FiltrarTeclas(f, TFiltroTeclas::FechaActividad);
        connect(f, &TPBEditEx::OnExit, this, [this, f] { SalirFechaActividad(f); });
    }
    Columnas({num, Persona, datainici, datafi, durada, descripcio, resultat, Cargo}, TIdFila::Propio);
    OrdenObligados({Persona, datainici, datafi, descripcio, resultat});
    ObligadosConMemos(true);
    FocoAceptar(Persona);
}

int TFGridActivitats::NumeroActividades() const {
    const TStringAlignGrid* g = Grid();
    if (!g) return 0;
    const int n = g->RowCount() - 1;
    // One row without a name stands for an empty table, so the first activity gets number 1. With
    // two or more rows, names are not looked at and each row counts.
    if (n == 1 && g->Cells(ColumnaDe(datos::act, &TColumnasDatos::Nombre), 1).isEmpty()) return 0;
    return n;
}

void TFGridActivitats::AsignarModo(int m) {
    TFEditorFila::AsignarModo(m);
    if (m == 0) num->setText(QString::number(NumeroActividades() + 1));
}

void TFGridActivitats::LeerCampos() {
    const int antes = NumeroActividades();
    TFEditorFila::LeerCampos();
    // AsignarModo numbered the current row antes + 1, so the next one gets antes + 2: with 3
    // activities, 4 and then 5. The count is taken before the base call so that nothing the call
    // does to the table can shift it.
    num->setText(QString::number(antes + 2));
}

void TFGridActivitats::CalcularDuracion() {
    if (!datainici->text().isEmpty() && !datafi->text().isEmpty())
        durada->setText(DuracionEnAnyos(datafi->text(), datainici->text()));
    else durada->clear();
}

void TFGridActivitats::SalirFechaActividad(TPBEditEx* campo) {
    // Closing the editor also takes the focus from the field; a message or a focus change must not
    // come up then.
    if (Cerrando()) return;
    if (campo->text().isEmpty()) {
        CalcularDuracion();
        return;
    }
    QString valor = campo->text(), codigo;
    if (!vFecha(valor, codigo)) {
        plat::information(ObtenerMensaje(codigo, QStringLiteral("cat")), {}, this);
        DevolverFoco(campo);
        durada->clear();  // no length from a date that is none
        return;
    }
    campo->setText(valor);

    // Without an owner both limits stay empty, which ends in the same message as a project whose
    // dates are not filled in.
    IPropietarioEditor* propietario = Propietario();
    const QString inicioProyecto = propietario ? propietario->dginiral() : QString();
    const QString finProyecto = propietario ? propietario->dgfinral() : QString();
    if (inicioProyecto.isEmpty() || finProyecto.isEmpty()) {
        plat::information(QStringLiteral("Primerament han de introduir les dates d'inici i fi del projecte ."), {}, this);
        datainici->clear();
        datafi->clear();
        datainici->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Each check on its own, whichever date was left. A refused date stays for the user to correct
    // and gives no length.
    const QDate desde = Fecha(inicioProyecto), hasta = Fecha(finProyecto);
    bool rechazada = false;
    auto rechazar = [&](TPBEditEx* fecha, const QString& mensaje) {
        plat::information(mensaje, {}, this);
        DevolverFoco(fecha);
        rechazada = true;
    };
    QDate inicio = Fecha(datainici->text());
    if (inicio.isValid() && desde.isValid() && inicio < desde) {
        rechazar(datainici, QStringLiteral("La data d'inici ha de ser posterior a la data d'inici del projecte."));
        // Dropping the refused date skips the order check below, so one wrong start is not
        // reported twice. With a project starting on 01/01/2024, a start of 15/12/2023 and an end
        // of 01/11/2023 give the first message and not the third.
        inicio = QDate();
    }
    QDate fin = Fecha(datafi->text());
    if (fin.isValid() && hasta.isValid() && fin > hasta) {
        rechazar(datafi, QStringLiteral("La data de fi ha de ser anterior a la data de fi del projecte."));
        fin = QDate();
    }
    // The comparisons are strict: an activity may start and end on the same day, and may touch
    // both limits of the project.
    if (inicio.isValid() && fin.isValid() && inicio > fin)
        rechazar(datafi, QStringLiteral("La data de fi ha de ser posterior a data d'inici."));
    // The refused text is still in its field, so CalcularDuracion would compute a length from it.
    if (rechazada) durada->clear();
    else CalcularDuracion();
}

const TEditorTabla kEditorGridActivitats{"TFGridActivitats", &CrearEditor<TFGridActivitats>};
