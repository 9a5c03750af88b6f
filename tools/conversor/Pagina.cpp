// Page converter: a page element's XHTML rendered by Qt's rich text into an A4 PDF.
#include "Conversor.h"

#include "common/UUtilShell.h"
#include "platform/CodePage.h"
#include "platform/EscrituraAtomica.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace conversor {
namespace {

QDomDocument LeerXml(const QString& texto, const QString& que) {
    QDomDocument doc;
    QString error;
    int linea = 0, columna = 0;
    if (!doc.setContent(texto, &error, &linea, &columna))
        throw EConversor(
            QStringLiteral("%1 no és un XML vàlid (línia %2, columna %3): %4").arg(que).arg(linea).arg(columna).arg(error));
    return doc;
}

// The page's bytes are Windows-1252 whatever their declaration says; the declaration goes, since
// the text is already decoded.
QDomDocument LeerPagina(const QByteArray& bytes) {
    static const QRegularExpression declaracion(QStringLiteral("<\\?xml[^?]*\\?>"));
    QString texto = plat::fromCp1252(bytes);
    texto.remove(declaracion);
    return LeerXml(texto, QStringLiteral("La pàgina"));
}

QDomElement PrimerElemento(const QDomElement& raiz, const QString& nombre) {
    if (raiz.tagName().compare(nombre, Qt::CaseInsensitive) == 0) return raiz;
    for (QDomElement e = raiz.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QDomElement r = PrimerElemento(e, nombre);
        if (!r.isNull()) return r;
    }
    return {};
}

void RecorrerElementos(const QDomElement& raiz, const std::function<void(QDomElement&)>& paso) {
    for (QDomElement e = raiz.firstChildElement(); !e.isNull();) {
        QDomElement siguiente = e.nextSiblingElement();
        paso(e);
        if (!e.parentNode().isNull()) RecorrerElementos(e, paso);
        e = siguiente;
    }
}

// The classes whose rule in the style block says display:none (Qt's rich text ignores the rule).
QSet<QString> ClasesOcultas(const QString& estilo) {
    static const QRegularExpression regla(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
    static const QRegularExpression ninguna(QStringLiteral("display\\s*:\\s*none"), QRegularExpression::CaseInsensitiveOption);
    QSet<QString> clases;
    for (auto it = regla.globalMatch(estilo); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(2).contains(ninguna)) continue;
        for (QString selector : m.captured(1).split(QLatin1Char(','))) {
            selector = selector.trimmed();
            if (selector.startsWith(QLatin1Char('.'))) clases << selector.mid(1);
            else if (const int punto = selector.indexOf(QLatin1Char('.')); punto > 0) clases << selector.mid(punto + 1);
        }
    }
    return clases;
}

struct TPagina {
    QString Html;
    QList<QPair<QString, QImage>> Imagenes;
};

TPagina Preparar(const QByteArray& bytes) {
    QDomDocument doc = LeerPagina(bytes);
    const QDomElement raiz = doc.documentElement();
    TPagina p;
    // Pictures: any element with a name and a Base64 content (the page's own name is no picture).
    RecorrerElementos(raiz, [&p](QDomElement& e) {
        const QDomElement nombre = e.firstChildElement(QStringLiteral("name"));
        const QDomElement contenido = e.firstChildElement(QStringLiteral("content"));
        if (nombre.isNull() || contenido.isNull()) return;
        const QByteArray datos = QByteArray::fromBase64(contenido.text().trimmed().toLatin1());
        QImage imagen;
        if (!datos.isEmpty() && imagen.loadFromData(datos)) p.Imagenes.append({nombre.text().trimmed(), imagen});
    });
    QDomElement html = PrimerElemento(raiz, QStringLiteral("html"));
    if (html.isNull()) html = PrimerElemento(raiz, QStringLiteral("body"));
    if (html.isNull()) throw EConversor(QStringLiteral("La pàgina no té cos XHTML."));
    QString estilo;
    RecorrerElementos(html, [&estilo](QDomElement& e) {
        if (e.tagName().compare(QLatin1String("style"), Qt::CaseInsensitive) == 0) estilo += e.text();
    });
    const QSet<QString> ocultas = ClasesOcultas(estilo);
    if (!ocultas.isEmpty()) {
        RecorrerElementos(html, [&ocultas](QDomElement& e) {
            const QStringList clases = e.attribute(QStringLiteral("class")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString& c : clases)
                if (ocultas.contains(c)) {
                    e.parentNode().removeChild(e);
                    return;
                }
        });
    }
    QTextStream salida(&p.Html);
    html.save(salida, -1);
    return p;
}

// Records the text of every run the drawing passes, one run of one font each (the painter splits a
// run whose characters come from fallback fonts before it reaches the engine), in the order drawn.
class TMotorTextos final : public QPaintEngine {
public:
    TMotorTextos() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& t) override {
        if (!t.text().isEmpty()) Textos << t.text();
    }
    Type type() const override { return QPaintEngine::User; }
    QStringList Textos;
};

class TDispositivoTextos final : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &motor_; }
    QStringList Textos() const { return motor_.Textos; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight: return 1 << 20;
        case PdmWidthMM:
        case PdmHeightMM: return (1 << 20) / 12;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 300;
        case PdmDepth: return 32;
        case PdmNumColors: return std::numeric_limits<int>::max();
        default: return QPaintDevice::metric(m);
        }
    }

private:
    mutable TMotorTextos motor_;
};

