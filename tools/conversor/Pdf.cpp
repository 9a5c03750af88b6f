// Merge, header and footer, and the attachment test, through our PDF library.
#include "Conversor.h"

#include "common/UUtilShell.h"
#include "pdf/ULibPDF.h"
#include "pdf/UObjetoPDF.h"
#include "pdf/UPDF.h"
#include "pdf/UTablaRefCru.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_set>

namespace conversor {
namespace {

// The text travels as an argument and not as the format, so a percent sign in a path prints as it
// stands.
void Informar(const char* herramienta, const QString& texto) {
    std::fprintf(stderr, "%s: %s\n", herramienta, texto.toLocal8Bit().constData());
}

// ---- Merge -----------------------------------------------------------------------------------

// The page PDFs of one printout: "<base>temp<digits>.pdf", in the numeric order of the digits.
QStringList PaginasDe(const QString& carpeta, const QString& base) {
    // The base is escaped so that dots or brackets in it match literally, and the anchors keep out
    // names that merely contain the pattern. As digits must follow "temp", the merge's own
    // "tempTotal.pdf" in the same folder is never taken as a page.
    const QRegularExpression patron(QStringLiteral("^") + QRegularExpression::escape(base) +
                                    QStringLiteral("temp(\\d+)\\.pdf$"));
    // The numeric key puts temp2 before temp10, which an order by name would turn round. Names
    // whose digits have the same value, such as temp1 and temp01, share a key, and the later one
    // in the listing stays.
    std::map<qulonglong, QString> orden;
    for (const QString& n : QDir(carpeta).entryList(QDir::Files)) {
        const auto m = patron.match(n);
        if (m.hasMatch()) orden[m.captured(1).toULongLong()] = QDir(carpeta).filePath(n);
    }
    QStringList paginas;
    for (const auto& [numero, ruta] : orden) paginas << ruta;
    return paginas;
}

// ---- Header and footer -----------------------------------------------------------------------

struct TCabecera {
    // Izquierda and Derecha go at the top of the page, Pie at the bottom left and Pagina at the
    // bottom right. An empty text draws nothing. In Pagina, %1 stands for the page number and %2
    // for the page count.
    QString Izquierda, Derecha, Pie, Pagina;
};

// Reads the header templates and the draft mark's template alike. The bytes are decoded as
// Windows-1252 whatever the XML declaration says, so the declaration is dropped before parsing. An
// unreadable or malformed file throws with its path.
QDomDocument LeerXtf(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) throw EConversor(QStringLiteral("No es pot llegir «%1»: %2").arg(ruta, f.errorString()));
    static const QRegularExpression declaracion(QStringLiteral("<\\?xml[^?]*\\?>"));
    QString texto = plat::fromCp1252(f.readAll());
    texto.remove(declaracion);
    QDomDocument doc;
    if (!doc.setContent(texto)) throw EConversor(QStringLiteral("«%1» no és una plantilla de capçalera vàlida.").arg(ruta));
    return doc;
}

TCabecera LeerCabecera(const QString& ruta) {
    const QDomElement r = LeerXtf(ruta).documentElement();
    // A missing element gives a null QDomElement, whose text is empty, so leaving an element out
    // of the template equals leaving it blank.
    auto texto = [&r](const char* n) { return r.firstChildElement(QString::fromLatin1(n)).text().trimmed(); };
    return {texto("esquerra"), texto("dreta"), texto("peu"), texto("pagina")};
}

// A text in a content stream: Windows-1252 bytes (the font's WinAnsiEncoding), escaped.
QByteArray CadenaPDF(const QString& texto) {
    // Escaping works on the encoded bytes, since brackets and backslashes have a meaning inside a
    // PDF literal string: a(b) becomes (a\(b\)).
    QByteArray b = plat::toCp1252(texto), s = "(";
    for (char c : b) {
        if (c == '(' || c == ')' || c == '\\') s += '\\';
        s += c;
    }
    return s + ')';
}

// Width in points of a text in Helvetica at that size (Liberation Sans has its metrics).
double Ancho(const QString& texto, double puntos) {
    QFont f(QStringLiteral("Liberation Sans"));
    // At 1000 pixels to the em the advance comes in thousandths of the font size, whatever the
    // screen's resolution: an advance of 2500 at 8 points is 2500 * 8 / 1000 = 20 points.
    f.setPixelSize(1000);
    return QFontMetricsF(f).horizontalAdvance(texto) * puntos / 1000.0;
}

// Fixed notation, because PDF numbers allow no exponent; QByteArray::number writes a decimal point
// in every locale.
QByteArray Numero(double v) { return QByteArray::number(v, 'f', 2); }

// The point is the left end of the baseline, in PDF units with y growing upwards. The colour is
// whatever the graphics state holds, and the page's resources must name ZvF1, which Estampar sees
// to.
QByteArray Texto(const QString& texto, double x, double y, double puntos) {
    return "BT /ZvF1 " + Numero(puntos) + " Tf " + Numero(x) + ' ' + Numero(y) + " Td " + CadenaPDF(texto) + " Tj ET\n";
}

TDiccionario* Diccionario(TObjetoPDF* o) { return como<TDiccionario>(resolver(o)); }

// A page tree that loops (a node among its own Kids, or below them) is walked once per node, and
// so is a Parent chain that comes back on itself.
using TVistos = std::unordered_set<const TDiccionario*>;

// Goes depth first in the order of Kids, so the list has the reading order that page numbers and
// the choice of template rest on. The depth limit bounds the recursion in trees that are deep
// without looping. A page listed twice is collected once.
void RecogerPaginas(TDiccionario* nodo, QList<TDiccionario*>& paginas, TVistos& vistos, int profundidad = 0) {
    if (!nodo || profundidad > 64 || !vistos.insert(nodo).second) return;
    if (nodo->tieneNombre("Type", "Page")) {
        paginas << nodo;
        return;
    }
    if (auto* hijos = como<TVector>(nodo->obtenerResuelto("Kids")))
        for (const auto& h : hijos->elementos()) RecogerPaginas(Diccionario(h.get()), paginas, vistos, profundidad + 1);
}

// The dictionary's Parent, unless the chain has been there already.
TDiccionario* Padre(TDiccionario* d, TVistos& vistos) {
    // The caller puts its starting dictionary in vistos beforehand, so a chain that leads back to
    // the start ends too.
    TDiccionario* p = Diccionario(d->obtener("Parent"));
    return p && vistos.insert(p).second ? p : nullptr;
}

// The page's box, looked up through its ancestors as PDF inherits it; A4 when none.
QRectF Caja(TDiccionario* pagina) {
    TVistos vistos{pagina};
    for (TDiccionario* d = pagina; d; d = Padre(d, vistos)) {
        // The nearest MediaBox with four entries wins; one of another length is passed over and
        // the search goes on upwards. An entry that is no number counts as 0.
        if (auto* v = como<TVector>(d->obtenerResuelto("MediaBox")); v && v->elementos().cantidad() == 4) {
            double c[4];
            int i = 0;
            for (const auto& e : v->elementos()) {
                auto* n = como<TNumero>(resolver(e.get()));
                c[i++] = n ? n->valor() : 0;
            }
            // The corners may come in any order: [595 842 0 0] gives the same box as [0 0 595
            // 842].
            return QRectF(QPointF(c[0], c[1]), QPointF(c[2], c[3])).normalized();
        }
        if (d->obtener("Parent") == nullptr) break;
    }
    return QRectF(0, 0, 595.28, 841.89);
}

// Stores the data uncompressed as an object of its own and returns a reference to it, as PDF
// requires streams to be indirect objects.
PObjeto Flujo(TTablaRefCru& tabla, const QByteArray& datos) {
    auto d = std::make_unique<TDiccionario>();
    d->poner("Length", std::make_unique<TNumero>(datos.size()));
    return std::make_unique<TRef>(tabla.agregarObjeto(std::make_unique<TFlujo>(std::move(d), datos)));
}

// The page's own resources (an inherited set is copied into the page, so it can take the font).
TDiccionario& Recursos(TPDF& pdf, TDiccionario& pagina) {
    if (TDiccionario* r = Diccionario(pagina.obtener("Resources"))) return *r;
    TVistos vistos{&pagina};
    for (TDiccionario* d = Padre(&pagina, vistos); d; d = Padre(d, vistos))
        if (TDiccionario* r = Diccionario(d->obtener("Resources"))) {
            // Other pages may inherit the same set, so the additions go into a copy, which is then
            // read back from the page that now holds it.
            pagina.poner("Resources", r->copiarDiccionario(pdf.tabla()));
            return *Diccionario(pagina.obtener("Resources"));
        }
    pagina.poner("Resources", std::make_unique<TDiccionario>());
    return *Diccionario(pagina.obtener("Resources"));
}

// Changes the document in memory only; the caller saves it. cabeceras must hold three entries, for
// the first, even and odd pages. The font and the transparency state are created once and each
// page refers to them.
void Estampar(TPDF& pdf, const TCabecera cabeceras[3], const QString& marca) {
    QList<TDiccionario*> paginas;
    TVistos vistos;
    RecogerPaginas(pdf.paginas(), paginas, vistos);
    if (paginas.isEmpty()) throw EConversor(QStringLiteral("El PDF no té pàgines."));
    auto fuente = std::make_unique<TDiccionario>();
    fuente->poner("Type", std::make_unique<TNombre>("Font"));
    fuente->poner("Subtype", std::make_unique<TNombre>("Type1"));
    // Helvetica is one of PDF's standard fonts, so no font file is embedded. Its encoding must
    // stay in step with the Windows-1252 bytes of CadenaPDF.
    fuente->poner("BaseFont", std::make_unique<TNombre>("Helvetica"));
    fuente->poner("Encoding", std::make_unique<TNombre>("WinAnsiEncoding"));
    TReferencia* refFuente = pdf.tabla().agregarObjeto(std::move(fuente));
    auto transparencia = std::make_unique<TDiccionario>();
    transparencia->poner("Type", std::make_unique<TNombre>("ExtGState"));
    // ca is the opacity of fills, which is how the mark's text is painted; strokes keep theirs.
    transparencia->poner("ca", std::make_unique<TNumero>(0.3));
    TReferencia* refTransparencia = pdf.tabla().agregarObjeto(std::move(transparencia));
    const int total = int(paginas.size());
    // With i from 0, page 1 takes template 0, page 2 template 1, page 3 template 2 and page 4
    // template 1 again.
    for (int i = 0; i < total; ++i) {
        TDiccionario& pagina = *paginas[i];
        // First page, even pages, odd pages.
        const TCabecera& c = cabeceras[i == 0 ? 0 : ((i + 1) % 2 == 0 ? 1 : 2)];
        const QRectF caja = Caja(&pagina);
        const double izquierda = caja.left() + 42.5, derecha = caja.right() - 42.5;
        // QRectF calls the larger y bottom, while in PDF that edge is the top of the page. On A4
        // the header's baseline is at 841.89 - 30 = 811.89 and the footer's at 24.
        const double arriba = caja.bottom() - 30, abajo = caja.top() + 24;
        // The leading Q closes the lone q placed before the page's content; the next q opens the
        // stamp's own state, with black fill.
        QByteArray s = "Q q 0 g\n";
        if (!c.Izquierda.isEmpty()) s += Texto(c.Izquierda, izquierda, arriba, 8);
        // Starting one text width before the margin aligns the end: on A4 the margin is at 552.78,
        // so a text 100 points wide starts at 452.78.
        if (!c.Derecha.isEmpty()) s += Texto(c.Derecha, derecha - Ancho(c.Derecha, 8), arriba, 8);
        s += "0.5 w " + Numero(izquierda) + ' ' + Numero(arriba - 4) + " m " + Numero(derecha) + ' ' + Numero(arriba - 4) +
             " l S\n";
        if (!c.Pie.isEmpty()) s += Texto(c.Pie, izquierda, abajo, 9);
        if (!c.Pagina.isEmpty()) {
            // Works on a copy, since replace changes the string in place and the template serves
            // other pages. For page 2 of 5, "%1/%2" becomes "2/5".
            const QString numero = QString(c.Pagina)
                                       .replace(QLatin1String("%1"), QString::number(i + 1))
                                       .replace(QLatin1String("%2"), QString::number(total));
            s += Texto(numero, derecha - Ancho(numero, 8), abajo, 8);
        }
        // The mark comes last because its transparency and grey stay in force until the closing Q
        // and would otherwise reach the header and footer.
        if (!marca.isEmpty()) {
            // Across the middle of the page, light grey, level so that a text search finds it.
            const double puntos = 72, w = Ancho(marca, puntos);
            // A third of the size is taken off y because text stands on its baseline: on A4 the
            // centre is at about 420.9, so the baseline falls at about 396.9.
            const QPointF centro = caja.center();
            // Half transparent, so that the page's own text stays readable under it.
            s += "/ZvGS1 gs 0.55 g " + Texto(marca, centro.x() - w / 2, centro.y() - puntos / 3, puntos);
        }
        s += "Q\n";
        // The page's own drawing is wrapped in q ... Q so that whatever state it leaves, the stamp
        // starts from the page's default one.
        auto contenidos = std::make_unique<TVector>();
        contenidos->elementos().agregar(Flujo(pdf.tabla(), "q\n"));
        // Contents may be one stream or an array. A reader joins an array's streams in order, so
        // the page's own pieces keep their sequence between the opening q and the stamp. They are
        // copied before the new array replaces the old entry.
        if (TObjetoPDF* antes = pagina.obtener("Contents")) {
            if (auto* v = como<TVector>(resolver(antes))) {
                for (const auto& e : v->elementos()) contenidos->elementos().agregar(e->copiar(pdf.tabla()));
            } else {
                contenidos->elementos().agregar(antes->copiar(pdf.tabla()));
            }
        }
        contenidos->elementos().agregar(Flujo(pdf.tabla(), s));
        pagina.poner("Contents", std::move(contenidos));
        TDiccionario& recursos = Recursos(pdf, pagina);
        TDiccionario* fuentes = Diccionario(recursos.obtener("Font"));
        if (!fuentes) {
            recursos.poner("Font", std::make_unique<TDiccionario>());
            fuentes = Diccionario(recursos.obtener("Font"));
        }
        // Each page binds the name to the same font object, so pages that share one resource
        // dictionary do not conflict.
        fuentes->poner("ZvF1", std::make_unique<TRef>(refFuente));
        if (!marca.isEmpty()) {
            TDiccionario* estados = Diccionario(recursos.obtener("ExtGState"));
            if (!estados) {
                recursos.poner("ExtGState", std::make_unique<TDiccionario>());
                estados = Diccionario(recursos.obtener("ExtGState"));
            }
            estados->poner("ZvGS1", std::make_unique<TRef>(refTransparencia));
        }
    }
}

// Answers with a bool because it runs inside the catch blocks of the tools. The flush brings out
// errors that buffering would hide until the file closes.
bool EscribirInforme(const QString& ruta, const QString& texto) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && EscribirTodo(f, plat::toCp1252(texto)) && f.flush();
}

