/*
 * Checks the text of form fields, returning whether it is acceptable and leaving an error id or a
 * message in the output string. That string is cleared on entry, so an earlier error never
 * outlives a later success. Empty text passes except in the two year checks, vAnyo and
 * vRangoAnyos. The tax number and amount checks also rewrite the caller's Valor in its normalised
 * form, and vLongitudMaxima empties it on failure. Number and date parsing is left to the common
 * helpers, and an EConvertError they throw is turned into a false result here.
 */
#include "common/UValidaciones.h"

namespace {

// Only ASCII 0 to 9 count, so digits of other scripts are refused. Empty text gives false, which
// is why callers that allow an empty field test for it first.
bool soloDigitos(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool digitosExactos(const QString& s, int n) { return s.size() == n && soloDigitos(s); }

bool esLetra(QChar c) { return c >= u'A' && c <= u'Z'; }

// Upper-case ASCII letters, then drop blanks and separators.
QString normalizarNIF(const QString& valor) {
    QString s = valor;
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 'a' + 'A');
    return QuitarSeparadores(s);
}

// NoAplica means that the first character belongs to no NIF or NIE form. vNIFCIF then tries
// reglaCIF, while vNIF treats it as a failure.
enum class ReglaNIF { NoAplica, Valido, Invalido };

// The NIF / NIE rule on a normalised, non-empty text.
ReglaNIF reglaNIF(const QString& s) {
    // Reading s[0] needs a non-empty text; both callers return before this when normalising leaves
    // nothing.
    const QChar primero = s[0];
    QString numero;
    if (primero >= u'0' && primero <= u'9') {
        numero = s.left(s.size() - 1);
    } else if (primero == u'X' || primero == u'Y' || primero == u'Z') {
        // A foreigner's number has exactly nine characters: the letter, seven digits and the check letter.
        if (s.size() != 9) return ReglaNIF::Invalido;
        // X, Y and Z stand for a leading 0, 1 and 2. X1234567L gives 01234567, whose remainder by
        // 23 is 19, the position of L in the letter table.
        numero = QChar(u'0' + (primero.unicode() - u'X')) + s.mid(1, 7);
    } else if (primero == u'K' || primero == u'L' || primero == u'M') {
        numero = s.mid(1, s.size() - 2);
    } else {
        return ReglaNIF::NoAplica;
    }
    qint32 n = 0;
    // soloDigitos comes first because ConvertirEntero would accept a sign. It also refuses the
    // empty number left by a one-character text, and ConvertirEntero refuses a number beyond 32
    // bits.
    if (!soloDigitos(numero) || !ConvertirEntero(numero, &n)) return ReglaNIF::Invalido;
    return s.back() == LetraNIF(n) ? ReglaNIF::Valido : ReglaNIF::Invalido;
}

bool reglaCIF(const QString& s) {
    const QChar primero = s[0];
    // A first letter among X, Y, Z, K, L and M is left to reglaNIF, so no text can be judged by
    // both rules.
    if (s.size() != 9 || !esLetra(primero) || QStringLiteral("XYZKLM").contains(primero)) return false;
    int suma = 0;
    // Positions count from 1, with the first letter at 1 and the check character at 9. Digits at
    // even positions are doubled and the two digits of the result added, so 7 gives 14 and then 5.
    // For B12345674 the sum is 2+2+6+4+1+6+5 = 26, so r is 6.
    for (int pos = 2; pos <= 8; ++pos) {
        const QChar c = s[pos - 1];
        if (c < u'0' || c > u'9') return false;
        const int d = c.unicode() - u'0';
        if (pos % 2 == 1) suma += d;
        else suma += (2 * d) % 10 + (2 * d) / 10;
    }
    const int r = suma % 10;
    const QChar control = s[8];
    // The letter runs backwards from J: r = 0 expects J and r = 6 expects D.
    if (QStringLiteral("ABCDEFGHJKLMNPQRSUVW").contains(primero) && esLetra(control)) return control == QChar(u'J' - r);
    // With r = 6 the expected digit is 4. The outer remainder turns the 10 that r = 0 would give
    // into 0.
    if (QStringLiteral("ABCDEFGHJUV").contains(primero) && control >= u'0' && control <= u'9')
        return control.unicode() - u'0' == (10 - r) % 10;
    // The check character is always a letter or a digit; which one the first letter admits is not checked.
    return esLetra(control) || (control >= u'0' && control <= u'9');
}

// Read by the amount rule of every field (LeerImporte); a refused text stays as it was, never rounded.
bool importe(QString& Valor, QString& CodError) {
    CodError.clear();
    if (Valor.isEmpty()) return true;
    const std::optional<QString> leido = LeerImporte(Valor);
    if (!leido) {
        CodError = QStringLiteral("2024");
        return false;
    }
    // The caller's text takes the form the fields keep, so 1234.5 becomes 1.234,50.
    Valor = *leido;
    return true;
}

}  // namespace

