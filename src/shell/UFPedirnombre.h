#pragma once
// TForm4 "Introduïsca un nom": asks another name when an imported file would overwrite an existing
// application. The caller shows it modally and reads the text of Edit1 (Accepted), or sees Rejected.
#include <QDialog>

class QAction;
class QLineEdit;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QAction* Accepta;
    QAction* cancelar2;

    void AcceptaExecute();
    void cancelar2Execute();

protected:
    // Tab stops at the field and both buttons, whatever the desktop's Tab setting.
    bool focusNextPrevChild(bool siguiente) override;
    void showEvent(QShowEvent* e) override;
};
