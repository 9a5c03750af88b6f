#pragma once
// TFimprimir, "Informació Important": the instructions shown before every final printout. One
// instance lives for the whole run; each showing refills its text.
#include <QDialog>

class QAction;
class QTextBrowser;

class TFimprimir : public QDialog {
    Q_OBJECT
public:
    explicit TFimprimir(QWidget* parent = nullptr);

    QAction* Action1;  // "Accepta"
    QTextBrowser* Memo;

    void FormShow();
    void Action1Execute() { accept(); }

    // The instructions' paragraphs, in order.
    static QStringList Parrafos();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;  // Enter in the text closes it
};
