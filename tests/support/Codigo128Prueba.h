#pragma once
// A reader of Code 128 bar pictures for tests: the text a picture's bars spell, read along one
// pixel row, so a test can check what a barcode says rather than how it is drawn.
#include <QImage>
#include <QString>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// The public Code 128 table, written out here on its own (not the painter's) to read the bars back.
inline const char* const kTablaCodigo128[107] = {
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

// What one pixel row of bars spells: the symbol values from the start code to the stop code, whether
// the check symbol matches, and the text in sets A and B.
struct TCodigo128Leido {
    QString texto;
    std::vector<int> valores;
    bool controlBien = false;
};

inline TCodigo128Leido DecodificarCodigo128(const QImage& img, int y) {
    std::vector<int> tramos;
    for (int x = 1; x < img.width();) {
        const bool negro = qGray(img.pixel(x, y)) < 128;
        int ancho = 0;
        for (; x < img.width() && (qGray(img.pixel(x, y)) < 128) == negro; ++x) ++ancho;
        tramos.push_back(ancho);
    }
    std::map<std::string, int> porPatron;
    for (int i = 0; i < 107; ++i) porPatron[kTablaCodigo128[i]] = i;
    TCodigo128Leido d;
    for (size_t i = 0; i + 6 <= tramos.size(); i += 6) {
        std::string p;
        for (int k = 0; k < 6; ++k) p += char('0' + tramos[i + k]);
        if (p == "233111" && i + 7 <= tramos.size() && tramos[i + 6] == 2) {
            d.valores.push_back(106);
            break;
        }
        const auto it = porPatron.find(p);
        if (it == porPatron.end()) return d;
        d.valores.push_back(it->second);
    }
    if (d.valores.size() < 3 || d.valores.back() != 106) return d;
    long suma = d.valores[0];
    for (size_t k = 1; k + 2 < d.valores.size(); ++k) suma += long(k) * d.valores[k];
    d.controlBien = suma % 103 == d.valores[d.valores.size() - 2];
    bool conjuntoA = d.valores[0] == 103;
    for (size_t k = 1; k + 2 < d.valores.size(); ++k) {
        const int v = d.valores[k];
        if (conjuntoA && v == 100) {
            conjuntoA = false;
            continue;
        }
        if (!conjuntoA && v == 101) {
            conjuntoA = true;
            continue;
        }
        d.texto += QChar(conjuntoA ? (v < 64 ? v + 32 : v - 64) : v + 32);
    }
    return d;
}

// The text the bars spell; a wrong check symbol reads as nothing.
inline QString LeerCodigo128(const QImage& img, int y) {
    const TCodigo128Leido d = DecodificarCodigo128(img, y);
    return d.controlBien ? d.texto : QString();
}

}  // namespace testing_support
