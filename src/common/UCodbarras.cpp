#include "common/UCodbarras.h"

#include <QPainter>
#include <stdexcept>

namespace {
// Code 128 patterns, bar first, widths in modules (the standard's table of symbol values 0 to 106).
const char* const kPatrones[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",  "231212",
    "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212", "223112",  "312131",
    "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123",  "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131", "113123", "113321",  "133121",
    "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311",  "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412",  "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242", "121142", "121241",  "114212",
    "124112", "124211", "411212", "421112", "421211", "212141", "214121", "412121", "111143", "111341", "131141",  "114113",
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};
constexpr int kStartA = 103, kStartB = 104, kStop = 106;
constexpr int kCodeBInA = 100, kCodeAInB = 101;
constexpr int kAlto = 30, kMargen = 1;

bool enA(char16_t c) { return c < 96; }  // control characters, blank to '_'
int valorA(char16_t c) { return c >= 32 ? c - 32 : c + 64; }
int valorB(char16_t c) { return c - 32; }
}  // namespace

namespace codbarras {

const char* Patron(int valor) {
    if (valor < 0 || valor > kStop) throw std::out_of_range("Code 128 symbol value out of range");
    return kPatrones[valor];
}

std::vector<int> Valores(const QString& texto) {
    for (const QChar ch : texto) {
        if (ch.unicode() >= 128) throw std::invalid_argument("Code 128: character outside ASCII");
    }
    std::vector<int> v;
    bool setA = texto.isEmpty() || enA(texto.at(0).unicode());
    v.push_back(setA ? kStartA : kStartB);
    for (const QChar ch : texto) {
        const char16_t c = ch.unicode();
        if (setA && !enA(c)) {
            v.push_back(kCodeBInA);
            setA = false;
        } else if (!setA && enA(c)) {
            // Back to set A as soon as the character is one of set A's.
            v.push_back(kCodeAInB);
            setA = true;
        }
        v.push_back(setA ? valorA(c) : valorB(c));
    }
    long suma = v[0];
    for (size_t i = 1; i < v.size(); ++i) suma += long(i) * v[i];
    v.push_back(int(suma % 103));
    v.push_back(kStop);
    return v;
}

int AnchoBarras(const QString& texto) {
    int ancho = 0;
    for (int valor : Valores(texto))
        for (const char* p = Patron(valor); *p; ++p) ancho += *p - '0';
    return ancho;
}

}  // namespace codbarras

void DibujarCodigoBarras(QImage& imagen, const QString& texto) {
    const std::vector<int> valores = codbarras::Valores(texto);
    if (imagen.isNull()) {
        imagen = QImage(codbarras::AnchoBarras(texto) + 2 * kMargen, kAlto + 2 * kMargen, QImage::Format_RGB32);
    }
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    int x = kMargen;
    for (int valor : valores) {
        bool barra = true;
        for (const char* w = codbarras::Patron(valor); *w; ++w) {
            const int ancho = *w - '0';
            if (barra) p.fillRect(x, kMargen, ancho, kAlto, Qt::black);
            x += ancho;
            barra = !barra;
        }
    }
}

QImage ImagenCodigoBarras(const QString& texto) {
    QImage imagen;
    DibujarCodigoBarras(imagen, texto);
    return imagen;
}
