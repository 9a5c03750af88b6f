// Sending the complete, valid application through the main window's send command against the agency
// double: the confirmation, the code, the package as the agency decodes it, the lock and the
// status; the roads that end in the offline-code dialog and its local code; the company-data lookup
// of the applicant's and of a participant's tax number.
#include "Codigo128Prueba.h"
#include "FormularioZEMVOPrueba.h"
#include "printout/ImpresionPaginas.h"
#include "SolicitudValidaPrueba.h"
#include "form/UParticipantes.h"
#include "platform/Clock.h"
#include "printout/UTXMLQORVAS.h"
#include "submission/UConUsuario.h"
#include "submission/UEnvioDatos.h"
#include "submission/UFsensecodi.h"
#include "submission/UGeneradorXMLSolicitud.h"
#include "submission/UPresentar.h"
#include "submission/test_envio_prueba.h"

#include <QAction>
#include <QDomDocument>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

using namespace zemvo_prueba;
using namespace testing_support;
using namespace solicitud_valida;
using namespace prueba_envio;
using doble::TDobleAgencia;

namespace {

const QString kProcesar = QStringLiteral("/zeriva/procesar");

// The form with a page set of its own, one page naming the code it was stamped with, noting under
// which wait window it is built.
class TFZEMVOConPaginas : public TFZEMVO {
public:
    TConjuntoPaginas GenerarPlantillas(bool borrador, const QString& codigo) override {
        esperaPropia = VentanaEspera() && VentanaEspera()->parent() == this;
        if (esperaPropia) textoEspera = VentanaEspera()->LabelEspera()->text();
        if (real) return TFZEMVO::GenerarPlantillas(borrador, codigo);
        if (borrador) return nullptr;
        auto p = std::make_shared<TXMLQORVAS>();
        p->agregarDocumento("<qorva><name>pag1</name><label>" + codigo.toLatin1() + "</label></qorva>");
        return p;
    }
    bool esperaPropia = false;  // the page set was built under this form's own wait window
    QString textoEspera;
    bool real = false;  // build the form's own page set
};

struct Presentacion : FormularioPrueba {
    std::unique_ptr<TDobleAgencia> agencia = std::make_unique<TDobleAgencia>();
    TEnvioDatos envio;
    TFZEMVO* f = nullptr;
    QStringList avisosImpresion;

    void SetUp() override {
        FormularioPrueba::SetUp();
        SetFabricaFormulario([](QWidget*) -> TFSolicitud* { return new TFZEMVOConPaginas; });
        SetAvisoImpresionEnvio([this] { avisosImpresion << QStringLiteral("aviso"); });
        PrepararCarpeta(carpeta);
        for (int i = 0; i < kNumPlantillas; ++i)
            carpeta.copyFromBuild(QStringLiteral("Plantillas/") + StemPlantilla(TPlantilla(i)) + QStringLiteral(".bd"));
        EscribirConf(agencia->puerto());
        f = CrearYOmplir(*this);
        ASSERT_TRUE(f);
        ASSERT_FALSE(HasFatalFailure());
        f->GuardarSolicitud();
    }
    void TearDown() override {
        SetAvisoImpresionEnvio(nullptr);
        plat::setNow(QDateTime());
        FormularioPrueba::TearDown();
    }
    QStringList Etiquetas() const {
        QStringList l;
        for (int i = 1; i <= 24; ++i) l << f->Edit(QStringLiteral("codTAVEK_S_%1").arg(i))->text();
        l.removeDuplicates();
        return l;
    }
    // The send command's confirmation, accepted: the first dialog of the road.
    void Confirmar(TModales& modales) {
        modales.then([](QDialog* d) {
            ASSERT_EQ(d->windowTitle(), QStringLiteral("Confirmació d'obtenció del codi OXALU."));
            static_cast<TFConfirmacion*>(d)->Aceptar->trigger();
        });
    }
    void Enviar() { w->Accion(QStringLiteral("Action2"))->trigger(); }
    // A send through its confirmation that ends in the dialog of a failed send: its text, read
    // before its "Torna al formulari" is pressed.
    QString EnviarHastaElFallo(TModales& modales) {
        QString texto;
        Confirmar(modales);
        modales.then([&](QDialog* d) {
            texto = static_cast<TFPresentar*>(d)->ayuda->toPlainText();
            static_cast<TFPresentar*>(d)->BitBtn2->click();
        });
        Enviar();
        return texto;
    }
};

}  // namespace

