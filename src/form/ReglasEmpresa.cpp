/*
 * Ties the legal-personality answer and the legal-entity text of the company page to the fields
 * they open, require, hide or empty. Instalar resolves the control handles, then binds clicks,
 * changes and field exits to the methods below. A picked legal entity is first put to
 * ConfirmarEntidadJuridica, then written to its field, and dadestipusChange derives the state of
 * the dependent fields from that text through TipoEntidad. The reply of the company-data service
 * comes in separately through CargarDatosEmpresa, which compares tax numbers before it fills
 * anything.
 */
#include "form/ReglasEmpresa.h"

#include "common/UMensajes.h"
#include "common/UUtilidades.h"
#include "form/ReglasSolicitante.h"
#include "framework/CheckBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/PBEditEx.h"
#include "framework/URespuestaExclusiva.h"
#include "framework/UComprobaciones.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFseleccion.h"
#include "subforms/UListados.h"
#include "submission/UXMLDadesEmpreses.h"

#include <QAbstractButton>
#include <QScopedValueRollback>

using reglas::Familia;

namespace reglas {

// After trimming, the comparison is exact, accents and capitals included. " Agrupació amb
// personalitat jurídica pròpia (Constituïda) " gives Agrupacion, but the same words in lower case
// give Otra, as does an empty text. A change of wording in the texts the field can hold must be
// repeated here, or their rules stop applying.
TEntidadJuridica TipoEntidad(const QString& texto) {
    static const QStringList kAgrupaciones{QStringLiteral("Agrupació amb personalitat jurídica pròpia (Constituïda)"),
                                           QStringLiteral("Agrupació amb personalitat jurídica pròpia (en fase constitució)")};
    static const QStringList kAcuerdos{
        QStringLiteral("Acord contractual sense personalitat jurídica pròpia (Formalitzat)"),
        QStringLiteral("Acord contractual sense personalitat jurídica pròpia (en fase formalització)")};
    const QString t = texto.trimmed();
    if (kAgrupaciones.contains(t)) return TEntidadJuridica::Agrupacion;
    if (kAcuerdos.contains(t)) return TEntidadJuridica::Acuerdo;
    return TEntidadJuridica::Otra;
}

}  // namespace reglas

namespace {

// Backgrounds handed to SetEstado: kAmarillo when dadesnatu or the shareholder fields are opened,
// kGris when dadesnatu or dadesempresa does not apply.
const QColor kAmarillo = campo::DesdeNumero(0xCDF4FE);
const QColor kGris = campo::DesdeNumero(0xEFEFEF);

// The company page's legal-personality answer and its groups. The copies of the applicant's name and
// tax number follow those fields, which stay: emptying them with their group would make a file just
// opened differ from the file on disk.
const TGruposPJ kGruposPJ{
    .Si = QStringLiteral("pj1"),
    .No = QStringLiteral("pj2"),
    .Copias = {{QStringLiteral("dadesnom"), QStringLiteral("solemp")}, {QStringLiteral("dadesdni"), QStringLiteral("solnif")}},
    .NoObligaGrupos = true,
    .Desmarcar = true,
    .Capital = QStringLiteral("GridCapital"),
};

// Where the company-data answer goes on the company page.
const TDestinoEmpresa kDestinoEmpresa{
    .Campos = {{QStringLiteral("nom"), QStringLiteral("solemp")},
               {QStringLiteral("sigla"), QStringLiteral("dadessigla")},
               {QStringLiteral("adreca"), QStringLiteral("dadesdirecc")},
               {QStringLiteral("cp"), QStringLiteral("dadescp")},
               {QStringLiteral("municipi"), QStringLiteral("dadesmunici")},
               {QStringLiteral("comarca"), QStringLiteral("dadescomarca")},
               {QStringLiteral("formjurid"), QStringLiteral("dadestipus")},
               {QStringLiteral("activitat"), QStringLiteral("dadesact1")},
               {QStringLiteral("ccae"), QStringLiteral("dadescnae")},
               {QStringLiteral("iae"), QStringLiteral("dadesiae")},
               {QStringLiteral("telefon"), QStringLiteral("dadestel1")},
               {QStringLiteral("fax"), QStringLiteral("dadesfax")},
               {QStringLiteral("web"), QStringLiteral("dadesweb")},
               {QStringLiteral("anyfund"), QStringLiteral("anyf")}},
    // The profit-motive answer is the "lucre" pair of the company page.
    .ConLucro = QStringLiteral("sieranet"),
    .SinLucro = QStringLiteral("noeranet"),
    .Any = QStringLiteral("dadesexertanc"),
    .Facturacio = QStringLiteral("dadesfac"),
    .Actiu = QStringLiteral("dadesact"),
    .Plantilla = QStringLiteral("dadesplantilla"),
    .Capital = QStringLiteral("GridCapital"),
};

}  // namespace

TReglasEmpresa::TReglasEmpresa(IContextoReglas& form, QObject* parent) : TReglasPagina(form, parent) {}

