#pragma once
// Field checks of the forms. Each validator answers whether a field's text is valid; on failure its
// out argument holds the id of the message to show (decimal digits, turned into text by
// ObtenerMensaje), or in two named cases a finished text. Every validator clears its out argument
// first. Validators taking the value by reference also normalise the text they accept.
// The date validators and LetraNIF live in UUtilidades.
#include "common/UUtilidades.h"

#include <QString>

bool vEntero(const QString& Valor, QString& CodError);
bool vTelefono(const QString& Valor, QString& CodError);
bool vFax(const QString& Valor, QString& CodError);
bool vCodigoPostal(const QString& Valor, QString& CodError);
bool vNIF(QString& Valor, QString& CodError);
bool vNIFCIF(QString& Valor, QString& CodError);
// A second at sign gives the finished text "No pot haver més d'un mail al camp mail".
bool vMail(const QString& Valor, QString& CodError);
bool vPorcentaje(const QString& Valor, QString& CodError);
// An amount as LeerImporte reads it, rewritten as the fields keep it ("1.234,56"); a text with more
// than two decimals or of no certain meaning fails with "2024" and stays as typed.
bool vImporte(QString& Valor, QString& CodError);
bool vImporteDecimales(QString& Valor, QString& CodError);
bool vDia(const QString& Valor, QString& CodError);
// Exactly four digits 0-9, not above Maximo ("2017" length, "2019" not four digits, "2018" too late;
// the last one found stays).
bool vAnyo(const QString& Valor, int Maximo, QString& CodError);
bool vRangoAnyos(QString& Valor, int Desde, int Hasta, QString& CodError);
// Mes is a month name, with or without the trailing blank that older files keep.
bool vFechaMes(const QString& Dia, const QString& Mes, const QString& Anyo, QString& CodError, const QString& Idioma);
// Mensaje receives a finished text; the value is cleared on failure.
bool vLongitudMaxima(QString& Valor, int Longitud, QString& Mensaje);
