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

TAsaTabla::TAsaTabla(TAsas& asas, const TDescripcionTabla& datos)
    : TAsaBase(asas, QString::fromUtf8(datos.Nombre), datos.Ambito, TStringAlignGrid::staticMetaObject), FDatos(&datos) {}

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
    return faltan;
}

void TAsas::Exigir(const char* clase, const TBuscador& buscar, const TEnvoltorio& envoltorio) {
    const QStringList faltan = Resolver(buscar, envoltorio);
    if (!faltan.isEmpty()) FallarInstalacion(clase, faltan);
}

void FallarInstalacion(const char* clase, const QStringList& nombres) {
    throw std::logic_error("rules " + std::string(clase) +
                           " name no such control: " + nombres.join(QLatin1Char(' ')).toStdString());
}
