#include "printout/UPlantillas.h"

#include "common/FicheroDatos.h"
#include "common/ULecturaFormulario.h"
#include "common/UUtilB64.h"
#include "common/UUtilidades.h"

#include <QBuffer>
#include <QDomElement>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

namespace {

const QString kFinParrafo = QStringLiteral("</span></p>");

// Start and end (one past "</p>") of the paragraph holding the first occurrence of marca at or
// after desde; {-1, -1} when there is none.
std::pair<qsizetype, qsizetype> PosicionParrafo(const QString& marca, const QString& html, qsizetype desde = 0) {
    const qsizetype m = html.indexOf(marca, desde);
    if (m < 0 || marca.isEmpty()) return {-1, -1};
    const qsizetype ini = m == 0 ? -1 : html.lastIndexOf(QLatin1String("<p "), m - 1);
    if (ini < 0) return {-1, -1};
    const qsizetype fin = html.indexOf(QLatin1String("</p>"), ini);
    if (fin < 0) return {-1, -1};
    return {ini, fin + 4};
}

// The span of a named block: start paragraph, end paragraph, and the block between them.
struct TBloque {
    qsizetype Inicio = -1;     // first character of the start paragraph
    qsizetype FinInicio = -1;  // one past the start paragraph
    qsizetype InicioFin = -1;  // first character of the end paragraph
    qsizetype Fin = -1;        // one past the end paragraph
    bool Valido() const { return Inicio >= 0 && Fin >= 0; }
};

TBloque Bloque(const QString& nombre, const QString& html) {
    TBloque b;
    const auto [i0, i1] = PosicionParrafo(QStringLiteral("#inicio_") + nombre + QLatin1Char('#'), html);
    if (i0 < 0) return b;
    const auto [f0, f1] = PosicionParrafo(QStringLiteral("#fin_") + nombre + QLatin1Char('#'), html, i0);
    if (f0 < 0) return b;
    b.Inicio = i0;
    b.FinInicio = i1;
    b.InicioFin = f0;
    b.Fin = f1;
    return b;
}

QString TextoBloque(const TBloque& b, const QString& html) {
    if (!b.Valido() || b.InicioFin <= b.FinInicio) return {};
    return html.mid(b.FinInicio, b.InicioFin - b.FinInicio);
}

// Start paragraph through one character after the end paragraph.
QString SustituirBloque(const TBloque& b, const QString& nuevo, const QString& html) {
    const qsizetype fin = qMin(b.Fin + 1, html.size());
    return html.left(b.Inicio) + nuevo + html.mid(fin);
}

QString Celda(const QString& nombre, int columna) {
    return QLatin1Char('#') + nombre + QLatin1Char('_') + QString::number(columna) + QLatin1Char('#');
}

bool Identificador(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The text lower-cased into destino when it is all ASCII (what toLower gives); false otherwise.
bool MinusculasAscii(QStringView texto, QString& destino) {
    destino.resize(texto.size());
    QChar* d = destino.data();
    for (qsizetype k = 0; k < texto.size(); ++k) {
        const char16_t c = texto[k].unicode();
        if (c >= 128) return false;
        d[k] = QChar(c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c);
    }
    return true;
}

// A character as a case-insensitive comparison sees it.
char16_t Plegar(char16_t c) {
    if (c < 128) return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
    return QChar::toCaseFolded(c);
}

// Case-insensitive equality, the exact comparison first: rows of one table share long stretches.
bool IgualSinCaso(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    qsizetype i = 0;
    const qsizetype n = a.size();
    while (i < n && a[i] == b[i]) ++i;
    if (i == n) return true;
    const char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x < 128 && y < 128 && Plegar(x) != Plegar(y)) return false;
    if (i > 0 && a[i - 1].isHighSurrogate()) --i;  // a pair folds as one character
    return a.sliced(i).compare(b.sliced(i), Qt::CaseInsensitive) == 0;
}

// The occurrences of a text in any letter case, left to right (Horspool's skips over the folded
// characters, each place the skips stop at compared whole). A text with a surrogate is compared
// at every place.
class TBuscaSinCaso {
public:
    explicit TBuscaSinCaso(QStringView patron) : FPatron(patron) {
        const qsizetype n = patron.size();
        FSaltos.fill(n);
        for (qsizetype i = 0; i < n; ++i)
            if (patron[i].isSurrogate()) FSinSaltos = true;
        if (FSinSaltos) return;
        for (qsizetype i = 0; i + 1 < n; ++i) {
            const char16_t c = Plegar(patron[i].unicode());
            if (c < 256) FSaltos[c] = n - 1 - i;
            else FAltos.insert(c, n - 1 - i);
        }
    }
    // The first occurrence at or after desde; -1 when there is none.
    qsizetype Siguiente(QStringView texto, qsizetype desde) const {
        const qsizetype n = FPatron.size();
        if (n == 0) return -1;
        for (qsizetype p = desde; p + n <= texto.size();) {
            if (IgualSinCaso(texto.sliced(p, n), FPatron)) return p;
            if (FSinSaltos) {
                ++p;
                continue;
            }
            const char16_t u = texto[p + n - 1].unicode();
            if (QChar::isSurrogate(u)) {
                ++p;
                continue;
            }
            const char16_t c = Plegar(u);
            p += c < 256 ? FSaltos[c] : FAltos.value(c, n);
        }
        return -1;
    }

private:
    QStringView FPatron;
    std::array<qsizetype, 256> FSaltos;
    QHash<char16_t, qsizetype> FAltos;
    bool FSinSaltos = false;
};

// The row repeated once per row of cells, placeholders "#" nombre "_" (column + 1) "#" filled
// with the escaped cells. When no cell holds a "#" and no placeholder touches another or a name,
// the row is cut once into its text and its placeholders and every copy is put together from
// them; otherwise each copy is filled column by column.
QString CopiasFila(const TFilasTexto& filas, const QString& nombre, QStringView fila) {
    // Every row's escaped cells side by side, the row r from desde[r] to desde[r + 1].
    std::vector<QString> escapadas;
    std::vector<qsizetype> desde;
    desde.reserve(size_t(filas.size()) + 1);
    desde.push_back(0);
    bool almohadilla = false;
    for (const QStringList& celdas : filas) {
        for (const QString& c : celdas) {
            escapadas.push_back(EscaparTexto(c));
            almohadilla = almohadilla || escapadas.back().contains(QLatin1Char('#'));
        }
        desde.push_back(qsizetype(escapadas.size()));
    }
    const auto celdasDe = [&](size_t r) {
        return std::span<const QString>(escapadas.data() + desde[r], size_t(desde[r + 1] - desde[r]));
    };
    struct TTrozo {
        qsizetype Desde, Largo;
        int Columna;  // 0 for text
    };
    std::vector<TTrozo> trozos;
    bool cortada = !almohadilla;
    if (cortada) {
        const auto cerca = [](QChar c) { return Identificador(c) || c == QLatin1Char('#'); };
        qsizetype copiado = 0;
        qsizetype i = fila.indexOf(QLatin1Char('#'));
        while (i >= 0) {
            const qsizetype j = fila.indexOf(QLatin1Char('#'), i + 1);
            if (j < 0) break;
            const QStringView n = fila.sliced(i + 1, j - i - 1);
            int columna = 0;
            if (n.size() > nombre.size() + 1 && n.startsWith(nombre) && n[nombre.size()] == QLatin1Char('_') &&
                n[nombre.size() + 1] != QLatin1Char('0')) {
                bool ok = false;
                const int c = n.sliced(nombre.size() + 1).toInt(&ok);
                // Only the spelling QString::number gives names a column.
                if (ok && c > 0 && n.sliced(nombre.size() + 1) == QString::number(c)) columna = c;
            }
            if (columna == 0) {
                i = j;
                continue;
            }
            if ((i > 0 && cerca(fila[i - 1])) || (j + 1 < fila.size() && cerca(fila[j + 1]))) {
                cortada = false;
                break;
            }
            trozos.push_back({copiado, i - copiado, 0});
            trozos.push_back({i, j + 1 - i, columna});
            copiado = j + 1;
            i = fila.indexOf(QLatin1Char('#'), j + 1);
        }
        trozos.push_back({copiado, fila.size() - copiado, 0});
    }
    QString todas;
    if (cortada) {
        // Measured first and then copied in place: a table's copies are hundreds of short pieces.
        const auto pieza = [&](std::span<const QString> celdas, const TTrozo& t) {
            return t.Columna > 0 && size_t(t.Columna) <= celdas.size() ? QStringView(celdas[size_t(t.Columna - 1)])
                                                                       : fila.sliced(t.Desde, t.Largo);
        };
        qsizetype total = 0;
        for (size_t r = 0; r + 1 < desde.size(); ++r)
            for (const TTrozo& t : trozos) total += pieza(celdasDe(r), t).size();
        todas.resize(total);
        QChar* destino = todas.data();
        for (size_t r = 0; r + 1 < desde.size(); ++r)
            for (const TTrozo& t : trozos) {
                const QStringView v = pieza(celdasDe(r), t);
                if (!v.isEmpty()) std::memcpy(static_cast<void*>(destino), v.data(), size_t(v.size()) * sizeof(QChar));
                destino += v.size();
            }
        return todas;
    }
    for (size_t r = 0; r + 1 < desde.size(); ++r) {
        QString copia = fila.toString();
        const std::span<const QString> celdas = celdasDe(r);
        for (size_t c = 0; c < celdas.size(); ++c) copia.replace(Celda(nombre, int(c) + 1), celdas[c]);
        todas += copia;
    }
    return todas;
}

}  // namespace

