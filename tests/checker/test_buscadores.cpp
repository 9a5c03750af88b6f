// The checker's PDF-reader and Java finders over a fake key source, the Linux key source, and the
// enciphered log with its truncation.
#include "TestSupport.h"
#include "checker/UUtilShell.h"
#include "common/UTCrypto.h"

#include <QDir>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the two finders over keys held in memory, then over the Linux key source built on temporary
// folders, and reads the log back by deciphering it. In both finders the version goes in as the
// minimum wanted and comes out as the version found, while the path is pure output and comes out
// empty when nothing fits. Each test fills its own source, so no installed Java or reader can
// change a result. The log tests write through the checker's own functions into a temporary
// program folder and compare the plain text.
constexpr auto HKLM = TRaizRegistro::HKEY_LOCAL_MACHINE;
const QString kJre = QStringLiteral("SOFTWARE\\JavaSoft\\Java Runtime Environment");
const QString kJdk = QStringLiteral("SOFTWARE\\JavaSoft\\Java Development Kit");

// Each text serves twice in registroJava: as the CurrentVersion value and as the name of the
// subkey that holds JavaHome.
struct Java {
    QString runtime, kit;  // CurrentVersion, empty: no key
};

// The version is built into the home path, so the path a finder returns tells which installation
// it chose: runtime "1.6" gives "/opt/jre1.6", kit "1.5" gives "/opt/jdk1.5".
TRegistroMemoria registroJava(const Java& j) {
    TRegistroMemoria r;
    if (!j.runtime.isEmpty()) {
        r.PonerValor(HKLM, kJre, QStringLiteral("CurrentVersion"), j.runtime);
        r.PonerValor(HKLM, kJre + "\\" + j.runtime, QStringLiteral("JavaHome"), "/opt/jre" + j.runtime);
    }
    if (!j.kit.isEmpty()) {
        r.PonerValor(HKLM, kJdk, QStringLiteral("CurrentVersion"), j.kit);
        r.PonerValor(HKLM, kJdk + "\\" + j.kit, QStringLiteral("JavaHome"), "/opt/jdk" + j.kit);
    }
    return r;
}

// The whole file is deciphered as one stream before it is decoded. Windows-1252 uses one byte per
// character, so the accented letters in the tests count as one character each.
QString leerLog(const testing_support::TempProgramFolder& carpeta) {
    const QByteArray b = carpeta.read(QStringLiteral("log/log.bd"));
    return QStringDecoder("windows-1252").decode(TCrypto().DesencriptarStream(b));
}

}  // namespace

TEST(BuscadorJava, RuntimeThenDevelopmentKit) {
    struct Caso {
        Java java;
        QString requerida, ruta, version;
    };
    // A runtime that is new enough wins; otherwise the kit is tried, as with "1.3" and "1.5". The
    // version handed back is the last one looked at, even when it is too old: kit "1.3" alone
    // gives no path but leaves "1.3", while runtime "1.3" with no kit leaves an empty text.
    const Caso casos[] = {
        {{"1.6", ""}, "1.4", "/opt/jre1.6/bin/java", "1.6"},
        {{"1.3", "1.5"}, "1.4", "/opt/jdk1.5/bin/java", "1.5"},
        {{"1.3", ""}, "1.4", "", ""},
        {{"1.10", "1.8"}, "1.4", "/opt/jdk1.8/bin/java", "1.8"},       // "1.10" is below "1.4" as text
        {{"", "17.0.2"}, "1.4", "/opt/jdk17.0.2/bin/java", "17.0.2"},  // only a kit: it is tried
        {{"", "1.3"}, "1.4", "", "1.3"},
        {{"", ""}, "1.4", "", ""},
    };
    for (const Caso& c : casos) {
        const TRegistroMemoria r = registroJava(c.java);
        // The path starts as "x" so that the rows expecting an empty path prove that the finder
        // clears it.
        QString version = c.requerida, ruta = QStringLiteral("x");
        ObtenerRutaJava(version, ruta, r);
        EXPECT_EQ(ruta, c.ruta) << c.java.runtime.toStdString() << "/" << c.java.kit.toStdString();
        EXPECT_EQ(version, c.version) << c.java.runtime.toStdString() << "/" << c.java.kit.toStdString();
    }
    // A runtime key without its home: the kit is tried as well.
    TRegistroMemoria sinHome;
    // Version "1.8" satisfies the minimum of "1.4", but there is no "1.8" subkey with a JavaHome,
    // so a version alone is not enough to stop at the runtime.
    sinHome.PonerValor(HKLM, kJre, QStringLiteral("CurrentVersion"), QStringLiteral("1.8"));
    sinHome.PonerValor(HKLM, kJdk, QStringLiteral("CurrentVersion"), QStringLiteral("1.7"));
    sinHome.PonerValor(HKLM, kJdk + "\\1.7", QStringLiteral("JavaHome"), QStringLiteral("/opt/k"));
    QString version = QStringLiteral("1.4"), ruta;
    ObtenerRutaJava(version, ruta, sinHome);
    EXPECT_EQ(ruta, QStringLiteral("/opt/k/bin/java"));
}

