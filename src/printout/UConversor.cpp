#include "printout/UConversor.h"

#include "common/UUtilShell.h"
#include "pdf/ULibPDF.h"
#include "pdf/UPDF.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "printout/UTXMLQORVAS.h"
#include "printout/UUtilXMLComApp.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace {

const QString kClasesConversor = QStringLiteral(
    ".:Brelmo.jar:Quistel.jar:iText-2.0.8.jar:ss_css2.jar:jdom.jar:xercesImpl.jar:xml-apis.jar:saxpath.jar:"
    "jaxen-core.jar:jaxen-jdom.jar");
const QString kClasesPaginas = QStringLiteral(".:PaginaTAVEK.jar:Quistel.jar:iText-2.0.8.jar:ss_css2.jar");
const QByteArray kMarcaCodigo("#codigoTAVEK#");

// The header and footer templates of the converter folder and the copies each printout makes.
struct TPlantillaCabecera {
    const char* origen;
    const char* copia;
};
constexpr TPlantillaCabecera kPlantillasCabecera[] = {
    {"xml_p_ini_codigo.xtf", "ini_t.xtf"},
    {"xml_p_par_codigo.xtf", "par_t.xtf"},
    {"xml_p_imp_codigo.xtf", "imp_t.xtf"},
};

std::function<std::optional<double>()> g_memoria;
TAnexarPDF g_anexar;
int g_limite = 0;

[[noreturn]] void fallar(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

QString nombrePaso(TPasoJava paso) {
    switch (paso) {
    case TPasoJava::Conversor: return QStringLiteral("Brelmo");
    case TPasoJava::Union: return QStringLiteral("Molvetra");
    case TPasoJava::Cabeceras: return QStringLiteral("Quendrasil");
    }
    return {};
}

// The step's own text, followed by how the step ended when it did not end well.
[[noreturn]] void fallarPaso(const QString& texto, TPasoJava paso, const TFinProceso& fin) {
    const QString como = fin.Descripcion(nombrePaso(paso));
    if (como.isEmpty()) fallar(texto);
    fallar(texto.isEmpty() ? como : texto + QLatin1Char('\n') + como);
}

// Removes a file an earlier run left, or says why it cannot: one that stays would be taken for this
// run's. Anything else of that name (a folder) is no earlier printout; the last step meets it.
void borrarAnterior(const QString& ruta, const QString& siNoSePuede) {
    const QFileInfo info(ruta);
    if (!info.isFile() && !info.isSymLink()) return;
    QFile f(ruta);
    if (!f.remove()) fallar(siNoSePuede + QLatin1Char('\n') + f.errorString());
}

void crearCarpeta(const QString& ruta) {
    std::error_code ec;
    const std::filesystem::path p(QFile::encodeName(ruta).toStdString());
    std::filesystem::create_directories(p, ec);
    if (ec || !std::filesystem::is_directory(p))
        fallar(QStringLiteral("No se puede crear la carpeta ") + ruta + QStringLiteral(": ") +
               QString::fromLocal8Bit(ec ? ec.message() : std::make_error_code(std::errc::not_a_directory).message()));
}

// The report a tool left: UTF-8 when it reads as such, else the Windows code page.
QString textoInforme(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString t = utf8.decode(bytes);
    return utf8.hasError() ? plat::fromCp1252(bytes) : t;
}

// Work files an earlier run of the same printout may have left: a shorter printout must not find
// an earlier one's pages beside its own.
void borrarRestos(const TRutasConversion& r) {
    const QRegularExpression resto(QStringLiteral("^%1(temp\\d+\\.(xml|pdf)|tempTotal\\.pdf|comunicacion\\.xml)$")
                                       .arg(QRegularExpression::escape(r.base)));
    const QDir dir(r.temporales());
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden))
        if (resto.match(f).hasMatch()) QFile::remove(dir.filePath(f));
}

