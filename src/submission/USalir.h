#pragma once
// TFSalir: the data-protection notice shown after a code was formed locally. One instance serves
// the whole run; it keeps nothing between showings.
#include <QDialog>

class QAction;
class QTextBrowser;

class TFSalir : public QDialog {
    Q_OBJECT
public:
    explicit TFSalir(QWidget* parent = nullptr);
    QTextBrowser* Memo = nullptr;
    QAction* Action1 = nullptr;

    // The notice's text: the agency, its address and its data-protection address are settings of ours.
    static QString Aviso();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
