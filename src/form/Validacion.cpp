#include "form/Validacion.h"

#include "common/UUtilidades.h"
#include "form/CarpetaAdjuntos.h"
#include "form/ReglasZEMVO.h"
#include "subforms/ReglasComunes.h"
#include "framework/UFSolicitud.h"
#include "framework/PBEditEx.h"
#include "framework/UServicios.h"
#include "platform/TStringAlignGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <cmath>
#include <stdexcept>

namespace {

// Scroll boxes the page walk leaves out: the frame's host is checked by the participant's own
// validation.
bool Omitida(const QString& caja) {
    return caja == QLatin1String("sc6") || caja == QLatin1String("sc9") || caja == QLatin1String("sc13");
}

const QString kNovaEmpresa = QStringLiteral("<nova empresa>");

qint64 Centimos(const QString& importe) { return std::llround(TextoANumero(importe) * 100.0); }

// A whole number as the user types it, thousands dots allowed.
qint64 Entero(const QString& texto) {
    QString limpio = texto;
    limpio.remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 n = limpio.trimmed().toLongLong(&ok);
    if (!ok) throw std::invalid_argument(("'" + texto + "' no és un valor enter vàlid").toStdString());
    return n;
}

}  // namespace

TValidacion::TValidacion(TFSolicitud& form, TContextoZEMVO& contexto)
    : F(form), C(contexto), Fmesura(FAsas, comunes::Familia(QStringLiteral("mesura"), 1, 10)),
      Frespsol(FAsas, comunes::Familia(QStringLiteral("respsol"), 1, 13)) {}

void TValidacion::Instalar() { FAsas.Resolver(C); }

void TValidacion::Error(const QString& mensaje, QWidget* control, int fila) {
    IVentanaPrincipal* p = FPrincipal();
    if (IListaErrores* e = p ? p->FErrores() : nullptr) e->AnyadirError(F.Nombre(), mensaje, control, fila);
}

void TValidacion::Validar() {
    for (const QString& caja : C.Cajas()) {
        if (Omitida(caja)) continue;
        if (QWidget* w = C.Caja(caja)) {
            VectorControles controles;
            F.ObtenerControles(w, controles);
            F.ValidarObligados(controles);
        }
        ReglasCaja(caja);
    }
    PresupuestoAnyos();
    ActividadesSinGasto();
    Participantes();
    Indicadores();
    Prototipos();
    FechasActividades();
    Declaraciones();
    Personal();
    Roles(Fdpc, FrolActivitat, " de les despesses de personal propi per a les dades addicionals de la persona ");
    Roles(Fdpcp, FrolActivitatGes, " de les despesses de personal de gestió per a les dades addicionals de la persona ");
    Adjunto();
}

void TValidacion::ReglasCaja(const QString& caja) {
    if (caja == QLatin1String("sc1")) {
        const QString import = Fsolimport.Texto(), previst = Fsolinvpre.Texto();
        if (!import.isEmpty() && !previst.isEmpty() && TextoANumero(import) > TextoANumero(previst))
            Error(QStringLiteral("L'import sol·licitat no pot ser superior al consignat al camp \"cost subvencionable previst\""),
                  Fsolimport);
    } else if (caja == QLatin1String("sc2")) {
        if (TStringAlignGrid* capital = FGridCapital) {
            if (capital->RowCount() == 2 && capital->Cells(1, 1).isEmpty())
                Error(QStringLiteral("El camp \"distribució de capital\" no pot estar buit."), capital);
            else if (std::llround(C.SumaParticipacion() * 100.0) != 10000)
                Error(QStringLiteral("Ha de reomplir el quadre de la distribució del capital fins que s'especifiqui el 100% de participació."),
                      capital);
        }
        const QString nemp = Fdadgnemp.Texto();
        TStringAlignGrid* lista = Fempresaspp;
        if (!nemp.isEmpty() && lista && lista->RowCount() != Entero(nemp) + 2)
            Error(QStringLiteral("S'ha introduït un nombre d'empreses participants diferent al que s'ha consignat al camp "
                                 "\"nombre d'empreses participants\" de la pàgina 3."),
                  Fdadgnemp);
        const QString total = Ftotcostsub.Texto();
        if (total.isEmpty() || total == QLatin1String("0,00"))
            Error(QStringLiteral("El pressupost subvencionable del projecte ha de ser més gran que zero."), Fa1);
    } else if (caja == QLatin1String("sc8")) {
        if (Fruta.Texto().isEmpty())
            Error(QStringLiteral("El camp \"adjuntar memòria\" dins de la pestanya \"Memòria\" no pot estar buit."),
                  Fbt_ruta);
    }
}

