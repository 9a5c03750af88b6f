#include "framework/UInfoErrores2.h"

#include "common/FicheroDatos.h"

#include "framework/Uoperaciones_grids.h"

#include "framework/UFSolicitud.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/ProgramFolder.h"
#include "platform/TStringAlignGrid.h"

#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
const QString kSufijo = QStringLiteral("-Sol·licitud: ");
QPrinter* g_impresora = nullptr;
}  // namespace

THintConFont::THintConFont(QWidget* parent) : THintWindow(parent) {
    QFont f(QStringLiteral("Arial"), 10);
    f.setItalic(true);
    setFont(f);
    SetColor(QColor(255, 255, 0));
}

TFErrores::TFErrores(QWidget* owner) : TDockableForm(owner, QStringLiteral("FErrores")) {
    setWindowTitle(QStringLiteral("Errors"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    resize(487, 228);
    grid_ = new TStringAlignGrid(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->SetFixedRows(0);
    grid_->SetColCount(1);
    grid_->SetRowCount(1);
    grid_->SetColWidths(0, 471);
    grid_->SetDefaultRowHeight(20);
    QFont f(QStringLiteral("Courier New"), 8);
    f.setBold(true);
    grid_->setFont(f);
    grid_->SetRowSelect(true);
    grid_->setWordWrap(true);
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->viewport()->setCursor(Qt::PointingHandCursor);
    // Rows are as high as their wrapped text: draw the text wrapped, never elided.
    grid_->SetOnDrawCell([this](QPainter& p, int col, int row, const QRect& r, bool seleccionada) {
        const QPalette& pal = grid_->palette();
        QColor fondo = grid_->CellColor(col, row);
        if (!fondo.isValid()) fondo = Qt::white;
        p.fillRect(r, seleccionada ? pal.color(QPalette::Highlight) : fondo);
        p.setPen(seleccionada ? pal.color(QPalette::HighlightedText) : QColor(Qt::black));
        p.setFont(grid_->font());
        p.drawText(r.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, grid_->Cells(col, row));
        p.setPen(QColor(224, 224, 224));
        p.drawLine(r.bottomLeft(), r.bottomRight());
    });
    grid_->viewport()->installEventFilter(this);
    grid_->installEventFilter(this);  // Enter on a row goes to its field, as a double click
    Cuerpo()->addWidget(grid_);
    connect(grid_, &TStringAlignGrid::DblClick, this, &TFErrores::gridDblClick);
    hint_ = new THintConFont(this);
    hint_->SetHidePause(150000);
    AjustarFilas();
}

TFErrores::~TFErrores() = default;

void TFErrores::SetImpresora(QPrinter* impresora) { g_impresora = impresora; }

bool TFErrores::Vacia() const { return grid_->RowCount() == 1 && grid_->Cells(0, 0).isEmpty(); }

void TFErrores::AnyadirError(const QString& Solicitud, const QString& Mensaje, QWidget* Control, int Fila) {
    int fila;
    if (Vacia()) {
        fila = 0;
    } else {
        fila = grid_->RowCount();
        grid_->SetRowCount(fila + 1);
    }
    grid_->SetCells(0, fila, QStringLiteral("[Error] ") + Mensaje + kSufijo + Solicitud);
    grid_->SetCells(1, fila, Control ? Control->objectName() : QString());
    grid_->SetCells(2, fila, QString::number(Fila));
    while (controles_.size() <= fila) controles_.append(nullptr);
    controles_[fila] = Control;
    AjustarFilas();
    ActualizarTitulo();
}

int TFErrores::AlturaFilas() const {
    int filas = 2 * grid_->frameWidth();
    for (int r = 0; r < grid_->RowCount(); ++r) filas += grid_->rowHeight(r);
    // A few pixels over the sum, so that rounding in the dock layout never adds a scroll bar.
    const int holgura = 4;
    return filas + holgura + std::max(0, TDockableForm::sizeHint().height() - grid_->sizeHint().height());
}

QSize TFErrores::sizeHint() const {
    QSize s = TDockableForm::sizeHint();
    if (alturaPreferida_ > 0) s.setHeight(alturaPreferida_);
    return s;
}

void TFErrores::ActualizarTitulo() {
    // The count tells the user how much is left without scrolling through the list.
    setWindowTitle(Vacia() ? QStringLiteral("Errors") : QStringLiteral("Errors (%1)").arg(grid_->RowCount()));
}

void TFErrores::Limpiar() { VaciarFilas(); }

void TFErrores::VaciarFilas() {
    for (int r = 0; r < grid_->RowCount(); ++r) grid_->SetCells(0, r, QString());
    grid_->SetRowCount(1);
    for (int c = 1; c <= 2; ++c) grid_->SetCells(c, 0, QString());
    controles_.clear();
    AjustarFilas();
    ActualizarTitulo();
}

QString TFErrores::NombreSolicitud(const QString& texto) {
    const int p = texto.indexOf(kSufijo);
    return p < 0 ? QString() : texto.mid(p + kSufijo.size());
}

int TFErrores::LineasFila(int fila) const {
    const int caracteres = static_cast<int>((grid_->width() - 25) / 7.2);
    QString t = grid_->Cells(0, fila);
    t.replace(QLatin1Char('\''), QLatin1Char('#')).replace(QLatin1Char('"'), QLatin1Char('#'));
    return LineasTexto(t, caracteres + 1);
}

void TFErrores::AjustarFilas() {
    for (int r = 0; r < grid_->RowCount(); ++r) {
        grid_->SetRowHeights(r, 15 * LineasFila(r));
        grid_->SetRowColor(r, r % 2 == 0 ? QColor(255, 251, 240) : QColor(Qt::white));
    }
}

void TFErrores::FormResize() {
    if (width() > 300) grid_->SetColWidths(0, grid_->width() - 25);
    AjustarFilas();
    grid_->viewport()->update();
}

void TFErrores::resizeEvent(QResizeEvent* e) {
    TDockableForm::resizeEvent(e);
    FormResize();
}

void TFErrores::gridDblClick() {
    if (Vacia()) return;
    const int fila = grid_->Row();
    const QString nombre = NombreSolicitud(grid_->Cells(0, fila));
    const QString control = grid_->Cells(1, fila);
    const QString filaTabla = grid_->Cells(2, fila);
    ISolicitudesAbiertas* abiertas = FPrincipal();
    if (!abiertas) return;
    TFSolicitud* destino = nullptr;
    for (TFSolicitud* s : abiertas->Solicitudes())
        if (s && s->Nombre() == nombre) {
            destino = s;
            break;
        }
    // A closed application opens the way the applications panel opens it; when it cannot be
    // opened the user has been told why, and there is nothing to go to.
    if (!destino) destino = abiertas->AbrirSolicitudPorNombre(nombre);
    if (!destino) return;
    // A finding whose control still lives in the target form (its own or an embedded frame's) goes
    // to that very control; otherwise the name is looked up among the form's components and its
    // frames' controls, in the order the form registered them.
    QWidget* vivo = fila < controles_.size() ? controles_[fila].data() : nullptr;
    if (vivo && destino->isAncestorOf(vivo) && vivo->objectName() == control) {
        destino->MostrarControl(vivo);
        if (filaTabla == QLatin1String("-1")) return;
        if (auto* tabla = qobject_cast<TStringAlignGrid*>(vivo)) {
            tabla->SetRow(filaTabla.toInt());
            emit tabla->Click();
        }
        return;
    }
    destino->MostrarControlPorNombre(control);
    if (filaTabla == QLatin1String("-1")) return;
    if (auto* tabla = qobject_cast<TStringAlignGrid*>(destino->Componentes().BuscarControl(control))) {
        tabla->SetRow(filaTabla.toInt());  // a row the table does not have raises the grid's index error
        emit tabla->Click();
    }
}

bool TFErrores::gridShowHintCell(const QPoint& posViewport, const QPoint& global) {
    const QPoint celda = grid_->MouseToCell(posViewport);
    if (celda.y() < 0 || grid_->Cells(0, celda.y()).isEmpty()) {
        hint_->hide();
        return false;
    }
    const QString texto = QStringLiteral("Faci doble click per anar a l'error.");
    const QPoint pos = global + QPoint(10, 20);
    hint_->ActivateHint(hint_->CalcHintRect(pos, texto), texto);
    return true;
}

bool TFErrores::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == grid_->viewport()) {
        if (ev->type() == QEvent::ToolTip) {
            auto* he = static_cast<QHelpEvent*>(ev);
            gridShowHintCell(he->pos(), he->globalPos());
            return true;
        }
        if (ev->type() == QEvent::Leave || ev->type() == QEvent::MouseButtonPress) hint_->hide();
    } else if (obj == grid_ && ev->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(ev)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            gridDblClick();
            return true;
        }
    }
    return TDockableForm::eventFilter(obj, ev);
}

