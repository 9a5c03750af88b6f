// The participant frame's company data from the agency's service, its pickers and help buttons.
#include "subforms/ReglasFrame.h"

#include "common/UUtilidades.h"
#include "framework/CheckBoxEx.h"
#include "framework/PBEditEx.h"
#include "framework/UComprobaciones.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UServicioAyuda.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFrame_empresas.h"
#include "subforms/UFseleccion.h"

#include <QApplication>
#include <QDomElement>
#include <QLineEdit>
#include <QPointer>
#include <exception>

namespace reglas_frame {

namespace {
TConsultaEmpresa& consulta() {
    static TConsultaEmpresa c;
    return c;
}
}  // namespace

void SetConsultaEmpresa(TConsultaEmpresa c) { consulta() = std::move(c); }

}  // namespace reglas_frame

namespace {

const QString kNoCargadas = QStringLiteral("Les dades de l'empresa no s'han carregat correctament.");

QString Hijo(const QDomElement& e, const char* nombre) { return e.firstChildElement(QLatin1String(nombre)).text(); }

// A shareholder figure as the table keeps it: empty stays empty; anything else must be a number.
QString Cifra(const QString& texto) {
    if (texto.trimmed().isEmpty()) return {};
    QString t = texto.trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return FormatearImporte(TextoANumero(t));
}

// The help buttons that show a fixed page.
struct TAyudaBoton {
    const char* Boton;
    const char* Fichero;
    int Alto, Ancho;
};
constexpr TAyudaBoton kAyudas[] = {
    {"BitBtn3", "Ajuda55.rvf", 410, 450},   {"BitBtn8", "Ajuda69.rvf", 450, 500},
    {"BitBtn18", "Ajuda78.rvf", 350, 300},  {"BitBtn20", "Ajuda119.rvf", 300, 350},
    {"BtnMateixes2", "Ajuda31.rvf", 410, 450},
};
// The buttons that show the page of their help number, and the number each carries.
struct TAyudaNumero {
    const char* Boton;
    int Numero;
};
constexpr TAyudaNumero kAyudasNumero[] = {{"BitBtn9", 70},  {"BitBtn1", 121}, {"BitBtn2", 48},   {"BitBtn4", 64},
                                          {"BitBtn6", 64},  {"BtnMinimis", 62}, {"BitBtn10", 120}};

QSize TamanyoBoton(int numero) {
    switch (numero) {
    case 48: case 121: return QSize(600, 400);
    case 62: return QSize(400, 250);
    case 64: case 120: return QSize(350, 250);
    case 70: return QSize(400, 300);
    default: return QSize(450, 300);
    }
}

}  // namespace

void TReglasFrame::InstalarEmpresa() {
    AlEntrar({"fitxemnif"}, [this](QWidget*) { fitxemnifEnter(); });
    AlSalir({"fitxemnif"}, [this](QWidget* w) { fitxemnifExit(w); });
    AlPulsar({"BitBtn_entjur"}, [this](QWidget*) { SeleccionarLista(QStringLiteral("TipoEmpresa"), QStringLiteral("fitxemptipus")); });
    AlPulsar({"BitBtndimensio_par"}, [this](QWidget*) { SeleccionarLista(QStringLiteral("dimensio"), QStringLiteral("dimensio_par")); });
    AlPulsar({"BitBtnfitxempcnae"}, [this](QWidget*) { SeleccionarCodigo(false, QStringLiteral("fitxempcnae"), true); });
    AlPulsar({"BitBtnfitxempiae"}, [this](QWidget*) { SeleccionarCodigo(true, QStringLiteral("fitxempiae"), true); });
    AlPulsar({"btnBitBtncnae2"}, [this](QWidget*) { SeleccionarCodigo(false, QStringLiteral("fitxempdadescnae_1"), false); });
    AlPulsar({"BitBtnMes2"}, [this](QWidget*) { BitBtnMes2Click(); });
    for (const TAyudaBoton& a : kAyudas) {
        const QString fichero = QString::fromLatin1(a.Fichero);
        const int alto = a.Alto, ancho = a.Ancho;
        AlPulsar({QString::fromLatin1(a.Boton)}, [fichero, alto, ancho](QWidget*) { ayuda::MostrarAyuda(fichero, alto, ancho, true); });
    }
    for (const TAyudaNumero& a : kAyudasNumero) {
        const int porDefecto = a.Numero;
        AlPulsar({QString::fromLatin1(a.Boton)}, [porDefecto](QWidget* w) {
            const int n = ayuda::NumeroAyuda(w) != 0 ? ayuda::NumeroAyuda(w) : porDefecto;
            const QSize s = TamanyoBoton(n);
            ayuda::MostrarAyuda(ayuda::FicheroAyudaCampo(n).replace(0, 1, QLatin1Char('A')), s.height(), s.width(), true);
        });
    }
}

void TReglasFrame::fitxemnifEnter() { F.NIFAnterior = Texto(QStringLiteral("fitxemnif")); }

