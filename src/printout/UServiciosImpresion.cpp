/*
 * Turns an application form into a PDF and keeps the pointer through which the rest of the program
 * reaches the printout. The draft, final and locally coded requests end in one routine, which
 * checks the reader, Java and the templates, then gets the page set, proves the output can be
 * written, runs the converter, opens the result and deletes the working files. The checks come
 * before the wait window, so their messages need nothing closed first. Failures inside the wait
 * are thrown and become messages at a single place, after that window is gone.
 */
#include "printout/UServiciosImpresion.h"

#include "common/UBuscarJava.h"
#include "common/UUtilShell.h"
#include "common/UUtilidades.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/ProgramFolder.h"
#include "printout/UAcrobat.h"
#include "printout/UTXMLQORVAS.h"
#include "printout/Uimprimir.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

// Stands in while no printout is registered, so callers need no null test on Impresion(). Its page
// sets are nullptr, which callers must read as "none".
class TImpresionVacia : public IImpresion {
public:
    void GenerarPDF(IFormularioImpresion&, bool, const TConjuntoPaginas&) override {}
    void GenerarPDFSinCodigo(IFormularioImpresion&) override {}
    TConjuntoPaginas GenerarPlantillas(IFormularioImpresion&, bool, const QString&) override { return {}; }
    TConjuntoPaginas GenerarPlantillasSinCodigo(IFormularioImpresion&, bool, const QString&) override { return {}; }
    void MostrarAvisoImpresion() override {}
};

TImpresionVacia g_vacia;
// Not owned: whoever registers an object must keep it alive until it is replaced or cleared.
IImpresion* g_impresion = nullptr;

// Refuses the close requests of the windows it watches.
class TFiltroCierre : public QObject {
public:
    // The pointers in the list must not be null, since each is used at once to install the filter.
    explicit TFiltroCierre(const QList<QWidget*>& ventanas) {
        for (QWidget* w : ventanas) {
            FVentanas << w;
            w->installEventFilter(this);
        }
    }
    ~TFiltroCierre() override {
        // A window may be destroyed during the wait; its QPointer is then null and is skipped.
        for (const QPointer<QWidget>& w : FVentanas)
            if (w) w->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Close) return false;
        // Ignoring the event tells the sender that the close was refused, and returning true keeps
        // it from the window's own handler. Both are needed: the handler could otherwise accept
        // the close again.
        e->ignore();
        return true;
    }

private:
    QList<QPointer<QWidget>> FVentanas;
};

// The output file could not be created (a folder that cannot be written, a name in use as a folder,
// an earlier printout that cannot be replaced); what() is the system's reason.
struct TErrorCrearFichero : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reason travels as UTF-8 in what(), so the handler has to read it back with fromUtf8.
[[noreturn]] void noSePuedeCrear(const QString& motivo) { throw TErrorCrearFichero(motivo.toStdString()); }

// The output's folder, made for every printout: a draft's "PDF/" may be missing as well.
void CrearCarpetaSalida(const QString& pdf) {
    // With an error code, create_directories reports a failure here rather than throwing its own
    // exception type, which would end in the general message instead of the one about creating the
    // file.
    std::error_code ec;
    const std::filesystem::path p(QFile::encodeName(QFileInfo(pdf).absolutePath()).toStdString());
    std::filesystem::create_directories(p, ec);
    if (ec) noSePuedeCrear(QString::fromLocal8Bit(ec.message()));
    if (!std::filesystem::is_directory(p))
        noSePuedeCrear(QString::fromLocal8Bit(std::make_error_code(std::errc::not_a_directory).message()));
}

// The output can be written: an earlier printout there is removed (one that stays would be opened
// as this run's), and the file can be made.
void ComprobarSalida(const QString& pdf) {
    QFile f(pdf);
    // exists() follows links, so a link whose target is gone counts as missing; isSymLink()
    // catches it, and remove() deletes the link itself.
    if ((f.exists() || QFileInfo(pdf).isSymLink()) && !f.remove()) noSePuedeCrear(f.errorString());
    // NewOnly fails if something already has the name, so the test cannot overwrite a file that
    // appeared after the removal.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) noSePuedeCrear(f.errorString());
    f.close();
    // The trial file is removed so that a later error or cancellation does not leave an empty PDF
    // behind.
    f.remove();
}

