#include "subforms/UListaCodigos.h"

#include "platform/UTabulacion.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/MessageBoxes.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UPintarListas.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

using namespace pintar_listas;

TFListaCodigos::TFListaCodigos(QWidget* parent) : QDialog(parent) {
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(59);
    auto* notaLay = new QVBoxLayout(Panel4);
    notaLay->setContentsMargins(2, 2, 2, 2);
    RichView1 = new QTextBrowser(Panel4);
    RichView1->setObjectName(QStringLiteral("RichView1"));
    notaLay->addWidget(RichView1);
    principal->addWidget(Panel4);

    auto* cerca = new QFrame(this);
    cerca->setObjectName(QStringLiteral("Panel1"));
    auto* cercaLay = new QHBoxLayout(cerca);
    cercaLay->setContentsMargins(6, 4, 6, 4);
    Label1 = new QLabel(QStringLiteral("Text a buscar"), cerca);
    Label1->setObjectName(QStringLiteral("Label1"));
    abuscar = new QLineEdit(cerca);
    abuscar->setObjectName(QStringLiteral("abuscar"));
    abuscar->setMaxLength(52);
    Label1->setBuddy(abuscar);
    busca = new QAction(QStringLiteral("Cerca"), this);
    busca->setObjectName(QStringLiteral("busca"));
    BtnBusca = BotonDeAccion(busca, cerca, QStringLiteral("BtnBusca"));
    a1 = new QRadioButton(QStringLiteral("Per codi"), cerca);
    a1->setObjectName(QStringLiteral("a1"));
    a1->setChecked(true);
    a2 = new QRadioButton(QStringLiteral("Per activitat"), cerca);
    a2->setObjectName(QStringLiteral("a2"));
    Button1 = new QPushButton(QStringLiteral("Cerca"), cerca);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    a1->hide();
    a2->hide();
    Button1->hide();
    cercaLay->addWidget(Label1);
    cercaLay->addWidget(abuscar, 1);
    cercaLay->addWidget(BtnBusca);
    cercaLay->addWidget(a1);
    cercaLay->addWidget(a2);
    cercaLay->addWidget(Button1);
    principal->addWidget(cerca);

    StringGrid1 = GridLista(this, [this](QPainter* p, const QRect& r, int c, int f) { PintarCelda(p, r, c, f); });
    StringGrid1->setWordWrap(true);
    principal->addWidget(StringGrid1, 1);

    principal->addWidget(PanelAcciones(this, aceptar, cancelar));

    connect(busca, &QAction::triggered, this, &TFListaCodigos::Buscar);
    connect(Button1, &QPushButton::clicked, this, &TFListaCodigos::Buscar);
    connect(abuscar, &QLineEdit::returnPressed, this, &TFListaCodigos::IntroEnBusqueda);
    abuscar->installEventFilter(this);
    connect(aceptar, &QAction::triggered, this, [this] { Aceptar(); });
    connect(cancelar, &QAction::triggered, this, &TFListaCodigos::Cancelar);
    connect(StringGrid1, &TStringAlignGrid::DblClick, this, [this] { Aceptar(); });
    connect(StringGrid1, &TStringAlignGrid::EnterKey, this, [this] { Aceptar(); });
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) {
        FilaActualCambiada();
        StringGrid1->viewport()->update();
    });

    resize(721, 402);
    layout()->activate();
}

void TFListaCodigos::LlenarFila(int fila, const registro& r) {
    StringGrid1->SetCells(0, fila, r.codigo);
    StringGrid1->SetCells(1, fila, r.descripcion);
}

void TFListaCodigos::Llenar(const L_registros& lista) {
    const int filas = static_cast<int>(lista.size());
    StringGrid1->SetRowCount(filas > 0 ? filas + 1 : 2);
    if (filas == 0)
        for (int c = 0; c <= StringGrid1->ColCount(); ++c) StringGrid1->SetCells(c, 1, QString());
    for (int i = 0; i < filas; ++i) LlenarFila(i + 1, lista[static_cast<size_t>(i)]);
    StringGrid1->SetRow(1);
    FilaActualCambiada();
    AjustarAlturas();
    StringGrid1->viewport()->update();
}

void TFListaCodigos::abuscarChange() {
    const QString texto = abuscar->text();
    if (texto.isEmpty()) return;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (StringGrid1->Cells(0, r).startsWith(texto, Qt::CaseInsensitive)) {
            StringGrid1->SetRow(r);
            StringGrid1->SetTopRow(StringGrid1->Row());
            return;
        }
    }
}

void TFListaCodigos::Buscar() {
    const QString texto = abuscar->text();
    const QString buscado = texto.toUpper();
    L_registros encontrados;
    if (!texto.isEmpty()) {
        for (const registro& r : lista_)
            if (r.codigo.toUpper().contains(buscado) || r.descripcion.toUpper().contains(buscado)) encontrados.push_back(r);
    }
    const bool hay = !encontrados.empty();
    Llenar(hay ? encontrados : lista_);
    // A text that found nothing leaves no rows of its own: Enter searches with it again.
    if (texto.isEmpty() || hay) FBuscado = texto;
    else FBuscado.reset();
    if (!texto.isEmpty() && !hay)
        plat::information(QStringLiteral("No s'ha trobat cap codi amb aquesta numeració."), QString(), this);
}

void TFListaCodigos::IntroEnBusqueda() {
    if (FBuscado && *FBuscado == abuscar->text()) Aceptar();
    else Buscar();
}

bool TFListaCodigos::eventFilter(QObject* o, QEvent* e) {
    if (o == abuscar && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Down && !(k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
            StringGrid1->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool TFListaCodigos::focusNextPrevChild(bool siguiente) { return tabulacion::Pasar(this, siguiente); }

void TFListaCodigos::Cancelar() {
    Aceptado = false;
    reject();
}

void TFListaCodigos::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Aceptado = false;
    StringGrid1->setFocus();
    if (abuscar->isVisible() && abuscar->isEnabled()) abuscar->setFocus();
}

void TFListaCodigos::AjustarAlturas() {
    const int longitud = static_cast<int>((StringGrid1->width() - StringGrid1->ColWidths(0) - 25) / 7.2) + 1;
    for (int r = 0; r < StringGrid1->RowCount(); ++r)
        StringGrid1->SetRowHeights(r, 18 * LineasTexto(StringGrid1->Cells(1, r), longitud));
}

void TFListaCodigos::PintarTitulo(QPainter* p, const QRect& r, int col) const {
    PintarFondo(p, r, palette().color(QPalette::Button));
    p->setFont(FuenteTitulo());
    p->setPen(Qt::black);
    p->drawText(r.adjusted(10, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QLatin1Char(' ') + StringGrid1->Cells(col, 0));
}