void TReglasFrame::fitxemnifExit(QWidget* campo) {
    if (!ComprobarSalida(campo, comprobar::NIF)) return;
    const QString nif = TextoDeControl(campo);
    if (nif.isEmpty() || nif == F.NIFAnterior || !reglas_frame::consulta()) return;
    // The lookup may wait on the network, so it runs once the focus has moved rather than inside the
    // focus change; the frame may be gone by then.
    const QPointer<TReglasFrame> vivas(this);
    QMetaObject::invokeMethod(
        qApp,
        [vivas, nif] {
            if (!vivas || !reglas_frame::consulta()) return;
            EjecutarProtegido([&] {
                const QDomDocument doc = reglas_frame::consulta()(nif);
                if (!vivas || doc.isNull()) return;
                // An answer for another company is no answer.
                const QDomElement empresa = doc.documentElement().firstChildElement(QStringLiteral("empresa"));
                if (empresa.isNull() ||
                    comprobar::NormalizarNIF(Hijo(empresa, "nif")) != comprobar::NormalizarNIF(nif))
                    return;
                const bool cargar = PreguntarCargaEmpresa(nif);
                if (cargar && vivas) vivas->CargarDatosEmpresa(doc, nif);
            });
        },
        Qt::QueuedConnection);
}

bool TReglasFrame::CargarDatosEmpresa(const QDomDocument& empreses, const QString& nif) {
    const QDomElement empresa = empreses.documentElement().firstChildElement(QStringLiteral("empresa"));
    if (empresa.isNull() ||
        (!nif.isEmpty() && comprobar::NormalizarNIF(Hijo(empresa, "nif")) != comprobar::NormalizarNIF(nif))) {
        plat::warning(kNoCargadas);
        return false;
    }
    // Everything is read and checked before anything is written: a figure that is no number leaves
    // the participant as it was.
    struct TValor {
        const char* Campo;
        QString Texto;
    };
    std::vector<TValor> campos;
    for (const auto& [elemento, campo] :
         {std::pair{"nom", "fitxempnom"}, {"sigla", "fitxempsigla"}, {"adreca", "fitxempdirecc"}, {"cp", "fitxempcp"},
          {"municipi", "fitxempmuni"}, {"comarca", "fitxempcomar"}, {"formjurid", "fitxemptipus"},
          {"activitat", "fitxempact1"}, {"ccae", "fitxempcnae"}, {"iae", "fitxempiae"}, {"telefon", "fitxemptel"},
          {"fax", "fitxempfax"}, {"web", "fitxempweb"}, {"anyfund", "fitxempanyf"}})
        campos.push_back({campo, Hijo(empresa, elemento)});
    const bool ambLucre = Hijo(empresa, "animlucre") == QLatin1String("S");
    const QDomElement exercici =
        empresa.firstChildElement(QStringLiteral("dadeseco")).firstChildElement(QStringLiteral("exercici"));
    auto coma = [](QString t) { return t.replace(QLatin1Char('.'), QLatin1Char(',')); };
    const QString any = Hijo(exercici, "any");
    const QString facturacio = coma(Hijo(exercici, "facturacio"));
    const QString actiu = coma(Hijo(exercici, "actiu"));
    const QString plantilla = coma(Hijo(exercici, "plantilla"));
    QList<QStringList> accionistes;
    try {
        for (QDomElement a = exercici.firstChildElement(QStringLiteral("distribcap")).firstChildElement(QStringLiteral("accionista"));
             !a.isNull(); a = a.nextSiblingElement(QStringLiteral("accionista")))
            accionistes.append({Hijo(a, "anom"), Cifra(Hijo(a, "aplant")), Cifra(Hijo(a, "afact")), Cifra(Hijo(a, "apercent"))});
    } catch (const std::exception&) {
        plat::warning(kNoCargadas);
        return false;
    }

    for (const TValor& v : campos) SetTexto(QString::fromLatin1(v.Campo), v.Texto);
    if (auto* si = C<TCheckBoxEx>(QStringLiteral("fitxempanim1"))) si->setChecked(ambLucre);
    if (auto* no = C<TCheckBoxEx>(QStringLiteral("fitxempanim2"))) no->setChecked(!ambLucre);
    SetTexto(QStringLiteral("fitxemptanc"), any);
    // The amounts take the form their exit rules give them.
    for (const auto& [campo, texto, comprobacion] :
         {std::tuple{"fitxempfac", facturacio, 0}, {"fitxempact", actiu, 0}, {"fitxemplantilla", plantilla, 1}}) {
        const QString nombre = QString::fromLatin1(campo);
        SetTexto(nombre, texto);
        if (QWidget* w = C(nombre)) {
            if (comprobacion == 0)
                ComprobarSalida(w, comprobar::Importe);
            else
                ComprobarSalida(w, [](QString& v) { return comprobar::Plantilla(v, true); });
        }
    }
    if (TStringAlignGrid* g = F.Grid(QStringLiteral("GridCapital_par"))) {
        LimpiarGrid(g);
        if (!accionistes.isEmpty()) {
            g->SetRowCount(int(accionistes.size()) + 1);
            for (int i = 0; i < accionistes.size(); ++i)
                for (int c = 0; c < 4; ++c) g->SetCells(c, i + 1, accionistes[i][c]);
        }
    }
    plat::information(QStringLiteral("Les dades de l'empresa s'han carregat correctament."));
    return true;
}

void TReglasFrame::SeleccionarLista(const QString& lista, const QString& campo) {
    // A list that cannot be read leaves the field as it is, silently.
    try {
        const TResultadoSeleccion r = SeleccionarDeLista(&F, lista, Texto(campo), 500);
        if (!r.error && r.aceptado && r.valor) SetTexto(campo, *r.valor);
    } catch (const std::exception&) {
    }
}

void TReglasFrame::SeleccionarCodigo(bool iae, const QString& campo, bool conNota) {
    SeleccionarCodigoActividad(iae, campo, !conNota ? QString() : iae ? reglas_frame::kNotaIAE : reglas_frame::kNotaCCAE);
}

void TReglasFrame::BitBtnMes2Click() { SeleccionarMes(QStringLiteral("fmesf")); }
