#include "TestSupport.h"
#include "common/UTCrypto.h"
#include "common/Uxmlini.h"
#include "framework/UAyuda00.h"
#include "submission/UConfProxy.h"
#include "shell/UFConfiguracion.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const QString kErr = QStringLiteral("ERROR al leer el fichero de configuración:\n");
const QString kMsgProxy = QStringLiteral("Los campos servidor y puerto en la configuración del PROXY no pueden estar vacíos.");
const QString kMsgCred =
    QStringLiteral("Los campos usuario y contraseña en la configuración del PROXY no pueden estar vacíos.");

QByteArray confXml(const QString& activo, const QString& server, const QString& pport, const QString& aut, const QString& user,
                   const QString& pwd, const QString& modo = QStringLiteral("False")) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ini><proxy><activo>%1</activo><server>%2</server><pport>%3</pport>"
               "<autentificacion>%4</autentificacion><user>%5</user><pwd>%6</pwd></proxy>"
               "<servlet><servidor>srv.agencia.cat</servidor><puerto>8443</puerto><obtener>/z/obtener</obtener>"
               "<procesar>/z/procesar</procesar><registrar>/z/registrar</registrar><datosempresa>/z/empresa</datosempresa>"
               "<modo>%7</modo></servlet><acrobat><valor>lector pdf</valor></acrobat><java><valor>java</valor></java>"
               "<nota>text que ningú no toca</nota></ini>")
        .arg(activo, server, pport, aut, user, pwd, modo)
        .toUtf8();
}

// A program folder with conf.bd and a chosen system proxy.
struct Scene {
    TempProgramFolder folder;
    MessageRecorder rec;
    explicit Scene(const QString& systemProxy = QString()) {
        EstablecerFuenteProxySistema([systemProxy] { return systemProxy; });
    }
    ~Scene() { EstablecerFuenteProxySistema(nullptr); }
    void writeConf(const QByteArray& xml) const { folder.write(QStringLiteral("conf.bd"), TCrypto().EncriptarStream(xml)); }
    QByteArray confBytes() const { return folder.read(QStringLiteral("conf.bd")); }
    QString value(const char* parent, const char* child) const {
        QDomDocument doc = CargarDocumentoIni(TCrypto().DesencriptarStream(confBytes()));
        return doc.documentElement().firstChildElement(parent).firstChildElement(child).text();
    }
    // Each {parent, child, value} as conf.bd now holds it.
    struct Valor {
        const char* parent;
        const char* child;
        const char* value;
    };
    void expectValues(std::initializer_list<Valor> valores) const {
        for (const Valor& v : valores)
            EXPECT_EQ(value(v.parent, v.child), QString::fromUtf8(v.value)) << v.parent << "/" << v.child;
    }
    void expectBox(const QString& text) { rec.answer(plat::MsgResult::Ok), expected << text; }
    QStringList expected;
};

// Clicks a check box or option on its indicator (the middle of a wide one may miss its label).
void clickButton(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

void clickAction(TFConexionInternet* d, QAction* a) {
    QTest::mouseClick(d->ActionToolBar1->widgetForAction(a), Qt::LeftButton);
}

TFConexionInternet* as(QDialog* d) {
    auto* f = qobject_cast<TFConexionInternet*>(d);
    EXPECT_NE(f, nullptr);
    return f;
}

}  // namespace

