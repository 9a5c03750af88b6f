#include "submission/UConUsuario.h"

#include "submission/UDialogosEnvio.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

TFConfirmacion::TFConfirmacion(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FConfirmacion"));
    setWindowTitle(QStringLiteral("Confirmació d'obtenció del codi OXALU."));
    setFixedSize(452, 283);
    auto* l = new QVBoxLayout(this);
    ayuda = envio_dialogos::Vista(this, l, QStringLiteral("ayuda"));
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    Aceptar =
        envio_dialogos::Accion(this, fila, QStringLiteral("Aceptar"), QStringLiteral("Acceptar"), QStyle::SP_DialogOkButton);
    Cancelar = envio_dialogos::Accion(this, fila, QStringLiteral("Cancelar"), QStringLiteral("Cancel·la"),
                                      QStyle::SP_DialogCancelButton);
    l->addLayout(fila);
    connect(Aceptar, &QAction::triggered, this, &TFConfirmacion::AceptarExecute);
    connect(Cancelar, &QAction::triggered, this, &TFConfirmacion::CancelarExecute);

    const QString q = QStringLiteral("\"");
    envio_dialogos::Parrafos(
        ayuda,
        {QString(), QStringLiteral("Cal que s'asseguri de que les informacions i dades emplenades són correctes."), QString(),
         QStringLiteral("Si desitja connectar-se i obtenir l'identificador premi \"Acceptar\". En el cas que en aquest moment "
                        "no desitgi obtenir el codi, premi \"Cancel·lar\". "),
         QString(),
         QStringLiteral("Una vegada que hagi obtingut el codi OXALU el formulari quedarà bloquejat. Si desitja fer alguna "
                        "modificació, caldrà prémer el botó ") +
             q + QStringLiteral("Editar") + q +
             QStringLiteral(" i s'esborrarà el codi assignat. Un cop fets els canvis oportuns premi el botó ") + q +
             QStringLiteral("Obtenir codi OXALU") + q},
        true, false);
    Aceptar->setText(QStringLiteral("Acceptar"));
    Cancelar->setText(QStringLiteral("Cancel·lar"));
    ayuda->installEventFilter(this);
}

bool TFConfirmacion::eventFilter(QObject* o, QEvent* e) {
    if (o == ayuda && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Aceptar->trigger();
            return true;
        }
        if (k == Qt::Key_Escape) {
            Cancelar->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFConfirmacion::AceptarExecute() {
    FAceptado = true;
    accept();
}

void TFConfirmacion::CancelarExecute() { reject(); }
