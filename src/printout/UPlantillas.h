#pragma once
// The text operations that fill a page template of the printout. A template is the text of one
// page element of the process document: a `qorva` element holding its `name`, a picture element
// (`<imagen><name>…</name><content>…</content></imagen>`) where a page has one, and the page itself
// as XHTML with one <style> block, paragraphs of text runs and tables. Placeholders are names
// between "#" signs: a control or field name, a table cell ("#" table "_" column "#", columns
// counted from 1; the first column's placeholder also marks the table row to repeat), or the two
// paragraphs "#inicio_" name "#" / "#fin_" name "#" around a repeated block.
//
// Every operation works on the whole text in memory and parses no XML: a template is never
// validated, and an operation whose markers are missing leaves the text as it is. Texts are
// QStrings here; the templates' Windows-1252 bytes are converted where they are read and written.
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class ILecturaFormulario;
class QDomElement;

// The data rows of a table, each with its cells in column order.
using TFilasTexto = QList<QStringList>;

// The text with " & ' < > written as entities (EscaparXML), without a new copy of a text that has
// none of them; the runs between them are copied whole, which matters for a page's data block.
QString EscaparTexto(const QString& texto);

// 1-based position of the last occurrence of sub in texto; 0 when it does not occur.
int UltimaPosicion(const QString& sub, const QString& texto);

// The paragraph ("<p " through the first "</p>" after it) that holds the first occurrence of the
// marker; empty when there is none.
QString ParrafoMarca(const QString& marca, const QString& html);

// The row ("<tr>" … "</tr>") holding the marker repeated once per row, placeholders
// "#" nombre "_" (column + 1) "#" filled with the escaped cells. No rows remove the row.
QString FilasTabla(const TFilasTexto& filas, const QString& nombre, const QString& marca, const QString& html);
// The same over a grid of the form: body rows 1 to RowCount - 1, columns 0 to ColCount - 1.
QString FilasTablaGrid(const ILecturaFormulario& form, const QString& grid, const QString& marca, const QString& html);
// The same over a stored table (`tabla` of the data document): all rows but the last, all cells
// but the last of each; placeholders named after nombre, or after the table's id when empty.
QString FilasTablaXML(const QDomElement& tabla, const QString& marca, const QString& nombre, const QString& html);
// FilasTabla with the marker's first occurrence already found at posicion.
QString FilasTablaDesde(const TFilasTexto& filas, const QString& nombre, qsizetype posicion, const QString& html);
// A table of a page for FilasTablas: the name its placeholders are named after, and its row marker.
struct TTablaPagina {
    QString Nombre;
    QString Marca;
};
// FilasTabla for each table in turn, filas(k) giving the rows of the k-th (read only when its
// marker is there). The fills are made in one pass over the text when that gives the same text
// (no copy brings a "#", the rows of different tables share no text, ...), else one by one;
// enUnaPasada tells which.
QString FilasTablas(const std::vector<TTablaPagina>& tablas, const std::function<TFilasTexto(qsizetype)>& filas,
                    const QString& html, bool* enUnaPasada = nullptr);
// Every stored row of a stored table with every cell, as TXMLFilaType::Columnas reads each row, in
// one walk that makes no binding per row (a page set reads some thousands of rows).
TFilasTexto FilasXML(const QDomElement& tabla);
// A stored table's data rows (the row after the last and the row id cell left out).
TFilasTexto FilasDeTablaXML(const QDomElement& tabla);
// A grid's body rows as the form shows them.
TFilasTexto FilasDeGrid(const ILecturaFormulario& form, const QString& grid);

// Lines of a text broken at CR, LF or CR LF; a break at the very end adds no empty line.
QStringList LineasMemo(const QString& texto);
// The paragraph of the placeholder repeated once per line: the marked paragraph carries the first
// line, one copy per further line follows it; no lines leave a blank run (" </span></p>").
QString ParrafosMemo(const QString& texto, const QString& marca, const QString& html);
QString ParrafosMemoLineas(const QStringList& lineas, const QString& marca, const QString& html);