QString Plantillas() { return plat::programPath(QStringLiteral("Plantillas/")); }

// Deletes the XML working files and the barcode image, not the ".bd" templates. Results are
// ignored, as a given printout need not have produced every file.
void Limpiar() {
    const QDir plantillas(Plantillas());
    for (const QString& stem : PlantillasImpresion()) QFile::remove(plantillas.filePath(stem + QStringLiteral(".xml")));
    QFile::remove(plat::programPath(QStringLiteral("Llistats/barras.jpg")));
    QFile::remove(plantillas.filePath(QStringLiteral("PlantillaBorrador.xml")));
}

// The draft, final and locally coded printouts share every step but the page set and the output.
void Imprimir(IFormularioImpresion& f, TTipoImpresion tipo, TConjuntoPaginas paginas) {
    // The reader: no reader and "&Seguir", or "&Actualitzar Acrobat", stop without a word.
    QString lector, version;
    const int aviso = ComprobarAcrobat(lector, version);
    // Any other answer goes on even with no reader: the PDF is then made but not opened at the
    // end.
    if (aviso == TFAcrobat::Abort || (aviso == TFAcrobat::Ok && lector.isEmpty())) return;
    const QString java = BuscarJava();
    if (java.isEmpty()) {
        plat::information(MensajeSinJava());
        return;
    }
    // Stops at the first missing template, so one message names one file even if several are
    // absent.
    for (const QString& p : PlantillasComprobadas())
        if (!QFileInfo::exists(QDir(Plantillas()).filePath(p))) {
            plat::error(QStringLiteral("Formulari No Generat\nS'ha produït el següent error: la plantilla '") + p +
                        QStringLiteral("' no existeix."));
            return;
        }

    const QString nombre = f.NombreSolicitud();
    QString pdf;
    {
        // Declared before the wait object so that it is destroyed after it: the cancel button's
        // callback holds a pointer to this variable.
        TCancelacion cancelacion;
        TEsperaImpresion espera(f, QStringLiteral("Generant PDF"), &cancelacion);
        try {
            // A page set given by the caller is used as it is; otherwise the form builds one with
            // an empty code, and a null result becomes an error.
            if (!paginas)
                paginas = f.ConjuntoPaginas(tipo == TTipoImpresion::SinCodigo, tipo == TTipoImpresion::Borrador, QString());
            if (!paginas) throw std::runtime_error("no s'ha pogut omplir cap pàgina.");
            pdf =
                RutaImpresion(tipo, nombre, f.TextoControl(QStringLiteral("solnif")), f.TextoControl(QStringLiteral("solemp")));
            CrearCarpetaSalida(pdf);
            ComprobarSalida(pdf);
            // A draft carries no code. For the other two types a header code of "123" gives "ZV
            // 123".
            const QString codigo = tipo == TTipoImpresion::Borrador ? QString() : QStringLiteral("ZV ") + f.CodigoCabecera();
            paginas->generarPDF(java, plat::programPath(QStringLiteral("java/")), pdf, tipo == TTipoImpresion::Borrador, codigo,
                                &cancelacion);
            // Drops this function's share of the page set before the PDF is opened; a caller that
            // holds its own share keeps the set alive.
            paginas.reset();
        } catch (const EEsperaCancelada&) {
            // The user stopped it: nothing was made and there is nothing to say.
            return;
        } catch (const TErrorCrearFichero& e) {
            // The main window is disabled during the wait, so the wait ends before the message box
            // is shown.
            espera.Finalizar();
            plat::error(QStringLiteral("No s'ha pogut crear el Formulari.\nComprove que l'arxiu\n'") + nombre +
                        QStringLiteral(".pdf'\nno estiga sent utilitzat.\n") + QString::fromUtf8(e.what()));
            return;
        } catch (const std::exception& e) {
            espera.Finalizar();
            plat::error(QStringLiteral("Formulari No Generat\nS'ha produït el següent error: ") + QString::fromUtf8(e.what()));
            return;
        }
    }
    // The block above has closed the wait window by now, so the reader opens with the main window
    // usable again.
    Pitido();
    if (!lector.isEmpty()) AbrirPDF(pdf);
    Limpiar();
}

}  // namespace

