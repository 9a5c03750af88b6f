#include "common/UUtilidades.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

const char kErrorNumero[] = "1001";
const char kErrorFecha[] = "1002";

bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }
bool esBlanco(QChar c) { return c == u' ' || c == u'\t'; }

// The value's 15 significant digits (correctly rounded) and the decimal exponent of the first one:
// value = 0.d1d2...d15 x 10^(exponente + 1). The digits come from the shortest exact conversion of
// the standard library, which knows no locale.
struct Decimal15 {
    bool negativo = false;
    std::string digitos;  // exactly 15
    int exponente = 0;
};

Decimal15 aDecimal15(double v) {
    Decimal15 d;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    std::string s(buf, r.ptr);
    size_t i = 0;
    if (s[i] == '-') {
        d.negativo = true;
        ++i;
    }
    d.digitos.push_back(s[i++]);
    if (i < s.size() && s[i] == '.') ++i;
    while (i < s.size() && s[i] != 'e') d.digitos.push_back(s[i++]);
    ++i;  // 'e'
    d.exponente = std::stoi(s.substr(i));
    return d;
}

QString agruparMiles(const std::string& entero) {
    QString out;
    const int n = static_cast<int>(entero.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += u'.';
        out += QChar(entero[i]);
    }
    return out;
}

// Round half to even, whatever the floating-point environment says.
double redondearPar(double x) {
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

}  // namespace

// ---- Numbers and amounts ----

double TextoANumero(const QString& Texto) {
    const QString s = QuitarPuntos(Texto);
    if (s.isEmpty()) return 0;
    int i = 0, n = s.size();
    while (i < n && esBlanco(s[i])) ++i;
    while (n > i && esBlanco(s[n - 1])) --n;
    std::string ascii;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-') ascii.push_back('-');
        ++i;
    }
    int digitos = 0;
    while (i < n && esDigito(s[i])) {
        ascii.push_back(char(s[i++].unicode()));
        ++digitos;
    }
    if (i < n && s[i] == u',') {
        ascii.push_back('.');
        ++i;
        while (i < n && esDigito(s[i])) {
            ascii.push_back(char(s[i++].unicode()));
            ++digitos;
        }
    }
    if (digitos == 0) throw EConvertError(kErrorNumero);
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ascii.push_back('e');
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) ascii.push_back(char(s[i++].unicode()));
        int exp = 0;
        while (i < n && esDigito(s[i])) {
            ascii.push_back(char(s[i++].unicode()));
            ++exp;
        }
        if (exp == 0) throw EConvertError(kErrorNumero);
    }
    if (i != n) throw EConvertError(kErrorNumero);
    if (ascii.front() == '.' || (ascii.front() == '-' && ascii.size() > 1 && ascii[1] == '.'))
        ascii.insert(ascii.front() == '-' ? 1 : 0, "0");
    double v = 0;
    const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size() || !std::isfinite(v)) throw EConvertError(kErrorNumero);
    return v;
}

QString NumeroATexto(double Valor) {
    if (std::isnan(Valor)) return QStringLiteral("NAN");
    if (std::isinf(Valor)) return Valor > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (Valor == 0) return QStringLiteral("0");
    Decimal15 d = aDecimal15(Valor);
    while (d.digitos.size() > 1 && d.digitos.back() == '0') d.digitos.pop_back();
    QString out = d.negativo ? QStringLiteral("-") : QString();
    const int nd = static_cast<int>(d.digitos.size());
    if (d.exponente >= 15 || d.exponente < -5) {
        out += QChar(d.digitos[0]);
        if (nd > 1) {
            out += u',';
            out += QString::fromLatin1(d.digitos.substr(1));
        }
        out += u'E';
        out += QString::number(d.exponente);
        return out;
    }
    if (d.exponente < 0) {
        out += QStringLiteral("0,");
        out += QString(-d.exponente - 1, u'0');
        out += QString::fromLatin1(d.digitos);
        return out;
    }
    const int enteros = d.exponente + 1;
    for (int k = 0; k < enteros; ++k) out += k < nd ? QChar(d.digitos[k]) : QChar(u'0');
    if (nd > enteros) {
        out += u',';
        out += QString::fromLatin1(d.digitos.substr(enteros));
    }
    return out;
}

