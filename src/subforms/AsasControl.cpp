#include "subforms/AsasControl.h"

#include "framework/FocoCampo.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"

#include <QAbstractButton>

#include <algorithm>
#include <stdexcept>
#include <string>

TAsaBase::TAsaBase(TAsas& asas, QString nombre, TAmbitoTabla ambito, const QMetaObject& clase)
    : FAsas(&asas), FNombre(std::move(nombre)), FAmbito(ambito), FClase(&clase) {
    asas.FAsas.push_back(this);
}

TAsaBase::~TAsaBase() {
    auto& v = FAsas->FAsas;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

QString TAsaBase::Texto() const {
    if (TCampo* c = Campo()) return c->Texto();
    return {};
}

void TAsaBase::SetTexto(const QString& texto) const {
    if (TCampo* c = Campo()) c->SetTexto(texto);
}

QString TAsaBase::Valor() const {
    if (TCampo* c = Campo()) return c->Valor();
    return {};
}

bool TAsaBase::SetValor(const QString& valor) const {
    TCampo* c = Campo();
    return c && c->SetValor(valor);
}

bool TAsaBase::Vacio() const {
    TCampo* c = Campo();
    return !c || c->Vacio();
}

void TAsaBase::Vaciar() const {
    if (TCampo* c = Campo()) c->Vaciar();
}

bool TAsaBase::Habilitado() const {
    TCampo* c = Campo();
    return c && c->Habilitado();
}

void TAsaBase::SetEstado(bool habilitado, const QColor& color) const {
    if (TCampo* c = Campo()) c->SetEstado(habilitado, color);
}

void TAsaBase::Desbloquear() const {
    if (TCampo* c = Campo()) c->Desbloquear();
}

void TAsaBase::NoAplica() const {
    if (TCampo* c = Campo()) c->NoAplica();
}

void TAsaBase::SetObligado(bool obligado) const {
    if (TCampo* c = Campo())
        if (TDatosCampo* d = c->Datos()) d->SetObligado(obligado);
}

bool TAsaBase::Marcado() const {
    const auto* b = qobject_cast<const QAbstractButton*>(FObjeto.data());
    return b && b->isChecked();
}

void TAsaBase::SetMarcado(bool marcado) const {
    if (auto* b = qobject_cast<QAbstractButton*>(FObjeto.data())) b->setChecked(marcado);
}

void TAsaBase::SetVisible(bool visible) const {
    if (QWidget* w = Widget()) w->setVisible(visible);
}

void TAsaBase::SetHabilitado(bool habilitado) const {
    if (QWidget* w = Widget()) w->setEnabled(habilitado);
}

TAsaTabla::TAsaTabla(TAsas& asas, const TDescripcionTabla& datos, std::initializer_list<TRolColumna> roles)
    : TAsaBase(asas, QString::fromUtf8(datos.Nombre), datos.Ambito, TStringAlignGrid::staticMetaObject), FRegistro(asas),
      FDatos(&datos), FRoles(roles) {
    if (!FRoles.empty()) asas.FTablas.push_back(this);
}

TAsaTabla::~TAsaTabla() {
    auto& v = FRegistro.FTablas;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

TStringAlignGrid* TAsaTabla::Grid() const { return static_cast<TStringAlignGrid*>(Objeto()); }

int TAsaTabla::Filas() const {
    const TStringAlignGrid* g = Grid();
    return g ? g->RowCount() : 0;
}

int TAsaTabla::Fila() const {
    const TStringAlignGrid* g = Grid();
    return g ? g->Row() : -1;
}

QString TAsaTabla::Celda(int fila, TRolColumna rol) const {
    const TStringAlignGrid* g = Grid();
    const int c = FDatos->Columna(rol);
    return g && c >= 0 ? g->Cells(c, fila) : QString();
}

void TAsaTabla::SetCelda(int fila, TRolColumna rol, const QString& texto) const {
    TStringAlignGrid* g = Grid();
    const int c = FDatos->Columna(rol);
    if (g && c >= 0) g->SetCells(c, fila, texto);
}

QString TAsaTabla::Suma(TRolColumna rol) const {
    const TStringAlignGrid* g = Grid();
    return g ? SumarColumnaGrid(g, FDatos->Columna(rol)) : QString();
}

int TAsaTabla::FilaDe(TRolColumna rol, const QString& valor) const {
    for (int r = 1; r < Filas(); ++r)
        if (Celda(r, rol) == valor) return r;
    return -1;
}

QStringList TAsas::Resolver(const TBuscador& buscar, const TEnvoltorio& envoltorio) {
    QStringList faltan;
    for (TAsaBase* a : FAsas) {
        QObject* o = buscar(a->FNombre, a->FAmbito);
        if (o && !a->FClase->cast(o)) o = nullptr;
        a->FObjeto = o;
        a->FPropio.reset();
        a->FCampo = nullptr;
        if (!o) {
            if (!faltan.contains(a->FNombre)) faltan << a->FNombre;
            continue;
        }
        a->FCampo = envoltorio ? envoltorio(o) : nullptr;
        if (!a->FCampo) a->FCampo = EnvoltorioDe(o, a->FPropio);
    }
    // The data description does not change, but a rule may name a role of another table.
    for (const TAsaTabla* t : FTablas)
        for (TRolColumna rol : t->FRoles) {
            if (t->FDatos->Columna(rol) >= 0) continue;
            const QString columna = t->Nombre() + QLatin1Char('.') + NombreRol(rol);
            if (!faltan.contains(columna)) faltan << columna;
        }
    return faltan;
}

void TAsas::Exigir(const char* clase, const TBuscador& buscar, const TEnvoltorio& envoltorio) {
    const QStringList faltan = Resolver(buscar, envoltorio);
    if (!faltan.isEmpty()) FallarInstalacion(clase, faltan);
}

void FallarInstalacion(const char* clase, const QStringList& nombres) {
    // A component name holds no dot; a missing column is written "table.Role".
    QStringList controles, columnas;
    for (const QString& n : nombres) (n.contains(QLatin1Char('.')) ? columnas : controles) << n;
    QStringList partes;
    if (!controles.isEmpty()) partes << QStringLiteral("no such control: ") + controles.join(QLatin1Char(' '));
    if (!columnas.isEmpty()) partes << QStringLiteral("no such column: ") + columnas.join(QLatin1Char(' '));
    throw std::logic_error("rules " + std::string(clase) + " name " + partes.join(QStringLiteral("; ")).toStdString());
}

namespace {
// The roles by their member names, for the messages of a role a table lacks.
// clang-format off
#define ROL(n) {&TColumnasDatos::n, #n}
const struct {
    TRolColumna Rol;
    const char* Nombre;
} kRoles[] = {
    ROL(Tipo), ROL(Actividad), ROL(Importe), ROL(ImporteIVA), ROL(Entidad), ROL(Persona), ROL(Cargo), ROL(Horas),
    ROL(CosteHora), ROL(Descripcion), ROL(Proveedor), ROL(Cantidad), ROL(Nombre), ROL(FechaInicio), ROL(FechaFin),
    ROL(Resultado), ROL(HorasAnuales), ROL(Contratacion), ROL(Curriculum), ROL(Rol), ROL(Organismo), ROL(Expediente),
    ROL(Titulo), ROL(FechaSolicitud), ROL(Coste), ROL(FechaConcesion), ROL(CosteSubvencionable), ROL(ImporteAyuda),
    ROL(CosteCredito), ROL(ImporteCredito), ROL(Observaciones), ROL(Accionista), ROL(Plantilla), ROL(Facturacion),
    ROL(Participacion), ROL(PrecioVenta), ROL(Nif), ROL(Empresa), ROL(Estado), ROL(Clave), ROL(Prueba),
};
#undef ROL
// clang-format on
}  // namespace

QString NombreRol(TRolColumna rol) {
    for (const auto& r : kRoles)
        if (r.Rol == rol) return QString::fromLatin1(r.Nombre);
    // A role added to the description after this list: named by its place.
    const TColumnasDatos c{};
    const auto desplazamiento = reinterpret_cast<const char*>(&(c.*rol)) - reinterpret_cast<const char*>(&c);
    return QStringLiteral("rol%1").arg(desplazamiento / qsizetype(sizeof(int)));
}

int ColumnaDe(const TDescripcionTabla& datos, TRolColumna rol) {
    const int c = datos.Columna(rol);
    if (c < 0)
        throw std::logic_error(std::string("table ") + datos.Nombre + " has no column of role " + NombreRol(rol).toStdString());
    return c;
}

QStringList FilaPorRoles(const TDescripcionTabla& datos, int celdas,
                         std::initializer_list<std::pair<TRolColumna, QString>> valores) {
    QStringList fila;
    for (int i = 0; i < celdas; ++i) fila << QString();
    for (const auto& [rol, valor] : valores) {
        const int c = ColumnaDe(datos, rol);
        while (fila.size() <= c) fila << QString();
        fila[c] = valor;
    }
    return fila;
}
