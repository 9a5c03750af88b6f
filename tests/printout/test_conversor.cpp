// The converter pipeline: work-file names, the Java command lines, the heap option, and whole runs
// against a fake Java launcher that plays the three tools.
#include "printout/UConversor.h"
#include "printout/UTXMLQORVAS.h"

#include "TestSupport.h"
#include "common/UUtilB64.h"
#include "common/UUtilShell.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using testing_support::MessageRecorder;
using testing_support::TempProgramFolder;

// GoogleTest finds this overload by argument-dependent lookup, so it must sit in the global
// namespace beside QString and not in the unnamed one below. Without it a failed comparison would
// not print the string as readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The jar names are relative, so they resolve only when the launcher runs inside the converter
// folder. That is why the tests also check the working directory of each launch.
const QString kClasesConversor = QStringLiteral(
    ".:Brelmo.jar:Quistel.jar:iText-2.0.8.jar:ss_css2.jar:jdom.jar:xercesImpl.jar:xml-apis.jar:saxpath.jar:"
    "jaxen-core.jar:jaxen-jdom.jar");
const QString kClasesPaginas = QStringLiteral(".:PaginaTAVEK.jar:Quistel.jar:iText-2.0.8.jar:ss_css2.jar");

// One launch as the fake recorded it: its working directory and its arguments in order, empty ones
// included.
struct Llamada {
    QString cwd;
    QStringList args;
};

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void. When it fails it leaves only this helper, so the
// calling test goes on and fails later on the content.
void escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(bytes);
}

// The memory hook and OpcionMemoria count in kilobytes, so 256 becomes 262144. Returning an
// optional gives the lambdas built on it the type the hook expects.
std::optional<double> mb(double megas) { return megas * 1024.0; }

// A program folder with the converter folder's header and footer templates, the fake launcher's
// record folder, and a fixed memory for the heap option.
class Conversor : public ::testing::Test {
protected:
    void SetUp() override {
        // The variables are cleared before any is set, so that a value inherited from the
        // environment cannot steer the fake launcher.
        for (const char* v : kVariables) qunsetenv(v);
        qputenv("FAKE_JAVA_OUT", registro.path().toLocal8Bit());
        // 256 MB lies under the 384 MB cap, so the heap option is -Xmx256M on every machine and
        // the argument lists can be compared literally.
        SetMemoriaFisica([] { return mb(256); });
        carpeta = tp.file(QStringLiteral("java/"));
        // The three templates differ on purpose: CRLF, LF, a lone CR and a last line without an
        // end, plus a placeholder in capitals that must survive because the replacement is
        // case-sensitive.
        escribir(carpeta + "xml_p_ini_codigo.xtf", "ini #codigoTAVEK# a\r\nsegona #codigoTAVEK##codigoTAVEK#\n");
        escribir(carpeta + "xml_p_par_codigo.xtf", "par #CODIGOTAVEK# #codigoTAVEK#");
        escribir(carpeta + "xml_p_imp_codigo.xtf", "imp\r#codigoTAVEK#\r\n");
        pdf = tp.file(QStringLiteral("PDF/Esborrany_Prova.pdf"));
    }
    // The hooks and the time limit belong to the whole process, not to the fixture, so they must
    // be put back here or they would reach the next test. An empty function or a zero restores the
    // default; SetAnexarPDF matters most, since a test's lambda may refer to its own locals.
    void TearDown() override {
        for (const char* v : kVariables) qunsetenv(v);
        SetMemoriaFisica({});
        SetAnexarPDF({});
        SetLimitePasoJava(0);
    }

    // Builds n small page documents, named P0 to Pn-1, which is all a run needs when the launcher
    // is a fake.
    static TXMLQORVAS paginas(int n) {
        TXMLQORVAS q;
        for (int i = 0; i < n; ++i) q.agregarDocumento(QStringLiteral("<qorva><name>P%1</name></qorva>").arg(i).toLatin1());
        return q;
    }

    // The run's error text; empty when it succeeded.
    std::string correr(const TXMLQORVAS& q, const QString& codigo = QString(), bool adjuntar = false) {
        try {
            // An empty code makes the run a draft and a non-empty one a final printout.
            // ZERIVA_FAKE_JAVA is a macro that gives the launcher's path.
            q.generarPDF(QStringLiteral(ZERIVA_FAKE_JAVA), carpeta, pdf, adjuntar, codigo);
        } catch (const std::exception& e) {
            // An exception whose text is empty looks like success here. A test that must tell the
            // two apart has to call generarPDF itself, as EveryAnswerOfTheConverter does.
            return e.what();
        }
        return {};
    }

    // Reads the fake's record, where a #llamada line opens each launch. It has to come before the
    // cwd and arg lines, since back() on an empty vector is undefined. No record file gives an
    // empty list, which tests use as proof that nothing was launched. The record grows over the
    // runs of one test, so loops delete it first.
    std::vector<Llamada> llamadas() const {
        std::vector<Llamada> l;
        for (const QString& linea : QString::fromUtf8(leer(registro.filePath("llamadas.txt"))).split('\n')) {
            if (linea == QLatin1String("#llamada")) l.push_back({});
            else if (linea.startsWith(QLatin1String("cwd="))) l.back().cwd = linea.mid(4);
            else if (linea.startsWith(QLatin1String("arg="))) l.back().args << linea.mid(4);
        }
        return l;
    }

    // Nothing of the run is left in the work folder, nor a header or footer copy.
    void esperarLimpio() const {
        // Only files count: the temporals folder itself may stay for the next run. Hidden ones are
        // included so that a temporary file with a leading dot does not pass unnoticed.
        EXPECT_EQ(QDir(carpeta + "temporals").entryList(QDir::Files | QDir::Hidden), QStringList());
        for (const char* copia : {"ini_t.xtf", "par_t.xtf", "imp_t.xtf"}) EXPECT_FALSE(QFile::exists(carpeta + copia)) << copia;
    }

