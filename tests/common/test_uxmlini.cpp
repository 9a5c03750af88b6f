/*
 * Checks the encrypted configuration file conf.bd and the search for a Java launcher. The
 * configuration tests either put an encrypted document in a temporary program folder and go
 * through reading, changing and saving, or work on the XML bytes alone to check encodings and
 * missing elements. The file that comes with the build is deciphered by separate code on OpenSSL
 * primitives, so an error shared by the program's own encryption and decryption would still show.
 * The Java tests swap the registry back end and PATH, both shared by the whole process, through a
 * scene object that puts them back when it is destroyed.
 */
#include "TestSupport.h"
#include "common/UBuscarJava.h"
#include "common/UTCrypto.h"
#include "common/Uxmlini.h"
#include "common/UutilsRegistre.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <stdexcept>

using namespace testing_support;

namespace {

// The elements extra and altres are there to be carried through a rewrite untouched; the tests
// reach them through the DOM and not through an accessor.
const QByteArray kConf =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<ini>\n"
    "  <proxy><activo>si</activo><server>p.local</server><pport>3128</pport>"
    "<autentificacion>no</autentificacion><user>u</user><pwd>clau</pwd></proxy>\n"
    "  <servlet><servidor>srv.exemple.cat</servidor><puerto>8443</puerto><obtener>/a/obtener</obtener>"
    "<procesar>/a/procesar</procesar><registrar>/a/registrar</registrar><datosempresa>/a/empresa</datosempresa>"
    "<modo>False</modo><extra>text propi</extra></servlet>\n"
    "  <acrobat><valor>/opt/lector</valor></acrobat>\n"
    "  <java><valor>java</valor></java>\n"
    "  <altres>res de nou</altres>\n"
    "</ini>\n";

// Encrypts with a default-constructed TCrypto, whose output LeerConfiguracion can read back. Each
// call replaces the conf.bd of the folder, so a test can try several contents in turn.
void writeConf(const TempProgramFolder& f, const QByteArray& xml) {
    f.write(QStringLiteral("conf.bd"), TCrypto().EncriptarStream(xml));
}

}  // namespace

TEST(Uxmlini, RewriteKeepsWhatTheWriterDoesNotOwn) {
    TempProgramFolder folder;
    writeConf(folder, kConf);
    QDomDocument doc = LeerConfiguracion();
    // A handle onto doc, not a copy: what is set through ini is what GuardarConfiguracion(doc)
    // writes.
    TXMLIniType ini = GetIni(doc);
    EXPECT_EQ(ini.Get_Proxy().Get_Server(), QStringLiteral("p.local"));
    EXPECT_EQ(ini.Get_Servlet().Get_Modo(), QStringLiteral("False"));
    ini.Get_Java().Set_Valor(QStringLiteral("/usr/lib/jvm/x/bin/java"));
    ini.Get_Proxy().Set_Pwd(QString());
    GuardarConfiguracion(doc);

    // The saved file is decrypted and parsed here step by step, so the checks below look at what
    // reached the disk.
    QDomDocument back = CargarDocumentoIni(TCrypto().DesencriptarStream(folder.read(QStringLiteral("conf.bd"))));
    TXMLIniType b = GetIni(back);
    EXPECT_EQ(b.Get_Java().Get_Valor(), QStringLiteral("/usr/lib/jvm/x/bin/java"));
    EXPECT_EQ(b.Get_Proxy().Get_Pwd(), QString());
    EXPECT_EQ(b.Get_Servlet().Get_Registrar(), QStringLiteral("/a/registrar"));
    EXPECT_EQ(b.Get_Servlet().Get_Procesar(), QStringLiteral("/a/procesar"));
    EXPECT_EQ(b.Get_Servlet().Get_Datosempresa(), QStringLiteral("/a/empresa"));
    EXPECT_EQ(b.Get_Acrobat().Get_Valor(), QStringLiteral("/opt/lector"));
    EXPECT_EQ(back.documentElement().firstChildElement("servlet").firstChildElement("extra").text(),
              QStringLiteral("text propi"));
    EXPECT_EQ(back.documentElement().firstChildElement("altres").text(), QStringLiteral("res de nou"));
    // The declaration is written anew with single quotes, though the source document had double
    // ones, and the root starts on the next line.
    EXPECT_TRUE(SerializarDocumentoIni(back).startsWith("<?xml version='1.0' encoding='UTF-8'?>\n<ini>"));
    // It holds the proxy password: readable by its owner only.
    const QFileDevice::Permissions p = QFile::permissions(folder.file(QStringLiteral("conf.bd")));
    EXPECT_TRUE(p.testFlag(QFileDevice::ReadOwner) && p.testFlag(QFileDevice::WriteOwner));
    // The masked value is non-zero as soon as one of the four bits is set, so a single group or
    // other permission fails the test.
    EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
}