TEST(ConfProxy, SystemProxyTexts) {
    struct Case {
        QString text, host;
        int port;
    };
    const Case cases[] = {
        {"proxy.local:8080", "proxy.local", 8080},
        {"http=p1:80;https=p2:443", "p1", 80},
        {"ftp=f:21;http=h:3128", "h", 3128},
        {"https=p2:443;http=p1:81", "p1", 81},
        {"p:abc", "p", 0},
        {"proxyhost", "", 0},
        {"http=proxyhost;https=p2:443", "", 0},
        {"ftp=f:21", "", 0},  // no http entry: no proxy (not the host "ftp=f")
        {"https=p2:443", "", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        EstablecerFuenteProxySistema([&] { return c.text; });
        const TProxyProtocolo p = ObtenerProxyHttp();
        EXPECT_EQ(p.host, c.host) << c.text.toStdString();
        EXPECT_EQ(p.port, c.port) << c.text.toStdString();
    }
    EstablecerFuenteProxySistema([] { return QStringLiteral("http=p1:80;https=p2:443"); });
    EXPECT_EQ(ObtenerProxyProtocolo(QStringLiteral("https")).host, QStringLiteral("p2"));
    EstablecerFuenteProxySistema(nullptr);
}

TEST(ConfProxy, LinuxEnvironmentBecomesTheTextForm) {
    struct Env {
        const char* name;
        QByteArray old;
    };
    Env envs[] = {{"http_proxy", {}},  {"https_proxy", {}}, {"HTTP_PROXY", {}},
                  {"HTTPS_PROXY", {}}, {"no_proxy", {}},    {"all_proxy", {}}};
    for (Env& e : envs) e.old = qgetenv(e.name), qunsetenv(e.name);
    EXPECT_EQ(LeerProxySistema(), QString());
    qputenv("http_proxy", "http://usuari:clau@prx.local:3128/");
    EXPECT_EQ(LeerProxySistema(), QStringLiteral("prx.local:3128"));
    qputenv("https_proxy", "http://sec.local:8443");
    EXPECT_EQ(LeerProxySistema(), QStringLiteral("http=prx.local:3128;https=sec.local:8443"));
    EXPECT_EQ(ObtenerProxyHttp().host, QStringLiteral("prx.local"));
    qunsetenv("http_proxy");
    EXPECT_EQ(LeerProxySistema(), QStringLiteral("https=sec.local:8443"));
    EXPECT_EQ(ObtenerProxyHttp().host, QString());
    for (Env& e : envs) {
        if (e.old.isNull()) qunsetenv(e.name);
        else qputenv(e.name, e.old);
    }
}

TEST(TFConexionInternet, CaptionsAndInitialState) {
    Scene s;
    s.writeConf(confXml("no", "", "", "no", "", ""));
    TFConexionInternet dlg;
    EXPECT_EQ(dlg.size(), QSize(449, 326));
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
    const std::pair<QObject*, const char*> captions[] = {
        {dlg.Label3, "CONFIGURACIÓ DEL SERVIDOR PROXY"},
        {dlg.Btobtenir, "Obtenir Configuració Internet"},
        {dlg.RadioButton1, "Connexió directa a internet"},
        {dlg.RadioButton2, "Accés mitjançant servidor PROXY"},
        {dlg.GroupBox2, "Configuració del PROXY"},
        {dlg.Label6, "Servidor:"},
        {dlg.Label7, "Port:"},
        {dlg.CheckBox1, "Es requereix autenticació mitjançant usuari i contrasenya"},
        {dlg.Label8, "Usuari:"},
        {dlg.Label9, "Contrasenya:"},
        {dlg.Action1, "Accepta"},
        {dlg.Action2, "Cancel·la"},
        {dlg.Action3, "A&juda"},
        {dlg.GroupBox1, "Adreça d'enviament de dades"},
        {dlg.estandard, "Estàndard"},
        {dlg.segur, "Segur (https)"},
        {dlg.obtener_proxy, "&Obtenir configuració"},
    };
    for (const auto& [o, text] : captions) {
        QString shown;
        if (auto* l = qobject_cast<QLabel*>(o)) shown = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(o)) shown = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(o)) shown = g->title();
        else if (auto* a = qobject_cast<QAction*>(o)) shown = a->text();
        EXPECT_EQ(shown, QString::fromUtf8(text)) << o->objectName().toStdString();
    }
    EXPECT_TRUE(dlg.Label3->font().bold());
    EXPECT_EQ(dlg.Edit2->maxLength(), 5);
    EXPECT_EQ(dlg.puerto->maxLength(), 5);
    EXPECT_TRUE(dlg.RadioButton1->isChecked());
    EXPECT_FALSE(dlg.GroupBox2->isEnabled());
    EXPECT_FALSE(dlg.usuario->isEnabled());
    EXPECT_FALSE(dlg.password->isEnabled());
    EXPECT_TRUE(dlg.GroupBox1->isHidden());
    EXPECT_TRUE(dlg.obtener_proxy->isHidden());
}

