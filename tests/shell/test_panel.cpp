/*
 * Exercises the applications panel and its dialogs on real files in a temporary program folder. An
 * application is an enciphered .tvk file, usually with a companion folder of the same name beside
 * it, and the tests look at both after a command. Dialog steps, chosen files and message answers
 * are queued in the ModalDriver, ChooserDriver and MessageRecorder before the command, because it
 * returns only when its dialogs have closed. PrincipalFalsa takes the main window's place and
 * holds the open forms, which decide whether an application may be opened, deleted or overwritten.
 * Sorting, dates, keyboard use and symbolic links are covered too.
 */
#include "DescifradoIndependiente.h"
#include "TestSupport.h"
#include "VentanaPrincipalFalsa.h"
#include "common/FicheroDatos.h"
#include "common/UCarpetaSegura.h"
#include "common/UTCrypto.h"
#include "framework/UFSolicitud.h"
#include "framework/UServicios.h"
#include "shell/Tabla.h"
#include "shell/UFPedirnombre.h"
#include "shell/UFprincipal.h"
#include "shell/UNsolicitud.h"
#include "shell/URenombre.h"
#include "shell/USelDir.h"
#include "submission/UEnvioDatos.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <optional>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const QString kNoPertany = QStringLiteral("Esta sol·licitud no pertany a este programa.");
// Import gives this text both for a file of another program and for a file whose name lacks the
// data extension; kErrorImport follows it in a second box.
const QString kNoEsDades = QStringLiteral("El fitxer no és un fitxer de dades de l'aplicació ZERIVA 2018.");
const QString kErrorImport = QStringLiteral("Ha ocorregut un error important els documents.");
const QString kOberta = QStringLiteral("No es pot eliminar una sol·licitud mentre estigui oberta.");

// The main window's double, owning the forms opened while it lives.
struct PrincipalFalsa : VentanaPrincipalFalsa {
    PrincipalFalsa() {
        borrarFormularios = true;
        abrir = [](const QString& n) {
            // Starts as null and is filled through the second argument, so a refused opening
            // returns null to the caller.
            TFSolicitud* f = nullptr;
            AbrirSolicitudComprobada(n, &f);
            return f;
        };
    }
};

// Types a name into a dialog's field and presses its accept action's button.
void teclear(QLineEdit* e, const QString& texto) {
    // The events carry the key code of A but the wanted character as their text. A line edit
    // inserts the text, so accented letters, dots and reserved characters can be typed without
    // finding a key code for them.
    for (QChar c : texto) QTest::sendKeyEvent(QTest::Click, e, Qt::Key_A, QString(c), Qt::NoModifier);
}

// An action knows the widgets it was added to, menus and tool bars included. Those two are skipped
// so that the result is the button that shows the action, or null when it has none.
QWidget* botonDe(QAction* a) {
    for (QObject* o : a->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->inherits("QMenu") && !w->inherits("QToolBar")) return w;
    return nullptr;
}

// Clicks the real button instead of triggering the action, so a disabled button does nothing, as
// for a user. The ASSERT leaves only this helper: the calling test goes on after a failure.
void pulsar(QAction* a) {
    QWidget* b = botonDe(a);
    ASSERT_NE(b, nullptr) << a->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// Creates an application through the real new-application dialog.
void crearConDialogo(ModalDriver& md, const QString& nombre) {
    // Queued first, because the step runs inside execModal further down. The name has to be valid
    // and free; otherwise the dialog would stay open after the accept.
    md.then([&](QDialog* d) {
        auto* n = qobject_cast<TNsolicitud*>(d);
        ASSERT_NE(n, nullptr);
        teclear(n->Edit1, nombre);
        pulsar(n->Accepta);
    });
    TNsolicitud dlg;
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Accepted);
}

// Writes an application file with a given header.
void crearConCabecera(const QString& ruta, const QString& form, const QString& proy, const QString& codigo = {},
                      const QString& estado = {}) {
    // The setters on the header work on this document, which is then saved enciphered. The hash is
    // left empty, so a test that needs a digest calls CalcularHash and saves again.
    QDomDocument doc = DocumentoVacio();
    const TXMLCabeceraType c = GetSolicitud(doc).Get_Cabecera();
    c.Set_Versionform(form);
    c.Set_Versionproy(proy);
    c.Set_Version(QStringLiteral("1.0"));
    c.Set_Hash(QString());
    c.Set_Estado(estado);
    c.Set_CodigoTAVEK(codigo);
    GuardarDocumentoCifrado(doc, ruta);
}

// Names from the top row to the bottom one, so a comparison checks the sort order as well as the
// content.
QStringList nombres(const TUPanel& p) {
    QStringList r;
    for (int i = 0; i < p.cuadro->topLevelItemCount(); ++i) r << p.cuadro->topLevelItem(i)->text(0);
    return r;
}

void seleccionar(TUPanel& p, const QString& nombre) {
    for (int i = 0; i < p.cuadro->topLevelItemCount(); ++i)
        if (p.cuadro->topLevelItem(i)->text(0) == nombre) {
            // The row is made current and also selected. The two are distinct: the current row is
            // where the keyboard stands, the selection is what Seleccionados reports and the
            // commands act on.
            p.cuadro->setCurrentItem(p.cuadro->topLevelItem(i));
            p.cuadro->topLevelItem(i)->setSelected(true);
            return;
        }
    // Marks the test as failed without stopping it and leaves the selection as it was.
    ADD_FAILURE() << "not listed: " << nombre.toStdString();
}

void clicCabecera(TUPanel& p, int columna) {
    QHeaderView* h = p.cuadro->header();
    // Ten pixels to the right of the section's left edge keeps the click away from the border
    // between columns, where a press would start a resize instead of a sort. The click goes to the
    // viewport, which is the widget that receives the header's mouse events.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(columna) + 10, h->height() / 2));
}

void fijarFecha(const QString& ruta, const QDateTime& t) {
    // The file has to be open for setFileTime, and ReadWrite opens it without emptying it, so the
    // content survives the change of date.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
}

// The plain form installed as the application form while it lives, counting the forms it makes.
struct FabricaContada {
    int creados = 0;
    FabricaContada() {
        // The factory is shared by the whole process and captures this object. The destructor has
        // to clear it, or a later opening would count into an object that no longer exists.
        SetFabricaFormulario([this](QWidget* p) {
            ++creados;
            return new TFSolicitud(p);
        });
    }
    ~FabricaContada() { SetFabricaFormulario({}); }
};

struct Panel {
    TUPanel p;
    // The panel is shown rather than run modally, so the test keeps control while it is open and
    // can still read result() after a command closes it. It is made the active window because
    // keyboard focus depends on that.
    Panel() {
        p.show();
        QApplication::setActiveWindow(&p);
    }
};

}  // namespace

// The default locale for one test (the panel shows file dates in its formats).
struct LocalePorDefecto {
    // Initialised before the constructor body runs, so it holds the default from before the
    // change. The default locale belongs to the process, and without the restore later tests would
    // format dates differently.
    const QLocale antes;
    explicit LocalePorDefecto(const QLocale& l) { QLocale::setDefault(l); }
    ~LocalePorDefecto() { QLocale::setDefault(antes); }
};

// Finds the label through its buddy link, not its position. An empty result therefore means that
// there is no label or that the label is not tied to the field, and the comparison fails in both
// cases.
QString etiquetaDe(QWidget* campo) {
    for (QLabel* l : campo->window()->findChildren<QLabel*>())
        if (l->buddy() == campo) return l->text();
    return QString();
}

TEST(Panel, CaptionsAndTexts) {
    TempProgramFolder pf;
    TUPanel p;
    struct Accion {
        QAction* a;
        QString nombre, texto, pista;
    };
    const Accion acciones[] = {
        {p.Nova, "Nova", "Nova", "Nova"},
        {p.Obrir, "Obrir", "Obrir", "Obrir"},
        {p.Eliminar, "Eliminar", "Suprimir", "Suprimir"},
        {p.Importar, "Importar", "&Importar", "Importar"},
        {p.Exportar, "Exportar", "&Exportar", "Exportar"},
        {p.Salir, "Salir", "Surt", "Surt"},
        {p.Duplicar, "Duplicar", "Duplica", "Duplica una sol·licitud"},
        {p.Renombrar, "Renombrar", "Renombra", "Renombra una sol·licitud"},
    };
    // The object name is checked next to the visible texts because the Tab tests further down
    // recognise the commands by it.
    for (const Accion& a : acciones) {
        EXPECT_EQ(a.a->objectName(), a.nombre);
        EXPECT_EQ(a.a->text(), a.texto);
        EXPECT_EQ(a.a->toolTip(), a.pista);
    }
    QStringList grupos;
    for (QGroupBox* g : p.findChildren<QGroupBox*>()) grupos << g->title();
    EXPECT_EQ(grupos, (QStringList{QStringLiteral("Nº Sol·licituds"), QStringLiteral("Ajuda")}));
    EXPECT_EQ(p.Ltotales->text(), QStringLiteral("0"));
    EXPECT_EQ(p.ayuda->toPlainText(),
              QStringLiteral("Per tal d'omplir un imprès de sol·licitud, cal que efectueu els següents passos:\n\n"
                             "1. Crear un imprès de sol·licitud prement la icona \"Nova\" i donant-li un nom que no ha de "
                             "contenir ni punts ni comes o d'altres\n"
                             "2. Obrir l'imprès de sol·licitud fent doble clic sobre la sol·licitud creada o "
                             "seleccionar-la i prémer obrir"));

    struct Dialogo {
        QDialog* d;
        QLineEdit* campo;
        QAction *aceptar, *cancelar;
        QString etiqueta;
        // The dialogs differ here: the one that asks for another name takes 40 characters, the
        // other two 50.
        int longitud;
        QString aceptarTexto, cancelarTexto;
    };
    TNsolicitud n;
    TFRenombre r;
    TForm4 f4;
    const Dialogo dialogos[] = {
        {&n, n.Edit1, n.Accepta, n.cancelar2, "Nom:", 50, "Accepta", "Cancel·la"},
        {&r, r.nombre, r.Accepta, r.cancelar2, "Nom:", 50, "Acceptar", "Cancel.lar"},
        {&f4, f4.Edit1, f4.Accepta, f4.cancelar2, "Introduïsca un nou nom per a la sol·licitud:", 40, "Accepta", "Cancel·la"},
    };
    for (const Dialogo& d : dialogos) {
        SCOPED_TRACE(d.d->objectName().toStdString());
        EXPECT_EQ(etiquetaDe(d.campo), d.etiqueta);
        EXPECT_EQ(d.campo->maxLength(), d.longitud);
        EXPECT_FALSE(d.campo->hasFrame());
        EXPECT_EQ(d.aceptar->text(), d.aceptarTexto);
        EXPECT_EQ(d.cancelar->text(), d.cancelarTexto);
        // The dialogs are newly built with an empty field, and an empty name must not be
        // acceptable.
        EXPECT_FALSE(d.aceptar->isEnabled());
    }
    EXPECT_EQ(f4.windowTitle(), QStringLiteral("Introduïsca un nom"));
    EXPECT_EQ(n.ayuda2->toPlainText(),
              QStringLiteral("Si han sol·licitat ajudes a OXALU amb anterioritat, un cop que hagin creat la sol·licitud, els "
                             "recomanem introduir primer el camp NIF per poder recuperar automàticament les dades que "
                             "disposem."));
    TSelDir s;
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Exportar"));
    EXPECT_EQ(s.Accepta->text(), QStringLiteral("Accepta"));
    EXPECT_EQ(s.Cancela->text(), QStringLiteral("Cancel·la"));
    // The tree opens on the home folder, whose path the field shows; choosing a folder copies its path.
    EXPECT_EQ(s.Ruta->text(), QDir::toNativeSeparators(QDir::homePath()));
    auto* modelo = qobject_cast<QFileSystemModel*>(s.ArbolDir->model());
    ASSERT_NE(modelo, nullptr);
    s.ArbolDir->setCurrentIndex(modelo->index(pf.file(QStringLiteral("Sol·licituds"))));
    EXPECT_EQ(s.Ruta->text(), QDir::toNativeSeparators(pf.file(QStringLiteral("Sol·licituds"))));
}

