#pragma once
// The Java settings dialog: the path of the Java launcher, shown from and stored in the connection
// configuration (java/valor), a search for the installed runtime, and the download pages of the PDF
// reader and of Java. The printout never reads the stored path: it calls BuscarJava itself.
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFJava : public QDialog {
    Q_OBJECT
public:
    explicit TFJava(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Bbuscar;
    QPlainTextEdit* MemoEx1;
    QPushButton* Badobe;
    QPushButton* BJava;
    QPushButton* BitBtn1;  // accept
    QPushButton* BitBtn2;  // cancel

    static QString BuscarJava();
    static QString VersionMayor(const QStringList& lista);

    void FormCreate();
    void BbuscarClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BadobeClick();
    void BJavaClick();

    // Download addresses of the installers (build settings).
    static QString DireccionDescargaPdf();
    static QString DireccionDescargaJava();

    // Start-up's Java step: the runtime is looked up; when found, it is tested and stored in conf.bd
    // as the dialog's search and accept would (the file rewritten only when the stored path differs);
    // when not found, the no-Java message is shown.
    static void ComprobarJavaInicio();
};
