#pragma once
// The result indicators that the applicant's budget page and the participant frame both show: 33
// indicators over the years 2017 to 2023, each year an input edit and a computed cumulative edit.
// One table says what each indicator is (its kind, length and caption); the input checks and the
// cumulative computation are made from it and work over edits found by name, so each side gives
// only its own name prefixes.
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

class QLineEdit;

namespace indicadores {

enum class TTipo : unsigned char {
    Bandera,    // "0" or "1"; the cumulative value is 1 from the first year holding 1
    Cero,       // only "0"
    Uno,        // only "1"
    Importe,    // a non-negative amount, running sum over the years
    Calculado,  // the sum of two other indicators of the same year, running sum
};

struct TIndicador {
    int Numero;
    TTipo Tipo;
    int LongitudMaxima;    // typing limit (amounts also their largest value)
    const char* Etiqueta;  // caption, and the field's name in messages
    int Sumando1 = 0;      // computed kind: the two indicators it adds
    int Sumando2 = 0;
};

constexpr int kPrimerAnyo = 2017;
constexpr int kUltimoAnyo = 2023;
constexpr int kNumIndicadores = 33;

// The 33 indicators in number order.
std::span<const TIndicador> Tabla();
const TIndicador& Indicador(int numero);

// Whether the indicator's years and their running sum are whole numbers (a flag, "0" or "1")
// rather than amounts.
constexpr bool EsEntero(const TIndicador& ind) {
    return ind.Tipo == TTipo::Bandera || ind.Tipo == TTipo::Cero || ind.Tipo == TTipo::Uno;
}

QString NombreEntrada(int numero, int anyo, const QString& prefijo = QStringLiteral("ind"));
QString NombreAcumulado(int numero, int anyo, const QString& prefijo = QStringLiteral("acumind"));
// Every input and cumulative edit's name, indicator by indicator and year by year.
QStringList Nombres(const QString& prefijoEntrada = QStringLiteral("ind"),
                    const QString& prefijoAcumulado = QStringLiteral("acumind"));
// The field name that messages and the required-field check give an input edit.
QString NombreCampo(const TIndicador& ind);

// The check of one typed value: the message of a refused value, or the empty text; an accepted
// amount is rewritten with two decimals.
QString Comprobar(const TIndicador& ind, QString& valor);

// The computed indicators, then every cumulative edit, over edits found by name.
// An empty input counts 0 in every year.
using TBuscarCampo = std::function<QLineEdit*(const QString& nombre)>;
void Calcular(const TBuscarCampo& campo, const QString& prefijoEntrada = QStringLiteral("ind"),
              const QString& prefijoAcumulado = QStringLiteral("acumind"));

}  // namespace indicadores
