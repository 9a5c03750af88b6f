// The page set of the complete valid application, built by the form from the shipped templates:
// every value the user typed is on its page, in the page text and in the drawn PDF.
#include "FormularioZEMVOPrueba.h"
#include "PaginasPrueba.h"
#include "PlantillasPrueba.h"
#include "SolicitudValidaPrueba.h"
#include "common/UUtilidades.h"

#include <QDir>
#include <QRegularExpression>

using namespace zemvo_prueba;
using namespace testing_support;
using namespace paginas_prueba;
namespace sv = solicitud_valida;

namespace {

const QString kPag1 = QStringLiteral("ZERIVA18_formulari_pag1");
const QString kPag24 = QStringLiteral("ZERIVA18_formulari_pag2-4");
const QString kPag7 = QStringLiteral("ZERIVA18_formulari_pag7");
const QString kPag8 = QStringLiteral("ZERIVA18_formulari_pag8");
const QString kEmpresa = QStringLiteral("ZERIVA18_formulariempresa_pag12-14");

struct PaginasSolicitud : FormularioPrueba {
    TFZEMVO* f = nullptr;

    void SetUp() override {
        FormularioPrueba::SetUp();
        sv::PrepararCarpeta(carpeta);
        CopiarPlantillas(carpeta);
        f = sv::CrearYOmplir(*this);
        ASSERT_TRUE(f);
        ASSERT_FALSE(HasFatalFailure());
    }