QString FormatearImporte(double Valor) {
    if (std::isnan(Valor)) return QStringLiteral("NAN");
    if (std::isinf(Valor)) return Valor > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Decimal15 d = aDecimal15(Valor);
    const int enteros = d.exponente + 1;  // digits before the decimal comma (may be <= 0)
    std::string ent, frac;
    if (enteros <= 0) {
        ent = "0";
        frac = std::string(-enteros, '0') + d.digitos;
    } else if (enteros >= 15) {
        ent = d.digitos + std::string(enteros - 15, '0');
    } else {
        ent = d.digitos.substr(0, enteros);
        frac = d.digitos.substr(enteros);
    }
    while (frac.size() < 3) frac.push_back('0');
    std::string num = ent + frac.substr(0, 2);  // the value in hundredths
    if (frac[2] >= '5') {                       // half or more: away from zero
        int k = static_cast<int>(num.size()) - 1;
        while (k >= 0 && num[k] == '9') num[k--] = '0';
        if (k >= 0) ++num[k];
        else num.insert(num.begin(), '1');
    }
    std::string entero = num.substr(0, num.size() - 2);
    const std::string dec = num.substr(num.size() - 2);
    size_t z = 0;
    while (z + 1 < entero.size() && entero[z] == '0') ++z;
    entero = entero.substr(z);
    const bool cero = entero == "0" && dec == "00";
    QString out = (d.negativo && !cero) ? QStringLiteral("-") : QString();
    out += agruparMiles(entero);
    out += u',';
    out += QString::fromLatin1(dec);
    return out;
}

QString FormatearEntero(qint64 Valor) {
    const bool neg = Valor < 0;
    // Through unsigned, so that the smallest value has a magnitude too.
    const quint64 mag = neg ? quint64(0) - quint64(Valor) : quint64(Valor);
    const std::string digits = std::to_string(mag);
    return (neg ? QStringLiteral("-") : QString()) + agruparMiles(digits);
}

QString QuitarPuntos(const QString& Texto) {
    QString s = Texto;
    s.remove(u'.');
    return s;
}

QString QuitarDecimalesCero(const QString& Texto) {
    const qsizetype p = Texto.indexOf(u',');
    if (Texto.mid(p + 1) == QLatin1String("00")) return p < 0 ? QString() : Texto.left(p);
    return Texto;
}

QString LimpiarImporte(const QString& Texto) {
    // A text that is no amount is the user's to correct: dropping its points would read it anew.
    const std::optional<QString> leido = LeerImporte(Texto);
    return leido ? QuitarDecimalesCero(QuitarPuntos(*leido)) : Texto;
}

