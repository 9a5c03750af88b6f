// How the printout of the complete valid application reads once on paper, through the real
// converter tools and Java, read back with poppler's pdftotext: page 1 of the final printout holds
// its whole declaration beside the barcode and a place to sign it, the answers read as the answer
// given, amounts and words stay whole, the budget breakdown keeps to its page, titles typed in any
// script or with emoji print as typed, a long summary wraps inside the page, and a participant's staff page
// without staff says so.
#include "ImpresionRealPrueba.h"
#include "PaginasPrueba.h"

#include "framework/PBEditEx.h"
#include "printout/ImpresionPaginas.h"
#include "submission/UGeneradorXMLSolicitud.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

using namespace zemvo_prueba;
using namespace testing_support;
using namespace solicitud_valida;
using impresion_real::Ejecutar;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// One key event per character as a keyboard sends it: a character outside the basic plane (an
// emoji) is one event whose text holds both of its halves.
void TeclearCaracteres(QWidget* w, const QString& texto) {
    w->setFocus(Qt::TabFocusReason);
    for (uint c : texto.toUcs4())
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_A, QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1),
                            Qt::NoModifier);
}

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
    // The first page whose text holds `que`, counted from 1; 0 when none does.
    static int PaginaCon(const QString& pdf, const QString& que) {
        for (int n = 1, total = Paginas(pdf); n <= total; ++n)
            if (Pagina(pdf, n, false).contains(que)) return n;
        return 0;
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
        {"Ha rebut altres ajuts per a les mateixes despeses?", "No"},        // the first box
        {"Autoritza OXALU a obtenir per interoperabilitat", "Sí"},           // the first box
        {"Està subjecte a la normativa sobre impacte ambiental?", "No"},     // the second box
        {"Els documents de la sol·licitud, execució i justificació", "Sí"},  // a lone box
        {"He llegit, entenc i accepto la Política de Privacitat", "Sí"},
    };
    for (const auto& [pregunta, respuesta] : respuestas) {
        const QString l = Linea(p1, QString::fromUtf8(pregunta));
        EXPECT_TRUE(l.endsWith(QLatin1Char(' ') + QString::fromUtf8(respuesta)) && !l.contains(QStringLiteral(": ")))
            << l.toStdString();
    }
    // The participant's page answers the same way; no bare letter is left anywhere.
    static const QRegularExpression letra(QStringLiteral("(Sí|No|Accepto): [SN]\\b"));
    for (int n = 1; n <= Paginas(final); ++n) EXPECT_FALSE(Pagina(final, n).contains(letra)) << "page " << n;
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
        const QString seguido =
            QString(texto).replace(QStringLiteral("-\n"), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        for (const QString& p : palabras)
            for (int k = 1; k < p.size(); ++k) {
                const QRegularExpression partida(QStringLiteral("(?<!\\w)") +
                                                 QRegularExpression::escape(p.left(k) + QLatin1Char(' ') + p.mid(k)) +
                                                 QStringLiteral("(?!\\w)"));
                EXPECT_FALSE(seguido.contains(partida))
                    << "page " << n << ": " << p.left(k).toStdString() << "|" << p.mid(k).toStdString();
            }
        if (texto.contains(QStringLiteral("Desglossament del pressupost del sol·licitant"))) desglose = n;
    }
    ASSERT_GT(desglose, 0);
    EXPECT_TRUE(Pagina(pdf, desglose).contains(QStringLiteral("Total despeses d'auditoria")));
}

// Typed into the project page; the Catalan title holds letters the pages' code page lacks.
const QString kTitol = QStringLiteral("Sensors d'aigua — Łódź Ελληνικά 日本語");
const QString kTitulo = QStringLiteral("Sensores de agua para regadío");
const QString kTitle = QStringLiteral("Water sensors for smart irrigation");
// Pictographs outside the basic plane, from a font of their own, among letters of the form's font.
const QString kTitleEmoji = QStringLiteral("Water sensors 🚀 for smart 👍 irrigation 😀");

