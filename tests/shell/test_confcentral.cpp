/*
 * Tests how the stored configuration becomes the request that an external checker reads, and how
 * the central configuration window launches that checker. The first tests stay in memory: conf
 * builds plain XML, CrearPeticionComprobacion turns it into a request, and aplanar reduces the
 * result to a list that esperado predicts. The window tests put an enciphered conf.bd in a
 * temporary program folder, click a button, and look at the message boxes, the launch and whether
 * check.xml is left behind. Answers and hooks have to be in place before the click that needs
 * them, since the click returns only when its work is done.
 */
#include "DoblesServicios.h"
#include "TestSupport.h"
#include "common/UTCrypto.h"
#include "common/Uxmlini.h"
#include "common/checkxml.h"
#include "shell/UFConfcentral.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The three-argument arg replaces the markers in one pass, so a value that itself contained %2
// would not be substituted again. Values go in without XML escaping: a caller passing < or & would
// get a document that does not parse. The password has characters outside ASCII, so toUtf8 must
// agree with the encoding named in the declaration.
QByteArray conf(const QString& activo, const QString& user, const QString& modo) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ini><proxy><activo>%1</activo><server>proxy.empresa.cat</server>"
               "<pport>3128</pport><autentificacion>si</autentificacion><user>%2</user><pwd>secret·€</pwd></proxy>"
               "<servlet><servidor>seu.oxalu.cat</servidor><puerto>8443</puerto><obtener>/zeriva/obtener</obtener>"
               "<procesar>/zeriva/procesar</procesar><registrar>/r</registrar><datosempresa>/d</datosempresa>"
               "<modo>%3</modo></servlet><acrobat><valor>x</valor></acrobat><java><valor>java</valor></java></ini>\n")
        .arg(activo, user, modo)
        .toUtf8();
}

// Every leaf element as "path=text", in document order: shows both the order and the texts.
void aplanar(const QDomElement& e, const QString& ruta, QStringList& out) {
    const QString aqui = ruta.isEmpty() ? e.tagName() : ruta + '/' + e.tagName();
    // An element without child elements is a leaf. An empty leaf still yields an entry, such as
    // usuario= for an empty proxy user, so a missing element and an empty one give different
    // lists.
    if (e.firstChildElement().isNull()) {
        out << aqui + '=' + e.text();
        return;
    }
    for (QDomElement h = e.firstChildElement(); !h.isNull(); h = h.nextSiblingElement()) aplanar(h, aqui, out);
}

QStringList aplanar(const QByteArray& xml) {
    QDomDocument doc;
    // EXPECT rather than ASSERT, because ASSERT can only leave a function that returns void.
    EXPECT_TRUE(doc.setContent(xml));
    QStringList out;
    aplanar(doc.documentElement(), QString(), out);
    return out;
}

// Builds the expected list in document order: five fixed entries, the caller's proxy entries, then
// two address blocks of six. For {"proxy=N"} that makes 5 + 1 + 12 = 18, so a missing, extra or
// moved element fails the comparison.
QStringList esperado(const QStringList& internet, const QString& ssl) {
    QStringList l = {"Vigrel/idioma=cat", "Vigrel/Acrobat/check=S", "Vigrel/Acrobat/version=5.0", "Vigrel/Java/check=S",
                     "Vigrel/Java/version=1.4"};
    for (const QString& i : internet) l << "Vigrel/conf_internet/" + i;
    for (const auto& [desc, ruta] : {std::pair{QStringLiteral("Obtenir codi OXALU"), QStringLiteral("/zeriva/obtener")},
                                     std::pair{QStringLiteral("Presentar Sol·licitud"), QStringLiteral("/zeriva/procesar")}}) {
        l << "Vigrel/urls/url/servidor=seu.oxalu.cat"
          << "Vigrel/urls/url/descripcion=" + desc << "Vigrel/urls/url/port=8443"
          << "Vigrel/urls/url/ssl=" + ssl << "Vigrel/urls/url/ruta=" + ruta << "Vigrel/urls/url/metodo=GET";
    }
    return l;
}

// Contains the user pep, so a case that expects this list has to pass that same user to conf.
const QStringList kConProxy = {"proxy=S", "servidor=proxy.empresa.cat", "port=3128", "usuario=pep", "password=secret·€"};

void escribirConf(const TempProgramFolder& folder, const QByteArray& xml) {
    folder.write(QStringLiteral("conf.bd"), TCrypto().EncriptarStream(xml));
}

}  // namespace