// Step 6: the converter's answer in the command document; a converter that did not end well fails
// even when its answer would pass.
void comprobarRespuesta(const TRutasConversion& r, const TFinProceso& fin) {
    QString motivo;
    std::optional<QDomDocument> doc = CargarComApp(r.comunicacion(), false, false, &motivo);
    if (!doc)
        fallarPaso(
            QStringLiteral("No se puede leer la respuesta del conversor: ") + r.comunicacion() + QStringLiteral(": ") + motivo,
            TPasoJava::Conversor, fin);
    const TXMLResponseType respuesta = GetComApp(*doc).Get_Response();
    const QString estado = respuesta.Get_State();
    const TXMLErrorType error = respuesta.Get_Error();
    const bool aviso = estado == QLatin1String("1") && error.Get_Code() == QLatin1String("0");
    if (estado != QLatin1String("0") && !aviso) fallarPaso(error.Get_Description(), TPasoJava::Conversor, fin);
    if (!fin.Correcto()) fallarPaso(QStringLiteral("El conversor no ha terminado correctamente."), TPasoJava::Conversor, fin);
    if (aviso) plat::information(error.Get_Description());
}

// Step 11: the header and footer step's error report beside the output.
void comprobarInforme(const TRutasConversion& r, const TFinProceso& fin) {
    QFile f(r.informe());
    if (!f.exists()) return;
    const QString texto = textoInforme(LeerFichero(r.informe()));
    QFile::remove(r.informe());
    if (texto.contains(QLatin1String("El proceso no tiene acceso")))
        fallarPaso(QStringLiteral("Comprovi que l'arxiu\r'") + r.pdf + QStringLiteral("'\rno estiga sent utilitzat."),
                   TPasoJava::Cabeceras, fin);
    fallarPaso(texto, TPasoJava::Cabeceras, fin);
}

void anexarAdjuntos(const TXMLQORVAS& paginas, const QString& pdf) {
    for (int i = 0; i < paginas.numAnexos(); ++i) {
        const QString nombre = paginas.anexo(i)->nombre();
        if (!nombre.contains(QLatin1String(".pdf")) && !nombre.contains(QLatin1String(".PDF"))) continue;
        const std::optional<QByteArray> datos = paginas.datosAnexo(i);
        if (datos && !datos->isEmpty()) AnexarPDF(pdf, *datos);
    }
}

TFinProceso ejecutarPaso(const QString& java, TPasoJava paso, const TRutasConversion& r, const QString& memoria, bool borrador,
                         const TCancelacion* cancelacion) {
    return EjecutarYEsperar(java, ArgumentosJava(paso, r, memoria, borrador), r.carpeta, {LimitePasoJava(), cancelacion});
}

void correr(const TXMLQORVAS& paginas, const QString& java, const TRutasConversion& r, bool adjuntar, const QString& codigo,
            const TCancelacion* cancelacion) {
    const bool borrador = codigo.isEmpty();
    const int n = paginas.numDocumentos();

    // Steps 1 to 3: the page files and the command document that lists them.
    std::optional<QDomDocument> com = NuevoComApp();
    if (!com) fallar(QStringLiteral("No se puede crear el documento de comunicación."));
    const TXMLInFilesType entradas = GetComApp(*com).Get_WorkPaths().Get_InFiles();
    for (int i = 0; i < n; ++i) {
        EscribirFichero(r.paginaXML(i), QByteArray(kDeclaracionQORVAS) + paginas.xmlDocumento(i));
        entradas.Add(r.paginaXML(i));
    }
    // A command document that is not written would only be noticed as an unreadable answer.
    QString motivo;
    if (!GuardarComApp(*com, r.comunicacion(), false, false, &motivo))
        fallar(QStringLiteral("Error escribiendo archivo: ") + r.comunicacion() + QStringLiteral(": ") + motivo);

    const QString memoria = OpcionMemoria();
    comprobarRespuesta(r, ejecutarPaso(java, TPasoJava::Conversor, r, memoria, borrador, cancelacion));

    const TFinProceso union_ = ejecutarPaso(java, TPasoJava::Union, r, memoria, borrador, cancelacion);
    // A merge that left nothing would let the stamp step fail silently.
    if (!QFileInfo(r.unido()).isFile() || !union_.Correcto())
        fallarPaso(QStringLiteral("No se han podido unir las páginas del documento PDF."), TPasoJava::Union, union_);

    const QByteArray nuevo = plat::toCp1252(codigo);
    for (const TPlantillaCabecera& p : kPlantillasCabecera)
        ReemplazarEnFichero(r.carpeta + QLatin1String(p.origen), r.carpeta + QLatin1String(p.copia), kMarcaCodigo, nuevo);

    const TFinProceso cabeceras = ejecutarPaso(java, TPasoJava::Cabeceras, r, memoria, borrador, cancelacion);
    comprobarInforme(r, cabeceras);
    // The output was removed before the run: only a file this run wrote can be here, and only a
    // step that ended well counts as having written it.
    const QFileInfo salida(r.pdf);
    if (!salida.isFile() || salida.size() <= 0 || !cabeceras.Correcto())
        fallarPaso(QStringLiteral("No se ha podido generar el archivo PDF '") + r.pdf + QStringLiteral("'."),
                   TPasoJava::Cabeceras, cabeceras);

    if (adjuntar) anexarAdjuntos(paginas, r.pdf);
}

}  // namespace

