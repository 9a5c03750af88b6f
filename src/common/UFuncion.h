#pragma once
// The field-sum settings that an application form carries: a list of its fields, some added or
// subtracted, one receiving the sum. The form loads these settings with itself; its totals are
// computed by the form's own rules, not by this component.
#include "common/UUtilidades.h"

#include <QObject>
#include <QString>
#include <vector>

class TFuncion;

enum class TSigno { sgPositivo, sgNegativo };

class TCamposItem {
public:
    QString Campo;                // component name of a field
    bool CampoResultado = false;  // receives the sum instead of contributing to it
    bool CampoEncontrado = false;
    TSigno Signo = TSigno::sgPositivo;

    // The field's name when there is one, else the item's kind.
    QString DisplayName() const;
    bool operator==(const TCamposItem&) const = default;
};

class TCamposCollection {
public:
    explicit TCamposCollection(TFuncion* owner) : owner_(owner) {}
    TFuncion* Owner() const { return owner_; }

    int Count() const { return static_cast<int>(items_.size()); }
    TCamposItem& Add();
    TCamposItem& Items(int index) { return items_.at(static_cast<size_t>(index)); }
    const TCamposItem& Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    void Clear() { items_.clear(); }
    // Copies the other list's items; the owner stays.
    void Assign(const TCamposCollection& other) { items_ = other.items_; }

private:
    TFuncion* owner_;
    std::vector<TCamposItem> items_;
};

class TFuncion : public QObject {
    Q_OBJECT
public:
    // The owner is the form in which the field names are meant to be looked up.
    explicit TFuncion(QObject* owner);

    TCamposCollection& Campos() { return campos_; }
    const TCamposCollection& Campos() const { return campos_; }
    void SetCampos(const TCamposCollection& campos) { campos_.Assign(campos); }
    QObject* FormActua() const { return parent(); }

private:
    TCamposCollection campos_;
};

// The module's amount helpers, as the field handlers and grid sums call them: the common
// conversions themselves, so that both always agree.
namespace ufuncion {
inline QString FormatearImporte(double Valor) { return ::FormatearImporte(Valor); }
inline QString QuitarPuntos(const QString& Texto) { return ::QuitarPuntos(Texto); }
inline QString QuitarDecimalesCero(const QString& Texto) { return ::QuitarDecimalesCero(Texto); }
inline QString LimpiarImporte(const QString& Texto) { return ::LimpiarImporte(Texto); }
inline double TextoANumero(const QString& Texto) { return ::TextoANumero(Texto); }
}  // namespace ufuncion
