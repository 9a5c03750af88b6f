/*
 * Shows why no agency code was obtained and, if the user insists, forms one from the clock so that
 * the application can still be printed. The error text is shared by the whole module: it is set
 * through AsignarMensaje before the dialog opens and read on showing. Accepting the offline path
 * writes the code to the data file first, then to the form's status and header, and only after the
 * form's own save shows the code, locks the form and prints. A failure in those writing steps is
 * reported and leaves the dialog open.
 */
#include "submission/UPresentar.h"

#include "common/FicheroDatos.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "submission/UDialogosEnvio.h"
#include "submission/UFsensecodi.h"
#include "submission/USalir.h"
#include "submission/UServiciosEnvio.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <cmath>

namespace {
QString g_mensajeAviso;
// May be empty; BitBtn1Click tests it before calling. A later SetAvisoImpresionEnvio replaces the
// earlier callback.
std::function<void()> g_avisoImpresion;
}  // namespace

void SetAvisoImpresionEnvio(std::function<void()> aviso) { g_avisoImpresion = std::move(aviso); }

TFPresentar::TFPresentar(IFormularioEnvio& form, QWidget* parent) : QDialog(parent), FForm(form) {
    setObjectName(QStringLiteral("FPresentar"));
    setWindowTitle(QStringLiteral("Avís: Error a l'obtenir el codi "));
    resize(621, 478);
    auto* l = new QVBoxLayout(this);
    ayuda = envio_dialogos::Vista(this, l, QStringLiteral("ayuda"), 400);
    auto* fila = new QHBoxLayout;
    auto boton = [this, fila](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        // Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter
        // could press one of them unasked.
        b->setAutoDefault(false);
        fila->addWidget(b);
        return b;
    };
    // The row fills in creation order, so the return to the form comes first and the help last.
    BitBtn2 = boton("BitBtn2", QStringLiteral("&Torna al formulari"));
    BitBtn1 = boton("BitBtn1", QStringLiteral("&Imprimir sol·licitud sense codi"));
    BitBtn3 = boton("BitBtn3", QStringLiteral("&Ajuda"));
    l->addLayout(fila);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn1, &QPushButton::clicked, this, &TFPresentar::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFPresentar::BitBtn3Click);
}

void TFPresentar::AsignarMensaje(const QString& texto) { g_mensajeAviso = texto; }
QString TFPresentar::Mensaje() { return g_mensajeAviso; }

void TFPresentar::showEvent(QShowEvent* e) {
    // The fallback is stored, not just displayed, so Mensaje() also returns it afterwards.
    if (g_mensajeAviso.isEmpty()) g_mensajeAviso = QStringLiteral("Error de connexió");
    const QStringList textos = {
        QStringLiteral("Ha ocorregut el següent error a l'hora d'obtenir el codi:"),
        g_mensajeAviso,
        QStringLiteral("És recomanable que solucioni l'error i torni a intentar més tard obtenir el codi OXALU; ja que "
                       "d'aquesta manera la seva sol·licitud serà tramitada de forma més ràpida."),
        QStringLiteral("Si vostè surt a internet mitjançant un servidor Proxy cal que torni al formulari, marqui la casella "
                       "\"Conf.internet\" i indiqui els valors de connexió."),
        QStringLiteral("Si vostè decideix intentar-ho més tard, cal que premi el botó \"Tornar al formulari\"."),
        QStringLiteral("Si de totes maneres vostè desitja imprimir la sol·licitud, premi \"Imprimir sol·licitud sense codi\"."),
    };
    QStringList parrafos;
    // An empty paragraph goes between texts but not after the last: six texts give eleven
    // paragraphs.
    for (int i = 0; i < textos.size(); ++i) {
        parrafos << textos[i];
        if (i + 1 < textos.size()) parrafos << QString();
    }
    envio_dialogos::Parrafos(ayuda, parrafos, false, true);
    QDialog::showEvent(e);
}

