/*
 * Builds small PDF files in memory for the tests and gives them ways to load, save and inspect the
 * results. A map of object numbers to bodies, made by paginas and extended by conFormulario, is
 * turned into a file by construir; actualizar then appends incremental updates to it. Other
 * helpers produce a file with Qt's own writer, or run external programs on a saved one to get an
 * independent opinion.
 */
#include "FicherosPrueba.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pruebas_pdf {

namespace {

// Writes the cross-reference table. The full form lists every number from 0 to the highest and
// marks the gaps as free: objects 1, 2, 10, 11 and 12 give "0 13". The partial form writes a
// subsection of one entry for each changed object.
QByteArray seccion(const Objetos& objetos, const std::map<int, qsizetype>& desplazamientos, bool completa) {
    QByteArray x = "xref\n";
    // Each entry must be exactly 20 bytes, because readers find entries by multiplication; the
    // blank before the line feed completes the count.
    auto linea = [](qsizetype d, int g, char t) {
        return QByteArray::number(d).rightJustified(10, '0') + ' ' + QByteArray::number(g).rightJustified(5, '0') + ' ' + t +
               " \n";
    };
    if (completa) {
        const int maximo = objetos.empty() ? 0 : objetos.rbegin()->first;
        x += "0 " + QByteArray::number(maximo + 1) + '\n';
        x += linea(0, 65535, 'f');
        for (int n = 1; n <= maximo; ++n) {
            const auto it = desplazamientos.find(n);
            x += it == desplazamientos.end() ? linea(0, 0, 'f') : linea(it->second, 0, 'n');
        }
    } else {
        for (const auto& [n, d] : desplazamientos) x += QByteArray::number(n) + " 1\n" + linea(d, 0, 'n');
    }
    return x;
}

int maximo(const Objetos& o) { return o.empty() ? 0 : o.rbegin()->first; }

}  // namespace

// The trailer gets only /Size from here, so the caller must pass the rest in trailerExtra, /Root
// included.
QByteArray construir(const Objetos& objetos, const QByteArray& trailerExtra, const QByteArray& cabecera) {
    QByteArray s = cabecera + "\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, qsizetype> d;
    for (const auto& [n, texto] : objetos) {
        // The offset is taken before the object's header is appended, since the table must point
        // at its first digit.
        d[n] = s.size();
        s += QByteArray::number(n) + " 0 obj\n" + texto + "\nendobj\n";
    }
    const qsizetype xref = s.size();
    s += seccion(objetos, d, true);
    s += "trailer\n<< /Size " + QByteArray::number(maximo(objetos) + 1) + ' ' + trailerExtra + " >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
    return s;
}

QByteArray actualizar(const QByteArray& base, const Objetos& objetos, const QByteArray& trailerExtra) {
    // The last startxref belongs to the newest revision, so repeated updates chain through /Prev.
    // The base must contain one; 9 is the length of the word.
    const qsizetype i = base.lastIndexOf("startxref");
    const QByteArray prev = base.mid(i + 9).trimmed().split('\n').first().trimmed();
    QByteArray s = base;
    std::map<int, qsizetype> d;
    for (const auto& [n, texto] : objetos) {
        d[n] = s.size();
        s += QByteArray::number(n) + " 0 obj\n" + texto + "\nendobj\n";
    }
    const qsizetype xref = s.size();
    s += seccion(objetos, d, false);
    // /Size is fixed, so object numbers have to stay below 100.
    s += "trailer\n<< /Size 100 /Prev " + prev + ' ' + trailerExtra + " >>\nstartxref\n" + QByteArray::number(xref) +
         "\n%%EOF\n";
    return s;
}

Objetos paginas(const QStringList& textos) {
    Objetos o;
    QByteArray kids;
    for (int i = 0; i < textos.size(); ++i) {
        // Page i takes three numbers, 10, 11 and 12 for the first and 20, 21 and 22 for the
        // second: page, content and font. Numbers 1 to 3 stay free for the catalogue, the page
        // tree and the form.
        const int p = 10 * (i + 1);
        kids += QByteArray::number(p) + " 0 R ";
        // The text goes in unescaped, so callers must escape backslashes and unbalanced
        // parentheses.
        const QByteArray contenido = "BT /F1 24 Tf 72 700 Td (" + textos[i].toLatin1() + ") Tj ET";
        o[p] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + QByteArray::number(p + 1) +
               " 0 R /Resources << /Font << /F1 " + QByteArray::number(p + 2) + " 0 R >> >> >>";
        o[p + 1] = "<< /Length " + QByteArray::number(contenido.size()) + " >>\nstream\n" + contenido + "\nendstream";
        o[p + 2] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    }
    o[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    o[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(textos.size()) + " >>";
    return o;
}

// Replaces the catalogue made by paginas, so it must run after it; the field objects themselves
// are the caller's to add.
void conFormulario(Objetos& o, const QList<int>& campos) {
    QByteArray f;
    for (const int c : campos) f += QByteArray::number(c) + " 0 R ";
    o[1] = "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>";
    o[3] = "<< /Fields [" + f + "] /DA (/Helv 0 Tf 0 g) >>";
}

QByteArray pdfQt(int n, const QString& prefijo) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the painter and then the writer, which completes the PDF,
        // before the bytes are returned.
        QPdfWriter w(&buf);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setResolution(72);
        QPainter p(&w);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(20);
        p.setFont(font);
        for (int i = 1; i <= n; ++i) {
            if (i > 1) w.newPage();
            p.drawText(72, 100, QStringLiteral("Pagina %1%2").arg(prefijo).arg(i));
            p.drawRect(50, 150, 300, 200);
        }
    }
    return bytes;
}

// The buffer ends with this function, so the document must have read all it needs in its
// constructor.
std::unique_ptr<TLibPDF> cargar(const QByteArray& bytes) {
    QByteArray copia = bytes;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    return std::make_unique<TLibPDF>(b);
}

QByteArray escrito(TLibPDF& pdf) {
    QByteArray s;
    pdf.documento().escribir(s);
    return s;
}

QByteArray escrito(TObjetoPDF& o) {
    QByteArray s;
    o.escribir(s);
    return s;
}

QString guardarTemporal(TLibPDF& pdf, const QString& nombre) {
    // One folder serves the whole run, so files that must coexist need different names.
    static QTemporaryDir dir;
    const QString f = dir.filePath(nombre);
    pdf.guardar(f);
    return f;
}

Salida ejecutar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    // Also reached when the program cannot be started.
    if (!p.waitForFinished(60000)) return {false, QStringLiteral("no acaba")};
    return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, QString::fromUtf8(p.readAll())};
}

int paginasPdfinfo(const QString& fichero) {
    const Salida s = ejecutar(QStringLiteral("pdfinfo"), {fichero});
    for (const QString& l : s.texto.split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String("Pages:"))) return l.mid(6).trimmed().toInt();
    // No "Pages:" line, as when pdfinfo fails, gives -1, which no real count can equal.
    return -1;
}

QString textoPaginas(const QString& fichero) {
    return ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fichero, QStringLiteral("-")}).texto;
}

QString mensaje(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(sin error)");
}

TDiccionario* objeto(TPDF& doc, int n) {
    TReferencia* e = doc.tabla().entrada(n);
    return e ? como<TDiccionario>(e->objeto()) : nullptr;
}

}  // namespace pruebas_pdf