TEST_F(Presentacion, TheValidApplicationIsSentAcceptedLockedAndStoredAsPresentada) {
    // Another application made after this one: the send still works on the form it sends.
    Crear(QStringLiteral("altra"));
    TFZEMVO* altra = Abrir(QStringLiteral("altra"));
    ASSERT_TRUE(altra);
    for (QMdiSubWindow* s : w->AreaMDI()->subWindowList())
        if (s->widget() == f) w->AreaMDI()->setActiveSubWindow(s);
    ASSERT_EQ(w->AreaMDI()->activeSubWindow()->widget(), f);
    TModales modales;
    MessageRecorder cajas;
    cajas.answer(plat::MsgResult::Ok);
    Confirmar(modales);
    Enviar();
    EXPECT_EQ(modales.conexiones, 2);
    EXPECT_EQ(cajas.texts(), QStringList{QStringLiteral("Sol·licitud enviada amb èxit, ara pot imprimir la sol·licitud.")});

    // The code the double gave, on the 24 labels and as the barcode.
    const QList<QJsonObject> p = agencia->peticiones();
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(TDobleAgencia::cuerpo(p[0]).endsWith("&origen=B12345674"));
    const QString codigo = QStringLiteral("18000001");
    EXPECT_EQ(Etiquetas(), QStringList{QStringLiteral("ZERIVA ") + codigo});
    auto* imagen = f->Control<QLabel>(QStringLiteral("IcodTAVEK_S_1"));
    EXPECT_FALSE(imagen->isHidden());
    const QImage barras = imagen->pixmap().toImage();
    EXPECT_EQ(LeerCodigo128(barras, barras.height() / 2), QStringLiteral("ZVK18-") + codigo);
    EXPECT_FALSE(f->Edit(QStringLiteral("solemp"))->isEnabled());
    EXPECT_TRUE(w->Accion(QStringLiteral("Editar"))->isEnabled());
    const TCabecera c = LeerCabecera(QStringLiteral("valida"));
    EXPECT_EQ(c.codigo, codigo);
    EXPECT_EQ(c.estado, QStringLiteral("Presentada"));
    EXPECT_TRUE(c.hashCorrecto);

    // The package as the agency opens it: the page set with the submission document, then the
    // compressed empty text, and the check value of the bytes sent.
    const QByteArray cuerpo = TDobleAgencia::cuerpo(p[1]);
    EXPECT_EQ(p[1].value(QStringLiteral("destino")).toString(), kProcesar);
    EXPECT_EQ(Campo(cuerpo, QStringLiteral("codTAVEK")), codigo.toLatin1());
    const QByteArray bytes = DecodificarAlternativo(Campo(cuerpo, QStringLiteral("xml")));
    EXPECT_EQ(Campo(cuerpo, QStringLiteral("comprobacion")), MD5Agencia(bytes));
    const TXMLQORVAS paquete(Inflar(bytes));
    ASSERT_EQ(paquete.numDocumentos(), 1);
    EXPECT_EQ(paquete.documento(0)->etiqueta(), codigo);
    // The submission document, then the compressed empty text.
    ASSERT_EQ(paquete.numAnexos(), 2);
    EXPECT_EQ(paquete.anexo(0)->nombre(), QStringLiteral("xmltavek.xml"));
    EXPECT_EQ(paquete.anexo(0)->formato(), TAnexo::kFormatoZlibB64);
    const QByteArray dades = Inflar(QByteArray::fromBase64(paquete.anexo(0)->datosCodificados()));
    EXPECT_TRUE(dades.contains("<nif>B12345674</nif>")) << dades.left(600).toStdString();
    EXPECT_TRUE(dades.contains("Participant SL"));
    EXPECT_EQ(paquete.anexo(1)->nombre(), QStringLiteral("xmltavek2.xml"));
    EXPECT_EQ(Inflar(QByteArray::fromBase64(paquete.anexo(1)->datosCodificados())), QByteArray());
    EXPECT_FALSE(QFile::exists(carpeta.file(QLatin1String(kFicheroXMLEnvio))));
    EXPECT_TRUE(static_cast<TFZEMVOConPaginas*>(f)->esperaPropia);
    EXPECT_EQ(static_cast<TFZEMVOConPaginas*>(f)->textoEspera, QStringLiteral("Processant abans de l'enviament"));
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(altra->VentanaEspera().isNull());
    EXPECT_EQ(LeerCabecera(QStringLiteral("altra")).codigo, QString());
    // No plain copy of the data file was left beside it.
    EXPECT_EQ(QDir(carpeta.file(QStringLiteral("Sol·licituds"))).entryList({QStringLiteral("t_*")}, QDir::Files),
              QStringList());
}