    // What the user typed, by the page it is printed on (some fields show it in lower or upper case).
    static QList<std::pair<QString, QString>> Tecleado() {
        QList<std::pair<QString, QString>> r;
        const auto de = [&r](const QString& pagina, const auto& valores) {
            for (const sv::TValor& v : valores) r.append({pagina, QString::fromUtf8(v.Valor)});
        };
        de(kPag1, sv::kSolicitud);
        de(kPag24, sv::kEmpresa);
        de(kPag24, sv::kElegidosEmpresa);
        de(kPag24, sv::kProyecto);
        de(kPag7, sv::kAnyosSolicitante);
        de(kEmpresa, sv::kParticipante);
        de(kEmpresa, sv::kElegidosParticipante);
        de(kEmpresa, sv::kAnyosParticipante);
        r.append({kPag1, QString::fromUtf8(sv::kMesFirma).trimmed()});
        r.append({kPag1, QStringLiteral("micro")});
        r.append({kEmpresa, QStringLiteral("micro")});
        r.append({kPag24, QString::fromUtf8(sv::kResumen)});
        for (const char* a : sv::kActividad) r.append({kPag24, QString::fromUtf8(a)});
        for (const auto& a : sv::kAccionistas) r.append({kPag24, QString::fromUtf8(a[0])});
        for (const auto& a : sv::kAccionistasParticipante) r.append({kEmpresa, QString::fromUtf8(a[0])});
        r.append({kPag8, QString::fromUtf8(sv::kGastoSolicitante.Descripcion)});
        r.append({kEmpresa, QString::fromUtf8(sv::kGastoParticipante.Descripcion)});
        r.append({kPag24, QString::fromLatin1(sv::kMemoria)});
        return r;
    }
};

// The placeholders a page still holds after its build.
QStringList Restantes(const QString& pagina) {
    QStringList r;
    static const QRegularExpression re(QStringLiteral("#[A-Za-z][A-Za-z0-9_]*#"));
    for (auto it = re.globalMatch(pagina); it.hasNext();) r << it.next().captured(0);
    return r;
}

TEST_F(PaginasSolicitud, DraftHoldsEveryTypedValueOnItsPageAndNoPlaceholder) {
    const TConjuntoPaginas p = f->GenerarPlantillas(true, QString());
    ASSERT_TRUE(p);
    // No staff of the applicant: no applicant personnel page; the participant has one, without blocks.
    EXPECT_EQ(Nombres(*p),
              (QStringList{kPag1, kPag24, QStringLiteral("ZERIVA18_formulari_pag6"), QStringLiteral("ZERIVA18_formulari_pag61"),
                           kPag7, kPag8, QStringLiteral("ZERIVA18_formulariindicadors_pag5"), kEmpresa,
                           QStringLiteral("ZERIVA18_personal"), QStringLiteral("ZERIVA18_formulariindicadors_pag5emp")}));
    const QStringList nombres = Nombres(*p);
    for (const auto& [pagina, valor] : Tecleado())
        EXPECT_TRUE(Texto(*p, int(nombres.indexOf(pagina))).contains(EscaparXML(valor), Qt::CaseInsensitive))
            << pagina.toStdString() << ": " << valor.toStdString();
    for (int i = 0; i < p->numDocumentos(); ++i) EXPECT_EQ(Restantes(Texto(*p, i)), QStringList()) << nombres[i].toStdString();
    // A draft: no code, no barcode, no data block, no report; what prints only finally is hidden.
    const QString pag1 = Texto(*p, 0);
    EXPECT_TRUE(pag1.contains(QStringLiteral(".buttonimprimir{display:none;")));
    EXPECT_TRUE(pag1.contains(QStringLiteral("<content></content>")));
    EXPECT_TRUE(pag1.contains(QStringLiteral("<p class=\"textomio1\"></p>")));
    EXPECT_TRUE(pag1.contains(QStringLiteral("<b>Codi OXALU: </b>")));
    EXPECT_EQ(p->numAnexos(), 0);
    // The participant has no staff: its personnel page carries no block.
    EXPECT_FALSE(Texto(*p, 8).contains(QStringLiteral("Breu curriculum vitae")));
    EXPECT_TRUE(Texto(*p, 8).contains(QStringLiteral("Dedicació del personal propi al projecte")));
    // The participant's number in the list of annexes.
    EXPECT_TRUE(Texto(*p, 7).contains(QStringLiteral("Empresa participant núm. 1<")));
}

TEST_F(PaginasSolicitud, FinalBuildCarriesTheCodeTheBarcodeAndTheReport) {
    f->AsignarCabeceraEnvio(QStringLiteral("2018/000123"), QStringLiteral("Presentada"), QString());
    {
        const TConjuntoPaginas p = f->GenerarPlantillas(false, QString());
        const QString pag1 = Texto(*p, 0);
        EXPECT_TRUE(pag1.contains(QStringLiteral("Codi OXALU: ZERIVA 2018/000123<")));
        EXPECT_FALSE(pag1.contains(QStringLiteral("display:none;border")));
        // The submission document, escaped, in the data block; its clear copy is gone.
        const qsizetype bloque = pag1.indexOf(QStringLiteral("<p class=\"textomio1\">&lt;"));
        ASSERT_GE(bloque, 0);
        EXPECT_GT(pag1.indexOf(QStringLiteral("B87654323"), bloque), bloque);
        EXPECT_FALSE(QFile::exists(carpeta.file(QStringLiteral("xml_envio.xml"))));
        QImage barras;
        HtmlDibujable(pag1, &barras);
        EXPECT_EQ(barras.size(), QSize(300, 37));
        ASSERT_EQ(p->numAnexos(), 1);
        EXPECT_EQ(p->anexo(0)->nombre(), QString::fromLatin1(sv::kMemoria));
        EXPECT_EQ(p->datosAnexo(0).value_or(QByteArray()), QByteArray("%PDF-1.4\n%%EOF\n"));
    }
    {
        // The package's build prints the code it is given; the locally coded one has no barcode.
        const TConjuntoPaginas p = f->GenerarPlantillasSinCodigo(false, QStringLiteral("L-1"));
        const QString pag1 = Texto(*p, 0);
        EXPECT_TRUE(pag1.contains(QStringLiteral("Codi OXALU: ZERIVA L-1<")));
        EXPECT_TRUE(pag1.contains(QStringLiteral("<content></content>")));
    }
}

TEST_F(PaginasSolicitud, DraftDrawnAsPdfShowsEveryTypedValue) {
    const TConjuntoPaginas p = f->GenerarPlantillas(true, QString());
    const QString pdf = qEnvironmentVariableIsSet("ZERIVA_PAGINAS_PDF") ? qEnvironmentVariable("ZERIVA_PAGINAS_PDF")
                                                                        : carpeta.file(QStringLiteral("PDF/esborrany.pdf"));
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    Pdf(*p, pdf);
    QString text = TextoPdf(pdf).simplified();
    ASSERT_FALSE(text.isEmpty());
    for (const auto& [pagina, valor] : Tecleado())
        EXPECT_TRUE(text.contains(valor.simplified(), Qt::CaseInsensitive))
            << pagina.toStdString() << ": " << valor.toStdString();
}

}  // namespace
