// The agency code on the form and its frame, the lock of a presented application, the re-edit
// through the main window's edit command and the unlock it ends with.
#include "FormularioZEMVOPrueba.h"
#include "Codigo128Prueba.h"

#include "form/Bloqueo.h"
#include "form/UParticipantes.h"
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UTablaControles.h"
#include "subforms/UFrame_empresas.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <stdexcept>

using namespace zemvo_prueba;
using namespace testing_support;

namespace {

// Background of a field the user can fill in. kNoAplica marks a closed field whose condition is
// not met, and plain white a read-only one.
const QColor kEditable = campo::DesdeNumero(0xCDF4FE);
const QColor kNoAplica = campo::DesdeNumero(0xEFEFEF);
// Labels on the participant's frame. The form has labels with these same names, so a stored
// application carries them twice, once among its own fields and once in the annex.
const char* const kEtiquetasFrame[] = {"codTAVEK_S_5", "codTAVEK_S_10", "codTAVEK_S_18"};

// Casts sideways from the Qt object to the property interface of the same control. There is no
// check for null, so it may be given nothing but controls that have that interface.
QColor ColorDe(QObject* o) { return dynamic_cast<TPropiedadesControl*>(o)->Color(); }

// Gathers the actions the form owns and those merely attached to it, which findChildren does not
// see when another object owns them. The contains test keeps an action that is both from appearing
// twice.
QList<QAction*> Acciones(TFZEMVO* f) {
    QList<QAction*> r = f->findChildren<QAction*>();
    for (QAction* a : f->actions())
        if (!r.contains(a)) r.append(a);
    return r;
}

struct Bloqueo : FormularioPrueba {
    // A presented application with one participant whose annex also carries the code labels.
    void CrearPresentada(const QString& nombre, const QString& estado) {
        // The file is built by hand and not through the form, so the tests that use it depend on
        // opening alone and not on saving as well.
        QDomDocument doc = DocumentoVacio();
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        EscribirCabeceraNueva(raiz);
        raiz.Get_Cabecera().Set_Estado(estado);
        raiz.Get_Cabecera().Set_CodigoTAVEK(QStringLiteral("12345"));
        // Inside this function the name hides the campo namespace used for the colours above.
        auto campo = [](const TXMLCamposType& c, const QString& n, const QString& v) {
            const TXMLCampoType x = c.Add();
            x.Set_Nombre(n);
            x.Set_Valor(v);
        };
        const TXMLCamposType campos = raiz.Get_Datos().Get_Campos();
        for (int i = 1; i <= 24; ++i) campo(campos, QStringLiteral("codTAVEK_S_%1").arg(i), QStringLiteral("ZERIVA 12345"));
        campo(campos, QStringLiteral("solemp"), QStringLiteral("ACME SL"));
        // With text here, its partner fitxempacplan1 opens after the re-edit, while
        // fitxempacplan2, which gets no such text, stays closed.
        campo(campos, QStringLiteral("fitxempac1"), QStringLiteral("Accionista"));
        campo(campos, QStringLiteral("pj1"), QStringLiteral("S"));
        const TXMLAnexoType anexo = raiz.Get_Datos().Get_Anexos().Add();
        // The annex is identified by the same tax number that its fitxempnif field holds.
        anexo.Set_Id(QStringLiteral("B11111111"));
        const TXMLCamposType ca = anexo.Get_Datos_anexo().Get_Campos();
        campo(ca, QStringLiteral("fitxempnif"), QStringLiteral("B11111111"));
        campo(ca, QStringLiteral("fitxempnom"), QStringLiteral("SOCI SA"));
        campo(ca, QStringLiteral("validada"), QStringLiteral("S"));
        for (const char* n : kEtiquetasFrame) campo(ca, QString::fromLatin1(n), QStringLiteral("ZERIVA 12345"));
        // Called for the digest it leaves in the document. It has to follow the last field, since
        // a later change would no longer agree with it, and come before the encrypted write.
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
        // An application consists of its file and a folder of its own, so both are created.
        ASSERT_TRUE(QDir().mkpath(CarpetaSolicitud(nombre)));
    }
    TFrame_empresas* Frame(TFZEMVO* f) { return f->Participantes()->Frame(); }
};

}  // namespace

