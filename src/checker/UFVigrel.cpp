/*
 * Runs the system check described by an XML request and shows its results in a fixed-size dialog.
 * The constructor parses the request and builds the window; showing or activating it arms a timer,
 * which leads to Comprobar, and that tests programs and then connections, writing a line for each
 * result. Everything runs on the window's own thread: the connection step calls back into the
 * window, which processes events there, so clicks and closes can arrive in the middle of a run.
 * FEnCurso, FCancelado, FCerrando and FPendiente hold that together: a cancel or close only sets
 * flags, and the run acts on them as it unwinds.
 */
#include "checker/UFVigrel.h"
#include "platform/UTabulacion.h"

#include "common/UNodoXML.h"

#include "checker/UListaResultados.h"
#include "checker/UUtilShell.h"
#include "common/UNodoXML.h"
#include "common/UUtilidades.h"
#include "platform/MessageBoxes.h"
#include "submission/UAnimacionEspera.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <stdexcept>

namespace {

// The list's icons: 0 a green tick, 1 a red cross, 4 a yellow warning triangle.
QImage icono(int n) {
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Any number other than 0 and 1 falls through to the warning triangle, so 4 has no branch of
    // its own.
    if (n == 0) {
        p.setPen(QPen(QColor(30, 150, 40), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    } else if (n == 1) {
        p.setPen(QPen(QColor(210, 30, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    } else {
        QPainterPath t;
        t.moveTo(8, 1.5);
        t.lineTo(15, 14.5);
        t.lineTo(1, 14.5);
        t.closeSubpath();
        p.setPen(QPen(QColor(150, 110, 0), 1));
        p.setBrush(QColor(250, 205, 30));
        p.drawPath(t);
        p.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
        // With the round cap, a single point comes out as a dot 1.8 wide: the foot of the
        // exclamation mark.
        p.drawPoint(QPointF(8, 12.5));
    }
    return img;
}

// LimpiarLista registers the images under these names and Linea inserts them by name, so both must
// go through this function.
QUrl urlIcono(int n) { return QUrl(QStringLiteral("icono:%1").arg(n)); }

}  // namespace

// Throws std::runtime_error when the file can't be opened or isn't accepted as a request;
// EjecutarVigrel catches it and shows the message, so no half-built window appears.
TFConfig::TFConfig(const QString& ruta, QWidget* parent) : QDialog(parent) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("No se puede abrir el fichero " + ruta + ": " + f.errorString()).toStdString());
    const auto noXml = [&ruta] {
        return std::runtime_error(("El fichero " + ruta + " no es un documento XML.").toStdString());
    };
    // A request past any real one's size would only fill the memory while it is parsed; one byte
    // more than the bound is read to tell (the file may be no regular one).
    const QByteArray texto = f.read(kTamanoMaximoPeticion + 1);
    // A file of exactly kTamanoMaximoPeticion bytes passes; one byte more is refused with the same
    // message as text that isn't XML.
    if (texto.size() > kTamanoMaximoPeticion) throw noXml();
    // A request nested past what any request needs would keep the parse going with no window shown.
    try {
        ComprobarProfundidadXML(texto);
    } catch (const std::runtime_error&) {
        throw noXml();
    }
    if (!FDocumento.setContent(texto)) throw noXml();
    FVigrelXml = checkxml::GetVigrel(FDocumento);
    // Must be read before any widget is created, because T() chooses the wording of every caption
    // by it.
    FIdioma = FVigrelXml.Get_Idioma();

    setObjectName(QStringLiteral("FConfig"));
    setWindowTitle(T("Revisió del sistema 1.1", "Revisión del sistema 1.1"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(592, 358);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(0, 0, 592, 358);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);

    // FResultados and rv1 are the same widget: the first is used to note entries with their class,
    // the second to edit the text.
    FResultados = new TListaResultados(panel);
    FResultados->AsignarEspanol(FIdioma == QLatin1String("es"));
    rv1 = FResultados;
    rv1->setObjectName(QStringLiteral("rv1"));
    rv1->setAccessibleName(T("Resultats de la comprovació", "Resultados de la comprobación"));
    rv1->setGeometry(13, 10, 566, 273);
    LComprobar = new QLabel(T("Progrés de la comprovació:", "Progreso de la comprobación:"), panel);
    LComprobar->setObjectName(QStringLiteral("LComprobar"));
    LComprobar->setGeometry(13, 290, 200, 20);
    AdvProgressBar1 = new QProgressBar(panel);
    AdvProgressBar1->setObjectName(QStringLiteral("AdvProgressBar1"));
    AdvProgressBar1->setGeometry(13, 312, 400, 20);
    // A range of 0 to 0 makes a QProgressBar show its busy animation; raising the maximum to 1
    // with value 0 leaves it still and empty until a run sets the real range.
    AdvProgressBar1->setRange(0, 0);
    AdvProgressBar1->setMaximum(1);
    AdvProgressBar1->setValue(0);
    gif = new TAnimacionEspera(panel);
    gif->setObjectName(QStringLiteral("gif"));
    gif->setGeometry(420, 305, 32, 32);
    Biniciar = new QPushButton(T("Inicia", "Iniciar"), panel);
    Biniciar->setObjectName(QStringLiteral("Biniciar"));
    Biniciar->setGeometry(462, 290, 117, 26);
    // Both buttons start disabled: Comprobar enables BAceptar when a run begins, and Cancelar
    // enables Biniciar so that another can be started.
    Biniciar->setEnabled(false);
    Biniciar->setAutoDefault(false);
    BAceptar = new QPushButton(T("Cancel·la", "Cancelar"), panel);
    BAceptar->setObjectName(QStringLiteral("BAceptar"));
    BAceptar->setGeometry(462, 322, 117, 26);
    BAceptar->setEnabled(false);
    BAceptar->setAutoDefault(false);
    connect(Biniciar, &QPushButton::clicked, this, &TFConfig::BiniciarClick);
    connect(BAceptar, &QPushButton::clicked, this, &TFConfig::BAceptarClick);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // The run starts two seconds after the window is armed, once only, since the timer is
    // single-shot.
    Timer2->setInterval(2000);
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, &TFConfig::Timer2Timer);
    // The program's own window, not shown through execModal.
    tabulacion::Completa(this);
}

TFConfig::~TFConfig() = default;

// Only "es" selects Spanish; any other language, an empty one included, gets the Catalan text.
QString TFConfig::T(const char* cat, const char* es) const {
    return QString::fromUtf8(FIdioma == QLatin1String("es") ? es : cat);
}

// ---- the result list

void TFConfig::LimpiarLista() {
    // The text, FEntradas and the notes in FResultados are emptied together. Encabezado and Linea
    // take an empty FEntradas to mean that the document holds just its initial blank block.
    rv1->clear();
    for (int n : {0, 1, 4}) rv1->document()->addResource(QTextDocument::ImageResource, urlIcono(n), icono(n));
    FEntradas.clear();
    FResultados->Vaciar();
}

void TFConfig::Encabezado(const QString& texto) {
    QTextCursor c(rv1->document());
    c.movePosition(QTextCursor::End);
    QTextBlockFormat b;
    b.setBackground(QColor(136, 174, 228));
    b.setTopMargin(2);
    b.setBottomMargin(10);
    QTextCharFormat t;
    t.setFontFamilies({QStringLiteral("Arial")});
    t.setFontWeight(QFont::Bold);
    t.setForeground(Qt::white);
    // The first entry formats the blank block that is already there; inserting a new one would
    // leave an empty line at the top.
    if (FEntradas.isEmpty()) c.setBlockFormat(b);
    else c.insertBlock(b);
    c.insertText(texto, t);
    FEntradas.append({TEntrada::Encabezado, -1, texto});
    FResultados->Anotar(TListaResultados::TClase::Encabezado, texto, c.blockNumber());
}

// Each part is a text and whether it is underlined. The parts are drawn separately but recorded as
// one joined string.
void TFConfig::Linea(int icono, const QList<QPair<QString, bool>>& partes) {
    QTextCursor c(rv1->document());
    c.movePosition(QTextCursor::End);
    QTextBlockFormat b;
    b.setLeftMargin(15);
    b.setAlignment(Qt::AlignJustify);
    if (FEntradas.isEmpty()) c.setBlockFormat(b);
    else c.insertBlock(b);
    QTextImageFormat img;
    img.setName(urlIcono(icono).toString());
    img.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    c.insertImage(img);
    QString todo;
    for (const auto& [texto, subrayado] : partes) {
        QTextCharFormat t;
        t.setFontFamilies({QStringLiteral("Tahoma")});
        t.setFontPointSize(8);
        t.setForeground(Qt::black);
        t.setFontUnderline(subrayado);
        c.insertText(texto, t);
        todo += texto;
    }
    FEntradas.append({TEntrada::Resultado, icono, todo});
    // The icon also decides the class: 0 is correct, 4 a warning and anything else an error.
    const auto clase = icono == 0   ? TListaResultados::TClase::Correcte
                       : icono == 4 ? TListaResultados::TClase::Avis
                                    : TListaResultados::TClase::Error;
    // The leading space only separates the text from its icon, so it is left out of the note: "
    // Accés a internet" is noted as "Accés a internet".
    FResultados->Anotar(clase, todo.startsWith(QLatin1Char(' ')) ? todo.mid(1) : todo, c.blockNumber());
}

// The default formats are given explicitly so that the blank line doesn't inherit the margin or
// colours of the block above. It goes into FEntradas but not into FResultados, which notes only
// headings and results.
void TFConfig::Separador() {
    QTextCursor c(rv1->document());
    c.movePosition(QTextCursor::End);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    FEntradas.append({TEntrada::Separador, -1, QString()});
}

void TFConfig::Reformatear() {
    rv1->viewport()->update();
    rv1->ensureCursorVisible();
}

// ---- the run

void TFConfig::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Later shows don't arm the timer from here; from then on changeEvent does it on activation.
    if (FMostrado) return;
    FMostrado = true;
    FormActivate();  // a desktop without a window manager may never activate the window
}

void TFConfig::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && FMostrado) FormActivate();
}