TEST(TFConexionInternet, OpensWithTheStoredProxyAndAcceptsADirectConnection) {
    Scene s(QStringLiteral("sys.proxy:8080"));
    s.writeConf(confXml("si", "p.local", "3128", "si", "usu", "secret", "xyz"));
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        TFConexionInternet* f = as(d);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Assistent de configuració del servidor"));
        EXPECT_TRUE(f->RadioButton2->isChecked());
        EXPECT_TRUE(f->GroupBox2->isEnabled());
        EXPECT_EQ(f->Edit1->text(), QStringLiteral("p.local"));
        EXPECT_EQ(f->Edit2->text(), QStringLiteral("3128"));
        EXPECT_TRUE(f->CheckBox1->isChecked());
        EXPECT_TRUE(f->usuario->isEnabled());
        EXPECT_EQ(f->usuario->text(), QStringLiteral("usu"));
        EXPECT_EQ(f->password->text(), QStringLiteral("secret"));
        EXPECT_EQ(f->password->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(f->GroupBox1->isVisible());
        EXPECT_EQ(f->servidor->text(), QStringLiteral("srv.agencia.cat"));
        EXPECT_TRUE(f->estandard->isChecked());  // "xyz" is plain HTTP
        clickButton(f->RadioButton1);
        EXPECT_FALSE(f->GroupBox2->isEnabled());
        EXPECT_EQ(f->Edit1->text(), QString());
        EXPECT_FALSE(f->CheckBox1->isChecked());
        EXPECT_EQ(f->usuario->text(), QString());
        clickAction(f, f->Action1);
    });
    TFConexionInternet dlg;
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Accepted);
    s.expectValues({{"proxy", "activo", "no"},
                    {"proxy", "server", ""},
                    {"proxy", "pport", ""},
                    {"proxy", "user", ""},
                    {"proxy", "pwd", ""},
                    {"proxy", "autentificacion", "no"},
                    {"servlet", "modo", "True"},
                    {"servlet", "servidor", "srv.agencia.cat"},
                    {"servlet", "puerto", "8443"},
                    {"servlet", "obtener", "/z/obtener"},
                    {"servlet", "registrar", "/z/registrar"},
                    {"servlet", "procesar", "/z/procesar"},
                    {"acrobat", "valor", "lector pdf"},
                    {"java", "valor", "java"}});
    EXPECT_EQ(
        CargarDocumentoIni(TCrypto().DesencriptarStream(s.confBytes())).documentElement().firstChildElement("nota").text(),
        QStringLiteral("text que ningú no toca"));
    EXPECT_TRUE(s.rec.shown().empty());
}

