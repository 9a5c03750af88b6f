/*
 * Exercises registry look-ups from an in-memory tree and from the Java folders of a Linux machine,
 * the running of outside programs, the reading and writing of whole files, and the drawing of bar
 * codes. Registry tests fill a back end and query it directly; one also installs it as the active
 * back end, state the whole process shares, and removes it again at the end. Process tests start
 * real programs by absolute path and judge them by the files they leave, the time taken and the
 * returned ending. The bar code test draws a picture and decodes its pixels back to the text.
 */
#include "Codigo128Prueba.h"
#include "common/UCodbarras.h"
#include "common/UUtilShell.h"
#include "common/UutilsRegistre.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <map>

namespace {
constexpr auto HKLM = TRaizRegistro::HKEY_LOCAL_MACHINE;

// Lays out a Java home: a launcher under bin and, when release is not empty, a release file beside
// it. A failed ASSERT here returns only from this helper, so the calling test goes on with a
// half-made folder.
void makeJava(const QString& home, const QByteArray& release) {
    QDir().mkpath(home + "/bin");
    QFile java(home + "/bin/java");
    ASSERT_TRUE(java.open(QIODevice::WriteOnly));
    java.write("#!/bin/true\n");
    java.close();
    // The call replaces the whole permission set, so read and write are named along with execute.
    java.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!release.isEmpty()) {
        QFile r(home + "/release");
        ASSERT_TRUE(r.open(QIODevice::WriteOnly));
        // No close is needed: r goes out of scope here, and its destructor flushes the text to
        // disk before the caller looks at the folder.
        r.write(release);
    }
}
}  // namespace

TEST(Registre, MemoryTreeValuesKeysAndNoList) {
    TRegistroMemoria reg;
    reg.CrearClave(HKLM, "\\SOFTWARE\\JavaSoft\\Java Runtime Environment");
    reg.PonerValor(HKLM, "\\SOFTWARE\\JavaSoft\\Java Development Kit\\1.8", "JavaHome", QStringLiteral("C:\\jdk"));
    reg.PonerValor(HKLM, "\\SOFTWARE\\JavaSoft\\Java Development Kit\\1.8", "Num", 42);
    reg.PonerValor(HKLM, "\\SOFTWARE\\JavaSoft\\Java Development Kit\\1.8", "Bin", QByteArray("\x01\x02", 2));
    // A double is stored without complaint, but the read further down gives an invalid QVariant
    // for it.
    reg.PonerValor(HKLM, "\\SOFTWARE\\JavaSoft\\Java Development Kit\\1.8", "Otro", 1.5);

    // A key without sub-keys gives no list, distinct from a list; a missing key likewise.
    EXPECT_TRUE(reg.ExisteClave(HKLM, "\\SOFTWARE\\JavaSoft\\Java Runtime Environment"));
    EXPECT_EQ(reg.Subclaves(HKLM, "\\SOFTWARE\\JavaSoft\\Java Runtime Environment"), std::nullopt);
    EXPECT_EQ(reg.Subclaves(HKLM, "\\SOFTWARE\\Nada"), std::nullopt);
    // Key paths ignore case, and the leading and trailing backslashes make no difference. The
    // names come back as they were spelled on creation and in that order: Runtime was created
    // before Development, so the list is not sorted.
    EXPECT_EQ(reg.Subclaves(HKLM, "software\\javasoft\\"), (QStringList{"Java Runtime Environment", "Java Development Kit"}));
    // Each root is a tree of its own; what was put under HKEY_LOCAL_MACHINE does not show under
    // another.
    EXPECT_FALSE(reg.ExisteClave(TRaizRegistro::HKEY_CURRENT_USER, "\\SOFTWARE\\JavaSoft"));

    const QString k = "\\SOFTWARE\\JavaSoft\\Java Development Kit\\1.8";
    // Value names ignore case as key names do: "JavaHome" is found as "javahome".
    EXPECT_EQ(reg.LeerValor(HKLM, k, "javahome"), QVariant(QStringLiteral("C:\\jdk")));
    EXPECT_EQ(reg.LeerValor(HKLM, k, "Num"), QVariant(42));
    EXPECT_EQ(reg.LeerValor(HKLM, k, "Bin"), QVariant(QByteArray("\x01\x02", 2)));
    EXPECT_FALSE(reg.LeerValor(HKLM, k, "Otro").isValid());  // another kind of value
    EXPECT_FALSE(reg.LeerValor(HKLM, k, "Falta").isValid());
    EXPECT_FALSE(reg.LeerValor(HKLM, "\\SOFTWARE\\Nada", "JavaHome").isValid());

    // The module's routines go through the active back end.
    EstablecerRegistro(std::make_shared<TRegistroMemoria>(reg));
    // The key k holds values but no sub-keys, so the free function must pass on the missing list
    // and not turn it into an empty one.
    EXPECT_EQ(ListarSubclaves(HKLM, k), std::nullopt);
    EXPECT_EQ(LeerValorRegistro(HKLM, k, "JavaHome").toString(), QStringLiteral("C:\\jdk"));
    EXPECT_TRUE(ExisteClaveRegistro(HKLM, "\\SOFTWARE\\JavaSoft"));
    // Takes the test's tree out again; left in place, it would answer the registry look-ups of
    // later tests in this process.
    EstablecerRegistro(nullptr);
}