namespace {

bool soloDigitos(QStringView s) {
    for (QChar c : s)
        if (!esDigito(c)) return false;
    return true;
}

// The integer part of an amount: plain digits, or groups joined by `miles` whose first group has
// one to three digits, no leading zero, and every other group exactly three. The digits alone, or
// nothing when it is neither.
std::optional<QString> parteEntera(QStringView texto, QChar miles) {
    if (!texto.contains(miles)) {
        if (!soloDigitos(texto)) return std::nullopt;
        return texto.toString();
    }
    const QList<QStringView> grupos = texto.split(miles);
    const QStringView primero = grupos.front();
    if (primero.isEmpty() || primero.size() > 3 || primero.front() == u'0' || !soloDigitos(primero)) return std::nullopt;
    QString digitos = primero.toString();
    for (qsizetype i = 1; i < grupos.size(); ++i) {
        if (grupos[i].size() != 3 || !soloDigitos(grupos[i])) return std::nullopt;
        digitos += grupos[i];
    }
    return digitos;
}

// An amount's whole digits without leading zeros ("0" for none) and its two decimals.
struct TPartesImporte {
    std::string Enteros;
    std::string Decimales;
};

// The parts of an amount by the full rule; nothing when the text does not read.
std::optional<TPartesImporte> PartesImporte(QStringView Texto) {
    const QStringView t = Texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    for (QChar c : t)
        if (!esDigito(c) && c != u'.' && c != u',') return std::nullopt;
    const qsizetype coma = t.lastIndexOf(u','), punto = t.lastIndexOf(u'.');
    // Which mark is the decimal one: the comma, else a point before one or two final digits; the
    // other mark, and the decimal one anywhere before it, can only separate thousands.
    qsizetype decimal = -1;
    QChar miles = u'.';
    if (coma >= 0 && punto >= 0) {
        decimal = std::max(coma, punto);
        miles = decimal == coma ? u'.' : u',';
    } else if (coma >= 0) {
        decimal = coma;
    } else if (punto >= 0 && t.size() - punto - 1 <= 2 && t.count(u'.') == 1) {
        decimal = punto;
    }
    const QStringView entero = decimal < 0 ? t : t.left(decimal);
    const QStringView fraccion = decimal < 0 ? QStringView() : t.mid(decimal + 1);
    if (decimal >= 0 && (fraccion.isEmpty() || fraccion.size() > 2 || !soloDigitos(fraccion))) return std::nullopt;
    if (entero.contains(decimal < 0 ? u',' : t.at(decimal))) return std::nullopt;
    std::optional<QString> digitos = parteEntera(entero, miles);
    if (!digitos) return std::nullopt;
    if (digitos->isEmpty() && fraccion.isEmpty()) return std::nullopt;
    qsizetype ceros = 0;
    while (ceros + 1 < digitos->size() && digitos->at(ceros) == u'0') ++ceros;
    TPartesImporte partes{digitos->isEmpty() ? std::string("0") : digitos->mid(ceros).toStdString(),
                          fraccion.toString().toStdString()};
    partes.Decimales.resize(2, '0');
    return partes;
}

// An amount as the rule read it: its value, and what it is written from in the fields' form.
struct TImporteLeido {
    double Valor = 0;  // with its sign
    bool Negativo = false;
    // Read by the fast road: the cents, without the sign. Read by the full rule: -1, and the parts.
    qint64 Centimos = -1;
    TPartesImporte Partes;
    // The text read is already written as the fields write it.
    bool EnSuForma = false;

