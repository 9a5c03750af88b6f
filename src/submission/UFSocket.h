#pragma once
// The connection window "Connexió": runs one exchange described by a tfConexion, shown modally or
// without being shown, with the elapsed time, the bytes sent and received, a status line and an
// animation, and a cancel. Afterwards the tfConexion holds the body (respuesta) or the failure
// code with its Catalan message (codigo, texto). A redirection is such a failure, never followed.
//
// A shown window runs its exchange once, from its first showing; activations never start one, so a
// repaint or a switch between windows during the wait cannot send a request twice. "Connectar" is
// the only way to run it again.
#include "submission/UThttpRTC.h"

#include <QDateTime>
#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class TAnimacionEspera;

class TFSocket : public QDialog, public IhttpGrafico {
    Q_OBJECT
public:
    explicit TFSocket(QWidget* parent = nullptr);
    ~TFSocket() override;

    // Shows the window modally; the exchange runs from its first showing and the window closes
    // itself afterwards. The caller keeps the tfConexion. Returns the modal result.
    static int EjecutarModal(tfConexion& conexion, int estilo);
    // The same run without showing the window. Returns 0.
    static int EjecutarOculto(tfConexion& conexion, int estilo);

    // One run of the exchange (the first showing and "Connectar" call it).
    void Ejecutar();
    // The message for a failure code; empty for codes without one.
    static void TextoRespuesta(const QString& codigo, QString& texto);
    // The message for an answer the connection's end cut short (its code is "0").
    static QString TextoCortada();
    // The message for an answer that redirects (a 3xx) to `destino` (empty: it named none).
    static QString TextoRedireccion(const QString& destino);

    void recibirDatos(int recibidos, int total, bool completo) override;
    void enviarDatos(int enviados) override;

    void Timer1Timer();
    void Timer2Timer();
    void BCancelarClick();
    void BAceptarClick();

    bool EnCurso() const { return enCurso_; }
    int Estilo() const { return FEstilo; }

    QWidget* Panelcentral;
    QGroupBox* Cabecera;
    QLabel* Label1;
    QLabel* Ltiempo;
    QLabel* Label2;
    QLabel* Lenviados;
    QLabel* Label3;
    QLabel* Lrecibidos;
    QLabel* Lmensaje;
    TAnimacionEspera* gif;
    QPushButton* BAceptar;
    QPushButton* BCancelar;
    QTimer* Timer1;
    QTimer* Timer2;

public slots:
    // Escape or the close button while a run is on cancels it; the window then closes itself.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Preparar(tfConexion& conexion, int estilo);

    tfConexion* FConexion = nullptr;
    std::unique_ptr<ThttpRTC> FHttp;
    QDateTime FInicio;
    int FEstilo = 0;
    bool enCurso_ = false;
    bool mostrado_ = false;
};