    // SetUp and TearDown clear exactly the names in this list. A variable set by a test but absent
    // here would carry over into the tests that follow.
    static constexpr const char* kVariables[] = {"FAKE_JAVA_OUT",    "FAKE_JAVA_RESPUESTA", "FAKE_JAVA_PAGINAS",
                                                 "FAKE_JAVA_UNION",  "FAKE_JAVA_SALIDA",    "FAKE_JAVA_INFORME",
                                                 "FAKE_JAVA_ESPERA", "FAKE_JAVA_FALLA",     "FAKE_JAVA_ERRORES"};
    TempProgramFolder tp;
    // The fake records here, outside the program folder, so its notes never count as leftovers in
    // esperarLimpio.
    QTemporaryDir registro;
    QString carpeta;
    QString pdf;
};

}  // namespace

TEST(ConversorNombres, WorkFilesNumberedPastOneHundredPages) {
    const TRutasConversion r(QStringLiteral("/p/java"), QStringLiteral("/p/PDF/Esborrany_X.Y.pdf"));
    EXPECT_EQ(r.carpeta, QStringLiteral("/p/java/"));
    // The base name stops at the first dot, not the last, so Esborrany_X.Y.pdf gives Esborrany_X.
    // The report keeps the whole output name and adds .txt.
    EXPECT_EQ(r.base, QStringLiteral("Esborrany_X"));
    EXPECT_EQ(r.paginaXML(0), QStringLiteral("/p/java/temporals/Esborrany_Xtemp00.xml"));
    EXPECT_EQ(r.paginaPDF(11), QStringLiteral("/p/java/temporals/Esborrany_Xtemp11.pdf"));
    EXPECT_EQ(r.comunicacion(), QStringLiteral("/p/java/temporals/Esborrany_Xcomunicacion.xml"));
    EXPECT_EQ(r.unido(), QStringLiteral("/p/java/temporals/Esborrany_XtempTotal.pdf"));
    EXPECT_EQ(r.informe(), QStringLiteral("/p/PDF/Esborrany_X.Y.pdf.txt"));
    EXPECT_EQ(TRutasConversion(QStringLiteral("/j/"), QStringLiteral("/o/sense punt")).base, QStringLiteral("sense punt"));
    // Two digits are a minimum, not a width: 9 becomes 09, while 100 keeps its three digits.
    const std::pair<int, const char*> numeros[] = {{0, "00"}, {9, "09"}, {10, "10"}, {11, "11"}, {99, "99"}, {100, "100"}};
    for (const auto& [i, nn] : numeros) EXPECT_EQ(NumeroPagina(i), QLatin1String(nn));
}

TEST(ConversorNombres, HeapOptionFollowsThePhysicalMemory) {
    EXPECT_EQ(OpcionMemoria(mb(256)), QStringLiteral("-Xmx256M"));
    // Fractions are cut, not rounded: 383.9 gives 383. From 384 on the cap holds, and an unknown
    // or zero memory falls back to 64.
    EXPECT_EQ(OpcionMemoria(mb(383.9)), QStringLiteral("-Xmx383M"));
    EXPECT_EQ(OpcionMemoria(mb(384)), QStringLiteral("-Xmx384M"));
    EXPECT_EQ(OpcionMemoria(mb(2048)), QStringLiteral("-Xmx384M"));
    EXPECT_EQ(OpcionMemoria(std::nullopt), QStringLiteral("-Xmx64M"));
    EXPECT_EQ(OpcionMemoria(0.0), QStringLiteral("-Xmx64M"));
    // The machine's own answer is some heap option, never above the cap.
    SetMemoriaFisica({});
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^-Xmx\\d+M$")).match(OpcionMemoria()).hasMatch());
    // An unknown memory counts as 0 here and fails the check, so the machine must really give an
    // answer. Anything above 1024 also tells kilobytes from a figure in megabytes on small
    // machines.
    EXPECT_GT(MemoriaFisicaKB().value_or(0), 1024.0);
}

TEST(ConversorNombres, ArgumentListsOfTheThreeSteps) {
    const TRutasConversion r(QStringLiteral("/p/java/"), QStringLiteral("/p/PDF/Esborrany_A.pdf"));
    const QString f = CarpetaFuentes();
    // The last argument matters to the header step alone, where it selects the draft template.
    // This step's list has no place for it.
    EXPECT_EQ(ArgumentosJava(TPasoJava::Conversor, r, QStringLiteral("-Xmx256M"), true),
              QStringList({"-Xmx256M", "-cp", kClasesConversor, "Brelmo", "/p/java/temporals/Esborrany_Acomunicacion.xml", f}));
    // The merge receives the folder, without its trailing slash, and not a list of pages. What
    // lies in that folder at that moment therefore matters, which is why leftovers are removed
    // before a run.
    EXPECT_EQ(ArgumentosJava(TPasoJava::Union, r, QStringLiteral("-Xmx64M"), false),
              QStringList({"-Xmx64M", "-cp", kClasesPaginas, "quenta/conversores/paginacionpdf/Molvetra", "/p/java/temporals",
                           "/p/java/temporals/Esborrany_AtempTotal.pdf"}));
    // Everything after the four template slots is the same for a draft and a final printout, so
    // both comparisons share this tail.
    const QStringList cola = {"ini_t.xtf",
                              "par_t.xtf",
                              "imp_t.xtf",
                              "2.5",
                              "1",
                              "0",
                              "/p/java/temporals/Esborrany_AtempTotal.pdf",
                              "/p/PDF/Esborrany_A.pdf",
                              f};
    const QStringList cabeza = {"-Xmx384M", "-cp", kClasesPaginas, "quenta/conversores/paginacionpdf/Quendrasil"};
    // A draft fills the first of four slots and a final printout leaves all four as empty strings.
    // They cannot be dropped, because the tool's arguments are told apart by position and the tail
    // would shift.
    EXPECT_EQ(ArgumentosJava(TPasoJava::Cabeceras, r, QStringLiteral("-Xmx384M"), true),
              cabeza + QStringList({"xml_borrador.xtf", "", "", ""}) + cola);
    EXPECT_EQ(ArgumentosJava(TPasoJava::Cabeceras, r, QStringLiteral("-Xmx384M"), false),
              cabeza + QStringList({"", "", "", ""}) + cola);
    EXPECT_EQ(f, QStringLiteral("/usr/share/fonts/"));
}