TEST(Panel, FileDateFormatIsTheLocalesShortDateAndLongTimeWithoutZone) {
    struct Cas {
        QLocale locale;
        QString formato;
    };
    const Cas casos[] = {
        {QLocale(QLocale::Catalan, QLocale::Spain), QStringLiteral("d/M/yy H:mm:ss")},
        {QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("d/M/yy H:mm:ss")},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("dd.MM.yy HH:mm:ss")},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("M/d/yy h:mm:ss AP")},
        {QLocale::c(), QStringLiteral("d MMM yyyy HH:mm:ss")},
    };
    // The format is derived from the locale passed in, not from the default one, so no file and no
    // change of default is needed for these cases.
    for (const Cas& c : casos) EXPECT_EQ(FormatoFechaFichero(c.locale), c.formato) << c.locale.name().toStdString();
    TempProgramFolder pf;
    LocalePorDefecto ca(QLocale(QLocale::Catalan, QLocale::Spain));
    pf.write(QStringLiteral("x.tvk"), "x");
    const QString f = pf.file(QStringLiteral("x.tvk"));
    fijarFecha(f, QDateTime(QDate(2018, 6, 5), QTime(14, 3, 9)));
    // 5 June 2018 comes out as 5/6/18: day before month and neither of them padded, while minutes
    // and seconds keep two digits.
    EXPECT_EQ(TextoFechaFichero(f), QStringLiteral("5/6/18 14:03:09"));
    // A file that does not exist gives an empty text, which the list relies on for names without a
    // data file of their own.
    EXPECT_EQ(TextoFechaFichero(pf.file(QStringLiteral("no.tvk"))), QString());
}

// Dates and times in the Catalan form on any machine, also one without a Catalan locale.
TEST(Panel, ListShowsCatalanDatesWhateverTheMachineLocale) {
    TempProgramFolder pf;
    ModalDriver md;
    crearConDialogo(md, QStringLiteral("A"));
    // The date is chosen so that formats cannot be confused: month first would give 12/19/26, and
    // a padded hour would give 03 instead of 3.
    fijarFecha(pf.file(QStringLiteral("Sol·licituds/A.tvk")), QDateTime(QDate(2026, 12, 19), QTime(3, 15, 15)));
    for (const QLocale& l :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(l.name().toStdString());
        // The default is changed before the panel is built, so the list is filled under the
        // foreign locale. Declared first, it is also restored last, after the panel is gone.
        LocalePorDefecto maquina(l);
        Panel v;
        ASSERT_EQ(v.p.cuadro->topLevelItemCount(), 1);
        EXPECT_EQ(v.p.cuadro->topLevelItem(0)->text(1), QStringLiteral("19/12/26 3:15:15"));
        EXPECT_EQ(TextoFechaFichero(pf.file(QStringLiteral("Sol·licituds/A.tvk"))), QStringLiteral("19/12/26 3:15:15"));
    }
}

