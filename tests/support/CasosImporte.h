#pragma once
// The amount rule of every amount field, one row per case: what the user types and what the field
// holds once it is left. A refused text is kept as typed, with the amount message.
#include <QString>
#include <QtTest/QTest>

namespace casos_importe {

// Types the text key by key into the field; a character no key of QTest's names (the euro sign)
// comes as the text of a key event, as a keyboard layout that has it sends it.
inline void Teclear(QWidget* campo, const QString& texto) {
    for (QChar c : texto) {
        if (c.unicode() < 0x80) QTest::keyClick(campo, char(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

struct TCaso {
    const char* Tecleado;
    const char* Queda;  // nullptr: refused
};

inline constexpr const char* kMensaje =
    "Ha d'introduir una quantitat positiva i com a màxim amb dos decimals. Per exemple: 12345,67";

// clang-format off
inline constexpr TCaso kCasos[] = {
    // The comma is the decimal mark; a point before one or two final digits too, without a comma.
    {"12.50", "12,50"}, {"12,50", "12,50"}, {"1.5", "1,50"}, {"12,5", "12,50"}, {".5", "0,50"}, {",5", "0,50"},
    {"1250", "1.250,00"}, {"0", "0,00"}, {"007,5", "7,50"}, {" 12,50 ", "12,50"},
    // Groups of three digits after the other mark, or with no decimal mark, are thousands.
    {"1.234,56", "1.234,56"}, {"1.234", "1.234,00"}, {"1,234.56", "1.234,56"}, {"1.234.567", "1.234.567,00"},
    {"1.234.567,8", "1.234.567,80"}, {"1,234,567.89", "1.234.567,89"}, {"1,234.5", "1.234,50"},
    // More than two decimals: never rounded, never cut.
    {"12,345", nullptr}, {"12,999", nullptr}, {"1,234", nullptr}, {"1.234,567", nullptr}, {"0,125", nullptr},
    // A meaning that cannot be told for sure.
    {"1.234.56", nullptr}, {"1,234,567", nullptr}, {"1.2345", nullptr}, {"1234.567", nullptr}, {"0.500", nullptr},
    {"12.34,5", nullptr}, {"1,2.50", nullptr}, {"12.", nullptr}, {"12,", nullptr}, {"1 234", nullptr},
    // No amount.
    {"abc", nullptr}, {"-5", nullptr}, {"+5", nullptr}, {"12,5€", nullptr}, {"1E3", nullptr}, {",", nullptr},
};
// clang-format on

}  // namespace casos_importe