// The block between the paragraphs "#inicio_" grid "#" and "#fin_" grid "#" repeated once per
// row; the marker paragraphs go, with the character after the end paragraph. The cells of the
// multi-line columns act_6, act_7 and per_5 become memo paragraphs inside the copy.
QString BloqueFilas(const TFilasTexto& filas, const QString& nombre, const QString& html);
QString BloqueGrid(const ILecturaFormulario& form, const QString& grid, const QString& html);
QString ExtraerBloque(const QString& nombre, const QString& html);
QString ReemplazarBloque(const QString& nuevo, const QString& nombre, const QString& html);

// The style block, "<style>" through the first "</style>" after it (empty when none).
QString ExtraerEstilo(const QString& html);
QString ReemplazarEstilo(const QString& html, const QString& estilo);
// The style with the background of the placeholder's table cell, through the cell's own class
// rule, set to "#EFEFEF". Anything not found leaves the style as it is.
QString SombrearCelda(const QString& estilo, const QString& html, const QString& marca);

// The picture, as JPEG in Base64, into the content of the picture element named nombre.
QString InsertarImagen(const QString& html, const QString& nombre, const QImage& imagen);

// Appends the pieces of texto between separators to lista, the last piece (maybe empty) included.
void SepararTexto(const QString& texto, const QString& separador, QStringList& lista);