// Starting a timer that is already active restarts its two seconds, so a show followed at once by
// an activation gives one run, not two.
void TFConfig::FormActivate() {
    if (FEnCurso || FCerrando) return;  // a run on, or closing: nothing to arm
    gif->Iniciar();
    Timer2->start();
}

void TFConfig::Timer2Timer() {
    Timer2->stop();
    Comprobar();
}

void TFConfig::BiniciarClick() {
    Biniciar->setEnabled(false);
    BAceptar->setEnabled(true);
    BAceptar->setText(T("Cancel·la", "Cancelar"));
    // The cancelled run may still be on the call stack, having processed this click itself.
    // Starting another inside it would nest them, so the request is left for Comprobar to pick up
    // at its end.
    if (FEnCurso) {
        FPendiente = true;  // once the cancelled run has ended
        return;
    }
    Comprobar();
}

// The button's caption is its state: with either language's word for closing it closes the window,
// otherwise it cancels. A change to those captions must be made here too.
void TFConfig::BAceptarClick() {
    if (BAceptar->text() == QLatin1String("Cerrar") || BAceptar->text() == QLatin1String("Tancar")) {
        close();
        return;
    }
    Cancelar();
    BAceptar->setText(T("Tancar", "Cerrar"));
    repaint();
}

// One step per address plus one for the general internet probe, one per program to check and one
// per certificate. With 3 addresses, Acrobat alone and 2 certificates: 4 + 1 + 2 = 7.
int TFConfig::CalcularMaximo() {
    const int n = FVigrelXml.Get_Urls().Count();
    int maximo = n > 0 ? n + 1 : 0;
    if (FVigrelXml.Get_Acrobat().Get_Check() == QLatin1String("S")) ++maximo;
    if (FVigrelXml.Get_Java().Get_Check() == QLatin1String("S")) ++maximo;
    return maximo + FVigrelXml.Get_Certificados().Count();
}

