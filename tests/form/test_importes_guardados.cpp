// Amounts of a data file edited by hand in the complete valid application: what the
// whole-application check reads is what the submission document and the draft carry. An amount
// stored in another form reads and is sent and printed as the fields write it; one of more digits
// than a number holds is refused by the check like any other that does not read.
#include "FormularioZEMVOPrueba.h"
#include "PaginasPrueba.h"
#include "PlantillasPrueba.h"
#include "SolicitudValidaPrueba.h"
#include "common/UUtilidades.h"
#include "submission/UGeneradorXMLSolicitud.h"
#include "submission/UServiciosEnvio.h"

using namespace zemvo_prueba;
using namespace testing_support;
using namespace paginas_prueba;
namespace sv = solicitud_valida;

namespace {

const QString kImporte =
    QStringLiteral("Ha d'introduir una quantitat positiva i com a màxim amb dos decimals. Per exemple: 12345,67");

// Every stored field of that name, the form's and the annexes', set to that value.
void CambiarCampo(QDomDocument& doc, const QString& nombre, const QString& valor) {
    const QDomNodeList campos = doc.elementsByTagName(QStringLiteral("campo"));
    for (int i = 0; i < campos.size(); ++i) {
        const QDomElement c = campos.at(i).toElement();
        if (c.firstChildElement(QStringLiteral("nombre")).text() != nombre) continue;
        QDomElement v = c.firstChildElement(QStringLiteral("valor"));
        while (v.hasChildNodes()) v.removeChild(v.firstChild());
        v.appendChild(doc.createTextNode(valor));
    }
}

// A cell of the first stored row of every table of that id.
void CambiarCelda(QDomDocument& doc, const QString& tabla, int columna, const QString& valor) {
    const QDomNodeList tablas = doc.elementsByTagName(QStringLiteral("tabla"));
    for (int i = 0; i < tablas.size(); ++i) {
        const QDomElement t = tablas.at(i).toElement();
        if (t.firstChildElement(QStringLiteral("id")).text() != tabla) continue;
        QDomElement c = t.firstChildElement(QStringLiteral("filas"))
                            .firstChildElement(QStringLiteral("fila"))
                            .firstChildElement(QStringLiteral("columna"));
        for (int k = 0; k < columna; ++k) c = c.nextSiblingElement(QStringLiteral("columna"));
        ASSERT_FALSE(c.isNull()) << tabla.toStdString();
        while (c.hasChildNodes()) c.removeChild(c.firstChild());
        c.appendChild(doc.createTextNode(valor));
    }
}

struct ImportesGuardados : FormularioPrueba {
    TFZEMVO* f = nullptr;

    void SetUp() override {
        FormularioPrueba::SetUp();
        sv::PrepararCarpeta(carpeta);
        CopiarPlantillas(carpeta);
        TFZEMVO* llena = sv::CrearYOmplir(*this);
        ASSERT_TRUE(llena);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(Validar(llena), std::vector<Fila>{});
        w->Accion(QStringLiteral("Guardar"))->trigger();
        MessageRecorder rec;
        Cerrar(llena, rec);
    }
    void TearDown() override {
        if (f) {
            MessageRecorder rec(true);
            rec.answer(plat::MsgResult::No);
            Cerrar(f, rec);
        }
        FormularioPrueba::TearDown();
    }

    // The saved application with those stored fields and cells, as a file edited by hand, opened.
    void Reabrir(const std::vector<std::pair<QString, QString>>& campos,
                 const std::vector<std::tuple<QString, int, QString>>& celdas = {}) {
        const QString ruta = RutaFicheroSolicitud(QStringLiteral("valida"));
        QDomDocument doc = LeerDocumentoCifrado(ruta);
        for (const auto& [n, v] : campos) CambiarCampo(doc, n, v);
        for (const auto& [t, c, v] : celdas) CambiarCelda(doc, t, c, v);
        CalcularHash(GetSolicitud(doc));
        GuardarDocumentoCifrado(doc, ruta);
        f = Abrir(QStringLiteral("valida"));
        ASSERT_TRUE(f);
    }

    // The submission document as the send builds it, from the form's own readers.
    QString Documento() {
        const TLecturasEnvio l = f->LecturasEnvio();
        QString xml;
        GenerarXMLSolicitud(TOrigenEnvio{*l.Formulario, *l.Frame, l.Raiz}, QString(), xml);
        BorrarXMLEnvio();
        return xml;
    }
};

}  // namespace

