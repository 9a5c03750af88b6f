// The submission document's participant companies, from the participant annexes of the form's
// data document as last stored, read in place: the generation adds nothing to that document.
#include "common/AnexoParticipante.h"
#include "common/FicheroDatos.h"
#include "common/UNodoXML.h"
#include "common/UNombresCampo.h"
#include "common/UUtilidades.h"
#include "submission/UGeneradorXMLComun.h"
#include "submission/UGeneradorXMLSolicitud.h"

#include <QHash>

using namespace UXML2012::arbol;
using namespace generador_xml;
using namespace nombres_campo;

namespace {

const QString kGuion = QStringLiteral("-");
using P = TCampoParticipante;

// Element names as QStrings built at compile time: a QLatin1String would be converted on every call.
QString TextoDe(const QDomElement& padre, const QString& hijo) { return TextoElemento(padre.firstChildElement(hijo)); }

// Whether a name is a field of the participant frame (an edit, memo, check box or combo box), by
// the frame's own look-up; asked once per name in one generation, whose annexes share their names.
// Names are told apart as written; `hash` is HashMinusculas's, alike for the same text.
class TCamposDelFrame final : public TCamposParticipante::IFiltro {
public:
    explicit TCamposDelFrame(const ILecturaFormulario& frame) : FFrame(frame), FVistos(2048) {}
    bool Admite(const QString& nombre, size_t hash) override {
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
    // Whether the frame's field of that name is an amount field, asked once per name.
    bool Importe(const QString& nombre) {
        auto it = FImportes.constFind(nombre);
        if (it == FImportes.constEnd()) it = FImportes.insert(nombre, FFrame.Importe(nombre));
        return *it;
    }

private:
    const ILecturaFormulario& FFrame;
    TTablaNombres<bool, MismoTexto> FVistos;
    QHash<QString, bool> FImportes;
};

// One participant annex: its fields that are fields of the participant frame, and its stored tables
// by id.
class TAnexoParticipante final : public IFuenteEmpresa {
public:
    TAnexoParticipante(const QDomElement& datos, TCamposDelFrame& frame) : FCampos(datos, &frame), FFrame(frame) {
        const QDomElement tablas = datos.firstChildElement(QStringLiteral("tablas"));
        for (QDomElement t = tablas.firstChildElement(QStringLiteral("tabla")); !t.isNull();
             t = t.nextSiblingElement(QStringLiteral("tabla"))) {
            const QString id = TextoDe(t, QStringLiteral("id")).toLower();
            if (!FTablas.contains(id)) FTablas.insert(id, t);
        }
    }

    // A value is read when it is asked for: the document asks for fewer than half of the fields.
    // An amount field's value is sent as the fields write it, from the value the amount rule reads.
    QString Campo(QStringView nombre) const override {
        const QString valor = FCampos.Valor(nombre);
        return !valor.isEmpty() && FFrame.Importe(nombre.toString()) ? TextoImporte(valor) : valor;
    }
    QString C(TCampoParticipante campo) const {
        const QString valor = FCampos.Valor(campo);
        return !valor.isEmpty() && FFrame.Importe(QLatin1String(datos::Nombre(campo))) ? TextoImporte(valor) : valor;
    }