TEST(PeticionComprobacion, DesdeLaConfiguracion) {
    struct Case {
        QString activo, user, modo;
        QStringList internet;
        QString ssl;
    };
    const Case cases[] = {
        {"no", "pep", "False", {"proxy=N"}, "S"},  // direct: only the flag, whatever else is set
        {"", "pep", "True", {"proxy=N"}, "N"},     // only "si" means a proxy
        {"si", "pep", "False", kConProxy, "S"},
        {"si", "", "True", {"proxy=S", "servidor=proxy.empresa.cat", "port=3128", "usuario=", "password=secret·€"}, "N"},
        {"si", "pep", "", kConProxy, "N"},  // anything but "False" is plain HTTP
    };
    for (const Case& c : cases) {
        QDomDocument ini = CargarDocumentoIni(conf(c.activo, c.user, c.modo));
        // The request is compared after serialising, so the element order and the encoding of
        // accented texts are checked along with the values.
        const QByteArray xml = checkxml::SerializarVigrel(CrearPeticionComprobacion(GetIni(ini)));
        EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xml.toStdString();
        EXPECT_EQ(aplanar(xml), esperado(c.internet, c.ssl)) << c.activo.toStdString() << " " << c.modo.toStdString();
        // Searching the raw bytes shows that these elements are absent, not merely empty.
        EXPECT_FALSE(xml.contains("Certificados") || xml.contains("parametros")) << xml.toStdString();
    }
}

TEST(PeticionComprobacion, ElVerificadorLeeLoEscrito) {
    QDomDocument ini = CargarDocumentoIni(conf("si", "pep", "False"));
    QDomDocument doc;
    // Reads the written request back through GetVigrel, so writer and reader are tested against
    // each other and not just against a list of texts.
    ASSERT_TRUE(doc.setContent(checkxml::SerializarVigrel(CrearPeticionComprobacion(GetIni(ini)))));
    const checkxml::TXMLVigrelType v = checkxml::GetVigrel(doc);
    EXPECT_EQ(v.Get_Idioma(), QStringLiteral("cat"));
    ASSERT_EQ(v.Get_Urls().Count(), 2);
    EXPECT_EQ(v.Get_Urls().Get_Item(1).Get_Descripcion(), QStringLiteral("Presentar Sol·licitud"));
    EXPECT_EQ(v.Get_Conf_internet().Get_Password(), QStringLiteral("secret·€"));
    // Lists that the request leaves out read as empty, not as an error.
    EXPECT_EQ(v.Get_Certificados().Count(), 0);
    EXPECT_EQ(v.Get_Urls().Get_Item(0).Get_Parametros().Count(), 0);
    QDomDocument otro;
    // Well-formed XML with another root: the reader must throw rather than hand back an empty
    // request.
    otro.setContent(QByteArrayLiteral("<ini/>"));
    EXPECT_THROW(checkxml::GetVigrel(otro), std::runtime_error);
}

TEST(Confcentral, VentanaYBotones) {
    TFConfcentral c;
    c.show();
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Panell de configuració"));
    EXPECT_EQ(c.size(), QSize(370, 264));
    const std::pair<const char*, const char*> botones[] = {{"Bcomprovar", "Comprovar configuració"},
                                                           {"BConfInt", "Configurar Internet"},
                                                           {"BConfImp", "Configurar Impressió"},
                                                           {"BCancelar", "Sortir"}};
    for (const auto& [nombre, texto] : botones) {
        auto* b = c.findChild<QPushButton*>(QString::fromLatin1(nombre));
        // findChild gives null for an unknown name, so the pointer is asserted before its text is
        // read.
        ASSERT_TRUE(b) << nombre;
        EXPECT_EQ(b->text(), QString::fromUtf8(texto));
    }
    auto* banner = c.findChild<QLabel*>(QStringLiteral("JvGIFAnimator1"));
    ASSERT_TRUE(banner && banner->movie());
    EXPECT_EQ(banner->size(), QSize(200, 55));
    EXPECT_EQ(banner->movie()->state(), QMovie::Running);
    // A still picture has a single frame, so the count shows that the banner really is an
    // animation.
    EXPECT_GT(banner->movie()->frameCount(), 1);
    EXPECT_EQ(banner->movie()->currentImage().size(), QSize(200, 55));

    // The exit button and Escape are separate ways out, so the window is shown again between them.
    QTest::mouseClick(c.BCancelar, Qt::LeftButton);
    EXPECT_FALSE(c.isVisible());
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QTest::keyClick(&c, Qt::Key_Escape);
    EXPECT_FALSE(c.isVisible());
}

