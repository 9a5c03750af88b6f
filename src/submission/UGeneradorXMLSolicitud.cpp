// The submission document's project and applicant company, from the application form's controls.
#include "submission/UGeneradorXMLSolicitud.h"

#include "common/UUtilidades.h"
#include "platform/EscrituraAtomica.h"
#include "platform/ProgramFolder.h"
#include "submission/UGeneradorXMLComun.h"

#include <QFile>
#include <QHash>

using namespace UXML2012::arbol;
using namespace generador_xml;

namespace {

const QString kGuion = QStringLiteral("-");

// The body rows of a grid of the form (row 0 holds the titles).
TFilas FilasRejilla(const ILecturaFormulario& form, const QString& rejilla) {
    // The row count includes the titles, so a grid with a title row alone gives an empty list.
    // Celda takes the column before the row.
    TFilas filas;
    const int n = form.Filas(rejilla), columnas = form.Columnas(rejilla);
    for (int r = 1; r < n; ++r) {
        TFila f;
        f.reserve(columnas);
        for (int c = 0; c < columnas; ++c) f.append(form.Celda(rejilla, c, r));
        filas.append(f);
    }
    return filas;
}

// The form's controls as a company's source; each grid is read once, when first asked for.
class TFuenteFormulario final : public IFuenteEmpresa {
public:
    explicit TFuenteFormulario(const ILecturaFormulario& form) : F(form) {}
    QString Campo(QStringView nombre) const override { return F.Texto(nombre.toString()); }
    const TFilas& Filas(const char* tabla) const override {
        // The key is the pointer, not the text, so the same name at another address would only
        // cause a second reading. A later insertion may invalidate the reference returned, so a
        // caller should finish with one table's rows before asking for another.
        auto it = FTablas.find(tabla);
        if (it == FTablas.end()) it = FTablas.insert(tabla, FilasRejilla(F, QString::fromLatin1(tabla)));
        return *it;
    }

private:
    const ILecturaFormulario& F;
    mutable QHash<const char*, TFilas> FTablas;
};

// Writes the applicant's side of the project, each public method adding its own part to the node
// it is given. Controls are read at the moment of the call and nothing is stored, so the form must
// not change between calls if the parts are to agree.
class TGeneradorSolicitante {
public:
    explicit TGeneradorSolicitante(const ILecturaFormulario& form) : F(form) {}

    void Proyecto(const TXMLProjecteType& p) const {
        p.Set_Codipls(QStringLiteral("ZERIVA"));
        p.Set_Titolproj(T("solproject"));
        p.Set_Datasol(kGuion);
        const QString nemp = T(datos::TNumeroEmpresas::Campo);
        // An empty count is written as "0"; any other text goes in as typed, since
        // ComprobarCamposEnvio has already accepted it.
        p.Set_Nemp(nemp.isEmpty() ? QStringLiteral("0") : nemp);
        p.Set_Iniciproj(T("dginiral"));
        p.Set_Fiproj(T("dgfinral"));
        p.Set_Tipusproj(kGuion);
        const QString ambito = T(datos::TTipoProyecto::Campo);
        if (datos::TTipoProyecto::EsRDI(ambito)) p.Set_Tipusproj(QStringLiteral("R+D+I"));
        else if (datos::TTipoProyecto::EsInnovacion(ambito))
            p.Set_Tipusproj(QStringLiteral("Innovació en processos i organització"));
        p.Set_Tipussol(kGuion);
        p.Set_Modalitat(QStringLiteral("S"));
        p.Set_Codisic(T(datos::TCodigoSic::CampoCodigo));
        p.Set_Ambitestrat(kGuion);
        p.Set_Tecnologia(T("tecnologia"));
        p.Set_Importsol(T("solimport"));
        p.Set_Costprevist(T("solinvpre"));
        p.Set_Sap(kGuion);
        p.Set_Cdti(kGuion);
        p.Set_Inicontract(kGuion);
        p.Set_Entcol(kGuion);
        p.Set_Comunitat(T("nomcomunitat"));
        p.Set_Titolprojcast(T("projdescrip2"));
        p.Set_Titolprojang(T("projdescrip3"));
        p.Set_Breudesc(TextoLineas(F.Lineas(QStringLiteral("dadgmem"))));
    }

    void Documentos(const TXMLProjecteType& p) const {
        // Adds one document entry with its kind and an empty reference. The text is UTF-8, hence
        // fromUtf8 for the accented names.
        const auto doc = [&](const char* tipo) {
            const TXMLDocType d = p.Get_Docs().Add();
            d.Set_Tipdoc(QString::fromUtf8(tipo));
            d.Set_Refdoc(QString());
        };
        doc("Imprès Sol·licitud");
        // The annex is listed only when the form's "ruta" field has text.
        if (!T("ruta").isEmpty()) doc("Annex sol·licitud");
    }