// The texts of a paginated document's runs as its printing draws them: page by page, each page
// clipped to its own part of the document, as QTextDocument::print lays a document with a page size.
QStringList TextosDibujados(const QTextDocument& doc) {
    TDispositivoTextos dispositivo;
    QPainter p(&dispositivo);
    const QSizeF pagina = doc.pageSize();
    for (int i = 0; i < doc.pageCount(); ++i) {
        p.save();
        p.translate(0, -i * pagina.height());
        const QRectF vista(0, i * pagina.height(), pagina.width(), pagina.height());
        p.setClipRect(vista);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = vista;
        ctx.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&p, ctx);
        p.restore();
    }
    p.end();
    return dispositivo.Textos();
}

bool FueraDelPlanoBasico(const QString& texto) {
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.isHighSurrogate(); });
}

}  // namespace

QString HtmlDePagina(const QByteArray& pagina) { return Preparar(pagina).Html; }

void RenderizarPagina(const QByteArray& pagina, const QString& pdf) {
    const TPagina p = Preparar(pagina);
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 9));
    for (const auto& [nombre, imagen] : p.Imagenes) doc.addResource(QTextDocument::ImageResource, QUrl(nombre), imagen);
    doc.setHtml(p.Html);
    // Laid out on the A4 text area (180 by 261 mm) in the 96-dpi units Qt's rich text measures in;
    // with a page size of its own the document also prints without the page numbers Qt adds.
    constexpr double kPuntosPorMm = 96.0 / 25.4;
    doc.setPageSize(QSizeF(180 * kPuntosPorMm, 261 * kPuntosPorMm));
    if (!QFileInfo(pdf).dir().exists())
        throw EConversor(QStringLiteral("No existeix la carpeta de «%1».").arg(QFileInfo(pdf).fileName()));
    // Drawn in memory and written whole, so that a write that fails names the system's reason.
    QByteArray bytes;
    QBuffer memoria(&bytes);
    memoria.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&memoria);
    escritor.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 18, 15, 18), QPageLayout::Millimeter));
    escritor.setResolution(300);
    escritor.setCreator(QStringLiteral("ZERIVA 2018"));
    doc.print(&escritor);
    const QString nombre = QFileInfo(pdf).fileName();
    if (bytes.isEmpty()) throw EConversor(QStringLiteral("No s'ha pogut escriure «%1».").arg(nombre));
    // Qt's writer leaves the emoji out of the page's text; drawn they are, so a failure to add them
    // leaves the page as Qt wrote it.
    if (FueraDelPlanoBasico(doc.toPlainText())) {
        try {
            bytes = CompletarTextoPdf(bytes, TextosDibujados(doc));
        } catch (const std::exception&) {}
    }
    QFile f(pdf);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !EscribirTodo(f, bytes))
        throw EConversor(QStringLiteral("No s'ha pogut escriure «%1»: %2").arg(nombre, f.errorString()));
}

int Brelmo(const QStringList& args) {
    if (args.isEmpty()) return 2;
    const QString ruta = args.first();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "brelmo: %s: %s\n", qPrintable(ruta), qPrintable(f.errorString()));
        return 1;
    }
    QDomDocument com;
    if (!com.setContent(f.readAll())) {
        std::fprintf(stderr, "brelmo: %s is no command document\n", qPrintable(ruta));
        return 1;
    }
    f.close();
    QDomElement raiz = com.documentElement();
    QString error;
    const QDomElement inFiles =
        raiz.firstChildElement(QStringLiteral("workPaths")).firstChildElement(QStringLiteral("inFiles"));
    for (QDomElement e = inFiles.firstChildElement(QStringLiteral("inFile")); !e.isNull() && error.isEmpty();
         e = e.nextSiblingElement(QStringLiteral("inFile"))) {
        const QString pagina = e.text();
        try {
            QFile p(pagina);
            if (!p.open(QIODevice::ReadOnly)) throw EConversor(p.errorString());
            QString pdf = pagina;
            if (pdf.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) pdf.chop(4);
            RenderizarPagina(p.readAll(), pdf + QStringLiteral(".pdf"));
        } catch (const std::exception& ex) {
            error = QStringLiteral("No s'ha pogut convertir la pàgina «%1»: %2")
                        .arg(QFileInfo(pagina).fileName(), QString::fromUtf8(ex.what()));
        }
    }
    // The answer replaces any earlier one.
    raiz.removeChild(raiz.firstChildElement(QStringLiteral("response")));
    QDomElement respuesta = com.createElement(QStringLiteral("response"));
    auto hijo = [&com](QDomElement padre, const QString& nombre, const QString& texto) {
        QDomElement e = com.createElement(nombre);
        if (!texto.isNull()) e.appendChild(com.createTextNode(texto));
        padre.appendChild(e);
        return e;
    };
    hijo(respuesta, QStringLiteral("state"), error.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    if (!error.isEmpty()) {
        QDomElement e = hijo(respuesta, QStringLiteral("error"), QString());
        hijo(e, QStringLiteral("code"), QStringLiteral("1"));
        hijo(e, QStringLiteral("description"), error);
    }
    raiz.appendChild(respuesta);
    QString texto;
    QTextStream ts(&texto);
    raiz.save(ts, -1);
    QString motivo;
    if (plat::EscribirAtomico(ruta, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + texto.toUtf8(), {}, &motivo)) return 0;
    std::fprintf(stderr, "brelmo: %s: %s\n", qPrintable(ruta), qPrintable(motivo));
    return 1;
}

}  // namespace conversor
