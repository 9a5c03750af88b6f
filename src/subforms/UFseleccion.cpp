/*
 * A modal picker that shows a list described by an XML document and returns values from the chosen
 * row. Loading sets up the columns first, which decides the dialog's width, the search bar and the
 * exported columns, and then fills the rows. SeleccionarDeLista runs the whole path: decrypt,
 * load, filter by group, preselect, show, read the result. Filtering has to come before
 * preselecting because it renumbers the rows. The outcome stays in Aceptado and Valores, which the
 * caller reads once the dialog has closed.
 */
#include "subforms/UFseleccion.h"

#include "common/UNodoXML.h"
#include "common/UTCrypto.h"
#include "common/UUtilidades.h"
#include "platform/UTabulacion.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UListados.h"
#include "subforms/UPintarListas.h"
#include "subforms/UXMLseleccion.h"

#include <QAction>
#include <algorithm>
#include <QDomDocument>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

namespace {
const QColor kGrisMedio{160, 160, 164};
constexpr int kAnchoBusqueda = 250;
// A column wider than any screen means nothing; a damaged list must not overflow the width sum.
constexpr qint32 kAnchoMaximoColumna = 4000;
constexpr qint64 kAnchoMaximoDialogo = 16000;

// Anything but "S" or "s", an empty text included, counts as no.
bool esS(const QString& t) { return t.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0; }

int anchoTexto(const QWidget* w, const QString& t) { return w->fontMetrics().horizontalAdvance(t); }
}  // namespace