TEST_F(ImportesGuardados, AnAmountStoredInAnotherFormIsSentAndPrintedAsTheFieldsWriteIt) {
    const QString nbsp = QStringLiteral("\u00a0");
    Reabrir({{"solimport", "3,000.50"},
             {"dadesfac", "  1234567.89 "},
             {"dadesact", "500000"},
             {"despesa2019", nbsp + "2.500,00" + nbsp},
             {"despesa2020", "2500.0"},
             {"fitxempfac", "800,000.00"}},
            {{"dmi", 5, "5000"}, {"dmi2", 5, "3,000.00"}, {"GridCapital", 3, "60.0"}, {"GridCapital_par", 3, "100.0"}});
    // The form keeps what the file holds, and the check reads each as the amount it is.
    EXPECT_EQ(f->Edit(QStringLiteral("solimport"))->text(), QStringLiteral("3,000.50"));
    EXPECT_EQ(Validar(f), std::vector<Fila>{});

    const QString xml = Documento();
    for (const char* hoja :
         {"<importsol>3.000,50</importsol>", "<facturacio>1.234.567,89</facturacio>", "<valoractiu>500.000,00</valoractiu>",
          "<plafina>2.500,00</plafina>", "<facturacio>800.000,00</facturacio>", "<dcpercent>60,00</dcpercent>",
          "<dcpercent>100,00</dcpercent>"})
        EXPECT_TRUE(xml.contains(QString::fromLatin1(hoja))) << hoja;
    EXPECT_EQ(xml.count(QStringLiteral("<plafina>2.500,00</plafina>")), 2);
    // A flag indicator, laid out as an amount, is none: the applicant's and the participant's
    // seven yearly sums as they stand.
    EXPECT_EQ(xml.count(QStringLiteral("<CO01>0</CO01>")), 14);
    // No stored text of another form reaches the agency.
    const QStringList guardados{
        QStringLiteral("3,000.50"), QStringLiteral("1234567.89"), QStringLiteral(">500000<"), nbsp,
        QStringLiteral("2500.0"),   QStringLiteral("800,000.00"), QStringLiteral(">5000<"),   QStringLiteral("3,000.00"),
        QStringLiteral(">60.0<"),   QStringLiteral(">100.0<")};
    for (const QString& guardado : guardados) EXPECT_FALSE(xml.contains(guardado)) << guardado.toStdString();

    // The draft prints the same texts.
    const TConjuntoPaginas p = f->GenerarPlantillas(true, QString());
    ASSERT_TRUE(p);
    const QStringList nombres = Nombres(*p);
    const auto pagina = [&](const char* nombre) { return Texto(*p, int(nombres.indexOf(QString::fromLatin1(nombre)))); };
    const QString pag1 = pagina("ZERIVA18_formulari_pag1"), pag24 = pagina("ZERIVA18_formulari_pag2-4"),
                  pag7 = pagina("ZERIVA18_formulari_pag7"), pag8 = pagina("ZERIVA18_formulari_pag8"),
                  empresa = pagina("ZERIVA18_formulariempresa_pag12-14");
    EXPECT_TRUE(pag1.contains(QStringLiteral(">3.000,50<")));
    EXPECT_TRUE(pag24.contains(QStringLiteral(">1.234.567,89<")));
    EXPECT_TRUE(pag24.contains(QStringLiteral(">500.000,00<")));
    EXPECT_EQ(pag7.count(QStringLiteral(">2.500,00<")), 2);
    EXPECT_TRUE(pag8.contains(QStringLiteral(">5.000,00<")));
    EXPECT_TRUE(empresa.contains(QStringLiteral(">800.000,00<")));
    EXPECT_TRUE(empresa.contains(QStringLiteral(">3.000,00<")));
    for (int i = 0; i < p->numDocumentos(); ++i)
        for (const QString& guardado : guardados)
            EXPECT_FALSE(Texto(*p, i).contains(guardado)) << nombres[i].toStdString() << ": " << guardado.toStdString();
}

TEST_F(ImportesGuardados, AnAmountOfMoreDigitsThanANumberHoldsIsRefusedByTheCheck) {
    const QString largo(400, u'9');
    Reabrir({{"solimport", largo}, {"dadesfac", largo}, {"despesa2019", largo}});
    // Kept as the file holds it, for the user to correct.
    EXPECT_EQ(f->Edit(QStringLiteral("solimport"))->text(), largo);
    const std::vector<Fila> filas = Validar(f);
    for (const Fila& e :
         {Fila{"El valor del camp \"import sol·licitat\" no és vàlid. " + kImporte, "solimport", -1},
          Fila{"El valor del camp \"facturació de l'empresa\" no és vàlid. " + kImporte, "dadesfac", -1},
          Fila{"El valor del camp \"despesa subvencionable 2019\" no és vàlid. " + kImporte, "despesa2019", -1}})
        EXPECT_EQ(std::count(filas.begin(), filas.end(), e), 1) << e;
    // The validate command does not call it validated.
    MessageRecorder rec;
    w->Accion(QStringLiteral("Validar"))->trigger();
    EXPECT_FALSE(rec.texts().contains(QStringLiteral("Les dades han estat validades amb èxit.")));
    EXPECT_TRUE(w->ListaErrores()->GetFormVisible());
}
