#include "common/DescripcionDatos.h"

#include "common/UUtilidades.h"

namespace {

constexpr auto P = TAmbitoTabla::Frame;

// The column layouts that several tables share.
// clang-format off
constexpr const TColumnasDatos& kCostesPersonal = datos::kColumnasCostesPersonal;
constexpr const TColumnasDatos& kColaboracion = datos::kColumnasColaboracion;
constexpr const TColumnasDatos& kMaterial = datos::kColumnasMaterial;
constexpr const TColumnasDatos& kAltres = datos::kColumnasAltres;
constexpr TColumnasDatos kAuditoria{.Actividad = 1, .Importe = 2, .Descripcion = 0};
constexpr TColumnasDatos kPersonal{.Persona = 0, .Cargo = 1, .HorasAnuales = 3, .Contratacion = 2, .Curriculum = 4};
constexpr TColumnasDatos kRoles{.Actividad = 0, .Persona = 1, .Rol = 2};
constexpr const TColumnasDatos& kOtrasAyudas = datos::kColumnasOtrasAyudas;
constexpr const TColumnasDatos& kMinimis = datos::kColumnasMinimis;
constexpr const TColumnasDatos& kMedidas = datos::kColumnasMedidas;
constexpr const TColumnasDatos& kCapital = datos::kColumnasCapital;

constexpr TTotalColumna kTotalesOtrasAyudas[] = {
    {"mem2_5_11_4", kOtrasAyudas.Coste}, {"mem2_5_11_6", kOtrasAyudas.CosteSubvencionable},
    {"mem2_5_11_7", kOtrasAyudas.ImporteAyuda}, {"mem2_5_11_8", kOtrasAyudas.CosteCredito},
    {"mem2_5_11_9", kOtrasAyudas.ImporteCredito}};
// The gross equivalent, the fourth sum, has no role.
constexpr TTotalColumna kTotalesMinimis[] = {
    {"mem2_6_11_2", kMinimis.CosteSubvencionable}, {"mem2_6_11_3", kMinimis.ImporteAyuda},
    {"mem2_6_11_4", kMinimis.ImporteCredito}, {"mem2_6_11_5", 6}};
constexpr TTotalColumna kTotalesOtrasAyudasP[] = {
    {"mem2_7_11_4", kOtrasAyudas.Coste}, {"mem2_7_11_6", kOtrasAyudas.CosteSubvencionable},
    {"mem2_7_11_7", kOtrasAyudas.ImporteAyuda}, {"mem2_7_11_8", kOtrasAyudas.CosteCredito},
    {"mem2_7_11_9", kOtrasAyudas.ImporteCredito}};
constexpr TTotalColumna kTotalesMinimisP[] = {
    {"mem2_8_11_2", kMinimis.CosteSubvencionable}, {"mem2_8_11_3", kMinimis.ImporteAyuda},
    {"mem2_8_11_4", kMinimis.ImporteCredito}, {"mem2_8_11_5", 6}};
// clang-format on

}  // namespace