// Only the grid's panel stretches; the search bar takes 35 pixels and the button bar 40. The
// contents of those two are in no layout: colocarBusqueda and colocarBarras place them by hand,
// since their widths depend on the list's titles and language.
TFseleccion::TFseleccion(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFseleccion"));
    setWindowTitle(QStringLiteral("CNAE"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(35);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    abuscar = new QLineEdit(Panel1);
    abuscar->setObjectName(QStringLiteral("abuscar"));
    abuscar->setMaxLength(52);
    abuscar->setFrame(false);
    abuscar->setStyleSheet(QStringLiteral("background: white;"));
    Label1->setBuddy(abuscar);
    a1 = new QRadioButton(QStringLiteral("Per codi"), Panel1);
    a1->setObjectName(QStringLiteral("a1"));
    a1->setChecked(true);
    a2 = new QRadioButton(QStringLiteral("Per activitat"), Panel1);
    a2->setObjectName(QStringLiteral("a2"));
    // Stays hidden until cargar finds a search column in the list.
    Panel1->hide();
    lay->addWidget(Panel1);

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* lay3 = new QVBoxLayout(Panel3);
    lay3->setContentsMargins(0, 0, 0, 0);
    StringGrid1 = new TStringAlignGrid(Panel3);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetRowSelect(true);
    StringGrid1->SetDefaultRowHeight(18);
    lay3->addWidget(StringGrid1);
    lay->addWidget(Panel3, 1);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(40);
    aceptar = new QAction(QStringLiteral("&Accepta"), this);
    aceptar->setObjectName(QStringLiteral("aceptar"));
    cancelar = new QAction(QStringLiteral("&Cancel·la"), this);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    ActionToolBar1 = new QToolBar(Panel2);
    ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ActionToolBar1->addAction(aceptar);
    ActionToolBar2 = new QToolBar(Panel2);
    ActionToolBar2->setObjectName(QStringLiteral("ActionToolBar2"));
    ActionToolBar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ActionToolBar2->addAction(cancelar);
    tabulacion::BotonesEnTabulacion(ActionToolBar1);
    tabulacion::BotonesEnTabulacion(ActionToolBar2);
    lay->addWidget(Panel2);

    connect(aceptar, &QAction::triggered, this, &TFseleccion::Aceptar);
    connect(cancelar, &QAction::triggered, this, &TFseleccion::Cancelar);
    // Double click, Enter in the grid, Enter in the search field and the button all end in
    // Aceptar, so the values are collected in one place.
    connect(StringGrid1, &TStringAlignGrid::DblClick, this, &TFseleccion::Aceptar);
    connect(StringGrid1, &TStringAlignGrid::EnterKey, this, &TFseleccion::Aceptar);
    // clicked and, below, textEdited are sent for the user's actions and not for setChecked or
    // setText, so code can set these controls without starting a search.
    connect(a1, &QRadioButton::clicked, this, [this] { elegirColumnaBusqueda(0); });
    connect(a2, &QRadioButton::clicked, this, [this] { elegirColumnaBusqueda(1); });
    connect(abuscar, &QLineEdit::textEdited, this, &TFseleccion::buscarTexto);
    // The search field leads to a row: Enter there accepts the selected row as in the list, and
    // Down moves into the list.
    connect(abuscar, &QLineEdit::returnPressed, this, &TFseleccion::Aceptar);
    pintar_listas::FlechasEnLista(abuscar, StringGrid1, true);
    setTabOrder(abuscar, StringGrid1);

    // Draws from the grid's current contents at each paint. The title row is grey and never
    // highlighted; in the other rows the selection colours replace the shading set by sombrear,
    // and a cell without a colour is white.
    StringGrid1->SetOnDrawCell([this](QPainter& p, int col, int row, const QRect& r, bool selected) {
        const TStringAlignGrid* g = StringGrid1;
        QColor fondo = row == 0 ? kGrisMedio : g->CellColor(col, row);
        if (!fondo.isValid()) fondo = Qt::white;
        QColor texto = Qt::black;
        if (row > 0 && selected) {
            fondo = palette().color(QPalette::Highlight);
            texto = palette().color(QPalette::HighlightedText);
        }
        p.fillRect(r, fondo);
        p.setPen(QColor(192, 192, 192));
        p.drawLine(r.topRight(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        // A first-column cell that repeats the one above is left blank, so a code's rows read as a group.
        const QString t = g->Cells(col, row);
        // Leaving only now keeps the background and lines of a blanked cell. Its text is still in
        // the grid, so searching and accepting work on such a row.
        if (col == 0 && row > 0 && t == g->Cells(0, row - 1)) return;
        p.setPen(texto);
        p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, t);
    });

    // Comes last because resizeEvent moves the controls made above.
    setFixedSize(739, 326);
}

// Takes the file as plain XML, while SeleccionarDeLista decrypts its list first. If the file
// cannot be opened, a message is shown and the grid stays as it was.
void TFseleccion::CargarLista(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        plat::showMessage(plat::MsgKind::Information, plat::MsgButtons::Ok, TextoErrorListado(ruta), {}, this);
        return;
    }
    CargarListaDesdeDatos(f.readAll());
}

// Errors end here as a message and the caller gets no result back. Repainting is off during the
// load, so both ways out have to switch it on again.
void TFseleccion::CargarListaDesdeDatos(const QByteArray& datos) {
    StringGrid1->setUpdatesEnabled(false);
    try {
        cargar(datos);
    } catch (const std::exception& e) {
        StringGrid1->setUpdatesEnabled(true);
        plat::showMessage(plat::MsgKind::Information, plat::MsgButtons::Ok, QString::fromUtf8(e.what()), {}, this);
        return;
    }
    StringGrid1->setUpdatesEnabled(true);
    StringGrid1->viewport()->update();
}

// Reports failure by throwing. Unreadable XML is refused before anything in the dialog changes,
// whereas a bad column width is found halfway through the column setup.
void TFseleccion::cargar(const QByteArray& datos) {
    QDomDocument doc;
    QString mensaje;
    int linea = 0, columna = 0;
    ComprobarProfundidadXML(datos);
    if (!doc.setContent(datos, &mensaje, &linea, &columna))
        throw std::runtime_error(QStringLiteral("La llista de selecció no és un document XML vàlid: %1 (línia %2, columna %3).")
                                     .arg(mensaje)
                                     .arg(linea)
                                     .arg(columna)
                                     .toStdString());
    const UXMLseleccion::TXMLFormType form = UXMLseleccion::GetForm(doc);
    const UXMLseleccion::TXMLConfigType config = form.Get_Config();
    const UXMLseleccion::TXMLColumnasType columnas = config.Get_Columnas();

    const int ncol = columnas.Count();
    // Keeps one column even for a list that declares none, since shading, drawing and preselection
    // read column 0.
    StringGrid1->SetColCount(std::max(1, ncol));
    // Emptied so that a second load into the same dialog does not add to the first one's columns.
    ColumnasExportadas.clear();
    ColumnasBusqueda.clear();
    Valores.clear();
    Panel1->hide();
    setWindowTitle(config.Get_Caption());
    idioma_ = config.Get_Idioma();
    porNumero_ = esS(config.Get_Duplicados());

    qint64 suma = 0;
    for (int i = 0; i < ncol; ++i) {
        const UXMLseleccion::TXMLColumnaType c = columnas.Get_Columna(i);
        StringGrid1->SetCells(i, 0, c.Get_Nombre());
        // A column is shown only when it says "N" outright; an empty or unknown mark hides it. A
        // hidden column has width 0 but keeps its text, so it can still be exported or searched.
        // Its declared width is not even read.
        if (c.Get_Oculto().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) {
            const QString t = c.Get_Tamanyo();
            qint32 ancho = 0;
            if (!ConvertirEntero(t.trimmed(), &ancho))
                throw std::runtime_error(QStringLiteral("'%1' no és un valor enter vàlid.").arg(t).toStdString());
            // Limited before it enters the sum: -20 counts as 0 and 99999 as 4000.
            ancho = std::clamp<qint32>(ancho, 0, kAnchoMaximoColumna);
            StringGrid1->SetColWidths(i, ancho);
            suma += ancho;
        } else {
            StringGrid1->SetColWidths(i, 0);
        }
        if (esS(c.Get_Exportacion())) {
            // Both lists grow together, so Valores[i] belongs to ColumnasExportadas[i]; Aceptar
            // relies on that and assigns without adding entries.
            ColumnasExportadas << i;
            Valores << QString();
        }
        if (esS(c.Get_Busqueda())) ColumnasBusqueda << i;
    }

    // Any other language leaves the captions as they are, which is Catalan in a new dialog.
    if (idioma_ == QLatin1String("es")) {
        aceptar->setText(QStringLiteral("&Aceptar"));
        cancelar->setText(QStringLiteral("&Cancelar"));
    } else if (idioma_ == QLatin1String("cat")) {
        aceptar->setText(QStringLiteral("&Accepta"));
        cancelar->setText(QStringLiteral("&Cancel·la"));
    }
    // Visible columns of 100, 400 and 60 give 560 + 25 = 585. Five columns of 4000 add up to
    // 20000, are cut to 16000 and give 16025. This must precede the two placing calls below, which
    // measure from the dialog's width.
    setFixedWidth(int(std::min(suma, kAnchoMaximoDialogo) + 25));

    // Search bar.
    Panel1->setVisible(!ColumnasBusqueda.isEmpty());
    // The radio buttons choose between two search columns, so with a single one they are hidden
    // and the label alone names it.
    if (ColumnasBusqueda.size() == 1) {
        a1->hide();
        a2->hide();
        Label1->setText(StringGrid1->Cells(ColumnasBusqueda[0], 0) + QLatin1Char(':'));
    } else if (ColumnasBusqueda.size() == 2) {
        a1->show();
        a2->show();
        const QString prefijo = idioma_ == QLatin1String("cat")  ? QStringLiteral("Per ")
                                : idioma_ == QLatin1String("es") ? QStringLiteral("Por ")
                                                                 : QString();
        // With "cat" and a column titled "Codi" the button reads "Per Codi"; a language without a
        // prefix leaves both buttons blank.
        if (prefijo.isEmpty()) {
            a1->setText(QString());
            a2->setText(QString());
        } else {
            a1->setText(prefijo + StringGrid1->Cells(ColumnasBusqueda[0], 0));
            a2->setText(prefijo + StringGrid1->Cells(ColumnasBusqueda[1], 0));
        }
        Label1->setText(StringGrid1->Cells(ColumnasBusqueda[0], 0) + QLatin1Char(':'));
    }
    // Needs the final texts, because the positions come from the widths of the label and the
    // buttons.
    colocarBusqueda();
    colocarBarras();

    // Rows.
    const UXMLseleccion::TXMLDatosType filas = form.Get_Datos();
    const int nfilas = filas.Count();
    StringGrid1->SetRowCount(std::max(2, nfilas + 1));  // an empty list keeps its title row
    // Row 1 exists even when the list is empty, and then nothing below would overwrite what an
    // earlier load left in it.
    for (int c = 0; c < StringGrid1->columnCount(); ++c) StringGrid1->SetCells(c, 1, QString());
    for (int i = 0; i < nfilas; ++i) {
        const UXMLseleccion::TXMLFilaType f = filas.Get_Fila(i);
        const int n = std::min(f.Count(), ncol);  // cells beyond the columns are ignored
        for (int j = 0; j < n; ++j) StringGrid1->SetCells(j, i + 1, f.Get_Col(j));
    }
    // Runs after the cells are filled, as the shading by group compares their texts.
    sombrear(porNumero_);
}

// By number, the even rows are cream. Otherwise a row is cream when its first cell differs from
// the one above: under a different title, the codes A, A, B give cream, white, cream, which marks
// where each code starts. The colours belong to row numbers, so this must run again whenever rows
// move.
void TFseleccion::sombrear(bool porNumero) {
    TStringAlignGrid* g = StringGrid1;
    for (int r = 1; r < g->RowCount(); ++r) {
        bool crema;
        if (porNumero) crema = r % 2 == 0;
        else crema = g->Cells(0, r) != g->Cells(0, r - 1);
        g->SetRowColor(r, crema ? pintar_listas::ColorCrema : QColor(Qt::white));
    }
    g->viewport()->update();
}

// Sets the two bars on either side of the middle. At a width of 739 the gap is 739 / 40 = 18, plus
// 4, so each bar begins 22 pixels from the centre; below 201 pixels a negative gap draws them
// together. Both use the first bar's height, so they stay level.
void TFseleccion::colocarBarras() {
    const int ancho = width();
    const int hueco = ancho < 201 ? -5 : ancho / 40;
    ActionToolBar1->adjustSize();
    ActionToolBar2->adjustSize();
    const int mitad = Panel3->width() > 0 ? Panel3->width() / 2 : ancho / 2;
    const int y = (Panel2->height() - ActionToolBar1->height()) / 2;
    ActionToolBar1->move(mitad - ActionToolBar1->width() - hueco - 4, y);
    ActionToolBar2->move(mitad + hueco + 4, y);
}

// Centres the search controls as one group. With one search column, a dialog 739 wide and a label
// of 60: 369 - (60 + 250) / 2 = 214 for the label and 214 + 60 + 4 = 278 for the field.
void TFseleccion::colocarBusqueda() {
    const int w = width();
    const int h = Panel1->height();
    abuscar->resize(kAnchoBusqueda, 21);
    Label1->adjustSize();
    const int yl = (h - Label1->height()) / 2;
    const int ye = (h - abuscar->height()) / 2;
    if (ColumnasBusqueda.size() == 1) {
        const int x = w / 2 - (Label1->width() + abuscar->width()) / 2;
        Label1->move(x, yl);
        abuscar->move(Label1->x() + Label1->width() + 4, ye);
    } else if (ColumnasBusqueda.size() == 2) {
        // The 25 extra pixels leave room for the round mark beside the text.
        a1->resize(anchoTexto(a1, a1->text()) + 25, 21);
        a2->resize(anchoTexto(a2, a2->text()) + 25, 21);
        const int total = Label1->width() + 4 + abuscar->width() + 8 + a1->width() + 4 + a2->width();
        int x = w / 2 - total / 2;
        Label1->move(x, yl);
        x += Label1->width() + 4;
        abuscar->move(x, ye);
        x += abuscar->width() + 8;
        a1->move(x, ye);
        x += a1->width() + 4;
        a2->move(x, ye);
    } else {
        // More search columns: the bar keeps its designed layout.
        Label1->move(8, yl);
        abuscar->move(120, ye);
        a1->setGeometry(380, ye, 120, 21);
        a2->setGeometry(504, ye, 140, 21);
    }
}

void TFseleccion::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    colocarBusqueda();
    colocarBarras();
}

// Returns a grid column, not a position in ColumnasBusqueda. The second button counts only if
// there is a second search column, and further ones are not searched.
int TFseleccion::columnaBusqueda() const {
    if (ColumnasBusqueda.isEmpty()) return 0;
    if (ColumnasBusqueda.size() >= 2 && a2->isChecked()) return ColumnasBusqueda[1];
    return ColumnasBusqueda[0];
}

// cual is a position in ColumnasBusqueda; one past its end is ignored. Choosing a column also
// turns on the alternating shading, which Filtrar then keeps and which lasts until the next load.
// The selection returns to the first row, and the typed text is not searched again until it is
// edited.
void TFseleccion::elegirColumnaBusqueda(int cual) {
    if (cual >= ColumnasBusqueda.size()) return;
    Label1->setText(StringGrid1->Cells(ColumnasBusqueda[cual], 0) + QLatin1Char(':'));
    colocarBusqueda();
    porNumero_ = true;
    sombrear(true);
    StringGrid1->SetRow(1);
    StringGrid1->SetTopRow(1);
}

// Matches the beginning only: "01" finds "011" but not "101". An empty search text would match any
// row, so buscarTexto turns it away first.
bool TFseleccion::comparar(const QString& buscado, const QString& texto) {
    return texto.startsWith(buscado, Qt::CaseInsensitive);
}

// Takes the first match from the top: with the codes 01, 620 and 621, typing "62" selects the row
// of 620. Without a match the selection stays where it was.
void TFseleccion::buscarTexto(const QString& texto) {
    // Typing selects the first row whose search column begins with the text; the rows stay as they are.
    if (texto.isEmpty()) return;
    const int c = columnaBusqueda();
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (comparar(texto, StringGrid1->Cells(c, r))) {
            StringGrid1->SetRow(r);
            StringGrid1->SetTopRow(r);
            return;
        }
    }
}