TEST_F(Bloqueo, APresentedApplicationOpensWithItsCodeAndLocked) {
    struct Caso {
        const char* estado;
        bool barras;
    };
    // The two states lock alike and differ in the bar code, which is shown for Presentada and not
    // for PresentadaM.
    for (const Caso& c : {Caso{"Presentada", true}, Caso{"PresentadaM", false}}) {
        SCOPED_TRACE(c.estado);
        // The state doubles as the application's name, so each round works on its own file.
        const QString nombre = QString::fromLatin1(c.estado);
        CrearPresentada(nombre, nombre);
        TFZEMVO* f = Abrir(nombre);
        ASSERT_TRUE(f);
        // The code heads every page that has a code label, the participant frame's too.
        for (int i = 1; i <= 24; ++i) {
            TPBEditEx* e = f->Edit(QStringLiteral("codTAVEK_S_%1").arg(i));
            EXPECT_EQ(e->text(), "ZERIVA 12345") << i;
            // isHidden tells whether the label itself was hidden. isVisible would also be false
            // for a label on a page that is not the current one.
            EXPECT_FALSE(e->isHidden()) << i;
        }
        for (const char* n : kEtiquetasFrame) {
            TPBEditEx* e = Frame(f)->Edit(QString::fromLatin1(n));
            EXPECT_EQ(e->text(), "ZERIVA 12345") << n;
            EXPECT_FALSE(e->isHidden()) << n;
        }
        auto* imagen = f->Control<QLabel>(QStringLiteral("IcodTAVEK_S_1"));
        EXPECT_EQ(imagen->isVisible(), c.barras);
        if (c.barras) {
            const QImage barras = imagen->pixmap().toImage();
            // Reads the drawn bars back along the middle row of the image. The bars carry the
            // number 12345 with another prefix than the one in the text label.
            EXPECT_EQ(LeerCodigo128(barras, barras.height() / 2), "ZVK18-12345");
        }
        // The edit command of the main window has to stay available, since it is the way out of
        // the lock.
        EXPECT_TRUE(w->Accion(QStringLiteral("Editar"))->isEnabled());

        // Every field of the form and of the frame read-only and white; tables and tool bars off.
        int campos = 0;
        // Fields are checked for state and colour and are counted; tables are checked for state
        // alone. Components of other kinds pass by unexamined.
        auto comprobar = [&](const QList<QObject*>& componentes) {
            for (QObject* o : componentes) {
                if (qobject_cast<TPBEdit*>(o) || qobject_cast<TMemoEx*>(o) || qobject_cast<TCheckBoxEx*>(o) ||
                    qobject_cast<TComboBoxExt*>(o)) {
                    ++campos;
                    EXPECT_FALSE(static_cast<QWidget*>(o)->isEnabled()) << o->objectName().toStdString();
                    EXPECT_EQ(ColorDe(o), QColor(Qt::white)) << o->objectName().toStdString();
                } else if (qobject_cast<TStringAlignGrid*>(o)) {
                    EXPECT_FALSE(static_cast<QWidget*>(o)->isEnabled()) << o->objectName().toStdString();
                }
            }
        };
        comprobar(f->Componentes().Lista());
        comprobar(Frame(f)->ComponentesFrame().Lista());
        // A loop over an empty registry would pass without checking anything, so the count must
        // show that the fields were really visited.
        EXPECT_GT(campos, 1500);
        for (QToolBar* t : f->findChildren<QToolBar*>()) EXPECT_FALSE(t->isEnabled()) << t->objectName().toStdString();
        // The capital buttons disappear under the lock instead of just being greyed, while
        // bt_visor remains usable and bt_ruta is closed.
        for (const char* n : {"btnCapitalAfegir", "btnCapitalEliminar", "btnCapitalEditar"})
            EXPECT_TRUE(f->Control<QPushButton>(QString::fromLatin1(n))->isHidden()) << n;
        EXPECT_TRUE(f->Control<QPushButton>(QStringLiteral("bt_visor"))->isEnabled());
        EXPECT_FALSE(f->Control<QPushButton>(QStringLiteral("bt_ruta"))->isEnabled());

        // No command acts, whatever its shortcut: the participant's "Desa" would rewrite the file.
        const QList<QAction*> acciones = Acciones(f);
        // The same guard as for the fields: with no actions found, the loop after it would prove
        // nothing.
        EXPECT_GE(acciones.size(), 4);
        for (QAction* a : acciones) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        // The encrypted file is compared byte by byte, so even a save that changed no field could
        // be noticed.
        const QByteArray antes = carpeta.read(QStringLiteral("Sol·licituds/") + nombre + QStringLiteral(".tvk"));
        // Shortcuts are sent to the participants' table, where they would act if the lock had left
        // them alive. An unchanged row count rules out an add or a delete, and unchanged bytes
        // rule out a save.
        f->Control<QWidget>(QStringLiteral("empresaspp"))->setFocus();
        for (const auto& tecla : {Qt::Key_S, Qt::Key_D, Qt::Key_A, Qt::Key_N})
            QTest::keyClick(f->Control<QWidget>(QStringLiteral("empresaspp")), tecla, Qt::ControlModifier);
        EXPECT_EQ(f->Grid(QStringLiteral("empresaspp"))->RowCount(), 3);
        EXPECT_EQ(carpeta.read(QStringLiteral("Sol·licituds/") + nombre + QStringLiteral(".tvk")), antes);

        MessageRecorder rec(true);
        Cerrar(f, rec);
    }
}

