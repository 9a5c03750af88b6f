#include "DescifradoIndependiente.h"
#include "DispositivoFallido.h"
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "common/UConstantes.h"
#include "common/UTCrypto.h"
#include "common/Uxmlini.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <functional>
#include <stdexcept>

using namespace testing_support;

namespace {

const QString kCabeceraNueva = QStringLiteral(
    "<cabecera><versionform>ZVK18</versionform><versionproy>05/06/2018</versionproy><version>1.0</version>"
    "<hash/><estado/><codigoTAVEK/></cabecera>");

QString sha256Hex(const QByteArray& b) {
    unsigned char d[32];
    SHA256(reinterpret_cast<const unsigned char*>(b.constData()), size_t(b.size()), d);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(d), 32).toHex().toUpper());
}

QStringList ficherosDe(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace

TEST(FicheroDatos, NewDocumentHasTheSixHeaderChildrenInOrderAndNoData) {
    QDomDocument doc = DocumentoVacio();
    TXMLSolicitudType raiz = GetSolicitud(doc);
    EscribirCabeceraNueva(raiz);
    EXPECT_EQ(TextoXML(raiz.Elemento()), QStringLiteral("<solicitud>") + kCabeceraNueva + QStringLiteral("</solicitud>"));
    EXPECT_EQ(TextoFichero(doc), (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<solicitud>") + kCabeceraNueva +
                                  QStringLiteral("</solicitud>"))
                                     .toUtf8());
}

TEST(FicheroDatos, GettersCreateChildrenInTheOrderOfFirstTouch) {
    QDomDocument doc = DocumentoVacio();
    TXMLSolicitudType raiz = GetSolicitud(doc);
    EscribirCabeceraNueva(raiz);
    // Reading a missing element adds it, empty, to the document in memory.
    EXPECT_EQ(raiz.Get_Cabecera().Get_CodigoSeguro(), QString());
    const TXMLDatosType datos = raiz.Get_Datos();
    TXMLTablaType t = datos.Get_Tablas().Add();
    t.Set_Id(QStringLiteral("t1"));
    TXMLFilaType f = t.Get_Filas().Add();
    f.Add(QStringLiteral("a"));
    f.Add(QString());
    f.Insert(0, QStringLiteral("z"));
    TXMLCampoType c = datos.Get_Campos().Add();
    c.Set_Nombre(QStringLiteral("nom"));
    c.Set_Valor(QStringLiteral("x"));
    datos.Get_Anexos();
    EXPECT_EQ(TextoXML(raiz.Elemento()),
              QStringLiteral("<solicitud><cabecera><versionform>ZVK18</versionform><versionproy>05/06/2018</versionproy>"
                             "<version>1.0</version><hash/><estado/><codigoTAVEK/><codigoSeguro/></cabecera><datos>"
                             "<tablas><tabla><id>t1</id><filas><fila><columna>z</columna><columna>a</columna><columna/>"
                             "</fila></filas></tabla></tablas><campos><campo><nombre>nom</nombre><valor>x</valor></campo>"
                             "</campos><anexos/></datos></solicitud>"));
    EXPECT_EQ(f.Count(), 3);
    EXPECT_EQ(f.Get_Columna(1), QStringLiteral("a"));
    f.Delete(0);
    EXPECT_EQ(f.Get_Columna(0), QStringLiteral("a"));
    EXPECT_EQ(datos.Get_Campos().Get_Campo(0).Get_Valor(), QStringLiteral("x"));
    datos.Get_Campos().Clear();
    EXPECT_EQ(datos.Get_Campos().Count(), 0);
}

namespace {
// A field's leaf as the walk by handle copies read it: the leaf in the stored place (first, or after
// "nombre") holding one text node or none as it stands, any other by the first leaf of the name.
QString HojaPorCopias(const QDomElement& campo, const QString& hoja) {
    QDomNode n = campo.firstChild();
    if (hoja == QLatin1String("valor") && n.isElement() && n.nodeName() == QLatin1String("nombre")) n = n.nextSibling();
    if (n.isElement() && n.nodeName() == hoja) {
        const QDomNode t = n.firstChild();
        if (t.isNull()) return QString();
        if (t.isText() && t.nextSibling().isNull()) return t.nodeValue();
    }
    return TextoElemento(campo.firstChildElement(hoja));
}
}  // namespace

// The fields walked with one handle moved along, and each field's name and value read from its
// nodes, are what the walk by handle copies reads, whatever the fields and their leaves hold: text,
// comments and instructions between them, leaves in another order, repeated, missing, empty, of
// CDATA, of several nodes, of elements.
TEST(FicheroDatos, FieldsReadInOneWalkAreWhatTheLookUpsByTagNameRead) {
    QDomDocument d;
    ASSERT_TRUE(
        d.setContent(QStringLiteral("<campos> x <campo><nombre>a</nombre><valor>1</valor></campo><!--campo-->"
                                    "<campo><valor>2</valor><nombre>b</nombre></campo><?campo y?>"
                                    "<otro><campo><nombre>no</nombre></campo></otro>"
                                    "<campo> <nombre>c</nombre><valor>3</valor></campo>"
                                    "<campo><nombre>d<![CDATA[x]]></nombre><valor><![CDATA[4<]]></valor></campo>"
                                    "<campo><!--k--><nombre>e</nombre><valor>5<!--z-->6</valor></campo>"
                                    "<campo><nombre/><valor/></campo>"
                                    "<campo><nombre>f</nombre><otro/><valor>7</valor></campo>"
                                    "<campo><nombre>g</nombre></campo><campo/>"
                                    "<campo><nombre>h</nombre><nombre>h2</nombre><valor>8</valor><valor>9</valor></campo>"
                                    "<campo><?nombre n?><valor>10</valor></campo>"
                                    "<campo><nombre><b>i</b></nombre><valor>v<b>w</b>&amp;</valor></campo>"
                                    "<campo><nombre>j</nombre><valor>11</valor> </campo>"
                                    "<campo><nombre>k</nombre>t<valor>12</valor></campo>"
                                    "</campos>")));
    const QDomElement campos = d.documentElement();
    QStringList esperados;
    for (QDomElement c = campos.firstChildElement(QStringLiteral("campo")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("campo")))
        esperados << HojaPorCopias(c, QStringLiteral("nombre")) << HojaPorCopias(c, QStringLiteral("valor"));
    ASSERT_EQ(esperados.size(), 28);
    QStringList leidos;
    TXMLCamposType(campos).Recorrer([&](const TXMLCampoType& c) {
        leidos << c.Get_Nombre() << c.Get_Valor();
        return true;
    });
    EXPECT_EQ(leidos, esperados);
    EXPECT_EQ(leidos.mid(0, 8), (QStringList{"a", "1", "b", "2", "c", "3", "d", "4<"}));
    // The walk stops where the step says so.
    int vistos = 0;
    TXMLCamposType(campos).Recorrer([&](const TXMLCampoType&) { return ++vistos < 3; });
    EXPECT_EQ(vistos, 3);
    TXMLCamposType(QDomElement()).Recorrer([&](const TXMLCampoType&) { return ++vistos > 0; });
    EXPECT_EQ(vistos, 3);
}

TEST(FicheroDatos, DigestIsSha256OfTheCp1252TextWithAnEmptyHash) {
    QDomDocument doc = DocumentoVacio();
    TXMLSolicitudType raiz = GetSolicitud(doc);
    EscribirCabeceraNueva(raiz);
    TXMLCampoType c = raiz.Get_Datos().Get_Campos().Add();
    c.Set_Nombre(QStringLiteral("nom"));
    c.Set_Valor(QStringLiteral("Sol·licitud € àç"));
    const QString texto = TextoXML(raiz.Elemento());  // hash still empty
    const QString h1 = CalcularHash(raiz);
    EXPECT_EQ(h1, sha256Hex(plat::toCp1252(texto)));
    EXPECT_EQ(raiz.Get_Cabecera().Get_Hash(), h1);
    // A second digest of the unchanged document, with the first one stored, is the same.
    EXPECT_EQ(CalcularHash(raiz), h1);
    // The unchanged check's text is the UTF-8 one and leaves the stored hash in place.
    EXPECT_EQ(TextoComparacion(raiz), texto.toUtf8());
    EXPECT_EQ(raiz.Get_Cabecera().Get_Hash(), h1);
}

// A save serialises once for the digest, the unchanged check's text and the file: what it gives
// must be what they give apart and the serialiser gives, byte for byte, whatever the document holds
// and wherever its hash sits.
TEST(FicheroDatos, OneSerialisationGivesBothDigestsAndTheFileByteForByte) {
    const QString datos = QStringLiteral(
        "<datos><campos><campo><nombre>nom</nombre><valor>Sol·licitud € àç Ω 😀 a&lt;b&#xD;</valor></campo>"
        "<campo><nombre>hash</nombre><valor>no és el de la capçalera</valor></campo></campos></datos>");
    const QString casos[] = {
        // as the program writes it
        QStringLiteral("<solicitud>") + kCabeceraNueva + datos + QStringLiteral("</solicitud>"),
        // a digest already stored, the header after the data
        QStringLiteral("<solicitud>") + datos +
            QStringLiteral("<cabecera><hash>0123</hash><estado>Presentada</estado></cabecera></solicitud>"),
        // no hash element yet, and a second header that is not the one the digest goes into
        QStringLiteral("<solicitud><cabecera><estado/></cabecera>") + datos +
            QStringLiteral("<cabecera><hash>X</hash></cabecera></solicitud>"),
        // a damaged hash holding elements, and no data at all
        QStringLiteral("<solicitud><cabecera><hash><a>1</a>t</hash></cabecera></solicitud>"),
        // an empty root
        QStringLiteral("<solicitud/>"),
    };
    for (const QString& xml : casos) {
        SCOPED_TRACE(xml.toStdString());
        QDomDocument separado = CargarDocumento(xml.toUtf8());
        QDomDocument junto = CargarDocumento(xml.toUtf8());
        const TXMLSolicitudType a = GetSolicitud(separado), b = GetSolicitud(junto);
        const QString hash = CalcularHash(a);
        const QByteArray comparacion = TextoComparacion(a);
        const QByteArray fichero = TextoFichero(separado);

        QByteArray comparacionJunta;
        QByteArray ficheroJunto;
        EXPECT_EQ(CalcularHashes(b, &comparacionJunta, &ficheroJunto), hash);
        EXPECT_EQ(comparacionJunta, comparacion);
        EXPECT_EQ(ficheroJunto, fichero);
        EXPECT_EQ(TextoXML(b.Elemento()), TextoXML(a.Elemento()));
        EXPECT_EQ(hash.size(), 64);
        // Without the file, the digests are the same.
        QByteArray soloComparacion;
        EXPECT_EQ(CalcularHashes(b, &soloComparacion), hash);
        EXPECT_EQ(soloComparacion, comparacion);
    }
}

TEST(FicheroDatos, WrittenFileDeciphersIndependentlyToTheXmlAndReadsBack) {
    TempProgramFolder pf;
    QDomDocument doc = DocumentoVacio();
    TXMLSolicitudType raiz = GetSolicitud(doc);
    EscribirCabeceraNueva(raiz);
    const TXMLCamposType campos = raiz.Get_Datos().Get_Campos();
    struct Caso {
        QString nombre, valor;
    };
    const Caso casos[] = {
        {QStringLiteral("memo"), QStringLiteral("línia 1\r\nlínia 2\r\n")},
        {QStringLiteral("signes"), QStringLiteral("a < b && c > \"d\" 'e'")},
        {QStringLiteral("blanc"), QStringLiteral("   ")},
        {QStringLiteral("fora"), QStringLiteral("Łódź 😀")},
    };
    for (const Caso& k : casos) {
        TXMLCampoType c = campos.Add();
        c.Set_Nombre(k.nombre);
        c.Set_Valor(k.valor);
    }
    CalcularHash(raiz);
    const QString ruta = RutaFicheroSolicitud(QStringLiteral("A"));
    EXPECT_EQ(ruta, pf.file(QStringLiteral("Sol·licituds/A.tvk")));
    GuardarDocumentoCifrado(doc, ruta);

    const QByteArray xifrat = LeerFichero(ruta);
    const QByteArray plano = DescifrarIndependiente(xifrat);
    EXPECT_EQ(xifrat.size(), plano.size() + 24);
    EXPECT_EQ(plano, TextoFichero(doc));
    EXPECT_TRUE(plano.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(plano.contains("<valor>a &lt; b &amp;&amp; c &gt; \"d\" 'e'</valor>"));

    const QDomDocument leido = LeerSolicitud(QStringLiteral("A"));
    const TXMLSolicitudType r2 = GetSolicitud(leido);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r2.Get_Datos().Get_Campos().Get_Campo(i).Get_Nombre(), casos[i].nombre);
        EXPECT_EQ(r2.Get_Datos().Get_Campos().Get_Campo(i).Get_Valor(), casos[i].valor);
    }
    // Read back, the document has the same text, so its digest still matches its header.
    EXPECT_EQ(TextoXML(r2.Elemento()), TextoXML(raiz.Elemento()));
}

