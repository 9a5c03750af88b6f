/*
 * Builds a modal dialog of fields for one grid row, loads the row into them in edit mode, checks
 * what is typed and writes the result back. The field builders collect every control in FCampos,
 * and Columnas then picks those whose positions match grid columns. The grid has to be assigned
 * before the mode, because edit mode reads its current row at once. An accept moves the focus,
 * runs the checks, gathers the texts into valores and hands those to EscribirFila. Field exits and
 * key presses come in separately, through signals and an event filter, and FCerrando silences the
 * exit checks during closing.
 */
#include "subforms/UEditorFila.h"

#include "common/UMensajes.h"
#include "common/UUtilidades.h"
#include "common/UValidaciones.h"
#include "framework/UCampos.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UFiltroTeclas.h"
#include "framework/UNombresAccesibles.h"
#include "platform/UTabulacion.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/AsasControl.h"
#include "subforms/UGridCopia.h"
#include "subforms/UPintarListas.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

// The search starts at w itself and climbs its parents, so the nearest owner wins. A null widget,
// or a chain without an owner, gives null, which callers have to expect.
IPropietarioEditor* PropietarioDe(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (auto* p = dynamic_cast<IPropietarioEditor*>(w)) return p;
    }
    return nullptr;
}

QString TextoCampo(const QWidget* campo) { return TextoDeControl(campo); }

void PonerTextoCampo(QWidget* campo, const QString& texto) { PonerTextoDeControl(campo, texto); }

// ---- TMemoLimitado ----

TMemoLimitado::TMemoLimitado(QWidget* parent) : TMemoEx(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, &TMemoLimitado::recortarLineas);
}

// An empty memo has one block, so it counts as one line and not as zero.
int TMemoLimitado::Lineas() const { return document()->blockCount(); }

// "ab", a break and "cd" are 5 characters in 2 lines, which gives 5 + 2 - 1 = 6. An empty memo
// gives 0 + 1 - 1 = 0.
int TMemoLimitado::longitudGuardada() const {
    // Stored with CR LF: every line break counts two characters.
    return int(toPlainText().size()) + Lineas() - 1;
}

void TMemoLimitado::recortarLineas() {
    // Removing text emits textChanged again and calls this slot from inside itself; FRecortando
    // ends that inner call. A limit of 0 or less means no limit.
    if (FRecortando || FMaximoLineas <= 0 || Lineas() <= FMaximoLineas) return;
    FRecortando = true;
    const QTextBlock ultimo = document()->findBlockByNumber(FMaximoLineas - 1);
    QTextCursor c(document());
    // A block's length includes its separator, so this is the end of the last line kept, and the
    // cut takes the break after it too. With a limit of 2 and "a", "b", "c" on three lines, the
    // second block starts at 2 with length 2, the cut starts at 3 and "a", "b" remain without an
    // empty third line.
    c.setPosition(ultimo.position() + ultimo.length() - 1);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    FRecortando = false;
}

void TMemoLimitado::keyPressEvent(QKeyEvent* e) {
    const bool salto = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // At the line limit Enter is swallowed here, before the base class can add a line that
    // recortarLineas would cut away again together with the text pushed onto it.
    if (salto && EnLimite()) {
        e->accept();
        return;
    }
    const QString t = e->text();
    const bool caracter = salto || (!t.isEmpty() && t.at(0).isPrint());
    // A selection lets the key through, since the typed character replaces it. Otherwise Enter
    // needs room for two characters and any other key for one: with 9 of 10 stored, a letter fits
    // and Enter does not.
    if (caracter && FLongitudMaxima > 0 && !textCursor().hasSelection() &&
        longitudGuardada() + (salto ? 2 : 1) > FLongitudMaxima) {
        e->accept();
        return;
    }
    TMemoEx::keyPressEvent(e);
}