namespace {
// Prints the document page by page, each page headed by the application's name and the date and
// footed by "pàgina N de M", so that a loose sheet still says what it belongs to.
void ImprimirPaginas(QTextDocument& doc, QPrinter* impresora, const QString& cabecera, const QString& fecha) {
    QPainter p;
    if (!p.begin(impresora)) return;
    doc.documentLayout()->setPaintDevice(impresora);
    QFont letra = doc.defaultFont();
    p.setFont(letra);
    const QFontMetrics fm(letra, impresora);
    const QRect pagina = impresora->pageLayout().paintRectPixels(impresora->resolution());
    const int margen = fm.lineSpacing() * 2;
    const QRect arriba(0, 0, pagina.width(), fm.lineSpacing());
    const QRect abajo(0, pagina.height() - fm.lineSpacing(), pagina.width(), fm.lineSpacing());
    const QRectF cuerpo(0, margen, pagina.width(), pagina.height() - 2 * margen);
    doc.setPageSize(cuerpo.size());
    const int total = doc.pageCount();
    for (int n = 0; n < total; ++n) {
        if (n > 0) impresora->newPage();
        p.setFont(letra);
        p.drawText(arriba, Qt::AlignLeft | Qt::AlignVCenter, cabecera);
        p.drawText(arriba, Qt::AlignRight | Qt::AlignVCenter, fecha);
        p.drawText(abajo, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("pàgina %1 de %2").arg(n + 1).arg(total));
        p.save();
        p.translate(cuerpo.left(), cuerpo.top() - n * cuerpo.height());
        const QRectF visible(0, n * cuerpo.height(), cuerpo.width(), cuerpo.height());
        p.setClipRect(visible);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = visible;
        doc.documentLayout()->draw(&p, ctx);
        p.restore();
    }
    p.end();
}
}  // namespace

