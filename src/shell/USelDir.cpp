#include "shell/USelDir.h"

#include "platform/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TSelDir::TSelDir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SelDir"));
    setWindowTitle(QStringLiteral("Exportar"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* lay = new QVBoxLayout(this);
    FModelo = new QFileSystemModel(this);
    FModelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    FModelo->setRootPath(QDir::rootPath());
    ArbolDir = new QTreeView(this);
    ArbolDir->setObjectName(QStringLiteral("ArbolDir"));
    ArbolDir->setModel(FModelo);
    for (int c = 1; c < FModelo->columnCount(); ++c) ArbolDir->hideColumn(c);
    ArbolDir->header()->hide();
    lay->addWidget(ArbolDir, 1);
    Ruta = new QLineEdit(this);
    Ruta->setObjectName(QStringLiteral("Ruta"));
    lay->addWidget(Ruta);
    connect(ArbolDir->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) { Ruta->setText(QDir::toNativeSeparators(FModelo->filePath(i))); });
    // The tree opens on the user's home folder, whose path the field then shows.
    const QModelIndex casa = FModelo->index(QDir::homePath());
    ArbolDir->setCurrentIndex(casa);
    ArbolDir->scrollTo(casa);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    Accepta = new QPushButton(QStringLiteral("Accepta"), this);
    Accepta->setObjectName(QStringLiteral("Accepta"));
    Cancela = new QPushButton(QStringLiteral("Cancel·la"), this);
    Cancela->setObjectName(QStringLiteral("Cancela"));
    Accepta->setAutoDefault(false);
    Cancela->setAutoDefault(false);
    botones->addWidget(Accepta);
    botones->addWidget(Cancela);
    lay->addLayout(botones);
    connect(Accepta, &QPushButton::clicked, this, &TSelDir::AcceptaClick);
    // Enter in the typed path accepts, as in the program's other dialogs.
    connect(Ruta, &QLineEdit::returnPressed, this, &TSelDir::AcceptaClick);
    connect(Cancela, &QPushButton::clicked, this, [this] {
        SelDirAceptado = false;
        reject();
    });
    resize(360, 420);
}

void TSelDir::AcceptaClick() {
    const QFileInfo fi(Ruta->text());
    if (Ruta->text().isEmpty() || !fi.isDir()) {
        SelDirAceptado = false;
        plat::information(QStringLiteral("La ruta especificada no hi és vàlida."), {}, this);
        return;
    }
    SelDirAceptado = true;
    accept();
}