// ---- Names ----

TRutasConversion::TRutasConversion(const QString& carpeta_, const QString& pdf_) : carpeta(carpeta_), pdf(pdf_) {
    if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    const QString nombre = QFileInfo(pdf).fileName();
    const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
    base = punto < 0 ? nombre : nombre.left(punto);
}

QString NumeroPagina(int i) { return i < 10 ? QStringLiteral("0%1").arg(i) : QString::number(i); }

QString TRutasConversion::paginaXML(int i) const {
    return temporales() + base + QStringLiteral("temp") + NumeroPagina(i) + QStringLiteral(".xml");
}
QString TRutasConversion::paginaPDF(int i) const {
    return temporales() + base + QStringLiteral("temp") + NumeroPagina(i) + QStringLiteral(".pdf");
}
QString TRutasConversion::comunicacion() const { return temporales() + base + QStringLiteral("comunicacion.xml"); }
QString TRutasConversion::unido() const { return temporales() + base + QStringLiteral("tempTotal.pdf"); }
QString TRutasConversion::informe() const { return pdf + QStringLiteral(".txt"); }

QStringList TRutasConversion::cabeceras() const {
    QStringList l;
    for (const TPlantillaCabecera& p : kPlantillasCabecera) l << carpeta + QLatin1String(p.copia);
    return l;
}

// ---- Command lines ----

QStringList ArgumentosJava(TPasoJava paso, const TRutasConversion& r, const QString& memoria, bool borrador) {
    const QString fuentes = CarpetaFuentes();
    switch (paso) {
    case TPasoJava::Conversor:
        return {memoria, QStringLiteral("-cp"), kClasesConversor, QStringLiteral("Brelmo"), r.comunicacion(), fuentes};
    case TPasoJava::Union:
        return {memoria,
                QStringLiteral("-cp"),
                kClasesPaginas,
                QStringLiteral("quenta/conversores/paginacionpdf/Molvetra"),
                r.carpeta + QStringLiteral("temporals"),
                r.unido()};
    case TPasoJava::Cabeceras:
        return {memoria,
                QStringLiteral("-cp"),
                kClasesPaginas,
                QStringLiteral("quenta/conversores/paginacionpdf/Quendrasil"),
                borrador ? QStringLiteral("xml_borrador.xtf") : QString(),
                QString(),
                QString(),
                QString(),
                QStringLiteral("ini_t.xtf"),
                QStringLiteral("par_t.xtf"),
                QStringLiteral("imp_t.xtf"),
                QStringLiteral("2.5"),
                QStringLiteral("1"),
                QStringLiteral("0"),
                r.unido(),
                r.pdf,
                fuentes};
    }
    return {};
}

// ---- Heap ----

std::optional<double> MemoriaFisicaKB() {
    if (g_memoria) return g_memoria();
    const long paginas = sysconf(_SC_PHYS_PAGES);
    const long tam = sysconf(_SC_PAGE_SIZE);
    if (paginas <= 0 || tam <= 0) return std::nullopt;
    return double(paginas) * double(tam) / 1024.0;
}

void SetMemoriaFisica(std::function<std::optional<double>()> proveedor) { g_memoria = std::move(proveedor); }

QString OpcionMemoria(std::optional<double> kb) {
    // Less than a megabyte is no answer a machine gives: such a heap would not start Java.
    if (!kb || !(*kb >= 1024.0)) return QStringLiteral("-Xmx64M");
    const qint64 mb = qint64(*kb / 1024.0);
    return mb < 384 ? QStringLiteral("-Xmx%1M").arg(mb) : QStringLiteral("-Xmx384M");
}