TEST_F(Bloqueo, ReeditClearsTheCodeEverywhereAndUnlocks) {
    CrearPresentada(QStringLiteral("prova"), QStringLiteral("PresentadaM"));
    TFZEMVO* f = Abrir(QStringLiteral("prova"));
    ASSERT_TRUE(f);
    {
        MessageRecorder rec;
        // The answer is queued first because trigger() does not return until the question has been
        // dealt with.
        rec.answer(plat::MsgResult::Yes);
        w->Accion(QStringLiteral("Editar"))->trigger();
        // Stops here if no box appeared, as reading texts()[0] from an empty list is not allowed.
        ASSERT_EQ(rec.texts().size(), 1);
        EXPECT_EQ(rec.texts()[0],
                  "Modificar les dades implica que es perdrà el codi OXALU obtingut amb anterioritat, i haurà de tornar a "
                  "enviar les dades un cop fet els canvis oportuns, desitja modificar les dades?");
    }

    // The file: no status, no code, no code label with text (form or annex), a digest of its content.
    const QDomDocument doc = LeerSolicitud(QStringLiteral("prova"));
    const TXMLSolicitudType raiz = GetSolicitud(doc);
    EXPECT_EQ(raiz.Get_Cabecera().Get_Estado(), "");
    EXPECT_EQ(raiz.Get_Cabecera().Get_CodigoTAVEK(), "");
    // Finds the fields at every depth, so those of the form and those of the annex go through the
    // same loop.
    const QDomNodeList campos = doc.elementsByTagName(QStringLiteral("campo"));
    int etiquetas = 0;
    for (int i = 0; i < campos.count(); ++i) {
        const TXMLCampoType c(campos.at(i).toElement());
        if (!c.Get_Nombre().contains(QLatin1String("codTAVEK_S_"))) continue;
        ++etiquetas;
        EXPECT_EQ(c.Get_Valor(), "") << c.Get_Nombre().toStdString();
    }
    // 24 labels on the form plus 3 in the annex. The exact count shows that the labels were
    // emptied and not removed from the file.
    EXPECT_EQ(etiquetas, 27);
    // Kept before CalcularHash runs again on the document, so the stored digest is compared with a
    // fresh one.
    const QString guardado = raiz.Get_Cabecera().Get_Hash();
    EXPECT_FALSE(guardado.isEmpty());
    EXPECT_EQ(CalcularHash(raiz), guardado);

    // The form: no code, editable with its read-only exceptions.
    EXPECT_EQ(f->Estado(), "");
    for (int i = 1; i <= 24; ++i) EXPECT_EQ(f->Edit(QStringLiteral("codTAVEK_S_%1").arg(i))->text(), "") << i;
    for (const char* n : kEtiquetasFrame) EXPECT_EQ(Frame(f)->Edit(QString::fromLatin1(n))->text(), "") << n;
    EXPECT_FALSE(w->Accion(QStringLiteral("Editar"))->isEnabled());
    struct Estado {
        const char* nombre;
        bool habilitado;
        QColor color;
    };
    const Estado estados[] = {
        {"solemp", true, kEditable},          {"solmesf", false, Qt::white},        // filled by its picker
        {"totcostsub", false, Qt::white},                                           // a computed total
        {"solproject", false, Qt::white},                                           // Tag 10
        {"fitxempacplan1", true, kEditable},                                        // its dependency field has text
        {"fitxempacplan2", false, kNoAplica}, {"observacions1", false, Qt::white},  // "existeix vinculació" not answered yes
    };
    for (const Estado& e : estados) {
        QWidget* c = f->Control<QWidget>(QString::fromLatin1(e.nombre));
        // A misspelt name ends the test here with that name in the message, before the pointer is
        // used.
        ASSERT_TRUE(c) << e.nombre;
        EXPECT_EQ(c->isEnabled(), e.habilitado) << e.nombre;
        EXPECT_EQ(ColorDe(c), e.color) << e.nombre;
    }
    EXPECT_TRUE(f->Control<QWidget>(QStringLiteral("sol1"))->isEnabled());
    EXPECT_TRUE(f->Control<QWidget>(QStringLiteral("GridCapital"))->isEnabled());
    for (const char* n : {"btnCapitalAfegir", "btnCapitalEliminar", "btnCapitalEditar", "bt_visor", "bt_ruta"}) {
        EXPECT_FALSE(f->Control<QPushButton>(QString::fromLatin1(n))->isHidden()) << n;
        EXPECT_TRUE(f->Control<QPushButton>(QString::fromLatin1(n))->isEnabled()) << n;
    }
    // Answers that decide other controls keep them closed until they are given.
    EXPECT_FALSE(f->Control<QWidget>(QStringLiteral("ppp"))->isEnabled());
    EXPECT_FALSE(f->Control<QWidget>(QStringLiteral("altres_mesures"))->isEnabled());
    EXPECT_FALSE(f->Control<QWidget>(QStringLiteral("respsol3"))->isEnabled());
    EXPECT_TRUE(Frame(f)->Control<QWidget>(QStringLiteral("fitxempdni"))->isEnabled());
    EXPECT_FALSE(Frame(f)->Control<QWidget>(QStringLiteral("fitxempcnae"))->isEnabled());
    // Looks at the four participant commands by name and passes over the rest of the actions.
    for (QAction* a : Acciones(f))
        if (QStringList{"Nova", "Eliminar", "Validar", "Guardar"}.contains(a->objectName())) {
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        }

    MessageRecorder rec(true);
    Cerrar(f, rec);
}

