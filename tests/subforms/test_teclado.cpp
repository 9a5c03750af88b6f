// The row editors and the shareholder dialog driven by the keyboard alone: Tab runs through every
// field and then the dialog's buttons, Enter presses the default button, Esc cancels, and Alt with a
// caption's letter moves to its field without typing the letter.
#include "EsperaGtest.h"
#include "ListasPrueba.h"
#include "PropietarioPrueba.h"
#include "TestSupport.h"
#include "framework/PBEditEx.h"
#include "framework/UNombresAccesibles.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UEditoresFila.h"
#include "subforms/UCnae.h"
#include "subforms/UCodiSic.h"
#include "subforms/UFCapital.h"
#include "subforms/UFseleccion.h"
#include "subforms/UGridColaboracion.h"
#include "subforms/UGridCopia.h"
#include "subforms/UGridEntidad.h"
#include "subforms/UListadosInicio.h"
#include "subforms/UMeses.h"
#include "subforms/Upobl.h"
#include "subforms/UPropietarioDeclaracion.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace editores_prueba;

namespace {

class PropietarioCapital : public QWidget, public IPropietarioDeclaracion {
public:
    void ActualizarTotalesDeclaracion(TStringAlignGrid*) override {}
    void AjustarFilasDeclaracion(TStringAlignGrid*) override {}
};

// The shareholder dialog over an empty capital table, its new row the one below the header.
struct DialogoCapital {
    PropietarioCapital owner;
    TStringAlignGrid g;
    TFCapital d{&owner};
    DialogoCapital() {
        g.setObjectName(QStringLiteral("GridCapital"));
        g.SetColCount(4);
        g.SetRowCount(2);
        g.SetRow(1);
        d.Grid = &g;
    }
};

// Keys go where a user's keys go: to the widget that has the focus.
void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(QApplication::focusWidget(), k, m); }
void Escribe(const QString& texto) { QTest::keyClicks(QApplication::focusWidget(), texto); }

// What has the focus, as the test names it: a field by its name, a button by its text.
QString EnFoco() {
    QWidget* w = QApplication::focusWidget();
    if (!w) return QStringLiteral("(none)");
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && w->objectName().isEmpty()) return SinMnemonico(b->text());
    return w->objectName();
}

// The focus stops that Tab runs through from the focused control until it comes back to it.
QStringList CicloTab() {
    QStringList ciclo{EnFoco()};
    for (int i = 0; i < 40; ++i) {
        Tecla(Qt::Key_Tab);
        if (EnFoco() == ciclo.first()) break;
        ciclo << EnFoco();
    }
    return ciclo;
}

}  // namespace

