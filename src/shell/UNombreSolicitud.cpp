#include "shell/UNombreSolicitud.h"

#include "platform/UTabulacion.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

bool CaracterProhibidoEnNombre(QChar c) { return QStringLiteral("\"*/:<>?\\|").contains(c); }

QString MensajeNombreNoValido() {
    return QStringLiteral(
        "Aquest nom no és vàlid per a una sol·licitud: no pot estar buit, ser \".\" o \"..\", "
        "començar o acabar amb un punt o un espai, ni contenir cap d'aquests caràcters: "
        "\" * / : < > ? \\ |");
}

void AplicarReglaNombre(QLineEdit* campo, QAction* aceptar) {
    aceptar->setEnabled(!campo->text().isEmpty());
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString& texto) {
        QString limpio;
        int cursor = campo->cursorPosition();
        for (int i = 0; i < texto.size(); ++i) {
            if (CaracterProhibidoEnNombre(texto[i]) || texto[i].unicode() < 0x20) {
                if (i < cursor) --cursor;
            } else {
                limpio += texto[i];
            }
        }
        if (limpio != texto) {
            campo->setText(limpio);
            campo->setCursorPosition(cursor);
        }
    });
    QObject::connect(campo, &QLineEdit::textChanged, aceptar,
                     [aceptar](const QString& texto) { aceptar->setEnabled(!texto.isEmpty()); });
    QObject::connect(campo, &QLineEdit::returnPressed, aceptar, [aceptar, campo] {
        if (!campo->text().isEmpty() && aceptar->isEnabled()) aceptar->trigger();
    });
}

QLineEdit* CrearCampoNombre(QWidget* dialogo, const QString& nombreObjeto, int longitud, QLabel* etiqueta) {
    auto* campo = new QLineEdit(dialogo);
    campo->setObjectName(nombreObjeto);
    campo->setMaxLength(longitud);
    campo->setFrame(false);
    etiqueta->setBuddy(campo);
    return campo;
}

QToolBar* CrearBarraNombre(QWidget* dialogo, const QString& textoAceptar, const QString& textoCancelar, QAction*& accepta,
                           QAction*& cancelar2) {
    auto* barra = new QToolBar(dialogo);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    accepta = barra->addAction(textoAceptar);
    accepta->setObjectName(QStringLiteral("Accepta"));
    cancelar2 = barra->addAction(textoCancelar);
    cancelar2->setObjectName(QStringLiteral("cancelar2"));
    tabulacion::BotonesEnTabulacion(barra);
    return barra;
}