IImpresion& Impresion() { return g_impresion ? *g_impresion : g_vacia; }
void SetImpresion(IImpresion* impresion) { g_impresion = impresion; }

// ---- The wait window ----------------------------------------------------------------------------

TEsperaImpresion::TEsperaImpresion(IFormularioImpresion& form, const QString& texto, TCancelacion* cancelacion) : F(form) {
    // Watches the form's top-level window and, when it is a different widget, the form's direct
    // parent. The comparison avoids listing the same window twice when the parent is that
    // top-level window.
    QList<QWidget*> ventanas;
    if (QWidget* w = F.Formulario()) {
        FVentana = w->window();
        ventanas << w->window();
        if (QWidget* marco = w->parentWidget(); marco && marco != w->window()) ventanas << marco;
    }
    // Installed before the wait starts, so no close request slips in between.
    FFiltro = std::make_unique<TFiltroCierre>(ventanas);
    FActiva = true;
    F.IniciarEspera(texto);
    // Comes after IniciarEspera because the button is added to the wait window already shown. The
    // cancellation is captured by pointer and must outlive the wait.
    if (cancelacion) F.PermitirCancelarEspera([cancelacion] { cancelacion->Cancelar(); });
}

TEsperaImpresion::~TEsperaImpresion() { Finalizar(); }

void TEsperaImpresion::Finalizar() {
    if (!FActiva) return;
    // Cleared first, so a second call, such as the destructor's after an early finish, does
    // nothing.
    FActiva = false;
    F.FinalizarEspera();
    // The filter goes after the wait has ended, so closes that arrive while it is ending are still
    // refused. Activation comes last because it requires the window to be enabled again.
    FFiltro.reset();
    if (FVentana && FVentana->isVisible() && FVentana->isEnabled()) FVentana->activateWindow();
}

// ---- Paths and templates ------------------------------------------------------------------------

QString RutaImpresion(TTipoImpresion tipo, const QString& nombre, const QString& nif, const QString& empresa) {
    // For the name "demo" the results below "PDF/" are "Esborrany_demo.pdf" for a draft, "demo/000
    // <nif> <empresa>.pdf" for a final and "demo.pdf" for a locally coded one. The tax number and
    // company count only for the final.
    const QString carpeta = plat::programPath(QStringLiteral("PDF/"));
    switch (tipo) {
    case TTipoImpresion::Borrador: return carpeta + QStringLiteral("Esborrany_") + nombre + QStringLiteral(".pdf");
    case TTipoImpresion::Final:
        // The tax number is cleaned too: a "/" in it would name a sub-folder.
        return carpeta + nombre + QStringLiteral("/000 ") + LimpiarNombreFichero(nif) + QLatin1Char(' ') +
               LimpiarNombreFichero(empresa) + QStringLiteral(".pdf");
    case TTipoImpresion::SinCodigo: break;
    }
    return carpeta + nombre + QStringLiteral(".pdf");
}

// File names with extension, relative to the "Plantillas/" folder.
QStringList PlantillasComprobadas() {
    return {QStringLiteral("ZERIVA18_formulari_pag1.bd"),
            QStringLiteral("ZERIVA18_formulari_pag2-4.bd"),
            QStringLiteral("ZERIVA18_formulariindicadors_pag5.bd"),
            QStringLiteral("ZERIVA18_formulariindicadors_pag5emp.bd"),
            QStringLiteral("ZERIVA18_formulari_pag6.bd"),
            QStringLiteral("ZERIVA18_formulari_pag61.bd"),
            QStringLiteral("ZERIVA18_formulari_pag7.bd"),
            QStringLiteral("ZERIVA18_formulari_pag8.bd"),
            QStringLiteral("ZERIVA18_personal.bd"),
            QStringLiteral("ZERIVA18_formulariempresa_pag12-14.bd"),
            QStringLiteral("ZERIVA18_formulariempresa_pag12-14-2.bd"),
            QStringLiteral("ZERIVA18_formulariplantillasuperior_pag10.bd"),
            QStringLiteral("ZERIVA18_formulariplantillasuperior_pag15.bd"),
            QStringLiteral("ZERIVA18_formularimateixes_pag9-15.bd")};
}