TEST(FicheroDatos, ReadingDecipherInMemoryOnly) {
    TempProgramFolder pf;
    QDomDocument doc = DocumentoVacio();
    EscribirCabeceraNueva(GetSolicitud(doc));
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("A")));
    // An application really named "t_A" is not touched by reading "A".
    const QByteArray tA = "contingut de t_A, que no és de cap lectura";
    pf.write(QStringLiteral("Sol·licituds/t_A.tvk"), tA);
    const QStringList abans = ficherosDe(pf.file(QStringLiteral("Sol·licituds")));
    const QDomDocument leido = LeerSolicitud(QStringLiteral("A"));
    EXPECT_EQ(GetSolicitud(leido).Get_Cabecera().Get_Versionform(), QStringLiteral("ZVK18"));
    EXPECT_EQ(pf.read(QStringLiteral("Sol·licituds/t_A.tvk")), tA);
    EXPECT_EQ(ficherosDe(pf.file(QStringLiteral("Sol·licituds"))), abans);
}

TEST(FicheroDatos, UnreadableFilesThrow) {
    TempProgramFolder pf;
    // Missing file: the message gives the system's reason.
    try {
        LeerSolicitud(QStringLiteral("noexisteix"));
        ADD_FAILURE() << "a missing file was read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("No es pot obrir el fitxer \"%1\": No such file or directory")
                                                   .arg(RutaFicheroSolicitud(QStringLiteral("noexisteix"))));
    }
    // Too short for the cipher's container.
    pf.write(QStringLiteral("Sol·licituds/curt.tvk"), "abc");
    EXPECT_THROW(LeerSolicitud(QStringLiteral("curt")), std::runtime_error);
    // A plain, unenciphered file is no XML once deciphered.
    pf.write(QStringLiteral("Sol·licituds/pla.tvk"), TextoFichero(DocumentoVacio()) + QByteArray(40, ' '));
    EXPECT_THROW(LeerSolicitud(QStringLiteral("pla")), std::runtime_error);
    // Enciphered with another passphrase.
    pf.write(QStringLiteral("Sol·licituds/altra.tvk"),
             TCrypto(QStringLiteral("una altra frase")).EncriptarStream(TextoFichero(DocumentoVacio())));
    EXPECT_THROW(LeerSolicitud(QStringLiteral("altra")), std::runtime_error);
    // A document with another root is not an application.
    pf.write(QStringLiteral("Sol·licituds/arrel.tvk"), TCrypto().EncriptarStream("<altre/>"));
    EXPECT_THROW(GetSolicitud(LeerSolicitud(QStringLiteral("arrel"))), std::runtime_error);
}

