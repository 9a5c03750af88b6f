#pragma once
// Small enciphered lists written by the tests into a temporary program folder.
#include "TestSupport.h"
#include "common/UTCrypto.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QStringList>

namespace listas_prueba {

// Writes "Llistats/<nombre>.bd": the text (lines joined as given) in Windows-1252, enciphered.
inline void EscribirListado(const testing_support::TempProgramFolder& carpeta, const QString& nombre, const QString& texto) {
    carpeta.write(QStringLiteral("Llistats/") + nombre + QStringLiteral(".bd"),
                  TCrypto().EncriptarStream(plat::toCp1252(texto)));
}

// Lines joined with CR LF, each one ended by it.
inline QString Lineas(const QStringList& lineas) {
    QString t;
    for (const QString& l : lineas) t += l + QStringLiteral("\r\n");
    return t;
}

// The files of the lists folder: only the enciphered lists the test wrote may be there.
inline QStringList FicherosDeListados(const testing_support::TempProgramFolder& carpeta) {
    QStringList f = QDir(carpeta.file(QStringLiteral("Llistats"))).entryList(QDir::Files | QDir::Hidden | QDir::System);
    f.sort();
    return f;
}

}  // namespace listas_prueba
