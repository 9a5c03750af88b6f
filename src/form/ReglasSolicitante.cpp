/*
 * Applies the rules of the applicant's page: help on entry, key filters, exit checks, copies
 * between fields and pages that depend on a check box. Instalar makes all the connections, and
 * most checks are functions handed to ComprobarSalida. The tax number works across two events:
 * entry remembers its value, and an exit with a different one asks the company service from a
 * queued call. Clicks on sol2 and sol4 go through AlternarPagina, which shows or hides a page and
 * asks before its data is cleared.
 */
#include "form/ReglasSolicitante.h"

#include "common/UMensajes.h"
#include "common/UUtilidades.h"
#include "common/UValidaciones.h"
#include "framework/CheckBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/PBEditEx.h"
#include "framework/URespuestaExclusiva.h"
#include "framework/UComprobaciones.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UServicioAyuda.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/TStringAlignGrid.h"
#include "submission/UServiciosEnvio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

using reglas::Familia;

namespace reglas {

const QString kPreguntaAltresAjuts = QStringLiteral(
    "Ha modificat la declaració de les ajudes rebudes/sol·licitades per a les mateixes despeses, això pot afectar a "
    "les dades descrites al full adjunt, desitja continuar?");
const QString kPreguntaAssetjament = QStringLiteral(
    "Ha modificat la declaració dels mitjans adoptats per prevenir i detectar casos d'assetjament sexual i "
    "d'assetjament per raó de sexe, això pot afectar a les dades descrites al full adjunt, desitja continuar?");

}  // namespace reglas

TReglasSolicitante::TReglasSolicitante(IContextoReglas& form, QObject* parent) : TReglasPagina(form, parent) {}