TEST(Registre, LinuxBackEndAnswersTheJavaKeysFromTheMachine) {
    QTemporaryDir tmp;
    const QString jvm = tmp.filePath("jvm");
    // The version is taken from the JAVA_VERSION line, without its quotes and whatever other lines
    // stand around it.
    makeJava(jvm + "/java-17-openjdk-amd64", "IMPLEMENTOR=\"x\"\nJAVA_VERSION=\"17.0.15\"\n");
    // With no release file, the name of the folder serves as the version.
    makeJava(jvm + "/jdk-sense-release", {});
    QDir().mkpath(jvm + "/openjdk-17");                                  // no launcher: not an installation
    QFile::link(jvm + "/java-17-openjdk-amd64", jvm + "/default-java");  // the same one again
    makeJava(tmp.filePath("home"), "JAVA_VERSION=\"25.0.3\"\n");

    TRegistroLinux reg(jvm, tmp.filePath("home"));
    const QString jre = "\\SOFTWARE\\JavaSoft\\Java Runtime Environment";
    EXPECT_TRUE(reg.ExisteClave(HKLM, "\\SOFTWARE\\JavaSoft"));
    EXPECT_TRUE(reg.ExisteClave(HKLM, "\\SOFTWARE\\JavaSoft\\Java Development Kit"));
    const auto versiones = reg.Subclaves(HKLM, jre);
    ASSERT_TRUE(versiones);
    // Five candidates give three versions: the folder without a launcher and the second name for
    // the same folder drop out. The home given apart from the jvm folder comes last.
    EXPECT_EQ(*versiones, (QStringList{"17.0.15", "jdk-sense-release", "25.0.3"}));
    // The answer is the real folder, not default-java, the link that leads to it.
    EXPECT_EQ(reg.LeerValor(HKLM, jre + "\\17.0.15", "JavaHome").toString(), jvm + "/java-17-openjdk-amd64");
    EXPECT_EQ(reg.LeerValor(HKLM, jre + "\\25.0.3", "JavaHome").toString(), tmp.filePath("home"));
    EXPECT_EQ(reg.Subclaves(HKLM, jre + "\\25.0.3"), std::nullopt);

    // Nothing installed: the keys do not exist at all.
    TRegistroLinux buit(tmp.filePath("cap"), QString());
    // The folder "cap" was never created and the home is null, so even the parent key, which
    // exists above as soon as an installation is found, is absent.
    EXPECT_FALSE(buit.ExisteClave(HKLM, "\\SOFTWARE\\JavaSoft"));
    EXPECT_EQ(buit.Subclaves(HKLM, jre), std::nullopt);
}

TEST(UtilShell, ArgumentsReachTheProgramUnchanged) {
    QTemporaryDir tmp;
    const QStringList names = {
        "nom amb blancs.txt",
        "cometes \"dobles\" i 'simples'.txt",
        "a; touch injectat.txt",
        "$(touch sub.txt) `x` & | > <",
    };
    // The names are relative, so the third argument, the working folder, decides where the files
    // land.
    EjecutarYEsperar("/usr/bin/touch", names, tmp.path());
    for (const QString& n : names) EXPECT_TRUE(QFile::exists(tmp.filePath(n))) << n.toStdString();
    EXPECT_FALSE(QFile::exists(tmp.filePath("injectat.txt")));
    EXPECT_FALSE(QFile::exists(tmp.filePath("sub.txt")));
    // Exactly four files: had a shell split the third name, a file called "a" would stand here as
    // well.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), names.size());
}

