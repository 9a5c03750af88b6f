// The checker's reply texts: reply words, the numeric table and the search inside a reply, in both
// languages.
#include "checker/UThttpRTC.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// Passes a code, a reply and a language through TextoRespuesta and compares the text it leaves in
// its last argument. The reply is looked at first for an exact word; failing that, a code is
// looked up as a number, and without a code the reply is searched for known fragments. The text
// starts as "antes", so the rows that expect an empty text also prove that an unknown reply clears
// it.
QString texto(const QString& codigo, const QString& respuesta, const QString& idioma) {
    QString t = QStringLiteral("antes");
    TextoRespuesta(codigo, respuesta, idioma, t);
    return t;
}
// Two codes, 12007 and 11001, share this text. The comparison is exact, so the two spaces after
// "habilitada." belong to it.
const QString kSinInternetCat = QStringLiteral(
    "Error transferint dades amb el servidor. comprovi que la seua connexió a internet està habilitada.  Anar a Inici, "
    "Panell de Control, Connexions de Xarxa i comprovi que la seua connexió està habilitada i connectada.");
}  // namespace

TEST(TextosVerificador, CodesAndRepliesInBothLanguages) {
    // The inputs are plain literals converted when the table is run, the reply as UTF-8 and the
    // other two as Latin-1. The expected text is a QString so that a row can use the shared
    // constant.
    struct Caso {
        const char* codigo;
        const char* respuesta;
        const char* idioma;
        QString esperado;
    };
    // An empty language gives Catalan, as the 11001 row shows. A number outside the table gets the
    // general message with the number at its end: "Codi de l'error: 999". After "DECATEGORIA" a
    // number is trimmed and joined to "vact", so " 123 " gives "vact123", while the bare word
    // gives "ok". In the search, the order of the table decides and not the position in the reply:
    // 10061 wins although 10054 is read first.
    const Caso casos[] = {
        {"12007", "", "cat", kSinInternetCat},
        {"11001", "", "", kSinInternetCat},
        {"12007", "", "es",
         QStringLiteral(
             "Error transfiriendo datos con el servidor. Compruebe que su conexión a internet esté habilitada.  "
             "Ir a Inici, Panel de Control, Conexiones de Red y compruebe que su conexión está habilitada y conectada.")},
        {"999", "", "es",
         QStringLiteral("Error transfiriendo datos con el servidor. Compruebe que se encuentra conectado a Internet antes "
                        "de enviar los datos. Código del error: 999")},
        {"999", "", "cat",
         QStringLiteral("Error transferint dades amb el servidor. comprovi que es troba connectat a Internet abans "
                        "d'enviar les dades. Codi de l'error: 999")},
        {"404", "", "cat", QStringLiteral("No s'ha trobat la direcció indicada")},
        {"404", "", "es", QStringLiteral("No se ha encontrado la dirección indicada")},
        {"407", "", "cat",
         QStringLiteral("No es pot accedir al servidor, comprovi que el seu usuari i contrasenya del Proxy són correctes.")},
        {"500", "", "cat", QStringLiteral("Error intern del servidor")},
        {"10061", "", "es",
         QStringLiteral("Error transfiriendo datos con el servidor. Es posible que el servidor no se encuentre disponible en "
                        "este momento. Pruebe a realizar la connexión mas tarde.")},
        {"12157", "", "cat", QStringLiteral("Error a l'intentar realitzar una connexió pel port segur")},
        {"10042", "", "cat", QStringLiteral("L'opció és desconeguda o no suportada ")},
        // Reply words win over the code, compared exactly.
        {"404", "acceso", "cat", QStringLiteral("Vosté no està autoritzat per usar aquest servici.")},
        {"", "version", "es",
         QStringLiteral("Usted tiene instalada la versión ? es necesario que se actualize a la última versión.")},
        {"", "HASHROIN", "cat", QStringLiteral("Error de seguretat, per favor intente-ho mes tard.")},
        {"", "BORRAR", "es", QStringLiteral("Error de configuración del servidor.")},
        {"", "OK", "es", QStringLiteral("ok")},
        {"", "DECATEGORIA", "cat", QStringLiteral("ok")},
        {"", "DECATEGORIA 123 ", "cat", QStringLiteral("vact123")},
        {"", "ok", "cat", QString()},
        // The search inside a reply: first key in the table's order, ignoring case.
        {"", "socket error # 10054 then 10061 later", "cat",
         QStringLiteral("Error transferint dades amb el servidor. És possible que el servidor no es trobe disponible en aquest "
                        "moment. Prove a realitzar la connexió més tard.")},
        {"", "code 12002", "cat", QStringLiteral("Correcte: HTTP 1.1 200 OK")},
        {"", "READ TIMEOUT", "es",
         QStringLiteral("Error transfiriendo datos con el servidor. Compruebe que se encuentra conectado a Internet antes de "
                        "enviar los datos. Descripción del error: Tiempo de respuesta agotado.")},
        {"", "http 404", "cat", QStringLiteral("No s'ha tobat la direcció indicada")},
        {"", "http 404", "es", QStringLiteral("No se ha encontrado la dirección indicada")},
        {"", "nothing known", "cat", QString()},
        {"", "", "cat", QString()},
    };
    // The three inputs are printed on a failure because many rows share the same expected text.
    for (const Caso& c : casos)
        EXPECT_EQ(texto(QString::fromLatin1(c.codigo), QString::fromUtf8(c.respuesta), QString::fromLatin1(c.idioma)),
                  c.esperado)
            << c.codigo << " / " << c.respuesta << " / " << c.idioma;
}

TEST(TextosVerificador, ACodeThatIsNoNumberRaises) {
    // With no reply to go by, the code has to be read as a number, and "PROXY" is none. The error
    // reaches the caller instead of turning into the general message.
    EXPECT_THROW(texto(QStringLiteral("PROXY"), QString(), QStringLiteral("cat")), std::invalid_argument);
    // The same code does no harm when the reply word already settles the text, because the code is
    // then not read at all. Converting the code before looking at the reply would break this.
    EXPECT_EQ(texto(QStringLiteral("PROXY"), QStringLiteral("OK"), QStringLiteral("cat")), QStringLiteral("ok"));
}
