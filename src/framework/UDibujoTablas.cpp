#include "framework/UDibujoTablas.h"

#include "platform/TStringAlignGrid.h"

#include <QFontMetrics>
#include <algorithm>
#include <QHash>
#include <QPainter>
#include <QScrollBar>

namespace {

const QColor kGrisTitulo(0xF0, 0xF0, 0xF0);
const QColor kRosaFuerte(216, 213, 249);  // $F9D5D8
const QColor kRosaSuave(230, 227, 251);   // $FBE3E6
constexpr int kPuntos = 8;

TAjustesDibujo Ajustes(const char* fuente, bool titulosCentrados, quint32 centradas, quint32 derecha,
                       const QColor& seleccion, bool desplaza = false) {
    TAjustesDibujo a;
    a.FuenteDatos = QLatin1String(fuente);
    a.TitulosCentrados = titulosCentrados;
    a.Centradas = centradas;
    a.Derecha = derecha;
    a.Seleccion = seleccion;
    a.DesplazaConBarra = desplaza;
    return a;
}

const QHash<QString, TAjustesDibujo>& Familia() {
    static const QHash<QString, TAjustesDibujo> familia = [] {
        QHash<QString, TAjustesDibujo> f;
        auto miembro = [&f](std::initializer_list<const char*> grids, const TAjustesDibujo& a) {
            for (const char* g : grids)
                f.insert(QLatin1String(g), a);
        };
        const quint32 uno_a_nueve = Columnas({1, 2, 3, 4, 5, 6, 7, 8, 9});
        // clang-format off
        miembro({"mem2_5"}, Ajustes("Courier New", true, Columnas({3, 5}), Columnas({4, 6, 7, 8, 9}), kRosaFuerte));
        miembro({"mem2_6", "mem2_7"}, Ajustes("Courier New", false, Columnas({5, 6}), Columnas({3, 4}), kRosaFuerte, true));
        miembro({"ppp", "lliu"}, Ajustes("Arial", true, Columnas({1, 11}), Columnas({2, 3, 4, 5, 9}), kRosaSuave));
        miembro({"dad", "ddg", "dad2"}, Ajustes("Arial", true, Columnas({1, 2}), Columnas({3, 4}), kRosaSuave));
        miembro({"daud", "daud2", "ddv"}, Ajustes("Arial", true, Columnas({1}), Columnas({2, 3}), kRosaSuave));
        miembro({"GridCapital"}, Ajustes("Courier New", false, Columnas({7, 8}), Columnas({1, 2, 3}), kRosaFuerte, true));
        miembro({"per", "perp"}, Ajustes("Arial", true, Columnas({2, 11}), Columnas({3, 4, 5, 9}), kRosaSuave));
        miembro({"aep", "dpc", "dpcp", "dpc2", "dmi2"}, Ajustes("Arial", true, Columnas({2, 3}), Columnas({4, 5, 6, 9}), kRosaSuave));
        miembro({"dmi"}, Ajustes("Arial", true, Columnas({2, 3}), Columnas({4, 5, 6}), kRosaSuave));
        miembro({"act", "rolActivitat", "rolActivitatGes", "gridImp", "gridImp2", "gridImp3"},
                Ajustes("Arial", true, Columnas({0, 11}), Columnas({2, 3, 4, 5, 9}), kRosaSuave));
        miembro({"gridResumActivitats", "gridResActSol", "gridResActPar"},
                Ajustes("Arial", true, Columnas({0, 11}), uno_a_nueve, kRosaSuave));
        miembro({"dsp", "plan"}, Ajustes("Arial", true, Columnas({10, 11}), uno_a_nueve, QColor()));
        // clang-format on
        // The collaboration tables grey their selection while disabled and keep column 0's left edge.
        TAjustesDibujo colaboracion = Ajustes("Arial", true, Columnas({2, 3}), Columnas({4, 5, 6, 9}), kRosaSuave);
        colaboracion.SeleccionInactiva = kGrisTitulo;
        colaboracion.PixelIzquierdo = false;
        miembro({"dcd2", "das", "dcd3", "dasp"}, colaboracion);
        return f;
    }();
    return familia;
}

QFont Fuente(const QString& familia, bool negrita) {
    QFont f(familia);
    if (familia == QLatin1String("Courier New"))
        f.setStyleHint(QFont::TypeWriter);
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
    for (const qreal puntos : {8.0, 7.5, 7.0, 6.5, 6.0, 5.5, 5.0}) {
        for (const int estirado : {100, int(QFont::SemiCondensed), int(QFont::Condensed)}) {
            f.setPointSizeF(puntos);
            f.setStretch(estirado);
            const QFontMetrics m(f);
            const bool cabe = std::all_of(palabras.cbegin(), palabras.cend(),
                                          [&](const QString& p) { return m.horizontalAdvance(p) <= anchoInterior - 2; });
            if (cabe)
                return f;
        }
    }
    return f;
}

const TAjustesDibujo* AjustesDibujoTabla(const QString& nombreGrid) {
    const auto& f = Familia();
    const auto it = f.constFind(nombreGrid);
    return it == f.cend() ? nullptr : &*it;
}

TDisposicionCelda DisponerCelda(const TAjustesDibujo& ajustes, int col, int row, const QRect& celda,
                                const QString& texto, int anchoTexto, bool barraVertical) {
    TDisposicionCelda d;
    const int izquierda = (col == 0 && ajustes.PixelIzquierdo) ? 1 : 0;
    if (row == 0) {
        d.Interior = QRect(celda.x() + izquierda, celda.y() + 1, celda.width() - 1 - izquierda, celda.height() - 2);
        d.CentrarTitulo = ajustes.TitulosCentrados;
        d.Texto = texto;
        return d;
    }
    d.Interior = QRect(celda.x() + izquierda, celda.y(), celda.width() - 1 - izquierda, celda.height() - 1);
    const bool desplaza = ajustes.DesplazaConBarra && barraVertical;
    if (ajustes.Centrada(col)) {
        d.Alineacion = TAlineacionCelda::Centrada;
        // Integer division rounds toward zero, also for a text wider than its cell.
        const int x = d.Interior.x() + (d.Interior.width() - anchoTexto - 10 - (desplaza ? 5 : 0)) / 2;
        d.Origen = QPoint(x, d.Interior.y() + 2);
        d.Texto = QLatin1Char(' ') + texto;
    } else if (ajustes.Alineada(col)) {
        d.Alineacion = TAlineacionCelda::Derecha;
        const int derecha = d.Interior.x() + d.Interior.width();
        d.Origen = QPoint(derecha - anchoTexto - 10 - (desplaza ? 20 : 0), d.Interior.y() + 2);
        d.Texto = QLatin1Char(' ') + texto;
    } else {
        d.Texto = texto;
    }
    return d;
}

TDibujoTablas::TDibujoTablas(TStringAlignGrid* grid, const TAjustesDibujo& ajustes)
    : QObject(grid), FGrid(grid), FAjustes(ajustes) {
    setObjectName(QStringLiteral("DibujoTablas"));
}

TDibujoTablas* TDibujoTablas::Instalar(TStringAlignGrid* grid, const TAjustesDibujo& ajustes) {
    TDibujoTablas* d = De(grid);
    if (d) {
        d->SetAjustes(ajustes);
    } else {
        d = new TDibujoTablas(grid, ajustes);
        grid->SetOnDrawCell([d](QPainter& p, int col, int row, const QRect& r, bool) { d->PintarCelda(p, col, row, r); });
    }
    grid->SetRowSelect(true);
    return d;
}

TDibujoTablas* TDibujoTablas::InstalarPorNombre(TStringAlignGrid* grid) {
    const TAjustesDibujo* a = AjustesDibujoTabla(grid->objectName());
    return a ? Instalar(grid, *a) : nullptr;
}

TDibujoTablas* TDibujoTablas::De(const TStringAlignGrid* grid) {
    return grid ? grid->findChild<TDibujoTablas*>(QStringLiteral("DibujoTablas"), Qt::FindDirectChildrenOnly) : nullptr;
}

void TDibujoTablas::SetAjustes(const TAjustesDibujo& ajustes) {
    FAjustes = ajustes;
    FGrid->viewport()->update();
}

QColor TDibujoTablas::ColorSeleccion() const {
    if (!FGrid->isEnabled() && FAjustes.SeleccionInactiva.isValid())
        return FAjustes.SeleccionInactiva;
    return FAjustes.Seleccion;
}

void TDibujoTablas::PintarCelda(QPainter& p, int col, int row, const QRect& celda) const {
    p.fillRect(celda, Qt::black);
    const QString texto = FGrid->Cells(col, row);
    p.setPen(Qt::black);
    if (row == 0) {
        const TDisposicionCelda d = DisponerCelda(FAjustes, col, row, celda, texto, 0, false);
        p.fillRect(d.Interior, kGrisTitulo);
        p.setFont(FuenteTitulo(texto, d.Interior.width()));
        p.drawText(d.Interior, Qt::TextWordWrap | Qt::AlignTop | (d.CentrarTitulo ? Qt::AlignHCenter : Qt::AlignLeft), texto);
        return;
    }
    // The selected row is the grid's current row, as a row-selecting grid always has one.
    const QColor seleccion = ColorSeleccion();
    const bool seleccionada = seleccion.isValid() && row == FGrid->Row();
    const QFont fuente = Fuente(FAjustes.FuenteDatos, seleccionada);
    p.setFont(fuente);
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
        p.drawText(caja, Qt::AlignTop | Qt::AlignLeft | Qt::TextSingleLine, d.Texto);
    }
}
