#pragma once
// The modeless wait window with its moving bar, shown around long steps (writing the printout,
// waiting for the converter or the server).
#include "framework/Uanithread.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

// The bar panel: paints its background and bevels, and over them the last frame received.
class TBarraAnimada : public QFrame {
    Q_OBJECT
public:
    explicit TBarraAnimada(QWidget* parent = nullptr);
    // The drawing rectangle: the client rectangle shrunk by the bevel width plus 1 on every side.
    QRect RectDibujo() const;
    int Fotogramas() const { return fotogramas_; }
    const QImage& UltimoFotograma() const { return imagen_; }
    void MostrarFotograma(const QImage& imagen);
    void Borrar();  // back to the bare background
    // Frames of an earlier animation that arrive late are dropped by their generation.
    int NuevaGeneracion() { return ++generacion_; }
    int Generacion() const { return generacion_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage imagen_;
    int fotogramas_ = 0;
    int generacion_ = 0;
};

class TFBarraEspera : public QWidget {
    Q_OBJECT
public:
    // Centred on `principal` (the main window) when given, else on the active window or the screen.
    explicit TFBarraEspera(QWidget* principal = nullptr);
    ~TFBarraEspera() override;

    void MostrarEspera(const QString& Texto);
    void OcultarEspera();
    // Shows the button "Cancel·la", which runs alCancelar once (the window is a window of its own,
    // so the button takes clicks while the main window is disabled).
    void PermitirCancelar(std::function<void()> alCancelar);
    QPushButton* BotonCancelar() const { return cancelar_; }
    bool PrepararColores();
    void IniciarAnimacion(TBarraAnimada* panel);
    void DetenerAnimacion(TBarraAnimada* panel, bool Ocultar);

    QLabel* LabelEspera() const { return labelEspera_; }
    TBarraAnimada* Panel1() const { return panel1_; }
    bool Animando() const { return hilo_ != nullptr; }

    QColor ColorFondo, ColorFinal1, ColorMedio1, ColorMedio2, ColorFinal2;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Centrar();

    QPointer<QWidget> principal_;
    QWidget* fondo_;
    QLabel* labelEspera_;
    TBarraAnimada* panel1_;
    QPushButton* cancelar_;
    std::function<void()> alCancelar_;
    std::unique_ptr<TAnimationThread> hilo_;
};