QString EscaparTexto(const QString& texto) {
    const auto especial = [](char16_t c) { return c == '"' || c == '&' || c == '\'' || c == '<' || c == '>'; };
    const QChar* d = texto.constData();
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n && !especial(d[i].unicode())) ++i;
    if (i == n) return texto;
    QString r;
    r.reserve(n + n / 8 + 16);
    qsizetype copiado = 0;
    for (; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (!especial(c)) continue;
        r.append(d + copiado, i - copiado);
        switch (c) {
        case '"': r += QLatin1String("&quot;"); break;
        case '&': r += QLatin1String("&amp;"); break;
        case '\'': r += QLatin1String("&apos;"); break;
        case '<': r += QLatin1String("&lt;"); break;
        default: r += QLatin1String("&gt;"); break;
        }
        copiado = i + 1;
    }
    r.append(d + copiado, n - copiado);
    return r;
}

int UltimaPosicion(const QString& sub, const QString& texto) {
    if (sub.isEmpty()) return int(texto.size());
    return int(texto.lastIndexOf(sub) + 1);
}

QString ParrafoMarca(const QString& marca, const QString& html) {
    const auto [ini, fin] = PosicionParrafo(marca, html);
    return ini < 0 ? QString() : html.mid(ini, fin - ini);
}

