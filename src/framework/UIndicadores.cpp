#include "framework/UIndicadores.h"

#include "common/UUtilidades.h"
#include "common/UValidaciones.h"
#include "framework/UComprobaciones.h"

#include <QLineEdit>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace indicadores {
namespace {

using enum TTipo;

// clang-format off
constexpr TIndicador kIndicadores[] = {
    {1, Bandera, 1, "Empreses que reben ajudes"},
    {2, Bandera, 1, "Empreses que reben subvencions"},
    {3, Importe, 13, "Inversió privada"},
    {4, Cero, 1, "Empreses que que cooperen amb centres de recerca"},
    {5, Importe, 9, "Homes participant en projectes cofinançats"},
    {6, Importe, 9, "Dones participant en projectes cofinançats"},
    {7, Calculado, 9, "Total participant en projectes cofinançats", 5, 6},
    {8, Importe, 13, "Import total de la despesa subvencionable"},
    {9, Importe, 13, "Previsió d'inversió pública"},
    {10, Importe, 13, "Previsió d'inversió privada"},
    {11, Calculado, 9, "Investigadors que paticipen en el projecte/total", 12, 13},
    {12, Importe, 9, "Investigadors que participen en el projecte/homes"},
    {13, Importe, 9, "Investigadors que participen en el projecte/dones"},
    {14, Bandera, 1, "Empreses privades que participen"},
    {15, Bandera, 1, "Empreses públiques que participen"},
    {16, Cero, 1, "Centres tecnològics"},
    {17, Cero, 1, "Universitats que participen"},
    {18, Cero, 1, "Centres de recerca"},
    {19, Bandera, 1, "Previsió d'empreses que utilitzen o contracten les infraestructures"},
    {20, Importe, 9, "Previsió d'empreses derivades (spin off)"},
    {21, Importe, 9, "Previsió de patents sol·licitades"},
    {22, Importe, 9, "Previsió de marques creades"},
    {23, Uno, 1, "Previsió d'empreses que innoven"},
    {24, Importe, 9, "Previsió dels llocs de treball creats"},
    {25, Importe, 9, "Previsió de persones que reben formació"},
    {26, Bandera, 1, "Previsió d'empreses que incrementen els ingressos arran de la participació"},
    {27, Bandera, 1, "Previsió d'empreses que incrementen les exportacions"},
    {28, Bandera, 1, "Previsió d'empreses que tenen noves oportunitats"},
    {29, Bandera, 1, "Previsió d'empreses que incrementen la productivitat"},
    {30, Bandera, 1, "Previsió d'empreses que han introduït innovacions per reduir el consum d'aigua"},
    {31, Bandera, 1, "Previsió d'empreses que han introduït innovacions per reduir el consum d'energia"},
    {32, Bandera, 1, "Previsió d'empreses que han introduït innovacions per reduir les emissions de CO2"},
    {33, Bandera, 1, "Previsió d'empreses que han introduït innovacions per reduir els residus"},
};
// clang-format on
static_assert(std::size(kIndicadores) == kNumIndicadores);

// Integers as the cumulative rules read them: empty is 0, and so is a refused value left in its
// field (its exit check has said so; the sums go on without it).
int Entero(QLineEdit* e) {
    qint32 v = 0;
    if (e && !e->text().isEmpty() && !ConvertirEntero(e->text(), &v)) return 0;
    return v;
}

double Cantidad(QLineEdit* e) { return e ? ImporteOCero(e->text()) : 0.0; }

void Escribir(QLineEdit* e, const QString& t) {
    if (e && e->text() != t) e->setText(t);
}

}  // namespace

std::span<const TIndicador> Tabla() { return kIndicadores; }

const TIndicador& Indicador(int numero) {
    if (numero < 1 || numero > kNumIndicadores) throw std::out_of_range("indicator number");
    return kIndicadores[numero - 1];
}

QString NombreEntrada(int numero, int anyo, const QString& prefijo) {
    return prefijo + QString::number(numero) + QString::number(anyo);
}

QString NombreAcumulado(int numero, int anyo, const QString& prefijo) {
    return prefijo + QString::number(numero) + QString::number(anyo);
}

