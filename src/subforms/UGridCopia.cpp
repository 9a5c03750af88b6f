/*
 * Shows a list in a grid and hands back the row the user picks. The caller first fills the grid,
 * either by copying columns of another grid or by loading the expense types, and then shows the
 * dialog. Accepting by button, double click or Enter ends in Aceptar, which stores the code, the
 * text and the row number for the caller to read. Columns 0 and 1 of the grid are the contract
 * between the loaders and Aceptar: code first, text second.
 */
#include "subforms/UGridCopia.h"

#include "common/DescripcionDatos.h"
#include "common/UUtilidades.h"
#include "platform/UTabulacion.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UListados.h"
#include "subforms/UPintarListas.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
const QColor kCaraBoton{240, 240, 240};
// Used both to draw the data text and to measure the code for its row height, so the two change
// together.
constexpr int kMargenTexto = 10;  // data text starts this far from the cell's left edge
}  // namespace

// Gives the list name without its extension; the error text in CargarTiposDespesa adds it.
QString ListaTiposDespesa(const QString& ambitoProyecto) {
    return datos::TTipoProyecto::DeMateria(ambitoProyecto) ? QStringLiteral("Tiporecerca_materia")
                                                           : QStringLiteral("Tiporecerca");
}

TFGridCopia::TFGridCopia(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFGridCopia"));
    setWindowTitle(QStringLiteral("Dades del personal intern que participen al projecte"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(642, 266);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    StringGrid1 = new TStringAlignGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(1);
    StringGrid1->SetColWidths(0, 717);
    StringGrid1->SetDefaultRowHeight(18);
    StringGrid1->SetRowSelect(true);
    StringGrid1->setWordWrap(true);
    // The grid leaves the look of its cells to pintarCelda, which reads the text back from the
    // same grid.
    StringGrid1->SetOnDrawCell(
        [this](QPainter& p, int c, int r, const QRect& rect, bool sel) { pintarCelda(p, c, r, rect, sel); });
    lay->addWidget(StringGrid1, 1);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFixedHeight(40);
    auto* bl = new QHBoxLayout(panel);
    aceptar = new QAction(QStringLiteral("Accepta"), this);
    aceptar->setObjectName(QStringLiteral("aceptar"));
    cancelar = new QAction(QStringLiteral("Cancel·la"), this);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    ToolBar1 = new QToolBar(panel);
    ToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->addAction(aceptar);
    ToolBar2 = new QToolBar(panel);
    ToolBar2->setObjectName(QStringLiteral("ActionToolBar2"));
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar2->addAction(cancelar);
    bl->addStretch();
    bl->addWidget(ToolBar1);
    bl->addSpacing(16);
    bl->addWidget(ToolBar2);
    bl->addStretch();
    // The buttons the actions press lie outside the panel's visible part.
    bttAceptF2 = new QPushButton(QStringLiteral("&Accepta"), panel);
    bttAceptF2->setObjectName(QStringLiteral("bttAceptF2"));
    bttAceptF2->setGeometry(-200, 0, 75, 25);
    bttSalirF2 = new QPushButton(QStringLiteral("&Cancel·la"), panel);
    bttSalirF2->setObjectName(QStringLiteral("bttSalirF2"));
    bttSalirF2->setGeometry(-300, 0, 75, 25);
    // In a QDialog an auto-default button is pressed by Enter. With that off, Enter stays with the
    // grid, whose EnterKey signal accepts the current row.
    bttAceptF2->setAutoDefault(false);
    bttSalirF2->setAutoDefault(false);
    // Out of sight, so out of the Tab order too: Tab reaches the tool-bar buttons instead.
    bttAceptF2->setFocusPolicy(Qt::NoFocus);
    bttSalirF2->setFocusPolicy(Qt::NoFocus);
    tabulacion::BotonesEnTabulacion(ToolBar1);
    tabulacion::BotonesEnTabulacion(ToolBar2);
    lay->addWidget(panel);

    // The tool-bar actions go through the buttons, and click() does nothing on a disabled button.
    // Double click and Enter call Aceptar directly, so disabling bttAceptF2 would not stop them.
    connect(aceptar, &QAction::triggered, bttAceptF2, &QPushButton::click);
    connect(cancelar, &QAction::triggered, bttSalirF2, &QPushButton::click);
    connect(bttAceptF2, &QPushButton::clicked, this, &TFGridCopia::Aceptar);
    connect(bttSalirF2, &QPushButton::clicked, this, &TFGridCopia::Cancelar);
    connect(StringGrid1, &TStringAlignGrid::DblClick, this, &TFGridCopia::Aceptar);
    connect(StringGrid1, &TStringAlignGrid::EnterKey, this, &TFGridCopia::Aceptar);
}

void TFGridCopia::CopiarGrid(const TStringAlignGrid* origen, int columnas) {
    QList<int> primeras;
    // Builds the list 0, 1, 2 for a count of 3; a count of 0 gives an empty list, which sets the
    // rows but copies no text.
    for (int c = 0; c < columnas; ++c) primeras << c;
    CopiarGrid(origen, primeras);
}

void TFGridCopia::CopiarGrid(const TStringAlignGrid* origen, const QList<int>& columnas) {
    StringGrid1->SetColWidths(0, 620);
    // The count is raised to at least 2 first, so that a fixed title row has a data row below it
    // when it is set; the source's real count follows.
    StringGrid1->SetRowCount(std::max(2, origen->RowCount()));
    StringGrid1->SetFixedRows(origen->FixedRows());
    StringGrid1->SetRowCount(origen->RowCount());
    for (int r = 0; r < origen->RowCount(); ++r) {
        // The position in the list, not the source column, decides the target: with columns {2,
        // 5}, source column 2 lands in column 0 and becomes CodigoElegido, and column 5 lands in
        // column 1 and becomes TextoElegido.
        for (int c = 0; c < columnas.size(); ++c) StringGrid1->SetCells(c, r, origen->Cells(columnas[c], r));
    }
}

int TFGridCopia::altoTexto(const QString& texto, int ancho, bool negrita) const {
    const QFontMetrics fm(pintar_listas::FuenteDatos(negrita));
    // The rectangle is tall enough not to limit the wrapped text. An empty text is measured as one
    // space, so its row still gets the height of a line.
    return fm.boundingRect(QRect(0, 0, ancho, 100000), Qt::TextWordWrap, texto.isEmpty() ? QStringLiteral(" ") : texto)
        .height();
}

// Throws std::runtime_error when the list holds no types, so the caller must be ready to catch it
// before showing the dialog.
void TFGridCopia::CargarTiposDespesa(const IAmbitoProyecto& formulario) {
    setWindowTitle(QStringLiteral("Tipus despesa"));
    TStringAlignGrid* g = StringGrid1;
    // Start from the title row and one empty row, whatever was copied in before: a list that fails
    // or is empty must not leave rows of another table to choose from.
    g->SetFixedRows(1);
    g->SetColCount(2);
    g->SetRowCount(2);
    for (int c = 0; c < g->columnCount(); ++c) g->SetCells(c, 1, QString());
    g->SetColWidths(0, 50);
    g->SetColWidths(1, 390);
    g->SetCells(0, 0, QStringLiteral("Codi"));
    g->SetCells(1, 0, QStringLiteral("Tipus despesa"));

    const QString lista = ListaTiposDespesa(formulario.AmbitoProyecto());
    const QStringList lineas = LeerListado(lista, FinListado::HastaUltima);
    QStringList entradas;
    // Blank lines are dropped before the rows are counted, so they leave no empty row that could
    // be chosen.
    for (const QString& l : lineas) {
        if (!l.trimmed().isEmpty()) entradas << l;
    }
    if (entradas.isEmpty())
        throw std::runtime_error(QStringLiteral("La llista de tipus de despesa \"%1\" no conté cap tipus.")
                                     .arg(lista + QStringLiteral(".bd"))
                                     .toStdString());

    // One row more than the entries, for the title: 3 entries make 4 rows, and entry k goes to row
    // k + 1.
    g->SetRowCount(int(entradas.size()) + 1);
    for (int k = 0; k < entradas.size(); ++k) {
        QString codigo, descripcion;
        SepararDosCampos(codigo, descripcion, entradas[k]);
        g->SetCells(0, k + 1, codigo);
        g->SetCells(1, k + 1, descripcion);
        // The code is measured in the width it is drawn in (the column less the text margin and the
        // frame line), so a code that wraps, such as "R (ane)", gets the height of both its lines.
        g->SetRowHeights(k + 1,
                         2 + std::max(altoTexto(codigo, 50 - kMargenTexto - 1, false), altoTexto(descripcion, 370, false)));
    }
}

void TFGridCopia::pintarCelda(QPainter& p, int col, int row, const QRect& r, bool selected) const {
    // The black fill shows through as the frame lines, because the background painted next is
    // smaller. A 50 by 18 data cell in column 0 keeps a 48 by 17 inside; the other columns draw no
    // left line, since the right line of their neighbour serves.
    p.fillRect(r, Qt::black);
    const int izq = col == 0 ? 1 : 0;
    const QString texto = StringGrid1->Cells(col, row);
    // Row 0 is drawn as a title just when it is fixed; a grid copied without fixed rows has data
    // there.
    if (row == 0 && StringGrid1->FixedRows() == 1) {
        const QRect in = r.adjusted(izq, 1, -1, -1);
        p.fillRect(in, kCaraBoton);
        p.setFont(pintar_listas::FuenteTitulo());
        p.setPen(Qt::black);
        p.drawText(in.adjusted(5, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QLatin1Char(' ') + texto);
        return;
    }
    const QRect in = r.adjusted(izq, 0, -1, -1);
    // The current row is highlighted across its columns even when the grid does not report the
    // cell as selected.
    const bool actual = selected || row == StringGrid1->Row();
    p.fillRect(in, actual ? pintar_listas::ColorFoco : (row % 2 == 1 ? QColor(Qt::white) : pintar_listas::ColorCrema));
    p.setFont(pintar_listas::FuenteDatos(actual));
    p.setPen(Qt::black);
    p.drawText(in.adjusted(kMargenTexto, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto);
}

void TFGridCopia::Aceptar() {
    const int fila = StringGrid1->Row();
    // The results are stored before accept() closes the dialog. Cancelar does not touch them, so
    // the caller must check the dialog's result before using them.
    CodigoElegido = StringGrid1->Cells(0, fila);
    TextoElegido = StringGrid1->Cells(1, fila);
    FilaElegida = fila;
    accept();
}

void TFGridCopia::Cancelar() { reject(); }

void TFGridCopia::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    pintar_listas::CentrarEnVentanaPrincipal(this);
    // The row shown as current is the grid's current cell, so the arrow keys move on from it.
    if (StringGrid1->currentRow() < 0 && StringGrid1->RowCount() > StringGrid1->FixedRows())
        StringGrid1->SetRow(StringGrid1->FixedRows());
    // With the focus on the grid, the arrow keys and Enter work as soon as the dialog opens.
    StringGrid1->setFocus();
}

bool TFGridCopia::focusNextPrevChild(bool siguiente) { return tabulacion::Pasar(this, siguiente); }
