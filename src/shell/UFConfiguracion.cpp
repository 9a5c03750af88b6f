#include "shell/UFConfiguracion.h"

#include "common/UConstantes.h"
#include "common/Uxmlini.h"
#include "platform/UTabulacion.h"
#include "framework/UAyuda00.h"
#include "platform/MessageBoxes.h"
#include "shell/UIconos.h"
#include "platform/ModalForms.h"
#include "platform/ProgramFolder.h"
#include "submission/UConfProxy.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

namespace {

const QString kErrorLectura = QStringLiteral("ERROR al leer el fichero de configuración:");

template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QString rutaPrimera() { return plat::programPath(constantes::CarpetaListados() + QStringLiteral("primera.bd")); }

}  // namespace

TFConexionInternet::TFConexionInternet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FConexionInternet"));
    setWindowTitle(QStringLiteral("Assistent de configuració del servidor"));
    setFixedSize(449, 326);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 6);
    root->setSpacing(4);

    auto* top = new QHBoxLayout;
    ConfInternet = named(new QLabel(this), "ConfInternet");
    ConfInternet->setPixmap(IconoEstandar(QStyle::SP_DriveNetIcon).pixmap(40, 40));
    top->addWidget(ConfInternet);
    auto* panel2 = named(new QWidget(this), "Panel2");
    auto* p2 = new QHBoxLayout(panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    Label3 = named(new QLabel(QStringLiteral("CONFIGURACIÓ DEL SERVIDOR PROXY"), panel2), "Label3");
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    p2->addWidget(Label3);
    top->addWidget(panel2, 1);
    root->addLayout(top);

    Btobtenir =
        named(new QPushButton(IconoEstandar(QStyle::SP_BrowserReload), QStringLiteral("Obtenir Configuració Internet"), this),
              "Btobtenir");
    Btobtenir->setAutoDefault(false);
    root->addWidget(Btobtenir, 0, Qt::AlignLeft);

    RadioButton1 = named(new QRadioButton(QStringLiteral("Connexió directa a internet"), this), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Accés mitjançant servidor PROXY"), this), "RadioButton2");
    RadioButton1->setChecked(true);
    root->addWidget(RadioButton1);
    root->addWidget(RadioButton2);

    GroupBox2 = named(new QGroupBox(QStringLiteral("Configuració del PROXY"), this), "GroupBox2");
    auto* g2 = new QGridLayout(GroupBox2);
    g2->setVerticalSpacing(3);
    Label6 = named(new QLabel(QStringLiteral("Servidor:"), GroupBox2), "Label6");
    Edit1 = named(new QLineEdit(GroupBox2), "Edit1");
    Label7 = named(new QLabel(QStringLiteral("Port:"), GroupBox2), "Label7");
    Edit2 = named(new QLineEdit(GroupBox2), "Edit2");
    Edit2->setMaxLength(5);
    Edit2->setMaximumWidth(70);
    CheckBox1 = named(new QCheckBox(QStringLiteral("Es requereix autenticació mitjançant usuari i contrasenya"), GroupBox2),
                      "CheckBox1");
    Label8 = named(new QLabel(QStringLiteral("Usuari:"), GroupBox2), "Label8");
    usuario = named(new QLineEdit(GroupBox2), "usuario");
    Label9 = named(new QLabel(QStringLiteral("Contrasenya:"), GroupBox2), "Label9");
    password = named(new QLineEdit(GroupBox2), "password");
    password->setEchoMode(QLineEdit::Password);
    password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Label6->setBuddy(Edit1);
    Label7->setBuddy(Edit2);
    Label8->setBuddy(usuario);
    Label9->setBuddy(password);
    g2->addWidget(Label6, 0, 0);
    g2->addWidget(Edit1, 0, 1);
    g2->addWidget(Label7, 0, 2);
    g2->addWidget(Edit2, 0, 3);
    g2->addWidget(CheckBox1, 1, 0, 1, 4);
    g2->addWidget(Label8, 2, 0);
    g2->addWidget(usuario, 2, 1, 1, 3);
    g2->addWidget(Label9, 3, 0);
    g2->addWidget(password, 3, 1, 1, 3);
    root->addWidget(GroupBox2);

    // The agency server's settings: never shown.
    GroupBox1 = named(new QGroupBox(QStringLiteral("Adreça d'enviament de dades"), this), "GroupBox1");
    auto* g1 = new QGridLayout(GroupBox1);
    servidor = named(new QLineEdit(GroupBox1), "servidor");
    puerto = named(new QLineEdit(GroupBox1), "puerto");
    puerto->setMaxLength(5);
    ruta = named(new QLineEdit(GroupBox1), "ruta");
    estandard = named(new QCheckBox(QStringLiteral("Estàndard"), GroupBox1), "estandard");
    segur = named(new QCheckBox(QStringLiteral("Segur (https)"), GroupBox1), "segur");
    estandard->setChecked(true);
    obtener_proxy = named(new QPushButton(QStringLiteral("&Obtenir configuració"), GroupBox1), "obtener_proxy");
    obtener_proxy->setAutoDefault(false);
    g1->addWidget(new QLabel(QStringLiteral("Servidor:"), GroupBox1), 0, 0);
    g1->addWidget(servidor, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("Port"), GroupBox1), 1, 0);
    g1->addWidget(puerto, 1, 1);
    g1->addWidget(new QLabel(QStringLiteral("Ruta:"), GroupBox1), 2, 0);
    g1->addWidget(ruta, 2, 1);
    g1->addWidget(named(new QLabel(QStringLiteral("Mode de connexió"), GroupBox1), "Label1"), 3, 0);
    g1->addWidget(estandard, 3, 1);
    g1->addWidget(segur, 4, 1);
    g1->addWidget(obtener_proxy, 5, 1);
    GroupBox1->hide();
    obtener_proxy->hide();
    root->addWidget(GroupBox1);

    root->addStretch(1);
    ActionToolBar1 = named(new QToolBar(this), "ActionToolBar1");
    ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Action1 =
        named(ActionToolBar1->addAction(IconoEstandar(QStyle::SP_DialogApplyButton), QStringLiteral("Accepta")), "Action1");
    Action2 =
        named(ActionToolBar1->addAction(IconoEstandar(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel·la")), "Action2");
    Action3 = named(ActionToolBar1->addAction(IconoEstandar(QStyle::SP_DialogHelpButton), QStringLiteral("A&juda")), "Action3");
    tabulacion::BotonesEnTabulacion(ActionToolBar1);
    root->addWidget(ActionToolBar1, 0, Qt::AlignHCenter);

    // Ports take digits only.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    Edit2->setValidator(digits);
    puerto->setValidator(digits);

    // Initial state: direct connection, nothing of the proxy editable.
    GroupBox2->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{Label8, Label9, usuario, password}) w->setEnabled(false);

    connect(Btobtenir, &QPushButton::clicked, this, [this] { BtobtenirClick(); });
    connect(obtener_proxy, &QPushButton::clicked, this, [this] { obtener_proxyClick(); });
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RadioButton1Click();
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RadioButton2Click();
    });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { CheckBox1Click(on); });
    connect(estandard, &QCheckBox::toggled, this, [this](bool on) { segur->setChecked(!on); });
    connect(segur, &QCheckBox::toggled, this, [this](bool on) { estandard->setChecked(!on); });
    connect(Action1, &QAction::triggered, this, [this] { Action1Execute(); });
    connect(Action2, &QAction::triggered, this, [this] { Action2Execute(); });
    connect(Action3, &QAction::triggered, this, [this] { Action3Execute(); });

    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    FormCreate();
}

