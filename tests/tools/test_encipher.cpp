// The build's encipher tool, run as the build runs it, on small samples.
#include "TestSupport.h"
#include "common/UTCrypto.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {
const QString kFrase = QStringLiteral("Frase de l'eina · prova");

// Runs the tool and returns its exit code; the output is deciphered into *plain when it succeeds.
int encipher(const TempProgramFolder& dir, const QString& mode, const QByteArray& source, QByteArray* plain) {
    dir.write(QStringLiteral("font"), source);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZERIVA_PASSPHRASE"), kFrase);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZERIVA_TOOLS_DIR "/zeriva_encipher"),
            {mode, dir.file(QStringLiteral("font")), dir.file(QStringLiteral("sub/sortida.bd"))});
    EXPECT_TRUE(p.waitForFinished(10000));
    if (p.exitCode() == 0 && plain) {
        const QByteArray box = dir.read(QStringLiteral("sub/sortida.bd"));
        EXPECT_GE(box.size(), 24);
        *plain = TCrypto(kFrase).DesencriptarStream(box);
    }
    return p.exitCode();
}
}  // namespace

TEST(EncipherTool, Modes) {
    TempProgramFolder dir;
    struct Case {
        const char* mode;
        QByteArray in, out;
    };
    const Case cases[] = {
        // Text: Windows-1252 with CR LF; an existing CR LF stays; no final break is added.
        {"--text", "Codi\tNom\nA01\tSol\xC2\xB7licitud \xE2\x82\xAC\r\nB\n", "Codi\tNom\r\nA01\tSol\xB7licitud \x80\r\nB\r\n"},
        {"--text", "sense salt final\nfi", "sense salt final\r\nfi"},
        {"--text",
         "\xEF\xBB\xBF"
         "amb BOM\n",
         "amb BOM\r\n"},
        {"--text", "", ""},
        // XML: the encoding its declaration names.
        {"--xml", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<a>Pa\xC3\xADs</a>\n",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<a>Pa\xEDs</a>\n"},
        {"--xml", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xC3\xA7</a>",
         "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE7</a>"},
        {"--xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xC3\xA7</a>\n",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xC3\xA7</a>\n"},
        {"--xml", "<a>\xC3\xA7</a>\n", "<a>\xC3\xA7</a>\n"},
        // Raw: unchanged bytes.
        {"--raw", QByteArray("\x00\xFF\n\r\n", 5), QByteArray("\x00\xFF\n\r\n", 5)},
    };
    for (const Case& c : cases) {
        QByteArray plain;
        ASSERT_EQ(encipher(dir, QString::fromLatin1(c.mode), c.in, &plain), 0) << c.mode << " " << c.in.constData();
        EXPECT_EQ(plain, c.out) << c.mode << " " << c.in.constData();
    }
}

TEST(EncipherTool, RefusesWhatItCannotConvert) {
    TempProgramFolder dir;
    EXPECT_EQ(encipher(dir, QStringLiteral("--text"), "Ł\n", nullptr), 1);      // no Windows-1252 form
    EXPECT_EQ(encipher(dir, QStringLiteral("--text"), "\xC3(\n", nullptr), 1);  // not UTF-8
    EXPECT_EQ(encipher(dir, QStringLiteral("--xml"), "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", nullptr), 1);
    EXPECT_EQ(encipher(dir, QStringLiteral("--copy"), "x", nullptr), 2);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("sub/sortida.bd"))));
}