TEST(TFConexionInternet, ProxyOptionProposesTheSystemProxyAndStoresCredentials) {
    Scene s(QStringLiteral("http=sys.proxy:8080;https=s2:443"));
    s.writeConf(confXml("no", "", "", "no", "", ""));
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        TFConexionInternet* f = as(d);
        EXPECT_TRUE(f->RadioButton1->isChecked());
        EXPECT_FALSE(f->GroupBox2->isEnabled());
        EXPECT_TRUE(f->segur->isChecked());
        EXPECT_FALSE(f->estandard->isChecked());
        clickButton(f->RadioButton2);
        EXPECT_EQ(f->Edit1->text(), QStringLiteral("sys.proxy"));
        EXPECT_EQ(f->Edit2->text(), QStringLiteral("8080"));
        EXPECT_FALSE(f->usuario->isEnabled());
        clickButton(f->CheckBox1);
        EXPECT_TRUE(f->usuario->isEnabled());
        QTest::keyClicks(f->usuario, QStringLiteral("pere"));
        QTest::keyClicks(f->password, QStringLiteral("clau;<&>"));
        clickAction(f, f->Action1);
    });
    TFConexionInternet dlg;
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Accepted);
    s.expectValues({{"proxy", "activo", "si"},
                    {"proxy", "server", "sys.proxy"},
                    {"proxy", "pport", "8080"},
                    {"proxy", "autentificacion", "si"},
                    {"proxy", "user", "pere"},
                    {"proxy", "pwd", "clau;<&>"},
                    {"servlet", "modo", "False"}});
}

TEST(TFConexionInternet, EmptyFieldsAreRefusedWithTheFocusWhereTheyAre) {
    Scene s;  // no system proxy
    s.writeConf(confXml("si", "", "", "no", "", ""));
    const QByteArray before = s.confBytes();
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        TFConexionInternet* f = as(d);
        EXPECT_TRUE(f->RadioButton2->isChecked());
        EXPECT_EQ(f->Edit1->text(), QString());
        s.expectBox(kMsgProxy);
        clickAction(f, f->Action1);
        EXPECT_EQ(f->focusWidget(), f->Edit1);
        QTest::keyClicks(f->Edit1, QStringLiteral("prx"));
        QTest::keyClick(f->Edit1, Qt::Key_Return);  // Enter in the host field does not accept
        s.expectBox(kMsgProxy);
        clickAction(f, f->Action1);
        EXPECT_EQ(f->focusWidget(), f->Edit2);
        QTest::keyClicks(f->Edit2, QStringLiteral("3a1b28999"));  // digits only, five at most
        EXPECT_EQ(f->Edit2->text(), QStringLiteral("31289"));
        clickButton(f->CheckBox1);
        s.expectBox(kMsgCred);
        QTest::keyClick(f->Edit2, Qt::Key_Return);  // Enter in the port accepts
        EXPECT_EQ(f->focusWidget(), f->usuario);
        QTest::keyClicks(f->usuario, QStringLiteral("u"));
        s.expectBox(kMsgCred);
        clickAction(f, f->Action1);
        EXPECT_EQ(f->focusWidget(), f->password);
        EXPECT_EQ(s.confBytes(), before);
        clickAction(f, f->Action2);
    });
    TFConexionInternet dlg;
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Rejected);
    EXPECT_EQ(s.rec.texts(), s.expected);
    EXPECT_EQ(s.confBytes(), before);
}

TEST(TFConexionInternet, ServerSettingsUnreadAtOpeningAreNotOverwritten) {
    Scene s;
    const QString path = s.folder.file(QStringLiteral("conf.bd"));
    s.expectBox(kErr + QStringLiteral("No existeix el fitxer ") + path);
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        TFConexionInternet* f = as(d);
        EXPECT_EQ(f->servidor->text(), QString());
        s.writeConf(confXml("si", "p", "1", "no", "", ""));  // readable again by the time of accept
        clickAction(f, f->Action1);
    });
    TFConexionInternet dlg;
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Accepted);
    EXPECT_EQ(s.rec.texts(), s.expected);
    s.expectValues({{"proxy", "activo", "no"},
                    {"servlet", "servidor", "srv.agencia.cat"},
                    {"servlet", "puerto", "8443"},
                    {"servlet", "obtener", "/z/obtener"},
                    {"servlet", "modo", "False"}});
}

