/*
 * Shows a fixed notice in a modal-style dialog with one text box and one button. Each showing runs
 * showEvent, which refills the text through FormShow and then ties the window to the active one.
 * The dialog closes as accepted either by the button's action or by Enter, which the event filter
 * catches before the text box sees it. The constructor must therefore create Memo before
 * installing the filter on it.
 */
#include "printout/Uimprimir.h"
#include "printout/UAcrobat.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

TFimprimir::TFimprimir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Fimprimir"));
    setWindowTitle(QStringLiteral("Informació Important"));
    resize(560, 420);
    auto* l = new QVBoxLayout(this);
    Memo = new QTextBrowser(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    // The text box holds the focus, so key presses go to it and not to the dialog; the filter lets
    // the dialog see them first.
    Memo->installEventFilter(this);
    l->addWidget(Memo);
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("ActionToolBar1"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Action1 = new QAction(QStringLiteral("Accepta"), this);
    Action1->setObjectName(QStringLiteral("Action1"));
    connect(Action1, &QAction::triggered, this, &TFimprimir::Action1Execute);
    barra->addAction(Action1);
    l->addWidget(barra, 0, Qt::AlignRight);
}

// Static, so the wording can be read without building the dialog; the order here is the order on
// screen.
QStringList TFimprimir::Parrafos() {
    return {
        QStringLiteral(
            "L'obtenció del codi OXALU no implica la presentació de la sol·licitud. Cal imprimir, signar i presentar "
            "la sol·licitud per registre a OXALU dins dels terminis establerts."),
        QStringLiteral("Els codis de barres que s'imprimiran a continuació no han de ser ocultats ni ratllats doncs són "
                       "l'instrument de lectura de l'imprès per a l'OXALU."),
        QStringLiteral(
            "És important no barrejar fulls de diverses impressions ja que generarien errors en la seva lectura. A "
            "més, s'ha de tenir present que per una correcta impressió dels codis cal usar paper A4 i una impressora "
            "amb un mínim de 600 ppp de resolució."),
        QStringLiteral("El programa està preparat per imprimir el nombre de còpies que es necessiten; cal presentar a OXALU "
                       "els exemplars impresos, juntament amb la documentació addicional que es demana a les bases de la "
                       "convocatòria."),
        QStringLiteral("Al moment d'imprimir la sol·licitud és necessari que tinguin instal·lat el programa Acrobat i Java. En "
                       "cas de no disposar o que la versió que tenen instal·lada li doni errors (com per exemple que l'imprès "
                       "en versió pdf surti en blanc) cal que premin el botó \"Configuració impressió\" que trobaran a "
                       "l'aplicació per tal de descarregar-se els esmentats programes."),
    };
}

void TFimprimir::FormShow() {
    QStringList texto;
    // An empty entry goes before each paragraph as a spacer, the first included: five paragraphs
    // give ten entries.
    for (const QString& p : Parrafos()) texto << QString() << p;
    EscribirParrafos(Memo, texto);
    // Focus on the text lets the keyboard scroll it, and is what brings Enter to the event filter.
    Memo->setFocus();
}

void TFimprimir::showEvent(QShowEvent* e) {
    FormShow();
    // The one notice of the whole run has no owner of its own: it stands over the window it is shown
    // from, which it holds back, so that this window can never come in front of it.
    QWidget* duenyo = QApplication::activeWindow();
    // A dialog with a parent is skipped, as Qt links it to that parent's window itself. Both
    // native windows must exist, since the link is made between QWindow objects; when a condition
    // fails, the notice shows without a new link. The active widget's top-level window is used
    // because only that one surely has a handle of its own.
    if (!parentWidget() && duenyo && duenyo != this && windowHandle() && duenyo->window()->windowHandle())
        windowHandle()->setTransientParent(duenyo->window()->windowHandle());
    QDialog::showEvent(e);
}

bool TFimprimir::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Memo && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Qt gives the main key and the keypad key different codes, so both are tested.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            accept();
            // True ends the event here; every other key goes on to the text box, so scrolling and
            // copying still work.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
