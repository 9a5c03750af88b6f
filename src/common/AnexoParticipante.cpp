#include "common/AnexoParticipante.h"

#include "common/UNodoXML.h"

#include <array>
#include <vector>

using namespace nombres_campo;

namespace {

// Element names compared in place, without the string comparison's general path.
bool Igual(QStringView a, QLatin1String b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].unicode() != uchar(b.data()[i])) return false;
    return true;
}

// The text of a field's leaf of that name where the field is laid out as stored, `nombre` then
// `valor`, each holding one text node; any other layout is read by its first child element of that
// name, and a missing leaf reads as empty (nothing is added to the document).
QString TextoCampo(const QDomNode& campo, QLatin1String hoja) {
    THijosDom n(campo);
    if (!n.Fin() && n->isElement()) {
        const QString nombre = n->nodeName();
        bool es = Igual(nombre, hoja);
        if (!es && Igual(nombre, QLatin1String("nombre"))) {
            n.Siguiente();
            es = !n.Fin() && n->isElement() && Igual(n->nodeName(), hoja);
        }
        if (es) {
            const QDomNode t = n->firstChild();
            if (t.isNull()) return QString();
            if (t.isText() && t.nextSibling().isNull()) return t.nodeValue();
        }
    }
    return TextoElemento(campo.firstChildElement(QString(hoja)));
}

// The described names as the look-ups compare them, made once.
struct TDescrito {
    QString Nombre;
    size_t Hash;
};
const std::array<TDescrito, datos::kNumCamposParticipante>& Descritos() {
    static const auto d = [] {
        std::array<TDescrito, datos::kNumCamposParticipante> r;
        for (int i = 0; i < datos::kNumCamposParticipante; ++i) {
            r[size_t(i)].Nombre = QString::fromLatin1(datos::kNombresCampoParticipante[i]);
            r[size_t(i)].Hash = HashMinusculas(r[size_t(i)].Nombre);
        }
        return r;
    }();
    return d;
}

// Each of those names' first field, in one walk that stops once it has met them all.
void BuscarNombres(const QDomElement& campos, std::span<const QString> nombres, std::span<QDomElement> elementos) {
    qsizetype faltan = qsizetype(nombres.size());
    for (QDomElement& e : elementos) e = QDomElement();
    for (THijosDom c(campos); faltan > 0 && !c.Fin(); c.Siguiente()) {
        if (!c->isElement() || !Igual(c->nodeName(), QLatin1String("campo"))) continue;
        const QString nombre = TextoCampo(*c, QLatin1String("nombre"));
        for (size_t i = 0; i < nombres.size(); ++i) {
            // The names looked for are ASCII: only a name of its length has its lower-case form.
            const QString& d = nombres[i];
            if (!elementos[i].isNull() || nombre.size() != d.size() || !MismoNombre(nombre, d)) continue;
            elementos[i] = c->toElement();
            --faltan;
        }
    }
}

}  // namespace

TCamposParticipante::TCamposParticipante(const QDomElement& datosAnexo, IFiltro* filtro)
    : FCampos(datosAnexo.firstChildElement(QStringLiteral("campos"))), FFiltro(filtro) {}

TCamposParticipante TCamposParticipante::DeCampos(const QDomElement& campos) {
    return TCamposParticipante(TDeCampos{}, campos);
}

QString TCamposParticipante::Nombre(const QDomElement& campo) { return TextoCampo(campo, QLatin1String("nombre")); }

QString TCamposParticipante::Valor(const QDomElement& campo) { return TextoCampo(campo, QLatin1String("valor")); }

void TCamposParticipante::Buscar(std::span<const TCampoParticipante> campos, std::span<QDomElement> elementos) const {
    const auto& descritos = Descritos();
    std::vector<QString> nombres;
    nombres.reserve(campos.size());
    for (const TCampoParticipante c : campos) nombres.push_back(descritos[size_t(c)].Nombre);
    BuscarNombres(FCampos, nombres, elementos);
}

void TCamposParticipante::Buscar(std::span<const QString> nombres, std::span<QDomElement> elementos) const {
    BuscarNombres(FCampos, nombres, elementos);
}

const TCamposParticipante::TIndice& TCamposParticipante::Indexado() const {
    if (!FIndice) {
        // Each name's first field; a participant stores some seven hundred fields.
        FIndice.emplace(2048);
        for (THijosDom c(FCampos); !c.Fin(); c.Siguiente()) {
            if (!c->isElement() || !Igual(c->nodeName(), QLatin1String("campo"))) continue;
            const QString n = TextoCampo(*c, QLatin1String("nombre"));
            const size_t h = HashMinusculas(n);
            size_t hueco;
            if (FIndice->Entrada(n, h, hueco) >= 0) continue;
            if (!FFiltro || FFiltro->Admite(n, h)) FIndice->Anyadir(hueco, h, n, c->toElement());
        }
    }
    return *FIndice;
}

QString TCamposParticipante::Valor(TCampoParticipante campo) const {
    const TDescrito& d = Descritos()[size_t(campo)];
    const QDomElement* c = Indexado().Buscar(d.Nombre, d.Hash);
    return c ? Valor(*c) : QString();
}

QString TCamposParticipante::Valor(QStringView nombre) const {
    const QDomElement* c = Indexado().Buscar(nombre, HashMinusculas(nombre));
    return c ? Valor(*c) : QString();
}