TEST(ConversorNombres, TemplateCopyReplacesTheCodeLineByLine) {
    QTemporaryDir dir;
    const QString origen = dir.filePath("o.xtf"), destino = dir.filePath("d.xtf");
    // The input has an LF, a CRLF, a lone CR and no end at all. The copy ends every line with
    // CRLF, so the CR after the CRLF becomes an empty line, and #C# stays because case counts.
    escribir(origen, "a #c# b #c#\nsegona\r\n\rquarta #C#");
    ReemplazarEnFichero(origen, destino, "#c#", "ZV 12");
    EXPECT_EQ(leer(destino), "a ZV 12 b ZV 12\r\nsegona\r\n\r\nquarta #C#\r\n");
    ReemplazarEnFichero(origen, destino, "#c#", "");
    // Replacing with nothing removes just the code: the blanks around it stay, which leaves two
    // between a and b.
    EXPECT_EQ(leer(destino), "a  b \r\nsegona\r\n\r\nquarta #C#\r\n");
    try {
        ReemplazarEnFichero(dir.filePath("no.xtf"), destino, "#c#", "");
        // Reached only when the call did not throw, which would otherwise let the test pass in
        // silence.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(e.what(), "Error leyendo archivo: " + dir.filePath("no.xtf").toStdString() + ": " + std::strerror(ENOENT));
    }
}

TEST_F(Conversor, DraftRunsTheThreeStepsAndLeavesOnlyTheOutput) {
    MessageRecorder mensajes;
    ASSERT_EQ(correr(paginas(2)), "");
    EXPECT_TRUE(mensajes.texts().isEmpty());
    EXPECT_TRUE(leer(pdf).startsWith("%PDF-"));
    esperarLimpio();

    const std::vector<Llamada> l = llamadas();
    // Fatal, since the checks below index the list directly.
    ASSERT_EQ(l.size(), 3u);
    const QString w = carpeta + "temporals/";
    const QString f = CarpetaFuentes();
    // The fake records its folder without a trailing slash while carpeta has one, hence the slash
    // added before comparing.
    for (const Llamada& c : l) EXPECT_EQ(c.cwd + '/', carpeta);
    EXPECT_EQ(l[0].args,
              QStringList({"-Xmx256M", "-cp", kClasesConversor, "Brelmo", w + "Esborrany_Provacomunicacion.xml", f}));
    EXPECT_EQ(l[1].args, QStringList({"-Xmx256M", "-cp", kClasesPaginas, "quenta/conversores/paginacionpdf/Molvetra",
                                      carpeta + "temporals", w + "Esborrany_ProvatempTotal.pdf"}));
    EXPECT_EQ(l[2].args, QStringList({"-Xmx256M", "-cp", kClasesPaginas, "quenta/conversores/paginacionpdf/Quendrasil",
                                      "xml_borrador.xtf", "", "", "", "ini_t.xtf", "par_t.xtf", "imp_t.xtf", "2.5", "1", "0",
                                      w + "Esborrany_ProvatempTotal.pdf", pdf, f}));

    // The command document as the converter found it: one list of the page files and nothing else.
    EXPECT_EQ(leer(registro.filePath("comunicacion.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<comApp><workPaths><inFiles><inFile>" +
                  (w + "Esborrany_Provatemp00.xml").toUtf8() + "</inFile><inFile>" +
                  (w + "Esborrany_Provatemp01.xml").toUtf8() + "</inFile></inFiles></workPaths></comApp>\r\n");
    // What the merge found: this run's page files and page PDFs.
    EXPECT_EQ(leer(registro.filePath("union.txt")),
              "Esborrany_Provacomunicacion.xml\nEsborrany_Provatemp00.pdf\nEsborrany_Provatemp00.xml\n"
              "Esborrany_Provatemp01.pdf\nEsborrany_Provatemp01.xml\n");
    // A draft's header and footer lose the code's placeholder.
    EXPECT_EQ(leer(registro.filePath("ini_t.xtf")), "ini  a\r\nsegona \r\n");
    // The capitalised placeholder is left in place even in a draft, because only the exact
    // lower-case spelling is replaced.
    EXPECT_EQ(leer(registro.filePath("par_t.xtf")), "par #CODIGOTAVEK# \r\n");
    EXPECT_EQ(leer(registro.filePath("imp_t.xtf")), "imp\r\n\r\n");
}

TEST_F(Conversor, TheUserInterfaceKeepsRunningWhileEachStepWaits) {
    // The first step waits for a file that only a timer of this program makes (and takes it away):
    // the run completes at once only when events are processed while the steps run.
    const QString senal = registro.filePath("senal");
    // The variable gives the fake the path of the file to wait for. Nothing outside this process
    // creates it, so a run that blocked the event loop would never see it.
    qputenv("FAKE_JAVA_ESPERA", senal.toLocal8Bit());
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        // Each launch takes the file away, so the timer has to make it again for the next step.
        // The existence test keeps it from rewriting a file that is still waiting to be seen.
        if (!QFile::exists(senal)) escribir(senal, "x");
    });
    reloj.start(5);
    ASSERT_EQ(correr(paginas(1)), "");
    // One line per launch proves that events were processed during all three steps, not just the
    // first.
    EXPECT_EQ(leer(registro.filePath("espera.txt")), "vista\nvista\nvista\n");
}