QString Reemplazar(const QString& html, const QString& marca, const QString& valor, Qt::CaseSensitivity cs) {
    if (marca.isEmpty()) return html;
    QString r = html;
    return r.replace(marca, valor, cs);
}

namespace {

// FilasTabla with the marker's first occurrence m already found.
QString FilasTablaEn(const TFilasTexto& filas, const QString& nombre, qsizetype m, const QString& html) {
    const qsizetype ini = m == 0 ? -1 : html.lastIndexOf(QLatin1String("<tr>"), m - 1);
    const qsizetype fin = html.indexOf(QLatin1String("</tr>"), m);
    if (ini < 0 || fin < 0) return html;
    const QStringView fila = QStringView(html).sliced(ini, fin + 5 - ini);
    const QString todas = CopiasFila(filas, nombre, fila);
    // Every occurrence of the row, in any letter case.
    TBuscaSinCaso busca(fila);
    QString r;
    r.reserve(html.size() + todas.size());
    qsizetype copiado = 0;
    for (qsizetype p = busca.Siguiente(html, 0); p >= 0; p = busca.Siguiente(html, copiado)) {
        r += QStringView(html).sliced(copiado, p - copiado);
        r += todas;
        copiado = p + fila.size();
    }
    r += QStringView(html).sliced(copiado);
    return r;
}

}  // namespace

QString FilasTablaDesde(const TFilasTexto& filas, const QString& nombre, qsizetype posicion, const QString& html) {
    return FilasTablaEn(filas, nombre, posicion, html);
}