TEST(BuscadorAcrobat, AppPathsReaderAndAcrobatKeys) {
    const QString appPaths = QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe");
    {
        TRegistroMemoria r;
        // With only the folder given, the finder adds "AcroRd32.exe" to it. This key says nothing
        // about the version, so "5.0" comes back unchanged.
        r.PonerValor(HKLM, appPaths, QStringLiteral("Path"), QStringLiteral("/opt/reader/"));
        QString version = QStringLiteral("5.0"), ruta;
        ObtenerRutaAcrobat(version, ruta, r);
        EXPECT_EQ(ruta, QStringLiteral("/opt/reader/AcroRd32.exe"));
        EXPECT_EQ(version, QStringLiteral("5.0"));
        // The Linux source names the program in the default value.
        r.PonerValor(HKLM, appPaths, QString(), QStringLiteral("/usr/bin/evince"));
        // Both values are now present and the default one must win; going by the folder would give
        // "/usr/bin/AcroRd32.exe".
        r.PonerValor(HKLM, appPaths, QStringLiteral("Path"), QStringLiteral("/usr/bin/"));
        ObtenerRutaAcrobat(version, ruta, r);
        EXPECT_EQ(ruta, QStringLiteral("/usr/bin/evince"));
    }
    {
        TRegistroMemoria r;
        // The versions must be compared as numbers: as text "9.0" would be the highest. The
        // highest is also put in the middle, so taking the first or the last one added would fail
        // too.
        for (const char* v : {"9.0", "11.0", "10.0"}) {
            r.PonerValor(HKLM, QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat Reader\\%1\\Installer").arg(v),
                         QStringLiteral("Path"), QStringLiteral("/r%1/").arg(v));
        }
        QString version = QStringLiteral("5.0"), ruta;
        ObtenerRutaAcrobat(version, ruta, r);
        EXPECT_EQ(version, QStringLiteral("11.0"));
        EXPECT_EQ(ruta, QStringLiteral("/r11.0/Reader/AcroRd32.exe"));
        version.clear();  // empty starts from "0.0"
        ObtenerRutaAcrobat(version, ruta, r);
        EXPECT_EQ(version, QStringLiteral("11.0"));
        // The minimum is kept when no key is higher, and the path is then looked up under "12.0"
        // itself. That finds nothing, so the path left by the previous call has to be cleared.
        version = QStringLiteral("12.0");  // nothing above, no key of that name
        ObtenerRutaAcrobat(version, ruta, r);
        EXPECT_EQ(version, QStringLiteral("12.0"));
        EXPECT_EQ(ruta, QString());
    }
    {
        TRegistroMemoria r;
        // The version comes from one branch and the folder from another: the key "Acrobat\8.0"
        // holds no value and only shows that 8.0 exists, while the default value of "Adobe
        // Acrobat\8.0\InstallPath" gives the folder.
        r.CrearClave(HKLM, QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat\\8.0"));
        r.PonerValor(HKLM, QStringLiteral("\\SOFTWARE\\Adobe\\Adobe Acrobat\\8.0\\InstallPath"), QString(),
                     QStringLiteral("/acro"));
        QString version = QStringLiteral("5.0"), ruta;
        ObtenerRutaAcrobat(version, ruta, r);
        EXPECT_EQ(version, QStringLiteral("8.0"));
        EXPECT_EQ(ruta, QStringLiteral("/acro/Acrobat.exe"));
    }
    // An empty version with no keys at all comes back as "0.0", the starting point of the search.
    QString version, ruta = QStringLiteral("x");
    ObtenerRutaAcrobat(version, ruta, TRegistroMemoria());
    EXPECT_EQ(version, QStringLiteral("0.0"));
    EXPECT_EQ(ruta, QString());
}

TEST(BuscadorAcrobat, AnUnexpectedValueIsLoggedAndGivesNoPath) {
    testing_support::TempProgramFolder carpeta;
    QDir(carpeta.path() + "log").removeRecursively();  // the log folder is made on the first error
    TRegistroMemoria r;
    // The value is a number where the finder expects text. The error must not leave the finder: it
    // ends in the log and the path stays empty.
    r.PonerValor(HKLM, QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe"),
                 QStringLiteral("Path"), 42);
    QString version = QStringLiteral("5.0"), ruta;
    ObtenerRutaAcrobat(version, ruta, r);
    EXPECT_EQ(ruta, QString());
    const QString log = leerLog(carpeta);
    // The text ends right after the message, so a line is written without a line break behind it.
    EXPECT_TRUE(log.endsWith(QStringLiteral(": Error en ObtenerRutaAcrobat: valor de registro de un tipo inesperado")))
        << log.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d: ")).match(log).hasMatch());
}

TEST(LogVerificador, LinesAppendAndALongLogStartsAfresh) {
    testing_support::TempProgramFolder carpeta;
    ASSERT_TRUE(EscribirLog(QStringLiteral("primera línia"), QStringLiteral("log.bd")));
    ASSERT_TRUE(EscribirLog(QStringLiteral("segona"), QStringLiteral("log.bd")));
    // The break goes in front of each later line, not behind each line, so two lines split into
    // exactly two parts with no empty one at the end.
    const QStringList lineas = leerLog(carpeta).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_TRUE(lineas[0].endsWith(QStringLiteral(": primera línia")));
    EXPECT_TRUE(lineas[1].endsWith(QStringLiteral(": segona")));
    // Only the length of the pattern counts here: 19 characters of date and time, then ": " and
    // the message.
    EXPECT_EQ(lineas[0].size(), QStringLiteral("dd/mm/yyyy hh:mm:ss: primera línia").size());

    // The limit itself is still allowed: a log of exactly that length is kept and added to, one
    // character more and it is dropped.
    for (const int largo : {kLongitudMaximaLog, kLongitudMaximaLog + 1}) {
        const QByteArray viejo(largo, 'a');
        carpeta.write(QStringLiteral("log/log.bd"), TCrypto().EncriptarStream(viejo));
        ASSERT_TRUE(EscribirLog(QStringLiteral("nova"), QStringLiteral("log.bd")));
        const QString log = leerLog(carpeta);
        if (largo == kLongitudMaximaLog) {
            EXPECT_TRUE(log.startsWith(QString::fromLatin1(viejo) + QStringLiteral("\r\n")));
            // The old text, 2 for the line break, 19 for the date and time, 2 for ": " and 4 for
            // "nova".
            EXPECT_EQ(log.size(), largo + 2 + 19 + 2 + 4);
        } else {
            EXPECT_EQ(log.size(), 19 + 2 + 4) << "dropped before the new line";
        }
    }
}

TEST(RegistroVerificador, JavaInstallationsPathJavaAndTheDefaultPdfReader) {
    QTemporaryDir jvm;
    QDir(jvm.path()).mkpath(QStringLiteral("jdk-17/bin"));
    // The program is an empty file that can be executed but prints nothing, so the "17.0.9"
    // expected below can only come from the release file next to its bin folder.
    QFile java(jvm.path() + "/jdk-17/bin/java");
    java.open(QIODevice::WriteOnly);
    java.close();
    java.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile release(jvm.path() + "/jdk-17/release");
    release.open(QIODevice::WriteOnly);
    release.write("JAVA_VERSION=\"17.0.9\"\n");
    release.close();

    // The first function stands for the java found on PATH, the second for the default PDF reader.
    // PATH gives nothing here, so the installation has to come from the JVM folder.
    const TRegistroVerificador instalada(
        std::make_shared<TRegistroLinux>(jvm.path(), QString()), [] { return QString(); },
        [] { return QStringLiteral("/usr/bin/visor"); });
    QString version = QStringLiteral("1.4"), ruta;
    ObtenerRutaJava(version, ruta, instalada);
    EXPECT_EQ(version, QStringLiteral("17.0.9"));
    EXPECT_EQ(ruta, jvm.path() + "/jdk-17/bin/java");
    version = QStringLiteral("5.0");
    ObtenerRutaAcrobat(version, ruta, instalada);
    EXPECT_EQ(ruta, QStringLiteral("/usr/bin/visor"));

    // Nothing in the JVM folder: the java on PATH counts.
    QTemporaryDir vacia;
    // This is the same program as before, now reached by its full path, so its version is still
    // found in the release file one folder above bin.
    const QString enPath = jvm.path() + "/jdk-17/bin/java";
    const TRegistroVerificador soloPath(
        std::make_shared<TRegistroLinux>(vacia.path(), QString()), [enPath] { return enPath; }, [] { return QString(); });
    version = QStringLiteral("1.4");
    ObtenerRutaJava(version, ruta, soloPath);
    EXPECT_EQ(version, QStringLiteral("17.0.9"));
    EXPECT_EQ(ruta, enPath);
    version = QStringLiteral("5.0");
    ObtenerRutaAcrobat(version, ruta, soloPath);
    // The path still held the java program from the call before, so an empty one shows that it was
    // cleared.
    EXPECT_EQ(ruta, QString());
}
