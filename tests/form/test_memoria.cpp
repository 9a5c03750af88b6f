// The Memòria page's report: attaching (cleaned name, the checks, the attaching tool's test with
// the PDF library behind it), viewing and removing, over the real form. A script plays the Java
// attaching tool as FAKE_TRESIL says: "ok" writes an output, "vacia" an empty one, "informe" an
// error report, "colgar" hangs, anything else nothing at all.
#include "PrincipalZEMVOPrueba.h"
#include "test_impresion_entorno.h"

#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "form/MemoriaAdjunta.h"
#include "form/UZEMVO.h"
#include "framework/PBEditEx.h"
#include "printout/UConversor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace testing_support;

// Attaching, viewing and removing a PDF report are driven through the buttons of the real form,
// with a shell script in place of the Java launcher. The fixture saves an empty application to
// disk, opens it by name and leaves the form in `f`. A click runs its command to the end before it
// returns, so the chooser's file and the answers to messages must be queued first. Results are
// then read from the form's field, the saved data file and the attachment folder. The script
// leaves its traces in a folder that the tests read back through the printing environment.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Positions count from the end: with the seven arguments of a real call, `n-2` names the fifth as
// the output to write and `n` the seventh as the working copy. The working folder and arguments
// are noted before the `case`, so even a run that hangs leaves them behind. `exec` puts `sleep` in
// the shell's own process, so stopping that process leaves no orphan sleeping on.
const char kScriptTresil[] = R"(#!/bin/sh
d="$FAKE_JAVA_OUT"
pwd > "$d/cwd.txt"
: > "$d/args.txt"
for a in "$@"; do printf '%s\n' "$a" >> "$d/args.txt"; done
n=$#
eval salida=\"\${$((n-2))}\"
eval copia=\"\${$n}\"
[ -f "$copia" ] && echo copia > "$d/copia.txt"
case "$FAKE_TRESIL" in
  ok) cp "$copia" "$salida" ;;
  vacia) : > "$salida" ;;
  informe) echo rebutjat > "$salida.txt" ;;
  colgar) exec sleep 60 ;;
esac
)";

// The script is closed before it is made executable, so its bytes are written out by the time
// anything launches it. A file created by QFile has no execute bit, hence the explicit
// permissions. The path is good for as long as the caller keeps `dir`.
QString EscribirScript(const QTemporaryDir& dir) {
    const QString ruta = dir.filePath(QStringLiteral("tresil.sh"));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(kScriptTresil);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ruta;
}

// The painter is declared after the writer and so is destroyed first, which ends the document. The
// PDF on disk is complete only once this function has returned.
void PdfValido(const QString& ruta) {
    QPdfWriter w(ruta);
    QPainter p(&w);
    p.drawText(100, 100, QStringLiteral("Memòria"));
}

// Any earlier content is replaced. A failed ASSERT leaves just this helper, not the test that
// called it, and it needs the function to return void.
void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Setting the length writes no data, so on a file system with sparse files even a case of more
// than 4 GiB takes almost no space or time. The content reads as zeros, which is no PDF.
void Disperso(const QString& ruta, qint64 tamano) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(tamano));
}

// `scripts` is declared before `entorno`, so the folder with the script outlives the environment
// that launches it. `f` is a plain pointer to the form that the main window opened, and the
// fixture does not delete it.
struct Memoria : PrincipalZEMVO {
    QTemporaryDir scripts;
    std::unique_ptr<EntornoImpresion> entorno;
    QTemporaryDir usuario;  // the user's own folder, where the chosen files lie
    TFZEMVO* f = nullptr;

