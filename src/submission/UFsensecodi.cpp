/*
 * Builds the dialog that advises trying again later for the OXALU code and offers to print the
 * application without it. It only reports the choice, Acceptar as accepted and Cancel·lar as
 * rejected; printing or stopping is up to whoever shows it.
 */
#include "submission/UFsensecodi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFsensecodi::TFsensecodi(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Fsensecodi"));
    // A dialog border without any border icon: the buttons are the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Informació"));
    setFixedSize(676, 109);
    auto* l = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(40, 41);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    fila->addWidget(Image1, 0, Qt::AlignTop);
    mensaje = new QPlainTextEdit(this);
    mensaje->setObjectName(QStringLiteral("mensaje"));
    // Read-only, frameless and, with the viewport fill turned off below, drawn on the window's own
    // background, so the editor looks like a label while its text wraps and can still be selected.
    mensaje->setReadOnly(true);
    mensaje->setFrameStyle(QFrame::NoFrame);
    mensaje->setBackgroundRole(QPalette::Window);
    mensaje->viewport()->setAutoFillBackground(false);
    // Takes the title set above, so it must come after setWindowTitle; otherwise a screen reader
    // would get an empty name.
    mensaje->setAccessibleName(windowTitle());
    mensaje->setPlainText(
        QStringLiteral("Si per qualsevol motiu no ha pogut aconseguir el codi OXALU és recomanable que ho torni a intentar "
                       "més tard ja que d'aquesta \n"
                       "manera la seva sol·licitud serà tramitada de forma més ràpida. Si encara això, desitja imprimir-la, "
                       "premi l'opció acceptar"));
    // The stretch of 1 gives the message all the width the icon leaves.
    fila->addWidget(mensaje, 1);
    l->addLayout(fila, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    Btaceptar = new QPushButton(QStringLiteral("Acceptar"), this);
    Btaceptar->setObjectName(QStringLiteral("Btaceptar"));
    BtCancelar = new QPushButton(QStringLiteral("Cancel·lar"), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    botones->addWidget(Btaceptar);
    botones->addWidget(BtCancelar);
    l->addLayout(botones);
    connect(Btaceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}