// Writes the document to a sibling first, so a failed write leaves no output behind; a failure
// names the system's reason.
void GuardarSinRestos(TLibPDF& pdf, const QString& salida) {
    const QString temporal = salida + QStringLiteral(".part");
    QByteArray bytes;
    // The whole document is built in memory before a file is opened, so an exception here leaves
    // the disk as it was.
    pdf.documento().escribir(bytes);
    QFile f(temporal);
    // A write cut short (a full disk) would say nothing; EscribirTodo goes on until the reason shows.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !EscribirTodo(f, bytes) || !f.flush()) {
        // Taken before close, which resets the error text.
        const QString motivo = f.errorString();
        f.close();
        QFile::remove(temporal);
        throw EConversor(QStringLiteral("Error generando PDF: ") + motivo);
    }
    f.close();
    // QFile::rename does not overwrite, so the old output has to go first. Until this step it is
    // untouched.
    QFile::remove(salida);
    if (!QFile::rename(temporal, salida)) {
        QFile::remove(temporal);
        throw EConversor(QStringLiteral("El proceso no tiene acceso al archivo «%1».").arg(salida));
    }
}

// ReadWrite opens an existing file without emptying it but creates a missing one, so existia is
// noted first and a file made by the trial is removed. The folder must be writable too, for the
// ".part" sibling and the rename.
bool EscribiblePara(const QString& salida) {
    QFile prueba(salida);
    const bool existia = prueba.exists();
    if (!prueba.open(QIODevice::ReadWrite)) return false;
    prueba.close();
    if (!existia) prueba.remove();
    return QFileInfo(QFileInfo(salida).absolutePath()).isWritable();
}

}  // namespace