    void SetUp() override {
        entorno = std::make_unique<EntornoImpresion>(EscribirScript(scripts));
        // The variable belongs to the whole process and other tests change it, so each test sets
        // it back to the run that succeeds.
        qputenv("FAKE_TRESIL", "ok");
        AbrirPrincipal(true);
        QDomDocument doc = DocumentoVacio();
        EscribirCabeceraNueva(GetSolicitud(doc));
        // The application must be on disk before it is opened, because the window is given nothing
        // but its name.
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("prova")));
        f = dynamic_cast<TFZEMVO*>(w->AbrirSolicitudPorNombre(QStringLiteral("prova")));
        ASSERT_TRUE(f);
    }
    // Without the explicit reset the environment would live until the fixture is destroyed, after
    // the base class has already taken down its part.
    void TearDown() override {
        entorno.reset();
        PrincipalZEMVO::TearDown();
    }
    QString Usuario(const QString& nombre) const { return usuario.filePath(nombre); }
    QString Ruta() const { return f->Edit(QStringLiteral("ruta"))->text(); }
    // A folder that does not exist gives the same empty list as one without files, so an empty
    // result does not tell the two apart.
    QStringList Carpeta() const { return QDir(f->CarpetaAdjuntos()).entryList(QDir::Files); }
    // The value of `ruta` in the data file as last saved.
    QString RutaGuardada() const {
        // The file is read back from disk, so a value shown in the field but not saved is noticed.
        // "(cap)" stands for a field that is absent, which keeps it apart from the empty value a
        // removal leaves.
        const QDomNodeList campos = LeerSolicitud(QStringLiteral("prova")).elementsByTagName(QStringLiteral("campo"));
        for (int i = 0; i < campos.count(); ++i)
            if (campos.at(i).firstChildElement(QStringLiteral("nombre")).text() == QLatin1String("ruta"))
                return campos.at(i).firstChildElement(QStringLiteral("valor")).text();
        return QStringLiteral("(cap)");
    }
    // `click()` does nothing on a disabled button, so a test that relies on the command needs the
    // button enabled.
    void Pulsar(const char* boton) { f->Control<QPushButton>(QString::fromLatin1(boton))->click(); }
    // Attaches the file through the page's button; the messages shown, in order.
    QStringList Adjuntar(const QString& fichero, ChooserDriver* elector = nullptr) {
        // A caller that wants to look at the chooser's requests afterwards passes its own driver.
        // Otherwise one is built in the optional and lasts until this function ends, well past the
        // click.
        std::optional<ChooserDriver> propio;
        if (!elector) elector = &propio.emplace();
        elector->then(fichero);
        MessageRecorder mensajes;
        mensajes.answer(plat::MsgResult::Ok);
        Pulsar("bt_ruta");
        // Checked after accepted and refused files alike: whatever way the command ends, the main
        // window must be usable again and the waiting window gone.
        EXPECT_TRUE(w->isEnabled());
        EXPECT_FALSE(f->VentanaEspera());
        return mensajes.texts();
    }
};

}  // namespace

// Accented vowels lose their accent, but those with a circumflex are dropped whole. The last dot
// and the extension stay as typed, while inner dots go: "(1).v2.pdf" becomes "1v2.pdf". A name
// without any usable letter is left as the bare ".pdf".
TEST(NombreLimpio, OnlyAsciiLettersAndDigitsAndThePlainVowelsStay) {
    const std::pair<const char*, const char*> casos[] = {
        {"Memòria del projecte.pdf", "Memoriadelprojecte.pdf"},
        {"Informe_final-2.PDF", "Informefinal2.PDF"},
        {"ççç.pdf", ".pdf"},
        {"ÀÁÄ ÈÉË ÌÍÏ ÒÓÖ ÙÚÜ àáä èéë ìíï òóö ùúü.pdf", "AAAEEEIIIOOOUUUaaaeeeiiiooouuu.pdf"},
        {"âêîôû ñ·l·l (1).v2.pdf", "ll1v2.pdf"},
    };
    for (const auto& [entrada, salida] : casos)
        EXPECT_EQ(memoria::NombreLimpio(QString::fromUtf8(entrada)), QString::fromUtf8(salida));
}