void TFConfig::AvanzarProgreso(int n) {
    // QProgressBar ignores a value outside its range, so without the cap a step too large would
    // leave the bar where it was.
    AdvProgressBar1->setValue(qMin(AdvProgressBar1->value() + n, AdvProgressBar1->maximum()));
}

void TFConfig::Pausa() {
    if (FPausaMs <= 0) return;
    // The window repaints but takes no clicks, as in a plain pause.
    QEventLoop espera;
    // Clicks and keys held back during the wait aren't lost: Qt delivers them once events are next
    // processed without the exclusion.
    QTimer::singleShot(FPausaMs, &espera, &QEventLoop::quit);
    espera.exec(QEventLoop::ExcludeUserInputEvents);
}

void TFConfig::Comprobar() {
    // Guards against re-entry, since the events processed during a run could otherwise start a
    // second one inside it.
    if (FEnCurso || FCerrando) return;
    FEnCurso = true;
    FPendiente = false;
    BAceptar->setEnabled(true);
    gif->setVisible(true);
    gif->Iniciar();
    const int maximo = CalcularMaximo();
    AdvProgressBar1->setRange(0, qMax(maximo, 0));
    AdvProgressBar1->setValue(0);
    LimpiarLista();
    Reformatear();
    QApplication::processEvents();

    bool completo = true;
    // buscar receives the version by reference and may replace it, so the required one is copied
    // first. The test passes only if a path was found and the version is equal or higher.
    const auto paso = [this](const checkxml::TXMLProgramaType& prog, const QString& linea, auto buscar) {
        QString version = prog.Get_Version();
        const QString requerida = version;
        QString ruta;
        buscar(version, ruta);
        const bool ok = !ruta.isEmpty() && CompararVersiones(version, requerida) >= 0;
        Linea(ok ? 0 : 1, {{QStringLiteral(" ") + linea, false}});
        Separador();
        Reformatear();
        AvanzarProgreso(1);
        Pausa();
    };
    if (FVigrelXml.Get_Acrobat().Get_Check() == QLatin1String("S")) {
        Encabezado(T("Aplicacions", "Aplicaciones"));
        const QString v = FVigrelXml.Get_Acrobat().Get_Version();
        paso(FVigrelXml.Get_Acrobat(),
             T("Test de configuració d'Acrobat. És necessari tenir instal·lat el visor acrobat per a poder visualizar el PDF "
               "resultant. Versió ",
               "Test de configuración de Acrobat. Es necesario tener instalado el visor acrobat para poder visualizar el PDF "
               "resultante. Versión ") +
                 v + T(" o superior", " o superior"),
             [](QString& version, QString& ruta) { ObtenerRutaAcrobat(version, ruta); });
    }
    if (FVigrelXml.Get_Java().Get_Check() == QLatin1String("S")) {
        const QString v = FVigrelXml.Get_Java().Get_Version();
        paso(FVigrelXml.Get_Java(),
             T("Test de configuració de Java. És necessari tenir instal·lat el runtime de Java per al correcte funcionament de "
               "l'aplicació. Versió ",
               "Test de configuración de Java. Es necesario tener instalado el runtime de Java para el correcto funcionamiento "
               "de la aplicación. Versión ") +
                 v + T(" o superior.", " o superior."),
             [](QString& version, QString& ruta) { ObtenerRutaJava(version, ruta); });
    }
    if (FVigrelXml.Get_Urls().Count() > 0 && !FCerrando) {
        Encabezado(T("Connexió a internet", "Conexión a internet"));
        Reformatear();
        const checkxml::TXMLConf_internetType internet = FVigrelXml.Get_Conf_internet();
        if (internet.Get_Proxy() == QLatin1String("S")) {
            FProxyServidor = internet.Get_Servidor();
            FProxyPuerto = internet.Get_Port();
            // User and password are taken together, and only when the request names a user.
            if (!internet.Get_Usuario().isEmpty()) {
                FProxyUsuario = internet.Get_Usuario();
                FProxyPassword = internet.Get_Password();
            }
        }
        try {
            hilo1Work();
            Pausa();
        } catch (const std::exception& e) {
            // After an exception the closing block below is skipped, so the button keeps its
            // caption. No message is shown if the window is already waiting to close.
            completo = false;
            if (!FCerrando) plat::error(QString::fromUtf8(e.what()));
        }
    }
    if (completo) {
        const int certificados = FVigrelXml.Get_Certificados().Count();
        // The certificates have no step above, so their share of the maximum is added here. With
        // Acrobat, 2 certificates and no addresses the maximum is 3: one step from paso and two
        // from here.
        if (certificados > 0) AvanzarProgreso(certificados);
        gif->Detener();
        gif->setVisible(false);
        BAceptar->setText(T("Tancar", "Cerrar"));
        BAceptar->setEnabled(true);
    }
    // Must be cleared before the queued call runs, because closeEvent and Comprobar both turn back
    // while it is set. A pending close wins over a pending restart.
    FEnCurso = false;
    if (FCerrando) {
        // The close asked for during the run: now that the run is off the stack.
        QTimer::singleShot(0, this, &QWidget::close);
    } else if (FPendiente) {
        QTimer::singleShot(0, this, &TFConfig::Comprobar);
    }
}

