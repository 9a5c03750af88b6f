#include "subforms/UCodiSic.h"

#include "framework/UCampos.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UListados.h"
#include "subforms/UPintarListas.h"

#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>

using namespace pintar_listas;

TFCodiSic::TFCodiSic(QWidget* parent) : TFListaCodigos(parent) {
    setObjectName(QStringLiteral("FCodiSic"));
    setWindowTitle(QStringLiteral("CCAE"));
    Panel4->setFixedHeight(59);
    Panel4->show();
    StringGrid1->SetColCount(3);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetColWidths(0, 70);
    StringGrid1->SetColWidths(1, 630);
    StringGrid1->SetColWidths(2, 0);
    StringGrid1->SetCells(0, 0, QStringLiteral("Codi"));
    StringGrid1->SetCells(1, 0, QStringLiteral("Descripció"));
    StringGrid1->SetCells(2, 0, QStringLiteral("Visible"));
    connect(abuscar, &QLineEdit::textChanged, this, [this] { abuscarChange(); });
    CentrarEnPantalla(this);
}

QString TFCodiSic::Visible(const QString& codigo) {
    static const QRegularExpression separadores(QStringLiteral("[. ]"));
    return codigo.split(separadores, Qt::SkipEmptyParts).size() == 3 ? QStringLiteral("1") : QStringLiteral("0");
}

void TFCodiSic::LlenarFila(int fila, const registro& r) {
    StringGrid1->SetCells(0, fila, r.codigo);
    StringGrid1->SetCells(1, fila, r.descripcion);
    StringGrid1->SetCells(2, fila, Visible(r.codigo));
}

void TFCodiSic::CargarCodisSIC() {
    lista_ = ListaCodisSIC;
    setWindowTitle(QStringLiteral("Codis SIC"));
    // The grid shows the file's codes and descriptions as they stand, without the blank that the
    // start-up list appends.
    L_registros filas;
    for (const QString& linea : LeerListadoOAvisar(QStringLiteral("CodisSIC"), FinListado::HastaPenultima)) {
        registro r;
        DividirLinea(r.codigo, r.descripcion, linea);
        filas.push_back(r);
    }
    Llenar(filas);
}

void TFCodiSic::Aceptar() {
    const int fila = StringGrid1->Row();
    if (fila < 1 || fila >= StringGrid1->RowCount()) return;
    if (StringGrid1->Cells(2, fila) != QLatin1String("1")) return;  // a category row
    Codigo = StringGrid1->Cells(0, fila).trimmed();
    Descripcion = SinBlancosFinales(StringGrid1->Cells(1, fila));
    Aceptado = true;
    accept();
}

void TFCodiSic::PintarCelda(QPainter* p, const QRect& r, int col, int row) const {
    if (row == 0) {
        PintarTitulo(p, r, col);
        return;
    }
    const bool categoria = StringGrid1->Cells(2, row) == QLatin1String("0");
    const bool seleccionada = row == StringGrid1->Row();
    QColor fondo = seleccionada ? ColorFoco : (row % 2 == 0 ? ColorCrema : QColor(Qt::white));
    if (categoria) fondo = ColorCategoria;
    const QRect dentro = PintarFondo(p, r, fondo);
    p->setPen(Qt::black);
    p->setFont(FuenteDatos(seleccionada || categoria));
    p->drawText(dentro.adjusted(2, 1, -1, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, StringGrid1->Cells(col, row));
}
