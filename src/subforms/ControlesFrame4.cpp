// The participant frame's result indicators by year and its financing plan by year: families made
// by loops from their naming rules ("find" + indicator + year, "facumind" + indicator + year,
// "fdespesa" + year).
#include "subforms/ControlesFrame.h"

#include "framework/UIndicadores.h"

#include <QString>

namespace controles_frame {
namespace {
// Used for the typed edits and for the hidden accumulations alike, so both kinds of row fall in
// one section.
constexpr const char* kIndicadors = "Indicadors de resultats per any";
constexpr const char* kPla = "Pla de finançament";

// clang-format off
constexpr TIndicador kIndicadores[] = {
    {"Empreses que reben ajudes", 1, 80},
    {"Empreses que reben subvencions", 1, 81},
    {"Inversió privada", 13, 82},
    {"Empreses que que cooperen amb centres de recerca", 1, 83},
    {"Homes participant en projectes cofinançats", 9, 84},
    {"Dones participant en projectes cofinançats", 9, 85},
    {"Total participant en projectes cofinançats", 9, 86},
    {"Import total de la despesa subvencionable", 13, 87},
    {"Previsió d'inversió pública", 13, 88},
    {"Previsió d'inversió privada", 13, 94},
    {"Investigadors que paticipen en el projecte/total", 9, 95},
    {"Investigadors que participen en el projecte/homes", 9, 96},
    {"Investigadors que participen en el projecte/dones", 9, 97},
    {"Empreses privades que participen", 1, 98},
    {"Empreses públiques que participen", 1, 99},
    {"Centres tecnològics", 1, 100},
    {"Universitats que participen", 1, 101},
    {"Centres de recerca", 1, 102},
    {"Previsió d'empreses que utilitzen o contracten les infraestructures", 1, 103},
    {"Previsió d'empreses derivades (spin off)", 9, 104},
    {"Previsió de patents sol·licitades", 9, 105},
    {"Previsió de marques creades", 9, 106},
    {"Previsió d'empreses que innoven", 1, 107},
    {"Previsió dels llocs de treball creats", 9, 108},
    {"Previsió de persones que reben formació", 9, 109},
    {"Previsió d'empreses que incrementen els ingressos arran de la participació", 1, 110},
    {"Previsió d'empreses que incrementen les exportacions", 1, 111},
    {"Previsió d'empreses que tenen noves oportunitats", 1, 112},
    {"Previsió d'empreses que incrementen la productivitat", 1, 113},
    {"Previsió d'empreses que han introduït innovacions per reduir el consum d'aigua", 1, 114},
    {"Previsió d'empreses que han introduït innovacions per reduir el consum d'energia", 1, 115},
    {"Previsió d'empreses que han introduït innovacions per reduir les emissions de CO2", 1, 117},
    {"Previsió d'empreses que han introduït innovacions per reduir els residus", 1, 118},
};

// The order of the three buttons matters: BitBtn20 opens the line, and BitBtn1 and BitBtn10 carry
// bfMismaLinea to stay on it. A row put between them would draw them onto its own line. Both memos
// take up to 4000 characters and have their caption above, which leaves them the full width.
constexpr TFilaControl kIndicadoresPie[] = {
    {.Nombre = "codTAVEK_S_18", .Habilitado = false, .Banderas = bfSinCaption | bfSoloLectura | bfSoloConTexto | bfCodigoAgencia, .Desbloqueo = TDesbloqueo::Intacto},
    {.Nombre = "fmemfeder", .Tipo = TTipoControl::Memo, .Caption = "Observacions sobre els indicadors de productivitat i financers FEDER", .Seccion = "Observacions", .NombreCampo = "Observacions Indicadors de productivitat i financer FEDER, dins de la taula d'indicadors", .LongitudMaxima = 4000, .Banderas = bfCaptionArriba, .Lineas = 5, .Desbloqueo = TDesbloqueo::EditableBlanco},
    {.Nombre = "fmemris", .Tipo = TTipoControl::Memo, .Caption = "Observacions sobre els indicadors VESKORA", .Seccion = "Observacions", .NombreCampo = "Observacions Indicadors VESKORA, dins de la taula d'indicadors", .LongitudMaxima = 4000, .Banderas = bfCaptionArriba, .Lineas = 5, .Desbloqueo = TDesbloqueo::EditableBlanco},
    {.Nombre = "BitBtn20", .Tipo = TTipoControl::Boton, .Caption = "AJUDA", .Seccion = "Observacions"},
    {.Nombre = "BitBtn1", .Tipo = TTipoControl::Boton, .Caption = "AJUDA", .Seccion = "Observacions", .Ayuda = 121, .Banderas = bfMismaLinea},
    {.Nombre = "BitBtn10", .Tipo = TTipoControl::Boton, .Caption = "AJUDA", .Seccion = "Observacions", .Ayuda = 120, .Banderas = bfMismaLinea},
};
// clang-format on

// Indicators 7 and 11 are sums of the two after them; they are computed, not typed.
bool Calculado(int i) { return i == 7 || i == 11; }
}  // namespace

// The index is one less than the indicator's number: element 0 is indicator 1, whose controls
// begin with "find1".
std::span<const TIndicador> TablaIndicadores() { return kIndicadores; }
std::span<const TFilaControl> IndicadoresPie() { return kIndicadoresPie; }

// Rows are appended to filas, so calling this twice with the same object would add every name
// twice.
void Indicadores(TFilasGeneradas& filas) {
    // Per indicator: the typed edit of each year, then the hidden accumulation of each year.
    for (int i = 1; i <= int(std::size(kIndicadores)); ++i) {
        // The number i starts at 1 because it goes into the control names and into
        // indicadores::Indicador; only the array counts from 0. Indicator 3 is kIndicadores[2],
        // "Inversió privada", and its edit for 2018 would be find32018. Inserting or moving an
        // entry of kIndicadores therefore renames the controls of all those after it and shifts
        // what Calculado tests, so new indicators belong at the end.
        const TIndicador& ind = kIndicadores[i - 1];
        const QString texto = QString::fromUtf8(ind.Texto);
        for (int y = kPrimerAnyoIndicador; y <= kUltimoAnyoIndicador; ++y) {
            TFilaControl f;
            // The built QString is a temporary that dies with this statement, while the row is
            // kept; filas.Texto supplies text that the row can go on using. Fixed texts such as
            // kIndicadors are literals and need no such step. Number and year are joined without a
            // separator, which stays unambiguous because the year has four digits.
            f.Nombre = filas.Texto(QStringLiteral("find%1%2").arg(i).arg(y));
            // arg acts on the " (%1)" literal alone, before the title is joined on, so a percent
            // sign in an indicator's title could never be taken for a placeholder.
            f.Caption = filas.Texto(texto + QStringLiteral(" (%1)").arg(y));
            f.Seccion = kIndicadors;
            f.NombreCampo = filas.Texto(texto + QStringLiteral(", dins de la taula d'indicadors"));
            f.Obligado = true;
            f.LongitudMaxima = ind.Longitud;
            f.Ayuda = ind.Ayuda;
            // The table's row and column titles caption the edit; counts line up on the right
            // like the amounts, as on the form's table.
            f.Banderas = bfSinCaption | bfImporte;
            if (indicadores::EsEntero(indicadores::Indicador(i))) f.Banderas |= bfEntero;  // a flag: no amount
            // A computed indicator keeps its row, length and help number but starts disabled and
            // read-only, so a typed value can't contradict the sum. Calculado works on the 1-based
            // number, not on the array index.
            if (Calculado(i)) {
                f.Tag = 10;
                f.Habilitado = false;
                f.Banderas |= bfSoloLectura;
            }
            filas.Anyadir(f);
        }
        for (int y = kPrimerAnyoIndicador; y <= kUltimoAnyoIndicador; ++y) {
            TFilaControl f;
            f.Nombre = filas.Texto(QStringLiteral("facumind%1%2").arg(i).arg(y));
            f.Seccion = kIndicadors;
            f.NombreCampo = "Inversió privada, dins de la taula d'indicadors";
            f.LongitudMaxima = 18;
            f.Habilitado = false;
            f.Visible = false;
            // Set together with Visible = false, as on the other hidden rows. The box has no
            // caption because nobody sees it.
            f.Banderas = bfOculto | bfSinCaption;
            filas.Anyadir(f);
        }
    }
}

void PlanFinanciacion(TFilasGeneradas& filas) {
    // The years are written out here, not taken from the indicator constants, and they match the
    // "2018 (€)" to "2022 (€)" titles of kColPlan. A change of period has to be made in both
    // places.
    for (int y = 2018; y <= 2022; ++y) {
        TFilaControl f;
        f.Nombre = filas.Texto(QStringLiteral("fdespesa%1").arg(y));
        f.Caption = filas.Texto(QStringLiteral("Despesa subvencionable %1 (€)").arg(y));
        f.Seccion = kPla;
        f.NombreCampo = filas.Texto(QStringLiteral("despesa subvencionable %1").arg(y));
        f.Obligado = true;
        f.LongitudMaxima = 15;
        f.Banderas = bfImporte;
        filas.Anyadir(f);
    }
    // The total comes after the five years. Unlike them it isn't marked Obligado, since the user
    // can't type in it.
    TFilaControl total;
    total.Nombre = "fdespesatotalanys";
    total.Caption = "Total despesa subvencionable per anys (€)";
    total.Seccion = kPla;
    total.NombreCampo = "facturació internacional de l'empresa";
    total.LongitudMaxima = 15;
    total.Habilitado = false;  // the sum of the years, kept by the frame
    total.Banderas = bfImporte | bfSoloLectura;
    filas.Anyadir(total);
    // Appended last, so the help button closes the section.
    TFilaControl ayuda;
    ayuda.Nombre = "BitBtn2";
    ayuda.Tipo = TTipoControl::Boton;
    ayuda.Caption = "AJUDA";
    ayuda.Seccion = kPla;
    ayuda.Ayuda = 48;
    filas.Anyadir(ayuda);
}
}  // namespace controles_frame