TEST_F(Conversor, FinalPrintoutStampsTheCodeAndPassesNoDraftTemplate) {
    // With the memory unknown the heap option takes its 64 MB fallback, which the first argument
    // checks further down.
    SetMemoriaFisica([] { return std::nullopt; });
    // A company name with dots puts the cut at the first one: the base becomes "000 B12345678
    // Empresa, S", and the work files are named after that, while the output keeps its full name.
    pdf = tp.file(QStringLiteral("PDF/Prova/000 B12345678 Empresa, S.L..pdf"));
    QDir().mkpath(tp.file(QStringLiteral("PDF/Prova")));
    ASSERT_EQ(correr(paginas(1), QStringLiteral("ZV 2018/000123")), "");
    const std::vector<Llamada> l = llamadas();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].args.value(0), QStringLiteral("-Xmx64M"));
    EXPECT_EQ(l[0].args.value(4), carpeta + "temporals/000 B12345678 Empresa, Scomunicacion.xml");
    // Arguments 0 to 3 are the heap option, -cp, the classes and the program, so the four template
    // slots are 4 to 7. The tail starts at 8 and its eighth item, the output, is number 15.
    EXPECT_EQ(l[2].args.mid(4, 4), QStringList({"", "", "", ""}));
    EXPECT_EQ(l[2].args.value(15), pdf);
    // The second line has two placeholders side by side, and both are stamped with nothing added
    // between them.
    EXPECT_EQ(leer(registro.filePath("ini_t.xtf")), "ini ZV 2018/000123 a\r\nsegona ZV 2018/000123ZV 2018/000123\r\n");
    EXPECT_EQ(leer(registro.filePath("par_t.xtf")), "par #CODIGOTAVEK# ZV 2018/000123\r\n");
    EXPECT_TRUE(QFile::exists(pdf));
    esperarLimpio();
}

TEST_F(Conversor, PagesPastOneHundredAreListedInNumericOrder) {
    // Pages are numbered from 0, so 101 pages are the fewest that reach a three-digit name. Sorted
    // as text, temp100 would come right after temp10 and before temp11, and the printout would be
    // out of order.
    ASSERT_EQ(correr(paginas(101)), "");
    const QString com = QString::fromUtf8(leer(registro.filePath("comunicacion.xml")));
    const QRegularExpression item(QStringLiteral("<inFile>([^<]*)</inFile>"));
    QStringList listados;
    for (auto it = item.globalMatch(com); it.hasNext();) listados << it.next().captured(1);
    ASSERT_EQ(listados.size(), 101);
    EXPECT_EQ(listados.first(), carpeta + "temporals/Esborrany_Provatemp00.xml");
    EXPECT_EQ(listados.at(9), carpeta + "temporals/Esborrany_Provatemp09.xml");
    EXPECT_EQ(listados.at(99), carpeta + "temporals/Esborrany_Provatemp99.xml");
    EXPECT_EQ(listados.last(), carpeta + "temporals/Esborrany_Provatemp100.xml");
    esperarLimpio();
}

TEST_F(Conversor, EveryAnswerOfTheConverter) {
    const QString com = carpeta + "temporals/Esborrany_Provacomunicacion.xml";
    // The answer reads as state, number and text. State 0 succeeds whatever the other two say;
    // state 1 with number 0 succeeds and shows the text as a notice; state 1 with another number,
    // or state 2, fails with the text as the error.
    const struct Caso {
        const char* respuesta;
        bool completa;
        std::string error;
        QStringList avisos;
    } casos[] = {
        {"0||", true, "", {}},
        {"0|9|ignorat", true, "", {}},
        {"1|0|La pàgina 3 s'ha retallat.", true, "", {QStringLiteral("La pàgina 3 s'ha retallat.")}},
        {"1|17|Error convirtiendo la página 2", false, "Error convirtiendo la página 2", {}},
        {"2|0|Estado desconocido", false, "Estado desconocido", {}},
        // A refused answer without description fails with the empty text the converter gave.
        {"1|17|", false, "", {}},
        {"ninguna", false, "", {}},
        {"rota",
         false,
         ("No se puede leer la respuesta del conversor: " + com + ": Premature end of document. (línea 1, columna 18)")
             .toStdString(),
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        QFile::remove(registro.filePath("llamadas.txt"));
        qputenv("FAKE_JAVA_RESPUESTA", c.respuesta);
        MessageRecorder mensajes(true);
        // A flag is needed because some refused answers throw with an empty text, which the text
        // alone could not tell from success.
        bool fallo = false;
        try {
            paginas(2).generarPDF(QStringLiteral(ZERIVA_FAKE_JAVA), carpeta, pdf, false, QString());
        } catch (const std::exception& e) {
            fallo = true;
            EXPECT_EQ(e.what(), c.error);
        }
        EXPECT_EQ(fallo, !c.completa);
        // Nothing runs after a refused answer.
        EXPECT_EQ(llamadas().size(), c.completa ? 3u : 1u);
        // The first three cases succeed and leave their output behind, so the refused ones also
        // prove that a run removes an earlier PDF of the same name.
        EXPECT_EQ(QFile::exists(pdf), c.completa);
        EXPECT_EQ(mensajes.texts(), c.avisos);
        // A notice about a finished printout must not be shown as an error.
        for (const auto& m : mensajes.shown()) EXPECT_EQ(m.kind, plat::MsgKind::Information);
        esperarLimpio();  // page PDFs of a refused conversion included
    }
}

TEST_F(Conversor, ErrorReportOfTheLastStep) {
    // The first report is recognised as a file in use and replaced by a message naming the output;
    // any other is passed on as it is. The third holds the byte E1 followed by a plain letter,
    // which is not valid UTF-8, so it must be read in the Windows code page.
    const struct {
        const char* informe;
        std::string texto;
    } casos[] = {
        {"java.io.FileNotFoundException: El proceso no tiene acceso al archivo porque est\xc3\xa1 siendo utilizado",
         ("Comprovi que l'arxiu\r'" + pdf + "'\rno estiga sent utilitzat.").toStdString()},
        {"Fuente no encontrada: Arial", "Fuente no encontrada: Arial"},
        {"P\xe1gina sin contenido", "Página sin contenido"},  // a report in the Windows code page
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.informe);
        qputenv("FAKE_JAVA_INFORME", c.informe);
        // No failing exit status is set for the fake, so the report alone is what makes the run
        // fail.
        EXPECT_EQ(correr(paginas(1)), c.texto);
        // The report is deleted once its text is in the error, so it cannot be taken for the
        // report of a later run.
        EXPECT_FALSE(QFile::exists(pdf + ".txt"));
        esperarLimpio();
    }
}