void TValidacion::PresupuestoAnyos() {
    TPBEditEx* anys = Fdespesatotalanys;
    TStringAlignGrid* dsp = Fdsp;
    if (!anys || !dsp || anys->text().isEmpty() || dsp->Cells(9, 1).isEmpty()) return;
    if (Centimos(anys->text()) != Centimos(dsp->Cells(9, 1)))
        Error(QStringLiteral("El import consignat al camp \"Total despesa subvencionable per anys\" ha de ser igual al cost "
                             "subvencionable total del sol·licitant"),
              anys);
}

void TValidacion::ActividadesSinGasto() {
    QWidget* resum = FgridResumActivitats;
    for (int k = 0; k < C.Compartido().ActividadConGasto.size(); ++k)
        if (!C.Compartido().ActividadConGasto[k])
            Error(QStringLiteral("Com a mínim ha de consignar per l'activitat ") + QString::number(k + 1) +
                      QStringLiteral(" una despesa dins dels diferents desglossaments de les despeses del sol·licitant i/o participant"),
                  resum);
}

void TValidacion::Participantes() {
    TStringAlignGrid* lista = Fempresaspp;
    if (!lista) return;
    for (int r = 1; r < lista->RowCount(); ++r) {
        const bool nueva = lista->Cells(0, r) == kNovaEmpresa;
        if (!nueva && lista->Cells(2, r) == QLatin1String("No validada"))
            Error(QStringLiteral("No s'ha validat l'entitat participant número \"%1\"").arg(r), lista);
        if (nueva && r == lista->Row() && C.ParticipanteModificado())
            Error(QStringLiteral("Ha emplenat dades d'una nova empresa que no han estat guardades. Revise aquestes dades."), lista);
    }
}

void TValidacion::Indicadores() {
    for (auto [bandera, importe] : {std::pair{&FC_700, &Fa1}, std::pair{&FC_710, &Fa2}}) {
        const QString i = importe->Texto();
        const bool hay = !i.isEmpty() && i != QLatin1String("0,00");
        bandera->SetTexto(hay ? QStringLiteral("1") : QString());
    }
}

void TValidacion::Prototipos() {
    QAbstractButton* prop1 = Fprop1;
    TStringAlignGrid* ppp = Fppp;
    if (prop1 && prop1->isChecked() && ppp && ppp->Cells(0, 1).isEmpty())
        Error(QStringLiteral("Ha d'introduir almenys les dades corresponents al desenvolupament d'un prototipus o planta pilot"), prop1);
}

void TValidacion::FechasActividades() {
    TPBEditEx* inicio = Fdginiral;
    TPBEditEx* fin = Fdgfinral;
    TStringAlignGrid* act = Fact;
    if (!inicio || !fin || !act || inicio->text().isEmpty() || fin->text().isEmpty() || act->Cells(0, 1).isEmpty()) return;
    const QDate ini = TextoAFecha(inicio->text()), acaba = TextoAFecha(fin->text());
    QWidget* ayuda = FBitBtn1;
    for (int r = 1; r < act->RowCount(); ++r) {
        const QDate a = TextoAFecha(act->Cells(2, r)), b = TextoAFecha(act->Cells(3, r));
        if (ini.isValid() && a.isValid() && ini > a)
            Error(QStringLiteral("La data d'inici de l'activitat ") + act->Cells(0, r) +
                      QStringLiteral(" no pot ser anterior a la data d'inici del projecte"),
                  ayuda);
        if (acaba.isValid() && b.isValid() && b > acaba)
            Error(QStringLiteral("La data d'acabament de l'activitat ") + act->Cells(0, r) +
                      QStringLiteral(" no pot ser posterior a la data d'acabament del projecte."),
                  ayuda);
    }
}

