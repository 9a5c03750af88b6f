#pragma once
// What the application's data is, once for the screen, the printout and the submission: every table
// with its name, where it lives (the form or the participant, whose annex stores it under the same
// name), the role of each of its columns and the fields its columns add up into; and the fields whose
// meaning several subsystems test, with those tests side by side.
//
// A table definition of the screen (framework/UDefinicionTabla.h) points at its entry here and adds
// only how the table is shown and edited; the generators and the page set read a column by its role.
#include <QString>

#include <iterator>
#include <span>

// Where a table lives: the form itself, or the participant (shown in the frame the form embeds, whose
// components may share names with the form's: Label20, M_2, Imp2 ...).
enum class TAmbitoTabla { Formulario, Frame };

// The column of each role in a table's rows (columns from 0); -1: the table has no such column.
struct TColumnasDatos {
    // The cost tables.
    int Tipo = -1;         // the expense kind ("R", "D", "I", ...)
    int Actividad = -1;    // the activity number
    int Importe = -1;      // the amount (without VAT where the table has both)
    int ImporteIVA = -1;   // the amount with VAT
    int Entidad = -1;      // the name of the collaborating entity, renamed with the entity list
    int Persona = -1;      // the staff member's name
    int Cargo = -1;        // the staff member's position
    int Horas = -1;        // hours
    int CosteHora = -1;    // cost per hour
    int Descripcion = -1;  // what the row is about
    int Proveedor = -1;
    int Cantidad = -1;
    // The activities, the staff and their roles.
    int Nombre = -1;  // an activity's name
    int FechaInicio = -1;
    int FechaFin = -1;
    int Resultado = -1;
    int HorasAnuales = -1;
    int Contratacion = -1;  // a new hire
    int Curriculum = -1;
    int Rol = -1;
    // The other-aid tables.
    int Organismo = -1;
    int Expediente = -1;
    int Titulo = -1;
    int FechaSolicitud = -1;
    int Coste = -1;
    int FechaConcesion = -1;
    int CosteSubvencionable = -1;
    int ImporteAyuda = -1;
    int CosteCredito = -1;
    int ImporteCredito = -1;
    int Observaciones = -1;
    // The shareholders.
    int Accionista = -1;
    int Plantilla = -1;
    int Facturacion = -1;
    int Participacion = -1;
    // The prototypes.
    int PrecioVenta = -1;
    // The participant list.
    int Nif = -1;
    int Empresa = -1;
    int Estado = -1;  // "validada" or "No validada"
    // A row counts as filled when its key cell has text; row 1's test cell tells a filled table.
    int Clave = -1;
    int Prueba = 0;
};
// A role, for those who pick columns from a list of roles.
using TRolColumna = int TColumnasDatos::*;

// A field beside the table that shows one column's sum.
struct TTotalColumna {
    const char* Campo;
    int Columna;
};

struct TDescripcionTabla {
    const char* Nombre = "";  // the grid's component name, and the table's id in a participant annex
    TAmbitoTabla Ambito = TAmbitoTabla::Formulario;
    TColumnasDatos Columnas{};
    const char* Total = "";                    // the field the amount column adds up into
    std::span<const TTotalColumna> Totales{};  // the declaration tables' column sums

    // The column of that role (from 0), -1 when the table has no such column.
    constexpr int Columna(TRolColumna rol) const { return Columnas.*rol; }
    // Whether the column (from 0) holds amounts (kRolesImporte).
    bool ColumnaImporte(int columna) const;
    // The cell of that role in a row, empty when the table has no such column or the row is short.
    template <class TFila>
    QString Celda(const TFila& fila, TRolColumna rol) const {
        const int c = Columna(rol);
        return c >= 0 && c < fila.size() ? fila[c] : QString();
    }
};