// Runs in the caller's thread despite its name. FVigrel points to a local object, so Cancelar can
// reach it only while this method is active.
void TFConfig::hilo1Work() {
    FCancelado = false;
    FLista = ConstruirListaURL(FVigrelXml, FProxyServidor, FProxyPuerto, FProxyUsuario, FProxyPassword);
    TVigrel vigrel;
    vigrel.AsignarIdioma(FIdioma);
    FVigrel = &vigrel;
    // Whatever ends the step, error included.
    struct Final {
        // The guard is declared after vigrel and so destroyed before it: FVigrel is null by the
        // time its object goes. The bar ends at 0 after a cancel and full otherwise.
        TFConfig* w;
        ~Final() {
            w->AdvProgressBar1->setValue(w->FCancelado ? 0 : w->AdvProgressBar1->maximum());
            w->gif->Detener();
            w->FVigrel = nullptr;
            w->FLista.clear();
        }
    } final{this};

    const bool ok = vigrel.ComprobarInternet(FProxyServidor, FProxyPuerto, FProxyUsuario, FProxyPassword, FLista, this);
    // A cancelled probe writes no line, since its outcome says nothing about the connection.
    if (FCancelado) return;
    if (ok) {
        Linea(0, {{T(" Accés a internet", " Acceso a internet"), false}});
        Separador();
        Reformatear();
        // Entry 0 is the general probe, reported by the line above or by the failure branch, so
        // the requested addresses start at 1.
        for (int i = 1; i < FLista.size() && !FCancelado; ++i) {
            vigrel.ComprobarURL(this, FLista[i]);
            // A cancel can arrive while the address is being checked; its result is then dropped,
            // not shown as a failure.
            if (FCancelado) break;
            const TURLObj& e = FLista[i];
            const tfConexion& c = *e.conexion;
            // The request's description is preferred; without one the address is put together from
            // its parts, always with the port.
            const QString direccion = !e.descripcion.isEmpty()
                                          ? e.descripcion
                                          : (c.SSL ? QStringLiteral("https://") : QStringLiteral("http://")) + c.servidor +
                                                QLatin1Char(':') + c.puerto + c.ruta;
            // An empty code is how an entry reports success; otherwise its text and code are
            // shown.
            if (e.codigo.isEmpty()) Linea(0, {{T(" Accés a URL ", " Acceso a URL ") + direccion, false}});
            else
                Linea(1, {{T(" Accés a URL ", " Acceso a URL ") + direccion + QStringLiteral(": ") + e.texto +
                               QStringLiteral(" (") + e.codigo + QLatin1Char(')'),
                           false}});
            Separador();
            Reformatear();
        }
    } else {
        const TURLObj& sonda = FLista[0];
        const QString etiqueta = T("Accés a internet:", "Acceso a internet:");
        // The code "PROXY" gives two lines: a warning with the entry's own text about the
        // configuration, then the access error with the text and code kept in its connection. Any
        // other code gives the error line alone.
        if (sonda.codigo != QLatin1String("PROXY")) {
            Linea(1, {{QStringLiteral(" "), false},
                      {etiqueta, true},
                      {QStringLiteral(" ") + sonda.texto + QLatin1Char('(') + sonda.codigo + QLatin1Char(')'), false}});
        } else {
            Linea(4, {{QStringLiteral(" "), false},
                      {T("Configuració:", "Configuración:"), true},
                      {QStringLiteral(" ") + sonda.texto, false}});
            Separador();
            Linea(1,
                  {{QStringLiteral(" "), false},
                   {etiqueta, true},
                   {QStringLiteral(" ") + sonda.conexion->texto + QLatin1Char('(') + sonda.conexion->codigo + QLatin1Char(')'),
                    false}});
        }
        AdvProgressBar1->setValue(AdvProgressBar1->maximum());
    }
    Reformatear();
}

