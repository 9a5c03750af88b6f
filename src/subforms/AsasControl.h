#pragma once
// Handles to the controls a rules class uses. A rules class declares each control it reaches as a
// handle member (its component name written once, beside its class) and resolves all of them when
// it is installed: a name that finds no control, or a control of another class, then fails the
// install exactly as a binding to a missing name does, instead of a rule that reads "" or writes
// nothing. A handle gives the field wrapper's operations (text, value, state, required mark), so a
// rule never reaches past the wrapper to the widget. Before its install (a test building part of a
// form) a handle is empty: it reads as empty and its writes do nothing.
#include "common/DescripcionDatos.h"
#include "framework/UCampos.h"
#include "framework/UDefinicionTabla.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class TAsas;
class TStringAlignGrid;

class TAsaBase {
public:
    TAsaBase(const TAsaBase&) = delete;
    TAsaBase& operator=(const TAsaBase&) = delete;
    ~TAsaBase();

    const QString& Nombre() const { return FNombre; }
    TAmbitoTabla Ambito() const { return FAmbito; }
    explicit operator bool() const { return !FObjeto.isNull(); }
    QObject* Objeto() const { return FObjeto.data(); }
    QWidget* Widget() const { return qobject_cast<QWidget*>(FObjeto.data()); }
    // The control's field wrapper: its owner's, else one the handle made after the control's kind;
    // nullptr before the install and for a component that is no field.
    TCampo* Campo() const { return FObjeto ? FCampo : nullptr; }

    // The wrapper's operations; empty or nothing without a wrapper.
    QString Texto() const;
    void SetTexto(const QString& texto) const;
    QString Valor() const;
    bool SetValor(const QString& valor) const;
    bool Vacio() const;
    void Vaciar() const;
    bool Habilitado() const;
    void SetEstado(bool habilitado, const QColor& color) const;
    void Desbloquear() const;
    void NoAplica() const;
    // The field's required mark (kinds without the metadata ignore it).
    void SetObligado(bool obligado) const;
    // A check box's or button's ticked state; false for other kinds and before the install.
    bool Marcado() const;
    void SetMarcado(bool marcado) const;
    // Shows or hides the control; enables or disables it without touching its colour.
    void SetVisible(bool visible) const;
    void SetHabilitado(bool habilitado) const;

protected:
    TAsaBase(TAsas& asas, QString nombre, TAmbitoTabla ambito, const QMetaObject& clase);

private:
    friend class TAsas;
    TAsas* FAsas;
    QString FNombre;
    TAmbitoTabla FAmbito;
    const QMetaObject* FClase;
    QPointer<QObject> FObjeto;
    TCampo* FCampo = nullptr;
    std::unique_ptr<TCampo> FPropio;
};

// A handle to a control of class T (or derived from it).
template <class T>
class TAsa : public TAsaBase {
public:
    TAsa(TAsas& asas, const char* nombre, TAmbitoTabla ambito = TAmbitoTabla::Formulario)
        : TAsaBase(asas, QString::fromUtf8(nombre), ambito, T::staticMetaObject) {}
    TAsa(TAsas& asas, const QString& nombre, TAmbitoTabla ambito = TAmbitoTabla::Formulario)
        : TAsaBase(asas, nombre, ambito, T::staticMetaObject) {}
    // The control, for wiring it when the rules install (its signals, an event filter) and for what
    // no field operation covers; a rule reads and writes values through the operations above.
    // The class was checked when the handle was resolved.
    T* Control() const { return static_cast<T*>(Objeto()); }
};

