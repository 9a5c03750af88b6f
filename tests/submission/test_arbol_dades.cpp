// The submission document's own tree against the DOM binding it stands in for, and the field
// names of the participant annexes against the lower-case forms they stand for.
#include "common/UNombresCampo.h"
#include "submission/UXML2012.h"

#include <QDomDocument>
#include <gtest/gtest.h>

namespace {

// Builds one document through two bindings and requires the same values read back and the same
// bytes written, then checks how field names compare, hash and are kept in a growing table.
// Construir is a template so that one sequence of calls drives both bindings, and it returns what
// it read so that getters are compared too. The name tests take QString::toLower as the reference
// for MismoNombre and HashMinusculas. The table test needs those two to agree, because a lookup
// receives its hash from the caller.
const QString kPar = QString::fromUtf16(u"cara \U0001F600 i creu");               // a surrogate pair
// The surrogate is added as a QChar because a string literal can't name one by a universal
// character name. It has no valid UTF-8 form, so both bindings must settle on the same
// replacement.
const QString kSolo = QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y");  // a lone surrogate

// One document built through either binding: leaves set, set twice, set empty, only read; items
// added to collections, a collection only touched, children reached again through their getters.
template <class TDades>
QStringList Construir(const TDades& dades, const QString& texto) {
    QStringList leido;
    for (int k = 0; k < 2; ++k) {
        const auto p = dades.Add();
        // Markup characters go in first and are replaced by texto below, so nothing of this value
        // may remain in the output.
        p.Set_Titolproj(QStringLiteral("Peces & <compòsits> >"));
        p.Set_Codipls(QString());
        // Reads a leaf that was never set; both bindings must return the same and write the same
        // afterwards.
        leido << p.Get_Datasol();
        p.Set_Nemp(QStringLiteral(" "));
        p.Set_Titolproj(texto);
        leido << p.Get_Titolproj();
        (void)p.Get_Docs();
        p.Get_Activitats().Add();
        // The first activity stays empty and the second takes k, so Get_Activitat(1), which counts
        // from zero, reads "0" in the first pass and "1" in the second.
        p.Get_Activitats().Add().Set_Numact(QString::number(k));
        const auto e = p.Get_Empreses().Add();
        e.Set_Pressupost(QString());
        for (int f = 0; f < 2; ++f) {
            const auto catcon = e.Get_Fases().Add().Get_Pressupost().Add();
            catcon.Set_Categoria(QStringLiteral("Recerca"));
            catcon.Get_Detallscostos().Add().Set_Detallnom(QStringLiteral("a&b"));
            catcon.Get_Detallscostos().Add();
        }
        for (int y = 0; y < 3; ++y) {
            // Get_Indicadors is called anew on each turn and must reach the same node, so that the
            // three years gather under one parent.
            const auto anys = e.Get_Indicadors().Get_Anys().Add();
            anys.Set_RIS3_05_1(QString::number(y));
            // Gives "200", "201" and "202": the digit replaces %1 after the fixed 20.
            anys.Set_Any(QStringLiteral("20%1").arg(y));
            anys.Set_CO01(QString());
        }
        e.Get_Indicadors().Set_Obsfeder(QStringLiteral("a\r\nb\r\n"));
        e.Set_Nom(QStringLiteral("Empresa"));
        // Setting a null text after a real one must leave the leaf as the DOM leaves it, not with
        // the old name.
        e.Set_Nom(QString());
        leido << QString::number(p.Get_Activitats().Count()) << p.Get_Activitats().Get_Activitat(1).Get_Numact();
    }
    // Two passes add two projects, so the last entry is "2".
    leido << QString::number(dades.Count());
    return leido;
}

}  // namespace

TEST(ArbolDades, TheTreeWritesWhatTheDomWritesOfTheSameDocument) {
    for (const QString& texto : {QStringLiteral("Títol"), QString(), kPar, kSolo}) {
        // A QDomDocument is a shared handle, so Construir changes this tree even though the
        // variable is const.
        const QDomDocument dom = UXML2012::NuevoDocumentoDades();
        const QStringList leidoDom = Construir(UXML2012::GetDades(dom), texto);
        UXML2012::arbol::TArbolDades arbol;
        const QStringList leidoArbol = Construir(arbol.Dades(), texto);
        EXPECT_EQ(leidoArbol, leidoDom);

        const QByteArray esperado = UXML2012::TextoDadesRellenado(dom);
        EXPECT_EQ(arbol.TextoRellenado(), esperado);
        QString xml;
        QByteArray utf8;
        arbol.TextoRellenado(xml, utf8);
        EXPECT_EQ(utf8, esperado);
        // The text form is compared with the decoded bytes. Decoding UTF-8 never yields a lone
        // surrogate, so with kSolo the text must already hold the replacement.
        EXPECT_EQ(xml, QString::fromUtf8(esperado));
    }
}

