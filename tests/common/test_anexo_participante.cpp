// A participant annex's fields as the list, the submission and the page set read them: by the
// participant's data description, a name in any letter case, its first field counting, every shape
// of a stored field read as the binding reads it, and the document left as it was.
#include "common/AnexoParticipante.h"
#include "common/DescripcionDatos.h"
#include "common/FicheroDatos.h"
#include "common/UNodoXML.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using P = TCampoParticipante;

QDomDocument Anexo(const QString& campos) {
    return CargarDocumento(("<datos_anexo><campos>" + campos + "</campos><tablas/></datos_anexo>").toUtf8());
}

QString Campo(const char* nombre, const char* valor) {
    return QStringLiteral("<campo><nombre>%1</nombre><valor>%2</valor></campo>")
        .arg(QString::fromUtf8(nombre), QString::fromUtf8(valor));
}

}  // namespace

TEST(AnexoParticipante, EveryShapeReadsAsTheBindingReadsItAndTheDocumentStaysAsItWas) {
    const char* const formas[] = {
        "<campo><nombre>fitxempnom</nombre><valor>Empresa &amp; Cia</valor></campo>",
        "<campo><nombre>fsol14</nombre><valor/></campo>",
        "<campo><nombre>a</nombre><valor><![CDATA[x<y]]></valor></campo>",
        "<campo><nombre>a</nombre><valor>un<![CDATA[ dos]]></valor></campo>",
        "<campo><valor>v</valor><nombre>n</nombre></campo>",
        "<campo><valor>v</valor></campo>",
        "<campo><nombre>n</nombre></campo>",
        "<campo><otro/><nombre>n</nombre><valor>v</valor></campo>",
        "<campo><nombre>n<b/></nombre><valor>v<b/>w</valor></campo>",
        "<campo/>",
    };
    for (const char* forma : formas) {
        SCOPED_TRACE(forma);
        const QDomDocument d = Anexo(QString::fromUtf8(forma));
        const QString antes = d.toString(-1);
        QStringList leidos;
        TCamposParticipante(d.documentElement()).Recorrer([&](const QString& nombre, const QDomElement& c) {
            leidos << nombre << TCamposParticipante::Valor(c);
        });
        EXPECT_EQ(d.toString(-1), antes);
        // The binding completes a missing leaf as it reads: it reads a copy.
        const QDomDocument copia = Anexo(QString::fromUtf8(forma));
        const TXMLCampoType c(copia.documentElement().firstChildElement("campos").firstChildElement("campo"));
        EXPECT_EQ(leidos, (QStringList{c.Get_Nombre(), c.Get_Valor()}));
    }
}

TEST(AnexoParticipante, ANameCountsInAnyLetterCaseAndItsFirstFieldCountsAlikeInEveryReading) {
    const QDomDocument d = Anexo(Campo("fitxempsigla", "S1") + Campo("FITXEMNIF", "B1") + Campo("fitxemnif", "B2") +
                                 Campo("fitxempnom", "Empresa") + Campo("validada", "SÍ") + Campo("fitxempnom", "Segona"));
    const TCamposParticipante campos(d.documentElement());
    EXPECT_EQ(campos.Valor(P::fitxemnif), "B1");
    EXPECT_EQ(campos.Valor(P::fitxempnom), "Empresa");
    EXPECT_EQ(campos.Valor(QStringLiteral("FitxEmpNom")), "Empresa");
    EXPECT_EQ(campos.Valor(P::fsol14), "");
    EXPECT_EQ(campos.Valor(QStringLiteral("fitxemp")), "");

    // The list's walk, which stops once it has met them all, finds the same fields.
    constexpr P buscados[] = {P::fitxemnif, P::fitxempnom, P::validada, P::fsol14};
    QDomElement e[std::size(buscados)];
    TCamposParticipante(d.documentElement()).Buscar(buscados, e);
    EXPECT_EQ(TCamposParticipante::Valor(e[0]), "B1");
    EXPECT_EQ(TCamposParticipante::Valor(e[1]), "Empresa");
    EXPECT_EQ(TCamposParticipante::Valor(e[2]), "SÍ");
    EXPECT_TRUE(e[3].isNull());
    EXPECT_EQ(TCamposParticipante::Valor(e[3]), "");

    // By names built by rule, as the totals look: the same fields.
    const QString nombres[] = {QStringLiteral("FitxEmpNom"), QStringLiteral("fitxemnif"), QStringLiteral("perstotal")};
    QDomElement n[std::size(nombres)];
    TCamposParticipante(d.documentElement()).Buscar(nombres, n);
    EXPECT_EQ(TCamposParticipante::Valor(n[0]), "Empresa");
    EXPECT_EQ(TCamposParticipante::Valor(n[1]), "B1");
    EXPECT_TRUE(n[2].isNull());

    // The walk of the frame's load and the page set: each name's first field, in stored order.
    QStringList recorridos;
    campos.Recorrer(
        [&](const QString& nombre, const QDomElement& c) { recorridos << nombre + '=' + TCamposParticipante::Valor(c); });
    EXPECT_EQ(recorridos, (QStringList{"fitxempsigla=S1", "FITXEMNIF=B1", "fitxempnom=Empresa", "validada=SÍ"}));

    // An annex without fields, or no annex at all, reads as empty.
    EXPECT_EQ(TCamposParticipante(Anexo({}).documentElement()).Valor(P::fitxemnif), "");
    EXPECT_EQ(TCamposParticipante(QDomElement()).Valor(P::fitxemnif), "");
}

TEST(AnexoParticipante, AFilterChoosesWhichStoredNamesCountEachAskedOnce) {
    // The submission counts only the frame's fields, told apart as written.
    struct TSoloMinusculas final : TCamposParticipante::IFiltro {
        QStringList Preguntados;
        bool Admite(const QString& nombre, size_t) override {
            Preguntados << nombre;
            return nombre == nombre.toLower();
        }
    } filtro;
    const QDomDocument d =
        Anexo(Campo("FITXEMNIF", "B1") + Campo("fitxemnif", "B2") + Campo("fitxemnif", "B3") + Campo("Fitxempnom", "Empresa"));
    const TCamposParticipante campos(d.documentElement(), &filtro);
    EXPECT_TRUE(filtro.Preguntados.isEmpty());  // nothing is read before a field is asked for
    EXPECT_EQ(campos.Valor(P::fitxemnif), "B2");
    EXPECT_EQ(campos.Valor(P::fitxempnom), "");
    EXPECT_EQ(filtro.Preguntados, (QStringList{"FITXEMNIF", "fitxemnif", "Fitxempnom"}));
}

TEST(DescripcionDatos, EveryParticipantFieldHasANameOfItsOwnInAnyLetterCase) {
    QSet<QString> vistos;
    for (int i = 0; i < datos::kNumCamposParticipante; ++i) {
        const QString nombre = QString::fromLatin1(datos::Nombre(P(i)));
        EXPECT_FALSE(vistos.contains(nombre.toLower())) << nombre.toStdString();
        vistos.insert(nombre.toLower());
    }
}