// Stems without extension, to which the clean-up adds ".xml". The two "formulariane" stems appear
// here but not in PlantillasComprobadas(), so the check before printing does not ask for them. A
// new template normally concerns both lists.
QStringList PlantillasImpresion() {
    return {QStringLiteral("ZERIVA18_formulari_pag1"),
            QStringLiteral("ZERIVA18_formulari_pag2-4"),
            QStringLiteral("ZERIVA18_formulariindicadors_pag5"),
            QStringLiteral("ZERIVA18_formulariindicadors_pag5emp"),
            QStringLiteral("ZERIVA18_formulari_pag6"),
            QStringLiteral("ZERIVA18_formulari_pag61"),
            QStringLiteral("ZERIVA18_formulari_pag7"),
            QStringLiteral("ZERIVA18_formulari_pag8"),
            QStringLiteral("ZERIVA18_personal"),
            QStringLiteral("ZERIVA18_formulariempresa_pag12-14"),
            QStringLiteral("ZERIVA18_formulariempresa_pag12-14-2"),
            QStringLiteral("ZERIVA18_formulariplantillasuperior_pag10"),
            QStringLiteral("ZERIVA18_formulariplantillasuperior_pag15"),
            QStringLiteral("ZERIVA18_formulariane_pag16"),
            QStringLiteral("ZERIVA18_formulariane_pag17"),
            QStringLiteral("ZERIVA18_formularimateixes_pag9-15")};
}

// ---- The printout of the program ----------------------------------------------------------------

TImpresionZERIVA::TImpresionZERIVA(TFimprimir* aviso) : FAviso(aviso) { SetImpresion(this); }
TImpresionZERIVA::~TImpresionZERIVA() {
    // Unregisters only itself: if another printout has been registered since, that one stays in
    // use.
    if (g_impresion == this) SetImpresion(nullptr);
}

void TImpresionZERIVA::GenerarPDF(IFormularioImpresion& form, bool borrador, const TConjuntoPaginas& paginas) {
    Imprimir(form, borrador ? TTipoImpresion::Borrador : TTipoImpresion::Final, paginas);
}
void TImpresionZERIVA::GenerarPDFSinCodigo(IFormularioImpresion& form) { Imprimir(form, TTipoImpresion::SinCodigo, nullptr); }
// Only forwards to the form, with no wait window or message, so an exception from the form reaches
// the caller.
TConjuntoPaginas TImpresionZERIVA::GenerarPlantillas(IFormularioImpresion& form, bool borrador, const QString& codigo) {
    return form.ConjuntoPaginas(false, borrador, codigo);
}
TConjuntoPaginas TImpresionZERIVA::GenerarPlantillasSinCodigo(IFormularioImpresion& form, bool borrador,
                                                              const QString& codigo) {
    return form.ConjuntoPaginas(true, borrador, codigo);
}
void TImpresionZERIVA::MostrarAvisoImpresion() {
    // A notice passed to the constructor is borrowed and must outlive this object; one made here
    // belongs to FPropio, and FAviso merely points to it.
    if (!FAviso) {
        FPropio = std::make_unique<TFimprimir>();
        FAviso = FPropio.get();
    }
    plat::execModal(FAviso);
}

void InstalarImpresion(QObject* duenyo) {
    // The constructor registers the object, and the lambda deletes it when the owner is destroyed,
    // which brings back the no-op printout. The owner must not be null.
    auto* impresion = new TImpresionZERIVA();
    QObject::connect(duenyo, &QObject::destroyed, [impresion] { delete impresion; });
}
