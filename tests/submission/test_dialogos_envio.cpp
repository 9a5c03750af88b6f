// The submission's dialogs: the confirmation, the offline-code dialog with its local code, the
// information window and the data-protection notice.
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "platform/Clock.h"
#include "submission/UConUsuario.h"
#include "submission/UFsensecodi.h"
#include "submission/UPresentar.h"
#include "submission/USalir.h"
#include "submission/UServiciosEnvio.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// What the offline code does to the application form, recorded.
class FormEnvioPrueba : public IFormularioEnvio {
public:
    QWidget* Formulario() override { return nullptr; }
    QString NombreSolicitud() const override { return QStringLiteral("prova"); }
    QString Estado() const override { return estado; }
    void AsignarEstado(const QString& e) override { estado = e; }
    void AsignarCabeceraEnvio(const QString& c, const QString& e, const QString& h) override {
        // The hash is noted just as present or absent, so the expected calls don't depend on its
        // value.
        llamadas << QStringLiteral("Cabecera %1 %2 %3").arg(c, e, h.isEmpty() ? QStringLiteral("-") : QStringLiteral("hash"));
    }
    void AsignarPaquetesSinRespuesta(const QStringList& c) override {
        llamadas << QStringLiteral("SinRespuesta ") + c.join(',');
    }
    void GuardarSolicitud() override {
        // Recorded before the throw, so a failed save still appears in the list, along with the
        // state the form had at that moment.
        llamadas << QStringLiteral("Guardar ") + estado;
        if (fallarGuardar) throw std::runtime_error("No es pot escriure el fitxer prova.tvk");
    }
    std::shared_ptr<TXMLQORVAS> GenerarPlantillas(bool, const QString&) override { return nullptr; }
    void GenerarPDFSinCodigo() override { llamadas << QStringLiteral("GenerarPDFSinCodigo"); }
    void MostrarCodigoConBarras(const QString& c) override { llamadas << QStringLiteral("Barras ") + c; }
    void MostrarCodigo(const QString& c) override { llamadas << QStringLiteral("Codigo ") + c; }
    void BloquearFormulario() override { llamadas << QStringLiteral("Bloquear"); }
    void BorrarCodigo() override { llamadas << QStringLiteral("Borrar"); }
    void IniciarEspera() override {}
    void FinalizarEspera() override {}

    QString estado;
    // Calls in the order they arrive; the tests compare the whole list, so a change of order fails
    // as much as a missing call.
    QStringList llamadas;
    // Makes GuardarSolicitud throw, to stand for a file that can't be written.
    bool fallarGuardar = false;
};

// Plain text leaves the formatting out, so the checks depend on wording and line breaks alone.
QString Texto(QTextBrowser* v) { return v->document()->toPlainText(); }

}  // namespace

TEST(DialogosEnvio, ConfirmationTextsAndItsKeys) {
    struct Caso {
        int tecla;
        bool aceptado;
    };
    // A key of 0 stands for no key: the window is closed directly, which must count as a refusal
    // just like Escape.
    for (const Caso& c : {Caso{Qt::Key_Return, true}, Caso{Qt::Key_Escape, false}, Caso{0, false}}) {
        TFConfirmacion d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Confirmació d'obtenció del codi OXALU."));
        EXPECT_EQ(d.Aceptar->text(), QStringLiteral("Acceptar"));
        EXPECT_EQ(d.Cancelar->text(), QStringLiteral("Cancel·lar"));
        EXPECT_EQ(
            Texto(d.ayuda),
            QStringLiteral("\nCal que s'asseguri de que les informacions i dades emplenades són correctes.\n\n"
                           "Si desitja connectar-se i obtenir l'identificador premi \"Acceptar\". En el cas que en aquest "
                           "moment no desitgi obtenir el codi, premi \"Cancel·lar\". \n\n"
                           "Una vegada que hagi obtingut el codi OXALU el formulari quedarà bloquejat. Si desitja fer "
                           "alguna modificació, caldrà prémer el botó \"Editar\" i s'esborrarà el codi assignat. Un cop "
                           "fets els canvis oportuns premi el botó \"Obtenir codi OXALU\""));
        ModalDriver modal;
        // Queued before execModal, which doesn't return until the dialog closes. Capturing by
        // reference works because the step runs while d and c are still in scope.
        modal.then([&](QDialog* dlg) {
            if (c.tecla) QTest::keyClick(d.ayuda, Qt::Key(c.tecla));
            else dlg->close();
        });
        plat::execModal(&d);
        EXPECT_EQ(d.FAceptado, c.aceptado);
    }
}