namespace datos {
// clang-format off
constinit const TDescripcionTabla dpc{.Nombre = "dpc", .Columnas = kCostesPersonal, .Total = "Imp2"};
constinit const TDescripcionTabla dcd2{.Nombre = "dcd2", .Columnas = kColaboracion, .Total = "Imp3"};
constinit const TDescripcionTabla dmi{.Nombre = "dmi", .Columnas = kMaterial, .Total = "Imp6"};
constinit const TDescripcionTabla dad{.Nombre = "dad", .Columnas = kAltres, .Total = "Imp4"};
constinit const TDescripcionTabla ddg{.Nombre = "ddg", .Columnas = kAltres, .Total = "Imp5"};
constinit const TDescripcionTabla dpcp{.Nombre = "dpcp", .Columnas = kCostesPersonal, .Total = "Imp_gesper"};
constinit const TDescripcionTabla daud{.Nombre = "daud", .Columnas = kAuditoria, .Total = "Imp8"};
constinit const TDescripcionTabla das{.Nombre = "das", .Columnas = kColaboracion, .Total = "Imp7"};
constinit const TDescripcionTabla aep{.Nombre = "aep", .Columnas = {.Entidad = 0}};
constinit const TDescripcionTabla act{.Nombre = "act", .Columnas = {.Actividad = 0, .Descripcion = 5, .Nombre = 1,
    .FechaInicio = 2, .FechaFin = 3, .Resultado = 6}};
constinit const TDescripcionTabla per{.Nombre = "per", .Columnas = kPersonal};
constinit const TDescripcionTabla ppp{.Nombre = "ppp", .Columnas = {.Descripcion = 0, .Coste = 2, .PrecioVenta = 3}};
constinit const TDescripcionTabla lliu{.Nombre = "lliu"};
constinit const TDescripcionTabla rolActivitat{.Nombre = "rolActivitat", .Columnas = kRoles};
constinit const TDescripcionTabla rolActivitatGes{.Nombre = "rolActivitatGes", .Columnas = kRoles};
constinit const TDescripcionTabla mem2_5{.Nombre = "mem2_5", .Columnas = kOtrasAyudas, .Totales = kTotalesOtrasAyudas};
constinit const TDescripcionTabla mem2_6{.Nombre = "mem2_6", .Columnas = kMinimis, .Totales = kTotalesMinimis};
constinit const TDescripcionTabla mem2_7{.Nombre = "mem2_7", .Columnas = kMedidas};
constinit const TDescripcionTabla GridCapital{.Nombre = "GridCapital", .Columnas = kCapital};
// The computed summaries, the financing tables and the printout's work tables.
constinit const TDescripcionTabla gridResumActivitats{.Nombre = "gridResumActivitats"};
constinit const TDescripcionTabla gridResActSol{.Nombre = "gridResActSol"};
// The financing by category: the company, then its total after the eight categories.
constinit const TDescripcionTabla dsp{.Nombre = "dsp", .Columnas = {.Importe = 9, .Empresa = 0}};
// The financing by year: the company, then its years and their total.
constinit const TDescripcionTabla plan{.Nombre = "plan", .Columnas = {.Empresa = 0}};
constinit const TDescripcionTabla gridImp{.Nombre = "gridImp"};
constinit const TDescripcionTabla gridImp2{.Nombre = "gridImp2"};
constinit const TDescripcionTabla gridImp3{.Nombre = "gridImp3"};

constinit const TDescripcionTabla dpc2{.Nombre = "dpc2", .Ambito = P, .Columnas = kCostesPersonal, .Total = "Imp2"};
constinit const TDescripcionTabla dcd3{.Nombre = "dcd3", .Ambito = P, .Columnas = kColaboracion, .Total = "Imp5"};
constinit const TDescripcionTabla dmi2{.Nombre = "dmi2", .Ambito = P, .Columnas = kMaterial, .Total = "Imp6"};
constinit const TDescripcionTabla dad2{.Nombre = "dad2", .Ambito = P, .Columnas = kAltres, .Total = "Imp4"};
constinit const TDescripcionTabla daud2{.Nombre = "daud2", .Ambito = P, .Columnas = kAuditoria, .Total = "Imp8"};
constinit const TDescripcionTabla ddv{.Nombre = "ddv", .Ambito = P, .Columnas = kAuditoria, .Total = "Imp7"};
constinit const TDescripcionTabla dasp{.Nombre = "dasp", .Ambito = P, .Columnas = kColaboracion, .Total = "Imp_7par"};
constinit const TDescripcionTabla perp{.Nombre = "perp", .Ambito = P, .Columnas = kPersonal};
constinit const TDescripcionTabla rolActivitatp{.Nombre = "rolActivitatp", .Ambito = P, .Columnas = kRoles};
constinit const TDescripcionTabla rolActivitatGesp{.Nombre = "rolActivitatGesp", .Ambito = P, .Columnas = kRoles};
constinit const TDescripcionTabla gridResActPar{.Nombre = "gridResActPar", .Ambito = P};
// The participant's other aid, minimis aid and measures have the form's layouts under the next names.
constinit const TDescripcionTabla mem2_7p{.Nombre = "mem2_7", .Ambito = P, .Columnas = kOtrasAyudas, .Totales = kTotalesOtrasAyudasP};
constinit const TDescripcionTabla mem2_8p{.Nombre = "mem2_8", .Ambito = P, .Columnas = kMinimis, .Totales = kTotalesMinimisP};
constinit const TDescripcionTabla mem2_9p{.Nombre = "mem2_9", .Ambito = P, .Columnas = kMedidas};
constinit const TDescripcionTabla GridCapital_par{.Nombre = "GridCapital_par", .Ambito = P, .Columnas = kCapital};
constinit const TDescripcionTabla empresaspp{.Nombre = "empresaspp", .Columnas = {.Nif = 0, .Empresa = 1, .Estado = 2}};
// clang-format on

std::span<const TDescripcionTabla* const> Tablas() {
    static const TDescripcionTabla* const todas[] = {
        &dpc,
        &dcd2,
        &dmi,
        &dad,
        &ddg,
        &dpcp,
        &daud,
        &das,
        &aep,
        &act,
        &per,
        &ppp,
        &lliu,
        &rolActivitat,
        &rolActivitatGes,
        &mem2_5,
        &mem2_6,
        &mem2_7,
        &GridCapital,
        &gridResumActivitats,
        &gridResActSol,
        &dsp,
        &plan,
        &gridImp,
        &gridImp2,
        &gridImp3,
        &dpc2,
        &dcd3,
        &dmi2,
        &dad2,
        &daud2,
        &ddv,
        &dasp,
        &perp,
        &rolActivitatp,
        &rolActivitatGesp,
        &gridResActPar,
        &mem2_7p,
        &mem2_8p,
        &mem2_9p,
        &GridCapital_par,
    };
    return todas;
}

const TDescripcionTabla* Tabla(QStringView nombre, TAmbitoTabla ambito) {
    for (const TDescripcionTabla* d : Tablas())
        if (d->Ambito == ambito && nombre.compare(QLatin1String(d->Nombre), Qt::CaseInsensitive) == 0) return d;
    return nullptr;
}

const QString& TTipoProyecto::TextoRDI() {
    static const QString t = QStringLiteral("Projectes col·laboratius de recerca, desenvolupament experimental i innovació");
    return t;
}

const QString& TTipoProyecto::TextoInnovacion() {
    static const QString t = QStringLiteral("Projectes col·laboratius d'innovació en matèria de processos i d'organització");
    return t;
}

bool TTipoProyecto::DeMateria(const QString& texto) { return texto.contains(QStringLiteral("matèria"), Qt::CaseInsensitive); }

bool TTipoProyecto::DeRecerca(const QString& texto) { return texto.contains(QStringLiteral("recerca"), Qt::CaseInsensitive); }

bool TNumeroEmpresas::Admitido(const QString& texto) { return texto.isEmpty() || ConvertirEntero(texto); }

bool TNumeroEmpresas::ConParticipantes(const QString& texto) {
    qint32 n = 0;
    return !texto.isEmpty() && ConvertirEntero(texto, &n) && n > 0;
}

}  // namespace datos

bool TDescripcionTabla::ColumnaImporte(int columna) const {
    if (columna < 0) return false;
    for (const TRolColumna rol : datos::kRolesImporte)
        if (Columna(rol) == columna) return true;
    return false;
}