// The header alone, from the first bytes of a large file or, when they do not hold it, from the
// whole file; a file that cannot be read throws as the full read does.
TEST(FicheroDatos, HeaderAloneReadsWhatTheWholeDocumentSays) {
    TempProgramFolder pf;
    auto escribir = [](const QString& nombre, bool datosAntes, int campos) {
        QDomDocument doc = DocumentoVacio();
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        if (datosAntes) raiz.Get_Datos();
        EscribirCabeceraNueva(raiz);
        raiz.Get_Cabecera().Set_CodigoTAVEK(QStringLiteral("Codi & <més> · €"));
        for (int i = 0; i < campos; ++i) {
            TXMLCampoType c = raiz.Get_Datos().Get_Campos().Add();
            c.Set_Nombre(QStringLiteral("camp%1").arg(i));
            c.Set_Valor(QStringLiteral("valor «%1»").arg(i));
        }
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
        return doc;
    };
    struct Cas {
        const char* nombre;
        bool datosAntes;
        int campos;
    };
    for (const Cas& c : {Cas{"gran", false, 3000}, Cas{"petit", false, 2}, Cas{"datos_primer", true, 3000}}) {
        const QString nombre = QString::fromLatin1(c.nombre);
        const QDomDocument tot = escribir(nombre, c.datosAntes, c.campos);
        const QDomDocument cap = LeerCabeceraCifrada(RutaFicheroSolicitud(nombre));
        EXPECT_EQ(TextoXML(GetSolicitud(cap).Get_Cabecera().Elemento()), TextoXML(GetSolicitud(tot).Get_Cabecera().Elemento()))
            << c.nombre;
    }
    // Damage past the header is left to the full read.
    QByteArray plano = TCrypto().DesencriptarStream(LeerFichero(RutaFicheroSolicitud(QStringLiteral("gran"))));
    plano.replace(plano.size() - 40, 10, "<<<<<<<<<<");
    pf.write(QStringLiteral("Sol·licituds/trencat.tvk"), TCrypto().EncriptarStream(plano));
    EXPECT_EQ(
        GetSolicitud(LeerCabeceraCifrada(RutaFicheroSolicitud(QStringLiteral("trencat")))).Get_Cabecera().Get_Versionform(),
        QStringLiteral("ZVK18"));
    EXPECT_THROW(LeerSolicitud(QStringLiteral("trencat")), std::runtime_error);

    EXPECT_THROW(LeerCabeceraCifrada(RutaFicheroSolicitud(QStringLiteral("noexisteix"))), std::runtime_error);
    pf.write(QStringLiteral("Sol·licituds/curt.tvk"), "abc");
    EXPECT_THROW(LeerCabeceraCifrada(RutaFicheroSolicitud(QStringLiteral("curt"))), std::runtime_error);
    pf.write(QStringLiteral("Sol·licituds/arrel.tvk"),
             TCrypto().EncriptarStream("<altre><cabecera/>" + QByteArray(9000, ' ') + "</altre>"));
    EXPECT_THROW(GetSolicitud(LeerCabeceraCifrada(RutaFicheroSolicitud(QStringLiteral("arrel")))), std::runtime_error);
}

