/*
 * Checks the message lookup from two sides: through ObtenerMensaje, which finds the texts in a
 * library in the program folder, and through the library's exported C function, called from a
 * separate Python process. Both are compared with one table of texts, kept as UTF-8 and converted
 * to Windows-1252 for the raw bytes. The lookup tests each set up a temporary program folder
 * first, since its contents decide whether a text or a "library not found" message comes back.
 */
#include "TestSupport.h"
#include "common/UMensajes.h"
#include "common/UUtilidades.h"
#include "platform/CodePage.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>

using namespace testing_support;

namespace {

// The 28 texts as the user reads them; the library must hand out their Windows-1252 bytes.
const std::map<int, const char*> kTextos = {
    {1001, "La cadena no és un nombre real vàlid"},
    {1002, "La data no és vàlida"},
    {2001, "El camp és obligatori"},
    {2002, "Ha d'introduir un nombre enter. Per exemple: 123"},
    {2003, "El telèfon s'ha d'introduir amb 9 dígits i sense espais intermedis"},
    {2004, "Ha d'introduir un CIF vàlid"},
    {2005, "Ha d'introduir un NIF o NIE vàlid           "},
    {2006, "Ha d'introduir un NIF o NIE o CIF vàlid"},
    {2007, "La data ha de ser posterior a 01/01/1900"},
    {2008, "Ha de posar una data vàlida (dd/mm/aaaa) o (dd-mm-aaaa). Per exemple: 10/01/2005"},
    {2009, "Ha de posar una adreça de correu vàlida. Per exemple: nom@domini.cat"},
    {2010, "El codi postal s'ha d'introduir amb 5 dígits. Per exemple: 08080"},
    {2011, "El percentatge ha d'estar entre 0 i 100. Per exemple: 54,61"},
    {2012, "Ha d'introduir Un número real vàlid. Per exemple: 123,25"},
    {2013,
     "Ha d'introduir una quantitat positiva en euros, sense separació de milers i usant la coma ',' del teclat alfabètic com a "
     "separador de decimals. Per exemple: 1234567,89"},
    {2014, "L'IAE ha de tenir almenys 3 dígits i ser major que zero"},
    {2015, "La data no pot ser posterior a #fecha"},
    {2016, "El fax s'ha d'introduir amb 9 dígits i sense espais intermedis"},
    {2017, "L'any ha de tenir 4 dígits. Per exemple 2005"},
    {2018, "L'any no pot ser posterior a #año           "},
    {2019, "L'any ha de tenir 4 dígits. Per exemple 2005"},
    {2020, "Ha d'introduir un dia correcte"},
    {2021, "Ha d'introduir una quantitat positiva. Per exemple: 23"},
    {2022, "L'any ha d'estar comprés entre #añoa i #añob"},
    {2023, "La data introduïda no és vàlida"},
    {2024, "Ha d'introduir una quantitat positiva i com a màxim amb dos decimals. Per exemple: 12345,67"},
    {2025, "El número de compte corrent no és vàlid"},
    {2026, "Ha d''introduir Un número de la seguretat social vàlid"},
};

// An id missing from the table makes at() throw, so a mistyped id in a test cannot pass as an
// empty text.
QString texto(int id) { return QString::fromUtf8(kTextos.at(id)); }

}  // namespace

TEST(Mensajes, TextosPorIdConLaLibreria) {
    TempProgramFolder folder;
    folder.copyFromBuild(QStringLiteral("libDravik.so"));
    for (const auto& [id, t] : kTextos) EXPECT_EQ(ObtenerMensaje(QString::number(id), QStringLiteral("cat")), texto(id)) << id;
    // Without a language the Catalan text comes back, as with "cat" above.
    EXPECT_EQ(ObtenerMensaje(QStringLiteral("2010")),
              QStringLiteral("El codi postal s'ha d'introduir amb 5 dígits. Per exemple: 08080"));
    EXPECT_EQ(ObtenerMensaje(QStringLiteral("2015")), QStringLiteral("La data no pot ser posterior a #fecha"));
    // The trailing blanks belong to the message and must survive: 33 characters of text plus 11
    // spaces make 44.
    EXPECT_EQ(ObtenerMensaje(2005).size(), 44);
    EXPECT_TRUE(ObtenerMensaje(2005).endsWith(QString(11, u' ')));
    EXPECT_EQ(ObtenerMensaje(2017), ObtenerMensaje(2019));
    // Well-formed numbers that have no text give an empty string and no exception, unlike the
    // non-numeric arguments at the end of the test.
    for (const char* id : {"1500", "0", "1000", "2027", "-1"})
        EXPECT_EQ(ObtenerMensaje(QString::fromLatin1(id)), QString()) << id;
    // An unknown language is answered with a text, not an exception. "es" is known but has its own
    // library, which is absent from this folder, so the answer names that file.
    EXPECT_EQ(ObtenerMensaje(QStringLiteral("2010"), QStringLiteral("en")), QStringLiteral("Idioma no definido."));
    EXPECT_EQ(ObtenerMensaje(QStringLiteral("2010"), QStringLiteral("es")),
              QStringLiteral("No se encuentra la libreria libSorvel.so"));
    EXPECT_EQ(ObtenerMensajeLibreria(QStringLiteral("2010"), QStringLiteral("es")), QStringLiteral("No Definido"));
    // A finished text is no id: the callers show it themselves.
    for (const char* bad : {"", "No pot haver més d'un mail al camp mail", "20 10"})
        EXPECT_THROW(ObtenerMensaje(QString::fromUtf8(bad)), EConvertError) << bad;
}

