#include "subforms/UDeclaracion.h"

#include "common/UMensajes.h"
#include "common/UUtilidades.h"
#include "common/UValidaciones.h"
#include "platform/UTabulacion.h"
#include "framework/PBEditEx.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UFiltroTeclas.h"
#include "framework/UNombresAccesibles.h"
#include "framework/UServicioAyuda.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UPropietarioDeclaracion.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kAnchoCelda = 250;  // a short field; text fields take two cells
constexpr int kEspacio = 12;

QString u8(const char* s) { return QString::fromUtf8(s); }

// The group box takes the focus on Accept, so that the field being left runs its exit check; a
// plain group box would hand the focus on to its first field at once.
class TGrupoFoco : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void focusInEvent(QFocusEvent* e) override { QWidget::focusInEvent(e); }
};

// Text fields take the whole width; amounts, dates and numbers share a line in pairs.
bool Ancho(TTipoDeclaracion t) { return t == TTipoDeclaracion::Texto; }

// Whether a typed character may enter a field of that kind (the whole text decides for the comma).
bool TeclaAdmitida(TTipoDeclaracion tipo, const QString& textoCampo, const QKeyEvent* k) {
    const QString t = k->text();
    if (TeclaAltSinUso(k)) return false;  // a mnemonic that nothing took is no typing
    if (t.isEmpty() || k->modifiers() & Qt::ControlModifier) return true;
    const QChar ch = t.at(0);
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) return true;  // backspace and other controls
    const bool digito = ch >= u'0' && ch <= u'9';
    switch (tipo) {
    case TTipoDeclaracion::Fecha:
    case TTipoDeclaracion::Fecha2000: return digito || ch == u'/' || ch == u'-';
    default: return true;
    }
}

}  // namespace

TFDeclaracion::TFDeclaracion(const TDefinicionDeclaracion& def, QWidget* parent) : QDialog(parent), FDef(def) {
    setObjectName(u8(def.Clase));
    setWindowTitle(u8(def.Titulo));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Construir();
}