// A handle to a table, named and placed by its data description, whose cells a rule reads by
// column role: a rule names no column number. The roles it is declared with are checked with the
// controls when the rules install: a role the table has no column for fails the install as a
// missing control does, instead of a cell that reads "". Before its install it reads as a table
// with no rows.
class TAsaTabla : public TAsaBase {
public:
    TAsaTabla(TAsas& asas, const TDescripcionTabla& datos, std::initializer_list<TRolColumna> roles = {});
    ~TAsaTabla();
    TAsaTabla(const TAsaTabla&) = delete;
    TAsaTabla& operator=(const TAsaTabla&) = delete;
    const TDescripcionTabla& Datos() const { return *FDatos; }
    // Rows, the title row included (2 for an empty table: titles and one empty row).
    int Filas() const;
    // The selected row.
    int Fila() const;
    // The cell of that role in a row, empty when the table has no such column.
    QString Celda(int fila, TRolColumna rol) const;
    void SetCelda(int fila, TRolColumna rol, const QString& texto) const;
    // Row 1's test cell has text: the table holds rows.
    bool ConFilas() const { return !Celda(1, &TColumnasDatos::Prueba).isEmpty(); }
    // The sum of that role's column, as the totals under a table show it.
    QString Suma(TRolColumna rol) const;
    // The first data row whose cell of that role reads `valor`, or -1.
    int FilaDe(TRolColumna rol, const QString& valor) const;

    // The grid, to hand to the form's table operations (editors, clearing); a rule reads and writes
    // its cells through the handle.
    TStringAlignGrid* Grid() const;

private:
    friend class TAsas;
    TAsas& FRegistro;  // where it is listed among the tables with roles
    const TDescripcionTabla* FDatos;
    std::vector<TRolColumna> FRoles;
};

// The handles of a family whose member a rule picks at run time (years, rows, numbered boxes),
// resolved together with the others.
template <class T>
class TFamiliaAsas {
public:
    TFamiliaAsas(TAsas& asas, const QStringList& nombres, TAmbitoTabla ambito = TAmbitoTabla::Formulario) {
        for (const QString& n : nombres) {
            FIndice.insert(n, int(FAsas.size()));
            FAsas.push_back(std::make_unique<TAsa<T>>(asas, n, ambito));
        }
    }
    int size() const { return int(FAsas.size()); }
    const TAsa<T>& operator[](int i) const { return *FAsas[std::size_t(i)]; }
    // The member of that name, or nullptr for a name outside the family.
    const TAsa<T>* De(const QString& nombre) const {
        const auto it = FIndice.constFind(nombre);
        return it == FIndice.constEnd() ? nullptr : FAsas[std::size_t(*it)].get();
    }
    auto begin() const { return FAsas.begin(); }
    auto end() const { return FAsas.end(); }

private:
    std::vector<std::unique_ptr<TAsa<T>>> FAsas;
    QHash<QString, int> FIndice;
};

// The handles of one rules class, in declaration order.
class TAsas {
public:
    TAsas() = default;
    TAsas(const TAsas&) = delete;
    TAsas& operator=(const TAsas&) = delete;

    using TBuscador = std::function<QObject*(const QString& nombre, TAmbitoTabla ambito)>;
    // The owner's wrapper of a component, or nullptr for one it keeps none of.
    using TEnvoltorio = std::function<TCampo*(QObject*)>;
    // Resolves every handle; answers the names that found no control or a control of another
    // class (each once, in declaration order), then the declared roles a table has no column for
    // ("act.FechaFin").
    QStringList Resolver(const TBuscador& buscar, const TEnvoltorio& envoltorio = {});
    // Resolves and throws std::logic_error naming the misses of the rules class `clase`.
    void Exigir(const char* clase, const TBuscador& buscar, const TEnvoltorio& envoltorio = {});

private:
    friend class TAsaBase;
    friend class TAsaTabla;
    std::vector<TAsaBase*> FAsas;
    std::vector<const TAsaTabla*> FTablas;
};

// The error an install throws for names its rules use and the controls do not have, and for the
// roles ("table.Role") its tables have no column for.
[[noreturn]] void FallarInstalacion(const char* clase, const QStringList& nombres);

// The column of a role in a table's rows, for code that reads a table it holds no handle of (the
// row editors, over their owner's tables): resolved once before the rows are walked, and a role
// the table has no column for throws std::logic_error naming both, instead of reading "".
int ColumnaDe(const TDescripcionTabla& datos, TRolColumna rol);
// A row of such a table, each value in the column of its role and the other cells empty: at least
// `celdas` cells (a grid's ColCount + 1 clears its hidden cell too). A role the table has no
// column for throws as ColumnaDe does.
QStringList FilaPorRoles(const TDescripcionTabla& datos, int celdas,
                         std::initializer_list<std::pair<TRolColumna, QString>> valores);
// The role's member name in the data description ("FechaFin").
QString NombreRol(TRolColumna rol);
