#include "shell/UQuant.h"

#include "shell/UIconos.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

TFQuant::TFQuant(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FQuant"));
    setWindowTitle(QStringLiteral("Quant a l'aplicació..."));
    setFixedSize(389, 340);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto* blanco = new QWidget(this);
    blanco->setObjectName(QStringLiteral("Panel1"));
    blanco->setAutoFillBackground(true);
    QPalette pal = blanco->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    blanco->setPalette(pal);
    auto* layBlanco = new QVBoxLayout(blanco);
    layBlanco->setContentsMargins(14, 10, 14, 6);
    image1_ = new QLabel(blanco);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setPixmap(ImagenQuantA());
    image1_->setFixedSize(image1_->pixmap().size());
    image1_->setAccessibleName(QStringLiteral("ZERIVA 2018"));
    layBlanco->addWidget(image1_, 0, Qt::AlignHCenter);
    memo_ = new QTextEdit(blanco);
    memo_->setObjectName(QStringLiteral("Memo"));
    memo_->setReadOnly(true);
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setFixedSize(321, 135);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    memo_->setCursorWidth(0);  // a text to read: no blinking caret after its last word
    memo_->setAccessibleName(QStringLiteral("Quant a l'aplicació"));
    memo_->installEventFilter(this);
    layBlanco->addWidget(memo_, 0, Qt::AlignHCenter);
    layBlanco->addStretch();
    lay->addWidget(blanco, 1);

    auto* inferior = new QWidget(this);
    inferior->setObjectName(QStringLiteral("Panel2"));
    auto* layInf = new QHBoxLayout(inferior);
    layInf->setContentsMargins(6, 4, 6, 4);
    auto* barra = new QToolBar(inferior);
    barra->setObjectName(QStringLiteral("ToolBar1"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    action1_ = new QAction(QStringLiteral("&Accepta"), this);
    action1_->setObjectName(QStringLiteral("Action1"));
    connect(action1_, &QAction::triggered, this, &QDialog::accept);
    barra->addAction(action1_);
    layInf->addStretch();
    layInf->addWidget(barra);
    lay->addWidget(inferior);
}

QString TFQuant::Texto() {
    return QStringLiteral(
        "Aplicació per complimentar l'imprès de sol·licitud d'ajuts a projectes col·laboratius de recerca, "
        "desenvolupament experimental i innovació i projectes col·laboratius d'innovació en matèria de processos i "
        "organització emmarcats en la VESKORA");
}

void TFQuant::showEvent(QShowEvent* e) {
    FormShow();
    QDialog::showEvent(e);
}

void TFQuant::FormShow() {
    memo_->clear();
    QTextCursor c(memo_->document());
    QTextBlockFormat parrafo;
    // Left-aligned: justified, this narrow bold paragraph opens wide gaps between its words.
    parrafo.setAlignment(Qt::AlignLeft);
    QTextCharFormat estilo;
    estilo.setFontFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    estilo.setFontWeight(QFont::Bold);
    estilo.setFontPointSize(9);
    c.setBlockFormat(parrafo);
    c.setBlockCharFormat(estilo);
    c.insertText(Texto(), estilo);
}

bool TFQuant::eventFilter(QObject* o, QEvent* e) {
    if (o == memo_ && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
