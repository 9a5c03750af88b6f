// Typing and moving around the application form in the main window as a user does: the help shown
// on entering an empty field, the participant commands' keys, the colours of read-only fields, the
// wheel and the keys that change pages.
#include "DoblesServicios.h"
#include "FormularioZEMVOPrueba.h"

#include "form/UParticipantes.h"
#include "framework/ComboBoxEx.h"
#include "framework/PBEditEx.h"
#include "framework/UAyuda00.h"
#include "framework/UPaginas.h"
#include "framework/UTablaControles.h"
#include "subforms/UFrame_empresas.h"
#include "platform/TStringAlignGrid.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

using namespace zemvo_prueba;
using namespace testing_support;

namespace {

struct Entrada : FormularioPrueba {
    TFZEMVO* f = nullptr;

    void SetUp() override {
        FormularioPrueba::SetUp();
        carpeta.copyFromBuild(QStringLiteral("Ajuda/ajuda11.rvf"));
        CrearConParticipante(QStringLiteral("prova"));
        f = Abrir(QStringLiteral("prova"));
        ASSERT_TRUE(f);
    }
    // A new application with one participant company.
    void CrearConParticipante(const QString& nombre) {
        QDomDocument doc = DocumentoVacio();
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        EscribirCabeceraNueva(raiz);
        raiz.Get_Datos().Get_Campos();
        const TXMLAnexoType anexo = raiz.Get_Datos().Get_Anexos().Add();
        anexo.Set_Id(QStringLiteral("1"));
        const TXMLCamposType ca = anexo.Get_Datos_anexo().Get_Campos();
        for (const auto& [n, v] :
             {std::pair{"fitxemnif", "B11111111"}, std::pair{"fitxempnom", "SOCI SA"}, std::pair{"validada", "NO"}}) {
            const TXMLCampoType x = ca.Add();
            x.Set_Nombre(QString::fromLatin1(n));
            x.Set_Valor(QString::fromLatin1(v));
        }
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
        ASSERT_TRUE(QDir().mkpath(CarpetaSolicitud(nombre)));
    }
    TFrame_empresas* Frame() const { return f->Participantes()->Frame(); }
    TStringAlignGrid* Lista() const { return f->Grid(QStringLiteral("empresaspp")); }
    void TearDown() override {
        if (f) {
            MessageRecorder rec(true);
            Cerrar(f, rec);
        }
        FormularioPrueba::TearDown();
    }
    // A click into the field, as the user enters it.
    void Pulsar(QWidget* campo) {
        ActivarPaginasDe(campo);
        if (QScrollArea* a = AreaDeCaja(campo->parentWidget())) a->ensureWidgetVisible(campo);
        QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(5, campo->height() / 2));
    }
    // Keys as the keyboard sends them: to whatever widget has the focus.
    static void Teclear(const QString& texto) { QTest::keyClicks(nullptr, texto); }
};

QRect Global(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

}  // namespace

// The help of an empty field stands beside it and leaves the keyboard to it: every key typed while
// it is shown reaches the field. No modal window opens (the test's modal hook would fail it).
TEST_F(Entrada, TheHelpOnEntryStandsBesideTheFieldAndEveryKeyReachesTheField) {
    TPBEditEx* solemp = f->Edit(QStringLiteral("solemp"));
    Pulsar(solemp);
    TFAyuda00* ayuda = TFAyuda00::Junto();
    ASSERT_TRUE(ayuda);
    EXPECT_TRUE(ayuda->isVisible());
    EXPECT_EQ(ayuda->Campo(), solemp);
    EXPECT_EQ(ayuda->windowTitle(), "Ajuda");
    ASSERT_TRUE(ayuda->findChild<QLabel*>(QStringLiteral("Titulo")));
    EXPECT_EQ(ayuda->findChild<QLabel*>(QStringLiteral("Titulo"))->text(), "Ajuda");
    EXPECT_EQ(ayuda->size(), QSize(328, 205));
    EXPECT_FALSE(ayuda->isModal());
    EXPECT_TRUE(ayuda->Memo()->toPlainText().contains(QStringLiteral("empresa"), Qt::CaseInsensitive));
    EXPECT_FALSE(ayuda->frameGeometry().intersects(Global(solemp)));

    Teclear(QStringLiteral("Abc Def"));
    EXPECT_EQ(solemp->text(), "ABC DEF");  // the field writes its text in capitals
    EXPECT_EQ(QApplication::focusWidget(), solemp);
    EXPECT_TRUE(ayuda->isVisible());
    EXPECT_NE(QApplication::activeWindow(), ayuda);

    // Escape in the field closes it and nothing else.
    QPointer<TFAyuda00> viva(ayuda);
    QTest::keyClick(solemp, Qt::Key_Escape);
    ZTRY_VERIFY(viva.isNull());
    EXPECT_EQ(QApplication::focusWidget(), solemp);
    EXPECT_EQ(solemp->text(), "ABC DEF");

    // Entering it again with text shows nothing.
    QTest::keyClick(solemp, Qt::Key_Tab);
    Pulsar(solemp);
    EXPECT_FALSE(TFAyuda00::Junto());
}