void TFConexionInternet::CargarServidor(const TXMLServletType& s) {
    servidor->setText(s.Get_Servidor());
    puerto->setText(s.Get_Puerto());
    ruta->setText(s.Get_Obtener());
    if (s.Get_Modo() == QLatin1String("False")) segur->setChecked(true);
    servidorCargado_ = true;
}

void TFConexionInternet::FormCreate() {
    const QString primera = rutaPrimera();
    if (QFile::exists(primera)) {
        try {
            QDomDocument doc = LeerConfiguracion();
            const TXMLIniType ini = GetIni(doc);
            BtobtenirClick();
            CargarServidor(ini.Get_Servlet());
        } catch (const std::exception& e) {
            plat::information(kErrorLectura + QLatin1Char('\n') + QString::fromUtf8(e.what()), {}, this);
        }
        QFile::remove(primera);
        return;
    }
    try {
        QDomDocument doc = LeerConfiguracion();
        const TXMLIniType ini = GetIni(doc);
        const TXMLProxyType proxy = ini.Get_Proxy();
        if (proxy.Get_Activo() == QLatin1String("no")) {
            RadioButton1Click();
        } else {
            RadioButton2->setChecked(true);
            Edit1->setText(proxy.Get_Server());
            Edit2->setText(proxy.Get_Pport());
            if (proxy.Get_Autentificacion() == QLatin1String("no")) {
                CheckBox1->setChecked(false);
                usuario->clear();
                password->clear();
            } else {
                CheckBox1->setChecked(true);
                usuario->setText(proxy.Get_User());
                password->setText(proxy.Get_Pwd());
            }
        }
        CargarServidor(ini.Get_Servlet());
    } catch (const std::exception& e) {
        plat::information(kErrorLectura + QLatin1Char('\n') + QString::fromUtf8(e.what()), {}, this);
    }
}

