// The submission document's participant companies, from the participant annexes of the form's
// data document as last stored, read in place: the generation adds nothing to that document.
#include "common/UNodoXML.h"
#include "submission/UGeneradorXMLComun.h"
#include "submission/UGeneradorXMLSolicitud.h"

#include <QHash>
#include <cstring>
#include <QVarLengthArray>
#include <vector>

using namespace UXML2012::arbol;
using namespace generador_xml;

namespace {

const QString kGuion = QStringLiteral("-");

// Element names as QStrings built at compile time: a QLatin1String would be converted on every call.
QString TextoDe(const QDomElement& padre, const QString& hijo) { return TextoElemento(padre.firstChildElement(hijo)); }

// Element names compared in place, without the string comparison's general path.
bool Igual(QStringView a, QLatin1String b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].unicode() != uchar(b.data()[i])) return false;
    return true;
}
// The next sibling element of that name, as QDomNode::nextSiblingElement finds it.
QDomElement SiguienteElemento(const QDomNode& n, QLatin1String nombre) {
    for (QDomNode s = n.nextSibling(); !s.isNull(); s = s.nextSibling())
        if (s.isElement() && Igual(s.nodeName(), nombre)) return s.toElement();
    return QDomElement();
}

// The text of a field's child element of that name where the field is laid out as stored, `nombre`
// then `valor`, each holding one text node; any other layout is read by TextoDe.
QString TextoCampo(const QDomElement& campo, QLatin1String hijo) {
    QDomNode n = campo.firstChild();
    if (n.isElement()) {
        QString nombre = n.nodeName();
        bool es = Igual(nombre, hijo);
        if (!es && Igual(nombre, QLatin1String("nombre"))) {
            n = n.nextSibling();
            es = n.isElement() && Igual(n.nodeName(), hijo);
        }
        if (es) {
            const QDomNode t = n.firstChild();
            if (t.isNull()) return QString();
            if (t.isText() && t.nextSibling().isNull()) return t.nodeValue();
        }
    }
    return TextoDe(campo, QString(hijo));
}

// Field names compared as their lower-case forms (QString::toLower) compare, and hashed over those
// forms; a name that is ASCII, as every name of the program is, is compared without a lower-cased copy.
char16_t MinusculaAscii(char16_t c) { return char16_t(c | (unsigned(c - u'A') < 26u ? 0x20u : 0u)); }
// The hash of a lower-case form, four code units at a time; an ASCII name is lowered as it goes.
constexpr size_t kSemillaHash = 1469598103934665603ull;
size_t SumarHash(size_t h, quint64 unidades) { return (h ^ unidades) * 1099511628211ull; }
size_t HashUnidades(QStringView s, bool bajar, bool& ascii) {
    constexpr quint64 kAltos = 0xFF80FF80FF80FF80ull, kBit7 = 0x0080008000800080ull;
    constexpr quint64 kDesdeA = 0x0080u - u'A', kTrasZ = 0x0080u - u'Z' - 1;
    constexpr quint64 kSumaA = kDesdeA * 0x0001000100010001ull, kSumaZ = kTrasZ * 0x0001000100010001ull;
    size_t h = kSemillaHash ^ size_t(s.size());
    const char16_t* p = s.utf16();
    qsizetype n = s.size();
    quint64 todos = 0;
    const auto sumar = [&](quint64 w) {
        todos |= w;
        if (bajar) {
            // In each 16-bit lane below 0x80: bit 7 of v + (0x80 - 'A') tells v >= 'A', of
            // v + (0x80 - 'Z' - 1) tells v > 'Z'; a capital gains 0x20.
            const quint64 mayusculas = ((w + kSumaA) & ~(w + kSumaZ)) & kBit7;
            w |= mayusculas >> 2;
        }
        h = SumarHash(h, w);
    };
    for (; n >= 4; p += 4, n -= 4) {
        quint64 w;
        std::memcpy(&w, p, sizeof w);
        sumar(w);
    }
    if (n > 0) {
        quint64 w = 0;
        for (qsizetype i = 0; i < n; ++i) w |= quint64(p[i]) << (16 * i);
        sumar(w);
    }
    ascii = (todos & kAltos) == 0;
    // The slots are picked by the low bits, which the multiplications alone leave to the first units.
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return h;
}
size_t HashMinusculas(QStringView s) {
    bool ascii;
    const size_t h = HashUnidades(s, true, ascii);
    if (ascii) return h;
    return HashUnidades(s.toString().toLower(), false, ascii);
}
bool MismoNombre(QStringView a, QStringView b) {
    if (a == b) return true;
    char16_t todos = 0;
    if (a.size() == b.size()) {
        bool iguales = true;
        for (qsizetype i = 0; i < a.size(); ++i) {
            const char16_t x = a[i].unicode(), y = b[i].unicode();
            todos |= x | y;
            iguales = iguales && MinusculaAscii(x) == MinusculaAscii(y);
        }
        if (todos < 0x80) return iguales;
    } else {
        // Names of different lengths may still have the same lower-case form only beyond ASCII.
        for (const QChar c : a) todos |= c.unicode();
        for (const QChar c : b) todos |= c.unicode();
        if (todos < 0x80) return false;
    }
    return a.toString().toLower() == b.toString().toLower();
}
bool MismoTexto(QStringView a, QStringView b) { return a == b; }

