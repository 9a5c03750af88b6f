#pragma once
// The participant frame's controls, page by page, as control tables (UTablaControles.h). Each
// function answers the rows of one scroll box in creation order; the families that follow a naming
// rule (the budget summary matrix, the indicators by year, the financing plan by year) are made by
// loops into a TFilasGeneradas.
#include "framework/UTablaControles.h"

#include <span>

namespace controles_frame {
// "Sol·licitud ": company, representatives, centre, shareholders, declarations (sc4).
std::span<const TFilaControl> Solicitud();
// "Pressupost": territorial dimension, project place, then the budget summary (generated),
// then the hidden amounts and the budget by activity (sc6).
std::span<const TFilaControl> PresupuestoCabecera();
void PresupuestoResumen(TFilasGeneradas& filas);
std::span<const TFilaControl> PresupuestoPie();
// The breakdown pages.
std::span<const TFilaControl> DesglosPersonal();
std::span<const TFilaControl> DesglosColaboraciones();
std::span<const TFilaControl> DesglosDifusion();
std::span<const TFilaControl> DesglosAltres();
// The declaration pages.
std::span<const TFilaControl> OtrosAyudas();  // sc9
std::span<const TFilaControl> Minimis();      // sc5
std::span<const TFilaControl> AcosoTabla();   // sc6b
std::span<const TFilaControl> AcosoMedidas();
std::span<const TFilaControl> Cuestionario();
// "Indicadors": the edits by indicator and year (generated), then the observation memos.
void Indicadores(TFilasGeneradas& filas);
std::span<const TFilaControl> IndicadoresPie();
// "Pla de finançament": the yearly amounts (generated) and their sum.
void PlanFinanciacion(TFilasGeneradas& filas);

// The indicators: label, typing limit, help number of the 2017 edit; years 2017 to 2023.
struct TIndicador {
    const char* Texto;
    int Longitud;
    int Ayuda;
};
std::span<const TIndicador> TablaIndicadores();
constexpr int kPrimerAnyoIndicador = 2017;
constexpr int kUltimoAnyoIndicador = 2023;
// The budget summary matrix: column prefixes and row suffixes.
std::span<const char* const> ColumnasResumen();  // pers, col, adq, alt, ges, ind
std::span<const char* const> FilasResumen();     // recerca ... genane, total
}  // namespace controles_frame