TEST(Uxmlini, MissingElementsReadEmptyAndAreCreated) {
    QDomDocument doc = CargarDocumentoIni("<ini><proxy/></ini>");
    TXMLIniType ini = GetIni(doc);
    // Reading changes the document: a getter that finds no child creates an empty one. Code that
    // only looks at a configuration can therefore still alter what a later save writes.
    EXPECT_EQ(ini.Get_Proxy().Get_Activo(), QString());
    EXPECT_EQ(ini.Get_Servlet().Get_Modo(), QString());
    EXPECT_EQ(ini.Get_Java().Get_Valor(), QString());
    // An indent of -1 writes no line breaks or blanks between elements, which lets the nested text
    // below be matched as one piece.
    const QString text = doc.toString(-1);
    EXPECT_TRUE(text.contains(QStringLiteral("<activo/>"))) << text.toStdString();
    // Two levels were missing here, so both servlet and its modo were created by the one read.
    EXPECT_TRUE(text.contains(QStringLiteral("<servlet><modo/></servlet>"))) << text.toStdString();
}

TEST(Uxmlini, Windows1252DocumentKeepsItsDeclarationAndBytes) {
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this
    // password tells the two encodings apart.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><ini><proxy><pwd>p\xE0\x80</pwd></proxy></ini>";
    QDomDocument doc = CargarDocumentoIni(xml);
    TXMLIniType ini = GetIni(doc);
    EXPECT_EQ(ini.Get_Proxy().Get_Pwd(), QStringLiteral("pà€"));
    ini.Get_Proxy().Set_User(QStringLiteral("Łukasz"));  // no Windows-1252 form: a character reference
    const QByteArray out = SerializarDocumentoIni(doc);
    EXPECT_TRUE(out.startsWith("<?xml version='1.0' encoding='windows-1252'?>\n<ini>")) << out.constData();
    EXPECT_TRUE(out.contains("<pwd>p\xE0\x80</pwd>")) << out.constData();
    // The parser turns the character reference back into its letter, so nothing is lost although
    // the encoding has no byte for it.
    QDomDocument again = CargarDocumentoIni(out);
    EXPECT_EQ(GetIni(again).Get_Proxy().Get_User(), QStringLiteral("Łukasz"));
}

