#include "framework/Uoperaciones_grids.h"

#include "common/UUtilidades.h"
#include "platform/CodePage.h"

#include <QPalette>
#include <QRegularExpression>
#include <cmath>

namespace {
constexpr int kAltoLinea = 18;

bool esCorte(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

bool filaVaciaVisible(const TStringAlignGrid* g, int fila) {
    for (int c = 0; c < g->ColCount(); ++c) {
        if (!g->Cells(c, fila).isEmpty()) return false;
    }
    return true;
}

void escribirFila(TStringAlignGrid* g, int fila, const QStringList& valores) {
    for (int c = 0; c < valores.size(); ++c) g->SetCells(c, fila, valores[c]);
}
}  // namespace

bool GridVacio(const TStringAlignGrid* Grid) {
    if (!Grid) return true;
    return Grid->RowCount() == 2 && filaVaciaVisible(Grid, 1);
}

bool AnyadirFilaGrid(TStringAlignGrid* Grid, const QStringList& Valores) {
    try {
        int fila = 1;
        if (!GridVacio(Grid)) {
            fila = Grid->RowCount();
            Grid->SetRowCount(fila + 1);
        }
        escribirFila(Grid, fila, Valores);
        AjustarFilasGrid(Grid);
        return false;
    } catch (...) {
        return true;
    }
}

bool ModificarFilaGrid(TStringAlignGrid* Grid, int Fila, const QStringList& Valores) {
    try {
        if (Fila == 0) return false;
        escribirFila(Grid, Fila, Valores);
        AjustarFilasGrid(Grid);
        return false;
    } catch (...) {
        return true;
    }
}

bool ModificarCeldaPorId(TStringAlignGrid* Grid, const QString& Id, int Columna, const QString& Valor) {
    try {
        const int oculta = Grid->ColCount();
        for (int r = 1; r < Grid->RowCount(); ++r) {
            if (Grid->Cells(oculta, r) == Id) Grid->SetCells(Columna, r, Valor);
        }
        AjustarFilasGrid(Grid);
        return false;
    } catch (...) {
        return true;
    }
}

void EliminarFilaGrid(TStringAlignGrid* Grid, int Fila) {
    const int filas = Grid->RowCount();
    if (Fila < 1 || Fila >= filas) return;  // deleting the title row or a row the grid lacks would cut off a real row
    const int celdas = Grid->ColCount() + 1;
    if (Fila == 1 && filas == 2) {
        for (int c = 0; c < celdas; ++c) Grid->SetCells(c, 1, QString());
    } else {
        for (int r = Fila; r < filas - 1; ++r) {
            for (int c = 0; c < celdas; ++c) Grid->SetCells(c, r, Grid->Cells(c, r + 1));
        }
        Grid->SetRowCount(filas - 1);
    }
    AjustarFilasGrid(Grid);
}

void EliminarFilasPorId(TStringAlignGrid* Grid, const QString& Id) {
    for (int r = Grid->RowCount() - 1; r >= 1; --r) {
        if (Grid->Cells(Grid->ColCount(), r) == Id) EliminarFilaGrid(Grid, r);
    }
}

void EliminarFilasPorValor(TStringAlignGrid* Grid, const QString& Valor, int Columna) {
    for (int r = Grid->RowCount() - 1; r >= 1; --r) {
        if (Grid->Cells(Columna, r) == Valor) EliminarFilaGrid(Grid, r);
    }
}

void NumerarFilasGrid(TStringAlignGrid* Grid) {
    for (int r = 1; r < Grid->RowCount(); ++r) {
        if (!Grid->Cells(1, r).isEmpty()) Grid->SetCells(0, r, QString::number(r));
    }
    AjustarFilasGrid(Grid);
}

bool DecrementarNumerosGrid(TStringAlignGrid* Grid, int Limite, int Columna) {
    try {
        if (!Grid->Cells(Columna, 1).isEmpty()) {
            for (int r = 1; r < Grid->RowCount(); ++r) {
                qint32 n = 0;
                if (!ConvertirEntero(Grid->Cells(Columna, r), &n)) return true;
                if (n > Limite) Grid->SetCells(Columna, r, QString::number(n - 1));
            }
        }
        AjustarFilasGrid(Grid);
        return false;
    } catch (...) {
        return true;
    }
}

void SumarColumnaGrid(const TStringAlignGrid* Grid, int Columna, QString& Texto) {
    double suma = 0;
    for (int r = 1; r < Grid->RowCount(); ++r) {
        const QString celda = Grid->Cells(Columna, r);
        if (!celda.isEmpty()) suma += ImporteOCero(celda);
    }
    Texto = FormatearImporte(suma);
}

QString SumarColumnaGrid(const TStringAlignGrid* Grid, int Columna) {
    QString t;
    SumarColumnaGrid(Grid, Columna, t);
    return t;
}

void VaciarGrid(TStringAlignGrid* Grid) {
    const int columnas = std::max(Grid->columnCount(), Grid->ColCount() + 1);
    for (int r = 1; r < Grid->RowCount(); ++r) {
        for (int c = 0; c < columnas; ++c) Grid->SetCells(c, r, QString());
    }
    Grid->SetRowCount(2);
    for (int c = 0; c < columnas; ++c) Grid->SetCells(c, 1, QString());
    AjustarFilasGrid(Grid);
}

void OrdenarGrid(TStringAlignGrid* Grid, int Columna) {
    const int filas = Grid->RowCount();
    const int columnas = Grid->ColCount();
    auto clave = [&](int r) { return plat::toCp1252(Grid->Cells(Columna, r).toLower()); };
    for (int pasada = 1; pasada < filas; ++pasada) {
        for (int r = 1; r < filas - 1; ++r) {
            // QByteArray compares as unsigned bytes.
            if (clave(r) > clave(r + 1)) {
                for (int c = 0; c < columnas; ++c) {
                    const QString t = Grid->Cells(c, r);
                    Grid->SetCells(c, r, Grid->Cells(c, r + 1));
                    Grid->SetCells(c, r + 1, t);
                }
            }
        }
    }
}

void AjustarFilasGrid(TStringAlignGrid* Grid) {
    Grid->setWordWrap(true);
    for (int r = 0; r < Grid->RowCount(); ++r) Grid->SetRowHeights(r, kAltoLinea * LineasFilaGrid(Grid, r));
    QPalette p = Grid->palette();
    p.setColor(QPalette::Text, Qt::black);
    Grid->setPalette(p);
}

int LineasFilaGrid(const TStringAlignGrid* Grid, int Fila) {
    int ultima = Grid->ColCount() - 1;
    if (Grid->ColumnasAltoFila() > 0) ultima = std::min(ultima, Grid->ColumnasAltoFila() - 1);
    int lineas = 1;
    for (int c = 0; c <= ultima; ++c)
        lineas = std::max(lineas, LineasTexto(Grid->Cells(c, Fila), CaracteresPorLinea(Grid->ColWidths(c))));
    return lineas;
}

int CaracteresPorLinea(int Ancho) { return int(std::floor(Ancho / 7.2)) + 1; }

namespace {

// The lines a text wraps into, each handed to `linea` as a view of the text: the row heights of
// every grid count them for every cell, so nothing is copied or split ahead.
template <class F>
void Envolver(QStringView Texto, int Longitud, F&& linea) {
    if (Longitud < 1) Longitud = 1;
    const qsizetype total = Texto.size();
    qsizetype pos = 0;
    for (;;) {
        // One stretch up to the next "\r\n", "\r" or "\n".
        qsizetype e = pos;
        while (e < total && Texto[e] != u'\r' && Texto[e] != u'\n') ++e;
        const QStringView tramo = Texto.sliced(pos, e - pos);
        const int n = int(tramo.size());
        bool alguna = false;
        // Break characters at the end hang on the last line: they never start a line of their own.
        int fin = n;
        while (fin > 0 && esCorte(tramo[fin - 1])) --fin;
        int inicio = 0;
        while (fin - inicio > Longitud) {
            int corte = -1;
            for (int i = inicio + Longitud - 1; i >= inicio; --i) {
                if (esCorte(tramo[i])) {
                    corte = i;
                    break;
                }
            }
            if (corte < 0) {
                // A run longer than the line stays whole, up to its next break character.
                for (int i = inicio + Longitud; i < n; ++i) {
                    if (esCorte(tramo[i])) {
                        corte = i;
                        break;
                    }
                }
                if (corte < 0) break;
            }
            linea(tramo.sliced(inicio, corte - inicio + 1));
            alguna = true;
            inicio = corte + 1;
            while (inicio < n && esCorte(tramo[inicio])) ++inicio;
        }
        if (inicio < n || !alguna) linea(tramo.sliced(inicio));
        if (e >= total) break;
        pos = e + (Texto[e] == u'\r' && e + 1 < total && Texto[e + 1] == u'\n' ? 2 : 1);
    }
}

}  // namespace

QStringList EnvolverTexto(const QString& Texto, int Longitud) {
    QStringList out;
    Envolver(Texto, Longitud, [&](QStringView l) { out << l.toString(); });
    return out;
}

int LineasTexto(const QString& Texto, int Longitud) {
    int lineas = 0;
    Envolver(Texto, Longitud, [&](QStringView) { ++lineas; });
    return std::max(1, lineas);
}