void TMemoLimitado::insertFromMimeData(const QMimeData* source) {
    if (FLongitudMaxima <= 0 || !source->hasText()) {
        TMemoEx::insertFromMimeData(source);
        return;
    }
    const QString seleccion = textCursor().selectedText();  // paragraph breaks as U+2029
    // The text about to be replaced frees its room, counted as it is stored: size() counts each
    // paragraph break once, and the second term adds its other character.
    const int quitado = int(seleccion.size()) + int(seleccion.count(QChar(0x2029)));
    int sitio = FLongitudMaxima - (longitudGuardada() - quitado);
    QString entra;
    for (const QChar c : SaltosLF(source->text())) {
        const int cuesta = c == QLatin1Char('\n') ? 2 : 1;
        // Stopping at the first character that does not fit keeps the paste an unbroken beginning
        // of the source. With a maximum of 10, 8 stored and 2 of those selected, the room is 10 -
        // (8 - 2) = 4: "x", a break and "y" use it up, and whatever follows is dropped.
        if (cuesta > sitio) break;
        entra += c;
        sitio -= cuesta;
    }
    // With a selection, even an empty text is inserted, so that the paste still removes what was
    // selected.
    if (!entra.isEmpty() || !seleccion.isEmpty()) insertPlainText(entra);
}

// ---- TFEditorFila ----

int TFEditorFila::AnchoTitulo(const QString& titulo) {
    QFont fuente = QApplication::font("QMdiSubWindowTitleBar");
    fuente.setBold(true);
    return QFontMetrics(fuente).horizontalAdvance(titulo) + 140;
}

TFEditorFila::TFEditorFila(QWidget* parent, const QString& caption, const QString& grupo) : QDialog(parent) {
    // A single border and only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(caption);

    auto* principal = new QVBoxLayout(this);
    // The dialog keeps to the size its layout asks for. Derived editors add their fields after
    // this constructor, and the window grows with them without being resized by hand.
    principal->setSizeConstraint(QLayout::SetFixedSize);
    principal->setContentsMargins(8, 8, 8, 6);
    GroupBox1 = new QGroupBox(grupo, this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    FRejilla = new QGridLayout(GroupBox1);
    FRejilla->setHorizontalSpacing(8);
    FRejilla->setVerticalSpacing(6);
    FRejilla->setColumnStretch(2, 1);
    principal->addWidget(GroupBox1);
    // The window is as wide as its title needs in the window manager's title bar (its buttons and
    // margins beside it), so that a long title such as the staff editors' is never elided.
    GroupBox1->setMinimumWidth(AnchoTitulo(caption));

    Aceptar = new QAction(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Accepta"), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Aceptar->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    Cancelar = new QAction(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel·la"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));

    FBarras = new QHBoxLayout;
    FBarras->addStretch(1);
    ActionToolBar1 = crearBarra(Aceptar, QStringLiteral("ActionToolBar1"));
    ActionToolBar2 = crearBarra(Cancelar, QStringLiteral("ActionToolBar2"));
    FBarras->addWidget(ActionToolBar1);
    FBarras->addWidget(ActionToolBar2);
    principal->addLayout(FBarras);

    connect(Aceptar, &QAction::triggered, this, &TFEditorFila::AceptarExecute);
    connect(Cancelar, &QAction::triggered, this, &TFEditorFila::CancelarExecute);
}

TFEditorFila::~TFEditorFila() {
    // The fields outlive this part of the editor while the dialog is torn down: no exit check or
    // key routing may reach it then.
    FCerrando = true;
    // FTeclas and FCampos hold plain pointers and nothing takes a deleted widget out of them, so a
    // registered or declared control has to live until this destructor runs.
    for (QObject* w : FTeclas.keys()) w->removeEventFilter(this);
    for (QWidget* w : FCampos) disconnect(w, nullptr, this, nullptr);
}

IPropietarioEditor* TFEditorFila::Propietario() const {
    if (Formulario) return Formulario;
    // FGrid is a QPointer: with no grid set, or after the grid is deleted, null goes in and null
    // comes back.
    return PropietarioDe(FGrid);
}

