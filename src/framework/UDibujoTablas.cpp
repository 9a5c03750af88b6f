/*
 * Paints a table cell by cell from a settings record. Instalar hooks a TDibujoTablas into the
 * grid's draw callback; for each cell PintarCelda takes the text from the grid, has DisponerCelda
 * work out rectangle, alignment and starting point, and then draws. Fonts come first for data
 * cells, whose layout needs the text's width, but last for titles, whose font depends on the inner
 * width.
 */
#include "framework/UDibujoTablas.h"

#include "framework/UDefinicionTabla.h"

#include "platform/TStringAlignGrid.h"

#include <QFontMetrics>
#include <algorithm>
#include <QPainter>
#include <QScrollBar>

namespace {

const QColor kGrisTitulo(0xF0, 0xF0, 0xF0);
constexpr int kPuntos = 8;

QFont Fuente(const QString& familia, bool negrita) {
    QFont f(familia);
    // Where Courier New is not installed, the hint steers Qt's substitute towards a typewriter
    // face.
    if (familia == QLatin1String("Courier New")) f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(kPuntos);
    f.setBold(negrita);
    return f;
}

}  // namespace

QFont FuenteTitulo(const QString& titulo, int anchoInterior) {
    // Tahoma is seldom installed here and its stand-ins are wider; try the stretches before the sizes.
    // A word keeps a pixel clear of either edge.
    const QStringList palabras = titulo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QFont f = Fuente(QStringLiteral("Tahoma"), true);
    // Up to 21 combinations, from 8 points at full width to 5 points condensed. With an inner
    // width of 40, each word must measure 38 or less. An empty title fits at once.
    for (const qreal puntos : {8.0, 7.5, 7.0, 6.5, 6.0, 5.5, 5.0}) {
        for (const int estirado : {100, int(QFont::SemiCondensed), int(QFont::Condensed)}) {
            f.setPointSizeF(puntos);
            f.setStretch(estirado);
            const QFontMetrics m(f);
            const bool cabe = std::all_of(palabras.cbegin(), palabras.cend(),
                                          [&](const QString& p) { return m.horizontalAdvance(p) <= anchoInterior - 2; });
            if (cabe) return f;
        }
    }
    // No combination fitted: the smallest and narrowest is used, and a long word may still be too
    // wide.
    return f;
}

TDisposicionCelda DisponerCelda(const TAjustesDibujo& ajustes, int col, int row, const QRect& celda, const QString& texto,
                                int anchoTexto, bool barraVertical) {
    TDisposicionCelda d;
    const int izquierda = (col == 0 && ajustes.PixelIzquierdo) ? 1 : 0;
    if (row == 0) {
        // A title leaves a black line above and below, a data cell only below, as the row above
        // supplies its upper line. In column 0 with PixelIzquierdo, a 100x20 cell at (0,0) gives
        // (1,1) 98x18 here; the same rectangle as a data cell would give (1,0) 98x19.
        d.Interior = QRect(celda.x() + izquierda, celda.y() + 1, celda.width() - 1 - izquierda, celda.height() - 2);
        d.CentrarTitulo = ajustes.TitulosCentrados;
        d.Texto = texto;
        return d;
    }
    d.Interior = QRect(celda.x() + izquierda, celda.y(), celda.width() - 1 - izquierda, celda.height() - 1);
    const bool desplaza = ajustes.DesplazaConBarra && barraVertical;
    // Centred is tested first, so a column set in both masks is centred.
    if (ajustes.Centrada(col)) {
        // For an inner rectangle at x 0, 99 wide, and a text of 40, x is (99-40-10)/2 = 24, or 22
        // when stepping aside for the scroll bar. A text of 100 gives -11/2 = -5.
        d.Alineacion = TAlineacionCelda::Centrada;
        // Integer division rounds toward zero, also for a text wider than its cell.
        const int x = d.Interior.x() + (d.Interior.width() - anchoTexto - 10 - (desplaza ? 5 : 0)) / 2;
        d.Origen = QPoint(x, d.Interior.y() + 2);
        d.Texto = QLatin1Char(' ') + texto;
    } else if (ajustes.Alineada(col)) {
        d.Alineacion = TAlineacionCelda::Derecha;
        const int derecha = d.Interior.x() + d.Interior.width();
        // With the same 99 and 40 the text starts at 49, or at 29 beside a scroll bar. The leading
        // blank is not part of anchoTexto and uses up some of the 10 pixels.
        d.Origen = QPoint(derecha - anchoTexto - 10 - (desplaza ? 20 : 0), d.Interior.y() + 2);
        d.Texto = QLatin1Char(' ') + texto;
    } else {
        d.Texto = texto;
    }
    return d;
}

