#pragma once
// The small wait animation of the connection window and of the checker: a ring of dots turning
// while an exchange runs, still and faint otherwise.
#include <QWidget>

class QTimer;

class TAnimacionEspera : public QWidget {
    Q_OBJECT
public:
    explicit TAnimacionEspera(QWidget* parent = nullptr);
    void Iniciar();
    void Detener();
    bool Activa() const;
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer* paso_;
    int fase_ = 0;
};