TEST(DialogosEnvio, OfflineCodeDialogShowsTheLastErrorOrAConnectionError) {
    FormEnvioPrueba form;
    for (const auto& [error, mostrado] :
         {std::pair{QString(), QStringLiteral("Error de connexió")},
          std::pair{QStringLiteral("Servei no disponible"), QStringLiteral("Servei no disponible")}}) {
        // The message is static, so it is set before the dialog exists. An empty one is shown as
        // the general connection error.
        TFPresentar::AsignarMensaje(error);
        TFPresentar d(form);
        d.show();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Avís: Error a l'obtenir el codi "));
        EXPECT_EQ(
            Texto(d.ayuda),
            QStringLiteral("Ha ocorregut el següent error a l'hora d'obtenir el codi:\n\n") + mostrado +
                QStringLiteral("\n\nÉs recomanable que solucioni l'error i torni a intentar més tard obtenir el codi "
                               "OXALU; ja que d'aquesta manera la seva sol·licitud serà tramitada de forma més ràpida.\n\n"
                               "Si vostè surt a internet mitjançant un servidor Proxy cal que torni al formulari, marqui la "
                               "casella \"Conf.internet\" i indiqui els valors de connexió.\n\n"
                               "Si vostè decideix intentar-ho més tard, cal que premi el botó \"Tornar al formulari\".\n\n"
                               "Si de totes maneres vostè desitja imprimir la sol·licitud, premi \"Imprimir sol·licitud "
                               "sense codi\"."));
        EXPECT_EQ(d.BitBtn2->text(), QStringLiteral("&Torna al formulari"));
        EXPECT_EQ(d.BitBtn1->text(), QStringLiteral("&Imprimir sol·licitud sense codi"));
        EXPECT_EQ(d.BitBtn3->text(), QStringLiteral("&Ajuda"));
    }
    // Clears the static message, or the last error would still be there for later tests.
    TFPresentar::AsignarMensaje(QString());
}

TEST(DialogosEnvio, LocalCodeFromTheClock) {
    struct Caso {
        const char* momento;
        const char* codigo;
    };
    // The leading digits follow the time as a fraction of the day: 15:30:00.250 is 55800.25 /
    // 86400 = 0.645836226, and the code starts 645836226. Zeros after the point are lost, so
    // 01:40:00.500, or 0.069450231, starts 69450231 and comes out shorter. Codes of 12 to 14
    // digits are filled up to 15 with 1, 2, 3; one of 11 stays as it is.
    const Caso casos[] = {
        {"2018-03-15T15:30:00.250", "645836226812916"},  // 15 digits: as it is
        {"2018-03-15T05:00:00.125", "208334780041661"},  // 14 + "1"
        {"2018-03-15T01:40:00.500", "694502314138912"},  // 13 + "12"
        {"2018-03-15T00:30:00.750", "208420138416123"},  // 12 + "123"
        {"2018-03-15T00:10:00.375", "69487847138"},      // 11: unchanged
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TFPresentar::CodigoLocal(QDateTime::fromString(QString::fromLatin1(c.momento), Qt::ISODateWithMs)),
                  QString::fromLatin1(c.codigo))
            << c.momento;
}

class CodigoLocal : public ::testing::Test {
protected:
    // Leaves an application on disk with a new header and no code yet, and fixes the clock so that
    // the local code is known in advance. A test also calls it directly to put the file back.
    void SetUp() override {
        QDomDocument doc = DocumentoVacio();
        EscribirCabeceraNueva(GetSolicitud(doc));
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("prova")));
        // The first moment of the table above, so the code to expect is 645836226812916.
        plat::setNow(QDateTime::fromString(QStringLiteral("2018-03-15T15:30:00.250"), Qt::ISODateWithMs));
        // The hook holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        SetAvisoImpresionEnvio([this] { form.llamadas << QStringLiteral("AvisoImpresion"); });
    }
    void TearDown() override {
        // The clock and the hook are kept outside the fixture and would otherwise carry over into
        // the next test.
        plat::setNow(QDateTime());
        SetAvisoImpresionEnvio(nullptr);
    }
    // Reads the file again on each call, so it tells what was stored and not what the form was
    // told.
    QString CodigoEnFichero() { return GetSolicitud(LeerSolicitud(QStringLiteral("prova"))).Get_Cabecera().Get_CodigoTAVEK(); }

    TempProgramFolder carpeta;
    FormEnvioPrueba form;
};

