/*
 * Keeps the path of the Java launcher in the connection configuration, either through the dialog
 * or unattended at start-up. The constructor builds and wires the widgets, then FormCreate fills
 * the path field from the stored value. A search only changes that field; nothing is written until
 * accept hands its text to guardarRutaJava. Start-up passes a found path to the same function, so
 * both routes apply one test and one way of saving.
 */
#include "shell/UFJava.h"

#include "common/UBuscarJava.h"
#include "common/Uxmlini.h"
#include "platform/MessageBoxes.h"
#include "shell/UIconos.h"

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
// Outcome of storing a path. Hecho also covers a path that was already stored; RutaIncorrecta and
// Error are returned after their message has been shown, so callers add none.
enum class TGuardado { Hecho, RutaIncorrecta, SinConfiguracion, Error };

// Tests a runtime path and stores it in the connection configuration. The file is rewritten only
// when the stored path differs: at every start the same path is found again.
TGuardado guardarRutaJava(const QString& ruta, QWidget* padre) {
    // The bare command "java" is let through because it names no file that could be tested here.
    // Anything else must be an existing file: an empty text or a folder such as "C:/jre/bin" is
    // refused, since isFile() is false for both.
    if (ruta != QLatin1String("java") && !QFileInfo(ruta).isFile()) {
        plat::information(QStringLiteral("Introduce una ruta completa correcta."), {}, padre);
        return TGuardado::RutaIncorrecta;
    }
    // Tested after the path, so a wrong path is reported even when there is no configuration. A
    // missing file is not created here.
    if (!QFile::exists(RutaConfiguracion())) return TGuardado::SinConfiguracion;
    try {
        QDomDocument doc = LeerConfiguracion();
        const auto java = GetIni(doc).Get_Java();
        if (java.Get_Valor() == ruta) return TGuardado::Hecho;
        // The change goes through the java element into doc itself, which is why doc is what gets
        // saved and must stay alive until then.
        java.Set_Valor(ruta);
        GuardarConfiguracion(doc);
    } catch (const std::exception& e) {
        plat::error(QString::fromUtf8(e.what()), {}, padre);
        return TGuardado::Error;
    }
    return TGuardado::Hecho;
}

// Returns the widget in its own type, so that it can be created, named and assigned to a member in
// one expression.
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
    Label1 =
        named(new QLabel(QStringLiteral("Ruta de la màquina virtual Java (comando java). Versió 1.4 mínim."), this), "Label1");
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
    // With both scroll bars off and input disabled, text that wraps beyond this height cannot be
    // reached; a longer notice needs a higher limit.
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
    BitBtn1 = named(new QPushButton(IconoEstandar(QStyle::SP_DialogOkButton), QStringLiteral("&Acceptar"), this), "BitBtn1");
    BitBtn2 =
        named(new QPushButton(IconoEstandar(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancel·lar"), this), "BitBtn2");
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    root->addLayout(buttons);
    // Push buttons in a QDialog are auto-default, so Enter in the path field would also click one
    // of them, on top of the returnPressed connection below.
    for (QPushButton* b : {Bbuscar, Badobe, BJava, BitBtn1, BitBtn2}) b->setAutoDefault(false);

    connect(Bbuscar, &QPushButton::clicked, this, [this] { BbuscarClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Enter in the path accepts, as in the program's other dialogs.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(Badobe, &QPushButton::clicked, this, [this] { BadobeClick(); });
    connect(BJava, &QPushButton::clicked, this, [this] { BJavaClick(); });

    // Last, because it writes into Edit1 and may show a message with this dialog as its parent.
    FormCreate();
}

// The leading :: selects the global function; without it the method would call itself without end.
QString TFJava::BuscarJava() { return ::BuscarJava(); }

QString TFJava::VersionMayor(const QStringList& lista) { return ::VersionMayor(lista); }

// Without a configuration file the field stays empty. A failed read is reported and the dialog
// still opens, so a path can be typed or searched for.
void TFJava::FormCreate() {
    if (!QFile::exists(RutaConfiguracion())) return;
    try {
        QDomDocument doc = LeerConfiguracion();
        Edit1->setText(GetIni(doc).Get_Java().Get_Valor());
    } catch (const std::exception& e) {
        plat::error(QString::fromUtf8(e.what()), {}, this);
    }
}

// An unsuccessful search leaves whatever was typed in the field untouched.
void TFJava::BbuscarClick() {
    const QString ruta = ::BuscarJava();
    if (!ruta.isEmpty()) Edit1->setText(ruta);
    else plat::information(MensajeSinJava(), {}, this);
}

// Any result other than Hecho keeps the dialog open with the text still there to correct.
void TFJava::BitBtn1Click() {
    if (guardarRutaJava(Edit1->text(), this) == TGuardado::Hecho) accept();
}

void TFJava::BitBtn2Click() { reject(); }

QString TFJava::DireccionDescargaPdf() {
    return QStringLiteral("https://ardownload.adobe.com/pub/adobe/reader/win/9.x/9.0/esp/AdbeRdr90_es_ES.exe");
}

QString TFJava::DireccionDescargaJava() {
    return QStringLiteral("https://www.java.com/webapps/download/AutoDL?BundleId=11290");
}

void TFJava::BadobeClick() { QDesktopServices::openUrl(QUrl(DireccionDescargaPdf())); }

void TFJava::BJavaClick() { QDesktopServices::openUrl(QUrl(DireccionDescargaJava())); }

void TFJava::ComprobarJavaInicio() {
    // What the dialog's search and accept would do, without building the dialog.
    const QString ruta = ::BuscarJava();
    // No dialog exists yet, hence no parent for the messages. The result is dropped: a refused
    // path or a failed save has already been shown, and without a configuration file nothing is
    // stored.
    if (ruta.isEmpty()) plat::information(MensajeSinJava());
    else guardarRutaJava(ruta, nullptr);
}