TEST(FicheroDatos, ABrokenWriteLeavesThePreviousFileIntact) {
    TempProgramFolder pf;
    const QString ruta = RutaFicheroSolicitud(QStringLiteral("A"));
    QDomDocument doc = DocumentoVacio();
    EscribirCabeceraNueva(GetSolicitud(doc));
    GuardarDocumentoCifrado(doc, ruta);
    const QByteArray abans = LeerFichero(ruta);

    TXMLCampoType c = GetSolicitud(doc).Get_Datos().Get_Campos().Add();
    c.Set_Nombre(QStringLiteral("nom"));
    c.Set_Valor(QString(5000, QLatin1Char('x')));
    {
        // The disk fills up halfway through the file; the message gives the system's reason.
        EscrituraFallida fallo(QStringLiteral("No queda espai al dispositiu"), -1, 2000);
        try {
            GuardarDocumentoCifrado(doc, ruta);
            ADD_FAILURE() << "the write went through";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("No es pot escriure el fitxer \"%1\": No queda espai al dispositiu").arg(ruta));
        }
    }
    EXPECT_EQ(LeerFichero(ruta), abans);
    EXPECT_EQ(ficherosDe(pf.file(QStringLiteral("Sol·licituds"))), QStringList{QStringLiteral("A.tvk")});
    // The next save goes through.
    GuardarDocumentoCifrado(doc, ruta);
    EXPECT_EQ(DescifrarIndependiente(LeerFichero(ruta)), TextoFichero(doc));
}

