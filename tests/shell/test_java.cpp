/*
 * Drives the Java settings dialog and the start-up search for a runtime in a setting cut off from
 * the machine. A Scene supplies an enciphered conf.bd, a registry in memory and an empty PATH; the
 * tests type a path or start a search, then decipher the file again to see what was stored. Dialog
 * steps are queued in a ModalDriver before execModal, run while the dialog is open and have to
 * close it. The Scene must exist before the dialog or start-up check that reads its configuration.
 */
#include "TestSupport.h"
#include "common/UBuscarJava.h"
#include "common/UTCrypto.h"
#include "common/Uxmlini.h"
#include "common/UutilsRegistre.h"
#include "shell/UFConfiguracion.h"
#include "shell/UFJava.h"
#include "shell/UFprincipal.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const QString kRutaIncorrecta = QStringLiteral("Introduce una ruta completa correcta.");
// A version is appended as a subkey, as in Java Runtime Environment\17.0.8, and its JavaHome value
// names the runtime's folder.
const QString kJre = QStringLiteral("\\SOFTWARE\\JavaSoft\\Java Runtime Environment");

// The values outside the java element are there to show that storing a path leaves them alone. The
// initial path names no existing file, so accepting it unchanged is refused.
const QByteArray kConf =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ini><proxy><activo>no</activo><pwd>x</pwd></proxy>"
    "<servlet><servidor>srv</servidor><registrar>/r</registrar><modo>False</modo></servlet>"
    "<acrobat><valor>lector</valor></acrobat><java><valor>/antic/java</valor></java></ini>";

// A program folder with conf.bd, an in-memory registry and a PATH without java.
struct Scene {
    TempProgramFolder folder;
    MessageRecorder rec;
    std::shared_ptr<TRegistroMemoria> reg = std::make_shared<TRegistroMemoria>();
    QTemporaryDir emptyDir;
    // Member initialisers run before the constructor body, so this holds the PATH from before it
    // is replaced.
    QByteArray oldPath = qgetenv("PATH");
    Scene() {
        // The registry and PATH belong to the whole process, and the destructor installs a null
        // registry. Two Scenes must therefore not overlap: the end of an inner one would take the
        // registry away from the outer one.
        EstablecerRegistro(reg);
        qputenv("PATH", emptyDir.path().toLocal8Bit());
        folder.write(QStringLiteral("conf.bd"), TCrypto().EncriptarStream(kConf));
    }
    ~Scene() {
        EstablecerRegistro(nullptr);
        qputenv("PATH", oldPath);
    }
    // A runtime whose folder holds bin/java.
    QString installJava(const QString& version) {
        // Makes both halves of a runtime, the file and the registry entry, since an entry without
        // bin/java is not accepted. For 17.0.8 the result is jvm/17.0.8/bin/java inside the
        // program folder.
        const QString home = folder.file(QStringLiteral("jvm/") + version);
        folder.write(QStringLiteral("jvm/") + version + QStringLiteral("/bin/java"), "#!/bin/sh\n");
        reg->PonerValor(TRaizRegistro::HKEY_LOCAL_MACHINE, kJre + '\\' + version, QStringLiteral("JavaHome"), home);
        return home + QStringLiteral("/bin/java");
    }
    // Reads the file anew at each call, so the tests see what was stored and not what a dialog
    // still holds.
    QDomDocument conf() const {
        return CargarDocumentoIni(TCrypto().DesencriptarStream(folder.read(QStringLiteral("conf.bd"))));
    }
    QString javaValor() const {
        QDomDocument d = conf();
        return GetIni(d).Get_Java().Get_Valor();
    }
};

TFJava* as(QDialog* d) {
    auto* f = qobject_cast<TFJava*>(d);
    EXPECT_NE(f, nullptr);
    return f;
}

void typeInto(QLineEdit* e, const QString& text) {
    // Real key events are used instead of setText, so the field's own key handling takes part. The
    // Delete is needed for an empty text: keyClicks without characters sends nothing and would
    // leave the old path.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name, which is why it is a slot in a class with Q_OBJECT.
    void open(const QUrl& u) { urls << u; }
};

}  // namespace