    void Actividades(const TXMLProjecteType& p) const {
        const TDescripcionTabla& t = datos::act;
        const QString act = QLatin1String(t.Nombre);
        int siguiente = 1;
        // The first body row decides for the whole grid: with its test cell empty, no activity is
        // written and numbering stays at 1, whatever later rows hold.
        if (!F.Celda(act, t.Columnas.Prueba, 1).isEmpty()) {
            for (const TFila& f : FilasRejilla(F, act)) {
                const TXMLActivitatType a = p.Get_Activitats().Add();
                a.Set_Numact(t.Celda(f, &TColumnasDatos::Actividad));
                a.Set_Nomact(t.Celda(f, &TColumnasDatos::Nombre));
                a.Set_Datainiact(t.Celda(f, &TColumnasDatos::FechaInicio));
                a.Set_Datafiact(t.Celda(f, &TColumnasDatos::FechaFin));
                a.Set_Descact(t.Celda(f, &TColumnasDatos::Descripcion));
                a.Set_Resultact(t.Celda(f, &TColumnasDatos::Resultado));
            }
            // The count includes the title row, which makes it the next free number: three
            // activities fill four rows, so the following one is number 4.
            siguiente = F.Filas(act);
        }
        // Checked before anything was built (ComprobarCamposEnvio).
        if (TextoANumero(T(datos::TTotalIndirectos::Campo)) > 0) {
            // Indirect costs have no row in the grid, so a total above zero is shown as one more
            // activity after the real ones. Zero or less adds nothing.
            const TXMLActivitatType a = p.Get_Activitats().Add();
            a.Set_Numact(QString::number(siguiente));
            a.Set_Nomact(QStringLiteral("Costos indirectes"));
            a.Set_Datainiact(QString());
            a.Set_Datafiact(QString());
            a.Set_Descact(QString());
            a.Set_Resultact(QString());
        }
    }

    void Empresa(const TXMLEmpresaType& e) const {
        // With the second box of the legal-form group the company applies through a centre.
        const bool centro = F.Marcado(QStringLiteral("pj2"));
        // Chooses between two control names, and only the chosen control is read.
        const auto segun = [&](const char* conCentro, const char* sinCentro) { return T(centro ? conCentro : sinCentro); };
        TDatosEmpresa d;
        d.Tipusparticip = QStringLiteral("Sol·licitant");
        // Through a centre the name reads "Centre (Company)", the company's own name going between
        // the brackets.
        d.Nom = centro ? T("dadesnom_2") + QLatin1String(" (") + T("solemp") + QLatin1Char(')') : T("solemp");
        d.Nif = T("solnif");
        d.Adreca = T("dadesdirecc");
        d.Cp = T("dadescp");
        d.Municipi = T("dadesmunici");
        d.Comarca = T("dadescomarca");
        d.Adrecaproj = segun("dadesdirecc_2", "dadgdirecc");
        d.Cpproj = segun("dadescp_1", "dadgcp");
        d.Municipiproj = segun("dadesmunici_1", "dadgmunici");
        d.Comarcaproj = segun("dadescomarca_1", "dadgcomarca");
        d.Sigla = T("dadessigla");
        d.Tipusempresa = T("dadestipus");
        // The combo's text is turned into a code here, unlike the participant annexes, which hold
        // an index.
        d.Midaempresa = CodigoMida(F.TextoCombo(QStringLiteral("dadesmida")));
        d.Email = T("dadescorreo");
        d.Telfmobil = T("dadestelfmobil");
        d.Web = T("dadesweb");
        d.Telefon = T("dadestel1");
        d.Fax = kGuion;
        d.Anyfund = T("anyf");
        d.Cnae = segun("dadescnae_1", "dadescnae");
        d.Activitat = segun("dadesact1_1", "dadesact1");
        d.Iae = T("dadesiae");
        d.Altresajutssol = M("sol2");
        d.Ajutsminimis = kGuion;
        d.Autoritzacio = M("sol7");
        d.Lopd = M("lopd");
        d.Notificacions = kGuion;
        d.Darrerextancat = T("dadesexertanc");
        d.Facturacio = T("dadesfac");
        // The applicant's figure goes to Valoractiu in every case; only participants of size "OI"
        // move theirs to Pressupost.
        d.Pressupost = kGuion;
        d.Plantilla = T("dadesplantilla");
        d.Valoractiu = T("dadesact");
        d.Despesard = T("dadesdespesard");
        d.Facturaciointernacional = T("dadesfactinter");
        d.Departamentinnovacio = M("innovacio_si");
        d.Animlucre = M("sieranet");
        d.Seguretatsalut = M("solsancionat1");
        d.Empresapublica = M("ep1");
        d.Dimensioter = CodigoDimension(T("dadesgdimensio"));
        d.Contractpub = M("sol9");
        d.Normambient = M("sol11");
        d.Datanormamb = kGuion;
        EscribirEmpresa(e, d);

        EscribirAccionistas(e, datos::GridCapital, FilasRejilla(F, datos::GridCapital.Nombre));
        Contactos(e);
        // With the box unticked, rows still in the grid are left out of the document; with it
        // ticked, each body row is written.
        if (F.Marcado(QStringLiteral("sol2")))
            for (const TFila& f : FilasRejilla(F, datos::mem2_5.Nombre)) EscribirAltreajut(e, datos::mem2_5, f);
        Presupuesto(e);
        // With an empty prefix the fields are named "acumind12017", "despesa2018" and so on. The
        // temporary source lives until the call ends, which is as long as it is used.
        EscribirIndicadores(e, TextoLineas(F.Lineas(QStringLiteral("memfeder"))),
                            TextoLineas(F.Lineas(QStringLiteral("memris"))), QLatin1String(), TFuenteFormulario(F));
    }

private:
    QString T(const char* nombre) const { return F.Texto(QString::fromLatin1(nombre)); }
    QString M(const char* nombre) const { return Bandera(F.Marcado(QString::fromLatin1(nombre))); }