QStringList Nombres(const QString& prefijoEntrada, const QString& prefijoAcumulado) {
    QStringList r;
    for (const TIndicador& ind : kIndicadores)
        for (int y = kPrimerAnyo; y <= kUltimoAnyo; ++y)
            r << NombreEntrada(ind.Numero, y, prefijoEntrada) << NombreAcumulado(ind.Numero, y, prefijoAcumulado);
    return r;
}

QString NombreCampo(const TIndicador& ind) {
    return QString::fromUtf8(ind.Etiqueta) + QStringLiteral(", dins de la taula d'indicadors");
}

QString Comprobar(const TIndicador& ind, QString& valor) {
    if (valor.isEmpty()) return {};
    QString cod;
    switch (ind.Tipo) {
    case Bandera:
    case Cero:
    case Uno: {
        if (!vEntero(valor, cod)) return comprobar::Mensaje(cod);
        const bool admitido = ind.Tipo == Bandera ? (valor == QLatin1String("0") || valor == QLatin1String("1"))
                              : ind.Tipo == Cero  ? valor == QLatin1String("0")
                                                  : valor == QLatin1String("1");
        if (admitido) return {};
        return ind.Tipo == Bandera ? QStringLiteral("Només poden posar 0 o 1")
               : ind.Tipo == Cero  ? QStringLiteral("Només poden posar 0")
                                   : QStringLiteral("Només poden posar 1");
    }
    case Importe: {
        // A refused amount shows the amount validator's own message.
        QString v = valor;
        const QString mensaje = comprobar::ImporteMaximo(v, ind.LongitudMaxima);
        if (mensaje.isEmpty()) valor = v;
        return mensaje;
    }
    case Calculado: return {};
    }
    return {};
}

void Calcular(const TBuscarCampo& campo, const QString& prefijoEntrada, const QString& prefijoAcumulado) {
    // A value its check refused stays in the field for the user to correct; until then it counts
    // as an empty input.
    auto entrada = [&](int n, int y) -> QLineEdit* {
        QLineEdit* e = campo(NombreEntrada(n, y, prefijoEntrada));
        const auto ind =
            std::find_if(std::begin(kIndicadores), std::end(kIndicadores), [n](const TIndicador& i) { return i.Numero == n; });
        if (!e || ind == std::end(kIndicadores) || ind->Tipo == Calculado) return e;
        QString valor = e->text();
        return Comprobar(*ind, valor).isEmpty() ? e : nullptr;
    };
    // The computed indicators first: the cumulative pass reads them.
    for (const TIndicador& ind : kIndicadores) {
        if (ind.Tipo != Calculado) continue;
        for (int y = kPrimerAnyo; y <= kUltimoAnyo; ++y) {
            QLineEdit* a = entrada(ind.Sumando1, y);
            QLineEdit* b = entrada(ind.Sumando2, y);
            const bool vacios = (!a || a->text().isEmpty()) && (!b || b->text().isEmpty());
            Escribir(entrada(ind.Numero, y), vacios ? QString() : FormatearImporte(Cantidad(a) + Cantidad(b)));
        }
    }
    for (const TIndicador& ind : kIndicadores) {
        int entero = 0;
        double suma = 0;
        for (int y = kPrimerAnyo; y <= kUltimoAnyo; ++y) {
            QLineEdit* e = entrada(ind.Numero, y);
            QLineEdit* acum = campo(NombreAcumulado(ind.Numero, y, prefijoAcumulado));
            switch (ind.Tipo) {
            case Bandera:
            case Uno:
                entero = y == kPrimerAnyo ? Entero(e) : Entero(e) + entero;
                if (entero >= 2) entero = 1;
                Escribir(acum, QString::number(entero));
                break;
            case Cero:
                entero = y == kPrimerAnyo ? Entero(e) : Entero(e) + entero;
                if (y != kPrimerAnyo && entero > 0) entero = 0;
                Escribir(acum, QString::number(entero));
                break;
            case Importe:
            case Calculado:
                suma = y == kPrimerAnyo ? Cantidad(e) : Cantidad(e) + suma;
                Escribir(acum, FormatearImporte(suma));
                break;
            }
        }
    }
}

}  // namespace indicadores