// The form's own page set is many times the upload's chunk: it must reach the agency whole, each
// page as the form builds it.
TEST_F(Presentacion, TheFormsOwnPageSetReachesTheAgencyWhole) {
    static_cast<TFZEMVOConPaginas*>(f)->real = true;
    TModales modales;
    MessageRecorder cajas;
    cajas.answer(plat::MsgResult::Ok);
    Confirmar(modales);
    Enviar();
    EXPECT_EQ(cajas.texts(), QStringList{QStringLiteral("Sol·licitud enviada amb èxit, ara pot imprimir la sol·licitud.")});
    const QList<QJsonObject> p = agencia->peticiones();
    ASSERT_EQ(p.size(), 2);
    const QByteArray cuerpo = TDobleAgencia::cuerpo(p[1]);
    EXPECT_GT(cuerpo.size(), 16 * 1024);
    const QByteArray bytes = DecodificarAlternativo(Campo(cuerpo, QStringLiteral("xml")));
    EXPECT_EQ(Campo(cuerpo, QStringLiteral("comprobacion")), MD5Agencia(bytes));
    const TXMLQORVAS paquete(Inflar(bytes));
    const TConjuntoPaginas propio = f->GenerarPlantillas(false, QStringLiteral("18000001"));
    ASSERT_TRUE(propio);
    ASSERT_GT(propio->numDocumentos(), 1);
    ASSERT_EQ(paquete.numDocumentos(), propio->numDocumentos());
    // Each page as the form builds it: its name and its texts (a page written again may order an
    // element's attributes and escape its characters otherwise).
    const auto textos = [](const QByteArray& b) {
        QDomDocument d;
        d.setContent(b);
        return d.documentElement().text();
    };
    for (int i = 0; i < propio->numDocumentos(); ++i) {
        EXPECT_EQ(paquete.documento(i)->nombre(), propio->documento(i)->nombre()) << "page " << i;
        EXPECT_EQ(textos(paquete.xmlDocumento(i)), textos(propio->xmlDocumento(i))) << "page " << i;
    }
    QStringList anexos;
    for (int i = 0; i < paquete.numAnexos(); ++i) anexos << paquete.anexo(i)->nombre();
    // The report the fixture attached, then the submission document and the compressed empty text.
    EXPECT_EQ(anexos,
              (QStringList{QStringLiteral("memoria.pdf"), QStringLiteral("xmltavek.xml"), QStringLiteral("xmltavek2.xml")}));
    EXPECT_EQ(LeerCabecera(QStringLiteral("valida")).estado, QStringLiteral("Presentada"));
}

TEST_F(Presentacion, ARefusedPackageEndsInTheOfflineDialogAndTheLocalCodeLocksAndPrints) {
    agencia->responder(kProcesar, doble::Respuesta(200, QStringLiteral("HASHROIN")));
    plat::setNow(QDateTime(QDate(2018, 6, 20), QTime(11, 30, 15, 250)));
    const QString local = TFPresentar::CodigoLocal(plat::now());
    TModales modales;
    MessageRecorder cajas;
    QString texto;
    bool sinCodigoAlMostrar = false;
    TCabecera enElDialogo;
    Confirmar(modales);
    modales.then([&](QDialog* d) {
        // A refused package leaves neither code nor status, in the file and on the form.
        enElDialogo = LeerCabecera(QStringLiteral("valida"));
        sinCodigoAlMostrar = Etiquetas() == QStringList{QString()} && f->Edit(QStringLiteral("solemp"))->isEnabled();
        auto* p = static_cast<TFPresentar*>(d);
        texto = p->ayuda->toPlainText();
        modales.then([](QDialog* s) {
            ASSERT_EQ(s->windowTitle(), QStringLiteral("Informació"));
            static_cast<TFsensecodi*>(s)->Btaceptar->click();
        });
        modales.then([](QDialog* s) {
            ASSERT_EQ(s->windowTitle(), QStringLiteral("Sobre la privacitat de les seves dades"));
            s->accept();
        });
        cajas.answer(plat::MsgResult::Ok);
        p->BitBtn1->click();
    });
    Enviar();

    EXPECT_TRUE(texto.contains(QStringLiteral(
        "Error al comprovar les dades amb el servidor, hi ha hagut una fallada quan s'estaven enviant les dades, per "
        "favor, torni a internar-lo més tard.")))
        << texto.toStdString();
    EXPECT_EQ(enElDialogo.codigo, QString());
    EXPECT_EQ(enElDialogo.estado, QString());
    EXPECT_TRUE(sinCodigoAlMostrar);
    EXPECT_EQ(modales.otros, 4);
    EXPECT_EQ(cajas.texts(), QStringList{QStringLiteral("Codi obtingut amb èxit, ara pot imprimir la sol·licitud.")});
    EXPECT_EQ(avisosImpresion.size(), 1);

    // The local code: shown without barcode, the form locked, the file under "PresentadaM".
    EXPECT_EQ(Etiquetas(), QStringList{QStringLiteral("ZERIVA ") + local});
    EXPECT_TRUE(f->Control<QLabel>(QStringLiteral("IcodTAVEK_S_1"))->isHidden());
    EXPECT_FALSE(f->Edit(QStringLiteral("solemp"))->isEnabled());
    const TCabecera c = LeerCabecera(QStringLiteral("valida"));
    EXPECT_EQ(c.codigo, local);
    EXPECT_EQ(c.estado, QStringLiteral("PresentadaM"));
}