// Where the field goes, its help goes: the window moved (as a tiling moves it), the form within it.
TEST_F(Entrada, TheHelpBesideAFieldFollowsItWhenItsWindowMoves) {
    TPBEditEx* solemp = f->Edit(QStringLiteral("solemp"));
    Pulsar(solemp);
    TFAyuda00* ayuda = TFAyuda00::Junto();
    ASSERT_TRUE(ayuda);
    const QPoint junto = ayuda->pos() - solemp->mapToGlobal(QPoint(0, 0));
    QWidget* ventana = f->window();
    ventana->move(ventana->pos() + QPoint(60, 40));
    QApplication::processEvents();
    // Beside it as before (to a few pixels of frame), not where the field stood.
    auto cerca = [&] { return (ayuda->pos() - solemp->mapToGlobal(QPoint(0, 0)) - junto).manhattanLength() <= 8; };
    EXPECT_TRUE(cerca());
    if (f != ventana) {
        f->move(f->pos() + QPoint(-30, 20));
        QApplication::processEvents();
        EXPECT_TRUE(cerca());
    }
    EXPECT_TRUE(ayuda->isVisible());
    EXPECT_FALSE(ayuda->frameGeometry().intersects(Global(solemp)));
}

TEST_F(Entrada, TheHelpBesideAFieldClosesWithItsButtonOrWhenTheFieldIsLeft) {
    TPBEditEx* solemp = f->Edit(QStringLiteral("solemp"));
    // Leaving the field.
    Pulsar(solemp);
    QPointer<TFAyuda00> ayuda = TFAyuda00::Junto();
    ASSERT_TRUE(ayuda);
    QTest::keyClick(solemp, Qt::Key_Tab);
    ZTRY_VERIFY(ayuda.isNull());
    EXPECT_NE(QApplication::focusWidget(), solemp);

    // Another window in front hides it until the field's window is active again.
    Pulsar(solemp);
    ayuda = TFAyuda00::Junto();
    ASSERT_TRUE(ayuda);
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    ZTRY_VERIFY(ayuda && !ayuda->isVisible());
    otra.hide();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ZTRY_VERIFY(ayuda && ayuda->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), solemp);
    QTest::keyClick(solemp, Qt::Key_Tab);
    ZTRY_VERIFY(ayuda.isNull());

    // Its button: once per entry, so entering the empty field again shows it again.
    Pulsar(solemp);
    ayuda = TFAyuda00::Junto();
    ASSERT_TRUE(ayuda);
    QWidget* boton = ayuda->ToolBar()->widgetForAction(ayuda->Accepta());
    ASSERT_TRUE(boton);
    EXPECT_EQ(boton->property("text").toString(), "Accepta");
    QTest::mouseClick(boton, Qt::LeftButton);
    ZTRY_VERIFY(ayuda.isNull());
    EXPECT_EQ(QApplication::focusWidget(), solemp);
    Teclear(QStringLiteral("x"));
    EXPECT_EQ(solemp->text(), "X");

    // Closing the application with the help shown closes the help too.
    solemp->clear();
    QTest::keyClick(solemp, Qt::Key_Tab);
    Pulsar(solemp);
    ayuda = TFAyuda00::Junto();
    ASSERT_TRUE(ayuda);
    MessageRecorder rec(true);
    Cerrar(f, rec);
    f = nullptr;
    ZTRY_VERIFY(ayuda.isNull());
}