// Goes through the ways the library can be unusable: absent, a folder with its name, and a file
// with other contents. Each gives the same message to the caller.
TEST(Mensajes, SinLaLibreriaEnLaCarpetaDelPrograma) {
    TempProgramFolder folder;
    // The copy the program links lies elsewhere (the build's folder); only the program folder counts.
    EXPECT_EQ(ObtenerMensaje(QStringLiteral("2010"), QStringLiteral("cat")),
              QStringLiteral("No es troba la llibrería libDravik.so"));
    EXPECT_EQ(ObtenerMensaje(2001), QStringLiteral("No es troba la llibrería libDravik.so"));
    // A folder of that name or a file that is no library is no better.
    QDir().mkpath(folder.file(QStringLiteral("libDravik.so")));
    EXPECT_EQ(ObtenerMensaje(2001), QStringLiteral("No es troba la llibrería libDravik.so"));
    // The folder has to go before a file can be written under the same name.
    QDir().rmdir(folder.file(QStringLiteral("libDravik.so")));
    folder.write(QStringLiteral("libDravik.so"), "not a library");
    EXPECT_EQ(ObtenerMensaje(2001), QStringLiteral("No es troba la llibrería libDravik.so"));
}

// An independent client of the export: Python's ctypes reads the bytes as a C caller would.
TEST(Mensajes, ExportacionLeidaConCtypes) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty()) << "python3 not found (scripts/install-deps installs it)";
    // Prints one "id:hex" line per argument after the library path. Hex keeps the bytes free of
    // any output encoding, and "or b''" turns a null pointer into an empty value, so null and an
    // empty string count as the same answer.
    const QString script = QStringLiteral(
        "import ctypes, sys\n"
        "lib = ctypes.CDLL(sys.argv[1])\n"
        "f = lib.devuelvevalor_cat\n"
        "f.argtypes = [ctypes.c_int32]\n"
        "f.restype = ctypes.c_char_p\n"
        "for a in sys.argv[2:]:\n"
        "    print(a + ':' + (f(int(a)) or b'').hex())\n");
    QStringList args = {QStringLiteral("-c"), script, QStringLiteral(ZERIVA_BIN_DIR "/libDravik.so")};
    std::map<int, QByteArray> expected;
    for (const auto& [id, t] : kTextos) expected[id] = plat::toCp1252(QString::fromUtf8(t));
    // Ids beside and between the valid ranges, a negated valid id and both ends of the 32-bit
    // range must all give nothing. The smallest int is written as a subtraction because 2147483648
    // does not fit an int.
    for (int id : {0, 1, 1000, 1003, 1500, 2000, 2027, 9999, -2005, 2147483647, -2147483647 - 1}) expected[id] = QByteArray();
    for (const auto& e : expected) args << QString::number(e.first);
    QProcess p;
    p.start(python, args);
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
    // One line per id is required, 28 texts and 11 empty answers, so an id skipped by the script
    // is noticed before the lines are compared.
    ASSERT_EQ(lines.size(), int(expected.size()));
    for (const QByteArray& line : lines) {
        const QList<QByteArray> parts = line.split(':');
        // An empty answer still splits in two: "1000:" gives "1000" and an empty part.
        ASSERT_EQ(parts.size(), 2) << line.toStdString();
        const int id = parts[0].toInt();
        ASSERT_TRUE(expected.count(id)) << id;
        EXPECT_EQ(QByteArray::fromHex(parts[1]), expected[id]) << id;
    }
    // The bytes are the code page's, not UTF-8: "és" is 0xE9 's'.
    EXPECT_TRUE(expected[1001].contains("no \xE9s un"));
}