QString TFEditorFila::TextoErrorEscritura(int m) {
    return m == 1 ? QStringLiteral("No s'ha pogut modificar la fila de la taula. Les dades continuen al formulari.")
                  : QStringLiteral("No s'ha pogut afegir la fila a la taula. Les dades continuen al formulari.");
}

QToolBar* TFEditorFila::crearBarra(QAction* accion, const QString& nombre) {
    auto* barra = new QToolBar(this);
    barra->setObjectName(nombre);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barra->setIconSize(QSize(16, 16));
    barra->setMovable(false);
    barra->addAction(accion);
    // Tab reaches the tool-bar buttons, a click does not focus them: the field keeps the focus while
    // the row is accepted with the mouse.
    if (QWidget* b = barra->widgetForAction(accion)) {
        b->setFocusPolicy(Qt::TabFocus);
        registrar(b, {TTeclaEnter::Siguiente, TFiltroTeclas::Ninguno});
    }
    return barra;
}

QToolBar* TFEditorFila::AnyadirBarra(QAction* accion, const QString& nombre) {
    QToolBar* barra = crearBarra(accion, nombre);
    // The index is looked up on each call, so several added bars stand in the order of their
    // calls. That is also their tab order, because completarTeclado walks this layout from left to
    // right; a bar added after the first show is not chained.
    FBarras->insertWidget(FBarras->indexOf(ActionToolBar1), barra);
    return barra;
}

// ---- declaration of fields ----

TPBEditEx* TFEditorFila::crearEdit(const TDefCampo& d) {
    auto* e = new TPBEditEx(GroupBox1, TPBEditEx::FuenteFormulario());
    e->setObjectName(d.nombre);
    e->SetObligado(d.obligado);
    e->SetNombreCampo(d.nombreCampo);
    e->SetLongitudMaxima(d.longitud);
    int caracteres = d.ancho;
    // An explicit width wins. Otherwise the maximum length sets it within limits: length 3 gives 8
    // characters, 20 gives 20 and 200 gives 50, while a field without a maximum gets 30.
    if (caracteres <= 0) caracteres = d.longitud <= 0 ? 30 : std::clamp(d.longitud, 8, 50);
    const QFontMetrics fm(e->font());
    e->setFixedWidth(fm.horizontalAdvance(QLatin1Char('0')) * caracteres + 12);
    // Being in FCampos is what makes a field take part in the emptying, in the restoring after a
    // failed write and in the default order of the required-field check.
    FCampos << e;
    return e;
}