    // The stored rows of a table: every stored row, or all but the last, which stands for the row
    // after the grid's last one.
    TFilas Filas(const QString& tabla, bool conUltima) const {
        TFilas filas;
        const QDomElement t = FTablas.value(tabla.toLower());
        const QDomElement contenedor = t.firstChildElement(QStringLiteral("filas"));
        // Amount cells are sent as the row editors write them.
        const TDescripcionTabla* d = datos::Tabla(tabla, TAmbitoTabla::Frame);
        for (QDomElement f = contenedor.firstChildElement(QStringLiteral("fila")); !f.isNull();
             f = f.nextSiblingElement(QStringLiteral("fila"))) {
            TFila fila;
            for (QDomElement c = f.firstChildElement(QStringLiteral("columna")); !c.isNull();
                 c = c.nextSiblingElement(QStringLiteral("columna"))) {
                const bool importe = d && d->ColumnaImporte(int(fila.size()));
                fila.append(importe ? TextoImporte(TextoElemento(c)) : TextoElemento(c));
            }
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
    TCamposParticipante FCampos;
    TCamposDelFrame& FFrame;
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
    const bool centro = a.C(P::fitxemppj2) == QLatin1String("S");
    const auto segun = [&](TCampoParticipante conCentro, TCampoParticipante sinCentro) {
        return a.C(centro ? conCentro : sinCentro);
    };
    TDatosEmpresa d;
    d.Tipusparticip = QStringLiteral("Participant");
    d.Nom =
        centro ? a.C(P::fitxempdadesnom_2) + QLatin1String(" (") + a.C(P::fitxempnom) + QLatin1Char(')') : a.C(P::fitxempnom);
    d.Nif = a.C(P::fitxemnif);
    d.Adreca = a.C(P::fitxempdirecc);
    d.Cp = a.C(P::fitxempcp);
    d.Municipi = a.C(P::fitxempmuni);
    d.Comarca = a.C(P::fitxempcomar);
    d.Adrecaproj = segun(P::fitxempdadesdirecc_2, P::dadgdirecc_par);
    d.Cpproj = segun(P::fitxempdadescp_1, P::dadgcp_par);
    d.Municipiproj = segun(P::fitxempdadesmunici_1, P::dadgmunici_par);
    d.Comarcaproj = segun(P::fitxempdadescomarca_1, P::dadgcomarca_par);
    d.Sigla = a.C(P::fitxempsigla);
    d.Tipusempresa = a.C(P::fitxemptipus);
    d.Midaempresa = CodigoMidaParticipante(a.C(P::fitxempsoltip));
    d.Email = a.C(P::fitxempcorreo);
    d.Telfmobil = a.C(P::fitxempdadestelfmobil);
    d.Web = a.C(P::fitxempweb);
    d.Telefon = a.C(P::fitxemptel);
    d.Fax = kGuion;
    d.Anyfund = a.C(P::fitxempanyf);
    d.Cnae = segun(P::fitxempdadescnae_1, P::fitxempcnae);
    d.Activitat = segun(P::fitxempdadesact1_1, P::fitxempact1);
    d.Iae = a.C(P::fitxempiae);
    d.Altresajutssol = a.C(P::fsol2);
    d.Ajutsminimis = kGuion;
    d.Autoritzacio = a.C(P::fsol7);
    d.Lopd = a.C(P::flopd);
    d.Notificacions = kGuion;
    d.Darrerextancat = a.C(P::fitxemptanc);
    d.Facturacio = a.C(P::fitxempfac);
    // Other institutions ("OI") state a budget where companies state their assets.
    const bool otraInstitucion = d.Midaempresa == QLatin1String("OI");
    d.Pressupost = otraInstitucion ? a.C(P::fitxempact) : kGuion;
    d.Plantilla = a.C(P::fitxemplantilla);
    d.Valoractiu = otraInstitucion ? kGuion : a.C(P::fitxempact);
    d.Despesard = a.C(P::fitxempdadesdespesard);
    d.Facturaciointernacional = a.C(P::fitxempdadesfactinter);
    d.Departamentinnovacio = a.C(P::fitxempinnovacio_si);
    d.Animlucre = a.C(P::fitxempanim1);
    d.Seguretatsalut = a.C(P::fsolsancionat1);
    d.Empresapublica = a.C(P::fep1);
    d.Dimensioter = CodigoDimension(a.C(P::dimensio_par));
    d.Contractpub = a.C(P::fsol9);
    d.Normambient = a.C(P::fsol11);
    const QString fecha = a.C(P::fsoldataimp);
    d.Datanormamb = fecha.isEmpty() ? kGuion : fecha;
    EscribirEmpresa(e, d);

    EscribirAccionistas(e, datos::GridCapital_par, a.Filas(QLatin1String(datos::GridCapital_par.Nombre), false));

    TContactos c;
    c.Firmante = a.C(P::fitxempsenyor);
    c.NombreAdministrativo = a.C(P::fitxemppersocon);
    c.NombreTecnico = a.C(P::fitxempcontecnic);
    c.Representante = {a.C(P::fitxemprepresentant), a.C(P::fitxemprepresentantnom), a.C(P::fitxemprepresentantcognom1),
                       a.C(P::fitxemprepresentantcognom2)};
    c.NifRepresentante = a.C(P::fitxempdni);
    c.CorreoRepresentante = a.C(P::fitxempcorreoreplegal);
    c.Carrec = a.C(P::fitxempcarrec);
    c.Administrativo = {a.C(P::fitxemppersocon), a.C(P::fitxemppersoconnom), a.C(P::fitxemppersoconcognom1),
                        a.C(P::fitxemppersoconcognom2)};
    c.Tecnico = {a.C(P::fitxempcontecnic), a.C(P::fitxempcontecnicnom), a.C(P::fitxempcontecniccognom1),
                 a.C(P::fitxempcontecniccognom2)};
    c.CorreoTecnico = a.C(P::fitxempemailtecnic);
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

    EscribirIndicadores(e, a.C(P::fmemfeder), a.C(P::fmemris), QLatin1String("f"), a);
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
