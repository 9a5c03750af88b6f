/*
 * Fills a one-column grid from a listing and hands back the name and code of the row the user
 * accepts. Cargar puts the name first and the code at column index 1, the reverse of their order
 * in the line, and Aceptar reads them back from the same places. A load must come before the
 * dialog is shown, since the constructor only sets up an empty grid.
 */
#include "subforms/UMeses.h"

#include "framework/UCampos.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UListados.h"
#include "subforms/UListadosInicio.h"
#include "subforms/UPintarListas.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace pintar_listas;

TFMeses::TFMeses(QWidget* parent) : TFListaSimple(parent) {
    setObjectName(QStringLiteral("FMeses"));
    setWindowTitle(QStringLiteral("Mesos"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* capLay = new QHBoxLayout(Panel1);
    capLay->setContentsMargins(6, 2, 6, 2);
    Titulo = new QLabel(QStringLiteral("Triï de la llista:"), Panel1);
    capLay->addWidget(Titulo);
    PonerCabecera(Panel1);
    Titulo->setBuddy(StringGrid1);

    StringGrid1->SetColCount(1);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetColWidths(0, 142);
    StringGrid1->SetDefaultRowHeight(18);

    resize(166, 207);
}

void TFMeses::Cargar(const QString& lista, const QString& titulo) {
    StringGrid1->SetCells(0, 0, titulo);
    const QStringList lineas = LeerListadoOAvisar(lista, FinListado::HastaPenultima);
    // One row is added for the title: 12 lines give 13 rows. An empty listing still keeps a title
    // row and one data row, so that SetRow(1) below has a row to go to.
    StringGrid1->SetRowCount(lineas.isEmpty() ? 2 : static_cast<int>(lineas.size()) + 1);
    int fila = 1;
    for (const QString& linea : lineas) {
        QString codigo, nombre;
        DividirLinea(codigo, nombre, linea);
        StringGrid1->SetCells(0, fila, nombre + QLatin1Char(' '));
        StringGrid1->SetCells(1, fila, codigo + QLatin1Char(' '));
        ++fila;
    }
    StringGrid1->SetRow(1);
}

void TFMeses::cargarDatosMeses() { Cargar(QStringLiteral("mesos"), QStringLiteral("Mesos")); }

void TFMeses::cargarDatosAnys() {
    setWindowTitle(QStringLiteral("Anys"));
    Cargar(QStringLiteral("anys"), QStringLiteral("Anys"));
}

void TFMeses::Aceptar() {
    const int fila = StringGrid1->Row();
    // The title row, a row outside the grid and a row with an empty name are refused, and the
    // dialog then stays open.
    if (fila < 1 || fila >= StringGrid1->RowCount() || StringGrid1->Cells(0, fila).isEmpty()) return;
    Nombre = SinBlancosFinales(StringGrid1->Cells(0, fila));
    Codigo = SinBlancosFinales(StringGrid1->Cells(1, fila));
    accept();
}

void TFMeses::showEvent(QShowEvent* e) {
    TFListaSimple::showEvent(e);
    StringGrid1->setFocus();
}

// Serves double clicks that reach the dialog itself; those on the list arrive through the grid's
// DblClick signal.
void TFMeses::mouseDoubleClickEvent(QMouseEvent* e) {
    QDialog::mouseDoubleClickEvent(e);
    Aceptar();
}

void TFMeses::PintarCelda(QPainter* p, const QRect& r, int col, int row) const {
    p->setPen(Qt::black);
    if (row == 0) {
        PintarFondo(p, r, palette().color(QPalette::Button));
        p->setFont(FuenteTitulo());
        p->drawText(r.adjusted(5, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QLatin1Char(' ') + StringGrid1->Cells(col, 0));
        return;
    }
    const bool seleccionada = row == StringGrid1->Row();
    // The selection colour wins over the striping: unselected row 1 is white, row 2 cream, row 3
    // white.
    const QRect dentro = PintarFondo(p, r, seleccionada ? ColorFoco : (row % 2 == 0 ? ColorCrema : QColor(Qt::white)));
    const QString texto = StringGrid1->Cells(col, row);
    p->setFont(FuenteDatos(seleccionada));
    // Cuts the blank that Cargar appended: a cell of 6 characters is drawn with 5. For an empty
    // cell the length is -1, for which left() returns the whole, still empty, text.
    p->drawText(r.adjusted(10, 1, -1, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto.left(texto.size() - 1));
    Q_UNUSED(dentro);
}