TEST(FicheroDatos, ApplicationNamesAndTheCompanionFolder) {
    TempProgramFolder pf;
    const struct {
        QString nombre;
        bool valido;
    } casos[] = {
        {QStringLiteral("A"), true},
        {QStringLiteral("Projecte 2018, v.2"), true},
        {QStringLiteral("Sol·licitud àç"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral(" A"), false},
        {QStringLiteral("A "), false},
        {QStringLiteral(".A"), false},
        {QStringLiteral("A."), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("a:b"), false},
        {QStringLiteral("a*b"), false},
        {QStringLiteral("a?b"), false},
        {QStringLiteral("a\"b"), false},
        {QStringLiteral("a<b"), false},
        {QStringLiteral("a>b"), false},
        {QStringLiteral("a|b"), false},
        {QStringLiteral("a\nb"), false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(NombreSolicitudValido(c.nombre), c.valido) << c.nombre.toStdString();
        if (c.valido) {
            EXPECT_EQ(CarpetaSolicitud(c.nombre), pf.file(QStringLiteral("Sol·licituds/") + c.nombre));
        } else {
            EXPECT_THROW(CarpetaSolicitud(c.nombre), std::runtime_error) << c.nombre.toStdString();
            EXPECT_THROW(RutaFicheroSolicitud(c.nombre), std::runtime_error) << c.nombre.toStdString();
        }
    }
}

// A text nested far deeper than any document of ours is refused before a tree is built of it, by
// every XML reader; one just inside the limit still reads.
TEST(FicheroDatos, DeepNestingIsRefusedByEveryReader) {
    auto anidado = [](int niveles, const char* raiz) {
        QByteArray t = QByteArray("<") + raiz + ">";
        for (int i = 1; i < niveles; ++i) t += "<a>";
        for (int i = 1; i < niveles; ++i) t += "</a>";
        return t + "</" + raiz + ">";
    };
    const QString mensaje = QStringLiteral("El document XML té més de 256 nivells d'elements imbricats.");
    auto rechaza = [&](const std::function<void()>& leer) {
        try {
            leer();
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), mensaje);
        }
    };
    const QByteArray hondo = anidado(100000, "solicitud");
    rechaza([&] { CargarDocumento(hondo); });
    rechaza([&] { CargarDocumento(anidado(257, "solicitud")); });
    rechaza([&] { CargarDocumentoIni(anidado(100000, "ini")); });
    rechaza([&] { CargarDocumentoIni("<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + anidado(300, "ini")); });
    rechaza([&] { ComprobarProfundidadXML(QString::fromLatin1(hondo)); });
    EXPECT_EQ(TextoXML(CargarDocumento(anidado(256, "solicitud")).documentElement()),
              QString::fromLatin1(anidado(256, "solicitud")).replace(QStringLiteral("<a></a>"), QStringLiteral("<a/>")));
    EXPECT_NO_THROW(CargarDocumentoIni(anidado(256, "ini")));
    // A text that is not well-formed is the parser's to report.
    EXPECT_NO_THROW(ComprobarProfundidadXML(QByteArray("<a><b></a>")));
}

// The reading ahead of an open gives what the direct reading gives, by both of its roads: a file of
// up to the limit comes parsed and digested, a larger one as its text, parsed and digested where the
// open goes on; a large file whose body is broken fails there.
TEST(FicheroDatos, AReadingAheadGivesWhatTheDirectReadingGivesForSmallAndLargeFiles) {
    TempProgramFolder pf;
    for (const int campos : {10, 40000}) {
        QDomDocument doc = DocumentoVacio();
        TXMLSolicitudType raiz = GetSolicitud(doc);
        EscribirCabeceraNueva(raiz);
        const TXMLCamposType c = raiz.Get_Datos().Get_Campos();
        for (int i = 0; i < campos; ++i) {
            TXMLCampoType campo = c.Add();
            campo.Set_Nombre(QStringLiteral("camp%1").arg(i));
            campo.Set_Valor(QStringLiteral("Valor del camp %1 amb accents: àç·€").arg(i));
        }
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("A")));
        const bool gran = TextoFichero(doc).size() > kLecturaAnticipadaCompleta;
        EXPECT_EQ(gran, campos > 10);

        const TLecturaSolicitud directa = LeerSolicitudConHashes(QStringLiteral("A"));
        TLecturaSolicitud anticipada = LeerFicheroConHashes(RutaFicheroSolicitud(QStringLiteral("A")));
        EXPECT_EQ(anticipada.Pendiente, gran);
        EXPECT_EQ(anticipada.Documento.isNull(), gran);
        anticipada = CompletarLectura(std::move(anticipada));
        EXPECT_FALSE(anticipada.Pendiente);
        EXPECT_FALSE(directa.Hash.isEmpty());
        EXPECT_EQ(anticipada.Hash, directa.Hash) << campos;
        EXPECT_EQ(anticipada.TextoComparacion, directa.TextoComparacion) << campos;
        EXPECT_FALSE(anticipada.TextoComparacion.isEmpty());
        EXPECT_EQ(anticipada.Documento.toByteArray(-1), directa.Documento.toByteArray(-1)) << campos;
    }
    // Broken past the header: the large road fails when it completes, as the direct reading does.
    QByteArray roto = TextoFichero(LeerSolicitud(QStringLiteral("A")));
    roto.chop(20);
    EscribirFicheroCifrado(roto, RutaFicheroSolicitud(QStringLiteral("A")));
    EXPECT_THROW(LeerSolicitudConHashes(QStringLiteral("A")), std::runtime_error);
    TLecturaSolicitud pendiente = LeerFicheroConHashes(RutaFicheroSolicitud(QStringLiteral("A")));
    ASSERT_TRUE(pendiente.Pendiente);
    EXPECT_THROW(CompletarLectura(std::move(pendiente)), std::runtime_error);
}

// A large file's digests are taken ahead of its parse, where a scan of its text finds the digest's
// element; they serve only where the parse finds the text to be the serialiser's with that element
// there. Each large file read ahead gives what the direct reading gives.
TEST(FicheroDatos, DigestsTakenAheadServeOnlyTheTextTheyWereTakenOf) {
    TempProgramFolder pf;
    QString relleno;
    for (int i = 0; relleno.size() < kLecturaAnticipadaCompleta; ++i)
        relleno += QStringLiteral("<campo><nombre>camp%1</nombre><valor>Valor àç·€ %1</valor></campo>").arg(i);
    const QString datos = QStringLiteral("<datos><campos>") + relleno + QStringLiteral("</campos></datos>");
    const QString cabecera = QStringLiteral("<cabecera><version>1.0</version><hash/><estado/></cabecera>");
    struct TCaso {
        const char* caso;
        QString xml;
        bool indentado;
    };
    const TCaso casos[] = {
        {"as the program saves it", QStringLiteral("<solicitud>") + cabecera + datos + QStringLiteral("</solicitud>"), false},
        {"laid out by hand", QStringLiteral("<solicitud>") + cabecera + datos + QStringLiteral("</solicitud>"), true},
        {"an element of that name before the header's",
         QStringLiteral("<solicitud><datos><hash>x</hash></datos>") + cabecera + datos + QStringLiteral("</solicitud>"), false},
        {"a second header's digest first",
         QStringLiteral("<solicitud><otra><hash>y</hash></otra>") + cabecera + datos + QStringLiteral("</solicitud>"), false},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.caso);
        QDomDocument doc = CargarDocumentoGeneral(c.xml.toUtf8());
        CalcularHash(GetSolicitud(doc));
        QByteArray texto = TextoFichero(doc);
        if (c.indentado) texto.replace("><", ">\n<");
        EscribirFicheroCifrado(texto, RutaFicheroSolicitud(QStringLiteral("A")));
        const TLecturaSolicitud directa = LeerSolicitudConHashes(QStringLiteral("A"));
        TLecturaSolicitud anticipada = LeerFicheroConHashes(RutaFicheroSolicitud(QStringLiteral("A")));
        ASSERT_TRUE(anticipada.Pendiente);
        anticipada = CompletarLectura(std::move(anticipada));
        EXPECT_FALSE(directa.TextoComparacion.isEmpty());
        EXPECT_EQ(anticipada.Hash, directa.Hash);
        EXPECT_EQ(anticipada.TextoComparacion, directa.TextoComparacion);
        EXPECT_EQ(anticipada.Documento.toByteArray(-1), directa.Documento.toByteArray(-1));
    }
    // A file whose digest does not hold keeps none for the unchanged check, by both roads.
    QDomDocument doc =
        CargarDocumentoGeneral((QStringLiteral("<solicitud>") + cabecera + datos + QStringLiteral("</solicitud>")).toUtf8());
    CalcularHash(GetSolicitud(doc));
    EscribirFicheroCifrado(TextoFichero(doc).replace("<hash>", "<hash>0"), RutaFicheroSolicitud(QStringLiteral("A")));
    const TLecturaSolicitud l = CompletarLectura(LeerFicheroConHashes(RutaFicheroSolicitud(QStringLiteral("A"))));
    EXPECT_FALSE(l.Hash.isEmpty());
    EXPECT_TRUE(l.TextoComparacion.isEmpty());
    EXPECT_TRUE(LeerSolicitudConHashes(QStringLiteral("A")).TextoComparacion.isEmpty());
}