void TFPresentar::BitBtn3Click() { MostrarAyudaEnvio(QStringLiteral("ajuda_sensecodi.rvf"), 450, 450); }

// Joins two remainders of the same moment and pads the result to 15 digits when it has 12 to 14.
// The whole days cancel out in both remainders, so the digits come from the time of day. At 06:00
// the fraction is 0.25: a is 2500000000, b is 5000, together 14 digits, and the appended "1" makes
// 15. At 12:00 a is 5000000000 and b is 10000, already 15, so nothing is added.
QString TFPresentar::CodigoLocal(const QDateTime& ahora) {
    // The moment as days since 30 December 1899 with the time of day as the fraction, in extended
    // precision, as the code's digits have always been taken from it.
    static const QDateTime origen(QDate(1899, 12, 30), QTime(0, 0));
    // daysTo counts calendar dates and ignores the time of day, which is why the milliseconds are
    // added separately.
    const long double dias = static_cast<long double>(origen.daysTo(ahora)) +
                             static_cast<long double>(ahora.time().msecsSinceStartOfDay()) / 86400000.0L;
    const auto b = static_cast<unsigned long long>(std::floor(dias * 20000.0L)) % 20000ULL;
    const auto a = static_cast<unsigned long long>(std::floor(dias * 1e10L)) % 10000000000ULL;
    QString codigo = QString::number(a) + QString::number(b);
    if (codigo.size() == 14) codigo += QStringLiteral("1");
    else if (codigo.size() == 13) codigo += QStringLiteral("12");
    else if (codigo.size() == 12) codigo += QStringLiteral("123");
    return codigo;
}

void TFPresentar::BitBtn1Click() {
    TFsensecodi confirmar(this);
    // Declining the confirmation also closes this dialog; nothing has been written by then.
    if (plat::execModal(&confirmar) != QDialog::Accepted) {
        close();
        return;
    }
    const QString codigo = CodigoLocal(plat::now());
    // The data file takes the code first: a code that could not be stored is never shown nor
    // printed, and the form stays as it was.
    const QString estadoAntes = FForm.Estado();
    // Becomes true once the form holds the new status and header, so the handler undoes them only
    // when there is something to undo.
    bool cabecera = false;
    try {
        const QString ruta = RutaFicheroSolicitud(FForm.NombreSolicitud());
        QDomDocument fichero = LeerDocumentoCifrado(ruta);
        const TXMLSolicitudType raiz = GetSolicitud(fichero);
        raiz.Get_Cabecera().Set_CodigoTAVEK(codigo);
        // The digest is taken with the code already set in the document and before writing; the
        // same value then goes into the form's header, so keep these steps in this order.
        const QString hash = CalcularHash(raiz);
        GuardarDocumentoCifrado(fichero, ruta);
        FForm.AsignarEstado(QStringLiteral("PresentadaM"));
        FForm.AsignarCabeceraEnvio(codigo, QStringLiteral("PresentadaM"), hash);
        cabecera = true;
        // The form saves last because it writes from its own document, which must already carry
        // the code, the status and the digest.
        FForm.GuardarSolicitud();
    } catch (const std::exception& e) {
        // Reached with true when the form's save failed: the earlier status returns, and the code
        // and digest in the form's header are emptied.
        if (cabecera) {
            FForm.AsignarEstado(estadoAntes);
            FForm.AsignarCabeceraEnvio(QString(), estadoAntes, QString());
        }
        plat::error(QString::fromUtf8(e.what()));
        // Returns without close(), so the user can try again or go back to the form.
        return;
    }
    FForm.MostrarCodigo(codigo);
    FForm.BloquearFormulario();
    plat::information(QStringLiteral("Codi obtingut amb èxit, ara pot imprimir la sol·licitud."));
    TFSalir salir(this);
    plat::execModal(&salir);
    // The notices come one after the other, data protection and then printing, before the PDF is
    // generated.
    if (g_avisoImpresion) g_avisoImpresion();
    FForm.GenerarPDFSinCodigo();
    close();
}
