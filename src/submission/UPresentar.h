#pragma once
// TFPresentar: the dialog a send command ends in when no package was accepted. It shows the last
// error and lets the user form a code locally from the clock, which locks the application under
// "PresentadaM" and prints it.
#include <QDateTime>
#include <QDialog>

class IFormularioEnvio;
class QPushButton;
class QTextBrowser;

class TFPresentar : public QDialog {
    Q_OBJECT
public:
    TFPresentar(IFormularioEnvio& form, QWidget* parent = nullptr);

    // The error text the dialog shows (the module's MensajeAviso).
    static void AsignarMensaje(const QString& texto);
    static QString Mensaje();
    // The local code for a moment of the clock.
    static QString CodigoLocal(const QDateTime& ahora);

    QTextBrowser* ayuda = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;

    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    IFormularioEnvio& FForm;
};

// What the offline code shows after the data-protection notice: the print notice (the printout's
// "Informació Important"), registered by the shell.
void SetAvisoImpresionEnvio(std::function<void()> aviso);