TEST_F(Conversor, AToolThatDiesSilentlyFailsInsteadOfShowingAnEarlierPrintout) {
    // pasos is how many tools get launched. Without a merged file the run stops at 2, before the
    // headers; without a usable output all 3 have run. An empty output file counts the same as
    // none.
    const struct {
        const char* variable;
        const char* valor;
        std::string texto;
        size_t pasos;
    } casos[] = {
        {"FAKE_JAVA_UNION", "0", "No se han podido unir las páginas del documento PDF.", 2},
        {"FAKE_JAVA_SALIDA", "0", ("No se ha podido generar el archivo PDF '" + pdf + "'.").toStdString(), 3},
        {"FAKE_JAVA_SALIDA", "vacia", ("No se ha podido generar el archivo PDF '" + pdf + "'.").toStdString(), 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.valor);
        QFile::remove(registro.filePath("llamadas.txt"));
        // An old PDF is put back before each case, so a run that merely looked for a file at the
        // output would wrongly report success.
        escribir(pdf, "%PDF-1.4 de la impressió anterior");
        qputenv(c.variable, c.valor);
        EXPECT_EQ(correr(paginas(2)), c.texto);
        // Left set, the first case's variable would stop the later cases at the merge, before they
        // reach the step they are about.
        qunsetenv(c.variable);
        EXPECT_EQ(llamadas().size(), c.pasos);
        EXPECT_FALSE(QFile::exists(pdf));
        esperarLimpio();
    }
}

TEST_F(Conversor, MissingOutputFolderAndAnEarlierReportDoNotSpoilTheRun) {
    pdf = tp.file(QStringLiteral("PDF/Nova/000 B1 Empresa.pdf"));
    // Both levels of the output path are missing now, PDF and Nova, so the run has to create the
    // whole path.
    QDir(tp.file(QStringLiteral("PDF"))).removeRecursively();
    ASSERT_EQ(correr(paginas(1), QStringLiteral("ZV 1")), "");
    EXPECT_TRUE(leer(pdf).startsWith("%PDF-"));
    // A report an earlier failed printout left beside the output is not this run's.
    escribir(pdf + ".txt", "Error de la impressió anterior");
    // Were the old report read, this run would fail with its text, since a report beside the
    // output counts as an error of the last step.
    ASSERT_EQ(correr(paginas(1), QStringLiteral("ZV 1")), "");
    EXPECT_FALSE(QFile::exists(pdf + ".txt"));
}

TEST_F(Conversor, LeftoversOfAnEarlierRunOfTheSamePrintoutAreNotMerged) {
    const QString w = carpeta + "temporals/";
    // A two-page run writes only numbers 00 and 01, so the files numbered 02 and 05 would not be
    // overwritten and have to be removed. The last name belongs to another printout and must be
    // left alone.
    for (const char* resto : {"Esborrany_Provatemp02.pdf", "Esborrany_Provatemp05.xml", "Esborrany_ProvatempTotal.pdf",
                              "Esborrany_Provacomunicacion.xml", "Esborrany_Altratemp00.pdf"})
        escribir(w + resto, "%PDF-1.4 resta");
    ASSERT_EQ(correr(paginas(2)), "");
    // The fake's listing of the folder at merge time has neither 02, 05 nor the old total, so the
    // cleaning happens before the merge and not only at the end.
    EXPECT_EQ(leer(registro.filePath("union.txt")),
              "Esborrany_Altratemp00.pdf\nEsborrany_Provacomunicacion.xml\nEsborrany_Provatemp00.pdf\n"
              "Esborrany_Provatemp00.xml\nEsborrany_Provatemp01.pdf\nEsborrany_Provatemp01.xml\n");
    // Another printout's files are its own.
    EXPECT_EQ(QDir(w).entryList(QDir::Files), QStringList({"Esborrany_Altratemp00.pdf"}));
}