    // The amount as the fields keep it ("1.234,56"), without the sign.
    QString Forma() const {
        if (Centimos < 0) return agruparMiles(Partes.Enteros) + u',' + QString::fromLatin1(Partes.Decimales.c_str());
        const qint64 resto = Centimos % 100;
        return agruparMiles(std::to_string(Centimos / 100)) + u',' + QChar(u'0' + int(resto / 10)) +
               QChar(u'0' + int(resto % 10));
    }
};

// The fast road: an amount written as the fields keep it ("1.234,56", "-0,50", "1234,56"), read in
// one pass with no text made on the way, for the totals read every amount of a participant each
// time one is shown. Nothing for any other text, which the full rule reads. The cents are exact,
// so dividing them by a hundred rounds as reading the decimal text does.
std::optional<TImporteLeido> LeerGuardado(QStringView Texto, bool ConSigno) {
    const qsizetype n = Texto.size();
    qsizetype i = 0;
    const bool negativo = ConSigno && n > 0 && Texto[0] == u'-';
    if (negativo) ++i;
    // The whole part: plain digits, or a first group of one to three digits not starting with 0
    // and groups of three after points.
    const qsizetype inicio = i;
    qint64 centimos = 0;
    qsizetype grupo = 0, enteros = 0;
    bool puntos = false;
    for (; i < n && Texto[i] != u','; ++i) {
        const QChar c = Texto[i];
        if (c == u'.') {
            if (puntos ? grupo != 3 : (grupo == 0 || grupo > 3 || Texto[inicio] == u'0')) return std::nullopt;
            puntos = true;
            grupo = 0;
            continue;
        }
        if (!esDigito(c)) return std::nullopt;
        centimos = centimos * 10 + (c.unicode() - u'0');
        if (centimos > (qint64(1) << 46)) return std::nullopt;  // the full rule reads the long ones
        ++grupo;
        ++enteros;
    }
    if (grupo == 0 || (puntos && grupo != 3)) return std::nullopt;
    if (i + 3 != n || !esDigito(Texto[i + 1]) || !esDigito(Texto[i + 2])) return std::nullopt;
    centimos = centimos * 100 + (Texto[i + 1].unicode() - u'0') * 10 + (Texto[i + 2].unicode() - u'0');
    TImporteLeido leido;
    leido.Negativo = negativo;
    leido.Centimos = centimos;
    leido.Valor = negativo ? -(double(centimos) / 100) : double(centimos) / 100;
    // Grouped, or short enough to need no point, without a leading zero and without a sign on zero.
    leido.EnSuForma = (puntos || enteros <= 3) && (enteros == 1 || Texto[inicio] != u'0') && !(negativo && centimos == 0);
    return leido;
}

// The one reading of an amount: the fast road for the fields' own form, then the full rule. With
// ConSigno a "-" in front reads too (an amount the program computed). An amount whose value a
// number cannot hold is no amount: its value would be nothing where its text reads.
std::optional<TImporteLeido> Leer(const QString& Texto, bool ConSigno) {
    if (std::optional<TImporteLeido> guardado = LeerGuardado(Texto, ConSigno)) return guardado;
    QStringView t = QStringView(Texto).trimmed();
    const bool negativo = ConSigno && t.startsWith(u'-');
    if (negativo) t = t.mid(1);
    std::optional<TPartesImporte> partes = PartesImporte(t);
    if (!partes) return std::nullopt;
    const std::string ascii = partes->Enteros + '.' + partes->Decimales;
    double v = 0;
    const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size() || !std::isfinite(v)) return std::nullopt;
    TImporteLeido leido;
    leido.Negativo = negativo;
    leido.Valor = negativo ? -v : v;
    leido.Partes = std::move(*partes);
    return leido;
}

}  // namespace

std::optional<QString> LeerImporte(const QString& Texto) {
    const std::optional<TImporteLeido> leido = Leer(Texto, false);
    if (!leido) return std::nullopt;
    return leido->EnSuForma ? Texto : leido->Forma();
}

std::optional<double> ValorImporte(const QString& Texto) {
    const std::optional<TImporteLeido> leido = Leer(Texto, true);
    if (!leido) return std::nullopt;
    return leido->Valor;
}

QString TextoImporte(const QString& Texto) {
    const std::optional<TImporteLeido> leido = Leer(Texto, true);
    if (!leido || leido->EnSuForma) return Texto;
    // Zero has no sign, as the computed amounts write it.
    return leido->Negativo && leido->Valor != 0 ? u'-' + leido->Forma() : leido->Forma();
}

double ImporteOCero(const QString& Texto) { return ValorImporte(Texto).value_or(0); }

QString RellenarCeros(const QString& Texto, int Longitud) {
    if (Texto.isEmpty() || Texto.size() >= Longitud) return Texto;
    return QString(Longitud - Texto.size(), u'0') + Texto;
}

bool ConvertirEntero(const QString& Texto, qint32* Valor) {
    int i = 0;
    const int n = Texto.size();
    bool neg = false;
    if (i < n && (Texto[i] == u'+' || Texto[i] == u'-')) neg = Texto[i++] == u'-';
    if (i == n) return false;
    qint64 v = 0;
    for (; i < n; ++i) {
        if (!esDigito(Texto[i])) return false;
        v = v * 10 + (Texto[i].unicode() - u'0');
        if (v > qint64(1) << 31) return false;
    }
    if (neg) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    if (Valor) *Valor = static_cast<qint32>(v);
    return true;
}

// ---- Dates ----