TEST(Teclado, ShareholderDialogByTheKeyboardAlone) {
    TempProgramFolder carpeta;
    carpeta.copyFromBuild(QStringLiteral("libDravik.so"));
    DialogoCapital capital;
    TFCapital& d = capital.d;
    TStringAlignGrid& g = capital.g;
    MessageRecorder mensajes;
    ModalDriver modal;
    modal.then([&](QDialog*) {
        Activar(&d);
        EXPECT_EQ(EnFoco(), "nom");
        EXPECT_EQ(CicloTab(), QStringList({"nom", "plantilla", "facturacio", "participacio", "Afegir", "Cancel·la"}));
        Escribe("ALFA SA");
        Tecla(Qt::Key_Tab);
        Escribe("12");
        Tecla(Qt::Key_Tab);
        Escribe("1500");
        // Alt and the caption's letter moves to its field and types nothing; Alt with a letter no
        // caption has types nothing either, in an amount field or in a text field.
        EXPECT_EQ(d.Etiqueta("participacio")->text(), "% Pa&rticipació:");
        Tecla(Qt::Key_R, Qt::AltModifier);
        EXPECT_EQ(EnFoco(), "participacio");
        Tecla(Qt::Key_X, Qt::AltModifier);
        Escribe("25");
        EXPECT_EQ(d.Campo("participacio")->text(), "25");
        Tecla(Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(EnFoco(), "nom");
        Tecla(Qt::Key_Z, Qt::AltModifier);
        EXPECT_EQ(d.Campo("nom")->text(), "ALFA SA");
        // Tab on to the default button, Enter adds the row; the dialog stays for the next one.
        d.Campo("participacio")->setFocus(Qt::TabFocusReason);
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(EnFoco(), "Afegir");
        Tecla(Qt::Key_Return);
        EXPECT_EQ(g.Rows(1).mid(0, 4), QStringList({"ALFA SA", "12,00", "1.500,00", "25,00"}));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(EnFoco(), "nom");
        // A second shareholder half typed, then Esc: nothing more is added.
        Escribe("BETA SL");
        Tecla(Qt::Key_Tab);
        Escribe("3");
        Tecla(Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_FALSE(d.NuevaFila());
    EXPECT_TRUE(mensajes.texts().isEmpty());
    EXPECT_EQ(g.Cells(0, 1), "ALFA SA");
    // The fresh row the dialog appended after the accepted one is still empty.
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(0, 2), "");
}

TEST(Teclado, RowEditorByTheKeyboardAlone) {
    TempProgramFolder carpeta;
    TPropietarioPrueba form;
    TStringAlignGrid* aep = form.Tabla("aep", {"Nom", "Localitat", "Tipus", "Universitat"});
    TFGridEntidad editor(&form);
    ModalDriver modal;
    MessageRecorder mensajes(true);
    const int r = AbrirEditor(editor, aep, 0, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridEntidad*>(d);
        EXPECT_EQ(CicloTab(), QStringList({"Persona", "localitat", "dadesempresa", "BitBtndadesempresa", "universitat",
                                           "Afegir", "Cancel·la"}));
        EXPECT_EQ(EnFoco(), "Persona");
        Escribe("Ens");
        Tecla(Qt::Key_L, Qt::AltModifier);  // "&Localitat:"
        EXPECT_EQ(EnFoco(), "localitat");
        Tecla(Qt::Key_Q, Qt::AltModifier);
        Escribe("Vic");
        EXPECT_EQ(e->localitat->text(), "Vic");
        // The type comes from its picker only; Afegir with the keyboard reports it and focuses the
        // picker's button.
        e->dadesempresa->setText("Societat anònima");
        e->universitat->setFocus(Qt::TabFocusReason);
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(EnFoco(), "Afegir");
        Tecla(Qt::Key_Return);
        EXPECT_TRUE(mensajes.texts().isEmpty());
        EXPECT_EQ(aep->Rows(1), (QStringList{"ENS", "Vic", "Societat anònima", "", "1"}));
        EXPECT_EQ(EnFoco(), "Persona");
        // Esc cancels from the Cancel button as from a field; Enter on it cancels too.
        Tecla(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(EnFoco(), "Cancel·la");
        Tecla(Qt::Key_Return);
    });
    EXPECT_EQ(r, QDialog::Rejected);
    EXPECT_EQ(aep->RowCount(), 2);
}

// Every row editor: Tab reaches every field that takes the focus and both buttons, no two captions
// or commands share an Alt letter, and a help button is named after its editor.
TEST(Teclado, EveryRowEditorReachesItsButtonsAndHasDistinctMnemonics) {
    const char* const clases[] = {"TFGridEntidad",       "TFGridColaboracion",   "TFGridmaterial",       "TFGridAltres",
                                  "TFGridPlantes",       "TFGridLliurables",     "TFGridDifAud",         "TFGridActivitats",
                                  "TFGridPersonalPropi", "TFGridPersonalSimple", "TFGridDetallPersonal", "TFGridMembres"};
    TPropietarioPrueba form;
    for (const char* clase : clases) {
        SCOPED_TRACE(clase);
        std::unique_ptr<TFEditorFila> editor = CrearEditorFila(QString::fromLatin1(clase), &form);
        ASSERT_TRUE(editor);
        editor->Formulario = &form;
        editor->AsignarGrid(form.Tabla(QStringLiteral("t") + clase, {"A", "B", "C", "D", "E", "F", "G"}));
        editor->AsignarModo(clase == QLatin1String("TFGridDetallPersonal") ? 1 : 0);
        ModalDriver modal;
        MessageRecorder mensajes(true);
        modal.then([&](QDialog* d) {
            Activar(d);
            const QStringList ciclo = CicloTab();
            EXPECT_TRUE(ciclo.contains(static_cast<TFEditorFila*>(d)->Aceptar->text())) << ciclo.join(' ').toStdString();
            EXPECT_TRUE(ciclo.contains("Cancel·la")) << ciclo.join(' ').toStdString();
            for (QWidget* w : d->findChildren<QWidget*>()) {
                if (qobject_cast<QLineEdit*>(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                    EXPECT_TRUE(ciclo.contains(w->objectName())) << w->objectName().toStdString();
                }
            }
            QSet<int> letras;
            auto usar = [&](const QKeySequence& s, const QString& de) {
                ASSERT_FALSE(s.isEmpty()) << de.toStdString();
                EXPECT_FALSE(letras.contains(s[0].key())) << de.toStdString();
                letras.insert(s[0].key());
            };
            for (QAction* a : d->findChildren<QAction*>())
                if (!a->shortcut().isEmpty()) usar(a->shortcut(), a->text());
            for (QLabel* l : d->findChildren<QLabel*>())
                if (l->buddy()) usar(QKeySequence::mnemonic(l->text()), l->text());
            // A help button says whose help it is.
            for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
                if (b->text() == "AJUDA") {
                    EXPECT_EQ(b->accessibleName(), "Ajuda: " + d->windowTitle());
                }
            }
            // A table of the editor is one stop: Tab leaves it, Shift+Tab comes back.
            for (TStringAlignGrid* g : d->findChildren<TStringAlignGrid*>()) {
                if (!g->isVisible() || g->focusPolicy() == Qt::NoFocus) continue;
                g->setFocus(Qt::TabFocusReason);
                Tecla(Qt::Key_Tab);
                EXPECT_FALSE(g->hasFocus()) << g->objectName().toStdString();
                Tecla(Qt::Key_Tab, Qt::ShiftModifier);
                EXPECT_TRUE(g->hasFocus()) << g->objectName().toStdString();
            }
            Tecla(Qt::Key_Escape);
        });
        plat::execModal(editor.get());
        EXPECT_EQ(modal.count(), 1);
    }
}

// Every picker: the row chosen with the keyboard from where the focus stands when it opens (the
// search field or the list), Enter there accepts it.
TEST(Teclado, EveryPickerAcceptsTheRowChosenWithTheKeyboardOnEnter) {
    TempProgramFolder carpeta;
    listas_prueba::EscribirListado(carpeta, "CodisSIC",
                                   listas_prueba::Lineas({"Codi\tDescripció", "01\tCiències", "01.01\tMatemàtiques",
                                                          "01.01.01\tÀlgebra", "01.01.02\tAnàlisi", "fi"}));
    listas_prueba::EscribirListado(carpeta, "mesos", listas_prueba::Lineas({"Codi\tMes", "01\tGener", "02\tFebrer", "fi"}));
    ListaCNAE = {{"0111 ", "Conreu de cereals "}, {"6201 ", "Programació informàtica "}};
    QFile tecnologies(QStringLiteral(ZERIVA_SOURCE_DIR "/data/Llistats/Tecnologies.xml"));
    ASSERT_TRUE(tecnologies.open(QIODevice::ReadOnly));
    const QByteArray xmlTecnologies = tecnologies.readAll();
    TPropietarioPrueba form;
    TStringAlignGrid* act = form.Tabla("act", {"Núm.", "Activitat"});
    TPropietarioPrueba::Llenar(act, {{"1", "Disseny", ""}, {"2", "Proves", ""}});

    struct Caso {
        const char* picker;
        std::function<QDialog*()> crear;
        int abajo;                               // Down keys from the row the picker opens on
        std::function<QString(QDialog*)> valor;  // what the opener reads on accept
        QString esperado;
    };
    const Caso casos[] = {
        {"TFCnae",
         [] {
             auto* p = new TFCnae;
             p->MostrarCNAE();
             return p;
         },
         1, [](QDialog* d) { return static_cast<TFCnae*>(d)->Codigo; }, "6201"},
        {"TFCodiSic",
         [] {
             auto* p = new TFCodiSic;
             p->CargarCodisSIC();
             return p;
         },
         3, [](QDialog* d) { return static_cast<TFCodiSic*>(d)->Codigo; }, "01.01.02"},
        {"TFseleccion Tecnologies",
         [&] {
             auto* p = new TFseleccion;
             p->CargarListaDesdeDatos(xmlTecnologies);
             return p;
         },
         // Down from the search field into the list, then onto the second row.
         2, [](QDialog* d) { return static_cast<TFseleccion*>(d)->Valores.value(0); }, "Nanotecnologia"},
        {"TFMeses",
         [] {
             auto* p = new TFMeses;
             p->cargarDatosMeses();
             return p;
         },
         1, [](QDialog* d) { return static_cast<TFMeses*>(d)->Nombre.trimmed(); }, "Febrer"},
        {"TFGridCopia",
         [&] {
             auto* p = new TFGridCopia;
             p->CopiarGrid(act, 2);
             return p;
         },
         1, [](QDialog* d) { return static_cast<TFGridCopia*>(d)->CodigoElegido; }, "2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.picker);
        std::unique_ptr<QDialog> d(c.crear());
        ModalDriver modal;
        modal.then([&](QDialog* dlg) {
            Activar(dlg);
            // The classification pickers search on Enter in their field: Tab leads on to the list,
            // past the search button.
            if (auto* l = qobject_cast<TFListaCodigos*>(dlg)) {
                for (int i = 0; i < 2 && !l->StringGrid1->hasFocus(); ++i) Tecla(Qt::Key_Tab);
                ASSERT_TRUE(l->StringGrid1->hasFocus());
            }
            for (int i = 0; i < c.abajo; ++i) Tecla(Qt::Key_Down);
            Tecla(Qt::Key_Return);
        });
        EXPECT_EQ(plat::execModal(d.get()), QDialog::Accepted);
        EXPECT_EQ(c.valor(d.get()), c.esperado);
    }
    ListaCNAE.clear();
}

// The town picker: the arrows typed in its name field move the list's selection, Enter accepts.
TEST(Teclado, TownPickerChoosesWithTheArrowsFromItsField) {
    TempProgramFolder carpeta;
    listas_prueba::EscribirListado(carpeta, "cp",
                                   listas_prueba::Lineas({"CP\tMunicipi\tComarca", "25794\tAdrall\tAlt Urgell",
                                                          "25794\tBaró\tAlt Urgell", "43001\tTarragona\tTarragonès"}));
    ModalDriver modal;
    modal.then([&](QDialog* d) {
        Activar(d);
        Fpobl->Edit1->setFocus(Qt::TabFocusReason);
        Tecla(Qt::Key_Down);
        EXPECT_TRUE(Fpobl->Edit1->hasFocus());
        Tecla(Qt::Key_Return);
    });
    QString municipio, comarca;
    EXPECT_TRUE(BuscarMunicipio("25794", municipio, comarca));
    EXPECT_EQ(municipio, QStringLiteral("Baró"));
}

namespace {

// The message boxes as a user meets them: the real box on screen, closed with Enter on it.
class CajasReales {
public:
    CajasReales() {
        plat::setMessageResponder({});
        connect();
    }
    ~CajasReales() { installDefaultMessageResponder(); }
    QStringList textos;

private:
    void connect() {
        auto* t = new QTimer(qApp);
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, t, [this] {
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); caja && caja->isVisible()) {
                textos << caja->text();
                QTest::keyClick(caja, Qt::Key_Return);
            }
        });
        QObject::connect(&vida, &QObject::destroyed, t, &QObject::deleteLater);
        t->start();
    }
    QObject vida;
};

const QString kMensajeImporte =
    QStringLiteral("Ha d'introduir una quantitat positiva i com a màxim amb dos decimals. Per exemple: 12345,67");
const QStringList kFilaColaboracion{"", "Assaig", "R", "1", "10,00", "100,00", "121,00", "7"};

// The owner's collaboration table holding that row, the row chosen.
TStringAlignGrid* TablaColaboracion(TPropietarioPrueba& form) {
    TStringAlignGrid* dcd2 = form.Tabla("dcd2", {"Entitat", "Actuació", "Tipus", "Activitat", "Hores", "Sense IVA", "Amb IVA"});
    TPropietarioPrueba::Llenar(dcd2, {kFilaColaboracion});
    dcd2->SetRow(1);
    return dcd2;
}

}  // namespace

// Enter in a plain field is the default button, from whichever field: the row is added (and the
// editor stays for the next one) or replaced (and the editor closes).
TEST(Teclado, EnterInAPlainFieldOfARowEditorAcceptsTheRow) {
    TempProgramFolder carpeta;
    carpeta.copyFromBuild(QStringLiteral("libDravik.so"));
    TPropietarioPrueba form;
    {
        TStringAlignGrid* aep = form.Tabla("aep", {"Nom", "Localitat", "Tipus", "Universitat"});
        TFGridEntidad editor(&form);
        ModalDriver modal;
        MessageRecorder mensajes;
        AbrirEditor(editor, aep, 0, modal, [&](TFEditorFila* d) {
            auto* e = static_cast<TFGridEntidad*>(d);
            e->localitat->setText("Vic");
            e->dadesempresa->setText("Societat anònima");
            Escribe("Ens");
            ASSERT_EQ(EnFoco(), "Persona");  // the first field, not the last
            Tecla(Qt::Key_Return);
            EXPECT_EQ(aep->Rows(1), (QStringList{"ENS", "Vic", "Societat anònima", "", "1"}));
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(EnFoco(), "Persona");
            Tecla(Qt::Key_Escape);
        });
        EXPECT_TRUE(mensajes.texts().isEmpty());
    }
    for (const char* campo : {"Actividad", "Horas"}) {
        SCOPED_TRACE(campo);
        TStringAlignGrid* dcd2 = TablaColaboracion(form);
        TFGridColaboracion editor(&form);
        editor.Formulario = &form;
        ModalDriver modal;
        MessageRecorder mensajes;
        bool abierto = true;
        const int r = AbrirEditor(editor, dcd2, 1, modal, [&](TFEditorFila* d) {
            auto* w = d->findChild<QLineEdit*>(QString::fromLatin1(campo));
            w->setFocus(Qt::TabFocusReason);
            Escribe("12");  // over the selected text
            Tecla(Qt::Key_Return);
            abierto = d->isVisible();
        });
        EXPECT_FALSE(abierto);
        EXPECT_EQ(r, QDialog::Accepted);
        EXPECT_TRUE(mensajes.texts().isEmpty());
        EXPECT_EQ(dcd2->Cells(campo == QLatin1String("Horas") ? 4 : 1, 1),
                  campo == QLatin1String("Horas") ? QStringLiteral("12,00") : QStringLiteral("12"));
    }
}

// After a refused value's message, closed with Enter on the box, one Escape closes the editor and
// the row being edited stays as it was, however the field was left.
TEST(Teclado, OneEscapeClosesARowEditorAfterARefusedValuesMessage) {
    TempProgramFolder carpeta;
    carpeta.copyFromBuild(QStringLiteral("libDravik.so"));
    TPropietarioPrueba form;
    const std::pair<const char*, std::function<void(TFEditorFila*)>> salidas[] = {
        {"Tab", [](TFEditorFila*) { Tecla(Qt::Key_Tab); }},
        {"Shift+Tab", [](TFEditorFila*) { Tecla(Qt::Key_Tab, Qt::ShiftModifier); }},
        {"Enter", [](TFEditorFila*) { Tecla(Qt::Key_Return); }},
        {"Alt+A", [](TFEditorFila*) { Tecla(Qt::Key_A, Qt::AltModifier); }},
        {"the accept button",
         [](TFEditorFila* d) { QTest::mouseClick(d->ActionToolBar1->widgetForAction(d->Aceptar), Qt::LeftButton); }}};
    for (const auto& salida : salidas) {
        const char* const como = salida.first;
        const auto& salir = salida.second;
        SCOPED_TRACE(como);
        TStringAlignGrid* dcd2 = TablaColaboracion(form);
        TFGridColaboracion editor(&form);
        editor.Formulario = &form;
        ModalDriver modal;
        CajasReales cajas;
        bool abierto = true;
        const int r = AbrirEditor(editor, dcd2, 1, modal, [&](TFEditorFila* d) {
            auto* e = static_cast<TFGridColaboracion*>(d);
            e->Horas->setFocus(Qt::TabFocusReason);
            Escribe("abc");
            salir(d);
            ZTRY_COMPARE(cajas.textos, QStringList{kMensajeImporte});
            ZTRY_VERIFY(e->Horas->hasFocus() && d->isActiveWindow());
            Tecla(Qt::Key_Escape);
            abierto = d->isVisible();
        });
        EXPECT_FALSE(abierto);
        EXPECT_EQ(r, QDialog::Rejected);
        EXPECT_EQ(cajas.textos, QStringList{kMensajeImporte});
        EXPECT_EQ(dcd2->Rows(1), kFilaColaboracion);
    }
}

// Every row editor opens on its first field and Tab runs through every field and button, the
// tool-bar buttons included, also on a desktop that asks Tab to go through text fields only.
TEST(Teclado, EveryRowEditorStartsOnItsFirstFieldAndTabsThroughEveryButtonWhateverTheDesktop) {
    struct Caso {
        const char* clase;
        const char* primero;  // the first field, or the button that fills it
    };
    const Caso casos[] = {
        {"TFGridEntidad", "Persona"},    {"TFGridColaboracion", "Actividad"},     {"TFGridmaterial", "despesa"},
        {"TFGridAltres", "Descripcio"},  {"TFGridPlantes", "Descripcio"},         {"TFGridLliurables", "nomlliu"},
        {"TFGridDifAud", "Descripcio"},  {"TFGridActivitats", "Persona"},         {"TFGridPersonalPropi", "Btipo"},
        {"TFGridPersonalSimple", "nom"}, {"TFGridDetallPersonal", "nova_cont_s"}, {"TFGridMembres", "nom"},
    };
    TabSoloEnTextos escritorio;
    TPropietarioPrueba form;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        std::unique_ptr<TFEditorFila> editor = CrearEditorFila(QString::fromLatin1(c.clase), &form);
        ASSERT_TRUE(editor);
        editor->Formulario = &form;
        editor->AsignarGrid(form.Tabla(QStringLiteral("u") + c.clase, {"A", "B", "C", "D", "E", "F", "G"}));
        editor->AsignarModo(c.clase == std::string("TFGridDetallPersonal") ? 1 : 0);
        ModalDriver modal;
        MessageRecorder mensajes(true);
        modal.then([&](QDialog* d) {
            Activar(d);
            EXPECT_EQ(EnFoco(), c.primero);
            const QStringList ciclo = CicloTab();
            EXPECT_EQ(ciclo.value(0), c.primero);
            EXPECT_TRUE(ciclo.contains(static_cast<TFEditorFila*>(d)->Aceptar->text())) << ciclo.join(' ').toStdString();
            EXPECT_TRUE(ciclo.contains("Cancel·la")) << ciclo.join(' ').toStdString();
            for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
                if (!b->isVisible() || !b->isEnabled() || !(b->focusPolicy() & Qt::TabFocus)) continue;
                const QString nombre = b->objectName().isEmpty() ? SinMnemonico(b->text()) : b->objectName();
                EXPECT_TRUE(ciclo.contains(nombre)) << nombre.toStdString() << ": " << ciclo.join(' ').toStdString();
            }
            // Shift+Tab runs the same stops the other way.
            QStringList atras{EnFoco()};
            for (int i = 1; i < ciclo.size(); ++i) {
                Tecla(Qt::Key_Tab, Qt::ShiftModifier);
                atras << EnFoco();
            }
            std::reverse(atras.begin() + 1, atras.end());
            EXPECT_EQ(atras, ciclo);
            Tecla(Qt::Key_Escape);
        });
        plat::execModal(editor.get());
        EXPECT_EQ(modal.count(), 1);
    }
}