void TFEditorFila::PonerEnRejilla(QWidget* campo, const QString& etiqueta, QWidget* boton, QWidget* buddy) {
    const bool memo = qobject_cast<TMemoEx*>(campo) != nullptr;
    if (!etiqueta.isEmpty()) {
        auto* l = new QLabel(etiqueta, GroupBox1);
        l->setObjectName(QStringLiteral("Label") + campo->objectName());
        // The label's mnemonic focuses its buddy. A picker passes its button here, because its
        // read-only field has a no-focus policy.
        l->setBuddy(buddy ? buddy : campo);
        FRejilla->addWidget(l, FFilaRejilla, 0, memo ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (boton) {
        // The picker button right beside its field.
        auto* junto = new QHBoxLayout;
        junto->setSpacing(4);
        junto->addWidget(campo);
        junto->addWidget(boton);
        junto->addStretch(1);
        FRejilla->addLayout(junto, FFilaRejilla, 1);
    } else {
        FRejilla->addWidget(campo, FFilaRejilla, 1, Qt::AlignLeft);
    }
    ++FFilaRejilla;
}

void TFEditorFila::registrar(QWidget* w, const TTeclas& t) {
    // A second registration of the same widget replaces both its Enter action and its filter,
    // which lets an editor change a declared field through DeclararTeclas.
    FTeclas.insert(w, t);
    w->installEventFilter(this);
}

void TFEditorFila::DeclararTeclas(QWidget* w, TTeclaEnter enter, TFiltroTeclas filtro) { registrar(w, {enter, filtro}); }

void TFEditorFila::EncadenarTabulacion(QWidget* w) {
    // Each call links the new control behind the last one, so the order of the calls is the tab
    // order. The first control is remembered as the place where completarTeclado starts looking
    // for the initial focus.
    if (FUltimoTab) QWidget::setTabOrder(FUltimoTab, w);
    else FPrimerTab = w;
    FUltimoTab = w;
}

TPBEditEx* TFEditorFila::CampoTexto(const TDefCampo& d) {
    TPBEditEx* e = crearEdit(d);
    registrar(e, {d.enter, TFiltroTeclas::Ninguno});
    PonerEnRejilla(e, d.etiqueta);
    EncadenarTabulacion(e);
    return e;
}

TPBEditEx* TFEditorFila::CampoImporte(const TDefCampo& d) {
    TDefCampo def = d;
    // A length of 10 gives 14 characters; a length of 0 gives 12.
    if (def.ancho <= 0) def.ancho = std::max(def.longitud + 4, 12);  // room for the thousands points
    TPBEditEx* e = crearEdit(def);
    e->setAlignment(Qt::AlignRight);
    registrar(e, {d.enter, TFiltroTeclas::Importe});
    PonerEnRejilla(e, d.etiqueta);
    EncadenarTabulacion(e);
    // Edited without thousands points and without a ",00" that says nothing.
    connect(e, &TPBEditEx::OnEnter, this, [e] { e->setText(LimpiarImporte(e->text())); });
    // The exit check is the counterpart of the clean-up on entering: the field gets back the text
    // as vImporte leaves it.
    connect(e, &TPBEditEx::OnExit, this, [this, e] { SalirImporte(e); });
    return e;
}

TPBEditEx* TFEditorFila::CampoFecha(const TDefCampo& d) {
    TDefCampo def = d;
    if (def.ancho <= 0) def.ancho = 12;
    TPBEditEx* e = crearEdit(def);
    registrar(e, {d.enter, TFiltroTeclas::Ninguno});
    PonerEnRejilla(e, d.etiqueta);
    EncadenarTabulacion(e);
    connect(e, &TPBEditEx::OnExit, this, [this, e] { SalirFecha(e); });
    return e;
}

TPBEditEx* TFEditorFila::CampoSelector(const TDefCampo& d, const QString& nombreBoton, QPushButton*& boton) {
    TPBEditEx* e = crearEdit(d);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->SetColor(Qt::white);
    boton = new QPushButton(QStringLiteral("V"), GroupBox1);
    boton->setObjectName(nombreBoton);
    boton->setAutoDefault(false);
    boton->setDefault(false);
    boton->setFixedSize(26, e->sizeHint().height() + 2);
    e->SetCompoFoco(boton);
    // Key routing and the tab stop belong to the button, not to the field, so the field is not
    // registered at all. The caller receives the button through the reference and connects its
    // click.
    registrar(boton, {TTeclaEnter::Siguiente, TFiltroTeclas::Ninguno});
    PonerEnRejilla(e, d.etiqueta, boton, boton);
    EncadenarTabulacion(boton);
    return e;
}

TPBEditEx* TFEditorFila::CampoCalculado(const TDefCampo& d) {
    TPBEditEx* e = crearEdit(d);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->SetColor(Qt::white);
    // The field is neither registered for keys nor chained for Tab, yet crearEdit has put it in
    // FCampos, so it is emptied and restored with the others.
    PonerEnRejilla(e, d.etiqueta);
    return e;
}

TPBEditEx* TFEditorFila::CampoOculto(const TDefCampo& d) {
    TPBEditEx* e = crearEdit(d);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    // The field is in no layout and takes no grid row. Without the explicit hide it would appear
    // with the group box, as child widgets do when their parent is shown.
    e->hide();
    return e;
}

TMemoLimitado* TFEditorFila::CampoMemo(const TDefCampo& d, int maximoLineas, int alturaLineas) {
    auto* m = new TMemoLimitado(GroupBox1);
    m->setObjectName(d.nombre);
    m->SetObligado(d.obligado);
    m->SetNombreCampo(d.nombreCampo);
    m->SetLongitudMaxima(d.longitud);
    m->SetMaximoLineas(maximoLineas);
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(8);
    m->setFont(f);
    const QFontMetrics fm(f);
    const int caracteres = d.ancho > 0 ? d.ancho : 60;
    m->setFixedSize(fm.horizontalAdvance(QLatin1Char('0')) * caracteres + 24,
                    fm.lineSpacing() * alturaLineas + 2 * m->frameWidth() + 8);
    FCampos << m;
    registrar(m, {TTeclaEnter::NuevaLinea, TFiltroTeclas::Ninguno});
    PonerEnRejilla(m, d.etiqueta);
    EncadenarTabulacion(m);
    return m;
}

void TFEditorFila::FiltrarTeclas(QWidget* campo, TFiltroTeclas filtro) {
    // Just the filter changes and the Enter action stays. A control that is not registered is
    // passed over.
    auto it = FTeclas.find(campo);
    if (it != FTeclas.end()) it->filtro = filtro;
}

void TFEditorFila::Columnas(const QList<QWidget*>& campos, TIdFila id) {
    // The position in this list is the grid column: CargarFila reads column c into entry c, and
    // LeerCampos builds valores in the same order.
    FColumnas = campos;
    FId = id;
}

void TFEditorFila::OrdenObligados(const QList<QWidget*>& campos) { FObligados = campos; }

// ---- the protocol ----

void TFEditorFila::AsignarGrid(TStringAlignGrid* grid) { FGrid = grid; }

void TFEditorFila::AsignarModo(int m) {
    modo = m;
    if (modo == 0) {
        Aceptar->setText(QStringLiteral("Afegir"));
    } else if (modo == 1) {
        // The row number is taken once, here, and EscribirFila writes to that same row, even if
        // the grid's current row has changed in the meantime.
        fila = FGrid ? FGrid->Row() : 0;
        CargarFila();
    }
}

void TFEditorFila::CargarFila() {
    if (!FGrid) return;
    for (int c = 0; c < FColumnas.size(); ++c) {
        PonerTextoCampo(FColumnas[c], FGrid->Cells(c, fila));
        // A long text shows from its beginning.
        if (auto* e = qobject_cast<QLineEdit*>(FColumnas[c])) e->setCursorPosition(0);
    }
}

void TFEditorFila::LeerCampos() {
    valores.clear();
    for (int c = 0; c < FColumnas.size(); ++c) {
        const bool id = FId == TIdFila::Propio && c == FColumnas.size() - 1;
        // In add mode the id field's own text is ignored and a new number goes into the row. With
        // three columns and Propio, valores is the first two texts and then SiguienteId; in edit
        // mode it is all three texts.
        valores << (id && modo != 1 ? SiguienteId() : TextoCampo(FColumnas[c]));
    }
    if (FId == TIdFila::Vacio) valores << QString();
    // The fields are already empty when this returns. An override that calls the base has to take
    // what it needs from valores, or read its fields beforehand.
    VaciarCampos();
}

void TFEditorFila::VaciarCampos() {
    for (QWidget* w : FCampos) PonerTextoCampo(w, QString());
}

QString TFEditorFila::SiguienteId() const {
    qint32 mayor = 0;
    if (FGrid) {
        // The column index one past the last regular column addresses the hidden cell that holds
        // the id.
        const int oculta = FGrid->ColCount();
        for (int r = 1; r < FGrid->RowCount(); ++r) {
            qint32 n = 0;
            // Cells that do not read as an integer are skipped. Ids 3, 7 and an empty cell give 8,
            // gaps are not filled, and a grid without ids gives 1. Row 0 is not looked at.
            if (ConvertirEntero(FGrid->Cells(oculta, r), &n) && n > mayor) mayor = n;
        }
    }
    return QString::number(mayor + 1);
}

bool TFEditorFila::CamposObligados() {
    // Without a declared order the fields are checked as they were declared. The check ends at the
    // first empty one, so the order decides which message the user sees.
    const QList<QWidget*>& orden = FObligados.isEmpty() ? FCampos : FObligados;
    for (QWidget* w : orden) {
        const std::unique_ptr<TCampo> c = CrearCampo(w);
        const TDatosCampo* d = c ? c->Datos() : nullptr;
        if (!d || !d->Obligado() || !c->Vacio()) continue;
        // Even a field marked as required is passed over here unless it is an edit, or a memo in
        // an editor that called ObligadosConMemos(true).
        const ILecturaFormulario::TClase clase = c->Clase();
        if (clase != ILecturaFormulario::TClase::Edit && (clase != ILecturaFormulario::TClase::Memo || !FMemosObligados))
            continue;
        AvisoCampoVacio(d->NombreCampo());
        c->Foco()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return ReglasAceptar();
}

void TFEditorFila::AvisoCampoVacio(const QString& nombre) {
    plat::information(QStringLiteral("El camp \"") + nombre + QStringLiteral("\" no pot estar buit."), {}, this);
}

void TFEditorFila::AceptarExecute() {
    QWidget* foco = FFocoAceptar;
    if (!foco && !FCampos.isEmpty()) foco = FCampos.first();
    if (foco) {
        // Leaving the current field runs its exit check, which may keep the focus there.
        foco->setFocus(Qt::OtherFocusReason);
        // If the focus did not arrive, an exit check has refused the field and shown its message,
        // so the accept ends quietly. QApplication::focusWidget belongs to the active window; when
        // that is another one, the dialog's own focus widget is asked.
        const bool tiene = isActiveWindow() ? QApplication::focusWidget() == foco : focusWidget() == foco;
        if (!tiene) return;
    }
    if (!CamposObligados()) return;
    // This copy has to come before LeerCampos, which empties the fields. It covers every declared
    // field, including those that are not columns.
    const QStringList tecleado = textosCampos();
    LeerCampos();
    if (EscribirFila()) {
        // The typed row is not lost: the fields get it back for another try.
        restaurarCampos(tecleado);
        plat::error(TextoErrorEscritura(modo), {}, this);
        return;
    }
    // In add mode the dialog stays open, with the fields emptied by LeerCampos and the focus
    // already on the field for the next row.
    if (modo == 1) accept();
}

void TFEditorFila::CancelarExecute() { reject(); }

bool TFEditorFila::EscribirFila() {
    // The result is true on failure. A missing or deleted grid counts as one, so the user gets the
    // message and the typed text back.
    if (!FGrid) return true;
    return modo == 1 ? ModificarFilaGrid(FGrid, fila, valores) : AnyadirFilaGrid(FGrid, valores);
}

QStringList TFEditorFila::textosCampos() const {
    QStringList t;
    for (const QWidget* w : FCampos) t << TextoCampo(w);
    return t;
}

void TFEditorFila::restaurarCampos(const QStringList& textos) {
    // Texts and fields are matched by position, so FCampos must not change between textosCampos
    // and this call.
    for (int i = 0; i < FCampos.size() && i < textos.size(); ++i) PonerTextoCampo(FCampos[i], textos[i]);
}

// ---- exit checks ----

bool TFEditorFila::SalirImporte(TPBEditEx* campo) {
    // An empty amount is accepted on leaving; whether it may stay empty is decided at accept, by
    // the required-field check.
    if (FCerrando || campo->text().isEmpty()) return true;
    QString valor = campo->text(), codigo;
    if (!vImporte(valor, codigo)) {
        plat::information(ObtenerMensaje(codigo, QStringLiteral("cat")), {}, this);
        DevolverFoco(campo);
        return false;
    }
    // The length check works on a copy, so valor stays as vImporte left it. The field is written
    // after both checks pass, and a refused amount therefore keeps what the user typed.
    QString limitado = valor, mensaje;
    if (!vLongitudMaxima(limitado, campo->LongitudMaxima(), mensaje)) {
        plat::information(mensaje, {}, this);
        DevolverFoco(campo);
        return false;
    }
    campo->setText(valor);
    return true;
}

bool TFEditorFila::SalirFecha(TPBEditEx* campo) {
    if (FCerrando || campo->text().isEmpty()) return true;
    QString valor = campo->text(), codigo;
    if (vFecha(valor, codigo)) {
        // The text vFecha leaves in valor replaces the typed one; a refused date stays in the
        // field as typed.
        campo->setText(valor);
        return true;
    }
    plat::information(ObtenerMensaje(codigo, QStringLiteral("cat")), {}, this);
    DevolverFoco(campo);
    return false;
}

bool TFEditorFila::ReglaIVA(TPBEditEx* sinIva, TPBEditEx* conIva) {
    const std::optional<double> sin = ValorImporte(sinIva->text()), con = ValorImporte(conIva->text());
    // An amount that does not read is its own field's refusal, not this rule's.
    if (!sin || !con) return true;
    // Equal amounts pass: 100 without and 100 with VAT is accepted, 100 and 99 is refused.
    if (*con < *sin) {
        plat::information(QStringLiteral("L'import sense IVA no pot ser superior a l'import amb IVA"), {}, this);
        sinIva->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// ---- pickers ----

namespace {
class AmbitoVacio : public IAmbitoProyecto {
public:
    QString AmbitoProyecto() const override { return QString(); }
};

void AnchosSelector(TFGridCopia& selector) {
    selector.StringGrid1->SetColWidths(0, 60);
    selector.StringGrid1->SetColWidths(1, 580);
}

// The activities as the pickers show them: number, then name.
void CopiarActividades(TFGridCopia& selector, const TStringAlignGrid* act) {
    using R = TColumnasDatos;
    selector.CopiarGrid(act, {ColumnaDe(datos::act, &R::Actividad), ColumnaDe(datos::act, &R::Nombre)});
}
}  // namespace

void TFEditorFila::ElegirTipoDespesa(TPBEditEx* campo) {
    IPropietarioEditor* propietario = Propietario();
    // Neither the owner nor its activities table is required here: without the table the
    // activities are not copied, and without an owner the types are loaded with an empty project
    // scope.
    TStringAlignGrid* act = propietario ? propietario->Tabla(datos::act) : nullptr;
    TFGridCopia selector(nullptr);
    if (act) CopiarActividades(selector, act);
    try {
        if (propietario) selector.CargarTiposDespesa(*propietario);
        else selector.CargarTiposDespesa(AmbitoVacio());
    } catch (const std::exception&) {
        return;  // the list cannot be read: the field stays as it was
    }
    AnchosSelector(selector);
    if (plat::execModal(&selector) == QDialog::Accepted) campo->setText(selector.CodigoElegido);
}

void TFEditorFila::ElegirActividad(TPBEditEx* campo) {
    IPropietarioEditor* propietario = Propietario();
    TStringAlignGrid* act = propietario ? propietario->Tabla(datos::act) : nullptr;
    // Unlike the expense type picker, this one has nothing to list without the activities table,
    // so it does not open.
    if (!act) return;
    TFGridCopia selector(nullptr);
    CopiarActividades(selector, act);
    selector.setWindowTitle(QStringLiteral("Activitat"));
    selector.StringGrid1->SetColCount(2);
    AnchosSelector(selector);
    if (plat::execModal(&selector) == QDialog::Accepted) campo->setText(selector.CodigoElegido);
}

// ---- keys and life cycle ----

bool TFEditorFila::filtroAdmite(TFiltroTeclas f, const QString& texto, const QKeyEvent* k) const {
    if (f == TFiltroTeclas::Ninguno) return true;
    const QString t = k->text();
    // Only typed characters are filtered: editing keys, backspace and Ctrl shortcuts pass.
    if (t.isEmpty() || !t.at(0).isPrint() || (k->modifiers() & Qt::ControlModifier)) return true;
    const QChar c = t.at(0);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return true;
    // Digits have passed by now. After a comma nothing else does: "12,5" takes a 0 but not a "-".
    // Without a comma "-" and "/" are accepted as well, so "3" can become "3/".
    if (texto.contains(QLatin1Char(','))) return false;
    return c == QLatin1Char('-') || c == QLatin1Char('/');
}

bool TFEditorFila::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    const auto it = FTeclas.constFind(o);
    if (it == FTeclas.constEnd()) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const TTeclas t = *it;
    switch (k->key()) {
    case Qt::Key_Escape: CancelarExecute(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button is clicked whatever Enter action it was registered with, so this test
        // has to come before the switch on t.enter.
        if (auto* b = qobject_cast<QAbstractButton*>(o)) {
            b->click();
            return true;
        }
        switch (t.enter) {
        case TTeclaEnter::Siguiente: focusNextChild(); return true;
        case TTeclaEnter::Aceptar:
        case TTeclaEnter::BotonDefecto: AceptarExecute(); return true;
        // Returning false hands the key on to the memo, whose own handler applies the line and
        // length limits.
        case TTeclaEnter::NuevaLinea: return false;  // the memo breaks the line while it is below its limit
        }
        return true;
    default: break;
    }
    // Alt and a letter that no caption or command uses is a mnemonic missed, not typing.
    if (TeclaAltSinUso(k)) return true;
    // An amount takes what the form's amounts take: a point before the last digits is the decimal
    // point and anything else is refused with its message when the field is left, never dropped.
    if (t.filtro == TFiltroTeclas::Importe) {
        // The cast holds because registrar, which fills FTeclas, accepts widgets and nothing else.
        if (teclas::FiltrarTeclaImporte(static_cast<QWidget*>(o), k)) return true;
    } else if (!filtroAdmite(t.filtro, TextoCampo(static_cast<QWidget*>(o)), k)) {
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TFEditorFila::keyPressEvent(QKeyEvent* e) {
    // What reaches the dialog itself (a check box, the group box): Enter is the default button,
    // Esc cancels as everywhere.
    switch (e->key()) {
    case Qt::Key_Escape:
        e->accept();
        CancelarExecute();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        AceptarExecute();
        return;
    default: QDialog::keyPressEvent(e);
    }
}

void TFEditorFila::completarTeclado() {
    if (FTecladoCompleto) return;
    FTecladoCompleto = true;
    for (int i = 0; i < FBarras->count(); ++i) {
        // The stretch at the start of the layout has no widget; the cast then gives null and the
        // item is skipped.
        auto* barra = qobject_cast<QToolBar*>(FBarras->itemAt(i)->widget());
        if (!barra) continue;
        for (QAction* a : barra->actions())
            if (QWidget* b = barra->widgetForAction(a); b && b->focusPolicy() != Qt::NoFocus) EncadenarTabulacion(b);
    }
    PonerMnemonicos(this);
    NombrarControles(this);
    // The window would start on whatever its focus chain holds first (the tool-bar buttons, made
    // with the window): it starts on the first control of the tab order that takes the focus.
    for (QWidget* w = FPrimerTab; w; w = w->nextInFocusChain()) {
        // isHidden tells whether a control was hidden explicitly. isVisible would not do, since
        // the dialog is not on screen yet and its children would all count as invisible.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden()) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
        // The focus chain is a ring, so without this stop the loop would not end when no control
        // in it can take the focus.
        if (w == FUltimoTab) break;
    }
}

void TFEditorFila::showEvent(QShowEvent* e) {
    // An earlier done() leaves the flag set; an editor that is shown again needs its exit checks
    // back.
    FCerrando = false;
    completarTeclado();
    QDialog::showEvent(e);
    pintar_listas::CentrarEnPantalla(this);
}

// Tab on the dialog and the focusNextChild call for Enter both come through here, so the two move
// in the same order.
bool TFEditorFila::focusNextPrevChild(bool siguiente) { return tabulacion::Pasar(this, siguiente); }

// accept(), reject() and the close box all end in done(), so setting the flag here covers each of
// them. It has to be set before the base call, which hides the window and takes the focus from the
// current field.
void TFEditorFila::done(int r) {
    // The field that has the focus is left as the window closes: no check runs then.
    FCerrando = true;
    QDialog::done(r);
}
