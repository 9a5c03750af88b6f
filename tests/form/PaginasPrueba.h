#pragma once
// Reading a built page set back: page names and texts, and a PDF of the pages drawn by Qt's rich
// text (the way the page converter draws them: the page's XHTML with its style block, the elements
// of a class its style hides left out, the picture from the page's own picture element).
#include "printout/ImpresionPaginas.h"
#include "platform/CodePage.h"
#include "printout/UTXMLQORVAS.h"

#include <QAbstractTextDocumentLayout>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>
#include <functional>

namespace paginas_prueba {

inline QString Texto(const TXMLQORVAS& p, int i) { return plat::fromCp1252(p.documento(i)->texto()); }

// The stem each page was made from ("qorva/name"), in page order.
inline QStringList Nombres(const TXMLQORVAS& p) {
    QStringList r;
    for (int i = 0; i < p.numDocumentos(); ++i) r << p.documento(i)->nombre();
    return r;
}

// The page's XHTML as the converter draws it.
inline QString HtmlDibujable(const QString& pagina, QImage* imagen) {
    QDomDocument d;
    if (!d.setContent(pagina)) return {};
    const QDomElement raiz = d.documentElement();
    const QDomElement img = raiz.firstChildElement(QStringLiteral("imagen"));
    const QByteArray b64 = img.firstChildElement(QStringLiteral("content")).text().trimmed().toLatin1();
    if (imagen) *imagen = b64.isEmpty() ? QImage() : QImage::fromData(QByteArray::fromBase64(b64), "JPG");
    QDomElement html = raiz.firstChildElement(QStringLiteral("html"));
    // Classes whose rule hides them.
    QSet<QString> ocultas;
    static const QRegularExpression regla(QStringLiteral("\\.([A-Za-z0-9_-]+)\\{([^}]*)\\}"));
    for (auto it = regla.globalMatch(html.firstChildElement(QStringLiteral("head")).text()); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2).contains(QLatin1String("display:none"))) ocultas << m.captured(1);
    }
    const bool sinImagen = !imagen || imagen->isNull();
    const std::function<void(QDomElement)> podar = [&](QDomElement e) {
        for (QDomElement h = e.firstChildElement(); !h.isNull();) {
            const QDomElement siguiente = h.nextSiblingElement();
            if (ocultas.contains(h.attribute(QStringLiteral("class"))) || (sinImagen && h.tagName() == QLatin1String("img")))
                e.removeChild(h);
            else podar(h);
            h = siguiente;
        }
    };
    podar(html);
    QString texto;
    QTextStream s(&texto);
    html.save(s, 0);
    return texto;
}

// Every page on A4 pages of one PDF.
inline void Pdf(const TXMLQORVAS& p, const QString& ruta) {
    QPdfWriter w(ruta);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    w.setResolution(150);
    QPainter pintor(&w);
    bool primera = true;
    for (int i = 0; i < p.numDocumentos(); ++i) {
        QImage imagen;
        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(&w);
        doc.setHtml(HtmlDibujable(Texto(p, i), &imagen));
        if (!imagen.isNull()) doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("codigobarras.jpg")), imagen);
        const QRectF area(0, 0, w.width(), w.height());
        doc.setPageSize(area.size());
        for (int k = 0; k < doc.pageCount(); ++k) {
            if (!primera) w.newPage();
            primera = false;
            pintor.save();
            pintor.translate(0, -k * area.height());
            doc.drawContents(&pintor, QRectF(0, k * area.height(), area.width(), area.height()));
            pintor.restore();
        }
    }
}

inline QString TextoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace paginas_prueba
