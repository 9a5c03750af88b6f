/*
 * Asks for an application name and ends as accepted only if NombreSolicitudValido agrees. Shared
 * helpers build the field and the action bar, and the two actions lead to the accept and cancel
 * handlers. The accepted text stays in Edit1 for the caller, and the next showing clears it.
 */
#include "shell/UFPedirnombre.h"

#include "platform/UTabulacion.h"

#include "common/FicheroDatos.h"
#include "platform/MessageBoxes.h"
#include "shell/UNombreSolicitud.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Introduïsca un nom"));
    // Leaves a title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* lay = new QVBoxLayout(this);
    auto* etiqueta = new QLabel(QStringLiteral("Introduïsca un nou nom per a la sol·licitud:"), this);
    Edit1 = CrearCampoNombre(this, QStringLiteral("Edit1"), 40, etiqueta);
    lay->addWidget(etiqueta);
    lay->addWidget(Edit1);
    // Sets Accepta and cancelar2, so the connections and the name rule must come after it.
    lay->addWidget(CrearBarraNombre(this, QStringLiteral("Accepta"), QStringLiteral("Cancel·la"), Accepta, cancelar2));
    connect(Accepta, &QAction::triggered, this, &TForm4::AcceptaExecute);
    connect(cancelar2, &QAction::triggered, this, &TForm4::cancelar2Execute);
    AplicarReglaNombre(Edit1, Accepta);
    resize(340, 110);
}

void TForm4::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // must not erase typed text.
    if (e->spontaneous()) return;
    Edit1->clear();
    Edit1->setFocus();
}

void TForm4::AcceptaExecute() {
    if (!NombreSolicitudValido(Edit1->text())) {
        plat::information(MensajeNombreNoValido(), {}, this);
        Edit1->setFocus();
        return;
    }
    accept();
}

void TForm4::cancelar2Execute() { reject(); }

bool TForm4::focusNextPrevChild(bool siguiente) { return tabulacion::Pasar(this, siguiente); }