// Values by name in insertion order, open addressing over the entries; the caller gives each
// name's hash, whatever its comparison `Igual` tells apart hashing alike.
template <class TValor, bool (*Igual)(QStringView, QStringView)>
class TTablaNombres {
public:
    explicit TTablaNombres(size_t huecos) : FHuecos(huecos, -1) { FEntradas.reserve(huecos / 2); }

    // The value of that name, or null.
    const TValor* Buscar(QStringView nombre, size_t hash) const {
        size_t hueco;
        const int i = Entrada(nombre, hash, hueco);
        return i < 0 ? nullptr : &FEntradas[size_t(i)].Valor;
    }
    const TValor& Valor(int entrada) const { return FEntradas[size_t(entrada)].Valor; }
    // The entry of that name, or -1 and the free slot where it would go.
    int Entrada(QStringView nombre, size_t hash, size_t& hueco) const {
        const size_t mascara = FHuecos.size() - 1;
        for (hueco = hash & mascara;; hueco = (hueco + 1) & mascara) {
            const int i = FHuecos[hueco];
            if (i < 0) return -1;
            const TEntrada& e = FEntradas[size_t(i)];
            if (e.Hash == hash && Igual(e.Nombre, nombre)) return i;
        }
    }
    // Adds a name Entrada did not find, at the slot it gave.
    void Anyadir(size_t hueco, size_t hash, const QString& nombre, const TValor& valor) {
        if ((FEntradas.size() + 1) * 2 > FHuecos.size()) {
            Crecer();
            Entrada(nombre, hash, hueco);
        }
        FHuecos[hueco] = int(FEntradas.size());
        FEntradas.push_back(TEntrada{nombre, hash, valor});
    }

private:
    struct TEntrada {
        QString Nombre;
        size_t Hash;
        TValor Valor;
    };
    void Crecer() {
        std::vector<int> huecos(FHuecos.size() * 2, -1);
        const size_t mascara = huecos.size() - 1;
        for (size_t i = 0; i < FEntradas.size(); ++i) {
            size_t h = FEntradas[i].Hash & mascara;
            while (huecos[h] >= 0) h = (h + 1) & mascara;
            huecos[h] = int(i);
        }
        FHuecos.swap(huecos);
    }
    std::vector<int> FHuecos;  // a power of two
    std::vector<TEntrada> FEntradas;
};