TEST(TFConexionInternet, UnreadableAtAcceptKeepsTheDialogOpen) {
    Scene s;
    s.writeConf(confXml("no", "", "", "no", "", ""));
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        TFConexionInternet* f = as(d);
        s.folder.write(QStringLiteral("conf.bd"), TCrypto().EncriptarStream("<ini><proxy>"));
        const QByteArray damaged = s.confBytes();
        s.rec.answer(plat::MsgResult::Ok);
        clickAction(f, f->Action1);
        ASSERT_EQ(s.rec.shown().size(), 1u);
        EXPECT_TRUE(s.rec.shown()[0].text.startsWith(kErr)) << s.rec.shown()[0].text.toStdString();
        EXPECT_GT(s.rec.shown()[0].text.size(), kErr.size());
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(s.confBytes(), damaged);
        clickAction(f, f->Action2);
    });
    TFConexionInternet dlg;
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Rejected);
}

TEST(TFConexionInternet, FirstRunProposesTheSystemProxyAndDeletesTheMarker) {
    {
        Scene s(QStringLiteral("sys.proxy:8080"));
        s.writeConf(confXml("no", "", "", "si", "u", "p"));
        s.folder.copyFromBuild(QStringLiteral("Llistats/primera.bd"));
        TFConexionInternet dlg;
        EXPECT_FALSE(QFile::exists(s.folder.file(QStringLiteral("Llistats/primera.bd"))));
        EXPECT_TRUE(dlg.RadioButton2->isChecked());
        EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("sys.proxy"));
        EXPECT_EQ(dlg.Edit2->text(), QStringLiteral("8080"));
        EXPECT_FALSE(dlg.CheckBox1->isChecked());
        EXPECT_EQ(dlg.usuario->text(), QString());
        EXPECT_EQ(dlg.ruta->text(), QStringLiteral("/z/obtener"));
        EXPECT_TRUE(dlg.segur->isChecked());
        // From now on the stored settings show.
        TFConexionInternet again;
        EXPECT_TRUE(again.RadioButton1->isChecked());
    }
    {
        Scene s;  // no system proxy: the direct option
        s.writeConf(confXml("si", "p", "1", "no", "", ""));
        s.folder.write(QStringLiteral("Llistats/primera.bd"), "x");
        TFConexionInternet dlg;
        EXPECT_TRUE(dlg.RadioButton1->isChecked());
        EXPECT_EQ(dlg.Edit1->text(), QString());
    }
    {
        Scene s(QStringLiteral("sys.proxy:8080"));
        s.folder.write(QStringLiteral("conf.bd"), QByteArray(40, 'z'));  // deciphers to no XML
        s.folder.write(QStringLiteral("Llistats/primera.bd"), "x");
        s.rec.answer(plat::MsgResult::Ok);
        TFConexionInternet dlg;
        ASSERT_EQ(s.rec.shown().size(), 1u);
        EXPECT_TRUE(s.rec.shown()[0].text.startsWith(kErr)) << s.rec.shown()[0].text.toStdString();
        EXPECT_EQ(s.rec.shown()[0].kind, plat::MsgKind::Information);
        EXPECT_FALSE(QFile::exists(s.folder.file(QStringLiteral("Llistats/primera.bd"))));
    }
}

