#pragma once
// Windows-1252 at the boundaries where the system's files and digests use it.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace plat {
// Characters outside the code page become '?' (a surrogate pair one '?').
QByteArray toCp1252(const QString& text);
// The same into out, which holds at least text.size() bytes; gives the number of bytes written
// (fewer than text.size() only where surrogate pairs were). For callers that convert in slices
// into a buffer of their own.
qsizetype toCp1252(QStringView text, char* out);
// The same through the narrowest vector form alone, the one a processor without AVX2 runs; the wider
// form is chosen by the processor, so the tests compare both on any machine.
qsizetype toCp1252Estrecho(QStringView text, char* out);
QString fromCp1252(const QByteArray& bytes);
}  // namespace plat