// Whether a name is a field of the participant frame (an edit, memo, check box or combo box), by
// the frame's own look-up; asked once per name in one generation, whose annexes share their names.
// Names are told apart as written; `hash` is HashMinusculas's, alike for the same text.
class TCamposDelFrame {
public:
    explicit TCamposDelFrame(const ILecturaFormulario& frame) : FFrame(frame), FVistos(2048) {}
    bool Es(const QString& nombre, size_t hash) {
        size_t hueco;
        const int i = FVistos.Entrada(nombre, hash, hueco);
        if (i >= 0) return FVistos.Valor(i);
        bool es = false;
        switch (FFrame.Clase(nombre)) {
        case ILecturaFormulario::TClase::Check:
        case ILecturaFormulario::TClase::Combo:
        case ILecturaFormulario::TClase::Edit:
        case ILecturaFormulario::TClase::Memo: es = true; break;
        default: break;
        }
        FVistos.Anyadir(hueco, hash, nombre, es);
        return es;
    }

private:
    const ILecturaFormulario& FFrame;
    TTablaNombres<bool, MismoTexto> FVistos;
};

// One participant annex: its fields that are fields of the participant frame, by name in any letter
// case (the first of a name counts), and its stored tables by id.
class TAnexoParticipante final : public IFuenteEmpresa {
public:
    TAnexoParticipante(const QDomElement& datos, TCamposDelFrame& frame) {
        const QDomElement campos = datos.firstChildElement(QStringLiteral("campos"));
        for (QDomElement c = campos.firstChildElement(QStringLiteral("campo")); !c.isNull();
             c = SiguienteElemento(c, QLatin1String("campo"))) {
            const QString nombre = TextoCampo(c, QLatin1String("nombre"));
            const size_t hash = HashMinusculas(nombre);
            size_t hueco;
            if (FCampos.Entrada(nombre, hash, hueco) >= 0) continue;
            if (frame.Es(nombre, hash)) FCampos.Anyadir(hueco, hash, nombre, c);
        }
        const QDomElement tablas = datos.firstChildElement(QStringLiteral("tablas"));
        for (QDomElement t = tablas.firstChildElement(QStringLiteral("tabla")); !t.isNull();
             t = t.nextSiblingElement(QStringLiteral("tabla"))) {
            const QString id = TextoDe(t, QStringLiteral("id")).toLower();
            if (!FTablas.contains(id)) FTablas.insert(id, t);
        }
    }

    // A value is read when it is asked for: the document asks for fewer than half of the fields.
    QString Campo(QStringView nombre) const override {
        const QDomElement* c = FCampos.Buscar(nombre, HashMinusculas(nombre));
        return c ? TextoCampo(*c, QLatin1String("valor")) : QString();
    }
    QString C(const char* nombre) const {
        QVarLengthArray<char16_t, 64> n;
        for (const char* p = nombre; *p; ++p) n.append(char16_t(uchar(*p)));
        return Campo(QStringView(n.constData(), n.size()));
    }

    // The stored rows of a table: every stored row, or all but the last, which stands for the row
    // after the grid's last one.
    TFilas Filas(const QString& tabla, bool conUltima) const {
        TFilas filas;
        const QDomElement t = FTablas.value(tabla.toLower());
        const QDomElement contenedor = t.firstChildElement(QStringLiteral("filas"));
        for (QDomElement f = contenedor.firstChildElement(QStringLiteral("fila")); !f.isNull();
             f = f.nextSiblingElement(QStringLiteral("fila"))) {
            TFila fila;
            for (QDomElement c = f.firstChildElement(QStringLiteral("columna")); !c.isNull();
                 c = c.nextSiblingElement(QStringLiteral("columna")))
                fila.append(TextoElemento(c));
            filas.append(fila);
        }
        if (!conUltima && !filas.isEmpty()) filas.removeLast();
        return filas;
    }
    // A cost table's rows, all but the last, read once.
    const TFilas& Filas(const char* tabla) const override {
        auto it = FCache.find(tabla);
        if (it == FCache.end()) it = FCache.insert(tabla, Filas(QString::fromLatin1(tabla), false));
        return *it;
    }

private:
    // Each name's field element; a participant stores some seven hundred fields.
    TTablaNombres<QDomElement, MismoNombre> FCampos{2048};
    QHash<QString, QDomElement> FTablas;
    mutable QHash<const char*, TFilas> FCache;
};

