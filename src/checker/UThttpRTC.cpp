/*
 * Turns a failure code or a reply text into one Catalan or Spanish sentence for the user. Fixed
 * tables hold the sentences: one keyed by whole reply words, one by numeric codes, and one by
 * fragments to look for inside a longer reply. TextoRespuesta consults them in that order and
 * stops at the first match, and the fragment table borrows most of its sentences from the numeric
 * one. The tables are constant, so calls share no changing state.
 */
#include "checker/UThttpRTC.h"

#include <stdexcept>

namespace {

// One sentence in both languages, stored as UTF-8 because enIdioma decodes it that way. Both
// pointers are null in a row written with empty braces, which only the fragment table may contain;
// enIdioma does not expect such a row.
struct TTexto {
    const char* cat;
    const char* es;
};

struct TFilaNumero {
    int codigo;
    TTexto texto;
};

// The same row type serves two kinds of matching: kPalabras compares the whole reply with the
// word, while kBusqueda looks for the word anywhere in the reply.
struct TFilaPalabra {
    const char* palabra;
    TTexto texto;
};

// clang-format off
const TFilaPalabra kPalabras[] = {
    {"acceso",      {"Vosté no està autoritzat per usar aquest servici.", "Usted no esta autorizado para usar este servicio."}},
    {"version",     {"Vosté te instal·lada la versió ? és necessari que s'actualitzi a l'última versió.",
                     "Usted tiene instalada la versión ? es necesario que se actualize a la última versión."}},
    {"HASHROIN",    {"Error de seguretat, per favor intente-ho mes tard.", "Error de seguridad, por favor intentelo más tarde."}},
    {"BORRAR",      {"Error de configuració del servidor.", "Error de configuración del servidor."}},
    {"OK",          {"ok", "ok"}},
    {"DECATEGORIA", {"ok", "ok"}},
};

// Sentences used by more than one code are defined once and copied into the rows below, so they
// have to stand above kNumeros. A change here alters each row that names the constant; this one
// serves both 403 and 407.
const TTexto kProxy = {"No es pot accedir al servidor, comprovi que el seu usuari i contrasenya del Proxy són correctes.",
                       "No se puede acceder al servidor, compruebe que su usuario y contraseña del Proxy son correctos."};
const TTexto kTallafocs = {"Error transferint dades amb el servidor. És possible que un tallafocs del seu sistema operatiu o antivirus estigui bloquejant la connexió. Deshabiliti el tallafocs o configure'l per a permetre l'accés de l'aplicació.",
                           "Error transfiriendo datos con el servidor. Es posible que un cortafuegos de su sistema operativo o antivirus esté bloqueando la conexión. Deshabilite el cortafuegos o configurelo para permitir el acceso de la aplicación."};
const TTexto kReiniciada = {"La connexió de xarxa ha estat reiniciada.", "La conexión de red ha sido reiniciada."};
const TTexto kNoDisponible = {"Error transferint dades amb el servidor. És possible que el servidor no es trobe disponible en aquest moment. Prove a realitzar la connexió més tard.",
                              "Error transfiriendo datos con el servidor. Es posible que el servidor no se encuentre disponible en este momento. Pruebe a realizar la connexión mas tarde."};
const TTexto kSinInternet = {"Error transferint dades amb el servidor. comprovi que la seua connexió a internet està habilitada.  Anar a Inici, Panell de Control, Connexions de Xarxa i comprovi que la seua connexió està habilitada i connectada.",
                             "Error transfiriendo datos con el servidor. Compruebe que su conexión a internet esté habilitada.  Ir a Inici, Panel de Control, Conexiones de Red y compruebe que su conexión está habilitada y conectada."};

// The codes are unique, so the order of the rows has no effect on the result. Several rows also
// supply the text for keys of kBusqueda that have none of their own: removing such a row would
// leave TextoRespuesta dereferencing a null pointer.
const TFilaNumero kNumeros[] = {
    {200,   {"ok", "ok"}},
    {403,   kProxy},
    {407,   kProxy},
    {404,   {"No s'ha trobat la direcció indicada", "No se ha encontrado la dirección indicada"}},
    {500,   {"Error intern del servidor", "Error interno en el servidor"}},
    {502,   {"No s'ha trobat la direcció indicada (gateway o proxy)", "No se ha encontrado la dirección indicada (gateway o proxy)"}},
    {503,   {"Servici no disponible", "Servicio no disponible"}},
    {504,   {"El servidor remot no pot ser trobat a causa de la configuració del Proxy.", "El servidor remoto no pudo ser encontrado debido a la configuración del Proxy."}},
    {10022, kTallafocs},
    {12029, kTallafocs},
    {10025, {"La IP proveïda no és vàlida o el Servidor no existeix.", "La IP proveída no es válida o el Servidor no existe."}},
    {10038, {"Socket invàlid o no connectat al sistema remot .", "Socket invalido o no conectado al sistema remoto."}},
    {10039, {"Es requereix una adreça de destinació.", "Se requiere una dirección de destino."}},
    {10041, {"El port especificat és de socket incorrecte.", "El puerto especificado es de socket incorrecto."}},
    {10042, {"L'opció és desconeguda o no suportada ", "La opción es desconocida o no soportada."}},
    {10043, {"El port especificat no està suportat.", "El puerto especificado no está soportado."}},
    {10048, {"L'adreça especificada ja està en ús.", "La dirección especificada ya está en uso."}},
    {10049, {"L'adreça especificada no està disponible .", "La dirección especificada no está disponible."}},
    {10050, {"La xarxa no està disponible", "La red no está disponible."}},
    {10051, {"La xarxa no és assolible.", "La red no es alcanzable."}},
    {10052, kReiniciada},
    {12031, kReiniciada},
    {10053, {"La connexió actual ha estat acabada per la xarxa o per l'intermediari.", "La conexión actual ha sido terminada por la red o por el intermediario."}},
    {10054, {"Connexió rebutjada pel seu ordinador. Revise la configuració d'internet i torne a provar-ho.", "Conexión rechazada per su ordenador. Revise la configuración de internet y vuelva a provarlo."}},
    {10055, {"No hi ha espai en el buffer. El socket no es pot connectar.", "No hay espacio en el Buffer. El socket no se puede conectar."}},
    {10056, {"El socket ja està connectat.", "El socket ya está conectado."}},
    {10057, {"El socket actual no s'ha connectat .", "El socket actual no se ha conectado."}},
    {10058, {"La connexió ha estat apagada.", "La conexión ha sido apagada."}},
    {10060, {"La connexió actual va excedir el temps d'espera.", "La conexión actual excedió el tiempo de espera."}},
    {10061, kNoDisponible},
    {12002, kNoDisponible},
    {10063, {"El nom del servidor és molt llarg.", "El nombre del servidor es muy largo."}},
    {10064, {"El cable de xarxa està desconnectat. vagi a la clavilla i assegure's que està connectat correctament.", "El cable de red está desconectado. vaya a la clavija y asegurese que está conectado correctamente."}},
    {10065, {"El servidor no és assolible de moment.", "El servidor no es alcanzable por el momento."}},
    {10091, {"El sistema remot no està enllestit.", "El sistema remoto no está listo."}},
    {10092, {"La versió actual del socket no és suportada per l'aplicació.", "La versión actual del Socket no es soportada por la aplicación."}},
    {10093, {"El socket API no ha estat inicialitzat.", "El Socket API no ha sido inicializado."}},
    {10101, {"El socket ha estat desconnectat.", "El socket ha sido desconectado."}},
    {11001, kSinInternet},
    {12007, kSinInternet},
    {11002, {"El Servidor no pot ser trobat, torni a provar .", "El Servidor no puede ser encontrado, reintentar."}},
    {11004, {"Error transferint dades amb el servidor. comprovi que es troba connectat a Internet abans d'enviar les dades. Descripció de l'error: El servidor remot no pot trobar-se.",
             "Error transfiriendo datos con el servidor. Compruebe que se encuentra conectado a Internet antes de enviar los datos. Descripción del error: El servidor remoto no pudo ser encontrado."}},
    {12152, {"Resposta errònia rebuda des del servidor. Comprovi la URL especificada.", "Respuesta errónea recibida desde el servidor. Compruebe la URL especificada."}},
    {12157, {"Error a l'intentar realitzar una connexió pel port segur", "Error al intentar realizar una conexión por el puerto seguro"}},
};

// The trailing blank matters, because the code is appended directly: an unlisted 999 ends the
// sentence with ": 999".
const TTexto kOtroNumero = {"Error transferint dades amb el servidor. comprovi que es troba connectat a Internet abans d'enviar les dades. Codi de l'error: ",
                            "Error transfiriendo datos con el servidor. Compruebe que se encuentra conectado a Internet antes de enviar los datos. Código del error: "};

// Keys looked for inside a reply, in this order; a null text takes the numeric table's row.
const TFilaPalabra kBusqueda[] = {
    {"10022", {}}, {"10061", {}}, {"11001", {}}, {"10025", {}}, {"10038", {}}, {"10039", {}}, {"10041", {}},
    {"10042", {}}, {"10043", {}}, {"10048", {}}, {"10049", {}}, {"10050", {}}, {"10051", {}}, {"10052", {}},
    {"10053", {}}, {"10054", {}}, {"10055", {}}, {"10056", {}}, {"10057", {}}, {"10058", {}}, {"10060", {}},
    {"10063", {}}, {"10064", {}}, {"10065", {}}, {"10091", {}}, {"10092", {}}, {"10093", {}}, {"10101", {}},
    {"11002", {}}, {"11004", {}},
    {"Read Timeout", {"Error transferint dades amb el servidor. comprovi que es troba connectat a Internet abans d'enviar les dades. Descripció de l'error: Temps de resposta esgotat.",
                      "Error transfiriendo datos con el servidor. Compruebe que se encuentra conectado a Internet antes de enviar los datos. Descripción del error: Tiempo de respuesta agotado."}},
    {"403", {}}, {"407", {}}, {"504", {}},
    {"200", {"Correcte: HTTP 1.1 200 OK", "Correcto: HTTP 1.1 200 OK"}},
    {"404", {"No s'ha tobat la direcció indicada", "No se ha encontrado la dirección indicada"}},
    {"500", {}}, {"502", {}}, {"503", {}},
};
// clang-format on

QString enIdioma(const TTexto& t, bool es) { return QString::fromUtf8(es ? t.es : t.cat); }

// Returns a pointer into the constant table, which stays valid for the whole run, or null when the
// code has no row. Callers must either test for null or be sure that the row exists.
const TTexto* filaNumero(int codigo) {
    for (const TFilaNumero& f : kNumeros)
        if (f.codigo == codigo) return &f.texto;
    return nullptr;
}

// Blanks and control characters off both ends.
QString recortar(const QString& s) {
    // The kept text is the range from a up to but not including b. For a blank, "12", a carriage
    // return and a line feed, a stops at 1 and b at 3, which leaves "12". In a text made only of
    // blanks a reaches b, the second loop does not run and the result is empty.
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a).unicode() <= 32) ++a;
    while (b > a && s.at(b - 1).unicode() <= 32) --b;
    return s.mid(a, b - a);
}

}  // namespace