void TReglasEmpresa::Instalar() {
    // Comes first because the handlers bound below work through these handles.
    ResolverAsas();
    // The two tables name their controls by plain strings, which the handles do not cover, so
    // their names are checked apart.
    ComprobarNombres(Nombres(kGruposPJ) + Nombres(kDestinoEmpresa));
    AlPulsar({"pj1", "pj2"}, [this](QWidget* w) { pj1Click(w); });
    AlCambiar({"dadestipus"}, [this](QWidget*) { dadestipusChange(); });
    // A change here runs just the second half of the legal-entity rules: required figures and
    // shareholders are set again, while dadesnatu and dadesempresa keep their text and visibility.
    AlCambiar({"dadesmida"}, [this](QWidget*) { AplicarEntidadJuridica(); });
    AlPulsar({"BitBtnTipus"}, [this](QWidget*) {
        // The question is asked before the text is written, since dadestipusChange empties the
        // dependent fields once the new type is in place.
        SeleccionarLista(QStringLiteral("TipoEmpresa"), Fdadestipus,
                         [this](const QString& tipo) { return ConfirmarEntidadJuridica(tipo); });
    });
    AlPulsar({"BitBtndadesempresa"}, [this](QWidget*) {
        // Set before the list opens, so the field stays required even when the user cancels the
        // choice.
        Fdadesempresa.SetObligado(true);
        SeleccionarLista(QStringLiteral("TipoEmpresa"), Fdadesempresa);
    });
    AlPulsar({"BitBtndimensio"}, [this](QWidget*) { SeleccionarLista(QStringLiteral("dimensio"), Fdadesgdimensio); });
    AlPulsar({"Btecnologies"}, [this](QWidget*) { SeleccionarLista(QStringLiteral("Tecnologies"), Ftecnologia); });
    AlPulsar({"BitBtncnae2"}, [this](QWidget*) { BitBtncnae2Click(); });
    // Bound to leaving the field, not to each change, so a half-typed postal code is not looked
    // up.
    AlSalir({"dadescp_1"}, [this](QWidget* w) { ComprobarCodigoPostal(w, Fdadesmunici_1, Fdadescomarca_1); });
    AlSalir({"dadgcp"}, [this](QWidget* w) { ComprobarCodigoPostal(w, Fdadgmunici, Fdadgcomarca); });
    AlCambiar(QStringList{"dadesreplegalnom", "dadesreplegalcognom1", "dadesreplegalcognom2", "dadespersocontnom",
                          "dadespersocontcognom1", "dadespersocontcognom2", "dadesConTecnicnom", "dadesConTecniccognom1",
                          "dadesConTecniccognom2"},
              [this](QWidget*) { ComponerNombres(); });
}

void TReglasEmpresa::pj1Click(QWidget* caja) {
    auto* b = qobject_cast<TCheckBoxEx*>(caja);
    if (!b) return;
    // Opening an application applies the stored answer as it is; the user's change of the answer
    // asks first when it would empty what was filled in.
    if (!F.Cargando() && !ConfirmarRespuestaPJ(kGruposPJ, b)) return;
    // Set after the question, so the flag covers just the switching of the groups. On return it
    // gets back its earlier value instead of plain false, which keeps an outer call's setting
    // intact.
    const QScopedValueRollback<bool> aplicando(FAplicandoRespuesta, true);
    casillas::RespuestaExclusiva(b);
    if (b->isChecked()) HabilitarGruposPJ();
    else DeshabilitarGruposPJ();
}

void TReglasEmpresa::HabilitarGruposPJ() { HabilitarGrupos(kGruposPJ); }

void TReglasEmpresa::DeshabilitarGruposPJ() { DeshabilitarGrupos(kGruposPJ); }

// Each dependent field belongs to one type, and Otra closes both. Going from Agrupacion to Acuerdo
// empties and hides dadesnatu and lifts its requirement, then shows dadesempresa as required
// together with its button. A field that does not apply must not stay required, as the user could
// not see what is asked for.
void TReglasEmpresa::dadestipusChange() {
    using reglas::TEntidadJuridica;
    const TEntidadJuridica tipo = reglas::TipoEntidad(Fdadestipus.Texto());
    // A field made required is shown: the user must be able to fill what the check asks for.
    if (TPBEditEx* natu = Fdadesnatu.Control()) {
        const bool agrupacion = tipo == TEntidadJuridica::Agrupacion;
        Fdadesnatu.SetEstado(agrupacion, agrupacion ? kAmarillo : kGris);
        if (!agrupacion) Fdadesnatu.SetTexto(QString());
        Fdadesnatu.SetObligado(agrupacion);
        natu->setVisible(agrupacion);
    }
    const bool acuerdo = tipo == TEntidadJuridica::Acuerdo;
    if (TPBEditEx* empresa = Fdadesempresa.Control()) {
        // Kept locked even when it is required: the value comes from the list behind
        // BitBtndadesempresa, so that button has to be enabled and shown under the same condition.
        Fdadesempresa.SetEstado(false, acuerdo ? QColor(Qt::white) : kGris);
        if (!acuerdo) Fdadesempresa.SetTexto(QString());
        Fdadesempresa.SetObligado(acuerdo);
        empresa->setVisible(acuerdo);
    }
    if (QWidget* boton = FBitBtndadesempresa.Control()) {
        boton->setEnabled(acuerdo);
        boton->setVisible(acuerdo);
    }
    AplicarEntidadJuridica();
}