QString CodigoMidaParticipante(const QString& indice) {
    if (indice.isEmpty()) return kGuion;
    static const char* const kCodigos[] = {"MI", "PE", "ME", "GR", "OI"};
    for (int i = 0; i < 5; ++i)
        if (indice == QString::number(i)) return QString::fromLatin1(kCodigos[i]);
    return indice;
}

void EscribirParticipante(const TXMLEmpresaType& e, const TAnexoParticipante& a, const QString& projambit) {
    // With the second box of the legal-personality group the company takes part through a centre.
    const bool centro = a.C("fitxemppj2") == QLatin1String("S");
    const auto segun = [&](const char* conCentro, const char* sinCentro) { return a.C(centro ? conCentro : sinCentro); };
    TDatosEmpresa d;
    d.Tipusparticip = QStringLiteral("Participant");
    d.Nom = centro ? a.C("fitxempdadesnom_2") + QLatin1String(" (") + a.C("fitxempnom") + QLatin1Char(')') : a.C("fitxempnom");
    d.Nif = a.C("fitxemnif");
    d.Adreca = a.C("fitxempdirecc");
    d.Cp = a.C("fitxempcp");
    d.Municipi = a.C("fitxempmuni");
    d.Comarca = a.C("fitxempcomar");
    d.Adrecaproj = segun("fitxempdadesdirecc_2", "dadgdirecc_par");
    d.Cpproj = segun("fitxempdadescp_1", "dadgcp_par");
    d.Municipiproj = segun("fitxempdadesmunici_1", "dadgmunici_par");
    d.Comarcaproj = segun("fitxempdadescomarca_1", "dadgcomarca_par");
    d.Sigla = a.C("fitxempsigla");
    d.Tipusempresa = a.C("fitxemptipus");
    d.Midaempresa = CodigoMidaParticipante(a.C("fitxempsoltip"));
    d.Email = a.C("fitxempcorreo");
    d.Telfmobil = a.C("fitxempdadestelfmobil");
    d.Web = a.C("fitxempweb");
    d.Telefon = a.C("fitxemptel");
    d.Fax = kGuion;
    d.Anyfund = a.C("fitxempanyf");
    d.Cnae = segun("fitxempdadescnae_1", "fitxempcnae");
    d.Activitat = segun("fitxempdadesact1_1", "fitxempact1");
    d.Iae = a.C("fitxempiae");
    d.Altresajutssol = a.C("fsol2");
    d.Ajutsminimis = kGuion;
    d.Autoritzacio = a.C("fsol7");
    d.Lopd = a.C("flopd");
    d.Notificacions = kGuion;
    d.Darrerextancat = a.C("fitxemptanc");
    d.Facturacio = a.C("fitxempfac");
    // Other institutions ("OI") state a budget where companies state their assets.
    const bool otraInstitucion = d.Midaempresa == QLatin1String("OI");
    d.Pressupost = otraInstitucion ? a.C("fitxempact") : kGuion;
    d.Plantilla = a.C("fitxemplantilla");
    d.Valoractiu = otraInstitucion ? kGuion : a.C("fitxempact");
    d.Despesard = a.C("fitxempdadesdespesard");
    d.Facturaciointernacional = a.C("fitxempdadesfactinter");
    d.Departamentinnovacio = a.C("fitxempinnovacio_si");
    d.Animlucre = a.C("fitxempanim1");
    d.Seguretatsalut = a.C("fsolsancionat1");
    d.Empresapublica = a.C("fep1");
    d.Dimensioter = CodigoDimension(a.C("dimensio_par"));
    d.Contractpub = a.C("fsol9");
    d.Normambient = a.C("fsol11");
    const QString fecha = a.C("fsoldataimp");
    d.Datanormamb = fecha.isEmpty() ? kGuion : fecha;
    EscribirEmpresa(e, d);

    EscribirAccionistas(e, datos::GridCapital_par, a.Filas(QLatin1String(datos::GridCapital_par.Nombre), false));

    TContactos c;
    c.Firmante = a.C("fitxempsenyor");
    c.NombreAdministrativo = a.C("fitxemppersocon");
    c.NombreTecnico = a.C("fitxempcontecnic");
    c.Representante = {a.C("fitxemprepresentant"), a.C("fitxemprepresentantnom"), a.C("fitxemprepresentantcognom1"),
                       a.C("fitxemprepresentantcognom2")};
    c.NifRepresentante = a.C("fitxempdni");
    c.CorreoRepresentante = a.C("fitxempcorreoreplegal");
    c.Carrec = a.C("fitxempcarrec");
    c.Administrativo = {a.C("fitxemppersocon"), a.C("fitxemppersoconnom"), a.C("fitxemppersoconcognom1"),
                        a.C("fitxemppersoconcognom2")};
    c.Tecnico = {a.C("fitxempcontecnic"), a.C("fitxempcontecnicnom"), a.C("fitxempcontecniccognom1"),
                 a.C("fitxempcontecniccognom2")};
    c.CorreoTecnico = a.C("fitxempemailtecnic");
    EscribirContactos(e, c);

    if (d.Altresajutssol == QLatin1String("S"))
        for (const TFila& f : a.Filas(QLatin1String(datos::mem2_7p.Nombre), true))
            if (!datos::mem2_7p.Celda(f, &TColumnasDatos::Expediente).isEmpty()) EscribirAltreajut(e, datos::mem2_7p, f);

    // The participant states no management costs, and a cost row needs text in its test column.
    // The participant's collaboration details name no entity.
    static constexpr TDisposicionDetalle kDetalleColaboracionParticipante{
        {nullptr, &TColumnasDatos::Descripcion, &TColumnasDatos::ImporteIVA, &TColumnasDatos::Importe, nullptr, nullptr,
         &TColumnasDatos::Horas, &TColumnasDatos::Actividad}};
    // clang-format off
    static constexpr TConcepto kConceptos[] = {
        {"Despeses de personal", "pers", nullptr, &datos::dpc2, true, &kDetallePersonal},
        {"Col·laboracions externes", "col", nullptr, &datos::dcd3, true, &kDetalleColaboracionParticipante},
        {"Adquisició d'equipaments", "adq", nullptr, &datos::dmi2, true, &kDetalleEquipos},
        {"Altres despeses", "alt", nullptr, &datos::dad2, true, &kDetalleOtros},
        {"Assessorament en innovació", nullptr, "gesai", &datos::dasp, true, &kDetalleColaboracionParticipante},
        {"Costos indirectes", "ind", nullptr, nullptr, false, nullptr},
    };
    // clang-format on
    EscribirFase(e, kConceptos, projambit, QLatin1String(), a);

    EscribirIndicadores(e, a.C("fmemfeder"), a.C("fmemris"), QLatin1String("f"), a);
}

}  // namespace

void GenerarXMLParticipantes(const TXMLProjecteType& projecte, const TOrigenEnvio& origen) {
    const QString projambit = origen.Formulario.Texto(QLatin1String(datos::TTipoProyecto::Campo));
    const QDomElement anexos = origen.Raiz.Elemento()
                                   .firstChildElement(QStringLiteral("datos"))
                                   .firstChildElement(QStringLiteral("anexos"));
    TCamposDelFrame frame(origen.Frame);
    for (QDomElement anexo = anexos.firstChildElement(QStringLiteral("anexo")); !anexo.isNull();
         anexo = anexo.nextSiblingElement(QStringLiteral("anexo"))) {
        // An annex of a form component ("pag" in its id) holds no participant.
        if (TextoDe(anexo, QStringLiteral("id")).contains(QLatin1String("pag"))) continue;
        const TAnexoParticipante a(anexo.firstChildElement(QStringLiteral("datos_anexo")), frame);
        EscribirParticipante(projecte.Get_Empreses().Add(), a, projambit);
    }
}
