// A complete, valid application built through the form: the check finds nothing, and it saves,
// closes, reopens and closes without a question.
#include "FormularioZEMVOPrueba.h"
#include "SolicitudValidaPrueba.h"

using namespace zemvo_prueba;
using namespace testing_support;

namespace {

// Leaves each test with a filled application open in f and not yet saved. The folder is prepared
// before the application is created in it, and the base SetUp runs first.
struct SolicitudValida : FormularioPrueba {
    TFZEMVO* f = nullptr;

    void SetUp() override {
        FormularioPrueba::SetUp();
        solicitud_valida::PrepararCarpeta(carpeta);
        Crear(QStringLiteral("valida"));
        f = Abrir(QStringLiteral("valida"));
        ASSERT_TRUE(f);
        MessageRecorder cap;
        cap.answer(plat::MsgResult::Ok);
        solicitud_valida::Omplir(f);
        // A fatal failure inside Omplir returns from that function only, so it is checked here to
        // stop SetUp too.
        ASSERT_FALSE(HasFatalFailure());
        // Filling in shows exactly one box, the participant's own validation. Any other warning on
        // the way makes the data no longer valid and fails here.
        EXPECT_EQ(cap.texts(), QStringList{QString::fromUtf8(solicitud_valida::kParticipanteValidado)});
    }
};

}  // namespace

TEST_F(SolicitudValida, PassesTheCheckAndSavesClosesAndReopensWithoutAQuestion) {
    // The participant passed its own check and was stored.
    TStringAlignGrid* lista = f->Grid(QStringLiteral("empresaspp"));
    ASSERT_EQ(lista->RowCount(), 3);
    EXPECT_EQ(lista->Cells(1, 1), QStringLiteral("Participant SL"));
    // The declared budget follows the participant's grand total.
    const auto presupuesto = [](TFZEMVO* s) {
        TFrame_empresas* fr = s->Participantes()->Frame();
        return std::pair{fr->Control<QLineEdit>(QStringLiteral("fitxempinvpre"))->text(),
                         fr->Control<QLineEdit>(QStringLiteral("ea5"))->text()};
    };
    EXPECT_EQ(presupuesto(f).first, presupuesto(f).second);
    // Two untouched fields would also be equal at "0,00", so the equality above proves something
    // only with this line.
    EXPECT_NE(presupuesto(f).first, QStringLiteral("0,00"));
    EXPECT_EQ(Validar(f), std::vector<Fila>{});
    {
        // The same check as a user runs it, through the menu action, where success is announced in
        // a box. The recorder lives in its own block, so its reply and texts do not mix with those
        // of the closing.
        MessageRecorder rec;
        rec.answer(plat::MsgResult::Ok);
        w->Accion(QStringLiteral("Validar"))->trigger();
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Les dades han estat validades amb èxit.")});
    }
    w->Accion(QStringLiteral("Guardar"))->trigger();
    {
        MessageRecorder rec;
        // No reply is queued: after saving, closing must find nothing pending. f is not used after
        // this point.
        Cerrar(f, rec);
        EXPECT_EQ(rec.texts(), QStringList{});
    }
    TFZEMVO* g = Abrir(QStringLiteral("valida"));
    ASSERT_TRUE(g);
    // The month chosen in its picker is kept as the list writes it.
    EXPECT_EQ(g->Edit(QStringLiteral("solmesf"))->text(), QString::fromUtf8(solicitud_valida::kMesFirma));
    // Compared again on the reopened form, where the amounts come from the file and not from the
    // filling.
    EXPECT_EQ(presupuesto(g).first, presupuesto(g).second);
    EXPECT_NE(presupuesto(g).first, QStringLiteral("0,00"));
    EXPECT_EQ(Validar(g), std::vector<Fila>{});
    MessageRecorder rec;
    Cerrar(g, rec);
    EXPECT_EQ(rec.texts(), QStringList{});
}

// The check still reads the filled application: one change gives exactly its row.
TEST_F(SolicitudValida, OneChangeGivesExactlyItsRow) {
    // Each row alters one field of the valid application and names the single result expected: an
    // obligatory text left empty, a number of participants that disagrees with page 3, and an
    // amount above the eligible cost.
    const struct {
        const char* campo;
        const char* valor;
        Fila fila;
    } casos[] = {
        {"dadesdirecc",
         "",
         {QStringLiteral("El camp \"adreça de l'empresa\" no pot estar buit."), QStringLiteral("dadesdirecc"), -1}},
        {"dadgnemp",
         "2",
         {QStringLiteral("S'ha introduït un nombre d'empreses participants diferent al que s'ha consignat al camp "
                         "\"nombre d'empreses participants\" de la pàgina 3."),
          QStringLiteral("dadgnemp"), -1}},
        {"solimport",
         "8.000,01",
         {QStringLiteral("L'import sol·licitat no pot ser superior al consignat al camp \"cost subvencionable previst\""),
          QStringLiteral("solimport"), -1}},
    };
    for (const auto& c : casos) {
        TPBEditEx* e = f->Edit(QString::fromLatin1(c.campo));
        // The old text is put back after each row, so that the next one starts from a valid
        // application and its list holds one result only.
        const QString abans = e->text();
        e->setText(QString::fromUtf8(c.valor));
        EXPECT_EQ(Validar(f), std::vector<Fila>{c.fila}) << c.campo;
        e->setText(abans);
    }
    // Confirms that the restoring worked and that the check keeps nothing from its earlier runs.
    EXPECT_EQ(Validar(f), std::vector<Fila>{});
    MessageRecorder rec;
    // The filled application was never saved in this test, so closing asks. No lets it close
    // without writing.
    rec.answer(plat::MsgResult::No);
    Cerrar(f, rec);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Desitja guardar les dades de valida?")});
}
