/*
 * Answers by-name questions about a form's controls by fetching the component's wrapper from the
 * registry and asking it for its text, lines, items or cells. The small helpers first narrow the
 * wrapper by kind, so a name that belongs to another kind of control gives the same empty answer
 * as an unknown name. Text and grid cells then split on whether they hold an amount: amounts go
 * through TextoImporte, the rest pass unchanged. For grids that choice comes from the table
 * description, which is kept per grid name after its first lookup.
 */
#include "framework/ULecturaComponentes.h"

#include "common/UUtilidades.h"
#include "framework/PBEditEx.h"
#include "framework/UCampos.h"
#include "framework/UComponentes.h"
#include "framework/UTablaControles.h"

#include <memory>

namespace {
// The wrapper of the component of that name, or nullptr (no component, or a group or a frame).
TCampo* CampoDe(const TComponentes& componentes, const QString& nombre) { return componentes.Envoltorio(nombre); }
TCampo* De(const TComponentes& componentes, const QString& nombre, ILecturaFormulario::TClase clase) {
    TCampo* c = CampoDe(componentes, nombre);
    return c && c->Clase() == clase ? c : nullptr;
}
TCampoRejilla* Rejilla(const TComponentes& componentes, const QString& nombre) {
    TCampo* c = CampoDe(componentes, nombre);
    return c ? c->Rejilla() : nullptr;
}
// An amount field whose text is an amount: a count or a flag laid out as one is given as it stands.
bool EsImporte(TCampo* c) {
    const auto* e =
        c && c->Clase() == ILecturaFormulario::TClase::Edit ? qobject_cast<const TPBEditEx*>(c->Control()) : nullptr;
    // Both conditions count: a TPBEditEx set up for amounts but flagged bfEntero is not an amount,
    // so its text skips TextoImporte.
    return e && e->Importe() && !c->Bandera(bfEntero);
}
}  // namespace

// Wraps the component just long enough to ask its kind, so it needs no registry; the unique_ptr
// discards the wrapper on return. Null gives Ninguna, and an object that gets no wrapper gives
// Otra.
ILecturaFormulario::TClase TLecturaComponentes::ClaseDe(const QObject* c) {
    if (!c) return TClase::Ninguna;
    const std::unique_ptr<TCampo> campo = CrearEnvoltorio(const_cast<QObject*>(c));
    return campo ? campo->Clase() : TClase::Otra;
}

ILecturaFormulario::TClase TLecturaComponentes::Clase(const QString& nombre) const {
    if (TCampo* c = CampoDe(FComponentes, nombre)) return c->Clase();
    // A component can be registered without a wrapper, so Otra means "exists but is not readable
    // as a field" and Ninguna means the name is unknown.
    return FComponentes.Buscar(nombre) ? TClase::Otra : TClase::Ninguna;
}

QStringList TLecturaComponentes::Nombres() const {
    QStringList nombres;
    for (QObject* c : FComponentes.Lista())
        if (!c->objectName().isEmpty()) nombres << c->objectName();
    return nombres;
}

QString TLecturaComponentes::Texto(const QString& nombre) const {
    TCampo* c = CampoDe(FComponentes, nombre);
    if (!c) return QString();
    switch (c->Clase()) {
    // Only edits can be amounts; a combo, label or memo keeps its text as it stands.
    case TClase::Edit: return EsImporte(c) ? TextoImporte(c->Texto()) : c->Texto();
    case TClase::Etiqueta:
    case TClase::Combo: return c->Texto();
    case TClase::Memo: return c->Lineas().join(QLatin1Char('\n'));
    default: return QString();
    }
}

bool TLecturaComponentes::Importe(const QString& nombre) const { return EsImporte(CampoDe(FComponentes, nombre)); }

bool TLecturaComponentes::Marcado(const QString& nombre) const {
    TCampo* c = De(FComponentes, nombre, TClase::Check);
    return c && !c->Vacio();
}

QString TLecturaComponentes::TextoCombo(const QString& nombre) const {
    TCampo* c = De(FComponentes, nombre, TClase::Combo);
    return c ? c->Texto() : QString();
}

QStringList TLecturaComponentes::ElementosCombo(const QString& nombre) const {
    TCampo* c = De(FComponentes, nombre, TClase::Combo);
    return c ? c->Elementos() : QStringList();
}

QStringList TLecturaComponentes::Lineas(const QString& nombre) const {
    TCampo* c = De(FComponentes, nombre, TClase::Memo);
    return c ? c->Lineas() : QStringList();
}

int TLecturaComponentes::Tag(const QString& nombre) const {
    if (TCampo* c = CampoDe(FComponentes, nombre)) return c->Tag();
    QObject* o = FComponentes.Buscar(nombre);
    // Components without a wrapper may still carry a "Tag" dynamic property; if it is unset, the
    // invalid QVariant converts to 0.
    return o ? o->property("Tag").toInt() : 0;
}

int TLecturaComponentes::Filas(const QString& rejilla) const {
    TCampoRejilla* g = Rejilla(FComponentes, rejilla);
    return g ? g->NumeroFilas() : 0;
}

int TLecturaComponentes::Columnas(const QString& rejilla) const {
    TCampoRejilla* g = Rejilla(FComponentes, rejilla);
    return g ? g->NumeroColumnas() : 0;
}

const TDescripcionTabla* TLecturaComponentes::Descripcion(const QString& rejilla) const {
    auto it = FDescripciones.constFind(rejilla);
    // A nullptr result is stored too, so a grid with no description is not searched for again. The
    // key is the name as spelled by the caller.
    if (it == FDescripciones.constEnd()) it = FDescripciones.insert(rejilla, datos::Tabla(rejilla, FAmbito));
    return *it;
}

QString TLecturaComponentes::Celda(const QString& rejilla, int columna, int fila) const {
    TCampoRejilla* g = Rejilla(FComponentes, rejilla);
    if (!g) return QString();
    // The title row holds no amount.
    const TDescripcionTabla* d = fila > 0 ? Descripcion(rejilla) : nullptr;
    return d && d->ColumnaImporte(columna) ? TextoImporte(g->Celda(columna, fila)) : g->Celda(columna, fila);
}

QList<QStringList> TLecturaComponentes::FilasCuerpo(const QString& rejilla) const {
    // The grid is looked up once for all its cells.
    QList<QStringList> filas;
    TCampoRejilla* g = Rejilla(FComponentes, rejilla);
    if (!g) return filas;
    const int columnas = g->NumeroColumnas();
    const int total = g->NumeroFilas();
    const TDescripcionTabla* d = Descripcion(rejilla);
    // Stays all false when the grid has no description, so every cell is then copied unchanged.
    // qMax keeps a negative column count from reaching the list size.
    QList<bool> importe(qMax(columnas, 0), false);
    for (int c = 0; d && c < columnas; ++c) importe[c] = d->ColumnaImporte(c);
    if (total > 1) filas.reserve(total - 1);
    // Starts at 1 to skip the title row, so result index 0 is grid row 1: a grid of 3 rows gives 2
    // entries, and one of 0 or 1 rows gives an empty list.
    for (int r = 1; r < total; ++r) {
        QStringList celdas;
        celdas.reserve(qMax(columnas, 0));
        for (int c = 0; c < columnas; ++c) celdas << (importe[c] ? TextoImporte(g->Celda(c, r)) : g->Celda(c, r));
        filas << celdas;
    }
    return filas;
}