// Keeps the rows whose second column equals grupo exactly, case included. Note the sense of the
// result: true means that no row matched. The grid is then cut down to the title and one row, and
// SeleccionarDeLista gives up without showing the dialog.
bool TFseleccion::Filtrar(const QString& grupo) {
    TStringAlignGrid* g = StringGrid1;
    const int columnas = g->columnCount();
    QList<QStringList> filas;
    for (int r = 1; r < g->RowCount(); ++r) {
        if (g->Cells(1, r) == grupo) {
            QStringList f;
            for (int c = 0; c < columnas; ++c) f << g->Cells(c, r);
            filas << f;
        }
    }
    // The matching rows were copied out above, because shrinking the grid drops the rows past the
    // first.
    g->SetRowCount(2);
    if (filas.isEmpty()) return true;
    g->SetRowCount(int(filas.size()) + 1);
    for (int k = 0; k < filas.size(); ++k) g->SetRows(k + 1, filas[k]);
    sombrear(porNumero_);
    return false;
}

// Compares the whole first cell, unlike the search by prefix, and stops at the first match. With
// no match the selection is left alone.
bool TFseleccion::Preseleccionar(const QString& valor, Qt::CaseSensitivity comparacion) {
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (StringGrid1->Cells(0, r).compare(valor, comparacion) == 0) {
            StringGrid1->SetRow(r);
            StringGrid1->SetTopRow(r);
            return true;
        }
    }
    return false;
}

