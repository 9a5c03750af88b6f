#include "form/ReglasEmpresa.h"

#include "common/UMensajes.h"
#include "common/UUtilidades.h"
#include "form/ReglasSolicitante.h"
#include "form/ReglasZEMVO.h"
#include "form/UZEMVO.h"
#include "framework/CheckBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/PBEditEx.h"
#include "framework/URespuestaExclusiva.h"
#include "framework/UComprobaciones.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UCnae.h"
#include "subforms/UFseleccion.h"
#include "subforms/UListados.h"
#include "subforms/Upobl.h"
#include "submission/UEmpreses.h"

#include <QAbstractButton>
#include <QFrame>
#include <QRadioButton>
#include <QTextBrowser>
#include <optional>
#include <vector>

using reglas::Familia;

namespace reglas {

const QString kDatosEmpresaCargados = QStringLiteral("Les dades de l'empresa s'han carregat correctament.");

TEntidadJuridica TipoEntidad(const QString& texto) {
    static const QStringList kAgrupaciones{
        QStringLiteral("Agrupació amb personalitat jurídica pròpia (Constituïda)"),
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

const QColor kAmarillo = campo::DesdeNumero(0xCDF4FE);
const QColor kGris = campo::DesdeNumero(0xEFEFEF);

// Filled by their button or copied from the applicant page: never typed into.
bool EsCopiado(const QString& n) {
    static const QStringList kCopiados{QStringLiteral("dadesnom"),    QStringLiteral("dadesdni"),
                                       QStringLiteral("dadestipus"),  QStringLiteral("dadescnae_1"),
                                       QStringLiteral("dadesiae"),    QStringLiteral("dadescnae")};
    return kCopiados.contains(n);
}

int TagDe(const QObject* o) {
    if (auto* p = dynamic_cast<const TPropiedadesControl*>(o)) return p->Tag();
    return o->property("Tag").toInt();
}

void Colorear(QWidget* w, const QColor& c) {
    if (auto* p = dynamic_cast<TPropiedadesControl*>(w)) p->SetColor(c);
}

void SetObligado(QWidget* w, bool obligado) {
    if (auto* d = dynamic_cast<TDatosCampo*>(w)) d->SetObligado(obligado);
}

// The service's numbers use "." for decimals.
QString ComaDecimal(const QString& t) { return QString(t).replace(QLatin1Char('.'), QLatin1Char(',')); }

}  // namespace

TReglasEmpresa::TReglasEmpresa(IFormularioReglas& form, QObject* parent) : TReglasPagina(form, parent) {}

void TReglasEmpresa::Instalar() {
    AlPulsar({"pj1", "pj2"}, [this](QWidget* w) { pj1Click(w); });
    AlCambiar({"dadestipus"}, [this](QWidget*) { dadestipusChange(); });
    AlCambiar({"dadesmida"}, [this](QWidget*) { AplicarEntidadJuridica(); });
    AlPulsar({"BitBtnTipus"}, [this](QWidget*) { SeleccionarLista(QStringLiteral("TipoEmpresa"), QStringLiteral("dadestipus")); });
    AlPulsar({"BitBtndadesempresa"}, [this](QWidget*) {
        SetObligado(W(QStringLiteral("dadesempresa")), true);
        SeleccionarLista(QStringLiteral("TipoEmpresa"), QStringLiteral("dadesempresa"));
    });
    AlPulsar({"BitBtndimensio"}, [this](QWidget*) { SeleccionarLista(QStringLiteral("dimensio"), QStringLiteral("dadesgdimensio")); });
    AlPulsar({"Btecnologies"}, [this](QWidget*) { SeleccionarLista(QStringLiteral("Tecnologies"), QStringLiteral("tecnologia")); });
    AlPulsar({"BitBtncnae2"}, [this](QWidget*) { BitBtncnae2Click(); });
    AlSalir({"dadescp_1"}, [this](QWidget* w) {
        ComprobarCodigoPostal(w, QStringLiteral("dadesmunici_1"), QStringLiteral("dadescomarca_1"));
    });
    AlSalir({"dadgcp"}, [this](QWidget* w) { ComprobarCodigoPostal(w, QStringLiteral("dadgmunici"), QStringLiteral("dadgcomarca")); });
    AlCambiar(QStringList{"dadesreplegalnom", "dadesreplegalcognom1", "dadesreplegalcognom2", "dadespersocontnom",
                          "dadespersocontcognom1", "dadespersocontcognom2", "dadesConTecnicnom", "dadesConTecniccognom1",
                          "dadesConTecniccognom2"},
              [this](QWidget*) { ComponerNombres(); });
}

void TReglasEmpresa::pj1Click(QWidget* caja) {
    auto* b = qobject_cast<TCheckBoxEx*>(caja);
    if (!b) return;
    casillas::RespuestaExclusiva(b);
    if (b->isChecked())
        HabilitarGruposPJ();
    else
        DeshabilitarGruposPJ();
}

void TReglasEmpresa::Habilitar(int grupo) {
    for (QObject* o : F.Componentes()) {
        if (TagDe(o) != grupo) continue;
        const QString n = o->objectName();
        if (auto* e = qobject_cast<TPBEditEx*>(o)) {
            if (EsCopiado(n)) {
                e->setEnabled(false);
                e->SetColor(Qt::white);
                if (n == QLatin1String("dadesnom")) SetTexto(n, Texto(QStringLiteral("solemp")));
                if (n == QLatin1String("dadesdni")) SetTexto(n, Texto(QStringLiteral("solnif")));
            } else {
                e->setEnabled(true);
                e->SetColor(kAmarillo);
            }
        } else if (auto* c = qobject_cast<TCheckBoxEx*>(o)) {
            c->setEnabled(true);
            c->SetColor(Qt::white);
            if (c->Grupo()) c->Grupo()->SetObligado(true);
        } else if (auto* p = qobject_cast<QAbstractButton*>(o)) {
            if (n != QLatin1String("Bteditar") && n != QLatin1String("BitBtnprojsubsector") && n != QLatin1String("bt_visor"))
                p->setEnabled(true);
        }
    }
}

void TReglasEmpresa::Deshabilitar(int grupo, bool vaciar) {
    for (QObject* o : F.Componentes()) {
        if (TagDe(o) != grupo) continue;
        const QString n = o->objectName();
        if (auto* e = qobject_cast<TPBEditEx*>(o)) {
            e->setEnabled(false);
            e->SetColor(kGris);
            // The copies of the applicant's name and tax number follow those fields, which stay:
            // emptying them here would make a file just opened differ from the file on disk.
            if (n != QLatin1String("dadesnom") && n != QLatin1String("dadesdni")) e->setText(QString());
        } else if (auto* c = qobject_cast<TCheckBoxEx*>(o)) {
            c->setEnabled(false);
            c->SetColor(Qt::white);
            if (vaciar) {
                c->setChecked(false);
                if (c->Grupo()) c->Grupo()->SetObligado(false);
            }
        } else if (auto* p = qobject_cast<QAbstractButton*>(o)) {
            if (n != QLatin1String("Bteditar") && n != QLatin1String("bt_visor")) p->setEnabled(false);
        }
    }
}

void TReglasEmpresa::HabilitarGruposPJ() {
    auto* pj1 = C<QAbstractButton>(QStringLiteral("pj1"));
    auto* pj2 = C<QAbstractButton>(QStringLiteral("pj2"));
    auto* capital = C<QWidget>(QStringLiteral("GridCapital"));
    for (auto [caja, grupo] : {std::pair{pj1, 27}, std::pair{pj2, 26}}) {
        if (!caja || !caja->isChecked()) continue;
        Habilitar(25);
        Habilitar(grupo);
        if (capital) capital->setEnabled(true);
    }
}

void TReglasEmpresa::DeshabilitarGruposPJ() {
    auto* pj1 = C<QAbstractButton>(QStringLiteral("pj1"));
    auto* pj2 = C<QAbstractButton>(QStringLiteral("pj2"));
    const bool si = pj1 && pj1->isChecked(), no = pj2 && pj2->isChecked();
    if (!si && !no) {
        Deshabilitar(25, true);
        Deshabilitar(26, true);
        if (auto* capital = C<TStringAlignGrid>(QStringLiteral("GridCapital"))) {
            F.LimpiarGrid(capital);
            capital->setEnabled(false);
        }
    }
    if (!no) Deshabilitar(26, false);
    if (!si) Deshabilitar(27, false);
}

void TReglasEmpresa::dadestipusChange() {
    using reglas::TEntidadJuridica;
    const TEntidadJuridica tipo = reglas::TipoEntidad(Texto(QStringLiteral("dadestipus")));
    // A field made required is shown: the user must be able to fill what the check asks for.
    if (auto* natu = C<TPBEditEx>(QStringLiteral("dadesnatu"))) {
        const bool agrupacion = tipo == TEntidadJuridica::Agrupacion;
        natu->setEnabled(agrupacion);
        natu->SetColor(agrupacion ? kAmarillo : kGris);
        if (!agrupacion) natu->setText(QString());
        natu->SetObligado(agrupacion);
        natu->setVisible(agrupacion);
    }
    const bool acuerdo = tipo == TEntidadJuridica::Acuerdo;
    if (auto* empresa = C<TPBEditEx>(QStringLiteral("dadesempresa"))) {
        empresa->setEnabled(false);
        empresa->SetColor(acuerdo ? QColor(Qt::white) : kGris);
        if (!acuerdo) empresa->setText(QString());
        empresa->SetObligado(acuerdo);
        empresa->setVisible(acuerdo);
    }
    if (auto* boton = C<QWidget>(QStringLiteral("BitBtndadesempresa"))) {
        boton->setEnabled(acuerdo);
        boton->setVisible(acuerdo);
    }
    AplicarEntidadJuridica();
}

void TReglasEmpresa::AplicarEntidadJuridica() {
    using reglas::TEntidadJuridica;
    const TEntidadJuridica tipo = reglas::TipoEntidad(Texto(QStringLiteral("dadestipus")));
    if (tipo == TEntidadJuridica::Otra) return;
    const bool obligado = tipo == TEntidadJuridica::Acuerdo;
    for (const char* n : {"dadesexertanc", "dadesfac", "dadesact", "dadesplantilla", "dadescnae", "dadesiae", "dadesact1"})
        SetObligado(W(QString::fromUtf8(n)), obligado);
    if (!obligado)
        if (QWidget* iae = W(QStringLiteral("BitBtniae"))) iae->setEnabled(true);
    HabilitarAccionistas();
}

void TReglasEmpresa::HabilitarAccionistas() {
    for (const QString& n : Familia(QStringLiteral("fitxempac"), 1, 4))
        if (QWidget* w = W(n)) {
            w->setEnabled(true);
            Colorear(w, kAmarillo);
        }
}

void TReglasEmpresa::SeleccionarLista(const QString& lista, const QString& campo) {
    const TResultadoSeleccion r = SeleccionarDeLista(F.Formulario(), lista, Texto(campo), 500, Qt::CaseInsensitive);
    if (r.error) {
        // A list that cannot be read would leave a required field that nothing can fill: say why.
        plat::information(TextoErrorListado(RutaListado(lista)));
        return;
    }
    if (r.aceptado && r.valor) SetTexto(campo, *r.valor);
}

void TReglasEmpresa::BitBtncnae2Click() {
    TFCnae picker;
    picker.MostrarCNAE();
    const QString actual = Texto(QStringLiteral("dadescnae_1"));
    if (!actual.isEmpty()) {
        picker.a1->setChecked(true);
        picker.abuscar->setText(actual);
        picker.abuscarChange();
    }
    picker.RichView1->setHtml(QStringLiteral("<b>NOTA: </b>") + reglas::kNotaCCAE.toHtmlEscaped());
    picker.Panel4->setVisible(true);
    plat::execModal(&picker);
    if (picker.Aceptado) SetTexto(QStringLiteral("dadescnae_1"), picker.Codigo);
}

void TReglasEmpresa::ComprobarCodigoPostal(QWidget* campo, const QString& municipi, const QString& comarca) {
    if (!ComprobarSalida(campo, comprobar::CodigoPostal)) return;
    const QString cp = TextoDeControl(campo);
    if (cp.size() != 5) return;
    QString municipio, comarcaHallada;
    if (!BuscarMunicipio(cp, municipio, comarcaHallada)) return;
    if (CoincidenciasCP < 2 && municipio.isEmpty() && comarcaHallada.isEmpty())
        plat::information(QStringLiteral("No s'ha trobat cap codi amb aquesta numeració"));
    SetTexto(municipi, municipio);
    SetTexto(comarca, comarcaHallada);
}

void TReglasEmpresa::ComponerNombres() {
    auto componer = [this](const QString& base) {
        return NombreCompleto(Texto(base + QStringLiteral("nom")), Texto(base + QStringLiteral("cognom1")),
                              Texto(base + QStringLiteral("cognom2")));
    };
    const QString replegal = componer(QStringLiteral("dadesreplegal"));
    SetTexto(QStringLiteral("dadesreplegal"), replegal);
    SetTexto(QStringLiteral("solnombre"), replegal);
    SetTexto(QStringLiteral("dadespersocont"), componer(QStringLiteral("dadespersocont")));
    SetTexto(QStringLiteral("dadesConTecnic"), componer(QStringLiteral("dadesConTecnic")));
}

bool TReglasEmpresa::CargarDatosEmpresa(const TXMLEmpresesType& datos) {
    const TXMLEmpresaType e = datos.Empresa();
    // Only the answer for the tax number asked for: a reply for another company changes nothing.
    QString pedido = Texto(QStringLiteral("solnif")), respuesta = e.Nif();
    comprobar::NIF(pedido);
    comprobar::NIF(respuesta);
    if (pedido.isEmpty() || respuesta != pedido) return false;

    // Every shareholder figure is read before anything changes, so a bad one loses nothing.
    const TXMLExerciciType ex = e.Dadeseco().Exercici();
    const TXMLDistribcapType accionistas = ex.Distribcap();
    std::vector<QStringList> filas;
    for (int i = 0; i < accionistas.Count(); ++i) {
        const TXMLAccionistaType a = accionistas.Accionista(i);
        QStringList fila{a.Anom()};
        for (const QString& cifra : {a.Aplant(), a.Afact(), a.Apercent()}) {
            if (cifra.trimmed().isEmpty()) {
                fila << QString();
                continue;
            }
            try {
                fila << FormatearImporte(TextoANumero(ComaDecimal(cifra.trimmed())));
            } catch (const EConvertError&) {
                plat::error(comprobar::Mensaje(QStringLiteral("1001")));
                return false;
            }
        }
        filas.push_back(fila);
    }

    const struct {
        const char* campo;
        QString valor;
    } campos[] = {
        {"solemp", e.Nom()},         {"dadessigla", e.Sigla()},     {"dadesdirecc", e.Adreca()},
        {"dadescp", e.Cp()},         {"dadesmunici", e.Municipi()}, {"dadescomarca", e.Comarca()},
        {"dadestipus", e.Formjurid()}, {"dadesact1", e.Activitat()}, {"dadescnae", e.Ccae()},
        {"dadesiae", e.Iae()},       {"dadestel1", e.Telefon()},    {"dadesfax", e.Fax()},
        {"dadesweb", e.Web()},       {"anyf", e.Anyfund()},
    };
    for (const auto& c : campos) SetTexto(QString::fromUtf8(c.campo), c.valor);
    // The profit-motive answer is the "lucre" pair of the company page.
    const bool lucro = e.Animlucre() == QLatin1String("S");
    if (auto* si = C<QAbstractButton>(QStringLiteral("sieranet"))) si->setChecked(lucro);
    if (auto* no = C<QAbstractButton>(QStringLiteral("noeranet"))) no->setChecked(!lucro);

    SetTexto(QStringLiteral("dadesexertanc"), ex.Any());
    // The economic figures go through the checks of their fields, as when they are typed.
    const struct {
        const char* campo;
        QString valor;
        bool plantilla;
    } cifras[] = {{"dadesfac", ex.Facturacio(), false}, {"dadesact", ex.Actiu(), false}, {"dadesplantilla", ex.Plantilla(), true}};
    for (const auto& c : cifras) {
        QWidget* w = W(QString::fromUtf8(c.campo));
        SetTexto(QString::fromUtf8(c.campo), ComaDecimal(c.valor));
        if (!w) continue;
        if (c.plantilla)
            ComprobarSalida(w, [](QString& v) { return comprobar::Plantilla(v, true); });
        else
            ComprobarSalida(w, comprobar::Importe);
    }

    if (auto* g = C<TStringAlignGrid>(QStringLiteral("GridCapital"))) {
        F.LimpiarGrid(g);
        if (!filas.empty()) {
            g->SetRowCount(int(filas.size()) + 1);
            for (int r = 0; r < int(filas.size()); ++r)
                for (int col = 0; col < filas[r].size() && col < g->ColCount(); ++col) g->SetCells(col, r + 1, filas[r][col]);
        }
    }
    plat::information(reglas::kDatosEmpresaCargados);
    return true;
}

// ---- The application form's operations ----

void TFZEMVO::HabilitarGruposPJ() { ReglasPaginas().Empresa().HabilitarGruposPJ(); }
void TFZEMVO::DeshabilitarGruposPJ() { ReglasPaginas().Empresa().DeshabilitarGruposPJ(); }
void TFZEMVO::CargarDatosEmpresa(const TXMLEmpresesType& datos) { ReglasPaginas().Empresa().CargarDatosEmpresa(datos); }