void TFDeclaracion::Construir() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(kEspacio, kEspacio, kEspacio, 6);
    lay->setSpacing(6);

    GroupBox1 = new TGrupoFoco(u8(FDef.Grupo), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* rejilla = new QGridLayout(GroupBox1);
    rejilla->setContentsMargins(kEspacio, kEspacio, kEspacio, kEspacio);
    rejilla->setHorizontalSpacing(kEspacio * 2);
    rejilla->setVerticalSpacing(2);
    lay->addWidget(GroupBox1);

    int fila = 0, col = 0;
    for (const TCampoDeclaracion& c : FDef.Campos) {
        auto* e = new TPBEditEx(GroupBox1, TPBEditEx::FuenteFormulario());
        e->setObjectName(u8(c.Nombre));
        e->SetLongitudMaxima(c.Longitud);
        if (c.Obligado) e->SetNombreCampo(u8(c.Obligado));
        auto* l = new QLabel(u8(c.Etiqueta), GroupBox1);
        l->setObjectName(QStringLiteral("Label_") + u8(c.Nombre));
        l->setBuddy(e);
        FCampos << e;
        FEtiquetas << l;
        if (c.Tipo == TTipoDeclaracion::Oculto) {
            e->setEnabled(false);
            e->hide();
            l->hide();
            continue;
        }
        if (c.Tipo == TTipoDeclaracion::Numero) e->setEnabled(false);
        const bool ancho = Ancho(c.Tipo);
        if (ancho && col == 1) {
            fila += 2;
            col = 0;
        }
        const int span = ancho ? 2 : 1;
        e->setFixedWidth(ancho ? 2 * kAnchoCelda + rejilla->horizontalSpacing() : kAnchoCelda);
        if (c.Tipo == TTipoDeclaracion::Importe || c.Tipo == TTipoDeclaracion::Porcentaje)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rejilla->addWidget(l, fila, col, 1, span);
        rejilla->addWidget(e, fila + 1, col, 1, span);
        rejilla->setRowMinimumHeight(fila + 1, e->sizeHint().height() + 8);
        col += span;
        if (col >= 2) {
            fila += 2;
            col = 0;
        }
        e->installEventFilter(this);
        connect(e, &TPBEditEx::OnEnter, this, [this, &c, e] { AlEntrar(c, e); });
        connect(e, &TPBEditEx::OnExit, this, [this, &c, e] { AlSalir(c, e); });
    }

    Aceptar = new QAction(style()->standardIcon(QStyle::SP_DialogOkButton), u8(FDef.TextoAnyadir), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Aceptar->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    Cancelar = new QAction(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel·la"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
    ActionToolBar1 = new QToolBar(this);
    ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ActionToolBar1->setIconSize(QSize(16, 16));
    ActionToolBar1->setMovable(false);
    ActionToolBar1->addAction(Aceptar);
    ActionToolBar1->addSeparator();
    ActionToolBar1->addAction(Cancelar);
    for (QAction* a : {Aceptar, Cancelar})
        if (auto* b = qobject_cast<QToolButton*>(ActionToolBar1->widgetForAction(a))) {
            b->setMinimumWidth(90);
            // Tab reaches the buttons after the last field; a click leaves the focus in the field.
            b->setFocusPolicy(Qt::TabFocus);
            b->installEventFilter(this);
            FBotones << b;
        }
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(ActionToolBar1);
    barra->addStretch();
    lay->addLayout(barra);

    connect(Aceptar, &QAction::triggered, this, &TFDeclaracion::AceptarExecute);
    connect(Cancelar, &QAction::triggered, this, &TFDeclaracion::CancelarExecute);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    QWidget* anterior = nullptr;
    for (QWidget* w : FCampos)
        if (w->isEnabled() && !w->isHidden()) {
            if (anterior) setTabOrder(anterior, w);
            anterior = w;
        }
    for (QWidget* b : FBotones) {
        if (anterior) setTabOrder(anterior, b);
        anterior = b;
    }
    PonerMnemonicos(this);
}

TPBEditEx* TFDeclaracion::Campo(const QString& nombre) const {
    for (TPBEditEx* e : FCampos)
        if (e->objectName() == nombre) return e;
    return nullptr;
}

QLabel* TFDeclaracion::Etiqueta(const QString& nombre) const {
    const int i = int(std::find_if(FCampos.begin(), FCampos.end(), [&](TPBEditEx* e) { return e->objectName() == nombre; }) -
                      FCampos.begin());
    return i < FEtiquetas.size() ? FEtiquetas[i] : nullptr;
}

IPropietarioDeclaracion* TFDeclaracion::PropietarioActual() const {
    return Propietario ? Propietario : PropietarioDeclaracionDe(parentWidget());
}

bool TFDeclaracion::NuevaFila() {
    FAceptado = false;
    FEdicion = false;
    Aceptar->setText(u8(FDef.TextoAnyadir));
    if (!Grid) return false;
    PrepararFilaNueva();
    plat::execModal(this);
    return FAceptado;
}

bool TFDeclaracion::EditarFila() {
    FAceptado = false;
    FEdicion = true;
    Aceptar->setText(QStringLiteral("Modificar"));
    if (!Grid) return false;
    const int fila = Grid->Row();
    for (int i = 0; i < FCampos.size(); ++i) FCampos[i]->setText(Grid->Cells(FDef.Campos[i].Columna, fila));
    plat::execModal(this);
    return FAceptado;
}

bool TFDeclaracion::CamposObligados() {
    QList<int> orden;
    for (int i = 0; i < FCampos.size(); ++i)
        if (FDef.Campos[i].Obligado) orden << i;
    std::stable_sort(orden.begin(), orden.end(),
                     [this](int a, int b) { return FDef.Campos[a].OrdenObligado < FDef.Campos[b].OrdenObligado; });
    for (int i : orden) {
        const TCampoDeclaracion& c = FDef.Campos[i];
        if (c.SoloSi) {
            const TPBEditEx* condicion = Campo(u8(c.SoloSi));
            if (!condicion || condicion->text().isEmpty()) continue;
        }
        if (FCampos[i]->text().isEmpty()) {
            plat::information(QStringLiteral("El camp \"") + u8(c.Obligado) + QStringLiteral("\" no pot estar buit"), {}, this);
            FCampos[i]->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void TFDeclaracion::EscribirFila() {
    const int fila = Grid->Row();
    for (int i = 0; i < FCampos.size(); ++i) Grid->SetCells(FDef.Campos[i].Columna, fila, FCampos[i]->text());
}

void TFDeclaracion::VaciarCampos() {
    for (int i = 0; i < FCampos.size(); ++i)
        if (FDef.Campos[i].Tipo != TTipoDeclaracion::Numero) FCampos[i]->clear();
}

void TFDeclaracion::EnfocarPrimerCampo() {
    for (TPBEditEx* e : FCampos)
        if (e->isEnabled() && !e->isHidden()) {
            e->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void TFDeclaracion::RefrescarAltos() {
    if (!FDef.Propietario) return;
    if (IPropietarioDeclaracion* p = PropietarioActual()) p->AjustarFilasDeclaracion(Grid);
}

void TFDeclaracion::AceptarExecute() {
    if (!Grid) return;
    if (!CamposObligados()) return;
    // Leaving the field runs its exit check; a refused value takes the focus back and stops here.
    GroupBox1->setFocus(Qt::OtherFocusReason);
    if (!GroupBox1->hasFocus()) return;
    EscribirFila();
    if (FDef.Propietario)
        if (IPropietarioDeclaracion* p = PropietarioActual()) p->ActualizarTotalesDeclaracion(Grid);
    if (FEdicion) {
        FAceptado = true;
        accept();
        RefrescarAltos();
        Grid->viewport()->update();
        return;
    }
    if (!Grid->Cells(FDef.ColumnaClave, 1).isEmpty()) {
        const int nueva = Grid->RowCount();
        Grid->SetRowCount(nueva + 1);
        // A row past the end may hold cells kept aside from an earlier, longer table.
        for (int c = 0; c <= Grid->ColCount(); ++c) Grid->SetCells(c, nueva, QString());
        RefrescarAltos();
        Grid->viewport()->update();
        Grid->SetRow(nueva);
    }
    PrepararFilaNueva();
    VaciarCampos();
    EnfocarPrimerCampo();
}

void TFDeclaracion::CancelarExecute() {
    FAceptado = false;
    if (Grid) {
        RefrescarAltos();
        Grid->viewport()->update();
    }
    reject();
}

void TFDeclaracion::Rechazar(TPBEditEx* campo, const QString& mensaje) {
    plat::information(mensaje, {}, this);
    DevolverFoco(campo);
}

void TFDeclaracion::AlEntrar(const TCampoDeclaracion& c, TPBEditEx* e) {
    if (c.Tipo == TTipoDeclaracion::Importe) e->setText(LimpiarImporte(e->text()));
    // Help on the first shareholder's figures: only while the table is still empty.
    // Shown beside the field, so that what the user types goes on reaching the field.
    if (c.Ayuda && e->text().isEmpty() && Grid && Grid->RowCount() == 2 && Grid->Cells(FDef.ColumnaClave, 1).isEmpty())
        ayuda::MostrarAyudaJunto(e, ayuda::FicheroAyudaCampo(c.Ayuda), 295, 350);
}

void TFDeclaracion::AlSalir(const TCampoDeclaracion& c, TPBEditEx* e) {
    QString valor = e->text();
    if (valor.isEmpty()) return;
    QString codigo;
    switch (c.Tipo) {
    case TTipoDeclaracion::Importe: {
        if (!vImporte(valor, codigo)) return Rechazar(e, ObtenerMensaje(codigo));
        QString limitado = valor, mensaje;
        if (!vLongitudMaxima(limitado, c.Longitud, mensaje)) return Rechazar(e, mensaje);
        e->setText(valor);
        return;
    }
    case TTipoDeclaracion::Porcentaje:
        if (!vPorcentaje(valor, codigo)) return Rechazar(e, ObtenerMensaje(codigo));
        e->setText(FormatearImporte(TextoANumero(valor)));
        PorcentajeAdmitido(e);
        return;
    case TTipoDeclaracion::Fecha:
        if (!vFecha(valor, codigo)) return Rechazar(e, ObtenerMensaje(codigo));
        e->setText(valor);
        return;
    case TTipoDeclaracion::Fecha2000:
        if (!vFecha2000(valor, codigo)) return Rechazar(e, QStringLiteral("La data ha de ser posterior a 01/01/2000"));
        e->setText(valor);
        return;
    default: return;
    }
}

bool TFDeclaracion::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress && FBotones.contains(qobject_cast<QWidget*>(obj))) {
        // A focused button: Enter presses it (as the space bar does), not the default button.
        const int k = static_cast<QKeyEvent*>(ev)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            static_cast<QToolButton*>(obj)->click();
            return true;
        }
    }
    if (ev->type() == QEvent::KeyPress) {
        const int i = int(FCampos.indexOf(qobject_cast<TPBEditEx*>(obj)));
        if (i >= 0) {
            auto* k = static_cast<QKeyEvent*>(ev);
            const TCampoDeclaracion& c = FDef.Campos[i];
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                if (c.EnterAcepta) AceptarExecute();
                else focusNextChild();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                CancelarExecute();
                return true;
            }
            if (c.Tipo == TTipoDeclaracion::Importe) return teclas::FiltrarTeclaImporte(FCampos[i], k);
            if (!TeclaAdmitida(c.Tipo, FCampos[i]->text(), k)) return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

void TFDeclaracion::keyPressEvent(QKeyEvent* e) {
    // What reaches the dialog itself: Enter is the default button, Esc is Cancel with its
    // recomputation.
    if (e->key() == Qt::Key_Escape) return CancelarExecute();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return AceptarExecute();
    QDialog::keyPressEvent(e);
}

void TFDeclaracion::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    adjustSize();
    if (QScreen* s = QApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    EnfocarPrimerCampo();
}

bool TFDeclaracion::focusNextPrevChild(bool siguiente) { return tabulacion::Pasar(this, siguiente); }
