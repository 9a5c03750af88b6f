// Writes the seed corpora of the harnesses into <folder>/<target>/: small valid inputs as the
// program writes or ships them.
#include "FuzzComun.h"
#include "common/FicheroDatos.h"
#include "common/UTCrypto.h"
#include "common/UUtilB64.h"
#include "common/checkxml.h"
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UEnlace.h"
#include "platform/TStringAlignGrid.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {
QString g_carpeta;

void escribir(const char* objetivo, const char* nombre, const QByteArray& datos) {
    const QString dir = g_carpeta + QLatin1Char('/') + QString::fromLatin1(objetivo);
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + QString::fromLatin1(nombre));
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size()) std::fprintf(stderr, "no es pot escriure %s\n", nombre);
}

QByteArray fuente(const char* relativo, qsizetype maximo = 4096) {
    QFile f(QStringLiteral(ZERIVA_SOURCE_DIR "/") + QString::fromLatin1(relativo));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(maximo);
}

// A small application as a form saves it: a field of every kind, a table, one annex.
QByteArray solicitud() {
    QWidget w;
    TComponentes comps;
    auto* nom = new TPBEditEx(&w);
    nom->setObjectName(QStringLiteral("nom"));
    nom->setText(QStringLiteral("Indústries Àlfa & <Beta>"));
    auto* memo = new TMemoEx(&w);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setPlainText(QStringLiteral("u\ndos"));
    auto* si = new TCheckBoxEx(&w);
    si->setObjectName(QStringLiteral("si"));
    si->setChecked(true);
    auto* tipus = new TComboBoxExt(&w);
    tipus->setObjectName(QStringLiteral("tipus"));
    tipus->addItems({QStringLiteral("a"), QStringLiteral("b")});
    tipus->setCurrentIndex(1);
    auto* taula = new TStringAlignGrid(&w);
    taula->setObjectName(QStringLiteral("taula"));
    taula->SetColCount(3);
    taula->SetRowCount(3);
    taula->SetRows(1, {QStringLiteral("x"), QStringLiteral("1.200,00"), QStringLiteral("2018"), QStringLiteral("1")});
    for (QWidget* c : std::initializer_list<QWidget*>{nom, memo, si, tipus, taula}) comps.Registrar(c);
    QDomDocument doc = DocumentoVacio();
    const TXMLSolicitudType raiz = GetSolicitud(doc);
    EscribirCabeceraNueva(raiz);
    const TXMLDatosType datos = raiz.Get_Datos();
    enlace::GuardarCampos(comps, datos.Get_Campos());
    enlace::GuardarTablas(comps, datos.Get_Tablas());
    const TXMLAnexoType anexo = datos.Get_Anexos().Add();
    anexo.Set_Id(QStringLiteral("1"));
    enlace::GuardarCampos(comps, anexo.Get_Datos_anexo().Get_Campos());
    CalcularHash(raiz);
    return TextoFichero(doc);
}

QByteArray peticion() {
    QDomDocument doc = checkxml::NuevoDocumentoVigrel();
    const checkxml::TXMLVigrelType v = checkxml::GetVigrel(doc);
    v.Set_Idioma(QStringLiteral("cat"));
    v.Get_Conf_internet().Set_Proxy(QStringLiteral("S"));
    const checkxml::TXMLUrlType u = v.Get_Urls().Add();
    u.Set_Servidor(QStringLiteral("127.0.0.1"));
    u.Get_Parametros().Add().Set_Nombre(QStringLiteral("p"));
    v.Get_Certificados().Add().Set_Huella(QStringLiteral("AB:CD"));
    return checkxml::SerializarVigrel(doc);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "ús: fuzz_semillas CARPETA\n");
        return 2;
    }
    fuzz::IniciarAplicacion();
    g_carpeta = QString::fromLocal8Bit(argv[1]);
    const QByteArray s = solicitud();
    escribir("fichero_datos", "pla.xml", QByteArray(1, '\0') + s);
    escribir("fichero_datos", "xifrat.tvk", QByteArray(1, '\1') + TCrypto().EncriptarStream(s));
    escribir("enlace", "solicitud.xml", s);
    escribir("listado", "mesos", QByteArray(1, '\1') + fuente("data/Llistats/mesos.txt"));
    escribir("listado", "cnae", QByteArray(1, '\0') + fuente("data/Llistats/cnae.txt"));
    escribir("seleccion", "dimensio.xml", fuente("data/Llistats/dimensio.xml"));
    escribir("seleccion", "TipoEmpresa.xml", fuente("data/Llistats/TipoEmpresa.xml"));
    escribir("configuracion", "conf.xml", QByteArray(1, '\1') + fuente("data/conf.xml"));
    escribir("configuracion", "check.xml", QByteArray(1, '\0') + peticion());
    escribir("b64", "solicitud.b64", ComprimirTextoBase64(s));
    return 0;
}
