#pragma once
// TFRenombre: asks the new name of an application for the panel's rename command. The caller sets
// NombreAnterior, shows it modally and reads Aceptado and the text of `nombre`.
#include <QDialog>

class QAction;
class QLineEdit;

class TFRenombre : public QDialog {
    Q_OBJECT
public:
    explicit TFRenombre(QWidget* parent = nullptr);

    QString NombreAnterior;
    bool Aceptado = false;
    QLineEdit* nombre;
    QAction* Accepta;
    QAction* cancelar2;

    void AcceptaExecute();
    void cancelar2Execute();

protected:
    // Tab stops at the field and both buttons, whatever the desktop's Tab setting.
    bool focusNextPrevChild(bool siguiente) override;
    void showEvent(QShowEvent* e) override;
};