// Doesn't stop the run by itself: it raises the flag, passes the cancel on to the active check and
// resets the controls, and the run returns when it next looks at the flag. It is also called with
// no run active, when FVigrel is null.
void TFConfig::Cancelar() {
    FCancelado = true;
    if (FVigrel) FVigrel->Cancelar();
    gif->Detener();
    gif->setVisible(false);
    Biniciar->setEnabled(true);
    AdvProgressBar1->setValue(0);
}

// hilo1Work hands this window to the checks, which report through here. Processing events lets the
// cancel and close buttons respond during a run; after a cancel the bar is left at zero.
void TFConfig::enviarDatos(int) {
    if (!FCancelado) AvanzarProgreso(1);
    BAceptar->setEnabled(true);
    QApplication::processEvents();
}

void TFConfig::recibirDatos(int, int, bool) { QApplication::processEvents(); }

void TFConfig::closeEvent(QCloseEvent* e) {
    // The ignored close isn't forgotten: Comprobar sees FCerrando at its end and queues another,
    // which arrives with FEnCurso false and takes the normal path.
    if (FEnCurso) {
        // The run is still on the call stack: cancel it, let it unwind, and close afterwards.
        FCerrando = true;
        Cancelar();
        e->ignore();
        return;
    }
    Cancelar();
    QDialog::closeEvent(e);
}

// Escape reaches a QDialog here without passing through closeEvent, so the same postponement is
// needed in both.
void TFConfig::reject() {
    if (FEnCurso) {
        FCerrando = true;
        Cancelar();
        return;
    }
    QDialog::reject();
}

// Takes the request's path from argument 1. Returns 0 after the notice when it is missing, 1 when
// an exception is caught, and otherwise the event loop's exit code.
int EjecutarVigrel(const QStringList& argumentos) {
    if (argumentos.size() < 2) {
        plat::information(QStringLiteral("No se encuentra el fichero de checkeo."));
        return 0;
    }
    try {
        TFConfig ventana(argumentos.at(1));
        // The queued connection lets the dialog finish closing before the application is told to
        // quit; exec then returns while ventana is still alive on the stack.
        QObject::connect(&ventana, &QDialog::finished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        ventana.show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        plat::error(QString::fromUtf8(e.what()));
        return 1;
    }
}
