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
#include <stdexcept>

namespace reglas_frame {

namespace {
// The installed service sits in a function-local static, built on first use, so SetConsultaEmpresa
// works however early it is called. It is one per process, shared by the frames, and it starts as
// an empty function, which fitxemnifExit reads as no service.
TConsultaEmpresa& consulta() {
    static TConsultaEmpresa c;
    return c;
}
}  // namespace

// Installing an empty function turns the lookup off, even for one already queued, since the queued
// step tests it again.
void SetConsultaEmpresa(TConsultaEmpresa c) { consulta() = std::move(c); }

}  // namespace reglas_frame

namespace {

const QString kNoCargadas = QStringLiteral("Les dades de l'empresa no s'han carregat correctament.");

// An absent child gives a null element whose text is empty, so a missing tag and an empty one read
// the same.
QString Hijo(const QDomElement& e, const char* nombre) { return e.firstChildElement(QLatin1String(nombre)).text(); }

// Where the company-data answer goes in the frame.
const TDestinoEmpresa kDestinoEmpresa{
    .Campos = {{QStringLiteral("nom"), QStringLiteral("fitxempnom")},
               {QStringLiteral("sigla"), QStringLiteral("fitxempsigla")},
               {QStringLiteral("adreca"), QStringLiteral("fitxempdirecc")},
               {QStringLiteral("cp"), QStringLiteral("fitxempcp")},
               {QStringLiteral("municipi"), QStringLiteral("fitxempmuni")},
               {QStringLiteral("comarca"), QStringLiteral("fitxempcomar")},
               {QStringLiteral("formjurid"), QStringLiteral("fitxemptipus")},
               {QStringLiteral("activitat"), QStringLiteral("fitxempact1")},
               {QStringLiteral("ccae"), QStringLiteral("fitxempcnae")},
               {QStringLiteral("iae"), QStringLiteral("fitxempiae")},
               {QStringLiteral("telefon"), QStringLiteral("fitxemptel")},
               {QStringLiteral("fax"), QStringLiteral("fitxempfax")},
               {QStringLiteral("web"), QStringLiteral("fitxempweb")},
               {QStringLiteral("anyfund"), QStringLiteral("fitxempanyf")}},
    .ConLucro = QStringLiteral("fitxempanim1"),
    .SinLucro = QStringLiteral("fitxempanim2"),
    .Any = QStringLiteral("fitxemptanc"),
    .Facturacio = QStringLiteral("fitxempfac"),
    .Actiu = QStringLiteral("fitxempact"),
    .Plantilla = QStringLiteral("fitxemplantilla"),
    .Capital = QStringLiteral("GridCapital_par"),
};

// The help buttons that show a fixed page.
struct TAyudaBoton {
    const char* Boton;
    const char* Fichero;
    // Height comes before width, the order in which MostrarAyuda receives them: 410, 450 is 410
    // high and 450 wide.
    int Alto, Ancho;
};
constexpr TAyudaBoton kAyudas[] = {
    {"BitBtn3", "Ajuda55.rvf", 410, 450},   {"BitBtn8", "Ajuda69.rvf", 450, 500},      {"BitBtn18", "Ajuda78.rvf", 350, 300},
    {"BitBtn20", "Ajuda119.rvf", 300, 350}, {"BtnMateixes2", "Ajuda31.rvf", 410, 450},
};
// The buttons that show the page of their help number, and the number each carries.
struct TAyudaNumero {
    const char* Boton;
    // The fallback for a button that carries no help number of its own.
    int Numero;
};
constexpr TAyudaNumero kAyudasNumero[] = {{"BitBtn9", 70}, {"BitBtn1", 121},   {"BitBtn2", 48},  {"BitBtn4", 64},
                                          {"BitBtn6", 64}, {"BtnMinimis", 62}, {"BitBtn10", 120}};

// QSize takes the width first, the reverse of the kAyudas rows: number 48 gives 600 wide by 400
// high. The default serves numbers outside the kAyudasNumero table, which a button may carry
// itself.
QSize TamanyoBoton(int numero) {
    switch (numero) {
    case 48:
    case 121: return QSize(600, 400);
    case 62: return QSize(400, 250);
    case 64:
    case 120: return QSize(350, 250);
    case 70: return QSize(400, 300);
    default: return QSize(450, 300);
    }
}

}  // namespace