void TReglasSolicitante::Instalar() {
    ResolverAsas();
    using reglas::TTeclas;
    // These lists serve the entry, key and exit rules alike, so changing a range here changes all
    // of them together.
    const QStringList plan = Familia(QStringLiteral("fitxempacplan"), 1, 4);
    const QStringList fact = Familia(QStringLiteral("fitxempacfact"), 1, 4);
    const QStringList par = Familia(QStringLiteral("fitxempacpar"), 1, 4);

    // Help on entry.
    AlEntrar({"solnombre",
              "solemp",
              "dginiral2",
              "dgfinral2",
              "observacions1",
              "solproject",
              "dadessigla",
              "dadesexertanc",
              "dadesEmailTecnic",
              "dadesnatu",
              "dadgdirecc",
              "dadessigla_1",
              "dadesreplegalnom",
              "dadesreplegalcognom1",
              "dadesreplegalcognom2",
              "dadespersocontnom",
              "dadespersocontcognom1",
              "dadespersocontcognom2",
              "dadesConTecnicnom",
              "dadesConTecniccognom1",
              "dadesConTecniccognom2",
              "dadescorreo",
              "dadescorreoreplegal"},
             [this](QWidget* w) { AyudaAlEntrar(w); });
    // Help on entry, then the amount without its thousands points for editing.
    AlEntrar(QStringList{"solimport", "importremuneracio", "dadesplantilla", "dadesact1", "dadesfac", "dadesact", "dadesact1_1",
                         "dadesdespesard", "dadesfactinter"} +
                 plan + fact,
             [this](QWidget* w) {
                 // Help looks at whether the field is empty; the amount is then rewritten without
                 // points, and the exit check works on what the user leaves.
                 AyudaAlEntrar(w);
                 if (TCampo* c = CampoDe(w)) c->SetTexto(LimpiarImporte(c->Texto()));
             });
    AlEntrar({"solnif"}, [this](QWidget*) { solnifEnter(); });

    Teclas(QStringList{"solimport", "importremuneracio", "dadesplantilla", "dadesfac", "dadesact", "dadesdespesard",
                       "dadesfactinter"} +
               plan + fact + par,
           TTeclas::Importe);
    Teclas({"soldiaf", "dadescp", "dadestel1", "dadesfax", "anyf", "dadesexertanc", "dadgcp", "dadescp_1", "dadestel1_1",
            "dadestelfmobil"},
           TTeclas::Digitos);

    // Exit checks.
    AlSalir({"soldni"}, [this](QWidget* w) { soldniExit(w); });
    AlSalir({"solnif"}, [this](QWidget* w) { solnifExit(w); });
    AlSalir({"dadescp"}, [this](QWidget* w) { dadescpExit(w); });
    AlSalir({"dadescorreo", "dadesEmailTecnic", "dadescorreoreplegal"},
            [this](QWidget* w) { ComprobarSalida(w, comprobar::Mail); });
    AlSalir({"dadestel1", "dadestelfmobil"}, [this](QWidget* w) { ComprobarSalida(w, comprobar::Telefono); });
    AlSalir({"dadesfax"}, [this](QWidget* w) { ComprobarSalida(w, comprobar::Fax); });
    AlSalir({"dadesexertanc"}, [this](QWidget* w) { ComprobarSalida(w, comprobar::Exercici); });
    AlSalir({"anyf"}, [this](QWidget* w) { ComprobarSalida(w, comprobar::AnyFundacio); });
    AlSalir(QStringList{"importremuneracio", "dadesfac", "dadesact", "dadesdespesard", "dadesfactinter"} + fact +
                Familia(QStringLiteral("despesa"), 2018, 2022),
            [this](QWidget* w) { ComprobarSalida(w, comprobar::Importe); });
    AlSalir(QStringList{"solimport", "prestotproj", "indrecercasol", "indrecercaanesol", "indgensol", "indgenanesol",
                        "inddesensol", "inddesenanesol"} +
                Familia(QStringLiteral("indicador"), 1, 6) + Familia(QStringLiteral("indicador"), 8, 9) +
                Familia(QStringLiteral("indicador"), 11, 12),
            [this](QWidget* w) {
                // The limit is the control's own maximum length, read on each exit. A control that
                // is not a TPBEdit passes 0.
                auto* e = qobject_cast<TPBEdit*>(w);
                const int longitud = e ? e->LongitudMaxima() : 0;
                ComprobarSalida(w, [longitud](QString& v) { return comprobar::ImporteMaximo(v, longitud); });
            });
    AlSalir(QStringList{"dadesplantilla"} + plan, [this](QWidget* w) {
        // One handler for two uses of the same check: the flag is true for dadesplantilla and
        // false for the plan fields.
        const bool empresa = w->objectName() == QLatin1String("dadesplantilla");
        ComprobarSalida(w, [empresa](QString& v) { return comprobar::Plantilla(v, empresa); });
    });
    AlSalir(par, [this](QWidget* w) {
        // The sum is looked at only once this field's own value has passed. A sum of exactly 100
        // is accepted; at 110 the refusal falls on the field just left, and a field left empty is
        // not blamed.
        if (!ComprobarSalida(w, comprobar::Participacion)) return;
        if (!TextoDeControl(w).isEmpty() && F.SumaParticipacion() > 100)
            Rechazar(w, QStringLiteral("No pot superar el 100% de la participació."));
    });
    AlSalir({"soldiaf"}, [this](QWidget* w) {
        // Read on exit and not when the rule is installed, so the day is checked against the month
        // chosen at that moment. A later change of month is covered by solmesfChange.
        const QString mes = Fsolmesf.Texto();
        ComprobarSalida(w, [mes](QString& v) { return comprobar::Dia(v, mes); });
    });

    // Changes and copies.
    AlCambiar({"solmesf"}, [this](QWidget*) { solmesfChange(); });
    AlCambiar({"solnif"}, [this](QWidget* w) { Fdadesdni.SetTexto(TextoDeControl(w)); });
    AlCambiar({"solemp"}, [this](QWidget* w) {
        Fdadesnom.SetTexto(TextoDeControl(w));
        F.TotalesCategorias();
        F.TotalesAnyos();
    });
    // Both fields trigger the rule but the copy goes one way: projdescrip is the source, and a
    // different text in solproject is replaced by it.
    AlCambiar({"solproject", "projdescrip"}, [this](QWidget*) { Fsolproject.SetTexto(Fprojdescrip.Texto()); });
    AlCambiar(Familia(QStringLiteral("fitxempac"), 1, 4), [this](QWidget* w) { fitxempac1Change(w); });

    // Buttons and check boxes.
    AlPulsar({"BitBtnMes"}, [this](QWidget*) { BitBtnMesClick(); });
    AlPulsar({"BitBtncnae"}, [this](QWidget*) { BitBtncnaeClick(); });
    AlPulsar({"BitBtniae"}, [this](QWidget*) { BitBtniaeClick(); });
    AlPulsar({"BitBtn2"}, [this](QWidget*) { BitBtn2Click(); });
    AlPulsar({"BtnMateixes"}, [this](QWidget*) { BtnMateixesClick(); });
    AlPulsar({"sol7",          "sol8",          "sol5",  "sol6",  "sol14", "sol13",    "sol11",
              "sol12",         "sol15",         "sol18", "sol22", "sol23", "sol25",    "sol26",
              "solsancionat1", "solsancionat2", "sol9",  "sol10", "lopd",  "sieranet", "noeranet",
              "innovacio_si",  "innovacio_no",  "ep1",   "ep2"},
             [this](QWidget* w) { sol5Click(w); });
    AlPulsar({"sol1", "sol2"}, [this](QWidget* w) { sol1Click(w); });
    AlPulsar({"sol3", "sol4"}, [this](QWidget* w) { sol3Click(w); });
}

