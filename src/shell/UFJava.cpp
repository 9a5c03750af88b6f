#include "shell/UFJava.h"

#include "common/UBuscarJava.h"
#include "common/Uxmlini.h"
#include "platform/MessageBoxes.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

namespace {
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
}  // namespace

TFJava::TFJava(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FJava"));
    setWindowTitle(QStringLiteral("Configuració"));
    resize(548, 286);

    auto* root = new QVBoxLayout(this);
    Label1 = named(new QLabel(QStringLiteral("Ruta de la màquina virtual Java (comando java). Versió 1.4 mínim."), this),
                   "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    root->addWidget(Label1);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Label1->setBuddy(Edit1);
    root->addWidget(Edit1);
    Bbuscar = named(new QPushButton(QStringLiteral("Cercar &ruta de la màquina virtual Java"), this), "Bbuscar");
    root->addWidget(Bbuscar, 0, Qt::AlignLeft);

    MemoEx1 = named(new QPlainTextEdit(this), "MemoEx1");
    MemoEx1->setPlainText(QStringLiteral(
        "Per a un correcte funcionament de l'aplicació, és necessari tenir instal·lat un visor PDF i l'aplicació Java, "
        "a continuació estan els enllaços a les pàgines oficials per a descarregar-se les aplicacions."));
    MemoEx1->setEnabled(false);
    MemoEx1->setFrameShape(QFrame::NoFrame);
    MemoEx1->setFont(bold);
    MemoEx1->viewport()->setAutoFillBackground(false);
    // Disabled only so that it takes no input: the notice is read in the window's own text colour.
    QPalette aviso = MemoEx1->palette();
    aviso.setColor(QPalette::Disabled, QPalette::Text, aviso.color(QPalette::Active, QPalette::WindowText));
    MemoEx1->setPalette(aviso);
    MemoEx1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    MemoEx1->setMaximumHeight(70);
    MemoEx1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoEx1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    root->addWidget(MemoEx1);

    auto* downloads = new QHBoxLayout;
    Badobe = named(new QPushButton(QStringLiteral("&Instal·lar Acrobat"), this), "Badobe");
    BJava = named(new QPushButton(QStringLiteral("Instal·lar &Java"), this), "BJava");
    downloads->addWidget(Badobe);
    downloads->addWidget(BJava);
    downloads->addStretch(1);
    root->addLayout(downloads);
    root->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&Acceptar"), this),
                    "BitBtn1");
    BitBtn2 = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancel·lar"), this),
                    "BitBtn2");
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    root->addLayout(buttons);
    for (QPushButton* b : {Bbuscar, Badobe, BJava, BitBtn1, BitBtn2}) b->setAutoDefault(false);

    connect(Bbuscar, &QPushButton::clicked, this, [this] { BbuscarClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Enter in the path accepts, as in the program's other dialogs.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(Badobe, &QPushButton::clicked, this, [this] { BadobeClick(); });
    connect(BJava, &QPushButton::clicked, this, [this] { BJavaClick(); });

    FormCreate();
}

QString TFJava::BuscarJava() { return ::BuscarJava(); }

QString TFJava::VersionMayor(const QStringList& lista) { return ::VersionMayor(lista); }

void TFJava::FormCreate() {
    if (!QFile::exists(RutaConfiguracion())) return;
    try {
        QDomDocument doc = LeerConfiguracion();
        Edit1->setText(GetIni(doc).Get_Java().Get_Valor());
    } catch (const std::exception& e) {
        plat::error(QString::fromUtf8(e.what()), {}, this);
    }
}

void TFJava::BbuscarClick() {
    const QString ruta = ::BuscarJava();
    if (!ruta.isEmpty())
        Edit1->setText(ruta);
    else
        plat::information(MensajeSinJava(), {}, this);
}

void TFJava::BitBtn1Click() {
    const QString ruta = Edit1->text();
    if (ruta != QLatin1String("java") && !QFileInfo(ruta).isFile()) {
        plat::information(QStringLiteral("Introduce una ruta completa correcta."), {}, this);
        return;
    }
    if (!QFile::exists(RutaConfiguracion())) return;
    try {
        QDomDocument doc = LeerConfiguracion();
        GetIni(doc).Get_Java().Set_Valor(ruta);
        GuardarConfiguracion(doc);
    } catch (const std::exception& e) {
        plat::error(QString::fromUtf8(e.what()), {}, this);
        return;
    }
    accept();
}

void TFJava::BitBtn2Click() { reject(); }

QString TFJava::DireccionDescargaPdf() {
    return QStringLiteral("https://ardownload.adobe.com/pub/adobe/reader/win/9.x/9.0/esp/AdbeRdr90_es_ES.exe");
}

QString TFJava::DireccionDescargaJava() { return QStringLiteral("https://www.java.com/webapps/download/AutoDL?BundleId=11290"); }

void TFJava::BadobeClick() { QDesktopServices::openUrl(QUrl(DireccionDescargaPdf())); }

void TFJava::BJavaClick() { QDesktopServices::openUrl(QUrl(DireccionDescargaJava())); }

void TFJava::ComprobarJavaInicio() {
    TFJava f;
    if (!::BuscarJava().isEmpty()) {
        f.BbuscarClick();
        f.BitBtn1Click();
    } else {
        plat::information(MensajeSinJava());
    }
}