TEST_F(Conversor, PdfAttachmentsAreAppendedInOrderWhenAsked) {
    std::vector<std::pair<QString, QByteArray>> anexados;
    // The hook replaces the real append and keeps what it is given, so the order and the decoded
    // bytes can be checked without valid PDFs.
    SetAnexarPDF([&](const QString& p, const QByteArray& datos) { anexados.emplace_back(p, datos); });
    TXMLQORVAS q = paginas(1);
    // Of the five attachments two are appended: memoria.PDF, whose data is compressed, and
    // annex.pdf, whose data is not. The XML one, the empty one and imatge.Pdf, with its mixed-case
    // extension, are passed over.
    q.agregarAnexo(QStringLiteral("memoria.PDF"), ComprimirTextoBase64("%PDF-memoria"), TAnexo::kFormatoZlibB64);
    q.agregarAnexo(QStringLiteral("xmltavek.xml"), ComprimirTextoBase64("<dades/>"), TAnexo::kFormatoZlibB64);
    q.agregarAnexo(QStringLiteral("buit.pdf"), QByteArray(), TAnexo::kFormatoB64);
    q.agregarAnexo(QStringLiteral("annex.pdf"), TextoABase64("%PDF-annex"), TAnexo::kFormatoB64);
    q.agregarAnexo(QStringLiteral("imatge.Pdf"), TextoABase64("%PDF-imatge"), TAnexo::kFormatoB64);
    ASSERT_EQ(correr(q, QString(), true), "");
    ASSERT_EQ(anexados.size(), 2u);
    EXPECT_EQ(anexados[0], std::make_pair(pdf, QByteArray("%PDF-memoria")));
    EXPECT_EQ(anexados[1], std::make_pair(pdf, QByteArray("%PDF-annex")));

    anexados.clear();
    // The same attachments with adjuntar false: the hook must not be called at all.
    ASSERT_EQ(correr(q, QString(), false), "");
    EXPECT_TRUE(anexados.empty());

    // A failed append fails the run with the library's text, and cleans up.
    SetAnexarPDF([](const QString&, const QByteArray&) { throw std::runtime_error("Error generando PDF: disco lleno"); });
    EXPECT_EQ(correr(q, QString(), true), "Error generando PDF: disco lleno");
    esperarLimpio();
    // Damaged attachment data stops the run as well.
    TXMLQORVAS danyat = paginas(1);
    danyat.agregarAnexo(QStringLiteral("m.pdf"), TextoABase64("no zlib"), TAnexo::kFormatoZlibB64);
    // rfind with position 0 tests for a prefix, because the rest of the message comes from
    // elsewhere. The data is valid base64 but, once decoded, is not a zlib stream.
    EXPECT_EQ(correr(danyat, QString(), true).rfind("Error al descomprimir cadena ZLIB:", 0), 0u);
    esperarLimpio();
}

TEST_F(Conversor, LauncherThatCannotStartAndUnwritableWorkFolder) {
    try {
        // A launcher that does not exist fails at the first step, after the work files were
        // written, so the cleaning must also cover a process that never started.
        paginas(1).generarPDF(tp.file("no/java"), carpeta, pdf, false, QString());
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Error ejecutando comando.");
    }
    esperarLimpio();
    // A missing work folder is made again; one that a plain file stands in for cannot be.
    QDir(carpeta + "temporals").removeRecursively();
    // A plain file now has the folder's name, so the folder can be neither found nor created.
    escribir(carpeta + "temporals", "no és una carpeta");
    EXPECT_EQ(correr(paginas(1)), ("No se puede crear la carpeta " + carpeta + "temporals/").toStdString() + ": " +
                                      std::make_error_code(std::errc::file_exists).message());
    // The run stops before the first launch when it has no place for its work files.
    EXPECT_TRUE(llamadas().empty());
}

namespace {

// A real PDF of n pages, each with its text, from Qt's own PDF writer.
QByteArray pdfDePaginas(const QString& texto, int n) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first and then the writer, which completes the PDF.
        // Reading the buffer before that would give an unfinished file.
        QPdfWriter w(&b);
        QPainter p(&w);
        for (int i = 0; i < n; ++i) {
            // QPdfWriter opens with a page already in place, so a new one is asked for only
            // between pages; asking at i = 0 would leave a blank first page.
            if (i > 0) w.newPage();
            p.drawText(200, 400, QStringLiteral("%1 %2").arg(texto).arg(i + 1));
        }
    }
    return b.data();
}

// What independent readers make of a PDF: its page count and its text.
QString salidaDe(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    // A program that is not installed, or that takes over 30 seconds, yields whatever was read,
    // possibly nothing. The checks then fail on the text instead of hanging the tests.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
int paginasPDF(const QString& ruta) {
    const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    // Without a match the capture is empty and toInt gives 0, which no expected page count equals.
    return re.match(salidaDe(QStringLiteral("pdfinfo"), {ruta})).captured(1).toInt();
}

}  // namespace

TEST_F(Conversor, AttachmentsAreAppendedAsRealPdfPagesAfterThePrintout) {
    TXMLQORVAS q = paginas(2);
    q.agregarAnexo(QStringLiteral("memoria.pdf"), ComprimirTextoBase64(pdfDePaginas(QStringLiteral("Memoria"), 3)),
                   TAnexo::kFormatoZlibB64);
    q.agregarAnexo(QStringLiteral("xmltavek.xml"), ComprimirTextoBase64("<dades/>"), TAnexo::kFormatoZlibB64);
    q.agregarAnexo(QStringLiteral("annex.PDF"), TextoABase64(pdfDePaginas(QStringLiteral("Annex"), 1)), TAnexo::kFormatoB64);
    ASSERT_EQ(correr(q, QString(), true), "");
    // Two printed pages, three of Memoria and one of Annex make 6; the XML attachment adds none.
    EXPECT_EQ(paginasPDF(pdf), 6);
    EXPECT_EQ(salidaDe(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf})
                  .contains(QLatin1String("No syntax or stream encoding errors")),
              true);
    // pdftotext ends each page with a form feed, so piece n is page n+1: 0 and 1 are the printout,
    // 2 to 4 Memoria and 5 Annex. The feed after the last page can leave one more, empty piece,
    // hence the check for at least 6.
    const QStringList texto =
        salidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split('\f');
    ASSERT_GE(texto.size(), 6);
    EXPECT_TRUE(texto.at(2).contains(QLatin1String("Memoria 1")));
    EXPECT_TRUE(texto.at(4).contains(QLatin1String("Memoria 3")));
    EXPECT_TRUE(texto.at(5).contains(QLatin1String("Annex 1")));
    esperarLimpio();

    // Bytes that are no PDF fail the run with the library's text.
    TXMLQORVAS roto = paginas(1);
    roto.agregarAnexo(QStringLiteral("memoria.pdf"), TextoABase64("no es un PDF"), TAnexo::kFormatoB64);
    const std::string error = correr(roto, QString(), true);
    // Only the prefix is compared, since what follows is the library's own detail; it is printed
    // if the check fails.
    EXPECT_EQ(error.rfind("Error en desplazamiento: ", 0), 0u) << error;
    esperarLimpio();
}