// One long sequence in which each step starts from the field and folder the previous one left, so
// the steps cannot be reordered or run alone.
TEST_F(Memoria, AttachReplaceRemoveAndAttachAgain) {
    const QString elegido = Usuario(QStringLiteral("Memòria del projecte.pdf"));
    PdfValido(elegido);
    // Files of the user's that the tool's test files would have been named after.
    Escribir(Usuario(QStringLiteral("pdf_Memòria del projecte.pdf")), "meu");
    Escribir(Usuario(QStringLiteral("tmp_Memòria del projecte.pdf")), "meu");

    ChooserDriver elector;
    EXPECT_EQ(Adjuntar(elegido, &elector), QStringList{"Fitxer adjuntat correctament."});
    ASSERT_EQ(elector.requests().size(), 1u);
    EXPECT_EQ(elector.requests()[0].kind, plat::ChooserKind::OpenFile);
    EXPECT_EQ(elector.requests()[0].filter, "Fitxer PDF (*.pdf)");
    EXPECT_EQ(elector.requests()[0].directory, "");
    EXPECT_EQ(Ruta(), "Memoriadelprojecte.pdf");
    EXPECT_EQ(RutaGuardada(), "Memoriadelprojecte.pdf");
    EXPECT_EQ(Carpeta(), QStringList{"Memoriadelprojecte.pdf"});

    // The tool ran in the converter folder on a copy, its files in a folder of their own that is gone.
    const QStringList args = entorno->leer(QStringLiteral("args.txt")).split('\n', Qt::SkipEmptyParts);
    // The order is option, "-cp", class path, main class, output, chosen file and working copy.
    // The script's own positions depend on it.
    ASSERT_EQ(args.size(), 7);
    EXPECT_EQ(args.mid(0, 4), QStringList({OpcionMemoria(), "-cp", ".:itextpdf-5.1.3.jar:itext-xtra-5.1.3.jar:Tresil2.jar:",
                                           "com/vornak/tresil/Main"}));
    EXPECT_EQ(args[5], elegido);
    EXPECT_EQ(QFileInfo(args[4]).fileName(), "tmp_Memòria del projecte.pdf");
    EXPECT_EQ(QFileInfo(args[6]).fileName(), "pdf_Memòria del projecte.pdf");
    // Output and copy lie outside the user's folder, and their own folder has been deleted by the
    // time the command returns.
    EXPECT_NE(QFileInfo(args[4]).absolutePath(), usuario.path());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(args[4]).absolutePath()));
    EXPECT_EQ(entorno->leer(QStringLiteral("copia.txt")), "copia\n");
    EXPECT_EQ(QDir(entorno->leer(QStringLiteral("cwd.txt")).trimmed() + '/'), QDir(carpeta.file(QStringLiteral("java/"))));
    // The three are the chosen PDF and the two files written above. A fourth would be something
    // the tool left beside the user's documents.
    EXPECT_EQ(QDir(usuario.path()).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(carpeta.path().isEmpty(), false);
    QFile meu(Usuario(QStringLiteral("tmp_Memòria del projecte.pdf")));
    ASSERT_TRUE(meu.open(QIODevice::ReadOnly));
    EXPECT_EQ(meu.readAll(), "meu");

    // The same file again: its cleaned name is there already; the chooser offers the attached name.
    ChooserDriver otra;
    EXPECT_EQ(Adjuntar(elegido, &otra), QStringList{"El fitxer ja existeix a la carpeta de l'aplicació."});
    EXPECT_EQ(otra.requests()[0].directory, "Memoriadelprojecte.pdf");

    // A second report replaces the first.
    const QString segundo = Usuario(QStringLiteral("Informe_final-2.PDF"));
    PdfValido(segundo);
    EXPECT_EQ(Adjuntar(segundo), QStringList{"Fitxer adjuntat correctament."});
    // The list holds a single name, so the first report was deleted and not merely left without a
    // reference.
    EXPECT_EQ(Carpeta(), QStringList{"Informefinal2.PDF"});

    // Removal asks first; No keeps it.
    {
        MessageRecorder mensajes;
        mensajes.answer(plat::MsgResult::No);
        Pulsar("BitBtn3");
        ASSERT_EQ(mensajes.shown().size(), 1u);
        EXPECT_EQ(mensajes.shown()[0].text, "Desitja esborrar l'arxiu adjunt?");
        EXPECT_EQ(mensajes.shown()[0].buttons, plat::MsgButtons::YesNo);
        EXPECT_EQ(Carpeta(), QStringList{"Informefinal2.PDF"});
    }
    {
        MessageRecorder mensajes;
        // Answers are used in the order queued: Yes for the question, Ok for the message that
        // confirms the removal.
        mensajes.answer(plat::MsgResult::Yes);
        mensajes.answer(plat::MsgResult::Ok);
        Pulsar("BitBtn3");
        EXPECT_EQ(mensajes.texts(), QStringList({"Desitja esborrar l'arxiu adjunt?", "Fitxer esborrat correctament."}));
        EXPECT_EQ(Ruta(), "");
        EXPECT_EQ(RutaGuardada(), "");
        EXPECT_TRUE(Carpeta().isEmpty());
    }
    {
        MessageRecorder mensajes;
        // With the field empty the question is skipped, so one answer is enough.
        mensajes.answer(plat::MsgResult::Ok);
        Pulsar("BitBtn3");
        EXPECT_EQ(mensajes.texts(), QStringList{"El fitxer no es troba al directori."});
    }
    EXPECT_EQ(Adjuntar(segundo), QStringList{"Fitxer adjuntat correctament."});
    EXPECT_EQ(Carpeta(), QStringList{"Informefinal2.PDF"});
}