TEST(Panel, ListsNamesDatesAndTotalAndSortsBothWays) {
    TempProgramFolder pf;
    ModalDriver md;
    LocalePorDefecto ca(QLocale(QLocale::Catalan, QLocale::Spain));
    {
        Panel v;
        EXPECT_EQ(v.p.windowTitle(), QStringLiteral("Sol·licituds"));
        EXPECT_EQ(v.p.cuadro->topLevelItemCount(), 0);
        EXPECT_EQ(v.p.Ltotales->text(), QStringLiteral("0"));
        EXPECT_EQ(v.p.cuadro->headerItem()->text(0), QStringLiteral("Sol·licituds"));
        EXPECT_EQ(v.p.cuadro->headerItem()->text(1), QStringLiteral("Data modificació"));
    }
    // One lower-case name among capitals, so alphabetical order and order by character codes give
    // different lists.
    for (const QString& n : {QStringLiteral("beta"), QStringLiteral("Alfa"), QStringLiteral("Gamma")}) crearConDialogo(md, n);
    fijarFecha(pf.file(QStringLiteral("Sol·licituds/beta.tvk")), QDateTime(QDate(2018, 6, 1), QTime(9, 5, 7)));
    fijarFecha(pf.file(QStringLiteral("Sol·licituds/Alfa.tvk")), QDateTime(QDate(2018, 6, 3), QTime(10, 0, 0)));
    // Two-digit years on screen: the sort by date must not read them back.
    fijarFecha(pf.file(QStringLiteral("Sol·licituds/Gamma.tvk")), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)));
    Panel v;
    EXPECT_EQ(v.p.Ltotales->text(), QStringLiteral("3"));
    // Alphabetical on showing.
    EXPECT_EQ(nombres(v.p), (QStringList{QStringLiteral("Alfa"), QStringLiteral("beta"), QStringLiteral("Gamma")}));
    EXPECT_EQ(v.p.cuadro->topLevelItem(1)->text(1), QStringLiteral("1/6/18 9:05:07"));
    EXPECT_EQ(v.p.cuadro->topLevelItem(2)->text(1), QStringLiteral("31/12/99 23:59:59"));
    // Both columns fit beside the count panel, and the dates fit their column.
    EXPECT_LE(v.p.cuadro->header()->length(), v.p.cuadro->viewport()->width());
    EXPECT_GE(v.p.cuadro->columnWidth(1),
              v.p.cuadro->fontMetrics().horizontalAdvance(v.p.cuadro->topLevelItem(2)->text(1)) + 8);
    // By character codes: capitals first; a second click turns the order round.
    seleccionar(v.p, QStringLiteral("beta"));
    // The codes are 65 for A, 71 for G and 98 for b, so beta goes last, whereas the alphabetical
    // order on showing had it second.
    clicCabecera(v.p, 0);
    EXPECT_EQ(nombres(v.p), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Gamma"), QStringLiteral("beta")}));
    EXPECT_EQ(v.p.Seleccionados(), QStringList{QStringLiteral("beta")});  // the selection moves with its row
    clicCabecera(v.p, 0);
    EXPECT_EQ(nombres(v.p), (QStringList{QStringLiteral("beta"), QStringLiteral("Gamma"), QStringLiteral("Alfa")}));
    EXPECT_EQ(v.p.cuadro->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // By date the order is Gamma in 1999, beta on 1 June 2018 and Alfa on 3 June. Compared as
    // texts, 1/6/18 would come first, so this order shows that real times are compared.
    clicCabecera(v.p, 1);
    EXPECT_EQ(nombres(v.p), (QStringList{QStringLiteral("Gamma"), QStringLiteral("beta"), QStringLiteral("Alfa")}));
    EXPECT_EQ(v.p.cuadro->header()->sortIndicatorSection(), 1);
    clicCabecera(v.p, 1);
    EXPECT_EQ(nombres(v.p), (QStringList{QStringLiteral("Alfa"), QStringLiteral("beta"), QStringLiteral("Gamma")}));
    // From 14 applications on, the name column leaves room for the scroll bar.
    for (int i = 0; i < 11; ++i) {
        QFile::copy(pf.file(QStringLiteral("Sol·licituds/Alfa.tvk")), pf.file(QStringLiteral("Sol·licituds/n%1.tvk").arg(i)));
        v.p.RefrescarLista();
        // Three applications exist before the loop, so turn i lists 4 + i of them. With i = 9
        // there are 13 and the column keeps 265 pixels; with i = 10 there are 14 and it gives up
        // 18 of them.
        EXPECT_EQ(v.p.cuadro->columnWidth(0), i < 10 ? 265 : 247) << i;
    }
    EXPECT_EQ(v.p.Ltotales->text(), QStringLiteral("14"));
}

TEST(Panel, NewApplicationDialog) {
    TempProgramFolder pf;
    MessageRecorder rec;
    ModalDriver md;
    TNsolicitud dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Nova sol·licitud"));
    md.then([&](QDialog*) {
        // Empty: accept disabled, Enter does nothing.
        EXPECT_FALSE(dlg.Accepta->isEnabled());
        // Enter must follow the same rule as the button, or it would get past the disabled accept
        // with an empty name.
        QTest::keyClick(dlg.Edit1, Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        // The nine characters are dropped, typed or pasted; dots and commas stay.
        teclear(dlg.Edit1, QStringLiteral("  Pro/je:c*t\"e <1>?\\|, v.2 "));
        // The blanks at both ends are still in the field: the filter drops reserved characters
        // only, and trimming happens when the name is used.
        EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("  Projecte 1, v.2 "));
        EXPECT_TRUE(dlg.Accepta->isEnabled());
        QTest::keyClick(dlg.Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Accepted);
    // Created under the trimmed name: the header of a new file only, and the companion folder.
    const QString ruta = pf.file(QStringLiteral("Sol·licituds/Projecte 1, v.2.tvk"));
    // The deciphered bytes are compared whole, which fixes the layout too: a carriage return and
    // line feed after the declaration, then the elements without breaks, with empty ones in their
    // short form.
    EXPECT_EQ(DescifrarIndependiente(LeerFichero(ruta)),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<solicitud><cabecera><versionform>ZVK18</versionform>"
                         "<versionproy>05/06/2018</versionproy><version>1.0</version><hash/><estado/><codigoTAVEK/>"
                         "</cabecera></solicitud>"));
    EXPECT_TRUE(QFileInfo(pf.file(QStringLiteral("Sol·licituds/Projecte 1, v.2"))).isDir());

    // An existing name, and names that would not be a folder of their own, keep the dialog open.
    const QString noValido = QStringLiteral(
        "Aquest nom no és vàlid per a una sol·licitud: no pot estar buit, ser \".\" o \"..\", començar o acabar amb un "
        "punt o un espai, ni contenir cap d'aquests caràcters: \" * / : < > ? \\ |");
    struct Cas {
        QString escrit, missatge;
    };
    const Cas casos[] = {
        {QStringLiteral("Projecte 1, v.2"), QStringLiteral("Existeix una sol·licitud amb aquest nom.")},
        {QStringLiteral(".."), noValido},
        {QStringLiteral("   "), noValido},
        {QStringLiteral("nom."), noValido},
        {QStringLiteral(".ocult"), noValido},
    };
    for (const Cas& c : casos) {
        rec.clear();
        rec.answer(plat::MsgResult::Ok);
        // A new dialog for each case starts with an empty field, so no text of the former case is
        // left in it.
        TNsolicitud d2;
        md.then([&](QDialog*) {
            teclear(d2.Edit1, c.escrit);
            // The case of three blanks gets this far because the field is not empty and accept is
            // enabled; the name check refuses it only after trimming leaves nothing.
            pulsar(d2.Accepta);
            EXPECT_TRUE(d2.isVisible());
            // A refusal leaves the dialog open, so the step has to cancel it, or execModal would
            // never return.
            pulsar(d2.cancelar2);
        });
        EXPECT_EQ(plat::execModal(&d2), QDialog::Rejected);
        EXPECT_EQ(rec.texts(), QStringList{c.missatge}) << c.escrit.toStdString();
    }
    // Two entries are the data file and the folder of the one application created above: the five
    // refused names left nothing on disk.
    EXPECT_EQ(QDir(pf.file(QStringLiteral("Sol·licituds"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
    // A folder of that name left over: the error is shown and the dialog stays; the data file is written.
    pf.write(QStringLiteral("Sol·licituds/Resta/x.txt"), "x");
    rec.clear();
    // Two answers for two boxes. The first accept writes Resta.tvk and then fails on the folder;
    // the second finds that data file and reports the name as taken.
    rec.answer(plat::MsgResult::Ok);
    rec.answer(plat::MsgResult::Ok);
    TNsolicitud d4;
    md.then([&](QDialog*) {
        teclear(d4.Edit1, QStringLiteral("Resta"));
        pulsar(d4.Accepta);
        EXPECT_TRUE(d4.isVisible());
        pulsar(d4.Accepta);
        pulsar(d4.cancelar2);
    });
    EXPECT_EQ(plat::execModal(&d4), QDialog::Rejected);
    EXPECT_EQ(rec.texts(),
              (QStringList{QStringLiteral("No s'ha pogut crear la carpeta \"") +
                               QDir::toNativeSeparators(pf.file(QStringLiteral("Sol·licituds/Resta"))) + QStringLiteral("\"."),
                           QStringLiteral("Existeix una sol·licitud amb aquest nom.")}));
    EXPECT_TRUE(QFile::exists(pf.file(QStringLiteral("Sol·licituds/Resta.tvk"))));
    // The folder that was in the way keeps its content: it is neither emptied nor taken over.
    EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/Resta/x.txt")), QByteArray("x"));
    // Pasting a name with reserved characters drops them as well.
    TNsolicitud d3;
    md.then([&](QDialog*) {
        // A paste reaches the field as one text and not key by key, so the filter has to work on
        // the whole text. Here a/b:c loses two characters and becomes abc.
        QApplication::clipboard()->setText(QStringLiteral("a/b:c"));
        d3.Edit1->setFocus();
        QTest::keyClick(d3.Edit1, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d3.Edit1->text(), QStringLiteral("abc"));
        pulsar(d3.cancelar2);
    });
    plat::execModal(&d3);
}

TEST(Panel, HeaderCheckCodes) {
    TempProgramFolder pf;
    struct Cas {
        QString form, proy;
        // What the two checks return, one given a name and the other a path: 0 for an accepted
        // header, -1 for one of another program, 1 for another version date.
        int porNombre, porFichero;
    };
    // An empty field gives -1 whatever the other holds. A differing date outranks a differing
    // form: OTRA with 01/01/2017 gives 1 and not -1. The last case is the one where the checks
    // part: 06/02/2005 is accepted by name but gives 1 by path.
    const Cas casos[] = {
        {QStringLiteral("ZVK18"), QStringLiteral("05/06/2018"), 0, 0},
        {QString(), QStringLiteral("05/06/2018"), -1, -1},
        {QStringLiteral("ZVK18"), QString(), -1, -1},
        {QStringLiteral("OTRA"), QStringLiteral("05/06/2018"), -1, -1},
        {QStringLiteral("ZVK18"), QStringLiteral("01/01/2017"), 1, 1},
        {QStringLiteral("OTRA"), QStringLiteral("01/01/2017"), 1, 1},
        {QStringLiteral("ZVK18"), QStringLiteral("06/02/2005"), 0, 1},
    };
    int i = 0;
    for (const Cas& c : casos) {
        const QString n = QStringLiteral("c%1").arg(i++);
        crearConCabecera(RutaFicheroSolicitud(n), c.form, c.proy);
        EXPECT_EQ(TUPanel::ComprobarCabecera(n), c.porNombre) << n.toStdString();
        EXPECT_EQ(TUPanel::ComprobarCabeceraFichero(RutaFicheroSolicitud(n)), c.porFichero) << n.toStdString();
    }
    // A missing file is an exception, not a code, so callers of the check have to be ready for
    // both.
    EXPECT_THROW(TUPanel::ComprobarCabecera(QStringLiteral("noexisteix")), std::exception);
    // No plain copy is left behind by any check.
    EXPECT_EQ(QDir(pf.file(QStringLiteral("Sol·licituds"))).entryList(QDir::Files).size(), 7);
}

TEST(Panel, OpenUsesTheFactoryAndTheAlreadyOpenRule) {
    TempProgramFolder pf;
    ModalDriver md;
    PrincipalFalsa principal;
    MessageRecorder rec;
    crearConDialogo(md, QStringLiteral("A"));
    // The date is the current one and only the form differs, so the refusal is the one for another
    // program and not for an earlier version.
    crearConCabecera(RutaFicheroSolicitud(QStringLiteral("Altre")), QStringLiteral("OTRA"), QStringLiteral("05/06/2018"));
    {
        Panel v;
        rec.answer(plat::MsgResult::Ok);
        pulsar(v.p.Obrir);  // nothing selected, no form open
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Ha de seleccionar una sol·licitud per poder-la obrir.")});
        rec.clear();
        rec.answer(plat::MsgResult::Ok);
        seleccionar(v.p, QStringLiteral("Altre"));
        pulsar(v.p.Obrir);
        EXPECT_EQ(rec.texts(), QStringList{kNoPertany});
        EXPECT_TRUE(v.p.isVisible());
        EXPECT_TRUE(principal.formularios.isEmpty());
        seleccionar(v.p, QStringLiteral("A"));
        // The position is taken from the current item, which seleccionar has just set. A single
        // click comes before the double click because a real mouse sends both.
        const QPoint punto = v.p.cuadro->visualItemRect(v.p.cuadro->currentItem()).center();
        QTest::mouseClick(v.p.cuadro->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(v.p.cuadro->viewport(), Qt::LeftButton, {}, punto);
        ASSERT_EQ(principal.formularios.size(), 1);
        EXPECT_EQ(principal.formularios[0]->Nombre(), QStringLiteral("A"));
        EXPECT_EQ(v.p.result(), QDialog::Accepted);
        EXPECT_FALSE(v.p.isVisible());
    }
    // Already open: the panel closes without a second form.
    Panel v;
    // The principal still holds the form opened above, and the panel finds it by name instead of
    // asking for a new one.
    seleccionar(v.p, QStringLiteral("A"));
    pulsar(v.p.Obrir);
    EXPECT_EQ(principal.formularios.size(), 1);
    EXPECT_FALSE(v.p.isVisible());
    // A form installed by the application form's factory is the one opened.
    rec.clear();
    TFSolicitud* f = nullptr;
    {
        FabricaContada fabrica;
        rec.answer(plat::MsgResult::Ok);
        // -2 means that the file could not be read. The count of 0 shows that no form is built
        // before the header has been looked at, so a failed opening costs nothing.
        EXPECT_EQ(AbrirSolicitudComprobada(QStringLiteral("noexisteix"), &f), -2);
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(fabrica.creados, 0);
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral(
                                   "No s'ha pogut obrir el fitxer. Comprovi que el fitxer existeix i té permisos d'accés.")});
        // A form for A is still held at this point, yet this call makes another. The rule about
        // applications already open is applied by the panel, and a caller of this function has to
        // apply it itself.
        EXPECT_EQ(AbrirSolicitudComprobada(QStringLiteral("A"), &f), 0);
        EXPECT_EQ(fabrica.creados, 1);
    }
    EXPECT_EQ(principal.formularios.last(), f);
}

// The panel's open reads the file while the form is made: the form gets the document and digests a
// direct read gives, and a file whose header passes but whose body is broken fails as before.
TEST(Panel, TheFileReadWhileTheFormIsMadeIsTheOneADirectReadGives) {
    TempProgramFolder pf;
    ModalDriver md;
    PrincipalFalsa principal;
    MessageRecorder rec;
    crearConDialogo(md, QStringLiteral("A"));
    {
        // Saved with its digest, as a form saves it.
        const QDomDocument doc = LeerSolicitud(QStringLiteral("A"));
        // QDom objects share their nodes, so the digest can be set through a document declared
        // const. It must be computed before the save, as the file would otherwise keep an empty
        // one.
        CalcularHash(GetSolicitud(doc));
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("A")));
    }
    const TLecturaSolicitud directa = LeerSolicitudConHashes(QStringLiteral("A"));
    // Both values are checked to have content first, so the comparisons below cannot pass by
    // matching two empty texts.
    ASSERT_FALSE(directa.Hash.isEmpty());
    ASSERT_FALSE(directa.TextoComparacion.isEmpty());
    TFSolicitud* f = nullptr;
    ASSERT_EQ(AbrirSolicitudComprobada(QStringLiteral("A"), &f), 0);
    ASSERT_NE(f, nullptr);
    // A form that reads the file by itself, outside the principal, serves as the yardstick for the
    // one opened through the checked path.
    TFSolicitud propia;
    propia.AbrirSolicitud(QStringLiteral("A"));
    // With -1, toString adds no indentation or line breaks, so just the content of the two
    // documents is compared.
    EXPECT_EQ(f->Documento().toString(-1).toStdString(), propia.Documento().toString(-1).toStdString());
    EXPECT_EQ(f->Hash(), directa.Hash);
    EXPECT_EQ(propia.Hash(), directa.Hash);
    EXPECT_TRUE(rec.texts().isEmpty());

    // The header first and whole, then more than the header check reads, then a tag never closed.
    QByteArray plano = TCrypto().DesencriptarStream(pf.read(QStringLiteral("Sol·licituds/A.tvk")));
    // The position of the last closing tag is where the filler goes, which leaves the header
    // untouched at the front. ASSERT guards it: lastIndexOf gives -1 when the tag is absent.
    const qsizetype fin = plano.lastIndexOf("</solicitud>");
    ASSERT_GT(fin, 0);
    // The filler's end tag does not match its start tag, so the text is not well formed. A reader
    // that stops soon after the header cannot notice it, as 20000 characters lie before the
    // mismatch.
    plano.insert(fin, "<relleno>" + QByteArray(20000, 'x') + "</otro>");
    // Enciphered again as a whole, so that deciphering succeeds and the failure comes from the XML
    // alone.
    pf.write(QStringLiteral("Sol·licituds/Trencada.tvk"), TCrypto().EncriptarStream(plano));
    FabricaContada fabrica;
    TFSolicitud* g = nullptr;
    rec.answer(plat::MsgResult::Ok);
    // The code and the message are those of a file that does not exist, although here the header
    // was accepted.
    EXPECT_EQ(AbrirSolicitudComprobada(QStringLiteral("Trencada"), &g), -2);
    EXPECT_EQ(fabrica.creados, 1);  // the header passed: the form was made, then let go
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(principal.formularios.size(), 1);
    EXPECT_EQ(
        rec.texts(),
        QStringList{QStringLiteral("No s'ha pogut obrir el fitxer. Comprovi que el fitxer existeix i té permisos d'accés.")});
}

TEST(Panel, RenameMovesFileFolderAndOpenForm) {
    TempProgramFolder pf;
    PrincipalFalsa principal;
    MessageRecorder rec;
    ModalDriver md;
    crearConDialogo(md, QStringLiteral("A"));
    crearConDialogo(md, QStringLiteral("B"));
    // An attachment in the companion folder, to show that the folder moves with its content.
    pf.write(QStringLiteral("Sol·licituds/A/adjunt.pdf"), "%PDF");
    const QByteArray contingut = pf.read(QStringLiteral("Sol·licituds/A.tvk"));
    TFSolicitud* form = nullptr;
    // The form is opened before the rename, so its name and window title have to follow the file.
    ASSERT_EQ(AbrirSolicitudComprobada(QStringLiteral("A"), &form), 0);
    Panel v;
    seleccionar(v.p, QStringLiteral("A"));
    // The existing name is refused and the dialog stays; then the new name.
    md.then([&](QDialog* d) {
        auto* r = qobject_cast<TFRenombre*>(d);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->windowTitle(), QStringLiteral("Renombrar - A"));
        EXPECT_TRUE(r->nombre->text().isEmpty());
        rec.answer(plat::MsgResult::Ok);
        teclear(r->nombre, QStringLiteral("B"));
        pulsar(r->Accepta);
        EXPECT_TRUE(r->isVisible());
        EXPECT_EQ(r->focusWidget(), r->nombre);
        // The refused name is still in the field. Selecting it lets the typing replace it;
        // otherwise the result would be BNou nom.
        r->nombre->selectAll();
        teclear(r->nombre, QStringLiteral("Nou nom"));
        pulsar(r->Accepta);
    });
    pulsar(v.p.Renombrar);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Ja existeix una sol·licitud amb aquest nom.")});
    EXPECT_FALSE(QFile::exists(pf.file(QStringLiteral("Sol·licituds/A.tvk"))));
    // The bytes are the same as before, so the file is moved as it is and not enciphered anew.
    EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/Nou nom.tvk")), contingut);
    EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/Nou nom/adjunt.pdf")), QByteArray("%PDF"));
    EXPECT_EQ(form->Nombre(), QStringLiteral("Nou nom"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sol·licitud-Nou nom"));
    EXPECT_EQ(nombres(v.p), (QStringList{QStringLiteral("B"), QStringLiteral("Nou nom")}));
    // A move that fails (a folder of the new name is left over) keeps the application as it was.
    pf.write(QStringLiteral("Sol·licituds/C/resta.txt"), "x");
    // Only a folder named C is left over, without a C.tvk. The dialog therefore takes the name as
    // free, and the failure comes later, in the move itself.
    const QByteArray dadesB = pf.read(QStringLiteral("Sol·licituds/B.tvk"));
    seleccionar(v.p, QStringLiteral("B"));
    rec.clear();
    rec.answer(plat::MsgResult::Ok);
    md.then([&](QDialog* d) {
        teclear(qobject_cast<TFRenombre*>(d)->nombre, QStringLiteral("C"));
        pulsar(qobject_cast<TFRenombre*>(d)->Accepta);
    });
    pulsar(v.p.Renombrar);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral(
                               "No s'ha pogut renombrar el fitxer. Comprovi que el fitxer existeix i té permisos d'accés.")});
    // File and folder must both remain under the old name: if one had moved without the other, the
    // application would have lost its attachments.
    EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/B.tvk")), dadesB);
    EXPECT_TRUE(QFileInfo(pf.file(QStringLiteral("Sol·licituds/B"))).isDir());
    EXPECT_FALSE(QFile::exists(pf.file(QStringLiteral("Sol·licituds/C.tvk"))));
    EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/C/resta.txt")), QByteArray("x"));
}

TEST(Panel, RenameAndDuplicateRefuseFilesThatFailTheHeaderCheck) {
    TempProgramFolder pf;
    MessageRecorder rec;
    crearConCabecera(RutaFicheroSolicitud(QStringLiteral("Altre")), QStringLiteral("OTRA"), QStringLiteral("05/06/2018"));
    crearConCabecera(RutaFicheroSolicitud(QStringLiteral("Vella")), QStringLiteral("ZVK18"), QStringLiteral("01/01/2017"));
    Panel v;
    // The box of Renombrar ends without a full stop and the one of Duplicar with it, so the stop
    // is added in the last case only.
    const QString anterior = QStringLiteral("Esta sol·licitud pertany a una versió anterior de l'aplicació");
    struct Cas {
        QString nombre;
        QAction* accion;
        QString mensaje;
    };
    const Cas casos[] = {
        {QStringLiteral("Altre"), v.p.Renombrar, kNoPertany},
        {QStringLiteral("Vella"), v.p.Renombrar, anterior},
        {QStringLiteral("Altre"), v.p.Duplicar, kNoPertany},
        {QStringLiteral("Vella"), v.p.Duplicar, anterior + QLatin1Char('.')},
    };
    for (const Cas& c : casos) {
        rec.clear();
        rec.answer(plat::MsgResult::Ok);
        // Two header clicks turn the list to descending order. That makes the refresh visible: a
        // list that was not rebuilt would still show Vella first at the end.
        clicCabecera(v.p, 0);
        clicCabecera(v.p, 0);
        ASSERT_EQ(nombres(v.p), (QStringList{QStringLiteral("Vella"), QStringLiteral("Altre")}));
        seleccionar(v.p, c.nombre);
        pulsar(c.accion);  // no dialog follows
        EXPECT_EQ(rec.texts(), QStringList{c.mensaje}) << c.nombre.toStdString();
        // The list is refreshed: ascending again.
        EXPECT_EQ(nombres(v.p), (QStringList{QStringLiteral("Altre"), QStringLiteral("Vella")}));
    }
}

TEST(Panel, DuplicateThreeTimes) {
    TempProgramFolder pf;
    MessageRecorder rec;
    // Gives the original a code and a state, the two values that a copy must not take over.
    crearConCabecera(RutaFicheroSolicitud(QStringLiteral("A")), QStringLiteral("ZVK18"), QStringLiteral("05/06/2018"),
                     QStringLiteral("ZVK18-000042"), QStringLiteral("Presentada"));
    // The attachment lies one level down, so the copy has to go into sub-folders.
    pf.write(QStringLiteral("Sol·licituds/A/sub/adjunt.pdf"), "%PDF");
    Panel v;
    for (int i = 0; i < 3; ++i) {
        // Selected again in each turn, so the original is what gets copied, whatever row the
        // command leaves chosen.
        seleccionar(v.p, QStringLiteral("A"));
        pulsar(v.p.Duplicar);
    }
    seleccionar(v.p, QStringLiteral("Copia de A"));
    pulsar(v.p.Duplicar);
    // The first copy has no number and counting starts at 2: Copia de A, Copia (2) de A, Copia (3)
    // de A. Copying a copy puts the prefix before its whole name, which gives Copia de Copia de A.
    EXPECT_EQ(nombres(v.p),
              (QStringList{QStringLiteral("A"), QStringLiteral("Copia (2) de A"), QStringLiteral("Copia (3) de A"),
                           QStringLiteral("Copia de A"), QStringLiteral("Copia de Copia de A")}));
    for (const QString& n :
         {QStringLiteral("Copia de A"), QStringLiteral("Copia (2) de A"), QStringLiteral("Copia (3) de A")}) {
        const QDomDocument doc = CargarDocumento(DescifrarIndependiente(LeerFichero(RutaFicheroSolicitud(n))));
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        EXPECT_EQ(raiz.Get_Cabecera().Get_CodigoTAVEK(), QString()) << n.toStdString();
        EXPECT_EQ(raiz.Get_Cabecera().Get_Estado(), QString());
        const QString hash = raiz.Get_Cabecera().Get_Hash();
        // The original was written without a digest, so this one was made while copying.
        EXPECT_EQ(hash.size(), 64);
        // Computing it again gives the same value, so the stored digest belongs to the copy's own
        // content, with code and state already cleared.
        EXPECT_EQ(CalcularHash(raiz), hash);
        EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/") + n + QStringLiteral("/sub/adjunt.pdf")), QByteArray("%PDF"));
    }
    // The original is untouched.
    const QDomDocument a = LeerSolicitud(QStringLiteral("A"));
    EXPECT_EQ(GetSolicitud(a).Get_Cabecera().Get_CodigoTAVEK(), QStringLiteral("ZVK18-000042"));
    // Another program's file is not duplicated.
    crearConCabecera(RutaFicheroSolicitud(QStringLiteral("X")), QStringLiteral("OTRA"), QStringLiteral("05/06/2018"));
    // The file was written without the panel's knowledge, and the row can be selected only after a
    // refresh.
    v.p.RefrescarLista();
    seleccionar(v.p, QStringLiteral("X"));
    rec.answer(plat::MsgResult::Ok);
    pulsar(v.p.Duplicar);
    EXPECT_EQ(rec.texts(), QStringList{kNoPertany});
    EXPECT_FALSE(QFile::exists(RutaFicheroSolicitud(QStringLiteral("Copia de X"))));
}

// A package the original sent without answer stays the original's: the copy asks nothing about it.
TEST(Panel, ACopyLeavesTheOriginalsUnansweredPackagesBehind) {
    TempProgramFolder pf;
    MessageRecorder rec(true);
    crearConCabecera(RutaFicheroSolicitud(QStringLiteral("A")), QStringLiteral("ZVK18"), QStringLiteral("05/06/2018"));
    {
        QDomDocument doc = LeerSolicitud(QStringLiteral("A"));
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        // The order matters: the package goes into the header, then the digest is computed over
        // the changed document, then the file is saved. Saving first would leave a file without
        // either.
        SetPaquetesSinRespuesta(raiz.Get_Cabecera(), {QStringLiteral("18000007")});
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("A")));
    }
    Panel v;
    seleccionar(v.p, QStringLiteral("A"));
    pulsar(v.p.Duplicar);
    EXPECT_EQ(rec.texts(), QStringList{});
    const QDomDocument copia = LeerSolicitud(QStringLiteral("Copia de A"));
    // The copy's header has no pending package while the original keeps its own, so only the
    // original will ask about the answer it never received.
    EXPECT_EQ(PaquetesSinRespuesta(GetSolicitud(copia).Get_Cabecera()), QStringList{});
    const QDomDocument original = LeerSolicitud(QStringLiteral("A"));
    EXPECT_EQ(PaquetesSinRespuesta(GetSolicitud(original).Get_Cabecera()), QStringList{QStringLiteral("18000007")});
}