void TFConexionInternet::BtobtenirClick() {
    const TProxyProtocolo p = ObtenerProxyHttp();
    if (!p.host.isEmpty()) {
        Edit1->setText(p.host);
        Edit2->setText(p.port ? QString::number(p.port) : QString());
        RadioButton2->setChecked(true);
    } else {
        RadioButton1->setChecked(true);
    }
}

void TFConexionInternet::obtener_proxyClick() {
    const TProxyProtocolo p = ObtenerProxyHttp();
    Edit1->setText(p.host);
    Edit2->setText(p.port ? QString::number(p.port) : QString());
}

void TFConexionInternet::RadioButton1Click() {
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBox2, Label6, Label7, Edit1, Edit2}) w->setEnabled(false);
    Edit1->clear();
    Edit2->clear();
    CheckBox1->setChecked(false);
    CheckBox1->setEnabled(false);
}

void TFConexionInternet::RadioButton2Click() {
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBox2, Label6, Label7, Edit1, Edit2, CheckBox1}) w->setEnabled(true);
    obtener_proxy->click();
}

void TFConexionInternet::CheckBox1Click(bool ticked) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label8, Label9, usuario, password}) w->setEnabled(ticked);
    if (!ticked) {
        usuario->clear();
        password->clear();
    }
}

void TFConexionInternet::Action1Execute() {
    if (!RadioButton1->isChecked() && (Edit1->text().isEmpty() || Edit2->text().isEmpty())) {
        plat::information(QStringLiteral("Los campos servidor y puerto en la configuración del PROXY no pueden estar vacíos."),
                          {}, this);
        (Edit1->text().isEmpty() ? Edit1 : Edit2)->setFocus();
        return;
    }
    if (CheckBox1->isChecked() && (usuario->text().isEmpty() || password->text().isEmpty())) {
        plat::information(
            QStringLiteral("Los campos usuario y contraseña en la configuración del PROXY no pueden estar vacíos."), {}, this);
        (usuario->text().isEmpty() ? usuario : password)->setFocus();
        return;
    }
    try {
        QDomDocument doc = LeerConfiguracion();
        const TXMLIniType ini = GetIni(doc);
        const TXMLProxyType proxy = ini.Get_Proxy();
        proxy.Set_Activo(RadioButton1->isChecked() ? QStringLiteral("no") : QStringLiteral("si"));
        proxy.Set_Server(Edit1->text());
        proxy.Set_Pport(Edit2->text());
        if (CheckBox1->isChecked()) {
            proxy.Set_Autentificacion(QStringLiteral("si"));
            proxy.Set_User(usuario->text());
            proxy.Set_Pwd(password->text());
        } else {
            proxy.Set_Autentificacion(QStringLiteral("no"));
            proxy.Set_User(QString());
            proxy.Set_Pwd(QString());
        }
        if (servidorCargado_) {
            const TXMLServletType s = ini.Get_Servlet();
            s.Set_Servidor(servidor->text());
            s.Set_Puerto(puerto->text());
            s.Set_Obtener(ruta->text());
            s.Set_Modo(estandard->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
        }
        GuardarConfiguracion(doc);
    } catch (const std::exception& e) {
        plat::information(kErrorLectura + QLatin1Char('\n') + QString::fromUtf8(e.what()), {}, this);
        return;
    }
    accept();
}

void TFConexionInternet::Action2Execute() { reject(); }

void TFConexionInternet::Action3Execute() {
    const QString fichero = QStringLiteral("ajuda_sensecodi.rvf");
    if (!QFile::exists(plat::programPath(constantes::CarpetaAyuda() + fichero))) return;
    TFAyuda00 ayuda;
    ayuda.CargarAyuda(450, 450, fichero);
    ayuda.setWindowTitle(QStringLiteral("Ajuda"));
    ayuda.Accepta()->setText(QStringLiteral("&Accepta"));
    plat::execModal(&ayuda);
}

void TFConexionInternet::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter accepts from the port fields, the server fields and the form itself; the proxy host
        // and the credentials take it as a plain key.
        QWidget* f = focusWidget();
        if (f != Edit1 && f != usuario && f != password) Action1Execute();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TFConexionInternet::focusNextPrevChild(bool siguiente) { return tabulacion::Pasar(this, siguiente); }
