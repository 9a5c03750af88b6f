#include "subforms/UGridPersonalSimple.h"

#include "framework/Uoperaciones_grids.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "subforms/AsasControl.h"
#include "subforms/UGridDetallPersonal.h"

#include <QAction>
#include <QToolBar>

QString MayusculasAZ(const QString& texto) {
    QString r = texto;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

TFGridPersonalSimple::TFGridPersonalSimple(QWidget* parent)
    : TFEditorFila(parent, QStringLiteral("Dades del personal intern que participen al projecte"),
                   QStringLiteral("Dades del personal intern que participen al projecte")) {
    setObjectName(QStringLiteral("FGridPersonalSimple"));
    nom = CampoTexto({.nombre = "nom", .etiqueta = "Nom", .obligado = true, .nombreCampo = "Nom", .longitud = 80, .ancho = 50});
    provincia = CampoTexto(
        {.nombre = "provincia", .etiqueta = "Càrrec", .obligado = true, .nombreCampo = "Càrrec", .longitud = 80, .ancho = 50});
    Columnas({nom, provincia}, TIdFila::Columna);
    FocoAceptar(nom);

    DadesAddicionals = new QAction(QStringLiteral("Dades addicionals"), this);
    DadesAddicionals->setObjectName(QStringLiteral("DadesAddicionals"));
    DadesAddicionals->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    AnyadirBarra(DadesAddicionals, QStringLiteral("ActionToolBar3"));
    connect(DadesAddicionals, &QAction::triggered, this, &TFGridPersonalSimple::DadesAddicionalsExecute);
}

QString TFGridPersonalSimple::TextoNombreExiste() {
    return QStringLiteral("Aquest nom ja existeix a la taula \"Dades de personal intern que participen al projecte\"");
}

void TFGridPersonalSimple::CargarFila() {
    TFEditorFila::CargarFila();
    FNombreCargado = nom->text();
    FCargoCargado = provincia->text();
}

void TFGridPersonalSimple::LeerCampos() {
    FNombreEscrito = nom->text();
    FCargoEscrito = provincia->text();
    TFEditorFila::LeerCampos();
}

bool TFGridPersonalSimple::NombreExiste(const TStringAlignGrid* personal, const QString& nuevo, const QString& cargado, int m) {
    if (m == 1 && nuevo == cargado) return false;
    if (!personal) return false;
    // The row being edited still holds its loaded name, so a rename that only changes the case of
    // a-z letters is refused as well.
    const QString clave = MayusculasAZ(nuevo);
    const int nombre = ColumnaDe(datos::per, &TColumnasDatos::Persona);  // perp alike
    bool existe = false;
    for (int r = 1; r < personal->RowCount(); ++r) {
        if (MayusculasAZ(personal->Cells(nombre, r)) != clave) continue;
        plat::information(TextoNombreExiste(), {}, this);
        existe = true;
    }
    return existe;
}

bool TFGridPersonalSimple::ReglasAceptar() { return !NombreExiste(Grid(), nom->text(), FNombreCargado, modo); }

bool TFGridPersonalSimple::EscribirFila() {
    if (TFEditorFila::EscribirFila()) return true;
    if (modo == 1 && (FNombreEscrito != FNombreCargado || FCargoEscrito != FCargoCargado)) PropagarCambio();
    OrdenarGrid(Grid(), ColumnaDe(datos::per, &TColumnasDatos::Persona));
    return false;
}

void TFGridPersonalSimple::PropagarCambio() {
    IPropietarioEditor* p = Propietario();
    if (!p || !Grid()) return;
    using R = TColumnasDatos;
    const bool participante = Grid()->objectName() == QLatin1String(datos::perp.Nombre);
    using TTablas = QList<const TDescripcionTabla*>;
    const TTablas roles =
        participante ? TTablas{&datos::rolActivitatp} : TTablas{&datos::rolActivitat, &datos::rolActivitatGes};
    const TTablas costes = participante ? TTablas{&datos::dpc2} : TTablas{&datos::dpc, &datos::dpcp};
    for (const TDescripcionTabla* d : roles) {
        TStringAlignGrid* g = p->Tabla(*d);
        if (!g) continue;
        const int persona = ColumnaDe(*d, &R::Persona);
        for (int r = 1; r < g->RowCount(); ++r)
            if (g->Cells(persona, r) == FNombreCargado) g->SetCells(persona, r, FNombreEscrito);
    }
    for (const TDescripcionTabla* d : costes) {
        TStringAlignGrid* g = p->Tabla(*d);
        if (!g) continue;
        const int persona = ColumnaDe(*d, &R::Persona), cargo = ColumnaDe(*d, &R::Cargo);
        for (int r = 1; r < g->RowCount(); ++r) {
            if (g->Cells(persona, r) != FNombreCargado || g->Cells(cargo, r) != FCargoCargado) continue;
            g->SetCells(persona, r, FNombreEscrito);
            g->SetCells(cargo, r, FCargoEscrito);
        }
    }
}

void TFGridPersonalSimple::AbrirDetalle() {
    TFGridDetallPersonal detalle(nullptr);
    detalle.Formulario = Propietario();
    detalle.AsignarGrid(Grid());
    detalle.AsignarModo(1);
    plat::execModal(&detalle);
}

void TFGridPersonalSimple::DadesAddicionalsExecute() {
    if (!Grid()) return;
    if (modo == 1) {
        AbrirDetalle();
        return;
    }
    if (!CamposObligados()) return;
    nom->setFocus(Qt::OtherFocusReason);
    LeerCampos();
    AnyadirFilaGrid(Grid(), valores);
    Grid()->SetRow(Grid()->RowCount() - 1);
    AbrirDetalle();
    OrdenarGrid(Grid(), ColumnaDe(datos::per, &TColumnasDatos::Persona));
}

const TEditorTabla kEditorGridPersonalSimple{"TFGridPersonalSimple", &CrearEditor<TFGridPersonalSimple>};
