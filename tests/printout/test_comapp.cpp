// The converter's command document: its binding, and loading and saving clear or enciphered.
#include "printout/UUtilXMLComApp.h"

#include "printout/UUtilMSXML.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

namespace {
// A file that cannot be opened reads as an empty array, the same as an empty file, so a missing
// save shows up as a failed content check rather than as an error here.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(ComApp, NewDocumentIsTheBareRootAndChildrenAppearAsFirstTouched) {
    std::optional<QDomDocument> doc = NuevoComApp();
    ASSERT_TRUE(doc.has_value());
    // com is const and still edits the document: QDomDocument and its nodes are handles on shared
    // data, so whatever is set through com shows up when doc is written out below.
    const TXMLComAppType com = GetComApp(*doc);
    EXPECT_EQ(XMLNodo(doc->documentElement()), QStringLiteral("<comApp/>"));

    const TXMLInFilesType in = com.Get_WorkPaths().Get_InFiles();
    in.Add(QStringLiteral("/t/a.xml"));
    in.Add(QStringLiteral("/t/c.xml"));
    // Positions count from zero. The list holds a.xml at 0 and c.xml at 1, so inserting at 1
    // pushes c.xml to 2 and gives a, b, c.
    in.Insert(1, QStringLiteral("/t/b.xml"));
    // Reading an absent leaf creates it, empty, and reads as empty text.
    EXPECT_EQ(com.Get_Response().Get_State(), QString());
    EXPECT_EQ(com.Get_Response().Get_Error().Get_Description(), QString());
    com.Get_Conf().Set_Lang(QStringLiteral("ca"));
    const TXMLInContentType c = com.Get_WorkPaths().Get_InContents().Add();
    c.Set_Format(QStringLiteral("B64"));
    c.Set_Text(QStringLiteral("aG9sYQ=="));
    com.Get_SignaturePDF().Get_Signature().Get_Aspect().Set_PosX(QStringLiteral("10"));
    // The order of the elements is the order of the calls above, reads included: response stands
    // before conf only because its state was read before the language was set. Moving a call
    // changes this text.
    EXPECT_EQ(XMLNodo(doc->documentElement()),
              QStringLiteral("<comApp><workPaths><inFiles><inFile>/t/a.xml</inFile><inFile>/t/b.xml</inFile>"
                             "<inFile>/t/c.xml</inFile></inFiles><inContents><inContent format=\"B64\">aG9sYQ==</inContent>"
                             "</inContents></workPaths><response><state/><error><description/></error></response>"
                             "<conf><lang>ca</lang></conf><signaturePDF><signature><aspect><posX>10</posX></aspect>"
                             "</signature></signaturePDF></comApp>"));
    EXPECT_EQ(in.Count(), 3);
    EXPECT_EQ(in.Get_InFile(1), QStringLiteral("/t/b.xml"));
    EXPECT_EQ(com.Get_WorkPaths().Get_InContents().Get_InContent(0).Get_Format(), QStringLiteral("B64"));
}

TEST(ComApp, SavedClearAsUtf8AndLoadedBack) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Esborrany_Xcomunicacion.xml"));
    std::optional<QDomDocument> doc = NuevoComApp();
    // The text mixes letters outside ASCII, which prove the encoding, with an ampersand and a
    // less-than sign, which would break the XML if they were written unescaped.
    GetComApp(*doc).Get_Response().Get_Error().Set_Description(QStringLiteral("Pàgina 3: símbol € & <fi>"));
    ASSERT_TRUE(GuardarComApp(*doc, ruta));
    const QByteArray bytes = leer(ruta);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("Pàgina 3: símbol € &amp; &lt;fi>").toUtf8()));
    std::optional<QDomDocument> leido = CargarComApp(ruta);
    ASSERT_TRUE(leido.has_value());
    EXPECT_EQ(GetComApp(*leido).Get_Response().Get_Error().Get_Description(), QStringLiteral("Pàgina 3: símbol € & <fi>"));
}

