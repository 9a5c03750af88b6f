// With two applications open, the one sent stays the active one through every window of the send
// (confirmation, wait and connection windows, the success box), so the print command that the
// success box tells the user to run acts on it. The other application is first in the main
// window's tab chain, where a window that lost its focus field would send the focus.
#include "FormularioZEMVOPrueba.h"
#include "SolicitudValidaPrueba.h"
#include "submission/UConUsuario.h"
#include "submission/UEnvioDatos.h"
#include "submission/UPresentar.h"
#include "submission/test_envio_prueba.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace zemvo_prueba;
using namespace testing_support;
using namespace solicitud_valida;
using namespace prueba_envio;
using doble::TDobleAgencia;

namespace {

// The form with a page set of its own and a final printout that only notes which form printed.
class TFZEMVOImpresionAnotada : public TFZEMVOPaginaPropia {
public:
    void GenerarPDF(bool borrador, TConjuntoPaginas) override {
        if (!borrador) impresos() << Nombre();
    }
    static QStringList& impresos() {
        static QStringList l;
        return l;
    }
};

struct EnvioVentanaActiva : FormularioPrueba {
    std::unique_ptr<TDobleAgencia> agencia = std::make_unique<TDobleAgencia>();
    TEnvioDatos envio;

    void SetUp() override {
        FormularioPrueba::SetUp();
        TFZEMVOImpresionAnotada::impresos().clear();
        SetFabricaFormulario([](QWidget*) -> TFSolicitud* { return new TFZEMVOImpresionAnotada; });
        SetAvisoImpresionEnvio([] {});
        PrepararCarpeta(carpeta);
        EscribirConf(agencia->puerto());
    }
    void TearDown() override {
        SetAvisoImpresionEnvio(nullptr);
        FormularioPrueba::TearDown();
    }
    QWidget* ActivaMDI() const {
        QMdiSubWindow* s = w->AreaMDI()->activeSubWindow();
        return s ? s->widget() : nullptr;
    }
};

}  // namespace

TEST_F(EnvioVentanaActiva, TheSentApplicationStaysActiveAndIsTheOneThenPrinted) {
    TFZEMVO* f = CrearYOmplir(*this);
    ASSERT_TRUE(f);
    ASSERT_FALSE(HasFatalFailure());
    f->GuardarSolicitud();
    // The other application opened, then the saved one opened again after it.
    Crear(QStringLiteral("altra"));
    ASSERT_TRUE(Abrir(QStringLiteral("altra")));
    QPointer<TFZEMVO> cerrada(f);
    ASSERT_TRUE(f->Cerrar());
    ZTRY_VERIFY(cerrada.isNull());
    f = Abrir(QStringLiteral("valida"));
    ASSERT_TRUE(f);
    for (QMdiSubWindow* s : w->AreaMDI()->subWindowList())
        if (s->widget() == f) w->AreaMDI()->setActiveSubWindow(s);
    ASSERT_EQ(ActivaMDI(), f);
    // The user was last in a field that the lock after the send disables.
    f->Edit(QStringLiteral("solemp"))->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(f->Edit(QStringLiteral("solemp"))->hasFocus());

    TModales modales;
    MessageRecorder cajas;
    modales.then([](QDialog* d) {
        ASSERT_EQ(d->windowTitle(), QStringLiteral("Confirmació d'obtenció del codi OXALU."));
        static_cast<TFConfirmacion*>(d)->Aceptar->trigger();
    });
    cajas.answer(plat::MsgResult::Ok);
    w->Accion(QStringLiteral("Action2"))->trigger();
    ASSERT_EQ(cajas.texts(), QStringList{QStringLiteral("Sol·licitud enviada amb èxit, ara pot imprimir la sol·licitud.")});
    EXPECT_EQ(modales.conexiones, 2);
    QApplication::processEvents();
    EXPECT_EQ(ActivaMDI(), f);

    // "Imprimir Sol·licitud", as the box told: the sent application prints, no code question.
    cajas.clear();
    w->Accion(QStringLiteral("Imprimir"))->trigger();
    EXPECT_EQ(cajas.texts(), QStringList());
    EXPECT_EQ(TFZEMVOImpresionAnotada::impresos(), QStringList{QStringLiteral("valida")});
}