// Ctrl+S is the participant's delete only on the participants' page; elsewhere users press it to
// save, and it must do nothing there. The delete question answers No to Enter.
TEST_F(Entrada, TheParticipantKeysActOnlyOnTheParticipantPageAndEnterKeepsTheParticipant) {
    ASSERT_EQ(Lista()->RowCount(), 3);
    {
        MessageRecorder rec;  // any box fails the test
        TPBEditEx* dni = f->Edit(QStringLiteral("soldni"));
        f->MostrarControl(dni);
        ZTRY_VERIFY(dni->hasFocus());
        for (const auto tecla : {Qt::Key_S, Qt::Key_N, Qt::Key_A, Qt::Key_D}) QTest::keyClick(dni, tecla, Qt::ControlModifier);
        EXPECT_TRUE(rec.shown().empty());
        EXPECT_EQ(Lista()->RowCount(), 3);
        EXPECT_EQ(Lista()->Row(), 1);
    }
    TPBEditEx* sigla = Frame()->Edit(QStringLiteral("fitxempdni"));
    f->MostrarControl(sigla);
    ZTRY_VERIFY(sigla->hasFocus());
    MessageRecorder rec;
    rec.answer(plat::MsgResult::No);
    QTest::keyClick(sigla, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, "Està segur que desitja eliminar la fitxa d'empresa seleccionada?");
    EXPECT_EQ(rec.shown()[0].buttons, plat::MsgButtons::YesNo);
    EXPECT_EQ(rec.shown()[0].defaultButton, plat::MsgResult::No);
    EXPECT_EQ(Lista()->RowCount(), 3);
    EXPECT_EQ(Lista()->Cells(1, 1), "SOCI SA");
}

// A field only the program fills looks the same before a lock and after the unlock: disabled and
// white (the colour of copies, pickers' results and computed amounts). Before, such fields showed
// the editable colour until a lock, and some computed totals opened for typing after the unlock.
TEST_F(Entrada, ReadOnlyFieldsAreWhiteBeforeTheLockAndStayReadOnlyAfterTheUnlock) {
    struct Estado {
        bool habilitado;
        QColor color;
    };
    QHash<QObject*, Estado> antes;
    QList<QObject*> soloLectura;
    auto revisar = [&](const QList<QObject*>& componentes, const TConstructorControles& filas) {
        for (QObject* o : componentes) {
            auto* e = qobject_cast<TPBEditEx*>(o);
            const TFilaControl* fila = e ? filas.Fila(e) : nullptr;
            if (!fila || fila->Habilitado || !EditSoloLectura(*fila) || fila->Desbloqueo == TDesbloqueo::Intacto) continue;
            if (fila->ObligadoSi && *fila->ObligadoSi) continue;  // opens with the field it depends on
            soloLectura.append(e);
            antes.insert(e, {e->isEnabled(), e->Color()});
            EXPECT_FALSE(e->isEnabled()) << fila->Nombre;
            // White, or grey where a rule says it does not apply (the company's copies until the
            // legal-form answer): never the colour of a field to type into.
            EXPECT_TRUE(e->Color() == QColor(Qt::white) || e->Color() == campo::DesdeNumero(0xEFEFEF))
                << fila->Nombre << " " << e->Color().name().toStdString();
        }
    };
    revisar(f->Componentes().Lista(), f->Controles());
    revisar(Frame()->ComponentesFrame().Lista(), Frame()->Constructor());
    EXPECT_GT(soloLectura.size(), 100);
    for (const char* n : {"solnombre", "solproject", "dginiral2", "solinvpre", "tot1"})
        EXPECT_TRUE(soloLectura.contains(f->Edit(QString::fromLatin1(n)))) << n;
    EXPECT_TRUE(soloLectura.contains(Frame()->Edit(QStringLiteral("mem2_8_11_4"))));

    f->BloquearFormulario();
    f->DesbloquearFormulario();
    for (QObject* o : soloLectura) {
        auto* e = static_cast<TPBEditEx*>(o);
        EXPECT_EQ(e->isEnabled(), antes[o].habilitado) << e->objectName().toStdString();
        EXPECT_EQ(e->Color(), antes[o].color) << e->objectName().toStdString();
    }
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp move between the visible pages of the tab row
// the focus is in, round the row: the form's from one of its fields, the frame's from the frame.
TEST_F(Entrada, CtrlTabAndCtrlPageKeysMoveBetweenTheVisiblePagesOfTheirRow) {
    TPaginas* paginas = f->Paginas(QStringLiteral("AdvPageControl1"));
    auto actual = [](TPaginas* p) { return p->tabText(p->currentIndex()); };
    TPBEditEx* dni = f->Edit(QStringLiteral("soldni"));
    f->MostrarControl(dni);
    ZTRY_VERIFY(dni->hasFocus());
    struct Paso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        const char* pagina;
    };
    const Paso pasos[] = {
        {Qt::Key_Tab, Qt::ControlModifier, "Empresa"},
        {Qt::Key_PageDown, Qt::ControlModifier, "Projecte"},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Empresa"},
        {Qt::Key_PageUp, Qt::ControlModifier, "Sol·licitud"},
        {Qt::Key_PageUp, Qt::ControlModifier, "Memòria"},  // round the row, past the hidden pages
        {Qt::Key_Tab, Qt::ControlModifier, "Sol·licitud"},
    };
    for (const Paso& p : pasos) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco);
        QTest::keyClick(foco, p.tecla, p.mod);
        EXPECT_EQ(actual(paginas), QString::fromUtf8(p.pagina));
    }

    TPaginas* delFrame = Frame()->AdvPageControl2();
    TPBEditEx* dniFrame = Frame()->Edit(QStringLiteral("fitxempdni"));
    f->MostrarControl(dniFrame);
    ZTRY_VERIFY(dniFrame->hasFocus());
    const QStringList visibles = delFrame->TitulosVisibles();
    ASSERT_GE(visibles.size(), 3);
    const int antes = int(visibles.indexOf(actual(delFrame)));
    QTest::keyClick(dniFrame, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(actual(delFrame), visibles.value(antes + 1));
    EXPECT_EQ(actual(paginas), "Pressupost Participants");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(actual(delFrame), visibles.value(antes));
}