void TFseleccion::Aceptar() {
    const int fila = StringGrid1->Row();
    for (int i = 0; i < ColumnasExportadas.size(); ++i) {
        const QString v = StringGrid1->Cells(ColumnasExportadas[i], fila);
        // The text "(vacio)" in a list stands for an empty value, so the user can pick a visible
        // row that means nothing chosen.
        Valores[i] = v == QLatin1String("(vacio)") ? QString() : v;
    }
    Aceptado = true;
    accept();
}

// Valores may still hold values from an earlier choice, so read it only when Aceptado is true.
void TFseleccion::Cancelar() {
    Aceptado = false;
    reject();
}

void TFseleccion::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Escape calls reject directly, without passing through Cancelar. Clearing the mark at each
    // showing makes that count as not accepted too, even in a dialog used before.
    Aceptado = false;
    // The row shown as current is the grid's current cell, so the arrow keys move on from it.
    if (StringGrid1->currentRow() < 0) StringGrid1->SetRow(1);
    // Qt reports a child as visible only once its window is shown, so this question is asked here
    // and not while loading.
    if (Panel1->isVisible()) abuscar->setFocus();
    else StringGrid1->setFocus();
}

// The list gives the width of the dialog and alto its height. The caller tells the outcomes apart
// by error, grupoVacio and aceptado; when the user cancels, none of them is set here.
TResultadoSeleccion SeleccionarDeLista(QWidget* propietario, const QString& lista, const QString& valorActual, int alto,
                                       Qt::CaseSensitivity comparacion, const std::optional<QString>& grupo) {
    TResultadoSeleccion res;
    try {
        const std::optional<QByteArray> datos = TCrypto().DesencriptarFicheroEnMemoria(RutaListado(lista));
        if (!datos) {
            res.error = true;
            return res;
        }
        auto dlg = std::make_unique<TFseleccion>(propietario);
        dlg->CargarListaDesdeDatos(*datos);
        dlg->setFixedHeight(alto);
        // No grupo means no filtering, while an empty string is a real filter that keeps the rows
        // with an empty second cell.
        if (grupo && dlg->Filtrar(*grupo)) {
            res.grupoVacio = true;
            return res;
        }
        if (!valorActual.isEmpty()) dlg->Preseleccionar(valorActual, comparacion);
        pintar_listas::CentrarEnPantalla(dlg.get());
        plat::execModal(dlg.get());
        if (dlg->Aceptado) {
            res.aceptado = true;
            // Just the first exported column is handed back. A list that exports none still
            // reports aceptado, with valor left untouched.
            if (!dlg->Valores.isEmpty()) res.valor = dlg->Valores.first();
        }
    } catch (...) {
        // Starts from a fresh result so that error never comes together with values filled in
        // before the exception.
        res = TResultadoSeleccion{};
        res.error = true;
    }
    return res;
}

// Qt calls this for Tab and Shift+Tab, with siguiente true when moving forward.
bool TFseleccion::focusNextPrevChild(bool siguiente) { return tabulacion::Pasar(this, siguiente); }