TEST(TFJava, AcceptsAnExistingFileOrTheBareJavaAndStoresIt) {
    Scene s;
    const QString java = s.installJava(QStringLiteral("17.0.8"));
    const QByteArray before = s.folder.read(QStringLiteral("conf.bd"));
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        TFJava* f = as(d);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Configuració"));
        EXPECT_EQ(f->Edit1->text(), QStringLiteral("/antic/java"));
        // Refused in turn: a missing file, two names close to the accepted java but not equal to
        // it, an empty text, and a folder, which exists but is no file.
        for (const QString& wrong : {QStringLiteral("/antic/java"), QStringLiteral("java.exe"), QStringLiteral("Java"),
                                     QStringLiteral(""), s.folder.file(QStringLiteral("jvm"))}) {
            typeInto(f->Edit1, wrong);
            s.rec.answer(plat::MsgResult::Ok);
            QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
            EXPECT_EQ(s.rec.texts().last(), kRutaIncorrecta) << wrong.toStdString();
            EXPECT_TRUE(f->isVisible());
        }
        // The raw bytes are compared, so even a rewrite with the same values would show.
        EXPECT_EQ(s.folder.read(QStringLiteral("conf.bd")), before);
        typeInto(f->Edit1, java);
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
    });
    {
        TFJava dlg;
        EXPECT_EQ(plat::execModal(&dlg), QDialog::Accepted);
    }
    EXPECT_EQ(s.javaValor(), java);
    QDomDocument d = s.conf();
    // The other sections survive the rewrite: the dialog changes one value inside the stored
    // document.
    EXPECT_EQ(GetIni(d).Get_Acrobat().Get_Valor(), QStringLiteral("lector"));
    EXPECT_EQ(GetIni(d).Get_Servlet().Get_Registrar(), QStringLiteral("/r"));
    EXPECT_EQ(GetIni(d).Get_Proxy().Get_Pwd(), QStringLiteral("x"));

    driver.then([&](QDialog* d) {
        // The bare name is accepted although the Scene's PATH has no java: it is not looked up
        // when stored.
        typeInto(as(d)->Edit1, QStringLiteral("java"));
        QTest::mouseClick(as(d)->BitBtn1, Qt::LeftButton);
    });
    TFJava dlg;
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Accepted);
    EXPECT_EQ(s.javaValor(), QStringLiteral("java"));
}

// Enter in the path field does what Acceptar does: a wrong path is refused, a right one stored.
TEST(TFJava, EnterInThePathAccepts) {
    Scene s;
    const QString java = s.installJava(QStringLiteral("17.0.8"));
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        TFJava* f = as(d);
        typeInto(f->Edit1, QStringLiteral("/no/hi/es/java"));
        s.rec.answer(plat::MsgResult::Ok);
        // The key goes to the field and not to the button, so what is tested is how Enter is
        // passed on.
        QTest::keyClick(f->Edit1, Qt::Key_Return);
        EXPECT_EQ(s.rec.texts(), QStringList{kRutaIncorrecta});
        EXPECT_TRUE(f->isVisible());
        typeInto(f->Edit1, java);
        QTest::keyClick(f->Edit1, Qt::Key_Return);
    });
    TFJava dlg;
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Accepted);
    EXPECT_EQ(s.javaValor(), java);
}

TEST(TFJava, Captions) {
    Scene s;
    TFJava dlg;
    EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Ruta de la màquina virtual Java (comando java). Versió 1.4 mínim."));
    EXPECT_TRUE(dlg.Label1->font().bold());
    EXPECT_EQ(dlg.MemoEx1->toPlainText(),
              QStringLiteral("Per a un correcte funcionament de l'aplicació, és necessari tenir instal·lat un visor PDF i "
                             "l'aplicació Java, a continuació estan els enllaços a les pàgines oficials per a descarregar-se "
                             "les aplicacions."));
    EXPECT_FALSE(dlg.MemoEx1->isEnabled());
    // Disabled, yet drawn in the window's text colour rather than greyed out.
    EXPECT_EQ(dlg.MemoEx1->palette().color(QPalette::Disabled, QPalette::Text),
              dlg.palette().color(QPalette::Active, QPalette::WindowText));
    const std::pair<QPushButton*, const char*> buttons[] = {{dlg.Bbuscar, "Cercar &ruta de la màquina virtual Java"},
                                                            {dlg.Badobe, "&Instal·lar Acrobat"},
                                                            {dlg.BJava, "Instal·lar &Java"},
                                                            {dlg.BitBtn1, "&Acceptar"},
                                                            {dlg.BitBtn2, "&Cancel·lar"}};
    for (const auto& [b, text] : buttons) EXPECT_EQ(b->text(), QString::fromUtf8(text)) << b->objectName().toStdString();
}

TEST(TFJava, WithoutConfigurationNothingIsShownOrStored) {
    Scene s;
    QFile::remove(s.folder.file(QStringLiteral("conf.bd")));
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        TFJava* f = as(d);
        EXPECT_EQ(f->Edit1->text(), QString());
        // This text is valid elsewhere, so the refusal here comes from the missing configuration
        // and not from the path.
        typeInto(f->Edit1, QStringLiteral("java"));
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());  // nothing stored, the dialog stays
        QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    });
    TFJava dlg;
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(s.folder.file(QStringLiteral("conf.bd"))));
    EXPECT_TRUE(s.rec.shown().empty());
}