// The order of the steps sets the priority: a reply word beats the code, and the fragment search
// runs only when there is no code. With code "500" and reply "OK" the result is therefore "ok",
// not the server error. The output is emptied first, so it must be a different string from the two
// inputs, and it stays empty when nothing matches.
void TextoRespuesta(const QString& codigo, const QString& respuesta, const QString& idioma, QString& texto) {
    texto.clear();
    if (codigo.isEmpty() && respuesta.isEmpty()) return;
    const bool es = idioma == QLatin1String("es");

    if (respuesta.left(11) == QLatin1String("DECATEGORIA")) {
        // 11 is the length of the word just matched. "DECATEGORIA 3" gives "vact3", whereas the
        // bare word has nothing after it and goes on to its row in kPalabras, which gives "ok".
        const QString resto = recortar(respuesta.mid(11));
        if (!resto.isEmpty()) {
            texto = QStringLiteral("vact") + resto;
            return;
        }
    }
    // The comparison is exact and minds upper and lower case: "OK" matches, but "ok" or a sentence
    // that contains "OK" does not.
    for (const TFilaPalabra& f : kPalabras) {
        if (respuesta == QLatin1String(f.palabra)) {
            texto = enIdioma(f.texto, es);
            return;
        }
    }

    if (!codigo.isEmpty()) {
        bool ok = false;
        // Blanks around the number are accepted. "404" takes its row and 999, which has none,
        // takes the general sentence with the code added. The "ERROR" code set by GuardarResultado
        // would raise here, but that method returns before calling this one.
        const int n = codigo.trimmed().toInt(&ok);
        if (!ok) throw std::invalid_argument(("'" + codigo + "' no es un valor entero válido").toStdString());
        const TTexto* t = filaNumero(n);
        texto = t ? enIdioma(*t, es) : enIdioma(kOtroNumero, es) + codigo;
        return;
    }

    // The first key found wins, whatever its position in the reply. The socket numbers stand
    // before the HTTP statuses, so a reply holding both "10061" and "503" is explained by 10061. A
    // new key must be placed with this in mind, since a short number can also turn up inside a
    // longer one.
    for (const TFilaPalabra& f : kBusqueda) {
        if (!respuesta.contains(QLatin1String(f.palabra), Qt::CaseInsensitive)) continue;
        // A key without its own text must be a whole number that has a row in kNumeros, because
        // the pointer is used without a test. A key that is not a number, such as "Read Timeout",
        // must carry its text.
        texto = f.texto.cat ? enIdioma(f.texto, es) : enIdioma(*filaNumero(QString::fromLatin1(f.palabra).toInt()), es);
        return;
    }
}