namespace {

// A character that a marker, or a name in any letter case, may hold ("#", letters, digits, "_"
// and, not to look closer, anything beyond ASCII).
bool DeMarca(QChar c) { return c.unicode() >= 128 || c == QLatin1Char('#') || Identificador(c); }

// Whether the text is the ASCII marker in some letter case, character by character as IgualSinCaso
// compares a row that holds it (the characters of a surrogate pair fold to no ASCII character).
bool PuedeSerMarca(QStringView texto, QStringView marca) {
    for (qsizetype t = 0; t < texto.size(); ++t)
        if (Plegar(texto[t].unicode()) != Plegar(marca[t].unicode())) return false;
    return true;
}

QString FilasTablasUnaAUna(const std::vector<TTablaPagina>& tablas, const std::function<TFilasTexto(qsizetype)>& filas,
                           const QString& html) {
    QString r = html;
    for (qsizetype k = 0; k < qsizetype(tablas.size()); ++k) {
        const QString& marca = tablas[size_t(k)].Marca;
        const qsizetype m = marca.isEmpty() ? -1 : r.indexOf(marca);
        if (m >= 0) r = FilasTablaEn(filas(k), tablas[size_t(k)].Nombre, m, r);
    }
    return r;
}

// The tables filled at once, on the text as it stands: each table whose marker is there has its
// row (around the first marker) replaced, at each occurrence in any letter case, by its copies.
// That is what filling one table after the other gives when no fill can change what a later one
// finds: no copy holds a "#" (it brings no marker and no row), no place where a table's marker may
// stand in any letter case has the row's extent around it reach into an occurrence of another
// table's row (so each table finds its row, and the same occurrences of it, in the filled text),
// and no marker can form where a copy meets the text beside it. Otherwise nothing.
std::optional<QString> FilasTablasUnaPasada(const std::vector<TTablaPagina>& tablas,
                                            const std::function<TFilasTexto(qsizetype)>& filas, const QString& html) {
    const qsizetype n = html.size(), k = qsizetype(tablas.size());
    // Markers of ASCII names only: "#" name "#", no other "#".
    for (const TTablaPagina& t : tablas) {
        const QString& m = t.Marca;
        if (m.size() < 3 || m.front() != QLatin1Char('#') || m.back() != QLatin1Char('#')) return std::nullopt;
        for (qsizetype i = 1; i + 1 < m.size(); ++i)
            if (m[i].unicode() >= 128 || !Identificador(m[i])) return std::nullopt;
    }
    // One walk over the "#" of the text: each table's first marker, and every place where its
    // marker may stand in some letter case (where any occurrence of its row has its marker).
    std::vector<qsizetype> primera(size_t(k), -1);
    std::vector<std::vector<qsizetype>> sitios(static_cast<size_t>(k));
    // A marker holds no "#" between its two: it ends at the next "#".
    const QStringView texto(html);
    for (qsizetype s = texto.indexOf(QLatin1Char('#')), t; s >= 0; s = t) {
        t = texto.indexOf(QLatin1Char('#'), s + 1);
        if (t < 0) break;
        for (qsizetype j = 0; j < k; ++j) {
            const QString& m = tablas[size_t(j)].Marca;
            if (t - s + 1 != m.size()) continue;
            const QStringView v = texto.sliced(s, m.size());
            if (!PuedeSerMarca(v, m)) continue;
            sitios[size_t(j)].push_back(s);
            if (primera[size_t(j)] < 0 && v == m) primera[size_t(j)] = s;
        }
    }
    struct TTramo {
        qsizetype Desde, Largo, Tabla;
    };
    std::vector<TTramo> tramos;  // every occurrence of every row
    std::vector<QStringView> fila(static_cast<size_t>(k));
    std::vector<qsizetype> antes(size_t(k), 0);  // from a row's start to its marker
    for (qsizetype j = 0; j < k; ++j) {
        const qsizetype m = primera[size_t(j)];
        if (m < 0) continue;
        const qsizetype ini = m == 0 ? -1 : html.lastIndexOf(QLatin1String("<tr>"), m - 1);
        const qsizetype fin = html.indexOf(QLatin1String("</tr>"), m);
        if (ini < 0 || fin < 0) return std::nullopt;
        const QStringView f = texto.sliced(ini, fin + 5 - ini);
        for (const QChar c : f)
            if (c.isSurrogate()) return std::nullopt;
        fila[size_t(j)] = f;
        antes[size_t(j)] = m - ini;
        // The occurrences left to right, as TBuscaSinCaso finds them: each has the marker, in some
        // letter case, as far from its start as the row has.
        qsizetype libre = 0;
        for (const qsizetype s : sitios[size_t(j)]) {
            const qsizetype q = s - antes[size_t(j)];
            if (q < libre || q + f.size() > n) continue;
            if (IgualSinCaso(texto.sliced(q, f.size()), f)) {
                tramos.push_back({q, f.size(), j});
                libre = q + f.size();
            }
        }
    }
    if (tramos.empty()) return html;
    std::sort(tramos.begin(), tramos.end(), [](const TTramo& a, const TTramo& b) { return a.Desde < b.Desde; });
    for (size_t i = 1; i < tramos.size(); ++i)
        if (tramos[i].Desde < tramos[i - 1].Desde + tramos[i - 1].Largo) return std::nullopt;
    // Around every place of a table's marker, the extent of its row meets no other table's occurrence.
    for (qsizetype j = 0; j < k; ++j) {
        if (primera[size_t(j)] < 0) continue;
        for (const qsizetype s : sitios[size_t(j)]) {
            const qsizetype q = s - antes[size_t(j)], fin = q + fila[size_t(j)].size();
            auto t =
                std::partition_point(tramos.begin(), tramos.end(), [q](const TTramo& x) { return x.Desde + x.Largo <= q; });
            for (; t != tramos.end() && t->Desde < fin; ++t)
                if (t->Tabla != j) return std::nullopt;
        }
    }
    std::vector<QString> copias(static_cast<size_t>(k));
    for (qsizetype j = 0; j < k; ++j) {
        if (primera[size_t(j)] < 0) continue;
        copias[size_t(j)] = CopiasFila(filas(j), tablas[size_t(j)].Nombre, fila[size_t(j)]);
        if (copias[size_t(j)].contains(QLatin1Char('#'))) return std::nullopt;
    }
    qsizetype total = n;
    for (const TTramo& t : tramos) total += copias[size_t(t.Tabla)].size() - t.Largo;
    QString r;
    r.reserve(total);
    std::vector<qsizetype> juntas;  // where a copy meets the text beside it
    juntas.reserve(tramos.size() * 2);
    qsizetype copiado = 0;
    for (const TTramo& t : tramos) {
        r += texto.sliced(copiado, t.Desde - copiado);
        juntas.push_back(r.size());
        r += copias[size_t(t.Tabla)];
        juntas.push_back(r.size());
        copiado = t.Desde + t.Largo;
    }
    r += texto.sliced(copiado);
    for (const qsizetype x : juntas)
        if (x > 0 && x < r.size() && DeMarca(r[x - 1]) && DeMarca(r[x])) return std::nullopt;
    return r;
}

}  // namespace