namespace datos {
// The layouts of the expense tables, alike in the form and in the frame, whose row editors place
// each field in the column of its role.
// clang-format off
inline constexpr TColumnasDatos kColumnasCostesPersonal{.Tipo = 2, .Actividad = 3, .Importe = 6, .Persona = 0, .Cargo = 1,
    .Horas = 4, .CosteHora = 5};
inline constexpr TColumnasDatos kColumnasColaboracion{.Tipo = 2, .Actividad = 3, .Importe = 5, .ImporteIVA = 6, .Entidad = 0,
    .Horas = 4, .Descripcion = 1, .Prueba = 3};
inline constexpr TColumnasDatos kColumnasMaterial{.Tipo = 2, .Actividad = 3, .Importe = 5, .ImporteIVA = 6, .Descripcion = 0,
    .Proveedor = 1, .Cantidad = 4};
inline constexpr TColumnasDatos kColumnasAltres{.Tipo = 1, .Actividad = 2, .Importe = 3, .ImporteIVA = 4, .Descripcion = 0};
// clang-format on

// The roles of the columns that hold amounts, as their row editors write them ("1.234,56"): the
// totals and the 100 % rule add them up, the whole-application check reads them by the amount rule,
// and the printout and the submission give them in that form.
inline constexpr TRolColumna kRolesImporte[] = {
    &TColumnasDatos::Importe,      &TColumnasDatos::ImporteIVA,    &TColumnasDatos::Horas,
    &TColumnasDatos::CosteHora,    &TColumnasDatos::Coste,         &TColumnasDatos::CosteSubvencionable,
    &TColumnasDatos::ImporteAyuda, &TColumnasDatos::CosteCredito,  &TColumnasDatos::ImporteCredito,
    &TColumnasDatos::PrecioVenta,  &TColumnasDatos::Participacion,
};

// The layouts of the declaration and shareholder tables, alike in the form and in the frame. Their
// dialogs' field tables name each column by its role where it has one, when they are compiled.
// clang-format off
inline constexpr TColumnasDatos kColumnasOtrasAyudas{.Organismo = 0, .Expediente = 1, .Titulo = 2, .FechaSolicitud = 3,
    .Coste = 4, .FechaConcesion = 5, .CosteSubvencionable = 6, .ImporteAyuda = 7, .CosteCredito = 8, .ImporteCredito = 9,
    .Observaciones = 10, .Clave = 2};
inline constexpr TColumnasDatos kColumnasMinimis{.Organismo = 9, .Expediente = 0, .Titulo = 1, .FechaSolicitud = 7,
    .FechaConcesion = 8, .CosteSubvencionable = 3, .ImporteAyuda = 4, .ImporteCredito = 5, .Observaciones = 10, .Clave = 1};
inline constexpr TColumnasDatos kColumnasMedidas{.Descripcion = 1, .Clave = 1};
inline constexpr TColumnasDatos kColumnasCapital{.Accionista = 0, .Plantilla = 1, .Facturacion = 2, .Participacion = 3,
    .Clave = 1};
// clang-format on

// The form's tables.
extern const TDescripcionTabla dpc, dcd2, dmi, dad, ddg, dpcp, daud, das, aep, act, per, ppp, lliu, rolActivitat,
    rolActivitatGes, mem2_5, mem2_6, mem2_7, GridCapital, gridResumActivitats, gridResActSol, dsp, plan, gridImp, gridImp2,
    gridImp3;
// The participant's tables.
extern const TDescripcionTabla dpc2, dcd3, dmi2, dad2, daud2, ddv, dasp, perp, rolActivitatp, rolActivitatGesp, gridResActPar,
    mem2_7p, mem2_8p, mem2_9p, GridCapital_par;
// The participant list, one row per participant annex and the "<nova empresa>" row: built from the
// annexes and never stored, so it is none of Tablas().
extern const TDescripcionTabla empresaspp;

// Every table described here.
std::span<const TDescripcionTabla* const> Tablas();
// The table of that grid name (any letter case) where it lives; nullptr when none is described.
const TDescripcionTabla* Tabla(QStringView nombre, TAmbitoTabla ambito);

// The project type ("projambit"), whose text three subsystems test each their own way.
struct TTipoProyecto {
    static constexpr const char* Campo = "projambit";
    static const QString& TextoRDI();         // the research, development and innovation type
    static const QString& TextoInnovacion();  // the process and organisation innovation type
    // The submission's budget writes the six categories of an R+D+I project, else the two of innovation.
    static bool EsRDI(const QString& texto) { return texto == TextoRDI(); }
    // The submission's project kind is written for exactly these two texts.
    static bool EsInnovacion(const QString& texto) { return texto == TextoInnovacion(); }
    // The row editors offer the expense kinds of the innovation projects for any text naming "matèria";
    // a change from a text naming "recerca" to one naming "matèria" deletes the R and D expense rows.
    static bool DeMateria(const QString& texto);
    static bool DeRecerca(const QString& texto);
};

// The number of participant companies ("dadgnemp"), which the whole-application check compares
// with the participant list and the submission tests twice.
struct TNumeroEmpresas {
    static constexpr const char* Campo = "dadgnemp";
    // The submission refuses a text that is neither empty nor a whole number.
    static bool Admitido(const QString& texto);
    // The submission writes the participants for a whole number above zero.
    static bool ConParticipantes(const QString& texto);
};

// The technology area: its picker writes "code - description" into Campo and the bare code into
// CampoCodigo, which the submission sends.
struct TCodigoSic {
    static constexpr const char* Campo = "codi_sic";
    static constexpr const char* CampoCodigo = "codi_sic_xml";
};

// The indirect costs' total, which the category totals write: the submission refuses a text that is
// no amount and, above zero, adds the indirect costs as an activity of their own.
struct TTotalIndirectos {
    static constexpr const char* Campo = "total_ind";
};
}  // namespace datos

