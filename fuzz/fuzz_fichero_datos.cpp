// The application data file: parse (after deciphering when the first byte is odd), walk every
// collection through the binding, serialise and digest.
#include "FuzzComun.h"
#include "common/FicheroDatos.h"
#include "common/UTCrypto.h"

namespace {
// The values read are thrown away: reaching every field and every row's columns is the whole
// purpose.
void recorrer(const TXMLCamposType& c, const TXMLTablasType& t) {
    for (int i = 0, n = c.Count(); i < n; ++i) (void)c.Get_Campo(i).Get_Valor();
    for (const QDomElement& e : t.Items()) {
        const TXMLFilasType filas = TXMLTablaType(e).Get_Filas();
        for (int i = 0, n = filas.Count(); i < n; ++i) (void)filas.Get_Fila(i).Columnas();
    }
}
}  // namespace

// The odd first byte is a marker and is dropped before deciphering. An even one stays as part of
// the text: '<' is 0x3C, so plain XML is parsed from its first character.
ZERIVA_FUZZ_CUERPO({
    QByteArray texto = entrada;
    if (!texto.isEmpty() && (quint8(texto[0]) & 1)) texto = TCrypto().DesencriptarStream(texto.mid(1));
    QDomDocument doc = CargarDocumento(texto);
    const TXMLSolicitudType raiz = GetSolicitud(doc);
    (void)raiz.Get_Cabecera().Get_Hash();
    const TXMLDatosType datos = raiz.Get_Datos();
    recorrer(datos.Get_Campos(), datos.Get_Tablas());
    const TXMLAnexosType anexos = datos.Get_Anexos();
    for (int i = 0, n = anexos.Count(); i < n; ++i) {
        // An annex carries fields and tables of the same types as the main data, so the same walk
        // serves both.
        const TXMLDatos_anexoType d = anexos.Get_Anexo(i).Get_Datos_anexo();
        recorrer(d.Get_Campos(), d.Get_Tablas());
    }
    (void)TextoFichero(doc);
    (void)CalcularHash(raiz);
    (void)TextoComparacion(raiz);
})
