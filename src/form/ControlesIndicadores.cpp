// Sub-page " Indicadors " of the applicant's budget: the indicator table, made by a loop from the
// indicator table (Indicadores.h). Each indicator is a line with its caption and one input edit per
// year, with its cumulative line beneath; a line of years heads each third of the table. Then the
// two observation memos and the page's help button.
#include "form/ControlesFormulario.h"
#include "form/Indicadores.h"

#include <vector>

namespace {
using enum TTipoControl;

// The help numbers of the 2017 edits, in indicator order: the numbers the form's help-size table
// gives indicator pages.
constexpr int kAyudas[][2] = {{80, 88}, {94, 115}, {117, 118}};

int AyudaIndicador(int numero) {
    int k = 0;
    for (const auto& r : kAyudas)
        for (int n = r[0]; n <= r[1]; ++n)
            if (++k == numero) return n;
    return 0;
}

constexpr int kPorSeccion = 11;

TFilasGeneradas& Filas() {
    static TFilasGeneradas filas = [] {
        using indicadores::TTipo;
        TFilasGeneradas g;
        g.Anyadir({.Nombre = "BitBtn20", .Tipo = Boton, .Caption = "AJUDA"});
        for (const indicadores::TIndicador& ind : indicadores::Tabla()) {
            if ((ind.Numero - 1) % kPorSeccion == 0) {
                const int hasta = qMin(ind.Numero + kPorSeccion - 1, indicadores::kNumIndicadores);
                const char* seccion = g.Texto(QStringLiteral("Indicadors %1 a %2").arg(ind.Numero).arg(hasta));
                for (int y = indicadores::kPrimerAnyo; y <= indicadores::kUltimoAnyo; ++y)
                    g.Anyadir({.Nombre = g.Texto(QStringLiteral("lbanys%1_%2").arg(ind.Numero).arg(y)),
                               .Tipo = Etiqueta,
                               .Caption = g.Texto(QString::number(y)),
                               .Seccion = seccion,
                               .Banderas = y == indicadores::kPrimerAnyo ? bfNoGuardar : bfMismaLinea | bfNoGuardar});
            }
            const bool calculado = ind.Tipo == TTipo::Calculado;
            // A flag's years and sums are whole numbers, not amounts.
            const unsigned entero = indicadores::EsEntero(ind) ? bfEntero : bfNinguna;
            for (int y = indicadores::kPrimerAnyo; y <= indicadores::kUltimoAnyo; ++y) {
                TFilaControl f{.Nombre = g.Texto(indicadores::NombreEntrada(ind.Numero, y)),
                               .Tipo = Edit,
                               .Obligado = !calculado,
                               .LongitudMaxima = ind.LongitudMaxima,
                               .Ayuda = y == indicadores::kPrimerAnyo ? AyudaIndicador(ind.Numero) : 0,
                               .Tag = calculado ? 10 : 0,
                               .Habilitado = !calculado,
                               .Banderas = bfImporte | entero | (calculado ? bfSoloLectura : bfNinguna)};
                if (y == indicadores::kPrimerAnyo)
                    f.Caption = g.Texto(QStringLiteral("%1. %2").arg(ind.Numero).arg(QString::fromUtf8(ind.Etiqueta)));
                else f.Banderas |= bfMismaLinea;
                g.Anyadir(f);
            }
            for (int y = indicadores::kPrimerAnyo; y <= indicadores::kUltimoAnyo; ++y) {
                TFilaControl f{.Nombre = g.Texto(indicadores::NombreAcumulado(ind.Numero, y)),
                               .Tipo = Edit,
                               .Tag = 10,
                               .Habilitado = false,
                               .Banderas = bfImporte | bfSoloLectura | entero};
                if (y == indicadores::kPrimerAnyo) f.Caption = "      acumulat";
                else f.Banderas |= bfMismaLinea;
                g.Anyadir(f);
            }
        }
        g.Anyadir({.Nombre = "memfeder",
                   .Tipo = Memo,
                   .Caption = "Observacions sobre els indicadors de productivitat i financers FEDER",
                   .Seccion = "Observacions",
                   .NombreCampo = "Observacions Indicadors de productivitat i financer FEDER, dins de la taula d'indicadors",
                   .LongitudMaxima = 4000,
                   .Banderas = bfCaptionArriba,
                   .Lineas = 5});
        g.Anyadir({.Nombre = "memris",
                   .Tipo = Memo,
                   .Caption = "Observacions sobre els indicadors VESKORA",
                   .Seccion = "Observacions",
                   .NombreCampo = "Observacions Indicadors VESKORA, dins de la taula d'indicadors",
                   .LongitudMaxima = 4000,
                   .Banderas = bfCaptionArriba,
                   .Lineas = 5});
        return g;
    }();
    return filas;
}

}  // namespace

std::span<const TFilaControl> ControlesIndicadores() { return Filas().Filas(); }
