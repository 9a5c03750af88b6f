#pragma once
// TNsolicitud "Nova sol·licitud": creates a new application, its enciphered data file with a fresh
// header and its companion folder. Accepted (QDialog::Accepted) when an application was created.
#include <QDialog>

class QAction;
class QLineEdit;
class QTextBrowser;

class TNsolicitud : public QDialog {
    Q_OBJECT
public:
    explicit TNsolicitud(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QAction* Accepta;
    QAction* cancelar2;
    QTextBrowser* ayuda2;

    void Aceptar2Execute();
    void cancelar2Execute();

protected:
    // Tab stops at the field, the help text and both buttons, whatever the desktop's Tab setting.
    bool focusNextPrevChild(bool siguiente) override;
};