TEST_F(CodigoLocal, StoredFirstThenShownLockedNoticedAndPrinted) {
    TFPresentar d(form);
    ModalDriver modal;
    QStringList titulos;
    // The three steps follow the dialogs as they open: this one, the information window and the
    // privacy notice. The click opens the second while the first is still running, so all must be
    // queued before execModal.
    modal.then([&](QDialog* p) { QTest::mouseClick(static_cast<TFPresentar*>(p)->BitBtn1, Qt::LeftButton); });
    modal.then([&](QDialog* s) {
        titulos << s->windowTitle();
        auto* i = static_cast<TFsensecodi*>(s);
        EXPECT_TRUE(i->mensaje->toPlainText().startsWith(QStringLiteral("Si per qualsevol motiu no ha pogut aconseguir")));
        QTest::mouseClick(i->Btaceptar, Qt::LeftButton);
    });
    modal.then([&](QDialog* s) {
        titulos << s->windowTitle();
        EXPECT_TRUE(static_cast<TFSalir*>(s)->Memo->document()->toPlainText().contains(
            QStringLiteral("D'acord amb el que disposa la Llei orgànica 15/1999, de protecció de dades")));
        // The notice is left through its action; the step has to close it, or the nested dialogs
        // would never return.
        static_cast<TFSalir*>(s)->Action1->trigger();
    });
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    plat::execModal(&d);
    EXPECT_EQ(titulos, QStringList({"Informació", "Sobre la privacitat de les seves dades"}));
    EXPECT_EQ(rec.texts(), QStringList{"Codi obtingut amb èxit, ara pot imprimir la sol·licitud."});
    // The test form's GuardarSolicitud writes nothing to disk, so a code found in the file was put
    // there by the dialog's own work.
    EXPECT_EQ(CodigoEnFichero(), QStringLiteral("645836226812916"));
    EXPECT_EQ(form.estado, QStringLiteral("PresentadaM"));
    // The order is the rule checked here: header and save come first, and the code is shown, the
    // form locked and the printing started after the save has succeeded. "Guardar PresentadaM"
    // shows that the state had already changed when the save ran.
    EXPECT_EQ(form.llamadas, QStringList({"Cabecera 645836226812916 PresentadaM hash", "Guardar PresentadaM",
                                          "Codigo 645836226812916", "Bloquear", "AvisoImpresion", "GenerarPDFSinCodigo"}));
}

TEST_F(CodigoLocal, AFailedWriteShowsNoCodeAndLeavesTheFormUnlocked) {
    // Two ways to fail: first the application's file is missing, then the file is there but the
    // form's save throws.
    for (bool sinFichero : {true, false}) {
        SCOPED_TRACE(sinFichero);
        form.llamadas.clear();
        if (sinFichero) QFile::remove(RutaFicheroSolicitud(QStringLiteral("prova")));
        form.fallarGuardar = !sinFichero;
        // The first round deleted the file, so it is written again; otherwise the second round
        // would fail for the same reason as the first.
        if (!sinFichero) SetUp();
        TFPresentar d(form);
        ModalDriver modal;
        // Accepting the information window is the one step queued, as a failed write must not get
        // as far as the privacy notice.
        modal.then([](QDialog* s) { static_cast<TFsensecodi*>(s)->Btaceptar->click(); });
        MessageRecorder rec;
        rec.answer(plat::MsgResult::Ok);
        // Called directly, without showing d, so no outer modal loop has to be ended.
        d.BitBtn1Click();
        // Fatal, because the next line reads the first message and there may be none.
        ASSERT_EQ(rec.texts().size(), 1);
        EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Error);
        // A successful run has the state at PresentadaM by the time it saves, so after a failure
        // it has to be empty again.
        EXPECT_EQ(form.estado, QString());
        EXPECT_FALSE(form.llamadas.contains(QStringLiteral("Bloquear")));
        EXPECT_FALSE(form.llamadas.contains(QStringLiteral("GenerarPDFSinCodigo")));
        // Matches by prefix, so a code of whatever digits would be caught.
        EXPECT_TRUE(
            std::none_of(form.llamadas.begin(), form.llamadas.end(), [](const QString& l) { return l.startsWith("Codigo"); }));
    }
}

TEST_F(CodigoLocal, ACancelledConfirmationChangesNothing) {
    TFPresentar d(form);
    ModalDriver modal;
    modal.then([](QDialog* s) { static_cast<TFsensecodi*>(s)->BtCancelar->click(); });
    d.BitBtn1Click();
    // An empty list means that not even the header was touched, and the file must still have no
    // code.
    EXPECT_TRUE(form.llamadas.isEmpty());
    EXPECT_EQ(CodigoEnFichero(), QString());
}