TEST_F(AspectoImpresion, TitlesTypedInAnyScriptPrintAsTypedAndReachTheAgencyAsTyped) {
    Activar(f->window());
    for (const auto& [campo, titulo] :
         {std::pair{"projdescrip", kTitol}, {"projdescrip2", kTitulo}, {"projdescrip3", kTitleEmoji}}) {
        TPBEditEx* e = f->Edit(QString::fromLatin1(campo));
        e->clear();
        TeclearCaracteres(e, titulo);
        QTest::keyClick(e, Qt::Key_Tab);
        ASSERT_EQ(e->text(), titulo) << campo;
    }
    const QString borrador = Borrador();
    const QString final = Final();
    ASSERT_FALSE(final.isEmpty());
    for (const QString& pdf : {borrador, final}) {
        const int n = PaginaCon(pdf, QStringLiteral("Projecte: dades generals"));
        ASSERT_GT(n, 0) << pdf.toStdString();
        const QString texto = Pagina(pdf, n);
        EXPECT_EQ(Linea(texto, QStringLiteral("Títol (català)")), QStringLiteral("Títol (català) ") + kTitol);
        EXPECT_EQ(Linea(texto, QStringLiteral("Títol (castellà)")), QStringLiteral("Títol (castellà) ") + kTitulo);
        EXPECT_EQ(Linea(texto, QStringLiteral("Títol (anglès)")), QStringLiteral("Títol (anglès) ") + kTitleEmoji);
    }

    // The submission document, as the package carries it and as page 1 of a final page set embeds it.
    const auto titulos = [](const QDomDocument& dades) {
        const QDomElement p = dades.documentElement().firstChildElement(QStringLiteral("projecte"));
        return QStringList{p.firstChildElement(QStringLiteral("titolproj")).text(),
                           p.firstChildElement(QStringLiteral("titolprojcast")).text(),
                           p.firstChildElement(QStringLiteral("titolprojang")).text()};
    };
    const QStringList esperados{kTitol, kTitulo, kTitleEmoji};
    QString xml;
    {
        const TLecturasEnvio l = f->LecturasEnvio();
        GenerarXMLSolicitud(TOrigenEnvio{*l.Formulario, *l.Frame, l.Raiz}, QString(), xml);
        BorrarXMLEnvio();
    }
    QDomDocument paquete;
    ASSERT_TRUE(paquete.setContent(xml.toUtf8()));
    EXPECT_EQ(titulos(paquete), esperados);
    const TConjuntoPaginas p = f->GenerarPlantillas(false, QString());
    QDomDocument pagina1;
    ASSERT_TRUE(pagina1.setContent(paginas_prueba::Texto(*p, 0)));
    QDomDocument embebido;
    for (QDomElement e = pagina1.documentElement()
                             .firstChildElement(QStringLiteral("html"))
                             .firstChildElement(QStringLiteral("body"))
                             .firstChildElement(QStringLiteral("div"));
         !e.isNull(); e = e.nextSiblingElement(QStringLiteral("div")))
        if (e.attribute(QStringLiteral("class")) == QLatin1String("dadesxml")) {
            ASSERT_TRUE(embebido.setContent(e.text()));
        }
    EXPECT_EQ(titulos(embebido), esperados);
}

