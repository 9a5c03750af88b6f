#pragma once
// Numbers, amounts, dates and small text helpers that every form uses to read and write what the
// user types and the data file stores as text.
//
// The conventions are fixed and never depend on the machine's regional settings: a point is always
// a thousands separator (never a decimal point), the comma is the decimal separator, amounts carry
// two decimals and thousands points, dates are dd/mm/yyyy. Everything is parsed and written by hand.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// A text that is no number or no date. Its message is the id of the conversion message
// ("1001" for numbers, "1002" for dates), which the field checks turn into text.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- Numbers and amounts ----

// The value of Texto with every "." dropped and "," as decimal separator; the empty text is 0.
// Accepts an optional sign and exponent (1,5E3). Throws EConvertError("1001") otherwise.
double TextoANumero(const QString& Texto);
// General form with up to 15 significant digits, "," for decimals, no thousands separator
// (2.5 -> "2,5", 3 -> "3", 1e20 -> "1E20").
QString NumeroATexto(double Valor);
// "." thousands, "," decimals, exactly two decimals (1234.5 -> "1.234,50"). The value is first taken
// to 15 significant digits, then rounded at the second decimal with halves away from zero.
QString FormatearImporte(double Valor);
// "." thousands, no decimals (1234567 -> "1.234.567").
QString FormatearEntero(qint64 Valor);
QString QuitarPuntos(const QString& Texto);
// When the part after the first "," is exactly "00", the part before it (a text without a comma
// counts as all "after": "00" gives the empty text); otherwise Texto unchanged.
QString QuitarDecimalesCero(const QString& Texto);
// The form in which a row editor shows an amount for editing (1.234,00 -> 1234; 1.234,50 -> 1234,50);
// a text that does not read as an amount (LeerImporte) is returned as it is.
QString LimpiarImporte(const QString& Texto);
// An amount as the user types it, read by the one rule of every amount field: the comma is the
// decimal mark, and so is a point before one or two final digits when there is no comma; a point or
// a comma before groups of exactly three digits separates thousands when there is no decimal mark
// or the decimal mark is the other one ("1.234", "1.234,56", "1,234.56"). Blanks around the text
// are ignored. The amount as the fields keep it ("1.234,56"), or nothing when the text has more
// than two decimals, is no amount for sure ("12,345", "1,234", "1.2345", "0.500", "-5", "abc") or
// has more digits than a number holds.
std::optional<QString> LeerImporte(const QString& Texto);
// The value of an amount field's text, read as LeerImporte reads it (with a "-" in front for an
// amount the program computed); nothing when it is no amount.
std::optional<double> ValorImporte(const QString& Texto);
// The text of an amount field as the printout and the submission give it: the amount ValorImporte
// reads, written as the fields keep it (" 3,000.50" -> "3.000,50"); a text that does not read is
// given as it stands, for the whole-application check lists it.
QString TextoImporte(const QString& Texto);
// An amount field's value in a sum or a total: ValorImporte's, 0 for the empty text and for a text
// that does not read (a refused value left in its field, which the whole-application check lists).
double ImporteOCero(const QString& Texto);
// Leading "0"s up to Longitud characters; a longer text is not cut, the empty text stays empty.
QString RellenarCeros(const QString& Texto, int Longitud);

// Strict decimal integer: optional sign, then digits only, within 32 bits.
bool ConvertirEntero(const QString& Texto, qint32* Valor = nullptr);

// ---- Dates ----

// Day, month, year with "/" (or "-") between; a two-digit year falls within fifty years of the
// current one, and day/month alone take the current year. Throws EConvertError("1002").
QDate TextoAFecha(const QString& Texto);
// The date of a field's text as TextoAFecha reads it; nothing when it is no date.
std::optional<QDate> LeerFecha(const QString& Texto);
// "dd/mm/yyyy" with leading zeros.
QString FechaATexto(const QDate& Fecha);
// Years between two dates as text ("2,5"), or "-1" when either is empty or not a valid date.
QString DuracionEnAnyos(const QString& FechaFin, const QString& FechaInicio);

// Date validators: valid when empty; on failure CodError holds "2008" (no date) or "2007" (before
// 01/01/1900, resp. 01/01/2000). A date is rewritten as dd/mm/yyyy, also when it is too early.
bool vFecha(QString& Valor, QString& CodError);
bool vFecha2000(QString& Valor, QString& CodError);
// The check letter of a tax number: "TRWAGMYFPDXBNJZSQVHLCKET"[n mod 23].
QChar LetraNIF(qint64 n);

// ---- Texts ----

// Without blanks and without , - . / : ; \ _ (normalises tax numbers).
QString QuitarSeparadores(const QString& Texto);
// Every occurrence of the one-character text Caracter replaced by Nuevo.
QString ReemplazarCaracter(const QString& Texto, const QString& Caracter, const QString& Nuevo);
// " & ' < > as entities, in one pass.
QString EscaparXML(const QString& Texto);
// Without \ / : * ? " < > |.
QString LimpiarNombreFichero(const QString& Texto);
// Splits at the first TAB; without a TAB, Campo1 is empty and Campo2 the whole line.
void SepararDosCampos(QString& Campo1, QString& Campo2, const QString& Linea);
// Splits at the first two TABs; with one TAB Campo2 is empty, with none Campo3 is the whole line.
void SepararTresCampos(QString& Campo1, QString& Campo2, QString& Campo3, const QString& Linea);
// Each non-empty part, trimmed, joined with one blank.
QString NombreCompleto(const QString& Nombre, const QString& Apellido1, const QString& Apellido2);

// ---- Versions and files ----

// Four numbers of a dotted version (1.4.2 -> 1,4,2,0); a part that is no integer gives "0";
// more than four parts give no list.
std::optional<QStringList> DividirVersion(const QString& Version);
// 1 when A is newer than B, -1 when older, 0 when equal or when either cannot be split.
int CompararVersiones(const QString& A, const QString& B);
// Appends Carpeta (with a trailing "/") followed by the name of each file matching Mascara
// (wildcards, any letter case; hidden files included, folders excluded), in name order.
// The flag is kept for the callers' sake and changes nothing.
void ListarFicheros(const QString& Carpeta, const QString& Mascara, QStringList& Lista, bool Opcion = false);
// Each entry reduced to the text after its last path separator.
void QuitarRutas(QStringList& Lista);
