/*
 * Runs one HTTP exchange on the GUI thread and shows its progress. Ejecutar blocks in Post or Get
 * of a ThttpRTC, which reports back through enviarDatos and recibirDatos; these process pending
 * events, so clock ticks and a click on Sortir get through during the wait. The outcome is written
 * into the caller's tfConexion, and Timer2 then closes the window. enCurso_ marks a run in
 * progress, and a non-null FHttp tells the cancel code that there is a connection to break.
 */
#include "submission/UFSocket.h"

#include "platform/ModalForms.h"
#include "submission/UAnimacionEspera.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Lets the labels repaint at once after a change of state.
void procesarMensajes() {
    // Clicks and timer ticks are delivered here too, not just repaints, so any slot of the window
    // may run inside a call to this function.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

}  // namespace

TFSocket::TFSocket(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FSocket"));
    setWindowTitle(QStringLiteral("Connexió"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(321, 206);

    auto* panel = new QFrame(this);
    Panelcentral = panel;
    panel->setObjectName(QStringLiteral("Panelcentral"));
    panel->setGeometry(0, 0, 321, 206);
    // Without the fill a plain child frame paints no background, and the white set in the palette
    // below would not appear.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);

    Cabecera = new QGroupBox(QStringLiteral("Dades de la connexió:"), panel);
    Cabecera->setObjectName(QStringLiteral("Cabecera"));
    QFont negrita(QStringLiteral("Tahoma"));
    negrita.setBold(true);
    Cabecera->setFont(negrita);
    Cabecera->setGeometry(8, 6, 305, 104);

    auto etiqueta = [this](const char* nombre, const QString& texto, int x, int y, int w, bool derecha) {
        auto* l = new QLabel(texto, Cabecera);
        l->setObjectName(QLatin1String(nombre));
        // Child widgets inherit the font of Cabecera, which is bold, so each label needs a font of
        // its own.
        QFont normal(QStringLiteral("Tahoma"));
        normal.setBold(false);  // not the heading's weight
        l->setFont(normal);
        l->setGeometry(x, y, w, 20);
        if (derecha) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    Label1 = etiqueta("Label1", QStringLiteral("Temps transcorregut (m:ss):"), 12, 24, 190, false);
    Ltiempo = etiqueta("Ltiempo", QStringLiteral("0"), 205, 24, 85, true);
    Label2 = etiqueta("Label2", QStringLiteral("Bytes enviats:"), 12, 48, 190, false);
    Lenviados = etiqueta("Lenviados", QStringLiteral("0"), 205, 48, 85, true);
    Label3 = etiqueta("Label3", QStringLiteral("Bytes rebuts:"), 12, 72, 190, false);
    Lrecibidos = etiqueta("Lrecibidos", QStringLiteral("0"), 205, 72, 85, true);

    Lmensaje = new QLabel(panel);
    Lmensaje->setObjectName(QStringLiteral("Lmensaje"));
    Lmensaje->setGeometry(12, 118, 250, 28);
    Lmensaje->setWordWrap(true);

    gif = new TAnimacionEspera(panel);
    gif->setObjectName(QStringLiteral("gif"));
    gif->setGeometry(277, 116, 32, 32);

    BAceptar = new QPushButton(QStringLiteral("Connectar"), panel);
    BAceptar->setObjectName(QStringLiteral("BAceptar"));
    BAceptar->setGeometry(62, 160, 95, 30);
    // Buttons in a QDialog are auto-default unless told otherwise; with this off here and on
    // BCancelar, Enter neither starts nor cancels an exchange.
    BAceptar->setAutoDefault(false);
    BCancelar = new QPushButton(QStringLiteral("Sortir"), panel);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    BCancelar->setGeometry(165, 160, 95, 30);
    BCancelar->setAutoDefault(false);
    connect(BAceptar, &QPushButton::clicked, this, &TFSocket::BAceptarClick);
    connect(BCancelar, &QPushButton::clicked, this, &TFSocket::BCancelarClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // Qt's default coarse timer may be off by 5 %, here 50 ms a tick, enough for the seconds shown
    // to stumble.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TFSocket::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(250);
    // One shot per start. The interval doubles as a flag: 250 ms is the normal closing delay,
    // while 750 ms tells Timer2Timer that a cancel was asked for.
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, &TFSocket::Timer2Timer);
}

TFSocket::~TFSocket() = default;

// Only the address of the tfConexion is kept, so it must outlive the window; the two static
// runners ensure this by destroying their window before they return.
void TFSocket::Preparar(tfConexion& conexion, int estilo) {
    FConexion = &conexion;
    FEstilo = estilo;
}

int TFSocket::EjecutarModal(tfConexion& conexion, int estilo) {
    // The window belongs to this operation: closing it only ends its modal showing.
    auto w = std::make_unique<TFSocket>();
    w->Preparar(conexion, estilo);
    return plat::execModal(w.get());
}

int TFSocket::EjecutarOculto(tfConexion& conexion, int estilo) {
    auto w = std::make_unique<TFSocket>();
    w->Preparar(conexion, estilo);
    // With no first showing to start the run, it is called directly. Ejecutar still starts Timer2
    // at its end, but the window is destroyed on return and the timer with it.
    w->Ejecutar();
    return 0;
}

void TFSocket::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    // Queued rather than called, so that the show event finishes before the exchange starts to
    // block.
    QTimer::singleShot(0, this, &TFSocket::Ejecutar);
}

void TFSocket::Ejecutar() {
    // Events are processed during a run, so a second call could arrive in the middle of one; it is
    // dropped, as is a call made before Preparar.
    if (enCurso_ || !FConexion) return;
    enCurso_ = true;
    tfConexion& c = *FConexion;
    Timer1->start();
    BAceptar->setEnabled(false);
    Lmensaje->setText(QStringLiteral("Intentant conectar, espere..."));
    Ltiempo->setText(QStringLiteral("0"));
    Lenviados->setText(QStringLiteral("0"));
    Lrecibidos->setText(QStringLiteral("0"));
    gif->Iniciar();
    FInicio = QDateTime::currentDateTime();
    procesarMensajes();

    if (!FHttp) {
        FHttp = std::make_unique<ThttpRTC>();
        FHttp->AsignarGrafico(this);
    }
    AsignarProxyConexion(*FHttp, c);
    FHttp->AsignarSSL(c.SSL);
    // A timeout of zero or less leaves the one ThttpRTC already has.
    if (c.timeout > 0) FHttp->AsignarTimeout(c.timeout);
    procesarMensajes();

    // Stays null when the method is neither POST nor GET or when the call throws, and a null
    // answer is handled below as a failure.
    const QByteArray* respuesta = nullptr;
    try {
        const bool post = c.metodo == QLatin1String("POST");
        if (post || c.metodo == QLatin1String("GET")) {
            NormalizarServidor(c);
            if (post) FHttp->Post(c.servidor, c.puerto, respuesta, &c.parametros, c.ruta);
            else FHttp->Get(c.servidor, c.puerto, respuesta, &c.parametros, c.ruta);
        }
    } catch (...) {
        // the outcome below is what the wrapper recorded
    }

    // Set for success and failure alike, so the caller can still tell what was sent when no answer
    // came.
    c.enviado = FHttp->FEnviado();
    if (FHttp->FFallo() || !respuesta) {
        c.codigo = FHttp->FCodigo();
        const int estado = c.codigo.toInt();
        // The order matters, from the most specific cause to the bare code. A cut answer has the
        // code "0", which TextoRespuesta would describe as a general transfer error, so FCortada
        // is asked first. A code such as "302" gives estado 302 and the redirection text; one that
        // is not a number gives 0 and falls through to TextoRespuesta. With no cause and an empty
        // code, texto keeps its earlier value.
        if (FHttp->FFalloLocal() != TFalloLocal::Ninguno) {
            c.texto = TextoFalloLocal(FHttp->FFalloLocal(), FHttp->FDetalle(), false);
        } else if (FHttp->FCortada()) {
            c.texto = TextoCortada();
        } else if (estado >= 300 && estado < 400) {
            c.texto = TextoRedireccion(FHttp->FUbicacion());
        } else if (!c.codigo.isEmpty()) {
            QString t;
            TextoRespuesta(c.codigo, t);
            c.texto = t;
        }
    } else {
        // Read through the pointer before FHttp is released further down. The empty code then
        // marks success.
        c.respuesta = *respuesta;
        c.codigo.clear();
    }

    gif->Detener();
    Timer1->stop();
    // From here a click on Sortir finds no connection and closes the window at once; another run
    // creates a fresh ThttpRTC.
    FHttp.reset();
    Timer2->start();
    BAceptar->setEnabled(true);
    enCurso_ = false;
}

// Called while Post or Get is still waiting inside Ejecutar. Processing events here is what keeps
// the clock, the animation and the cancel button alive during a long answer.
void TFSocket::recibirDatos(int recibidos, int, bool completo) {
    Lrecibidos->setText(QString::number(recibidos));
    // An answer still arriving is part of the exchange: the clock and the animation go on.
    if (!completo) {
        procesarMensajes();
        return;
    }
    Timer1->stop();
    gif->Detener();
    Lmensaje->setText(QStringLiteral("Conexión finalizada."));
    procesarMensajes();
}

void TFSocket::enviarDatos(int enviados) {
    Lenviados->setText(QString::number(enviados));
    Lmensaje->setText(QStringLiteral("Conectado con el servido."));
    procesarMensajes();
}

void TFSocket::Timer1Timer() {
    // Rounded: a tick may come a little early or late.
    const qint64 s = (FInicio.msecsTo(QDateTime::currentDateTime()) + 500) / 1000;
    // Minutes are unpadded and seconds take two digits: 64980 ms rounds to 65 s and shows "1:05".
    Ltiempo->setText(QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0')));
}

void TFSocket::BCancelarClick() {
    Lmensaje->setText(QStringLiteral("Cancelando ... "));
    Timer1->stop();
    gif->Detener();
    if (!FHttp) {
        close();
        return;
    }
    // With a connection open, Ejecutar is still on the call stack, so the window cannot close yet.
    // Desconectar breaks the wait, and Timer2 closes the window later; Ejecutar restarts that
    // timer on its way out, keeping the 750 ms.
    Timer2->setInterval(750);
    Timer2->start();
    FHttp->Desconectar();
}

void TFSocket::Timer2Timer() {
    // After a cancel the click repeats the request. If the run is still on, it disconnects again
    // and rearms the timer, so the attempt recurs every 750 ms; once FHttp is gone, it closes the
    // window.
    if (Timer2->interval() == 750) BCancelar->click();
    close();
}

void TFSocket::BAceptarClick() { Ejecutar(); }

// close() on a visible dialog also ends up here, so during a run the window stays open, whoever
// asks.
void TFSocket::reject() {
    if (enCurso_) {
        BCancelarClick();
        return;
    }
    QDialog::reject();
}

void TFSocket::TextoRespuesta(const QString& codigo, QString& texto) {
    const auto contiene = [&codigo](const char* n) { return codigo.contains(QLatin1String(n), Qt::CaseInsensitive); };
    // Compared whole, because a search for "0" would also match "403" or "500". The other codes
    // are searched for inside the text, so a longer status line containing "404" matches too; the
    // first match wins.
    if (codigo == QLatin1String("0"))
        texto = QStringLiteral(
            "Error transferint dades amb el servidor. Comprove que la seva connexió a internet està habilitada. ");
    else if (contiene("403") || contiene("407"))
        texto =
            QStringLiteral("No es pot accedir al servidor, comprove que el seu usuari i contrasenya del Proxy son correctes.");
    else if (contiene("504"))
        texto = QStringLiteral("El servidor remot no pot ser trobat a causa de la configuració del Proxy.");
    else if (contiene("200")) texto = QStringLiteral("Correcte: HTTP 1.1 200 OK");
    else if (contiene("404")) texto = QStringLiteral("No s'ha tobat la direcció indicada");
    else if (contiene("500")) texto = QStringLiteral("Error intern al servidor");
    else if (contiene("502")) texto = QStringLiteral("No s'ha trobat la direcció indicada (gateway o proxy)");
    else if (contiene("503")) texto = QStringLiteral("Servici no disponible");
    else texto.clear();
}

QString TFSocket::TextoCortada() {
    return QStringLiteral(
        "Error transferint dades amb el servidor. La connexió s'ha tallat abans que arribés sencera la resposta de "
        "l'agència, i no se n'ha desat res. Comprove que la seva connexió a internet està habilitada.");
}

QString TFSocket::TextoRedireccion(const QString& destino) {
    if (destino.isEmpty())
        return QStringLiteral("El servidor ha respost amb una redirecció sense indicar cap a on. No s'ha seguit.");
    // The address as the server gave it, but only printable and not past a line or two.
    constexpr qsizetype kMaxim = 200;
    QString d;
    for (const QChar ch : destino) {
        // Tested before adding, so an address of exactly 200 characters is shown whole and one of
        // 201 becomes its first 200 plus an ellipsis. Each unprintable character counts as one
        // space.
        if (d.size() == kMaxim) {
            d += QChar(0x2026);
            break;
        }
        d += ch.isPrint() ? ch : QLatin1Char(' ');
    }
    return QStringLiteral("El servidor ha respost amb una redirecció cap a ") + d +
           QStringLiteral(". No s'ha seguit: la petició no s'ha enviat a aquesta adreça.");
}
