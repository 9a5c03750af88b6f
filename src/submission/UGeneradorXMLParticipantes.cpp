// The submission document's participant companies, from the participant annexes of the form's
// data document as last stored, read in place: the generation adds nothing to that document.
#include "common/FicheroDatos.h"
#include "common/UNodoXML.h"
#include "submission/UGeneradorXMLComun.h"
#include "submission/UGeneradorXMLSolicitud.h"
#include "submission/UNombresCampo.h"

#include <QHash>
#include <QVarLengthArray>

using namespace UXML2012::arbol;
using namespace generador_xml;
using namespace nombres_campo;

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
// The text of a field's child element of that name where the field is laid out as stored, `nombre`
// then `valor`, each holding one text node; any other layout is read by its first child element of
// that name.
QString TextoCampo(const QDomNode& campo, QLatin1String hijo) {
    THijosDom n(campo);
    if (!n.Fin() && n->isElement()) {
        const QString nombre = n->nodeName();
        bool es = Igual(nombre, hijo);
        if (!es && Igual(nombre, QLatin1String("nombre"))) {
            n.Siguiente();
            es = !n.Fin() && n->isElement() && Igual(n->nodeName(), hijo);
        }
        if (es) {
            const QDomNode t = n->firstChild();
            if (t.isNull()) return QString();
            if (t.isText() && t.nextSibling().isNull()) return t.nodeValue();
        }
    }
    return TextoElemento(campo.firstChildElement(QString(hijo)));
}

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
        for (THijosDom c(campos); !c.Fin(); c.Siguiente()) {
            if (!c->isElement() || !Igual(c->nodeName(), QLatin1String("campo"))) continue;
            const QString nombre = TextoCampo(*c, QLatin1String("nombre"));
            const size_t hash = HashMinusculas(nombre);
            size_t hueco;
            if (FCampos.Entrada(nombre, hash, hueco) >= 0) continue;
            if (frame.Es(nombre, hash)) FCampos.Anyadir(hueco, hash, nombre, c->toElement());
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
    const QDomElement anexos =
        origen.Raiz.Elemento().firstChildElement(QStringLiteral("datos")).firstChildElement(QStringLiteral("anexos"));
    TCamposDelFrame frame(origen.Frame);
    for (QDomElement anexo = anexos.firstChildElement(QStringLiteral("anexo")); !anexo.isNull();
         anexo = anexo.nextSiblingElement(QStringLiteral("anexo"))) {
        // An annex of a form component ("pag" in its id) holds no participant.
        if (TextoDe(anexo, QStringLiteral("id")).contains(QLatin1String("pag"))) continue;
        const TAnexoParticipante a(anexo.firstChildElement(QStringLiteral("datos_anexo")), frame);
        EscribirParticipante(projecte.Get_Empreses().Add(), a, projambit);
    }
}