int Molvetra(const QStringList& args) {
    if (args.size() < 2) return 2;
    const QString carpeta = args[0], salida = args[1];
    // The output's name gives the base: "A7tempTotal.pdf" looks for "A7temp1.pdf" and so on. For
    // another name the part before the last dot serves.
    QString base = QFileInfo(salida).fileName();
    if (base.endsWith(QLatin1String("tempTotal.pdf"))) base.chop(int(qstrlen("tempTotal.pdf")));
    else base = QFileInfo(salida).completeBaseName();
    try {
        const QStringList paginas = PaginasDe(carpeta, base);
        if (paginas.isEmpty()) throw EConversor(QStringLiteral("No hi ha cap pàgina per unir a «%1».").arg(carpeta));
        // The first page's document becomes the total and the rest are appended from index 1, so a
        // single page is simply written out again.
        TLibPDF total(paginas.first());
        for (int i = 1; i < paginas.size(); ++i) {
            TLibPDF pagina(paginas[i]);
            total.anexar(pagina, 1, false);
        }
        GuardarSinRestos(total, salida);
    } catch (const std::exception& e) {
        Informar("molvetra", QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}

// Returns 2 for too few arguments, 1 for a failure and 0 for success. Argument 0 is the mark's
// template, 4 to 6 the header templates, 10 the input and 11 the output.
int Quendrasil(const QStringList& args) {
    if (args.size() < 12) return 2;
    const QString borrador = args[0], entrada = args[10], salida = args[11];
    const QString informe = salida + QStringLiteral(".txt");
    try {
        // An earlier report goes first, so that one found afterwards speaks of this run.
        QFile::remove(informe);
        if (!EscribiblePara(salida))
            throw EConversor(QStringLiteral("El proceso no tiene acceso al archivo «%1».").arg(salida));
        const TCabecera cabeceras[3] = {LeerCabecera(args[4]), LeerCabecera(args[5]), LeerCabecera(args[6])};
        QString marca;
        // No mark is drawn when the argument is empty or the template has no marca text.
        if (!borrador.isEmpty())
            marca = LeerXtf(borrador).documentElement().firstChildElement(QStringLiteral("marca")).text().trimmed();
        TLibPDF pdf(entrada);
        Estampar(pdf.documento(), cabeceras, marca);
        GuardarSinRestos(pdf, salida);
    } catch (const std::exception& e) {
        // Takes away an output of an earlier run as well, so a failure is not mistaken for a
        // result.
        QFile::remove(salida);
        const QString texto = QString::fromUtf8(e.what());
        Informar("quendrasil", texto);
        // A report that cannot be written is told on the error output instead.
        if (!EscribirInforme(informe, texto)) {
            QFile::remove(informe);
            Informar("quendrasil", QStringLiteral("No es pot escriure l'informe «%1».").arg(informe));
        }
        return 1;
    }
    return 0;
}

int Tresil(const QStringList& args) {
    if (args.size() < 2) return 2;
    const QString salida = args[0], elegido = args[1];
    const QString informe = salida + QStringLiteral(".txt");
    try {
        // Parsing the chosen file and writing it again is the test itself: an exception from
        // either step becomes the report's text.
        TLibPDF pdf(elegido);
        GuardarSinRestos(pdf, salida);
    } catch (const std::exception& e) {
        QFile::remove(salida);
        // A report cut short is removed; the exit code still tells of the failure.
        if (!EscribirInforme(informe, QString::fromUtf8(e.what()))) QFile::remove(informe);
        return 1;
    }
    return 0;
}

}  // namespace conversor