// Any other declared encoding: the bytes are written in it, so a save and a reread change nothing;
// one this system cannot write has its declaration rewritten to what is written.
TEST(Uxmlini, OtherDeclaredEncodingsAreWrittenInTheirOwnBytes) {
    // Byte 0xA4 is the euro sign in ISO-8859-15 and the general currency sign in Latin-1, so
    // reading it with the wrong table would show.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><ini><proxy><pwd>caf\xE9 \xA4</pwd></proxy></ini>";
    QDomDocument doc = CargarDocumentoIni(xml);
    EXPECT_EQ(GetIni(doc).Get_Proxy().Get_Pwd(), QStringLiteral("café €"));
    GetIni(doc).Get_Proxy().Set_User(QStringLiteral("Łukasz"));  // not in ISO-8859-15
    // The second round writes what the first one wrote and reread; a reference escaped twice, as
    // &amp;#321;, would appear there.
    for (int vez = 0; vez < 2; ++vez) {
        const QByteArray out = SerializarDocumentoIni(doc);
        EXPECT_TRUE(out.contains("<pwd>caf\xE9 \xA4</pwd>")) << out.constData();
        // U+0141 is 321 in decimal, hence this reference.
        EXPECT_TRUE(out.contains("<user>&#321;ukasz</user>")) << out.constData();
        doc = CargarDocumentoIni(out);
        EXPECT_EQ(GetIni(doc).Get_Proxy().Get_Pwd(), QStringLiteral("café €"));
        EXPECT_EQ(GetIni(doc).Get_Proxy().Get_User(), QStringLiteral("Łukasz"));
    }
    QDomDocument raro;
    // The document is put together node by node, so no parser has to accept the unknown encoding
    // first.
    raro.appendChild(
        raro.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"x-no-such-code\"")));
    raro.appendChild(raro.createElement(QStringLiteral("ini")));
    GetIni(raro).Get_Proxy().Set_Pwd(QStringLiteral("café"));
    const QByteArray out = SerializarDocumentoIni(raro);
    EXPECT_TRUE(out.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << out.constData();
    // The reread document is assigned to raro within the expression, so the handle works on a
    // document that outlives the line.
    EXPECT_EQ(GetIni(raro = CargarDocumentoIni(out)).Get_Proxy().Get_Pwd(), QStringLiteral("café"));
}

TEST(Uxmlini, FailuresRaise) {
    TempProgramFolder folder;
    EXPECT_THROW(LeerConfiguracion(), std::runtime_error);  // no conf.bd
    writeConf(folder, "<ini><proxy>");                      // not well-formed
    EXPECT_THROW(LeerConfiguracion(), std::runtime_error);
    writeConf(folder, "<config/>");  // another root
    EXPECT_THROW(LeerConfiguracion(), std::runtime_error);
    // Four bytes cannot even hold the 8 bytes of salt and 16 of starting block that precede the
    // data.
    folder.write(QStringLiteral("conf.bd"), "curt");  // shorter than a container
    EXPECT_THROW(LeerConfiguracion(), std::runtime_error);
}

namespace {

// An independent reading of the container: SHA-256 key over salt and passphrase bytes, CBC built
// from single AES-256-ECB blocks, the final partial block XORed with AES of the previous block.
QByteArray ecb(const unsigned char* key, const QByteArray& in, bool enc) {
    // Works on exactly one block: in must hold at least 16 bytes, and only the first 16 are used.
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(c, EVP_aes_256_ecb(), nullptr, key, nullptr, enc ? 1 : 0);
    // With padding on, decryption would hold the block back for a final call, which is not made
    // here, and out would stay unfilled.
    EVP_CIPHER_CTX_set_padding(c, 0);
    // Twice the block size, since an update call may write up to one block more than it was given.
    unsigned char out[32];
    int n = 0;
    EVP_CipherUpdate(c, out, &n, reinterpret_cast<const unsigned char*>(in.constData()), 16);
    EVP_CIPHER_CTX_free(c);
    return QByteArray(reinterpret_cast<const char*>(out), 16);
}

QByteArray decipherIndependently(const QByteArray& box, const QByteArray& passphrase) {
    // The first 8 bytes of the box are the salt. The next 16 are the starting block of the chain,
    // and the data begins at byte 24.
    const QByteArray keyIn = box.left(8) + passphrase;
    unsigned char key[32];
    SHA256(reinterpret_cast<const unsigned char*>(keyIn.constData()), size_t(keyIn.size()), key);
    QByteArray chain = box.mid(8, 16), body = box.mid(24), plain;
    qsizetype i = 0;
    // Handles whole blocks only and leaves i at the first byte of the remainder: a body of 40
    // bytes gives two rounds, i = 32 and 8 bytes for the tail.
    for (; i + 16 <= body.size(); i += 16) {
        const QByteArray block = body.mid(i, 16), d = ecb(key, block, false);
        for (int k = 0; k < 16; ++k) plain += char(d[k] ^ chain[k]);
        // CBC chains on the encrypted block, not on the plain one, and it may be replaced only
        // after the XOR above has used the previous value.
        chain = block;
    }
    // The chain is encrypted, not decrypted, to mask the tail. With a body shorter than 16 bytes
    // it is still the starting block; with an exact multiple of 16 the loop below does nothing.
    const QByteArray ks = ecb(key, chain, true);
    for (qsizetype k = i; k < body.size(); ++k) plain += char(body[k] ^ ks[k - i]);
    return plain;
}

}  // namespace