// The company data loaded from the tax number ask and tell through real message boxes. When they
// close, the form's window is active again with the focus where the user left it, so that leaving
// "Nom de l'empresa" then gives it back its colour (no window was active before, and the field kept
// its focus colour).
TEST_F(Entrada, AfterTheCompanyDataBoxesTheFieldHasTheKeyboardAndLeavesItsFocusColourOnLeaving) {
    EnvioPrueba envio;
    envio.empresa = [](const QString& nif) {
        auto d = RespuestaEmpresa();
        const UXMLDadesEmpreses::TXMLEmpresaType e = d->Get_Empresa();
        e.Set_Nif(nif);
        e.Set_Nom(QStringLiteral("INDÚSTRIES PROVA SA"));
        return d;
    };
    TPBEditEx* nif = f->Edit(QStringLiteral("solnif"));
    TPBEditEx* solemp = f->Edit(QStringLiteral("solemp"));
    const QColor colorCampo = solemp->Color();
    QStringList cajas;
    plat::setMessageResponder({});  // the real boxes, answered with Enter
    QTimer contestador;
    QObject::connect(&contestador, &QTimer::timeout, [&] {
        if (auto* c = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            cajas << c->text();
            QTest::keyClick(c, Qt::Key_Return);
        }
    });
    contestador.start(20);
    Pulsar(nif);
    Teclear(QStringLiteral("B12345674"));
    Pulsar(solemp);
    ZTRY_COMPARE(cajas.size(), 2);
    contestador.stop();
    installDefaultMessageResponder();
    EXPECT_EQ(cajas, QStringList({"Vol carregar les dades de l'empresa amb NIF B12345674?",
                                  "Les dades de l'empresa s'han carregat correctament."}));
    EXPECT_EQ(solemp->text(), "INDÚSTRIES PROVA SA");
    ZTRY_VERIFY(QApplication::activeWindow() == w.get());
    EXPECT_EQ(QApplication::focusWidget(), solemp);
    EXPECT_EQ(solemp->Color(), campo::ColorFoco());
    Pulsar(f->Edit(QStringLiteral("soldni")));
    EXPECT_EQ(solemp->Color(), colorCampo);
}
