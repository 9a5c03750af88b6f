// The converter helper on a disk that fills up while it writes: every tool names the system's
// reason, and its error output (which the printout shows of a failed step) holds its own reports
// only. The file size limit of the child process plays the full disk: a write is cut short at the
// limit and the next one fails, as on a disk that has just filled.
#include "TestSupport.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace testing_support;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kConversor = QStringLiteral(ZERIVA_BIN_DIR "/java/zeriva_conversor");

struct Resultado {
    int codigo;
    QString error;
};

// The helper with its files limited to `bytes`, in a session without XDG_RUNTIME_DIR (as the
// printout starts it from a desktop that sets none).
Resultado ejecutarConLimite(const QStringList& args, rlim_t bytes) {
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    p.setProcessEnvironment(entorno);
    p.setChildProcessModifier([bytes] {
        std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
        const rlimit limite{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limite);
    });
    p.start(kConversor, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

QByteArray paginaPdf(const QString& texto) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QPdfWriter w(&b);
    QPainter p(&w);
    p.drawText(100, 100, texto);
    p.end();
    return bytes;
}

const QString kMotivo = QString::fromLocal8Bit(std::strerror(EFBIG));

}  // namespace

TEST(ConversorDiscoLleno, LaUnionDiceElMotivoDelSistema) {
    TempProgramFolder dir;
    dir.write(QStringLiteral("Xtemp00.pdf"), paginaPdf(QStringLiteral("u")));
    dir.write(QStringLiteral("Xtemp01.pdf"), paginaPdf(QStringLiteral("dos")));
    const QString unido = dir.file(QStringLiteral("XtempTotal.pdf"));
    const Resultado r = ejecutarConLimite({QStringLiteral("molvetra"), dir.path(), unido}, 600);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.error, QStringLiteral("molvetra: Error generando PDF: ") + kMotivo + QLatin1Char('\n'));
    EXPECT_FALSE(QFile::exists(unido));
    EXPECT_FALSE(QFile::exists(unido + QStringLiteral(".part")));
}

TEST(ConversorDiscoLleno, ElConversorDePaginasDiceElMotivoEnSuRespuestaOEnSuSalidaDeErrores) {
    const QByteArray peticion =
        "<?xml version=\"1.0\" "
        "encoding=\"UTF-8\"?>\r\n<comApp><workPaths><inFiles><inFile>%1</inFile></inFiles></workPaths></comApp>\r\n";
    const struct {
        const char* caso;
        rlim_t limite;
        int codigo;
        bool respondido;
    } casos[] = {
        // The page's PDF does not fit, the answer does: the answer says why.
        {"página", 2000, 0, true},
        // Not even the answer fits: the command document stays as it was, the error output says why.
        {"respuesta", 100, 1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempProgramFolder dir;
        const QString pagina = dir.file(QStringLiteral("Xtemp00.xml"));
        dir.write(QStringLiteral("Xtemp00.xml"),
                  "<qorva><name>p</name><html><head><style>.a{}</style></head><body><p>Prova</p></body></html></qorva>");
        const QString com = dir.file(QStringLiteral("Xcomunicacion.xml"));
        const QByteArray antes = QString::fromLatin1(peticion).arg(pagina).toUtf8();
        dir.write(QStringLiteral("Xcomunicacion.xml"), antes);
        const Resultado r = ejecutarConLimite({QStringLiteral("brelmo"), com, QStringLiteral("/usr/share/fonts/")}, c.limite);
        EXPECT_EQ(r.codigo, c.codigo);
        const QByteArray despues = dir.read(QStringLiteral("Xcomunicacion.xml"));
        if (c.respondido) {
            EXPECT_EQ(r.error, QString());
            EXPECT_TRUE(QString::fromUtf8(despues).contains(
                QStringLiteral(
                    "<description>No s'ha pogut convertir la pàgina «Xtemp00.xml»: No s'ha pogut escriure «Xtemp00.pdf»: ") +
                kMotivo + QStringLiteral("</description>")))
                << despues.toStdString();
        } else {
            EXPECT_EQ(r.error, QStringLiteral("brelmo: ") + com + QStringLiteral(": ") + kMotivo + QLatin1Char('\n'));
            EXPECT_EQ(despues, antes);
        }
    }
}