// The personnel-cost editor of an application made with Nova and filled by hand: every stop, in
// order, from its first field; the help button after the fields.
TEST(Teclado, PersonnelCostEditorTabsFromItsFirstFieldThroughHelpAndBothButtons) {
    TempProgramFolder carpeta;
    TabSoloEnTextos escritorio;
    TPropietarioPrueba form;
    TStringAlignGrid* dpc = form.Tabla("dpc", {"Nom", "Càrrec", "Tipus", "Act.", "Hores", "Cost", "Import"});
    std::unique_ptr<TFEditorFila> editor = CrearEditorFila(QStringLiteral("TFGridPersonalPropi"), &form);
    editor->Formulario = &form;
    ModalDriver modal;
    MessageRecorder mensajes(true);
    AbrirEditor(*editor, dpc, 0, modal, [&](TFEditorFila*) {
        EXPECT_EQ(CicloTab(), QStringList({"Btipo", "BitBtnrecerca", "BitBtnnactivitat", "Horas", "CosteHoras", "BitBtn2",
                                           "Afegir", "Cancel·la"}));
        Tecla(Qt::Key_Escape);
    });
    EXPECT_EQ(modal.count(), 1);
}

// The row picker: Tab runs through its list and both buttons it shows (not the ones out of sight the
// actions press), also on a desktop that asks Tab to go through text fields only.
TEST(Teclado, RowPickerTabsThroughItsListAndBothButtonsWhateverTheDesktop) {
    TabSoloEnTextos escritorio;
    TPropietarioPrueba form;
    TStringAlignGrid* act = form.Tabla("act", {"Núm.", "Activitat"});
    TPropietarioPrueba::Llenar(act, {{"1", "Disseny", ""}, {"2", "Proves", ""}});
    TFGridCopia selector(nullptr);
    selector.CopiarGrid(act, {0, 1});
    ModalDriver modal;
    modal.then([&](QDialog* d) {
        Activar(d);
        EXPECT_EQ(CicloTab(), QStringList({"StringGrid1", "Accepta", "Cancel·la"}));
        Tecla(Qt::Key_Escape);
    });
    plat::execModal(&selector);
    EXPECT_EQ(modal.count(), 1);
}

// The shareholder dialog keeps both buttons in its Tab order on a desktop that asks Tab to go
// through text fields only.
TEST(Teclado, ShareholderDialogTabsThroughBothButtonsWhateverTheDesktop) {
    TempProgramFolder carpeta;
    carpeta.copyFromBuild(QStringLiteral("libDravik.so"));
    TabSoloEnTextos escritorio;
    DialogoCapital capital;
    TFCapital& d = capital.d;
    ModalDriver modal;
    modal.then([&](QDialog*) {
        Activar(&d);
        EXPECT_EQ(CicloTab(), QStringList({"nom", "plantilla", "facturacio", "participacio", "Afegir", "Cancel·la"}));
        Tecla(Qt::Key_Escape);
    });
    EXPECT_FALSE(d.NuevaFila());
    EXPECT_EQ(modal.count(), 1);
}
