#include "framework/PBEditEx.h"

#include "framework/CodPuntos.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextEdit>
#include <QValidator>

namespace {
// Refuses an edit of the user's that would make the text longer than the field's maximum. Text set
// by the program is never refused, and a text already longer can still be shortened.
class LimiteTecleo : public QValidator {
public:
    explicit LimiteTecleo(TPBEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int&) const override { return edit_->AdmiteEdicion(input.size()) ? Acceptable : Invalid; }

private:
    TPBEdit* edit_;
};
}  // namespace

TPBEdit::TPBEdit(QWidget* parent) : TPBEdit(parent, QColor()) {}

TPBEdit::TPBEdit(QWidget* parent, const QColor& fondo) : QLineEdit(parent) {
    setValidator(new LimiteTecleo(this));
    SetColor(fondo.isValid() ? fondo : palette().color(QPalette::Base));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { FLongitudAnterior = int(t.size()); });
}

bool TPBEdit::AdmiteEdicion(qsizetype longitud) const {
    return FEditando == 0 || FLongitudMaxima <= 0 || longitud <= FLongitudMaxima || longitud <= FLongitudAnterior;
}

void TPBEdit::keyPressEvent(QKeyEvent* e) {
    ++FEditando;
    QLineEdit::keyPressEvent(e);
    --FEditando;
}
void TPBEdit::inputMethodEvent(QInputMethodEvent* e) {
    ++FEditando;
    QLineEdit::inputMethodEvent(e);
    --FEditando;
}
void TPBEdit::dropEvent(QDropEvent* e) {
    ++FEditando;
    QLineEdit::dropEvent(e);
    --FEditando;
}
void TPBEdit::contextMenuEvent(QContextMenuEvent* e) {
    ++FEditando;  // the menu's paste
    QLineEdit::contextMenuEvent(e);
    --FEditando;
}
void TPBEdit::mouseReleaseEvent(QMouseEvent* e) {
    ++FEditando;  // pasting the selection with the middle button
    QLineEdit::mouseReleaseEvent(e);
    --FEditando;
}

void TPBEdit::PintarColor(const QColor& color) { campo::PintarFondo(this, {QPalette::Base}, color); }

namespace {
// The fields' fonts are made once and kept for the program's life (never freed after the
// application), so that thousands of fields share them.
const QFont& FuenteCreacion() {
    static const QFont* const fuente = [] {
        auto* f = new QFont(QStringLiteral("Courier New"));
        f->setPointSize(8);
        return f;
    }();
    return *fuente;
}
}  // namespace

const QFont& TPBEditEx::FuenteFormulario() {
    static const QFont* const fuente = [] {
        auto* f = new QFont(QStringLiteral("Arial"));
        f->setStyleHint(QFont::SansSerif);
        f->setPointSize(8);
        return f;
    }();
    return *fuente;
}

TPBEditEx::TPBEditEx(QWidget* parent) : TPBEditEx(parent, FuenteCreacion()) {}

TPBEditEx::TPBEditEx(QWidget* parent, const QFont& fuente) : TPBEditEx(parent, fuente, campo::ColorCampo()) {}

TPBEditEx::TPBEditEx(QWidget* parent, const QFont& fuente, const QColor& fondo) : TPBEdit(parent, fondo) {
    setFont(fuente);
    resize(width(), 14);
    connect(this, &QLineEdit::textChanged, this, &TPBEditEx::alCambiarTexto);
}

void TPBEditEx::SetTextDisabled(const QColor& c) {
    if (c == FTextDisabled) return;
    FTextDisabled = c;
    if (!isEnabled()) update();
}

void TPBEditEx::focusInEvent(QFocusEvent* e) {
    TPBEdit::focusInEvent(e);
    // Text that the enter handler rewrites is no data change.
    const QScopedValueRollback<bool> dentro(FDentroEntradaSalida, true);
    if (Entrar(e->reason(), *this, this, [this] { emit OnEnter(); })) selectAll();
}

void TPBEditEx::focusOutEvent(QFocusEvent* e) {
    TPBEdit::focusOutEvent(e);
    // An exit rule may wait on the network while the user closes the application, which frees
    // this field with its form.
    const QPointer<TPBEditEx> vivo(this);
    const bool antes = FDentroEntradaSalida;
    FDentroEntradaSalida = true;
    Salir(e->reason(), *this, this, [this] { emit OnExit(); });
    if (vivo) FDentroEntradaSalida = antes;
}

void TPBEditEx::alCambiarTexto() {
    if (FAjustandoCaso) return;
    if (FCaracteres != tcNormal) {
        const QString t = text();
        const QString forzado = FCaracteres == tcMayusculas ? t.toUpper() : t.toLower();
        if (forzado != t) {
            const int caret = cursorPosition();
            FAjustandoCaso = true;
            setText(forzado);
            setCursorPosition(qMin(caret, int(forzado.size())));
            FAjustandoCaso = false;
        }
    }
    emit OnChange();
    if (!FDentroEntradaSalida) emit OnCambioDatos();
}

void TPBEditEx::paintEvent(QPaintEvent* e) {
    if (isEnabled()) {
        TPBEdit::paintEvent(e);
        return;
    }
    // A disabled field stays legible, the text in TextDisabled, and looks out of use: a grey border
    // round its background dimmed.
    QPainter p(this);
    QRect area = rect();
    const QColor fondo = campo::Apagado(Color());
    if (hasFrame()) {
        p.fillRect(area, palette().color(QPalette::Disabled, QPalette::Mid));
        area.adjust(1, 1, -1, -1);
    }
    p.fillRect(area, fondo);
    // The text stands where the enabled field shows it (QLineEdit's own text line), so that fields
    // line up whether enabled or not; a text too long keeps the leading characters that fit.
    QStyleOptionFrame opcion;
    initStyleOption(&opcion);
    QRect linea = style()->subElementRect(QStyle::SE_LineEditContents, &opcion, this).marginsRemoved(textMargins());
    linea.adjust(2, 1, -2, -1);  // QLineEdit's horizontal and vertical margins
    p.setFont(font());
    p.setPen(FTextDisabled);
    const QFontMetrics fm(font());
    QString t = text();
    const bool cabe = fm.horizontalAdvance(t) <= linea.width();
    while (!t.isEmpty() && fm.horizontalAdvance(t) > linea.width()) t.chop(1);
    const int tw = fm.horizontalAdvance(t);
    const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
    int x = linea.left();
    if (h & Qt::AlignHCenter) x = linea.left() + (linea.width() - tw) / 2;
    else if (h & Qt::AlignRight) x = linea.right() + 1 - tw;
    const int y = linea.top() + (linea.height() - fm.height() + 1) / 2;
    if (!cabe) p.fillRect(QRect(x, y, tw, fm.height()), fondo);
    p.drawText(x, y + fm.ascent(), t);
}