// A link inside a real companion folder is left out of a copy: its target, outside the
// applications, is neither read into the copy nor touched.
TEST(Panel, CopiesLeaveOutLinksInsideTheCompanionFolder) {
    TempProgramFolder pf;
    MessageRecorder rec(true);
    QTemporaryDir fora;
    crearConCabecera(RutaFicheroSolicitud(QStringLiteral("A")), QStringLiteral("ZVK18"), QStringLiteral("05/06/2018"));
    pf.write(QStringLiteral("Sol·licituds/A/adjunt.pdf"), "%PDF");
    QFile secret(fora.path() + QStringLiteral("/secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("de fora");
    // Closed before the links are made, so that the text is on disk and a copy that followed a
    // link would really carry it.
    secret.close();
    // One link to a file and one to a folder, because a recursive copy can follow either kind by a
    // different route.
    ASSERT_TRUE(QFile::link(secret.fileName(), pf.file(QStringLiteral("Sol·licituds/A/enllac.pdf"))));
    ASSERT_TRUE(QFile::link(fora.path(), pf.file(QStringLiteral("Sol·licituds/A/carpeta"))));
    Panel v;
    seleccionar(v.p, QStringLiteral("A"));
    pulsar(v.p.Duplicar);
    EXPECT_EQ(rec.texts(), QStringList{});
    // The System filter makes the listing include links whose target is missing, so a link copied
    // as a dead one would be seen as well.
    EXPECT_EQ(QDir(pf.file(QStringLiteral("Sol·licituds/Copia de A")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QStringLiteral("adjunt.pdf")});
    EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/Copia de A/adjunt.pdf")), QByteArray("%PDF"));
    EXPECT_EQ(LeerFichero(secret.fileName()), QByteArray("de fora"));
    EXPECT_TRUE(QFileInfo(pf.file(QStringLiteral("Sol·licituds/A/enllac.pdf"))).isSymLink());
}

TEST(Panel, DeleteRefusesOpenApplications) {
    TempProgramFolder pf;
    ModalDriver md;
    PrincipalFalsa principal;
    MessageRecorder rec;
    crearConDialogo(md, QStringLiteral("A"));
    crearConDialogo(md, QStringLiteral("B"));
    pf.write(QStringLiteral("Sol·licituds/B/adjunt.pdf"), "%PDF");
    ASSERT_EQ(AbrirSolicitudComprobada(QStringLiteral("A")), 0);
    Panel v;
    rec.answer(plat::MsgResult::Ok);
    // Nothing is selected, so the command ends with its hint and does not reach the question.
    pulsar(v.p.Eliminar);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Ha de seleccionar almenys un document.")});
    rec.clear();
    seleccionar(v.p, QStringLiteral("A"));
    // Answers are used in the order of the boxes: Yes to the question, then Ok to the refusal. The
    // check for an open form thus comes after the user has confirmed.
    rec.answer(plat::MsgResult::Yes);
    rec.answer(plat::MsgResult::Ok);
    pulsar(v.p.Eliminar);
    EXPECT_EQ(rec.texts(),
              (QStringList{QStringLiteral("Està segur que vol eliminar les sol·licituds seleccionades?"), kOberta}));
    EXPECT_TRUE(QFile::exists(RutaFicheroSolicitud(QStringLiteral("A"))));
    rec.clear();
    seleccionar(v.p, QStringLiteral("B"));
    // A No must leave the application in place; the same row is still chosen for the second
    // attempt, which answers Yes.
    rec.answer(plat::MsgResult::No);
    pulsar(v.p.Eliminar);
    EXPECT_TRUE(QFile::exists(RutaFicheroSolicitud(QStringLiteral("B"))));
    rec.answer(plat::MsgResult::Yes);
    pulsar(v.p.Eliminar);
    EXPECT_FALSE(QFile::exists(RutaFicheroSolicitud(QStringLiteral("B"))));
    EXPECT_FALSE(QFileInfo::exists(pf.file(QStringLiteral("Sol·licituds/B"))));
    EXPECT_EQ(nombres(v.p), QStringList{QStringLiteral("A")});
    EXPECT_EQ(v.p.Ltotales->text(), QStringLiteral("1"));
    // A listed name without a data file of its own (found in a sub-folder): the deletion fails and is reported.
    pf.write(QStringLiteral("Sol·licituds/A/dins.tvk"), "x");
    // The new file lies inside A's companion folder. The list finds it there, but the delete
    // command looks for dins.tvk directly in the applications folder, where there is none.
    v.p.RefrescarLista();
    seleccionar(v.p, QStringLiteral("dins"));
    rec.clear();
    rec.answer(plat::MsgResult::Yes);
    rec.answer(plat::MsgResult::Ok);
    pulsar(v.p.Eliminar);
    EXPECT_EQ(rec.texts().last(), QStringLiteral("Alguna de les sol·licituds no han estat esborrades. Comprovi que existeix "
                                                 "el fitxer o té permisos d'accés."));
    EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/A/dins.tvk")), QByteArray("x"));
    // The folder operation deletes companion folders only.
    QTemporaryDir fora;
    QDir().mkpath(fora.path() + QStringLiteral("/x"));
    // Refused in turn: a folder elsewhere, the applications folder itself, and its parent written
    // with "..". The last begins with the path of the applications folder, so a plain comparison
    // of the beginnings would let it through.
    EXPECT_FALSE(TUPanel::BorrarCarpeta(fora.path() + QStringLiteral("/x")));
    EXPECT_FALSE(TUPanel::BorrarCarpeta(pf.file(QStringLiteral("Sol·licituds"))));
    EXPECT_FALSE(TUPanel::BorrarCarpeta(pf.file(QStringLiteral("Sol·licituds/.."))));
    EXPECT_TRUE(QFileInfo(fora.path() + QStringLiteral("/x")).isDir());
}

TEST(Panel, ImportChecksEveryFile) {
    TempProgramFolder pf;
    PrincipalFalsa principal;
    MessageRecorder rec;
    ModalDriver md;
    ChooserDriver cd;
    QTemporaryDir fora;
    const QString valido = fora.path() + QStringLiteral("/Importada.tvk");
    crearConCabecera(valido, QStringLiteral("ZVK18"), QStringLiteral("01/01/2017"));  // another date: imported all the same
    QDir().mkpath(fora.path() + QStringLiteral("/Importada"));
    QFile::copy(valido, fora.path() + QStringLiteral("/Importada/dins.tvk"));
    const QString otro = fora.path() + QStringLiteral("/Altre.TVK");
    crearConCabecera(otro, QStringLiteral("OTRA"), QStringLiteral("05/06/2018"));
    const QString txt = fora.path() + QStringLiteral("/notes.txt");
    // A valid data file under another extension, so it is refused for its name although its
    // content would pass.
    QFile::copy(valido, txt);

    Panel v;
    // A file of another program, and a file that is not a data file: the import stops, nothing copied.
    for (const QString& f : {otro, txt}) {
        rec.clear();
        rec.answer(plat::MsgResult::Ok);
        rec.answer(plat::MsgResult::Ok);
        // Two files in one choice, separated by a line break, with the bad one first. The valid
        // one after it must not arrive either, which the empty folder confirms.
        cd.then(f + QLatin1Char('\n') + valido);
        pulsar(v.p.Importar);
        EXPECT_EQ(rec.texts(), (QStringList{kNoEsDades, kErrorImport}));
        EXPECT_TRUE(QDir(pf.file(QStringLiteral("Sol·licituds"))).isEmpty());
    }
    EXPECT_EQ(cd.requests().back().caption, QStringLiteral("Importar"));
    EXPECT_EQ(cd.requests().back().directory, pf.path());
    // A valid file with its folder beside it.
    rec.clear();
    cd.then(valido);
    pulsar(v.p.Importar);
    EXPECT_TRUE(rec.texts().isEmpty());
    // The import copies the bytes as they are; the file is not enciphered again and its old date
    // is kept.
    EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/Importada.tvk")), LeerFichero(valido));
    EXPECT_TRUE(QFile::exists(pf.file(QStringLiteral("Sol·licituds/Importada/dins.tvk"))));
    // The search goes into sub-folders too: a data file inside a companion folder is listed, with no
    // date, since no data file of that name lies in the applications folder.
    EXPECT_EQ(nombres(v.p), (QStringList{QStringLiteral("dins"), QStringLiteral("Importada")}));
    EXPECT_EQ(v.p.cuadro->topLevelItem(0)->text(1), QString());
    // Existing: No, then a new name through the name dialog.
    rec.answer(plat::MsgResult::No);
    // Answering No to the overwrite question does not end the import: this dialog follows and asks
    // for another name, under which the file is then stored.
    md.then([&](QDialog* d) {
        auto* f4 = qobject_cast<TForm4*>(d);
        ASSERT_NE(f4, nullptr);
        EXPECT_EQ(f4->windowTitle(), QStringLiteral("Introduïsca un nom"));
        teclear(f4->Edit1, QStringLiteral("Segona"));
        pulsar(f4->Accepta);
    });
    cd.then(valido);
    pulsar(v.p.Importar);
    EXPECT_EQ(rec.texts(),
              QStringList{QStringLiteral("Ja hi ha una sol·licitud amb el nom 'Importada'. Desitja sobreescriure-la?")});
    EXPECT_TRUE(QFile::exists(RutaFicheroSolicitud(QStringLiteral("Segona"))));
    // An open application is never overwritten by an import: asked for another name, cancelled.
    rec.answer(plat::MsgResult::Ok);
    ASSERT_EQ(AbrirSolicitudComprobada(QStringLiteral("Importada")), 1);  // another version date: not opened
    EXPECT_EQ(rec.texts().last(), QStringLiteral("Esta sol·licitud pertany a una versió anterior de l'aplicació"));
    // The form is added by hand, because the date of this file keeps it from being opened in the
    // usual way. A held form with that name is enough for the import to treat the application as
    // open.
    TFSolicitud* abierta = new TFSolicitud;
    abierta->SetNombre(QStringLiteral("Importada"));
    principal.formularios.append(abierta);
    const QByteArray antes = pf.read(QStringLiteral("Sol·licituds/Importada.tvk"));
    rec.clear();
    rec.answer(plat::MsgResult::Ok);
    md.then([&](QDialog* d) { pulsar(qobject_cast<TForm4*>(d)->cancelar2); });
    cd.then(valido);
    pulsar(v.p.Importar);
    // One box and no overwrite question: being open settles the matter before the user could agree
    // to it. The step above then cancels the name dialog, which ends the import.
    EXPECT_EQ(rec.texts(), QStringList{kOberta});
    EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/Importada.tvk")), antes);
}

// A file to import whose companion folder is a symbolic link: refused with the error box the other
// commands give, before anything is written; the link's target files never reach the applications.
TEST(Panel, ImportRefusesACompanionFolderThatIsALink) {
    TempProgramFolder pf;
    PrincipalFalsa principal;
    ChooserDriver cd;
    QTemporaryDir fora, secreto;
    const QString fichero = fora.path() + QStringLiteral("/Enllac.tvk");
    crearConCabecera(fichero, QStringLiteral("ZVK18"), QStringLiteral("05/06/2018"));
    QFile s(secreto.path() + QStringLiteral("/secret.txt"));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("de fora");
    s.close();
    const QString enlace = fora.path() + QStringLiteral("/Enllac");
    // The companion of the chosen file is a link to a folder with foreign content. Copying it as
    // if it were a folder would bring that content into the applications.
    ASSERT_TRUE(QFile::link(secreto.path(), enlace));
    Panel v;
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    cd.then(fichero);
    pulsar(v.p.Importar);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("La carpeta \"") + QDir::toNativeSeparators(enlace) +
                                       QStringLiteral("\" de la sol·licitud és un enllaç simbòlic o és fora de la carpeta de "
                                                      "sol·licituds. Per seguretat, no s'ha esborrat ni modificat res.")});
    ASSERT_FALSE(rec.shown().empty());
    EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Error);
    // The data file was not copied either. If the folder were looked at only after the file, an
    // Enllac.tvk would be lying here now.
    EXPECT_TRUE(QDir(pf.file(QStringLiteral("Sol·licituds"))).isEmpty());
}

