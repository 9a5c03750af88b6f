// The text of a page PDF made whole: Qt's PDF writer maps each glyph it embeds back to its character
// only for characters of the basic plane, so the emoji and other characters beyond it (U+10000 on)
// are drawn but leave no text: a search or a copy of the page misses them. Each text object of the
// page's content is one run of one font as the page's drawing wrote it; paired with the texts the
// drawing passed, in the same order, its glyphs name their characters, and those the font's map
// lacks are added to it.
#include "Conversor.h"

#include "pdf/UFiltrosPDF.h"
#include "pdf/ULibPDF.h"
#include "pdf/UObjetoPDF.h"
#include "pdf/UPDF.h"

#include <QBuffer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRegularExpression>

namespace conversor {
namespace {

constexpr int64_t kMaximoFlujo = 64 << 20;

TDiccionario* Diccionario(TObjetoPDF* o) { return como<TDiccionario>(resolver(o)); }

QByteArray Decodificado(const TFlujo& flujo) {
    bool cortado = false;
    QByteArray datos = pdf::decodificarFlujo(flujo, kMaximoFlujo, &cortado);
    if (cortado) throw EConversor(QStringLiteral("Flux massa gran."));
    return datos;
}

// One text object of a content stream: the font resource it names and the glyph codes it shows.
struct TBloque {
    QByteArray Fuente;
    QList<uint> Codigos;
};

// The text objects of a content stream as Qt's PDF writer lays them out: "BT", "/Fn size Tf",
// hexadecimal strings of two-byte codes shown with Tj (or inside a TJ array), "ET".
QList<TBloque> Bloques(const QByteArray& c) {
    QList<TBloque> bloques;
    TBloque actual;
    bool dentro = false;
    QByteArray ultimoNombre;
    QList<QByteArray> cadenas;  // hexadecimal operands since the last operator
    const auto esBlanco = [](char x) { return x == ' ' || x == '\n' || x == '\r' || x == '\t' || x == '\f' || x == '\0'; };
    const auto esDelimitador = [](char x) { return QByteArrayView("()<>[]{}/%").contains(x); };
    qsizetype i = 0;
    const qsizetype n = c.size();
    while (i < n) {
        const char x = c[i];
        if (esBlanco(x)) {
            ++i;
        } else if (x == '%') {
            while (i < n && c[i] != '\n' && c[i] != '\r') ++i;
        } else if (x == '<' && i + 1 < n && c[i + 1] == '<') {
            i += 2;
        } else if (x == '>' && i + 1 < n && c[i + 1] == '>') {
            i += 2;
        } else if (x == '<') {
            const qsizetype fin = c.indexOf('>', i);
            if (fin < 0) break;
            cadenas << c.mid(i + 1, fin - i - 1);
            i = fin + 1;
        } else if (x == '(') {
            // A literal string: no Qt text, but it must be skipped whole.
            int nivel = 0;
            for (; i < n; ++i) {
                if (c[i] == '\\') ++i;
                else if (c[i] == '(') ++nivel;
                else if (c[i] == ')' && --nivel == 0) break;
            }
            ++i;
        } else if (x == '/') {
            qsizetype j = i + 1;
            while (j < n && !esBlanco(c[j]) && !esDelimitador(c[j])) ++j;
            ultimoNombre = c.mid(i + 1, j - i - 1);
            i = j;
        } else if (x == '[' || x == ']' || x == '{' || x == '}') {
            ++i;
        } else {
            qsizetype j = i;
            while (j < n && !esBlanco(c[j]) && !esDelimitador(c[j])) ++j;
            if (j == i) j = i + 1;
            const QByteArray op = c.mid(i, j - i);
            i = j;
            const bool numero = QByteArrayView("+-.0123456789").contains(op[0]);
            if (numero) continue;
            if (op == "BT") {
                actual = TBloque{};
                dentro = true;
            } else if (op == "ET") {
                if (dentro && !actual.Codigos.isEmpty()) bloques << actual;
                dentro = false;
            } else if (op == "Tf") {
                actual.Fuente = ultimoNombre;
            } else if (op == "Tj" || op == "TJ") {
                for (const QByteArray& h : cadenas) {
                    const QByteArray bytes = QByteArray::fromHex(h);
                    for (qsizetype k = 0; k + 1 < bytes.size(); k += 2)
                        actual.Codigos << (uint(uchar(bytes[k])) << 8 | uchar(bytes[k + 1]));
                }
            }
            cadenas.clear();
        }
    }
    return bloques;
}

// A font's map from glyph codes to characters (a ToUnicode CMap): the characters of each code.
QHash<uint, QString> LeerMapa(const QByteArray& cmap) {
    QHash<uint, QString> mapa;
    const auto texto = [](const QByteArray& h) {
        const QByteArray b = QByteArray::fromHex(h);
        QString s;
        for (qsizetype k = 0; k + 1 < b.size(); k += 2) s += QChar(ushort(uchar(b[k]) << 8 | uchar(b[k + 1])));
        return s;
    };
    static const QRegularExpression seccion(QStringLiteral("begin(bfrange|bfchar)(.*?)end\\1"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]*)>|\\[|\\]"));
    const QString todo = QString::fromLatin1(cmap);
    for (auto it = seccion.globalMatch(todo); it.hasNext();) {
        const auto m = it.next();
        const bool rango = m.captured(1) == QLatin1String("bfrange");
        QList<QByteArray> piezas;  // hex strings, "[" and "]"
        for (auto h = hex.globalMatch(m.captured(2)); h.hasNext();) {
            const auto t = h.next();
            piezas << (t.captured(1).isNull() ? t.captured(0).toLatin1() : t.captured(1).toLatin1());
        }
        for (qsizetype k = 0; k < piezas.size();) {
            if (!rango) {
                if (k + 1 >= piezas.size()) break;
                mapa.insert(piezas[k].toUInt(nullptr, 16), texto(piezas[k + 1]));
                k += 2;
                continue;
            }
            if (k + 2 >= piezas.size()) break;
            const uint desde = piezas[k].toUInt(nullptr, 16), hasta = piezas[k + 1].toUInt(nullptr, 16);
            if (piezas[k + 2] == "[") {
                k += 3;
                for (uint cid = desde; k < piezas.size() && piezas[k] != "]"; ++k, ++cid) mapa.insert(cid, texto(piezas[k]));
                ++k;
            } else {
                QString destino = texto(piezas[k + 2]);
                for (uint cid = desde; cid <= hasta && cid - desde < 0x10000 && !destino.isEmpty(); ++cid) {
                    mapa.insert(cid, destino);
                    destino.back() = QChar(ushort(destino.back().unicode() + 1));
                }
                k += 3;
            }
        }
    }
    return mapa;
}

QByteArray Hex16(const QString& s) {
    QByteArray h;
    for (QChar c : s) h += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return h;
}

struct TFuente {
    TFlujo* Mapa = nullptr;
    QHash<uint, QString> Conocidos;
    QMap<uint, uint> Nuevos;  // code -> character beyond the basic plane
};

}  // namespace

QByteArray CompletarTextoPdf(const QByteArray& pdf, const QStringList& textos) {
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    TLibPDF lib(buffer);
    TPDF& doc = lib.documento();
    QHash<TDiccionario*, TFuente> fuentes;
    QList<std::pair<TFuente*, QList<uint>>> bloques;
    for (TDiccionario* pagina : doc.listaPaginas()) {
        TDiccionario* recursos = Diccionario(pagina->obtener("Resources"));
        TDiccionario* tipos = recursos ? Diccionario(recursos->obtener("Font")) : nullptr;
        QByteArray contenido;
        TObjetoPDF* c = resolver(pagina->obtener("Contents"));
        if (auto* v = como<TVector>(c)) {
            for (const auto& e : v->elementos())
                if (auto* f = como<TFlujo>(resolver(e.get()))) contenido += Decodificado(*f) + '\n';
        } else if (auto* f = como<TFlujo>(c)) {
            contenido = Decodificado(*f);
        }
        for (const TBloque& b : Bloques(contenido)) {
            TDiccionario* fuente = tipos ? Diccionario(tipos->obtener(b.Fuente)) : nullptr;
            TFuente* datos = nullptr;
            if (fuente && fuente->tieneNombre("Subtype", "Type0") && fuente->tieneNombre("Encoding", "Identity-H")) {
                auto it = fuentes.find(fuente);
                if (it == fuentes.end()) {
                    TFuente nueva;
                    nueva.Mapa = como<TFlujo>(fuente->obtenerResuelto("ToUnicode"));
                    if (nueva.Mapa) nueva.Conocidos = LeerMapa(Decodificado(*nueva.Mapa));
                    it = fuentes.insert(fuente, nueva);
                }
                if (it->Mapa) datos = &*it;
            }
            bloques.append({datos, b.Codigos});
        }
    }
    // Each run drawn is one text object: the two lists go together or not at all.
    if (bloques.size() != textos.size()) return pdf;
    int comprobados = 0, discrepantes = 0;
    for (qsizetype i = 0; i < bloques.size(); ++i) {
        auto& [fuente, codigos] = bloques[i];
        const QList<uint> caracteres = textos[i].toUcs4();
        if (!fuente || caracteres.size() != codigos.size()) continue;  // a ligature, a font of another kind
        bool coincide = true, comprobado = false;
        for (qsizetype k = 0; k < codigos.size(); ++k) {
            const uint car = caracteres[k];
            const QString conocido = fuente->Conocidos.value(codigos[k]);
            if (car > 0xFFFF) {
                if (!conocido.isEmpty()) coincide = false;
                continue;
            }
            if (conocido.isEmpty()) continue;
            comprobado = true;
            // Qt maps a glyph shared by several characters to the lowest of them (a tab for a space).
            const QChar letra{char16_t(car)};
            if (conocido != QString(letra) && !(letra.isSpace() && conocido.size() == 1 && conocido[0].isSpace()))
                coincide = false;
        }
        comprobados += comprobado;
        if (!coincide) {
            ++discrepantes;
            continue;
        }
        for (qsizetype k = 0; k < codigos.size(); ++k)
            if (caracteres[k] > 0xFFFF) fuente->Nuevos.insert(codigos[k], caracteres[k]);
    }
    // Runs that read otherwise than drawn, beyond the odd glyph shared by two characters, mean the
    // pairing is off: the page keeps the text Qt gave it.
    if (discrepantes * 10 > comprobados) return pdf;
    bool cambiado = false;
    for (TFuente& f : fuentes) {
        if (f.Nuevos.isEmpty()) continue;
        QByteArray cmap = Decodificado(*f.Mapa);
        const qsizetype fin = cmap.lastIndexOf("endcmap");
        if (fin < 0) continue;
        QByteArray entradas;
        QList<uint> codigos = f.Nuevos.keys();
        for (qsizetype k = 0; k < codigos.size(); k += 100) {
            const QList<uint> tramo = codigos.mid(k, 100);
            entradas += QByteArray::number(tramo.size()) + " beginbfchar\n";
            for (uint cid : tramo) {
                const char32_t car = f.Nuevos.value(cid);
                entradas += '<' + QByteArray::number(cid, 16).rightJustified(4, '0').toUpper() + "> <" +
                            Hex16(QString::fromUcs4(&car, 1)) + ">\n";
            }
            entradas += "endbfchar\n";
        }
        cmap.insert(fin, entradas);
        f.Mapa->diccionario().eliminar("Filter");
        f.Mapa->diccionario().eliminar("DecodeParms");
        f.Mapa->diccionario().poner("Length", std::make_unique<TNumero>(double(cmap.size())));
        f.Mapa->ponerDatos(cmap);
        cambiado = true;
    }
    if (!cambiado) return pdf;
    QByteArray salida;
    doc.escribir(salida);
    return salida;
}

}  // namespace conversor