void TReglasEmpresa::AplicarEntidadJuridica() {
    using reglas::TEntidadJuridica;
    const TEntidadJuridica tipo = reglas::TipoEntidad(Fdadestipus.Texto());
    // With Otra nothing below runs: the figures keep the required mark they had and the
    // shareholder fields their state.
    if (tipo == TEntidadJuridica::Otra) return;
    const bool obligado = tipo == TEntidadJuridica::Acuerdo;
    // Acuerdo makes the company's figures required and Agrupacion lifts that again.
    for (const auto& c : FCifras) c->SetObligado(obligado);
    if (!obligado)
        if (QWidget* iae = FBitBtniae.Control()) iae->setEnabled(true);
    HabilitarAccionistas();
}

void TReglasEmpresa::HabilitarAccionistas() {
    for (const auto& a : FAccionistas) a->SetEstado(true, kAmarillo);
}

// The two conditions mirror what dadestipusChange empties and must change along with it. Moving
// from the constituted grouping to the one in formation keeps the type Agrupacion, so a filled
// dadesnatu is not listed; moving to an Acuerdo text lists it.
bool TReglasEmpresa::ConfirmarEntidadJuridica(const QString& tipo) {
    using reglas::TEntidadJuridica;
    // Picking the present text again alters nothing, so there is nothing to ask.
    if (tipo == Fdadestipus.Texto()) return true;
    const TEntidadJuridica nueva = reglas::TipoEntidad(tipo);
    QStringList que;
    if (nueva != TEntidadJuridica::Agrupacion && !Fdadesnatu.Texto().isEmpty())
        que << QStringLiteral("de la naturalesa de l'agrupació");
    if (nueva != TEntidadJuridica::Acuerdo && !Fdadesempresa.Texto().isEmpty())
        que << QStringLiteral("del tipus d'empresa o entitat");
    return comunes::ConfirmarBorrado(que);
}

void TReglasEmpresa::SeleccionarLista(const QString& lista, const TAsaBase& campo,
                                      const std::function<bool(const QString&)>& confirmar) {
    const TResultadoSeleccion r = SeleccionarDeLista(F.Formulario(), lista, campo.Texto(), 500, Qt::CaseInsensitive);
    if (r.error) {
        // A list that cannot be read would leave a required field that nothing can fill: say why.
        plat::information(TextoErrorListado(RutaListado(lista)));
        return;
    }
    // Cancelling, or accepting without a value, leaves the field as it was; the check also guards
    // the dereference below.
    if (!r.aceptado || !r.valor) return;
    // An empty function counts as false, so lists without a confirmation go straight to the write.
    if (confirmar && !confirmar(*r.valor)) return;
    campo.SetTexto(*r.valor);
}

void TReglasEmpresa::BitBtncnae2Click() { SeleccionarCodigoActividad(false, Fdadescnae_1, codigos::kNotaCCAE); }

void TReglasEmpresa::ComprobarCodigoPostal(QWidget* campo, const TAsaBase& municipi, const TAsaBase& comarca) {
    BuscarCodigoPostal(campo, municipi, comarca);
}

// Any of the nine name parts rebuilds all three composed names, so text put directly into a
// composed field is lost at the next change of a part. The legal representative's name goes to two
// fields, dadesreplegal and solnombre.
void TReglasEmpresa::ComponerNombres() {
    const QString replegal = NombreDe(FReplegal);
    Fdadesreplegal.SetTexto(replegal);
    Fsolnombre.SetTexto(replegal);
    Fdadespersocont.SetTexto(NombreDe(FPersocont));
    FdadesConTecnic.SetTexto(NombreDe(FConTecnic));
}

bool TReglasEmpresa::CargarDatosEmpresa(const UXMLDadesEmpreses::TXMLEmpresesType& datos) {
    const UXMLDadesEmpreses::TXMLEmpresaType e = datos.Get_Empresa();
    // Only the answer for the tax number asked for: a reply for another company changes nothing.
    QString pedido = Fsolnif.Texto(), respuesta = e.Get_Nif();
    // Both numbers go through the same routine, on local copies, before they are compared; the
    // field itself is not rewritten.
    comprobar::NIF(pedido);
    comprobar::NIF(respuesta);
    // The empty test is needed because a blank field and a reply without a number would otherwise
    // match. This exit is silent, whereas a failure to apply the data shows message 1001.
    if (pedido.isEmpty() || respuesta != pedido) return false;

    if (AplicarDatosEmpresa(e.Elemento(), kDestinoEmpresa)) return true;
    plat::error(comprobar::Mensaje(QStringLiteral("1001")));
    return false;
}

// ---- The application form's operations ----
