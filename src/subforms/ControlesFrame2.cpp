// The participant frame's budget pages: "Pressupost" (place, territorial dimension, the budget
// summary matrix, the budget by activity) and the four breakdown pages.
#include "subforms/ControlesFrame.h"
#include "subforms/DefinicionesTablas.h"

#include <QString>

namespace controles_frame {
namespace {
constexpr const char* kLloc = "Lloc de realització del projecte";
constexpr const char* kResum = "Contribució al pressupost del projecte";
constexpr const char* kActivitats = "Pressupost per activitats";
constexpr const char* kTotalTaula =
    "import total de la taula de desglossament de despeses de col·laboracions externes de l'organisme intermedi sol·licitant "
    "(difusió)";

// clang-format off
constexpr TFilaControl kCabecera[] = {
    {.Nombre = "dimensio_par", .Caption = "Dimensió territorial", .Seccion = kLloc, .NombreCampo = "dimensió territorial", .Obligado = true, .Tag = 10, .CompoFoco = "BitBtndimensio_par", .Habilitado = false, .Banderas = bfSoloLectura},
    {.Nombre = "BitBtndimensio_par", .Tipo = TTipoControl::Boton, .Caption = "V", .Banderas = bfMismaLinea, .Ancho = 28},
    {.Nombre = "dadgdirecc_par", .Caption = "Adreça", .Seccion = kLloc, .NombreCampo = "adreça del lloc de realització del projecte", .Obligado = true, .LongitudMaxima = 80, .Tag = 27},
    {.Nombre = "dadgcp_par", .Caption = "Codi postal", .Seccion = kLloc, .NombreCampo = "codi postal del lloc de realització del projecte", .Obligado = true, .LongitudMaxima = 5, .Tag = 27},
    {.Nombre = "dadgmunici_par", .Caption = "Municipi", .Seccion = kLloc, .NombreCampo = "municipi del lloc de realització del projecte", .Obligado = true, .LongitudMaxima = 46, .Tag = 27},
    {.Nombre = "dadgcomarca_par", .Caption = "Comarca", .Seccion = kLloc, .NombreCampo = "comarca del lloc de realització del projecte", .Obligado = true, .LongitudMaxima = 19, .Tag = 27},
    {.Nombre = "BitBtn18", .Tipo = TTipoControl::Boton, .Caption = "AJUDA", .Seccion = kLloc},
};

// Kept with the annex for the summaries and the printout; never shown.
constexpr TFilaControl kPie[] = {
    {.Nombre = "viatrecerca", .LongitudMaxima = 12, .Habilitado = false, .Visible = false, .Banderas = bfOculto | bfImporte},
    {.Nombre = "viatdesen", .LongitudMaxima = 12, .Habilitado = false, .Visible = false, .Banderas = bfOculto | bfImporte},
    {.Nombre = "viatgen", .LongitudMaxima = 12, .Habilitado = false, .Visible = false, .Banderas = bfOculto | bfImporte},
    {.Nombre = "viattotal", .LongitudMaxima = 12, .Habilitado = false, .Visible = false, .Banderas = bfOculto | bfImporte},
    {.Nombre = "audrecerca", .LongitudMaxima = 12, .Habilitado = false, .Visible = false, .Banderas = bfOculto | bfImporte},
    {.Nombre = "auddesen", .LongitudMaxima = 12, .Habilitado = false, .Visible = false, .Banderas = bfOculto | bfImporte},
    {.Nombre = "audgen", .LongitudMaxima = 12, .Habilitado = false, .Visible = false, .Banderas = bfOculto | bfImporte},
    {.Nombre = "audtotal", .LongitudMaxima = 12, .Habilitado = false, .Visible = false, .Banderas = bfOculto | bfImporte},
    {.Nombre = "total_dvp", .Habilitado = false, .Visible = false, .Banderas = bfOculto | bfImporte},
    {.Nombre = "total_aud", .Habilitado = false, .Visible = false, .Banderas = bfOculto | bfImporte},
    {.Nombre = "total_dgp", .Habilitado = false, .Visible = false, .Banderas = bfOculto | bfImporte},
    {.Nombre = "gridResActPar", .Tipo = TTipoControl::Grid, .Caption = "Desglossament del pressupost subvencionable del projecte per activitats del participant", .Seccion = kActivitats, .Banderas = bfSinBarra, .Lineas = 6, .Tabla = &definicion::gridResActPar},
    {.Nombre = "total_ppcp", .Caption = "Total personal propi i contractat (€)", .Seccion = kActivitats, .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_cep", .Caption = "Total col·laboracions externes (€)", .Seccion = kActivitats, .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_aep", .Caption = "Total adquisició d'equipaments (€)", .Seccion = kActivitats, .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_adp", .Caption = "Total altres despeses (€)", .Seccion = kActivitats, .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_dasp", .Caption = "Total assessorament en innovació (€)", .Seccion = kActivitats, .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_indp", .Caption = "Total costos indirectes (€)", .Seccion = kActivitats, .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "total_resActPar", .Caption = "Total (€)", .Seccion = kActivitats, .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "ftresofer", .Tipo = TTipoControl::Grupo, .Caption = "Es compromet a presentar les tres o més ofertes dels diferents proveïdors?", .Seccion = kActivitats, .NombreCampo = "es compromet a presentar les tres o més ofertes dels diferents proveïdors", .Obligado = true},
    {.Nombre = "ftresofer_si", .Tipo = TTipoControl::Check, .Caption = "Sí", .Seccion = kActivitats, .Grupo = "ftresofer"},
};

constexpr TFilaControl kPersonal[] = {
    {.Nombre = "perp", .Tipo = TTipoControl::Grid, .Caption = "Personal intern que participa en el projecte", .Seccion = "Personal intern", .Lineas = 5, .Tabla = &definicion::perp},
    {.Nombre = "dpc2", .Tipo = TTipoControl::Grid, .Caption = "Desglossament de les despeses de personal", .Seccion = "Despeses de personal propi", .Lineas = 6, .Tabla = &definicion::dpc2},
    {.Nombre = "Imp2", .Caption = "Import total (€)", .Seccion = "Despeses de personal propi", .NombreCampo = kTotalTaula, .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "BitBtn4", .Tipo = TTipoControl::Boton, .Caption = "AJUDA", .Seccion = "Despeses de personal propi", .Ayuda = 64, .Banderas = bfMismaLinea},
    {.Nombre = "rolActivitatp", .Tipo = TTipoControl::Grid, .Visible = false, .Banderas = bfOculto | bfSinBarra, .Columnas = 4, .Tabla = &definicion::rolActivitatp},
    {.Nombre = "rolActivitatGesp", .Tipo = TTipoControl::Grid, .Visible = false, .Banderas = bfOculto | bfSinBarra, .Columnas = 4, .Tabla = &definicion::rolActivitatGesp},
    {.Nombre = "PBEditEx1", .Habilitado = false, .Visible = false, .Banderas = bfOculto},
};

constexpr TFilaControl kColaboraciones[] = {
    {.Nombre = "dcd3", .Tipo = TTipoControl::Grid, .Caption = "Desglossament de les despeses de subcontractació i col·laboracions externes del participant", .Seccion = "Col·laboracions externes", .Lineas = 6, .NombreCaption = "Label20", .Tabla = &definicion::dcd3},
    {.Nombre = "Imp5", .Caption = "Import total (€)", .Seccion = "Col·laboracions externes", .NombreCampo = kTotalTaula, .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "dmi2", .Tipo = TTipoControl::Grid, .Caption = "Desglossament de les despeses d'equipament i instrumental del participant", .Seccion = "Equipaments", .Lineas = 6, .NombreCaption = "Label6", .Tabla = &definicion::dmi2},
    {.Nombre = "Imp6", .Caption = "Import total (€)", .Seccion = "Equipaments", .NombreCampo = kTotalTaula, .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
};

constexpr TFilaControl kDifusion[] = {
    {.Nombre = "ddv", .Tipo = TTipoControl::Grid, .Caption = "Desglossament de les despeses de campanyes de comunicació i difusió dels resultats del participant", .Seccion = "Difusió", .Columnas = 3, .Lineas = 5, .Tabla = &definicion::ddv},
    {.Nombre = "Imp7", .Caption = "Import total (€)", .Seccion = "Difusió", .NombreCampo = kTotalTaula, .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "daud2", .Tipo = TTipoControl::Grid, .Caption = "Desglossament de les despeses d'auditoria del participant", .Seccion = "Auditoria", .Lineas = 5, .NombreCaption = "Label17", .Tabla = &definicion::daud2},
    {.Nombre = "Imp8", .Caption = "Import total (€)", .Seccion = "Auditoria", .NombreCampo = kTotalTaula, .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
};

constexpr TFilaControl kAltres[] = {
    {.Nombre = "dad2", .Tipo = TTipoControl::Grid, .Caption = "Desglossament de les altres despeses del participant", .Seccion = "Altres despeses", .Lineas = 6, .NombreCaption = "Label_dad2", .Tabla = &definicion::dad2},
    {.Nombre = "Imp4", .Caption = "Import total (€)", .Seccion = "Altres despeses", .NombreCampo = kTotalTaula, .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
    {.Nombre = "BitBtn6", .Tipo = TTipoControl::Boton, .Caption = "AJUDA", .Seccion = "Altres despeses", .Ayuda = 64, .Banderas = bfMismaLinea},
    {.Nombre = "dasp", .Tipo = TTipoControl::Grid, .Caption = "Desglossament de les despeses per les activitats d'assessorament i suport en matèria d'innovació per a pimes\ndel participant", .Seccion = "Serveis d'assessorament", .Lineas = 6, .NombreCaption = "lbl2", .Tabla = &definicion::dasp},
    {.Nombre = "Imp_7par", .Caption = "Import total (€)", .Seccion = "Serveis d'assessorament", .NombreCampo = kTotalTaula, .Tag = 10, .Habilitado = false, .Banderas = bfImporte | bfSoloLectura},
};
// clang-format on

constexpr const char* kColumnas[] = {"pers", "col", "adq", "alt", "ges", "ind"};
constexpr const char* kFilas[] = {"recerca", "desen", "gen", "ai", "recercaane", "desenane", "genane", "total"};
// The row total of each row has a name of its own.
constexpr const char* kTotalFila[] = {"ea1", "ea2", "ea3", "ea4", "ea6", "ea7", "ea8", "ea5"};
constexpr const char* kTitulosFila[] = {
    "Recerca industrial", "Desenvolupament experimental", "Innovació",       "Assessorament en innovació",
    "Recerca (ane)",      "Desenvolupament (ane)",        "Innovació (ane)", "Total"};
constexpr const char* kTitulosColumna[] = {"personal",        "col·laboracions",    "equipaments",
                                           "altres despeses", "despeses de gestió", "costos indirectes"};
}  // namespace

std::span<const TFilaControl> PresupuestoCabecera() { return kCabecera; }
std::span<const TFilaControl> PresupuestoPie() { return kPie; }
std::span<const TFilaControl> DesglosPersonal() { return kPersonal; }
std::span<const TFilaControl> DesglosColaboraciones() { return kColaboraciones; }
std::span<const TFilaControl> DesglosDifusion() { return kDifusion; }
std::span<const TFilaControl> DesglosAltres() { return kAltres; }
std::span<const char* const> ColumnasResumen() { return kColumnas; }
std::span<const char* const> FilasResumen() { return kFilas; }

void PresupuestoResumen(TFilasGeneradas& filas) {
    // Field name = column prefix + row suffix; the row's total column has its own name. The frame
    // lays the fields out as a matrix (rows by cost kind, columns by category).
    for (int f = 0; f < int(std::size(kFilas)); ++f) {
        const bool total = f == int(std::size(kFilas)) - 1;
        for (int c = 0; c <= int(std::size(kColumnas)); ++c) {
            const bool columnaTotal = c == int(std::size(kColumnas));
            TFilaControl fila;
            fila.Nombre =
                columnaTotal ? kTotalFila[f] : filas.Texto(QString::fromUtf8(kColumnas[c]) + QString::fromUtf8(kFilas[f]));
            fila.Seccion = kResum;
            fila.Caption = filas.Texto(QString::fromUtf8(kTitulosFila[f]) + QStringLiteral(": ") +
                                       (columnaTotal ? QStringLiteral("total") : QString::fromUtf8(kTitulosColumna[c])));
            if (total || columnaTotal) fila.NombreCampo = "contribució al pressupost del projecte";
            fila.LongitudMaxima = 12;
            fila.Tag = 10;
            fila.Habilitado = false;
            fila.Banderas = bfImporte | bfSoloLectura | bfSinCaption;
            filas.Anyadir(fila);
        }
    }
}
}  // namespace controles_frame
