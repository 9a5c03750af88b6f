/*
 * Turns the outcome of the shared v* validators into the text shown for one field. Most checks
 * take one path: the field's text goes by reference to a validator, which leaves a message id in
 * cod when it refuses, and Mensaje turns that id into Catalan text. No check keeps anything from
 * one call to the next.
 */
#include "framework/UComprobaciones.h"

#include "common/UMensajes.h"
#include "common/UUtilidades.h"
#include "common/UValidaciones.h"

#include <QStringList>

namespace comprobar {

QString Mensaje(const QString& id) { return ObtenerMensaje(id, QStringLiteral("cat")); }

namespace {
// vMail answers a finished text, not an id, for some refusals.
QString MensajeDe(const QString& cod) {
    // An id starts with a digit, as "1001" does; a code starting otherwise is already the text to
    // show, and an empty one still goes to the lookup.
    if (!cod.isEmpty() && !cod.at(0).isDigit()) return cod;
    return Mensaje(cod);
}
}  // namespace

// Separators would otherwise count towards the nine characters, and "1234567-L" would be kept as
// the eight characters "1234567L".
QString NormalizarNIF(const QString& valor) {
    QString t = valor;
    for (QChar& c : t)
        if (c.unicode() >= 'a' && c.unicode() <= 'z') c = QChar(c.unicode() - 'a' + 'A');
    return RellenarCeros(QuitarSeparadores(t), 9);
}

QString DNI(QString& valor) {
    // Written back before the check, so the caller gets the normalised number even when it is
    // refused.
    valor = NormalizarNIF(valor);
    QString cod;
    return vNIF(valor, cod) ? QString() : Mensaje(cod);
}

QString NIF(QString& valor) {
    valor = NormalizarNIF(valor);
    QString cod;
    return vNIFCIF(valor, cod) ? QString() : Mensaje(cod);
}

QString CodigoPostal(QString& valor) {
    static const QStringList kProvincias{QStringLiteral("08"), QStringLiteral("17"), QStringLiteral("25"),
                                         QStringLiteral("43")};
    // Tested on the first two characters as they stand, so an empty text or " 08001" (prefix " 0")
    // is refused here and never reaches vCodigoPostal.
    if (!kProvincias.contains(valor.left(2))) return QStringLiteral("El codi postal ha de començar per 08, 17, 25 o 43.");
    QString cod;
    return vCodigoPostal(valor, cod) ? QString() : Mensaje(cod);
}

QString Mail(QString& valor) {
    QString cod;
    return vMail(valor, cod) ? QString() : MensajeDe(cod);
}

QString Telefono(QString& valor) {
    QString cod;
    return vTelefono(valor, cod) ? QString() : Mensaje(cod);
}

QString Fax(QString& valor) {
    QString cod;
    return vFax(valor, cod) ? QString() : Mensaje(cod);
}

QString Exercici(QString& valor) {
    QString cod;
    return vRangoAnyos(valor, 2016, 2017, cod) ? QString() : QStringLiteral("L'any haurà de ser 2016 o 2017");
}

QString AnyFundacio(QString& valor) {
    QString cod;
    if (vAnyo(valor, 2018, cod)) return {};
    QString m = Mensaje(cod);
    // The replacement brings its own full stop, and its year has to match the one given to vAnyo.
    m.replace(QStringLiteral("#año"), QStringLiteral("2018."), Qt::CaseInsensitive);
    return m;
}

QString Importe(QString& valor) {
    QString cod;
    return vImporte(valor, cod) ? QString() : Mensaje(cod);
}

QString ImporteMaximo(QString& valor, int longitud) {
    QString m = Importe(valor);
    if (!m.isEmpty() || longitud <= 0) return m;
    vLongitudMaxima(valor, longitud, m);
    return m;
}

QString Plantilla(QString& valor, bool plantillaEmpresa) {
    // Kept because the validator may rewrite valor: a shareholder's value that is not above zero
    // goes back as typed, a positive one stays as the validator left it.
    const QString original = valor;
    QString cod;
    if (!vImporteDecimales(valor, cod)) return Mensaje(cod);
    if (TextoANumero(valor) > 0) return {};
    if (plantillaEmpresa) return QStringLiteral("El camp plantilla ha de ser més gran que zero.");
    valor = original;
    return {};
}

QString Participacion(QString& valor) {
    QString cod;
    if (!vPorcentaje(valor, cod)) return Mensaje(cod);
    valor = FormatearImporte(TextoANumero(valor));
    return {};
}

QString Dia(QString& valor, const QString& mes) {
    QString cod;
    if (!vDia(valor, cod)) return Mensaje(cod);
    return DiaDelMes(valor, mes);
}

QString DiaDelMes(const QString& dia, const QString& mes) {
    QString cod;
    // 2018 is not a leap year, so the day is checked against a February of 28 days.
    if (mes.isEmpty() || vFechaMes(dia, mes, QStringLiteral("2018"), cod, QStringLiteral("cat"))) return {};
    return Mensaje(cod);
}

}  // namespace comprobar