QDate TextoAFecha(const QString& Texto) {
    QString s = Texto;
    s.replace(u'-', u'/');
    int i = 0;
    const int n = s.size();
    auto blancos = [&] {
        while (i < n && esBlanco(s[i])) ++i;
    };
    auto numero = [&](int& valor, int& largo) {
        blancos();
        valor = 0;
        largo = 0;
        while (i < n && esDigito(s[i])) {
            if (++largo > 4) return false;
            valor = valor * 10 + (s[i++].unicode() - u'0');
        }
        return largo > 0;
    };
    auto separador = [&] {
        blancos();
        if (i < n && s[i] == u'/') {
            ++i;
            return true;
        }
        return false;
    };
    int d, m, y, ld, lm, ly;
    if (!numero(d, ld) || !separador() || !numero(m, lm)) throw EConvertError(kErrorFecha);
    const int anyoActual = plat::today().year();
    if (separador()) {
        if (!numero(y, ly)) throw EConvertError(kErrorFecha);
        if (ly <= 2) {
            // Within fifty years of the current year.
            const int base = anyoActual - 50;
            y += base / 100 * 100;
            if (y < base) y += 100;
        }
    } else {
        y = anyoActual;
    }
    blancos();
    if (i != n || y < 1 || y > 9999 || !QDate::isValid(y, m, d)) throw EConvertError(kErrorFecha);
    return QDate(y, m, d);
}