// Rows rewritten over what a collection held give the text that clearing it and adding every row
// gives: rows and cells kept, grown and shrunk, and collections that are not rows of text cells as a
// save writes them (text between rows, a CDATA cell, a cell with markup, another element among the rows).
TEST(FicheroDatos, RowsRewrittenInPlaceGiveTheTextOfRowsAddedAfresh) {
    const QList<QStringList> nuevas = {{"a", "", "b&<c>"}, {"", "x"}, {"1", "2", "3", "4"}};
    const struct {
        const char* nombre;
        QString antes;  // the <filas> element's contents before the rewrite
        int filas;      // rows written, taken from nuevas in order
    } casos[] = {
        {"empty", "", 3},
        {"same shape",
         "<fila><columna>a</columna><columna/><columna>q</columna></fila><fila><columna/><columna>x</columna></fila>"
         "<fila><columna>1</columna><columna>2</columna><columna>3</columna><columna>4</columna></fila>",
         3},
        {"more cells and rows before",
         "<fila><columna>z</columna><columna>z</columna><columna>z</columna><columna>z</columna></fila>"
         "<fila><columna>z</columna><columna>z</columna><columna>z</columna></fila>"
         "<fila/><fila><columna>z</columna></fila>",
         2},
        {"fewer cells before", "<fila/><fila><columna>z</columna></fila>", 3},
        {"none written", "<fila><columna>z</columna></fila>", 0},
        {"text between rows", "<fila><columna>z</columna></fila>t<fila/>", 2},
        {"a CDATA cell", "<fila><columna><![CDATA[z]]></columna></fila>", 1},
        {"a cell with markup", "<fila><columna>z<b>y</b></columna></fila>", 1},
        {"another element", "<otro>o</otro><fila><columna>z</columna></fila>", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto filas = [&](QDomDocument& doc) {
            const QString xml = QStringLiteral("<tabla><filas>") + c.antes + QStringLiteral("</filas></tabla>");
            EXPECT_TRUE(doc.setContent(xml));
            return TXMLFilasType(doc.documentElement().firstChildElement(QStringLiteral("filas")));
        };
        QDomDocument afresh, reescrito;
        const TXMLFilasType a = filas(afresh);
        a.Clear();
        for (int i = 0; i < c.filas; ++i) {
            const TXMLFilaType fila = a.Add();
            for (const QString& t : nuevas[i]) fila.Add(t);
        }
        filas(reescrito).Reescribir(c.filas, [&](int i) { return nuevas[i]; });
        EXPECT_EQ(TextoXML(reescrito.documentElement()), TextoXML(afresh.documentElement()));
        EXPECT_EQ(TXMLFilasType(reescrito.documentElement().firstChildElement(QStringLiteral("filas"))).Count(), a.Count());
    }
}
