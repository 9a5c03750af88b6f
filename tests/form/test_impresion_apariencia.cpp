// How the printout of the complete valid application reads once on paper, through the real
// converter tools and Java, read back with poppler's pdftotext: page 1 of the final printout holds
// its whole declaration beside the barcode, the answers read as the answer given, amounts and
// words stay whole, and the budget breakdown keeps to its page.
#include "ImpresionRealPrueba.h"
#include "PaginasPrueba.h"

#include "framework/PBEditEx.h"
#include "printout/ImpresionPaginas.h"

#include <QRegularExpression>

using namespace zemvo_prueba;
using namespace testing_support;
using namespace solicitud_valida;
using impresion_real::Ejecutar;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

struct AspectoImpresion : impresion_real::ImpresionRealPrueba {
    QString Borrador() {
        w->findChild<QAction*>(QStringLiteral("Borrador"))->trigger();
        return carpeta.file(QStringLiteral("PDF/Esborrany_valida.pdf"));
    }
    QString Final() {
        const QString codigo = QStringLiteral("2018/004711");
        f->Raiz().Get_Cabecera().Set_CodigoTAVEK(codigo);
        f->Raiz().Get_Cabecera().Set_Estado(QStringLiteral("Presentada"));
        f->MostrarCodigoConBarras(codigo);
        ModalDriver dialogos;
        dialogos.then([&](QDialog*) { aviso.Action1->trigger(); });
        w->findChild<QAction*>(QStringLiteral("Imprimir"))->trigger();
        const QDir d(carpeta.file(QStringLiteral("PDF/valida")));
        const QStringList pdfs = d.entryList({QStringLiteral("*.pdf")});
        return pdfs.size() == 1 ? d.filePath(pdfs.first()) : QString();
    }
    static int Paginas(const QString& pdf) {
        static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
        return re.match(Ejecutar(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
    }
    // One page's text; `maqueta` keeps the lines as laid out on the page.
    static QString Pagina(const QString& pdf, int n, bool maqueta = true) {
        QStringList args{QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n)};
        if (maqueta) args << QStringLiteral("-layout");
        return Ejecutar(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
    }
    // The page's line that begins with the question, blanks folded.
    static QString Linea(const QString& texto, const QString& inicio) {
        for (QString l : texto.split(QLatin1Char('\n'))) {
            l = l.simplified();
            if (l.startsWith(inicio)) return l;
        }
        return {};
    }
};

TEST_F(AspectoImpresion, TheFinalsFirstPageHoldsTheWholeDeclarationItsYearAndTheAnswersGiven) {
    const QString borrador = Borrador();
    ASSERT_TRUE(QFile::exists(borrador));
    const QString final = Final();
    ASSERT_FALSE(final.isEmpty());
    // The barcode and the code line take no page of their own: the final has the draft's pages.
    EXPECT_EQ(Paginas(final), Paginas(borrador));

    const QString p1 = Pagina(final, 1);
    EXPECT_TRUE(p1.contains(QStringLiteral("ZERIVA 2018/004711")));
    EXPECT_EQ(Linea(p1, QStringLiteral("Municipi")), QStringLiteral("Municipi Barcelona"));
    EXPECT_EQ(Linea(p1, QStringLiteral("Dia")), QStringLiteral("Dia 15 Mes Gener Any 2018"));
    EXPECT_TRUE(p1.contains(QStringLiteral("La persona sotasignada declara")));
    EXPECT_FALSE(Pagina(final, 2).contains(QStringLiteral("sotasignada")));

    // Each question carries the answer given, whichever of its boxes says it.
    const std::pair<const char*, const char*> respuestas[] = {
        {"Ha rebut altres ajuts per a les mateixes despeses?", "No"},                   // the first box
        {"Autoritza OXALU a obtenir per interoperabilitat", "Sí"},                         // the first box
        {"Està subjecte a la normativa sobre impacte ambiental?", "No"},                  // the second box
        {"Els documents de la sol·licitud, execució i justificació", "Sí"},                // a lone box
        {"He llegit, entenc i accepto la Política de Privacitat", "Sí"},
    };
    for (const auto& [pregunta, respuesta] : respuestas) {
        const QString l = Linea(p1, QString::fromUtf8(pregunta));
        EXPECT_TRUE(l.endsWith(QLatin1Char(' ') + QString::fromUtf8(respuesta)) && !l.contains(QStringLiteral(": "))) << l.toStdString();
    }
    // The participant's page answers the same way; no bare letter is left anywhere.
    static const QRegularExpression letra(QStringLiteral("(Sí|No|Accepto): [SN]\\b"));
    for (int n = 1; n <= Paginas(final); ++n)
        EXPECT_FALSE(Pagina(final, n).contains(letra)) << "page " << n;
}

TEST_F(AspectoImpresion, AmountsAndWordsStayWholeAndTheBudgetBreakdownKeepsToItsPage) {
    const QString pdf = Borrador();
    ASSERT_TRUE(QFile::exists(pdf));
    const int paginas = Paginas(pdf);
    // A figure cut after a thousands dot or after its first decimal, with the rest on the next line.
    static const QRegularExpression cortado(QStringLiteral("(?<![\\d.,])\\d{1,3}(\\.\\d{3})*\\.\\n\\d|,\\d\\n\\d"));
    // The dense tables' column titles and the company name in the narrow name column.
    const QStringList palabras = {
        QStringLiteral("Desenvolupament"), QStringLiteral("Col·laboracions"), QStringLiteral("Assessorament"),
        QStringLiteral("experimental"),    QStringLiteral("equipaments"),     QStringLiteral("indirectes"),
        QStringLiteral("INDÚSTRIES"),      QStringLiteral("Subvenció"),       QStringLiteral("Equivalent"),
        QStringLiteral("concessió"),       QStringLiteral("Organisme"),       QStringLiteral("Observacions"),
    };
    int desglose = 0;
    for (int n = 1; n <= paginas; ++n) {
        const QString texto = Pagina(pdf, n, false);
        EXPECT_FALSE(texto.contains(cortado)) << "page " << n << ": " << texto.toStdString();
        // A word may break where it is hyphenated; broken anywhere else its pieces show as two words.
        const QString seguido = QString(texto).replace(QStringLiteral("-\n"), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        for (const QString& p : palabras)
            for (int k = 1; k < p.size(); ++k) {
                const QRegularExpression partida(QStringLiteral("(?<!\\w)") + QRegularExpression::escape(p.left(k) + QLatin1Char(' ') + p.mid(k)) +
                                                 QStringLiteral("(?!\\w)"));
                EXPECT_FALSE(seguido.contains(partida)) << "page " << n << ": " << p.left(k).toStdString() << "|" << p.mid(k).toStdString();
            }
        if (texto.contains(QStringLiteral("Desglossament del pressupost del sol·licitant"))) desglose = n;
    }
    ASSERT_GT(desglose, 0);
    EXPECT_TRUE(Pagina(pdf, desglose).contains(QStringLiteral("Total despeses d'auditoria")));
}

// The declaration's year on page 1, built from the shipped templates without the converter: the
// hidden year field as a picker left it, or the programme year its day and month are checked in.
struct AnyDeclaracion : FormularioPrueba {
    TFZEMVO* f = nullptr;

    void SetUp() override {
        FormularioPrueba::SetUp();
        PrepararCarpeta(carpeta);
        for (int i = 0; i < kNumPlantillas; ++i)
            carpeta.copyFromBuild(QStringLiteral("Plantillas/") + StemPlantilla(TPlantilla(i)) + QStringLiteral(".bd"));
        f = CrearYOmplir(*this);
        ASSERT_TRUE(f);
        ASSERT_FALSE(HasFatalFailure());
    }
    QString Pagina1(bool borrador) {
        const TConjuntoPaginas p = f->GenerarPlantillas(borrador, QString());
        return p ? paginas_prueba::Texto(*p, 0) : QString();
    }
};

TEST_F(AnyDeclaracion, PageOnePrintsTheDeclarationsYear) {
    const QString celda = QStringLiteral("<td class=\"e\" width=\"16%\">Any</td><td>%1</td>");
    ASSERT_TRUE(f->Edit(QStringLiteral("solanyof"))->text().isEmpty());
    EXPECT_TRUE(Pagina1(true).contains(celda.arg(QStringLiteral("2018"))));
    EXPECT_TRUE(Pagina1(false).contains(celda.arg(QStringLiteral("2018"))));
    // Nothing is written back into the form.
    EXPECT_TRUE(f->Edit(QStringLiteral("solanyof"))->text().isEmpty());
    f->Edit(QStringLiteral("solanyof"))->setText(QStringLiteral("2019"));
    EXPECT_TRUE(Pagina1(true).contains(celda.arg(QStringLiteral("2019"))));
}

}  // namespace
