// The connection configuration (read, every element, written back in its declared encoding) and
// the check request (read, every element, written).
#include "FuzzComun.h"
#include "common/Uxmlini.h"
#include "common/checkxml.h"

// The lowest bit of the first byte picks the reader and the remaining bytes are its document: 'A'
// (0x41) leads to the configuration, '<' (0x3C) to the check request.
ZERIVA_FUZZ_CUERPO({
    if (!entrada.isEmpty() && (quint8(entrada[0]) & 1)) {
        QDomDocument doc = CargarDocumentoIni(entrada.mid(1));
        const TXMLIniType ini = GetIni(doc);
        const TXMLProxyType p = ini.Get_Proxy();
        // Latin-1 has é but not €, Windows-1252 has both, and neither has Ł, so writing back meets
        // characters the declared encoding may lack.
        p.Set_Pwd(p.Get_Pwd() + QStringLiteral("é€Ł"));
        (void)ini.Get_Servlet().Get_Modo();
        (void)ini.Get_Java().Get_Valor();
        const QByteArray otra = SerializarDocumentoIni(doc);
        (void)CargarDocumentoIni(otra);
    } else {
        QDomDocument doc;
        // Empty input ends here too, as mid(1) leaves nothing to parse; the return leaves
        // LLVMFuzzerTestOneInput, into which the macro pastes this body.
        if (!doc.setContent(entrada.mid(1))) return 0;
        const checkxml::TXMLVigrelType v = checkxml::GetVigrel(doc);
        (void)v.Get_Idioma();
        (void)v.Get_Conf_internet().Get_Proxy();
        const checkxml::TXMLUrlsType urls = v.Get_Urls();
        for (int i = 0, n = urls.Count(); i < n; ++i) {
            const checkxml::TXMLParametrosType ps = urls.Get_Item(i).Get_Parametros();
            for (int j = 0, m = ps.Count(); j < m; ++j) (void)ps.Get_Item(j).Get_Valor();
        }
        const checkxml::TXMLCertificadosType cs = v.Get_Certificados();
        for (int i = 0, n = cs.Count(); i < n; ++i) (void)cs.Get_Item(i).Get_Huella();
        (void)checkxml::SerializarVigrel(doc);
    }
})
