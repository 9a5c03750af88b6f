#pragma once
// The checker's window "Revisió del sistema 1.1": reads the check request, tests the PDF reader,
// the Java runtime, the proxy setting with plain internet access and each service address, and
// lists one result line per test.
#include "checker/UModuloTest.h"
#include "common/checkxml.h"

#include <QDialog>
#include <QDomDocument>
#include <QList>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QTimer;
class TAnimacionEspera;
class TListaResultados;

// Bytes a check request may hold: the configuration centre writes a few kilobytes; a larger file is
// refused unread as no request.
constexpr qint64 kTamanoMaximoPeticion = 1024 * 1024;

class TFConfig : public QDialog, public IhttpGrafico {
    Q_OBJECT
public:
    // Reads the request at `ruta`; raises std::runtime_error when it cannot be read or bound.
    explicit TFConfig(const QString& ruta, QWidget* parent = nullptr);
    ~TFConfig() override;

    // One entry of the result list, as shown.
    struct TEntrada {
        enum Tipo { Encabezado, Resultado, Separador } tipo;
        int icono = -1;  // 0 success, 1 failure, 4 warning
        QString texto;   // all its text items in order
    };
    const QList<TEntrada>& Entradas() const { return FEntradas; }

    void FormActivate();
    void Timer2Timer();
    void BiniciarClick();
    void BAceptarClick();
    void Comprobar();
    int CalcularMaximo();
    void hilo1Work();
    void Cancelar();

    void enviarDatos(int enviados) override;
    void recibirDatos(int recibidos, int total, bool completo) override;

    bool EnCurso() const { return FEnCurso; }
    // The pauses after the reader, Java and internet steps (500 ms); tests shorten them.
    void AsignarPausa(int ms) { FPausaMs = ms; }

    QTextBrowser* rv1;
    QLabel* LComprobar;
    QProgressBar* AdvProgressBar1;
    TAnimacionEspera* gif;
    QPushButton* Biniciar;
    QPushButton* BAceptar;
    QTimer* Timer2;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    QString T(const char* cat, const char* es) const;
    void Encabezado(const QString& texto);
    // Text items: (text, underlined).
    void Linea(int icono, const QList<QPair<QString, bool>>& partes);
    void Separador();
    void Reformatear();
    void LimpiarLista();
    void Pausa();
    void AvanzarProgreso(int n);

    QDomDocument FDocumento;
    checkxml::TXMLVigrelType FVigrelXml;
    QString FIdioma;
    QString FProxyServidor, FProxyPuerto, FProxyUsuario, FProxyPassword;
    TVigrel* FVigrel = nullptr;
    TListaURLObj FLista;
    bool FCancelado = false;
    bool FEnCurso = false;
    bool FCerrando = false;
    bool FPendiente = false;
    bool FMostrado = false;
    int FPausaMs = 500;
    QList<TEntrada> FEntradas;
    TListaResultados* FResultados = nullptr;  // rv1
};

// The checker's start: without an argument the message "No se encuentra el fichero de checkeo."
// and no window; otherwise the window on the request named by the first argument, until it closes.
int EjecutarVigrel(const QStringList& argumentos);
