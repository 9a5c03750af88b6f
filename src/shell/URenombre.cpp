#include "shell/URenombre.h"

#include "platform/UTabulacion.h"

#include "common/FicheroDatos.h"
#include "platform/MessageBoxes.h"
#include "shell/UNombreSolicitud.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

TFRenombre::TFRenombre(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRenombre"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* lay = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Nom:"), this);
    nombre = CrearCampoNombre(this, QStringLiteral("nombre"), 50, etiqueta);
    fila->addWidget(etiqueta);
    fila->addWidget(nombre, 1);
    lay->addLayout(fila);
    lay->addWidget(CrearBarraNombre(this, QStringLiteral("Acceptar"), QStringLiteral("Cancel.lar"), Accepta, cancelar2));
    connect(Accepta, &QAction::triggered, this, &TFRenombre::AcceptaExecute);
    connect(cancelar2, &QAction::triggered, this, &TFRenombre::cancelar2Execute);
    AplicarReglaNombre(nombre, Accepta);
    resize(340, 90);
}

void TFRenombre::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    setWindowTitle(QStringLiteral("Renombrar - ") + NombreAnterior);
    Aceptado = false;
    nombre->clear();
    nombre->setFocus();
}

void TFRenombre::AcceptaExecute() {
    const QString n = nombre->text();
    if (!NombreSolicitudValido(n)) {
        plat::information(MensajeNombreNoValido(), {}, this);
        nombre->setFocus();
        return;
    }
    if (QFile::exists(RutaFicheroSolicitud(n))) {
        plat::information(QStringLiteral("Ja existeix una sol·licitud amb aquest nom."), {}, this);
        nombre->setFocus();
        return;
    }
    Aceptado = true;
    accept();
}

void TFRenombre::cancelar2Execute() {
    Aceptado = false;
    reject();
}

bool TFRenombre::focusNextPrevChild(bool siguiente) { return tabulacion::Pasar(this, siguiente); }
