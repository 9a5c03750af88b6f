#pragma once
// The binding of a registry's fields to a "campos"/"tablas" pair of the application data document,
// shared by the application form (the whole application's "datos") and the participant frame (its
// annex). Fields and tables go by component name through the wrapper of their kind (UCampos.h);
// what differs between owners is declared on the registry entries (ocNoGuardar), never by name here.
#include "common/FicheroDatos.h"
#include "framework/UCampos.h"
#include "framework/UComponentes.h"

#include <QList>
#include <QWidget>
#include <vector>

// Controls in tab order; entries may be null.
using VectorControles = QList<QWidget*>;

namespace enlace {
// Every "campo" in order into the field of its "nombre" (none: skipped). A choice's value that is
// no integer throws std::runtime_error (the conversion error), after the fields before it are set;
// with `malformadoEsError` false it reads as no choice and the load goes on.
void CargarCampos(const TComponentes& componentes, const TXMLCamposType& campos, bool malformadoEsError = true);
// Every "tabla" into the grid of its "id": as many rows as it has "fila" (never fewer than the
// empty table), each "fila" into the next grid row from row 1, cell by cell.
// With primeraCopia, a table stored twice loads its first copy, as the readers of a participant's
// annex take a name's first entry; else each copy loads over the one before.
void CargarTablas(const TComponentes& componentes, const TXMLTablasType& tablas, bool primeraCopia = false);
// Clears the collection (unless `limpiar` is false: appended after what it holds), then one
// "campo" per field of the registry, in registry order.
void GuardarCampos(const TComponentes& componentes, const TXMLCamposType& campos, bool limpiar = true);
// Per grid of the registry, in order: the last "tabla" of its name (or a new one) rewritten with
// its rows 1..RowCount; tables that match no grid stay as they are.
void GuardarTablas(const TComponentes& componentes, const TXMLTablasType& tablas);

// What the last save of a registry left in its "campos" and "tablas": the item each field and grid
// wrote, and what it wrote there. Given to the next save into the same collections, that save
// rewrites only the fields whose value and the grids whose contents changed since, which gives
// what writing them all again gives, as long as nothing else writes those items meanwhile (the
// application form's own "datos"). Another registry or one changed since (a field more or less,
// renamed, stored or not), or another collection, and everything is written again.
struct TUltimoGuardado {
    struct TCampoEscrito {
        const QObject* Componente;
        QDomElement Campo;
        QString Valor;
    };
    struct TTablaEscrita {
        const QObject* Componente;
        QDomElement Tabla;
        quint64 Version;
    };
    const TComponentes* Registro = nullptr;
    quint64 CambiosCampos = 0, CambiosTablas = 0;  // the registry's changes then (TComponentes::Cambios)
    QDomElement Campos, Tablas;
    QDomNode FinCampos, FinTablas;  // each collection's last node then
    std::vector<TCampoEscrito> EnCampos;
    std::vector<TTablaEscrita> EnTablas;
};
// GuardarCampos (collection cleared) and GuardarTablas, given what the last save left.
void GuardarCampos(const TComponentes& componentes, const TXMLCamposType& campos, TUltimoGuardado& ultimo);
void GuardarTablas(const TComponentes& componentes, const TXMLTablasType& tablas, TUltimoGuardado& ultimo);
// The required-field check of the given controls, in order (null entries skipped).
void ValidarObligados(const VectorControles& controles, const TContextoObligados& contexto);
}  // namespace enlace
