#pragma once
// The connection settings dialog: direct connection or a proxy with host, port and optional
// credentials, proposed from the system's proxy on request. The agency server's settings are kept
// in hidden fields: loaded with the rest and written back as loaded.
#include <QDialog>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

class TFConexionInternet : public QDialog {
    Q_OBJECT
public:
    explicit TFConexionInternet(QWidget* parent = nullptr);

    // Controls, by their component names.
    QLabel* ConfInternet;
    QLabel* Label3;
    QPushButton* Btobtenir;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QGroupBox* GroupBox2;
    QLabel* Label6;
    QLineEdit* Edit1;
    QLabel* Label7;
    QLineEdit* Edit2;
    QCheckBox* CheckBox1;
    QLabel* Label8;
    QLineEdit* usuario;
    QLabel* Label9;
    QLineEdit* password;
    QToolBar* ActionToolBar1;
    QAction* Action1;
    QAction* Action2;
    QAction* Action3;
    // Hidden storage of the server settings.
    QGroupBox* GroupBox1;
    QLineEdit* servidor;
    QLineEdit* puerto;
    QLineEdit* ruta;
    QCheckBox* estandard;
    QCheckBox* segur;
    QPushButton* obtener_proxy;

    void BtobtenirClick();
    void obtener_proxyClick();
    void Action1Execute();  // accept
    void Action2Execute();  // cancel
    void Action3Execute();  // help

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Tab stops at every control and the three buttons, whatever the desktop's Tab setting.
    bool focusNextPrevChild(bool siguiente) override;

private:
    void RadioButton1Click();
    void RadioButton2Click();
    void CheckBox1Click(bool ticked);
    void CargarServidor(const class TXMLServletType& s);
    void FormCreate();

    // Set once the server settings have been read at opening; only then are they written back, so
    // that a failed read never overwrites them with empty fields.
    bool servidorCargado_ = false;
};