// The road of a user: a saved application gets its code, is saved locked, reopens locked; the edit
// command gives it back editable, and it closes and reopens without a question or a code.
TEST_F(Bloqueo, ALockedApplicationReopensLockedAndAReeditedOneEditable) {
    Crear(QStringLiteral("prova"));
    TFZEMVO* f = Abrir(QStringLiteral("prova"));
    ASSERT_TRUE(f);
    f->Edit(QStringLiteral("solemp"))->setText(QStringLiteral("ACME SL"));
    // The steps of a presentation done by hand. The state is set on the form and in the document's
    // header, and the save comes last so that the file keeps state, code and lock together.
    f->MostrarCodigoConBarras(QStringLiteral("777"));
    f->BloquearFormulario();
    f->AsignarEstado(QStringLiteral("Presentada"));
    f->Raiz().Get_Cabecera().Set_Estado(QStringLiteral("Presentada"));
    f->Raiz().Get_Cabecera().Set_CodigoTAVEK(QStringLiteral("777"));
    f->GuardarSolicitud();
    {
        MessageRecorder rec;
        // No answer is prepared, because closing right after a save has nothing to ask.
        Cerrar(f, rec);
    }
    // The earlier pointer belonged to the closed form, so the reopened one is fetched anew.
    f = Abrir(QStringLiteral("prova"));
    // Just 777 was stored; the prefix is put in front when the code is shown.
    EXPECT_EQ(f->CodigoAgencia(), "ZERIVA 777");
    EXPECT_FALSE(f->Edit(QStringLiteral("solemp"))->isEnabled());
    {
        MessageRecorder rec;
        rec.answer(plat::MsgResult::Yes);
        w->Accion(QStringLiteral("Editar"))->trigger();
        EXPECT_EQ(rec.texts().size(), 1);
    }
    EXPECT_TRUE(f->Edit(QStringLiteral("solemp"))->isEnabled());
    // The re-edit takes away the code and must leave the applicant's data as it was.
    EXPECT_EQ(f->Edit(QStringLiteral("solemp"))->text(), "ACME SL");
    EXPECT_TRUE(f->Control<QLabel>(QStringLiteral("IcodTAVEK_S_1"))->isHidden());
    // Without a code the labels take no room on their pages.
    EXPECT_TRUE(f->Edit(QStringLiteral("codTAVEK_S_1"))->isHidden());
    EXPECT_TRUE(Frame(f)->Edit(QStringLiteral("codTAVEK_S_5"))->isHidden());
    {
        MessageRecorder rec;
        Cerrar(f, rec);
    }
    f = Abrir(QStringLiteral("prova"));
    // Opening once more shows that the cleared code reached the file, since the form is rebuilt
    // from it.
    EXPECT_EQ(f->CodigoAgencia(), "");
    EXPECT_TRUE(f->Edit(QStringLiteral("solemp"))->isEnabled());
    MessageRecorder rec;
    Cerrar(f, rec);
}