TEST(Uxmlini, ShippedConfigurationDeciphersToTheDefaults) {
    TempProgramFolder pf;
    pf.copyFromBuild(QStringLiteral("conf.bd"));
    QFile f(pf.file(QStringLiteral("conf.bd")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The build's passphrase, in Windows-1252 (all its characters are Latin-1).
    const QByteArray pass = QString::fromUtf8(ZERIVA_DEFAULT_PASSPHRASE).toLatin1();
    const QByteArray xml = decipherIndependently(f.readAll(), pass);
    QDomDocument doc;
    // This also checks the key: a wrong one gives bytes that are not well-formed XML.
    ASSERT_TRUE(doc.setContent(xml)) << xml.constData();
    const QDomElement ini = doc.documentElement();
    ASSERT_EQ(ini.tagName(), QStringLiteral("ini"));
    struct Case {
        const char* parent;
        const char* child;
        const char* value;
    };
    const Case cases[] = {
        {"proxy", "activo", "no"},
        {"proxy", "server", ""},
        {"proxy", "pport", ""},
        {"proxy", "autentificacion", "no"},
        {"proxy", "user", ""},
        {"proxy", "pwd", ""},
        {"servlet", "servidor", "localhost"},
        {"servlet", "puerto", "8443"},
        {"servlet", "obtener", "/zeriva/obtener"},
        {"servlet", "procesar", "/zeriva/procesar"},
        {"servlet", "registrar", "/zeriva/registrar"},
        {"servlet", "datosempresa", "/zeriva/datosempresa"},
        {"servlet", "modo", "False"},
        {"acrobat", "valor", ""},
    };
    for (const Case& c : cases) {
        const QDomElement e = ini.firstChildElement(c.parent).firstChildElement(c.child);
        // Needed for the cases with an empty value: the text of a missing element is empty too, so
        // without this line its absence would pass.
        ASSERT_FALSE(e.isNull()) << c.parent << "/" << c.child;
        EXPECT_EQ(e.text(), QString::fromLatin1(c.value)) << c.parent << "/" << c.child;
    }
    // The program stores the Java launcher it finds at every start, so a program folder that has
    // been run holds a path here; as shipped it is empty.
    const QDomElement java = ini.firstChildElement("java").firstChildElement("valor");
    ASSERT_FALSE(java.isNull());
    EXPECT_TRUE(java.text().isEmpty() || java.text() == QStringLiteral("java") ||
                java.text().endsWith(QStringLiteral("/bin/java")))
        << java.text().toStdString();
}

TEST(Uxmlini, FirstRunMarkerShips) {
    TempProgramFolder pf;
    pf.copyFromBuild(QStringLiteral("Llistats/primera.bd"));
    EXPECT_TRUE(QFile::exists(pf.file(QStringLiteral("Llistats/primera.bd"))));
}

// ---- Java look-up ----

namespace {
const QString kJre = QStringLiteral("\\SOFTWARE\\JavaSoft\\Java Runtime Environment");
const QString kJdk = QStringLiteral("\\SOFTWARE\\JavaSoft\\Java Development Kit");
constexpr auto HKLM = TRaizRegistro::HKEY_LOCAL_MACHINE;

// An in-memory registry for one test, and a PATH without java.
struct JavaScene {
    // The test and the active back end share this one object, so versions added after the
    // constructor has run are seen by the search.
    std::shared_ptr<TRegistroMemoria> reg = std::make_shared<TRegistroMemoria>();
    QTemporaryDir emptyDir;
    // Initialised before the constructor body runs, and so before PATH is replaced.
    QByteArray oldPath = qgetenv("PATH");
    JavaScene() {
        EstablecerRegistro(reg);
        qputenv("PATH", emptyDir.path().toLocal8Bit());
    }
    ~JavaScene() {
        EstablecerRegistro(nullptr);
        qputenv("PATH", oldPath);
    }
    // Adds a version key under a product. A null home leaves out the JavaHome value altogether,
    // which is not the same as storing an empty one.
    void version(const QString& product, const QString& v, const QString& home) {
        reg->CrearClave(HKLM, product + '\\' + v);
        if (!home.isNull()) reg->PonerValor(HKLM, product + '\\' + v, QStringLiteral("JavaHome"), home);
    }
};
}  // namespace

TEST(BuscarJava, VersionMayorComparesAsText) {
    struct Case {
        QStringList list;
        QString greatest;
    };
    // Characters are compared one by one, not as numbers: "1.8.0_45" beats "1.8.0_201" because 4
    // is greater than 2. An empty list gives an empty text.
    const Case cases[] = {
        {{"1.8.0_201", "1.8.0_45"}, "1.8.0_45"},
        {{"1.6.0_45", "1.8"}, "1.8"},
        {{"17.0.8", "11.0.20", "1.8.0_382"}, "17.0.8"},
        {{"1.8.0_A", "1.8.0_a"}, "1.8.0_A"},  // equal ignoring case: the earlier stays
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(VersionMayor(c.list), c.greatest) << c.list.join(',').toStdString();
}

TEST(BuscarJava, PicksTheGreatestRuntime) {
    JavaScene s;
    s.version(kJre, "1.8.0_201", "/opt/jre201");
    s.version(kJre, "1.8.0_45", "/opt/jre45");
    s.version(kJre, "1.6.0_45", "/opt/jre6");
    s.version(kJdk, "9.9", "/opt/jdk");
    // The kit's 9.9 is the greatest text of all, yet it is ignored while the runtime key has
    // versions. The path is put together from JavaHome; this test creates no launcher there.
    EXPECT_EQ(BuscarJava(), QStringLiteral("/opt/jre45/bin/java"));
}

TEST(BuscarJava, DevelopmentKitOnlyWithoutRuntimeKey) {
    {
        // Each scene has its own block so that it is destroyed before the next is built; otherwise
        // the next would save the replaced PATH as the old one.
        JavaScene s;
        s.version(kJdk, "11", "/opt/jdk11");
        EXPECT_EQ(BuscarJava(), QStringLiteral("/opt/jdk11/bin/java"));
    }
    {
        JavaScene s;  // an empty runtime key hides the development kit
        s.reg->CrearClave(HKLM, kJre);
        s.version(kJdk, "11", "/opt/jdk11");
        EXPECT_EQ(BuscarJava(), QString());
    }
    {
        JavaScene s;  // a version without JavaHome
        s.version(kJre, "1.8", QString());
        // A missing JavaHome reads as empty text, and the launcher's relative path is still
        // appended to it.
        EXPECT_EQ(BuscarJava(), QStringLiteral("/bin/java"));
    }
}

TEST(BuscarJava, FallsBackToJavaOnPath) {
    JavaScene s;
    EXPECT_EQ(BuscarJava(), QString());  // no key, nothing on PATH
    QFile exe(s.emptyDir.filePath(QStringLiteral("java")));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("#!/bin/sh\n");
    exe.close();
    // The file is made executable, as a launcher is, by setting its full permissions.
    exe.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The same call gave nothing a moment ago, so the search is done afresh each time and its
    // first answer is not kept.
    EXPECT_EQ(BuscarJava(), s.emptyDir.filePath(QStringLiteral("java")));
}