// Keeps the value from before the edit, which solnifExit compares to tell a real change from a
// mere pass through the field.
void TReglasSolicitante::solnifEnter() { F.SetNifAnterior(Fsolnif.Texto()); }

void TReglasSolicitante::soldniExit(QWidget* campo) { ComprobarSalida(campo, comprobar::DNI); }

void TReglasSolicitante::solnifExit(QWidget* campo) {
    if (!ComprobarSalida(campo, comprobar::NIF)) return;
    const QString nif = TextoDeControl(campo);
    // Leaving the field empty or unchanged asks nothing, so the service is not queried each time
    // the focus crosses it.
    if (nif.isEmpty() || nif == F.NifAnterior() || campo->objectName() != QLatin1String("solnif")) return;
    // The company-data service may wait on the network, so it is asked once the focus has moved,
    // not inside the focus change; and the application can be closed while it waits, which frees
    // the form and these rules with it.
    const QPointer<QWidget> form(F.Formulario());
    const QPointer<TReglasSolicitante> vivas(this);
    // The context object is qApp, so Qt does not drop the call when these rules are destroyed; the
    // two guarded pointers have to detect that. The number is captured by value because the field
    // may have changed by then.
    QMetaObject::invokeMethod(
        qApp,
        [form, vivas, nif] {
            // Covers a form closed between the exit and the moment the queued call runs.
            if (!form || !vivas) return;
            EjecutarProtegido([&] {
                std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType> datos = Envio().ConsultarEmpresa(nif);
                // Checked again because the form may have gone during the query; a null result
                // also ends here, before it is dereferenced.
                if (!form || !vivas || !datos) return;
                // An answer for another company is no answer: nothing to offer.
                if (comprobar::NormalizarNIF(datos->Get_Empresa().Get_Nif()) != comprobar::NormalizarNIF(nif)) return;
                // Both numbers are normalised above, so a difference in writing alone does not
                // discard the answer. The question can also outlast the form, hence the last check
                // before loading.
                const bool cargar = PreguntarCargaEmpresa(nif);
                if (cargar && form && vivas) vivas->F.CargarDatosEmpresa(*datos);
            });
        },
        Qt::QueuedConnection);
}

void TReglasSolicitante::dadescpExit(QWidget* campo) { BuscarCodigoPostal(campo, Fdadesmunici, Fdadescomarca); }