// The real launcher with a stand-in checker that records what it was given.
TEST(Confcentral, ComprobarArrancaElVerificadorEnLaCarpetaDelPrograma) {
    TempProgramFolder folder;
    escribirConf(folder, conf("si", "pep", "False"));
    folder.write(QStringLiteral("check.xml"), "stale");  // an old request is replaced
    // The old request is readable by others on purpose. Rewriting it in place would keep that
    // mode, so the 600 expected below shows that the new request has permissions of its own.
    QFile::setPermissions(folder.file("check.xml"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZERIVA_FAKE_VIGREL), folder.file(QStringLiteral("Vigrel"))));
    QFile::setPermissions(folder.file("Vigrel"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QTemporaryDir registro;
    // The checker is another process and learns from the environment where to leave its records,
    // so the variable must be set before the click.
    qputenv("FAKE_VIGREL_OUT", registro.path().toLocal8Bit());
    MessageRecorder rec;  // no box expected

    TFConfcentral c;
    c.show();
    QTest::mouseClick(c.Bcomprovar, Qt::LeftButton);
    qunsetenv("FAKE_VIGREL_OUT");

    // A file that cannot be opened reads as <missing>, which tells a checker that never ran from
    // one that wrote nothing. There is no waiting here: the click must have returned only after
    // the checker ended.
    auto leer = [&](const char* n) {
        QFile f(registro.filePath(QString::fromLatin1(n)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    EXPECT_EQ(leer("args.txt"), QByteArray("check.xml\n"));
    // Canonical paths on both sides, because a temporary folder reached through a symbolic link
    // would otherwise give two different texts for one place.
    EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(leer("cwd.txt"))).canonicalFilePath(),
              QFileInfo(folder.path()).canonicalFilePath());
    EXPECT_EQ(leer("mode.txt"), QByteArray("600"));
    EXPECT_EQ(aplanar(leer("request.xml")), esperado(kConProxy, "S"));
    // The request holds the proxy password in readable form, so it must be gone once the checker
    // has finished.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("check.xml"))));
    EXPECT_TRUE(c.isEnabled());
    EXPECT_TRUE(rec.shown().empty());
}

TEST(Confcentral, SinVerificadorMuestraElErrorYSeRehabilita) {
    TempProgramFolder folder;
    escribirConf(folder, conf("no", "", "True"));
    MessageRecorder rec;
    // Queued before the click, since the box is answered while the click is still being handled.
    // No Vigrel was put in the folder, so the launch itself fails.
    rec.answer(plat::MsgResult::Ok);
    TFConfcentral c;
    c.show();
    QTest::mouseClick(c.Bcomprovar, Qt::LeftButton);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, QStringLiteral("Error:Error ejecutando comando."));
    EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Error);
    EXPECT_EQ(rec.shown()[0].buttons, plat::MsgButtons::Ok);
    EXPECT_TRUE(c.isEnabled());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("check.xml"))));
}

TEST(Confcentral, EsperaDeshabilitadoYBorraLaPeticionSiempre) {
    TempProgramFolder folder;
    escribirConf(folder, conf("si", "pep", "True"));
    VerificadorPrueba verificador;
    TFConfcentral c;
    c.show();
    bool deshabilitado = false;
    QFileDevice::Permissions permisos;
    // Runs while the checker counts as working, the one moment when the disabled window and the
    // request file can be seen; after the click both states are over.
    verificador.mientras = [&] {
        deshabilitado = !c.isEnabled();
        permisos = QFileInfo(folder.file(QStringLiteral("check.xml"))).permissions();
    };
    QTest::mouseClick(c.Bcomprovar, Qt::LeftButton);
    EXPECT_EQ(verificador.veces, 1);
    EXPECT_EQ(verificador.programa, folder.file(QStringLiteral("Vigrel")));
    EXPECT_EQ(verificador.argumentos, QStringList{QStringLiteral("check.xml")});
    EXPECT_EQ(verificador.carpeta, folder.path());
    EXPECT_TRUE(deshabilitado);
    // On Unix, Qt also reports the User flags for the process's own user, so they are masked out.
    // What remains must be owner read and write, with nothing for group or others.
    EXPECT_EQ(permisos & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("check.xml"))));
    EXPECT_TRUE(c.isEnabled());

    // The configuration cannot be read: the error, and neither a request nor a checker.
    QFile::remove(folder.file(QStringLiteral("conf.bd")));
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    QTest::mouseClick(c.Bcomprovar, Qt::LeftButton);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, QStringLiteral("Error:No existeix el fitxer ") + folder.file(QStringLiteral("conf.bd")));
    // Still 1 from the first click: the unreadable configuration stops the command before any
    // launch.
    EXPECT_EQ(verificador.veces, 1);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("check.xml"))));
    EXPECT_TRUE(c.isEnabled());
}

TEST(Confcentral, AbreLosAjustesDeConexionYDeJava) {
    TempProgramFolder folder;
    escribirConf(folder, conf("no", "", "True"));
    MessageRecorder rec;  // no box expected
    ModalDriver modal;
    QString clase, titulo;
    bool sinDueno = false;
    // Copies what the checks need while the dialog lives, then rejects it, because the click does
    // not return until the modal dialog closes.
    auto mirar = [&](QDialog* d) {
        clase = QString::fromLatin1(d->metaObject()->className());
        titulo = d->windowTitle();
        sinDueno = d->parent() == nullptr;
        d->reject();
    };
    modal.then(mirar);
    TFConfcentral c;
    c.show();
    QTest::mouseClick(c.BConfInt, Qt::LeftButton);
    EXPECT_EQ(clase, QStringLiteral("TFConexionInternet"));
    EXPECT_TRUE(sinDueno);
    // A queued step serves one dialog, so the same function is queued again for the second button.
    modal.then(mirar);
    QTest::mouseClick(c.BConfImp, Qt::LeftButton);
    EXPECT_EQ(clase, QStringLiteral("TFJava"));
    EXPECT_EQ(titulo, QStringLiteral("Configuració"));
    EXPECT_EQ(modal.count(), 2);
    EXPECT_TRUE(c.isVisible());
}