TEST_F(Conversor, AStepThatEndsBadlyFailsWithItsExitStatusAndLastErrorLines) {
    // The fake takes the bars as line breaks. Of the four lines the blank one is dropped and the
    // spaces around the second are trimmed, which leaves the three lines expected in errores.
    qputenv("FAKE_JAVA_ERRORES", "java.lang.Error: primera|  segona línia  ||darrera");
    const QString errores = QStringLiteral("\njava.lang.Error: primera\nsegona línia\ndarrera");
    const QString noGenerado = "No se ha podido generar el archivo PDF '" + pdf + "'.";
    // The error is built from what went wrong, how the tool ended and its last error lines. A
    // report or an answer from the tool itself replaces the general sentence, and a converter
    // killed without answering leaves that first part out.
    const struct Caso {
        const char* falla;
        const char* otra;  // another variable of the fake, "NAME=value"
        QString texto;
        size_t pasos;
    } casos[] = {
        // The last step wrote its output but said it failed: the output is not this run's printout.
        {"Quendrasil:1", "", noGenerado + "\nQuendrasil: terminó con el código de salida 1." + errores, 3},
        {"Quendrasil:1", "FAKE_JAVA_INFORME=Fuente no encontrada",
         "Fuente no encontrada\nQuendrasil: terminó con el código de salida 1." + errores, 3},
        {"Molvetra:3", "",
         "No se han podido unir las páginas del documento PDF.\nMolvetra: terminó con el código de salida 3." + errores, 2},
        {"Brelmo:2", "", "El conversor no ha terminado correctamente.\nBrelmo: terminó con el código de salida 2." + errores,
         1},
        {"Brelmo:2", "FAKE_JAVA_RESPUESTA=1|5|Pàgina 2 il·legible",
         "Pàgina 2 il·legible\nBrelmo: terminó con el código de salida 2." + errores, 1},
        // A converter killed before it answered: nothing of its own to say, but how it ended.
        {"Brelmo:senyal", "", "Brelmo: terminó por la señal 9." + errores, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.falla) + " " + c.otra);
        QFile::remove(registro.filePath("llamadas.txt"));
        // The value names a tool and how it should end, so the other two keep working normally and
        // pasos shows where the run stopped.
        qputenv("FAKE_JAVA_FALLA", c.falla);
        const QByteArray otra(c.otra);
        // The pair is cut at its first equals sign: "FAKE_JAVA_INFORME=Fuente no encontrada" sets
        // FAKE_JAVA_INFORME to the words after it. An empty string means no second variable.
        if (!otra.isEmpty()) qputenv(otra.left(otra.indexOf('=')).constData(), otra.mid(otra.indexOf('=') + 1));
        MessageRecorder mensajes(true);
        EXPECT_EQ(QString::fromStdString(correr(paginas(2))), c.texto);
        if (!otra.isEmpty()) qunsetenv(otra.left(otra.indexOf('=')).constData());
        EXPECT_EQ(llamadas().size(), c.pasos);
        // In the first cases the last step did write a PDF, so its absence shows that a bad exit
        // status makes the run delete it.
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_FALSE(QFile::exists(pdf + ".txt"));
        EXPECT_TRUE(mensajes.texts().isEmpty());
        esperarLimpio();
    }
}

TEST_F(Conversor, AFolderAtTheOutputIsNeverTakenForThePrintout) {
    // The last step cannot write there; whatever stands at the output is no PDF of this run.
    ASSERT_TRUE(QDir().mkpath(pdf + "/dins"));
    // Having a subfolder inside, the folder at the output cannot be removed as an empty one would
    // be. The error is the one for a missing PDF, so existing at that path is not enough: it must
    // be a file.
    EXPECT_EQ(correr(paginas(1)), "No se ha podido generar el archivo PDF '" + pdf.toStdString() + "'.");
    EXPECT_TRUE(QFileInfo(pdf).isDir());
    esperarLimpio();
}

TEST_F(Conversor, AHungStepIsStoppedAtItsTimeLimit) {
    // The default of ten minutes, in milliseconds. It also confirms that the zero set in TearDown
    // brings it back after other tests.
    EXPECT_EQ(LimitePasoJava(), 10 * 60 * 1000);
    SetLimitePasoJava(1000);
    qputenv("FAKE_JAVA_FALLA", "Molvetra:colgar");
    qputenv("FAKE_JAVA_ERRORES", "esperant el disc");
    QElapsedTimer rellotge;
    rellotge.start();
    // The limit of 1000 ms is reported as 1 s, and what the tool had written to its error output
    // before being stopped is still included.
    EXPECT_EQ(correr(paginas(1)),
              "No se han podido unir las páginas del documento PDF.\nMolvetra: no terminó en 1 s y se ha detenido.\n"
              "esperant el disc");
    // A wide margin for slow machines, yet far below the default limit, so passing it means that
    // the shorter limit was applied.
    EXPECT_LT(rellotge.elapsed(), 20000);
    EXPECT_EQ(llamadas().size(), 2u);
    EXPECT_FALSE(QFile::exists(pdf));
    esperarLimpio();
}