TDibujoTablas::TDibujoTablas(TStringAlignGrid* grid, const TAjustesDibujo& ajustes)
    : QObject(grid), FGrid(grid), FAjustes(ajustes) {
    // De finds the delegate by this name, so the two must stay equal.
    setObjectName(QStringLiteral("DibujoTablas"));
}

TDibujoTablas* TDibujoTablas::Instalar(TStringAlignGrid* grid, const TAjustesDibujo& ajustes) {
    // The grid must not be null. A delegate already there only gets new settings, as the grid's
    // callback already leads to it.
    TDibujoTablas* d = De(grid);
    if (d) {
        d->SetAjustes(ajustes);
    } else {
        d = new TDibujoTablas(grid, ajustes);
        // The bare pointer holds because d is the grid's child and lives as long as the grid does.
        grid->SetOnDrawCell([d](QPainter& p, int col, int row, const QRect& r, bool) { d->PintarCelda(p, col, row, r); });
    }
    grid->SetRowSelect(true);
    return d;
}

TDibujoTablas* TDibujoTablas::InstalarDe(TStringAlignGrid* grid) {
    const TDefinicionTabla* d = DefinicionDe(grid);
    // A grid without a scheme is left untouched, including any delegate installed on it earlier.
    return d && d->Dibujo ? Instalar(grid, *d->Dibujo) : nullptr;
}

TDibujoTablas* TDibujoTablas::De(const TStringAlignGrid* grid) {
    return grid ? grid->findChild<TDibujoTablas*>(QStringLiteral("DibujoTablas"), Qt::FindDirectChildrenOnly) : nullptr;
}

void TDibujoTablas::SetAjustes(const TAjustesDibujo& ajustes) {
    FAjustes = ajustes;
    FGrid->viewport()->update();
}

QColor TDibujoTablas::ColorSeleccion() const {
    // A disabled table can show a selection even when Seleccion is invalid, provided
    // SeleccionInactiva is valid.
    if (!FGrid->isEnabled() && FAjustes.SeleccionInactiva.isValid()) return FAjustes.SeleccionInactiva;
    return FAjustes.Seleccion;
}

void TDibujoTablas::PintarCelda(QPainter& p, int col, int row, const QRect& celda) const {
    // Must come first: whatever the inner rectangle does not cover later stays black and forms the
    // grid lines.
    p.fillRect(celda, Qt::black);
    const QString texto = FGrid->Cells(col, row);
    p.setPen(Qt::black);
    if (row == 0) {
        // The width and scroll bar arguments are placeholders, since the title branch reads
        // neither.
        const TDisposicionCelda d = DisponerCelda(FAjustes, col, row, celda, texto, 0, false);
        p.fillRect(d.Interior, kGrisTitulo);
        p.setFont(FuenteTitulo(texto, d.Interior.width()));
        p.drawText(d.Interior, Qt::TextWordWrap | Qt::AlignTop | (d.CentrarTitulo ? Qt::AlignHCenter : Qt::AlignLeft), texto);
        return;
    }
    // The selected row is the grid's current row, as a row-selecting grid always has one.
    const QColor seleccion = ColorSeleccion();
    // Without a valid colour the current row is not treated as selected, so it is not bold either.
    const bool seleccionada = seleccion.isValid() && row == FGrid->Row();
    const QFont fuente = Fuente(FAjustes.FuenteDatos, seleccionada);
    p.setFont(fuente);
    // Measured in the font actually drawn, as bold is usually wider and the selected row would
    // otherwise be misplaced.
    const int ancho = QFontMetrics(fuente).horizontalAdvance(texto);
    const bool barra = FGrid->verticalScrollBar()->isVisible();
    const TDisposicionCelda d = DisponerCelda(FAjustes, col, row, celda, texto, ancho, barra);
    p.fillRect(d.Interior, seleccionada ? seleccion : QColor(Qt::white));
    if (d.Alineacion == TAlineacionCelda::Envuelta) {
        // Two pixels down, as the single-line texts: the accent of a capital ("È") rises above the
        // font's ascent and would be clipped at the cell's top.
        p.drawText(d.Interior.adjusted(0, 2, 0, 0), Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft, d.Texto);
    } else {
        // Drawn from its top-left corner, unclipped by the inner rectangle, as a text put at a point.
        const QRect caja(d.Origen, QSize(4096, celda.height()));
        // The start can lie left of the cell: a right-aligned text of 60 in an inner width of 49
        // begins at 49-60-10 = -21 from the inner edge.
        p.drawText(caja, Qt::AlignTop | Qt::AlignLeft | Qt::TextSingleLine, d.Texto);
    }
}