QString FilasTablas(const std::vector<TTablaPagina>& tablas, const std::function<TFilasTexto(qsizetype)>& filas,
                    const QString& html, bool* enUnaPasada) {
    // Each table's rows read once, whichever way the tables are filled.
    std::vector<std::optional<TFilasTexto>> leidas(tablas.size());
    const std::function<TFilasTexto(qsizetype)> una = [&](qsizetype j) {
        std::optional<TFilasTexto>& f = leidas[size_t(j)];
        if (!f) f = filas(j);
        return *f;
    };
    std::optional<QString> r = FilasTablasUnaPasada(tablas, una, html);
    if (enUnaPasada) *enUnaPasada = r.has_value();
    return r ? *std::move(r) : FilasTablasUnaAUna(tablas, una, html);
}

QString FilasTabla(const TFilasTexto& filas, const QString& nombre, const QString& marca, const QString& html) {
    const qsizetype m = marca.isEmpty() ? -1 : html.indexOf(marca);
    return m < 0 ? html : FilasTablaEn(filas, nombre, m, html);
}

TFilasTexto FilasDeGrid(const ILecturaFormulario& form, const QString& grid) { return form.FilasCuerpo(grid); }

TFilasTexto FilasXML(const QDomElement& tabla) {
    static const QString kFila = QStringLiteral("fila"), kColumna = QStringLiteral("columna");
    TFilasTexto filas;
    const QDomElement contenedor = tabla.firstChildElement(QStringLiteral("filas"));
    qsizetype ancho = 0;  // the rows of a table hold as many cells as the row before
    for (THijosDom f(contenedor); !f.Fin(); f.Siguiente()) {
        if (!f.Es(kFila)) continue;
        QStringList celdas;
        celdas.reserve(ancho);
        for (THijosDom n(*f); !n.Fin(); n.Siguiente()) {
            if (!n.Es(kColumna)) continue;
            // A cell of one text node, or of none, is read as it stands; any other by its whole text.
            const QDomNode t = n->firstChild();
            if (t.isNull()) celdas << QString();
            else if (t.isText() && t.nextSibling().isNull()) celdas << t.nodeValue();
            else celdas << TextoElemento(n->toElement());
        }
        ancho = celdas.size();
        filas << std::move(celdas);
    }
    return filas;
}