    // Texts are matched exactly, in lower case. An empty one gives "-", and one that is not in the
    // list is passed on unchanged.
    static QString CodigoMida(const QString& mida) {
        if (mida.isEmpty()) return kGuion;
        if (mida == QLatin1String("micro")) return QStringLiteral("MI");
        if (mida == QLatin1String("petita")) return QStringLiteral("PE");
        if (mida == QLatin1String("mitjana")) return QStringLiteral("ME");
        if (mida == QLatin1String("gran")) return QStringLiteral("GR");
        return mida;
    }

    void Contactos(const TXMLEmpresaType& e) const {
        // The technical contact's names are written without their outer blanks, but compared as typed.
        const auto recortado = [&](const char* n) { return Recortar(T(n)); };
        TContactos c;
        // The signer and the legal representative come from different controls: this name only
        // takes part in the comparison, while the contact written is the one from the
        // "dadesreplegal" fields.
        c.Firmante = T("solnombre");
        c.NombreAdministrativo = T("dadespersocont");
        // Left untrimmed on purpose of the comparison, so "Anna " and "Anna" count as two people
        // and give separate contacts.
        c.NombreTecnico = T("dadesConTecnic");
        c.Representante = {T("dadesreplegal"), T("dadesreplegalnom"), T("dadesreplegalcognom1"), T("dadesreplegalcognom2")};
        c.NifRepresentante = T("soldni");
        c.CorreoRepresentante = T("dadescorreoreplegal");
        c.Carrec = T("dadescarrec");
        c.Administrativo = {T("dadespersocont"), T("dadespersocontnom"), T("dadespersocontcognom1"),
                            T("dadespersocontcognom2")};
        c.Tecnico = {recortado("dadesConTecnic"), recortado("dadesConTecnicnom"), recortado("dadesConTecniccognom1"),
                     recortado("dadesConTecniccognom2")};
        c.CorreoTecnico = T("dadesEmailTecnic");
        EscribirContactos(e, c);
    }

    // Blanks and control characters at both ends removed.
    static QString Recortar(const QString& s) {
        // Removes everything up to and including the space character, so tabs and line ends go,
        // but a non-breaking space stays, which QString::trimmed would remove. In a text of blanks
        // alone i reaches n and the result is empty.
        qsizetype i = 0, n = s.size();
        while (i < n && s[i].unicode() <= u' ') ++i;
        while (n > i && s[n - 1].unicode() <= u' ') --n;
        return s.mid(i, n - i);
    }