TEST(TFJava, SearchFillsThePathOrSaysThereIsNoJava) {
    Scene s;
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        TFJava* f = as(d);
        s.rec.answer(plat::MsgResult::Ok);
        QTest::mouseClick(f->Bbuscar, Qt::LeftButton);
        EXPECT_EQ(s.rec.texts(), QStringList{MensajeSinJava()});
        EXPECT_EQ(f->Edit1->text(), QStringLiteral("/antic/java"));  // kept
        // Installed while the dialog is open: the search reads the registry at each press and not
        // just when the dialog is built.
        s.installJava(QStringLiteral("1.8.0_201"));
        const QString j45 = s.installJava(QStringLiteral("1.8.0_45"));
        QTest::mouseClick(f->Bbuscar, Qt::LeftButton);
        // Update 45 is expected although 201 is registered too, so the choice does not go by the
        // numeric size of the update; compared as text, "45" sorts after "201".
        EXPECT_EQ(f->Edit1->text(), j45);
        QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    });
    TFJava dlg;
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Rejected);
    EXPECT_EQ(s.javaValor(), QStringLiteral("/antic/java"));  // cancel stores nothing
}

TEST(TFJava, DownloadButtonsOpenTheInstallerAddresses) {
    Scene s;
    UrlCatcher catcher;
    // While this handler is set, https addresses reach the catcher and no browser opens. It
    // applies to the whole process, so it is removed right after the clicks.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    TFJava dlg;
    QTest::mouseClick(dlg.Badobe, Qt::LeftButton);
    QTest::mouseClick(dlg.BJava, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].path(), QStringLiteral("/pub/adobe/reader/win/9.x/9.0/esp/AdbeRdr90_es_ES.exe"));
    EXPECT_EQ(catcher.urls[1].path(), QStringLiteral("/webapps/download/AutoDL"));
    EXPECT_EQ(catcher.urls[1].query(), QStringLiteral("BundleId=11290"));
}

TEST(TFJava, StartUpStoresTheFoundRuntimeOrWarns) {
    {
        // A Scene per block keeps registry entries and recorded messages from reaching the next
        // case.
        Scene s;
        const QString java = s.installJava(QStringLiteral("21.0.2"));
        TFJava::ComprobarJavaInicio();
        EXPECT_EQ(s.javaValor(), java);
        EXPECT_TRUE(s.rec.shown().empty());
    }
    {
        Scene s;  // the registry names a folder without bin/java
        s.reg->PonerValor(TRaizRegistro::HKEY_LOCAL_MACHINE, kJre + QStringLiteral("\\11"), QStringLiteral("JavaHome"),
                          s.folder.file(QStringLiteral("buit")));
        s.rec.answer(plat::MsgResult::Ok);
        TFJava::ComprobarJavaInicio();
        // A registered runtime without its java file gives the wrong-path message, not the one for
        // no Java at all, and the stored path stays.
        EXPECT_EQ(s.rec.texts(), QStringList{kRutaIncorrecta});
        EXPECT_EQ(s.javaValor(), QStringLiteral("/antic/java"));
    }
    {
        Scene s;
        s.rec.answer(plat::MsgResult::Ok);
        TFJava::ComprobarJavaInicio();
        EXPECT_EQ(s.rec.texts(), QStringList{MensajeSinJava()});
    }
}

// The same runtime found at every start: the configuration file is left as it is (not replaced by a
// new file of the same content). A damaged file is reported once.
TEST(TFJava, StartUpRewritesTheConfigurationOnlyWhenThePathChanges) {
    Scene s;
    const QString java = s.installJava(QStringLiteral("21.0.2"));
    // The first start replaces the old path and so writes once; the second finds the same runtime
    // and must not write.
    TFJava::ComprobarJavaInicio();
    ASSERT_EQ(s.javaValor(), java);
    const QByteArray escrito = s.folder.read(QStringLiteral("conf.bd"));
    TFJava::ComprobarJavaInicio();
    // Each write enciphers under a fresh salt: equal bytes mean the file was not written again.
    EXPECT_EQ(s.folder.read(QStringLiteral("conf.bd")), escrito);
    EXPECT_TRUE(s.rec.shown().empty());

    // Deciphers well but is not well-formed XML, so the failure arises in parsing, after the
    // runtime was found.
    s.folder.write(QStringLiteral("conf.bd"), TCrypto().EncriptarStream("<ini><java>"));
    s.rec.answer(plat::MsgResult::Ok);
    TFJava::ComprobarJavaInicio();
    EXPECT_EQ(s.rec.shown().size(), 1u);
}

#include "test_java.moc"