TEST_F(Presentacion, WithTheAgencyGoneTheCodeRequestEndsInTheOfflineDialog) {
    agencia.reset();
    TModales modales;
    const QString texto = EnviarHastaElFallo(modales);
    EXPECT_TRUE(texto.contains(QStringLiteral(
        "Error transferint dades amb el servidor. Comprove que la seva connexió a internet està habilitada.  (0)")))
        << texto.toStdString();
    EXPECT_EQ(Etiquetas(), QStringList{QString()});
    EXPECT_TRUE(f->Edit(QStringLiteral("solemp"))->isEnabled());
    EXPECT_EQ(LeerCabecera(QStringLiteral("valida")).codigo, QString());
}

// A package whose answer was lost stays noted in the application through the send command's save,
// and the next send asks before a second package goes under a new code.
TEST_F(Presentacion, APackageWithoutAnswerIsKeptInTheFileAndTheNextSendAsks) {
    QJsonObject tallada = doble::Respuesta(200, QStringLiteral("DECATEGORIA"));
    tallada.insert(QStringLiteral("cortar"), 3);
    agencia->responder(kProcesar, tallada);
    TModales modales;
    const QString texto = EnviarHastaElFallo(modales);
    EXPECT_TRUE(texto.contains(QStringLiteral("és possible que l'agència l'hagi rebut amb el codi OXALU 18000001.")))
        << texto.toStdString();
    const auto marcas = [] {
        QDomDocument doc = LeerSolicitud(QStringLiteral("valida"));
        return PaquetesSinRespuesta(GetSolicitud(doc).Get_Cabecera());
    };
    EXPECT_EQ(marcas(), QStringList{QStringLiteral("18000001")});
    const TCabecera c = LeerCabecera(QStringLiteral("valida"));
    EXPECT_EQ(c.codigo, QString());
    EXPECT_EQ(c.estado, QString());
    EXPECT_TRUE(c.hashCorrecto);
    EXPECT_TRUE(f->Edit(QStringLiteral("solemp"))->isEnabled());

    // No: nothing more is sent, and no dialog follows the question.
    const auto reactivar = [this] {
        // The send command leaves the field only from the active window, as after the user's click.
        w->activateWindow();
        return QTest::qWaitForWindowActive(w.get());
    };
    MessageRecorder cajas;
    cajas.answer(plat::MsgResult::No);
    Confirmar(modales);
    ASSERT_TRUE(reactivar());
    Enviar();
    ASSERT_EQ(cajas.texts().size(), 1);
    EXPECT_TRUE(cajas.texts()[0].startsWith(
        QStringLiteral("Aquesta sol·licitud ja es va enviar a l'agència amb el codi OXALU 18000001, però")))
        << cajas.texts()[0].toStdString();
    EXPECT_EQ(agencia->peticiones().size(), 2);
    EXPECT_EQ(modales.otros, 3);

    // Yes: sent and accepted under a new code; the note goes.
    agencia->responder(kProcesar, doble::Respuesta(200, QStringLiteral("DECATEGORIA")));
    cajas.clear();
    cajas.answer(plat::MsgResult::Yes);
    cajas.answer(plat::MsgResult::Ok);
    Confirmar(modales);
    ASSERT_TRUE(reactivar());
    Enviar();
    EXPECT_EQ(cajas.texts().value(1), QStringLiteral("Sol·licitud enviada amb èxit, ara pot imprimir la sol·licitud."));
    EXPECT_EQ(LeerCabecera(QStringLiteral("valida")).codigo, QStringLiteral("18000002"));
    EXPECT_EQ(LeerCabecera(QStringLiteral("valida")).estado, QStringLiteral("Presentada"));
    EXPECT_TRUE(marcas().isEmpty());
}