TFilasTexto FilasDeTablaXML(const QDomElement& tabla) {
    TFilasTexto filas = FilasXML(tabla);
    for (QStringList& celdas : filas)
        if (!celdas.isEmpty()) celdas.removeLast();  // the row id
    if (!filas.isEmpty()) filas.removeLast();        // the row after the grid's last row
    return filas;
}

// The rows are read only when the marker is there.
QString FilasTablaGrid(const ILecturaFormulario& form, const QString& grid, const QString& marca, const QString& html) {
    const qsizetype m = marca.isEmpty() ? -1 : html.indexOf(marca);
    return m < 0 ? html : FilasTablaEn(FilasDeGrid(form, grid), grid, m, html);
}

QString FilasTablaXML(const QDomElement& tabla, const QString& marca, const QString& nombre, const QString& html) {
    const qsizetype m = marca.isEmpty() ? -1 : html.indexOf(marca);
    if (m < 0) return html;
    const QString n = nombre.isEmpty() ? tabla.firstChildElement(QStringLiteral("id")).text() : nombre;
    return FilasTablaEn(FilasDeTablaXML(tabla), n, m, html);
}

QStringList LineasMemo(const QString& texto) {
    QStringList lineas;
    qsizetype ini = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lineas << texto.mid(ini, i - ini);
        if (c == QLatin1Char('\r') && i + 1 < n && texto.at(i + 1) == QLatin1Char('\n')) ++i;
        ini = i + 1;
    }
    if (ini < n) lineas << texto.mid(ini);
    return lineas;
}

QString ParrafosMemoLineas(const QStringList& lineas, const QString& marca, const QString& html) {
    QString r;
    if (lineas.isEmpty()) {
        r = QLatin1Char(' ') + kFinParrafo;
    } else {
        const QString parrafo = ParrafoMarca(marca, html);
        r = QLatin1Char(' ') + EscaparTexto(lineas.first()) + QLatin1Char(' ') + kFinParrafo;
        if (!parrafo.isEmpty())
            for (qsizetype i = 1; i < lineas.size(); ++i)
                r += Reemplazar(parrafo, marca, QLatin1Char(' ') + EscaparTexto(lineas.at(i)) + QLatin1Char(' '));
    }
    return Reemplazar(html, marca + kFinParrafo, r);
}

QString ParrafosMemo(const QString& texto, const QString& marca, const QString& html) {
    return ParrafosMemoLineas(LineasMemo(texto), marca, html);
}

QString BloqueFilas(const TFilasTexto& filas, const QString& nombre, const QString& html) {
    const TBloque b = Bloque(nombre, html);
    const QString bloque = TextoBloque(b, html);
    if (bloque.isEmpty()) return html;
    QString todas;
    for (const QStringList& celdas : filas) {
        QString copia = bloque;
        for (int c = 0; c < celdas.size(); ++c) {
            const QString columna = nombre + QLatin1Char('_') + QString::number(c + 1);
            const QString marca = QLatin1Char('#') + columna + QLatin1Char('#');
            if (columna == QLatin1String("act_6") || columna == QLatin1String("act_7") || columna == QLatin1String("per_5"))
                copia = ParrafosMemo(celdas.at(c), marca, copia);
            else copia.replace(marca, EscaparTexto(celdas.at(c)));
        }
        todas += copia;
    }
    return SustituirBloque(b, todas, html);
}

QString BloqueGrid(const ILecturaFormulario& form, const QString& grid, const QString& html) {
    if (!html.contains(QStringLiteral("#inicio_") + grid + QLatin1Char('#'))) return html;
    return BloqueFilas(FilasDeGrid(form, grid), grid, html);
}

QString ExtraerBloque(const QString& nombre, const QString& html) { return TextoBloque(Bloque(nombre, html), html); }

QString ReemplazarBloque(const QString& nuevo, const QString& nombre, const QString& html) {
    const TBloque b = Bloque(nombre, html);
    return b.Valido() ? SustituirBloque(b, nuevo, html) : html;
}

