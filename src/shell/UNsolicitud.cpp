#include "shell/UNsolicitud.h"

#include "platform/UTabulacion.h"

#include "common/FicheroDatos.h"
#include "platform/MessageBoxes.h"
#include "shell/UNombreSolicitud.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

TNsolicitud::TNsolicitud(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Nsolicitud"));
    setWindowTitle(QStringLiteral("Nova sol·licitud"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* lay = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Nom:"), this);
    Edit1 = CrearCampoNombre(this, QStringLiteral("Edit1"), 50, etiqueta);
    fila->addWidget(etiqueta);
    fila->addWidget(Edit1, 1);
    lay->addLayout(fila);

    auto* grupo = new QGroupBox(QStringLiteral("Ajuda"), this);
    auto* lg = new QVBoxLayout(grupo);
    ayuda2 = new QTextBrowser(grupo);
    ayuda2->setObjectName(QStringLiteral("ayuda2"));
    ayuda2->setPlainText(QStringLiteral(
        "Si han sol·licitat ajudes a OXALU amb anterioritat, un cop que hagin creat la sol·licitud, els recomanem "
        "introduir primer el camp NIF per poder recuperar automàticament les dades que disposem."));
    ayuda2->setMaximumHeight(70);
    lg->addWidget(ayuda2);
    lay->addWidget(grupo);

    lay->addWidget(CrearBarraNombre(this, QStringLiteral("Accepta"), QStringLiteral("Cancel·la"), Accepta, cancelar2));

    connect(Accepta, &QAction::triggered, this, &TNsolicitud::Aceptar2Execute);
    connect(cancelar2, &QAction::triggered, this, &TNsolicitud::cancelar2Execute);
    AplicarReglaNombre(Edit1, Accepta);
    resize(380, 200);
}

void TNsolicitud::Aceptar2Execute() {
    const QString nombre = Edit1->text().trimmed();
    Edit1->setText(nombre);
    if (!NombreSolicitudValido(nombre)) {
        plat::information(MensajeNombreNoValido(), {}, this);
        return;
    }
    const QString ruta = RutaFicheroSolicitud(nombre);
    if (QFile::exists(ruta)) {
        plat::information(QStringLiteral("Existeix una sol·licitud amb aquest nom."), {}, this);
        return;
    }
    QDomDocument doc = DocumentoVacio();
    EscribirCabeceraNueva(GetSolicitud(doc));
    try {
        GuardarDocumentoCifrado(doc, ruta);
    } catch (const std::exception& e) {
        plat::error(QString::fromUtf8(e.what()), {}, this);
        return;
    }
    const QString carpeta = CarpetaSolicitud(nombre);
    if (!QDir().mkdir(carpeta)) {
        plat::error(QStringLiteral("No s'ha pogut crear la carpeta \"%1\".").arg(QDir::toNativeSeparators(carpeta)), {}, this);
        return;
    }
    accept();
}

void TNsolicitud::cancelar2Execute() { reject(); }

bool TNsolicitud::focusNextPrevChild(bool siguiente) { return tabulacion::Pasar(this, siguiente); }