// ---- The participant's annex fields ----
// The fields of the participant frame that are read by name from a participant's annex, where the
// frame stores every field under its component name: the participant list, the status check, the
// submission and the page set read them through one reader (common/AnexoParticipante.h), by the
// names given here; the frame's load and the totals read the annex through it too. The budget amounts and the indicators, whose
// names the form and the frame build alike by rule, are read by the names those rules build.
// clang-format off
#define DATOS_CAMPOS_PARTICIPANTE(X) \
    /* The participant list and the status check. */ \
    X(fitxemnif) X(fitxempnom) X(validada) X(fitxempnum) X(fsol14) X(fsol15) X(fsol16) X(fsol17) \
    /* The labels that show the application's agency code, which the form writes. */ \
    X(codTAVEK_S_5) X(codTAVEK_S_10) X(codTAVEK_S_18) \
    /* The legal form: own legal personality, or a centre of another company. */ \
    X(fitxemppj1) X(fitxemppj2) \
    /* The company. */ \
    X(fitxempdirecc) X(fitxempcp) X(fitxempmuni) X(fitxempcomar) X(fitxempsigla) X(fitxemptipus) X(fitxempsoltip) \
    X(fitxempcorreo) X(fitxempdadestelfmobil) X(fitxempweb) X(fitxemptel) X(fitxempanyf) X(fitxempcnae) X(fitxempact1) \
    X(fitxempiae) X(fitxemptanc) X(fitxempfac) X(fitxempact) X(fitxemplantilla) X(fitxempdadesdespesard) \
    X(fitxempdadesfactinter) X(fitxempinnovacio_si) X(fitxempanim1) X(fitxempporccapital) \
    /* The centre that takes part, with the second box of the legal form. */ \
    X(fitxempdadesnom_2) X(fitxempdadessigla_1) X(fitxempdadesdirecc_2) X(fitxempdadescp_1) X(fitxempdadesmunici_1) \
    X(fitxempdadescomarca_1) X(fitxempdadescnae_1) X(fitxempdadesact1_1) X(fitxempdadestel1_1) \
    /* Where the project is carried out, with the first box. */ \
    X(dadgdirecc_par) X(dadgcp_par) X(dadgmunici_par) X(dadgcomarca_par) \
    /* The declarations and the territorial dimension; the frame has no fsoldataimp, which reads empty. */ \
    X(fsol2) X(fsol4) X(fsol41) X(fsol7) X(fsol9) X(fsol11) X(fsoldataimp) X(flopd) X(fsolsancionat1) X(fep1) \
    X(dimensio_par) \
    /* The people: who signs, the legal representative, the administrative and the technical contacts. */ \
    X(fitxempsenyor) X(fitxemprepresentant) X(fitxemprepresentantnom) X(fitxemprepresentantcognom1) \
    X(fitxemprepresentantcognom2) X(fitxempdni) X(fitxempcorreoreplegal) X(fitxempcarrec) X(fitxemppersocon) \
    X(fitxemppersoconnom) X(fitxemppersoconcognom1) X(fitxemppersoconcognom2) X(fitxempcontecnic) \
    X(fitxempcontecnicnom) X(fitxempcontecniccognom1) X(fitxempcontecniccognom2) X(fitxempemailtecnic) \
    /* The indicators' observations. */ \
    X(fmemfeder) X(fmemris)
// clang-format on

// A described field of the participant, named as its component.
enum class TCampoParticipante : int {
#define DATOS_CAMPO_ENUM(nombre) nombre,
    DATOS_CAMPOS_PARTICIPANTE(DATOS_CAMPO_ENUM)
#undef DATOS_CAMPO_ENUM
};

namespace datos {
inline constexpr const char* kNombresCampoParticipante[] = {
#define DATOS_CAMPO_NOMBRE(nombre) #nombre,
    DATOS_CAMPOS_PARTICIPANTE(DATOS_CAMPO_NOMBRE)
#undef DATOS_CAMPO_NOMBRE
};
inline constexpr int kNumCamposParticipante = int(std::size(kNombresCampoParticipante));

// The component name of a described field.
constexpr const char* Nombre(TCampoParticipante c) { return kNombresCampoParticipante[int(c)]; }
}  // namespace datos