TEST_F(Conversor, ACancelStopsTheRunningStepAndLeavesNothing) {
    // The converter would hang until its time limit, so only the cancellation can end this run
    // early.
    qputenv("FAKE_JAVA_FALLA", "Brelmo:colgar");
    TCancelacion cancelacion;
    // Cancelled once the converter has started, as the wait window's button would.
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        // The record file appears once the fake has started, so the cancellation meets a running
        // process and not one yet to be launched. The timer keeps firing, so Cancelar may be
        // called several times.
        if (QFile::exists(registro.filePath("llamadas.txt"))) cancelacion.Cancelar();
    });
    reloj.start(5);
    QElapsedTimer rellotge;
    rellotge.start();
    // generarPDF is called directly because correr takes no cancellation and would turn the
    // exception into text, losing the type checked here.
    EXPECT_THROW(paginas(2).generarPDF(QStringLiteral(ZERIVA_FAKE_JAVA), carpeta, pdf, false, QString(), &cancelacion),
                 EEsperaCancelada);
    EXPECT_LT(rellotge.elapsed(), 20000);
    // Cancelling ends the whole run, not just the current step: neither the merge nor the headers
    // are launched.
    EXPECT_EQ(llamadas().size(), 1u);
    EXPECT_FALSE(QFile::exists(pdf));
    esperarLimpio();
}

namespace {
// A folder that nobody, root included, may change while the object holds it: the file system's
// immutable flag, set and cleared through the same request chattr makes.
struct CarpetaInmutable {
    // -1 means that nothing is held. The descriptor stays open from Hacer to Deshacer, which uses
    // it to take the flag off again.
    int fd = -1;
    int error = 0;
    bool Hacer(const QString& carpeta) {
        fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY);
        int banderas = 0;
        if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &banderas) != 0) return fallo();
        // The current flags are read first and one bit is added, since setting them replaces the
        // whole set and would otherwise drop the others.
        banderas |= FS_IMMUTABLE_FL;
        if (::ioctl(fd, FS_IOC_SETFLAGS, &banderas) != 0) return fallo();
        return true;
    }
    // May be called more than once: after the first time fd is -1 and it returns at once. The test
    // calls it early and the destructor again.
    void Deshacer() {
        if (fd < 0) return;
        int banderas = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &banderas) == 0) {
            // Only the immutable bit is cleared, from flags read anew, so the folder's other flags
            // stay as they are.
            banderas &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &banderas);
        }
        ::close(fd);
        fd = -1;
    }
    // Covers a test that leaves early. The object is local to the test body, so it goes before the
    // fixture's temporary folder, which could not be deleted while the flag is set.
    ~CarpetaInmutable() { Deshacer(); }

private:
    bool fallo() {
        // errno is saved before close, which may overwrite it; the skip message needs the original
        // reason.
        error = errno;
        if (fd >= 0) ::close(fd);
        fd = -1;
        return false;
    }
};
}  // namespace

TEST_F(Conversor, AnEarlierPrintoutInAFolderThatCannotBeWrittenIsNeverOpenedAsTheNewOne) {
    // The old draft may be written to, its folder not: it can be neither removed nor replaced.
    escribir(pdf, "%PDF-1.4 de la impressió anterior");
    // As the real last step there: it can write neither its output nor its report, and says so.
    qputenv("FAKE_JAVA_SALIDA", "0");
    // These two settings act only if the last step is launched. The run is expected to stop before
    // that, and they keep the fake from writing an output if it does not.
    qputenv("FAKE_JAVA_FALLA", "Quendrasil:1");
    const QString carpetaPdf = QFileInfo(pdf).absolutePath();
    // A folder's write bits do not stop root (tests and CI often run as root): root is stopped by a
    // folder made immutable, where the file system and the process's capabilities allow it.
    const bool root = ::geteuid() == 0;
    // A missing write permission gives EACCES, while an immutable folder gives EPERM, so the
    // expected reason depends on who runs the test.
    int errorEsperado = EACCES;
    CarpetaInmutable inmutable;
    if (root) {
        if (!inmutable.Hacer(carpetaPdf))
            GTEST_SKIP() << "running as root, whom a folder's write bits do not stop, and the folder cannot be made "
                            "immutable here (no CAP_LINUX_IMMUTABLE, or a file system without the flag): "
                         << std::strerror(inmutable.error);
        errorEsperado = EPERM;
    } else {
        // Reading and entering stay allowed, so the old PDF can be seen and opened, but no name in
        // the folder can be removed or added.
        ASSERT_TRUE(QFile::setPermissions(carpetaPdf, QFile::ReadOwner | QFile::ExeOwner));
    }
    const std::string error = correr(paginas(1));
    // The folder is made writable again before the checks, so that the temporary folder can be
    // deleted however they turn out.
    if (root) inmutable.Deshacer();
    else QFile::setPermissions(carpetaPdf, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(error, ("Comprovi que l'arxiu\r'" + pdf + "'\rno estiga sent utilitzat.\n").toStdString() +
                         std::strerror(errorEsperado));
    // The old PDF is found to be immovable before any tool runs, so nothing is converted in vain
    // and the old content, checked next, stays byte for byte.
    EXPECT_TRUE(llamadas().empty());
    EXPECT_EQ(leer(pdf), "%PDF-1.4 de la impressió anterior");
}
