#include "subforms/UCnae.h"

#include "framework/UCampos.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UPintarListas.h"

#include <QFrame>
#include <QPainter>
#include <QWheelEvent>

using namespace pintar_listas;

TFCnae::TFCnae(QWidget* parent) : TFListaCodigos(parent) {
    setObjectName(QStringLiteral("FCnae"));
    setWindowTitle(QStringLiteral("CCAE"));
    Panel4->hide();
    StringGrid1->SetColCount(2);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetColWidths(0, 64);
    StringGrid1->SetColWidths(1, 655);
    StringGrid1->viewport()->installEventFilter(this);
    CentrarEnPantalla(this);
}

void TFCnae::Mostrar(const L_registros& lista) {
    StringGrid1->SetCells(0, 0, QStringLiteral("Codi"));
    StringGrid1->SetCells(1, 0, QStringLiteral("Activitat"));
    lista_ = lista;
    Llenar(lista_);
}

void TFCnae::MostrarCNAE() { Mostrar(ListaCNAE); }

void TFCnae::MostrarIAE() {
    setWindowTitle(QStringLiteral("Epígraf IAE"));
    Panel4->hide();
    iae_ = true;
    Mostrar(ListaIAE);
}

void TFCnae::Aceptar() {
    const int fila = StringGrid1->Row();
    if (fila < 1 || fila >= StringGrid1->RowCount()) return;
    const QString codigo = StringGrid1->Cells(0, fila);
    const QString descripcion = StringGrid1->Cells(1, fila);
    if (codigo.isEmpty() && descripcion.isEmpty()) return;  // the empty list has nothing to choose
    Codigo = SinBlancosFinales(codigo);
    Descripcion = SinBlancosFinales(descripcion);
    Aceptado = true;
    accept();
}

bool TFCnae::EsCabecera(int row) const {
    if (!iae_ || row < 1 || row >= StringGrid1->RowCount()) return false;
    const QString c = StringGrid1->Cells(0, row);
    return c == QLatin1String("1 ") || c == QLatin1String("2 ") || c == QLatin1String("3 ");
}

void TFCnae::FilaActualCambiada() {
    // A section heading cannot stay selected: the selection moves on to the following row.
    if (saltando_) return;
    const int fila = StringGrid1->Row();
    if (!EsCabecera(fila) || fila + 1 >= StringGrid1->RowCount()) return;
    saltando_ = true;
    StringGrid1->SetRow(fila + 1);
    saltando_ = false;
}

bool TFCnae::eventFilter(QObject* o, QEvent* e) {
    if (iae_ && o == StringGrid1->viewport() && e->type() == QEvent::Wheel &&
        static_cast<QWheelEvent*>(e)->angleDelta().y() > 0) {
        // Upwards: one row up, or two when the first step landed on a heading and bounced back.
        const int fila = StringGrid1->Row();
        if (fila > 1) {
            StringGrid1->SetRow(fila - 1);
            if (StringGrid1->Row() == fila && fila - 2 >= 1) StringGrid1->SetRow(fila - 2);
        }
        return true;
    }
    return TFListaCodigos::eventFilter(o, e);
}

void TFCnae::PintarCelda(QPainter* p, const QRect& r, int col, int row) const {
    if (row == 0) {
        PintarTitulo(p, r, col);
        return;
    }
    const QString texto = StringGrid1->Cells(col, row);
    const QString visible = texto.left(texto.size() - 1);  // without the stored trailing blank
    p->setPen(Qt::black);
    if (EsCabecera(row)) {
        const QRect dentro = PintarFondo(p, r, ColorCategoria);
        p->setFont(FuenteTahoma(true));
        if (col == 1) p->drawText(dentro.adjusted(2, 1, -1, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, visible);
        return;
    }
    const bool seleccionada = row == StringGrid1->Row();
    const QColor fondo = seleccionada ? ColorFoco : (row % 2 == 0 ? ColorCrema : QColor(Qt::white));
    const QRect dentro = PintarFondo(p, r, fondo);
    p->setFont(FuenteDatos(seleccionada));
    const int margen = iae_ ? 10 : 2;
    p->drawText(dentro.adjusted(margen, 1, -1, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, visible);
}