QString OpcionMemoria() { return OpcionMemoria(MemoriaFisicaKB()); }

// ---- Files ----

void ReemplazarEnFichero(const QString& origen, const QString& destino, const QByteArray& buscar, const QByteArray& nuevo) {
    const QByteArray in = LeerFichero(origen);
    QByteArray out;
    out.reserve(in.size() + 64);
    qsizetype i = 0;
    while (i < in.size()) {
        qsizetype j = i;
        while (j < in.size() && in[j] != '\r' && in[j] != '\n') ++j;
        QByteArray linea = in.mid(i, j - i);
        if (!buscar.isEmpty()) linea.replace(buscar, nuevo);
        out += linea;
        out += "\r\n";
        if (j < in.size() && in[j] == '\r' && j + 1 < in.size() && in[j + 1] == '\n') ++j;
        i = j + 1;
    }
    EscribirFichero(destino, out);
}

// ---- Append ----

void AnexarPDF(const QString& pdf, const QByteArray& adjunto) {
    if (g_anexar) {
        g_anexar(pdf, adjunto);
        return;
    }
    QByteArray copia(adjunto);
    QBuffer flujo(&copia);
    flujo.open(QIODevice::ReadOnly);
    const TLibPDF otro(flujo);
    TLibPDF documento(pdf);
    documento.anexar(otro, 1, false);
    // Written over this run's own output, so that a failure (a full disk) names the system's reason;
    // a run that fails here removes the output.
    QByteArray bytes;
    documento.documento().escribir(bytes);
    QFile f(pdf);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !EscribirTodo(f, bytes) || !f.flush())
        fallar(QStringLiteral("Error generando PDF: ") + f.errorString());
}

void SetAnexarPDF(TAnexarPDF anexar) { g_anexar = std::move(anexar); }

// ---- The run ----

int LimitePasoJava() { return g_limite > 0 ? g_limite : kLimitePasoJavaMs; }
void SetLimitePasoJava(int ms) { g_limite = ms; }

void GenerarPDFConversor(const TXMLQORVAS& paginas, const QString& java, const QString& carpeta, const QString& pdf,
                         bool adjuntar, const QString& codigo, const TCancelacion* cancelacion) {
    const TRutasConversion r(carpeta, pdf);
    // Every work file is listed before the first step, so that the clean-up finds whatever a step
    // left, whichever step fails.
    QStringList limpieza;
    for (int i = 0; i < paginas.numDocumentos(); ++i) limpieza << r.paginaXML(i);
    limpieza << r.comunicacion();
    for (int i = 0; i < paginas.numDocumentos(); ++i) limpieza << r.paginaPDF(i);
    limpieza << r.unido() << r.cabeceras();
    const auto limpiar = [&] {
        for (const QString& f : limpieza) QFile::remove(f);
    };
    bool salidaPropia = false;  // from here on, a file at the output is this run's
    try {
        // A printout left by an earlier run, or its report, must never pass for this run's.
        borrarAnterior(r.pdf,
                       QStringLiteral("Comprovi que l'arxiu\r'") + r.pdf + QStringLiteral("'\rno estiga sent utilitzat."));
        borrarAnterior(r.informe(), QStringLiteral("No se puede borrar el archivo '") + r.informe() + QStringLiteral("'."));
        salidaPropia = true;
        crearCarpeta(QFileInfo(r.pdf).absolutePath());
        // The work folder ships with the program; one removed by hand is made again.
        crearCarpeta(r.temporales());
        borrarRestos(r);
        correr(paginas, java, r, adjuntar, codigo, cancelacion);
    } catch (const EEsperaCancelada&) {
        limpiar();
        if (salidaPropia) QFile::remove(r.pdf);
        throw;
    } catch (const std::exception& e) {
        const std::string texto = e.what();
        limpiar();
        if (salidaPropia) QFile::remove(r.pdf);
        throw std::runtime_error(texto);
    }
    limpiar();
}

void TXMLQORVAS::generarPDF(const QString& java, const QString& carpeta, const QString& pdf, bool adjuntar,
                            const QString& codigo, const TCancelacion* cancelacion) const {
    GenerarPDFConversor(*this, java, carpeta, pdf, adjuntar, codigo, cancelacion);
}