// The shipped conf.bd and first-run marker, as a fresh installation has them.
TEST(TFConexionInternet, FirstRunWithTheShippedFiles) {
    Scene s(QStringLiteral("p:abc"));  // a port that is no number: the host alone is proposed
    s.folder.copyFromBuild(QStringLiteral("conf.bd"));
    s.folder.copyFromBuild(QStringLiteral("Llistats/primera.bd"));
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        TFConexionInternet* f = as(d);
        EXPECT_FALSE(QFile::exists(s.folder.file(QStringLiteral("Llistats/primera.bd"))));
        EXPECT_TRUE(f->RadioButton2->isChecked());
        EXPECT_EQ(f->Edit1->text(), QStringLiteral("p"));
        EXPECT_EQ(f->Edit2->text(), QString());
        EXPECT_EQ(f->servidor->text(), QStringLiteral("localhost"));
        EXPECT_EQ(f->puerto->text(), QStringLiteral("8443"));
        EXPECT_EQ(f->ruta->text(), QStringLiteral("/zeriva/obtener"));
        EXPECT_TRUE(f->segur->isChecked());
        s.expectBox(kMsgProxy);
        clickAction(f, f->Action1);
        EXPECT_EQ(f->focusWidget(), f->Edit2);
        QTest::keyClicks(f->Edit2, QStringLiteral("3128"));
        QTest::keyClick(f->Edit2, Qt::Key_Return);
    });
    {
        TFConexionInternet dlg;
        EXPECT_EQ(plat::execModal(&dlg), QDialog::Accepted);
    }
    EXPECT_EQ(s.rec.texts(), s.expected);
    s.expectValues({{"proxy", "activo", "si"},
                    {"proxy", "server", "p"},
                    {"proxy", "pport", "3128"},
                    {"proxy", "autentificacion", "no"},
                    {"servlet", "servidor", "localhost"},
                    {"servlet", "puerto", "8443"},
                    {"servlet", "obtener", "/zeriva/obtener"},
                    {"servlet", "procesar", "/zeriva/procesar"},
                    {"servlet", "registrar", "/zeriva/registrar"},
                    {"servlet", "datosempresa", "/zeriva/datosempresa"},
                    {"servlet", "modo", "False"}});
    // The second opening shows what was stored, not the system's proxy.
    EstablecerFuenteProxySistema([] { return QStringLiteral("otro:8080"); });
    TFConexionInternet again;
    EXPECT_TRUE(again.RadioButton2->isChecked());
    EXPECT_EQ(again.Edit1->text(), QStringLiteral("p"));
    EXPECT_EQ(again.Edit2->text(), QStringLiteral("3128"));
}

TEST(TFConexionInternet, HelpOpensTheHelpPage) {
    Scene s;
    s.writeConf(confXml("no", "", "", "no", "", ""));
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        TFConexionInternet* f = as(d);
        clickAction(f, f->Action3);  // no page in the help folder: nothing
        s.folder.write(QStringLiteral("Ajuda/ajuda_sensecodi.rvf"),
                       "<html><body><p>Ajuda de la connexi\xC3\xB3</p></body></html>");
        clickAction(f, f->Action3);
        clickAction(f, f->Action2);
    });
    driver.then([&](QDialog* d) {
        auto* help = qobject_cast<TFAyuda00*>(d);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->windowTitle(), QStringLiteral("Ajuda"));
        EXPECT_EQ(help->Accepta()->text(), QStringLiteral("&Accepta"));
        EXPECT_EQ(help->size(), QSize(450, 450));
        EXPECT_TRUE(help->Memo()->toPlainText().contains(QStringLiteral("Ajuda de la connexió")));
        help->accept();
    });
    TFConexionInternet dlg;
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Rejected);
    EXPECT_EQ(driver.count(), 2);
}

// Tab reaches the three buttons, also on a desktop that asks Tab to go through text fields only.
TEST(TFConexionInternet, TabReachesItsButtonsWhateverTheDesktop) {
    Scene s;
    s.writeConf(confXml("no", "", "", "no", "", ""));
    TabSoloEnTextos escritorio;
    TFConexionInternet dlg;
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.Btobtenir->setFocus(Qt::TabFocusReason);
    QStringList acciones;
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* foco = QApplication::focusWidget();
        if (foco == dlg.Btobtenir) break;
        if (auto* b = qobject_cast<QToolButton*>(foco); b && b->defaultAction()) acciones << b->defaultAction()->objectName();
    }
    EXPECT_TRUE(dlg.Btobtenir->hasFocus());
    EXPECT_EQ(acciones, QStringList({"Action1", "Action2", "Action3"}));
}