TEST(UtilShell, WaitKeepsTheEventLoopRunningUntilTheProgramEnds) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    QElapsedTimer clock;
    clock.start();
    EjecutarYEsperar("/usr/bin/sleep", {"0.4"});
    const qint64 ms = clock.elapsed();
    EXPECT_GE(ms, 390);
    // A 20 ms timer has room for about 20 ticks in 400 ms; asking for 8 leaves a margin for a busy
    // machine.
    EXPECT_GE(ticks, 8);  // the timer went on firing during the wait

    // A program that ends at once returns within the first round.
    clock.restart();
    EjecutarYEsperar("/usr/bin/true", {});
    EXPECT_LT(clock.elapsed(), 100);
}

TEST(UtilShell, HowAProgramEndedItsLastErrorLinesItsTimeLimitAndACancel) {
    // Twelve lines to its error output, the last ones kept, blank ones dropped.
    const TFinProceso fin = EjecutarYEsperar(
        "/bin/sh", {"-c", "for i in 1 2 3 4 5 6 7 8 9 10 11 12; do echo \"  linia $i\" >&2; echo >&2; done; exit 3"});
    EXPECT_EQ(fin.Modo, TFinProceso::TModo::Normal);
    // Leaving with code 3 is still a normal ending, so Correcto has to look at the code as well as
    // at the mode.
    EXPECT_EQ(fin.Codigo, 3);
    EXPECT_FALSE(fin.Correcto());
    // Ten lines are kept, so of twelve the first two fall away, and the leading blanks of each are
    // trimmed.
    EXPECT_EQ(fin.Descripcion("Prova"),
              "Prova: terminó con el código de salida 3.\nlinia 3\nlinia 4\nlinia 5\nlinia 6\n"
              "linia 7\nlinia 8\nlinia 9\nlinia 10\nlinia 11\nlinia 12");
    EXPECT_TRUE(EjecutarYEsperar("/usr/bin/true", {}).Correcto());
    EXPECT_EQ(EjecutarYEsperar("/usr/bin/true", {}).Descripcion("Prova"), "");

    // Within the command $$ is the shell's own process number, so the shell kills itself and ends
    // by a signal, without an exit code.
    const TFinProceso mort = EjecutarYEsperar("/bin/sh", {"-c", "kill -9 $$"});
    EXPECT_EQ(mort.Modo, TFinProceso::TModo::Senyal);
    EXPECT_EQ(mort.Descripcion("Prova"), "Prova: terminó por la señal 9.");

    QElapsedTimer clock;
    clock.start();
    const TFinProceso penjat = EjecutarYEsperar("/usr/bin/sleep", {"30"}, QString(), {.LimiteMs = 300});
    // Ten seconds is far above the 300 ms limit and far below the 30 s sleep, so passing shows
    // that the wait was cut short.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(penjat.Modo, TFinProceso::TModo::Agotado);
    // The limit is shown in whole seconds, so 300 ms reads as 0.
    EXPECT_EQ(penjat.Descripcion("Prova"), "Prova: no terminó en 0 s y se ha detenido.");

    TCancelacion cancelacion;
    // The cancel comes from a timer, so it can only arrive if the wait keeps the event loop
    // running. Unlike the time limit, which is reported in the result, a cancel is raised as an
    // exception.
    QTimer::singleShot(100, [&] { cancelacion.Cancelar(); });
    clock.restart();
    EXPECT_THROW(EjecutarYEsperar("/usr/bin/sleep", {"30"}, QString(), {.Cancelacion = &cancelacion}), EEsperaCancelada);
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(UtilShell, AFullDiskIsNamedAsTheReason) {
    try {
        // On Linux /dev/full opens normally and fails every write with ENOSPC, which gives a full
        // disk without filling one.
        EscribirFichero("/dev/full", QByteArray(256 * 1024, 'x'));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Error escribiendo archivo: /dev/full: " + QString::fromLocal8Bit(std::strerror(ENOSPC)));
    }
}

TEST(UtilShell, FailuresAndFolders) {
    try {
        EjecutarYEsperar("/no/existeix/programa", {"x"});
        FAIL();
    } catch (const std::runtime_error& e) {
        // A program that cannot be started raises this fixed text; one that starts and then fails
        // is reported through TFinProceso instead.
        EXPECT_STREQ(e.what(), "Error ejecutando comando.");
    }
    QTemporaryDir tmp;
    const QString f = tmp.filePath("dades.bin");
    QFile out(f);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The length is given because the data begins with a zero byte, where a plain C string would
    // end.
    out.write(QByteArray("\x00\x01zx", 4));
    out.close();
    EXPECT_EQ(LeerFichero(f), QByteArray("\x00\x01zx", 4));
    try {
        LeerFichero(tmp.filePath("falta.bin"));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Error leyendo archivo: " + tmp.filePath("falta.bin") + ": " + QString::fromLocal8Bit(std::strerror(ENOENT)));
    }
    EXPECT_TRUE(CarpetaFuentes().endsWith('/'));
    EXPECT_TRUE(QDir(CarpetaFuentes()).exists());
}

TEST(Codbarras, ImageDecodesBackToItsText) {
    struct Case {
        QString text;
        // Expected changes of code set after the start symbol. For "ZERIVA-ab12cD" they are to B
        // for "ab", to A for "12", to B for "c" and to A for "D", four in all.
        int switches;
    };
    const Case cases[] = {
        {"ZERIVA-2018PRJ000123", 0},
        {"ZE-18/0042 $%+.", 0},
        {"ZERIVA-ab12cD", 4},  // each lower-case run in set B, back to A after it
        {"abc", 0},            // starts in set B
        {"", 0},
    };
    for (const auto& c : cases) {
        const QImage img = ImagenCodigoBarras(c.text);
        const int modules = codbarras::AnchoBarras(c.text);
        // One white column on each side of the bars; the height is likewise 30 rows of bars and
        // two white ones.
        EXPECT_EQ(img.width(), modules + 2);
        EXPECT_EQ(img.height(), 32);
        // White margin row and column; bars from (1,1), 30 pixels high, all rows alike.
        for (int x = 0; x < img.width(); ++x) {
            EXPECT_EQ(img.pixel(x, 0), qRgb(255, 255, 255));
            EXPECT_EQ(img.pixel(x, 31), qRgb(255, 255, 255));
            EXPECT_EQ(img.pixel(x, 1), img.pixel(x, 30));
        }
        EXPECT_EQ(img.pixel(1, 15), qRgb(0, 0, 0));  // the start bar
        const testing_support::TCodigo128Leido d = testing_support::DecodificarCodigo128(img, 15);
        EXPECT_TRUE(d.controlBien) << c.text.toStdString();
        EXPECT_EQ(d.texto, c.text);
        const bool startsB = !c.text.isEmpty() && c.text[0].isLower();
        // In Code 128 the value 103 starts in set A and 104 in set B; an empty text starts in A.
        EXPECT_EQ(d.valores.front(), startsB ? 104 : 103);
        int sw = 0;
        // Values 100 and 101 change to set B and set A. The start and the last two values are
        // passed over, so a check value that happens to be 100 or 101 is not counted. Writing k +
        // 2 on the left keeps the unsigned size from wrapping on a short list.
        for (size_t k = 1; k + 2 < d.valores.size(); ++k) sw += d.valores[k] == 100 || d.valores[k] == 101;
        if (!startsB) {
            EXPECT_EQ(sw, c.switches) << c.text.toStdString();
        }
    }
    // A picture of its own size is emptied and drawn on, keeping its size.
    QImage big(400, 50, QImage::Format_RGB32);
    big.fill(Qt::red);
    DibujarCodigoBarras(big, "ABC");
    EXPECT_EQ(big.size(), QSize(400, 50));
    // The far corner was red before the call, so white here shows that the whole picture was
    // cleared, not just the part under the bars.
    EXPECT_EQ(big.pixel(399, 49), qRgb(255, 255, 255));
    EXPECT_EQ(testing_support::LeerCodigo128(big, 10), QStringLiteral("ABC"));
    EXPECT_THROW(ImagenCodigoBarras(QStringLiteral("é")), std::invalid_argument);
}