// Every occurrence of marca replaced by valor.
QString Reemplazar(const QString& html, const QString& marca, const QString& valor, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// An ordered list of whole-placeholder substitutions, applied to a template as if one after the
// other (every occurrence of each, in order; a value holding a placeholder is filled by a later
// substitution of that name). A form pass makes a thousand of them on texts of a hundred
// kilobytes, so they are applied in one scan whenever that gives the same text, which is the case
// unless a value holds a "#" or a replacement could join two neighbouring "#"s into a new name.
class TSustituciones {
public:
    // nombre without the "#" signs.
    void Anyadir(const QString& nombre, const QString& valor, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    bool Vacia() const { return FLista.empty(); }
    // Whether some value holds a "#" (it may then hold a placeholder a later operation fills).
    bool ConAlmohadilla() const { return FValorConAlmohadilla; }
    QString Aplicar(const QString& html) const;

private:
    struct TSustitucion {
        QString Nombre;  // without the "#" signs
        QString Valor;
        Qt::CaseSensitivity Cs;
    };
    QString AplicarUnaAUna(QString html) const;
    std::vector<TSustitucion> FLista;
    bool FValorConAlmohadilla = false;
};

// The texts, up to `largo` characters, between two neighbouring "#" of a text: every name of that
// length a placeholder there may have (lower-cased when asked).
QSet<QString> Candidatos(const QString& html, qsizetype largo, bool minusculas = false);

// The longest name a template's candidates (TTextoPlantilla::AsignarCandidatos) need to hold: a
// longer name is never taken for missing, so the candidates of a text can leave out the long runs
// of text between two "#" (a page's data block holds a whole document).
constexpr qsizetype kLargoCandidatos = 256;

// One template being filled by a pass: plain substitutions wait in a list and are applied in one
// scan, before any other operation that finds its marker in the text (and at the end); an
// operation whose marker is not there is skipped, since it would change nothing. The result is
// the text the operations give one after the other.
class TTextoPlantilla {
public:
    TTextoPlantilla() = default;
    explicit TTextoPlantilla(QString html) : FHtml(std::move(html)) {}

    // The names the unchanged text can hold a placeholder of (Candidatos up to kLargoCandidatos): a case-sensitive
    // substitution or an operation whose marker names none of them is dropped at once, as long as
    // nothing put in so far may have brought a "#" along.
    // `plegados`, the same lower-cased, serves the case-insensitive substitutions (may be null).
    void AsignarCandidatos(const QSet<QString>* candidatos, const QSet<QString>* plegados = nullptr) {
        FCandidatos = candidatos;
        FPlegados = plegados;
    }

    // Whether the candidates given are still in use (nothing put in so far may have brought a "#").
    bool ConCandidatos() const { return FCandidatos != nullptr; }

    void Sustituir(const QString& nombre, const QString& valor, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
        if (cs == Qt::CaseSensitive ? Descartable(nombre) : DescartablePlegado(nombre)) return;
        if (valor.contains(QLatin1Char('#'))) FCandidatos = nullptr;
        FPendientes.Anyadir(nombre, valor, cs);
    }
    // operacion(html) runs on the text as it stands when marca is in it.
    template <class F>
    void Operar(const QString& marca, F operacion) {
        if (marca.size() > 2 && marca.startsWith(QLatin1Char('#')) && marca.endsWith(QLatin1Char('#')) &&
            Descartable(marca.mid(1, marca.size() - 2)))
            return;
        if (!FPendientes.Vacia() && FPendientes.ConAlmohadilla()) Aplicar();
        if (!FHtml.contains(marca)) return;
        Aplicar();
        FHtml = operacion(FHtml);
        FCandidatos = nullptr;  // what it put in may hold a "#"
    }
    // The same, operacion(html, position) given where marca first stands in the text it runs on.
    template <class F>
    void OperarEn(const QString& marca, F operacion) {
        if (marca.size() > 2 && marca.startsWith(QLatin1Char('#')) && marca.endsWith(QLatin1Char('#')) &&
            Descartable(marca.mid(1, marca.size() - 2)))
            return;
        if (!FPendientes.Vacia() && FPendientes.ConAlmohadilla()) Aplicar();
        qsizetype posicion = FHtml.indexOf(marca);
        if (posicion < 0) return;
        if (!FPendientes.Vacia()) {
            // The waiting substitutions come first; they may move the marker or fill it.
            Aplicar();
            posicion = FHtml.indexOf(marca);
        }
        if (posicion >= 0) FHtml = operacion(FHtml, posicion);
        FCandidatos = nullptr;  // what it put in may hold a "#"
    }
    // The tables filled in turn as OperarEn(marca, FilasTablaDesde(filas(k), nombre, ...)) fills
    // each: up to the first whose marker is in the text each goes through OperarEn's checks, and
    // from that one on they are filled together (FilasTablas), the waiting substitutions made.
    void OperarTablas(const std::vector<TTablaPagina>& tablas, const std::function<TFilasTexto(qsizetype)>& filas) {
        qsizetype k = 0;
        for (; k < qsizetype(tablas.size()); ++k) {
            if (!FCandidatos && FPendientes.Vacia()) break;
            const QString& marca = tablas[size_t(k)].Marca;
            if (marca.size() > 2 && marca.startsWith(QLatin1Char('#')) && marca.endsWith(QLatin1Char('#')) &&
                Descartable(marca.mid(1, marca.size() - 2)))
                continue;
            if (!FPendientes.Vacia() && FPendientes.ConAlmohadilla()) Aplicar();
            if (!FHtml.contains(marca)) continue;
            Aplicar();
            break;
        }
        if (k == qsizetype(tablas.size())) return;
        const std::vector<TTablaPagina> resto(tablas.begin() + k, tablas.end());
        FHtml = FilasTablas(
            resto, [&](qsizetype j) { return filas(j + k); }, FHtml);
        FCandidatos = nullptr;  // what it put in may hold a "#"
    }
    // The text with every substitution made.
    const QString& Texto() {
        Aplicar();
        return FHtml;
    }

private:
    bool Descartable(const QString& nombre) const {
        return FCandidatos && nombre.size() <= kLargoCandidatos && !FCandidatos->contains(nombre);
    }
    bool DescartablePlegado(const QString& nombre) const {
        if (!FCandidatos || !FPlegados) return false;
        const QString plegado = nombre.toLower();
        return plegado.size() <= kLargoCandidatos && !FPlegados->contains(plegado);
    }
    void Aplicar() {
        if (FPendientes.Vacia()) return;
        FHtml = FPendientes.Aplicar(FHtml);
        FPendientes = TSustituciones();
    }
    QString FHtml;
    TSustituciones FPendientes;
    const QSet<QString>* FCandidatos = nullptr;  // null once something put in may hold a "#"
    const QSet<QString>* FPlegados = nullptr;
};
