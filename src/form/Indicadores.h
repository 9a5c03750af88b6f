#pragma once
// The result indicators of the budget page: 33 indicators over the years 2017 to 2023, each year an
// input edit "ind<N><year>" and a computed cumulative edit "acumind<N><year>". One table says what
// each indicator is (its kind, key filter, length and caption); the control rows, the input checks
// and the cumulative computation are all made from it, so that the participant frame can reuse
// them over its own names.
#include "form/ReglasPagina.h"

#include <QString>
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
    int LongitudMaxima;   // typing limit (amounts also their largest value)
    const char* Etiqueta; // caption, and the field's name in messages
    int Sumando1 = 0;     // computed kind: the two indicators it adds
    int Sumando2 = 0;
};

constexpr int kPrimerAnyo = 2017;
constexpr int kUltimoAnyo = 2023;
constexpr int kNumIndicadores = 33;

// The 33 indicators in number order.
std::span<const TIndicador> Tabla();
const TIndicador& Indicador(int numero);

QString NombreEntrada(int numero, int anyo, const QString& prefijo = QStringLiteral("ind"));
QString NombreAcumulado(int numero, int anyo, const QString& prefijo = QStringLiteral("acumind"));
// The field name that messages and the required-field check give an input edit.
QString NombreCampo(const TIndicador& ind);

// The check of one typed value: the message of a refused value, or the empty text; an accepted
// amount is rewritten with two decimals.
QString Comprobar(const TIndicador& ind, QString& valor);

// The computed indicators, then every cumulative edit, over edits found by name.
using TBuscarCampo = std::function<QLineEdit*(const QString& nombre)>;
void Calcular(const TBuscarCampo& campo, const QString& prefijoEntrada = QStringLiteral("ind"),
              const QString& prefijoAcumulado = QStringLiteral("acumind"));

}  // namespace indicadores

// The rules of the applicant's indicator edits: key filters, help and amount form on entry, the
// checks on exit, and the recomputation after every exit.
class TReglasIndicadores : public TReglasPagina {
    Q_OBJECT
public:
    explicit TReglasIndicadores(IFormularioReglas& form, QObject* parent = nullptr);

    void Instalar();
    void CalcularIndicadores();
    void indicadorExit(QWidget* campo, const indicadores::TIndicador& ind);

private:
    void AlinearAnyos();
};