// A summary as long as its memo takes: one paragraph as typed on, three more lines after breaks.
// Unwrapped, its one long line widened the project table until the titles beside it fell off the page.
TEST_F(AspectoImpresion, ALongSummaryWrapsInsideThePageKeepingItsBreaksAndTheTitlesBesideItShow) {
    Activar(f->window());
    const struct {
        const char* Campo;
        QString Fila, Titulo;
    } titulos[] = {
        {"projdescrip", QStringLiteral("Títol (català)"), QStringLiteral("Sensors de reg intel·ligent per a conreus")},
        {"projdescrip2", QStringLiteral("Títol (castellà)"), kTitulo},
        {"projdescrip3", QStringLiteral("Títol (anglès)"), kTitle}};
    for (const auto& [campo, fila, titulo] : titulos) {
        TPBEditEx* e = f->Edit(QString::fromLatin1(campo));
        e->clear();
        Teclear(e, titulo);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    // Fifteen pieces, 2.452 characters with what joins them: the first twelve one paragraph.
    QStringList trozos;
    QString resumen;
    for (int i = 1; i <= 15; ++i) {
        const int largo = i <= 8 ? 163 : 162;
        QString t = QStringLiteral("Tros %1:").arg(i);
        while (t.size() < largo) t += QStringLiteral(" sensors de reg intel·ligent");
        trozos << t.left(largo - 1) + QLatin1Char('.');
        if (i > 1) resumen += QLatin1Char(i <= 12 ? ' ' : '\n');
        resumen += trozos.last();
    }
    ASSERT_EQ(resumen.size(), 2452);
    f->Control<QPlainTextEdit>(QStringLiteral("dadgmem"))->setPlainText(resumen);
    const QString pdf = Borrador();
    // The summary's page and the next, which it may run on to.
    const int n = PaginaCon(pdf, QStringLiteral("Breu resum del projecte"));
    ASSERT_GT(n, 0);
    const QStringList paginas{QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n + 1)};

    for (const auto& t : titulos) EXPECT_EQ(Linea(Pagina(pdf, n), t.Fila), t.Fila + QLatin1Char(' ') + t.Titulo) << t.Campo;

    // Every word lies on the page, inside its right margin.
    const QString cajas =
        Ejecutar(QStringLiteral("pdftotext"), QStringList(paginas) << QStringLiteral("-bbox") << pdf << QStringLiteral("-"));
    static const QRegularExpression ancho(QStringLiteral("<page width=\"([\\d.]+)\""));
    static const QRegularExpression palabra(QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\""));
    const double derecha = ancho.match(cajas).captured(1).toDouble() - 15 / 25.4 * 72;
    ASSERT_GT(derecha, 0);
    int palabras = 0;
    for (auto it = palabra.globalMatch(cajas); it.hasNext(); ++palabras)
        EXPECT_LE(it.next().captured(1).toDouble(), derecha + 1);
    EXPECT_GT(palabras, 300);

    // Every piece is there whole; the paragraph and each line after a break start a line of the page.
    const QString texto = Ejecutar(QStringLiteral("pdftotext"), QStringList(paginas) << pdf << QStringLiteral("-"));
    static const QRegularExpression blancos(QStringLiteral("\\s"));
    const QString seguido = QString(texto).remove(blancos);
    for (int i = 0; i < trozos.size(); ++i) {
        EXPECT_TRUE(seguido.contains(QString(trozos[i]).remove(blancos))) << trozos[i].toStdString();
        if (i == 0 || i >= 12) {
            EXPECT_TRUE(texto.contains(QLatin1Char('\n') + trozos[i].section(QLatin1Char(' '), 0, 1) + QLatin1Char(' ')))
                << trozos[i].toStdString();
        }
    }
}

TEST_F(AspectoImpresion, AParticipantsStaffPageWithoutStaffSaysSoAndTheFinalHasAPlaceToSign) {
    const QString borrador = Borrador();
    const int n = PaginaCon(borrador, QStringLiteral("Dedicació del personal propi al projecte"));
    ASSERT_GT(n, 0);
    EXPECT_TRUE(
        Pagina(borrador, n, false).contains(QStringLiteral("Dedicació del personal propi al projecte\nNo hi ha personal.\n")))
        << Pagina(borrador, n, false).toStdString();
    // A draft is not signed.
    EXPECT_FALSE(Pagina(borrador, 1).contains(QStringLiteral("Signatura:")));
    const QString final = Final();
    ASSERT_FALSE(final.isEmpty());
    const QString p1 = Pagina(final, 1);
    const qsizetype declara = p1.indexOf(QStringLiteral("La persona sotasignada declara"));
    ASSERT_GE(declara, 0);
    EXPECT_GT(p1.indexOf(QStringLiteral("Signatura:")), declara);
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
