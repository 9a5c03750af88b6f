#pragma once
// One small wrapper per field kind: the edit, the memo, the check box, the choice and the grid.
// Each knows the text the data file stores for its field, how a stored text goes back into the
// control and when the field counts as empty, so that loading, saving and the required-field check
// are plain loops over wrappers. The kind registry (CrearCampo) is the one place that decides which
// wrapper a control gets: a control's class is looked up, then its base classes, most derived first.
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class TCampoRejilla;
class TDatosCampo;

// What the required-field check of a wrapper needs from its owner.
struct TContextoObligados {
    // Called once per finding: the field's name for the message and the control to focus.
    std::function<void(const QString& nombreCampo, QWidget* control)> Anyadir;
    // Whether a disabled, non-white edit field is checked all the same.
    std::function<bool(const QWidget* campo)> ComprobarSiempre;
};

class TCampo {
public:
    explicit TCampo(QWidget* control) : FControl(control) {}
    virtual ~TCampo() = default;
    QWidget* Control() const { return FControl.data(); }

    // A field stored as a "campo": its value as the data file stores it.
    virtual QString Valor() const = 0;
    // Sets the field from a stored value. A malformed value reads as empty (a choice: -1) and the
    // answer is false, so that the caller may report it.
    virtual bool SetValor(const QString& valor) = 0;
    // Whether the field counts as empty.
    virtual bool Vacio() const = 0;
    // The grid's wrapper when the field is a table (stored as a "tabla"), else nullptr.
    virtual TCampoRejilla* Rejilla() { return nullptr; }
    // The validation metadata (required, name in messages, required-if), when the kind has it.
    virtual const TDatosCampo* Datos() const { return nullptr; }
    // Adds a finding when the field is required and empty; nothing for kinds without the rule.
    virtual void ComprobarObligado(const TContextoObligados& contexto) const {}

protected:
    QPointer<QWidget> FControl;
};

// The grid: a table of rows 1..RowCount (row 0 holds the titles, never stored), each stored with
// ColCount + 1 cells, the last one the hidden cell that travels with its row.
class TCampoRejilla : public TCampo {
public:
    using TCampo::TCampo;
    QString Valor() const override { return QString(); }
    bool SetValor(const QString&) override { return false; }
    TCampoRejilla* Rejilla() override { return this; }

    virtual int NumeroFilas() const = 0;        // stored rows
    virtual QStringList Fila(int i) const = 0;  // stored row i (grid row i + 1), ColCount + 1 cells
    // Makes room for that many stored rows; a load never takes away the title row nor leaves the
    // table without its first data row.
    virtual void EmpezarCarga(int filas) = 0;
    // Stored row i into grid row i + 1; cells past the hidden cell are ignored.
    virtual void CargarFila(int i, const QStringList& celdas) = 0;
};

// The kind registry. A factory receives a control of its class (or of a derived class).
using TFabricaCampo = std::function<std::unique_ptr<TCampo>(QWidget*)>;
void RegistrarClaseCampo(const QMetaObject* clase, TFabricaCampo fabrica);
// The wrapper of a component's kind; nullptr when the component is no field.
std::unique_ptr<TCampo> CrearCampo(QObject* componente);
