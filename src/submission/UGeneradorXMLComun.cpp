/*
 * Adds one company's data to the submission tree. Callers either hand over values already gathered
 * (TDatosEmpresa, TContactos, table rows) or pass an IFuenteEmpresa, which the budget and
 * indicator writers ask for fields by names put together on the spot and for cost rows by table.
 * Both kinds of source therefore go through the same rules for categories, empty amounts and
 * contacts. No state is kept between calls, so the order in which a company's sections are added
 * is the caller's.
 */
#include "submission/UGeneradorXMLComun.h"

#include "platform/CodePage.h"

#include <QVarLengthArray>

namespace generador_xml {

using namespace UXML2012::arbol;

// The last line gets its CR LF too: "a", "b" gives "a\r\nb\r\n", and an empty list gives an empty
// text.
QString TextoLineas(const QStringList& lineas) {
    QString t;
    for (const QString& l : lineas) {
        t += l;
        t += QLatin1String("\r\n");
    }
    return t;
}

QString MayusculasWin1252(const QString& texto) {
    QString r = texto;
    for (QChar& c : r) {
        const QChar m = c.toUpper();
        if (m == c) continue;
        // Both the letter and its capital must be characters of the code page.
        const QByteArray b = plat::toCp1252(QString(c) + m);
        // A '?' byte is taken as a character the code page lacks. A real question mark never gets
        // this far, being its own capital. So "ÿ" becomes "Ÿ", while "µ", whose capital is a Greek
        // letter, stays.
        if (b.size() == 2 && b[0] != '?' && b[1] != '?') c = m;
    }
    return r;
}

// The match is exact, letter for letter. An empty text is not an unknown one: it yields "-", so
// the leaf is still written.
std::optional<QString> CodigoDimension(const QString& texto) {
    if (texto.isEmpty()) return QStringLiteral("-");
    if (texto == QLatin1String("Grans zones urbanes (densament poblades > 50.000)")) return QStringLiteral("01");
    if (texto == QLatin1String("Petites zones urbanes (mitjanament poblades > 5.000)")) return QStringLiteral("02");
    if (texto == QLatin1String("Zones rurals (poc poblades)")) return QStringLiteral("03");
    return std::nullopt;
}

void EscribirEmpresa(const TXMLEmpresaType& empresa, const TDatosEmpresa& d) {
// Each name in the lists becomes one setter call, made in list order. A name added there needs a
// setter of the same name in the tree; its field in TDatosEmpresa comes from the same lists.
#define GENERADOR_XML_ESCRIBIR(Id) empresa.Set_##Id(d.Id);
    GENERADOR_XML_EMPRESA_ANTES(GENERADOR_XML_ESCRIBIR)
    if (d.Dimensioter) empresa.Set_Dimensioter(*d.Dimensioter);
    GENERADOR_XML_EMPRESA_DESPUES(GENERADOR_XML_ESCRIBIR)
#undef GENERADOR_XML_ESCRIBIR
}

void EscribirAccionistas(const TXMLEmpresaType& empresa, const TDescripcionTabla& t, const TFilas& filas) {
    // Every row given becomes a node, blank ones included; leaving rows out is up to the caller.
    for (const TFila& f : filas) {
        const TXMLAccionistaType a = empresa.Get_Distribcapital().Add();
        a.Set_Dcnom(t.Celda(f, &TColumnasDatos::Accionista));
        a.Set_Dcplantilla(t.Celda(f, &TColumnasDatos::Plantilla));
        a.Set_Dcfacturacio(t.Celda(f, &TColumnasDatos::Facturacion));
        a.Set_Dcpercent(t.Celda(f, &TColumnasDatos::Participacion));
    }
}

// Only the columns come from the row; the "S" and "-" values are the same for every aid. Which
// rows are worth writing is decided by the caller.
void EscribirAltreajut(const TXMLEmpresaType& empresa, const TDescripcionTabla& t, const TFila& f) {
    const TXMLAltreajutType a = empresa.Get_Altresajuts().Add();
    a.Set_Mateixprojaj(QStringLiteral("S"));
    a.Set_Tipusregimaj(QStringLiteral("-"));
    a.Set_Codiexpaj(t.Celda(f, &TColumnasDatos::Expediente));
    a.Set_Titolprojaj(t.Celda(f, &TColumnasDatos::Titulo));
    a.Set_Costprevistaj(t.Celda(f, &TColumnasDatos::Coste));
    a.Set_Costsubvenaj(t.Celda(f, &TColumnasDatos::CosteSubvencionable));
    a.Set_Importajutaj(t.Celda(f, &TColumnasDatos::ImporteAyuda));
    a.Set_Costcreditaj(t.Celda(f, &TColumnasDatos::CosteCredito));
    a.Set_Importcreditaj(t.Celda(f, &TColumnasDatos::ImporteCredito));
    a.Set_Ajutequiv(QStringLiteral("-"));
    a.Set_Datasolaj(t.Celda(f, &TColumnasDatos::FechaSolicitud));
    a.Set_Dataconcessioaj(t.Celda(f, &TColumnasDatos::FechaConcesion));
    a.Set_Orgatorgantaj(t.Celda(f, &TColumnasDatos::Organismo));
    a.Set_Observacionsaj(t.Celda(f, &TColumnasDatos::Observaciones));
}

namespace {

// A null carrec leaves that leaf unset instead of writing an empty one; only the representative is
// given a position.
void EscribirContacto(const TXMLContactesType& contactes, const TPersona& p, const QString& nif, const QString& correo,
                      const QString& tipo, bool representante, const QString* carrec) {
    const TXMLContacteType c = contactes.Add();
    c.Set_Contnomcomplet(p.Completo);
    c.Set_Contnom(p.Nom);
    c.Set_Contcognom1(p.Cognom1);
    c.Set_Contcognom2(p.Cognom2);
    c.Set_Contnif(nif);
    c.Set_Contemail(correo);
    c.Set_Tipuscont(tipo);
    c.Set_Representant(representante ? QStringLiteral("S") : QStringLiteral("N"));
    if (carrec) c.Set_Carrec(*carrec);
}

}  // namespace

void EscribirContactos(const TXMLEmpresaType& empresa, const TContactos& c) {
    // Capitals are compared so that "Anna" and "ANNA" count as one person. The name compared for
    // the representative is the signer's, not the one written in the contact. Three empty names
    // are equal and fall into the first case below.
    const QString p = MayusculasWin1252(c.Firmante), a = MayusculasWin1252(c.NombreAdministrativo),
                  t = MayusculasWin1252(c.NombreTecnico);
    const QString kAmbdos = QStringLiteral("Contacte tècnic i administratiu");
    const QString kTecnic = QStringLiteral("Contacte tècnic");
    const QString kAdministratiu = QStringLiteral("Contacte administratiu");
    const QString kGuion = QStringLiteral("-");

    // The representative's e-mail and kind, and who follows, by which of the three are one person.
    QString correo = c.CorreoRepresentante, tipo;
    bool administrativo = false, tecnico = false;
    QString tipoTecnico = kTecnic;
    if (p == a && p == t) {
        tipo = kAmbdos;
    } else if (p != a && p != t) {
        tipo = kGuion;
        // When the signer is neither contact, two equal contacts are written once, as technical
        // with the joint kind. Signer A with contacts B and B gives two nodes; A with B and C
        // gives three.
        administrativo = a != t;
        tecnico = true;
        if (a == t) tipoTecnico = kAmbdos;
    } else if (p == t) {
        // The signer is the technical contact here and the administrative one is someone else,
        // since the case of three equal names was taken first. Signer A, administrative B,
        // technical A gives A as technical, then B.
        tipo = kTecnic;
        administrativo = true;
    } else {
        // The signer is the administrative contact. That kind of contact carries "-" as its
        // e-mail, as the separate administrative contact does below, so the representative's
        // address is not used.
        correo = kGuion;
        tipo = kAdministratiu;
        tecnico = true;
    }

    const TXMLContactesType contactes = empresa.Get_Contactes();
    EscribirContacto(contactes, c.Representante, c.NifRepresentante, correo, tipo, true, &c.Carrec);
    if (administrativo) EscribirContacto(contactes, c.Administrativo, kGuion, kGuion, kAdministratiu, false, nullptr);
    if (tecnico) EscribirContacto(contactes, c.Tecnico, kGuion, c.CorreoTecnico, tipoTecnico, false, nullptr);
}

namespace {

// A field name put together in place, without a string of its own.
class TNombreCampo {
public:
    TNombreCampo& operator<<(QLatin1String s) {
        // The cast to uchar keeps characters above 127 from turning negative where char is signed;
        // a Latin-1 byte then equals its Unicode value.
        for (const char c : s) FDatos.append(char16_t(uchar(c)));
        return *this;
    }
    // A number >= 0 as QString::number writes it.
    TNombreCampo& operator<<(int n) {
        // Digits come out lowest first and are appended backwards. Twelve places are enough for a
        // 32-bit int, which has at most ten digits, and the do loop makes 0 come out as "0".
        char16_t cifras[12];
        int k = 0;
        do {
            cifras[k++] = char16_t(u'0' + n % 10);
            n /= 10;
        } while (n > 0);
        while (k > 0) FDatos.append(cifras[--k]);
        return *this;
    }
    // The view points into this object's own buffer, so it must be used before the name is changed
    // or destroyed.
    QStringView Vista() const { return QStringView(FDatos.constData(), FDatos.size()); }
    qsizetype Longitud() const { return FDatos.size(); }
    // Meant for a length taken earlier with Longitud, to go back to a common root; a greater one
    // would add characters of undefined value.
    void Recortar(qsizetype n) { FDatos.resize(n); }

private:
    QVarLengthArray<char16_t, 64> FDatos;
};

// Categoria is the text written to the document, Parte the middle of the amount field's name, and
// Codigo what a cost row must hold in its kind column.
struct TCategoria {
    const char* Categoria;
    const char* Parte;
    const char* Codigo;
};
// The index lists below refer to these entries by position, so moving or inserting one means
// changing them as well.
constexpr TCategoria kCategorias[] = {
    {"Recerca", "recerca", "R"},
    {"Desenvolupament", "desen", "D"},
    {"Innovació", "gen", "I"},
    {"Recerca ane", "recercaane", "R (ane)"},
    {"Desenvolupament ane", "desenane", "D (ane)"},
    {"Innovació ane", "genane", "I (ane)"},
};
// The categories of the innovation projects: innovation and innovation "ane".
constexpr int kCategoriasInnovacion[] = {2, 5};
constexpr int kCategoriasRDI[] = {0, 1, 2, 3, 4, 5};

void EscribirDetalle(const TXMLDetallscostosType& detalles, const TDescripcionTabla& tabla, const TFila& f,
                     const TDisposicionDetalle& d) {
    const TXMLDetallcostType c = detalles.Add();
    // The position in Roles decides the leaf, whatever the column holds: for equipment, role 4 is
    // the supplier, which lands in Carrec, and role 6 the quantity, which lands in Hores. A cell
    // that exists but is empty is not turned into "-" here.
    const auto valor = [&](int i) { return d.Roles[i] ? tabla.Celda(f, d.Roles[i]) : QStringLiteral("-"); };
    c.Set_Detallnom(valor(0));
    c.Set_Descdetall(valor(1));
    c.Set_Detallimportambiva(valor(2));
    c.Set_Detallimport(valor(3));
    c.Set_Carrec(valor(4));
    c.Set_Costhora(valor(5));
    c.Set_Hores(valor(6));
    c.Set_Detallact(valor(7));
}

void EscribirLinea(const TXMLFaseType& fase, const QString& categoria, const TConcepto& concepto, const QString& importe,
                   QLatin1String codigo, const IFuenteEmpresa& fuente) {
    const TXMLCatconType catcon = fase.Get_Pressupost().Add();
    catcon.Set_Categoria(categoria);
    catcon.Set_Concepte(QString::fromUtf8(concepto.Concepte));
    // Only the empty text and "0,00" are no amount.
    if (importe.isEmpty() || importe == QLatin1String("0,00")) {
        // Returning here also leaves out the detail rows, even if the table has some for this
        // category. Other spellings of zero, such as "0", go on as amounts.
        catcon.Set_Costsubvenprevist(QStringLiteral("0,00"));
        return;
    }
    catcon.Set_Costsubvenprevist(importe);
    if (!concepto.Tabla) return;
    const TDescripcionTabla& t = *concepto.Tabla;
    for (const TFila& f : fuente.Filas(t.Nombre)) {
        if (concepto.Probar && t.Celda(f, &TColumnasDatos::Prueba).isEmpty()) continue;
        // The whole code must match, so "R" does not pick up the rows of "R (ane)".
        if (t.Celda(f, &TColumnasDatos::Tipo) != codigo) continue;
        EscribirDetalle(catcon.Get_Detallscostos(), t, f, *concepto.Disposicion);
    }
}

}  // namespace

void EscribirFase(const TXMLEmpresaType& empresa, std::span<const TConcepto> conceptos, const QString& projambit,
                  QLatin1String sufijo, const IFuenteEmpresa& fuente) {
    const TXMLFaseType fase = empresa.Get_Fases().Add();
    fase.Set_Nomfase(QStringLiteral("2018"));
    fase.Set_Numfase(QStringLiteral("1"));
    fase.Set_Anyfase(QStringLiteral("2018"));
    fase.Set_Incocupacio(QStringLiteral("-"));

    const std::span<const int> categorias = datos::TTipoProyecto::EsRDI(projambit)
                                                ? std::span<const int>(kCategoriasRDI)
                                                : std::span<const int>(kCategoriasInnovacion);
    for (const TConcepto& c : conceptos) {
        if (c.CampoUnico) {
            // The concept's name serves as category too, and the field name is used as it stands,
            // without category or suffix. Its rows are those of kind "AI".
            const QString nombre = QString::fromUtf8(c.Concepte);
            EscribirLinea(fase, nombre, c, fuente.Campo(QString::fromLatin1(c.CampoUnico)), QLatin1String("AI"), fuente);
            continue;
        }
        for (const int i : categorias) {
            const TCategoria& cat = kCategorias[i];
            TNombreCampo campo;
            // For personnel and "Recerca ane" this gives "persrecercaanesol" with the suffix
            // "sol", and "persrecercaane" with an empty one.
            campo << QLatin1String(c.Prefijo) << QLatin1String(cat.Parte) << sufijo;
            EscribirLinea(fase, QString::fromUtf8(cat.Categoria), c, fuente.Campo(campo.Vista()), QLatin1String(cat.Codigo),
                          fuente);
        }
    }
}

namespace {
using TSetter = void (TXMLAnysType::*)(const QString&) const;
// Builds a table of setters from the document's list of indicator leaves; the element name is not
// needed here.
#define GENERADOR_XML_SETTER(Id, elemento) &TXMLAnysType::Set_##Id,
constexpr TSetter kIndicadores[] = {UXML2012_HOJAS_INDICADORES(GENERADOR_XML_SETTER)};
#undef GENERADOR_XML_SETTER
// The position in the table gives the field's number, the first setter taking number 1. The check
// catches a changed count but not a changed order, which would send values to the wrong leaves.
static_assert(std::size(kIndicadores) == 33);
}  // namespace

void EscribirIndicadores(const TXMLEmpresaType& empresa, const QString& obsfeder, const QString& obsveskora,
                         QLatin1String prefijo, const IFuenteEmpresa& fuente) {
    const TXMLIndicadorsType indicadors = empresa.Get_Indicadors();
    indicadors.Set_Obsfeder(obsfeder);
    indicadors.Set_Obsveskora(obsveskora);
    TNombreCampo acumind, despesa;
    acumind << prefijo << QLatin1String("acumind");
    despesa << prefijo << QLatin1String("despesa");
    const qsizetype raizAcumind = acumind.Longitud(), raizDespesa = despesa.Longitud();
    for (int y = 2017; y <= 2023; ++y) {
        const TXMLAnysType anys = indicadors.Get_Anys().Add();
        // For y = 2017 and no prefix, the node is year 2018 and takes "acumind12017" to
        // "acumind332017" and "despesa2018": only the indicator fields carry the earlier year.
        anys.Set_Any(QString::number(y + 1));
        for (int k = 0; k < int(std::size(kIndicadores)); ++k) {
            // Back to the root before each number; otherwise every name would be added to the one
            // before.
            acumind.Recortar(raizAcumind);
            acumind << (k + 1) << y;
            (anys.*kIndicadores[k])(fuente.Campo(acumind.Vista()));
        }
        despesa.Recortar(raizDespesa);
        despesa << (y + 1);
        anys.Set_Plafina(fuente.Campo(despesa.Vista()));
    }
}

}  // namespace generador_xml