QString ExtraerEstilo(const QString& html) {
    const qsizetype ini = html.indexOf(QLatin1String("<style>"));
    if (ini < 0) return {};
    const qsizetype fin = html.indexOf(QLatin1String("</style>"), ini);
    if (fin < 0) return {};
    return html.mid(ini, fin + 8 - ini);
}

QString ReemplazarEstilo(const QString& html, const QString& estilo) {
    const qsizetype ini = html.indexOf(QLatin1String("<style>"));
    if (ini < 0) return html;
    const qsizetype fin = html.indexOf(QLatin1String("</style>"), ini);
    if (fin < 0) return html;
    return html.left(ini) + estilo + html.mid(fin + 8);
}

QString SombrearCelda(const QString& estilo, const QString& html, const QString& marca) {
    const qsizetype m = html.indexOf(marca);
    if (m < 0 || marca.isEmpty()) return estilo;
    const qsizetype ini = m == 0 ? -1 : html.lastIndexOf(QLatin1String("<td "), m - 1);
    if (ini < 0) return estilo;
    const qsizetype fin = html.indexOf(QLatin1String("</td>"), ini);
    // A cell that closes before the placeholder is not its cell (it stands in one without attributes).
    if (fin < m) return estilo;
    const QString celda = html.mid(ini, fin + 5 - ini);
    const qsizetype k = celda.indexOf(QLatin1String("class"));
    if (k < 0) return estilo;
    const qsizetype comilla = celda.indexOf(QLatin1Char('"'), k + 7);
    if (comilla < 0 || k + 7 > celda.size()) return estilo;
    const QString clase = celda.mid(k + 7, comilla - (k + 7));
    const qsizetype r = estilo.indexOf(QLatin1Char('.') + clase);
    if (r < 0 || clase.isEmpty()) return estilo;
    const qsizetype cierre = estilo.indexOf(QLatin1Char('}'), r);
    if (cierre < 0) return estilo;
    QString regla = estilo.mid(r, cierre + 1 - r);
    const qsizetype b = regla.indexOf(QLatin1String("background-color"));
    if (b < 0) return estilo;
    const qsizetype e = regla.indexOf(QLatin1Char(';'), b);
    if (e < 0) return estilo;
    regla.replace(b, e + 1 - b, QStringLiteral("background-color:#EFEFEF;"));
    return estilo.left(r) + regla + estilo.mid(cierre + 1);
}

QString InsertarImagen(const QString& html, const QString& nombre, const QImage& imagen) {
    const QString marca = nombre + QStringLiteral("</name>");
    const qsizetype a = html.indexOf(marca);
    if (a < 0 || nombre.isEmpty()) return html;
    const qsizetype b = html.indexOf(QLatin1String("</content>"), a);
    if (b < 0) return html;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "JPG");
    return html.left(a) + marca + QStringLiteral("\r\n<content>") + QString::fromLatin1(StreamABase64(jpeg)) + html.mid(b);
}

void SepararTexto(const QString& texto, const QString& separador, QStringList& lista) {
    if (separador.isEmpty()) {
        lista << texto;
        return;
    }
    qsizetype ini = 0;
    for (qsizetype p = texto.indexOf(separador); p >= 0; p = texto.indexOf(separador, ini)) {
        lista << texto.mid(ini, p - ini);
        ini = p + separador.size();
    }
    lista << texto.mid(ini);
}

QSet<QString> Candidatos(const QString& html, qsizetype largo, bool minusculas) {
    QSet<QString> r;
    qsizetype i = html.indexOf(QLatin1Char('#'));
    while (i >= 0) {
        const qsizetype j = html.indexOf(QLatin1Char('#'), i + 1);
        if (j < 0) break;
        if (j - i - 1 <= largo) r.insert(minusculas ? html.mid(i + 1, j - i - 1).toLower() : html.mid(i + 1, j - i - 1));
        i = j;
    }
    return r;
}

// ---- Substitution lists ----

void TSustituciones::Anyadir(const QString& nombre, const QString& valor, Qt::CaseSensitivity cs) {
    FLista.push_back({nombre, valor, cs});
    if (valor.contains(QLatin1Char('#'))) FValorConAlmohadilla = true;
}

QString TSustituciones::AplicarUnaAUna(QString html) const {
    for (const TSustitucion& s : FLista) html.replace(QLatin1Char('#') + s.Nombre + QLatin1Char('#'), s.Valor, s.Cs);
    return html;
}