TEST_F(Presentacion, TheCompanyDataOfTheApplicantAndOfAParticipant) {
    Activar(w.get());
    struct Caso {
        QString cuerpo;  // empty: the double's own document for the number asked
        bool pregunta;
    };
    const Caso casos[] = {
        {QString(), true}, {QStringLiteral("wserror: no consta"), false}, {QStringLiteral("<empreses"), false}};
    const struct {
        TPBEditEx* campo;
        QString nif;
        QWidget* siguiente;
    } campos[] = {
        {f->Edit(QStringLiteral("solnif")), QStringLiteral("B87654323"), f->Edit(QStringLiteral("soldni"))},
        {f->Participantes()->Frame()->Edit(QStringLiteral("fitxemnif")), QStringLiteral("B12345674"),
         f->Participantes()->Frame()->Edit(QStringLiteral("fitxempnom"))},
    };
    for (const auto& x : campos) {
        for (const Caso& c : casos) {
            SCOPED_TRACE((x.campo->objectName() + ' ' + c.cuerpo).toStdString());
            agencia->responder(QStringLiteral("/zeriva/datosempresa"),
                               c.cuerpo.isEmpty() ? QJsonObject{} : doble::Respuesta(200, c.cuerpo));
            const qsizetype antes = agencia->peticiones().size();
            MessageRecorder cajas;
            if (c.pregunta) cajas.answer(plat::MsgResult::No);
            x.campo->setText(QString());  // so that the number asked is a change
            f->MostrarControl(x.campo);
            x.campo->setFocus();
            ZTRY_VERIFY(x.campo->hasFocus());
            x.campo->setText(x.nif);
            x.siguiente->setFocus();  // leaves the changed number
            ZTRY_COMPARE(agencia->peticiones().size(), antes + 1);
            ZTRY_VERIFY(!ConsultaEmpresaEnCurso());
            const QByteArray cuerpo = TDobleAgencia::cuerpo(agencia->peticiones().last());
            EXPECT_TRUE(cuerpo.endsWith("&cif=" + x.nif.toLatin1())) << cuerpo.toStdString();
            if (c.pregunta) {
                ZTRY_COMPARE(cajas.texts().size(), 1);
                EXPECT_EQ(cajas.texts().value(0), QStringLiteral("Vol carregar les dades de l'empresa amb NIF ") + x.nif + '?');
            } else {
                EXPECT_TRUE(cajas.texts().isEmpty());
            }
        }
    }
}

TEST_F(Presentacion, AFormClosedWhileItsLookupWaitsTakesNoAnswer) {
    Activar(w.get());
    QJsonObject lenta;
    lenta.insert(QStringLiteral("retener_ms"), 400);
    agencia->responder(QStringLiteral("/zeriva/datosempresa"), lenta);
    TPBEditEx* nif = f->Edit(QStringLiteral("solnif"));
    f->MostrarControl(nif);
    nif->setFocus();
    nif->setText(QStringLiteral("B87654323"));
    MessageRecorder cajas(true);
    cajas.answer(plat::MsgResult::No);  // the close asks whether to keep the changes
    QPointer<TFZEMVO> viva(f);
    bool cerrada = false;
    QTimer::singleShot(100, [&] {
        if (viva) viva->Cerrar();
        cerrada = true;
    });
    f->Edit(QStringLiteral("soldni"))->setFocus();
    ZTRY_VERIFY(cerrada && agencia->peticiones().size() == 1);
    ZTRY_VERIFY(viva.isNull());
    ZTRY_VERIFY(!ConsultaEmpresaEnCurso());
    for (const QString& t : cajas.texts()) EXPECT_FALSE(t.startsWith(QStringLiteral("Vol carregar"))) << t.toStdString();
}
