#include "common/AnexoParticipante.h"

#include "common/UNodoXML.h"

#include <array>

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

TCamposParticipante::TObservador g_observador = nullptr;

}  // namespace

TCamposParticipante::TCamposParticipante(const QDomElement& datosAnexo, IFiltro* filtro)
    : FCampos(datosAnexo.firstChildElement(QStringLiteral("campos"))), FFiltro(filtro) {}

QString TCamposParticipante::Nombre(const QDomElement& campo) { return TextoCampo(campo, QLatin1String("nombre")); }

QString TCamposParticipante::Valor(const QDomElement& campo) { return TextoCampo(campo, QLatin1String("valor")); }

bool TCamposParticipante::Es(QStringView nombre, TCampoParticipante campo) {
    return MismoNombre(nombre, Descritos()[size_t(campo)].Nombre);
}

void TCamposParticipante::Observar(TObservador o) { g_observador = o; }

void TCamposParticipante::Buscar(std::span<const TCampoParticipante> campos, std::span<QDomElement> elementos) const {
    const auto& descritos = Descritos();
    qsizetype faltan = 0;
    for (size_t i = 0; i < campos.size(); ++i) {
        if (g_observador) g_observador(descritos[size_t(campos[i])].Nombre);
        elementos[i] = QDomElement();
        ++faltan;
    }
    for (THijosDom c(FCampos); faltan > 0 && !c.Fin(); c.Siguiente()) {
        if (!c->isElement() || !Igual(c->nodeName(), QLatin1String("campo"))) continue;
        const QString nombre = TextoCampo(*c, QLatin1String("nombre"));
        for (size_t i = 0; i < campos.size(); ++i) {
            // A described name is ASCII: only a name of its length has its lower-case form.
            const QString& d = descritos[size_t(campos[i])].Nombre;
            if (!elementos[i].isNull() || nombre.size() != d.size() || !MismoNombre(nombre, d)) continue;
            elementos[i] = c->toElement();
            --faltan;
        }
    }
}

const QDomElement* TCamposParticipante::Indice(QStringView nombre, size_t hash) const {
    if (g_observador) g_observador(nombre);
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
    return FIndice->Buscar(nombre, hash);
}

QString TCamposParticipante::Valor(TCampoParticipante campo) const {
    const TDescrito& d = Descritos()[size_t(campo)];
    const QDomElement* c = Indice(d.Nombre, d.Hash);
    return c ? Valor(*c) : QString();
}

QString TCamposParticipante::Valor(QStringView nombre) const {
    const QDomElement* c = Indice(nombre, HashMinusculas(nombre));
    return c ? Valor(*c) : QString();
}
