#include "form/Validacion.h"

#include "common/DescripcionDatos.h"
#include "common/UUtilidades.h"
#include "form/CarpetaAdjuntos.h"
#include "subforms/ReglasComunes.h"
#include "framework/UComprobaciones.h"
#include "framework/UFSolicitud.h"
#include "framework/PBEditEx.h"
#include "framework/UServicios.h"
#include "platform/TStringAlignGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

// Scroll boxes the page walk leaves out: the frame's host is checked by the participant's own
// validation.
bool Omitida(const QString& caja) {
    return caja == QLatin1String("sc6") || caja == QLatin1String("sc9") || caja == QLatin1String("sc13");
}

const QString kNovaEmpresa = QStringLiteral("<nova empresa>");

using R = TColumnasDatos;

// Cents of an amount; nothing when it does not read (its own row names it).
std::optional<qint64> Centimos(const QString& importe) {
    const std::optional<double> v = ValorImporte(importe);
    if (!v) return std::nullopt;
    return std::llround(*v * 100.0);
}

// A whole number as the user types it, thousands dots allowed; nothing when it is none.
std::optional<qint64> Entero(const QString& texto) {
    QString limpio = texto;
    limpio.remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 n = limpio.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace

TValidacion::TValidacion(TFSolicitud& form, IContextoFormulario& contexto)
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
            FechasIlegibles(controles);
        }
        ReglasCaja(caja);
    }
    PresupuestoAnyos();
    ActividadesSinGasto();
    Participantes();
    Indicadores();
    Prototipos();
    FechasActividades();
    ImportesTablas();
    Declaraciones();
    Personal();
    Adjunto();
}

void TValidacion::FechasIlegibles(const VectorControles& controles) {
    // The amounts' are listed with the required fields.
    for (QWidget* w : controles) {
        auto* e = qobject_cast<TPBEditEx*>(w);
        if (!e || e->text().isEmpty()) continue;
        if ((e == Fdginiral.Control() || e == Fdgfinral.Control()) && !LeerFecha(e->text()))
            Error(MensajeValorNoValido(e->NombreCampo(), QStringLiteral("2008")), e);
    }
}

void TValidacion::ReglasCaja(const QString& caja) {
    if (caja == QLatin1String("sc1")) {
        const std::optional<double> import = ValorImporte(Fsolimport.Texto()), previst = ValorImporte(Fsolinvpre.Texto());
        if (import && previst && *import > *previst)
            Error(
                QStringLiteral("L'import sol·licitat no pot ser superior al consignat al camp \"cost subvencionable previst\""),
                Fsolimport);
    } else if (caja == QLatin1String("sc2")) {
        if (FGridCapital) {
            if (FGridCapital.Filas() == 2 && FGridCapital.Celda(1, &R::Clave).isEmpty())
                Error(QStringLiteral("El camp \"distribució de capital\" no pot estar buit."), FGridCapital);
            else if (std::llround(C.SumaParticipacion() * 100.0) != 10000)
                Error(QStringLiteral("Ha de reomplir el quadre de la distribució del capital fins que s'especifiqui el 100% de "
                                     "participació."),
                      FGridCapital);
        }
        const QString nemp = Fdadgnemp.Texto();
        const std::optional<qint64> empresas = Entero(nemp);
        if (!nemp.isEmpty() && !empresas && Fdadgnemp)
            Error(MensajeValorNoValido(Fdadgnemp.Control()->NombreCampo(), QStringLiteral("2002")), Fdadgnemp);
        else if (!nemp.isEmpty() && Fempresaspp && Fempresaspp.Filas() != *empresas + 2)
            Error(QStringLiteral("S'ha introduït un nombre d'empreses participants diferent al que s'ha consignat al camp "
                                 "\"nombre d'empreses participants\" de la pàgina 3."),
                  Fdadgnemp);
        const QString total = Ftotcostsub.Texto();
        if (total.isEmpty() || total == QLatin1String("0,00"))
            Error(QStringLiteral("El pressupost subvencionable del projecte ha de ser més gran que zero."), Fa1);
    } else if (caja == QLatin1String("sc8")) {
        if (Fruta.Texto().isEmpty())
            Error(QStringLiteral("El camp \"adjuntar memòria\" dins de la pestanya \"Memòria\" no pot estar buit."), Fbt_ruta);
    }
}

void TValidacion::PresupuestoAnyos() {
    // The applicant's row of the financing by category holds its whole budget.
    const QString anys = Fdespesatotalanys.Texto(), total = Fdsp.Celda(1, &R::Importe);
    if (anys.isEmpty() || total.isEmpty()) return;
    const std::optional<qint64> a = Centimos(anys), t = Centimos(total);
    if (a && t && *a != *t)
        Error(QStringLiteral("El import consignat al camp \"Total despesa subvencionable per anys\" ha de ser igual al cost "
                             "subvencionable total del sol·licitant"),
              Fdespesatotalanys);
}