TEST(ComApp, EncipheredFilesReadBackOnlyTheWayTheyWereWritten) {
    QTemporaryDir dir;
    std::optional<QDomDocument> doc = NuevoComApp();
    GetComApp(*doc).Get_Response().Set_State(QStringLiteral("1"));
    // Three ways of writing against three ways of reading give nine pairs, of which only the three
    // equal ones may load. Padding without enciphering is not among the modes tried.
    struct Modo {
        bool cifrado, relleno;
    } const modos[] = {{false, false}, {true, false}, {true, true}};
    for (const Modo& escrito : modos) {
        const QString ruta = dir.filePath(QStringLiteral("c%1%2.xml").arg(escrito.cifrado).arg(escrito.relleno));
        ASSERT_TRUE(GuardarComApp(*doc, ruta, escrito.cifrado, escrito.relleno));
        for (const Modo& leido : modos) {
            SCOPED_TRACE(QStringLiteral("written %1%2 read %3%4")
                             .arg(escrito.cifrado)
                             .arg(escrito.relleno)
                             .arg(leido.cifrado)
                             .arg(leido.relleno)
                             .toStdString());
            std::optional<QDomDocument> d = CargarComApp(ruta, leido.cifrado, leido.relleno);
            const bool igual = escrito.cifrado == leido.cifrado && escrito.relleno == leido.relleno;
            // The check has to be fatal, because the matching case dereferences d right after it.
            ASSERT_EQ(d.has_value(), igual);
            if (igual) {
                EXPECT_EQ(GetComApp(*d).Get_Response().Get_State(), QStringLiteral("1"));
            }
        }
    }
}

TEST(ComApp, FailuresGiveNoDocumentInsteadOfAnError) {
    QTemporaryDir dir;
    EXPECT_FALSE(CargarComApp(dir.filePath(QStringLiteral("no.xml"))).has_value());
    // Each case breaks at a different point: XML cut short, no bytes at all, and well-formed XML
    // whose root is not comApp. The last one shows that parsing alone is not enough to be
    // accepted.
    const struct {
        const char* nombre;
        QByteArray bytes;
    } casos[] = {{"roto.xml", "<comApp><response>"}, {"buit.xml", ""}, {"altre.xml", "<ini><java/></ini>"}};
    for (const auto& c : casos) {
        const QString ruta = dir.filePath(QLatin1String(c.nombre));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_FALSE(CargarComApp(ruta).has_value()) << c.nombre;
        EXPECT_FALSE(CargarComApp(ruta, true, true).has_value()) << c.nombre;
    }
    std::optional<QDomDocument> doc = NuevoComApp();
    // Saving does not create missing folders, so this fails on the path. The next save has a valid
    // path and fails because a default QDomDocument has no root.
    EXPECT_FALSE(GuardarComApp(*doc, dir.filePath(QStringLiteral("no/existeix/c.xml"))));
    EXPECT_FALSE(GuardarComApp(QDomDocument(), dir.filePath(QStringLiteral("c.xml"))));
}

TEST(ComApp, AFailureGivesItsReasonWhenAskedFor) {
    QTemporaryDir dir;
    // The system's wording depends on the locale, so the expected text is taken from strerror
    // instead of being written out.
    const QString sense = QString::fromLocal8Bit(std::strerror(ENOENT));
    QString motivo;
    EXPECT_FALSE(CargarComApp(dir.filePath(QStringLiteral("no.xml")), false, false, &motivo).has_value());
    EXPECT_EQ(motivo, sense);
    const QString roto = dir.filePath(QStringLiteral("roto.xml"));
    QFile f(roto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<comApp><response>");
    f.close();
    EXPECT_FALSE(CargarComApp(roto, false, false, &motivo).has_value());
    // The column is where the input ends: 8 characters of the first tag plus 10 of the second make
    // 18.
    EXPECT_EQ(motivo, QStringLiteral("Premature end of document. (línea 1, columna 18)"));
    motivo.clear();
    EXPECT_FALSE(GuardarComApp(*NuevoComApp(), dir.filePath(QStringLiteral("no/existeix/c.xml")), false, false, &motivo));
    EXPECT_EQ(motivo, sense);
}
