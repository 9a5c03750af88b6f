// The print notice, the PDF-reader notice and the reader search over a key source.
#include "printout/UAcrobat.h"
#include "printout/UServiciosImpresion.h"
#include "printout/Uimprimir.h"

#include "TestSupport.h"
#include "common/UUtilShell.h"
#include "common/UutilsRegistre.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

// GoogleTest finds PrintTo through the namespace of the argument's type. QString lives in the
// global one, so this has to stay outside the unnamed namespace below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr TRaizRegistro HKLM = TRaizRegistro::HKEY_LOCAL_MACHINE;

// Gives one entry per paragraph. Blank paragraphs become empty strings, which is why the expected
// lists hold "" entries.
QStringList Parrafos(const QTextBrowser* t) { return t->toPlainText().split(QLatin1Char('\n')); }

struct Busqueda {
    QString version, ruta;
};
// The version goes in as the floor of the search and comes out as the one found. The path starts
// with a marker text, so an empty path afterwards proves that the search cleared it and did not
// just leave it alone.
Busqueda Buscar(const IRegistro& r, const QString& version = QString()) {
    Busqueda b{version, QStringLiteral("sin tocar")};
    VersionAcrobat(b.version, b.ruta, r);
    return b;
}

}  // namespace

TEST(VersionAcrobat, TheFirstRegisteredKindDecides) {
    const QString appPaths = QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe");
    const QString reader = QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat Reader\\");
    {
        SCOPED_TRACE("App Paths only: found without a version");
        TRegistroMemoria r;
        r.PonerValor(HKLM, appPaths, QStringLiteral("Path"), QStringLiteral("C:/Adobe/Reader/"));
        // A versioned reader is registered as well, to show that App Paths wins over it and that
        // its 6.0 is not reported.
        r.PonerValor(HKLM, reader + "6.0\\Installer", QStringLiteral("Path"), QStringLiteral("C:/Otro/"));
        const Busqueda b = Buscar(r);
        EXPECT_EQ(b.ruta, "C:/Adobe/Reader/AcroRd32.exe");
        EXPECT_EQ(b.version, "0.0");
    }
    {
        SCOPED_TRACE("App Paths without Path");
        TRegistroMemoria r;
        r.CrearClave(HKLM, appPaths);
        EXPECT_EQ(Buscar(r).ruta, "");
    }
    struct Caso {
        QStringList versiones;
        QString version, ruta;
    };
    // The highest version wins, compared as numbers: as text "9.5" would come after "10.1.2". Here
    // the path is the installer's folder plus Reader/AcroRd32.exe, while the App Paths folder
    // above gets the program name alone.
    const Caso casos[] = {
        {{"5.0", "6.0", "7.0"}, "7.0", "C:/R7/Reader/AcroRd32.exe"},
        {{"6.0"}, "6.0", "C:/R6/Reader/AcroRd32.exe"},
        {{"10.1.2", "9.5"}, "10.1.2", "C:/R10/Reader/AcroRd32.exe"},
        {{"DC"}, "0.0", ""},  // a name that is no number never beats 0.0, and 0.0 has no installer
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.versiones.join(' ').toStdString());
        TRegistroMemoria r;
        // Each version gets a folder named after its leading number, "10.1.2" giving "C:/R10/", so
        // the path found tells which version was chosen.
        for (const QString& v : c.versiones)
            r.PonerValor(HKLM, reader + v + "\\Installer", QStringLiteral("Path"),
                         QStringLiteral("C:/R%1/").arg(v.section('.', 0, 0)));
        const Busqueda b = Buscar(r);
        EXPECT_EQ(b.version, c.version);
        EXPECT_EQ(b.ruta, c.ruta);
    }
    {
        SCOPED_TRACE("the caller's version is the floor");
        TRegistroMemoria r;
        r.PonerValor(HKLM, reader + "6.0\\Installer", QStringLiteral("Path"), QStringLiteral("C:/R6/"));
        // The installed 6.0 does not beat the 8.0 passed in, and 8.0 has no installer key, so no
        // path comes back.
        EXPECT_EQ(Buscar(r, QStringLiteral("8.0")).ruta, "");
    }
    {
        SCOPED_TRACE("a reader key without sub-keys ends the search");
        TRegistroMemoria r;
        r.CrearClave(HKLM, QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat Reader"));
        EXPECT_EQ(Buscar(r).ruta, "");
    }
    {
        SCOPED_TRACE("full Acrobat");
        TRegistroMemoria r;
        r.CrearClave(HKLM, QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat\\6.0"));
        // The older version has no install key of its own; the higher one must be picked whatever
        // the order of creation.
        r.CrearClave(HKLM, QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat\\5.0"));
        r.PonerValor(HKLM, QStringLiteral("\\SOFTWARE\\Adobe\\Adobe Acrobat\\6.0\\InstallPath"), QString(),
                     QStringLiteral("C:/A"));
        const Busqueda b = Buscar(r);
        // For full Acrobat the path is this fixed word and not the registered folder.
        EXPECT_EQ(b.ruta, "acrobat");
        EXPECT_EQ(b.version, "6.0");
        TRegistroMemoria sinAdobe;
        // A version key without its InstallPath counterpart is not enough to count as installed.
        sinAdobe.CrearClave(HKLM, QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat\\6.0"));
        EXPECT_EQ(Buscar(sinAdobe).ruta, "");
    }
    EXPECT_EQ(Buscar(TRegistroMemoria()).ruta, "");
}

// The desktop's answer and its data folders are wrapped as a key source, so the same
// VersionAcrobat search serves them. The path it gives is then the desktop entry itself, with no
// program name added.
TEST(VersionAcrobat, TheLinuxDesktopsDefaultApplicationForPdf) {
    QTemporaryDir datos, otros;
    // The ASSERT leaves only this lambda, so a file that could not be written shows up again as
    // failures in the cases below. The file is flushed and closed when f goes out of scope.
    const auto escribir = [](const QString& fichero, const QByteArray& texto) {
        QDir().mkpath(QFileInfo(fichero).absolutePath());
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    };
    // Evince lies in the second folder and Okular in a subfolder of the first. The second folder
    // has to be searched too, and an entry in a subfolder is named with a dash: kde/okular.desktop
    // is "kde-okular.desktop".
    escribir(otros.filePath("applications/org.gnome.Evince.desktop"), "[Desktop Entry]\nName=Evince\nExec=evince %U\n");
    escribir(datos.filePath("applications/kde/okular.desktop"), "[Desktop Entry]\nName=Okular\nExec=okular %U\n");
    escribir(datos.filePath("applications/oculto.desktop"), "[Desktop Entry]\nExec=x\nHidden=true\n");
    const QStringList carpetas{datos.path(), otros.path()};
    struct Caso {
        const char* xdg;
        QString ruta;
    };
    // The answer may end in a newline or hold several names split by semicolons, the first of
    // which is taken here. An empty answer, an entry that is not on disk and one marked Hidden all
    // give no path.
    const Caso casos[] = {
        {"org.gnome.Evince.desktop\n", otros.filePath("applications/org.gnome.Evince.desktop")},
        {"kde-okular.desktop;org.gnome.Evince.desktop", datos.filePath("applications/kde/okular.desktop")},
        {"", ""},
        {"no-existeix.desktop", ""},
        {"oculto.desktop", ""},
        {"../applications/oculto.desktop", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.xdg);
        const auto fuente = CrearFuenteLectorLinux([&] { return QString::fromUtf8(c.xdg); }, carpetas);
        const Busqueda b = Buscar(*fuente);
        EXPECT_EQ(b.ruta, c.ruta);
        EXPECT_EQ(b.version, "0.0");  // no notice for a desktop's reader
    }
}

TEST(ComprobarAcrobat, NoticesTheirTextsAndResults) {
    TempProgramFolder carpeta;
    // The hook set below captures this local by reference, so it has to be removed before the test
    // ends.
    int configurar = 0;
    SetConfigurarImpresion([&] { ++configurar; });
    // Installs a key source for one case: full Acrobat with its two keys, a reader with its
    // installer key, or, with an empty version, a source with no keys, which stands for a machine
    // without a reader.
    const auto lector = [](const QString& version, bool acrobat) {
        auto r = std::make_shared<TRegistroMemoria>();
        if (acrobat) {
            r->CrearClave(HKLM, QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat\\") + version);
            r->PonerValor(HKLM, QStringLiteral("\\SOFTWARE\\Adobe\\Adobe Acrobat\\") + version + "\\InstallPath", QString(),
                          "C:/A");
        } else if (!version.isEmpty()) {
            r->PonerValor(HKLM, QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat Reader\\") + version + "\\Installer", "Path",
                          "C:/R/");
        }
        SetFuenteLectorPDF(r);
    };
    const QString versio6 = QStringLiteral(
        "Seria recomanable que l'actualitzés a l'última versió de l'Adobe Acrobat Reader ©, doncs pot ser que apareguin camps "
        "en blanc en el PDF. Cal prémer el botó \"Actualitzar Acrobat\" que trobaran a l'aplicació");
    struct Caso {
        QString version;
        bool acrobat;
        // Object name of the button the step clicks: BitBtn1 goes on, BitBtn2 asks for the update.
        const char* boton;
        int resultado;
        QStringList texto;
    };
    // Without a reader the text says that going on returns to the form; with an old version it
    // says that going on prints it. The answer follows the button: Ok for going on, Abort for
    // updating.
    const Caso casos[] = {
        {"",
         false,
         "BitBtn1",
         TFAcrobat::Ok,
         {"",
          "Vostè no disposa de l'Adobe Acrobat Reader ©, que és necessari per poder visualitzar aquests formularis;sense "
          "aquest producte l'aplicació no pot generar els formularis. Cal prémer el botó \"Actualitzar Acrobat\" que "
          "trobaran a l'aplicació",
          "", "Premi \"Seguir\" per a tornar al formulari.",
          "Premi \"Actualitzar Acrobat\", per actualitzar-se a l'última versió.", ""}},
        {"6.0",
         false,
         "BitBtn2",
         TFAcrobat::Abort,
         {"", "Vostè disposa de la versió 6.0 de l'Adobe Acrobat Reader ©, " + versio6, "",
          "Premi \"Seguir\" per a imprimir el formulari.",
          "Premi \"Actualitzar Acrobat\", per a instal·lar-se l'última versió.", ""}},
        {"6.0.1",
         true,
         "BitBtn1",
         TFAcrobat::Ok,
         {"", "Vostè disposa de la versió 6.0.1 de l'Adobe Acrobat ©, " + versio6, "",
          "Premi \"Seguir\" per a imprimir el formulari.",
          "Premi \"Actualitzar Acrobat\", per a instal·lar-se l'última versió.", ""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.version.toStdString());
        lector(c.version, c.acrobat);
        // A new driver for each case, so that its count starts at zero.
        ModalDriver dialogos;
        QStringList visto;
        QString titulo, seguir, actualizar;
        // The texts are copied out while the notice is open, because it belongs to
        // ComprobarAcrobat and may be gone when that returns. If the cast fails, the ASSERT leaves
        // only the step, and the copies stay empty and fail below.
        dialogos.then([&](QDialog* d) {
            auto* n = qobject_cast<TFAcrobat*>(d);
            ASSERT_TRUE(n);
            titulo = n->windowTitle();
            seguir = n->BitBtn1->text();
            actualizar = n->BitBtn2->text();
            visto = Parrafos(n->ayuda);
            // The click comes last because it closes the notice. The lookup goes by object name,
            // so the buttons have to keep theirs.
            n->findChild<QPushButton*>(QString::fromLatin1(c.boton))->click();
        });
        // The counter runs on over the cases, so the difference is what counts: the second case
        // takes it from 0 to 1, and the third starts and ends at 1.
        const int antes = configurar;
        QString ruta, version;
        EXPECT_EQ(ComprobarAcrobat(ruta, version), c.resultado);
        EXPECT_EQ(dialogos.count(), 1);
        EXPECT_EQ(titulo, "Avís: Acrobat ");
        EXPECT_EQ(seguir, "&Seguir");
        EXPECT_EQ(actualizar, "&Actualitzar Acrobat");
        EXPECT_EQ(visto, c.texto);
        // ComprobarAcrobat calls the configuration hook itself, once, when the answer is Abort.
        EXPECT_EQ(configurar - antes, c.resultado == TFAcrobat::Abort ? 1 : 0);
    }
    {
        SCOPED_TRACE("7.0: no notice");
        lector(QStringLiteral("7.0"), false);
        ModalDriver dialogos;
        QString ruta, version;
        // The notice stops somewhere after 6.0.1 and at 7.0 at the latest. The result is then 0,
        // and the path and version are still filled in for the caller.
        EXPECT_EQ(ComprobarAcrobat(ruta, version), 0);
        EXPECT_EQ(dialogos.count(), 0);
        EXPECT_EQ(ruta, "C:/R/Reader/AcroRd32.exe");
        EXPECT_EQ(version, "7.0");
    }
    // Both settings outlive the test: the source would go on answering 7.0 to later tests, and the
    // hook would write to a counter that no longer exists.
    SetFuenteLectorPDF(nullptr);
    SetConfigurarImpresion(nullptr);
}

TEST(TFimprimir, ItsFiveParagraphsAndTheTwoWaysToCloseIt) {
    TFimprimir aviso;
    TImpresionZERIVA impresion(&aviso);
    // A blank paragraph stands before each of the five texts, ten entries in all.
    const QStringList esperado{
        "",
        "L'obtenció del codi OXALU no implica la presentació de la sol·licitud. Cal imprimir, signar i presentar la "
        "sol·licitud per registre a OXALU dins dels terminis establerts.",
        "",
        "Els codis de barres que s'imprimiran a continuació no han de ser ocultats ni ratllats doncs són l'instrument de "
        "lectura de l'imprès per a l'OXALU.",
        "",
        "És important no barrejar fulls de diverses impressions ja que generarien errors en la seva lectura. A més, s'ha de "
        "tenir present que per una correcta impressió dels codis cal usar paper A4 i una impressora amb un mínim de 600 ppp "
        "de resolució.",
        "",
        "El programa està preparat per imprimir el nombre de còpies que es necessiten; cal presentar a OXALU els exemplars "
        "impresos, juntament amb la documentació addicional que es demana a les bases de la convocatòria.",
        "",
        "Al moment d'imprimir la sol·licitud és necessari que tinguin instal·lat el programa Acrobat i Java. En cas de no "
        "disposar o que la versió que tenen instal·lada li doni errors (com per exemple que l'imprès en versió pdf surti en "
        "blanc) cal que premin el botó \"Configuració impressió\" que trobaran a l'aplicació per tal de descarregar-se els "
        "esmentats programes."};
    // One step is queued per showing: the first closes the notice through its action, the second
    // with the Return key.
    ModalDriver dialogos;
    dialogos.then([&](QDialog* d) {
        EXPECT_EQ(d, &aviso);
        EXPECT_EQ(d->windowTitle(), "Informació Important");
        EXPECT_EQ(Parrafos(aviso.Memo), esperado);
        EXPECT_EQ(aviso.Action1->text(), "Accepta");
        aviso.Action1->trigger();
    });
    dialogos.then([&](QDialog*) {
        // Each showing refills the text.
        EXPECT_EQ(Parrafos(aviso.Memo), esperado);
        // The key is sent to the text, which has the focus, so Return has to close the notice even
        // from there.
        aviso.Memo->setFocus();
        QTest::keyClick(aviso.Memo, Qt::Key_Return);
    });
    // The text is spoiled before each showing, so the steps pass only if the showing itself fills
    // it again. MostrarAvisoImpresion blocks until the notice closes, which keeps the two rounds
    // apart.
    aviso.Memo->setPlainText(QStringLiteral("text d'una altra vegada"));
    impresion.MostrarAvisoImpresion();
    aviso.Memo->setPlainText(QStringLiteral("text d'una altra vegada"));
    impresion.MostrarAvisoImpresion();
    EXPECT_EQ(dialogos.count(), 2);
    EXPECT_FALSE(aviso.isVisible());
}

TEST(BuscarLectorPDF, TheDesktopEntryAndTheProgramItRuns) {
    QTemporaryDir datos;
    const auto escribir = [&](const char* nombre, const QByteArray& texto) {
        QDir().mkpath(datos.filePath("applications"));
        QFile f(datos.filePath(QStringLiteral("applications/") + QLatin1String(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    };
    // Only the first word of Exec is the program; the quoted argument with its comma and the %f
    // are left out of it.
    escribir("visor.desktop", "[Desktop Entry]\nExec=sh -c 'echo a, b' %f\n");
    // The quotes around the program are taken off, and an absolute path is given back as it
    // stands.
    escribir("cometes.desktop", "[Desktop Entry]\nExec=\"/bin/true\" %U\n");
    escribir("absent.desktop", "[Desktop Entry]\nExec=visor-que-no-hi-es %U\n");
    // An entry without Exec is no reader, and neither is the hidden one below, though its program
    // exists.
    escribir("buit.desktop", "[Desktop Entry]\nName=Res\n");
    escribir("amagat.desktop", "[Desktop Entry]\nExec=sh\nHidden=true\n");
    const struct {
        const char* xdg;
        const char* entrada;  // empty: no reader
        // Full path of the program. For sh it is looked up on the machine running the test, since
        // its folder varies; it is empty when the program is not found.
        QString programa;
    } casos[] = {
        {"visor.desktop\n", "visor.desktop", QStandardPaths::findExecutable("sh")},
        {"cometes.desktop;visor.desktop", "cometes.desktop", "/bin/true"},
        // The entry is the reader the desktop opens files with, though its program is not on PATH.
        {"absent.desktop", "absent.desktop", ""},
        {"buit.desktop", "", ""},
        {"amagat.desktop", "", ""},
        {"", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.xdg);
        const std::optional<TLectorPDF> l = BuscarLectorPDF([&] { return QString::fromUtf8(c.xdg); }, {datos.path()});
        // A first character other than the terminating zero means that a reader is expected. This
        // has to be an ASSERT because l is dereferenced below.
        ASSERT_EQ(l.has_value(), *c.entrada != 0);
        if (!l) continue;
        EXPECT_EQ(l->Entrada, datos.filePath(QStringLiteral("applications/") + QLatin1String(c.entrada)));
        EXPECT_EQ(l->Programa, c.programa);
    }
}

// The notice holds the printout back over the window it is shown from: it stands in front of it
// (its transient parent), so that window never hides it.
TEST(AvisoImpresion, StaysInFrontOfTheWindowItHoldsBack) {
    QWidget principal;
    principal.setWindowTitle(QStringLiteral("ZERIVA 2018"));
    principal.resize(400, 300);
    principal.show();
    // The notice has no parent and MostrarAvisoImpresion is given no window, so the window to
    // stand in front of has to be found when it is shown. For that, principal must already be the
    // active one.
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    TFimprimir aviso;
    TImpresionZERIVA impresion(&aviso);
    ModalDriver dialogos;
    dialogos.then([&](QDialog* d) {
        ASSERT_EQ(d, &aviso);
        // A widget has no window handle until its native window is created; the next line would
        // dereference null without this check.
        ASSERT_NE(d->windowHandle(), nullptr);
        EXPECT_EQ(d->windowHandle()->transientParent(), principal.windowHandle());
        // Closes the notice, which lets MostrarAvisoImpresion return.
        aviso.Action1->trigger();
    });
    impresion.MostrarAvisoImpresion();
    EXPECT_EQ(dialogos.count(), 1);
}
