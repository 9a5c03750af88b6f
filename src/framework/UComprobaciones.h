#pragma once
// The exit checks that the applicant's pages and the participant frame share, as plain functions
// over a field's text: each answers the message of a refused value, or the empty text, and rewrites
// the value as the field keeps it (a tax number normalised, an amount with two decimals). The
// callers differ only in which field each check serves.
#include <QString>

namespace comprobar {

// The message library's Catalan text of an id.
QString Mensaje(const QString& id);

// Tax numbers: upper case, separators removed, then left-padded with "0" to nine characters.
QString NormalizarNIF(const QString& valor);
QString DNI(QString& valor);
QString NIF(QString& valor);
// A Catalan postal code: a province prefix, then five digits.
QString CodigoPostal(QString& valor);
QString Mail(QString& valor);
QString Telefono(QString& valor);
QString Fax(QString& valor);
QString Exercici(QString& valor);
QString AnyFundacio(QString& valor);
QString Importe(QString& valor);
// An amount that must also fit `longitud` characters.
QString ImporteMaximo(QString& valor, int longitud);
// Staff: the company's own must be above zero; a shareholder's row keeps a zero as typed.
QString Plantilla(QString& valor, bool plantillaEmpresa);
QString Participacion(QString& valor);
// The day of signature, and the day against the month name `mes` (empty: not checked).
QString Dia(QString& valor, const QString& mes);
QString DiaDelMes(const QString& dia, const QString& mes);

}  // namespace comprobar