TEST(Panel, ExportAndImportRoundTripNeverDeletingOutsideUnasked) {
    TempProgramFolder pf;
    PrincipalFalsa principal;
    MessageRecorder rec;
    ModalDriver md;
    ChooserDriver cd;
    QTemporaryDir casa;
    const QByteArray xdgAntes = qgetenv("XDG_DATA_HOME");
    // On Linux the trash lies under this data folder. Pointing it to a temporary one keeps the
    // user's real trash out of the test and lets the test look inside it.
    qputenv("XDG_DATA_HOME", casa.path().toUtf8());
    QTemporaryDir destino;
    crearConDialogo(md, QStringLiteral("A"));
    pf.write(QStringLiteral("Sol·licituds/A/adjunt.pdf"), "%PDF");
    const QByteArray dades = pf.read(QStringLiteral("Sol·licituds/A.tvk"));
    auto elegirCarpeta = [&](const QString& ruta) {
        // The path is captured by value because it is a reference parameter of elegirCarpeta, and
        // the step runs later, when the dialog opens. The rest is captured by reference and
        // outlives the step.
        md.then([&, ruta](QDialog* d) {
            auto* s = qobject_cast<TSelDir*>(d);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->windowTitle(), QStringLiteral("Exportar"));
            s->Ruta->setText(ruta);
            QTest::mouseClick(s->Accepta, Qt::LeftButton);
        });
    };
    Panel v;
    rec.answer(plat::MsgResult::Ok);
    pulsar(v.p.Exportar);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Ha de seleccionar almenys un document.")});
    rec.clear();
    seleccionar(v.p, QStringLiteral("A"));
    // A path that is no folder is refused; the user must accept anew.
    md.then([&](QDialog* d) {
        auto* s = qobject_cast<TSelDir*>(d);
        rec.answer(plat::MsgResult::Ok);
        s->Ruta->setText(destino.path() + QStringLiteral("/no/hi/es"));
        QTest::mouseClick(s->Accepta, Qt::LeftButton);
        // The refusal leaves both the window and the flag as they were, so an invalid path cannot
        // be taken for an accepted one.
        EXPECT_TRUE(s->isVisible());
        EXPECT_FALSE(s->SelDirAceptado);
        s->Ruta->setText(destino.path());
        QTest::mouseClick(s->Accepta, Qt::LeftButton);
    });
    pulsar(v.p.Exportar);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("La ruta especificada no hi és vàlida.")});
    // The exported file has its extension in capitals, A.TVK, while the content stays the same
    // byte for byte.
    EXPECT_EQ(LeerFichero(destino.path() + QStringLiteral("/A.TVK")), dades);
    EXPECT_EQ(LeerFichero(destino.path() + QStringLiteral("/A/adjunt.pdf")), QByteArray("%PDF"));

    // Exporting again: one question names the file and the folder; No, then the save dialog cancelled:
    // nothing is touched.
    QFile::remove(destino.path() + QStringLiteral("/A/adjunt.pdf"));
    // A file of the user's own goes into the exported folder, and the attachment has been taken
    // out. From then on meu.txt marks an untouched folder and adjunt.pdf a replaced one.
    QFile f(destino.path() + QStringLiteral("/A/meu.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("de l'usuari");
    f.close();
    const QString ruta = QDir::toNativeSeparators(destino.path() + QStringLiteral("/A.TVK"));
    const QString carpeta = QDir::toNativeSeparators(destino.path() + QStringLiteral("/A"));
    const QString pregunta =
        ruta + QStringLiteral(" i ") + carpeta + QStringLiteral(" ja existeixen. Desitja sobreescriure'ls?");
    rec.clear();
    rec.answer(plat::MsgResult::No);
    elegirCarpeta(destino.path());
    // An empty text from the chooser stands for a cancelled save dialog.
    cd.then(QString());
    pulsar(v.p.Exportar);
    EXPECT_EQ(rec.texts(), QStringList{pregunta});
    EXPECT_EQ(LeerFichero(destino.path() + QStringLiteral("/A/meu.txt")), QByteArray("de l'usuari"));
    // Yes: the user's old folder goes to the trash, not into oblivion.
    rec.clear();
    // No chooser step is queued this time: after a Yes the export goes to the same place and asks
    // for no other name.
    rec.answer(plat::MsgResult::Yes);
    elegirCarpeta(destino.path());
    pulsar(v.p.Exportar);
    EXPECT_EQ(LeerFichero(destino.path() + QStringLiteral("/A/adjunt.pdf")), QByteArray("%PDF"));
    EXPECT_FALSE(QFile::exists(destino.path() + QStringLiteral("/A/meu.txt")));
    QStringList enPapelera;
    // The whole temporary data folder is searched, sub-folders included, so the check does not
    // depend on how the trash is laid out inside.
    for (QDirIterator it(casa.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) enPapelera << it.next();
    EXPECT_TRUE(std::any_of(enPapelera.begin(), enPapelera.end(), [](const QString& p) {
        return p.endsWith(QStringLiteral("/meu.txt"));
    })) << enPapelera.join(' ').toStdString();
    // Under another name: the folder takes the new file's base name.
    rec.clear();
    rec.answer(plat::MsgResult::No);
    elegirCarpeta(destino.path());
    // The chosen extension is not kept: Altre.qvx becomes Altre.TVK, and the attachments go to a
    // folder named Altre.
    cd.then(destino.path() + QStringLiteral("/Altre.qvx"));
    pulsar(v.p.Exportar);
    EXPECT_EQ(LeerFichero(destino.path() + QStringLiteral("/Altre.TVK")), dades);
    EXPECT_EQ(LeerFichero(destino.path() + QStringLiteral("/Altre/adjunt.pdf")), QByteArray("%PDF"));

    // Only the file is there (an application without a folder): the question names it; Yes overwrites it.
    crearConDialogo(md, QStringLiteral("B"));
    // The dialog created a companion folder for B as well, so it has to be removed to get an
    // application that is only a file.
    ASSERT_TRUE(QDir(pf.file(QStringLiteral("Sol·licituds/B"))).removeRecursively());
    QFile antic(destino.path() + QStringLiteral("/B.TVK"));
    ASSERT_TRUE(antic.open(QIODevice::WriteOnly));
    antic.write("antic");
    antic.close();
    v.p.RefrescarLista();
    seleccionar(v.p, QStringLiteral("B"));
    rec.clear();
    rec.answer(plat::MsgResult::Yes);
    elegirCarpeta(destino.path());
    pulsar(v.p.Exportar);
    EXPECT_EQ(rec.texts(), QStringList{QDir::toNativeSeparators(destino.path() + QStringLiteral("/B.TVK")) +
                                       QStringLiteral(" ja existeix. Desitja sobreescriure'l?")});
    EXPECT_EQ(LeerFichero(destino.path() + QStringLiteral("/B.TVK")), pf.read(QStringLiteral("Sol·licituds/B.tvk")));
    // An application without a folder must not leave an empty one at the destination.
    EXPECT_FALSE(QFileInfo::exists(destino.path() + QStringLiteral("/B")));

    // Re-import after deleting the application brings back the data file and its folder.
    seleccionar(v.p, QStringLiteral("A"));
    // Only a Yes is queued, as no form is open and the deletion needs no further box.
    rec.clear();
    rec.answer(plat::MsgResult::Yes);
    pulsar(v.p.Eliminar);
    ASSERT_FALSE(QFile::exists(RutaFicheroSolicitud(QStringLiteral("A"))));
    cd.then(destino.path() + QStringLiteral("/A.TVK"));
    pulsar(v.p.Importar);
    EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/A.tvk")), dades);
    EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/A/adjunt.pdf")), QByteArray("%PDF"));
    // An unset variable and an empty one read the same here, and both end up unset.
    if (xdgAntes.isEmpty()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", xdgAntes);
}

TEST(Panel, MainWindowOpensThePanelAtFirstActivationAndFromItsCommands) {
    TempProgramFolder pf;
    MessageRecorder rec;
    ModalDriver md;
    // Destinos returns a reference to settings shared by the process, so a copy is taken now and
    // put back at the end of the test.
    const TDestinosPrincipal guardado = TFPrincipal::Destinos();
    TFPrincipal::Destinos() = TDestinosPrincipal{};
    // A fixed path makes the outcome independent of the Java found on the machine running the
    // test.
    TFPrincipal::Destinos().buscarJava = [] { return QStringLiteral("/usr/bin/java"); };
    InstalarPanelSolicitudes();
    crearConDialogo(md, QStringLiteral("A"));
    int paneles = 0;
    // Used for two openings of the panel. It has to close the panel itself, as the modal call
    // would otherwise not return, and it counts so that the test can tell how often the panel
    // appeared.
    auto cerrarPanel = [&](QDialog* d) {
        auto* p = qobject_cast<TUPanel*>(d);
        ASSERT_NE(p, nullptr);
        ++paneles;
        EXPECT_EQ(nombres(*p), QStringList{QStringLiteral("A")});
        pulsar(p->Salir);
    };
    // Queued before the window exists, because the panel opens without any command when the window
    // first becomes active.
    md.then(cerrarPanel);
    {
        TFPrincipal w;
        w.show();
        QApplication::setActiveWindow(&w);
        // That first opening arrives through the event loop, so it is waited for. The later ones
        // come straight from trigger, and their count can be read at once.
        ZTRY_COMPARE(paneles, 1);
        md.then(cerrarPanel);
        w.Accion(QStringLiteral("Panel"))->trigger();
        EXPECT_EQ(paneles, 2);
        // Nova: the new-application dialog, then the panel listing the new application too.
        md.then([&](QDialog* d) {
            // Two steps are queued for a single command. They are used in the order in which the
            // dialogs appear, first the name, then the panel.
            auto* n = qobject_cast<TNsolicitud*>(d);
            ASSERT_NE(n, nullptr);
            teclear(n->Edit1, QStringLiteral("B"));
            pulsar(n->Accepta);
        });
        md.then([&](QDialog* d) {
            auto* p = qobject_cast<TUPanel*>(d);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(nombres(*p), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
            seleccionar(*p, QStringLiteral("B"));
            pulsar(p->Obrir);
        });
        w.Accion(QStringLiteral("Nueva"))->trigger();
        // Here the real main window holds the form that was opened; no double takes part in this
        // test.
        ASSERT_EQ(w.Solicitudes().size(), 1);
        EXPECT_EQ(w.Solicitudes()[0]->Nombre(), QStringLiteral("B"));
    }
    TFPrincipal::Destinos() = guardado;
}

TEST(Panel, UnsafeNamesAreRefusedByEveryDialogAndByImport) {
    TempProgramFolder pf;
    MessageRecorder rec;
    ModalDriver md;
    ChooserDriver cd;
    const QString noValido = QStringLiteral(
        "Aquest nom no és vàlid per a una sol·licitud: no pot estar buit, ser \".\" o \"..\", començar o acabar amb un "
        "punt o un espai, ni contenir cap d'aquests caràcters: \" * / : < > ? \\ |");
    // A leading blank is refused by these two dialogs, while the new-application dialog trims its
    // name first. The other two are the parent folder and a name ending in a dot.
    for (const QString& nom : {QStringLiteral(".."), QStringLiteral(" x"), QStringLiteral("x.")}) {
        rec.clear();
        rec.answer(plat::MsgResult::Ok);
        TFRenombre r;
        // Set by hand because the dialog is used without the panel, which would otherwise tell it
        // which application is being renamed.
        r.NombreAnterior = QStringLiteral("A");
        md.then([&](QDialog*) {
            teclear(r.nombre, nom);
            pulsar(r.Accepta);
            EXPECT_TRUE(r.isVisible());
            pulsar(r.cancelar2);
        });
        plat::execModal(&r);
        EXPECT_FALSE(r.Aceptado);
        rec.answer(plat::MsgResult::Ok);
        TForm4 f4;
        md.then([&](QDialog*) {
            teclear(f4.Edit1, nom);
            pulsar(f4.Accepta);
            EXPECT_TRUE(f4.isVisible());
            pulsar(f4.cancelar2);
        });
        EXPECT_EQ(plat::execModal(&f4), QDialog::Rejected);
        EXPECT_EQ(rec.texts(), (QStringList{noValido, noValido})) << nom.toStdString();
    }
    // Imported files whose names would not be an application's name: another name is asked each time.
    QTemporaryDir fora;
    Panel v;
    QStringList esperados;
    // Without .tvk the first name is a single dot, the second starts with a blank and the third
    // ends in a dot. The last two contain a colon and a bar, which the dialogs would have dropped
    // but a file from elsewhere can have.
    const QString ficheros[] = {QStringLiteral("..tvk"), QStringLiteral(" x.tvk"), QStringLiteral("x..tvk"),
                                QStringLiteral("a:b.tvk"), QStringLiteral("a|b.tvk")};
    for (const QString& nom : ficheros) {
        const QString fichero = fora.path() + QLatin1Char('/') + nom;
        crearConCabecera(fichero, QStringLiteral("ZVK18"), QStringLiteral("05/06/2018"));
        // The numbers rise from 1 to 5, so the names are added in the order in which the list
        // sorts them and can be compared without sorting.
        const QString nuevo = QStringLiteral("Recuperada %1").arg(esperados.size() + 1);
        esperados << nuevo;
        rec.clear();
        rec.answer(plat::MsgResult::Ok);
        md.then([&](QDialog* d) {
            auto* f4 = qobject_cast<TForm4*>(d);
            ASSERT_NE(f4, nullptr);
            teclear(f4->Edit1, nuevo);
            pulsar(f4->Accepta);
        });
        cd.then(fichero);
        pulsar(v.p.Importar);
        EXPECT_EQ(rec.texts(), QStringList{noValido}) << nom.toStdString();
        EXPECT_EQ(nombres(v.p), esperados);
    }
    EXPECT_EQ(QDir(pf.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 7);  // the program's folders only
}

// The selected application stands out from the cream list, with and without the panel active.
TEST(Panel, SelectedRowIsVisibleWithAndWithoutFocus) {
    TempProgramFolder pf;
    ModalDriver md;
    crearConDialogo(md, QStringLiteral("Alfa"));
    crearConDialogo(md, QStringLiteral("Beta"));
    Panel v;
    seleccionar(v.p, QStringLiteral("Beta"));
    const QColor crema(0xFE, 0xF4, 0xCD);
    auto fondoFila = [&](int fila) {
        const QRect r = v.p.cuadro->visualItemRect(v.p.cuadro->topLevelItem(fila));
        // Grabs what was really painted, so the test covers the combined effect of style, palette
        // and selection and not just a colour setting.
        const QImage img = v.p.cuadro->viewport()->grab().toImage();
        // Sample beyond the name's text, inside the first column.
        return img.pixelColor(r.left() + v.p.cuadro->columnWidth(0) - 20, r.center().y());
    };
    EXPECT_EQ(fondoFila(0), crema);
    EXPECT_NE(fondoFila(1), crema);
    // A second window takes the activation away. Styles often paint a selection more faintly in an
    // inactive window, which is where it could vanish into the background.
    QWidget otra;
    otra.show();
    QApplication::setActiveWindow(&otra);
    // Losing the activation takes effect through the event loop, so the picture is taken only once
    // the panel has stopped being active.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v.p.isActiveWindow(); }));
    EXPECT_NE(fondoFila(1), crema);
}

// A user whose data folder does not exist yet: the replaced export folder still goes to that user's trash,
// never into the working folder.
// Enter in the path field of the export folder dialog accepts it, with the same check as Accepta.
TEST(Panel, EnterInTheExportPathAccepts) {
    TempProgramFolder pf;
    MessageRecorder rec;
    ModalDriver md;
    md.then([&](QDialog* d) {
        auto* s = qobject_cast<TSelDir*>(d);
        ASSERT_NE(s, nullptr);
        s->Ruta->setFocus();
        s->Ruta->selectAll();
        QTest::keyClicks(s->Ruta, pf.file(QStringLiteral("no/hi/es")));
        rec.answer(plat::MsgResult::Ok);
        // Return is used for the refused path and the keypad's Enter for the good one: they are
        // different key codes, and both have to reach the same check.
        QTest::keyClick(s->Ruta, Qt::Key_Return);
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("La ruta especificada no hi és vàlida.")});
        EXPECT_TRUE(s->isVisible());
        // The refused path is still in the field, so it is selected for the new one to replace it.
        s->Ruta->selectAll();
        QTest::keyClicks(s->Ruta, pf.file(QStringLiteral("Sol·licituds")));
        QTest::keyClick(s->Ruta, Qt::Key_Enter, Qt::KeypadModifier);
    });
    TSelDir dlg;
    EXPECT_EQ(plat::execModal(&dlg), QDialog::Accepted);
    EXPECT_TRUE(dlg.SelDirAceptado);
    EXPECT_EQ(dlg.Ruta->text(), pf.file(QStringLiteral("Sol·licituds")));
}

TEST(Panel, ExportOverwriteTrashesIntoAMissingDataFolder) {
    TempProgramFolder pf;
    PrincipalFalsa principal;
    MessageRecorder rec;
    ModalDriver md;
    QTemporaryDir casa, trabajo, destino;
    // This folder is named but not created, so the trash has to make the missing levels itself.
    const QString datos = casa.path() + QStringLiteral("/.local/share");
    const QByteArray xdgAntes = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", datos.toUtf8());
    const QString cwdAntes = QDir::currentPath();
    // The working folder becomes an empty one. Anything written under a relative path would land
    // there and be found by the listing near the end.
    ASSERT_TRUE(QDir::setCurrent(trabajo.path()));
    crearConDialogo(md, QStringLiteral("A"));
    ASSERT_TRUE(QDir().mkpath(destino.path() + QStringLiteral("/A")));
    QFile f(destino.path() + QStringLiteral("/A/meu.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("de l'usuari");
    f.close();
    // File and folder both exist at the destination under the export's names, so the command has
    // to ask once and then replace the two.
    QFile::copy(pf.file(QStringLiteral("Sol·licituds/A.tvk")), destino.path() + QStringLiteral("/A.TVK"));
    Panel v;
    seleccionar(v.p, QStringLiteral("A"));
    md.then([&](QDialog* d) {
        auto* s = qobject_cast<TSelDir*>(d);
        ASSERT_NE(s, nullptr);
        s->Ruta->setText(destino.path());
        QTest::mouseClick(s->Accepta, Qt::LeftButton);
    });
    rec.answer(plat::MsgResult::Yes);
    pulsar(v.p.Exportar);
    EXPECT_EQ(rec.texts().size(), 1);
    EXPECT_FALSE(QFile::exists(destino.path() + QStringLiteral("/A/meu.txt")));
    // Trash/files/ followed by the folder's name is the layout that the desktop trash
    // specification lays down.
    EXPECT_EQ(LeerFichero(datos + QStringLiteral("/Trash/files/A/meu.txt")), QByteArray("de l'usuari"));
    // The Hidden filter counts here, since a data folder created in the wrong place would begin
    // with a dot.
    EXPECT_EQ(QDir(trabajo.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    // Left again before the temporary folder is removed at the end of the test, so the process
    // does not stay in a folder that no longer exists.
    QDir::setCurrent(cwdAntes);
    if (xdgAntes.isEmpty()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", xdgAntes);
}

// A companion folder that is a symbolic link to a folder outside: every command that would delete,
// replace or move it stops with the error box before changing anything, and the outside files stay.
TEST(Panel, LinkedCompanionFolderIsRefusedByEveryCommand) {
    TempProgramFolder pf;
    PrincipalFalsa principal;
    ModalDriver md;
    ChooserDriver cd;
    QTemporaryDir fora, origen;
    crearConDialogo(md, QStringLiteral("A"));
    const QString carpetaA = pf.file(QStringLiteral("Sol·licituds/A"));
    // The real folder has to go first, because a link cannot be created where something already
    // exists.
    ASSERT_TRUE(QDir(carpetaA).removeRecursively());
    QFile secret(fora.path() + QStringLiteral("/secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("de fora");
    secret.close();
    ASSERT_TRUE(QFile::link(fora.path(), carpetaA));
    const QByteArray dades = pf.read(QStringLiteral("Sol·licituds/A.tvk"));
    // An import of an application of that name, with a folder beside it.
    QFile::copy(pf.file(QStringLiteral("Sol·licituds/A.tvk")), origen.path() + QStringLiteral("/A.tvk"));
    ASSERT_TRUE(QDir().mkpath(origen.path() + QStringLiteral("/A")));
    const QString error = QStringLiteral("La carpeta \"") + QDir::toNativeSeparators(carpetaA) +
                          QStringLiteral(
                              "\" de la sol·licitud és un enllaç simbòlic o és fora de la carpeta de "
                              "sol·licituds. Per seguretat, no s'ha esborrat ni modificat res.");
    const QString pregunta = QStringLiteral("Està segur que vol eliminar les sol·licituds seleccionades?");
    const QString sobreescriure = QStringLiteral("Ja hi ha una sol·licitud amb el nom 'A'. Desitja sobreescriure-la?");

    Panel v;
    struct Cas {
        const char* orden;
        QAction* accion;
        QStringList preguntas;  // answered Yes before the error box
        // Queues the dialog or file choice that a command will ask for. It has to run before the
        // button is pressed; commands that open no dialog get an empty function.
        std::function<void()> preparar;
    };
    const Cas casos[] = {
        {"delete", v.p.Eliminar, {pregunta}, [] {}},
        {"rename",
         v.p.Renombrar,
         {},
         [&] {
             md.then([](QDialog* d) {
                 auto* r = qobject_cast<TFRenombre*>(d);
                 ASSERT_NE(r, nullptr);
                 teclear(r->nombre, QStringLiteral("Nou"));
                 pulsar(r->Accepta);
             });
         }},
        {"duplicate", v.p.Duplicar, {}, [] {}},
        {"import", v.p.Importar, {sobreescriure}, [&] { cd.then(origen.path() + QStringLiteral("/A.tvk")); }},
        {"export",
         v.p.Exportar,
         {},
         [&] {
             md.then([&](QDialog* d) {
                 auto* s = qobject_cast<TSelDir*>(d);
                 ASSERT_NE(s, nullptr);
                 // The destination already has a folder named A, yet no overwrite question is
                 // expected: the link is found before the export asks anything.
                 s->Ruta->setText(origen.path());
                 QTest::mouseClick(s->Accepta, Qt::LeftButton);
             });
         }},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.orden);
        MessageRecorder rec;
        // One Yes for each expected question and then the Ok for the error box, in the order in
        // which the boxes appear.
        for (int i = 0; i < c.preguntas.size(); ++i) rec.answer(plat::MsgResult::Yes);
        rec.answer(plat::MsgResult::Ok);
        c.preparar();
        seleccionar(v.p, QStringLiteral("A"));
        pulsar(c.accion);
        // The questions are copied so that the error can be appended, as the case itself is const.
        EXPECT_EQ(rec.texts(), QStringList(c.preguntas) << error);
        ASSERT_FALSE(rec.shown().empty());
        EXPECT_EQ(rec.shown().back().kind, plat::MsgKind::Error);
        EXPECT_EQ(LeerFichero(fora.path() + QStringLiteral("/secret.txt")), QByteArray("de fora"));
        // The link itself must survive too: removing it would not harm the files outside, but it
        // would change the application.
        EXPECT_TRUE(QFileInfo(carpetaA).isSymLink());
        EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/A.tvk")), dades);
        EXPECT_EQ(
            QDir(pf.file(QStringLiteral("Sol·licituds"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            (QStringList{QStringLiteral("A"), QStringLiteral("A.tvk")}));
        // The import's source and the export's destination are the same folder, so this one
        // listing shows that neither command left anything in it.
        EXPECT_EQ(QDir(origen.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("A"), QStringLiteral("A.tvk")}));
    }
    // A link back up into the applications folder does not make the list's search endless.
    ASSERT_TRUE(QFile::link(pf.file(QStringLiteral("Sol·licituds")), pf.file(QStringLiteral("Sol·licituds/Bucle"))));
    v.p.RefrescarLista();
    // The search skips the looping link: A appears once and not again for each way round.
    EXPECT_EQ(nombres(v.p), QStringList{QStringLiteral("A")});
    ASSERT_TRUE(QFile::remove(pf.file(QStringLiteral("Sol·licituds/Bucle"))));
    // The folder operation itself refuses the link too.
    EXPECT_FALSE(TUPanel::BorrarCarpeta(carpetaA));
    EXPECT_TRUE(QFile::exists(fora.path() + QStringLiteral("/secret.txt")));
    // The check by itself: only real folders directly inside the applications folder, or nothing.
    ASSERT_TRUE(QDir().mkpath(pf.file(QStringLiteral("Sol·licituds/B/dins"))));
    // A link to a folder that is itself acceptable. It must still be refused, which shows that
    // being a link counts, wherever it points.
    ASSERT_TRUE(QFile::link(pf.file(QStringLiteral("Sol·licituds/B")), pf.file(QStringLiteral("Sol·licituds/C"))));
    struct Ruta {
        QString ruta;
        bool segura;
    };
    const Ruta rutas[] = {
        {carpetaA, false},                                        // a link pointing outside
        {pf.file(QStringLiteral("Sol·licituds/C")), false},       // a link pointing inside
        {pf.file(QStringLiteral("Sol·licituds/B/dins")), false},  // not directly inside
        {fora.path(), false},                                     // outside
        {pf.file(QStringLiteral("Sol·licituds")), false},         // the applications folder itself
        {pf.file(QStringLiteral("Sol·licituds/B")), true},
        {pf.file(QStringLiteral("Sol·licituds/Nova")), true},  // absent: nothing to harm
    };
    // An absent path is accepted because a command may be about to create it; the check turns down
    // only what exists in the wrong form or place.
    for (const Ruta& r : rutas) EXPECT_EQ(CarpetaSolicitudSegura(r.ruta), r.segura) << r.ruta.toStdString();
}

TEST(Panel, TheListingRemovesWhatKilledSavesLeftOfTheirTemporaryFiles) {
    TempProgramFolder pf;
    crearConCabecera(pf.file(QStringLiteral("Sol·licituds/A.tvk")), QStringLiteral("ZVK18"), QStringLiteral("05/06/2018"));
    // Five seconds beyond the age limit, so the files count as old even if the file system rounds
    // its times.
    const QDateTime abans = QDateTime::currentDateTime().addSecs(-kEdadTemporalHuerfano - 5);
    // antiguo says whether the file is given the old date, queda whether it must survive the
    // listing. The two that go have an application's name, .tvk in small letters, a dot and six
    // more characters; one character fewer is enough to be kept.
    const struct {
        const char* nombre;
        bool antiguo;
        bool queda;
    } casos[] = {
        {"A.tvk.AbCdEf", true, false},    {"Sol·licitud 2.tvk.x1Y2z3", true, false},
        {"A.tvk.Fresc1", false, true},  // may be another run's save in progress
        {"A.tvk.AbCdE", true, true},    // not the saves' pattern
        {"A.tvk.AbCdEf.txt", true, true}, {"A.TVK.AbCdEf", true, true},
        {"notes.txt.AbCdEf", true, true}, {" .tvk.AbCdEf", true, true},  // no application's name
    };
    for (const auto& c : casos) {
        const QString ruta = pf.file(QStringLiteral("Sol·licituds/") + QString::fromUtf8(c.nombre));
        pf.write(QStringLiteral("Sol·licituds/") + QString::fromUtf8(c.nombre), "a mig escriure");
        // The files are written with the present time, and only the old ones are dated back
        // afterwards, since writing would renew the date.
        if (c.antiguo) fijarFecha(ruta, abans);
    }
    // A folder of that name is nobody's temporary file.
    QDir().mkpath(pf.file(QStringLiteral("Sol·licituds/B.tvk.AbCdEf")));
    // Building and showing the panel is what clears the files away; no command is needed.
    Panel v;
    for (const auto& c : casos)
        EXPECT_EQ(QFile::exists(pf.file(QStringLiteral("Sol·licituds/") + QString::fromUtf8(c.nombre))), c.queda) << c.nombre;
    EXPECT_TRUE(QFileInfo(pf.file(QStringLiteral("Sol·licituds/B.tvk.AbCdEf"))).isDir());
    EXPECT_TRUE(QFile::exists(pf.file(QStringLiteral("Sol·licituds/A.tvk"))));
    // The files that were kept do not appear as applications either: their names do not end in
    // .tvk.
    EXPECT_EQ(nombres(v.p), QStringList{QStringLiteral("A")});
}

TEST(Panel, AFailedExportSaysWhyAfterItsMessage) {
    TempProgramFolder pf;
    MessageRecorder rec;
    ModalDriver md;
    QTemporaryDir destino;
    crearConCabecera(pf.file(QStringLiteral("Sol·licituds/A.tvk")), QStringLiteral("ZVK18"), QStringLiteral("05/06/2018"));
    // The export's file name is taken by a folder, which cannot be written over.
    const QString ocupado = destino.filePath(QStringLiteral("A.TVK"));
    // The folder takes the very name of the file to be exported. It counts as existing, so the
    // overwrite question comes first, and only the write after the Yes fails.
    QDir().mkpath(ocupado);
    Panel v;
    seleccionar(v.p, QStringLiteral("A"));
    md.then([&](QDialog* d) {
        auto* s = qobject_cast<TSelDir*>(d);
        ASSERT_NE(s, nullptr);
        s->Ruta->setText(destino.path());
        // Sets the flag and closes the dialog directly, without the button and its path check,
        // since only what follows the choice matters here.
        s->SelDirAceptado = true;
        d->accept();
    });
    rec.answer(plat::MsgResult::Yes);
    rec.answer(plat::MsgResult::Ok);
    pulsar(v.p.Exportar);
    ASSERT_EQ(rec.texts().size(), 2);
    // The fixed message comes first, then on a new line the file and the reason. The last words
    // are Qt's own error text, which stays in English.
    EXPECT_EQ(rec.texts()[1],
              QStringLiteral("Ha ocorregut un error exportant els documents.\nNo s'ha pogut escriure el fitxer ") + ocupado +
                  QStringLiteral(": Filename refers to a directory"));
}

// ---- The panel from the keyboard ----------------------------------------------------------------

// Enter on the selected application opens it, as a double click does; Tab goes from the list to
// every command of the panel; the delete question answers No to Enter.
TEST(Panel, EnterOpensTheSelectedApplicationAndTabReachesEveryCommand) {
    TempProgramFolder pf;
    ModalDriver md;
    PrincipalFalsa principal;
    crearConDialogo(md, QStringLiteral("A"));
    {
        Panel v;
        // Focus and Tab work only in the active window, so the test waits for it before sending
        // keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v.p));
        seleccionar(v.p, QStringLiteral("A"));
        v.p.cuadro->setFocus();
        ZTRY_VERIFY(v.p.cuadro->hasFocus());

        QStringList alcanzados;
        QWidget* foco = v.p.cuadro;
        // The walk normally ends when Tab comes back to the list. The bound of 20 keeps a focus
        // chain that never returns from hanging the test.
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(foco, Qt::Key_Tab);
            foco = QApplication::focusWidget();
            if (!foco || foco == v.p.cuadro) break;
            if (auto* b = qobject_cast<QToolButton*>(foco); b && b->defaultAction())
                alcanzados << b->defaultAction()->objectName();
        }
        // Sorted, so the test fixes which commands can be reached and leaves the Tab order open.
        alcanzados.sort();
        EXPECT_EQ(alcanzados,
                  QStringList({"Duplicar", "Eliminar", "Exportar", "Importar", "Nova", "Obrir", "Renombrar", "Salir"}));

        MessageRecorder rec;
        rec.answer(plat::MsgResult::No);
        // Triggered directly, because the point is which answer the question proposes and not how
        // the command is reached.
        v.p.Eliminar->trigger();
        ASSERT_EQ(rec.shown().size(), 1u);
        EXPECT_EQ(rec.shown()[0].text, "Està segur que vol eliminar les sol·licituds seleccionades?");
        EXPECT_EQ(rec.shown()[0].defaultButton, plat::MsgResult::No);

        v.p.cuadro->setFocus();
        ZTRY_VERIFY(v.p.cuadro->hasFocus());
        QTest::keyClick(v.p.cuadro, Qt::Key_Return);
        ASSERT_EQ(principal.formularios.size(), 1);
        EXPECT_EQ(principal.formularios[0]->Nombre(), QStringLiteral("A"));
        EXPECT_FALSE(v.p.isVisible());
    }
}

// Tabbed into with nothing chosen, the list chooses the row it marks, and Enter opens that one,
// not the "choose one" message.
TEST(Panel, TabIntoTheListWithNothingChosenChoosesTheMarkedRowThatEnterOpens) {
    TempProgramFolder pf;
    ModalDriver md;
    PrincipalFalsa principal;
    crearConDialogo(md, QStringLiteral("A"));
    crearConDialogo(md, QStringLiteral("B"));
    {
        Panel v;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v.p));
        // Removes the selection only; the current row can stay marked, and that is the state under
        // test.
        v.p.cuadro->clearSelection();
        // Goes backwards from the list to the nearest visible widget that takes the focus, since
        // the chain also has labels and hidden widgets. From there a single Tab has to enter the
        // list.
        QWidget* antes = v.p.cuadro->previousInFocusChain();
        while (antes->focusPolicy() == Qt::NoFocus || !antes->isVisible()) antes = antes->previousInFocusChain();
        antes->setFocus();
        ZTRY_VERIFY(antes->hasFocus());
        QTest::keyClick(antes, Qt::Key_Tab);
        ZTRY_VERIFY(v.p.cuadro->hasFocus());
        EXPECT_EQ(v.p.Seleccionados(), QStringList({"A"}));

        MessageRecorder rec;
        // Moves from A to B, so the form opened afterwards shows that the selection follows the
        // arrow keys and does not stay on the row chosen on entry.
        QTest::keyClick(v.p.cuadro, Qt::Key_Down);
        QTest::keyClick(v.p.cuadro, Qt::Key_Return);
        EXPECT_TRUE(rec.shown().empty());
        ASSERT_EQ(principal.formularios.size(), 1);
        EXPECT_EQ(principal.formularios[0]->Nombre(), QStringLiteral("B"));
    }
}

// "Nova", from the panel and from the main window: the new application is the chosen row of the
// list, which has the keyboard, so Enter opens it.
TEST(Panel, NewApplicationIsChosenInTheListAndEnterOpensIt) {
    TempProgramFolder pf;
    ModalDriver md;
    PrincipalFalsa principal;
    crearConDialogo(md, QStringLiteral("A"));
    // With A and C in place the new B lands between them, so it cannot be chosen just by being the
    // first or the last row.
    crearConDialogo(md, QStringLiteral("C"));
    {
        Panel v;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v.p));
        seleccionar(v.p, QStringLiteral("A"));
        md.then([&](QDialog* d) {
            auto* n = qobject_cast<TNsolicitud*>(d);
            ASSERT_NE(n, nullptr);
            teclear(n->Edit1, QStringLiteral("B"));
            QTest::keyClick(n->Edit1, Qt::Key_Return);
        });
        v.p.Nova->trigger();
        EXPECT_EQ(nombres(v.p), QStringList({"A", "B", "C"}));
        EXPECT_EQ(v.p.Seleccionados(), QStringList({"B"}));
        EXPECT_EQ(v.p.cuadro->currentItem()->text(0), QStringLiteral("B"));
        ZTRY_VERIFY(v.p.cuadro->hasFocus());
        // The key goes to whatever has the focus and not straight to the list, so a focus left
        // elsewhere would make the opening fail.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(principal.formularios.size(), 1);
        EXPECT_EQ(principal.formularios[0]->Nombre(), QStringLiteral("B"));
        EXPECT_FALSE(v.p.isVisible());
    }
    // The main window's Nova shows the panel after the dialog, with the new one chosen.
    md.then([&](QDialog* d) {
        // This dialog comes first and the panel second, so the two steps are queued in that order
        // before the command starts.
        auto* n = qobject_cast<TNsolicitud*>(d);
        ASSERT_NE(n, nullptr);
        teclear(n->Edit1, QStringLiteral("D"));
        QTest::keyClick(n->Edit1, Qt::Key_Return);
    });
    md.then([&](QDialog* d) {
        auto* p = qobject_cast<TUPanel*>(d);
        ASSERT_NE(p, nullptr);
        QApplication::setActiveWindow(p);
        // The panel was opened by the command and not by the Panel helper, so the step itself has
        // to activate it and wait before it can check the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(p));
        EXPECT_EQ(p->Seleccionados(), QStringList({"D"}));
        ZTRY_VERIFY(p->cuadro->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    NuevaSolicitudYPanel();
    // Two dialogs for A and C, one for B, then the name dialog and the panel for D: 2 + 1 + 2 = 5.
    // A panel that failed to open would leave the count at 4.
    EXPECT_EQ(md.count(), 5);
    ASSERT_EQ(principal.formularios.size(), 2);
    EXPECT_EQ(principal.formularios[1]->Nombre(), QStringLiteral("D"));
}

// Every command of the panel is a Tab stop, also on a desktop that asks Tab to go through text
// fields only, and in a font larger than the panel was drawn for.
TEST(Panel, EveryCommandIsATabStopWhateverTheDesktopAndTheFont) {
    TempProgramFolder pf;
    ModalDriver md;
    crearConDialogo(md, QStringLiteral("A"));
    const QFont antes = QApplication::font();
    // The two conditions are tried one at a time: first Tab limited to text fields with the usual
    // font, then normal Tab with a font of 16 points.
    for (const bool soloTextos : {true, false}) {
        SCOPED_TRACE(soloTextos ? "Tab through text fields only" : "a large font");
        // The optional keeps the desktop setting for this turn only: it is created when wanted and
        // undone when the turn ends.
        std::optional<TabSoloEnTextos> escritorio;
        if (soloTextos) escritorio.emplace();
        QFont fuente = antes;
        if (!soloTextos) fuente.setPointSize(16);
        // Set before the panel is built, so its layout is made with this font. The inner block
        // ends the panel before the old font is put back.
        QApplication::setFont(fuente);
        {
            Panel v;
            ASSERT_TRUE(QTest::qWaitForWindowActive(&v.p));
            v.p.cuadro->setFocus();
            ZTRY_VERIFY(v.p.cuadro->hasFocus());
            QStringList alcanzados;
            for (int i = 0; i < 20; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* foco = QApplication::focusWidget();
                if (!foco || foco == v.p.cuadro) break;
                if (auto* b = qobject_cast<QToolButton*>(foco); b && b->defaultAction())
                    alcanzados << b->defaultAction()->objectName();
            }
            // The loop can also stop at its bound or when nothing has the focus, so this confirms
            // that the walk came back to the list.
            EXPECT_TRUE(v.p.cuadro->hasFocus());
            alcanzados.sort();
            EXPECT_EQ(alcanzados,
                      QStringList({"Duplicar", "Eliminar", "Exportar", "Importar", "Nova", "Obrir", "Renombrar", "Salir"}));
        }
        QApplication::setFont(antes);
    }
}

// The name dialogs open on their field, and Tab reaches both buttons once the name is typed, also on
// a desktop that asks Tab to go through text fields only.
TEST(Panel, NameDialogsTabFromTheirFieldThroughBothButtons) {
    TempProgramFolder pf;
    ModalDriver md;
    TabSoloEnTextos escritorio;
    // Notes the widgets from the focused one onwards until Tab returns to the start or leaves the
    // dialog, with twelve as the limit. A tool button is noted by the name of its action, since
    // that is what identifies the command.
    const auto ciclo = [](QDialog* d) {
        QStringList r;
        QWidget* inicio = QApplication::focusWidget();
        for (QWidget* w = inicio; w && r.size() < 12;) {
            auto* b = qobject_cast<QToolButton*>(w);
            r << (b && b->defaultAction() ? b->defaultAction()->objectName() : w->objectName());
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
            if (w == inicio || w->window() != d) break;
        }
        return r;
    };
    TNsolicitud nova;
    md.then([&](QDialog* d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(QApplication::focusWidget(), nova.Edit1);
        // A name has to be typed first: accept is disabled while the field is empty, and Tab
        // passes over a disabled button.
        teclear(nova.Edit1, QStringLiteral("X"));
        EXPECT_EQ(ciclo(d), QStringList({"Edit1", "ayuda2", "Accepta", "cancelar2"}));
        // Escape closes the dialog so that execModal can return; nothing is created under the
        // typed name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    plat::execModal(&nova);
    TFRenombre renombre;
    renombre.NombreAnterior = QStringLiteral("A");
    md.then([&](QDialog* d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        teclear(renombre.nombre, QStringLiteral("B"));
        // One stop fewer than in the new-application dialog, which also has a help text that takes
        // the focus.
        EXPECT_EQ(ciclo(d), QStringList({"nombre", "Accepta", "cancelar2"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    plat::execModal(&renombre);
    EXPECT_EQ(md.count(), 2);
}
