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

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <map>

namespace {
QString g_carpeta;

void escribir(const char* objetivo, const char* nombre, const QByteArray& datos) {
    const QString dir = g_carpeta + QLatin1Char('/') + QString::fromLatin1(objetivo);
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + QString::fromLatin1(nombre));
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size())
        std::fprintf(stderr, "no es pot escriure %s\n", nombre);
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
// Answers of the agency's service as a connection brings them, in every framing and in the framings
// that contradict each other, and a proxy's answer to a tunnel, each behind the harness's two bytes (pieces of 7 bytes, the
// large limit).
void semillasRespuesta() {
    const QByteArray cab = "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=windows-1252\r\n";
    const std::pair<const char*, QByteArray> casos[] = {
        {"longitud", cab + "Content-Length: 11\r\n\r\nDECATEGORIA"},
        {"troceado", cab + "Transfer-Encoding: chunked\r\n\r\n4\r\nDECA\r\n7;ext=1\r\nTEGORIA\r\n0\r\nX-Fi: 1\r\n\r\n"},
        {"cierre", cab + "Connection: close\r\n\r\nOK\r\n18000001"},
        {"http10", "HTTP/1.0 200 OK\r\n\r\nacceso"},
        {"continua", "HTTP/1.1 100 Continue\r\n\r\n" + cab + "Content-Length: 2\r\n\r\nOK"},
        {"error500", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\n\r\nerror"},
        {"troceado_y_longitud", cab + "Content-Length: 6\r\nTransfer-Encoding: chunked\r\n\r\n6\r\nacceso\r\n0\r\n\r\n"},
        {"troceado_longitud_cero", cab + "Content-Length: 0\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nOK\r\n0\r\n\r\n"},
        {"dos_longitudes", cab + "Content-Length: 6\r\nContent-Length: 11\r\n\r\nDECATEGORIA"},
        {"longitudes_iguales", cab + "Content-Length: 2, 2\r\n\r\nOK"},
        {"troceado_sin_fin", cab + "Transfer-Encoding: chunked\r\n\r\n2\r\nOK\r\n0\r"},
        {"sin_cuerpo", "HTTP/1.1 204 No Content\r\n\r\n"},
        // A proxy's answer to a CONNECT, with bytes past it that are none of its own.
        {"tunel", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 Connection established\r\n\r\n" + cab +
                      "Content-Length: 10\r\n\r\nOK\r\nEVIL01"},
    };
    for (const auto& [nombre, bytes] : casos) escribir("respuesta", nombre, QByteArray("\x06\xff", 2) + bytes);
}

// A page drawn by QPdfWriter, as the printout's converter makes them.
QByteArray pdfQt() {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    w.setResolution(72);
    QPainter p(&w);
    p.drawText(72, 100, QStringLiteral("Sol·licitud"));
    p.end();
    return bytes;
}

// A small file of our own: a page, a form with a text field and a radio group, a stream whose
// length comes later, and an incremental update over it.
QByteArray pdfFormulario() {
    const char* objetos[] = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>",
        "<< /Type /Pages /Kids [4 0 R] /Count 1 /MediaBox [0 0 200 200] >>",
        "<< /Fields [6 0 R 7 0 R] /NeedAppearances false /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv 12 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Annots [6 0 R] /Resources << /Font << /F1 12 0 R >> >> >>",
        "<< /Length 9 0 R >>\nstream\nBT /F1 9 Tf 20 20 Td (a\\\\) Tj ET\nendstream",
        "<< /FT /Tx /T (nom) /Ff 4096 /V <FEFF0061> /Subtype /Widget /Rect [20 100 180 160] /MK 8 0 R >>",
        "<< /FT /Btn /Ff 32768 /T (grup) /Opt [(A) (B)] /Kids [10 0 R] >>",
        "<< /BC [1 0 0] >>",
        "32",
        "<< /Parent 7 0 R /Subtype /Widget /Rect [0 0 9 9] /AS /Off /AP << /N << /0 11 0 R >> >> >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] /Length 0 >>\nstream\n\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray s = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QByteArray xref = "xref\n0 13\n0000000000 65535 f \n";
    for (int i = 0; i < 12; ++i) {
        xref += QByteArray::number(s.size()).rightJustified(10, '0') + " 00000 n \n";
        s += QByteArray::number(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const QByteArray primera = QByteArray::number(s.size());
    s += xref + "trailer\n<< /Size 13 /Root 1 0 R /ID [<01> <01>] >>\nstartxref\n" + primera + "\n%%EOF\n";
    const QByteArray offset8 = QByteArray::number(s.size()).rightJustified(10, '0');
    s += "8 0 obj\n<< /BC [0 0 1] /CA (x) >>\nendobj\n";
    const QByteArray segunda = QByteArray::number(s.size());
    s += "xref\n8 1\n" + offset8 + " 00000 n \ntrailer\n<< /Size 13 /Root 1 0 R /Prev " + primera + " >>\nstartxref\n" +
         segunda + "\n%%EOF\n";
    return s;
}
// A page whose catalog, page tree and font lie in an object stream, listed by a cross-reference
// stream: plain (W [1 2 1]) or compressed behind PNG "up" rows, as current producers write it.
QByteArray pdfFlujos(bool comprimido) {
    QByteArray s = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, std::array<int, 3>> filas;  // type, offset or stream, generation or index
    auto objeto = [&](int n, const QByteArray& texto) {
        filas[n] = {1, int(s.size()), 0};
        s += QByteArray::number(n) + " 0 obj\n" + texto + "\nendobj\n";
    };
    const QByteArray contenido = "BT /F1 9 Tf 20 20 Td (Mem\\362ria) Tj ET";
    objeto(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>");
    objeto(4, "<< /Length 6 0 R >>\nstream\n" + contenido + "\nendstream");
    const QByteArray dentro[][2] = {{"1", "<< /Type /Catalog /Pages 2 0 R >>"},
                                    {"2", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                    {"5", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
                                    {"6", QByteArray::number(contenido.size())}};
    QByteArray cabecera, cuerpo;
    for (int i = 0; i < 4; ++i) {
        cabecera += dentro[i][0] + ' ' + QByteArray::number(cuerpo.size()) + ' ';
        cuerpo += dentro[i][1] + '\n';
        filas[dentro[i][0].toInt()] = {2, 8, i};
    }
    objeto(8, "<< /Type /ObjStm /N 4 /First " + QByteArray::number(cabecera.size()) + " /Length " +
                  QByteArray::number(cabecera.size() + cuerpo.size()) + " >>\nstream\n" + cabecera + cuerpo + "\nendstream");
    const int inicio = int(s.size());
    filas[9] = {1, inicio, 0};
    QByteArray datos, anterior(4, '\0');
    for (int n = 0; n <= 9; ++n) {
        const auto it = filas.find(n);
        const std::array<int, 3> f = it == filas.end() ? std::array<int, 3>{0, 0, n == 0 ? 255 : 0} : it->second;
        QByteArray fila;
        fila += char(f[0]);
        fila += char(f[1] >> 8);
        fila += char(f[1] & 0xFF);
        fila += char(f[2]);
        if (comprimido) {
            datos += '\x02';
            for (int k = 0; k < 4; ++k) datos += char(uint8_t(fila[k]) - uint8_t(anterior[k]));
            anterior = fila;
        } else {
            datos += fila;
        }
    }
    if (comprimido) datos = qCompress(datos).mid(4);  // the zlib stream without Qt's length prefix
    s += "9 0 obj\n<< /Type /XRef /Size 10 /W [1 2 1] /Root 1 0 R" +
         QByteArray(comprimido ? " /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 4 >>" : "") + " /Length " +
         QByteArray::number(datos.size()) + " >>\nstream\n" + datos + "\nendstream\nendobj\n";
    return s + "startxref\n" + QByteArray::number(inicio) + "\n%%EOF\n";
}

// ---- The PDF reader's cross-reference streams, object streams and predictors ----

// Rows of `ancho` bytes behind the PNG filters 0 to 4 in turn, one byte per pixel, as producers
// that pick the best filter for each row write them.
QByteArray filasPng(const QByteArray& datos, int ancho) {
    QByteArray r;
    QByteArray anterior(ancho, '\0');
    for (qsizetype i = 0; i + ancho <= datos.size(); i += ancho) {
        const QByteArray fila = datos.mid(i, ancho);
        const int tipo = int(i / ancho % 5);
        r += char(tipo);
        for (int k = 0; k < ancho; ++k) {
            const int x = uint8_t(fila[k]), a = k ? uint8_t(fila[k - 1]) : 0, b = uint8_t(anterior[k]),
                      c = k ? uint8_t(anterior[k - 1]) : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int prediccion[] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
            r += char(uint8_t(x - prediccion[tipo]));
        }
        anterior = fila;
    }
    return r;
}

// Rows behind the TIFF predictor: each byte less the one before it in its row.
QByteArray filasTiff(const QByteArray& datos, int ancho) {
    QByteArray r = datos;
    for (qsizetype i = 0; i < datos.size(); ++i)
        if (i % ancho) r[i] = char(uint8_t(datos[i]) - uint8_t(datos[i - 1]));
    return r;
}

// How the cross-reference and object streams of a seed are encoded.
enum class TCodificacion { Plana, Flate, Png, Tiff };

// A file of one page built object by object: loose objects, objects inside object streams, then a
// cross-reference stream (W [1 2 1]) or a classic table over what was recorded.
struct TLibroSemilla {
    QByteArray s = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, std::array<int, 3>> filas;  // type, offset or stream, generation or index

    void objeto(int n, const QByteArray& texto) {
        filas[n] = {1, int(s.size()), 0};
        s += QByteArray::number(n) + " 0 obj\n" + texto + "\nendobj\n";
    }
    static QByteArray codificado(QByteArray datos, TCodificacion c, int ancho, QByteArray* parametros) {
        // Whole rows: the blanks at the end of an object stream's objects change nothing.
        while (datos.size() % ancho) datos += ' ';
        switch (c) {
        case TCodificacion::Plana: return datos;
        case TCodificacion::Flate: *parametros = " /Filter /FlateDecode"; return qCompress(datos).mid(4);
        case TCodificacion::Png: break;
        case TCodificacion::Tiff:
            *parametros = " /Filter /FlateDecode /DecodeParms << /Predictor 2 /Columns " + QByteArray::number(ancho) + " >>";
            return qCompress(filasTiff(datos, ancho)).mid(4);
        }
        *parametros = " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Columns " + QByteArray::number(ancho) + " >>";
        return qCompress(filasPng(datos, ancho)).mid(4);
    }
    void flujoObjetos(int n, const std::map<int, QByteArray>& objetos, TCodificacion c, const QByteArray& extra = {}) {
        QByteArray cabecera, cuerpo;
        int i = 0;
        for (const auto& [numero, texto] : objetos) {
            cabecera += QByteArray::number(numero) + ' ' + QByteArray::number(cuerpo.size()) + ' ';
            cuerpo += texto + '\n';
            filas[numero] = {2, n, i++};
        }
        QByteArray parametros;
        const QByteArray datos =
            codificado(cabecera + cuerpo, c == TCodificacion::Tiff ? TCodificacion::Flate : c, 8, &parametros);
        objeto(n, "<< /Type /ObjStm /N " + QByteArray::number(i) + " /First " + QByteArray::number(cabecera.size()) +
                      parametros + extra + " /Length " + QByteArray::number(datos.size()) + " >>\nstream\n" + datos +
                      "\nendstream");
    }
    // The cross-reference stream numbered n over every recorded number; returns its offset.
    int flujoRefCru(int n, TCodificacion c, const QByteArray& extra) {
        const int inicio = int(s.size());
        filas[n] = {1, inicio, 0};
        const int tope = filas.rbegin()->first;
        QByteArray datos;
        for (int k = 0; k <= tope; ++k) {
            const auto it = filas.find(k);
            const std::array<int, 3> f = it == filas.end() ? std::array<int, 3>{0, 0, k == 0 ? 255 : 0} : it->second;
            datos += char(f[0]);
            datos += char(f[1] >> 8);
            datos += char(f[1] & 0xFF);
            datos += char(f[2]);
        }
        QByteArray parametros;
        datos = codificado(datos, c, 4, &parametros);
        s += QByteArray::number(n) + " 0 obj\n<< /Type /XRef /Size " + QByteArray::number(tope + 1) + " /W [1 2 1]" +
             parametros + ' ' + extra + " /Length " + QByteArray::number(datos.size()) + " >>\nstream\n" + datos +
             "\nendstream\nendobj\n";
        return inicio;
    }
    // A classic table of the loose objects only; the trailer gets `extra`.
    int tablaClasica(const QByteArray& extra) {
        const int inicio = int(s.size());
        const int tope = filas.rbegin()->first;
        s += "xref\n0 " + QByteArray::number(tope + 1) + "\n0000000000 65535 f \n";
        for (int k = 1; k <= tope; ++k) {
            const auto it = filas.find(k);
            const bool suelto = it != filas.end() && it->second[0] == 1;
            s += QByteArray::number(suelto ? it->second[1] : 0).rightJustified(10, '0') +
                 (suelto ? " 00000 n \n" : " 00000 f \n");
        }
        s += "trailer\n<< /Size " + QByteArray::number(tope + 1) + ' ' + extra + " >>\n";
        return inicio;
    }
    QByteArray cerrar(int startxref) const { return s + "startxref\n" + QByteArray::number(startxref) + "\n%%EOF\n"; }
};

// The page's loose objects and its catalog, tree and font in object stream 8.
TLibroSemilla paginaEnFlujo(TCodificacion c, const QByteArray& extraFlujo = {}) {
    TLibroSemilla l;
    const QByteArray contenido = "BT /F1 9 Tf 20 20 Td (Sol\\267licitud) Tj ET";
    l.objeto(3,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>");
    l.objeto(4, "<< /Length " + QByteArray::number(contenido.size()) + " >>\nstream\n" + contenido + "\nendstream");
    l.flujoObjetos(8,
                   {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                    {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                    {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}},
                   c, extraFlujo);
    return l;
}

void semillasPdfFlujos() {
    const struct {
        const char* nombre;
        TCodificacion codificacion;
    } codificaciones[] = {{"xref_plano.pdf", TCodificacion::Plana},
                          {"xref_flate.pdf", TCodificacion::Flate},
                          {"xref_png_cada_fila.pdf", TCodificacion::Png},
                          {"xref_tiff.pdf", TCodificacion::Tiff}};
    for (const auto& c : codificaciones) {
        TLibroSemilla l = paginaEnFlujo(c.codificacion);
        escribir("pdf", c.nombre, l.cerrar(l.flujoRefCru(9, c.codificacion, "/Root 1 0 R /ID [<0A> <0B>]")));
    }
    {
        // For both kinds of reader: a classic table of the loose objects, whose XRefStm lists the
        // objects of the object stream.
        TLibroSemilla l = paginaEnFlujo(TCodificacion::Png);
        const int flujo = l.flujoRefCru(9, TCodificacion::Png, "/Root 1 0 R");
        escribir("pdf", "hibrido.pdf", l.cerrar(l.tablaClasica("/Root 1 0 R /XRefStm " + QByteArray::number(flujo))));
    }
    {
        // A chain of updates that mixes the kinds: a classic first section, then an update whose
        // cross-reference stream leads back to it with Prev, an object stream that Extends another.
        TLibroSemilla l = paginaEnFlujo(TCodificacion::Plana);
        const int clasica = l.tablaClasica("/Root 1 0 R /Info << /Title (v1) >>");
        l.s += "startxref\n" + QByteArray::number(clasica) + "\n%%EOF\n";
        l.flujoObjetos(10, {{6, "(nou)"}, {7, "<< /Producer (ZERIVA) >>"}}, TCodificacion::Png, " /Extends 8 0 R");
        escribir(
            "pdf", "cadena_mixta.pdf",
            l.cerrar(l.flujoRefCru(11, TCodificacion::Png, "/Root 1 0 R /Info 7 0 R /Prev " + QByteArray::number(clasica))));
    }
    {
        // A stream that gives no length, after one that does.
        TLibroSemilla l;
        l.objeto(1, "<< /Type /Catalog /Pages 2 0 R >>");
        l.objeto(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        l.objeto(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [4 0 R 5 0 R] >>");
        l.objeto(4, "<< /Length 8 >>\nstream\n0 0 m S\n\nendstream");
        l.objeto(5, "<< >>\nstream\r\n1 1 m S\r\nendstream");
        escribir("pdf", "sin_longitud.pdf", l.cerrar(l.tablaClasica("/Root 1 0 R")));
    }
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
    semillasRespuesta();
    escribir("listado", "mesos", QByteArray(1, '\1') + fuente("data/Llistats/mesos.txt"));
    escribir("listado", "cnae", QByteArray(1, '\0') + fuente("data/Llistats/cnae.txt"));
    escribir("seleccion", "dimensio.xml", fuente("data/Llistats/dimensio.xml"));
    escribir("seleccion", "TipoEmpresa.xml", fuente("data/Llistats/TipoEmpresa.xml"));
    escribir("configuracion", "conf.xml", QByteArray(1, '\1') + fuente("data/conf.xml"));
    escribir("configuracion", "check.xml", QByteArray(1, '\0') + peticion());
    escribir("b64", "solicitud.b64", ComprimirTextoBase64(s));
    escribir("pdf", "qt.pdf", pdfQt());
    escribir("pdf", "formulario.pdf", pdfFormulario());
    escribir("pdf", "flujos.pdf", pdfFlujos(false));
    escribir("pdf", "flujos_comprimidos.pdf", pdfFlujos(true));
    semillasPdfFlujos();
    return 0;
}