void TValidacion::ActividadesSinGasto() {
    for (int k = 0; k < C.Compartido().ActividadConGasto.size(); ++k)
        if (!C.Compartido().ActividadConGasto[k])
            Error(QStringLiteral("Com a mínim ha de consignar per l'activitat ") + QString::number(k + 1) +
                      QStringLiteral(
                          " una despesa dins dels diferents desglossaments de les despeses del sol·licitant i/o participant"),
                  FgridResumActivitats);
}

void TValidacion::Participantes() {
    for (int r = 1; r < Fempresaspp.Filas(); ++r) {
        const bool nueva = Fempresaspp.Celda(r, &R::Nif) == kNovaEmpresa;
        if (!nueva && Fempresaspp.Celda(r, &R::Estado) == QLatin1String("No validada"))
            Error(QStringLiteral("No s'ha validat l'entitat participant número \"%1\"").arg(r), Fempresaspp);
        if (nueva && r == Fempresaspp.Fila() && C.ParticipanteModificado())
            Error(QStringLiteral("Ha emplenat dades d'una nova empresa que no han estat guardades. Revise aquestes dades."),
                  Fempresaspp);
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
    if (Fprop1.Marcado() && Fppp && !Fppp.ConFilas())
        Error(
            QStringLiteral("Ha d'introduir almenys les dades corresponents al desenvolupament d'un prototipus o planta pilot"),
            Fprop1);
}

void TValidacion::FechasActividades() {
    if (!Fact.ConFilas()) return;
    const QString inicio = Fdginiral.Texto(), fin = Fdgfinral.Texto();
    const bool comparar = !inicio.isEmpty() && !fin.isEmpty();
    // A date that does not read is no date to compare: the project's have rows of their own.
    const QDate ini = LeerFecha(inicio).value_or(QDate()), acaba = LeerFecha(fin).value_or(QDate());
    for (int r = 1; r < Fact.Filas(); ++r) {
        const QString actividad = Fact.Celda(r, &R::Actividad);
        auto fecha = [&](TRolColumna columna, const char* cual) {
            const QString texto = Fact.Celda(r, columna);
            const std::optional<QDate> d = texto.isEmpty() ? std::optional<QDate>(QDate()) : LeerFecha(texto);
            if (!d)
                Error(QStringLiteral("La data d'") + QString::fromLatin1(cual) + QStringLiteral(" de l'activitat ") +
                          actividad + QStringLiteral(" no és vàlida."),
                      Fact.Widget(), r);
            return d.value_or(QDate());
        };
        const QDate a = fecha(&R::FechaInicio, "inici"), b = fecha(&R::FechaFin, "acabament");
        if (!comparar) continue;
        if (ini.isValid() && a.isValid() && ini > a)
            Error(QStringLiteral("La data d'inici de l'activitat ") + actividad +
                      QStringLiteral(" no pot ser anterior a la data d'inici del projecte"),
                  FBitBtn1);
        if (acaba.isValid() && b.isValid() && b > acaba)
            Error(QStringLiteral("La data d'acabament de l'activitat ") + actividad +
                      QStringLiteral(" no pot ser posterior a la data d'acabament del projecte."),
                  FBitBtn1);
    }
}

void ComprobarImportesTablas(const IContextoReglas& contexto, TAmbitoTabla ambito, const TAnotarError& error) {
    // The columns the totals and the 100 % rule add up, each with the message of its field's check.
    for (const TDescripcionTabla* d : datos::Tablas()) {
        if (d->Ambito != ambito) continue;
        auto* g = qobject_cast<TStringAlignGrid*>(contexto.Componente(QString::fromLatin1(d->Nombre), ambito));
        if (!g) continue;
        for (int r = 1; r < g->RowCount(); ++r)
            for (const TRolColumna rol : datos::kRolesImporte) {
                const char* id = rol == &R::Participacion ? "2011" : "2024";
                const int c = d->Columna(rol);
                if (c < 0 || c >= g->ColCount()) continue;
                const QString celda = g->Cells(c, r);
                if (celda.isEmpty() || ValorImporte(celda)) continue;
                error(QStringLiteral("El valor \"") + celda + QStringLiteral("\" de la fila ") + QString::number(r) +
                          QStringLiteral(" no és vàlid. ") + comprobar::Mensaje(QString::fromLatin1(id)),
                      g, r);
            }
    }
}

void TValidacion::ImportesTablas() {
    ComprobarImportesTablas(C, TAmbitoTabla::Formulario,
                            [this](const QString& mensaje, QWidget* control, int fila) { Error(mensaje, control, fila); });
}

void TValidacion::Declaraciones() {
    auto alguna = [](const TFamiliaAsas<QAbstractButton>& cajas) {
        return std::any_of(cajas.begin(), cajas.end(), [](const auto& b) { return b->Marcado(); });
    };
    if (Fsol2.Marcado() && Fmem2_5.Filas() > 1 && Fmem2_5.Celda(1, &R::Expediente).isEmpty())
        Error(QStringLiteral(
                  "Ha d'introduir almenys un ajut rebut/sol·licitat dins del quadre \"Full adjunt de la declaració de les "
                  "ajudes rebudes/sol·licitades per a les mateixes despeses\""),
              Fmem2_5);
    if (Fsol4.Marcado() && !alguna(Fmesura))
        Error(QStringLiteral(
                  "Ha d'introduir almenys un mitjà adoptat dins del \"Full adjunt de la declaració dels mitjans adoptats  "
                  "per prevenir i detectar casos d'assetjament sexual i d'assetjament per raó de sexe en el cas de "
                  "disposar d'una plantilla igual o superior a 25 treballadors\""),
              Fmesura[0]);
    if (Fsol43.Marcado() && !alguna(Frespsol))
        Error(QStringLiteral("Ha d'introduir almenys una declaració responsable dins del \"Full adjunt del qüestionari ane\""),
              Frespsol[0]);
}

void ComprobarPersonal(const TAsaTabla& per, std::initializer_list<TCostesConRoles> costes, const TAnotarError& error) {
    using R = TColumnasDatos;
    static constexpr std::pair<TRolColumna, const char*> kDatos[] = {{&R::Contratacion, "nova contractació"},
                                                                     {&R::HorasAnuales, "total d'hores anuals"},
                                                                     {&R::Curriculum, "breu curriculum vitae"}};
    // Each table is read once into the look-ups the rows are checked against, so the check costs
    // in proportion to the rows and not to their product. Names and activities match exactly.
    if (per.ConFilas()) {
        QSet<QString> conCoste;
        for (const TCostesConRoles& c : costes)
            for (int r = 1; r < c.Costes.Filas(); ++r) conCoste.insert(c.Costes.Celda(r, &R::Persona));
        for (int r = 1; r < per.Filas(); ++r) {
            const QString nombre = per.Celda(r, &R::Persona);
            for (const auto& [rol, campo] : kDatos)
                if (per.Celda(r, rol).isEmpty())
                    error(QStringLiteral("El camp \"") + QString::fromUtf8(campo) +
                              QStringLiteral("\" de les dades addicionals de la persona \"") + nombre +
                              QStringLiteral("\" no pot estar buit."),
                          per.Widget(), r);
            if (!conCoste.contains(nombre) && costes.size() > 0)
                error(QStringLiteral("Ha d'introduir almenys un desglossament per al personal intern ") + nombre +
                          QStringLiteral("."),
                      costes.begin()->Costes.Widget(), -1);
        }
    }
    // A person's row of the staff table, the first where the name stands twice.
    QHash<QString, int> filaDe;
    for (int r = per.Filas() - 1; r >= 1; --r) filaDe.insert(per.Celda(r, &R::Persona), r);
    for (const TCostesConRoles& c : costes) {
        if (!c.Costes.ConFilas()) continue;
        // The (person, activity) pairs that have a role.
        QSet<std::pair<QString, QString>> conRol;
        for (int k = 1; k < c.Roles.Filas(); ++k)
            if (!c.Roles.Celda(k, &R::Rol).isEmpty())
                conRol.insert({c.Roles.Celda(k, &R::Persona), c.Roles.Celda(k, &R::Actividad)});
        for (int r = 1; r < c.Costes.Filas(); ++r) {
            const QString persona = c.Costes.Celda(r, &R::Persona), actividad = c.Costes.Celda(r, &R::Actividad);
            if (!conRol.contains({persona, actividad}))
                error(QStringLiteral("Ha d'introduir el rol en l'activitat ") + actividad + QString::fromUtf8(c.Texto) +
                          persona + QStringLiteral("."),
                      per.Widget(), filaDe.value(persona, -1));
        }
    }
}

void TValidacion::Personal() {
    Fper.SetCelda(0, &R::Contratacion, QStringLiteral("Nova contractació"));
    Fper.SetCelda(0, &R::HorasAnuales, QStringLiteral("Hores anuals totals"));
    Fper.SetCelda(0, &R::Curriculum, QStringLiteral("Breu curriculum vitae"));
    ComprobarPersonal(
        Fper,
        {{Fdpc, FrolActivitat, " de les despesses de personal propi per a les dades addicionals de la persona "},
         {Fdpcp, FrolActivitatGes, " de les despesses de personal de gestió per a les dades addicionals de la persona "}},
        [this](const QString& mensaje, QWidget* control, int fila) { Error(mensaje, control, fila); });
}

void TValidacion::Adjunto() {
    const QString ruta = Fruta.Texto();
    if (ruta.isEmpty()) return;
    if (!adjuntos::Existe(C.CarpetaAdjuntos(), ruta))
        Error(QStringLiteral("El arxiu ") + ruta + QStringLiteral(" no es troba al directori de treball."), Fruta);
}
