/*
 * Shows the data-protection notice in a small fixed dialog that the user leaves by accepting. The
 * text is put into the read-only browser on showing, and the action in the lower panel ends the
 * dialog. An event filter on the browser makes both Enter keys do the same, so the keyboard works
 * while the text has the focus.
 */
#include "submission/USalir.h"

#include "submission/UDialogosEnvio.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

TFSalir::TFSalir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FSalir"));
    // A single border with only the help icon: no system menu, no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("Sobre la privacitat de les seves dades"));
    // The size cannot change, so a longer notice has to be scrolled inside the browser.
    setFixedSize(400, 264);
    auto* l = new QVBoxLayout(this);
    Memo = new QTextBrowser(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setAccessibleName(windowTitle());
    l->addWidget(Memo, 1);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(2, 2, 2, 2);
    // This stretch and the one after the action share the spare width and keep the action centred
    // in the panel.
    fila->addStretch();
    Action1 =
        envio_dialogos::Accion(this, fila, QStringLiteral("Action1"), QStringLiteral("&Accepta"), QStyle::SP_DialogOkButton);
    fila->addStretch();
    l->addWidget(panel);
    connect(Action1, &QAction::triggered, this, &QDialog::accept);
    // Key presses go to the focused browser rather than the dialog, so the filter has to sit on
    // Memo for eventFilter to see them first.
    Memo->installEventFilter(this);
}

QString TFSalir::Aviso() {
    return QStringLiteral(
        "D'acord amb el que disposa la Llei orgànica 15/1999, de protecció de dades, l'afectat accepta que les seves dades "
        "personals, així com les que puguin ser facilitades en el futur, es recullin i tractin en un fitxer del qual és "
        "titular l'Agència Zeriva per a la Recerca i la Innovació Empresarial (AZRIE), amb domicili al Passeig de la "
        "Innovació, 10, 08000 Barcelona. Les dades s'han recollit per tramitar la sol·licitud d'ajut i per oferir-li "
        "informació sobre serveis del seu interès, i són necessàries per a aquestes finalitats. Pot exercir els drets "
        "d'accés, rectificació, cancel·lació i oposició adreçant un escrit a protecciodades@azrie.example amb la referència "
        "\"protecció de dades\". El sol·licitant autoritza expressament la cessió de les dades a altres entitats per a "
        "finalitats directament relacionades amb les funcions per a les quals s'han demanat.");
}

void TFSalir::showEvent(QShowEvent* e) {
    // The empty first paragraph leaves a blank line above the notice.
    envio_dialogos::Parrafos(Memo, {QString(), Aviso()}, true, false);
    QDialog::showEvent(e);
}

bool TFSalir::eventFilter(QObject* o, QEvent* e) {
    if (o == Memo && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Qt reports the main key as Key_Return and the keypad one as Key_Enter; both must be
        // tested.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            accept();
            // True ends the event here, so the browser does not handle the key after the dialog
            // was accepted.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