void TFErrores::Imprimir1Click() {
    try {
        // One column, every cell escaped: the texts carry what the user typed.
        QString html = QStringLiteral(
            "<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Errors</title>\n</head>\n<body>\n"
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n");
        for (int r = 0; r < grid_->RowCount(); ++r)
            html += QStringLiteral("<tr><td>") + grid_->Cells(0, r).toHtmlEscaped() + QStringLiteral("</td></tr>\n");
        html += QStringLiteral("</table>\n</body>\n</html>\n");
        // The list is printed from memory; a copy that cannot be written is told, with its reason.
        try {
            EscribirFicheroAtomico(plat::programPath(QStringLiteral("errores.html")), html.toUtf8());
        } catch (const std::exception& e) {
            plat::error(QString::fromUtf8(e.what()));
        }

        QTextDocument doc;
        doc.setHtml(html);
        QStringList solicitudes;
        for (int r = 0; r < grid_->RowCount(); ++r) {
            const QString n = NombreSolicitud(grid_->Cells(0, r));
            if (!n.isEmpty() && !solicitudes.contains(n)) solicitudes << n;
        }
        const QString cabecera = QStringLiteral("Sol·licitud: ") + solicitudes.join(QStringLiteral(", "));
        const QString fecha = plat::today().toString(QStringLiteral("dd/MM/yyyy"));
        auto imprimir = [&](QPrinter* impresora) { ImprimirPaginas(doc, impresora, cabecera, fecha); };
        if (g_impresora) {
            imprimir(g_impresora);
            return;
        }
        const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
        if (!predeterminada.isNull()) {
            QPrinter impresora(predeterminada);
            imprimir(&impresora);
            return;
        }
        // No printer known to the system: let the user choose where to print.
        QPrinter impresora;
        QPrintDialog dialogo(&impresora, window());
        dialogo.setWindowTitle(QStringLiteral("Imprimir Errors"));
        if (plat::execModal(&dialogo) == QDialog::Accepted) imprimir(&impresora);
    } catch (...) {
        // Printing never reports an error.
    }
}