TEST(ArbolDades, TheTreeKeepsTheBindingsErrors) {
    UXML2012::arbol::TArbolDades arbol;
    const auto docs = arbol.Dades().Add().Get_Docs();
    docs.Add();
    // With one item, 0 is the sole valid index: 1 is just past the end and -1 just before the
    // start.
    EXPECT_THROW(docs.Get_Doc(1), std::out_of_range);
    EXPECT_THROW(docs.Get_Doc(-1), std::out_of_range);
    // A default-built handle belongs to no tree: writing through it throws, while counting gives
    // 0.
    EXPECT_THROW(UXML2012::arbol::TXMLDocType().Set_Tipdoc(QStringLiteral("x")), std::runtime_error);
    EXPECT_EQ(UXML2012::arbol::TXMLDocsType().Count(), 0);
}

namespace {
using namespace nombres_campo;

// Names alike and unlike in letter case, within ASCII and beyond it: the Kelvin sign lowers to
// "k", the dotted capital I to two units, the sharp s stays.
QStringList Nombres() {
    // The null name must work like any other. The punctuation names use the units beside A-Z and
    // a-z: @ and ` differ by 0x20 as letter cases do, yet must stay distinct.
    QStringList n = {QString(),
                     QStringLiteral("fitxempnom"),
                     QStringLiteral("FITXEMPNOM"),
                     QStringLiteral("FitxEmpNom"),
                     QStringLiteral("fitxempnom_2"),
                     QStringLiteral("fitxempno"),
                     QStringLiteral("@[`{"),
                     QStringLiteral("`@{["),
                     QString::fromUtf16(u"k"),
                     QString::fromUtf16(u"K"),
                     QString::fromUtf16(u"\u212A"),
                     QString::fromUtf16(u"\u212Aey_a"),
                     QString::fromUtf16(u"KEY_A"),
                     QString::fromUtf16(u"\u0130"),
                     QString::fromUtf16(u"i\u0307"),
                     QString::fromUtf16(u"I\u0307"),
                     QString::fromUtf16(u"i"),
                     QString::fromUtf16(u"stra\u00DFe"),
                     QString::fromUtf16(u"STRA\u00DFE"),
                     QString::fromUtf16(u"\u00C0via"),
                     QString::fromUtf16(u"\u00E0VIA")};
    return n;
}
}  // namespace

TEST(NombresCampo, NamesCompareAndHashAsTheirLowerCaseForms) {
    const QStringList nombres = Nombres();
    for (const QString& a : nombres)
        for (const QString& b : nombres) {
            // Each ordered pair is tried, a name with itself included, so the comparison is also
            // checked with its arguments swapped.
            const bool iguales = a.toLower() == b.toLower();
            EXPECT_EQ(MismoNombre(a, b), iguales) << a.toStdString() << " / " << b.toStdString();
            // Equal names need equal hashes, but different names may share one, so nothing is
            // asked of the hash otherwise.
            if (iguales) {
                EXPECT_EQ(HashMinusculas(a), HashMinusculas(b)) << a.toStdString() << " / " << b.toStdString();
            }
        }
    // Every ASCII unit at every place of a group of four units and of the rest after it.
    for (char16_t c = 1; c < 0x80; ++c)
        for (int largo = 1; largo <= 9; ++largo)
            for (int i = 0; i < largo; ++i) {
                QString s(largo, QLatin1Char('m'));
                s[i] = QChar(c);
                bool ascii = false;
                // The reference hashes text that is already in lower case, so a slip in the
                // folding done inside HashMinusculas shows as a difference.
                EXPECT_EQ(HashMinusculas(s), HashUnidades(s.toLower(), false, ascii)) << int(c) << " " << largo << " " << i;
                EXPECT_TRUE(MismoNombre(s, s.toUpper()));
                EXPECT_EQ(HashMinusculas(s), HashMinusculas(s.toUpper()));
            }
}

TEST(NombresCampo, TheFirstOfANameStaysWhileTheTableGrows) {
    // Starting from 4, a thousand names force the table to grow many times while its entries must
    // stay findable.
    TTablaNombres<int, MismoNombre> tabla(4);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(tabla.Insertar(QStringLiteral("campo%1").arg(i), i));
        // The same name in capitals is refused and its value dropped. The negated value would
        // reveal an overwrite from i = 1 on, since -0 is 0.
        EXPECT_FALSE(tabla.Insertar(QStringLiteral("CAMPO%1").arg(i), -i));
    }
    // The Kelvin sign lowers to k, so this name is "key": KEY is then a duplicate, and the lookup
    // below must give 7, not 8.
    EXPECT_TRUE(tabla.Insertar(QString::fromUtf16(u"\u212Aey"), 7));
    EXPECT_FALSE(tabla.Insertar(QStringLiteral("KEY"), 8));
    for (int i = 0; i < 1000; ++i) {
        const QString n = QStringLiteral("Campo%1").arg(i);
        // A third spelling is looked up, with its hash worked out here; a hash that depended on
        // case would miss the entry.
        const int* v = tabla.Buscar(n, HashMinusculas(n));
        ASSERT_TRUE(v) << i;
        EXPECT_EQ(*v, i);
    }
    const QString clave = QStringLiteral("key");
    ASSERT_TRUE(tabla.Buscar(clave, HashMinusculas(clave)));
    EXPECT_EQ(*tabla.Buscar(clave, HashMinusculas(clave)), 7);
    // One past the last name inserted, campo999.
    const QString ausente = QStringLiteral("campo1000");
    EXPECT_FALSE(tabla.Buscar(ausente, HashMinusculas(ausente)));
}