namespace {
// A field whose colouring fails: the unlock must go on with the others and say so.
class CampoRoto : public TPBEditEx {
public:
    using TPBEditEx::TPBEditEx;
    // Off at first, so the field can be registered and locked like any other and fails later, when
    // the test wants it to.
    bool romper = false;

protected:
    void PintarColor(const QColor& c) override {
        // Throws before the base class paints, so the colour of the field stays as the lock left
        // it.
        if (romper) throw std::runtime_error("pintura");
        TPBEditEx::PintarColor(c);
    }
};
}  // namespace

TEST_F(Bloqueo, AFailingControlDoesNotLeaveTheRestLocked) {
    Crear(QStringLiteral("prova"));
    TFZEMVO* f = Abrir(QStringLiteral("prova"));
    ASSERT_TRUE(f);
    // Its parent is a container of the form, which therefore destroys the field along with itself.
    auto* roto = new CampoRoto(f->Caja(QStringLiteral("sc1")));
    roto->setObjectName(QStringLiteral("aaroto"));
    // Lock and unlock walk the registered components, so without this step the broken field would
    // take no part.
    f->RegistrarComponente(roto);
    f->BloquearFormulario();
    // Set after the lock and before the unlock, so the failure falls in the unlock alone.
    roto->romper = true;
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    f->DesbloquearFormulario();
    // One box for the whole unlock, naming the field that failed. The exception must not reach the
    // test.
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_EQ(rec.texts()[0],
              "No s'han pogut tornar a habilitar alguns camps del formulari (aaroto). Tanqueu la "
              "sol·licitud i torneu-la a obrir abans de modificar-la.");
    // A field of the form, one of the frame and a participant command are sampled to show that the
    // unlock went on past the failure.
    EXPECT_TRUE(f->Edit(QStringLiteral("solemp"))->isEnabled());
    EXPECT_TRUE(Frame(f)->Control<QWidget>(QStringLiteral("fitxempdni"))->isEnabled());
    for (QAction* a : Acciones(f))
        if (a->objectName() == QLatin1String("Nova")) {
            EXPECT_TRUE(a->isEnabled());
        }
    // Painting works again before the form closes, so the closing cannot run into the same
    // exception.
    roto->romper = false;
    MessageRecorder cierre(true);
    Cerrar(f, cierre);
}