bool vEntero(const QString& Valor, QString& CodError) {
    CodError.clear();
    if (Valor.isEmpty() || ConvertirEntero(Valor)) return true;
    CodError = QStringLiteral("2002");
    return false;
}

bool vTelefono(const QString& Valor, QString& CodError) {
    CodError.clear();
    if (Valor.isEmpty() || digitosExactos(Valor, 9)) return true;
    CodError = QStringLiteral("2003");
    return false;
}

bool vFax(const QString& Valor, QString& CodError) {
    CodError.clear();
    if (Valor.isEmpty() || digitosExactos(Valor, 9)) return true;
    CodError = QStringLiteral("2016");
    return false;
}

bool vCodigoPostal(const QString& Valor, QString& CodError) {
    CodError.clear();
    if (Valor.isEmpty() || digitosExactos(Valor, 5)) return true;
    CodError = QStringLiteral("2010");
    return false;
}

// Valor stays normalised even when the check fails: 12.345.678-z becomes 12345678Z. A text made
// only of separators becomes empty and so passes.
bool vNIF(QString& Valor, QString& CodError) {
    CodError.clear();
    Valor = normalizarNIF(Valor);
    if (Valor.isEmpty() || reglaNIF(Valor) == ReglaNIF::Valido) return true;
    CodError = QStringLiteral("2005");
    return false;
}

bool vNIFCIF(QString& Valor, QString& CodError) {
    CodError.clear();
    Valor = normalizarNIF(Valor);
    if (Valor.isEmpty()) return true;
    const ReglaNIF nif = reglaNIF(Valor);
    // Invalido is final: a text that has the form of a NIF but the wrong letter is not tried again
    // as a CIF.
    const bool valido = nif == ReglaNIF::NoAplica ? reglaCIF(Valor) : nif == ReglaNIF::Valido;
    if (valido) return true;
    CodError = QStringLiteral("2006");
    return false;
}

bool vMail(const QString& Valor, QString& CodError) {
    CodError.clear();
    if (Valor.isEmpty()) return true;
    const qsizetype arroba = Valor.indexOf(u'@');
    // Covers both a missing at sign (-1) and one with nothing before it (0).
    if (arroba < 1) {
        CodError = QStringLiteral("2009");
        return false;
    }
    const QString resto = Valor.mid(arroba);  // from the at sign on
    const qsizetype punto = resto.indexOf(u'.');
    if (punto < 2 || punto == resto.size() - 1) {
        CodError = QStringLiteral("2009");
        return false;
    }
    if (resto.indexOf(u'@', 1) >= 0) {
        // CodError carries the finished message here, not an id as in the two failures above.
        CodError = QStringLiteral("No pot haver més d'un mail al camp mail");
        return false;
    }
    return true;
}

bool vPorcentaje(const QString& Valor, QString& CodError) {
    CodError.clear();
    if (Valor.isEmpty()) return true;
    bool valido = true;
    // This filter must come before the conversion, because TextoANumero drops points and accepts
    // signs and exponents: 1.5 would be read as 15 and 1E1 as 10.
    for (QChar c : Valor)
        if (!((c >= u'0' && c <= u'9') || c == u',')) valido = false;
    if (valido) {
        try {
            const double v = TextoANumero(Valor);
            valido = v >= 0 && v <= 100;
        } catch (const EConvertError&) {
            valido = false;
        }
    }
    if (!valido) CodError = QStringLiteral("2011");
    return valido;
}

bool vImporte(QString& Valor, QString& CodError) { return importe(Valor, CodError); }
bool vImporteDecimales(QString& Valor, QString& CodError) { return importe(Valor, CodError); }

bool vDia(const QString& Valor, QString& CodError) {
    CodError.clear();
    if (Valor.isEmpty()) return true;
    qint32 d = 0;
    if (ConvertirEntero(Valor, &d) && d >= 1 && d <= 31) return true;
    CodError = QStringLiteral("2020");
    return false;
}