void TReglasFrame::InstalarEmpresa() {
    // The destinations are plain strings rather than named handles, so their names are handed over
    // for checking here.
    ComprobarNombres(Nombres(kDestinoEmpresa));
    // The participant's tax number, which the list shows and the submission sends.
    const QString nif = QLatin1String(datos::Nombre(TCampoParticipante::fitxemnif));
    // Entry and exit work as a pair: entry keeps the text that exit compares with.
    AlEntrar({nif}, [this](QWidget*) { fitxemnifEnter(); });
    AlSalir({nif}, [this](QWidget* w) { fitxemnifExit(w); });
    AlPulsar({"BitBtn_entjur"}, [this](QWidget*) { SeleccionarLista(QStringLiteral("TipoEmpresa"), Ffitxemptipus); });
    AlPulsar({"BitBtndimensio_par"}, [this](QWidget*) { SeleccionarLista(QStringLiteral("dimensio"), Fdimensio_par); });
    AlPulsar({"BitBtnfitxempcnae"}, [this](QWidget*) { SeleccionarCodigo(false, QStringLiteral("fitxempcnae"), true); });
    AlPulsar({"BitBtnfitxempiae"}, [this](QWidget*) { SeleccionarCodigo(true, QStringLiteral("fitxempiae"), true); });
    // This second activity field takes the same kind of code as fitxempcnae but is filled without
    // the note.
    AlPulsar({"btnBitBtncnae2"}, [this](QWidget*) { SeleccionarCodigo(false, QStringLiteral("fitxempdadescnae_1"), false); });
    AlPulsar({"BitBtnMes2"}, [this](QWidget*) { BitBtnMes2Click(); });
    for (const TAyudaBoton& a : kAyudas) {
        const QString fichero = QString::fromLatin1(a.Fichero);
        const int alto = a.Alto, ancho = a.Ancho;
        AlPulsar({QString::fromLatin1(a.Boton)},
                 [fichero, alto, ancho](QWidget*) { ayuda::MostrarAyuda(fichero, alto, ancho, true); });
    }
    for (const TAyudaNumero& a : kAyudasNumero) {
        const int porDefecto = a.Numero;
        AlPulsar({QString::fromLatin1(a.Boton)}, [porDefecto](QWidget* w) {
            // A number set on the button wins over the table's; zero counts as none.
            const int n = ayuda::NumeroAyuda(w) != 0 ? ayuda::NumeroAyuda(w) : porDefecto;
            const QSize s = TamanyoBoton(n);
            // The first character of the field help's file name is replaced by a capital A and the
            // rest is kept.
            ayuda::MostrarAyuda(ayuda::FicheroAyudaCampo(n).replace(0, 1, QLatin1Char('A')), s.height(), s.width(), true);
        });
    }
}

void TReglasFrame::fitxemnifEnter() { F.NIFAnterior = Ffitxemnif.Texto(); }

void TReglasFrame::fitxemnifExit(QWidget* campo) {
    if (!ComprobarSalida(campo, comprobar::NIF)) return;
    const QString nif = TextoDeControl(campo);
    // Leaving the field empty or with the text it had on entry asks nothing, so merely tabbing
    // through it does not repeat the lookup.
    if (nif.isEmpty() || nif == F.NIFAnterior || !reglas_frame::consulta()) return;
    // The lookup may wait on the network, so it runs once the focus has moved rather than inside the
    // focus change; the frame may be gone by then.
    const QPointer<TReglasFrame> vivas(this);
    // The application object is the context, so destroying the frame does not cancel the queued
    // call; the guarded pointer detects that case instead. The number is captured by value because
    // the field may change meanwhile.
    QMetaObject::invokeMethod(
        qApp,
        [vivas, nif] {
            if (!vivas || !reglas_frame::consulta()) return;
            // The call runs from the event loop, outside the guard of the exit handler, so it
            // needs its own.
            EjecutarProtegido([&] {
                const QDomDocument doc = reglas_frame::consulta()(nif);
                if (!vivas || doc.isNull()) return;
                // An answer for another company is no answer.
                const QDomElement empresa = doc.documentElement().firstChildElement(QStringLiteral("empresa"));
                // Both numbers are normalised before comparing, so a mere difference in spelling
                // does not reject the answer. A mismatch ends silently here, whereas
                // CargarDatosEmpresa warns.
                if (empresa.isNull() || comprobar::NormalizarNIF(Hijo(empresa, "nif")) != comprobar::NormalizarNIF(nif)) return;
                const bool cargar = PreguntarCargaEmpresa(nif);
                // The pointer is tested after the question because the frame may be destroyed
                // while the user is answering.
                if (cargar && vivas) vivas->CargarDatosEmpresa(doc, nif);
            });
        },
        Qt::QueuedConnection);
}

bool TReglasFrame::CargarDatosEmpresa(const QDomDocument& empreses, const QString& nif) {
    const QDomElement empresa = empreses.documentElement().firstChildElement(QStringLiteral("empresa"));
    // The match is repeated because this method can be called without the lookup. An empty number
    // skips it and accepts the company in the document.
    if (empresa.isNull() ||
        (!nif.isEmpty() && comprobar::NormalizarNIF(Hijo(empresa, "nif")) != comprobar::NormalizarNIF(nif))) {
        plat::warning(kNoCargadas);
        return false;
    }
    if (AplicarDatosEmpresa(empresa, kDestinoEmpresa)) return true;
    plat::warning(kNoCargadas);
    return false;
}

void TReglasFrame::SeleccionarLista(const QString& lista, const TAsaBase& campo) {
    // A list that cannot be read leaves the field as it is, silently.
    try {
        const TResultadoSeleccion r = SeleccionarDeLista(&F, lista, campo.Texto(), 500);
        // The field is written when the list was read, the user accepted and a value came back;
        // cancelling keeps the old text.
        if (!r.error && r.aceptado && r.valor) campo.SetTexto(*r.valor);
    } catch (const std::exception&) {}
}

void TReglasFrame::SeleccionarCodigo(bool iae, const QString& campo, bool conNota) {
    const TAsa<QWidget>* destino = FCodigos.De(campo);
    // A name outside FCodigos is a programming error, so it throws instead of leaving the click
    // without effect.
    if (!destino) throw std::logic_error("no activity-code button fills " + campo.toStdString());
    // The note is chosen in two steps: without conNota it is empty whatever the code type,
    // otherwise iae picks between the two. The btnBitBtncnae2 button passes false and false,
    // giving an empty note.
    SeleccionarCodigoActividad(iae, *destino, !conNota ? QString() : iae ? reglas_frame::kNotaIAE : reglas_frame::kNotaCCAE);
}

void TReglasFrame::BitBtnMes2Click() { SeleccionarMes(Ffmesf); }