TEST_F(Bloqueo, TheUnlockOfEachFieldIsTheOneItsRowDeclares) {
    // The three fields get values so that they stay closed because of what their rows declare, not
    // because they are empty.
    Crear(QStringLiteral("prova"), {}, {}, {{"dadesnom", "ACME SL"}, {"dadesdni", "B11111111"}, {"solinvpre", "1.000,00"}});
    TFZEMVO* f = Abrir(QStringLiteral("prova"));
    ASSERT_TRUE(f);
    // Locks and unlocks directly, without the edit command, so the result comes from the rows of
    // the control table and the current answers alone.
    f->BloquearFormulario();
    f->DesbloquearFormulario();
    // Copies and a computed amount stay read-only, as their rows say (the company's copies then
    // follow the legal-form answer); a field of no such row opens.
    for (const char* n : {"dadesnom", "dadesdni", "solinvpre"}) {
        TPBEditEx* e = f->Edit(QString::fromLatin1(n));
        // Checks the declaration and, on the next line, its effect, so a failure tells whether the
        // row or the unlock is wrong.
        EXPECT_EQ(f->Controles().Fila(e)->Desbloqueo, TDesbloqueo::SoloLectura) << n;
        EXPECT_FALSE(e->isEnabled()) << n;
    }
    // The colour is checked for the computed amount alone, because the colour of the two copies
    // also depends on the legal-form answer.
    EXPECT_EQ(ColorDe(f->Edit(QStringLiteral("solinvpre"))), QColor(Qt::white));
    EXPECT_EQ(f->Controles().Fila(f->Edit(QStringLiteral("solemp")))->Desbloqueo, TDesbloqueo::Editable);
    EXPECT_TRUE(f->Edit(QStringLiteral("solemp"))->isEnabled());
    EXPECT_EQ(ColorDe(f->Edit(QStringLiteral("solemp"))), kEditable);
    // The frame's rows too: its observations open white, the capital share without text does not apply.
    EXPECT_TRUE(Frame(f)->Control<QWidget>(QStringLiteral("fmemris"))->isEnabled());
    EXPECT_EQ(ColorDe(Frame(f)->Control<QWidget>(QStringLiteral("fmemris"))), QColor(Qt::white));
    EXPECT_FALSE(Frame(f)->Control<QWidget>(QStringLiteral("fitxempporccapital"))->isEnabled());
    EXPECT_EQ(ColorDe(Frame(f)->Control<QWidget>(QStringLiteral("fitxempporccapital"))), kNoAplica);
    // The prototype table, with its tool bar, opens only while its row's answer is ticked.
    auto* ppp = f->Control<QWidget>(QStringLiteral("ppp"));
    auto* prop1 = f->Control<QAbstractButton>(QStringLiteral("prop1"));
    // Ticking opens the table by itself, so each round locks again after setting the answer. What
    // is measured is then the unlock reading prop1: closed with false, open with true, and the
    // tool bar the same.
    for (const bool si : {false, true}) {
        prop1->setChecked(si);
        f->BloquearFormulario();
        f->DesbloquearFormulario();
        EXPECT_EQ(ppp->isEnabled(), si) << si;
        EXPECT_EQ(f->Controles().BarraDe(QStringLiteral("ppp"))->isEnabled(), si) << si;
    }
    MessageRecorder cierre(true);
    Cerrar(f, cierre);
}