QString TSustituciones::Aplicar(const QString& html) const {
    if (FLista.empty()) return html;
    if (FValorConAlmohadilla) return AplicarUnaAUna(html);
    // The first substitution of each name wins, as when they are applied one after the other. Each
    // name's position is kept plus one, so that one look-up finds or makes its entry (0: new).
    QHash<QString, int> exactas, plegadas;
    exactas.reserve(qsizetype(FLista.size()));
    qsizetype largo = 0;  // no longer text between two "#" can be a name
    // The ASCII characters, folded, that some name holds (any other character may be in a name).
    std::array<bool, 128> deNombre{};
    // A name with a "#", or a case-insensitive one with a non-ASCII character (lower-casing and a
    // case-insensitive replacement may see those apart), is left to the one-by-one order.
    bool unaAUna = false;
    for (int i = 0; i < int(FLista.size()); ++i) {
        const QString& n = FLista[i].Nombre;
        for (const QChar c : n) {
            const char16_t p = Plegar(c.unicode());
            if (p < 128) deNombre[p] = true;
            if (c == QLatin1Char('#') || (c.unicode() >= 128 && FLista[i].Cs == Qt::CaseInsensitive)) unaAUna = true;
        }
        if (FLista[i].Cs == Qt::CaseSensitive) {
            largo = qMax(largo, n.size());
            if (int& k = exactas[n]; k == 0) k = i + 1;
        } else {
            // Lower-casing never shortens a text: a longer one cannot fold to this name.
            const QString p = n.toLower();
            largo = qMax(largo, p.size());
            if (int& k = plegadas[p]; k == 0) k = i + 1;
        }
    }
    if (unaAUna) return AplicarUnaAUna(html);
    // Whether a text between two "#" could be, or become part of, a name: it holds no ASCII
    // character that no name has. The text is looked at from its ends, where a template's markup
    // shows at once.
    const auto puedeSerNombre = [&](qsizetype desde, qsizetype hasta) {
        const QChar* d = html.constData();
        for (qsizetype a = desde, b = hasta - 1; a <= b; ++a, --b) {
            const char16_t x = d[a].unicode(), y = d[b].unicode();
            if ((x < 128 && !deNombre[Plegar(x)]) || (y < 128 && !deNombre[Plegar(y)])) return false;
        }
        return true;
    };
    const qsizetype n = html.size();
    QString r;
    r.reserve(n + n / 4);
    qsizetype copiado = 0;
    QString plegado;          // the lower-cased text between two "#", in one buffer for all of them
    qsizetype anterior = -1;  // the "#" before i
    qsizetype i = html.indexOf(QLatin1Char('#'));
    while (i >= 0) {
        const qsizetype j = html.indexOf(QLatin1Char('#'), i + 1);
        if (j < 0) break;
        if (j - i - 1 > largo) {
            anterior = i;
            i = j;
            continue;
        }
        // Looked up in place, without a copy of the text.
        const QString nombre = QString::fromRawData(html.constData() + i + 1, j - i - 1);
        int k = exactas.value(nombre, 0) - 1;
        if (!plegadas.isEmpty()) {
            if (!MinusculasAscii(nombre, plegado)) {
                // A non-ASCII text that may fold to a name: see above.
                if (puedeSerNombre(i + 1, j)) return AplicarUnaAUna(html);
                plegado = nombre.toLower();
            }
            const int p = plegadas.value(plegado, 0) - 1;
            if (p >= 0 && (k < 0 || p < k)) k = p;
        }
        if (k < 0) {
            anterior = i;
            i = j;
            continue;
        }
        // Once replaced, a placeholder could share its "#" with a neighbour that is a name, or join
        // its two neighbours into a name a later substitution fills: only when the texts to the "#"
        // on either side can be no name does one scan give what the one-by-one order gives. (A
        // placeholder glued to a class name, "si#nombre#", is the common case of a neighbour that
        // is no name.)
        const qsizetype siguiente = html.indexOf(QLatin1Char('#'), j + 1);
        if ((anterior >= 0 && puedeSerNombre(anterior + 1, i)) || (siguiente >= 0 && puedeSerNombre(j + 1, siguiente)))
            return AplicarUnaAUna(html);
        r += QStringView(html).mid(copiado, i - copiado);
        r += FLista[k].Valor;
        copiado = j + 1;
        anterior = j;
        i = siguiente;
    }
    r += QStringView(html).mid(copiado);
    return r;
}