void TReglasSolicitante::solmesfChange() {
    const QString dia = Fsoldiaf.Texto();
    const QString mes = Fsolmesf.Texto();
    // With either half missing there is no date to judge yet; the exit check of the day takes care
    // of it later.
    if (dia.isEmpty() || mes.isEmpty()) return;
    const QString m = comprobar::DiaDelMes(dia, mes);
    // The refusal goes to the day although the month changed: with 31 entered, choosing a month of
    // 30 days makes the day the value to correct.
    if (!m.isEmpty()) Rechazar(Fsoldiaf.Widget(), m);
}

void TReglasSolicitante::BitBtnMesClick() { SeleccionarMes(Fsolmesf); }

// The first argument picks the list of codes: false for the CCAE selection here, true for the IAE
// one below.
void TReglasSolicitante::BitBtncnaeClick() { SeleccionarCodigoActividad(false, Fdadescnae, reglas::kNotaCCAE); }
void TReglasSolicitante::BitBtniaeClick() { SeleccionarCodigoActividad(true, Fdadesiae, reglas::kNotaIAE); }

void TReglasSolicitante::BitBtn2Click() { ayuda::MostrarAyuda(QStringLiteral("Ajuda55.rvf"), 350, 600, true); }
void TReglasSolicitante::BtnMateixesClick() { ayuda::MostrarAyuda(QStringLiteral("Ajuda31.rvf"), 410, 450, true); }

void TReglasSolicitante::sol5Click(QWidget* caja) { casillas::RespuestaExclusiva(caja); }

void TReglasSolicitante::sol1Click(QWidget* caja) {
    // The exclusive answer is settled first, since AlternarPagina reads the box's checked state.
    // Only sol2 drives the page; sol1 stops here.
    sol5Click(caja);
    if (caja->objectName() == QLatin1String("sol2"))
        AlternarPagina(caja, QStringLiteral("pagina6"), reglas::kPreguntaAltresAjuts, Fmem2_5.Control(), &FC_152);
}

void TReglasSolicitante::sol3Click(QWidget* caja) {
    sol5Click(caja);
    if (caja->objectName() == QLatin1String("sol4"))
        AlternarPagina(caja, QStringLiteral("pagina6c"), reglas::kPreguntaAssetjament, Fmem2_7.Control(), nullptr);
}

// Brings a page in line with the state the box has after the click: unchecked hides the page and
// empties its grid, checked shows it. The grid and the mark are optional, and a null pointer skips
// that step.
void TReglasSolicitante::AlternarPagina(QWidget* caja, const QString& pagina, const QString& pregunta, TStringAlignGrid* g,
                                        const TAsaBase* bandera) {
    auto* b = qobject_cast<QAbstractButton*>(caja);
    if (!b) return;
    if (!b->isChecked()) {
        // A page already hidden has nothing to lose, so neither the question nor the clearing is
        // needed.
        if (!F.PaginaVisible(pagina)) return;
        if (!plat::confirmDeletion(pregunta, plat::MsgKind::Information)) {
            // The click has already unchecked the box, so declining must check it again to match
            // the page still shown. In Qt setChecked emits toggled but not clicked.
            b->setChecked(true);
            return;
        }
        F.SetPaginaVisible(pagina, false);
        if (bandera) bandera->SetTexto(QString());
        if (g) {
            F.LimpiarGrid(g);
            // Gives rows that had grown their default height again. Row 0 is left out: with four
            // rows, rows 1 to 3 are reset.
            for (int r = 1; r < g->RowCount(); ++r) g->SetRowHeights(r, g->DefaultRowHeight());
        }
        return;
    }
    // Must be tested before the page is shown, or it would never hold. Help appears only when the
    // user opens the page, not while an application is loading or when the page is already
    // visible.
    if (!F.PaginaVisible(pagina) && !F.Cargando()) {
        // A help number of 0 means the box has no help page, and the page is shown without it.
        const int n = ayuda::NumeroAyuda(caja);
        if (n != 0) ayuda::MostrarAyuda(ayuda::FicheroAyudaCampo(n), 200, 350);
    }
    F.SetPaginaVisible(pagina, true);
    if (bandera) bandera->SetTexto(QStringLiteral("1"));
}

void TReglasSolicitante::fitxempac1Change(QWidget* campo) { DependientesDeAccionista(campo, false); }