void TValidacion::Declaraciones() {
    auto marcada = [](const TAsa<QAbstractButton>& b) { return b && b->isChecked(); };
    auto alguna = [&](const TFamiliaAsas<QAbstractButton>& cajas) {
        for (const auto& b : cajas)
            if (marcada(*b)) return true;
        return false;
    };
    TStringAlignGrid* ayudas = Fmem2_5;
    if (marcada(Fsol2) && ayudas && ayudas->RowCount() > 1 && ayudas->Cells(1, 1).isEmpty())
        Error(QStringLiteral("Ha d'introduir almenys un ajut rebut/sol·licitat dins del quadre \"Full adjunt de la declaració de les "
                             "ajudes rebudes/sol·licitades per a les mateixes despeses\""),
              ayudas);
    if (marcada(Fsol4) && !alguna(Fmesura))
        Error(QStringLiteral("Ha d'introduir almenys un mitjà adoptat dins del \"Full adjunt de la declaració dels mitjans adoptats  "
                             "per prevenir i detectar casos d'assetjament sexual i d'assetjament per raó de sexe en el cas de "
                             "disposar d'una plantilla igual o superior a 25 treballadors\""),
              Fmesura[0]);
    if (marcada(Fsol43) && !alguna(Frespsol))
        Error(QStringLiteral("Ha d'introduir almenys una declaració responsable dins del \"Full adjunt del qüestionari ane\""),
              Frespsol[0]);
}

namespace {
bool EnColumna0(const TStringAlignGrid* g, const QString& nombre) {
    if (!g) return false;
    for (int r = 1; r < g->RowCount(); ++r)
        if (g->Cells(0, r) == nombre) return true;
    return false;
}
int FilaDe(const TStringAlignGrid* g, const QString& nombre) {
    if (g)
        for (int r = 1; r < g->RowCount(); ++r)
            if (g->Cells(0, r) == nombre) return r;
    return -1;
}
}  // namespace

void TValidacion::Personal() {
    TStringAlignGrid* per = Fper;
    if (!per) return;
    per->SetCells(2, 0, QStringLiteral("Nova contractació"));
    per->SetCells(3, 0, QStringLiteral("Hores anuals totals"));
    per->SetCells(4, 0, QStringLiteral("Breu curriculum vitae"));
    if (per->Cells(0, 1).isEmpty()) return;
    TStringAlignGrid* dpc = Fdpc;
    TStringAlignGrid* dpcp = Fdpcp;
    const struct {
        int Columna;
        const char* Campo;
    } columnas[] = {{2, "nova contractació"}, {3, "total d'hores anuals"}, {4, "breu curriculum vitae"}};
    for (int r = 1; r < per->RowCount(); ++r) {
        const QString nombre = per->Cells(0, r);
        for (const auto& c : columnas)
            if (per->Cells(c.Columna, r).isEmpty())
                Error(QStringLiteral("El camp \"") + QString::fromUtf8(c.Campo) +
                          QStringLiteral("\" de les dades addicionals de la persona \"") + nombre + QStringLiteral("\" no pot estar buit."),
                      per, r);
        if (!EnColumna0(dpc, nombre) && !EnColumna0(dpcp, nombre))
            Error(QStringLiteral("Ha d'introduir almenys un desglossament per al personal intern ") + nombre + QStringLiteral("."), dpc);
    }
}

void TValidacion::Roles(TStringAlignGrid* d, TStringAlignGrid* rol, const char* texto) {
    TStringAlignGrid* per = Fper;
    if (!d || d->Cells(0, 1).isEmpty()) return;
    for (int r = 1; r < d->RowCount(); ++r) {
        const QString persona = d->Cells(0, r), actividad = d->Cells(3, r);
        bool hay = false;
        for (int k = 1; rol && k < rol->RowCount() && !hay; ++k)
            hay = rol->Cells(1, k) == persona && rol->Cells(0, k) == actividad && !rol->Cells(2, k).isEmpty();
        if (!hay)
            Error(QStringLiteral("Ha d'introduir el rol en l'activitat ") + actividad + QString::fromUtf8(texto) + persona +
                      QStringLiteral("."),
                  per, FilaDe(per, persona));
    }
}

void TValidacion::Adjunto() {
    TPBEditEx* ruta = Fruta;
    if (!ruta || ruta->text().isEmpty()) return;
    if (!adjuntos::Existe(C.CarpetaAdjuntos(), ruta->text()))
        Error(QStringLiteral("El arxiu ") + ruta->text() + QStringLiteral(" no es troba al directori de treball."), ruta);
}