// The tool's result is looked at first, and when it leaves no usable output the PDF library has
// the last word. That is why the same "informe" run refuses the garbage file but accepts the real
// PDF.
TEST_F(Memoria, WhatIsRefusedAndWhatTheLibraryStillAccepts) {
    const QString valido = Usuario(QStringLiteral("valid.pdf"));
    PdfValido(valido);
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> crear;
        const char* tresil;
        QString mensaje;
    };
    const auto basura = [](const QString& r) { Escribir(r, "no sóc cap PDF"); };
    const auto copiaValida = [&valido](const QString& r) { QFile::copy(valido, r); };
    const QString noPdf = QStringLiteral("El fitxer que desitja adjuntar no és un fitxer PDF.");
    const QString gran = QStringLiteral("El fitxer adjuntat és més gran de 15 Mb.");
    const QString noValido = QStringLiteral("El fitxer PDF seleccionat no és vàlid");
    const QString bien = QStringLiteral("Fitxer adjuntat correctament.");
    // The limit itself passes and one byte more does not. A size of 4 GiB plus 5 would shrink to 5
    // if it were cut to 32 bits, and would then look tiny. ".Pdf" is refused although ".pdf" and
    // ".PDF" are taken.
    const Caso casos[] = {
        {"mixta.Pdf", copiaValida, "ok", noPdf},
        {"informe.pdf.txt", copiaValida, "ok", noPdf},
        {"noHiEs.pdf", [](const QString&) {}, "ok",
         "El nom del fitxer conté caràcters especials, reanomeneu el nom del fitxer que no contingui ni caràcters especials ni "
         "accents."},
        {"limit.pdf", [](const QString& r) { Disperso(r, memoria::kTamanoMaximo); }, "ok", bien},
        {"unMes.pdf", [](const QString& r) { Disperso(r, memoria::kTamanoMaximo + 1); }, "ok", gran},
        {"quatreGiB.pdf", [](const QString& r) { Disperso(r, (qint64(1) << 32) + 5); }, "ok", gran},
        {"informe.pdf", basura, "informe", noValido},
        {"buida.pdf", basura, "vacia", noValido},
        {"callat.pdf", basura, "", noValido},  // a tool that left nothing proves nothing
        {"llibreria.pdf", copiaValida, "informe", bien},
        {"llibreriaCallat.pdf", copiaValida, "", bien},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString fichero = Usuario(QString::fromLatin1(c.nombre));
        c.crear(fichero);
        // The script reads the variable when it starts, so it is set before the click.
        qputenv("FAKE_TRESIL", c.tresil);
        EXPECT_EQ(Adjuntar(fichero), QStringList{c.mensaje});
        if (c.mensaje == bien) {
            EXPECT_EQ(Carpeta(), QStringList{QString::fromLatin1(c.nombre)});
            // Saving with the field empty also takes the attached file out of the folder. The case
            // after limit.pdf counts on this, since it expects the folder to be empty.
            f->Edit(QStringLiteral("ruta"))->clear();
            f->GuardarSolicitud();
        } else {
            EXPECT_EQ(Ruta(), "");
            EXPECT_TRUE(Carpeta().isEmpty());
        }
        QFile::remove(fichero);
    }
}

// The file is a valid PDF, yet nothing is attached: a launcher that does not start ends the
// command, unlike a tool that runs and gives no result. The steps of `Adjuntar` are repeated here
// because it returns texts alone and the kind of message matters too.
TEST_F(Memoria, ALauncherThatCannotStartEndsTheCommandWithItsError) {
    entorno->SinJava();
    const QString elegido = Usuario(QStringLiteral("m.pdf"));
    PdfValido(elegido);
    ChooserDriver elector;
    elector.then(elegido);
    MessageRecorder mensajes;
    mensajes.answer(plat::MsgResult::Ok);
    Pulsar("bt_ruta");
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].kind, plat::MsgKind::Error);
    EXPECT_EQ(mensajes.shown()[0].text, "Error ejecutando comando.");
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(f->VentanaEspera());
    EXPECT_EQ(Ruta(), "");
    EXPECT_TRUE(Carpeta().isEmpty());
}