    // Lines come out in the order of this table, by concept and then by category. With the suffix
    // "sol", personnel reads "persrecercasol", while "desaisol" is a full field name and gets
    // nothing added. Probar is false throughout, so a row is picked by its kind alone. Indirect
    // costs have no table and give amounts without details.
    void Presupuesto(const TXMLEmpresaType& e) const {
        // clang-format off
        static constexpr TConcepto kConceptos[] = {
            {"Despeses de personal", "pers", nullptr, &datos::dpc, false, &kDetallePersonal},
            {"Col·laboracions externes", "col", nullptr, &datos::dcd2, false, &kDetalleColaboracion},
            {"Adquisició d'equipaments", "adq", nullptr, &datos::dmi, false, &kDetalleEquipos},
            {"Altres despeses", "alt", nullptr, &datos::dad, false, &kDetalleOtros},
            {"Assessorament en innovació", nullptr, "desaisol", &datos::das, false, &kDetalleColaboracion},
            {"Costos indirectes", "ind", nullptr, nullptr, false, nullptr},
            {"Despeses de gestió", "ges", nullptr, &datos::ddg, false, &kDetalleOtros},
            {"Despeses de personal gestió", "gesper", nullptr, &datos::dpcp, false, &kDetallePersonal},
        };
        // clang-format on
        EscribirFase(e, kConceptos, T(datos::TTipoProyecto::Campo), QLatin1String("sol"), TFuenteFormulario(F));
    }

    // Held by reference and not owned: the form must outlive the generator.
    const ILecturaFormulario& F;
};

// Owner-only, replaced atomically: the file holds the companies' data in clear. Whoever embeds
// the text deletes the file again, so the write does not wait for the disk.
void GuardarXMLEnvio(const QByteArray& texto) {
    // The file name is joined on without a separator, so the folder's text has to end in one.
    // BorrarXMLEnvio builds the same path and must keep matching it.
    const QString ruta = plat::programFolder() + QLatin1String(kFicheroXMLEnvio);
    plat::TOpcionesEscritura opciones = plat::OpcionesSoloPropietario();
    opciones.Sincronizar = false;
    QString motivo;
    // A failed write is thrown with its reason as a std::runtime_error, so the generation does not
    // end as if the file were there.
    if (!plat::EscribirAtomico(ruta, texto, opciones, &motivo))
        throw std::runtime_error(("No s'ha pogut escriure " + ruta + ": " + motivo).toStdString());
}

}  // namespace

// Returns the message for the first field that fails, or an empty text when both can be used. It
// changes nothing, so it can be called ahead of the generation, which calls it again itself.
QString ComprobarCamposEnvio(const ILecturaFormulario& form) {
    if (!datos::TNumeroEmpresas::Admitido(form.Texto(QLatin1String(datos::TNumeroEmpresas::Campo))))
        return QStringLiteral("El camp \"Nombre d'empreses participants\" ha de contenir un nombre enter.");
    try {
        // The number is thrown away; the call is made only to see whether it raises EConvertError.
        // Actividades converts the same field later without catching anything.
        TextoANumero(form.Texto(QLatin1String(datos::TTotalIndirectos::Campo)));
    } catch (const EConvertError&) {
        return QStringLiteral("El camp \"Total costos indirectes (€)\" ha de contenir un import.");
    }
    return QString();
}

void GenerarXMLSolicitud(const TOrigenEnvio& origen, const QString& codigo, QString& xml) {
    (void)codigo;  // both callers pass the agency code; the document does not carry it
    // Checked before the tree exists, so a bad field ends the generation with no file written.
    const QString error = ComprobarCamposEnvio(origen.Formulario);
    if (!error.isEmpty()) throw EGeneracionEnvio(error.toStdString());

    TArbolDades documento;
    const TXMLProjecteType projecte = documento.Dades().Add();
    const TGeneradorSolicitante g(origen.Formulario);
    g.Proyecto(projecte);
    g.Documentos(projecte);
    g.Actividades(projecte);
    // The applicant is added before the participants, which makes it the first company of the
    // project.
    g.Empresa(projecte.Get_Empreses().Add());

    // The count field decides, not the annexes: when it states no participants, stored annexes are
    // left out.
    if (datos::TNumeroEmpresas::ConParticipantes(origen.Formulario.Texto(QLatin1String(datos::TNumeroEmpresas::Campo))))
        GenerarXMLParticipantes(projecte, origen);

    // The "-" filler goes in as the text is written. The program's dates are always dd/mm/yyyy
    // with "/" (UUtilidades.h): nothing to set here.
    QByteArray texto;
    // The text is built only once every company is in the tree, and saved after that; an exception
    // in any earlier step leaves the file on disk as it was.
    documento.TextoRellenado(xml, texto);
    GuardarXMLEnvio(texto);
}

// The result of the removal is not looked at: a file that is not there is no error, and one that
// cannot be deleted is not reported.
void BorrarXMLEnvio() { QFile::remove(plat::programFolder() + QLatin1String(kFicheroXMLEnvio)); }