// A later check overwrites the code of an earlier one. 123 keeps 2017, 20a ends with 2019, and the
// empty text is refused with 2019 too.
bool vAnyo(const QString& Valor, int Maximo, QString& CodError) {
    CodError.clear();
    bool valido = true;
    if (Valor.size() != 4) {
        CodError = QStringLiteral("2017");
        valido = false;
    }
    // A year is digits only: no sign, no blanks.
    qint32 anyo = 0;
    if (!soloDigitos(Valor) || !ConvertirEntero(Valor, &anyo)) {
        CodError = QStringLiteral("2019");
        valido = false;
    } else if (anyo > Maximo) {
        CodError = QStringLiteral("2018");
        valido = false;
    }
    return valido;
}

bool vRangoAnyos(QString& Valor, int Desde, int Hasta, QString& CodError) {
    CodError.clear();
    if (!digitosExactos(Valor, 4)) {
        CodError = QStringLiteral("2017");
        return false;
    }
    const int anyo = Valor.toInt();  // four ASCII digits
    if (anyo < Desde || anyo > Hasta) {
        CodError = QStringLiteral("2022");
        return false;
    }
    return true;
}

bool vFechaMes(const QString& Dia, const QString& Mes, const QString& Anyo, QString& CodError, const QString& Idioma) {
    CodError.clear();
    if (Dia.isEmpty() || Mes.isEmpty()) return true;
    // The position in each list gives the month number, so the order must be kept. The trailing
    // blanks do not matter, as both sides are trimmed before comparing.
    static const QStringList cat = {QStringLiteral("Gener "),   QStringLiteral("Febrer "),   QStringLiteral("Març "),
                                    QStringLiteral("Abril "),   QStringLiteral("Maig "),     QStringLiteral("Juny "),
                                    QStringLiteral("Juliol "),  QStringLiteral("Agost "),    QStringLiteral("Setembre "),
                                    QStringLiteral("Octubre "), QStringLiteral("Novembre "), QStringLiteral("Desembre ")};
    static const QStringList es = {QStringLiteral("ENERO"),   QStringLiteral("FEBRERO"),   QStringLiteral("MARZO"),
                                   QStringLiteral("ABRIL"),   QStringLiteral("MAYO"),      QStringLiteral("JUNIO"),
                                   QStringLiteral("JULIO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SEPTIEMBRE"),
                                   QStringLiteral("OCTUBRE"), QStringLiteral("NOVIEMBRE"), QStringLiteral("DICIEMBRE")};
    const QStringList* nombres = Idioma == QLatin1String("cat") ? &cat : Idioma == QLatin1String("es") ? &es : nullptr;
    // Stays 0 for an unknown language or month name, which puts 00 in the date text and makes the
    // conversion fail with 1002.
    int mes = 0;
    if (nombres) {
        for (int k = 0; k < nombres->size(); ++k)
            if (nombres->at(k).trimmed().compare(Mes.trimmed(), Qt::CaseInsensitive) == 0) {
                mes = k + 1;
                break;
            }
    }
    const QString texto = RellenarCeros(Dia, 2) + u'/' + RellenarCeros(QString::number(mes), 2) + u'/' + Anyo;
    try {
        // Only the exception matters, and the date itself is dropped. Day 5 with Març and 2024 is
        // tried as 05/03/2024; day 31 with Febrer fails.
        TextoAFecha(texto);
    } catch (const EConvertError&) {
        CodError = QStringLiteral("1002");
        return false;
    }
    return true;
}

bool vLongitudMaxima(QString& Valor, int Longitud, QString& Mensaje) {
    Mensaje.clear();
    if (Valor.isEmpty() || Longitud == 0) return true;
    // Longitud counts the comma and two decimals but no thousands points: 8 gives 99999,99. A
    // length of 3 or less gives 0,99, and 0 has already returned as no limit.
    const QString limiteTexto = (Longitud > 3 ? QString(Longitud - 3, u'9') : QStringLiteral("0")) + QStringLiteral(",99");
    try {
        const double limite = TextoANumero(limiteTexto);
        // The value is compared, not the number of characters. Points are dropped as thousands
        // separators, so a typed 1234.5 would count as 12345 unless an amount check has rewritten
        // it first.
        if (TextoANumero(Valor) > limite) {
            Valor.clear();
            Mensaje = QStringLiteral("El valor introduït ha de ser menor o igual que ") + FormatearImporte(limite) + u'.';
            return false;
        }
    } catch (const EConvertError&) {
        Valor.clear();
        Mensaje = QStringLiteral("Error en la comprobación vLongitudMaxima");
        return false;
    }
    return true;
}