std::optional<QDate> LeerFecha(const QString& Texto) {
    try {
        return TextoAFecha(Texto);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

QString FechaATexto(const QDate& Fecha) {
    return RellenarCeros(QString::number(Fecha.day()), 2) + u'/' + RellenarCeros(QString::number(Fecha.month()), 2) + u'/' +
           RellenarCeros(QString::number(Fecha.year()), 4);
}

QString DuracionEnAnyos(const QString& FechaFin, const QString& FechaInicio) {
    const QString menosUno = QStringLiteral("-1");
    QString fin = FechaFin, inicio = FechaInicio, cod;
    if (fin.isEmpty() || inicio.isEmpty() || !vFecha(fin, cod) || !vFecha(inicio, cod)) return menosUno;
    const QDate f = TextoAFecha(fin), i = TextoAFecha(inicio);
    int anyos = f.year() - i.year();
    int meses = f.month() - i.month();
    if (meses < 0) {
        anyos -= 1;
        meses += 12;
    }
    const int dias = f.day() - i.day();
    if (dias >= 15) meses += 1;
    else if (dias <= -16) meses -= 1;
    const double valor = anyos + meses * 0.08333333333;
    return NumeroATexto(redondearPar(valor * 100) / 100);
}

namespace {
bool validarFecha(QString& Valor, QString& CodError, const QDate& limite) {
    CodError.clear();
    if (Valor.isEmpty()) return true;
    QDate fecha;
    try {
        fecha = TextoAFecha(Valor);
    } catch (const EConvertError&) {
        CodError = QStringLiteral("2008");
        return false;
    }
    Valor = FechaATexto(fecha);
    if (fecha < limite) {
        CodError = QStringLiteral("2007");
        return false;
    }
    return true;
}
}  // namespace

bool vFecha(QString& Valor, QString& CodError) { return validarFecha(Valor, CodError, QDate(1900, 1, 1)); }
bool vFecha2000(QString& Valor, QString& CodError) { return validarFecha(Valor, CodError, QDate(2000, 1, 1)); }

QChar LetraNIF(qint64 n) {
    static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKET";
    return QChar(letras[(n < 0 ? -n : n) % 23]);
}

// ---- Texts ----

QString QuitarSeparadores(const QString& Texto) {
    QString out;
    out.reserve(Texto.size());
    for (QChar c : Texto) {
        switch (c.unicode()) {
        case ' ':
        case ',':
        case '-':
        case '.':
        case '/':
        case ':':
        case ';':
        case '\\':
        case '_': break;
        default: out += c;
        }
    }
    return out;
}

QString ReemplazarCaracter(const QString& Texto, const QString& Caracter, const QString& Nuevo) {
    if (Caracter.size() != 1) return Texto;
    QString out;
    for (QChar c : Texto) {
        if (c == Caracter[0]) out += Nuevo;
        else out += c;
    }
    return out;
}

QString EscaparXML(const QString& Texto) {
    QString out;
    out.reserve(Texto.size());
    for (QChar c : Texto) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("&quot;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

QString LimpiarNombreFichero(const QString& Texto) {
    QString out;
    for (QChar c : Texto) {
        switch (c.unicode()) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|': break;
        default: out += c;
        }
    }
    return out;
}

void SepararDosCampos(QString& Campo1, QString& Campo2, const QString& Linea) {
    const qsizetype p = Linea.indexOf(u'\t');
    Campo1 = p < 0 ? QString() : Linea.left(p);
    Campo2 = Linea.mid(p + 1);
}

void SepararTresCampos(QString& Campo1, QString& Campo2, QString& Campo3, const QString& Linea) {
    const qsizetype p1 = Linea.indexOf(u'\t');
    if (p1 < 0) {
        Campo1.clear();
        Campo2.clear();
        Campo3 = Linea;
        return;
    }
    Campo1 = Linea.left(p1);
    const qsizetype p2 = Linea.indexOf(u'\t', p1 + 1);
    if (p2 < 0) {
        Campo2.clear();
        Campo3 = Linea.mid(p1 + 1);
        return;
    }
    Campo2 = Linea.mid(p1 + 1, p2 - p1 - 1);
    Campo3 = Linea.mid(p2 + 1);
}

namespace {
// Blanks and control characters at both ends, as the old library's trim did.
QString recortar(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a].unicode() <= 0x20) ++a;
    while (b > a && s[b - 1].unicode() <= 0x20) --b;
    return s.mid(a, b - a);
}
}  // namespace

QString NombreCompleto(const QString& Nombre, const QString& Apellido1, const QString& Apellido2) {
    QString out;
    for (const QString& parte : {Nombre, Apellido1, Apellido2}) {
        const QString p = recortar(parte);
        if (p.isEmpty()) continue;
        if (!out.isEmpty()) out += u' ';
        out += p;
    }
    return out;
}

// ---- Versions and files ----

std::optional<QStringList> DividirVersion(const QString& Version) {
    const QStringList partes = Version.split(u'.');
    if (partes.size() > 4) return std::nullopt;
    QStringList out = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    for (int k = 0; k < partes.size(); ++k) {
        qint32 v = 0;
        out[k] = ConvertirEntero(partes[k], &v) ? QString::number(v) : QStringLiteral("0");
    }
    return out;
}

int CompararVersiones(const QString& A, const QString& B) {
    const auto a = DividirVersion(A), b = DividirVersion(B);
    if (!a || !b) return 0;
    for (int k = 0; k < 4; ++k) {
        const int x = (*a)[k].toInt(), y = (*b)[k].toInt();  // our own digits: no locale involved
        if (x > y) return 1;
        if (x < y) return -1;
    }
    return 0;
}

void ListarFicheros(const QString& Carpeta, const QString& Mascara, QStringList& Lista, bool Opcion) {
    (void)Opcion;
    QString carpeta = Carpeta;
    carpeta.replace(u'\\', u'/');
    if (!carpeta.endsWith(u'/')) carpeta += u'/';
    QDir dir(carpeta);
    // "*.*" matches every file, also those without a dot.
    const QString mascara = Mascara == QLatin1String("*.*") ? QStringLiteral("*") : Mascara;
    const QStringList nombres =
        dir.entryList({mascara}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString& n : nombres) Lista << carpeta + n;
}

void QuitarRutas(QStringList& Lista) {
    for (QString& s : Lista) {
        const qsizetype p = std::max(s.lastIndexOf(u'/'), s.lastIndexOf(u'\\'));
        s = s.mid(p + 1);
    }
}
