#pragma once
// TFConfirmacion: what the send command asks before it requests the agency code. FAceptado tells
// whether the user accepted; any other way of closing leaves it false.
#include <QDialog>

class QAction;
class QTextBrowser;

class TFConfirmacion : public QDialog {
    Q_OBJECT
public:
    explicit TFConfirmacion(QWidget* parent = nullptr);
    bool FAceptado = false;

    QTextBrowser* ayuda = nullptr;
    QAction* Aceptar = nullptr;
    QAction* Cancelar = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AceptarExecute();
    void CancelarExecute();
};
