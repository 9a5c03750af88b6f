#pragma once
// TFsensecodi: asks for confirmation before a code is formed locally; Acceptar ends it with OK.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFsensecodi : public QDialog {
    Q_OBJECT
public:
    explicit TFsensecodi(QWidget* parent = nullptr);
    QLabel* Image1 = nullptr;
    QPlainTextEdit* mensaje = nullptr;
    QPushButton* Btaceptar = nullptr;
    QPushButton* BtCancelar = nullptr;
};