TEST_F(Memoria, ViewOpensTheAttachedFileAlsoOnALockedForm) {
    // Each message carries its kind as a prefix, so one comparison checks both kind and text. An
    // empty list means that the view raised no message.
    const auto ver = [&]() {
        MessageRecorder mensajes(true);
        Pulsar("bt_visor");
        QStringList r;
        for (const plat::MsgRequest& m : mensajes.shown())
            r << (m.kind == plat::MsgKind::Warning ? QStringLiteral("warning: ") : QStringLiteral("other: ")) + m.text;
        return r;
    };
    const QStringList noExiste{"warning: L'arxiu a adjuntat no existeix."};
    EXPECT_EQ(ver(), noExiste);
    EXPECT_TRUE(entorno->abiertos.isEmpty());

    const QString adjunto = f->CarpetaAdjuntos() + QStringLiteral("/memoria.pdf");
    QDir().mkpath(f->CarpetaAdjuntos());
    PdfValido(adjunto);
    carpeta.write(QStringLiteral("Sol·licituds/memoria.pdf"), "%PDF");  // beside the folder
    // A value that is no bare PDF name names no report, whatever lies where it points.
    for (const char* ruta : {"../memoria.pdf", "prova/memoria.pdf", "memoria.txt"}) {
        SCOPED_TRACE(ruta);
        // The value is put straight into the field, past the checks that attaching would make.
        f->Edit(QStringLiteral("ruta"))->setText(QString::fromLatin1(ruta));
        EXPECT_EQ(ver(), noExiste);
    }
    EXPECT_TRUE(entorno->abiertos.isEmpty());

    f->Edit(QStringLiteral("ruta"))->setText(QStringLiteral("memoria.pdf"));
    f->BloquearFormulario();
    EXPECT_TRUE(f->Control<QPushButton>(QStringLiteral("bt_visor"))->isEnabled());
    EXPECT_FALSE(f->Control<QPushButton>(QStringLiteral("bt_ruta"))->isEnabled());
    EXPECT_FALSE(f->Control<QPushButton>(QStringLiteral("BitBtn3"))->isEnabled());
    EXPECT_TRUE(ver().isEmpty());
    EXPECT_EQ(entorno->abiertos, QStringList{adjunto});
}

TEST_F(Memoria, TheRealAttachingToolPassesAPdfAndRefusesAnythingElse) {
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    // Without a Java runtime on the path the test is skipped rather than failed.
    if (java.isEmpty()) GTEST_SKIP() << "needs java";
    entorno = std::make_unique<EntornoImpresion>(java);
    EntornoImpresion::CopiarConversor(carpeta);
    const QString valido = Usuario(QStringLiteral("Memòria.pdf"));
    PdfValido(valido);
    EXPECT_EQ(Adjuntar(valido), QStringList{"Fitxer adjuntat correctament."});
    EXPECT_EQ(Carpeta(), QStringList{"Memoria.pdf"});
    const QString roto = Usuario(QStringLiteral("trencat.pdf"));
    // The header is that of a PDF but no document follows, so neither the tool nor the library can
    // accept it. The report attached before must survive the refusal.
    Escribir(roto, "%PDF-1.4\nno és cap document\n");
    EXPECT_EQ(Adjuntar(roto), QStringList{"El fitxer PDF seleccionat no és vàlid"});
    EXPECT_EQ(Carpeta(), QStringList{"Memoria.pdf"});
}

TEST_F(Memoria, OnlyAPlainFileIsOpenedAsAReport) {
    // A pipe would hold the open until someone writes to it, a device would be read without end.
    const QString fifo = Usuario(QStringLiteral("canonada.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = Usuario(QStringLiteral("zero.pdf"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString carpetaPdf = Usuario(QStringLiteral("carpeta.pdf"));
    ASSERT_TRUE(QDir().mkpath(carpetaPdf));
    // All three names end in ".pdf", so the refusal comes from what lies behind the name.
    for (const QString& elegido : {fifo, zero, carpetaPdf}) {
        SCOPED_TRACE(elegido.toStdString());
        EXPECT_EQ(Adjuntar(elegido), QStringList{"El fitxer que desitja adjuntar no és un fitxer PDF."});
        EXPECT_EQ(Ruta(), "");
        EXPECT_TRUE(Carpeta().isEmpty());
        EXPECT_EQ(entorno->leer(QStringLiteral("args.txt")), "");  // the attaching tool never ran
    }
    EXPECT_EQ(memoria::TamanoFichero(fifo), std::nullopt);
    EXPECT_EQ(memoria::TamanoFichero(zero), std::nullopt);
}

TEST_F(Memoria, AHungAttachingToolIsStoppedAndThePdfLibraryDecides) {
    SetLimitePasoJava(1000);
    qputenv("FAKE_TRESIL", "colgar");
    const QString elegido = Usuario(QStringLiteral("memoria.pdf"));
    PdfValido(elegido);
    QElapsedTimer rellotge;
    // Elapsed time is in milliseconds. A bound of 20 seconds leaves room for a slow machine and
    // still lies well below the script's 60.
    rellotge.start();
    EXPECT_EQ(Adjuntar(elegido), QStringList{"Fitxer adjuntat correctament."});
    EXPECT_LT(rellotge.elapsed(), 20000);  // the tool would hang for a minute
    EXPECT_EQ(Carpeta(), QStringList{"memoria.pdf"});
    // The limit outlives the test, so it is put back. The checks above are EXPECTs, which do not
    // return early and skip this line.
    SetLimitePasoJava(0);
}
